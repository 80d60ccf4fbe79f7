#!/usr/bin/python3
"""Runs every command block of README.md, BOARDS.md and the manual pages'
EXAMPLES as a new sysop would type them, in order, on a machine of the
test's own making; then the blocks of windows/README.TXT under Wine.

Linux: each way of installing is a pass of its own (cmake --install, then
the Debian package), in a mount namespace where /etc, /usr and /var are
overlays that vanish with it and /srv and /home are empty, so the machine
is left as it was. The blocks run as a throwaway user "sysop" who may use
sudo, from a copy of the clone in /home/sysop/quorl; the README's own
steps make the board's user. The build that the README's steps make in
the copy is kept between passes and runs (tests/docs/.. build/docs).

A step that fails stops the test with the document, the line and what it
printed. Usage: docs_test.py [--linux-only | --windows-only] [--keep]
"""

import datetime
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from docs_blocks import blocks_of  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
LINUX_DOCS = ["README.md", "BOARDS.md", "man/quorl.1", "man/quorlset.1",
              "man/quorlview.1", "man/quorlstat.1", "man/quorl.toml.5"]
WINDOWS_DOCS = ["windows/README.TXT"]
SYSOP_UID = 4242
PASSES = ["cmake", "deb"]


class StepFailed(Exception):
    pass


VERBOSE = os.environ.get("QUORL_DOCS_VERBOSE") == "1"


def say(text):
    print(text, flush=True)


def show(output):
    """With QUORL_DOCS_VERBOSE=1, what each step printed."""
    if VERBOSE and output:
        print("".join(f"      | {line}\n" for line in output.rstrip("\n").split("\n")), end="", flush=True)


def fail(block, offset, what, output):
    shown = output if output.strip() else "(nothing)\n"
    raise StepFailed(f"{block.doc}:{block.line + offset}: {what}\n"
                     f"--- the block ({block.doc}:{block.line}):\n"
                     + "".join(f"    {l}\n" for l in block.lines)
                     + "--- it printed:\n" + shown)


def expected_output(block, date):
    text = block.text
    m = block.mark("prints")
    for word in m.split()[1:]:
        if word.startswith("date="):
            sample = word[len("date="):]
            if re.fullmatch(r"\d\d-\d\d-\d{4}", sample):
                text = text.replace(sample, date.strftime("%m-%d-%Y"))
            else:
                text = text.replace(sample, date.strftime("%Y-%m-%d"))
    return text


def skip_reason(block, this_pass):
    t = block.mark("text")
    if t:
        return "shown, not run: " + t.split(":", 1)[1].strip() if ":" in t else "shown, not run"
    p = block.mark("pass")
    if p and p.split()[1] != this_pass:
        return f"for the {p.split()[1]} pass only"
    return None


# ---------------------------------------------------------------- Linux

def sh(*args, **kw):
    return subprocess.run(args, check=True, **kw)


def make_sandbox(work):
    """In this mount namespace: overlays on /etc, /usr, /var; empty /srv,
    /home (kept in WORK/home across passes), /root's nothing touched."""
    sh("mount", "--make-rprivate", "/")
    for top in ["etc", "usr", "var"]:
        upper, wd = f"{work}/{top}.upper", f"{work}/{top}.work"
        shutil.rmtree(upper, ignore_errors=True)
        shutil.rmtree(wd, ignore_errors=True)
        os.makedirs(upper)
        os.makedirs(wd)
        sh("mount", "-t", "overlay", "overlay", "-o",
           f"lowerdir=/{top},upperdir={upper},workdir={wd}", f"/{top}")
    sh("mount", "-t", "tmpfs", "-o", "mode=755", "tmpfs", "/srv")
    os.makedirs(f"{work}/home", exist_ok=True)
    sh("mount", "--bind", f"{work}/home", "/home")
    # A machine's own bbs user would be the README's to make: take away one
    # that this machine may have, and add the sysop.
    for name in ["passwd", "group", "shadow"]:
        path = f"/etc/{name}"
        if not os.path.exists(path):
            continue
        with open(path) as f:
            kept = [l for l in f if not l.startswith(("bbs:", "sysop:"))]
        with open(path, "w") as f:
            f.writelines(kept)
    with open("/etc/passwd", "a") as f:
        f.write(f"sysop:x:{SYSOP_UID}:{SYSOP_UID}:a new sysop:/home/sysop:/bin/bash\n")
    with open("/etc/group", "a") as f:
        f.write(f"sysop:x:{SYSOP_UID}:\n")
    if os.path.exists("/etc/shadow"):
        with open("/etc/shadow", "a") as f:
            f.write("sysop:*:19000:0:99999:7:::\n")
    os.makedirs("/etc/sudoers.d", exist_ok=True)
    with open("/etc/sudoers.d/docs-test-sysop", "w") as f:
        f.write("sysop ALL=(ALL:ALL) NOPASSWD: ALL\n")
    os.chmod("/etc/sudoers.d/docs-test-sysop", 0o440)
    # sudo looks the host's name up; a sandbox has it in /etc/hosts.
    hostname = os.uname().nodename
    with open("/etc/hosts") as f:
        hosts = f.read()
    if hostname not in hosts.split():
        with open("/etc/hosts", "a") as f:
            f.write(f"127.0.1.1 {hostname}\n")
    os.makedirs("/home/sysop", exist_ok=True)
    os.chown("/home/sysop", SYSOP_UID, SYSOP_UID)


