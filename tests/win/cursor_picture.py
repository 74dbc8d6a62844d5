#!/usr/bin/python3
"""Tells which of the game's cursor pictures the X server's cursor ($DISPLAY) shows, for the
Windows edition's flow tests: cursor_picture.py RESOURCES ID... prints the ID of the picture
(RESOURCES/ID.png) whose opaque pixels have the mean colour nearest to the cursor's, or "other"
when none is near (Wine's arrow, say). The cursor is read with XFixesGetCursorImage through
libX11 and libXfixes."""
import ctypes
import os
import sys

from PIL import Image


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short),
                ("width", ctypes.c_ushort), ("height", ctypes.c_ushort),
                ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong),
                ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def mean(pixels):
    """The mean colour of the opaque ones of (r, g, b, a) pixels; None when there is none."""
    opaque = [p for p in pixels if p[3] == 255]
    return [sum(p[i] for p in opaque) / len(opaque) for i in range(3)] if opaque else None


def screen_cursor():
    x11 = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise SystemExit("cannot open the display")
    image = xfixes.XFixesGetCursorImage(display).contents
    argb = [image.pixels[i] & 0xFFFFFFFF for i in range(image.width * image.height)]
    return [((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24) for p in argb]


resources, ids = sys.argv[1], sys.argv[2:]
seen = mean(screen_cursor())
best, distance = "other", 30.0 ** 2 * 3
for picture in ids:
    colour = mean(Image.open(os.path.join(resources, picture + ".png")).convert("RGBA").getdata())
    d = sum((a - b) ** 2 for a, b in zip(colour, seen)) if seen and colour else distance
    if d < distance:
        best, distance = picture, d
print(best)
