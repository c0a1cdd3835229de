/*
 * Starts the tool as a child process through posix_spawn, with a given environment and optional
 * working folder, and follows it until it exits. PollExit reaps the child once and keeps its
 * status, so WaitExit, WaitForWindow and the destructor never wait on it again; the destructor
 * kills and reaps only a child still unreaped. WaitForWindow returns once a window of that process
 * with the main title shows its strip painted. The free helpers build the child's environment and
 * map logical offsets to physical pixels at the scale given in TINTWELL_E2E_SCALE.
 */
#include "tests/e2e/running_app.h"

#include <signal.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <thread>

extern char** environ;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

// The strip's background in the light and in the dark look.
bool StripPainted(xclient::Display* display, xclient::Window window) {
    const auto geometry = xclient::WindowGeometry(display, window);
    if (!geometry) return false;
    const auto pixel =
        xclient::PixelAt(display, geometry->x + ScaledOffset(21), geometry->y + ScaledOffset(50));
    return pixel && ((*pixel & 0xFFFFFF) == 0xE5E4E5 || (*pixel & 0xFFFFFF) == 0x2E2821);
}

}  // namespace

RunningApp::RunningApp() : RunningApp(AppEnvironment(), {}) {}

RunningApp::RunningApp(const std::vector<std::string>& environment, const std::string& folder) {
    // The pointers point into the strings of environment, which outlive the posix_spawn call.
    std::vector<char*> env;
    for (const std::string& variable : environment)
        env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(TINTWELL_EXE), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // A pid of 0 marks a failed start, which WaitForWindow reports.
    if (posix_spawn(&pid_, TINTWELL_EXE, &actions, nullptr, argv, env.data()) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
}

RunningApp::~RunningApp() {
    // A child already reaped is not killed, since its pid may belong to another process by now.
    if (pid_ > 0 && !status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::optional<int> RunningApp::PollExit() {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, leaving status_ empty.
    if (pid_ > 0 && !status_ && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_;
}

std::optional<int> RunningApp::WaitExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!PollExit() && Clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return PollExit();
}

std::optional<xclient::Window> RunningApp::WaitForWindow(xclient::Display* display,
                                                         std::string& why) {
    if (pid_ <= 0) {
        why = std::string("cannot start ") + TINTWELL_EXE;
        return std::nullopt;
    }
    const auto deadline = Clock::now() + 10s;
    while (Clock::now() < deadline) {
        // Checked each round, so a crash ends the wait at once rather than after 10 s;
        // FindWindow's 50 ms timeout paces the loop.
        if (auto status = PollExit()) {
            why = "exited with " + DescribeStatus(*status) + " before showing its window";
            return std::nullopt;
        }
        auto window = xclient::FindWindow(display, MainTitle, 50ms, pid_, true);
        // A window found before its strip is painted is not ready yet, so the loop keeps waiting.
        if (window && StripPainted(display, *window)) return window;
    }
    why = std::string("no ready window titled '") + MainTitle + "' within 10 s";
    return std::nullopt;
}

std::string DescribeStatus(int status) {
    if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

double DisplayScale() {
    const char* scale = getenv("TINTWELL_E2E_SCALE");
    // Unset or empty means scale 1.0.
    return scale && *scale ? atof(scale) : 1.0;
}

int ScaledOffset(int logical) {
    return static_cast<int>(std::floor((logical + 0.5) * DisplayScale()));
}

std::vector<std::string> AppEnvironment() {
    std::vector<std::string> environment = EnvironmentWithout({});
    if (const char* preload = getenv("TINTWELL_APP_PRELOAD"))
        environment.push_back(std::string("LD_PRELOAD=") + preload);
    return environment;
}

std::vector<std::string> EnvironmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        // An entry with no '=' is taken whole as its name.
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = false;
        for (const std::string& n : names)
            drop = drop || n == name;
        if (!drop) kept.push_back(entry);
    }
    return kept;
}
