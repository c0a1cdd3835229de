// How the main window reaches the screen: shown once, complete and in its
// look, never hidden to repaint, and with a fixed size the window manager is
// told about.
#include <QEvent>
#include <QWidget>

#include <vector>

#include "tests/app/main_window_fixture.h"

namespace {

using tk::core::PointerAction;

// What happens to top-level windows titled like the main window.
class ShowWatcher : public QObject {
  public:
    struct Seen {
        QEvent::Type type;
        tk::Color strip;  // the fold strip's background at that moment
        bool updatesEnabled;
    };
    std::vector<Seen> seen;

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(object);
        const bool shownOrHidden = event->type() == QEvent::Show || event->type() == QEvent::Hide;
        if (w && w->isWindow() && shownOrHidden && w->windowTitle() == "Tintwell v7")
            seen.push_back({event->type(), tk::Drawing::OnCanvas(CollapseToggle).PixelAt(20, 10),
                            w->updatesEnabled()});
        return false;
    }
};

class WindowShownTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        qApp->installEventFilter(&watcher);
        MainWindowFixture::SetUp();
    }
    void TearDown() override {
        qApp->removeEventFilter(&watcher);
        MainWindowFixture::TearDown();
    }
    QWidget* Main() const { return Widget(tk::WindowHandle(MainWindow)); }
    ShowWatcher watcher;
};

TEST_F(WindowShownTest, TheFirstShowComesWithTheLookApplied) {
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].type, QEvent::Show);
    EXPECT_EQ(watcher.seen[0].strip, Palette.ArrowBackColor);
    EXPECT_TRUE(watcher.seen[0].updatesEnabled);
}

TEST_F(WindowShownTest, ThemeSwitchesNeverHideTheWindowAndLeaveUpdatesOn) {
    watcher.seen.clear();
    for (int i = 0; i < 3; ++i)
        Pointer(TitleBar, PointerAction::RightDown, 50, 10, tk::RightButtonBit);
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_TRUE(Main()->isVisible());
    EXPECT_TRUE(Main()->updatesEnabled());
    EXPECT_EQ(CurrentTheme, 1);
    EXPECT_EQ(Pixel(CollapseToggle, 20, 10), Palette.ArrowBackColor);
}

TEST_F(WindowShownTest, MinimumAndMaximumSizeFollowTheFold) {
    const struct { int height; } states[] = {{800}, {455}, {800}};
    for (std::size_t i = 0; i < std::size(states); ++i) {
        if (i > 0) Pointer(CollapseToggle, PointerAction::LeftDown, 10, 10, tk::LeftButtonBit);
        SCOPED_TRACE(i);
        EXPECT_EQ(Main()->minimumSize(), QSize(416, states[i].height));
        EXPECT_EQ(Main()->maximumSize(), QSize(416, states[i].height));
        EXPECT_EQ(tk::WindowHeight(MainWindow), states[i].height);
    }
    // The auxiliary windows are fixed too.
    const QWidget* magnifier = Widget(tk::WindowHandle(MagnifierWindow));
    EXPECT_EQ(magnifier->minimumSize(), magnifier->maximumSize());
}

}  // namespace
