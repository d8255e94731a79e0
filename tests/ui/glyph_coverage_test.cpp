// Every character the game shows is in the embedded font subset: every view, opened through the
// game's own buttons and rendered with the system-font fallback off, draws no missing-glyph box,
// and neither does any row of the text table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "art/art.hpp"
#include "engine/renderer.hpp"
#include "engine/rich_text.hpp"
#include "text/language.hpp"
#include "ui/view_walk.hpp"

namespace quorvel::testing {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The characters first missed since `from`, as "龘 (U+9F98), ∞ (U+221E)".
std::string MissedSince(const FontSet& fonts, size_t from) {
  std::string out;
  const std::vector<char32_t>& missed = fonts.missingCharacters();
  for (size_t i = from; i < missed.size(); ++i) {
    if (!out.empty()) out += ", ";
    AppendUtf8(out, missed[i]);
    char code[16];
    std::snprintf(code, sizeof code, " (U+%04X)", static_cast<unsigned>(missed[i]));
    out += code;
  }
  return out;
}

class GlyphCoverageTest : public ViewWalk {
 protected:
  static const SpriteAtlas& Atlas() {
    static const SpriteAtlas atlas = [] {
      SpriteAtlas a;
      GenerateArt(a);
      return a;
    }();
    return atlas;
  }

  GlyphCoverageTest() { renderer.fonts().SetSystemFallback(false); }

  // Renders the whole frame and fails on any character that had no glyph, naming the stop where
  // it first showed.
  void Check(std::string_view view) override {
    const FontSet& fonts = renderer.fonts();
    const uint64_t before = fonts.missingGlyphs();
    const size_t known = fonts.missingCharacters().size();
    renderer.Invalidate();
    renderer.Render(scene(), Atlas(), canvas);
    EXPECT_EQ(fonts.missingGlyphs(), before)
        << view << " shows characters the font subset lacks: " << MissedSince(fonts, known);
  }

  Renderer renderer;
  Canvas canvas{static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)};
};

TEST_F(GlyphCoverageTest, EveryViewRendersWithTheSubsetAlone) {
  WalkEveryView();
}

// Rows that the walk above does not reach (rare refusals, other languages) are covered too.
TEST_F(GlyphCoverageTest, EveryRowOfTheTextTableLaysOutWithTheSubsetAlone) {
  FontSet& fonts = renderer.fonts();
  TextLayouter layouter(fonts);
  TextLayoutParams params;
  params.width = 640.0f;
  TextLayout layout;
  size_t rows = 0;
  for (LanguageType type : {LanguageType::CN, LanguageType::TC, LanguageType::EN}) {
    for (const TextEntry& entry : Language::Entries(type)) {
      const uint64_t before = fonts.missingGlyphs();
      const size_t known = fonts.missingCharacters().size();
      layouter.Layout(entry.text, params, layout);
      EXPECT_EQ(fonts.missingGlyphs(), before) << entry.key << ": " << MissedSince(fonts, known);
      ++rows;
    }
  }
  EXPECT_GT(rows, 200u) << "the table was not reached";
}

}  // namespace
}  // namespace quorvel::testing
