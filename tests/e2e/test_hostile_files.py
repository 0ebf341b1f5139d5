"""vesk200 and vesk194a given files that are not what they should be.

Every file an engine reads by name (the .ini, the opening database or .bok
book, an EPD suite, the PGN of "create", the bitbase library) is made in
turn a FIFO nobody writes to, a link to /dev/zero or /dev/urandom, a
directory, a device or a sparse file of 4 GB; the engine must answer within
a few seconds (readyok, a move, the message for a missing file) and go on.
"""
import os
import re
import tempfile
import time
import unittest

from engine_session import Session

VESK200 = os.environ.get('VESK200', 'build/vesk200')
VESK194A = os.environ.get('VESK194A', 'build/vesk194a')

# "A few seconds": an engine that waits on a FIFO or reads a device without
# end never gets there.
ANSWER_WITHIN = 10.0

FOUR_GB = 4 << 30


def make(path, kind):
    """Puts something of the given kind under path."""
    if kind == 'fifo':
        os.mkfifo(path)
    elif kind == 'dev-zero':
        os.symlink('/dev/zero', path)
    elif kind == 'dev-urandom':
        os.symlink('/dev/urandom', path)
    elif kind == 'dev-null':
        os.symlink('/dev/null', path)
    elif kind == 'directory':
        os.mkdir(path)
    elif kind == 'sparse-4gb':
        with open(path, 'wb') as f:
            f.truncate(FOUR_GB)
    else:
        raise ValueError(kind)


class Release:
    def __init__(self, binary, ini, book, book_missing, book_in_ini):
        self.binary = binary
        self.ini = ini
        self.book = book                  # file name of the book
        self.book_missing = book_missing  # (stream, line) its absence gives
        self.book_in_ini = book_in_ini    # the .ini line that names the book, or ''


RELEASES = [
    Release(VESK200, 'Vesk200.ini', 'book.bin',
            ('out', 'error opening database: book.bin'), 'book_path book.bin\n'),
    Release(VESK194A, 'Vesk194.ini', 'Vesk194.bok',
            ('err', '"Vesk194.bok" not found.'), ''),
]


