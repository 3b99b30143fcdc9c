// Storms of input on the recorded calendar: thousands of pointer moves,
// clicks and keys sent through XTest as fast as the X server takes them,
// first while the calendar runs, then while it is stopped (SIGSTOP), as a
// loaded machine may leave it, so that tens of thousands of events wait
// for it when it goes on. Then Ctrl+F5, then the window is closed. Every
// run must honour the screenshot and the close and end with status 0, and
// its recording must replay with the same printout and the same
// screenshot. The runs are split into shards that ctest runs side by side,
// each on an Xvfb of its own; each shard prints the slowest times it saw,
// from going on to the screenshot and from the close to the exit.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/sdl/x_session.h"
#include "tests/support/case_name.h"
#include "tests/support/replay_run.h"

namespace window_testing {
namespace {

constexpr int kShards = 4;
constexpr int kRunsPerShard = 25;
constexpr int kStepsWhileRunning = 3000;
// Enough waiting input to keep a window that handles it in quadratic time
// (SDL's own event pump does, see hosts/sdl/x11.h) busy for minutes.
constexpr int kStepsWhileStopped = 60000;
constexpr int kLeft = 1;
constexpr int kMiddle = 2;
// Generous: a run that has not got there by then hangs.
constexpr milliseconds kLimit(20000);

const char* const kRecording = "session.txt";

std::size_t lines_starting(const std::string& text, const std::string& start) {
  std::size_t count = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(start, 0) == 0) ++count;
  }
  return count;
}

// The screenshot a run saved, or "".
std::string screenshot_in(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") return entry.path().filename().string();
  }
  return "";
}

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Keys the storm types: letters, digits, and the keys that edit a page or
// end it; Caps Lock and Shift change what the letters give.
const unsigned long kStormKeys[] = {
    XK_a, XK_b, XK_c, XK_e, XK_h, XK_m, XK_q, XK_x, XK_z, XK_1, XK_7, XK_space,
    XK_Return, XK_BackSpace, XK_Escape, XK_Caps_Lock, XK_Shift_L, XK_minus, XK_period,
};

// `steps` of input inside the picture, which `where` places on the root
// window: moves, left and middle clicks and keys, each pressed and let go,
// never the right button, which would end the calendar.
void storm(XClient& client, const WindowGeometry& where, std::mt19937& random, int steps) {
  const PictureInWindow at = PictureInWindow::for_window(where.width, where.height);
  std::uniform_int_distribution<int> screen_x(0, 639);
  std::uniform_int_distribution<int> screen_y(0, 479);
  std::uniform_int_distribution<int> kind(0, 99);
  std::uniform_int_distribution<std::size_t> key(0, std::size(kStormKeys) - 1);
  for (int step = 0; step < steps; ++step) {
    const int k = kind(random);
    if (k < 60) {
      client.fake_motion(where.x + at.window_x(screen_x(random)),
                         where.y + at.window_y(screen_y(random)));
    } else if (k < 75) {
      const int button = k < 72 ? kLeft : kMiddle;
      client.fake_button(button, true);
      client.fake_button(button, false);
    } else {
      const unsigned long keysym = kStormKeys[key(random)];
      client.fake_key(keysym, true);
      client.fake_key(keysym, false);
    }
    if (step % 100 == 0) client.flush();
  }
  client.sync();
}

bool shows_the_desktop(XClient& client, ::Window window) {
  const WindowGeometry where = client.geometry(window);
  const PictureInWindow at = PictureInWindow::for_window(where.width, where.height);
  const Capture shot = client.capture(window);
  const int x = at.window_x(30);
  const int y = at.window_y(25);
  return x < shot.width && y < shot.height && shot.at(x, y) == palette_rgb(15);
}

struct Slowest {
  double backlog_ms = 0;  // from going on to the screenshot
  double exit_ms = 0;     // from the close to the exit
};

// A folder that goes when the run does, however it ends.
struct RunFolder {
  std::string path = make_temp_folder("veldrin-storm");
  ~RunFolder() { std::filesystem::remove_all(path); }
};

