// Cheat punishment and the clock check: counting detections, the punishment view with its erase
// mode, and the comparison of the device clock with a web server's Date header.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/cheat_punish.hpp"
#include "core/game_control.hpp"
#include "core/web_time.hpp"
#include "engine/builder.hpp"
#include "platform/log.hpp"
#include "ui/palette.hpp"

namespace quorvel {

namespace {
constexpr int32_t kPunishClicks = 100;
constexpr int64_t kClockToleranceSeconds = 1800;
// After a failed check the next one waits, doubling from 10 s up to 5 min, so that a game
// without network does not send a request every frame.
constexpr float kWebTimeFirstRetry = 10.0f;
constexpr float kWebTimeMaxRetry = 300.0f;
}  // namespace

void GameControl::ShowCheatPunishView() {
  if (isCheatPunish == 0) {
    UpdateCheatTimes(1);
    UpdateIsCheatPunish(1);
  }
  if (cheatPunishViewObj) return;
  CheatPunish& view = CreateCheatPunishView(scene(), screen_.msgArea);
  cheatPunishViewObj = Ref<CheatPunish>(&scene(), view.node());
  view.Init(this);
}

CheatPunish* GameControl::GetCheatPunishView() const {
  return cheatPunishViewObj.get();
}

void GameControl::EraseSaveAndRestart() {
  services_.store.DeleteAll();
  host_.LoadScene("FightScene");
}

void GameControl::GetWebTimeToCheatCheck() {
  // Each check is independent: a change of date while one is in flight starts another.
  auto id = std::make_shared<HttpRequestId>(0);
  *id = services_.http.Get(services_.settings.timeServerUrl,
                           [this, id](const HttpResponse& response) {
                             std::erase(webTimeRequests, *id);
                             OnWebTime(response);
                           });
  webTimeRequests.push_back(*id);
}

void GameControl::OnWebTime(const HttpResponse& response) {
  auto retryLater = [this] {
    needGetWebTimeToCheatCheck = true;
    webTimeRetryDelay = webTimeRetryDelay <= 0.0f
                            ? kWebTimeFirstRetry
                            : std::min(webTimeRetryDelay * 2.0f, kWebTimeMaxRetry);
    webTimeRetryAt = scene().unscaledTime() + webTimeRetryDelay;
  };
  if (!response.ok) {
    retryLater();
    return;
  }
  const std::optional<std::string> date = response.Header("DATE");
  if (!date || date->empty()) {
    retryLater();
    LogLine("没有获取到key为DATE对应的Value值...");
    return;
  }
  webTimeRetryDelay = 0.0f;
  const std::optional<int64_t> webTicks =
      FormattingGMT(*date, services_.clock.LocalOffsetMinutes());
  if (!webTicks) return;  // no verdict, and no retry until the next run or date change
  const int64_t webSeconds = static_cast<int32_t>((*webTicks - kUnixEpochTicks) / kTicksPerSecond);
  const int64_t deviceSeconds = NowSeconds(services_.clock);
  if (std::llabs(webSeconds - deviceSeconds) >= kClockToleranceSeconds) ShowCheatPunishView();
}

// --- The punishment view ---

void CheatPunish::Init(GameControl* _gameControl) {
  gameControl = _gameControl;
  isDelete = gameControl->GetCheatTimes() > 2;
  if (isDelete) gameControl->UpdateIsGamePause(true);
  scene().At(tipsText).active = !isDelete;
}

void CheatPunish::Start() {
  language = &Language::Instance();
  InitUITextLanguage();
  UpdateLeftTimeText();
}

void CheatPunish::InitUITextLanguage() {
  const std::string clicks = std::to_string(needClickTimes);
  scene().At(titleText).label->text = language->GetLanguageText("CheatPunishTitle");
  scene().At(desText).label->text = isDelete ? language->GetLanguageText("CheatPunishDeleteDes")
                                             : language->GetLanguageText("CheatPunishDes", clicks);
  scene().At(btnText).label->text =
      language->GetLanguageText(isDelete ? "CheatPunishDeleteBtn" : "CheatPunishBtn");
}

void CheatPunish::UpdateLeftTimeText() {
  scene().At(tipsText).label->text =
      language->GetLanguageText("CheatPunishTips", std::to_string(needClickTimes));
}

void CheatPunish::ClickBtn() {
  gameControl->PlayEffectMusic(EffectMusicType::ClickBtn);
  if (isDelete) {
    gameControl->EraseSaveAndRestart();
    return;
  }
  if (needClickTimes <= 0) return;  // already cleared, the view is on its way out
  --needClickTimes;
  UpdateLeftTimeText();
  if (needClickTimes == 0) {
    gameControl->UpdateIsCheatPunish(0);
    scene().Destroy(node());
  }
}

CheatPunish& CreateCheatPunishView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "CheatPunish", parent);
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks();
  NodeBuilder panel = root.Child("panel").Size(620, 760).Panel(palette::kPanel, 36);
  auto& view = scene.Attach<CheatPunish>(root.handle());
  view.titleText =
      panel.Child("titleText").At(0, 310).Size(560, 70).Text("", 48, palette::kTitle).handle();
  view.desText = panel.Child("desText")
                     .At(0, 60)
                     .Size(540, 400)
                     .Text("", 28, palette::kBodyText, TextAlign::Left)
                     .handle();
  view.tipsText =
      panel.Child("tipsText").At(0, -190).Size(540, 50).Text("", 30, palette::kAccentText).handle();
  NodeBuilder button = panel.Child("ClickBtn")
                           .At(0, -290)
                           .Size(340, 104)
                           .Panel(palette::kButton, 52)
                           .OnClick([&view] { view.ClickBtn(); });
  view.btnText = button.Child("btnText").Size(320, 90).Text("", 38, palette::kButtonText).handle();
  return view;
}

}  // namespace quorvel
