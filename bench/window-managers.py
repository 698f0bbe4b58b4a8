#!/usr/bin/python3
"""The dock under each window manager a user may run it with: a table of manager x behaviour from real runs.

Each manager gets a private 1600 x 900 Xvfb (its framebuffer read for every pixel check, as it shows composited or
not), a private session bus and home, and quayline started with fresh preference folders holding two pinned items: a
terminal of a class of its own (red icon) and a link (green icon). Then, in order:

  map         the dock window: viewable, of the dock type, sticky, above, off the taskbar, no frame, inside the work
              area along the bottom, its icons on the screen
  beside      (first, a start of its own without overlap avoidance, which would move the xterm away) an xterm under
              the dock's window, its shell keeping the terminal's mouse reports: clicks beside the bar (left and right
              at the icons' row) and above it (where magnified icons show) reach the xterm
  panels      the preview panel (resting on the running terminal) shows its capture in the window's own colour; a
              right click on the link opens its panel; neither takes the focus, and the keyboard stays free
  clicks      a click on the terminal's icon brings it forward over another window, a click restores it minimized,
              and once it has ended a click launches it
  restore     the terminal minimized with the ICCCM request every manager honours (WM_CHANGE_STATE): a click on its
              icon shows it again, in front
  magnify     a sweep along the icons grows the icon under the pointer, and no black box shows on the bar (the
              screen with the most black is kept in the temporary folder)
  alt-tab     who takes Alt+Tab: the dock's switcher opens, or the manager keeps it and the dock logs the refusal;
              either way no grab is left
  max/full    with overlap avoidance, a maximized xterm stays maximized and gets its size back; an xterm made
              above and full screen hides the bar, an edge window takes its place, and the pointer at the bottom edge
              brings the dock back over it
  auto-hide   (a second start: auto-hide on, dock on the left edge) the dock hides, the pointer at the left edge
              reveals it, and how long it stays after the pointer leaves
  edge        (a third start) under a full-screen xterm that reports its mouse: clicks on its two bottom rows, beside
              the bar and under it, reach the xterm; the pointer resting on the bottom edge brings the dock over it,
              and how long it stays once the pointer leaves
  stderr      what the program wrote to stderr in both starts, besides the missing system bus
  sheet       (a first launch, empty preference folders) the "Permissions" sheet over the settings window: transient
              for it, of the dialog type, and no minimize or maximize among the actions the manager allows it

Then a session of its own with two monitors, 1600 x 900 and 800 x 600 to its right (a 2400 x 900 root):

  2-mon bar   the bottom of the dock's window on each monitor against the work area cut to that monitor
  small mon   the settings window, opened by a second launch with the pointer on the small monitor, lies whole on it,
              the manager's frame included
  mon gone    the small monitor taken away (`xrandr --delmonitor`): the window comes whole onto the first
  gone+shrink the same with the root shrunk to 1600 x 900, as a laptop's is when its second display goes
  reopen      the window moved where no monitor shows it, a second launch with the pointer on the first monitor
              brings it whole there

    bench/window-managers.py [--quayline build/debug/src/app/quayline] [--managers openbox+xcompmgr,icewm,...]
                             [--checks edge,max/full,sheet,monitors,...]

Prints one line per check as it runs and the table at the end (markdown). A cell is "ok" or what was seen.
"""
import argparse
import ctypes
import ctypes.util
import json
import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from datetime import datetime

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 1600, 900
TERMINAL_ICON = (255, 0, 0)
LINK_ICON = (0, 200, 0)
TERMINAL_PAPER = (255, 0, 255)
OTHER_PAPER = (0, 160, 255)
MAXIMIZE_PAPER = (208, 64, 144)
CHECKS = ["map", "beside", "panels", "clicks", "restore", "magnify", "alt-tab", "max/full", "auto-hide", "edge",
          "stderr"]
MONITOR_CHECKS = ["2-mon bar", "small mon", "mon gone", "gone+shrink", "reopen"]
ALL_CHECKS = CHECKS + ["sheet"] + MONITOR_CHECKS
FIRST_MONITOR = (0, 0, 1600, 900)
SMALL_MONITOR = (1600, 0, 800, 600)
BESIDE_PAPER = (48, 144, 192)

# Each manager: its helpers in start order, and whether the session composites.
MANAGERS = {
    "openbox": ([["openbox", "--sm-disable"]], False),
    "openbox+xcompmgr": ([["openbox", "--sm-disable"], ["xcompmgr"]], True),
    "xfwm4": ([["xfwm4", "--replace", "--compositor=off"]], False),
    "xfwm4+compositor": ([["xfwm4", "--replace", "--compositor=on", "--vblank=off"]], True),
    "fluxbox": ([["fluxbox"]], False),
    # picom's xrender backend leaves the last frame of an unmapped window on Xvfb's screen; its glx one (Mesa's
    # software renderer) does not. No configuration file: the machine's own may fade or shadow.
    "fluxbox+picom": ([["fluxbox"], ["picom", "--config", "/dev/null", "--backend", "glx"]], True),
    "icewm": ([["icewm"]], False),
    "kwin_x11": ([["kwin_x11", "--replace"]], True),
    "mutter": ([["mutter", "--x11", "--replace"]], True),
}


def wait_for(predicate, timeout, step=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return value
        time.sleep(step)


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class WindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class ClassHint(ctypes.Structure):
    _fields_ = [("res_name", ctypes.c_void_p), ("res_class", ctypes.c_void_p)]


# A window that goes while it is looked at answers nothing; Xlib's own handler would end the driver.
IGNORE_X_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)


