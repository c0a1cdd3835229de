// A stand-in for a desktop's screen stream: a PipeWire video source of one
// colour that changes on demand, for the tests and the benchmarks.
//
//   tintwell-test-screen-stream <width> <height> <colour-file> <ready-file> [rate]
//
// The node is named "tintwell-test-screen" and streams BGRx pictures of the
// given size at the rate (frames a second, 10 unless given). The colour
// (RRGGBB in hex, as text, 0x before it or not) is read from the colour file every 50 ms; "stop"
// there ends the stream and the program. The ready file gets the node's id
// once a consumer can connect to it.
//
// Each buffer is filled only when the colour it holds is not the newest, so
// even large pictures cost the machine little while the colour stays.
#include <pipewire/pipewire.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace {

constexpr const char* NodeName = "tintwell-test-screen";
constexpr std::uint32_t NoColour = 0xFFFFFFFF;  // never a BGRx pixel of ours: x is 0xFF

struct Producer {
    pw_main_loop* main = nullptr;
    pw_loop* loop = nullptr;
    pw_stream* stream = nullptr;
    spa_hook listener{};
    spa_source* frameTimer = nullptr;
    spa_source* colourTimer = nullptr;
    int width = 0, height = 0, rate = 10;
    std::string colourFile, readyFile;
    std::uint32_t pixel = 0xFF000000;  // BGRx in memory: 0xXXRRGGBB as a little-endian word
    bool announced = false;
};

timespec After(long nanoseconds) {
    return {nanoseconds / 1000000000L, nanoseconds % 1000000000L};
}

void Announce(Producer& p) {
    const std::uint32_t id = pw_stream_get_node_id(p.stream);
    if (p.announced || id == SPA_ID_INVALID) return;
    const std::string part = p.readyFile + ".part";
    std::ofstream(part) << id << "\n";
    if (std::rename(part.c_str(), p.readyFile.c_str()) != 0) {
        std::perror("tintwell-test-screen-stream: the ready file");
        pw_main_loop_quit(p.main);
        return;
    }
    p.announced = true;
}

void OnStateChanged(void* data, pw_stream_state, pw_stream_state state, const char* error) {
    auto& p = *static_cast<Producer*>(data);
    if (state == PW_STREAM_STATE_ERROR) {
        std::fprintf(stderr, "tintwell-test-screen-stream: %s\n", error ? error : "stream error");
        pw_main_loop_quit(p.main);
        return;
    }
    if (state == PW_STREAM_STATE_PAUSED || state == PW_STREAM_STATE_STREAMING) Announce(p);
    // Pictures only while a consumer streams.
    const long period = 1000000000L / p.rate;
    timespec first = After(state == PW_STREAM_STATE_STREAMING ? period : 0);
    timespec every = After(period);
    pw_loop_update_timer(p.loop, p.frameTimer, &first, &every, false);
}

// The consumer's format is fixed by ours but for the pacing; the buffers hold
// one picture each, in memory the consumer maps.
void OnParamChanged(void* data, std::uint32_t id, const spa_pod* param) {
    auto& p = *static_cast<Producer*>(data);
    if (id != SPA_PARAM_Format || !param) return;
    const int stride = p.width * 4;
    std::uint8_t space[256];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(space, sizeof space);
    const spa_pod* buffers = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
        SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1),
        SPA_PARAM_BUFFERS_size, SPA_POD_Int(stride * p.height), SPA_PARAM_BUFFERS_stride,
        SPA_POD_Int(stride), SPA_PARAM_BUFFERS_dataType,
        SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd)));
    pw_stream_update_params(p.stream, &buffers, 1);
}

void OnAddBuffer(void*, pw_buffer* buffer) {
    buffer->user_data = reinterpret_cast<void*>(std::uintptr_t(NoColour));
}

