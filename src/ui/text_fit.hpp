// Labels sized to their texts, measured with the fonts the renderer draws them in: a one-line
// label whose font shrinks until its text fits the label's width.
#pragma once

#include <string_view>

#include "engine/scene.hpp"

namespace quorvel {

// Sets `text` on `label` at the largest whole font size from `largest` down to `smallest` at which
// it takes one line inside the label's width (`smallest` when none does).
void SetTextShrunkToFit(Scene& scene, NodeHandle label, std::string_view text, float largest,
                        float smallest);

}  // namespace quorvel
