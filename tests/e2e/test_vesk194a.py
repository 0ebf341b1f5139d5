"""vesk194a under UCI and xboard: the 2.00 sessions with its own texts, and
what release 1.94a answers differently."""
import os
import re
import tempfile
import unittest

from engine_session import Session
import test_vesk200_uci
import test_vesk200_xboard

BINARY = os.environ.get('VESK194A', 'build/vesk194a')


class Uci194a(test_vesk200_uci.UciSession):
    binary = BINARY
    version = '1.94a'
    book_file = 'Vesk193.bok'

    def test_depth_three_prints_each_iteration(self):
        self.ready()
        self.s.send('position startpos')
        self.s.send('go depth 3')
        _, lines = self.s.expect(r'^bestmove ')
        self.assertTrue(any(re.match(r'^info depth 3 seldepth \d+ score ', l) for l in lines), lines)
        self.assertRegex(lines[-1], r'^bestmove [a-h][1-8][a-h][1-8]')

    def test_lazy_initialisation_texts(self):
        self.s.send('isready')
        _, lines = self.s.expect(r'^readyok$')
        self.assertIn('target hash size = 32', lines)
        self.assertIn('EgbbProbe not Loaded!', lines)
        self.s.expect_stderr('^' + re.escape('"Vesk194.ini" not found.') + '$')
        self.s.expect_stderr('^' + re.escape('"Vesk194.bok" not found.') + '$')

    def test_go_reports_the_clock(self):
        self.ready()
        self.s.send('position startpos')
        self.s.send('go wtime 60000 btime 60000')
        self.s.expect(r'^time = 60$')
        self.s.expect(r'^bestmove ', timeout=30)
        self.s.send('go depth 1')
        self.s.expect(r'^time = -1$')
        self.s.expect(r'^bestmove ')


class Xboard194a(test_vesk200_xboard.XboardSession):
    binary = BINARY
    version = '1.94a'
    resign_line = '0-1 {Vesk as White resigns}'

    def test_perft_table(self):
        # 1.94a ignores "perft".
        self.s.send('new')
        self.s.send('perft 3')
        self.s.send('fen')
        _, lines = self.s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertFalse(any(l.startswith('perft(') for l in lines))

    def test_ping_computer_and_eval(self):
        self.s.send('ping 7')
        self.s.expect(r'^pong 7$')
        self.s.send('computer')
        self.s.expect(r'^Vesk says "Hi!"$')
        self.s.send('new')
        self.s.send('eval')
        self.s.expect(r'^score = -?\d+$')

    def test_san_and_dir(self):
        self.s.send('new')
        self.s.send('san Nf3')
        self.s.send('fen')
        m, _ = self.s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertTrue(m.string.startswith('rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b'))
        self.s.send('san Qh5')
        self.s.expect(r'^illegal san$')
        self.s.send('dir 0 63')
        self.s.expect(r'^from = 0 to = 63$')
        self.s.send('dir 0 99')
        self.s.send('fen')
        _, lines = self.s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertFalse(any(l.startswith('from = 0 to = 99') for l in lines))

    def test_resigns_when_lost(self):
        self.s.send('setboard kr6/8/8/8/8/8/1q6/7K w - - 0 1')
        self.s.send('sd 3')
        self.s.send('go')
        m, _ = self.s.expect(r'^move ([a-h][1-8][a-h][1-8])$')
        self.assertEqual(m.group(1), 'h1g1')
        self.s.send('usermove a8a7')
        m, _ = self.s.expect(r'^last value = (-?\d+)$')
        self.assertLessEqual(int(m.group(1)), -800)
        self.s.expect(r'^0-1 \{Vesk as White resigns\}$')


if __name__ == '__main__':
    unittest.main()
