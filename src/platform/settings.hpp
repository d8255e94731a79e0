// Values the game's operator supplies: service identifiers, addresses, links, the save-key
// substitution table and the shadow constants. Every value has a built-in default; a JSON file
// may override any of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

struct Settings {
  // Build flags, fixed for a build: mainland China; distributed through the store that requires
  // real-name age certification; that certification may use the player's store account; the
  // start asks a mainland player to agree to the privacy policy first.
  bool isInCN;
  bool needCertification;
  bool needTapFastCertification;
  bool needPrivacyAgree;

  // Rewarded-ad service. The app key is a secret: never logged or shown.
  std::string adAppId;
  std::string adAppKey;
  std::string adPlacementId;
  // Distribution store's client id (login client and anti-addiction game id).
  std::string storeClientId;
  // HTTPS server whose responses carry a Date header, for the clock check.
  std::string timeServerUrl;
  // Players' chat group, shown in the thank-you letter and the about text. Every link here is an
  // https:// address: the game opens nothing else.
  std::string chatGroupNumber;
  std::string chatGroupLink;
  // About text: store package ids and the download page.
  std::string packageIdMainland;
  std::string packageIdOther;
  std::string downloadPageLink;
  // Store pages of the studio's catalogue games, by catalogue id 1..7 (index id - 1).
  std::array<std::string, 7> catalogueLinksAndroid;
  std::array<std::string, 7> catalogueLinksIos;

  // Save-key scrambling: the replacement of each lowercase letter a..z (a permutation of the
  // alphabet) and of each digit 0..9 (an uppercase letter followed by a lowercase letter).
  std::array<char, 26> keyLetters;
  std::array<std::array<char, 2>, 10> keyDigits;

  // Shadow encoding of guarded values: S = A + V (A + V * M for four counters), S2 = B + V.
  int32_t shadowAdd;        // A
  int32_t shadowDoubleAdd;  // B
  int32_t shadowMul;        // M, non-zero

  // Cross-game link codes, shared by the whole family of games.
  int32_t linkPrefixAdd;
  std::array<std::array<int32_t, 8>, 6> linkSelection;  // each row a permutation of 0..7
  int32_t linkCheckModulus;                             // 2..10

  static Settings Defaults();
  bool operator==(const Settings&) const = default;
};

// Whether `link` is an https:// address with something after the scheme and no spaces or
// control characters.
bool IsHttpsLink(std::string_view link);

// What is wrong with `settings` (an id of the wrong form, a substitution table that is not one,
// a constant out of range), naming the field but never a secret's value; empty when nothing is.
std::string SettingsProblem(const Settings& settings);

// Reads a settings file over the defaults. A missing file is not an error. A file that cannot be
// read or parsed, or a value of the wrong type or out of range, is reported in one log line
// naming the file and the field, which `problem` receives for the host to show (empty when the
// file was taken or there is none), and the defaults are used for the whole file.
Settings LoadSettingsFile(const std::string& path, std::string* problem = nullptr);

}  // namespace quorvel
