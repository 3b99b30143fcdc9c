/*
 * Joins the title's parts with " - ", leaving out an empty message and a screen that repeats the
 * program's name.
 */
#include "hosts/title.h"

namespace hosts {

std::string titled(const std::string& program, const std::string& screen,
                   const std::string& message) {
  std::string title = screen.empty() || screen == program ? program : screen + " - " + program;
  if (!message.empty()) title += " - " + message;
  return title;
}

}  // namespace hosts