def copy_clone(destination):
    """The clone's files (tracked, and new ones not ignored), as a fresh
    clone would have them, owned by the sysop."""
    files = subprocess.run(["git", "-C", ROOT, "ls-files", "-z", "-co", "--exclude-standard"],
                           check=True, capture_output=True).stdout.split(b"\0")
    for name in files:
        if not name:
            continue
        name = name.decode()
        source = os.path.join(ROOT, name)
        if not os.path.lexists(source):
            continue
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if os.path.exists(target) and open(source, "rb").read() == open(target, "rb").read():
            continue
        shutil.copy2(source, target, follow_symlinks=False)
    sh("chown", "-R", f"{SYSOP_UID}:{SYSOP_UID}", destination)


class SysopShell:
    """Runs a block as the sysop typing it at a bash prompt: the working
    directory and exported variables carry over to the next block."""

    def __init__(self, work):
        self.state = f"{work}/state"
        os.makedirs(self.state, exist_ok=True)
        os.chown(self.state, SYSOP_UID, SYSOP_UID)
        self.cwd = "/home/sysop/quorl"
        with open(f"{self.state}/env", "w") as f:
            f.write("")
        os.chown(f"{self.state}/env", SYSOP_UID, SYSOP_UID)

    def run(self, text, user="sysop"):
        """USER: sysop, root, or another user of the sandbox (the board's),
        as whom the block runs in a shell of its own."""
        script = f"{self.state}/block.sh"
        with open(script, "w") as f:
            f.write(". {0}/env 2>/dev/null\ncd {1!r} || exit 1\n"
                    "trap 'pwd > {0}/cwd; export -p | grep -v \" \\(OLDPWD\\|PWD\\|SHLVL\\|_\\)=\" > {0}/env' EXIT\n"
                    "trap 'echo \"@@docs-test-line $LINENO\"' ERR\n"
                    "set -e\n".format(self.state, self.cwd))
            f.write(text)
        os.chmod(script, 0o755)
        env = {"HOME": "/home/sysop", "USER": "sysop", "LOGNAME": "sysop", "SHELL": "/bin/bash",
               "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games",
               "LANG": "C.UTF-8", "TERM": "xterm-256color", "MANPAGER": "cat", "PAGER": "cat"}
        if user == "root":
            command = ["bash", script]
        else:
            u = pwd.getpwnam(user)
            env.update(HOME=u.pw_dir, USER=user, LOGNAME=user)
            command = ["setpriv", f"--reuid={u.pw_uid}", f"--regid={u.pw_gid}", "--init-groups",
                       "bash", script]
            os.chmod(self.state, 0o777)
            for name in ["env", "cwd"]:
                if os.path.exists(f"{self.state}/{name}"):
                    os.chmod(f"{self.state}/{name}", 0o666)
        done = subprocess.run(command, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=600)
        for name in ["env", "cwd"]:
            if os.path.exists(f"{self.state}/{name}"):
                os.chmod(f"{self.state}/{name}", 0o666)
        try:
            with open(f"{self.state}/cwd") as f:
                self.cwd = f.read().strip() or self.cwd
        except FileNotFoundError:
            pass
        return done.returncode, done.stdout.decode("utf-8", "replace")


