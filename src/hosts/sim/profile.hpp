// A modelled player for the balance simulation: how often and how long they play, how well they
// judge a swing, whether they watch ads, and how they spend. Read from a small JSON file; the
// shipped ones (sim/profiles/NAME.json) are also compiled into the program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct PlayerProfile {
  std::string name;
  int32_t sessionsPerDay = 3;
  double sessionMinutes = 10;    // each session's length, played frame by frame
  double absenceHours = 4;       // between two sessions of a day; the night takes the rest
  int32_t firstSessionHour = 8;  // local hour of the day's first session
  float swingSpread = 0;         // battle units: the release lands within ± this of the perfect
  bool watchesAds = true;        // speed-up, doubled win rewards, shop diamonds
  std::vector<int32_t> talentOrder;  // talents raised a level each in turn while points allow
  bool buysShopBuff = false;         // the shop's buff, whenever diamonds allow
  // Property rerolls of the axe in use: at most this many a visit to the axe, only while the
  // diamonds left after one stay at or above rerollDiamondsKept; 0 never rerolls.
  int32_t rerollsPerVisit = 0;
  int64_t rerollDiamondsKept = 0;
  bool skipsTime = false;  // the time skip, whenever the game offers it
};

// Parses a profile's JSON text; false with `error` set when a field is missing, mistyped or out
// of range (the day must hold its sessions and absences).
bool ParseProfile(std::string_view json, PlayerProfile& profile, std::string& error);
// Reads and parses a profile file.
bool LoadProfile(const std::string& path, PlayerProfile& profile, std::string& error);

struct BuiltinProfile {
  std::string_view name;  // the file's name without .json
  std::string_view json;  // its text
};
// The shipped profiles as the program holds them, by name.
const std::vector<BuiltinProfile>& BuiltinProfiles();

// `--profile` FILE or NAME: a file that exists is read (so a file overrides the built-in profile
// of the same name; a folder does not), otherwise the built-in profile of that name is taken.
bool ResolveProfile(const std::string& fileOrName, PlayerProfile& profile, std::string& error);

// Sixteen hex digits over every field of the profile: two runs with the same hash played the
// same player, whatever the file's layout or where it was read from.
std::string ProfileHash(const PlayerProfile& profile);

}  // namespace quorvel
