// The linking view: the studio's other games on a ring around this one, a panel that checks the
// link code another game made for this game's ID, a panel that makes link codes for other games'
// IDs, and a help panel. The family's catalogue and its link code live here too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_parts.hpp"
#include "platform/settings.hpp"
#include "ui/view.hpp"

namespace quorvel {

class MoreGameIcon;

// The catalogue of the family of games: ids 1 to 7, the same in every game of it.
inline constexpr int32_t kCatalogueGameCount = 7;
// The title of catalogue game `gameId1toN`; empty for an id outside 1 to 7.
std::string_view CatalogueTitle(int32_t gameId1toN);
// The picture of catalogue game `gameId1toN`.
std::string CatalogueIconSprite(int32_t gameId1toN);

// The 8-digit code that game `gameId` hands out for the 8-digit game ID `idStr`, worked out the
// same way in every game of the family from the settings' link-code constants: the game's prefix
// (its id plus the prefix addend, two digits), then six check digits. Empty when `idStr` is not 8
// ASCII digits or the prefix has not two digits.
std::string MakeLinkCode(const Settings& settings, int32_t gameId, std::string_view idStr);

class MoreGame final : public View {
 public:
  enum class Panel : uint8_t { Main, NowGame, OtherGame, Notice };

  void Init(const GameParts* _parts, int32_t _nowGameID, std::vector<int32_t> _moreGameIdList);
  void Start() override;
  void UpdateConnectDesShow();
  void CreateMoreGameIcon();
  void UpdateNowGameShow();
  void UpdateNowGameInputPasswordShow();
  void UpdateOtherGameInputIDShow();
  void UpdateOtherGameOutputPasswordShow();
  void UpdateNoticeShow();
  void ClickCloseBtn();
  void ClickBackBtn();
  void ClickSelectNowGame(int32_t _targetGameId, MoreGameIcon* _targetGameIconObj);
  void ClickSelectOtherGame();
  void ClickNoticeBtn();
  void ClickLookTargetURLBtn();
  void ClickNowGameNumBtn(int32_t num);
  void ClickNowGameCleanBtn();
  void ClickNowGameOKBtn();
  void ClickOtherGameNumBtn(int32_t num);
  void ClickOtherGameCleanBtn();
  void ClickOtherGameOKBtn();
  std::string GetPasswordStr(int32_t _nowGameID, std::string_view _idStr) const;

  Panel GetShownPanel() const { return shownPanel; }
  // This game's game ID as shown (empty before the check panel was opened).
  const std::string& GetShownGameId() const { return userId; }

  // Widgets, set by the template.
  NodeHandle nowGameIconObj, moreGameIconArea;
  NodeHandle mainArea, activeNowGameArea, activeOtherGameArea, noticeArea;
  NodeHandle backBtn;
  NodeHandle mainAreaConnectDesText;
  NodeHandle nowGameIDText, nowGameConnectTargetGameText, nowGameConnectTargetGameIconObj1,
      nowGameConnectTargetGameIconObj2, nowGameConnectNowGameIconObj, nowGameInputPasswordTipsText,
      nowGameInputPasswordText, nowGameOKBtnText, nowGameTipsText;
  NodeHandle otherGameInputIDText, otherGameOutputPasswordText, otherGameDesText, otherGameTipsText,
      otherGameOKBtnText, otherGameTargetGameIconObj;
  NodeHandle noticeDesText;

 private:
  void ShowPanel(Panel panel);
  // The listed game, other than this one, that the first two digits of `idStr` name; 0 if none.
  int32_t ListedGameOf(std::string_view idStr) const;
  bool IsListed(int32_t gameId1toN) const;

  int32_t nowGameConnectTargetGameID = 0;
  Ref<MoreGameIcon> nowGameConnectTargetGameIconObj;
  std::string userId;  // this game's 8-digit game ID as shown
  std::string nowGameInputPasswordStr;
  std::string otherGameInputIDStr;
  std::string otherGameOutputPasswordStr;
  int32_t nowGameID = 0;
  std::vector<int32_t> moreGameIdList;
  Panel shownPanel = Panel::Main;
};

// Builds the view (full-screen, blocking what lies under it) as a child of `parent`.
MoreGame& CreateMoreGameView(Scene& scene, NodeHandle parent);

}  // namespace quorvel
