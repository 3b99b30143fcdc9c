/*
 * Escapes text byte by byte and wraps it, shortened if need be, in quotes.
 */
#include "hosts/quoted.h"

namespace hosts {

std::string escaped(const std::string& text) {
  static const char kHexDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, 0xC3 would be negative and index outside kHexDigits.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else if (byte == 0) {
      out += "\\0";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xF];
    }
  }
  return out;
}

std::string quoted(const std::string& text) {
  if (text.size() <= kQuotedBytes) return "\"" + escaped(text) + "\"";
  // Cutting before escaping keeps escapes whole; the ellipsis, added afterwards, stays unescaped
  // UTF-8.
  return "\"" + escaped(text.substr(0, kQuotedBytes)) + "\xE2\x80\xA6\"";
}

}  // namespace hosts
