// The kept text file on disk: created owner-only, locked against a second
// user also across saves, replaced whole, and left as it was when a save
// fails.
#include "hosts/kept_text_file.h"
#include "hosts/notes_book.h"
#include "hosts/output_file.h"
#include "tests/support/file_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs hosts::KeptTextFile against real files in a temporary folder made for each test. open
// returns an empty string on success or the reason it refused, while read and replace return a
// bool and give the reason through `why`. A successful open takes a lock that lasts until the
// object is destroyed, and each replace puts a new file under the name and carries the lock over
// to it. The tests therefore look at the disk by other means as well: the text under the name, the
// folder's entries, permissions, and a second open. RefusedFile runs the paths that open must turn
// down.
class KeptTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
    std::string pattern = ::testing::TempDir() + "/kept-text-file-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    book_ = folder_ + "/notes.txt";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // next step runs.
  void write_book(const std::string& text) { std::ofstream(book_, std::ios::binary) << text; }
  std::string book_text() const {
    return testing_support::file_text(book_);
  }
  // Lists hidden files too, in no fixed order, so a caller that expects several names must sort
  // them.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  static unsigned permissions(const std::string& path) {
    // Zeroed so that a failed stat gives mode 0, which matches no expected value.
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
  }

  std::string folder_;
  std::string book_;
};

TEST_F(KeptTextFileTest, AMissingFileIsCreatedEmptyForItsOwnerAlone) {
  // With no mask, the 0600 below can only come from the mode the file was created with. The mask
  // belongs to the whole process, so it is put back at once.
  const mode_t old_mask = umask(0);
  hosts::KeptTextFile file;
  EXPECT_EQ(file.open(book_), "");
  umask(old_mask);
  EXPECT_EQ(permissions(book_), 0600u);
  std::string text = "not read";
  std::string why;
  ASSERT_TRUE(file.read(text, why));
  EXPECT_EQ(text, "");
  EXPECT_EQ(file.name(), "\"" + book_ + "\"");
}

// A run refused before its program read the book leaves no empty book it
// made; a book the program read, or one that was there, stays.
TEST_F(KeptTextFileTest, AFileItMadeGoesWhenTheProgramNeverReadIt) {
  struct Case {
    const char* what;
    bool existed;
    bool read;
    bool stays;
  };
  for (const Case& c : {Case{"made, never read", false, false, false},
                        Case{"made and read", false, true, true},
                        Case{"there before, never read", true, false, true}}) {
    SCOPED_TRACE(c.what);
    // The file that was there is empty as well, so being empty cannot be what decides whether it
    // is removed.
    if (c.existed) write_book("");
    {
      // The inner block ends the object's life before the check, as the removal happens when it is
      // destroyed.
      hosts::KeptTextFile file;
      ASSERT_EQ(file.open(book_), "");
      std::string text;
      std::string why;
      if (c.read) {
        ASSERT_TRUE(file.read(text, why)) << why;
      }
    }
    EXPECT_EQ(std::filesystem::exists(book_), c.stays);
    std::filesystem::remove(book_);
  }
}

// Something else put under the name after the open is never removed.
TEST_F(KeptTextFileTest, AFileItMadeStaysOnceTheNameHoldsAnother) {
  {
    hosts::KeptTextFile file;
    ASSERT_EQ(file.open(book_), "");
    // Moves the created file away and puts another under its name. On destruction the object must
    // notice that the name no longer holds its own file, and leave both.
    ASSERT_EQ(std::rename(book_.c_str(), (folder_ + "/moved.txt").c_str()), 0);
    write_book("");
  }
  EXPECT_TRUE(std::filesystem::exists(book_));
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/moved.txt"));
}

TEST_F(KeptTextFileTest, ReadsTheWholeFileAndReplacesItWhole) {
  const std::string long_text(200000, 'x');
  write_book(long_text);
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  std::string text;
  std::string why;
  ASSERT_TRUE(file.read(text, why));
  EXPECT_EQ(text, long_text);

  // Far shorter than the old text, so any of the old left behind the new would show.
  ASSERT_TRUE(file.replace("short\n", why)) << why;
  EXPECT_EQ(book_text(), "short\n");
  // The object must now read the new file, not the one it first opened.
  ASSERT_TRUE(file.read(text, why));
  EXPECT_EQ(text, "short\n");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"}) << "nothing left beside it";
}

