// The generated art: every named sprite with its size and coverage, the axes' slice borders and
// distinct heads, seamless scenery the same in bands of any height, the hero's fixed hands,
// determinism across thread counts, the animation clips, the colour tables and the art sheet
// (written out as a PNG when QUORVEL_ART_SHEET names a file).
#include "art/art.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "art/art_sprites.hpp"
#include "art/sprite_checks.hpp"
#include "engine/png.hpp"

namespace quorvel {
namespace {

const SpriteAtlas& Art() {
  static const SpriteAtlas atlas = [] {
    SpriteAtlas a;
    GenerateArt(a);
    return a;
  }();
  return atlas;
}

const Sprite& Get(const std::string& name) {
  const Sprite* s = Art().Find(name);
  EXPECT_NE(s, nullptr) << name;
  static const Sprite kEmpty;
  return s ? *s : kEmpty;
}

// Alpha and coverage over a sprite's whole frame (trimmed sprites keep only part of it).
uint8_t Alpha(const Sprite& s, int x, int y) {
  return s.FrameAlpha(x, y);
}

double Coverage(const Sprite& s) {
  size_t covered = 0;
  for (size_t i = 3; i < s.rgba.size(); i += 4) covered += s.rgba[i] > 16;
  const double area = static_cast<double>(s.FrameWidth()) * s.FrameHeight();
  return area > 0 ? static_cast<double>(covered) / area : 0.0;
}

bool StartsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

TEST(Art, EveryNamedSpriteExistsOnceWithItsSizeAndVisiblePixels) {
  const std::vector<std::string> names = ArtSpriteNames();
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(Art().size(), names.size());
  // Expected sizes by name prefix (first match wins); 0 leaves that side unchecked.
  const struct {
    const char* prefix;
    int width, height;
    // Backdrop, scenery, rays and effect frames are kept at half their size on screen.
  } sizes[] = {
      {"main_bg", 360, 640},   {"hero_", 240, 300},     {"axe7", 110, 500},    {"axe", 110, 380},
      {"enemy", 200, 240},     {"bullet", 48, 48},      {"hp_bar", 100, 18},   {"bg_far", 750, 350},
      {"bg_middle", 750, 250}, {"bg_near", 750, 150},   {"icon_", 64, 64},     {"red_dot", 30, 30},
      {"button", 96, 96},      {"panel", 128, 128},     {"lock", 48, 48},      {"unlock", 48, 48},
      {"talent_icon", 96, 96}, {"MoreGame/", 128, 128}, {"spinner", 120, 120}, {"close", 80, 80},
      {"news_rays", 300, 300}, {"fx_", 128, 128}};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Sprite& s = Get(name);
    bool sized = false;
    for (const auto& size : sizes) {
      if (!StartsWith(name, size.prefix)) continue;
      EXPECT_EQ(s.FrameWidth(), size.width);
      EXPECT_EQ(s.FrameHeight(), size.height);
      sized = true;
      break;
    }
    EXPECT_TRUE(sized) << "no expected size";
    // Something to see, and room around it except for backdrops and scenery.
    EXPECT_GT(Coverage(s), 0.04);
    if (!StartsWith(name, "main_bg") && !StartsWith(name, "bg_")) {
      EXPECT_LT(Coverage(s), 0.99);
    }
  }
  EXPECT_DOUBLE_EQ(Coverage(Get("main_bg")), 1.0);
}

TEST(Art, NineSliceSpritesCarryTheirBorders) {
  const struct {
    const char* name;
    float border;
  } cases[] = {{"button", 32}, {"button_gray", 32}, {"button_green", 32},
               {"panel", 40},  {"hp_bar_bg", 6},    {"hp_bar_fill", 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SliceBorder& b = Get(c.name).border;
    EXPECT_EQ(b.left, c.border);
    EXPECT_EQ(b.right, c.border);
    EXPECT_EQ(b.top, c.border);
    EXPECT_EQ(b.bottom, c.border);
  }
}

TEST(Art, AxeBladesKeepTheirRegionAndOnlyThePlainHandleStretches) {
  const float blades[kAxeCount] = {70, 50, 70, 70, 70, 70, 70, 100, 70, 70, 70, 70};
  for (int id = 0; id < kAxeCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(AxeBladeLength(id), blades[id]);
    const Sprite& axe = Get("axe" + std::to_string(id));
    EXPECT_EQ(axe.border.top, 3 * blades[id]);
    EXPECT_GT(axe.border.bottom, 0);
    EXPECT_EQ(axe.border.left, 0);
    EXPECT_EQ(axe.border.right, 0);
    // Every row of the stretched part is the same, so a longer axe shows the same handle.
    const int from = static_cast<int>(axe.border.top);
    const int to = axe.height - static_cast<int>(axe.border.bottom);
    ASSERT_LT(from, to);
    const size_t row = static_cast<size_t>(axe.width) * 4;
    for (int y = from + 1; y < to; ++y) {
      ASSERT_EQ(std::memcmp(&axe.rgba[from * row], &axe.rgba[y * row], row), 0) << "row " << y;
    }
    // The head has substance: its region is much more covered than the handle's rows.
    size_t head = 0;
    for (int y = 0; y < from; ++y) {
      for (int x = 0; x < axe.width; ++x) head += Alpha(axe, x, y) > 16;
    }
    EXPECT_GT(head, static_cast<size_t>(from * axe.width) / 4);
  }
  EXPECT_EQ(AxeBladeLength(-1), 70.0f);
  EXPECT_EQ(AxeBladeLength(12), 70.0f);
}

TEST(Art, EveryAxeHeadLooksDifferent) {
  // Mean absolute difference over the top 150 rows (every head's region holds them).
  for (int a = 0; a < kAxeCount; ++a) {
    for (int b = a + 1; b < kAxeCount; ++b) {
      const Sprite& p = Get("axe" + std::to_string(a));
      const Sprite& q = Get("axe" + std::to_string(b));
      double sum = 0;
      const size_t n = static_cast<size_t>(p.width) * 150 * 4;
      for (size_t i = 0; i < n; ++i) sum += std::abs(p.rgba[i] - q.rgba[i]);
      EXPECT_GT(sum / n, 8.0) << "axe" << a << " and axe" << b;
    }
  }
}

TEST(Art, SceneryLayersTileSeamlessly) {
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    for (const char* layer : {"bg_far", "bg_middle", "bg_near"}) {
      const std::string name = layer + std::to_string(s);
      SCOPED_TRACE(name);
      const Sprite& img = Get(name);
      // Trimming keeps every column of a layer (only clear sky rows go).
      ASSERT_EQ(img.width, img.FrameWidth());
      auto columnDiff = [&](int x0, int x1) {
        double sum = 0;
        for (int y = 0; y < img.height; ++y) {
          for (int c = 0; c < 4; ++c) {
            sum += std::abs(img.rgba[(static_cast<size_t>(y) * img.width + x0) * 4 + c] -
                            img.rgba[(static_cast<size_t>(y) * img.width + x1) * 4 + c]);
          }
        }
        return sum / (img.height * 4.0);
      };
      // The last column runs on into the first no more abruptly than neighbours inside do.
      double inside = 0;
      for (int x = 0; x + 1 < img.width; ++x) inside = std::max(inside, columnDiff(x, x + 1));
      const double seam = columnDiff(img.width - 1, 0);
      EXPECT_LE(seam, inside + 0.5);
      EXPECT_LT(seam, 6.0);
      // Transparent sky above the silhouette, solid ground at the bottom.
      EXPECT_EQ(Alpha(img, img.FrameWidth() / 2, 0), 0);
      EXPECT_EQ(Alpha(img, img.FrameWidth() / 3, img.FrameHeight() - 1), 255);
    }
  }
  // The near layer's ground surface lies where the documented row (in units, two per pixel)
  // says: solid a little below it, mostly open sky (a few tufts and flowers) a little above.
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    const Sprite& near = Get("bg_near" + std::to_string(s));
    int above = 0, below = 0;
    for (int x = 0; x < near.FrameWidth(); ++x) {
      above += Alpha(near, x, (kNearGroundRow - 14) / 2) > 16;
      below += Alpha(near, x, (kNearGroundRow + 12) / 2) == 255;
    }
    EXPECT_LT(above, near.FrameWidth() / 3) << s;
    EXPECT_EQ(below, near.FrameWidth()) << s;
  }
}

