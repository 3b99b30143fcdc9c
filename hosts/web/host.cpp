#include "hosts/web/host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "hosts/keys.h"
#include "hosts/palette.h"
#include "hosts/pointer.h"
#include "pc/input.h"
#include "pc/machine.h"

// The page's side of the host (page.js) is handed to the module as
// Module.page; these calls are the host's only way to it.

EM_JS(int, web_page_open, (), { return Module.page.openDisplay() ? 1 : 0; });
EM_JS(void, web_page_close, (), { Module.page.closeDisplay(); });
// Called on every poll, so it returns at once when nothing is queued.
EM_JS(void, web_take_input, (), {
  if (!Module.page.inputQueued()) return;
  Module.page.deliverInput({
    pointer: _web_input_pointer,
    button: _web_input_button,
    capsLock: _web_input_caps_lock,
    quit: _web_input_quit,
    key: function(code, down) {
      stringToUTF8(code, _web_key_code_buffer(), _web_key_code_capacity());
      _web_input_key(down);
    },
  });
});
EM_JS(int, web_take_frame, (), { return Module.page.takeFrame() ? 1 : 0; });
EM_JS(void, web_request_frame, (), { Module.page.requestFrame(); });
EM_JS(int, web_leaving, (), { return Module.page.leaving ? 1 : 0; });
EM_JS(double, web_now_ms, (), { return performance.now(); });
EM_JS(void, web_set_pointer_shape, (const uint32_t* pixels, int width, int height), {
  Module.page.setPointerShape(HEAPU8.slice(pixels, pixels + width * height * 4), width, height);
});
EM_JS(void, web_show_pointer, (int visible, int x, int y), {
  Module.page.showPointer(visible != 0, x, y);
});
EM_JS(void, web_present, (const uint32_t* pixels, int top, int rows), {
  Module.page.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, 640 * 480 * 4), top, rows);
});
// The one call that yields to the browser. It returns when input is
// queued, when an asked-for animation frame comes, or after `timeout_ms`
// (never, when negative).
EM_ASYNC_JS(void, web_wait, (int timeout_ms), { await Module.page.wait(timeout_ms); });

namespace {

// KeyboardEvent.code names are short ASCII words; the page writes one here
// before it calls web_input_key.
std::array<char, 32> key_code_buffer{};

}  // namespace

// The page hands its queued input to the machine through these, in the
// order it happened, only from inside web_take_input.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_key_code_buffer() { return key_code_buffer.data(); }
EMSCRIPTEN_KEEPALIVE int web_key_code_capacity() {
  return static_cast<int>(key_code_buffer.size());
}

EMSCRIPTEN_KEEPALIVE void web_input_pointer(int x, int y) { pc::notify_pointer_moved(x, y); }

// `button` is MouseEvent.button: 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void web_input_button(int button, int down) {
  const pc::MouseButton which = button == 0   ? pc::MouseButton::Left
                                : button == 2 ? pc::MouseButton::Right
                                              : pc::MouseButton::Middle;
  pc::notify_button_changed(which, down != 0);
}

// The key named in the key code buffer; keys the PC lacks are dropped.
EMSCRIPTEN_KEEPALIVE void web_input_key(int down) {
  key_code_buffer.back() = '\0';
  const std::optional<pc::ScanCode> code = hosts::scan_code_for_web_code(key_code_buffer.data());
  if (code) pc::notify_key(*code, down != 0);
}

EMSCRIPTEN_KEEPALIVE void web_input_caps_lock(int on) { pc::notify_caps_lock(on != 0); }

EMSCRIPTEN_KEEPALIVE void web_input_quit() { pc::notify_quit(); }

}  // extern "C"

namespace hosts::web {

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

// The canvas's byte order is R, G, B, A; on WebAssembly's little-endian
// memory that is one 32-bit word with red lowest.
const std::array<uint32_t, 16>& canvas_palette() {
  static const std::array<uint32_t, 16> colours = packed_palette(0, 8, 16);
  return colours;
}

void set_pointer_shape() {
  std::array<uint32_t, PointerShape::kWidth * PointerShape::kHeight> pixels{};
  // Black outline, white fill.
  pointer_pixels(kArrowPointer, canvas_palette()[0], canvas_palette()[15], pixels.data());
  web_set_pointer_shape(pixels.data(), PointerShape::kWidth, PointerShape::kHeight);
}

}  // namespace

// Standard output reaches the page's panel byte by byte; the program's C
// library buffers it by line, as it does for a terminal.
WebHost::WebHost() { std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ); }

