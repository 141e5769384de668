/*
 * Runs a child program with pipes on its standard input and output and talks to it in lines. Start
 * forks and keeps the parent's pipe ends; Send writes to one, ReadLine gathers bytes from the
 * other in _buffer until a line is whole, and Ask pairs the two. A _pid above zero means a child
 * that has not been reaped, even if it has already died; WaitExit and Stop reap it, reset _pid and
 * close the pipes.
 */
#include "HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace ToolkitTest
{

namespace
{
using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds)
{
    return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

/// A name=value list with `overrides` replacing or adding to `base`.
std::vector<std::string> MergeEnvironment(char** base, const std::vector<std::string>& overrides)
{
    std::vector<std::string> merged;
    for (char** entry = base; entry && *entry; ++entry)
    {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        bool replaced = false;
        // Names end at the first '=', so the override "ASAN_OPTIONS=detect_leaks=0" has the name
        // ASAN_OPTIONS and drops any inherited entry of that name.
        for (const std::string& o : overrides)
            replaced |= o.substr(0, o.find('=')) == name;
        if (!replaced)
            merged.push_back(text);
    }
    merged.insert(merged.end(), overrides.begin(), overrides.end());
    return merged;
}
} // namespace

HostProcess::~HostProcess()
{
    if (Running())
        Stop(1.0);
    CloseChannels();
}

bool HostProcess::Start(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const std::string& errorPath)
{
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (pipe2(fromChild, O_CLOEXEC) != 0)
    {
        close(toChild[0]);
        close(toChild[1]);
        return false;
    }
    // A file that cannot be opened does not stop the start: the child then keeps the test's own
    // standard error.
    const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);

    // Everything the child needs is made before the fork: after it, only async-signal-safe calls.
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp point into the strings of words and variables, so neither vector may change
    // between here and execve.
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    std::vector<std::string> variables = MergeEnvironment(environ, environment);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(&v[0]);
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0)
    {
        // A test that dies must not leave its host or window manager on the display for the next.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // dup2 leaves the copies without the close-on-exec flag, so they survive execve while the
        // original pipe ends close.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        if (error >= 0)
            dup2(error, STDERR_FILENO);
        execve(program.c_str(), argv.data(), envp.data());
        // Start has already returned true by then; a program that could not be executed shows up
        // as exit status 127. _exit skips the exit handlers and stdio buffers copied from the
        // test.
        _exit(127);
    }
    // The parent must drop the child's ends: while it held the write end of fromChild, ReadLine
    // would never see the end of the output.
    close(toChild[0]);
    close(fromChild[1]);
    if (error >= 0)
        close(error);
    if (pid < 0)
    {
        close(toChild[1]);
        close(fromChild[0]);
        return false;
    }
    _pid = pid;
    _input = toChild[1];
    _output = fromChild[0];
    _errorPath = errorPath;
    _buffer.clear();
    // A child that is gone must not end the test with SIGPIPE when it is written to.
    signal(SIGPIPE, SIG_IGN);
    return true;
}

// Loops because a pipe may take only part of the text. Writing to a child that is gone fails with
// EPIPE, as SIGPIPE is ignored, and gives false.
bool HostProcess::Send(const std::string& text)
{
    std::size_t done = 0;
    while (_input >= 0 && done < text.size())
    {
        const ssize_t n = write(_input, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return done == text.size();
}

bool HostProcess::ReadLine(std::string& line, double seconds)
{
    const Clock::time_point deadline = After(seconds);
    for (;;)
    {
        // The buffer is searched before the clock is checked, so a line already received is
        // returned even with no time left. If one read brings "ok\nbye\n", this call returns "ok"
        // and the next returns "bye" without polling.
        const std::size_t end = _buffer.find('\n');
        if (end != std::string::npos)
        {
            line = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (_output < 0 || left <= 0)
            return false;
        pollfd channel{_output, POLLIN, 0};
        const int ready = poll(&channel, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char bytes[4096];
        const ssize_t n = read(_output, bytes, sizeof bytes);
        if (n <= 0)
            return false;
        _buffer.append(bytes, static_cast<std::size_t>(n));
    }
}

// Replies are matched to commands by order alone, so each command must bring exactly one line.
std::string HostProcess::Ask(const std::string& command, double seconds)
{
    std::string reply;
    if (!Send(command + "\n") || !ReadLine(reply, seconds))
        return "";
    return reply;
}

// Polls every 10 ms, since waitpid has no timeout of its own. Without a running child it returns
// false and leaves status untouched.
bool HostProcess::WaitExit(int& status, double seconds)
{
    const Clock::time_point deadline = After(seconds);
    while (Running())
    {
        int raw = 0;
        const pid_t done = waitpid(_pid, &raw, WNOHANG);
        if (done == _pid)
        {
            // Once reaped, the process id may be given to another process, so it must be forgotten
            // before anything can signal it.
            _pid = -1;
            CloseChannels();
            // A child ended by SIGKILL (9) gives 137.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

void HostProcess::Stop(double seconds)
{
    if (!Running())
        return;
    kill(_pid, SIGTERM);
    int status = 0;
    if (WaitExit(status, seconds))
        return;
    kill(_pid, SIGKILL);
    // SIGKILL cannot be caught or ignored, so this wait needs no time limit.
    waitpid(_pid, nullptr, 0);
    _pid = -1;
    CloseChannels();
}

std::string HostProcess::ErrorOutput() const
{
    std::ifstream file(_errorPath);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void HostProcess::CloseChannels()
{
    if (_input >= 0)
        close(_input);
    if (_output >= 0)
        close(_output);
    // With -1 stored, a repeated call does not close a descriptor number that has since been
    // handed out again.
    _input = _output = -1;
}

} // namespace ToolkitTest
