// Rich text: parsing of the tags <color=#RRGGBB[AA]>, <size=N>, <b> (nestable, each closed by
// its </...>), layout into lines (alignment, wrapping inside a width) and drawing of a layout.
//
// A tag counts only with its partner: an opening tag without its closing one, a closing tag that
// does not close the innermost open tag, an unknown tag or a bad value (<color=red>,
// <size=abc>) is shown as literal text. '\n' breaks the line.
//
// Wrapping: CJK text may break between any two characters, Latin text only at spaces (a word
// longer than the width breaks where it must); no line starts with closing punctuation
// ("，。！？）】" ...) and none ends with opening punctuation ("（【“" ...). Spaces at a wrap
// are dropped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/font.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/raster.hpp"

namespace quorvel {

struct TextStyle {
  Color color;
  float size = 32.0f;
  bool bold = false;
  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct StyledChar {
  char32_t code = 0;
  TextStyle style;
};

// Decodes UTF-8 (a bad byte reads as U+FFFD) and applies the tags over `base`.
void ParseRichText(std::string_view text, const TextStyle& base, std::vector<StyledChar>& out);

struct TextLayoutParams {
  float width = 0.0f;  // the box width lines align (and wrap) in
  bool wrap = true;
  TextAlign align = TextAlign::Center;
  TextStyle base;
  Color tint{255, 255, 255, 255};  // multiplies each glyph's colour
  friend bool operator==(const TextLayoutParams&, const TextLayoutParams&) = default;
};

// A laid-out text block. Units are those of the sizes (canvas units), origin at the block's top
// left, y down; each glyph sits on its pen position on the baseline.
struct TextLayout {
  struct Glyph {
    GlyphRef glyph;
    char32_t code = 0;
    float x = 0.0f;  // pen
    float y = 0.0f;  // baseline
    float size = 0.0f;
    Color color;
  };
  std::vector<Glyph> glyphs;
  float width = 0.0f;   // the box width it was laid out in
  float height = 0.0f;  // sum of the line heights
  int lines = 0;
  Box ink;  // union of the glyphs' ink boxes (empty when nothing is visible)
};

// Lays out `text` with the fonts' metrics (layouts are meant to be cached by their user: the
// renderer keeps one per label and redoes it only when the label changes).
class TextLayouter {
 public:
  explicit TextLayouter(FontSet& fonts) : fonts_(fonts) {}
  void Layout(std::string_view text, const TextLayoutParams& params, TextLayout& out);

 private:
  struct Item {
    GlyphRef glyph;
    char32_t code;
    TextStyle style;
    float x;        // pen within the line
    float advance;  // the glyph's own advance
    float kern;     // adjustment after the item before it on the line
  };
  float PenAfterLast() const;
  void PlaceLine(const TextLayoutParams& params, TextLayout& out, float& top);

  FontSet& fonts_;
  std::vector<StyledChar> chars_;
  std::vector<Item> items_;  // the line being filled
  std::vector<Item> tail_;   // what a wrap moves to the next line
};

// What `text` takes laid out with `params` in the embedded fonts, for code that sizes a label to
// its text without a renderer: its lines, their height and the union of the glyphs' ink. Each
// thread keeps one font set for it; no glyph is rasterised.
struct TextExtent {
  int lines = 0;
  float height = 0.0f;
  Box ink;
};
TextExtent MeasureText(std::string_view text, const TextLayoutParams& params);

// Draws a layout. `m` maps layout units to pixels; a translation with a uniform scale places
// cached glyph bitmaps directly, anything else (rotation, mirror, uneven scale) resamples them.
// An outline colour with alpha draws every glyph's grown coverage first.
void DrawTextLayout(Canvas& canvas, FontSet& fonts, const TextLayout& layout, const Affine& m,
                    Color outline = {0, 0, 0, 0});

// Outline thickness in pixels for a glyph of this pixel size.
int OutlinePixels(float pixelSize);

}  // namespace quorvel
