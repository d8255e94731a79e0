// Rich text: tag parsing, line layout with wrapping and alignment, and drawing of laid-out
// glyphs through the glyph cache.
#include "engine/rich_text.hpp"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

enum class TagKind : uint8_t { Bold, Color, Size };

// A run of bytes that is either a tag or literal text. An unmatched tag keeps its byte range so
// that it can be decoded as ordinary characters later. `color` and `size` are filled in only by
// opening tags of that kind.
struct Token {
  size_t begin = 0, end = 0;  // bytes of the text
  bool isTag = false;
  bool closing = false;
  bool matched = false;
  TagKind kind = TagKind::Bold;
  Color color;
  float size = 0.0f;
};

// Reads one UTF-8 character at text[i], advancing i; a malformed sequence reads as U+FFFD and
// skips one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The casts to unsigned keep bytes from 0x80 up from turning negative in the mask tests. The
  // caller must pass i < text.size().
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int length = 0;
  // `min` is the smallest code point that needs this sequence length, so overlong forms can be
  // refused. Example: E4 BD A0 starts with cp = 0x4, and the two following bytes add 0x3D and
  // 0x20, giving U+4F60.
  char32_t cp = 0, min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    length = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut short by the end of the view costs one byte. Its leftover continuation bytes
  // then read as U+FFFD one by one.
  if (i + length > text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k < length; ++k) {
    const uint8_t b = byte(i + k);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // C0 80 would decode to 0, below its minimum of 0x80, so it is malformed. Surrogates and values
  // past U+10FFFF are refused as well.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += length;
  return cp;
}

// Strips one surrounding pair of quotes. The length test keeps a lone quote from counting as both
// ends; it stays in the value.
std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// Accepts plain decimals of at most 8 characters, above 0 and up to 1000. Signs, exponents and
// blanks fail, and `out` is written only on success. `scale` is 0 until the point is seen: "12.5"
// builds 12, then adds 5 * 0.1.
bool ParseSize(std::string_view v, float& out) {
  if (v.empty() || v.size() > 8) return false;
  float value = 0.0f, scale = 0.0f;
  for (char c : v) {
    if (c == '.' && scale == 0.0f) {
      scale = 0.1f;
    } else if (c >= '0' && c <= '9') {
      if (scale == 0.0f) {
        value = value * 10.0f + static_cast<float>(c - '0');
      } else {
        value += scale * static_cast<float>(c - '0');
        scale *= 0.1f;
      }
    } else {
      return false;
    }
  }
  if (!(value > 0.0f) || value > 1000.0f) return false;
  out = value;
  return true;
}

// A tag starting at text[i] == '<', or false when it is not one this text format knows.
bool ParseTag(std::string_view text, size_t i, Token& tag) {
  // The tag runs to the nearest '>', even past another '<'. In "a < b <b>" the first try sees the
  // body " b <b" and fails, and the real tag is found when the scan reaches the second '<'.
  const size_t close = text.find('>', i);
  if (close == std::string_view::npos) return false;
  std::string_view body = text.substr(i + 1, close - i - 1);
  tag = {};
  tag.begin = i;
  tag.end = close + 1;
  tag.isTag = true;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
    if (body == "b") {
      tag.kind = TagKind::Bold;
    } else if (body == "color") {
      tag.kind = TagKind::Color;
    } else if (body == "size") {
      tag.kind = TagKind::Size;
    } else {
      return false;
    }
    return true;
  }
  if (body == "b") {
    tag.kind = TagKind::Bold;
    return true;
  }
  if (body.starts_with("color=")) {
    const std::string_view v = Unquote(body.substr(6));
    tag.kind = TagKind::Color;
    return ParseHexColor(v.data(), static_cast<int>(v.size()), tag.color);
  }
  if (body.starts_with("size=")) {
    tag.kind = TagKind::Size;
    return ParseSize(Unquote(body.substr(5)), tag.size);
  }
  return false;
}

// Characters beside which a line may break without a space: CJK, kana, Hangul and fullwidth forms,
// plus curly quotes and the ellipsis. The range also takes in the ideographic space, which
// CanBreak handles before asking here.
bool IsWide(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF) ||
         (c >= 0x2018 && c <= 0x201F) || c == 0x2026;
}

// May not start a line.
bool IsClosing(char32_t c) {
  static constexpr char32_t kClosing[] = U"，。！？）】：；、」』》〉”’…～,.!?)]}:;%";
  // The `- 1` leaves out the string literal's terminating zero, which would otherwise match code
  // 0.
  return std::find(std::begin(kClosing), std::end(kClosing) - 1, c) != std::end(kClosing) - 1;
}

