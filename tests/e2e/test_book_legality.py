"""vesk200 with an opening database of one record that names a move the
move generator produces but that is not legal where it stands: the engine
passes it over and plays a legal move.

Each record is 16 bytes as the database holds them (key, games, white wins,
black wins, draws, little-endian).
"""
import os
import re
import tempfile
import unittest

from engine_session import Session

VESK200 = os.environ.get('VESK200', 'build/vesk200')

# After 1. e4 d6 2. Bb5+: names h7h5 while Black is in check.
H7H5_IN_CHECK = bytes.fromhex('8f15494a7544f27c6400320032000000')
# After 1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. Ke2 Nf6 5. Ke1 Ng8: names e1g1,
# castling after the king has moved.
E1G1_AFTER_KING_MOVED = bytes.fromhex('d2b125a40e6bc1fb6400320032000000')

CASTLING_GAME = 'e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1e2 g8f6 e2e1 f6g8'.split()


class BookLegality(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.sessions = []

    def tearDown(self):
        for s in self.sessions:
            s.kill()
        self.dir.cleanup()

    def start(self, record):
        with open(os.path.join(self.dir.name, 'Vesk200.ini'), 'w') as f:
            f.write('book_path book.bin\n')
        with open(os.path.join(self.dir.name, 'book.bin'), 'wb') as f:
            f.write(record)
        s = Session(VESK200, cwd=self.dir.name)
        self.sessions.append(s)
        return s

    def test_no_book_move_out_of_check_that_leaves_the_king_attacked(self):
        s = self.start(H7H5_IN_CHECK)
        s.send('uci')
        s.expect(r'^uciok$')
        s.send('isready')
        _, lines = s.expect(r'^readyok$')
        self.assertIn('Opening database: 1 moves', lines)
        s.send('position startpos moves e2e4 d7d6 f1b5')
        s.send('go depth 3')
        m, _ = s.expect(r'^bestmove (\S+)')
        # The only moves out of the bishop's check.
        self.assertIn(m.group(1), {'c7c6', 'b8c6', 'b8d7', 'c8d7', 'd8d7'})

    def test_no_castling_after_the_king_has_moved(self):
        s = self.start(E1G1_AFTER_KING_MOVED)
        for line in ['xboard', 'new', 'force'] + CASTLING_GAME + ['st 1', 'go']:
            s.send(line)
        m, lines = s.expect(r'^move (\S+)$', timeout=30)
        move = m.group(1)
        self.assertNotIn(move, ('e1g1', 'e1c1'))
        # The engine's board still matches the interface's: it takes the
        # next move and answers it.
        s.send('force')
        s.send('fen')
        fen, after = s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertFalse(any('illegal' in l.lower() for l in lines + after), lines + after)
        self.assertRegex(fen.string, r'^\S+ b (kq|-) ')

        # An interface's referee: a second engine given the same game takes
        # the move as a legal one.
        referee = Session(VESK200, cwd=self.dir.name)
        self.sessions.append(referee)
        for line in ['xboard', 'new', 'force'] + CASTLING_GAME + [move, 'fen']:
            referee.send(line)
        ref_fen, ref_lines = referee.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertFalse(any(l.startswith('Illegal move') for l in ref_lines), ref_lines)
        self.assertEqual(ref_fen.string.split()[:2], fen.string.split()[:2])


if __name__ == '__main__':
    unittest.main()
