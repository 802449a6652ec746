#!/usr/bin/env python3
"""Writes the game's sound effects into assets/sound/ (16-bit mono, 44100 Hz).

Only the standard library is used and every random number comes from a
seeded generator, so re-running gives byte-identical files:

    python3 scripts/gen-sounds.py
"""
import math
import os
import random
import struct
import wave

RATE = 44100
PEAK = 10 ** (-6 / 20)  # -6 dBFS
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sound")


def shape(samples, attack, release):
    """Raised-cosine fade in and out (seconds), then scale to the peak level."""
    n = len(samples)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(min(r, n)):
        out[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / r)
    top = max(abs(s) for s in out) or 1.0
    return [s * PEAK / top for s in out]


def write(name, samples):
    os.makedirs(OUT, exist_ok=True)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def stamp(rng):
    """Cheerful pop followed by a short springy boing."""
    n = int(0.3 * RATE)
    out, phase, lp = [], 0.0, 0.0
    for i in range(n):
        t = i / RATE
        f = 260 * (1 + 1.6 * math.exp(-t / 0.025)) * (1 + 0.06 * math.sin(2 * math.pi * 16 * t))
        phase += 2 * math.pi * f / RATE
        tone = (math.sin(phase) + 0.3 * math.sin(2 * phase)) * math.exp(-t / 0.11)
        lp += 0.25 * (rng.uniform(-1, 1) - lp)
        pop = lp * math.exp(-t / 0.006) * 2.0
        out.append(tone + pop)
    return shape(out, 0.003, 0.06)


def fill(rng):
    """Soft splash: filtered noise swelling and fading over a rising tone."""
    n = int(0.42 * RATE)
    out, phase, lp1, lp2 = [], 0.0, 0.0, 0.0
    for i in range(n):
        t = i / n
        env = math.sin(math.pi * t) ** 2
        k = 0.04 + 0.22 * t  # the noise gets brighter as it goes
        lp1 += k * (rng.uniform(-1, 1) - lp1)
        lp2 += k * (lp1 - lp2)
        f = 320 * 2 ** (1.6 * t)
        phase += 2 * math.pi * f / RATE
        tone = math.sin(phase) * math.sin(math.pi * t) * 0.35
        out.append(lp2 * env * 3.0 + tone)
    return shape(out, 0.02, 0.08)


def flash(rng):
    """Camera shutter: two bright clicks with a little mechanical ring."""
    n = int(0.2 * RATE)
    out, prev = [], 0.0
    for i in range(n):
        t = i / RATE
        x = rng.uniform(-1, 1)
        hp = x - prev  # brighten the noise
        prev = x
        s = 0.0
        for start, level in ((0.004, 1.0), (0.085, 0.75)):
            u = t - start
            if u >= 0:
                s += level * (hp * math.exp(-u / 0.008) * 0.8
                              + math.sin(2 * math.pi * 1750 * u) * math.exp(-u / 0.015) * 0.5)
        out.append(s)
    return shape(out, 0.002, 0.04)


def click(rng):
    """Tiny interface tick."""
    n = int(0.05 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        out.append((math.sin(2 * math.pi * 1300 * t) + 0.4 * math.sin(2 * math.pi * 2600 * t))
                   * math.exp(-t / 0.01) + rng.uniform(-0.05, 0.05) * math.exp(-t / 0.003))
    return shape(out, 0.0015, 0.015)


def bell(freq, t, decay):
    """A soft mallet tone: a sine with a quieter octave, fading away."""
    return (math.sin(2 * math.pi * freq * t) + 0.25 * math.sin(4 * math.pi * freq * t)) * math.exp(-t / decay)


def notes(seq, length, decay):
    """Mallet notes (start second, frequency) mixed into one clip."""
    n = int(length * RATE)
    out = [0.0] * n
    for start, freq in seq:
        for i in range(int(start * RATE), n):
            out[i] += bell(freq, i / RATE - start, decay)
    return out


def tool(rng):
    """Choosing a tool: a wooden two-note tock, rising."""
    return shape(notes(((0.0, 587.3), (0.045, 880.0)), 0.16, 0.035), 0.002, 0.03)


def colour(rng):
    """Choosing a colour: a round bubble blip gliding up."""
    n = int(0.11 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 520 + 520 * (t / 0.11) ** 0.7
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.sin(math.pi * t / 0.11))
    return shape(out, 0.004, 0.03)


def thickness(rng):
    """Choosing a line width: a soft plop, falling."""
    n = int(0.12 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 240 + 380 * math.exp(-t / 0.03)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * math.exp(-t / 0.045))
    return shape(out, 0.002, 0.03)


def page(rng):
    """Turning an album page: a short airy swish."""
    n = int(0.28 * RATE)
    out, lp1, lp2 = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        k = 0.05 + 0.35 * math.sin(math.pi * t)  # brighter in the middle of the sweep
        lp1 += k * (rng.uniform(-1, 1) - lp1)
        lp2 += k * (lp1 - lp2)
        out.append((lp1 - lp2) * math.sin(math.pi * t) ** 1.5)
    return shape(out, 0.01, 0.06)


def yes(rng):
    """The dialog's yes: a bright rising third and fifth, like a little chime."""
    return shape(notes(((0.0, 784.0), (0.07, 987.8), (0.14, 1174.7)), 0.42, 0.12), 0.003, 0.08)


def no(rng):
    """The dialog's no: a gentle falling step, never harsh."""
    return shape(notes(((0.0, 659.3), (0.09, 523.3)), 0.32, 0.1), 0.003, 0.08)


def main():
    for name, fn in (("stamp.wav", stamp), ("fill.wav", fill), ("flash.wav", flash),
                     ("click.wav", click), ("tool.wav", tool), ("colour.wav", colour),
                     ("thickness.wav", thickness), ("page.wav", page), ("yes.wav", yes), ("no.wav", no)):
        write(name, fn(random.Random(2024)))
        print("wrote", os.path.normpath(os.path.join(OUT, name)))


if __name__ == "__main__":
    main()
