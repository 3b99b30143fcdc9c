// The notes book kept in the browser's storage, as the machine's kept file
// (pc/kept_file.h). Its text is held by the page (notes.js), which hands a
// run that keeps notes a store of its own as Module.notes: the book in
// this browser, or the book with the days of a file the visitor imports
// added, which the page keeps as the book once the program has taken it.
#pragma once

#include <string>
#include <vector>

#include "pc/kept_file.h"

namespace hosts::web {

class BrowserNotes final : public pc::KeptFile {
 public:
  // Whether the page keeps notes for this run; without, attach none.
  static bool offered();

  // The program's rule that adds a file's days to a book
  // (calendar/notesmerge.h): 1 with `result` the new book; else 0 with
  // `asked` the days to choose about (date, the book's page, the file's,
  // three entries a day) or, when none, `result` why nothing changes.
  using FileAdder = int (*)(const std::string& book, const std::string& file,
                            const std::string& choices, std::string* result,
                            std::vector<std::string>* asked);

  // When the page hands this run a file to import, adds its days to the
  // book by `add`: the run then reads the book with them, or, when the
  // file changes nothing (it is over the hosts' limit for a book,
  // hosts/notes_book.h, say) or the visitor has days to choose about
  // first, the book as it was, and the page is told which.
  void add_imported(FileAdder add);

  // "the notes book in this browser", or, for an import, the book with the
  // file's days added, the file named in quotes.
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
