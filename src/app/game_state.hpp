// The game's state, one struct per subsystem, as the save table binds it (app/save_fields.cpp).
// Each subsystem's controller holds a reference to its own part and reaches the others only
// through their controllers.
#pragma once

#include "core/ledger_state.hpp"
#include "core/save_table.hpp"
#include "economy/ads_state.hpp"
#include "economy/idle_income_state.hpp"
#include "economy/shop_state.hpp"
#include "economy/time_fly_state.hpp"
#include "extras/extras_state.hpp"
#include "growth/axes_state.hpp"
#include "growth/skills_state.hpp"
#include "ui/sound_state.hpp"

namespace quorvel {

struct GameState {
  LedgerState ledger;
  ShadowState shadows;
  SoundState sound;
  AdsState ads;
  IdleIncomeState idle;
  ShopState shop;
  TimeFlyState timeFly;
  AxesState axes;
  SkillsState skills;
  ExtrasState extras;
};

// Where every save-table row's value lives in `state`.
SaveFields BindSaveFields(GameState& state);

}  // namespace quorvel
