// The graphics library: 640×480 in 16 colours over the machine's video
// memory, with the calls and constants a program of the period draws with.
// Colour, fill style and text style are library state that holds until set
// again. Every operation clips to the screen: nothing outside it is written.
#pragma once

// Drivers and modes.
constexpr int DETECT = 0;
constexpr int VGA = 9;
constexpr int VGAHI = 2;  // 640×480, 16 colours

// Result codes of graphresult.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;
constexpr int grInvalidFont = -13;

// Fonts, directions, fill patterns, put operations.
constexpr int DEFAULT_FONT = 0;
constexpr int SMALL_FONT = 2;
constexpr int HORIZ_DIR = 0;
constexpr int EMPTY_FILL = 0;
constexpr int SOLID_FILL = 1;
constexpr int COPY_PUT = 0;

// Enters graphics mode. With *driver DETECT (or VGA) it opens the display,
// sets *driver to VGA and *mode to VGAHI, clears the screen to colour 0 and
// sets the defaults: colour 15, solid fill in colour 15, the default font
// horizontal at size 1. `path` is not used: the driver and the fonts are
// built in. On failure *driver is set to the result code, which
// graphresult also reports.
void initgraph(int* driver, int* mode, const char* path);
// Leaves graphics mode.
void closegraph(void);
// The code of the last failure, then 0.
int graphresult(void);
// A plain message for a result code. For grNotDetected it says why the
// display could not be opened.
const char* grapherrormsg(int code);

int getmaxx(void);
int getmaxy(void);

void setcolor(int colour);
int getcolor(void);
// A straight line, both end points drawn.
void line(int x1, int y1, int x2, int y2);
// An outline, corners drawn.
void rectangle(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);

void setfillstyle(int pattern, int colour);
// Every pixel 4-connected to (x, y) without crossing a pixel of colour
// `border` takes the fill colour, whatever colour it held. The work list is
// bounded, so a fill of the whole screen is fine.
void floodfill(int x, int y, int border);

void settextstyle(int font, int direction, int charsize);
// Text in the current colour and font with its top-left corner at (x, y).
// Only the glyphs' pixels change.
void outtextxy(int x, int y, const char* text);
int textwidth(const char* text);
int textheight(const char* text);

// Bytes that getimage needs for the rectangle, corners included.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the rectangle, corners included, into `bitmap`, which must hold
// imagesize bytes. Pixels outside the screen are stored as colour 0.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Puts a saved rectangle back with its top-left corner at (left, top),
// replacing the pixels on the screen.
void putimage(int left, int top, const void* bitmap, int op);
