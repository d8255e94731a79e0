// Tests of the fonts, the rich-text parser, text layout (wrapping, alignment) and glyph drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/font.hpp"
#include "engine/raster.hpp"
#include "engine/rich_text.hpp"

namespace quorvel {
namespace {

std::u32string Codes(const std::vector<StyledChar>& chars) {
  std::u32string s;
  for (const StyledChar& c : chars) s += c.code;
  return s;
}

// The laid-out lines as text (glyphs grouped by baseline).
std::vector<std::u32string> Lines(const TextLayout& layout) {
  std::vector<std::u32string> lines;
  float baseline = -1.0f;
  for (const TextLayout::Glyph& g : layout.glyphs) {
    if (lines.empty() || g.y != baseline) lines.emplace_back();
    baseline = g.y;
    lines.back() += g.code;
  }
  return lines;
}

class RenderText : public ::testing::Test {
 protected:
  static FontSet& Fonts() {
    static FontSet fonts;
    return fonts;
  }
  TextLayout Layout(std::string_view text, float width, TextAlign align = TextAlign::Left,
                    bool wrap = true) {
    TextLayoutParams params;
    params.width = width;
    params.wrap = wrap;
    params.align = align;
    params.base.size = 20.0f;
    TextLayout layout;
    layouter_.Layout(text, params, layout);
    return layout;
  }
  float Advance(char32_t c) {
    return Fonts().Advance(Fonts().Lookup(c, FontStyle::Regular)) * 20.0f;
  }
  TextLayouter layouter_{Fonts()};
};

TEST_F(RenderText, ParsesNestedTagsAndShowsBadOnesLiterally) {
  const TextStyle base{{255, 255, 255, 255}, 32.0f, false};
  struct Case {
    const char* text;
    std::u32string shown;
  };
  const Case cases[] = {
      {"a<b>b</b>c", U"abc"},
      {"<color=#FF0000>r<size=20>s<b>t</b></size></color>", U"rst"},
      {"<b>open", U"<b>open"},                            // never closed
      {"close</b>", U"close</b>"},                        // never opened
      {"<color=red>x</color>", U"<color=red>x</color>"},  // unknown colour
      {"<color=#12345>x</color>", U"<color=#12345>x</color>"},
      {"<size=abc>x</size>", U"<size=abc>x</size>"},
      {"<i>x</i>", U"<i>x</i>"},                         // not a tag of ours
      {"<b><color=#00FF00>x</b></color>", U"<b>x</b>"},  // crossed: the inner pair holds
      {"a < b > c", U"a < b > c"},
      {"金币<color=#FFF000>100</color>", U"金币100"},
      {"bad \xFF byte", U"bad \uFFFD byte"},
  };
  std::vector<StyledChar> out;
  for (const Case& c : cases) {
    ParseRichText(c.text, base, out);
    EXPECT_EQ(Codes(out), c.shown) << c.text;
  }

  ParseRichText("<color=#FF0000>r<size=20>s<b>t</b></size></color>u", base, out);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].style, (TextStyle{{255, 0, 0, 255}, 32.0f, false}));
  EXPECT_EQ(out[1].style, (TextStyle{{255, 0, 0, 255}, 20.0f, false}));
  EXPECT_EQ(out[2].style, (TextStyle{{255, 0, 0, 255}, 20.0f, true}));
  EXPECT_EQ(out[3].style, base);

  ParseRichText("<b><color=#00FF00>x</b></color>", base, out);
  EXPECT_EQ(out[3].style.color, (Color{0, 255, 0, 255}));  // x, inside the matched colour
  EXPECT_FALSE(out[3].style.bold);

  ParseRichText("<color=#00FF0080>x</color>", base, out);
  EXPECT_EQ(out[0].style.color, (Color{0, 255, 0, 128}));
}

