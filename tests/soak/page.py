#!/usr/bin/python3
"""The seeded monkey in the page: random actions on both windows, by the accessibility tree as
tests/web/tst_page.py finds controls, with the page's memory read through DevTools at chosen steps.

    page.py SITE [--steps N] [--seed S]     SITE: the folder scripts/build-web.sh made

Prints the seed first and the command that replays it; a step whose effect does not come stops the
run with the seed, the step and the last actions, and status 1."""
import argparse
import functools
import os
import random
import shutil
import socketserver
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "web"))
import tst_page  # noqa: E402  (the browser and page drivers)

TOGGLES = ["Пн", "Вт", "Ср", "Чт", "Пт", "Сб", "Вс"] + [str(d) for d in range(1, 32)] + [
    "Утро", "Полдень", "Вечер", "Ночь"]


def renderer_rss(page):
    """The resident memory of Chromium's renderers, in KiB: the page's program and its WebAssembly
    memory live there."""
    total = 0
    for process in page.browser.call("SystemInfo.getProcessInfo")["processInfo"]:
        if process["type"] == "renderer":
            try:
                with open("/proc/%d/status" % process["id"]) as f:
                    total += next(int(line.split()[1]) for line in f if line.startswith("VmRSS:"))
            except OSError:
                pass
    return total


def measure(page, step):
    heap = page.call("Runtime.getHeapUsage")
    dom = page.call("Memory.getDOMCounters")
    print("step %5d: renderer RSS %.1f MiB, JS heap %.1f MiB used, %d DOM nodes, %d event listeners"
          % (step, renderer_rss(page) / 1024, heap["usedSize"] / 2**20, dom["nodes"], dom["jsEventListeners"]),
          flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--steps", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=random.SystemRandom().randrange(2**31))
    args = parser.parse_args()
    print("seed %d; replay: %s %s --steps %d --seed %d" % (args.seed, sys.argv[0], args.site, args.steps, args.seed),
          flush=True)
    rng = random.Random(args.seed)
    checkpoints = sorted({s for s in (100, 1000, args.steps) if s <= args.steps})

    site = os.path.abspath(args.site)
    server = socketserver.TCPServer(("127.0.0.1", 0),
                                    functools.partial(tst_page.QuietHandler, directory=os.path.dirname(site)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = "http://127.0.0.1:%d/%s/" % (server.server_address[1], os.path.basename(site))
    profile = tempfile.mkdtemp(prefix="qel-web-soak-")
    browser = tst_page.Browser(profile)
    recent = []
    try:
        page = tst_page.Page(browser, url, None)
        page.call("Accessibility.enable")
        page.call("DOM.enable")
        page.open()
        for step in range(1, args.steps + 1):
            box = page.find("alertdialog")
            about = page.find("dialog")
            if box:
                # A message box is modal: Enter is the only way on, as for a user.
                action = "Enter on the message box"
                page.key("Enter", "Enter", 13)
                page.until(action, lambda: not page.find("alertdialog"))
            else:
                # The About window lies over the main window, as on a desktop: what it covers
                # cannot be clicked until it is closed.
                choices = ["widen", "escape", "tab"] if about else ["toggle"] * 4 + ["predict", "emblem", "help", "tab"]
                action = rng.choice(choices)
                if action == "toggle":
                    name = rng.choice(TOGGLES)
                    action += " " + name
                    page.click(page.find("radio", name))
                    page.until(action, lambda: page.find("radio", name)[2].get("checked") == "true")
                elif action == "predict":
                    page.click(page.find("button", "Предсказать"))
                elif action == "emblem":
                    page.click(page.find("image", "Чертёнок"))
                    page.until(action, lambda: page.find("alertdialog"))
                elif action == "help":
                    page.click(page.find("button", "Помощь"))
                    page.until(action, lambda: page.find("dialog"))
                elif action == "widen":
                    page.click(page.find("link", "Другие мои программы"))
                    page.until(action, lambda: page.find("textbox", "Другие мои программы"))
                elif action == "escape":
                    page.click(page.find("textbox", "О программе") or page.find("textbox", "Другие мои программы"))
                    page.key("Escape", "Escape", 27)
                    page.until(action, lambda: not page.find("dialog"))
                else:
                    page.key("Tab", "Tab", 9)
            recent = (recent + [action])[-10:]
            if step in checkpoints:
                page.until("the main window after step %d" % step, lambda: page.find("button", "Предсказать"))
                measure(page, step)
    except RuntimeError as error:
        print("FAIL at step %d (seed %d): %s\nlast actions: %s" % (step, args.seed, error, ", ".join(recent)))
        return 1
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
