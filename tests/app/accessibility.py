#!/usr/bin/python3
"""The main window as a screen reader hears it, through the real
accessibility bus (AT-SPI): every control of the colour panel has a role and
a name, the edits are labelled by their labels, and the names follow the
colour as it changes. Runs on the test display with a session bus and an
accessibility bus of its own; argv[1] is the huelet binary.
"""
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HUELET = sys.argv[1]
work = tempfile.mkdtemp(prefix="huelet-a11y.")
started = []
failures = []


def fail(text):
    failures.append(text)
    print("FAIL: " + text, file=sys.stderr)


def start(args, **kwargs):
    # Each in a process group of its own: the bus launcher's bus outlives
    # the launcher unless its group is ended.
    process = subprocess.Popen(args, start_new_session=True, **kwargs)
    started.append(process)
    return process


def wait_for(check, seconds=15):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.1)
    return check()


def cleanup():
    for process in reversed(started):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
    shutil.rmtree(work, ignore_errors=True)


def start_buses():
    """A session bus, then the accessibility bus its launcher starts."""
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], stdout=subprocess.PIPE,
                stderr=subprocess.DEVNULL)
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)

    def a11y_bus_up():
        out = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                              "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        return out.returncode == 0
    if not wait_for(a11y_bus_up):
        raise SystemExit("the accessibility bus did not start")


def start_program():
    for name in ("bin", "home", "run"):
        os.makedirs(os.path.join(work, name), mode=0o700)
    shutil.copy(HUELET, os.path.join(work, "bin", "huelet"))
    # The program opens its modules from its own folder.
    for module in glob.glob(os.path.join(os.path.dirname(os.path.abspath(HUELET)), "libhuelet[-_]*.so")):
        os.symlink(module, os.path.join(work, "bin", os.path.basename(module)))
    env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_CONFIG_HOME=os.path.join(work, "home", ".config"),
               XDG_RUNTIME_DIR=os.path.join(work, "run"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    log = open(os.path.join(work, "log"), "w")
    start([os.path.join(work, "bin", "huelet")], env=env, stdout=log, stderr=subprocess.STDOUT)


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def main_window(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for k in range(app.childCount):
            window = app.getChildAtIndex(k)
            if window is not None and window.name == "Huelet":
                return window
    return None


def controls(window):
    """Every object under the window by (role name, name)."""
    return [(node.getRoleName(), node.name, node) for node in walk(window)]


def find(window, role, name):
    for got_role, got_name, node in controls(window):
        if got_role == role and got_name == name:
            return node
    return None


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=False)


def click(node):
    extents = node.queryComponent().getExtents(0)  # desktop coordinates
    xdotool("mousemove", str(extents.x + extents.width // 2), str(extents.y + extents.height // 2), "click", "1")


def check_names(window, want, when):
    for role, name in want:
        if not wait_for(lambda: find(window, role, name), 5):
            seen = sorted({(r, n) for r, n, _ in controls(window) if n})
            fail("%s: no %s named %r; named controls: %s" % (when, role, name, seen))


def main():
    start_buses()
    import pyatspi  # after the buses: it reads their address when loaded
    start_program()
    window = wait_for(lambda: main_window(pyatspi), 20)
    if window is None:
        raise SystemExit("FAIL: the window never showed on the accessibility bus")

    start_names = [
        ("push button", "Pick"), ("push button", "Zoom in"), ("push button", "Zoom out"),
        ("push button", "Swatch Adobe"), ("push button", "Swatch Web"), ("push button", "Swatch Mac"),
        ("push button", "Convert"), ("push button", "Current colour #FFFFFF"), ("image", "Magnifier"),
        ("push button", "#FFFFFF"), ("push button", "RGB (255,255,255)"),
        ("text", "Red"), ("text", "Green"), ("text", "Blue"),
        ("push button", "Colorpick"), ("push button", "Capture"), ("push button", "Fontview"),
        ("push button", "Trayicon"),
    ] + [("push button", "Colour slot %d, empty" % n) for n in range(1, 11)]
    check_names(window, start_names, "at start")

    # The edits are labelled by the labels beside them.
    for name, label in (("Red", "R:"), ("Green", "G:"), ("Blue", "B:")):
        edit = find(window, "text", name)
        if edit is None:
            continue
        targets = [relation.getTarget(0).name for relation in edit.getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets() > 0]
        if targets != [label]:
            fail("%s is labelled by %s, not by %r" % (name, targets, label))
    code = find(window, "push button", "RGB (255,255,255)")
    if code is not None and "cop" not in code.description:
        fail("the code label does not say that a click copies it: %r" % code.description)
    unnamed = [role for role, name, node in controls(window)
               if not name and role in ("push button", "text", "image")
               and node.getState().contains(pyatspi.STATE_SHOWING)]
    if unnamed:
        fail("controls without a name: %s" % unnamed)

    # Slot 3 selected, then a colour typed into the edits: the names follow.
    slot = find(window, "push button", "Colour slot 3, empty")
    main_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Huelet$"], capture_output=True,
                             text=True).stdout.split()
    if slot is None or not main_id:
        fail("no slot 3 or no window to type into")
    else:
        xdotool("windowactivate", "--sync", main_id[0])
        time.sleep(0.3)
        click(slot)
        red = find(window, "text", "Red")
        click(red)
        for value in ("18", "52", "86"):
            xdotool("key", "ctrl+a")
            xdotool("type", value)
            # From an edit past its swatch button to the next edit.
            xdotool("key", "Tab", "Tab")
            time.sleep(0.1)
        check_names(window, [("push button", "Current colour #123456"), ("push button", "#123456"),
                             ("push button", "RGB (18,52,86)"), ("push button", "Colour slot 3, #123456"),
                             ("push button", "Colour slot 4, empty")], "after 18,52,86 was typed")


try:
    main()
finally:
    cleanup()
if failures:
    sys.exit(1)
print("ok")
