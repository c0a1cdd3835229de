/*
 * Carries one portal request through its steps. Start may first read the interface's version
 * property; Call subscribes to Response at the path predicted from the handle token and then sends
 * the method; OnCall moves the subscription if the portal names another path; OnResponse decodes
 * the answer. Method replies pass through Await, which drops them once finished_ is set. Finish
 * and OnTimeout move done_ out before calling it and only schedule deletion, so done runs once and
 * may still close the request.
 */
#include "toolkit/qt/portal_request.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QWidget>

#include <utility>

#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Errors that say nobody answers for the portal's interface here.
bool MeansNoPortal(const QDBusError& error) {
    // These errors make the caller report NoPortal instead of Error; any other type, a bus timeout
    // for one, counts as a failure.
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

// The request object the portal will make for our handle token, which lets
// us subscribe before the call goes out and so miss no quick answer.
QString ExpectedRequestPath(const QDBusConnection& bus, const QString& token) {
    // Strips the leading colon and turns dots into underscores: for ":1.42" and token T the path
    // is /org/freedesktop/portal/desktop/request/1_42/T.
    QString sender = bus.baseService();  // ":1.42"
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

// Leaves response at 2 and results empty, for outcomes that never came from a Response signal.
PortalAnswer Plain(PortalAnswer::Kind kind) {
    PortalAnswer answer;
    answer.kind = kind;
    return answer;
}

}  // namespace

// A child of the application, so that a request never answered goes with it.
PortalRequest::PortalRequest(QString interface, uint minVersion, QString method,
                             QString parentWindow, QVariantMap options, int timeoutMs, Done done)
    : PortalRequest(std::move(interface), minVersion, std::move(method),
                    QVariantList{std::move(parentWindow)}, std::move(options), timeoutMs,
                    std::move(done)) {}

// With a timeout of 0 the interval stays 0, so Start never starts the timer and the request waits
// indefinitely.
PortalRequest::PortalRequest(QString interface, uint minVersion, QString method,
                             QVariantList arguments, QVariantMap options, int timeoutMs, Done done)
    : QObject(QCoreApplication::instance()),
      bus_(QDBusConnection::sessionBus()),
      interface_(std::move(interface)),
      minVersion_(minVersion),
      method_(std::move(method)),
      arguments_(std::move(arguments)),
      options_(std::move(options)),
      done_(std::move(done)) {
    if (timeoutMs > 0) {
        timeout_.setSingleShot(true);
        timeout_.setInterval(timeoutMs);
        connect(&timeout_, &QTimer::timeout, this, &PortalRequest::OnTimeout);
    }
}

void PortalRequest::Start() {
    // Started before the version check, the timer bounds the whole request, not just the method
    // call.
    if (!bus_.isConnected()) return Finish(Plain(PortalAnswer::Kind::NoPortal));
    if (timeout_.interval() > 0) timeout_.start();
    if (minVersion_ == 0) return Call();
    QDBusMessage get = QDBusMessage::createMethodCall(
        PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << interface_ << QStringLiteral("version");
    Await(bus_.asyncCall(get), &PortalRequest::OnVersion);
}

void PortalRequest::Close() {
    // finished_ also silences Await's steps, so no later reply reaches done.
    if (finished_) return;
    finished_ = true;
    // Only a successful subscription tells the request's path, so only then can it be closed at
    // the portal.
    if (!subscribed_.isEmpty())
        bus_.asyncCall(QDBusMessage::createMethodCall(PortalService, subscribed_, RequestInterface,
                                                      QStringLiteral("Close")));
    Unsubscribe();
    timeout_.stop();
    deleteLater();
}

void PortalRequest::OnResponse(const QDBusMessage& message) {
    // A uint and a dictionary are expected; the check also keeps both at() calls in range.
    if (message.signature() != QLatin1String("ua{sv}"))
        return Finish(Plain(PortalAnswer::Kind::Error));
    const QList<QVariant> arguments = message.arguments();
    PortalAnswer answer;
    answer.kind = PortalAnswer::Kind::Answered;
    answer.response = arguments.at(0).toUInt();
    arguments.at(1).value<QDBusArgument>() >> answer.results;
    Finish(answer);
}

void PortalRequest::Await(const QDBusPendingCall& call, Step step) {
    auto* watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, step](QDBusPendingCallWatcher* w) {
                // Skipped once finished_ is set, so a reply arriving after Close or a timeout does
                // nothing.
                if (!finished_) (this->*step)(*w);
                w->deleteLater();
            });
}

