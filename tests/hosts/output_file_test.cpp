// The one way outputs are written: what each may find at its name and go
// over, and that a write that fails or is abandoned leaves the name and the
// folder as they were.
#include "hosts/output_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/devices.h"
#include "tests/support/file_text.h"

namespace {

using hosts::OutputFile;
using hosts::Replacing;

// Each test gets a temporary folder of its own, runs outputs against real files, links and devices
// there, then compares the answer, the bytes and the folder's listing with what it expects. An
// empty answer means success, and any other text is the reason for refusal. `output()` takes an
// output through `create`, a write to its descriptor and `put_in_place`, in that order; other
// tests stop part way or use `open_in_place`. The marks set through `keep_from_outputs` are not
// the fixture's, so `TearDown` does not clear them.
class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "/output-file-XXXXXX";
    // `mkdtemp` writes the folder's real name over the X's, so it needs the string's own writable
    // buffer, and `folder_` is taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  // `remove_all` removes a symbolic link itself and does not follow it, so the links some tests
  // make are cleared like any other entry.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string at(const std::string& name) const { return folder_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the caller's next step.
    std::ofstream(at(name), std::ios::binary) << text;
  }
  std::string text_of(const std::string& name) const {
    return testing_support::file_text(at(name));
  }
  // Names starting with a dot are listed too, so a hidden file left behind makes a comparison
  // fail. The set makes the folder's own order irrelevant.
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  }
  // Writes `text` as the output `what` at `name`; "" or why not.
  std::string output(const std::string& what, const std::string& name, Replacing replacing,
                     const std::string& text) const {
    // Every return destroys `file`, so a refusal or a short write abandons the output without
    // putting it in place.
    OutputFile file(what);
    std::string why = file.create(at(name), replacing);
    if (!why.empty()) return why;
    // The `::` is needed because the fixture's own `write` hides the system call. A failed call
    // gives -1, which matches no length and so counts as a short write too.
    if (::write(file.fd(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      return "short write";
    }
    return file.put_in_place();
  }

  std::string folder_;
};

// The first bytes of a PNG's header that give its size.
std::string png_header(unsigned width, unsigned height) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The length is given because the text starts with zero bytes: without it the string would end
  // at the first one and be empty.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (const unsigned value : {width, height}) {
    // Highest byte first, as PNG stores its numbers: 640 is 0x280 and becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift & 0xFF);
  }
  return bytes + std::string("\x08\x03\0\0\0", 5);
}

struct ExistingCase {
  const char* name;
  std::string there;  // what the name holds already
  Replacing replacing;
  std::string refusal;  // "" when it is replaced
};

// googletest finds this by the argument's type and prints the case's name for a failure, not the
// raw bytes of `there`.
void PrintTo(const ExistingCase& c, std::ostream* os) { *os << c.name; }

// `OutputFileTest` brings the folder and its helpers, and `WithParamInterface` adds the parameter
// without a second `Test` base.
class ExistingFile : public OutputFileTest, public ::testing::WithParamInterface<ExistingCase> {};

// Refused, the file keeps its bytes and nothing is left beside it.
TEST_P(ExistingFile, IsReplacedOnlyWhenTheOutputMayGoOverIt) {
  const ExistingCase& c = GetParam();
  write("out", c.there);
  // Asked first, without writing, the answer must be the same one that the real attempt on the
  // next line gives.
  EXPECT_EQ(hosts::output_refusal(at("out"), "the output", c.replacing), c.refusal);
  EXPECT_EQ(output("the output", "out", c.replacing, "new"), c.refusal);
  EXPECT_EQ(text_of("out"), c.refusal.empty() ? "new" : c.there);
  EXPECT_EQ(names(), std::set<std::string>{"out"});
}

const std::string kRecording =
    "# recorded by veldrin --record on 2027-01-04; play it back\nwait 5\n";
const std::string kUsersText = "[Monday 4 January 2027]\nmy notes\n";
// The reason shared by `OwnOutput` and `ScreenPicture`, which the other kinds of refusal word
// differently.
const std::string kNotAnswer = "it exists already";

