/*
 * Words the size limit and the refusal as strings, and leaves printing them to the caller.
 */
#include "hosts/notes_book.h"

namespace hosts {

std::string notes_book_size_fault(std::uint64_t bytes) {
  if (bytes <= kNotesBookMaxBytes) return "";
  // Shifting right by 20 turns bytes into MiB.
  return "larger than " + std::to_string(kNotesBookMaxBytes >> 20) + " MiB";
}

std::string notes_book_refusal(const std::string& program, const std::string& shown_name,
                               const std::string& why) {
  return program + ": cannot keep notes in " + shown_name + ": " + why + "\n";
}

}  // namespace hosts
