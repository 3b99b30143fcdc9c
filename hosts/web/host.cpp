#include "hosts/web/host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/keys.h"
#include "hosts/palette.h"
#include "hosts/paste_message.h"
#include "hosts/pointer.h"
#include "hosts/web/page_time.h"
#include "pc/input.h"
#include "pc/machine.h"

// The page's side of the host (host.js) is handed to the module as
// Module.page; these calls are the host's only way to it.

EM_JS(int, web_page_open, (), { return Module.page.openDisplay() ? 1 : 0; });
EM_JS(void, web_page_close, (), { Module.page.closeDisplay(); });
// Called on every poll, so it returns at once when nothing is queued.
EM_JS(void, web_take_input, (), {
  if (Module.page.queue.length === 0) return;
  const text = function(value) {
    stringToUTF8(value, _web_input_text_buffer(), _web_input_text_capacity());
  };
  Module.page.deliverInput({
    pointer: _web_input_pointer,
    button: _web_input_button,
    capsLock: _web_input_caps_lock,
    quit: _web_input_quit,
    key: function(code, down) {
      text(code);
      _web_input_key(down);
    },
    text: function(value, paste) {
      const bytes = lengthBytesUTF8(value);
      stringToUTF8(value, _web_text_buffer(bytes), bytes + 1);
      _web_input_text(paste ? 1 : 0);
    },
    shot: function(name) {
      text(name);
      _web_input_shot();
    },
    stopRecording: _web_input_stop_recording,
    keepNotes: _web_input_keep_notes,
  });
});
EM_JS(int, web_take_frame, (), { return Module.page.takeFrame() ? 1 : 0; });
EM_JS(void, web_request_frame, (), { Module.page.requestFrame(); });
EM_JS(double, web_now_ms, (), { return performance.now(); });
EM_JS(void, web_set_pointer_shape, (const uint32_t* pixels, int width, int height), {
  Module.page.setPointerShape(HEAPU8.slice(pixels, pixels + width * height * 4), width, height);
});
EM_JS(void, web_show_pointer, (int visible, int x, int y), {
  Module.page.showPointer(visible != 0, x, y);
});
// `band` holds `band_rows` rows of 640 canvas pixels, of which columns
// [left, left + width) of the first `rows` go to the picture's rows from
// `top` on.
EM_JS(void, web_present, (const uint32_t* band, int band_rows, int left, int top, int width, int rows), {
  Module.page.present(HEAPU8.buffer, band, band_rows, left, top, width, rows);
});
EM_JS(void, web_picture_shown, (), { Module.page.pictureShown(); });
EM_JS(void, web_save_shot, (const uint32_t* pixels, const char* name), {
  Module.page.saveShot(new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + 640 * 480 * 4).buffer),
                       UTF8ToString(name));
});
EM_JS(void, web_page_paste_progress, (const char* message, int typing), {
  Module.page.pasteProgress(UTF8ToString(message), typing != 0);
});
EM_JS(void, web_page_replay_ended, (), { Module.page.replayEnded(); });
EM_JS(void, web_page_replay_failed, (const char* message), {
  Module.page.replayRefused(UTF8ToString(message));
});
// The one call that yields to the browser. It returns when input is
// queued, when an asked-for animation frame comes, or after `timeout_ms`
// (never, when negative). The page calls Asyncify's wake-up itself, from
// its timer or its frame, rather than through a chain of promises.
EM_JS(void, web_wait, (int timeout_ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.wait(timeout_ms, wakeUp); });
});

namespace {

// The run's host, for the page's input calls below.
hosts::web::WebHost* the_host = nullptr;

// Key codes (KeyboardEvent.code names, short ASCII words) and screenshot
// names; the page writes one here before the call that takes it.
std::array<char, 64> input_text{};

std::string taken_text() {
  input_text.back() = '\0';
  return input_text.data();
}

// Typed or pasted text, as UTF-8, which the page writes here before it
// calls web_input_text.
std::string text_buffer;
// As the page set it before the run.
pc::KeyMode key_mode = pc::KeyMode::Position;

}  // namespace