// The same bytes are tried under different rules, since the answer depends on both. An empty file
// may become a recording or an animation but is refused as `OwnOutput`; a PNG header of 640 by 480
// passes as `ScreenPicture`, while one of 320 by 200 does not.
INSTANTIATE_TEST_SUITE_P(
    Files, ExistingFile,
    ::testing::Values(
        ExistingCase{"UsersFileNotAsOwnOutput", kUsersText, Replacing::OwnOutput, kNotAnswer},
        ExistingCase{"UsersFileAsAnyRegularFile", kUsersText, Replacing::RegularFile, ""},
        ExistingCase{"UsersFileNotAsRecording", kUsersText, Replacing::Recording,
                     "it is not a recording, so it is left as it is"},
        ExistingCase{"UsersFileNotAsAnimation", kUsersText, Replacing::Animation,
                     "it is not an animation, so it is left as it is"},
        ExistingCase{"UsersFileNotAsPicture", kUsersText, Replacing::ScreenPicture, kNotAnswer},
        ExistingCase{"RecordingAsRecording", kRecording, Replacing::Recording, ""},
        ExistingCase{"RecordingNotAsAnimation", kRecording, Replacing::Animation,
                     "it is not an animation, so it is left as it is"},
        ExistingCase{"EmptyAsRecording", "", Replacing::Recording, ""},
        ExistingCase{"EmptyAsAnimation", "", Replacing::Animation, ""},
        ExistingCase{"EmptyNotAsOwnOutput", "", Replacing::OwnOutput, kNotAnswer},
        ExistingCase{"GifAsAnimation", "GIF89a\x80\x02\xe0\x01", Replacing::Animation, ""},
        ExistingCase{"ScreenPngAsPicture", png_header(640, 480), Replacing::ScreenPicture, ""},
        ExistingCase{"SmallerPngNotAsPicture", png_header(320, 200), Replacing::ScreenPicture,
                     kNotAnswer},
        ExistingCase{"ScreenPngNotAsOwnOutput", png_header(640, 480), Replacing::OwnOutput,
                     kNotAnswer}),
    [](const ::testing::TestParamInfo<ExistingCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(OutputFileTest, NothingButARegularFileIsEverWrittenOrFollowed) {
  write("target", "the link's target");
  ASSERT_EQ(symlink(at("target").c_str(), at("link").c_str()), 0);
  // Nothing exists at "nowhere", and the final listing shows that writing through the link did not
  // create it.
  ASSERT_EQ(symlink(at("nowhere").c_str(), at("dangling").c_str()), 0);
  // Opening a FIFO for writing normally waits for a reader, and there is none here, so such an
  // open would hang the test.
  ASSERT_EQ(mkfifo(at("fifo").c_str(), 0600), 0);
  ASSERT_EQ(mkdir(at("folder").c_str(), 0700), 0);
  const struct {
    const char* name;
    const char* refusal;
  } cases[] = {{"link", "a symbolic link is there"},
               {"dangling", "a symbolic link is there"},
               {"fifo", "not a regular file"},
               {"folder", "Is a directory"}};
  const std::set<std::string> before = names();
  for (const auto& c : cases) {
    // `RegularFile` is among the rules tried because it accepts even a user's file, yet it must
    // not extend to links, FIFOs or folders.
    for (const Replacing replacing : {Replacing::OwnOutput, Replacing::ScreenPicture,
                                      Replacing::Animation, Replacing::Recording,
                                      Replacing::RegularFile}) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(output("the output", c.name, replacing, "new"), c.refusal);
      OutputFile in_place("the output");
      EXPECT_EQ(in_place.open_in_place(at(c.name), replacing), c.refusal);
    }
  }
  EXPECT_EQ(text_of("target"), "the link's target");
  EXPECT_EQ(names(), before);
}

// A device node of the test's own, like /dev/full: refused without being
// opened, and never removed.
TEST_F(OutputFileTest, ADeviceIsRefusedAndStays) {
  std::string device = at("full");
  // Making a device node can fail, commonly for want of privileges. The system's own /dev/full
  // then takes its place, and the test is skipped if that is no device either.
  if (!testing_support::make_full_device(device)) {
    if (!testing_support::dev_full_is_a_device()) GTEST_SKIP() << testing_support::kNoDevFull;
    device = "/dev/full";
  }
  OutputFile file("the output");
  EXPECT_EQ(file.create(device, Replacing::RegularFile), "not a regular file");
  OutputFile in_place("the output");
  EXPECT_EQ(in_place.open_in_place(device, Replacing::Recording), "not a regular file");
  // `lstat` looks at the name itself, so a link put in the device's place would not pass for it.
  struct stat status {};
  ASSERT_EQ(lstat(device.c_str(), &status), 0);
  EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// The file the run reads, under any of its names, and another output of
// the run are never written over, whatever the output may replace.
TEST_F(OutputFileTest, WhatTheRunHoldsIsRefusedByIdentity) {
  write("notes.txt", kUsersText);
  // A hard link is a second name for the same inode, so a check that compared paths would miss it.
  ASSERT_EQ(link(at("notes.txt").c_str(), at("second-name.txt").c_str()), 0);
  struct stat book {};
  ASSERT_EQ(stat(at("notes.txt").c_str(), &book), 0);
  hosts::keep_from_outputs(book, "the kept book");
  // The `OutputFile` inside `output()` is gone when this returns, yet the animation must still be
  // refused to the screenshot below.
  ASSERT_EQ(output("the animation", "journey.gif", Replacing::Animation, "GIF89a"), "");

  EXPECT_EQ(output("the output", "notes.txt", Replacing::RegularFile, "new"),
            "it is the kept book");
  EXPECT_EQ(output("the output", "second-name.txt", Replacing::RegularFile, "new"),
            "it is the kept book");
  EXPECT_EQ(output("a screenshot", "journey.gif", Replacing::RegularFile, "new"),
            "it is the animation");
  OutputFile recording("the recording");
  EXPECT_EQ(recording.open_in_place(at("notes.txt"), Replacing::Recording), "it is the kept book");
  // The book's own saves go over it; its mark then moves to the new file.
  OutputFile save("the kept book");
  // `OwnOutput` would normally refuse an existing file; this passes because the output carries the
  // same words, "the kept book", as the file's mark.
  ASSERT_EQ(save.create(at("notes.txt"), Replacing::OwnOutput), "");
  ASSERT_EQ(::write(save.fd(), "saved", 5), 5);
  ASSERT_EQ(save.put_in_place(), "");
  struct stat saved {};
  // The descriptor still refers to the new file after it is put in place, so its identity is read
  // without going through the name.
  ASSERT_EQ(fstat(save.fd(), &saved), 0);
  hosts::keep_from_outputs(saved, "the kept book");
  EXPECT_EQ(text_of("notes.txt"), "saved");
  // The save gave the name a new file and left the old inode alone, so the second name keeps the
  // old text and, with the mark moved, may be replaced.
  EXPECT_EQ(text_of("second-name.txt"), kUsersText);
  EXPECT_EQ(output("the output", "second-name.txt", Replacing::RegularFile, "new"), "");
  EXPECT_EQ(output("the output", "notes.txt", Replacing::RegularFile, "new"),
            "it is the kept book");
  // Let go, a file that is no output of the run is free again.
  write("script.txt", "wait 5\n");
  struct stat script {};
  ASSERT_EQ(stat(at("script.txt").c_str(), &script), 0);
  hosts::keep_from_outputs(script, "the script");
  EXPECT_EQ(output("the output", "script.txt", Replacing::RegularFile, "new"), "it is the script");
  hosts::stop_keeping_from_outputs("the script");
  hosts::stop_keeping_from_outputs("the kept book");
  EXPECT_EQ(output("the output", "script.txt", Replacing::RegularFile, "free"), "");
  EXPECT_EQ(text_of("script.txt"), "free");
}

TEST_F(OutputFileTest, AnOutputReplacesWhatItWroteAtTheSameNameButNotAChangedFile) {
  ASSERT_EQ(output("a screenshot", "a.png", Replacing::OwnOutput, "first"), "");
  EXPECT_EQ(output("a screenshot", "a.png", Replacing::OwnOutput, "second"), "");
  EXPECT_EQ(text_of("a.png"), "second");
  // The bytes stay "second" and so does the inode, but `chmod` updates the file's change time, and
  // that is enough for the third write to be refused.
  ASSERT_EQ(chmod(at("a.png").c_str(), 0600), 0);  // someone else's change since
  EXPECT_EQ(output("a screenshot", "a.png", Replacing::OwnOutput, "third"), kNotAnswer);
  EXPECT_EQ(text_of("a.png"), "second");
}

// Until it is put in place the new file has no name in the folder, and
// one that is abandoned, or refused at the last moment, leaves nothing.
TEST_F(OutputFileTest, AnUnfinishedOutputLeavesTheFolderAsItWas) {
  write("old.gif", "GIF89a the earlier one");
  {
    // The inner block ends the object's life before `put_in_place` is called, which is how an
    // output is abandoned.
    OutputFile file("the animation");
    ASSERT_EQ(file.create(at("old.gif"), Replacing::Animation), "");
    ASSERT_EQ(::write(file.fd(), "GIF89a half", 11), 11);
    EXPECT_EQ(names(), std::set<std::string>{"old.gif"});
  }
  EXPECT_EQ(text_of("old.gif"), "GIF89a the earlier one");
  EXPECT_EQ(names(), std::set<std::string>{"old.gif"});

  OutputFile late("the animation");
  ASSERT_EQ(late.create(at("new.gif"), Replacing::Animation), "");
  write("target", "kept");
  // The name was free when `create` looked, so only a second look in `put_in_place` can notice the
  // link that has appeared since.
  ASSERT_EQ(symlink(at("target").c_str(), at("new.gif").c_str()), 0);
  EXPECT_EQ(late.put_in_place(), "a symbolic link is there");
  EXPECT_EQ(text_of("target"), "kept");
  EXPECT_EQ(names(), (std::set<std::string>{"old.gif", "new.gif", "target"}));
}

// A full disk, stood in for by the process's file size limit.
TEST_F(OutputFileTest, AWriteTheDiskRefusesLeavesTheEarlierFile) {
  write("old.gif", "GIF89a the earlier one");
  rlimit old_limit {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Only the soft limit is lowered, because a process may raise that again up to its hard limit
  // without privileges.
  small.rlim_cur = 4;
  std::string created;
  ssize_t written = 0;
  {
    // The caller does not put a short file in place: it abandons it.
    OutputFile file("the animation");
    // By default SIGXFSZ ends the process; ignored, it lets the write come back short or failed.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Results are stored and checked later, since a failing `ASSERT` here would return with the
    // limit and the signal still changed for the tests that follow.
    created = file.create(at("old.gif"), Replacing::Animation);
    written = ::write(file.fd(), "GIF89a too long", 15);
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
  }
  ASSERT_EQ(created, "");
  EXPECT_LT(written, 15);
  EXPECT_EQ(text_of("old.gif"), "GIF89a the earlier one");
  EXPECT_EQ(names(), std::set<std::string>{"old.gif"});
}

TEST_F(OutputFileTest, ARecordingIsWrittenAtItsNameAndEmptiesAnEarlierOne) {
  write("session.txt", kRecording);
  struct stat before {};
  ASSERT_EQ(stat(at("session.txt").c_str(), &before), 0);
  OutputFile file("the recording");
  ASSERT_EQ(file.open_in_place(at("session.txt"), Replacing::Recording), "");
  // The earlier recording is emptied on opening, before anything is written, unlike an output from
  // `create`, which leaves the old file until the end.
  EXPECT_EQ(text_of("session.txt"), "");
  ASSERT_EQ(::write(file.fd(), "wait 1\n", 7), 7);
  EXPECT_EQ(text_of("session.txt"), "wait 1\n");
  struct stat after {};
  ASSERT_EQ(stat(at("session.txt").c_str(), &after), 0);
  // The same inode shows that the file was written where it stands and not exchanged for a new
  // one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  // Held as an output of the run while it is written.
  EXPECT_EQ(output("a screenshot", "session.txt", Replacing::RegularFile, "x"),
            "it is the recording");
  // The mark is released by its words, so it does not carry over into later tests in the same
  // process.
  hosts::stop_keeping_from_outputs("the recording");
}

TEST_F(OutputFileTest, StaleHiddenCopiesOfOneFileAreRemovedAndNothingElse) {
  const std::string mark(hosts::kHiddenOutputMark);
  write("notes.txt", kUsersText);
  write(".notes.txt" + mark + "123-1", "a copy a killed save left");
  write(".notes.txt" + mark + "9-77", "another");
  // Two near misses must survive: this one has the mark but another file's name, and the next has
  // the right name but no mark.
  write(".other.txt" + mark + "123-1", "another file's");
  write(".notes.txt.bak", "the user's");
  hosts::remove_hidden_copies(at("notes.txt"));
  EXPECT_EQ(names(), (std::set<std::string>{"notes.txt", ".other.txt" + mark + "123-1",
                                            ".notes.txt.bak"}));
  EXPECT_EQ(text_of("notes.txt"), kUsersText);
}

}  // namespace
