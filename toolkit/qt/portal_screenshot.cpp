// One picture of the whole screen from the desktop portal's Screenshot, not
// interactive. The file the portal names was made for this request, in a
// place of the desktop's choosing (some write into the user's pictures), so
// it is read and removed at once; but only a picture written since the
// request went out is removed, so that an answer naming some other file
// never costs the user that file.
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>
#include <QVariantMap>

#include "toolkit/qt/portal_request.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// Version 2 brought "interactive"; older portals may ask the user.
constexpr uint ScreenshotVersion = 2;
constexpr int AnswerWithinMs = 30000;

// File times may be coarser than the clock, and lag it a little.
constexpr qint64 FileTimeSlackMs = 2000;

// The picture the answer names; a null image when it names none we can read.
QImage TakePicture(const QVariantMap& results, const QDateTime& asked) {
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) return {};
    const QString path = uri.toLocalFile();
    QImageReader reader(path);
    reader.setAutoTransform(false);
    QImage picture = reader.read();
    reader.setFileName(QString());  // let go of the file before removing it
    if (picture.isNull()) return {};
    if (QFileInfo(path).lastModified().msecsTo(asked) <= FileTimeSlackMs) QFile::remove(path);
    return picture.convertToFormat(QImage::Format_RGB32);
}

ScreenPickOutcome OutcomeOf(const PortalAnswer& answer) {
    switch (answer.kind) {
        case PortalAnswer::Kind::NoPortal:
            return ScreenPickOutcome::NoPortal;
        case PortalAnswer::Kind::TimedOut:
            return ScreenPickOutcome::TimedOut;
        case PortalAnswer::Kind::Error:
            return ScreenPickOutcome::Failed;
        case PortalAnswer::Kind::Answered:
            break;
    }
    return answer.response == 0   ? ScreenPickOutcome::Ready
           : answer.response == 1 ? ScreenPickOutcome::Refused
                                  : ScreenPickOutcome::Failed;
}

}  // namespace

void RequestScreenPicture(NativeHandle owner, ScreenPictureDone done) {
    CloseScreenPicture();
    const QDateTime asked = QDateTime::currentDateTime();
    auto answered = [done = std::move(done), asked](const PortalAnswer& answer) {
        ScreenPickOutcome outcome = OutcomeOf(answer);
        QImage picture;
        if (outcome == ScreenPickOutcome::Ready) {
            picture = TakePicture(answer.results, asked);
            if (picture.isNull()) outcome = ScreenPickOutcome::Failed;
        }
        done(outcome, std::move(picture));
    };
    auto* request =
        new PortalRequest(ScreenshotInterface, ScreenshotVersion, QStringLiteral("Screenshot"),
                          PortalParentWindow(owner), {{QStringLiteral("interactive"), false}},
                          AnswerWithinMs, std::move(answered));
    QtBackend().screenRequest = request;
    request->Start();
}

void CloseScreenPicture() {
    if (auto* open = qobject_cast<PortalRequest*>(QtBackend().screenRequest.data())) open->Close();
    QtBackend().screenRequest.clear();
}

}  // namespace tk::qt
