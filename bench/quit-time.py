#!/usr/bin/env python3
"""How long the real quayline takes to quit, asked through its D-Bus Quit, its tray menu's Quit or SIGTERM.

Each run gets a private Xvfb with openbox, trayer, three xterms and a session bus of its own (no service
activation), and the program with 20 pinned items (none with --after-panels). Once its dock has shown and settled, the settings window is
opened over the bus (which changes a setting that is saved in a burst later) and the quit is asked for at once; the
time is from the request to the process's end, as a pidfd hears it. Each run checks that the setting the window
wrote is in the preferences file afterwards. The medians per way and the load average are printed; with --log, the
debug log's shutdown lines of the last run, and of each run slower than 0.5 s, with the time since the request. With --after-panels the window
previews, the Control Center and the shelf are opened and closed once each before (as bench/panel-memory.py
does). Not a test.

    bench/quit-time.py [--quayline build/release/src/app/quayline] [--runs 5] [--ways bus,tray,term] [--log]
                       [--after-panels]
"""
import argparse
import importlib.util
import os
import plistlib
import re
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from datetime import datetime

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_found = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup = importlib.util.module_from_spec(_found)
_found.loader.exec_module(startup)

BUS_CONFIGURATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
NAME = "com.vovudidazov.quayline"
WAYS = {"bus": "D-Bus Quit", "tray": "the tray menu", "term": "SIGTERM"}
# A quit slower than this shows its own debug log with --log.
SLOW_QUIT = 0.5


def start_bus(home, processes):
    folder = os.path.join(home, "bus")
    os.makedirs(folder, exist_ok=True)
    config = os.path.join(folder, "session.conf")
    with open(config, "w") as f:
        f.write(BUS_CONFIGURATION.format(folder=folder))
    read_fd, write_fd = os.pipe()
    daemon = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork", f"--print-address={write_fd}"],
                              pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(daemon)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        address = f.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon gave no address")
    return address


def call(env, method):
    # A caller that does not wait for the reply may have left before the program asks who it is, and is refused.
    return subprocess.run(["dbus-send", "--session", "--print-reply", f"--dest={NAME}", "/com/vovudidazov/quayline",
                           f"{NAME}.Application.{method}"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL, timeout=30).returncode == 0


def window_geometry(window, env):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout
    fields = dict(line.split("=", 1) for line in out.split() if "=" in line)
    try:
        return int(fields["X"]), int(fields["Y"]), int(fields["WIDTH"]), int(fields["HEIGHT"])
    except KeyError:
        return None


def tray_icon(pid, env):
    """The centre of the program's status item in trayer's panel (a small window at the top of the screen)."""
    for window in startup.visible_windows(pid, env):
        geometry = window_geometry(window, env)
        if geometry and 8 <= geometry[2] <= 64 and 8 <= geometry[3] <= 64 and geometry[1] < 64:
            return window, geometry[0] + geometry[2] // 2, geometry[1] + geometry[3] // 2
    return None


def popup_menu_of(pid, env):
    """The open status menu: an override-redirect window of the program below the tray."""
    for window in startup.visible_windows(pid, env):
        out = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True).stdout
        geometry = window_geometry(window, env)
        if "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" in out and geometry and geometry[1] < 100 and geometry[2] < 600:
            return window
    return None


def stored(home, key):
    try:
        with open(os.path.join(home, "config", "VovudidaZov", f"{NAME}.plist"), "rb") as f:
            return plistlib.load(f).get(key)
    except (OSError, plistlib.InvalidFileException):
        return None


def wait_for_end(process, timeout):
    """Seconds from now until the process ends, as its pidfd says; None when it did not end in time."""
    started = time.monotonic()
    fd = os.pidfd_open(process.pid)
    try:
        ready, _, _ = select.select([fd], [], [], timeout)
    finally:
        os.close(fd)
    if not ready:
        return None
    ended = time.monotonic() - started
    process.wait()
    return ended


def shutdown_lines(log, requested_at):
    """The debug log's lines from the quit request on, with the milliseconds since the request."""
    lines = []
    for line in startup.log_lines(log):
        match = re.match(r"^\[(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d+)\]", line)
        if not match:
            continue
        try:
            at = datetime.fromisoformat(match.group(1).replace(" ", "T")).timestamp()
        except ValueError:
            continue
        if at >= requested_at - 0.01:
            lines.append(f"  {1000 * (at - requested_at):7.0f} ms  {line[match.end():].strip()}")
    return lines