TEST(Art, SceneryLayersComeOutTheSameInBandsOfAnyHeight) {
  // One band of 700 rows is a layer drawn whole, at once. Bands of two rows put a band edge
  // between every pair of rows, so every shape is cut by the clip at every row; the others put
  // the edges where neither does. A fight draws the layers in the atlas's own bands.
  constexpr const char* kLayers[] = {"bg_far", "bg_middle", "bg_near"};
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    for (int layer = 0; layer < 3; ++layer) {
      SCOPED_TRACE(kLayers[layer] + std::to_string(s));
      const Sprite whole = art::MakeSceneryLayer(s, layer, 700);
      testing::ExpectSameSprite(Get(kLayers[layer] + std::to_string(s)), whole);
      for (int rows : {2, 22, 126}) {
        SCOPED_TRACE(rows);
        testing::ExpectSameSprite(art::MakeSceneryLayer(s, layer, rows), whole);
      }
    }
  }
}

TEST(Art, FightSceneryAndEnemyFramesAreDrawnWhenFirstFound) {
  SpriteAtlas atlas;
  GenerateArt(atlas);
  EXPECT_EQ(atlas.size(), ArtSpriteNames().size());
  EXPECT_TRUE(atlas.Holds("main_bg"));
  for (int s = 0; s < kArtScenerySetCount; ++s) {
    for (const char* layer : {"bg_far", "bg_middle", "bg_near"}) {
      EXPECT_FALSE(atlas.Holds(layer + std::to_string(s))) << layer << s;
    }
  }
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    EXPECT_FALSE(atlas.Holds("enemy" + std::to_string(k) + "_idle_0")) << k;
    EXPECT_TRUE(atlas.Holds("bullet" + std::to_string(k))) << k;
  }
  // Found out of order, each the same as when every sprite is drawn; a clip's frames and a
  // set's layers come together, the rest stay undrawn.
  for (const char* name : {"bg_far2", "enemy4_hited_2", "enemy4_idle_0"}) {
    const Sprite* sprite = atlas.Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->rgba == Get(name).rgba) << name;
    EXPECT_EQ(sprite->offsetY, Get(name).offsetY) << name;
    EXPECT_TRUE(atlas.Holds(name));
  }
  EXPECT_TRUE(atlas.Holds("bg_near2"));
  EXPECT_TRUE(atlas.Holds("enemy4_idle_3"));
  EXPECT_FALSE(atlas.Holds("enemy4_attack_0"));
  EXPECT_FALSE(atlas.Holds("bg_far3"));
  EXPECT_FALSE(atlas.Holds("enemy5_idle_0"));
  EXPECT_FALSE(atlas.Holds("fx_tornado_0"));
}

