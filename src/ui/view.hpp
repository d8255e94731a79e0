// A view: a screen a subsystem's controller opens from a template and that closes itself (a panel,
// the fight, a result). What the views and the rows and cells inside them share lives here: the
// game's parts they reach, the text table, the click of a pressed button, and the one way to open
// and close a view. The parts that only animate inside a view (a spinner, a burst) are plain
// behaviours.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "core/game_parts.hpp"
#include "engine/behaviour.hpp"
#include "text/language.hpp"

namespace quorvel {

class ViewBehaviour : public Behaviour, public GameAccess {
 public:
  // Connects it to the game's parts, right after its template was built. A view or row with
  // arguments of its own has an Init that takes the parts first and passes them here.
  void Init(const GameParts* _parts) { SetParts(_parts); }

 protected:
  ViewBehaviour() = default;

  // The text of `key` in the game's text table, its placeholders filled from `args` in turn.
  template <class... Args>
  static std::string Text(std::string_view key, const Args&... args) {
    return GameText(key, args...);
  }
  // The click every pressed button of a view gives.
  void PlayClickSound() const;
};

class View : public ViewBehaviour {
 public:
  // A close button: the click, then the view goes (at the end of the frame; outside a frame
  // at once, so nothing of the view is used after it).
  void Close();

 protected:
  View() = default;
};

// Closes the view `open` refers to, if it is open; `open` reads empty at once.
template <class V>
void CloseView(Scene& scene, const Ref<V>& open) {
  if (open) scene.Destroy(open.node());
}

// Opens a view as the one `open` refers to: the view open before goes (at the end of the frame;
// `open` reads empty at once), the new one is built by `create` in `area`, kept in `open` and
// connected to the game's parts, with `args` for an Init of its own.
template <class V, class... Args>
V& OpenView(Scene& scene, const GameParts* parts, Ref<V>& open, V& (*create)(Scene&, NodeHandle),
            NodeHandle area, Args&&... args) {
  CloseView(scene, open);
  V& view = create(scene, area);
  open = Ref<V>(&scene, view.node());
  view.Init(parts, std::forward<Args>(args)...);
  return view;
}

}  // namespace quorvel
