// A replay as an animated GIF: each picture the replay shows becomes a
// frame, with the program's arrow drawn where the driver shows it, and
// each frame lasts as long as the program's clock kept it on the screen.
// The 16-colour palette is the GIF's own, so the frames are exact.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/output_file.h"
#include "pc/host.h"
#include "pc/video_memory.h"

struct GifFileType;  // giflib's

namespace hosts::script {

class GifWriter {
 public:
  // A picture kept longer than this (an idle stretch) lasts this long in
  // the animation, so a replay that waits a minute is not a minute to watch.
  static constexpr std::uint64_t kLongestFrameMs = 1000;
  // Pictures closer together than this on the clock are one frame: viewers
  // show frames of less than two hundredths of a second for a tenth.
  static constexpr std::uint64_t kShortestFrameMs = 20;

  // How refusals name it.
  static constexpr const char* kWhat = "the animation";

  GifWriter() = default;
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Starts an animation that loops, for `path`: a new file or an earlier
  // animation there (a GIF, or an empty file), which it replaces only when
  // the animation is whole (hosts/output_file.h). Returns an empty string,
  // or why it cannot.
  std::string open(const std::string& path);
  // From a good open() until finish(), whether or not a write has failed.
  bool writing() const { return writing_; }

  // The picture shown from `clock_ms` of the program's clock on.
  void frame(const pc::VideoMemory& video, pc::PointerPlace pointer, std::uint64_t clock_ms);
  // The replay ended at `clock_ms`: the last frame's time, and the file
  // closed and put in place. Returns an empty string, or why the animation
  // could not be written; then nothing at its name has changed.
  std::string finish(std::uint64_t clock_ms);

 private:
  using Picture = std::vector<std::uint8_t>;  // 640×480 colour indexes
  void write_pending(std::uint64_t until_ms);
  void fail(const std::string& why);
  // giflib's output: the bytes to the new file.
  static int write_bytes(GifFileType* gif, const unsigned char* bytes, int length);
  std::string reason(int gif_error) const;

  GifFileType* gif_ = nullptr;
  OutputFile file_{kWhat};
  std::string failure_;
  bool writing_ = false;
  int write_errno_ = 0;  // why the last write failed
  Picture written_;  // the animation's picture after the frames written
  Picture pending_;  // the frame not yet written, whose length is not known
  bool has_pending_ = false;
  std::uint64_t pending_ms_ = 0;
};

}  // namespace hosts::script
