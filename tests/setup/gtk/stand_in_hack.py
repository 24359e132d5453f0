#!/usr/bin/python3
"""Stands in for the screen-saver hack in the Test button's test: records its
arguments and the settings file it was given, covers the screen with a window of
its own and ends on the first key."""
import os
import shutil
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

log = os.environ["VG_STAND_IN_LOG"]
arguments = sys.argv[1:]
if "--settings" in arguments:
    shutil.copyfile(arguments[arguments.index("--settings") + 1], log + ".ini")
with open(log + ".args", "w") as f:
    f.write("\n".join(arguments))

# Without a window manager a popup window is placed and sized as asked.
window = Gtk.Window(type=Gtk.WindowType.POPUP)
screen = Gdk.Display.get_default().get_monitor(0).get_geometry()
window.move(0, 0)
window.set_default_size(screen.width, screen.height)
window.set_title("stand-in hack")
window.connect("key-press-event", lambda *_: Gtk.main_quit())
window.show_all()
Gdk.Display.get_default().get_default_seat().grab(
    window.get_window(), Gdk.SeatCapabilities.KEYBOARD, False, None, None, None, None)
Gtk.main()
