// The extras controller's creation and its saved values: the health notice seen, the age
// certification's result, the privacy agreement, the hidden bonuses and the linked-game slots.
#include "extras/extras_control.hpp"
#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "economy/idle_income.hpp"
#include "extras/extras_state.hpp"
#include "growth/skill_control.hpp"

namespace quorvel {

// Decides which start-up view comes first and keeps the extras' saved values. Build flags are
// copied from the settings once, here, so a later change to the settings does not reach them.
// Setters hand their value to the save ledger under a text key and an index, while getters read
// ExtrasState directly. A value that others compute from is written first, and then the part that
// depends on it is told to refresh.
ExtrasControl::ExtrasControl(const GameParts* parts, ExtrasState& state)
    : GamePart(parts),
      state(state),
      isInCN(services().settings.isInCN),
      needCertification(services().settings.needCertification),
      needTapFastCertification(services().settings.needTapFastCertification),
      needPrivacyAgree(services().settings.needPrivacyAgree) {}

void ExtrasControl::ShowPrivacyAgreeOrCertification() {
  if (needPrivacyAgree) {
    ShowIosPrivacyAgreeView();
  } else {
    ShowTapCertificationView(needTapFastCertification);
  }
}

void ExtrasControl::UpdateIsAgeOver18(int32_t v) {
  save().UpdatePlain("isAgeOver18", 0, int64_t{v}, SaveLedger::PlainWrite::OnChange);
}

void ExtrasControl::UpdateIsPrivacyAgreed(int32_t v) {
  save().UpdatePlain("isPrivacyAgreed", 0, int64_t{v}, SaveLedger::PlainWrite::OnChange);
}

// The hidden bonuses raise the coin talent's level, and with it the idle income.
void ExtrasControl::UpdateQqEgg1(int32_t v) {
  // Written before the income is refreshed, so that the refresh works from the new bonus.
  save().UpdatePlain("qqEgg1", 0, int64_t{v}, SaveLedger::PlainWrite::OnChange);
  idle().UpdateAutoAddCoinNumShow();
}

void ExtrasControl::UpdateQqEgg2(int32_t v) {
  save().UpdatePlain("qqEgg2", 0, int64_t{v}, SaveLedger::PlainWrite::OnChange);
  idle().UpdateAutoAddCoinNumShow();
}

// Game ids count from 1 and slots from 0, so id 7 is written to slot 6. An id without a slot is
// dropped before it can become a bad index, and the talent's link count is then not refreshed
// either.
void ExtrasControl::UpdateMoreGameConnect(int32_t gameId1toN, int32_t v) {
  if (gameId1toN < 1 || gameId1toN > kMoreGameCount) return;
  save().UpdatePlain("moreGameConnect", gameId1toN - 1, int64_t{v},
                     SaveLedger::PlainWrite::OnChange);
  skills().UpdateMoreGameConnectNum();
}

void ExtrasControl::UpdateIsFirstStart(int32_t v) {
  // The one value here written with Always; the other setters pass OnChange.
  save().UpdatePlain("isFirstStart", 0, int64_t{v}, SaveLedger::PlainWrite::Always);
}

int32_t ExtrasControl::GetIsFirstStart() const {
  return state.isFirstStart;
}
int32_t ExtrasControl::GetIsAgeOver18() const {
  return state.isAgeOver18;
}
int32_t ExtrasControl::GetIsPrivacyAgreed() const {
  return state.isPrivacyAgreed;
}
int32_t ExtrasControl::GetQqEgg1() const {
  return state.qqEgg1;
}
int32_t ExtrasControl::GetQqEgg2() const {
  return state.qqEgg2;
}
int32_t ExtrasControl::GetMoreGameConnect(int32_t gameId1toN) const {
  // The range test comes before the index. An id without a slot reads as 0, so a caller comparing
  // with 1 takes it as not linked.
  return gameId1toN >= 1 && gameId1toN <= kMoreGameCount ? state.moreGameConnect[gameId1toN - 1]
                                                         : 0;
}

}  // namespace quorvel
