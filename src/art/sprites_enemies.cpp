// The enemies: nine looks facing left towards the hero (slime, goblin, skeleton, mushroom,
// golem, bat, ghost, imp and a boss-sized ogre), each drawn once as parts (body, four faces,
// limbs) and posed per frame, and the shot each look fires. A fight shows a few of the looks,
// so their frames are drawn on demand, the first time each is shown.
#include <algorithm>
#include <cmath>
#include <string>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

// Draws every enemy frame by posing ready-made pieces instead of redrawing the figure. A look
// function fills an EnemyParts once per clip, a pose function turns a frame number into an
// EnemyPose, and MakeFrame joins the two by stamping the pieces through one shared transform.
// Shots are plain 48 px drawings made in a single task, while enemy clips are registered with the
// atlas as callbacks. The index k ties everything together: it picks the entry in kLooks, the case
// in MakeBullet and the number in the sprite names, so these must stay in step.
constexpr Vec2 kFeet{100, kEnemyHeight - kFootInset};
constexpr Color kMouth = Rgb(0x5A1E1E);
constexpr Color kTongue = Rgb(0xF27E6A);

// The values index EnemyParts::faces and arrive in the face callbacks as plain ints.
// kExpressionCount sizes that array and bounds the loop in MakeFaces, so it has to stay last, and
// a new expression goes before it.
enum Expression { kCalm, kBlink, kAngry, kHurt, kExpressionCount };

// A look's pieces. Faces and limbs are drawn in body coordinates; a limb turns about its pivot.
struct EnemyParts {
  Part body;
  Part faces[kExpressionCount];
  // Limb art uses its own coordinates with the shoulder or root at (0, 0); MakeFrame turns it
  // there and then moves it to the pivot. A look may leave a limb unset, as Slime does with both:
  // its width stays 0 and MakeFrame skips it.
  Part limb;  // in front of the body (weapon arm, front wing)
  Vec2 limbPivot;
  Part backLimb;  // behind the body (back wing, tail)
  Vec2 backPivot;
  // Multiplies the AttackPose swing table. A negative value makes the strike carry a raised weapon
  // left, towards the hero. Only its sign matters when idling, where it sets which way the limb
  // sways first.
  float swing = 1.0f;   // how far the limb swings in an attack (radians, sign = direction)
  // Scales how far a pose's squash departs from 1, so 0.6 is stiff and 2.2 is jelly. A value above
  // 1 also switches on the breathing in IdlePose.
  float squash = 1.0f;  // how much the body squashes and stretches
  bool hovers = false;  // flies: bobs more and squashes about its middle
  float scale = 1.0f;   // the whole look, about its feet (keeps big looks inside the frame)
  float offset = 0.0f;  // px right: room for a weapon swung forward
};

// ---------------------------------------------------------------------------------------------
// Shared face pieces

struct FaceSpec {
  // The looks fill this struct by position, so a new field belongs at the end, with a default. The
  // first eye is the left one: DrawFace draws it at full size and relies on the order to mirror
  // brows and squeezed lids.
  Vec2 eyes[2];
  float eyeRadius;
  Vec2 mouth;
  float mouthWidth;
  bool fangs = false;
  Color iris{60, 36, 24, 255};
  Color brow{70, 40, 30, 255};
};

void DrawFace(const Pen& pen, const FaceSpec& f, int expression) {
  const Vec2 look{-1.0f, 0.15f};
  for (int i = 0; i < 2; ++i) {
    const Vec2 c = f.eyes[i];
    // The right eye is drawn a little smaller, which helps turn the head to the left: a radius of
    // 13 gives 13 and 11.96. Everything below scales from r, so brows and lids shrink with it.
    const float r = f.eyeRadius * (i == 0 ? 1.0f : 0.92f);
    switch (expression) {
      case kCalm:
        pen.Eye(c, r, look, 1.0f, f.iris);
        break;
      case kBlink:
        pen.Eye(c, r, look, 0.0f, f.iris);
        break;
      case kAngry: {
        pen.Eye(c, r, look, 0.8f, f.iris);
        // Brows slanting down towards the middle of the face.
        const float inner = i == 0 ? 1.0f : -1.0f;
        // The inner end sits lower than the outer one. For the slime's left eye at (78, 170) with
        // r = 13, the brow runs from about (63.7, 153.8) down to (89.7, 160.3); the right eye
        // flips the x offsets. The minimum width of 4 takes over only for radii below about 8.9.
        const Vec2 a = c + Vec2{-r * 1.1f * inner, -r * 1.25f};
        const Vec2 b = c + Vec2{r * 0.9f * inner, -r * 0.75f};
        pen.Line(a, b, std::max(4.0f, r * 0.45f), f.brow);
        break;
      }
      default: {  // hurt: squeezed shut
        const float s = i == 0 ? 1.0f : -1.0f;
        // Two strokes meet at a tip on the inner side, so the left eye reads as > and the right
        // one as <. No eyeball is drawn underneath.
        pen.Line(c + Vec2{-r * 0.7f * s, -r * 0.6f}, c + Vec2{r * 0.5f * s, 0}, 4, kMouth);
        pen.Line(c + Vec2{r * 0.5f * s, 0}, c + Vec2{-r * 0.7f * s, r * 0.6f}, 4, kMouth);
        break;
      }
    }
  }
  const Vec2 m = f.mouth;
  const float w = f.mouthWidth;
  if (expression == kAngry || expression == kHurt) {
    const Poly open = EllipsePoly(m + Vec2{0, w * 0.15f}, {w * 0.5f, w * 0.42f});
    pen.FlatBody(open, kMouth);
    pen.Fill(EllipsePoly(m + Vec2{0, w * 0.38f}, {w * 0.3f, w * 0.15f}), kTongue);
  } else {
    // Angles grow clockwise on screen because y points down, so 0.15 to pi - 0.15 with an inner
    // radius of 0 gives a filled lower half disc. Its centre is raised by 0.18 w to keep the smile
    // near the same spot as the open mouth.
    const Poly smile = ArcBandPoly(m + Vec2{0, -w * 0.18f}, 0, w * 0.5f, 0.15f, kPi - 0.15f, 14);
    pen.FlatBody(smile, kMouth);
    pen.Fill(EllipsePoly(m + Vec2{0, w * 0.14f}, {w * 0.22f, w * 0.1f}), kTongue);
  }
  if (f.fangs) {
    // Drawn after either mouth shape so the teeth lie on top of it. For a width of 22 they sit 5.5
    // left and 4.4 right of the centre and are 5.5 px long; the base is 8 px wide whatever the
    // mouth size.
    for (float dx : {-w * 0.25f, w * 0.2f}) {
      pen.Fill(
          Poly{m + Vec2{dx - 4, -w * 0.05f}, m + Vec2{dx + 4, -w * 0.05f}, m + Vec2{dx, w * 0.2f}},
          Rgb(0xFFFFFF));
    }
  }
}

