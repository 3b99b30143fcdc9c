// The SDL host proved with a small probe program (host_probe.cpp) under a
// real X server: the window's size and picture, the pointer drawn over it,
// the mouse mapping, buttons, keys by position, Caps Lock, the keys the
// host keeps, and the ways to quit.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/replay_run.h"
#include "tests/hosts/sdl/fullscreen_manager.h"
#include "tests/hosts/sdl/program_window.h"
#include "tests/support/case_name.h"

namespace window_testing {
namespace {

constexpr int kLeft = 1;
constexpr int kMiddle = 2;
constexpr int kRight = 3;

// The probe's pattern: every pixel differs from its neighbours, so a picture
// scaled or placed one pixel wrong cannot match it.
int pattern_colour(int x, int y, int phase) { return (x + 2 * y + phase) % 16; }

std::vector<std::string> lines_starting(const std::string& output, const std::string& start) {
  std::vector<std::string> found;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind(start, 0) == 0) found.push_back(line);
  }
  return found;
}

// Whether each channel of `rgb` lies between those of the pattern's
// pixels around screen pixel (x, y), itself included.
bool mixes_neighbours(uint32_t rgb, int x, int y, int phase) {
  for (int shift : {0, 8, 16}) {
    uint32_t low = 255;
    uint32_t high = 0;
    for (int ny = std::max(0, y - 1); ny <= std::min(479, y + 1); ++ny) {
      for (int nx = std::max(0, x - 1); nx <= std::min(639, x + 1); ++nx) {
        const uint32_t channel = (palette_rgb(pattern_colour(nx, ny, phase)) >> shift) & 0xFF;
        low = std::min(low, channel);
        high = std::max(high, channel);
      }
    }
    const uint32_t channel = (rgb >> shift) & 0xFF;
    if (channel < low || channel > high) return false;
  }
  return true;
}

// Every pixel of the window: black around the picture; the pattern's
// colour in every pixel of it at a whole scale, and between whole scales
// at the middle of every screen pixel's square, the pixels between them a
// mixture of the square's colour and its neighbours'. Returns the first
// pixel that is wrong, or "".
std::string picture_mismatch(const Capture& shot, const PictureInWindow& at, int phase) {
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x >= at.left && y >= at.top && x < at.left + at.width &&
                          y < at.top + at.height;
      const int screen_x = at.screen_x(x);
      const int screen_y = at.screen_y(y);
      const bool exact = !inside || at.scale > 0 ||
                         (x == at.window_x(screen_x) && y == at.window_y(screen_y));
      const uint32_t expected =
          inside ? palette_rgb(pattern_colour(screen_x, screen_y, phase)) : 0x000000;
      const uint32_t shown = shot.at(x, y);
      if (exact ? shown == expected : mixes_neighbours(shown, screen_x, screen_y, phase)) continue;
      std::ostringstream what;
      what << "window pixel (" << x << "," << y << ") is " << std::hex << shown << ", not "
           << (exact ? "" : "a mixture around ") << expected;
      return what.str();
    }
  }
  return "";
}

// The ways the host puts the picture into the window: the framebuffer in
// memory shared with the X server, SDL's framebuffer where the server
// shares none, and the renderer.
enum class Drawing { Framebuffer, UnsharedFramebuffer, Renderer };

std::string drawing_name(Drawing drawing) {
  switch (drawing) {
    case Drawing::Framebuffer: return "Framebuffer";
    case Drawing::UnsharedFramebuffer: return "UnsharedFramebuffer";
    case Drawing::Renderer: return "Renderer";
  }
  return "";
}

class ProbeWindow : public ::testing::Test {
 protected:
  void open(ProgramWindow::Options options = {}, Drawing drawing = Drawing::Framebuffer,
            const std::vector<std::string>& arguments = {}) {
    // The probe proves the host's keys by position.
    std::vector<std::string> command = {HOST_PROBE};
    command.push_back(drawing == Drawing::Renderer ? "--renderer" : "--keys=position");
    if (drawing == Drawing::UnsharedFramebuffer) {
      options.xvfb_arguments = {"-extension", "MIT-SHM"};
    }
    command.insert(command.end(), arguments.begin(), arguments.end());
    probe_ = std::make_unique<ProgramWindow>(command, options);
    ASSERT_TRUE(probe_->ok()) << "the probe's window did not appear";
    ASSERT_TRUE(probe_->output_holds("ready")) << probe_->process().err();
  }
  ProgramWindow& probe() { return *probe_; }

