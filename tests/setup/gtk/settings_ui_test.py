#!/usr/bin/python3
"""vindelgang-settings driven as a user drives it: real mouse clicks and key presses
(xdotool) on the controls that the accessibility interface (AT-SPI) finds by their
names in the control table, in an X server of its own, with real settings files.

Run by run-ui-tests.sh, which provides the X server, the session bus and these
variables: VG_SETTINGS_PROGRAM, VG_WRITE_SETTINGS (the reference writer),
VG_STAND_IN_HACK and, when the real hack is built, VG_HACK.
"""
import ctypes
import faulthandler
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import pyatspi

PROGRAM = os.environ["VG_SETTINGS_PROGRAM"]
WRITE_SETTINGS = os.environ["VG_WRITE_SETTINGS"]
STAND_IN_HACK = os.environ["VG_STAND_IN_HACK"]
HACK = os.environ.get("VG_HACK", "")
# Where the daemon's standard settings are installed (Debian's xscreensaver package).
DAEMON_DEFAULTS = "/etc/X11/app-defaults/XScreenSaver"

DANISH = {
    "OKButton": "Ok", "AnnullerButton": "Annuller", "TestButton": "Test",
    "VaelgSprogLabel": "Vælg sprog:", "BilledePauseMinLabel": "Minutter:",
    "SolveCheckBox": "Løs labyrint", "VandretFeltSizeLabel": "Vandret felt størrelse",
    "BaggrundVaegButton": "Baggrund væg", "HastighedHurtigLabel": "Hurtig",
    "MultiFarverCheckBox": "Multi-farver/multi-gråtoner (ellers kun den valgte farve)",
    "AddToXScreenSaverButton": "Føj til XScreenSaver", "SkaermeLabel": "Skærme:",
}
ENGLISH = {
    "OKButton": "Ok", "AnnullerButton": "Cancel", "TestButton": "Test",
    "VaelgSprogLabel": "Choose language:", "BilledePauseMinLabel": "Minuts:",
    "SolveCheckBox": "Solve labyrinth", "VandretFeltSizeLabel": "Horizontal size",
    "BaggrundVaegButton": "Backgr. border", "HastighedHurtigLabel": "Fast",
    "MultiFarverCheckBox": "Multi-colours/multi-grays (else only the chosen colour)",
    "AddToXScreenSaverButton": "Add to XScreenSaver", "SkaermeLabel": "Monitors:",
}
DANISH_TABS = ["Indstillinger 1", "Indstillinger 2", "Om"]
ENGLISH_TABS = ["Settings 1", "Settings 2", "About"]
DANISH_MONITOR_ITEMS = ["En labyrint på hver skærm", "Én labyrint over alle skærme",
                        "Kun den primære skærm"]
ENGLISH_MONITOR_ITEMS = ["One maze on each monitor", "One maze across all monitors",
                         "Primary monitor only"]
# Group boxes show their caption as the panel's name.
DANISH_GROUPS = {"StoerrelseGroupBox": "Størrelse", "KrumningGroupBox": "Labyrint krumning"}
ENGLISH_GROUPS = {"StoerrelseGroupBox": "Size", "KrumningGroupBox": "Labyrinth bending"}


