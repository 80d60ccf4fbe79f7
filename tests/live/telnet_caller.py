"""A caller of a telnet board: answers the board's option negotiation (the
terminal type it is given, its window size), keeps the screen as a terminal
draws it (pyte) and every byte the board sent, and sends keys."""

import codecs
import select
import socket
import time

import pyte

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, TTYPE, NAWS = 0, 1, 3, 24, 31

# How long a caller waits for the board to show what it should, at most;
# the board is waited for, never the clock.
PATIENCE = 60


class BoardSilent(Exception):
    pass


class Screen(pyte.Screen):
    """A screen that answers the board's cursor-position questions."""

    def __init__(self, columns, lines, answer):
        super().__init__(columns, lines)
        self.answer = answer

    def write_process_input(self, data):
        self.answer(data.encode("ascii"))

    # pyte keeps neither blink, which ANSI art uses for a bright background,
    # nor which of the two sets of codes gave a colour; art uses no italics,
    # so a bright background is kept as italics, a bright colour as bold.
    def select_graphic_rendition(self, *attrs, private=False):
        codes, rest = [], list(attrs or (0,))
        while rest:
            code = rest.pop(0)
            if code in (38, 48):  # a colour by number: passed on whole
                codes += [code] + rest
                break
            if code == 5:
                codes.append(3)
            elif code == 25:
                codes.append(23)
            elif 90 <= code <= 97:
                codes += [1, code - 60]
            elif 100 <= code <= 107:
                codes += [3, code - 60]
            else:
                codes.append(code)
        super().select_graphic_rendition(*codes)

    # A board may send a cursor move with more numbers than it takes; a
    # terminal moves by the first.
    def cursor_back(self, count=None, *_):
        super().cursor_back(count)

    def cursor_forward(self, count=None, *_):
        super().cursor_forward(count)

    def cursor_up(self, count=None, *_):
        super().cursor_up(count)

    def cursor_down(self, count=None, *_):
        super().cursor_down(count)


class Caller:
    """One telnet connection. `terminal` is the type answered: "ANSI" gets a
    code page 437 caller, "xterm" (with `utf8`) a UTF-8 one."""

    def __init__(self, port, terminal="ANSI", utf8=False, lines=50, name="caller"):
        self.name = name
        self.terminal = terminal.encode("ascii")
        self.lines = lines
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=PATIENCE)
        self.screen = Screen(80, lines, self._send_raw)
        self.stream = pyte.Stream(self.screen)
        self.decoder = codecs.getincrementaldecoder("utf-8" if utf8 else "cp437")("replace")
        self.received = bytearray()  # the board's bytes without telnet commands
        self._pending = b""

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def _send_raw(self, data):
        self.sock.sendall(data.replace(bytes([IAC]), bytes([IAC, IAC])))

    def send(self, text):
        self._send_raw(text.encode("ascii") if isinstance(text, str) else text)

    def _command(self, verb, option):
        self.sock.sendall(bytes([IAC, verb, option]))

    def _negotiate(self, verb, option):
        if verb == DO:
            if option in (TTYPE, NAWS, BINARY, SGA):
                self._command(WILL, option)
                if option == NAWS:
                    self.sock.sendall(bytes([IAC, SB, NAWS, 0, 80, 0, self.lines, IAC, SE]))
            else:
                self._command(WONT, option)
        elif verb == WILL:
            self._command(DO if option in (ECHO, SGA, BINARY) else DONT, option)

    def _subnegotiate(self, body):
        if body[:2] == bytes([TTYPE, 1]):  # SEND
            self.sock.sendall(bytes([IAC, SB, TTYPE, 0]) + self.terminal + bytes([IAC, SE]))

    def _take(self, data):
        data = self._pending + data
        self._pending = b""
        text = bytearray()
        i = 0
        while i < len(data):
            b = data[i]
            if b != IAC:
                text.append(b)
                i += 1
                continue
            if i + 1 >= len(data):
                break
            verb = data[i + 1]
            if verb == IAC:
                text.append(IAC)
                i += 2
            elif verb in (DO, DONT, WILL, WONT):
                if i + 2 >= len(data):
                    break
                self._negotiate(verb, data[i + 2])
                i += 3
            elif verb == SB:
                end = data.find(bytes([IAC, SE]), i)
                if end < 0:
                    break
                self._subnegotiate(data[i + 2:end])
                i = end + 2
            else:
                i += 2
        self._pending = data[i:]
        self.received += text
        self.stream.feed(self.decoder.decode(bytes(text)))

    def pump(self, wait):
        """Takes what the board sent; waits up to `wait` seconds for a first byte."""
        ready, _, _ = select.select([self.sock], [], [], wait)
        if not ready:
            return False
        data = self.sock.recv(65536)
        if not data:
            raise BoardSilent(f"{self.name}: the board closed the connection\n{self.dump()}")
        self._take(data)
        return True

    # pyte's names of the colours, in the PC palette's order.
    NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "white"]

    def cell(self, row, column):
        """(character, background, foreground) of a cell, in the PC palette."""
        c = self.screen.buffer[row][column]
        fg = 7 if c.fg == "default" else self.NAMES.index(c.fg)
        bg = 0 if c.bg == "default" else self.NAMES.index(c.bg)
        fg += 8 if c.bold else 0
        bg += 8 if c.italics else 0
        if c.reverse:
            fg, bg = bg, fg
        return c.data, bg, fg

    def text(self):
        return "\n".join(self.screen.display)

    def dump(self):
        return "\n".join(f"{n:2}|{row.rstrip()}" for n, row in enumerate(self.screen.display))

    def wait_for(self, what, *, quiet=0.3):
        """Takes the board's bytes until `what` (a text, or a function of
        the caller) holds, and then until the board has been quiet for
        `quiet` seconds, so that the screen is whole."""
        test = what if callable(what) else (lambda c: what in c.text())
        deadline = time.monotonic() + PATIENCE
        while not test(self):
            if time.monotonic() > deadline:
                raise BoardSilent(f"{self.name}: waited for {what!r}; the screen:\n{self.dump()}")
            self.pump(1.0)
        while self.pump(quiet):
            pass

    def settle(self, quiet=0.5):
        while self.pump(quiet):
            pass