// Over the budget, what no frame found since the last trim is let go, oldest first, and drawn
// again the same when next found; what was just found stays.
TEST(Art, OnDemandArtLetGoOverTheBudgetComesBackTheSame) {
  SpriteAtlas atlas;
  GenerateArt(atlas);
  const uint64_t drawsBefore = atlas.onDemandDraws();
  const std::vector<uint8_t> set1 = atlas.Find("bg_near1")->rgba;
  atlas.Trim();
  const std::vector<uint8_t> look2 = atlas.Find("enemy2_idle_1")->rgba;
  atlas.Find("bg_far3");
  atlas.SetOnDemandBudget(atlas.onDemandBytes() - 1);  // one group too many
  atlas.Trim();                                        // set 1 went unfound longest
  EXPECT_FALSE(atlas.Holds("bg_near1"));
  EXPECT_FALSE(atlas.Holds("bg_far1"));
  EXPECT_TRUE(atlas.Holds("enemy2_idle_1"));
  EXPECT_TRUE(atlas.Holds("bg_middle3"));
  atlas.SetOnDemandBudget(0);
  atlas.Find("bg_far3");  // found since the last trim: kept whatever the budget
  atlas.Trim();
  EXPECT_FALSE(atlas.Holds("enemy2_idle_1"));
  EXPECT_TRUE(atlas.Holds("bg_far3"));
  atlas.Trim();
  EXPECT_FALSE(atlas.Holds("bg_far3"));
  EXPECT_EQ(atlas.onDemandBytes(), 0u);
  EXPECT_EQ(atlas.size(), ArtSpriteNames().size()) << "every name is still known";
  EXPECT_TRUE(atlas.Find("bg_near1")->rgba == set1);
  EXPECT_TRUE(atlas.Find("enemy2_idle_1")->rgba == look2);
  EXPECT_EQ(atlas.onDemandDraws(), drawsBefore + 5);
}

