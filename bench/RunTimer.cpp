// lumeridan-bench-timer: runs one command several times and reports its fastest times and its
// peak resident memory, so that our programs and the shell tools they are compared with are
// measured the same way, as whole processes.
//
//   lumeridan-bench-timer RUNS OUTPUT_FILE COMMAND [ARGUMENTS...]
//
// Prints "<fastest wall s> <median wall s> <fastest CPU s> <peak RSS KiB>". CPU time (user and
// system) is what the run cost even when other work shares the processors; wall time is what a
// user waits. The command's standard output of the last run goes to OUTPUT_FILE; a run that
// fails ends the timer with status 1.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct RunFigures {
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    long peakRssKiB = 0;
};

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

bool RunOnce(char** command, const char* outputPath, RunFigures& figures) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("fork");
        return false;
    }
    if (child == 0) {
        const int output = open(outputPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0 || dup2(output, STDOUT_FILENO) < 0) {
            std::perror(outputPath);
            _exit(127);
        }
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("wait4");
        return false;
    }
    figures.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    figures.peakRssKiB = usage.ru_maxrss;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", command[0], status);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS OUTPUT_FILE COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> seconds;
    double fastestCpu = 0.0;
    long peakRssKiB = 0;
    for (int run = 0; run < runs; ++run) {
        RunFigures figures;
        if (!RunOnce(argv + 3, argv[2], figures)) {
            return 1;
        }
        seconds.push_back(figures.seconds);
        fastestCpu = run == 0 ? figures.cpuSeconds : std::min(fastestCpu, figures.cpuSeconds);
        peakRssKiB = std::max(peakRssKiB, figures.peakRssKiB);
    }
    std::sort(seconds.begin(), seconds.end());
    std::printf("%.6f %.6f %.6f %ld\n", seconds.front(), seconds[seconds.size() / 2], fastestCpu,
                peakRssKiB);
    return 0;
}
