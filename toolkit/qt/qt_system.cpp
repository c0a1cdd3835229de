// Folders, addresses, paths and notices as a Linux desktop has them.
#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

#include <cstdio>

#include "toolkit/backend.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::backend {

using namespace tk::qt;

// The XDG base directory rule: $XDG_CONFIG_HOME when it is an absolute path,
// else $HOME/.config.
std::u16string AppDataFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.startsWith(u'/')) return QtText(config);
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) return {};
    return QtText(home + QStringLiteral("/.config"));
}

// The desktop's own way first (its portal or platform integration, which
// also tries xdg-open), then xdg-open by itself. A click that opens nothing
// would leave the user guessing, so when no opener is there at all, a
// message says what is missing.
void OpenAddress(const std::u16string& address) {
    const QString text = QtString(address);
    const QUrl url = text.startsWith(u'/') ? QUrl::fromLocalFile(text) : QUrl(text);
    if (QDesktopServices::openUrl(url)) return;
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}))
        return;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Cannot open the address"),
                    QStringLiteral("No program on this system opens\n%1\n\n"
                                   "Install xdg-utils and a web browser, or open it by hand.")
                        .arg(url.toDisplayString()),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QtGiveWindowIconWhenShown(&box);
    box.exec();
}

char16_t PathSeparator() {
    return u'/';
}

std::u16string ExecutableFolder() {
    return QtText(QCoreApplication::applicationDirPath());
}

// Linux programs have a console, even if nothing reads it.
bool ShowNotice(const std::u16string&, const std::u16string& text, bool isError) {
    const QByteArray bytes = QtString(text).toUtf8();
    std::FILE* stream = isError ? stderr : stdout;
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()),
                                     stream) == static_cast<std::size_t>(bytes.size());
    return std::fflush(stream) == 0 && written;
}

}  // namespace tk::backend
