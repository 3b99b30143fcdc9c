// The title a window or a page shows: the program's name alone while the
// screen is its start (or says nothing), else what the screen shows before
// it ("March 1998 - Calendar"); a paste's message (hosts/paste_message.h)
// goes after ("Calendar - pasting 120 of 2000 characters").
#pragma once

#include <string>

namespace hosts {

// The title of the window and the page at the program's start.
constexpr const char* kProgramTitle = "Calendar";

std::string titled(const std::string& program, const std::string& screen,
                   const std::string& message);

}  // namespace hosts
