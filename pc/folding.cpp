#include "pc/folding.h"

#include <array>
#include <cstddef>

namespace pc {

namespace {

// Each row: the ASCII text and the characters that fold to it, as UTF-8.
// A letter loses its accents, cedillas, ogoneks, strokes and dots; a
// ligature or a letter that stands for two becomes the two (Æ → AE,
// ß → ss, Þ → th), keeping the case of the original.
struct FoldRow {
  const char* ascii;
  const char* characters;
};

constexpr FoldRow kFolds[] = {
    {"A", "ÀÁÂÃÄÅĀĂĄ"},       {"a", "àáâãäåāăą"},
    {"AE", "Æ"},              {"ae", "æ"},
    {"C", "ÇĆĈĊČ"},           {"c", "çćĉċč"},
    {"D", "ÐĎĐ"},             {"d", "ðďđ"},
    {"E", "ÈÉÊËĒĔĖĘĚ"},       {"e", "èéêëēĕėęě"},
    {"G", "ĜĞĠĢ"},            {"g", "ĝğġģ"},
    {"H", "ĤĦ"},              {"h", "ĥħ"},
    {"I", "ÌÍÎÏĨĪĬĮİ"},       {"i", "ìíîïĩīĭįı"},
    {"IJ", "Ĳ"},              {"ij", "ĳ"},
    {"J", "Ĵ"},               {"j", "ĵ"},
    {"K", "Ķ"},               {"k", "ķĸ"},
    {"L", "ĹĻĽĿŁ"},           {"l", "ĺļľŀł"},
    {"N", "ÑŃŅŇŊ"},           {"n", "ñńņňŉŋ"},
    {"O", "ÒÓÔÕÖØŌŎŐ"},       {"o", "òóôõöøōŏő"},
    {"OE", "Œ"},              {"oe", "œ"},
    {"R", "ŔŖŘ"},             {"r", "ŕŗř"},
    {"S", "ŚŜŞŠȘ"},           {"s", "śŝşšſș"},
    {"SS", "ẞ"},              {"ss", "ß"},
    {"T", "ŢŤŦȚ"},            {"t", "ţťŧț"},
    {"TH", "Þ"},              {"th", "þ"},
    {"U", "ÙÚÛÜŨŪŬŮŰŲ"},      {"u", "ùúûüũūŭůűų"},
    {"W", "Ŵ"},               {"w", "ŵ"},
    {"Y", "ÝŶŸ"},             {"y", "ýÿŷ"},
    {"Z", "ŹŻŽ"},             {"z", "źżž"},
    // The no-break space and the narrow one French sets before : ; ! ?
    {" ", "\u00A0\u202F"},
};

constexpr std::array<char, 128> ascii_characters() {
  std::array<char, 128> all{};
  for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
  return all;
}
constexpr std::array<char, 128> kAscii = ascii_characters();

constexpr char32_t kFirstCombiningMark = 0x0300;
constexpr char32_t kLastCombiningMark = 0x036F;

// The table's characters are written as UTF-8 of two or three bytes.
char32_t next_table_character(const char*& at) {
  const auto byte = [&at](int i) {
    return static_cast<char32_t>(static_cast<unsigned char>(at[i]));
  };
  if ((byte(0) & 0xE0) == 0xC0) {
    const char32_t c = (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
    at += 2;
    return c;
  }
  const char32_t c = (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
  at += 3;
  return c;
}

}  // namespace

std::optional<std::string_view> folded_character(char32_t character) {
  if (character < kAscii.size()) return std::string_view(&kAscii[character], 1);
  if (character >= kFirstCombiningMark && character <= kLastCombiningMark) {
    return std::string_view();
  }
  // A look through the table for a character beyond ASCII, which is rare
  // in what people type and short beside the keystrokes it makes.
  for (const FoldRow& row : kFolds) {
    for (const char* at = row.characters; *at != '\0';) {
      if (next_table_character(at) == character) return std::string_view(row.ascii);
    }
  }
  return std::nullopt;
}

}  // namespace pc
