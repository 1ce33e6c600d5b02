#!/usr/bin/python3
"""Enter on console mode's terminal asks for a line now: through a pseudo-terminal, with a period
too long to wait for. The first ask meets the suppression altitude and hears why; the second
loads the landmarks, and the data-file prompt it raises still takes its answer from the same
terminal.

usage: terminal_ask_test.py CLI DATA_DIR TRACK
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLI, DATA_DIR, TRACK = sys.argv[1:4]


class Run:
    """lumeridan-cli with a pseudo-terminal as standard input and both outputs collected."""

    def __init__(self, data_dir):
        self.master, slave = os.openpty()
        self.process = subprocess.Popen(
            [CLI, "--link", "simconnect", "--replay-track", TRACK, "--data-dir", data_dir,
             "--range", "20", "--suppress-below", "500", "--period", "600", "--exit-on-quit"],
            stdin=slave, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(slave)
        self.out = bytearray()
        self.err = bytearray()
        self.lock = threading.Lock()
        for stream, into in ((self.process.stdout, self.out), (self.process.stderr, self.err)):
            threading.Thread(target=self._read, args=(stream, into), daemon=True).start()

    def _read(self, stream, into):
        while True:
            chunk = os.read(stream.fileno(), 4096)
            if not chunk:
                return
            with self.lock:
                into.extend(chunk)

    def text(self, which):
        with self.lock:
            return bytes(which).decode("utf-8", "replace")

    def wait_err(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.text(self.err):
                return
            time.sleep(0.02)
        raise AssertionError("no %r on standard error:\n%s" % (text, self.text(self.err)))

    def type(self, text):
        os.write(self.master, text.encode())

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        code = self.process.wait(timeout=10)
        os.close(self.master)
        return code


def main():
    data = tempfile.mkdtemp(prefix="lumeridan-ask-")
    for name in ("Lumeridan_Cities.csv", "Lumeridan_Mountains.csv"):
        shutil.copy(os.path.join(DATA_DIR, name), data)
    run = Run(data)
    try:
        run.wait_err("Connected with")
        # The track starts on the runway, below 500 ft: why, not a line.
        run.type("\n")
        run.wait_err("Below 500 ft")
        assert run.text(run.out) == "", run.text(run.out)
        # The next sample is above it: the landmarks load, and the file missing here is asked
        # for on the terminal that asked for the line.
        run.type("\n")
        run.wait_err("Path of a file to open instead")
        asked_at = time.monotonic()
        run.type(os.path.join(DATA_DIR, "Lumeridan_Others.csv") + "\n")
        deadline = time.monotonic() + 20
        while run.text(run.out).count("\n") < 1 and time.monotonic() < deadline:
            time.sleep(0.01)
        lines = run.text(run.out).splitlines()
        assert len(lines) == 1, "expected one line, got %r" % lines
        print("asked with Enter: %r %.3f s after the file was given" %
              (lines[0], time.monotonic() - asked_at))
        time.sleep(0.5)
        assert len(run.text(run.out).splitlines()) == 1, run.text(run.out)
        code = run.stop()
        assert code == 0, "exit status %d\n%s" % (code, run.text(run.err))
    finally:
        if run.process.poll() is None:
            run.stop()
        shutil.rmtree(data, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
