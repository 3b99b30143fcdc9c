// The replay runner's own answers: its arguments, the script file, and the
// program's status passed on. Runs in-process; the journeys through a
// child process are in demo_scenario_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "pc/dos.h"
#include "pc/kept_file.h"
#include "pc/machine.h"
#include "hosts/script/command_line.h"
#include "hosts/screenshot.h"
#include "hosts/script_format.h"
#include "tests/hosts/script/fresh_folder.h"
#include "tests/support/devices.h"
#include "tests/support/replay_run.h"
#include "tests/support/case_name.h"
#include "tests/support/file_text.h"

namespace {

// Shared by the small programs below and the tests. SetUp() zeroes it, so a count of 0 after run()
// shows that a refusal came before the program was called. A test that has already run a program
// must zero it again by hand before it can check that.
int program_runs = 0;

// The default program for run(). The tests here see 0, 2 and 4 as the runner's own answers, so a 7
// can only be this return value passed on. The delay is short against the `wait 100` scripts,
// which lets the program end before its script does.
int program_ending_with_seven() {
  ++program_runs;
  delay(10);
  return 7;
}

// Returns 0 so that a status of 4 for a differing shot must come from the runner itself. The delay
// of 10 outlasts the `wait 5` in front of the shots, so the program is still running when the shot
// falls due.
int program_ending_with_zero() {
  ++program_runs;
  delay(10);
  return 0;
}

// What the program found as its kept file.
bool kept_file_seen = false;
// Written only when a book is attached. After a run without one it still holds the text of the run
// before, so kept_file_seen has to be checked first.
std::string kept_text_seen;

// Copies what it finds into the two variables above, because the book is attached only while the
// program runs: by the time run() returns, the test can no longer read it through pc.
int program_reading_its_kept_file() {
  ++program_runs;
  std::string why;
  kept_file_seen = pc::kept_file_attached();
  if (kept_file_seen) pc::read_kept_file(kept_text_seen, why);
  return 7;
}

// A figure of this process's memory from its own counters, in KiB:
// "VmRSS:" now, "VmHWM:" at its peak. -1 when it cannot be read.
long memory_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The rfind with position 0 matches only at the start of the line. For "VmRSS:    5120 kB",
    // stol then skips the blanks, reads 5120 and stops at the unit.
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  }
  return -1;
}

// Lets the peak figure start again from what the process holds now.
bool reset_peak_memory() {
  // On Linux, writing 5 to this file sets the process's peak resident size (VmHWM) back to its
  // current one. Without that, the peak would still hold whatever earlier tests in this process
  // used.
  std::ofstream clear_refs("/proc/self/clear_refs");
  clear_refs << "5";
  // The write reaches the kernel only on the flush. Without it good() would report on the stream's
  // buffer, and a refused write would go unnoticed.
  clear_refs.flush();
  return clear_refs.good();
}

// Calls replay_main() inside the test process and keeps what it printed. The emulated machine is
// shared by the whole process, so it is reset before and after each test; a test that replays
// several times on a machine that must start black resets it between the runs too.
class ReplayMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::reset_machine();
    program_runs = 0;
  }
  void TearDown() override { pc::reset_machine(); }

  // Takes the arguments by value because argv needs pointers to writable characters: they point
  // into this copy, which stays unchanged until the call is over. Each call replaces out_ and
  // err_, so a test has to check them before it runs again.
  int run(std::vector<std::string> arguments, int (*program)() = program_ending_with_seven) {
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    // Ends the array with a null pointer, as main() receives it. The count passed on comes from
    // `arguments`, so the null is not counted.
    argv.push_back(nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status =
        hosts::script::replay_main(static_cast<int>(arguments.size()), argv.data(), program);
    err_ = ::testing::internal::GetCapturedStderr();
    out_ = ::testing::internal::GetCapturedStdout();
    return status;
  }

  std::string write_script(const std::string& text) {
    // Named per process: ctest runs tests of several builds side by side.
    const std::string path =
        ::testing::TempDir() + "/replay_test_script-" + std::to_string(getpid()) + ".txt";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the path is returned. The path is the same for every call in a process: a second script
    // replaces the first, even where a test still holds the earlier path.
    std::ofstream(path) << text;
    return path;
  }

  std::string out_;
  std::string err_;
};

