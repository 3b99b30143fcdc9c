// What every host says and checks of the notes book before the program
// reads it: the largest book it takes, and the line that refuses one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hosts {

// The largest book a host takes, in bytes.
inline constexpr std::size_t kNotesBookMaxBytes = std::size_t{64} << 20;

// Why a book of `bytes` bytes is not taken ("larger than 64 MiB"); empty
// when it may be.
std::string notes_book_size_fault(std::uint64_t bytes);

// The line, with its line end, that says on standard error that `program`
// keeps no notes in the book `shown_name` (quoted already): "PROGRAM:
// cannot keep notes in NAME: WHY".
std::string notes_book_refusal(const std::string& program, const std::string& shown_name,
                               const std::string& why);

}  // namespace hosts
