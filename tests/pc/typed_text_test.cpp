// Text as keystrokes: which key and Shift type each character on the US
// layout, which characters fold to which ASCII, and what is left out.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pc/bios_keyboard.h"
#include "pc/folding.h"
#include "pc/typed_text.h"
#include "tests/support/case_name.h"

namespace pc {

// Stands in namespace pc, beside Stroke, because gtest finds PrintTo by argument-dependent lookup.
// A mismatch between stroke lists then prints each stroke as an optional "shift+" and the number
// of its scan code instead of raw bytes.
void PrintTo(const Stroke& stroke, std::ostream* os) {
  *os << (stroke.shifted ? "shift+" : "") << static_cast<int>(stroke.code);
}

}  // namespace pc

namespace {

using pc::ScanCode;
using pc::Stroke;

Stroke plain(ScanCode code) { return Stroke{code, false}; }
Stroke shifted(ScanCode code) { return Stroke{code, true}; }

// One input with everything it must produce: the strokes in typing order and how many pieces of
// the text gave none.
struct TextCase {
  // UTF-8 bytes ending at the first NUL, so a case cannot contain a NUL character.
  const char* text;
  std::vector<Stroke> strokes;
  // Counts whole characters where the bytes are valid UTF-8 and single bytes where they are not:
  // the three bytes of "€" count 1, the two bytes C0 AF count 2.
  std::size_t left_out;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// The fixture has the same short name as the result type pc::TextStrokes, so the test body needs
// the pc:: prefix to reach the type.
class TextStrokes : public ::testing::TestWithParam<TextCase> {};

// Compares the whole list, so a missing, extra or reordered stroke fails as much as a wrong key or
// Shift. The count is checked as well, because an empty list alone does not tell a folded-away
// accent from a character left out.
TEST_P(TextStrokes, AreTheKeysThatTypeIt) {
  const pc::TextStrokes typed = pc::strokes_for_text(GetParam().text);
  EXPECT_EQ(typed.strokes, GetParam().strokes);
  EXPECT_EQ(typed.left_out, GetParam().left_out);
}

// Pairs such as "1" and "!" expect the same key and differ only in Shift. "Hi!" shows that Shift
// is chosen per character: on for H, off for i, on again for the exclamation mark.
INSTANTIATE_TEST_SUITE_P(
    Characters, TextStrokes,
    ::testing::Values(
        TextCase{"a", {plain(ScanCode::A)}, 0}, TextCase{"A", {shifted(ScanCode::A)}, 0},
        TextCase{"z", {plain(ScanCode::Z)}, 0}, TextCase{"1", {plain(ScanCode::Digit1)}, 0},
        TextCase{"!", {shifted(ScanCode::Digit1)}, 0},
        TextCase{"@", {shifted(ScanCode::Digit2)}, 0},
        TextCase{"0", {plain(ScanCode::Digit0)}, 0},
        TextCase{")", {shifted(ScanCode::Digit0)}, 0},
        TextCase{" ", {plain(ScanCode::Space)}, 0},
        TextCase{"'", {plain(ScanCode::Apostrophe)}, 0},
        TextCase{"\"", {shifted(ScanCode::Apostrophe)}, 0},
        TextCase{"|", {shifted(ScanCode::Backslash)}, 0},
        TextCase{"{", {shifted(ScanCode::LeftBracket)}, 0},
        TextCase{":", {shifted(ScanCode::Semicolon)}, 0},
        TextCase{"?", {shifted(ScanCode::Slash)}, 0},
        // The keypad types these too; the main block comes first.
        TextCase{"*", {shifted(ScanCode::Digit8)}, 0},
        TextCase{"-", {plain(ScanCode::Minus)}, 0},
        TextCase{"+", {shifted(ScanCode::Equals)}, 0},
        TextCase{"Hi!", {shifted(ScanCode::H), plain(ScanCode::I), shifted(ScanCode::Digit1)}, 0}),
    [](const ::testing::TestParamInfo<TextStrokes::ParamType>& info) {
      // gtest wants unique test names made of letters, digits and underscores, which texts such as
      // "!" are not; hence the index goes in along with the text.
      return test_support::case_name(info.index, info.param.text);
    });

// A CR directly followed by LF is one Enter, and either of them alone is one Enter too. So
// "\r\r\n" gives two, the first CR alone and then the pair, and "\n\r" also gives two because that
// order is no pair.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, TextStrokes,
    ::testing::Values(
        TextCase{"\n", {plain(ScanCode::Enter)}, 0}, TextCase{"\r\n", {plain(ScanCode::Enter)}, 0},
        TextCase{"\r", {plain(ScanCode::Enter)}, 0},
        TextCase{"a\r\n\r\nb",
                 {plain(ScanCode::A), plain(ScanCode::Enter), plain(ScanCode::Enter),
                  plain(ScanCode::B)},
                 0},
        TextCase{"\r\r\n", {plain(ScanCode::Enter), plain(ScanCode::Enter)}, 0},
        TextCase{"\n\r", {plain(ScanCode::Enter), plain(ScanCode::Enter)}, 0}),
    [](const ::testing::TestParamInfo<TextStrokes::ParamType>& info) {
      return test_support::case_name(info.index, info.param.text);
    });

// One character may become two strokes, both following its case, or none at all. The combining
// accent in "e\xCC\x81" adds no stroke yet left_out stays 0. The literal before "b" is split
// because a hex escape would otherwise take the b as another digit.
INSTANTIATE_TEST_SUITE_P(
    Folded, TextStrokes,
    ::testing::Values(
        TextCase{"é", {plain(ScanCode::E)}, 0}, TextCase{"Ü", {shifted(ScanCode::U)}, 0},
        TextCase{"ß", {plain(ScanCode::S), plain(ScanCode::S)}, 0},
        TextCase{"Æ", {shifted(ScanCode::A), shifted(ScanCode::E)}, 0},
        // Decomposed: the letter, then its combining accent.
        TextCase{"e\xCC\x81", {plain(ScanCode::E)}, 0},
        TextCase{"a\xC2\xA0" "b", {plain(ScanCode::A), plain(ScanCode::Space), plain(ScanCode::B)},
                 0}),
    [](const ::testing::TestParamInfo<TextStrokes::ParamType>& info) {
      return test_support::case_name(info.index, info.param.text);
    });

// Leaving something out does not end the text: "«a»" still types its a and counts 2, and the b
// after a stray 80 byte is typed. A sequence cut off by the end of the text, as in "a\xC3", counts
// its one byte.
INSTANTIATE_TEST_SUITE_P(
    LeftOut, TextStrokes,
    ::testing::Values(TextCase{"`", {}, 1}, TextCase{"~", {}, 1}, TextCase{"\t", {}, 1},
                      TextCase{"\x1B", {}, 1}, TextCase{"\x7F", {}, 1},
                      TextCase{"\xC2\x85", {}, 1},       // NEL, a C1 control
                      TextCase{"€", {}, 1}, TextCase{"«a»", {plain(ScanCode::A)}, 2},
                      TextCase{"日本", {}, 2}, TextCase{"\xF0\x9F\x98\x80", {}, 1},  // an emoji
                      // Bytes that are not UTF-8 are left out one by one.
                      TextCase{"\xFF", {}, 1}, TextCase{"a\xC3", {plain(ScanCode::A)}, 1},
                      TextCase{"\xC0\xAF", {}, 2},       // an overlong slash
                      TextCase{"\xED\xA0\x80", {}, 3},   // a surrogate
                      TextCase{"\xF4\x90\x80\x80", {}, 4},  // past U+10FFFF
                      TextCase{"\x80" "b", {plain(ScanCode::B)}, 1}),
    [](const ::testing::TestParamInfo<TextStrokes::ParamType>& info) {
      return test_support::case_name(info.index, info.param.text);
    });

// Asking whether a character is typed answers as typing it does, for
// every character up to the end of the marks and a few beyond.
TEST(TypesCharacter, AnswersAsTypingTheCharacterDoes) {
  // These lie outside the range of the loop below, and both answers occur among them: the euro
  // sign is not typed, while U+1E9E folds to SS.
  std::vector<char32_t> characters = {0x20AC, 0x1F600, 0x65E5, 0x1E9E, pc::kNotUtf8};
  for (char32_t c = 0; c < 0x370; ++c) characters.push_back(c);
  int typed = 0;
  for (const char32_t c : characters) {
    // Line breaks are checked through strokes_for_text in the LineBreaks cases, where a CR and LF
    // pair makes a single Enter.
    if (c == '\r' || c == '\n') continue;
    // A fresh list for each character; only the returned answer is compared here, not the strokes.
    std::vector<pc::Stroke> strokes;
    const bool made = pc::add_character_strokes(c, strokes);
    EXPECT_EQ(pc::types_character(c), made) << static_cast<unsigned long>(c);
    typed += made;
  }
  // The two functions would also agree if both refused everything, so this floor is needed. The
  // tests below expect 93 printable ASCII characters to be typed and 190 Latin letters to fold to
  // ASCII letters, together well above 200.
  EXPECT_GT(typed, 200) << "ASCII and the Latin letters are typed";
}

// Every printable ASCII character but the grave accent and the tilde is
// one keystroke of the main block, whose key word on the US layout is
// that character.
TEST(TextStrokesOfAscii, AreOneKeyOfTheMainBlockEach) {
  for (int c = 0x20; c <= 0x7E; ++c) {
    if (c == '`' || c == '~') continue;
    const pc::TextStrokes typed = pc::strokes_for_text(std::string(1, static_cast<char>(c)));
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(typed.strokes.size(), 1u) << static_cast<char>(c);
    const Stroke stroke = typed.strokes[0];
    // The main block is taken as the scan codes up to Space. The keypad's multiply key falls
    // within that range, so it needs the separate check that follows.
    EXPECT_LE(stroke.code, ScanCode::Space) << static_cast<char>(c);
    EXPECT_NE(stroke.code, ScanCode::KeypadMultiply) << static_cast<char>(c);
    // Goes the way back, from stroke to BIOS key word, so the stroke is checked against the
    // keyboard's own table. The low byte of a key word is the ASCII character: for "!" the stroke
    // is Digit1 with Shift and the byte must be 0x21.
    const uint16_t key_word = pc::key_word_for(stroke.code, stroke.shifted ? pc::kLeftShift : 0);
    EXPECT_EQ(key_word & 0xFF, c) << static_cast<char>(c);
  }
}

struct FoldCase {
  char32_t character;
  // No value means the character has no folding; an empty string means it folds to nothing, as a
  // combining accent does. The two must not be confused.
  std::optional<std::string> ascii;
};

void PrintTo(const FoldCase& c, std::ostream* os) {
  *os << "U+" << std::hex << static_cast<unsigned long>(c.character);
}

class Folding : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Folding, GivesTheBaseLetter) {
  const std::optional<std::string_view> folded = pc::folded_character(GetParam().character);
  // Compares presence first and stops on a difference, so that once folded has a value the
  // expected string can be dereferenced too.
  ASSERT_EQ(folded.has_value(), GetParam().ascii.has_value());
  if (folded) {
    EXPECT_EQ(std::string(*folded), *GetParam().ascii);
  }
}

