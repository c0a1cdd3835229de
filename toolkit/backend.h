// The contract between the portable toolkit and one platform backend.
//
// Display scale: every coordinate and size here is in logical pixels (96 per
// inch), the layout's own, except where a function says "physical": window
// geometry, gadget geometry, canvas pointer positions and font heights are
// logical; surfaces carry their scale and device pixels (see surface.h); the
// screen reads and the pointer position read for them are physical. The
// backend decides each window's scale (DeviceScale) and turns the platform's
// pointer coordinates into logical ones before reporting them.
//
// A backend implements every function of tk::backend below, and calls the
// functions of tk::core when the platform reports something. Exactly one
// backend is compiled in (toolkit/qt on Linux, toolkit/win32 on Windows).
// A backend never calls into the tool and keeps no numbers: the portable
// core maps numbers to native handles.
//
// Checklist, grouped by concern:
//   loop      Init, Shutdown, ProcessEvents, WakeUp, CurrentInputTime
//   windows   NewWindow, DestroyWindow, ShowWindow, HideWindow, IsWindowVisible,
//             SetWindowGeometry, WindowGeometry, SetWindowBackground,
//             SetWindowTopmost, SuspendWindowUpdates, StartWindowMove,
//             PrimaryScreenSize, PrimaryWorkArea, DeviceScale
//   gadgets   NewGadget, DestroyGadget, SetGadgetGeometry, SetGadgetVisible,
//             SetGadgetEnabled, SetGadgetText, GadgetText, SetGadgetFont,
//             SetGadgetColors, FocusGadget, SetChecked, IsChecked,
//             SetCanvasCursor, PresentCanvas, ShowImage, PostFieldSelection,
//             SetFieldHint
//   fonts     NewFont, FreeFont, DefaultFont, MeasureText, DrawText
//   timers    StartTimer, StopTimer
//   pointer   PointerPosition, DesktopFromPhysical, MovePointer
//   system    AppDataFolder, OpenAddress, PathSeparator, ExecutableFolder, ShowNotice
//   screen    ScreenPixel, GrabScreen, SamplePointer, InstallMouseObserver,
//             RemoveMouseObserver, WantPressColors, WatchScreen, ScreenReadable,
//             PickColorOnDesktop, StartScreenPick, EndScreenPick
//   dialogs   ChooseColor, ChooseFont
//   access    SetGadgetAccess, SetWindowAccess, SetTextChangesQuiet, TellTextChange,
//             SetTabOrder
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/accessible.h"
#include "toolkit/desktop_pick.h"
#include "toolkit/dialogs.h"
#include "toolkit/mouse_observer.h"
#include "toolkit/surface.h"
#include "toolkit/types.h"

