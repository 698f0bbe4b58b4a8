#!/usr/bin/env python3
"""Resident memory of the real quayline starting on eight pinned launchers whose icons are 4000 × 4000 PNGs of
16-bit channels, beside the same eight launchers with a small theme icon.

Each run gets bench/startup-memory.py's desktop (a private Xvfb, openbox, three xterms). The resident set is sampled
every 20 ms for --seconds after start; printed per case: the peak (the kernel's high-water mark, VmHWM), the time
of the highest sample, and the steady figure (the median of the last second). Three runs each by default.

    bench/large-icon-startup.py [--quayline build/release/src/app/quayline] [--runs 3] [--seconds 8]
"""
import argparse
import importlib.util
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
_found = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup = importlib.util.module_from_spec(_found)
_found.loader.exec_module(startup)

ICONS = 8
SIDE = 4000


def write_png16(path, colour):
    """A SIDE × SIDE RGBA PNG of 16-bit channels: a band of `colour` on transparency, so each file decodes alike."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    pixel = struct.pack(">HHHH", *colour, 0xffff)
    clear = b"\0" * 8
    third = SIDE // 3
    banded = b"\0" + clear * third + pixel * (SIDE - 2 * third) + clear * third
    empty = b"\0" + clear * SIDE
    packer = zlib.compressobj(6)
    body = bytearray()
    for y in range(SIDE):
        body += packer.compress(banded if third <= y < SIDE - third else empty)
    body += packer.flush()
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIDE, SIDE, 16, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", bytes(body)))
        f.write(chunk(b"IEND", b""))


def make_icons(folder):
    paths = []
    for i in range(ICONS):
        path = os.path.join(folder, f"large-icon-{i}.png")
        write_png16(path, (0x2000 * i, 0xffff - 0x1800 * i, 0x8000))
        paths.append(path)
    return paths


def prepare(home, icons):
    applications = os.path.join(home, "data", "applications")
    os.makedirs(applications, exist_ok=True)
    pinned = []
    for i in range(ICONS):
        path = os.path.join(applications, f"bench-large-{i}.desktop")
        icon = icons[i] if icons else "utilities-terminal"
        with open(path, "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Large {i}\nExec=xlogo\nIcon={icon}\n")
        pinned.append({"app": {"bundleIdentifier": f"bench-large-{i}", "name": f"Large {i}",
                               "applicationPath": path}})
    profile = json.dumps({"id": "default", "name": "Default", "configuration": {"pinnedItems": pinned},
                          "icon": "house", "linkedAppBundleIds": [], "isEnabled": True,
                          "backgroundImageOpacity": 1.0, "backgroundImageScale": 1.0,
                          "highlightedAppGradients": {}, "appCardTints": {}}, separators=(",", ":"))
    return startup.prepare_home(home, extra_preferences={"dockProfiles": [profile]})


def one_run(quayline, home, icons, seconds):
    processes = []
    try:
        env = startup.start_desktop(home, processes)
        started = time.monotonic()
        dock = subprocess.Popen([quayline], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        processes.append(dock)
        samples = []
        while time.monotonic() - started < seconds and dock.poll() is None:
            samples.append((time.monotonic() - started, startup.resident_mib(dock.pid)))
            time.sleep(0.02)
        if dock.poll() is not None:
            raise RuntimeError(f"quayline ended with {dock.returncode}")
        peak = startup.status_field(dock.pid, "VmHWM") / 1024.0
        highest = max(samples, key=lambda s: s[1])
        steady = statistics.median(v for t, v in samples if t >= seconds - 1.0)
        mapped = startup.mapped_window_of(dock.pid, env)
        return peak, highest[0], steady, mapped
    finally:
        startup.end(processes)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=8.0)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="large-icons-") as folder:
        icons = make_icons(folder)
        for name, case_icons in (("small theme icon", None), ("4000 x 4000 16-bit PNG", icons)):
            peaks, times, steadies = [], [], []
            for run in range(args.runs):
                with tempfile.TemporaryDirectory(prefix="large-icons-home-") as home:
                    peak, at, steady, mapped = one_run(args.quayline, prepare(home, case_icons), case_icons,
                                                       args.seconds)
                if not mapped:
                    print(f"  run {run + 1}: no dock window mapped", file=sys.stderr)
                peaks.append(peak)
                times.append(at)
                steadies.append(steady)
                print(f"  {name}, run {run + 1}: peak {peak:.0f} MiB (highest sample at {at:.2f} s), "
                      f"steady {steady:.0f} MiB")
            print(f"{name}: peak {statistics.median(peaks):.0f} MiB at {statistics.median(times):.2f} s, "
                  f"steady {statistics.median(steadies):.0f} MiB (medians of {args.runs})")


if __name__ == "__main__":
    main()
