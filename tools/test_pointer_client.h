// Drives tintwell-test-pointer (test_pointer.c), the Wayland compositor's own
// pointer for tests and benchmarks, as a child process. The device lives as
// long as this object: keep it while the tool samples.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

class TestPointer {
  public:
    // A device over a layout of width x height.
    TestPointer(int width = 1280, int height = 1024);
    ~TestPointer();
    TestPointer(const TestPointer&) = delete;
    TestPointer& operator=(const TestPointer&) = delete;

    bool Ready() const { return ready_; }
    // Moves straight there, or over the last two pixels (see test_pointer.c).
    bool Move(int x, int y);
    bool Glide(int x, int y);
    // Presses and releases a button of evdev code (272 left, 274 middle).
    bool Click(int button);

  private:
    bool Do(const std::string& command);
    std::string Answer();

    pid_t pid_ = 0;
    std::FILE* commands_ = nullptr;
    std::FILE* answers_ = nullptr;
    bool ready_ = false;
};

inline constexpr int LeftButton = 272;
inline constexpr int MiddleButton = 274;
