// Art tables (clips, trail colours, blade lengths, quality colours), the sprite name list, the
// generation entry point and the art sheet.
#include "art/art.hpp"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

#include "art/art_sprites.hpp"

namespace quorvel {

namespace {

// Property quality colours 1..12: B, A, S, then 2S .. 10S from violet through magenta to gold.
constexpr Color kQualityColors[kQualityCount] = {
    {173, 244, 38, 255}, {124, 233, 255, 255}, {255, 64, 40, 255},  {168, 96, 255, 255},
    {200, 80, 255, 255}, {236, 64, 240, 255},  {255, 18, 230, 255}, {255, 40, 170, 255},
    {255, 72, 110, 255}, {255, 120, 60, 255},  {255, 168, 40, 255}, {255, 212, 40, 255}};

struct ClipRow {
  const char* suffix;
  int frames;
  float length;
  bool loops;
};
constexpr ClipRow kCharacterClips[] = {{"idle", 4, 0.8f, true},
                                       {"walk", 6, 0.6f, true},
                                       {"hited", 3, 0.3f, false},
                                       {"attack", 4, 0.3f, false}};
constexpr ClipRow kEnemyClips[] = {
    {"idle", 4, 0.8f, true}, {"attack", 4, 0.3f, false}, {"hited", 3, 0.3f, false}};
constexpr ClipRow kEffectClips[] = {{"lightning", 6, 0.5f, false},
                                    {"tornado", 8, 0.8f, false},
                                    {"wildfire", 8, 0.8f, false},
                                    {"block", 6, 0.5f, false},
                                    {"double_block", 6, 0.6f, false}};

// Joins base and suffix with an underscore, as in "enemy3_attack". The order is hero, then each
// enemy look, then effects: 4 + 9 x 3 + 5 = 36 clips. AddFrames follows this order, so it also
// sets the order of frames on the art sheet.
std::vector<ClipInfo> BuildClips() {
  std::vector<ClipInfo> clips;
  auto add = [&](const std::string& base, const ClipRow& row) {
    clips.push_back({base + "_" + row.suffix, row.frames, row.length, row.loops});
  };
  for (const ClipRow& row : kCharacterClips) add("hero", row);
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    for (const ClipRow& row : kEnemyClips) add("enemy" + std::to_string(k), row);
  }
  for (const ClipRow& row : kEffectClips) add("fx", row);
  return clips;
}

// The prefix must end in its underscore, or "enemy1" would also match a look numbered 10.
// "enemy3_" adds 4 + 4 + 3 = 11 names, from enemy3_idle_0 to enemy3_hited_2.
void AddFrames(std::vector<std::string>& names, std::string_view clipPrefix) {
  for (const ClipInfo& clip : AnimationClips()) {
    if (clip.name.compare(0, clipPrefix.size(), clipPrefix) != 0) continue;
    for (int i = 0; i < clip.frames; ++i) names.push_back(clip.name + "_" + std::to_string(i));
  }
}

// Art sheet layout: rows of tiles, left to right, at most kSheetWidth wide.
constexpr int kSheetWidth = 2400;
constexpr int kTileMax = 760;  // a sprite larger than this is scaled down to fit
constexpr int kPad = 6;        // around each sprite inside its tile
constexpr int kGap = 10;       // between tiles and around the sheet
constexpr Color kSheetBack{92, 90, 98, 255};
constexpr Color kTileBack{122, 120, 130, 255};

struct Tile {
  const Sprite* sprite;
  int x, y, w, h;  // tile rectangle; the sprite fills it less the padding
};

// Fills rows from left to right, each as high as its tallest tile. ArtSheetSize and DrawArtSheet
// both use it, so the size and the drawing agree as long as the atlas is the same. Find draws
// on-demand sprites when they are first asked for, so even measuring the sheet can generate art.
std::vector<Tile> LayOut(const SpriteAtlas& atlas, IntSize& size) {
  std::vector<Tile> tiles;
  int x = kGap, y = kGap, rowHeight = 0, width = 0;
  for (const std::string& name : ArtSpriteNames()) {
    const Sprite* sprite = atlas.Find(name);
    if (sprite == nullptr || sprite->width <= 0 || sprite->height <= 0) continue;
    // A trimmed sprite's tile holds its whole frame.
    const float frameW = static_cast<float>(sprite->FrameWidth());
    const float frameH = static_cast<float>(sprite->FrameHeight());
    // The 1.0 keeps small sprites from being enlarged. A 1520 x 700 frame gets 760 / 1520 = 0.5,
    // so 760 x 350, and a tile of 772 x 362 with padding.
    const float scale = std::min({1.0f, kTileMax / frameW, kTileMax / frameH});
    const int w = static_cast<int>(frameW * scale + 0.5f) + 2 * kPad;
    const int h = static_cast<int>(frameH * scale + 0.5f) + 2 * kPad;
    // With x = 2000, a tile 390 wide still fits (2000 + 390 + 10 = 2400) and one of 391 wraps. The
    // second test keeps a tile that already starts a row from leaving an empty row behind.
    if (x + w + kGap > kSheetWidth && x > kGap) {
      x = kGap;
      y += rowHeight + kGap;
      rowHeight = 0;
    }
    tiles.push_back({sprite, x, y, w, h});
    x += w + kGap;
    rowHeight = std::max(rowHeight, h);
    width = std::max(width, x);
  }
  // x already includes the gap after the last tile, so width needs no further margin. With no
  // sprites the sheet is 20 x 20.
  size = {std::max(width, 2 * kGap), y + rowHeight + kGap};
  return tiles;
}

}  // namespace

