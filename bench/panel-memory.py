#!/usr/bin/env python3
"""The real quayline's resident memory before and after a user opens its window previews, its Control Center and
its shelf once each, and where the growth is.

A private Xvfb with openbox and three xterms (bench/startup-memory.py's desktop); the program with window previews
on and Alt+C recorded for the Control Center. Once its dock has settled: the pointer rests on the xterm icon until
the preview panel shows and leaves until it has gone; Alt+C opens the Control Center and Escape closes it; the wheel
on the dock opens the shelf and the wheel back at its bottom closes it. The resident set is printed after start, after each panel
has closed, and again after a quiet spell; then the growth by mapping (the heap, other anonymous memory, each
file), largest first. Not a test.

    bench/panel-memory.py [--quayline build/release/src/app/quayline] [--quiet 10] [--runs 1]
"""
import argparse
import importlib.util
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_found = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup = importlib.util.module_from_spec(_found)
_found.loader.exec_module(startup)

# The previews as bench/startup-memory.py's hover cycles open them; X11 gives the Control Center no key of its own:
# Alt+C, as a user records it.
PREFERENCES = dict(startup.HOVER_PREFERENCES,
                   **{"shortcut.openControlPanelDrawer": '{"keyCode": 8, "modifiers": 524288}'})
SETTLE = 2.0


def xdotool(env, *arguments):
    return subprocess.run(["xdotool", *arguments], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL).returncode == 0


def new_windows(dock, env, dock_windows):
    return startup.visible_windows(dock.pid, env) - dock_windows


def wait_closed(dock, env, dock_windows):
    return startup.wait_for(lambda: not new_windows(dock, env, dock_windows), 10)


def open_previews(dock, env, log, dock_windows):
    icon = startup.find_xterm_icon(dock, env, log, dock_windows)
    if not icon:
        return False
    return startup.hover_cycle(dock, env, icon, dock_windows, [0])


def open_control_center(dock, env, dock_windows):
    # The chords are grabbed once Alt is held; a press before the grab is lost, so C is pressed until it opens.
    startup.move_pointer(startup.AWAY, env)
    xdotool(env, "keydown", "alt")
    opened = False
    for _ in range(10):
        xdotool(env, "key", "c")
        if startup.wait_for(lambda: new_windows(dock, env, dock_windows), 2):
            opened = True
            break
    xdotool(env, "keyup", "alt")
    if not opened:
        return False
    time.sleep(SETTLE)
    xdotool(env, "key", "Escape")
    return wait_closed(dock, env, dock_windows)


