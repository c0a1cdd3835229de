#!/usr/bin/python3
# A stand-in for the desktop's ScreenCast backend, behind the real portal's
# frontend: it grants one monitor, the test's PipeWire stream, without asking
# anyone. It owns org.freedesktop.impl.portal.desktop.tintwellcast and keeps
# what the frontend asked in a status file (JSON), rewritten after each call:
#   sessions, closed        sessions made and closed
#   restored                how many SelectSources brought back restore data
#   options                 the last SelectSources' options
# The file TINTWELL_CAST_ANSWER in the status file's folder, when it holds
# "refuse", makes SelectSources answer response 1.
#
#   stand_in_screencast.py <node> <width> <height> <status-file> <ready-file>
#
# width x height is the monitor's size in the desktop's coordinates, which
# the stream's pictures may exceed (a scaled monitor).
import json
import os
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BACKEND_NAME = "org.freedesktop.impl.portal.desktop.tintwellcast"
BACKEND_PATH = "/org/freedesktop/portal/desktop"
SCREENCAST = "org.freedesktop.impl.portal.ScreenCast"
SESSION = "org.freedesktop.impl.portal.Session"


class Session(dbus.service.Object):
    def __init__(self, connection, path, backend):
        super().__init__(connection, path)
        self.backend = backend

    @dbus.service.signal(SESSION, signature="")
    def Closed(self):
        pass

    @dbus.service.method(SESSION)
    def Close(self):
        self.backend.status["closed"] += 1
        self.backend.save()
        self.remove_from_connection()


class ScreenCast(dbus.service.Object):
    def __init__(self, bus, node, width, height, status_path):
        super().__init__(bus, BACKEND_PATH)
        self.node, self.width, self.height = node, width, height
        self.status_path = status_path
        self.status = {"sessions": 0, "closed": 0, "restored": 0, "options": {}}
        self.save()

    def save(self):
        with open(self.status_path + ".part", "w") as f:
            json.dump(self.status, f)
        os.rename(self.status_path + ".part", self.status_path)

    def refusing(self):
        path = os.path.join(os.path.dirname(self.status_path), "TINTWELL_CAST_ANSWER")
        try:
            with open(path) as f:
                return f.read().strip() == "refuse"
        except OSError:
            return False

    @dbus.service.method(SCREENCAST, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session_handle, app_id, options):
        Session(self.connection, session_handle, self)
        self.status["sessions"] += 1
        self.save()
        return dbus.UInt32(0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(SCREENCAST, in_signature="oosa{sv}", out_signature="ua{sv}")
    def SelectSources(self, handle, session_handle, app_id, options):
        self.status["options"] = {str(k): str(v) for k, v in options.items()
                                  if str(k) != "restore_data"}
        if "restore_data" in options:
            self.status["restored"] += 1
        self.save()
        return dbus.UInt32(1 if self.refusing() else 0), dbus.Dictionary({}, signature="sv")

    @dbus.service.method(SCREENCAST, in_signature="oossa{sv}", out_signature="ua{sv}")
    def Start(self, handle, session_handle, app_id, parent_window, options):
        stream = dbus.Struct([dbus.UInt32(self.node), dbus.Dictionary({
            "position": dbus.Struct([dbus.Int32(0), dbus.Int32(0)], signature="ii"),
            "size": dbus.Struct([dbus.Int32(self.width), dbus.Int32(self.height)],
                                signature="ii"),
            "source_type": dbus.UInt32(1)}, signature="sv")], signature="ua{sv}")
        restore = dbus.Struct([dbus.String("tintwell-stand-in"), dbus.UInt32(1),
                               dbus.String("monitor", variant_level=1)], signature="suv")
        return dbus.UInt32(0), dbus.Dictionary({
            "streams": dbus.Array([stream], signature="(ua{sv})"),
            "persist_mode": dbus.UInt32(2),
            "restore_data": restore}, signature="sv")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        return self.GetAll(interface)[prop]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(4), "AvailableSourceTypes": dbus.UInt32(1),
                "AvailableCursorModes": dbus.UInt32(7)}


def main():
    node, width, height, status_path, ready_path = sys.argv[1:6]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    ScreenCast(bus, int(node), int(width), int(height), status_path)
    bus.request_name(BACKEND_NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    with open(ready_path, "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()  # until the bus goes


if __name__ == "__main__":
    main()
