// The graphics library: 640×480 in 16 colours over the machine's video
// memory, with the calls and constants a program of the period draws with.
// Colour, fill style and text style are library state that holds until set
// again. Every operation clips to the screen: nothing outside it is written,
// whatever int coordinates it is given.
//
// Every call that draws, reads the screen or sets drawing state needs
// graphics mode: before initgraph, after closegraph or after a failed
// initgraph it changes nothing and records grNoInitGraph. imagesize,
// textwidth, textheight, getcolor, getmaxx and getmaxy always answer.
// Colour arguments are taken modulo 16.
#pragma once

// Drivers and modes.
constexpr int DETECT = 0;
constexpr int VGA = 9;
constexpr int VGAHI = 2;  // 640×480, 16 colours

// Result codes of graphresult.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grInvalidDriver = -4;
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
constexpr int XOR_PUT = 1;
constexpr int OR_PUT = 2;
constexpr int AND_PUT = 3;
constexpr int NOT_PUT = 4;

// Enters graphics mode. With *driver DETECT, or VGA with *mode VGAHI, it
// opens the display, sets *driver to VGA and *mode to VGAHI, clears the
// screen to colour 0 and sets the defaults: colour 15, solid fill in colour
// 15, the default font horizontal at size 1. `path` is not used: the driver
// and the fonts are built in. On failure *driver is set to the result code,
// which graphresult also reports: grNotDetected when the display cannot be
// opened, grInvalidDriver for another driver, grInvalidMode for VGA in
// another mode. Called again while in graphics mode, it starts afresh.
void initgraph(int* driver, int* mode, const char* path);
// Leaves graphics mode. The video memory keeps its picture.
void closegraph(void);
// The code of the last failure, then 0.
int graphresult(void);
// A plain message for a result code. For grNotDetected it says why the
// display could not be opened. The text stays valid until the next call.
const char* grapherrormsg(int code);

int getmaxx(void);
int getmaxy(void);

void setcolor(int colour);
int getcolor(void);
// A straight line, both end points drawn: one pixel for every step along
// the longer axis, each the nearest to the exact line. Swapping the end
// points draws the same pixels.
void line(int x1, int y1, int x2, int y2);
// An outline, corners drawn; the corners may be given in any order.
void rectangle(int left, int top, int right, int bottom);
void putpixel(int x, int y, int colour);
// 0 for a pixel off the screen.
unsigned getpixel(int x, int y);

// EMPTY_FILL fills with colour 0, SOLID_FILL with `colour`. Other patterns
// are refused with grError and the fill style stays as it was.
void setfillstyle(int pattern, int colour);
// Every pixel 4-connected to (x, y) without crossing a pixel of colour
// `border` takes the fill colour, whatever colour it held, the fill colour
// included. A seed on a border pixel or off the screen fills nothing. The
// work list is bounded, so a fill of the whole screen is fine.
void floodfill(int x, int y, int border);

// DEFAULT_FONT: the 8×8 bitmap font, sizes 1 to 10 (8 × size pixels a
// cell), 0 meaning 1. SMALL_FONT: the stroked font scaled by size / 4,
// sizes 1 to 10, 0 meaning the user-defined size, which is the font's
// design size 4. Sizes above 10 are taken as 10, sizes below 0 as 0. An
// unknown font gives the default font at size 1 and grInvalidFont. Only
// horizontal text is drawn: another direction records grError and text
// stays horizontal.
void settextstyle(int font, int direction, int charsize);
// Text in the current colour and font with its top-left corner at (x, y).
// Only the glyphs' pixels change. A character outside 32..126 takes the
// room of a space and draws nothing.
void outtextxy(int x, int y, const char* text);
// The room `text` takes in the current font: its width in pixels up to
// where a following character would start, and the height of the rows its
// glyphs can reach, descenders included.
int textwidth(const char* text);
int textheight(const char* text);

// Bytes that getimage needs for the rectangle, corners included (in either
// order): a 4-byte header and one byte per pixel. A rectangle over 65535
// pixels wide or high cannot be saved: 0 and grError.
unsigned imagesize(int left, int top, int right, int bottom);
// Copies the rectangle, corners included, into `bitmap`, which must hold
// imagesize bytes. Pixels outside the screen are stored as colour 0.
void getimage(int left, int top, int right, int bottom, void* bitmap);
// Puts a saved rectangle back with its top-left corner at (left, top),
// clipped to the screen. COPY_PUT replaces the pixels; XOR_PUT, OR_PUT and
// AND_PUT combine them with the screen's; NOT_PUT puts the saved colours
// inverted. Another op is refused with grError.
void putimage(int left, int top, const void* bitmap, int op);
