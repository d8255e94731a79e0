// Interface sprites: counters' coin and diamond, red dot, nine-slice buttons and panel, locks,
// the nine talent badges, the seven catalogue game icons, the waiting spinner, the close button
// and the enemy hit-point bar.
#include <cmath>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

// Paints the interface images in code, as polygons laid over one another on small sprites where y
// grows downwards. The Make functions hand Draw a painter that works through a Pen, and whatever
// is painted later covers what came before, so the order of calls is part of the picture. Badge,
// Shield and Flame are shared pieces for the icons. AddInterfaceTasks queues one task that builds
// the named sprites together, while AddInterfaceOnDemand registers a separate builder for each
// catalogue icon.
constexpr Color kCream = Rgb(0xFFF4DC);
constexpr Color kGold = Rgb(0xF5B83A);
constexpr Color kInk = Rgb(0x4A2A1A);

// Runs the painter to its end before returning, so a painter may capture its caller's locals by
// reference. The Pen arrives const; a painter that wants another outline width changes a copy, as
// MakeCoin does.
template <class DrawFn>
Sprite Draw(int w, int h, DrawFn draw) {
  Sprite sprite(w, h);
  Canvas canvas = sprite.canvas();
  const Pen pen(canvas);
  draw(pen);
  return sprite;
}

// Sets one nine-slice margin for all four sides. It has to cover the rounded corners, or
// stretching would distort them: MakeButton's outer corner ends at 2 + 24 = 26, within its 32, and
// MakePanel's at 2 + 30 = 32, within its 40.
Sprite WithBorder(Sprite sprite, float border) {
  sprite.border = {border, border, border, border};
  return sprite;
}

// A rounded, outlined button face: light top, darker lip at the bottom, a sheen band.
Sprite MakeButton(Color face) {
  Sprite s = Draw(96, 96, [&](const Pen& pen) {
    const Box outer{2, 2, 94, 94};
    pen.Fill(RoundBoxPoly(outer, 24), EdgeOf(face));
    // Reaches down to 90 while the face painted over it stops at 82, so 8 units of the darker
    // shade stay visible.
    pen.Fill(RoundBoxPoly({6, 6, 90, 90}, 20), Shade(face, -0.28f));  // the lip
    const Poly top = RoundBoxPoly({6, 6, 90, 82}, 20);
    pen.Fill(top, Paint::Linear({0, 10}, Shade(face, 0.22f), {0, 80}, face));
    pen.Fill(RoundBoxPoly({14, 11, 82, 26}, 8), WithAlpha(Rgb(0xFFFFFF), 0.35f));
  });
  return WithBorder(std::move(s), 32);
}

Sprite MakePanel() {
  Sprite s = Draw(128, 128, [](const Pen& pen) {
    pen.Fill(RoundBoxPoly({2, 2, 126, 126}, 30), Rgb(0x7A4828));
    pen.Fill(RoundBoxPoly({6, 6, 122, 122}, 26),
             Paint::Linear({0, 6}, Rgb(0xFFF8EA), {0, 122}, Rgb(0xFBE8C8)));
    // A stitched inner border.
    pen.Fill(RoundBoxPoly({13, 13, 115, 115}, 20), Rgb(0xE8C89A));
    // Covers all but a 2-unit rim of the box painted just before; that rim is the border line.
    pen.Fill(RoundBoxPoly({15, 15, 113, 113}, 18), Rgb(0xFEF2DC));
  });
  return WithBorder(std::move(s), 40);
}

Sprite MakeCoin() {
  return Draw(64, 64, [](const Pen& pen) {
    const Vec2 c{32, 32};
    pen.Body(EllipsePoly(c, {28, 28}), Rgb(0xE8A02A), Rgb(0x8A4A14), 0.3f, 0.2f);
    pen.Fill(EllipsePoly(c, {21, 21}), Paint::Linear({0, 11}, Rgb(0xFFD866), {0, 53}, kGold));
    pen.Fill(ArcBandPoly(c, 21, 23, 0, 2 * kPi), Rgb(0xC8801E));
    // The star gets its own outline width through a copy, so the pen used for the rest of the coin
    // is unchanged.
    Pen star = pen;
    star.outline = 2.5f;
    star.FlatBody(StarPoly(c + Vec2{0, 1}, 13, 6, 5), Rgb(0xFFF1B0), Rgb(0xC8801E));
    pen.Gloss({24, 18}, {10, 5}, 0.8f);
  });
}

