// The registry of views: every view class by name, with the template that builds it, registered
// from the view's own file. The template tests walk it, so no view escapes their checks, and the
// runner names the open views by it.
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

// Every registered view, by class name.
std::span<const ViewTemplate> ViewTemplates();

// A view's row, kept for as long as the program runs. Each view's file registers its own:
//   const ViewRegistration kRegistration = RegisterView<Shop, CreateShopView>("Shop");
class ViewRegistration {
 public:
  explicit ViewRegistration(const ViewTemplate& row);
};

// The row of a view whose template takes only its parent.
template <class V, V& (*Create)(Scene&, NodeHandle)>
ViewRegistration RegisterView(std::string_view className) {
  return ViewRegistration({className, &typeid(V), [](Scene& scene, NodeHandle parent) -> View& {
                             return Create(scene, parent);
                           }});
}

// The registered class name of `view`. A view the registry lacks is a broken invariant: an
// assert in debug builds, an empty name otherwise.
std::string_view ViewClassName(const View& view);

}  // namespace quorvel
