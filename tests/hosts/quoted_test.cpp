// Text shown in messages: escapes for every byte a terminal could act on,
// and a short quote of a long text.
#include <gtest/gtest.h>

#include <string>

#include "hosts/quoted.h"
#include "tests/support/case_name.h"

namespace {

// Each case pairs a raw text with the exact quoted form expected from hosts::quoted, compared by
// one parameterized test. A separate test covers hosts::escaped, which escapes but does not
// shorten.
struct QuoteCase {
  std::string text;
  std::string quoted;
};

class QuotedTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTest, IsSafeAndShort) { EXPECT_EQ(hosts::quoted(GetParam().text), GetParam().quoted); }

// The length 3 keeps the NUL inside the string; without it the text would end after "a". The 60
// and 61 byte cases pin the limit: only the longer gets an ellipsis.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTest,
    ::testing::Values(
        QuoteCase{"", "\"\""}, QuoteCase{"plain ~ text!", "\"plain ~ text!\""},
        QuoteCase{"\x1b[2J", "\"\\x1b[2J\""}, QuoteCase{std::string("a\0b", 3), "\"a\\0b\""},
        QuoteCase{"tab\there", "\"tab\\there\""}, QuoteCase{"\r\n\x7f", "\"\\x0d\\x0a\\x7f\""},
        QuoteCase{"caf\xc3\xa9", "\"caf\\xc3\\xa9\""}, QuoteCase{"say \"\\\"", "\"say \\\"\\\\\\\"\""},
        QuoteCase{std::string(60, 'q'), "\"" + std::string(60, 'q') + "\""},
        QuoteCase{std::string(61, 'q'), "\"" + std::string(60, 'q') + "\u2026\""},
        QuoteCase{std::string(1000, '\x1b'),
                  "\"" + [] {
                    std::string sixty;
                    // The limit counts bytes of the text, not of its escapes: 60 bytes become 240
                    // characters here.
                    for (int i = 0; i < 60; ++i) sixty += "\\x1b";
                    return sixty;
                  }() + "\u2026\""}),
    [](const ::testing::TestParamInfo<QuotedTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.text);
    });

TEST(Escaped, KeepsTheWholeText) {
  const std::string long_name(200, 'n');
  EXPECT_EQ(hosts::escaped(long_name), long_name);
  // The literal is split because \x would otherwise take "31" as more hex digits.
  EXPECT_EQ(hosts::escaped("/tmp/\x9b" "31m"), "/tmp/\\x9b31m");
}

}  // namespace
