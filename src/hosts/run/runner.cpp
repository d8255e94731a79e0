// The headless runner: the game on the headless host, the command table and the `state` JSON.
#include "hosts/run/runner.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <locale>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <sstream>
#include <string_view>
#include <vector>

#include "art/art.hpp"
#include "battle/enemy.hpp"
#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "core/game_parts.hpp"
#include "core/save_code.hpp"
#include "core/save_edit.hpp"
#include "core/save_fingerprint.hpp"
#include "core/save_ledger.hpp"
#include "core/web_time.hpp"
#include "economy/ads_control.hpp"
#include "engine/compat.hpp"
#include "engine/png.hpp"
#include "engine/renderer.hpp"
#include "extras/extras_control.hpp"
#include "growth/axe_control.hpp"
#include "hosts/headless/headless_game.hpp"
#include "hosts/headless/swing_bot.hpp"
#include "platform/log.hpp"
#include "ui/msg_show.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

using Json = nlohmann::ordered_json;

struct CommandError {
  std::string reason;
};

// A float as the shortest decimal that reads back to it; doubles print that way already.
Json Number(float value) {
  if (!std::isfinite(value)) return nullptr;
  return ShortestDecimal(value);
}
template <class T>
Json Number(T value) {
  return value;
}

// The words of a text, split at spaces and tabs.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    const size_t end = std::min(text.find_first_of(" \t"), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

