#!/usr/bin/env python3
# Interleaved timing of two whole commands (A B A B ...): per run the wall time, the CPU
# time (user + system, from the process's own rusage) and the peak resident memory; prints
# the medians of each side and the medians of the paired ratios A / B, with the load.
#
# Usage: paired_runs.py [--pairs N] [--warmup N] NAME_A [--stdout FILE] -- ARGV_A... \
#            --- NAME_B [--stdout FILE] -- ARGV_B...
# Each command runs directly (no shell in between); its standard output goes to FILE
# (default /dev/null), its standard error to /dev/null. A command that fails ends the run
# with status 1. With --json FILE the figures are also written there.
# With --metrics NAME,NAME... the figures are not the process's own but the numbers that
# each command prints as the last line of its output (e.g. bench/window_start.c's), one
# per name; --stdout is then not available.
import json
import os
import statistics
import subprocess
import sys
import time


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


def run(side):
    """One run: (wall seconds, CPU seconds, peak RSS in KiB)."""
    out = os.open(side["stdout"], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    err = os.open("/dev/null", os.O_WRONLY)
    start = time.perf_counter()
    pid = os.fork()
    if pid == 0:
        os.dup2(out, 1)
        os.dup2(err, 2)
        try:
            os.execvp(side["argv"][0], side["argv"])
        finally:
            os._exit(127)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    os.close(out)
    os.close(err)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"paired_runs: {' '.join(side['argv'])} failed ({status})")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def main():
    args = sys.argv[1:]
    pairs, warmup, json_path, metrics = 11, 1, None, None
    while args and args[0].startswith("--"):
        if args[0] == "--metrics":
            metrics, args = args[1].split(","), args[2:]
        elif args[0] == "--pairs":
            pairs, args = int(args[1]), args[2:]
        elif args[0] == "--warmup":
            warmup, args = int(args[1]), args[2:]
        elif args[0] == "--json":
            json_path, args = args[1], args[2:]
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
        measure = lambda side: (lambda r: (r[0] * 1e3, r[1] * 1e3, r[2]))(run(side))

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
              "cores": os.cpu_count()}
    for key, side in (("a", a), ("b", b)):
        result[side["name"]] = {n: statistics.median(r[k] for r in runs[key])
                                for k, n in enumerate(names)}
    result["ratios"] = {n: statistics.median(ra[k] / rb[k]
                                             for ra, rb in zip(runs["a"], runs["b"]) if rb[k] > 0)
                        for k, n in enumerate(names)}

    print(f"{pairs} pairs, interleaved; load average {load_before[0]:.1f} before, "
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