TEST(Art, HeroFistsStayAtTheHandAnchorInEveryFrame) {
  // The axe's bottom edge sits at the anchor; the fists grip the handle just above it.
  const int x = art::kHeroWidth / 2 + static_cast<int>(kHeroHandAnchor.x);
  const int y = art::kHeroHeight / 2 - static_cast<int>(kHeroHandAnchor.y);
  for (const ClipInfo& clip : AnimationClips()) {
    if (!StartsWith(clip.name, "hero_")) continue;
    for (int i = 0; i < clip.frames; ++i) {
      SCOPED_TRACE(clip.name + "_" + std::to_string(i));
      const Sprite& hero = Get(clip.name + "_" + std::to_string(i));
      EXPECT_EQ(Alpha(hero, x, y - 16), 255);
      EXPECT_EQ(Alpha(hero, x, y - 44), 255);
      EXPECT_EQ(Alpha(hero, x - 14, y - 16), 255);
    }
  }
}

TEST(Art, GenerationIsTheSameEveryTimeOnAnyNumberOfThreads) {
  // The default count, one thread, and more threads than the default uses.
  SpriteAtlas single, many;
  GenerateArt(single, 1);
  GenerateArt(many, 6);
  for (const SpriteAtlas* other : {&single, &many}) {
    ASSERT_EQ(other->size(), Art().size());
    for (const std::string& name : ArtSpriteNames()) {
      const Sprite* a = other->Find(name);
      const Sprite& b = Get(name);
      ASSERT_NE(a, nullptr) << name;
      EXPECT_TRUE(a->rgba == b.rgba) << name;
      EXPECT_EQ(a->offsetX, b.offsetX) << name;
      EXPECT_EQ(a->offsetY, b.offsetY) << name;
      EXPECT_EQ(a->border.top, b.border.top) << name;
      EXPECT_EQ(a->border.bottom, b.border.bottom) << name;
    }
  }
}