// May not end a line.
bool IsOpening(char32_t c) {
  static constexpr char32_t kOpening[] = U"（【「『《〈“‘([{";
  return std::find(std::begin(kOpening), std::end(kOpening) - 1, c) != std::end(kOpening) - 1;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == 0x3000;
}

// A line may break between `before` and `after`.
bool CanBreak(char32_t before, char32_t after) {
  // The prohibitions come first and win even over a space: "50 %" stays together because '%' may
  // not start a line. Refusing a break before a space puts the break after a run's last space, so
  // the run stays on the upper line.
  if (IsSpace(after) || IsClosing(after) || IsOpening(before)) return false;
  if (IsSpace(before)) return true;
  return IsWide(before) || IsWide(after);
}

}  // namespace

// Works in three passes: split into tokens, pair the tags, then emit characters with a style
// stack. Pairing must finish first, because an opening tag is known to count only once its partner
// is found. "<b>a</color></b>" yields a bold "a</color>".
void ParseRichText(std::string_view text, const TextStyle& base, std::vector<StyledChar>& out) {
  out.clear();
  std::vector<Token> tokens;
  for (size_t i = 0; i < text.size();) {
    Token tag;
    if (text[i] == '<' && ParseTag(text, i, tag)) {
      tokens.push_back(tag);
      i = tag.end;
      continue;
    }
    // Searching from i + 1 consumes a '<' that was not a tag as literal text, so the loop always
    // advances.
    const size_t next = text.find('<', i + 1);
    const size_t end = next == std::string_view::npos ? text.size() : next;
    Token literal;
    literal.begin = i;
    literal.end = end;
    tokens.push_back(literal);
    i = end;
  }
  // Pair each closing tag with the innermost open tag when it is of the same kind.
  std::vector<size_t> open;
  for (size_t t = 0; t < tokens.size(); ++t) {
    Token& tok = tokens[t];
    if (!tok.isTag) continue;
    if (!tok.closing) {
      open.push_back(t);
    } else if (!open.empty() && tokens[open.back()].kind == tok.kind) {
      // A closing tag of another kind leaves the stack alone, so an unclosed inner tag also keeps
      // the outer one from pairing.
      tokens[open.back()].matched = true;
      tok.matched = true;
      open.pop_back();
    }
  }
  // Matched pairs nest properly, so each pop removes the style its own opening tag pushed and
  // `base` stays at the bottom.
  std::vector<TextStyle> styles{base};
  for (const Token& tok : tokens) {
    if (tok.isTag && tok.matched) {
      if (tok.closing) {
        styles.pop_back();
        continue;
      }
      TextStyle s = styles.back();
      if (tok.kind == TagKind::Bold) s.bold = true;
      if (tok.kind == TagKind::Color) s.color = tok.color;
      if (tok.kind == TagKind::Size) s.size = tok.size;
      styles.push_back(s);
      continue;
    }
    for (size_t i = tok.begin; i < tok.end;) {
      // Cutting the view at the token's end stops a broken sequence from swallowing the bytes of a
      // following tag, while `i` remains an index into the whole text.
      out.push_back({DecodeUtf8(text.substr(0, tok.end), i), styles.back()});
    }
  }
}

float TextLayouter::PenAfterLast() const {
  return items_.empty() ? 0.0f : items_.back().x + items_.back().advance;
}

