// Guarded values: economy values stored with shadow copies. One table describes all of them and
// one algorithm writes them: change, write, tamper test, repair, commit.
#include "core/save_ledger.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/ledger_state.hpp"
#include "core/save_access.hpp"

namespace quorvel {

namespace {

enum class Repair : uint8_t { ToMin, ToMax };
enum class Punish : uint8_t { Never, BeforeRepair, AfterRepair };

constexpr int64_t kLevelMax = 2'000'000'000;                    // levels, stage and similar counts
constexpr int64_t kNone = std::numeric_limits<int64_t>::min();  // no bound on that side

struct GuardedRule {
  Guarded which;
  std::string_view value;
  std::string_view shadow;
  std::string_view shadow2;  // empty when the value has one shadow
  bool multiplied;           // S = A + V * M
  int64_t lower;             // kNone: unbounded
  int64_t upper;             // kNone: unbounded
  Repair repair;
  Punish punish;
};

using G = Guarded;
using R = Repair;
using P = Punish;
constexpr GuardedRule kGuarded[] = {
    {G::CoinNum, "coinNum", "coinCheatNumCheck", "coinDoubleNumCheat", false, 0, kLedgerMax,
     R::ToMin, P::BeforeRepair},
    {G::DiamondNum, "diamondNum", "diamondCheatNumCheck", "diamondDoubleNumCheat", false, kNone,
     kLedgerMax, R::ToMin, P::BeforeRepair},
    {G::NowStage, "nowStage", "nowCheatStageCheck", "nowDoubleStageCheat", false, kNone, kLevelMax,
     R::ToMin, P::BeforeRepair},
    {G::AutoAddCoinLeftTime, "autoAddCoinLeftTime", "autoCheatAddCheckCoinLeftTime", "", false, 0,
     kNone, R::ToMin, P::BeforeRepair},
    {G::AutoAddCoinMulLevel, "autoAddCoinMulLevel", "autoCheatAddCheckCoinMulLevel", "", false,
     kNone, kLevelMax, R::ToMin, P::BeforeRepair},
    {G::InfoTrueAdsTimesToday, "infoTrueAdsTimesToday", "infoCheatTrueCheckAdsTimesToday", "", true,
     kNone, kNone, R::ToMin, P::Never},
    {G::InfoTrueAdsTimesAfterV240, "infoTrueAdsTimesAfterV240",
     "infoCheatTrueCheckAdsTimesAfterV240", "", false, kNone, kNone, R::ToMin, P::Never},
    {G::InfoFreeAdsTimes, "infoFreeAdsTimes", "infoCheatFreeCheckAdsTimes", "", false, kNone, kNone,
     R::ToMin, P::Never},
    {G::FreeAdsNeedTimes, "freeAdsNeedTimes", "freeCheatAdsCheckNeedTimes", "", false, kNone,
     kLevelMax, R::ToMax, P::BeforeRepair},
    {G::TimeFlyUsedTimesToday, "timeFlyUsedTimesToday", "timeCheatFlyCheckUsedTimesToday", "", true,
     kNone, kNone, R::ToMin, P::Never},
    {G::TimeFlyUsedTimesTotal, "timeFlyUsedTimesTotal", "timeCheatFlyCheckUsedTimesTotal", "", true,
     kNone, kNone, R::ToMin, P::Never},
    {G::TimeFlyUsedFreeTimesTotal, "timeFlyUsedFreeTimesTotal",
     "timeCheatFlyCheckUsedFreeTimesTotal", "", true, kNone, kNone, R::ToMin, P::Never},
    {G::ShopDiamondLevel, "shopDiamondLevel", "shopCheatDiamondCheckLevel", "", false, kNone,
     kLevelMax, R::ToMin, P::BeforeRepair},
    {G::ShopDiamondTimeUsed, "shopDiamondTimeUsed", "shopCheatDiamondCheckTimeUsed", "", false,
     kNone, kNone, R::ToMax, P::BeforeRepair},
    {G::ShopBuffLevel, "shopBuffLevel", "shopCheatBuffCheckLevel", "", false, kNone, kLevelMax,
     R::ToMin, P::BeforeRepair},
    {G::ShopBuffBuyTimes, "shopBuffBuyTimes", "shopCheatBuffCheckBuyTimes", "", false, kNone, kNone,
     R::ToMax, P::BeforeRepair},
    {G::ShopCoinBuyTimes, "shopCoinBuyTimes", "shopCheatCoinCheckBuyTimes", "", false, kNone, kNone,
     R::ToMax, P::BeforeRepair},
    {G::AxeLevel, "axeLevel", "axeCheatLevelCheck", "", false, kNone, kLevelMax, R::ToMin,
     P::BeforeRepair},
    {G::SkillLevel, "skillLevel", "skillCheatLevelCheck", "", false, kNone, kLevelMax, R::ToMin,
     P::BeforeRepair},
    {G::SkillPointNum, "skillPointNum", "skillCheatPointCheckNum", "", false, kNone, kLevelMax,
     R::ToMin, P::BeforeRepair},
    {G::CheatTimes, "cheatTimes", "cheatCheatTimesCheck", "", false, kNone, kNone, R::ToMax,
     P::AfterRepair},
    {G::OfflineCoinNumSave, "offlineCoinNumSave", "offlineCheatCoinCheckNumSave", "", false, kNone,
     kLedgerMax, R::ToMin, P::BeforeRepair},
    {G::InGameLastTime, "inGameLastTime", "inCheatGameCheckLastTime", "", false, kNone, kNone,
     R::ToMax, P::BeforeRepair},
    {G::InGameLastDay, "inGameLastDay", "inCheatGameCheckLastDay", "", false, kNone, kNone,
     R::ToMax, P::BeforeRepair},
};
static_assert(std::size(kGuarded) == static_cast<size_t>(Guarded::Count),
              "one row per guarded value");
constexpr bool RowsInEnumOrder() {
  for (size_t i = 0; i < std::size(kGuarded); ++i) {
    if (static_cast<size_t>(kGuarded[i].which) != i) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "rows are indexed by Guarded");

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) {
  return std::min(std::max(v, lo), hi);
}

// The bounds of the value itself: the row's own, else the stored type's. A multiplied value is
// kept where its product with the multiplier fits the type, so that its shadow decodes exactly.
// A sum beyond them stops at the bound with its shadows consistent.
struct Bounds {
  int64_t lo;
  int64_t hi;
};
Bounds ValueBounds(const GuardedRule& rule, bool is64, int64_t m) {
  const int64_t typeLo = is64 ? std::numeric_limits<int64_t>::min() : INT32_MIN;
  const int64_t typeHi = is64 ? std::numeric_limits<int64_t>::max() : INT32_MAX;
  int64_t lo = rule.lower == kNone ? typeLo : rule.lower;
  int64_t hi = rule.upper == kNone ? typeHi : rule.upper;
  if (m != 1) {
    const int64_t magnitude = m < 0 ? -m : m;
    lo = std::max(lo, typeLo / magnitude);
    hi = std::min(hi, typeHi / magnitude);
  }
  return {lo, hi};
}

// Two's complement wrapping to the stored width, done in unsigned arithmetic.
int64_t WrapTo(uint64_t bits, bool is64) {
  return is64 ? static_cast<int64_t>(bits)
              : int64_t{static_cast<int32_t>(static_cast<uint32_t>(bits))};
}

}  // namespace

int64_t EncodeShadow(int64_t addend, int64_t value, int64_t multiplier, bool is64) {
  return WrapTo(static_cast<uint64_t>(addend) +
                    static_cast<uint64_t>(value) * static_cast<uint64_t>(multiplier),
                is64);
}

int64_t DecodeShadow(int64_t addend, int64_t shadow, int64_t multiplier, bool is64) {
  return WrapTo(static_cast<uint64_t>(shadow) - static_cast<uint64_t>(addend), is64) / multiplier;
}

std::optional<GuardedKeys> GuardedKeysOf(std::string_view valueKey) {
  for (const GuardedRule& rule : kGuarded) {
    if (rule.value == valueKey) return GuardedKeys{rule.shadow, rule.shadow2, rule.multiplied};
  }
  return std::nullopt;
}

std::optional<StoredRange> GuardedStoredRange(std::string_view valueKey) {
  for (const GuardedRule& rule : kGuarded) {
    if (rule.value != valueKey) continue;
    const int64_t least = rule.which == Guarded::DiamondNum ? std::numeric_limits<int64_t>::min()
                          : rule.which == Guarded::NowStage ? 1
                                                            : 0;
    return StoredRange{std::max(least, rule.lower),
                       rule.upper == kNone ? std::numeric_limits<int64_t>::max() : rule.upper};
  }
  return std::nullopt;
}

namespace {

// Rows are found by index: GCC's UndefinedBehaviorSanitizer makes a pointer compared in a
// constant expression non-constant, and these checks must compile in every build.
constexpr size_t kNoRow = SIZE_MAX;
constexpr size_t SaveRowIndex(std::string_view key) {
  for (size_t i = 0; i < std::size(kSaveRows); ++i) {
    if (kSaveRows[i].key == key) return i;
  }
  return kNoRow;
}

// The save-table rows of each guarded value and its shadows.
struct GuardedRows {
  size_t value;
  size_t shadow;
  size_t shadow2;  // kNoRow when the value has one shadow

