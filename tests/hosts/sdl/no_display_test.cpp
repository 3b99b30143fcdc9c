// The window's programs where no display can be opened: what the host
// says, how the calendar waits for a key on standard input and ends on a
// signal, and veldrin's command line, refused before anything else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/hosts/sdl/x_session.h"
#include "tests/support/case_name.h"
#include "tests/support/devices.h"
#include "tests/support/replay_run.h"

namespace {

using window_testing::Process;

// The programs, started with no display to open.
class NoDisplay : public ::testing::Test {
 protected:
  // The folder is made anew for each test, so a recording, FIFO or notes file left by one test
  // cannot change what another finds.
  void SetUp() override { folder_ = window_testing::make_temp_folder("veldrin-nodisplay"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Starts a program in the test's folder with both display variables removed. A test that wants a
  // display which fails passes its own DISPLAY in set_environment, and relies on that setting
  // holding although the same name is also in the list to unset. The caller owns the process and
  // chooses what it gets as standard input.
  std::unique_ptr<Process> start(const std::string& program, Process::Input input,
                                 const std::vector<std::string>& set_environment = {},
                                 const std::vector<std::string>& arguments = {}) {
    Process::Options options;
    options.set_environment = set_environment;
    options.unset_environment = {"DISPLAY", "WAYLAND_DISPLAY"};
    options.folder = folder_;
    options.input = input;
    // The program's path goes first, as argv[0], and the options follow it.
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return std::make_unique<Process>(argv, options);
  }

  // Also the programs' working folder: a relative name on a command line, such as s.txt, is looked
  // for here by the tests.
  std::string folder_;
};

// The probe prints the reason on standard output and returns 1. The comparison is of the whole
// output, so a "ready" line or anything else besides the reason fails the test.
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

// Gives the parameterized cases readable names. The return after the switch serves a value outside
// the enumerators, for which no case would return.
const char* input_name(Process::Input input) {
  switch (input) {
    case Process::Input::DevNull:
      return "dev_null";
    case Process::Input::Closed:
      return "closed";
    case Process::Input::Pipe:
      return "pipe";
    case Process::Input::Terminal:
      return "terminal";
  }
  return "";
}

// Adds the kind of standard input as a parameter, while the folder and start() still come from
// NoDisplay.
class NoDisplayInput : public NoDisplay, public ::testing::WithParamInterface<Process::Input> {};

// Without standard input there is no key to wait for: the calendar ends at
// once, with the old program's message and status 1, and the wait's line
// ended, since no terminal shows it; standard error said first why.
TEST_P(NoDisplayInput, TheCalendarReportsItAndEndsWithoutWaiting) {
  auto calendar = start(VELDRIN, GetParam());
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  const std::string out = calendar->out();
  // A search backwards from position 0 can match only at position 0, so this asks whether the
  // output starts with the message. The other tests here use the same form.
  EXPECT_EQ(out.rfind("Graphics error: ", 0), 0u) << out;
  EXPECT_NE(out.find("no display is set (DISPLAY is empty)"), std::string::npos) << out;
  // What follows the first line must be the prompt and its line end, nothing more. Were there no
  // line end at all, npos + 1 would wrap to 0 and the whole output would be compared, which fails
  // too.
  EXPECT_EQ(out.substr(out.find('\n') + 1), "Press any key to halt:\n") << out;
  const std::string said =
      "veldrin: no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
  EXPECT_EQ(calendar->err().substr(0, said.size()), said);
}

// Just the two inputs that can never deliver a key. A pipe and a terminal can, so the calendar
// waits on them, and they have a test of their own below.
INSTANTIATE_TEST_SUITE_P(
    Inputs, NoDisplayInput, ::testing::Values(Process::Input::DevNull, Process::Input::Closed),
    [](const ::testing::TestParamInfo<Process::Input>& info) {
      return test_support::case_name(info.index, input_name(info.param));
    });

// Standard error names the display that failed, and how, as far as this
// machine can tell (a display that refuses is a window test: it needs an
// X server).
TEST_F(NoDisplay, StandardErrorSaysWhyTheDisplayCouldNotBeOpened) {
  // Each setting leads to one explanation: a local display number with no server, the same written
  // with a host part and a screen number, a socket path that leads nowhere, and a word without the
  // colon that a display name needs.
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
  // The expected text serves twice: as the end of the output while the calendar waits, and as all
  // that follows the first line once it has ended.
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
    // Polls until the output ends with the prompt, since the program writes it in its own time.
    // The size is tested first because the subtraction is unsigned: with shorter output it would
    // wrap to a huge position and compare would throw.
    ASSERT_TRUE(window_testing::eventually([&] {
      const std::string out = calendar->out();
      return out.size() >= std::strlen(c.while_waiting) &&
             out.compare(out.size() - std::strlen(c.while_waiting), std::string::npos,
                         c.while_waiting) == 0;
    })) << calendar->out();
    // Still running after the prompt shows that it really waits; only then is a key sent, so the
    // exit that follows can be put down to the key.
    EXPECT_TRUE(calendar->running());
    ASSERT_TRUE(calendar->write_input("x"));
    EXPECT_EQ(calendar->wait_for_exit(), 1);
    // Compared again after the exit: the key must add nothing to the output, neither its echo nor,
    // on a terminal, a line end.
    EXPECT_EQ(calendar->out().substr(calendar->out().find('\n') + 1), c.while_waiting);
  }
}

// The parameter is the number of the signal to send.
class NoDisplaySignal : public NoDisplay, public ::testing::WithParamInterface<int> {};

// The pipe stays open and no key is written to it, so input cannot end the wait and the signal has
// to. The status is then the same 1 that a key press gives.
TEST_P(NoDisplaySignal, EndsTheWaitForAKey) {
  auto calendar = start(VELDRIN, Process::Input::Pipe);
  // The signal must arrive during the wait, not while the program is still starting, so the prompt
  // has to be seen first.
  ASSERT_TRUE(window_testing::eventually(
      [&] { return calendar->out().find("Press any key to halt:") != std::string::npos; }));
  calendar->send_signal(GetParam());
  EXPECT_EQ(calendar->wait_for_exit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Signals, NoDisplaySignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
    [](const ::testing::TestParamInfo<NoDisplaySignal::ParamType>& info) {
      // The names come from the system's description of each signal, so they can differ between
      // platforms; the index is passed along as well.
      return test_support::case_name(info.index, strsignal(info.param));
    });

// veldrin's command line. A bad one is refused before anything else, so
// without a display the status is 2, never the calendar's 1.
struct CommandLineCase {
  // What follows the program's name, one element for each argument, with no shell in between to
  // split or unquote it.
  std::vector<std::string> arguments;
  // 0 where help or the version is printed, 2 where the command line is refused.
  int status;
  const char* out_starts;  // the start of standard output
  std::string err;         // all of standard error
};

// Ends the messages about wrong usage. Messages about a file that cannot be used go without it,
// since the help would not explain those.
const std::string kTry = "Try \"veldrin --help\" for more.\n";
// The refused value follows in quotes, so the text stops after "not ".
const std::string kYearRange =
    "--year takes a year from 1583 to 9999 (the Gregorian calendar, four digits) or now, not ";

// Runs one row of the table below in each test, in a folder of its own, so files named in one row
// do not meet those of another.
class CommandLine : public NoDisplay, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, GivesItsStatusAndMessages) {
  const CommandLineCase& c = GetParam();
  // The row with /dev/full expects the refusal of something that is not a regular file, which
  // holds only where that path is a device. Elsewhere the row is skipped instead of failing for a
  // reason that lies in the machine.
  const bool needs_dev_full =
      std::find(c.arguments.begin(), c.arguments.end(), "/dev/full") != c.arguments.end();
  if (needs_dev_full && !testing_support::dev_full_is_a_device()) {
    GTEST_SKIP() << testing_support::kNoDevFull;
  }
  // With no key to wait for, a bad line accepted by mistake would end with status 1 at the missing
  // display, and the test would fail instead of hanging.
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, c.arguments);
  EXPECT_EQ(calendar->wait_for_exit(), c.status);
  EXPECT_EQ(calendar->out().rfind(c.out_starts, 0), 0u) << calendar->out();
  // Every string starts with the empty one, so for an empty out_starts the check above proves
  // nothing, and the output is compared as a whole.
  if (c.out_starts[0] == '\0') {
    EXPECT_EQ(calendar->out(), "");
  }
  EXPECT_EQ(calendar->err(), c.err);
}

// Accepted values are paired with --help, which ends the run with status 0 before a display
// matters. An empty value, as in --keys=, counts as a missing one, and giving an option twice is
// refused even when both values agree. The years 1582 and 10000 lie just outside the range at
// either end, while "+2027" and "Now" show that neither a sign nor another case is taken. The row
// with an escape character expects it back as the four visible characters \x1b, so that a message
// cannot send control codes to the terminal.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandLineCase{{"--help"}, 0, "Usage: veldrin [OPTION]...\n", ""},
        CommandLineCase{{"-h"}, 0, "Usage: veldrin [OPTION]...\n", ""},
        CommandLineCase{{"--keys=position", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--keys", "character", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--keys"}, 2, "",
                        "veldrin: --keys needs a MODE: position or character\n" + kTry},
        CommandLineCase{{"--keys="}, 2, "",
                        "veldrin: --keys needs a MODE: position or character\n" + kTry},
        CommandLineCase{{"--keys=us"}, 2, "",
                        "veldrin: --keys takes position or character, not \"us\"\n" + kTry},
        CommandLineCase{{"--record", "s.txt", "--help"}, 0, "Usage: veldrin", ""},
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
        CommandLineCase{{"--notes"}, 2, "",
                        "veldrin: --notes needs a FILE to keep the notes in\n" + kTry},
        CommandLineCase{{"--notes="}, 2, "",
                        "veldrin: --notes needs a FILE to keep the notes in\n" + kTry},
        CommandLineCase{{"--notes=a.txt", "--record", "s.txt", "--notes", "b.txt"}, 2, "",
                        "veldrin: --notes may be given only once\n" + kTry},
        CommandLineCase{{"--notes", "n.txt", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale=whole", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale", "sharp", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--scale=half"}, 2, "",
                        "veldrin: --scale takes whole or sharp, not \"half\"\n" + kTry},
        CommandLineCase{{"--scale"}, 2, "", "veldrin: --scale needs whole or sharp\n" + kTry},
        CommandLineCase{{"--scale="}, 2, "", "veldrin: --scale needs whole or sharp\n" + kTry},
        CommandLineCase{{"--scale=whole", "--scale", "whole"}, 2, "",
                        "veldrin: --scale may be given only once\n" + kTry},
        CommandLineCase{{"--notes", "no/such/folder/n.txt"}, 2, "",
                        "veldrin: cannot keep notes in \"no/such/folder/n.txt\": No such file or "
                        "directory\n"},
        CommandLineCase{{"--record", "/dev/full"}, 2, "",
                        "veldrin: cannot record to \"/dev/full\": not a regular file\n"},
        CommandLineCase{{"--record", "."}, 2, "",
                        "veldrin: cannot record to \".\": Is a directory\n"},
        CommandLineCase{{"--year", "2027", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--year=now", "--help"}, 0, "Usage: veldrin", ""},
        CommandLineCase{{"--year"}, 2, "", "veldrin: --year needs a year, YYYY, or now\n" + kTry},
        CommandLineCase{{"--year", "1582"}, 2, "", "veldrin: " + kYearRange + "\"1582\"\n" + kTry},
        CommandLineCase{{"--year=10000"}, 2, "", "veldrin: " + kYearRange + "\"10000\"\n" + kTry},
        CommandLineCase{{"--year", "+2027"}, 2, "", "veldrin: " + kYearRange + "\"+2027\"\n" + kTry},
        CommandLineCase{{"--year", "Now"}, 2, "", "veldrin: " + kYearRange + "\"Now\"\n" + kTry},
        CommandLineCase{{"--year=2027", "--year=2027"}, 2, "",
                        "veldrin: --year may be given only once\n" + kTry}),
    [](const ::testing::TestParamInfo<CommandLine::ParamType>& info) {
      // The name is made from the index and the arguments, so a failing row can be told from the
      // test's name.
      return test_support::case_name(info.index, info.param.arguments);
    });

// A FIFO would block the calendar as soon as its reader stops reading (or
// before the window opens, with no reader): refused at once, either way.
TEST_F(NoDisplay, AFifoToRecordToIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  // Both rounds use the same FIFO, first with nobody reading it, then with the test itself as the
  // reader.
  for (const bool reader : {false, true}) {
    SCOPED_TRACE(reader ? "with a reader" : "without a reader");
    // Without O_NONBLOCK this open would itself wait for a writer, and none comes before the
    // calendar is started further down. The -1 marks the round without a reader, so that nothing
    // is closed at its end.
    const int reading = reader ? ::open((folder_ + "/fifo").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "fifo"});
    EXPECT_EQ(calendar->wait_for_exit(), 2);
    EXPECT_EQ(calendar->err(), "veldrin: cannot record to \"fifo\": not a regular file\n");
    if (reading >= 0) ::close(reading);
  }
}

// The recording never goes over the notes book, in either order of the
// options, nor over any other file that is not a recording.
TEST_F(NoDisplay, ARecordingIsRefusedWhereItWouldReplaceWhatIsNotARecording) {
  const std::string book = "[Monday 4 January 2027]\nmy notes\n";
  // The first two rows give the same name in both orders, and the third reaches the book through
  // another name. The last row names no book at all, so the refusal there has to come from what
  // the file holds.
  const struct {
    std::vector<std::string> arguments;
    std::string err;
  } cases[] = {
      {{"--notes", "notes.txt", "--record", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is the notes book\n"},
      {{"--record", "notes.txt", "--notes", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is the notes book\n"},
      {{"--notes", "notes.txt", "--record", "also-notes.txt"},
       "veldrin: cannot record to \"also-notes.txt\": it is the notes book\n"},
      {{"--record", "notes.txt"},
       "veldrin: cannot record to \"notes.txt\": it is not a recording, so it is left as it "
       "is\n"},
  };
  // The temporary stream is destroyed at the end of the statement, which writes the text out and
  // closes the file before any program looks at it.
  std::ofstream(folder_ + "/notes.txt") << book;
  // A hard link makes two names for one file, so comparing the names given on the command line
  // would not reveal that the recording goes to the book.
  ASSERT_EQ(link((folder_ + "/notes.txt").c_str(), (folder_ + "/also-notes.txt").c_str()), 0);
  for (const auto& c : cases) {
    // The remainder keeps the index in range: with four arguments it is 3, the second file name,
    // and with two it is 3 % 2 = 1, the only file name once more.
    SCOPED_TRACE(c.arguments[1] + " " + c.arguments[3 % c.arguments.size()]);
    auto calendar = start(VELDRIN, Process::Input::DevNull, {}, c.arguments);
    EXPECT_EQ(calendar->wait_for_exit(), 2);
    EXPECT_EQ(calendar->err(), c.err);
    // Checked after each run, as the cases share the file: the refusal must come before anything
    // is truncated or written. The linked name needs no check of its own, having the same
    // contents.
    EXPECT_EQ(window_testing::file_text(folder_ + "/notes.txt"), book);
  }
}

// The parts that begin with a line end and two spaces must stand at the start of an option's line
// in the help; the others may appear anywhere in it.
TEST_F(NoDisplay, TheHelpNamesTheKeptKeysAndTheExitStatuses) {
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--help"});
  EXPECT_EQ(calendar->wait_for_exit(), 0);
  for (const char* part : {"--keys=position", "\n  --record FILE ", "\n  --notes FILE ",
                           "\n  --year YYYY ",
                           "\n  --scale=whole ", "--version", "Alt+Enter", "Ctrl+F5",
                           "Ctrl+V, Shift+Insert", "Exit status", "veldrin-replay"}) {
    EXPECT_NE(calendar->out().find(part), std::string::npos) << part;
  }
}

// Without a display the recording says so, and its replay fails the same
// way with the same status.
TEST_F(NoDisplay, ARecordingWithoutADisplayReplaysAsNone) {
  // The missing display still decides the status, 1, and the recording must be left behind
  // complete enough to replay.
  auto calendar = start(VELDRIN, Process::Input::DevNull, {}, {"--record", "s.txt"});
  EXPECT_EQ(calendar->wait_for_exit(), 1);
  const std::string text = window_testing::file_text(folder_ + "/s.txt");
  // Skips the first line and takes the ten characters after it, which is the length of "nodisplay"
  // with its line end, so the entry must be the whole second line.
  EXPECT_EQ(text.substr(text.find('\n') + 1, 10), "nodisplay\n") << text;
  // The replay gets the text just recorded, not one written for the test, so the two programs are
  // checked against each other.
  const testing_support::ReplayResult replay =
      testing_support::run_script(VELDRIN_REPLAY, text);
  EXPECT_EQ(replay.status, 1) << replay.err;
  EXPECT_EQ(replay.out.rfind("Graphics error: ", 0), 0u) << replay.out;
}


}  // namespace