// Built once, on the first call. The language makes that initialisation thread-safe, and the list
// then stays unchanged, so the span remains valid until the program ends.
std::span<const ClipInfo> AnimationClips() {
  static const std::vector<ClipInfo> clips = BuildClips();
  return clips;
}

std::vector<AnimationClip> AnimatorClips(std::string_view spriteBase) {
  std::vector<AnimationClip> out;
  for (const ClipInfo& clip : AnimationClips()) {
    // Here the base comes without its underscore, unlike in AddFrames. The size test goes first,
    // since it makes the index in the third test valid and leaves at least one letter for the
    // state name.
    if (clip.name.size() <= spriteBase.size() + 1 ||
        clip.name.compare(0, spriteBase.size(), spriteBase) != 0 ||
        clip.name[spriteBase.size()] != '_') {
      continue;
    }
    // "double_block" -> "DoubleBlock"
    std::string state;
    bool upper = true;
    for (size_t i = spriteBase.size() + 1; i < clip.name.size(); ++i) {
      const char c = clip.name[i];
      if (c == '_') {
        upper = true;
        continue;
      }
      state += upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      upper = false;
    }
    out.push_back({state, clip.frames, clip.length, clip.loops});
  }
  return out;
}

std::string MainAxeSpriteName(int32_t axeId) {
  return "axe" + std::to_string(axeId);
}

Color AxeTrailColor(int axeId) {
  const AxeRow* row = AxeRowOf(axeId);
  if (!row) return Color{};
  const uint32_t rgb = row->trailColor;
  // The row packs the colour as 0xRRGGBB, and each cast keeps the low eight bits: 0x3366CC gives
  // 51, 102, 204.
  return Color{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
               static_cast<uint8_t>(rgb), 255};
}

float AxeBladeLength(int axeId) {
  const AxeRow* row = AxeRowOf(axeId);
  return row ? row->bladeLength : kAxeRows[0].bladeLength;
}

Color QualityColor(int quality) {
  // Qualities count from 1 and the table from 0: 1 reads entry 0, 12 reads entry 11, and 0 or 99
  // are first clamped to those ends.
  return kQualityColors[std::clamp(quality, 1, kQualityCount) - 1];
}

