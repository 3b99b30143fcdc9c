// The editor reaching up into the program above it.
#include "app/daypage.h"
