"""judge.py lays each failure at the door of the program that failed: the
cases below are what xboard 4.9 leaves behind (its PGN comments, its own
messages, its debug log, polyglot's log) when one side or the GUI fails."""
import os
import tempfile
import textwrap
import unittest

import judge

OURS, THEIRS = 'vesk200-xb', 'sjeng'


def pgn(rnd, white, black, result, term, moves='1. e4 e5 2. Nf3 Nc6'):
    return textwrap.dedent('''\
        [Event "Computer Chess Game"]
        [Site "vm"]
        [Round "%s"]
        [White "%s"]
        [Black "%s"]
        [Result "%s"]

        %s
        {%s} %s

        ''') % (rnd, white, black, result, moves, term, result)


def run(files, first=OURS, second=THEIRS, games=1):
    """Kinds and texts judge() reports for an attempt directory holding files."""
    with tempfile.TemporaryDirectory() as d:
        for name, text in files.items():
            path = os.path.join(d, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w') as f:
                f.write(text)
        return judge.judge(d, first, second, games)


def kinds(out):
    return sorted({k for k, _ in out} - {'game', 'note'})


def texts(out, kind):
    return [t for k, t in out if k == kind]


class GameEndings(unittest.TestCase):
    def test_who_lost_and_why_decides(self):
        # (white, black, result, xboard's comment, expected verdict); the
        # first program is White.
        cases = [
            (OURS, THEIRS, '1-0', 'Xboard adjudication: Checkmate', 'sound'),
            (THEIRS, OURS, '1-0', 'Vesk as Black resigns', 'sound'),
            (OURS, THEIRS, '1/2-1/2', 'Vesk: insufficient material', 'sound'),
            # A loss on time: ours fails, the opponent's is a result.
            (OURS, THEIRS, '0-1', 'Black wins on time', 'fault'),
            (THEIRS, OURS, '0-1', "White's flag fell", 'sound'),
            (OURS, THEIRS, '1/2-1/2', 'Both flags fell', 'fault'),
            # A false claim or an illegal move: the side that loses made it.
            (OURS, THEIRS, '0-1', "False draw claim: 'Vesk: insufficient material'", 'fault'),
            (OURS, THEIRS, '1-0', "False draw claim: 'repetition'", 'spoiled'),
            (THEIRS, OURS, '1-0', 'Xboard: Forfeit due to illegal move: e8e9 (e8e9)', 'fault'),
            (THEIRS, OURS, '0-1', 'Xboard: Forfeit due to invalid move: Ke2 (e1e2 via e1, e2) res=2',
             'spoiled'),
            (OURS, THEIRS, '0-1', 'False illegal-move claim', 'fault'),
            # xboard names the program that went away, whatever the result.
            (OURS, THEIRS, '1-0', 'Error writing to second chess program', 'spoiled'),
            (OURS, THEIRS, '0-1', 'Error writing to first chess program', 'fault'),
            (THEIRS, OURS, '1-0',
             'Error: first chess program (/usr/games/sjeng) exited unexpectedly', 'spoiled'),
            (THEIRS, OURS, '1-0',
             'Error: second chess program (/b/vesk200) exited unexpectedly', 'fault'),
        ]
        for white, black, result, term, verdict in cases:
            with self.subTest(term=term, white=white):
                out = run({'games.pgn': pgn(1, white, black, result, term)},
                          first=white, second=black)
                self.assertEqual(kinds(out), [verdict], out)

    def test_false_claim_names_the_claim_and_the_last_moves(self):
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '0-1',
                                    "False draw claim: 'Vesk: insufficient material'",
                                    '1. e4 e5 2. Nf3 Nc6 3. Bb5 a6')})
        [text] = texts(out, 'fault')
        self.assertIn('false claim by vesk200-xb', text)
        self.assertIn("'Vesk: insufficient material'", text)
        self.assertIn('6 plies, last moves e4 e5 Nf3 Nc6 Bb5 a6', text)

    def test_games_count_by_round(self):
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '1-0', 'Vesk says White mates') +
                   pgn(2, THEIRS, OURS, '1-0', 'Error writing to second chess program')},
                  games=2)
        self.assertEqual(texts(out, 'sound'), ['1'])
        self.assertEqual(kinds(out), ['sound', 'spoiled'])