  // Opens the probe, puts the pointer on the picture and presses `key`,
  // then waits until the probe's output holds `answer`.
  void open_and_press(const std::string& key, const std::string& answer) {
    open();
    ASSERT_TRUE(probe().move_to(300, 300));
    ASSERT_TRUE(probe().keys({key}));
    ASSERT_TRUE(probe().output_holds(answer)) << probe().process().out();
  }
  // The probe's picture without the pointer.
  void hide_pointer() {
    ASSERT_TRUE(probe().keys({"h"}));
    ASSERT_TRUE(probe().output_holds("key 2368"));
  }
  bool shows_pattern(int phase) {
    return eventually([&] {
      return picture_mismatch(probe().client().capture(probe().window()), probe().picture(),
                              phase)
          .empty();
    });
  }
  std::string mismatch(int phase) {
    return picture_mismatch(probe().client().capture(probe().window()), probe().picture(), phase);
  }

  std::unique_ptr<ProgramWindow> probe_;
};

struct ScreenCase {
  int screen_width, screen_height;
  int window_width, window_height;
};

class FirstWindowSize : public ProbeWindow,
                        public ::testing::WithParamInterface<std::tuple<ScreenCase, Drawing>> {};

TEST_P(FirstWindowSize, IsTheLargestWholeMultipleCentredAndShowsThePictureExactly) {
  const ScreenCase screen = std::get<0>(GetParam());
  ProgramWindow::Options options;
  options.screen_width = screen.screen_width;
  options.screen_height = screen.screen_height;
  open(options, std::get<1>(GetParam()));
  const WindowGeometry where = probe().geometry();
  EXPECT_EQ(where.width, screen.window_width);
  EXPECT_EQ(where.height, screen.window_height);
  EXPECT_EQ(where.x, std::max(0, (screen.screen_width - screen.window_width) / 2));
  EXPECT_EQ(where.y, std::max(0, (screen.screen_height - screen.window_height) / 2));
  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWindowSize,
                         ::testing::Combine(::testing::Values(ScreenCase{1600, 1200, 1280, 960},
                                                              ScreenCase{1024, 768, 640, 480},
                                                              ScreenCase{1920, 1440, 1920, 1440},
                                                              ScreenCase{800, 600, 640, 480}),
                                            ::testing::Values(Drawing::Framebuffer,
                                                              Drawing::UnsharedFramebuffer,
                                                              Drawing::Renderer)),
    [](const ::testing::TestParamInfo<FirstWindowSize::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(std::get<0>(info.param).screen_width) + "x" + std::to_string(std::get<0>(info.param).screen_height) + "_" + drawing_name(std::get<1>(info.param)));
    });

