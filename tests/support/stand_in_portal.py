#!/usr/bin/python3
# A stand-in for the desktop portal's screenshot interface on a private session
# bus, for the tests of the picker's portal path. It owns the portal's name and
# answers PickColor the way the test sets through its control interface
# (org.tintwell.StandIn on the name of the same name):
#   SetAnswer(["color", r, g, b])  response 0, results {"color": (r, g, b)}, the
#                                  numbers as text; ["color"] alone: 42, 111, 151
#   SetAnswer(["cancel"])          response 1
#   SetAnswer(["other"])           response 2 (the portal's "ended otherwise")
#   SetAnswer(["error"])           the call itself fails with a D-Bus error
#   SetAnswer(["never"])           the request is made but never answered
#   SetAnswer(["malformed"])       response 0 with a colour that is no (ddd)
#   SetVersion(n)                  the interface's version property
#   Gone()                         gives the portal's name up: no portal at all
#   Back()                         takes it again
#   Calls()                        how many PickColor calls came
#   LastCall()                     their last parent window and handle_token
#   SetPicture(["absent"])         Screenshot is not there (the default)
#   SetPicture(["file", path])     response 0, results {"uri": file://path}
#   SetPicture(["refuse"])         response 1
#   SetPicture(["error"])          the call itself fails with a D-Bus error
#   SetPicture(["never"])          the request is made but never answered
#   Shots()                        how many Screenshot calls came
#   ShotOptions()                  the last one's interactive option and token
#   Closed()                       how many requests were closed by the client
#   AnswerLast(path)               answers the last unanswered Screenshot now
# An answer is sent at once, before the call's own reply, as the quickest
# portal could: a client that subscribes late misses it.
#
#   stand_in_portal.py <ready-file>   writes the file once both names are owned
import sys

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

PORTAL_NAME = "org.freedesktop.portal.Desktop"
PORTAL_PATH = "/org/freedesktop/portal/desktop"
SCREENSHOT = "org.freedesktop.portal.Screenshot"
REQUEST = "org.freedesktop.portal.Request"
CONTROL = "org.tintwell.StandIn"
DEFAULT_ANSWER = ["color", 42 / 255, 111 / 255, 151 / 255]


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass

    def __init__(self, connection, path, portal):
        super().__init__(connection, path)
        self.portal = portal

    @dbus.service.method(REQUEST)
    def Close(self):
        self.portal.closed += 1
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PORTAL_PATH)
        self.answer = DEFAULT_ANSWER
        self.version = 2
        self.calls = 0
        self.last = ("", "")
        self.requests = []
        self.picture = ["absent"]
        self.shots = 0
        self.shot_options = (False, "")
        self.closed = 0
        self.unanswered = None

    def request(self, sender, token, fallback):
        name = token if token else fallback
        path = "%s/request/%s/%s" % (PORTAL_PATH, sender[1:].replace(".", "_"), name)
        request = Request(self.connection, path, self)
        self.requests.append(request)
        return request

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Screenshot(self, parent_window, options, sender):
        kind = self.picture[0]
        if kind == "absent":
            raise dbus.exceptions.DBusException(
                "no method Screenshot", name="org.freedesktop.DBus.Error.UnknownMethod")
        self.shots += 1
        token = str(options.get("handle_token", ""))
        self.shot_options = (bool(options.get("interactive", True)), token)
        if kind == "error":
            raise dbus.exceptions.DBusException(
                "the stand-in portal fails this call",
                name="org.freedesktop.portal.Error.Failed")
        request = self.request(sender, token, "stand_in_shot_%d" % self.shots)
        if kind == "file":
            request.Response(dbus.UInt32(0), {"uri": "file://" + self.picture[1]})
        elif kind == "refuse":
            request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        else:
            self.unanswered = request
        return request.__dbus_object_path__

    @dbus.service.method(SCREENSHOT, in_signature="sa{sv}", out_signature="o",
                         sender_keyword="sender")
    def PickColor(self, parent_window, options, sender):
        self.calls += 1
        token = str(options.get("handle_token", ""))
        self.last = (str(parent_window), token)
        kind = self.answer[0]
        if kind == "error":
            raise dbus.exceptions.DBusException(
                "the stand-in portal fails this call",
                name="org.freedesktop.portal.Error.Failed")
        request = self.request(sender, token, "stand_in_%d" % self.calls)
        path = request.__dbus_object_path__
        if kind == "color":
            color = dbus.Struct([dbus.Double(v) for v in self.answer[1:4]], signature="ddd")
            request.Response(dbus.UInt32(0), {"color": color})
        elif kind == "malformed":
            request.Response(dbus.UInt32(0), {"color": dbus.String("#2a6f97")})
        elif kind == "cancel":
            request.Response(dbus.UInt32(1), dbus.Dictionary({}, signature="sv"))
        elif kind == "other":
            request.Response(dbus.UInt32(2), dbus.Dictionary({}, signature="sv"))
        return dbus.ObjectPath(path)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, prop):
        if interface == SCREENSHOT and prop == "version":
            return dbus.UInt32(self.version)
        raise dbus.exceptions.DBusException(
            "no property %s.%s" % (interface, prop),
            name="org.freedesktop.DBus.Error.InvalidArgs")

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface == SCREENSHOT:
            return {"version": dbus.UInt32(self.version)}
        return dbus.Dictionary({}, signature="sv")


class Control(dbus.service.Object):
    def __init__(self, bus, portal):
        super().__init__(bus, "/org/tintwell/StandIn")
        self.bus = bus
        self.portal = portal

    @dbus.service.method(CONTROL, in_signature="as")
    def SetAnswer(self, answer):
        kind = str(answer[0])
        if kind == "color" and len(answer) == 1:
            self.portal.answer = DEFAULT_ANSWER
        else:
            self.portal.answer = [kind] + [float(v) for v in answer[1:]]

    @dbus.service.method(CONTROL, in_signature="u")
    def SetVersion(self, version):
        self.portal.version = int(version)

    @dbus.service.method(CONTROL)
    def Gone(self):
        self.bus.release_name(PORTAL_NAME)

    @dbus.service.method(CONTROL)
    def Back(self):
        self.bus.request_name(PORTAL_NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)

    @dbus.service.method(CONTROL, out_signature="u")
    def Calls(self):
        return dbus.UInt32(self.portal.calls)

    @dbus.service.method(CONTROL, out_signature="ss")
    def LastCall(self):
        return self.portal.last

    @dbus.service.method(CONTROL, in_signature="as")
    def SetPicture(self, picture):
        self.portal.picture = [str(v) for v in picture]

    @dbus.service.method(CONTROL, out_signature="u")
    def Shots(self):
        return dbus.UInt32(self.portal.shots)

    @dbus.service.method(CONTROL, out_signature="bs")
    def ShotOptions(self):
        return self.portal.shot_options

    @dbus.service.method(CONTROL, out_signature="u")
    def Closed(self):
        return dbus.UInt32(self.portal.closed)

    @dbus.service.method(CONTROL, in_signature="s")
    def AnswerLast(self, path):
        if self.portal.unanswered is not None:
            self.portal.unanswered.Response(dbus.UInt32(0), {"uri": "file://" + str(path)})
            self.portal.unanswered = None


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus)
    Control(bus, portal)
    for name in (PORTAL_NAME, CONTROL):
        bus.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
    with open(sys.argv[1], "w") as ready:
        ready.write("ready\n")
    GLib.MainLoop().run()  # until the bus goes


if __name__ == "__main__":
    main()
