#include "tests/support/replay_run.h"

#include <fcntl.h>
#include <png.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace testing_support {

namespace {

constexpr const char* kScriptName = "script.txt";

std::string absolute_path(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

ReplayResult failure(const std::string& what) {
  ReplayResult result;
  result.err = what + ": " + std::strerror(errno);
  return result;
}

// Reads both pipes until the child has closed both. They are read together
// so that a child filling one of them never waits on a parent that is
// blocked reading the other. A pipe given as -1 is not read.
void drain(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  int open_pipes = (out_fd >= 0) + (err_fd >= 0);
  while (open_pipes > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (const pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
}

// Standard output for the child as `output` asks; true when done.
bool set_child_output(Output output, int out_fd) {
  switch (output) {
    case Output::Captured:
    case Output::ReaderGone:
      return dup2(out_fd, 1) >= 0;
    case Output::DevFull: {
      const int full_fd = open("/dev/full", O_WRONLY | O_CLOEXEC);
      return full_fd >= 0 && dup2(full_fd, 1) >= 0;
    }
    case Output::Closed:
      return close(1) == 0;
  }
  return false;
}

// The child: standard input from /dev/null, standard output as `output`
// asks, the error pipe as standard error, the script's folder as working
// folder. Only calls that are safe between fork and exec. Without the
// capability in its bounding set, a root child does not regain it when it
// executes the runner; anyone else never had it, and fails to drop it.
[[noreturn]] void run_child(const char* folder, char* const* argv, Output output, int out_fd,
                            int err_fd, const RunOptions& options) {
  const int null_fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (chdir(folder) != 0 || null_fd < 0 || dup2(null_fd, 0) < 0 || dup2(err_fd, 2) < 0 ||
      !set_child_output(output, out_fd)) {
    _exit(127);
  }
  if (options.heed_permissions) prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
  if (options.largest_file_bytes != 0) {
    // Ignored, the signal leaves the failed write to say it.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    const rlimit largest{options.largest_file_bytes, options.largest_file_bytes};
    if (sigaction(SIGXFSZ, &ignore, nullptr) != 0 || setrlimit(RLIMIT_FSIZE, &largest) != 0) {
      _exit(127);
    }
  }
  execv(argv[0], argv);
  _exit(127);
}

// Decodes an open PNG file. libpng reports errors by longjmp, so nothing
// with a destructor may live in this function's frame.
bool decode_png(FILE* file, Screenshot& shot) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  shot.bit_depth = png_get_bit_depth(png, info);
  if (shot.bit_depth < 8) png_set_packing(png);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);

  png_colorp colours = nullptr;
  int colour_count = 0;
  png_get_PLTE(png, info, &colours, &colour_count);
  shot.palette.resize(static_cast<std::size_t>(colour_count));
  for (int i = 0; i < colour_count; ++i) {
    shot.palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  }

  shot.width = static_cast<int>(png_get_image_width(png, info));
  shot.height = static_cast<int>(png_get_image_height(png, info));
  shot.index.assign(static_cast<std::size_t>(shot.width) * shot.height, 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < shot.height; ++y) {
      png_read_row(png, &shot.index[static_cast<std::size_t>(y) * shot.width], nullptr);
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string make_temp_folder() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/veldrin-replay-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (mkdtemp(name.data()) == nullptr) return "";
  return name.data();
}

ReplayResult run_script(const std::string& runner, const std::string& script,
                        std::string* dir, Output output, const RunOptions& options) {
  const std::string folder = make_temp_folder();
  if (folder.empty()) return failure("cannot make a temporary folder");
  if (dir != nullptr) *dir = folder;
  {
    std::ofstream file(folder + "/" + kScriptName, std::ios::binary);
    file << script;
    if (!file.flush()) return failure("cannot write the script");
  }
  const std::string runner_path = absolute_path(runner);
  // Built before the fork: the child may not allocate.
  std::vector<std::string> arguments = {runner_path};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  arguments.push_back(kScriptName);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  int out_pipe[2];
  int err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return failure("pipe");
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return failure("pipe");
  }
  // Only captured output is read; otherwise the reading end goes before the
  // child starts, so that its first write finds the reader gone.
  if (output != Output::Captured) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  const pid_t child = fork();
  if (child == 0) {
    run_child(folder.c_str(), argv.data(), output, out_pipe[1], err_pipe[1], options);
  }
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (child < 0) {
    if (out_pipe[0] >= 0) close(out_pipe[0]);
    close(err_pipe[0]);
    return failure("fork");
  }

  ReplayResult result;
  drain(out_pipe[0], err_pipe[0], result.out, result.err);
  int wait_status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &wait_status, 0);
  } while (waited < 0 && errno == EINTR);
  result.status = waited == child && WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  if (dir == nullptr) remove_folder(folder);
  return result;
}

void remove_folder(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

Screenshot read_screenshot(const std::string& path) {
  Screenshot shot;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return shot;
  shot.ok = decode_png(file, shot);
  std::fclose(file);
  if (!shot.ok) return Screenshot{};
  return shot;
}

}  // namespace testing_support
