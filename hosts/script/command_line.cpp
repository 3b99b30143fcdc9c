#include "hosts/script/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/kept_file.h"
#include "pc/machine.h"
#include "pc/standard_streams.h"
#include "hosts/kept_text_file.h"
#include "hosts/notes_book.h"
#include "hosts/output_file.h"
#include "hosts/quoted.h"
#include "hosts/screenshot.h"
#include "hosts/script/gif_writer.h"
#include "hosts/script/grammar.h"
#include "hosts/script/script.h"
#include "hosts/script/host.h"
#include "hosts/script/rewrite.h"
#include "hosts/script/schedule.h"
#include "hosts/script/script_source.h"
#include "hosts/script/shot_check.h"
#include "hosts/script/transcript.h"
#include "hosts/script_format.h"
#include "hosts/year_option.h"

namespace hosts::script {

namespace {

constexpr int kStatusOutputFailed = 1;
constexpr int kStatusBadCommandLine = 2;

constexpr const char* kDescription =
    "Runs the program headless on a virtual clock, with the input that SCRIPT\n"
    "gives at the script's times (SCRIPT - reads standard input). The clock\n"
    "advances 1 ms on every mouse read and by the asked time on every delay.\n"
    "\n"
    "Options:\n"
    "  --notes FILE              keep the day pages in the notes book FILE\n"
    "  --year YYYY               a calendar of the year YYYY (1583 to 9999, or now)\n"
    "                            instead of 1998; a script's year line says it too\n"
    "  --gif FILE                also write the replay to FILE as an animated GIF\n"
    "                            (over an earlier GIF only); idle stretches last 1 s\n"
    "  --transcript FILE         also write what a screen reader would hear, one\n"
    "                            line each after the clock's time\n"
    "  --overwrite-shots         replace a file at a shot's name instead of\n"
    "                            comparing the replay's picture with it\n"
    "  --write-checks FILE       write to FILE (a new file) the script with its\n"
    "                            checks computed: each check line's, and one\n"
    "                            after each wait and at the end where the\n"
    "                            picture changed\n"
    "  --redact                  write on standard output the script with every\n"
    "                            letter and digit typed made x, its checks\n"
    "                            computed and its shots written anew as\n"
    "                            NAME-redacted.png\n"
    "  -h, --help                show this and end\n"
    "  --version                 show the version and end\n"
    "\n"
    "Commands, one a line (# starts a comment):\n";

constexpr const char* kExitStatus =
    "\n"
    "A shot whose name holds a picture already (a recording's screenshots) is\n"
    "compared with it: the same, the file stays; different, the file stays and\n"
    "the replay's picture goes beside it, NAME-replay.png (over an earlier\n"
    "replay's picture). No output goes over the script, the notes book or\n"
    "another output, through a symbolic link, or into a FIFO or a device.\n"
    "\n"
    "A check line holds the picture's fingerprint at its moment; the first that\n"
    "does not hold is reported with its line and time, the replay's picture\n"
    "written beside the script as NAME-check-replay.png, and no later one is\n"
    "compared.\n"
    "\n"
    "Exit status: the program's own; 1 when it ended with 0 but the animation\n"
    "or the transcript could not be written; 3 when the script ends while the\n"
    "program still runs; 4 when a check did not hold, or the program ended\n"
    "with 0 but a shot differed from the picture at its name; 2 for a bad\n"
    "command line, or a script that cannot be read or has a bad line.\n";

// Words as lines of help, indented, wrapped before the 79th column.
std::string wrapped(const std::vector<std::string_view>& words) {
  constexpr std::size_t kWidth = 78;
  std::string text;
  std::string line = " ";
  for (const std::string_view word : words) {
    if (line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line = " ";
    }
    line += " " + std::string(word);
  }
  return text + line + "\n";
}

// The key names as lines of help: the character keys in the keyboard's
// order, then the others.
std::string key_names_help() {
  std::vector<std::string_view> characters;
  std::vector<std::string_view> words;
  for (const std::string_view name : key_names()) {
    (name.size() == 1 ? characters : words).push_back(name);
  }
  return "  each character key by its unshifted character:\n" + wrapped(characters) +
         "  and by name:\n" + wrapped(words);
}

struct ReplayOptions {
  bool help = false;
  bool version = false;
  bool overwrite_shots = false;
  bool redact = false;
  std::string write_checks;  // empty: replay only
  std::string notes;   // empty: no notes book
  std::string gif;     // empty: no animation
  std::string transcript;  // empty: none
  std::string year;    // empty: the script's year, else the calendar's own
  std::string script;  // empty: none given
};

// "--NAME VALUE" or "--NAME=VALUE" at argv[i] (moving i past VALUE): true,
// with `value` set or `wrong` saying what is missing (`what`, "a FILE").
// False when argv[i] is not the option.
bool value_option(const char* option, const char* what, int argc, char** argv, int& i,
                  std::string& value, std::string& wrong) {
  const std::string argument = argv[i];
  const std::string with_value = std::string(option) + "=";
  std::string given;
  if (argument == option) {
    if (i + 1 < argc) given = argv[++i];
  } else if (argument.rfind(with_value, 0) == 0) {
    given = argument.substr(with_value.size());
  } else {
    return false;
  }
  if (given.empty()) {
    wrong = std::string(option) + " needs " + what;
  } else if (!value.empty()) {
    wrong = std::string(option) + " may be given only once";
  } else {
    value = given;
  }
  return true;
}

// Reads the arguments after the program's name. Returns an empty string
// when they are good, else what is wrong, as a sentence for the user.
std::string parse_options(int argc, char** argv, ReplayOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    std::string wrong;
    if (value_option("--notes", "a FILE", argc, argv, i, options.notes, wrong) ||
        value_option("--gif", "a FILE", argc, argv, i, options.gif, wrong) ||
        value_option("--transcript", "a FILE", argc, argv, i, options.transcript, wrong) ||
        value_option("--write-checks", "a FILE", argc, argv, i, options.write_checks, wrong) ||
        value_option("--year", "a year, YYYY, or now", argc, argv, i, options.year, wrong)) {
      if (!wrong.empty()) return wrong;
    } else if (argument == "--overwrite-shots") {
      options.overwrite_shots = true;
    } else if (argument == "--redact") {
      options.redact = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option " + quoted(argument);
    } else if (!options.script.empty() || argument.empty()) {
      return "unexpected argument " + quoted(argument) + " (one SCRIPT at a time)";
    } else {
      options.script = argument;
    }
  }
  if (options.redact && !options.write_checks.empty()) {
    return "--redact and --write-checks cannot be given together";
  }
  if (!options.year.empty()) {
    std::string wrong;
    if (read_year_option(options.year, wrong) == 0) return wrong;
  }
  if (options.script.empty() && !options.help && !options.version) return "no SCRIPT to replay";
  return "";
}

std::string program_name(int argc, char** argv) {
  if (argc < 1 || argv[0] == nullptr) return "replay";
  const char* slash = std::strrchr(argv[0], '/');
  return escaped(slash ? slash + 1 : argv[0]);
}

// A reading of the clock as seconds: "12.345 s".
std::string seconds(std::uint64_t ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%03llu s", static_cast<unsigned long long>(ms / 1000),
                static_cast<unsigned long long>(ms % 1000));
  return text;
}

