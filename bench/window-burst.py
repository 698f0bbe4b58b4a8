#!/usr/bin/python3
"""How long quayline's main thread stops answering while a client maps 500 windows and then loses them all at once.

Each run gets a private Xvfb with openbox and a private session bus, and quayline started with empty preference
folders, its settings window opened by one D-Bus Activate. A prober then asks the program's object for its
introspection data every 10 ms (Qt answers it on the main thread, and it touches nothing else) and times each answer.
Activate was the probe before: but each one brings the program forward, reading the pointer and sending an
activation through the X server, round trips of the probe's own that wait on a server busy freeing 500 windows. bench_windows maps 500 windows; once they are all listed and things settle, it is killed, and the server
destroys them together. Printed per run and phase: the longest answer, the answers over 100 ms, and the dock's major
page faults (a stall with many of them is the machine short of memory, not the dock at work).

    bench/window-burst.py [--quayline build/release/src/app/quayline] [--windows build/release/bench/bench_windows]
                          [--runs 5] [--count 500]
"""
import argparse
import importlib.util
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

try:
    import gi
except ImportError:
    # python3-gi is the system python3's: another python3 first on PATH (a version manager's) lacks it.
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.access(system, os.X_OK):
        os.execv(system, [system, os.path.abspath(__file__)] + sys.argv[1:])
    raise

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The private Xvfb and the waiting are the start-up benchmark's.
_spec = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup_memory = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(startup_memory)
start_xvfb, wait_for = startup_memory.start_xvfb, startup_memory.wait_for
NAME = "com.vovudidazov.quayline"
PATH = "/com/vovudidazov/quayline"


def start_bus(env):
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"], env=env,
                           stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    if not address:
        raise RuntimeError("dbus-daemon did not start")
    return bus, address


def client_count(env):
    out = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout
    return out.count("0x")


def major_faults(pid):
    with open(f"/proc/{pid}/stat") as stat:
        return int(stat.read().rsplit(")", 1)[1].split()[9])


class Prober(threading.Thread):
    """Asks for the introspection data every 10 ms; each answer's time is filed under the phase it started in."""

    def __init__(self, address):
        super().__init__(daemon=True)
        self.connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
        self.phase = None
        self.answers = {}
        self.running = True

    def activate(self):
        self.connection.call_sync(NAME, PATH, NAME + ".Application", "Activate", None, None,
                                  Gio.DBusCallFlags.NO_AUTO_START, 60000, None)

    def call(self):
        self.connection.call_sync(NAME, PATH, "org.freedesktop.DBus.Introspectable", "Introspect", None, None,
                                  Gio.DBusCallFlags.NO_AUTO_START, 60000, None)

    def run(self):
        while self.running:
            phase = self.phase
            started = time.monotonic()
            try:
                self.call()
            except GLib.Error:
                pass
            took = time.monotonic() - started
            if phase:
                self.answers.setdefault(phase, []).append(took)
            time.sleep(0.01)


def one_run(quayline, windows, count):
    processes = []
    home = tempfile.mkdtemp(prefix="quayline-burst-")
    try:
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   XDG_RUNTIME_DIR=os.path.join(home, "run"))
        os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
        bus, address = start_bus(env)
        processes.append(bus)
        env["DBUS_SESSION_BUS_ADDRESS"] = address
        processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        wait_for(lambda: b"#" in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout, 10)
        dock = subprocess.Popen([quayline], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(dock)
        prober = Prober(address)

        def answers():
            try:
                prober.activate()
                return True
            except GLib.Error:
                return False

        if not wait_for(answers, 30):
            raise RuntimeError("quayline did not answer on the bus")
        time.sleep(3)  # past start-up, with the window the first Activate opened
        before = client_count(env)
        prober.start()

        faults = {}
        prober.phase = "map"
        started = major_faults(dock.pid)
        client = subprocess.Popen([windows, str(count), "Burst"], env=env)
        processes.append(client)
        if not wait_for(lambda: client_count(env) >= before + count, 60):
            raise RuntimeError("the windows were not all managed")
        time.sleep(3)

        prober.phase = "close"
        faults["map"], started = major_faults(dock.pid) - started, major_faults(dock.pid)
        client.send_signal(signal.SIGKILL)
        client.wait()
        if not wait_for(lambda: client_count(env) <= before, 60):
            raise RuntimeError("the windows were not all unmanaged")
        time.sleep(3)
        prober.phase = None
        faults["close"] = major_faults(dock.pid) - started
        prober.running = False
        prober.join(70)
        if dock.poll() is not None:
            raise RuntimeError("quayline ended")
        return prober.answers, faults
    finally:
        startup_memory.end(processes)
        shutil.rmtree(home, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build/release/src/app/quayline"))
    parser.add_argument("--windows", default=os.path.join(TOP, "build/release/bench/bench_windows"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--count", type=int, default=500)
    arguments = parser.parse_args()
    worst = {}
    longest_of_runs = {}
    print(f"{'run':>3} {'phase':>6} {'answers':>8} {'median ms':>10} {'longest ms':>11} {'over 100 ms':>12} "
          f"{'major faults':>13}")
    for run in range(1, arguments.runs + 1):
        answers, faults = one_run(arguments.quayline, arguments.windows, arguments.count)
        for phase in ("map", "close"):
            times = answers.get(phase, [])
            longest = max(times) * 1000 if times else float("nan")
            worst[phase] = max(worst.get(phase, 0), longest)
            longest_of_runs.setdefault(phase, []).append(longest)
            over = sum(1 for t in times if t > 0.1)
            median = statistics.median(times) * 1000 if times else float("nan")
            print(f"{run:>3} {phase:>6} {len(times):>8} {median:>10.1f} {longest:>11.1f} {over:>12} "
                  f"{faults.get(phase, 0):>13}")
    print("median of the runs' longest answers: " +
          ", ".join(f"{phase} {statistics.median(ms):.1f} ms" for phase, ms in longest_of_runs.items()))
    print("longest answer: " + ", ".join(f"{phase} {ms:.1f} ms" for phase, ms in worst.items()))
    return 0 if all(ms <= 100 for ms in worst.values()) else 1


if __name__ == "__main__":
    sys.exit(main())