  const SaveRow& Value() const { return kSaveRows[value]; }
  const SaveRow& Shadow() const { return kSaveRows[shadow]; }
  const SaveRow* Shadow2() const { return shadow2 == kNoRow ? nullptr : &kSaveRows[shadow2]; }
};
constexpr std::array<GuardedRows, std::size(kGuarded)> kGuardedRows = [] {
  std::array<GuardedRows, std::size(kGuarded)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    const GuardedRule& rule = kGuarded[i];
    rows[i] = {SaveRowIndex(rule.value), SaveRowIndex(rule.shadow),
               rule.shadow2.empty() ? kNoRow : SaveRowIndex(rule.shadow2)};
  }
  return rows;
}();

// A shadow row fits its value: the encoding it is defaulted with, the value's kind and length,
// and a default that encodes the value's (a multiplied shadow's default offset cannot, unless the
// value's default is 0), so that a fresh save reads as untouched.
constexpr bool ShadowFits(size_t shadowIndex, const SaveRow& value, DefaultBase base,
                          bool multiplied) {
  if (shadowIndex == kNoRow) return false;
  const SaveRow& shadow = kSaveRows[shadowIndex];
  return shadow.base == base && shadow.kind == value.kind && shadow.count == value.count &&
         shadow.defaultValue == value.defaultValue && (!multiplied || value.defaultValue == 0);
}
constexpr bool GuardedKeysAreSaveRows() {
  for (size_t i = 0; i < std::size(kGuarded); ++i) {
    const GuardedRule& rule = kGuarded[i];
    const GuardedRows& rows = kGuardedRows[i];
    if (rows.value == kNoRow) return false;
    const SaveRow& value = kSaveRows[rows.value];
    if (value.base != DefaultBase::Zero || value.kind == StoredKind::String) return false;
    if (!ShadowFits(rows.shadow, value, DefaultBase::ShadowAdd, rule.multiplied)) return false;
    if (!rule.shadow2.empty() &&
        !ShadowFits(rows.shadow2, value, DefaultBase::ShadowDoubleAdd, false)) {
      return false;
    }
  }
  return true;
}
static_assert(GuardedKeysAreSaveRows(),
              "every guarded row names a saved number and shadow rows that fit it");

// No two guarded values share a shadow, and the save table has no shadow row without its value.
constexpr bool ShadowRowsAreOneToOne() {
  std::array<size_t, 2 * std::size(kGuarded)> named{};
  size_t count = 0;
  for (const GuardedRows& rows : kGuardedRows) {
    for (const size_t shadow : {rows.shadow, rows.shadow2}) {
      if (shadow == kNoRow) continue;
      for (size_t i = 0; i < count; ++i) {
        if (named[i] == shadow) return false;
      }
      named[count++] = shadow;
    }
  }
  size_t shadowRows = 0;
  for (const SaveRow& row : kSaveRows) {
    if (row.base != DefaultBase::Zero) ++shadowRows;
  }
  return count == shadowRows;
}
static_assert(ShadowRowsAreOneToOne(), "each shadow row of the save table guards one value");

const GuardedRows& RowsOf(Guarded which) {
  return kGuardedRows[static_cast<size_t>(which)];
}

}  // namespace

