/*
 * Passes the notes book between the program and the page's store, Module.notes, through one shared
 * slot, Module.notesAnswer. answer() copies a text out and empties the slot, so an answer has to
 * be fetched or dropped before the next call that answers. An import is measured, copied, merged
 * with the stored book by the caller's rule, and its outcome told to the page. offered() comes
 * first, since the calls that read and write use Module.notes without testing for it.
 */
#include "hosts/web/browser_notes.h"

#include <emscripten.h>

#include "hosts/notes_book.h"
#include "hosts/quoted.h"

// Each call that answers with text leaves it with the page as
// Module.notesAnswer and returns its length in UTF-8 bytes (-1 for no
// answer); web_notes_answer copies it out.
EM_JS(int, web_notes_offered, (), { return Module.notes ? 1 : 0; });
EM_JS(int, web_notes_file_name, (), {
  Module.notesAnswer = Module.notes.fileName();
  return lengthBytesUTF8(Module.notesAnswer);
});
EM_JS(int, web_notes_read, (), {
  Module.notesAnswer = Module.notes.read();
  return Module.notesAnswer === null ? -1 : lengthBytesUTF8(Module.notesAnswer);
});
EM_JS(int, web_notes_replace, (const char* text, int bytes), {
  Module.notesAnswer = Module.notes.replace(UTF8ToString(text, bytes));
  return lengthBytesUTF8(Module.notesAnswer);
});
EM_JS(int, web_notes_imported, (), {
  Module.notesAnswer = Module.notes.imported();
  return Module.notesAnswer === null ? -1 : lengthBytesUTF8(Module.notesAnswer);
});
EM_JS(int, web_notes_choices, (), {
  Module.notesAnswer = Module.notes.choices();
  return lengthBytesUTF8(Module.notesAnswer);
});
EM_JS(void, web_notes_added, (const char* text, int bytes), {
  Module.notes.added(UTF8ToString(text, bytes));
});
EM_JS(void, web_notes_ask, (const char* date, const char* book, const char* file), {
  Module.notes.ask(UTF8ToString(date), UTF8ToString(book), UTF8ToString(file));
});
EM_JS(void, web_notes_unchanged, (const char* why), { Module.notes.unchanged(UTF8ToString(why)); });
EM_JS(void, web_notes_answer, (char* to, int bytes), {
  stringToUTF8(Module.notesAnswer, to, bytes + 1);
  delete Module.notesAnswer;
});
EM_JS(void, delete_answer, (), { delete Module.notesAnswer; });

namespace hosts::web {

namespace {

// The page's answer of `length` bytes.
std::string answer(int length) {
  // stringToUTF8 ends its text with a NUL, so a 5-byte answer needs 6 bytes here; the resize drops
  // the NUL again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  web_notes_answer(text.data(), length);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

}  // namespace

bool BrowserNotes::offered() { return web_notes_offered() != 0; }

void BrowserNotes::add_imported(FileAdder add) {
  const int length = web_notes_imported();
  // The page has no file to import, so it is told nothing; a length of 0 is an empty file and goes
  // on.
  if (length < 0) return;
  // Measured before it is copied: the visitor may choose a file of any size.
  const std::string too_large = notes_book_size_fault(static_cast<std::uint64_t>(length));
  if (!too_large.empty()) {
    // The text was measured but not fetched, so the page would go on holding it in the slot.
    delete_answer();
    web_notes_unchanged(too_large.c_str());
    return;
  }
  const std::string file = answer(length);
  // The file is copied out first because the choices take over the same slot, as read() does
  // below.
  const std::string choices = answer(web_notes_choices());
  std::string book;
  std::string result;
  std::vector<std::string> asked;
  if (!read(book, result)) {
    web_notes_unchanged(result.c_str());
  } else if (add(book, file, choices, &result, &asked) == 1) {
    web_notes_added(result.data(), static_cast<int>(result.size()));
  } else if (asked.empty()) {
    web_notes_unchanged(result.c_str());
  } else {
    // Six entries make two days, starting at 0 and 3; a last group short of three is passed over.
    for (std::size_t day = 0; day + 2 < asked.size(); day += 3) {
      web_notes_ask(asked[day].c_str(), asked[day + 1].c_str(), asked[day + 2].c_str());
    }
    web_notes_unchanged("");
  }
}

std::string BrowserNotes::name() const {
  const std::string file = answer(web_notes_file_name());
  return file.empty() ? "the notes book in this browser"
                      : "the notes book with " + quoted(file) + " added";
}

std::string BrowserNotes::size_fault() {
  const int length = web_notes_read();
  // Returns before the cast, which would turn -1 into a huge size; read() is what reports this
  // case.
  if (length < 0) return "";
  delete_answer();
  return notes_book_size_fault(static_cast<std::uint64_t>(length));
}

bool BrowserNotes::read(std::string& text, std::string& why) {
  const int length = web_notes_read();
  if (length < 0) {
    why = "the browser lets this page keep nothing";
    return false;
  }
  text = answer(length);
  return true;
}

bool BrowserNotes::replace(const std::string& text, std::string& why) {
  // An empty answer means the book was stored, so success also clears `why`.
  why = answer(web_notes_replace(text.data(), static_cast<int>(text.size())));
  return why.empty();
}

}  // namespace hosts::web
