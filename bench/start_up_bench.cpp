// Start-up and exit of whole programs next to their peers: a C++ program
// and a C program that write the same bytes. Each program runs once to learn
// what it writes (standard input empty); then every round runs the program
// and each peer in turn, with standard input empty and both outputs thrown
// away, and takes each process's CPU time (user + system, as the kernel
// accounts the finished child) and its wall time from start to reaping.
// Prints the medians and the median of the round-by-round ratios.
//   start_up_bench ROUNDS IOSTREAM_PEER C_PEER PROGRAM...
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double CpuMs;
  double WallMs;
};

double Milliseconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs `argv` with standard input from /dev/null and standard output and
// error into `outFd` and `errFd`.
Run Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  double start = Now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    std::perror(argv[0]);
    std::exit(2);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  double wall = Now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return Run{Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime), wall};
}

std::string ReadAll(int fd) {
  std::string text;
  lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
  return text;
}

// What `program` writes on each output with empty input.
void LearnOutput(const std::string& program, std::string& out, std::string& err) {
  FILE* outFile = std::tmpfile();
  FILE* errFile = std::tmpfile();
  Spawn({program}, fileno(outFile), fileno(errFile));
  out = ReadAll(fileno(outFile));
  err = ReadAll(fileno(errFile));
  std::fclose(outFile);
  std::fclose(errFile);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ROUNDS IOSTREAM_PEER C_PEER PROGRAM...\n", argv[0]);
    return 2;
  }
  int rounds = std::atoi(argv[1]);
  const std::string peers[2] = {argv[2], argv[3]};
  int null = open("/dev/null", O_WRONLY);

  std::printf("%-10s %10s %10s %10s %8s %8s   (CPU ms per run; medians of %d rounds)\n", "program",
              "ours", "iostream", "C", "/iostr.", "/C", rounds);
  for (int p = 4; p < argc; ++p) {
    std::string program = argv[p];
    std::string out;
    std::string err;
    LearnOutput(program, out, err);
    std::vector<std::string> peerArgs[2];
    for (int k = 0; k < 2; ++k) peerArgs[k] = {peers[k], out, err};

    std::vector<double> cpu[3];
    std::vector<double> wall[3];
    std::vector<double> cpuRatio[2];
    std::vector<double> wallRatio[2];
    for (int warmUp = 0; warmUp < 3; ++warmUp) {
      Spawn({program}, null, null);
      for (const auto& args : peerArgs) Spawn(args, null, null);
    }
    for (int r = 0; r < rounds; ++r) {
      Run runs[3];
      // The order turns each round, so a drift of the machine's speed
      // falls on every command alike.
      for (int i = 0; i < 3; ++i) {
        int which = (r + i) % 3;
        runs[which] =
            which == 0 ? Spawn({program}, null, null) : Spawn(peerArgs[which - 1], null, null);
      }
      for (int i = 0; i < 3; ++i) {
        cpu[i].push_back(runs[i].CpuMs);
        wall[i].push_back(runs[i].WallMs);
      }
      for (int k = 0; k < 2; ++k) {
        if (runs[k + 1].CpuMs > 0) cpuRatio[k].push_back(runs[0].CpuMs / runs[k + 1].CpuMs);
        wallRatio[k].push_back(runs[0].WallMs / runs[k + 1].WallMs);
      }
    }
    std::string name = BaseName(program);
    std::printf("%-10s %10.3f %10.3f %10.3f %7.2fx %7.2fx   cpu\n", name.c_str(), Median(cpu[0]),
                Median(cpu[1]), Median(cpu[2]), Median(cpuRatio[0]), Median(cpuRatio[1]));
    std::printf("%-10s %10.3f %10.3f %10.3f %7.2fx %7.2fx   wall\n", "", Median(wall[0]),
                Median(wall[1]), Median(wall[2]), Median(wallRatio[0]), Median(wallRatio[1]));
  }
  return 0;
}
