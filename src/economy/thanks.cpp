// The thank-you letter: its template, its texts, its confirm, the chat-group link and the hidden
// spot.
#include "economy/thanks.hpp"

#include "core/game_parts.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {
// Shows a letter whose confirm pays out one ad reward. The template builds the nodes and hands
// their handles to the view, Init stores which reward is owed, and Start fills in the texts. The
// confirm, tapped or run by Init itself, closes the letter and then passes the stored type to the
// ads part. A tap counter, separate from all this, drives the unmarked area.
constexpr int32_t kQqExpEggBtnNeedClickTimes = 10;
}  // namespace

void Thanks::Init(const GameParts* _parts, bool _needAutoClickGetBtn, TouchAdsType adsType) {
  View::Init(_parts);
  isInCN = extras().GetIsInCN();
  rewardAdsType = adsType;
  // Comes last: the claim reads rewardAdsType, set just above, and may destroy this view before it
  // returns.
  if (_needAutoClickGetBtn) ClickGetBtn();
}

void Thanks::Start() {
  InitUITextLanguage();
  UpdateEnterQQBtnShow();
}

void Thanks::InitUITextLanguage() {
  scene().SetText(thanksTitleText, Text("ThanksTitle"));
  // The group number is glued to the end of the translated text, so each translation has to end
  // where the number belongs.
  scene().SetText(thanksDesText, Text("ThanksDes") + services().settings.chatGroupNumber);
  scene().SetText(thanksBtnText, Text("ThanksBtn"));
}

void Thanks::UpdateEnterQQBtnShow() {
  // Reads what Init stored; if Start ran without Init, the default false would hide the button.
  scene().SetActive(enterQQBtn, isInCN);
}

void Thanks::ClickGetBtn() {
  // The letter can outlive its close until the frame ends, so a second tap may still arrive; the
  // flag keeps it from paying twice.
  if (isClaimed) return;
  isClaimed = true;
  PlayClickSound();
  // Outside a frame the close takes this view with it at once: nothing of it is used after.
  const GameParts& owner = *parts();
  // Copied to a local because the field may be gone after the close.
  const TouchAdsType adsType = rewardAdsType;
  owner.ads->CloseThanksView();
  owner.ads->RewardAds(false, adsType);
}

void Thanks::ClickEnterQQBtn() {
  PlayClickSound();
  extras().OpenLink(services().settings.chatGroupLink);
}

void Thanks::ClickQQExpEggBtn() {
  ++qqExpEggBtnClickTimes;
  // Taps 1 to 9 end here. The count is never reset, so tap 10 and each later one go on, while a
  // newly built letter starts from 0.
  if (qqExpEggBtnClickTimes < kQqExpEggBtnNeedClickTimes) return;
  screen().ShowMsg(Text("QQEgg1Tips"));
  // Written only while the flag is not yet 1: tap 11 repeats the message but not the update.
  if (extras().GetQqEgg1() != 1) extras().UpdateQqEgg1(1);
}

Thanks& CreateThanksView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "Thanks", parent);
  NodeBuilder panel = BuildDialogPanel(root, 640, 900);
  auto& view = scene.Attach<Thanks>(root.handle());
  // The hidden spot (unmarked), at the title's left end.
  panel.Child("ClickQQExpEggBtn").At(-260, 380).Size(100, 100).OnClick([&view] {
    view.ClickQQExpEggBtn();
  });
  view.thanksTitleText = panel.Child("thanksTitleText")
                             .At(0, 380)
                             .Size(580, 70)
                             .Text("", 44, palette::kTitle)
                             .handle();
  view.thanksDesText = panel.Child("thanksDesText")
                           .At(0, 40)
                           .Size(560, 560)
                           .Text("", 28, palette::kBodyText, TextAlign::Left)
                           .handle();
  NodeBuilder qq = panel.Child("ClickEnterQQBtn")
                       .At(0, -270)
                       .Size(300, 92)
                       .Panel(palette::kButton, 46)
                       .OnClick([&view] { view.ClickEnterQQBtn(); });
  view.enterQQBtn = qq.handle();
  qq.Child("enterQQBtnText").Size(280, 80).Text("QQ群", 32, palette::kButtonLabel);
  NodeBuilder confirm = panel.Child("ClickGetBtn")
                            .At(0, -370)
                            .Size(340, 100)
                            .Panel(palette::kButton, 50)
                            .OnClick([&view] { view.ClickGetBtn(); });
  view.thanksBtnText =
      confirm.Child("thanksBtnText").Size(320, 88).Text("", 38, palette::kButtonLabel).handle();
  return view;
}

namespace {
const ViewRegistration kRegistration = RegisterView<Thanks, CreateThanksView>("Thanks");
}  // namespace

}  // namespace quorvel
