#include "pc/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace pc {

namespace {

bool is_open(int fd) { return fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

}  // namespace

void prepare_standard_streams() {
  // open gives the lowest free number, which is the closed one, since the
  // ones below it are open by then.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (!is_open(fd)) open("/dev/null", O_RDWR);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

void report_failed_printout() {
  Machine& m = machine();
  if (m.printout_failed) return;
  // The failed write is the last call that set errno: the program calls
  // the machine next.
  const int reason = errno;
  m.printout_failed = true;
  std::fprintf(stderr, "%s: the printout could not be written: %s\n",
               program_invocation_short_name, std::strerror(reason));
}

bool printout_failed() {
  std::fflush(stdout);
  check_printout();
  return machine().printout_failed;
}

}  // namespace pc
