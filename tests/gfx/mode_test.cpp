// Entering and leaving graphics mode, result codes and their messages.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tests/gfx/graphics_fixture.h"

namespace {

// Takes the graphics library in and out of graphics mode and checks what initgraph, closegraph and
// graphresult report and what they leave behind. The tests in this class start in graphics mode,
// so those about the closed state call closegraph first. A failed call stores a code that
// graphresult returns once and then resets to grOk, so each test reads it right after the call it
// is about. The case of a host without a display builds its own machine, because there initgraph
// has to fail.
class ModeTest : public GraphicsTest {};

TEST_F(ModeTest, InitgraphReportsVgaHiClearsTheScreenAndSetsTheDefaults) {
  // Every setting is moved off its default and the screen is marked, so the checks below can pass
  // only if initgraph resets them.
  setcolor(3);
  setfillstyle(EMPTY_FILL, 4);
  settextstyle(SMALL_FONT, HORIZ_DIR, 7);
  paint(10, 10, 20, 20, 9);

  int driver = DETECT;
  // With DETECT the incoming mode isn't used, so -1 is replaced by VGAHI.
  int mode = -1;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, VGA);
  EXPECT_EQ(mode, VGAHI);
  EXPECT_TRUE(screen_is([](int, int) { return 0; }));
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(getmaxx(), 639);
  EXPECT_EQ(getmaxy(), 479);

  // The default font at size 1, and a solid fill in colour 15.
  EXPECT_EQ(textwidth("abc"), 24);
  EXPECT_EQ(textheight("abc"), 8);
  rectangle(100, 100, 110, 110);
  // There is no call here that reads the fill style, so a fill shows it. The pattern and colour
  // set earlier would not give 15 at both pixels.
  floodfill(105, 105, 15);
  EXPECT_EQ(pixel(105, 105), 15);
  EXPECT_EQ(pixel(101, 109), 15);
}

TEST_F(ModeTest, VgaWithVgaHiIsAcceptedAsDetectIs) {
  int driver = VGA;
  int mode = VGAHI;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  EXPECT_EQ(driver, VGA);
}

struct RefusedCall {
  const char* name;
  int driver;
  int mode;
  int code;
};

TEST_F(ModeTest, OtherDriversAndModesAreRefusedWithAPlainCode) {
  const RefusedCall cases[] = {
      {"another driver", 3, VGAHI, grInvalidDriver},
      {"a negative driver", -5, VGAHI, grInvalidDriver},
      {"VGA in a low mode", VGA, 0, grInvalidMode},
      {"VGA in a medium mode", VGA, 1, grInvalidMode},
  };
  for (const RefusedCall& c : cases) {
    SCOPED_TRACE(c.name);
    int driver = c.driver;
    int mode = c.mode;
    initgraph(&driver, &mode, "");
    EXPECT_EQ(graphresult(), c.code);
    // The caller's driver variable receives the same code that graphresult returns.
    EXPECT_EQ(driver, c.code);
    EXPECT_STRNE(grapherrormsg(c.code), "");
  }
}

TEST_F(ModeTest, GraphresultReportsTheLastFailureOnceThenZero) {
  closegraph();
  line(0, 0, 5, 5);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  // The first read cleared the code.
  EXPECT_EQ(graphresult(), grOk);
}

TEST_F(ModeTest, EveryMessageIsPlainAndItsOwn) {
  const int codes[] = {grOk,          grNoInitGraph, grNotDetected, grInvalidDriver,
                       grInvalidMode, grError,       grInvalidFont, 12345};
  std::set<std::string> seen;
  for (int code : codes) {
    const std::string message = grapherrormsg(code);
    EXPECT_FALSE(message.empty()) << code;
    // insert returns false in second when the text is already in the set. The unknown code 12345
    // also needs a message of its own.
    EXPECT_TRUE(seen.insert(message).second) << "message repeated: " << message;
  }
}

