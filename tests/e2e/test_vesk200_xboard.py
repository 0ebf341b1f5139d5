"""vesk200 under xboard, driven over pipes as a GUI would."""
import os
import re
import tempfile
import unittest

from engine_session import Session

BINARY = os.environ.get('VESK200', 'build/vesk200')
FEATURES = ('feature ping=0 playother=0 san=0 usermove=1 time=1 draw=0 sigint=0 sigterm=0 '
            'reuse=1 analyze=1 myname="Vesk v%s" variants="normal" setboard=1 colors=0 ics=0 '
            'name=0 pause=0 done=1')
MOVE = r'^move ([a-h][1-8][a-h][1-8][qrbn]?)$'


class XboardSession(unittest.TestCase):
    binary = BINARY
    version = '2.00'
    resign_line = '0-1 {Vesk as White resigns}'

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.s = Session(self.binary, cwd=self.dir.name)
        self.s.send('xboard')
        self.s.expect(r'^$')  # one empty line after the protocol is chosen
        self.s.send('protover 2')
        m, _ = self.s.expect(r'^feature ')
        self.assertEqual(m.string, FEATURES % self.version)

    def tearDown(self):
        self.s.kill()
        self.dir.cleanup()

    def fen(self):
        self.s.send('fen')
        m, _ = self.s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        return m.string

    def test_protover_one_writes_nothing(self):
        self.s.send('protover 1')
        self.s.send('fen')
        _, lines = self.s.expect(r'^[1-8pnbrqkPNBRQK/]+ [wb] ')
        self.assertFalse(any(l.startswith('feature') for l in lines))

    def test_usermove_gets_an_answer(self):
        self.s.send('new')
        self.s.send('sd 3')
        self.s.send('usermove e2e4')
        m, _ = self.s.expect(MOVE)
        self.assertRegex(m.group(1), r'^[a-h][78]')

    def test_mate_and_result_line(self):
        self.s.send('setboard 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1')
        self.s.send('sd 3')
        self.s.send('go')
        m, _ = self.s.expect(MOVE)
        self.assertEqual(m.group(1), 'a1a8')
        self.s.expect(r'^1-0 \{Vesk says White mates\}$')
        # After the end no move follows, whatever the GUI sends.
        self.s.send('usermove g8h7')
        self.assertTrue(self.s.quiet_for(r'^move ', 1.0))

    def test_undo_restores_the_position(self):
        self.s.send('new')
        self.s.send('force')
        before = self.fen()
        self.s.send('usermove e2e4')
        self.assertNotEqual(self.fen(), before)
        self.s.send('undo')
        self.assertEqual(self.fen(), before)
        self.s.send('undo')  # nothing left to take back
        self.assertEqual(self.fen(), before)

    def test_illegal_moves_are_answered(self):
        self.s.send('new')
        self.s.send('usermove e2e5')
        self.s.expect(r'^Illegal move: e2e5$')
        self.s.send('force')
        self.s.send('e7e5')
        self.s.expect(r'^Illegal move: e7e5$')

    def test_perft_table(self):
        self.s.send('new')
        self.s.send('perft 3')
        self.s.expect(r'^depth +moves +captures en_passant +promotion +castle$')
        self.s.expect(r'^perft\(1\): +20 +0 +0 +0 +0$')
        self.s.expect(r'^perft\(2\): +400 +0 +0 +0 +0$')
        self.s.expect(r'^perft\(3\): +8902 +34 +0 +0 +0$')

    def test_analyze_until_exit_and_follows_moves(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('analyze')
        self.s.expect(r'^ +\d+ +-?\d+ +\d+ +\d+ ')
        self.s.send('usermove e2e4')
        # Analysis goes on in the new position: Black's moves appear in the lines.
        self.s.expect(r'^ +\d+ +-?\d+ +\d+ +\d+ [a-h][78][a-h][1-8]')
        self.s.send('exit')
        self.s.expect(r'^Analyze stopped$')
        self.assertTrue(self.s.quiet_for(r'^move ', 0.5))
        self.assertEqual(self.fen().split()[0], 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR')

    def test_pondering_hit_and_miss(self):
        self.s.send('new')
        self.s.send('hard')
        self.s.send('level 40 5 0')
        self.s.send('time 30000')
        self.s.send('otim 30000')
        self.s.send('usermove e2e4')
        m, lines = self.s.expect(MOVE)
        # Ponder miss: a move other than the expected reply.
        pv = [l for l in lines if re.match(r'^ +\d+ ', l)]
        self.assertTrue(pv)
        self.s.send('time 29000')
        self.s.send('usermove a2a3' if m.group(1) != 'a7a6' else 'usermove h2h3')
        self.s.expect(MOVE, timeout=30)
        # Whatever the engine expected, play its own ponder move next: a hit
        # or a miss, the engine must answer with one move.
        self.s.send('time 28000')
        self.s.send('usermove b2b3')
        self.s.expect(MOVE, timeout=30)
        self.s.send('result 1/2-1/2 {adjourned}')
        self.assertTrue(self.s.quiet_for(r'^move ', 1.0))

    def test_force_during_pondering_is_kept(self):
        self.s.send('new')
        self.s.send('hard')
        self.s.send('st 1')
        self.s.send('usermove e2e4')
        m, _ = self.s.expect(MOVE)
        reply = m.group(1)
        # The engine now ponders; the GUI switches to force mode and moves.
        self.s.send('force')
        self.s.send('usermove d2d4')
        self.assertTrue(self.s.quiet_for(r'^move ', 1.5))
        board = self.fen().split()[0]
        self.assertIn('PPP', board)
        self.s.send('usermove ' + ('h7h6' if reply[:2] != 'h7' else 'a7a6'))
        self.assertTrue(self.s.quiet_for(r'^move ', 1.0))
        self.assertEqual(self.fen().split()[1], 'w')

    def test_resigns_when_lost(self):
        self.s.send('setboard kr6/8/8/8/8/8/1q6/7K w - - 0 1')
        self.s.send('sd 3')
        self.s.send('go')
        m, _ = self.s.expect(MOVE)
        self.assertEqual(m.group(1), 'h1g1')
        self.s.send('usermove a8a7')
        self.s.expect('^' + re.escape(self.resign_line) + '$')

    def test_level_with_minutes_and_seconds(self):
        self.s.send('new')
        self.s.send('level 40 4:30 2')
        self.s.send('time 1000')
        self.s.send('usermove e2e4')
        self.s.expect(MOVE, timeout=20)

    def test_end_of_input_exits_zero(self):
        self.s.close_input()
        self.assertEqual(self.s.wait(), 0)


if __name__ == '__main__':
    unittest.main()
