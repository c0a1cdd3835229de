// The Qt backend's desktop portal client against the stand-in portal of
// tests/support/stand_in_portal.py on a private session bus (run by
// with_portal_bus.sh): each kind of answer, the version rule, no portal at
// all, and a portal that never answers while the loop runs on.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <optional>

#include "tests/support/stand_in_control.h"
#include "toolkit/backend.h"
#include "toolkit/toolkit.h"

namespace {

struct Answer {
    tk::PickOutcome outcome;
    tk::Color color;
};
std::optional<Answer> answered;
int answers = 0;

void Record(tk::PickOutcome outcome, tk::Color color) {
    answered = Answer{outcome, color};
    ++answers;
}

class PortalClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(control.isValid()) << "no stand-in portal; run under with_portal_bus.sh";
        control.call(QStringLiteral("Back"));
        control.call(QStringLiteral("SetVersion"), 2u);
        answered.reset();
        answers = 0;
    }
    void SetAnswer(const QStringList& answer) {
        const QDBusMessage reply = control.call(QStringLiteral("SetAnswer"), answer);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    uint Calls() {
        const QDBusReply<uint> reply = control.call(QStringLiteral("Calls"));
        return reply.value();
    }
    // Starts a pick and runs the loop until it answers or the time is up;
    // counts the loop's timer ticks on the way, to show it ran on.
    std::optional<Answer> Pick(int milliseconds = 5000) {
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);
        tk::backend::PickColorOnDesktop(0, Record);
        QElapsedTimer clock;
        clock.start();
        while (!answered && clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(2);
        }
        loopTicks = ticks;
        return answered;
    }

    StandInControl control;
    int loopTicks = 0;
};

TEST_F(PortalClientTest, EachAnswerOfThePortalBecomesItsOutcome) {
    using tk::PickOutcome;
    struct Case {
        QStringList answer;
        PickOutcome outcome;
        tk::Color color;
    } cases[] = {
        {{"color", "0.16470588235294117", "0.43529411764705883", "0.592156862745098"},
         PickOutcome::Picked,
         0x976F2A},
        // Rounded to the nearest byte, and held to 0..1 first.
        {{"color", "0.5", "0.0019", "0.998"}, PickOutcome::Picked, 0xFE0080},
        {{"color", "1.5", "-0.25", "1"}, PickOutcome::Picked, 0xFF00FF},
        {{"color", "0.5", "nan", "0.5"}, PickOutcome::Failed, -1},
        {{"malformed"}, PickOutcome::Failed, -1},
        {{"cancel"}, PickOutcome::Cancelled, -1},
        {{"other"}, PickOutcome::Failed, -1},
        {{"error"}, PickOutcome::Failed, -1},
    };
    for (const Case& c : cases) {
        const std::string row = c.answer.at(0).toStdString() + " " + std::to_string(&c - cases);
        answered.reset();
        SetAnswer(c.answer);
        const std::optional<Answer> got = Pick();
        ASSERT_TRUE(got) << row;
        EXPECT_EQ(got->outcome, c.outcome) << row;
        EXPECT_EQ(got->color, c.color) << row;
    }
    EXPECT_EQ(answers, static_cast<int>(std::size(cases)));  // each pick answers once
    EXPECT_EQ(Calls(), std::size(cases));

    // The call names a fresh handle token; a window off X11 is named as none.
    const QDBusMessage last = control.call(QStringLiteral("LastCall"));
    ASSERT_EQ(last.arguments().size(), 2);
    EXPECT_EQ(last.arguments().at(0).toString(), "");
    EXPECT_TRUE(last.arguments().at(1).toString().startsWith("tintwell"));
}

TEST_F(PortalClientTest, APortalBelowVersionTwoIsNoPickerAndIsNotCalled) {
    SetAnswer({"color"});
    control.call(QStringLiteral("SetVersion"), 1u);
    const uint before = Calls();
    const std::optional<Answer> got = Pick();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, tk::PickOutcome::NoPicker);
    EXPECT_EQ(Calls(), before);
}

TEST_F(PortalClientTest, APickNeverAnsweredLeavesTheLoopRunning) {
    SetAnswer({"never"});
    const uint before = Calls();
    EXPECT_FALSE(Pick(600));
    EXPECT_EQ(Calls(), before + 1);
    EXPECT_GT(loopTicks, 10);  // the 10 ms timer went on firing while it waited
}

TEST_F(PortalClientTest, NoPortalOnTheBusIsNoPicker) {
    control.call(QStringLiteral("Gone"));
    const std::optional<Answer> got = Pick();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, tk::PickOutcome::NoPicker);
    EXPECT_EQ(got->color, -1);
}

}  // namespace
