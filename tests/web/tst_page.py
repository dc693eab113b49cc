#!/usr/bin/python3
"""The page in Debian's Chromium, headless, driven through the DevTools protocol as a user would:
clicks and keys at the places the windows have, checked by what the page shows (screenshots) and
hands to the browser (the clipboard, the address of a new tab).

    tst_page.py SITE SHOTS    SITE: the folder build-web.sh made; SHOTS: where the screenshots go
"""
import base64
import functools
import http.server
import io
import json
import os
import re
import shutil
import signal
import socketserver
import subprocess
import sys
import tempfile
import threading
import time

import websocket
from PIL import Image, ImageChops

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
VIEWPORT = (1024, 768)
# Twips to pixels, as the program places its controls at 96 dpi.
PX = 15


def client_origin(width, height):
    """Where a window's client area lies: the program centres it on the screen, the page here."""
    return ((VIEWPORT[0] - width) // 2, (VIEWPORT[1] - height) // 2)


MAIN = client_origin(312, 312)
ABOUT = client_origin(326, 280)


def at(origin, left, top, width, height):
    """The middle of a control given in twips, in page pixels."""
    return (origin[0] + (left + width / 2) / PX, origin[1] + (top + height / 2) / PX)


# The controls the cases use; the toggles sit in their group boxes.
PREDICT = at(MAIN, 135, 2070, 1635, 375)
HELP = at(MAIN, 2925, 2070, 1635, 375)
RESULT = at(MAIN, 135, 2610, 4425, 1905)
EMBLEM = at(MAIN, 2205, 2070, 285, 360)
WEDNESDAY = at(MAIN, 105 + 180 + 405 * 2, 105 + 270, 420, 225)
DAY_14 = at(MAIN, 105 + 135 + 270 * 3, 855 + 270 + 225 * 1, 285, 225)
MORNING = at(MAIN, 3420 + 135, 105 + 270, 825, 300)
DESCRIPTION = at(ABOUT, 120, 105, 4635, 3105)
# A strip across the main window where a message box, centred on it, has its title bar: there the
# page shows the day buttons without a box and the box's title with one (nothing there moves).
BOX_TITLE = (MAIN[0] + 20, MAIN[1] + 100, 272, 14)
# The link labels: their left part, where their text is whatever its length.
OTHER_PROGRAMS = (ABOUT[0] + (90 + 90 + 150) / PX, ABOUT[1] + (3210 + 390 + 112) / PX)
WEB_SITE = (ABOUT[0] + (90 + 3120 + 150) / PX, ABOUT[1] + (3210 + 390 + 112) / PX)
MAIL = (ABOUT[0] + (90 + 3540 + 150) / PX, ABOUT[1] + (3210 + 195 + 112) / PX)
ICQ = (ABOUT[0] + (90 + 3480 + 150) / PX, ABOUT[1] + (3210 + 585 + 105) / PX)


def configured(name):
    """A value from the top of CMakeLists.txt, where the program takes its author's data from."""
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r'set\(%s "([^"]*)"\)' % name, f.read()).group(1)


def catalogue_text(caption):
    """The prediction text of a caption, as prediction/catalogue.cpp holds it."""
    with open(os.path.join(ROOT, "prediction/catalogue.cpp"), encoding="utf-8") as f:
        source = f.read()
    row = re.search(r'\{u"%s",((?:\s*u"(?:[^"\\]|\\.)*")+)\}' % re.escape(caption), source)
    pieces = re.findall(r'u"((?:[^"\\]|\\.)*)"', row.group(1))
    return "".join(pieces).replace('\\"', '"')


