// The SDL host's parts that need no X server: where the picture sits in a
// window of any size and pixel density, which parts of it must be drawn
// again, and what the programs do when no display can be opened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hosts/sdl/damage.h"
#include "hosts/sdl/layout.h"
#include "tests/hosts/sdl/x_session.h"
#include "tests/support/replay_run.h"

namespace {

using hosts::sdl::PictureLayout;
using hosts::sdl::Rect;
using hosts::sdl::Size;

TEST(LargestPictureMultiple, FitsBothWaysAndIsAtLeastOne) {
  const struct {
    Size area;
    int multiple;
  } cases[] = {
      {{1600, 1200}, 2}, {{1920, 1080}, 2}, {{1919, 1440}, 2}, {{1920, 1440}, 3},
      {{1280, 959}, 1},  {{640, 480}, 1},   {{600, 400}, 1},   {{3840, 2160}, 4},
      {{0, 0}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hosts::sdl::largest_picture_multiple(c.area), c.multiple)
        << c.area.width << "x" << c.area.height;
  }
}

TEST(PictureLayout, ScalesByWholeNumbersAndCentresInDrawablePixels) {
  const struct {
    Size points, pixels;
    int scale;
    Rect picture;
  } cases[] = {
      {{1280, 960}, {1280, 960}, 2, {0, 0, 1280, 960}},
      {{1500, 1100}, {1500, 1100}, 2, {110, 70, 1280, 960}},
      {{1000, 700}, {1000, 700}, 1, {180, 110, 640, 480}},
      {{1599, 1199}, {1599, 1199}, 2, {159, 119, 1280, 960}},
      // High DPI: two pixels a point.
      {{640, 480}, {1280, 960}, 2, {0, 0, 1280, 960}},
      {{1000, 700}, {2000, 1400}, 2, {360, 220, 1280, 960}},
      // Smaller than the picture: shown at its own size, cropped evenly.
      {{600, 400}, {600, 400}, 1, {-20, -40, 640, 480}},
      {{601, 401}, {601, 401}, 1, {-20, -40, 640, 480}},
  };
  for (const auto& c : cases) {
    const PictureLayout layout(c.points, c.pixels);
    const Rect picture = layout.picture();
    EXPECT_EQ(layout.scale(), c.scale) << c.pixels.width << "x" << c.pixels.height;
    EXPECT_EQ(picture.left, c.picture.left) << c.pixels.width << "x" << c.pixels.height;
    EXPECT_EQ(picture.top, c.picture.top) << c.pixels.width << "x" << c.pixels.height;
    EXPECT_EQ(picture.width, c.picture.width);
    EXPECT_EQ(picture.height, c.picture.height);
  }
}

TEST(PictureLayout, MapsPointsToScreenPixelsAndClampsOutsideThePicture) {
  const struct {
    const char* what;
    Size points, pixels;
    int point_x, point_y;
    int screen_x, screen_y;
    bool over_picture;
  } cases[] = {
      {"first point of a square", {1500, 1100}, {1500, 1100}, 110 + 280, 70 + 60, 140, 30, true},
      {"last point of a square", {1500, 1100}, {1500, 1100}, 110 + 281, 70 + 61, 140, 30, true},
      {"next square", {1500, 1100}, {1500, 1100}, 110 + 282, 70 + 62, 141, 31, true},
      {"top-left pixel", {1500, 1100}, {1500, 1100}, 110, 70, 0, 0, true},
      {"one point left and above", {1500, 1100}, {1500, 1100}, 109, 69, 0, 0, false},
      {"bottom-right pixel", {1500, 1100}, {1500, 1100}, 1389, 1029, 639, 479, true},
      {"one point right and below", {1500, 1100}, {1500, 1100}, 1390, 1030, 639, 479, false},
      {"left border, mid height", {1500, 1100}, {1500, 1100}, 3, 70 + 480, 0, 240, false},
      {"outside the window while captured", {1500, 1100}, {1500, 1100}, -50, 5000, 0, 479, false},
      {"high DPI: a point is two pixels", {640, 480}, {1280, 960}, 140, 30, 140, 30, true},
      {"high DPI letterboxed", {1000, 700}, {2000, 1400}, 180 + 140, 110 + 30, 140, 30, true},
      {"high DPI left of picture", {1000, 700}, {2000, 1400}, 179, 300, 0, 190, false},
      {"cropped window", {600, 400}, {600, 400}, 0, 0, 20, 40, true},
  };
  for (const auto& c : cases) {
    const PictureLayout layout(c.points, c.pixels);
    int x = -1;
    int y = -1;
    layout.screen_pixel(c.point_x, c.point_y, x, y);
    EXPECT_EQ(x, c.screen_x) << c.what;
    EXPECT_EQ(y, c.screen_y) << c.what;
    EXPECT_EQ(layout.over_picture(c.point_x, c.point_y), c.over_picture) << c.what;
  }
}

TEST(PictureLayout, PlacesAScreenPixelsSquare) {
  const PictureLayout layout(Size{1000, 700}, Size{2000, 1400});
  const Rect square = layout.pixel_square(10, 20);
  EXPECT_EQ(square.left, 360 + 20);
  EXPECT_EQ(square.top, 220 + 40);
  EXPECT_EQ(square.width, 2);
  EXPECT_EQ(square.height, 2);
}

bool same_rect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::string describe(const std::vector<Rect>& rects) {
  std::string text;
  for (const Rect& r : rects) {
    text += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
            std::to_string(r.width) + "x" + std::to_string(r.height) + ") ";
  }
  return text;
}

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    // What was shown first: everything, whatever happened before.
    const std::vector<Rect> first = damage_.take(video_, pc::PointerPlace{}, false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(same_rect(first[0], Rect{0, 0, 640, 480}));
    video_.mark_shown();
  }
  std::vector<Rect> take(pc::PointerPlace pointer = {}, bool everything = false) {
    const std::vector<Rect> rects = damage_.take(video_, pointer, everything);
    video_.mark_shown();
    return rects;
  }

