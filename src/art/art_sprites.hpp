// The sprite generators behind GenerateArt, as tasks per family, and what they share.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "art/art.hpp"

namespace quorvel::art {

// Sprites made by one task, in the order they go into the atlas.
using SpriteList = std::vector<std::pair<std::string, Sprite>>;
// A piece of the art: reads nothing but its own inputs, so tasks may run on any thread.
using ArtTask = std::function<void(SpriteList& out)>;

void AddSceneryTasks(std::vector<ArtTask>& tasks);    // sprites_scenery.cpp
void AddSceneryOnDemand(SpriteAtlas& atlas);          // the fight layers, sprites_scenery.cpp
void AddHeroTasks(std::vector<ArtTask>& tasks);       // sprites_hero.cpp
void AddAxeTasks(std::vector<ArtTask>& tasks);        // sprites_axes.cpp
void AddEnemyTasks(std::vector<ArtTask>& tasks);      // bullets, sprites_enemies.cpp
void AddEnemiesOnDemand(SpriteAtlas& atlas);          // the looks' frames, sprites_enemies.cpp
void AddInterfaceTasks(std::vector<ArtTask>& tasks);  // sprites_ui.cpp
void AddInterfaceOnDemand(SpriteAtlas& atlas);        // the game catalogue, sprites_ui.cpp
void AddEffectsOnDemand(SpriteAtlas& atlas);          // effects and news rays, sprites_fx.cpp

// Frames of a clip of AnimationClips (0 for an unknown name).
int ClipFrameCount(std::string_view clip);

// A fight scenery layer (0 far, 1 middle, 2 near) of a set as the atlas keeps it, drawn in bands
// of `bandRows` rows (even): the band height changes no pixel, only how much is held at once.
Sprite MakeSceneryLayer(int set, int layer, int bandRows);  // sprites_scenery.cpp

// Sizes shared by the generators and the name list.
inline constexpr int kHeroWidth = 240, kHeroHeight = 300;
inline constexpr int kEnemyWidth = 200, kEnemyHeight = 240;
inline constexpr int kAxeWidth = 110, kAxeHeight = 380, kBigAxeHeight = 500;
inline constexpr int kAxePommel = 30;  // slice border at the bottom of every axe
inline constexpr int kSceneryWidth = 1500;

}  // namespace quorvel::art
