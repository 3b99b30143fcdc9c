// One host reaching into another.
#include "hosts/script/script.h"
#include "pc/machine.h"