// Fills `items_` with one line at a time and hands it to PlaceLine at a newline, a wrap and the
// end. The buffers are reused between calls, so one layouter must not be shared by threads at the
// same time.
void TextLayouter::Layout(std::string_view text, const TextLayoutParams& params, TextLayout& out) {
  ParseRichText(text, params.base, chars_);
  out.glyphs.clear();
  out.width = params.width;
  out.height = 0.0f;
  out.lines = 0;
  out.ink = {INFINITY, INFINITY, -INFINITY, -INFINITY};
  items_.clear();
  float top = 0.0f;
  const bool wrap = params.wrap && params.width > 0.0f;
  for (const StyledChar& c : chars_) {
    if (c.code == U'\n') {
      PlaceLine(params, out, top);
      continue;
    }
    // Other control characters, tabs included, take no room.
    if (c.code < 0x20 || (c.code >= 0x7F && c.code < 0xA0)) continue;
    const GlyphRef glyph =
        fonts_.Lookup(c.code, c.style.bold ? FontStyle::Bold : FontStyle::Regular);
    Item item{glyph, c.code, c.style, 0.0f, fonts_.Advance(glyph) * c.style.size, 0.0f};
    // Kerning applies only between neighbours of equal size. It is kept apart from the advance
    // because it is dropped when a wrap makes the item first on its line.
    if (!items_.empty() && items_.back().style.size == item.style.size) {
      item.kern = fonts_.Kerning(items_.back().glyph, glyph) * item.style.size;
    }
    item.x = PenAfterLast() + (items_.empty() ? 0.0f : item.kern);
    // Too wide: move the tail after the last break opportunity (or everything, for one word
    // that does not fit) to a new line, as often as it takes.
    while (wrap && !items_.empty() && !IsSpace(item.code) &&
           item.x + item.advance > params.width + 1e-3f) {
      // With no break opportunity the cut stays at the end and only the new item moves down.
      // Example, ignoring kerning: width 100, characters 30 wide, "你好吗？". The '？' would end at 120
      // and may not start a line, so the cut falls before '吗', which moves down with it. Each
      // round places at least one item, so the loop ends, and an item wider than the box gets a
      // line to itself.
      size_t cut = items_.size();
      for (size_t k = items_.size(); k > 0; --k) {
        const char32_t after = k < items_.size() ? items_[k].code : item.code;
        if (CanBreak(items_[k - 1].code, after)) {
          cut = k;
          break;
        }
      }
      tail_.assign(items_.begin() + static_cast<std::ptrdiff_t>(cut), items_.end());
      items_.resize(cut);
      PlaceLine(params, out, top);
      size_t skip = 0;
      while (skip < tail_.size() && IsSpace(tail_[skip].code)) ++skip;
      for (size_t k = skip; k < tail_.size(); ++k) {
        tail_[k].x = PenAfterLast() + (items_.empty() ? 0.0f : tail_[k].kern);
        items_.push_back(tail_[k]);
      }
      item.x = PenAfterLast() + (items_.empty() ? 0.0f : item.kern);
    }
    items_.push_back(item);
  }
  // Places the last line even when it is empty: "a\n" gives two lines, while empty text gives none
  // and height 0.
  if (!chars_.empty()) PlaceLine(params, out, top);
  out.height = top;
  // With no visible glyph the infinite starting bounds are still inverted, so they are replaced by
  // an empty box.
  if (!(out.ink.x0 <= out.ink.x1)) out.ink = {};
}

// Aligns the line in `items_`, appends its visible glyphs, moves `top` down by the line's height
// and empties `items_` for the next line. Trailing spaces do not count towards the width being
// aligned.
void TextLayouter::PlaceLine(const TextLayoutParams& params, TextLayout& out, float& top) {
  size_t end = items_.size();
  while (end > 0 && IsSpace(items_[end - 1].code)) --end;
  const float lineWidth = end > 0 ? items_[end - 1].x + items_[end - 1].advance : 0.0f;
  const FontMetrics& fm = fonts_.metrics();
  float maxSize = 0.0f;
  for (const Item& item : items_) maxSize = std::max(maxSize, item.style.size);
  // A blank line has no item to take a size from, so it gets the base size, whatever tag surrounds
  // it.
  if (items_.empty()) maxSize = params.base.size;
  const float gap = maxSize * std::max(fm.lineHeight - fm.ascent - fm.descent, 0.0f);
  // Mixed sizes share one baseline, set by the largest. Spare line height is split evenly above
  // and below: at size 32 with line height 1.2, ascent 0.9 and descent 0.2, the gap is 3.2 and the
  // baseline lies 1.6 + 28.8 = 30.4 below `top`.
  const float baseline = top + gap * 0.5f + maxSize * fm.ascent;
  float offset = 0.0f;
  // With a width of 0 the line is centred on x = 0, and right alignment ends it there.
  if (params.align == TextAlign::Center) offset = (params.width - lineWidth) * 0.5f;
  if (params.align == TextAlign::Right) offset = params.width - lineWidth;
  for (size_t i = 0; i < end; ++i) {
    const Item& item = items_[i];
    const Box ink = fonts_.InkBox(item.glyph);
    if (IsSpace(item.code) || !(ink.x1 > ink.x0)) continue;
    const float x = offset + item.x, s = item.style.size;
    const Color c = item.style.color, t = params.tint;
    const auto times = [](uint8_t a, uint8_t b) {
      return static_cast<uint8_t>((a * b + 127) / 255);
    };
    out.glyphs.push_back({item.glyph,
                          item.code,
                          x,
                          baseline,
                          s,
                          {times(c.r, t.r), times(c.g, t.g), times(c.b, t.b), times(c.a, t.a)}});
    out.ink.x0 = std::min(out.ink.x0, x + ink.x0 * s);
    out.ink.y0 = std::min(out.ink.y0, baseline + ink.y0 * s);
    out.ink.x1 = std::max(out.ink.x1, x + ink.x1 * s);
    out.ink.y1 = std::max(out.ink.y1, baseline + ink.y1 * s);
  }
  top += maxSize * fm.lineHeight;
  ++out.lines;
  items_.clear();
}

