// Built-in settings and the JSON settings file. Field names in the file are the member names of
// Settings; a file is taken whole or not at all, so a half-applied file can never mix tables.
#include "platform/settings.hpp"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/log.hpp"

namespace quorvel {
namespace {

using Json = nlohmann::json;

// Each shadow addend must leave room for values up to this bound within 32 bits.
constexpr int64_t kLargestGuardedValue = 2'000'000'000;
// Caps linkPrefixAdd in SettingsProblem: 99 - 7 = 92, and 92 + 7 = 99 still has two digits.
constexpr int32_t kLargestCatalogueId = 7;

bool IsLowerHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}
bool IsLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool IsAlnum(char c) {
  return IsUpper(c) || IsLower(c) || (c >= '0' && c <= '9');
}

// Length is counted in bytes, and isAllowed must hold for each of them.
template <typename Predicate>
bool HasForm(const std::string& text, size_t length, Predicate isAllowed) {
  return text.size() == length && std::all_of(text.begin(), text.end(), isAllowed);
}

// Reads fields of a parsed file into a Settings, stopping at the first problem.
class FieldReader {
 public:
  // Keeps references only, so root and settings must outlive the reader.
  FieldReader(const Json& root, Settings& settings) : root_(root), settings_(settings) {}

  const std::string& Problem() const { return problem_; }

  // The order here decides which field is reported when several are wrong: after the first failure
  // Find returns null, so the remaining calls change nothing. Names in the file that are not
  // listed here are ignored without a message.
  void ReadAll() {
    Flag("isInCN", settings_.isInCN);
    Flag("needCertification", settings_.needCertification);
    Flag("needTapFastCertification", settings_.needTapFastCertification);
    Flag("needPrivacyAgree", settings_.needPrivacyAgree);
    Text("adAppId", settings_.adAppId);
    Text("adAppKey", settings_.adAppKey);
    Text("adPlacementId", settings_.adPlacementId);
    Text("storeClientId", settings_.storeClientId);
    Text("timeServerUrl", settings_.timeServerUrl);
    Text("chatGroupNumber", settings_.chatGroupNumber);
    Text("chatGroupLink", settings_.chatGroupLink);
    Text("packageIdMainland", settings_.packageIdMainland);
    Text("packageIdOther", settings_.packageIdOther);
    Text("downloadPageLink", settings_.downloadPageLink);
    TextList("catalogueLinksAndroid", settings_.catalogueLinksAndroid);
    TextList("catalogueLinksIos", settings_.catalogueLinksIos);
    Letters("keyLetters", settings_.keyLetters);
    Digits("keyDigits", settings_.keyDigits);
    Number("shadowAdd", settings_.shadowAdd);
    Number("shadowDoubleAdd", settings_.shadowDoubleAdd);
    Number("shadowMul", settings_.shadowMul);
    Number("linkPrefixAdd", settings_.linkPrefixAdd);
    Selection("linkSelection", settings_.linkSelection);
    Number("linkCheckModulus", settings_.linkCheckModulus);
  }

 private:
  // Null means either that the file lacks the field or that an earlier field failed; in both cases
  // the caller leaves its target as it was. A JSON null is a present value, so it goes on to the
  // type check and is refused there.
  const Json* Find(const char* name) {
    if (!problem_.empty()) return nullptr;
    const auto found = root_.find(name);
    return found != root_.end() ? &*found : nullptr;
  }

  void Fail(const char* name, const char* expected) {
    problem_ = std::string(name) + ": expected " + expected;
  }

  // Leaves out untouched when it returns false. A number written with a fraction, such as 3.0, is
  // not an integer to the parser and is refused.
  static bool ToInt32(const Json& value, int32_t& out) {
    if (!value.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. Read as int64_t, 18446744073709551615
    // would turn into -1 and pass the range test below, so such values are compared unsigned
    // first.
    if (value.is_number_unsigned()) {
      const auto number = value.get<uint64_t>();
      if (number > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
      out = static_cast<int32_t>(number);
      return true;
    }
    const auto number = value.get<int64_t>();
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
      return false;
    }
    out = static_cast<int32_t>(number);
    return true;
  }

  void Flag(const char* name, bool& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(name, "true or false");
    out = value->get<bool>();
  }

  void Text(const char* name, std::string& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_string()) return Fail(name, "a string");
    out = value->get<std::string>();
  }

