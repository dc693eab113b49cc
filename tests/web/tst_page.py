#!/usr/bin/python3
"""The page in Debian's Chromium, headless, driven through the DevTools protocol as a user would:
each control found in the browser's accessibility tree by its role and name, clicked where its box
lies, keys typed; checked by what the tree exposes (roles, names, states, live regions), what the
page shows (screenshots) and what it hands to the browser (the address of a new tab).

    tst_page.py VALUES SERVED SHOTS

VALUES: what CMake configured (the author's addresses); SERVED: the folder with the page (site/),
the bare page (bare/) and the catalogue page (catalogue/) that the browser test's fixture installs;
SHOTS: where the screenshots go. Run by CTest as page_browser (`ctest -L browser`).
"""
import base64
import functools
import gzip
import http.server
import io
import json
import os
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

VIEWPORT = (1024, 768)
# How long a condition may take to come true: generous for a loaded two-core machine.
PATIENCE = 20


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
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path), suppress_origin=True,
                                                  timeout=60)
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
        self.target = browser.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = browser.call("Target.attachToTarget", targetId=self.target, flatten=True)["sessionId"]
        self.call("Page.enable")
        self.call("Emulation.setDeviceMetricsOverride", width=VIEWPORT[0], height=VIEWPORT[1],
                  deviceScaleFactor=1, mobile=False)
        # A headless page has no focus of its own, and keys and focus serve only a focused page.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)

    def call(self, method, **params):
        return self.browser.call(method, self.session, **params)

    def soon(self, condition):
        """What condition() gives once it gives something true, or None after PATIENCE seconds."""
        deadline = time.monotonic() + PATIENCE
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)

    def until(self, what, condition):
        """As soon(), for a step the next ones need: it stops the test when it does not come."""
        result = self.soon(condition)
        if not result:
            raise RuntimeError("waited %d s for %s" % (PATIENCE, what))
        return result

    def open(self, reduced_motion=False):
        """Loads the page; the seconds from navigation to the main window drawn and mirrored."""
        self.call("Emulation.setEmulatedMedia", features=[
            {"name": "prefers-reduced-motion", "value": "reduce" if reduced_motion else "no-preference"}])
        started = time.monotonic()
        self.call("Page.navigate", url=self.url)
        self.until("the main window", lambda: self.find("button", "Предсказать"))
        return time.monotonic() - started

    def tree(self):
        """The accessibility tree, depth first, as (role, name, properties, DOM node) of every node
        not ignored."""
        nodes = {node["nodeId"]: node for node in self.call("Accessibility.getFullAXTree")["nodes"]}
        ordered = []

        def walk(node):
            if not node.get("ignored"):
                properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
                ordered.append((node.get("role", {}).get("value"), node.get("name", {}).get("value", ""),
                                properties, node.get("backendDOMNodeId")))
            for child in node.get("childIds", []):
                if child in nodes:
                    walk(nodes[child])

        for node in nodes.values():
            if "parentId" not in node:
                walk(node)
        return ordered

    def find(self, role, name=None):
        for node in self.tree():
            if node[0] == role and (name is None or node[1] == name):
                return node
        return None

    def focused(self):
        """The name of the control with the page's focus (not the document that holds it)."""
        return next((node[1] for node in self.tree() if node[2].get("focused") and node[0] != "RootWebArea"), None)

    def box(self, node):
        """Where a node lies in the page: left, top, width, height."""
        quad = self.call("DOM.getBoxModel", backendNodeId=node[3])["model"]["border"]
        return (quad[0], quad[1], quad[4] - quad[0], quad[5] - quad[1])

    def click(self, node):
        left, top, width, height = self.box(node)
        x, y = left + width / 2, top + height / 2
        # The pointer comes to the place first, as a hand on a mouse brings it.
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.call("Input.dispatchMouseEvent", type=kind, x=x, y=y,
                      button="none" if kind == "mouseMoved" else "left", clickCount=0 if kind == "mouseMoved" else 1)

    def tap(self, node):
        """A finger's tap on the middle of the node, as a touch screen sends it."""
        left, top, width, height = self.box(node)
        point = {"x": left + width / 2, "y": top + height / 2}
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[point])
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def windows(self):
        """The boxes of the windows the page shows, title bars and borders included."""
        return json.loads(self.evaluate(
            "JSON.stringify(Array.from(document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelectorAll('.qt-window')).filter(w => w.style.display !== 'none')"
            ".map(w => { const r = w.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; }))"))

    def key(self, key, code, vk, shift=False):
        for kind in ("rawKeyDown", "keyUp"):
            params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=vk, modifiers=8 if shift else 0)
            if kind == "rawKeyDown" and len(key) == 1:
                params.update(type="keyDown", text=key)
            self.call("Input.dispatchKeyEvent", **params)

    def evaluate(self, expression):
        return self.call("Runtime.evaluate", expression=expression, awaitPromise=True)["result"].get("value")

    def live(self, politeness):
        return self.evaluate("(document.getElementById('qel-live-%s') || {}).textContent" % politeness)

    def shot(self, name=None, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(zip(("x", "y", "width", "height"), clip), scale=1)
        image = Image.open(io.BytesIO(base64.b64decode(self.call("Page.captureScreenshot", **params)["data"])))
        if name:
            image.save(os.path.join(self.shots, name + ".png"))
        return image.convert("RGB")

    def new_tab(self, node, press=None):
        """What a click (or another press) asks the browser to open in a new tab, and whether the
        user's press was behind it (else a pop-up blocker would stop it): the address, mailto: as
        well."""
        self.browser.events.clear()
        (press or self.click)(node)

        def opened():
            self.call("Runtime.evaluate", expression="0")  # lets the events in
            return [e["params"] for e in self.browser.events if e.get("method") == "Page.windowOpen"]
        opened = self.until("a new tab", opened)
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


def window_shown(page):
    """Whether the page shows a Qt window: the first drawn frame of the program or the bare page."""
    return page.evaluate("(() => { const host = document.getElementById('qt-shadow-container');"
                         " const window = host && host.shadowRoot.querySelector('.qt-window');"
                         " return !!window && window.style.display === 'block'; })()")


def weigh(name, site, url):
    """The page's size and its start in a fresh browser profile and again in the same one: the
    seconds from navigation to the first window shown."""
    wasm = next(os.path.join(site, f) for f in os.listdir(site) if f.endswith(".wasm"))
    with open(wasm, "rb") as f:
        data = f.read()
    profile = tempfile.mkdtemp(prefix="qel-web-weigh-")
    browser = Browser(profile)
    try:
        page = Page(browser, url, None)
        times = []
        for _ in range(2):
            started = time.monotonic()
            page.call("Page.navigate", url=url)
            page.until(name + " to show a window", lambda: window_shown(page))
            times.append(time.monotonic() - started)
    finally:
        browser.close()
        shutil.rmtree(profile, ignore_errors=True)
    print("%s: .wasm %d bytes, %d gzip -9, %d brotli -q 11; window shown %.2f s after navigation "
          "(fresh profile), %.2f s (again)" % (name, len(data), len(gzip.compress(data, 9)),
                                                len(subprocess.run(["brotli", "-c", "-q", "11", wasm],
                                                                   capture_output=True, check=True).stdout),
                                                times[0], times[1]))


def catalogue_texts(browser, url):
    """The catalogue page's texts, caption: text, as the catalogue is built for the browser."""
    page = Page(browser, url, None)
    page.call("Page.navigate", url=url)
    text = page.until("the catalogue page", lambda: page.evaluate(
        "document.body && document.body.textContent.startsWith('{') && document.body.textContent"))
    browser.call("Target.closeTarget", targetId=page.target)
    return json.loads(text)


def on_phones(page, check, values, texts):
    """The page by a finger on two phones held upright, then turned: every target big enough, both
    windows whole on the screen, nothing to scroll sideways."""
    check("zoom allowed", page.evaluate("/user-scalable=(no|0)|maximum-scale=1(\\D|$)/"
                                        ".test(document.querySelector('meta[name=viewport]').content)"), False)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    try:
        for width, height in ((360, 640), (390, 844)):
            phone = "%dx%d" % (width, height)
            page.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=2,
                      mobile=True, screenOrientation={"type": "portraitPrimary", "angle": 0})
            page.open()

            def whole(count):
                boxes = page.windows()
                return len(boxes) == count and all(
                    x >= 0 and y >= 0 and x + w <= page_width + 0.5 and y + h <= page_height + 0.5
                    for x, y, w, h in boxes) and boxes

            page_width, page_height = width, height
            check(phone + ": the main window whole on the screen", bool(page.soon(lambda: whole(1))), True)
            small = [node[:2] for node in page.tree()
                     if node[0] in ("radio", "button", "image") and node[3] and min(page.box(node)[2:]) < 24]
            check(phone + ": every target at least 24 x 24", small, [])
            check(phone + ": no sideways scrolling", page.evaluate(
                "document.documentElement.scrollWidth <= window.innerWidth"), True)

            for name in ("Ср", "14", "Утро"):
                page.tap(page.find("radio", name))
                page.until(name + " checked", lambda: page.find("radio", name)[2].get("checked") == "true")
            page.tap(page.find("button", "Предсказать"))
            check(phone + ": tapped Ср + 14 + Утро, the prophecy", bool(page.soon(lambda: page.evaluate(
                "document.getElementById('qt-shadow-container').shadowRoot.querySelector('[role=textbox]')"
                ".textContent.startsWith(%s)" % json.dumps(texts["Утро"][:40])))), True)
            page.shot(phone + "-prophecy")

            page.tap(page.find("image", "Чертёнок"))
            page.until(phone + ": the contact box", lambda: page.find("alertdialog"))
            check(phone + ": the contact box whole on the screen", bool(page.soon(lambda: whole(2))), True)
            page.shot(phone + "-contact")
            buttons = [node for node in page.tree() if node[0] == "button"
                       and node[1] not in ("Предсказать", "Помощь", "Закрыть")]
            check(phone + ": the contact box's button at least 24 x 24",
                  [min(page.box(node)[2:]) >= 24 for node in buttons], [True])
            page.tap(buttons[0])
            check(phone + ": a tap closes the contact box", bool(page.soon(lambda: not page.find("alertdialog"))),
                  True)

            page.tap(page.find("button", "Помощь"))
            page.until(phone + ": the About window", lambda: page.find("dialog"))
            page.tap(page.find("link", "Другие мои программы"))
            page.until(phone + ": the widened About window", lambda: page.find("textbox", "Другие мои программы"))
            check(phone + ": the widened About window whole on the screen", bool(page.soon(lambda: whole(2))),
                  True)
            page.shot(phone + "-about-widened")
            check(phone + ": a tapped link opens its address",
                  page.new_tab(page.find("link", values["web_host"]), page.tap),
                  [("http://%s/" % values["web_host"], True)])

            # Turned on its side: both windows laid out again for the wide, low screen.
            page.call("Emulation.setDeviceMetricsOverride", width=height, height=width, deviceScaleFactor=2,
                      mobile=True, screenOrientation={"type": "landscapePrimary", "angle": 90})
            page_width, page_height = height, width
            check(phone + " turned: both windows whole on the screen", bool(page.soon(lambda: whole(2))), True)
            page.shot(phone + "-turned-about")
            page.key("Escape", "Escape", 27)
            page.until("the About window to close", lambda: not page.find("dialog"))
            check(phone + " turned: the main window whole on the screen", bool(page.soon(lambda: whole(1))), True)
            page.shot(phone + "-turned")
    finally:
        page.call("Emulation.setTouchEmulationEnabled", enabled=False)
        page.call("Emulation.setDeviceMetricsOverride", width=VIEWPORT[0], height=VIEWPORT[1],
                  deviceScaleFactor=1, mobile=False)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        values = json.load(f)
    served, shots = os.path.abspath(sys.argv[2]), sys.argv[3]
    site, bare = os.path.join(served, "site"), os.path.join(served, "bare")
    # Chromium, the server and the profile go on any exit, a stop from outside too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    os.makedirs(shots, exist_ok=True)
    server = socketserver.TCPServer(("127.0.0.1", 0),
                                    functools.partial(QuietHandler, directory=served))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    root_url = "http://127.0.0.1:%d/" % server.server_address[1]
    url = root_url + "site/"
    profile = tempfile.mkdtemp(prefix="qel-web-test-")
    browser = None
    # As tests/check.sh counts the shell checks; these compare values that one browser session reads.
    passed, failures = [], []

    def check(name, got, expected):
        print("%s %s" % ("ok  " if got == expected else "FAIL", name))
        if got != expected:
            print("   got:      %r\n   expected: %r" % (got, expected))
            failures.append(name)
        else:
            passed.append(name)

    try:
        weigh("the page", site, url)
        if os.path.isdir(bare):
            weigh("the bare page", bare, root_url + "bare/")
        browser = Browser(profile)
        texts = catalogue_texts(browser, root_url + "catalogue/")
        browser.call("Target.setDiscoverTargets", discover=True)
        page = Page(browser, url, shots)
        page.call("Accessibility.enable")
        page.call("DOM.enable")
        print("main window drawn and mirrored %.2f s after navigation" % page.open())
        page.shot("start")

        # What a screen reader meets: the three groups as radio groups of their own, each toggle a
        # radio button with its state, the two buttons and the result box.
        groups = {}
        group = None
        for role, name, properties, _ in page.tree():
            if role == "radiogroup":
                group = groups.setdefault(name, [])
            elif role == "radio" and group is not None:
                group.append((name, properties.get("checked")))
        days = [str(day) for day in range(1, 32)]
        check("the three groups and their toggles, none checked",
              {name: [n for n, _ in toggles] for name, toggles in groups.items()},
              {"День недели": ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"], "День месяца": days,
               "Время дня": ["Утро", "Полдень", "Вечер", "Ночь"]})
        check("no toggle checked at the start",
              {c for toggles in groups.values() for _, c in toggles}, {"false"})
        check("the buttons, the result box and the emblem",
              [bool(page.find(*node)) for node in (("button", "Предсказать"), ("button", "Помощь"),
                                                   ("textbox", "Предсказание"), ("image", "Чертёнок"),
                                                   ("button", "Закрыть"))],
              [True] * 5)
        check("the focus on Предсказать", page.focused(), "Предсказать")

        # Each box opens over the main window as an alert dialog, its text spoken at once, and
        # Enter closes it.
        for case, target, spoken in (("no choice: the error box", ("button", "Предсказать"), "Вы ничего не выбрали"),
                                     ("the emblem: the contact box", ("image", "Чертёнок"), None)):
            page.click(page.find(*target))
            page.until(case, lambda: page.find("alertdialog"))
            page.shot(case.split(":")[0].replace(" ", "-"))
            if spoken:
                check(case + ": spoken as an alert", page.live("assertive"), spoken)
            page.key("Enter", "Enter", 13)
            check(case + ": Enter closes it", bool(page.soon(lambda: not page.find("alertdialog"))), True)

        for role, name in (("radio", "Ср"), ("radio", "14"), ("radio", "Утро")):
            page.click(page.find(role, name))
            page.until(name + " checked", lambda: page.find(role, name)[2].get("checked") == "true")
        # The focus went back to Predict after each choice: the space bar presses it.
        check("the focus back on Предсказать after a choice",
              page.soon(lambda: page.focused() == "Предсказать" and page.focused()), "Предсказать")
        page.key(" ", "Space", 32)
        prophecy = "\n".join([texts["Утро"], texts["Ср"], texts["14"]])
        text = page.until("the prophecy", lambda: page.evaluate(
            "Array.from(document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelectorAll('[role=textbox]')).map(e => e.textContent).join('')").strip())
        page.shot("prophecy")
        check("Ср + 14 + Утро: the prophecy in the result box", text.replace("\r", ""), prophecy)
        check("Ср + 14 + Утро: the prophecy spoken", page.until("the announcement", lambda: page.live("polite")),
              prophecy)

        # Tab walks the program's order, a group of toggles at a time (the arrow keys move within
        # one), round to Предсказать; Shift+Tab walks back.
        walk = []
        for _ in range(6):
            page.key("Tab", "Tab", 9)
            before = walk[-1] if walk else "Предсказать"
            walk.append(page.until("the focus to leave " + before, lambda: page.focused() not in (before, None)
                                   and page.focused()))
        check("Tab walks every control", walk, ["Ср", "14", "Утро", "Помощь", "Предсказание", "Предсказать"])
        page.key("Tab", "Tab", 9, shift=True)
        check("Shift+Tab walks back", page.soon(lambda: page.focused() != "Предсказать"
                                                 and page.focused()), "Предсказание")

        page.click(page.find("button", "Помощь"))
        about = page.until("the About window", lambda: page.find("dialog"))
        page.shot("about")
        description = ("Надеюсь, что данная программа будет интересна женщинам. Предсказание или пророчество основных "
                       "событий распространяется на период времени, равный промежутку между началом \"критических дней\" "
                       "двух циклов.")
        check("Help: the About window, a dialog with its description",
              any(description in (name or "") for _, name, _, _ in page.tree()), True)
        page.key("Escape", "Escape", 27)
        check("Esc closes the About window", bool(page.soon(lambda: not page.find("dialog"))),
              True)
        page.click(page.find("button", "Помощь"))
        page.until("the About window again", lambda: page.find("dialog"))

        page.click(page.find("link", "Другие мои программы"))
        with open(values["other_programs"], encoding="utf-8") as f:
            other_programs = f.read().replace("\r\n", "\n").replace("{webHost}", values["web_host"])
        first_line = other_programs.strip().split("\n")[0]
        check("widened: the other programs in view",
              page.soon(lambda: any(first_line in (name or "") for _, name, _, _ in page.tree())), True)
        page.shot("about-widened")

        web_site = "http://%s/" % values["web_host"]
        for label, address in (
                (values["web_host"], web_site),
                (values["email"], "mailto:" + values["email"]),
                (values["icq"], "http://%s/whitepages/cmd.php?uin=%s&action=add"
                 % (values["white_pages_host"], values["icq"]))):
            check("link %s: a new tab for the address, from the click" % label, page.new_tab(page.find("link", label)),
                  [(address, True)])

        # A link activated without a user's click behind it (as a script would) meets the browser's
        # pop-up blocker: the program says it could not open it.
        page.evaluate("document.getElementById('qt-shadow-container').shadowRoot.querySelector("
                      "'[role=link][aria-label=\"%s\"]').click()" % values["web_host"])
        check("a refused link: the error box", bool(page.soon(lambda: page.find("alertdialog"))), True)
        page.shot("link-refused")
        page.key("Enter", "Enter", 13)
        page.until("the error box to close", lambda: not page.find("alertdialog"))

        def changes(clip, shots, interval):
            frames = []
            for _ in range(shots):
                frames.append(page.shot(clip=clip))
                time.sleep(interval)
            return distinct(frames) > 1

        words = page.box(page.find("link", "Другие мои программы"))
        check("widened: \"Другие мои программы\" blinks", changes(words, 8, 0.15), True)

        # The emblem over three seconds: it moves, unless the browser asks for reduced motion, at
        # the start or while the page is open.
        def emblem_moves():
            return changes(page.box(page.find("image", "Чертёнок")), 12, 0.25)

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

        on_phones(page, check, values, texts)
        page.open()

        # The main window's close box ends the program; the page says so and can start it again.
        page.click(page.find("button", "Закрыть"))
        ended = page.until("the page to say the program ended", lambda: page.find("button", "Запустить снова"))
        page.shot("ended")
        check("the close box: the page says the program ended", page.evaluate(
            "document.getElementById('message').textContent"), "Программа закрыта.")
        page.click(ended)
        check("the program starts again", bool(page.soon(lambda: page.find("button", "Предсказать"))), True)

    finally:
        if browser:
            browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("%d passed, %d failed" % (len(passed), len(failures)))
    return 1 if failures or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
