// The shared frame of the panel views.
#include "ui/view_frame.hpp"

#include <utility>

#include "ui/palette.hpp"

namespace quorvel {

NodeBuilder BuildViewPanel(NodeBuilder& root) {
  return BuildDialogPanel(root, kViewPanelWidth, kViewPanelHeight);
}

NodeBuilder BuildDialogPanel(NodeBuilder& root, float width, float height) {
  // `root` itself becomes the scrim, so a caller's content goes on the returned panel.
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks();
  return root.Child("panel").Size(width, height).Panel(palette::kPanel, 36);
}

NodeBuilder BuildCardDialogPanel(NodeBuilder& root) {
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks();
  NodeBuilder panel = root.Child("panel").At(0, 40).Size(620, 760).Sprite("panel");
  // Needs the image Sprite() gave the node; slicing keeps the corners from stretching at 620 x
  // 760.
  panel.node().image->sliced = true;
  return panel;
}

NodeBuilder BuildViewTitle(NodeBuilder& panel, std::string name, float width, std::string text) {
  return panel.Child(std::move(name))
      .At(0, kViewHeaderY)
      .Size(width, 70)
      .Text(std::move(text), 48, palette::kTitle);
}

NodeBuilder BuildCardDialogTitle(NodeBuilder& panel, std::string name) {
  // The card's top edge is at 760 / 2 = 380, so the title's centre line lies 74 below it.
  return panel.Child(std::move(name)).At(0, 306).Size(420, 70).Text("", 48, palette::kTitle);
}

// Closes nothing by itself: `onClick` has to. Centred at 282 and 96 wide, it ends at 330, 12
// inside the view panel's edge at 342.
NodeBuilder BuildCloseButton(NodeBuilder& panel, std::string name, std::function<void()> onClick) {
  return panel.Child(std::move(name))
      .At(282, kViewHeaderY)
      .Size(96, 96)
      .Sprite("close", palette::kButton)
      .OnClick(std::move(onClick));
}

}  // namespace quorvel
