/*
 * Holds all event handling in one process-wide EventState reached through State(): bindings for
 * gadgets, timers and keys, windows that take the keys, running timers, posted events and the
 * current event. Dispatch sets the current event, runs the matching handlers, restores the
 * previous current event and records the event as handled. WaitEvent loops until the handled count
 * moves, taking one posted event at a time and otherwise blocking in the backend. Close requests
 * are counted so that each one is returned once, even when it was handled outside that wait.
 */
#include "toolkit/events.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/windows.h"

namespace tk {

namespace {

struct GadgetBinding {
    int gadget;
    int type;
    Handler handler;
};

struct TimerBinding {
    int window;
    int timer;
    Handler handler;
};

struct KeyBinding {
    int window;
    Handler handler;
};

struct EventState {
    std::vector<GadgetBinding> gadgetBindings;  // in the order they were made
    std::vector<TimerBinding> timerBindings;
    std::vector<KeyBinding> keyBindings;
    std::vector<int> keyTakers;                      // windows that take the keys now
    std::vector<std::pair<int, int>> runningTimers;  // (window, timer)
    std::deque<Event> posted;
    // What WaitEvent reports: a close request is never lost, whenever it
    // was handled; otherwise the kind of the last event handled in the wait.
    int pendingCloses = 0;
    // WaitEvent takes a snapshot of this count and returns once it changes.
    unsigned long handledCount = 0;
    EventKind lastHandled = EventKind::None;
    Event current;
};

EventState& State() {
    static EventState state;
    return state;
}

// Checked just before each gadget handler runs, so a binding removed by an earlier handler in the
// same dispatch is skipped.
bool IsBound(const GadgetBinding& b) {
    const auto& all = State().gadgetBindings;
    return std::any_of(all.begin(), all.end(), [&](const GadgetBinding& o) {
        return o.gadget == b.gadget && o.type == b.type && o.handler == b.handler;
    });
}

// Handlers for a gadget event: its type's bindings before the all-types
// ones, the later binding first within each.
std::vector<GadgetBinding> GadgetHandlers(const Event& e) {
    std::vector<GadgetBinding> chosen;
    const auto& all = State().gadgetBindings;
    for (int pass = 0; pass < 2; ++pass) {
        const int wanted = pass == 0 ? e.type : AnyType;
        // An event whose own type is AnyType skips the first pass; otherwise the all-types
        // bindings would be collected twice.
        if (pass == 0 && wanted == AnyType) continue;
        // Bindings made as A (type 3), B (any type), C (type 3) give C, A, B for a type-3 event.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->gadget == e.gadget && it->type == wanted) chosen.push_back(*it);
    }
    return chosen;
}

void RecordHandled(EventKind kind) {
    auto& st = State();
    if (kind == EventKind::CloseWindow) ++st.pendingCloses;
    st.lastHandled = kind;
    ++st.handledCount;
}

}  // namespace

const Event& CurrentEvent() {
    return State().current;
}

void BindGadgetEvent(int gadget, Handler handler, int type) {
    // Identical bindings are not merged, so binding the same handler twice runs it twice; a null
    // handler is ignored.
    if (handler) State().gadgetBindings.push_back({gadget, type, handler});
}

void UnbindGadgetEvent(int gadget, Handler handler, int type) {
    std::erase_if(State().gadgetBindings, [&](const GadgetBinding& b) {
        return b.gadget == gadget && b.handler == handler && b.type == type;
    });
}

void BindTimerEvent(int window, int timer, Handler handler) {
    if (handler) State().timerBindings.push_back({window, timer, handler});
}

void BindKeyEvent(int window, Handler handler) {
    if (handler) State().keyBindings.push_back({window, handler});
}

void TakeWindowKeys(int window, bool take) {
    auto& takers = State().keyTakers;
    // Removing the window first keeps the list free of duplicates, and only an existing window is
    // added back.
    std::erase(takers, window);
    if (take && IsWindow(window)) takers.push_back(window);
}

bool TakesWindowKeys(int window) {
    const auto& takers = State().keyTakers;
    return std::find(takers.begin(), takers.end(), window) != takers.end();
}

void AddWindowTimer(int window, int timer, int milliseconds) {
    if (!IsWindow(window)) return;
    // Ends the screen-following timer if it is this one, notes the timer as running, then starts
    // it in the backend, which restarts a timer already running.
    detail::EndScreenTimer(window, timer);
    detail::NoteTimerRunning(window, timer);
    backend::StartTimer(WindowHandle(window), timer, milliseconds);
}

void RemoveWindowTimer(int window, int timer) {
    auto& running = State().runningTimers;
    auto it = std::find(running.begin(), running.end(), std::pair{window, timer});
    // Timers not noted as running are left alone, and the backend is not asked to stop them.
    if (it == running.end()) return;
    running.erase(it);
    detail::EndScreenTimer(window, timer);
    backend::StopTimer(WindowHandle(window), timer);
}

bool IsWindowTimerRunning(int window, int timer) {
    const auto& running = State().runningTimers;
    return std::find(running.begin(), running.end(), std::pair{window, timer}) != running.end();
}

void PostEvent(const Event& event) {
    State().posted.push_back(event);
    // Waking the backend lets a wait blocked in ProcessEvents return and take the posted event.
    backend::WakeUp();
}

EventKind WaitEvent() {
    auto& st = State();
    const unsigned long before = st.handledCount;
    for (;;) {
        // Pending closes come first and are handed out one per call. For example, two closes
        // handled during one ProcessEvents make this wait and the next each return CloseWindow.
        if (st.pendingCloses > 0) {
            --st.pendingCloses;
            return EventKind::CloseWindow;
        }
        if (st.handledCount != before) return st.lastHandled;
        if (!st.posted.empty()) {
            const Event e = st.posted.front();
            st.posted.pop_front();
            detail::Dispatch(e);
            continue;
        }
        // Blocks until native events arrive, then the loop checks the counters again.
        backend::ProcessEvents(true);
    }
}

namespace detail {

void Dispatch(const Event& event) {
    auto& st = State();
    const Event outer = st.current;  // a handler may pump events of its own
    st.current = event;
    if (event.kind == EventKind::Gadget) {
        for (const auto& b : GadgetHandlers(event))
            if (IsBound(b)) b.handler();
    } else if (event.kind == EventKind::Timer) {
        // Timer and key bindings are copied so that handlers can bind or forget during the loop.
        // Unlike gadget handlers, a handler removed mid-dispatch still runs here.
        const auto bindings = st.timerBindings;
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
            if (it->window == event.window && it->timer == event.timer) it->handler();
    } else if (event.kind == EventKind::Key) {
        const auto bindings = st.keyBindings;
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
            if (it->window == event.window) it->handler();
    }
    // The previous current event is restored before counting, so a dispatch nested inside a
    // handler leaves the outer handler's event in place. An event with no handlers still counts as
    // handled.
    st.current = outer;
    RecordHandled(event.kind);
}

void NoteTimerRunning(int window, int timer) {
    auto& running = State().runningTimers;
    // A timer already noted is not added twice.
    if (std::find(running.begin(), running.end(), std::pair{window, timer}) == running.end())
        running.emplace_back(window, timer);
}

void DispatchPostedEvents() {
    auto& posted = State().posted;
    // Events posted by handlers during this loop are taken too, until the queue is empty.
    while (!posted.empty()) {
        const Event e = posted.front();
        posted.pop_front();
        Dispatch(e);
    }
}

void ForgetGadgetBindings(int gadget) {
    std::erase_if(State().gadgetBindings,
                  [&](const GadgetBinding& b) { return b.gadget == gadget; });
}

void ForgetWindowTimers(int window) {
    auto& st = State();
    std::vector<std::pair<int, int>> mine;
    // The running timers are collected first because RemoveWindowTimer erases from that same list.
    for (const auto& wt : st.runningTimers)
        if (wt.first == window) mine.push_back(wt);
    for (const auto& [w, timer] : mine)
        RemoveWindowTimer(w, timer);
    std::erase_if(st.timerBindings, [&](const TimerBinding& b) { return b.window == window; });
    std::erase_if(st.keyBindings, [&](const KeyBinding& b) { return b.window == window; });
    std::erase(st.keyTakers, window);
}

void ResetEvents() {
    // Replaces the whole state, dropping every binding, timer record, pending close and posted
    // event; the backend's timers are not stopped here.
    State() = EventState();
}

}  // namespace detail

}  // namespace tk