class Xlib:
    """One connection the driver keeps: selection owners, root client messages, a keyboard grab, and the window
    lookups it polls for (a tool started per look costs more than the look on a starved machine)."""

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.lib.XOpenDisplay.restype = ctypes.c_void_p
        self.lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.lib.XInternAtom.restype = ctypes.c_ulong
        self.lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.lib.XGetSelectionOwner.restype = ctypes.c_ulong
        self.lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                        ctypes.c_void_p]
        self.lib.XGrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                           ctypes.c_int, ctypes.c_ulong]
        self.lib.XUngrabKeyboard.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.lib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(WindowAttributes)]
        self.lib.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                                   ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                                   ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                        ctypes.POINTER(ctypes.c_uint)]
        self.lib.XGetClassHint.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ClassHint)]
        self.lib.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                                ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                                ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                                ctypes.POINTER(ctypes.c_void_p)]
        self.lib.XFree.argtypes = [ctypes.c_void_p]
        self.lib.XSetErrorHandler(IGNORE_X_ERRORS)
        self.display = self.lib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open " + display)
        self.root = self.lib.XDefaultRootWindow(self.display)

    def atom(self, name):
        return self.lib.XInternAtom(self.display, name.encode(), 0)

    def owns(self, selection):
        self.lib.XSync(self.display, 0)
        return self.lib.XGetSelectionOwner(self.display, self.atom(selection)) != 0

    def root_message(self, window, message, data):
        event = XEvent()
        event.client.type = 33  # ClientMessage
        event.client.send_event = 1
        event.client.window = window
        event.client.message_type = self.atom(message)
        event.client.format = 32
        for i, value in enumerate((list(data) + [0] * 5)[:5]):
            event.client.data[i] = value
        substructure = (1 << 19) | (1 << 20)
        self.lib.XSendEvent(self.display, self.root, 0, substructure, ctypes.byref(event))
        self.lib.XSync(self.display, 0)

    def window_state(self, window, add, *states):
        self.root_message(window, "_NET_WM_STATE", [1 if add else 0] + [self.atom(s) for s in states][:2] + [1])

    def toggle_maximized(self, window):
        self.root_message(window, "_NET_WM_STATE", [2, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                                     self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1])

    def keyboard_free(self):
        """Whether another client can grab the keyboard now (no grab left held)."""
        status = self.lib.XGrabKeyboard(self.display, self.root, 0, 1, 1, 0)
        self.lib.XUngrabKeyboard(self.display, 0)
        self.lib.XSync(self.display, 0)
        return status == 0

    def attributes(self, window):
        found = WindowAttributes()
        return found if self.lib.XGetWindowAttributes(self.display, window, ctypes.byref(found)) else None

    def geometry(self, window):
        """As xwininfo tells it: the outer corner on the root, and the inside size; None once the window is gone."""
        found = self.attributes(window)
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        if not found or not self.lib.XTranslateCoordinates(self.display, window, self.root, -found.border_width,
                                                           -found.border_width, ctypes.byref(x), ctypes.byref(y),
                                                           ctypes.byref(child)):
            return None
        return x.value, y.value, found.width, found.height

    def children(self, window):
        root, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), \
            ctypes.c_uint()
        if not self.lib.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.lib.XFree(children)
        return found

    def class_hint(self, window):
        hint = ClassHint()
        if not self.lib.XGetClassHint(self.display, window, ctypes.byref(hint)):
            return None, None
        texts = [ctypes.string_at(p).decode(errors="replace") if p else "" for p in (hint.res_name, hint.res_class)]
        for pointer in (hint.res_name, hint.res_class):
            if pointer:
                self.lib.XFree(pointer)
        return texts[0], texts[1]

    def numbers(self, window, name, kind, most=16):
        """A property of 32-bit items (CARDINAL 6, WINDOW 33) as numbers; empty when unset or the window is gone."""
        actual, size, count, left, value = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), \
            ctypes.c_void_p()
        if self.lib.XGetWindowProperty(self.display, window, self.atom(name), 0, most, 0, kind, ctypes.byref(actual),
                                       ctypes.byref(size), ctypes.byref(count), ctypes.byref(left),
                                       ctypes.byref(value)) != 0 or not value.value:
            return []
        items = ctypes.cast(value, ctypes.POINTER(ctypes.c_long))  # Xlib hands 32-bit items back as longs
        found = [items[i] & 0xffffffff for i in range(count.value)] if size.value == 32 else []
        self.lib.XFree(value)
        return found

    def pid(self, window):
        return (self.numbers(window, "_NET_WM_PID", 6, 1) or [None])[0]

    def search(self, visible, name=None, kind=None, pid=None):
        """Windows in tree order as `xdotool search` finds them: a class or instance name (a regular expression,
        any case) or a process id, only viewable ones if asked."""
        found, todo = [], self.children(self.root)[::-1]
        while todo:
            window = todo.pop()
            todo += self.children(window)[::-1]
            if visible:
                found_attributes = self.attributes(window)
                if not found_attributes or found_attributes.map_state != 2:  # IsViewable
                    continue
            if pid is not None:
                if self.pid(window) == pid:
                    found.append(window)
                continue
            instance, cls = self.class_hint(window)
            text = instance if name is not None else cls
            if text is not None and re.search(name if name is not None else kind, text, re.IGNORECASE):
                found.append(window)
        return found

    def close(self):
        self.lib.XCloseDisplay(self.display)


