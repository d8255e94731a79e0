// Toasts and the waiting indicator.
#include "ui/msg_show.hpp"

#include <algorithm>

#include "engine/builder.hpp"
#include "engine/rich_text.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

void MsgShow::Update(float) {
  // Real time: a toast rises at the same pace whatever happens to game time.
  const float dt = scene().unscaledDeltaTime();
  self().position.y += speed * dt;
  nowTime += dt;
  if (nowTime >= showTime) scene().Destroy(node());
}

void HoldingOn::Update(float dt) {
  nowTime += dt;
  scene().At(circleObj).rotation = nowTime * angleSpeed;
  if (nowTime >= 1.0f) scene().At(blackBgObj).active = true;
}

MsgShow& CreateMsgShow(Scene& scene, NodeHandle parent, const std::string& text) {
  // The text on a dark plate, outlined. The root's own label holds the text for whoever reads
  // toasts and draws nothing; its child draws it. The plate grows by a line for each line past the
  // first, as high as it can be and stay on the screen to the end of its rise; a text longer
  // than that is set smaller, and one still too long rises less.
  constexpr float kPlateWidth = 660.0f, kTextWidth = 640.0f, kOneLineText = 64.0f;
  constexpr float kPlateMargin = 8.0f, kFontSize = 34.0f, kSmallestFont = 22.0f;
  NodeBuilder root = Build(scene, "MsgShow", parent);
  auto& toast = scene.Attach<MsgShow>(root.handle());
  const float highest = kCanvasHeight - 2.0f * toast.speed * toast.showTime;
  float size = kFontSize, textHeight = kOneLineText;
  for (;; size -= 1.0f) {
    const TextExtent e =
        MeasureText(text, {kTextWidth, true, TextAlign::Center, {palette::kToastText, size}});
    textHeight = kOneLineText + (e.lines > 1 ? e.height / e.lines * (e.lines - 1) : 0.0f);
    if (textHeight + kPlateMargin <= highest || size <= kSmallestFont) break;
  }
  const float plateHeight = textHeight + kPlateMargin;
  if (plateHeight > highest) {
    toast.speed = std::max(0.0f, (kCanvasHeight - plateHeight) * 0.5f / toast.showTime);
  }
  root.Size(kPlateWidth, plateHeight)
      .Panel(palette::kToastPlate, 36)
      .Text(text, size, palette::kInvisible);
  toast.textObj = root.Child("textObj")
                      .Size(kTextWidth, textHeight)
                      .Text(text, size, palette::kToastText)
                      .Outline(palette::kToastShadow);
  return toast;
}

void Screen::ShowMsg(const std::string& s) {
  CreateMsgShow(scene(), mainScreen().msgArea, s);
}

HoldingOn& CreateHoldingOn(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "HoldingOn", parent);
  root.Size(kCanvasWidth, kCanvasHeight).Tag("HoldingOn").Blocks();
  auto& view = scene.Attach<HoldingOn>(root.handle());
  view.blackBgObj = root.Child("blackBgObj")
                        .Size(kCanvasWidth, kCanvasHeight)
                        .Panel(palette::kScrim)
                        .Active(false);
  view.circleObj = root.Child("circleObj").Size(120, 120).Sprite("spinner");
  return view;
}

void Screen::ShowHoldingOnView() {
  CreateHoldingOn(scene(), mainScreen().holdingOnArea);
}

void Screen::DeleteHoldingOnView() {
  std::vector<NodeHandle> found;
  scene().Walk(mainScreen().holdingOnArea, [&](Node& node) {
    if (node.tag == "HoldingOn" && scene().ActiveInHierarchy(node.handle())) {
      found.push_back(node.handle());
    }
  });
  for (NodeHandle h : found) scene().Destroy(h);
}

namespace {
const ViewRegistration kRegistration = RegisterView<HoldingOn, CreateHoldingOn>("HoldingOn");
}  // namespace

}  // namespace quorvel
