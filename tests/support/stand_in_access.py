#!/usr/bin/python3
# A stand-in for the desktop's Access dialog backend, which the portal's
# frontend asks before it hands a program a picture of the screen. It owns
# org.freedesktop.impl.portal.desktop.tintwell and answers the way the test
# sets through its control interface (org.tintwell.StandInAccess):
#   SetAccess("allow")   response 0 (the default)
#   SetAccess("deny")    response 1
#   SetAccess("never")   holds the dialog open until Release()
#   Release()            answers the dialog held open with "allow"
#   Asked()              how many dialogs were asked for
#
#   stand_in_access.py <ready-file>   writes the file once both names are owned
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BACKEND_NAME = "org.freedesktop.impl.portal.desktop.tintwell"
BACKEND_PATH = "/org/freedesktop/portal/desktop"
ACCESS = "org.freedesktop.impl.portal.Access"
REQUEST = "org.freedesktop.impl.portal.Request"
CONTROL = "org.tintwell.StandInAccess"


class Request(dbus.service.Object):
    @dbus.service.method(REQUEST)
    def Close(self):
        self.remove_from_connection()


class Access(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, BACKEND_PATH)
        self.answer = "allow"
        self.asked = 0
        self.held = []

    @dbus.service.method(ACCESS, in_signature="osssssa{sv}", out_signature="ua{sv}",
                         async_callbacks=("reply", "fail"))
    def AccessDialog(self, handle, app_id, parent_window, title, subtitle, body, options,
                     reply, fail):
        self.asked += 1
        Request(self.connection, handle)
        results = dbus.Dictionary({}, signature="sv")
        if self.answer == "never":
            self.held.append(reply)
        else:
            reply(dbus.UInt32(0 if self.answer == "allow" else 1), results)


class Control(dbus.service.Object):
    def __init__(self, bus, access):
        super().__init__(bus, "/org/tintwell/StandInAccess")
        self.access = access

    @dbus.service.method(CONTROL, in_signature="s")
    def SetAccess(self, answer):
        self.access.answer = str(answer)

    @dbus.service.method(CONTROL)
    def Release(self):
        for reply in self.access.held:
            reply(dbus.UInt32(0), dbus.Dictionary({}, signature="sv"))
        self.access.held = []

    @dbus.service.method(CONTROL, out_signature="u")
    def Asked(self):
        return dbus.UInt32(self.access.asked)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    access = Access(bus)
    Control(bus, access)
    for name in (BACKEND_NAME, CONTROL):
        bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    with open(sys.argv[1], "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()  # until the bus goes


if __name__ == "__main__":
    main()
