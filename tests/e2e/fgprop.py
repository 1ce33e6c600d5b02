#!/usr/bin/env python3
"""Reads FlightGear properties and runs Nasal scripts through its --httpd property server.

  fgprop.py PORT get PATH            prints the value of the property (nothing when it has none)
  fgprop.py PORT nasal SCRIPT        runs a Nasal script

Exits 1 when the simulator does not answer within the time-out (TIMEOUT seconds, default 20).
"""
import json
import os
import sys
import urllib.error
import urllib.request

TIMEOUT = float(os.environ.get("TIMEOUT", "20"))


def request(port, path, body=None):
    data = None if body is None else json.dumps(body).encode()
    req = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=data,
                                 method="GET" if body is None else "POST")
    with urllib.request.urlopen(req, timeout=TIMEOUT) as answer:
        return answer.read().decode("utf-8", "replace")


def main(port, command, *args):
    if command == "get":
        value = json.loads(request(port, "/json" + args[0])).get("value")
        if value is not None:
            print(str(value).lower() if isinstance(value, bool) else value)
    elif command == "nasal":
        request(port, "/run.cgi?value=nasal",
                {"name": "", "children": [{"name": "script", "value": args[0]}]})
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    try:
        main(*sys.argv[1:])
    except (OSError, urllib.error.URLError, ValueError) as error:
        print(f"fgprop: {error}", file=sys.stderr)
        sys.exit(1)