def drawn_part(window, env):
    """The dock window's bounding shape on the screen (no compositing manager: the drawn part), or None."""
    info = subprocess.run(["xwininfo", "-id", window, "-shape"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, text=True).stdout
    corner = re.search(r"Absolute upper-left X:\s+(-?\d+).*?Absolute upper-left Y:\s+(-?\d+)", info, re.S)
    shape = re.search(r"(?:Bounding|Window) shape extents:\s+(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", info)
    if not corner or not shape:
        return None
    width, height, x, y = (int(v) for v in shape.groups())
    return int(corner.group(1)) + x, int(corner.group(2)) + y, width, height


def dock_window(dock, env):
    for window in startup.visible_windows(dock.pid, env):
        out = subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"], env=env, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True).stdout
        if "_NET_WM_WINDOW_TYPE_DOCK" in out:
            return window
    return None


def turn_wheel(env, point, button):
    startup.move_pointer(point, env)
    # One turn, its notches as close together as a hand makes them: the dock forgets a run of notches that pauses.
    xdotool(env, "click", "--repeat", "4", "--delay", "20", button)


def open_shelf(dock, env):
    """The wheel up on the dock opens the shelf, which grows the drawn dock; the wheel down at its bottom closes it."""
    window = dock_window(dock, env)
    closed = drawn_part(window, env) if window else None
    if not closed:
        return False
    centre = (closed[0] + closed[2] // 2, closed[1] + closed[3] // 2)
    opened = False
    for _ in range(5):
        turn_wheel(env, centre, "4")
        if startup.wait_for(lambda: (drawn_part(window, env) or closed)[3] >= closed[3] + 48, 3):
            opened = True
            break
    if not opened:
        return False
    time.sleep(SETTLE)
    shown = drawn_part(window, env)
    turn_wheel(env, (shown[0] + shown[2] // 2, shown[1] + shown[3] - 10), "5")
    startup.move_pointer((5, 5), env)
    return startup.wait_for(lambda: (drawn_part(window, env) or (0, 0, 0, -1))[3] == closed[3], 10)


def growth_by_mapping(before, after, top=15):
    grown = {name: after[0].get(name, 0) - before[0].get(name, 0) for name in set(before[0]) | set(after[0])}
    print("growth by mapping, KiB, largest first:")
    for name, kib in sorted(grown.items(), key=lambda item: -item[1])[:top]:
        if kib:
            print(f"  {kib:+8d}  {name}")


def kind_of(name):
    """The kind of memory a mapping holds: the heap, other anonymous memory (large pictures and thread stacks are
    mapped on their own), shared memory (pictures handed to the X server), the libraries, other files."""
    if name == "[heap]":
        return "heap"
    if name.startswith("[anon") or name in ("[anonymous]", "[stack]"):
        return "other anonymous"
    if name.startswith(("/SYSV", "/dev/shm/", "/memfd:")) or "(deleted)" in name:
        return "shared memory"
    if ".so" in os.path.basename(name):
        return "libraries"
    return "other files"


def growth_by_kind(before, after):
    grown = {}
    for name in set(before[0]) | set(after[0]):
        kind = kind_of(name)
        grown[kind] = grown.get(kind, 0) + after[0].get(name, 0) - before[0].get(name, 0)
    print("growth by kind, KiB: " + ", ".join(f"{kind} {kib:+d}" for kind, kib in
                                              sorted(grown.items(), key=lambda item: -item[1])))


def one_run(command, quiet):
    processes = []
    with tempfile.TemporaryDirectory() as home:
        try:
            startup.prepare_home(home, extra_preferences=PREFERENCES)
            env = startup.start_desktop(home, processes)
            log = os.path.join(home, "run", "VovudidaZov-Debug.log")
            startup.move_pointer(startup.AWAY, env)
            dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(dock)
            if not startup.wait_for(lambda: startup.mapped_window_of(dock.pid, env), 20):
                sys.exit("quayline showed no window")
            time.sleep(5.0)
            dock_windows = startup.visible_windows(dock.pid, env)
            figures = [("after start", startup.figures_mib(dock.pid))]
            at_start = startup.resident_by_mapping(dock.pid)
            if not open_previews(dock, env, log, dock_windows):
                sys.exit("the xterm icon's preview panel did not open and close")
            time.sleep(SETTLE)
            figures.append(("previews opened and closed", startup.figures_mib(dock.pid)))
            if not open_control_center(dock, env, dock_windows):
                sys.exit("Alt+C did not open and close the Control Center")
            time.sleep(SETTLE)
            figures.append(("Control Center opened and closed", startup.figures_mib(dock.pid)))
            if not open_shelf(dock, env):
                sys.exit("the wheel on the dock did not open and close the shelf")
            time.sleep(SETTLE)
            figures.append(("shelf opened and closed", startup.figures_mib(dock.pid)))
            time.sleep(quiet)
            figures.append((f"after {quiet:.0f} s more", startup.figures_mib(dock.pid)))
            return figures, at_start, startup.resident_by_mapping(dock.pid)
        finally:
            startup.end(processes)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--quiet", type=float, default=10.0, help="seconds of rest before the last figure")
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    if not os.access(args.quayline, os.X_OK):
        sys.exit(f"no quayline at {args.quayline}: build the release preset first")
    runs = []
    for _ in range(args.runs):
        figures, before, after = one_run([args.quayline], args.quiet)
        runs.append(figures)
        for step, figure in figures:
            print(f"{startup.figures_text(figure)}  {step}", flush=True)
    if args.runs > 1:
        for i, (step, _) in enumerate(runs[0]):
            medians = {field: statistics.median(run[i][1][field] for run in runs) for field, _ in startup.FIGURES}
            print(f"median {startup.figures_text(medians)}  {step}")
    growth_by_kind(before, after)
    growth_by_mapping(before, after)


if __name__ == "__main__":
    main()
