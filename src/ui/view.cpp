// The plumbing the views share: the click sound and closing.
#include "ui/view.hpp"

#include "core/game_control.hpp"

namespace quorvel {

void ViewBehaviour::PlayClickSound() const {
  gameControl->PlayEffectMusic(EffectMusicType::ClickBtn);
}

void View::Close() {
  PlayClickSound();
  scene().Destroy(node());
}

}  // namespace quorvel