class Screen:
    """One read of Xvfb's framebuffer (an XWD file of 32-bit little-endian pixels). Colours are looked for a
    channel at a time over whole rows (bytes.translate and one integer AND), not pixel by pixel in Python: on a
    starved machine a look at a 300 x 900 strip took the driver seconds, longer than the dock took to move."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields = struct.unpack(">25I", data[:100])
        header, self.width, self.height, bits, self.line = fields[0], fields[4], fields[5], fields[11], fields[12]
        if bits != 32:
            raise RuntimeError("unexpected framebuffer depth")
        self.offset = header + fields[19] * 12
        self.data = data

    def pixel(self, x, y):
        i = self.offset + y * self.line + 4 * x
        b, g, r = self.data[i], self.data[i + 1], self.data[i + 2]
        return r, g, b

    def pixels(self, rect):
        x0, y0, w, h = clip(rect)
        for y in range(y0, y0 + h):
            row = self.data[self.offset + y * self.line + 4 * x0:self.offset + y * self.line + 4 * (x0 + w)]
            for i in range(w):
                yield x0 + i, y, (row[4 * i + 2], row[4 * i + 1], row[4 * i])

    def mask(self, rect, colour, tolerance=40):
        """The rectangle (clipped) and one byte per pixel of it, row by row: 1 where the pixel is near the colour."""
        x0, y0, w, h = clip(rect)
        if not w or not h:
            return (x0, y0, w, h), b""
        start = self.offset + 4 * x0
        block = b"".join(self.data[start + y * self.line:start + y * self.line + 4 * w] for y in range(y0, y0 + h))
        both = -1
        for channel, value in ((2, colour[0]), (1, colour[1]), (0, colour[2])):
            table = bytes(1 if abs(b - value) < tolerance else 0 for b in range(256))
            both &= int.from_bytes(block[channel::4].translate(table), "little")
        return (x0, y0, w, h), both.to_bytes(w * h, "little")

    def shows(self, rect, colour, tolerance=40):
        return 1 in self.mask(rect, colour, tolerance)[1]

    def matching(self, rect, colour, tolerance=40):
        (x0, y0, w, _), found = self.mask(rect, colour, tolerance)
        return [(x0 + i % w, y0 + i // w) for i in (m.start() for m in re.finditer(b"\x01", found))]

    def bounds(self, rect, colour, tolerance=40):
        (x0, y0, w, _), found = self.mask(rect, colour, tolerance)
        first, last = found.find(1), found.rfind(1)
        if first < 0:
            return None
        top, bottom = first // w, last // w
        rows = [found[r * w:(r + 1) * w] for r in range(top, bottom + 1)]
        left = min(row.find(1) for row in rows if 1 in row)
        right = max(row.rfind(1) for row in rows)
        return x0 + left, y0 + top, right - left + 1, bottom - top + 1


def near(a, b, tolerance):
    return all(abs(i - j) < tolerance for i, j in zip(a, b))


def clip(rect):
    x, y, w, h = rect
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, WIDTH), min(y + h, HEIGHT)
    return x0, y0, max(x1 - x0, 0), max(y1 - y0, 0)


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def png(path, colour):
    """A 64 x 64 picture of one colour."""
    row = b"\0" + bytes(colour) * 64
    chunk = lambda kind, body: (struct.pack(">I", len(body)) + kind + body +
                                struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(row * 64)) + chunk(b"IEND", b""))


class Session:
    def __init__(self, manager, quayline, work, width=WIDTH, monitors=()):
        self.manager = manager
        self.quayline = quayline
        self.work = work
        self.processes = []
        self.dock = None
        self.resting = None
        self.stderr_paths = []
        helpers, self.composited = MANAGERS[manager]
        home = os.path.join(work, "home")
        self.env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                        XDG_DATA_HOME=os.path.join(home, ".local/share"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                        XDG_RUNTIME_DIR=os.path.join(work, "run"), QT_LOGGING_RULES="qt.qpa.*=false")
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.env.pop("DBUS_SYSTEM_BUS_ADDRESS", None)
        for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            os.makedirs(self.env[key], exist_ok=True)
        os.makedirs(self.env["XDG_RUNTIME_DIR"], mode=0o700)
        self.framebuffer = os.path.join(work, "fb")
        os.makedirs(self.framebuffer)
        read_fd, write_fd = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{width}x{HEIGHT}x24", "-nolisten", "tcp",
             "-noreset", "-fbdir", self.framebuffer], pass_fds=[write_fd], stderr=subprocess.DEVNULL))
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, text=True)
        self.processes.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.x = Xlib(self.env["DISPLAY"])
        for argv in helpers:
            self.spawn(argv)
            if argv[0] in ("xcompmgr", "picom"):
                if not wait_for(lambda: self.x.owns("_NET_WM_CM_S0"), 30):
                    raise RuntimeError(argv[0] + " did not take the compositing selection")
            # kwin and mutter are ready once they composite; the others once they announce their work area.
            elif not wait_for(lambda: self.x.numbers(self.x.root, "_NET_SUPPORTING_WM_CHECK", 33, 1) and
                              (self.x.numbers(self.x.root, "_NET_WORKAREA", 6, 4) or
                               (self.composited and self.x.owns("_NET_WM_CM_S0"))), 60):
                raise RuntimeError(argv[0] + " did not finish starting")
        if self.composited and not wait_for(lambda: self.x.owns("_NET_WM_CM_S0"), 30):
            raise RuntimeError(manager + " does not composite")
        # Once the manager runs, as displays plugged in after it started: xfwm4 started on monitors keeps windows to
        # those with an output, which Xvfb's second one lacks.
        for i, (x, y, w, h) in enumerate(monitors):
            self.tool("xrandr", "--setmonitor", f"MONITOR-{i + 1}", f"{w}/{w // 4}x{h}/{h // 4}+{x}+{y}",
                      "screen" if i == 0 else "none")
        time.sleep(1)  # the manager's own panel draws itself

    def spawn(self, argv, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=self.env, **kwargs)
        self.processes.append(process)
        return process

    def tool(self, *argv):
        try:
            return subprocess.run(list(argv), env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  timeout=20).stdout
        except subprocess.TimeoutExpired:
            return b""

    def screen(self):
        return Screen(os.path.join(self.framebuffer, "Xvfb_screen0"))

    def move(self, x, y):
        self.tool("xdotool", "mousemove", str(x), str(y))

    def click(self, x, y, button=1):
        self.tool("xdotool", "mousemove", str(x), str(y), "click", str(button))

    def geometry(self, window):
        return self.x.geometry(window)

    def windows(self, *criteria):
        """`xdotool search` with these criteria; the forms the checks use are answered on the driver's own
        connection."""
        words = list(criteria)
        visible = "--onlyvisible" in words
        if visible:
            words.remove("--onlyvisible")
        if len(words) == 2 and words[0] in ("--classname", "--class", "--pid"):
            if words[0] == "--pid":
                return self.x.search(visible, pid=int(words[1]))
            if words[0] == "--classname":
                return self.x.search(visible, name=words[1])
            return self.x.search(visible, kind=words[1])
        out = self.tool("xdotool", "search", *criteria).split()
        return [int(w) for w in out]

    def ours(self):
        return self.windows("--onlyvisible", "--classname", "^quayline$")

    def prop(self, window, name):
        return self.tool("xprop", "-id", str(window), name).decode(errors="replace")

    def active(self):
        return (self.x.numbers(self.x.root, "_NET_ACTIVE_WINDOW", 33, 1) or [0])[0]

    def work_area(self):
        area = self.x.numbers(self.x.root, "_NET_WORKAREA", 6, 4)
        return tuple(area) if len(area) == 4 else (0, 0, WIDTH, HEIGHT)

    def xterm(self, paper, *more):
        process = self.spawn(["xterm", "-bg", "#%02x%02x%02x" % paper] + list(more))
        window = wait_for(lambda: (self.windows("--onlyvisible", "--pid", str(process.pid)) or [None])[0], 20)
        return process, window

    def dock_window(self):
        for window in self.ours():
            if "_NET_WM_WINDOW_TYPE_DOCK" in self.prop(window, "_NET_WM_WINDOW_TYPE"):
                return window
        return None

    def write_preferences(self, more):
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications, exist_ok=True)
        icons = os.path.join(self.work, "icons")
        os.makedirs(icons, exist_ok=True)
        png(os.path.join(icons, "term.png"), TERMINAL_ICON)
        png(os.path.join(icons, "link.png"), LINK_ICON)
        with open(os.path.join(applications, "org.example.DriverTerm.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Term\n"
                    "Exec=xterm -class DriverTerm -bg magenta -geometry 60x16+300+120\n"
                    f"StartupWMClass=DriverTerm\nIcon={icons}/term.png\n")
        profile = {"id": "default", "name": "Default", "icon": "house", "linkedAppBundleIds": [], "isEnabled": True,
                   "backgroundImageOpacity": 1.0, "backgroundImageScale": 1.0, "highlightedAppGradients": {},
                   "appCardTints": {},
                   "configuration": {"pinnedItems": [
                       {"app": {"bundleIdentifier": "org.example.DriverTerm", "name": "Term"}},
                       {"url": {"urlString": "https://example.org", "name": "Example",
                                "customIconPath": f"{icons}/link.png"}}]}}
        preferences = {"dockProfiles": [json.dumps(profile)], "hasCompletedOnboarding": True,
                       "debugModeEnabled": True}
        preferences.update(more)
        folder = os.path.join(self.env["XDG_CONFIG_HOME"], "VovudidaZov")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "com.vovudidazov.quayline.plist"), "wb") as f:
            plistlib.dump(preferences, f, fmt=plistlib.FMT_BINARY)

    def start_dock(self, more):
        self.write_preferences(more)
        path = os.path.join(self.work, "stderr-%d.txt" % len(self.stderr_paths))
        self.stderr_paths.append(path)
        self.dock = self.spawn([self.quayline], stderr=open(path, "wb"))
        window = wait_for(self.dock_window, 60)
        if not window:
            raise RuntimeError("no dock window")
        # Its resting frame, once the manager has placed it: a panel open grows the window over the screen.
        last = [None]

        def placed():
            frame = self.geometry(window)
            settled = frame if frame and frame == last[0] else None
            last[0] = frame
            return settled
        self.resting = wait_for(placed, 30, 0.5)
        if not self.resting:
            raise RuntimeError("the dock window does not settle")
        return window

    def stop_dock(self):
        if self.dock and self.dock.poll() is None:
            self.dock.terminate()
            try:
                self.dock.wait(20)
            except subprocess.TimeoutExpired:
                self.dock.kill()
                self.dock.wait()

    def launch_again(self):
        """A second launch, which asks the running copy to reopen and ends."""
        try:
            subprocess.run([self.quayline], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           timeout=30)
        except subprocess.TimeoutExpired:
            pass

    def settings_window(self):
        for window in self.ours():
            frame = self.geometry(window)
            if frame and frame[2] >= 700 and frame[3] >= 450 and \
                    "_NET_WM_WINDOW_TYPE_DOCK" not in self.prop(window, "_NET_WM_WINDOW_TYPE"):
                return window
        return None

    def outer_frame(self, window):
        """The window with the frame the manager tells (_NET_FRAME_EXTENTS) around it."""
        inside = self.geometry(window)
        if not inside:
            return None
        left, right, top, bottom = (self.x.numbers(window, "_NET_FRAME_EXTENTS", 6, 4) + [0] * 4)[:4]
        return inside[0] - left, inside[1] - top, inside[2] + left + right, inside[3] + top + bottom

    def icon(self, colour, area=None, timeout=30):
        """The icon of this colour on the dock once it stays put for two looks."""
        area = area or self.resting
        last = [None]

        def settled():
            found = self.screen().bounds(area, colour, 30)
            if found and found == last[0] and found[2] >= 20:
                return found
            last[0] = found
            return None
        time.sleep(0.2)
        return wait_for(lambda: settled(), timeout, 0.3)

    def debug_log(self):
        try:
            with open(os.path.join(self.env["XDG_RUNTIME_DIR"], "VovudidaZov-Debug.log"), errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def close(self):
        self.stop_dock()
        try:
            self.x.close()
        except Exception:
            pass
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


def check_map(s, dock):
    state = s.prop(dock, "_NET_WM_STATE")
    desktop = s.prop(dock, "_NET_WM_DESKTOP")
    extents = s.prop(dock, "_NET_FRAME_EXTENTS")
    frame = s.geometry(dock)
    faults = []
    for want in ("ABOVE", "SKIP_TASKBAR", "SKIP_PAGER"):
        if "_NET_WM_STATE_" + want not in state:
            faults.append("not " + want.lower())
    if "STICKY" not in state and "4294967295" not in desktop:
        faults.append("not sticky")
    if "=" in extents and not re.search(r"= 0, 0, 0, 0", extents):
        faults.append("frame " + extents.split("=")[1].strip())
    text = s.tool("xwininfo", "-id", str(dock)).decode()
    if "IsViewable" not in text:
        faults.append("not viewable")
    x, y, w, h = s.work_area()
    if not frame or frame[1] + frame[3] != y + h or frame[0] < x or frame[0] + frame[2] > x + w:
        faults.append(f"frame {frame} outside the work area's bottom ({x},{y} {w}x{h})")
    if not s.icon(TERMINAL_ICON) or not s.icon(LINK_ICON):
        faults.append("icons do not show")
    return "ok" if not faults else "; ".join(faults)


def reporting_xterm(s, paper, presses, *geometry):
    """An xterm whose shell keeps the terminal's mouse reports in the file `presses`."""
    return s.xterm(paper, *geometry, "-e", "sh", "-c",
                   "stty raw -echo; printf '\\033[?1000h'; exec cat > \"$0\"", presses)


