// Editing a save store from outside a running game, for the runner's `set` and `tamper`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pref_store.hpp"
#include "platform/settings.hpp"

namespace quorvel {

// Writes a saved field (`coinNum` with index -1, or a list entry with its index) as the game itself
// would: the value and, for a guarded value, its shadows consistent. Commits. False with a reason
// when the field is unknown, the index out of range or the value not of the field's kind.
bool SetSavedField(PrefStore& store, const Settings& settings, std::string_view field,
                   int32_t index, std::string_view value, std::string& error);

// Whether the game itself could come to store `value` in `field`: false with a reason for a
// negative count, a stage below one, or a value past a guarded value's clamp.
bool GameCouldStore(std::string_view field, std::string_view value, std::string& error);

// Writes one plain key (`axeLevel3`, `coinCheatNumCheck`) under its scrambled name and nothing
// else, as an outside edit would. Commits.
bool TamperKey(PrefStore& store, const Settings& settings, std::string_view key,
               std::string_view value, std::string& error);

}  // namespace quorvel
