// The real calendar in its window under Xvfb, driven with real pointer
// moves, button presses and keystrokes: what the window shows at a few
// exact pixels, what the program prints and how it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hosts/sdl/calendar_window.h"
#include "tests/support/replay_run.h"
#include "tests/support/case_name.h"

namespace window_testing {
namespace {

// An X authority file with one cookie that no client here is given, so
// that an X server which reads it refuses every connection.
std::string write_authority_nobody_has(const std::string& folder) {
  // Each field after the family: its length, two bytes, high first.
  const auto counted = [](const std::string& bytes) {
    const char length[2] = {static_cast<char>(bytes.size() >> 8),
                            static_cast<char>(bytes.size() & 0xFF)};
    return std::string(length, 2) + bytes;
  };
  const std::string family_wild = "\xFF\xFF";
  const std::string entry = family_wild + counted("") + counted("") +
                            counted("MIT-MAGIC-COOKIE-1") + counted("calendar-cookie!");
  const std::string path = folder + "/authority";
  std::ofstream(path, std::ios::binary) << entry;
  return path;
}

// A display that refuses the calendar (it lacks the cookie): standard
// error says which and that it refused, before the old program's message.
TEST(RefusingDisplay, IsNamedOnStandardErrorBeforeTheGraphicsError) {
  const std::string folder = make_temp_folder("veldrin-refused");
  Xvfb x(640, 480, {"-auth", write_authority_nobody_has(folder)});
  ASSERT_TRUE(x.ok());
  Process::Options options;
  options.set_environment = {x.environment(), "XAUTHORITY=" + folder + "/none"};
  options.unset_environment = {"WAYLAND_DISPLAY"};
  options.folder = folder;
  Process calendar({VELDRIN}, options);
  EXPECT_EQ(calendar.wait_for_exit(), 1);
  EXPECT_NE(calendar.err().find("veldrin: no display could be opened: the X server at DISPLAY=" +
                                x.display() + " refused the connection\n"),
            std::string::npos)
      << calendar.err();
  EXPECT_EQ(calendar.out(), "Graphics error: Graphics hardware not detected: the display " +
                                x.display() + " cannot be opened\nPress any key to halt:\n");
  std::filesystem::remove_all(folder);
}

struct Screen {
  int width, height;
};

class Journey : public CalendarWindow, public ::testing::WithParamInterface<Screen> {};

TEST_P(Journey, ListMonthDayTypingEscAndRightClick) {
  ProgramWindow::Options options;
  options.screen_width = GetParam().width;
  options.screen_height = GetParam().height;
  open(options);

  // The desktop at start.
  EXPECT_TRUE(calendar().shows(5, 5, kBlue));
  EXPECT_TRUE(calendar().shows(300, 300, kLightGrey));
  EXPECT_TRUE(calendar().shows(kDropButtonX, kDropButtonY + 1, kGreen));
  EXPECT_TRUE(calendar().shows_somewhere(45, 28, 108, 35, kBlack)) << "no caption";
  EXPECT_TRUE(calendar().shows(kItemX, 100, kLightGrey));

  // The list opens on the drop button and follows the pointer.
  click_at(kDropButtonX, kDropButtonY);
  ASSERT_TRUE(calendar().shows(kItemX, 100, kWhite));
  ASSERT_TRUE(calendar().move_to(kItemX, item_y(3)));
  EXPECT_TRUE(calendar().shows(kItemSampleX, item_y(3), kYellow));
  ASSERT_TRUE(calendar().move_to(kItemX, item_y(1)));
  EXPECT_TRUE(calendar().shows(kItemSampleX, item_y(1), kYellow));
  EXPECT_TRUE(calendar().shows(kItemSampleX, item_y(3), kWhite));
  ASSERT_TRUE(calendar().click(kLeft));
  ASSERT_TRUE(calendar().shows(72, 200, kBlack));

  open_day(kJanuaryStart, 0);
  EXPECT_TRUE(calendar().shows_somewhere(50, 70, 240, 77, kBlack)) << "no heading";

  // Each key is let go of, and each Shift or Caps Lock changed, only once
  // the editor has drawn what came before, since it reads the shift state
  // when it takes a key, as a user typing would.
  hold("Shift_L");
  type_into({"h"}, cell(0, 0));
  let_go("Shift_L");
  type_into({"e", "y"}, cell(2, 0));
  ASSERT_TRUE(calendar().keys({"BackSpace"}));
  EXPECT_TRUE(cell_blank(cell(2, 0)));
  type_into({"o"}, cell(2, 0));
  ASSERT_TRUE(calendar().keys({"Return"}));
  hold("Shift_L");
  type_into({"1"}, cell(0, 1));
  let_go("Shift_L");
  type_into({"2"}, cell(1, 1));
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_into({"b"}, cell(2, 1));
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  ASSERT_TRUE(calendar().keys({"Escape"}));

  // The same journey on the script host prints what the window must.
  const testing_support::ReplayResult reference = testing_support::run_script(
      VELDRIN_REPLAY,
      "wait 20\nmove 140 30\nclick left\nmove 125 52\nwait 5\nclick left\nwait 150\n"
      "move 344 142\nclick left\nwait 100\n"
      "key shift+h\nkey e\nkey y\nkey backspace\nkey o\nkey enter\n"
      "key shift+1\nkey 2\ncapslock on\nkey b\ncapslock off\nkey esc\nwait 1500\n"
      "click right\nwait 100\n");
  ASSERT_EQ(reference.status, 0) << reference.err;
  ASSERT_NE(reference.out.find("!2B"), std::string::npos) << reference.out;
  EXPECT_TRUE(calendar().output_holds(reference.out)) << calendar().process().out();

  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), reference.out);
}

