#!/usr/bin/env python3
"""Start-up time and resident memory of quayline beside a reference dock, the program --reference names.

Each run gets a private Xvfb with openbox and three xterms. The time is from starting the dock to its
first mapped window, as a watcher on the display hears the map (bench/first-window-watch.c, built with cc on first
use; the time an xdotool poll first sees the window follows it in brackets, and alone where no watcher could be
built); the memory is its resident set 5 s after start. Three runs each, the two docks in turn, so
that a change in the machine's load falls on both; the medians, their ratio and the load average are printed. Not a test: it installs the reference's Debian package (of the program's name) when the
program is missing, and takes about a minute. Without --reference only quayline is measured.

With --items both docks get the same 20 pinned launchers (--items N: N of them) and five different apps
run beside them; runs at two counts give the cost of one pinned item.
With --cycles N an xterm is started and ended N times under quayline afterwards, and the growth of its
resident set over those cycles is printed.

With --by-mapping the resident set of each dock's last run is also printed by mapping (the executable, each
library, the heap and the other anonymous memory), largest first: what start-up touches.

With --hover-cycles N only quayline runs, with window previews, hover-to-activate and its debug log on, beside
three xterms: the pointer rests on the xterm icon until the preview panel is mapped and leaves it until the panel
is unmapped, N times after a few warm-up cycles. Printed: the growth of the resident set over the N cycles, and
the window captures the debug log shows: per open, those beyond one per xterm window (what the panel's opening
requests may take), and those started while no panel was open.

    bench/startup-memory.py [--quayline build/release/src/app/quayline] [--reference PROGRAM] [--runs 3]
                            [--items [N]] [--cycles 500] [--by-mapping]
    bench/startup-memory.py --hover-cycles 1000
"""
import argparse
import atexit
import json
import os
import plistlib
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1440x900x24", "-nolisten", "tcp"],
                            pass_fds=[write_fd], stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    if not number:
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def mapped_window_of(pid, env):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return bool(out.strip())


def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.01)
    return False


