#include "hosts/sdl/host.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "pc/input.h"
#include "pc/machine.h"
#include "hosts/screenshot.h"
#include "hosts/sdl/console.h"
#include "hosts/sdl/recorder.h"
#include "hosts/keys.h"
#include "hosts/sdl/signals.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/x11.h"

namespace hosts::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// Without an X connection to wait on, SDL's own wait cannot be woken by a
// signal; this bounds how late a quit signal is noticed there.
constexpr int kFallbackWaitMs = 10;

int milliseconds_until(Clock::time_point when) {
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(when - Clock::now());
  if (left.count() <= 0) return 0;
  return static_cast<int>((left.count() + 999) / 1000);
}

bool is_display_set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// SDL falls back to drivers that draw nowhere (offscreen, dummy) when no
// desktop display can be opened; a calendar nobody can see is a failure.
// So unless the user chose a driver, only the desktop's are tried, and the
// reason names the display that failed (SDL's own text for a failed X11
// connection is not reliable).
std::string start_video() {
  if (is_display_set("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return "";
    return std::string("the display cannot be opened (") + SDL_GetError() + ")";
  }
  const bool x11 = is_display_set("DISPLAY");
  const bool wayland = is_display_set("WAYLAND_DISPLAY");
  if (!x11 && !wayland) return "no display is set (DISPLAY is empty)";
  if (x11) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return "";
  }
  if (wayland) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return "";
  }
  return std::string("the display ") + std::getenv(x11 ? "DISPLAY" : "WAYLAND_DISPLAY") +
         " cannot be opened";
}

// veldrin-YYYYMMDD-HHMMSS.png in the current folder; a second screenshot in
// the same second gets -2, -3, ... rather than replacing the first.
std::string screenshot_name() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string name = std::string("veldrin-") + stamp + ".png";
  for (int copy = 2; access(name.c_str(), F_OK) == 0; ++copy) {
    name = std::string("veldrin-") + stamp + "-" + std::to_string(copy) + ".png";
  }
  return name;
}

std::string in_current_folder(const std::string& name) {
  char folder[4096];
  if (getcwd(folder, sizeof folder) == nullptr) return name;
  return std::string(folder) + "/" + name;
}

// Returns the file's name in the current folder, or an empty string when
// none could be written.
std::string save_screenshot() {
  const std::string name = screenshot_name();
  const std::string error = write_screenshot(pc::machine().video, name);
  if (error.empty()) {
    std::fprintf(stderr, "veldrin: screenshot saved to %s\n", in_current_folder(name).c_str());
    return name;
  }
  std::fprintf(stderr, "veldrin: no screenshot: %s\n", error.c_str());
  return "";
}

// The machine's notifications, each written to the recording first when
// the session is recorded, so that a crash it causes is in the file.
struct Notifications {
  Recorder* recorder = nullptr;

  void pointer_moved(int x, int y) const {
    if (recorder) recorder->pointer_moved(x, y);
    pc::notify_pointer_moved(x, y);
  }
  void button_changed(pc::MouseButton button, bool down) const {
    if (recorder) recorder->button_changed(button, down);
    pc::notify_button_changed(button, down);
  }
  void key(pc::ScanCode code, bool down) const {
    if (recorder) recorder->key_changed(code, down);
    pc::notify_key(code, down);
  }
  void caps_lock(bool on) const {
    if (recorder) recorder->caps_lock(on);
    pc::notify_caps_lock(on);
  }
  void quit() const {
    if (recorder) recorder->quit();
    pc::notify_quit();
  }
  void quit_if_signalled() const {
    if (quit_signal_received()) quit();
  }
};

bool keystroke_waiting() {
  uint16_t key_word = 0;
  return pc::machine().keyboard.peek(key_word);
}

PointerPlace pointer_place() {
  const pc::MouseDriver& mouse = pc::machine().mouse;
  return PointerPlace{mouse.pointer_visible(), mouse.pointer_x(), mouse.pointer_y()};
}

}  // namespace

struct SdlHost::State {
  State(std::unique_ptr<SdlWindow> opened, Recorder* recorder)
      : window(std::move(opened)), x11_input(window->handle()), tell{recorder} {}