// The page hands its queued input to the machine through these, in the
// order it happened, only from inside web_take_input.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_input_text_buffer() { return input_text.data(); }
EMSCRIPTEN_KEEPALIVE int web_input_text_capacity() { return static_cast<int>(input_text.size()); }

EMSCRIPTEN_KEEPALIVE void web_input_pointer(int x, int y) { pc::notify_pointer_moved(x, y); }

// `button` is MouseEvent.button: 0 left, 1 middle, 2 right.
EMSCRIPTEN_KEEPALIVE void web_input_button(int button, int down) {
  const pc::MouseButton which = button == 0   ? pc::MouseButton::Left
                                : button == 2 ? pc::MouseButton::Right
                                              : pc::MouseButton::Middle;
  pc::notify_button_changed(which, down != 0);
}

// The key named in the text buffer, `state` 1 for a press plus 2 while
// Num Lock is on; keys the PC lacks are dropped, and by character so is a
// key that brings its own text (hosts/keys.h), which comes after it.
EMSCRIPTEN_KEEPALIVE void web_input_key(int state) {
  const std::string name = taken_text();
  if (key_mode == pc::KeyMode::Character && hosts::brings_own_text_by_web_code(name, (state & 2) != 0)) {
    return;
  }
  const std::optional<pc::ScanCode> code = hosts::scan_code_for_web_code(name);
  if (code) pc::notify_key(*code, (state & 1) != 0);
}

EMSCRIPTEN_KEEPALIVE void web_input_caps_lock(int on) { pc::notify_caps_lock(on != 0); }

// Room for `bytes` of UTF-8 and the NUL the page's writer puts behind them.
EMSCRIPTEN_KEEPALIVE char* web_text_buffer(int bytes) {
  text_buffer.assign(static_cast<std::size_t>(std::max(bytes, 0)) + 1, '\0');
  return text_buffer.data();
}

// The text in the text buffer, typed (from beforeinput, input or
// compositionend) or, when `paste` is non-zero, pasted.
EMSCRIPTEN_KEEPALIVE void web_input_text(int paste) {
  const std::string_view text(text_buffer.c_str());
  if (paste != 0) {
    pc::notify_paste(text);
  } else {
    pc::notify_text(text);
  }
}

// Non-zero: the page hands over text by character as well as keys by
// position; zero: keys by position alone, as on the old PC. Before the run.
EMSCRIPTEN_KEEPALIVE void web_set_key_mode(int by_character) {
  key_mode = by_character != 0 ? pc::KeyMode::Character : pc::KeyMode::Position;
  pc::set_key_mode(key_mode);
}

EMSCRIPTEN_KEEPALIVE void web_input_quit() { pc::notify_quit(); }

// The screenshot button, with the file name in the text buffer.
EMSCRIPTEN_KEEPALIVE void web_input_shot() {
  if (the_host) the_host->screenshot(taken_text());
}

EMSCRIPTEN_KEEPALIVE void web_input_stop_recording() {
  if (the_host) the_host->recording().stop();
}

// The page keeps notes from now on: its store is Module.notes.
EMSCRIPTEN_KEEPALIVE void web_input_keep_notes() {
  if (the_host) the_host->attach_asked_kept_file();
}

}  // extern "C"

