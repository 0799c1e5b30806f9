#!/usr/bin/env python3
"""Prints each benchmark figure beside its reference, with their ratio and the limit it must stay within.

Usage: ratios.py FOLDER, where FOLDER holds one Google Benchmark JSON file per program (NAME.json), written with
repetitions and without aggregates only. Each figure is timed in turn with its reference (bench/paired.h), so every
repetition gives a ratio of its own; the verdict goes by their median, and their spread is shown beside it.
Exits with 1 when a limit is exceeded, so that a slower build is seen at once.
"""
import json
import pathlib
import re
import statistics
import sys

# (program, benchmarks measured, the largest ratio to their reference, what the figure and its reference are)
LIMITS = [
    ("kivrun", r"SimulateFrame/.*", 30, "a simulated frame of 64,000,000 samples, against a memcpy of it"),
    ("display_bench", r"ExactColumns", 2, "the exact min/max mapping of 64,000,000 samples, against a memcpy of them"),
    ("display_bench", r"RepaintUnchanged/64000000", 2,
     "redrawing an unchanged frame of the longest record, against one of 10,000 samples"),
    ("display_bench", r"SincUpsample", 0.25,
     "sin(x)/x that skips the stuffed zeros, against a convolution over all of them"),
    ("analysis", r"MeasureRecord/.*", 10, "all measurements over a 64,000,000-sample channel, against a memcpy of it"),
    ("analysis", r"Spectrum", 1.5, "the 65,536-point spectrum, against FFTW's real transform"),
    ("bus_decoding", r"Decode/.*", 8, "thresholding and decoding a busy bus, against a memcpy of its samples"),
    ("file_exports", r"CsvWriter", 0.35, "the CSV writer, against a plain snprintf loop"),
]


def repetitions(path):
    """The repetitions of each benchmark, by name: a list of (seconds, reference seconds, ratio)."""
    report = json.loads(path.read_text())
    found = {}
    for run in report["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or "ratio" not in run:
            continue
        name = re.sub(r"/manual_time$", "", run.get("run_name", run["name"]))
        found.setdefault(name, []).append((run["seconds"], run["reference"], run["ratio"]))
    return found, report.get("context", {}).get("load_avg", [])


def duration(seconds):
    for unit, size in (("s", 1), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= size:
            return f"{seconds / size:8.3f} {unit:2}"
    return f"{seconds / 1e-9:8.1f} ns"


def main(folder):
    folder = pathlib.Path(folder)
    if not any(folder.glob("*.json")):
        return 0
    exceeded = False
    loads = {}
    print(f"{'figure':36} {'time':>11} {'reference':>11} {'ratio':>7} {'spread':>13} {'limit':>6}")
    for program, measured, limit, what in LIMITS:
        path = folder / f"{program}.json"
        if not path.exists():
            continue
        runs, load = repetitions(path)
        loads[program] = ", ".join(f"{value:.1f}" for value in load)
        count = 0
        for name, figures in runs.items():
            if not re.fullmatch(measured, name):
                continue
            ratios = [ratio for _, _, ratio in figures]
            count = len(ratios)
            ratio = statistics.median(ratios)
            seconds = statistics.median(seconds for seconds, _, _ in figures)
            reference = statistics.median(reference for _, reference, _ in figures)
            verdict = "" if ratio <= limit else "  EXCEEDED"
            exceeded |= ratio > limit
            spread = f"{min(ratios):.2f}-{max(ratios):.2f}"
            print(f"{name:36} {duration(seconds)} {duration(reference)} {ratio:7.2f} {spread:>13} {limit:6g}{verdict}")
        if count:
            print(f"  ({what}; median and spread of {count} repetitions)")
    if loads:
        print("Load average (1, 5 and 15 minutes) as each program started: " + "; ".join(f"{program} {load}" for program, load in loads.items()))
    return 1 if exceeded else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]) if len(sys.argv) == 2 else __doc__)
