// The headless host: no window, a virtual clock, and input from a script.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <istream>
#include <memory>
#include <string>
#include <utility>

#include "pc/host.h"
#include "pc/machine.h"
#include "hosts/script/schedule.h"
#include "hosts/script/script.h"
#include "hosts/script/shot_check.h"

namespace hosts::script {

// The clock is the machine's (Machine::clock_ms): it starts at 0 and
// advances 1 ms on every mouse read and by the requested amount on every
// delay; a keyboard check leaves it. Script events fall due by the replay's
// schedule (hosts/script/schedule.h), which reads the script only as far as
// the clock needs. When the clock passes the script's end while the program
// still runs, `on_script_end` is called once (the runner ends the process
// with status 3). A screenshot that cannot be written, or a line that has gone bad since
// the script was checked, is reported to `on_failure` with a message that
// names the script line.
class ScriptHost : public pc::Host {
 public:
  // `script` is read from where it stands; `summary` is what check_script
  // found in it.
  ScriptHost(std::unique_ptr<std::istream> script, const ScriptSummary& summary,
             std::function<void()> on_script_end,
             std::function<void(const std::string&)> on_failure = {});

  std::string open_display() override;
  void close_display() override {}
  // Inline, and nothing more than a comparison until something falls due.
  void take_input() override {
    if (pc::clock_ms() >= schedule_.next_due_ms()) catch_up();
  }
  // Hands the picture to whoever watches it (an animation being written).
  bool present(const pc::VideoMemory& video, pc::PointerPlace pointer) override {
    if (on_present_) on_present_(video, pointer);
    return true;
  }
  // What a shot does with a picture already at its name (checked against
  // the replay unless told otherwise); notices of what it found go to
  // `on_notice`.
  void treat_existing_shots(ExistingShots existing,
                            std::function<void(const std::string&)> on_notice) {
    existing_shots_ = existing;
    on_notice_ = std::move(on_notice);
  }
  // True once a shot found a picture that differs from the replay's.
  bool a_shot_differed() const { return a_shot_differed_; }

  // What the host does with the script's checks: compares each with the
  // picture, the first that does not hold going to `on_check_differs`
  // with the last that held (none: a line of 0) and no later one
  // compared; or, pinning, keeps the picture's fingerprint at each.
  enum class Checks { Compare, Pin };
  struct CheckPlace {
    std::uint64_t line = 0;
    std::uint64_t time_ms = 0;
  };
  void compare_checks(
      std::function<void(const CheckPlace& differs, const CheckPlace& last_held)> on_check_differs) {
    on_check_differs_ = std::move(on_check_differs);
  }
  void pin_checks() { checks_ = Checks::Pin; }
  bool a_check_differed() const { return a_check_differed_; }
  // Pinning: the fingerprint at each check, by its line.
  const std::map<std::uint64_t, std::uint64_t>& pinned_checks() const { return pinned_; }
  // The program has ended: the checks still to come are carried out on
  // its last picture.
  void program_ended() { schedule_.program_ended(); }

  // From now on each picture the machine shows is handed to `on_present`.
  void watch_pictures(std::function<void(const pc::VideoMemory&, pc::PointerPlace)> on_present) {
    on_present_ = std::move(on_present);
  }
  std::uint64_t input_due_ms() const override { return schedule_.next_due_ms(); }
  // The host's time is the program's clock, and nothing comes by waiting.
  double now_ms() override { return static_cast<double>(pc::clock_ms()); }
  bool wait(double) override { return false; }
  bool keystroke_may_come() const override { return schedule_.keystroke_may_come(); }
  // The script types on the machine's keyboard, with or without a display.
  bool has_console() const override { return false; }

 private:
  // Delivers every event due by the machine's clock.
  void catch_up();
  // A shot or a check, which falls to the host.
  void carry_out(const ScriptEvent& event);
  void check(const ScriptEvent& event);
  void report(const std::string& failure);
  // A line gone bad since the check, once.
  void report_bad_line();

  std::unique_ptr<std::istream> script_;
  ReplaySchedule schedule_;
  std::function<void()> on_script_end_;
  std::function<void(const std::string&)> on_failure_;
  std::function<void(const pc::VideoMemory&, pc::PointerPlace)> on_present_;
  ExistingShots existing_shots_ = ExistingShots::Check;
  std::function<void(const std::string&)> on_notice_;
  bool a_shot_differed_ = false;
  bool reported_bad_line_ = false;
  Checks checks_ = Checks::Compare;
  std::function<void(const CheckPlace&, const CheckPlace&)> on_check_differs_;
  bool a_check_differed_ = false;
  CheckPlace last_held_;
  std::map<std::uint64_t, std::uint64_t> pinned_;
};

}  // namespace hosts::script
