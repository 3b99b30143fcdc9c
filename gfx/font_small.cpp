// The small font, of our own design: a 5-unit-wide grid for most glyphs,
// rounded corners cut at 45 degrees, and one unit between glyphs.
#include "gfx/font_small.h"

#include <array>
#include <cctype>

namespace graphlib {
namespace {

// Lookups go by position: the entry for a character sits at its code minus kFirstPrintable, so
// entries must stay in ASCII order without gaps. For example, 'i' holds "0,1 | 0,3 0,7", a dot at
// (0,1) and a line from (0,3) to (0,7). Its advance of 2 is the one column it uses plus one unit
// of gap. A glyph that spans columns 0 to 4, such as 'H', advances 6 in the same way.
constexpr StrokeGlyph kGlyphs[] = {
    {' ', 4, ""},
    {'!', 2, "0,1 0,5 | 0,7"},
    {'"', 4, "0,1 0,2 | 2,1 2,2"},
    {'#', 6, "1,2 1,6 | 3,2 3,6 | 0,3 4,3 | 0,5 4,5"},
    {'$', 6, "4,2 3,1 1,1 0,2 0,3 1,4 3,4 4,5 4,6 3,7 1,7 0,6 | 2,0 2,8"},
    {'%', 6, "0,7 4,1 | 0,1 1,1 1,2 0,2 0,1 | 3,6 4,6 4,7 3,7 3,6"},
    {'&', 6, "4,7 1,4 1,2 2,1 3,2 3,3 0,5 0,6 1,7 2,7 4,5"},
    {'\'', 2, "0,1 0,2"},
    {'(', 4, "2,0 0,2 0,6 2,8"},
    {')', 4, "0,0 2,2 2,6 0,8"},
    {'*', 6, "2,2 2,6 | 0,3 4,5 | 0,5 4,3"},
    {'+', 6, "2,2 2,6 | 0,4 4,4"},
    {',', 3, "1,6 1,7 0,8"},
    {'-', 5, "0,4 3,4"},
    {'.', 2, "0,7"},
    {'/', 6, "0,8 4,0"},
    {'0', 6, "1,1 3,1 4,2 4,6 3,7 1,7 0,6 0,2 1,1 | 1,5 3,3"},
    {'1', 6, "1,2 2,1 2,7 | 1,7 3,7"},
    {'2', 6, "0,2 1,1 3,1 4,2 4,3 0,7 4,7"},
    {'3', 6, "0,1 4,1 2,3 3,3 4,4 4,6 3,7 1,7 0,6"},
    {'4', 6, "3,7 3,1 0,5 4,5"},
    {'5', 6, "4,1 0,1 0,3 3,3 4,4 4,6 3,7 1,7 0,6"},
    {'6', 6, "3,1 2,1 0,3 0,6 1,7 3,7 4,6 4,5 3,4 0,4"},
    {'7', 6, "0,1 4,1 4,2 2,5 2,7"},
    {'8', 6, "1,1 3,1 4,2 4,3 3,4 1,4 0,5 0,6 1,7 3,7 4,6 4,5 3,4 | 1,4 0,3 0,2 1,1"},
    {'9', 6, "4,4 1,4 0,3 0,2 1,1 3,1 4,2 4,5 2,7 1,7"},
    {':', 2, "0,3 | 0,7"},
    {';', 3, "1,3 | 1,6 1,7 0,8"},
    {'<', 5, "3,1 0,4 3,7"},
    {'=', 6, "0,3 4,3 | 0,5 4,5"},
    {'>', 5, "0,1 3,4 0,7"},
    {'?', 6, "0,2 1,1 3,1 4,2 4,3 2,5 | 2,7"},
    {'@', 7, "4,5 4,3 2,3 2,5 4,5 5,4 5,2 4,1 1,1 0,2 0,6 1,7 5,7"},
    {'A', 6, "0,7 0,2 1,1 3,1 4,2 4,7 | 0,4 4,4"},
    {'B', 6, "0,7 0,1 3,1 4,2 4,3 3,4 0,4 | 3,4 4,5 4,6 3,7 0,7"},
    {'C', 6, "4,2 3,1 1,1 0,2 0,6 1,7 3,7 4,6"},
    {'D', 6, "0,1 3,1 4,2 4,6 3,7 0,7 0,1"},
    {'E', 6, "4,1 0,1 0,7 4,7 | 0,4 3,4"},
    {'F', 6, "4,1 0,1 0,7 | 0,4 3,4"},
    {'G', 6, "4,2 3,1 1,1 0,2 0,6 1,7 3,7 4,6 4,4 2,4"},
    {'H', 6, "0,1 0,7 | 4,1 4,7 | 0,4 4,4"},
    {'I', 4, "0,1 2,1 | 1,1 1,7 | 0,7 2,7"},
    {'J', 6, "2,1 4,1 4,6 3,7 1,7 0,6"},
    {'K', 6, "0,1 0,7 | 4,1 1,4 4,7 | 0,4 1,4"},
    {'L', 6, "0,1 0,7 4,7"},
    {'M', 6, "0,7 0,1 2,3 4,1 4,7"},
    {'N', 6, "0,7 0,1 | 0,2 4,6 | 4,1 4,7"},
    {'O', 6, "1,1 3,1 4,2 4,6 3,7 1,7 0,6 0,2 1,1"},
    {'P', 6, "0,7 0,1 3,1 4,2 4,3 3,4 0,4"},
    {'Q', 6, "1,1 3,1 4,2 4,6 3,7 1,7 0,6 0,2 1,1 | 2,6 3,7 4,8"},
    {'R', 6, "0,7 0,1 3,1 4,2 4,3 3,4 0,4 | 1,4 4,7"},
    {'S', 6, "4,2 3,1 1,1 0,2 0,3 1,4 3,4 4,5 4,6 3,7 1,7 0,6"},
    {'T', 6, "0,1 4,1 | 2,1 2,7"},
    {'U', 6, "0,1 0,6 1,7 3,7 4,6 4,1"},
    {'V', 6, "0,1 0,5 2,7 4,5 4,1"},
    {'W', 6, "0,1 0,7 2,5 4,7 4,1 | 2,3 2,5"},
    {'X', 6, "0,1 0,2 4,6 4,7 | 4,1 4,2 0,6 0,7"},
    {'Y', 6, "0,1 0,2 2,4 2,7 | 4,1 4,2 2,4"},
    {'Z', 6, "0,1 4,1 4,2 0,6 0,7 4,7"},
    {'[', 4, "2,0 0,0 0,8 2,8"},
    {'\\', 6, "0,0 4,8"},
    {']', 4, "0,0 2,0 2,8 0,8"},
    {'^', 6, "0,3 2,1 4,3"},
    {'_', 6, "0,9 4,9"},
    {'`', 3, "0,1 1,2"},
    {'a', 6, "1,3 3,3 4,4 4,7 1,7 0,6 1,5 4,5"},
    {'b', 6, "0,1 0,7 3,7 4,6 4,4 3,3 0,3"},
    {'c', 6, "4,3 1,3 0,4 0,6 1,7 4,7"},
    {'d', 6, "4,1 4,7 1,7 0,6 0,4 1,3 4,3"},
    {'e', 6, "0,5 4,5 4,4 3,3 1,3 0,4 0,6 1,7 3,7"},
    {'f', 5, "3,1 2,1 1,2 1,7 | 0,3 3,3"},
    {'g', 6, "4,7 1,7 0,6 0,4 1,3 4,3 4,8 3,9 1,9"},
    {'h', 6, "0,1 0,7 | 0,4 1,3 3,3 4,4 4,7"},
    {'i', 2, "0,1 | 0,3 0,7"},
    {'j', 4, "2,1 | 2,3 2,8 1,9 0,9"},
    {'k', 5, "0,1 0,7 | 3,3 1,5 3,7 | 0,5 1,5"},
    {'l', 3, "0,1 0,6 1,7"},
    {'m', 8, "0,3 0,7 | 0,4 1,3 2,3 3,4 3,7 | 3,4 4,3 5,3 6,4 6,7"},
    {'n', 6, "0,3 0,7 | 0,4 1,3 3,3 4,4 4,7"},
    {'o', 6, "1,3 3,3 4,4 4,6 3,7 1,7 0,6 0,4 1,3"},
    {'p', 6, "0,3 0,9 | 0,3 3,3 4,4 4,6 3,7 0,7"},
    {'q', 6, "4,3 4,9 | 4,3 1,3 0,4 0,6 1,7 4,7"},
    {'r', 5, "0,3 0,7 | 0,4 1,3 3,3"},
    {'s', 6, "4,3 1,3 0,4 1,5 3,5 4,6 3,7 0,7"},
    {'t', 5, "1,1 1,6 2,7 3,7 | 0,3 3,3"},
    {'u', 6, "0,3 0,6 1,7 3,7 4,6 | 4,3 4,7"},
    {'v', 6, "0,3 0,5 2,7 4,5 4,3"},
    {'w', 6, "0,3 0,6 1,7 2,6 3,7 4,6 4,3 | 2,4 2,6"},
    {'x', 6, "0,3 4,7 | 4,3 0,7"},
    {'y', 6, "0,3 0,6 1,7 3,7 4,6 | 4,3 4,8 3,9 1,9"},
    {'z', 6, "0,3 4,3 0,7 4,7"},
    {'{', 5, "3,0 2,0 1,1 1,3 0,4 1,5 1,7 2,8 3,8"},
    {'|', 2, "0,0 0,9"},
    {'}', 5, "0,0 1,0 2,1 2,3 3,4 2,5 2,7 1,8 0,8"},
    {'~', 6, "0,4 1,3 3,5 4,4"},
};

// The array takes its length from its entries, so the assertion below is what ties it to the
// character range. A missing or extra entry stops the build.
constexpr int kGlyphCount = kPrintableCount;
static_assert(sizeof(kGlyphs) / sizeof(kGlyphs[0]) == kGlyphCount,
              "one glyph for every printable character");

// Runs at compile time. The lookups never read the `character` field, so without this check two
// swapped entries would silently draw each other's shapes.
constexpr bool table_is_in_order() {
  for (int i = 0; i < kGlyphCount; ++i) {
    if (kGlyphs[i].character != static_cast<char>(kFirstPrintable + i)) return false;
  }
  return true;
}
static_assert(table_is_in_order(), "each glyph sits at its character's place");

// Reads a non-negative number at `text`; advances it past the digits.
bool read_number(const char*& text, int& number) {
  // The cast matters where char is signed, because isdigit is undefined for negative values other
  // than EOF. Without a digit here, both `text` and `number` stay as they were.
  if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
  number = 0;
  while (std::isdigit(static_cast<unsigned char>(*text))) number = number * 10 + (*text++ - '0');
  return true;
}

void skip_spaces(const char*& text) {
  while (*text == ' ') ++text;
}

}  // namespace

// The character is its own index once the first code is taken off: 'A' is 65, so 65 - 32 gives
// entry 33.
const StrokeGlyph* stroke_glyph(unsigned char c) {
  if (c < kFirstPrintable || c > kLastPrintable) return nullptr;
  return &kGlyphs[c - kFirstPrintable];
}

// Entry 0 is the space, which the order check above guarantees, so changing that entry's advance
// also changes the room given to characters without a glyph.
int stroke_space_advance() { return kGlyphs[0].advance; }

// Each pass of the loop reads one point, then looks at what follows it: the end finishes, a bar
// opens a new polyline, and anything else must be the next point. "0,1 0,5 | 0,7" gives two
// polylines, one of two points and one holding the single point (0,7). `text` must be
// zero-terminated; it is a local copy of the pointer, so the caller's own does not move.
bool parse_strokes(const char* text, std::vector<Polyline>& paths) {
  paths.clear();
  skip_spaces(text);
  // Blank text is a valid glyph with no polylines, as the space has. Returning before emplace_back
  // keeps an empty polyline out of the result.
  if (*text == '\0') return true;
  paths.emplace_back();
  while (true) {
    DesignPoint point{};
    // The tests run left to right and stop at the first failure. The increment steps over the
    // character even when it is not a comma, possibly past the terminator, but the function then
    // returns without reading `text` again.
    if (!read_number(text, point.x) || *text++ != ',' || !read_number(text, point.y)) {
      return false;
    }
    paths.back().push_back(point);
    skip_spaces(text);
    if (*text == '\0') return true;
    if (*text == '|') {
      ++text;
      skip_spaces(text);
      // The polyline is opened before its first point is read, so back() has a target on the next
      // pass. A bar with nothing after it therefore returns false and leaves an empty last
      // polyline.
      paths.emplace_back();
    }
  }
}

// The whole table is parsed on the first call, whichever character is asked for, and later calls
// only index it. Initialization of a local static runs once even when threads race to it.
const std::vector<Polyline>& stroke_paths(unsigned char c) {
  static const std::array<std::vector<Polyline>, kGlyphCount> parsed = [] {
    std::array<std::vector<Polyline>, kGlyphCount> table;
    for (int i = 0; i < kGlyphCount; ++i) parse_strokes(kGlyphs[i].strokes, table[i]);
    return table;
  }();
  // Static so that the reference returned for a character without a glyph outlives the call.
  static const std::vector<Polyline> none;
  if (c < kFirstPrintable || c > kLastPrintable) return none;
  return parsed[c - kFirstPrintable];
}

}  // namespace graphlib
