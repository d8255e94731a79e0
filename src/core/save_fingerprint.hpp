// The constants a save was written with. Its keys are scrambled with the key-substitution table
// and its guarded values encoded with the shadow constants; read under other ones, the save looks
// like a fresh game or like an edit in every value. So a save records the fingerprint of the
// constants it was written with, and one that records other constants is neither played on nor
// changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pref_store.hpp"
#include "platform/settings.hpp"

namespace quorvel {

// Stored as it stands, not scrambled: no scrambled key holds a '.', so it meets none of them.
inline constexpr std::string_view kSaveFingerprintKey = "quorvel.fingerprint";

// Sixteen hex digits for the shadow constants and the key-substitution table of `settings`.
std::string SaveFingerprint(const Settings& settings);

enum class SaveConstants : uint8_t {
  Match,     // the save records the fingerprint of `settings`
  Unmarked,  // the save records none yet
  Differ,    // the save records another: it was written with other constants
};
SaveConstants CheckSaveConstants(const PrefStore& store, const Settings& settings);

// Gives a save without a fingerprint the one of `settings`, when everything in it reads as
// written under them: every key is one of the save's, and every guarded value agrees with its
// shadows. No commit of its own: the game's next commit carries it.
void MarkSaveConstants(PrefStore& store, const Settings& settings);

// The operator's line for a save that records other constants, naming the settings file to
// restore (`settingsPath`; empty when the built-in settings are in force and no file is read).
std::string SaveConstantsRefusal(std::string_view savePath, std::string_view settingsPath);

}  // namespace quorvel
