/*
 * Turns the counts in a paste's progress into one status phrase picked by its state, with helpers
 * for the wording that several states share.
 */
#include "hosts/paste_message.h"

namespace hosts {

namespace {

std::string characters(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

std::string typed_of(const pc::PasteProgress& progress) {
  return std::to_string(progress.typed) + " of " + characters(progress.keystrokes) + " typed, " +
         std::to_string(progress.left_out) + " left out";
}

// Characters without a keystroke (an emoji, a tab) are named once the
// paste is over.
std::string unshowable(const pc::PasteProgress& progress) {
  // Brings its own "; " so that callers can append the result unchecked, zero adding nothing.
  if (progress.unshowable == 0) return "";
  return "; " + std::to_string(progress.unshowable) + " the calendar cannot show " +
         (progress.unshowable == 1 ? "was" : "were") + " left out";
}

}  // namespace

std::string paste_message(const pc::PasteProgress& progress) {
  using State = pc::PasteProgress::State;
  switch (progress.state) {
    case State::None:
      return "";
    case State::Typing:
      return "pasting " + std::to_string(progress.typed) + " of " + characters(progress.keystrokes);
    case State::Done:
      // A paste of one emoji has no keystrokes and gives "nothing to paste; 1 the calendar cannot
      // show was left out".
      if (progress.keystrokes == 0) return "nothing to paste" + unshowable(progress);
      return "pasted " + characters(progress.keystrokes) + unshowable(progress);
    case State::Stopped:
      return "paste stopped: " + typed_of(progress) + unshowable(progress);
    case State::Unread:
      if (progress.typed == 0) return "nothing pasted: the calendar was not taking keys";
      return "paste ended: " + typed_of(progress) + " as the calendar stopped taking keys" +
             unshowable(progress);
  }
  // Reached only by a state outside the cases above, which would otherwise run off the end of a
  // function that must return a string.
  return "";
}

}  // namespace hosts