// A case of a size, named by it ("0_1600x1200").
template <typename Sized>
std::string size_case_name(const ::testing::TestParamInfo<Sized>& info) {
  return test_support::case_name(
      info.index, std::to_string(info.param.width) + "x" + std::to_string(info.param.height));
}

INSTANTIATE_TEST_SUITE_P(Scales, Journey, ::testing::Values(Screen{1600, 1200}, Screen{1024, 768}),
                         size_case_name<Screen>);

TEST_F(CalendarWindow, RightClickAloneAtStartEndsWithStatusZero) {
  open();
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), "");
}

struct QuitCase {
  const char* name;
  QuitPath path;
  int status;
  bool display_lost;  // standard error says the display was lost
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

std::string quit_case_name(const ::testing::TestParamInfo<QuitCase>& info) {
  return info.param.name;
}

class QuitWhileEditing : public CalendarWindow, public ::testing::WithParamInterface<QuitCase> {};

// Closing the window (or a signal, or losing the display) ends the editor
// as Esc would, so the page is printed, and then the program as the right
// button would.
TEST_P(QuitWhileEditing, PrintsThePage) {
  open();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b", "c"}));
  quit_by(GetParam().path);
  EXPECT_EQ(calendar().process().wait_for_exit(), GetParam().status);
  EXPECT_EQ(calendar().process().out(), "abc\nfuku\nshit man");
  EXPECT_EQ(calendar().process().err().find("the display :") != std::string::npos,
            GetParam().display_lost)
      << calendar().process().err();
}

INSTANTIATE_TEST_SUITE_P(
    Paths, QuitWhileEditing,
    ::testing::Values(QuitCase{"CloseWindow", QuitPath::CloseWindow, 0, false},
                      QuitCase{"Terminate", QuitPath::Terminate, 0, false},
                      QuitCase{"Interrupt", QuitPath::Interrupt, 0, false},
                      QuitCase{"HangUp", QuitPath::HangUp, 0, false},
                      QuitCase{"LoseDisplay", QuitPath::LoseDisplay, 1, true}),
    quit_case_name);

class KeptWhenQuitting : public CalendarWindow, public ::testing::WithParamInterface<QuitCase> {};

// veldrin --notes: a page being written when the window is closed or the
// calendar is told to end is saved in the book before the calendar ends.
TEST_P(KeptWhenQuitting, ThePageIsInTheBook) {
  open({}, {"--notes", "notes.txt"});
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b", "c"}));
  quit_by(GetParam().path);
  EXPECT_EQ(calendar().process().wait_for_exit(), GetParam().status)
      << calendar().process().err();
  EXPECT_EQ(calendar().process().out(), "abc\nfuku\nshit man");
  EXPECT_EQ(file_text(calendar().folder() + "/notes.txt"), "== 1998-01-01 Thursday ==\nabc\n");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeptWhenQuitting,
    ::testing::Values(QuitCase{"CloseWindow", QuitPath::CloseWindow, 0, false},
                      QuitCase{"Terminate", QuitPath::Terminate, 0, false}),
    quit_case_name);

// While one calendar keeps its notes in a book, a second on the same book,
// in a window or in the replay runner, says so and ends before it opens a
// window; the first's saves go on, and its page opens with what it kept.
TEST_F(CalendarWindow, ABookInUseIsRefusedToASecondCalendar) {
  open({}, {"--notes", "notes.txt"});
  const std::string book = calendar().folder() + "/notes.txt";
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"x"}));
  ASSERT_TRUE(calendar().keys({"Escape"}));
  ASSERT_TRUE(calendar().output_holds("x\nfuku\nshit man"));

  Process::Options options;
  options.folder = calendar().folder() + "/second";
  std::filesystem::create_directory(options.folder);
  options.set_environment = {calendar().x().environment()};
  Process second({VELDRIN, "--notes", book}, options);
  EXPECT_EQ(second.wait_for_exit(), 2);
  EXPECT_EQ(second.err(), "veldrin: cannot keep notes in \"" + book +
                              "\": another calendar is using it\n");
  const testing_support::ReplayResult replay = testing_support::run_script(
      VELDRIN_REPLAY, "wait 10\n", nullptr, testing_support::Output::Captured,
      testing_support::RunOptions{{"--notes", book}, false});
  EXPECT_EQ(replay.status, 2);
  EXPECT_EQ(replay.err, "veldrin-replay: cannot keep notes in \"" + book +
                            "\": another calendar is using it\n");

  open_day(kJanuaryStart, 0);
  type_into({"y"}, cell(1, 0));
  ASSERT_TRUE(calendar().keys({"Escape"}));
  ASSERT_TRUE(calendar().output_holds("xy\nfuku\nshit man"));
  EXPECT_EQ(file_text(book), "== 1998-01-01 Thursday ==\nxy\n");
  end_with_right_click();
}