  // The whole list is checked before the first copy. A list of another length is refused, not
  // merged with the defaults.
  void TextList(const char* name, std::array<std::string, 7>& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_array() || value->size() != out.size() ||
        !std::all_of(value->begin(), value->end(), [](const Json& v) { return v.is_string(); })) {
      return Fail(name, "an array of 7 strings");
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = (*value)[i].get<std::string>();
  }

  // Checks only the size, in bytes; that the letters are a permutation of a..z is left to
  // SettingsProblem.
  void Letters(const char* name, std::array<char, 26>& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    // The type test must come first, because get_ref throws when the value is not a string.
    if (!value->is_string() || value->get_ref<const std::string&>().size() != out.size()) {
      return Fail(name, "a string of 26 letters");
    }
    const auto& text = value->get_ref<const std::string&>();
    std::copy(text.begin(), text.end(), out.begin());
  }

  void Digits(const char* name, std::array<std::array<char, 2>, 10>& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    // The size test on each string is what makes pair[0] and pair[1] below valid; the case of the
    // letters is checked later by SettingsProblem.
    const bool shaped = value->is_array() && value->size() == out.size() &&
                        std::all_of(value->begin(), value->end(), [](const Json& v) {
                          return v.is_string() && v.get_ref<const std::string&>().size() == 2;
                        });
    if (!shaped) return Fail(name, "an array of 10 two-letter strings");
    for (size_t i = 0; i < out.size(); ++i) {
      const auto& pair = (*value)[i].get_ref<const std::string&>();
      out[i] = {pair[0], pair[1]};
    }
  }

  // Accepts the full 32-bit range; narrower limits belong to SettingsProblem. A linkCheckModulus
  // of 11 passes here and is refused there.
  void Number(const char* name, int32_t& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    if (!ToInt32(*value, out)) Fail(name, "a 32-bit integer");
  }

  // Cells are written as they are read, so a bad cell leaves the earlier ones already replaced.
  // That does no harm because LoadSettingsFile discards the whole object once Problem() is set.
  void Selection(const char* name, std::array<std::array<int32_t, 8>, 6>& out) {
    const Json* value = Find(name);
    if (value == nullptr) return;
    auto read = [&]() {
      if (!value->is_array() || value->size() != out.size()) return false;
      for (size_t row = 0; row < out.size(); ++row) {
        const Json& cells = (*value)[row];
        if (!cells.is_array() || cells.size() != out[row].size()) return false;
        for (size_t i = 0; i < out[row].size(); ++i) {
          if (!ToInt32(cells[i], out[row][i])) return false;
        }
      }
      return true;
    };
    if (!read()) Fail(name, "6 arrays of 8 integers");
  }

  const Json& root_;
  Settings& settings_;
  // Doubles as the stop flag: Find returns null as soon as this is non-empty.
  std::string problem_;
};

}  // namespace

