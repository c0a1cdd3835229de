// The PipeWire client library, loaded the first time a live screen is asked
// for rather than with the program: most starts never stream, and the
// library and its relocations would cost every one of them. The functions
// the stream calls are defined here and reach the library's own through
// dlsym; without the library they answer as a failed call does, and the
// stream reports that it could not start.
#include <dlfcn.h>
#include <pipewire/pipewire.h>

#include <cstdarg>

namespace {

void* Library() {
    static void* const library = dlopen("libpipewire-0.3.so.0", RTLD_NOW | RTLD_LOCAL);
    return library;
}

// The library's own function of that name and type; null without it.
template <typename Function>
Function* Find(const char* name) {
    void* library = Library();
    return library ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
}

}  // namespace

// One forwarder per function: the real one, found once, or the answer of a
// call that failed.
#define TINTWELL_FORWARD(result, name, failed, parameters, arguments) \
    extern "C" result name parameters {                               \
        static auto* const real = Find<result parameters>(#name);     \
        if (!real) return failed;                                     \
        return real arguments;                                        \
    }

extern "C" void pw_init(int* argc, char** argv[]) {
    static auto* const real = Find<void(int*, char**[])>("pw_init");
    if (real) real(argc, argv);
}

TINTWELL_FORWARD(pw_loop*, pw_loop_new, nullptr, (const spa_dict* props), (props))
TINTWELL_FORWARD(pw_context*, pw_context_new, nullptr,
                 (pw_loop * loop, pw_properties* props, size_t size), (loop, props, size))
TINTWELL_FORWARD(pw_core*, pw_context_connect_fd, nullptr,
                 (pw_context * context, int fd, pw_properties* props, size_t size),
                 (context, fd, props, size))
TINTWELL_FORWARD(int, pw_core_disconnect, -1, (pw_core * core), (core))
TINTWELL_FORWARD(pw_stream*, pw_stream_new, nullptr,
                 (pw_core * core, const char* name, pw_properties* props), (core, name, props))
TINTWELL_FORWARD(int, pw_stream_connect, -1,
                 (pw_stream * stream, spa_direction direction, uint32_t target,
                  pw_stream_flags flags, const spa_pod** params, uint32_t count),
                 (stream, direction, target, flags, params, count))
TINTWELL_FORWARD(int, pw_stream_update_params, -1,
                 (pw_stream * stream, const spa_pod** params, uint32_t count),
                 (stream, params, count))
TINTWELL_FORWARD(pw_buffer*, pw_stream_dequeue_buffer, nullptr, (pw_stream * stream), (stream))
TINTWELL_FORWARD(int, pw_stream_queue_buffer, -1, (pw_stream * stream, pw_buffer* buffer),
                 (stream, buffer))
TINTWELL_FORWARD(int, pw_properties_set, -1,
                 (pw_properties * properties, const char* key, const char* value),
                 (properties, key, value))

extern "C" void pw_stream_add_listener(pw_stream* stream, spa_hook* listener,
                                       const pw_stream_events* events, void* data) {
    static auto* const real =
        Find<void(pw_stream*, spa_hook*, const pw_stream_events*, void*)>("pw_stream_add_listener");
    if (real) real(stream, listener, events, data);
}

extern "C" void pw_stream_destroy(pw_stream* stream) {
    static auto* const real = Find<void(pw_stream*)>("pw_stream_destroy");
    if (real) real(stream);
}

extern "C" void pw_context_destroy(pw_context* context) {
    static auto* const real = Find<void(pw_context*)>("pw_context_destroy");
    if (real) real(context);
}

extern "C" void pw_loop_destroy(pw_loop* loop) {
    static auto* const real = Find<void(pw_loop*)>("pw_loop_destroy");
    if (real) real(loop);
}

// The library's own takes its pairs as variable arguments, which cannot be
// handed on: an empty set, then each pair.
extern "C" pw_properties* pw_properties_new(const char* key, ...) {
    static auto* const real = Find<pw_properties*(const char*, ...)>("pw_properties_new");
    pw_properties* properties = real ? real(nullptr) : nullptr;
    if (!properties) return nullptr;
    va_list pairs;
    va_start(pairs, key);
    for (const char* k = key; k; k = va_arg(pairs, const char*))
        pw_properties_set(properties, k, va_arg(pairs, const char*));
    va_end(pairs);
    return properties;
}
