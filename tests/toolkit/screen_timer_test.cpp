// The timer that follows the screen: asleep while nothing changes, at once on
// a change after a rest, never more often than its period, and an ordinary
// timer where the platform cannot tell of changes.
#include <chrono>
#include <thread>

#include "test_window.h"
#include "toolkit/backend.h"
#include "toolkit/services.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int Timer = 123;
constexpr int Period = 50;
int ticks = 0;

void CountTick() {
    ++ticks;
}

// Runs the loop for a while, as waiting for events would.
void RunFor(std::chrono::milliseconds span) {
    for (const auto end = Clock::now() + span; Clock::now() < end;) {
        tk::backend::ProcessEvents(false);
        std::this_thread::sleep_for(1ms);
    }
}

// Runs the loop until the ticks reach the count, for up to two seconds.
void RunUntilTicks(int count) {
    for (const auto end = Clock::now() + 2s; ticks < count && Clock::now() < end;)
        RunFor(1ms);
}

class ScreenTimerTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        ticks = 0;
        tk::BindTimerEvent(Win, Timer, CountTick);
        tk::SystemServices().watchScreen = [this](bool on) {
            watching = on && canWatch;
            return !on || canWatch;
        };
    }
    void TearDown() override {
        tk::RemoveWindowTimer(Win, Timer);
        WindowTest::TearDown();
    }

    tk::ScopedServices saved;
    bool canWatch = true;
    bool watching = false;
};

TEST_F(ScreenTimerTest, SleepsWhileStillAndWakesAtOnceAfterARest) {
    tk::AddScreenTimer(Win, Timer, Period);
    ASSERT_TRUE(watching);
    ASSERT_TRUE(tk::IsWindowTimerRunning(Win, Timer));
    RunUntilTicks(1);  // the first reading, a period after the start
    RunFor(300ms);
    EXPECT_EQ(ticks, 1) << "no more while nothing changes";
    tk::core::ScreenMayHaveChanged();
    EXPECT_EQ(ticks, 2) << "a change after a rest is read at once";
    RunFor(300ms);
    EXPECT_EQ(ticks, 2);
    tk::RemoveWindowTimer(Win, Timer);
    EXPECT_FALSE(watching);
    EXPECT_FALSE(tk::IsWindowTimerRunning(Win, Timer));
    tk::core::ScreenMayHaveChanged();
    EXPECT_EQ(ticks, 2);
}

// Changes in quick succession: one reading at once, then one more for all
// that came within the period, when it has passed.
TEST_F(ScreenTimerTest, ChangesComingFastAreReadOncePerPeriod) {
    tk::AddScreenTimer(Win, Timer, Period);
    RunUntilTicks(1);
    RunFor(100ms);
    ticks = 0;
    tk::core::ScreenMayHaveChanged();
    const auto first = Clock::now();
    for (int i = 0; i < 20; ++i)
        tk::core::ScreenMayHaveChanged();
    EXPECT_EQ(ticks, 1);
    RunUntilTicks(2);
    EXPECT_EQ(ticks, 2);
    // Never early by more than a coarse timer's slack.
    EXPECT_GE(Clock::now() - first, 45ms);
    RunFor(200ms);
    EXPECT_EQ(ticks, 2);
}

TEST_F(ScreenTimerTest, WhereChangesCannotBeToldItTicksOnItsPeriod) {
    canWatch = false;
    tk::AddScreenTimer(Win, Timer, Period);
    RunFor(400ms);
    EXPECT_GE(ticks, 4);
    tk::core::ScreenMayHaveChanged();  // nothing to wake: it ticks anyway
    tk::RemoveWindowTimer(Win, Timer);
    const int stopped = ticks;
    RunFor(150ms);
    EXPECT_EQ(ticks, stopped);
}

}  // namespace
