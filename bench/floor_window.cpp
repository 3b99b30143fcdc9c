// The floor the window benchmarks compare the calendar with: the least an
// SDL2 program can do to answer input. A window of the screen's 640×480
// times SCALE (`floor-window [SCALE]`, 2 unless given) titled "Calendar",
// so that the benchmarks find and map it as the calendar's at that scale,
// light blue all over; every pointer move paints a square at its top left
// yellow when the pointer is in the window's left half and white in its
// right half, and every key press paints it yellow for the M key and white
// for any other, through SDL's framebuffer of the window, which waits for
// the X server after every update (the calendar's host puts its pixels
// from memory shared with the server, and does not wait).
// Between events it blocks on the X connection, as the calendar's host
// does (SDL's own event wait answers keys later, sometimes by hundreds of
// milliseconds, which would make a poor floor). It ends when the window is
// closed or the right button is pressed.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The square covers screen pixels (0, 0) to (63, 63) at any scale.
constexpr int kSquareScreenPixels = 64;

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 2;
  if (scale < 1) return 2;
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  const SDL_Rect square{0, 0, kSquareScreenPixels * scale, kSquareScreenPixels * scale};
  // The framebuffer goes straight to the X server, as in the calendar's
  // host, not through a renderer that draws the whole window each time.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Calendar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, 0);
  if (window == nullptr) return 1;
  // Keys come as key presses, as in the calendar's host.
  SDL_StopTextInput();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return 1;
  const uint32_t background = SDL_MapRGB(surface->format, 0x55, 0x55, 0xFF);
  const uint32_t yellow = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0x55);
  const uint32_t white = SDL_MapRGB(surface->format, 0xFF, 0xFF, 0xFF);
  SDL_FillRect(surface, nullptr, background);
  SDL_UpdateWindowSurface(window);

  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return 1;
  Display* display = info.info.x11.display;

  for (bool running = true; running;) {
    SDL_Event event;
    while (running && SDL_PollEvent(&event) == 1) {
      if (event.type == SDL_QUIT) running = false;
      if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT) {
        running = false;
      }
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        SDL_UpdateWindowSurface(window);
      }
      if (event.type != SDL_MOUSEMOTION && event.type != SDL_KEYDOWN) continue;
      const bool first = event.type == SDL_MOUSEMOTION ? event.motion.x < width / 2
                                                       : event.key.keysym.scancode == SDL_SCANCODE_M;
      SDL_FillRect(surface, &square, first ? yellow : white);
      SDL_UpdateWindowSurfaceRects(window, &square, 1);
    }
    if (running && XPending(display) == 0) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      poll(&connection, 1, -1);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
