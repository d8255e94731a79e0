// Axe unlock stages, property stages, quality names and the property-string reader.
#include "growth/axe_facts.hpp"

#include <algorithm>
#include <array>

namespace quorvel {

namespace {
// The -1 lets PropertyEntryAt tell a bad character from the digit 0.
int32_t Digit(char c) {
  return c >= '0' && c <= '9' ? c - '0' : -1;
}
}  // namespace

int32_t AxeUnlockStage(int32_t row, int32_t axeId) {
  if (axeId < 0 || axeId >= kAxeCount || row < 1 || row > 10) return 0;
  if (row == 1) return kAxeRows[axeId].unlockStage;
  // Rows lie 1200 stages apart, axes 100: row 3 of axe 2 gives 400 + 1200 + 200 = 1800.
  return 400 + 1200 * (row - 2) + 100 * axeId;
}

bool IsAxeUnlocked(int32_t nowStage, int32_t axeId) {
  return nowStage > AxeUnlockStage(1, axeId);
}

int32_t AxePropertyStage(int32_t nowStage, int32_t axeId) {
  // Searched from the top, so the highest row passed wins. The stage must exceed the limit: axe 0
  // is at row 2 on stage 1600 and at row 3 on 1601.
  for (int32_t row = 10; row >= 2; --row) {
    if (nowStage > AxeUnlockStage(row, axeId)) return row;
  }
  return 1;
}

std::string QualityName(int32_t quality) {
  switch (quality) {
    case 1:
      return "B";
    case 2:
      return "A";
    case 3:
      return "S";
    default:
      break;
  }
  if (quality < 1 || quality > kQualityCount) return "";
  // Quality 4 gives "2S", 5 gives "3S".
  return std::to_string(quality - 2) + "S";
}

PropertyType PropertyEntry::type() const {
  switch (code) {
    case 11:
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 51:
      return static_cast<PropertyType>(code);
    default:
      return PropertyType::Unknown;
  }
}

int32_t CountedPropertyEntries(std::string_view properties) {
  return static_cast<int32_t>(std::min<size_t>(properties.size() / 4, kMaxPropertySlots));
}

PropertyEntry PropertyEntryAt(std::string_view properties, int32_t i) {
  // `i` must not be negative, and i * 4 must not exceed the length, or substr throws. A shorter
  // rest yields the default entry.
  const std::string_view e = properties.substr(static_cast<size_t>(i) * 4, 4);
  PropertyEntry entry;
  if (e.size() != 4) return entry;
  const int32_t d[4] = {Digit(e[0]), Digit(e[1]), Digit(e[2]), Digit(e[3])};
  if (std::any_of(std::begin(d), std::end(d), [](int32_t x) { return x < 0; })) return entry;
  // "1503" becomes code 15, quality 3.
  entry.code = d[0] * 10 + d[1];
  entry.quality = d[2] * 10 + d[3];
  return entry;
}

}  // namespace quorvel
