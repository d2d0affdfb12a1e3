#!/usr/bin/env python3
# Interleaved timing of two whole commands (A B A B ...): per run the wall time, the CPU
# time (user + system, from the process's own rusage) and the peak resident memory; prints
# the medians of each side and the medians of the paired ratios A / B, with the load.
#
# Usage: paired_runs.py [--pairs N] [--warmup N] NAME_A [--stdout FILE] -- ARGV_A... \
#            --- NAME_B [--stdout FILE] -- ARGV_B...
# Each command runs directly (no shell in between); its standard output goes to FILE
# (default /dev/null), its standard error to /dev/null. Each is started by
# bench/run_measured.c (compiled with cc at the start), a small process that reports the
# command's wall time, CPU time and peak memory: Linux carries the peak resident size
# across fork and exec, so a command started from this interpreter would count at least
# the interpreter's memory as its own. A command that fails ends the run
# with status 1. With --json FILE the figures are also written there.
# With --metrics NAME,NAME... the figures are not the process's own but the numbers that
# each command prints as the last line of its output (e.g. bench/window_start.c's), one
# per name; --stdout is then not available.
# With --pin both sides run on one and the same processor (BENCH_CPU, or the last one
# this process may use): for single-threaded commands, whose times otherwise swing with
# the scheduler moving them between processors of a shared machine.
import atexit
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def parse_side(args):
    name, rest = args[0], args[1:]
    stdout = "/dev/null"
    while rest and rest[0] != "--":
        if rest[0] == "--stdout":
            stdout, rest = rest[1], rest[2:]
        else:
            sys.exit(f"paired_runs: unknown option {rest[0]}")
    if not rest or rest[0] != "--" or len(rest) < 2:
        sys.exit("paired_runs: a side needs NAME [--stdout FILE] -- ARGV...")
    return {"name": name, "stdout": stdout, "argv": rest[1:]}


def run_metrics(side, count):
    """One run of a command that prints its own figures: the numbers of its last line."""
    result = subprocess.run(side["argv"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    lines = result.stdout.strip().splitlines()
    if result.returncode != 0 or not lines or len(lines[-1].split()) != count:
        sys.exit(f"paired_runs: {' '.join(side['argv'])} failed ({result.returncode})")
    return tuple(float(v) for v in lines[-1].split())


def run(side, launcher):
    """One run: (wall seconds, CPU seconds, peak RSS in KiB), as run_measured reports them."""
    result = subprocess.run([launcher, side["stdout"], "/dev/null", *side["argv"]],
                            stdout=subprocess.PIPE, text=True)
    fields = result.stdout.split()
    if result.returncode != 0 or len(fields) != 4:
        sys.exit(f"paired_runs: {' '.join(side['argv'])} failed ({result.returncode})")
    wall, user, system, peak = float(fields[0]), float(fields[1]), float(fields[2]), int(fields[3])
    return wall, user + system, peak


def build_launcher():
    """bench/run_measured.c compiled into a temporary folder (removed at exit): the small
    process that starts each command and reports its figures."""
    folder = tempfile.mkdtemp(prefix="paired-runs-")
    atexit.register(shutil.rmtree, folder, True)
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run_measured.c")
    launcher = os.path.join(folder, "run_measured")
    subprocess.run([os.environ.get("CC", "cc"), "-O2", "-o", launcher, source], check=True)
    return launcher


def main():
    args = sys.argv[1:]
    pairs, warmup, json_path, metrics, pin = 11, 1, None, None, None
    while args and args[0].startswith("--"):
        if args[0] == "--metrics":
            metrics, args = args[1].split(","), args[2:]
        elif args[0] == "--pairs":
            pairs, args = int(args[1]), args[2:]
        elif args[0] == "--warmup":
            warmup, args = int(args[1]), args[2:]
        elif args[0] == "--json":
            json_path, args = args[1], args[2:]
        elif args[0] == "--pin":
            pin = int(os.environ.get("BENCH_CPU", max(os.sched_getaffinity(0))))
            args = args[1:]
        else:
            sys.exit(f"paired_runs: unknown option {args[0]}")
    if "---" not in args:
        sys.exit("paired_runs: two sides separated by --- are needed")
    cut = args.index("---")
    a, b = parse_side(args[:cut]), parse_side(args[cut + 1:])
    if metrics:
        names = metrics
        measure = lambda side: run_metrics(side, len(names))
    else:
        names = ["wall_ms", "cpu_ms", "peak_rss_kib"]
        launcher = build_launcher()
        measure = lambda side: (lambda r: (r[0] * 1e3, r[1] * 1e3, r[2]))(run(side, launcher))

    if pin is not None:
        os.sched_setaffinity(0, {pin})  # the commands inherit it
    for _ in range(warmup):  # page cache and dynamic loader caches warm on both sides
        measure(a)
        measure(b)
    load_before = os.getloadavg()
    runs = {"a": [], "b": []}
    for i in range(pairs):
        # A B, then B A: neither side always runs right after the other.
        order = (("a", a), ("b", b)) if i % 2 == 0 else (("b", b), ("a", a))
        for key, side in order:
            runs[key].append(measure(side))
    load_after = os.getloadavg()

    result = {"pairs": pairs, "load_before": load_before, "load_after": load_after,
              "cores": os.cpu_count(), "pinned_cpu": pin}
    for key, side in (("a", a), ("b", b)):
        result[side["name"]] = {n: statistics.median(r[k] for r in runs[key])
                                for k, n in enumerate(names)}
    result["ratios"] = {n: statistics.median(ra[k] / rb[k]
                                             for ra, rb in zip(runs["a"], runs["b"]) if rb[k] > 0)
                        for k, n in enumerate(names)}

    pinned = f", both on processor {pin}" if pin is not None else ""
    print(f"{pairs} pairs, interleaved{pinned}; load average {load_before[0]:.1f} before, "
          f"{load_after[0]:.1f} after ({os.cpu_count()} cores); medians:")
    for key, side in (("a", a), ("b", b)):
        figures = "   ".join(f"{n} {v:10.2f}" for n, v in result[side["name"]].items())
        print(f"  {side['name']:<30} {figures}")
    ratios = ", ".join(f"{n} {v:.3f}" for n, v in result["ratios"].items())
    print(f"  median of paired ratios {a['name']} / {b['name']}: {ratios}")
    if json_path:
        with open(json_path, "w") as f:
            json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