TextExtent MeasureText(std::string_view text, const TextLayoutParams& params) {
  thread_local FontSet fonts;
  // The layouter keeps a reference to `fonts`, so `fonts` must be declared before it.
  thread_local TextLayouter layouter(fonts);
  thread_local TextLayout layout;
  layouter.Layout(text, params, layout);
  return {layout.lines, layout.height, layout.ink};
}

int OutlinePixels(float pixelSize) {
  // 32 pixels give 2.67, rounded to 3. Small glyphs still get 1 pixel and large ones stop at 6.
  return std::clamp(static_cast<int>(std::lround(pixelSize / 12.0f)), 1, 6);
}

void DrawTextLayout(Canvas& canvas, FontSet& fonts, const TextLayout& layout, const Affine& m,
                    Color outline) {
  const bool direct =
      m.b == 0.0f && m.c == 0.0f && m.a > 0.0f && std::fabs(m.a - m.d) <= 1e-4f * m.a;
  // The square root of the determinant is the mean scale of a rotated, mirrored or uneven map,
  // used to choose the bitmap size. A collapsed map gives 0 and draws nothing.
  const float scale = direct ? m.a : std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (!(scale > 0.0f)) return;
  const int passes = outline.a > 0 ? 2 : 1;
  // The outlines of the whole text go first, so that one glyph's outline cannot cover its
  // neighbour's fill.
  for (int pass = 0; pass < passes; ++pass) {
    const bool outlinePass = passes == 2 && pass == 0;
    for (const TextLayout::Glyph& g : layout.glyphs) {
      const float pixelSize = FontSet::QuantizeSize(g.size * scale);
      const int grow = outlinePass ? OutlinePixels(pixelSize) : 0;
      Color color = g.color;
      if (outlinePass) {
        color = outline;
        // The outline fades with its glyph: alpha 255 over a glyph of alpha 128 gives 128.
        color.a = static_cast<uint8_t>((outline.a * g.color.a + 127) / 255);
      }
      if (direct) {
        const float px = m.tx + g.x * m.a, py = m.ty + g.y * m.d;
        int ix = 0, phase = 0;
        if (pixelSize < FontSet::kSubpixelBelow) {
          const float fx = std::floor(px);
          ix = static_cast<int>(fx);
          // Small glyphs are placed to a quarter pixel: 10.6 becomes pixel 10, phase 2. The min
          // covers a tiny negative px, whose fraction can round up to 1 and would give phase 4.
          phase = std::min(3, static_cast<int>((px - fx) * 4.0f));
        } else {
          ix = static_cast<int>(std::lround(px));
        }
        const GlyphBitmap* bitmap = fonts.Glyph(g.glyph, pixelSize, phase, grow);
        if (bitmap == nullptr) continue;
        canvas.DrawMask(bitmap->mask, ix + bitmap->left,
                        static_cast<int>(std::lround(py)) + bitmap->top, color);
        continue;
      }
      const GlyphBitmap* bitmap = fonts.Glyph(g.glyph, pixelSize, 0, grow);
      if (bitmap == nullptr) continue;
      // Layout units per bitmap pixel. A size 32 glyph rasterised at 64 gives 0.5, so a mask 20
      // pixels wide spans 10 units before `m` maps it.
      const float inv = 1.0f / pixelSize * g.size;
      const Box box{g.x + static_cast<float>(bitmap->left) * inv,
                    g.y + static_cast<float>(bitmap->top) * inv,
                    g.x + static_cast<float>(bitmap->left + bitmap->mask.width) * inv,
                    g.y + static_cast<float>(bitmap->top + bitmap->mask.height) * inv};
      canvas.DrawMask(bitmap->mask, box, color, m);
    }
  }
}

}  // namespace quorvel
