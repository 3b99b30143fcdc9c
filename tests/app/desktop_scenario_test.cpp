// Start-up, the desktop, the function boxes and the ways the program ends,
// through the replay runner.

#include <string>

#include "tests/app/scenario.h"

namespace {

class DesktopScenario : public ScenarioTest {};

// Each entry is x, y, the palette colour expected there and a label for the spot. A box at (135,
// 24)-(145, 38) doubles its right edge at x 146 and starts its fill at x 137, so column 136 still
// shows the white title beneath.
const std::vector<Pixel> kDesktop = {
    {0, 0, 7, "frame"},           {639, 0, 7, "frame"},
    {0, 479, 7, "frame"},         {639, 479, 7, "frame"},
    {320, 0, 7, "frame"},         {0, 240, 7, "frame"},
    {1, 1, 1, "desktop"},         {638, 478, 1, "desktop"},
    {160, 30, 1, "desktop"},      {60, 45, 1, "desktop"},
    {320, 460, 1, "desktop"},     {630, 240, 1, "desktop"},
    // Application area (20, 50)-(619, 440): white left and bottom, black
    // top and right doubled, grey fill; column 21 keeps the desktop.
    {20, 50, 15, "area left"},    {20, 440, 15, "area corner"},
    {618, 440, 15, "area bottom"}, {21, 50, 0, "area top"},
    {21, 51, 0, "area inner top"}, {619, 50, 0, "area right"},
    {620, 50, 0, "area outer right"}, {619, 440, 0, "area right foot"},
    {620, 440, 0, "area outer right foot"}, {619, 441, 1, "below area"},
    {22, 52, 7, "area fill"},     {618, 439, 7, "area fill"},
    {300, 300, 7, "area fill"},   {21, 52, 1, "area column 21"},
    {21, 439, 1, "area column 21"},
    // Title box (20, 20)-(150, 40).
    {20, 20, 15, "title left"},   {20, 40, 15, "title corner"},
    {149, 40, 15, "title bottom"}, {150, 40, 0, "title right foot"},
    {151, 40, 0, "title outer right"}, {21, 20, 0, "title top"},
    {21, 21, 0, "title inner top"}, {151, 20, 0, "title outer right"},
    {22, 22, 15, "title fill"},   {130, 39, 15, "title fill"},
    {21, 22, 1, "title column 21"}, {20, 41, 1, "below title"},
    // Drop button (135, 24)-(145, 38).
    {135, 24, 7, "drop left"},    {135, 38, 7, "drop bottom"},
    {136, 38, 7, "drop bottom"},  {137, 38, 2, "drop fill over bottom"},
    {144, 38, 2, "drop fill"},    {145, 38, 0, "drop corner"},
    {146, 38, 0, "drop outer right"}, {136, 24, 0, "drop top"},
    {136, 25, 0, "drop inner top"}, {146, 24, 0, "drop outer right"},
    {137, 26, 2, "drop fill"},    {140, 30, 2, "drop fill"},
    {136, 30, 15, "drop column x+1 keeps the title"}, {147, 30, 15, "title right of drop"},
};

TEST_F(DesktopScenario, StartUpPaintsTheDesktopWithCaption) {
  Replay run = replay("wait 20\nshot start.png\nclick right\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "");
  testing_support::Screenshot start = run.shot("start.png");
  EXPECT_TRUE(pixels_are(start, kDesktop));

  // The expected title is drawn on the test's own screen and compared with the shot there. The
  // region stops at x 134, just left of the drop button at x 135.
  paint(22, 22, 134, 39, 15);
  setcolor(0);
  outtextxy(45, 28, "Calendar");
  EXPECT_TRUE(region_is_screen(start, 22, 22, 134, 39));
}

// The two positions of a case lie one pixel apart on one axis, so an off-by-one comparison fails.
struct EdgeCase {
  int inside_x, inside_y;  // a pointer position inside the box
  int edge_x, edge_y;      // the nearest one on its edge
};

// A left press exactly on an edge of the drop button opens nothing; one
// pixel further in it opens the list.
const EdgeCase kDropEdges[] = {
    {136, 30, 135, 30}, {144, 30, 145, 30}, {140, 25, 140, 24}, {140, 37, 140, 38},
};

// All cases share one replay, so each must leave the plain desktop for the next. The edge is
// pressed first, while the list is closed, so an opening there would differ from start.png.
TEST_F(DesktopScenario, DropButtonEdgesAreOutside) {
  std::string script = "wait 20\nshot start.png\n";
  int n = 0;
  for (const EdgeCase& c : kDropEdges) {
    script += "move " + std::to_string(c.edge_x) + " " + std::to_string(c.edge_y) + "\n";
    script += "click left\nshot edge" + std::to_string(n) + ".png\n";
    script += "move " + std::to_string(c.inside_x) + " " + std::to_string(c.inside_y) + "\n";
    script += "click left\nshot inside" + std::to_string(n) + ".png\n";
    // Closes the list; left open, it would appear in the next edge shot.
    script += "move 300 300\nclick left\n";
    n++;
  }
  script += "click right\n";
  Replay run = replay(script);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  testing_support::Screenshot start = run.shot("start.png");
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE("edge case " + std::to_string(i));
    EXPECT_TRUE(same(run.shot("edge" + std::to_string(i) + ".png"), start));
    testing_support::Screenshot inside = run.shot("inside" + std::to_string(i) + ".png");
    // On the desktop (40, 100) is grey application area, so white there shows the list.
    EXPECT_TRUE(pixels_are(inside, {{40, 100, 15, "open list"}}));
    // The rectangle left out is the list's box with its doubled right edge at x 131.
    EXPECT_TRUE(same(inside, start, 30, 40, 131, 190));
  }
}

// With the list open a middle press keeps it open inside the month-list
// area and closes it on the area's edge.
const EdgeCase kListEdges[] = {
    {31, 100, 30, 100}, {129, 100, 130, 100}, {60, 41, 60, 40}, {60, 189, 60, 190},
};

// Each round opens the list anew, since the edge press before it closed the list. A left press
// inside could choose a highlighted month, so the middle button is used.
TEST_F(DesktopScenario, MonthListAreaEdgesAreOutside) {
  std::string script = "wait 20\nshot start.png\n";
  int n = 0;
  for (const EdgeCase& c : kListEdges) {
    script += "move 140 30\nclick left\n";
    script += "move " + std::to_string(c.inside_x) + " " + std::to_string(c.inside_y) + "\n";
    script += "click middle\nshot inside" + std::to_string(n) + ".png\n";
    script += "move " + std::to_string(c.edge_x) + " " + std::to_string(c.edge_y) + "\n";
    script += "click middle\nshot edge" + std::to_string(n) + ".png\n";
    n++;
  }
  script += "click right\n";
  Replay run = replay(script);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  testing_support::Screenshot start = run.shot("start.png");
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE("edge case " + std::to_string(i));
    // The sample avoids the yellow highlight bars: a pointer at y 100 lights May's rows 96 to 105
    // and one at y 189 lights December's 180 to 189, so row 150 stays white while the list is
    // open.
    EXPECT_TRUE(pixels_are(run.shot("inside" + std::to_string(i) + ".png"),
                           {{40, 150, 15, "list still open"}}));
    EXPECT_TRUE(same(run.shot("edge" + std::to_string(i) + ".png"), start));
  }
}

