// veldrin-icon SIZE FILE: writes the program's icon (hosts/icon.h) as a
// SIZE×SIZE RGBA PNG, each of its pixels a SIZE/32 square, so that the
// installed icons show the window's pixels crisply at every size. SIZE is a
// whole multiple of the icon's 32 pixels.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "hosts/icon.h"

namespace {

// The icon enlarged by `scale`, as RGBA rows from its ARGB pixels.
std::vector<png_byte> enlarged(const hosts::IconPixels& icon, int scale) {
  const int size = hosts::kIconSize * scale;
  std::vector<png_byte> rgba;
  rgba.reserve(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const uint32_t argb = icon[(y / scale) * hosts::kIconSize + x / scale];
      rgba.push_back(static_cast<png_byte>(argb >> 16));
      rgba.push_back(static_cast<png_byte>(argb >> 8));
      rgba.push_back(static_cast<png_byte>(argb));
      rgba.push_back(static_cast<png_byte>(argb >> 24));
    }
  }
  return rgba;
}

// libpng reports an error by jumping back into this function, which holds
// nothing that needs destroying.
bool write_rows(png_structp png, png_infop info, std::FILE* file, int size, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

bool write_icon(const char* path, int scale) {
  const int size = hosts::kIconSize * scale;
  std::vector<png_byte> rgba = enlarged(hosts::icon_pixels(), scale);
  std::vector<png_bytep> rows;
  for (int y = 0; y < size; ++y) rows.push_back(&rgba[static_cast<size_t>(y) * size * 4]);

  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = info != nullptr && write_rows(png, info, file, size, rows.data());
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size <= 0 || size % hosts::kIconSize != 0) {
    std::fprintf(stderr, "usage: veldrin-icon SIZE FILE (SIZE a multiple of %d)\n",
                 hosts::kIconSize);
    return 2;
  }
  if (!write_icon(argv[2], size / hosts::kIconSize)) {
    std::fprintf(stderr, "veldrin-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