def press_count(presses):
    """How many presses (not releases) the xterm reported so far."""
    try:
        with open(presses, "rb") as f:
            data = f.read()
    except OSError:
        return 0
    found, at = 0, data.find(b"\033[M")
    while at >= 0 and at + 6 <= len(data):
        found += ((data[at + 3] - 32) & 3) != 3
        at = data.find(b"\033[M", at + 6)
    return found


def check_beside(s, dock):
    """Clicks beside and above the bar reach the xterm under the dock's window, not the dock or a frame around it."""
    presses = os.path.join(s.work, "presses")
    process, window = reporting_xterm(s, BESIDE_PAPER, presses, "-geometry", "266x18+0-0")
    try:
        if not window:
            return "no xterm"
        count = lambda: press_count(presses)
        icon = s.icon(LINK_ICON)
        if not icon:
            return "no link icon"
        row = centre(icon)[1]
        screen = s.screen()
        left, right = centre(icon)[0], centre(icon)[0]
        paper_at = lambda x: screen.shows((x, row, 1, 1), BESIDE_PAPER, 6)
        while left > 0 and not paper_at(left - 1):
            left -= 1
        while right < WIDTH - 1 and not paper_at(right + 1):
            right += 1
        above = s.resting[1] + 10
        faults = []
        s.move(800, 100)
        for x, y in ((left - 60, row), (right + 60, row), (centre(icon)[0], above), (left - 60, above)):
            frame = wait_for(lambda: (lambda f: f if f and f[0] <= x < f[0] + f[2] and f[1] <= y < f[1] + f[3]
                                      else None)(s.geometry(window)), 10)
            if not frame:
                faults.append(f"the xterm is not at ({x},{y})")
                continue
            before = count()
            s.click(x, y)
            if not wait_for(lambda: count() > before, 10):
                faults.append(f"({x},{y}) not the xterm's")
        return "ok 4/4" if not faults else "; ".join(faults) + f" (bar {left}..{right})"
    finally:
        process.kill()
        process.wait()


def terminal_windows(s):
    return s.windows("--onlyvisible", "--class", "^DriverTerm$")


def check_clicks(s, other, terminal):
    """A click on the running terminal's icon brings it forward, one restores it minimized, and once it has ended
    one launches it again."""
    icon = s.icon(TERMINAL_ICON)
    if not icon:
        return "no terminal icon"
    at = centre(icon)
    window = (terminal_windows(s) or [None])[0]
    if not window:
        return "the terminal is not running"
    faults = []
    s.tool("xdotool", "windowactivate", str(other))
    if not wait_for(lambda: s.active() == other, 10):
        s.click(*centre(s.geometry(other)))
    wait_for(lambda: s.active() == other, 10)
    s.click(*at)
    if not wait_for(lambda: s.active() == window, 10):
        faults.append("a click did not bring it forward")
    s.move(800, 450)
    s.tool("xdotool", "windowminimize", str(window))
    # mutter keeps a minimized window mapped: its states tell.
    if not wait_for(lambda: minimized(s, window), 10):
        faults.append("could not minimize (the manager)")
    else:
        s.click(*at)
        if not wait_for(lambda: not minimized(s, window) and window in terminal_windows(s) and
                        s.active() == window, 10):
            faults.append("a click did not restore it")
    s.move(800, 450)
    terminal.kill()
    terminal.wait()
    wait_for(lambda: not terminal_windows(s), 10)
    time.sleep(1)
    s.click(*at)
    if not wait_for(lambda: terminal_windows(s), 30):
        faults.append("a click did not launch it")
    s.move(800, 450)
    return "ok" if not faults else "; ".join(faults)


def minimized(s, window):
    """Whether the manager holds the window minimized: mutter keeps a minimized window mapped, so only its states
    tell."""
    return "Iconic" in s.prop(window, "WM_STATE") or "_NET_WM_STATE_HIDDEN" in s.prop(window, "_NET_WM_STATE")


def check_restore(s):
    """The terminal minimized the way ICCCM asks a client to (WM_CHANGE_STATE IconicState), every manager's own
    minimize; a click on its icon shows it again, in front and in its own colour."""
    icon = s.icon(TERMINAL_ICON)
    if not icon:
        return "no terminal icon"
    window = (terminal_windows(s) or [None])[0]
    if not window:
        s.xterm(TERMINAL_PAPER, "-class", "DriverTerm", "-geometry", "60x16+300+120")
        window = (terminal_windows(s) or [None])[0]
    if not window:
        return "the terminal is not running"
    s.move(800, 450)
    s.tool("xdotool", "windowactivate", str(window))
    frame = s.geometry(window)
    # The window's own colour over most of its frame: it is in front and drawn.
    shows = lambda: frame and len(s.screen().matching(frame, TERMINAL_PAPER)) > frame[2] * frame[3] // 2
    if not wait_for(lambda: s.active() == window and shows(), 10):
        return "the terminal does not come forward to start with"
    s.x.root_message(window, "WM_CHANGE_STATE", [3])
    if not wait_for(lambda: minimized(s, window) and not shows(), 10):
        return "could not minimize (the manager)"
    s.click(*centre(icon))
    restored = wait_for(lambda: not minimized(s, window) and s.active() == window and shows(), 10)
    s.move(800, 450)
    if restored:
        return "ok"
    return "a click did not restore it (%s, %s)" % ("still minimized" if minimized(s, window) else "not minimized",
                                                    "active" if s.active() == window else "not active")


def panel_above(s, dock_frame, tile_y):
    """The biggest window of the program ending above this row of a tile, the dock's own excepted."""
    found = None
    for window in s.ours():
        frame = s.geometry(window)
        if frame and frame[2] >= 40 and frame[3] >= 40 and frame[1] + frame[3] <= tile_y and frame != dock_frame:
            if not found or frame[2] * frame[3] > found[2] * found[3]:
                found = frame
    return found


def check_panels(s, dock):
    dock_frame = s.resting
    icon = s.icon(TERMINAL_ICON)
    link = s.icon(LINK_ICON)
    if not icon or not link:
        return "no icons"
    faults = []
    before = s.active()
    s.move(*centre(icon))
    seen = [0]

    def crisp():
        panel = panel_above(s, dock_frame, centre(icon)[1])
        if not panel:
            return False
        seen[0] = len(s.screen().matching(panel, TERMINAL_PAPER, 12))
        return seen[0] >= 400
    if not wait_for(crisp, 20, 0.3):
        faults.append(f"preview: {seen[0]} pixels of the window's own colour")
    if s.active() != before:
        faults.append("preview took the focus")
    if not s.x.keyboard_free():
        faults.append("preview holds the keyboard")
    s.move(800, 300)
    wait_for(lambda: not panel_above(s, dock_frame, centre(icon)[1]), 10)
    s.click(*centre(link), button=3)
    panel = wait_for(lambda: panel_above(s, dock_frame, centre(link)[1]), 10)
    if not panel:
        # A first click that did nothing is a fault even when the next one works.
        s.click(*centre(link), button=3)
        panel = wait_for(lambda: panel_above(s, dock_frame, centre(link)[1]), 10)
        faults.append("no panel on a right click" + (" (ok after retry)" if panel else ", nor on a second"))
    if panel:
        if s.active() != before:
            faults.append("the right-click panel took the focus")
        if not s.x.keyboard_free():
            faults.append("the right-click panel holds the keyboard")
    s.tool("xdotool", "key", "Escape")
    s.click(800, 300)
    wait_for(lambda: not panel_above(s, dock_frame, centre(link)[1]), 10)
    if not wait_for(lambda: s.geometry(dock) == s.resting, 10):
        faults.append(f"the dock window stays {s.geometry(dock)} once the panels have closed")
    return "ok" if not faults else "; ".join(faults)


