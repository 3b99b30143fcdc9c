/*
 * Turns the pictures of a replay into a looping GIF through giflib, whose output goes by a
 * callback into an output file that takes its name only at the end. A GIF frame states its
 * duration ahead of its pixels, so frame() holds each picture back until a later one, or finish(),
 * shows how long it lasted. What is then written is the rectangle that differs from the picture
 * already built up. The first failure is kept, further pictures are dropped, and finish() reports
 * it.
 */
#include "hosts/script/gif_writer.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "hosts/palette.h"
#include "hosts/pointer.h"

namespace hosts::script {

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;
constexpr std::uint8_t kBlack = 0;
constexpr std::uint8_t kWhite = 15;

struct Box {
  // Starts inside out, so that the first differing row sets all four edges through min and max,
  // and a box no row has touched counts as empty.
  int left = kWidth, top = kHeight, right = 0, bottom = 0;  // right, bottom exclusive
  bool empty() const { return left >= right || top >= bottom; }
};

// The pixels that differ between two pictures.
Box difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  Box box;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row_a = &a[static_cast<std::size_t>(y) * kWidth];
    const std::uint8_t* row_b = &b[static_cast<std::size_t>(y) * kWidth];
    // Equal rows must be skipped: the two scans below have no bounds of their own and stop only
    // because some pixel differs.
    if (std::equal(row_a, row_a + kWidth, row_b)) continue;
    int first = 0;
    while (row_a[first] == row_b[first]) ++first;
    int last = kWidth - 1;
    while (row_a[last] == row_b[last]) --last;
    box.left = std::min(box.left, first);
    box.right = std::max(box.right, last + 1);
    box.top = std::min(box.top, y);
    box.bottom = y + 1;
  }
  return box;
}

// GIF delays count hundredths of a second. The time is capped, then rounded to the nearest: 24 ms
// gives 2, 25 ms gives 3, and a minute gives 100.
int hundredths(std::uint64_t ms) {
  const std::uint64_t shown = std::min(ms, GifWriter::kLongestFrameMs);
  return static_cast<int>((shown + 5) / 10);
}

}  // namespace

GifWriter::~GifWriter() {
  // Reached with a handle only when finish() was not called. Closing may still write through
  // write_bytes, which works because file_ outlives this body.
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

std::string GifWriter::open(const std::string& path) {
  // Readable by others, as any picture the user makes.
  const std::string refused = file_.create(path, Replacing::Animation, 0666);
  if (!refused.empty()) return refused;
  int error = 0;
  gif_ = EGifOpen(this, write_bytes, &error);
  if (gif_ == nullptr) return GifErrorString(error);
  // Extension blocks, used here for looping and delays, belong to GIF89a; the version must be
  // chosen before the screen descriptor writes the header.
  EGifSetGifVersion(gif_, true);
  GifColorType colours[16];
  for (int i = 0; i < 16; ++i) colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  const int put = EGifPutScreenDesc(gif_, kWidth, kHeight, 4, kBlack, map);
  GifFreeMapObject(map);
  // NETSCAPE2.0's loop count 0: play again and again.
  const unsigned char application[] = "NETSCAPE2.0";
  const unsigned char loop_forever[] = {1, 0, 0};
  if (put == GIF_ERROR || EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, application) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, loop_forever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    // The reason is read first, since closing frees the handle that holds the error.
    const std::string why = reason(gif_->Error);
    EGifCloseFile(gif_, nullptr);
    gif_ = nullptr;
    return why;
  }
  // The first frame is compared with an all-black picture, so its rectangle covers just what is
  // not black.
  written_.assign(static_cast<std::size_t>(kWidth) * kHeight, kBlack);
  writing_ = true;
  return "";
}

