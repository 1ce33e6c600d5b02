#!/usr/bin/python3
"""The live page in a real browser: headless Chromium follows lumeridan-cli flying a replayed
track, shows each line within a second of standard output, holds the announced landmark on the
radar, paints the map beneath it, comes back by itself after the program restarts, its "What's
around?" button brings a line when the period is too long to wait for, and in German it shows and
speaks German.

usage: browser_test.py CLI DATA_DIR TRACK [SCREENSHOT_DIR]
"""

import os
import queue
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CLI, DATA_DIR, TRACK = sys.argv[1:4]
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None
LINE_DELAY_LIMIT = 1.0


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Program:
    """One run of lumeridan-cli; its shown lines arrive in a queue with the time they came."""

    def __init__(self, port, period=1, suppress_below=500, extra=()):
        self.lines = queue.Queue()
        self.process = subprocess.Popen(
            [CLI, "--web", "127.0.0.1:%d" % port, "--link", "simconnect", "--replay-track", TRACK,
             "--data-dir", DATA_DIR, "--range", "20", "--suppress-below", str(suppress_below),
             "--period", str(period), "--exit-on-quit", *extra],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.notices = queue.Queue()
        threading.Thread(target=self._read, args=(self.process.stdout, self.lines),
                         daemon=True).start()
        threading.Thread(target=self._read, args=(self.process.stderr, self.notices),
                         daemon=True).start()

    @staticmethod
    def _read(stream, into):
        for line in stream:
            into.put((time.monotonic(), line.rstrip("\n")))

    def wait_notice(self, start, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                _, text = self.notices.get(timeout=0.5)
            except queue.Empty:
                continue
            if text.startswith(start) or start in text:
                return text
        raise AssertionError("no notice %r" % start)

    def next_line(self, timeout=30):
        return self.lines.get(timeout=timeout)

    def forget_lines(self):
        """Lines printed before the page was following are not waited for."""
        while not self.lines.empty():
            self.lines.get()

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    raise AssertionError("timed out waiting for " + what)


def emulate(driver, width, height, scale):
    """A phone's or a tablet's screen, which a headless window's size cannot be made."""
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": True})


def page_text(driver, element):
    return driver.execute_script("return document.getElementById(arguments[0]).textContent;",
                                 element)


def follow_one_line(driver, program):
    """The next line on standard output is on the page within the limit."""
    printed_at, line = program.next_line()
    try:
        shown = wait_for("the line " + line, lambda: page_text(driver, "line") == line, 5)
    except AssertionError:
        raise AssertionError("the page shows %r, stdout printed %r" %
                             (page_text(driver, "line"), line))
    delay = time.monotonic() - printed_at
    assert shown and delay < LINE_DELAY_LIMIT, "%s shown %.3f s after stdout" % (line, delay)
    return line, delay


def radar_holds(driver, line):
    """The radar's announced landmark is the one of the line on the page."""
    script = ("if (!radar || !radar.announced || !radar.picture.name) return null;"
              "return [radar.announced.name, radar.picture.name.text,"
              " document.getElementById('line').textContent];")

    def check():
        found = driver.execute_script(script)
        return found if found and found[0] in found[2] and found[0] == found[1] else None

    return wait_for("the announced landmark on the radar of " + line, check, 5)


MAP_SCRIPT = """
if (!radar || !radar.picture.map) return null;
const map = radar.picture.map;
const canvas = document.getElementById('radar');
const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
const counts = {};
for (const layer of ['urban', 'rivers']) {
  const hex = radar.picture.palette[layer];
  const want = [1, 3, 5].map((i) => parseInt(hex.substr(i, 2), 16));
  let count = 0;
  for (let i = 0; i < pixels.length; i += 4) {
    if (Math.abs(pixels[i] - want[0]) <= 3 && Math.abs(pixels[i + 1] - want[1]) <= 3 &&
        Math.abs(pixels[i + 2] - want[2]) <= 3) count++;
  }
  counts[layer] = count;
}
return {urban: map.urban.length, rivers: map.rivers.length, painted: counts};
"""


def map_drawn(driver):
    """Around London the picture carries its towns and the Thames, and the page paints them."""
    def check():
        found = driver.execute_script(MAP_SCRIPT)
        if not found or not found["urban"] or not found["rivers"]:
            return None
        return found if found["painted"]["urban"] > 200 and found["painted"]["rivers"] > 0 \
            else None

    return wait_for("the map on the radar", check, 5)


GERMAN_KINDS = ("Größte Stadt", "Nächste Stadt", "Höchster Berg", "Nächster Berg",
                "Größtes Objekt", "Nächstes Objekt")

# Speech turned on as a tap would, with the browser's voice replaced by a list of what it was
# asked to say and in which language: a headless browser has no voice to hear.
HEAR_SPEECH = ("window.heard = [];"
               "window.speechSynthesis.speak = u => window.heard.push([u.text, u.lang]);"
               "speaking = true;")


def speaks_german(driver, line):
    """The line is German, and the page spoke it in German."""
    label = line.split(" : ")[0]
    assert label in GERMAN_KINDS, line
    heard = wait_for("the page to speak " + line,
                     lambda: [h for h in driver.execute_script("return window.heard;")
                              if h[0].startswith(label + ",")], 5)
    assert all(lang == "de" for _, lang in driver.execute_script("return window.heard;")), heard
    assert driver.execute_script("return document.getElementById('line').lang;") == "de"
    return heard[-1][0]


def main():
    port = free_port()
    profile = tempfile.mkdtemp(prefix="lumeridan-browser-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--disable-dev-shm-usage", "--user-data-dir=" + profile,
                 "--window-size=390,844", "--hide-scrollbars"):
        options.add_argument(flag)
    program = Program(port)
    driver = None
    try:
        url = program.wait_notice("lumeridan-cli: the live page is at ").split(" at ")[1]
        assert url == "http://127.0.0.1:%d/" % port, url
        driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        driver.get(url)
        wait_for("the status line", lambda: page_text(driver, "status"), 10)
        program.forget_lines()
        delays = []
        for _ in range(4):
            line, delay = follow_one_line(driver, program)
            delays.append(delay)
        names = radar_holds(driver, line)
        print("lines shown after stdout: %s s; radar holds %s" %
              (", ".join("%.3f" % d for d in delays), names[0]))
        drawn = map_drawn(driver)
        print("map: %d urban areas, %d rivers; pixels painted %s" %
              (drawn["urban"], drawn["rivers"], drawn["painted"]))
        if SHOTS:
            emulate(driver, 390, 844, 2)
            follow_one_line(driver, program)
            radar_holds(driver, line)
            time.sleep(0.3)
            driver.save_screenshot(os.path.join(SHOTS, "web-phone.png"))
            emulate(driver, 1180, 820, 1)
            time.sleep(0.5)
            follow_one_line(driver, program)
            radar_holds(driver, line)
            time.sleep(0.3)
            driver.save_screenshot(os.path.join(SHOTS, "web-tablet.png"))

        # Restart: the page notices, then comes back by itself with the new run's lines.
        program.stop()
        wait_for("the page to notice", lambda: page_text(driver, "live") != "Live", 10)
        program = Program(port)
        wait_for("the page to come back", lambda: page_text(driver, "live") == "Live", 15)
        program.forget_lines()
        line, delay = follow_one_line(driver, program)
        radar_holds(driver, line)
        print("after the restart: %s shown %.3f s after stdout" % (line, delay))

        # The button: no timed line comes in ten minutes, so the line is the ask's. Two presses
        # at once bring one line, and the second hears that it came too soon.
        program.stop()
        program = Program(port, period=600, suppress_below=0)
        wait_for("the page to come back", lambda: page_text(driver, "live") == "Live", 15)
        wait_for("the link", lambda: "Connected" in page_text(driver, "status"), 15)
        program.forget_lines()
        driver.execute_script("const b = document.getElementById('ask'); b.click(); b.click();")
        line, delay = follow_one_line(driver, program)
        wait_for("the second press refused",
                 lambda: page_text(driver, "ask-note") == "Once a second at most", 5)
        time.sleep(1.5)
        assert program.lines.empty(), "a second line came: %r" % (program.lines.get(),)
        print("asked from the page: %s shown %.3f s after stdout" % (line, delay))

        # The pilot's own language: the page shows the program's German lines and speaks them
        # with a German utterance.
        program.stop()
        wait_for("the page to notice", lambda: page_text(driver, "live") != "Live", 10)
        driver.execute_script(HEAR_SPEECH)
        program = Program(port, extra=("--language", "de", "--distance", "km"))
        wait_for("the page to come back", lambda: page_text(driver, "live") == "Live", 15)
        program.forget_lines()
        line, delay = follow_one_line(driver, program)
        print("in German: %s shown %.3f s after stdout, spoken as %s" %
              (line, delay, speaks_german(driver, line)))
    finally:
        if driver is not None:
            driver.quit()
        program.stop()
        shutil.rmtree(profile, ignore_errors=True)
    print("ok")


if __name__ == "__main__":
    main()
