#!/usr/bin/env python3
"""A live ENiGMA½ runs quorl as BOARDS.md's ENiGMA section wires it, and
scripted telnet callers check what they see and what quorl records.

The board is installed into the build tree with ../shared/boards/enigma's
install-enigma (its node modules kept in a cache outside the clone, so that
a second run takes seconds), the programs with cmake --install into a prefix
of the test's own. The door script and the menu entry are taken from
BOARDS.md as printed, and so are the statistics door's script and menu
entry, which callers of both encodings open through the board. Exit status
77 (skipped) when the board cannot be installed; the board and every process
it started are ended when the test ends, also when it fails."""

import argparse
import csv
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

SKIP = 77


def skip(reason):
    print(f"SKIPPED: {reason}")
    sys.exit(SKIP)


try:
    import pyte  # noqa: F401
except ImportError:
    skip("no terminal emulator library: apt-get install python3-pyte")

from telnet_caller import BoardSilent, Caller  # noqa: E402

DOORS = ["Legend of the Red Dragon", "Trade Wars 2002", "Barren Realms Elite"]
MENU = "QUORL TEST BOARD MAIN MENU"  # the main menu's art


# --- BOARDS.md as printed ------------------------------------------------------

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "docs"))
import docs_blocks  # noqa: E402  (the documents' own reader of code blocks)


def section(text, title):
    start = text.index(f"\n## {title}\n")
    end = text.find("\n## ", start + 1)
    return text[start:end if end > 0 else len(text)]


class Recipe:
    """What BOARDS.md prints for ENiGMA½: the door script, the menu entry
    of a door, the settings of quorl.toml and the menu entries of the door
    list and a bulletin."""

    def __init__(self, boards_md):
        text = open(boards_md, encoding="utf-8").read()
        blocks = docs_blocks.blocks_of(boards_md, "BOARDS.md")
        scripts = [b.text for b in blocks if b.text.startswith("#!/bin/sh\n# door.sh ")]
        if len(scripts) != 1:
            raise AssertionError(f"BOARDS.md: {len(scripts)} door scripts, one expected")
        self.door_script = scripts[0]
        first = text[:text.index("\n## ENiGMA½\n")].count("\n") + 1
        last = first + section(text, "ENiGMA½").count("\n")
        blocks = [b.text for b in blocks if first <= b.line <= last]
        self.door_entry = self._one(blocks, "module: abracadabra")
        self.settings = self._one(blocks, "[lists]")
        self.list_entry = self._one(blocks, "art: doors")
        # The statistics door: its script and ENiGMA's menu entry.
        title = "The statistics door on each board"
        first = text[:text.index(f"\n## {title}\n")].count("\n") + 1
        last = first + section(text, title).count("\n")
        blocks = [b.text for b in docs_blocks.blocks_of(boards_md, "BOARDS.md")
                  if first <= b.line <= last]
        self.stats_script = self._one(blocks, "#!/bin/sh\n# statdoor.sh ", title)
        self.stats_entry = self._one(blocks, "module: abracadabra", title)

    @staticmethod
    def _one(blocks, mark, where="ENiGMA½"):
        found = [b for b in blocks if mark in b]
        if len(found) != 1:
            raise AssertionError(f"BOARDS.md's {where} section: {len(found)} blocks with "
                                 f"{mark!r}, one expected")
        return found[0]


# --- The board ------------------------------------------------------------------

