// A script rewritten by replaying it: its `check` lines given the
// fingerprints the replay's pictures have there (`--write-checks`), or the
// whole made safe to share without the text typed in it (`--redact`).
// The rewritten lines come first, each check's fingerprint left to fill
// in; a replay of them gives the fingerprints by line; the text is then
// put together.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace hosts::script {

enum class Rewriting {
  // Every check recomputed, and one added after each `wait` and at the
  // end (a millisecond past it), of which those that repeat the picture
  // of the check before them are left out.
  AddChecks,
  // Every letter and digit typed becomes `x` (Shift and Caps Lock kept,
  // so a capital is an X); spaces, Enter, Backspace, Esc, the other keys
  // and the pointer stay. Shots are renamed NAME-redacted.png, so that
  // the replay writes them anew; checks are recomputed.
  Redact,
};

struct RewrittenScript {
  struct Line {
    std::string text;    // as written (empty for an added check)
    bool check = false;
    bool added = false;  // a check the rewriting put in, or the wait before the last
  };
  std::vector<Line> lines;
  // The lines as the replay reads them, each check with a stand-in.
  std::string replayed_text() const;
  // The final text: each check with its fingerprint from `fingerprints`
  // (by line, counted from 1), added checks that repeat the check before
  // them left out.
  std::string text(const std::map<std::uint64_t, std::uint64_t>& fingerprints) const;
};

// Reads a script that check_script found good.
RewrittenScript rewrite_script(std::istream& in, Rewriting rewriting);

// `name` with "-redacted" before its extension: end.png → end-redacted.png.
std::string redacted_shot_name(const std::string& name);

}  // namespace hosts::script