TEST(ModeFailureTest, NoDisplayGivesGrNotDetectedWithTheHostsReason) {
  pc::reset_machine();
  pc::NullHost host;
  // The reason must be in place before initgraph, which adds it to the message after a colon.
  host.display_failure = "no display is set (DISPLAY is empty)";
  pc::attach_host(host);

  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  EXPECT_EQ(code, grNotDetected);
  EXPECT_EQ(driver, grNotDetected);
  EXPECT_STREQ(grapherrormsg(code),
               "Graphics hardware not detected: no display is set (DISPLAY is empty)");
  EXPECT_FALSE(pc::machine().display_open);

  // Nothing can be drawn afterwards.
  setcolor(4);
  line(0, 0, 639, 479);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  EXPECT_EQ(pc::machine().video.pixel(0, 0), 0);
  // The refused diagonal would pass through this pixel: 100 * 479 / 639 is 74.96, which rounds to
  // 75.
  EXPECT_EQ(pc::machine().video.pixel(100, 75), 0);
  // The machine is reset while the host, a local variable, still exists.
  pc::reset_machine();
}

TEST_F(ModeTest, ClosegraphLeavesGraphicsModeAndTheScreenAsItWas) {
  putpixel(3, 3, 12);
  closegraph();
  EXPECT_FALSE(pc::machine().display_open);
  EXPECT_EQ(pixel(3, 3), 12);
}

// Each entry touches the screen or the drawing state; without graphics mode
// none may change anything.
struct Operation {
  const char* name;
  std::function<void()> run;
};

TEST_F(ModeTest, NothingChangesBeforeInitgraphOrAfterClosegraph) {
  // A block made by hand for putimage: a header for 4 by 4 pixels, then sixteen pixels of colour
  // 9. It is static so that the lambda can use it without a capture.
  static uint8_t saved[4 + 4 * 4] = {4, 0, 4, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  const std::vector<Operation> operations = {
      {"putpixel", [] { putpixel(5, 5, 9); }},
      {"line", [] { line(0, 0, 50, 50); }},
      {"rectangle", [] { rectangle(1, 1, 40, 40); }},
      {"floodfill", [] { floodfill(100, 100, 3); }},
      {"outtextxy", [] { outtextxy(10, 10, "Hello"); }},
      {"putimage", [] { putimage(20, 20, saved, COPY_PUT); }},
      {"setcolor", [] { setcolor(9); }},
      {"setfillstyle", [] { setfillstyle(SOLID_FILL, 9); }},
      {"settextstyle", [] { settextstyle(SMALL_FONT, HORIZ_DIR, 9); }},
      {"closegraph", [] { closegraph(); }},
  };
  // A second closegraph, the last operation in the list, is refused like the drawing calls.
  closegraph();
  const std::vector<uint8_t> before = snapshot();
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    op.run();
    EXPECT_EQ(graphresult(), grNoInitGraph);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(getcolor(), 15);
    // Height 8 means the default font at size 1 is still set, so settextstyle had no effect.
    EXPECT_EQ(textheight("x"), 8);
  }

  uint8_t image[4 + 9] = {};
  // The buffer starts as zeros, so even a header written without any pixels would show.
  getimage(0, 0, 2, 2, image);
  EXPECT_EQ(graphresult(), grNoInitGraph);
  for (uint8_t byte : image) EXPECT_EQ(byte, 0);
  EXPECT_EQ(getpixel(0, 0), 0u);
  EXPECT_EQ(graphresult(), grNoInitGraph);
}

TEST_F(ModeTest, InitgraphAfterClosegraphOpensTheDisplayAgain) {
  closegraph();
  int driver = DETECT;
  int mode = 0;
  initgraph(&driver, &mode, "");
  EXPECT_EQ(graphresult(), grOk);
  // A pixel that arrives shows that drawing works again, beyond the result code.
  putpixel(1, 1, 6);
  EXPECT_EQ(pixel(1, 1), 6);
}

}  // namespace