TEST_F(RenderText, WrapsCjkAnywhereAndLatinAtSpaces) {
  const float cjk = Advance(U'一');
  ASSERT_NEAR(cjk, 20.0f, 0.01f);  // ideographs are one em wide
  const float word = Advance(U'a') * 3 + Advance(U' ') + Advance(U'b') * 3;
  struct Case {
    const char* text;
    float width;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"一二三四五六七", 3.2f * cjk, {U"一二三", U"四五六", U"七"}},
      {"一二三，四", 3.2f * cjk, {U"一二", U"三，四"}},       // no line starts with "，"
      {"一（二三四", 2.2f * cjk, {U"一", U"（二", U"三四"}},  // none ends with "（"
      {"aaa bbb ccc", word + 1.0f, {U"aaabbb", U"ccc"}},      // the space at the wrap goes
      {"aaa bbb", word - 1.0f, {U"aaa", U"bbb"}},
      {"金币 coins", 100.0f, {U"金币coins"}},
      {"一\n\n二", 100.0f, {U"一", U"二"}},
  };
  for (const Case& c : cases) {
    const TextLayout layout = Layout(c.text, c.width);
    EXPECT_EQ(Lines(layout), c.lines) << c.text;
    EXPECT_LE(layout.ink.x1, c.width + 2.0f) << c.text;
  }
  EXPECT_EQ(Layout("一\n\n二", 100.0f).lines, 3);

  // A word wider than the line breaks where it must; without wrapping nothing breaks.
  const TextLayout longWord = Layout("abcdefghijklmnop", 40.0f);
  EXPECT_GT(longWord.lines, 2);
  for (const TextLayout::Glyph& g : longWord.glyphs) {
    EXPECT_LE(g.x + Advance(g.code), 40.0f + 1e-3f);
  }
  EXPECT_EQ(Layout("一二三四五六七", 30.0f, TextAlign::Left, false).lines, 1);
}

TEST_F(RenderText, AlignsEachLineInTheWidth) {
  const float width = 200.0f;
  const float text = Advance(U'a') + Advance(U'b');
  const TextLayout left = Layout("ab", width, TextAlign::Left);
  const TextLayout center = Layout("ab", width, TextAlign::Center);
  const TextLayout right = Layout("ab", width, TextAlign::Right);
  ASSERT_EQ(left.glyphs.size(), 2u);
  EXPECT_FLOAT_EQ(left.glyphs[0].x, 0.0f);
  EXPECT_NEAR(center.glyphs[0].x, (width - text) / 2, 0.01f);
  EXPECT_NEAR(right.glyphs[1].x + Advance(U'b'), width, 0.01f);

  // Lines align on their own: the short second line of a centred block sits in the middle.
  const TextLayout two = Layout("一二三四\n五", 200.0f, TextAlign::Center);
  EXPECT_NEAR(two.glyphs[4].x, 90.0f, 0.01f);
  EXPECT_NEAR(two.height, 2 * 20.0f * Fonts().metrics().lineHeight, 0.01f);
}

TEST_F(RenderText, ChineseGlyphRendersFromTheEmbeddedSubset) {
  FontSet& fonts = Fonts();
  ASSERT_TRUE(fonts.embedded()) << "the font build step (cmake/font.cmake) did not run";
  const GlyphRef regular = fonts.Lookup(U'金', FontStyle::Regular);
  const GlyphRef bold = fonts.Lookup(U'金', FontStyle::Bold);
  EXPECT_EQ(regular.face, 0);
  EXPECT_EQ(bold.face, 1);
  EXPECT_GT(regular.index, 0u);
  auto ink = [&](GlyphRef g) {
    const GlyphBitmap* b = fonts.Glyph(g, 32.0f, 0);
    EXPECT_NE(b, nullptr);
    int sum = 0;
    for (int y = 0; b && y < b->mask.height; ++y) {
      for (int x = 0; x < b->mask.width; ++x) sum += b->mask.alpha[y * b->mask.stride + x];
    }
    return sum / 255;
  };
  const int regularInk = ink(regular);
  EXPECT_GT(regularInk, 100);
  EXPECT_GT(ink(bold), regularInk);  // the bold face, not the regular one again
  // The game's punctuation is in the subset too.
  for (char32_t c : std::u32string(U"【】：，。！？（）…“”")) {
    EXPECT_EQ(fonts.Lookup(c, FontStyle::Regular).face, 0) << uint32_t(c);
  }
}

TEST_F(RenderText, CharacterOutsideTheSubsetFallsBackToTheSystemFont) {
  FontSet fonts;
  const GlyphRef g = fonts.Lookup(U'龘', FontStyle::Regular);
  EXPECT_EQ(g.face, 2);  // the system regular face
  EXPECT_GT(g.index, 0u);
  EXPECT_NE(fonts.Glyph(g, 24.0f, 0), nullptr);
}

