"""Protocol sessions over pipes shared by the console engines of releases
1.61 to 1.85: their console commands, xboard and UCI, each session waiting
for the engine's answers.

A release is described by a ShellRelease (its binary and the texts it
prints); a test module makes its test classes from the mixins below, e.g.

    class Console(shell_sessions.ConsoleSessions, unittest.TestCase):
        RELEASE = R185

The mixins are not test cases themselves, so importing them runs nothing."""
import dataclasses
import os
import re
import signal
import tempfile

from engine_session import Session

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BOOK_PGN = os.path.join(SOURCE, 'data', 'r185_book_games.pgn')
START = 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'


MOVE = r'^move ([a-h][1-8][a-h][1-8][qrbn]?)$'


@dataclasses.dataclass(frozen=True)
class ShellRelease:
    binary: str             # path of the engine
    version: str            # "1.85"
    banner: tuple           # the lines before the hash line, the empty one included
    hash_mb: int            # the hash size without a Vesk.ini
    log_name: str           # the file "log" opens under <working dir>/chess/
    hash_line: str = 'hash table size %d Mb'  # printed at start with hash_mb (None: no line)
    console_move: str = MOVE  # the engine's move on the console (group 1: the move)
    suites: int = 6           # the suites of "test n"
    dot_shows_allotment: bool = True  # "." during a search prints the time limit

    def hash_pattern(self, mb=r'\d+'):
        return '^' + re.escape(self.hash_line).replace('%d', mb) + '$'

    def wait_started(self, session):
        """Reads up to the line that shows the engine has started: the
        hash line, or the banner's last line when there is no hash line."""
        if self.hash_line is None:
            session.expect('^' + re.escape(self.banner[0]) + '$')
            for _ in self.banner[1:]:
                session.read(10)
        else:
            session.expect(self.hash_pattern())

    def features(self):
        return ('feature ping=0 setboard=1 playother=0 san=0 usermove=1 time=1 draw=0 '
                'sigint=1 sigterm=1 reuse=1 analyze=0 myname="Vesk %s" colors=0 ics=0 '
                'name=0 pause=0 done=1' % self.version)

    def uci_identification(self):
        return ['id name Vesk ' + self.version, 'id author Halvik J Drusse',
                'option name Hash type spin default 32 min 8 max 96',
                'option name Ponder type check default true',
                'option name OwnBook type check default true', 'uciok']


HELP = [
    'new............Starts a new game.',
    'go.............Tells the program to compute and play a move.',
    'force..........Allows moves to be entered manually (ex: e2e4,c7c8q,e1g1)',
    'display........Displays the chessboard.',
    'nodisplay......Hides the chessboard.',
    'easy...........Disallows the program to compute continuously.',
    'hard...........Allows the program to compute continuously (xboard only)',
    'post...........Displays summary of move computation.',
    'nopost.........Prevents the display summary of move computation.',
    'bk.............Probes the opening book database.',
    'book f.........Creates a new opening book database from a set of games (pgn)',
    'bookon.........Allows the program to use its opening book.',
    'bookoff........Disallows the program to use its opening book',
    'hint...........Tells the program to suggest a move.',
    'undo...........Takes back last move.',
    'save...........Saves the current game (pgn format).',
    'setboard s.....Enters a position in fen format (s = fen string)',
    'fen............Outputs the current position (fen format)',
    'hash n.........Sets the hash table size to n Megabytes (min=8, max=64)',
    'level n m s....Sets time control to n=number of moves, m=minutes, s=seconds.',
    'sd d...........Sets the move computation to a fixed depth d.',
    'st t...........Sets the move computation to a fixed time t (seconds)',
    'perft d........Performs move generations to a depth d (number of plies)',
    'quit...........Terminates the program.',
]
PROMPT = re.compile(r'^(?:(?:White|Black)\[\d+\]:)+')
FEN_LINE = r'[1-8pnbrqkPNBRQK/]+ [wb] [KQkq-]+ [a-h1-8-]+ \d+ \d+$'


def unprompted(line):
    """A console line without the prompts printed before it."""
    return PROMPT.sub('', line)


class EngineCase:
    RELEASE = None  # a ShellRelease

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.s = Session(self.RELEASE.binary, cwd=self.dir.name)
        self.RELEASE.wait_started(self.s)

    def tearDown(self):
        self.s.kill()
        self.dir.cleanup()

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def fen(self):
        self.s.send('fen')
        m, _ = self.s.expect(FEN_LINE)
        return unprompted(m.string)

    def prompt_and_fen(self):
        """The console prompt in front of the answer to "fen", and the FEN."""
        self.s.send('fen')
        m, _ = self.s.expect(FEN_LINE)
        return PROMPT.match(m.string).group(0).split(':')[-2] + ':', unprompted(m.string)


