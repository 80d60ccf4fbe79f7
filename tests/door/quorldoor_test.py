#!/usr/bin/env python3
"""quorldoor as a caller sees it: the program runs under a pseudo-terminal,
as a board that runs doors on standard input and output gives it one, and a
terminal emulator (python3-pyte) reads its screens cell for cell.

quorldoor_test.py QUORLDOOR QUORLSET DATA_DIR GOLDEN_DIR [QUORL QUORLVIEW]
QUORL_UPDATE_GOLDEN=1 rewrites the golden screens.
"""
import codecs
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time
import unittest

try:
    import pyte
except ImportError:
    pyte = None

QUORLDOOR, QUORLSET, DATA, GOLDEN = ([os.path.abspath(a) for a in sys.argv[1:5]]
                                     if len(sys.argv) >= 5 else [None] * 4)
QUORL, QUORLVIEW = ([os.path.abspath(a) for a in sys.argv[5:7]]
                    if len(sys.argv) >= 7 else [None, None])
AS_OF = "2026-12-14"
# How long a screen may take to appear before a test gives up on it: a
# bound on a broken run, not a measure of speed.
PATIENCE = 20

COLOURS = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "white"]
PYTE_COLOURS = {"black": 0, "red": 4, "green": 2, "brown": 6, "blue": 1, "magenta": 5,
                "cyan": 3, "white": 7, "default": None}


def drop_file(name, minutes=60, graphics="GR"):
    """A DOOR.SYS as the boards write it: the real name on line 10, the
    minutes left on line 19, the graphics on line 20."""
    lines = ["COM0:", "38400", "8", "1", "38400", "Y", "Y", "Y", "Y", name, "Springfield",
             "555", "555", "", "100", "42", "12-14-26", str(minutes * 60), str(minutes),
             graphics, "24", "N"]
    return ("\r\n".join(lines) + "\r\n").encode("cp437")


def cell_colour(char):
    fg = PYTE_COLOURS.get(char.fg, None)
    bg = PYTE_COLOURS.get(char.bg, None)
    fg = 7 if fg is None else fg
    bg = 0 if bg is None else bg
    if char.bold:
        fg += 8
    if getattr(char, "blink", False):
        bg += 8
    return "%x%x" % (bg, fg)


