// The program's screen state, through which the event loop, the month
// menu, the month view and the day page talk to each other: the window
// open, the box or note button under the mouse (and which of the two), the
// buttons held, the function boxes, the note buttons' places and the screen
// saved under the list of months.
#pragma once

extern int activewindow;
// The values of activewindow besides -1, the desktop.
const int kListOpen = 1;
const int kMonthView = 2;
extern int mousepos;
extern int notes;
extern int pbuts;
extern int funcboxcoordsx[2];
extern int funcboxcoordsxx[2];
extern int funcboxcoordsy[2];
extern int funcboxcoordsyy[2];
extern int calnotebutx[31];
extern int calnotebuty[31];
extern void* pic;