class ConsoleSessions(EngineCase):
    def test_banner_prompt_version_and_help(self):
        s = Session(self.RELEASE.binary, cwd=self.dir.name)
        try:
            first = [s.read(10) for _ in self.RELEASE.banner]
            self.assertEqual(first, list(self.RELEASE.banner))
            s.expect(self.RELEASE.hash_pattern(str(self.RELEASE.hash_mb)))
            s.send('version')
            self.assertEqual(s.read(10), self.RELEASE.version + ' (Jan 2, 2004)')
            s.send('help')
            got = [s.read(10) for _ in HELP]
            # The prompt of the line before stands in front of the first row.
            self.assertEqual(got[0], 'White[1]:' + HELP[0])
            self.assertEqual(got[1:], HELP[1:])
            s.send('help me')  # "help" is matched whole: nothing
            s.send('e2e4')
            m, _ = s.expect(r'cmd - user')
            self.assertEqual(m.string, 'White[1]:White[1]:cmd - user 0 e2e4')
            # The engine plays Black from the start (the new game at start-up).
            s.expect(MOVE)
            s.send('fen')
            m, _ = s.expect(FEN_LINE)
            self.assertTrue(m.string.startswith('White[2]:'), m.string)
        finally:
            s.kill()

    def test_log_file(self):
        # "c:" stands for the working directory; "log" opens the file once.
        os.mkdir(self.path('chess'))
        self.s.send('log')
        self.s.send('log')
        self.fen()
        with open(os.path.join(self.path('chess'), self.RELEASE.log_name)) as f:
            self.assertEqual(f.read(), 'Vesk version %s\n' % self.RELEASE.version)

    def test_empty_line_ends_the_program(self):
        self.s.send('')
        self.assertEqual(self.s.wait(10), 0)

    def test_end_of_input_ends_the_program(self):
        self.s.close_input()
        self.assertEqual(self.s.wait(10), 0)

    def test_knight_dance_ends_with_repetition(self):
        self.s.send('new')
        self.s.send('force')
        for move in ['g1f3', 'g8f6', 'f3g1', 'f6g8'] * 2:
            self.s.send(move)
        self.s.expect(r'1/2-1/2 \{Vesk: draw by 3-fold repetition\}$')
        # The game is over: "go" starts nothing.
        self.s.send('go')
        self.s.expect(r'game is over!$')

    def test_fools_mate_and_save(self):
        self.s.send('new')
        self.s.send('force')
        for move in ['f2f3', 'e7e5', 'g2g4', 'd8h4']:
            self.s.send(move)
        self.s.expect(r'0-1 \{Black mates\}$')
        self.s.send('save')
        self.s.send('fen')
        self.s.expect(FEN_LINE)
        with open(self.path('Vesk.pgn')) as f:
            pgn = f.read()
        self.assertIn('[Result "0-1"]', pgn)
        self.assertIn('1. f3 e5 2. g4 Qh4# 0-1', pgn)

    def test_save_where_no_regular_file_can_be(self):
        # A FIFO nobody reads, or a directory, under Vesk.pgn: nothing is
        # written, and the engine answers at once.
        for kind in ('fifo', 'directory'):
            with self.subTest(kind=kind):
                path = self.path('Vesk.pgn')
                if kind == 'fifo':
                    os.mkfifo(path)
                else:
                    os.mkdir(path)
                try:
                    self.s.send('new')
                    self.s.send('force')
                    self.s.send('e2e4')
                    self.s.send('save')
                    self.assertTrue(self.fen().startswith(
                        'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b '))
                finally:
                    if kind == 'fifo':
                        os.remove(path)
                    else:
                        os.rmdir(path)

    def test_mate_in_one(self):
        self.s.send('setboard r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4')
        self.s.send('sd 4')
        self.s.send('go')
        m, lines = self.s.expect(self.RELEASE.console_move)
        self.assertEqual(m.group(1), 'h5f7')
        self.assertIn('Mate in 1 moves', [unprompted(l) for l in lines])
        self.s.expect(r'^1-0 \{White mates\}$')

    def test_go_after_new_answers_and_obeys_move_now(self):
        self.s.send('new')
        self.s.send('go')
        m, _ = self.s.expect(self.RELEASE.console_move, timeout=30)
        self.assertRegex(m.group(1), r'^[a-h][12]')
        # A deeper search interrupted by "?" answers at once.
        self.s.send('new')
        self.s.send('sd 30')
        self.s.send('go')
        self.s.expect(r'thinking\.\.\.$')
        self.s.send('?')
        self.s.expect(self.RELEASE.console_move, timeout=10)

    def test_refused_position_searches_nothing(self):
        self.s.send('setboard 8/8/8/8/8/8/8/8 w - - 0 1')
        self.s.expect(r'illegal position \(each side needs exactly one king\)')
        self.s.send('sd 2')
        self.s.send('go')
        self.s.send('setboard 6k1/8/8/8/8/8/8/6K1 w - - 0 1')
        self.s.send('fen')
        _, lines = self.s.expect(FEN_LINE)
        self.assertFalse(any(re.match(self.RELEASE.console_move, unprompted(l)) for l in lines),
                         lines)

    def build_book(self, pgn, answers=('5', '1', 'y')):
        """"book <pgn>" with its three answers; the book_moves count."""
        self.s.send('book ' + pgn)
        for a in answers:
            self.s.send(a)
        m, _ = self.s.expect(r'book_moves = (\d+)$')
        return int(m.group(1))

    def test_book_and_bk_from_the_prompt(self):
        moves = self.build_book(BOOK_PGN)
        self.assertGreater(moves, 0)
        self.s.send('new')
        self.s.send('bk')
        m, _ = self.s.expect(r'^(?:(?:White|Black)\[\d+\]:)*([a-h][1-8][a-h][1-8])$')
        self.assertIn(m.group(1), ('e2e4', 'd2d4'))
        self.assertEqual(os.path.getsize(self.path('Vesk.bin')), 24 * moves)
        # A build that keeps no move (unfinished games, an empty file)
        # leaves the book as it was, on disk and in the engine.
        with open(self.path('unfinished.pgn'), 'w') as f:
            f.write('[Result "*"]\n\n1. e4 e5 2. Nf3 *\n\n[Result "*"]\n\n1. d4 *\n')
        open(self.path('empty.pgn'), 'w').close()
        for pgn in ('unfinished.pgn', 'empty.pgn'):
            self.assertEqual(self.build_book(pgn), 0)
            self.s.expect(r'^no move selected: "Vesk\.bin" is left as it was$')
            self.assertEqual(os.path.getsize(self.path('Vesk.bin')), 24 * moves)
            self.s.send('bk')
            m, _ = self.s.expect(r'^(?:(?:White|Black)\[\d+\]:)*([a-h][1-8][a-h][1-8])$')
            self.assertIn(m.group(1), ('e2e4', 'd2d4'))

    def test_book_dialogue_takes_one_answer_a_line(self):
        # Without a file name: one line of usage, no question; the next line
        # is a command again.
        self.s.send('book')
        self.s.expect(r'^(?:(?:White|Black)\[\d+\]:)*usage: book <file\.pgn>$')
        self.assertEqual(self.fen(), START)
        # A line without a number is 0, then clamped (a depth of 5 moves);
        # whatever else a line holds goes with it.
        cases = [
            (('abc', 'x 7', 'n'), 'Max depth = 10 plies', 'Minimum games permove = 0',
             'Draw games are not countered'),
            (('12 moves', '3 4', 'yes'), 'Max depth = 24 plies', 'Minimum games permove = 3',
             'Draw games are countered'),
            (('', '-2', 'no'), 'Max depth = 10 plies', 'Minimum games permove = 1',
             'Draw games are not countered'),
        ]
        for answers, depth, games, draws in cases:
            with self.subTest(answers=answers):
                self.build_book(BOOK_PGN, answers)
                said = [unprompted(l) for l in self.s.seen[-12:]]
                self.assertIn('How many moves deep (min = 5, max = 40)? ' + depth, said)
                self.assertIn('Minimum games per move: ' + games, said)
                self.assertIn('Include draw games?(y/n) ' + draws, said)
                # Nothing typed was left over for the prompt.
                self.assertEqual(self.prompt_and_fen(), ('White[1]:', START))

    def test_book_and_epd_leave_the_game_in_progress(self):
        self.s.send('st 1')
        self.s.send('e2e4')
        self.s.expect(self.RELEASE.console_move)
        game = first = self.prompt_and_fen()
        self.assertEqual(game[0], 'White[2]:')
        self.build_book(BOOK_PGN)
        self.assertEqual(self.prompt_and_fen(), game)
        # The game goes on from there.
        self.s.send('d2d4')
        self.s.expect(self.RELEASE.console_move)
        game = self.prompt_and_fen()
        self.assertEqual(game[0], 'White[3]:')
        with open(self.path('small.epd'), 'w') as f:
            f.write('6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id "mate";\n'
                    '7k/8/8/8/8/8/8/K6R w - - bm Rh1h2;\n')
        for command in ('epd small.epd', 'test 1'):
            with self.subTest(command=command):
                self.s.send(command)
                self.s.expect(r'(total test: 2 solved: \d+ percent|cannot open file: .*)')
                self.s.expect(r'^\d+ ms$')
                self.assertEqual(self.prompt_and_fen(), game)
        # The moves of the game are still there to take back, and to go on.
        self.s.send('force')
        self.s.send('remove')
        self.assertEqual(self.fen(), first[1])
        self.s.send('remove')
        self.assertEqual(self.fen(), START)

    def test_epd_file_from_the_prompt(self):
        with open(self.path('three.epd'), 'w') as f:
            f.write('6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - bm Ra8#; id "mate";\n'
                    '6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - am Ra8#; id "avoid";\n'
                    '7k/8/8/8/8/8/8/K6R w - - bm Rh1h2')  # no newline at the end
        self.s.send('st 1')
        self.s.send('epd three.epd')
        _, lines = self.s.expect(r'total test: 3 solved: 1 percent: 33\.3%$', timeout=30)
        text = [unprompted(l) for l in lines]
        for n in (1, 2, 3):
            self.assertTrue(any(l.endswith('  <%d>' % n) for l in text), (n, text))
        self.assertEqual([l for l in text if l in ('solved', 'not solved')],
                         ['solved', 'not solved', 'not solved'])
        self.s.expect(r'^\d+ ms$')
        # A missing file and a suite outside the table are said, nothing more.
        self.s.send('epd none.epd')
        self.s.expect(r'cannot open file: none\.epd$')
        self.s.send('test 9')
        self.s.expect(r'test: no suite 9 \(suites 1 to %d\)$' % self.RELEASE.suites)
        # The game in progress (the start position) is where it was.
        self.assertEqual(self.fen(), START)

    def test_debug_commands_take_only_squares_and_legal_moves(self):
        cases = [
            ('color 0', r"It's a white square$"),
            ('color 64', r'square id is from 0 to 63 only$'),
            ('color x', r'square id is from 0 to 63 only$'),
            ('dir 0 63', r'direction = -?\d+$'),
            ('dir 0 99', r'dir: two square numbers from 0 to 63 are needed$'),
            ('see 52 36', r'See = -?\d+$'),
            ('see 36 28', r'see: no piece on square 36$'),
            ('see -1 5', r'see: two square numbers from 0 to 63 are needed$'),
            ('nd b1 c3', r'Knight distance= 1$'),
            ('nd b1 z9', r'nd: two square names are needed'),
            ('m2s 12345', r'm2s: not a legal move$'),
            ('hex 7', r'hex: not a legal move$'),
            ('b2s zz', r'b2s: not a legal move$'),
            ('san Qh5', r'san: not a legal move: Qh5$'),
        ]
        for line, answer in cases:
            self.s.send(line)
            self.s.expect(answer)
        self.s.send('san Nf3')
        m, _ = self.s.expect(r'Nf3 = (\d+)$')
        word = int(m.group(1))
        self.s.expect(r'^hex: ([0-9a-f]+)$')
        self.s.send('m2s %d' % word)
        self.s.expect(r'g1f3$')
        self.s.send('b2s %x' % word)
        self.s.expect(r':%d = Nf3$' % word)
        self.s.send('nd a8 h1')
        _, lines = self.s.expect(r'Knight distance= \d+$')
        self.assertEqual([unprompted(l) for l in lines[-5:]],
                         ['a8= 0', 'h1= 63', 'x= 7', 'y= 7', 'Knight distance= 6'])
        self.assertEqual(self.fen(), START)

    def test_level_undo_remove_and_perft(self):
        self.s.send('new')
        self.s.send('force')
        for move in ['e2e4', 'e7e5', 'g1f3']:
            self.s.send(move)
        self.s.send('undo')
        self.s.send('remove')
        self.assertEqual(self.fen(), START)
        self.s.send('perft 3')
        self.s.expect(r'perft\(3\):\s+8902\s')
        self.s.expect(r'^\d+ ms$')
        self.s.send('perft 12')
        self.s.expect(r'perft 12$')

    def test_over_long_line_is_refused_whole(self):
        self.s.send('new')
        self.s.send('force')
        # A line longer than the input buffer ending in a move: none of it runs.
        self.s.send('x' * 70000 + ' e2e4')
        self.assertEqual(self.fen(), START)


