// Every view template builds, the names the runner and the tests press are unique within it, and
// whatever looks like a button is one. The views come from the view registry, so a new view gets
// these checks by being registered.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "hosts/headless/headless_game.hpp"
#include "support/template_checks.hpp"
#include "ui/main_screen.hpp"
#include "ui/msg_show.hpp"
#include "ui/palette.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {
namespace {

struct Template {
  std::string name;
  std::function<NodeHandle(Scene&, NodeHandle)> build;
  const std::type_info* viewType;  // null for a template that is not a view
};

// Every registered view, then the templates that are not views.
std::vector<Template> AllTemplates() {
  std::vector<Template> all;
  for (const ViewTemplate& view : ViewTemplates()) {
    all.push_back({std::string(view.className),
                   [build = view.build](Scene& s, NodeHandle p) { return build(s, p).node(); },
                   view.type});
  }
  all.push_back(
      {"Main", [](Scene& s, NodeHandle p) { return BuildMainScreen(s, p).msgArea; }, nullptr});
  all.push_back({"MsgShow",
                 [](Scene& s, NodeHandle p) { return CreateMsgShow(s, p, "toast").node(); },
                 nullptr});
  return all;
}

// Names pressed in two places of one view: the lost fight's confirm button, in the area without
// a revive and in the one with it, which never show together. The runner tells them apart by
// path.
const std::set<std::pair<std::string, std::string>> kSharedNames = {
    {"FightResult", "ClickLoseOkBtn"}};

TEST(TemplatesTest, EveryViewBuildsWithUniquePressableNames) {
  std::set<std::string> seen;
  for (const Template& t : AllTemplates()) {
    SCOPED_TRACE(t.name);
    EXPECT_TRUE(seen.insert(t.name).second) << "one template per class";
    Scene scene;
    ASSERT_TRUE(t.build(scene, scene.root()));
    const NodeHandle view = scene.Child(scene.root(), t.name);
    ASSERT_TRUE(view) << "the view's root is named after its class";
    if (t.viewType) {
      const Behaviour* behaviour = scene.At(view).behaviour();
      ASSERT_TRUE(behaviour) << "the view's behaviour sits on its root";
      EXPECT_EQ(typeid(*behaviour), *t.viewType);
      EXPECT_EQ(ViewClassName(dynamic_cast<const View&>(*behaviour)), t.name);
    }
    const testing::PressableCounts pressable = testing::CheckTemplateNodes(scene, view);
    for (const auto& [name, count] : pressable.byName) {
      if (!kSharedNames.contains({t.name, name})) {
        EXPECT_EQ(count, 1) << name;
      }
    }
    for (const auto& [path, count] : pressable.byPath) EXPECT_EQ(count, 1) << path;
  }
}

// Drawn as the game draws its buttons: a button sprite, or a rounded plate in a button's colour.
bool LooksPressable(const Node& node) {
  if (!node.image) return false;
  const Image& image = *node.image;
  if (image.sprite.starts_with("button")) return true;
  constexpr Color kButtonColours[] = {palette::kButton, palette::kButtonMuted,
                                      palette::kButtonGreen};
  return image.sprite.empty() && image.cornerRadius > 0.0f &&
         std::find(std::begin(kButtonColours), std::end(kButtonColours), image.tint) !=
             std::end(kButtonColours);
}

void ExpectOnlyButtonsLookPressable(const Scene& scene) {
  scene.Walk(scene.root(), [&](Node& node) {
    if (!LooksPressable(node)) return;
    bool pressable = false;
    for (NodeHandle at = node.handle(); at && !pressable; at = scene.At(at).parent()) {
      pressable = scene.At(at).button.has_value();
    }
    EXPECT_TRUE(pressable) << scene.PathOf(node.handle()) << " looks pressable";
  });
}

// A text that looks pressable and is not (a tip on a button's plate) fools the finger. The main
// screen's buttons get their handlers when the game starts, not from its template: it is checked
// running.
TEST(TemplatesTest, WhatLooksLikeAButtonIsOne) {
  for (const Template& t : AllTemplates()) {
    if (t.name == "Main") continue;
    SCOPED_TRACE(t.name);
    Scene scene;
    ASSERT_TRUE(t.build(scene, scene.root()));
    ExpectOnlyButtonsLookPressable(scene);
  }
}

TEST(TemplatesTest, EveryButtonOfTheRunningMainScreenIsOne) {
  HeadlessGame game(HeadlessOptions{});
  game.Launch();
  ExpectOnlyButtonsLookPressable(game.scene());
  game.scene().Walk(game.scene().Find("Main"), [&](Node& node) {
    if (node.button) {
      EXPECT_TRUE(node.button->onClick) << game.scene().PathOf(node.handle());
    }
  });
}

}  // namespace
}  // namespace quorvel
