#include "hosts/web/web_main.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/notes_book.h"
#include "hosts/web/browser_notes.h"
#include "hosts/web/host.h"
#include "hosts/year_option.h"
#include "pc/kept_file.h"
#include "pc/machine.h"

EM_JS(int, web_page_records, (), { return Module.page.recording ? 1 : 0; });
// The visitor's choice of how keys reach the program, made before the run.
EM_JS(void, web_page_set_key_mode, (), { _web_set_key_mode(Module.page.byCharacter ? 1 : 0); });
// The visitor's choice of year: 0 for none, -1 for this year, else the
// year chosen; the years it may be, and a choice refused.
EM_JS(int, web_page_year, (), { return Module.page.year | 0; });
EM_JS(void, web_page_year_range, (int first, int last), { Module.page.yearRange(first, last); });
EM_JS(void, web_page_year_refused, (const char* message), {
  Module.page.yearRefused(UTF8ToString(message));
});

namespace hosts::web {

namespace {

// As the window's and the program's own refusal of a book.
constexpr int kStatusBookRefused = 2;

constexpr int kStatusBadYear = 2;
constexpr int kThisYear = -1;

// Asks the machine for the year the visitor chose, read as veldrin reads
// --year; a year it cannot be ends the run before it starts.
void ask_chosen_year() {
  web_page_year_range(kFirstAskableYear, kLastAskableYear);
  const int chosen = web_page_year();
  if (chosen == 0) return;
  std::string wrong;
  const int year = read_year_option(chosen == kThisYear ? "now" : std::to_string(chosen), wrong);
  if (year == 0) {
    web_page_year_refused(("The calendar cannot show the year " + std::to_string(chosen) +
                           ": it shows " + askable_years() + ".")
                              .c_str());
    std::exit(kStatusBadYear);
  }
  pc::ask_year(year);
}

}  // namespace

void web_main(int (*program)(), BrowserNotes::FileAdder add_notes_file) {
  // Before the recording, which states it.
  ask_chosen_year();
  WebHost host;
  web_page_set_key_mode();
  BrowserNotes notes;
  if (BrowserNotes::offered()) {
    if (add_notes_file != nullptr) notes.add_imported(add_notes_file);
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