class XboardSessions(EngineCase):
    def setUp(self):
        super().setUp()
        self.s.send('xboard')
        self.s.send('protover 2')
        m, _ = self.s.expect(r'^feature ')
        self.assertEqual(m.string, self.RELEASE.features())

    def engine_as_black(self):
        self.s.send('new')
        self.s.send('hard')
        self.s.send('level 40 0 0')
        self.s.send('time 1000')
        self.s.send('otim 1000')
        self.s.send('usermove e2e4')
        m, _ = self.s.expect(MOVE)
        h, _ = self.s.expect(r"^stm -- Vesk's hint: ([a-h][1-8][a-h][1-8][qrbn]?)$")
        return m.group(1), h.group(1)

    def test_ping_and_interrupt_signal(self):
        os.kill(self.s.proc.pid, signal.SIGINT)
        self.s.send('ping 5')
        self.s.expect(r'^pong 5$')
        self.assertIsNone(self.s.proc.poll())

    def test_protover_other_than_two(self):
        self.s.send('protover 20')
        self.s.send('ping 1')
        _, lines = self.s.expect(r'^pong 1$')
        self.assertFalse(any(l.startswith('feature') for l in lines))

    def test_ponder_hit_plays_the_reply(self):
        _, hint = self.engine_as_black()
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send('usermove ' + hint)
        self.s.expect(r'^check_command -- Pondering move is ok$')
        m, _ = self.s.expect(MOVE)
        self.s.send('force')
        self.s.expect(r'too early\.\.\.go into waiting mode')
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ 3$')

    def test_ponder_miss_plays_the_opponents_move(self):
        _, hint = self.engine_as_black()
        other = 'a2a3' if hint != 'a2a3' else 'h2h3'
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send('usermove ' + other)
        self.s.expect(r'^Pondering move is not ok$')
        self.s.expect(r'^stm -- change state \(calculating\)\.\.\.$')
        self.s.expect(MOVE)
        self.s.send('force')
        self.s.expect(r'too early\.\.\.go into waiting mode')
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ 3$')
        self.assertIn('P', fen.split()[0].split('/')[5])  # a3 or h3 was played

    def test_result_while_pondering_takes_the_prediction_back(self):
        self.engine_as_black()
        self.s.send('result 1-0 {White resigns}')
        self.s.expect(r'^stm -- Game ends while pondering\.\.\.$')
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ 2$')

    def test_remove_while_pondering_takes_back_both_moves(self):
        # xboard sends "remove" while the user is on move: the engine ponders.
        self.s.send('new')
        self.s.send('st 2')
        self.s.send('hard')
        self.s.send('nopost')
        self.s.send('usermove e2e4')
        self.s.expect(MOVE)
        self.s.expect(r'^pondering\.\.\.$')
        self.s.send('remove')
        self.s.send('force')
        self.assertEqual(self.fen(), START)
        # The game goes on from there.
        self.s.send('st 1')
        self.s.send('usermove d2d4')
        self.s.send('go')
        self.s.expect(MOVE)
        self.assertRegex(self.fen(), r'/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - \d+ 2$')

    def test_new_during_a_search_plays_nothing(self):
        self.s.send('new')
        self.s.send('sd 40')
        self.s.send('go')
        self.s.expect(r'^thinking\.\.\.$')
        self.s.send('new')
        _, lines = self.s.expect(r'^check_command: new$')
        self.assertEqual(self.fen(), START)
        self.assertFalse(any(re.match(MOVE, l) for l in lines))

    def test_usermove_and_illegal_move(self):
        self.s.send('new')
        self.s.send('st 1')
        self.s.send('usermove e2e5')
        self.s.expect(r'^illegal user move: e2e5$')
        self.s.send('usermove e2e4')
        self.s.expect(r'^do cmd: user move is ok$')
        m, _ = self.s.expect(MOVE)
        self.assertRegex(m.group(1), r'^[a-h][78]')


