// The twelve axes, drawn upright (head at the top, handle down, cutting edge to the right, the
// way the hero raises it before a chop). The top 3 x blade length pixels hold the head and are
// the slice border's top; below them only the plain handle runs, so stretching the image makes
// the handle longer and leaves head and pommel as drawn. Each axe wears its trail colour.
#include <cmath>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

// Nearly everything on the axe is placed from this x: handle, socket, cap, pommel and gems. The
// blade outlines use plain pixel numbers instead, so they do not follow if kAxeWidth changes.
constexpr float kCx = kAxeWidth / 2.0f;  // handle centre line
constexpr Color kSteel = Rgb(0xAEB9C1);
constexpr Color kBrass = Rgb(0xE0A940);
constexpr Color kWood = Rgb(0x9A6038);

struct AxeLook {
  Color wood;     // handle
  Color metal;    // head
  Color fitting;  // socket cap and pommel
};

// Lets callers write the points as a braced list. The span only looks into that list, which lives
// until the call ends, and the polygon comes back by value.
Poly Spline(std::initializer_list<Vec2> points, int steps = 6) {
  return SplinePoly(std::span<const Vec2>(points.begin(), points.size()), steps);
}

// The handle from `top` to the pommel: shaded across only, so every row of the stretched part
// is the same.
void DrawHandle(const Pen& pen, float top, float height, Color wood, float halfWidth = 8.0f) {
  // Measured up from the image's bottom so it moves with the height; the shaft reaches 2 px into
  // the pommel region.
  const float bottom = height - kAxePommel + 2.0f;
  const Box shaft{kCx - halfWidth, top, kCx + halfWidth, bottom};
  // Wider than the shaft by kOutline left and right but not at the ends. Filled first, it shows as
  // an outline down both sides, with no dark line across the handle's top or bottom.
  const Box edge{shaft.x0 - kOutline, top, shaft.x1 + kOutline, bottom};
  pen.Fill(Poly{{edge.x0, edge.y0}, {edge.x1, edge.y0}, {edge.x1, edge.y1}, {edge.x0, edge.y1}},
           EdgeOf(wood));
  // Both gradient points have y 0, so the colour changes only with x, from lighter on the left to
  // darker on the right. A slope in y would make the rows differ and show when the middle is
  // stretched.
  pen.Fill(
      Poly{{shaft.x0, shaft.y0}, {shaft.x1, shaft.y0}, {shaft.x1, shaft.y1}, {shaft.x0, shaft.y1}},
      Paint::Linear({shaft.x0, 0}, Shade(wood, 0.3f), {shaft.x1, 0}, Shade(wood, -0.25f)));
  pen.Fill(Poly{{kCx - 3, top}, {kCx - 1, top}, {kCx - 1, bottom}, {kCx - 3, bottom}},
           WithAlpha(Shade(wood, 0.5f), 0.6f));
}

// The pommel region: a leather wrap and a metal cap, inside the bottom slice border.
void DrawPommel(const Pen& pen, float height, Color wood, Color fitting) {
  // The same distance from the bottom as the slice border MakeAxe sets, so the wrap and cap below
  // it are not stretched.
  const float y0 = height - kAxePommel;
  pen.Body(RoundBoxPoly({kCx - 10, y0 + 4, kCx + 10, height - 12}, 3), Shade(wood, -0.35f));
  // Three wrap bands start at y0 + 6, y0 + 10 and y0 + 14, each dropping 3 px from left to right.
  for (int i = 0; i < 3; ++i) {
    const float y = y0 + 6 + 4.0f * i;
    pen.Line({kCx - 9, y}, {kCx + 9, y + 3}, 2.0f, Shade(wood, -0.55f));
  }
  // Starts 2 px above the end of the wrap and is drawn after it, which hides the join.
  pen.Body(RoundBoxPoly({kCx - 13, height - 14, kCx + 13, height - 4}, 5), fitting);
  pen.Gloss({kCx - 4, height - 11}, {6, 2.5f}, 0.7f);
}

