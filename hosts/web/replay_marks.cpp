/*
 * Replays a recording headless with a screen reader that ignores screens and sentences and notes
 * only happenings, each with the clock reading at that moment. The marks gather as JSON entries
 * and go to the page in one call, from the callback given to the replay.
 */
#include "hosts/web/replay_marks.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "hosts/script/schedule.h"
#include "hosts/script/script.h"
#include "hosts/web/headless_replay.h"
#include "pc/machine.h"
#include "pc/screen_items.h"

// The marks as JSON, [[kind, clock ms], ...], kind "opened" or "printed".
EM_JS(void, web_page_replay_marks, (const char* marks, double length_ms), {
  Module.page.replayMarks(JSON.parse(UTF8ToString(marks)), length_ms);
});

namespace hosts::web {

namespace {

// Keeps the clock reading of each happening it is told of.
class MarkReader : public pc::ScreenReader {
 public:
  void screen_changed(const pc::Screen&) override {}
  void announced(const char*) override {}
  void happened(pc::Happening happening) override {
    char mark[48];
    // A comma goes before each mark but the first, as in ["opened",1200],["printed",3400]. The
    // longest, with a 20-digit clock, takes 33 characters and the closing null, so it fits in 48.
    std::snprintf(mark, sizeof mark, "%s[\"%s\",%llu]", marks_.empty() ? "" : ",",
                  happening == pc::Happening::Printed ? "printed" : "opened",
                  static_cast<unsigned long long>(pc::clock_ms()));
    marks_ += mark;
  }
  std::string json() const { return "[" + marks_ + "]"; }

 private:
  std::string marks_;
};

}  // namespace

void mark_recording(const std::string& recording, int (*program)()) {
  std::istringstream script(recording);
  script::ScriptSummary summary;
  std::string error;
  if (!script::check_script(script, summary, error)) std::exit(script::kStatusBadScript);
  static MarkReader reader;
  // Set before the replay starts, or early happenings would go unmarked.
  pc::read_screen(&reader);
  replay_headless(script, summary, program, [&](const PinnedChecks&) {
    web_page_replay_marks(reader.json().c_str(), static_cast<double>(summary.end_ms));
  });
}

}  // namespace hosts::web