class UciSessions(EngineCase):
    def setUp(self):
        super().setUp()
        self.s.send('uci')
        _, lines = self.s.expect(r'^uciok$')
        self.assertEqual(lines, self.RELEASE.uci_identification())
        self.s.send('isready')
        self.s.expect(r'^readyok$')

    def bestmove(self, timeout=30):
        _, lines = self.s.expect(r'^bestmove ', timeout=timeout)
        return lines

    def test_clock_search_gives_info_and_one_bestmove(self):
        self.s.send('position startpos moves e2e4')
        self.s.send('go wtime 5000 btime 5000')
        lines = self.bestmove()
        self.assertTrue(any(l.startswith('info depth ') for l in lines), lines)
        self.assertRegex(lines[-1], r'^bestmove [a-h][1-8][a-h][1-8]( ponder [a-h][1-8][a-h][1-8])?$')
        self.s.send('isready')
        _, lines = self.s.expect(r'^readyok$')
        self.assertFalse(any(l.startswith('bestmove') for l in lines))

    def time_limit(self, go):
        """The allotment of the search that go starts (a "." line asks the
        running search for it); "stop" then ends the search."""
        self.s.send(go)
        self.s.send('.')
        m, _ = self.s.expect(r'check_input -- time limit (\d+)$')
        self.s.send('stop')
        self.bestmove()
        return int(m.group(1))

    def test_sudden_death_adds_the_increment_from_the_second_search(self):
        if not self.RELEASE.dot_shows_allotment:
            self.skipTest('"." prints no time limit in this release (its unit tests hold the allotment)')
        go = 'go wtime 100000 btime 100000 winc 500 binc 500'
        self.s.send('position startpos')
        self.assertEqual(self.time_limit(go), 2000)  # a fiftieth, no increment
        self.s.send('position startpos moves e2e4 e7e5')
        # 10,000 / 50 is below the increment: the increment.
        self.assertEqual(self.time_limit('go wtime 10000 btime 10000 winc 3000 binc 3000'), 3000)
        self.assertEqual(self.time_limit(go + ' movestogo 10'), 10500)
        self.assertEqual(self.time_limit(go), 2500)  # still a fiftieth + the increment

    def test_depth_and_movetime(self):
        self.s.send('position startpos')
        self.s.send('go depth 3')
        lines = self.bestmove()
        depths = [int(m.group(1)) for m in (re.match(r'^info depth (\d+) time', l) for l in lines) if m]
        self.assertEqual(max(depths), 3)
        self.s.send('go movetime 500')
        self.bestmove(timeout=10)

    def test_infinite_answers_only_after_stop(self):
        self.s.send('position fen 7k/8/8/8/8/8/8/K6R w - - 0 1')
        self.s.send('go infinite')
        self.assertTrue(self.s.quiet_for(r'^bestmove', 2.0))
        self.s.send('stop')
        self.assertRegex(self.bestmove()[-1], r'^bestmove [a-h][1-8][a-h][1-8]')

    def test_ponder_then_ponderhit(self):
        self.s.send('position startpos moves e2e4 e7e5')
        self.s.send('go ponder wtime 3000 btime 3000')
        self.assertTrue(self.s.quiet_for(r'^bestmove', 1.0))
        self.s.send('ponderhit')
        self.bestmove(timeout=10)
        self.s.send('position startpos moves e2e4 e7e5')
        self.s.send('go ponder wtime 3000 btime 3000')
        self.s.send('stop')
        self.bestmove(timeout=10)

    def test_skipped_words_and_searchmoves(self):
        self.s.send('position startpos')
        self.s.send('go searchmoves e2e4 d2d4 nodes 1000 mate 3 depth 2')
        lines = self.bestmove()
        depths = [int(m.group(1)) for m in (re.match(r'^info depth (\d+) time', l) for l in lines) if m]
        self.assertEqual(max(depths), 2)

    def test_refused_fen_answers_no_move(self):
        self.s.send('position fen 8/8/8/8/8/8/8/8 w - - 0 1')
        self.s.send('go depth 2')
        self.assertEqual(self.bestmove()[-1], 'bestmove 0000')
        self.s.send('position startpos moves e2e4 e9e5 e7e5')
        self.s.expect(r'^UCI_command: not a legal move \(e9e5\)$')
        self.s.send('go depth 1')
        self.assertRegex(self.bestmove()[-1], r'^bestmove [a-h][1-8][a-h][1-8]')

    def test_mate_position_answers_0000(self):
        self.s.send('position startpos moves f2f3 e7e5 g2g4 d8h4')
        self.s.send('go wtime 1000 btime 1000')
        self.assertEqual(self.bestmove()[-1], 'bestmove 0000')

    def test_quit(self):
        self.s.send('quit')
        self.assertEqual(self.s.wait(10), 0)