// The first argument stands for argv[0]. Messages begin with its last path component, so
// "/some/where/runner" is answered as "runner: ...".
struct CommandLineCase {
  std::vector<std::string> arguments;
  int status;
  std::string out;
  std::string err;
};

// googletest finds this by its name and the argument's type, and uses it to show the parameter
// when a case fails. Without it the struct would be printed as raw bytes.
void PrintTo(const CommandLineCase& c, std::ostream* os) {
  for (const std::string& argument : c.arguments) *os << '"' << argument << "\" ";
}

class CommandLineTest : public ReplayMainTest,
                        public ::testing::WithParamInterface<CommandLineCase> {};

// As veldrin answers: a bad command line says what is wrong and where to
// look, and ends with 2 before anything runs.
TEST_P(CommandLineTest, IsAnsweredSo) {
  EXPECT_EQ(run(GetParam().arguments), GetParam().status);
  EXPECT_EQ(out_, GetParam().out);
  EXPECT_EQ(err_, GetParam().err);
  // Holds for the cases that end with 0 as well: --version answers and returns without starting
  // the program, even when a script is named before it.
  EXPECT_EQ(program_runs, 0);
}

// Contains the name "runner", so each case that expects this hint must pass an argv[0] whose last
// component is exactly that.
const std::string kTryHelp = "Try \"runner --help\" for more.\n";

// Some cases sit on an edge. 1582 is one below the first year allowed. "--help=1" and "--versions"
// show that an option has to match as a whole, not by its beginning. "--write-checks a" takes `a`
// as its FILE, which leaves no SCRIPT, while "--write-checks=" has an empty value and is refused
// for that first. A --year at the end has nothing left to take.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTest,
    ::testing::Values(
        CommandLineCase{{"/some/where/runner"}, 2, "", "runner: no SCRIPT to replay\n" + kTryHelp},
        CommandLineCase{{"runner", "a", "b"}, 2, "",
                        "runner: unexpected argument \"b\" (one SCRIPT at a time)\n" + kTryHelp},
        CommandLineCase{{"runner", ""}, 2, "",
                        "runner: unexpected argument \"\" (one SCRIPT at a time)\n" + kTryHelp},
        CommandLineCase{{"runner", "-x"}, 2, "", "runner: unknown option \"-x\"\n" + kTryHelp},
        CommandLineCase{{"runner", "--help=1", "a"}, 2, "",
                        "runner: unknown option \"--help=1\"\n" + kTryHelp},
        CommandLineCase{{"runner", "--versions"}, 2, "",
                        "runner: unknown option \"--versions\"\n" + kTryHelp},
        CommandLineCase{{"runner", "--year", "1582", "a"}, 2, "",
                        "runner: --year takes a year from 1583 to 9999 (the Gregorian calendar, "
                        "four digits) or now, not \"1582\"\n" + kTryHelp},
        CommandLineCase{{"runner", "a", "--year"}, 2, "",
                        "runner: --year needs a year, YYYY, or now\n" + kTryHelp},
        CommandLineCase{{"runner", "--year=2027", "--year=2028", "a"}, 2, "",
                        "runner: --year may be given only once\n" + kTryHelp},
        CommandLineCase{{"runner", "--redact", "--write-checks", "p.txt", "a"}, 2, "",
                        "runner: --redact and --write-checks cannot be given together\n" +
                            kTryHelp},
        CommandLineCase{{"runner", "--write-checks", "a"}, 2, "",
                        "runner: no SCRIPT to replay\n" + kTryHelp},
        CommandLineCase{{"runner", "--write-checks="}, 2, "",
                        "runner: --write-checks needs a FILE\n" + kTryHelp},
        CommandLineCase{{"runner", "--version"}, 0, "veldrin-replay " VELDRIN_VERSION "\n", ""},
        CommandLineCase{{"runner", "a", "--version"}, 0, "veldrin-replay " VELDRIN_VERSION "\n",
                        ""}),
    [](const ::testing::TestParamInfo<CommandLineTest::ParamType>& info) {
      return test_support::case_name(info.index, info.param.arguments);
    });

