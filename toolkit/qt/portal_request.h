// One request to the desktop portal on the session bus, from the version
// check to the Response signal: the state machine both the colour pick and
// the picture of the screen go through. Every D-Bus answer is handled here;
// what the results mean is the caller's business.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <functional>

#include "toolkit/types.h"

class QDBusPendingCallWatcher;

namespace tk::qt {

struct PortalAnswer {
    enum class Kind {
        Answered,  // response and results as the portal sent them
        NoPortal,  // no portal, no such interface, or too old a one
        Error,     // the call failed otherwise, or the answer was malformed
        TimedOut,  // no answer in time; the request was closed
    };
    Kind kind = Kind::Error;
    uint response = 2;  // 0 success, 1 cancelled by the user, 2 otherwise
    QVariantMap results;
};

// Asks interface.method(parentWindow, options + handle_token) of a portal of
// at least minVersion, or method(arguments..., options + handle_token) for
// the calls that name a session first; a minVersion of 0 skips the check.
// done runs once, on the GUI thread, unless Close comes first; the request
// then deletes itself.
class PortalRequest : public QObject {
    Q_OBJECT

  public:
    using Done = std::function<void(const PortalAnswer&)>;

    PortalRequest(QString interface, uint minVersion, QString method, QString parentWindow,
                  QVariantMap options, int timeoutMs, Done done);
    PortalRequest(QString interface, uint minVersion, QString method, QVariantList arguments,
                  QVariantMap options, int timeoutMs, Done done);
    void Start();
    // Withdraws the request: closes it at the portal if it was made, and
    // nothing is reported, whatever comes later.
    void Close();

  public slots:
    void OnResponse(const QDBusMessage& message);

  private:
    using Step = void (PortalRequest::*)(QDBusPendingCallWatcher& call);
    void Await(const QDBusPendingCall& call, Step step);
    void OnVersion(QDBusPendingCallWatcher& call);
    void Call();
    void OnCall(QDBusPendingCallWatcher& call);
    void Subscribe(const QString& path);
    void Unsubscribe();
    void Finish(const PortalAnswer& answer);
    void OnTimeout();

    QDBusConnection bus_;
    QString interface_;
    uint minVersion_;
    QString method_;
    QVariantList arguments_;
    QVariantMap options_;
    Done done_;
    QTimer timeout_;
    QString subscribed_;
    bool finished_ = false;
};

// How the portal names the window a request belongs to: "x11:" and the
// window's X id in hexadecimal; nothing off X11.
QString PortalParentWindow(NativeHandle owner);

}  // namespace tk::qt
