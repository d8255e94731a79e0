// The save: field access through the table of persisted keys (core/save_access.hpp), key
// scrambling, loading, batches of commits, and the ledger's plain (unguarded) writers.
#include "core/save_ledger.hpp"

#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

#include "core/ledger_state.hpp"
#include "core/save_access.hpp"
#include "core/services.hpp"
#include "platform/log.hpp"

namespace quorvel {

std::string IndexedKey(std::string_view key, int32_t index) {
  std::string out(key);
  out += std::to_string(index);
  return out;
}

// Takes the whole text or nothing, and leaves `out` untouched on failure. "12a" fails because
// parsing stops before the end, and a number outside 64 bits fails with a range error. The empty
// test comes first because the next check reads the first character.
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
// Merges several lambdas into one visitor, so std::visit picks the one that fits the pointer type
// a row is bound to.
template <class... Fs>
struct Overloaded : Fs... {
  using Fs::operator()...;
};
template <class... Fs>
Overloaded(Fs...) -> Overloaded<Fs...>;
}  // namespace

// Numbers come back as int64_t whatever the field's width, so callers handle one number type. The
// index is ignored for single values and not range-checked for lists, so it must lie within the
// loaded list.
SavedScalar ReadField(const SaveFields& fields, const SaveRow& row, int32_t index) {
  return std::visit(
      Overloaded{
          [](int32_t* f) -> SavedScalar { return int64_t{*f}; },
          [](int64_t* f) -> SavedScalar { return *f; },
          [](std::string* f) -> SavedScalar { return *f; },
          [&](std::vector<int32_t>* f) -> SavedScalar { return int64_t{(*f)[index]}; },
          [&](std::vector<std::string>* f) -> SavedScalar { return (*f)[index]; },
      },
      fields[RowIndexOf(row)]);
}

// The value must hold the alternative the field needs, a number or a text; std::get throws
// otherwise. A list element must already exist, since this replaces and never grows the list.
void AssignField(const SaveFields& fields, const SaveRow& row, int32_t index,
                 const SavedScalar& value) {
  std::visit(
      Overloaded{
          [&](int32_t* f) { *f = SaturateTo32(std::get<int64_t>(value)); },
          [&](int64_t* f) { *f = std::get<int64_t>(value); },
          [&](std::string* f) { *f = std::get<std::string>(value); },
          [&](std::vector<int32_t>* f) { (*f)[index] = SaturateTo32(std::get<int64_t>(value)); },
          [&](std::vector<std::string>* f) { (*f)[index] = std::get<std::string>(value); },
      },
      fields[RowIndexOf(row)]);
}

// Loading appends to lists, so a second load without this would leave the old elements in front of
// the new ones. Single values are overwritten and need no clearing.
void ClearListField(const SaveFields& fields, const SaveRow& row) {
  if (!row.IsList()) return;
  std::visit(Overloaded{
                 [](std::vector<int32_t>* f) { f->clear(); },
                 [](std::vector<std::string>* f) { f->clear(); },
                 [](auto) {},
             },
             fields[RowIndexOf(row)]);
}

// For a list the index is not used: the value goes to the end. Element i therefore lands at place
// i only when the list starts empty and its indexes are loaded in ascending order.
void AppendField(const SaveFields& fields, const SaveRow& row, int32_t index,
                 const SavedScalar& value) {
  std::visit(
      Overloaded{
          [&](std::vector<int32_t>* f) { f->push_back(SaturateTo32(std::get<int64_t>(value))); },
          [&](std::vector<std::string>* f) { f->push_back(std::get<std::string>(value)); },
          [&](auto) { AssignField(fields, row, index, value); },
      },
      fields[RowIndexOf(row)]);
}

std::span<const SaveRow> SaveTable() {
  return kSaveRows;
}

SaveLedger::SaveLedger(const Services& services, LedgerState& state, ShadowState& shadows,
                       const SaveFields& fields)
    : services_(services),
      state_(state),
      shadows_(shadows),
      fields_(fields),
      cheatDataMulValue_(services.settings.shadowMul),
      cheatDataAddValue_(services.settings.shadowAdd),
      cheatDoubleDataAddValue_(services.settings.shadowDoubleAdd) {
  // Runs last because loading uses services_ and fields_. The bound fields are filled when the
  // constructor returns.
  GetCustomData();
}

std::string SaveLedger::ChangeNameAToB(std::string_view key) const {
  return ScrambleKey(services_.settings, key);
}