// With standard output or error closed at start, the display's connection
// must not take its number: the printout, or the screenshot's message,
// would be written into it and the window would block for good.
struct ClosedStream {
  const char* name;
  bool output;  // else standard error
};

void PrintTo(const ClosedStream& c, std::ostream* os) { *os << c.name; }

class StartedWithAClosedStream : public CalendarWindow,
                                 public ::testing::WithParamInterface<ClosedStream> {};

TEST_P(StartedWithAClosedStream, StillPrintsSavesAndEndsOnTheRightButton) {
  ProgramWindow::Options options;
  options.close_output = GetParam().output;
  options.close_error = !GetParam().output;
  open(options);
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a"}));
  ASSERT_TRUE(calendar().keys({"Escape", "ctrl+F5"}));
  ASSERT_TRUE(eventually([&] {
    for (const auto& entry : std::filesystem::directory_iterator(calendar().folder())) {
      if (entry.path().extension() == ".png") return true;
    }
    return false;
  })) << "no screenshot";
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StartedWithAClosedStream,
    ::testing::Values(ClosedStream{"Output", true}, ClosedStream{"Error", false}),
    [](const ::testing::TestParamInfo<ClosedStream>& info) { return std::string(info.param.name); });

struct Resize {
  int width, height;
};

class ResizedWindow : public CalendarWindow, public ::testing::WithParamInterface<Resize> {};

