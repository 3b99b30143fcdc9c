/*
 * Turns UTF-8 text into US-keyboard keystrokes. strokes_for_text takes code points off the front
 * of the text, folds each to ASCII and appends one keystroke per ASCII character. types_character
 * applies the same tests without storing strokes, so the two must stay in step.
 */
#include "pc/typed_text.h"

#include <optional>

#include "pc/folding.h"

namespace pc {

char32_t take_code_point(std::string_view& text) {
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  }
  // A stray continuation byte matches no branch above and leaves length 0; the size test keeps
  // byte(i) inside the text.
  bool well_formed = length != 0 && text.size() >= length;
  for (std::size_t i = 1; well_formed && i < length; ++i) {
    well_formed = (byte(i) & 0xC0) == 0x80;
    // Each continuation byte adds six bits: E2 82 AC gives 0x2, 0x82, then 0x20AC.
    value = value << 6 | (byte(i) & 0x3F);
  }
  // An overlong form fails on smallest: C0 AF decodes to 0x2F, below 0x80.
  well_formed = well_formed && value >= smallest && value <= 0x10FFFF &&
                !(value >= 0xD800 && value <= 0xDFFF);
  // A bad sequence loses only its first byte, so decoding resumes at the next one and the caller's
  // loop still ends.
  text.remove_prefix(well_formed ? length : 1);
  return well_formed ? value : kNotUtf8;
}

namespace {

// The grave-accent key, which types ` and ~, is left out (see
// strokes_for_text).
bool stroke_for(char c, Stroke& stroke) {
  return c != '`' && c != '~' && key_for_character(c, stroke.code, stroke.shifted);
}

bool add_strokes(std::string_view ascii, std::vector<Stroke>& strokes) {
  const std::size_t before = strokes.size();
  for (const char c : ascii) {
    Stroke stroke;
    if (!stroke_for(c, stroke)) {
      // Takes back the strokes already added, so a character with a longer ASCII form is typed
      // whole or not at all.
      strokes.resize(before);
      return false;
    }
    strokes.push_back(stroke);
  }
  return true;
}

}  // namespace

bool add_character_strokes(char32_t character, std::vector<Stroke>& strokes) {
  const std::optional<std::string_view> ascii =
      character == kNotUtf8 ? std::nullopt : folded_character(character);
  return ascii && add_strokes(*ascii, strokes);
}

bool types_character(char32_t character) {
  const std::optional<std::string_view> ascii =
      character == kNotUtf8 ? std::nullopt : folded_character(character);
  if (!ascii) return false;
  Stroke stroke;
  for (const char c : *ascii) {
    if (!stroke_for(c, stroke)) return false;
  }
  return true;
}

TextStrokes strokes_for_text(std::string_view utf8) {
  TextStrokes typed;
  while (!utf8.empty()) {
    const char32_t character = take_code_point(utf8);
    if (character == '\r' || character == '\n') {
      // CR LF makes one Enter, but LF CR makes two.
      if (character == '\r' && !utf8.empty() && utf8.front() == '\n') utf8.remove_prefix(1);
      typed.strokes.push_back(Stroke{ScanCode::Enter, false});
      continue;
    }
    if (!add_character_strokes(character, typed.strokes)) ++typed.left_out;
  }
  return typed;
}

}  // namespace pc
