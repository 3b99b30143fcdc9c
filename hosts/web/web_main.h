// The page's runs of the program, one per module instance: the visitor's
// (web_main.cpp) and a recording's replay (replay_main.cpp), which is a
// module of its own, fetched only when the page opens a recording, since
// the script reader's streams weigh more than the rest of the page.
#pragma once

#include "hosts/web/browser_notes.h"

namespace hosts::web {

// Runs `program` on the web host with the visitor's input, recorded when
// the page asks, and ends the run with its status (the program's first
// wait has already handed the browser main's return, so the end reaches
// the page through exit). The page's notes book is attached when the page
// keeps one, or once the page starts keeping one during the run; a file
// the page imports has its days added by `add_notes_file`, the
// program's rule, in the module that has it (import.wasm; the page's own
// passes none, and the page starts no import in it).
[[noreturn]] void web_main(int (*program)(), BrowserNotes::FileAdder add_notes_file);

// Runs `program` on the recording the page hands over, as web_main does.
// A bad recording is refused with the replay runner's message and status
// before the program starts.
[[noreturn]] void web_replay_main(int (*program)());

}  // namespace hosts::web