bool ParseInt64(std::string_view text, int64_t& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The longest a script line may be; a longer one is refused rather than read into memory.
constexpr size_t kMaxLineBytes = size_t{1} << 20;
// The longest stretch one `wait` or `frames` runs: a week of play.
constexpr double kMaxRunSeconds = 7 * 86400.0;
// The game counts time in whole seconds since 1970 in 32 bits.
constexpr int64_t kLastUtcSecond = INT32_MAX;

// A finite decimal number, the whole of `text`: digits with an optional '-', point and
// exponent ("2.5", "-1", "1e3"). Hex, "inf", "nan", a '+' and spaces are refused, and the
// locale never changes what a point means.
std::optional<double> ParseNumber(std::string_view text) {
  size_t at = 0;
  auto digits = [&] {
    const size_t from = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - from;
  };
  if (at < text.size() && text[at] == '-') ++at;
  size_t mantissa = digits();
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (digits() == 0) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  // The shape is checked above; the classic locale reads the point as a point everywhere (the
  // browser build's C++ library has no floating-point from_chars).
  std::istringstream in{std::string(text)};
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  if (in.fail() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double ParseSeconds(std::string_view text) {
  const std::optional<double> value = ParseNumber(text);
  if (!value || *value < 0) {
    throw CommandError{"'" + std::string(text) + "' is not a number of seconds"};
  }
  return *value;
}

// The length of a video for `ads video`: from 0 to the ad service's longest.
static_assert(LocalAdService::kMaxVideoSeconds == 600.0, "the refusal below names the longest");
double ParseVideoSeconds(std::string_view text) {
  const std::optional<double> value = ParseNumber(text);
  if (!value) throw CommandError{"'" + std::string(text) + "' is not a number of seconds"};
  if (*value < 0 || *value > LocalAdService::kMaxVideoSeconds) {
    throw CommandError{"a video plays from 0 to 600 seconds, not " + std::string(text)};
  }
  return *value;
}

// The pending ad's type as `state` prints it. Every ad type has its case: one added to the game
// without a name here stops the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
std::string TouchAdsTypeName(TouchAdsType type) {
  switch (type) {
    case TouchAdsType::Empty:
      return "Empty";
    case TouchAdsType::ShopDiamond:
      return "ShopDiamond";
    case TouchAdsType::AutoAddCoinTime:
      return "AutoAddCoinTime";
    case TouchAdsType::FightWinRewardMul:
      return "FightWinRewardMul";
    case TouchAdsType::FightLoseContinue:
      return "FightLoseContinue";
    case TouchAdsType::OffLine:
      return "OffLine";
    case TouchAdsType::SkillReset:
      return "SkillReset";
  }
  return std::to_string(static_cast<int32_t>(type));  // a value of no ad type
}
#pragma GCC diagnostic pop

// The ad network's behaviours, by their names in `ads`.
struct AdsMode {
  std::string_view name;
  LocalAdService::Mode mode;
};
constexpr AdsMode kAdsModes[] = {{"ready", LocalAdService::Mode::kReady},
                                 {"none", LocalAdService::Mode::kNone},
                                 {"fail", LocalAdService::Mode::kFail},
                                 {"skip", LocalAdService::Mode::kSkip}};

// Reads one line (without its '\n') into `line`; false at the end of the script. A line longer
// than kMaxLineBytes is refused.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  int c = buffer->sbumpc();
  if (c == std::char_traits<char>::eof()) return false;
  for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer->sbumpc()) {
    if (line.size() == kMaxLineBytes) throw CommandError{"the line is longer than 1 MB"};
    line.push_back(static_cast<char>(c));
  }
  return true;
}

// The length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does.
size_t Utf8SequenceLength(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  const size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
  const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  const auto second = static_cast<unsigned char>(text[i + 1]);
  if (second < low || second > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A text as JSON can hold it: each byte that is not part of well-formed UTF-8 is written as the
// four characters \xHH, so a damaged saved text still prints and shows where it is damaged.
std::string Utf8Safe(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8SequenceLength(text, i);
    if (length == 0) {
      const auto byte = static_cast<unsigned char>(text[i++]);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool ParseRunOptions(int argc, char** argv, RunOptions& options, std::string& error) {
  bool haveScript = false;
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    auto number = [&](int64_t& out, int64_t lo, int64_t hi) {
      std::string_view text;
      if (!value(text)) return false;
      if (!ParseInt64(text, out) || out < lo || out > hi) {
        error = std::string(arg) + " takes a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + std::string(text) + "'";
        return false;
      }
      return true;
    };
    std::string_view text;
    int64_t n = 0;
    if (arg == "--save") {
      if (!value(text)) return false;
      options.savePath = text;
    } else if (arg == "--settings") {
      if (!value(text)) return false;
      options.settingsPath = text;
    } else if (arg == "--utc") {
      if (!number(n, 0, INT32_MAX)) return false;
      options.utcSeconds = n;
    } else if (arg == "--tz") {
      if (!number(n, -14 * 60, 14 * 60)) return false;
      options.tzMinutes = static_cast<int32_t>(n);
    } else if (arg == "--seed") {
      if (!number(n, 0, INT64_MAX)) return false;
      options.seed = static_cast<uint64_t>(n);
    } else if (arg == "--fps") {
      if (!number(n, 1, 1000)) return false;
      options.fps = static_cast<int32_t>(n);
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      error = "unknown option " + std::string(arg);
      return false;
    } else if (haveScript) {
      error = "only one script can be run";
      return false;
    } else {
      options.script = arg;
      haveScript = true;
    }
  }
  return true;
}

struct Runner::State {
  State(const RunOptions& o, const SaveOpener& openSave)
      : options(o),
        host(HeadlessOptions{o.utcSeconds.value_or(
                                 std::chrono::duration_cast<std::chrono::seconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()),
                             o.tzMinutes, o.seed, o.fps},
             o.settingsPath.empty() ? Settings::Defaults() : LoadSettingsFile(o.settingsPath),
             OpenSave(o.savePath, openSave)) {
    // A save written with other constants is neither played nor changed.
    if (CheckSaveConstants(host.store(), host.settings) == SaveConstants::Differ) {
      throw CommandError{SaveConstantsRefusal(o.savePath, o.settingsPath)};
    }
    host.Launch();
  }

  static std::unique_ptr<PrefStore> OpenSave(const std::string& path, const SaveOpener& open) {
    if (path.empty()) return nullptr;
    if (!open) throw CommandError{"this runner keeps its save in memory only (no --save)"};
    std::string error;
    std::unique_ptr<PrefStore> store = open(path, error);
    if (!store) throw CommandError{"cannot open the save " + path + ": " + error};
    return store;
  }

  PrefStore& store() { return host.store(); }
  void Frames(int64_t count) { host.Frames(count); }
  Scene& scene() { return host.scene(); }
  Game& control() { return host.game(); }

  NodeHandle Find(std::string_view path) {
    const std::vector<NodeHandle> found = scene().FindAll(path);
    if (found.empty()) throw CommandError{"no active node matches " + std::string(path)};
    if (found.size() > 1) {
      throw CommandError{std::string(path) + " matches " + std::to_string(found.size()) +
                         " nodes: " + scene().PathOf(found[0]) + ", " + scene().PathOf(found[1])};
    }
    return found[0];
  }

  // Where a finger reaches the node: its centre, or else the first uncovered spot of it.
  Vec2 PointAt(NodeHandle node, std::string_view path) {
    if (const std::optional<Vec2> at = scene().PressPoint(node)) return *at;
    const NodeHandle top = scene().TopAt(scene().WorldCenter(node));
    if (!top || top == node) throw CommandError{std::string(path) + " takes no press"};
    throw CommandError{std::string(path) + " is covered by " + scene().PathOf(top)};
  }

  Node& Label(std::string_view path) {
    Node& node = scene().At(Find(path));
    if (!node.label) throw CommandError{std::string(path) + " is not a label"};
    return node;
  }

  Json StateJson() {
    Json j = Json::object();
    Json shadows = Json::object();
    control().save().VisitSavedFields([&](const SavedField& field) {
      auto scalar = [](const SavedScalar& v) -> Json {
        if (const int64_t* n = std::get_if<int64_t>(&v)) return *n;
        return Utf8Safe(std::get<std::string>(v));
      };
      Json& into = field.isShadow ? shadows : j;
      if (!field.isList) {
        into[std::string(field.name)] = scalar(field.values[0]);
        return;
      }
      Json list = Json::array();
      for (const SavedScalar& v : field.values) list.push_back(scalar(v));
      into[std::string(field.name)] = list;
    });
    j["shadows"] = shadows;
    Json hero = Json::object();
    VisitHeroProperty(control().axes().GetHeroProperty(),
                      [&](const char* name, auto value) { hero[name] = Number(value); });
    j["hero"] = hero;
    Json views = Json::array();
    Json toasts = Json::array();
    scene().Walk(scene().root(), [&](Node& node) {
      if (!node.behaviour() || !scene().ActiveInHierarchy(node.handle())) return;
      if (dynamic_cast<MsgShow*>(node.behaviour())) {
        toasts.push_back(node.label ? Utf8Safe(node.label->text) : "");
      } else if (const View* view = dynamic_cast<View*>(node.behaviour())) {
        views.push_back(ViewClassName(*view));
      }
    });
    j["views"] = views;
    j["toasts"] = toasts;
    if (const Fight* fight = control().battle().GetFightViewObj()) j["fight"] = FightJson(*fight);
    j["paused"] = control().pause().GetIsGamePause();
    j["music"] = host.audio.IsPlaying() ? host.audio.Clip() : "";
    j["musicStarted"] =
        std::vector<std::string>(host.audio.music.begin() + musicSeen, host.audio.music.end());
    j["effects"] = std::vector<std::string>(host.audio.effects.begin() + effectsSeen,
                                            host.audio.effects.end());
    j["adsCDTimeLeft"] = control().ads().GetAdsCDTimeLeft();
    j["pendingAdsType"] = TouchAdsTypeName(control().ads().GetPendingAdsType());
    j["adLoads"] = host.ads.LoadCount();
    j["adShows"] = host.ads.ShowCount();
    j["opened"] = std::vector<std::string>(host.device.openedUrls.begin() + openedSeen,
                                           host.device.openedUrls.end());
    j["certAsking"] = host.antiAddiction.IsAsking();
    musicSeen = host.audio.music.size();
    effectsSeen = host.audio.effects.size();
    openedSeen = host.device.openedUrls.size();
    return j;
  }

  // The open fight: its state, the hero's and the current enemy's hit points, enemies left
  // (the current one included), the axe's length, where the enemy stands, and what a swing at it
  // measures (battle units from the hero's fists): the hit zone, the blade, its reach now and
  // the reach a second of holding adds.
  static Json FightJson(const Fight& fight) {
    Json j = {{"state", FightStateName(fight.GetFightState())},
              {"heroHp", fight.GetPropertyHpNow()},
              {"heroHpMax", fight.GetPropertyHpMax()}};
    const Enemy* enemy = fight.GetEnemy();
    j["enemyHp"] = enemy ? Json(enemy->GetEnemyHpNow()) : Json(nullptr);
    j["enemyHpMax"] = enemy ? Json(enemy->GetEnemyHpMax()) : Json(nullptr);
    j["enemyX"] = enemy ? Number(fight.EnemyPosNow().x) : Json(nullptr);
    j["enemiesLeft"] = fight.GetLeftEnemyNum();
    j["axeLength"] = Number(fight.GetAxeLengthNow());
    if (const std::optional<Fight::SwingGeometry> swing = fight.GetSwingGeometry()) {
      j["hitZone"] = {Number(swing->hitZoneNear), Number(swing->hitZoneFar)};
      j["blade"] = Number(swing->blade);
      j["reach"] = Number(swing->reach);
      j["reachPerSecond"] = Number(swing->reachPerSecond);
    } else {
      for (const char* key : {"hitZone", "blade", "reach", "reachPerSecond"}) j[key] = nullptr;
    }
    return j;
  }

  // The named fields of the state, in the order asked; all of it when none is named.
  Json StateFields(std::string_view names) {
    Json all = StateJson();
    if (names.empty()) return all;
    Json some = Json::object();
    for (const std::string_view name : Words(names)) {
      const std::string key(name);
      if (!all.contains(key)) throw CommandError{"state has no field " + key};
      some[key] = all[key];
    }
    return some;
  }

  // The active nodes under `from`, a line each: path, kind, whether a press reaches it now, and
  // its bounding rectangle in the pixels of the 720 x 1280 frame (left, top, width, height).
  void PrintNodes(NodeHandle from, std::ostream& out) {
    scene().WalkActive(from, [&](Node& node, const Affine& world) {
      const char* kind = node.button      ? "button"
                         : node.touchArea ? "touch"
                         : node.label     ? "label"
                         : node.image     ? "image"
                                          : "node";
      const bool pressable = (node.button && node.button->interactable) || node.touchArea;
      const bool takesInput = pressable && scene().PressPoint(node.handle()).has_value();
      const Rect r = node.LocalRect();
      float left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
      for (const Vec2 corner : {Vec2{r.left, r.bottom}, Vec2{r.right, r.bottom},
                                Vec2{r.left, r.top}, Vec2{r.right, r.top}}) {
        const Vec2 p = world.Apply(corner);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
      }
      // Canvas units are the frame's pixels, origin at its centre, y up.
      const long x = std::lround(left + kCanvasWidth / 2.0f);
      const long y = std::lround(kCanvasHeight / 2.0f - top);
      out << scene().PathOf(node.handle()) << " " << kind << " " << (takesInput ? "input" : "-")
          << " " << x << " " << y << " " << std::lround(right - left) << " "
          << std::lround(top - bottom) << "\n";
    });
  }

  Json StoreJson() {
    Json j = Json::object();
    for (const PrefEntry& e : store().Entries()) {
      if (const int32_t* n = std::get_if<int32_t>(&e.value)) {
        j[Utf8Safe(e.key)] = *n;
      } else {
        j[Utf8Safe(e.key)] = Utf8Safe(std::get<std::string>(e.value));
      }
    }
    return j;
  }

  // Renders the current frame at the design size into a PNG; the renderer is made at first use.
  void Shot(const std::string& path) {
    if (!renderKit) renderKit = std::make_unique<RenderKit>();
    renderKit->renderer.Invalidate();
    renderKit->renderer.Render(scene(), renderKit->atlas, renderKit->canvas);
    if (!WritePng(renderKit->canvas, path)) throw CommandError{"cannot write " + path};
  }

  // Every sprite and effect frame laid out on one sheet, as a PNG.
  void ArtSheet(const std::string& path) {
    if (!renderKit) renderKit = std::make_unique<RenderKit>();
    const IntSize size = ArtSheetSize(renderKit->atlas);
    Canvas sheet(size.width, size.height);
    DrawArtSheet(renderKit->atlas, sheet);
    if (!WritePng(sheet, path)) throw CommandError{"cannot write " + path};
  }

  struct RenderKit {
    RenderKit() : canvas(static_cast<int>(kCanvasWidth), static_cast<int>(kCanvasHeight)) {
      GenerateArt(atlas);
    }
    SpriteAtlas atlas;
    Renderer renderer;
    Canvas canvas;
  };

  RunOptions options;
  HeadlessGame host;
  std::unique_ptr<RenderKit> renderKit;
  size_t musicSeen = 0;
  size_t effectsSeen = 0;
  size_t openedSeen = 0;
};

namespace {

// What may follow a command's words on its line.
enum class Tail : uint8_t {
  kNothing,
  kText,          // the rest of the line, which may hold spaces, is one more argument
  kOptionalWord,  // one more word may follow
  kOptionalText,  // the rest of the line, if any, is one more argument
};

// One command: its name, its usage line, the words it takes, what may follow them, and its
// handler, which throws CommandError to fail.
struct Command {
  using Args = std::span<const std::string_view>;
  std::string_view name;
  std::string_view usage;
  int words;
  Tail tail;
  void (*run)(Runner::State&, Args, std::ostream&);
};

using Args = Command::Args;
using State = Runner::State;

// Refuses to move the clock past the last second the game can count.
void CheckClockReaches(State& st, double seconds) {
  if (NowSeconds(st.host.clock) + seconds > static_cast<double>(kLastUtcSecond)) {
    throw CommandError{"the clock would pass 2038-01-19 03:14:07 UTC, the last second it keeps"};
  }
}

// Runs `frames` frames, `seconds` of play, within a week and the clock's range.
void RunFor(State& st, double seconds, int64_t frames) {
  if (seconds > kMaxRunSeconds) {
    throw CommandError{"at most a week (604800 seconds) of frames runs at once"};
  }
  CheckClockReaches(st, seconds);
  st.Frames(frames);
}

constexpr Command kCommands[] = {
    {"tap", "tap PATH", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       const NodeHandle node = st.Find(a[0]);
       const Node& n = st.scene().At(node);
       if (!n.button || !n.button->interactable) {
         throw CommandError{std::string(a[0]) + " is not an active button"};
       }
       const Vec2 at = st.PointAt(node, a[0]);
       st.scene().PointerDown(at);
       st.scene().PointerUp(at);
       st.Frames(1);
     }},
    {"down", "down PATH", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       st.scene().PointerDown(st.PointAt(st.Find(a[0]), a[0]));
       st.Frames(1);
     }},
    {"up", "up PATH", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       // Where `down` pressed; a touch area takes its up anywhere.
       const NodeHandle node = st.Find(a[0]);
       st.scene().PointerUp(st.scene().PressPoint(node).value_or(st.scene().WorldCenter(node)));
       st.Frames(1);
     }},
    {"wait", "wait SECONDS", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       const double seconds = ParseSeconds(a[0]);
       RunFor(st, seconds, seconds > kMaxRunSeconds ? 0 : std::llround(seconds * st.host.fps()));
     }},
    {"frames", "frames N", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       int64_t n = 0;
       if (!ParseInt64(a[0], n) || n < 0) throw CommandError{"frames takes a count"};
       RunFor(st, static_cast<double>(n) / st.host.fps(), n);
     }},
    {"sleep", "sleep SECONDS", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       const double seconds = ParseSeconds(a[0]);
       CheckClockReaches(st, seconds);
       st.host.clock.AdvanceSeconds(seconds);
     }},
    {"restart", "restart", 0, Tail::kNothing,
     [](State& st, Args, std::ostream&) { st.host.Restart(); }},
    {"text", "text PATH", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream& o) { o << st.Label(a[0]).label->text << "\n"; }},
    {"expect", "expect PATH TEXT", 1, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       const std::string expected = Unescape(a[1]);
       const std::string& actual = st.Label(a[0]).label->text;
       if (actual != expected) {
         throw CommandError{"expected \"" + expected + "\", " + std::string(a[0]) + " shows \"" +
                            actual + "\""};
       }
     }},
    {"state", "state [FIELD...]", 0, Tail::kOptionalText,
     [](State& st, Args a, std::ostream& o) {
       o << st.StateFields(a.empty() ? std::string_view{} : a[0]).dump() << "\n";
     }},
    {"nodes", "nodes [PATH]", 0, Tail::kOptionalWord,
     [](State& st, Args a, std::ostream& o) {
       st.PrintNodes(a.empty() ? st.scene().root() : st.Find(a[0]), o);
     }},
    {"store", "store", 0, Tail::kNothing,
     [](State& st, Args, std::ostream& o) { o << st.StoreJson().dump() << "\n"; }},
    {"set", "set FIELD VALUE", 1, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       std::string_view field = a[0];
       int64_t index = -1;
       if (const size_t open = field.find('['); open != std::string_view::npos) {
         if (field.back() != ']' ||
             !ParseInt64(field.substr(open + 1, field.size() - open - 2), index)) {
           throw CommandError{"a list entry is written name[index]"};
         }
         field = field.substr(0, open);
       }
       std::string error;
       if (!GameCouldStore(field, a[1], error)) throw CommandError{error};
       // Clamped, not cut to 32 bits: [4294967299] must not name entry [3].
       index = std::clamp<int64_t>(index, INT32_MIN, INT32_MAX);
       if (!SetSavedField(st.store(), st.host.settings, field, static_cast<int32_t>(index), a[1],
                          error)) {
         throw CommandError{error};
       }
     }},
    {"tamper", "tamper KEY VALUE", 1, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       std::string error;
       if (!TamperKey(st.store(), st.host.settings, a[0], a[1], error)) throw CommandError{error};
     }},
    {"export", "export FILE", 0, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       std::ofstream out{std::string(a[0])};
       out << ExportSaveCode(st.store(), st.host.settings) << "\n";
       if (!out.flush()) throw CommandError{"cannot write " + std::string(a[0])};
     }},
    {"import", "import FILE", 0, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       std::ifstream in{std::string(a[0])};
       if (!in.is_open()) throw CommandError{"cannot read " + std::string(a[0])};
       // A little more than a code can hold: a longer file is refused as a longer paste is.
       std::string code(kSaveCodeMaxLength + 2, '\0');
       in.read(code.data(), static_cast<std::streamsize>(code.size()));
       code.resize(static_cast<size_t>(in.gcount()));
       // As a paste from the clipboard: refused with a toast, or the question before the save
       // is replaced (tap SaveReplace/panel/ClickOkBtn).
       st.host.game().extras().ImportSaveCode(code);
       st.Frames(1);
     }},
    {"backups", "backups", 0, Tail::kNothing,
     [](State& st, Args, std::ostream& o) {
       for (const RestorePoint& point : RestoreChoices(st.store(), st.host.settings)) {
         const SaveSummary summary =
             SummariseSave(ReadSaveCode(point.code, st.host.settings).entries, st.host.settings);
         o << nlohmann::json{{"time", point.utcSeconds},
                             {"stage", summary.stage},
                             {"coins", summary.coins}}
                  .dump()
           << "\n";
       }
     }},
    {"net", "net on|off", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       if (a[0] != "on" && a[0] != "off") throw CommandError{"net takes on or off"};
       st.host.device.networkReachable = st.host.http.reachable = a[0] == "on";
     }},
    {"ads", "ads ready|none|fail|skip|video SECONDS", 1, Tail::kOptionalWord,
     [](State& st, Args a, std::ostream&) {
       if (a[0] == "video") {
         if (a.size() < 2) throw CommandError{"usage: ads video SECONDS"};
         st.host.ads.SetVideoSeconds(ParseVideoSeconds(a[1]));
         return;
       }
       const AdsMode* mode = std::find_if(std::begin(kAdsModes), std::end(kAdsModes),
                                          [&](const AdsMode& m) { return m.name == a[0]; });
       if (mode == std::end(kAdsModes)) {
         throw CommandError{"ads takes ready, none, fail, skip or video SECONDS"};
       }
       if (a.size() > 1) throw CommandError{"usage: ads ready|none|fail|skip"};
       st.host.ads.SetMode(mode->mode);
     }},
    {"swing", "swing [all]", 0, Tail::kOptionalWord,
     [](State& st, Args a, std::ostream&) {
       if (!a.empty() && a[0] != "all") throw CommandError{"usage: swing [all]"};
       const bool swung =
           a.empty() ? SwingPerfectly(st.host) >= 0 : SwingUntilFightOver(st.host) > 0;
       if (!swung) throw CommandError{"no fight waits for a swing"};
     }},
    {"shot", "shot FILE.png", 0, Tail::kText,
     [](State& st, Args a, std::ostream&) {
       if (!a[0].ends_with(".png"))
         throw CommandError{"shot writes a .png file, not " + std::string(a[0])};
       st.Shot(std::string(a[0]));
     }},
    {"artsheet", "artsheet FILE.png", 0, Tail::kText,
     [](State& st, Args a, std::ostream&) { st.ArtSheet(std::string(a[0])); }},
    {"cert", "cert CODE [MESSAGE]", 1, Tail::kOptionalText,
     [](State& st, Args a, std::ostream&) {
       int64_t code = 0;
       if (!ParseInt64(a[0], code) || code < INT32_MIN || code > INT32_MAX) {
         throw CommandError{"cert takes a 32-bit result code (500, 1030, 1050, 9002, ...)"};
       }
       st.host.antiAddiction.QueueResult(static_cast<int32_t>(code),
                                         a.size() > 1 ? std::string(a[1]) : std::string());
     }},
    {"webtime", "webtime SECONDS|nodate|fail", 1, Tail::kNothing,
     [](State& st, Args a, std::ostream&) {
       int64_t seconds = 0;
       if (a[0] == "nodate") {
         st.host.http.AnswerWithoutDate();
       } else if (a[0] == "fail") {
         st.host.http.FailRequests();
       } else if (ParseInt64(a[0], seconds) && seconds >= 0 && seconds <= kLastUtcSecond) {
         st.host.AnswerWebTime(seconds - NowSeconds(st.host.clock));
       } else {
         throw CommandError{"webtime takes UTC seconds (0 to 2147483647), nodate or fail"};
       }
     }},
};