void OnFrameTimer(void* data, std::uint64_t) {
    auto& p = *static_cast<Producer*>(data);
    pw_buffer* buffer = pw_stream_dequeue_buffer(p.stream);
    if (!buffer) return;  // all with the consumer: this picture is skipped
    spa_data& d = buffer->buffer->datas[0];
    const std::size_t count = std::size_t(p.width) * std::size_t(p.height);
    if (!d.data || d.maxsize < count * 4) {
        pw_stream_queue_buffer(p.stream, buffer);
        return;
    }
    const auto held = std::uint32_t(reinterpret_cast<std::uintptr_t>(buffer->user_data));
    if (held != p.pixel) {
        auto* pixels = static_cast<std::uint32_t*>(d.data);
        std::fill(pixels, pixels + count, p.pixel);
        buffer->user_data = reinterpret_cast<void*>(std::uintptr_t(p.pixel));
    }
    d.chunk->offset = 0;
    d.chunk->size = std::uint32_t(count * 4);
    d.chunk->stride = p.width * 4;
    d.chunk->flags = 0;
    pw_stream_queue_buffer(p.stream, buffer);
}

std::optional<std::uint32_t> ParseColour(std::string text) {
    if (text.rfind("0x", 0) == 0) text.erase(0, 2);
    if (text.size() != 6) return std::nullopt;
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(text.c_str(), &end, 16);
    if (end != text.c_str() + 6) return std::nullopt;
    return 0xFF000000u | std::uint32_t(rgb);
}

void OnColourTimer(void* data, std::uint64_t) {
    auto& p = *static_cast<Producer*>(data);
    std::ifstream file(p.colourFile);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text == "stop") {
        pw_main_loop_quit(p.main);
        return;
    }
    if (const auto pixel = ParseColour(text)) p.pixel = *pixel;
}

void OnSignal(void* data, int) {
    pw_main_loop_quit(static_cast<Producer*>(data)->main);
}

bool Connect(Producer& p) {
    static const pw_stream_events events = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.state_changed = OnStateChanged;
        e.param_changed = OnParamChanged;
        e.add_buffer = OnAddBuffer;
        return e;
    }();
    p.stream = pw_stream_new_simple(
        p.loop, NodeName,
        pw_properties_new(PW_KEY_NODE_NAME, NodeName, PW_KEY_MEDIA_CLASS, "Video/Source",
                          PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                          PW_KEY_MEDIA_ROLE, "Screen", nullptr),
        &events, &p);
    if (!p.stream) return false;
    std::uint8_t space[512];
    spa_pod_builder b = SPA_POD_BUILDER_INIT(space, sizeof space);
    spa_rectangle size = SPA_RECTANGLE(std::uint32_t(p.width), std::uint32_t(p.height));
    spa_fraction rate = SPA_FRACTION(std::uint32_t(p.rate), 1);
    const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
        &b, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
        SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
        SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
        SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size),
        SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&rate)));
    return pw_stream_connect(p.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                             pw_stream_flags(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_MAP_BUFFERS),
                             &format, 1) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr,
                     "usage: tintwell-test-screen-stream <width> <height> <colour-file> "
                     "<ready-file> [rate]\n");
        return 2;
    }
    Producer p;
    p.width = std::atoi(argv[1]);
    p.height = std::atoi(argv[2]);
    p.colourFile = argv[3];
    p.readyFile = argv[4];
    if (argc == 6) p.rate = std::atoi(argv[5]);
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384 || p.rate <= 0 ||
        p.rate > 1000) {
        std::fprintf(stderr,
                     "tintwell-test-screen-stream: a size of 1 to 16384 and a rate of "
                     "1 to 1000 frames a second\n");
        return 2;
    }
    pw_init(&argc, &argv);
    p.main = pw_main_loop_new(nullptr);
    if (!p.main) {
        std::fprintf(stderr, "tintwell-test-screen-stream: no PipeWire loop\n");
        return 1;
    }
    p.loop = pw_main_loop_get_loop(p.main);
    pw_loop_add_signal(p.loop, SIGINT, OnSignal, &p);
    pw_loop_add_signal(p.loop, SIGTERM, OnSignal, &p);
    p.frameTimer = pw_loop_add_timer(p.loop, OnFrameTimer, &p);
    p.colourTimer = pw_loop_add_timer(p.loop, OnColourTimer, &p);
    timespec soon = After(1), poll = After(50000000L);
    pw_loop_update_timer(p.loop, p.colourTimer, &soon, &poll, false);
    int rc = 0;
    if (Connect(p)) {
        pw_main_loop_run(p.main);
    } else {
        std::fprintf(stderr, "tintwell-test-screen-stream: cannot connect to PipeWire\n");
        rc = 1;
    }
    if (p.stream) pw_stream_destroy(p.stream);
    pw_main_loop_destroy(p.main);
    pw_deinit();
    return rc;
}
