// A ring icon of the linking view: its template, what it shows and its press.
#include "extras/more_game_icon.hpp"

#include <string>

#include "core/game_parts.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/more_game.hpp"
#include "ui/palette.hpp"

namespace quorvel {

// Must come before Start, whose UpdateShow reads the id and angle stored here; with the default id
// 0 the title would be empty.
void MoreGameIcon::Init(const GameParts* _parts, MoreGame* _moreGame, int32_t _gameId1toN,
                        float _angle) {
  ViewBehaviour::Init(_parts);
  // Held as a Ref, so a press can find out whether the view still resolves before calling it.
  moreGame = Ref<MoreGame>(&scene(), _moreGame->node());
  gameId1toN = _gameId1toN;
  angle = _angle;
}

void MoreGameIcon::Start() {
  UpdateShow();
}

// Reads the link state afresh on each call, so call it again after a link changes to refresh the
// label and activeFlag.
void MoreGameIcon::UpdateShow() {
  scene().At(iconObj).image->sprite = CatalogueIconSprite(gameId1toN);
  scene().SetText(nameText, std::string(CatalogueTitle(gameId1toN)));
  activeFlag = extras().GetMoreGameConnect(gameId1toN);
  scene().SetText(activeFlagText, activeFlag == 1 ? "<color=#5EFF51>已联动</color>"
                                                  : "<color=#717171>点击去联动</color>");
  // The linked state's light green needs an outline to read on the cream panel.
  scene().At(activeFlagText).label->outline = activeFlag == 1 ? palette::kPanelEdge : Color{};
  // At an angle of 90, the root swings the content's (200, 0) offset a quarter turn, and the
  // content's -90 brings its net rotation back to 0.
  self().rotation = angle;
  scene().At(content).rotation = -angle;
}

void MoreGameIcon::ClickGameIconBtn() {
  if (MoreGame* view = moreGame.get()) view->ClickSelectNowGame(gameId1toN, this);
}

MoreGameIcon& CreateMoreGameIcon(Scene& scene, NodeHandle parent, int32_t gameId1toN) {
  NodeBuilder root = Build(scene, "MoreGameIcon" + std::to_string(gameId1toN), parent);
  auto& icon = scene.Attach<MoreGameIcon>(root.handle());
  // The radius offset sits on the content, not the root: turning the root then moves the picture
  // along the ring instead of spinning it in place.
  NodeBuilder content = root.Child("content").At(kMoreGameRingRadius, 0);
  icon.content = content;
  icon.iconObj = content.Child("ClickGameIconBtn")
                     .At(0, 18)
                     .Size(100, 100)
                     .Sprite(CatalogueIconSprite(gameId1toN))
                     .OnClick([&icon] { icon.ClickGameIconBtn(); });
  icon.nameText =
      content.Child("nameText").At(0, -50).Size(150, 32).Text("", 24, palette::kTitle).handle();
  icon.activeFlagText =
      content.Child("activeFlagText").At(0, -80).Size(150, 30).Text("", 22, palette::kBodyText);
  return icon;
}

}  // namespace quorvel
