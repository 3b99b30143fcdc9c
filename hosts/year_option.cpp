/*
 * Turns a year's text into a number, with 0 as the refusal. Typed years and the clock's year both
 * pass through read_year, so one range check covers them.
 */
#include "hosts/year_option.h"

#include <ctime>

#include "hosts/quoted.h"

namespace hosts {

std::string askable_years() {
  return "a year from " + std::to_string(kFirstAskableYear) + " to " +
         std::to_string(kLastAskableYear) + " (the Gregorian calendar, four digits)";
}

int read_year(const std::string& text) {
  // More digits than the last year has cannot be one, however they read.
  if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
    return 0;
  }
  int year = 0;
  // At most four digits get here, so the int cannot overflow; "0999" becomes 999 and fails the
  // range check.
  for (const char digit : text) year = year * 10 + (digit - '0');
  return year >= kFirstAskableYear && year <= kLastAskableYear ? year : 0;
}

int read_year_option(const std::string& text, std::string& wrong) {
  int year = read_year(text);
  if (text == "now") {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900, so 124 becomes "2024".
    year = read_year(std::to_string(local.tm_year + 1900));
  }
  // On success `wrong` keeps whatever the caller had in it.
  if (year == 0) wrong = "--year takes " + askable_years() + " or now, not " + quoted(text);
  return year;
}

}  // namespace hosts