template <class FaceFn>
void MakeFaces(EnemyParts& parts, const Box& box, FaceFn face) {
  for (int e = 0; e < kExpressionCount; ++e) {
    // One box serves all the expressions, so it has to suit the largest of them. The lambda
    // captures e and face by reference and is valid only during this MakePart call.
    parts.faces[e] = MakePart(box, [&](const Pen& pen) { face(pen, e); });
  }
}

// Little feet under a body.
void DrawFeet(const Pen& pen, float x0, float x1, Color color) {
  for (float x : {x0, x1}) {
    pen.Body(EllipsePoly({x, kFeet.y - 9}, {17, 10}), color, kAutoEdge, 0.2f, 0.2f);
  }
}

// ---------------------------------------------------------------------------------------------
// The looks

EnemyParts Slime() {
  EnemyParts p;
  const Color goo = Rgb(0x8CD45A);
  // The softest look. The strike's 1.06 becomes 1 + 0.06 * 2.2 = 1.132 in height and about 0.94 in
  // width, and the first hurt frame's 0.9 drops to 0.78. MakeFrame takes a square root of this, so
  // the result must stay above 0.
  p.squash = 2.2f;
  p.body = MakePart({20, 80, 184, 240}, [&](const Pen& pen) {
    const Poly blob = SplinePoly(
        std::initializer_list<Vec2>{
            {30, 228}, {34, 180}, {62, 130}, {102, 108}, {146, 124}, {172, 170}, {176, 228}},
        8);
    pen.Body(blob, goo, kAutoEdge, 0.28f, 0.2f);
    pen.Gloss({82, 138}, {26, 14}, 0.7f);
    pen.Fill(EllipsePoly({146, 200}, {10, 14}), WithAlpha(Shade(goo, 0.5f), 0.5f));
    // A leaf on top.
    pen.Body(
        SplinePoly(std::initializer_list<Vec2>{{104, 112}, {118, 90}, {140, 92}, {124, 108}}, 5),
        Rgb(0x5FA64A));
  });
  const FaceSpec face{{{78, 170}, {112, 168}}, 13, {92, 196}, 26};
  MakeFaces(p, {40, 140, 150, 225}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  return p;
}

EnemyParts Goblin() {
  EnemyParts p;
  const Color skin = Rgb(0x9BC25A), vest = Rgb(0x8A5A36), pants = Rgb(0x6A4A3A);
  p.swing = -1.0f;
  p.offset = 10.0f;
  p.body = MakePart({24, 30, 190, 240}, [&](const Pen& pen) {
    DrawFeet(pen, 82, 126, Rgb(0x5E3A26));
    pen.Body(RoundBoxPoly({78, 190, 130, 224}, 12), pants);
    pen.Body(EllipsePoly({104, 170}, {44, 40}), vest, kAutoEdge, 0.2f, 0.25f);
    pen.Body(RoundBoxPoly({66, 174, 142, 186}, 5), Rgb(0x5E3A26));
    pen.Fill(EllipsePoly({104, 180}, {6, 6}), Rgb(0xF2B845));
    // Head with long ears.
    pen.Body(Poly{{62, 92}, {26, 64}, {38, 100}, {66, 112}}, Shade(skin, -0.05f));
    pen.Body(Poly{{146, 92}, {186, 66}, {172, 102}, {142, 114}}, Shade(skin, -0.15f));
    pen.Body(EllipsePoly({102, 100}, {48, 44}), skin, kAutoEdge, 0.22f, 0.15f);
    pen.Fill(EllipsePoly({76, 118}, {9, 6}), WithAlpha(Rgb(0xF27E6A), 0.4f));
    // Pointy nose and a tuft of hair.
    pen.Body(Poly{{74, 104}, {52, 118}, {78, 118}}, Shade(skin, -0.08f));
    pen.Body(
        SplinePoly(
            std::initializer_list<Vec2>{{90, 60}, {100, 40}, {112, 58}, {122, 46}, {124, 66}}, 4),
        Rgb(0x4A3A2A));
  });
  const FaceSpec face{{{80, 92}, {112, 90}}, 11, {92, 126}, 22, true};
  MakeFaces(p, {50, 60, 140, 150}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  // A spiked club in the front hand, pivot at the shoulder.
  p.limbPivot = {76, 160};
  // The club stands upright at rest, with its tip at (-20, -78) from the shoulder. The strike
  // turns it by -0.6 radians, which brings the tip to about (-60, -53), in front of the face. The
  // box leaves a margin around the points: the outermost spike reaches x = -42 and the box starts
  // at -44.
  p.limb = MakePart({-44, -86, 22, 40}, [&](const Pen& pen) {
    pen.Body(CapsulePoly({0, 0}, {-14, 22}, 20), skin);
    const Poly club = SplinePoly(
        std::initializer_list<Vec2>{{-20, 24}, {-30, -40}, {-20, -78}, {-4, -44}, {-12, 26}}, 5);
    pen.Body(club, Rgb(0xA0683C), kAutoEdge, 0.25f, 0.2f);
    for (Vec2 s : {Vec2{-32, -40}, Vec2{-26, -62}, Vec2{-8, -52}}) {
      pen.Fill(Poly{s + Vec2{-4, 4}, s + Vec2{-10, -2}, s + Vec2{2, -4}}, Rgb(0xDDE3E6));
    }
    // The hand comes after the club so that the grip appears to be held inside it; the other
    // weapon arms use the same order.
    pen.Body(EllipsePoly({-16, 24}, {12, 10}), skin);
  });
  return p;
}

EnemyParts Skeleton() {
  EnemyParts p;
  const Color bone = Rgb(0xF2EAD8);
  p.swing = -1.0f;
  p.offset = 10.0f;
  p.body = MakePart({40, 20, 170, 240}, [&](const Pen& pen) {
    DrawFeet(pen, 86, 124, Shade(bone, -0.1f));
    for (float x : {92.0f, 118.0f}) pen.OutlinedLine({x, 186}, {x, 220}, 10, bone);
    pen.Body(RoundBoxPoly({80, 176, 132, 194}, 8), bone);  // pelvis
    pen.OutlinedLine({106, 128}, {106, 182}, 10, bone);    // spine
    for (int i = 0; i < 3; ++i) {                          // ribs
      const float y = 136.0f + 14.0f * i;
      // The ribs taper downwards: the first spans x 80 to 132 at y 136, the last 88 to 124 at y
      // 164. They come after the spine so they cross in front of it.
      const float half = 26.0f - 4.0f * i;
      pen.Body(RoundBoxPoly({106 - half, y, 106 + half, y + 8}, 4), bone);
    }
    pen.OutlinedLine({124, 136}, {140, 172}, 9, Shade(bone, -0.1f));  // back arm
    // Skull and jaw.
    pen.Body(RoundBoxPoly({78, 112, 130, 132}, 8), Shade(bone, -0.08f));
    pen.Body(EllipsePoly({102, 84}, {44, 40}), bone, kAutoEdge, 0.2f, 0.2f);
    for (int i = 0; i < 4; ++i) {
      pen.Line({86.0f + 9 * i, 116}, {86.0f + 9 * i, 128}, 2.5f, Shade(bone, -0.45f));
    }
    pen.Fill(Poly{{80, 100}, {74, 110}, {86, 108}}, Rgb(0x4A3A40));  // nose
    // A rusty helmet dent.
    pen.Body(ArcBandPoly({104, 76}, 0, 46, kPi * 1.05f, kPi * 1.95f, 24), Rgb(0xB0704A));
  });
  // This look paints its own face because the eyes are holes with a light inside. The teeth belong
  // to the body, so they are the same in every expression, and only sockets, glow and brows
  // change.
  MakeFaces(p, {50, 60, 140, 130}, [&](const Pen& pen, int e) {
    // Dark sockets with glowing eyes.
    for (Vec2 c : {Vec2{80, 92}, Vec2{112, 90}}) {
      pen.Fill(EllipsePoly(c, {12, e == kHurt ? 6.0f : 12.0f}), Rgb(0x3A2A30));
      // A blink leaves the socket at full size and just puts out the light, since a skull has no
      // lids to close.
      if (e == kBlink) continue;
      pen.Fill(EllipsePoly(c + Vec2{-2, 0}, {5, e == kHurt ? 2.0f : 5.0f}), Rgb(0xFFA83A));
      pen.Fill(EllipsePoly(c + Vec2{-3, -1}, {2, 2}), Rgb(0xFFF2C8));
    }
    if (e == kAngry) {
      pen.Line({68, 74}, {90, 82}, 5, Rgb(0x3A2A30));
      pen.Line({124, 72}, {104, 80}, 5, Rgb(0x3A2A30));
    }
  });
  // A rusty sword, pivot at the front shoulder.
  p.limbPivot = {86, 138};
  p.limb = MakePart({-64, -104, 22, 50}, [&](const Pen& pen) {
    pen.OutlinedLine({0, 0}, {-16, 30}, 9, bone);
    pen.Body(RoundBoxPoly({-30, 22, -8, 32}, 4), Rgb(0x8A6A3A));  // guard
    pen.Body(Poly{{-24, 24}, {-34, -70}, {-20, -96}, {-12, -68}, {-14, 24}}, Rgb(0xC9B8A8));
    pen.Fill(Poly{{-22, 10}, {-28, -40}, {-20, -40}, {-18, 10}}, WithAlpha(Rgb(0xB06A3A), 0.6f));
    pen.Body(EllipsePoly({-18, 30}, {9, 8}), bone);
  });
  return p;
}

EnemyParts Mushroom() {
  EnemyParts p;
  const Color cap = Rgb(0xE8583A), stem = Rgb(0xF6E2C0);
  p.squash = 1.6f;
  p.body = MakePart({14, 40, 192, 240}, [&](const Pen& pen) {
    DrawFeet(pen, 80, 126, Rgb(0xC9A27A));
    const Poly body = SplinePoly(
        std::initializer_list<Vec2>{
            {62, 222}, {58, 170}, {70, 128}, {136, 128}, {148, 170}, {144, 222}},
        6);
    pen.Body(body, stem, kAutoEdge, 0.2f, 0.2f);
    pen.Fill(EllipsePoly({120, 196}, {12, 16}), WithAlpha(Shade(stem, -0.3f), 0.4f));
    const Poly hat = SplinePoly(std::initializer_list<Vec2>{{20, 132},
                                                            {40, 84},
                                                            {102, 50},
                                                            {164, 84},
                                                            {186, 132},
                                                            {150, 140},
                                                            {102, 134},
                                                            {56, 140}},
                                8);
    pen.Body(hat, cap, kAutoEdge, 0.25f, 0.22f);
    for (Vec2 s : {Vec2{70, 84}, Vec2{110, 72}, Vec2{150, 100}, Vec2{44, 116}, Vec2{126, 110}}) {
      pen.Body(EllipsePoly(s, {11, 8}), Rgb(0xFFF4DE));
    }
    pen.Gloss({84, 70}, {26, 10}, 0.5f);
  });
  const FaceSpec face{{{84, 164}, {114, 162}}, 11, {98, 192}, 22};
  MakeFaces(p, {60, 140, 140, 215}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  // A stubby arm.
  p.limbPivot = {66, 196};
  p.swing = -0.9f;
  // Makes up for the widening when the soft body is pressed down. In the first hurt frame the
  // height factor is 1 - 0.1 * 1.6 = 0.84, so the width grows by about 1.09; times 0.92 that is
  // roughly 1.00, and the broad cap stays at its drawn width.
  p.scale = 0.92f;
  p.limb = MakePart({-30, -14, 12, 28}, [&](const Pen& pen) {
    pen.Body(CapsulePoly({0, 0}, {-14, 12}, 16), stem);
  });
  return p;
}

EnemyParts Golem() {
  EnemyParts p;
  const Color stone = Rgb(0x9A8F86), moss = Rgb(0x7FB04E), glow = Rgb(0x6FE0D0);
  p.swing = -1.0f;
  p.squash = 0.6f;
  p.backPivot = {150, 130};
  // The far arm hangs from its own shoulder at backPivot. MakeFrame turns it against the front arm
  // at 0.6 of the angle, so a strike of -0.6 in front gives +0.36 here, and the darker stone sets
  // it behind the torso.
  p.backLimb = MakePart({-24, -24, 30, 80}, [&](const Pen& pen) {
    pen.Body(RoundBoxPoly({-16, -14, 18, 40}, 10), Shade(stone, -0.2f));
    pen.Body(RoundBoxPoly({-20, 36, 24, 72}, 12), Shade(stone, -0.2f));
  });
  p.body = MakePart({30, 30, 180, 240}, [&](const Pen& pen) {
    for (float x : {78.0f, 126.0f}) {
      pen.Body(RoundBoxPoly({x - 20, 186, x + 20, 232}, 8), Shade(stone, -0.1f));
    }
    const Poly torso = {{50, 116}, {70, 92}, {140, 90}, {162, 120}, {156, 196}, {56, 198}};
    pen.Body(torso, stone, kAutoEdge, 0.2f, 0.3f);
    pen.Line({70, 150}, {96, 140}, 3, Shade(stone, -0.4f));
    pen.Line({120, 170}, {146, 160}, 3, Shade(stone, -0.4f));
    pen.Fill(EllipsePoly({104, 150}, {10, 10}), glow);  // rune
    pen.Fill(ArcBandPoly({104, 150}, 14, 18, 0, 2 * kPi), WithAlpha(glow, 0.6f));
    // Head block with moss.
    pen.Body(RoundBoxPoly({64, 40, 144, 100}, 12), Shade(stone, 0.05f), kAutoEdge);
    pen.Body(SplinePoly(
                 std::initializer_list<Vec2>{
                     {60, 52}, {80, 32}, {112, 30}, {148, 48}, {130, 56}, {100, 50}, {76, 58}},
                 5),
             moss);
  });
  MakeFaces(p, {54, 48, 140, 100}, [&](const Pen& pen, int e) {
    for (Vec2 c : {Vec2{82, 70}, Vec2{114, 70}}) {
      const float h = e == kBlink ? 2.0f : (e == kHurt ? 3.0f : 7.0f);
      pen.Fill(RoundBoxPoly({c.x - 10, c.y - h, c.x + 10, c.y + h}, 2), Rgb(0x2A2A30));
      // The glow is inset by 2 at top and bottom, so its height is 2h - 4: 10 px when calm, 2 px
      // when hurt, and nothing at the blink's h of 2, hence the skip. It also sits left of the
      // slot's centre, which turns the gaze to the hero.
      if (e != kBlink)
        pen.Fill(RoundBoxPoly({c.x - 7, c.y - h + 2, c.x + 3, c.y + h - 2}, 2), glow);
    }
    if (e == kAngry) {
      pen.Line({68, 56}, {94, 62}, 6, Shade(stone, -0.5f));
      pen.Line({128, 56}, {102, 62}, 6, Shade(stone, -0.5f));
    }
    const float open = e == kAngry || e == kHurt ? 8.0f : 3.0f;
    // Half of open is added both above and below a 2 px slot, giving a mouth 5 px tall at rest and
    // 10 px tall when angry or hurt.
    pen.Fill(RoundBoxPoly({86, 86 - open * 0.5f, 114, 88 + open * 0.5f}, 2), Rgb(0x2A2A30));
  });
  // A big stone fist on the front arm.
  p.limbPivot = {60, 124};
  p.limb = MakePart({-36, -24, 24, 84}, [&](const Pen& pen) {
    pen.Body(RoundBoxPoly({-18, -14, 16, 40}, 10), stone);
    pen.Body(RoundBoxPoly({-28, 36, 20, 76}, 12), Shade(stone, 0.08f));
    pen.Line({-16, 50}, {8, 50}, 3, Shade(stone, -0.4f));
  });
  return p;
}

EnemyParts Bat() {
  EnemyParts p;
  const Color fur = Rgb(0x7A5A8A), wing = Rgb(0x5E4470);
  p.hovers = true;
  p.swing = -0.5f;
  // The wings reach past the body on both sides. At rest the front tip lies at x = 78 - 86 = -8,
  // left of the frame; scaling about x = 100 brings it to about 9.
  p.scale = 0.84f;
  auto wingShape = [&](const Pen& pen, bool back) {
    const Poly w = {{0, 0},     {-20, -40}, {-50, -62}, {-84, -60}, {-74, -36},
                    {-86, -18}, {-64, -4},  {-66, 16},  {-40, 6},   {-20, 18}};
    pen.Body(w, back ? Shade(wing, -0.15f) : wing, kAutoEdge, 0.2f, 0.2f);
    for (Vec2 t : {Vec2{-50, -60}, Vec2{-84, -60}, Vec2{-86, -18}, Vec2{-66, 16}}) {
      pen.Line({-4, -2}, t * 0.92f, 2.5f, Shade(wing, 0.3f));
    }
  };
  p.backPivot = {128, 118};
  p.backLimb =
      MakePart({-14, -70, 96, 24}, [&](const Pen& pen) { wingShape(pen.With(MirrorX(0)), true); });
  p.body = MakePart({50, 50, 160, 200}, [&](const Pen& pen) {
    // Ears, body, feet.
    pen.Body(Poly{{70, 90}, {64, 54}, {92, 76}}, fur);
    pen.Body(Poly{{116, 78}, {138, 52}, {140, 90}}, Shade(fur, -0.1f));
    pen.Body(EllipsePoly({104, 122}, {46, 48}), fur, kAutoEdge, 0.22f, 0.25f);
    pen.Fill(EllipsePoly({98, 140}, {26, 24}), Shade(fur, 0.3f));
    for (float x : {90.0f, 116.0f})
      pen.Body(Poly{{x - 6, 164}, {x + 6, 164}, {x, 180}}, Rgb(0x4A3450));
  });
  const FaceSpec face{{{84, 110}, {114, 108}}, 11, {96, 134}, 20, true, Rgb(0x8A1E30)};
  MakeFaces(p, {60, 80, 140, 160}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  p.limbPivot = {78, 118};
  p.limb = MakePart({-96, -70, 14, 24}, [&](const Pen& pen) { wingShape(pen, false); });
  return p;
}

EnemyParts Ghost() {
  EnemyParts p;
  const Color sheet = Rgb(0xEDE6F6);
  p.hovers = true;
  p.squash = 1.4f;
  p.swing = -0.8f;
  p.body = MakePart({30, 30, 180, 230}, [&](const Pen& pen) {
    Poly g = {{44, 200}};
    for (int i = 0; i <= 16; ++i) {  // wavy hem, left to right
      const float x = 44.0f + 112.0f * i / 16.0f;
      // Odd points hang 14 px lower than even ones, and the slow sine keeps the scallops from
      // looking alike: the first two points are (44, 196) and about (51, 212.6). The points after
      // the loop climb the right side and come down the left, so the order traces a single
      // outline.
      g.push_back({x, 196.0f + (i % 2 ? 14.0f : 0.0f) + 4.0f * Sin(i * 0.7f)});
    }
    g.push_back({156, 150});
    g.push_back({150, 80});
    g.push_back({104, 44});
    g.push_back({58, 80});
    g.push_back({48, 150});
    // The pen passed in is const and is still needed unchanged for the gloss and cheek, so only a
    // copy gets the fade. The edge colour is given explicitly and repeated on the arm below;
    // change both together or the arm will stand out.
    Pen soft = pen;
    soft.fade = 0.94f;
    soft.Body(SplinePoly(g, 3), sheet, Rgb(0x8A7AA8), 0.25f, 0.2f);
    pen.Gloss({86, 76}, {22, 12}, 0.7f);
    pen.Fill(EllipsePoly({72, 132}, {8, 5}), WithAlpha(Rgb(0xF29AB0), 0.6f));
  });
  const FaceSpec face{{{78, 108}, {108, 106}}, 12, {90, 140}, 22, false, Rgb(0x3A2A5A)};
  MakeFaces(p, {50, 80, 130, 170}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  p.limbPivot = {54, 164};
  p.limb = MakePart({-32, -14, 12, 30}, [&](const Pen& pen) {
    pen.Body(CapsulePoly({0, 0}, {-16, 14}, 18), sheet, Rgb(0x8A7AA8));
  });
  return p;
}

EnemyParts Imp() {
  EnemyParts p;
  const Color skin = Rgb(0xE0553A), horn = Rgb(0xFFE2B0);
  p.swing = -0.9f;
  // The largest offset of the looks. In the strike the fireball's centre swings to about 49 px
  // left of the shoulder, so its 26 px halo reaches x = 78 - 49 - 26 = 3 even before the body
  // leans and shifts left. The offset wins back part of that room.
  p.offset = 14.0f;
  p.backPivot = {132, 190};
  p.backLimb = MakePart({-10, -60, 60, 14}, [&](const Pen& pen) {
    const Poly tail = {{0, 0},    {20, -8},  {36, -30}, {40, -46},
                       {30, -48}, {26, -32}, {14, -16}, {-2, -8}};
    pen.Body(tail, Shade(skin, -0.1f));
    pen.Body(Poly{{28, -46}, {50, -56}, {42, -36}}, Shade(skin, -0.2f));
  });
  p.body = MakePart({36, 30, 170, 240}, [&](const Pen& pen) {
    DrawFeet(pen, 86, 122, Shade(skin, -0.3f));
    pen.Body(EllipsePoly({104, 180}, {36, 40}), skin, kAutoEdge, 0.2f, 0.25f);
    pen.Fill(EllipsePoly({98, 188}, {20, 24}), Shade(skin, 0.3f));
    pen.Body(Poly{{74, 82}, {62, 40}, {92, 70}}, horn);
    pen.Body(Poly{{122, 70}, {150, 38}, {140, 84}}, Shade(horn, -0.1f));
    pen.Body(EllipsePoly({104, 102}, {44, 40}), skin, kAutoEdge, 0.22f, 0.18f);
    pen.Body(Poly{{146, 96}, {168, 84}, {150, 112}}, Shade(skin, -0.1f));  // ear
  });
  const FaceSpec face{{{84, 96}, {114, 94}}, 11, {96, 124}, 22, true, Rgb(0x3A1A1A)};
  MakeFaces(p, {60, 70, 140, 150}, [&](const Pen& pen, int e) { DrawFace(pen, face, e); });
  // An arm holding up a fireball.
  p.limbPivot = {78, 164};
  p.limb = MakePart({-54, -80, 12, 16}, [&](const Pen& pen) {
    pen.Body(CapsulePoly({0, 0}, {-20, -24}, 16), skin);
    // The translucent halo goes down first, then the flame, its bright core and the hand, so the
    // light surrounds the fire without tinting the fingers.
    pen.Fill(EllipsePoly({-26, -52}, {26, 26}), WithAlpha(Rgb(0xFFB03A), 0.35f));
    pen.Body(SplinePoly(
                 std::initializer_list<Vec2>{
                     {-26, -32}, {-44, -46}, {-32, -62}, {-26, -78}, {-18, -62}, {-8, -48}},
                 5),
             Rgb(0xFF8A2A));
    pen.Fill(EllipsePoly({-26, -46}, {9, 11}), Rgb(0xFFE07A));
    pen.Body(EllipsePoly({-22, -28}, {9, 8}), skin);
  });
  return p;
}

EnemyParts Ogre() {
  EnemyParts p;
  const Color skin = Rgb(0xB9B26A), hide = Rgb(0x8A5A36), metal = Rgb(0xA9B4BC);
  p.swing = -1.1f;
  p.squash = 0.7f;
  p.scale = 0.88f;
  p.offset = 8.0f;
  p.body = MakePart({8, 0, 200, 240}, [&](const Pen& pen) {
    DrawFeet(pen, 72, 134, Rgb(0x5E3A26));
    for (float x : {76.0f, 130.0f}) pen.Body(RoundBoxPoly({x - 22, 176, x + 22, 224}, 10), hide);
    pen.Body(EllipsePoly({104, 150}, {78, 62}), skin, kAutoEdge, 0.18f, 0.3f);  // belly
    pen.Body(RoundBoxPoly({30, 168, 178, 196}, 10), hide);
    pen.Body(RoundBoxPoly({90, 166, 118, 198}, 5), Rgb(0xF2B845));
    pen.Body(EllipsePoly({170, 122}, {26, 30}), Shade(skin, -0.15f));  // back shoulder
    // Head with tusks under a horned helmet.
    pen.Body(EllipsePoly({100, 78}, {54, 48}), skin, kAutoEdge, 0.2f, 0.15f);
    pen.Body(Poly{{52, 40}, {18, 6}, {40, 50}}, Rgb(0xFFF1D6));
    pen.Body(Poly{{148, 40}, {186, 8}, {162, 52}}, Shade(Rgb(0xFFF1D6), -0.1f));
    // The dome covers the roots of the two horns drawn just before it, and the band after it hides
    // the dome's flat lower edge. Keep this order when moving any of them.
    pen.Body(ArcBandPoly({100, 66}, 0, 56, kPi, 2 * kPi, 30), metal, kAutoEdge, 0.3f, 0.15f);
    pen.Body(RoundBoxPoly({42, 58, 158, 72}, 6), Rgb(0xC98A3A));
    pen.Fill(EllipsePoly({100, 30}, {10, 8}), Shade(metal, 0.4f));
    pen.Body(EllipsePoly({66, 100}, {12, 10}), Shade(skin, -0.1f));  // nose
  });
  FaceSpec face{{{76, 86}, {112, 84}}, 11, {94, 112}, 30, false, Rgb(0x6A1E1E)};
  MakeFaces(p, {50, 66, 150, 140}, [&](const Pen& pen, int e) {
    DrawFace(pen, face, e);
    // The tusks are part of the face piece, not the body, because they must cover the mouth, and
    // the mouth is stamped over the body. They are repeated for every expression.
    for (float x : {76.0f, 114.0f}) {  // tusks
      pen.Body(Poly{{x - 5, 116}, {x + 5, 116}, {x + 2, 96}}, Rgb(0xFFF6E0));
    }
  });
  // A huge studded club.
  p.limbPivot = {54, 132};
  p.limb = MakePart({-60, -132, 30, 50}, [&](const Pen& pen) {
    pen.Body(CapsulePoly({0, 0}, {-18, 30}, 28), skin);
    const Poly club = SplinePoly(
        std::initializer_list<Vec2>{
            {-24, 34}, {-40, -60}, {-30, -124}, {-2, -110}, {-8, -60}, {-12, 34}},
        5);
    pen.Body(club, Rgb(0x9A6038), kAutoEdge, 0.25f, 0.25f);
    for (Vec2 s : {Vec2{-38, -80}, Vec2{-14, -96}, Vec2{-30, -40}, Vec2{-8, -60}}) {
      pen.Body(EllipsePoly(s, {5, 5}), metal);
    }
    pen.Body(EllipsePoly({-18, 34}, {15, 13}), skin);
  });
  return p;
}

// ---------------------------------------------------------------------------------------------
// Poses

struct EnemyPose {
  // Pixels in the finished frame: positive x moves away from the hero and negative y moves up. It
  // is applied after scaling and leaning, so a look's scale does not shrink it.
  Vec2 shift;
  float lean = 0;    // radians; negative leans forward (left, towards the hero)
  float squash = 1;  // vertical scale
  float limb = 0;    // extra turn of the limb, radians
  float flash = 0;
  // Used directly as an index into EnemyParts::faces with no range check, so it must be an
  // Expression below kExpressionCount.
  int face = kCalm;
};

Sprite MakeFrame(const EnemyParts& parts, const EnemyPose& pose) {
  Sprite sprite(kEnemyWidth, kEnemyHeight);
  Canvas canvas = sprite.canvas();
  // The point that stays put while the body leans and squashes. Walkers keep their feet on the
  // ground; flyers have no ground contact and deform about their middle.
  const Vec2 anchor = parts.hovers ? Vec2{100, 130} : kFeet;
  const float squash = 1.0f + (pose.squash - 1.0f) * parts.squash;
  // The rightmost step acts first: scale about the anchor, lean about the same point, then move.
  // Width changes by 1 / sqrt(squash), so width squared times height stays constant and the body
  // seems to keep its volume. The same matrix carries every piece, which holds face and limbs in
  // place on the body.
  const Affine bodyT = Translate(pose.shift + Vec2{parts.offset, 0}) *
                       RotateAbout(anchor, pose.lean) *
                       ScaleAbout(anchor, Vec2{1.0f / std::sqrt(squash), squash} * parts.scale);
  if (parts.backLimb.sprite.width > 0) {
    Stamp(canvas, parts.backLimb,
          bodyT * Translate(parts.backPivot) * RotateAbout({0, 0}, -pose.limb * 0.6f));
  }
  Stamp(canvas, parts.body, bodyT);
  Stamp(canvas, parts.faces[pose.face], bodyT);
  if (parts.limb.sprite.width > 0) {
    Stamp(canvas, parts.limb, bodyT * Translate(parts.limbPivot) * RotateAbout({0, 0}, pose.limb));
  }
  // The tint comes after all stamping, so body, face and weapon flash as one figure.
  if (pose.flash > 0) FlashPixels(sprite, {255, 90, 70, 255}, pose.flash);
  return sprite;
}

EnemyPose IdlePose(const EnemyParts& parts, int i, int n) {
  const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
  EnemyPose p;
  // 1 - Cos(t) runs from 0 to 2, so the body only rises from its resting place: walkers by up to 4
  // px, flyers by up to 12. With four frames a walker's y goes 0, -2, -4, -2. Since t stops one
  // step short of the full turn, the clip loops without showing the first pose twice.
  p.shift = {0, std::round((parts.hovers ? -6.0f : -2.0f) * (1 - Cos(t)))};
  // Soft looks breathe by squashing; the rest bob by whole pixels (copied, not resampled).
  if (parts.squash > 1.0f) p.squash = 1.0f + 0.03f * Sin(t);
  p.limb = (parts.hovers ? 0.35f : 0.08f) * Sin(t) * (parts.swing < 0 ? -1.0f : 1.0f);
  // One blink per loop, on the last frame. A clip of a single frame would therefore be shown with
  // its eyes closed.
  p.face = i == n - 1 ? kBlink : kCalm;
  return p;
}

EnemyPose AttackPose(const EnemyParts& parts, int i) {
  constexpr float kLean[] = {0.12f, -0.18f, -0.12f, -0.04f};
  constexpr float kShift[] = {5.0f, -6.0f, -4.0f, -1.0f};
  constexpr float kSquash[] = {0.93f, 1.06f, 1.03f, 1.0f};
  // The four tables are read together, one column per frame, and the index wraps if the clip is
  // longer. For the goblin, with a swing of -1, the club goes back by 0.5, then forward to -0.6,
  // while the body leans back 0.12 and lunges to -0.18.
  constexpr float kSwing[] = {-0.5f, 0.6f, 0.45f, 0.15f};  // windup, strike, follow, recover
  EnemyPose p;
  p.lean = kLean[i % 4];
  p.shift = {kShift[i % 4], 0};
  p.squash = kSquash[i % 4];
  p.limb = parts.swing * kSwing[i % 4];
  p.face = kAngry;
  return p;
}

EnemyPose HitedPose(int i) {
  constexpr float kFlash[] = {0.55f, 0.32f, 0.12f};
  constexpr float kLean[] = {0.2f, 0.12f, 0.04f};
  EnemyPose p;
  p.flash = kFlash[i % 3];
  p.lean = kLean[i % 3];
  // The recoil fades over three frames: shift 10, 6, 2 and squash 0.90, 0.94, 0.98. These two are
  // linear in i while the flash and lean tables wrap, so a fourth frame would flash at full
  // strength again with a shift of -2. A longer clip needs new numbers here.
  p.shift = {10.0f - 4.0f * i, 0};
  p.squash = 0.9f + 0.04f * i;
  p.face = kHurt;
  return p;
}

// ---------------------------------------------------------------------------------------------
// Shots, 48 x 48, centred.

Sprite MakeBullet(int look) {
  Sprite sprite(48, 48);
  Canvas canvas = sprite.canvas();
  Pen pen(canvas);
  pen.outline = 3.0f;
  const Vec2 c{24, 24};
  // The cases follow the order of kLooks. Shots travel left, so shapes with a direction lead with
  // their left side, and any index without a case gets the boulder.
  switch (look) {
    case 0: {  // slime glob
      const Poly drop = SplinePoly(
          std::initializer_list<Vec2>{{8, 24}, {24, 10}, {42, 18}, {40, 34}, {22, 40}}, 6);
      pen.Body(drop, Rgb(0x8CD45A), kAutoEdge, 0.3f, 0.2f);
      pen.Gloss({20, 20}, {7, 4}, 0.8f);
      break;
    }
    case 1: {  // rock
      const Poly rock = {{8, 26}, {14, 12}, {30, 8}, {42, 18}, {40, 34}, {24, 42}, {12, 38}};
      pen.Body(rock, Rgb(0xA89A8A), kAutoEdge, 0.25f, 0.2f);
      pen.Line({18, 20}, {26, 24}, 2, Rgb(0x6A5E54));
      break;
    }
    case 2: {  // spinning bone
      const Color bone = Rgb(0xF2EAD8);
      const Poly ends[4] = {EllipsePoly({10, 16}, {6, 6}), EllipsePoly({14, 10}, {6, 6}),
                            EllipsePoly({34, 38}, {6, 6}), EllipsePoly({38, 32}, {6, 6})};
      const Poly shaft = CapsulePoly({12, 13}, {36, 35}, 9);
      // All the edges are laid down before any fill. Drawing each piece complete would leave dark
      // lines across the joints where knobs and shaft overlap; this way only the outer contour
      // remains.
      pen.EdgeOnly(shaft, EdgeOf(bone));
      for (const Poly& e : ends) pen.EdgeOnly(e, EdgeOf(bone));
      pen.Fill(shaft, bone);
      for (const Poly& e : ends) pen.Fill(e, bone);
      break;
    }
    case 3: {  // spore puff
      for (int i = 0; i < 5; ++i) {
        // 1.2566 is about 2 pi / 5, which spreads the five puffs evenly. Each reaches 9 + 9 = 18
        // px from the centre, inside the 24 px half-size.
        pen.Body(EllipsePoly(c + Polar(i * 1.2566f, 9), {9, 9}), Rgb(0xE88A5A), kAutoEdge, 0.3f,
                 0.1f);
      }
      pen.Fill(EllipsePoly(c, {8, 8}), Rgb(0xFFE2B0));
      break;
    }
    case 4: {  // rune stone
      const Poly rock = {{6, 22}, {16, 8}, {34, 8}, {44, 24}, {36, 40}, {14, 40}};
      pen.Body(rock, Rgb(0x9A8F86), kAutoEdge, 0.2f, 0.25f);
      pen.Fill(EllipsePoly(c, {6, 6}), Rgb(0x6FE0D0));
      break;
    }
    case 5: {  // sound rings
      for (int i = 0; i < 3; ++i) {
        // The bands share a centre near the right edge and open to the left, with inner radii 8,
        // 15 and 22. The largest ends at x = 38 - 26 = 12, and opacity falls from 1 to 0.75 to 0.5
        // as they spread.
        const float r = 8.0f + 7.0f * i;
        pen.Fill(ArcBandPoly({38, 24}, r, r + 4, kPi * 0.7f, kPi * 1.3f),
                 WithAlpha(Rgb(0xC08AE8), 1.0f - 0.25f * i));
      }
      break;
    }
    case 6: {  // wisp
      const Poly wisp = SplinePoly(
          std::initializer_list<Vec2>{
              {8, 30}, {20, 14}, {30, 4}, {30, 18}, {42, 24}, {32, 40}, {16, 40}},
          6);
      pen.Body(wisp, Rgb(0xB8F0FF), Rgb(0x5A8AB8), 0.4f, 0.1f);
      pen.Fill(EllipsePoly({24, 30}, {6, 6}), Rgb(0xFFFFFF));
      break;
    }
    case 7: {  // fireball
      pen.Fill(EllipsePoly(c, {22, 22}), WithAlpha(Rgb(0xFFB03A), 0.35f));
      const Poly flame = SplinePoly(
          std::initializer_list<Vec2>{{6, 24}, {22, 10}, {44, 6}, {34, 20}, {42, 30}, {24, 40}}, 6);
      pen.Body(flame, Rgb(0xFF7A2A), kAutoEdge, 0.3f, 0.1f);
      pen.Fill(EllipsePoly({20, 26}, {8, 7}), Rgb(0xFFE07A));
      break;
    }
    default: {  // spiked boulder
      for (int i = 0; i < 8; ++i) {
        const float a = i * kPi / 4;
        // The spikes start at radius 14 and the ball drawn afterwards has radius 15, so their
        // bases are hidden under it. The tips at 22 leave 2 px to the edge of the sprite.
        pen.Body(Poly{c + Polar(a - 0.25f, 14), c + Polar(a, 22), c + Polar(a + 0.25f, 14)},
                 Rgb(0xA9B4BC));
      }
      pen.Body(EllipsePoly(c, {15, 15}), Rgb(0x8A7A6A), kAutoEdge, 0.25f, 0.25f);
      break;
    }
  }
  return sprite;
}

using LookFn = EnemyParts (*)();
// Too many entries will not compile, but too few would leave null pointers that fail only when
// that enemy is first shown. Raise kArtEnemyLookCount and extend this table together.
constexpr LookFn kLooks[kArtEnemyLookCount] = {Slime, Goblin, Skeleton, Mushroom, Golem,
                                               Bat,   Ghost,  Imp,      Ogre};

}  // namespace

void AddEnemyTasks(std::vector<ArtTask>& tasks) {
  tasks.push_back([](SpriteList& out) {
    for (int k = 0; k < kArtEnemyLookCount; ++k) {
      // All shots are drawn in this one task, whichever enemies appear. A look added without its
      // own case in MakeBullet still gets a valid sprite, the boulder.
      out.emplace_back("bullet" + std::to_string(k), MakeBullet(k));
    }
  });
}

void AddEnemiesOnDemand(SpriteAtlas& atlas) {
  // Each clip of a look is drawn when first shown, its frames together from the look's parts,
  // made for them and let go with them: a fight that only idles draws no attack frames.
  for (int k = 0; k < kArtEnemyLookCount; ++k) {
    for (const char* clip : {"idle", "attack", "hited"}) {
      const std::string name = "enemy" + std::to_string(k) + "_" + clip;
      // The same count sizes the name list and drives the drawing loop, so frame i always matches
      // name i, for example enemy2_attack_0 for the skeleton's windup.
      const int n = ClipFrameCount(name);
      std::vector<std::string> names;
      for (int i = 0; i < n; ++i) names.push_back(name + "_" + std::to_string(i));
      // The callback runs after this loop has ended, so it captures by value. Copying the clip
      // pointer is enough because it points to a string literal, which lives as long as the
      // program.
      atlas.AddOnDemand(std::move(names), [k, clip, n] {
        const EnemyParts parts = kLooks[k]();
        std::vector<Sprite> frames;
        for (int i = 0; i < n; ++i) {
          // The clip is told apart by its first letter alone, and anything other than i or a is
          // treated as a hit. A new clip needs its own test here, above all if its name starts
          // with one of those letters.
          const EnemyPose pose = clip[0] == 'i'   ? IdlePose(parts, i, n)
                                 : clip[0] == 'a' ? AttackPose(parts, i)
                                                  : HitedPose(i);
          frames.push_back(Trimmed(MakeFrame(parts, pose)));
        }
        return frames;
      });
    }
  }
}

}  // namespace quorvel::art