def black_pixels(screen, rect, plain, pointer=None):
    """Pixels in the rectangle gone black since the screen without the dock, but for the pointer's own drawing (Xvfb
    paints it into its framebuffer)."""
    def gone_black(area):
        now, before = (int.from_bytes(shot.mask(area, (0, 0, 0), 9)[1], "little") for shot in (screen, plain))
        return (now & ~before).bit_count()
    found = gone_black(rect)
    if pointer:
        x0, y0, w, h = clip(rect)
        left, top = max(x0, pointer[0] - 4), max(y0, pointer[1] - 4)
        right, bottom = min(x0 + w, pointer[0] + 36), min(y0 + h, pointer[1] + 36)
        if right > left and bottom > top:
            found -= gone_black((left, top, right - left, bottom - top))
    return found


def bar_span(plain, with_dock, at):
    """The bar's ends along the row through a point on it: as far as the dock changed the screen, gaps narrower
    than 30 px (between icons) included."""
    x0, row = at
    changed = lambda x: sum(abs(i - j) for i, j in zip(plain.pixel(x, row), with_dock.pixel(x, row))) > 30
    ends = []
    for step in (-1, 1):
        x, last, gap = x0, x0, 0
        while 0 <= x < WIDTH and gap < 30:
            if changed(x):
                last, gap = x, 0
            else:
                gap += 1
            x += step
        ends.append(last)
    return ends[0], ends[1]


def check_magnification(s, dock, plain):
    icon = s.icon(TERMINAL_ICON)
    link = s.icon(LINK_ICON)
    if not icon or not link:
        return "no icons"
    s.move(800, 300)
    # At rest again: the link's icon back to its size, as the sweep below compares with it.
    if not s.icon(LINK_ICON, timeout=10):
        return "the link's icon does not come to rest"
    # Black is looked for over the bar and what grows from it, not beside it: some managers draw the desktop's
    # background late (fluxbox's fbsetbg), which leaves the screen beside the bar black where it was not before.
    left, right = bar_span(plain, s.screen(), centre(icon))
    left, right = min(left, icon[0]), max(right, link[0] + link[2])
    frame = (left - 40, s.resting[1], right - left + 81, s.resting[3])
    rest_black = black_pixels(s.screen(), frame, plain)
    row = centre(icon)[1]
    start, end = icon[0] - 40, link[0] + link[2] + 40
    grown = 0
    worst_black = 0
    for x in range(start, end, 8):
        s.move(x, row)
        if (x - start) % 48 == 0:
            screen = s.screen()
            black = black_pixels(screen, frame, plain, (x, row))
            if black > worst_black and black > rest_black + 50:
                shutil.copy(os.path.join(s.framebuffer, "Xvfb_screen0"),
                            os.path.join(tempfile.gettempdir(), f"quayline-wm-{s.manager}-black.xwd"))
            worst_black = max(worst_black, black)
            now = screen.bounds(frame, LINK_ICON, 30)
            if now:
                grown = max(grown, now[2])
    # The link's icon is the one measured: resting on the running terminal opens its preview, and the dock lets the
    # magnification go while a panel is open. Resting on the icon it grows, on a loaded machine a moment later.
    looks = [0]

    def rested():
        nonlocal grown, worst_black
        # A hand at rest still moves a little; the panel the sweep opened closes meanwhile.
        looks[0] += 1
        s.move(centre(link)[0] + looks[0] % 2 * 2, centre(link)[1])
        screen = s.screen()
        now = screen.bounds(frame, LINK_ICON, 30)
        grown = max(grown, now[2] if now else 0)
        pointer = (centre(link)[0] + looks[0] % 2 * 2, centre(link)[1])
        worst_black = max(worst_black, black_pixels(screen, frame, plain, pointer))
        return grown >= link[2] * 1.3
    wait_for(rested, 10, 0.2)
    s.move(800, 300)
    faults = []
    if grown < link[2] * 1.3:
        faults.append(f"the icon grew from {link[2]} to {grown} px only")
    if worst_black > rest_black + 50:
        faults.append(f"{worst_black - rest_black} black pixels on the bar (quayline-wm-{s.manager}-black.xwd)")
    return "ok" if not faults else "; ".join(faults)


def check_alt_tab(s, dock):
    dock_frame = s.resting
    shown = [None]

    def switcher():
        for window in s.ours():
            frame = s.geometry(window)
            if frame and frame[2] >= 200 and frame[3] >= 100 and frame[1] + frame[3] <= dock_frame[1]:
                return frame
        return None
    s.tool("xdotool", "keydown", "alt")
    try:
        for _ in range(3):
            s.tool("xdotool", "key", "Tab")
            shown[0] = wait_for(switcher, 3)
            if shown[0]:
                break
    finally:
        s.tool("xdotool", "keyup", "alt")

    def refusal_lines():
        return [line for line in s.debug_log().splitlines()
                if "shortcut held by another client" in line and "chord=Alt+" in line and "keyCode=48" in line]
    # The dock logs the refusal once the chord's press has gone to another client: waited on only when the
    # switcher did not show.
    logged = bool(refusal_lines()) or (not shown[0] and bool(wait_for(refusal_lines, 10)))
    s.tool("xdotool", "key", "Escape")
    free = wait_for(s.x.keyboard_free, 5)
    if shown[0]:
        result = "the dock's switcher"
    elif logged:
        result = "the manager's (logged)"
    else:
        result = "FAULT: the manager's, not logged"
    if not free:
        result += "; FAULT: a keyboard grab stays"
    return result


def bar_top(plain, with_dock, dock_frame, icon):
    x = centre(icon)[0]
    for y in range(max(dock_frame[1], 0), icon[1]):
        a, b = plain.pixel(x, y), with_dock.pixel(x, y)
        if sum(abs(i - j) for i, j in zip(a, b)) > 30:
            return y
    return icon[1]


