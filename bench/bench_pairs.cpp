// Times two sides as whole processes, run alternately (A B, then B A, and so on), and prints the
// median and range of each side, the ratio of the medians with the range of the pairs' ratios,
// each side's peak memory (the largest resident size of its processes), and the ratio of the
// medians of CPU time (user + system), which other load on the machine disturbs less.
// Usage: bench_pairs <pairs> <label> <side A> <side B>
// A side is one or more commands joined by " && ", run one after the other without a shell;
// a command's last word ">FILE" sends its output to FILE (truncated), otherwise to /dev/null.
// One pair runs first untimed, so both sides start with their programs loaded.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
struct Command {
    std::vector<std::string> words;
    std::string output = "/dev/null";
};

std::vector<Command> parseSide(const std::string& text) {
    std::vector<Command> commands(1);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue;
        if (word == "&&")
            commands.emplace_back();
        else if (word[0] == '>')
            commands.back().output = word.substr(1);
        else
            commands.back().words.push_back(word);
    }
    return commands;
}

struct Run {
    double ms = 0;
    double cpuMs = 0;
    long peakKb = 0;
};

double milliseconds(const timeval& t) {
    return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3;
}

Run runSide(const std::vector<Command>& side) {
    Run run;
    const auto start = std::chrono::steady_clock::now();
    for (const Command& command : side) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, command.output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv;
        for (const std::string& word : command.words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            std::fprintf(stderr, "cannot run %s\n", argv[0]);
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s failed\n", argv[0]);
            std::exit(1);
        }
        run.peakKb = std::max(run.peakKb, usage.ru_maxrss);
        run.cpuMs += milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }
    run.ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return run;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_pairs <pairs> <label> <side A> <side B>\n");
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const std::vector<Command> a = parseSide(argv[3]);
    const std::vector<Command> b = parseSide(argv[4]);
    runSide(a);
    runSide(b);
    std::vector<double> as, bs, ratios, aCpu, bCpu;
    long peakA = 0, peakB = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        Run ra, rb;
        if (pair % 2 == 0) {
            ra = runSide(a);
            rb = runSide(b);
        } else {
            rb = runSide(b);
            ra = runSide(a);
        }
        as.push_back(ra.ms);
        bs.push_back(rb.ms);
        ratios.push_back(ra.ms / rb.ms);
        aCpu.push_back(ra.cpuMs);
        bCpu.push_back(rb.cpuMs);
        peakA = std::max(peakA, ra.peakKb);
        peakB = std::max(peakB, rb.peakKb);
    }
    const auto [aMin, aMax] = std::minmax_element(as.begin(), as.end());
    const auto [bMin, bMax] = std::minmax_element(bs.begin(), bs.end());
    const auto [rMin, rMax] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("%-38s %7.1f %6.1f-%-6.1f %7.1f %6.1f-%-6.1f %5.2f %5.2f-%-5.2f %5.2f %8ld %7ld\n",
                argv[2], median(as), *aMin, *aMax, median(bs), *bMin, *bMax,
                median(as) / median(bs), *rMin, *rMax, median(aCpu) / std::max(median(bCpu), 0.001),
                peakA, peakB);
    return 0;
}