def status_field(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def resident_mib(pid):
    kib = status_field(pid, "VmRSS")
    return float("nan") if kib is None else kib / 1024.0


def smaps_rollup_field(pid, field):
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


# What each figure counts. VmRSS holds the file pages too; RssAnon is the dock's own memory (heap, stacks,
# pictures), which no giving back of file pages lowers; PSS shares each shared page among its users.
FIGURES = (("VmRSS", lambda pid: status_field(pid, "VmRSS")), ("RssAnon", lambda pid: status_field(pid, "RssAnon")),
           ("RssFile", lambda pid: status_field(pid, "RssFile")), ("Pss", lambda pid: smaps_rollup_field(pid, "Pss")),
           ("Pss_Anon", lambda pid: smaps_rollup_field(pid, "Pss_Anon")))


def figures_mib(pid):
    """Each of FIGURES in MiB (nan where the kernel gives none)."""
    out = {}
    for name, read in FIGURES:
        kib = read(pid)
        out[name] = float("nan") if kib is None else kib / 1024.0
    return out


def figures_text(figures):
    return ", ".join(f"{name} {figures[name]:.1f}" for name, _ in FIGURES) + " MiB"


def resident_by_mapping(pid):
    """KiB resident per mapped file (anonymous memory under its own names), and of those the KiB dirty."""
    resident, dirty = {}, {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                resident[name] = resident.get(name, 0) + int(fields[1])
            elif fields[0] in ("Private_Dirty:", "Shared_Dirty:"):
                dirty[name] = dirty.get(name, 0) + int(fields[1])
    return resident, dirty


def print_by_mapping(name, mappings, top=25):
    resident, dirty = mappings
    print(f"{name}: resident by mapping, KiB (dirty in brackets), largest first; total {sum(resident.values())}")
    for path, kib in sorted(resident.items(), key=lambda item: -item[1])[:top]:
        print(f"  {kib:8d} ({dirty.get(path, 0):6d})  {path}")


def end(processes):
    for p in reversed(processes):
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


PINNED_COUNT = 20
# The reference dock's program: --reference, else QUAYLINE_REFERENCE_DOCK (also for the scripts that load this one).
REFERENCE = os.environ.get("QUAYLINE_REFERENCE_DOCK") or None
RUNNING_WITH_ITEMS = [["xclock"], ["xeyes"], ["xlogo"], ["xcalc"], ["xedit"]]


def start_and_map(argv, env, processes):
    process = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    processes.append(process)
    wait_for(lambda: mapped_window_of(process.pid, env), 10)
    return process


def cycle_xterms(dock, env, cycles):
    """The dock's resident set before and after starting and ending an xterm `cycles` times."""
    time.sleep(1.0)
    before = resident_mib(dock.pid)
    for _ in range(cycles):
        xterm = subprocess.Popen(["xterm"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: mapped_window_of(xterm.pid, env), 10)
        xterm.terminate()
        xterm.wait(5)
    time.sleep(1.0)
    return before, resident_mib(dock.pid)


def start_desktop(home, processes):
    """A private Xvfb with openbox and three xterms; the environment of its clients."""
    xvfb, display = start_xvfb()
    processes.append(xvfb)
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_RUNTIME_DIR=os.path.join(home, "run"), DBUS_SESSION_BUS_ADDRESS="disabled:")
    processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.count(b"#") > 0, 10)
    for i in range(3):
        start_and_map(["xterm", "-geometry", f"80x24+{60 + 200 * i}+{80 + 60 * i}"], env, processes)
    return env


_watcher = []


def first_window_watcher():
    """The watcher program, built once into a temporary folder; None where it cannot be built."""
    if not _watcher:
        folder = tempfile.mkdtemp(prefix="first-window-watch-")
        atexit.register(shutil.rmtree, folder, True)
        program = os.path.join(folder, "first-window-watch")
        built = subprocess.run(["cc", "-O2", "-o", program, os.path.join(TOP, "bench", "first-window-watch.c"),
                                "-lxcb"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        if not built:
            print("no first-window watcher (cc and libxcb1-dev are needed): times are those of the xdotool poll",
                  file=sys.stderr)
        _watcher.append(program if built else None)
    return _watcher[0]


def one_run(command, home, items=False, cycles=0, mappings=None):
    """First window (s, as the watcher heard it, else as polled), the time polled, resident MiB, threads, growth, and
    whether a watcher ran but heard no map (the first window is then the polled time)."""
    processes = []
    try:
        env = start_desktop(home, processes)
        if items:
            for argv in RUNNING_WITH_ITEMS:
                start_and_map(argv, env, processes)
        watcher = None
        if first_window_watcher():
            watcher = subprocess.Popen([first_window_watcher()], env=env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
            processes.append(watcher)
            if watcher.stdout.readline().strip() != "ready":
                watcher = None
        started = time.monotonic()
        dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(dock)
        if watcher:
            watcher.stdin.write(f"{dock.pid}\n")
            watcher.stdin.flush()
        if not wait_for(lambda: mapped_window_of(dock.pid, env), 20):
            return None, None, None, None, None, False
        polled = time.monotonic() - started
        first_window = polled
        unheard = watcher is not None
        if watcher:
            try:
                heard = watcher.communicate(timeout=5)[0].split()
                if len(heard) == 2 and heard[0] == "mapped":
                    first_window = float(heard[1]) / 1000.0 - started
                    unheard = False
            except subprocess.TimeoutExpired:
                pass
        time.sleep(max(0.0, 5.0 - (time.monotonic() - started)))
        memory = figures_mib(dock.pid)
        threads = status_field(dock.pid, "Threads")
        if mappings is not None:
            mappings[:] = resident_by_mapping(dock.pid)
        growth = None
        if cycles:
            before, after = cycle_xterms(dock, env, cycles)
            growth = after - before
        return first_window, polled, memory, threads, growth, unheard
    finally:
        end(processes)


def write_launchers(root, count):
    """Desktop entries of the user's own, pinned in both docks."""
    applications = os.path.join(root, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    paths = []
    for i in range(count):
        path = os.path.join(applications, f"bench-launcher-{i}.desktop")
        with open(path, "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Launcher {i}\nExec=xlogo\nIcon=utilities-terminal\n")
        paths.append(path)
    if REFERENCE:
        # The reference keeps its launchers as dock items under its own name.
        launchers = os.path.join(root, "config", REFERENCE, "dock1", "launchers")
        os.makedirs(launchers, exist_ok=True)
        for i, path in enumerate(paths):
            with open(os.path.join(launchers, f"bench-launcher-{i}.dockitem"), "w") as f:
                f.write(f"[{REFERENCE.capitalize()}DockItemPreferences]\nLauncher=file://{path}\n")
    return paths


def profile_with(paths):
    pinned = [{"app": {"bundleIdentifier": os.path.splitext(os.path.basename(path))[0],
                       "name": f"Launcher {i}", "applicationPath": path}} for i, path in enumerate(paths)]
    pinned.append({"runningApps": True})
    return json.dumps({"id": "default", "name": "Default", "configuration": {"pinnedItems": pinned},
                       "icon": "house", "linkedAppBundleIds": [], "isEnabled": True,
                       "backgroundImageOpacity": 1.0, "backgroundImageScale": 1.0,
                       "highlightedAppGradients": {}, "appCardTints": {}}, separators=(",", ":"))


def prepare_home(root, items=0, extra_preferences=None):
    os.makedirs(os.path.join(root, "config", "VovudidaZov"), exist_ok=True)
    os.makedirs(os.path.join(root, "run"), mode=0o700, exist_ok=True)
    preferences = {"hasCompletedOnboarding": True}
    if items:
        preferences["dockProfiles"] = [profile_with(write_launchers(root, items))]
    preferences.update(extra_preferences or {})
    with open(os.path.join(root, "config", "VovudidaZov", "com.vovudidazov.quayline.plist"), "wb") as f:
        plistlib.dump(preferences, f, fmt=plistlib.FMT_BINARY)
    return root


def measure(docks, runs, items=False, cycles=0, by_mapping=False):
    """Runs each of `docks` (name, command) in turn, `runs` rounds, so that the machine's load falls on all alike.
    The medians of first window and resident set per dock, None for a dock that never showed a window."""
    times = {name: [] for name, _ in docks}
    polled_times = {name: [] for name, _ in docks}
    memories = {name: [] for name, _ in docks}
    figures = {name: [] for name, _ in docks}
    thread_counts = {name: [] for name, _ in docks}
    mappings = {name: [] for name, _ in docks}
    for _ in range(runs):
        for name, command in docks:
            with tempfile.TemporaryDirectory() as home:
                first_window, polled, memory, threads, growth, unheard = one_run(
                    command, prepare_home(home, items), items, cycles, mappings[name])
            if first_window is None:
                print(f"{name}: no mapped window within 20 s", file=sys.stderr)
                continue
            # A run whose map the watcher missed has only the poll's later time: kept out of the first-window median.
            if not unheard:
                times[name].append(first_window)
            polled_times[name].append(polled)
            memories[name].append(memory["VmRSS"])
            figures[name].append(memory)
            thread_counts[name].append(threads)
            mark = " (the watcher heard no map: left out of the first-window median)" if unheard else ""
            print(f"{name}: first window {first_window:.3f} s ({polled:.3f} s polled){mark}, {figures_text(memory)}, "
                  f"{threads} threads", flush=True)
            if growth is not None:
                print(f"{name}: resident growth over {cycles} xterm cycles {growth:+.2f} MiB")
    medians = {}
    for name, _ in docks:
        if by_mapping and mappings[name]:
            print_by_mapping(name, mappings[name])
        # Where the watcher heard no run at all, the polled times stand in (each run's line says so).
        medians[name] = (statistics.median(times[name] or polled_times[name]), statistics.median(memories[name]),
                         statistics.median(polled_times[name]),
                         {field: statistics.median(f[field] for f in figures[name]) for field, _ in FIGURES},
                         statistics.median(thread_counts[name])) if memories[name] else None
    return medians


HOVER_PREFERENCES = {"enableWindowPreviews": True, "hoverToActivate": True, "debugModeEnabled": True}
WARM_UP_CYCLES = 5
# Where the pointer rests while no panel shows: the empty top-right corner of the 1440x900 screen.
AWAY = (1420, 20)
DISMISSAL_GRACE = 0.4  # the panel host's 0.3 s, and some


def visible_windows(pid, env):
    out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return set(out.split())


def move_pointer(point, env):
    subprocess.run(["xdotool", "mousemove", str(point[0]), str(point[1])], env=env, check=True)


def log_lines(path):
    try:
        with open(path, errors="replace") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def count_lines(path, marker):
    return sum(marker in line for line in log_lines(path))


def find_xterm_icon(dock, env, log, dock_windows):
    """The screen point of the xterm icon: the dock bar is swept from the right until a hover opens the
    preview panel; then the centre of the anchor the dock logged for it (bottom-left origin)."""
    for y in (866, 850, 880):
        for x in range(1100, 340, -24):
            opened = count_lines(log, "[DockPreview] showPanel")
            move_pointer((x, y), env)
            if wait_for(lambda: count_lines(log, "[DockPreview] showPanel") > opened
                        and visible_windows(dock.pid, env) - dock_windows, 1.5):
                anchors = [line for line in log_lines(log) if "[Preview] showPanel - iconId=" in line]
                match = re.search(r"anchor=\(([-\d.]+), ([-\d.]+), ([-\d.]+), ([-\d.]+)\)", anchors[-1])
                move_pointer(AWAY, env)
                wait_for(lambda: not visible_windows(dock.pid, env) - dock_windows, 10)
                time.sleep(DISMISSAL_GRACE)
                if not match:
                    return x, y
                left, bottom, width, height = (float(v) for v in match.groups())
                return round(left + width / 2), round(900 - (bottom + height / 2))
            if visible_windows(dock.pid, env) - dock_windows:
                # Another item's panel: let it go before the next point.
                move_pointer(AWAY, env)
                wait_for(lambda: not visible_windows(dock.pid, env) - dock_windows, 10)
    return None


def hover_cycle(dock, env, icon, dock_windows, missed):
    """One hover that opens the panel and one leave that closes it; a hover that opens nothing within 3 s is
    made again (at most twice) and counted in `missed`."""
    for attempt in range(3):
        # Into the bar beside the icon, then onto it: the dock follows pointer moves, not the jump in alone.
        move_pointer((icon[0] - 6, icon[1] + 6), env)
        move_pointer(icon, env)
        if wait_for(lambda: visible_windows(dock.pid, env) - dock_windows, 3):
            break
        missed[0] += 1
        move_pointer(AWAY, env)
        time.sleep(DISMISSAL_GRACE)
    else:
        return False
    move_pointer(AWAY, env)
    closed = wait_for(lambda: not visible_windows(dock.pid, env) - dock_windows, 10)
    # A hover within the dock's grace after a panel closes opens nothing, even while the pointer stays.
    time.sleep(DISMISSAL_GRACE)
    return closed


def capture_counts(lines, xterm_windows):
    """From the debug log of the counted cycles: opens, captures, captures beyond one per xterm window within
    an open (a window of no card, or one captured again), and captures started while no panel was open. An open
    runs from the icon's fetch of its previews, which refreshes stale pictures first, to the panel's hide."""
    opens = captures = beyond = after_close = 0
    open_now = False
    taken = set()
    for line in lines:
        if "[Preview] fetch - context=dockPreview" in line:
            opens += 1
            open_now = True
            taken = set()
        elif "[Panel] hide - id=" in line and "id=nil" not in line:
            open_now = False
        elif "window capture - window=" in line:
            captures += 1
            window = line.rsplit("window=", 1)[1].strip()
            if not open_now:
                after_close += 1
            elif window in taken or window not in xterm_windows:
                beyond += 1
            taken.add(window)
    return opens, captures, beyond, after_close


def hover_cycles(command, cycles):
    processes = []
    with tempfile.TemporaryDirectory() as home:
        try:
            prepare_home(home, extra_preferences=HOVER_PREFERENCES)
            env = start_desktop(home, processes)
            xterm_windows = {str(int(w)) for w in subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--class", "xterm"], env=env, stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL, text=True).stdout.split()}
            log = os.path.join(home, "run", "VovudidaZov-Debug.log")
            move_pointer(AWAY, env)
            dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(dock)
            if not wait_for(lambda: mapped_window_of(dock.pid, env), 20):
                sys.exit("quayline showed no window")
            time.sleep(2.0)
            dock_windows = visible_windows(dock.pid, env)
            icon = find_xterm_icon(dock, env, log, dock_windows)
            if not icon:
                sys.exit("no hover on the dock opened the xterm icon's preview panel")
            missed = [0]
            for _ in range(WARM_UP_CYCLES):
                if not hover_cycle(dock, env, icon, dock_windows, missed):
                    sys.exit("a warm-up hover did not open and close the preview panel")
            time.sleep(1.0)
            before = resident_mib(dock.pid)
            first_line = len(log_lines(log))
            started = time.monotonic()
            missed = [0]
            for i in range(cycles):
                if not hover_cycle(dock, env, icon, dock_windows, missed):
                    sys.exit(f"hover cycle {i + 1} did not open and close the preview panel")
                if (i + 1) % 100 == 0:
                    print(f"  {i + 1} cycles, resident {resident_mib(dock.pid):.2f} MiB", flush=True)
            elapsed = time.monotonic() - started
            time.sleep(2.0)  # the last lines reach the log after a quiet period
            after = resident_mib(dock.pid)
            opens, captures, beyond, after_close = capture_counts(log_lines(log)[first_line:], xterm_windows)
        finally:
            end(processes)
    print(f"quayline: {cycles} hover cycles over the xterm icon in {elapsed:.0f} s "
          f"({1000 * elapsed / cycles:.0f} ms each), after {WARM_UP_CYCLES} warm-up cycles; "
          f"{missed[0]} hovers opened nothing and were made again")
    print(f"quayline: resident {before:.2f} MiB before, {after:.2f} MiB after, growth {after - before:+.2f} MiB")
    print(f"quayline: {opens} panel opens, {captures} window captures, {beyond} beyond one per xterm window in an "
          f"open, {after_close} while no panel was open")


def main():
    global REFERENCE
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--reference", default=REFERENCE,
                        help="the other dock's program, to measure beside ours (default: $QUAYLINE_REFERENCE_DOCK)")
    parser.add_argument("--items", type=int, nargs="?", const=PINNED_COUNT, default=0,
                        help="pinned launchers (20 when no count is given) and 5 running apps")
    parser.add_argument("--cycles", type=int, default=0, help="xterm start/end cycles under quayline")
    parser.add_argument("--by-mapping", action="store_true", help="the resident set by mapping of each dock")
    parser.add_argument("--hover-cycles", type=int, default=0,
                        help="only these hover-open-close cycles of the xterm icon's preview panel")
    args = parser.parse_args()
    if not os.access(args.quayline, os.X_OK):
        sys.exit(f"no quayline at {args.quayline}: build the release preset first")
    if args.hover_cycles:
        return hover_cycles([args.quayline], args.hover_cycles)
    REFERENCE = args.reference
    if REFERENCE and not shutil.which(REFERENCE):
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", REFERENCE], check=True, stdout=subprocess.DEVNULL)

    docks = [("quayline", [args.quayline])] + ([("reference", [REFERENCE])] if REFERENCE else [])
    load_before = os.getloadavg()
    medians = measure(docks, args.runs, args.items, by_mapping=args.by_mapping)
    load_after = os.getloadavg()
    print(f"load average (1 min) {load_before[0]:.1f} before, {load_after[0]:.1f} after")
    ours = medians["quayline"]
    if not ours:
        sys.exit("quayline showed no window")
    if not REFERENCE:
        print(f"median first window: quayline {ours[0]:.3f} s ({ours[2]:.3f} s polled)")
        print(f"median resident:     quayline {ours[1]:.1f} MiB")
        print(f"median figures:      quayline {figures_text(ours[3])}, {ours[4]:.0f} threads")
    else:
        other = medians["reference"]
        if not other:
            sys.exit("the reference showed no window")
        print(f"median first window: quayline {ours[0]:.3f} s, reference {other[0]:.3f} s, "
              f"ratio {ours[0] / other[0]:.2f}")
        print(f"  as polled:         quayline {ours[2]:.3f} s, reference {other[2]:.3f} s, "
              f"ratio {ours[2] / other[2]:.2f}")
        print(f"median resident:     quayline {ours[1]:.1f} MiB, reference {other[1]:.1f} MiB, "
              f"ratio {ours[1] / other[1]:.2f}")
        for field, _ in FIGURES:
            print(f"  median {field + ':':9s}  quayline {ours[3][field]:.1f} MiB, reference {other[3][field]:.1f} MiB, "
                  f"ratio {ours[3][field] / other[3][field]:.2f}")
        print(f"median threads:      quayline {ours[4]:.0f}, reference {other[4]:.0f}")
    if args.cycles:
        measure([("quayline", [args.quayline])], 1, args.items, args.cycles)


if __name__ == "__main__":
    main()
