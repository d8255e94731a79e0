// The registry of views: every view class by name, with the template that builds it. The template
// tests walk it, so no view escapes their checks, and the runner names the open views by it.
#pragma once

#include <span>
#include <string_view>
#include <typeinfo>

#include "engine/scene.hpp"
#include "ui/view.hpp"

namespace quorvel {

struct ViewTemplate {
  std::string_view className;  // the view's class, which names the root of its template
  const std::type_info* type;
  // Builds the view's template in `parent` (the fight's quit confirmation beside the fight).
  View& (*build)(Scene& scene, NodeHandle parent);
};

// Every view, in the order the main screen's areas stack them.
std::span<const ViewTemplate> ViewTemplates();

// The registered class name of `view`. A view the registry lacks is a broken invariant: an
// assert in debug builds, an empty name otherwise.
std::string_view ViewClassName(const View& view);

}  // namespace quorvel
