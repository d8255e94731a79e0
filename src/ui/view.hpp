// A view: a screen the controller opens from a template and that closes itself (a panel, the
// fight, a result). The parts that animate inside a view are plain behaviours.
#pragma once

#include "engine/behaviour.hpp"

namespace quorvel {

class View : public Behaviour {
 protected:
  View() = default;
};

}  // namespace quorvel
