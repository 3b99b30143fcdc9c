// The real calendar in its window under Xvfb, as the window tests drive
// it: where things are on its screen, the steps of its journeys (the month
// list, a month, a day page, typing), the ways to end it from outside, and
// a recorded session compared with its replay.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/sdl/program_window.h"
#include "tests/support/replay_run.h"

namespace window_testing {

constexpr int kLeft = 1;
constexpr int kRight = 3;

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kLightGrey = 7;
constexpr int kYellow = 14;
constexpr int kWhite = 15;

// Where things are on the calendar's screen.
constexpr int kDropButtonX = 140, kDropButtonY = 30;
// The pointer goes near the right end of month item i's band (y 45+12(i-1)
// to +12); the band's colour is read at its left end, clear of the caption
// and of the pointer drawn over the picture.
constexpr int kItemX = 125;
constexpr int kItemSampleX = 36;
inline int item_y(int item) { return 45 + 12 * (item - 1) + 7; }
// The middle of the note button of day index d in a month starting on
// weekday s (0 Monday).
inline int note_x(int start, int day) { return 127 + 70 * ((start + day) % 7) + 7; }
inline int note_y(int start, int day) { return 137 + 50 * ((start + day) / 7) + 5; }
constexpr int kJanuaryStart = 3;  // Thursday
constexpr int kMarchStart = 6;    // Sunday

// The editor's character cell at column c of row r (8 × 9 pixels from
// (50, 95), rows 12 apart).
struct Cell {
  int left, top, right, bottom;
};
inline Cell cell(int column, int row) {
  const int left = 50 + 8 * column;
  const int top = 95 + 12 * row;
  return Cell{left, top, left + 7, top + 8};
}

// The ways a user or the system can end the calendar from outside it.
enum class QuitPath { CloseWindow, Terminate, Interrupt, HangUp, LoseDisplay };

class CalendarWindow : public ::testing::Test {
 protected:
  void open(ProgramWindow::Options options = {}, const std::vector<std::string>& arguments = {}) {
    std::vector<std::string> command = {VELDRIN};
    command.insert(command.end(), arguments.begin(), arguments.end());
    calendar_ = std::make_unique<ProgramWindow>(command, options);
    ASSERT_TRUE(calendar_->ok()) << "the calendar's window did not appear";
    ASSERT_TRUE(calendar().shows(30, 25, kWhite)) << calendar().process().err();
  }
  ProgramWindow& calendar() { return *calendar_; }

  void quit_by(QuitPath path) {
    switch (path) {
      case QuitPath::CloseWindow:
        calendar().client().request_close(calendar().window());
        break;
      case QuitPath::Terminate:
        calendar().process().send_signal(SIGTERM);
        break;
      case QuitPath::Interrupt:
        calendar().process().send_signal(SIGINT);
        break;
      case QuitPath::HangUp:
        calendar().process().send_signal(SIGHUP);
        break;
      case QuitPath::LoseDisplay:
        calendar().stop_display();
        break;
    }
  }

