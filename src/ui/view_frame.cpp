// The shared frame of the panel views.
#include "ui/view_frame.hpp"

#include <utility>

#include "ui/palette.hpp"

namespace quorvel {

NodeBuilder BuildViewPanel(NodeBuilder& root) {
  root.Size(kCanvasWidth, kCanvasHeight).Panel(palette::kScrim).Blocks();
  return root.Child("panel").Size(kViewPanelWidth, kViewPanelHeight).Panel(palette::kPanel, 36);
}

NodeBuilder BuildCloseButton(NodeBuilder& panel, std::string name, std::function<void()> onClick) {
  return panel.Child(std::move(name))
      .At(282, kViewHeaderY)
      .Size(96, 96)
      .Sprite("close", palette::kButton)
      .OnClick(std::move(onClick));
}

}  // namespace quorvel
