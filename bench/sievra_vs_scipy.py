#!/usr/bin/python3
"""The filter designer's mathematics against scipy's, side by side on the same 32 designs.

For each specification of bench/data/sievra_specs.txt, scipy finds the order (buttord, cheb1ord,
cheb2ord, ellipord), designs the filter in zpk form, evaluates it with freqs_zpk on the plot's
345-point grid and post-processes it as the designer does (magnitude, dB, unwrapped phase in
degrees, group delay). The designer does the same through sievra_design_driver, fed over a pipe.
The two sides alternate spec by spec for several rounds; each design's time is the best of its
rounds. Prints the times per design, the ratio per family and the geometric means, with and
without scipy's post-processing.

    bench/sievra_vs_scipy.py [path/to/sievra_design_driver] [--rounds N]
"""

import argparse
import math
import os
import subprocess
import sys
import time

import numpy as np
from scipy import signal

HERE = os.path.dirname(os.path.abspath(__file__))
SPECS = os.path.join(HERE, "data", "sievra_specs.txt")
DEFAULT_DRIVER = os.path.join(HERE, "..", "build", "bin", "sievra_design_driver")
KHZ = 2000.0 * math.pi  # rad/s per kHz


def read_specs():
    specs = []
    with open(SPECS) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                words = line.split()
                specs.append((line, words[0], words[1], *(float(w) for w in words[2:])))
    return specs


def grid(spec):
    """The designer's grid: four decades from a tenth of the top decade's tenth, 86 points each."""
    kind, cl, ch, sl, sh = spec[1], spec[5], spec[6], spec[7], spec[8]
    edge = {"lowpass": sl, "highpass": cl, "bandpass": ch, "bandstop": sh}[kind]
    clock_khz = 1000.0
    top = clock_khz if clock_khz * 0.01 < edge else 10.0 * edge
    decade = math.ceil(math.log10(top))
    omega = np.empty(345)
    omega[0] = 10.0 ** (decade - 1) * 6.2831853071796
    step = 10.0 ** (1.0 / 86)
    for i in range(1, 345):
        omega[i] = omega[i - 1] * step
    return omega


def scipy_design(spec, omega):
    """Order, zpk design and response; returns (order, h)."""
    _, kind, approximation, ripple, attenuation, cl, ch, sl, sh = spec
    btype = {"lowpass": "lowpass", "highpass": "highpass", "bandpass": "bandpass",
             "bandstop": "bandstop"}[kind]
    if kind in ("lowpass", "highpass"):
        wp, ws = cl * KHZ, sl * KHZ
    else:
        wp, ws = [cl * KHZ, ch * KHZ], [sl * KHZ, sh * KHZ]
    if approximation == "butterworth":
        n, wn = signal.buttord(wp, ws, ripple, attenuation, analog=True)
        z, p, k = signal.butter(n, wn, btype, analog=True, output="zpk")
    elif approximation == "chebyshev":
        n, wn = signal.cheb1ord(wp, ws, ripple, attenuation, analog=True)
        z, p, k = signal.cheby1(n, ripple, wn, btype, analog=True, output="zpk")
    elif approximation == "inverse-chebyshev":
        n, wn = signal.cheb2ord(wp, ws, ripple, attenuation, analog=True)
        z, p, k = signal.cheby2(n, attenuation, wn, btype, analog=True, output="zpk")
    else:
        n, wn = signal.ellipord(wp, ws, ripple, attenuation, analog=True)
        z, p, k = signal.ellip(n, ripple, attenuation, wn, btype, analog=True, output="zpk")
    _, h = signal.freqs_zpk(z, p, k, worN=omega)
    return n, h


def post_process(omega, h):
    magnitude = np.maximum(np.abs(h), 1e-30)
    db = 20.0 * np.log10(magnitude)
    phase = np.degrees(np.unwrap(np.angle(h)))
    delay = np.empty_like(phase)
    delay[0] = 0.0
    delay[1:] = -np.abs(np.radians(np.diff(phase))) * 1000.0 / np.diff(omega)
    return magnitude, db, phase, delay


def time_scipy(spec, omega, repeats):
    start = time.perf_counter()
    for _ in range(repeats):
        n, h = scipy_design(spec, omega)
    middle = time.perf_counter()
    for _ in range(repeats):
        n, h = scipy_design(spec, omega)
        post_process(omega, h)
    end = time.perf_counter()
    return n, (middle - start) / repeats * 1e9, (end - middle) / repeats * 1e9


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("driver", nargs="?", default=DEFAULT_DRIVER)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--scipy-repeats", type=int, default=20)
    parser.add_argument("--driver-repeats", type=int, default=2000)
    args = parser.parse_args()

    specs = read_specs()
    driver = subprocess.Popen([args.driver], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, bufsize=1)

    def ask(spec, repeats):
        driver.stdin.write(f"{repeats} {spec[0]}\n")
        driver.stdin.flush()
        words = driver.stdout.readline().split()
        if not words or words[0] == "error":
            sys.exit(f"the driver cannot design: {spec[0]}")
        return float(words[0]), int(words[1])

    best = {i: [math.inf, math.inf, math.inf] for i in range(len(specs))}  # ours, scipy, scipy+post
    orders = {}
    for _ in range(args.rounds):
        for i, spec in enumerate(specs):
            omega = grid(spec)
            n, design_ns, full_ns = time_scipy(spec, omega, args.scipy_repeats)
            ours_ns, our_order = ask(spec, args.driver_repeats)
            orders[i] = (our_order, n)
            b = best[i]
            best[i] = [min(b[0], ours_ns), min(b[1], design_ns), min(b[2], full_ns)]
    driver.stdin.close()
    driver.wait()

    print(f"{'specification':58} {'order':>9} {'sievra':>9} {'scipy':>9} {'+post':>9}"
          f" {'ratio':>7} {'+post':>7}")
    families = {}
    for i, spec in enumerate(specs):
        ours, design_ns, full_ns = best[i]
        our_order, their_order = orders[i]
        mark = "" if our_order == their_order else "  orders differ"
        print(f"{spec[0]:58} {our_order:>4}/{their_order:<4} {ours / 1e3:>7.2f}us"
              f" {design_ns / 1e3:>7.1f}us {full_ns / 1e3:>7.1f}us {design_ns / ours:>6.1f}x"
              f" {full_ns / ours:>6.1f}x{mark}")
        families.setdefault(spec[1], []).append((design_ns / ours, full_ns / ours))

    print()
    print(f"{'family':12} {'scipy design + freqs_zpk':>26} {'with post-processing':>22}")
    for family, ratios in families.items():
        print(f"{family:12} {geometric_mean([r[0] for r in ratios]):>25.1f}x"
              f" {geometric_mean([r[1] for r in ratios]):>21.1f}x")
    everything = [r for ratios in families.values() for r in ratios]
    print(f"{'all 32':12} {geometric_mean([r[0] for r in everything]):>25.1f}x"
          f" {geometric_mean([r[1] for r in everything]):>21.1f}x  (geometric means)")
    differ = sum(1 for a, b in orders.values() if a != b)
    print(f"orders agree on {len(orders) - differ} of {len(orders)}")


if __name__ == "__main__":
    main()
