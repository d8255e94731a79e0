// Real-name age certification on the controller's side: when it is due, the hand-over to the
// store's anti-addiction service, and what each of its results does.
#include <memory>
#include <string>

#include "core/game_control.hpp"
#include "platform/log.hpp"

namespace quorvel {

void GameControl::ShowTapCertificationView(bool _needTapFastCertification) {
  if (!isInCN || !needCertification) return;
  // A player once allowed is never asked again; one never certified only while still on the
  // first stage; one refused at the last check at every start.
  const bool due = isAgeOver18 == -1 || (isAgeOver18 == 0 && nowStage == 1);
  if (!due) return;
  if (userId.empty()) UpdateUserId(MakeUserId());
  AntiAddiction& service = services_.antiAddiction;
  const std::string& clientId = services_.settings.storeClientId;
  service.InitLoginClient(clientId);
  if (!certificationSelf) certificationSelf = std::make_shared<GameControl*>(this);
  const AntiAddictionConfig config{clientId, false, _needTapFastCertification};
  service.Init(config, [self = std::weak_ptr<GameControl*>(certificationSelf),
                        _needTapFastCertification](int32_t code, std::string_view message) {
    if (const std::shared_ptr<GameControl*> control = self.lock()) {
      (*control)->OnCertificationResult(code, message, _needTapFastCertification);
    }
  });
  service.StartUp(userId, _needTapFastCertification);
}

void GameControl::OnCertificationResult(int32_t code, std::string_view message, bool useTapLogin) {
  switch (code) {
    case kAntiAddictionLoginSuccess:
      services_.antiAddiction.EnterGame();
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
      services_.antiAddiction.StartUp(userId, useTapLogin);
      break;
    default:
      break;
  }
  LogLine("code: " + std::to_string(code) + " error Message: " + std::string(message));
}

}  // namespace quorvel
