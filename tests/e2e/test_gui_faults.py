"""What a GUI user met in vesk200 and vesk194a, session by session: each test
drives an engine over pipes as a GUI does and shows one fault mended.  Every
test runs against both engines (the shared shell serves both)."""
import os
import re
import tempfile
import time
import unittest

from engine_session import Session

VESK200 = os.environ.get('VESK200', 'build/vesk200')
VESK194A = os.environ.get('VESK194A', 'build/vesk194a')
MOVE = r'^move ([a-h][1-8][a-h][1-8][qrbn]?)$'
THINKING = r'^ *\d+ +-?\d+ +\d+ +\d+ '
FEN = r'^[1-8pnbrqkPNBRQK/]+ [wb] '
START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq'
AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq'
DRAW_CLAIM = '1/2-1/2 {Vesk: insufficient material}'


def wait_stderr(session, pattern, timeout=10.0):
    """Waits until a standard-error line matches; the reader runs apart."""
    rx = re.compile(pattern)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(rx.search(l) for l in list(session.stderr)):
            return
        time.sleep(0.05)
    raise AssertionError('no standard-error line matching %r; got %r'
                         % (pattern, session.stderr[-10:]))


class EngineTest:
    """Sessions against `binary`; made into test cases per engine below."""
    binary = None

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.s = Session(self.binary, cwd=self.dir.name)

    def tearDown(self):
        self.s.kill()
        self.dir.cleanup()


