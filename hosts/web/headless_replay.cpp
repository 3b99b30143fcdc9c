/*
 * Runs the program against a script with nothing shown, collecting fingerprints of its pictures.
 * replay_headless sets the year, builds the host and runs the program; as the clock advances,
 * take_input has the schedule deliver what is due, and the callback pins the checks among it. Both
 * endings, the script's and the program's, meet in end(), which hands over the pins and exits.
 */
#include "hosts/web/headless_replay.h"

#include <cstdlib>
#include <string>

#include "hosts/picture_fingerprint.h"
#include "hosts/script/schedule.h"
#include "pc/host.h"
#include "pc/machine.h"

namespace hosts::web {

namespace {

using script::ScriptEvent;

// No time but the program's clock; each check pins the fingerprint of the
// picture where it falls due.
class HeadlessReplay : public pc::Host {
 public:
  // pinned_ is constructed after schedule_, so the callback must not run before this constructor
  // is done.
  HeadlessReplay(std::istream& script, const script::ScriptSummary& summary,
                 const std::function<void(const PinnedChecks&)>& finish)
      : schedule_(script, summary,
                  [this](const ScriptEvent& event) {
                    if (event.kind == ScriptEvent::Kind::Check) {
                      pinned_[event.line] = picture_fingerprint(pc::video_memory());
                    }
                  }),
        finish_(finish) {}

  std::string open_display() override {
    if (schedule_.summary().no_display) return "the script asked for no display";
    schedule_.open_display();
    return "";
  }
  void close_display() override {}
  void take_input() override {
    if (pc::clock_ms() < schedule_.next_due_ms()) return;
    const bool ended = schedule_.take_due(pc::clock_ms());
    // Tested before `ended`: end() does not return, so the status of a bad script wins over the
    // ordinary one.
    if (!schedule_.error().empty()) end(script::kStatusBadScript);
    if (ended) end(script::kStatusScriptEnded);
  }
  bool present(const pc::VideoMemory&, pc::PointerPlace) override { return true; }
  double now_ms() override { return static_cast<double>(pc::clock_ms()); }
  bool wait(double) override { return false; }
  std::uint64_t input_due_ms() const override { return schedule_.next_due_ms(); }
  bool keystroke_may_come() const override { return schedule_.keystroke_may_come(); }
  bool has_console() const override { return false; }

  // The program has ended: the checks still to come see its last picture.
  [[noreturn]] void program_ended(int status) {
    schedule_.program_ended();
    end(status);
  }

 private:
  [[noreturn]] void end(int status) {
    finish_(pinned_);
    std::exit(status);
  }

  script::ReplaySchedule schedule_;
  // A reference is enough: replay_headless leaves by std::exit, which does not unwind the stack,
  // so the caller's function is still there when end() calls it.
  const std::function<void(const PinnedChecks&)>& finish_;
  PinnedChecks pinned_;
};

}  // namespace

void replay_headless(std::istream& script, const script::ScriptSummary& summary, int (*program)(),
                     const std::function<void(const PinnedChecks&)>& finish) {
  pc::ask_year(summary.year);
  HeadlessReplay host(script, summary, finish);
  host.program_ended(pc::run_program(host, program));
}

}  // namespace hosts::web