// What the window shows, drawn either way.
class Picture : public ProbeWindow, public ::testing::WithParamInterface<Drawing> {
 protected:
  void open(ProgramWindow::Options options = {}) { ProbeWindow::open(options, GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Drawings, Picture,
                         ::testing::Values(Drawing::Framebuffer, Drawing::UnsharedFramebuffer,
                                           Drawing::Renderer),
                         [](const auto& info) { return drawing_name(info.param); });

TEST_P(Picture, ShowsChangesToVideoMemory) {
  open();
  hide_pointer();
  ASSERT_TRUE(shows_pattern(0)) << mismatch(0);
  ASSERT_TRUE(probe().keys({"c"}));
  EXPECT_TRUE(shows_pattern(1)) << mismatch(1);
}

TEST_P(Picture, DrawsThePointerOverThePictureOnlyWhileTheDriverShowsIt) {
  open();
  ASSERT_TRUE(probe().move_to(200, 150));
  ASSERT_TRUE(probe().output_holds("mouse 200 150 0"));
  // The arrow's tip is outline, the pixel two below and one right of it
  // fill, and the pixel right of the tip is not part of the arrow.
  EXPECT_TRUE(probe().shows(200, 150, 0));
  EXPECT_TRUE(probe().shows(201, 152, 15));
  EXPECT_TRUE(probe().shows(202, 150, pattern_colour(202, 150, 0)));

  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);

  ASSERT_TRUE(probe().keys({"s"}));
  EXPECT_TRUE(probe().shows(200, 150, 0));
  EXPECT_TRUE(probe().shows(201, 152, 15));
}

TEST_P(Picture, CutsThePointerOffAtThePicturesEdge) {
  open();
  ASSERT_TRUE(probe().resize(1500, 1100));
  ASSERT_TRUE(probe().move_to(636, 300));
  ASSERT_TRUE(probe().output_holds("mouse 636 300 0"));
  ASSERT_TRUE(probe().shows(637, 302, 15));
  // Right of the picture the window stays black, where the arrow would
  // reach on a larger screen.
  const PictureInWindow at = probe().picture();
  const Capture shot = probe().client().capture(probe().window());
  for (int x = at.left + at.width; x < shot.width; ++x) {
    for (int y = at.window_y(300); y < at.window_y(300 + 19); ++y) {
      ASSERT_EQ(shot.at(x, y), 0x000000u) << "window pixel (" << x << "," << y << ")";
    }
  }
}

TEST_F(ProbeWindow, HidesTheSystemCursorOverThePictureOnly) {
  open();
  ASSERT_TRUE(probe().resize(1500, 1100));
  ASSERT_TRUE(probe().move_to(300, 200));
  ASSERT_TRUE(probe().output_holds("mouse 300 200 0"));
  EXPECT_TRUE(eventually([&] { return !probe().client().cursor_visible(); }));
  // In the black border the system cursor is back; the driver's pointer
  // waits at the nearest edge pixel.
  ASSERT_TRUE(probe().move_to_point(50, 300));
  ASSERT_TRUE(probe().output_holds("mouse 0 115 0"));
  EXPECT_TRUE(eventually([&] { return probe().client().cursor_visible(); }));
  ASSERT_TRUE(probe().move_to(300, 200));
  EXPECT_TRUE(eventually([&] { return !probe().client().cursor_visible(); }));
}

struct ResizeCase {
  int width, height;
};

class MouseMapping : public ProbeWindow,
                     public ::testing::WithParamInterface<std::tuple<ResizeCase, Drawing>> {};

// Every point of a screen pixel's square maps to that pixel, points in the
// black border to the nearest edge pixel, and the picture follows.
TEST_P(MouseMapping, MapsWindowPointsToScreenPixelsAtEverySize) {
  open({}, std::get<1>(GetParam()));
  const ResizeCase size = std::get<0>(GetParam());
  ASSERT_TRUE(probe().resize(size.width, size.height));
  const PictureInWindow at = probe().picture();
  struct Target {
    int window_x, window_y, screen_x, screen_y;
  };
  const std::vector<Target> targets = {
      {at.first_x(140), at.first_y(30), 140, 30},
      {at.last_x(321), at.last_y(241), 321, 241},
      {at.first_x(0), at.first_y(0), 0, 0},
      {at.last_x(639), at.last_y(479), 639, 479},
      {0, 0, 0, 0},
      {size.width - 1, size.height - 1, 639, 479},
      {size.width - 1, at.first_y(100), 639, 100},
      {at.first_x(50), 0, 50, 0},
  };
  for (const Target& target : targets) {
    ASSERT_TRUE(probe().move_to_point(target.window_x, target.window_y));
    const std::string expected = "mouse " + std::to_string(target.screen_x) + " " +
                                 std::to_string(target.screen_y) + " 0";
    EXPECT_TRUE(probe().output_holds(expected))
        << "window point (" << target.window_x << "," << target.window_y << ") should give "
        << expected;
  }
  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MouseMapping,
    ::testing::Combine(::testing::Values(ResizeCase{1280, 960}, ResizeCase{1500, 1100},
                                         ResizeCase{1000, 700}, ResizeCase{1599, 1199},
                                         ResizeCase{700, 1000}, ResizeCase{1366, 768}),
                       ::testing::Values(Drawing::Framebuffer, Drawing::Renderer)),
    [](const ::testing::TestParamInfo<MouseMapping::ParamType>& info) {
      return test_support::case_name(info.index, std::to_string(std::get<0>(info.param).width) + "x" + std::to_string(std::get<0>(info.param).height) + "_" + drawing_name(std::get<1>(info.param)));
    });

// 1000×700 is 1.46 drawable pixels a screen pixel, between whole scales.
TEST_P(Picture, ScalesSharplyBetweenWholeNumbersWithThePointerOverIt) {
  open();
  ASSERT_TRUE(probe().resize(1000, 700));
  const PictureInWindow at = probe().picture();
  ASSERT_EQ(at.scale, 0);
  ASSERT_EQ(at.height, 700);
  ASSERT_TRUE(probe().move_to(200, 150));
  ASSERT_TRUE(probe().output_holds("mouse 200 150 0"));
  EXPECT_TRUE(probe().shows(200, 150, 0));
  EXPECT_TRUE(probe().shows(201, 152, 15));
  EXPECT_TRUE(probe().shows(202, 150, pattern_colour(202, 150, 0)));
  // Where the arrow was, the pattern comes back as the pointer moves on.
  ASSERT_TRUE(probe().move_to(400, 300));
  ASSERT_TRUE(probe().output_holds("mouse 400 300 0"));
  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  // Smoothed, not merely enlarged: where squares meet, pixels mix colours.
  const Capture shot = probe().client().capture(probe().window());
  int mixed = 0;
  for (int y = at.top; y < at.top + at.height; ++y) {
    for (int x = at.left; x < at.left + at.width; ++x) {
      bool in_palette = false;
      for (int colour = 0; colour < 16 && !in_palette; ++colour) {
        in_palette = shot.at(x, y) == palette_rgb(colour);
      }
      if (!in_palette) ++mixed;
    }
  }
  EXPECT_GT(mixed, at.width * at.height / 10);
  ASSERT_TRUE(probe().keys({"c"}));
  EXPECT_TRUE(shows_pattern(1)) << mismatch(1);
}

// The squares are one or two points wide there; a click on the first or
// the last point of one lands on its screen pixel.
TEST_P(Picture, ClicksLandOnTheirScreenPixelsBetweenWholeScales) {
  open();
  ASSERT_TRUE(probe().resize(1000, 700));
  const PictureInWindow at = probe().picture();
  ASSERT_EQ(at.scale, 0);
  const struct {
    int screen_x, screen_y;
    bool last;  // the square's last point, else its first
  } targets[] = {{0, 0, false}, {1, 1, true},     {2, 2, false},     {3, 4, true},
                 {321, 240, false}, {322, 241, true}, {639, 479, true}, {638, 478, false}};
  for (const auto& target : targets) {
    const int x = target.last ? at.last_x(target.screen_x) : at.first_x(target.screen_x);
    const int y = target.last ? at.last_y(target.screen_y) : at.first_y(target.screen_y);
    ASSERT_TRUE(probe().move_to_point(x, y));
    ASSERT_TRUE(probe().click(kLeft));
    const std::string at_pixel =
        "mouse " + std::to_string(target.screen_x) + " " + std::to_string(target.screen_y);
    EXPECT_TRUE(probe().output_holds(at_pixel + " 1\n" + at_pixel + " 0\n"))
        << "window point (" << x << "," << y << ")\n" << probe().process().out();
  }
}

// veldrin --scale=whole: the picture as large as a whole number allows.
TEST_P(Picture, KeepsToWholeScalesWhenAskedTo) {
  ProgramWindow::Options options;
  options.whole_scale_only = true;
  ProbeWindow::open(options, GetParam(), {"--scale=whole"});
  ASSERT_TRUE(probe().resize(1000, 700));
  const PictureInWindow at = probe().picture();
  ASSERT_TRUE(at.scale == 1 && at.left == 180 && at.top == 110);
  ASSERT_TRUE(probe().move_to_point(180, 110));
  EXPECT_TRUE(probe().output_holds("mouse 0 0 0"));
  ASSERT_TRUE(probe().move_to_point(180 + 639, 110 + 479));
  EXPECT_TRUE(probe().output_holds("mouse 639 479 0"));
  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
}

TEST_F(ProbeWindow, PassesButtonsAsTheDriversBitsAndEndsOnTheRightAlone) {
  open();
  ASSERT_TRUE(probe().move_to(100, 100));
  ASSERT_TRUE(probe().output_holds("mouse 100 100 0\n"));
  const struct {
    int button;
    bool down;
    const char* reading;
  } steps[] = {
      {kLeft, true, "mouse 100 100 1\n"},    {kRight, true, "mouse 100 100 3\n"},
      {kRight, false, "mouse 100 100 1\n"},  {kLeft, false, "mouse 100 100 0\n"},
      {kMiddle, true, "mouse 100 100 4\n"},  {kMiddle, false, "mouse 100 100 0\n"},
      {kRight, true, "mouse 100 100 2\nend\n"},
  };
  std::string expected = "mouse 100 100 0\n";
  for (const auto& step : steps) {
    ASSERT_TRUE(step.down ? probe().press(step.button) : probe().release(step.button));
    expected += step.reading;
    ASSERT_TRUE(probe().output_holds(expected))
        << probe().process().out() << probe().process().err();
  }
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
  probe().release(kRight);
}

struct KeyCase {
  const char* xdotool_name;
  const char* key_line;  // what the probe prints; "key XX" for the scan code alone
};

// Keys by position, as the US layout names them, with the key words the
// BIOS makes for them (scan code high, ASCII low).
const KeyCase kKeys[] = {
    {"a", "key 1e61"},          {"shift+a", "key 1e41"},     {"z", "key 2c7a"},
    {"q", "key 1071"},          {"1", "key 0231"},           {"shift+1", "key 0221"},
    {"0", "key 0b30"},          {"minus", "key 0c2d"},       {"equal", "key 0d3d"},
    {"BackSpace", "key 0e08"},  {"Tab", "key 0f09"},         {"bracketleft", "key 1a5b"},
    {"bracketright", "key 1b5d"}, {"Return", "key 1c0d"},    {"semicolon", "key 273b"},
    {"apostrophe", "key 2827"}, {"shift+apostrophe", "key 2822"}, {"grave", "key 2960"},
    {"backslash", "key 2b5c"},  {"comma", "key 332c"},       {"period", "key 342e"},
    {"slash", "key 352f"},      {"shift+slash", "key 353f"}, {"space", "key 3920"},
    {"Escape", "key 011b"},     {"F1", "key 3b"},            {"F10", "key 44"},
    {"Up", "key 48"},           {"Down", "key 50"},          {"Left", "key 4b"},
    {"Right", "key 4d"},        {"Home", "key 47"},          {"End", "key 4f"},
    {"Prior", "key 49"},        {"Next", "key 51"},          {"Insert", "key 52"},
    {"Delete", "key 53"},       {"KP_Enter", "key 1c"},      {"KP_Divide", "key 35"},
    {"KP_Multiply", "key 37"},  {"KP_Subtract", "key 4a"},   {"KP_Add", "key 4e"},
};

TEST_F(ProbeWindow, TurnsKeysByPositionIntoTheirScanCodes) {
  open();
  ASSERT_TRUE(probe().move_to(300, 300));
  std::vector<std::string> names;
  for (const KeyCase& key : kKeys) names.push_back(key.xdotool_name);
  ASSERT_TRUE(probe().keys(names));
  ASSERT_TRUE(eventually([&] {
    return lines_starting(probe().process().out(), "key ").size() >= std::size(kKeys);
  })) << probe().process().out();
  const std::vector<std::string> got = lines_starting(probe().process().out(), "key ");
  ASSERT_EQ(got.size(), std::size(kKeys)) << probe().process().out();
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string expected = kKeys[i].key_line;
    EXPECT_EQ(got[i].substr(0, expected.size()), expected) << "xdotool key " << kKeys[i].xdotool_name;
  }
}

