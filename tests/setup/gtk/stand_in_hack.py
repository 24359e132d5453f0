#!/usr/bin/python3
"""Stands in for the screen-saver hack in the Test button's test: records its process
id, covers the screen with a window of its own that takes the keyboard, then records
its arguments and the settings file it was given, and ends on the first key."""
import os
import shutil
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

log = os.environ["VG_STAND_IN_LOG"]
arguments = sys.argv[1:]
with open(log + ".pid.new", "w") as f:
    f.write(str(os.getpid()))
os.rename(log + ".pid.new", log + ".pid")


def record():
    """The arguments and the settings file, once the window takes the keys."""
    if "--settings" in arguments:
        shutil.copyfile(arguments[arguments.index("--settings") + 1], log + ".ini")
    with open(log + ".args.new", "w") as f:
        f.write("\n".join(arguments))
    os.rename(log + ".args.new", log + ".args")


def take_keys(widget, _event):
    seat = Gdk.Display.get_default().get_default_seat()
    if seat.grab(widget.get_window(), Gdk.SeatCapabilities.KEYBOARD, False, None, None, None,
                 None) != Gdk.GrabStatus.SUCCESS:
        GLib.timeout_add(20, lambda: take_keys(widget, None) and False)
        return False
    record()
    return False


# Without a window manager a popup window is placed and sized as asked.
window = Gtk.Window(type=Gtk.WindowType.POPUP)
screen = Gdk.Display.get_default().get_monitor(0).get_geometry()
window.move(0, 0)
window.set_default_size(screen.width, screen.height)
window.connect("map-event", take_keys)
window.connect("key-press-event", lambda *_: Gtk.main_quit())
window.show_all()
Gtk.main()
