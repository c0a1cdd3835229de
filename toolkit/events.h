// Events: the current event, handler bindings, timers, posting and the wait.
#pragma once

#include "toolkit/types.h"

namespace tk {

struct Event {
    EventKind kind = EventKind::None;
    int window = 0;
    int gadget = 0;
    int type = 0;        // an EventType for gadget events
    int timer = 0;       // timer events
    bool shift = false;  // key events: Shift was held
    // Gadget and key events: when the user's input that raised it was made
    // (milliseconds on the platform's input clock); 0 when unknown.
    InputTime time = 0;
};

// Handlers are plain procedures that read the current event.
using Handler = void (*)();

// The event being handled (kind None outside of handlers).
const Event& CurrentEvent();

// Binds a handler to one gadget, for every event type or for one. For each
// event, bindings for its type run before bindings for all types, and among
// bindings of the same key the later one runs first.
void BindGadgetEvent(int gadget, Handler handler, int type = AnyType);
void UnbindGadgetEvent(int gadget, Handler handler, int type = AnyType);
void BindTimerEvent(int window, int timer, Handler handler);
// Key events of a window: while it takes the keys and has the keyboard focus,
// the keys of KeyCode go to its key handlers instead of the focused gadget;
// every other key, and every key while it does not take them, goes on as ever.
void BindKeyEvent(int window, Handler handler);
void TakeWindowKeys(int window, bool take);
bool TakesWindowKeys(int window);

// Window timers; adding a running timer restarts it.
void AddWindowTimer(int window, int timer, int milliseconds);
void RemoveWindowTimer(int window, int timer);
bool IsWindowTimerRunning(int window, int timer);
// A window timer that follows the screen, one at a time: its events come
// when the pointer or the pixels under it may have changed, at most once per
// period, and not at all while both are still. Where the platform cannot
// tell, it is an ordinary window timer of that period. Removed and asked
// about as a window timer.
void AddScreenTimer(int window, int timer, int milliseconds);
// The timer that follows the screen is due for a change the platform cannot
// see (what its handler shows has changed): as if the screen had changed.
void NudgeScreenTimer();

// Queues an event; it reaches its handlers only when WaitEvent next runs.
void PostEvent(const Event& event);

// Blocks until an event has been handled and returns its kind. Native events
// reach their handlers as they arrive; posted ones when the wait takes them.
EventKind WaitEvent();

namespace detail {
// Calls the handlers bound to the event at once, with it as current event.
void Dispatch(const Event& event);
// Hands every posted event to its handlers now, as the next waits would.
void DispatchPostedEvents();
// Drops every binding of a gadget that is going away.
void ForgetGadgetBindings(int gadget);
// A timer event of the window and timer is about to be dispatched; false
// when it is no event for the handlers.
bool ScreenTimerFires(int window, int timer);
// Ends the timer that follows the screen if it is this one.
void EndScreenTimer(int window, int timer);
// Marks a window timer as running (see IsWindowTimerRunning).
void NoteTimerRunning(int window, int timer);
// Stops the timers of a window that is going away and drops its timer and
// key bindings.
void ForgetWindowTimers(int window);
void ResetEvents();
}  // namespace detail

}  // namespace tk
