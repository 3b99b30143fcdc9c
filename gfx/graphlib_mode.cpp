// Entering and leaving graphics mode, and the result code.
#include "gfx/graphlib.h"
#include "gfx/graphlib_clip.h"
#include "gfx/graphlib_state.h"
#include "pc/machine.h"

namespace {

// Records a failed initgraph: the code goes to graphresult and to *driver.
void fail_initgraph(int* driver, int code) {
  graphlib::state().result = code;
  *driver = code;
}

}  // namespace

// Checks run before anything is drawn or reset, so a failed call leaves the screen and drawing
// settings as they were.
void initgraph(int* driver, int* mode, const char* /*path*/) {
  graphlib::GraphState& s = graphlib::state();
  if (driver == nullptr) {
    s.result = grError;
    return;
  }
  if (*driver != DETECT && *driver != VGA) {
    fail_initgraph(driver, grInvalidDriver);
    return;
  }
  // With DETECT the incoming *mode is not examined and mode may be null; an explicit VGA must come
  // with VGAHI.
  if (*driver == VGA && (mode == nullptr || *mode != VGAHI)) {
    fail_initgraph(driver, grInvalidMode);
    return;
  }
  // A display that is already open is kept, so a repeated call just clears the screen and restores
  // the drawing defaults.
  if (!pc::machine().display_open) {
    const std::string reason = pc::open_display();
    if (!reason.empty()) {
      s.display_failure = reason;
      fail_initgraph(driver, grNotDetected);
      return;
    }
  }
  *driver = VGA;
  if (mode != nullptr) *mode = VGAHI;
  pc::machine().video.clear(0);
  graphlib::set_drawing_defaults(s);
  s.result = grOk;
}

void closegraph(void) {
  if (!graphlib::require_graphics()) return;
  pc::close_display();
}

int graphresult(void) {
  graphlib::GraphState& s = graphlib::state();
  const int code = s.result;
  // Reading the code resets it, so a second call straight after a failure returns grOk.
  s.result = grOk;
  return code;
}

int getmaxx(void) { return graphlib::kScreenWidth - 1; }
int getmaxy(void) { return graphlib::kScreenHeight - 1; }
