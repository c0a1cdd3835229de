// The live screen end to end below the picker: the stand-in portal grants a
// screen cast of a real PipeWire stream (with_screen_stream.sh) declared at
// half its pixel size, as a desktop at scale 2 streams it. The readout
// follows the stream's colour while the pointer stands still, a layer point
// reads the stream pixel twice its coordinates, and ending the pick closes
// the session and lets the stream go. A stream that the desktop ends, or
// whose producer stops, while picking gives way to the frozen picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include "tests/support/stand_in_control.h"
#include "toolkit/backend.h"
#include "toolkit/live_screen.h"
#include "toolkit/screen_picture.h"
#include "toolkit/services.h"

namespace {

std::optional<tk::ScreenPickOutcome> prepared;

void Record(tk::ScreenPickOutcome outcome) {
    prepared = outcome;
}
void IgnorePress(const tk::MousePress&) {}

bool RunLoopUntil(int milliseconds, const std::function<bool()>& until) {
    QElapsedTimer clock;
    clock.start();
    while (!until() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return until();
}

void SetStreamColour(const char* rrggbb) {
    QFile file(qEnvironmentVariable("TINTWELL_STREAM_COLOUR"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(rrggbb);
}

TEST(LiveStreamTest, TheReadoutFollowsTheStreamAndTheSessionEndsWithThePick) {
    const QString node = qEnvironmentVariable("TINTWELL_STREAM_NODE");
    const QString socket = qEnvironmentVariable("TINTWELL_STREAM_SOCKET");
    ASSERT_FALSE(node.isEmpty()) << "no stream; run under with_screen_stream.sh";
    StandInControl control;
    ASSERT_TRUE(control.isValid()) << "no stand-in portal; run under with_portal_bus.sh";
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // The producer makes 640 x 480: the monitor is 320 x 240 in the layer.
    control.call(QStringLiteral("SetCast"), QStringList{"stream", "320", "240", node, socket});
    SetStreamColour("336699");

    tk::backend::StartScreenPick(0, Record, IgnorePress);
    ASSERT_TRUE(RunLoopUntil(10000, [] { return prepared.has_value(); }));
    ASSERT_EQ(prepared, tk::ScreenPickOutcome::Ready);
    EXPECT_EQ(tk::WhyNotLive(), tk::LiveScreenLoss::None);
    const tk::LiveScreen* live = tk::HeldLiveScreen();
    ASSERT_TRUE(live);
    ASSERT_EQ(live->monitors.size(), 1u);
    EXPECT_EQ(live->monitors[0].picture.width, 640);
    EXPECT_EQ(live->monitors[0].picture.height, 480);

    const tk::Services& s = tk::SystemServices();
    tk::FollowLivePointer(100.5, 60);
    EXPECT_EQ(s.pointerPosition().x, 201);
    EXPECT_EQ(s.pointerPosition().y, 120);
    const auto reads = [&s](tk::Color c) {
        return [&s, c] { return s.samplePointer(12).pixel == c; };
    };
    EXPECT_TRUE(RunLoopUntil(5000, reads(0x996633)));
    // The pointer stands still; the screen changes under it.
    SetStreamColour("c0ffee");
    EXPECT_TRUE(RunLoopUntil(5000, reads(0xEEFFC0)));
    const tk::PointerSample sample = s.samplePointer(12);
    EXPECT_EQ(sample.around.width, 25);
    EXPECT_EQ(tk::ColorFromPixel(sample.around.pixels[0]), 0xEEFFC0);

    const QDBusReply<QList<uint>> before = control.call(QStringLiteral("Casts"));
    tk::backend::EndScreenPick();
    EXPECT_FALSE(tk::HeldLiveScreen());
    EXPECT_TRUE(RunLoopUntil(3000, [&] {
        const QDBusReply<QList<uint>> now = control.call(QStringLiteral("Casts"));
        return now.value().at(1) == before.value().at(1) + 1;
    })) << "the session was not closed";
    qunsetenv("XDG_CONFIG_HOME");
}

// Picks over the live stream, ends it by the way given, and expects the
// pick to go on over the frozen picture, saying why.
void ExpectFrozenPictureAfter(const std::function<void(StandInControl& control)>& end) {
    StandInControl control;
    ASSERT_TRUE(control.isValid()) << "no stand-in portal; run under with_portal_bus.sh";
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    control.call(QStringLiteral("SetCast"),
                 QStringList{"stream", "320", "240", qEnvironmentVariable("TINTWELL_STREAM_NODE"),
                             qEnvironmentVariable("TINTWELL_STREAM_SOCKET")});
    SetStreamColour("336699");
    prepared.reset();
    tk::backend::StartScreenPick(0, Record, IgnorePress);
    ASSERT_TRUE(RunLoopUntil(10000, [] { return prepared.has_value(); }));
    ASSERT_EQ(tk::WhyNotLive(), tk::LiveScreenLoss::None);
    tk::FollowLivePointer(10, 10);
    ASSERT_TRUE(
        RunLoopUntil(5000, [] { return tk::SystemServices().samplePointer(0).pixel == 0x996633; }));

    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(picture.save(config.filePath(QStringLiteral("shot.png"))));
    control.call(QStringLiteral("SetPicture"),
                 QStringList{"file", config.filePath(QStringLiteral("shot.png"))});
    prepared.reset();
    end(control);
    // Reported again: the pick goes on over the frozen picture, saying why.
    ASSERT_TRUE(RunLoopUntil(5000, [] { return prepared.has_value(); }));
    EXPECT_EQ(prepared, tk::ScreenPickOutcome::Ready);
    EXPECT_EQ(tk::WhyNotLive(), tk::LiveScreenLoss::StreamLost);
    EXPECT_FALSE(tk::HeldLiveScreen());
    EXPECT_TRUE(tk::HeldScreenPicture());
    tk::backend::EndScreenPick();
    control.call(QStringLiteral("SetPicture"), QStringList{"absent"});
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(LiveStreamTest, AStreamTheDesktopEndsWhilePickingGivesWayToTheFrozenPicture) {
    ExpectFrozenPictureAfter(
        [](StandInControl& control) { control.call(QStringLiteral("EndCast")); });
}

// Last: the producer does not come back.
TEST(LiveStreamTest, AStreamWhoseProducerStopsWhilePickingGivesWayToTheFrozenPicture) {
    ExpectFrozenPictureAfter([](StandInControl&) { SetStreamColour("stop"); });
}

}  // namespace
