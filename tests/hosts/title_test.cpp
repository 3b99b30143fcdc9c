// The title a window or a page shows, from the program's screen and a
// paste's message.
#include <gtest/gtest.h>

#include "hosts/title.h"

namespace {

// The screen and message are the inputs to hosts::titled; title is the whole text expected back.
struct TitleCase {
  const char* screen;
  const char* message;
  const char* title;
};

TEST(Title, NamesWhatTheScreenShowsAndThePaste) {
  // An empty screen, or one equal to the program's name, must give that name once and not
  // "Calendar - Calendar". A message comes last.
  const TitleCase cases[] = {
      {"", "", "Calendar"},
      {"Calendar", "", "Calendar"},
      {"March 1998", "", "March 1998 - Calendar"},
      {"Thursday March 12, 1998", "", "Thursday March 12, 1998 - Calendar"},
      {"", "pasting 1 of 2 characters", "Calendar - pasting 1 of 2 characters"},
      {"Calendar", "pasted 2 characters", "Calendar - pasted 2 characters"},
      {"Thursday March 12, 1998", "pasted 2 characters",
       "Thursday March 12, 1998 - Calendar - pasted 2 characters"},
  };
  for (const TitleCase& c : cases) {
    // Prints both inputs, since the loop would not show which case failed.
    EXPECT_EQ(hosts::titled("Calendar", c.screen, c.message), c.title)
        << "\"" << c.screen << "\", \"" << c.message << "\"";
  }
}

}  // namespace
