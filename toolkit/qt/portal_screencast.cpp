// A live screen from the desktop portal's ScreenCast: one session from
// CreateSession to the PipeWire remote, every answer handled here, and the
// streams read by pipewire_stream.h. The user chooses the monitors once:
// the restore token of each session is kept in a file of its own beside the
// theme file and sent by the next. The session is open only while picking.
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QScreen>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <utility>
#include <vector>

#include "toolkit/backend.h"
#include "toolkit/qt/pipewire_stream.h"
#include "toolkit/qt/portal_request.h"
#include "toolkit/qt/qt_backend.h"

namespace tk::qt {
namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenCastInterface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// Version 4 brought persist_mode and restore tokens.
constexpr uint ScreenCastVersion = 4;
// Bit values tested against AvailableSourceTypes and AvailableCursorModes, and the persist mode
// asked for in SelectSources.
constexpr uint MonitorSources = 1;
constexpr uint CursorHidden = 1, CursorMetadata = 4;
constexpr uint PersistUntilRevoked = 2;
// Steps the user takes no part in; Start waits for the user's choice.
constexpr int StepWithinMs = 30000;
// Time after connecting for every stream to deliver a picture before the loss is NoFrames.
constexpr int FirstFrameWithinMs = 3000;
// A restore token is a short text; anything longer is not ours.
constexpr qint64 LongestToken = 4096;

// Empty when there is no application data folder; reading and writing the token then do nothing.
QString TokenFilePath() {
    const QString folder = QtString(backend::AppDataFolder());
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/Huebox/screencast-token");
}

QString ReadToken() {
    QFile file(TokenFilePath());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    // Reading one byte past the limit lets an overlong file be told apart from one exactly at it.
    const QByteArray text = file.read(LongestToken + 1).trimmed();
    if (text.size() > LongestToken) return {};
    for (const char c : text)
        if (c < 0x21 || c > 0x7E) return {};  // printable, no spaces
    // An empty result means SelectSources sends no restore token, so the user is asked to choose
    // again.
    return QString::fromLatin1(text);
}

// The token of the last Start, or no file where it gave none: a token is
// good for one session only.
void WriteToken(const QString& token) {
    const QString path = TokenFilePath();
    if (path.isEmpty()) return;
    // Removing the file on an empty answer keeps the next session from sending a token that was
    // already used.
    if (token.isEmpty() || token.size() > LongestToken) {
        QFile::remove(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a
    // half-written token is never read.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(token.toLatin1());
    file.commit();
}

struct StreamOffer {
    std::uint32_t node = 0;
    // True only when both position and size parse as (ii) and the size is positive; otherwise
    // UnplacedLayer supplies the rectangle.
    bool placed = false;
    Rect layer;  // the position and size the desktop gives it
};

// results["streams"], a(ua{sv}).
std::vector<StreamOffer> StreamsOf(const QVariantMap& results) {
    std::vector<StreamOffer> offers;
    const QVariant value = results.value(QStringLiteral("streams"));
    // A missing key or an unexpected signature yields no offers, which StartCast treats as a
    // failure.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return offers;
    const QDBusArgument argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(ua{sv})")) return offers;
    argument.beginArray();
    while (!argument.atEnd()) {
        StreamOffer offer;
        QVariantMap properties;
        argument.beginStructure();
        argument >> offer.node >> properties;
        argument.endStructure();
        auto pair = [&](const char* key, int& a, int& b) {
            const QVariant v = properties.value(QLatin1String(key));
            if (v.userType() != qMetaTypeId<QDBusArgument>()) return false;
            const QDBusArgument arg = v.value<QDBusArgument>();
            if (arg.currentSignature() != QLatin1String("(ii)")) return false;
            arg.beginStructure();
            arg >> a >> b;
            arg.endStructure();
            return true;
        };
        // The && stops early, so size is not read when position is missing; offers stay in the
        // order given, matching stream indices.
        offer.placed = pair("position", offer.layer.x, offer.layer.y) &&
                       pair("size", offer.layer.width, offer.layer.height) &&
                       offer.layer.width > 0 && offer.layer.height > 0;
        offers.push_back(offer);
    }
    argument.endArray();
    return offers;
}

// Where a stream without a place lies: the monitor of the same rank, or the
// whole desktop for a single stream.
Rect UnplacedLayer(std::size_t index, std::size_t count) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QRect area;
    // With three screens, the second of two unplaced streams gets screens[1]; a single stream, or
    // an index beyond the screens, gets the union of all geometries.
    if (count == 1 || index >= std::size_t(screens.size())) {
        for (const QScreen* s : screens)
            area |= s->geometry();
    } else {
        area = screens[qsizetype(index)]->geometry();
    }
    return {area.x(), area.y(), area.width(), area.height()};
}

LiveScreenLoss LossOf(const PortalAnswer& answer) {
    switch (answer.kind) {
        case PortalAnswer::Kind::NoPortal:
            return LiveScreenLoss::NoScreenCast;
        case PortalAnswer::Kind::Answered:
            // Response 0 continues the session, 1 is the user refusing, and anything else, like a
            // timeout or error, is a failure.
            return answer.response == 0   ? LiveScreenLoss::None
                   : answer.response == 1 ? LiveScreenLoss::Refused
                                          : LiveScreenLoss::Failed;
        default:
            return LiveScreenLoss::Failed;
    }
}

// Drives one ScreenCast session through GetAll, CreateSession, SelectSources, Start,
// OpenPipeWireRemote and the PipeWire connection, each step starting the next from the previous
// answer. report_ doubles as the liveness flag: Fail and Close clear it, and every pending step
// checks it first, so nothing runs after the outcome is known.
class CastSession : public QObject {
    Q_OBJECT

  public:
    CastSession(NativeHandle owner, CastReport report)
        : QObject(QCoreApplication::instance()),
          bus_(QDBusConnection::sessionBus()),
          owner_(owner),
          report_(std::move(report)) {
        firstFrame_.setSingleShot(true);
        firstFrame_.setTimerType(Qt::PreciseTimer);
        firstFrame_.setInterval(FirstFrameWithinMs);
        // A precise timer, since the wait for the first complete set of pictures is short.
        connect(&firstFrame_, &QTimer::timeout, this, [this] { Fail(LiveScreenLoss::NoFrames); });
    }
    // Closing here reports nothing, since report_ is cleared first.
    ~CastSession() override { Close(); }

    void Start() {
        if (!bus_.isConnected()) return Fail(LiveScreenLoss::NoScreenCast);
        // GetAll gives the version, source types and cursor modes in one round trip.
        QDBusMessage get = QDBusMessage::createMethodCall(
            PortalService, PortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("GetAll"));
        get << ScreenCastInterface;
        Await(bus_.asyncCall(get, StepWithinMs), [this](QDBusPendingCallWatcher& call) {
            const QDBusPendingReply<QVariantMap> reply = call;
            if (reply.isError()) return Fail(LiveScreenLoss::NoScreenCast);
            const QVariantMap properties = reply.value();
            bool isNumber = false;
            const uint version = properties.value(QStringLiteral("version")).toUInt(&isNumber);
            const uint sources = properties.value(QStringLiteral("AvailableSourceTypes")).toUInt();
            if (!isNumber || version < ScreenCastVersion || !(sources & MonitorSources))
                return Fail(LiveScreenLoss::NoScreenCast);
            // Kept for SelectSources, which picks a cursor mode from these bits.
            cursorModes_ = properties.value(QStringLiteral("AvailableCursorModes")).toUInt();
            CreateSession();
        });
    }

  public slots:
    // The desktop ended the session (the user stopped the sharing).
    void OnClosed() { Fail(live_ ? LiveScreenLoss::StreamLost : LiveScreenLoss::Failed); }

  public:
    // Closes everything open, reporting nothing; the live screen stays held
    // (with no pictures after a failure) until the pick lets it go.
    void Close() {
        // Cleared first so any step or request answer still in flight is ignored.
        report_ = nullptr;
        firstFrame_.stop();
        if (request_) request_->Close();
        request_.clear();
        if (streams_) ForgetStreamFrames();  // their buffers go with them
        streams_.reset();
        if (!session_.isEmpty()) {
            // Disconnecting before asking the portal to close keeps the resulting Closed signal
            // from reaching OnClosed.
            bus_.disconnect(PortalService, session_, SessionInterface, QStringLiteral("Closed"),
                            this, SLOT(OnClosed()));
            bus_.asyncCall(QDBusMessage::createMethodCall(PortalService, session_, SessionInterface,
                                                          QStringLiteral("Close")));
        }
        session_.clear();
    }

  private:
    using Step = std::function<void(QDBusPendingCallWatcher&)>;

    void Await(const QDBusPendingCall& call, Step step) {
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [this, step = std::move(step)](QDBusPendingCallWatcher* w) {
                    // Runs only while a report is still owed, so replies after Fail or Close are
                    // dropped.
                    if (report_) step(*w);
                    w->deleteLater();
                });
    }

    void Ask(const QString& method, QVariantList arguments, QVariantMap options, int timeoutMs,
             std::function<void(const PortalAnswer&)> then) {
        // A minVersion of 0 skips the per-request check, since Start has already checked the
        // version; request_ is kept so Close can withdraw it.
        auto* request = new PortalRequest(
            ScreenCastInterface, 0, method, std::move(arguments), std::move(options), timeoutMs,
            [this, then = std::move(then)](const PortalAnswer& answer) {
                // Cleared first because the request deletes itself after this answer.
                request_.clear();
                if (!report_) return;
                const LiveScreenLoss loss = LossOf(answer);
                if (loss != LiveScreenLoss::None) return Fail(loss);
                then(answer);
            });
        request_ = request;
        request->Start();
    }

    QVariant SessionArgument() const { return QVariant::fromValue(QDBusObjectPath(session_)); }

    void CreateSession() {
        static int sessions = 0;
        const QString token = QStringLiteral("tintwell_cast%1").arg(++sessions);
        Ask(QStringLiteral("CreateSession"), {}, {{QStringLiteral("session_handle_token"), token}},
            StepWithinMs, [this](const PortalAnswer& answer) {
                const QVariant handle = answer.results.value(QStringLiteral("session_handle"));
                session_ = handle.userType() == qMetaTypeId<QDBusObjectPath>()
                               ? handle.value<QDBusObjectPath>().path()
                               : handle.toString();
                // The handle may come as an object path or a string; one not starting with a slash
                // is rejected, and session_ is cleared so Close never calls Close on it.
                if (session_.isEmpty() || !QDBusObjectPath(session_).path().startsWith(u'/'))
                    return session_.clear(), Fail(LiveScreenLoss::Failed);
                bus_.connect(PortalService, session_, SessionInterface, QStringLiteral("Closed"),
                             this, SLOT(OnClosed()));
                SelectSources();
            });
    }

    // multiple lets the user share several monitors; persist mode 2 asks for a restore token good
    // until revoked.
    void SelectSources() {
        QVariantMap options{{QStringLiteral("types"), MonitorSources},
                            {QStringLiteral("multiple"), true},
                            {QStringLiteral("persist_mode"), PersistUntilRevoked}};
        // Hidden where offered, else as metadata: a cursor drawn into the
        // picture would be read as the colour under it.
        if (cursorModes_ & CursorHidden)
            options.insert(QStringLiteral("cursor_mode"), CursorHidden);
        else if (cursorModes_ & CursorMetadata)
            options.insert(QStringLiteral("cursor_mode"), CursorMetadata);
        const QString token = ReadToken();
        if (!token.isEmpty()) options.insert(QStringLiteral("restore_token"), token);
        Ask(QStringLiteral("SelectSources"), {SessionArgument()}, options, StepWithinMs,
            [this](const PortalAnswer&) { StartCast(); });
    }

    void StartCast() {
        // A timeout of 0: this step waits on the user's choice, however long.
        Ask(QStringLiteral("Start"), {SessionArgument(), PortalParentWindow(owner_)}, {}, 0,
            [this](const PortalAnswer& answer) {
                // Written before the offers are checked, so even a failing Start replaces or
                // removes the stored token.
                WriteToken(answer.results.value(QStringLiteral("restore_token")).toString());
                offers_ = StreamsOf(answer.results);
                if (offers_.empty()) return Fail(LiveScreenLoss::Failed);
                OpenRemote();
            });
    }

    void OpenRemote() {
        QDBusMessage open = QDBusMessage::createMethodCall(
            PortalService, PortalPath, ScreenCastInterface, QStringLiteral("OpenPipeWireRemote"));
        open << SessionArgument() << QVariantMap();
        Await(bus_.asyncCall(open, StepWithinMs), [this](QDBusPendingCallWatcher& call) {
            const QDBusPendingReply<QDBusUnixFileDescriptor> reply = call;
            if (reply.isError() || !reply.value().isValid()) return Fail(LiveScreenLoss::Failed);
            // The reply's descriptor is closed along with the reply, so a copy at 3 or above with
            // close-on-exec is made for PipeWireStreams, which takes it over.
            const int fd = fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 3);
            if (fd < 0) return Fail(LiveScreenLoss::Failed);
            Connect(fd);
        });
    }

