/*
 * Forks and execs the game binary with its output going to a file, then lets a test poll that file
 * and the process, signal it and reap it. The methods share m_pid: start() sets it, wait() puts it
 * back to -1, and signalling or probing happens only while it is positive. Output is read from the
 * file, so it stays available after the child is reaped.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

ChildProcess::~ChildProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        wait();
    }
}

bool ChildProcess::start(const std::vector<std::string>& arguments, const std::string& outputPath,
                         const std::vector<std::string>& environment)
{
    m_outputPath = outputPath;
    const std::string program = std::string(ONESTROKE_BIN_DIR) + "/onestroke";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    // If exec fails, _exit skips the test's own exit handlers and buffers; start() has still
    // returned true, and the failure shows as exit code 127.
    if (pid == 0) {
        const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const std::string& variable : environment) {
            // Splits at the first '=', so "A=b=c" sets A to "b=c".
            const size_t equals = variable.find('=');
            ::setenv(variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str(), 1);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    m_pid = pid;
    return true;
}

bool ChildProcess::waitForOutput(const std::string& text, double timeoutSeconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < end) {
        if (output().find(text) != std::string::npos)
            return true;
        siginfo_t info = {};
        // WNOWAIT leaves the ended child for wait() to reap. With WNOHANG a running child also
        // returns 0, but si_pid stays 0. The last read catches text written since the check above.
        if (m_pid > 0 && ::waitid(P_PID, id_t(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == m_pid)
            return output().find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

bool ChildProcess::waitUntilCatching(int signalNumber, double timeoutSeconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Signal n is bit n-1 of the mask: 15 gives 0x4000.
    const unsigned long long bit = 1ULL << (signalNumber - 1);
    while (m_pid > 0 && std::chrono::steady_clock::now() < end) {
        // SigCgt: the signals the process has a handler for, in hex.
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) & bit))
                return true;
        std::this_thread::yield();
    }
    return false;
}

void ChildProcess::signal(int signalNumber) const
{
    if (m_pid > 0)
        ::kill(m_pid, signalNumber);
}

void ChildProcess::wait()
{
    if (m_pid <= 0)
        return;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A reaped pid can be reused, so later signals must not reach it.
    m_pid = -1;
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::string ChildProcess::output() const
{
    // A file that cannot be opened reads as empty.
    std::ifstream in(m_outputPath, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}