HEADER_LINES = 5


def failing_line(block, output):
    m = re.findall(r"^@@docs-test-line (\d+)$", output, re.M) or re.findall(r"block\.sh: line (\d+)", output)
    return max(0, int(m[-1]) - HEADER_LINES - 1) if m else 0


def cron_script(block, user):
    """A crontab's lines as cron runs them: variables set by its NAME=value
    lines, each command by /bin/sh as USER in USER's home directory, with
    cron's PATH unless the crontab sets one."""
    variables = {"PATH": "/usr/bin:/bin", "SHELL": "/bin/sh"}
    script = []
    for line in block.lines:
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        m = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)\s*=\s*(.*)$", line)
        if m:
            variables[m.group(1)] = m.group(2)
            continue
        command = line.split(None, 5)[5]
        home = pwd.getpwnam(user).pw_dir
        settings = " ".join(f"{k}={v!r}" for k, v in variables.items())
        script.append(f"sudo -u {user} -H env -i HOME={home!r} LOGNAME={user} {settings} "
                      f"sh -c {('cd ' + repr(home) + ' 2>/dev/null || cd /; ' + command)!r}")
    return "\n".join(script) + "\n"


def run_block(shell, block, where, today, state):
    for given in block.marks_named("given"):
        code, out = shell.run(given.split(":", 1)[1].strip() + "\n", user="root")
        if code:
            fail(block, 0, f"the test's stand-in ({given}) failed", out)
    if block.mark("prints"):
        want = expected_output(block, today)
        if state["last_output"] != want:
            fail(block, 0, "the block before printed something else than this block shows",
                 f"{state['last_output']}--- this block shows:\n{want}")
        say(f"  {where}: printed as shown")
        return
    f = block.mark("file")
    if f:
        words = f.split()
        target, owner, mode = words[1], "root", None
        if "as" in words:
            owner = words[words.index("as") + 1]
        if "mode" in words:
            mode = int(words[words.index("mode") + 1], 8)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as out:
            out.write(block.text)
        if mode is not None:
            os.chmod(target, mode)
        u = pwd.getpwnam(owner)
        os.chown(target, u.pw_uid, u.pw_gid)
        say(f"  {where}: saved as {target}")
        return
    c = block.mark("cron")
    text = cron_script(block, c.split()[1]) if c else block.text
    for v in block.marks_named("values"):
        text = " ".join(f"{w};" for w in v.split()[1:]) + " " + text
    a = block.mark("as")
    code, out = shell.run(text, user=a.split()[1] if a else "sysop")
    state["last_output"] = out
    if code:
        fail(block, 0 if c else failing_line(block, out), f"exit status {code}", out)
    if block.mark("silent") and out:
        fail(block, 0, "the document says it prints nothing", out)
    say(f"  {where}: ran")
    show(out)


INSTALLED = ["/usr/bin", "/usr/local/bin", "/usr/share/man/man1", "/usr/local/share/man/man1",
             "/usr/share/man/man5", "/usr/local/share/man/man5",
             "/usr/share/doc/quorl", "/usr/local/share/doc/quorl", "/usr/share/lintian/overrides",
             "/usr/local/share/lintian/overrides"]


def installed_files():
    found = []
    for directory in INSTALLED:
        if os.path.isdir(directory):
            found += [os.path.join(directory, n) for n in os.listdir(directory)
                      if n.startswith("quorl") or directory.endswith("/quorl")]
    return sorted(found)


KEEP_GOING = os.environ.get("QUORL_DOCS_KEEP_GOING") == "1"
FAILURES = []


def attempt(step, *args):
    """Runs a step; with QUORL_DOCS_KEEP_GOING=1 a failure is shown and the
    next step runs, and the test fails at the end."""
    try:
        step(*args)
        return 1
    except StepFailed as e:
        if not KEEP_GOING:
            raise
        print(f"docs test: FAILED at {e}", flush=True)
        FAILURES.append(e)
        return 0


