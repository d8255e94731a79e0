// Every view template builds, and the names the runner and the tests press are unique within it.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "growth/axe_property_view.hpp"
#include "growth/axe_view.hpp"
#include "growth/skill_view.hpp"
#include "ui/cheat_punish.hpp"
#include "ui/main_screen.hpp"
#include "ui/msg_show.hpp"

namespace quorvel {
namespace {

struct ViewTemplate {
  const char* name;
  std::function<NodeHandle(Scene&, NodeHandle)> build;
};

const ViewTemplate kTemplates[] = {
    {"Main", [](Scene& s, NodeHandle p) { return BuildMainScreen(s, p).msgArea; }},
    {"CheatPunish", [](Scene& s, NodeHandle p) { return CreateCheatPunishView(s, p).node(); }},
    {"MsgShow", [](Scene& s, NodeHandle p) { return CreateMsgShow(s, p, "toast").node(); }},
    {"HoldingOn", [](Scene& s, NodeHandle p) { return CreateHoldingOn(s, p).node(); }},
    {"AxeView", [](Scene& s, NodeHandle p) { return CreateAxeView(s, p).node(); }},
    {"AxePropertyView", [](Scene& s, NodeHandle p) { return CreateAxePropertyView(s, p).node(); }},
    {"SkillView", [](Scene& s, NodeHandle p) { return CreateSkillView(s, p).node(); }},
};

TEST(TemplatesTest, EveryViewBuildsWithUniquePressableNames) {
  for (const ViewTemplate& t : kTemplates) {
    SCOPED_TRACE(t.name);
    Scene scene;
    ASSERT_TRUE(t.build(scene, scene.root()));
    const NodeHandle view = scene.Child(scene.root(), t.name);
    ASSERT_TRUE(view) << "the view's root is named after its class";
    std::map<std::string, int> pressable;
    scene.Walk(view, [&](Node& node) {
      EXPECT_FALSE(node.name.empty());
      if (node.button || node.touchArea) ++pressable[node.name];
      if (node.label) {
        EXPECT_GE(node.label->fontSize, 20.0f) << node.name;
      }
      if (node.button) {
        EXPECT_GE(node.size.y, 88.0f) << node.name;
      }
    });
    for (const auto& [name, count] : pressable) EXPECT_EQ(count, 1) << name;
  }
}

}  // namespace
}  // namespace quorvel
