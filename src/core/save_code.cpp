// The save code: packing a save by its table into one line of text, and the strict reader that
// takes a pasted code apart before anything of it reaches a store.
#include "core/save_code.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "core/save_access.hpp"
#include "core/save_fingerprint.hpp"
#include "platform/memory_pref_store.hpp"

namespace quorvel {

namespace {

// The check digits cover this prefix as well: the CRC runs from the first character of the code
// through the separator.
constexpr std::string_view kPrefix = "QV1.";
constexpr char kCheckSeparator = '.';
constexpr char kEndMarker = '~';
constexpr size_t kCheckDigits = 8;
// The first payload byte. The reader accepts this value alone, so a new number makes codes of the
// former layout come back as damaged instead of being misread.
constexpr uint8_t kFormat = 1;
// The longest text a value of the save holds in a code (the player id and axe properties are a
// few dozen characters).
constexpr uint64_t kMaxTextBytes = 1024;

// These values are written into codes, so renumbering them changes what codes already copied out
// mean.
enum Tag : uint8_t { kAbsent = 0, kNumber = 1, kText = 2 };

constexpr std::string_view kBase64Url =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

uint32_t Crc32(std::string_view bytes) {
  // Built on the first call and kept: one entry per byte value, so the loop below handles a whole
  // byte per step instead of eight single bits.
  static const std::array<uint32_t, 256> kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return table;
  }();
  uint32_t crc = 0xFFFFFFFFu;
  for (const char ch : bytes) crc = kTable[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(uint32_t value) {
  std::string out(kCheckDigits, '0');
  // Fills from the right, lowest four bits first. Leading zeros stay, so 0x1a gives "0000001a" and
  // the check has a fixed width the reader can count back from.
  for (size_t i = 0; i < kCheckDigits; ++i) {
    out[kCheckDigits - 1 - i] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::string EncodeBase64Url(const std::string& bytes) {
  std::string out;
  // Four characters per three bytes, rounded up: 1 byte needs 2, 2 bytes need 3, 3 bytes need 4.
  out.reserve((bytes.size() * 4 + 2) / 3);
  uint32_t bits = 0;
  int count = 0;
  for (const char ch : bytes) {
    // Without the cast, a negative char would set every higher bit and spoil the bits still
    // waiting. Bits already written drop off the top, and the masks ignore them until then.
    bits = (bits << 8) | static_cast<uint8_t>(ch);
    count += 8;
    while (count >= 6) {
      count -= 6;
      out += kBase64Url[(bits >> count) & 0x3F];
    }
  }
  // Two or four bits can be left; they are filled up with zeros on the right. The single byte 0x01
  // becomes "AQ": six zero bits, then 01 followed by four zeros.
  if (count > 0) out += kBase64Url[(bits << (6 - count)) & 0x3F];
  return out;
}

// None for a character outside the alphabet, or for left-over bits that are not zero (a text
// that no encoder writes).
std::optional<std::string> DecodeBase64Url(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (const char ch : text) {
    const size_t value = kBase64Url.find(ch);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  // Six bits left mean a lone last character, too little for a byte. Non-zero left-overs would
  // give one payload several spellings: "AQ" decodes to 0x01, while "AR" is refused.
  if (count >= 6 || (bits & ((1u << count) - 1)) != 0) return std::nullopt;
  return out;
}

// Seven bits per byte, lowest first, the high bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

// Folds the sign into the lowest bit so that small negatives stay short as varints: 0, -1, 1, -2
// become 0, 1, 2, 3. The shift is done unsigned, so it cannot overflow.
uint64_t ZigZag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}

// The inverse of ZigZag: an odd number flips all the bits of its half, so 3 gives 1 ^ -1 = -2.
int64_t UnZigZag(uint64_t value) {
  return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1);
}

// Reads a payload front to back; any read past its end or of a malformed value fails it.
class PayloadReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader and every view that Bytes returns.
  explicit PayloadReader(std::string_view bytes) : bytes_(bytes) {}
  bool AtEnd() const { return at_ == bytes_.size(); }
  std::optional<uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  // At most ten bytes, the last within 64 bits, and no needless trailing zero byte.
  std::optional<uint64_t> Varint() {
    uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      const std::optional<uint8_t> byte = Byte();
      if (!byte) return std::nullopt;
      const uint64_t part = *byte & 0x7Fu;
      if (shift == 63 && part > 1) return std::nullopt;
      value |= part << shift;
      if ((*byte & 0x80) == 0) {
        // A second spelling of a shorter number, such as 0x80 0x00 for 0. A single zero byte has
        // shift 0 and passes.
        if (shift > 0 && part == 0) return std::nullopt;
        return value;
      }
    }
    return std::nullopt;
  }
  std::optional<std::string_view> Bytes(uint64_t count) {
    // Compared with what is left, not as at_ + count, which a huge count could wrap. at_ never
    // passes the size, so the subtraction cannot wrap either.
    if (count > bytes_.size() - at_) return std::nullopt;
    const std::string_view out = bytes_.substr(at_, count);
    at_ += count;
    return out;
  }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The fingerprint's sixteen hex digits as the code carries them: eight bytes, high first.
std::string PackFingerprint(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    // Two digits make one byte, "a3" giving 0xA3. std::stoi throws on a pair that does not start
    // as a number, so the input has to be hex.
    out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return out;
}

// Writes lowercase digits, and ReadSaveCode compares the result with SaveFingerprint as text, so
// the case of the digits matters.
std::string UnpackFingerprint(std::string_view bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto b = static_cast<uint8_t>(ch);
    out += "0123456789abcdef"[b >> 4];
    out += "0123456789abcdef"[b & 0xF];
  }
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ExportSaveCode(const PrefStore& store, const Settings& settings) {
  std::map<std::string, PrefValue, std::less<>> stored;
  // Looking keys up in this snapshot tells an absent key from one stored with its default, which a
  // read with a fallback would hide.
  for (PrefEntry& entry : store.Entries()) stored.emplace(std::move(entry.key), entry.value);
  std::string payload;
  payload += static_cast<char>(kFormat);
  payload += PackFingerprint(SaveFingerprint(settings));
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      const auto found = stored.find(ScrambleKey(settings, IndexedOrPlain(row, i)));
      if (found == stored.end()) {
        // Absent values still take a byte: the payload names no keys, and the reader knows a value
        // only by its position in the table.
        payload += static_cast<char>(kAbsent);
      } else if (const auto* number = std::get_if<int32_t>(&found->second)) {
        payload += static_cast<char>(kNumber);
        PutVarint(payload, ZigZag(*number));
      } else {
        const std::string& text = std::get<std::string>(found->second);
        // The tag follows the type found in the store, not the row's kind. Long rows are stored as
        // decimal text, so 1500 coins go out as tag 2, length 4 and the four digits.
        payload += static_cast<char>(kText);
        PutVarint(payload, text.size());
        payload += text;
      }
    }
  }
  std::string code(kPrefix);
  code += EncodeBase64Url(payload);
  code += kCheckSeparator;
  // Taken after the separator is added and before the end marker, the same span ReadSaveCode
  // checks.
  code += Hex8(Crc32(code));
  code += kEndMarker;
  return code;
}

SaveCodeContents ReadSaveCode(std::string_view code, const Settings& settings) {
  // Starts out as Damaged with no entries, so returning it at any failed step hands out nothing
  // read so far.
  SaveCodeContents damaged;
  code = TrimSpace(code);
  // The least length is prefix, separator, eight digits and end marker, 14 characters. It keeps
  // the subtractions below from going under zero.
  if (code.size() > kSaveCodeMaxLength || !code.starts_with(kPrefix) ||
      code.size() < kPrefix.size() + kCheckDigits + 2 || code.back() != kEndMarker) {
    return damaged;
  }
  const std::string_view body = code.substr(0, code.size() - 1);
  const size_t checkAt = body.size() - kCheckDigits;
  if (body[checkAt - 1] != kCheckSeparator ||
      body.substr(checkAt) != Hex8(Crc32(body.substr(0, checkAt)))) {
    return damaged;
  }
  const std::optional<std::string> payload =
      DecodeBase64Url(body.substr(kPrefix.size(), checkAt - 1 - kPrefix.size()));
  if (!payload) return damaged;

  PayloadReader in(*payload);
  // An empty payload gives no byte, which also compares unequal and is refused.
  if (in.Byte() != kFormat) return damaged;
  const std::optional<std::string_view> fingerprint = in.Bytes(8);
  if (!fingerprint) return damaged;
  // Another build's table may be longer or shorter than this one: its rows are not read.
  const std::string written = UnpackFingerprint(*fingerprint);
  // Comes after the checksum, so a mistyped fingerprint is reported as damage and not as another
  // build.
  if (written != SaveFingerprint(settings)) return {SaveCodeProblem::OtherBuild, {}};
  std::vector<PrefEntry> entries;
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      const std::optional<uint8_t> tag = in.Byte();
      if (!tag) return damaged;
      std::string key = ScrambleKey(settings, IndexedOrPlain(row, i));
      switch (*tag) {
        case kAbsent:
          break;
        case kNumber: {
          const std::optional<uint64_t> bits = in.Varint();
          if (!bits) return damaged;
          const int64_t value = UnZigZag(*bits);
          // The varint can carry 64 bits but the store's numbers have 32; the cast below would
          // change a larger value.
          if (value < INT32_MIN || value > INT32_MAX) return damaged;
          entries.push_back({std::move(key), static_cast<int32_t>(value)});
          break;
        }
        case kText: {
          const std::optional<uint64_t> length = in.Varint();
          if (!length || *length > kMaxTextBytes) return damaged;
          const std::optional<std::string_view> text = in.Bytes(*length);
          if (!text) return damaged;
          entries.push_back({std::move(key), std::string(*text)});
          break;
        }
        default:
          return damaged;
      }
    }
  }
  // Bytes left after the last row mean the payload does not match the table.
  if (!in.AtEnd()) return damaged;
  // This key is no table row, so it is added here for ReplaceSave to write together with the
  // values.
  entries.push_back({std::string(kSaveFingerprintKey), written});
  std::sort(entries.begin(), entries.end(),
            [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return {SaveCodeProblem::None, std::move(entries)};
}

void WriteEntries(PrefStore& store, const std::vector<PrefEntry>& entries) {
  for (const PrefEntry& entry : entries) {
    if (const auto* number = std::get_if<int32_t>(&entry.value)) {
      store.SetInt(entry.key, *number);
    } else {
      store.SetString(entry.key, std::get<std::string>(entry.value));
    }
  }
}

bool ReplaceSave(PrefStore& store, const Settings& settings,
                 const std::vector<PrefEntry>& entries) {
  // Defaults go in first and the entries over them; the other way round, the defaults would wipe
  // the restored values. Keys outside both are left alone.
  for (const SaveRow& row : SaveTable()) {
    for (int32_t i = 0; i < row.count; ++i) {
      const std::string key = ScrambleKey(settings, IndexedOrPlain(row, i));
      const int64_t fallback = SaveDefault(settings, row);
      if (row.kind == StoredKind::Int) {
        store.SetInt(key, static_cast<int32_t>(fallback));
      } else {
        store.SetString(key, row.kind == StoredKind::Long ? std::to_string(fallback) : "");
      }
    }
  }
  WriteEntries(store, entries);
  return store.Commit();
}

namespace {

std::string RestorePointKey(size_t slot) {
  return std::string(kRestorePointKeyPrefix) + std::to_string(slot);
}

// A slot holds "<UTC seconds> <code>"; none for an empty slot or one this game did not write.
std::optional<RestorePoint> RestorePointIn(const PrefStore& store, size_t slot) {
  const std::string text = store.GetString(RestorePointKey(slot), "");
  const size_t space = text.find(' ');
  RestorePoint point;
  if (space == std::string::npos ||
      !ParseLong(std::string_view(text).substr(0, space), point.utcSeconds)) {
    return std::nullopt;
  }
  // Only the first space separates, and the code is not checked here.
  point.code = text.substr(space + 1);
  return point;
}

}  // namespace

std::vector<RestorePoint> RestorePoints(const PrefStore& store) {
  std::vector<RestorePoint> points;
  for (size_t slot = 1; slot <= kRestorePointMax; ++slot) {
    if (std::optional<RestorePoint> point = RestorePointIn(store, slot)) {
      points.push_back(std::move(*point));
    }
  }
  std::stable_sort(points.begin(), points.end(), [](const RestorePoint& a, const RestorePoint& b) {
    return a.utcSeconds > b.utcSeconds;
  });
  return points;
}

std::vector<RestorePoint> RestoreChoices(const PrefStore& store, const Settings& settings) {
  std::vector<RestorePoint> choices = RestorePoints(store);
  for (const StoreBackup& backup : store.Backups()) {
    // A fresh store for each backup, so a key missing from one backup is not filled in from
    // another.
    MemoryPrefStore copy;
    WriteEntries(copy, backup.entries);
    choices.push_back({backup.utcSeconds, ExportSaveCode(copy, settings)});
  }
  // Backups were appended behind the restore points, so the whole list is sorted again before the
  // cut drops the oldest. At equal times a restore point stays ahead of a backup.
  std::stable_sort(
      choices.begin(), choices.end(),
      [](const RestorePoint& a, const RestorePoint& b) { return a.utcSeconds > b.utcSeconds; });
  if (choices.size() > kRestoreChoiceMax) choices.resize(kRestoreChoiceMax);
  return choices;
}

void AddRestorePoint(PrefStore& store, const Settings& settings, int64_t utcSeconds) {
  // An empty slot, else the one of the oldest point.
  size_t target = 1;
  int64_t oldest = INT64_MAX;
  for (size_t slot = 1; slot <= kRestorePointMax; ++slot) {
    const std::optional<RestorePoint> point = RestorePointIn(store, slot);
    // A slot whose text cannot be read counts as empty and is overwritten first.
    if (!point) {
      target = slot;
      break;
    }
    // On a tie the lower slot goes: times 50, 20, 40, 20, 60 replace slot 2.
    if (point->utcSeconds < oldest) {
      oldest = point->utcSeconds;
      target = slot;
    }
  }
  // The export reads table keys only, so earlier restore points are not packed into the new one.
  store.SetString(RestorePointKey(target),
                  std::to_string(utcSeconds) + " " + ExportSaveCode(store, settings));
}

SaveSummary SummariseSave(const std::vector<PrefEntry>& entries, const Settings& settings) {
  // Loads the entries into a temporary store so that both overloads read values and defaults the
  // same way.
  MemoryPrefStore store;
  WriteEntries(store, entries);
  return SummariseSave(store, settings);
}

SaveSummary SummariseSave(const PrefStore& store, const Settings& settings) {
  SaveSummary summary;
  if (const SaveRow* row = FindSaveRow("nowStage")) {
    summary.stage = SaturateTo32(StoredNumber(store, settings, *row, 0).value_or(1));
  }
  if (const SaveRow* row = FindSaveRow("coinNum")) {
    // Coin text that is not a whole number shows as 0, while an absent key shows the row's
    // default.
    summary.coins = StoredNumber(store, settings, *row, 0).value_or(0);
  }
  return summary;
}

}  // namespace quorvel
