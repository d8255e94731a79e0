// The text table: every label, title and message of the game, looked up by key, with the numbered
// placeholders "[0]" to "[4]" filled from string arguments. The game selects simplified Chinese
// and never changes it; the other two languages hold a single row each.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorvel {

enum class LanguageType { CN = 0, TC = 1, EN = 2 };

struct TextEntry {
  std::string_view key;
  std::string_view text;
};

class Language {
 public:
  // The game scene's table, simplified Chinese selected.
  static const Language& Instance();

  explicit Language(LanguageType type) : languageType_(type) {}

  LanguageType languageType() const { return languageType_; }

  // The text of `key` in the selected language; empty when the key is absent. Each argument
  // replaces the first "[n]" of the text produced by the step before, n = 0 … 4 in turn.
  std::string GetLanguageText(std::string_view key) const;
  std::string GetLanguageText(std::string_view key, std::string_view a) const;
  std::string GetLanguageText(std::string_view key, std::string_view a, std::string_view b) const;
  std::string GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                              std::string_view c) const;
  std::string GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                              std::string_view c, std::string_view d) const;
  std::string GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                              std::string_view c, std::string_view d, std::string_view e) const;

  // Every row of a language's table in table order (empty for an unknown language).
  static std::span<const TextEntry> Entries(LanguageType type);

 private:
  std::string Fill(std::string_view key, std::span<const std::string_view> args) const;

  LanguageType languageType_;
};

// The text of `key` in the game's text table, its placeholders filled from `args` in turn.
template <class... Args>
std::string GameText(std::string_view key, const Args&... args) {
  return Language::Instance().GetLanguageText(key, std::string_view(args)...);
}

}  // namespace quorvel