class HostileFiles(unittest.TestCase):
    def setUp(self):
        self.sessions = []
        self.dirs = []

    def tearDown(self):
        for s in self.sessions:
            s.kill()
        for d in self.dirs:
            d.cleanup()

    def workdir(self):
        d = tempfile.TemporaryDirectory()
        self.dirs.append(d)
        return d.name

    def start(self, release, cwd):
        s = Session(release.binary, cwd=cwd)
        self.sessions.append(s)
        return s

    def wait_stderr(self, s, line, timeout=ANSWER_WITHIN):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if line in s.stderr:
                return
            time.sleep(0.02)
        self.fail('no %r on standard error; got %r' % (line, s.stderr[-10:]))

    def ends_with_code(self, s, code=0):
        self.assertEqual(s.wait(timeout=ANSWER_WITHIN), code)
        # Read to the end of the output, so that nothing is left to the
        # reader thread when the streams are closed.
        while s.read(ANSWER_WITHIN) is not None:
            pass

    def uci_ready(self, s):
        s.send('uci')
        s.expect(r'^uciok$', timeout=ANSWER_WITHIN)
        s.send('isready')
        _, lines = s.expect(r'^readyok$', timeout=ANSWER_WITHIN)
        return lines

    def uci_move(self, s):
        s.send('position startpos moves e2e4')
        s.send('go depth 2')
        m, _ = s.expect(r'^bestmove ([a-h][1-8][a-h][1-8])', timeout=ANSWER_WITHIN)
        return m.group(1)

    def test_configuration_file(self):
        for r in RELEASES:
            for kind in ('fifo', 'dev-zero', 'dev-urandom', 'directory'):
                with self.subTest(release=r.binary, kind=kind):
                    cwd = self.workdir()
                    make(os.path.join(cwd, r.ini), kind)
                    s = self.start(r, cwd)
                    self.uci_ready(s)
                    self.wait_stderr(s, '"%s" not found.' % r.ini)
                    self.uci_move(s)

    def test_book(self):
        for r in RELEASES:
            for kind in ('fifo', 'dev-zero', 'directory', 'sparse-4gb'):
                with self.subTest(release=r.binary, kind=kind):
                    cwd = self.workdir()
                    if r.book_in_ini:
                        with open(os.path.join(cwd, r.ini), 'w') as f:
                            f.write(r.book_in_ini)
                    make(os.path.join(cwd, r.book), kind)
                    s = self.start(r, cwd)
                    lines = self.uci_ready(s)
                    stream, message = r.book_missing
                    if stream == 'out':
                        self.assertIn(message, lines)
                    else:
                        self.wait_stderr(s, message)
                    if kind == 'sparse-4gb':
                        text = lines if stream == 'out' else s.stderr
                        self.assertTrue(any('too large' in l for l in text), text)
                    # The first search answers as without a book.
                    self.uci_move(s)
                    s.send('isready')
                    s.expect(r'^readyok$', timeout=ANSWER_WITHIN)

    def test_bitbase_library(self):
        for r in RELEASES:
            for kind in ('fifo', 'directory', 'dev-zero'):
                with self.subTest(release=r.binary, kind=kind):
                    cwd = self.workdir()
                    os.mkdir(os.path.join(cwd, 'egbb'))
                    make(os.path.join(cwd, 'egbb', 'egbbdll.dll'), kind)
                    with open(os.path.join(cwd, r.ini), 'w') as f:
                        f.write('egbb_path ./egbb/\n')
                    s = self.start(r, cwd)
                    lines = self.uci_ready(s)
                    self.assertIn('EgbbProbe not Loaded!', lines)
                    self.uci_move(s)

    def test_epd_suite(self):
        # xboard "test 5" reads c:\chess\epd\undermined.epd in both releases.
        suite = './chess/epd/undermined.epd'
        for r in RELEASES:
            for kind in ('directory', 'fifo', 'dev-zero'):
                with self.subTest(release=r.binary, kind=kind):
                    cwd = self.workdir()
                    os.makedirs(os.path.join(cwd, 'chess', 'epd'))
                    make(os.path.join(cwd, suite), kind)
                    s = self.start(r, cwd)
                    s.send('xboard')
                    s.send('st 1')
                    s.send('test 5')
                    s.expect(r'^cannot open file: %s$' % re.escape(suite), timeout=ANSWER_WITHIN)
                    # Still there, and still playing.
                    s.send('new')
                    s.send('st 1')
                    s.send('e2e4')
                    s.expect(r'^move [a-h][1-8][a-h][1-8]', timeout=ANSWER_WITHIN)
                    self.assertFalse(any('my_file_read_line' in l for l in s.stderr), s.stderr)
                    self.assertIsNone(s.proc.poll())

    def test_pgn_of_create(self):
        for kind in ('fifo', 'dev-null', 'directory'):
            with self.subTest(release='vesk200', kind=kind):
                cwd = self.workdir()
                with open(os.path.join(cwd, 'Vesk200.ini'), 'w') as f:
                    f.write('book_path out.bin\n')
                make(os.path.join(cwd, 'games.pgn'), kind)
                s = self.start(RELEASES[0], cwd)
                s.send('create\ngames.pgn')
                s.expect(r'cannot open file: games.pgn$', timeout=ANSWER_WITHIN)
                # No database was written.
                self.ends_with_code(s, code=1)
                self.assertFalse(os.path.exists(os.path.join(cwd, 'out.bin')))
            with self.subTest(release='vesk194a', kind=kind):
                cwd = self.workdir()
                make(os.path.join(cwd, 'games.pgn'), kind)
                s = self.start(RELEASES[1], cwd)
                s.send('create games.pgn\n10\n3\ny')
                s.expect(r'Error opening file: games.pgn$', timeout=ANSWER_WITHIN)
                self.ends_with_code(s)

    def test_database_written_by_create(self):
        # vesk200's builder writes to book_path: a FIFO there is no file to
        # write, and nothing waits for a reader.
        cwd = self.workdir()
        with open(os.path.join(cwd, 'Vesk200.ini'), 'w') as f:
            f.write('book_path out.bin\n')
        with open(os.path.join(cwd, 'games.pgn'), 'w') as f:
            f.write('[Result "1-0"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n')
        make(os.path.join(cwd, 'out.bin'), 'fifo')
        s = self.start(RELEASES[0], cwd)
        # Said before the dialogue, which is not started.
        s.send('create')
        _, lines = s.expect(r'error opening file "out.bin"for writing\.$', timeout=ANSWER_WITHIN)
        self.assertFalse(any('book creation' in l for l in lines), lines)
        self.ends_with_code(s, code=1)


if __name__ == '__main__':
    unittest.main()
