// The game on deterministic services, stepped on a virtual clock.
#include "hosts/headless/headless_game.hpp"

#include <utility>

#include "core/web_time.hpp"

namespace quorvel {

HeadlessGame::HeadlessGame(const HeadlessOptions& options, Settings settings_,
                           std::unique_ptr<PrefStore> fileStore)
    : clock(options.utcSeconds, options.tzMinutes),
      random(options.seed),
      settings(std::move(settings_)),
      fps_(options.fps),
      fileStore_(std::move(fileStore)) {
  AnswerWebTime(0);  // the time server agrees with the device until told otherwise
}

HeadlessGame::~HeadlessGame() = default;

Services HeadlessGame::services() {
  return {store(), clock, random, audio, http, device, ads, antiAddiction, settings};
}

void HeadlessGame::Create() {
  Kill();  // one game at a time on the services
  game_ = std::make_unique<Game>(services());
}

void HeadlessGame::Launch() {
  Create();
  Frames(1);
}

bool HeadlessGame::Close() {
  return game_->Close();
}

void HeadlessGame::Kill() {
  game_.reset();
  // A certification the closed game left open closes with it, as the store's would with the app.
  antiAddiction.EndSession();
}

void HeadlessGame::Restart() {
  game_->Close();
  Kill();
  Launch();
}

void HeadlessGame::Frames(int64_t count) {
  for (int64_t i = 0; i < count; ++i) Step(1.0 / fps_, 1.0f / static_cast<float>(fps_));
}

void HeadlessGame::Step(double clockSeconds, float dt) {
  clock.AdvanceSeconds(clockSeconds);
  ads.Advance(clockSeconds);
  antiAddiction.Poll();
  game_->Frame(dt);
  adVideoPanel.Sync(game_->scene(), ads);
  certificationPanel.Sync(game_->scene(), antiAddiction);
}

void HeadlessGame::AnswerWebTime(int64_t secondsAhead) {
  // The date is made when a request is answered: formatting it every frame cost a fifth of one.
  http.AnswerWithDate(
      [this, secondsAhead] { return FormatHttpDate(NowSeconds(clock) + secondsAhead); });
}

}  // namespace quorvel