// Where the replay's picture goes when a check does not hold: beside the
// script, named after it ("bug.txt": "bug-check-replay.png"); in the
// current folder for standard input.
std::string check_picture_name(const std::string& script) {
  if (script == "-") return "check-replay.png";
  const std::size_t slash = script.rfind('/');
  const std::size_t dot = script.rfind('.');
  const bool has_extension = dot != std::string::npos && dot > 0 &&
                             (slash == std::string::npos || dot > slash + 1);
  return (has_extension ? script.substr(0, dot) : script) + "-check-replay.png";
}

// The first check that did not hold, in words, its picture written.
std::string check_differs_message(const ScriptHost::CheckPlace& differs,
                                  const ScriptHost::CheckPlace& last_held,
                                  const std::string& script) {
  std::string message = "line " + std::to_string(differs.line) + ": at " +
                        seconds(differs.time_ms) +
                        " the picture is not the recorded one (a check keeps only a "
                        "fingerprint, which cannot count the pixels that differ)";
  message += last_held.line == 0 ? "; no check held before it"
                                 : "; the last check that held: line " +
                                       std::to_string(last_held.line) + ", at " +
                                       seconds(last_held.time_ms);
  const std::string picture = check_picture_name(script);
  const std::string why = write_screenshot(pc::video_memory(), picture, Replacing::ScreenPicture);
  message += why.empty() ? "; the replay's picture is in " + quoted(picture) : "; " + why;
  return message + "; later checks are not compared";
}

// What --write-checks's file is called in refusals.
constexpr const char* kPinnedScript = "the script with its checks";

// The new file at `path`, written the one way outputs are: never over
// anything that is there, put in place only when whole.
std::string write_new_file(const std::string& path, const std::string& text) {
  OutputFile out(kPinnedScript);
  std::string why = out.create(path, Replacing::OwnOutput);
  if (why.empty()) why = write_all(out.fd(), text);
  if (why.empty()) why = out.put_in_place();
  return why;
}

// Moves standard output to a descriptor of its own, which it returns (-1
// on failure), and points the program's printout at nothing.
int set_printout_aside() {
  std::fflush(stdout);
  const int kept = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (kept < 0) return -1;
  const int nothing = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nothing < 0 || ::dup2(nothing, STDOUT_FILENO) < 0) {
    if (nothing >= 0) ::close(nothing);
    ::close(kept);
    return -1;
  }
  ::close(nothing);
  return kept;
}