def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write(path, text, mode=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    if mode:
        os.chmod(path, mode)


# A door: shows who it is, its directory, its node and drop file, keeps a
# copy of that (ENiGMA removes it when the door ends), waits for a line and
# ends with the status it was made with.
DOOR_PROGRAM = """#!/bin/sh
cp "$QUORL_DROPFILE" "drop-$QUORL_NODE"
printf '[%s door in %s, node %s, %s]\\r\\n' '{tag}' "$(basename "$PWD")" "$QUORL_NODE" \\
  "$(basename "$(dirname "$QUORL_DROPFILE")")/$(basename "$QUORL_DROPFILE")"
read answer
printf '[%s door ends]\\r\\n' '{tag}'
exit {status}
"""

def hjson_menu(name, menu):
    """A menu entry of ours, in JSON (which HJSON reads as it is)."""
    return f"        {json.dumps(name)}: {json.dumps(menu, indent=4)}\n"


def nua_form():
    fields = [("ET1", "username", {"focus": True, "maxLength": "@config:users.usernameMax",
                                  "validate": "@systemMethod:validateUserNameAvail"}),
              ("ET2", "realName", {"maxLength": "@config:users.realNameMax",
                                  "validate": "@systemMethod:validateNonEmpty"}),
              ("MET3", "birthdate", {"maskPattern": "####/##/##",
                                     "validate": "@systemMethod:validateBirthdate"}),
              ("ME4", "sex", {"maskPattern": "A", "textStyle": "upper",
                              "validate": "@systemMethod:validateNonEmpty"}),
              ("ET5", "location", {"maxLength": "@config:users.locationMax",
                                  "validate": "@systemMethod:validateNonEmpty"}),
              ("ET6", "affils", {"maxLength": "@config:users.affilsMax"}),
              ("ET7", "email", {"maxLength": "@config:users.emailMax",
                               "validate": "@systemMethod:validateEmailAvail"}),
              ("ET8", "web", {"maxLength": "@config:users.webMax"}),
              ("ET9", "password", {"password": True, "maxLength": "@config:users.passwordMax",
                                  "validate": "@systemMethod:validatePasswordSpec"}),
              ("ET10", "passwordConfirm", {"password": True,
                                          "maxLength": "@config:users.passwordMax",
                                          "validate": "@method:validatePassConfirmMatch"}),
              ("TM12", "submission", {"items": ["apply", "cancel"], "submit": True})]
    mci = {code: dict(argName=arg, **rest) for code, arg, rest in fields}
    return hjson_menu("newUserApplication", {
        "desc": "Applying", "module": "nua", "art": "NUA", "next": "mainMenu",
        "form": {"0": {"mci": mci, "submit": {"*": [
            {"value": {"submission": 0}, "action": "@method:submitApplication",
             "extraArgs": {"inactive": "mainMenu", "error": "mainMenu"}},
            {"value": {"submission": 1}, "action": "@systemMethod:logoff"}]}}}})


PROMPTS = {
    "menuCommand": {"art": "MNUPRMT", "mci": {
        "TL1": {}, "ET2": {"argName": "command", "width": 20, "maxLength": 20, "submit": True,
                           "textStyle": "upper", "focus": True}}},
    "pause": {"art": "pause", "config": {"trailingLF": "no"}},
}


def descendants(pid):
    """The processes started by `pid`, and by them, as /proc shows them now."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                parents.setdefault(int(fields[1]), []).append(int(entry))
            except (OSError, IndexError):
                pass
    found, todo = [], [pid]
    while todo:
        for child in parents.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


class Board:
    """ENiGMA½ in WORK/enigma-bbs with quorl in WORK/quorl, as the recipe
    wires them."""

    def __init__(self, args, work, recipe):
        self.args, self.work, self.recipe = args, work, recipe
        self.enigma = os.path.join(work, "enigma-bbs")
        self.prefix = os.path.join(work, "prefix")
        self.quorl_dir = os.path.join(work, "quorl")
        self.root = os.path.join(work, "NIGHTOWL")
        self.art = os.path.join(self.enigma, "art", "general")
        self.process = None
        self.port = None

    # Installing ---------------------------------------------------------------
    def install(self):
        cache = os.path.join(os.environ.get("XDG_CACHE_HOME") or
                             os.path.join(os.path.expanduser("~"), ".cache"), "quorl-enigma")
        installer = os.path.join(self.args.source, "..", "shared", "boards", "enigma",
                                 "install-enigma")
        if not os.path.exists(installer):
            skip(f"no ENiGMA½ to install: {installer} is missing")
        if not shutil.which("node") or not shutil.which("npm"):
            skip("no node and npm to install ENiGMA½ with")
        started = time.monotonic()
        run = subprocess.run([installer, self.work, cache], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True)
        print(run.stdout.strip())
        if run.returncode != 0:
            skip("ENiGMA½ could not be installed (is the npm registry reachable?)")
        print(f"ENiGMA½ installed in {time.monotonic() - started:.1f} s")
        subprocess.run(["cmake", "--install", self.args.build, "--prefix", self.prefix],
                       check=True, stdout=subprocess.DEVNULL)

    # Wiring -------------------------------------------------------------------
    def wire(self, door_status):
        for path in (self.quorl_dir, self.root, os.path.join(self.enigma, "drop"),
                     os.path.join(self.enigma, "db"), os.path.join(self.enigma, "logs")):
            shutil.rmtree(path, ignore_errors=True)
        for name in os.listdir(self.art):
            if name.lower().startswith(("doors", "bull")):
                os.remove(os.path.join(self.art, name))
        os.makedirs(os.path.join(self.root, "DISP"))
        q = self.quorl_dir
        write(os.path.join(q, "QUORL.CFG"), "\r\n".join(
            ["Door statistics for the Night Owl BBS", self.root, str(len(DOORS))] + DOORS) + "\r\n")
        subprocess.run([self.program("quorlset")], cwd=q, check=True)
        script = (self.recipe.door_script.replace("/srv/bbs/quorl", q)
                  .replace("/usr/local/bin/quorl", self.program("quorl")))
        write(os.path.join(q, "door.sh"), script, 0o755)
        entries = []
        for number, (tag, drop_type) in enumerate((("lord", "DOOR32"), ("tw", "DOOR")), 1):
            directory = os.path.join(self.work, "doors", tag)
            write(os.path.join(directory, tag),
                  DOOR_PROGRAM.format(tag=tag, status=door_status[tag]), 0o755)
            entry = self.recipe.door_entry
            if tag != "lord":
                entry = (entry.replace("doorLord", "doorTw").replace('[ "1"', f'[ "{number}"')
                         .replace("DOOR32", drop_type).replace("./lord", f"./{tag}")
                         .replace("/srv/doors/lord", directory).replace("name: LORD", "name: TW"))
            entry = entry.replace("/srv/doors/lord", directory).replace("/srv/bbs/quorl", q)
            if drop_type not in entry or f"./{tag}" not in entry:
                raise AssertionError(f"BOARDS.md's door entry cannot be made door {tag}:\n{entry}")
            entries.append(entry)
        # The statistics door, as its section prints it: the script finds
        # quorldoor through its quorldoor= line, as the script's comment says.
        stats = self.recipe.stats_script.replace("/srv/bbs/quorl", q)
        if "\nquorldoor=    #" not in stats:
            raise AssertionError(f"BOARDS.md's statdoor.sh has no quorldoor= line:\n{stats}")
        stats = stats.replace("\nquorldoor=    #", f"\nquorldoor={self.program('quorldoor')}    #")
        write(os.path.join(q, "statdoor.sh"), stats, 0o755)
        entries.append(self.recipe.stats_entry.replace("/srv/bbs/quorl", q))
        self.settings()
        self.write_menus(entries)
        self.write_config()

    def settings(self, name="real", lists=""):
        """quorl.toml: the recipe's, its art files in this board, then the
        test's own additions (the door list's utf8 form under a name of its
        own, the bulletins' bbs forms, a callers bulletin, the history, and
        `lists`, more [lists] keys)."""
        recipe = self.recipe.settings.replace("/enigma/art/general", self.art)
        # The bulletins' bbs forms, to compare with, stay out of the art
        # directories: ENiGMA shows a .bbs file as art too.
        text = (recipe.rstrip("\n") + "\n" + f"bbs = '{self.quorl_dir}/bulltop.bbs'\n\n"
                "[[bulletin]]\ntitle = 'Our callers'\nkind = 'callers'\n"
                f"bbs = '{self.quorl_dir}/bullcallers.bbs'\n"
                f"utf8 = '{self.art}/bullcallers.utf8ans'\n\n"
                f"[dropfile]\nname = '{name}'\n\n[history]\n")
        text = text.replace("[lists]\n", f"[lists]\nutf8 = '{self.art}/doorsutf8.utf8ans'\n"
                            + lists, 1)
        write(os.path.join(self.quorl_dir, "quorl.toml"), text)

    def write_menus(self, door_entries):
        keys = {"1": "doorLord", "2": "doorTw", "S": "doorStats", "L": "doorList",
                "U": "doorListUtf8", "T": "bullTop", "C": "bullCallers", "G": "logoffNow"}
        main = {"desc": "Main Menu", "art": "quorlmain", "prompt": "menuCommand",
                "submit": [{"value": {"command": k}, "action": f"@menu:{m}"}
                           for k, m in keys.items()]}
        show = []
        for menu, art in (("doorListUtf8", "doorsutf8"), ("bullTop", "bulltop"),
                          ("bullCallers", "bullcallers")):
            entry = self.recipe.list_entry.replace("doorList", menu).replace("art: doors",
                                                                             f"art: {art}")
            show.append(entry)
        menus = ("{\n    menus: {\n" + nua_form() + hjson_menu("mainMenu", main)
                 + "".join(door_entries) + self.recipe.list_entry + "".join(show)
                 + hjson_menu("logoffNow", {"desc": "Logging off", "module": "logoff"})
                 + "    }\n    prompts: " + json.dumps(PROMPTS, indent=4) + "\n}\n")
        write(os.path.join(self.enigma, "config", "menus", "quorl-test.hjson"), menus)
        write(os.path.join(self.art, "quorlmain.asc"), MENU + "\r\n")

    def write_config(self):
        self.port = free_port()
        config = {
            "general": {"boardName": "Night Owl",
                        "menuFile": os.path.join(self.enigma, "config", "menus",
                                                 "quorl-test.hjson"),
                        "achievementFile": os.path.join(self.work, "achievements-off.hjson")},
            "paths": {"logs": os.path.join(self.enigma, "logs") + "/"},
            "logging": {"rotatingFile": {"level": "info"}},
            "theme": {"default": "luciano_blocktronics", "preLogin": "luciano_blocktronics"},
            # A | is let into user names, so that a name can try a pipe code.
            "users": {"requireActivation": False,
                      "usernamePattern": "^[A-Za-z0-9~!@#$%^&*()\\-\\_+ .|]+$"},
            "loginServers": {
                "telnet": {"port": self.port, "address": "127.0.0.1", "enabled": True,
                           "firstMenu": "newUserApplication"},
                "ssh": {"enabled": False},
                "webSocket": {"ws": {"enabled": False}, "wss": {"enabled": False}}},
            "contentServers": {
                "web": {"http": {"enabled": False}, "https": {"enabled": False}},
                "gopher": {"enabled": False},
                "nntp": {"nntp": {"enabled": False}, "nntps": {"enabled": False}}},
            "messageConferences": {"local": {
                "name": "Local", "desc": "Local",
                "areas": {"general": {"name": "General", "desc": "General"}}}},
        }
        write(os.path.join(self.enigma, "config", "config.hjson"), json.dumps(config, indent=4))
        write(os.path.join(self.work, "achievements-off.hjson"), '{ "enabled": false }\n')

    def program(self, name):
        return os.path.join(self.prefix, "bin", name)

    # Running ------------------------------------------------------------------
    def start(self):
        log = open(os.path.join(self.work, "enigma.out"), "w")
        self.process = subprocess.Popen(["node", "main.js"], cwd=self.enigma, stdout=log,
                                        stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 60
        while True:
            if self.process.poll() is not None:
                raise AssertionError("ENiGMA½ ended at its start:\n" + self.output())
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                if time.monotonic() > deadline:
                    raise AssertionError("ENiGMA½ does not listen:\n" + self.output())
                time.sleep(0.2)

    def output(self):
        with open(os.path.join(self.work, "enigma.out"), errors="replace") as f:
            return f.read()[-4000:]

    def stop(self):
        """Ends the board, every process of its group and every process it
        started (a door runs in a session of its own, under its terminal)."""
        if self.process is None:
            return
        for pid in descendants(self.process.pid):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(self.process.pid, sig)
            except ProcessLookupError:
                break
            try:
                self.process.wait(timeout=5)
                break
            except subprocess.TimeoutExpired:
                continue
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process = None


# --- Callers --------------------------------------------------------------------

class Account:
    def __init__(self, alias, real, number):
        self.alias, self.real, self.number = alias, real, number


def apply(board, account, utf8=False):
    """A new caller: connects, fills in the new-user application and ends at
    the main menu."""
    caller = Caller(board.port, terminal="xterm" if utf8 else "ANSI", utf8=utf8,
                    name=account.alias)
    caller.wait_for("NEW USER APPLICATION")
    password = "Qu0rl-Live-42"
    for value, shown in ((account.alias, account.alias), (account.real, account.real),
                         ("1990/01/01", "1990/01/01"), ("F", "F"), ("Night Owl", "Night Owl"),
                         ("", None), (f"caller{account.number}@example.org", None), ("", None),
                         (password, "*" * len(password)), (password, "*" * len(password))):
        caller.send(value + "\r")
        if shown:
            caller.wait_for(shown, quiet=0.05)
        else:
            caller.settle(0.2)
    caller.send("\r")  # apply
    caller.wait_for(MENU)
    return caller


def command(caller, key):
    caller.send(key + "\r")


def open_door(caller, key, tag, answer="x"):
    """Opens a door from the main menu, plays it and comes back; the bytes
    the caller was sent from the key to the door's last line."""
    start = len(caller.received)
    command(caller, key)
    caller.wait_for(f"[{tag} door in")
    caller.send(answer + "\r")
    caller.wait_for(lambda c: f"[{tag} door ends]".encode() in c.received[start:])
    end = caller.received.index(f"[{tag} door ends]".encode(), start)
    shown = bytes(caller.received[start:end])
    caller.wait_for(MENU)
    return shown


