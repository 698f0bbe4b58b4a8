#!/usr/bin/env python3
"""Start-up time and resident memory of quayline beside Plank, Debian's dock.

Each run gets a private Xvfb with openbox and three xterms. The time is from starting the dock to its
first mapped window; the memory is its resident set 5 s after start. Three runs each; the medians and
their ratio are printed. Not a test: it installs Plank when it is missing and takes about a minute.

    bench/startup-memory.py [--quayline build/release/src/app/quayline] [--runs 3]
"""
import argparse
import os
import plistlib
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


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return float("nan")


def end(processes):
    for p in reversed(processes):
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def one_run(command, home):
    processes = []
    try:
        xvfb, display = start_xvfb()
        processes.append(xvfb)
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                   XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                   DBUS_SESSION_BUS_ADDRESS="disabled:")
        processes.append(subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        wait_for(lambda: subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout.count(b"#") > 0, 10)
        for i in range(3):
            xterm = subprocess.Popen(["xterm", "-geometry", f"80x24+{60 + 200 * i}+{80 + 60 * i}"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(xterm)
            wait_for(lambda: mapped_window_of(xterm.pid, env), 10)
        started = time.monotonic()
        dock = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(dock)
        if not wait_for(lambda: mapped_window_of(dock.pid, env), 20):
            return None, None
        first_window = time.monotonic() - started
        time.sleep(max(0.0, 5.0 - (time.monotonic() - started)))
        return first_window, resident_mib(dock.pid)
    finally:
        end(processes)


def prepare_home(root):
    os.makedirs(os.path.join(root, "config", "VovudidaZov"), exist_ok=True)
    with open(os.path.join(root, "config", "VovudidaZov", "com.vovudidazov.quayline.plist"), "wb") as f:
        plistlib.dump({"hasCompletedOnboarding": True}, f, fmt=plistlib.FMT_BINARY)
    return root


def measure(name, command, runs):
    times, memories = [], []
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as home:
            first_window, memory = one_run(command, prepare_home(home))
        if first_window is None:
            print(f"{name}: no mapped window within 20 s", file=sys.stderr)
            continue
        times.append(first_window)
        memories.append(memory)
        print(f"{name}: first window {first_window:.3f} s, resident {memory:.1f} MiB")
    if not times:
        return None
    return statistics.median(times), statistics.median(memories)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.access(args.quayline, os.X_OK):
        sys.exit(f"no quayline at {args.quayline}: build the release preset first")
    if not shutil.which("plank"):
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "plank"], check=True, stdout=subprocess.DEVNULL)

    ours = measure("quayline", [args.quayline], args.runs)
    plank = measure("plank", ["plank"], args.runs)
    if not ours or not plank:
        sys.exit("a dock showed no window")
    print(f"median first window: quayline {ours[0]:.3f} s, plank {plank[0]:.3f} s, ratio {ours[0] / plank[0]:.2f}")
    print(f"median resident:     quayline {ours[1]:.1f} MiB, plank {plank[1]:.1f} MiB, ratio {ours[1] / plank[1]:.2f}")


if __name__ == "__main__":
    main()