// What a save killed midway left beside the book (a new book under a
// hidden name) is removed when the book is next opened, under its lock;
// the user's own files beside it stay.
TEST_F(KeptTextFileTest, OpeningRemovesWhatAKilledSaveLeftBesideTheBook) {
  write_book("the book");
  // A leftover is known by a dot, the book's name and the mark. The .swp file below shares the
  // start of that name but lacks the mark, so it must stay.
  const std::string left = folder_ + "/.notes.txt" + std::string(hosts::kHiddenOutputMark) + "41-3";
  std::ofstream(left) << "half a book";
  std::ofstream(folder_ + "/.notes.txt.swp") << "the user's";
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  std::vector<std::string> names = folder_entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".notes.txt.swp", "notes.txt"}));
}

// Saves killed at any moment (kill -9): the book is always whole, the old
// text or the new, and once it is opened again nothing else is beside it.
TEST_F(KeptTextFileTest, ASaveKilledAtAnyMomentLeavesAWholeBookAndNoCopy) {
  // 4 MiB makes a save last long enough for the kill to land in the middle of one.
  const std::string old_text(4 << 20, 'o');
  const std::string new_text(4 << 20, 'n');
  write_book(old_text);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const pid_t saver = fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
      hosts::KeptTextFile file;
      // _exit ends the child without running the test program's exit handlers or flushing output
      // buffers copied from the parent.
      if (!file.open(book_).empty()) _exit(1);
      std::string why;
      for (int save = 0;; ++save) file.replace(save % 2 == 0 ? new_text : old_text, why);
    }
    // Waits from 2 ms in the first round to 18.5 ms in the last, so the kills fall at different
    // points of a save.
    usleep(static_cast<useconds_t>(2000 + round * 1500));
    kill(saver, SIGKILL);
    int status = 0;
    // Waits until the child is gone, and with it its writes and its lock; otherwise the open below
    // could be refused.
    waitpid(saver, &status, 0);
    // Read before the reopening, which cleans up, so this is exactly what the kill left.
    const std::string text = book_text();
    EXPECT_TRUE(text == old_text || text == new_text) << text.size() << " bytes";
    hosts::KeptTextFile reopened;
    ASSERT_EQ(reopened.open(book_), "");
    EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"});
  }
}

TEST_F(KeptTextFileTest, ReadsWhatTheLockedFileHoldsAndNotAFilePutUnderItsName) {
  write_book("the locked book\n");
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  std::string text;
  std::string why;
  ASSERT_TRUE(file.read(text, why)) << why;
  EXPECT_EQ(text, "the locked book\n");

  const std::string other = folder_ + "/other.txt";
  std::ofstream(other, std::ios::binary) << "another program's file\n";
  // The name now leads to another file, while the object still holds its lock on the first.
  ASSERT_EQ(std::rename(other.c_str(), book_.c_str()), 0);
  text = "untouched";
  // Returns neither file's text: the name has to lead to the locked file for a read to succeed.
  EXPECT_FALSE(file.read(text, why));
  EXPECT_EQ(why, "it was replaced by another program");
}

TEST_F(KeptTextFileTest, ASaveKeepsTheFilesPermissions) {
  write_book("old");
  // Differs from the 0600 of a newly created book, so a save that did not copy the mode would
  // show.
  chmod(book_.c_str(), 0640);
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  std::string why;
  ASSERT_TRUE(file.replace("new", why)) << why;
  EXPECT_EQ(permissions(book_), 0640u);
}

TEST_F(KeptTextFileTest, ASecondUserIsRefusedBeforeAndAfterSavesUntilTheFirstCloses) {
  // Held by pointer so that the test can choose when the lock is released.
  auto first = std::make_unique<hosts::KeptTextFile>();
  ASSERT_EQ(first->open(book_), "");
  const std::string link = folder_ + "/link.txt";
  ASSERT_EQ(symlink(book_.c_str(), link.c_str()), 0);
  for (int save = 0; save < 2; ++save) {
    hosts::KeptTextFile second;
    // flock locks belong to an open file, not to a process, so two objects in one process exclude
    // each other as two programs would.
    EXPECT_EQ(second.open(book_), "another calendar is using it") << "after " << save << " saves";
    EXPECT_EQ(second.open(link), "another calendar is using it") << "through a link";
    std::string why;
    // The save puts a new file under the name. The next round shows that this one is locked too,
    // and not just the file it replaced.
    ASSERT_TRUE(first->replace("saved " + std::to_string(save), why)) << why;
  }
  first.reset();
  hosts::KeptTextFile second;
  EXPECT_EQ(second.open(book_), "");
}