# The statistics door draws 24 rows, its keys on the last.
KEYS_ROW = 23


def played_text(seconds):
    """Time played as the door shows it: "H:MM:SS"."""
    return f"{seconds // 3600}:{seconds // 60 % 60:02}:{seconds % 60:02}"


class StatsDoor:
    """A caller in the statistics door, opened from the board's menu."""

    def __init__(self, caller):
        self.caller = caller
        self.start = len(caller.received)
        command(caller, "S")
        caller.wait_for(lambda c: b"Quit" in c.received[self.start:])

    def key(self, key, shown):
        """Presses `key` and waits for the screen it draws, which shows
        `shown` and ends with the row of keys."""
        mark = len(self.caller.received)
        self.caller.send(key)
        self.caller.wait_for(lambda c: shown.encode("ascii") in c.received[mark:]
                             and b"Quit" in c.received[mark:])

    def layout_problems(self):
        """The row of keys is where the door draws it, the last of 24."""
        if "Q Quit" in self.caller.screen.display[KEYS_ROW]:
            return []
        return [f"the row of keys is not on row {KEYS_ROW}:\n{self.dump()}"]

    def dump(self):
        return "\n".join(self.caller.dump().split("\n")[:KEYS_ROW + 1])

    def rows(self, text):
        return [row for row in self.caller.screen.display[:KEYS_ROW + 1] if text in row]

    def leave(self):
        """Q: the door ends and the board shows its menu again; every byte the
        caller was sent from the menu key on."""
        mark = len(self.caller.received)
        self.caller.send("Q")
        try:
            self.caller.wait_for(lambda c: MENU.encode("ascii") in c.received[mark:])
        except BoardSilent:
            raise AssertionError(f"{self.caller.name}: after Q in the statistics door the "
                                 f"board did not show its menu again:\n{self.dump()}") from None
        return bytes(self.caller.received[self.start:])