class XboardFaults(EngineTest):
    """xboard sessions."""

    def setUp(self):
        super().setUp()
        self.s.send('xboard')
        self.s.expect(r'^$')
        self.s.send('protover 2')
        self.s.expect(r'^feature ')

    def fen(self):
        self.s.send('fen')
        m, lines = self.s.expect(FEN)
        return m.string, lines

    # 1. "exit" ends the analysis and its endless search: "go" moves again.
    def test_exit_ends_analysis_then_go_moves(self):
        self.s.send('new')
        self.s.send('st 1')
        self.s.send('analyze')
        self.s.expect(THINKING)
        self.s.send('exit')
        self.s.expect(r'^Analyze stopped$')
        self.s.send('go')
        self.s.expect(MOVE, timeout=15)

    # 2. "time" and "otim" leave a fixed time per move alone, and so does
    # "setboard": with 1000 s on the clock "st 1" still answers in a second
    # or so (as for 30 moves it would think for half a minute and more).
    def test_st_outlives_time_otim_and_setboard(self):
        self.s.send('new')
        self.s.send('st 1')
        self.s.send('time 100000')
        self.s.send('otim 100000')
        self.s.send('usermove e2e4')
        self.s.expect(MOVE, timeout=12)
        self.s.send('setboard r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3')
        self.s.send('time 100000')
        self.s.send('otim 100000')
        self.s.send('go')
        self.s.expect(MOVE, timeout=12)

    # 3. "fen" and "display" during a search show the game's position.
    def test_fen_and_display_during_analysis_show_the_game(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('analyze')
        self.s.expect(THINKING)
        self.s.send('usermove e2e4')
        self.s.expect(THINKING + r'[a-h][78][a-h][1-8]')  # Black's moves: e4 is played
        for _ in range(5):
            time.sleep(0.1)
            fen, _ = self.fen()
            self.assertTrue(fen.startswith(AFTER_E4), fen)
        self.s.send('display')
        _, lines = self.s.expect(r'^ +1  \|')
        self.assertIn('    4  |   | . |   | . | P | . |   | . |', lines)
        self.assertIn('    2  | P | P | P | P |   | P | P | P |', lines)
        self.s.send('exit')
        self.s.expect(r'^Analyze stopped$')

    def test_fen_while_pondering_shows_the_game_not_the_expected_reply(self):
        self.s.send('new')
        self.s.send('hard')
        self.s.send('st 1')
        self.s.send('usermove e2e4')
        self.s.expect(MOVE, timeout=12)
        time.sleep(0.3)  # the ponder search runs on the expected reply
        pondering, _ = self.fen()
        self.assertRegex(pondering, r'^\S+ w ')
        self.s.send('result 1/2-1/2 {adjourned}')  # the expected reply is taken back
        after, _ = self.fen()
        self.assertEqual(pondering, after)

    # 4. After a refused position there is none: no move until a valid one.
    def test_refused_setboard_leaves_no_position(self):
        self.s.send('new')
        self.s.send('sd 2')
        self.s.send('result 1-0 {a game ended}')  # a new set-up starts anew, refused or not
        for bad in ('hello world', '8/8/8/8/8/8/8/8 w - - 0 1'):
            self.s.send('setboard ' + bad)
            self.s.expect(r'^tellusererror Illegal position$')
            self.s.send('go')
            self.s.expect(r'^Error \(no position\): go$')
            self.s.send('usermove e2e4')
            self.s.expect(r'^Illegal move \(no position\): e2e4$')
            self.s.send('fen')
            self.s.expect(r'^Error \(no position\): fen$')
        self.s.send('analyze')
        self.s.expect(r'^Error \(no position\): analyze$')
        # The waiting analysis starts with the next valid position.
        self.s.send('setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1')
        self.s.expect(THINKING)
        self.s.send('exit')
        self.s.expect(r'^Analyze stopped$')
        self.s.send('sd 2')  # "setboard" cleared the depth limit
        self.s.send('go')
        m, _ = self.s.expect(MOVE, timeout=15)
        self.assertRegex(m.group(1), r'^e[12]')
        # "new" is a valid position too.
        self.s.send('setboard hello world')
        self.s.send('new')
        self.assertTrue(self.fen()[0].startswith(START))

    # 5. An over-long line is one line: refused whole, its tail never runs.
    def test_over_long_line_is_one_line(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('x' * 255 + 'e2e4')
        self.s.send('x' * 247 + 'usermove e2e4')
        fen, _ = self.fen()
        self.assertTrue(fen.startswith(START), fen)
        wait_stderr(self.s, r'^line of 259 characters ignored: longer than 255$')
        wait_stderr(self.s, r'^line of 260 characters ignored: longer than 255$')
        self.s.send('e2e4')  # a line of its own still plays
        self.assertTrue(self.fen()[0].startswith(AFTER_E4))

    # 8. The insufficient-material claim only where no mate is possible.
    def test_insufficient_material_claims(self):
        rows = [
            # position, White's capture, claimed
            ('4k3/8/8/8/8/8/8/3nK3 w - - 0 1', 'e1d1', True),       # bare kings
            ('4k3/8/8/8/8/8/6n1/4K2B w - - 0 1', 'h1g2', True),     # bishop against bare king
            ('4kb2/8/8/8/8/8/3n4/2B1K3 w - - 0 1', 'c1d2', True),   # bishops on one colour
            ('4kb2/8/8/8/8/8/4n3/4KB2 w - - 0 1', 'f1e2', False),   # bishops on both colours
            ('4k3/8/8/8/8/8/5n2/4KNN1 w - - 0 1', 'e1f2', False),   # two knights
            ('4kn2/8/8/8/8/8/5r2/4KB2 w - - 0 1', 'e1f2', False),   # bishop against knight
            ('4kn2/8/8/8/8/8/5r2/4KN2 w - - 0 1', 'e1f2', False),   # knight against knight
        ]
        for fen, move, claimed in rows:
            with self.subTest(fen=fen):
                self.s.send('setboard ' + fen)
                self.s.send(move)  # a bare move in force mode: played and adjudicated
                _, lines = self.fen()
                self.assertEqual(DRAW_CLAIM in lines, claimed, lines)
                self.assertTrue(self.fen()[0].split()[1] == 'b')


class UciFaults(EngineTest):
    """UCI sessions."""

    def setUp(self):
        super().setUp()
        self.s.send('uci')
        self.s.expect(r'^uciok$')
        self.s.send('isready')
        self.s.expect(r'^readyok$')

    def iterations(self, lines):
        """The completed iterations (1.94a numbers its first 0, 2.00 1)."""
        rx = re.compile(r'^info depth (\d+) seldepth \d+ time ')
        return len([l for l in lines if rx.match(l)])

    # 4. A refused position: "bestmove 0000" until a valid one arrives.
    def test_refused_position_answers_null_move(self):
        self.s.send('position fen 8/8/8/8/8/8/8/8 w - - 0 1')
        self.s.expect(r'^info string illegal position')
        self.s.send('go depth 4')
        self.s.expect(r'^bestmove 0000$', timeout=10)
        self.s.send('position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves e1e2')  # refused whole
        self.s.send('position fen 8/8/8/8/8/8/8/8 w - - 0 1 moves e2e4')
        self.s.send('go infinite')
        self.assertTrue(self.s.quiet_for(r'^bestmove', 0.5))
        self.s.send('stop')
        self.s.expect(r'^bestmove 0000$', timeout=10)
        self.s.send('position startpos moves e2e4')
        self.s.send('go depth 1')
        self.s.expect(r'^bestmove [a-h][78][a-h][1-8]', timeout=10)

    # 5. An over-long line under UCI is refused whole too.
    def test_over_long_line_is_one_line(self):
        self.s.send('x' * 65535 + 'quit')
        wait_stderr(self.s, r'^line of 65539 characters ignored: longer than 65535$')
        self.s.send('isready')
        self.s.expect(r'^readyok$')

    # 6. Clock values below zero count as zero: one iteration, then the answer.
    def test_negative_clock_values_count_as_zero(self):
        for go in ('go wtime -5000 btime -5000', 'go movetime -5'):
            with self.subTest(go=go):
                self.s.send('position startpos')
                self.s.send(go)
                _, lines = self.s.expect(r'^bestmove [a-h][1-8][a-h][1-8]', timeout=10)
                self.assertEqual(self.iterations(lines), 1)

    # 7. The words after "searchmoves" are read on: the depth still counts.
    def test_limits_after_searchmoves_count(self):
        self.s.send('position startpos')
        self.s.send('go searchmoves e2e4 d2d4 depth 2')
        _, lines = self.s.expect(r'^bestmove [a-h][1-8][a-h][1-8]', timeout=10)
        self.assertEqual(self.iterations(lines), 2)


class FirstCommandFaults(EngineTest):
    # 5. The first-command loop reads whole lines too: the tail of an
    # over-long line never selects a protocol.
    def test_over_long_line_selects_nothing(self):
        self.s.send('x' * 255 + 'uci')
        self.s.send('xboard')
        self.s.expect(r'^$')
        self.s.send('protover 2')
        self.s.expect(r'^feature ')
        self.assertNotIn('uciok', self.s.seen)
        wait_stderr(self.s, r'^line of 258 characters ignored: longer than 255$')


def engine_suites(name, binary):
    for base in (XboardFaults, UciFaults, FirstCommandFaults):
        cls = type(base.__name__ + '_' + name, (base, unittest.TestCase), {'binary': binary})
        globals()[cls.__name__] = cls


engine_suites('vesk200', VESK200)
engine_suites('vesk194a', VESK194A)

if __name__ == '__main__':
    unittest.main()