TEST(Art, ClipsListEveryFrameAndMove) {
  std::set<std::string> clips;
  for (const ClipInfo& clip : AnimationClips()) {
    SCOPED_TRACE(clip.name);
    clips.insert(clip.name);
    EXPECT_GE(clip.frames, 3);
    EXPECT_GT(clip.length, 0.2f);
    EXPECT_LE(clip.length, 0.8f);
    const Sprite& first = Get(clip.name + "_0");
    for (int i = 1; i < clip.frames; ++i) {
      const Sprite& frame = Get(clip.name + "_" + std::to_string(i));
      EXPECT_EQ(frame.FrameWidth(), first.FrameWidth());
      EXPECT_EQ(frame.FrameHeight(), first.FrameHeight());
    }
    EXPECT_FALSE(Get(clip.name + "_1").rgba == first.rgba) << "the clip does not move";
    EXPECT_EQ(Art().Find(clip.name + "_" + std::to_string(clip.frames)), nullptr);
  }
  std::set<std::string> expected = {"hero_idle",   "hero_walk",    "hero_hited",
                                    "hero_attack", "fx_lightning", "fx_tornado",
                                    "fx_wildfire", "fx_block",     "fx_double_block"};
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    for (const char* c : {"_idle", "_attack", "_hited"}) {
      expected.insert("enemy" + std::to_string(k) + c);
    }
  }
  EXPECT_EQ(clips, expected);
  // Loops: the idle and walk cycles; everything else plays once.
  for (const ClipInfo& clip : AnimationClips()) {
    const bool loops = clip.name.find("_idle") != std::string::npos ||
                       clip.name.find("_walk") != std::string::npos;
    EXPECT_EQ(clip.loops, loops) << clip.name;
  }
}

TEST(Art, AnimatorClipsNameStatesForTheAnimator) {
  const std::vector<AnimationClip> hero = AnimatorClips("hero");
  ASSERT_EQ(hero.size(), 4u);
  EXPECT_EQ(hero[0].state, "Idle");
  EXPECT_EQ(hero[2].state, "Hited");
  EXPECT_TRUE(hero[0].loops);
  const std::vector<AnimationClip> fx = AnimatorClips("fx");
  ASSERT_EQ(fx.size(), 5u);
  EXPECT_EQ(fx[4].state, "DoubleBlock");
  EXPECT_EQ(fx[4].frames, 6);
  EXPECT_EQ(AnimatorClips("enemy1").size(), 3u);
  EXPECT_TRUE(AnimatorClips("enemy").empty());  // a base is a whole name, not a prefix
  EXPECT_TRUE(AnimatorClips("nobody").empty());
}

TEST(Art, TrailAndQualityColours) {
  const struct {
    int id;
    Color color;
  } trails[] = {{0, {0x74, 0x66, 0xF7, 255}},
                {8, {0x37, 0x40, 0x4F, 255}},
                {11, {0x02, 0xA9, 0x72, 255}},
                {-1, {255, 255, 255, 255}},
                {12, {255, 255, 255, 255}}};
  for (const auto& t : trails) EXPECT_EQ(AxeTrailColor(t.id), t.color) << t.id;
  std::set<uint32_t> distinct;
  for (int q = 1; q <= 12; ++q) {
    const Color c = QualityColor(q);
    distinct.insert(uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b);
  }
  EXPECT_EQ(distinct.size(), 12u);
  EXPECT_EQ(QualityColor(0), QualityColor(1));
  EXPECT_EQ(QualityColor(40), QualityColor(12));
}

TEST(Art, SheetShowsEverySprite) {
  const IntSize size = ArtSheetSize(Art());
  ASSERT_GT(size.width, 1000);
  ASSERT_GT(size.height, 1000);
  Canvas sheet(size.width, size.height);
  DrawArtSheet(Art(), sheet);
  // Corners are background; a good share of the sheet shows sprites over their tiles.
  EXPECT_EQ(sheet.Pixel(0, 0), sheet.Pixel(size.width - 1, size.height - 1));
  size_t differing = 0;
  const Color back = sheet.Pixel(0, 0);
  for (int y = 0; y < size.height; y += 4) {
    for (int x = 0; x < size.width; x += 4) differing += !(sheet.Pixel(x, y) == back);
  }
  EXPECT_GT(differing, static_cast<size_t>(size.width / 4) * (size.height / 4) / 3);
  const IntSize empty = ArtSheetSize(SpriteAtlas{});
  EXPECT_LT(empty.width, 100);
  EXPECT_LT(empty.height, 100);
  if (const char* path = std::getenv("QUORVEL_ART_SHEET")) {
    EXPECT_TRUE(WritePng(sheet, path));
  }
}

}  // namespace
}  // namespace quorvel
