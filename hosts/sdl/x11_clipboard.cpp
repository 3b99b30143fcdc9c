#include "hosts/sdl/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>

#include "hosts/sdl/x11.h"

namespace hosts::sdl {

namespace {

// How long the owner may leave a request unanswered before the paste gives
// up on it: it answers each piece at once when it is alive.
constexpr std::chrono::milliseconds kOwnerSilence{3000};

using Clock = std::chrono::steady_clock;

// Waits for the next event for `window` of `type`, until `deadline`.
bool next_event(Display* display, Window window, int type, XEvent& event,
                Clock::time_point deadline) {
  for (;;) {
    if (XCheckTypedWindowEvent(display, window, type, &event)) return true;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(left.count()));
    XEventsQueued(display, QueuedAfterReading);
  }
}

// Takes the property `property` of `window` whole and deletes it, which
// asks an incremental owner for the next piece. `type` is None when it is
// not there. False when X refuses.
bool take_property(Display* display, Window window, Atom property, Atom& type, std::string& bytes) {
  bytes.clear();
  long offset = 0;
  for (;;) {
    Atom actual = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, offset, 1 << 20, False, AnyPropertyType,
                           &actual, &format, &items, &after, &data) != Success) {
      return false;
    }
    type = actual;
    const std::size_t size = items * static_cast<std::size_t>(format / 8);
    if (data != nullptr) {
      bytes.append(reinterpret_cast<const char*>(data), size);
      XFree(data);
    }
    if (actual == None) return true;
    if (after == 0) break;
    offset += static_cast<long>(size / 4);
  }
  XDeleteProperty(display, window, property);
  XFlush(display);
  return true;
}

// The text of the clipboard as the owner sends it to `window`.
std::optional<std::string> read_clipboard(Display* display, Window window) {
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom incremental = XInternAtom(display, "INCR", False);
  const Atom property = XInternAtom(display, "VELDRIN_PASTE", False);
  if (XGetSelectionOwner(display, clipboard) == None) return "";
  XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
  XFlush(display);
  XEvent event;
  if (!next_event(display, window, SelectionNotify, event, Clock::now() + kOwnerSilence)) {
    return std::nullopt;
  }
  // Refused: the owner has no text to give.
  if (event.xselection.property == None) return "";
  Atom type = None;
  std::string bytes;
  if (!take_property(display, window, property, type, bytes) || type == None) return std::nullopt;
  if (type != incremental) return bytes;
  // Deleting the property asked for the first piece; each piece comes as a
  // new value of the property, and an empty one ends the text.
  std::string text;
  for (;;) {
    do {
      if (!next_event(display, window, PropertyNotify, event, Clock::now() + kOwnerSilence)) {
        return std::nullopt;
      }
    } while (event.xproperty.atom != property || event.xproperty.state != PropertyNewValue);
    if (!take_property(display, window, property, type, bytes)) return std::nullopt;
    // The news of a value taken already (the transfer's start) brings none.
    if (type == None) continue;
    if (bytes.empty()) return text;
    text += bytes;
  }
}

}  // namespace

std::optional<std::string> x_clipboard_text(SDL_Window* sdl_window) {
  Display* sdl_display = x_display_of(sdl_window);
  if (sdl_display == nullptr) return std::nullopt;
  // A connection of its own, whose events SDL's loop never takes.
  Display* display = XOpenDisplay(DisplayString(sdl_display));
  if (display == nullptr) return std::nullopt;
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, window, PropertyChangeMask);
  std::optional<std::string> text = read_clipboard(display, window);
  XDestroyWindow(display, window);
  XCloseDisplay(display);
  return text;
}

}  // namespace hosts::sdl
