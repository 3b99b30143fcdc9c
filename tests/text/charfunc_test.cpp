/*
 * Checks the functions behind typed characters: drawing one at a pixel position while appending it
 * to the global buffer `string`, erasing a cell, dropping a character, and the lookup between
 * characters and scan codes in both directions. kTable is the reference for both directions, and
 * table_cases turns it into the parameters of CharacterTable. The buffer and its index outlive a
 * test, so the CharacterEntry fixture clears them after entering graphics mode. Scan codes are
 * written as plain numbers: 30 types a, 48 types b and 46 types c.
 */
#include "text/charfunc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "gfx/graphlib.h"
#include "pc/machine.h"
#include "pc/null_host.h"
#include "tests/support/glyphs.h"
#include "tests/support/graphics_mode.h"
#include "tests/support/case_name.h"

namespace {

constexpr int kInk = 14;
constexpr int kBackground = 0;
constexpr int kX = 200;
constexpr int kY = 200;

class CharacterEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(testing_support::enter_graphics_mode(host));
    clear_text();
  }

  static unsigned read(int px, int py) { return getpixel(px, py); }

  // True when no pixel of the screen has the ink colour: nothing was drawn.
  static bool nothing_drawn() {
    for (int py = 0; py < 480; ++py) {
      for (int px = 0; px < 640; ++px) {
        if (getpixel(px, py) != static_cast<unsigned>(kBackground)) return false;
      }
    }
    return true;
  }

  pc::NullHost host;
};

struct TableRow {
  int scan_code;
  char unshifted;
  char shifted;
};

// The character table by scan code, US layout.
const TableRow kTable[] = {
    {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},   {6, '5', '%'},
    {7, '6', '^'},   {8, '7', '&'},   {9, '8', '*'},   {10, '9', '('},  {11, '0', ')'},
    {12, '-', '_'},  {13, '=', '+'},  {16, 'q', 'Q'},  {17, 'w', 'W'},  {18, 'e', 'E'},
    {19, 'r', 'R'},  {20, 't', 'T'},  {21, 'y', 'Y'},  {22, 'u', 'U'},  {23, 'i', 'I'},
    {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},  {27, ']', '}'},  {30, 'a', 'A'},
    {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},  {34, 'g', 'G'},  {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'},  {38, 'l', 'L'},  {39, ';', ':'},  {40, '\'', '"'},
    {43, '\\', '|'}, {44, 'z', 'Z'},  {45, 'x', 'X'},  {46, 'c', 'C'},  {47, 'v', 'V'},
    {48, 'b', 'B'},  {49, 'n', 'N'},  {50, 'm', 'M'},  {51, ',', '<'},  {52, '.', '>'},
    {53, '/', '?'},  {57, ' ', ' '},
};

// A row of the character table, or (`expected` 0) a code that is not in it.
struct EntryCase {
  int scan_code;
  int shift_status;
  char expected;
};

// Two cases for each of the 47 rows, three for other shift statuses and two for each of 19 codes
// outside the table: 94 + 3 + 38 = 135.
std::vector<EntryCase> table_cases() {
  std::vector<EntryCase> cases;
  for (const TableRow& row : kTable) {
    cases.push_back({row.scan_code, 0, row.unshifted});
    cases.push_back({row.scan_code, 1, row.shifted});
  }
  // Only a shift status of exactly 1 selects the shifted character.
  cases.push_back({30, 2, 'a'});
  cases.push_back({30, 64, 'a'});
  // 65 has its lowest bit set and still gives 1, so a status tested by that bit instead of by
  // equality fails here.
  cases.push_back({2, 65, '1'});
  // No keystroke, Esc, Backspace, Tab, Enter, Ctrl, grave, the Shifts, the
  // keypad asterisk, Alt, Caps Lock, F1, the cursor keys, the top of the
  // byte range, past it, and negative values.
  for (int code : {0, 1, 14, 15, 28, 29, 41, 42, 54, 55, 56, 58, 59, 72, 83, 255, 256, -1, -30}) {
    cases.push_back({code, 0, '\0'});
    cases.push_back({code, 1, '\0'});
  }
  return cases;
}