def wait_for(predicate, what, timeout=30.0):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def running(pid):
    """Whether the process runs; one that ended and waits for its parent does not."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def screen_pixel(x, y):
    return subprocess.run(["/usr/bin/import", "-window", "root", "-crop", f"1x1+{x}+{y}",
                           "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout


def window_titles(pattern):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                           capture_output=True, text=True).stdout.split()
    return [subprocess.run(["xdotool", "getwindowname", w], capture_output=True,
                           text=True).stdout.strip() for w in found]


def press_close_box(window_name):
    """Asks the window to close as a window manager's close box does (WM_DELETE_WINDOW)."""
    window = int(subprocess.run(["xdotool", "search", "--name", window_name], check=True,
                                capture_output=True, text=True).stdout.split()[0])
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_Event)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    event = _Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def keyboard_held_by_another_client():
    """Whether another client grabs the keyboard: a grab of our own is refused then
    (AlreadyGrabbed); one that succeeds is let go at once."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_ulong]
    x11.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return False
    try:
        grab_mode_async, current_time, already_grabbed = 1, 0, 1
        result = x11.XGrabKeyboard(display, x11.XDefaultRootWindow(display), 0,
                                   grab_mode_async, grab_mode_async, current_time)
        if result != already_grabbed:
            x11.XUngrabKeyboard(display, current_time)
        return result == already_grabbed
    finally:
        x11.XCloseDisplay(display)


def ini(values, line_end="\r\n"):
    """A settings file's text: [Vindelgang] with the given keys, in the given order."""
    lines = ["[Vindelgang]"] + [f"{k}={v}" for k, v in values.items()]
    return line_end.join(lines) + line_end


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data.encode("utf-8") if isinstance(data, str) else data)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class SettingsProgram:
    """One run of the program with its own HOME and configuration folder."""

    def __init__(self, program, env):
        self.proc = subprocess.Popen([program], env=env)
        try:
            self.app = wait_for(self._find_app, "the program on the accessibility bus", 20)
        except AssertionError:
            # A program that came up while the accessibility registry was still
            # starting is not listed; a second start is.
            self.close()
            self.proc = subprocess.Popen([program], env=env)
            self.app = wait_for(self._find_app, "the program on the accessibility bus", 30)
        self.frame = wait_for(lambda: self._child_frame("Vindelgang Setup"), "the window")
        self._ids = {}

    def _find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == self.proc.pid:
                    return app
            except Exception:
                pass
        return None

    def _child_frame(self, name):
        for window in self.app:
            if window is not None and window.name == name:
                return window
        return None

    def dialogs(self):
        """The message boxes and colour choosers open over the window."""
        return [w for w in self.app if w is not None and w.getRoleName() in ("alert", "dialog")]

    def control(self, name):
        if name not in self._ids:
            found = pyatspi.utils.findDescendant(self.frame, lambda a: a.accessibleId == name)
            if found is None:
                raise AssertionError("no control " + name)
            self._ids[name] = found
        return self._ids[name]

    # What a user sees.
    def caption(self, name):
        return self.control(name).name

    def value(self, name):
        return round(self.control(name).queryValue().currentValue)

    def checked(self, name):
        return self.control(name).getState().contains(pyatspi.STATE_CHECKED)

    def swatch(self, name):
        return self.control(name).description

    def items(self, name):
        """A drop-down list's items (its menu's, in order)."""
        menu = self.control(name)[0]
        return [item.name for item in menu]

    def tabs(self):
        return [tab.name for tab in self.control("SetupPageControl")]

    def sensitive(self):
        return self.frame.getState().contains(pyatspi.STATE_SENSITIVE)

    def extents(self, accessible):
        e = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    # What a user does.
    def click(self, accessible):
        x, y, w, h = self.extents(accessible)
        xdotool("mousemove", x + w // 2, y + h // 2, "click", 1)

    PAGES = ["Options1TabSheet", "Options2TabSheet", "AboutTabSheet"]

    def show_page(self, index):
        # Tabs move when their captions change and the window lays itself out anew
        # a moment later: a click that lands on the old place is made again.
        page = self.control(self.PAGES[index])
        for _ in range(5):
            if page.getState().contains(pyatspi.STATE_SHOWING):
                return
            self.click(self.control("SetupPageControl")[index])
            try:
                wait_for(lambda: page.getState().contains(pyatspi.STATE_SHOWING), "", 2.0)
            except AssertionError:
                pass
        raise AssertionError("page %d does not show" % index)

    def press(self, name):
        self.click(self.control(name))

    def type_into(self, name, text, then="Tab"):
        self.click(self.control(name))
        wait_for(lambda: self.control(name).getState().contains(pyatspi.STATE_FOCUSED), "focus")
        xdotool("key", "ctrl+a")
        if text:
            xdotool("type", text)
        else:
            xdotool("key", "BackSpace")
        xdotool("key", then)

    def pick_language(self, item):
        self.show_page(2)
        combo = self.control("SprogComboBox")
        self.click(combo)
        entry = wait_for(
            lambda: pyatspi.utils.findDescendant(
                combo, lambda a: a.getRoleName() == "menu item" and a.name == item
                and a.getState().contains(pyatspi.STATE_SHOWING)),
            "the item " + item)
        self.click(entry)
        wait_for(lambda: combo.name == item, "the box showing " + item)

    def capture(self, name):
        """The control's pixels as they are on the screen: (width, height, RGB bytes)."""
        x, y, w, h = self.extents(self.control(name))
        raw = subprocess.run(["/usr/bin/import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}",
                              "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        return w, h, raw

    def wait_exit(self, timeout=30.0):
        return self.proc.wait(timeout)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class SettingsTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vg-ui-")
        self.home = os.path.join(self.folder, "home")
        self.config = os.path.join(self.folder, "config")
        os.makedirs(self.home)
        self.file = os.path.join(self.config, "vindelgang", "Vindelgang.ini")
        self.hack_log = os.path.join(self.folder, "hack")
        # The program's temporary folder, to see that a Test leaves nothing there.
        self.tmp = os.path.join(self.folder, "tmp")
        os.makedirs(self.tmp)
        # A copy of the program, with the hack it runs beside it (where it looks first).
        bin_folder = os.path.join(self.folder, "bin")
        os.makedirs(bin_folder)
        self.program_copy = os.path.join(bin_folder, "vindelgang-settings")
        shutil.copy2(PROGRAM, self.program_copy)
        self.hack = os.path.join(bin_folder, "vindelgang")
        os.symlink(STAND_IN_HACK, self.hack)
        self.env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=self.config,
                        VG_STAND_IN_LOG=self.hack_log, TMPDIR=self.tmp)
        self.program = None

    def tearDown(self):
        if self.program:
            self.program.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, file_text=None, loaded=("VandretFeltSizeSpinEdit", 15)):
        """Starts the program on the given file and waits until it shows its values."""
        if file_text is not None:
            write_bytes(self.file, file_text)
        self.program = SettingsProgram(self.program_copy, self.env)
        if loaded:
            name, value = loaded
            wait_for(lambda: self.program.value(name) == value, "the file's values")
        return self.program

    def reference(self, record, start_from=None):
        """What WriteSettings writes for `record` into a copy of `start_from`."""
        record_file = os.path.join(self.folder, "record.ini")
        target = os.path.join(self.folder, "reference.ini")
        write_bytes(record_file, ini(record))
        if os.path.exists(target):
            os.remove(target)
        if start_from is not None:
            write_bytes(target, start_from)
        subprocess.run([WRITE_SETTINGS, record_file, target], check=True)
        return read_bytes(target)

    def expect_captions(self, p, captions, tabs, groups):
        for name, caption in captions.items():
            self.assertEqual(p.caption(name), caption, name)
        self.assertEqual(p.tabs(), tabs)
        self.assertEqual(p.items("SkaermeComboBox"),
                         DANISH_MONITOR_ITEMS if tabs == DANISH_TABS else ENGLISH_MONITOR_ITEMS)
        for name, caption in groups.items():
            self.assertEqual(p.caption(name), caption, name)

    def message(self, p):
        box = wait_for(lambda: p.dialogs(), "a message box")[0]
        texts = [a.name for a in pyatspi.utils.findAllDescendants(
            box, lambda a: a.getRoleName() == "label") if a.name]
        return box, texts


class ShowsTheFile(SettingsTest):
    def test_values_out_of_range_are_shown_at_the_nearest_end(self):
        p = self.start(ini({
            "Sprog": "dansk", "PauseSek": 75, "PauseMin": -4, "Baggrundsfarve": "$00336699",
            "BeholdForrige": 1, "FeltSizeVandret": 500, "FeltSizeLodret": 0,
            "VaegTykkelse": 7, "BaggrundFelt": "$00000080", "LoesFarve": "$80000008",
            "Hastighed": 9, "MultiFarver": 0, "FarveStep": 0, "Krumning": 31, "Skaerme": 2,
        }), loaded=("VandretFeltSizeSpinEdit", 100))
        expected_values = {
            "BilledePauseSekSpinEdit": 60, "BilledePauseMinSpinEdit": 0,
            "VandretFeltSizeSpinEdit": 100, "LodretFeltSizeSpinEdit": 1,
            "VaegTykkelseSpinEdit": 7, "HastighedTrackBar": 6, "FarveStepTrackBar": 1,
            "KrumningTrackBar": 30,
        }
        for name, value in expected_values.items():
            self.assertEqual(p.value(name), value, name)
        self.assertTrue(p.checked("BilledeBeholdForrigeCheckBox"))
        self.assertFalse(p.checked("MultiFarverCheckBox"))
        self.assertTrue(p.checked("VisFarverCheckBox"))
        self.assertFalse(p.checked("SkrivebordsFarveCheckBox"))
        self.assertEqual(p.swatch("BaggrundsFarveShape"), "#996633")
        self.assertEqual(p.swatch("BaggrundFeltShape"), "#800000")
        self.assertEqual(p.swatch("SolveFarveShape"), "#000000")  # system colour 8, window text
        self.assertEqual(p.caption("SprogComboBox"), "Dansk")
        self.assertEqual(p.caption("SkaermeComboBox"), "Kun den primære skærm")
        self.expect_captions(p, DANISH, DANISH_TABS, DANISH_GROUPS)

    def test_no_file_shows_the_defaults_in_english(self):
        p = self.start()
        self.assertEqual(p.value("BilledePauseSekSpinEdit"), 10)
        self.assertEqual(p.value("FarveStepTrackBar"), 10)
        self.assertTrue(p.checked("SolveCheckBox"))
        self.assertEqual(p.caption("SprogComboBox"), "English")
        self.expect_captions(p, ENGLISH, ENGLISH_TABS, ENGLISH_GROUPS)

    def test_a_language_neither_item_names_selects_none_and_shows_english(self):
        p = self.start(ini({"Sprog": "Deutsch", "FeltSizeVandret": 16}),
                       loaded=("VandretFeltSizeSpinEdit", 16))
        self.assertEqual(p.caption("SprogComboBox"), "")
        self.expect_captions(p, ENGLISH, ENGLISH_TABS, ENGLISH_GROUPS)
        p.press("OKButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file),
                         self.reference({"Sprog": "", "FeltSizeVandret": 16},
                                        ini({"Sprog": "Deutsch", "FeltSizeVandret": 16})))

    def test_a_bad_colour_is_reported_and_the_designed_values_stay(self):
        p = self.start(ini({"Sprog": "English", "PauseSek": 30, "Baggrundsfarve": "red",
                            "FeltSizeVandret": 40}), loaded=None)
        box, texts = self.message(p)
        self.assertEqual(window_titles("^Vindelgang$"), ["Vindelgang"])
        self.assertIn("'red' is not a valid integer value.", texts)
        p.click(pyatspi.utils.findDescendant(box, lambda a: a.getRoleName() == "push button"))
        wait_for(lambda: not p.dialogs(), "the message box to close")
        # The first activation stopped at the error: designed values and Danish captions.
        self.assertEqual(p.value("BilledePauseSekSpinEdit"), 10)
        self.assertEqual(p.value("VandretFeltSizeSpinEdit"), 10)
        self.expect_captions(p, DANISH, DANISH_TABS, DANISH_GROUPS)

    def test_a_bad_colour_is_quoted_with_its_letters_in_either_code_page(self):
        # As a file brought over from Windows holds it (Windows-1252), and as today's
        # editors write it (UTF-8).
        for colour in (b"r\xf8d", b"r\xc3\xb8d"):
            with self.subTest(colour=colour):
                p = self.start(b"[Vindelgang]\r\nBaggrundsfarve=" + colour + b"\r\n",
                               loaded=None)
                box, texts = self.message(p)
                self.assertIn("'r\u00f8d' is not a valid integer value.", texts)
                p.click(pyatspi.utils.findDescendant(
                    box, lambda a: a.getRoleName() == "push button"))
                wait_for(lambda: not p.dialogs(), "the message box to close")
                p.close()

    def test_without_xdg_config_home_the_file_in_the_home_folder_is_read(self):
        del self.env["XDG_CONFIG_HOME"]
        self.file = os.path.join(self.home, ".config", "vindelgang", "Vindelgang.ini")
        p = self.start(ini({"FeltSizeVandret": 42}), loaded=("VandretFeltSizeSpinEdit", 42))
        self.assertEqual(p.value("LodretFeltSizeSpinEdit"), 15)


class Captions(SettingsTest):
    def test_picking_a_language_switches_every_caption_both_ways(self):
        p = self.start(ini({"Sprog": "English", "FeltSizeVandret": 20}),
                       loaded=("VandretFeltSizeSpinEdit", 20))
        self.expect_captions(p, ENGLISH, ENGLISH_TABS, ENGLISH_GROUPS)
        p.pick_language("Dansk")
        self.expect_captions(p, DANISH, DANISH_TABS, DANISH_GROUPS)
        p.pick_language("English")
        self.expect_captions(p, ENGLISH, ENGLISH_TABS, ENGLISH_GROUPS)
        self.assertEqual(p.caption("SprogComboBox"), "English")


class Saving(SettingsTest):
    USER_FILE = ("; kept as it is\r\n[Vindelgang]\r\nSprog=dansk\r\nPauseSek=75\r\n"
                 "FeltSizeVandret=20\r\nEgenNoegle=behold mig\r\nKrumning=31\r\nSkaerme=9\r\n"
                 "[Andet]\r\nx=1\r\n")

    def test_ok_writes_what_write_settings_writes_for_the_values_shown(self):
        p = self.start(self.USER_FILE, loaded=("VandretFeltSizeSpinEdit", 20))
        p.show_page(1)
        p.press("MultiFarverCheckBox")
        p.show_page(0)
        p.type_into("LodretFeltSizeSpinEdit", "33")
        p.press("BilledeBeholdForrigeCheckBox")
        # Enter in a numeric field presses OK; 500 is stored as the range's end.
        p.type_into("VandretFeltSizeSpinEdit", "500", then="Return")
        self.assertEqual(p.wait_exit(), 0)
        record = {"Sprog": "Dansk", "PauseSek": 60, "FeltSizeVandret": 100,
                  "FeltSizeLodret": 33, "BeholdForrige": 1, "MultiFarver": 0, "Krumning": 30,
                  "Skaerme": 0}
        self.assertEqual(read_bytes(self.file), self.reference(record, self.USER_FILE))

    def test_an_emptied_field_stores_the_low_end_of_its_range(self):
        p = self.start()
        p.type_into("BilledePauseSekSpinEdit", "", then="Return")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file), self.reference({"PauseSek": 0}))

    def test_ok_creates_the_file_with_the_defaults(self):
        p = self.start()
        p.press("OKButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file), self.reference({}))

    def test_cancel_escape_and_the_close_box_write_nothing(self):
        for leave in ("AnnullerButton", "Escape", "close"):
            with self.subTest(leave=leave):
                write_bytes(self.file, self.USER_FILE)
                before = os.stat(self.file)
                p = self.start(loaded=("VandretFeltSizeSpinEdit", 20))
                p.type_into("LodretFeltSizeSpinEdit", "33")
                p.press("TegnLabyrintBaggrundCheckBox")
                if leave == "Escape":
                    xdotool("key", "Escape")
                elif leave == "close":
                    press_close_box("^Vindelgang Setup$")
                else:
                    p.press(leave)
                self.assertEqual(p.wait_exit(), 0)
                self.assertEqual(read_bytes(self.file), self.USER_FILE.encode())
                self.assertEqual(os.stat(self.file).st_mtime_ns, before.st_mtime_ns)

    def test_a_file_that_cannot_be_read_is_told_at_the_start_and_never_replaced(self):
        # A folder where the file should be: no user, not even root, can read or write it.
        os.makedirs(self.file)
        p = self.start(loaded=None)
        box, texts = self.message(p)
        self.assertEqual(window_titles("^Vindelgang$"), ["Vindelgang"])
        self.assertIn("Unable to read %s (is a folder). The settings shown are the defaults, "
                      "and Ok will not replace the file." % self.file, texts)
        p.click(pyatspi.utils.findDescendant(box, lambda a: a.getRoleName() == "push button"))
        wait_for(lambda: not p.dialogs(), "the message box to close")
        wait_for(lambda: p.value("VandretFeltSizeSpinEdit") == 15, "the defaults")
        p.press("OKButton")
        box, texts = self.message(p)
        self.assertIn("Unable to write to Vindelgang.ini.", texts)
        p.click(pyatspi.utils.findDescendant(box, lambda a: a.getRoleName() == "push button"))
        wait_for(lambda: not p.dialogs(), "the message box to close")
        self.assertIsNone(p.proc.poll())
        self.assertTrue(p.sensitive())
        self.assertTrue(os.path.isdir(self.file))


class ColourChooser(SettingsTest):
    def test_a_chosen_colour_shows_in_its_swatch_and_is_written_on_ok(self):
        p = self.start()
        p.press("BaggrundsFarveButton")
        chooser = wait_for(lambda: p.dialogs(), "the colour chooser")[0]
        # The "+" button opens the editor, whose entry takes a colour by name.
        custom = wait_for(lambda: pyatspi.utils.findDescendant(
            chooser, lambda a: a.getRoleName() == "push button" and a.name == "Custom color"),
            "the custom colour button")
        p.click(custom)
        entry = wait_for(lambda: pyatspi.utils.findDescendant(
            chooser, lambda a: a.getRoleName() == "text" and a.name == "Color Name"
            and a.getState().contains(pyatspi.STATE_SHOWING)), "the colour entry")
        p.click(entry)
        xdotool("key", "ctrl+a")
        xdotool("type", "#123456")
        xdotool("key", "Return")
        select = wait_for(lambda: pyatspi.utils.findDescendant(
            chooser, lambda a: a.getRoleName() == "push button" and a.name == "Select"),
            "the Select button")
        p.click(select)
        wait_for(lambda: p.swatch("BaggrundsFarveShape") == "#123456", "the chosen colour")
        self.assertFalse(p.checked("SkrivebordsFarveCheckBox"))
        p.press("OKButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file), self.reference({"Baggrundsfarve": "$00563412"}))


def wall_pitch(width, height, rgb, background):
    """The distance between the maze's horizontal walls: the period of the number of
    background pixels per row, which is high in wall rows (wherever no passage
    crosses) and low in rows of cells. Rows wholly of the background (the outer wall,
    the margin) say nothing about the period and are left out."""
    counts = []
    for y in range(height):
        row = rgb[y * width * 3:(y + 1) * width * 3]
        counts.append(sum(1 for x in range(0, width * 3, 3) if row[x:x + 3] == background))
    inner = [c for c in counts if c < width]
    if len(inner) < 8:
        return None
    mean = sum(inner) / len(inner)
    signal = [c - mean if c < width else 0.0 for c in counts]

    def correlation(lag):
        pairs = [signal[y] * signal[y + lag] for y in range(height - lag)]
        return sum(pairs) / len(pairs)

    lags = range(4, height // 2)
    best = max(correlation(lag) for lag in lags)
    if best <= 0:
        return None
    return next(lag for lag in lags if correlation(lag) >= 0.8 * best)


class Preview(SettingsTest):
    def test_the_preview_animates(self):
        # Slow enough that each capture shows more of the maze.
        p = self.start(ini({"Hastighed": -2, "FeltSizeVandret": 8, "FeltSizeLodret": 8}),
                       loaded=("VandretFeltSizeSpinEdit", 8))
        first = p.capture("PreviewArea")
        time.sleep(1.0)
        second = p.capture("PreviewArea")
        self.assertNotEqual(first[2], second[2])

    def test_the_preview_follows_the_cell_size_as_it_is_edited(self):
        # Fast, with a long pause: each new maze is finished at once and stays.
        p = self.start(ini({"Hastighed": 6, "PauseMin": 5, "FeltSizeVandret": 10,
                            "FeltSizeLodret": 10, "VaegTykkelse": 2, "MultiFarver": 0}),
                       loaded=("VandretFeltSizeSpinEdit", 10))
        black = b"\x00\x00\x00"
        pitch = wait_for(lambda: wall_pitch(*p.capture("PreviewArea"), black) == 12,
                         "walls 12 pixels apart", timeout=20)
        self.assertTrue(pitch)
        p.type_into("LodretFeltSizeSpinEdit", "25")
        pitches = []
        try:
            wait_for(lambda: pitches.append(wall_pitch(*p.capture("PreviewArea"), black))
                     or pitches[-1] == 27, "walls 27 pixels apart", timeout=20)
        finally:
            print("wall pitches seen:", pitches[-3:], "field:", p.value("LodretFeltSizeSpinEdit"))


class TestButton(SettingsTest):
    def test_test_runs_the_hack_full_screen_with_the_values_shown_and_a_key_ends_it(self):
        file_text = ini({"PauseSek": 3, "FeltSizeVandret": 12})
        p = self.start(file_text, loaded=("VandretFeltSizeSpinEdit", 12))
        p.type_into("LodretFeltSizeSpinEdit", "44")
        p.press("TestButton")
        arguments = wait_for(lambda: os.path.exists(self.hack_log + ".args")
                             and read_bytes(self.hack_log + ".args"), "the hack to start")
        arguments = arguments.decode().split("\n")
        self.assertEqual(arguments[:2], ["--fullscreen", "--settings"])
        self.assertEqual(read_bytes(self.hack_log + ".ini"),
                         self.reference({"Sprog": "English", "PauseSek": 3, "FeltSizeVandret": 12,
                                         "FeltSizeLodret": 44}))
        wait_for(lambda: not p.sensitive(), "the window to wait for the Test")
        self.assertEqual(os.listdir(self.tmp), [], "the Test's settings have no name")
        xdotool("key", "space")
        wait_for(lambda: p.sensitive(), "the window to take input again")
        self.assertEqual(os.listdir(self.tmp), [])
        p.press("AnnullerButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file), file_text.encode(), "Test writes no settings")


    def test_however_the_program_ends_during_a_test_the_hack_ends_and_nothing_stays(self):
        for sig in (signal.SIGKILL, signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=sig.name):
                for name in os.listdir(self.folder):
                    if name.startswith("hack."):
                        os.remove(os.path.join(self.folder, name))
                p = self.start()
                p.press("TestButton")
                hack = int(wait_for(lambda: os.path.exists(self.hack_log + ".pid")
                                    and read_bytes(self.hack_log + ".pid"), "the hack to start"))
                try:
                    os.kill(p.proc.pid, sig)
                    self.assertEqual(p.wait_exit(), -sig)
                    wait_for(lambda: not running(hack), "the hack to end")
                finally:
                    if running(hack):
                        os.kill(hack, signal.SIGKILL)
                self.assertEqual(os.listdir(self.tmp), [])

    @unittest.skipUnless(HACK, "the hack is not built")
    def test_test_runs_the_real_hack_and_a_key_ends_it(self):
        os.remove(self.hack)
        os.symlink(HACK, self.hack)
        # A red background shows where the hack covers the screen beyond the window.
        p = self.start(ini({"Baggrundsfarve": "$000000FF", "FeltSizeVandret": 12}),
                       loaded=("VandretFeltSizeSpinEdit", 12))
        corner = (3, 896)
        self.assertEqual(screen_pixel(*corner), b"\x00\x00\x00")
        p.press("TestButton")
        wait_for(lambda: screen_pixel(*corner) == b"\xff\x00\x00", "the hack's full-screen window")
        self.assertFalse(p.sensitive())
        # The window shows before the hack holds the keyboard; a key pressed before
        # that would go to the settings window.
        wait_for(keyboard_held_by_another_client, "the hack to hold the keyboard")
        xdotool("key", "space")
        wait_for(lambda: p.sensitive(), "the window to take input again", timeout=15)
        wait_for(lambda: screen_pixel(*corner) == b"\x00\x00\x00", "the hack's window to go")
        p.press("AnnullerButton")
        self.assertEqual(p.wait_exit(), 0)


    @unittest.skipUnless(HACK, "the hack is not built")
    def test_killing_the_program_ends_the_real_hack(self):
        os.remove(self.hack)
        os.symlink(HACK, self.hack)
        # The red background also shows that the hack read the Test's settings.
        p = self.start(ini({"Baggrundsfarve": "$000000FF", "FeltSizeVandret": 12}),
                       loaded=("VandretFeltSizeSpinEdit", 12))
        corner = (3, 896)
        p.press("TestButton")
        wait_for(lambda: screen_pixel(*corner) == b"\xff\x00\x00", "the hack's full-screen window")
        os.kill(p.proc.pid, signal.SIGKILL)
        self.assertEqual(p.wait_exit(), -signal.SIGKILL)
        wait_for(lambda: screen_pixel(*corner) == b"\x00\x00\x00", "the hack's window to go")
        self.assertEqual(os.listdir(self.tmp), [])


    @unittest.skipUnless(HACK, "the hack is not built")
    def test_a_saver_that_cannot_start_is_told_in_a_message_box(self):
        os.remove(self.hack)
        os.symlink(HACK, self.hack)
        # The hack goes to a Wayland compositor that is not there; the program stays on X.
        self.env.update(WAYLAND_DISPLAY="vg-no-such-compositor", GDK_BACKEND="x11")
        p = self.start()
        p.press("TestButton")
        box, texts = self.message(p)
        text = " ".join(texts)
        self.assertIn("The screen saver could not start: ", text)
        self.assertIn("vg-no-such-compositor", text)
        p.click(pyatspi.utils.findDescendant(box, lambda a: a.getRoleName() == "push button"))
        wait_for(lambda: not p.dialogs(), "the message box to close")
        wait_for(lambda: p.sensitive(), "the window to take input again")
        p.press("AnnullerButton")
        self.assertEqual(p.wait_exit(), 0)


class StartByIdleTime(SettingsTest):
    def test_ok_stores_the_minutes_and_makes_or_removes_the_sessions_entry(self):
        entry = os.path.join(self.config, "autostart", "vindelgang-idle.desktop")
        file_text = ini({"StartEfterMin": 3})
        p = self.start(file_text)
        p.show_page(2)
        wait_for(lambda: p.value("StartEfterMinSpinEdit") == 3, "the file's minutes")
        self.assertFalse(p.checked("StartWithSessionCheckBox"))
        p.type_into("StartEfterMinSpinEdit", "25")
        p.press("StartWithSessionCheckBox")
        wait_for(lambda: p.checked("StartWithSessionCheckBox"), "the switch on")
        p.press("OKButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertEqual(read_bytes(self.file),
                         self.reference({"Sprog": "English", "StartEfterMin": 25},
                                        start_from=file_text.encode()))
        text = read_bytes(entry).decode()
        self.assertIn("\nExec=%s --idle\n" % self.hack, text)

        p = self.start()
        p.show_page(2)
        self.assertTrue(p.checked("StartWithSessionCheckBox"))
        p.press("StartWithSessionCheckBox")
        wait_for(lambda: not p.checked("StartWithSessionCheckBox"), "the switch off")
        p.press("OKButton")
        self.assertEqual(p.wait_exit(), 0)
        self.assertFalse(os.path.exists(entry))


class XScreenSaverButton(SettingsTest):
    DAEMON_FILE = ("# XScreenSaver Preferences File\nmode:\t\trandom\n"
                   "programs:\t\t\t\t\t\t\t\t\t      \\\n"
                   "\t\t\t\t  maze -root\t\t\t\t    \\n\\\n"
                   "\t\t\t\t  zoom -root -lenses\t\t\t    \\n\\n\n\npointerHysteresis:\t10\n")

    def press_and_read(self, p):
        p.show_page(2)
        p.press("AddToXScreenSaverButton")
        box, texts = self.message(p)
        p.click(pyatspi.utils.findDescendant(box, lambda a: a.getRoleName() == "push button"))
        wait_for(lambda: not p.dialogs(), "the message box to close")
        return " ".join(texts)

    def test_adds_vindelgang_once_and_says_so(self):
        daemon_file = os.path.join(self.home, ".xscreensaver")
        write_bytes(daemon_file, self.DAEMON_FILE)
        p = self.start()
        self.assertIn("has been added", self.press_and_read(p))
        self.assertEqual(read_bytes(daemon_file).decode(), self.DAEMON_FILE.replace(
            "\t\t\t\t  zoom", "\t\t\t\t  \"Vindelgang\"  vindelgang --root \\n\\\n\t\t\t\t  zoom"))
        self.assertIn("already", self.press_and_read(p))

    def test_without_the_daemons_file_it_is_made_from_the_standard_list(self):
        p = self.start(ini({"Sprog": "Dansk", "FeltSizeVandret": 15}))
        said = self.press_and_read(p)
        daemon_file = os.path.join(self.home, ".xscreensaver")
        if os.path.exists(DAEMON_DEFAULTS):
            self.assertIn("indeholder nu XScreenSavers standardliste", said)
            made = read_bytes(daemon_file).decode()
            self.assertIn("programs:", made)
            self.assertIn('"Vindelgang"  vindelgang --root \\n\\\n', made)
            self.assertIn("Vindelgang er allerede", self.press_and_read(p))
        else:
            self.assertIn("blev ikke fundet", said)
            self.assertFalse(os.path.exists(daemon_file))


if __name__ == "__main__":
    # A hang shows where it is stuck before the test's time runs out.
    faulthandler.dump_traceback_later(240, exit=True)
    # Starts the accessibility bus and registry before the first program needs them.
    pyatspi.Registry.getDesktop(0).childCount
    unittest.main(verbosity=2)