// A hand-kept list, separate from the drawing tasks: the sheet shows only sprites named here, so a
// new sprite needs its name added.
std::vector<std::string> ArtSpriteNames() {
  std::vector<std::string> names{"main_bg"};
  AddFrames(names, "hero_");
  for (int i = 0; i < kAxeCount; ++i) names.push_back(MainAxeSpriteName(i));
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    AddFrames(names, "enemy" + std::to_string(k) + "_");
    names.push_back("bullet" + std::to_string(k));
  }
  names.insert(names.end(), {"hp_bar_bg", "hp_bar_fill"});
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    for (const char* layer : {"bg_far", "bg_middle", "bg_near"}) {
      names.push_back(layer + std::to_string(s));
    }
  }
  names.insert(names.end(), {"icon_coin", "icon_diamond", "red_dot", "button", "button_gray",
                             "button_green", "panel", "lock", "unlock"});
  for (int i = 0; i < kSkillCount; ++i) {
    names.push_back("talent_icon" + std::to_string(i));
  }
  for (int i = 1; i <= kArtMoreGameIconCount; ++i) {
    names.push_back("MoreGame/gameIcon" + std::to_string(i));
  }
  names.insert(names.end(), {"spinner", "close", "news_rays"});
  AddFrames(names, "fx_");
  return names;
}

void GenerateArt(SpriteAtlas& atlas, int threads) {
  // The slower families first, so the last tasks to start are short ones.
  std::vector<art::ArtTask> tasks;
  art::AddEnemyTasks(tasks);
  art::AddHeroTasks(tasks);
  art::AddSceneryTasks(tasks);
  art::AddAxeTasks(tasks);
  art::AddInterfaceTasks(tasks);

  // One slot per task, sized before the threads start, so they write to different elements and
  // need no lock.
  std::vector<art::SpriteList> results(tasks.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    // next++ returns the old value, so each index goes to just one thread; a thread stops when it
    // draws an index past the end.
    for (size_t i = next++; i < tasks.size(); i = next++) tasks[i](results[i]);
  };
  // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1.
  // Eight hardware threads give 2.
  const unsigned wanted = threads > 0 ? static_cast<unsigned>(threads)
                                      : std::clamp(std::thread::hardware_concurrency(), 1u,
                                                   unsigned{kArtDefaultThreads});
  // The calling thread works too, hence the + 1 below: wanted = 2 starts one helper.
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() + 1 < std::min<size_t>(wanted, tasks.size())) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // No (more) threads on this platform: the calling thread does the rest.
  }
  work();
  // The results may be read only after these joins, when every task has finished.
  for (std::thread& t : helpers) t.join();
  // Into the atlas in task order, whichever thread made them: the same atlas every time.
  for (art::SpriteList& list : results) {
    for (auto& [name, sprite] : list) atlas.Add(std::move(name), std::move(sprite));
  }
  art::AddEnemiesOnDemand(atlas);
  art::AddSceneryOnDemand(atlas);
  art::AddEffectsOnDemand(atlas);
  art::AddInterfaceOnDemand(atlas);
}

IntSize ArtSheetSize(const SpriteAtlas& atlas) {
  IntSize size;
  LayOut(atlas, size);
  return size;
}

void DrawArtSheet(const SpriteAtlas& atlas, Canvas& target) {
  IntSize size;
  const std::vector<Tile> tiles = LayOut(atlas, size);
  target.ResetClip();
  target.Clear(kSheetBack);
  for (const Tile& t : tiles) {
    const Box tile{static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.x + t.w),
                   static_cast<float>(t.y + t.h)};
    target.FillRoundedRect(tile, 6.0f, Paint(kTileBack));
    // Takes the padding off again: a 772 wide tile at x = 10 gives a frame from 16 to 776.
    // PixelBox then places a trimmed sprite's visible pixels within that frame.
    const Box frame{tile.x0 + kPad, tile.y0 + kPad, tile.x1 - kPad, tile.y1 - kPad};
    target.DrawImage(t.sprite->texture(), t.sprite->PixelBox(frame));
  }
}

namespace art {

// Needs the full clip name, such as "hero_idle"; an unknown name gives 0.
int ClipFrameCount(std::string_view clip) {
  for (const ClipInfo& info : AnimationClips()) {
    if (info.name == clip) return info.frames;
  }
  return 0;
}

}  // namespace art

}  // namespace quorvel