void stormed_run(Xvfb& x, XClient& client, unsigned seed, Slowest& slowest) {
  RunFolder folder;
  Process::Options options;
  options.set_environment = {x.environment()};
  options.unset_environment = {"WAYLAND_DISPLAY"};
  options.folder = folder.path;
  Process calendar({VELDRIN, "--record", kRecording}, options);
  const ::Window window = client.wait_for_window(calendar.pid(), "Calendar");
  ASSERT_NE(window, 0u) << calendar.err();
  ASSERT_TRUE(eventually([&] { return shows_the_desktop(client, window); }));

  std::mt19937 random(seed);
  const WindowGeometry where = client.geometry(window);
  storm(client, where, random, kStepsWhileRunning);
  calendar.send_signal(SIGSTOP);
  storm(client, where, random, kStepsWhileStopped);
  const auto resumed = std::chrono::steady_clock::now();
  calendar.send_signal(SIGCONT);
  client.fake_key(XK_Control_L, true);
  client.fake_key(XK_F5, true);
  client.fake_key(XK_F5, false);
  client.fake_key(XK_Control_L, false);
  client.sync();
  ASSERT_TRUE(eventually([&] { return !screenshot_in(folder.path).empty(); }, kLimit))
      << "Ctrl+F5 after the storm was not honoured\n" << calendar.err();
  slowest.backlog_ms = std::max(slowest.backlog_ms, ms_since(resumed));

  const auto closed = std::chrono::steady_clock::now();
  client.request_close(window);
  const int status = calendar.wait_for_exit(kLimit);
  slowest.exit_ms = std::max(slowest.exit_ms, ms_since(closed));
  ASSERT_EQ(status, 0) << "the close after the storm was not honoured\n" << calendar.err();

  const std::string script = file_text(folder.path + "/" + kRecording);
  EXPECT_EQ(lines_starting(script, "close"), 1u);
  EXPECT_EQ(lines_starting(script, "shot "), 1u);
  std::string replay_folder;
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, script, &replay_folder);
  EXPECT_EQ(replay.status, 0) << replay.err;
  EXPECT_EQ(replay.out, calendar.out());
  const std::string shot = screenshot_in(folder.path);
  const testing_support::Screenshot window_shot =
      testing_support::read_screenshot(folder.path + "/" + shot);
  const testing_support::Screenshot replayed_shot =
      testing_support::read_screenshot(replay_folder + "/" + shot);
  EXPECT_TRUE(window_shot.ok && replayed_shot.ok && window_shot.index == replayed_shot.index)
      << "the replay's screenshot differs from the window's";
  testing_support::remove_folder(replay_folder);
}

class RecordedStorm : public ::testing::TestWithParam<int> {};

TEST_P(RecordedStorm, EveryRunHonoursTheScreenshotAndTheCloseAndReplaysAsItRan) {
  Xvfb x(1600, 1200);
  ASSERT_TRUE(x.ok());
  XClient client(x.display());
  ASSERT_TRUE(client.ok());
  Slowest slowest;
  for (int run = 0; run < kRunsPerShard; ++run) {
    const unsigned seed = static_cast<unsigned>(GetParam() * kRunsPerShard + run);
    SCOPED_TRACE("the run with seed " + std::to_string(seed));
    ASSERT_NO_FATAL_FAILURE(stormed_run(x, client, seed, slowest));
  }
  std::printf("storm shard %d: %d runs of %d + %d steps; slowest from going on to the "
              "screenshot %.0f ms, from the close to the exit %.0f ms\n",
              GetParam(), kRunsPerShard, kStepsWhileRunning, kStepsWhileStopped,
              slowest.backlog_ms, slowest.exit_ms);
}

// Each shard is named by the seeds it runs ("0_seeds_0_to_24").
INSTANTIATE_TEST_SUITE_P(Shards, RecordedStorm, ::testing::Range(0, kShards),
                         [](const ::testing::TestParamInfo<int>& info) {
                           const int first = info.param * kRunsPerShard;
                           return test_support::case_name(
                               info.index, "seeds " + std::to_string(first) + " to " +
                                               std::to_string(first + kRunsPerShard - 1));
                         });

}  // namespace
}  // namespace window_testing
