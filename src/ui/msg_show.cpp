// Toasts and the waiting indicator.
#include "ui/msg_show.hpp"

#include "engine/builder.hpp"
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
  // toasts and draws nothing; its child draws it.
  NodeBuilder root = Build(scene, "MsgShow", parent);
  root.Size(660, 72).Panel(palette::kToastPlate, 36).Text(text, 34, palette::kInvisible);
  auto& toast = scene.Attach<MsgShow>(root.handle());
  toast.textObj = root.Child("textObj")
                      .Size(640, 64)
                      .Text(text, 34, palette::kToastText)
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
