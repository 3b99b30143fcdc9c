// The window's pixels in a segment of shared memory that the X server
// reads them from (the MIT-SHM extension), put into the window a rectangle
// at a time. SDL's own framebuffer does the same and then waits for the
// server to have read them, at every update: a second wake-up, for the
// server's reply, in every event the program answers. Here the pixels may
// be drawn in again while the server has yet to read the last put: what
// it reads then is the newer picture in part, which the next put, right
// behind, shows whole. Only the put before that must have been read, so
// that the program never runs more than a picture ahead of the server;
// the input events the server sends meanwhile almost always say it has
// been, and then nothing waits. Puts far apart are not paced at all: the
// rule keeps a quick succession of pictures from running ahead of the
// server, and a put long after the one before it is none (a blinking
// cursor puts every 320 ms; waiting for the server at its blinks cost a
// second wake-up for nothing).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>

#include "hosts/sdl/framebuffer.h"

namespace hosts::sdl {

namespace {

using Clock = std::chrono::steady_clock;

// Puts further apart than this are not a succession the server could
// fall behind in.
constexpr auto kPacedWithin = std::chrono::milliseconds(100);

bool x_request_failed = false;

int note_x_error(Display*, XErrorEvent*) {
  x_request_failed = true;
  return 0;
}

// Whether request serial `first` came before `second`; serials wrap.
bool serial_before(unsigned long first, unsigned long second) {
  return static_cast<long>(first - second) < 0;
}

class X11SharedFramebuffer : public Framebuffer {
 public:
  X11SharedFramebuffer(SDL_Window* window, Display* display, ::Window x_window,
                       const XWindowAttributes& attributes)
      : window_(window),
        display_(display),
        x_window_(x_window),
        visual_(attributes.visual),
        depth_(attributes.depth),
        gc_(XCreateGC(display, x_window, 0, nullptr)) {}

  ~X11SharedFramebuffer() override {
    release();
    XFreeGC(display_, gc_);
  }

  SDL_Surface* pixels() override {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_, &width, &height);
    if (surface_ != nullptr && surface_->w == width && surface_->h == height) {
      wait_until_read();
      return surface_;
    }
    release();
    if (width <= 0 || height <= 0 || !share(width, height)) {
      release();
      return nullptr;
    }
    return surface_;
  }

  void show(const SDL_Rect* rects, int count) override {
    if (surface_ == nullptr) return;
    if (rects == nullptr) {
      put(SDL_Rect{0, 0, surface_->w, surface_->h});
    } else {
      for (int i = 0; i < count; ++i) put(rects[i]);
    }
    earlier_put_ = last_put_;
    earlier_put_unread_ = last_put_unread_;
    earlier_put_time_ = last_put_time_;
    last_put_ = NextRequest(display_) - 1;
    last_put_unread_ = true;
    last_put_time_ = Clock::now();
    XFlush(display_);
  }

 private:
  void put(const SDL_Rect& rect) {
    XShmPutImage(display_, x_window_, gc_, image_, rect.x, rect.y, rect.x, rect.y,
                 static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h), False);
  }

  // Waits, if need be, until the server has read the put before the
  // last, when the last came soon after it. Xlib notes the latest request
  // that each event and reply it reads comes after.
  void wait_until_read() {
    const unsigned long processed = LastKnownRequestProcessed(display_);
    if (earlier_put_unread_ && serial_before(processed, earlier_put_) &&
        last_put_time_ - earlier_put_time_ < kPacedWithin) {
      XSync(display_, False);
      last_put_unread_ = false;
    } else if (last_put_unread_ && !serial_before(processed, last_put_)) {
      last_put_unread_ = false;
    }
    earlier_put_unread_ = false;
  }

  // Makes a segment of `width`×`height` 32-bit pixels that the server
  // shares; false when it cannot be had or the server cannot attach it.
  bool share(int width, int height) {
    image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                             &segment_, static_cast<unsigned>(width),
                             static_cast<unsigned>(height));
    if (image_ == nullptr || image_->bits_per_pixel != 32) return false;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) return false;
    void* memory = shmat(segment_.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
      shmctl(segment_.shmid, IPC_RMID, nullptr);
      return false;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(memory);
    segment_.readOnly = False;
    // A server on another machine refuses the segment with an X error,
    // which must not reach Xlib's default handler: that ends the process.
    XSync(display_, False);
    x_request_failed = false;
    XErrorHandler previous = XSetErrorHandler(note_x_error);
    const Status attached = XShmAttach(display_, &segment_);
    XSync(display_, False);
    XSetErrorHandler(previous);
    // The segment goes once the process and the server have both let go.
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    attached_ = attached != 0 && !x_request_failed;
    if (!attached_) return false;
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, static_cast<Uint32>(visual_->red_mask),
                                                     static_cast<Uint32>(visual_->green_mask),
                                                     static_cast<Uint32>(visual_->blue_mask), 0);
    surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image_->data, width, height, 32,
                                                  image_->bytes_per_line, format);
    return surface_ != nullptr;
  }

  void release() {
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (attached_) {
      XShmDetach(display_, &segment_);
      XSync(display_, False);
      attached_ = false;
    }
    last_put_unread_ = false;
    earlier_put_unread_ = false;
    if (image_ == nullptr) return;
    if (image_->data != nullptr) shmdt(image_->data);
    // The pixels were never Xlib's to free.
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
  }

  SDL_Window* window_;
  Display* display_;
  ::Window x_window_;
  Visual* visual_;
  int depth_;
  GC gc_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
  SDL_Surface* surface_ = nullptr;  // the segment's pixels, for drawing
  // The requests of the last put and of the one before, and whether the
  // server may not have read them.
  unsigned long last_put_ = 0;
  bool last_put_unread_ = false;
  unsigned long earlier_put_ = 0;
  bool earlier_put_unread_ = false;
  Clock::time_point last_put_time_;
  Clock::time_point earlier_put_time_;
};

}  // namespace

std::unique_ptr<Framebuffer> make_x11_shared_framebuffer(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  Display* display = info.info.x11.display;
  const ::Window x_window = info.info.x11.window;
  XWindowAttributes attributes;
  if (XShmQueryExtension(display) != True ||
      XGetWindowAttributes(display, x_window, &attributes) == 0) {
    return nullptr;
  }
  auto framebuffer =
      std::make_unique<X11SharedFramebuffer>(window, display, x_window, attributes);
  if (framebuffer->pixels() == nullptr) return nullptr;
  return framebuffer;
}

}  // namespace hosts::sdl
