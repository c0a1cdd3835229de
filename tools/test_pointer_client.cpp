#include "tools/test_pointer_client.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

TestPointer::TestPointer(int width, int height) {
    int in[2], out[2];
    if (pipe(in) != 0) return;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string w = std::to_string(width), h = std::to_string(height);
    char* argv[] = {const_cast<char*>(TINTWELL_TEST_POINTER), w.data(), h.data(), nullptr};
    const bool started =
        posix_spawn(&pid_, TINTWELL_TEST_POINTER, &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    commands_ = fdopen(in[1], "w");
    answers_ = fdopen(out[0], "r");
    ready_ = started && commands_ && answers_ && Answer() == "ready";
}

TestPointer::~TestPointer() {
    if (commands_) std::fclose(commands_);  // its end of input ends it
    if (answers_) std::fclose(answers_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
}

bool TestPointer::Move(int x, int y) {
    return Do("move " + std::to_string(x) + " " + std::to_string(y));
}

bool TestPointer::Glide(int x, int y) {
    return Do("glide " + std::to_string(x) + " " + std::to_string(y));
}

bool TestPointer::Click(int button) {
    return Do("down " + std::to_string(button)) && Do("up " + std::to_string(button));
}

bool TestPointer::Do(const std::string& command) {
    if (!ready_) return false;
    std::fprintf(commands_, "%s\n", command.c_str());
    std::fflush(commands_);
    return Answer() == "ok";
}

std::string TestPointer::Answer() {
    char line[128];
    if (!std::fgets(line, sizeof line, answers_)) return "";
    std::string answer = line;
    while (!answer.empty() && answer.back() == '\n')
        answer.pop_back();
    return answer;
}