Sprite MakeDiamond() {
  return Draw(64, 64, [](const Pen& pen) {
    // The silhouette carries the outline; the facets below reuse its corners and split its girdle
    // at y 22, so moving a corner here means moving it in the facets too.
    const Poly gem = {{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}};
    pen.Body(gem, Rgb(0x4FD0D8), Rgb(0x1E6A80), 0.3f, 0.2f);
    const Color light = Rgb(0xB8F4F4), mid = Rgb(0x7FE2E8), dark = Rgb(0x2FA8C0);
    // The whole lower triangle goes down in the middle tone first. The next two fills cover x 24
    // to 40 and 14 to 24 along its top edge, which leaves the right-hand part as the third facet.
    pen.Fill(Poly{{14, 22}, {50, 22}, {32, 56}}, mid);
    pen.Fill(Poly{{24, 22}, {40, 22}, {32, 56}}, light);
    pen.Fill(Poly{{14, 22}, {24, 22}, {32, 56}}, dark);
    // This piece, the next and the pale triangle after them meet at (32, 22) and fill the crown
    // between y 10 and 22 without a gap.
    pen.Fill(Poly{{24, 10}, {32, 22}, {24, 22}, {14, 22}}, light);
    pen.Fill(Poly{{40, 10}, {50, 22}, {40, 22}, {32, 22}}, mid);
    pen.Fill(Poly{{24, 10}, {40, 10}, {32, 22}}, Rgb(0xE6FFFF));
    pen.Fill(StarPoly({44, 16}, 6, 1.5f, 4), Rgb(0xFFFFFF));
  });
}

Sprite MakeRedDot() {
  return Draw(30, 30, [](const Pen& pen) {
    Pen p = pen;
    // The radius of 11.5 leaves 3.5 units to the edge of the 30-unit sprite, enough room for a 2.5
    // outline.
    p.outline = 2.5f;
    p.Body(EllipsePoly({15, 15}, {11.5f, 11.5f}), Rgb(0xF04A3A), Rgb(0xFFFFFF), 0.25f, 0.15f);
    p.Gloss({12, 10}, {5, 3}, 0.8f);
  });
}

Sprite MakeLock(bool open) {
  return Draw(48, 48, [open](const Pen& pen) {
    const Color metal = Rgb(0xB8C2CC), body = Rgb(0xE8A83A);
    // Centre of the arch. The legs hang 6 below it: closed they end at y 26, behind the body that
    // starts at 22, while open they end at 20 before the turn.
    const Vec2 c{24, open ? 14.0f : 20.0f};
    // Shackle: an arch, lifted and turned aside when open.
    const Pen shackle = open ? pen.With(RotateAbout({33, 22}, 0.45f)) : pen;
    const Poly arch = ArcBandPoly(c, 8, 14, kPi, 2 * kPi, 20);
    const Poly legs = {{c.x - 14, c.y}, {c.x - 8, c.y}, {c.x - 8, c.y + 6}, {c.x - 14, c.y + 6}};
    const Poly legs2 = {{c.x + 8, c.y}, {c.x + 14, c.y}, {c.x + 14, c.y + 6}, {c.x + 8, c.y + 6}};
    // All three edges are painted before any of the fills; edging and filling piece by piece would
    // leave outlines across the joints between arch and legs.
    for (const Poly* p : {&arch, &legs, &legs2}) shackle.EdgeOnly(*p, EdgeOf(metal));
    for (const Poly* p : {&arch, &legs, &legs2}) shackle.Fill(*p, metal);
    // Painted after the shackle so that it hides the ends of the legs.
    pen.Body(RoundBoxPoly({8, 22, 40, 44}, 6), body, kAutoEdge, 0.3f, 0.2f);
    pen.Fill(EllipsePoly({24, 31}, {4, 4}), kInk);
    pen.Fill(Poly{{22, 32}, {26, 32}, {27, 39}, {21, 39}}, kInk);
  });
}

