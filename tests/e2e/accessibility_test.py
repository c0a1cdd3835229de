#!/usr/bin/python3
"""What a screen reader finds in the running tool, read over AT-SPI, and every
task done with the keyboard alone (Tab, Shift+Tab, Space, Return; no pointer).

    accessibility_test.py <tintwell executable>   (inside with_xvfb.sh with_atspi.sh)
"""
import os
import subprocess
import sys
import time
import unittest

import pyatspi
from gi.repository import Atspi, GLib

EXE = os.environ.get("TINTWELL_EXE", "")

BUTTON, TEXT, CHECK, LINK, IMAGE, PANEL = (
    "push button", "text", "check box", "link", "image", "panel")

# Every control: role, name, description, before anything is done.
CONTROLS = [
    (BUTTON, "Switch to the dark look", "Title bar"),
    (BUTTON, "Close", ""),
    (BUTTON, "Fold the comparison panel", ""),
    (BUTTON, "Select Background Color", "Background color"),
    (BUTTON, "PureBasic code", "Background color"),
    (BUTTON, "Web code", "Background color"),
    (TEXT, "Hex Code", "Background color"),
    (TEXT, "RGB", "Background color"),
    (BUTTON, "Select a regular Font Color", "Font color"),
    (BUTTON, "PureBasic code", "Font color"),
    (BUTTON, "Web code", "Font color"),
    (TEXT, "Font Hex Code", "Font color"),
    (TEXT, "RGB", "Font color"),
    (CHECK, "Always on Top", ""),
    (BUTTON, "Convert Color", "Web color converter"),
    (TEXT, "Paste Hex, RGB, RGBa Color", "Web color converter"),
    (BUTTON, "Convert Color", "PureBasic color converter"),
    (TEXT, "Paste PureBasic Color", "PureBasic color converter"),
    (CHECK, "Color Picker", ""),
    (BUTTON, "PureBasic code", "Color picker"),
    (BUTTON, "Web code", "Color picker"),
    (BUTTON, "rgb code", "Color picker"),
    (TEXT, "Picked Color", "Color picker"),
    (IMAGE, "Picked color swatch", ""),
    (PANEL, "Compare Background Color with Font Color", ""),
    (PANEL, "Convert Web Color from HEX to RGB or RGB to HEX", ""),
    (PANEL, "Convert PureBasic Color to RGB", ""),
    (PANEL, "Color Picker", ""),
]

# Tab from the first field, once round the window.
TAB_RING = [
    ("Hex Code", "Background color"),
    ("RGB", "Background color"),
    ("Select a regular Font Color", "Font color"),
    ("PureBasic code", "Font color"),
    ("Web code", "Font color"),
    ("Font Hex Code", "Font color"),
    ("RGB", "Font color"),
    ("Always on Top", ""),
    ("Convert Color", "Web color converter"),
    ("Paste Hex, RGB, RGBa Color", "Web color converter"),
    ("Convert Color", "PureBasic color converter"),
    ("Paste PureBasic Color", "PureBasic color converter"),
    ("Color Picker", ""),
    ("PureBasic code", "Color picker"),
    ("Web code", "Color picker"),
    ("rgb code", "Color picker"),
    ("Picked Color", "Color picker"),
    ("<footer>", "Opens the manual"),
    ("Switch to the dark look", "Title bar"),
    ("Close", ""),
    ("Fold the comparison panel", ""),
    ("Select Background Color", "Background color"),
    ("PureBasic code", "Background color"),
    ("Web code", "Background color"),
]


LISTENED = ("object:state-changed", "object:property-change:accessible-name",
            "object:property-change:accessible-description", "object:text-changed")


def pump(seconds=0.0):
    """Runs the GLib loop that delivers AT-SPI events for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_until(predicate, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return predicate()


def move_as_a_hand_does(x, y):
    """A warp there but for the last pixel, which the device moves: a warp alone moves no
    device, and the armed picker follows the device's motion."""
    subprocess.run(["xdotool", "mousemove", "--sync", str(x - 1), str(y),
                    "mousemove_relative", "--sync", "--", "1", "0"], check=True)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "60", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def fresh(obj):
    Atspi.Accessible.clear_cache(obj)
    return obj


def states(obj):
    return fresh(obj).getState()


def text_of(obj):
    t = fresh(obj).queryText()
    return t.getText(0, t.characterCount)