namespace tk::backend {

// --- loop -------------------------------------------------------------------
void Init();
void Shutdown();
// Handles the native events that are waiting; with wait, first blocks until
// there is at least one (or WakeUp is called).
void ProcessEvents(bool wait);
// Makes a blocked ProcessEvents return.
void WakeUp();
// When the latest input the loop has taken in was made, on the clock of
// MousePress::time: while a press, release or key makes a gadget report
// something, that input's time. 0 before any input.
InputTime CurrentInputTime();

// --- windows ----------------------------------------------------------------
// A borderless top-level window, created hidden; rect is its inner area on
// the screen. An owned window stays above its owner and has no taskbar entry;
// a window without focus never takes the keyboard focus, even when clicked.
// Every window has a fixed size: the window manager is told that its minimum
// and maximum are both the current size (again on every SetWindowGeometry),
// so it neither tiles nor stretches it and offers no resizing or maximising.
NativeHandle NewWindow(const Rect& rect, const std::u16string& title, NativeHandle owner,
                       bool withoutFocus);
void DestroyWindow(NativeHandle window);
void ShowWindow(NativeHandle window, bool activate);
void HideWindow(NativeHandle window);
bool IsWindowVisible(NativeHandle window);
// Moves and sizes without activating or raising.
void SetWindowGeometry(NativeHandle window, const Rect& rect);
Rect WindowGeometry(NativeHandle window);
void SetWindowBackground(NativeHandle window, Color color);
// Above all ordinary windows or not, without hiding, moving or activating.
void SetWindowTopmost(NativeHandle window, bool topmost);
// Hands a drag of the window, begun by the left press now held, to the window
// manager where only it may move windows (a Wayland compositor). False where
// a window moves itself, and then nothing happened.
bool StartWindowMove(NativeHandle window);
// While suspended, nothing of the window and its gadgets reaches the screen;
// resuming shows everything drawn meanwhile at once. The window stays mapped,
// so a window manager never loses it, and IsWindowVisible still says so.
void SuspendWindowUpdates(NativeHandle window, bool suspend);
Size PrimaryScreenSize();
// The primary screen's part not taken by panels and docks, where windows are
// placed; the whole screen when the platform does not tell.
Rect PrimaryWorkArea();
// Device pixels per logical pixel of the display the window or gadget is on
// (1 at 96 dpi, 1.5 at 144 dpi, 2 at 192 dpi); for 0, the primary screen's.
// Surfaces of canvases and images are made at this scale.
double DeviceScale(NativeHandle windowOrGadget);

// --- gadgets ----------------------------------------------------------------
// parent is a window or a container canvas; rect is relative to it. Canvases
// show the surface last given to PresentCanvas.
NativeHandle NewGadget(GadgetKind kind, NativeHandle parent, const Rect& rect,
                       const std::u16string& text);
void DestroyGadget(NativeHandle gadget);
void SetGadgetGeometry(NativeHandle gadget, const Rect& rect);
void SetGadgetVisible(NativeHandle gadget, bool visible);
void SetGadgetEnabled(NativeHandle gadget, bool enabled);
void SetGadgetText(NativeHandle gadget, const std::u16string& text);
std::u16string GadgetText(NativeHandle gadget);
void SetGadgetFont(NativeHandle gadget, FontHandle font);
// -1 for either colour means the platform's default.
void SetGadgetColors(NativeHandle gadget, Color text, Color back);
void FocusGadget(NativeHandle gadget);
// Check boxes; changing the state from code raises no event.
void SetChecked(NativeHandle gadget, bool checked);
bool IsChecked(NativeHandle gadget);
void SetCanvasCursor(NativeHandle canvas, CursorShape shape);
// Shows the whole surface at once. The surface must live as long as the
// canvas or until the next call. The backend may pack a picture the window
// keeps (packed_pixels.h) until the core draws on it again.
void PresentCanvas(NativeHandle canvas, Surface& surface);
// Image gadgets; null shows nothing. Same lifetime rule as PresentCanvas.
void ShowImage(NativeHandle gadget, const Surface* image);
// Select later, once the loop runs again: anchor at start, caret at end.
void PostFieldSelection(NativeHandle field, int start, int end);
// A line of help for a string field, shown greyed in it while it is empty,
// and as its tooltip also while it holds text; the empty text removes both.
void SetFieldHint(NativeHandle field, const std::u16string& text);

// --- fonts and text -----------------------------------------------------------
FontHandle NewFont(const std::u16string& face, int pixelHeight, unsigned flags);
void FreeFont(FontHandle font);
FontHandle DefaultFont();
Size MeasureText(FontHandle font, const std::u16string& text);
// Font heights are logical pixels; text is drawn at the surface's device
// pixels (the font scaled by surface.scale), so it stays crisp.
// Draws text with its cell's top-left corner at logical (x, y), clipped to the
// surface; opaque text first fills its cell with back.
void DrawText(Surface& surface, FontHandle font, int x, int y, const std::u16string& text,
              Color front, Color back, bool opaque);

// --- timers -------------------------------------------------------------------
void StartTimer(NativeHandle window, int timer, int milliseconds);
void StopTimer(NativeHandle window, int timer);

// --- pointer ------------------------------------------------------------------
// The pointer on the screen in physical pixels, where the screen is read.
Point PointerPosition();
// A physical screen point in the logical desktop coordinates that windows
// are placed in (the same at scale 1).
Point DesktopFromPhysical(Point physical);
// Puts the pointer at a physical screen point; the system keeps it there.
void MovePointer(Point to);

// --- system -------------------------------------------------------------------
std::u16string AppDataFolder();  // empty when unknown
void OpenAddress(const std::u16string& address);
char16_t PathSeparator();
std::u16string ExecutableFolder();
// Callable before Init: prints the text (to standard error when isError) on a
// platform whose programs have a console, else shows it in a message box.
bool ShowNotice(const std::u16string& title, const std::u16string& text, bool isError);

// --- screen -------------------------------------------------------------------
// Physical pixels: the area and the surface (scale 1) are the screen's own.
Color ScreenPixel(int x, int y);       // -1 when it cannot be read
Surface GrabScreen(const Rect& area);  // black outside the screen
// The pointer and the square around it read together in one trip, the
// picker's every tick; false where the platform has no such read (the
// toolkit then reads them one after the other).
bool SamplePointer(int radius, PointerSample& sample);
// Reports left and middle presses anywhere on the screen, never taking them
// away from where they go. False when the platform cannot watch them.
bool InstallMouseObserver(MouseObserver observer);
void RemoveMouseObserver();
// Whether the observer's left presses bring the pixel under them, read as
// they come in (before the window under them can repaint). Off at start: a
// read on every press anywhere costs for nothing while no one picks.
void WantPressColors(bool want);
// While on, calls core::ScreenMayHaveChanged whenever the pointer moves or
// something is drawn on the screen near where the last SamplePointer found
// it, and never while both are still. False when the platform cannot tell
// (the core then samples on a fixed pace); off always succeeds.
bool WatchScreen(bool on);
// Whether the three calls above see the screen in this session; false where
// the X server we run on answers no pixels (XWayland on a Wayland desktop).
// Probed once, on the first call.
bool ScreenReadable();
// Starts one pick through the desktop's own picker for the window, without
// waiting for it. done runs exactly once on the GUI thread, as a rule later
// (while the loop runs), at once when the pick cannot even start.
void PickColorOnDesktop(NativeHandle owner, PickedColorHandler done);
// Prepares a pick where ScreenReadable says no: opens the desktop's screen
// cast and holds a live screen of it (live_screen.h) under a clear pick
// layer, or where that fails asks the desktop for a picture of the whole
// screen, holds it (screen_picture.h) and covers the screen with a pick
// layer showing it (WhyNotLive says why). The layer reports pointer motion
// to the held screen and left and middle presses to the observer. done runs
// once, and once more after Ready where the live screen is lost while
// picking: Ready again over the picture that replaced it, or why none came.
// Where the screen is readable, done(Ready) runs at once and nothing else.
void StartScreenPick(NativeHandle owner, ScreenPickHandler done, MouseObserver presses);
// Ends it at any stage, and any pick of PickColorOnDesktop still open: the
// requests are closed, their late answers ignored and their handlers never
// run; the layer goes and the picture is freed.
void EndScreenPick();

// --- dialogs ------------------------------------------------------------------
// Modal, owned by the window; see Services for what they give back.
Color ChooseColor(NativeHandle owner, Color initial, CustomColorSet& custom);
std::optional<FontChoice> ChooseFont(NativeHandle owner, const std::u16string& face, int points);

// --- accessibility --------------------------------------------------------------
// What assistive technology is told of a gadget; a change of the name, the
// description or the states raises the platform's change event. A canvas
// answers with the role given; other kinds keep their own.
void SetGadgetAccess(NativeHandle gadget, const AccessInfo& info);
void SetWindowAccess(NativeHandle window, const std::u16string& name,
                     const std::u16string& description);
// A quiet gadget's text changes raise no events; TellTextChange raises one
// for its text as it is now, changed or not.
void SetTextChangesQuiet(NativeHandle gadget, bool quiet);
void TellTextChange(NativeHandle gadget);
// Tab and Shift+Tab go through these gadgets in this order, between the
// windows' other focusable gadgets; canvases among them take the focus from
// the keyboard only (never from a click), and report Space and Return on
// them to PressCanvas. The first takes the focus when its window is first
// activated.
void SetTabOrder(const std::vector<NativeHandle>& gadgets);

}  // namespace tk::backend

