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
import json
import os
import statistics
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
    pairs, warmup, json_path = 11, 1, None
    while args and args[0].startswith("--"):
        if args[0] == "--pairs":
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

    for _ in range(warmup):  # page cache and dynamic loader caches warm on both sides
        run(a)
        run(b)
    load_before = os.getloadavg()
    runs = {"a": [], "b": []}
    for i in range(pairs):
        # A B, then B A: neither side always runs right after the other.
        order = (("a", a), ("b", b)) if i % 2 == 0 else (("b", b), ("a", a))
        for key, side in order:
            runs[key].append(run(side))
    load_after = os.getloadavg()

    def med(key, k):
        return statistics.median(r[k] for r in runs[key])

    def ratio(k):
        return statistics.median(ra[k] / rb[k] for ra, rb in zip(runs["a"], runs["b"])
                                 if rb[k] > 0)

    result = {
        "pairs": pairs,
        "load_before": load_before,
        "load_after": load_after,
        "cores": os.cpu_count(),
    }
    for key, side in (("a", a), ("b", b)):
        result[side["name"]] = {"wall_s": med(key, 0), "cpu_s": med(key, 1),
                                "peak_rss_kib": med(key, 2)}
    result["ratio_wall"] = ratio(0)
    result["ratio_cpu"] = ratio(1)
    result["ratio_rss"] = ratio(2)

    print(f"{pairs} pairs, interleaved; load average {load_before[0]:.1f} before, "
          f"{load_after[0]:.1f} after ({os.cpu_count()} cores)")
    for key, side in (("a", a), ("b", b)):
        r = result[side["name"]]
        print(f"  {side['name']:<28} wall {r['wall_s'] * 1e3:9.2f} ms   CPU "
              f"{r['cpu_s'] * 1e3:9.2f} ms   peak RSS {r['peak_rss_kib'] / 1024:7.1f} MiB")
    print(f"  median of paired ratios {a['name']} / {b['name']}: wall {result['ratio_wall']:.3f}"
          f", CPU {result['ratio_cpu']:.3f}, peak RSS {result['ratio_rss']:.3f}")
    if json_path:
        with open(json_path, "w") as f:
            json.dump(result, f, indent=1)


if __name__ == "__main__":
    main()
