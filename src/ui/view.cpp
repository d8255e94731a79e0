// The plumbing the views share: the click sound and closing.
#include "ui/view.hpp"

#include "ui/sound.hpp"

namespace quorvel {

void ViewBehaviour::PlayClickSound() const {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
}

void View::Close() {
  PlayClickSound();
  scene().Destroy(node());
}

}  // namespace quorvel
