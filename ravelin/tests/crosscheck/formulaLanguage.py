"""A second, independent evaluator of the calculator's formula language, for cross-checks.

It reads a formula text as the library's parser does (blanks removed anywhere, unit suffixes,
three kinds of brackets, operators reduced in the passes ^, /, *, +- with each grouping from the
left and a leading sign binding tightest, keyword functions and their defaults, statements
name = formula) and evaluates with the same arithmetic, calling the C library's functions through
ctypes so that every elementary function gives the very same double.
"""

import ctypes
import math

_libm = ctypes.CDLL("libm.so.6")


def _c(name, arity=1):
    function = getattr(_libm, name)
    function.restype = ctypes.c_double
    function.argtypes = [ctypes.c_double] * arity
    return function


SIN, COS, TAN = _c("sin"), _c("cos"), _c("tan")
ASIN, ACOS, ATAN2 = _c("asin"), _c("acos"), _c("atan2", 2)
SINH, COSH, TANH = _c("sinh"), _c("cosh"), _c("tanh")
LOG, LOG10, EXP2, SQRT = _c("log"), _c("log10"), _c("exp2"), _c("sqrt")
POW = _c("pow", 2)
LOG2E = 1.4426950408889634
INF = float("inf")
NAN = float("nan")


class Fail(Exception):
    """The text does not parse."""


def divide(a, b):
    if b == 0.0:
        if a == 0.0 or math.isnan(a):
            return NAN
        return math.copysign(INF, a) * math.copysign(1.0, b)
    return a / b


def truncate32(x):
    if not math.isfinite(x) or abs(x) >= 2.0**63:
        return 0.0
    low = int(x) & 0xFFFFFFFF
    return float(low - 2**32 if low >= 2**31 else low)


def limit(x, a, b):
    lo, hi = a, b
    if lo > hi:
        lo, hi = hi, lo
    if x < lo or math.isnan(x):
        x = lo
    return hi if x > hi else x


FUNCTIONS = {
    "ABS": abs,
    "FABS": abs,
    "ACOS": ACOS,
    "ASIN": ASIN,
    "ATAN": lambda x: ATAN2(x, 1.0),
    "COS": COS,
    "COSH": COSH,
    "EXP": lambda x: EXP2(x * LOG2E),
    "LOG": lambda x: LOG(abs(x)),
    "LOG10": lambda x: LOG10(abs(x)),
    "SIN": SIN,
    "SINH": SINH,
    "SQR": lambda x: x * x,
    "SQRT": lambda x: SQRT(abs(x)),
    "STEP": lambda x: 1.0 if x > 0 else 0.0,
    "TAN": TAN,
    "TANH": TANH,
    "INT": truncate32,
}

UNITS = [("t", 1e12), ("g", 1e9), ("meg", 1e6), ("k", 1e3), ("mil", 2.54e-5), ("m", 1e-3),
         ("u", 1e-6), ("n", 1e-9), ("p", 1e-12), ("f", 1e-15)]
CLOSING = {"(": ")", "[": "]", "{": "}"}


def is_letter(c):
    return ("a" <= c <= "z") or ("A" <= c <= "Z")


def is_digit(c):
    return "0" <= c <= "9"


