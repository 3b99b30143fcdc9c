// Text from a script or a user, made safe to show on a terminal, so that a
// message cannot carry control sequences.
#pragma once

#include <cstddef>
#include <string>

namespace hosts {

// A message quotes at most this many bytes of the text it is about.
constexpr std::size_t kQuotedBytes = 60;

// Every byte that is not printable ASCII as an escape (\0, \t, \x1b,
// \xc3), and \ and " escaped too.
std::string escaped(const std::string& text);

// The escaped text in double quotes, cut after kQuotedBytes bytes with
// "…" before the closing quote: "jump", "aaaa…".
std::string quoted(const std::string& text);

}  // namespace hosts
