// What an MSAA client (a screen reader) reads of our gadgets through the
// system's accessibility library, and the canvases in the Tab ring.
#include <gtest/gtest.h>

#include <cstdio>

#include "toolkit/backend.h"
#include "toolkit/toolkit.h"
#include "toolkit/win32/win32_backend.h"

#include <oleacc.h>

namespace {

// The ids of the window and its four gadgets; Tab moves through them in the order SetTabOrder
// gives below, not in the order they are created.
constexpr int Win = 1, Button = 2, Field = 3, Strip = 4, Box = 5;

int clicks = 0;
// Counts only LeftButtonUp events. The test expects the default action, Space and Return each to
// arrive as one of these.
void OnButton() {
    if (tk::CurrentEvent().type == tk::LeftButtonUp) ++clicks;
}

HWND Hwnd(int gadget) {
    return tk::win32::Win32Hwnd(tk::GadgetHandle(gadget));
}

// Names the object itself (CHILDID_SELF) rather than one of its children. Each IAccessible getter
// below takes it this way.
VARIANT Self() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = CHILDID_SELF;
    return v;
}

// Copies by SysStringLen, so the copy keeps the whole BSTR, then frees it; a null BSTR yields an
// empty string.
std::wstring Take(BSTR text) {
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

// A field whose getter fails keeps its empty or zero default, so the failure shows up as a
// mismatch in the checks.
struct Answers {
    std::wstring name, description, value;
    long role = 0, state = 0;
};

// Asks as a client does, through AccessibleObjectFromWindow. Where the
// system's library does not hand our object across (Wine marshals no
// IAccessible), asks the object the backend hands out for WM_GETOBJECT.
bool Ask(int gadget, Answers& a, IAccessible** keep = nullptr) {
    IAccessible* acc = nullptr;
    if (FAILED(AccessibleObjectFromWindow(Hwnd(gadget), OBJID_CLIENT, IID_IAccessible,
                                          reinterpret_cast<void**>(&acc))) ||
        !acc) {
        // Static, so the note is printed once per process however many gadgets are asked.
        static bool told = false;
        if (!told)
            std::fprintf(stderr,
                         "AccessibleObjectFromWindow gives nothing here: the "
                         "backend's objects are asked in-process\n");
        told = true;
        acc = tk::win32::Win32NewAccessible(Hwnd(gadget));
    }
    if (!acc) return false;
    // Each BSTR is reset after Take has freed it, so no later call starts from a freed pointer.
    BSTR text = nullptr;
    if (SUCCEEDED(acc->get_accName(Self(), &text))) a.name = Take(text);
    text = nullptr;
    if (SUCCEEDED(acc->get_accDescription(Self(), &text))) a.description = Take(text);
    text = nullptr;
    if (SUCCEEDED(acc->get_accValue(Self(), &text))) a.value = Take(text);
    VARIANT v;
    VariantInit(&v);
    // Role and state are taken only when the VARIANT holds a VT_I4; any other answer leaves them
    // at zero.
    if (SUCCEEDED(acc->get_accRole(Self(), &v)) && v.vt == VT_I4) a.role = v.lVal;
    VariantInit(&v);
    if (SUCCEEDED(acc->get_accState(Self(), &v)) && v.vt == VT_I4) a.state = v.lVal;
    // With keep, the reference passes to the caller, who must Release it.
    if (keep)
        *keep = acc;
    else
        acc->Release();
    return true;
}

// Runs five non-blocking passes of the loop so that messages posted before the call are handled
// before the checks.
void Pump() {
    for (int i = 0; i < 5; ++i)
        tk::backend::ProcessEvents(false);
}

TEST(Win32Accessible, ClientsReadTheNamesRolesAndStatesAndPressTheButtons) {
    ASSERT_NE(tk::NewWindow(Win, 100, 100, 220, 140, u"Tintwell v7", 0), 0);
    tk::NewCanvas(Button, 10, 10, 80, 30);
    tk::NewStringField(Field, 10, 50, 100, 20, u"#1A2B3C");
    tk::NewCanvas(Strip, 10, 80, 80, 20);
    tk::NewCheckBox(Box, 120, 50, 20, 19, u"");
    tk::BindGadgetEvent(Button, OnButton);
    tk::SetGadgetAccess(Button, {tk::AccessRole::PushButton, u"Convert Color",
                                 u"Web color converter, rgb(26,43,60)", 0});
    tk::SetGadgetAccess(Field, {tk::AccessRole::Default, u"Paste Hex, RGB, RGBa Color", u"", 0});
    tk::SetGadgetAccess(
        Strip, {tk::AccessRole::PushButton, u"Fold the comparison panel", u"", tk::AccessExpanded});
    tk::SetGadgetAccess(Box, {tk::AccessRole::Default, u"Always on Top", u"", 0});
    tk::SetTabOrder({Field, Box, Button, Strip});
    tk::ShowWindow(Win, true);
    Pump();

    struct Case {
        int gadget;
        long role;
        const wchar_t* name;
        const wchar_t* description;
        long state;  // bits that must be set
    };
    const Case cases[] = {
        {Button, ROLE_SYSTEM_PUSHBUTTON, L"Convert Color", L"Web color converter, rgb(26,43,60)",
         STATE_SYSTEM_FOCUSABLE},
        {Strip, ROLE_SYSTEM_PUSHBUTTON, L"Fold the comparison panel", L"",
         STATE_SYSTEM_EXPANDED | STATE_SYSTEM_FOCUSABLE},
        {Field, ROLE_SYSTEM_TEXT, L"Paste Hex, RGB, RGBa Color", L"", STATE_SYSTEM_FOCUSABLE},
        {Box, ROLE_SYSTEM_CHECKBUTTON, L"Always on Top", L"", STATE_SYSTEM_FOCUSABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "gadget " << c.gadget);
        Answers a;
        ASSERT_TRUE(Ask(c.gadget, a)) << "no accessible object";
        EXPECT_EQ(a.role, c.role);
        EXPECT_EQ(a.name, c.name);
        EXPECT_EQ(a.description, c.description);
        // Only the listed bits must be set; any other state bits may be set too.
        EXPECT_EQ(a.state & c.state, c.state);
    }
    Answers field;
    ASSERT_TRUE(Ask(Field, field));
    EXPECT_EQ(field.value, L"#1A2B3C");
    // The box is checked by the program, not by a user, and the accessible state must follow it.
    tk::SetGadgetState(Box, 1);
    Answers box;
    ASSERT_TRUE(Ask(Box, box));
    EXPECT_TRUE(box.state & STATE_SYSTEM_CHECKED);

    // A change is answered at once; the default action presses the button.
    tk::SetGadgetAccess(Strip, {tk::AccessRole::PushButton, u"Unfold the comparison panel", u"",
                                tk::AccessCollapsed});
    Answers strip;
    IAccessible* button = nullptr;
    ASSERT_TRUE(Ask(Strip, strip));
    EXPECT_EQ(strip.name, L"Unfold the comparison panel");
    EXPECT_TRUE(strip.state & STATE_SYSTEM_COLLAPSED);
    Answers b;
    ASSERT_TRUE(Ask(Button, b, &button));
    clicks = 0;
    // S_OK alone is not enough: clicks must also rise to 1 through the button's LeftButtonUp
    // event.
    EXPECT_EQ(button->accDoDefaultAction(Self()), S_OK);
    button->Release();
    EXPECT_EQ(clicks, 1);

    // Tab from the field passes the box and reaches the button; Space and
    // Return press it; repeats do not.
    SetFocus(Hwnd(Field));
    Pump();
    PostMessageW(Hwnd(Field), WM_KEYDOWN, VK_TAB, 0);
    // Posted to the box because the first Tab moves focus from the field to the box; the second
    // Tab then reaches the button.
    PostMessageW(Hwnd(Box), WM_KEYDOWN, VK_TAB, 0);
    Pump();
    EXPECT_EQ(GetFocus(), Hwnd(Button));
    EXPECT_EQ(tk::FocusedGadget(), Button);
    PostMessageW(Hwnd(Button), WM_KEYDOWN, VK_SPACE, 0);
    PostMessageW(Hwnd(Button), WM_KEYDOWN, VK_RETURN, 0);
    // Bit 30 of lParam marks the key as already down, which is an auto-repeat. So clicks reaches
    // 3: the default action, Space and the first Return.
    PostMessageW(Hwnd(Button), WM_KEYDOWN, VK_RETURN, 1 << 30);
    Pump();
    EXPECT_EQ(clicks, 3);
    tk::CloseWindow(Win);
}

}  // namespace
