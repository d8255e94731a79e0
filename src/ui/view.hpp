// A view: a screen the controller opens from a template and that closes itself (a panel, the
// fight, a result). What the views and the rows and cells inside them share lives here: the
// controller that opened them, the text table, and the click of a pressed button. The parts that
// only animate inside a view (a spinner, a burst) are plain behaviours.
#pragma once

#include <string>
#include <string_view>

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
    return Language::Instance().GetLanguageText(key, std::string_view(args)...);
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

}  // namespace quorvel