  std::unique_ptr<SdlWindow> window;
  X11Input x11_input;
  Notifications tell;
  PointerPlace shown_pointer;
  bool needs_redraw = true;  // the window lost what it showed
  // The user asked to quit. The program then ends, so the host no longer
  // blocks for input.
  bool quit_asked = false;
  // Keys whose press the host kept for itself; their repeats and release
  // are kept too.
  std::array<bool, SDL_NUM_SCANCODES> kept_keys{};
  bool caps_lock_on = false;  // as last told to the machine
  // The connection to the display is gone: nothing may call SDL's video
  // any more, since whatever talks to the display then ends the process.
  bool display_lost = false;
  // Input is taken only in a call of the host at a clock reading that no
  // earlier call reached. A replay delivers what came at a reading at the
  // first call that reaches it; input taken at a later call with the same
  // reading would be seen earlier in the replay than here.
  bool taking_input = false;
  bool any_call = false;
  std::uint64_t last_call_clock_ms = 0;
  // Pointer moves are passed on one per run of motion events, as the
  // program only ever sees the latest position before a button change.
  bool motion_pending = false;
  int motion_x = 0;
  int motion_y = 0;
  int notified_x = -1;
  int notified_y = -1;

  void begin_call();
  void ask_quit();
  bool take_events();
  void handle(const SDL_Event& event);
  void handle_window_event(const SDL_WindowEvent& event);
  void handle_key(const SDL_KeyboardEvent& event);
  bool run_host_key(const SDL_KeyboardEvent& event);
  void pointer_at(int point_x, int point_y);
  void pass_motion();
  void follow_caps_lock();

  bool picture_stale() const;
  void show_if_stale();
  void wait_for_event(int timeout_ms);
  bool display_alive();
};

void SdlHost::State::begin_call() {
  const std::uint64_t now_ms = pc::machine().clock_ms;
  taking_input = !any_call || now_ms != last_call_clock_ms;
  any_call = true;
  last_call_clock_ms = now_ms;
}

// Looked at before each use of the display. When the connection is lost,
// says so and asks the program to quit, as closing the window does, so
// that a page being written is still finished and printed.
bool SdlHost::State::display_alive() {
  if (display_lost) return false;
  if (!x11_input.connection_lost()) return true;
  display_lost = true;
  std::fprintf(stderr, "veldrin: the display %s was lost\n", x11_input.display_name());
  ask_quit();
  return false;
}

// Hands the window's events to the machine; true when there were any, or
// a quit signal came for the first time, or the display was just lost.
bool SdlHost::State::take_events() {
  if (!taking_input) return false;
  const bool lost_before = display_lost;
  if (!display_alive()) return !lost_before;
  bool any = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) == 1) {
    handle(event);
    any = true;
  }
  pass_motion();
  // A handler sets the flag before it writes to the pipe, so the pipe needs
  // emptying only once the flag is set, and a signal after this look leaves
  // a byte that ends the next wait. Until then a look costs no system call.
  if (quit_signal_received()) {
    drain_quit_signal_pipe();
    if (!quit_asked) any = true;
    ask_quit();
  }
  return any;
}

void SdlHost::State::ask_quit() {
  quit_asked = true;
  tell.quit();
}

// Blocks until the window has events, a quit signal comes or `timeout_ms`
// have passed; a negative timeout waits for the first two only.
void SdlHost::State::wait_for_event(int timeout_ms) {
  if (!display_alive()) {
    if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
  } else if (x11_input.available()) {
    x11_input.wait(timeout_ms, quit_signal_fd());
  } else {
    SDL_WaitEventTimeout(nullptr, timeout_ms < 0 ? kFallbackWaitMs
                                                 : std::min(timeout_ms, kFallbackWaitMs));
  }
}

void SdlHost::State::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      ask_quit();
      break;
    case SDL_WINDOWEVENT:
      handle_window_event(event.window);
      break;
    case SDL_MOUSEMOTION:
      pointer_at(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Uint8 button = event.button.button;
      if (button != SDL_BUTTON_LEFT && button != SDL_BUTTON_RIGHT && button != SDL_BUTTON_MIDDLE) {
        break;
      }
      pointer_at(event.button.x, event.button.y);
      pass_motion();
      const pc::MouseButton which = button == SDL_BUTTON_LEFT    ? pc::MouseButton::Left
                                : button == SDL_BUTTON_RIGHT ? pc::MouseButton::Right
                                                             : pc::MouseButton::Middle;
      tell.button_changed(which, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handle_key(event.key);
      break;
    default:
      break;
  }
}

