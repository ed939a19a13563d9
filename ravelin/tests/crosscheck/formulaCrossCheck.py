#!/usr/bin/python3
"""Evaluates seeded random formulas with ravelin_calc and with the independent evaluator in
formulaLanguage.py, and compares every line: values within 1e-11 relative, NaN and infinities
exactly, failures as failures.

usage: formulaCrossCheck.py <ravelin_calc> [seed] [lines]
"""

import math
import random
import subprocess
import sys

from formulaLanguage import Evaluator, Fail, format_value

ONE_ARGUMENT = ["ABS", "ACOS", "ASIN", "ATAN", "COS", "COSH", "EXP", "FABS", "INT", "LOG",
                "LOG10", "SIN", "SINH", "SQR", "SQRT", "STEP", "TAN", "TANH", "CONST", "FUNC"]
MANY_ARGUMENTS = ["ADD", "SUB", "MLT", "DIV", "POW", "LIMIT"]
UNITS = ["", "", "", "", "k", "m", "u", "n", "p", "f", "T", "G", "Meg", "MEG", "mil", "K", "uF",
         "kHz", "meters"]
BROKEN = ["5V", "10Hz", "7x", "1k2", "foo(1)", "undefined", ")", "(1]", "2,3", "#"]
BRACKETS = [("(", ")"), ("[", "]"), ("{", "}")]


class Generator:
    def __init__(self, rng):
        self.rng = rng
        self.names = ["x", "y", "z"]

    def case(self, word):
        r = self.rng.random()
        return word.lower() if r < 0.3 else word.capitalize() if r < 0.4 else word

    def number(self):
        rng = self.rng
        shape = rng.random()
        if shape < 0.4:
            text = str(rng.randint(0, 20))
        elif shape < 0.6:
            text = "%d.%d" % (rng.randint(0, 99), rng.randint(0, 999))
        elif shape < 0.7:
            text = ".%d" % rng.randint(0, 99)
        elif shape < 0.8:
            text = "%d." % rng.randint(0, 99)
        elif shape < 0.95:
            text = "%de%s%d" % (rng.randint(1, 9), rng.choice(["", "-", "+"]), rng.randint(0, 12))
        else:
            text = "%dE%d" % (rng.randint(1, 9), rng.choice([300, 308, 320, -320, -400, 400]))
        return text + rng.choice(UNITS)

    def term(self, depth):
        rng = self.rng
        sign = rng.choice(["", "", "", "-", "--", "+", "-+-"])
        r = rng.random()
        if depth <= 0 or r < 0.35:
            body = self.number()
        elif r < 0.55:
            body = self.case(rng.choice(self.names))
        elif r < 0.68:
            opening, closing = rng.choice(BRACKETS)
            body = opening + self.expression(depth - 1) + closing
        elif r < 0.86:
            opening, closing = rng.choice(BRACKETS)
            count = rng.choice([1, 1, 1, 0, 2])
            arguments = ",".join(self.expression(depth - 1) for _ in range(count))
            body = self.case(rng.choice(ONE_ARGUMENT)) + opening + arguments + closing
        elif r < 0.96:
            opening, closing = rng.choice(BRACKETS)
            count = rng.choice([0, 1, 2, 2, 3])
            arguments = ",".join(self.expression(depth - 1) for _ in range(count))
            body = self.case(rng.choice(MANY_ARGUMENTS)) + opening + arguments + closing
        else:
            body = self.case(rng.choice(ONE_ARGUMENT + MANY_ARGUMENTS + ["PI"]))
        return sign + body

    def expression(self, depth):
        rng = self.rng
        text = self.term(depth)
        for _ in range(rng.choice([0, 0, 1, 1, 2, 3])):
            text += rng.choice("+-*/^") + self.term(depth)
        if rng.random() < 0.03:
            text += rng.choice("+-*/^")  # a dangling operator
        if rng.random() < 0.02:
            text += rng.choice("*/") + rng.choice("*/") + self.term(depth)  # an operator as term
        return text

    def blanks(self, text):
        rng = self.rng
        if rng.random() < 0.8:
            return text
        out = ""
        for c in text:
            if rng.random() < 0.1:
                out += rng.choice([" ", "\t", "\b"])
            out += c
        return out

    def line(self):
        rng = self.rng
        r = rng.random()
        if r < 0.05:
            return "%s=%s" % (rng.choice(["x", "y", "z"]), self.number())
        if r < 0.15:
            name = "d%d" % len(self.names)
            return "%s=%s" % (name, self.expression(2))
        if r < 0.18:
            return rng.choice(BROKEN)
        return self.blanks(self.expression(3))


def main():
    calc = sys.argv[1]
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 20240607
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 4000
    rng = random.Random(seed)
    generator = Generator(rng)
    evaluator = Evaluator()

    lines, expected = [], []
    for start in ("x=%s" % generator.number(), "y=%s" % generator.number(), "z=-1.5"):
        lines.append(start)
    for _ in range(count):
        lines.append(generator.line())
    for text in lines:
        try:
            expected.append(evaluator.run(text))
            if text.startswith("d") and "=" in text:
                generator.names.append(text.split("=")[0])
        except Fail:
            expected.append(None)
        except RecursionError:
            expected.append(None)
        # A definition only joins the pool once it exists.
        generator.names = [n for n in generator.names if n in evaluator.definitions]

    result = subprocess.run([calc], input="\n".join(lines) + "\n", capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        print("ravelin_calc failed:", result.stderr)
        return 1
    actual = result.stdout.split("\n")[:-1]
    if len(actual) != len(lines):
        print("ravelin_calc printed %d lines for %d" % (len(actual), len(lines)))
        return 1

    mismatches = 0
    failures = 0
    for text, want, got in zip(lines, expected, actual):
        if want is None:
            failures += 1
            if got == "FAIL":
                continue
        elif got != "FAIL" and agree(want, float(got)):
            continue
        mismatches += 1
        if mismatches <= 20:
            print("%r: ravelin_calc %s, expected %s" %
                  (text, got, "FAIL" if want is None else format_value(want)))
    print("%d lines, %d expected failures, %d mismatches" % (len(lines), failures, mismatches))
    return 1 if mismatches else 0


def agree(want, got):
    if math.isnan(want) or math.isnan(got):
        return math.isnan(want) and math.isnan(got)
    if math.isinf(want) or math.isinf(got):
        return want == got
    return want == got or abs(want - got) <= 1e-11 * max(abs(want), abs(got))


if __name__ == "__main__":
    sys.exit(main())
