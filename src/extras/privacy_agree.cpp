// The privacy agreement: its template with the policy text, its two buttons, and the
// controller's operation that shows it or goes on to the certification.
#include "extras/privacy_agree.hpp"

#include "core/game_parts.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/extras_state.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

constexpr const char* kPolicyTitle = "隐私保护政策";
constexpr const char* kPolicyText =
    "欢迎来到《Quorvel》！我们非常重视您的个人信息和隐私保护，请您在游戏前仔细阅读：\n\n"
    "1. 游戏存档只保存在您的设备上。游戏没有服务器，不会收集、上传或出售您的游戏数据。\n"
    "2. 玩家ID由游戏在您的设备上生成，只用于实名认证和计算跨游戏联动码。\n"
    "3. 实名认证由发行平台的防沉迷服务完成，您填写的身份信息由该服务按其隐私政策处理，"
    "游戏本身不会保存。\n"
    "4. 观看广告时，广告服务可能按其隐私政策读取设备信息，用于展示广告和统计。\n"
    "5. 游戏会读取设备的时间和网络状态，用于校验时间和加载广告。\n\n"
    "点击“同意”即表示您已阅读并同意本政策。";
constexpr const char* kCancelTips = "请先同意该隐私保护政策后才可继续游戏";

}  // namespace

void ExtrasControl::ShowIosPrivacyAgreeView() {
  if (!isInCN || state.isPrivacyAgreed == 1) {
    ShowTapCertificationView(false);
    return;
  }
  if (privacyAgreeObj) return;  // one agreement at a time
  OpenView(scene(), parts(), privacyAgreeObj, &CreatePrivacyAgreeView, mainScreen().msgArea);
}

void PrivacyAgree::Init(const GameParts* _parts) {
  View::Init(_parts);
  pause().UpdateGamePause(GamePause::Reason::PrivacyAgree, true);
}

void PrivacyAgree::ClickCancelBtn() {
  PlayClickSound();
  screen().ShowMsg(kCancelTips);
}

void PrivacyAgree::ClickOkBtn() {
  if (isAgreed) return;
  isAgreed = true;
  PlayClickSound();
  // Outside a frame the view goes at once: nothing of it is used after.
  const GameParts& owner = *parts();
  scene().Destroy(node());
  // Only the agreement's own pause is lifted: an erase under way keeps the game still.
  owner.pause->UpdateGamePause(GamePause::Reason::PrivacyAgree, false);
  owner.extras->UpdateIsPrivacyAgreed(1);
}

PrivacyAgree& CreatePrivacyAgreeView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "PrivacyAgree", parent);
  auto& view = scene.Attach<PrivacyAgree>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);
  panel.Child("titleText")
      .At(0, kViewHeaderY)
      .Size(560, 70)
      .Text(kPolicyTitle, 46, palette::kTitle)
      .node()
      .label->bold = true;
  panel.Child("policyText")
      .At(0, 60)
      .Size(600, 880)
      .Text(kPolicyText, 28, palette::kBodyText, TextAlign::Left);
  panel.Child("ClickCancelBtn")
      .At(-150, -520)
      .Size(260, 100)
      .Panel(palette::kButtonMuted, 50)
      .OnClick([&view] { view.ClickCancelBtn(); })
      .Child("cancelBtnText")
      .Size(240, 88)
      .Text("不同意", 38, palette::kButtonLabel);
  panel.Child("ClickOkBtn")
      .At(150, -520)
      .Size(260, 100)
      .Panel(palette::kButton, 50)
      .OnClick([&view] { view.ClickOkBtn(); })
      .Child("okBtnText")
      .Size(240, 88)
      .Text("同意", 38, palette::kButtonLabel);
  return view;
}

namespace {
const ViewRegistration kRegistration =
    RegisterView<PrivacyAgree, CreatePrivacyAgreeView>("PrivacyAgree");
}  // namespace

}  // namespace quorvel
