// The one emulated PC of the process: its video memory, mouse driver, BIOS
// keyboard with its typist, far heap, and the host that runs it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pc/bios_keyboard.h"
#include "pc/host.h"
#include "pc/input.h"
#include "pc/mouse_driver.h"
#include "pc/screen_items.h"
#include "pc/typist.h"
#include "pc/video_memory.h"

namespace pc {

// The far heap: blocks from the C heap, with an optional limit on the bytes
// in use so that tests can make it run out.
class FarHeap {
 public:
  static constexpr std::size_t kUnlimited = static_cast<std::size_t>(-1);

  FarHeap();

  void* allocate(std::size_t bytes);  // null when the heap cannot give it
  void release(void* block);          // null is ignored
  std::size_t bytes_in_use() const { return in_use_; }
  void set_limit(std::size_t bytes) { limit_ = bytes; }

 private:
  std::size_t in_use_ = 0;
  std::size_t limit_ = kUnlimited;
  // Each heap has its own number, which its blocks carry: a block from
  // before reset_machine may still come back, and is then freed without
  // touching the count of the heap that never gave it.
  unsigned long generation_;
};

struct Machine {
  VideoMemory video;
  MouseDriver mouse;
  BiosKeyboard keyboard;
  Typist typist;
  FarHeap heap;
  Host* host = nullptr;  // never null once run_program has started
  // The program's own clock, the same in every host: 1 ms per mouse read,
  // the asked time per delay, 1 ms per look while getch waits for a key
  // (counted by pc/waits.cpp, before input is taken for the call).
  std::uint64_t clock_ms = 0;
  // What the waits (pc/waits.h) remember of the program's calls.
  struct Calls {
    bool any = false;             // the program has made a call
    std::uint64_t last_ms = 0;    // the clock at the last call
    bool taking_input = false;    // the last call was the first at its reading
    PointerPlace shown_pointer;   // where the host last showed the pointer
    // The mouse driver's MouseDriver::pointer_changes when its pointer was
    // last found where the host shows it (none yet: the largest count).
    std::uint64_t pointer_changes_seen = UINT64_MAX;
    // The host answered that it cannot wait (its time is the program's
    // clock), so an idle mouse read need not ask it again.
    bool host_cannot_wait = false;
    std::uint64_t input_due_ms = 0;  // the host's Host::input_due_ms after its last take
  } calls;
  std::uint64_t inputs_taken = 0;  // notifications of input so far
  std::uint64_t pictures_shown = 0;  // pictures the host showed so far
  bool quit_asked = false;
  InputObserver* observer = nullptr;
  // What the program states its screen means, kept only while a reader
  // reads it (pc/screen_items.h).
  ScreenReader* screen_reader = nullptr;
  Screen screen;
  bool display_open = false;
  bool printout_failed = false;  // a write of standard output failed
  int pending_extended_scan_code = -1;  // getch's second byte
};

// The one machine. Inline, since the program's polling loop asks for it
// on every mouse read.
extern Machine the_machine;
inline Machine& machine() { return the_machine; }

// The attached host; until one is attached, a NullHost of the machine's own,
// so that a unit test that needs no input may skip attaching one.
Host& unattached_host();
inline Host& attached_host() {
  return the_machine.host != nullptr ? *the_machine.host : unattached_host();
}

// Puts the machine back into its power-on state, keeping no host. Tests
// call it between cases; a new host must then be attached.
void reset_machine();

// Attaches `host` and runs `program` on the machine. Returns the program's
// result, but 1 for a result of 0 when the printout could not be written,
// the host failed the run (Host::run_failed) or a save of the kept file
// failed (pc/kept_file.h). A host whose process may start with a standard
// stream closed prepares them first (pc/standard_streams.h), before it
// opens anything; the page's never are, and it links no file system to
// open them with.
int run_program(Host& host, int (*program)());

// Attaches `host` without running anything (unit tests).
void attach_host(Host& host);

// The program's clock, for hosts that stamp or deliver input by it.
inline std::uint64_t clock_ms() { return the_machine.clock_ms; }
// The picture as it is now, for screenshots.
inline const VideoMemory& video_memory() { return the_machine.video; }
// Where a host draws the pointer now.
inline PointerPlace pointer_place() {
  const MouseDriver& mouse = the_machine.mouse;
  return PointerPlace{mouse.pointer_visible(), mouse.pointer_x(), mouse.pointer_y()};
}

// Opens and closes the host's display: entering and leaving graphics mode.
// Returns an empty string on success, else the host's reason.
std::string open_display();
void close_display();

}  // namespace pc
