// The web host: the machine's picture on a canvas in a browser page, the
// visitor's pointer and keys as the machine's input, the page's clock
// (performance.now) as its time. Built with Emscripten; the page's side
// of it is host.js.
//
// The program runs on the browser's one thread and its blocking calls
// yield to the browser (Asyncify): the host's wait is one asynchronous
// call, which returns when input arrives, when an asked-for animation
// frame comes, or at the wait's end. The picture is put on the canvas at
// most once per animation frame, and only the rows that changed. The page
// finishes the run by asking to quit when it is closed or reloaded; from
// then on the machine waits for nothing, so the program ends before the
// page goes away.
//
// A run may replay a recording instead (paced_replay.h): its input then comes
// from the recording alone, and the host, like the replay runner, cannot
// wait. A run may be recorded (recording.h), and the page's screenshot
// button takes the picture as the machine holds it when the input is
// taken, which is where a replay of the recording takes it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "hosts/web/page_reader.h"
#include "hosts/web/recording.h"
#include "pc/host.h"
#include "pc/kept_file.h"
#include "pc/typist.h"

namespace hosts::web {

// The input of a run that replays a recording (paced_replay.h), in place of the
// visitor's.
class ReplayedInput {
 public:
  virtual ~ReplayedInput() = default;
  // The recording was made where no display could be opened.
  virtual bool no_display() const = 0;
  virtual void display_opens() = 0;
  // Delivers what has fallen due at the clock's new reading. False once
  // the replay is over while the program still runs, and `error` is then
  // empty or says what went wrong.
  virtual bool take_input() = 0;
  virtual const std::string& error() const = 0;
  // The status the run ends with once the replay is over, the runner's.
  virtual int end_status() const = 0;
  virtual bool keystroke_may_come() const = 0;
  // Before this reading of the clock the replay need not be asked (0: ask
  // at every reading).
  virtual std::uint64_t input_due_ms() const = 0;
  // Going as fast as it goes, the replay has the picture put on the page
  // at each of its turns of the page's and where the rush ends, so the
  // host need not show each one.
  virtual bool rushing() const = 0;
  // How the replay, held paused inside take_input, has the host put the
  // picture as it stands on the page.
  void show_pictures_by(std::function<void()> show_picture) {
    show_picture_ = std::move(show_picture);
  }

 protected:
  std::function<void()> show_picture_;
};

class WebHost : public pc::Host {
 public:
  // `replay`, when not null, gives the run's input and must outlive it.
  explicit WebHost(ReplayedInput* replay = nullptr);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  std::string open_display() override;
  void close_display() override;
  void take_input() override;
  bool present(const pc::VideoMemory& video, pc::PointerPlace pointer) override;
  double now_ms() override;
  bool wait(double deadline_ms) override;
  bool keystroke_may_come() const override;
  std::uint64_t input_due_ms() const override { return replay_ ? replay_->input_due_ms() : 0; }
  bool has_console() const override { return replay_ == nullptr; }

  // What the page's controls ask, handed over with its input.
  void screenshot(const std::string& name);
  // Attaches `notes` as the machine's kept file when the page's input
  // asks (it started keeping notes during the run); it must outlive the
  // run.
  void attach_kept_file_when_asked(pc::KeptFile* notes);
  void attach_asked_kept_file();
  PageRecording& recording() { return recording_; }
  // What the program says its screen means, for the page's elements.
  PageReader& screen_reader() { return screen_reader_; }

 private:
  // Rows [top, bottom) of the picture onto the page's canvas: the columns
  // they changed in, or the whole rows.
  void put_picture(const pc::VideoMemory& video, int top, int bottom, bool whole_rows);
  [[noreturn]] void end_replay();
  // Hands the page the message of the latest paste when it changed, for
  // its status line.
  void tell_paste_progress();

  ReplayedInput* replay_;
  PageRecording recording_;
  PageReader screen_reader_;
  bool open_ = false;
  bool shown_once_ = false;
  // The picture goes to the canvas in bands of rows, each converted into
  // this one buffer: it stays small, so that the first picture does not
  // wait for the browser to hand the module a megabyte of fresh memory,
  // and it stays in the processor's cache.
  static constexpr int kBandRows = 48;
  std::unique_ptr<uint32_t[]> band_;
  pc::PointerPlace shown_pointer_;
  pc::PasteProgress told_paste_;  // the progress last told to the page
  pc::KeptFile* notes_when_asked_ = nullptr;
};

}  // namespace hosts::web