class RunEndings(unittest.TestCase):
    def test_opponent_crash_between_games_spoils_the_rest(self):
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '1-0', 'White wins on time'),
                   'xboard.out': 'xboard: Error writing to second chess program: Broken pipe\n',
                   'run.status': 'rc=1\nended=itself\n'}, games=2)
        self.assertEqual(texts(out, 'sound'), ['1'])
        self.assertIn('second program: sjeng', texts(out, 'spoiled')[0])
        self.assertEqual(kinds(out), ['sound', 'spoiled'])

    def test_our_crash_fails_and_no_game_of_the_run_counts(self):
        out = run({'games.pgn': pgn(1, THEIRS, OURS, '1-0', 'Vesk as Black resigns'),
                   'xboard.out': 'xboard: Error writing to second chess program: Broken pipe\n',
                   'run.status': 'rc=1\nended=itself\n'},
                  first=THEIRS, second=OURS, games=2)
        self.assertEqual(kinds(out), ['fault'])

    def test_xboard_failing_alone_spoils(self):
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '*', 'xboard exit'),
                   'run.status': 'rc=139\nended=itself\n'})
        self.assertEqual(kinds(out), ['spoiled'])
        self.assertIn('status 139', texts(out, 'spoiled')[0])

    def test_what_xboard_said_after_the_harness_ended_it_is_ignored(self):
        said = 'xboard: Error writing to first chess program: Broken pipe\n'
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '*', 'xboard exit'),
                   'xboard.out': said,
                   'run.status': 'rc=143\nended=harness\nhang=still running after 180 s\n'
                                 'upto.xboard.out=0\n'})
        self.assertNotIn('fault', kinds(out))
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '*', 'xboard exit'),
                   'xboard.out': said,
                   'run.status': 'rc=143\nended=harness\nupto.xboard.out=%d\n' % len(said)})
        self.assertEqual(kinds(out), ['fault'])

    def test_only_what_was_written_before_the_harness_ended_the_run_counts(self):
        # A hang of ours: vesk owes a move.  Once told to stop, xboard says
        # "quit" to both engines and may see them exit "unexpectedly".
        before = '100 >first : time 900\n100 >first : usermove e7e5\n'
        after = '9000 >first : quit\n9000 >second: quit\n'
        late_game = pgn(2, THEIRS, OURS, '1-0',
                        'Error: second chess program (/b/vesk200) exited unexpectedly')
        early_game = pgn(1, OURS, THEIRS, '1-0', 'Vesk says White mates')
        status = ('rc=143\nended=harness\nhang=no word for 60 s\n'
                  'upto.xboard.debug=%d\nupto.games.pgn=%d\n' % (len(before), len(early_game)))
        out = run({'xboard.debug': before + after, 'games.pgn': early_game + late_game,
                   'run.status': status}, games=2)
        self.assertEqual(texts(out, 'fault'),
                         ['hang: vesk200-xb (first program) was asked to move and never did; '
                          'no word for 60 s'])
        self.assertEqual(len(texts(out, 'game')), 1)

    def test_errors_said_to_the_gui_are_ours_only_from_our_engine(self):
        debug = ('100 >first : protover 2\n'
                 '120 <first : Error (unknown command): memory\n'
                 '130 <second: Error (unknown command): ics\n')
        out = run({'games.pgn': pgn(1, OURS, THEIRS, '1-0', 'Vesk says White mates'),
                   'xboard.debug': debug})
        self.assertEqual(texts(out, 'fault'), ['vesk200-xb said: Error (unknown command): memory'])

    def test_a_message_xboard_shows_for_an_engine_is_that_engines(self):
        told = 'POLYGLOT: pipex_exit(): /b/engine: child terminated with signal 11.'
        files = {'xboard.out': 'xboard: %s\n' % told,
                 'xboard.debug': '6727 <first : tellusererror %s\n' % told,
                 'run.status': 'rc=1\nended=itself\n'}
        self.assertEqual(kinds(run(files, first='vesk194a-uci')), ['fault'])
        self.assertEqual(kinds(run(files, first='stockfish', second=OURS)), ['spoiled'])
        del files['xboard.debug']
        out = run(files, first='vesk194a-uci')
        self.assertEqual(kinds(out), ['spoiled'])  # nothing ties it to an engine

    def test_a_hang_is_laid_on_the_engine_that_owed_an_answer(self):
        status = 'rc=143\nended=harness\nhang=no word for 60 s\n'
        owed_move = ('100 >second: time 1000\n100 >second: otim 1000\n100 >second: e2e4\n'
                     '200 <second: move e7e5\n'
                     '210 >first : time 900\n210 >first : usermove e7e5\n')
        owed_pong = ('100 >first : ping 3\n100 <first : pong 3\n'
                     '300 >second: ping 4\n')
        nobody = ('100 >first : time 900\n100 >first : usermove e7e5\n'
                  '150 <first : move g1f3\n')
        for debug, first, verdict in [(owed_move, OURS, 'fault'), (owed_move, THEIRS, 'spoiled'),
                                      (owed_pong, THEIRS, 'fault'), (owed_pong, OURS, 'spoiled'),
                                      (nobody, OURS, 'spoiled')]:
            with self.subTest(debug=debug, first=first):
                second = THEIRS if first == OURS else OURS
                out = run({'xboard.debug': debug, 'run.status': status},
                          first=first, second=second)
                self.assertEqual(kinds(out), [verdict], out)

    def test_polyglot_sees_the_engine_behind_it_go(self):
        died = ('1.0 GUI->Adapter: usermove e2e4\n'
                '1.1 Engine->Adapter: EOF\n'
                '1.2 GUI->Adapter: quit\n')
        quit_first = ('1.0 GUI->Adapter: quit\n'
                      '1.1 Engine->Adapter: EOF\n'
                      '1.2 POLYGLOT Child exited with status 0.\n')
        game = pgn(1, 'vesk200-uci', THEIRS, '1-0', 'Vesk says White mates')
        for log, ended, verdict in [(died, 'itself', ['fault']), (quit_first, 'itself', ['sound']),
                                    (died, 'harness', ['sound'])]:
            with self.subTest(log=log, ended=ended):
                out = run({'games.pgn': game, 'first/polyglot.log': log,
                           'run.status': 'rc=0\nended=%s\n' % ended},
                          first='vesk200-uci')
                self.assertEqual(kinds(out), verdict, out)
        out = run({'games.pgn': pgn(1, 'stockfish', OURS, '1-0', 'Vesk as Black resigns'),
                   'first/polyglot.log': died, 'run.status': 'rc=0\nended=itself\n'},
                  first='stockfish', second=OURS)
        # The game was over before the opponent went: it stands.
        self.assertEqual(kinds(out), ['sound', 'spoiled'])


if __name__ == '__main__':
    unittest.main()
