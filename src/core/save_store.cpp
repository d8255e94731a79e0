// The save: field access through the table of persisted keys (core/save_access.hpp), key
// scrambling, loading, and the plain (unguarded) writers of GameControl.
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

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

static_assert(std::size(SaveTableAccess::kRows) == kSaveRowCount, "one row per persisted key");

std::span<const SaveRow> GameControl::SaveTable() {
  return SaveTableAccess::kRows;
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

const SaveRow* FindSaveRow(std::string_view key) {
  for (const SaveRow& row : SaveTableAccess::kRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

std::optional<int64_t> StoredNumber(const PrefStore& store, const Settings& settings,
                                    const SaveRow& row, int32_t index, std::string* text) {
  const std::string key = ScrambleKey(settings, IndexedOrPlain(row, index));
  const int64_t fallback = SaveDefault(settings, row);
  if (row.kind == StoredKind::Int) return store.GetInt(key, static_cast<int32_t>(fallback));
  std::string stored = store.GetString(key, std::to_string(fallback));
  int64_t value = 0;
  if (ParseLong(stored, value)) return value;
  if (text != nullptr) *text = std::move(stored);
  return std::nullopt;
}

void GameControl::GetCustomData() {
  const Settings& settings = services_.settings;
  const PrefStore& store = services_.store;
  auto load = [&](const SaveRow& row, int32_t index) {
    if (row.kind == StoredKind::String) {
      const std::string key = ChangeNameAToB(IndexedOrPlain(row, index));
      SaveTableAccess::Append(*this, row, index, store.GetString(key, ""));
      return;
    }
    std::string text;
    std::optional<int64_t> value = StoredNumber(store, settings, row, index, &text);
    if (!value) {
      value = SaveDefault(settings, row);
      LogLine("save: '" + IndexedOrPlain(row, index) + "' holds " + LogQuoted(text) +
              ", not a whole number; using " + std::to_string(*value));
    }
    SaveTableAccess::Append(*this, row, index, *value);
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
    SavedField field{row.key, row.IsList(), row.base != DefaultBase::Zero, {}};
    for (int32_t i = 0; i < row.count; ++i) {
      field.values.push_back(SaveTableAccess::Read(*this, row, i));
    }
    visitor(field);
  }
}

const SaveRow& GameControl::RowOf(std::string_view key) const {
  if (const SaveRow* row = FindSaveRow(key)) return *row;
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
  if (commitBatchDepth > 0) {
    commitDeferred = true;
    return;
  }
  // A refused commit keeps its writes pending; the store reports it and the next commit retries.
  services_.store.Commit();
}

GameControl::CommitBatch::CommitBatch(GameControl& control) : control_(control) {
  ++control_.commitBatchDepth;
}

GameControl::CommitBatch::~CommitBatch() {
  if (--control_.commitBatchDepth == 0 && std::exchange(control_.commitDeferred, false)) {
    control_.Commit();
  }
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
// The hidden bonuses raise the coin talent's level, and with it the idle income.
void GameControl::UpdateQqEgg1(int32_t v) {
  UpdatePlain("qqEgg1", 0, int64_t{v}, PlainWrite::OnChange);
  UpdateAutoAddCoinNumShow();
}
void GameControl::UpdateQqEgg2(int32_t v) {
  UpdatePlain("qqEgg2", 0, int64_t{v}, PlainWrite::OnChange);
  UpdateAutoAddCoinNumShow();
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

}  // namespace quorvel
