#!/usr/bin/python3
# KWin's own picture of the whole desktop (org.kde.KWin.ScreenShot2,
# CaptureWorkspace, in device pixels, without the pointer), or with
# X Y W H after the file of that area of the layout (CaptureArea), written
# as a PPM to the file $1. KWin answers only a program its desktop file allows
# (X-KDE-DBUS-Restricted-Interfaces), or anyone when started with
# KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 (the tests' private KWin).
import os
import sys

import dbus

bus = dbus.SessionBus()
shot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"), "org.kde.KWin.ScreenShot2")
read, write = os.pipe()
options = {"native-resolution": True, "include-cursor": False}
if len(sys.argv) == 6:
    x, y, w, h = (int(a) for a in sys.argv[2:6])
    meta = shot.CaptureArea(x, y, dbus.UInt32(w), dbus.UInt32(h), options, dbus.types.UnixFd(write))
else:
    meta = shot.CaptureWorkspace(options, dbus.types.UnixFd(write))
os.close(write)
data = b""
while True:
    chunk = os.read(read, 1 << 20)
    if not chunk:
        break
    data += chunk
width, height, stride = int(meta["width"]), int(meta["height"]), int(meta["stride"])
# QImage's 32-bit formats, little-endian: B, G, R, A (or X) in memory.
rows = []
for y in range(height):
    row = data[y * stride:y * stride + width * 4]
    pixels = bytearray(width * 3)
    pixels[0::3] = row[2::4]
    pixels[1::3] = row[1::4]
    pixels[2::3] = row[0::4]
    rows.append(bytes(pixels))
with open(sys.argv[1], "wb") as out:
    out.write(b"P6\n%d %d\n255\n" % (width, height))
    out.writelines(rows)
