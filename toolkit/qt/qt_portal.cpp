// One colour through the desktop portal's Screenshot.PickColor on the session
// bus, for Wayland desktops where X cannot show us the screen. Asynchronous
// from end to end (portal_request.h), so the window stays responsive while
// the desktop's picker is up; an open pick is closed by EndScreenPick, so an
// answer that never comes blocks no later pick.
#include <QDBusArgument>
#include <QPointer>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

#include "toolkit/backend.h"
#include "toolkit/qt/portal_request.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
// PickColor came with version 2 of the interface.
constexpr uint PickColorVersion = 2;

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

void Report(PickedColorHandler done, const PortalAnswer& answer) {
    switch (answer.kind) {
        case PortalAnswer::Kind::NoPortal:
            return done(PickOutcome::NoPicker, -1);
        case PortalAnswer::Kind::Answered:
            break;
        default:
            return done(PickOutcome::Failed, -1);
    }
    if (answer.response == 1) return done(PickOutcome::Cancelled, -1);
    const Color color = answer.response == 0 ? ColorOfResults(answer.results) : -1;
    done(color < 0 ? PickOutcome::Failed : PickOutcome::Picked, color);
}

}  // namespace

void CloseDesktopPick() {
    if (auto* open = qobject_cast<PortalRequest*>(QtBackend().colorRequest.data())) open->Close();
    QtBackend().colorRequest.clear();
}

}  // namespace tk::qt

namespace tk::backend {

void PickColorOnDesktop(NativeHandle owner, PickedColorHandler done) {
    if (!done) return;
    qt::CloseDesktopPick();
    auto* request =
        new qt::PortalRequest(qt::ScreenshotInterface, qt::PickColorVersion,
                              QStringLiteral("PickColor"), qt::PortalParentWindow(owner), {}, 0,
                              [done](const qt::PortalAnswer& answer) { qt::Report(done, answer); });
    qt::QtBackend().colorRequest = request;
    request->Start();
}

}  // namespace tk::backend