class Browser:
    def __init__(self, profile):
        args = ["chromium", "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--remote-debugging-port=0", "--user-data-dir=" + profile, "--no-first-run",
                "--no-default-browser-check", "--window-size=%d,%d" % VIEWPORT,
                # Nothing leaves the machine: the links' hosts resolve nowhere.
                "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        self.process = subprocess.Popen(args + ["about:blank"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "DevToolsActivePort")
        for _ in range(200):
            if os.path.exists(port_file) and len(open(port_file).read().split()) == 2:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("Chromium did not open its DevTools port")
        port, path = open(port_file).read().split()
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path), suppress_origin=True)
        self.next_id = 0
        self.events = []

    def call(self, method, session=None, **params):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            reply = json.loads(self.socket.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply["result"]
            self.events.append(reply)

    def close(self):
        self.process.terminate()
        self.process.wait()


class Page:
    def __init__(self, browser, url, shots):
        self.browser, self.url, self.shots = browser, url, shots
        target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=VIEWPORT[0], height=VIEWPORT[1],
                  deviceScaleFactor=1, mobile=False)
        # A headless page has no focus of its own, and the clipboard serves only a focused page.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def open(self, reduced_motion=False):
        """Loads the page; the seconds from navigation to the main window drawn."""
        self.call("Emulation.setEmulatedMedia", features=[
            {"name": "prefers-reduced-motion", "value": "reduce" if reduced_motion else "no-preference"}])
        started = time.monotonic()
        self.call("Page.navigate", url=self.url)
        # The main window is drawn when its Predict button is: a button face, not the empty page.
        while time.monotonic() - started < 60:
            try:
                image = self.shot()
            except RuntimeError:
                # Between the old document and the new one there is nothing to take.
                continue
            if image.getpixel((int(PREDICT[0]), int(PREDICT[1]))) != image.getpixel((5, 5)):
                return time.monotonic() - started
        raise RuntimeError("The main window was not drawn within a minute")

    def shot(self, name=None, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        image = Image.open(io.BytesIO(base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])))
        if name:
            image.save(os.path.join(self.shots, name + ".png"))
        return image.convert("RGB")

    def click(self, point):
        # The pointer comes to the place first, as a hand on a mouse brings it: Qt's title bars
        # press their buttons only under a pointer that has moved there.
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=point[0], y=point[1],
                      button="none" if kind == "mouseMoved" else "left", clickCount=0 if kind == "mouseMoved" else 1)
        time.sleep(0.3)

    def key(self, key, code, vk, ctrl=False):
        for kind in ("rawKeyDown", "keyUp"):
            params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=vk, modifiers=2 if ctrl else 0)
            if kind == "rawKeyDown" and not ctrl and len(key) == 1:
                params.update(type="keyDown", text=key)
            self.call("Input.dispatchKeyEvent", **params)
        time.sleep(0.3)

    def copy(self, select_all=False):
        """What the focused control puts on the clipboard for Ctrl+C (after Ctrl+A if asked)."""
        self.call("Runtime.evaluate", expression="navigator.clipboard.writeText('')", awaitPromise=True)
        if select_all:
            self.key("a", "KeyA", 65, ctrl=True)
        self.key("c", "KeyC", 67, ctrl=True)
        return self.call("Runtime.evaluate", expression="navigator.clipboard.readText()",
                         awaitPromise=True)["result"]["value"]

    def new_tab(self, point):
        """What a click asks the browser to open in a new tab, and whether the user's click was behind
        it (else a pop-up blocker would stop it): the address, mailto: as well."""
        self.browser.events.clear()
        self.click(point)
        opened = [e["params"] for e in self.browser.events if e.get("method") == "Page.windowOpen"]
        for event in self.browser.events:
            info = event.get("params", {}).get("targetInfo", {})
            if event.get("method") == "Target.targetCreated" and info.get("type") == "page":
                try:
                    self.browser.call("Target.closeTarget", targetId=info["targetId"])
                except RuntimeError:
                    pass  # gone already, as a mailto: tab goes once the address is handed on
        return [(o["url"], o["userGesture"]) for o in opened]


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def distinct(images):
    kinds = []
    for image in images:
        if all(ImageChops.difference(image, kind).getbbox() for kind in kinds):
            kinds.append(image)
    return len(kinds)