TEST_P(ResizedWindow, StillMapsClicksToTheRightScreenPixels) {
  open();
  ASSERT_TRUE(calendar().resize(GetParam().width, GetParam().height));
  EXPECT_TRUE(calendar().shows(5, 5, kBlue));
  choose_month(3);
  open_day(kMarchStart, 0);
  ASSERT_TRUE(calendar().keys({"Escape"}));
  EXPECT_TRUE(calendar().output_holds("gidday\nfuku\nshit man"));
  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), "gidday\nfuku\nshit man");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizedWindow,
                         ::testing::Values(Resize{1000, 700}, Resize{1500, 1100}, Resize{700, 1000}),
                         size_case_name<Resize>);

// By position, as on the old PC: each key as it comes, Caps Lock as the
// program sees it.
TEST_F(RecordedSession, ReplaysWithTheSamePicturesAndPrintout) {
  open_recorded({}, {"--keys=position"});
  click_at(kDropButtonX, kDropButtonY);
  ASSERT_TRUE(calendar().shows(kItemX, 100, kWhite));
  ASSERT_TRUE(calendar().move_to(kItemX, item_y(2)));
  ASSERT_TRUE(calendar().shows(kItemSampleX, item_y(2), kYellow));
  screenshot_here();
  ASSERT_TRUE(calendar().move_to(kItemX, item_y(1)));
  ASSERT_TRUE(calendar().shows(kItemSampleX, item_y(1), kYellow));
  ASSERT_TRUE(calendar().click(kLeft));
  ASSERT_TRUE(calendar().shows(72, 200, kBlack));
  open_day(kJanuaryStart, 0);

  hold("Shift_L");
  type_into({"h"}, cell(0, 0));
  let_go("Shift_L");
  type_into({"e", "y"}, cell(2, 0));
  ASSERT_TRUE(calendar().keys({"BackSpace"}));
  EXPECT_TRUE(cell_blank(cell(2, 0)));
  // A held key repeats, and every repeat is a keystroke.
  hold("x");
  ASSERT_TRUE(cell_inked(cell(4, 0))) << "the held key did not repeat";
  let_go("x");
  ASSERT_TRUE(calendar().keys({"Return"}));
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_into({"b"}, cell(0, 1));
  ASSERT_TRUE(calendar().keys({"Caps_Lock"}));
  type_into({"c"}, cell(1, 1));
  screenshot_here();
  ASSERT_TRUE(calendar().keys({"Escape"}));
  ASSERT_TRUE(calendar().output_holds("Bc\nshit man")) << calendar().process().out();
  screenshot_here();
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();

  const std::string out = calendar().process().out();
  ASSERT_EQ(out.rfind("Hexxx", 0), 0u) << out;
  EXPECT_NE(out.find("\nBc\nshit man"), std::string::npos) << out;
  const std::string script = recording();
  EXPECT_GE(lines_starting(script, "press x").size(), 3u) << "no repeats recorded";
  EXPECT_EQ(lines_starting(script, "capslock on").size(), 1u);
  EXPECT_TRUE(lines_starting(script, "close").empty());
  expect_replay_is_the_session(3);
}

// A calendar of a leap year: February has its 29th, whose page opens; the
// recording states the year, so its replay runs in it unasked.
TEST_F(RecordedSession, OfAnotherYearReplaysInItsYear) {
  constexpr int kFebruary2028Start = 1;  // Tuesday
  open_recorded({}, {"--year", "2028"});
  choose_month(2);
  open_day(kFebruary2028Start, 28);
  type_into({"a", "b"}, cell(1, 0));
  screenshot_here();
  ASSERT_TRUE(calendar().keys({"Escape"}));
  ASSERT_TRUE(calendar().output_holds("ab\nfuku\nshit man")) << calendar().process().out();
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();

  const std::string script = recording();
  const std::string second_line = script.substr(script.find('\n') + 1, 10);
  EXPECT_EQ(second_line, "year 2028\n") << script;
  expect_replay_is_the_session(1);
}

