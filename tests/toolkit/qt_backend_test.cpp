// What the Qt backend itself must get right: the platform's own close
// request, topmost without hiding, the window geometry and fonts.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

#include "test_window.h"
#include "toolkit/drawing.h"
#include "toolkit/gadgets.h"
#include "toolkit/packed_pixels.h"

namespace {

QWidget* WidgetOf(tk::NativeHandle h) {
    return reinterpret_cast<QWidget*>(h);
}

class QtBackendTest : public WindowTest {};

TEST_F(QtBackendTest, ThePlatformsCloseRequestBecomesACloseEvent) {
    tk::ShowWindow(Win);
    WidgetOf(tk::WindowHandle(Win))->close();
    EXPECT_EQ(tk::WaitEvent(), tk::EventKind::CloseWindow);
    EXPECT_TRUE(tk::IsWindowVisible(Win));
}

TEST_F(QtBackendTest, TopmostChangesNeitherVisibilityNorGeometry) {
    tk::ShowWindow(Win);
    tk::SetWindowTopmost(Win, true);
    EXPECT_TRUE(tk::IsWindowVisible(Win));
    EXPECT_TRUE(WidgetOf(tk::WindowHandle(Win))->windowFlags() & Qt::WindowStaysOnTopHint);
    tk::SetWindowTopmost(Win, false);
    EXPECT_TRUE(tk::IsWindowVisible(Win));
    EXPECT_FALSE(WidgetOf(tk::WindowHandle(Win))->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(tk::WindowX(Win), 10);
    EXPECT_EQ(tk::WindowY(Win), 20);
    EXPECT_EQ(tk::WindowWidth(Win), 300);
}

TEST_F(QtBackendTest, InnerHeightChangesAloneAndCentringUsesTheScreen) {
    tk::ResizeWindow(Win, tk::Keep, tk::Keep, tk::Keep, 150);
    EXPECT_EQ(tk::WindowY(Win), 20);
    EXPECT_EQ(tk::WindowHeight(Win), 150);
    const tk::Size screen = tk::PrimaryScreenSize();
    tk::NewWindow(2, 0, 0, 100, 50, u"", tk::WindowCentered | tk::WindowHidden);
    EXPECT_EQ(tk::WindowX(2), (screen.width - 100) / 2);
    EXPECT_EQ(tk::WindowY(2), (screen.height - 50) / 2);
    tk::NewWindow(2, 0, 0, 100, screen.height + 1, u"", tk::WindowCentered | tk::WindowHidden);
    EXPECT_EQ(tk::WindowY(2), 0);
    tk::CloseWindow(2);
}

TEST_F(QtBackendTest, ArialResolvesToLiberationSansAtThePixelHeight) {
    const auto handle = tk::LoadFont(1, u"Arial", 11, tk::FontHighQuality);
    const QFont& font = *reinterpret_cast<const QFont*>(handle);
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    EXPECT_EQ(font.pixelSize(), tk::PixelHeightForPoints(11, 96));
    tk::LoadFont(2, u"Microsoft Sans Serif", 9, tk::FontHighQuality);
    EXPECT_EQ(QFontInfo(*reinterpret_cast<const QFont*>(tk::FontID(2))).family(),
              "Liberation Sans");
    tk::FreeFont(1);
    tk::FreeFont(2);
}

// A painter completes a font from the application's; a font measured
// otherwise than it draws would also be set up twice. So too after the
// desktop changes the application's font.
TEST_F(QtBackendTest, AFontDrawsAsItMeasures) {
    const QFont& font = *reinterpret_cast<const QFont*>(tk::LoadFont(1, u"Arial", 11, 0));
    const QFont before = QApplication::font();
    QFont changed = before;
    changed.setStyleHint(QFont::Serif);
    changed.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    for (const QFont& application : {before, changed}) {
        QApplication::setFont(application);
        QImage image(8, 8, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setFont(font);
        EXPECT_EQ(painter.font(), font);
        EXPECT_EQ(painter.font().styleHint(), font.styleHint());
        EXPECT_EQ(painter.font().letterSpacing(), font.letterSpacing());
    }
    QApplication::setFont(before);
    tk::FreeFont(1);
}

// Where no desktop names a face, Qt asks for its generic "Sans Serif"; the
// gadgets' default face is then the tool's own, so that a start opens one face.
TEST_F(QtBackendTest, WithoutADesktopFaceTheDefaultIsTheToolsOwn) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") ||
        !qEnvironmentVariableIsEmpty("XDG_CURRENT_DESKTOP"))
        GTEST_SKIP() << "a desktop may name a face here";
    const QFont& font = *reinterpret_cast<const QFont*>(tk::DefaultFont());
    EXPECT_EQ(QFontInfo(font).family(), "Liberation Sans");
    EXPECT_EQ(QApplication::font(), font);
}

TEST_F(QtBackendTest, FieldSelectionIsPostedAndAnchoredAtTheEnd) {
    tk::ShowWindow(Win);
    tk::NewStringField(5, 0, 0, 100, 19, u"rgb(1,2,3)");
    auto* edit = static_cast<QLineEdit*>(WidgetOf(tk::GadgetHandle(5)));
    tk::PostFieldSelection(5, 10, 0);
    EXPECT_FALSE(edit->hasSelectedText());
    QApplication::processEvents();
    EXPECT_EQ(edit->selectedText(), "rgb(1,2,3)");
    EXPECT_EQ(edit->cursorPosition(), 0);
}

int checkEvents = 0;
void OnCheck() {
    if (tk::CurrentEvent().type == tk::CheckChange) ++checkEvents;
}

TEST_F(QtBackendTest, CheckBoxesRaiseEventsForTheUsersChangesOnly) {
    tk::ShowWindow(Win);
    tk::NewCheckBox(6, 0, 0, 20, 19, u" ");
    tk::BindGadgetEvent(6, OnCheck);
    checkEvents = 0;
    tk::SetGadgetState(6, 1);
    tk::SetGadgetState(6, 0);
    EXPECT_EQ(checkEvents, 0);
    static_cast<QCheckBox*>(WidgetOf(tk::GadgetHandle(6)))->click();  // as a user's click
    EXPECT_EQ(checkEvents, 1);
    EXPECT_EQ(tk::GetGadgetState(6), 1);
}

// A button on a panel shows the arrow even while the panel shows the I-beam:
// each canvas has a cursor of its own instead of inheriting its parent's.
TEST_F(QtBackendTest, CanvasesKeepTheirOwnCursorOverAnIBeamPanel) {
    tk::NewCanvas(7, 0, 0, 200, 100, tk::CanvasContainer);
    tk::NewCanvas(8, 10, 10, 50, 20);
    tk::CloseGadgetList();
    tk::SetGadgetAttribute(7, tk::CanvasCursor, tk::IBeamCursor);
    EXPECT_EQ(WidgetOf(tk::GadgetHandle(7))->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(WidgetOf(tk::GadgetHandle(8))->cursor().shape(), Qt::ArrowCursor);
    tk::SetGadgetAttribute(8, tk::CanvasCursor, tk::IBeamCursor);
    tk::SetGadgetAttribute(7, tk::CanvasCursor, tk::ArrowCursor);
    EXPECT_EQ(WidgetOf(tk::GadgetHandle(8))->cursor().shape(), Qt::IBeamCursor);
}

// A large canvas keeps its picture packed once the window has it and it has
// rested. What Qt paints of it again (under a child that goes, in a grab) is
// what was drawn, and drawing on it again works on the picture it had.
TEST_F(QtBackendTest, ALargeCanvasIsPackedOnceShownAndPaintsAsDrawn) {
    tk::NewCanvas(7, 0, 0, 300, 200, tk::CanvasContainer);
    tk::NewCanvas(8, 100, 50, 60, 30);
    tk::CloseGadgetList();
    {
        tk::Drawing d = tk::Drawing::OnCanvas(7);
        d.Fill(0, 0, 300, 200, 0x336699);
        d.Fill(120, 60, 10, 10, 0xC0FFEE);  // under the child
    }
    tk::Drawing::OnCanvas(8).Fill(0, 0, 60, 30, 0x000000);
    tk::ShowWindow(Win);
    const tk::Surface& panel = *tk::FindGadget(7)->surface;
    const auto packedWithin2s = [&] {
        QElapsedTimer clock;
        clock.start();
        while (!tk::IsPacked(panel) && clock.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return tk::IsPacked(panel);
    };
    ASSERT_TRUE(packedWithin2s());
    EXPECT_FALSE(tk::IsPacked(*tk::FindGadget(8)->surface)) << "too small to gain";

    tk::HideGadget(8, true);
    QApplication::processEvents();
    const auto shown = [&](int x, int y) {
        const QImage picture = WidgetOf(tk::GadgetHandle(7))->grab().toImage();
        return tk::ColorFromPixel(picture.pixel(x, y));
    };
    EXPECT_EQ(shown(125, 65), 0xC0FFEE);
    EXPECT_EQ(shown(105, 55), 0x336699);

    tk::Drawing::OnCanvas(7).Fill(0, 0, 10, 10, 0xFF0000);
    EXPECT_EQ(tk::PixelAt(panel, 5, 5), 0xFF0000);
    EXPECT_EQ(tk::PixelAt(panel, 125, 65), 0xC0FFEE);
    ASSERT_TRUE(packedWithin2s());
    EXPECT_EQ(shown(5, 5), 0xFF0000);
    EXPECT_EQ(shown(125, 65), 0xC0FFEE);
}

// A window that stays on top would cover the modal dialogs: it drops that
// while one is open and gets it back after, whether the dialog was taken or
// cancelled.
TEST_F(QtBackendTest, DialogsTakeAlwaysOnTopAwayWhileOpen) {
    tk::ShowWindow(Win);
    tk::SetWindowTopmost(Win, true);
    QWidget* window = WidgetOf(tk::WindowHandle(Win));
    const auto topmost = [window] {
        return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    tk::CustomColorSet custom{};
    const std::function<void()> dialogs[] = {
        [&] { tk::SystemServices().chooseColor(tk::WindowHandle(Win), 0, custom); },
        [&] { tk::SystemServices().chooseFont(tk::WindowHandle(Win), u"Arial", 14); },
    };
    for (const auto& open : dialogs) {
        std::optional<bool> topmostWhileOpen;
        QTimer::singleShot(0, [&] {
            topmostWhileOpen = topmost();
            if (QWidget* dialog = QApplication::activeModalWidget())
                static_cast<QDialog*>(dialog)->reject();
        });
        open();
        EXPECT_EQ(topmostWhileOpen, false);
        EXPECT_TRUE(topmost());
    }
}

}  // namespace
