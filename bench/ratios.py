#!/usr/bin/env python3
"""Prints each benchmark figure beside its reference from the same run, and the ratio it must stay within.

Usage: ratios.py FOLDER, where FOLDER holds one Google Benchmark JSON file per program (NAME.json).
Exits with 1 when a ratio is exceeded, so that a slower build is seen at once.
"""
import json
import pathlib
import re
import sys

# (program, benchmarks measured, the reference they are compared with, the largest ratio, what the figure is)
LIMITS = [
    ("kivrun", r"SimulateFrame/.*", "CopyFrame", 30, "a simulated frame of 64,000,000 samples"),
    ("display_bench", r"ExactColumns", "CopySamples", 2, "the exact min/max mapping of 64,000,000 samples"),
    ("display_bench", r"RepaintUnchanged/64000000", "RepaintUnchanged/10000", 2,
     "redrawing an unchanged frame of the longest record against one of 10,000 samples"),
    ("display_bench", r"SincUpsample", "SincByFullConvolution", 0.25,
     "sin(x)/x that skips the stuffed zeros against a convolution over all of them"),
    ("analysis", r"MeasureRecord/.*", "CopyRecord", 40, "all measurements over a 64,000,000-sample channel"),
    ("analysis", r"Spectrum", "FftwRealTransform", 4, "the 65,536-point spectrum against FFTW's real transform"),
    ("bus_decoding", r"Decode/.*", "CopySamples", 25, "thresholding and decoding a busy bus"),
    ("file_exports", r"CsvWriter", "SnprintfLoop", 0.5, "the CSV writer against a plain snprintf loop"),
]


def medians(path):
    """The median time of each benchmark, by name, in nanoseconds, and its user counters."""
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    found = {}
    for run in json.loads(path.read_text())["benchmarks"]:
        if run.get("aggregate_name", "median") != "median":
            continue
        name = run.get("run_name", run["name"])
        counters = {k: v for k, v in run.items() if k not in ("real_time", "cpu_time") and isinstance(v, float)}
        found[name] = (run["real_time"] * scale[run["time_unit"]], counters)
    return found


def main(folder):
    folder = pathlib.Path(folder)
    exceeded = False
    print(f"{'figure':44} {'time':>12} {'reference':>12} {'ratio':>7} {'limit':>6}")
    for program, measured, reference, limit, what in LIMITS:
        path = folder / f"{program}.json"
        if not path.exists():
            continue
        runs = medians(path)
        for name, (nanoseconds, counters) in runs.items():
            if not re.fullmatch(measured, name):
                continue
            if reference in runs:
                ratio = nanoseconds / runs[reference][0]
            elif "times_memcpy" in counters:  # the program timed its own reference
                ratio = counters["times_memcpy"]
            else:
                continue
            verdict = "" if ratio <= limit else "  EXCEEDED"
            exceeded |= ratio > limit
            base = runs[reference][0] if reference in runs else nanoseconds / ratio
            print(f"{name:44} {nanoseconds / 1e6:9.3f} ms {base / 1e6:9.3f} ms {ratio:7.2f} {limit:6g}{verdict}")
        print(f"  ({what})")
    return 1 if exceeded else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]) if len(sys.argv) == 2 else __doc__)
