#pragma once
// A test host (or any helper program, such as the window manager) running as a child process on
// the test's display: its standard input and output are pipes to the test, its standard error goes
// to a file the test reads afterwards.
//
// Owned by the test; the destructor kills a child that is still running and reaps it.

#include <string>
#include <vector>

namespace ToolkitTest
{

class HostProcess
{
public:
    HostProcess() = default;
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    /// Starts `program` with `arguments`, the test's environment and `environment` ("NAME=value")
    /// on top; standard error to `errorPath`. False when it could not be started.
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::vector<std::string>& environment, const std::string& errorPath);
    bool Running() const { return _pid > 0; }
    int Pid() const { return _pid; }

    /// Writes `text` to the child's standard input in one write.
    bool Send(const std::string& text);
    /// The next line the child printed, without its end; false when none came within `seconds`
    /// or the child closed its output.
    bool ReadLine(std::string& line, double seconds);
    /// Sends one command line and returns the reply line; empty when none came in time.
    std::string Ask(const std::string& command, double seconds = 30.0);

    /// Waits up to `seconds` for the child to end. True when it ended by itself; `status` is then
    /// its exit code, or 128 + the signal that ended it.
    bool WaitExit(int& status, double seconds);
    /// Asks the child to end (SIGTERM), waits up to `seconds`, then kills it.
    void Stop(double seconds = 5.0);
    /// What the child wrote to its standard error so far.
    std::string ErrorOutput() const;

private:
    void CloseChannels();

    int _pid = -1;
    int _input = -1;
    int _output = -1;
    std::string _errorPath;
    std::string _buffer;
};

} // namespace ToolkitTest
