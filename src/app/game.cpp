// Building, stepping, reloading and closing the game scene.
#include "app/game.hpp"

#include "app/game_control.hpp"
#include "battle/fight_control.hpp"
#include "core/save_fingerprint.hpp"
#include "text/host_texts.hpp"
#include "ui/main_screen.hpp"
#include "ui/msg_show.hpp"

namespace quorvel {
namespace {

// A notice stays up longer than a toast of the game's own: the player did nothing to expect it.
constexpr float kNoticeSeconds = 5.0f;
// Notices of one start stand one under the other.
constexpr float kNoticeSpacing = 90.0f;

std::string_view NoticeText(HostNotice notice) {
  switch (notice) {
    case HostNotice::SaveRestored:
      return SaveRestoredText();
    case HostNotice::SaveStartedFresh:
      return SaveStartedFreshText();
    case HostNotice::SettingsUnreadable:
      return SettingsUnreadableText();
  }
  return {};
}

}  // namespace

Game::Game(Services services) : services_(services) {
  BuildScene();
}

Game::~Game() {
  scene_->Clear();
}

void Game::BuildScene() {
  // A save from before the fingerprint, or one just erased, is marked as written under these
  // constants (hosts refuse a save marked with others before they start the game).
  MarkSaveConstants(services_.store, services_.settings);
  scene_ = std::make_unique<Scene>();
  const MainScreenRefs refs = BuildMainScreen(*scene_, scene_->root());
  // The scene's audio player holds the main music until something else is played.
  services_.audio.SetClip("main");
  const NodeHandle node = scene_->Create("GameControl", scene_->root());
  control_ = &scene_->Attach<GameControl>(node, *scene_, services_, *this, refs);
  SetParts(control_->parts());
}

void Game::Frame(float dt) {
  services_.http.Poll();
  scene_->Step(dt);
  if (loadPending_) {
    loadPending_ = false;
    // The only reload follows an erased save: rewards in flight go with it, uncredited.
    scene_->Clear();  // the old controller and its views end first, with their services alive
    scene_.reset();
    BuildScene();
  }
  for (size_t i = 0; i < notices_.size(); ++i) {
    MsgShow& toast = CreateMsgShow(*scene_, control_->mainScreen().msgArea,
                                   std::string(NoticeText(notices_[i])));
    toast.showTime = kNoticeSeconds;
    toast.self().position.y -= static_cast<float>(i) * kNoticeSpacing;
  }
  notices_.clear();
}

bool Game::Close() {
  // Rewards still flying to their counters are the player's: they are credited now.
  control_->battle().CreditFlyingRewards();
  return services_.store.Commit();
}

void Game::LoadScene(std::string_view) {
  loadPending_ = true;
}

}  // namespace quorvel
