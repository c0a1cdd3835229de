#include "toolkit/qt/pipewire_stream.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <pipewire/pipewire.h>
#include <spa/param/format-utils.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <unistd.h>

#include <string>
#include <utility>

namespace tk::qt {
namespace {

// The screen is read at most every 50 ms, so more pictures than that would
// only cost the desktop work.
constexpr int MostFramesPerSecond = 20;
constexpr int ResumeWithinMs = 1000;

std::optional<PixelLayout> LayoutOf(std::uint32_t format) {
    switch (format) {
        case SPA_VIDEO_FORMAT_BGRx:
            return PixelLayout::BGRx;
        case SPA_VIDEO_FORMAT_RGBx:
            return PixelLayout::RGBx;
        case SPA_VIDEO_FORMAT_BGRA:
            return PixelLayout::BGRA;
        case SPA_VIDEO_FORMAT_RGBA:
            return PixelLayout::RGBA;
        default:
            return std::nullopt;
    }
}

// Offered formats: raw video in the four layouts we read, no modifier (so no
// DMA-BUF), any size, at most 20 pictures a second where the producer lets
// us choose; a producer of a fixed, faster rate is taken as it is, since only
// the newest picture is ever read.
const spa_pod* FormatParam(spa_pod_builder& b) {
    spa_rectangle size = SPA_RECTANGLE(1920, 1080), smallest = SPA_RECTANGLE(1, 1),
                  most = SPA_RECTANGLE(16384, 16384);
    spa_fraction rate = SPA_FRACTION(MostFramesPerSecond, 1), slowest = SPA_FRACTION(0, 1),
                 fastest = SPA_FRACTION(1000, 1), capped = SPA_FRACTION(MostFramesPerSecond, 1),
                 least = SPA_FRACTION(1, 1);
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_CHOICE_ENUM_Id(5, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                               SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBA),
        SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &most),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest),
        // Desktops that stream as the screen changes honour this cap.
        SPA_FORMAT_VIDEO_maxFramerate, SPA_POD_CHOICE_RANGE_Fraction(&capped, &least, &capped)));
}

// Shared memory only: a file descriptor we map or memory in our process.
const spa_pod* BuffersParam(spa_pod_builder& b) {
    return static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 3, 16), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
}

}  // namespace

bool FrameOfBuffer(const BufferPlane& plane, int width, int height, PixelLayout layout,
                   StreamFrame& frame) {
    // A cursor-only update, or a damaged one, has no picture to show.
    if (!plane.data || plane.size == 0 || plane.corrupted || width <= 0 || height <= 0)
        return false;
    const std::int64_t stride = plane.stride > 0 ? plane.stride : std::int64_t(width) * 4;
    // Only a picture that lies wholly inside the buffer is read.
    if (stride < std::int64_t(width) * 4 ||
        std::int64_t(plane.offset) + stride * (height - 1) + std::int64_t(width) * 4 >
            std::int64_t(plane.maxSize))
        return false;
    frame.data = static_cast<const std::uint8_t*>(plane.data) + plane.offset;
    frame.width = width;
    frame.height = height;
    frame.stride = static_cast<int>(stride);
    frame.layout = layout;
    return true;
}

struct OneStream {
    PipeWireStreams::State* owner = nullptr;
    std::size_t index = 0;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    int width = 0, height = 0;
    std::optional<PixelLayout> layout;
    pw_buffer* shown = nullptr;  // the buffer the last picture is in, kept from the producer
    bool streamed = false;
    unsigned changes = 0;  // of state, to tell a pause that lasts
};

struct PipeWireStreams::State {
    pw_loop* loop = nullptr;
    pw_context* context = nullptr;
    pw_core* core = nullptr;
    spa_hook coreListener{};
    std::vector<std::unique_ptr<OneStream>> streams;
    std::unique_ptr<QSocketNotifier> notifier;
    FrameHandler onFrame;
    FailureHandler onFailure;
    bool failed = false;
    bool entered = false;
    // Lives as long as the state; the failure is reported from the Qt loop,
    // since its handler may close the streams.
    std::unique_ptr<QObject> guard = std::make_unique<QObject>();