// With an input method server named (XMODIFIERS), SDL's own pump takes the
// events, as it must read the server's answers: keys, buttons and the
// close still arrive, in order.
TEST_F(ProbeWindow, TakesInputThroughSDLsOwnPumpWhenAnInputMethodIsNamed) {
  ProgramWindow::Options options;
  options.set_environment = {"XMODIFIERS=@im=veldrin-test"};
  open(options);
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().keys({"a", "shift+z"}));
  EXPECT_TRUE(probe().output_holds("key 1e61\n")) << probe().process().out();
  EXPECT_TRUE(probe().output_holds("key 2c5a\n")) << probe().process().out();
  ASSERT_TRUE(probe().click(kLeft));
  EXPECT_TRUE(probe().output_holds("mouse 300 300 1\nmouse 300 300 0\n"))
      << probe().process().out();
  probe().client().request_close(probe().window());
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
}

TEST_F(ProbeWindow, KeepsLeftAndRightShiftAsTheirFlags) {
  open();
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().x().xdotool({"keydown", "Shift_L"}));
  EXPECT_TRUE(probe().output_holds("flags 02\n"));
  ASSERT_TRUE(probe().x().xdotool({"keydown", "Shift_R"}));
  EXPECT_TRUE(probe().output_holds("flags 03\n"));
  ASSERT_TRUE(probe().x().xdotool({"keyup", "Shift_L"}));
  EXPECT_TRUE(probe().output_holds("flags 01\n"));
  ASSERT_TRUE(probe().x().xdotool({"keyup", "Shift_R"}));
  EXPECT_TRUE(probe().output_holds("flags 01\nflags 00\n"));
  EXPECT_TRUE(lines_starting(probe().process().out(), "key ").empty());
}

