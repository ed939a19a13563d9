#!/usr/bin/python3
"""Checks sievra_design against an independent implementation built on scipy's analog filters.

For every case the orders come from the textbook formulas with exact elliptic integrals, and
the design from scipy's prototypes (the elliptic one with the stop-band level that the order
reaches at the given selectivity) put through scipy's frequency transforms. The tool's response
on its own grid, and the corner frequency and Q of every stage, must agree.
"""

import math
import subprocess
import sys

import numpy as np
from scipy import signal, special

TOOL = sys.argv[1]
TYPES = ["lowpass", "highpass", "bandpass", "bandstop"]
APPROXIMATIONS = ["butterworth", "chebyshev", "inverse-chebyshev", "elliptic"]

CASES = [
    "",
    "ripple = 1\nattenuation = 40\nstop_low = 2\n",
    "ripple = 0.5\nattenuation = 60\nstop_low = 1.5\ngain = 6\n",
    "type = highpass\n",
    "type = highpass\nripple = 0.2\nattenuation = 55\ncorner_low = 5\nstop_low = 2\n",
    "type = bandpass\n",
    "type = bandpass\nripple = 0.5\nattenuation = 45\nstop_low = 1.5\n",
    "type = bandstop\n",
    "type = bandstop\nripple = 1\nattenuation = 40\ncorner_low = 2\ncorner_high = 40\n"
    "stop_low = 3\nstop_high = 10\n",
]

failures = []


def fail(case, message):
    failures.append(f"[{case}] {message}")


def run_tool(filter_text):
    done = subprocess.run([TOOL, "-"], input=filter_text, capture_output=True, text=True)
    records = {}
    for line in done.stdout.splitlines():
        words = line.split()
        records.setdefault(words[0], []).append(words[1:])
    return done.returncode, records


def band_ratio(kind, cl, ch, sl, sh):
    """Selectivity as the worse of the two edges seen through the band transform."""
    if kind == "lowpass":
        return sl / cl
    if kind == "highpass":
        return cl / sl
    if kind == "bandpass":
        p, b = cl * ch, ch - cl
        return min((p / sl - sl) / b, (sh - p / sh) / b)
    p, b = sl * sh, sh - sl
    return min((p / cl - cl) / b, (ch - p / ch) / b)


def orders_for(ap, as_, ratio):
    d = (10 ** (0.1 * as_) - 1) / (10 ** (0.1 * ap) - 1)
    butterworth = math.ceil(math.log10(d) / (2 * math.log10(ratio)))
    chebyshev = math.ceil(math.acosh(math.sqrt(d)) / math.acosh(ratio))
    k, k1 = 1 / ratio, 1 / math.sqrt(d)
    kk = special.ellipk
    elliptic = math.ceil(kk(k * k) * kk(1 - k1 * k1) / (kk(1 - k * k) * kk(k1 * k1)))
    return [butterworth, chebyshev, chebyshev, elliptic]