def quorl_bytes(sent):
    """The notes of quorl's programs among bytes a caller was sent."""
    return re.findall(rb"(?:quorl|quorldoor|statdoor\.sh): [^\r\n]*", sent)


# --- What quorl recorded ------------------------------------------------------------

def statistics(board):
    with open(os.path.join(board.quorl_dir, "QUORL.STA"), encoding="cp437", newline="") as f:
        lines = f.read().split("\r\n")
    return [(lines[4 * i], lines[4 * i + 1], int(lines[4 * i + 3])) for i in range(len(DOORS))]


def history(board):
    """QUORL.LOG's entries; none before it is written."""
    if not os.path.exists(os.path.join(board.quorl_dir, "QUORL.LOG")):
        return []
    with open(os.path.join(board.quorl_dir, "QUORL.LOG"), encoding="utf-8", newline="") as f:
        rows = list(csv.reader(f))
    if rows[0] != ["time", "node", "door", "name", "caller", "seconds", "status"]:
        raise AssertionError(f"QUORL.LOG's header: {rows[0]}")
    return rows[1:]


class Checks:
    """Each check is a method check_NAME; a failing one is reported and the
    others still run."""

    def __init__(self, board, grid_program):
        self.board = board
        self.grid_program = grid_program
        self.failures = []
        self.expected_failures = []
        self.callers = []

    def caller(self, account, utf8=False):
        c = apply(self.board, account, utf8=utf8)
        self.callers.append(c)
        return c

    def run(self, name, function, expected_failure=None):
        print(f"-- {name}", flush=True)
        started = time.monotonic()
        try:
            function()
            if expected_failure:
                print(f"   UNEXPECTED PASS: the check is marked as failing ({expected_failure}); "
                      "remove the mark")
            else:
                print(f"   ok ({time.monotonic() - started:.1f} s)")
        except Exception:  # noqa: BLE001 - every check is reported
            text = traceback.format_exc()
            if expected_failure:
                print(f"   EXPECTED FAILURE ({expected_failure}):\n{indent(text)}")
                self.expected_failures.append(name)
            else:
                print(f"   FAILED:\n{indent(text)}")
                self.failures.append(name)

    # Screens ----------------------------------------------------------------------
    def expected_grid(self, bbs_path):
        out = subprocess.run([self.grid_program, bbs_path], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True)
        if out.returncode != 0:
            raise AssertionError(f"the reader of {bbs_path}: {out.stderr}")
        rows = []
        for line in out.stdout.split("\n")[:-1]:
            row = []
            for field in line.split():
                code, bg, fg = (int(x, 16) for x in field.split(":"))
                row.append((chr(code), bg, fg))
            rows.append(row)
        while rows and not rows[-1]:
            rows.pop()
        return rows

    def compare_screen(self, caller, menu_key, bbs_path, what):
        """Shows a menu's art to the caller and compares every cell it drew
        with the screen of the file in the board's codes."""
        expected = self.expected_grid(bbs_path)
        command(caller, menu_key)
        last = "".join(ch for ch, _, _ in expected[-1]).rstrip()
        caller.wait_for(lambda c: last in c.screen.display[len(expected) - 1])
        difference = grid_difference(caller, expected)
        screen = caller.dump()
        caller.send("\r")  # the pause
        caller.wait_for(MENU)
        if difference:
            raise AssertionError(f"{what}, {difference}\n{screen}")