// Keys typed while the calendar is not running (stopped, as a loaded
// machine may leave it) wait together; each still takes the Caps Lock
// state it was typed with, and the recording says the same.
TEST_F(RecordedSession, KeysThatWaitTogetherKeepTheCapsLockTheyWereTypedWith) {
  open_recorded({}, {"--keys=position"});
  choose_month(1);
  open_day(kJanuaryStart, 0);
  calendar().process().send_signal(SIGSTOP);
  ASSERT_TRUE(calendar().keys({"a", "Caps_Lock", "b", "Caps_Lock", "c"}));
  calendar().process().send_signal(SIGCONT);
  ASSERT_TRUE(cell_inked(cell(2, 0))) << "the editor did not draw c";
  ASSERT_TRUE(calendar().keys({"Escape"}));
  EXPECT_TRUE(calendar().output_holds("aBc\nfuku\nshit man")) << calendar().process().out();
  ASSERT_TRUE(calendar().move_to(300, 300));
  end_with_right_click();
  EXPECT_EQ(calendar().process().out(), "aBc\nfuku\nshit man");
  const std::string script = recording();
  EXPECT_EQ(lines_starting(script, "capslock on").size(), 1u) << script;
  EXPECT_EQ(lines_starting(script, "capslock off").size(), 1u) << script;
  expect_replay_is_the_session(0);
}

// A recording changed after it was made (another key typed on the day
// page) no longer replays as the session went: the replay says the first
// check after the change that does not hold, by its line, writes its
// picture beside the recording and ends with 4; no later check is named.
TEST_F(RecordedSession, AChangedRecordingFailsAtItsFirstCheckAfterTheChange) {
  open_recorded();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b", "c"}));
  quit_by(QuitPath::CloseWindow);
  ASSERT_EQ(calendar().process().wait_for_exit(), 0);
  std::istringstream in(recording());
  std::string changed;
  std::size_t line_number = 0;
  std::size_t changed_line = 0;
  std::size_t first_check_after = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (changed_line == 0 && line == "press b") {
      line = "press q";
      changed_line = line_number;
    } else if (changed_line == 0 && line == "release b") {
      line = "release q";
    } else if (changed_line != 0 && first_check_after == 0 && line.rfind("check ", 0) == 0) {
      first_check_after = line_number;
    }
    changed += line + "\n";
  }
  ASSERT_NE(changed_line, 0u) << recording();
  ASSERT_NE(first_check_after, 0u) << recording();

  std::string folder;
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, changed, &folder);
  EXPECT_EQ(replay.status, 4) << replay.err;
  EXPECT_NE(replay.err.find(": line " + std::to_string(first_check_after) + ": at "),
            std::string::npos)
      << replay.err;
  const std::string differs = "the picture is not the recorded one";
  EXPECT_EQ(replay.err.find(differs), replay.err.rfind(differs)) << replay.err;
  EXPECT_EQ(replay.out, "aqc\nfuku\nshit man");
  const testing_support::Screenshot picture =
      testing_support::read_screenshot(folder + "/script-check-replay.png");
  EXPECT_TRUE(picture.ok) << replay.err;
  testing_support::remove_folder(folder);
}

class RecordedQuit : public RecordedSession, public ::testing::WithParamInterface<QuitCase> {};