def reached_stop_level(n, ap, k):
    """Attenuation that order n reaches at selectivity k (degree equation)."""
    m = k * k
    quarter = special.ellipk(m)
    k1 = k ** n
    for i in range(1, n // 2 + 1):
        sn = special.ellipj((2 * i - 1) * quarter / n, m)[0]
        k1 *= sn ** 4
    return 10 * math.log10(1 + (10 ** (0.1 * ap) - 1) / (k1 * k1))


def prototype(approximation, n, ap, as_, k):
    if approximation == "butterworth":
        z, p, g = signal.buttap(n)
        return signal.lp2lp_zpk(z, p, g, wo=(10 ** (0.1 * ap) - 1) ** (-1 / (2 * n)))
    if approximation == "chebyshev":
        return signal.cheb1ap(n, ap)
    if approximation == "inverse-chebyshev":
        return signal.cheb2ap(n, as_)
    return signal.ellipap(n, ap, reached_stop_level(n, ap, k))


def wrap(degrees):
    return (degrees + 180.0) % 360.0 - 180.0


def check(case_text, approximation):
    filter_text = case_text + f"approximation = {approximation}\n"
    name = " ".join(filter_text.split("\n")).strip()
    code, rec = run_tool(filter_text)
    if code != 0:
        fail(name, f"exit code {code}")
        return
    kind = rec["input"][0][0]
    ap, as_, gain, cl, ch, sl, sh = (float(v) for v in rec["input"][0][2:9])
    ratio = band_ratio(kind, cl, ch, sl, sh)
    if not math.isclose(float(rec["ratio"][0][0]), ratio, rel_tol=1e-12):
        fail(name, f"ratio {rec['ratio'][0][0]} against {ratio}")
    orders = orders_for(ap, as_, ratio)
    if [int(v) for v in rec["orders"][0]] != orders:
        fail(name, f"orders {rec['orders'][0]} against {orders}")
    n = orders[APPROXIMATIONS.index(approximation)]

    z, p, g = prototype(approximation, n, ap, as_, 1 / ratio)
    edges = [float(v) for v in rec["edges"][0]]
    f1, f2 = (edges[2], edges[3]) if approximation == "inverse-chebyshev" else (edges[0], edges[1])
    w1, w2 = 2000 * math.pi * f1, 2000 * math.pi * f2
    if kind == "lowpass":
        z, p, g = signal.lp2lp_zpk(z, p, g, wo=w1)
    elif kind == "highpass":
        z, p, g = signal.lp2hp_zpk(z, p, g, wo=w1)
    elif kind == "bandpass":
        z, p, g = signal.lp2bp_zpk(z, p, g, wo=math.sqrt(w1 * w2), bw=w2 - w1)
    else:
        z, p, g = signal.lp2bs_zpk(z, p, g, wo=math.sqrt(w1 * w2), bw=w2 - w1)
    g *= 10 ** (gain / 20)

    points = np.array([[float(v) for v in r] for r in rec["point"]])
    _, omega, amplitude, db, phase, delay = points.T
    _, h = signal.freqs_zpk(z, p, g, worN=omega)
    ref_db = 20 * np.log10(np.abs(h))
    ref_phase = np.degrees(np.angle(h))
    live = np.abs(h) > 1e-12
    worst_db = np.max(np.abs(db - ref_db)[live])
    if worst_db > 1e-6:
        fail(name, f"amplitude off by {worst_db} dB")
    worst_phase = np.max(np.abs(wrap(phase - ref_phase))[live])
    if worst_phase > 1e-6:
        fail(name, f"phase off by {worst_phase} degrees")
    step = np.diff(phase)
    smooth = (np.abs(step) < 90.0) & live[1:] & live[:-1]
    ref_delay = -np.abs(np.radians(wrap(np.diff(ref_phase)))) * 1000.0 / np.diff(omega)
    worst_delay = np.max(np.abs(delay[1:] - ref_delay)[smooth] / (np.abs(ref_delay[smooth]) + 1e-9))
    if worst_delay > 1e-6:
        fail(name, f"group delay off by a relative {worst_delay}")

    # The poles that every stage's Fo and Q stand for, against the reference poles.
    stage_poles = []
    for stage in rec["stage"]:
        w = 2000 * math.pi * float(stage[3])
        if stage[6] == "-":
            stage_poles.append(complex(-w))
        else:
            stage_poles.extend(np.roots([1.0, w / float(stage[6]), w * w]))
    if len(stage_poles) != len(p):
        fail(name, f"{len(stage_poles)} stage poles against {len(p)}")
        return
    unused = list(p)
    for pole in stage_poles:
        nearest = min(range(len(unused)), key=lambda i: abs(unused[i] - pole))
        if abs(unused[nearest] - pole) > 1e-7 * abs(pole):
            fail(name, f"stage pole {pole} has no match (nearest {unused[nearest]})")
        unused.pop(nearest)


for case in CASES:
    for approximation in APPROXIMATIONS:
        check(case, approximation)

for line in failures:
    print(line)
print(f"{len(CASES) * len(APPROXIMATIONS)} designs checked, {len(failures)} disagreements")
sys.exit(1 if failures else 0)