def main():
    site, shots = sys.argv[1], sys.argv[2]
    # Chromium, the server and the profile go on any exit, a stop from outside too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    os.makedirs(shots, exist_ok=True)
    server = socketserver.TCPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=site))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    profile = tempfile.mkdtemp(prefix="qel-web-test-")
    browser = None
    failures = []

    def check(name, got, expected):
        print("%s %s" % ("PASS" if got == expected else "FAIL", name))
        if got != expected:
            print("   got:      %r\n   expected: %r" % (got, expected))
            failures.append(name)

    try:
        browser = Browser(profile)
        browser.call("Target.setDiscoverTargets", discover=True)
        browser.call("Browser.grantPermissions", origin=url.rstrip("/"),
                     permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
        page = Page(browser, url, shots)
        print("main window drawn %.2f s after navigation" % page.open())
        page.shot("start")

        icq = configured("QEL_AUTHOR_ICQ")
        # Each case: what to do, then what the page must show or hand over.
        plain = page.shot(clip=BOX_TITLE)
        for case, point, shot in (("no choice: the error box", PREDICT, "nothing-chosen"),
                                  ("the emblem: the contact box", EMBLEM, "contact")):
            page.click(point)
            page.shot(shot)
            check(case + " opens over the main window", page.shot(clip=BOX_TITLE) != plain, True)
            page.key("Enter", "Enter", 13)
            check(case + " closes with Enter", page.shot(clip=BOX_TITLE) == plain, True)

        for point in (WEDNESDAY, DAY_14, MORNING):
            page.click(point)
        # The focus went back to Predict after each choice: the space bar presses it.
        page.key(" ", "Space", 32)
        page.click(RESULT)
        page.shot("prophecy")
        check("Ср + 14 + Утро: the prophecy", page.copy(select_all=True).split("\n"),
              [catalogue_text("Утро"), catalogue_text("Ср"), catalogue_text("14")])

        page.click(HELP)
        page.click(DESCRIPTION)
        page.shot("about")
        check("Help: the About window's description", page.copy(select_all=True).split("\n")[0],
              "Надеюсь, что данная программа будет интересна женщинам. Предсказание или пророчество основных "
              "событий распространяется на период времени, равный промежутку между началом \"критических дней\" "
              "двух циклов. ")
        page.click(OTHER_PROGRAMS)
        page.shot("about-widened")
        with open(os.path.join(ROOT, "assets/texts/other_programs.txt"), encoding="utf-8") as f:
            other_programs = f.read().replace("\r\n", "\n").replace("{webHost}", configured("QEL_WEB_HOST"))
        check("widened: the other programs in view", page.copy(select_all=True), other_programs)

        for label, point, address in (
                ("web site", WEB_SITE, "http://%s/" % configured("QEL_WEB_HOST")),
                ("mail", MAIL, "mailto:" + configured("QEL_AUTHOR_EMAIL")),
                ("ICQ", ICQ, "http://%s/whitepages/cmd.php?uin=%s&action=add"
                 % (configured("QEL_WHITE_PAGES_HOST"), icq))):
            check("link %s: a new tab for the address, from the click" % label, page.new_tab(point),
                  [(address, True)])

        def changes(clip, shots, interval):
            frames = []
            for _ in range(shots):
                frames.append(page.shot(clip=clip))
                time.sleep(interval)
            return distinct(frames) > 1

        words = (ABOUT[0] + (90 + 90) // PX, ABOUT[1] + (3210 + 390) // PX, 1890 // PX, 225 // PX)
        check("widened: \"Другие мои программы\" blinks", changes(words, 8, 0.15), True)

        # The emblem over three seconds: it moves, unless the browser asks for reduced motion, at
        # the start or while the page is open.
        def emblem_moves():
            return changes((MAIN[0] + 2205 // PX, MAIN[1] + 2070 // PX, 19, 24), 12, 0.25)

        for when, setting, expected in (("at the start", "no-preference", True),
                                        ("set while open", "reduce", False),
                                        ("at the start", "reduce", False),
                                        ("set while open", "no-preference", True)):
            if when == "at the start":
                page.open(reduced_motion=setting == "reduce")
            else:
                page.call("Emulation.setEmulatedMedia",
                          features=[{"name": "prefers-reduced-motion", "value": setting}])
            check("prefers-reduced-motion %s %s: the emblem %s" % (setting, when, "moves" if expected else "stays"),
                  emblem_moves(), expected)

    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    if failures:
        print("%d of the checks failed" % len(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
