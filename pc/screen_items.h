// What the program's screen means, stated by the program as it draws: the
// screen's title, its items (each with its rectangle, role, name and the
// left click it answers) and short sentences of what just changed. This is
// output only: it changes no picture, no timing and no input, so a
// recording replays the same with a reader or without. A host that wants
// it attaches a ScreenReader and renders what it is told (page elements, a
// transcript, a window title) without knowing what the items are about.
// With no reader attached every call returns at once; the program asks
// screen_is_read() before it builds names.
#pragma once

#include <string>

namespace pc {

enum class ItemRole {
  Label,       // text shown, not acted on
  Button,      // acted on by its click
  List,        // a list; the Option items after it are its entries, its click closes it
  Option,      // an entry of the List before it; `selected` when highlighted
  GridButton,  // a button at `row`, `column` of a grid of such buttons
  Heading,     // a heading of the screen
  Text,        // text written on the screen: the screen's `text`, with its `cursor`
};

constexpr int kScreenNameSize = 48;  // a name with its terminating zero
constexpr int kScreenDetailSize = 16;
constexpr int kMostScreenItems = 48;

// Screen pixels, both edges included.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Plain values, copied whole: names that do not fit are cut.
struct ScreenItem {
  ItemRole role = ItemRole::Label;
  ScreenRect place;
  char name[kScreenNameSize] = {};
  char detail[kScreenDetailSize] = {};  // said after the name ("has notes"); empty for none
  bool selected = false;
  int row = -1;     // GridButton only
  int column = -1;  // GridButton only
  // The left click, at this point of the screen, that does what the item
  // stands for; none for an item that is only read.
  bool clickable = false;
  int click_x = 0;
  int click_y = 0;
};

struct Screen {
  char title[kScreenNameSize] = {};  // what the screen shows, as a window title names it
  ScreenItem items[kMostScreenItems];
  int count = 0;  // items in use; more than kMostScreenItems are left out
  // The Text item's text, its lines joined by '\n', and the cursor's offset in it.
  std::string text;
  int cursor = 0;
};

// What an announcement tells of, for a host that marks such moments (a
// replay's progress bar) without reading the sentence.
enum class Happening {
  Other,
  DocumentOpened,  // a document (a page of text) was opened to be read or written
  Printed,         // something was printed
};

// Told what the program states, in the order it states it, stamped by the
// program's clock (pc::clock_ms()).
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  // The screen as it stands now (a new one, or one item changed).
  virtual void screen_changed(const Screen& screen) = 0;
  // A short sentence of what just happened, for a listener to hear.
  virtual void announced(const char* sentence) = 0;
  // Of an announcement that tells of `happening`, after its sentence.
  virtual void happened(Happening /*happening*/) {}
};

// One reader at a time; null stops reading. It must outlive the reading.
// reset_machine forgets it.
void read_screen(ScreenReader* reader);
bool screen_is_read();

// The program's side. A new screen: its title, and no items yet.
void begin_screen(const char* title);
void add_screen_item(const ScreenItem& item);
// Tells the reader the screen as it stands.
void show_screen();
// Changes line `line` of the screen's text to `text`, with the cursor
// at `column` of it; the lines after it go (a new line that follows them
// comes with its own call). Tells the reader.
void set_screen_line(int line, const char* text, int column);
void announce(const char* sentence, Happening happening = Happening::Other);
// The program had no room for the keystroke it took last: a paste counts
// it as refused rather than typed, and the reader is told `sentence`,
// once for a run of such keystrokes.
void refuse_keystroke(const char* sentence);

}  // namespace pc
