// Binding order, posted events and the wait.
#include <string>
#include <vector>

#include "test_window.h"
#include "toolkit/backend.h"

namespace {

// Log that every handler appends to, as "letter:event type" or a key or unbinder entry; SetUp
// clears it, so each test sees only its own calls.
std::vector<std::string> order;

// Each letter instantiates a separate function, so bindings get distinct handler pointers, and
// unbinding Record<'z'> matches only that one.
template <char Name>
void Record() {
    order.push_back(std::string(1, Name) + ":" + std::to_string(tk::CurrentEvent().type));
}

// Bound after Record<'z'>, so it runs first and removes that binding before it is reached; the
// dispatch then skips it.
void Unbinder() {
    order.push_back("unbinder");
    tk::UnbindGadgetEvent(3, Record<'z'>);
}

class EventsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        order.clear();
        tk::NewCanvas(3, 0, 0, 50, 50);
    }
    // Dispatches at once on gadget 3 of Win, without the event queue, so handlers have run by the
    // time Send returns.
    static void Send(int type) { tk::detail::Dispatch({tk::EventKind::Gadget, Win, 3, type, 0}); }
};

// Within one event, handlers bound to that type run before all-type handlers, and in each group
// the later binding runs first; LeftButtonUp reaches only the all-type pair c and a.
TEST_F(EventsTest, OneTypeBeforeAllTypesAndLaterBeforeEarlier) {
    tk::BindGadgetEvent(3, Record<'a'>);
    tk::BindGadgetEvent(3, Record<'b'>, tk::LeftButtonDown);
    tk::BindGadgetEvent(3, Record<'c'>);
    tk::BindGadgetEvent(3, Record<'d'>, tk::LeftButtonDown);
    Send(tk::LeftButtonDown);
    Send(tk::LeftButtonUp);
    const std::vector<std::string> expected = {"d:65540", "b:65540", "c:65540",
                                               "a:65540", "c:65541", "a:65541"};
    EXPECT_EQ(order, expected);
}

TEST_F(EventsTest, AHandlerUnboundByAnEarlierOneIsNotCalled) {
    tk::BindGadgetEvent(3, Record<'z'>);
    tk::BindGadgetEvent(3, Unbinder);
    Send(tk::MouseMove);
    Send(tk::MouseMove);
    EXPECT_EQ(order, (std::vector<std::string>{"unbinder", "unbinder"}));
}

TEST_F(EventsTest, FreedGadgetsLoseTheirBindings) {
    tk::BindGadgetEvent(3, Record<'a'>);
    tk::FreeGadget(3);
    tk::NewCanvas(3, 0, 0, 50, 50);
    Send(tk::MouseMove);
    EXPECT_TRUE(order.empty());
}

// PostEvent only queues; WaitEvent takes one queued event per call, runs its handlers and returns
// its kind, while a close event is returned with no handler to run.
TEST_F(EventsTest, PostedEventsWaitForTheLoopAndCloseEventsAreReturned) {
    tk::BindGadgetEvent(3, Record<'p'>);
    tk::PostEvent({tk::EventKind::Gadget, Win, 3, tk::MouseLeave, 0});
    tk::PostEvent({tk::EventKind::CloseWindow, 0, 0, 0, 0});
    tk::backend::ProcessEvents(false);
    EXPECT_TRUE(order.empty());  // native pumping does not deliver them
    EXPECT_EQ(tk::WaitEvent(), tk::EventKind::Gadget);
    EXPECT_EQ(order, (std::vector<std::string>{"p:65538"}));
    EXPECT_EQ(tk::WaitEvent(), tk::EventKind::CloseWindow);
    EXPECT_EQ(tk::CurrentEvent().kind, tk::EventKind::None);  // outside of handlers
}

TEST_F(EventsTest, ASystemCloseRequestArrivesAsACloseEventAndTheWindowStays) {
    tk::core::CloseRequest(tk::WindowHandle(Win));
    EXPECT_EQ(tk::WaitEvent(), tk::EventKind::CloseWindow);
    EXPECT_TRUE(tk::IsWindow(Win));
}

int ticks = 0;
void OnTick() {
    if (tk::CurrentEvent().timer == 7) ++ticks;
}

// Waits until three ticks of timer 7 arrive; after removal, the posted gadget event gives the last
// WaitEvent something to return, and no tick may slip in through it or the following pump.
TEST_F(EventsTest, WindowTimersReachTheirBindingUntilRemoved) {
    ticks = 0;
    tk::BindTimerEvent(Win, 7, OnTick);
    tk::AddWindowTimer(Win, 7, 1);
    while (ticks < 3)
        tk::WaitEvent();
    tk::RemoveWindowTimer(Win, 7);
    const int seen = ticks;
    tk::PostEvent({tk::EventKind::Gadget, Win, 3, tk::MouseMove, 0});
    tk::WaitEvent();
    tk::backend::ProcessEvents(false);
    EXPECT_EQ(ticks, seen);
}

void RecordKey() {
    const tk::Event& e = tk::CurrentEvent();
    order.push_back("key:" + std::to_string(e.window) + ":" + std::to_string(e.type) +
                    (e.shift ? "+shift" : ""));
}

// The backend hands a key over and drops it only when the window took it.
TEST_F(EventsTest, KeysGoToTheWindowOnlyWhileItTakesThem) {
    tk::BindKeyEvent(Win, RecordKey);
    const tk::NativeHandle window = tk::WindowHandle(Win);
    // KeyPress returns whether the key was handed to the window and dropped; it is false and
    // records nothing while Win does not take keys.
    EXPECT_FALSE(tk::core::KeyPress(window, tk::LeftKey, false));
    tk::TakeWindowKeys(Win, true);
    EXPECT_TRUE(tk::core::KeyPress(window, tk::LeftKey, true));
    EXPECT_TRUE(tk::core::KeyPress(window, tk::EscapeKey, false));
    EXPECT_FALSE(tk::core::KeyPress(window + 1, tk::LeftKey, false));  // not a window of ours
    tk::TakeWindowKeys(Win, false);
    EXPECT_FALSE(tk::core::KeyPress(window, tk::ReturnKey, false));
    EXPECT_EQ(order, (std::vector<std::string>{"key:1:1+shift", "key:1:6"}));

    // A window made anew under the number neither takes keys nor has the binding.
    tk::TakeWindowKeys(Win, true);
    // Closing and making Win again clears both the taking flag and the key binding, so the
    // accepted UpKey adds no entry and order stays at two.
    tk::CloseWindow(Win);
    ASSERT_NE(tk::NewWindow(Win, 10, 20, 300, 200, u"test", tk::WindowHidden), 0);
    EXPECT_FALSE(tk::TakesWindowKeys(Win));
    tk::TakeWindowKeys(Win, true);
    EXPECT_TRUE(tk::core::KeyPress(tk::WindowHandle(Win), tk::UpKey, false));
    EXPECT_EQ(order.size(), 2u);
}

}  // namespace
