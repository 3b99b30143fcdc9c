// Character entry: turns a scan code into a printable character, draws it
// and appends it to the shared text buffer `string`.
#pragma once

constexpr int kStringSize = 2000;

// The characters typed since the buffer was last started again, from index
// 0, NUL-terminated. At most kStringSize - 1 characters are ever held, so a
// zero byte always stays behind the text.
extern char string[kStringSize];

// Looks `key` up in the character table; `shift_status` 1 exactly selects
// the shifted character, any other value the unshifted one. Sets the
// drawing colour to `col` in every case. A key of the table is drawn with
// its top-left corner at (x, y) and appended to `string`, unless the buffer
// is full: then, as for a key not in the table, nothing is drawn or stored.
// Returns the address of `string`.
char* get_user_text(int x, int y, int shift_status, int key, int col);

// Paints the cell from (x, y) to (x + 7, y + 8) white; the colour is left
// at 15. The buffer is not touched.
void erase_char(int x, int y);

// The next character is stored at index 0 again. The buffer's bytes are
// left as they are.
void reset_index(void);

// 1 when `key` is a scan code of the character table, else 0.
int is_text_key(int key);

// The scan code of the row of the character table that gives `ch`, with
// `*shift_status` set to 1 when `ch` is the row's shifted character and to
// 0 when it is the unshifted one; 0 when no row gives it (`*shift_status`
// is then 0 too).
int char_key(char ch, int* shift_status);

// 1 when the buffer holds all the characters it can, else 0.
int text_full(void);

// The number of characters appended since the buffer was last started
// again: the index at which the next one is stored.
int text_length(void);

// Starts the buffer again empty: every byte zero, the next character at
// index 0.
void clear_text(void);

// Starts the buffer again holding `text`, of which it keeps at most
// kStringSize - 1 characters: the next character is stored behind them.
void set_text(const char* text);

// Takes the last appended character off the text; nothing when there is
// none.
void drop_last_char(void);
