#!/usr/bin/python3
# Input for a headless gnome-shell: mutter's RemoteDesktop session with a
# ScreenCast stream of the primary monitor (absolute pointer moves need the
# stream). Prints "ready" once the session runs, then reads lines as
# kwin_fake_input does: "move X Y" (layout pixels), "press", "release",
# "right", "key CODE" (a press and release of the Linux key code), answering
# "done" to each. Ends when its standard input closes.
# With "shot FILE [X Y W H]" on the command line instead, saves GNOME Shell's
# own screenshot (without the pointer) of the screen, or of that area, as
# FILE and ends: the shell answers only the owner of the name
# org.gnome.Screenshot.
import sys

import dbus
import dbus.mainloop.glib
from gi.repository import GLib

dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.SessionBus()

if len(sys.argv) in (3, 7) and sys.argv[1] == "shot":
    bus.request_name("org.gnome.Screenshot")
    shell = dbus.Interface(bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot"),
                           "org.gnome.Shell.Screenshot")
    if len(sys.argv) == 7:
        ok, _ = shell.ScreenshotArea(*(int(a) for a in sys.argv[3:7]), False, sys.argv[2])
    else:
        ok, _ = shell.Screenshot(False, False, sys.argv[2])
    sys.exit(0 if ok else 1)

BTN_LEFT, BTN_RIGHT = 0x110, 0x111
remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"),
                        "org.gnome.Mutter.RemoteDesktop")
session_path = remote.CreateSession()
session_object = bus.get_object("org.gnome.Mutter.RemoteDesktop", session_path)
session = dbus.Interface(session_object, "org.gnome.Mutter.RemoteDesktop.Session")
session_id = session_object.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                dbus_interface="org.freedesktop.DBus.Properties")
cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                      "org.gnome.Mutter.ScreenCast")
cast_path = cast.CreateSession({"remote-desktop-session-id": session_id})
cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
                              "org.gnome.Mutter.ScreenCast.Session")
stream = cast_session.RecordMonitor("", {})
session.Start()
loop = GLib.MainLoop()


def started(node_id):
    print("ready", flush=True)
    loop.quit()


bus.add_signal_receiver(started, "PipeWireStreamAdded", "org.gnome.Mutter.ScreenCast.Stream", path=stream)
GLib.timeout_add(10000, loop.quit)
loop.run()

for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    if words[0] == "move" and len(words) == 3:
        session.NotifyPointerMotionAbsolute(stream, float(words[1]), float(words[2]))
    elif words[0] in ("press", "release"):
        session.NotifyPointerButton(BTN_LEFT, words[0] == "press")
    elif words[0] == "right":
        session.NotifyPointerButton(BTN_RIGHT, True)
        session.NotifyPointerButton(BTN_RIGHT, False)
    elif words[0] == "key" and len(words) == 2:
        session.NotifyKeyboardKeycode(dbus.UInt32(int(words[1])), True)
        session.NotifyKeyboardKeycode(dbus.UInt32(int(words[1])), False)
    else:
        continue
    print("done", flush=True)
session.Stop()