def grid_difference(caller, expected):
    """The first cell where the caller's screen differs from `expected`
    (rows of (character, background, foreground)), or None."""
    for r, row in enumerate(expected):
        for x in range(80):
            want = row[x] if x < len(row) else None
            got = caller.cell(r, x)
            if want is None and got[0] != " ":
                return f"row {r}, column {x}: {got[0]!r} beyond the row's end"
            if want is not None and got != want:
                return (f"row {r}, column {x}: shown {got}, the file's screen has "
                        f"{want} (character, background, foreground)")
    return None


def indent(text):
    return "\n".join("   | " + line for line in text.rstrip().split("\n"))


KATE = Account("Kate W", "Kate Winslow", 1)
BOB = Account("Bob R", "Robert Reyes", 2)
# Pipe codes, an MCI code, @-codes: ENiGMA lets them all into its names here.
EVE = Account("Eve |CL%UN|07x", "Eve |CL%UN @X4F@ |07x", 3)


def node_of(shown, tag):
    found = re.search(rb"\[" + tag.encode() + rb" door in \w+, node (\d+),", shown)
    if not found:
        raise AssertionError(f"the {tag} door did not say its node: {shown!r}")
    return found.group(1).decode()


class Scenario(Checks):
    def __init__(self, board, grid_program):
        super().__init__(board, grid_program)
        self.door_bytes = {}

    def check_uses(self):
        """A door through DOOR32.SYS and one through DOOR.SYS, under the real
        name and then the alias, with the node and the session; before a
        door's first line the caller is sent nothing but the board's codes."""
        kate = self.kate = self.caller(KATE)
        for name, who in (("real", KATE.real), ("alias", KATE.alias)):
            self.board.settings(name=name)
            for key, tag, number, status in (("1", "lord", 1, "0"), ("2", "tw", 2, "3")):
                before = len(history(self.board))
                started = time.monotonic()
                shown = open_door(kate, key, tag)
                took = time.monotonic() - started
                self.door_bytes[tag] = shown
                node = node_of(shown, tag)
                self.kate_node = node
                drop = "door32.sys" if tag == "lord" else "DOOR.SYS"
                if f", node{node}/{drop}]".encode() not in shown:
                    raise AssertionError(f"door {number} was given no node{node}/{drop}: "
                                         f"{shown!r}")
                sta = statistics(self.board)[number - 1]
                if sta[1] != who:
                    raise AssertionError(f"QUORL.STA's last user of door {number} with name = "
                                         f"'{name}': {sta[1]!r}, not {who!r}")
                rows = history(self.board)[before:]
                use = [rows[0][1], rows[0][2], rows[0][3], rows[0][4]] if rows else None
                if (len(rows) != 2 or use != [node, str(number), DOORS[number - 1], who]
                        or rows[0][5:] != ["", ""] or rows[1][:5] != rows[0][:5]
                        or rows[1][6] != status or not rows[1][5].isdigit()
                        or int(rows[1][5]) > took + 1):
                    raise AssertionError(
                        f"QUORL.LOG after door {number} on node {node} with name = '{name}' "
                        f"(a use by {who!r}, then its session of at most {took:.1f} s with "
                        f"status {status}):\n{rows}")
        for tag, key in (("lord", "1"), ("tw", "2")):
            # Before the door's first line, the board's own codes alone: the
            # menu key's echo and a clear screen, no text.
            shown = self.door_bytes[tag]
            if not re.match(re.escape(key.encode()) + rb"(\x1b\[[0-9;?]*[A-Za-z])*\["
                            + tag.encode() + rb" door in ", shown):
                raise AssertionError(f"before the {tag} door's first line the caller was sent "
                                     f"{shown!r}")
        counts = [s[2] for s in statistics(self.board)]
        if counts[:2] != [2, 2]:
            raise AssertionError(f"QUORL.STA's counts of doors 1 and 2: {counts[:2]}, not 2 and 2")

    def check_only_door_bytes(self):
        """With an optional output that cannot be written, the caller still
        sees the same bytes as before: the door's, and no note of quorl's."""
        missing = os.path.join(self.board.work, "no-such-directory", "doors.asc")
        self.board.settings(name="alias", lists=f"ascii = '{missing}'\n")
        try:
            shown = open_door(self.kate, "1", "lord")
        finally:
            self.board.settings(name="alias")
        if shown != self.door_bytes["lord"]:
            raise AssertionError(
                "with an output into a missing directory the caller was sent\n"
                f"  {shown!r}\ninstead of\n  {self.door_bytes['lord']!r}")

    def check_hostile_name_plays(self):
        """A caller whose names hold pipe codes, an MCI code and @-codes plays
        a door; quorl records the name ENiGMA wrote in the drop file."""
        self.board.settings(name="real")
        eve = self.caller(EVE)
        shown = open_door(eve, "1", "lord")
        node = node_of(shown, "lord")
        drop = open(os.path.join(self.board.work, "doors", "lord", f"drop-{node}"),
                    encoding="cp437", newline="").read().split("\r\n")
        real = drop[5]
        if "|" in real or "Eve" not in real:
            raise AssertionError(f"the drop file's real name {real!r} (ENiGMA removes | from it)")
        last = statistics(self.board)[0][1]
        logged = (history(self.board) or [[""] * 7])[-1][4]
        # quorl keeps the name as its files can hold it: an @ as ?, cut short.
        if last != logged or not real.replace("@", "?").startswith(last) or len(last) < 3:
            raise AssertionError(f"QUORL.STA's last user {last!r}, the log's {logged!r}; the "
                                 f"drop file's real name {real!r}")
        self.eve_name = last
        self.eve = eve  # kept at the menu for the statistics door

    def screens(self, caller, who):
        """Every screen is shown and compared; the differences are reported
        together."""
        q = self.board.quorl_dir
        differences = []
        for key, bbs, what in (
                ("L", os.path.join(self.board.root, "DISP", "DOORS.BBS"), "the door list (.ans)"),
                ("U", os.path.join(self.board.root, "DISP", "DOORS.BBS"),
                 "the door list (.utf8ans)"),
                ("T", os.path.join(q, "bulltop.bbs"), "the top bulletin (.ans)"),
                ("C", os.path.join(q, "bullcallers.bbs"), "the callers bulletin (.utf8ans)")):
            start = len(caller.received)
            try:
                self.compare_screen(caller, key, bbs, f"{what} on a {who} caller")
            except AssertionError as e:
                differences.append(str(e))
                continue
            # The board sent the frame in the caller's own encoding.
            sent = bytes(caller.received[start:])
            corner = "┌".encode("utf-8") if who == "UTF-8" else "┌".encode("cp437")
            if corner not in sent:
                differences.append(f"{what}: the board sent no {corner!r} to a {who} caller")
        if differences:
            raise AssertionError("\n".join(differences))

    def check_screens_cp437(self):
        """The door list and the bulletins as a code page 437 caller sees
        them, cell for cell as DOORS.BBS and the bulletins' bbs form give
        them, after a caller with codes in the name played."""
        self.screens(self.kate, "code page 437")

    def check_screens_utf8(self):
        self.bob = self.caller(BOB, utf8=True)
        self.screens(self.bob, "UTF-8")

    def check_hostile_name_harmless(self):
        """The hostile name is on those screens, as text: the list and the
        bulletins compared cell for cell above hold it, and no screen shows
        the viewer's name (as a live %UN would)."""
        grid = self.expected_grid(os.path.join(self.board.root, "DISP", "DOORS.BBS"))
        text = "\n".join("".join(ch for ch, _, _ in row) for row in grid)
        if "Eve" not in text:
            raise AssertionError(f"the door list does not show the hostile caller:\n{text}")
        for caller, name in ((self.kate, KATE.alias), (self.bob, BOB.alias)):
            command(caller, "L")
            caller.wait_for("Eve")
            rows = [row for row in caller.screen.display if "Eve" in row]
            caller.send("\r")
            caller.wait_for(MENU)
            if any(name in row for row in rows):
                raise AssertionError(f"{name}'s own name in the hostile caller's row: {rows}")

    def own_plays_problems(self, door, name, period, shown_name=None):
        """The caller's own plays as the log has them: each door the caller
        `name` played (a name compared as the door's tally does, in any
        case), its uses and its time, and no other door; the footer's count
        after the name, which `shown_name(door, row, column, text)` checks
        (by default: `name` in any case)."""
        uses, seconds = {}, {}
        for row in history(self.board):
            if row[4].casefold() == name.casefold():
                number = int(row[2])
                if row[5] == "":
                    uses[number] = uses.get(number, 0) + 1
                else:
                    seconds[number] = seconds.get(number, 0) + int(row[5])
        problems = door.layout_problems()
        title = door.rows("Your plays")
        if len(title) != 1 or period not in title[0]:
            problems.append(f"the own plays' title names no {period!r}: {title}")
        for number, door_name in enumerate(DOORS, 1):
            # The table's cells: rank, door, plays, time, last play.
            rows = [[cell.strip() for cell in row.split("│")[2:-1]]
                    for row in door.rows(f"{number:02} - {door_name}")]
            if number not in uses:
                if rows:
                    problems.append(f"{name} played no door {number}, shown: {rows}")
                continue
            want = [f"{number:02} - {door_name}", str(uses[number]),
                    played_text(seconds.get(number, 0))]
            if len(rows) != 1 or rows[0][:3] != want:
                problems.append(f"door {number}: the log has {want[1:]} (plays, time) by {name}; "
                                f"shown: {rows}")
        total = sum(uses.values())
        footer = [(r, found) for r, found in
                  ((r, re.match(r" +(\S.*?): (\d+) plays?\b", row))
                   for r, row in enumerate(door.caller.screen.display[:KEYS_ROW]))
                  if found]
        if len(footer) != 1 or footer[0][1].group(2) != str(total):
            problems.append(f"{name}: {total} plays in the log; the footer: "
                            f"{[found.group(0) for _, found in footer]}")
        else:
            r, found = footer[0]
            if shown_name is None:
                if found.group(1).casefold() != name.casefold():
                    problems.append(f"the footer names {found.group(1)!r}, not {name!r}")
            else:
                problems += shown_name(door, r, found.start(1), found.group(1))
        if problems:
            problems.append(door.dump())
        return problems

    def stats_door(self, caller, who, name):
        """The statistics door through the board: its door list cell for cell
        as DOORS.BBS, the caller's own plays as the log has them, the period
        key, Q back to the board's menu, which still answers; no byte of
        quorl's own on the way."""
        problems = []
        door = StatsDoor(caller)
        try:
            expected = self.expected_grid(os.path.join(self.board.root, "DISP", "DOORS.BBS"))
            difference = grid_difference(caller, expected)
            if difference is None and door.layout_problems():
                difference = f"the row of keys is not on row {KEYS_ROW}"
            if difference is None:
                for r in range(len(expected), KEYS_ROW):
                    if caller.screen.display[r].strip():
                        difference = f"row {r} is not blank: {caller.screen.display[r]!r}"
                        break
            if difference:
                problems.append(f"the statistics door's door list on a {who} caller, "
                                f"{difference}\n{door.dump()}")
            door_list = bytes(caller.received[door.start:])
            corner = "┌".encode("utf-8") if who == "UTF-8" else "┌".encode("cp437")
            if corner not in door_list:
                problems.append(f"the door list: the board sent no {corner!r} to a {who} caller")
            door.key("Y", "Your plays")
            problems += self.own_plays_problems(door, name, "7 days")
            door.key("P", "Your plays")
            problems += self.own_plays_problems(door, name, "30 days")
        finally:
            sent = door.leave()
        notes = quorl_bytes(sent)
        if notes:
            problems.append(f"the {who} caller was sent quorl's own lines: {notes}")
        # The board answers again: its door list, and back to the menu.
        mark = len(caller.received)
        command(caller, "L")
        caller.wait_for(lambda c: DOORS[0].encode("ascii") in c.received[mark:])
        caller.send("\r")
        caller.wait_for(lambda c: MENU in c.text())
        if problems:
            raise AssertionError("\n".join(problems))

    def check_stats_door_cp437(self):
        self.stats_door(self.kate, "code page 437", KATE.real)

    def check_stats_door_utf8(self):
        self.stats_door(self.bob, "UTF-8", BOB.real)

    def hostile_name_problems(self, door, r, column, shown, colours, viewer):
        """The hostile caller's name as text at row `r` from `column`: as
        long as the name quorl recorded (nothing expanded, nothing taken
        out), its letters there, the `colours` (a cell's (background,
        foreground)) over every cell, and not the viewer's name."""
        problems = []
        name = self.eve_name
        if len(shown) != len(name) or not shown.startswith("Eve") or "X4F" not in shown:
            problems.append(f"the name {name!r} shown as {shown!r}")
        if viewer in door.caller.screen.display[r].replace(shown, ""):
            problems.append(f"the viewer's name {viewer!r} beside it: "
                            f"{door.caller.screen.display[r]!r}")
        for x in range(column, column + len(shown)):
            if door.caller.cell(r, x)[1:] != colours:
                problems.append(f"row {r}, column {x} of the name {shown!r}: the colours "
                                f"{door.caller.cell(r, x)[1:]}, not {colours}")
                break
        return problems

    def hostile_row_problems(self, door, what, viewer):
        """The hostile caller's row of a table, against another caller's."""
        layout = door.layout_problems()
        if layout:
            return [f"{what}: {layout[0]}"]
        rows = [r for r in range(KEYS_ROW) if "Eve" in door.caller.screen.display[r]]
        other = [r for r in range(KEYS_ROW) if BOB.real in door.caller.screen.display[r]]
        if len(rows) != 1 or not other:
            return [f"{what}: the hostile caller on rows {rows}, {BOB.real} on {other}\n"
                    + door.dump()]
        row = door.caller.screen.display[rows[0]]
        column = row.index("Eve")
        shown = row[column:].split("│")[0].rstrip()
        colours = door.caller.cell(other[0], column)[1:]
        problems = self.hostile_name_problems(door, rows[0], column, shown, colours, viewer)
        return [f"{what}: {p}\n{door.dump()}" for p in problems]

    def check_stats_door_hostile(self):
        """A caller whose names hold %UN, @-codes and pipe codes (which ENiGMA
        takes out of drop files) on the statistics door: on the caller's own
        plays, and on another caller's top callers and recent plays, the
        name is text, in the colours of the names around it."""
        problems = []
        door = StatsDoor(self.eve)
        try:
            door.key("Y", "Your plays")

            def footer(door, r, column, shown):
                colours = door.caller.cell(r, column + len(shown))[1:]  # the ":" after it
                return self.hostile_name_problems(door, r, column, shown, colours, EVE.real[:3])
            problems += self.own_plays_problems(door, self.eve_name, "7 days", footer)
        finally:
            sent = door.leave()
        door = StatsDoor(self.kate)
        try:
            for key, title in (("C", "Top callers"), ("R", "Recent plays")):
                door.key(key, title)
                problems += self.hostile_row_problems(door, f"{title} on {KATE.real}'s screen",
                                                      "Kate")
        finally:
            sent += door.leave()
        notes = quorl_bytes(sent)
        if notes:
            problems.append(f"the callers were sent quorl's own lines: {notes}")
        if problems:
            raise AssertionError("\n".join(problems))

    def check_two_nodes_at_once(self):
        """Two callers in one door on two nodes at once: both uses counted,
        both sessions logged."""
        before_log = len(history(self.board))
        before = statistics(self.board)[0][2]
        starts = []
        for caller in (self.kate, self.bob):
            starts.append(len(caller.received))
            command(caller, "1")
        for caller in (self.kate, self.bob):
            caller.wait_for("[lord door in")
        # Both are in the door now; each leaves it.
        nodes = []
        for caller, start in zip((self.kate, self.bob), starts):
            nodes.append(node_of(bytes(caller.received[start:]), "lord"))
            caller.send("x\r")
        for caller in (self.kate, self.bob):
            caller.wait_for(MENU)
        if nodes[0] == nodes[1]:
            raise AssertionError(f"both callers on node {nodes[0]}")
        after = statistics(self.board)[0][2]
        rows = history(self.board)[before_log:]
        uses = sorted((r[1], r[4]) for r in rows if r[5] == "")
        sessions = sorted((r[1], r[4]) for r in rows if r[5] != "")
        want = sorted([(nodes[0], KATE.real), (nodes[1], BOB.real)])
        if after != before + 2 or uses != want or sessions != want:
            raise AssertionError(f"door 1's count went from {before} to {after}; the log's new "
                                 f"lines:\n{rows}\n(expected a use and a session of {want})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--grid", required=True)
    args = parser.parse_args()
    args.source, args.build = os.path.abspath(args.source), os.path.abspath(args.build)
    started = time.monotonic()
    work = os.path.join(args.build, "live-enigma")
    recipe = Recipe(os.path.join(args.source, "BOARDS.md"))
    board = Board(args, work, recipe)
    # A test ended from outside (ctest's time-out, ^C) still stops the board.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda number, _: sys.exit(128 + number))
    board.install()
    scenario = Scenario(board, args.grid)
    try:
        board.wire({"lord": 0, "tw": 3})
        started_board = time.monotonic()
        board.start()
        print(f"ENiGMA½ listening after {time.monotonic() - started_board:.1f} s")
        scenario.run("uses through DOOR32.SYS and DOOR.SYS, real name and alias",
                     scenario.check_uses)
        scenario.run("only the door's bytes, with an output that cannot be written",
                     scenario.check_only_door_bytes)
        scenario.run("a caller with codes in the names plays", scenario.check_hostile_name_plays)
        scenario.run("door list and bulletins on a code page 437 caller",
                     scenario.check_screens_cp437)
        scenario.run("door list and bulletins on a UTF-8 caller", scenario.check_screens_utf8)
        scenario.run("the codes in a name change no other caller's screen",
                     scenario.check_hostile_name_harmless)
        scenario.run("two callers in one door on two nodes", scenario.check_two_nodes_at_once)
        scenario.run("the statistics door on a code page 437 caller",
                     scenario.check_stats_door_cp437)
        scenario.run("the statistics door on a UTF-8 caller", scenario.check_stats_door_utf8)
        scenario.run("the codes in a name inert on the statistics door",
                     scenario.check_stats_door_hostile)
    finally:
        for caller in scenario.callers:
            caller.close()
        board.stop()
    print(f"live ENiGMA½ test: {time.monotonic() - started:.1f} s")
    if scenario.failures:
        print("FAILED: " + "; ".join(scenario.failures))
        return 1
    if scenario.expected_failures:
        print("expected failures: " + "; ".join(scenario.expected_failures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
