#include "hosts/sdl/x11.h"

#include <SDL_events.h>
#include <SDL_keyboard.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib-xcb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace hosts::sdl {

namespace {

// How many events SDL's pump is given at a time: its look through the
// queue for each key release then costs next to nothing.
constexpr int kPortionEvents = 64;

// SDL's pump is run at least this often while input is taken, for its
// timers (it holds a focus change back 200 ms), even when nothing came.
constexpr double kSdlTimersMs = 50;

bool x_request_failed = false;

int note_x_error(Display*, XErrorEvent*) {
  x_request_failed = true;
  return 0;
}

// The window that `holder`'s _NET_SUPPORTING_WM_CHECK names, or 0.
::Window supporting_window(Display* display, ::Window holder, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long left = 0;
  unsigned char* data = nullptr;
  ::Window named = 0;
  if (XGetWindowProperty(display, holder, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &left, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1) {
    named = static_cast<::Window>(*reinterpret_cast<unsigned long*>(data));
  }
  if (data != nullptr) XFree(data);
  return named;
}

// Whether XMODIFIERS names an input method server (`@im=NAME`), whose
// answers to forwarded keys Xlib reads while SDL handles them.
bool input_method_server_named() {
  const char* modifiers = std::getenv("XMODIFIERS");
  if (modifiers == nullptr) return false;
  const char* im = std::strstr(modifiers, "@im=");
  if (im == nullptr) return false;
  im += std::strlen("@im=");
  const std::string name(im, std::strcspn(im, "@"));
  return !name.empty() && name != "none" && name != "local";
}

// Whether something accepts connections on the Unix socket at `path`; a
// name that starts with a NUL byte is in the abstract namespace.
bool socket_answers(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  const bool answers = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return answers;
}

// Moves the events Xlib has queued, without reading more, to the end of
// `waiting`. The data of an extension's event (XInput 2's) is claimed,
// since the next XNextEvent would free it; put_back_event frees it.
void move_queued_events(Display* display, std::deque<XEvent>& waiting) {
  for (int queued = XEventsQueued(display, QueuedAlready); queued > 0; --queued) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == GenericEvent) XGetEventData(display, &event.xcookie);
    waiting.push_back(event);
  }
}

// Puts `event` back at the head of Xlib's queue; Xlib keeps a copy of a
// claimed event's data.
void put_back_event(Display* display, XEvent& event) {
  XPutBackEvent(display, &event);
  if (event.type == GenericEvent) XFreeEventData(display, &event.xcookie);
}

}  // namespace

Display* x_display_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

bool system_caps_lock(SDL_Window* window) {
  if (Display* display = x_display_of(window)) {
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
      return (state.locked_mods & LockMask) != 0;
    }
  }
  return (SDL_GetModState() & KMOD_CAPS) != 0;
}

std::optional<bool> caps_lock_of_x_key_event(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& event = message->msg.x11.event;
  if (event.type != KeyPress && event.type != KeyRelease) return std::nullopt;
  return (event.xkey.state & LockMask) != 0;
}

std::string x_display_failure(const std::string& name) {
  const std::string variable = "DISPLAY=" + name;
  const std::size_t colon = name.rfind(':');
  const std::string host = colon == std::string::npos ? name : name.substr(0, colon);
  const std::string number =
      colon == std::string::npos ? "" : name.substr(colon + 1, name.find('.', colon) - colon - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
    return variable + " does not name a display (:0, or HOST:0)";
  }
  // A display on this machine listens on a socket of the X11 folder.
  if (host.empty() || host == "unix") {
    const std::string socket_path = "/tmp/.X11-unix/X" + number;
    if (socket_answers(std::string(1, '\0') + socket_path) || socket_answers(socket_path)) {
      return "the X server at " + variable + " refused the connection";
    }
    return "no X server runs at " + variable;
  }
  return "the X server at " + variable + " cannot be reached";
}

bool window_manager_running(SDL_Window* window) {
  Display* display = x_display_of(window);
  if (display == nullptr) return true;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  // The window the root names may have gone with its manager. Asking about
  // it is then an X error, which must not reach Xlib's default handler: that
  // ends the process.
  XSync(display, False);
  x_request_failed = false;
  XErrorHandler previous = XSetErrorHandler(note_x_error);
  const ::Window named = supporting_window(display, DefaultRootWindow(display), check);
  const bool running = named != 0 && supporting_window(display, named, check) == named;
  XSync(display, False);
  XSetErrorHandler(previous);
  return running && !x_request_failed;
}

X11Input::X11Input(SDL_Window* window)
    : display_(x_display_of(window)), portions_allowed_(!input_method_server_named()) {}

bool X11Input::connection_lost() {
  if (display_ == nullptr) return false;
  // The peer's hang-up shows even while unread bytes wait before it.
  pollfd connection{ConnectionNumber(display_), POLLIN | POLLRDHUP, 0};
  readable_at_look_ = true;
  if (poll(&connection, 1, 0) < 0) return false;
  readable_at_look_ = (connection.revents & POLLIN) != 0;
  return (connection.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

const char* X11Input::display_name() const {
  return display_ != nullptr ? DisplayString(display_) : "";
}

bool X11Input::known_idle() const {
  return found_idle_ && NextRequest(display_) == idle_at_request_;
}

void X11Input::wait(int timeout_ms, int wake_fd) {
  // Events Xlib has read already wait in its queue, not on the socket,
  // and what it holds to send must go before the wait.
  if (!known_idle() && XPending(display_) > 0) return;
  pumped_since_wait_ = false;
  pollfd sources[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_fd, POLLIN, 0}};
  poll(sources, wake_fd >= 0 ? 2 : 1, timeout_ms);
}

bool X11Input::pump_in_portions(double now_ms, const std::function<void()>& take_pumped) {
  if (display_ == nullptr || !portions_allowed_) return false;
  const bool pumped_lately = pumped_since_wait_ && now_ms - pumped_ms_ < kSdlTimersMs;
  if (pumped_lately && known_idle() && !readable_at_look_) return true;
  // Sends what Xlib holds and reads what has arrived.
  found_idle_ = XPending(display_) == 0;
  idle_at_request_ = NextRequest(display_);
  if (found_idle_ && pumped_lately) return true;
  pumped_since_wait_ = true;
  pumped_ms_ = now_ms;
  std::deque<XEvent> waiting;
  move_queued_events(display_, waiting);
  // SDL is pumped even with nothing waiting: it keeps timers of its own
  // (a focus change it holds back for a moment).
  do {
    const std::size_t portion = std::min<std::size_t>(waiting.size(), kPortionEvents);
    // Put back before the queue's head, so the last first.
    for (std::size_t i = portion; i-- > 0;) put_back_event(display_, waiting[i]);
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(portion));
    XSetEventQueueOwner(display_, XCBOwnsEventQueue);
    SDL_PumpEvents();
    XSetEventQueueOwner(display_, XlibOwnsEventQueue);
    take_pumped();
    // Whatever Xlib read while the portion was handled came later than
    // all that waits.
    move_queued_events(display_, waiting);
  } while (!waiting.empty());
  // SDL's pump reads until nothing more has come, so what it found idle
  // stays idle unless something was queued or asked of the server since.
  found_idle_ = found_idle_ && XEventsQueued(display_, QueuedAlready) == 0;
  return true;
}

}  // namespace hosts::sdl
