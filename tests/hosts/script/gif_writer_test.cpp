// The replay's animation, read back with giflib: its frames, their
// lengths, and the picture they add up to.
#include "hosts/script/gif_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/animation.h"

namespace {

using hosts::script::GifWriter;

using testing_support::Animation;
using testing_support::read_animation;

std::uint8_t at(const Animation& animation, int x, int y) { return animation.at(x, y); }

class GifWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array rather than a pointer to the literal, because mkdtemp writes the name it chose over
    // the X's.
    char folder[] = "/tmp/veldrin-gif-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    folder_ = folder;
    path_ = folder_ + "/replay.gif";
    // An empty string means the file is open. A fatal failure in SetUp keeps the test body from
    // running, so each test starts with a writer ready for frames.
    ASSERT_EQ(writer_.open(path_), "");
  }
  void TearDown() override {
    // The file goes first, since rmdir takes only an empty folder.
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  std::string folder_;
  std::string path_;
  pc::VideoMemory video_;
  GifWriter writer_;
};

TEST_F(GifWriterTest, EachChangedPictureIsAFrameOfItsChangedRectangleLastingItsTimeOnTheClock) {
  video_.clear(1);
  writer_.frame(video_, {}, 0);
  video_.set_pixel(100, 50, 14);
  // With the pixel at (100, 50) this spans columns 100 to 104 and rows 50 to 52, hence the 5×3
  // frame expected below.
  video_.set_pixel(104, 52, 14);
  writer_.frame(video_, {}, 300);
  video_.fill_span(0, 479, 640, 2);
  writer_.frame(video_, {}, 650);
  // The last picture has no successor to end it, so the time given here does: 700 - 650 ms makes 5
  // hundredths of a second, as 300 - 0 makes 30 and 650 - 300 makes 35.
  ASSERT_EQ(writer_.finish(700), "");

  const Animation animation = read_animation(path_);
  ASSERT_TRUE(animation.ok) << "640×480 in the picture's own palette";
  ASSERT_EQ(animation.frames.size(), 3u);
  EXPECT_EQ(animation.colours, 16);
  EXPECT_TRUE(animation.loops);
  const testing_support::AnimationFrame& first = animation.frames[0];
  EXPECT_EQ(first.width * first.height, 640 * 480) << "the first frame is whole";
  EXPECT_EQ(first.delay_cs, 30);
  const testing_support::AnimationFrame& second = animation.frames[1];
  EXPECT_EQ(second.left, 100);
  EXPECT_EQ(second.top, 50);
  EXPECT_EQ(second.width, 5);
  EXPECT_EQ(second.height, 3);
  EXPECT_EQ(second.delay_cs, 35);
  EXPECT_EQ(animation.frames[2].top, 479);
  EXPECT_EQ(animation.frames[2].delay_cs, 5);
  EXPECT_EQ(at(animation, 100, 50), 14);
  // Inside the second frame's rectangle but never set, so it must still show the background.
  EXPECT_EQ(at(animation, 101, 50), 1);
  EXPECT_EQ(at(animation, 320, 479), 2);
}

TEST_F(GifWriterTest, ThePointerIsDrawnAndALongIdleStretchIsShortened) {
  video_.clear(7);
  writer_.frame(video_, pc::PointerPlace{true, 200, 100}, 10);
  // Only the pointer moves, which is enough for a new frame. The 59990 ms since the first would be
  // 5999 hundredths if they were not capped.
  writer_.frame(video_, pc::PointerPlace{true, 300, 100}, 60000);
  ASSERT_EQ(writer_.finish(60100), "");

  const Animation animation = read_animation(path_);
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(animation.frames[0].delay_cs, static_cast<int>(GifWriter::kLongestFrameMs / 10));
  EXPECT_EQ(at(animation, 300, 100), 0) << "the arrow's tip is its black outline";
  EXPECT_EQ(at(animation, 301, 102), 15) << "inside, it is white";
  EXPECT_EQ(at(animation, 200, 100), 7) << "where the arrow was, the picture again";
}

TEST_F(GifWriterTest, PicturesCloseTogetherOnTheClockAreOneFrameAndAnUnchangedOneIsNone) {
  video_.clear(0);
  writer_.frame(video_, {}, 0);
  video_.set_pixel(5, 5, 4);
  writer_.frame(video_, {}, 100);
  video_.set_pixel(6, 5, 4);
  // The merged frame still counts from 100, so it lasts until 500, or 40 hundredths, and its
  // rectangle covers both pixels, 5 and 6.
  writer_.frame(video_, {}, 105);  // within the shortest frame: the same one
  writer_.frame(video_, {}, 400);  // nothing new
  ASSERT_EQ(writer_.finish(500), "");

  const Animation animation = read_animation(path_);
  ASSERT_EQ(animation.frames.size(), 2u);
  EXPECT_EQ(animation.frames[1].width, 2);
  EXPECT_EQ(animation.frames[1].delay_cs, 40);
  EXPECT_EQ(at(animation, 6, 5), 4);
}

TEST(GifWriterOpen, SaysWhyAFileCannotBeCreated) {
  GifWriter writer;
  EXPECT_NE(writer.open("/nonexistent-folder/replay.gif"), "");
  EXPECT_FALSE(writer.writing());
}

}  // namespace
