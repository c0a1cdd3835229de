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
#   SetCast(["absent"])            ScreenCast is not there (the default)
#   SetCast(["stream", w, h])      version 4; Start answers one stream of node
#                                  42 at (0, 0) of w x h and a new restore
#                                  token; the PipeWire remote never answers
#   SetCast(["stream", w, h, node, socket])  the same with that node, and the
#                                  remote connected to PipeWire's socket
#   SetCast(["refuse"])            SelectSources answers response 1
#   CastOptions()                  the last SelectSources' options, key=value
#   Casts()                        [sessions made, sessions closed, tokens given]
#   EndCast()                      ends the open sessions from the desktop's side
# An answer is sent at once, before the call's own reply, as the quickest
# portal could: a client that subscribes late misses it.
#
#   stand_in_portal.py <ready-file>   writes the file once both names are owned
import socket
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
SCREENCAST = "org.freedesktop.portal.ScreenCast"
SESSION = "org.freedesktop.portal.Session"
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


class Session(dbus.service.Object):
    def __init__(self, connection, path, portal):
        super().__init__(connection, path)
        self.portal = portal

    @dbus.service.signal(SESSION, signature="a{sv}")
    def Closed(self, details):
        pass

    @dbus.service.method(SESSION)
    def Close(self):
        self.portal.sessions_closed += 1
        self.portal.open_sessions.remove(self)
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
        self.cast = ["absent"]
        self.cast_options = {}
        self.sessions = 0
        self.sessions_closed = 0
        self.tokens = 0
        self.remotes = []
        self.open_sessions = []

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

    def cast_present(self):
        if self.cast[0] == "absent":
            raise dbus.exceptions.DBusException(
                "no screen cast", name="org.freedesktop.DBus.Error.UnknownMethod")

    @dbus.service.method(SCREENCAST, in_signature="a{sv}", out_signature="o",
                         sender_keyword="sender")
    def CreateSession(self, options, sender):
        self.cast_present()
        self.sessions += 1
        token = str(options.get("handle_token", ""))
        session_token = str(options.get("session_handle_token", "s%d" % self.sessions))
        path = "%s/session/%s/%s" % (PORTAL_PATH, sender[1:].replace(".", "_"), session_token)
        self.open_sessions.append(Session(self.connection, path, self))
        request = self.request(sender, token, "cast_%d" % self.sessions)
        request.Response(dbus.UInt32(0), {"session_handle": dbus.String(path)})
        return request.__dbus_object_path__

    @dbus.service.method(SCREENCAST, in_signature="oa{sv}", out_signature="o",
                         sender_keyword="sender")
    def SelectSources(self, session, options, sender):
        self.cast_present()
        self.cast_options = {str(k): str(int(v) if isinstance(v, (dbus.Boolean, dbus.UInt32)) else v)
                             for k, v in options.items()}
        request = self.request(sender, str(options.get("handle_token", "")), "select")
        refused = self.cast[0] == "refuse"
        request.Response(dbus.UInt32(1 if refused else 0), dbus.Dictionary({}, signature="sv"))
        return request.__dbus_object_path__

    @dbus.service.method(SCREENCAST, in_signature="osa{sv}", out_signature="o",
                         sender_keyword="sender")
    def Start(self, session, parent_window, options, sender):
        self.cast_present()
        self.tokens += 1
        width, height = (int(v) for v in self.cast[1:3])
        node = int(self.cast[3]) if len(self.cast) > 3 else 42
        stream = dbus.Struct([dbus.UInt32(node), dbus.Dictionary({
            "position": dbus.Struct([dbus.Int32(0), dbus.Int32(0)], signature="ii"),
            "size": dbus.Struct([dbus.Int32(width), dbus.Int32(height)], signature="ii"),
            "source_type": dbus.UInt32(1)}, signature="sv")], signature="ua{sv}")
        request = self.request(sender, str(options.get("handle_token", "")), "start")
        request.Response(dbus.UInt32(0), {
            "streams": dbus.Array([stream], signature="(ua{sv})"),
            "restore_token": dbus.String("token-%d" % self.tokens)})
        return request.__dbus_object_path__

    @dbus.service.method(SCREENCAST, in_signature="oa{sv}", out_signature="h")
    def OpenPipeWireRemote(self, session, options):
        self.cast_present()
        if len(self.cast) > 4:
            theirs = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            theirs.connect(self.cast[4])
        else:
            ours, theirs = socket.socketpair()
            self.remotes.append(ours)  # kept open, never answered: no frames
        fd = dbus.types.UnixFd(theirs)
        theirs.close()
        return fd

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
        if interface == SCREENCAST and self.cast[0] != "absent":
            return {"version": dbus.UInt32(4), "AvailableSourceTypes": dbus.UInt32(1),
                    "AvailableCursorModes": dbus.UInt32(7)}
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


    @dbus.service.method(CONTROL, in_signature="as")
    def SetCast(self, cast):
        self.portal.cast = [str(v) for v in cast]

    @dbus.service.method(CONTROL, out_signature="as")
    def CastOptions(self):
        return dbus.Array(["%s=%s" % item for item in sorted(self.portal.cast_options.items())],
                          signature="s")

    @dbus.service.method(CONTROL)
    def EndCast(self):
        for session in list(self.portal.open_sessions):
            session.Closed(dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(CONTROL, out_signature="au")
    def Casts(self):
        p = self.portal
        return dbus.Array([p.sessions, p.sessions_closed, p.tokens], signature="u")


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
