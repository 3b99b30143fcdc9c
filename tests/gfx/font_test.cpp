// The two fonts' glyph tables: every printable character has a glyph that
// draws something (but the space) and stays inside its cell.
#include <string>
#include <vector>

#include "gfx/font_8x8.h"
#include "gfx/font_small.h"
#include "tests/gfx/graphics_fixture.h"

namespace {

class FontTest : public GraphicsTest {
 protected:
  static std::string printable(int c) {
    return std::string(1, static_cast<char>(c)) + " (" + std::to_string(c) + ")";
  }
  // Every printable character of `font` at `size` draws something (but the
  // space), and only inside the cell that textwidth and textheight give it.
  static void expect_glyphs_inside_their_cells(int font, int size) {
    settextstyle(font, HORIZ_DIR, size);
    for (int c = ' '; c <= '~'; ++c) {
      SCOPED_TRACE(printable(c) + " at size " + std::to_string(size));
      clear_screen(0);
      const char text[] = {static_cast<char>(c), '\0'};
      outtextxy(200, 100, text);
      const PixelSet drawn = pixels_of(15);
      EXPECT_EQ(drawn.empty(), c == ' ');
      for (const Pixel& p : drawn) {
        ASSERT_GE(p.first, 200);
        ASSERT_LT(p.first, 200 + textwidth(text));
        ASSERT_GE(p.second, 100);
        ASSERT_LT(p.second, 100 + textheight(text));
      }
    }
  }
};

TEST_F(FontTest, EveryBitmapGlyphDrawsInsideItsCell) {
  for (int size : {1, 3}) {
    // The cell is 8 by 8 pixels at size 1, scaled by the size.
    settextstyle(DEFAULT_FONT, HORIZ_DIR, size);
    ASSERT_EQ(textwidth("M"), 8 * size);
    ASSERT_EQ(textheight("M"), 8 * size);
    expect_glyphs_inside_their_cells(DEFAULT_FONT, size);
  }
}

TEST(FontTableTest, BitmapGlyphsExistForPrintableCharactersOnly) {
  for (int c = 0; c < 256; ++c) {
    const graphlib::BitmapGlyph* glyph = graphlib::bitmap_glyph(static_cast<unsigned char>(c));
    const bool printable = c >= ' ' && c <= '~';
    ASSERT_EQ(glyph != nullptr, printable) << c;
    if (printable) {
      EXPECT_EQ(glyph->character, static_cast<char>(c));
    }
  }
}

TEST(FontTableTest, EveryStrokeGlyphReadsAndStaysOnItsGrid) {
  for (int c = ' '; c <= '~'; ++c) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c)));
    const graphlib::StrokeGlyph* glyph = graphlib::stroke_glyph(static_cast<unsigned char>(c));
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(glyph->character, static_cast<char>(c));
    std::vector<graphlib::Polyline> paths;
    ASSERT_TRUE(graphlib::parse_strokes(glyph->strokes, paths)) << glyph->strokes;
    EXPECT_EQ(paths.empty(), c == ' ');
    for (const graphlib::Polyline& path : paths) {
      ASSERT_FALSE(path.empty());
      for (const graphlib::DesignPoint& p : path) {
        // One unit at least stays free before the next glyph.
        EXPECT_GE(p.x, 0);
        EXPECT_LT(p.x, glyph->advance - 1);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.y, graphlib::kStrokeCellBottom);
      }
    }
  }
  EXPECT_EQ(graphlib::stroke_glyph(0x7F), nullptr);
  EXPECT_EQ(graphlib::stroke_glyph(0x1F), nullptr);
}

TEST(FontTableTest, StrokesThatAreNotPolylinesAreRejected) {
  const char* const bad[] = {"1", "1,", ",1", "1,1 |", "1,1 | | 2,2", "1;1", "a,b", "1,1 2"};
  for (const char* text : bad) {
    std::vector<graphlib::Polyline> paths;
    EXPECT_FALSE(graphlib::parse_strokes(text, paths)) << text;
  }
  std::vector<graphlib::Polyline> paths;
  ASSERT_TRUE(graphlib::parse_strokes("0,1 2,3 | 4,5", paths));
  ASSERT_EQ(paths.size(), 2u);
  ASSERT_EQ(paths[0].size(), 2u);
  EXPECT_EQ(paths[0][1].x, 2);
  EXPECT_EQ(paths[0][1].y, 3);
  ASSERT_EQ(paths[1].size(), 1u);
  EXPECT_EQ(paths[1][0].x, 4);
  EXPECT_EQ(paths[1][0].y, 5);
}

TEST_F(FontTest, EveryStrokeGlyphDrawsInsideItsCellAtEverySize) {
  for (int size = 1; size <= 10; ++size) expect_glyphs_inside_their_cells(SMALL_FONT, size);
}

TEST_F(FontTest, DistinctCharactersDrawDistinctGlyphs) {
  // Any two printable characters look different in both fonts at the
  // sizes the calendar uses, so that no glyph is a copy of another.
  struct FontSize {
    int font;
    int size;
  };
  const FontSize styles[] = {{DEFAULT_FONT, 1}, {SMALL_FONT, 4}, {SMALL_FONT, 5}};
  for (const FontSize& style : styles) {
    settextstyle(style.font, HORIZ_DIR, style.size);
    std::vector<PixelSet> seen;
    for (int c = ' '; c <= '~'; ++c) {
      clear_screen(0);
      const char text[] = {static_cast<char>(c), '\0'};
      outtextxy(0, 0, text);
      seen.push_back(pixels_of(15));
    }
    for (size_t a = 0; a < seen.size(); ++a) {
      for (size_t b = a + 1; b < seen.size(); ++b) {
        EXPECT_NE(seen[a], seen[b])
            << "font " << style.font << " size " << style.size << ": '"
            << static_cast<char>(' ' + a) << "' and '" << static_cast<char>(' ' + b) << "'";
      }
    }
  }
}

}  // namespace