void SdlHost::State::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      ask_quit();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      window->update_layout();
      needs_redraw = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      needs_redraw = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Caps Lock may have been switched in another window meanwhile.
      follow_caps_lock();
      break;
    default:
      break;
  }
}

void SdlHost::State::pointer_at(int point_x, int point_y) {
  window->show_system_cursor(!window->layout().over_picture(point_x, point_y));
  window->layout().screen_pixel(point_x, point_y, motion_x, motion_y);
  motion_pending = true;
}

void SdlHost::State::pass_motion() {
  if (!motion_pending) return;
  motion_pending = false;
  if (motion_x == notified_x && motion_y == notified_y) return;
  notified_x = motion_x;
  notified_y = motion_y;
  tell.pointer_moved(motion_x, motion_y);
}

void SdlHost::State::follow_caps_lock() {
  const bool on = system_caps_lock(window->handle());
  if (on == caps_lock_on) return;
  caps_lock_on = on;
  tell.caps_lock(on);
}

// Alt+Enter and Ctrl+F5 belong to the host. True when the press was one.
bool SdlHost::State::run_host_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const Uint16 modifiers = event.keysym.mod;
  const bool fullscreen_key =
      (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT);
  const bool screenshot_key = key == SDL_SCANCODE_F5 && (modifiers & KMOD_CTRL);
  if (!fullscreen_key && !screenshot_key) return false;
  if (event.repeat == 0) {
    if (fullscreen_key) {
      window->toggle_fullscreen();
      needs_redraw = true;
    } else {
      const std::string saved = save_screenshot();
      // The replay takes its screenshot at the same reading of the clock,
      // into a file of the same name in its own folder.
      if (!saved.empty() && tell.recorder) tell.recorder->screenshot(saved);
    }
  }
  return true;
}

void SdlHost::State::handle_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const bool down = event.type == SDL_KEYDOWN;
  if (key < 0 || key >= SDL_NUM_SCANCODES) return;
  // The machine toggles Caps Lock on every press; the system's own state is
  // the truth, so the press is not passed on but the state is read afresh.
  if (key == SDL_SCANCODE_CAPSLOCK) {
    follow_caps_lock();
    return;
  }
  if (down && run_host_key(event)) {
    kept_keys[key] = true;
    return;
  }
  if (kept_keys[key]) {
    if (!down) kept_keys[key] = false;
    return;
  }
  // SDL numbers its scancodes by the key's USB usage.
  const std::optional<pc::ScanCode> code = scan_code_for_usb_usage(key);
  if (!code) return;
  pass_motion();
  // A repeat is the typematic keyboard sending the make code again.
  tell.key(*code, down);
}

bool SdlHost::State::picture_stale() const {
  return needs_redraw || pc::machine().video.changed() || pointer_place() != shown_pointer;
}

// Shows what changed at once. Presenting waits for the X server, so it
// paces itself; the host shows the picture when the program comes back
// for input or time, which is when its answer to the last input is drawn.
void SdlHost::State::show_if_stale() {
  if (!picture_stale()) return;
  if (!display_alive()) return;
  const bool picture_changed = pc::machine().video.changed();
  shown_pointer = pointer_place();
  window->show(pc::machine().video, picture_changed, shown_pointer, needs_redraw);
  if (picture_changed) pc::machine().video.mark_shown();
  needs_redraw = false;
}


SdlHost::SdlHost(Presentation presentation, Recorder* recorder)
    : presentation_(presentation), recorder_(recorder) {
  // SDL would install signal handlers of its own when it starts; the
  // host's take their place.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  install_quit_signal_handlers();
}

SdlHost::~SdlHost() {
  close_display();
  if (!display_lost_) SDL_Quit();
  remove_quit_signal_handlers();
}

std::string SdlHost::open_display() {
  if (state_) return "";
  // A desk calendar is an ordinary desktop program: the screen saver may
  // start, the compositor stays on, fullscreen survives switching away, and
  // the click that brings the window forward counts.
  SDL_SetHint(SDL_HINT_APP_NAME, "Calendar");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The window's framebuffer goes straight to the display server, one
  // damaged rectangle at a time, rather than through a texture that is
  // drawn whole for every change.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A replay of the recording fails to open its display too.
  std::string reason = start_video();
  if (!reason.empty()) {
    if (recorder_) recorder_->no_display();
    return reason;
  }
  std::unique_ptr<SdlWindow> window =
      SdlWindow::open(presentation_ == Presentation::Renderer, reason);
  if (!window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (recorder_) recorder_->no_display();
    return reason;
  }
  // Keys come as key presses; text input would only wake input methods.
  SDL_StopTextInput();
  // The keyboard's lock state is there when the display opens; the
  // window's first events are taken at the program's first call.
  state_ = std::make_unique<State>(std::move(window), recorder_);
  state_->follow_caps_lock();
  return "";
}

