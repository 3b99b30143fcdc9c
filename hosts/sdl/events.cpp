#include "hosts/sdl/events.h"

#include <SDL.h>

#include <optional>
#include <string>
#include <utility>

#include "hosts/keys.h"
#include "hosts/sdl/screenshots.h"
#include "hosts/sdl/window.h"
#include "hosts/sdl/x11.h"
#include "hosts/sdl/x11_clipboard.h"
#include "pc/input.h"
#include "pc/screen_items.h"

namespace hosts::sdl {

namespace {

// SDL's messages about the window system's own events are kept only for
// X key events, whose state says how Caps Lock stood as each key was
// typed; the rest would only crowd SDL's queue. SDL calls this as it
// queues each event.
int keep_key_messages_only(void*, SDL_Event* event) {
  return event->type != SDL_SYSWMEVENT || caps_lock_of_x_key_event(event->syswm.msg).has_value();
}

}  // namespace

WindowEvents::WindowEvents(SdlWindow& window, X11Input& x11_input, pc::KeyMode keys,
                           std::function<void(const std::string&)> on_screenshot)
    : window_(window),
      x11_input_(x11_input),
      keys_(keys),
      on_screenshot_(std::move(on_screenshot)),
      title_(window.handle()) {
  pc::read_screen(&title_);
  SDL_SetEventFilter(keep_key_messages_only, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

WindowEvents::~WindowEvents() {
  pc::read_screen(nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_SetEventFilter(nullptr, nullptr);
}

void WindowEvents::take_all(double now_ms) {
  if (!x11_input_.pump_in_portions(now_ms, [this] { take_queued(); })) {
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) handle(event);
  }
  pass_motion();
  title_.follow(pc::paste_progress(), now_ms);
}

void WindowEvents::take_queued() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(event);
}

void WindowEvents::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      pc::notify_quit();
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
      if (event.type == SDL_MOUSEBUTTONDOWN) title_.user_pressed(pc::paste_progress());
      const pc::MouseButton which = button == SDL_BUTTON_LEFT    ? pc::MouseButton::Left
                                    : button == SDL_BUTTON_RIGHT ? pc::MouseButton::Right
                                                                 : pc::MouseButton::Middle;
      pc::notify_button_changed(which, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handle_key(event.key);
      break;
    case SDL_TEXTINPUT:
      pc::notify_text(event.text.text);
      break;
    case SDL_SYSWMEVENT:
      x_key_caps_lock_ = caps_lock_of_x_key_event(event.syswm.msg);
      break;
    default:
      break;
  }
}

void WindowEvents::handle_window_event(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      pc::notify_quit();
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      window_.update_layout();
      window_.lost_contents();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      window_.lost_contents();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Caps Lock may have been switched in another window meanwhile.
      follow_caps_lock();
      break;
    default:
      break;
  }
}

void WindowEvents::pointer_at(int point_x, int point_y) {
  window_.show_system_cursor(!window_.layout().over_picture(point_x, point_y));
  window_.layout().screen_pixel(point_x, point_y, motion_x_, motion_y_);
  motion_pending_ = true;
}

void WindowEvents::pass_motion() {
  if (!motion_pending_) return;
  motion_pending_ = false;
  if (motion_x_ == notified_x_ && motion_y_ == notified_y_) return;
  notified_x_ = motion_x_;
  notified_y_ = motion_y_;
  pc::notify_pointer_moved(motion_x_, motion_y_);
}

void WindowEvents::follow_caps_lock() { tell_caps_lock(system_caps_lock(window_.handle())); }

void WindowEvents::tell_caps_lock(bool on) {
  if (on == caps_lock_on_) return;
  caps_lock_on_ = on;
  pc::notify_caps_lock(on);
}

// Alt+Enter, Ctrl+F5, Ctrl+V and Shift+Insert belong to the host. True
// when the press was one. Ctrl+V is the key that types v on the user's
// layout, wherever it is.
bool WindowEvents::run_host_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const Uint16 modifiers = event.keysym.mod;
  const bool fullscreen_key =
      (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) && (modifiers & KMOD_ALT);
  const bool screenshot_key = key == SDL_SCANCODE_F5 && (modifiers & KMOD_CTRL);
  KeyChord chord;
  chord.types_v = event.keysym.sym == SDLK_v;
  chord.insert = key == SDL_SCANCODE_INSERT;
  chord.shift = (modifiers & KMOD_SHIFT) != 0;
  chord.ctrl = (modifiers & KMOD_CTRL) != 0;
  chord.alt = (modifiers & KMOD_ALT) != 0;
  const bool paste_key = is_paste_key(chord);
  if (!fullscreen_key && !screenshot_key && !paste_key) return false;
  if (event.repeat == 0) {
    if (fullscreen_key) {
      window_.toggle_fullscreen();
      window_.lost_contents();
    } else if (screenshot_key) {
      const std::string saved = save_screenshot();
      if (!saved.empty() && on_screenshot_) on_screenshot_(saved);
    } else {
      paste_clipboard();
    }
  }
  return true;
}

// The system's clipboard as UTF-8 text; empty when it holds none. On X it
// is read whole by our own reader (SDL's reads a long text as none, and
// leaves its owner waiting on SDL to take it); elsewhere by SDL.
void WindowEvents::paste_clipboard() {
  if (const std::optional<std::string> text = x_clipboard_text(window_.handle())) {
    pc::notify_paste(*text);
    return;
  }
  char* text = SDL_GetClipboardText();
  pc::notify_paste(text != nullptr ? text : "");
  SDL_free(text);
}

// In the character mode, a key that brings its own text (hosts/keys.h)
// goes no further; SDL numbers its scancodes by the key's USB usage.
bool WindowEvents::types_its_own_text(const SDL_KeyboardEvent& event) const {
  return keys_ == pc::KeyMode::Character &&
         brings_own_text_by_usb_usage(event.keysym.scancode, (event.keysym.mod & KMOD_NUM) != 0);
}

void WindowEvents::handle_key(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const bool down = event.type == SDL_KEYDOWN;
  if (key < 0 || key >= SDL_NUM_SCANCODES) return;
  // Each key takes the lock state it was typed with, not the one the
  // system has when the event is handled: toggles that waited in the
  // queue together must not cancel. On X the key event's own state says
  // it (as it was before the key); elsewhere SDL's modifier state at the
  // event (after it).
  const std::optional<bool> x_caps_lock = std::exchange(x_key_caps_lock_, std::nullopt);
  const bool sdl_caps_lock = (event.keysym.mod & KMOD_CAPS) != 0;
  // Caps Lock itself is not passed on, since the machine would toggle on
  // every press: the lock the press leaves is told instead, once per
  // press (a lock key's repeats change nothing).
  if (key == SDL_SCANCODE_CAPSLOCK) {
    if (down && event.repeat == 0) tell_caps_lock(x_caps_lock ? !*x_caps_lock : sdl_caps_lock);
    return;
  }
  if (down && event.repeat == 0) title_.user_pressed(pc::paste_progress());
  tell_caps_lock(x_caps_lock.value_or(sdl_caps_lock));
  if (down && run_host_key(event)) {
    kept_keys_[key] = true;
    return;
  }
  if (kept_keys_[key]) {
    if (!down) kept_keys_[key] = false;
    return;
  }
  if (types_its_own_text(event)) return;
  // SDL numbers its scancodes by the key's USB usage.
  const std::optional<pc::ScanCode> code = scan_code_for_usb_usage(key);
  if (!code) return;
  pass_motion();
  // A repeat is the typematic keyboard sending the make code again.
  pc::notify_key(*code, down);
}

}  // namespace hosts::sdl