Sprite MakeSpinner() {
  return Draw(120, 120, [](const Pen& pen) {
    const Vec2 c{60, 60};
    constexpr int kPieces = 28;
    const float gap = 0.9f;  // radians left open
    // The closed part of the circle shared out evenly: (6.283 - 0.9) / 28 is about 0.192 radians
    // per piece.
    const float step = (2 * kPi - gap) / kPieces;
    // One band over the same span as all the pieces together, so the outline runs round the ring
    // as a whole and not round every piece.
    const Poly ring = ArcBandPoly(c, 38, 54, -kPi / 2 + gap, 3 * kPi / 2, 60);
    pen.EdgeOnly(ring, Rgb(0x9A5A2A));
    for (int i = 0; i < kPieces; ++i) {
      const float a0 = -kPi / 2 + gap + step * i;
      // Runs from 0 at the first piece to exactly 1 at the last, hence the division by 27 and not
      // 28. kPieces has to stay above 1, or this divides by zero.
      const float t = static_cast<float>(i) / (kPieces - 1);
      // Each piece is drawn 5 percent too long, so that the next one overlaps it and no seam shows
      // between the colours.
      pen.Fill(ArcBandPoly(c, 38, 54, a0, a0 + step * 1.05f, 4),
               Mix(Rgb(0xFFF1D0), Rgb(0xF28C28), t));
    }
    // A white head on the strongly coloured end of the ring, at radius 46, midway between 38 and
    // 54.
    pen.Fill(EllipsePoly(c + Polar(3 * kPi / 2 - 0.01f, 46), {7, 7}), Rgb(0xFFFFFF));
  });
}

Sprite MakeClose() {
  return Draw(80, 80, [](const Pen& pen) {
    const Vec2 c{40, 40};
    pen.Body(EllipsePoly(c, {33, 33}), Rgb(0xE8583A), Rgb(0x7A2414), 0.3f, 0.25f);
    pen.Gloss({32, 22}, {14, 7}, 0.5f);
    const Poly a = CapsulePoly({28, 28}, {52, 52}, 11), b = CapsulePoly({52, 28}, {28, 52}, 11);
    // Both strokes are edged before either is filled; otherwise the second outline would cut
    // across the first stroke where they meet.
    pen.EdgeOnly(a, Rgb(0x7A2414));
    pen.EdgeOnly(b, Rgb(0x7A2414));
    pen.Fill(a, kCream);
    pen.Fill(b, kCream);
  });
}

// The empty trough and the coloured fill share the size, the inner box from 3 to 97 and the
// margins, so the two images line up when one lies over the other at the same width.
Sprite MakeHpBar(bool fill) {
  Sprite s = Draw(100, 18, [fill](const Pen& pen) {
    if (fill) {
      pen.Fill(RoundBoxPoly({1, 1, 99, 17}, 7), Rgb(0x8A1E14));
      pen.Fill(RoundBoxPoly({3, 3, 97, 15}, 5),
               Paint::Linear({0, 3}, Rgb(0xFF8A5A), {0, 15}, Rgb(0xE0382A)));
      // Spans x 6 to 94, exactly the part between the side margins, so the sheen stretches along
      // with the bar.
      pen.Fill(RoundBoxPoly({6, 4, 94, 7}, 1.5f), WithAlpha(Rgb(0xFFFFFF), 0.45f));
    } else {
      pen.Fill(RoundBoxPoly({0, 0, 100, 18}, 8), Rgb(0x2E1A12));
      pen.Fill(RoundBoxPoly({3, 3, 97, 15}, 5), Rgb(0x5A3A2A));
    }
  });
  s.border = {6, 6, 6, 6};
  return s;
}

// ---------------------------------------------------------------------------------------------
// Talent badges, 96 x 96: a coloured disc with a cream symbol.

void Badge(const Pen& pen, Color color) {
  // Has to be painted before the symbol: the disc, its pale ring and the gloss fill the middle of
  // the badge and would cover it.
  const Vec2 c{48, 48};
  pen.Body(EllipsePoly(c, {42, 42}), color, kAutoEdge, 0.3f, 0.25f);
  pen.Fill(ArcBandPoly(c, 36, 40, 0, 2 * kPi), WithAlpha(Shade(color, 0.45f), 0.6f));
  pen.Gloss({40, 24}, {20, 9}, 0.45f);
}

