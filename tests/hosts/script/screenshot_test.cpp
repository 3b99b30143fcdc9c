// Screenshots: an 8-bit indexed PNG of the colour indexes with the
// standard 16-colour palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/screenshot.h"
#include "tests/support/replay_run.h"

namespace {

// Named per process: ctest runs tests of several builds side by side.
std::string temp_path(const std::string& name) {
  return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// The palette written out by hand, as 0xRRGGBB, so that a swapped channel
// or a wrong entry shows.
constexpr uint32_t kExpectedPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// The casts come first so that the shifts work on unsigned 32-bit values: 0xAA, 0x55, 0x00 gives
// 0xAA5500.
uint32_t rgb(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

TEST(Palette, IsTheStandardSixteenColours) {
  for (int i = 0; i < 16; ++i) {
    const hosts::Rgb& c = hosts::kPalette[i];
    EXPECT_EQ(rgb(c.r, c.g, c.b), kExpectedPalette[i]) << "colour " << i;
  }
}

TEST(Screenshot, StoresColourIndexesWithThePaletteAsAnEightBitIndexedPng) {
  pc::VideoMemory video;
  // Every colour in a column of its own, plus the corners.
  for (int colour = 0; colour < 16; ++colour) {
    // The columns lie at x = 3, 43, up to 15 * 40 + 3 = 603, all inside the 640 pixels.
    for (int y = 0; y < 480; ++y) video.set_pixel(colour * 40 + 3, y, static_cast<uint8_t>(colour));
  }
  // Four different colours in the corners show a picture that is mirrored, upside down or shifted
  // by one.
  video.set_pixel(0, 0, 14);
  video.set_pixel(639, 0, 6);
  video.set_pixel(0, 479, 9);
  video.set_pixel(639, 479, 12);
  const std::string path = temp_path("screenshot_test.png");

  ASSERT_EQ(hosts::write_screenshot(video, path), "");
  const testing_support::Screenshot shot = testing_support::read_screenshot(path);

  ASSERT_TRUE(shot.ok);
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
  EXPECT_EQ(shot.bit_depth, 8);
  ASSERT_EQ(shot.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    const auto& entry = shot.palette[i];
    EXPECT_EQ(rgb(entry[0], entry[1], entry[2]), kExpectedPalette[i]) << "palette entry " << i;
  }
  // Differences are counted and checked once, so a broken picture gives one failure and not up to
  // 307200.
  int differences = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) differences += shot.at(x, y) != video.pixel(x, y);
  }
  EXPECT_EQ(differences, 0);
  // These compare with the written numbers and not with `video.pixel`, so they don't depend on the
  // memory reading back what was set.
  EXPECT_EQ(shot.at(0, 0), 14);
  EXPECT_EQ(shot.at(639, 0), 6);
  EXPECT_EQ(shot.at(0, 479), 9);
  EXPECT_EQ(shot.at(639, 479), 12);
  EXPECT_EQ(shot.at(6 * 40 + 3, 100), 6);
}

// `name` becomes the test's suffix, `reason` the end of the message. A case with no path uses the
// FIFO the test makes, whose name holds the process number.
struct RefusedCase {
  const char* name;
  std::string path;
  const char* reason;
};

class RefusedScreenshotTest : public ::testing::TestWithParam<RefusedCase> {};

// Refused at once with the reason, and nothing from the PNG library.
TEST_P(RefusedScreenshotTest, SaysWhyInOneLine) {
  const std::string fifo = temp_path("screenshot_fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader waits on the FIFO, so that opening it to write would succeed.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // O_NONBLOCK lets the reading end open although nobody writes yet; without it `open` would wait
  // here for a writer.
  ASSERT_GE(reader, 0);
  const std::string path = GetParam().path.empty() ? fifo : GetParam().path;
  ::testing::internal::CaptureStderr();
  const std::string message = hosts::write_screenshot(pc::VideoMemory{}, path);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(message, "cannot write \"" + path + "\": " + GetParam().reason);
  char byte;
  // With no writer left, an empty FIFO reads as end of file, 0. A byte written would give 1.
  EXPECT_EQ(read(reader, &byte, 1), 0) << "nothing was written into the FIFO";
  close(reader);
  // Every case uses the same FIFO path, and `mkfifo` fails on a name that is taken.
  unlink(fifo.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RefusedScreenshotTest,
    ::testing::Values(
        RefusedCase{"MissingFolder", "/nonexistent-folder/x.png", "No such file or directory"},
        RefusedCase{"Folder", "/tmp", "Is a directory"},
        RefusedCase{"Fifo", "", "not a regular file"},
        RefusedCase{"Device", "/dev/null", "not a regular file"},
        RefusedCase{"TerminalDevice", "/dev/tty", "not a regular file"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

// A write that fails part way: a file size limit, in a child process of
// its own, stops the file after 100 bytes.
TEST(Screenshot, AWriteThatFailsSaysWhyAndLeavesNoFile) {
  const std::string path = temp_path("screenshot_too_large.png");
  const std::string child_err = temp_path("screenshot_child_stderr.txt");
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // The size limit and the ignored signal hold for a whole process, so only a child may have them.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    const int err = open(child_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(err, 2);
    // SIGXFSZ would by default kill the child at the limit. Ignored, it lets the write fail with
    // EFBIG, whose text is "File too large".
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string message = hosts::write_screenshot(pc::VideoMemory{}, path);
    // The limit is for regular files, so the message still passes through the pipe.
    const ssize_t written = write(pipe_fds[1], message.data(), message.size());
    // `_exit` skips the exit handlers and the stdio buffers copied from the parent by `fork`.
    _exit(written == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  // While the parent held this end open, the loop below would never see end of file.
  close(pipe_fds[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(message, "cannot write \"" + path + "\": File too large");
  std::ifstream err(child_err);
  std::string err_text((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_EQ(err_text, "");
  EXPECT_NE(access(path.c_str(), F_OK), 0) << "the cut file was left behind";
  // The name is expected to hold the child's process number, as the child does the writing.
  // `rfind` with position 0 gives 0 only for a name that starts with the prefix.
  for (const auto& entry : std::filesystem::directory_iterator(::testing::TempDir())) {
    EXPECT_NE(entry.path().filename().string().rfind(".veldrin-shot-" + std::to_string(child), 0),
              0u)
        << "the file written beside was left behind: " << entry.path();
  }
  unlink(child_err.c_str());
}

// Both a file with other content and a missing file must come back as not `ok`.
TEST(Screenshot, ReadingAFileThatIsNoPngFails) {
  const std::string path = temp_path("not_a_png.png");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("hello", file);
  std::fclose(file);
  EXPECT_FALSE(testing_support::read_screenshot(path).ok);
  EXPECT_FALSE(testing_support::read_screenshot(temp_path("missing.png")).ok);
}

}  // namespace