void PortalRequest::OnVersion(QDBusPendingCallWatcher& call) {
    const QDBusPendingReply<QDBusVariant> reply = call;
    // A missing interface or property makes Get fail; like a version below minVersion (2 when 3 is
    // needed), it means no portal.
    if (reply.isError()) return Finish(Plain(PortalAnswer::Kind::NoPortal));
    bool isNumber = false;
    const uint version = reply.value().variant().toUInt(&isNumber);
    if (!isNumber || version < minVersion_) return Finish(Plain(PortalAnswer::Kind::NoPortal));
    Call();
}

void PortalRequest::Call() {
    static int requests = 0;
    // The counter keeps tokens unique in the process; subscribing before sending catches even an
    // immediate Response.
    const QString token = QStringLiteral("tintwell%1").arg(++requests);
    Subscribe(ExpectedRequestPath(bus_, token));
    QVariantMap options = options_;
    options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage message =
        QDBusMessage::createMethodCall(PortalService, PortalPath, interface_, method_);
    for (const QVariant& argument : arguments_)
        message << argument;
    message << options;
    Await(bus_.asyncCall(message), &PortalRequest::OnCall);
}

void PortalRequest::OnCall(QDBusPendingCallWatcher& call) {
    const QDBusPendingReply<QDBusObjectPath> reply = call;
    if (reply.isError())
        return Finish(Plain(MeansNoPortal(reply.error()) ? PortalAnswer::Kind::NoPortal
                                                         : PortalAnswer::Kind::Error));
    // A portal older than handle tokens names its own request object.
    const QString path = reply.value().path();
    // The reply is the request's object path; when it differs from the predicted one, the
    // subscription moves there.
    if (path != subscribed_) Subscribe(path);
}

void PortalRequest::Subscribe(const QString& path) {
    // At most one Response subscription exists, and subscribed_ names it only if connecting
    // succeeded.
    Unsubscribe();
    if (bus_.connect(PortalService, path, RequestInterface, QStringLiteral("Response"), this,
                     SLOT(OnResponse(QDBusMessage))))
        subscribed_ = path;
}

void PortalRequest::Unsubscribe() {
    if (subscribed_.isEmpty()) return;
    bus_.disconnect(PortalService, subscribed_, RequestInterface, QStringLiteral("Response"), this,
                    SLOT(OnResponse(QDBusMessage)));
    subscribed_.clear();
}

void PortalRequest::OnTimeout() {
    // Moved out before Close sets finished_, so TimedOut is the only answer reported.
    const Done done = std::move(done_);
    Close();
    if (done) done(Plain(PortalAnswer::Kind::TimedOut));
}

void PortalRequest::Finish(const PortalAnswer& answer) {
    if (finished_) return;
    finished_ = true;
    timeout_.stop();
    Unsubscribe();
    // Deletion is deferred, so done may still call Close, which then returns at once.
    deleteLater();
    const Done done = std::move(done_);
    if (done) done(answer);
}

QString PortalParentWindow(NativeHandle owner) {
    QWidget* window = owner ? QtWidget(owner)->window() : nullptr;
    // For X id 0x4a00007 this gives x11:4a00007; elsewhere the empty string leaves the dialog
    // without a parent.
    if (!window || QGuiApplication::platformName() != QStringLiteral("xcb")) return {};
    return QStringLiteral("x11:") + QString::number(window->winId(), 16);
}

}  // namespace tk::qt
