#!/usr/bin/env python3
"""Runs the built quorlview and looks at what it makes as a viewer would:
a terminal emulator reads the terminal and .ANS forms, an HTML parser reads
the page, and headless Chromium shows the page next to the PNG.

usage: quorlview_test.py QUORLVIEW DATA_DIR [TEST ...]

Exits 77 when every test that ran was skipped (a missing library or browser),
after saying why.
"""

import html.parser
import os
import random
import re
import resource
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

QUORLVIEW = ""
DATA = ""

# The PC palette, in the order of the colour code digits.
PALETTE = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]


def quorlview(*args):
    """quorlview's standard output, as bytes; fails the test on an error."""
    done = subprocess.run([QUORLVIEW, *args], capture_output=True, timeout=30)
    if done.returncode != 0:
        raise AssertionError(f"quorlview {args}: {done.returncode} {done.stderr!r}")
    return done.stdout


def colour_grid():
    """A display file with every background (rows) and foreground (columns):
    each pair as a full block in the foreground, then a blank."""
    rows = []
    for b in "0123456789ABCDEF":
        rows.append("".join(f"@{b}{f}@\xdb " for f in "0123456789ABCDEF"))
    return ("\r\n".join(rows) + "\r\n").encode("latin-1")


def write(directory, name, data):
    path = os.path.join(directory, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


class TerminalColours(unittest.TestCase):
    """Both text forms read back through a terminal emulator (pyte). Such a
    terminal takes the bright codes for bold, so an attribute left over from
    the previous colour shows as a wrong, bright colour."""

    # pyte's names for the ANSI colours, in the PC palette's order.
    NAMES = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "white"]

    def setUp(self):
        try:
            import pyte
        except ImportError:
            self.skipTest("no terminal emulator library: apt-get install python3-pyte")
        self.pyte = pyte
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def screen_of(self, text):
        screen = self.pyte.Screen(80, 25)
        self.pyte.Stream(screen).feed(text)
        return screen

    def check(self, screen, row, column, colour, bright_background_is_bold):
        b, f = (int(d, 16) for d in colour)
        cell = screen.buffer[row][column]
        where = f"@{colour}@ at row {row}, column {column}: {cell}"
        self.assertEqual(cell.fg, self.NAMES[f % 8], where)
        self.assertEqual(cell.bg, self.NAMES[b % 8], where)
        bold = f >= 8 or (b >= 8 and bright_background_is_bold)
        self.assertEqual(cell.bold, bold, where)

    def test_every_colour_in_both_forms(self):
        # Bright to dark within a line, the case that went wrong.
        line = b"@0F@A@01@B@04@C@9F@D@14@E@8C@F@71@G\r\n"
        path = write(self.dir, "COLOURS.BBS", line + colour_grid())
        # The terminal driver turns "\n" into CR LF.
        terminal = quorlview(path).decode("utf-8").replace("\n", "\r\n")
        ans = quorlview("--ansi", path)
        ans = ans[: ans.index(b"\x1a")].decode("cp437")
        for form, text, bright_background_is_bold in (("terminal", terminal, True),
                                                      ("ansi", ans, False)):
            with self.subTest(form=form):
                screen = self.screen_of(text)
                for column, colour in enumerate(re.findall(r"@(..)@", line.decode())):
                    self.check(screen, 0, column, colour, bright_background_is_bold)
                for b in range(16):
                    for f in range(16):
                        self.check(screen, 1 + b, 2 * f, f"{b:X}{f:X}", bright_background_is_bold)


class TerminalSafety(unittest.TestCase):
    """Escape sequences in a display file are shown, not obeyed: the
    terminal's title, cursor and colours are quorlview's alone."""

    def setUp(self):
        try:
            import pyte
        except ImportError:
            self.skipTest("no terminal emulator library: apt-get install python3-pyte")
        self.pyte = pyte
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def test_sequences_in_the_file_stay_text(self):
        hostile = (b"@0F@A\x1b]0;owned\x07\x1b[2J\x1b[H\x1b[31;42m\x1b[10;40H\x1b[?25l"
                   b"\x9b31m\x08\x08\rB\r\n@1F@C\x1bc\r\n")
        path = write(self.dir, "HOSTILE.BBS", hostile)
        terminal = quorlview(path).decode("utf-8").replace("\n", "\r\n")
        screen = self.pyte.Screen(80, 25)
        screen.title = "quorlview test"
        self.pyte.Stream(screen).feed(terminal)
        self.assertEqual(screen.title, "quorlview test")
        self.assertTrue(screen.cursor.y == 2 and screen.cursor.x == 0, screen.cursor)
        self.assertFalse(screen.cursor.hidden)
        row = "".join(screen.buffer[0][x].data for x in range(80)).rstrip()
        self.assertEqual(row, "A←]0;owned•←[2J←[H←[31;42m←[10;40H←[?25l¢31m◘◘B")
        for x, char in enumerate(row):
            cell = screen.buffer[0][x]
            self.assertEqual((cell.fg, cell.bg, cell.bold), ("white", "black", True), (x, char))
        cell = screen.buffer[1][0]
        self.assertEqual((cell.data, cell.fg, cell.bg), ("C", "white", "blue"))


