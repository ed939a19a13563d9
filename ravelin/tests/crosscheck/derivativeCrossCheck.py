#!/usr/bin/python3
"""Checks ravelin_calc's symbolic derivatives (":d x formula") against central differences of
the formula's own values, on seeded random formulas without the functions that have no useful
derivative (ABS, FABS, STEP, LIMIT, MINIMIZE, INT, CONST) and with SQRT only of positive
operands. A point is skipped when a value is not finite or when the differences over h and h/2
disagree (the formula is too curved or too noisy there); at most a tenth may be skipped.

usage: derivativeCrossCheck.py <ravelin_calc> [seed] [cases]
"""

import math
import random
import subprocess
import sys

SMOOTH = ["SIN", "COS", "TAN", "ATAN", "SINH", "COSH", "TANH", "EXP", "LOG", "LOG10", "SQR",
          "ASIN", "ACOS", "FUNC"]
TOLERANCE = 1e-6
# How far the difference quotients over h and h/2 may differ before the point counts as too
# curved to judge; the extrapolation from both is then far more accurate than TOLERANCE.
AGREEMENT = 1e-4


class Generator:
    def __init__(self, rng):
        self.rng = rng

    def number(self):
        return "%.3f" % self.rng.uniform(0.1, 3)

    def term(self, depth):
        rng = self.rng
        sign = rng.choice(["", "", "", "-"])
        r = rng.random()
        if depth <= 0 or r < 0.25:
            body = rng.choice(["x", "x", "X", "y", "g", self.number()])
        elif r < 0.4:
            body = "(" + self.expression(depth - 1) + ")"
        elif r < 0.75:
            name = rng.choice(SMOOTH)
            inner = self.expression(depth - 1)
            if name in ("ASIN", "ACOS"):
                inner = "TANH(%s)*0.9" % inner  # inside the domain
            body = "%s(%s)" % (name, inner)
        elif r < 0.85:
            # A root of something positive: the rule ignores the operand's sign.
            body = "SQRT(SQR(%s)+%s)" % (self.expression(depth - 1), self.number())
        elif r < 0.95:
            name = rng.choice(["ADD", "SUB", "MLT", "DIV", "POW"])
            count = rng.choice([1, 2, 2, 3])
            arguments = ",".join(self.expression(depth - 1) for _ in range(count))
            if name == "POW":
                arguments = "%s,%s" % (self.expression(depth - 1), rng.choice(["2", "3", "0.5",
                                                                                  "x", "1.5"]))
            body = "%s(%s)" % (name, arguments)
        else:
            body = "%s^%s" % (rng.choice(["x", "2", "(x+3)", "y"]),
                              rng.choice(["2", "3", "x", "0.5", "-1"]))
        return sign + body

    def expression(self, depth):
        text = self.term(depth)
        for _ in range(self.rng.choice([0, 1, 1, 2])):
            text += self.rng.choice("+-*/^") + self.term(depth)
        return text


def run(calc, lines):
    result = subprocess.run([calc], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        raise SystemExit("ravelin_calc failed: " + result.stderr)
    out = result.stdout.split("\n")[:-1]
    if len(out) != len(lines):
        raise SystemExit("ravelin_calc printed %d lines for %d" % (len(out), len(lines)))
    return [None if v == "FAIL" else float(v) for v in out]


def main():
    calc = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 7
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 600
    rng = random.Random(seed)
    generator = Generator(rng)

    cases = []
    lines = ["y=%s" % generator.number()]
    for _ in range(count):
        formula = generator.expression(2)
        helper = generator.expression(1).replace("g", "x")
        x0 = rng.uniform(-3, 3)
        h = 1e-4 * max(1.0, abs(x0))
        points = [x0 + h, x0 - h, x0 + h / 2, x0 - h / 2]
        start = len(lines)
        # g is defined through x, so its derivative passes through a definition.
        lines += ["x=%r" % x0, "g=%s" % helper, ":d x " + formula, formula]
        for p in points:
            lines += ["x=%r" % p, formula]
        cases.append((formula, helper, x0, points, start))

    values = run(calc, lines)
    checked = skipped = mismatches = 0
    for formula, helper, x0, points, start in cases:
        d, f0 = values[start + 2], values[start + 3]
        f = [values[start + 5 + 2 * i] for i in range(4)]
        if values[start + 1] is None or d is None or f0 is None or None in f:
            print("FAIL where a value was expected: %s with g=%s" % (formula, helper))
            mismatches += 1
            continue
        if not all(math.isfinite(v) for v in [d, f0] + f):
            skipped += 1
            continue
        # The rounding noise of a difference quotient over the smaller step.
        noise = 1e-13 * max(abs(v) for v in f) / (points[2] - points[3])
        wide = (f[0] - f[1]) / (points[0] - points[1])
        narrow = (f[2] - f[3]) / (points[2] - points[3])
        if abs(wide - narrow) > AGREEMENT * max(abs(wide), abs(narrow)) + noise:
            skipped += 1
            continue
        estimate = (4 * narrow - wide) / 3
        checked += 1
        if abs(d - estimate) > TOLERANCE * max(abs(d), abs(estimate)) + 4 * noise:
            mismatches += 1
            if mismatches <= 20:
                print("d/dx %s at x=%r (g=%s): ravelin_calc %r, differences %r" %
                      (formula, x0, helper, d, estimate))
    print("%d cases: %d checked, %d skipped, %d mismatches" %
          (len(cases), checked, skipped, mismatches))
    if skipped > len(cases) // 10:
        print("too many points skipped")
        return 1
    return 1 if mismatches else 0


if __name__ == "__main__":
    sys.exit(main())
