"""vesk185 over pipes: its console commands, xboard and UCI (the sessions
of shell_sessions.py with 1.85's texts)."""
import os
import unittest

import shell_sessions

R185 = shell_sessions.ShellRelease(
    binary=os.environ.get('VESK185', 'build/vesk185'),
    version='1.85',
    banner=('Vesk 1.85 (Winboard-UCI)', 'by Quentor-Halvik Drusse April 20 2007', ''),
    hash_mb=64,
    log_name='Vesk2600.log')


class Console(shell_sessions.ConsoleSessions, unittest.TestCase):
    RELEASE = R185


class Xboard(shell_sessions.XboardSessions, unittest.TestCase):
    RELEASE = R185


class Uci(shell_sessions.UciSessions, unittest.TestCase):
    RELEASE = R185


if __name__ == '__main__':
    unittest.main()