TEST_F(KeptTextFileTest, ItsLockIsFlocksOnTheFileTheNameHolds) {
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  std::string why;
  // Saves first, so the lock tested below is the one on the replacement.
  ASSERT_TRUE(file.replace("saved", why)) << why;
  const int other = open(book_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for it.
  EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  close(other);
}

TEST_F(KeptTextFileTest, ThroughALinkSavesReplaceTheFileItPointsTo) {
  write_book("old");
  const std::string link = folder_ + "/link.txt";
  ASSERT_EQ(symlink(book_.c_str(), link.c_str()), 0);
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(link), "");
  std::string why;
  ASSERT_TRUE(file.replace("new", why)) << why;
  EXPECT_EQ(book_text(), "new");
  // Renaming a new file onto the link's own path would have turned the link into a regular file,
  // so the save has to work on the path it points to.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
}

TEST_F(KeptTextFileTest, AFailedSaveLeavesTheFileAsItWasAndNothingBesideIt) {
  write_book("as it was");
  hosts::KeptTextFile file;
  ASSERT_EQ(file.open(book_), "");
  // A file size limit makes the write of the new file fail, for root too.
  struct rlimit old_limit {};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  struct rlimit small = old_limit;
  // Only the soft limit is lowered, because an ordinary user could not raise a lowered hard limit
  // again.
  small.rlim_cur = 4;
  // Writing past the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
  // write fails with an error that replace can report.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string why;
  const bool saved = file.replace("far more than four bytes", why);
  // Restored before any check, since the limit would also apply to test output written to a file.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  EXPECT_EQ(why, "File too large");
  EXPECT_EQ(book_text(), "as it was");
  EXPECT_EQ(folder_entries(), std::vector<std::string>{"notes.txt"});
  std::string text;
  // After a failed save the object still holds the old book and can read it.
  ASSERT_TRUE(file.read(text, why));
  EXPECT_EQ(text, "as it was");
}

// One path that open must refuse, with the exact reason expected.
struct RefusedCase {
  const char* name;
  std::string path;  // under the test's folder
  std::string why;
};

// Google Test finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class RefusedFile : public KeptTextFileTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFile, SaysWhy) {
  ASSERT_EQ(mkdir((folder_ + "/folder").c_str(), 0700), 0);
  // Opening a FIFO for reading normally waits for a writer, so the refusal must come without such
  // a wait.
  ASSERT_EQ(mkfifo((folder_ + "/fifo").c_str(), 0600), 0);
  const int large = open((folder_ + "/large").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  // Sets the size one byte past the limit without writing the data.
  ASSERT_EQ(ftruncate(large, hosts::kNotesBookMaxBytes + 1), 0);
  close(large);
  const std::string book = "[Monday 4 January 2027]\nmy notes\n";
  std::ofstream(folder_ + "/read-only") << book;
  // Root can write to a file of mode 0444, so under root the refusal has to come from the mode
  // bits and not from a failed open.
  ASSERT_EQ(chmod((folder_ + "/read-only").c_str(), 0444), 0);
  // Another user's, readable and in a folder this one may write. Only root
  // can give a file away; anyone else has another user's file at hand.
  std::string others = "/etc/passwd";
  if (geteuid() == 0) {
    others = folder_ + "/others";
    std::ofstream(others) << book;
    ASSERT_EQ(chmod(others.c_str(), 0644), 0);
    ASSERT_EQ(chown(others.c_str(), 65534, 65534), 0);
  }
  struct stat before {};
  ASSERT_EQ(stat(others.c_str(), &before), 0);
  hosts::KeptTextFile file;
  const std::string& given = GetParam().path;
  // "others" stands for the file chosen above, an absolute path is used as it is, and the rest go
  // under the folder: "fifo" becomes folder_ + "/fifo".
  const std::string path = given == "others" ? others
                           : given[0] == '/' ? given
                                             : folder_ + "/" + given;
  EXPECT_EQ(file.open(path), GetParam().why);
  // Never replaced: the same file, its text and owner as they were.
  struct stat after {};
  ASSERT_EQ(stat(others.c_str(), &after), 0);
  // A save by rename would change the inode number, and the owner too, even if the text came out
  // the same.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(testing_support::file_text(folder_ + "/read-only"), book);
}

// Each case needs a name apart from its path, because Google Test does not allow characters such
// as slashes in test names.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFile,
    ::testing::Values(RefusedCase{"Folder", "folder", "Is a directory"},
                      RefusedCase{"Fifo", "fifo", "not a regular file"},
                      RefusedCase{"Device", "/dev/null", "not a regular file"},
                      RefusedCase{"NoSuchFolder", "no/such/notes.txt", "No such file or directory"},
                      RefusedCase{"TooLarge", "large", "larger than 64 MiB"},
                      RefusedCase{"ReadOnly", "read-only",
                                  "it is read-only (chmod u+w lets the calendar save in it)"},
                      RefusedCase{"AnotherUsers", "others",
                                  "it belongs to another user, and saving would make it yours"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

}  // namespace