  pc::VideoMemory video_;
  hosts::sdl::PictureDamage damage_;
};

TEST_F(Damage, IsNothingWhenNothingChanged) { EXPECT_TRUE(take().empty()); }

TEST_F(Damage, IsTheBoundingBoxOfThePixelsThatChanged) {
  video_.set_pixel(100, 50, 4);
  const std::vector<Rect> one = take();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(same_rect(one[0], Rect{100, 50, 1, 1})) << describe(one);

  video_.set_pixel(639, 479, 2);
  video_.set_pixel(0, 200, 2);
  const std::vector<Rect> corners = take();
  ASSERT_EQ(corners.size(), 1u);
  EXPECT_TRUE(same_rect(corners[0], Rect{0, 200, 640, 280})) << describe(corners);
}

TEST_F(Damage, CoversARunOfPixelsWrittenAtOnce) {
  video_.fill_span(10, 20, 5, 3);
  const std::vector<Rect> run = take();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_TRUE(same_rect(run[0], Rect{10, 20, 5, 1})) << describe(run);
}

TEST_F(Damage, CoversWhereThePointerWasAndWhereItIs) {
  EXPECT_TRUE(same_rect(take(pc::PointerPlace{true, 100, 100})[0], Rect{100, 100, 12, 19}));
  const std::vector<Rect> moved = take(pc::PointerPlace{true, 634, 470});
  ASSERT_EQ(moved.size(), 2u) << describe(moved);
  EXPECT_TRUE(same_rect(moved[0], Rect{100, 100, 12, 19})) << describe(moved);
  EXPECT_TRUE(same_rect(moved[1], Rect{634, 470, 6, 10})) << describe(moved);
  const std::vector<Rect> hidden = take(pc::PointerPlace{false, 634, 470});
  ASSERT_EQ(hidden.size(), 1u) << describe(hidden);
  EXPECT_TRUE(same_rect(hidden[0], Rect{634, 470, 6, 10})) << describe(hidden);
  // A hidden pointer that moves changes nothing on the screen.
  EXPECT_TRUE(take(pc::PointerPlace{false, 10, 10}).empty());
}

