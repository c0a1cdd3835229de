/*
 * Fills the process-wide services table with the real implementations, built once on first use.
 * The screen entries look first for a held live screen, then for a held picture of the screen, and
 * only then ask the backend. So during a pick on an unreadable desktop, the same calls answer from
 * what the desktop handed over.
 */
#include "toolkit/services.h"

#include <ctime>
#include <random>

#include "toolkit/backend.h"
#include "toolkit/live_screen.h"
#include "toolkit/screen_picture.h"

namespace tk {

namespace {

// A failed localtime gives a default LocalTime; tm counts years from 1900 and months from 0.
LocalTime ClockNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm* t = std::localtime(&now);  // one thread: the static result is safe
    if (!t) return {};
    return {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec};
}

int UniformByte() {
    // Seeded once from random_device, on the first call.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 255)(engine);
}

// While a live screen or a picture of the screen is held, the screen is
// read from it.
Point PointerNow() {
    // The live screen is asked before the picture, so it answers if both are held.
    if (const LiveScreen* live = HeldLiveScreen()) return live->pointer;
    if (const ScreenPicture* held = HeldScreenPicture()) return held->pointer;
    return backend::PointerPosition();
}

void MovePointerTo(Point to) {
    if (HeldLiveScreen()) return MoveLivePointer(to);
    if (HeldScreenPicture()) return MovePicturePointer(to);
    backend::MovePointer(to);
}

Color ScreenPixelNow(int x, int y) {
    if (const LiveScreen* live = HeldLiveScreen()) return LivePixel(*live, x, y);
    if (const ScreenPicture* held = HeldScreenPicture()) return PicturePixel(*held, x, y);
    return backend::ScreenPixel(x, y);
}

Surface AreaOf(const Rect& area) {
    if (const LiveScreen* live = HeldLiveScreen()) return LiveArea(*live, area);
    if (const ScreenPicture* held = HeldScreenPicture()) return PictureArea(*held, area);
    return backend::GrabScreen(area);
}

PointerSample SamplePointerAtOnce(int radius) {
    PointerSample sample;
    // The backend's one-moment sample is tried only with nothing held, since the && stops before
    // calling it. Its failure falls back to separate reads, which go through the held sources.
    if (!HeldScreenPicture() && !HeldLiveScreen() && backend::SamplePointer(radius, sample))
        return sample;
    return SamplePointerBySteps(radius);
}

}  // namespace

Services& SystemServices() {
    // Built on the first call. The entries are positional and must follow the order of the
    // Services fields. It is returned by reference so that tests can assign over it.
    static Services services{ClockNow,
                             UniformByte,
                             backend::AppDataFolder,
                             backend::OpenAddress,
                             PointerNow,
                             MovePointerTo,
                             ScreenPixelNow,
                             AreaOf,
                             SamplePointerAtOnce,
                             backend::InstallMouseObserver,
                             backend::RemoveMouseObserver,
                             backend::WantPressColors,
                             backend::WatchScreen,
                             backend::ChooseColor,
                             backend::ChooseFont,
                             backend::ScreenReadable,
                             backend::PickColorOnDesktop,
                             backend::StartScreenPick,
                             backend::EndScreenPick};
    return services;
}

PointerSample SamplePointerBySteps(int radius) {
    // Reads through the installed services, so a test's replacements are what it samples. The
    // three reads are separate, and the pointer may move between them.
    const Services& s = SystemServices();
    PointerSample sample;
    sample.position = s.pointerPosition();
    const Point p = sample.position;
    sample.pixel = s.screenPixel(p.x, p.y);
    // Example: radius 2 at (100,50) grabs {98,48,5,5}. A radius of zero or less takes the
    // one-pixel path, with an unreadable -1 stored as 0.
    if (radius > 0)
        sample.around = s.grabScreen({p.x - radius, p.y - radius, 2 * radius + 1, 2 * radius + 1});
    else  // the square is the pixel: no copy of the screen for it
        sample.around = Surface(1, 1, sample.pixel < 0 ? 0 : sample.pixel);
    return sample;
}

char16_t PathSeparator() {
    return backend::PathSeparator();
}

std::u16string ExecutableFolder() {
    return backend::ExecutableFolder();
}

}  // namespace tk
