// The machine knowing the graphics library.
#include "gfx/graphlib.h"
