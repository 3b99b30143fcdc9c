/*
 * Decides before a replay whether a shot could be written, and during it either writes the picture
 * or compares it with the one lying there. shot_refusal() and take_shot() branch alike on
 * Overwrite and on picture_there(), so the first must ask about the same name and the same
 * Replacing value the second writes with. The comparison is made on colours: the PNG is decoded to
 * RGB and held against the palette entries of the video memory's pixels.
 */
#include "hosts/script/shot_check.h"

#include <png.h>
#include <sys/stat.h>

#include <vector>

#include "hosts/palette.h"
#include "hosts/quoted.h"
#include "hosts/screenshot.h"

namespace hosts::script {

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

// A regular file of someone else's at `name`: what a shot compares with.
bool picture_there(const std::string& name) {
  // lstat() looks at a link itself, so a symbolic link does not count as a picture here. The
  // search below depends on the exact wording of screenshot_refusal().
  struct stat status {};
  return lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         screenshot_refusal(name).find("it exists already") != std::string::npos;
}

}  // namespace

std::string replayed_name(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // With no dot, or only a leading one, the suffix goes last: ".png" becomes ".png-replay".
  if (dot == std::string::npos || dot == 0) return name + "-replay";
  return name.substr(0, dot) + "-replay" + name.substr(dot);
}

std::string shot_refusal(const std::string& name, ExistingShots existing) {
  if (existing == ExistingShots::Overwrite) return screenshot_refusal(name, Replacing::RegularFile);
  if (!picture_there(name)) return screenshot_refusal(name);
  // Checked: the replay's picture may need the name beside it, where an
  // earlier replay's picture may lie.
  return screenshot_refusal(replayed_name(name), Replacing::ScreenPicture);
}

std::int64_t differing_pixels(const pc::VideoMemory& video, const std::string& path,
                              std::string& why) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    why = image.message;
    return -1;
  }
  if (image.width != kWidth || image.height != kHeight) {
    // A successful begin leaves libpng holding read state, which must be released when the read is
    // not finished.
    png_image_free(&image);
    why = "it is " + std::to_string(image.width) + "×" + std::to_string(image.height) +
          ", not 640×480";
    return -1;
  }
  // The format must be set before PNG_IMAGE_SIZE is taken, as it decides the bytes per pixel: 640
  // × 480 × 3 = 921600.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    why = image.message;
    png_image_free(&image);
    return -1;
  }
  std::int64_t differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t* row = video.row(y);
    const png_byte* shown = &rgb[static_cast<std::size_t>(y) * kWidth * 3];
    for (int x = 0; x < kWidth; ++x) {
      // The mask keeps the index within 0 to 15. Two indexes with equal colours count as the same
      // pixel.
      const Rgb& colour = kPalette[row[x] & 0x0F];
      if (shown[3 * x] != colour.r || shown[3 * x + 1] != colour.g || shown[3 * x + 2] != colour.b) {
        ++differing;
      }
    }
  }
  return differing;
}

ShotOutcome take_shot(const pc::VideoMemory& video, const std::string& name,
                      ExistingShots existing) {
  ShotOutcome outcome;
  if (existing == ExistingShots::Overwrite) {
    outcome.failure = write_screenshot(video, name, Replacing::RegularFile);
    return outcome;
  }
  if (!picture_there(name)) {
    outcome.failure = write_screenshot(video, name);
    return outcome;
  }
  std::string why;
  const std::int64_t differing = differing_pixels(video, name, why);
  // An unreadable picture gives -1, not 0, so it takes the path of a differing one below.
  if (differing == 0) {
    outcome.notice = quoted(name) + " shows the same picture";
    return outcome;
  }
  const std::string beside = replayed_name(name);
  outcome.failure = write_screenshot(video, beside, Replacing::ScreenPicture);
  // When the picture beside cannot be written, differed stays false and only the failure is
  // reported.
  if (!outcome.failure.empty()) return outcome;
  outcome.differed = true;
  outcome.notice = differing < 0 ? quoted(name) + " cannot be compared (" + why +
                                       "); the replay's picture is in " + quoted(beside)
                                 : quoted(name) + " differs in " + std::to_string(differing) +
                                       (differing == 1 ? " pixel" : " pixels") +
                                       "; the replay's picture is in " + quoted(beside);
  return outcome;
}

}  // namespace hosts::script