// A gem set into the head.
void DrawGem(const Pen& pen, Vec2 c, float r, Color color) {
  pen.Body(EllipsePoly(c, {r, r}), color, kAutoEdge, 0.35f, 0.3f);
  // The highlight scales with the gem: at r = 10 it sits 3 px left and 3.5 px above the centre,
  // with radii 3.5 and 3.
  pen.Fill(EllipsePoly(c + Vec2{-r * 0.3f, -r * 0.35f}, {r * 0.35f, r * 0.3f}),
           WithAlpha(Rgb(0xFFFFFF), 0.85f));
}

// A steel blade with a brighter bevel along its cutting edge: `edge` runs top to bottom along
// the cutting side, `back` bottom to top along the side joining the socket.
void DrawBlade(const Pen& pen, const Poly& edge, const Poly& back, Color metal, Color bevel,
               float bevelWidth = 10.0f) {
  // Going down the edge and back up the other side gives one closed outline. If both lists ran the
  // same way, the polygon would cross itself.
  Poly blade = edge;
  blade.insert(blade.end(), back.begin(), back.end());
  pen.Body(blade, metal, kAutoEdge, 0.25f, 0.2f);
  Poly band = edge;
  // Walks the edge backwards, shifted left, to close the bevel strip. Its width is measured
  // horizontally, so it looks thinner where the edge slopes. With a width of 10, an edge point at
  // (98, 150) gets the partner (88, 150).
  for (auto it = edge.rbegin(); it != edge.rend(); ++it) band.push_back(*it - Vec2{bevelWidth, 0});
  pen.Fill(band, bevel);
  // The edge line itself.
  for (size_t i = 0; i + 1 < edge.size(); ++i) {
    pen.Line(edge[i] - Vec2{2.5f, 0}, edge[i + 1] - Vec2{2.5f, 0}, 2.0f,
             WithAlpha(Rgb(0xFFFFFF), 0.8f));
  }
}

// Points along a quadratic curve from a through control c to b.
Poly Curve(Vec2 a, Vec2 c, Vec2 b, int n = 10) {
  Poly out;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    out.push_back(Lerp(Lerp(a, c, t), Lerp(c, b, t), t));
  }
  return out;
}

