// The screen pick of the Qt backend against the stand-in portal on a private
// session bus (run by with_portal_bus.sh): a picture is read, held, shown by
// the pick layer and its file removed; a refusal, an error and no portal say
// so; an open request is closed when the pick ends and its answer ignored,
// as is an open PickColor's; no answer within the time closes the request.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusReply>
#include <QDateTime>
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
#include "toolkit/qt/portal_request.h"
#include "toolkit/screen_picture.h"
#include "toolkit/services.h"
#include "toolkit/toolkit.h"

namespace {

std::optional<tk::ScreenPickOutcome> prepared;
int colourAnswers = 0;

void Record(tk::ScreenPickOutcome outcome) {
    prepared = outcome;
}
void RecordColour(tk::PickOutcome, tk::Color) {
    ++colourAnswers;
}
void IgnorePress(const tk::MousePress&) {}

// Runs the Qt event loop in 20 ms slices with 2 ms sleeps until the predicate holds or the time is
// up. It does not report which one ended it, so callers check afterwards. The default predicate is
// never true, so a call such as RunLoop(300) simply lets late answers arrive.
void RunLoop(
    int milliseconds, const std::function<bool()>& until = [] { return false; }) {
    QElapsedTimer clock;
    clock.start();
    while (!until() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
}

class PortalScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(control.isValid()) << "no stand-in portal; run under with_portal_bus.sh";
        control.call(QStringLiteral("Back"));
        control.call(QStringLiteral("SetVersion"), 2u);
        prepared.reset();
        colourAnswers = 0;
    }
    void TearDown() override {
        tk::backend::EndScreenPick();
        SetPicture({"absent"});
    }
    void SetPicture(const QStringList& picture) {
        control.call(QStringLiteral("SetPicture"), picture);
    }
    uint Count(const char* what) {
        const QDBusReply<uint> reply = control.call(QString::fromLatin1(what));
        return reply.value();
    }
    // Returns the outcome Record stored, or nothing if none came within the time. Callers that
    // pick more than once reset prepared first.
    std::optional<tk::ScreenPickOutcome> Prepare(int milliseconds = 5000) {
        tk::backend::StartScreenPick(0, Record, IgnorePress);
        RunLoop(milliseconds, [] { return prepared.has_value(); });
        return prepared;
    }
    // A picture with one marked pixel, as the portal would write it.
    QString WritePicture(const QSize& size, QPoint marked, QRgb mark) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(qRgb(42, 111, 151));
        picture.setPixel(marked, mark);
        // Every call writes the same file name, so each call replaces the last picture.
        const QString path = dir.filePath(QStringLiteral("screenshot.png"));
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    StandInControl control;
    QTemporaryDir dir;
};

TEST_F(PortalScreenshotTest, APictureIsHeldReadThroughTheServicesAndItsFileRemoved) {
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    const QString path = WritePicture(size, {7, 9}, qRgb(26, 43, 60));
    SetPicture({"file", path});
    ASSERT_EQ(Prepare(), tk::ScreenPickOutcome::Ready);
    EXPECT_FALSE(QFile::exists(path));  // made for us, not the user's
    const QDBusMessage options = control.call(QStringLiteral("ShotOptions"));
    ASSERT_EQ(options.arguments().size(), 2);
    EXPECT_FALSE(options.arguments().at(0).toBool());  // not interactive
    EXPECT_TRUE(options.arguments().at(1).toString().startsWith("tintwell"));

    const tk::ScreenPicture* held = tk::HeldScreenPicture();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->pixels.width, size.width());
    const tk::Services& s = tk::SystemServices();
    // The mark qRgb(26, 43, 60) is 0x1A2B3C as Qt packs it, but it reads as 0x3C2B1A: tk::Color
    // keeps red in the low byte.
    EXPECT_EQ(s.screenPixel(7, 9), 0x3C2B1A);
    s.movePointer({7, 9});
    const tk::PointerSample sample = s.samplePointer(1);
    EXPECT_EQ(sample.pixel, 0x3C2B1A);
    EXPECT_EQ(tk::ColorFromPixel(sample.around.pixels[4]), 0x3C2B1A);
    // With 1 as the argument the sample is 3 x 3 around (7, 9). Index 4 is its centre, and index 0
    // is (6, 8), which is fill qRgb(42, 111, 151), read as 0x976F2A.
    EXPECT_EQ(tk::ColorFromPixel(sample.around.pixels[0]), 0x976F2A);

    tk::backend::EndScreenPick();
    EXPECT_FALSE(tk::HeldScreenPicture());
}

