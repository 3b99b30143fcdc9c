// The graphics library knowing the toolkit over it.
#include "gfx/toolkit/gfxfunc1.h"
