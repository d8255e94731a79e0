// The registry of views: the rows each view's file registers, kept by class name.
#include "ui/view_registry.hpp"

#include <algorithm>
#include <cassert>
#include <typeinfo>
#include <vector>

namespace quorvel {

namespace {

// Filled while the program starts, before anything reads it.
std::vector<ViewTemplate>& Rows() {
  static std::vector<ViewTemplate> rows;
  return rows;
}

}  // namespace

ViewRegistration::ViewRegistration(const ViewTemplate& row) {
  std::vector<ViewTemplate>& rows = Rows();
  assert(std::none_of(rows.begin(), rows.end(),
                      [&row](const ViewTemplate& t) { return t.className == row.className; }) &&
         "each view registers once");
  const auto at = std::upper_bound(
      rows.begin(), rows.end(), row,
      [](const ViewTemplate& a, const ViewTemplate& b) { return a.className < b.className; });
  rows.insert(at, row);
}

std::span<const ViewTemplate> ViewTemplates() {
  return Rows();
}

std::string_view ViewClassName(const View& view) {
  const std::type_info& type = typeid(view);
  const std::span<const ViewTemplate> rows = ViewTemplates();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&type](const ViewTemplate& t) { return *t.type == type; });
  assert(row != rows.end() && "every view has its row in the registry");
  return row == rows.end() ? std::string_view{} : row->className;
}

}  // namespace quorvel
