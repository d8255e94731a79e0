// A host's notice about the save (it was damaged; the backup or a fresh save took its place) is
// on screen after the next frame and stays up for five seconds.
#include <gtest/gtest.h>

#include "hosts/headless/headless_game.hpp"
#include "text/host_texts.hpp"

namespace quorvel {
namespace {

std::vector<std::string> Toasts(Scene& scene) {
  std::vector<std::string> texts;
  for (NodeHandle toast : scene.FindAll("MsgShow")) texts.push_back(scene.At(toast).label->text);
  return texts;
}

TEST(HostNoticeTest, ShowsAfterTheNextFrameForFiveSeconds) {
  const std::pair<HostNotice, std::string_view> cases[] = {
      {HostNotice::SaveRestored, SaveRestoredText()},
      {HostNotice::SaveStartedFresh, SaveStartedFreshText()},
  };
  for (const auto& [notice, text] : cases) {
    HeadlessGame host(HeadlessOptions{});
    host.Launch();
    host.game().ShowNotice(notice);
    EXPECT_TRUE(Toasts(host.scene()).empty());
    host.Frames(1);
    EXPECT_EQ(Toasts(host.scene()), std::vector<std::string>{std::string(text)});
    host.Frames(4 * 60);
    EXPECT_EQ(Toasts(host.scene()).size(), 1u) << "still up after 4 s";
    host.Frames(2 * 60);
    EXPECT_TRUE(Toasts(host.scene()).empty());
  }
}

}  // namespace
}  // namespace quorvel
