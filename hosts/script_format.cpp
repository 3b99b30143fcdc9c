/*
 * Translates between key or button names and the machine's codes, and guesses which name a
 * mistyped word meant. One table serves both directions for keys, so a name written from a code
 * reads back as that code. closest_word() tries the cheapest and surest match first: the same word
 * after folding, then a shared beginning, then the smallest edit distance. The order of the given
 * names settles ties.
 */
#include "hosts/script_format.h"

#include <algorithm>
#include <cctype>

namespace hosts {
namespace {

struct KeyName {
  const char* name;
  pc::ScanCode code;
};

// Names are lower case and without underscores, because closest_word() folds a word that way
// before comparing. The order matters too: key_names() hands it on, and among equally good guesses
// the earlier name wins.
constexpr KeyName kKeyNames[] = {
    {"`", pc::ScanCode::Grave},           {"1", pc::ScanCode::Digit1},
    {"2", pc::ScanCode::Digit2},          {"3", pc::ScanCode::Digit3},
    {"4", pc::ScanCode::Digit4},          {"5", pc::ScanCode::Digit5},
    {"6", pc::ScanCode::Digit6},          {"7", pc::ScanCode::Digit7},
    {"8", pc::ScanCode::Digit8},          {"9", pc::ScanCode::Digit9},
    {"0", pc::ScanCode::Digit0},          {"-", pc::ScanCode::Minus},
    {"=", pc::ScanCode::Equals},          {"q", pc::ScanCode::Q},
    {"w", pc::ScanCode::W},               {"e", pc::ScanCode::E},
    {"r", pc::ScanCode::R},               {"t", pc::ScanCode::T},
    {"y", pc::ScanCode::Y},               {"u", pc::ScanCode::U},
    {"i", pc::ScanCode::I},               {"o", pc::ScanCode::O},
    {"p", pc::ScanCode::P},               {"[", pc::ScanCode::LeftBracket},
    {"]", pc::ScanCode::RightBracket},    {"\\", pc::ScanCode::Backslash},
    {"a", pc::ScanCode::A},               {"s", pc::ScanCode::S},
    {"d", pc::ScanCode::D},               {"f", pc::ScanCode::F},
    {"g", pc::ScanCode::G},               {"h", pc::ScanCode::H},
    {"j", pc::ScanCode::J},               {"k", pc::ScanCode::K},
    {"l", pc::ScanCode::L},               {";", pc::ScanCode::Semicolon},
    {"'", pc::ScanCode::Apostrophe},      {"z", pc::ScanCode::Z},
    {"x", pc::ScanCode::X},               {"c", pc::ScanCode::C},
    {"v", pc::ScanCode::V},               {"b", pc::ScanCode::B},
    {"n", pc::ScanCode::N},               {"m", pc::ScanCode::M},
    {",", pc::ScanCode::Comma},           {".", pc::ScanCode::Period},
    {"/", pc::ScanCode::Slash},           {"space", pc::ScanCode::Space},
    {"enter", pc::ScanCode::Enter},       {"esc", pc::ScanCode::Esc},
    {"backspace", pc::ScanCode::Backspace}, {"tab", pc::ScanCode::Tab},
    {"f1", pc::ScanCode::F1},             {"f2", pc::ScanCode::F2},
    {"f3", pc::ScanCode::F3},             {"f4", pc::ScanCode::F4},
    {"f5", pc::ScanCode::F5},             {"f6", pc::ScanCode::F6},
    {"f7", pc::ScanCode::F7},             {"f8", pc::ScanCode::F8},
    {"f9", pc::ScanCode::F9},             {"f10", pc::ScanCode::F10},
    {"f11", pc::ScanCode::F11},           {"f12", pc::ScanCode::F12},
    {"up", pc::ScanCode::Up},             {"down", pc::ScanCode::Down},
    {"left", pc::ScanCode::Left},         {"right", pc::ScanCode::Right},
    {"home", pc::ScanCode::Home},         {"end", pc::ScanCode::End},
    {"insert", pc::ScanCode::Insert},     {"delete", pc::ScanCode::Delete},
    {"pageup", pc::ScanCode::PageUp},     {"pagedown", pc::ScanCode::PageDown},
    {"lshift", pc::ScanCode::LeftShift},  {"rshift", pc::ScanCode::RightShift},
    {"ctrl", pc::ScanCode::Ctrl},         {"alt", pc::ScanCode::Alt},
    {"capslock", pc::ScanCode::CapsLock}, {"numlock", pc::ScanCode::NumLock},
    {"scrolllock", pc::ScanCode::ScrollLock}, {"keypad*", pc::ScanCode::KeypadMultiply},
    {"keypad-", pc::ScanCode::KeypadMinus}, {"keypad+", pc::ScanCode::KeypadPlus},
    {"keypad5", pc::ScanCode::Keypad5},
};

}  // namespace

// The match is exact, so "F5" finds nothing here; only the guessing in closest_key_name() folds
// capitals.
std::optional<pc::ScanCode> scan_code_for_key_name(std::string_view name) {
  for (const KeyName& key : kKeyNames) {
    if (name == key.name) return key.code;
  }
  return std::nullopt;
}

std::optional<std::string> key_name_for_scan_code(pc::ScanCode code) {
  for (const KeyName& key : kKeyNames) {
    if (key.code == code) return std::string(key.name);
  }
  return std::nullopt;
}

// The views point at the table's string literals, so they stay valid after the list is gone.
std::vector<std::string_view> key_names() {
  std::vector<std::string_view> names;
  for (const KeyName& key : kKeyNames) names.push_back(key.name);
  return names;
}

namespace {

// The least number of characters put in, taken out or changed that turn
// one word into the other.
std::size_t edit_distance(std::string_view from, std::string_view to) {
  // One row of the distance table is enough: before pass i, row[j] is the distance from the first
  // i - 1 characters of `from` to the first j of `to`. The starting row is for an empty `from`,
  // which takes j insertions.
  std::vector<std::size_t> row(to.size() + 1);
  for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      // On the right, row[j] is still the previous pass's value (a character taken out), row[j -
      // 1] is already this pass's (one put in), and diagonal is the previous pass's value at j - 1
      // (one changed, or kept at no cost). Saving `above` first keeps that value for the next
      // column.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] != to[j - 1])});
      diagonal = above;
    }
  }
  return row[to.size()];
}

