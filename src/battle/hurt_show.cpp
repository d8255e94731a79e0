// Floating combat text.
#include "battle/hurt_show.hpp"

#include "engine/builder.hpp"
#include "ui/palette.hpp"

namespace quorvel {

namespace {
constexpr float kEdgeX = 200.0f;  // texts beyond this drift back toward the middle
}  // namespace

void HurtShow::Init(Random& random) {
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
  if (nowTime >= showTime) scene().Destroy(this->node());
}

HurtShow& CreateHurtShow(Scene& scene, NodeHandle parent, Vec2 pos, const std::string& text,
                         Random& random) {
  NodeBuilder root = Build(scene, "HurtShow", parent);
  root.At(pos.x, pos.y).Size(360, 120).Text(text, 30, palette::kCounterText);
  root.node().label->outline = palette::kToastShadow;
  auto& show = scene.Attach<HurtShow>(root.handle());
  show.Init(random);
  return show;
}

}  // namespace quorvel