// Closing the window or a signal while a page is being written: the
// recording ends with `close`, and its replay prints the finished page.
TEST_P(RecordedQuit, OnAPageIsRecordedAndReplayed) {
  open_recorded();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b", "c"}));
  screenshot_here();
  type_into({"d"}, cell(3, 0));
  quit_by(GetParam().path);
  EXPECT_EQ(calendar().process().wait_for_exit(), GetParam().status);
  EXPECT_EQ(calendar().process().out(), "abcd\nfuku\nshit man");
  EXPECT_EQ(lines_starting(recording(), "close").size(), 1u) << recording();
  expect_replay_is_the_session(1);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RecordedQuit,
    ::testing::Values(QuitCase{"CloseWindow", QuitPath::CloseWindow, 0, false},
                      QuitCase{"Terminate", QuitPath::Terminate, 0, false},
                      QuitCase{"Interrupt", QuitPath::Interrupt, 0, false}),
    quit_case_name);

// A terminal that closes, or a user who presses Ctrl+C more than once,
// sends quit signals on top of each other: the first ends the page as Esc
// would and then the calendar; none of the others may end the process,
// whenever it comes. The rounds go on, a tenth of a millisecond apart
// (unless the process has ended), so that signals come while it
// finishes too.
TEST_F(RecordedSession, AStormOfQuitSignalsOnAPageEndsItOnceWithStatusZero) {
  open_recorded();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b", "c"}));
  for (int round = 0; round < 300 && calendar().process().running(); ++round) {
    for (const int signal_number : {SIGINT, SIGHUP, SIGTERM}) {
      calendar().process().send_signal(signal_number);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  EXPECT_EQ(calendar().process().wait_for_exit(), 0) << calendar().process().err();
  EXPECT_EQ(calendar().process().out(), "abc\nfuku\nshit man");
  EXPECT_EQ(lines_starting(recording(), "close").size(), 1u) << recording();
  expect_replay_is_the_session(0);
}

// A disk that fills up stops the recording at its last whole line, with
// one message, and the calendar goes on; its exit status then says that
// the run was not all recorded, as for a printout that was lost.
TEST_F(RecordedSession, ADiskThatFillsUpStopsTheRecordingAndFailsTheRun) {
  ProgramWindow::Options options;
  options.file_size_limit = 600;
  open_recorded(options);
  const std::string stopped = "veldrin: the recording stopped here: ";
  for (int i = 0; i < 100 && calendar().process().err().find(stopped) == std::string::npos;
       ++i) {
    ASSERT_TRUE(calendar().move_to(300 + i, 300));
  }
  ASSERT_TRUE(eventually([&] { return calendar().process().err().find(stopped) == 0; }))
      << calendar().process().err();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a"}));
  ASSERT_TRUE(calendar().keys({"Escape"}));
  ASSERT_TRUE(calendar().output_holds("a\nfuku\nshit man"));
  ASSERT_TRUE(calendar().move_to(300, 300));
  ASSERT_TRUE(calendar().click(kRight));
  EXPECT_EQ(calendar().process().wait_for_exit(), 1);
  const std::string err = calendar().process().err();
  EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line only: " << err;
  const std::string script = recording();
  ASSERT_FALSE(script.empty());
  EXPECT_LE(script.size(), 600u);
  EXPECT_EQ(script.back(), '\n');
}

// A session that is killed leaves a recording of whole lines up to that
// moment, which replays until its end and then ends the program (status
// 3), as any script that ends first.
TEST_F(RecordedSession, AKilledSessionLeavesAReplayablePrefix) {
  open_recorded();
  ASSERT_NO_FATAL_FAILURE(write_on_january_first({"a", "b"}));
  calendar().process().send_signal(SIGKILL);
  EXPECT_EQ(calendar().process().wait_for_exit(), -1);
  const std::string script = recording();
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script.back(), '\n');
  EXPECT_EQ(lines_starting(script, "press b").size(), 1u) << script;
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, script);
  EXPECT_EQ(replay.status, 3) << replay.err;
  EXPECT_NE(replay.err.find("the script ended while the program was still running"),
            std::string::npos)
      << replay.err;
}

}  // namespace
}  // namespace window_testing
