// Fuzz target: the readers of saved texts — an axe's property string, its lock string and the
// 64-bit numbers the save keeps as decimal text. Input: the axe, the stage reached, the axe's
// level, a property text, a lock text, a long row and its text, then presses inside the axe's
// detail view. The readers are checked on their own (entries in range, numbers as a plain
// decimal reader reads them), then the game loads the save, must show the values it read, opens
// the axe's detail view (which reads the lock string) and takes the presses.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/save_access.hpp"
#include "core/save_edit.hpp"
#include "core/save_ledger.hpp"
#include "fuzz_target.hpp"
#include "game_driver.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"

namespace {

using namespace quorvel;

// What a plain decimal reader makes of a long text: an optional '-', one digit or more, nothing
// else, and within 64 bits.
std::optional<int64_t> PlainDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  // Accumulated negatively: the negative range is one larger.
  int64_t value = 0;
  for (char c : digits) {
    const int64_t digit = c - '0';
    if (value < (INT64_MIN + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (!negative) {
    if (value == INT64_MIN) return std::nullopt;
    value = -value;
  }
  return value;
}

void CheckPropertyReader(std::string_view properties) {
  const int32_t counted = CountedPropertyEntries(properties);
  FUZZ_CHECK(counted == static_cast<int32_t>(std::min<size_t>(properties.size() / 4, 5)));
  for (int32_t i = 0; i < counted; ++i) {
    const PropertyEntry entry = PropertyEntryAt(properties, i);
    const std::string_view stored = properties.substr(static_cast<size_t>(i) * 4, 4);
    if (entry.code == -1) {
      FUZZ_CHECK(entry.quality == 0);
      FUZZ_CHECK(entry.type() == PropertyType::Unknown);
      FUZZ_CHECK(
          !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }));
      continue;
    }
    FUZZ_CHECK(entry.code >= 0 && entry.code <= 99 && entry.quality >= 0 && entry.quality <= 99);
    const char digits[4] = {char('0' + entry.code / 10), char('0' + entry.code % 10),
                            char('0' + entry.quality / 10), char('0' + entry.quality % 10)};
    FUZZ_CHECK(stored == std::string_view(digits, 4));
  }
}

// The saved 64-bit rows: three values and their shadows.
std::vector<const SaveRow*> LongRows() {
  std::vector<const SaveRow*> rows;
  for (const SaveRow& row : SaveTable()) {
    if (row.kind == StoredKind::Long) rows.push_back(&row);
  }
  return rows;
}

int64_t LoadedNumber(const GameAccess& control, std::string_view key) {
  int64_t loaded = 0;
  control.save().VisitSavedFields([&](const SavedField& field) {
    if (field.name == key) loaded = std::get<int64_t>(field.values[0]);
  });
  return loaded;
}

constexpr int32_t kStages[] = {1, 11, 301, 1601, 6001, 20'000};
constexpr size_t kMaxPresses = 24;

}  // namespace

QUORVEL_FUZZ_TARGET(save_readers) {
  fuzz::QuietLog quiet;
  fuzz::FuzzInput in(data, size);
  const int32_t axe = static_cast<int32_t>(in.Below(kAxeCount));
  const int32_t stage = kStages[in.Below(std::size(kStages))];
  const int32_t level = in.Bits<int32_t>();  // a level whose shadow overflows is refused below
  const std::string properties(in.Text(32));
  const std::string lock(in.Text(16));
  static const std::vector<const SaveRow*> kLongRows = LongRows();
  const SaveRow& longRow = *kLongRows[in.Below(static_cast<uint32_t>(kLongRows.size()))];
  const std::string longText(in.Text(32));

  CheckPropertyReader(properties);
  const std::optional<int64_t> plain = PlainDecimal(longText);
  int64_t parsed = 0;
  FUZZ_CHECK(ParseLong(longText, parsed) == plain.has_value());
  FUZZ_CHECK(!plain || parsed == *plain);

  HeadlessGame game(HeadlessOptions{});
  std::string error;
  const auto set = [&](std::string_view field, int32_t index, const std::string& value) {
    FUZZ_CHECK(SetSavedField(game.store(), game.settings, field, index, value, error));
  };
  set("nowStage", -1, std::to_string(stage));
  set("diamondNum", -1, "1000000");
  set("axeUsedId", -1, std::to_string(axe));
  SetSavedField(game.store(), game.settings, "axeLevel", axe, std::to_string(level), error);
  set("axeProperty", axe, properties);
  set("axeLock", axe, lock);
  // A whole number goes in as the game writes it (shadows in step), anything else as an outside
  // edit would leave it.
  const bool consistent = plain && longRow.base == DefaultBase::Zero;
  if (consistent) {
    set(longRow.key, -1, longText);
  } else {
    FUZZ_CHECK(TamperKey(game.store(), game.settings, longRow.key, longText, error));
  }

  game.Create();
  FUZZ_CHECK(game.game().axes().GetAxeProperty(axe) == properties);
  FUZZ_CHECK(game.game().axes().GetAxeLock(axe) == lock);
  FUZZ_CHECK(LoadedNumber(game.game(), longRow.key) ==
             plain.value_or(SaveDefault(game.settings, longRow)));

  game.Frames(1);
  if (!fuzz::TapPath(game, "Main/ClickToShowAxeView")) return 0;
  if (!fuzz::TapPath(game, "ClickToOpenAxePropertyView" + std::to_string(axe))) return 0;
  const NodeHandle view = game.scene().Find("AxePropertyView");
  if (!view) return 0;
  for (size_t i = 0; i < kMaxPresses && !in.empty() && game.scene().Alive(view); ++i) {
    const std::optional<fuzz::Reachable> target =
        fuzz::PickReachable(game.scene(), view, in.Byte());
    if (!target) break;
    fuzz::Press(game, *target, 0);
  }
  return 0;
}