TEST_F(ProbeWindow, RepeatsAHeldKeyLikeATypematicKeyboard) {
  open();
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().x().xdotool({"keydown", "x"}));
  const bool repeated = eventually(
      [&] { return lines_starting(probe().process().out(), "key 2d78").size() >= 3; });
  ASSERT_TRUE(probe().x().xdotool({"keyup", "x"}));
  EXPECT_TRUE(repeated) << probe().process().out();
}

TEST_F(ProbeWindow, TakesCapsLockFromTheSystemAtStartAndFollowsIt) {
  ProgramWindow::Options options;
  options.before_start = [](Xvfb& x) { x.xdotool({"key", "Caps_Lock"}); };
  open(options);
  EXPECT_TRUE(probe().output_holds("ready flags 40\n"));
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().keys({"a"}));
  EXPECT_TRUE(probe().output_holds("key 1e41\n"));
  ASSERT_TRUE(probe().keys({"Caps_Lock"}));
  EXPECT_TRUE(probe().output_holds("flags 00\n"));
  ASSERT_TRUE(probe().keys({"a", "Caps_Lock", "a"}));
  EXPECT_TRUE(probe().output_holds("key 1e61\nflags 40\nkey 1e41\n")) << probe().process().out();
  // Caps Lock itself never reaches the buffer: the state came from the
  // system, once per toggle.
  EXPECT_TRUE(lines_starting(probe().process().out(), "key 3a").empty());
}

