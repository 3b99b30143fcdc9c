/*
 * Turns the counts of a paste into one sentence, chosen by its state. Small helpers each build a
 * phrase and paste_message joins them, so that counts and plurals read alike however the paste
 * ends. Nothing is kept between calls.
 */
#include "hosts/paste_message.h"

namespace hosts {

namespace {

std::string characters(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " character" : " characters");
}

// Typed: taken by the program and kept.
std::string typed_count(const pc::PasteProgress& progress) {
  // The typed count includes refused characters, so they come off here: 120 typed with 3 refused,
  // of 2000, reads "117 of 2000 characters".
  return std::to_string(progress.typed - progress.refused) + " of " +
         characters(progress.keystrokes);
}

std::string refused(const pc::PasteProgress& progress) {
  return std::to_string(progress.refused) + " refused";
}

std::string typed_of(const pc::PasteProgress& progress) {
  return typed_count(progress) + " typed, " +
         (progress.refused != 0 ? refused(progress) + ", " : "") +
         std::to_string(progress.left_out) + " left out";
}

// Characters without a keystroke (an emoji, a tab) are named once the
// paste is over.
std::string unshowable(const pc::PasteProgress& progress) {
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
      // Refused characters still count here, so the number can be higher than the one shown once
      // the paste ends.
      return "pasting " + std::to_string(progress.typed) + " of " + characters(progress.keystrokes);
    case State::Done:
      // Tested first, since a paste of nothing but unshowable characters has no keystrokes and
      // would otherwise read "pasted 0 characters".
      if (progress.keystrokes == 0) return "nothing to paste" + unshowable(progress);
      if (progress.refused != 0) {
        return "pasted " + typed_count(progress) + ", " + refused(progress) +
               ": the calendar had no room for " + (progress.refused == 1 ? "it" : "them") +
               unshowable(progress);
      }
      return "pasted " + characters(progress.keystrokes) + unshowable(progress);
    case State::Stopped:
      return "paste stopped: " + typed_of(progress) + unshowable(progress);
    case State::Unread:
      if (progress.typed == 0) return "nothing pasted: the calendar was not taking keys";
      return "paste ended: " + typed_of(progress) + " as the calendar stopped taking keys" +
             unshowable(progress);
  }
  return "";
}

}  // namespace hosts