TEST_F(Damage, IsTheWholeScreenWhenTheWindowLostItsPicture) {
  const std::vector<Rect> all = take({}, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(same_rect(all[0], Rect{0, 0, 640, 480}));
}

using window_testing::Process;

// The programs, started with no display to open.
class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = window_testing::make_temp_folder("veldrin-nodisplay"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::unique_ptr<Process> start(const std::string& program, Process::Input input,
                                 const std::vector<std::string>& set_environment = {},
                                 const std::vector<std::string>& arguments = {}) {
    Process::Options options;
    options.set_environment = set_environment;
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.folder = folder_;
    options.input = input;
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Process>(argv, options);
  }

  std::string folder_;
};

TEST_F(NoDisplay, TheHostSaysThatNoDisplayIsSet) {
  auto probe = start(HOST_PROBE, Process::Input::DevNull);
  EXPECT_EQ(probe->wait_for_exit(), 1);
  EXPECT_EQ(probe->out(), "display failed: no display is set (DISPLAY is empty)\n");
}

TEST_F(NoDisplay, TheHostNamesADisplayThatCannotBeOpened) {
  // A display whose socket cannot exist.
  auto probe = start(HOST_PROBE, Process::Input::DevNull, {"DISPLAY=/nonexistent/veldrin:0"});
  EXPECT_EQ(probe->wait_for_exit(), 1);
  EXPECT_EQ(probe->out(), "display failed: the display /nonexistent/veldrin:0 cannot be opened\n");
}

class NoDisplayInput : public NoDisplay, public ::testing::WithParamInterface<Process::Input> {};

// Without standard input there is no key to wait for: the calendar ends at
// once, with the old program's message and status 1, and the wait's line
// ended, since no terminal shows it; standard error said first why.
TEST_P(NoDisplayInput, TheCalendarReportsItAndEndsWithoutWaiting) {
  auto calendar = start(VELDRIN, GetParam());
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  const std::string out = calendar->out();
  EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
  EXPECT_NE(out.find("no display is set (DISPLAY is empty)"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find('\n') + 1), "Press any key to halt:\n") << out;
  const std::string said =
      "veldrin: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
  EXPECT_EQ(calendar->err().substr(0, said.size()), said);
}

INSTANTIATE_TEST_SUITE_P(Inputs, NoDisplayInput,
                         ::testing::Values(Process::Input::DevNull, Process::Input::Closed));

// Standard error names the display that failed, and how, as far as this
// machine can tell (a display that refuses is a window test: it needs an
// X server).
TEST_F(NoDisplay, StandardErrorSaysWhyTheDisplayCouldNotBeOpened) {
  const struct {
    std::string display;
    std::string why;
  } cases[] = {
      {"DISPLAY=:65001", "no X server runs at DISPLAY=:65001"},
      {"DISPLAY=unix:65001.0", "no X server runs at DISPLAY=unix:65001.0"},
      {"DISPLAY=/nonexistent/veldrin:0",
       "the X server at DISPLAY=/nonexistent/veldrin:0 cannot be reached"},
      {"DISPLAY=calendar", "DISPLAY=calendar does not name a display (:0, or HOST:0)"},
  };
  for (const auto& c : cases) {
    auto calendar = start(VELDRIN, Process::Input::DevNull, {c.display});
    EXPECT_EQ(calendar->wait_for_exit(), 1) << c.display;
    // The first line: under the leak checker the libraries' reports may follow.
    const std::string said = "veldrin: no display could be opened: " + c.why + "\n";
    EXPECT_EQ(calendar->err().substr(0, said.size()), said);
    EXPECT_EQ(calendar->out().rfind("Graphics error: Graphics hardware not detected: ", 0), 0u)
        << calendar->out();
  }
}

// The calendar waits for a key on standard input. A terminal shows the
// cursor after the prompt, as the old program left it; anything else
// (a pipe, as over ssh without a terminal) gets the line ended first.
TEST_F(NoDisplay, TheCalendarWaitsForAKeyOnStandardInput) {
  const struct {
    Process::Input input;
    const char* while_waiting;
  } cases[] = {
      {Process::Input::Pipe, "Press any key to halt:\n"},
      {Process::Input::Terminal, "Press any key to halt:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.while_waiting);
    auto calendar = start(VELDRIN, c.input);
    ASSERT_TRUE(window_testing::eventually([&] {
      const std::string out = calendar->out();
      return out.size() >= std::strlen(c.while_waiting) &&
             out.compare(out.size() - std::strlen(c.while_waiting), std::string::npos,
                         c.while_waiting) == 0;
    })) << calendar->out();
    EXPECT_TRUE(calendar->running());
    ASSERT_TRUE(calendar->write_input("x"));
    EXPECT_EQ(calendar->wait_for_exit(), 1);
    EXPECT_EQ(calendar->out().substr(calendar->out().find('\n') + 1), c.while_waiting);
  }
}

class NoDisplaySignal : public NoDisplay, public ::testing::WithParamInterface<int> {};

TEST_P(NoDisplaySignal, EndsTheWaitForAKey) {
  auto calendar = start(VELDRIN, Process::Input::Pipe);
  ASSERT_TRUE(window_testing::eventually(
      [&] { return calendar->out().find("Press any key to halt:") != std::string::npos; }));
  calendar->send_signal(GetParam());
  EXPECT_EQ(calendar->wait_for_exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, NoDisplaySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// veldrin's command line. A bad one is refused before anything else, so
// without a display the status is 2, never the calendar's 1.
struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;
  const char* out_starts;  // the start of standard output
  std::string err;         // all of standard error
};

const std::string kTry = "Try \"veldrin --help\" for more.\n";

class CommandLine : public NoDisplay, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, GivesItsStatusAndMessages) {
  const CommandLineCase& c = GetParam();
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, c.arguments);
  EXPECT_EQ(calendar->wait_for_exit(), c.status);
  EXPECT_EQ(calendar->out().rfind(c.out_starts, 0), 0u) << calendar->out();
  if (c.out_starts[0] == '\0') {
    EXPECT_EQ(calendar->out(), "");
  }
  EXPECT_EQ(calendar->err(), c.err);
}

INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandLineCase{{"--help"}, 0, "usage: veldrin [--record FILE]\n", ""},
        CommandLineCase{{"-h"}, 0, "usage: veldrin [--record FILE]\n", ""},
        CommandLineCase{{"--record", "s.txt", "--help"}, 0, "usage: veldrin", ""},
        CommandLineCase{{"--version"}, 0, "veldrin " VELDRIN_VERSION "\n", ""},
        CommandLineCase{{"--bogus"}, 2, "", "veldrin: unknown option \"--bogus\"\n" + kTry},
        CommandLineCase{{"-x\x1b]0;"}, 2, "", "veldrin: unknown option \"-x\\x1b]0;\"\n" + kTry},
        CommandLineCase{{"notes.txt"}, 2, "",
                        "veldrin: unexpected argument \"notes.txt\" (the calendar takes no "
                        "files)\n" + kTry},
        CommandLineCase{{"--record"}, 2, "", "veldrin: --record needs a FILE to record to\n" + kTry},
        CommandLineCase{{"--record="}, 2, "", "veldrin: --record needs a FILE to record to\n" + kTry},
        CommandLineCase{{"--record", "a.txt", "--record=b.txt"}, 2, "",
                        "veldrin: --record may be given only once\n" + kTry},
        CommandLineCase{{"--record", "no/such/folder/s.txt"}, 2, "",
                        "veldrin: cannot record to \"no/such/folder/s.txt\": No such file or "
                        "directory\n"},
        CommandLineCase{{"--record", "/dev/full"}, 2, "",
                        "veldrin: cannot record to \"/dev/full\": not a regular file\n"},
        CommandLineCase{{"--record", "."}, 2, "",
                        "veldrin: cannot record to \".\": Is a directory\n"}));

