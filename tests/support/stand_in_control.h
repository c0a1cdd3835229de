// The stand-in portal's control interface (tests/support/stand_in_portal.py),
// called with plain messages on the session bus. An interface object would
// introspect the stand-in first, and Qt keeps the meta-object it builds from
// that for good, which the leak checker of the sanitizer builds reports.
#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

class StandInControl {
  public:
    bool isValid() const {
        const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        return bus && bus->isServiceRegistered(Name);
    }
    // Waits for the answer, which QDBusReply reads.
    template <typename... Arguments>
    QDBusMessage call(const QString& method, const Arguments&... arguments) const {
        QDBusMessage message = QDBusMessage::createMethodCall(
            Name, QStringLiteral("/org/tintwell/StandIn"), Name, method);
        message.setArguments({QVariant::fromValue(arguments)...});
        return QDBusConnection::sessionBus().call(message);
    }

  private:
    static inline const QString Name = QStringLiteral("org.tintwell.StandIn");
};
