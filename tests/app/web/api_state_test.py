#!/usr/bin/env python3
"""The program serves /api/state while it flies a replayed track, asked from outside with a plain
HTTP request: run as api_state_test.py DATA TRACK COMMAND..., where COMMAND is the program (the
Windows one behind Wine's launcher)."""
import json
import socket
import subprocess
import sys
import time
import urllib.request


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def connected(state):
    return state is not None and "FSX" in state.get("status", {}).get("text", "")


def main():
    data, track, command = sys.argv[1], sys.argv[2], sys.argv[3:]
    port = free_port()
    program = subprocess.Popen(
        command + ["--link", "simconnect", "--replay-track", track, "--data-dir", data,
                   "--period", "1", "--no-sim-text", "--no-log", "--web", f"127.0.0.1:{port}"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    state = None
    deadline = time.monotonic() + 90  # Wine may take a while to start the program
    try:
        # The page may answer before the link has said anything: ask again until it has.
        while not connected(state) and time.monotonic() < deadline and program.poll() is None:
            try:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/api/state", timeout=5) as answer:
                    state = json.load(answer)
            except OSError:
                pass
            if not connected(state):
                time.sleep(0.5)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
    if state is None:
        sys.stderr.write(program.stderr.read().decode(errors="replace"))
        print("no answer from /api/state")
        return 1
    if not connected(state):
        print(f"unexpected state: {state}")
        return 1
    print(f"/api/state answered: {state['status']['text']}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
