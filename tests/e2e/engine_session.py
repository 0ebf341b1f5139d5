"""A small driver for an engine process over pipes.

Every test waits for the engine's answer before it sends the next line.
Standard output and standard error are read by two threads of their own, so
a line on one says nothing about how far the other has been read: a test
waits for what it expects on either (expect, expect_stderr).
"""
import os
import queue
import re
import subprocess
import threading
import time


class Session:
    def __init__(self, binary, cwd=None, env=None):
        self.proc = subprocess.Popen(
            [binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, cwd=cwd, env=env, bufsize=0)
        self.lines = queue.Queue()
        self.seen = []
        self.stderr = []
        self._stderr_done = False
        self._stderr_cond = threading.Condition()
        threading.Thread(target=self._pump, args=(self.proc.stdout, self.lines), daemon=True).start()
        threading.Thread(target=self._pump_err, daemon=True).start()

    def _pump(self, stream, q):
        try:
            for raw in iter(stream.readline, b''):
                q.put(raw.decode('latin-1').rstrip('\n'))
        except (OSError, ValueError):
            pass  # the stream was closed by kill()
        q.put(None)

    def _pump_err(self):
        try:
            for raw in iter(self.proc.stderr.readline, b''):
                with self._stderr_cond:
                    self.stderr.append(raw.decode('latin-1').rstrip('\n'))
                    self._stderr_cond.notify_all()
        except (OSError, ValueError):
            pass  # the stream was closed by kill()
        with self._stderr_cond:
            self._stderr_done = True
            self._stderr_cond.notify_all()

    def send(self, line):
        self.proc.stdin.write((line + '\n').encode())
        self.proc.stdin.flush()

    def close_input(self):
        self.proc.stdin.close()

    def read(self, timeout):
        """The next line, or None at end of output; raises on time-out."""
        line = self.lines.get(timeout=timeout)
        if line is not None:
            self.seen.append(line)
        return line

    def expect(self, pattern, timeout=30.0):
        """Reads lines until one matches; returns (match, lines read)."""
        rx = re.compile(pattern)
        got = []
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError('no line matching %r; read %r' % (pattern, got[-20:]))
            try:
                line = self.read(left)
            except queue.Empty:
                raise AssertionError('no line matching %r; read %r' % (pattern, got[-20:]))
            if line is None:
                raise AssertionError('end of output before %r; read %r' % (pattern, got[-20:]))
            got.append(line)
            m = rx.search(line)
            if m:
                return m, got

    def expect_stderr(self, pattern, timeout=30.0):
        """Waits until a standard-error line (any so far, or one still to
        come) matches; returns the match.  Standard error is not consumed:
        every line stays in self.stderr."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + timeout
        checked = 0
        with self._stderr_cond:
            while True:
                for line in self.stderr[checked:]:
                    m = rx.search(line)
                    if m:
                        return m
                checked = len(self.stderr)
                if self._stderr_done:
                    raise AssertionError('end of standard error before %r; read %r'
                                         % (pattern, self.stderr[-20:]))
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError('no standard-error line matching %r; read %r'
                                         % (pattern, self.stderr[-20:]))
                self._stderr_cond.wait(left)

    def quiet_for(self, pattern, seconds):
        """True when no line matching pattern arrives within the given time."""
        rx = re.compile(pattern)
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return True
            try:
                line = self.read(left)
            except queue.Empty:
                return True
            if line is None or rx.search(line):
                return False

    def wait(self, timeout=10.0):
        return self.proc.wait(timeout=timeout)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout, self.proc.stderr):
            try:
                stream.close()
            except (OSError, ValueError):
                pass
