"""vesk161 over pipes: the sessions of shell_sessions.py that 1.61 shares
with the newer console engines, and what 1.61 does its own way: no hash
line, empty lines skipped, force mode at start, its feature line, its "."
status lines, "enprise", "epd" and "vepd", its game-end texts, its
pondering ("hint: ..."), and its UCI."""
import dataclasses
import os
import re
import unittest

import shell_sessions
from engine_session import Session
from shell_sessions import BOOK_PGN, FEN_LINE, MOVE, START, unprompted


@dataclasses.dataclass(frozen=True)
class Release161(shell_sessions.ShellRelease):
    def features(self):
        return ('feature setboard=1 usermove=0 san=0 ping=1 ics=0 analyze=0 '
                'myname="Vesk 1.61.00"')

    def uci_identification(self):
        return ['id name Vesk 1.61.00', 'id author Halvik J Drusse',
                'option name Hash type spin default 16 min 8 max 96',
                'option name Ponder type check default true',
                'option name OwnBook type check default true', 'uciok']


R161 = Release161(
    binary=os.environ.get('VESK161', 'build/vesk161'),
    version='1.61.00',
    banner=('Vesk 1.61.00 (Winboard-UCI) ', ''),
    hash_mb=16,
    log_name='vesk.log',
    hash_line=None,
    console_move=r'^\d+\.(?:\.\.\.)?([a-h][1-8][a-h][1-8][qrbn]?)$',
    suites=0,
    dot_shows_allotment=False)
AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1'
HINT = r'^hint: ([a-h][1-8][a-h][1-8][qrbn]?)$'
SHARED_CONSOLE = shell_sessions.ConsoleSessions
SHARED_XBOARD = shell_sessions.XboardSessions


