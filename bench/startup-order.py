#!/usr/bin/env python3
"""Writes cmake/quayline-startup.order: the functions of quayline that a start runs, one symbol a line.

The release link places them first, together (lld's --symbol-ordering-file over -ffunction-sections), so that a
start maps the few MiB of code it runs rather than pages across the whole program. Each scene of
bench/startup-memory.py (a fresh default profile, and 20 pinned launchers beside five apps) runs quayline under
callgrind until a minute after its first window; every function of the executable that ran is kept. Run it on a
release build after start-up changes (it takes a few minutes), and commit the file it writes.

Callgrind misses what a start at full speed runs in another order. With --page-faults the release build, linked
with the list, starts once more under `perf record -e page-faults` (the 20-launcher scene, 8 s), and the functions
at whose first instruction a page of the program was faulted in are added to the list; rebuild and repeat until
few are added.

    bench/startup-order.py [--quayline build/release/src/app/quayline] [--page-faults]
"""
import argparse
import bisect
import importlib.util
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
loader_of_startup_memory = importlib.util.spec_from_file_location("startup_memory", os.path.join(TOP, "bench", "startup-memory.py"))
startup_memory = importlib.util.module_from_spec(loader_of_startup_memory)
loader_of_startup_memory.loader.exec_module(startup_memory)

AFTER_FIRST_WINDOW = 60  # s under callgrind: the work a start leaves for after the first frame, and its timers


def profile(executable, items, out):
    """Runs one scene under callgrind and dumps its counts to `out`."""
    processes = []
    with tempfile.TemporaryDirectory() as home:
        try:
            startup_memory.prepare_home(home, items)
            env = startup_memory.start_desktop(home, processes)
            if items:
                for argv in startup_memory.RUNNING_WITH_ITEMS:
                    startup_memory.start_and_map(argv, env, processes)
            dock = subprocess.Popen(["valgrind", "--tool=callgrind", "--demangle=no", "--dump-instr=no",
                                     "--callgrind-out-file=" + out, executable],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(dock)
            if not startup_memory.wait_for(lambda: startup_memory.mapped_window_of(dock.pid, env), 300):
                sys.exit("quayline showed no window under callgrind")
            time.sleep(AFTER_FIRST_WINDOW)
            # Counted up to now, not through the quit.
            subprocess.run(["callgrind_control", "--dump", str(dock.pid)], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=True)
            startup_memory.wait_for(lambda: any(name.startswith(os.path.basename(out) + ".")
                                                for name in os.listdir(os.path.dirname(out))), 60)
            dock.send_signal(signal.SIGKILL)
        finally:
            startup_memory.end(processes)


def functions_run(path, executable):
    """The symbols of `executable` that ran, from a callgrind file (its names are compressed as "(id) name")."""
    names, objects, ran = {}, {}, set()
    current_object = called_object = None

    def expand(text, table):
        match = re.match(r"\((\d+)\)(?: (.*))?$", text)
        if not match:
            return text
        if match.group(2) is not None:
            table[match.group(1)] = match.group(2)
        return table.get(match.group(1))

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("ob="):
                current_object, called_object = expand(line[3:], objects), None
            elif line.startswith("cob="):
                called_object = expand(line[4:], objects)
            elif line.startswith("fn="):
                name, called_object = expand(line[3:], names), None
                if current_object == executable:
                    ran.add(name)
            elif line.startswith("cfn="):
                name = expand(line[4:], names)
                if (called_object or current_object) == executable:
                    ran.add(name)
                called_object = None
    # Callgrind marks recursion levels with 'N; the rest are symbols as the linker knows them.
    return {re.sub(r"'\d+$", "", name) for name in ran if name and re.match(r"[A-Za-z_]", name)}


def faulted_functions(executable):
    """The functions of `executable` whose code a start faults in, from one run under perf."""
    processes = []
    with tempfile.TemporaryDirectory() as home:
        data = os.path.join(home, "faults.data")
        try:
            startup_memory.prepare_home(home, startup_memory.PINNED_COUNT)
            env = startup_memory.start_desktop(home, processes)
            for argv in startup_memory.RUNNING_WITH_ITEMS:
                startup_memory.start_and_map(argv, env, processes)
            perf = subprocess.Popen(["perf", "record", "-q", "-e", "page-faults", "-c", "1", "-d", "-o", data, "--",
                                     executable], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            processes.append(perf)
            time.sleep(8)
            # Killed, not quit: the quit's code is no part of a start. perf writes what it has as its child ends.
            with open(f"/proc/{perf.pid}/task/{perf.pid}/children") as f:
                for child in f.read().split():
                    os.kill(int(child), signal.SIGKILL)
            perf.wait(30)
        finally:
            startup_memory.end(processes)
        mmaps = subprocess.run(["perf", "script", "-i", data, "--show-mmap-events", "-F", "ip"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        addresses = subprocess.run(["perf", "script", "-i", data, "-F", "addr"], stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL, text=True).stdout.split()
    bases = [int(m.group(1), 16) - int(m.group(2), 16) for m in
             re.finditer(r"PERF_RECORD_MMAP\S* .*\[(0x[0-9a-f]+)\(0x[0-9a-f]+\) @ (0x[0-9a-f]+|0) .*" +
                         re.escape(executable), mmaps)]
    if not bases:
        sys.exit("perf recorded no mapping of quayline")
    base = min(bases)
    symbols = []
    for line in subprocess.run(["nm", "-S", "--defined-only", executable], stdout=subprocess.PIPE,
                               text=True).stdout.splitlines():
        fields = line.split()
        if len(fields) == 4 and fields[2] in "tTwW":
            symbols.append((int(fields[0], 16), int(fields[1], 16), fields[3]))
    symbols.sort()
    starts = [symbol[0] for symbol in symbols]
    faulted = set()
    for text in addresses:
        address = int(text, 16) - base
        index = bisect.bisect_right(starts, address) - 1
        if index >= 0 and address < symbols[index][0] + max(symbols[index][1], 1):
            faulted.add(symbols[index][2])
    return faulted


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--quayline", default=os.path.join(TOP, "build", "release", "src", "app", "quayline"))
    parser.add_argument("--output", default=os.path.join(TOP, "cmake", "quayline-startup.order"))
    parser.add_argument("--page-faults", action="store_true",
                        help="add what a start of this (ordered) build faults in to the list")
    args = parser.parse_args()
    executable = os.path.realpath(args.quayline)
    if args.page_faults:
        with open(args.output) as f:
            listed = {line.strip() for line in f if line.strip()}
        added = faulted_functions(executable) - listed
        with open(args.output, "w") as f:
            f.writelines(name + "\n" for name in sorted(listed | added))
        print(f"{len(added)} functions added to {args.output}")
        return
    ran = set()
    with tempfile.TemporaryDirectory() as folder:
        for items in (0, startup_memory.PINNED_COUNT):
            out = os.path.join(folder, f"callgrind-{items}")
            profile(executable, items, out)
            for name in os.listdir(folder):
                if name.startswith(os.path.basename(out) + "."):
                    ran |= functions_run(os.path.join(folder, name), executable)
    with open(args.output, "w") as f:
        f.writelines(name + "\n" for name in sorted(ran))
    print(f"{len(ran)} functions written to {args.output}")


if __name__ == "__main__":
    main()
