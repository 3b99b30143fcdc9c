#include "hosts/web/redaction.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

#include "hosts/picture_fingerprint.h"
#include "hosts/script/rewrite.h"
#include "hosts/script/schedule.h"
#include "hosts/script/script.h"
#include "pc/host.h"
#include "pc/machine.h"

EM_JS(void, web_page_redacted, (const char* text), { Module.page.redacted(UTF8ToString(text)); });

namespace hosts::web {

namespace {

using script::ReplaySchedule;
using script::ScriptEvent;

// The replay's host: no display of its own and no time but the program's
// clock; a shot is passed over, and each check pins the fingerprint of the
// picture where it falls due.
class RedactionReplay : public pc::Host {
 public:
  RedactionReplay(std::istream& text, const script::ScriptSummary& summary)
      : schedule_(text, summary, [this](const ScriptEvent& event) {
          if (event.kind == ScriptEvent::Kind::Check) {
            pinned_[event.line] = picture_fingerprint(pc::video_memory());
          }
        }) {}

  std::string open_display() override {
    if (schedule_.summary().no_display) return "the script asked for no display";
    schedule_.open_display();
    return "";
  }
  void close_display() override {}
  void take_input() override {
    if (pc::clock_ms() < schedule_.next_due_ms()) return;
    if (schedule_.take_due(pc::clock_ms()) || !schedule_.error().empty()) {
      finish(schedule_.error().empty() ? script::kStatusScriptEnded : script::kStatusBadScript);
    }
  }
  bool present(const pc::VideoMemory&, pc::PointerPlace) override { return true; }
  double now_ms() override { return static_cast<double>(pc::clock_ms()); }
  bool wait(double) override { return false; }
  std::uint64_t input_due_ms() const override { return schedule_.next_due_ms(); }
  bool keystroke_may_come() const override { return schedule_.keystroke_may_come(); }
  bool has_console() const override { return false; }

  // The checks still to come see the program's last picture.
  void program_ended() { schedule_.program_ended(); }
  void hand_over(const script::RewrittenScript& rewritten) {
    rewritten_ = &rewritten;
  }
  [[noreturn]] void finish(int status) {
    web_page_redacted(rewritten_->text(pinned_).c_str());
    std::exit(status);
  }

 private:
  ReplaySchedule schedule_;
  std::map<std::uint64_t, std::uint64_t> pinned_;
  const script::RewrittenScript* rewritten_ = nullptr;
};

}  // namespace

void redact_recording(const std::string& recording, int (*program)()) {
  std::istringstream original(recording);
  const script::RewrittenScript rewritten =
      script::rewrite_script(original, script::Rewriting::Redact);
  std::istringstream replayed(rewritten.replayed_text());
  script::ScriptSummary summary;
  std::string error;
  // The redacted lines read as the recording did: only typed text changed.
  if (!script::check_script(replayed, summary, error)) std::exit(script::kStatusBadScript);
  pc::ask_year(summary.year);
  RedactionReplay host(replayed, summary);
  host.hand_over(rewritten);
  const int status = pc::run_program(host, program);
  host.program_ended();
  host.finish(status);
}

}  // namespace hosts::web