// Folding is separate from typing: the tilde and the tab fold to themselves here although the
// LeftOut cases expect no stroke for them. U+0180, the first character after Latin Extended-A, has
// no folding.
INSTANTIATE_TEST_SUITE_P(
    Table, Folding,
    ::testing::Values(
        FoldCase{U'a', "a"}, FoldCase{U'~', "~"}, FoldCase{U'\t', "\t"},
        FoldCase{U'é', "e"}, FoldCase{U'É', "E"}, FoldCase{U'è', "e"}, FoldCase{U'ê', "e"},
        FoldCase{U'à', "a"}, FoldCase{U'â', "a"}, FoldCase{U'ç', "c"}, FoldCase{U'Ç', "C"},
        FoldCase{U'î', "i"}, FoldCase{U'ô', "o"}, FoldCase{U'û', "u"}, FoldCase{U'ù', "u"},
        FoldCase{U'ë', "e"}, FoldCase{U'ï', "i"}, FoldCase{U'Ÿ', "Y"}, FoldCase{U'ÿ', "y"},
        FoldCase{U'ä', "a"}, FoldCase{U'Ä', "A"}, FoldCase{U'ö', "o"}, FoldCase{U'Ö', "O"},
        FoldCase{U'ü', "u"}, FoldCase{U'Ü', "U"}, FoldCase{U'ß', "ss"}, FoldCase{U'ẞ', "SS"},
        FoldCase{U'Æ', "AE"}, FoldCase{U'æ', "ae"}, FoldCase{U'Œ', "OE"}, FoldCase{U'œ', "oe"},
        FoldCase{U'Ø', "O"}, FoldCase{U'å', "a"}, FoldCase{U'ñ', "n"}, FoldCase{U'Ð', "D"},
        FoldCase{U'ð', "d"}, FoldCase{U'Þ', "TH"}, FoldCase{U'þ', "th"}, FoldCase{U'Ł', "L"},
        FoldCase{U'ł', "l"}, FoldCase{U'ő', "o"}, FoldCase{U'Ş', "S"}, FoldCase{U'ș', "s"},
        FoldCase{U'Ț', "T"}, FoldCase{U'ğ', "g"}, FoldCase{U'İ', "I"}, FoldCase{U'ı', "i"},
        FoldCase{U'Ĳ', "IJ"}, FoldCase{U'ĸ', "k"}, FoldCase{U'ŉ', "n"}, FoldCase{U'ſ', "s"},
        FoldCase{U'ž', "z"}, FoldCase{U'\u00A0', " "}, FoldCase{U'\u202F', " "},
        FoldCase{U'\u0301', ""}, FoldCase{U'\u0308', ""},
        FoldCase{U'×', std::nullopt}, FoldCase{U'÷', std::nullopt}, FoldCase{U'€', std::nullopt},
        FoldCase{U'«', std::nullopt}, FoldCase{U'\u2019', std::nullopt},
        FoldCase{U'\u00AD', std::nullopt}, FoldCase{U'Ω', std::nullopt},
        FoldCase{U'日', std::nullopt}, FoldCase{U'\u0180', std::nullopt}),
    [](const ::testing::TestParamInfo<Folding::ParamType>& info) {
      // Names the case by its code point in decimal, so é contributes 233, as most of these
      // characters could not stand in a test name.
      return test_support::case_name(info.index, std::to_string(static_cast<unsigned long>(info.param.character)));
    });

// The table covers every letter from À in Latin-1 to the end of Latin
// Extended-A; only the multiplication and division signs among them are
// not letters.
TEST(FoldingOfLatinLetters, CoversLatin1AndLatinExtendedA) {
  // Both ends are included: 192 code points, of which 190 must fold.
  for (char32_t c = 0x00C0; c <= 0x017F; ++c) {
    const std::optional<std::string_view> folded = pc::folded_character(c);
    if (c == 0x00D7 || c == 0x00F7) {
      EXPECT_FALSE(folded) << std::hex << static_cast<unsigned long>(c);
      continue;
    }
    // Stops here on a missing entry, because the checks below dereference the result.
    ASSERT_TRUE(folded) << std::hex << static_cast<unsigned long>(c);
    EXPECT_GE(folded->size(), 1u);
    // Two is the longest folding, as for ß to "ss" or Þ to "TH".
    EXPECT_LE(folded->size(), 2u);
    // Only plain ASCII letters pass, so an entry that folded to a digit, a blank or an accented
    // byte would fail.
    for (const char letter : *folded) {
      EXPECT_TRUE((letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z'))
          << std::hex << static_cast<unsigned long>(c);
    }
  }
}

}  // namespace
