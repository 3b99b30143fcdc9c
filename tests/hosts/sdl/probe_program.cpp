// A small program for the SDL host alone, so that the window tests can
// prove the host without the calendar: it fills the screen with a pattern
// in which every pixel differs from its neighbours, shows the pointer, and
// prints on standard output what it reads through the interrupts:
//   ready flags FF       the display is open; FF the shift flags, in hex
//   display failed: WHY  entering graphics mode failed (status 1)
//   mouse X Y B          a mouse reading that differs from the last one
//   key WWWW             a keystroke taken from the BIOS buffer, in hex
//   flags FF             the shift flags changed
//   getch N              what getch returned (after the G key)
//   waiting              a wait of delays until a keystroke begins (W, E)
//   wait N C             it ended: N delays found no keystroke, the clock
//                        moved on by C ms
//   end                  the right button alone was read (status 0)
// The H key hides the pointer, S shows it, C moves the pattern on by one
// colour, G waits for the next key with getch, after the key's own line. W
// waits up to 2000 delays of 5 ms for a keystroke, E up to 20.
// B starts half blinks as the day-page editor takes them, each up to 64
// delays of 5 ms ended after the delay that finds a keystroke waiting, and
// prints one line a half, with the program's clock, until Esc:
//   half N at T key WWWW mouse X Y B   N delays found no key; T the clock
//                                      at the half's end; the key then
//                                      taken (0000 for none); a mouse read
// The same program runs in the window (host_probe.cpp) and in the replay
// runner (probe_replay.cpp), so a recording's replay can be compared with
// the session line by line, clock readings included.
#include "tests/hosts/sdl/probe_program.h"

#include <cstdio>
#include <string>

#include "pc/dos.h"
#include "pc/machine.h"
#include "pc/video_memory.h"

namespace {

constexpr int kHideKey = 0x23;    // H
constexpr int kShowKey = 0x1F;    // S
constexpr int kChangeKey = 0x2E;  // C
constexpr int kGetchKey = 0x22;   // G
constexpr int kLongWaitKey = 0x11;   // W
constexpr int kShortWaitKey = 0x12;  // E
constexpr int kBlinkKey = 0x30;      // B
constexpr int kEscKey = 0x01;
constexpr unsigned kBlinkDelays = 64;
constexpr unsigned kBlinkDelayMs = 5;
constexpr unsigned kRightAlone = 2;

void say(const char* format, unsigned a = 0, unsigned b = 0, unsigned c = 0) {
  std::printf(format, a, b, c);
  std::fflush(stdout);
}

void draw_pattern(int phase) {
  pc::VideoMemory& video = pc::machine().video;
  for (int y = 0; y < pc::VideoMemory::kHeight; ++y) {
    for (int x = 0; x < pc::VideoMemory::kWidth; ++x) {
      video.set_pixel(x, y, static_cast<uint8_t>((x + 2 * y + phase) % 16));
    }
  }
}

void wait_for_keystroke_delays(unsigned steps) {
  say("waiting\n");
  const uint64_t clock_before = pc::machine().clock_ms;
  const unsigned without_key = delay_until_keystroke(steps, 5);
  say("wait %u %u\n", without_key, static_cast<unsigned>(pc::machine().clock_ms - clock_before));
}

void mouse_call(unsigned function, REGS& regs) {
  regs.x.ax = static_cast<unsigned short>(function);
  int86(0x33, &regs, &regs);
}

unsigned shift_flags() {
  REGS regs{};
  regs.h.ah = 0x02;
  int86(0x16, &regs, &regs);
  return regs.h.al;
}

bool take_key(unsigned& key_word) {
  REGS regs{};
  regs.h.ah = 0x01;
  int86(0x16, &regs, &regs);
  if (regs.x.flags & kZeroFlag) return false;
  regs.h.ah = 0x00;
  int86(0x16, &regs, &regs);
  key_word = regs.x.ax;
  return true;
}

// Half blinks until Esc, each line with the clock and a mouse reading.
void blink() {
  for (;;) {
    const unsigned without_key = delay_until_keystroke(kBlinkDelays, kBlinkDelayMs);
    unsigned key_word = 0;
    take_key(key_word);
    REGS regs{};
    mouse_call(0x03, regs);
    std::printf("half %u at %llu key %04x mouse %u %u %u\n", without_key,
                static_cast<unsigned long long>(pc::machine().clock_ms), key_word, regs.x.cx,
                regs.x.dx, regs.x.bx);
    std::fflush(stdout);
    if ((key_word >> 8) == kEscKey) return;
  }
}

}  // namespace

int probe_program() {
  const std::string reason = pc::open_display();
  if (!reason.empty()) {
    std::printf("display failed: %s\n", reason.c_str());
    return 1;
  }
  int phase = 0;
  draw_pattern(phase);
  REGS regs{};
  mouse_call(0x00, regs);
  mouse_call(0x01, regs);
  unsigned flags = shift_flags();
  say("ready flags %02x\n", flags);

  unsigned last_x = ~0u, last_y = ~0u, last_buttons = ~0u;
  for (;;) {
    mouse_call(0x03, regs);
    if (regs.x.cx != last_x || regs.x.dx != last_y || regs.x.bx != last_buttons) {
      last_x = regs.x.cx;
      last_y = regs.x.dx;
      last_buttons = regs.x.bx;
      say("mouse %u %u %u\n", last_x, last_y, last_buttons);
    }
    if (last_buttons == kRightAlone) break;

    unsigned key_word = 0;
    if (take_key(key_word)) {
      say("key %04x\n", key_word);
      const unsigned scan_code = key_word >> 8;
      if (scan_code == kHideKey) mouse_call(0x02, regs);
      if (scan_code == kShowKey) mouse_call(0x01, regs);
      if (scan_code == kChangeKey) draw_pattern(++phase);
      if (scan_code == kGetchKey) say("getch %u\n", static_cast<unsigned>(getch()));
      if (scan_code == kLongWaitKey) wait_for_keystroke_delays(2000);
      if (scan_code == kShortWaitKey) wait_for_keystroke_delays(20);
      if (scan_code == kBlinkKey) blink();
    }
    if (shift_flags() != flags) {
      flags = shift_flags();
      say("flags %02x\n", flags);
    }
  }
  pc::close_display();
  say("end\n");
  return 0;
}