class Memory(unittest.TestCase):
    """quorlview's memory does not grow with the file: every text form of a
    20 MB file of line ends stays far below the 64 MB allowed for 100 MB."""

    LIMIT_KB = 64 * 1024

    def setUp(self):
        if os.environ.get("QUORLVIEW_SANITIZED"):
            self.skipTest("a sanitizer build's memory is the sanitizers'")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def test_peak_memory_is_bounded(self):
        path = write(self.dir, "LINES.BBS", b"\n" * (20 * 1000 * 1000))
        page = os.path.join(self.dir, "lines.html")
        for args in ([path], ["--ansi", path], ["--html", "-", path], ["--html", page, path]):
            with self.subTest(args=args[:-1]):
                done = subprocess.run([QUORLVIEW, *args], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, timeout=120)
                self.assertEqual(done.returncode, 0, done.stderr)
                peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
                self.assertLess(peak, self.LIMIT_KB, f"peak {peak} KB")


class PageParser(html.parser.HTMLParser):
    """Every element, attribute and piece of text of a page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []  # (tag, attributes)
        self.others = []  # comments, declarations, processing instructions
        self.open = []
        self.text = {}  # element name -> its text

    def handle_starttag(self, tag, attrs):
        self.tags.append((tag, attrs))
        if tag not in ("meta",):
            self.open.append(tag)

    def handle_endtag(self, tag):
        if self.open and self.open[-1] == tag:
            self.open.pop()
        else:
            self.others.append(f"unexpected </{tag}>")

    def handle_data(self, data):
        for tag in ("title", "pre"):
            if tag in self.open:
                self.text[tag] = self.text.get(tag, "") + data

    def handle_comment(self, data):
        self.others.append(f"comment {data!r}")

    def handle_decl(self, decl):
        if decl != "DOCTYPE html":
            self.others.append(f"declaration {decl!r}")

    def handle_pi(self, data):
        self.others.append(f"processing instruction {data!r}")

    def unknown_decl(self, data):
        self.others.append(f"declaration {data!r}")


class HtmlPage(unittest.TestCase):
    """Whatever the display file holds, the page has only its own elements."""

    HOSTILE = [
        b"<script>alert(1)</script>",
        b"</pre><b>bold</b>",
        b"\"'><img src=x onerror=alert(1)>",
        b"&amp; &lt; &#60; &",
        b"<!-- --> <![CDATA[ ]]> <?php ?>",
        b"</title></style><style>",
        b"\x00\x01\x08\x0b\x0c\x1b[31m\x7f\x9b",
    ]

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def parse(self, page):
        text = page.decode("utf-8")  # fails on anything but UTF-8
        for c in text:
            self.assertFalse(ord(c) < 0x20 and c != "\n" or 0x7F <= ord(c) < 0xA0,
                             f"control character {ord(c):#x} in the page")
        parser = PageParser()
        parser.feed(text)
        parser.close()
        self.assertEqual(parser.others, [])
        self.assertEqual(parser.open, [])
        names = [tag for tag, _ in parser.tags]
        self.assertEqual(names[:8], ["html", "head", "meta", "meta", "title", "style", "body",
                                     "pre"])
        for tag, attrs in parser.tags[8:]:
            self.assertEqual(tag, "span")
            self.assertEqual(len(attrs), 1, attrs)
            self.assertEqual(attrs[0][0], "class")
            self.assertRegex(attrs[0][1], r"^f[0-9A-F] b[0-9A-F]$")
        return parser

    def test_caller_names_stay_text(self):
        lines = [b"@0F@  \xb3@4F@  <Night Owl> & \"Friends\"  @0F@\xb3\r\n"]
        lines += [b"@74@" + name + b"@07@\r\n" for name in self.HOSTILE]
        path = write(self.dir, "DOORS.BBS", b"".join(lines))
        for page in (quorlview("--html", "-", path),):
            parser = self.parse(page)
            self.assertEqual(parser.text["title"], "<Night Owl> & \"Friends\"")
            for name in self.HOSTILE[:-1]:
                self.assertIn(name.decode("latin-1"), parser.text["pre"])
            # Control bytes as the VGA font draws them.
            self.assertIn(" ☺◘♂♀←[31m⌂¢", parser.text["pre"])

    def test_any_bytes_stay_text(self):
        rng = random.Random(13)
        pieces = [bytes(range(0x1B, 0x100)), bytes(range(0x1A))]
        alphabet = [b for b in range(256) if b != 0x1A] + list(b"<>&\"'@!-/?")
        for _ in range(200):
            pieces.append(bytes(rng.choice(alphabet) for _ in range(rng.randint(1, 40))))
            pieces.append(b"\r\n" if rng.random() < 0.3 else b"")
        pieces.append(b"\x1a<script>after the end</script>")
        path = write(self.dir, "NOISE.BBS", b"".join(pieces))
        parser = self.parse(quorlview("--html", "-", path))
        self.assertNotIn("after the end", parser.text["pre"])


def read_png(path):
    """Width, height and a function (x, y) -> (r, g, b) for a PNG that is not
    interlaced, 8 bits a channel or a palette of up to 8 bits."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, palette = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert interlace == 0 and (depth == 8 or colour_type == 3), (path, depth)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    raw = zlib.decompress(idat)
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)  # bytes the filters look back
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(line)
        previous = line

    def pixel(x, y):
        if colour_type == 3:
            bit = x * depth
            index = rows[y][bit // 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1)
            return palette[index]
        at = x * channels
        px = rows[y][at:at + channels]
        if colour_type in (0, 4):
            return (px[0],) * 3
        return tuple(px[:3])

    return width, height, pixel


def ink_colour(background, pixels):
    """The palette colour that a cell's drawn pixels blend towards from the
    background (fonts smooth their edges), judged by the strongest of them:
    the colour it lies on the way to, nearest to it; None when nothing is
    drawn."""
    if sum(pixels.values()) < 2:
        return None
    strongest = max(pixels, key=lambda p: sum((c - b) ** 2 for c, b in zip(p, background)))
    offset = [c - b for c, b in zip(strongest, background)]
    best = None
    for colour in PALETTE:
        if colour == background:
            continue
        direction = [c - b for c, b in zip(colour, background)]
        alpha = sum(o * d for o, d in zip(offset, direction)) / sum(d * d for d in direction)
        miss = sum((o - alpha * d) ** 2 for o, d in zip(offset, direction))
        if 0.5 <= alpha <= 1.05 and miss <= 16 * 16:
            if best is None or abs(1 - alpha) < best[0]:
                best = (abs(1 - alpha), colour)
    return best[1] if best else None


def cell_colours(pixel, left, top, width, height):
    """A cell's background (the commonest colour of its top and bottom
    strips, which letters leave free) and foreground (see ink_colour, from
    the middle of the cell, away from what a neighbour's glyph may spill)."""
    def counts(x_margin, y_ranges):
        found = {}
        for start, end in y_ranges:
            for y in range(round(top + height * start), round(top + height * end)):
                for x in range(round(left + width * x_margin),
                               round(left + width * (1 - x_margin))):
                    p = pixel(x, y)
                    found[p] = found.get(p, 0) + 1
        return found

    strips = counts(0.1, [(0.0, 0.12), (0.88, 1.0)])
    background = max(strips, key=strips.get)
    middle = counts(0.2, [(0.1, 0.9)])
    middle.pop(background, None)
    return background, ink_colour(background, middle)


class Browser(unittest.TestCase):
    """The page in headless Chromium has the frame and colours where the PNG
    has them, cell by cell."""

    def setUp(self):
        self.chromium = shutil.which("chromium")
        if not self.chromium:
            self.skipTest("no browser: apt-get install chromium")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def screenshot(self, page, picture):
        profile = os.path.join(self.dir, "profile")
        os.mkdir(profile)
        subprocess.run(
            [self.chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + profile, "--hide-scrollbars",
             "--force-device-scale-factor=1", "--window-size=900,560",
             "--screenshot=" + picture, "file://" + page],
            capture_output=True, timeout=120, check=True)

    def test_the_page_fits_a_phone(self):
        """Laid out 390 px wide (in a frame: the browser's own window cannot be
        as narrow), the page shows all 80 columns, none cut off or hidden
        beyond the screen, in a font of at least 8 px."""
        with open(os.path.join(DATA, "doors.bbs"), "rb") as f:
            screen = f.read()
        page = os.path.join(self.dir, "doors.html")
        quorlview("--html", page, write(self.dir, "DOORS.BBS", screen))
        with open(page, encoding="utf-8") as f:
            text = f.read()
        measure = """<script>
const width = document.documentElement.clientWidth, pre = document.querySelector("pre");
const box = pre.getBoundingClientRect();
parent.postMessage([width, document.documentElement.scrollWidth, pre.scrollWidth,
                    Math.ceil(box.right), parseFloat(getComputedStyle(pre).fontSize)].join(" "),
                   "*");
</script>"""
        write(self.dir, "measured.html", text.replace("</body>", measure + "</body>").encode())
        frame = write(self.dir, "frame.html", b"""<!DOCTYPE html><html><body style="margin:0">
<iframe src="measured.html" width="390" height="900" style="border:0;display:block"></iframe>
<script>addEventListener("message", e => { const p = document.createElement("pre");
p.id = "measured"; p.textContent = e.data; document.body.appendChild(p); });</script>
</body></html>""")
        profile = os.path.join(self.dir, "phone-profile")
        os.mkdir(profile)
        dom = subprocess.run(
            [self.chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + profile, "--window-size=900,900",
             "--virtual-time-budget=10000", "--dump-dom", "file://" + frame],
            capture_output=True, timeout=120, check=True).stdout.decode()
        found = re.search(r'<pre id="measured">(.*?)</pre>', dom, re.S)
        self.assertIsNotNone(found, "the measuring script gave nothing")
        width, page_width, text_width, right, font = (float(n) for n in found.group(1).split())
        self.assertEqual(width, 390)
        self.assertLessEqual(page_width, width)  # nothing beyond the screen
        self.assertLessEqual(text_width, width)  # the 80 columns within the page's text
        self.assertLessEqual(right, width)
        self.assertGreaterEqual(font, 8)

    def test_page_looks_like_the_png(self):
        with open(os.path.join(DATA, "doors.bbs"), "rb") as f:
            screen = f.read() + colour_grid()
        rows = screen.count(b"\r\n")
        path = write(self.dir, "DOORS.BBS", screen)
        png = os.path.join(self.dir, "doors.png")
        done = subprocess.run([QUORLVIEW, "--png", png, path], capture_output=True)
        if done.returncode != 0 and b"not built in" in done.stderr:
            self.skipTest("quorlview was built without PNG output")
        self.assertEqual(done.returncode, 0, done.stderr)
        page = os.path.join(self.dir, "doors.html")
        quorlview("--html", page, path)
        shot = os.path.join(self.dir, "shot.png")
        self.screenshot(page, shot)
        if os.environ.get("QUORLVIEW_KEEP_SCREENSHOT"):
            shutil.copy(shot, os.environ["QUORLVIEW_KEEP_SCREENSHOT"])

        png_width, png_height, png_pixel = read_png(png)
        self.assertEqual((png_width, png_height), (720, 16 * rows))
        width, height, pixel = read_png(shot)

        # Where the browser put the cells: the title bar (red, row 1 from
        # column 25) and the column heads (blue, row 3, columns 3 to 77).
        def first_row_with(colour):
            for y in range(height):
                xs = [x for x in range(width) if pixel(x, y) == colour]
                if xs:
                    return y, xs
            self.fail(f"no {colour} in the screenshot")

        red_top, _ = first_row_with(PALETTE[4])
        blue_top, _ = first_row_with(PALETTE[1])
        row_height = (blue_top - red_top) / 2
        blue_xs = [x for x in range(width) if pixel(x, blue_top + 2) == PALETTE[1]]
        column_width = (max(blue_xs) + 1 - min(blue_xs)) / 75
        left, top = min(blue_xs) - 3 * column_width, red_top - row_height
        self.assertGreater(column_width, 5)
        self.assertGreater(row_height, 10)
        self.assertLess(left + 80 * column_width, width)
        self.assertLess(top + rows * row_height, height)

        differences = []
        for row in range(rows):
            for column in range(80):
                expected = cell_colours(png_pixel, column * 9, row * 16, 9, 16)
                seen = cell_colours(pixel, left + column * column_width, top + row * row_height,
                                    column_width, row_height)
                if seen != expected:
                    differences.append(f"row {row}, column {column}: PNG {expected}, page {seen}")
        self.assertEqual(differences, [], "\n".join(differences[:60]))


def main():
    global QUORLVIEW, DATA
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    QUORLVIEW, DATA = os.path.abspath(sys.argv[1]), sys.argv[2]
    program = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], exit=False)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun > 0 and len(result.skipped) == result.testsRun:
        for _, reason in result.skipped:
            print(f"skipped: {reason}", file=sys.stderr)
        sys.exit(77)


if __name__ == "__main__":
    main()
