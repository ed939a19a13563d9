#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets of the designer's decoders of worker replies
(interpreter_reply, sim_reply): sound replies of each kind, and the hostile ones the decoders
must refuse. Run from the source root: fuzz/makeReplySeeds.py (it rewrites only these files)."""

import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def reply(code, kind, value, diagnostic=b""):
    return struct.pack("<III", code, kind, len(value)) + value + diagnostic


def text(s):
    return struct.pack("<I", len(s)) + s


def value(v):
    return struct.pack("<dd", v, v)


def state(modules, cells, k=0, in_passes=0, pass_next=0):
    out = struct.pack("<I", modules)
    for _ in range(modules):
        out += struct.pack("<i", 1)
        out += value(0.5) * 2  # latched inputs
        out += value(0.25) * 8  # input histories
        out += struct.pack("<i", 0)
        out += value(1.0) * 4  # output history
        out += value(0.0) * 57  # further outputs
    out += struct.pack("<I", cells) + value(0.125) * cells
    out += struct.pack("<qBBBB", k, in_passes, 0, 0, 0)
    out += struct.pack("<iBB", pass_next, 0, 0)
    return out


def batch_reply(plan, steps, stop, module, count, st, load_code=0, done=1, used=1):
    body = struct.pack("<IQqqii", load_code, 8, done, used, stop, module)
    body += text(b"") + struct.pack("<I", 0x80000008 if stop == 2 else 0) + text(b"")
    body += struct.pack("<i", count) + struct.pack("<d", 0.75) * count
    body += struct.pack("<ii", 0, 1) + st
    return bytes([plan, steps]) + body


def main():
    write("interpreter_reply", "double", reply(0, 2, struct.pack("<d", 2.5)))
    write("interpreter_reply", "int", reply(0, 1, struct.pack("<i", -7)))
    write("interpreter_reply", "bool", reply(0, 4, struct.pack("<i", -1)))
    write("interpreter_reply", "text", reply(0, 3, b"1.000000 2.000000"))
    write("interpreter_reply", "failure", reply(0x80080008, 0, b"", b"program:1: error: ';' expected"))
    write("interpreter_reply", "ended", struct.pack("<I", 0x80070005))
    write("interpreter_reply", "hostile_text_past_cap", reply(0, 3, b"7" * 40, b"") [:8]
          + struct.pack("<I", (1 << 20) + 1) + b"7" * 64)
    write("interpreter_reply", "hostile_value_with_failure", reply(0x80004004, 2, struct.pack("<d", 1)))
    write("interpreter_reply", "hostile_length_past_end", struct.pack("<III", 0, 3, 0xFFFFFFFF) + b"x")

    write("sim_reply", "done_one_module", batch_reply(1, 4, 0, -1, 0, state(1, 0, 1)))
    write("sim_reply", "failure_one_module", batch_reply(1, 4, 2, 0, 3, state(1, 0)))
    write("sim_reply", "failure_largest_data", batch_reply(2, 4, 2, 1, 68, state(2, 2)))
    write("sim_reply", "paused_in_pass", batch_reply(2, 4, 0, -1, 0, state(2, 2, 0, 1, 1), done=0))
    write("sim_reply", "load_refused", bytes([0, 1]) + struct.pack("<IQqqii", 0x80070057, 0, 0, 0, 0, -1)
          + text(b"") + struct.pack("<I", 0) + text(b"") + struct.pack("<iii", 0, 0, 0) + state(0, 0))
    write("sim_reply", "load_reply", bytes([1, 0]) + struct.pack("<IQ", 0, 3))
    # One value more than the data lines hold: the forged reply that overran the designer's stack.
    write("sim_reply", "hostile_69_values", batch_reply(2, 4, 2, 1, 69, state(2, 2)))
    write("sim_reply", "hostile_module_outside_plan", batch_reply(1, 4, 2, 5, 3, state(1, 0)))
    write("sim_reply", "hostile_pass_past_modules", batch_reply(1, 4, 0, -1, 0, state(1, 0, 0, 1, 9)))


if __name__ == "__main__":
    main()