    void Connect(int fd) {
        std::vector<Rect> layer;
        std::vector<std::uint32_t> nodes;
        for (std::size_t i = 0; i < offers_.size(); ++i) {
            // Rectangles and nodes share the offer's index, which is the stream index frames later
            // arrive with.
            layer.push_back(offers_[i].placed ? offers_[i].layer
                                              : UnplacedLayer(i, offers_.size()));
            nodes.push_back(offers_[i].node);
        }
        // Held before Open, since Open already iterates the PipeWire loop once and frames may
        // arrive during it.
        HoldLiveScreen(layer);
        streams_ = PipeWireStreams::Open(
            fd, nodes,
            [this](std::size_t stream, const StreamFrame& frame) { OnFrame(stream, frame); },
            [this] { Fail(live_ ? LiveScreenLoss::StreamLost : LiveScreenLoss::Failed); });
        if (!streams_) return Fail(LiveScreenLoss::Failed);
        // Started only once the streams are open, so the wait counts from the connection.
        firstFrame_.start();
    }

    void OnFrame(std::size_t stream, const StreamFrame& frame) {
        ShowStreamFrame(stream, frame);
        const LiveScreen* screen = HeldLiveScreen();
        // Goes live once, the first time the held screen is complete; later frames only update it.
        if (live_ || !screen || !LiveScreenComplete(*screen)) return;
        live_ = true;
        firstFrame_.stop();
        // Reported from the Qt loop, not from inside PipeWire's: whoever
        // hears it may end the pick and close the streams.
        QTimer::singleShot(0, this, [this] {
            if (report_) report_(LiveScreenLoss::None);
        });
    }