// Appends the parts in order without merging shared ends, so a point where two curves meet appears
// twice. Where they do not meet, a straight side links them, as from (66, 112) to (66, 50) in
// Woodcutter.
Poly Join(std::initializer_list<Poly> parts) {
  Poly out;
  for (const Poly& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A light strip runs down the left side, 3 to 8 px in and 4 px short of each end, so the socket
// must be more than 8 px tall.
void DrawSocket(const Pen& pen, float top, float bottom, Color metal, float halfWidth = 14.0f) {
  pen.Body(RoundBoxPoly({kCx - halfWidth, top, kCx + halfWidth, bottom}, 6), Shade(metal, -0.1f));
  pen.Fill(RoundBoxPoly({kCx - halfWidth + 3, top + 4, kCx - halfWidth + 8, bottom - 4}, 2),
           WithAlpha(Rgb(0xFFFFFF), 0.35f));
}

void DrawCap(const Pen& pen, float y, Color fitting) {
  pen.Body(RoundBoxPoly({kCx - 11, y, kCx + 11, y + 14}, 5), fitting);
}

// ---------------------------------------------------------------------------------------------
// The heads, in a 210 px blade region unless noted.

void Woodcutter(const Pen& pen, Color accent) {
  DrawCap(pen, 22, kBrass);
  pen.Body(RoundBoxPoly({22, 56, 44, 100}, 5), Shade(kSteel, -0.15f));
  DrawBlade(pen, Curve({96, 26}, {116, 88}, {98, 150}),
            Join({Curve({98, 150}, {82, 118}, {66, 112}), Curve({66, 50}, {82, 46}, {96, 26})}),
            kSteel, Shade(kSteel, 0.45f));
  DrawSocket(pen, 36, 122, kSteel);
  DrawGem(pen, {kCx, 79}, 8, accent);
}

// Smaller than the other heads, with a bevel of 8 instead of 10. The accent collar from y 104 to
// 116 starts 4 px below the socket and still ends well above 150.
void Hatchet(const Pen& pen, Color accent) {  // 150 px blade region
  DrawCap(pen, 18, kBrass);
  DrawBlade(pen, Curve({88, 30}, {106, 68}, {92, 112}),
            Join({Curve({92, 112}, {78, 92}, {66, 88}), Curve({66, 44}, {78, 42}, {88, 30})}),
            kSteel, Shade(kSteel, 0.45f), 8);
  pen.Body(RoundBoxPoly({30, 52, 44, 78}, 4), Shade(kSteel, -0.15f));
  DrawSocket(pen, 30, 100, kSteel, 13);
  DrawGem(pen, {kCx, 65}, 7, accent);
  pen.Body(RoundBoxPoly({kCx - 9, 104, kCx + 9, 116}, 4), accent);
}

// The edge is two curves meeting at (104, 140); the second swings back to (84, 196) to form the
// beard. The back then starts at that same point and climbs to the socket side.
void Bearded(const Pen& pen, Color accent) {
  DrawCap(pen, 20, accent);
  DrawBlade(
      pen,
      Join({Curve({100, 30}, {112, 90}, {104, 140}), Curve({104, 140}, {100, 178}, {84, 196})}),
      Join({Curve({84, 196}, {76, 150}, {66, 118}), Curve({66, 44}, {84, 40}, {100, 30})}), kSteel,
      Shade(kSteel, 0.45f));
  // Gold inlay along the beard's curve.
  pen.Line({72, 126}, {82, 178}, 5, accent);
  pen.Line({72, 60}, {92, 48}, 5, accent);
  pen.Body(RoundBoxPoly({26, 60, 44, 96}, 5), Shade(kSteel, -0.15f));
  DrawSocket(pen, 34, 128, kSteel);
  DrawGem(pen, {kCx, 80}, 8, Shade(accent, -0.1f));
}

void DoubleBit(const Pen& pen, Color accent) {
  DrawCap(pen, 14, accent);
  for (bool left : {false, true}) {
    // The second pass draws the same right-hand coordinates mirrored about the handle. DrawBlade
    // shifts its bevel before the mirroring, so it still lies inside the left blade.
    const Pen side = left ? pen.With(MirrorX(kCx)) : pen;
    DrawBlade(side, Curve({100, 22}, {118, 96}, {100, 172}),
              Join({Curve({100, 172}, {78, 134}, {64, 128}), Curve({64, 64}, {78, 60}, {100, 22})}),
              Rgb(0xB7B4C8), Shade(Rgb(0xB7B4C8), 0.5f));
    // The two strokes meet at (90, 96), making a chevron that points at the cutting edge.
    side.Line({78, 76}, {90, 96}, 4, accent);
    side.Line({90, 96}, {78, 116}, 4, accent);
  }
  // Drawn once with the plain pen after both blades, so it lies over the inner ends of each.
  DrawSocket(pen, 30, 160, Rgb(0xB7B4C8), 13);
  DrawGem(pen, {kCx, 96}, 9, accent);
}

void Crescent(const Pen& pen, Color accent) {
  DrawCap(pen, 14, kBrass);
  // Outer runs downwards and inner upwards, so joined they close into a moon. Halfway along, the
  // outer curve is at x 104 and the inner at x 78, making it 26 px thick there.
  const Poly outer = Curve({58, 18}, {150, 102}, {58, 190}, 18);
  const Poly inner = Curve({62, 158}, {94, 104}, {62, 52}, 12);
  Poly moon = outer;
  moon.insert(moon.end(), inner.begin(), inner.end());
  pen.Body(moon, Rgb(0xF0B24A), kAutoEdge, 0.3f, 0.25f);
  // Glowing cutting edge.
  Poly band = Curve({64, 24}, {146, 102}, {64, 184}, 18);
  // The band has its own pair of curves rather than DrawBlade's sideways shift; at the middle it
  // spans about x 96 to 105.
  const Poly bandIn = Curve({64, 170}, {128, 102}, {64, 38}, 18);
  band.insert(band.end(), bandIn.begin(), bandIn.end());
  pen.Fill(band, Shade(accent, 0.35f));
  // These two plates cover the ends of the inner curve, (62, 52) and (62, 158), where the moon
  // meets the handle.
  pen.Body(RoundBoxPoly({40, 30, 70, 62}, 6), Shade(kBrass, -0.1f));
  pen.Body(RoundBoxPoly({40, 146, 70, 178}, 6), Shade(kBrass, -0.1f));
  DrawSocket(pen, 58, 150, kSteel, 11);
  DrawGem(pen, {kCx, 104}, 9, accent);
}

void Spiked(const Pen& pen, Color accent) {
  // Both spikes come before the socket. The top one's base at y 40 lies 4 px below the socket's
  // top at y 36, and the socket covers it.
  pen.Body(Poly{{kCx, 2}, {kCx + 10, 40}, {kCx - 10, 40}}, kSteel);  // top spike
  pen.Body(Poly{{4, 84}, {32, 64}, {32, 104}}, kSteel);              // back spike
  DrawBlade(pen, Curve({98, 36}, {116, 96}, {98, 160}),
            Join({Curve({98, 160}, {80, 126}, {66, 122}), Curve({66, 54}, {80, 52}, {98, 36})}),
            Rgb(0xA5B4B8), Shade(Rgb(0xA5B4B8), 0.45f));
  DrawSocket(pen, 36, 134, kSteel);
  // Gems at y 56, 86 and 116, all within the socket's span of 36 to 134.
  for (int i = 0; i < 3; ++i) {
    DrawGem(pen, {kCx, 56.0f + 30.0f * i}, 6, accent);
  }
  pen.Fill(Poly{{76, 70}, {92, 80}, {76, 90}}, accent);
  pen.Fill(Poly{{76, 104}, {92, 114}, {76, 124}}, accent);
}

void Crystal(const Pen& pen, Color accent) {
  const Color quartz = Mix(accent, Rgb(0xE8D8F8), 0.45f);
  DrawCap(pen, 18, Rgb(0xD8DDE6));
  // The facets below reuse these corners, so moving one here means moving it there as well. Only
  // (90, 80) and (88, 120) lie inside the outline, and the white line joins them as a ridge.
  const Poly blade = {{62, 44},   {82, 22},  {104, 30}, {110, 80},
                      {106, 140}, {90, 172}, {72, 150}, {62, 128}};
  pen.Body(blade, quartz, kAutoEdge, 0.35f, 0.2f);
  // Facets.
  const Color light = Shade(quartz, 0.55f), dark = Shade(quartz, -0.25f);
  pen.Fill(Poly{{82, 22}, {104, 30}, {90, 80}}, light);
  pen.Fill(Poly{{90, 80}, {110, 80}, {106, 140}}, dark);
  pen.Fill(Poly{{72, 150}, {90, 172}, {88, 120}}, Shade(quartz, 0.25f));
  pen.Line({90, 80}, {88, 120}, 2, WithAlpha(Rgb(0xFFFFFF), 0.7f));
  // A crystal sprouting at the back.
  const Poly shard = {{44, 70}, {14, 46}, {26, 84}, {44, 100}};
  // The light triangle that follows shares the corners (14, 46) and (44, 70) with this outline.
  pen.Body(shard, quartz, kAutoEdge, 0.4f, 0.2f);
  pen.Fill(Poly{{14, 46}, {44, 70}, {32, 78}}, light);
  DrawSocket(pen, 38, 132, Rgb(0xD8DDE6), 13);
  DrawGem(pen, {kCx, 84}, 9, Mix(accent, Rgb(0xB070F0), 0.5f));
}

void DragonWing(const Pen& pen, Color accent) {  // 300 px blade region
  const Color bone = Rgb(0xF0E2C2);
  const Color membrane = accent;
  const Vec2 knuckle{62, 40};
  // Rib tips along the cutting side, top to bottom; the membrane scallops between them.
  const Vec2 tips[] = {{96, 14}, {108, 84}, {106, 160}, {98, 226}, {76, 284}};
  Poly wing = {knuckle};
  for (size_t i = 0; i < 5; ++i) {
    wing.push_back(tips[i]);
    if (i + 1 < 5) {
      // The membrane dips 12 px left of the midpoint between neighbouring tips: (96, 14) and (108,
      // 84) give (102, 49), moved to (90, 49). The last tip has no successor, so it gets no dip.
      const Vec2 mid = Lerp(tips[i], tips[i + 1], 0.5f);
      wing.push_back(mid + Vec2{-12, 0});
    }
  }
  wing.push_back({64, 250});
  pen.Body(wing, membrane, kAutoEdge, 0.3f, 0.3f);
  for (size_t i = 0; i < 5; ++i) {
    // Each light panel goes down before its own rib, so the rib stays on top of it. The ribs thin
    // from 7 px at the top to 4.6 px at the last.
    pen.Fill(Poly{knuckle + Vec2{4, 6}, tips[i], Lerp(knuckle, tips[i], 0.75f) + Vec2{-6, 4}},
             WithAlpha(Shade(membrane, 0.4f), 0.5f));
    pen.OutlinedLine(knuckle, tips[i], 7.0f - i * 0.6f, bone);
  }
  // A claw on top and spines down the back.
  pen.Body(Spline({{54, 40}, {50, 14}, {62, 2}, {74, 14}, {70, 40}}, 4), bone);
  // Spines start at y 90, 136, 182 and 228. The bone shaft drawn next is 2 px wider on that side
  // and covers their bases.
  for (int i = 0; i < 4; ++i) {
    const float y = 90.0f + 46.0f * i;
    pen.Body(Poly{{kCx - 10, y}, {kCx - 30, y + 10}, {kCx - 10, y + 24}}, Shade(membrane, -0.2f));
  }
  // Takes the place of DrawSocket for this long head. The nine marks on it run from y 46 to 238,
  // within its 30 to 264.
  pen.Body(RoundBoxPoly({kCx - 12, 30, kCx + 12, 264}, 8), Shade(bone, -0.12f));
  for (int i = 0; i < 9; ++i) {
    const float y = 46.0f + 24.0f * i;
    pen.Line({kCx - 9, y}, {kCx + 9, y + 4}, 3, Shade(bone, -0.4f));
  }
  DrawGem(pen, knuckle + Vec2{-7, 4}, 9, Rgb(0xFFB03A));
}

void Obsidian(const Pen& pen, Color accent) {
  const Color glass = accent;
  // One outline covers both sides of the handle, from x 12 to 108. The facets below share its
  // corners, so change them together.
  const Poly head = {{20, 40},   {48, 30},   {70, 18},  {90, 8},   {106, 26}, {100, 52}, {108, 86},
                     {100, 118}, {108, 150}, {92, 176}, {70, 164}, {48, 150}, {20, 150}, {12, 96}};
  pen.Body(head, glass, Rgb(0x16181E), 0.2f, 0.2f);
  // Chipped facets catch a violet light.
  const Color sheen = Mix(glass, Rgb(0xB89CF0), 0.45f);
  pen.Fill(Poly{{70, 18}, {90, 8}, {106, 26}, {84, 48}}, sheen);
  pen.Fill(Poly{{100, 52}, {108, 86}, {86, 82}}, Mix(glass, Rgb(0x7A6CA8), 0.4f));
  pen.Fill(Poly{{100, 118}, {108, 150}, {88, 140}}, sheen);
  pen.Fill(Poly{{20, 40}, {48, 30}, {36, 70}, {14, 80}}, Mix(glass, Rgb(0x7A6CA8), 0.35f));
  pen.Fill(Poly{{70, 164}, {92, 176}, {80, 150}}, Shade(glass, -0.4f));
  // This line and the next run through the inner facet corners (84, 48), (86, 82) and (88, 140),
  // drawing a ridge that fades downwards.
  pen.Line({84, 48}, {86, 82}, 2.5f, WithAlpha(Rgb(0xD8C8FF), 0.7f));
  pen.Line({86, 82}, {88, 140}, 2.5f, WithAlpha(Rgb(0xD8C8FF), 0.5f));
  DrawSocket(pen, 60, 130, Rgb(0x5A5668), 12);
  DrawGem(pen, {kCx, 95}, 9, Rgb(0xB070F0));
}

void Wind(const Pen& pen, Color accent) {
  const Color blade = Mix(accent, Rgb(0xFFFFFF), 0.35f);
  DrawCap(pen, 10, Rgb(0x7FD3C8));
  const Poly shape = Spline(
      {{62, 36}, {90, 12}, {108, 40}, {104, 92}, {108, 138}, {88, 186}, {72, 150}, {64, 120}}, 6);
  pen.Body(shape, blade, kAutoEdge, 0.3f, 0.25f);
  // Swirls cut into the blade and a feather back.
  const Color swirl = Rgb(0x6FC6BC);
  // Two open swirls, then a closed ring: the third band turns through a full 2 * kPi.
  pen.Fill(ArcBandPoly({88, 66}, 9, 15, -0.5f, 3.8f), swirl);
  pen.Fill(ArcBandPoly({90, 130}, 9, 15, -0.5f, 3.8f), swirl);
  pen.Fill(ArcBandPoly({84, 100}, 3, 7, 0, 2 * kPi), swirl);
  const Poly feather = Spline({{44, 50}, {18, 36}, {6, 74}, {22, 110}, {44, 124}}, 5);
  pen.Body(feather, Shade(blade, -0.05f));
  for (int i = 0; i < 4; ++i) {
    // The outer ends are 18 px apart and the inner ones 16, so the barbs fan out. The first rises
    // 6 px towards its tip, from y 60 to 54, and the last is level at y 108.
    pen.Line({42, 60.0f + 16 * i}, {18, 54.0f + 18 * i}, 2.5f, Shade(blade, -0.35f));
  }
  DrawSocket(pen, 30, 150, Rgb(0x7FD3C8), 12);
  DrawGem(pen, {kCx, 90}, 8, Rgb(0x5AC8E0));
}

// Drawn without a cap or gem: horns, blade and back plate go first, the socket covers their inner
// parts, and the eye sits on top. The accent colour appears only in the iris.
void Demon(const Pen& pen, Color accent) {
  const Color hide = Rgb(0x7A2430);
  // Horns curl from the top of the head.
  pen.Body(Spline({{48, 40}, {26, 18}, {12, 26}, {22, 6}, {44, 6}, {62, 30}}, 5), Rgb(0xE8DCC8));
  pen.Body(Spline({{62, 30}, {78, 4}, {100, 0}, {94, 14}, {80, 26}, {70, 42}}, 5), Rgb(0xE8DCC8));
  // A jagged blade like a row of teeth.
  Poly blade = {{62, 40}, {94, 30}};
  const float ys[] = {30, 54, 78, 102, 126, 150};
  for (int i = 0; i + 1 < 6; ++i) {
    // Each pass adds a tooth tip at x 110 halfway between two heights, then the notch at x 96. The
    // first pass gives (110, 42) and (96, 54); five passes end at (96, 150).
    blade.push_back({110, (ys[i] + ys[i + 1]) * 0.5f});
    blade.push_back({96, ys[i + 1]});
  }
  blade.push_back({100, 176});
  blade.push_back({62, 144});
  pen.Body(blade, hide, kAutoEdge, 0.2f, 0.3f);
  pen.Fill(Poly{{62, 60}, {90, 50}, {88, 130}, {62, 124}}, Shade(hide, -0.25f));
  pen.Body(Poly{{28, 70}, {44, 60}, {44, 124}, {28, 110}, {16, 92}}, Shade(hide, -0.1f));
  DrawSocket(pen, 36, 150, Rgb(0x3A2A30), 13);
  // The eye.
  pen.Body(EllipsePoly({kCx, 92}, {12, 16}), Rgb(0xFFF6D8));
  pen.Fill(EllipsePoly({kCx, 92}, {7, 12}), accent);
  pen.Fill(EllipsePoly({kCx, 92}, {2.5f, 9}), Rgb(0x1A1020));
  pen.Fill(EllipsePoly({kCx - 3, 86}, {2.5f, 2.5f}), Rgb(0xFFFFFF));
}

void Flame(const Pen& pen, Color accent) {
  DrawCap(pen, 24, kBrass);
  const Color deep = Shade(accent, -0.2f), glow = Mix(accent, Rgb(0xE8FF9A), 0.5f);
  // The fire is three nested shapes, each painted over the last: deep outer flame, glowing inner
  // flame, pale core. Only the outer one gets an outline, as the others use Fill.
  const Poly outer = Spline({{62, 50},
                             {74, 30},
                             {82, 4},
                             {92, 34},
                             {104, 20},
                             {104, 60},
                             {112, 86},
                             {102, 108},
                             {110, 140},
                             {92, 170},
                             {70, 150},
                             {62, 128}},
                            6);
  pen.Body(outer, deep, kAutoEdge, 0.25f, 0.2f);
  const Poly inner = Spline({{70, 60},
                             {82, 40},
                             {90, 56},
                             {98, 64},
                             {100, 92},
                             {94, 114},
                             {98, 136},
                             {84, 150},
                             {72, 130}},
                            6);
  pen.Fill(inner, glow);
  pen.Fill(Spline({{78, 80}, {86, 70}, {92, 90}, {88, 118}, {80, 110}}, 4), Rgb(0xF4FFD8));
  // Flames licking up the back.
  const Poly back = Spline({{46, 60}, {30, 50}, {24, 20}, {14, 60}, {22, 92}, {46, 110}}, 5);
  pen.Body(back, deep, kAutoEdge, 0.25f, 0.2f);
  pen.Fill(Spline({{42, 70}, {30, 62}, {24, 80}, {30, 96}, {42, 100}}, 4), glow);
  DrawSocket(pen, 40, 140, Rgb(0x8A7048), 13);
  DrawGem(pen, {kCx, 90}, 8, glow);
}

using HeadFn = void (*)(const Pen&, Color);
// Pairs the function that paints the head with the colours MakeAxe hands to the handle and pommel.
struct AxeDesign {
  HeadFn head;
  AxeLook look;
};

// Indexed by axe id, so the order must match the ids behind AxeBladeLength, AxeTrailColor and
// MainAxeSpriteName, and DragonWing must sit at kAxeDragonWing to get the taller image. A missing
// entry would still compile but leave a null head function, and MakeAxe would call it.
const AxeDesign kDesigns[kAxeCount] = {
    {Woodcutter, {kWood, kSteel, kBrass}},
    {Hatchet, {Rgb(0xB07444), kSteel, kBrass}},
    {Bearded, {Rgb(0x8A5030), kSteel, Rgb(0xD4A655)}},
    {DoubleBit, {Rgb(0x5E3A5E), kSteel, Rgb(0xC9A0F0)}},
    {Crescent, {Rgb(0x7A4026), kSteel, kBrass}},
    {Spiked, {Rgb(0x4E6A66), kSteel, Rgb(0x8FD8C6)}},
    {Crystal, {Rgb(0xC9B8A8), kSteel, Rgb(0xD8DDE6)}},
    {DragonWing, {Rgb(0xD8C8A4), kSteel, Rgb(0xF0E2C2)}},
    {Obsidian, {Rgb(0x3A3440), kSteel, Rgb(0x6A6478)}},
    {Wind, {Rgb(0xC89060), kSteel, Rgb(0x7FD3C8)}},
    {Demon, {Rgb(0x4A1E26), kSteel, Rgb(0x3A2A30)}},
    {Flame, {Rgb(0x6A4428), kSteel, kBrass}},
};

// Paints handle, pommel and head in that order, so the head covers the handle's upper part. The id
// is not checked and must be from 0 to kAxeCount - 1, as it indexes kDesigns directly.
Sprite MakeAxe(int id) {
  // A blade length of 70 gives a region of 210 rows. Any fraction is cut off, keeping the border
  // on a whole pixel row.
  const int bladeRegion = static_cast<int>(3 * AxeBladeLength(id));
  const int height = id == kAxeDragonWing ? kBigAxeHeight : kAxeHeight;
  Sprite sprite(kAxeWidth, height);
  Canvas canvas = sprite.canvas();
  const Pen pen(canvas);
  const AxeDesign& d = kDesigns[id];
  DrawHandle(pen, 20.0f, static_cast<float>(height), d.look.wood);
  DrawPommel(pen, static_cast<float>(height), d.look.wood, d.look.fitting);
  d.head(pen, AxeTrailColor(id));
  // Only the rows between these two borders stretch. Head details painted below the top border
  // would be pulled out of shape with the handle.
  sprite.border.top = static_cast<float>(bladeRegion);
  sprite.border.bottom = static_cast<float>(kAxePommel);
  return sprite;
}

}  // namespace

// Adds one task per axe after those already in the list. Nothing is drawn here; each task paints
// its axe when run and appends the name and sprite to the list it is given.
void AddAxeTasks(std::vector<ArtTask>& tasks) {
  for (int id = 0; id < kAxeCount; ++id) {
    tasks.push_back(
        [id](SpriteList& out) { out.emplace_back(MainAxeSpriteName(id), MakeAxe(id)); });
  }
}

}  // namespace quorvel::art