TEST_F(ProbeWindow, SavesAScreenshotOnCtrlF5AndKeepsTheKeyFromTheProgram) {
  open();
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().keys({"ctrl+F5", "x"}));
  ASSERT_TRUE(probe().output_holds("key 2d78"));
  EXPECT_TRUE(lines_starting(probe().process().out(), "key 3f").empty())
      << probe().process().out();

  std::string saved;
  for (const auto& entry : std::filesystem::directory_iterator(probe().folder())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("veldrin-", 0) == 0 && entry.path().extension() == ".png") saved = name;
  }
  ASSERT_EQ(saved.size(), std::string("veldrin-20261222-153000.png").size()) << saved;
  EXPECT_NE(probe().process().err().find("screenshot saved to " + probe().folder() + "/" + saved),
            std::string::npos)
      << probe().process().err();

  // The screenshot is video memory: the pattern without the pointer.
  const testing_support::Screenshot shot =
      testing_support::read_screenshot(probe().folder() + "/" + saved);
  ASSERT_TRUE(shot.ok);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      ASSERT_EQ(shot.at(x, y), pattern_colour(x, y, 0)) << "(" << x << "," << y << ")";
    }
  }
}

TEST_P(Picture, TogglesFullscreenOnAltEnterAndKeepsTheKeyFromTheProgram) {
  std::unique_ptr<FullscreenManager> manager;
  ProgramWindow::Options options;
  options.before_start = [&](Xvfb& x) { manager = std::make_unique<FullscreenManager>(x.display()); };
  open(options);
  ASSERT_TRUE(manager->ok());
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().keys({"alt+Return"}));
  EXPECT_TRUE(eventually([&] {
    const WindowGeometry where = probe().geometry();
    return where.x == 0 && where.y == 0 && where.width == 1600 && where.height == 1200;
  }));
  hide_pointer();
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  ASSERT_TRUE(probe().keys({"alt+KP_Enter"}));
  EXPECT_TRUE(eventually([&] {
    const WindowGeometry where = probe().geometry();
    return where.width == 1280 && where.height == 960;
  }));
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  EXPECT_EQ(manager->requests(), 2);
  ASSERT_TRUE(probe().keys({"x"}));
  ASSERT_TRUE(probe().output_holds("key 2d78"));
  EXPECT_TRUE(lines_starting(probe().process().out(), "key 1c").empty())
      << probe().process().out();
}

// Xvfb alone has no window manager: the host itself moves and sizes the
// window for fullscreen and back, and the picture and the pointer mapping
// must follow where the window really is.
TEST_P(Picture, FullscreenTwiceWithoutAWindowManagerPutsThePictureBackExactly) {
  ProgramWindow::Options options;
  options.screen_width = 1280;
  options.screen_height = 1024;
  open(options);
  ASSERT_TRUE(probe().move_to(300, 300));
  hide_pointer();
  ASSERT_TRUE(probe().keys({"alt+Return"}));
  EXPECT_TRUE(eventually([&] {
    const WindowGeometry where = probe().geometry();
    return where.x == 0 && where.y == 0 && where.width == 1280 && where.height == 1024;
  }));
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  ASSERT_TRUE(probe().keys({"alt+Return"}));
  EXPECT_TRUE(eventually([&] {
    const WindowGeometry where = probe().geometry();
    return where.x == 0 && where.y == 32 && where.width == 1280 && where.height == 960;
  }));
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  ASSERT_TRUE(probe().move_to(137, 29));
  ASSERT_TRUE(probe().click(kLeft));
  EXPECT_TRUE(probe().output_holds("mouse 137 29 1\n")) << probe().process().out();
}

struct LaptopScreenCase {
  bool whole_only;
  int left, top, width, height;  // the picture in the fullscreen window
};