std::string WebHost::open_display() {
  if (open_) return "";
  if (web_page_open() == 0) return "the page has no canvas to draw on";
  open_ = true;
  shown_once_ = false;
  shown_.assign(kWidth * kHeight, 0);
  rgba_.assign(kWidth * kHeight, 0);
  set_pointer_shape();
  web_take_input();
  return "";
}

void WebHost::close_display() {
  if (!open_) return;
  open_ = false;
  web_page_close();
}

bool WebHost::picture_stale() const {
  const pc::MouseDriver& mouse = pc::machine().mouse;
  return !shown_once_ || pc::machine().video.changed() || mouse.pointer_visible() != pointer_visible_ ||
         (pointer_visible_ && (mouse.pointer_x() != pointer_x_ || mouse.pointer_y() != pointer_y_));
}

// A changed picture waits for the next animation frame; the first one is
// shown at once.
void WebHost::show_if_due() {
  if (!open_ || !picture_stale()) return;
  if (shown_once_ && web_take_frame() == 0) {
    web_request_frame();
    return;
  }
  present();
}

void WebHost::present() {
  pc::VideoMemory& video = pc::machine().video;
  if (video.changed() || !shown_once_) {
    const std::array<uint32_t, 16>& colours = canvas_palette();
    int top = kHeight;
    int bottom = -1;
    for (int y = 0; y < kHeight; ++y) {
      const uint8_t* row = video.row(y);
      uint8_t* shown = &shown_[y * kWidth];
      if (shown_once_ && std::equal(row, row + kWidth, shown)) continue;
      std::copy(row, row + kWidth, shown);
      uint32_t* out = &rgba_[y * kWidth];
      for (int x = 0; x < kWidth; ++x) out[x] = colours[row[x]];
      top = std::min(top, y);
      bottom = y;
    }
    if (bottom >= top) web_present(rgba_.data(), top, bottom - top + 1);
    video.mark_shown();
    shown_once_ = true;
  }
  const pc::MouseDriver& mouse = pc::machine().mouse;
  if (mouse.pointer_visible() != pointer_visible_ || mouse.pointer_x() != pointer_x_ ||
      mouse.pointer_y() != pointer_y_) {
    pointer_visible_ = mouse.pointer_visible();
    pointer_x_ = mouse.pointer_x();
    pointer_y_ = mouse.pointer_y();
    web_show_pointer(pointer_visible_ ? 1 : 0, pointer_x_, pointer_y_);
  }
}

void WebHost::wait(int timeout_ms) {
  if (web_leaving() == 0) web_wait(timeout_ms);
  web_take_input();
}

void WebHost::poll(pc::PollKind kind) {
  web_take_input();
  show_if_due();
  // Only the mouse is read in a loop without pause: an idle event loop
  // yields here until input comes or the changed picture's frame is due.
  // A keyboard check returns at once, since the program paces those with
  // delays of its own.
  if (kind != pc::PollKind::MouseRead || pc::machine().mouse.input_pending()) return;
  wait(-1);
  show_if_due();
}

void WebHost::delay(unsigned milliseconds) {
  const double end = web_now_ms() + milliseconds;
  for (;;) {
    web_take_input();
    show_if_due();
    if (web_leaving() != 0) return;
    const double left = end - web_now_ms();
    if (left <= 0) return;
    wait(static_cast<int>(left + 0.999));
  }
}

unsigned WebHost::delay_until_keystroke(unsigned steps, unsigned step_ms) {
  if (steps == 0) return 0;
  const double start = web_now_ms();
  const double end = start + static_cast<double>(steps) * step_ms;
  uint16_t key_word = 0;
  for (;;) {
    web_take_input();
    show_if_due();
    const double now = web_now_ms();
    const bool key_waiting = pc::machine().keyboard.peek(key_word);
    if (key_waiting || now >= end || web_leaving() != 0) {
      // The delay under way when the wait ended is the last one taken.
      const double started = step_ms == 0 ? 0 : std::ceil((now - start) / step_ms);
      const unsigned taken =
          key_waiting ? static_cast<unsigned>(std::clamp(started, 1.0, double(steps))) : steps;
      pc::machine().clock_ms += std::uint64_t{taken} * step_ms;
      return taken;
    }
    wait(static_cast<int>(end - now + 0.999));
  }
}

bool WebHost::wait_for_keystroke() {
  uint16_t key_word = 0;
  for (;;) {
    web_take_input();
    show_if_due();
    if (pc::machine().keyboard.peek(key_word)) return true;
    if (web_leaving() != 0) return false;
    wait(-1);
    // Each look at the input is a millisecond of the program's clock.
    ++pc::machine().clock_ms;
  }
}

}  // namespace hosts::web
