#include "text/charfunc.h"

#include <cstring>

#include "gfx/graphlib.h"

char string[kStringSize];

namespace {

// Index in `string` at which the next character is stored.
int mark = 0;

struct CharRow {
  int scan_code;
  char unshifted;
  char shifted;
};

// Scan codes of set 1 on a US layout, by key position.
constexpr CharRow kCharTable[] = {
    {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},
    {6, '5', '%'},   {7, '6', '^'},   {8, '7', '&'},   {9, '8', '*'},
    {10, '9', '('},  {11, '0', ')'},  {12, '-', '_'},  {13, '=', '+'},
    {16, 'q', 'Q'},  {17, 'w', 'W'},  {18, 'e', 'E'},  {19, 'r', 'R'},
    {20, 't', 'T'},  {21, 'y', 'Y'},  {22, 'u', 'U'},  {23, 'i', 'I'},
    {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},  {27, ']', '}'},
    {30, 'a', 'A'},  {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},
    {34, 'g', 'G'},  {35, 'h', 'H'},  {36, 'j', 'J'},  {37, 'k', 'K'},
    {38, 'l', 'L'},  {39, ';', ':'},  {40, '\'', '"'}, {43, '\\', '|'},
    {44, 'z', 'Z'},  {45, 'x', 'X'},  {46, 'c', 'C'},  {47, 'v', 'V'},
    {48, 'b', 'B'},  {49, 'n', 'N'},  {50, 'm', 'M'},  {51, ',', '<'},
    {52, '.', '>'},  {53, '/', '?'},  {57, ' ', ' '},
};

// The table turned round: for each character, its scan code and whether
// Shift makes it (0 where no key types it). The book is read a character at
// a time through this, so it is looked up rather than searched.
struct KeyOfChar {
  int scan_code;
  int shifted;
};

struct CharKeys {
  KeyOfChar of[256];
};

constexpr CharKeys keys_of_chars() {
  CharKeys keys{};
  for (const CharRow& row : kCharTable) {
    KeyOfChar& unshifted = keys.of[static_cast<unsigned char>(row.unshifted)];
    if (unshifted.scan_code == 0) unshifted = {row.scan_code, 0};
    KeyOfChar& shifted = keys.of[static_cast<unsigned char>(row.shifted)];
    if (shifted.scan_code == 0) shifted = {row.scan_code, 1};
  }
  return keys;
}

constexpr CharKeys kCharKeys = keys_of_chars();

// The result points into the constant table and stays valid. Scan code 0 has no row.
const CharRow* find_row(int key) {
  for (const CharRow& row : kCharTable) {
    if (row.scan_code == key) return &row;
  }
  return nullptr;
}

}  // namespace

char* get_user_text(int x, int y, int shift_status, int key, int col) {
  const CharRow* row = find_row(key);
  setcolor(col);
  if (row != nullptr && !text_full()) {
    const char store[2] = {shift_status == 1 ? row->shifted : row->unshifted, '\0'};
    outtextxy(x, y, store);
    // No terminator is written; it relies on a zero already being there. After reset_index alone,
    // "ab" typed over "hello" reads "abllo".
    string[mark] = store[0];
    ++mark;
  }
  return string;
}

void erase_char(int x, int y) {
  setcolor(15);
  for (int i = 0; i < 8; ++i) line(x + i, y, x + i, y + 8);
}

void reset_index(void) { mark = 0; }

int is_text_key(int key) { return find_row(key) != nullptr; }

int char_key(char ch, int* shift_status) {
  const KeyOfChar& key = kCharKeys.of[static_cast<unsigned char>(ch)];
  *shift_status = key.shifted;
  return key.scan_code;
}

// The last index stored is 1998, which keeps byte 1999 zero.
int text_full(void) { return mark >= kStringSize - 1; }

int text_length(void) { return mark; }

void clear_text(void) {
  std::memset(string, 0, sizeof string);
  reset_index();
}

void set_text(const char* text) {
  clear_text();
  while (mark < kStringSize - 1 && text[mark] != '\0') {
    string[mark] = text[mark];
    ++mark;
  }
}

void drop_last_char(void) {
  // Without this check an empty buffer would be written at index -1.
  if (mark == 0) return;
  --mark;
  string[mark] = '\0';
}
