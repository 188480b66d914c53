#!/usr/bin/python3
# A desktop notification service on the session bus for the checks: each
# Notify call is appended to the file named by argv[1] as one line
# "urgency|summary|body", and the file argv[2] is created once the name is
# owned, so that the check knows the service is there.
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


class Notifications(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.next_id = 1

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i",
                         out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        urgency = int(hints.get("urgency", -1))
        with open(self.log, "a") as f:
            f.write("%d|%s|%s\n" % (urgency, summary, body.replace("\n", " ")))
        self.next_id += 1
        return self.next_id - 1

    @dbus.service.method("org.freedesktop.Notifications", out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method("org.freedesktop.Notifications", out_signature="ssss")
    def GetServerInformation(self):
        return ("check", "ostrel", "1", "1.2")


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()
name = dbus.service.BusName("org.freedesktop.Notifications", bus)
service = Notifications(bus, sys.argv[1])
open(sys.argv[2], "w").close()
GLib.MainLoop().run()