class FullscreenOnALaptopScreen
    : public ProbeWindow,
      public ::testing::WithParamInterface<std::tuple<LaptopScreenCase, Drawing>> {};

// A 1366×768 screen: 1.6 screen pixels a window pixel, or 1 with whole
// scales only.
TEST_P(FullscreenOnALaptopScreen, FillsTheHeightUnlessKeptToWholeScales) {
  const LaptopScreenCase screen = std::get<0>(GetParam());
  ProgramWindow::Options options;
  options.screen_width = 1366;
  options.screen_height = 768;
  options.whole_scale_only = screen.whole_only;
  std::vector<std::string> arguments;
  if (screen.whole_only) arguments.push_back("--scale=whole");
  open(options, std::get<1>(GetParam()), arguments);
  ASSERT_TRUE(probe().move_to(300, 300));
  hide_pointer();
  ASSERT_TRUE(probe().keys({"alt+Return"}));
  ASSERT_TRUE(eventually([&] {
    const WindowGeometry where = probe().geometry();
    return where.x == 0 && where.y == 0 && where.width == 1366 && where.height == 768;
  }));
  const PictureInWindow at = probe().picture();
  EXPECT_EQ(at.left, screen.left);
  EXPECT_EQ(at.top, screen.top);
  EXPECT_EQ(at.width, screen.width);
  EXPECT_EQ(at.height, screen.height);
  EXPECT_TRUE(shows_pattern(0)) << mismatch(0);
  ASSERT_TRUE(probe().move_to(639, 479));
  ASSERT_TRUE(probe().click(kLeft));
  EXPECT_TRUE(probe().output_holds("mouse 639 479 1\n")) << probe().process().out();
}

INSTANTIATE_TEST_SUITE_P(
    Scalings, FullscreenOnALaptopScreen,
    ::testing::Combine(::testing::Values(LaptopScreenCase{false, 171, 0, 1024, 768},
                                         LaptopScreenCase{true, 363, 144, 640, 480}),
                       ::testing::Values(Drawing::Framebuffer, Drawing::Renderer)),
    [](const ::testing::TestParamInfo<FullscreenOnALaptopScreen::ParamType>& info) {
      return test_support::case_name(info.index, std::string(std::get<0>(info.param).whole_only ? "WholeOnly_" : "Sharp_") + drawing_name(std::get<1>(info.param)));
    });

TEST_F(ProbeWindow, GetchWaitsForTheNextKey) {
  ASSERT_NO_FATAL_FAILURE(open_and_press("g", "key 2267\n"));
  EXPECT_TRUE(probe().process().running());
  EXPECT_EQ(probe().process().out().find("getch"), std::string::npos);
  ASSERT_TRUE(probe().keys({"b"}));
  EXPECT_TRUE(probe().output_holds("key 2267\ngetch 98\n")) << probe().process().out();
}

TEST_F(ProbeWindow, ClosingTheWindowEndsAWaitingGetchWithEsc) {
  ASSERT_NO_FATAL_FAILURE(open_and_press("g", "key 2267\n"));
  probe().client().request_close(probe().window());
  EXPECT_TRUE(probe().output_holds("getch 27\n")) << probe().process().out();
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
}

// "wait N C" from the probe's output, once it is there.
bool wait_result(Process& probe, unsigned& without_key, unsigned& clock_ms) {
  return eventually([&] {
    const std::vector<std::string> lines = lines_starting(probe.out(), "wait ");
    return !lines.empty() &&
           std::sscanf(lines.back().c_str(), "wait %u %u", &without_key, &clock_ms) == 2;
  });
}

TEST_F(ProbeWindow, AWaitForAKeystrokeWithoutOneRunsAllItsDelays) {
  ASSERT_NO_FATAL_FAILURE(open_and_press("e", "waiting\n"));
  unsigned without_key = 0, clock_ms = 0;
  ASSERT_TRUE(wait_result(probe().process(), without_key, clock_ms)) << probe().process().out();
  EXPECT_EQ(without_key, 20u);
  EXPECT_EQ(clock_ms, 100u);
}

TEST_F(ProbeWindow, AKeystrokeEndsAWaitAndTheClockCountsItsDelaysWhole) {
  ASSERT_NO_FATAL_FAILURE(open_and_press("w", "waiting\n"));
  ASSERT_TRUE(probe().keys({"b"}));
  unsigned without_key = 0, clock_ms = 0;
  ASSERT_TRUE(wait_result(probe().process(), without_key, clock_ms)) << probe().process().out();
  EXPECT_LT(without_key, 2000u);
  EXPECT_EQ(clock_ms, 5 * (without_key + 1)) << "the delay the key came in counts whole";
  EXPECT_TRUE(probe().output_holds("key 3062\n")) << "the keystroke stays for the program";
}

