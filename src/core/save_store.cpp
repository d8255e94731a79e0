// The save: the table of persisted keys, key scrambling, loading, and the plain (unguarded)
// writers of GameControl.
#include <charconv>
#include <limits>

#include "core/game_control.hpp"
#include "core/save_access.hpp"
#include "platform/log.hpp"

namespace quorvel {

std::string IndexedKey(std::string_view key, int32_t index) {
  std::string out(key);
  out += std::to_string(index);
  return out;
}

bool ParseLong(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  if (*first == '+') return false;
  int64_t value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return false;
  out = value;
  return true;
}

namespace {
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

SavedScalar SaveTableAccess::Read(const GameControl& gc, const SaveRow& row, int32_t index) {
  return std::visit(
      Overloaded{
          [&](int32_t GameControl::*f) -> SavedScalar { return int64_t{gc.*f}; },
          [&](int64_t GameControl::*f) -> SavedScalar { return gc.*f; },
          [&](std::string GameControl::*f) -> SavedScalar { return gc.*f; },
          [&](std::vector<int32_t> GameControl::*f) -> SavedScalar {
            return int64_t{(gc.*f)[index]};
          },
          [&](std::vector<std::string> GameControl::*f) -> SavedScalar { return (gc.*f)[index]; },
      },
      row.field);
}

void SaveTableAccess::Assign(GameControl& gc, const SaveRow& row, int32_t index,
                             const SavedScalar& value) {
  std::visit(Overloaded{
                 [&](int32_t GameControl::*f) { gc.*f = SaturateTo32(std::get<int64_t>(value)); },
                 [&](int64_t GameControl::*f) { gc.*f = std::get<int64_t>(value); },
                 [&](std::string GameControl::*f) { gc.*f = std::get<std::string>(value); },
                 [&](std::vector<int32_t> GameControl::*f) {
                   (gc.*f)[index] = SaturateTo32(std::get<int64_t>(value));
                 },
                 [&](std::vector<std::string> GameControl::*f) {
                   (gc.*f)[index] = std::get<std::string>(value);
                 },
             },
             row.field);
}

void SaveTableAccess::ClearList(GameControl& gc, const SaveRow& row) {
  if (!row.IsList()) return;
  std::visit(Overloaded{
                 [&](std::vector<int32_t> GameControl::*f) { (gc.*f).clear(); },
                 [&](std::vector<std::string> GameControl::*f) { (gc.*f).clear(); },
                 [](auto) {},
             },
             row.field);
}

void SaveTableAccess::Append(GameControl& gc, const SaveRow& row, int32_t index,
                             const SavedScalar& value) {
  std::visit(Overloaded{
                 [&](std::vector<int32_t> GameControl::*f) {
                   (gc.*f).push_back(SaturateTo32(std::get<int64_t>(value)));
                 },
                 [&](std::vector<std::string> GameControl::*f) {
                   (gc.*f).push_back(std::get<std::string>(value));
                 },
                 [&](auto) { Assign(gc, row, index, value); },
             },
             row.field);
}

std::span<const SaveRow> GameControl::SaveTable() {
  using GC = GameControl;
  using K = StoredKind;
  using D = DefaultBase;
  static const SaveRow kRows[] = {
      {"infoTrueAdsTimesToday", K::Int, 1, D::Zero, 0, &GC::infoTrueAdsTimesToday},
      {"timeFlyUsedTimesToday", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedTimesToday},
      {"timeFlyUsedTimesTotal", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedTimesTotal},
      {"timeFlyUsedFreeTimesTotal", K::Int, 1, D::Zero, 0, &GC::timeFlyUsedFreeTimesTotal},
      {"isFirstStart", K::Int, 1, D::Zero, 1, &GC::isFirstStart},
      {"startGameTimes", K::Int, 1, D::Zero, 0, &GC::startGameTimes},
      {"userId", K::String, 1, D::Zero, 0, &GC::userId},
      {"isAgeOver18", K::Int, 1, D::Zero, 0, &GC::isAgeOver18},
      {"coinNum", K::Long, 1, D::Zero, 0, &GC::coinNum},
      {"diamondNum", K::Long, 1, D::Zero, 0, &GC::diamondNum},
      {"nowStage", K::Int, 1, D::Zero, 1, &GC::nowStage},
      {"autoAddCoinLeftTime", K::Int, 1, D::Zero, 0, &GC::autoAddCoinLeftTime},
      {"autoAddCoinMulLevel", K::Int, 1, D::Zero, 0, &GC::autoAddCoinMulLevel},
      {"infoTrueAdsTimesAfterV240", K::Int, 1, D::Zero, 0, &GC::infoTrueAdsTimesAfterV240},
      {"freeAdsNeedTimes", K::Int, 1, D::Zero, 1, &GC::freeAdsNeedTimes},
      {"infoFreeAdsTimes", K::Int, 1, D::Zero, 0, &GC::infoFreeAdsTimes},
      {"inGameLastTime", K::Int, 1, D::Zero, 0, &GC::inGameLastTime},
      {"inGameLastDay", K::Int, 1, D::Zero, 0, &GC::inGameLastDay},
      {"isPrivacyAgreed", K::Int, 1, D::Zero, 0, &GC::isPrivacyAgreed},
      {"settingBgMusic", K::Int, 1, D::Zero, 1, &GC::settingBgMusic},
      {"settingEffectMusic", K::Int, 1, D::Zero, 1, &GC::settingEffectMusic},
      {"shopDiamondLevel", K::Int, 1, D::Zero, 0, &GC::shopDiamondLevel},
      {"shopDiamondTimeUsed", K::Int, 1, D::Zero, 0, &GC::shopDiamondTimeUsed},
      {"adsGetLastTime", K::Int, 1, D::Zero, 0, &GC::adsGetLastTime},
      {"shopBuffLevel", K::Int, 1, D::Zero, 0, &GC::shopBuffLevel},
      {"shopBuffBuyTimes", K::Int, 1, D::Zero, 0, &GC::shopBuffBuyTimes},
      {"shopCoinBuyTimes", K::Int, 1, D::Zero, 0, &GC::shopCoinBuyTimes},
      {"axeUpgradeLevel", K::Int, 1, D::Zero, 1, &GC::axeUpgradeLevel},
      {"axeUsedId", K::Int, 1, D::Zero, 0, &GC::axeUsedId},
      {"axeLevel", K::Int, kAxeCount, D::Zero, 1, &GC::axeLevel, true},
      {"axeProperty", K::String, kAxeCount, D::Zero, 0, &GC::axeProperty, true},
      {"axeLock", K::String, kAxeCount, D::Zero, 0, &GC::axeLock, true},
      {"cheatTimes", K::Int, 1, D::Zero, 0, &GC::cheatTimes},
      {"isCheatPunish", K::Int, 1, D::Zero, 0, &GC::isCheatPunish},
      {"skillLevel", K::Int, kSkillCount, D::Zero, 0, &GC::skillLevel},
      {"skillPointNum", K::Int, 1, D::Zero, 0, &GC::skillPointNum},
      {"offlineCoinNumSave", K::Long, 1, D::Zero, 0, &GC::offlineCoinNumSave},
      {"qqEgg1", K::Int, 1, D::Zero, 0, &GC::qqEgg1},
      {"qqEgg2", K::Int, 1, D::Zero, 0, &GC::qqEgg2},
      {"moreGameConnect", K::Int, kMoreGameCount, D::Zero, 0, &GC::moreGameConnect},
      {"isBeforeVersion247", K::Int, 1, D::Zero, 1, &GC::isBeforeVersion247},
      // Shadows: the encoding of each value's default.
      {"infoCheatTrueCheckAdsTimesToday", K::Int, 1, D::ShadowAdd, 0,
       &GC::infoCheatTrueCheckAdsTimesToday},
      {"timeCheatFlyCheckUsedTimesToday", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedTimesToday},
      {"timeCheatFlyCheckUsedTimesTotal", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedTimesTotal},
      {"timeCheatFlyCheckUsedFreeTimesTotal", K::Int, 1, D::ShadowAdd, 0,
       &GC::timeCheatFlyCheckUsedFreeTimesTotal},
      {"coinCheatNumCheck", K::Long, 1, D::ShadowAdd, 0, &GC::coinCheatNumCheck},
      {"diamondCheatNumCheck", K::Long, 1, D::ShadowAdd, 0, &GC::diamondCheatNumCheck},
      {"nowCheatStageCheck", K::Int, 1, D::ShadowAdd, 1, &GC::nowCheatStageCheck},
      {"autoCheatAddCheckCoinLeftTime", K::Int, 1, D::ShadowAdd, 0,
       &GC::autoCheatAddCheckCoinLeftTime},
      {"autoCheatAddCheckCoinMulLevel", K::Int, 1, D::ShadowAdd, 0,
       &GC::autoCheatAddCheckCoinMulLevel},
      {"infoCheatTrueCheckAdsTimesAfterV240", K::Int, 1, D::ShadowAdd, 0,
       &GC::infoCheatTrueCheckAdsTimesAfterV240},
      {"freeCheatAdsCheckNeedTimes", K::Int, 1, D::ShadowAdd, 1, &GC::freeCheatAdsCheckNeedTimes},
      {"infoCheatFreeCheckAdsTimes", K::Int, 1, D::ShadowAdd, 0, &GC::infoCheatFreeCheckAdsTimes},
      {"inCheatGameCheckLastTime", K::Int, 1, D::ShadowAdd, 0, &GC::inCheatGameCheckLastTime},
      {"inCheatGameCheckLastDay", K::Int, 1, D::ShadowAdd, 0, &GC::inCheatGameCheckLastDay},
      {"shopCheatDiamondCheckLevel", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatDiamondCheckLevel},
      {"shopCheatDiamondCheckTimeUsed", K::Int, 1, D::ShadowAdd, 0,
       &GC::shopCheatDiamondCheckTimeUsed},
      {"shopCheatBuffCheckLevel", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatBuffCheckLevel},
      {"shopCheatBuffCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatBuffCheckBuyTimes},
      {"shopCheatCoinCheckBuyTimes", K::Int, 1, D::ShadowAdd, 0, &GC::shopCheatCoinCheckBuyTimes},
      {"axeCheatLevelCheck", K::Int, kAxeCount, D::ShadowAdd, 1, &GC::axeCheatLevelCheck},
      {"cheatCheatTimesCheck", K::Int, 1, D::ShadowAdd, 0, &GC::cheatCheatTimesCheck},
      {"skillCheatLevelCheck", K::Int, kSkillCount, D::ShadowAdd, 0, &GC::skillCheatLevelCheck},
      {"skillCheatPointCheckNum", K::Int, 1, D::ShadowAdd, 0, &GC::skillCheatPointCheckNum},
      {"offlineCheatCoinCheckNumSave", K::Long, 1, D::ShadowAdd, 0,
       &GC::offlineCheatCoinCheckNumSave},
      {"coinDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0, &GC::coinDoubleNumCheat},
      {"diamondDoubleNumCheat", K::Long, 1, D::ShadowDoubleAdd, 0, &GC::diamondDoubleNumCheat},
      {"nowDoubleStageCheat", K::Int, 1, D::ShadowDoubleAdd, 1, &GC::nowDoubleStageCheat},
  };
  return kRows;
}

std::string GameControl::ChangeNameAToB(std::string_view key) const {
  return ScrambleKey(services_.settings, key);
}

std::string ScrambleKey(const Settings& settings, std::string_view key) {
  std::string out;
  out.reserve(key.size() * 2);
  for (char c : key) {
    if (c >= 'a' && c <= 'z') {
      out += settings.keyLetters[c - 'a'];
    } else if (c >= '0' && c <= '9') {
      out.append(settings.keyDigits[c - '0'].data(), 2);
    } else {
      out += c;
    }
  }
  return out;
}

int64_t SaveDefault(const Settings& settings, const SaveRow& row) {
  switch (row.base) {
    case DefaultBase::ShadowAdd:
      return settings.shadowAdd + row.defaultValue;
    case DefaultBase::ShadowDoubleAdd:
      return settings.shadowDoubleAdd + row.defaultValue;
    case DefaultBase::Zero:
      break;
  }
  return row.defaultValue;
}

void GameControl::GetCustomData() {
  const Settings& settings = services_.settings;
  const PrefStore& store = services_.store;
  auto load = [&](const SaveRow& row, int32_t index) {
    const std::string key = ChangeNameAToB(row.IsList() ? IndexedKey(row.key, index) : row.key);
    const int64_t fallback = SaveDefault(settings, row);
    SavedScalar value;
    switch (row.kind) {
      case StoredKind::Int:
        value = int64_t{store.GetInt(key, static_cast<int32_t>(fallback))};
        break;
      case StoredKind::String:
        value = store.GetString(key, "");
        break;
      case StoredKind::Long: {
        const std::string text = store.GetString(key, std::to_string(fallback));
        int64_t parsed = fallback;
        if (!ParseLong(text, parsed)) {
          LogLine("save: '" + IndexedOrPlain(row, index) + "' holds \"" + text +
                  "\", not a whole number; using " + std::to_string(fallback));
          parsed = fallback;
        }
        value = parsed;
        break;
      }
    }
    SaveTableAccess::Append(*this, row, index, value);
  };

  const std::span<const SaveRow> rows = SaveTable();
  for (const SaveRow& row : rows) SaveTableAccess::ClearList(*this, row);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].axeGroup) {
      size_t end = r;
      while (end < rows.size() && rows[end].axeGroup) ++end;
      for (int32_t i = 0; i < rows[r].count; ++i) {
        for (size_t g = r; g < end; ++g) load(rows[g], i);
      }
      r = end - 1;
      continue;
    }
    for (int32_t i = 0; i < rows[r].count; ++i) load(rows[r], i);
  }
}

void GameControl::VisitSavedFields(const SavedFieldVisitor& visitor) const {
  for (const SaveRow& row : SaveTable()) {
    SavedField field{row.key, row.IsList(), {}};
    for (int32_t i = 0; i < row.count; ++i) {
      field.values.push_back(SaveTableAccess::Read(*this, row, i));
    }
    visitor(field);
  }
}

const SaveRow& GameControl::RowOf(std::string_view key) const {
  for (const SaveRow& row : SaveTable()) {
    if (row.key == key) return row;
  }
  LogLine("save: no row for key " + std::string(key));
  std::abort();
}

void GameControl::WriteSaved(std::string_view key, int32_t index, const SaveRow& row) {
  const std::string storeKey = ChangeNameAToB(row.IsList() ? IndexedKey(key, index) : key);
  const SavedScalar value = SaveTableAccess::Read(*this, row, index);
  switch (row.kind) {
    case StoredKind::Int:
      services_.store.SetInt(storeKey, static_cast<int32_t>(std::get<int64_t>(value)));
      break;
    case StoredKind::Long:
      services_.store.SetString(storeKey, std::to_string(std::get<int64_t>(value)));
      break;
    case StoredKind::String:
      services_.store.SetString(storeKey, std::get<std::string>(value));
      break;
  }
}

void GameControl::Commit() {
  // A refused commit keeps its writes pending; the store reports it and the next commit retries.
  services_.store.Commit();
}

// --- Plain writers ---

void GameControl::UpdatePlain(std::string_view key, int32_t index, const SavedScalar& value,
                              PlainWrite when) {
  const SaveRow& row = RowOf(key);
  if (when == PlainWrite::OnChange && SaveTableAccess::Read(*this, row, index) == value) return;
  SaveTableAccess::Assign(*this, row, index, value);
  WriteSaved(key, index, row);
  Commit();
}

void GameControl::UpdateUserId(const std::string& v) {
  UpdatePlain("userId", 0, v, PlainWrite::OnChange);
}
void GameControl::UpdateIsAgeOver18(int32_t v) {
  UpdatePlain("isAgeOver18", 0, int64_t{v}, PlainWrite::OnChange);
}
void GameControl::UpdateIsPrivacyAgreed(int32_t v) {
  UpdatePlain("isPrivacyAgreed", 0, int64_t{v}, PlainWrite::OnChange);
}
void GameControl::UpdateIsCheatPunish(int32_t v) {
  UpdatePlain("isCheatPunish", 0, int64_t{v}, PlainWrite::OnChange);
}
void GameControl::UpdateQqEgg1(int32_t v) {
  UpdatePlain("qqEgg1", 0, int64_t{v}, PlainWrite::OnChange);
}
void GameControl::UpdateQqEgg2(int32_t v) {
  UpdatePlain("qqEgg2", 0, int64_t{v}, PlainWrite::OnChange);
}
void GameControl::UpdateMoreGameConnect(int32_t gameId1toN, int32_t v) {
  if (gameId1toN < 1 || gameId1toN > kMoreGameCount) return;
  UpdatePlain("moreGameConnect", gameId1toN - 1, int64_t{v}, PlainWrite::OnChange);
  UpdateMoreGameConnectNum();
}
void GameControl::UpdateIsFirstStart(int32_t v) {
  UpdatePlain("isFirstStart", 0, int64_t{v}, PlainWrite::Always);
}
void GameControl::UpdateStartGameTimes(int32_t addValue) {
  UpdatePlain("startGameTimes", 0, int64_t{SaturatingAdd32(startGameTimes, addValue)},
              PlainWrite::Always);
}
void GameControl::UpdateAdsGetLastTime(int32_t addValueToNowtime) {
  UpdatePlain("adsGetLastTime", 0,
              int64_t{SaturatingAdd32(NowSeconds(services_.clock), addValueToNowtime)},
              PlainWrite::Always);
}

}  // namespace quorvel
