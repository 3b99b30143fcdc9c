// Any bytes as a replay script: the reader must neither fault nor break its
// promises, which are checked here and end the run with a trap when broken.
//   events in order of time, lines in order, nothing past the script's end;
//   the summary's pass and the reader agree;
//   a message names a line and quotes nothing a terminal would act on.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "hosts/script/script.h"
#include "hosts/script_format.h"

namespace {

void require(bool promise) {
  if (!promise) __builtin_trap();
}

// Printable ASCII and the UTF-8 bytes of "…", and not too long.
bool safe_message(const std::string& message) {
  if (message.rfind("line ", 0) != 0 || message.size() > 400) return false;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(message[i]);
    if (byte >= 0x20 && byte < 0x7F) continue;
    if (message.compare(i, 3, "\xE2\x80\xA6") != 0) return false;
    i += 2;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::istringstream checked_in(text);
  hosts::script::ScriptSummary summary;
  std::string check_error;
  const bool good = hosts::script::check_script(checked_in, summary, check_error);

  std::istringstream in(text);
  hosts::script::ScriptReader reader(in);
  hosts::script::ScriptEvent event;
  std::uint64_t events = 0;
  std::uint64_t last_time_ms = 0;
  std::uint64_t last_line = 0;
  std::uint64_t last_keystroke = 0;
  while (reader.next(event)) {
    ++events;
    require(event.time_ms >= last_time_ms && event.line >= last_line && event.line > 0);
    require(event.time_ms <= hosts::kLongestScriptMs);
    last_time_ms = event.time_ms;
    last_line = event.line;
    if (hosts::script::brings_keystroke(event)) last_keystroke = events;
  }
  require(reader.error() == check_error);
  if (good) {
    require(summary.end_ms == reader.clock_ms() && summary.end_ms >= last_time_ms);
    require(summary.events_to_last_keystroke == last_keystroke);
    require(summary.no_display == reader.no_display());
    // Rewound: the checked stream gives the same first event again.
    hosts::script::ScriptReader again(checked_in);
    hosts::script::ScriptEvent first;
    require(again.next(first) == (events > 0));
  } else {
    require(safe_message(check_error));
  }
  return 0;
}
