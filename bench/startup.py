#!/usr/bin/env python3
"""Start-up and memory figures of Brushwix, beside Debian's tuxpaint where the measure allows.

    python3 bench/startup.py [--runs 5] [--build DIR --assets DIR --label NAME]...

Several --build/--assets/--label triples (for example a build of the code before a change and
one after) are measured in the same run, taking turns, each beside tuxpaint. Without any, the
build in build/release with assets/ is measured.

Measures, in one run on one machine:
  - window up to the first drawn frame, Brushwix and tuxpaint in turn under one Xvfb: the time
    from starting the process until the screen shows something other than the black root
    (tuxpaint is skipped with a note when it or Xvfb is not installed);
  - headless `--frames 1` of each scene: the process's CPU time (user + system), with and
    without a drawn screenshot;
  - bench/session_bench (off-screen software screen): the logo's longest frame while the next
    scene's art loads, album to game and back, the heap before the first stroke and the peak
    resident size after 1,000 strokes and 20 undos.
Medians over --runs; the machine is shared, so compare figures from one run only.
"""

import argparse
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class Screen:
    """The Xvfb root window read through libX11."""

    def __init__(self, display, width, height):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.dpy = None
        for _ in range(200):
            self.dpy = self.x.XOpenDisplay(display.encode())
            if self.dpy:
                break
            time.sleep(0.025)
        if not self.dpy:
            raise RuntimeError("Xvfb did not start")
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self.w, self.h = width, height

    def shows_something(self):
        # XImage: int width, height, xoffset, format; char *data; ... int bytes_per_line at 44.
        img = self.x.XGetImage(self.dpy, self.root, 0, 0, self.w, self.h, 0xFFFFFFFF, 2)
        if not img:
            return False
        data = ctypes.c_void_p.from_address(img + 16).value
        bpl = ctypes.c_int.from_address(img + 44).value
        pixels = ctypes.string_at(data, bpl * self.h)
        self.x.XFree(ctypes.c_void_p(data))
        self.x.XFree(ctypes.c_void_p(img))
        return pixels.count(0) < len(pixels) - self.w  # more than stray bytes


def first_frame(screen, cmd, env, timeout=20.0):
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    seen = None
    try:
        while time.monotonic() - start < timeout:
            if screen.shows_something():
                seen = time.monotonic() - start
                break
            if proc.poll() is not None:
                break
            time.sleep(0.002)
    finally:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    # Let the server repaint the black root before the next start.
    for _ in range(200):
        if not screen.shows_something():
            break
        time.sleep(0.01)
    return seen


