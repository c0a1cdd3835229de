// MIT-SHM segments on our own X connection: the sampler reads the screen
// into one, and pictures go to windows from another, without the pixels
// passing through the socket.
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "toolkit/qt/x11_connection.h"

namespace tk::qt {

bool X11EnsureShared(X11SharedMemory& shm, std::size_t size) {
    if (shm.memory && shm.size >= size) return true;
    if (shm.failed) return false;
    X11ReleaseShared(shm);
    xcb_connection_t* c = X11().connection;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_shm_id);
    const int id = ext && ext->present ? shmget(IPC_PRIVATE, size, IPC_CREAT | 0600) : -1;
    void* memory = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (id >= 0) shmctl(id, IPC_RMID, nullptr);  // gone once both sides detach
    if (memory == reinterpret_cast<void*>(-1)) {
        shm.failed = true;
        return false;
    }
    const xcb_shm_seg_t segment = xcb_generate_id(c);
    // A server on another machine cannot attach: then plain requests, for good.
    if (xcb_generic_error_t* error =
            xcb_request_check(c, xcb_shm_attach_checked(c, segment, id, 0))) {
        free(error);
        shmdt(memory);
        shm.failed = true;
        return false;
    }
    shm.segment = segment;
    shm.memory = static_cast<unsigned char*>(memory);
    shm.size = size;
    return true;
}

void X11ReleaseShared(X11SharedMemory& shm) {
    if (shm.memory) {
        if (xcb_connection_t* c = X11().connection) xcb_shm_detach(c, shm.segment);
        shmdt(shm.memory);
    }
    shm.memory = nullptr;
    shm.size = 0;
}

}  // namespace tk::qt
