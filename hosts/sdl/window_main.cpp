#include "hosts/sdl/window_main.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "hosts/kept_text_file.h"
#include "hosts/notes_book.h"
#include "hosts/quoted.h"
#include "hosts/recorder.h"
#include "hosts/recording_file.h"
#include "hosts/sdl/host.h"
#include "hosts/sdl/options.h"
#include "pc/input.h"
#include "pc/kept_file.h"
#include "pc/machine.h"
#include "pc/standard_streams.h"

namespace hosts::sdl {

namespace {

constexpr int kStatusBadCommandLine = 2;

}  // namespace

int window_main(int argc, char** argv, int (*program)()) {
  // Before the recording is opened, or SDL's connection to the display,
  // which would otherwise take the number of a closed standard stream.
  pc::prepare_standard_streams();
  WindowOptions options;
  const std::string error = parse_window_options(argc, argv, options);
  if (!error.empty()) {
    std::fprintf(stderr, "veldrin: %s\nTry \"veldrin --help\" for more.\n", error.c_str());
    return kStatusBadCommandLine;
  }
  if (options.help) {
    std::fputs(kWindowHelp, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("veldrin %s\n", VELDRIN_VERSION);
    return 0;
  }
  // Before the recording, which a refused book then does not replace.
  KeptTextFile notes_book;
  if (!options.notes_path.empty()) {
    const std::string why = notes_book.open(options.notes_path);
    if (!why.empty()) {
      std::fputs(notes_book_refusal("veldrin", notes_book.name(), why).c_str(), stderr);
      return kStatusBadCommandLine;
    }
    pc::attach_kept_file(&notes_book);
  }
  std::unique_ptr<RecordingFile> file;
  std::optional<Recorder> recorder;
  if (!options.record_path.empty()) {
    std::string why;
    file = RecordingFile::open(options.record_path, why);
    if (!file) {
      std::fprintf(stderr, "veldrin: cannot record to %s: %s\n",
                   quoted(options.record_path).c_str(), why.c_str());
      return kStatusBadCommandLine;
    }
    recorder.emplace(*file);
    pc::observe_input(&*recorder);
  }
  int status = 0;
  {
    // A replay takes its screenshot at the same reading of the clock, into
    // a file of the same name in its own folder.
    SdlHost host(
        SdlHost::Presentation::Automatic,
        [&recorder](const std::string& name) {
          if (recorder) recorder->screenshot(name);
        },
        options.keys, options.scaling);
    status = pc::run_program(host, program);
  }
  pc::attach_kept_file(nullptr);
  if (!file) return status;
  pc::observe_input(nullptr);
  recorder->finish();
  file->finish();
  // A recording that stopped early fails the run, as a lost printout does.
  return status == 0 && !file->failure().empty() ? 1 : status;
}

}  // namespace hosts::sdl
