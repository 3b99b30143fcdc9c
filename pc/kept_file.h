// The one document the user chose to keep the program's data in, offered
// to the program like a disk of its own. To the machine it is just text;
// what the text means is the program's business. A host that keeps such a
// document implements KeptFile and attaches it before the program runs;
// without one attached the program sees none and keeps nothing.
#pragma once

#include <string>

namespace pc {

class KeptFile {
 public:
  virtual ~KeptFile() = default;

  // How messages name the document, safe to show on a terminal (a path in
  // quotes, say).
  virtual std::string name() const = 0;

  // The document's whole text. False, with `why` a plain reason, when it
  // cannot be read.
  virtual bool read(std::string& text, std::string& why) = 0;

  // Replaces the whole text with `text`, all or nothing: when it returns
  // false, with `why` a plain reason, the document holds what it held
  // before.
  virtual bool replace(const std::string& text, std::string& why) = 0;
};

// Attaches `file` (not owned; it must outlive the run), or detaches with
// null. Attaching starts afresh: no save has failed yet.
void attach_kept_file(KeptFile* file);

bool kept_file_attached();

// The attached document's name; empty when none is attached.
std::string kept_file_name();

// The attached document's whole text. False, with `why`, when it cannot be
// read or none is attached.
bool read_kept_file(std::string& text, std::string& why);

// Replaces the attached document's text. When that fails, the first time
// in a run says so once on standard error with the reason and marks the
// run as failed (kept_file_save_failed); the program goes on, the document
// as it was. Returns whether the text was saved; false when none is
// attached.
bool write_kept_file(const std::string& text);

// True once a save has failed since the document was attached:
// run_program then ends a run whose result was 0 with 1.
bool kept_file_save_failed();

}  // namespace pc
