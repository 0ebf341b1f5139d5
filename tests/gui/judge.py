#!/usr/bin/env python3
"""Judges one run of xboard (one attempt at a match) from what it left behind.

usage: judge.py ATTEMPT_DIR FIRST SECOND GAMES

  ATTEMPT_DIR  holds games.pgn, xboard.out, xboard.debug[.gz], run.status
               (how the run ended: rc=, ended=itself|harness, hang=, and
               upto.FILE=BYTES, how much of each file had been written when
               the harness ended the run) and the engines' working
               directories first/ and second/ (polyglot.log[.gz] for an
               engine behind polyglot)
  FIRST        xboard's first engine by the name it was given (-fn), e.g.
               vesk200-xb or sjeng; SECOND likewise (-sn).  A name that
               starts with "vesk" is one of ours.
  GAMES        games scheduled (-mg)

Every failure is laid at the door of the program that failed:

  fault    one of ours failed: an illegal move, a false claim (illegal
           move, draw or win), a loss on time, a crash or exit, a hang, an
           error said to the GUI; the match fails.
  spoiled  the opponent or the GUI failed (an opponent that crashed, made
           an illegal move or a false claim, an xboard that failed on its
           own); the game proves nothing either way and is played again.

Output, one record a line, fields separated by a tab:
  game<TAB>summary line          one per game in the PGN
  sound<TAB>ROUND                the game of that round was played out soundly
  fault<TAB>text
  spoiled<TAB>text
  note<TAB>text                  for the summary only
"""
import gzip
import os
import re
import sys

RESULTS = ('1-0', '0-1', '1/2-1/2', '*')


def read_text(path):
    for p, opener in ((path, open), (path + '.gz', gzip.open)):
        if os.path.exists(p):
            with opener(p, 'rb') as f:
                return f.read().decode('latin-1')
    return ''


def is_vesk(name):
    return name.lower().startswith('vesk')


def pgn_games(text):
    """(tags, moves, termination) for every game of a PGN file."""
    games = []
    tags, body = None, []

    def flush():
        if tags is None:
            return
        text = ' '.join(body)
        result = tags.get('Result', '*')
        term = ''
        # The comment right before the result token is xboard's reason.
        m = re.search(r'\{([^{}]*)\}\s*(?:1-0|0-1|1/2-1/2|\*)\s*$', text)
        if m:
            term = m.group(1).strip()
        plain = re.sub(r'\{[^}]*\}', ' ', text)
        moves = []
        for tok in plain.split():
            tok = re.sub(r'^\d+\.+', '', tok)
            if tok and tok not in RESULTS:
                moves.append(tok)
        games.append((tags, moves, term, result))

    for line in text.splitlines():
        line = line.rstrip('\r')
        if line.startswith('[Event '):
            flush()
            tags, body = {}, []
        m = re.match(r'^\[(\w+) "(.*)"\]\s*$', line)
        if m:
            if tags is not None:
                tags[m.group(1)] = m.group(2)
            continue
        if tags is not None:
            body.append(line)
    flush()
    return games


SIDE_RX = re.compile(r'\b(first|second) (chess program|machine)\b')


