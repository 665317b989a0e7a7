/*
 * Starts child programs with posix_spawn and collects what they write, in two ways. RunProgram
 * sends both output streams to temporary files, polls for the child's end up to a deadline, kills
 * a child that outlasts it and only then reads the files. BackgroundProcess keeps the read end of
 * a pipe on the child's standard output; ReadLine and Stop both append to one buffer of pending
 * text, so lines written before the end can still be read after Stop. Both ways share the argument
 * array, the polling wait and the mapping of a status to an exit code.
 */
#include "tests/e2e/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace E2e {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto PollInterval = std::chrono::milliseconds(5);

// The array only borrows the characters of `program` and `args`, so both must outlive the spawn
// call. The casts are there because posix_spawn takes pointers to non-const char.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    return argv;
}

// WEXITSTATUS means something only after a normal exit: a child that returns 2 gives 2, one ended
// by SIGKILL gives -1.
int ExitCodeOf(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for the child until the deadline; true with `status` set once it has ended.
bool WaitUntil(pid_t pid, Clock::time_point deadline, int& status) {
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return true;
        }
        // There is no child to wait for, so waiting on would only use up the deadline. A status of
        // -1 does not read as a normal exit, so ExitCodeOf turns it into -1.
        if (done < 0 && errno != EINTR) {
            status = -1;
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

// A temporary file that one of the child's output streams goes to. Files rather than pipes, so
// that a chatty child never blocks on a full pipe while the test waits for it.
class CaptureFile {
public:
    CaptureFile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lugora-e2e-output-XXXXXX").string();
        // mkostemp writes the final name over the X's in place, so `pattern` must be writable and
        // is the real path afterwards. O_CLOEXEC keeps the descriptor itself out of children; the
        // copy made by dup2 lacks the flag and stays open there.
        _fd = mkostemp(pattern.data(), O_CLOEXEC);
        _path = pattern;
    }
    ~CaptureFile() {
        if (_fd >= 0) {
            close(_fd);
            unlink(_path.c_str());
        }
    }
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;

    int Fd() const { return _fd; }
    std::string Text() const {
        // Opened anew by path, because _fd shares its file offset with the child and stands at the
        // end of what was written.
        std::ifstream in(_path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string _path;
    int _fd = -1;
};

}  // namespace

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ProcessResult::StderrLines() const {
    return Lines(Stderr);
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout) {
    ProcessResult result;
    CaptureFile out, err;
    if (out.Fd() < 0 || err.Fd() < 0) {
        result.Stderr = "cannot create the output files";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.Fd(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.Fd(), STDERR_FILENO);
    std::vector<char*> argv = Argv(program, args);
    pid_t pid = -1;
    // posix_spawn returns the error number instead of setting errno, and takes `program` as a path
    // without searching PATH.
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        result.Stderr = "cannot start " + program + ": " + std::strerror(spawned);
        return result;
    }
    int status = 0;
    if (!WaitUntil(pid, Clock::now() + timeout, status)) {
        kill(pid, SIGKILL);
        // Blocks until the killed child is reaped, so that no zombie stays and it writes nothing
        // more while the files are read.
        waitpid(pid, &status, 0);
        result.TimedOut = true;
    }
    result.ExitCode = result.TimedOut ? -1 : ExitCodeOf(status);
    result.Stdout = out.Text();
    result.Stderr = err.Text();
    return result;
}

BackgroundProcess::~BackgroundProcess() {
    Stop(std::chrono::seconds(5));
}

bool BackgroundProcess::Start(const std::string& program, const std::vector<std::string>& args,
                              std::string& error) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    std::vector<char*> argv = Argv(program, args);
    const int spawned =
        posix_spawn(&_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end, or ReadLine would never see the end of
    // the output.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        _pid = -1;
        error = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    _stdout = pipeFds[0];
    return true;
}

std::optional<std::string> BackgroundProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        // Buffered lines come before the deadline and the descriptor are looked at, so they are
        // returned even after Stop or with a timeout of zero.
        if (auto end = _pending.find('\n'); end != std::string::npos) {
            std::string line = _pending.substr(0, end);
            _pending.erase(0, end + 1);
            return line;
        }
        // Worked out again on each pass, so a child that sends pieces of a line cannot stretch the
        // timeout.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (_stdout < 0 || left.count() <= 0) {
            return std::nullopt;
        }
        pollfd ready{_stdout, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t got = read(_stdout, buffer, sizeof buffer);
        // At the end of the output the loop goes round once more: it returns the unfinished last
        // line if there is one, otherwise the closed descriptor gives none.
        if (got <= 0) {
            close(_stdout);
            _stdout = -1;
            if (!_pending.empty()) {
                _pending += '\n';  // the last line had no end
            }
            continue;
        }
        _pending.append(buffer, static_cast<size_t>(got));
    }
}

int BackgroundProcess::Stop(std::chrono::milliseconds timeout) {
    if (_pid < 0) {
        return -1;
    }
    kill(_pid, SIGTERM);
    int status = 0;
    int code = -1;
    if (WaitUntil(_pid, Clock::now() + timeout, status)) {
        code = ExitCodeOf(status);
    } else {
        kill(_pid, SIGKILL);
        waitpid(_pid, &status, 0);
    }
    // Makes a second Stop, such as the destructor's, return at once without signalling a process
    // id that may by then belong to another program.
    _pid = -1;
    // Read what the child wrote before it ended; non-blocking, in case anything else still
    // holds the pipe open.
    if (_stdout >= 0) {
        fcntl(_stdout, F_SETFL, fcntl(_stdout, F_GETFL) | O_NONBLOCK);
        char buffer[4096];
        for (ssize_t got; (got = read(_stdout, buffer, sizeof buffer)) > 0;) {
            _pending.append(buffer, static_cast<size_t>(got));
        }
        close(_stdout);
        _stdout = -1;
        if (!_pending.empty() && _pending.back() != '\n') {
            _pending += '\n';
        }
    }
    return code;
}

}  // namespace E2e