// A FIFO would block the calendar as soon as its reader stops reading (or
// before the window opens, with no reader): refused at once, either way.
TEST_F(NoDisplay, AFifoToRecordToIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "with a reader" : "without a reader");
    const int reading = reader ? ::open((folder_ + "/fifo").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "fifo"});
    EXPECT_EQ(calendar->wait_for_exit(), 2);
    EXPECT_EQ(calendar->err(), "veldrin: cannot record to \"fifo\": not a regular file\n");
    if (reading >= 0) ::close(reading);
  }
}

TEST_F(NoDisplay, TheHelpNamesTheKeptKeysAndTheExitStatuses) {
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--help"});
  EXPECT_EQ(calendar->wait_for_exit(), 0);
  for (const char* part : {"--record FILE", "--version", "Alt+Enter", "Ctrl+F5", "Exit status",
                           "veldrin-replay"}) {
    EXPECT_NE(calendar->out().find(part), std::string::npos) << part;
  }
}

// Without a display the recording says so, and its replay fails the same
// way with the same status.
TEST_F(NoDisplay, ARecordingWithoutADisplayReplaysAsNone) {
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "s.txt"});
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  std::ifstream in(folder_ + "/s.txt");
  std::stringstream recording;
  recording << in.rdbuf();
  const std::string text = recording.str();
  EXPECT_EQ(text.substr(text.find('\n') + 1, 10), "nodisplay\n") << text;
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, text);
  EXPECT_EQ(replay.status, 1) << replay.err;
  EXPECT_EQ(replay.out.rfind("Graphics error: ", 0), 0u) << replay.out;
}

}  // namespace