namespace hosts::web {

double page_now_ms() { return web_now_ms(); }

void page_wait(int timeout_ms) { web_wait(timeout_ms); }

namespace {

constexpr int kWidth = pc::VideoMemory::kWidth;
constexpr int kHeight = pc::VideoMemory::kHeight;

// The canvas's byte order is R, G, B, A; on WebAssembly's little-endian
// memory that is one 32-bit word with red lowest.
const std::array<uint32_t, 16>& canvas_palette() {
  static const std::array<uint32_t, 16> colours = hosts::packed_palette(0, 8, 16);
  return colours;
}

void set_pointer_shape() {
  std::array<uint32_t, PointerShape::kWidth * PointerShape::kHeight> pixels{};
  // Black outline, white fill.
  hosts::pointer_pixels(hosts::kArrowPointer, canvas_palette()[0], canvas_palette()[15], pixels.data());
  web_set_pointer_shape(pixels.data(), PointerShape::kWidth, PointerShape::kHeight);
}

// Every pair of neighbouring pixels as two canvas pixels in one 64-bit
// word, the left one in the low half: indexed by the left pixel's colour
// index with the right one's above it. A pair is converted with one
// lookup, which halves the work of converting a picture.
const std::array<uint64_t, 256>& canvas_pairs() {
  static const std::array<uint64_t, 256> pairs = [] {
    const std::array<uint32_t, 16>& colours = canvas_palette();
    std::array<uint64_t, 256> made{};
    for (std::size_t pair = 0; pair < made.size(); ++pair) {
      made[pair] = colours[pair & 0x0F] | static_cast<uint64_t>(colours[pair >> 4]) << 32;
    }
    return made;
  }();
  return pairs;
}

// Columns [first, end) of one row of colour indexes as canvas pixels.
// Eight pixels of one colour, as most of a picture is, take one lookup:
// the pair of that colour, stored four times.
void convert_span(const uint8_t* row, int first, int end, uint32_t* out) {
  const std::array<uint64_t, 256>& pairs = canvas_pairs();
  const auto convert_pair = [&](int x) {
    uint16_t two;
    std::memcpy(&two, row + x, sizeof two);  // the left pixel in the low byte
    const uint64_t pixels = pairs[(two & 0x0F) | ((two >> 4) & 0xF0)];
    std::memcpy(out + x, &pixels, sizeof pixels);
  };
  constexpr uint64_t kEveryByte = 0x0101010101010101;
  int x = first;
  for (; x + 8 <= end; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, row + x, sizeof eight);
    const uint64_t first_pixel = eight & 0xFF;
    if (eight == first_pixel * kEveryByte) {
      const uint64_t pixels = pairs[first_pixel * 0x11];
      for (int pair = 0; pair < 8; pair += 2) std::memcpy(out + x + pair, &pixels, sizeof pixels);
    } else {
      for (int pair = 0; pair < 8; pair += 2) convert_pair(x + pair);
    }
  }
  for (; x + 2 <= end; x += 2) convert_pair(x);
  if (x < end) out[x] = canvas_palette()[row[x]];
}

}  // namespace

// Standard output reaches the page's panel byte by byte; the program's C
// library buffers it by line, as it does for a terminal.
WebHost::WebHost(ReplayedInput* replay) : replay_(replay) {
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  the_host = this;
  if (replay_) {
    replay_->show_pictures_by([this] {
      if (open_) put_picture(pc::video_memory(), 0, kHeight, true);
    });
  }
}

WebHost::~WebHost() { the_host = nullptr; }

std::string WebHost::open_display() {
  if (open_) return "";
  if (replay_ && replay_->no_display()) return "the script asked for no display";
  if (web_page_open() == 0) return "the page has no canvas to draw on";
  if (replay_) replay_->display_opens();
  open_ = true;
  shown_once_ = false;
  // Left as it comes: what a band puts it has converted first.
  if (!band_) band_.reset(new uint32_t[static_cast<std::size_t>(kWidth) * kBandRows]);
  set_pointer_shape();
  return "";
}

// A replay going as fast as it goes puts no picture as it comes, so the
// one the program ends on is put before the display closes.
void WebHost::close_display() {
  if (!open_) return;
  if (replay_ && replay_->rushing()) put_picture(pc::video_memory(), 0, kHeight, true);
  open_ = false;
  web_page_close();
}

// The typist goes on after the host's input is taken, so what it did by
// then is told at the next taking, or before the host waits.
void WebHost::take_input() {
  // Rushing, the replay has nothing for this reading.
  if (replay_ && pc::clock_ms() < replay_->input_due_ms()) return;
  tell_paste_progress();
  screen_reader_.tell();
  web_take_input();
  if (replay_ && !replay_->take_input()) end_replay();
}

