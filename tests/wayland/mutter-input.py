#!/usr/bin/python3
"""Input into a running mutter through its remote-desktop interface on the session bus
(mutter's headless backend has no input devices of its own).

    mutter-input.py ACTION [ACTION ...]

ACTION: key:KEYSYM (hex; a press and release), keycode:CODE (an evdev key code, decimal; a
press and release), move:DX,DY (the pointer moved by so many
pixels), wait:SECONDS.
"""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

NAME = "org.gnome.Mutter.RemoteDesktop"
SESSION = NAME + ".Session"


def call(bus, path, interface, method, arguments=None, reply=None):
    return bus.call_sync(NAME, path, interface, method, arguments,
                         GLib.VariantType(reply) if reply else None,
                         Gio.DBusCallFlags.NONE, 30000, None)


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    (session,) = call(bus, "/org/gnome/Mutter/RemoteDesktop", NAME, "CreateSession",
                      reply="(o)").unpack()
    call(bus, session, SESSION, "Start")
    try:
        for action in sys.argv[1:]:
            kind, _, value = action.partition(":")
            if kind == "key":
                keysym = int(value, 16)
                for pressed in (True, False):
                    call(bus, session, SESSION, "NotifyKeyboardKeysym",
                         GLib.Variant("(ub)", (keysym, pressed)))
            elif kind == "keycode":
                for pressed in (True, False):
                    call(bus, session, SESSION, "NotifyKeyboardKeycode",
                         GLib.Variant("(ub)", (int(value), pressed)))
            elif kind == "move":
                dx, dy = (float(n) for n in value.split(","))
                call(bus, session, SESSION, "NotifyPointerMotionRelative",
                     GLib.Variant("(dd)", (dx, dy)))
            elif kind == "wait":
                time.sleep(float(value))
            else:
                raise SystemExit(f"mutter-input: unknown action '{action}'")
    finally:
        call(bus, session, SESSION, "Stop")


if __name__ == "__main__":
    main()
