"""vesk173 over pipes: its console commands, xboard and UCI (the sessions of
shell_sessions.py with 1.73's texts), and what 1.73 does its own way: no
new game at start, its console move line, its move text, its ponder
messages, the commands that change the game while it thinks or ponders,
and its loss on time."""
import os
import re
import unittest

import shell_sessions
from engine_session import Session
from shell_sessions import FEN_LINE, MOVE, START, unprompted

R173 = shell_sessions.ShellRelease(
    binary=os.environ.get('VESK173', 'build/vesk173'),
    version='1.73',
    banner=('Vesk 1.73 (Winboard-UCI) ', ''),
    hash_mb=128,
    log_name='Vesk1700.log',
    hash_line='actual hash size %d',
    console_move=r'^\d+\.(?:\.\.\.)?([a-h][1-8][a-h][1-8][qrbn]?)$',
    suites=4,
    dot_shows_allotment=False)
AFTER_E4 = 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1'
HINT = r"^Vesk's hint: ([a-h][1-8][a-h][1-8][qrbn]?)$"


class Console(shell_sessions.ConsoleSessions, unittest.TestCase):
    RELEASE = R173

    def test_banner_prompt_version_and_help(self):
        # No new game at start: a move is played and nothing answers it
        # until "go" (a bare move prints no "cmd - user" line); the first
        # search has the clock of a new game.
        s = Session(self.RELEASE.binary, cwd=self.dir.name)
        try:
            self.assertEqual([s.read(10) for _ in self.RELEASE.banner], list(self.RELEASE.banner))
            s.expect(self.RELEASE.hash_pattern('128'))
            s.send('version')
            self.assertEqual(s.read(10), '1.73 (Jan 2, 2004)')
            s.send('help')
            self.assertEqual(s.read(10), 'White[1]:' + shell_sessions.HELP[0])
            s.send('e2e4')
            s.send('fen')
            m, lines = s.expect(FEN_LINE)
            self.assertEqual(unprompted(m.string), AFTER_E4)
            self.assertFalse(any('cmd - user' in l for l in lines), lines)
            s.send('go')
            m, _ = s.expect(self.RELEASE.console_move, timeout=30)
            self.assertTrue(m.string.endswith('1....' + m.group(1)), m.string)
        finally:
            s.kill()

    def test_move_text_and_perft(self):
        self.s.send('new')
        self.s.send('san e4')
        self.s.expect(r'e4 = 533556$')
        self.s.expect(r'^hex: 82434$')
        self.s.send('setboard r3k3/8/8/8/8/8/8/4K3 b q - 0 1')
        self.s.send('san O-O-O')
        self.s.expect(r'O-O-O = 131588$')
        self.s.expect(r'^hex: 20204$')
        self.s.send('new')
        self.s.send('force')
        self.s.send('e2e4')
        self.s.send('perft 3')
        for depth, moves in ((1, 20), (2, 600), (3, 13160)):
            self.s.expect(r'perft\(%d\):\s+%d\s' % (depth, moves))

    def test_question_mark_dot_and_pml(self):
        # "?" lists nothing; "." gives the exchange value of every move of
        # the side to move; "pml" the ordered root moves with their scores,
        # two a line.
        self.s.send('setboard 4k3/8/2p5/3p4/4P3/2N5/8/R3K3 w - - 0 1')
        self.s.send('?')
        self.s.send('.')
        self.s.send('fen')
        _, lines = self.s.expect(FEN_LINE)
        text = ''.join(unprompted(l) for l in lines)
        self.assertNotIn('list_idx', text)
        moves = {f + t: (k, int(v)) for k, f, t, v in
                 re.findall(r'\(([CM])\)([a-h][1-8])-([a-h][1-8]) (-?\d+),', text)}
        self.assertEqual(moves['e4d5'], ('C', 100))
        self.assertEqual(moves['c3b5'], ('M', -325))
        self.s.send('pml')
        _, lines = self.s.expect(r'list_idx\[1\] = \d+$')
        rows = [unprompted(l) for l in lines if '[' in unprompted(l) and 'list_idx' not in l]
        self.assertTrue(all(len(re.findall(r'\[-?\d+\] ', r)) <= 2 for r in rows), rows)
        self.assertRegex(rows[0], r'^e4xd5 \[-?\d+\] ')  # the winning capture first

    def test_eval_before_any_new(self):
        self.s.send('eval')
        self.s.expect(r'stage = 0$')
        self.s.expect(r'^-?\d+$')

    def test_loss_on_time(self):
        # No time on the clock: the engine's flag has fallen, it plays
        # nothing, and the game is over with that result.
        self.s.send('new')
        self.s.send('level 0 0 0')
        self.s.send('e2e4')
        self.s.expect(r'1-0 \{White wins on time\}$')
        self.s.send('go')
        self.s.expect(r'game is over!$')
        self.s.send('save')
        self.s.send('fen')
        self.s.expect(FEN_LINE)
        with open(self.path('Vesk.pgn')) as f:
            self.assertIn('[Result "1-0"]', f.read())


