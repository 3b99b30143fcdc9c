/*
 * Keeps one pointer to the document the host attached and passes the program's reads and saves to
 * it, remembering whether a save has failed.
 */
#include "pc/kept_file.h"

#include <cerrno>
#include <cstdio>

namespace pc {

namespace {

struct KeptFileState {
  KeptFile* file = nullptr;
  bool save_failed = false;
};

KeptFileState state;

}  // namespace

// Replaces the whole state, so a failure with the document before is not charged to this one.
void attach_kept_file(KeptFile* file) { state = KeptFileState{file, false}; }

bool kept_file_attached() { return state.file != nullptr; }

std::string kept_file_name() { return state.file != nullptr ? state.file->name() : ""; }

bool read_kept_file(std::string& text, std::string& why) {
  if (state.file == nullptr) {
    why = "no document is attached";
    return false;
  }
  return state.file->read(text, why);
}

bool write_kept_file(const std::string& text) {
  if (state.file == nullptr) return false;
  std::string why;
  if (state.file->replace(text, why)) return true;
  if (!state.save_failed) {
    std::fprintf(stderr, "%s: cannot save %s: %s; it stays as it was\n",
                 program_invocation_short_name, state.file->name().c_str(), why.c_str());
  }
  // A later save that succeeds does not clear this; only attaching does.
  state.save_failed = true;
  return false;
}

bool kept_file_save_failed() { return state.save_failed; }

}  // namespace pc
