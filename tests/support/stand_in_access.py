#!/usr/bin/python3
# A stand-in for the desktop's Access dialog backend: the portal's frontend
# offers the Screenshot interface only where an Access backend is there. It
# owns org.freedesktop.impl.portal.desktop.tintwell and allows what it is
# asked (the frontend asks nothing of programs that run outside a sandbox).
#
#   stand_in_access.py <ready-file>   writes the file once its name is owned
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BACKEND_NAME = "org.freedesktop.impl.portal.desktop.tintwell"
BACKEND_PATH = "/org/freedesktop/portal/desktop"
ACCESS = "org.freedesktop.impl.portal.Access"


class Access(dbus.service.Object):
    @dbus.service.method(ACCESS, in_signature="osssssa{sv}", out_signature="ua{sv}")
    def AccessDialog(self, handle, app_id, parent_window, title, subtitle, body, options):
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    Access(bus, BACKEND_PATH)
    bus.request_name(BACKEND_NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    with open(sys.argv[1], "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()  # until the bus goes


if __name__ == "__main__":
    main()
