// Child processes for the end-to-end tests: run a built program to its end with its output
// captured, or keep one running in the background (a web host) and stop it in bounded time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace E2e {

struct ProcessResult {
    int ExitCode = -1;  // -1 when it did not start, was killed or died of a signal
    bool TimedOut = false;
    std::string Stdout;
    std::string Stderr;

    std::vector<std::string> StderrLines() const;
};

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// Runs `program` with `args` (no shell), waits for it to end and returns what it wrote. A run
// that outlasts `timeout` is killed, so that a hanging program fails its test instead of the
// whole suite.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout);

// A program kept running while a test lasts, its standard output read line by line.
class BackgroundProcess {
public:
    BackgroundProcess() = default;
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;
    ~BackgroundProcess();

    // False with `error` when the program cannot be started.
    bool Start(const std::string& program, const std::vector<std::string>& args,
               std::string& error);
    // The next line of its standard output; none when it ends or is silent for `timeout`.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Asks it to end (SIGTERM) and waits up to `timeout`, then kills it. Returns its exit code,
    // or -1 when it had to be killed. What it wrote meanwhile stays readable with ReadLine.
    int Stop(std::chrono::milliseconds timeout);

private:
    pid_t _pid = -1;
    int _stdout = -1;
    std::string _pending;  // read but not yet returned
};

}  // namespace E2e