    // Reports once; what is open stays so until Close.
    void Fail(LiveScreenLoss loss) {
        firstFrame_.stop();
        // Forgetting the frames while live keeps stale pictures from being read after the loss.
        if (live_) ForgetStreamFrames();  // no stale picture is read meanwhile
        // exchange clears report_ before calling it, so a handler that fails again or closes the
        // session reports nothing more.
        const CastReport report = std::exchange(report_, nullptr);
        if (report) report(loss);
    }

    QDBusConnection bus_;
    NativeHandle owner_;
    CastReport report_;
    uint cursorModes_ = 0;
    QPointer<PortalRequest> request_;
    QString session_;
    std::vector<StreamOffer> offers_;
    std::unique_ptr<PipeWireStreams> streams_;
    QTimer firstFrame_;
    // Decides whether a later loss is StreamLost or Failed; set only after every stream has shown
    // a picture.
    bool live_ = false;
};

}  // namespace

void StartScreenCast(NativeHandle owner, CastReport report) {
    // Only one session is open at a time: the previous one is closed without a report.
    EndScreenCast();
    auto* session = new CastSession(owner, std::move(report));
    // Kept in the backend so EndScreenCast can find it.
    QtBackend().castSession = session;
    session->Start();
}

void EndScreenCast() {
    if (auto* open = static_cast<CastSession*>(QtBackend().castSession.data())) {
        // Close runs before deleteLater, so the session is silent from now on, yet it stays alive
        // if this runs from within its own report.
        open->Close();
        open->deleteLater();
    }
    QtBackend().castSession.clear();
}

}  // namespace tk::qt

#include "portal_screencast.moc"
