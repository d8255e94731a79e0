// A game on the headless host's deterministic services: memory save, manual clock, fixed seed,
// recorded audio and device, scripted web time. Tests tap by name and advance the clock as the
// runner does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/save_edit.hpp"
#include "core/save_ledger.hpp"
#include "core/web_time.hpp"
#include "hosts/headless/headless_game.hpp"
#include "ui/main_screen.hpp"

namespace quorvel::testing {

// 2026-12-30 12:00:00 UTC, 20:00 in UTC+8.
inline constexpr int64_t kTestUtc = 1'798'632'000;

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() : host(HeadlessOptions{kTestUtc, 480, 1, 60}) {}

  Services services() { return host.services(); }

  // Starts the game and runs its first frame.
  void Launch() { host.Launch(); }
  // Closes the game as a player would and starts it again on the same save.
  void Restart() { host.Restart(); }
  // Frames of `dt` seconds, the clock advancing with them unless it is held.
  void Frames(int count, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) host.Step(holdWallClock ? 0.0 : dt, dt);
  }
  void Wait(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  Game& gc() { return host.game(); }
  Scene& scene() { return host.scene(); }
  NodeHandle Find(std::string_view path) { return scene().Find(path); }
  const std::string& Text(std::string_view path) { return scene().At(Find(path)).label->text; }
  bool IsShown(std::string_view path) { return static_cast<bool>(Find(path)); }
  // Whether a node matches and shows, and the text of a shown label ("<not shown>" when none).
  bool Shown(std::string_view path) {
    const NodeHandle node = Find(path);
    return node && scene().ActiveInHierarchy(node);
  }
  std::string ShownText(std::string_view path) {
    return Shown(path) ? scene().At(Find(path)).label->text : "<not shown>";
  }
  // The texts of the live toasts, oldest first.
  std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (NodeHandle toast : scene().FindAll("MsgShow")) {
      texts.push_back(scene().At(toast).label->text);
    }
    return texts;
  }
  void Tap(std::string_view path) {
    const NodeHandle node = Find(path);
    ASSERT_TRUE(node) << path;
    const std::optional<Vec2> point = scene().PressPoint(node);
    ASSERT_TRUE(point) << path << " is covered";
    const Vec2 at = *point;
    scene().PointerDown(at);
    scene().PointerUp(at);
    Frames(1);
  }

  // The save as an outside editor sees it.
  void Set(std::string_view field, std::string_view value, int32_t index = -1) {
    std::string error;
    ASSERT_TRUE(SetSavedField(store, settings, field, index, value, error)) << error;
  }
  void Tamper(std::string_view key, std::string_view value) {
    std::string error;
    ASSERT_TRUE(TamperKey(store, settings, key, value, error)) << error;
  }
  int32_t StoredInt(std::string_view plainKey) {
    return store.GetInt(gc().save().ChangeNameAToB(plainKey), INT32_MIN);
  }
  std::string StoredText(std::string_view plainKey) {
    return store.GetString(gc().save().ChangeNameAToB(plainKey), "<absent>");
  }
  int64_t A() const { return settings.shadowAdd; }
  int64_t B() const { return settings.shadowDoubleAdd; }
  int64_t M() const { return settings.shadowMul; }

  HeadlessGame host;
  // Frames leave the wall clock where it is: the idle income, the day and the ad service stand
  // still, so that a test of a fight or a reward sees only the coins its own actions credit.
  bool holdWallClock = false;
  MemoryPrefStore& store = host.memoryStore;
  ManualClock& clock = host.clock;
  SeededRandom& random = host.random;
  RecordingAudio& audio = host.audio;
  ScriptedHttpClient& http = host.http;
  RecordingDevice& device = host.device;
  Settings& settings = host.settings;
};

}  // namespace quorvel::testing