void SaveLedger::GuardedWrite(Guarded which, int32_t index, GuardedMode mode, int64_t amount,
                              const std::function<void()>& afterWrites) {
  const GuardedRule& rule = kGuarded[static_cast<size_t>(which)];
  const GuardedRows& rows = RowsOf(which);
  const SaveRow& valueRow = rows.Value();
  const SaveRow& shadowRow = rows.Shadow();
  const SaveRow* shadow2Row = rows.Shadow2();
  const bool is64 = valueRow.kind == StoredKind::Long;
  const int64_t a = cheatDataAddValue_;
  const int64_t b = cheatDoubleDataAddValue_;
  const int64_t m = rule.multiplied ? cheatDataMulValue_ : 1;
  const Bounds bounds = ValueBounds(rule, is64, m);

  auto read = [&](const SaveRow& row) { return std::get<int64_t>(ReadField(fields_, row, index)); };
  auto assign = [&](const SaveRow& row, int64_t v) {
    AssignField(fields_, row, index, SavedScalar{v});
  };
  auto encode = [&](int64_t v) { return EncodeShadow(a, v, m, is64); };
  auto encode2 = [&](int64_t v) { return EncodeShadow(b, v, 1, is64); };
  auto decode = [&](int64_t s) { return DecodeShadow(a, s, m, is64); };
  auto decode2 = [&](int64_t s2) { return DecodeShadow(b, s2, 1, is64); };
  // A shadow moves as the value moves from `from` to `to`, keeping whatever it was off by
  // (nothing, unless the save was edited), held to the value's bounds.
  auto moveShadow = [&](int64_t s, int64_t from, int64_t to) {
    return encode(Clamp(SaturatingAdd(to, SaturatingSub(decode(s), from)), bounds.lo, bounds.hi));
  };

  int64_t v = read(valueRow);
  int64_t s = read(shadowRow);
  int64_t s2 = shadow2Row ? read(*shadow2Row) : 0;

  // Steps 1 to 3: the change.
  bool changed = false;
  switch (mode) {
    case GuardedMode::Add:
      changed = amount != 0;
      s = encode(Clamp(SaturatingAdd(decode(s), amount), bounds.lo, bounds.hi));
      s2 = encode2(Clamp(SaturatingAdd(decode2(s2), amount), bounds.lo, bounds.hi));
      v = Clamp(SaturatingAdd(v, amount), bounds.lo, bounds.hi);
      break;
    case GuardedMode::SetValue: {
      const int64_t newValue = Clamp(amount, bounds.lo, bounds.hi);
      changed = amount != v;
      s = moveShadow(s, v, newValue);
      v = newValue;
      break;
    }
    case GuardedMode::Advance:
      if (amount <= v) return;  // stamps only move forward; nothing else happens
      changed = true;
      s = moveShadow(s, v, amount);
      v = amount;
      break;
    case GuardedMode::Rewrite: {
      const int64_t newValue = Clamp(amount, bounds.lo, bounds.hi);
      changed = newValue != v || s != encode(newValue) || (shadow2Row && s2 != encode2(newValue));
      v = newValue;
      s = encode(v);
      s2 = encode2(v);
      break;
    }
  }
  assign(valueRow, v);
  assign(shadowRow, s);
  if (shadow2Row) assign(*shadow2Row, s2);

  // Step 4: the writes.
  if (changed) {
    WriteRow(valueRow, index);
    WriteRow(shadowRow, index);
    if (shadow2Row) WriteRow(*shadow2Row, index);
    if (afterWrites) afterWrites();
  }

  // Step 5: the tamper test. Values are re-read: the refresh above may not change them, but the
  // punishment below writes other guarded values and must see this one as it stands.
  v = read(valueRow);
  s = read(shadowRow);
  s2 = shadow2Row ? read(*shadow2Row) : 0;
  const bool consistent = s == encode(v) && (!shadow2Row || s2 == encode2(v));
  if (!consistent) {
    if (rule.punish == Punish::BeforeRepair) Tampered();
    const int64_t decoded = decode(s);
    int64_t repaired = rule.repair == Repair::ToMin ? std::min(v, decoded) : std::max(v, decoded);
    if (shadow2Row) {
      const int64_t decoded2 = decode2(s2);
      repaired = rule.repair == Repair::ToMin ? std::min(repaired, decoded2)
                                              : std::max(repaired, decoded2);
    }
    if (repaired != v) {
      assign(valueRow, repaired);
      WriteRow(valueRow, index);
      repaired = read(valueRow);  // an int field holds what fits in it
    }
    if (s != encode(repaired)) {
      assign(shadowRow, encode(repaired));
      WriteRow(shadowRow, index);
    }
    if (shadow2Row && s2 != encode2(repaired)) {
      assign(*shadow2Row, encode2(repaired));
      WriteRow(*shadow2Row, index);
    }
    if (rule.punish == Punish::AfterRepair) Tampered();
  }

  // Step 6: always commit.
  Commit();
}

