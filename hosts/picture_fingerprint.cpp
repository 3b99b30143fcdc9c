/*
 * Hashes a picture's colour indexes into 64 bits and converts that number to and from text. Both
 * conversions put the highest digit first, so a value survives the round trip. Changing the hash
 * or the pixel order would make fingerprints already written stop matching.
 */
#include "hosts/picture_fingerprint.h"

#include <cstddef>

namespace hosts {

namespace {

constexpr int kDigits = 16;

}  // namespace

// FNV-1a over the indexes, row after row from the top, a byte each.
std::uint64_t picture_fingerprint(const pc::VideoMemory& video) {
  constexpr std::uint64_t kOffsetBasis = 0xcbf29ce484222325ULL;
  constexpr std::uint64_t kPrime = 0x100000001b3ULL;
  std::uint64_t hash = kOffsetBasis;
  for (int y = 0; y < pc::VideoMemory::kHeight; ++y) {
    const std::uint8_t* row = video.row(y);
    for (int x = 0; x < pc::VideoMemory::kWidth; ++x) hash = (hash ^ row[x]) * kPrime;
  }
  return hash;
}

std::string fingerprint_text(std::uint64_t fingerprint) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string text(kDigits, '0');
  // Fills from the right, lowest four bits first: 0x1f gives fourteen zeros, then "1f".
  for (int i = kDigits - 1; i >= 0; --i, fingerprint >>= 4) {
    text[static_cast<std::size_t>(i)] = kHex[fingerprint & 0xF];
  }
  return text;
}

std::optional<std::uint64_t> fingerprint_from_text(std::string_view text) {
  // Sixteen digits of four bits fill the value exactly, so the shift below loses none.
  if (text.size() != kDigits) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<std::uint64_t>(digit);
  }
  return value;
}

}  // namespace hosts
