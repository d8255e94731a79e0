// Fonts: the embedded Noto Sans CJK SC subsets (regular and bold) through stb_truetype, the full
// system collection as a fallback for characters outside the subset, and a bounded glyph cache.
//
// Sizes are em sizes. Metrics come in em units (multiply by the size); glyph bitmaps are
// rasterised once per (face, glyph, pixel size, subpixel phase, outline) and kept in a
// least-recently-used cache with a byte budget. Small sizes (below kSubpixelBelow pixels) are
// oversampled horizontally: each glyph has four quarter-pixel phases, each rasterised exactly, so
// pen positions keep their fractions and small text spaces evenly.
//
// The fallback collection (tens of MB on disk) is mapped at the first character the subset lacks;
// only the pages a lookup touches become resident. With the embedded subset covering every text
// of the game that is a rare event: every character that no face in use has a glyph for is
// counted and remembered, so a test (with the fallback switched off) or a host can report it. A
// build without the embedded subset uses the system fonts for everything.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/raster.hpp"

namespace quorvel {

enum class FontStyle : uint8_t { Regular, Bold };

// A glyph of one of the faces: 0/1 embedded regular/bold, 2/3 system regular/bold.
struct GlyphRef {
  uint8_t face = 0;
  uint32_t index = 0;  // 0 is the face's missing-glyph box
  friend bool operator==(GlyphRef, GlyphRef) = default;
};

struct FontMetrics {
  float ascent = 0.0f;      // baseline to the top of the line, em units
  float descent = 0.0f;     // baseline to the bottom of the line (positive), em units
  float lineHeight = 0.0f;  // ascent + descent + line gap, em units
};

// A rasterised glyph: its coverage and where its top-left pixel sits from the pen position on
// the baseline (pixels, y down).
struct GlyphBitmap {
  Mask mask;
  int left = 0;
  int top = 0;
};

class FontSet {
 public:
  static constexpr float kSubpixelBelow = 40.0f;  // pixel sizes below this get 4 phases
  static constexpr size_t kDefaultCacheBytes = size_t{8} << 20;

  FontSet();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // True when the subset fonts are compiled in (the font build step ran).
  bool embedded() const;
  const FontMetrics& metrics() const { return metrics_; }

  // The glyph for a character: the subset of the style first, then the system font of that
  // style (loaded at the first miss) while the fallback is on, else the missing-glyph box, which
  // counts as a missing glyph.
  GlyphRef Lookup(char32_t codepoint, FontStyle style);
  // Whether characters the subset lacks are looked up in the system fonts (on by default).
  void SetSystemFallback(bool enabled) { systemFallback_ = enabled; }
  // Lookups that ended at the missing-glyph box, and the distinct characters they were for, in
  // the order first met (the first kMaxMissingKept of them).
  static constexpr size_t kMaxMissingKept = 64;
  uint64_t missingGlyphs() const { return missingGlyphs_; }
  const std::vector<char32_t>& missingCharacters() const { return missingCharacters_; }
  // Horizontal advance and kerning with the previous glyph, em units.
  float Advance(GlyphRef glyph) const;
  float Kerning(GlyphRef previous, GlyphRef glyph) const;
  // Ink box of a glyph relative to the pen on the baseline, em units, y down; empty for a space.
  Box InkBox(GlyphRef glyph) const;

  // The glyph at `pixelSize` (em in pixels), shifted right by phase/4 pixel (phase 0..3), with
  // its coverage grown by `outline` pixels when above zero. The pointer stays valid until the
  // next call. Nullptr for a glyph with no ink.
  const GlyphBitmap* Glyph(GlyphRef glyph, float pixelSize, int phase, int outline = 0);
  // Rounds a size to the grid the cache keys use (quarter pixels).
  static float QuantizeSize(float pixelSize);

  void SetCacheBudget(size_t bytes);
  size_t cacheBytes() const { return cacheBytes_; }
  size_t cachedGlyphs() const { return index_.size(); }
  uint64_t rasterisedGlyphs() const { return rasterised_; }  // cache misses so far

 private:
  struct Face;
  struct Entry {
    uint64_t key = 0;
    GlyphBitmap bitmap;
    std::vector<uint8_t> pixels;
    uint32_t prev = 0, next = 0;  // LRU ring through entries_[0]
    bool empty = false;
  };

  const Face* FaceOf(GlyphRef glyph) const;
  Face* LoadFallback(FontStyle style);
  void Rasterise(const Face& face, uint32_t glyph, float pixelSize, int phase, int outline,
                 Entry& entry);
  void Unlink(uint32_t i);
  void LinkFront(uint32_t i);
  void EvictOldest();

  void NoteMissing(char32_t codepoint);

  std::unique_ptr<Face> faces_[4];
  bool fallbackTried_[2] = {false, false};
  bool systemFallback_ = true;
  uint64_t missingGlyphs_ = 0;
  std::vector<char32_t> missingCharacters_;
  FontMetrics metrics_;

  std::vector<Entry> entries_;  // [0] is the LRU ring's head sentinel
  std::vector<uint32_t> freeEntries_;
  std::unordered_map<uint64_t, uint32_t> index_;
  size_t cacheBytes_ = 0;
  size_t budget_ = kDefaultCacheBytes;
  uint64_t rasterised_ = 0;
  std::vector<uint8_t> scratch_;
};

}  // namespace quorvel
