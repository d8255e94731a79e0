// Player profiles: the JSON fields, their ranges, the check that a day holds its sessions, the
// built-in profiles and the hash runs are stamped with.
#include "hosts/sim/profile.hpp"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/game_facts.hpp"

namespace quorvel {

namespace {

using Json = nlohmann::json;

// Reads `key` of `j` into `out` when it is a number within [lo, hi]; the message names the key.
template <class T>
bool ReadNumber(const Json& j, const char* key, T lo, T hi, T& out, std::string& error) {
  const auto it = j.find(key);
  // The whole-number test applies only to an integral T: 3.0 is refused for sessionsPerDay, while
  // a plain 10 is fine for sessionMinutes. A missing key fails here too, so the struct's defaults
  // don't stand in for it.
  if (it == j.end() || !it->is_number() || (std::is_integral_v<T> && !it->is_number_integer())) {
    error =
        std::string(key) + " must be " + (std::is_integral_v<T> ? "a whole number" : "a number");
    return false;
  }
  // The range is checked as a double before the narrowing get<T>(): 4294967297 would wrap to 1 in
  // an int32_t and pass as a session count. Both limits are inclusive.
  const double value = it->get<double>();
  if (value < static_cast<double>(lo) || value > static_cast<double>(hi)) {
    std::ostringstream range;
    range << key << " must be from " << lo << " to " << hi;
    error = range.str();
    return false;
  }
  out = it->get<T>();
  return true;
}

bool ReadBool(const Json& j, const char* key, bool& out, std::string& error) {
  const auto it = j.find(key);
  // Nothing is converted: 0, 1 and "true" in quotes are refused like a missing key.
  if (it == j.end() || !it->is_boolean()) {
    error = std::string(key) + " must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

}  // namespace

bool ParseProfile(std::string_view text, PlayerProfile& profile, std::string& error) {
  // The false turns exceptions off, so malformed text comes back as a discarded value, tested
  // next.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "a profile is one JSON object";
    return false;
  }
  // Fields are gathered in a local profile, so the caller's stays as it was when a later check
  // fails.
  PlayerProfile p;
  const auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
    error = "name must be a text";
    return false;
  }
  p.name = name->get<std::string>();
  // The name goes into the outputs' stamps and the charts' file names.
  for (const char c : p.name) {
    // isalnum is undefined for a negative char, hence the cast.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') {
      error = "name may hold only letters, digits, '-', '_' and '.'";
      return false;
    }
  }
  // The chain stops at the first bad field and keeps that field's message. The limits carry the
  // field's exact type (0.0f, int64_t{0}) because T is deduced from them and from the target
  // together.
  if (!ReadNumber(j, "sessionsPerDay", 1, 48, p.sessionsPerDay, error) ||
      !ReadNumber(j, "sessionMinutes", 1.0, 24 * 60.0, p.sessionMinutes, error) ||
      !ReadNumber(j, "absenceHours", 0.0, 24.0, p.absenceHours, error) ||
      !ReadNumber(j, "firstSessionHour", 0, 23, p.firstSessionHour, error) ||
      !ReadNumber(j, "swingSpread", 0.0f, 1000.0f, p.swingSpread, error) ||
      !ReadBool(j, "watchesAds", p.watchesAds, error) ||
      !ReadBool(j, "buysShopBuff", p.buysShopBuff, error) ||
      !ReadNumber(j, "rerollsPerVisit", 0, 100, p.rerollsPerVisit, error) ||
      !ReadNumber(j, "rerollDiamondsKept", int64_t{0}, int64_t{1'000'000'000'000},
                  p.rerollDiamondsKept, error) ||
      !ReadBool(j, "skipsTime", p.skipsTime, error)) {
    return false;
  }
  const auto order = j.find("talentOrder");
  if (order == j.end() || !order->is_array()) {
    error = "talentOrder must be a list of talent numbers";
    return false;
  }
  for (const Json& id : *order) {
    // Compared as 64 bits before the push narrows to 32, so a huge number can't wrap into the
    // range. An empty list passes, and a repeated talent is kept, in the order given.
    if (!id.is_number_integer() || id.get<int64_t>() < 0 || id.get<int64_t>() >= kSkillCount) {
      error = "talentOrder holds talent numbers from 0 to " + std::to_string(kSkillCount - 1);
      return false;
    }
    p.talentOrder.push_back(id.get<int32_t>());
  }
  // The sessions of a day and the absences between them must fit into the day.
  const double dayHours =
      p.sessionsPerDay * p.sessionMinutes / 60.0 + (p.sessionsPerDay - 1) * p.absenceHours;
  // There is one absence fewer than sessions: 3 sessions of 10 minutes with 4 hours between take
  // 0.5 + 2 * 4 = 8.5 hours, while 7 of them take about 25.2 and are refused. Exactly 24 passes.
  if (dayHours > 24.0) {
    error = "the sessions and absences of a day take more than 24 hours";
    return false;
  }
  profile = std::move(p);
  return true;
}

bool LoadProfile(const std::string& path, PlayerProfile& profile, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return false;
  }
  std::ostringstream text;
  // An empty file gives empty text, which ParseProfile refuses as no JSON object.
  text << file.rdbuf();
  if (!ParseProfile(text.str(), profile, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool ResolveProfile(const std::string& fileOrName, PlayerProfile& profile, std::string& error) {
  std::error_code ec;
  // A folder of that name (a run's output, say) is no profile file.
  if (std::filesystem::exists(fileOrName, ec) && !std::filesystem::is_directory(fileOrName, ec)) {
    // An existing file settles it: if it fails to parse, the built-in profile of the same name is
    // not tried.
    return LoadProfile(fileOrName, profile, error);
  }
  std::string names;
  for (const BuiltinProfile& builtin : BuiltinProfiles()) {
    if (builtin.name == fileOrName) {
      if (ParseProfile(builtin.json, profile, error)) return true;
      error = "built-in profile " + fileOrName + ": " + error;
      return false;
    }
    // Complete only when no name matched, which is the one case where the message below uses it.
    names += (names.empty() ? "" : ", ") + std::string(builtin.name);
  }
  error = "no profile file " + fileOrName +
          " and no built-in profile of that name (built in: " + names + ")";
  return false;
}

std::string ProfileHash(const PlayerProfile& p) {
  // Every field in a fixed order, the numbers exact (a float holds 9 significant digits, a
  // double 17).
  char numbers[400];
  // The bools print as 0 or 1. The separators keep neighbouring fields from running together, and
  // the longest possible text is well under the buffer's 400 bytes.
  std::snprintf(numbers, sizeof numbers, "%d|%.17g|%.17g|%d|%.9g|%d|%d|%d|%lld|%d|",
                p.sessionsPerDay, p.sessionMinutes, p.absenceHours, p.firstSessionHour,
                static_cast<double>(p.swingSpread), p.watchesAds, p.buysShopBuff, p.rerollsPerVisit,
                static_cast<long long>(p.rerollDiamondsKept), p.skipsTime);
  std::string text = p.name + "|" + numbers;
  // The comma after each number tells 1, 12 from 11, 2. The order of the talents counts too.
  for (const int32_t id : p.talentOrder) text += std::to_string(id) + ",";
  uint64_t hash = 0xcbf29ce484222325;  // FNV-1a
  // The product wraps modulo 2^64, as unsigned arithmetic does. Any change to the text built above
  // changes the hash of every profile.
  for (const unsigned char c : text) hash = (hash ^ c) * 0x100000001b3;
  char hex[17];
  // Padded with zeros to 16 digits, so a small hash keeps its length; the 17th byte is the
  // terminator.
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

}  // namespace quorvel