void PrintTo(const EntryCase& c, std::ostream* os) {
  *os << "scan code " << c.scan_code << ", shift status " << c.shift_status;
  if (c.expected != '\0') {
    *os << " gives '" << c.expected << "'";
  } else {
    *os << " gives nothing";
  }
}

class CharacterTable : public CharacterEntry, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CharacterTable, DrawsAndAppendsTheCharacterOfTheRow) {
  const EntryCase& c = GetParam();
  ASSERT_EQ(std::size(kTable), 47u);
  // With "a" already in the buffer, appending gives two characters, and a code outside the table
  // must leave exactly "a".
  get_user_text(kX, kY, 0, 30, kInk);  // one character ahead of it
  // A copy taken after the first character, so that character's cell at kX must also come through
  // the second call unchanged.
  const pc::VideoMemory before = pc::machine().video;

  char* result = get_user_text(kX + 8, kY, c.shift_status, c.scan_code, kInk);

  EXPECT_EQ(result, string);
  EXPECT_EQ(getcolor(), kInk) << "the colour is set in every case";
  const std::string expected_text = c.expected != '\0' ? std::string("a") + c.expected : "a";
  EXPECT_EQ(std::string(string), expected_text);
  EXPECT_EQ(text_length(), static_cast<int>(expected_text.size()));
  EXPECT_TRUE(testing_support::cell_shows(read, kX + 8, kY,
                                          c.expected != '\0' ? c.expected : ' ', kInk,
                                          kBackground));
  for (int py = 0; py < pc::VideoMemory::kHeight; ++py) {
    for (int px = 0; px < pc::VideoMemory::kWidth; ++px) {
      const bool in_cell = px >= kX + 8 && px < kX + 16 && py >= kY && py < kY + 8;
      if (in_cell) continue;
      ASSERT_EQ(getpixel(px, py), before.pixel(px, py)) << px << ", " << py;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RowsAndCodesNotInIt, CharacterTable, ::testing::ValuesIn(table_cases()),
    [](const ::testing::TestParamInfo<CharacterTable::ParamType>& info) {
      // The index keeps names apart where case_name drops a minus sign: code 1 gives "99_1_0" and
      // code -1 gives "131_1_0".
      return test_support::case_name(info.index, std::to_string(info.param.scan_code) + "_" + std::to_string(info.param.shift_status));
    });

// reset_index moves only the place of the next character: x replaces a, no zero byte is written
// behind it, and b and c stay readable although text_length is 1.
TEST_F(CharacterEntry, ResetIndexOverwritesFromTheStartAndKeepsTheRest) {
  get_user_text(50, 95, 0, 30, 0);
  get_user_text(58, 95, 0, 48, 0);
  get_user_text(66, 95, 0, 46, 0);
  reset_index();
  get_user_text(50, 107, 0, 45, 0);
  EXPECT_STREQ(string, "xbc");
  EXPECT_EQ(text_length(), 1);
}

TEST_F(CharacterEntry, EraseCharPaintsExactlyOneCellWhite) {
  constexpr int kSurround = 3;
  for (int py = 80; py < 120; ++py) {
    for (int px = 35; px < 75; ++px) putpixel(px, py, kSurround);
  }
  get_user_text(50, 95, 0, 30, 0);
  const int length = text_length();

  erase_char(50, 95);

  for (int py = 80; py < 120; ++py) {
    for (int px = 35; px < 75; ++px) {
      // The cell is 8 pixels wide and 9 tall, 50 to 57 by 95 to 103, one row more than the 8×8
      // glyph.
      const bool inside = px >= 50 && px <= 57 && py >= 95 && py <= 103;
      ASSERT_EQ(getpixel(px, py), inside ? 15u : static_cast<unsigned>(kSurround))
          << "at (" << px << ", " << py << ")";
    }
  }
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(text_length(), length);
  EXPECT_STREQ(string, "a") << "the buffer is not touched";
}

TEST_F(CharacterEntry, FullBufferTakesNothingMoreAndKeepsItsZeroByte) {
  // Codes 30, 31 and 32 in turn type "asdasd" and so on; one byte of kStringSize stays for the
  // closing zero.
  for (int i = 0; i < kStringSize - 1; ++i) get_user_text(50, 95, 0, 30 + i % 3, 0);
  ASSERT_TRUE(text_full());
  for (int py = 0; py < 480; ++py) {
    for (int px = 0; px < 640; ++px) putpixel(px, py, kBackground);
  }

  char* result = get_user_text(kX, kY, 0, 44, kInk);

  EXPECT_EQ(result, string);
  EXPECT_EQ(text_length(), kStringSize - 1);
  EXPECT_EQ(string[kStringSize - 1], '\0');
  EXPECT_EQ(std::strlen(string), static_cast<std::size_t>(kStringSize - 1));
  EXPECT_EQ(std::string(string, 3), "asd");
  EXPECT_TRUE(nothing_drawn());
}

TEST_F(CharacterEntry, ClearTextEmptiesTheWholeBuffer) {
  for (int i = 0; i < 10; ++i) get_user_text(50, 95, 0, 30, 0);
  // With the index already back at 0, clear_text cannot go by the length: all ten characters must
  // still be zeroed.
  reset_index();
  clear_text();
  EXPECT_EQ(text_length(), 0);
  EXPECT_FALSE(text_full());
  for (char c : string) ASSERT_EQ(c, '\0');
}

// Codes 35 and 23 type "hi"; dropping the i and typing 24 gives "ho". Three drops then meet two
// characters, so the last one finds the buffer empty.
TEST_F(CharacterEntry, DropLastCharTakesTheLastCharacterOff) {
  get_user_text(50, 95, 0, 35, 0);
  get_user_text(58, 95, 0, 23, 0);
  drop_last_char();
  EXPECT_STREQ(string, "h");
  EXPECT_EQ(text_length(), 1);
  get_user_text(58, 95, 0, 24, 0);
  EXPECT_STREQ(string, "ho") << "the next character takes the freed place";
  drop_last_char();
  drop_last_char();
  drop_last_char();
  EXPECT_STREQ(string, "");
  EXPECT_EQ(text_length(), 0) << "nothing to drop leaves the buffer empty";
}

TEST(CharacterTableRows, AreExactlyTheTablesScanCodes) {
  int rows = 0;
  // The count and the loop over kTable belong together: 47 codes accepted from -1 to 299, with the
  // table's 47 among them, leave no room for another.
  for (int code = -1; code < 300; ++code) rows += is_text_key(code);
  EXPECT_EQ(rows, 47);
  for (const TableRow& row : kTable) EXPECT_TRUE(is_text_key(row.scan_code)) << row.scan_code;
}

TEST(CharacterTableRows, ReadBackwardsGiveTheKeyAndShiftOfEachCharacter) {
  int shift = -1;
  for (const TableRow& row : kTable) {
    EXPECT_EQ(char_key(row.unshifted, &shift), row.scan_code) << row.unshifted;
    EXPECT_EQ(shift, 0) << row.unshifted;
    // The space stands in both columns, and char_key reports it as unshifted, so there is no
    // shifted answer to expect.
    if (row.shifted == row.unshifted) continue;
    EXPECT_EQ(char_key(row.shifted, &shift), row.scan_code) << row.shifted;
    EXPECT_EQ(shift, 1) << row.shifted;
  }
  for (char none : {'`', '~', '\t', '\n', '\0', '\x7f', '\xc3'}) {
    // Set to -1 again, so that a 0 afterwards proves char_key stored it even for a character
    // without a key.
    shift = -1;
    EXPECT_EQ(char_key(none, &shift), 0) << int(none);
    EXPECT_EQ(shift, 0) << int(none);
  }
}

}  // namespace