// Settings has no member initializers, so its flags and numbers are indeterminate until assigned
// here. A new field needs a value here, a line in ReadAll to be readable from the file, and a
// check in SettingsProblem if its range matters.
Settings Settings::Defaults() {
  Settings s;
  s.isInCN = true;
  s.needCertification = false;
  s.needTapFastCertification = false;
  s.needPrivacyAgree = false;
  // Placeholders of the right form; a build for distribution supplies its own in a file.
  s.adAppId = "d0fe0372f63245";
  s.adAppKey = "fa405f5e18dea0c812f873300e32d170";
  s.adPlacementId = "7ef02ff02bd623";
  s.storeClientId = "RhGDpL6UdE71PiXGX1";
  // A large mainland site whose every response carries an accurate Date header.
  s.timeServerUrl = "https://www.baidu.com";
  s.chatGroupNumber = "100000001";
  s.chatGroupLink = "https://quorvel.example/chat";
  s.packageIdMainland = "com.marrowbit.quorvel";
  s.packageIdOther = "com.marrowbit.quorvel.global";
  s.downloadPageLink = "https://quorvel.example/download";
  // Catalogue ids start at 1 and indexes at 0, so index 0 gets ".../catalogue/1/android" and index
  // 6 gets id 7.
  for (size_t i = 0; i < s.catalogueLinksAndroid.size(); ++i) {
    const std::string id = std::to_string(i + 1);
    s.catalogueLinksAndroid[i] = "https://quorvel.example/catalogue/" + id + "/android";
    s.catalogueLinksIos[i] = "https://quorvel.example/catalogue/" + id + "/ios";
  }
  // Position is the letter replaced: 'a' becomes 'f', 'b' becomes 'j' and 'z' becomes 'k'. The
  // copy runs for the length of this text, so it must stay at 26 characters to fill keyLetters
  // exactly.
  const std::string_view letters = "fjtplewmuxrdzoivghycsnbaqk";
  std::copy(letters.begin(), letters.end(), s.keyLetters.begin());
  // Indexed by digit: 0 becomes "Sz" and 9 becomes "Qw".
  s.keyDigits = {{{'S', 'z'},
                  {'K', 'h'},
                  {'V', 'e'},
                  {'N', 'q'},
                  {'G', 'j'},
                  {'P', 'p'},
                  {'Y', 'i'},
                  {'U', 'b'},
                  {'R', 'o'},
                  {'Q', 'w'}}};
  s.shadowAdd = 73'516'209;
  s.shadowDoubleAdd = 41'902'357;
  s.shadowMul = 3;
  s.linkPrefixAdd = 12;  // catalogue ids 1..7 give prefixes 13..19
  s.linkSelection = {{{2, 0, 4, 5, 6, 1, 3, 7},
                      {2, 7, 1, 5, 3, 6, 4, 0},
                      {7, 1, 5, 4, 2, 3, 0, 6},
                      {3, 7, 1, 0, 4, 5, 6, 2},
                      {3, 2, 4, 6, 5, 0, 1, 7},
                      {3, 7, 5, 0, 1, 6, 4, 2}}};
  s.linkCheckModulus = 10;
  return s;
}

bool IsHttpsLink(std::string_view link) {
  constexpr std::string_view kScheme = "https://";
  const bool clean = std::none_of(link.begin(), link.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
  });
  return clean && link.starts_with(kScheme) && link.size() > kScheme.size();
}

// Returns at the first failure. LoadSettingsFile logs the result, so the messages name the field
// and the expected form but never quote the value; keep it so for adAppKey.
std::string SettingsProblem(const Settings& s) {
  if (!HasForm(s.adAppId, 14, IsLowerHex)) return "adAppId: expected 14 lowercase hex digits";
  if (!HasForm(s.adAppKey, 32, IsLowerHex)) return "adAppKey: expected 32 lowercase hex digits";
  if (!HasForm(s.adPlacementId, 14, IsLowerHex)) {
    return "adPlacementId: expected 14 lowercase hex digits";
  }
  if (!HasForm(s.storeClientId, 18, IsAlnum)) {
    return "storeClientId: expected 18 letters and digits";
  }
  const std::pair<const char*, const std::string*> links[] = {
      {"timeServerUrl", &s.timeServerUrl},
      {"chatGroupLink", &s.chatGroupLink},
      {"downloadPageLink", &s.downloadPageLink}};
  for (const auto& [name, link] : links) {
    if (!IsHttpsLink(*link)) return std::string(name) + ": expected an https:// address";
  }
  const std::pair<const char*, const std::array<std::string, 7>*> linkLists[] = {
      {"catalogueLinksAndroid", &s.catalogueLinksAndroid},
      {"catalogueLinksIos", &s.catalogueLinksIos}};
  for (const auto& [name, list] : linkLists) {
    if (!std::all_of(list->begin(), list->end(), IsHttpsLink)) {
      return std::string(name) + ": expected https:// addresses";
    }
  }
  // Sorts a copy, since the order of the original is the substitution itself. A permutation sorts
  // to exactly a..z; with a doubled 'a', index 1 holds 'a' where 'b' is expected.
  std::array<char, 26> letters = s.keyLetters;
  std::sort(letters.begin(), letters.end());
  for (size_t i = 0; i < letters.size(); ++i) {
    if (letters[i] != static_cast<char>('a' + i)) {
      return "keyLetters: expected each of a..z exactly once";
    }
  }
  for (size_t i = 0; i < s.keyDigits.size(); ++i) {
    if (!IsUpper(s.keyDigits[i][0]) || !IsLower(s.keyDigits[i][1])) {
      return "keyDigits: expected an uppercase then a lowercase letter for each digit";
    }
    // Comparing with the earlier pairs is enough to meet each combination once. Two equal pairs
    // would make two digits indistinguishable in a scrambled key.
    for (size_t j = 0; j < i; ++j) {
      if (s.keyDigits[i] == s.keyDigits[j]) return "keyDigits: expected ten different pairs";
    }
  }
  // The bound is an int64_t, so the sum is made in 64 bits and cannot overflow. 147483647 gives
  // exactly 2147483647 and passes; 147483648 is refused.
  if (s.shadowAdd + kLargestGuardedValue > std::numeric_limits<int32_t>::max()) {
    return "shadowAdd: at most 147483647, so that it plus 2000000000 fits in 32 bits";
  }
  if (s.shadowDoubleAdd + kLargestGuardedValue > std::numeric_limits<int32_t>::max()) {
    return "shadowDoubleAdd: at most 147483647, so that it plus 2000000000 fits in 32 bits";
  }
  // With a factor of 0, A + V * M would be A for every V.
  if (s.shadowMul == 0) return "shadowMul: must not be 0";
  // At the limits 9 + 1 = 10 and 92 + 7 = 99 pass, while 8 + 1 = 9 and 93 + 7 = 100 fall outside
  // two digits.
  if (s.linkPrefixAdd < 10 - 1 || s.linkPrefixAdd > 99 - kLargestCatalogueId) {
    return "linkPrefixAdd: every catalogue id 1..7 plus it must have two digits (9..92)";
  }
  for (const auto& row : s.linkSelection) {
    // Sorted, a permutation of 0..7 has each value at its own index, so a repeated or out-of-range
    // cell shows up as a mismatch.
    std::array<int32_t, 8> sorted = row;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t i = 0; i < 8; ++i) {
      if (sorted[i] != i) return "linkSelection: expected each row to hold 0..7 once each";
    }
  }
  if (s.linkCheckModulus < 2 || s.linkCheckModulus > 10) {
    return "linkCheckModulus: expected 2..10";
  }
  return {};
}

