#!/usr/bin/env python3
"""CPU of a magnified dock while the pointer sweeps it, and when it rests, beside a reference dock, the program
--reference names (default: $QUAYLINE_REFERENCE_DOCK).

Each run gets a private Xvfb with openbox (and xcompmgr unless said otherwise), three xterms and five
running apps, and a dock with the same pinned launchers (the --items setup of bench/startup-memory.py):
quayline with magnification on at 1.6x, the reference zoomed to 160 %. One xdotool process moves the
pointer back and forth across the dock's icons every 16 ms for 10 s; then the pointer leaves and the dock
rests for 10 s. The CPU time of the dock (all its threads, /proc/PID/stat utime + stime) and of the X
server is read over each phase. Three rounds, each running every dock once in turn, medians; quayline also
without xcompmgr. Then the resident memory of both docks at 20 and 120 items. Not a test: it takes about
twelve minutes.

    bench/zoom-sweep.py [--quayline build/release/src/app/quayline] [--reference PROGRAM] [--runs 3] [--items 20]
                        [--only-quayline]

--only-quayline (or no reference) leaves out the reference and the memory table, for comparing two builds of ours
quickly.
"""
import argparse
import importlib.util
import os
import plistlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOP = os.path.dirname(HERE)

_spec = importlib.util.spec_from_file_location("startup_memory", os.path.join(HERE, "startup-memory.py"))
startup = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(startup)

SCREEN_WIDTH, SCREEN_HEIGHT = 1440, 900
SWEEP_SECONDS = 10.0
REST_SECONDS = 10.0
STEP_SECONDS = 0.016
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User and system time of every thread of the process so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def write_reference_settings(home, items):
    """The reference's dock1 through the keyfile backend of GSettings (its schema path carries its program's
    name): zoomed, never hidden, our launchers in order."""
    folder = os.path.join(home, "config", "glib-2.0", "settings")
    os.makedirs(folder, exist_ok=True)
    listed = ", ".join(f"'bench-launcher-{i}.dockitem'" for i in range(items))
    with open(os.path.join(folder, "keyfile"), "w") as f:
        f.write(f"[net/launchpad/{startup.REFERENCE}/docks/dock1]\n"
                "zoom-enabled=true\nzoom-percent=160\nhide-mode='none'\n"
                f"dock-items=[{listed}]\n")


def prepare(home, items):
    startup.prepare_home(home, items)
    if startup.REFERENCE:
        write_reference_settings(home, items)
    # Magnification on at 1.6x, written beside what the start-up benchmark writes.
    path = os.path.join(home, "config", "VovudidaZov", "com.vovudidazov.quayline.plist")
    with open(path, "rb") as f:
        preferences = plistlib.load(f)
    preferences.update({"enableMagnification": True, "magnificationScale": 1.6})
    with open(path, "wb") as f:
        plistlib.dump(preferences, f, fmt=plistlib.FMT_BINARY)


def dock_frame(pid, env):
    """The largest mapped window of the dock: x, y, width, height."""
    ids = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
    best = None
    for window in ids:
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        try:
            frame = tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        except (KeyError, ValueError):
            continue
        if best is None or frame[2] * frame[3] > best[2] * best[3]:
            best = frame
    return best


def sweep_command(frame, icon_row_height=64):
    """One xdotool process: back and forth across the icon row at 16 ms a step for the sweep's length."""
    x, y, width, height = frame
    row_y = min(y + height, SCREEN_HEIGHT) - icon_row_height // 2
    left, right = x + 24, x + width - 24
    steps = int(SWEEP_SECONDS / STEP_SECONDS)
    per_leg = 120
    command = ["xdotool"]
    for step in range(steps):
        phase = step % (2 * per_leg)
        share = phase / per_leg if phase < per_leg else 2 - phase / per_leg
        command += ["mousemove", str(int(left + share * (right - left))), str(row_y), "sleep", str(STEP_SECONDS)]
    return command


