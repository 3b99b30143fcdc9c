// The characters both fonts have glyphs for: printable ASCII.
#pragma once

namespace graphlib {

constexpr unsigned char kFirstPrintable = ' ';
constexpr unsigned char kLastPrintable = '~';
constexpr int kPrintableCount = kLastPrintable - kFirstPrintable + 1;

}  // namespace graphlib
