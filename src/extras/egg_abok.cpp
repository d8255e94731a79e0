// The hidden code view: its template, its code, and the controller's operation that opens it.
#include "extras/egg_abok.hpp"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/game_parts.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/extras_state.hpp"
#include "growth/skill_control.hpp"
#include "text/language.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

constexpr size_t kShownDigits = 10;
// Positions among the ten digits on show: p = d[a] + d[b], q = d[c] + d[e] - d[f].
constexpr size_t kPosA = 1, kPosB = 4, kPosC = 6, kPosE = 8, kPosF = 3;
static_assert(std::max({kPosA, kPosB, kPosC, kPosE, kPosF}) < kShownDigits);

}  // namespace

void ExtrasControl::ShowEggABOKView() {
  CloseView(scene(), eggABOKObj);
  if (state.qqEgg2 != 0) return;
  OpenView(scene(), parts(), eggABOKObj, &CreateEggABOKView, mainScreen().msgArea);
}

EggABOK* ExtrasControl::GetEggABOKView() const {
  return eggABOKObj.get();
}

void EggABOK::Start() {
  UpdateShow();
}

void EggABOK::UpdateShow() {
  // An edited id with too few digits, or with anything but digits where the code reads them,
  // counts as too short.
  const std::string_view shown = extras().GetUserIdDigits(kShownDigits);
  if (shown.empty()) {
    isClosed = true;
    scene().Destroy(node());
    return;
  }
  userId = shown;
  scene().SetText(eggViewIdText, "ID：" + userId);
}

void EggABOK::ClickEggViewBtnA() {
  PlayClickSound();
  eggInputStr += '0';
}

void EggABOK::ClickEggViewBtnB() {
  PlayClickSound();
  eggInputStr += '1';
}

std::string EggABOK::ChangeTo2(int32_t num) {
  uint32_t rest = static_cast<uint32_t>(std::llabs(int64_t{num}));
  if (rest == 0) return "0";
  std::string bits;
  for (; rest != 0; rest >>= 1) bits += rest & 1 ? '1' : '0';
  std::reverse(bits.begin(), bits.end());
  return bits;
}

std::optional<std::string> EggABOK::ExpectedCode(std::string_view shownDigits) {
  const bool digits = std::all_of(shownDigits.begin(), shownDigits.end(),
                                  [](char c) { return c >= '0' && c <= '9'; });
  if (shownDigits.size() != kShownDigits || !digits) return std::nullopt;
  const auto d = [shownDigits](size_t i) { return shownDigits[i] - '0'; };
  return ChangeTo2(d(kPosA) + d(kPosB)) + ChangeTo2(d(kPosC) + d(kPosE) - d(kPosF));
}

void EggABOK::ClickEggViewBtnOK() {
  if (isClosed) return;
  isClosed = true;
  PlayClickSound();
  const GameParts& owner = *parts();
  // Before the view has started it shows no digits, and no code matches.
  const std::optional<std::string> expected = ExpectedCode(userId);
  const bool matches = expected && eggInputStr == *expected;
  eggInputStr.clear();
  // Outside a frame the view goes at once: nothing of it is used after.
  scene().Destroy(node());
  if (!matches) return;  // a wrong code closes without a word
  owner.extras->UpdateQqEgg2(1);
  owner.screen->ShowMsg(GameText("QQEgg2Tips"));
  owner.skills->ReOpenSkillView();
}

EggABOK& CreateEggABOKView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "EggABOK", parent);
  NodeBuilder panel = BuildDialogPanel(root, 560, 520);
  auto& view = scene.Attach<EggABOK>(root.handle());
  view.eggViewIdText =
      panel.Child("eggViewIdText").At(0, 170).Size(500, 70).Text("", 40, palette::kTitle).handle();
  auto key = [&panel](const char* name, const char* label, float x, std::function<void()> click) {
    panel.Child(name)
        .At(x, 20)
        .Size(180, 130)
        .Panel(palette::kCellPanel, 28)
        .OnClick(std::move(click))
        .Child(std::string(name) + "Text")
        .Size(160, 110)
        .Text(label, 64, palette::kTitle);
  };
  key("ClickEggViewBtnA", "A", -120, [&view] { view.ClickEggViewBtnA(); });
  key("ClickEggViewBtnB", "B", 120, [&view] { view.ClickEggViewBtnB(); });
  panel.Child("ClickEggViewBtnOK")
      .At(0, -170)
      .Size(300, 100)
      .Panel(palette::kButton, 50)
      .OnClick([&view] { view.ClickEggViewBtnOK(); })
      .Child("okBtnText")
      .Size(280, 88)
      .Text("确定", 40, palette::kButtonLabel);
  return view;
}

namespace {
const ViewRegistration kRegistration = RegisterView<EggABOK, CreateEggABOKView>("EggABOK");
}  // namespace

}  // namespace quorvel