TEST_F(PortalScreenshotTest, EachFailureBecomesItsOutcomeAndHoldsNothing) {
    const QString unreadable = dir.filePath(QStringLiteral("not-a-picture.png"));
    QFile file(unreadable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    struct Case {
        QStringList picture;
        tk::ScreenPickOutcome outcome;
    } cases[] = {
        {{"refuse"}, tk::ScreenPickOutcome::Refused},
        {{"error"}, tk::ScreenPickOutcome::Failed},
        {{"absent"}, tk::ScreenPickOutcome::NoPortal},
        {{"file", unreadable}, tk::ScreenPickOutcome::Failed},
        {{"file", dir.filePath("missing.png")}, tk::ScreenPickOutcome::Failed},
    };
    // Resetting prepared on each row makes Prepare wait for this row's outcome rather than return
    // the last one at once.
    for (const Case& c : cases) {
        const std::string row = c.picture.at(0).toStdString() + " " + std::to_string(&c - cases);
        prepared.reset();
        SetPicture(c.picture);
        EXPECT_EQ(Prepare(), c.outcome) << row;
        EXPECT_FALSE(tk::HeldScreenPicture()) << row;
    }
    EXPECT_TRUE(QFile::exists(unreadable));  // no picture: not ours to remove

    control.call(QStringLiteral("Gone"));
    prepared.reset();
    EXPECT_EQ(Prepare(), tk::ScreenPickOutcome::NoPortal);
}

TEST_F(PortalScreenshotTest, OnlyAPictureWrittenForTheRequestIsRemoved) {
    const QString path = WritePicture({8, 8}, {0, 0}, qRgb(1, 2, 3));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The file's modification time is set an hour before the request, so it is not taken as
    // written for it. It is still read, but it must not be removed.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                QFileDevice::FileModificationTime));
    old.close();
    SetPicture({"file", path});
    EXPECT_EQ(Prepare(), tk::ScreenPickOutcome::Ready);  // read all the same
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(PortalScreenshotTest, EndingClosesOpenRequestsAndTheirLateAnswersAreIgnored) {
    SetPicture({"never"});
    tk::backend::StartScreenPick(0, Record, IgnorePress);
    RunLoop(3000, [this] { return Count("Shots") > 0; });
    RunLoop(100);
    const uint closedBefore = Count("Closed");
    tk::backend::EndScreenPick();
    RunLoop(3000, [&] { return Count("Closed") > closedBefore; });
    EXPECT_EQ(Count("Closed"), closedBefore + 1);
    const QString path = WritePicture({4, 4}, {0, 0}, qRgb(1, 2, 3));
    // Answers the already closed request. The 300 ms that follow give a mishandled answer time to
    // set prepared or hold a picture.
    control.call(QStringLiteral("AnswerLast"), path);
    RunLoop(300);
    EXPECT_FALSE(prepared);
    EXPECT_FALSE(tk::HeldScreenPicture());

    // An open PickColor, which may never be answered, is closed as well.
    control.call(QStringLiteral("SetAnswer"), QStringList{"never"});
    tk::backend::PickColorOnDesktop(0, RecordColour);
    RunLoop(300);
    tk::backend::EndScreenPick();
    // The PickColor request is the second close counted since closedBefore.
    RunLoop(3000, [&] { return Count("Closed") > closedBefore + 1; });
    EXPECT_EQ(Count("Closed"), closedBefore + 2);
    EXPECT_EQ(colourAnswers, 0);
    control.call(QStringLiteral("SetAnswer"), QStringList{"color"});
}

TEST_F(PortalScreenshotTest, NoAnswerInTimeClosesTheRequest) {
    SetPicture({"never"});
    std::optional<tk::qt::PortalAnswer::Kind> kind;
    const uint closedBefore = Count("Closed");
    auto* request = new tk::qt::PortalRequest(
        QStringLiteral("org.freedesktop.portal.Screenshot"), 2, QStringLiteral("Screenshot"),
        QString(), {}, 300, [&kind](const tk::qt::PortalAnswer& answer) { kind = answer.kind; });
    request->Start();
    RunLoop(5000, [&kind] { return kind.has_value(); });
    EXPECT_EQ(kind, tk::qt::PortalAnswer::Kind::TimedOut);
    RunLoop(3000, [&] { return Count("Closed") > closedBefore; });
    EXPECT_EQ(Count("Closed"), closedBefore + 1);
}

}  // namespace
