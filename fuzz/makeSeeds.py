#!/usr/bin/env python3
"""Writes the fuzz corpus seeds that are built rather than copied: the hostile inputs each reader
must survive. Run from the source root: fuzz/makeSeeds.py (it rewrites only these files)."""

import os
import random
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def write(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def chain(count):
    return "a0=1\n" + "".join("a%d=a%d+1\n" % (k, k - 1) for k in range(1, count + 1))


def doubling(count):
    return "a0=1\n" + "".join("a%d=a%d+a%d\n" % (k, k - 1, k - 1) for k in range(1, count + 1))


NESTED = "x=0\ny=0\nMINIMIZE(MINIMIZE(x+y,x,0,1,1e-9),y,0,1,1e-9)\n"
CAPPED = "x=0\nMINIMIZE((x-3)^2,x,0,10,1e-9)\nMINIMIZE((x-3)^2,x,0,10,0.001)\n"
MANY_NAMES = "".join("n%d=" % k for k in range(40000)) + "1\n"
HUGE_TERMS = "+".join(["1e308"] * 999) + "\n"


def main():
    rng = random.Random(24)

    # The calculator, as ravelin_calc reads it.
    write("calc", "hostile_chain_36000", chain(36000))
    write("calc", "hostile_doubling_40", doubling(40))
    write("calc", "hostile_nested_minimize", NESTED)
    write("calc", "hostile_capped_minimize", CAPPED)
    write("calc", "hostile_many_names", MANY_NAMES)
    write("calc", "hostile_huge_terms", HUGE_TERMS)
    write("calc", "formulas",
          "x=2\ny=x^2+SQR(x+1)\nLIMIT(y,0,5)\nINT(-7.5)\nSIN(PI/2)*EXP(1)\n3k+2.2u\n"
          "{[(1+2)*3]/4}\nz=y=x*3\nFUNC(x)\nCONST(x)\nADD(1,2,3)\nMINIMIZE((x-4)^2,x,0,10,1)\n"
          "MINIMIZE((x-2)^2+(y-3)^2,x,0,4,1,y,0,4,1)\nn=n+1\nx=\n=\n")

    # The script runner: the same runaway statements inside an EQUATIONS: section.
    for name, text in [("hostile_chain_36000", chain(36000)), ("hostile_doubling_40", doubling(40)),
                       ("hostile_nested_minimize", NESTED)]:
        write("script", name, "EQUATIONS:\n" + text + "CA = 1\nENDEQUATIONS:\n")

    # The IPmodule reader.
    block = "MACRO: Test\nVERSION: 1\n%sENDMACRO:\n"
    write("amm", "hostile_50_long_lines",
          block % "".join("PDESCRIPTION: %s\n" % (chr(97 + i % 26) * 300) for i in range(50)))
    write("amm", "hostile_port_offset", block % "INPUT: 30000000 0 1 0\nOUTPUT: 0 0 1 0\n")
    write("amm", "hostile_many_cells",
          block % ("CORECELLBITSTREAM: 0 0 0005 0000 0000 FF00 0000 0143 FC00 0000 0000 0000 "
                   "0000 0000 0000\n" * 2000))
    write("amm", "hostile_every_kind",
          block % ("PDESCRIPTION: %s\nPOLYLINE: 1 1 x\nPOLYLINE: 1\nADVERSION: none\n"
                   "CORECELLBITSTREAM: 1 1 0005\n" % ("x" * 300)) * 30)
    write("amm", "hostile_random_64k", bytes(rng.getrandbits(8) for _ in range(65536)))
    # Just over the size the reader takes at all: refused before it is read.
    write("amm", "hostile_line_feeds_over_1mb", b"\n" * (1024 * 1024 + 1))

    # The bit-stream text of a cell.
    write("bitstream", "cell", "0005 0000 0000 FF00 0000 0143 FC00 0000 0000 0000 0000 0000 0000")
    write("bitstream", "short", "0005 0000 00")
    write("bitstream", "bad_word", "0005 zz00 0000 FF00 0000 0143 FC00 0000 0000 0000 0000 0000")
    write("bitstream", "long", "FFFF " * 200)

    # The arrays of a saved design: little-endian words.
    points = struct.pack("<I", 3) + struct.pack("<6i", 0, 0, 10, -10, -2147483648, 2147483647)
    write("archive", "points", points)
    strings = struct.pack("<I", 2) + struct.pack("<I", 5) + b"hello" + struct.pack("<I", 0)
    write("archive", "strings", strings)
    write("archive", "huge_count", struct.pack("<II", 0xFFFFFFFF, 0xFFFFFFF0) + b"abc")

    # The stroke font: big-endian words, a header, an index of 96 glyphs and the stroke words.
    glyphs, strokes = 96, 2826
    index = [2 + 2 * (g % 40) * 10 for g in range(glyphs)]
    stroke = []
    while len(stroke) < strokes:
        stroke += [-5, 5, 1, 2, 3, -4, -64, 0, 7, 7, -64, -64]
    font = struct.pack(">i", 0) + struct.pack(">%di" % glyphs, *index)
    font += struct.pack(">%di" % strokes, *stroke[:strokes])
    write("stroke_font", "font", font)
    write("stroke_font", "font_short", font[:5000])
    write("stroke_font", "index_out_of_range", struct.pack(">i", 0) + struct.pack(">i", 99999) * 96)

    # sievra_design's input.
    write("design", "bandpass_elliptic",
          "type = bandpass\napproximation = elliptic\nripple = 0.5\nattenuation = 40\n"
          "corner_low = 2\ncorner_high = 10\nstop_low = 1\nstop_high = 20\nclock = 1000\n")
    write("design", "lowpass_default", "# defaults\r\ntype = lowpass\r\n")
    write("design", "huge_order",
          "type = lowpass\napproximation = butterworth\nattenuation = 300\nripple = 1e-30\n"
          "corner_low = 1\nstop_low = 1.0000001\n")
    write("design", "bad", "type = sideways\nripple = x\n= 3\nclock\n")

    # Design files, for the reader of each chip model: a wire copied many times, records that
    # name a missing library or a path, long lines.
    demo = open(os.path.join(os.path.dirname(ROOT), "..", "data", "Circuits",
                             "demo-rt73b15.ckt")).read()
    head, rest = demo.split("WIRES:\n")
    wires, tail = rest.split("END:\n", 1)
    first_wire = "".join(wires.splitlines(True)[0:2])
    record = ("%s\n%s\n%s\n21.428572 21.666666\n20 20 255 0 255 0\n"
              "1000.000000 500.000000 250.000000 125.000000\n1\n25\nEND:\n")
    for model, keyword, version in [("qxca217", "IPMODULE:", "macroversion 1"),
                                    ("qxca384", "MACRO:", "macroversion 1"),
                                    ("qxca459", "MACRO:", "macroversion 1")]:
        target = "ckt_" + model
        write(target, "hostile_wire_copies", head + "WIRES:\n" + wires + first_wire * 60 +
              "END:\n" + tail)
        write(target, "hostile_missing_library",
              "DO NOT EDIT THIS FILE!\nVERSION: 0\n" +
              (keyword + "\n" + record % ("No Such Library", "(G01) Inverting Gain", version)) * 40)
        write(target, "hostile_library_paths",
              "DO NOT EDIT THIS FILE!\nVERSION: 0\n" +
              "".join(keyword + "\n" + record % (lib, entry, version) for lib, entry in [
                  ("../libraries/Corvane A", "(G01) Inverting Gain"),
                  ("Corvane A", "(../Corvane A/G01) Inverting Gain"),
                  ("..", "(Corvane A/G01) Inverting Gain"),
                  ("Corvane A\\..\\Corvane A", "(G01) Inverting Gain")]))
        write(target, "hostile_long_lines",
              "DO NOT EDIT THIS FILE!\nVERSION: 0\n" + ("x" * 300 + "\n") * 40 +
              "IOCELLS:\n1 1\nEND:\n")
    # The model's own demo followed by one line without an end, past the size of any design.
    for model, demo_name in [("qxca217", "demo-rt73b15.ckt"), ("qxca384", "demo-qxca384.ckt"),
                             ("qxca459", "demo-qxca459.ckt")]:
        own = open(os.path.join(os.path.dirname(ROOT), "..", "data", "Circuits", demo_name)).read()
        write("ckt_" + model, "hostile_long_line_past_1mb", own + "x" * (1024 * 1024 + 1))

    # Waveform text: values beyond a float, times that meet as floats, long lines.
    write("amw", "hostile_floats", "0 1\n0.001 1e39\n1e36 1\n0.0010000000001 2\n0.002 -1e-50\n"
          "0.002 " + "0" * 2000 + "1\n0.003 2 " + "x" * 2000 + "\n")
    write("amw", "hostile_random_8k", bytes(rng.getrandbits(8) for _ in range(8192)))
    # Past the target's bound of 4096 bytes: comment lines before a good point, and NUL bytes
    # without a line end.
    write("amw", "hostile_comments_past_bound", "# a comment\n" * 400 + "0.001 1.5\n")
    write("amw", "hostile_endless_line", b"\0" * 5000)

    # .wav files: PCM of each kind, and the headers a reader must refuse with a word.
    def chunk(cid, body):
        return cid + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")

    def riff(chunks, delta=0):
        return b"RIFF" + struct.pack("<I", len(chunks) + 4 + delta) + b"WAVE" + chunks

    def fmt(tag=1, channels=1, rate=8000, bits=16):
        align = channels * bits // 8
        return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits))

    sine16 = b"".join(struct.pack("<h", int(12000 * ((i % 16) - 8) / 8)) for i in range(200))
    write("wav", "mono16", riff(fmt() + chunk(b"LIST", b"abc") + chunk(b"data", sine16)))
    write("wav", "stereo8", riff(fmt(channels=2, bits=8) + chunk(b"data", bytes(range(256)))))
    write("wav", "data_first", riff(chunk(b"data", sine16[:40]) + fmt()))
    write("wav", "hostile_data_4gb", riff(fmt() + b"data" + struct.pack("<I", 0xFFFFFFFF) + b"abcd"))
    write("wav", "hostile_data_2gb", riff(fmt() + b"data" + struct.pack("<I", 0x80000000) + b"abcd"))
    write("wav", "hostile_no_data", riff(fmt()))
    write("wav", "hostile_many_chunks", riff(chunk(b"junk", b"") * 1100 + fmt() +
                                             chunk(b"data", sine16[:8])))
    write("wav", "hostile_not_pcm", riff(fmt(tag=3, bits=32) + chunk(b"data", b"\0" * 16)))
    # 256 channels of 16 bits: few frames, but more sound data than the target's bound of 4096
    # bytes.
    write("wav", "hostile_wide", riff(fmt(channels=256) + chunk(b"data", b"\1" * 512 * 9)))


if __name__ == "__main__":
    main()