def use_panels(dock, env, home):
    """Opens and closes the window previews, the Control Center and the shelf, as bench/panel-memory.py does."""
    found = importlib.util.spec_from_file_location("panel_memory", os.path.join(TOP, "bench", "panel-memory.py"))
    panels = importlib.util.module_from_spec(found)
    found.loader.exec_module(panels)
    dock_windows = startup.visible_windows(dock.pid, env)
    log = os.path.join(home, "run", "VovudidaZov-Debug.log")
    if not panels.open_previews(dock, env, log, dock_windows):
        sys.exit("the xterm icon's preview panel did not open and close")
    if not panels.open_control_center(dock, env, dock_windows):
        sys.exit("Alt+C did not open and close the Control Center")
    if not panels.open_shelf(dock, env):
        sys.exit("the wheel on the dock did not open and close the shelf")


def one_run(command, way, want_log, after_panels):
    processes = []
    with tempfile.TemporaryDirectory() as home:
        try:
            preferences = {"debugModeEnabled": True} if want_log or after_panels else {}
            if after_panels:
                preferences.update(startup.HOVER_PREFERENCES)
                preferences["shortcut.openControlPanelDrawer"] = '{"keyCode": 8, "modifiers": 524288}'
            startup.prepare_home(home, 0 if after_panels else startup.PINNED_COUNT, preferences)
            env = startup.start_desktop(home, processes)
            env["DBUS_SESSION_BUS_ADDRESS"] = start_bus(home, processes)
            trayer = subprocess.Popen(["trayer", "--edge", "top", "--align", "right"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(trayer)
            startup.wait_for(lambda: startup.mapped_window_of(trayer.pid, env), 10)
            dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(dock)
            if not startup.wait_for(lambda: startup.mapped_window_of(dock.pid, env), 20):
                sys.exit("quayline showed no window")
            if not startup.wait_for(lambda: stored(home, "settingsWindowVisible") is False, 20):
                sys.exit("quayline did not write its settings window's state at start")
            time.sleep(2.0)
            if after_panels:
                use_panels(dock, env, home)
            # Opening the settings window writes a setting; the reply to a second call says the first was handled.
            call(env, "Activate")
            call(env, "Activate")
            if way == "tray":
                found = []
                if not startup.wait_for(lambda: found.append(tray_icon(dock.pid, env)) or found[-1], 10):
                    sys.exit("no status item in the tray")
                _, x, y = found[-1]
                subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)
                if not startup.wait_for(lambda: popup_menu_of(dock.pid, env), 5):
                    sys.exit("the status menu did not open")
            requested_at = time.time()
            started = time.monotonic()
            if way == "bus":
                call(env, "Quit")
            elif way == "term":
                dock.send_signal(signal.SIGTERM)
            else:
                # Quit is the menu's last entry: Up from no entry takes it.
                subprocess.run(["xdotool", "key", "Up", "Return"], env=env, check=True)
            ended = wait_for_end(dock, 30)
            if ended is None:
                sys.exit(f"quayline did not quit within 30 s ({way})")
            total = time.monotonic() - started
            saved = stored(home, "settingsWindowVisible")
            lines = shutdown_lines(os.path.join(home, "run", "VovudidaZov-Debug.log"), requested_at) if want_log \
                else []
            return total, saved, lines
        finally:
            startup.end(processes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--log", action="store_true",
                        help="print the last run's shutdown lines of the debug log, and those of each run slower "
                             "than 0.5 s")
    parser.add_argument("--ways", default="bus,tray",
                        help="the ways to quit, of bus (D-Bus Quit), tray (the tray menu's Quit) and term (SIGTERM)")
    parser.add_argument("--after-panels", action="store_true",
                        help="open and close the previews, the Control Center and the shelf before the quit")
    args = parser.parse_args()
    if not os.access(args.quayline, os.X_OK):
        sys.exit(f"no quayline at {args.quayline}: build the release preset first")
    load_before = os.getloadavg()
    times = {way: [] for way in args.ways.split(",")}
    last_lines = {}
    for _ in range(args.runs):
        for way in times:
            total, saved, lines = one_run([args.quayline], way, args.log, args.after_panels)
            times[way].append(total)
            last_lines[way] = lines
            print(f"{way}: quit in {1000 * total:.0f} ms; the setting written before it "
                  f"{'saved' if saved is True else 'LOST'}", flush=True)
            if lines and total > SLOW_QUIT:
                print("\n".join(lines), flush=True)
    print(f"load average (1 min) {load_before[0]:.1f} before, {os.getloadavg()[0]:.1f} after")
    for way, values in times.items():
        print(f"median quit through {WAYS[way]}: "
              f"{1000 * statistics.median(values):.0f} ms (min {1000 * min(values):.0f}, "
              f"max {1000 * max(values):.0f})")
    for way, lines in last_lines.items():
        if lines:
            print(f"{way}: the last run's debug log from the request on")
            print("\n".join(lines))


if __name__ == "__main__":
    main()
