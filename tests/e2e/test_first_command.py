"""vesk200 and vesk194a before a protocol is chosen: lines that choose
nothing are passed over, and "create" (the book dialogue) says what it
cannot do before it asks, takes one answer a line, and tells by its exit
code whether a database was written."""
import os
import tempfile
import unittest

from engine_session import Session

VESK200 = os.environ.get('VESK200', 'build/vesk200')
VESK194A = os.environ.get('VESK194A', 'build/vesk194a')
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOK_PGN = os.path.join(SOURCE, 'data', 'r185_book_games.pgn')
HEAD_200 = 'book creation.'


class FirstCommand(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.sessions = []

    def tearDown(self):
        for s in self.sessions:
            s.kill()
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def run_engine(self, binary, lines):
        """Runs the engine on these lines of input to its end: its output
        lines and its exit code."""
        s = Session(binary, cwd=self.dir.name)
        self.sessions.append(s)
        for line in lines:
            s.send(line)
        s.close_input()
        code = s.wait(30)
        while s.read(10) is not None:
            pass
        return s.seen, code

    def test_lines_before_the_protocol_are_passed_over(self):
        for binary in (VESK200, VESK194A):
            with self.subTest(binary=binary):
                s = Session(binary, cwd=self.dir.name)
                self.sessions.append(s)
                for line in ('hello', 'e2e4', 'go', 'isready', 'protover 2'):
                    s.send(line)
                s.send('uci')
                _, lines = s.expect(r'^uciok$', timeout=10)
                self.assertFalse(any(l.startswith(('readyok', 'feature', 'bestmove', 'move'))
                                     for l in lines), lines)

    def test_create_of_vesk200(self):
        with open(self.path('star.pgn'), 'w') as f:
            f.write('[Result "*"]\n\n1. e4 *\n')
        os.mkdir(self.path('folder.bin'))
        answers = ['2', '1000', '1']
        cases = [
            # ini, PGN, says, dialogue started, exit code, records in out.bin after
            (None, BOOK_PGN, 'no book_path in Vesk200.ini: there is no file to write the '
             'opening database to.', False, 1, None),
            ('book_path folder.bin', BOOK_PGN, 'error opening file "folder.bin"for writing.',
             False, 1, None),
            ('book_path out.bin', BOOK_PGN, 'moves = 13', True, 0, 13),
            ('book_path out.bin', self.path('none.pgn'),
             'cannot open file: ' + self.path('none.pgn'), True, 1, 13),
            ('book_path out.bin', self.path('star.pgn'), None, True, 1, 13),
        ]
        for ini, pgn, says, dialogue, code, records in cases:
            with self.subTest(ini=ini, pgn=pgn):
                if os.path.exists(self.path('Vesk200.ini')):
                    os.remove(self.path('Vesk200.ini'))
                if ini:
                    with open(self.path('Vesk200.ini'), 'w') as f:
                        f.write(ini + '\n')
                lines = ['create', pgn] + (['0', '1000', '1'] if 'star' in pgn else answers)
                out, got = self.run_engine(VESK200, lines)
                self.assertEqual(got, code, out)
                if says:
                    self.assertIn(says, out)
                else:  # after the spinner, on its line
                    self.assertTrue(any(l.endswith('no move recorded: "out.bin" is left as it was')
                                        for l in out), out)
                self.assertEqual(HEAD_200 in out, dialogue, out)
                if records is None:
                    self.assertFalse(os.path.exists(self.path('out.bin')))
                else:
                    self.assertEqual(os.path.getsize(self.path('out.bin')), 16 * records)

    def test_create_of_vesk194a_takes_one_answer_a_line_and_writes_nothing(self):
        with open(self.path('Vesk194.bok'), 'wb') as f:
            f.write(b'\1' * 48)
        out, code = self.run_engine(VESK194A, ['create ' + BOOK_PGN, 'abc', '3 games', '', 'n',
                                               'uci'])
        self.assertEqual(code, 0)
        said = ' '.join(out)
        self.assertIn('Max depth = 10 plies', said)
        self.assertIn('Minimum games permove = 3', said)
        self.assertIn('Draw games are not countered', said)
        self.assertIn('book_moves = 0', said)
        # The process ends after the dialogue: "uci" was never read.
        self.assertNotIn('uciok', out)
        self.assertEqual(os.path.getsize(self.path('Vesk194.bok')), 48)


if __name__ == '__main__':
    unittest.main()
