// Fuzz target: scripts of the headless runner. Input: the script's text, run on a fresh in-memory
// save at a fixed time. Before it runs, the script is kept to what one input can afford: every
// `wait`, `frames` and `sleep` within a budget, and `shot` and `artsheet` left out (they write
// files, and drawing every sprite of the game takes seconds under the sanitizers). Any script
// ends with the exit code 0 or 1, never with an exception.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "fuzz_target.hpp"
#include "hosts/run/runner.hpp"

namespace {

using namespace quorvel;

constexpr int64_t kFps = 60;
constexpr int64_t kFrameBudget = 20 * kFps;            // frames one script may run
constexpr double kLongestSleep = 10.0 * 365 * 86'400;  // seconds: ten years in the background
constexpr int kMaxLines = 200;

// The runner's own splitting of a line: words between spaces and tabs.
struct Line {
  std::string_view text;
  std::string_view Word() {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const size_t end = std::min(text.find_first_of(" \t"), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
  }
};

// The number a `wait` or `sleep` argument reads as, when it is one the runner takes.
std::optional<double> Seconds(std::string_view word) {
  const std::string s(word);
  char* end = nullptr;
  const double value = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

std::string Number(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

// The script as it may run here: each line as written or with its count kept within what is
// left of the frame budget.
std::string Bounded(std::string_view script) {
  std::string out;
  int64_t frames = 0;
  int lines = 0;
  while (!script.empty() && lines++ < kMaxLines) {
    const size_t end = std::min(script.find('\n'), script.size());
    std::string_view text = script.substr(0, end);
    script.remove_prefix(std::min(end + 1, script.size()));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

    Line line{text};
    const std::string_view command = line.Word();
    const std::string_view argument = line.Word();
    const bool lone = line.Word().empty();  // nothing after the argument
    const int64_t left = std::max<int64_t>(kFrameBudget - frames, 0);
    std::string kept(text);
    if (command == "shot" || command == "artsheet") continue;
    if (command == "wait" && lone) {
      if (const std::optional<double> s = Seconds(argument)) {
        const double bounded = std::min(*s, static_cast<double>(left) / kFps);
        kept = "wait " + Number(bounded);
        frames += std::llround(bounded * kFps);
      }
    } else if (command == "frames" && lone) {
      char* tail = nullptr;
      const std::string n(argument);
      const long long count = std::strtoll(n.c_str(), &tail, 10);
      if (!n.empty() && tail == n.c_str() + n.size() && count >= 0) {
        kept = "frames " + std::to_string(std::min<int64_t>(count, left));
        frames += std::min<int64_t>(count, left);
      }
    } else if (command == "sleep" && lone) {
      if (const std::optional<double> s = Seconds(argument)) {
        kept = "sleep " + Number(std::min(*s, kLongestSleep));
      }
    } else if (command == "tap" || command == "down" || command == "up") {
      ++frames;
    } else if (command == "restart") {
      frames += 2;
    }
    out += kept;
    out += '\n';
  }
  return out;
}

}  // namespace

QUORVEL_FUZZ_TARGET(runner_script) {
  fuzz::QuietLog quiet;
  std::istringstream script(Bounded(std::string_view(reinterpret_cast<const char*>(data), size)));
  RunOptions options;
  options.utcSeconds = 1'798'632'000;  // 2026-12-30 12:00:00 UTC
  options.fps = kFps;
  Runner runner(options, SaveOpener{});
  std::ostringstream out, err;
  const int code = runner.Execute(script, out, err);
  FUZZ_CHECK(code == 0 || code == 1);
  return 0;
}
