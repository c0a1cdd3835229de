// The screen cast session of the Qt backend against the stand-in portal on a
// private session bus (run by with_portal_bus.sh): the session asks for
// monitors with the cursor hidden, to persist, with the restore token kept
// from the last session, and keeps the new one; a stream that shows nothing
// in 3 seconds, a refusal and a portal without a screen cast all fall back to
// the frozen picture and say why; the session is closed when the pick ends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <optional>

#include "tests/support/stand_in_control.h"
#include "toolkit/backend.h"
#include "toolkit/live_screen.h"
#include "toolkit/screen_picture.h"

namespace {

std::optional<tk::ScreenPickOutcome> prepared;

void Record(tk::ScreenPickOutcome outcome) {
    prepared = outcome;
}
void IgnorePress(const tk::MousePress&) {}

void RunLoop(int milliseconds, const std::function<bool()>& until) {
    QElapsedTimer clock;
    clock.start();
    while (!until() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

class PortalScreenCastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(control.isValid()) << "no stand-in portal; run under with_portal_bus.sh";
        ASSERT_TRUE(config.isValid());
        control.call(QStringLiteral("Back"));
        control.call(QStringLiteral("SetVersion"), 2u);
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        prepared.reset();
    }
    void TearDown() override {
        tk::backend::EndScreenPick();
        control.call(QStringLiteral("SetCast"), QStringList{"absent"});
        control.call(QStringLiteral("SetPicture"), QStringList{"absent"});
        qunsetenv("XDG_CONFIG_HOME");
    }
    QString TokenFile() const { return config.filePath(QStringLiteral("Huebox/screencast-token")); }
    QList<uint> Casts() {
        const QDBusReply<QList<uint>> reply = control.call(QStringLiteral("Casts"));
        return reply.value();
    }
    // Options as "key=value" texts.
    QStringList CastOptions() {
        const QDBusReply<QStringList> reply = control.call(QStringLiteral("CastOptions"));
        return reply.value();
    }
    // The frozen picture the portal hands over (and the pick removes).
    void Prepare(int milliseconds) {
        QImage picture(QGuiApplication::primaryScreen()->geometry().size(), QImage::Format_RGB32);
        picture.fill(qRgb(42, 111, 151));
        ASSERT_TRUE(picture.save(config.filePath(QStringLiteral("shot.png"))));
        control.call(QStringLiteral("SetPicture"),
                     QStringList{"file", config.filePath(QStringLiteral("shot.png"))});
        tk::backend::StartScreenPick(0, Record, IgnorePress);
        RunLoop(milliseconds, [] { return prepared.has_value(); });
    }

    StandInControl control;
    QTemporaryDir config;
};

TEST_F(PortalScreenCastTest, ASilentStreamFallsBackAndTheTokenGoesFromSessionToSession) {
    control.call(QStringLiteral("SetCast"), QStringList{"stream", "640", "480"});
    QDir().mkpath(config.filePath(QStringLiteral("Huebox")));
    QFile old(TokenFile());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("token-of-the-last-session\n");
    old.close();
    const QList<uint> before = Casts();

    QElapsedTimer clock;
    clock.start();
    Prepare(8000);
    // Nothing came over the stream: the frozen picture after 3 seconds.
    ASSERT_EQ(prepared, tk::ScreenPickOutcome::Ready);
    EXPECT_GE(clock.elapsed(), 2900);
    EXPECT_LT(clock.elapsed(), 6000);
    EXPECT_EQ(tk::WhyNotLive(), tk::LiveScreenLoss::NoFrames);
    EXPECT_TRUE(tk::HeldScreenPicture());
    EXPECT_FALSE(tk::HeldLiveScreen());

    const QStringList sent = CastOptions();
    for (const char* option : {"restore_token=token-of-the-last-session",
                               "cursor_mode=1",  // hidden, as it is offered
                               "persist_mode=2", "types=1", "multiple=1"})
        EXPECT_TRUE(sent.contains(QLatin1String(option)))
            << option << " in " << sent.join(' ').toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray kept = old.readAll();
    old.close();
    EXPECT_EQ(kept, "token-" + QByteArray::number(Casts().at(2)));
    // The session was closed as soon as the stream failed.
    RunLoop(3000, [&] { return Casts().at(1) > before.at(1); });
    EXPECT_EQ(Casts().at(0), before.at(0) + 1);
    EXPECT_EQ(Casts().at(1), before.at(1) + 1);

    // The next session sends the token this one was given.
    tk::backend::EndScreenPick();
    prepared.reset();
    tk::backend::StartScreenPick(0, Record, IgnorePress);
    RunLoop(3000, [&] { return Casts().at(0) > before.at(0) + 1; });
    RunLoop(500, [] { return false; });
    EXPECT_TRUE(CastOptions().contains("restore_token=" + QString::fromLatin1(kept)));
    // Ending the pick while the stream is awaited closes that session too.
    tk::backend::EndScreenPick();
    RunLoop(3000, [&] { return Casts().at(1) > before.at(1) + 1; });
    EXPECT_EQ(Casts().at(1), before.at(1) + 2);
    EXPECT_FALSE(tk::HeldLiveScreen());
    EXPECT_FALSE(prepared);
}

TEST_F(PortalScreenCastTest, RefusedOrMissingScreenCastFallsBackAndSaysWhy) {
    struct Case {
        QStringList cast;
        tk::LiveScreenLoss why;
    } cases[] = {
        {{"refuse"}, tk::LiveScreenLoss::Refused},
        {{"absent"}, tk::LiveScreenLoss::NoScreenCast},
    };
    for (const Case& c : cases) {
        const std::string row = c.cast.at(0).toStdString();
        control.call(QStringLiteral("SetCast"), c.cast);
        prepared.reset();
        Prepare(5000);
        EXPECT_EQ(prepared, tk::ScreenPickOutcome::Ready) << row;
        EXPECT_EQ(tk::WhyNotLive(), c.why) << row;
        EXPECT_TRUE(tk::HeldScreenPicture()) << row;
        tk::backend::EndScreenPick();
    }
    EXPECT_FALSE(QFile::exists(TokenFile()));  // no session began: no token
}

}  // namespace
