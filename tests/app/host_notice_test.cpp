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
      {HostNotice::SettingsUnreadable, SettingsUnreadableText()},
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

TEST(HostNoticeTest, NoticesOfOneStartStandOneUnderTheOther) {
  HeadlessGame host(HeadlessOptions{});
  host.Launch();
  host.game().ShowNotice(HostNotice::SaveRestored);
  host.game().ShowNotice(HostNotice::SettingsUnreadable);
  host.Frames(1);
  const std::vector<NodeHandle> toasts = host.scene().FindAll("MsgShow");
  ASSERT_EQ(toasts.size(), 2u);
  const float toastHeight = host.scene().At(toasts[0]).size.y;
  EXPECT_LE(host.scene().WorldCenter(toasts[1]).y,
            host.scene().WorldCenter(toasts[0]).y - toastHeight)
      << "the second below the first, not over it";
}

}  // namespace
}  // namespace quorvel