// Splits a script line into its command and arguments; null for a blank line or a comment.
const Command* ParseLine(std::string_view rest, std::vector<std::string_view>& args) {
  auto trimFront = [&] {
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  };
  auto word = [&] {
    trimFront();
    const size_t end = rest.find_first_of(" \t");
    const std::string_view w = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    return w;
  };
  trimFront();
  if (rest.empty() || rest.front() == '#') return nullptr;
  const std::string_view name = word();
  const Command* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                        [&](const Command& c) { return c.name == name; });
  if (command == std::end(kCommands)) {
    throw CommandError{"unknown command '" + std::string(name) + "'"};
  }
  const CommandError usage{"usage: " + std::string(command->usage)};
  args.clear();
  for (int i = 0; i < command->words; ++i) {
    const std::string_view w = word();
    if (w.empty()) throw usage;
    args.push_back(w);
  }
  trimFront();
  if (command->tail == Tail::kText) {
    if (rest.empty()) throw usage;
    args.push_back(rest);
    return command;
  }
  if (command->tail == Tail::kOptionalText) {
    if (!rest.empty()) args.push_back(rest);
    return command;
  }
  if (command->tail == Tail::kOptionalWord && !rest.empty()) args.push_back(word());
  trimFront();
  if (!rest.empty()) throw usage;
  return command;
}

}  // namespace

