// Private to the X11 files of the Qt backend: the X connection of our own
// that reads the screen and watches the pointer, apart from Qt's. One owner
// (x11_connection.cpp) opens it, follows the screen's size through RandR and
// hands each event it reads to the file that asked for it; the errors of our
// own requests on it are ours, never a process-wide handler's.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "toolkit/mouse_observer.h"
#include "toolkit/surface.h"
#include "toolkit/types.h"

class QSocketNotifier;

namespace tk::qt {

// A shared memory segment attached on both sides (x11_shared_memory.cpp).
struct X11SharedMemory {
    unsigned segment = 0;
    unsigned char* memory = nullptr;
    std::size_t size = 0;
    bool failed = false;  // no shared memory with this server
};

// The picker's reads of the screen around the pointer (x11_sampler.cpp).
struct X11Sampler {
    Point lastPointer{-1, -1};  // where the last sample found it
    int lastRadius = 0;         // and the half side of the square read around it
    bool moved = false;         // the pointer has moved since (raw motion, a warp of ours)
    X11SharedMemory shm;
};

// Pictures put straight onto windows (x11_picture_put.cpp).
struct X11PicturePut {
    X11SharedMemory shm;
    std::uint32_t lastPut = 0;  // the last request that reads the segment
    bool putPending = false;    // and whether it has been made
    std::size_t used = 0;       // bytes of the segment read by puts not yet answered
    // The windows asked about, with their depth (0: not put on this way),
    // and a drawing context for each depth that holds our pixels.
    std::vector<std::pair<xcb_window_t, std::uint8_t>> windows;
    xcb_gcontext_t gcAt24 = 0, gcAt32 = 0;
};

struct X11State {
    xcb_connection_t* connection = nullptr;  // null off X11 or when the server is gone
    bool tried = false;
    xcb_window_t root = 0;
    Rect screen;  // the root window as it is now
    std::unique_ptr<QSocketNotifier> notifier;
    // Events read off the socket while waiting for a reply, handled once the
    // loop runs again.
    std::deque<xcb_generic_event_t*> held;
    bool handlingLater = false;
    bool flushingLater = false;

    // XInput 2 raw events: presses for the observer, motion for the watch.
    int xinputOpcode = -1;
    bool xinputReady = false;
    MouseObserver observer = nullptr;
    bool pressColors = false;  // read the pixel under each left press
    bool watching = false;

    // Screen changes (RandR) and drawing (DAMAGE).
    std::uint8_t randrFirstEvent = 0;
    bool randr = false;
    std::uint8_t damageFirstEvent = 0;
    bool damageReady = false;
    std::uint32_t damage = 0;  // the root window's damage object while watching

    X11Sampler sampler;
    X11PicturePut put;
    // The newest request whose answer has been read: the server is done
    // with every request before it.
    std::uint32_t answered = 0;
};

X11State& X11();
// Our connection, opened on first use; false off X11.
bool X11Open();
// After a round trip: events it read off the socket are handled once the
// loop runs again.
void X11HandleHeldEventsLater();
// Sends what is written once the loop runs again, unless a request that
// waits for its answer sends it first: every write wakes the server.
void X11FlushLater();
// Selects the raw events the observer and the watch need, both at once (the
// root window keeps one mask per client). False when the server refuses.
bool X11SelectRawEvents();
// Whether the point lies on the screen as it is now.
bool X11OnScreen(Point p);
// The part of the area on the screen as it is now.
Rect X11ClipToScreen(const Rect& area);

// Attaches a segment of at least the size, replacing a smaller one; false
// without shared memory.
bool X11EnsureShared(X11SharedMemory& shm, std::size_t size);
void X11ReleaseShared(X11SharedMemory& shm);
// Notes that the answer to the request has been read.
void X11NoteAnswered(std::uint32_t sequence);

// Reads the area of the screen into a surface of its size (black off the
// screen); false when nothing of it could be read.
bool X11ReadArea(const Rect& area, Surface& into);  // x11_sampler.cpp
// Whether images of the depth hold pixels as surfaces do (x11_sampler.cpp).
bool X11HoldsSurfacePixels(int depth);

// Event handlers of the other X11 files.
void X11HandleRawPress(const void* rawEvent);                // x11_press_observer.cpp
void X11HandleRawMotion();                                   // x11_screen_watch.cpp
void X11HandleDamage(const Rect& area, std::uint8_t level);  // x11_screen_watch.cpp

}  // namespace tk::qt
