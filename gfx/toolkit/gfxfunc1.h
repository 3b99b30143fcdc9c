// The program's toolkit: graphics mode, the desktop background, boxes with
// two-coloured edges, labelled buttons and the mouse services with the
// mouse state they keep.
#pragma once

// Mouse state: the snapshot of the last trackmouse (position in screen
// pixels, the driver's button bits: 1 left alone, 2 right alone, 3 both) and
// the number of buttons the driver reported at its reset. All 0 at start.
extern int mx;
extern int my;
extern int buttons;
extern int numbuttons;

// Enters 640×480 16-colour graphics mode. On failure prints the library's
// message, waits for a key and ends the program with exit status 1.
void setvideo16();

// A one-pixel frame of colour `bdrcol` on the screen's outermost pixels,
// flood-filled inside with `col` from (1, 1).
void fillscreen(int col, int bdrcol);

// A box with corners (x, y) and (xx, yy), both inclusive: left and bottom
// edges in `lbcol`, top and right edges in `rtcol`, an edge in black doubled
// (the second left and top edges inside, the second bottom and right edges
// outside), then horizontal fill lines in `fcol` drawn over the edges they
// cross. The current colour is `fcol` afterwards.
void drawbox(int x, int y, int xx, int yy, int fcol, int lbcol, int rtcol);

// A box `width` pixels wide with a black label in the small font, edge
// colours swapped when `state` is 1 (a pressed look).
void drawbutton(int state, int width, const char* text, int x, int y, int yy,
                int fcol, int lbcol, int rtcol);

// Resets the mouse driver (the pointer is then hidden) and stores the
// number of buttons; the driver's status is not looked at.
void getmouse();
// Undoes one hidemouse; the pointer never becomes more than visible.
void showmouse();
// Hides the pointer; hides nest.
void hidemouse();
// Reads mx, my and buttons from one driver call.
void trackmouse();