// At s = 1 the control points span 40 by 52 units round c. The inset and the star scale too, so
// the proportions hold at 0.9 or 1.5, but the outline width stays the pen's own.
void Shield(const Pen& pen, Vec2 c, float s, Color face) {
  const Poly shield =
      SplinePoly(std::initializer_list<Vec2>{c + Vec2{-20, -22} * s, c + Vec2{0, -26} * s,
                                             c + Vec2{20, -22} * s, c + Vec2{18, 4} * s,
                                             c + Vec2{0, 26} * s, c + Vec2{-18, 4} * s},
                 6);
  pen.Body(shield, face, kAutoEdge, 0.3f, 0.2f);
  pen.Fill(Offset(shield, -6 * s), Shade(face, -0.12f));
  pen.Body(StarPoly(c, 8 * s, 3.5f * s, 4), kGold);
}

// The control points run from 30 above c to 26 below it; at the 1.2 that the wildfire badge uses,
// that is y 14 to about 81 on a 96-unit sprite.
void Flame(const Pen& pen, Vec2 c, float s) {
  const Poly outer = SplinePoly(
      std::initializer_list<Vec2>{c + Vec2{-18, 14} * s, c + Vec2{-14, -10} * s,
                                  c + Vec2{-2, -30} * s, c + Vec2{4, -12} * s,
                                  c + Vec2{14, -22} * s, c + Vec2{18, 8} * s, c + Vec2{0, 26} * s},
      5);
  pen.Body(outer, Rgb(0xFF7A2A), kAutoEdge, 0.3f, 0.1f);
  const Poly inner = SplinePoly(
      std::initializer_list<Vec2>{c + Vec2{-8, 14} * s, c + Vec2{-6, 0} * s, c + Vec2{2, -12} * s,
                                  c + Vec2{8, 4} * s, c + Vec2{0, 20} * s},
      5);
  pen.Fill(inner, Rgb(0xFFE07A));
}

