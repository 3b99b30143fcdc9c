// The notes book kept in the browser's storage, as the machine's kept file
// (pc/kept_file.h). Its text is held by the page (notes.js), which hands a
// run that keeps notes a store of its own as Module.notes: the book in
// this browser, or a file the visitor imports, which the page keeps in
// the book's place once the program has taken it.
#pragma once

#include <string>

#include "pc/kept_file.h"

namespace hosts::web {

class BrowserNotes final : public pc::KeptFile {
 public:
  // Whether the page keeps notes for this run; without, attach none.
  static bool offered();

  // "the notes book in this browser", or an imported file's name quoted.
  std::string name() const override;

  // Why the store's text is not taken as a book (hosts/notes_book.h),
  // measured without copying it; empty when it may be.
  std::string size_fault();

  // The store's text, read afresh from the page.
  bool read(std::string& text, std::string& why) override;

  // Stores `text` as the whole book; the page's store leaves the book as
  // it was when it cannot (the browser's storage is full), and the page
  // says so.
  bool replace(const std::string& text, std::string& why) override;
};

}  // namespace hosts::web
