// The calendar's shared state: the model, its caption tables and the
// application state through which the event loop, the month menu, the month
// view, the day page and the editor talk to each other.
#pragma once

#include "calendar/types.h"

extern calendar_typ calendar;
extern const char* caltext[13];
extern const char* days[7];
extern const char* datenums[31];

extern int activewindow;
extern int mousepos;
extern int notes;
extern int pbuts;
extern int curmonth;
extern int currday;
extern int funcboxcoordsx[2];
extern int funcboxcoordsxx[2];
extern int funcboxcoordsy[2];
extern int funcboxcoordsyy[2];
extern int calnotebutx[31];
extern int calnotebuty[31];
extern void* pic;
