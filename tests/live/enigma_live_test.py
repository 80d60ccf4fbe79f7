#!/usr/bin/env python3
"""A live ENiGMA½ runs quorl as BOARDS.md's ENiGMA section wires it, and
scripted telnet callers check what they see and what quorl records.

The board is installed into the build tree with ../shared/boards/enigma's
install-enigma (its node modules kept in a cache outside the clone, so that
a second run takes seconds), the programs with cmake --install into a prefix
of the test's own. The door script and the menu entry are taken from
BOARDS.md as printed. Exit status 77 (skipped) when the board cannot be
installed; the board and every process it started are ended when the test
ends, also when it fails."""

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

from telnet_caller import Caller  # noqa: E402

DOORS = ["Legend of the Red Dragon", "Trade Wars 2002", "Barren Realms Elite"]


# --- BOARDS.md as printed ------------------------------------------------------

def indented_blocks(text):
    """The indented code blocks of a Markdown text, without their indent."""
    blocks, block = [], None
    for line in text.split("\n") + [""]:
        if line.startswith("    ") or (block is not None and line == ""):
            if block is None:
                block = []
            block.append(line[4:])
        elif block is not None:
            blocks.append("\n".join(block).strip("\n") + "\n")
            block = None
        if line and not line.startswith("    ") and block is not None:
            blocks.append("\n".join(block).strip("\n") + "\n")
            block = None
    return blocks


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
        scripts = [b for b in indented_blocks(text) if b.startswith("#!/bin/sh\n# door.sh ")]
        if len(scripts) != 1:
            raise AssertionError(f"BOARDS.md: {len(scripts)} door scripts, one expected")
        self.door_script = scripts[0]
        blocks = indented_blocks(section(text, "ENiGMA½"))
        self.door_entry = self._one(blocks, "module: abracadabra")
        self.settings = self._one(blocks, "[lists]")
        self.list_entry = self._one(blocks, "art: doors")

    @staticmethod
    def _one(blocks, mark):
        found = [b for b in blocks if mark in b]
        if len(found) != 1:
            raise AssertionError(f"BOARDS.md's ENiGMA½ section: {len(found)} blocks with "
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


# A door: shows who it is, its directory and its drop file's name, waits for
# a line and ends with the status it was made with.
DOOR_PROGRAM = """#!/bin/sh
printf '[%s door in %s, node %s]\\r\\n' '{tag}' "$(basename "$PWD")" "$QUORL_NODE"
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
        self.doors = {}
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
        self.settings(extra="")
        self.write_menus(entries)
        self.write_config()

    def settings(self, extra, name="real", lists=None):
        """quorl.toml: the recipe's, its art files in this board, then the
        test's own additions."""
        recipe = self.recipe.settings.replace("/enigma/art/general", self.art)
        text = (recipe.rstrip("\n") + "\n" + f"bbs = '{self.art}/bulltop.bbs'\n"
                f"utf8 = '{self.art}/bulltoputf8.utf8ans'\n\n"
                "[[bulletin]]\ntitle = 'Our callers'\nkind = 'callers'\n"
                f"bbs = '{self.art}/bullcallers.bbs'\n"
                f"ansi = '{self.art}/bullcallers.ans'\n\n"
                f"[dropfile]\nname = '{name}'\n\n[history]\n" + extra)
        if lists:
            text = text.replace("[lists]\n", "[lists]\n" + lists, 1)
        else:
            text = text.replace("[lists]\n", f"[lists]\nutf8 = '{self.art}/doorsutf8.utf8ans'\n", 1)
        write(os.path.join(self.quorl_dir, "quorl.toml"), text)

    def write_menus(self, door_entries):
        keys = {"1": "doorLord", "2": "doorTw", "L": "doorList", "U": "doorListUtf8",
                "T": "bullTop", "C": "bullCallers", "G": "logoffNow"}
        main = {"desc": "Main Menu", "art": "quorlmain", "prompt": "menuCommand",
                "submit": [{"value": {"command": k}, "action": f"@menu:{m}"}
                           for k, m in keys.items()]}
        show = []
        for menu, art in (("doorListUtf8", "doorsutf8"), ("bullTop", "bulltoputf8"),
                          ("bullCallers", "bullcallers")):
            entry = self.recipe.list_entry.replace("doorList", menu).replace("art: doors",
                                                                             f"art: {art}")
            show.append(entry)
        menus = ("{\n    menus: {\n" + nua_form() + hjson_menu("mainMenu", main)
                 + "".join(door_entries) + self.recipe.list_entry + "".join(show)
                 + hjson_menu("logoffNow", {"desc": "Logging off", "module": "logoff"})
                 + "    }\n    prompts: " + json.dumps(PROMPTS, indent=4) + "\n}\n")
        write(os.path.join(self.enigma, "config", "menus", "quorl-test.hjson"), menus)
        write(os.path.join(self.art, "quorlmain.asc"), "QUORL TEST BOARD MAIN MENU\r\n")

    def write_config(self):
        self.port = free_port()
        config = {
            "general": {"boardName": "Night Owl", "menuFile": os.path.join(self.enigma, "config", "menus", "quorl-test.hjson"),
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
    for value in (account.alias, account.real, "1990/01/01", "F", "Night Owl", "",
                  f"caller{account.number}@example.org", "", "Qu0rl-Live-42", "Qu0rl-Live-42"):
        caller.send(value + "\r")
        caller.settle(0.2)
    caller.send("\r")  # apply
    caller.wait_for("QUORL TEST BOARD MAIN MENU")
    return caller


def command(caller, key):
    caller.send(key + "\r")
