#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string>

#include "hosts/script/schedule.h"
#include "hosts/web/host.h"
#include "hosts/web/paced_replay.h"
#include "hosts/web/redaction.h"
#include "hosts/web/replay_marks.h"
#include "hosts/web/web_main.h"
#include "pc/machine.h"

// The recording to replay, as the bytes of its file.
EM_JS(int, web_page_replay_length, (), { return Module.page.replayBytes.length; });
EM_JS(void, web_page_replay_copy, (char* to), { HEAPU8.set(Module.page.replayBytes, to); });
// What the page asks of a run with no display: 1 the marks for the
// player's bar, 2 the recording redacted; 0 for the replay it shows.
EM_JS(int, web_page_headless_pass, (), { return ({ marks: 1, redact: 2 })[Module.page.pass] || 0; });
EM_JS(void, web_page_replay_refused, (const char* message), {
  Module.page.replayRefused(UTF8ToString(message));
});

namespace hosts::web {

void web_replay_main(int (*program)()) {
  std::string recording(static_cast<std::size_t>(web_page_replay_length()), '\0');
  web_page_replay_copy(recording.data());
  std::string error;
  const std::unique_ptr<PageReplay> replay = PageReplay::read(recording, error);
  if (!replay) {
    web_page_replay_refused(error.c_str());
    std::exit(script::kStatusBadScript);
  }
  const int pass = web_page_headless_pass();
  if (pass == 1) mark_recording(recording, program);
  if (pass == 2) redact_recording(recording, program);
  pc::ask_year(replay->year());
  WebHost host(replay.get());
  std::exit(pc::run_program(host, program));
}

}  // namespace hosts::web
