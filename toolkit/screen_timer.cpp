// The timer that follows the screen: asleep while the pointer and the pixels
// under it are still, woken by the backend (or any screen source) when either
// may have changed, and never more often than its period, so a readout fed
// by it keeps the pace of a fixed timer while anything moves.
#include <chrono>
#include <cmath>
#include <optional>

#include "toolkit/backend.h"
#include "toolkit/events.h"
#include "toolkit/services.h"
#include "toolkit/windows.h"

namespace tk {
namespace {

using Clock = std::chrono::steady_clock;

struct ScreenTimer {
    int window = 0;
    int timer = 0;
    Clock::duration period{};
    bool watching = false;  // woken by changes; otherwise an ordinary timer
    bool waiting = false;   // a one-shot for the rest of the period runs
    Clock::time_point last{};
};

std::optional<ScreenTimer>& Current() {
    static std::optional<ScreenTimer> current;
    return current;
}

bool Is(int window, int timer) {
    const auto& t = Current();
    return t && t->window == window && t->timer == timer;
}

// A one-shot of the backend's periodic timer: stopped when it fires.
void WakeAfter(ScreenTimer& t, Clock::duration delay) {
    using std::chrono::milliseconds;
    const auto ms = std::chrono::ceil<milliseconds>(delay).count();
    t.waiting = true;
    backend::StartTimer(WindowHandle(t.window), t.timer, static_cast<int>(ms > 0 ? ms : 0));
}

}  // namespace

void AddScreenTimer(int window, int timer, int milliseconds) {
    if (!IsWindow(window)) return;
    if (Current()) RemoveWindowTimer(Current()->window, Current()->timer);
    RemoveWindowTimer(window, timer);
    detail::NoteTimerRunning(window, timer);
    ScreenTimer t{window, timer, std::chrono::milliseconds(milliseconds)};
    t.watching = SystemServices().watchScreen(true);
    t.last = Clock::now();
    if (t.watching)
        WakeAfter(t, t.period);  // the first reading comes as a fixed timer's would
    else
        backend::StartTimer(WindowHandle(window), timer, milliseconds);
    Current() = t;
}

void NudgeScreenTimer() {
    core::ScreenMayHaveChanged();
}

namespace detail {

bool ScreenTimerFires(int window, int timer) {
    if (!Is(window, timer)) return true;
    ScreenTimer& t = *Current();
    if (t.watching) {
        if (!t.waiting) return false;  // a late tick of a one-shot already handled
        t.waiting = false;
        backend::StopTimer(WindowHandle(window), timer);
    }
    t.last = Clock::now();
    return true;
}

void EndScreenTimer(int window, int timer) {
    if (!Is(window, timer)) return;
    if (Current()->watching) SystemServices().watchScreen(false);
    Current().reset();
}

}  // namespace detail
}  // namespace tk

namespace tk::core {

void ScreenMayHaveChanged() {
    auto& current = Current();
    if (!current || !current->watching || current->waiting) return;
    ScreenTimer& t = *current;
    const Clock::duration since = Clock::now() - t.last;
    if (since < t.period) return WakeAfter(t, t.period - since);
    t.last = Clock::now();
    detail::Dispatch({EventKind::Timer, t.window, 0, 0, t.timer});
}

}  // namespace tk::core