    void Fail() {
        if (failed) return;
        failed = true;
        QTimer::singleShot(0, guard.get(), [this] {
            if (onFailure) onFailure();
        });
    }
};

namespace {

void OnProcess(void* data) {
    auto* s = static_cast<OneStream*>(data);
    pw_buffer* newest = nullptr;
    StreamFrame frame;
    // Only the newest picture matters; older ones and cursor-only updates go
    // straight back.
    while (pw_buffer* buffer = pw_stream_dequeue_buffer(s->stream)) {
        const spa_data& d = buffer->buffer->datas[0];
        BufferPlane plane;
        const bool shared = d.type == SPA_DATA_MemFd || d.type == SPA_DATA_MemPtr;
        if (shared && d.chunk) {
            plane = {d.data,          d.maxsize,
                     d.chunk->offset, d.chunk->size,
                     d.chunk->stride, (d.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0};
        }
        StreamFrame candidate;
        if (s->layout && FrameOfBuffer(plane, s->width, s->height, *s->layout, candidate)) {
            if (newest) pw_stream_queue_buffer(s->stream, newest);
            newest = buffer;
            frame = candidate;
        } else {
            pw_stream_queue_buffer(s->stream, buffer);
        }
    }
    if (!newest) return;
    if (s->owner->onFrame) s->owner->onFrame(s->index, frame);
    if (s->shown) pw_stream_queue_buffer(s->stream, s->shown);
    s->shown = newest;
}

// A buffer going away (a new format, the end of the stream) may be the one
// the last picture is in: that picture is then gone too.
void OnRemoveBuffer(void* data, pw_buffer* buffer) {
    auto* s = static_cast<OneStream*>(data);
    if (buffer != s->shown) return;
    s->shown = nullptr;
    if (s->owner->onFrame) s->owner->onFrame(s->index, StreamFrame());
}

void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
    auto* s = static_cast<OneStream*>(data);
    if (!param || id != SPA_PARAM_Format) return;
    std::uint32_t mediaType = 0, mediaSubtype = 0;
    spa_video_info_raw info{};
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 ||
        mediaType != SPA_MEDIA_TYPE_video || mediaSubtype != SPA_MEDIA_SUBTYPE_raw ||
        spa_format_video_raw_parse(param, &info) < 0 || !LayoutOf(info.format))
        return s->owner->Fail();
    s->layout = LayoutOf(info.format);
    s->width = static_cast<int>(info.size.width);
    s->height = static_cast<int>(info.size.height);
    std::uint8_t storage[256];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
    const spa_pod* params[] = {BuffersParam(b)};
    pw_stream_update_params(s->stream, params, 1);
}

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char*) {
    auto* s = static_cast<OneStream*>(data);
    if (state == PW_STREAM_STATE_ERROR || state == PW_STREAM_STATE_UNCONNECTED) s->owner->Fail();
    ++s->changes;
    if (state == PW_STREAM_STATE_STREAMING) s->streamed = true;
    // A stream that pauses once it has streamed lost its producer, unless it
    // streams again soon (as after a new format).
    if (state != PW_STREAM_STATE_PAUSED || !s->streamed) return;
    QTimer::singleShot(ResumeWithinMs, s->owner->guard.get(), [s, paused = s->changes] {
        if (s->changes == paused) s->owner->Fail();
    });
}

void OnCoreError(void* data, std::uint32_t id, int, int, const char*) {
    if (id == PW_ID_CORE) static_cast<PipeWireStreams::State*>(data)->Fail();
}