class Xboard(shell_sessions.XboardSessions, unittest.TestCase):
    RELEASE = R173

    def engine_as_black(self):
        self.s.send('new')
        self.s.send('hard')
        self.s.send('level 40 0 0')
        self.s.send('time 1000')
        self.s.send('otim 1000')
        self.s.send('usermove e2e4')
        m, _ = self.s.expect(MOVE)
        self.s.expect(r'^init pondering$')
        h, _ = self.s.expect(HINT)
        self.s.expect(r'^pondering\.\.\.$')
        return m.group(1), h.group(1)

    def assert_ponder_move_taken_back(self, full_moves):
        fen = self.fen()
        self.assertRegex(fen, r' w [KQkq-]+ [a-h1-8-]+ \d+ %d$' % full_moves)
        return fen

    def test_ponder_hit_plays_the_reply(self):
        _, hint = self.engine_as_black()
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send('usermove ' + hint)
        self.s.expect(r'^check_command -- Pondering move is ok$')
        self.s.expect(MOVE)
        # The engine ponders again only when its search left a reply (a
        # slow build may not get that far): "force" leaves move 3 either way.
        self.s.send('force')
        self.assert_ponder_move_taken_back(3)

    def test_ponder_miss_plays_the_opponents_move(self):
        _, hint = self.engine_as_black()
        other = 'a2a3' if hint != 'a2a3' else 'h2h3'
        self.s.send('time 990')
        self.s.send('otim 990')
        self.s.send('usermove ' + other)
        self.s.expect(r'^Pondering move is not ok$')
        self.s.expect(MOVE)
        self.s.send('force')
        fen = self.assert_ponder_move_taken_back(3)
        self.assertIn('P', fen.split()[0].split('/')[5])  # a3 or h3 was played

    def test_result_while_pondering_takes_the_prediction_back(self):
        self.engine_as_black()
        self.s.send('result 1-0 {White resigns}')
        self.assert_ponder_move_taken_back(2)

    def test_game_changes_while_pondering_wait_for_the_take_back(self):
        # "remove", "undo" and "setboard" end the ponder search; the
        # predicted move is taken back, then they are carried out.
        cases = [
            ('remove', START),
            ('undo', AFTER_E4),
            ('setboard 7k/8/8/8/8/8/8/K6R w - - 0 1', '7k/8/8/8/8/8/8/K6R w - - 0 1'),
            ('new', START),
        ]
        for line, fen in cases:
            with self.subTest(line=line):
                self.engine_as_black()
                self.s.send(line)
                self.assertEqual(self.fen(), fen)

    def test_undo_while_thinking_is_carried_out(self):
        self.s.send('new')
        self.s.send('force')
        self.s.send('e2e4')
        self.s.send('sd 40')
        self.s.send('go')
        self.s.expect(r'^thinking\.\.\.$')
        self.s.send('undo')
        self.s.send('ping 7')
        _, lines = self.s.expect(r'^pong 7$')
        self.assertFalse(any(re.match(MOVE, l) for l in lines), lines)
        self.assertEqual(self.fen(), START)


class Uci(shell_sessions.UciSessions, unittest.TestCase):
    RELEASE = R173

    def test_each_go_has_one_bestmove(self):
        # Clocks, depth, movetime, infinite and ponder: one "bestmove" each,
        # and nothing after it until the next "go".
        searches = [
            ('go wtime 3000 btime 3000 winc 100 binc 100', None),
            ('go depth 3', None),
            ('go movetime 300', None),
            ('go infinite', 'stop'),
            ('go ponder wtime 2000 btime 2000', 'ponderhit'),
            ('go ponder wtime 2000 btime 2000', 'stop'),
        ]
        for go, after in searches:
            self.s.send('position startpos moves e2e4 e7e5')
            self.s.send(go)
            if after:
                self.assertTrue(self.s.quiet_for(r'^bestmove', 0.5), go)
                self.s.send(after)
            self.bestmove(timeout=20)
            self.s.send('isready')
            _, lines = self.s.expect(r'^readyok$')
            self.assertFalse(any(l.startswith('bestmove') for l in lines), (go, lines))


if __name__ == '__main__':
    unittest.main()
