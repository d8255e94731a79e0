// Floating combat text and its three looks.
#include "battle/hurt_show.hpp"

#include <algorithm>
#include <charconv>

#include "engine/builder.hpp"
#include "ui/palette.hpp"

namespace quorvel {

namespace {

constexpr float kEdgeX = 200.0f;     // texts beyond this drift back toward the middle
constexpr float kLineHeight = 1.3f;  // of a line, in font sizes
constexpr float kPopTime = 0.15f;    // seconds a perfect hit's text takes to settle
constexpr float kPopFrom = 1.3f;     // its size at first, times its settled size

struct Look {
  float scale;
  Color tint;
};

// Plain: the text's own colours. Perfect: gold, large. Miss: greyed and smaller.
constexpr Look kLooks[] = {
    {1.25f, {255, 255, 255, 255}}, {1.7f, {255, 210, 60, 255}}, {1.1f, {190, 190, 190, 255}}};

const Look& LookOf(HurtStyle style) {
  return kLooks[static_cast<size_t>(style)];
}

// The scale a text starts at: a perfect hit's pops in larger, then settles.
float StartScale(HurtStyle style) {
  return LookOf(style).scale * (style == HurtStyle::Perfect ? kPopFrom : 1.0f);
}

}  // namespace

float HurtTextScale(HurtStyle style) {
  return LookOf(style).scale;
}

float HurtTextHeight(const std::string& text, HurtStyle style) {
  const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  float size = 0.0f;
  constexpr std::string_view kTag = "<size=";
  for (size_t at = text.find(kTag); at != std::string::npos; at = text.find(kTag, at + 1)) {
    int value = 0;
    const char* first = text.data() + at + kTag.size();
    if (std::from_chars(first, text.data() + text.size(), value).ec == std::errc{}) {
      size = std::max(size, static_cast<float>(value));
    }
  }
  if (size <= 0.0f) size = 30.0f;
  return static_cast<float>(lines) * size * kLineHeight * StartScale(style);
}

void HurtShow::Init(Random& random, HurtStyle _style) {
  style = _style;
  const float x = self().position.x;
  if (x < -kEdgeX) {
    xDir = random.Range(0.5f, 1.0f);
  } else if (x > kEdgeX) {
    xDir = random.Range(-1.0f, -0.5f);
  } else {
    xDir = random.Range(-0.5f, 0.5f);
  }
}

void HurtShow::Update(float dt) {
  Node& node = self();
  node.position.x += speed * dt * xDir;
  node.position.y += speed * dt;
  nowTime += dt;
  if (style == HurtStyle::Perfect) {
    const float settle = std::min(nowTime / kPopTime, 1.0f);
    const float scale = HurtTextScale(style) * (kPopFrom + (1.0f - kPopFrom) * settle);
    node.scale = {scale, scale};
  }
  if (nowTime >= showTime) scene().Destroy(this->node());
}

HurtShow& CreateHurtShow(Scene& scene, NodeHandle parent, Vec2 pos, const std::string& text,
                         Random& random, HurtStyle style) {
  const Look& look = LookOf(style);
  const float scale = StartScale(style);
  NodeBuilder root = Build(scene, "HurtShow", parent);
  // As tall as its lines, so that its rectangle is where it draws.
  root.At(pos.x, pos.y)
      .Size(360, HurtTextHeight(text, style) / scale)
      .Scale(scale, scale)
      .Text(text, 30, palette::kCounterText)
      .Outline(palette::kTextOutline);
  root.node().label->tint = look.tint;
  auto& show = scene.Attach<HurtShow>(root.handle());
  show.Init(random, style);
  return show;
}

}  // namespace quorvel