int32_t SaveLedger::ShadowCheckedMin(Guarded which) const {
  const GuardedRule& rule = kGuarded[static_cast<size_t>(which)];
  const GuardedRows& rows = RowsOf(which);
  const int64_t v = std::get<int64_t>(ReadField(fields_, rows.Value(), 0));
  const int64_t s = std::get<int64_t>(ReadField(fields_, rows.Shadow(), 0));
  const int64_t m = rule.multiplied ? cheatDataMulValue_ : 1;
  const bool is64 = rows.Value().kind == StoredKind::Long;
  return SaturateTo32(std::min(v, DecodeShadow(cheatDataAddValue_, s, m, is64)));
}

// --- The ledger's guarded values: the write, then what the change means above ---

void SaveLedger::UpdateCoinNum(int64_t numAdd) {
  GuardedWrite(Guarded::CoinNum, 0, GuardedMode::Add, numAdd);
  if (events_.coinsChanged) events_.coinsChanged();
}

void SaveLedger::UpdateDiamondNum(int64_t numAdd) {
  GuardedWrite(Guarded::DiamondNum, 0, GuardedMode::Add, numAdd);
  if (events_.diamondsChanged) events_.diamondsChanged();
}

void SaveLedger::UpdateNowStage(int32_t stageAdd) {
  const int32_t oldStage = state_.nowStage;
  const CommitBatch batch(*this);  // the stage and what it earns together
  GuardedWrite(Guarded::NowStage, 0, GuardedMode::Add, stageAdd);
  if (events_.stageChanged) events_.stageChanged(oldStage);
}

void SaveLedger::UpdateCheatTimes(int32_t addNum) {
  GuardedWrite(Guarded::CheatTimes, 0, GuardedMode::Add, addNum);
}

void SaveLedger::UpdateInGameLastTime(int32_t newTime) {
  GuardedWrite(Guarded::InGameLastTime, 0, GuardedMode::Advance, newTime);
}

int64_t SaveLedger::GetCoinNum() const {
  return state_.coinNum;
}
int64_t SaveLedger::GetDiamondNum() const {
  return state_.diamondNum;
}
int32_t SaveLedger::GetNowStage() const {
  return state_.nowStage;
}
int32_t SaveLedger::GetCheatTimes() const {
  return state_.cheatTimes;
}
int32_t SaveLedger::GetInGameLastTime() const {
  return state_.inGameLastTime;
}
int32_t SaveLedger::GetInGameLastDay() const {
  return state_.inGameLastDay;
}

}  // namespace quorvel
