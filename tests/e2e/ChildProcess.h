#pragma once
// The real game binary run as a child process, for tests that signal or kill it while
// it plays: started headless on a script with its output in a file, waited for by a
// line of that output, then signalled or killed and reaped.
#include <sys/types.h>

#include <string>
#include <vector>

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();  // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts build/bin/onestroke with the arguments (after the program name) and the
    // environment variables NAME=VALUE besides the test's own; its standard output and
    // error go to outputPath. False when it could not start.
    bool start(const std::vector<std::string>& arguments, const std::string& outputPath,
               const std::vector<std::string>& environment = {});
    // Polls the output until it holds the text or the child ended; true when found.
    bool waitForOutput(const std::string& text, double timeoutSeconds = 60) const;
    // Polls until the child has a handler of its own for the signal (it catches it), or
    // ended; true when it does.
    bool waitUntilCatching(int signalNumber, double timeoutSeconds = 10) const;
    void signal(int signalNumber) const;
    // Waits for the child to end. exitCode() is its exit status, or -1 when a signal
    // ended it (termSignal() says which).
    void wait();
    int exitCode() const { return m_exitCode; }
    int termSignal() const { return m_termSignal; }
    std::string output() const;

private:
    pid_t m_pid = -1;
    std::string m_outputPath;
    int m_exitCode = -1;
    int m_termSignal = 0;
};
