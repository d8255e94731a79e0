// Texts the hosts show themselves: the notices about the save that was opened, the video panel of
// the local ad service and the panel of the local age certification. They are not rows of the
// game's text table (language.cpp keeps that table as the game has it) but are written in the same
// simplified Chinese, and their characters are in the embedded font like the table's.
#pragma once

#include <string_view>

namespace quorvel {

// The save could not be read; the last good copy was restored.
std::string_view SaveRestoredText();
// The save could not be read and there was no good copy: a new game begins.
std::string_view SaveStartedFreshText();
// The settings file could not be read: the built-in settings are used.
std::string_view SettingsUnreadableText();
// The save was written with other settings and is left alone; the settings file's path follows.
std::string_view SaveOtherSettingsText();

// The video panel: its title, the pitch in its picture, the line under the picture and its
// close button; the question its close button asks, and the question's two answers.
std::string_view AdVideoTitleText();
std::string_view AdVideoSloganText();
std::string_view AdVideoTipsText();
std::string_view AdVideoCloseText();
std::string_view AdVideoCloseSureText();
std::string_view AdVideoContinueText();
std::string_view AdVideoCloseSureBtnText();

// The certification panel.
struct CertificationTexts {
  std::string_view title;       // real-name certification
  std::string_view quickTitle;  // the same through the player's store account
  std::string_view body;
  std::string_view adult, minor, cancel;  // its three buttons
};
const CertificationTexts& CertificationPanelTexts();

}  // namespace quorvel
