// Real-name age certification on the controller's side: when it is due, the hand-over to the
// store's anti-addiction service, and what each of its results does.
#include "extras/extras_control.hpp"

#include <memory>
#include <string>

#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "extras/extras_state.hpp"
#include "platform/log.hpp"

namespace quorvel {

void ExtrasControl::ShowTapCertificationView(bool _needTapFastCertification) {
  if (!isInCN || !needCertification) return;
  // A player once allowed is never asked again; one never certified only while still on the
  // first stage; one refused at the last check at every start.
  const bool due = state.isAgeOver18 == -1 || (state.isAgeOver18 == 0 && save().GetNowStage() == 1);
  if (!due) return;
  if (save().GetUserId().empty()) save().UpdateUserId(save().MakeUserId());
  AntiAddiction& service = services().antiAddiction;
  const std::string& clientId = services().settings.storeClientId;
  service.InitLoginClient(clientId);

  const AntiAddictionConfig config{clientId, false, _needTapFastCertification};
  service.Init(config, [self = WeakSelf(), _needTapFastCertification](int32_t code,
                                                                      std::string_view message) {
    if (const std::shared_ptr<ExtrasControl*> control = self.lock()) {
      (*control)->OnCertificationResult(code, message, _needTapFastCertification);
    }
  });
  service.StartUp(save().GetUserId(), _needTapFastCertification);
}

void ExtrasControl::OnCertificationResult(int32_t code, std::string_view message,
                                          bool useTapLogin) {
  switch (code) {
    case kAntiAddictionLoginSuccess:
      services().antiAddiction.EnterGame();
      UpdateIsAgeOver18(1);
      CloseFirstStartView();
      break;
    case kAntiAddictionPeriodRestrict:
      UpdateIsAgeOver18(-1);
      break;
    case kAntiAddictionDurationLimit:
      UpdateIsAgeOver18(-1);
      CloseFirstStartView();
      break;
    case kAntiAddictionRealNameStop:
      // Closing the certification unfinished does not let the player past it.
      services().antiAddiction.StartUp(save().GetUserId(), useTapLogin);
      break;
    default:
      break;
  }
  LogLine("code: " + std::to_string(code) + " error Message: " + std::string(message));
}

}  // namespace quorvel
