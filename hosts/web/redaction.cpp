/*
 * Rewrites a recording with its typed text redacted, replays the result headless to get its checks
 * anew, and hands the page the finished text.
 */
#include "hosts/web/redaction.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

#include "hosts/script/rewrite.h"
#include "hosts/script/schedule.h"
#include "hosts/script/script.h"
#include "hosts/web/headless_replay.h"

EM_JS(void, web_page_redacted, (const char* text), { Module.page.redacted(UTF8ToString(text)); });

namespace hosts::web {

void redact_recording(const std::string& recording, int (*program)()) {
  std::istringstream original(recording);
  const script::RewrittenScript rewritten =
      script::rewrite_script(original, script::Rewriting::Redact);
  std::istringstream replayed(rewritten.replayed_text());
  script::ScriptSummary summary;
  std::string error;
  // The redacted lines read as the recording did: only typed text changed.
  if (!script::check_script(replayed, summary, error)) std::exit(script::kStatusBadScript);
  // The text can be put together only with the checks this replay pins, so the page is given it
  // from the callback and not before.
  replay_headless(replayed, summary, program, [&](const PinnedChecks& pinned) {
    web_page_redacted(rewritten.text(pinned).c_str());
  });
}

}  // namespace hosts::web