void SdlHost::close_display() {
  if (!state_) return;
  if (state_->display_lost) {
    // Closing the window or SDL's video would talk to the lost display;
    // what was opened on it is left for the process's end.
    display_lost_ = true;
    static_cast<void>(state_.release());
    return;
  }
  state_.reset();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlHost::poll(pc::PollKind kind) {
  if (!state_) {
    Notifications{recorder_}.quit_if_signalled();
    return;
  }
  State& state = *state_;
  // The program is back for input: what it drew since its last call is its
  // answer to the input it had then, so it is shown before new input is
  // taken, and not after, so that the pointer is never shown where the
  // program has not yet read it. A keyboard check with a keystroke waiting
  // shows nothing: the program is about to take it and draw its answer.
  if (kind == pc::PollKind::MouseRead || !keystroke_waiting()) state.show_if_stale();
  state.begin_call();
  bool fresh = state.take_events();
  // Only the mouse is read in a loop without pause: an idle event loop
  // blocks here until input or a quit signal comes. A keyboard check
  // returns at once, since the program paces those with waits of its own.
  if (kind != pc::PollKind::MouseRead) return;
  while (!fresh && !pc::machine().mouse.input_pending() && !state.quit_asked) {
    state.show_if_stale();  // the window may have lost its contents
    state.wait_for_event(-1);
    fresh = state.take_events();
  }
}

void SdlHost::delay(unsigned milliseconds) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  if (!state_) {
    std::this_thread::sleep_until(end);
    Notifications{recorder_}.quit_if_signalled();
    return;
  }
  State& state = *state_;
  state.show_if_stale();
  state.begin_call();
  for (;;) {
    state.take_events();
    state.show_if_stale();
    const int timeout_ms = milliseconds_until(end);
    if (timeout_ms <= 0) return;
    state.wait_for_event(timeout_ms);
  }
}

// One sleep until a keystroke or the wait's end, instead of a wake for
// every delay. Each time the host wakes, the delays that real time has
// reached count as taken (the one in progress included) and the clock
// moves on by them before the input is taken, so input lands in the delay
// it arrived in, as in a replay of it. A keystroke ends the wait as soon
// as it is taken, not at its delay's end: the program's clock counts that
// delay whole all the same.
unsigned SdlHost::delay_until_keystroke(unsigned steps, unsigned step_ms) {
  if (!state_ || steps == 0 || step_ms == 0) return pc::Host::delay_until_keystroke(steps, step_ms);
  State& state = *state_;
  const std::chrono::milliseconds step(step_ms);
  const Clock::time_point start = Clock::now();
  const Clock::time_point end = start + step * steps;
  unsigned taken = 0;
  for (;;) {
    const Clock::time_point now = Clock::now();
    const unsigned reached =
        now >= end ? steps : static_cast<unsigned>((now - start) / step) + 1;
    if (reached > taken) {
      pc::machine().clock_ms += std::uint64_t{step_ms} * (reached - taken);
      taken = reached;
      state.begin_call();
    }
    state.take_events();
    if (keystroke_waiting() || now >= end) return taken;
    state.show_if_stale();
    state.wait_for_event(milliseconds_until(end));
  }
}

bool SdlHost::wait_for_keystroke() {
  if (!state_) return false;
  State& state = *state_;
  state.show_if_stale();
  state.begin_call();
  for (;;) {
    state.take_events();
    if (keystroke_waiting()) return true;
    state.show_if_stale();
    state.wait_for_event(-1);
    ++pc::machine().clock_ms;
    state.begin_call();
  }
}

bool SdlHost::run_failed() const { return display_lost_ || (state_ && state_->display_lost); }

int SdlHost::read_console_char() {
  const int byte = read_console_byte();
  Notifications{recorder_}.quit_if_signalled();
  return byte;
}

}  // namespace hosts::sdl