TEST_F(ReplayMainTest, HelpGivesTheUsageOptionsCommandsAndKeyNamesOnStandardOutput) {
  EXPECT_EQ(run({"runner", "--help"}), 0);
  EXPECT_EQ(err_, "");
  const std::string help = out_;
  EXPECT_EQ(help.rfind("Usage: runner [OPTION]... SCRIPT\n", 0), 0u) << help;
  // Each part starts with a line break and two spaces, so it matches only where an entry begins,
  // not where the same word turns up in a sentence. The blank at the end keeps a longer name from
  // matching.
  for (const char* part :
       {"\n  --notes FILE ", "\n  --year YYYY ", "\n  --gif FILE ", "\n  --transcript FILE ",
        "\n  --write-checks FILE ", "\n  --redact ", "\n  check HASH ", "\n  -h, --help ",
        "\n  --version ", "\n  wait MS ", "\n  move X Y ",
        "\n  down left|right|middle ", "\n  up left|right|middle ", "\n  click left|right|middle ",
        "\n  key NAME ", "\n  type TEXT ", "\n  hold lshift|rshift ", "\n  press NAME ",
        "\n  release NAME ", "\n  capslock on|off ", "\n  shot FILE ", "\n  close ",
        "\n  nodisplay ", "\n  year YYYY ", "\nExit status"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // Every key name, as a word of its own, where the key names are listed.
  const std::size_t names_at = help.find("\nKey names");
  // An ASSERT, because substr() below would throw if the heading were not found.
  ASSERT_NE(names_at, std::string::npos);
  // Cuts the text from the "Key names" heading up to "Exit status", so that a key name mentioned
  // elsewhere in the help does not count as listed.
  std::istringstream names_part(help.substr(names_at, help.find("\nExit status") - names_at));
  std::set<std::string> words;
  for (std::string word; names_part >> word;) words.insert(word);
  for (const std::string_view name : hosts::key_names()) {
    // The words were split at white space and are compared whole, so a name that occurs only
    // inside a longer word is still reported as not listed.
    EXPECT_EQ(words.count(std::string(name)), 1u) << name;
  }
  // What help2man reads as options are the lines that begin with two
  // spaces and a dash; every line fits a terminal.
  std::istringstream lines(help);
  std::vector<std::string> option_lines;
  for (std::string line; std::getline(lines, line);) {
    EXPECT_LE(line.size(), 79u) << line;
    if (line.rfind("  -", 0) == 0) option_lines.push_back(line);
  }
  // The eight option lines among the parts above and one more. An option added to the help, or one
  // whose line loses its two-space indent, changes this count.
  EXPECT_EQ(option_lines.size(), 9u);
  EXPECT_EQ(run({"runner", "-h"}), 0);
  EXPECT_EQ(out_, help);
  EXPECT_EQ(program_runs, 0);
}

TEST_F(ReplayMainTest, OnlyAFileOrAPipeIsAScript) {
  // Neither blocks: a named FIFO without a writer, a device that never ends.
  const std::string fifo =
      ::testing::TempDir() + "/replay_test_fifo-" + std::to_string(getpid());
  // Opening a FIFO for reading normally waits for a writer, and none comes here. A runner that
  // opened it that way would hang this test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(run({"runner", fifo}), 2);
  EXPECT_EQ(err_, "runner: cannot read " + fifo +
                      ": a named FIFO (give it as standard input, with -)\n");
  unlink(fifo.c_str());
  EXPECT_EQ(run({"runner", "/dev/zero"}), 2);
  EXPECT_EQ(err_, "runner: cannot read /dev/zero: not a regular file or a pipe\n");
  EXPECT_EQ(program_runs, 0);
}

TEST_F(ReplayMainTest, NamesInMessagesCarryNoControlBytes) {
  // Both the program name and the path carry raw escape bytes, and each must come out as visible
  // text such as \x1b. The printable rest of the sequence, "[1m", stays as it is. In the literals
  // a hex escape runs on for as long as hex digits follow, so the character after each one
  // matters.
  EXPECT_EQ(run({"run\x1b[1mner", "/nonexistent-folder/\x1b]0;t\x07"}), 2);
  EXPECT_EQ(err_,
            "run\\x1b[1mner: cannot read /nonexistent-folder/\\x1b]0;t\\x07: "
            "No such file or directory\n");
}

TEST_F(ReplayMainTest, AnUnreadableScriptIsRefused) {
  EXPECT_EQ(run({"runner", "/nonexistent-folder/script.txt"}), 2);
  EXPECT_EQ(err_, "runner: cannot read /nonexistent-folder/script.txt: No such file or directory\n");
  // On Linux a folder can be opened for reading, so a successful open alone does not show that
  // there is a script to read.
  EXPECT_EQ(run({"runner", ::testing::TempDir()}), 2);  // a folder
  EXPECT_EQ(err_, "runner: cannot read " + ::testing::TempDir() + ": Is a directory\n");
  EXPECT_EQ(program_runs, 0);
}

TEST_F(ReplayMainTest, ABadLineIsRefusedBeforeTheProgramRuns) {
  const std::string path = write_script("wait 10\n\nfly away\n");
  EXPECT_EQ(run({"runner", path}), 2);
  EXPECT_EQ(err_, "runner: " + path + ": line 3: unknown command \"fly\"\n");
  EXPECT_EQ(program_runs, 0);
}

// Four megabytes of long `type` lines, all checked before the run, which
// ends before the first of them. Made ahead, their events would take more
// than a gigabyte.
TEST_F(ReplayMainTest, ALargeScriptIsReadInLittleMemory) {
  const std::string path = write_script("wait 100\n");
  {
    // Appends, so the `wait 100` stays the first line. The block closes the stream, which puts all
    // of the text in the file before memory is measured.
    std::ofstream script(path, std::ios::app);
    // 5 + 60000 + 1 = 60006 bytes, under the limit of 65536 for a line. Seventy of them make
    // 4200420 bytes.
    const std::string line = "type " + std::string(60000, 'q') + "\n";
    for (int i = 0; i < 70; ++i) script << line;
  }
  // Done after the script is written, so that neither building it nor earlier tests count towards
  // the peak.
  ASSERT_TRUE(reset_peak_memory());
  const long before_kib = memory_kib("VmRSS:");
  ASSERT_GT(before_kib, 0);
  EXPECT_EQ(run({"runner", path}), 7);
  EXPECT_EQ(err_, "");
  // The peak may rise by less than 2048 KiB over what was held before the run. The script is about
  // 4100 KiB, so even keeping its plain text in memory would fail here, not only keeping its
  // events.
  EXPECT_LT(memory_kib("VmHWM:") - before_kib, 2 * 1024);
}

TEST_F(ReplayMainTest, NotesBeforeTheScriptGiveTheProgramTheBook) {
  const std::string script = write_script("wait 100\n");
  const std::string book = ::testing::TempDir() + "/replay_test_notes-" +
                           std::to_string(getpid()) + ".txt";
  std::ofstream(book) << "kept\n";
  EXPECT_EQ(run({"runner", "--notes", book, script}, program_reading_its_kept_file), 7);
  EXPECT_EQ(err_, "");
  EXPECT_TRUE(kept_file_seen);
  EXPECT_EQ(kept_text_seen, "kept\n");
  EXPECT_FALSE(pc::kept_file_attached()) << "the book goes with the run";

  // kept_file_seen is still true from the run before. The program sets it afresh on each run, so
  // the false below comes from this one.
  EXPECT_EQ(run({"runner", script}, program_reading_its_kept_file), 7);
  EXPECT_FALSE(kept_file_seen) << "no book without --notes";

  // Refused before the program runs: a book that cannot be made, and a
  // script that cannot be read, which is said first.
  program_runs = 0;
  EXPECT_EQ(run({"/bin/runner", "--notes", "/nonexistent-folder/notes.txt", script}), 2);
  EXPECT_EQ(err_, "runner: cannot keep notes in \"/nonexistent-folder/notes.txt\": No such file "
                  "or directory\n");
  EXPECT_EQ(run({"runner", "--notes", book, "/nonexistent-folder/script.txt"}), 2);
  EXPECT_EQ(err_, "runner: cannot read /nonexistent-folder/script.txt: No such file or directory\n");
  // --notes takes the book as its value, so no argument is left over to be the script.
  EXPECT_EQ(run({"runner", "--notes", book}), 2);
  EXPECT_EQ(err_, "runner: no SCRIPT to replay\n" + kTryHelp);
  // The book has to be gone before the next run. Only then does its absence afterwards show that
  // the runner left none behind; with the old file in place the check would fail whatever the
  // runner did.
  unlink(book.c_str());
  // A book made for a script that is then refused is not left behind.
  EXPECT_EQ(run({"runner", "--notes", book, write_script("clikk 10 10\n")}), 2);
  EXPECT_NE(err_.find("did you mean"), std::string::npos) << err_;
  EXPECT_EQ(access(book.c_str(), F_OK), -1) << "an empty book was left at " << book;
  EXPECT_EQ(program_runs, 0);
}

// What a script can write is a new file in the current folder: any other
// shot is refused before the program runs, and touches nothing.
struct RefusedShotCase {
  const char* name;
  // "true" is the shell's command that does nothing and succeeds, for cases that need no
  // preparation.
  const char* shell;  // run first, in the folder the replay runs in
  const char* shot;
  std::string error;  // after "runner: script.txt: line 2: "
};

void PrintTo(const RefusedShotCase& c, std::ostream* os) { *os << c.name; }

class RefusedShotTest : public ReplayMainTest,
                        public ::testing::WithParamInterface<RefusedShotCase> {};

const std::string kNotPlain =
    " is not a plain file name in the current folder (no \"/\", and not starting with \".\" "
    "or \"-\")";

TEST_P(RefusedShotTest, BeforeTheProgramRuns) {
  // Comes before any file is made, as all the names below are relative to the current folder. Its
  // destructor goes back to the former folder and removes this one.
  FreshFolder folder;
  const std::string script = "wait 5\nshot " + std::string(GetParam().shot) + "\nwait 5\n";
  std::ofstream("script.txt") << script;
  std::ofstream("victim.txt") << "keep me\n";
  // A preparation that failed, say a link not made, would leave the case testing something else,
  // so it stops the test here.
  ASSERT_EQ(std::system(GetParam().shell), 0);
  // Taken after the preparation, so that the links, FIFOs and folders it made belong to the
  // expected names.
  const std::set<std::string> names_before = FreshFolder::names();

  EXPECT_EQ(run({"runner", "script.txt"}), 2);
  EXPECT_EQ(err_, "runner: script.txt: line 2: " + GetParam().error + "\n");
  EXPECT_EQ(program_runs, 0);
  EXPECT_EQ(FreshFolder::names(), names_before);
  // The list of names would not show a file overwritten in place, so the contents are compared
  // too. For the symbolic link case, victim.txt is where a followed link would have written.
  EXPECT_EQ(testing_support::file_text("script.txt"), script);
  EXPECT_EQ(testing_support::file_text("victim.txt"), "keep me\n");
  // These two names lie outside the fresh folder, where names() does not look.
  EXPECT_NE(access("../x.png", F_OK), 0);
  EXPECT_NE(access("/abs.png", F_OK), 0);
}

// The hard link case has a name of its own but is the same file as the script, so comparing names
// would not be enough. In the last case victim.txt is an ordinary file that could be compared, but
// the picture beside it would be named victim-replay.txt, the stem with "-replay" before the
// extension, and that name is taken.
INSTANTIATE_TEST_SUITE_P(
    Shots, RefusedShotTest,
    ::testing::Values(
        RefusedShotCase{"Parent", "true", "../x.png", "\"../x.png\"" + kNotPlain},
        RefusedShotCase{"Absolute", "true", "/abs.png", "\"/abs.png\"" + kNotPlain},
        RefusedShotCase{"Option", "true", "-x.png", "\"-x.png\"" + kNotPlain},
        RefusedShotCase{"Link", "ln -s victim.txt link.png", "link.png",
                        "cannot write \"link.png\": a symbolic link is there"},
        RefusedShotCase{"TheScript", "true", "script.txt",
                        "cannot write \"script.txt\": it is the script being replayed"},
        RefusedShotCase{"HardLinkToTheScript", "ln script.txt also.png", "also.png",
                        "cannot write \"also.png\": it is the script being replayed"},
        RefusedShotCase{"Fifo", "mkfifo pipe.png", "pipe.png",
                        "cannot write \"pipe.png\": not a regular file"},
        RefusedShotCase{"Folder", "mkdir month.png", "month.png",
                        "cannot write \"month.png\": Is a directory"},
        // A file at the name is compared, and the replay's picture may
        // have to go beside it: where that is taken, the shot is refused.
        RefusedShotCase{"TheNameBesideTaken", "cp victim.txt victim-replay.txt", "victim.txt",
                        "cannot write \"victim-replay.txt\": it exists already"}),
    [](const ::testing::TestParamInfo<RefusedShotCase>& info) { return info.param.name; });

// An output never goes over the script, the notes book or what is not a
// regular file of its kind: refused before the program runs, touching
// nothing (a FIFO is not waited on).
struct RefusedOutputCase {
  const char* name;
  const char* shell;  // run first, in the folder the replay runs in
  const char* script;
  std::vector<std::string> options;
  std::string err;  // after "runner: "
};

void PrintTo(const RefusedOutputCase& c, std::ostream* os) { *os << c.name; }

class RefusedOutputTest : public ReplayMainTest,
                          public ::testing::WithParamInterface<RefusedOutputCase> {};

TEST_P(RefusedOutputTest, TouchesNothing) {
  const RefusedOutputCase& c = GetParam();
  FreshFolder folder;
  std::ofstream("script.txt") << c.script;
  std::ofstream("notes.txt") << "[Monday 4 January 2027]\nmy notes\n";
  std::ofstream("victim.txt") << "keep me\n";
  ASSERT_EQ(std::system(c.shell), 0);
  const std::set<std::string> names_before = FreshFolder::names();
  std::vector<std::string> arguments = {"runner"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back("script.txt");

  // Expects 2, while the program would end with 0, so a run that was not refused shows in the
  // status as well as in the count.
  EXPECT_EQ(run(arguments, program_ending_with_zero), 2);
  EXPECT_EQ(err_, "runner: " + c.err + "\n");
  EXPECT_EQ(program_runs, 0);
  EXPECT_EQ(FreshFolder::names(), names_before);
  EXPECT_EQ(testing_support::file_text("script.txt"), c.script);
  EXPECT_EQ(testing_support::file_text("notes.txt"), "[Monday 4 January 2027]\nmy notes\n");
  EXPECT_EQ(testing_support::file_text("victim.txt"), "keep me\n");
}

const char* const kShortScript = "wait 5\n";
const char* const kShotOfTheBook = "wait 5\nshot notes.txt\nwait 5\n";

// The book is protected whichever of --gif and --notes comes first, under a second hard-linked
// name, and with --overwrite-shots given. "./end.gif" and "end.gif" must be recognised as one file
// although neither exists yet. A refused option is reported without a line number; a refused shot
// carries the script's name and line.
INSTANTIATE_TEST_SUITE_P(
    Outputs, RefusedOutputTest,
    ::testing::Values(
        RefusedOutputCase{"GifOverTheScript", "true", kShortScript, {"--gif", "script.txt"},
                          "cannot write \"script.txt\": it is the script being replayed"},
        RefusedOutputCase{"GifOverTheBook", "true", kShortScript,
                          {"--notes", "notes.txt", "--gif", "notes.txt"},
                          "cannot write \"notes.txt\": it is the notes book"},
        RefusedOutputCase{"GifOverTheBookFirst", "true", kShortScript,
                          {"--gif", "notes.txt", "--notes", "notes.txt"},
                          "cannot write \"notes.txt\": it is the notes book"},
        RefusedOutputCase{"GifOverASecondNameOfTheBook", "ln notes.txt book.gif", kShortScript,
                          {"--notes", "notes.txt", "--gif", "book.gif"},
                          "cannot write \"book.gif\": it is the notes book"},
        RefusedOutputCase{"GifThroughALink", "ln -s victim.txt link.gif", kShortScript,
                          {"--gif", "link.gif"},
                          "cannot write \"link.gif\": a symbolic link is there"},
        RefusedOutputCase{"GifIntoAFifo", "mkfifo pipe.gif", kShortScript, {"--gif", "pipe.gif"},
                          "cannot write \"pipe.gif\": not a regular file"},
        RefusedOutputCase{"GifOverAFileThatIsNoGif", "true", kShortScript, {"--gif", "victim.txt"},
                          "cannot write \"victim.txt\": it is not an animation, so it is left "
                          "as it is"},
        RefusedOutputCase{"ShotAtTheAnimationsName", "true", "wait 5\nshot end.gif\nwait 5\n",
                          {"--gif", "./end.gif", "--overwrite-shots"},
                          "script.txt: line 2: cannot write \"end.gif\": it is the animation"},
        RefusedOutputCase{"ShotOverTheBookEvenWhenOverwriting", "true", kShotOfTheBook,
                          {"--notes", "notes.txt", "--overwrite-shots"},
                          "script.txt: line 2: cannot write \"notes.txt\": it is the notes book"},
        RefusedOutputCase{"ShotOverTheBookChecked", "true", kShotOfTheBook,
                          {"--notes", "notes.txt"},
                          "script.txt: line 2: cannot write \"notes.txt\": it is the notes book"}),
    [](const ::testing::TestParamInfo<RefusedOutputCase>& info) { return info.param.name; });

// A device that fails every write, a node of the test's own: refused, and
// never removed.
TEST_F(ReplayMainTest, AGifOntoADeviceIsRefusedAndTheDeviceStays) {
  FreshFolder folder;
  std::ofstream("script.txt") << kShortScript;
  std::string device = "full.gif";
  // Making a device node may not be permitted. Then the system's /dev/full serves instead, and
  // where that is no device either the test is skipped.
  if (!testing_support::make_full_device(device)) {
    if (!testing_support::dev_full_is_a_device()) GTEST_SKIP() << testing_support::kNoDevFull;
    device = "/dev/full";
  }
  EXPECT_EQ(run({"runner", "--gif", device, "script.txt"}, program_ending_with_zero), 2);
  EXPECT_EQ(err_, "runner: cannot write \"" + device + "\": not a regular file\n");
  // lstat() does not follow links, so this looks at the name itself: it must still be a character
  // device, not a regular file or a link put in its place.
  struct stat status {};
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// The runner's own picture of an earlier replay beside a shot is replaced
// by the next replay's, so a replay can be run again; any other file of
// that name is still refused.
TEST_F(ReplayMainTest, AnEarlierReplaysPictureBesideAShotIsReplaced) {
  FreshFolder folder;
  std::ofstream("script.txt") << "wait 5\nshot end.png\nwait 5\n";
  pc::VideoMemory sent;
  // The replay's screen is all black, so this one coloured pixel is the whole difference. It also
  // tells the two pictures apart: 14 in the one sent, 0 in the replay's.
  sent.set_pixel(10, 20, 14);
  ASSERT_EQ(hosts::write_screenshot(sent, "sent.png"), "");
  ASSERT_EQ(std::rename("sent.png", "end.png"), 0);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // SetUp() runs once for the test, not once for each round, so the machine is put back to its
    // starting state here.
    pc::reset_machine();
    if (round == 1) {
      // Not this process's own any more: as if an earlier run wrote it.
      ASSERT_EQ(std::rename("end-replay.png", "moved.png"), 0);
      ASSERT_EQ(std::rename("moved.png", "end-replay.png"), 0);
    }
    EXPECT_EQ(run({"runner", "script.txt"}, program_ending_with_zero), 4);
    // The same message in both rounds: the second picture goes to the same name again, not to a
    // further one.
    EXPECT_EQ(err_, "runner: script.txt: line 2: \"end.png\" differs in 1 pixel; the replay's "
                    "picture is in \"end-replay.png\"\n");
    EXPECT_EQ(testing_support::read_screenshot("end-replay.png").at(10, 20), 0);
  }
  const std::string other = "a note of the user's, not a picture\n";
  std::ofstream("end-replay.png") << other;
  pc::reset_machine();
  // The status is 2, not 4: the foreign file is found before the program runs, so the shot is not
  // even compared.
  EXPECT_EQ(run({"runner", "script.txt"}, program_ending_with_zero), 2);
  EXPECT_EQ(err_, "runner: script.txt: line 2: cannot write \"end-replay.png\": it exists "
                  "already\n");
  EXPECT_EQ(testing_support::file_text("end-replay.png"), other);
}

TEST_F(ReplayMainTest, AShotWritesANewFileInTheCurrentFolder) {
  FreshFolder folder;
  // The same name twice in one replay. The second shot finds a file that this run wrote itself, so
  // it is neither compared nor refused: there is no notice, and no first-replay.png among the
  // names below.
  std::ofstream("script.txt") << "shot first.png\nwait 5\nshot first.png\nwait 100\n";
  EXPECT_EQ(run({"runner", "script.txt"}), 7);
  EXPECT_EQ(err_, "");
  EXPECT_TRUE(testing_support::read_screenshot("first.png").ok);
  EXPECT_EQ(FreshFolder::names(), (std::set<std::string>{"first.png", "script.txt"}));
}

// A shot at a name where a picture lies already checks it: the replay's
// screen (all black, the machine as it starts) against the file.
struct ExistingShotCase {
  const char* name;
  int changed_pixels;  // of the file's picture, from all black; -1: not a PNG
  std::vector<std::string> options;
  int status;
  std::string notice;  // after "runner: script.txt: line 2: ", or ""
  bool file_kept;
  bool replay_beside;
};

void PrintTo(const ExistingShotCase& c, std::ostream* os) { *os << c.name; }

class ExistingShotTest : public ReplayMainTest,
                         public ::testing::WithParamInterface<ExistingShotCase> {};

TEST_P(ExistingShotTest, IsCheckedAndKept) {
  const ExistingShotCase& c = GetParam();
  FreshFolder folder;
  std::ofstream("script.txt") << "wait 5\nshot end.png\nwait 5\n";
  if (c.changed_pixels < 0) {
    std::ofstream("end.png") << "not a picture\n";
  } else {
    pc::VideoMemory sent;
    // Colours a run of pixels on row 20 from x = 10: with 300 that is 10 to 309. (10, 20) is among
    // them whenever there are any, which is why the checks below read that pixel. With 0 the
    // picture stays black like the replay's.
    for (int i = 0; i < c.changed_pixels; ++i) sent.set_pixel(10 + i, 20, 14);
    // Written under another name and moved: not a shot of this process's.
    ASSERT_EQ(hosts::write_screenshot(sent, "sent.png"), "");
    ASSERT_EQ(std::rename("sent.png", "end.png"), 0);
  }
  const std::string sent_bytes = testing_support::file_text("end.png");
  std::vector<std::string> arguments = {"runner"};
  arguments.insert(arguments.end(), c.options.begin(), c.options.end());
  arguments.push_back("script.txt");

  EXPECT_EQ(run(arguments, program_ending_with_zero), c.status);
  EXPECT_EQ(err_, c.notice.empty() ? "" : "runner: script.txt: line 2: " + c.notice + "\n");
  // Compares two truth values, so a case with file_kept false requires the bytes to have changed,
  // rather than merely allowing it.
  EXPECT_EQ(testing_support::file_text("end.png") == sent_bytes, c.file_kept);
  EXPECT_EQ(access("end-replay.png", F_OK) == 0, c.replay_beside);
  if (c.replay_beside) {
    const testing_support::Screenshot beside = testing_support::read_screenshot("end-replay.png");
    ASSERT_TRUE(beside.ok);
    EXPECT_EQ(beside.at(10, 20), 0) << "the replay's own picture";
  }
  if (!c.file_kept) {
    EXPECT_EQ(testing_support::read_screenshot("end.png").at(10, 20), 0);
  }
}

// A matching picture gives a notice but still ends with 0. A difference and a file that cannot be
// compared both end with 4 and leave the replay's picture beside it. With --overwrite-shots
// nothing is compared, so there is no notice and no second file.
INSTANTIATE_TEST_SUITE_P(
    Shots, ExistingShotTest,
    ::testing::Values(
        ExistingShotCase{"SamePicture", 0, {}, 0, "\"end.png\" shows the same picture", true,
                         false},
        ExistingShotCase{"OnePixelDiffers", 1, {}, 4,
                         "\"end.png\" differs in 1 pixel; the replay's picture is in "
                         "\"end-replay.png\"",
                         true, true},
        ExistingShotCase{"ManyDiffer", 300, {}, 4,
                         "\"end.png\" differs in 300 pixels; the replay's picture is in "
                         "\"end-replay.png\"",
                         true, true},
        ExistingShotCase{"NotAPicture", -1, {}, 4,
                         "\"end.png\" cannot be compared (Not a PNG file); the replay's "
                         "picture is in \"end-replay.png\"",
                         true, true},
        ExistingShotCase{"OverwrittenWhenAsked", 300, {"--overwrite-shots"}, 0, "", false, false}),
    [](const ::testing::TestParamInfo<ExistingShotCase>& info) { return info.param.name; });

TEST_F(ReplayMainTest, TheProgramsStatusIsPassedOn) {
  // The wait has to be longer than the program's delay of 10. A script that ended first would end
  // the run with the runner's own status instead of the program's.
  const std::string path = write_script("wait 100\n");
  EXPECT_EQ(run({"runner", path}), 7);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(program_runs, 1);
}

}  // namespace