class RunningTool(unittest.TestCase):
    def setUp(self):
        self.events = []
        pyatspi.Registry.registerEventListener(self.events.append, *LISTENED)
        self.proc = subprocess.Popen([EXE])
        self.app = wait_until(self.find_app, 15)
        self.assertIsNotNone(self.app, "the tool never showed up on the accessibility bus")
        self.window = wait_until(lambda: self.find(pyatspi.ROLE_FRAME, "Tintwell v7"), 10)
        self.assertIsNotNone(self.window, "no frame named Tintwell v7")
        self.focus_window()

    def tearDown(self):
        pyatspi.Registry.deregisterEventListener(self.events.append, *LISTENED)
        self.proc.terminate()
        self.proc.wait(10)

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.proc.pid:
                return app
        return None

    def focus_window(self):
        """The X input focus on the window, without the pointer."""
        # Viewable: a window manager maps the window a moment after the tool asks, and the X
        # server refuses the focus to a window that is not.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(self.proc.pid), "--name", "Tintwell v7"],
                               capture_output=True, text=True)
        self.x_window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.x_window], check=True)
        self.assertTrue(wait_until(lambda: self.focused() is not None), "nothing took the focus")

    def all_objects(self):
        found = []

        def walk(obj):
            for child in fresh(obj):
                if child is not None:
                    found.append(child)
                    walk(child)

        walk(self.app)
        return found

    def find(self, role, name, description=None):
        for obj in self.all_objects():
            if obj.getRole() == role and obj.name == name and (
                    description is None or obj.description.startswith(description)):
                return obj
        return None

    def control(self, role_name, name, description):
        for obj in self.all_objects():
            if (obj.getRoleName() == role_name and obj.name == name
                    and obj.description.startswith(description)):
                return obj
        self.fail(f"no {role_name} {name!r} ({description!r})")

    def focused(self):
        for obj in self.all_objects():
            if states(obj).contains(pyatspi.STATE_FOCUSED):
                return obj
        return None

    def focused_is(self, name, description):
        f = self.focused()
        return f is not None and f.name == name and f.description.startswith(description)

    def tab_to(self, name, description, back=False):
        for _ in range(len(TAB_RING) + 1):
            if self.focused_is(name, description):
                return
            keys("shift+Tab" if back else "Tab")
            pump(0.1)
        self.fail(f"Tab never reached {name!r} ({description!r})")

    def events_of(self, obj, kind):
        return [e for e in self.events if e.type == kind and e.source == obj]

    # -- the tests --------------------------------------------------------------------------

    def test_every_control_has_a_role_a_name_and_its_state(self):
        for role, name, description in CONTROLS:
            with self.subTest(control=name, description=description):
                obj = self.control(role, name, description)
                self.assertEqual(obj.description, description)
                self.assertTrue(states(obj).contains(pyatspi.STATE_SHOWING))
        footer = [o for o in self.all_objects() if o.getRoleName() == LINK]
        self.assertEqual(len(footer), 1)
        self.assertTrue(footer[0].name, "the footer link has no name")
        for name in ("Always on Top", "Color Picker"):
            self.assertFalse(states(self.control(CHECK, name, "")).contains(pyatspi.STATE_CHECKED))
        strip = self.control(BUTTON, "Fold the comparison panel", "")
        self.assertTrue(states(strip).contains(pyatspi.STATE_EXPANDABLE))
        self.assertTrue(states(strip).contains(pyatspi.STATE_EXPANDED))
        for name, _ in TAB_RING:
            if name != "<footer>":
                obj = self.control(
                    next(r for r, n, d in CONTROLS if n == name), name, "")
                self.assertTrue(states(obj).contains(pyatspi.STATE_FOCUSABLE), name)
        self.assertTrue(self.focused_is("Hex Code", "Background color"),
                        "the window opens with the focus elsewhere")

    def test_tab_and_shift_tab_go_round_every_control_in_reading_order(self):
        seen = []
        for _ in TAB_RING:
            f = self.focused()
            seen.append((f.name if f.getRoleName() != LINK else "<footer>", f.description))
            keys("Tab")
            pump(0.1)
        self.assertEqual(seen, TAB_RING)
        self.assertTrue(self.focused_is("Hex Code", "Background color"), "the ring is not closed")
        keys("shift+Tab")
        self.assertTrue(wait_until(lambda: self.focused_is("Web code", "Background color")))

    def test_the_keyboard_converts_picks_and_folds(self):
        # A web code, pressed with Return: the field holds the other form, the button says the
        # colour and keeps the focus.
        self.tab_to("Paste Hex, RGB, RGBa Color", "Web color converter")
        type_text("#1A2B3C")
        keys("shift+Tab", "Return")
        web = self.control(BUTTON, "Convert Color", "Web color converter")
        self.assertTrue(wait_until(lambda: fresh(web).description ==
                                   "Web color converter, rgb(26,43,60)"), web.description)
        self.assertTrue(wait_until(lambda: self.events_of(
            web, "object:property-change:accessible-description")), "the colour was not told")
        self.assertTrue(self.focused_is("Convert Color", "Web color converter"))
        field = self.control(TEXT, "Paste Hex, RGB, RGBa Color", "")
        self.assertEqual(text_of(field), "rgba(26,43,60,1.0)")

        # A PureBasic code, pressed with Space.
        self.tab_to("Paste PureBasic Color", "PureBasic color converter")
        type_text("$3C2B1A")
        keys("shift+Tab", "space")
        pb = self.control(BUTTON, "Convert Color", "PureBasic color converter")
        self.assertTrue(wait_until(lambda: fresh(pb).description ==
                                   "PureBasic color converter, rgb(26,43,60)"), pb.description)
        self.assertTrue(self.focused_is("Convert Color", "PureBasic color converter"))
        self.assertEqual(text_of(self.control(TEXT, "Paste PureBasic Color", "")),
                         "rgb( 26, 43, 60)")

        # The picker ticked and unticked with Space, each change told.
        self.tab_to("Color Picker", "")
        box = self.control(CHECK, "Color Picker", "")
        keys("space")
        self.assertTrue(wait_until(lambda: states(box).contains(pyatspi.STATE_CHECKED)))
        self.assertTrue(wait_until(lambda: self.events_of(box, "object:state-changed:checked")),
                        "no state change event for the tick")
        keys("space")
        self.assertTrue(wait_until(lambda: not states(box).contains(pyatspi.STATE_CHECKED)))

        # The look switched from the title bar with Space, and back with Return: the title bar
        # says what it does next, the look is remembered, the focus stays.
        self.tab_to("Switch to the dark look", "Title bar")
        title = self.focused()
        theme = os.path.join(os.environ["XDG_CONFIG_HOME"], "Huebox", "theme.ini")
        keys("space")
        self.assertTrue(wait_until(lambda: fresh(title).name == "Switch to the light look"))
        self.assertTrue(wait_until(lambda: os.path.exists(theme)))
        with open(theme, encoding="ascii") as f:
            self.assertEqual(f.readline().strip(), "1")
        self.assertTrue(self.focused_is("Switch to the light look", "Title bar"))
        keys("Return")
        self.assertTrue(wait_until(lambda: fresh(title).name == "Switch to the dark look"))

        # Folded and unfolded with Return: the strip says what it does next.
        self.tab_to("Fold the comparison panel", "")
        strip = self.focused()
        keys("Return")
        self.assertTrue(wait_until(lambda: fresh(strip).name == "Unfold the comparison panel"))
        self.assertTrue(states(strip).contains(pyatspi.STATE_COLLAPSED))
        # Qt's bridge passes on no change of the expanded state; the name's change is told.
        self.assertTrue(self.events_of(strip, "object:property-change:accessible-name"),
                        "the fold was not told")
        panel = self.control(PANEL, "Compare Background Color with Font Color", "")
        self.assertFalse(states(panel).contains(pyatspi.STATE_SHOWING))
        self.assertTrue(self.focused_is("Unfold the comparison panel", ""))
        keys("Return")
        self.assertTrue(wait_until(lambda: fresh(strip).name == "Fold the comparison panel"))
        self.assertTrue(states(strip).contains(pyatspi.STATE_EXPANDED))
        self.assertTrue(states(panel).contains(pyatspi.STATE_SHOWING))

    def test_the_armed_readout_is_told_at_most_twice_a_second_and_a_pick_at_once(self):
        field = self.control(TEXT, "Picked Color", "")
        self.tab_to("Color Picker", "")
        keys("space")
        box = self.control(CHECK, "Color Picker", "")
        self.assertTrue(wait_until(lambda: states(box).contains(pyatspi.STATE_CHECKED)))
        # The pointer goes to and fro between two colours for three seconds: the readout
        # changes on nearly every 50 ms tick.
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.x_window],
                               capture_output=True, text=True, check=True).stdout
        at = dict(line.split("=", 1) for line in shell.split())
        scale = float(os.environ.get("TINTWELL_E2E_SCALE", "1"))
        # The title bar and the comparison panel, in the screen's pixels.
        spots = [(int(at["X"]) + int(200 * scale), int(at["Y"]) + int(y * scale))
                 for y in (20, 300)]
        self.events.clear()
        start = time.monotonic()
        moves = 0
        while time.monotonic() - start < 3.0:
            x, y = spots[moves % 2]
            move_as_a_hand_does(x, y)
            moves += 1
            pump(0.03)
        pump(0.6)
        told = [e for e in self.events_of(field, "object:text-changed:insert") if e.any_data]
        self.assertGreaterEqual(len(told), 2, "the readout was never told")
        self.assertLessEqual(len(told), 8, f"{len(told)} tellings in 3 s")

        # The pick is told at once, with the picked code.
        x, y = spots[0]
        move_as_a_hand_does(x, y)
        subprocess.run(["xdotool", "click", "1"], check=True)
        self.assertTrue(wait_until(lambda: not states(box).contains(pyatspi.STATE_CHECKED)))
        picked = text_of(field)
        self.assertTrue(wait_until(lambda: [
            e for e in self.events_of(field, "object:text-changed:insert")
            if e.any_data == picked]), f"the pick {picked!r} was not told")


if __name__ == "__main__":
    if len(sys.argv) > 1:
        EXE = sys.argv.pop(1)
    unittest.main(verbosity=2)