def what_stands_at_the_bar(s, dock, bar_frame):
    """Where the dock's window is and whether the screen there still shows the maximized window: the server's word
    against the composited picture, with that picture kept in the temporary folder."""
    kept = os.path.join(tempfile.gettempdir(), f"quayline-wm-{s.manager}-{os.getpid()}-bar-gone.xwd")
    shutil.copy(os.path.join(s.framebuffer, "Xvfb_screen0"), kept)
    info = s.tool("xwininfo", "-id", str(dock)).decode(errors="replace")
    read = lambda label: (re.search(label + r":\s+(\S+)", info) or [None, "?"])[1]
    paper = len(s.screen().matching(bar_frame, MAXIMIZE_PAPER, 30))
    area = max(bar_frame[2] * bar_frame[3], 1)
    # The shapes of the window and of the manager's frame around it (a frame's copy of a shape can go stale), and
    # where the dock stands in the manager's stacking.
    def shapes(window):
        text = s.tool("xwininfo", "-shape", "-id", str(window)).decode(errors="replace")
        lines = [" ".join(line.split()) for line in text.splitlines() if "shape" in line.lower()]
        return "; ".join(lines) or "none read"
    parent = re.search(r"Parent window id: (0x[0-9a-f]+)",
                       s.tool("xwininfo", "-tree", "-id", str(dock)).decode(errors="replace"))
    stacking = re.findall(r"0x[0-9a-f]+", s.tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING").decode())
    place = [int(w, 16) for w in stacking].index(dock) if dock in [int(w, 16) for w in stacking] else None
    return (f"dock window {read('Map State')}, override-redirect {read('Override Redirect State')}, "
            f"frame {s.geometry(dock)}; the maximized window's colour on {100 * paper // area}% of the bar's area; "
            f"shapes: {shapes(dock)}; its parent's: {shapes(int(parent.group(1), 16)) if parent else 'none'}; "
            f"stacking place {place} of {len(stacking)}; screen kept in {kept}")


def check_maximize_and_full_screen(s, dock, plain, xterm_window):
    faults = []
    dock_frame = s.resting
    icon = s.icon(LINK_ICON)
    bar = bar_top(plain, s.screen(), dock_frame, icon)
    before = s.geometry(xterm_window)
    bar_frame = (dock_frame[0], bar, dock_frame[2], dock_frame[1] + dock_frame[3] - bar)
    bar_shows = lambda: s.screen().shows(bar_frame, LINK_ICON, 30)
    s.x.toggle_maximized(xterm_window)
    # Above the bar, or over the whole display with the dock stepped aside or over it; maximized all along.
    fitted = lambda f: f and f[2] >= 1500 and f[1] + f[3] <= bar
    covering = lambda f: f and f[2] >= 1500 and f[1] + f[3] >= bar
    maximized_state = lambda: "MAXIMIZED_VERT" in s.prop(xterm_window, "_NET_WM_STATE")
    maximized = wait_for(lambda: (lambda f: f if (fitted(f) or covering(f)) and maximized_state() else None)(
        s.geometry(xterm_window)), 30, 0.2)
    if not maximized:
        faults.append(f"maximized {s.geometry(xterm_window)}, bar from y = {bar}, "
                      f"{s.prop(xterm_window, '_NET_WM_STATE').strip()}")
    bar_over_it = bar_shows()
    # Past the dock's own rounds with the manager, as a user's next click would be: its last word on overlap is
    # more than 3 s old (a window over the whole display, which the dock steps aside for, gets none).
    maximized_at = datetime.now()

    def overlap_settled():
        lines = [line for line in s.debug_log().splitlines() if "verlap" in line]
        try:
            written = datetime.strptime(lines[-1][1:24], "%Y-%m-%d %H:%M:%S.%f") if lines else None
        except ValueError:
            return False
        return (datetime.now() - max(written or maximized_at, maximized_at)).total_seconds() > 3
    if not wait_for(overlap_settled, 30, 0.2):
        faults.append("the dock's overlap rounds did not settle within 30 s")
    if not maximized_state():
        faults.append("no longer maximized: " + s.prop(xterm_window, "_NET_WM_STATE").strip())
    s.x.toggle_maximized(xterm_window)
    back = wait_for(lambda: (lambda f: f and f[2:] == before[2:])(s.geometry(xterm_window)), 30, 0.2)
    if not back:
        faults.append(f"un-maximized {s.geometry(xterm_window)[2:]}, was {before[2:]}")
    if not wait_for(bar_shows, 15, 0.2):
        faults.append("un-maximized, the bar does not come back (" + what_stands_at_the_bar(s, dock, bar_frame) + ")")

    s.x.window_state(xterm_window, True, "_NET_WM_STATE_ABOVE")
    wait_for(lambda: "ABOVE" in s.prop(xterm_window, "_NET_WM_STATE"), 10)
    s.x.window_state(xterm_window, True, "_NET_WM_STATE_FULLSCREEN")
    wait_for(lambda: "FULLSCREEN" in s.prop(xterm_window, "_NET_WM_STATE"), 10)
    if not wait_for(lambda: not bar_shows(), 15, 0.2):
        faults.append("the bar shows over a full-screen window")

    def edge(anywhere=False):
        for window in s.ours():
            frame = s.geometry(window)
            if frame and frame[3] <= 8 and frame[2] >= 40 and (anywhere or frame[1] >= HEIGHT - 10):
                return frame
        return None
    if not wait_for(edge, 15, 0.2):
        elsewhere = edge(anywhere=True)
        faults.append("no edge window at the screen's bottom" +
                      (f" (one at y = {elsewhere[1]})" if elsewhere else ""))
    s.move(dock_frame[0] + dock_frame[2] // 2, HEIGHT - 1)
    if not wait_for(bar_shows, 15, 0.2):
        faults.append("the bottom edge does not bring the dock back")
    s.move(800, 300)
    s.x.window_state(xterm_window, False, "_NET_WM_STATE_FULLSCREEN")
    if faults:
        return "; ".join(faults)
    if fitted(maximized):
        kept = "fitted above the bar"
    else:
        kept = "over the display, the bar " + ("over it" if bar_over_it else "aside")
    return "ok (maximized, " + kept + ")"


def check_auto_hide(s):
    """Hidden along the left edge, revealed there, and how long it stays once the pointer has left: from a plain
    icon, and from the running terminal's icon whose preview panel the rest opened."""
    area = (0, 0, 300, HEIGHT)
    shows = lambda: s.screen().shows(area, LINK_ICON, 30)
    dock = s.dock_window()

    def preview_open():
        frames = [s.geometry(window) for window in s.ours() if window != dock]
        return any(f and f[2] >= 100 and f[3] >= 100 for f in frames)
    s.move(800, 450)
    if not wait_for(lambda: not shows(), 30):
        return "never hides"
    times = []
    for colour, what in ((LINK_ICON, "the link"), (TERMINAL_ICON, "the terminal, its preview open")):
        time.sleep(1)
        s.move(0, 450)
        started = time.monotonic()
        if not wait_for(shows, 10):
            return "the left edge does not reveal it"
        revealed = time.monotonic() - started
        icon = s.icon(colour, area)
        if not icon:
            return "the revealed dock does not settle"
        s.move(*centre(icon))
        rested = time.monotonic()
        # A hand resting on the terminal leaves once its preview shows, however late a starved machine opens it.
        opened = ""
        if colour == TERMINAL_ICON:
            if not wait_for(preview_open, 20, 0.1):
                return "resting on the terminal opens no preview"
            opened = f" (it opened {time.monotonic() - rested:.2f} s after the pointer came to rest)"
        time.sleep(max(0.0, 1.5 - (time.monotonic() - rested)))
        s.move(800, 450)
        started = time.monotonic()
        if not wait_for(lambda: not shows(), 15):
            return f"still shown 15 s after the pointer left {what}"
        times.append(f"revealed in {revealed:.2f} s, hid {time.monotonic() - started:.2f} s after leaving "
                     f"{what}{opened}")
    return "; ".join(times)


def window_under_pointer(s):
    """What `xdotool getmouselocation` names under the pointer, with its frame."""
    found = re.search(rb"window:(\d+)", s.tool("xdotool", "getmouselocation"))
    if not found:
        return "nothing"
    window = int(found.group(1))
    return f"window {window} {s.geometry(window)} of class {s.x.class_hint(window)[1]}"


def check_edge(s):
    """Under a full-screen xterm: clicks on its two bottom rows reach it, beside the bar's place and under it; the
    pointer resting on the bottom edge brings the dock over it, and the dock goes again once the pointer leaves,
    from the edge itself and from an icon."""
    presses = os.path.join(s.work, "edge-presses")
    process, window = reporting_xterm(s, BESIDE_PAPER, presses, "-geometry", "80x20+100+100")
    try:
        if not window:
            return "no xterm"
        band = (0, HEIGHT - 200, WIDTH, 200)
        icon = s.icon(LINK_ICON, band)
        if not icon:
            return "no link icon"
        shows = lambda: s.screen().shows(band, LINK_ICON, 30)
        s.move(800, 300)
        s.x.window_state(window, True, "_NET_WM_STATE_FULLSCREEN")
        if not wait_for(lambda: (lambda f: f and f[2] >= WIDTH and f[3] >= HEIGHT)(s.geometry(window)), 15, 0.2):
            return f"the xterm does not go full screen ({s.geometry(window)})"
        if not wait_for(lambda: not shows(), 15, 0.2):
            return "the bar shows over the full-screen xterm"

        def edge_window():
            for ours in s.ours():
                frame = s.geometry(ours)
                if frame and frame[3] <= 8 and frame[2] >= 40 and frame[1] >= HEIGHT - 10:
                    return frame
            return None
        if not wait_for(edge_window, 15, 0.2):
            return "no edge window at the screen's bottom"
        faults = []
        # A first press in the xterm, which some managers answer by restacking it: the dock may come back a moment.
        before = press_count(presses)
        s.tool("xdotool", "mousemove", "800", "450", "click", "--delay", "0", "1", "mousemove", "800", "300")
        if not wait_for(lambda: press_count(presses) > before, 5):
            return "the xterm reports no presses"
        flicker = wait_for(shows, 1, 0.02)
        # Each press is a quick one, the pointer gone at once (xdotool's click otherwise waits a tenth of a second):
        # its rest on the edge would call the dock out.
        points = [(x, y) for x in (200, centre(icon)[0], WIDTH - 200) for y in (HEIGHT - 2, HEIGHT - 1)]
        reached = 0
        for x, y in points:
            if not wait_for(lambda: not shows(), 15, 0.2):
                faults.append(f"the dock stays over the xterm before the press at ({x},{y})")
            before = press_count(presses)
            s.tool("xdotool", "mousemove", str(x), str(y), "click", "--delay", "0", "1", "mousemove", "800", "300")
            if wait_for(lambda: press_count(presses) > before, 5):
                reached += 1
            else:
                s.move(x, y)
                faults.append(f"({x},{y}) went to {window_under_pointer(s)}")
                s.move(800, 300)
        times = []
        for via_icon in (False, True):
            s.move(800, 300)
            if not wait_for(lambda: not shows(), 15, 0.2):
                faults.append("the dock stays over the xterm")
                break
            time.sleep(0.5)
            s.move(centre(icon)[0], HEIGHT - 1)
            started = time.monotonic()
            if not wait_for(shows, 10, 0.05):
                faults.append("the bottom edge does not bring the dock back")
                break
            revealed = time.monotonic() - started
            if via_icon:
                shown = s.icon(LINK_ICON, band)
                if shown:
                    s.move(*centre(shown))
            time.sleep(1)
            s.move(800, 300)
            started = time.monotonic()
            what = "the link's icon" if via_icon else "the edge"
            if not wait_for(lambda: not shows(), 15, 0.05):
                faults.append(f"still over the xterm 15 s after the pointer left {what}")
                continue
            times.append(f"revealed in {revealed:.2f} s, hid {time.monotonic() - started:.2f} s after leaving {what}")
        s.x.window_state(window, False, "_NET_WM_STATE_FULLSCREEN")
        summary = f"clicks on the bottom rows {reached}/{len(points)}; " + "; ".join(times)
        if flicker:
            summary += "; the first press in the xterm brought the dock back for a moment"
        return ("ok, " if not faults else "; ".join(faults) + "; ") + summary
    finally:
        process.kill()
        process.wait()


def check_stderr(s):
    lines = []
    for path in s.stderr_paths:
        with open(path, errors="replace") as f:
            lines += [line.rstrip() for line in f if line.strip()]
    # The terminals the dock launched write to the same stderr.
    other = [line for line in lines if "system bus" not in line.lower() and "system_bus" not in line.lower()
             and "org.freedesktop.DBus.Error" not in line and not line.startswith("xterm:")]
    if not other:
        return "ok" + (f" ({len(lines)} lines on the system bus)" if lines else "")
    return f"{len(other)} other lines, first: {other[0][:120]}"


def inside(frame, monitor):
    return frame and frame[0] >= monitor[0] and frame[1] >= monitor[1] and \
        frame[0] + frame[2] <= monitor[0] + monitor[2] and frame[1] + frame[3] <= monitor[1] + monitor[3]


def check_sheet(s):
    """A first launch's "Permissions" sheet: a dialog transient for the settings window, without minimize or
    maximize among the actions the manager allows it (where it writes them)."""
    folder = os.path.join(s.env["XDG_CONFIG_HOME"], "VovudidaZov")
    shutil.rmtree(folder, ignore_errors=True)
    s.dock = s.spawn([s.quayline])
    try:
        sheet = wait_for(lambda: next((w for w in s.ours() if "\"Permissions\"" in s.prop(w, "WM_NAME")), None), 60)
        if not sheet:
            return "no Permissions sheet"
        window = wait_for(s.settings_window, 30)
        faults = []
        transient = s.x.numbers(sheet, "WM_TRANSIENT_FOR", 33, 1)
        if not window or transient != [window]:
            faults.append(f"transient for {transient}, the settings window {window}")
        if "_NET_WM_WINDOW_TYPE_DIALOG" not in s.prop(sheet, "_NET_WM_WINDOW_TYPE"):
            faults.append("not a dialog: " + s.prop(sheet, "_NET_WM_WINDOW_TYPE").strip())
        actions = wait_for(lambda: s.prop(sheet, "_NET_WM_ALLOWED_ACTIONS") if "=" in
                           s.prop(sheet, "_NET_WM_ALLOWED_ACTIONS") else "", 5)
        # A frame of the manager's shows its buttons; what it allows besides is reached only by its own keys.
        extents = s.x.numbers(sheet, "_NET_FRAME_EXTENTS", 6, 4)
        if any(extents):
            faults.append(f"framed by the manager {extents}")
        offered = [a for a in ("MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT") if "_NET_WM_ACTION_" + a in actions]
        told = (" (allowed: " + ", ".join(a.lower() for a in offered) + ")") if offered else \
            ("" if actions else " (no allowed actions written)")
        return ("ok, no frame of the manager's" if not faults else "; ".join(faults)) + told
    finally:
        s.stop_dock()


def check_two_monitor_bar(s):
    """Each monitor's dock window ends at the work area cut to that monitor."""
    x, y, w, h = s.work_area()
    found = []
    faults = []
    for window in s.ours():
        if "_NET_WM_WINDOW_TYPE_DOCK" not in s.prop(window, "_NET_WM_WINDOW_TYPE"):
            continue
        frame = s.geometry(window)
        if not frame or frame[3] < 40:
            continue
        monitor = FIRST_MONITOR if frame[0] < FIRST_MONITOR[2] else SMALL_MONITOR
        expected = min(monitor[1] + monitor[3], y + h)
        bottom = frame[1] + frame[3]
        found.append(f"{'first' if monitor == FIRST_MONITOR else 'small'} {bottom}")
        if bottom != expected:
            faults.append(f"ends at {bottom}, not {expected}")
    if len(found) < 2:
        faults.append(f"{len(found)} dock windows")
    return ("ok" if not faults else "; ".join(faults)) + f" ({', '.join(found)}; work area {x},{y} {w}x{h})"


def open_on_small_monitor(s):
    s.move(2000, 300)
    s.launch_again()
    return wait_for(s.settings_window, 30)


def whole_in(s, window, monitor, timeout=15):
    started = time.monotonic()
    frame = wait_for(lambda: (lambda f: f if inside(f, monitor) else None)(s.outer_frame(window)), timeout, 0.1)
    return frame, time.monotonic() - started


def check_small_monitor(s, window):
    if not window:
        return "no settings window"
    frame, _ = whole_in(s, window, SMALL_MONITOR)
    extents = s.x.numbers(window, "_NET_FRAME_EXTENTS", 6, 4)
    if frame:
        return f"ok, frame {frame} (extents {extents})"
    return f"frame {s.outer_frame(window)} (extents {extents}), not whole on the monitor"


def check_monitor_gone(s, window, shrink):
    if not window:
        return "no settings window"
    s.tool("xrandr", "--delmonitor", "MONITOR-2")
    if shrink:
        s.tool("xrandr", "--newmode", "1600x900", "0", "1600", "0", "0", "0", "900", "0", "0", "0")
        s.tool("xrandr", "--addmode", "screen", "1600x900")
        s.tool("xrandr", "--output", "screen", "--mode", "1600x900", "--fb", "1600x900")
    frame, took = whole_in(s, window, FIRST_MONITOR)
    if frame:
        return f"ok in {took:.1f} s, frame {frame}"
    return f"frame {s.outer_frame(window)}, not whole on the first monitor"


def restore_small_monitor(s, window):
    """The small monitor back, the window closed and opened again on it."""
    s.tool("xrandr", "--setmonitor", "MONITOR-2", "800/200x600/150+1600+0", "none")
    if window:
        s.x.root_message(window, "_NET_CLOSE_WINDOW", [0, 2])
        wait_for(lambda: not s.settings_window(), 15)
    return open_on_small_monitor(s)


def check_reopen(s, window):
    if not window:
        return "no settings window"
    s.tool("xdotool", "windowmove", str(window), "1900", "200")
    frame = wait_for(lambda: (lambda f: f if f and not inside(f, FIRST_MONITOR) else None)(s.outer_frame(window)), 5)
    moved = "" if frame else " (the manager kept it on the monitor)"
    s.move(400, 300)
    s.launch_again()
    frame, _ = whole_in(s, window, FIRST_MONITOR)
    active = s.active() == window
    if frame:
        return f"ok, frame {frame}" + ("" if active else "; not active") + moved
    return f"frame {s.outer_frame(window)}, not whole on the first monitor" + moved


def run_monitors(manager, quayline, results):
    work = tempfile.mkdtemp(prefix="quayline-wm-monitors-")
    s = None

    def record(name, call):
        try:
            results[name] = call()
        except Exception as error:
            results[name] = f"not run: {error}"
        print(f"{manager:>18} {name:>11}: {results[name]}", flush=True)
    try:
        s = Session(manager, quayline, work, width=2400, monitors=(FIRST_MONITOR, SMALL_MONITOR))
        s.start_dock({})
        record("2-mon bar", lambda: check_two_monitor_bar(s))
        window = open_on_small_monitor(s)
        record("small mon", lambda: check_small_monitor(s, window))
        record("mon gone", lambda: check_monitor_gone(s, window, False))
        window = restore_small_monitor(s, window)
        record("gone+shrink", lambda: check_monitor_gone(s, window, True))
        record("reopen", lambda: check_reopen(s, window))
    except Exception as error:
        for name in MONITOR_CHECKS:
            results.setdefault(name, f"not run: {error}")
        print(f"{manager:>18}: {error}", flush=True)
    finally:
        if s:
            s.close()
        shutil.rmtree(work, ignore_errors=True)


def keep_debug_log_of_faults(s, results):
    """The first start's debug log, written out as the program ended, beside the screens kept of its faults."""
    faulty = [name for name in ("map", "panels", "clicks", "magnify", "max/full")
              if name in results and not results[name].startswith("ok")]
    if faulty or "FAULT" in results.get("alt-tab", ""):
        kept = os.path.join(tempfile.gettempdir(), f"quayline-wm-{s.manager}-{os.getpid()}-debug.log")
        with open(kept, "w") as f:
            f.write(s.debug_log())
        print(f"{s.manager:>18}: debug log kept in {kept}", flush=True)


def run_manager(manager, quayline, checks=ALL_CHECKS):
    work = tempfile.mkdtemp(prefix="quayline-wm-")
    results = {}
    s = None

    def record(name, call):
        try:
            results[name] = call()
        except Exception as error:  # a check that could not run says why, the others still run
            results[name] = f"not run: {error}"
        print(f"{manager:>18} {name:>9}: {results[name]}", flush=True)
    first = [name for name in ("map", "panels", "clicks", "restore", "magnify", "alt-tab", "max/full")
             if name in checks]
    try:
        s = Session(manager, quayline, work)
        if "sheet" in checks:
            record("sheet", lambda: check_sheet(s))
        if not set(checks) & set(CHECKS):
            raise StopIteration
        if "beside" in checks or first:
            _, other = s.xterm(OTHER_PAPER, "-geometry", "60x16+900+120")
            _, maximize = s.xterm(MAXIMIZE_PAPER, "-geometry", "60x16+500+300")
            terminal, _ = s.xterm(TERMINAL_PAPER, "-class", "DriverTerm", "-geometry", "60x16+300+120")
            s.move(800, 300)
            time.sleep(1)
            plain = s.screen()
        # Overlap avoidance would move the xterm under the bar out of its way: the clicks beside it have a start of
        # their own without it.
        if "beside" in checks:
            dock = s.start_dock({})
            record("beside", lambda: check_beside(s, dock))
            s.stop_dock()
        if first:
            dock = s.start_dock({"avoidDockOverlap": True, "enableWindowPreviews": True, "hoverToActivate": True,
                                 "enableAltTabWindowSwitcher": True})
            steps = {"map": lambda: check_map(s, dock), "panels": lambda: check_panels(s, dock),
                     "clicks": lambda: check_clicks(s, other, terminal), "restore": lambda: check_restore(s),
                     "magnify": lambda: check_magnification(s, dock, plain),
                     "alt-tab": lambda: check_alt_tab(s, dock),
                     "max/full": lambda: check_maximize_and_full_screen(s, dock, plain, maximize)}
            for name in first:
                record(name, steps[name])
            if s.dock.poll() is not None and "stderr" in checks:
                results["stderr"] = f"the program ended ({s.dock.returncode})"
            s.stop_dock()
            keep_debug_log_of_faults(s, results)
        for process in s.processes[2:]:
            if process.args and process.args[0] == "xterm" and process.poll() is None:
                process.kill()
        if "auto-hide" in checks:
            s.xterm(TERMINAL_PAPER, "-class", "DriverTerm", "-geometry", "60x16+300+120")
            s.start_dock({"enableAutoHide": True, "dockPosition": '"left"', "enableWindowPreviews": True,
                          "hoverToActivate": True})
            record("auto-hide", lambda: check_auto_hide(s))
            s.stop_dock()
        if "edge" in checks:
            s.start_dock({})
            record("edge", lambda: check_edge(s))
            if s.dock.poll() is not None and "stderr" in checks:
                results["stderr"] = f"the program ended ({s.dock.returncode})"
            s.stop_dock()
        if "stderr" in checks and "stderr" not in results:
            record("stderr", lambda: check_stderr(s))
    except StopIteration:
        pass
    except Exception as error:
        for name in [name for name in checks if name in CHECKS]:
            results.setdefault(name, f"not run: {error}")
        print(f"{manager:>18}: {error}", flush=True)
    finally:
        if s:
            s.close()
        shutil.rmtree(work, ignore_errors=True)
    if set(checks) & set(MONITOR_CHECKS):
        run_monitors(manager, quayline, results)
    return results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build/debug/src/app/quayline"))
    parser.add_argument("--managers", default=",".join(MANAGERS))
    parser.add_argument("--checks", default=",".join(ALL_CHECKS),
                        help="the checks to run, of " + ", ".join(ALL_CHECKS) + " ('monitors' names the last five)")
    arguments = parser.parse_args()
    wanted = arguments.checks.split(",")
    if "monitors" in wanted:
        wanted += MONITOR_CHECKS
    checks = [name for name in ALL_CHECKS if name in wanted]
    if not checks:
        parser.error("no known check in --checks")
    table = {}
    for manager in arguments.managers.split(","):
        table[manager] = run_manager(manager, os.path.abspath(arguments.quayline), checks)
    print()
    print("| window manager | " + " | ".join(checks) + " |")
    print("|---" * (len(checks) + 1) + "|")
    for manager, results in table.items():
        print(f"| {manager} | " + " | ".join(results.get(name, "") for name in checks) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