class Console(shell_sessions.EngineCase, unittest.TestCase):
    RELEASE = R161

    # What 1.61 does as the newer engines do.
    test_end_of_input_ends_the_program = SHARED_CONSOLE.test_end_of_input_ends_the_program
    test_fools_mate_and_save = SHARED_CONSOLE.test_fools_mate_and_save
    test_save_where_no_regular_file_can_be = SHARED_CONSOLE.test_save_where_no_regular_file_can_be
    test_go_after_new_answers_and_obeys_move_now = (
        SHARED_CONSOLE.test_go_after_new_answers_and_obeys_move_now)
    test_refused_position_searches_nothing = SHARED_CONSOLE.test_refused_position_searches_nothing
    test_debug_commands_take_only_squares_and_legal_moves = (
        SHARED_CONSOLE.test_debug_commands_take_only_squares_and_legal_moves)
    test_over_long_line_is_refused_whole = SHARED_CONSOLE.test_over_long_line_is_refused_whole

    def test_banner_prompt_empty_lines_and_force_mode_at_start(self):
        s = Session(self.RELEASE.binary, cwd=self.dir.name)
        try:
            self.assertEqual([s.read(10) for _ in self.RELEASE.banner], list(self.RELEASE.banner))
            s.send('version')
            m, _ = s.expect(r'1\.61\.00')
            self.assertEqual(m.string, '1.61.00 (Jan 2, 2004)')
            # An empty line is skipped: no prompt, and the program goes on.
            s.send('')
            s.send('help')
            got = [s.read(10) for _ in shell_sessions.HELP]
            self.assertEqual(got[0], 'White[1]:' + shell_sessions.HELP[0])
            self.assertEqual(got[1:], shell_sessions.HELP[1:])
            # The program starts in force mode: a move is played and not
            # answered, with no "cmd - user" line; "go" then answers it.
            s.send('e2e4')
            s.send('fen')
            m, lines = s.expect(FEN_LINE)
            self.assertEqual(m.string, 'White[1]:Black[1]:' + AFTER_E4)
            self.assertFalse(any('cmd - ' in l for l in lines), lines)
            s.send('go')
            m, _ = s.expect(self.RELEASE.console_move, timeout=30)
            self.assertTrue(m.string.endswith('1....' + m.group(1)), m.string)
            s.send('quit')
            self.assertEqual(s.wait(10), 0)
        finally:
            s.kill()

    def test_game_end_lines(self):
        # Repetition names the side to move; one minor piece each is no
        # draw (a mate can still follow).
        cases = [
            ('new', ['g1f3', 'g8f6', 'f3g1', 'f6g8'] * 2,
             r'1/2-1/2 \{draw by repetition claims by White\}$'),
            ('setboard 7k/8/8/8/8/8/8/KN4b1 w - - 0 1', ['b1c3'], None),
            ('setboard 7k/8/8/8/8/8/8/KN6 w - - 0 1', ['b1c3'],
             r'1/2-1/2 \{Vesk claims a draw: insufficient material\}$'),
            ('setboard 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1', ['f1f7'], r'1/2-1/2 \{Stalemate\}$'),
            ('setboard 7k/8/6K1/8/8/8/8/R7 w - - 0 1', ['a1a8'], r'1-0 \{White mates\}$'),
        ]
        for start, moves, end in cases:
            with self.subTest(start=start, moves=moves):
                self.s.send(start)
                self.s.send('force')
                for move in moves:
                    self.s.send(move)
                self.s.send('fen')
                _, lines = self.s.expect(FEN_LINE)
                said = [unprompted(l) for l in lines]
                if end is None:
                    self.assertFalse(any(re.match(r'^(1/2-1/2|1-0|0-1) ', l) for l in said), said)
                else:
                    self.assertTrue(any(re.match(end, l) for l in said), said)
                    self.s.send('go')
                    self.s.expect(r'game is over!$')

    def test_perft_after_a_move(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('e2e4')
        self.s.send('perft 3')
        for depth, moves in ((1, 20), (2, 600), (3, 13160)):
            m, _ = self.s.expect(r'perft\(%d\):' % depth)
            self.assertRegex(m.string, r'perft\(%d\): %d$' % (depth, moves))
        self.s.expect(r'^\d+ ms$')
        self.assertEqual(self.fen(), AFTER_E4)

    def test_status_lines_enprise_and_resign(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('e2e4')
        self.s.send('.')
        _, lines = self.s.expect(r'do: engine state  = ')
        self.assertEqual([unprompted(l) for l in lines[-5:]], [
            'do: hard          = False', 'do: computer side = Black',
            'do: turn to play  = opponent', 'do: side to play  = Black',
            'do: engine state  = Waiting'])
        cases = [
            ('enprise 28', [r'sq= 28$', r'EnPrise = -?\d+$']),
            ('enprise 64', [r'enprise: a square number from 0 to 63 is needed$']),
            ('enprise x', [r'enprise: a square number from 0 to 63 is needed$']),
        ]
        for line, answer in cases:
            with self.subTest(line=line):
                self.s.send(line)
                self.s.send('fen')
                _, lines = self.s.expect(FEN_LINE)
                said = [unprompted(l) for l in lines[:-1] if unprompted(l)]
                self.assertEqual(len(said), len(answer), said)
                for got, pattern in zip(said, answer):
                    self.assertRegex(got, pattern)
        # "resign" says only its result; then nothing is searched.
        self.s.send('resign')
        self.s.send('fen')
        _, lines = self.s.expect(FEN_LINE)
        said = [unprompted(l) for l in lines]
        self.assertIn('0-1 {White resigns}', said)  # the engine had Black
        self.assertFalse(any('while not pondering' in l for l in said), said)
        self.s.send('go')
        self.s.expect(r'game is over!$')

    def test_epd_vepd_book_and_bk(self):
        with open(self.path('two.epd'), 'w') as f:
            f.write('6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id "mate";\n'
                    '6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Ra8#;\n')
        self.s.send('st 1')
        self.s.send('epd two.epd')
        _, lines = self.s.expect(r' score: ', timeout=30)
        said = [unprompted(l) for l in lines]
        self.assertEqual([l for l in said if l.endswith(('correct', 'wrong'))],
                         ['best correct', 'avoid wrong'])
        self.assertEqual(said[-4:-1], [' total: 2', 'solved: 1', 'missed: 1'])
        self.s.expect(r'^\d+ ms$')
        self.s.send('vepd two.epd')
        self.s.send('fen')
        _, lines = self.s.expect(FEN_LINE)
        self.assertEqual(unprompted(lines[-1]), START)
        # The book built from games, then probed from the start position.
        self.s.send('book ' + BOOK_PGN)
        for answer in ('5', '1', 'y'):
            self.s.send(answer)
        m, _ = self.s.expect(r'book_moves = (\d+)$', timeout=30)
        self.assertGreater(int(m.group(1)), 0)
        self.s.send('new')
        self.s.send('bk')
        m, _ = self.s.expect(r'^(?:(?:White|Black)\[\d+\]:)*([a-h][1-8][a-h][1-8])$')
        self.assertIn(m.group(1), ('e2e4', 'd2d4'))
        self.assertEqual(self.fen(), START)

    def test_new_while_thinking_gives_the_start_position(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('e2e4')
        self.s.send('sd 40')
        self.s.send('go')
        self.s.expect(r'thinking\.\.\.$')
        self.s.send('new')
        self.assertEqual(self.fen(), START)


class Xboard(shell_sessions.EngineCase, unittest.TestCase):
    RELEASE = R161

    def setUp(self):
        super().setUp()
        self.s.send('xboard')
        self.s.send('protover 2')
        m, _ = self.s.expect(r'^feature ')
        self.assertEqual(m.string, self.RELEASE.features())

    test_protover_other_than_two = SHARED_XBOARD.test_protover_other_than_two
    test_ping_and_interrupt_signal = SHARED_XBOARD.test_ping_and_interrupt_signal

    def test_ping_is_answered_once(self):
        self.s.send('ping 7')
        self.s.send('version')
        _, lines = self.s.expect(r'^1\.61\.00 ')
        self.s.send('ping 8')
        _, more = self.s.expect(r'^pong 8$')
        self.assertEqual([l for l in lines + more if l.startswith('pong')], ['pong 7', 'pong 8'])

    def test_move_under_a_clock(self):
        self.s.send('new')
        self.s.send('level 40 1 0')
        self.s.send('e2e4')
        m, lines = self.s.expect(MOVE)
        self.assertRegex(m.group(1), r'^[a-h][78]')
        # The console's line follows "move".
        self.assertRegex(self.s.read(10), r'^1\.\.\.\.' + m.group(1) + '$')

    def engine_pondering(self):
        """A game in which the engine plays Black and then ponders on its
        hint; (the engine's move, the hint).  A search that ends with no
        expected reply ponders nothing: then another game."""
        for _ in range(4):
            self.s.send('new')
            self.s.send('hard')
            self.s.send('level 40 0 0')
            self.s.send('time 1000')
            self.s.send('otim 1000')
            self.s.send('e2e4')
            m, _ = self.s.expect(MOVE)
            self.s.send('ping 1')
            _, lines = self.s.expect(r'^pong 1$')
            hints = [re.match(HINT, l) for l in lines if re.match(HINT, l)]
            if hints:
                # The engine reads what is waiting before it ponders: the
                # opponent's move is sent only once the ponder search runs.
                if 'pondering...' not in lines:
                    self.s.expect(r'^pondering\.\.\.$')
                return m.group(1), hints[0].group(1)
        self.fail('the engine never pondered')

    def test_ponder_hit_records_both_moves(self):
        _, hint = self.engine_pondering()
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send(hint)
        self.s.expect(MOVE)
        self.s.send('force')
        self.s.send('save')
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ 3$')
        with open(self.path('Vesk.pgn')) as f:
            self.assertRegex(f.read(), r'1\. e4 \S+ 2\. \S+ \S+')

    def test_ponder_miss_plays_the_opponents_move(self):
        _, hint = self.engine_pondering()
        other = 'a2a3' if hint != 'a2a3' else 'h2h3'
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send(other)
        self.s.expect(r"^execute the opponent's move$")
        self.s.expect(MOVE)
        self.s.send('force')
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ 3$')
        self.assertIn('P', fen.split()[0].split('/')[5])  # a3 or h3 was played

    def test_commands_while_pondering_take_the_prediction_back(self):
        cases = [
            ('force', r' w [KQkq-]+ [a-h1-8-]+ \d+ 2$'),
            ('result 1-0 {White resigns}', r' w [KQkq-]+ [a-h1-8-]+ \d+ 2$'),
            ('new', '^' + re.escape(START) + '$'),
        ]
        for line, fen in cases:
            with self.subTest(line=line):
                self.engine_pondering()
                self.s.send(line)
                self.assertRegex(self.fen(), fen)

    def test_new_during_a_search_plays_nothing(self):
        self.s.send('new')
        self.s.send('sd 40')
        self.s.send('go')
        self.s.expect(r'^thinking\.\.\.$')
        self.s.send('new')
        self.assertEqual(self.fen(), START)
        self.s.send('ping 2')
        _, lines = self.s.expect(r'^pong 2$')
        self.assertFalse(any(re.match(MOVE, l) for l in lines), lines)


class Uci(shell_sessions.UciSessions, unittest.TestCase):
    RELEASE = R161

    def test_fen_ends_at_moves(self):
        self.s.send('position fen ' + AFTER_E4 + ' moves e7e5')
        self.s.send('go depth 1')
        self.bestmove()
        # The position the search had: White to move after 1. e4 e5.
        self.s.send('go depth 2')
        lines = self.bestmove()
        self.assertRegex(lines[-1], r'^bestmove [a-h][12][a-h][1-8]')


if __name__ == '__main__':
    unittest.main()