def cpu_of(cmd, env):
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", action="append")
    ap.add_argument("--assets", action="append")
    ap.add_argument("--label", action="append")
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--no-session", action="store_true", help="skip bench/session_bench")
    args = ap.parse_args()
    builds = args.build or [os.path.join(ROOT, "build", "release")]
    assets = args.assets or [os.path.join(ROOT, "assets")] * len(builds)
    labels = args.label or ["Brushwix"] * len(builds)
    if not (len(builds) == len(assets) == len(labels)):
        ap.error("give --build, --assets and --label the same number of times")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    table = {}  # (row label, build index) -> (value, unit)
    order = []
    theirs = {}

    def put(row, i, value, unit):
        if row not in order:
            order.append(row)
        table[(row, i)] = (value, unit)

    # ---- window up to the first drawn frame, under one Xvfb ----
    xvfb = shutil.which("Xvfb")
    tuxpaint = shutil.which("tuxpaint")
    if not xvfb:
        print("note: Xvfb is not installed; the window figures are skipped")
    else:
        display = ":%d" % (90 + os.getpid() % 800)
        server = subprocess.Popen([xvfb, display, "-screen", "0", "1280x800x24", "-br", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            screen = Screen(display, 1280, 800)
            wenv = dict(env, DISPLAY=display)
            wenv.pop("SDL_VIDEODRIVER", None)
            home = tempfile.mkdtemp(prefix="startup-bench-")
            tenv = dict(wenv, HOME=home)
            ours = [[] for _ in builds]
            tux = []
            for _ in range(args.runs):
                for i, build in enumerate(builds):
                    game = os.path.join(build, "app", "brushwix")
                    ours[i].append(first_frame(screen, [game, "--assets", assets[i], "--no-adverts"], wenv))
                if tuxpaint:
                    tux.append(first_frame(screen, [tuxpaint, "--nosound", "--windowed", "--nolockfile"], tenv))
            shutil.rmtree(home, ignore_errors=True)
            row = "window up to the first drawn frame"
            for i in range(len(builds)):
                put(row, i, median(ours[i]), "s")
            theirs[row] = "%.3f s" % median(tux) if tuxpaint and median(tux) else "not installed"
            if not tuxpaint:
                print("note: tuxpaint is not installed; its column is empty")
        finally:
            server.terminate()
            server.wait()

    # ---- headless --frames 1 ----
    henv = dict(env, SDL_VIDEODRIVER="dummy")
    shot = os.path.join(tempfile.gettempdir(), "startup-bench-%d.png" % os.getpid())
    for scene in ("Logo", "Album", "Game"):
        for shoot in (False, True):
            row = "headless --frames 1%s, %s, CPU" % (" --screenshot" if shoot else "", scene)
            runs = [[] for _ in builds]
            for _ in range(args.runs):
                for i, build in enumerate(builds):
                    cmd = [os.path.join(build, "app", "brushwix"), "--headless", "--scene", scene, "--frames", "1",
                           "--assets", assets[i]] + (["--screenshot", shot] if shoot else [])
                    runs[i].append(cpu_of(cmd, henv)[0])
            for i in range(len(builds)):
                put(row, i, median(runs[i]), "s")
    if os.path.exists(shot):
        os.remove(shot)

    # ---- the session: scene changes, heap, strokes ----
    if not args.no_session:
        runs = max(1, min(args.runs, 3))
        figures = [{} for _ in builds]
        for _ in range(runs):
            for i, build in enumerate(builds):
                session = os.path.join(build, "bench", "session_bench")
                if not os.path.exists(session):
                    continue
                out = subprocess.run([session, assets[i]], env=henv, capture_output=True, text=True).stdout
                for line in out.splitlines():
                    parts = line.split()
                    if len(parts) == 3:
                        figures[i].setdefault(parts[0], []).append(float(parts[1]))
        names = [
            ("logo_longest_frame_wall", "Logo, longest frame while the next scene's art loads", "ms"),
            ("album_to_game_1_wall", "Album -> Game, release to first Game frame (first time)", "ms"),
            ("album_to_game_2_wall", "Album -> Game, release to first Game frame (again)", "ms"),
            ("game_to_album_1_wall", "Game -> Album, release to first Album frame (first time)", "ms"),
            ("game_to_album_2_wall", "Game -> Album, release to first Album frame (again)", "ms"),
            ("heap_before_first_stroke", "heap in use before the first stroke", "MB"),
            ("peak_rss_1000_strokes", "peak RSS, 1,000 strokes and 20 undos", "MB"),
        ]
        for key, label, unit in names:
            for i in range(len(builds)):
                put(label, i, median(figures[i].get(key, [])), unit)
        theirs["peak RSS, 1,000 strokes and 20 undos"] = "not measured here"

    print("\n| what | %s | tuxpaint (same run) |" % " | ".join(labels))
    print("|---|%s---|" % ("---|" * len(labels)))
    for row in order:
        cells = []
        for i in range(len(builds)):
            value, unit = table.get((row, i), (None, ""))
            cells.append("n/a" if value is None else ("%.3f %s" % (value, unit) if unit == "s" else "%.1f %s" % (value, unit)))
        print("| %s | %s | %s |" % (row, " | ".join(cells), theirs.get(row, "-")))
    return 0


if __name__ == "__main__":
    sys.exit(main())
