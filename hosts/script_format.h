// The replay script's words and limits, shared by the script's reader and
// the window's recorder, so that whatever the recorder writes the reader
// takes back: the names of keys and buttons, the longest line, the longest
// wait and the longest clock of a whole script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/bios_keyboard.h"
#include "pc/mouse_driver.h"

namespace hosts {

// A longer line is a bad line.
constexpr std::size_t kLongestLineBytes = 64 * 1024;
constexpr std::uint64_t kDayMs = 86400000;
// A single wait longer than a day of the clock is taken for a typing slip;
// a longer stretch is written as several waits.
constexpr std::uint64_t kLongestWaitMs = kDayMs;
// The clock of a whole script may not run past a week. The runner's time
// grows with the clock (about a third of a second of a core for a day of
// it while the calendar idles, in an optimised build), so this bounds what
// any script costs, however short; a recording's clock grows only while
// the program runs through delays (a day page's blinking cursor), so a
// week of it is a long session.
constexpr std::uint64_t kLongestScriptMs = 7 * kDayMs;
// A whole script holds at most a gigabyte. A script that is not a file
// (standard input, a pipe) is copied as it is read, and this bounds the
// copy.
constexpr std::uint64_t kLongestScriptBytes = std::uint64_t{1} << 30;

// A key by name: a character key by its unshifted character on a US layout
// ("a", "1", "/"), every other key by a word ("enter", "f5", "lshift",
// "keypad5").
std::optional<pc::ScanCode> scan_code_for_key_name(std::string_view name);
// Every scan code a host sends has a name; none for a number that is no
// key of the PC keyboard.
std::optional<std::string> key_name_for_scan_code(pc::ScanCode code);

// Every key name, in the order of the keyboard's rows, then the keys by
// word.
std::vector<std::string_view> key_names();
// The key name that `word`, which is none, most likely meant: the same in
// capitals or with underscores ("F5", "Page_Up"), a name it starts with or
// that starts with it ("escape": "esc", "del": "delete"), or one a slip or
// two away ("shift": "lshift"); none when no name is that close.
std::optional<std::string> closest_key_name(std::string_view word);
// The same for any list of names (the script's commands): the one of
// `names` that `word` most likely meant, by the same rules, with at most
// `most_slips` characters wrong (key names allow two).
std::optional<std::string> closest_word(std::string_view word,
                                        const std::vector<std::string_view>& names,
                                        std::size_t most_slips);

// "left", "right", "middle".
std::optional<pc::MouseButton> button_for_name(std::string_view name);
const char* button_name(pc::MouseButton button);

}  // namespace hosts
