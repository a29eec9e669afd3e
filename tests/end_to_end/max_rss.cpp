// max-rss: runs a program and records its peak resident memory.
// A child of a large process (a Python test driver) inherits its parent's peak at exec,
// so the measured program is started from this small one instead.
// Usage: max-rss REPORT-FILE PROGRAM [ARGUMENT...]; exits as the program did (128 + signal).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int Count, char **Arguments) {
  if (Count < 3) {
    std::fputs("usage: max-rss REPORT-FILE PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  const pid_t Child = fork();
  if (Child == 0) {
    execv(Arguments[2], Arguments + 2);
    std::perror("max-rss: exec");
    _exit(127);
  }
  int Status = 0;
  rusage Usage{};
  if (Child < 0 || wait4(Child, &Status, 0, &Usage) < 0) {
    std::perror("max-rss");
    return 2;
  }
  if (std::FILE *Report = std::fopen(Arguments[1], "w")) {
    std::fprintf(Report, "%ld\n", Usage.ru_maxrss);
    std::fclose(Report);
  }
  return WIFSIGNALED(Status) ? 128 + WTERMSIG(Status) : WEXITSTATUS(Status);
}
