// Tests of the operator log: what reaches the sink is one readable line whatever the text held,
// and quoted values are escaped, cut between characters and say how long they were.
#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/files_and_log.hpp"

namespace quorvel {
namespace {

// The capture lasts for one call, so its count starts from nothing. EXPECT is used because gtest's
// ASSERT needs a void function; the empty check then keeps lines[0] in range when nothing was
// logged.
std::string Logged(std::string_view line) {
  test::LogCapture log;
  LogLine(line);
  EXPECT_EQ(log.lines.size(), 1u);
  return log.lines.empty() ? std::string() : log.lines[0];
}

TEST(LogTest, LinesReachTheSinkAsReadableText) {
  struct Case {
    std::string line;
    std::string logged;
  };
  // Invalid bytes are escaped one by one: the last case of a cut character holds two bytes of a
  // three-byte one and gives \xE7\xAC. Backslashes already in the text pass unchanged. The NUL
  // case passes its length, 4 + 1 + 7 = 12, because a plain literal would end at the NUL.
  const Case cases[] = {
      {"save: plain words stay as they are", "save: plain words stay as they are"},
      {"没有获取到key为DATE对应的Value值...", "没有获取到key为DATE对应的Value值..."},
      {"a path C:\\games\\quorvel stays", "a path C:\\games\\quorvel stays"},
      {"two\nlines\r\tone", "two\\nlines\\r\\tone"},
      {"colour \x1b[31mred\x7f", "colour \\x1B[31mred\\x7F"},
      {std::string("nul \0 inside", 12), "nul \\x00 inside"},
      {"stray \xff\xfe bytes", "stray \\xFF\\xFE bytes"},
      {"cut short \xe7\xac", "cut short \\xE7\\xAC"},
      {"overlong \xc0\xaf and \xe0\x80\xaf", "overlong \\xC0\\xAF and \\xE0\\x80\\xAF"},
      {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
      {"beyond U+10FFFF \xf4\x90\x80\x80", "beyond U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"last ones \xf4\x8f\xbf\xbf \xc2\xa0", "last ones \xf4\x8f\xbf\xbf \xc2\xa0"},
      {"C1 control \xc2\x9b[2J", "C1 control \\xC2\\x9B[2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(Logged(c.line), c.logged) << c.line;
}

TEST(LogTest, AnOverlongLineIsCutAndSaysHowLongItWas) {
  const std::string marker = "... (5000 bytes)";
  const std::string logged = Logged(std::string(5000, 'x'));
  EXPECT_EQ(logged, std::string(kLogLineBytes - marker.size(), 'x') + marker);

  // Escapes count as written; the cut never splits one.
  const std::string escaped = Logged(std::string(kLogLineBytes, '\x01'));
  ASSERT_LE(escaped.size(), kLogLineBytes);
  // The count is of input bytes, 2000, not of the 8000 that the escapes would take. The 16-byte
  // marker leaves room for 1984, which is 496 whole escapes of four.
  EXPECT_TRUE(escaped.ends_with("\\x01... (2000 bytes)")) << escaped;

  EXPECT_EQ(Logged(std::string(kLogLineBytes, 'y')), std::string(kLogLineBytes, 'y'));
}

TEST(LogTest, QuotedValuesAreEscapedAndCutBetweenCharacters) {
  struct Case {
    std::string value;
    std::string quoted;
  };
  const std::string digits(kLogQuoteBytes, '7');
  const std::string almost(kLogQuoteBytes - 1, 'a');
  // The limit counts bytes as written inside the quotes: 199 letters plus an escaped quote need
  // 201, so that quote is dropped although the input has only 200 bytes. The number after the cut
  // is the input's size, 199 + 3 = 202 for the Chinese character.
  const Case cases[] = {
      {"", "\"\""},
      {"12x", "\"12x\""},
      {"say \"hi\" \\o/", "\"say \\\"hi\\\" \\\\o/\""},
      {"第2关\n\xff", "\"第2关\\n\\xFF\""},
      {digits, "\"" + digits + "\""},
      {std::string(500'000, '7'), "\"" + digits + "\"... (500000 bytes)"},
      {almost + "第", "\"" + almost + "\"... (202 bytes)"},
      {almost + "\xff", "\"" + almost + "\"... (200 bytes)"},
      {almost + "\"", "\"" + almost + "\"... (200 bytes)"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogQuoted(c.value), c.quoted) << c.value.substr(0, 40);
}

}  // namespace
}  // namespace quorvel