void GifWriter::frame(const pc::VideoMemory& video, pc::PointerPlace pointer,
                      std::uint64_t clock_ms) {
  if (gif_ == nullptr) return;
  Picture picture(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    std::copy(video.row(y), video.row(y) + kWidth, &picture[static_cast<std::size_t>(y) * kWidth]);
  }
  // The arrow is drawn into the copy, so a move of the pointer alone also makes a new picture.
  if (pointer.visible) {
    for (int y = 0; y < PointerShape::kHeight; ++y) {
      for (int x = 0; x < PointerShape::kWidth; ++x) {
        const int screen_x = pointer.x + x;
        const int screen_y = pointer.y + y;
        // Cuts the arrow at the right and bottom edges; a column past the last would otherwise
        // land on the next row.
        if (screen_x >= kWidth || screen_y >= kHeight) continue;
        const char cell = pointer_cell(kArrowPointer, x, y);
        if (cell == ' ') continue;
        picture[static_cast<std::size_t>(screen_y) * kWidth + screen_x] = cell == 'X' ? kBlack : kWhite;
      }
    }
  }
  if (has_pending_) {
    if (picture == pending_) return;
    // The newer picture takes over but the start time stays. With pictures at 100, 110 and 130 ms,
    // the second replaces the first, and at 130 it is written as lasting 30 ms from 100.
    if (clock_ms < pending_ms_ + kShortestFrameMs) {
      pending_ = std::move(picture);
      return;
    }
    write_pending(clock_ms);
  }
  pending_ = std::move(picture);
  pending_ms_ = clock_ms;
  has_pending_ = true;
}

// Writes the pending frame, lasting until `until_ms`, as the rectangle in
// which it differs from what the animation shows already.
void GifWriter::write_pending(std::uint64_t until_ms) {
  if (gif_ == nullptr || !has_pending_) return;
  has_pending_ = false;
  Box box = difference(written_, pending_);
  // Happens when a brief change was replaced by the picture already written; the one unchanged
  // pixel carries the delay.
  if (box.empty()) box = Box{0, 0, 1, 1};  // a frame that only takes time
  GraphicsControlBlock control{};
  // Each frame stays under the next, which is what lets a frame hold only its changed rectangle.
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = hundredths(until_ms - pending_ms_);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, box.left, box.top, box.right - box.left, box.bottom - box.top, false,
                       nullptr) == GIF_ERROR) {
    fail(reason(gif_->Error));
    return;
  }
  for (int y = box.top; y < box.bottom; ++y) {
    GifPixelType* row = &pending_[static_cast<std::size_t>(y) * kWidth + box.left];
    if (EGifPutLine(gif_, row, box.right - box.left) == GIF_ERROR) {
      fail(reason(gif_->Error));
      return;
    }
  }
  written_.swap(pending_);
}

std::string GifWriter::finish(std::uint64_t clock_ms) {
  writing_ = false;
  // Gives the last picture at least the shortest time, and keeps the unsigned subtraction in
  // write_pending from wrapping.
  write_pending(std::max(clock_ms, pending_ms_ + kShortestFrameMs));
  if (gif_ != nullptr) {
    int error = 0;
    // Closing writes the GIF's end, so it can fail too; it must come before the file is put in
    // place.
    if (EGifCloseFile(gif_, &error) == GIF_ERROR && failure_.empty()) failure_ = reason(error);
    gif_ = nullptr;
  }
  if (failure_.empty() && file_.fd() >= 0) failure_ = file_.put_in_place();
  return failure_;
}

int GifWriter::write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  GifWriter& writer = *static_cast<GifWriter*>(gif->UserData);
  int written = 0;
  // write() may take only part of the bytes or be interrupted. A count short of length tells
  // giflib that the write failed.
  while (written < length) {
    const ssize_t n =
        ::write(writer.file_.fd(), bytes + written, static_cast<std::size_t>(length - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      writer.write_errno_ = n < 0 ? errno : EIO;
      break;
    }
    written += static_cast<int>(n);
  }
  return written;
}

// The system's reason for a write that failed, else giflib's words.
std::string GifWriter::reason(int gif_error) const {
  return write_errno_ != 0 ? std::strerror(write_errno_) : GifErrorString(gif_error);
}

// With gif_ null, later frames do nothing, while writing_ stays true so that the caller still
// reaches finish() and hears why.
void GifWriter::fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
  EGifCloseFile(gif_, nullptr);
  gif_ = nullptr;
}

}  // namespace hosts::script