def start_session(home, processes, compositor):
    """A private Xvfb with openbox (and xcompmgr), for the dock of `home`: the X server and the environment."""
    xvfb, display = startup.start_xvfb()
    processes.append(xvfb)
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               DBUS_SESSION_BUS_ADDRESS="disabled:", GSETTINGS_BACKEND="keyfile")
    processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    startup.wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                            stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL).stdout.count(b"#") > 0, 10)
    if compositor:
        processes.append(subprocess.Popen(["xcompmgr"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
    return xvfb, env


def start_dock(command, env, processes):
    """The dock, once it shows a window; None when it shows none within 20 s."""
    dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(dock)
    if not startup.wait_for(lambda: startup.mapped_window_of(dock.pid, env), 20):
        return None
    time.sleep(5.0)  # start-up work done, icons loaded
    return dock


def cpu_shares(dock, xvfb, seconds_or_work):
    """Percent of one core of the dock and of the X server while `seconds_or_work` runs (or that many seconds)."""
    dock_before, server_before, started = cpu_seconds(dock.pid), cpu_seconds(xvfb.pid), time.monotonic()
    if callable(seconds_or_work):
        seconds_or_work()
    else:
        time.sleep(seconds_or_work)
    elapsed = time.monotonic() - started
    return (100 * (cpu_seconds(dock.pid) - dock_before) / elapsed,
            100 * (cpu_seconds(xvfb.pid) - server_before) / elapsed)


def one_run(command, items, compositor):
    """CPU shares of the dock and the X server while swept and at rest, and the dock's resident MiB."""
    processes = []
    with tempfile.TemporaryDirectory() as home:
        prepare(home, items)
        try:
            xvfb, env = start_session(home, processes, compositor)
            for i in range(3):
                startup.start_and_map(["xterm", "-geometry", f"80x24+{60 + 200 * i}+{80 + 60 * i}"], env, processes)
            for argv in startup.RUNNING_WITH_ITEMS:
                startup.start_and_map(argv, env, processes)
            away = ["xdotool", "mousemove", str(SCREEN_WIDTH // 2), "10"]
            subprocess.run(away, env=env)
            dock = start_dock(command, env, processes)
            frame = dock and dock_frame(dock.pid, env)
            if frame is None:
                return None

            sweep = sweep_command(frame)

            def swept_and_left():
                subprocess.run(sweep, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(away, env=env)

            swept = cpu_shares(dock, xvfb, swept_and_left)
            time.sleep(1.0)  # the icons ease back
            rest = cpu_shares(dock, xvfb, REST_SECONDS)
            return {"sweep": swept, "rest": rest, "resident": startup.resident_mib(dock.pid), "frame": frame}
        finally:
            startup.end(processes)


def resident_after_start(command, items):
    """Resident MiB of the dock 5 s after start, without a sweep."""
    processes = []
    with tempfile.TemporaryDirectory() as home:
        prepare(home, items)
        try:
            _, env = start_session(home, processes, False)
            dock = start_dock(command, env, processes)
            return startup.resident_mib(dock.pid) if dock else None
        finally:
            startup.end(processes)


def run_once(name, command, items, compositor):
    result = one_run(command, items, compositor)
    if result is None:
        print(f"{name}: no dock window within 20 s", file=sys.stderr)
        return None
    print(f"{name}: swept {result['sweep'][0]:.1f} % (X {result['sweep'][1]:.1f} %), "
          f"at rest {result['rest'][0]:.2f} % (X {result['rest'][1]:.2f} %), "
          f"resident {result['resident']:.1f} MiB, dock window {result['frame']}", flush=True)
    return result


def medians(results):
    def median(phase, which):
        return statistics.median(r[phase][which] for r in results)

    return {"sweep": (median("sweep", 0), median("sweep", 1)), "rest": (median("rest", 0), median("rest", 1))}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--items", type=int, default=startup.PINNED_COUNT, help="pinned launchers in both docks")
    parser.add_argument("--memory-items", default="20,120", help="item counts of the resident-memory table")
    parser.add_argument("--reference", default=startup.REFERENCE,
                        help="the other dock's program, to measure beside ours (default: $QUAYLINE_REFERENCE_DOCK)")
    parser.add_argument("--only-quayline", action="store_true", help="no reference rows and no memory table")
    args = parser.parse_args()
    if args.only_quayline or not args.reference:
        args.only_quayline, args.reference = True, None
    startup.REFERENCE = args.reference
    if not os.access(args.quayline, os.X_OK):
        sys.exit(f"no quayline at {args.quayline}: build the release preset first")
    for tool in ("xcompmgr", "xdotool", "Xvfb", "openbox"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing: scripts/setup installs it")
    if args.reference and not shutil.which(args.reference):
        sys.exit(f"the reference {args.reference} is missing")

    rows = [("reference, xcompmgr", [args.reference], True), ("quayline, xcompmgr", [args.quayline], True),
            ("quayline, no compositor", [args.quayline], False)]
    if args.only_quayline:
        rows = rows[1:]
    # Round by round, each dock once, so that a change in the machine's load weighs on every row alike:
    # on a shared machine the same build's figure moves by half or more between minutes.
    results = {name: [] for name, _, _ in rows}
    for _ in range(args.runs):
        for name, command, compositor in rows:
            result = run_once(name, command, args.items, compositor)
            if result is not None:
                results[name].append(result)
    table = []
    for name, _, _ in rows:
        if not results[name]:
            sys.exit(f"{name}: the dock showed no window")
        table.append((name, medians(results[name])))

    print(f"\nmedians of {args.runs} runs, {args.items} pinned items, percent of one core")
    print(f"{'':26}{'swept':>10}{'X swept':>10}{'at rest':>10}{'X at rest':>11}")
    for name, result in table:
        print(f"{name:26}{result['sweep'][0]:10.1f}{result['sweep'][1]:10.1f}"
              f"{result['rest'][0]:10.2f}{result['rest'][1]:11.2f}")

    if args.only_quayline:
        return
    counts = [int(n) for n in args.memory_items.split(",") if n]
    print(f"\nresident MiB 5 s after start{''.join(f'{n:>10} items' for n in counts)}")
    for name, command in (("reference", [args.reference]), ("quayline", [args.quayline])):
        values = [resident_after_start(command, n) for n in counts]
        print(f"{name:28}" + "".join(f"{v:16.1f}" if v is not None else f"{'-':>16}" for v in values))


if __name__ == "__main__":
    main()