def run_linux_pass(this_pass, work):
    make_sandbox(work)
    copy_clone("/home/sysop/quorl")
    shell = SysopShell(work)
    today = datetime.date.today()
    state = {"last_output": None}
    ran, shown, deferred = 0, 0, []
    # A quorl this machine has installed is taken away in the sandbox only,
    # so that the steps meet the machine of a sysop who has none.
    for path in installed_files():
        if os.path.isdir(path):
            shutil.rmtree(path)
        else:
            os.remove(path)
    for doc in LINUX_DOCS:
        path = os.path.join(ROOT, doc)
        if not os.path.exists(path):
            continue
        for block in blocks_of(path, doc):
            why = skip_reason(block, this_pass)
            where = f"{doc}:{block.line}"
            if why:
                say(f"  {where}: {why}")
                shown += 1
            elif block.mark("last"):
                deferred.append((block, where))
            else:
                ran += attempt(run_block, shell, block, where, today, state)
    say("  (the steps for later, in the clone: upgrading, uninstalling)")
    shell.cwd = "/home/sysop/quorl"
    for block, where in deferred:
        ran += attempt(run_block, shell, block, where, today, state)
    left = installed_files()
    if left:
        raise StepFailed(f"(after the uninstall of the {this_pass} pass): still installed: {left}")
    say(f"  after the uninstall: no quorl file in {', '.join(INSTALLED)}")
    # BOARDS.md's door.sh without quorl: the door still runs, and one line
    # on standard error says why the use was not counted.
    if os.path.exists("/srv/bbs/quorl/door.sh"):
        done = subprocess.run(["sudo", "-u", "bbs", "/srv/bbs/quorl/door.sh", "1", "1", "-", "/tmp", "pwd"],
                              capture_output=True, text=True, stdin=subprocess.DEVNULL)
        if done.returncode or done.stdout != "/tmp\n" or len(done.stderr.splitlines()) != 1:
            raise StepFailed("BOARDS.md's door.sh without quorl installed: the door should run "
                             f"with one line on standard error; status {done.returncode}, it printed:\n"
                             f"{done.stdout}--- on standard error:\n{done.stderr}")
        say(f"  without quorl, door.sh still runs the door: {done.stderr.strip()}")
    if FAILURES:
        raise StepFailed(f"{len(FAILURES)} steps (above)")
    return {"run": ran, "shown": shown}


# ---------------------------------------------------------------- Windows

CMD_ERRORS = re.compile(r"not found|already exists|Can't recognize|cannot find|Access denied|"
                        r"syntax is incorrect|Failed to open|is not recognized", re.I)


def windows_path(prefix, path):
    assert path[1:3] == ":\\", path
    return os.path.join(prefix, "drive_" + path[0].lower(), *path[3:].split("\\"))