class Evaluator:
    """Definitions by (lower-case) name, each a tree evaluated when its value is needed."""

    def __init__(self):
        self.definitions = {}

    # ---- evaluation -------------------------------------------------------------------------

    def value(self, node):
        kind = node[0]
        if kind == "num":
            return node[1]
        if kind == "ref":
            return self.value(self.definitions[node[1]])
        if kind == "neg":
            return -self.value(node[1])
        if kind in "+-*/^":
            a, b = self.value(node[1]), self.value(node[2])
            if kind == "+":
                return a + b
            if kind == "-":
                return a - b
            if kind == "*":
                return a * b
            if kind == "/":
                return divide(a, b)
            return POW(abs(a), b)
        if kind == "fn":
            return FUNCTIONS[node[1]](self.value(node[2]))
        if kind == "limit":
            return limit(self.value(node[1]), self.value(node[2]), self.value(node[3]))
        raise AssertionError(kind)

    def references(self, node, seen=None):
        """The names of every definition reachable from node."""
        seen = set() if seen is None else seen
        kind = node[0]
        if kind == "ref" and node[1] not in seen:
            seen.add(node[1])
            self.references(self.definitions[node[1]], seen)
        elif kind in ("neg", "fn"):
            self.references(node[-1], seen)
        elif kind in "+-*/^" or kind == "limit":
            for child in node[1:]:
                self.references(child, seen)
        return seen

    # ---- one line ---------------------------------------------------------------------------

    def run(self, text):
        """The value of a formula or statement; raises Fail when it does not parse."""
        stripped = "".join(c for c in text if c not in "\b\t\n\r ")
        return self.value(self.parse(stripped))

    def parse(self, text):
        if text == "":
            return ("num", 0.0)
        if "=" in text:
            return self.statement(text)
        return self.formula(text)

    def statement(self, text):
        if text == "=":
            self.definitions.clear()
            return ("num", 0.0)
        head, _, formula_text = text.rpartition("=")
        names = head.split("=")
        if any(name == "" for name in names):
            raise Fail()
        formula = self.parse(formula_text)
        for i in reversed(range(len(names))):
            key = names[i].lower()
            if key in self.references(formula):
                formula = ("num", self.value(formula))
            if key in self.definitions and formula_text == "":
                del self.definitions[key]
                if i == 0:
                    return formula
            elif key in self.definitions or i == 0 or formula_text != "":
                self.definitions[key] = formula
        return ("ref", names[0].lower())

    def formula(self, text):
        items = []
        pos = 0
        while pos < len(text):
            negative = False
            while pos < len(text) and text[pos] in "+-":
                negative ^= text[pos] == "-"
                pos += 1
            node, pos = self.term(text, pos, negative)
            op = None
            if pos < len(text):
                op = text[pos]
                pos += 1
                if op not in "+-*/^":
                    raise Fail()
                if pos == len(text):
                    op = None
            items.append([node, op])
        for ops in ("^", "/", "*", "+-"):
            i = 0
            while i < len(items):
                op = items[i][1]
                if op is not None and op in ops:
                    items[i] = [(op, items[i][0], items[i + 1][0]), items[i + 1][1]]
                    del items[i + 1]
                else:
                    i += 1
        return items[0][0]

    @staticmethod
    def matching(text, pos):
        opening, closing, count = text[pos], CLOSING[text[pos]], 0
        for i in range(pos, len(text)):
            if text[i] == opening:
                count += 1
            elif text[i] == closing:
                count -= 1
                if count == 0:
                    return i
        raise Fail()

    def term(self, text, pos, negative):
        c = text[pos] if pos < len(text) else ""
        if c in CLOSING:
            end = self.matching(text, pos)
            node = self.parse(text[pos + 1:end])
            return (("neg", node) if negative else node), end + 1
        if c != "" and (is_letter(c) or c == "_"):
            end = pos + 1
            while end < len(text) and (is_letter(text[end]) or is_digit(text[end])
                                       or text[end] in "_'\""):
                end += 1
            word = text[pos:end]
            if end < len(text) and text[end] in CLOSING:
                close = self.matching(text, end)
                node = self.call(word, self.arguments(text[end + 1:close]))
                end = close + 1
            elif word.lower() in self.definitions:
                node = ("ref", word.lower())
            else:
                node = self.call(word, None)
            return (("neg", node) if negative else node), end
        value, end = self.number(text, pos)
        return ("num", -value if negative else value), end

    def arguments(self, text):
        if text == "":
            return []
        pieces, depth, start = [], 0, 0
        for i, c in enumerate(text):
            if c in "([{":
                depth += 1
            elif c in ")]}":
                depth -= 1
            elif c == "," and depth == 0:
                pieces.append(text[start:i])
                start = i + 1
        pieces.append(text[start:])
        return [self.parse(piece) for piece in pieces]

    def call(self, word, args):
        key = word.upper()
        zero, one = ("num", 0.0), ("num", 1.0)
        if key == "PI":
            return ("num", math.pi)
        known = set(FUNCTIONS) | {"ADD", "SUB", "MLT", "DIV", "POW", "CONST", "FUNC", "LIMIT"}
        if key not in known:
            raise Fail()
        if args is None:
            if key == "POW" or key in ("COS", "COSH", "EXP"):
                return one
            if key == "STEP":
                return ("fn", "STEP", zero)
            return zero
        if not args:
            if key == "MLT" or key in ("COS", "COSH", "EXP"):
                return one
            if key == "STEP":
                return ("fn", "STEP", zero)
            if key == "LIMIT":
                return ("limit", zero, zero, ("num", 1.0))
            return zero
        if key in ("ADD", "MLT"):
            node = zero if key == "ADD" else one
            for arg in args:
                node = ("+" if key == "ADD" else "*", node, arg)
            return node
        if key in ("SUB", "DIV", "POW"):
            node = args[0]
            for arg in args[1:]:
                node = ({"SUB": "-", "DIV": "/", "POW": "^"}[key], node, arg)
            return node
        if key == "CONST":
            return ("num", self.value(args[0]))
        if key == "FUNC":
            return args[0]
        if key == "LIMIT":
            x = args[0]
            a = args[1] if len(args) > 1 else zero
            b = args[2] if len(args) > 2 else ("num", self.value(a) + 1.0)
            return ("limit", x, a, b)
        return ("fn", key, args[0])

    @staticmethod
    def number(text, pos):
        """The value of the number at pos and the position after it and its unit."""
        i = pos
        lead_dot = i < len(text) and text[i] == "."
        if lead_dot:
            i += 1
        while i < len(text) and is_digit(text[i]):
            i += 1
        if not lead_dot and i < len(text) and text[i] == ".":
            i += 1
            while i < len(text) and is_digit(text[i]):
                i += 1
        if i < len(text) and text[i] in "eE":
            j = i + 1
            if j < len(text) and text[j] in "+-":
                j += 1
            if j < len(text) and is_digit(text[j]):
                while j < len(text) and is_digit(text[j]):
                    j += 1
                i = j
        numeric = text[pos:i]
        mantissa = numeric.lower().split("e")[0]
        has_digit = any(is_digit(c) for c in mantissa)
        multiplier = 0.0
        if has_digit or "e" not in numeric.lower():
            rest = text[i:]
            if rest == "":
                multiplier = 1.0 if has_digit else 0.0
            elif rest[0] in "eE":
                multiplier = 0.0  # an exponent without digits
            elif rest[0] in "\t ()*+,-/;=^":
                multiplier = 1.0
            elif is_letter(rest[0]) or rest[0] == "_":
                word = ""
                for ch in rest:
                    if is_letter(ch) or is_digit(ch) or ch in "_'\"":
                        word += ch
                    else:
                        break
                for unit, factor in UNITS:
                    if word.lower().startswith(unit):
                        multiplier = factor
                        break
        value = 0.0
        if multiplier != 0.0:
            try:
                value = float(numeric) * multiplier
            except ValueError:
                value = 0.0
        if i < len(text) and text[i].lower() in "tgmkunpf":
            i += 1
            while i < len(text) and (is_letter(text[i]) or text[i] == "_"):
                i += 1
        return value, i


def format_value(value):
    """What ravelin_calc prints for a value."""
    if math.isnan(value):
        return "nan"
    if math.isinf(value):
        return "inf" if value > 0 else "-inf"
    return "%.17g" % value