// Ends the process from inside the program, with what it printed so far
// passed on.
[[noreturn]] void stop(const std::string& name, const std::string& message, int status) {
  std::fflush(stdout);
  std::fprintf(stderr, "%s: %s\n", name.c_str(), message.c_str());
  std::exit(status);
}

}  // namespace

int replay_main(int argc, char** argv, int (*program)()) {
  // Before the script is opened, which would otherwise take the number of
  // a closed standard stream.
  pc::prepare_standard_streams();
  const std::string name = program_name(argc, argv);
  ReplayOptions options;
  const std::string wrong = parse_options(argc, argv, options);
  if (!wrong.empty()) {
    std::fprintf(stderr, "%s: %s\nTry \"%s --help\" for more.\n", name.c_str(), wrong.c_str(),
                 name.c_str());
    return kStatusBadCommandLine;
  }
  if (options.help) {
    std::printf("Usage: %s [OPTION]... SCRIPT\n\n%s%s\nKey names, for key, press and release:\n%s%s",
                name.c_str(), kDescription, commands_help().c_str(), key_names_help().c_str(),
                kExitStatus);
    return 0;
  }
  if (options.version) {
    std::printf("veldrin-replay %s\n", VELDRIN_VERSION);
    return 0;
  }

  ScriptSource source;
  const std::string unreadable = source.open(options.script);
  const std::string& shown_name = source.shown_name();
  if (!unreadable.empty()) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", name.c_str(), shown_name.c_str(),
                 unreadable.c_str());
    return kStatusBadScript;
  }
  // Before the script's shots are checked, which must not go over it.
  KeptTextFile notes_book;
  if (!options.notes.empty()) {
    const std::string why = notes_book.open(options.notes);
    if (!why.empty()) {
      std::fputs(notes_book_refusal(name, notes_book.name(), why).c_str(), stderr);
      return kStatusBadScript;
    }
  }
  ScriptSummary summary;
  std::string error;
  const ExistingShots existing_shots =
      options.overwrite_shots ? ExistingShots::Overwrite : ExistingShots::Check;
  // Every shot is checked before the program starts, so that a script
  // whose shot would be refused runs nothing at all; the animation takes
  // its name only at the end.
  const auto check_shot = [&](const std::string& shot) {
    if (!options.gif.empty() && same_place(shot, options.gif)) {
      return "cannot write " + quoted(shot) + ": it is " + GifWriter::kWhat;
    }
    return shot_refusal(shot, existing_shots);
  };
  const bool rewriting = options.redact || !options.write_checks.empty();
  const bool good =
      check_script(source.stream(), summary, error, options.redact ? ShotCheck() : check_shot);
  // A read that failed ended the check early, whatever it found.
  if (!source.failure().empty()) {
    std::fprintf(stderr, "%s: cannot read %s: %s\n", name.c_str(), shown_name.c_str(),
                 source.failure().c_str());
    return kStatusBadScript;
  }
  if (!good) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_name.c_str(), error.c_str());
    return kStatusBadScript;
  }
  // The recorder writes whole lines only, so the last one lacks its line
  // end only when the file lost its tail: its last command may be another.
  if (summary.cut_line != 0) {
    std::fprintf(stderr,
                 "%s: %s: line %llu has no line end, so the file was cut short; "
                 "replaying what it holds\n",
                 name.c_str(), shown_name.c_str(),
                 static_cast<unsigned long long>(summary.cut_line));
  }

  // A recording states its year; asked for another, it would not replay.
  std::string ignored;
  const int asked_year = options.year.empty() ? 0 : read_year_option(options.year, ignored);
  if (asked_year != 0 && summary.year != 0 && asked_year != summary.year) {
    std::fprintf(stderr, "%s: %s: the script is of the year %d, not of --year %d\n", name.c_str(),
                 shown_name.c_str(), summary.year, asked_year);
    return kStatusBadScript;
  }
  pc::ask_year(asked_year != 0 ? asked_year : summary.year);

  // A rewriting replays the rewritten script, checked as the script was.
  std::unique_ptr<std::istream> replayed;
  RewrittenScript rewritten;
  if (rewriting) {
    if (!options.write_checks.empty()) {
      const std::string why =
          output_refusal(options.write_checks, kPinnedScript, Replacing::OwnOutput);
      if (!why.empty()) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", name.c_str(),
                     quoted(options.write_checks).c_str(), why.c_str());
        return kStatusBadCommandLine;
      }
    }
    rewritten = rewrite_script(source.stream(),
                               options.redact ? Rewriting::Redact : Rewriting::AddChecks);
    replayed = std::make_unique<std::istringstream>(rewritten.replayed_text());
    if (!check_script(*replayed, summary, error, check_shot)) {
      std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_name.c_str(), error.c_str());
      return kStatusBadScript;
    }
  } else {
    replayed = source.take_stream();
  }
  // For --redact, standard output is the redacted script's alone: the
  // program's printout goes nowhere.
  const int result_fd = options.redact ? set_printout_aside() : -1;
  if (options.redact && result_fd < 0) {
    std::fprintf(stderr, "%s: cannot set the printout aside: %s\n", name.c_str(),
                 std::strerror(errno));
    return kStatusBadCommandLine;
  }
  // The rewritten script, once the replay has gone as far as it goes.
  const auto finish_rewriting = [&](const ScriptHost& host) -> bool {
    if (!rewriting) return true;
    const std::string text = rewritten.text(host.pinned_checks());
    const std::string why = options.redact ? write_all(result_fd, text)
                                           : write_new_file(options.write_checks, text);
    if (why.empty()) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s\n", name.c_str(),
                 options.redact ? "standard output" : quoted(options.write_checks).c_str(),
                 why.c_str());
    return false;
  };

  GifWriter animation;
  if (!options.gif.empty()) {
    const std::string why = animation.open(options.gif);
    if (!why.empty()) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", name.c_str(), quoted(options.gif).c_str(),
                   why.c_str());
      return kStatusBadCommandLine;
    }
  }
  Transcript transcript;
  if (!options.transcript.empty()) {
    std::string why;
    if (!options.gif.empty() && same_place(options.transcript, options.gif)) {
      why = std::string("it is ") + GifWriter::kWhat;
    } else {
      why = transcript.open(options.transcript);
    }
    if (!why.empty()) {
      std::fprintf(stderr, "%s: cannot write %s: %s\n", name.c_str(),
                   quoted(options.transcript).c_str(), why.c_str());
      return kStatusBadCommandLine;
    }
    pc::read_screen(&transcript);
  }
  // The transcript is written whole when the run ends, however it ends;
  // false when it could not be written (and that is said).
  const auto end_transcript = [&] {
    if (options.transcript.empty()) return true;
    pc::read_screen(nullptr);
    const std::string failure = transcript.finish();
    if (failure.empty()) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s; nothing was written there\n", name.c_str(),
                 quoted(options.transcript).c_str(), failure.c_str());
    return false;
  };
  if (!options.notes.empty()) pc::attach_kept_file(&notes_book);
  // The animation ends with the picture as the run left it, however it
  // ends; false when it could not be written (and that is said).
  const auto end_animation = [&] {
    if (!animation.writing()) return true;
    animation.frame(pc::video_memory(), pc::pointer_place(), pc::clock_ms());
    const std::string failure = animation.finish(pc::clock_ms());
    if (failure.empty()) return true;
    std::fprintf(stderr, "%s: cannot write %s: %s; nothing was written there\n", name.c_str(),
                 quoted(options.gif).c_str(), failure.c_str());
    return false;
  };

  bool check_differed = false;
  ScriptHost* running = nullptr;
  ScriptHost host(
      std::move(replayed), summary,
      [&] {
        end_animation();
        end_transcript();
        const bool written = finish_rewriting(*running);
        stop(name, "the script ended while the program was still running",
             !written ? kStatusBadScript
                      : check_differed ? kStatusPictureDiffers : kStatusScriptEnded);
      },
      [&](const std::string& failure) {
        end_animation();
        end_transcript();
        stop(name, shown_name + ": " + failure, kStatusBadScript);
      });
  host.treat_existing_shots(existing_shots, [&](const std::string& notice) {
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_name.c_str(), notice.c_str());
  });
  running = &host;
  if (rewriting) host.pin_checks();
  host.compare_checks([&](const ScriptHost::CheckPlace& differs,
                          const ScriptHost::CheckPlace& last_held) {
    check_differed = true;
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", name.c_str(), shown_name.c_str(),
                 check_differs_message(differs, last_held, options.script).c_str());
  });
  if (animation.writing()) {
    host.watch_pictures([&](const pc::VideoMemory& video, pc::PointerPlace pointer) {
      animation.frame(video, pointer, pc::clock_ms());
    });
  }
  const int status = pc::run_program(host, program);
  host.program_ended();
  const bool animation_written = end_animation();
  const bool transcript_written = end_transcript();
  pc::attach_kept_file(nullptr);
  std::fflush(stdout);
  if (!finish_rewriting(host)) return kStatusBadScript;
  if (check_differed) return kStatusPictureDiffers;
  if (status != 0) return status;
  if (!animation_written || !transcript_written) return kStatusOutputFailed;
  return host.a_shot_differed() ? kStatusPictureDiffers : 0;
}

}  // namespace hosts::script
