#include "hosts/web/web_main.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "hosts/notes_book.h"
#include "hosts/web/browser_notes.h"
#include "hosts/web/host.h"
#include "pc/kept_file.h"
#include "pc/machine.h"

EM_JS(int, web_page_records, (), { return Module.page.recording ? 1 : 0; });
// The visitor's choice of how keys reach the program, made before the run.
EM_JS(void, web_page_set_key_mode, (), { _web_set_key_mode(Module.page.byCharacter ? 1 : 0); });

namespace hosts::web {

namespace {

// As the window's and the program's own refusal of a book.
constexpr int kStatusBookRefused = 2;

}  // namespace

void web_main(int (*program)(), BrowserNotes::FileAdder add_notes_file) {
  WebHost host;
  web_page_set_key_mode();
  BrowserNotes notes;
  if (BrowserNotes::offered()) {
    notes.add_imported(add_notes_file);
    // Refused as the window refuses a book, before the program runs.
    const std::string why = notes.size_fault();
    if (!why.empty()) {
      std::fprintf(stderr, "%s", notes_book_refusal("veldrin", notes.name(), why).c_str());
      std::exit(kStatusBookRefused);
    }
    pc::attach_kept_file(&notes);
  } else {
    host.attach_kept_file_when_asked(&notes);
  }
  if (web_page_records() != 0) host.recording().start();
  pc::read_screen(&host.screen_reader());
  const int status = pc::run_program(host, program);
  pc::read_screen(nullptr);
  host.recording().stop();
  std::exit(status);
}

}  // namespace hosts::web
