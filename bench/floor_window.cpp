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
//
// `floor-window SCALE blink` blinks as well, as the day page's cursor
// does: every 320 ms since the last key or half-blink it turns a bar of 2×9
// screen pixels beside the square white or light blue, sleeping on the X
// connection until then.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The square covers screen pixels (0, 0) to (63, 63) at any scale.
constexpr int kSquareScreenPixels = 64;
// The blinking bar, as wide and high as the editor's cursor.
constexpr int kBarX = 80, kBarY = 20, kBarWidth = 2, kBarHeight = 9;
constexpr auto kHalfBlink = std::chrono::milliseconds(320);

using Clock = std::chrono::steady_clock;

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc > 1 ? std::atoi(argv[1]) : 2;
  if (scale < 1) return 2;
  const bool blinks = argc > 2 && std::strcmp(argv[2], "blink") == 0;
  const int width = kScreenWidth * scale;
  const int height = kScreenHeight * scale;
  const SDL_Rect square{0, 0, kSquareScreenPixels * scale, kSquareScreenPixels * scale};
  const SDL_Rect bar{kBarX * scale, kBarY * scale, kBarWidth * scale, kBarHeight * scale};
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

  Clock::time_point next_blink = Clock::now() + kHalfBlink;
  bool bar_shown = false;
  for (bool running = true; running;) {
    if (blinks && Clock::now() >= next_blink) {
      bar_shown = !bar_shown;
      SDL_FillRect(surface, &bar, bar_shown ? white : background);
      SDL_UpdateWindowSurfaceRects(window, &bar, 1);
      next_blink = Clock::now() + kHalfBlink;
    }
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
      if (event.type == SDL_KEYDOWN) next_blink = Clock::now() + kHalfBlink;
    }
    if (running && XPending(display) == 0) {
      pollfd connection{ConnectionNumber(display), POLLIN, 0};
      int timeout_ms = -1;
      if (blinks) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next_blink - Clock::now());
        timeout_ms = static_cast<int>(std::max<long long>(0, left.count()));
      }
      poll(&connection, 1, timeout_ms);
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
