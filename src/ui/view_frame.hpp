// The frame the full-screen panel views share: a scrim over the whole canvas that takes the
// pointer from what lies beneath, the cream panel on it, its header row, and the round close
// button at the header's right end.
#pragma once

#include <functional>
#include <string>

#include "engine/builder.hpp"

namespace quorvel {

// The panel, centred on the canvas, and the centre line of its header row (panel units).
inline constexpr float kViewPanelWidth = 684.0f;
inline constexpr float kViewPanelHeight = 1220.0f;
inline constexpr float kViewHeaderY = 548.0f;

// Makes `root` the scrim and adds its panel, named "panel"; returns the panel.
NodeBuilder BuildViewPanel(NodeBuilder& root);
// The same for a dialog: a rounded panel of its own size, centred on the scrim.
NodeBuilder BuildDialogPanel(NodeBuilder& root, float width, float height);
// The same for the idle-income dialogs: the sliced card, a little above the centre.
NodeBuilder BuildCardDialogPanel(NodeBuilder& root);
// The title in the header of a view's panel, centred, `width` wide.
NodeBuilder BuildViewTitle(NodeBuilder& panel, std::string name, float width,
                           std::string text = "");
// The title of a dialog made by BuildCardDialogPanel.
NodeBuilder BuildCardDialogTitle(NodeBuilder& panel, std::string name);
// The close button in the header of `panel` (a view's panel or one laid over it).
NodeBuilder BuildCloseButton(NodeBuilder& panel, std::string name, std::function<void()> onClick);

}  // namespace quorvel
