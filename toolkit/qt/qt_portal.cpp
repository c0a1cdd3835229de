// One colour through the desktop portal's Screenshot.PickColor on the session
// bus, for Wayland desktops where X cannot show us the screen. Asynchronous
// from end to end: the version is asked, the call made and its Response
// signal awaited while the loop runs on, so the window stays responsive
// while the desktop's picker is up.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QObject>
#include <QVariantMap>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
// PickColor came with version 2 of the interface.
constexpr uint PickColorVersion = 2;

// Errors that say nobody answers for the portal's screenshot interface here.
bool MeansNoPortal(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::ServiceUnknown:
        case QDBusError::UnknownObject:
        case QDBusError::UnknownInterface:
        case QDBusError::UnknownMethod:
        case QDBusError::UnknownProperty:
        case QDBusError::InvalidArgs:  // Properties.Get of an interface it lacks
        case QDBusError::Disconnected:
            return true;
        default:
            return false;
    }
}

// One channel of the portal's sRGB colour, 0 to 1, as 0 to 255.
bool ChannelByte(double value, int& byte) {
    if (!std::isfinite(value)) return false;
    byte = static_cast<int>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
    return true;
}

// results["color"], a (ddd) structure; -1 when it is missing or malformed.
Color ColorOfResults(const QVariantMap& results) {
    const QVariant value = results.value(QStringLiteral("color"));
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return -1;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("(ddd)")) return -1;
    double channels[3] = {};
    argument.beginStructure();
    argument >> channels[0] >> channels[1] >> channels[2];
    argument.endStructure();
    int bytes[3] = {};
    for (int i = 0; i < 3; ++i)
        if (!ChannelByte(channels[i], bytes[i])) return -1;
    return static_cast<Color>(bytes[0] | bytes[1] << 8 | bytes[2] << 16);
}

// The request object the portal will make for our handle token, which lets
// us subscribe before the call goes out and so miss no quick answer.
QString ExpectedRequestPath(const QDBusConnection& bus, const QString& token) {
    QString sender = bus.baseService();  // ":1.42"
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// One pick from start to answer; deletes itself once it has reported.
class PortalPick : public QObject {
    Q_OBJECT

  public:
    // A child of the application, so that a pick never answered goes with it.
    PortalPick(QString parentWindow, PickedColorHandler done)
        : QObject(QCoreApplication::instance()),
          bus_(QDBusConnection::sessionBus()),
          parentWindow_(std::move(parentWindow)),
          done_(done) {}

    void Start() {
        if (!bus_.isConnected()) return Finish(PickOutcome::NoPicker);
        QDBusMessage get = QDBusMessage::createMethodCall(
            PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << ScreenshotInterface << QStringLiteral("version");
        Await(bus_.asyncCall(get), &PortalPick::OnVersion);
    }

  public slots:
    void OnResponse(const QDBusMessage& message) {
        if (message.signature() != QLatin1String("ua{sv}")) return Finish(PickOutcome::Failed);
        const QList<QVariant> arguments = message.arguments();
        const uint response = arguments.at(0).toUInt();
        QVariantMap results;
        arguments.at(1).value<QDBusArgument>() >> results;
        if (response == 1) return Finish(PickOutcome::Cancelled);
        const Color color = response == 0 ? ColorOfResults(results) : -1;
        Finish(color < 0 ? PickOutcome::Failed : PickOutcome::Picked, color);
    }

  private:
    using Step = void (PortalPick::*)(QDBusPendingCallWatcher& call);

    void Await(const QDBusPendingCall& call, Step step) {
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, step](QDBusPendingCallWatcher* w) {
                    (this->*step)(*w);
                    w->deleteLater();
                });
    }

    void OnVersion(QDBusPendingCallWatcher& call) {
        const QDBusPendingReply<QDBusVariant> reply = call;
        if (reply.isError()) return Finish(PickOutcome::NoPicker);
        bool isNumber = false;
        const uint version = reply.value().variant().toUInt(&isNumber);
        if (!isNumber || version < PickColorVersion) return Finish(PickOutcome::NoPicker);

        static int picks = 0;
        const QString token = QStringLiteral("tintwell%1").arg(++picks);
        Subscribe(ExpectedRequestPath(bus_, token));
        QDBusMessage pick = QDBusMessage::createMethodCall(
            PortalService, PortalPath, ScreenshotInterface, QStringLiteral("PickColor"));
        pick << parentWindow_ << QVariantMap{{QStringLiteral("handle_token"), QVariant(token)}};
        Await(bus_.asyncCall(pick), &PortalPick::OnPickCall);
    }

    void OnPickCall(QDBusPendingCallWatcher& call) {
        const QDBusPendingReply<QDBusObjectPath> reply = call;
        if (reply.isError())
            return Finish(MeansNoPortal(reply.error()) ? PickOutcome::NoPicker
                                                       : PickOutcome::Failed);
        // A portal older than handle tokens names its own request object.
        const QString path = reply.value().path();
        if (path != subscribed_) Subscribe(path);
    }

    void Subscribe(const QString& path) {
        Unsubscribe();
        if (bus_.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(OnResponse(QDBusMessage))))
            subscribed_ = path;
    }

    void Unsubscribe() {
        if (subscribed_.isEmpty()) return;
        bus_.disconnect(PortalService, subscribed_, RequestInterface, QStringLiteral("Response"),
                        this, SLOT(OnResponse(QDBusMessage)));
        subscribed_.clear();
    }

    void Finish(PickOutcome outcome, Color color = -1) {
        if (finished_) return;
        finished_ = true;
        Unsubscribe();
        deleteLater();
        done_(outcome, color);
    }

    QDBusConnection bus_;
    QString parentWindow_;
    PickedColorHandler done_;
    QString subscribed_;
    bool finished_ = false;
};

// How the portal names the window its picker belongs to: "x11:" and the
// window's X id in hexadecimal; nothing off X11.
QString ParentWindowId(NativeHandle owner) {
    QWidget* window = owner ? QtWidget(owner)->window() : nullptr;
    if (!window || QGuiApplication::platformName() != QStringLiteral("xcb")) return {};
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

}  // namespace
}  // namespace tk::qt

namespace tk::backend {

void PickColorOnDesktop(NativeHandle owner, PickedColorHandler done) {
    if (!done) return;
    (new qt::PortalPick(qt::ParentWindowId(owner), done))->Start();
}

}  // namespace tk::backend

#include "qt_portal.moc"
