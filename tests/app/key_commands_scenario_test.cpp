// The script commands a recording of the window holds, typed on a day page:
// a key's press and release apart, a held key's repeats, Caps Lock's state.
// What the page prints shows which keystrokes the editor took.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/scenario.h"

namespace {

// January's month view, then the page of Saturday the 31st.
const char kOpenPage[] =
    "move 140 30\nclick left\nmove 60 50\nwait 5\nclick left\nwait 150\n"
    "move 480 340\nclick left\nwait 20\n";
const char kEndPage[] = "press esc\nrelease esc\nwait 50\nclick right\n";
// The page's seeds for lines 1 and 2, printed after line 0.
const char kSeeds[] = "\nfuku\nshit man";

struct KeyCommandCase {
  const char* what;
  const char* typing;
  const char* line0;
};

constexpr KeyCommandCase kCases[] = {
    {"a press alone types, its release later", "press k\nwait 400\nrelease k\nwait 50\n", "k"},
    {"a release alone types nothing", "release k\nwait 50\n", "gidday"},
    {"each press of a held key is a keystroke, as typematic repeats are",
     "press a\nwait 500\npress a\nwait 33\npress a\nrelease a\nwait 50\n", "aaa"},
    {"a Shift pressed is held until it is released",
     "press rshift\npress h\nwait 50\nrelease h\npress i\nwait 50\nrelease i\nrelease rshift\n"
     "press j\nrelease j\nwait 50\n",
     "HIj"},
    {"Caps Lock's state as it is at each key",
     "capslock on\npress b\nrelease b\nwait 50\ncapslock off\npress b\nrelease b\nwait 50\n",
     "Bb"},
    {"press and release of keys that type nothing",
     "press ctrl\nrelease ctrl\npress f5\nrelease f5\nwait 50\npress m\nrelease m\nwait 50\n", "m"},
};

TEST(KeyCommandsScenario, OnADayPage) {
  for (const KeyCommandCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const Replay run = replay(std::string(kOpenPage) + c.typing + kEndPage);
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.result.out, std::string(c.line0) + kSeeds);
    testing_support::remove_folder(run.dir);
  }
}

}  // namespace
