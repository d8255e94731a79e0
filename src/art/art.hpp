// Every sprite of the game, drawn in code at start-up (no image files), the animation clips they
// form, the per-axe colours and lengths the fight needs, and an art sheet that lays every sprite
// out for review.
//
// Sprites are drawn at 1 pixel per canvas unit of the 720 x 1280 design canvas; the soft, large
// ones (backdrop, scenery, effect frames, rays) are kept at half that and shown at full size.
// Hero, enemy and effect frames and the scenery layers are trimmed to their visible pixels
// (Sprite::FrameWidth and FrameHeight give the sizes below).
// Names (pixel sizes):
//   main_bg                          360 x 640 main-screen backdrop (720 x 1280 on screen)
//   hero_<clip>_<i>                  240 x 300 hero without the axe, facing right
//   axe0 .. axe11                    110 x 380 (axe 7: 110 x 500), head up; border.top = blade
//   enemy<k>_<clip>_<i>, bullet<k>   200 x 240 enemy looks facing left, 48 x 48 shots, k = 0..8
//   hp_bar_bg, hp_bar_fill           100 x 18, 6 px slice borders
//   bg_far<s>, bg_middle<s>, bg_near<s>   750 x 350 / 250 / 150 scenery layers of set s = 0..4,
//                                    seamless, shown 1500 x 700 / 500 / 300
//   icon_coin, icon_diamond, red_dot, button, button_gray, button_green, panel, lock, unlock,
//   talent_icon0 .. 8, MoreGame/gameIcon1 .. 7, spinner, close, news_rays
//   fx_<effect>_<i>                  128 x 128 effect frames (lightning, tornado, wildfire,
//                                    block, double_block), news_rays 300 x 300
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_facts.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/raster.hpp"
#include "engine/sprite.hpp"

namespace quorvel {

inline constexpr int kArtEnemyLookCount = 9;
inline constexpr int kArtScenerySetCount = 5;
inline constexpr int kArtMoreGameIconCount = 7;  // gameIcon1 .. gameIcon7

// Where the hero's fists hold the axe, the same in every hero frame: the point for the axe
// image's bottom edge centre (pivot (0.5, 0)), as an offset from the hero sprite's centre in
// canvas units, y up. The axe stands upright from there and is drawn over the fists.
inline constexpr Vec2 kHeroHandAnchor{70.0f, -20.0f};
// Hero and enemy frames stand on their sprite's bottom edge minus this many pixels.
inline constexpr float kFootInset = 8.0f;
// main_bg: the row, in canvas units from the top, of the ground line where the hero's feet stand
// (y = -190 units).
inline constexpr int kMainGroundRow = 830;
// bg_near<s>: the row, in canvas units from the top, of the ground surface that characters stand
// on.
inline constexpr int kNearGroundRow = 60;
// All the art takes about a quarter of a second on one thread. Every task in flight holds its
// full-size drafts (a scenery layer's is several megabytes), so more threads mostly add to the
// peak memory at start-up.
inline constexpr int kArtDefaultThreads = 2;

// Adds every sprite listed above to the atlas (replacing any of the same names). What only some
// moments show is named on demand (SpriteAtlas::AddOnDemand), drawn when first found: the enemy
// looks' frames and the fight scenery layers (a fight shows one look at a time and one set), the
// effect frames (a talent firing), news_rays (axe news) and the game catalogue's icons. The
// families drawn here are independent tasks on up to `threads` threads (0: kArtDefaultThreads,
// or fewer hardware threads; 1: the calling thread only); the atlas ends up the same, byte for
// byte, whatever the count.
void GenerateArt(SpriteAtlas& atlas, int threads = 0);
// The names GenerateArt adds, in the art sheet's order.
std::vector<std::string> ArtSpriteNames();

// An animated clip: frames "<name>_0" .. "<name>_<frames - 1>".
struct ClipInfo {
  std::string name;  // "hero_idle", "enemy3_attack", "fx_double_block" ...
  int frames = 0;
  float length = 0.0f;  // seconds
  bool loops = false;
};
std::span<const ClipInfo> AnimationClips();
// The clips of a sprite base ("hero", "enemy3", "fx") as animator clips, their states named
// in upper camel case ("Idle", "Hited", "DoubleBlock"), for Animator::clips.
std::vector<AnimationClip> AnimatorClips(std::string_view spriteBase);

// Sprite name of axe `axeId`: "axe0" .. "axe11", as the hero holds it and the views show it.
std::string MainAxeSpriteName(int32_t axeId);
// The swing trail's colour of an axe (0..11); white for an unknown id.
Color AxeTrailColor(int axeId);
// Blade length of an axe in the fight's reach units: 70, 50 for axe 1, 100 for axe 7; the swing's
// hit test and trail width use it, and the axe image's top 3 x this many pixels are its blade. 70
// for an unknown id.
float AxeBladeLength(int axeId);
// Colour of a property quality 1..12 (B, A, S, 2S .. 10S), rising from green through blue, red
// and violet to gold; clamped outside.
Color QualityColor(int quality);

struct IntSize {
  int width = 0;
  int height = 0;
};
// Size of the art sheet for the sprites the atlas holds.
IntSize ArtSheetSize(const SpriteAtlas& atlas);
// Every sprite of ArtSpriteNames found in the atlas, in order, row by row on a neutral
// background, each on a slightly lighter tile; large sprites are scaled down to fit a tile.
// The target should have ArtSheetSize(atlas).
void DrawArtSheet(const SpriteAtlas& atlas, Canvas& target);

}  // namespace quorvel