// The left button goes down first and comes up last, so the right one is never held alone until
// the final click. Opening the list in between shows that the program still answers.
TEST_F(DesktopScenario, BothButtonsTogetherDoNotEndTheRightButtonAloneDoes) {
  Replay run = replay(
      "wait 20\n"
      "move 320 300\n"
      "down left\nwait 5\ndown right\nwait 30\nup right\nwait 5\nup left\nwait 30\n"
      "move 140 30\nclick left\nshot open.png\n"
      "move 320 300\nclick right\n"
      "wait 100\n");
  EXPECT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out, "");
  EXPECT_TRUE(pixels_are(run.shot("open.png"), {{40, 100, 15, "list opened after both buttons"}}));
}

TEST_F(DesktopScenario, LeftAndMiddleClicksDoNotEndTheProgram) {
  Replay run = replay("wait 20\nmove 320 300\nclick left\nclick middle\n");
  // Status 3 means that the script ran out while the program was still running.
  EXPECT_EQ(run.result.status, 3);
}

TEST_F(DesktopScenario, ClosingTheWindowEndsWithStatusZero) {
  // The window is closed over the plain desktop, with the list open and the pointer outside it,
  // and with the list open and the pointer still on the drop button.
  for (const char* script : {
           "wait 20\nclose\nwait 100\n",
           "wait 20\nmove 140 30\nclick left\nmove 300 300\nclose\nwait 100\n",
           "wait 20\nmove 140 30\nclick left\nclose\nwait 100\n",
       }) {
    Replay run = replay(script);
    EXPECT_EQ(run.result.status, 0) << script << run.result.err;
    EXPECT_EQ(run.result.out, "") << script;
  }
}

TEST_F(DesktopScenario, GraphicsFailurePrintsTheMessageAndEndsWithStatusOne) {
  Replay run = replay("nodisplay\nwait 20\nshot never.png\n");
  EXPECT_EQ(run.result.status, 1) << run.result.err;
  const std::string& out = run.result.out;
  const std::string prefix = "Graphics error: ";
  const std::string prompt = "\nPress any key to halt:";
  // Keeps the subtractions below from wrapping: prefix and prompt take 16 and 23 characters, so at
  // least 40 are needed for a message between them.
  ASSERT_GT(out.size(), prefix.size() + prompt.size());
  EXPECT_EQ(out.substr(0, prefix.size()), prefix);
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt);
  // The wording between prefix and prompt is left open; it need only be one line that is not
  // empty.
  std::string message = out.substr(prefix.size(), out.size() - prefix.size() - prompt.size());
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(message.find('\n'), std::string::npos);
  // The program ends before the script reaches its shot, so no picture exists.
  EXPECT_FALSE(run.shot("never.png").ok);
}

}  // namespace