// The id indexes the colour table without a check, so it must lie between 0 and kSkillCount - 1,
// as in the loop of AddInterfaceTasks. Colour and symbol are chosen separately: a new skill needs
// both a colour here and a case below, since ids without a case get the coins.
Sprite MakeTalentIcon(int id) {
  constexpr Color kBadges[kSkillCount] = {Rgb(0x6C5CE0), Rgb(0x3E9E96), Rgb(0xE0503A),
                                          Rgb(0x58A8E0), Rgb(0xE8A83A), Rgb(0x5FB04A),
                                          Rgb(0xA8402E), Rgb(0xE86A9A), Rgb(0x8A5A36)};
  return Draw(96, 96, [id, &kBadges](const Pen& pen) {
    Badge(pen, kBadges[id]);
    const Vec2 c{48, 50};
    switch (id) {
      case 0: {  // lightning
        const Poly bolt = {{54, 14}, {30, 52}, {46, 52}, {38, 82}, {66, 40}, {50, 40}, {60, 14}};
        pen.Body(bolt, Rgb(0xFFE45A), kAutoEdge, 0.3f, 0.1f);
        break;
      }
      case 1:  // shield block
        Shield(pen, c, 1.2f, Rgb(0xD8E0E6));
        break;
      case 2: {  // aim
        // Each r is an outer radius with a band 5 wide, giving rings from 25 to 30 and from 14 to
        // 19 round the dot of radius 7.
        for (float r : {30.0f, 19.0f}) {
          pen.FlatBody(ArcBandPoly(c, r - 5, r, 0, 2 * kPi), kCream);
        }
        pen.FlatBody(EllipsePoly(c, {7, 7}), kCream);
        for (float a : {0.0f, kPi / 2, kPi, 3 * kPi / 2}) {
          // Starts at 24, just inside the outer ring's inner edge of 25, and ends 8 beyond its
          // outer edge, so each tick reads as joined to the ring.
          pen.OutlinedLine(c + Polar(a, 24), c + Polar(a, 38), 5, kCream);
        }
        break;
      }
      case 3: {  // tornado
        // Five strokes, each 12 lower and 5 shorter on either side, with the centre swaying
        // between 45 and 52. For i = 1 the stroke lies at y 36 and runs from x 29 to 75.
        for (int i = 0; i < 5; ++i) {
          const float y = 24.0f + 12.0f * i;
          const float half = 28.0f - 5.0f * i;
          const float x = 48.0f + (i % 2 ? 4.0f : -3.0f);
          pen.OutlinedLine({x - half, y}, {x + half, y}, 8, kCream);
        }
        break;
      }
      case 4:  // double block
        // The rear shield comes first, so the paler one, 20 to the right and 8 lower, overlaps it.
        Shield(pen, {38, 46}, 0.9f, Rgb(0xC8D2DA));
        Shield(pen, {58, 54}, 0.9f, Rgb(0xF4F0E8));
        break;
      case 5: {  // stage skip: double chevron
        // The offsets lie 22 apart, which keeps 8 units between the front edge of the first
        // chevron and the back edge of the second: the tip is at x 54, the notch at 62.
        for (float dx : {-12.0f, 10.0f}) {
          const Poly chevron = {{c.x + dx - 12, c.y - 22}, {c.x + dx + 2, c.y - 22},
                                {c.x + dx + 18, c.y},      {c.x + dx + 2, c.y + 22},
                                {c.x + dx - 12, c.y + 22}, {c.x + dx + 4, c.y}};
          pen.Body(chevron, kCream, kAutoEdge, 0.1f, 0.2f);
        }
        break;
      }
      case 6:  // wildfire
        Flame(pen, {48, 50}, 1.2f);
        break;
      case 7: {  // heal: a heart with a plus
        const Poly heart = SplinePoly(
            std::initializer_list<Vec2>{
                {48, 34}, {58, 22}, {74, 28}, {72, 48}, {48, 74}, {24, 48}, {22, 28}, {38, 22}},
            6);
        pen.Body(heart, Rgb(0xFF5A6A), kAutoEdge, 0.3f, 0.15f);
        // Two bars of 26 by 8 centred on (48, 47). They are filled without edges so that they
        // merge into one plus.
        pen.Fill(RoundBoxPoly({44, 34, 52, 60}, 2), kCream);
        pen.Fill(RoundBoxPoly({35, 43, 61, 51}, 2), kCream);
        break;
      }
      default: {  // coins: a little stack
        // From the bottom up, at y 66, 56 and 46, so each coin covers the back of the one below;
        // the brighter top coin follows at 34.
        for (int i = 0; i < 3; ++i) {
          const float y = 66.0f - 10.0f * i;
          pen.Body(EllipsePoly({48, y}, {22, 9}), kGold, Rgb(0x8A4A14), 0.3f, 0.2f);
        }
        pen.Body(EllipsePoly({48, 34}, {22, 9}), Rgb(0xFFD866), Rgb(0x8A4A14), 0.3f, 0.2f);
        pen.Fill(StarPoly({48, 34}, 7, 3, 5), Rgb(0xFFF1B0));
        break;
      }
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Catalogue game icons, 128 x 128: rounded tiles with a motif each.

Sprite MakeGameIcon(int id) {
  // Per tile the upper colour, then the lower one. The id is used unchecked here as well and has
  // to stay below kArtMoreGameIconCount.
  constexpr Color kTiles[kArtMoreGameIconCount][2] = {
      {Rgb(0x7AB8F0), Rgb(0x3E6AC8)}, {Rgb(0x7FE0D0), Rgb(0x2E9AA8)},
      {Rgb(0xB08AF0), Rgb(0x5A3AA8)}, {Rgb(0xFFB8C8), Rgb(0xE8648A)},
      {Rgb(0xFF9A7A), Rgb(0xD8402E)}, {Rgb(0xA8E07A), Rgb(0x4E9A3A)},
      {Rgb(0xFFE08A), Rgb(0xE8A02A)}};
  return Draw(128, 128, [id, &kTiles](const Pen& pen) {
    const Poly tile = RoundBoxPoly({6, 6, 122, 122}, 28);
    // The outlined base in the lower colour. The gradient over it stops at 116 and ends in that
    // same colour, so it runs without a break into the 6 units of base left below.
    pen.Body(tile, kTiles[id][1], kAutoEdge, 0, 0);
    pen.Fill(RoundBoxPoly({6, 6, 122, 116}, 28),
             Paint::Linear({0, 6}, kTiles[id][0], {0, 116}, kTiles[id][1]));
    pen.Gloss({52, 26}, {38, 12}, 0.35f);
    switch (id) {
      case 0: {  // sword over a shield
        Shield(pen, {64, 70}, 1.5f, Rgb(0xE8583A));
        // The sword is laid out upright along x 64, and this pen turns all its parts together by
        // 0.7 radians, about 40 degrees, so they can be edited as if it stood straight.
        const Pen blade = pen.With(RotateAbout({64, 64}, -0.7f));
        blade.Body(Poly{{60, 20}, {64, 10}, {68, 20}, {68, 84}, {60, 84}}, Rgb(0xE6EEF2));
        blade.Body(RoundBoxPoly({48, 82, 80, 90}, 3), kGold);
        blade.Body(RoundBoxPoly({60, 90, 68, 110}, 3), Rgb(0x8A5A36));
        break;
      }
      case 1: {  // fish
        const Poly fish = SplinePoly(
            std::initializer_list<Vec2>{{26, 64}, {50, 42}, {82, 46}, {96, 64}, {82, 82}, {50, 86}},
            6);
        // The tail goes first and begins at x 90, inside the reach of the body, which then covers
        // its root.
        pen.Body(Poly{{90, 64}, {112, 46}, {108, 64}, {112, 82}}, Rgb(0xF2903A));
        pen.Body(fish, Rgb(0xFFB84A), kAutoEdge, 0.3f, 0.2f);
        pen.Eye({46, 60}, 7, {-1, 0});
        pen.Fill(ArcBandPoly({66, 64}, 14, 18, -1.0f, 1.0f), Rgb(0xF2903A));
        for (Vec2 b : {Vec2{30, 30}, Vec2{42, 22}, Vec2{100, 100}}) {
          pen.FlatBody(EllipsePoly(b, {5, 5}), Rgb(0xE8FFFF));
        }
        break;
      }
      case 2: {  // planet and stars
        // The flat disc lies behind the planet: of its 46 units to each side the planet hides
        // about 28, leaving some 18 visible at each end.
        pen.Fill(EllipsePoly({64, 66}, {46, 12}), WithAlpha(Rgb(0xFFE08A), 0.9f));
        pen.Body(EllipsePoly({64, 62}, {28, 28}), Rgb(0xFF9A5A), kAutoEdge, 0.3f, 0.25f);
        pen.Fill(ArcBandPoly({64, 66}, 36, 42, 0.1f, kPi - 0.1f), Rgb(0xFFE08A));
        for (Vec2 s : {Vec2{26, 28}, Vec2{100, 30}, Vec2{96, 100}, Vec2{30, 98}}) {
          pen.Fill(StarPoly(s, 7, 2.5f, 4), Rgb(0xFFFFFF));
        }
        break;
      }
      case 3: {  // cupcake
        pen.Body(Poly{{36, 70}, {92, 70}, {84, 106}, {44, 106}}, Rgb(0xC98A5A), kAutoEdge, 0.2f,
                 0.2f);
        for (int i = 0; i < 4; ++i) {
          // The pleats stand 12 apart at the top and 11 at the bottom, following the wrapper as it
          // narrows.
          pen.Line({46.0f + 12 * i, 76}, {48.0f + 11 * i, 102}, 3, Rgb(0xA86A3A));
        }
        const Poly cream = SplinePoly(
            std::initializer_list<Vec2>{
                {30, 72}, {36, 52}, {52, 40}, {64, 28}, {78, 40}, {94, 52}, {98, 72}},
            6);
        pen.Body(cream, Rgb(0xFFF0F4), kAutoEdge, 0.2f, 0.15f);
        pen.Body(EllipsePoly({64, 26}, {9, 9}), Rgb(0xE8303A));
        break;
      }
      case 4: {  // chequered flag
        pen.OutlinedLine({36, 24}, {36, 108}, 7, Rgb(0x6A4A3A));
        const Poly flag = {{40, 26}, {100, 30}, {96, 74}, {40, 70}};
        pen.Body(flag, Rgb(0xFFFFFF));
        for (int r = 0; r < 4; ++r) {
          for (int c = 0; c < 5; ++c) {
            // Cells with an odd sum keep the white of the flag, so 10 of the 20 are inked. Row 1,
            // column 3 is inked and starts at x 76, y 38; its far side lies 1 lower, to suit the
            // slope of the cloth.
            if ((r + c) % 2) continue;
            const float x = 40.0f + 12 * c, y = 27.0f + 11 * r;
            pen.Fill(Poly{{x, y}, {x + 12, y + 1}, {x + 12, y + 12}, {x, y + 11}}, kInk);
          }
        }
        break;
      }
      case 5: {  // stacked blocks
        const Color blocks[3] = {Rgb(0xE8583A), Rgb(0x58A8E0), Rgb(0xF5C83A)};
        // The third block spans the gap between the lower two and stops at y 68, 2 units above
        // their tops.
        const Box boxes[3] = {{24, 70, 62, 106}, {66, 70, 104, 106}, {44, 32, 82, 68}};
        for (int i = 0; i < 3; ++i) {
          pen.Body(RoundBoxPoly(boxes[i], 6), blocks[i], kAutoEdge, 0.3f, 0.2f);
          pen.Fill(RoundBoxPoly(
                       {boxes[i].x0 + 8, boxes[i].y0 + 8, boxes[i].x1 - 8, boxes[i].y0 + 14}, 3),
                   WithAlpha(Rgb(0xFFFFFF), 0.5f));
        }
        break;
      }
      default: {  // carrot
        const Poly carrot = SplinePoly(
            std::initializer_list<Vec2>{{46, 44}, {82, 44}, {70, 90}, {58, 112}, {52, 90}}, 6);
        // The leaves fan out round (64, 44), the top of the root, and are painted first so that
        // the carrot covers their bases.
        for (float a : {-0.5f, 0.0f, 0.5f}) {
          const Pen leaf = pen.With(RotateAbout({64, 44}, a));
          leaf.Body(
              SplinePoly(std::initializer_list<Vec2>{{58, 44}, {60, 18}, {66, 12}, {70, 44}}, 4),
              Rgb(0x5FB04A));
        }
        pen.Body(carrot, Rgb(0xFF8A2A), kAutoEdge, 0.3f, 0.2f);
        for (int i = 0; i < 3; ++i) {
          // Each groove sits 14 lower and starts 2 further right than the last, because the root
          // tapers.
          pen.Line({56.0f + 2 * i, 58.0f + 14 * i}, {66.0f, 60.0f + 14 * i}, 3, Rgb(0xD8601E));
        }
        break;
      }
    }
  });
}

}  // namespace

// The task captures nothing, so it does not matter when it is run. The names are the lookup keys:
// the enemy's bar asks for hp_bar_bg and hp_bar_fill, and the flying rewards for icon_coin and
// icon_diamond, so a rename has to be made there as well.
void AddInterfaceTasks(std::vector<ArtTask>& tasks) {
  tasks.push_back([](SpriteList& out) {
    out.emplace_back("icon_coin", MakeCoin());
    out.emplace_back("icon_diamond", MakeDiamond());
    out.emplace_back("red_dot", MakeRedDot());
    out.emplace_back("button", MakeButton(Rgb(0xF28C28)));
    out.emplace_back("button_gray", MakeButton(Rgb(0xB8AEA2)));
    out.emplace_back("button_green", MakeButton(Rgb(0x6CC04A)));
    out.emplace_back("panel", MakePanel());
    out.emplace_back("lock", MakeLock(false));
    out.emplace_back("unlock", MakeLock(true));
    for (int i = 0; i < kSkillCount; ++i) {
      // Numbered from 0, like the skill ids, whereas the catalogue icons below are numbered from
      // 1.
      out.emplace_back("talent_icon" + std::to_string(i), MakeTalentIcon(i));
    }
    out.emplace_back("spinner", MakeSpinner());
    out.emplace_back("close", MakeClose());
    out.emplace_back("hp_bar_bg", MakeHpBar(false));
    out.emplace_back("hp_bar_fill", MakeHpBar(true));
  });
}

void AddInterfaceOnDemand(SpriteAtlas& atlas) {
  // The catalogue shows only where linking to other games is offered.
  for (int i = 0; i < kArtMoreGameIconCount; ++i) {
    // Captures i by value, since the builder may be called after the loop has ended. The name is
    // one ahead of the id: gameIcon1 is case 0 of MakeGameIcon, and gameIcon7 falls to its
    // default.
    atlas.AddOnDemand("MoreGame/gameIcon" + std::to_string(i + 1), [i] { return MakeGameIcon(i); });
  }
}

}  // namespace quorvel::art
