#!/usr/bin/python3
"""The application in a real window under Xvfb, read by an AT-SPI client (pyatspi).

Started by CTest with the display, the session bus and the AT-SPI bus that scripts/test.sh
starts; without them it skips (exit 77). Each case starts the real application against the demo
backend and reads it as a screen reader would:

  tree      the home page, the music list and the song page have their roles, names and
            states; pressing "Play" through the accessible action starts playback, and the
            PulseAudio null sink hears it.
  keyboard  from the start, Tab and Enter alone (sent to the window as key presses) reach the
            song page and play a track; the keystrokes are counted.

Each prints the figures of the closing note: controls found against their accessible objects,
and keystrokes from the start to a playing track.
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77


def log(*parts):
    print(*parts, flush=True)


import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    import pyatspi
except (ImportError, ValueError) as error:  # pragma: no cover - set-up
    log("SKIP: no AT-SPI client (python3-pyatspi):", error)
    sys.exit(SKIP)


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=20.0, step=0.1):
    end = time.monotonic() + timeout
    last = None
    while time.monotonic() < end:
        try:
            last = probe()
        except Exception as error:  # the tree may change under the walk
            last = None
            err = error
        if last:
            return last
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


# --- the tree -------------------------------------------------------------------------------


def walk(node, depth=0, out=None):
    if out is None:
        out = []
    try:
        count = node.get_child_count()
    except Exception:
        return out
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except Exception:
            continue
        if child is None:
            continue
        out.append((depth, child))
        walk(child, depth + 1, out)
    return out


def role(node):
    return node.get_role_name()


def name(node):
    return node.get_name() or ""


def states(node):
    return node.get_state_set()


def has(node, state):
    return node.getState().contains(state)


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() == "press":
            return action.doAction(i)
    raise Failure("no press action on %s %r" % (role(node), name(node)))


def describe(tree):
    return "\n".join("  " * d + "%s %r" % (role(n), name(n)) for d, n in tree)


class App:
    def __init__(self, binary, source, state):
        self.state = state
        self.backend = os.path.join(state, "backend")
        subprocess.run(
            ["bash", os.path.join(source, "server", "demo-backend.sh"), "start", self.backend],
            check=True,
            stdout=subprocess.DEVNULL,
        )
        env = dict(os.environ)
        env["QT_QPA_PLATFORM"] = "xcb"
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env.pop("QT_ACCESSIBILITY", None)
        self.logfile = open(os.path.join(state, "app.log"), "w")
        self.process = subprocess.Popen(
            [
                binary,
                "--settings",
                os.path.join(self.backend, "velmora.ini"),
                "--storage-dir",
                os.path.join(state, "storage"),
            ],
            env=env,
            stdout=self.logfile,
            stderr=subprocess.STDOUT,
        )
        self.root = wait_for("the application on the AT-SPI bus", self.find, timeout=30)
        try:
            self.root.set_cache_mask(Atspi.Cache.NONE)
        except Exception:
            pass

    def find(self):
        check(self.process.poll() is None, "the application ended early")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    def tree(self):
        try:
            self.root.clear_cache()
        except Exception:
            pass
        return walk(self.root)

    def nodes(self, wanted_role=None, wanted_name=None, shown=True):
        found = []
        for _, node in self.tree():
            if wanted_role and role(node) != wanted_role:
                continue
            if wanted_name is not None and name(node) != wanted_name:
                continue
            if shown and not has(node, pyatspi.STATE_SHOWING) and role(node) != "list item":
                continue
            found.append(node)
        return found

    def one(self, wanted_role, wanted_name, timeout=20.0):
        return wait_for(
            "%s %r" % (wanted_role, wanted_name),
            lambda: (self.nodes(wanted_role, wanted_name) or [None])[0],
            timeout,
        )

    def heading(self):
        headings = [n for n in self.nodes("heading") if name(n)]
        return name(headings[0]) if headings else None

    def page_in(self, title=None):
        """Waits until a page transition has ended: the tabs take presses again (they are
        disabled while a page comes in) and the page's title (the heading) has the focus."""

        def probe():
            tabs = self.nodes("page tab")
            if not tabs or not all(has(t, pyatspi.STATE_ENABLED) for t in tabs):
                return False
            focus = self.focused()
            return (focus is not None and role(focus) == "heading"
                    and (title is None or name(focus) == title))

        wait_for("the page %r in, its title focused" % (title or ""), probe)

    def focused(self):
        """The focused view; the window holding the focus is left out."""
        for _, node in self.tree():
            if role(node) != "frame" and has(node, pyatspi.STATE_FOCUSED):
                return node
        return None

    def window(self):
        out = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
            capture_output=True,
            text=True,
        ).stdout.split()
        return out[0] if out else None

    def key(self, keysym):
        # A real key press through the X server (XTEST) into the focused window: there is no
        # window manager to activate it.
        wid = wait_for("the window", self.window)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], check=False,
                       stderr=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", keysym], check=True)
        time.sleep(0.15)

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.logfile.close()
        subprocess.run(
            ["bash", os.path.join(args.source, "server", "demo-backend.sh"), "stop", self.backend],
            check=False,
        )