// A lowercase letter becomes one character, a digit two, and anything else stays, capitals
// included. "axeLevel3" thus turns into ten characters with its 'L' unchanged. Twice the key's
// length is the most that can be needed.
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
  for (const SaveRow& row : kSaveRows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// A missing key gives the row's default, for Long rows by way of its decimal text. Int rows always
// yield a number; nullopt means the stored text did not parse, and only then is `text` filled,
// with that raw content for the caller's message.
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

void SaveLedger::GetCustomData() {
  const Settings& settings = services_.settings;
  const PrefStore& store = services_.store;
  auto load = [&](const SaveRow& row, int32_t index) {
    if (row.kind == StoredKind::String) {
      const std::string key = ChangeNameAToB(IndexedOrPlain(row, index));
      AppendField(fields_, row, index, store.GetString(key, ""));
      return;
    }
    std::string text;
    std::optional<int64_t> value = StoredNumber(store, settings, row, index, &text);
    if (!value) {
      // Only the field in memory gets the default here. The store keeps the unreadable text until
      // something writes this row.
      value = SaveDefault(settings, row);
      LogLine("save: '" + IndexedOrPlain(row, index) + "' holds " + LogQuoted(text) +
              ", not a whole number; using " + std::to_string(*value));
    }
    AppendField(fields_, row, index, *value);
  };

  const std::span<const SaveRow> rows = SaveTable();
  // All lists are emptied before any row is loaded, which makes a repeated load replace the fields
  // instead of extending them.
  for (const SaveRow& row : rows) ClearListField(fields_, row);
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].axeGroup) {
      // Finds the end of the run of neighbouring axeGroup rows. With rows A, B and C the loops
      // below load A0, B0, C0, then A1, B1, C1. The first row's count is used for the whole run,
      // so the grouped lists must be equally long.
      size_t end = r;
      while (end < rows.size() && rows[end].axeGroup) ++end;
      for (int32_t i = 0; i < rows[r].count; ++i) {
        for (size_t g = r; g < end; ++g) load(rows[g], i);
      }
      // The loop's own ++r then moves on to the first row after the group.
      r = end - 1;
      continue;
    }
    for (int32_t i = 0; i < rows[r].count; ++i) load(rows[r], i);
  }
}

// Reports the fields in memory, not the store, so a default put in for unreadable text shows up as
// the value. A row counts as a shadow when its default is based on a shadow addend.
void SaveLedger::VisitSavedFields(const SavedFieldVisitor& visitor) const {
  for (const SaveRow& row : SaveTable()) {
    SavedField field{row.key, row.IsList(), row.base != DefaultBase::Zero, {}};
    for (int32_t i = 0; i < row.count; ++i) {
      field.values.push_back(ReadField(fields_, row, i));
    }
    visitor(field);
  }
}

// A key without a row ends the process, so callers must pass names from the table. Use FindSaveRow
// where the name may be unknown.
const SaveRow& SaveLedger::RowOf(std::string_view key) const {
  if (const SaveRow* row = FindSaveRow(key)) return *row;
  LogLine("save: no row for key " + std::string(key));
  std::abort();
}

// Copies the field from memory to the store, so the new value must be assigned before the call.
// Nothing is committed here.
void SaveLedger::WriteRow(const SaveRow& row, int32_t index) {
  const std::string storeKey = ChangeNameAToB(IndexedOrPlain(row, index));
  const SavedScalar value = ReadField(fields_, row, index);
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

void SaveLedger::WriteSaved(std::string_view key, int32_t index) {
  WriteRow(RowOf(key), index);
}

void SaveLedger::Commit() {
  if (commitBatchDepth_ > 0) {
    commitDeferred_ = true;
    return;
  }
  // A refused commit keeps its writes pending; the store reports it and the next commit retries.
  services_.store.Commit();
}

SaveLedger::CommitBatch::CommitBatch(SaveLedger& ledger) : ledger_(ledger) {
  ++ledger_.commitBatchDepth_;
}

SaveLedger::CommitBatch::~CommitBatch() {
  // The depth is lowered first, so at the outermost end Commit() sees zero and reaches the store.
  // With two nested batches the inner end leaves depth 1 and the flag set; the outer end clears
  // the flag and commits once. A batch in which no commit was asked for does none.
  if (--ledger_.commitBatchDepth_ == 0 && std::exchange(ledger_.commitDeferred_, false)) {
    ledger_.Commit();
  }
}

// --- Plain writers ---

void SaveLedger::UpdatePlain(std::string_view key, int32_t index, const SavedScalar& value,
                             PlainWrite when) {
  const SaveRow& row = RowOf(key);
  // An unchanged value returns before the write and the commit.
  if (when == PlainWrite::OnChange && ReadField(fields_, row, index) == value) return;
  AssignField(fields_, row, index, value);
  // WriteRow takes the value from the field, so the assignment has to come first.
  WriteRow(row, index);
  Commit();
}

void SaveLedger::UpdateUserId(const std::string& v) {
  UpdatePlain("userId", 0, v, PlainWrite::OnChange);
}
void SaveLedger::UpdateIsCheatPunish(int32_t v) {
  UpdatePlain("isCheatPunish", 0, int64_t{v}, PlainWrite::OnChange);
}
void SaveLedger::UpdateStartGameTimes(int32_t addValue) {
  // Always is used, so even an addition that leaves the count the same is written and committed.
  UpdatePlain("startGameTimes", 0, int64_t{SaturatingAdd32(state_.startGameTimes, addValue)},
              PlainWrite::Always);
}

int32_t SaveLedger::GetStartGameTimes() const {
  return state_.startGameTimes;
}
const std::string& SaveLedger::GetUserId() const {
  return state_.userId;
}
int32_t SaveLedger::GetIsCheatPunish() const {
  return state_.isCheatPunish;
}

std::string SaveLedger::MakeUserId() {
  // The two numbers are joined as text, not added: 638000000000000000 and 4321 give
  // "6380000000000000004321", which is too long for a 64-bit integer. The random part always has
  // four digits.
  return std::to_string(services_.clock.UtcTicks()) +
         std::to_string(services_.random.Range(1000, 9999));
}

}  // namespace quorvel