  void click_at(int x, int y) {
    ASSERT_TRUE(calendar().move_to(x, y));
    ASSERT_TRUE(calendar().click(kLeft));
  }
  void choose_month(int item) {
    click_at(kDropButtonX, kDropButtonY);
    ASSERT_TRUE(calendar().shows(kItemX, 100, kWhite)) << "the month list did not open";
    ASSERT_TRUE(calendar().move_to(kItemX, item_y(item)));
    ASSERT_TRUE(calendar().shows(kItemSampleX, item_y(item), kYellow));
    ASSERT_TRUE(calendar().click(kLeft));
    // The month view's inner frame.
    ASSERT_TRUE(calendar().shows(72, 200, kBlack)) << "the month view did not appear";
  }
  void open_day(int start, int day) {
    click_at(note_x(start, day), note_y(start, day));
    ASSERT_TRUE(calendar().shows(300, 300, kWhite)) << "the day page did not open";
  }
  // A character drawn in the cell: black in it past its first two
  // columns, which the blinking cursor blackens when the cell is the next
  // to type in (every character has ink further right).
  bool cell_inked(const Cell& c) {
    return calendar().shows_somewhere(c.left + 2, c.top, c.right, c.bottom, kBlack);
  }
  // All white, once the blinking cursor is off.
  bool cell_blank(const Cell& c) {
    return calendar().shows_only(c.left, c.top, c.right, c.bottom, kWhite);
  }
  void hold(const std::string& key) { ASSERT_TRUE(calendar().x().xdotool({"keydown", key})); }
  void let_go(const std::string& key) { ASSERT_TRUE(calendar().x().xdotool({"keyup", key})); }
  // Types keys and waits until the last one's character shows in `last`.
  void type_into(const std::vector<std::string>& keys, const Cell& last) {
    ASSERT_TRUE(calendar().keys(keys));
    ASSERT_TRUE(cell_inked(last)) << "the editor did not draw " << keys.back();
  }
  // From the desktop: January, its first day's page, and `keys` typed on
  // the page's first line.
  void write_on_january_first(const std::vector<std::string>& keys) {
    choose_month(1);
    open_day(kJanuaryStart, 0);
    type_into(keys, cell(static_cast<int>(keys.size()) - 1, 0));
  }
  void end_with_right_click() {
    ASSERT_TRUE(calendar().click(kRight));
    EXPECT_EQ(calendar().process().wait_for_exit(), 0) << calendar().process().err();
  }

  std::unique_ptr<ProgramWindow> calendar_;
};

// veldrin --record: the session in the window, written as a replay script,
// and veldrin-replay of that script, which must show the same pictures at
// the same points and print the same bytes, although the window ran on the
// wall clock and the replay runs on the virtual one.
class RecordedSession : public CalendarWindow {
 protected:
  static constexpr const char* kRecording = "session.txt";

  void open_recorded(ProgramWindow::Options options = {},
                     std::vector<std::string> arguments = {}) {
    arguments.insert(arguments.end(), {"--record", kRecording});
    open(options, arguments);
  }
  void screenshot_here() { ASSERT_TRUE(calendar().keys({"ctrl+F5"})); }

  std::string recording() { return file_text(calendar().folder() + "/" + kRecording); }
  static std::vector<std::string> lines_starting(const std::string& text,
                                                 const std::string& start) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(start, 0) == 0) found.push_back(line.substr(start.size()));
    }
    return found;
  }

  // Replays the recording in a folder of its own and compares: status 0
  // both, the printouts byte for byte, each screenshot pixel for pixel.
  void expect_replay_is_the_session(std::size_t screenshots) {
    const std::string script = recording();
    ASSERT_EQ(script.rfind("# ", 0), 0u) << "no comment line first:\n" << script;
    const std::vector<std::string> shots = lines_starting(script, "shot ");
    ASSERT_EQ(shots.size(), screenshots) << script;
    // It checks itself, at the end at least.
    EXPECT_FALSE(lines_starting(script, "check ").empty()) << script;

    std::string replay_folder;
    const testing_support::ReplayResult replay =
        testing_support::run_script(VELDRIN_REPLAY, script, &replay_folder);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, calendar().process().out());
    std::vector<testing_support::Screenshot> window_shots;
    for (const std::string& name : shots) {
      SCOPED_TRACE(name);
      const testing_support::Screenshot window =
          testing_support::read_screenshot(calendar().folder() + "/" + name);
      const testing_support::Screenshot replayed =
          testing_support::read_screenshot(replay_folder + "/" + name);
      ASSERT_TRUE(window.ok);
      ASSERT_TRUE(replayed.ok);
      EXPECT_TRUE(window.index == replayed.index) << "the pictures differ";
      for (const testing_support::Screenshot& earlier : window_shots) {
        EXPECT_FALSE(earlier.index == window.index) << "two screenshots of the same picture";
      }
      window_shots.push_back(window);
    }
    testing_support::remove_folder(replay_folder);
  }
};

}  // namespace window_testing