bool starts_with(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

}  // namespace

std::optional<std::string> closest_word(std::string_view word,
                                        const std::vector<std::string_view>& names,
                                        std::size_t most_slips) {
  // Longer words are no slip of a name, and not worth comparing.
  constexpr std::size_t kLongestGuessed = 24;
  if (word.size() > kLongestGuessed) return std::nullopt;
  std::string folded;
  for (const char c : word) {
    // The cast to unsigned char is needed because std::tolower() is undefined for negative values,
    // which a plain char above 127 may have.
    if (c != '_') folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // An empty word or one of underscores alone would otherwise count as the start of every name.
  if (folded.empty()) return std::nullopt;
  for (const std::string_view name : names) {
    if (name == folded) return folded;
  }
  // A word gives a name with more letters ("escape") or fewer ("del"); the
  // longest name the word starts with, else the first that starts with it.
  std::optional<std::string_view> best;
  for (const std::string_view name : names) {
    // One-character names are left out, or "escape" could match the key "e". The longest wins:
    // "f12x" starts with both "f1" and "f12", and gives "f12".
    if (name.size() >= 2 && starts_with(folded, name) && (!best || name.size() > best->size())) {
      best = name;
    }
  }
  // Under three letters too many names would fit. Here the first in the list is taken, so "page"
  // gives "pageup", not "pagedown".
  if (!best && folded.size() >= 3) {
    for (const std::string_view name : names) {
      if (starts_with(name, folded)) {
        best = name;
        break;
      }
    }
  }
  if (best) return std::string(*best);
  if (folded.size() < 3) return std::nullopt;
  // Of names as near, one that begins as the word does: a first letter is
  // seldom the slip.
  std::size_t best_score = 2 * (most_slips + 1);
  for (const std::string_view name : names) {
    const std::size_t score = 2 * edit_distance(folded, name) + (folded.front() != name[0]);
    // Strictly less keeps the earlier of equal names: "shift" scores 3 against both "lshift" and
    // "rshift", and gives "lshift".
    if (score < best_score) {
      best_score = score;
      best = name;
    }
  }
  if (!best) return std::nullopt;
  return std::string(*best);
}

std::optional<std::string> closest_key_name(std::string_view word) {
  return closest_word(word, key_names(), 2);
}

std::optional<pc::MouseButton> button_for_name(std::string_view name) {
  // Asking button_name() for each button keeps the spellings in one place, so both directions
  // agree.
  for (const pc::MouseButton button :
       {pc::MouseButton::Left, pc::MouseButton::Right, pc::MouseButton::Middle}) {
    if (name == button_name(button)) return button;
  }
  return std::nullopt;
}

const char* button_name(pc::MouseButton button) {
  switch (button) {
    case pc::MouseButton::Left:
      return "left";
    case pc::MouseButton::Right:
      return "right";
    case pc::MouseButton::Middle:
      return "middle";
  }
  // Reached only by a value that is none of the three buttons; the caller still gets a string, not
  // a null pointer.
  return "left";
}

}  // namespace hosts
