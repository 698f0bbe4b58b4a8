#!/usr/bin/env python3
"""Processor time of quayline with the eight system monitor tiles on its bar, each in a stack of its own, under a
private Xvfb: the share of one core that all its threads use over 60 s once the first readings are in, with the
dock shown (split into the main thread, the reading thread and the rest), and again auto-hidden with the pointer
away (nothing is seen, so nothing should be read). Every sampler
is leased at 1 s (QUAYLINE_MONITOR_INTERVAL), not at the faces' own 2, 3 and 60 s, unless --interval says
otherwise. Not a test.

    bench/system-monitors-cpu.py [--quayline build/release/src/app/quayline] [--seconds 60] [--interval 1]
"""
import argparse
import importlib.util
import json
import os
import plistlib
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
found = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup = importlib.util.module_from_spec(found)
found.loader.exec_module(startup)

MONITORS = [("cpu", None), ("memory", None), ("network", None), ("storage", None), ("temperature", None),
            ("topApps", None), ("battery", "deviceBatteries"), ("systemStats", None)]


def preferences(auto_hide):
    stacks, pinned = [], []
    for i, (type_id, variant) in enumerate(MONITORS):
        instance = {"id": f"monitor-{i}", "typeId": type_id}
        if variant:
            instance["options"] = {"variant": {"string": variant}}
        stacks.append(json.dumps({"id": f"monitors-{i}", "slotSize": "single", "widgetInstances": [instance]}))
        pinned.append({"widgetStack": {"id": f"monitors-{i}"}})
    profile = json.dumps({"id": "default", "name": "Default", "configuration": {"pinnedItems": pinned},
                          "icon": "house", "linkedAppBundleIds": [], "isEnabled": True,
                          "backgroundImageOpacity": 1.0, "backgroundImageScale": 1.0,
                          "highlightedAppGradients": {}, "appCardTints": {}}, separators=(",", ":"))
    return {"dockProfiles": [profile], "widgetStackLibrary": stacks, "enableAutoHide": auto_hide,
            "showProfileButton": False}


def cpu_seconds(pid):
    """User and system time of all the process's threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = os.sysconf("SC_CLK_TCK")
    return (int(fields[11]) + int(fields[12])) / ticks


def thread_seconds(pid):
    """User and system time of each thread so far, by thread id: (name, seconds)."""
    ticks = os.sysconf("SC_CLK_TCK")
    threads = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue
        fields = text.rsplit(")", 1)[1].split()
        threads[tid] = (text[text.index("(") + 1:text.rindex(")")], (int(fields[11]) + int(fields[12])) / ticks)
    return threads


def thread_shares(before, after, elapsed, main_tid, total):
    """The share of one core of the main thread, the reading thread and all others together (those include the
    threads that ended meanwhile, such as an idle pool's)."""
    shares = {"main": 0.0, "reading": 0.0}
    for tid, (name, seconds) in after.items():
        kind = "main" if tid == main_tid else "reading" if name == "system monitors" else None
        if kind:
            shares[kind] += 100.0 * (seconds - before.get(tid, (name, 0.0))[1]) / elapsed
    shares["other"] = max(total - shares["main"] - shares["reading"], 0.0)
    return shares


def run(command, auto_hide, seconds, interval):
    processes = []
    with tempfile.TemporaryDirectory() as home:
        startup.prepare_home(home, extra_preferences=preferences(auto_hide))
        try:
            env = startup.start_desktop(home, processes)
            if interval > 0:
                env = dict(env, QUAYLINE_MONITOR_INTERVAL=str(interval))
            subprocess.run(["xdotool", "mousemove", "700", "100"], env=env)
            dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(dock)
            if not startup.wait_for(lambda: startup.mapped_window_of(dock.pid, env), 20):
                return None
            # The first readings (top apps reads twice a second apart, the accessories once) and the start-up.
            time.sleep(10)
            threads, before, started = thread_seconds(dock.pid), cpu_seconds(dock.pid), time.monotonic()
            time.sleep(seconds)
            elapsed = time.monotonic() - started
            total = 100.0 * (cpu_seconds(dock.pid) - before) / elapsed
            return total, thread_shares(threads, thread_seconds(dock.pid), elapsed, str(dock.pid), total)
        finally:
            startup.end(processes)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--interval", type=float, default=1,
                        help="seconds between every sampler's passes; 0 for the faces' own intervals")
    arguments = parser.parse_args()
    shown = run([arguments.quayline], False, arguments.seconds, arguments.interval)
    hidden = run([arguments.quayline], True, arguments.seconds, arguments.interval)
    if shown is None or hidden is None:
        print("the dock did not map its window")
        return 1
    pace = f"every sampler at {arguments.interval:g} s" if arguments.interval > 0 else "the faces' own intervals"
    threads = ", ".join(f"{kind} {share:.2f}%" for kind, share in shown[1].items())
    print(f"eight monitors, {pace}, shown: {shown[0]:.2f}% of one core ({threads}); auto-hidden: {hidden[0]:.2f}%  "
          f"(load average {os.getloadavg()[0]:.1f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
