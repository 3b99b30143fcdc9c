// The year the user asks the calendar for: veldrin's and veldrin-replay's
// --year, a recording's year line and the page's choice all read it here.
#pragma once

#include <string>

namespace hosts {

// The years that can be asked for: the Gregorian calendar's, in four digits.
constexpr int kFirstAskableYear = 1583;
constexpr int kLastAskableYear = 9999;

// "a year from 1583 to 9999 (the Gregorian calendar, four digits)", for
// the messages that refuse another.
std::string askable_years();

// Reads a year written in decimal digits, kFirstAskableYear to
// kLastAskableYear; 0 for any other text.
int read_year(const std::string& text);

// Reads --year's value: a year as read_year reads it, or "now" for the
// year of the system clock's date where the user is. Returns the year, or
// 0 with `wrong` a sentence for the user that says the range.
int read_year_option(const std::string& text, std::string& wrong);

}  // namespace hosts