// What a backend reports to the portable core.
namespace tk::core {

enum class PointerAction {
    Move,
    LeftDown,
    LeftUp,
    LeftDouble,  // the second press of a double-click
    RightDown,
    RightUp,
    RightDouble,
    MiddleDown,
    MiddleUp,
    Wheel,
    Leave,  // the platform says the pointer left the canvas
};

// x and y are canvas coordinates; buttons are MouseButtonBits after the action.
void CanvasPointerEvent(NativeHandle canvas, PointerAction action, int x, int y, int buttons,
                        int wheel = 0);
// Focus and change events of string fields and focusable canvases, user
// changes of check boxes.
void GadgetEvent(NativeHandle gadget, EventType type);
// Space or Return on a canvas that has the focus, or assistive technology's
// press: a left click in its middle.
void PressCanvas(NativeHandle canvas);
void CloseRequest(NativeHandle window);
// The window now lies on a display of another scale (DeviceScale): its
// canvases are drawn again at it.
void WindowScaleChanged(NativeHandle window);
void TimerEvent(NativeHandle window, int timer);
// The pointer or the pixels under it may have changed: wakes the timer that
// follows the screen (tk::AddScreenTimer). Any screen source may call it.
void ScreenMayHaveChanged();
// A key of KeyCode pressed while the window (a top-level one) has the focus;
// true when the window took it, and then it goes no further.
bool KeyPress(NativeHandle window, int key, bool shift);

}  // namespace tk::core
