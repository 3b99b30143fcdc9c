/*
 * Acts as a minimal X window manager that grants clients' map and configure requests and switches
 * windows in and out of fullscreen. The constructor claims the root window's requests and
 * announces fullscreen support before it starts the thread; from then on run() feeds events to
 * handle(), which passes fullscreen changes to set_fullscreen(). The geometry of one window at a
 * time is kept for the way back. The destructor joins the thread before closing the connection it
 * uses.
 */
#include "tests/hosts/sdl/fullscreen_manager.h"

#include <X11/Xatom.h>
#include <poll.h>

#include "tests/hosts/sdl/x_session.h"

namespace window_testing {

namespace {

// The action codes a client sends in data.l[0] of a _NET_WM_STATE message.
constexpr long kRemove = 0;
constexpr long kAdd = 1;
constexpr long kToggle = 2;

}  // namespace

// If the display does not open, display_ stays null and no thread starts, which is why the
// destructor returns early.
FullscreenManager::FullscreenManager(const std::string& display) {
  ignore_x_errors();
  display_ = XOpenDisplay(display.c_str());
  if (display_ == nullptr) return;
  const ::Window root = DefaultRootWindow(display_);
  wm_state_ = XInternAtom(display_, "_NET_WM_STATE", False);
  fullscreen_ = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", False);
  // With redirection the server sends MapRequest and ConfigureRequest here instead of acting on
  // them, so a window appears only once handle() maps it.
  XSelectInput(display_, root, SubstructureRedirectMask | SubstructureNotifyMask);

  // Announce a manager that knows the fullscreen state, as clients check.
  check_window_ = XCreateSimpleWindow(display_, root, -1, -1, 1, 1, 0, 0, 0);
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
  XChangeProperty(display_, root, check, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check_window_), 1);
  // The window also names itself, so that a client following the root's property can tell a live
  // manager from a stale one.
  XChangeProperty(display_, check_window_, check, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&check_window_), 1);
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  const char manager_name[] = "fullscreen-test";
  XChangeProperty(display_, check_window_, name, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(manager_name), sizeof manager_name - 1);
  Atom supported[] = {wm_state_, fullscreen_};
  XChangeProperty(display_, root, XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(supported), 2);
  // The server has handled the announcement before the constructor returns, so a client started
  // afterwards finds it.
  XSync(display_, False);
  thread_ = std::thread([this] { run(); });
}

FullscreenManager::~FullscreenManager() {
  if (display_ == nullptr) return;
  stop_ = true;
  thread_.join();
  XCloseDisplay(display_);
}

void FullscreenManager::run() {
  while (!stop_) {
    // Xlib's queue is emptied first because poll() sees only the socket, not events already read
    // from it. The 20 ms limit lets the loop notice stop_ without traffic.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      handle(event);
    }
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, 20);
  }
}

void FullscreenManager::handle(XEvent& event) {
  switch (event.type) {
    case MapRequest:
      XMapWindow(display_, event.xmaprequest.window);
      break;
    case ConfigureRequest: {
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      XWindowChanges changes{};
      changes.x = request.x;
      changes.y = request.y;
      changes.width = request.width;
      changes.height = request.height;
      changes.border_width = request.border_width;
      changes.sibling = request.above;
      changes.stack_mode = request.detail;
      XConfigureWindow(display_, request.window, static_cast<unsigned>(request.value_mask),
                       &changes);
      break;
    }
    case ClientMessage: {
      const XClientMessageEvent& message = event.xclient;
      if (message.message_type != wm_state_) break;
      // One message may change two states, so fullscreen can be in either slot.
      if (static_cast<Atom>(message.data.l[1]) != fullscreen_ &&
          static_cast<Atom>(message.data.l[2]) != fullscreen_) {
        break;
      }
      const long action = message.data.l[0];
      // A toggle from the window held in saved_window_ means off, from another window on.
      const bool on = action == kAdd || (action == kToggle && saved_window_ != message.window);
      if (action == kAdd || action == kRemove || action == kToggle) {
        set_fullscreen(message.window, on);
        ++requests_;
      }
      break;
    }
    default:
      break;
  }
  XFlush(display_);
}

void FullscreenManager::set_fullscreen(::Window window, bool on) {
  if (on) {
    // A repeated add keeps the first geometry; saving again would record the fullscreen size as
    // the one to restore.
    if (saved_window_ != window) {
      XGetWindowAttributes(display_, window, &saved_);
      saved_window_ = window;
    }
    const int screen = DefaultScreen(display_);
    XMoveResizeWindow(display_, window, 0, 0,
                      static_cast<unsigned>(DisplayWidth(display_, screen)),
                      static_cast<unsigned>(DisplayHeight(display_, screen)));
    XChangeProperty(display_, window, wm_state_, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullscreen_), 1);
  } else {
    if (saved_window_ == window) {
      XMoveResizeWindow(display_, window, saved_.x, saved_.y,
                        static_cast<unsigned>(saved_.width), static_cast<unsigned>(saved_.height));
      saved_window_ = 0;
    }
    // Zero elements leave the property present but empty, which tells the client that no state is
    // set.
    XChangeProperty(display_, window, wm_state_, XA_ATOM, 32, PropModeReplace, nullptr, 0);
  }
}

}  // namespace window_testing