const pw_stream_events& StreamEvents() {
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.state_changed = OnStateChanged;
        e.param_changed = OnParamChanged;
        e.process = OnProcess;
        e.remove_buffer = OnRemoveBuffer;
        return e;
    }();
    return events;
}

const pw_core_events& CoreEvents() {
    static const pw_core_events events = [] {
        pw_core_events e{};
        e.version = PW_VERSION_CORE_EVENTS;
        e.error = OnCoreError;
        return e;
    }();
    return events;
}

}  // namespace

std::unique_ptr<PipeWireStreams> PipeWireStreams::Open(int fd,
                                                       const std::vector<std::uint32_t>& nodes,
                                                       FrameHandler onFrame,
                                                       FailureHandler onFailure) {
    static const bool initialised = (pw_init(nullptr, nullptr), true);
    (void)initialised;
    auto state = std::make_unique<State>();
    state->onFrame = std::move(onFrame);
    state->onFailure = std::move(onFailure);
    state->loop = pw_loop_new(nullptr);
    if (!state->loop) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<PipeWireStreams> streams(new PipeWireStreams(std::move(state)));
    State& st = *streams->state_;
    // Pictures are read a few rows at a time: locking a stream's buffers in
    // memory, as the default configuration allows, would make every one of
    // them resident in this process.
    st.context = pw_context_new(st.loop, pw_properties_new("mem.allow-mlock", "false", nullptr), 0);
    if (!st.context) {
        ::close(fd);
        return nullptr;
    }
    st.core = pw_context_connect_fd(st.context, fd, nullptr, 0);
    if (!st.core) return nullptr;
    pw_core_add_listener(st.core, &st.coreListener, &CoreEvents(), &st);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        auto one = std::make_unique<OneStream>();
        one->owner = &st;
        one->index = i;
        const std::string target = std::to_string(nodes[i]);
        one->stream =
            pw_stream_new(st.core, "tintwell-screen",
                          pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY,
                                            "Capture", PW_KEY_MEDIA_ROLE, "Screen",
                                            PW_KEY_TARGET_OBJECT, target.c_str(), nullptr));
        if (!one->stream) return nullptr;
        pw_stream_add_listener(one->stream, &one->listener, &StreamEvents(), one.get());
        std::uint8_t storage[512];
        spa_pod_builder b = SPA_POD_BUILDER_INIT(storage, sizeof(storage));
        const spa_pod* params[] = {FormatParam(b)};
        OneStream& added = *st.streams.emplace_back(std::move(one));
        if (pw_stream_connect(added.stream, PW_DIRECTION_INPUT, nodes[i],
                              static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT |
                                                           PW_STREAM_FLAG_MAP_BUFFERS),
                              params, 1) < 0)
            return nullptr;
    }
    // The PipeWire loop runs inside the Qt loop: its descriptor wakes us.
    pw_loop_enter(st.loop);
    st.entered = true;
    st.notifier = std::make_unique<QSocketNotifier>(pw_loop_get_fd(st.loop), QSocketNotifier::Read);
    QObject::connect(st.notifier.get(), &QSocketNotifier::activated, st.guard.get(),
                     [&st] { pw_loop_iterate(st.loop, 0); });
    pw_loop_iterate(st.loop, 0);
    return streams;
}

PipeWireStreams::PipeWireStreams(std::unique_ptr<State> state) : state_(std::move(state)) {}

PipeWireStreams::~PipeWireStreams() {
    State& st = *state_;
    st.notifier.reset();
    for (auto& one : st.streams) {
        spa_hook_remove(&one->listener);
        pw_stream_destroy(one->stream);  // gives back the buffer it kept, too
    }
    st.streams.clear();
    if (st.core) {
        spa_hook_remove(&st.coreListener);
        pw_core_disconnect(st.core);
    }
    if (st.context) pw_context_destroy(st.context);
    if (st.entered) pw_loop_leave(st.loop);
    if (st.loop) pw_loop_destroy(st.loop);
}

}  // namespace tk::qt
