// What the hosts say of a paste, for each way it can go.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "hosts/paste_message.h"
#include "tests/support/case_name.h"

namespace {

using State = pc::PasteProgress::State;

// Fills a `PasteProgress` from each row of a table and compares the whole sentence `paste_message`
// makes of it, so wording, plurals and arithmetic are checked together. `typed` includes the
// refused characters, which the message subtracts, while `unshowable` ones are counted outside
// `keystrokes`.
struct MessageCase {
  State state;
  std::size_t keystrokes, typed, left_out, unshowable;
  const char* message;
  // Last and with a default, so rows without refusals can end at their message.
  std::size_t refused = 0;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.message; }

class PasteMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PasteMessage, SaysHowThePasteGoes) {
  const MessageCase& c = GetParam();
  pc::PasteProgress progress;
  progress.state = c.state;
  // The same for every row, as no expected message depends on it.
  progress.number = 3;
  progress.keystrokes = c.keystrokes;
  progress.typed = c.typed;
  progress.left_out = c.left_out;
  progress.unshowable = c.unshowable;
  progress.refused = c.refused;
  EXPECT_EQ(hosts::paste_message(progress), c.message);
}

// With 1900 typed and 38 refused the message says 1862, and 1862, 38 and the 100 left out make up
// the 2000. With 10 keystrokes, 3 typed and 7 left out already account for all, so the 5
// unshowable get a clause of their own. `Unread` is worded by whether anything was typed: 0 gives
// "nothing pasted", 12 gives "paste ended".
INSTANTIATE_TEST_SUITE_P(
    States, PasteMessage,
    ::testing::Values(
        MessageCase{State::None, 0, 0, 0, 0, ""},
        MessageCase{State::Typing, 2000, 120, 0, 0, "pasting 120 of 2000 characters"},
        MessageCase{State::Typing, 1, 0, 0, 4, "pasting 0 of 1 character"},
        MessageCase{State::Done, 2000, 2000, 0, 0, "pasted 2000 characters"},
        MessageCase{State::Done, 1, 1, 0, 1,
                    "pasted 1 character; 1 the calendar cannot show was left out"},
        MessageCase{State::Done, 0, 0, 0, 0, "nothing to paste"},
        MessageCase{State::Done, 0, 0, 0, 2,
                    "nothing to paste; 2 the calendar cannot show were left out"},
        MessageCase{State::Stopped, 2000, 120, 1880, 0,
                    "paste stopped: 120 of 2000 characters typed, 1880 left out"},
        MessageCase{State::Stopped, 10, 3, 7, 5,
                    "paste stopped: 3 of 10 characters typed, 7 left out; 5 the calendar "
                    "cannot show were left out"},
        MessageCase{State::Done, 2000, 2000, 0, 0,
                    "pasted 1862 of 2000 characters, 138 refused: the calendar had no room "
                    "for them",
                    138},
        MessageCase{State::Done, 3, 3, 0, 2,
                    "pasted 2 of 3 characters, 1 refused: the calendar had no room for it; 2 "
                    "the calendar cannot show were left out",
                    1},
        MessageCase{State::Stopped, 2000, 1900, 100, 0,
                    "paste stopped: 1862 of 2000 characters typed, 38 refused, 100 left out",
                    38},
        MessageCase{State::Unread, 40, 0, 40, 0,
                    "nothing pasted: the calendar was not taking keys"},
        MessageCase{State::Unread, 40, 12, 28, 0,
                    "paste ended: 12 of 40 characters typed, 28 left out as the calendar "
                    "stopped taking keys"}),
    [](const ::testing::TestParamInfo<PasteMessage::ParamType>& info) {
      // googletest needs unique test names without spaces, but the messages contain spaces and one
      // is empty, so the index is passed along with the text.
      return test_support::case_name(info.index, info.param.message);
    });

}  // namespace
