// The registry of views: one row per view class.
#include "ui/view_registry.hpp"

#include <algorithm>
#include <cassert>
#include <typeinfo>

#include "battle/fight.hpp"
#include "battle/fight_result.hpp"
#include "economy/auto_add_coin.hpp"
#include "economy/off_line.hpp"
#include "economy/shop.hpp"
#include "economy/thanks.hpp"
#include "economy/time_fly.hpp"
#include "extras/egg_abok.hpp"
#include "extras/first_start.hpp"
#include "extras/more_game.hpp"
#include "extras/privacy_agree.hpp"
#include "extras/setting.hpp"
#include "growth/axe_property_view.hpp"
#include "growth/axe_view.hpp"
#include "growth/skill_view.hpp"
#include "ui/cheat_punish.hpp"
#include "ui/msg_show.hpp"

namespace quorvel {

namespace {

// The row of a view whose template takes only its parent.
template <class V, V& (*Create)(Scene&, NodeHandle)>
ViewTemplate Row(std::string_view className) {
  return {className, &typeid(V),
          [](Scene& scene, NodeHandle parent) -> View& { return Create(scene, parent); }};
}

// The game opens the fight's quit confirmation in the result layer above it; here it goes
// beside the fight.
View& BuildFight(Scene& scene, NodeHandle parent) {
  return CreateFightView(scene, parent, parent);
}

}  // namespace

std::span<const ViewTemplate> ViewTemplates() {
  static const ViewTemplate kViewTemplates[] = {
      Row<AxeView, CreateAxeView>("AxeView"),
      Row<AxePropertyView, CreateAxePropertyView>("AxePropertyView"),
      Row<SkillView, CreateSkillView>("SkillView"),
      Row<AutoAddCoin, CreateAutoAddCoinView>("AutoAddCoin"),
      Row<Shop, CreateShopView>("Shop"),
      {"Fight", &typeid(Fight), &BuildFight},
      Row<FightResult, CreateFightResultView>("FightResult"),
      Row<OffLine, CreateOffLineView>("OffLine"),
      Row<CheatPunish, CreateCheatPunishView>("CheatPunish"),
      Row<HoldingOn, CreateHoldingOn>("HoldingOn"),
      Row<Thanks, CreateThanksView>("Thanks"),
      Row<TimeFly, CreateTimeFlyView>("TimeFly"),
      Row<Setting, CreateSettingView>("Setting"),
      Row<MoreGame, CreateMoreGameView>("MoreGame"),
      Row<FirstStart, CreateFirstStartView>("FirstStart"),
      Row<PrivacyAgree, CreatePrivacyAgreeView>("PrivacyAgree"),
      Row<EggABOK, CreateEggABOKView>("EggABOK"),
  };
  return kViewTemplates;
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
