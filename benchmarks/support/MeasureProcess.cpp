// Runs a command as a whole process and prints its CPU time (user + system, in seconds to the
// microsecond) and its peak resident size (KiB) on one line: measure_process <command> [args...]
// GNU time prints hundredths of a second, too coarse for a load of a few tens of milliseconds.
// The command's output is discarded; its exit status does not matter to the figures. vfork keeps
// this process's own pages out of the child's peak until the exec.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

double seconds(const timeval& time) {
  return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: measure_process <command> [args...]\n");
    return 2;
  }
  const int devNull = open("/dev/null", O_RDWR);
  const pid_t child = vfork();
  if (child == 0) {
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  if (child < 0) {
    std::perror("measure_process: vfork");
    return 1;
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0) {
    std::perror("measure_process: wait4");
    return 1;
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    std::fprintf(stderr, "measure_process: cannot run %s\n", argv[1]);
    return 1;
  }
  std::printf("%.6f %ld\n", seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss);
  return 0;
}
