// Preloaded into the tool (LD_PRELOAD) to give it a server without XInput:
// xcb answers that the server lacks the extension, to the tool's own
// connection and Qt's alike, as it would on such a server.
#include <dlfcn.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <cstring>

extern "C" const xcb_query_extension_reply_t* xcb_get_extension_data(xcb_connection_t* c,
                                                                     xcb_extension_t* ext) {
    using Lookup = const xcb_query_extension_reply_t* (*)(xcb_connection_t*, xcb_extension_t*);
    static const auto real = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "xcb_get_extension_data"));
    static const xcb_query_extension_reply_t absent{};
    if (ext && std::strcmp(ext->name, "XInputExtension") == 0) return &absent;
    return real(c, ext);
}