# --- the sound ------------------------------------------------------------------------------


def sink_inputs():
    return subprocess.run(["pactl", "list", "sink-inputs"], capture_output=True, text=True).stdout


def peak_on_sink(seconds):
    recorder = subprocess.Popen(
        ["parec", "-d", "nullsink.monitor", "--raw", "--format=s16le", "--rate=44100",
         "--channels=2"],
        stdout=subprocess.PIPE,
    )
    time.sleep(seconds)
    recorder.terminate()
    pcm, _ = recorder.communicate(timeout=5)
    peak = 0
    for (sample,) in struct.iter_unpack("<h", pcm[: len(pcm) // 2 * 2]):
        peak = max(peak, abs(sample))
    return peak


def hears(app):
    wait_for(
        "the application's stream on the null sink",
        lambda: 'application.process.id = "%d"' % app.process.pid in sink_inputs(),
        timeout=20,
    )
    return wait_for("sound on the null sink", lambda: peak_on_sink(0.6) > 500, timeout=20)


# --- the cases ------------------------------------------------------------------------------

# The roles that stand for controls a fan presses.
CONTROL_ROLES = {"push button", "page tab", "list item", "link", "check box"}


def coverage(app, page):
    """Controls shown against accessible objects found for them, each with a name."""
    tree = app.tree()
    # Rows scrolled away count too: they are in the tree, marked off screen.
    controls = [n for _, n in tree if role(n) in CONTROL_ROLES
                and (has(n, pyatspi.STATE_SHOWING) or role(n) == "list item")]
    named = [n for n in controls if name(n).strip()]
    log(
        "figure: %-12s %2d controls shown, %2d accessible with a name"
        % (page, len(controls), len(named))
    )
    check(len(named) == len(controls), "unnamed controls on %s:\n%s" % (page, describe(tree)))
    return len(controls)


def case_tree(app):
    # The home page: the artist's name as the title, the title bar's Play, the sections' buttons
    # and the tabs, Home selected.
    app.page_in()
    wait_for("Home selected", lambda: has(app.one("page tab", "Home"), pyatspi.STATE_SELECTED))
    check(app.one("push button", "Play") is not None, "no Play in the title bar")
    check(app.heading(), "no title heading on the home page")
    music_tab = app.one("page tab", "Music")
    check(not has(music_tab, pyatspi.STATE_SELECTED), "Music selected on the home page")
    check("press" in [a.lower() for a in actions(music_tab)],
          "the Music tab has no press action: %r" % actions(music_tab))
    home_buttons = [n for n in app.nodes("push button") if name(n) != "Play"]
    check(home_buttons, "no section buttons on the home page")
    log("home page: title %r; buttons %s" % (app.heading(), ", ".join(name(b) for b in home_buttons)))
    coverage(app, "home")

    # The music list: rows in order, each named by its track and album; the tab selected.
    press(app.one("page tab", "Music"))
    app.page_in("Music")
    check(has(app.one("page tab", "Music"), pyatspi.STATE_SELECTED), "Music not selected")
    check(not has(app.one("page tab", "Home"), pyatspi.STATE_SELECTED), "Home still selected")
    lists = wait_for("the music list", lambda: app.nodes("list"))
    rows = [lists[0].get_child_at_index(i) for i in range(lists[0].get_child_count())]
    check(rows and all(role(r) == "list item" for r in rows), "the music list has no rows")
    check(all(name(r) for r in rows), "a music row without a name")
    log("music list: %d rows; first %r, last %r" % (len(rows), name(rows[0]), name(rows[-1])))
    offscreen = [r for r in rows if not has(r, pyatspi.STATE_SHOWING)]
    log("music list: %d rows scrolled away, still in the tree" % len(offscreen))
    coverage(app, "music")

    # The song page: the track's texts, the purchase link, the transport, the back button.
    first = rows[0]
    first_name = name(first)
    track = first_name.split(",")[0]
    press(first)
    app.page_in("Song Details")
    for label in ("Back to Music", "Previous track", "Play", "Next track", "Buy Song"):
        app.one("push button", label)
    check(app.nodes("label", track), "the song page does not show %r" % track)
    coverage(app, "song")

    # "Play" pressed through its accessible action: the sound server hears the track, and the
    # control now offered is Pause.
    press(app.one("push button", "Play"))
    hears(app)
    app.one("push button", "Pause")
    log("song page: Play pressed through AT-SPI; the null sink hears the track")
    # Back on the list, the playing track's row is checked.
    press(app.one("push button", "Back to Music"))
    app.page_in("Music")
    playing = wait_for("the playing row", lambda: [
        r for r in app.nodes("list item", shown=False) if has(r, pyatspi.STATE_CHECKED)])
    check([name(r) for r in playing] == [first_name], "checked rows: %r" % [name(r) for r in playing])


def case_keyboard(app):
    app.page_in()
    wait_for("Home selected", lambda: has(app.one("page tab", "Home"), pyatspi.STATE_SELECTED))
    strokes = []

    def tab_to(wanted_role, wanted_name, limit=40):
        for _ in range(limit):
            app.key("Tab")
            strokes.append("Tab")
            focus = wait_for("a focus", app.focused, timeout=5)
            if role(focus) == wanted_role and (wanted_name is None or name(focus) == wanted_name):
                return focus
        raise Failure("Tab never reached %s %r" % (wanted_role, wanted_name))

    def enter():
        app.key("Return")
        strokes.append("Enter")

    tab_to("push button", "Music")
    enter()
    app.page_in("Music")
    row = tab_to("list item", None)
    row_name = name(row)
    enter()
    app.page_in("Song Details")
    tab_to("push button", "Play")
    enter()
    hears(app)
    log("figure: keystrokes from start to a playing track: %d (%s)"
        % (len(strokes), " ".join(strokes)))
    log("keyboard: the row was %r" % row_name)


CASES = {"tree": case_tree, "keyboard": case_keyboard}


def main():
    global args
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("cases", nargs="*", default=list(CASES))
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        log("SKIP: no display (scripts/test.sh starts Xvfb)")
        return SKIP
    if shutil.which("xdotool") is None or shutil.which("pactl") is None:
        log("SKIP: xdotool or pactl missing (scripts/install-deps.sh)")
        return SKIP
    if subprocess.run(["pactl", "info"], capture_output=True).returncode != 0:
        log("SKIP: no sound server (scripts/test.sh starts one with a null sink)")
        return SKIP
    passed = failed = 0
    for case in args.cases:
        state = tempfile.mkdtemp(prefix="velmora-atspi-")
        app = None
        try:
            app = App(args.app, args.source, state)
            CASES[case](app)
            passed += 1
            log("PASS:", case)
        except Failure as failure:
            failed += 1
            log("FAIL: %s: %s" % (case, failure))
            if app is not None:
                try:
                    log(describe(app.tree()))
                except Exception:
                    pass
                with open(os.path.join(state, "app.log")) as f:
                    log(f.read()[-3000:])
        finally:
            if app is not None:
                app.close()
            shutil.rmtree(state, ignore_errors=True)
    log("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
