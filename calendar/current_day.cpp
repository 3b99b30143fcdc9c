/*
 * Holds the two position variables, both starting as "none".
 */
#include "calendar/current_day.h"

int curmonth = -1;
int currday = -1;