TEST_F(ProbeWindow, ClosingTheWindowEndsAWaitForAKeystroke) {
  ASSERT_NO_FATAL_FAILURE(open_and_press("w", "waiting\n"));
  probe().client().request_close(probe().window());
  unsigned without_key = 0, clock_ms = 0;
  ASSERT_TRUE(wait_result(probe().process(), without_key, clock_ms)) << probe().process().out();
  EXPECT_LT(without_key, 2000u);
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
}

// A quit request reaches the program as the right button alone.
bool ended_on_right_button(const std::string& output) {
  const std::vector<std::string> readings = lines_starting(output, "mouse ");
  return !readings.empty() && readings.back().substr(readings.back().size() - 2) == " 2" &&
         output.size() >= 4 && output.substr(output.size() - 4) == "end\n";
}

TEST_F(ProbeWindow, EndsWhenTheWindowIsClosed) {
  open();
  probe().client().request_close(probe().window());
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
  EXPECT_TRUE(ended_on_right_button(probe().process().out())) << probe().process().out();
}

class QuitSignal : public ProbeWindow, public ::testing::WithParamInterface<int> {};

TEST_P(QuitSignal, EndsTheProgramAsClosingTheWindowDoes) {
  open();
  probe().process().send_signal(GetParam());
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
  EXPECT_TRUE(ended_on_right_button(probe().process().out())) << probe().process().out();
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
    [](const ::testing::TestParamInfo<QuitSignal::ParamType>& info) {
      return test_support::case_name(info.index, strsignal(info.param));
    });

// Started with hang-up ignored (nohup), the window outlives its terminal;
// the other quit signals still end it.
TEST_F(ProbeWindow, AHangUpIgnoredAtStartStaysIgnored) {
  ProgramWindow::Options options;
  options.ignored_signals = {SIGHUP};
  open(options);
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().output_holds("mouse 300 300 0\n"));
  probe().process().send_signal(SIGHUP);
  ASSERT_TRUE(probe().keys({"a"}));
  ASSERT_TRUE(probe().output_holds("key 1e61\n")) << "the window ended on the hang-up";
  probe().process().send_signal(SIGTERM);
  EXPECT_EQ(probe().process().wait_for_exit(), 0);
  EXPECT_TRUE(ended_on_right_button(probe().process().out())) << probe().process().out();
}

// A recording replays at the same readings of the program's clock: keys
// that arrive in the middle of half blinks end them after the same number
// of delays, at the same clock, and the mouse reads between the halves see
// the same button states, in the replay as in the window.
TEST_F(ProbeWindow, ARecordingReplaysEveryHalfBlinkAtTheSameDelayAndClock) {
  open({}, Drawing::Framebuffer, {"--record", "probe.txt"});
  ASSERT_TRUE(probe().move_to(300, 300));
  ASSERT_TRUE(probe().keys({"b"}));
  ASSERT_TRUE(probe().output_holds("key 3062\n"));
  ASSERT_TRUE(probe().keys({"a"}));
  ASSERT_TRUE(probe().output_holds("key 1e61"));
  ASSERT_TRUE(probe().press(kLeft));
  ASSERT_TRUE(probe().output_holds(" mouse 300 300 1\n"));
  ASSERT_TRUE(probe().release(kLeft));
  ASSERT_TRUE(probe().output_holds(" mouse 300 300 1\nhalf 64 at"));
  ASSERT_TRUE(probe().keys({"s", "d", "f", "g"}));
  ASSERT_TRUE(probe().output_holds("key 2267"));
  ASSERT_TRUE(probe().keys({"Escape"}));
  ASSERT_TRUE(probe().output_holds("key 011b"));
  ASSERT_TRUE(probe().click(kRight));
  ASSERT_EQ(probe().process().wait_for_exit(), 0) << probe().process().err();
  const std::string session = probe().process().out();

  // Keys ended halves early, and a button was held across halves: the
  // session holds what the comparison must prove.
  int ended_early = 0;
  for (const std::string& half : lines_starting(session, "half ")) {
    unsigned delays = 0;
    if (std::sscanf(half.c_str(), "half %u", &delays) == 1 && delays < 64) ++ended_early;
  }
  EXPECT_GE(ended_early, 5) << session;

  const std::string recording = file_text(probe().folder() + "/probe.txt");
  const testing_support::ReplayResult replay =
      testing_support::run_script(HOST_PROBE_REPLAY, recording);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, session) << recording;
}

}  // namespace
}  // namespace window_testing
