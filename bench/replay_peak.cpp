/*
 * Traces the replay runner from exec to exit, resuming it at each stop, and reads its peak from
 * /proc at the exit stop, while its memory is still mapped. The reading counts only once the final
 * wait shows status 0.
 */
#include "bench/replay_peak.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace bench {

double peak_kilobytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  // Reads word by word, so the number follows its label; a missing file skips the loop and gives
  // -1.
  while (status >> field) {
    if (field == "VmHWM:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes;
    }
  }
  return -1;
}

double replay_peak_kilobytes(const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(VELDRIN_REPLAY)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, STDOUT_FILENO);
    execv(VELDRIN_REPLAY, argv.data());
    // A failed exec exits here instead of stopping, so the parent's first wait returns -1.
    _exit(127);
  }
  if (child < 0) return -1;
  int status = 0;
  // A traced child stops with SIGTRAP once its exec has succeeded.
  if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
  double kilobytes = -1;
  int signal_to_pass = 0;
  for (;;) {
    ptrace(PTRACE_CONT, child, nullptr, signal_to_pass);
    if (waitpid(child, &status, 0) != child) return -1;
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    // The event number sits above the signal: SIGTRAP 5 with exit event 6 gives 0x605.
    const bool exiting = status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8));
    if (exiting) kilobytes = peak_kilobytes(child);
    // Other stops hand their signal back, or the child would never receive it.
    signal_to_pass = exiting ? 0 : WSTOPSIG(status);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kilobytes : -1;
}

}  // namespace bench
