"""vesk177 over pipes: its console commands, xboard and UCI (the sessions
of shell_sessions.py with 1.77's texts), and the two console commands that
1.77 has of its own: "." and "eval"."""
import os
import re
import unittest

import shell_sessions
from shell_sessions import unprompted

R177 = shell_sessions.ShellRelease(
    binary=os.environ.get('VESK177', 'build/vesk177'),
    version='1.77',
    banner=('Vesk 1.77 (Winboard-UCI) ', ''),
    hash_mb=32,
    log_name='Vesk1700.log')


class Console(shell_sessions.ConsoleSessions, unittest.TestCase):
    RELEASE = R177

    def test_dot_lists_the_moves_with_their_exchange_values(self):
        # 25 moves of White, ten to a line; after the last five no newline,
        # so the prompt and the FEN of the next line follow them.  exd5 wins
        # a pawn; Nxd5 gives the knight (325) for two pawns; Nb5 (quiet)
        # gives the knight to the pawn on c6; e1-c1 is a castling candidate
        # the generator lists without the right.
        self.s.send('setboard 4k3/8/2p5/3p4/4P3/2N5/8/R3K3 w - - 0 1')
        self.s.send('.')
        self.s.send('fen')
        _, lines = self.s.expect(shell_sessions.FEN_LINE)
        rows = [unprompted(l) for l in lines]
        self.assertEqual([r.count(',') for r in rows], [10, 10, 5])
        self.assertTrue(rows[2].endswith(',White[1]:4k3/8/2p5/3p4/4P3/2N5/8/R3K3 w - - 0 1'), rows)
        entries = re.findall(r'\(([CM])\)([a-h][1-8])-([a-h][1-8]) (-?\d+),', ''.join(rows))
        self.assertEqual(len(entries), 25)
        moves = {f + t: (kind, int(v)) for kind, f, t, v in entries}
        self.assertEqual(moves['e4d5'], ('C', 100))
        self.assertEqual(moves['c3d5'], ('C', -125))
        self.assertEqual(moves['c3b5'], ('M', -325))
        self.assertEqual(moves['a1a8'], ('M', 0))
        self.assertEqual(moves['e1c1'], ('M', 0))
        # After a move the list is the new side to move's, not the one the
        # move was read from.
        self.s.send('force')
        self.s.send('e4d5')
        self.s.send('.')
        self.s.send('fen')
        _, lines = self.s.expect(shell_sessions.FEN_LINE)
        entries = re.findall(r'\(([CM])\)([a-h][1-8])-([a-h][1-8]) (-?\d+),',
                             ''.join(unprompted(l) for l in lines))
        self.assertIn(('C', 'c6', 'd5', '0'), entries)
        self.assertTrue(all(f in ('c6', 'e8') for _, f, _, _ in entries), entries)

    def test_eval_prints_the_stage_and_the_score(self):
        self.s.send('eval')
        self.s.expect(r'stage = 0$')
        m, _ = self.s.expect(r'^-?\d+$')
        self.s.send('fen')
        _, lines = self.s.expect(shell_sessions.FEN_LINE)
        self.assertEqual(len(lines), 1, lines)  # no tables follow the score


class Xboard(shell_sessions.XboardSessions, unittest.TestCase):
    RELEASE = R177


class Uci(shell_sessions.UciSessions, unittest.TestCase):
    RELEASE = R177


if __name__ == '__main__':
    unittest.main()
