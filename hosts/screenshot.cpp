#include "hosts/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hosts/quoted.h"

namespace hosts {

namespace {

// What the encoder meets while it writes. libpng reports an error by
// calling back and then jumping out; it prints nothing of its own.
struct PngWriting {
  FILE* file = nullptr;
  int write_errno = 0;  // why a write failed, when one did
};

void on_png_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void on_png_warning(png_structp, png_const_charp) {}

void write_png_data(png_structp png, png_bytep data, png_size_t length) {
  PngWriting& writing = *static_cast<PngWriting*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fwrite(data, 1, length, writing.file) != length) {
    writing.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "write");
  }
}

void flush_png_data(png_structp png) {
  PngWriting& writing = *static_cast<PngWriting*>(png_get_io_ptr(png));
  errno = 0;
  if (std::fflush(writing.file) != 0) {
    writing.write_errno = errno != 0 ? errno : EIO;
    png_error(png, "flush");
  }
}

// Encodes the screen into an open file. libpng reports errors by longjmp,
// so nothing with a destructor may live in this function's frame.
bool encode_png(PngWriting& writing, const pc::VideoMemory& video) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &writing, on_png_error, on_png_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &writing, write_png_data, flush_png_data);
  png_set_IHDR(png, info, pc::VideoMemory::kWidth, pc::VideoMemory::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[kPalette.size()];
  for (std::size_t i = 0; i < kPalette.size(); ++i) {
    colours[i] = {kPalette[i].r, kPalette[i].g, kPalette[i].b};
  }
  png_set_PLTE(png, info, colours, static_cast<int>(kPalette.size()));
  png_write_info(png, info);
  for (int y = 0; y < pc::VideoMemory::kHeight; ++y) png_write_row(png, video.row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

constexpr const char* kScreenshot = "a screenshot";

// Writes the PNG into the new file `fd` through a descriptor of its own.
// Returns an empty string, or why not.
std::string write_png_file(int fd, const pc::VideoMemory& video) {
  PngWriting writing;
  const int own_fd = dup(fd);
  writing.file = own_fd >= 0 ? fdopen(own_fd, "wb") : nullptr;
  if (writing.file == nullptr) {
    const std::string reason = std::strerror(errno);
    if (own_fd >= 0) close(own_fd);
    return reason;
  }
  const bool encoded = encode_png(writing, video);
  errno = 0;
  const bool closed = std::fclose(writing.file) == 0;
  const int close_errno = errno != 0 ? errno : EIO;
  if (!encoded) {
    return writing.write_errno != 0 ? std::strerror(writing.write_errno)
                                    : "the PNG encoder failed";
  }
  return closed ? "" : std::strerror(close_errno);
}

}  // namespace

std::string screenshot_refusal(const std::string& path, Replacing replacing) {
  const std::string reason = output_refusal(path, kScreenshot, replacing);
  return reason.empty() ? "" : "cannot write " + quoted(path) + ": " + reason;
}

std::string write_screenshot(const pc::VideoMemory& video, const std::string& path,
                             Replacing replacing) {
  OutputFile file(kScreenshot);
  std::string reason = file.create(path, replacing);
  if (reason.empty()) reason = write_png_file(file.fd(), video);
  if (reason.empty()) reason = file.put_in_place();
  return reason.empty() ? "" : "cannot write " + quoted(path) + ": " + reason;
}

}  // namespace hosts