// A changed picture is put at once when the page says a frame's time has
// passed since the last, else it waits for the next animation frame
// (host.js); the first one is shown at once, whole. Only what changed is
// converted and handed over.
bool WebHost::present(const pc::VideoMemory& video, pc::PointerPlace pointer) {
  if (!open_ || (replay_ && replay_->rushing())) return true;
  if (shown_once_ && web_take_frame() == 0) {
    web_request_frame();
    return false;
  }
  if (!shown_once_) {
    put_picture(video, 0, kHeight, true);
  } else if (video.changed()) {
    put_picture(video, video.changed_top(), video.changed_bottom(), false);
  }
  if (!shown_once_ || pointer != shown_pointer_) {
    web_show_pointer(pointer.visible ? 1 : 0, pointer.x, pointer.y);
    shown_pointer_ = pointer;
  }
  shown_once_ = true;
  return true;
}

// A replay's input falls due by the program's clock, which is then the
// host's time as it is the replay runner's: the program's timed waits (a
// day page's blinking cursor) count the clock's delays, not the page's
// time, which runs at the visitor's pace and stands while it is paused.
double WebHost::now_ms() { return replay_ ? static_cast<double>(pc::clock_ms()) : web_now_ms(); }

bool WebHost::wait(double deadline_ms) {
  if (replay_) return false;
  tell_paste_progress();
  screen_reader_.tell();
  if (deadline_ms == kNoDeadline) {
    web_wait(-1);
  } else {
    web_wait(static_cast<int>(std::max(0.0, std::ceil(deadline_ms - web_now_ms()))));
  }
  return true;
}

bool WebHost::keystroke_may_come() const {
  return replay_ == nullptr || replay_->keystroke_may_come();
}

void WebHost::tell_paste_progress() {
  const pc::PasteProgress& progress = pc::paste_progress();
  if (progress.number == told_paste_.number && progress.state == told_paste_.state &&
      progress.typed == told_paste_.typed && progress.left_out == told_paste_.left_out) {
    return;
  }
  told_paste_ = progress;
  web_page_paste_progress(hosts::paste_message(progress).c_str(),
                          progress.state == pc::PasteProgress::State::Typing ? 1 : 0);
}

// A band of rows at a time: the columns any of its rows changed in (or
// the whole rows, which are the whole picture) converted into the band's
// buffer, then handed over.
void WebHost::put_picture(const pc::VideoMemory& video, int top, int bottom, bool whole_rows) {
  for (int band_top = top; band_top < bottom; band_top += kBandRows) {
    const int band_bottom = std::min(bottom, band_top + kBandRows);
    const pc::VideoMemory::Span columns =
        whole_rows ? pc::VideoMemory::Span{0, kWidth} : video.changed_columns(band_top, band_bottom);
    if (columns.empty()) continue;
    for (int y = band_top; y < band_bottom; ++y) {
      convert_span(video.row(y), columns.first, columns.end,
                   &band_[static_cast<std::size_t>(y - band_top) * kWidth]);
    }
    web_present(band_.get(), kBandRows, columns.first, band_top, columns.end - columns.first, band_bottom - band_top);
  }
  // The page marks the run's first whole picture; the changes after it
  // need not tell it.
  if (whole_rows) web_picture_shown();
}

void WebHost::attach_kept_file_when_asked(pc::KeptFile* notes) { notes_when_asked_ = notes; }

void WebHost::attach_asked_kept_file() {
  if (notes_when_asked_ && !pc::kept_file_attached()) pc::attach_kept_file(notes_when_asked_);
  notes_when_asked_ = nullptr;
}

// The whole picture, converted into a buffer of its own for the page.
void WebHost::screenshot(const std::string& name) {
  std::vector<uint32_t> rgba(static_cast<std::size_t>(kWidth) * kHeight);
  const pc::VideoMemory& video = pc::video_memory();
  for (int y = 0; y < kHeight; ++y) {
    convert_span(video.row(y), 0, kWidth, &rgba[static_cast<std::size_t>(y) * kWidth]);
  }
  web_save_shot(rgba.data(), name.c_str());
  recording_.screenshot(name);
}

// The page is left with the picture as the replay ended on, whether or not
// a frame came for it, and the run ends as the replay runner ends it.
void WebHost::end_replay() {
  if (open_) put_picture(pc::video_memory(), 0, kHeight, true);
  if (!replay_->error().empty()) {
    web_page_replay_failed(replay_->error().c_str());
  } else {
    web_page_replay_ended();
  }
  std::exit(replay_->end_status());
}

}  // namespace hosts::web
