// The messages for the result codes.
#include "gfx/graphlib.h"
#include "gfx/graphlib_state.h"

namespace {

// Returns string literals, which stay valid throughout the run. grNotDetected has no case because
// its text depends on the recorded failure, so the caller must handle it first.
const char* fixed_message(int code) {
  switch (code) {
    case grOk:
      return "No error";
    case grNoInitGraph:
      return "Graphics mode is not on: initgraph has not succeeded, or closegraph was called";
    case grInvalidDriver:
      return "Unknown graphics driver: only DETECT and VGA are offered";
    case grInvalidMode:
      return "Unknown graphics mode: VGA offers only VGAHI, 640x480 in 16 colours";
    case grError:
      return "A graphics call was given a value it cannot use";
    case grInvalidFont:
      return "Unknown font: text goes on in the default font at size 1";
    default:
      return "Unknown graphics result code";
  }
}

}  // namespace

// Does not require graphics mode, since it is needed just after initgraph has failed. The text is
// built in the shared state, which keeps the returned pointer valid after the return.
const char* grapherrormsg(int code) {
  graphlib::GraphState& s = graphlib::state();
  if (code == grNotDetected) {
    s.message = "Graphics hardware not detected";
    if (!s.display_failure.empty()) s.message += ": " + s.display_failure;
  } else {
    s.message = fixed_message(code);
  }
  return s.message.c_str();
}
