// A picture's fingerprint: one 64-bit number for the 640×480 colour
// indexes, the same on every machine and in every host, so that a replay
// can tell whether it shows the recorded picture from a line of about 20
// bytes. Two pictures with one fingerprint are the same but for a chance
// of one in 2^64; a fingerprint says nothing of how far two pictures are
// apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pc/video_memory.h"

namespace hosts {

std::uint64_t picture_fingerprint(const pc::VideoMemory& video);

// As a script writes it: sixteen hexadecimal digits, in small letters.
std::string fingerprint_text(std::uint64_t fingerprint);
// Sixteen hexadecimal digits, in small or capital letters; none otherwise.
std::optional<std::uint64_t> fingerprint_from_text(std::string_view text);

}  // namespace hosts