// Field types are checked first by FieldReader, then the completed values by SettingsProblem; only
// a file that passes both is returned. Each failure goes through reject, which gives the log and
// the caller the same line.
Settings LoadSettingsFile(const std::string& path, std::string* problem) {
  const Settings defaults = Settings::Defaults();
  if (problem != nullptr) problem->clear();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // Must precede the test of ec, because a missing file can also set an error code and would then
  // be reported as unreadable.
  if (status.type() == std::filesystem::file_type::not_found) return defaults;

  auto reject = [&](const std::string& what) {
    const std::string line =
        "settings file " + path + ": " + what + "; using the built-in settings";
    LogLine(line);
    if (problem != nullptr) *problem = line;
    return defaults;
  };
  if (ec) return reject("cannot be read: " + ec.message());
  // Some systems let a folder be opened as a stream and fail only on reading, so it is told apart
  // beforehand.
  if (status.type() == std::filesystem::file_type::directory) return reject("is a folder");
  if (status.type() != std::filesystem::file_type::regular) return reject("is not a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return reject("cannot be read: " + std::generic_category().message(errno));
  // The parser's own messages quote the text around an error, which may be the app key.
  Json root;
  try {
    // The false makes a syntax error come back as a discarded value instead of an exception.
    root = Json::parse(in, nullptr, false);
  } catch (const std::ios_base::failure&) {  // a read error in the middle of the file
    return reject("cannot be read");
  }
  if (root.is_discarded()) return reject("not valid JSON");
  // A lookup by name in an array finds nothing, so without this test a file holding [] would pass
  // as one that overrides nothing.
  if (!root.is_object()) return reject("expected a JSON object");

  // Starting from the defaults lets the file name only the fields it changes; {} is accepted and
  // yields the defaults.
  Settings loaded = defaults;
  FieldReader reader(root, loaded);
  reader.ReadAll();
  // Comes before SettingsProblem because after a failed read, loaded may be only partly filled.
  if (!reader.Problem().empty()) return reject(reader.Problem());
  if (const std::string found = SettingsProblem(loaded); !found.empty()) return reject(found);
  return loaded;
}

}  // namespace quorvel
