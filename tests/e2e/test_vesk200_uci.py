"""vesk200 under UCI, driven over pipes as a GUI would."""
import os
import re
import tempfile
import unittest

from engine_session import Session

BINARY = os.environ.get('VESK200', 'build/vesk200')


class UciSession(unittest.TestCase):
    binary = BINARY
    version = '2.00'
    book_file = 'Vesk198.bin'

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.s = Session(self.binary, cwd=self.dir.name)
        self.s.send('uci')
        _, self.handshake = self.s.expect(r'^uciok$')

    def tearDown(self):
        self.s.kill()
        self.dir.cleanup()

    def ready(self):
        self.s.send('isready')
        self.s.expect(r'^readyok$')

    def test_identification_and_options(self):
        self.assertEqual(self.handshake[-7:], [
            'id name Vesk v' + self.version,
            'id author Quentor Halvik Drusse',
            'option name Hash type spin default 32 min 1 max 128',
            'option name Ponder type check default false',
            'option name OwnBook type check default true',
            'option name BookFile type string default ' + self.book_file,
            'uciok',
        ])
        self.ready()
        self.assertIn('EgbbProbe not Loaded!', self.s.seen)

    def test_mate_in_one(self):
        self.ready()
        self.s.send('position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1')
        self.s.send('go depth 2')
        _, lines = self.s.expect(r'^bestmove ')
        self.assertTrue(any(' score mate 1 ' in l for l in lines), lines)
        self.assertEqual(lines[-1].split()[:2], ['bestmove', 'a1a8'])

    def test_depth_three_prints_each_iteration(self):
        self.ready()
        self.s.send('position startpos')
        self.s.send('go depth 3')
        _, lines = self.s.expect(r'^bestmove ')
        depths = [int(m.group(1)) for m in (re.match(r'^info depth (\d+) seldepth \d+ time', l)
                                            for l in lines) if m]
        self.assertEqual(depths, [1, 2, 3])
        self.assertRegex(lines[-1], r'^bestmove [a-h][1-8][a-h][1-8] ponder [a-h][1-8][a-h][1-8]$')

    def test_movetime_answers(self):
        self.ready()
        self.s.send('position startpos moves e2e4 e7e5')
        self.s.send('go movetime 1000')
        self.s.expect(r'^bestmove [a-h][1-8][a-h][1-8]', timeout=10)

    def test_infinite_waits_for_stop_and_isready_answers_meanwhile(self):
        self.ready()
        self.s.send('position startpos')
        self.s.send('go infinite')
        self.s.expect(r'^info depth 1 ')
        self.s.send('isready')
        self.s.expect(r'^readyok$', timeout=5)
        self.assertTrue(self.s.quiet_for(r'^bestmove', 1.0))
        self.s.send('stop')
        self.s.expect(r'^bestmove [a-h][1-8][a-h][1-8]', timeout=10)

    def test_ponder_then_ponderhit(self):
        self.ready()
        self.s.send('setoption name Ponder value true')
        self.s.send('position startpos moves e2e4')
        self.s.send('go ponder wtime 5000 btime 5000')
        self.s.expect(r'^info depth 2 ')
        self.assertTrue(self.s.quiet_for(r'^bestmove', 0.5))
        self.s.send('ponderhit')
        self.s.expect(r'^bestmove [a-h][1-8][a-h][1-8]', timeout=15)

    def test_stop_after_infinite_search_ended_sends_bestmove(self):
        self.ready()
        self.s.send('position fen 7k/8/8/8/8/8/8/K6R b - - 0 1')
        self.s.send('go infinite')
        self.s.expect(r'^info depth 1 ')
        self.s.send('stop')
        self.s.expect(r'^bestmove ', timeout=10)

    def test_root_in_check_and_single_reply_answer_promptly(self):
        self.ready()
        # In check with one legal move.
        self.s.send('position fen 7k/8/8/8/8/8/6r1/7K w - - 0 1')
        self.s.send('go wtime 10000 btime 10000')
        self.s.expect(r'^bestmove h1g2', timeout=10)
        # Mated: no move at all.
        self.s.send('position fen 7k/8/8/8/8/8/5PPP/3r2K1 w - - 0 1')
        self.s.send('go depth 5')
        self.s.expect(r'^bestmove 0000$', timeout=10)

    def test_position_before_isready_is_kept(self):
        self.s.send('position startpos moves e2e4 e7e5 g1f3')
        self.s.send('go depth 1')
        _, lines = self.s.expect(r'^bestmove ')
        # Black to move: the answer is a Black move.
        self.assertRegex(lines[-1], r'^bestmove [a-h][78][a-h][1-8]')

    def test_illegal_fen_is_refused_and_leaves_no_position(self):
        self.ready()
        self.s.send('position fen 8/8/8/8/8/8/8/8 w - - 0 1')
        self.s.expect(r'^info string illegal position')
        self.s.send('go depth 1')
        self.s.expect(r'^bestmove 0000$')

    def test_quit_and_end_of_input_exit_zero(self):
        self.ready()
        self.s.send('quit')
        self.assertEqual(self.s.wait(), 0)
        t = Session(self.binary, cwd=self.dir.name)
        t.send('uci')
        t.expect('^uciok$')
        t.close_input()
        self.assertEqual(t.wait(), 0)


if __name__ == '__main__':
    unittest.main()
