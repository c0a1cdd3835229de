// The live screen of Wayland desktops, measured in one process:
//   frame       handling one 3840x2160 picture, from its buffer arriving to
//               the sampled colour updated (the buffer's check, the view
//               handed on, the square around the pointer read and compared)
//   stream      with a real PipeWire stream granted by the stand-in portal
//               (with_portal_bus.sh and with_screen_stream.sh, 3840x2160 at
//               20 frames a second): the CPU use over 10 s while armed with
//               the pointer still (a 50 ms sampling timer, as the picker's),
//               and the resident memory before the pick and while it runs
// Prints
//   frame median_us=<float> p99_us=<float> runs=<int>
//   stream cpu_percent=<float> idle_kib=<int> live_kib=<int>
#include <QCoreApplication>
#include <QDBusInterface>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/live_screen.h"
#include "toolkit/qt/pipewire_stream.h"
#include "toolkit/services.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int Width = 3840, Height = 2160, Runs = 2000;

double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(q * v.size()))];
}

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_utime.tv_sec + use.ru_stime.tv_sec +
           (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

void MeasureFrames() {
    // Two buffers in turn, as a stream's pool hands them over.
    std::vector<std::uint8_t> buffers[2] = {
        std::vector<std::uint8_t>(std::size_t(Width) * Height * 4, 0x40),
        std::vector<std::uint8_t>(std::size_t(Width) * Height * 4, 0x80)};
    tk::HoldLiveScreen({{0, 0, Width / 2, Height / 2}});
    const tk::Services& s = tk::SystemServices();
    tk::Color last = 0;
    std::vector<double> micros;
    for (int i = 0; i < Runs; ++i) {
        auto& buffer = buffers[i % 2];
        const auto start = std::chrono::steady_clock::now();
        tk::qt::BufferPlane plane{
            buffer.data(), std::uint32_t(buffer.size()), 0, std::uint32_t(buffer.size()), Width * 4,
            false};
        tk::StreamFrame frame;
        if (tk::qt::FrameOfBuffer(plane, Width, Height, tk::PixelLayout::BGRx, frame))
            tk::ShowStreamFrame(0, frame);
        const tk::PointerSample sample = s.samplePointer(12);
        if (sample.pixel != last) last = sample.pixel;
        if (i == 0) tk::FollowLivePointer(1000, 600);  // once the first picture sized the monitor
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    tk::ReleaseLiveScreen();
    if (last != 0x808080) {
        std::fprintf(stderr, "tintwell-live-stream: the frames were not read\n");
        std::exit(1);
    }
    std::printf("frame median_us=%.1f p99_us=%.1f runs=%d\n", Quantile(micros, 0.5),
                Quantile(micros, 0.99), Runs);
}

bool prepared = false;
bool ready = false;
void Record(tk::ScreenPickOutcome outcome) {
    prepared = true;
    ready = outcome == tk::ScreenPickOutcome::Ready && tk::WhyNotLive() == tk::LiveScreenLoss::None;
}
void IgnorePress(const tk::MousePress&) {}

// Runs the loop, blocking in it as the tool does, for the time or until the
// flag is set.
void RunFor(int milliseconds, bool* until = nullptr) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    QTimer check;
    if (until) {
        QObject::connect(&check, &QTimer::timeout, &loop, [&loop, until] {
            if (*until) loop.quit();
        });
        check.start(20);
    }
    loop.exec();
}

int MeasureStream() {
    const QString node = qEnvironmentVariable("TINTWELL_STREAM_NODE");
    const QString socket = qEnvironmentVariable("TINTWELL_STREAM_SOCKET");
    QDBusInterface control(QStringLiteral("org.tintwell.StandIn"),
                           QStringLiteral("/org/tintwell/StandIn"),
                           QStringLiteral("org.tintwell.StandIn"));
    if (node.isEmpty() || !control.isValid()) {
        std::fprintf(stderr, "tintwell-live-stream: no stream or no stand-in portal\n");
        return 1;
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    control.call(QStringLiteral("SetCast"), QStringList{"stream", QString::number(Width / 2),
                                                        QString::number(Height / 2), node, socket});
    RunFor(500);
    const long idle = ResidentKib();
    tk::backend::StartScreenPick(0, Record, IgnorePress);
    RunFor(10000, &prepared);
    if (!ready) {
        std::fprintf(stderr, "tintwell-live-stream: the stream did not come live\n");
        return 1;
    }
    tk::FollowLivePointer(1000, 600);
    // The picker's sampling while armed, the pointer still.
    QTimer tick;
    tk::Color last = 0;
    QObject::connect(&tick, &QTimer::timeout, [&last] {
        const tk::PointerSample sample = tk::SystemServices().samplePointer(0);
        if (sample.pixel != last) last = sample.pixel;
    });
    tick.start(50);
    RunFor(2000);
    const double cpuBefore = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunFor(10000);
    const double percent = (CpuSeconds() - cpuBefore) * 100.0 * 1000.0 / wall.elapsed();
    const long live = ResidentKib();
    tk::backend::EndScreenPick();
    std::printf("stream cpu_percent=%.2f idle_kib=%ld live_kib=%ld\n", percent, idle, live);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    tk::Init();
    const bool stream = argc > 1 && std::strcmp(argv[1], "stream") == 0;
    int status = 0;
    if (stream)
        status = MeasureStream();
    else
        MeasureFrames();
    tk::Shutdown();
    return status;
}
