// Texts the game shows for its host about the save that was opened. They are not rows of the
// game's text table (language.cpp keeps that table as the game has it) but are written in the
// same simplified Chinese, and their characters are in the embedded font like the table's.
#pragma once

#include <string_view>

namespace quorvel {

// The save could not be read; the last good copy was restored.
std::string_view SaveRestoredText();
// The save could not be read and there was no good copy: a new game begins.
std::string_view SaveStartedFreshText();

}  // namespace quorvel
