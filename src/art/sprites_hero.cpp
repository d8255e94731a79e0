// The hero: a stout, cheerful bearded warrior in a teal tunic and horned helmet, facing right,
// drawn without his axe. Every frame poses the same parts: the body leans, bobs and squashes
// about the feet, the legs swing about the hips, and the arms reach from the moving shoulders to
// fists that stay at kHeroHandAnchor, so the separate axe image always sits in his hands.
#include <algorithm>
#include <cmath>

#include "art/art_draw.hpp"
#include "art/art_sprites.hpp"

namespace quorvel::art {

namespace {

constexpr Color kSkin = Rgb(0xF5C29A);
constexpr Color kTunic = Rgb(0x3E9E96);
constexpr Color kBelt = Rgb(0x7A4A2A);
constexpr Color kGold = Rgb(0xF2B845);
constexpr Color kPants = Rgb(0x8A5A3C);
constexpr Color kBoot = Rgb(0x5E3A26);
constexpr Color kBeard = Rgb(0xE8862E);
constexpr Color kFur = Rgb(0xE9CFA4);
constexpr Color kSteel = Rgb(0xBAC6CE);
constexpr Color kHorn = Rgb(0xFFF1D6);
constexpr Color kMouth = Rgb(0x7A2E22);

enum class Face { Happy, Blink, Shout, Ouch };

struct HeroPose {
  Vec2 shift;            // whole body offset, px
  float lean = 0.0f;     // radians, positive leans forward (clockwise about the feet)
  float squash = 1.0f;   // vertical scale of the body about the feet
  float backLeg = 0.0f;  // leg swings about the hips, radians
  float frontLeg = 0.0f;
  float flash = 0.0f;
  float headDrop = 0.0f;  // px the head sinks towards the body (breathing)
  Face face = Face::Happy;
};

// Fixed points in sprite pixels.
constexpr Vec2 kFeet{112, 300 - kFootInset};
constexpr Vec2 kLowerFist{kHeroWidth / 2.0f + kHeroHandAnchor.x,
                          kHeroHeight / 2.0f - kHeroHandAnchor.y - 18.0f};
constexpr Vec2 kUpperFist{kLowerFist.x - 2.0f, kLowerFist.y - 28.0f};

// A leg hanging from a hip at (0, 0).
void DrawLeg(const Pen& pen, bool back) {
  const Color pants = back ? Shade(kPants, -0.15f) : kPants;
  pen.Body(CapsulePoly({0, 0}, {2, 36}, 36), pants);
  pen.Body(RoundBoxPoly({-17, 30, 26, 52}, 10), back ? Shade(kBoot, -0.15f) : kBoot);
  pen.Fill(RoundBoxPoly({-15, 28, 18, 34}, 3), Shade(kBoot, 0.25f));
}

// Arm segments run from (0, 0) along +x for `length`.
constexpr float kUpperArm = 38.0f, kForearm = 50.0f;
constexpr float kBackUpperArm = 54.0f, kBackForearm = 56.0f;

void DrawUpperArm(const Pen& pen, float length, bool back) {
  pen.Body(CapsulePoly({0, 0}, {length, 0}, 30), back ? Shade(kTunic, -0.18f) : kTunic);
}

void DrawForearm(const Pen& pen, float length, bool back) {
  pen.Body(CapsulePoly({0, 0}, {length, 0}, 24), back ? Shade(kSkin, -0.12f) : kSkin);
  // Leather bracer just behind the fist.
  pen.Body(CapsulePoly({length * 0.42f, 0}, {length * 0.72f, 0}, 28),
           back ? Shade(kBelt, -0.15f) : kBelt);
}

// A fist around (0, 0), knuckles towards the viewer.
void DrawFist(const Pen& pen, bool back) {
  const Color skin = back ? Shade(kSkin, -0.1f) : kSkin;
  pen.Body(RoundBoxPoly({-17, -13, 17, 13}, 11), skin);
  for (int i = 0; i < 3; ++i) {
    const float x = -6 + 7.0f * i;
    pen.Line({x, -8}, {x, -3}, 2.2f, EdgeOf(kSkin));
  }
}

void DrawHead(const Pen& pen, Face face) {
  const Vec2 head{120, 100};
  // Ear, head, helmet.
  pen.Body(EllipsePoly({92, 112}, {11, 14}), kSkin);
  pen.Body(EllipsePoly(head, {54, 52}), kSkin, kAutoEdge, 0.15f, 0.12f);
  const Poly hornBack = SplinePoly(
      std::initializer_list<Vec2>{{84, 62}, {64, 50}, {54, 22}, {62, 26}, {78, 44}, {94, 52}});
  const Poly hornFront = SplinePoly(std::initializer_list<Vec2>{
      {148, 52}, {164, 36}, {170, 10}, {178, 18}, {178, 42}, {160, 64}});
  pen.Body(hornBack, Shade(kHorn, -0.12f));
  pen.Body(hornFront, kHorn);
  const Poly dome = ArcBandPoly({head.x, 92}, 0, 57, kPi, 2 * kPi, 40);
  pen.Body(dome, kSteel, kAutoEdge, 0.3f, 0.15f);
  pen.Gloss({head.x - 14, 60}, {20, 10}, 0.6f);
  pen.Body(RoundBoxPoly({head.x - 59, 84, head.x + 59, 97}, 6), kGold);
  for (int i = 0; i < 5; ++i) {
    pen.Fill(EllipsePoly({head.x - 44 + 22.0f * i, 90.5f}, {3, 3}, 10), Shade(kGold, -0.4f));
  }
  // Cheeks.
  pen.Fill(EllipsePoly({124, 126}, {11, 7}), WithAlpha(Rgb(0xF27E6A), 0.5f));

  // Eyes and brows.
  const bool closed = face == Face::Blink;
  const Vec2 eyeBack{126, 112}, eyeFront{151, 110};
  if (face == Face::Ouch) {
    for (Vec2 c : {eyeBack, eyeFront}) {  // squeezed shut: > <
      pen.Line(c + Vec2{-6, -5}, c + Vec2{5, 0}, 4, kMouth);
      pen.Line(c + Vec2{5, 0}, c + Vec2{-6, 5}, 4, kMouth);
    }
  } else {
    pen.Eye(eyeBack, 8.5f, {1, 0.1f}, closed ? 0.0f : 1.0f);
    pen.Eye(eyeFront, 8.0f, {1, 0.1f}, closed ? 0.0f : 1.0f);
  }
  const float browTilt = face == Face::Shout ? 4.0f : -1.5f;
  const Color brow = Shade(kBeard, -0.25f);
  pen.Line({117, 101 - browTilt}, {133, 101 + browTilt}, 5.5f, brow);
  pen.Line({144, 100 + browTilt}, {159, 100 - browTilt}, 5.5f, brow);

  // A bushy beard: one blob with curls along its lower edge, the mouth in it.
  const Poly beard = SplinePoly(std::initializer_list<Vec2>{{98, 118},
                                                            {100, 142},
                                                            {112, 164},
                                                            {132, 178},
                                                            {156, 178},
                                                            {176, 164},
                                                            {184, 140},
                                                            {182, 124},
                                                            {168, 132},
                                                            {148, 136},
                                                            {128, 134},
                                                            {112, 128}});
  const Poly curls[4] = {EllipsePoly({110, 160}, {14, 14}), EllipsePoly({130, 178}, {15, 14}),
                         EllipsePoly({154, 180}, {15, 14}), EllipsePoly({174, 164}, {13, 13})};
  pen.EdgeOnly(beard, EdgeOf(kBeard));
  for (const Poly& c : curls) pen.EdgeOnly(c, EdgeOf(kBeard));
  for (const Poly& c : curls) pen.Shaded(c, kBeard, 0.1f, 0.25f);
  pen.Shaded(beard, kBeard, 0.22f, 0.1f);
  for (int i = 0; i < 3; ++i) {  // strands
    const Vec2 c{122.0f + 20.0f * i, 160.0f + (i % 2) * 4.0f};
    pen.Fill(ArcBandPoly(c, 6, 9, 0.3f, kPi - 0.3f), Shade(kBeard, -0.28f));
  }
  const Vec2 mouth{156, 150};
  switch (face) {
    case Face::Happy:
    case Face::Blink: {
      const Poly m = ArcBandPoly(mouth + Vec2{0, -6}, 0, 13, 0.0f, kPi, 16);
      pen.FlatBody(m, kMouth);
      pen.Fill(EllipsePoly(mouth + Vec2{0, 3.5f}, {6.5f, 3.2f}), Rgb(0xF27E6A));
      pen.Fill(RoundBoxPoly({mouth.x - 10, mouth.y - 6, mouth.x + 10, mouth.y - 2}, 2),
               Rgb(0xFFFFFF));
      break;
    }
    case Face::Shout:
      pen.FlatBody(EllipsePoly(mouth + Vec2{0, 2}, {13, 15}), kMouth);
      pen.Fill(EllipsePoly(mouth + Vec2{0, 10}, {8, 5}), Rgb(0xF27E6A));
      pen.Fill(RoundBoxPoly({mouth.x - 9, mouth.y - 12, mouth.x + 9, mouth.y - 7}, 2),
               Rgb(0xFFFFFF));
      break;
    case Face::Ouch:
      pen.FlatBody(EllipsePoly(mouth + Vec2{0, 2}, {6, 8}), kMouth);
      break;
  }
  const Poly mustache = SplinePoly(std::initializer_list<Vec2>{{130, 138},
                                                               {142, 128},
                                                               {158, 132},
                                                               {174, 126},
                                                               {186, 136},
                                                               {172, 141},
                                                               {158, 138},
                                                               {142, 144}});
  pen.Body(mustache, Shade(kBeard, 0.1f));
  pen.Body(EllipsePoly({170, 127}, {11, 9.5f}), Shade(kSkin, -0.06f));
  pen.Gloss({167, 122}, {5.5f, 3.5f}, 0.7f);
}

void DrawTorso(const Pen& body) {
  const Poly torso = EllipsePoly({112, 206}, {64, 56});
  body.Body(torso, kTunic, kAutoEdge, 0.18f, 0.25f);
  body.Fill(ArcBandPoly({112, 206}, 46, 56, 0.35f, kPi - 0.35f), Shade(kTunic, -0.25f));
  body.Body(RoundBoxPoly({52, 222, 172, 240}, 8), kBelt);
  body.Body(RoundBoxPoly({128, 218, 152, 244}, 5), kGold);
  body.Fill(RoundBoxPoly({134, 224, 146, 238}, 3), Shade(kGold, -0.35f));
  // Fur mantle over the shoulders.
  const Poly mantle = SplinePoly(std::initializer_list<Vec2>{{58, 180},
                                                             {70, 162},
                                                             {96, 152},
                                                             {128, 152},
                                                             {156, 160},
                                                             {166, 174},
                                                             {146, 178},
                                                             {120, 172},
                                                             {86, 180}});
  body.Body(mantle, kFur, kAutoEdge, 0.2f, 0.2f);
}

// Every piece of the hero, drawn once.
struct HeroParts {
  Part torso;
  Part heads[4];  // by Face; only those a clip uses are drawn
  Part legs[2];   // back, front; hip at (0, 0)
  Part upperArms[2], forearms[2];
  Part fists[2];  // around (0, 0)
};

HeroParts MakeParts(std::span<const Face> faces) {
  HeroParts p;
  p.torso = MakePart({40, 140, 184, 268}, DrawTorso);
  for (Face f : faces) {
    // Drawn a little back from the fists so that they never cover the face.
    p.heads[static_cast<int>(f)] = MakePart({36, 2, 188, 198}, [f](const Pen& pen) {
      DrawHead(pen.With(Translate({-8, 0})), f);
    });
  }
  for (int b = 0; b < 2; ++b) {
    const bool back = b == 0;
    p.legs[b] = MakePart({-24, -22, 32, 58}, [back](const Pen& pen) { DrawLeg(pen, back); });
    const float upper = back ? kBackUpperArm : kUpperArm;
    const float fore = back ? kBackForearm : kForearm;
    p.upperArms[b] = MakePart({-20, -20, upper + 20, 20},
                              [&](const Pen& pen) { DrawUpperArm(pen, upper, back); });
    p.forearms[b] =
        MakePart({-18, -18, fore + 18, 18}, [&](const Pen& pen) { DrawForearm(pen, fore, back); });
    p.fists[b] = MakePart({-22, -18, 22, 18}, [back](const Pen& pen) { DrawFist(pen, back); });
  }
  return p;
}

// A segment of `length` from `from` to `to`, stretched a little when they lie further apart.
Affine Segment(Vec2 from, Vec2 to, float length) {
  const Vec2 d = to - from;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y);
  return Translate(from) * RotateAbout({0, 0}, Atan2(d.y, d.x)) *
         ScaleAbout({0, 0}, {std::max(distance / length, 1.0f), 1.0f});
}

// Shoulder to fist through an elbow that bends downward (two-bone reach).
void StampArm(Canvas& canvas, const HeroParts& parts, Vec2 shoulder, Vec2 fist, bool back) {
  const int b = back ? 0 : 1;
  const float upper = back ? kBackUpperArm : kUpperArm;
  const float fore = back ? kBackForearm : kForearm;
  const Vec2 d = fist - shoulder;
  const float distance = std::sqrt(d.x * d.x + d.y * d.y);
  Vec2 elbow = Lerp(shoulder, fist, upper / (upper + fore));
  if (distance < upper + fore) {
    // Law of cosines for the angle at the shoulder; the elbow drops below the line.
    const float cosA = (upper * upper + distance * distance - fore * fore) / (2 * upper * distance);
    const float a = Atan2(d.y, d.x) + Acos(std::clamp(cosA, -1.0f, 1.0f));
    elbow = shoulder + Polar(a, upper);
  }
  Stamp(canvas, parts.upperArms[b], Segment(shoulder, elbow, upper));
  Stamp(canvas, parts.forearms[b], Segment(elbow, fist, fore));
}

Sprite MakeFrame(const HeroParts& parts, const HeroPose& pose) {
  Sprite sprite(kHeroWidth, kHeroHeight);
  Canvas canvas = sprite.canvas();
  const Affine bodyT = Translate(pose.shift) * RotateAbout(kFeet, pose.lean) *
                       ScaleAbout(kFeet, {1.0f / std::sqrt(pose.squash), pose.squash});
  const Vec2 backShoulder = bodyT.Apply({92, 176});
  const Vec2 frontShoulder = bodyT.Apply({146, 184});

  // Back to front: back arm, legs, torso, head, front arm, fists.
  StampArm(canvas, parts, backShoulder, kUpperFist, true);
  const float legSwing[2] = {pose.backLeg, pose.frontLeg};
  const Vec2 hips[2] = {{96, 236}, {130, 236}};
  for (int b = 0; b < 2; ++b) {
    Stamp(canvas, parts.legs[b],
          Translate(pose.shift + hips[b]) * RotateAbout({0, 0}, -legSwing[b]));
  }
  Stamp(canvas, parts.torso, bodyT);
  Stamp(canvas, parts.heads[static_cast<int>(pose.face)],
        bodyT * Translate({0, (1.0f - pose.squash) * 40.0f + pose.headDrop}));
  StampArm(canvas, parts, frontShoulder, kLowerFist, false);
  Stamp(canvas, parts.fists[0], Translate(kUpperFist));
  Stamp(canvas, parts.fists[1], Translate(kLowerFist));
  if (pose.flash > 0.0f) FlashPixels(sprite, {255, 70, 56, 255}, pose.flash);
  return sprite;
}

void AddClip(SpriteList& out, const HeroParts& parts, const char* clip, auto poseAt) {
  const std::string name = std::string("hero_") + clip;
  const int frames = ClipFrameCount(name);
  for (int i = 0; i < frames; ++i) {
    out.emplace_back(name + "_" + std::to_string(i), Trimmed(MakeFrame(parts, poseAt(i, frames))));
  }
}

HeroPose IdlePose(int i, int n) {
  const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
  HeroPose p;
  // Whole pixels only: the parts are copied, not resampled.
  p.shift = {0, std::round(-1.5f * (1 - Cos(t)))};
  p.headDrop = std::round(2.0f * Sin(t));
  p.face = i == n - 1 ? Face::Blink : Face::Happy;
  return p;
}

HeroPose WalkPose(int i, int n) {
  const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
  HeroPose p;
  p.frontLeg = 0.42f * Sin(t);
  p.backLeg = -0.42f * Sin(t);
  p.shift = {0, -7.0f * std::fabs(Cos(t))};
  p.lean = 0.05f;
  return p;
}

HeroPose HitedPose(int i, int) {
  constexpr float kFlash[] = {0.5f, 0.3f, 0.12f};
  constexpr float kLean[] = {-0.16f, -0.1f, -0.03f};
  HeroPose p;
  p.flash = kFlash[i % 3];
  p.lean = kLean[i % 3];
  p.shift = {-6.0f + 2.5f * i, 0};
  p.squash = 0.96f + 0.015f * i;
  p.face = Face::Ouch;
  return p;
}

HeroPose AttackPose(int i, int) {
  // Wind up, then throw the weight forward; the fists stay on the axe, so the body moves
  // only a little around them.
  constexpr float kLean[] = {-0.06f, 0.02f, 0.04f, 0.02f};
  constexpr float kShift[] = {-3.0f, 1.0f, 2.0f, 1.0f};
  constexpr float kCrouch[] = {0.98f, 0.96f, 0.95f, 0.98f};
  HeroPose p;
  p.lean = kLean[i % 4];
  p.shift = {kShift[i % 4], 0};
  p.frontLeg = -0.12f * (i > 0);
  p.backLeg = 0.15f * (i > 0);
  p.squash = kCrouch[i % 4];
  p.face = Face::Shout;
  return p;
}

}  // namespace

void AddHeroTasks(std::vector<ArtTask>& tasks) {
  // One task per clip, each drawing the parts (and only the faces) it poses.
  struct ClipPlan {
    const char* clip;
    HeroPose (*pose)(int, int);
    std::initializer_list<Face> faces;
  };
  const ClipPlan plans[] = {{"idle", IdlePose, {Face::Happy, Face::Blink}},
                            {"walk", WalkPose, {Face::Happy}},
                            {"hited", HitedPose, {Face::Ouch}},
                            {"attack", AttackPose, {Face::Shout}}};
  for (const ClipPlan& plan : plans) {
    const std::vector<Face> faces(plan.faces);
    tasks.push_back(
        [plan, faces](SpriteList& out) { AddClip(out, MakeParts(faces), plan.clip, plan.pose); });
  }
}

}  // namespace quorvel::art
