// What a character of typed or pasted text becomes on a keyboard that
// types ASCII alone: itself when it is ASCII, its base letter when it is a
// Latin letter with an accent or another mark (é → e, ü → u, ß → ss,
// Ł → L), nothing when it is a mark that belongs to the letter before it.
#pragma once

#include <optional>
#include <string_view>

namespace pc {

// The ASCII text that stands for `character` (a Unicode code point):
// ASCII characters stand for themselves, control characters included; the
// letters of Latin-1 and Latin Extended-A, Romanian's comma letters and
// the capital sharp s fold as in the table in folding.cpp, and the
// no-break spaces are spaces; the combining marks (U+0300 to U+036F) give
// the empty text, since in decomposed text they follow the letter they
// sit on. None for any other character: it has no ASCII form.
std::optional<std::string_view> folded_character(char32_t character);

}  // namespace pc