def run_windows(work, exe_dir):
    prefix = f"{work}/wine"
    wine_run = os.path.join(ROOT, "cmake", "wine-run")
    sh(wine_run, "--start", prefix)
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    env.pop("DISPLAY", None)
    env["DOCS_EXE_DIR"] = exe_dir
    env["DOCS_WINE_C"] = os.path.join(prefix, "drive_c")
    env["DOCS_WINE_USER"] = pwd.getpwuid(os.getuid()).pw_name
    counts = {"run": 0, "shown": 0}
    cwd = "C:\\"
    today = datetime.date.today()
    last_output = None
    try:
        for doc in WINDOWS_DOCS:
            for block in blocks_of(os.path.join(ROOT, doc), doc):
                where = f"{doc}:{block.line}"
                why = skip_reason(block, "windows")
                if why:
                    say(f"  {where}: {why}")
                    counts["shown"] += 1
                    continue
                for given in block.marks_named("given"):
                    done = subprocess.run(["bash", "-ec", given.split(":", 1)[1].strip()], env=env,
                                          capture_output=True, text=True)
                    if done.returncode:
                        fail(block, 0, f"the test's stand-in ({given}) failed", done.stdout + done.stderr)
                if block.mark("prints"):
                    want = expected_output(block, today)
                    if last_output != want:
                        fail(block, 0, "the block before printed something else than this block shows",
                             f"{last_output}--- this block shows:\n{want}")
                    counts["run"] += 1
                    say(f"  {where}: printed as shown")
                    continue
                f = block.mark("file")
                if f:
                    target = windows_path(prefix, f.split()[1])
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    with open(target, "w", newline="\r\n") as out:
                        out.write(block.text)
                    counts["run"] += 1
                    say(f"  {where}: saved as {f.split()[1]}")
                    continue
                # Typed at the prompt, one line after the other; each line's
                # ERRORLEVEL and output told apart by a line of the test's.
                script = [f"CD /D {cwd}"]
                for line in block.lines:
                    if not line.strip():
                        continue
                    script += ["CMD /C EXIT 0", line, "ECHO @@docs-test %ERRORLEVEL% %CD%"]
                with open(f"{work}/block.cmd", "w", newline="\r\n") as out:
                    out.write("\n".join(script) + "\n")
                with open(f"{work}/block.cmd") as stdin, open(f"{work}/block.out", "w") as stdout:
                    subprocess.run(["wine", "cmd", "/q"], env=env, stdin=stdin, stdout=stdout,
                                   stderr=subprocess.STDOUT, timeout=300)
                with open(f"{work}/block.out", encoding="utf-8", errors="replace") as result:
                    output = result.read().replace("\r", "")
                parts = output.split("\n")[1:]  # cmd's banner
                index, text_lines = 0, [l for l in block.lines if l.strip()]
                seen = []
                block_output = ""
                for line in parts:
                    m = re.match(r"^@@docs-test (\S+) (.*)$", line)
                    if not m:
                        seen.append(line)
                        continue
                    said = "\n".join(seen).strip("\n")
                    seen = []
                    if index >= len(text_lines):
                        break
                    offset = block.lines.index(text_lines[index])
                    if said:
                        block_output += said + "\n"
                    if m.group(1) != "0":
                        fail(block, offset, f"ERRORLEVEL {m.group(1)}", said + "\n")
                    if CMD_ERRORS.search(said) and not text_lines[index].upper().startswith("TYPE"):
                        fail(block, offset, "cmd reports an error", said + "\n")
                    cwd = m.group(2)
                    index += 1
                if index < len(text_lines):
                    fail(block, block.lines.index(text_lines[index]), "cmd did not get to this line", output)
                last_output = block_output
                counts["run"] += 1
                say(f"  {where}: ran")
                show(block_output)
    finally:
        sh(wine_run, "--stop", prefix)
    return counts


# ---------------------------------------------------------------- main

def main():
    args = sys.argv[1:]
    if "--inside" in args:
        this_pass, work = args[args.index("--inside") + 1], args[args.index("--inside") + 2]
        try:
            counts = run_linux_pass(this_pass, work)
        except StepFailed as e:
            print(f"docs test: FAILED ({this_pass} pass) at {e}", flush=True)
            sys.exit(1)
        say(f"docs test: {this_pass} pass: {counts['run']} blocks ran as printed, "
            f"{counts['shown']} shown only")
        return
    work = os.environ.get("QUORL_DOCS_WORK") or os.path.join(ROOT, "build", "docs")
    os.makedirs(work, exist_ok=True)
    failed = 0
    passed = 0
    if "--windows-only" not in args:
        if os.getuid() != 0:
            say("docs test: SKIPPED the Linux documents: the sandbox (unshare --mount) needs root")
        else:
            for this_pass in PASSES:
                say(f"== docs test: {', '.join(LINUX_DOCS)} with the programs from the {this_pass} pass")
                done = subprocess.run(["unshare", "--mount", "--", sys.executable, os.path.abspath(__file__),
                                       "--inside", this_pass, work])
                if done.returncode:
                    failed += 1
                    if not KEEP_GOING:
                        break
                else:
                    passed += 1
    if "--linux-only" not in args and (not failed or KEEP_GOING):
        exe_dir = os.environ.get("QUORL_DOCS_WINDOWS_BUILD", os.path.join(ROOT, "build", "test-windows"))
        if not os.path.exists(os.path.join(exe_dir, "recorder", "quorl.exe")):
            say(f"docs test: FAILED: no Windows build in {exe_dir} (scripts/test-windows makes it)")
            failed += 1
        else:
            say(f"== docs test: {', '.join(WINDOWS_DOCS)} under Wine, programs from {exe_dir}")
            with tempfile.TemporaryDirectory(prefix="quorl-docs-wine.") as wine_work:
                try:
                    counts = run_windows(wine_work, exe_dir)
                    say(f"docs test: Windows: {counts['run']} blocks ran as printed, {counts['shown']} shown only")
                    passed += 1
                except StepFailed as e:
                    print(f"docs test: FAILED (Windows) at {e}", flush=True)
                    failed += 1
    print(f"docs: {passed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