Runner::Runner(const RunOptions& options, const SaveOpener& openSave)
    : state_(std::make_unique<State>(options, openSave)) {}
Runner::~Runner() = default;

int Runner::Execute(std::istream& script, std::ostream& out, std::ostream& err) {
  std::string line;
  std::vector<std::string_view> args;
  for (int lineNumber = 1;; ++lineNumber) {
    try {
      // What the last command printed is out before the next line is waited for, so a program
      // can drive the runner through a pipe, command by command.
      out.flush();
      if (!ReadLine(script, line)) break;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (const Command* command = ParseLine(line, args)) command->run(*state_, args, out);
    } catch (const CommandError& e) {
      // A reason quotes the script, which may hold anything: it is written as the log would.
      err << "line " << lineNumber << ": " << LogReadable(e.reason) << "\n";
      return 1;
    }
  }
  if (!state_->host.Close()) {
    err << "quorvel run: the save refused the last changes at close\n";
    return 1;
  }
  return 0;
}

int RunScriptCommand(int argc, char** argv, const SaveOpener& openSave) {
  RunOptions options;
  std::string error;
  if (!ParseRunOptions(argc, argv, options, error)) {
    std::cerr << "quorvel run: " << LogReadable(error) << "\n"
              << "usage: " << kRunUsage << "\n";
    return 2;
  }
  std::ifstream file;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::cerr << "quorvel run: cannot read " << LogReadable(options.script) << "\n";
      return 2;
    }
  }
  std::istream& script = options.script == "-" ? std::cin : file;
  try {
    Runner runner(options, openSave);
    return runner.Execute(script, std::cout, std::cerr);
  } catch (const CommandError& e) {
    std::cerr << "quorvel run: " << LogReadable(e.reason) << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "quorvel run: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace quorvel