// With the fallback off, a character the subset lacks shows the missing-glyph box and is
// reported, once however often it is laid out; characters the subset has are never reported.
// With it on, only characters that no face has are.
TEST_F(RenderText, MissingGlyphsAreCountedAndTheirCharactersKept) {
  FontSet fonts;
  ASSERT_TRUE(fonts.embedded());
  fonts.SetSystemFallback(false);
  TextLayouter layouter(fonts);
  TextLayoutParams params;
  params.base.size = 20.0f;
  TextLayout layout;
  layouter.Layout("金龘，龘", params, layout);
  EXPECT_EQ(fonts.Lookup(U'龘', FontStyle::Bold), (GlyphRef{1, 0}));
  EXPECT_EQ(fonts.missingGlyphs(), 3u);
  EXPECT_EQ(fonts.missingCharacters(), std::vector<char32_t>{U'龘'});

  fonts.SetSystemFallback(true);
  EXPECT_EQ(fonts.Lookup(U'龘', FontStyle::Regular).face, 2);
  const char32_t unassigned = 0x0378;  // no font has a glyph for it
  EXPECT_EQ(fonts.Lookup(unassigned, FontStyle::Regular).index, 0u);
  EXPECT_EQ(fonts.missingGlyphs(), 4u);
  EXPECT_EQ(fonts.missingCharacters(), (std::vector<char32_t>{U'龘', unassigned}));

  // Every miss is counted; the characters kept stop at their bound.
  fonts.SetSystemFallback(false);
  const size_t distinct = FontSet::kMaxMissingKept + 6;
  for (char32_t c = 0xAC00; c < 0xAC00 + distinct; ++c) fonts.Lookup(c, FontStyle::Regular);
  EXPECT_EQ(fonts.missingGlyphs(), 4u + distinct);
  ASSERT_EQ(fonts.missingCharacters().size(), FontSet::kMaxMissingKept);
  // The two from before, then the first kMaxMissingKept - 2 of these.
  EXPECT_EQ(fonts.missingCharacters().back(), char32_t(0xAC00 + FontSet::kMaxMissingKept - 3));
}

TEST_F(RenderText, GlyphCacheRasterisesOnceAndStaysInItsBudget) {
  FontSet fonts;
  const size_t budget = 24 * 1024;
  fonts.SetCacheBudget(budget);
  const std::u32string text = U"一二三四五六七八九十金币钻石攻击生命技能商店斧头升级";
  size_t largest = 0;
  for (char32_t c : text) {
    const GlyphBitmap* b = fonts.Glyph(fonts.Lookup(c, FontStyle::Regular), 40.0f, 0);
    ASSERT_NE(b, nullptr);
    largest = std::max(largest, size_t(b->mask.width) * b->mask.height);
    EXPECT_LE(fonts.cacheBytes(), budget + largest + 64);
  }
  EXPECT_EQ(fonts.rasterisedGlyphs(), text.size());
  // The newest is cached; the oldest was evicted and is rasterised again.
  fonts.Glyph(fonts.Lookup(text.back(), FontStyle::Regular), 40.0f, 0);
  EXPECT_EQ(fonts.rasterisedGlyphs(), text.size());
  fonts.Glyph(fonts.Lookup(text.front(), FontStyle::Regular), 40.0f, 0);
  EXPECT_EQ(fonts.rasterisedGlyphs(), text.size() + 1);
  EXPECT_LT(fonts.cachedGlyphs(), text.size());
}

TEST_F(RenderText, DrawsGlyphsAndTheirOutline) {
  const TextLayout layout = Layout("金币", 100.0f);
  Affine at;
  at.tx = 10.0f;
  at.ty = 10.0f;
  auto count = [](const Canvas& c, auto pred) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y) {
      for (int x = 0; x < c.width(); ++x) n += pred(c.Pixel(x, y));
    }
    return n;
  };
  Canvas plain(80, 50);
  DrawTextLayout(plain, Fonts(), layout, at);
  const int white = count(plain, [](Color p) { return p.r > 128; });
  EXPECT_GT(white, 40);
  EXPECT_EQ(count(plain, [](Color p) { return p.a > 0 && p.r == 0; }), 0);

  Canvas outlined(80, 50);
  DrawTextLayout(outlined, Fonts(), layout, at, {0, 0, 0, 255});
  EXPECT_NEAR(count(outlined, [](Color p) { return p.r > 128; }), white, white / 10);
  // The outline adds dark, mostly solid coverage around the glyphs where there was none.
  int added = 0, solid = 0;
  for (int y = 0; y < plain.height(); ++y) {
    for (int x = 0; x < plain.width(); ++x) {
      if (plain.Pixel(x, y).a > 0 || outlined.Pixel(x, y).a == 0) continue;
      EXPECT_EQ(outlined.Pixel(x, y).r, 0);
      ++added;
      solid += outlined.Pixel(x, y).a > 200;
    }
  }
  EXPECT_GT(added, white);
  EXPECT_GT(solid, added / 3);

  // Under a rotation the glyphs are resampled: about the same ink, somewhere else.
  Canvas turned(80, 80);
  DrawTextLayout(turned, Fonts(), layout, Affine::Trs({40, 10}, 90, {1, 1}));
  EXPECT_NEAR(count(turned, [](Color p) { return p.r > 128; }), white, white / 4);
}

}  // namespace
}  // namespace quorvel
