// Messages made safe for a terminal: control bytes and broken UTF-8 are shown as \xHH, text a
// user can read (ASCII, well-formed UTF-8 letters) is left as it is.
#include <gtest/gtest.h>

#include <string>

#include "tools/common/printable.h"

namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"stage.mqo: line 3", "stage.mqo: line 3"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"tab\there\r\n", "tab\\x09here\\x0d\\x0a"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"},
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},       // U+009B, the one-byte escape of some terminals
      {"\x9b" "2J", "\\x9b2J"},                 // a lone continuation byte
      {"\xc3", "\\xc3"},                        // cut short at the end
      {"\xc3(", "\\xc3("},                      // lead byte without its continuation
      {"\xc0\xaf", "\\xc0\\xaf"},               // overlong '/'
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},      // a surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
      {"\xff\xfe", "\\xff\\xfe"},
      {"abc\xe2\x80\xae.png", "abc\\xe2\\x80\\xae.png"},  // U+202E turns the rest around
      {"\xef\xbb\xbf" "5 0", "\\xef\\xbb\\xbf5 0"},        // a byte order mark
      {"a\xe2\x80\x8b" "b", "a\\xe2\\x80\\x8b" "b"},      // a zero width space
      {"\xe2\x81\xa6x\xe2\x81\xa9", "\\xe2\\x81\\xa6x\\xe2\\x81\\xa9"},  // an isolate
      {"\xe2\x80\x94 \xe2\x80\xa6", "\xe2\x80\x94 \xe2\x80\xa6"},  // dashes and dots stay
  };
  for (const auto& c : cases) EXPECT_EQ(toolcli::printable(c.in), c.out) << c.out;
}

// A word from the input is quoted by its first 60 bytes, never half a UTF-8 character.
TEST(Printable, LongWordsAreCut) {
  EXPECT_EQ(mirage::shortened("short"), "short");
  EXPECT_EQ(mirage::shortened(std::string(60, 'a')), std::string(60, 'a'));
  EXPECT_EQ(mirage::shortened(std::string(10 << 20, 'a')), std::string(60, 'a') + "...");
  const std::string accents = std::string(59, 'a') + "\xc3\xa9\xc3\xa9";
  EXPECT_EQ(mirage::shortened(accents), std::string(59, 'a') + "...");
}

}  // namespace