class Door:
    """quorldoor on a pseudo-terminal of 80 x 24, read by pyte."""

    def __init__(self, board, args, encoding="cp437", env=None):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.chdir(board)
                environment = dict(os.environ)
                for name in ("QUORL_DROPFILE", "QUORL_NODE"):
                    environment.pop(name, None)
                environment.update(env or {})
                os.execve(QUORLDOOR, [QUORLDOOR, *args], environment)
            finally:
                os._exit(127)
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
        self.screen = pyte.Screen(80, 24)
        self.stream = pyte.Stream(self.screen)
        self.decoder = codecs.getincrementaldecoder(encoding)(errors="replace")
        self.raw = b""
        self.status = None

    def text(self):
        return "\n".join(self.screen.display)

    def colours(self):
        return "\n".join("".join(cell_colour(self.screen.buffer[y][x]) for x in range(80))
                         for y in range(24))

    def pump(self, wait):
        ready, _, _ = select.select([self.fd], [], [], wait)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            return False
        self.raw += data
        self.stream.feed(self.decoder.decode(data))
        return True

    def until(self, *texts):
        """Reads until the screen shows every one of `texts` and the row of
        keys (the screen's last row, drawn last)."""
        deadline = time.monotonic() + PATIENCE
        while True:
            shown = self.text()
            if all(t in shown for t in texts) and "Quit" in self.screen.display[23]:
                # What is still on its way belongs to this screen too.
                while self.pump(0.05) and select.select([self.fd], [], [], 0)[0]:
                    pass
                return shown
            if time.monotonic() > deadline:
                raise AssertionError("the screen never showed %r:\n%s" % (texts, shown))
            if not self.pump(0.2):
                raise AssertionError("quorldoor ended before showing %r:\n%s\n%r" % (texts, shown, self.raw[-300:]))

    def send(self, keys):
        os.write(self.fd, keys)

    def wait(self, seconds):
        """The exit status, once it has ended within `seconds`; else None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = status
                # What it wrote before it ended is still to be read.
                try:
                    while self.pump(0):
                        if not select.select([self.fd], [], [], 0)[0]:
                            break
                except OSError:
                    pass
                return os.waitstatus_to_exitcode(status)
            try:
                self.pump(0.02)
            except OSError:
                time.sleep(0.02)
        return None

    def close(self):
        if self.status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except OSError:
                pass
        try:
            os.close(self.fd)
        except OSError:
            pass


@unittest.skipIf(pyte is None, "python3-pyte is not installed")
@unittest.skipIf(QUORLDOOR is None, "run with the programs' paths")
class QuorldoorTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="quorldoor-")
        self.board = os.path.join(self.dir, "board")
        shutil.copytree(os.path.join(DATA, "session_board"), self.board)
        self.settings("")
        self.doors = []

    def tearDown(self):
        for door in self.doors:
            door.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def settings(self, extra):
        with open(os.path.join(self.board, "quorl.toml"), "w") as f:
            f.write("[history]\nfile = 'QUORL.LOG'\n" + extra)

    def start(self, name="Kim Walker", graphics="GR", args=(), encoding="cp437", minutes=60):
        path = os.path.join(self.dir, "DOOR.SYS")
        with open(path, "wb") as f:
            f.write(drop_file(name, minutes, graphics))
        door = Door(self.board, [path, "--as-of", AS_OF, *args], encoding)
        self.doors.append(door)
        return door

    def golden(self, name, door):
        got = door.text() + "\n\n" + door.colours() + "\n"
        path = os.path.join(GOLDEN, name + ".screen")
        if os.environ.get("QUORL_UPDATE_GOLDEN"):
            with open(path, "w", encoding="utf-8") as f:
                f.write(got)
        with open(path, encoding="utf-8") as f:
            expected = f.read()
        self.assertEqual(got, expected, "screen %s differs from %s" % (name, path))

    def test_each_screen_as_its_golden_screen(self):
        door = self.start()
        door.until("Door Usage Statistics", "Usurper")
        self.golden("doors", door)
        for key, name, shown in [(b"t", "top", "Most played"), (b"m", "time", "Time played"),
                                 (b"c", "callers", "Top callers"), (b"y", "own", "Your plays"),
                                 (b"l", "own-last", "Your last plays"),
                                 (b"r", "recent", "Recent plays"), (b"5\r", "door5", "a session"),
                                 (b"l", "door5-last", "L: back to the table"),
                                 (b"?", "help", "Keys of this door")]:
            door.send(key)
            door.until(shown)
            self.golden(name, door)
        door.send(b"q")  # the help goes back to the door's page
        door.until("5 - Usurper", "a session")
        door.send(b"q")
        self.assertEqual(door.wait(PATIENCE), 0)

    @unittest.skipIf(QUORLVIEW is None, "run with quorl's and quorlview's paths")
    def test_the_door_list_is_doors_bbs_cell_for_cell(self):
        # quorl counts a use and writes DOORS.BBS; quorlview, the board
        # codes' own reader, shows it in the terminal's form; the door's list
        # of the same statistics is the same screen, cell for cell.
        os.makedirs(os.path.join(self.board, "BBS", "DISP"))
        drop = os.path.join(self.dir, "DOOR.SYS")
        with open(drop, "wb") as f:
            f.write(drop_file("Kim Walker"))
        env = dict(os.environ, QUORL_DROPFILE=drop)
        import subprocess
        subprocess.run([QUORL, "2"], cwd=self.board, env=env, check=True, capture_output=True)
        ans = subprocess.run([QUORLVIEW, "--to", "ansi", "-", "BBS/DISP/DOORS.BBS"],
                             cwd=self.board, check=True, capture_output=True).stdout
        ans = ans.split(b"\x1a")[0]  # the screen, not its SAUCE record
        screen = pyte.Screen(80, 24)
        pyte.Stream(screen).feed(ans.decode("cp437"))
        door = self.start()
        door.until("Door Usage Statistics", "Usurper")
        rows = 11  # the title box, the table's head, 5 doors and its foot
        self.assertIn("Usurper", screen.display[rows - 2])
        for y in range(rows):
            self.assertEqual(door.screen.display[y], screen.display[y], "row %d" % y)
            for x in range(80):
                self.assertEqual(cell_colour(door.screen.buffer[y][x]),
                                 cell_colour(screen.buffer[y][x]), "row %d column %d" % (y, x))

    def test_period_key_cycles_the_periods(self):
        door = self.start()
        door.send(b"t")
        door.until("Most played the last 7 days")
        for key, title in [(b"p", "30 days"), (b"p", "this month"), (b"p", "this year"),
                           (b"p", "all time"), (b"p", "today"), (b"p", "the last 7 days"),
                           (b"\x1b[D", "today"), (b"\x1bOC", "the last 7 days"),
                           (b"\x1b[C", "30 days")]:
            door.send(key)
            door.until("Most played " + ("the last " if "days" in title and "last" not in title
                                         else "") + title)

    def test_arrows_in_both_forms_page_a_long_list(self):
        names = "".join("Door number %d\r\n" % d for d in range(1, 41))
        with open(os.path.join(self.board, "QUORL.CFG"), "wb") as f:
            f.write(("quorl configuration for the Night Owl BBS\r\nBBS\r\n40\r\n" + names)
                    .encode("cp437"))
        os.remove(os.path.join(self.board, "QUORL.STA"))
        os.remove(os.path.join(self.board, "QUORL.LOG"))
        os.makedirs(os.path.join(self.board, "BBS", "DISP"))
        self.assertEqual(_run_in(self.board, [QUORLSET]), 0)
        door = self.start()
        door.until("Door number 16", "1/3")
        for key, page, first in [(b"\x1b[B", "2/3", "Door number 17"),
                                 (b"\x1bOB", "3/3", "Door number 40"),
                                 (b"\x1b[A", "2/3", "Door number 32"),
                                 (b"\x1bOA", "1/3", "Door number 1 "),
                                 (b"\x1b[F", "3/3", "Door number 33"),
                                 (b"\x1bOH", "1/3", "Door number 16"),
                                 (b"\x1b[6~", "2/3", "Door number 20"),
                                 (b"\x1b[5~", "1/3", "Door number 2 "),
                                 (b"\x1b[4~", "3/3", "Door number 35"),
                                 (b"\x1b[1~", "1/3", "Door number 3 ")]:
            door.send(key)
            shown = door.until(first, " " + page)
            self.assertIn(page, door.screen.display[23])
        self.assertNotIn("Door number 17", shown)

    def test_idle_limit_ends_the_door(self):
        self.settings("[door]\nidle = '1s'\n")
        door = self.start()
        door.until("Door Usage Statistics")
        self.assertEqual(door.wait(PATIENCE), 0)
        self.assertIn(b"No key for a while", door.raw)

    def test_a_door32_sys_of_a_socket_door_still_uses_the_terminal(self):
        # Synchronet writes comm type 2 and its socket for every door; on
        # Linux the door's line is its terminal all the same.
        path = os.path.join(self.dir, "DOOR32.SYS")
        with open(path, "wb") as f:
            f.write(b"2\r\n7\r\n38400\r\nSynchronet 3.20a\r\n42\r\nKim Walker\r\nKim\r\n"
                    b"50\r\n60\r\n1\r\n12\r\n")
        door = Door(self.board, [path, "--as-of", AS_OF])
        self.doors.append(door)
        door.until("Door Usage Statistics")
        door.send(b"y")
        door.until("Kim Walker: 1 play")
        door.send(b"q")
        self.assertEqual(door.wait(PATIENCE), 0)

    def test_a_lone_esc_leaves(self):
        door = self.start()
        door.send(b"t")
        door.until("Most played")
        door.send(b"\x1b")  # nothing follows it: the Esc key
        self.assertEqual(door.wait(PATIENCE), 0)

    def test_the_callers_time_limit_ends_it(self):
        door = self.start(minutes=0)  # DOOR.SYS line 19: no minute left
        self.assertEqual(door.wait(PATIENCE), 0)
        self.assertIn(b"Your time is up", door.raw)

    def test_hang_up_ends_it_at_once(self):
        door = self.start()
        door.until("Door Usage Statistics")
        os.close(door.fd)  # the board's side of the terminal goes: the caller hung up
        self.assertIsNotNone(door.wait(1.0), "quorldoor still ran 1 s after the hang-up")

    def test_end_of_input_ends_it(self):
        # A board that gives the door pipes: the input's end is the caller's leaving.
        import subprocess
        path = os.path.join(self.dir, "DOOR.SYS")
        with open(path, "wb") as f:
            f.write(drop_file("Kim Walker"))
        done = subprocess.run([QUORLDOOR, path, "--as-of", AS_OF], cwd=self.board,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=PATIENCE)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"Door Usage Statistics", done.stdout)

    def test_board_codes_in_names_stay_text(self):
        door = self.start(name="|04Bob@X1F%UN")
        door.send(b"y")
        shown = door.until("Your plays")
        self.assertIn("!04Bob?X1F%?N", shown)
        door.send(b"c")
        shown = door.until("Top callers")
        # The log's caller "ESC [2J=cmd|..." shows its ESC as "?" and its pipe as "!".
        self.assertIn("?[2J=cmd!' /C calc'!A0", shown)
        self.assertNotIn(b"\x1b[2J=cmd", door.raw)

    def test_a_caller_without_graphics_gets_plain_ascii(self):
        door = self.start(graphics="NG", encoding="latin-1")
        door.until("Door Usage Statistics", "Usurper")
        self.assertFalse([b for b in door.raw if b >= 0x80], "bytes beyond ASCII were sent")
        self.assertNotIn(b"\x1b[", door.raw)
        self.assertIn("+------", door.text())
        door.send(b"t")
        door.until("Most played")
        self.golden("ascii-top", door)

    def test_utf8_when_the_settings_say_so(self):
        self.settings("[door]\nutf8 = true\n")
        door = self.start(encoding="utf-8")
        door.until("Door Usage Statistics", "Caf\u00e9 Society", "\u2502")

    def test_a_log_appended_meanwhile_shows_on_the_next_screen(self):
        door = self.start()
        door.send(b"r")
        door.until("Recent plays", "Alex Chen")
        with open(os.path.join(self.board, "QUORL.LOG"), "ab") as f:
            f.write(b"2026-12-14T23:00:00+01:00,4,2,Trade Wars 2002,Newcomer Nell,,\n")
        door.send(b"r")
        door.until("Recent plays", "Newcomer Nell")

    def test_a_long_name_on_a_busy_board_keeps_the_screen_in_shape(self):
        # 151 callers and 120 plays by a name of 17 characters: the own
        # plays' footer stays in its row, so the screen does not scroll.
        name = "Alexandra Castell"
        lines = ["2026-12-14T20:%02d:00+01:00,1,1,Legend of the Red Dragon,Caller %d,,\n"
                 % (n % 60, n) for n in range(150)]
        lines += ["2026-12-14T21:00:00+01:00,1,2,Trade Wars 2002,%s,,\n" % name] * 120
        with open(os.path.join(self.board, "QUORL.LOG"), "a", encoding="utf-8") as f:
            f.writelines(lines)
        door = self.start(name=name)
        door.send(b"y")
        door.until("Your plays", name + ": 120 plays")
        self.assertIn("\u250c", door.screen.display[0])  # the title's box is still on top
        footer = [row for row in door.screen.display if name in row]
        self.assertEqual(len(footer), 1, door.text())
        self.assertLess(len(footer[0].rstrip()), 80, door.text())

    def test_keys_that_are_no_keys_are_ignored_not_echoed(self):
        door = self.start()
        door.until("Door Usage Statistics")
        before = door.raw
        door.send(b"zx!\x01")
        door.send(b"t")
        door.until("Most played")
        after = door.raw[len(before):]
        self.assertNotIn(b"zx!", after)


def _run_in(directory, argv):
    import subprocess
    return subprocess.run(argv, cwd=directory, capture_output=True).returncode


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], *sys.argv[7:]], verbosity=2)