class Judge:
    def __init__(self, first, second):
        self.names = {'first': first, 'second': second}
        self.out = []
        self.said = set()

    def emit(self, kind, text):
        if (kind, text) not in self.said:
            self.said.add((kind, text))
            self.out.append((kind, text))

    def blame(self, name, text):
        """A failure of the named program: ours, or the opponent's."""
        if is_vesk(name):
            self.emit('fault', text)
        else:
            self.emit('spoiled', text)
        return is_vesk(name)

    def side_named(self, text):
        m = SIDE_RX.search(text)
        return m.group(1) if m else None

    # --- the games ----------------------------------------------------------
    def judge_game(self, tags, moves, term, result):
        rnd = tags.get('Round', '?')
        white, black = tags.get('White', '?'), tags.get('Black', '?')
        self.emit('game', 'game %-2s %-18s - %-18s %-7s %3d plies  {%s}'
                  % (rnd, white, black, result, len(moves), term))
        where = 'game %s (%s - %s, %d plies%s)' % (
            rnd, white, black, len(moves),
            ', last moves ' + ' '.join(moves[-6:]) if moves else '')
        loser = {'1-0': black, '0-1': white}.get(result)
        t = term.lower()

        side = self.side_named(term)
        if side:
            # "Error writing to second chess program", "Error: first chess
            # program (...) exited unexpectedly", "Illegal move ... (rejected
            # by first chess program)": the program xboard names failed.
            name = self.names[side]
            self.blame(name, '%s: %s (%s program) failed: {%s}' % (where, name, side, term))
            return
        if result not in ('1-0', '0-1', '1/2-1/2'):
            # Unfinished: the cause is found among the run's own messages
            # (an xboard error, a hang); the game is not sound either way.
            self.emit('note', '%s unfinished {%s}' % (where, term))
            return
        if 'illegal' in t or 'invalid' in t:
            # xboard forfeits the side that moved illegally or claimed a
            # legal move illegal.
            self.blame(loser or '?', '%s: illegal move or false illegal-move claim by %s: {%s}'
                       % (where, loser or '?', term))
            return
        if re.search(r'\bfalse\b|\bbogus\b', t):
            self.blame(loser or '?', '%s: false claim by %s, judged false by xboard: {%s}'
                       % (where, loser or '?', term))
            return
        if 'both' in t and ('flag' in t or 'time' in t):
            ours = [n for n in (white, black) if is_vesk(n)]
            for name in ours:
                self.emit('fault', '%s: %s lost on time: {%s}' % (where, name, term))
            if not ours:
                self.emit('sound', rnd)
            return
        if 'on time' in t or 'flag' in t or 'forfeit' in t:
            if loser is None or is_vesk(loser):
                self.emit('fault', '%s: %s lost on time: {%s}' % (where, loser or 'a vesk engine', term))
            else:
                # An opponent that runs out of time is a game result.
                self.emit('sound', rnd)
            return
        if re.search(r'exit|crash|disconnect|terminat|stall|abort', t):
            if loser:
                self.blame(loser, '%s: %s gone: {%s}' % (where, loser, term))
            else:
                self.emit('spoiled', '%s: game ended by the GUI: {%s}' % (where, term))
            return
        self.emit('sound', rnd)

    # --- xboard's own messages ------------------------------------------------
    def judge_xboard_out(self, text, debug):
        found = False
        for line in text.splitlines():
            m = re.search(r'(?:^|: )xboard: (.*)$', line)
            if not m or re.match(r'Match .* final score', m.group(1)):
                continue
            msg = m.group(1).strip()
            found = True
            side = self.side_named(msg)
            if not side:
                # An engine's "tellusererror" (polyglot's for the engine
                # behind it) is shown by xboard as its own message.
                told = re.search(r'^\d+ <(first|second) ?: tellusererror ' + re.escape(msg) + r'\s*$',
                                 debug, re.M)
                side = told.group(1) if told else None
            if side:
                name = self.names[side]
                self.blame(name, 'xboard: %s (%s program: %s)' % (msg, side, name))
            else:
                self.emit('spoiled', 'xboard: %s' % msg)
        return found

    # --- the engine traffic -----------------------------------------------------
    def judge_debug(self, text, hang):
        lines = text.splitlines()
        sent = re.compile(r'^\d+ >(first|second) ?: (.*)$')
        got = re.compile(r'^\d+ <(first|second) ?: (.*)$')
        owes_move = {'first': False, 'second': False}
        pings = {'first': None, 'second': None}
        lowest = {}
        for line in lines:
            m = got.match(line)
            if m:
                side, msg = m.groups()
                name = self.names[side]
                if is_vesk(name) and re.match(r'(Error|Illegal move|tellusererror)', msg):
                    self.emit('fault', '%s said: %s' % (name, msg.strip()))
                if re.match(r'move ', msg):
                    owes_move[side] = False
                pm = re.match(r'pong (\d+)', msg)
                if pm and pings[side] == pm.group(1):
                    pings[side] = None
                continue
            m = sent.match(line)
            if m:
                side, msg = m.groups()
                if re.match(r'time \d+', msg):
                    owes_move[side] = True
                    v = int(msg.split()[1])
                    lowest[side] = min(v, lowest.get(side, v))
                elif re.match(r'(result|new|force|quit)\b', msg):
                    owes_move[side] = False
                pm = re.match(r'ping (\d+)', msg)
                if pm:
                    pings[side] = pm.group(1)
        for side in ('first', 'second'):
            name = self.names[side]
            if is_vesk(name) and side in lowest:
                v = lowest[side]
                self.emit('note', '%s: lowest clock when asked to move %d.%02d s'
                          % (name, v // 100, v % 100))
        if hang:
            culprits = []
            for side in ('first', 'second'):
                if pings[side] is not None:
                    culprits.append((side, 'never answered "ping %s"' % pings[side]))
                elif owes_move[side]:
                    culprits.append((side, 'was asked to move and never did'))
            if culprits:
                for side, why in culprits:
                    name = self.names[side]
                    self.blame(name, 'hang: %s (%s program) %s; %s' % (name, side, why, hang))
            else:
                self.emit('spoiled', 'hang of xboard itself (no engine owed an answer): %s' % hang)

    def judge_polyglot(self, side, text, ended_by_harness):
        name = self.names[side]
        quit_sent = False
        for line in text.splitlines():
            m = re.match(r'^[0-9.]+ (.*)$', line)
            if not m:
                continue
            msg = m.group(1)
            if re.match(r'GUI->Adapter: quit\b', msg):
                quit_sent = True
            elif re.match(r'Engine->Adapter: EOF', msg) or 'terminated with signal' in msg:
                # The engine behind polyglot went away; after "quit", or
                # when this harness ended the run, that is no failure.
                if not quit_sent and not ended_by_harness:
                    self.blame(name, 'polyglot (%s): the engine %s went away: %s'
                               % (side, name, msg))
            elif re.match(r'POLYGLOT ', msg) and \
                    re.search(r'illegal|error|unknown|invalid', msg, re.I) and \
                    not re.match(r'POLYGLOT (\[|Setting |INI file|Unable to open .*\.ini)', msg):
                # What polyglot found wrong in the UCI engine's output.
                if is_vesk(name):
                    self.emit('fault', 'polyglot (%s, %s): %s' % (side, name, msg))
                else:
                    self.emit('note', 'polyglot (%s, %s): %s' % (side, name, msg))


def read_status(dirname):
    """run.status, written by run_matches.sh."""
    status = {'rc': '', 'ended': 'itself', 'hang': ''}
    for line in read_text(os.path.join(dirname, 'run.status')).splitlines():
        key, _, value = line.partition('=')
        status[key.strip()] = value.strip()
    return status


def judge(dirname, first, second, games):
    st = read_status(dirname)
    by_harness = st['ended'] == 'harness'

    def evidence(name):
        text = read_text(os.path.join(dirname, name))
        upto = st.get('upto.' + name, '')
        if by_harness and upto.isdigit():
            # What was written after the harness told the run to stop (an
            # engine "exited unexpectedly", "quit" sent) is no evidence.
            text = text[:int(upto)]
        return text

    j = Judge(first, second)
    for tags, moves, term, result in pgn_games(evidence('games.pgn')):
        j.judge_game(tags, moves, term, result)
    debug = evidence('xboard.debug')
    gui_said = j.judge_xboard_out(evidence('xboard.out'), debug)
    j.judge_debug(debug, st['hang'])
    for side in ('first', 'second'):
        j.judge_polyglot(side, read_text(os.path.join(dirname, side, 'polyglot.log')), by_harness)
    kinds = {k for k, _ in j.out}
    if st['rc'] not in ('0', '') and not by_harness and not gui_said \
            and not kinds & {'fault', 'spoiled'}:
        j.emit('spoiled', 'xboard exited with status %s and said nothing' % st['rc'])
    sound = {t for k, t in j.out if k == 'sound'}
    missing = [str(r) for r in range(1, games + 1) if str(r) not in sound]
    if missing and not kinds & {'fault', 'spoiled'}:
        # Nothing named a culprit, yet games are missing: xboard stopped.
        j.emit('spoiled', 'game %s not played out, and no program named for it'
               % ', '.join(missing))
    # A game counts only where the run as a whole holds no fault of ours
    # (a crash between games, an error said to the GUI...).
    if any(k == 'fault' for k, _ in j.out):
        j.out = [(k, t) for k, t in j.out if k != 'sound']
    return j.out


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    dirname, first, second, games = argv[1:5]
    for kind, text in judge(dirname, first, second, int(games)):
        print('%s\t%s' % (kind, text.replace('\t', ' ').replace('\n', ' ')))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
