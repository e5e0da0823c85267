#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak of acknowledged edits beside other writers, and of kills right after an acknowledged edit.

  soak_intents.py --build DIR [--minutes M] [--kills K] [--no-location] [--keep]

DIR is a build tree (bin/jorvane, tools/calstore/calstore), a Release one for instance. In a
temporary home with a session bus of its own, `jorvane` runs on a copy of tests/data/app/vdir
while, for M minutes (default 10):
  - two threads call `jorvane intent edit --task T --notes '[Jn]'`,
  - two threads call `calstore edit T --append-notes '<newline>[Cn]'`,
  - one thread sets LOCATION of a task to a new value (a plain rewrite of its file, a new file
    put in its place without the store's lock, as another program would; the two files are
    exchanged in one step and a replaced file that is not the one read is put back, so this
    writer never loses another's line itself; how often that happened is printed),
(left out with --no-location), on three tasks, each thread pausing 0 to 0.25 s between its writes. A watcher reads every
task's file every 2 ms. Then `jorvane` is ended by SIGTERM (its exit status is reported), and
K times (default 0) an intent edit is acknowledged and `jorvane` killed (SIGKILL) at once and
started again. Printed at the end, per writer: acknowledged lines, lost (in no version of the
file at the end), doubled (more than once); LOCATION values that came back after a newer value
had been seen (reverted); and the lines acknowledged before a kill that are missing.
Exit status 0 when nothing was lost, doubled or reverted and every end was clean.
"""

import argparse
import ctypes
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "tests", "data", "app", "vdir")
TASKS = ["5f1c2a11-lemons", "5f1c2a10-oat", "7a0b9c22-report"]
READY_TITLE = "Six lemons for the tart"


_LIBC = ctypes.CDLL(None, use_errno=True)
_AT_FDCWD = -100
_RENAME_EXCHANGE = 2


def exchange(first, second):
    """Swaps two paths in one step (renameat2 RENAME_EXCHANGE)."""
    if _LIBC.renameat2(_AT_FDCWD, os.fsencode(first), _AT_FDCWD, os.fsencode(second),
                       ctypes.c_uint(_RENAME_EXCHANGE)) != 0:
        code = ctypes.get_errno()
        raise OSError(code, os.strerror(code), second)


def version(st):
    return (st.st_ino, st.st_dev, st.st_mtime_ns, st.st_size)


def unfolded(data):
    text = data.decode("utf-8", "replace").replace("\r\n", "\n")
    return text.replace("\n ", "").replace("\n\t", "")


def description(text):
    for line in text.split("\n"):
        if line.startswith("DESCRIPTION"):
            value = line.split(":", 1)[1] if ":" in line else ""
            out = []
            i = 0
            while i < len(value):
                c = value[i]
                if c == "\\" and i + 1 < len(value):
                    n = value[i + 1]
                    out.append("\n" if n in "nN" else n)
                    i += 2
                    continue
                out.append(c)
                i += 1
            return "".join(out)
    return ""


def location(text):
    match = re.search(r"^LOCATION[^:\n]*:(.*)$", text, re.M)
    return match.group(1) if match else None


class Soak:
    def __init__(self, args):
        self.args = args
        self.home = tempfile.mkdtemp(prefix="jorvane-soak-")
        for folder in ("home", "data", "config", "cache", "runtime"):
            os.makedirs(os.path.join(self.home, folder))
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self.vdir = os.path.join(self.home, "vdir")
        shutil.copytree(FIXTURE, self.vdir)
        self.files = {}
        for root, _, names in os.walk(self.vdir):
            for name in names:
                path = os.path.join(root, name)
                if not name.endswith(".ics"):
                    continue
                with open(path, "rb") as f:
                    content = f.read()
                for uid in TASKS:
                    if b"UID:" + uid.encode() in content:
                        self.files[uid] = path
        assert len(self.files) == len(TASKS), self.files
        self.jorvane = os.path.join(args.build, "bin", "jorvane")
        self.calstore = os.path.join(args.build, "tools", "calstore", "calstore")
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "JORVANE_CONFIG_DIR", "JORVANE_GROUP_DIR",
                     "JORVANE_SYNC_DIR", "JORVANE_CACHE_DIR"):
            self.env.pop(name, None)
        self.env.update({
            "HOME": os.path.join(self.home, "home"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "QT_QPA_PLATFORM": "offscreen",
            "JORVANE_CALENDAR_ROOT": self.vdir,
        })
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().decode().strip()
        self.program = None
        self.lock = threading.Lock()
        self.acknowledged = {}  # writer -> [(task, line)]
        self.versions = {uid: [] for uid in TASKS}  # descriptions seen, in order
        self.locations_set = {uid: [] for uid in TASKS}
        self.reverted = []
        self.put_back = []  # (task, value): a newer file met at the exchange, put back
        self.stop = threading.Event()
        self.stop_watching = threading.Event()

    # --- the program
    def start(self):
        log = open(os.path.join(self.home, "jorvane.log"), "ab")
        self.program = subprocess.Popen([self.jorvane], env=self.env, stdout=log,
                                        stderr=subprocess.STDOUT)
        deadline = time.time() + 120
        while time.time() < deadline:
            found = subprocess.run([self.jorvane, "intent", "get-tasks", "--type", "title",
                                    "--title", READY_TITLE], env=self.env,
                                   capture_output=True, timeout=120)
            if found.returncode == 0 and READY_TITLE.encode() in found.stdout:
                return
            time.sleep(0.3)
        raise RuntimeError("jorvane did not answer")

    def end(self):
        self.program.send_signal(signal.SIGTERM)
        return self.program.wait(timeout=120)

    # --- the writers
    def acknowledge(self, writer, task, line):
        with self.lock:
            self.acknowledged.setdefault(writer, []).append((task, line))

    def intent_writer(self, name):
        n = 0
        while not self.stop.is_set():
            task = random.choice(TASKS)
            n += 1
            line = "[%s-%d]" % (name, n)
            done = subprocess.run([self.jorvane, "intent", "edit", "--task", task, "--notes",
                                   line], env=self.env, capture_output=True, timeout=120)
            if done.returncode == 0:
                self.acknowledge(name, task, line)
            time.sleep(random.uniform(0, 0.25))

    def calstore_writer(self, name):
        n = 0
        while not self.stop.is_set():
            task = random.choice(TASKS)
            n += 1
            line = "[%s-%d]" % (name, n)
            done = subprocess.run([self.calstore, "--root", self.vdir, "edit", task,
                                   "--append-notes", "\n" + line], env=self.env,
                                  capture_output=True, timeout=120)
            if done.returncode == 0:
                self.acknowledge(name, task, line)
            time.sleep(random.uniform(0, 0.25))

    def location_writer(self):
        n = 0
        while not self.stop.is_set():
            task = random.choice(TASKS)
            path = self.files[task]
            n += 1
            value = "Shop %d" % n
            try:
                before = os.stat(path)
                with open(path, "rb") as f:
                    data = f.read()
                text = data.decode("utf-8")
                if re.search(r"^LOCATION[^:\r\n]*:.*$", text, re.M):
                    text = re.sub(r"^LOCATION[^:\r\n]*:[^\r\n]*", "LOCATION:" + value, text,
                                  count=1, flags=re.M)
                else:
                    end = "\r\n" if "\r\n" in text else "\n"
                    text = re.sub(r"^(UID:[^\r\n]*)(\r?\n)", r"\1\2LOCATION:" + value + end,
                                  text, count=1, flags=re.M)
                temporary = path + ".soak-tmp"
                with open(temporary, "wb") as f:
                    f.write(text.encode("utf-8"))
                    f.flush()
                    os.fsync(f.fileno())
                ours = os.stat(temporary)
                if version(os.stat(path)) != version(before):
                    os.unlink(temporary)
                else:
                    # A check and then a rename would leave a window in which another writer's
                    # newer file is replaced unseen: the exchange shows what it replaced.
                    exchange(temporary, path)
                    replaced = os.lstat(temporary)
                    if version(replaced) == version(before):
                        with self.lock:
                            self.locations_set[task].append(value)
                    else:
                        if version(os.lstat(path)) == version(ours):
                            exchange(temporary, path)
                        with self.lock:
                            self.put_back.append((task, value))
                    os.unlink(temporary)
            except OSError:
                pass
            time.sleep(random.uniform(0, 0.25))

    def watcher(self):
        seen = {uid: [] for uid in TASKS}
        while not self.stop_watching.is_set():
            for uid, path in self.files.items():
                try:
                    with open(path, "rb") as f:
                        text = unfolded(f.read())
                except OSError:
                    continue
                notes = description(text)
                versions = self.versions[uid]
                if not versions or versions[-1] != notes:
                    versions.append(notes)
                place = location(text)
                if place is None:
                    continue
                history = seen[uid]
                if history and history[-1] == place:
                    continue
                if place in history:
                    self.reverted.append((uid, history[-1], place))
                history.append(place)
            time.sleep(0.002)

    def soak(self, minutes):
        threads = [threading.Thread(target=self.intent_writer, args=("J%d" % i,))
                   for i in (1, 2)]
        threads += [threading.Thread(target=self.calstore_writer, args=("C%d" % i,))
                    for i in (1, 2)]
        if not self.args.no_location:
            threads.append(threading.Thread(target=self.location_writer))
        watcher = threading.Thread(target=self.watcher)
        watcher.start()
        for thread in threads:
            thread.start()
        time.sleep(minutes * 60)
        self.stop.set()
        for thread in threads:
            thread.join()
        # What the program still writes after the last answer is watched too.
        time.sleep(15)
        self.stop_watching.set()
        watcher.join()

    def final_notes(self):
        notes = {}
        for uid, path in self.files.items():
            with open(path, "rb") as f:
                notes[uid] = description(unfolded(f.read()))
        return notes

    def kills(self, count):
        acknowledged = []
        for n in range(count):
            task = TASKS[n % len(TASKS)]
            line = "[K-%d]" % n
            done = subprocess.run([self.jorvane, "intent", "edit", "--task", task, "--notes",
                                   line], env=self.env, capture_output=True, timeout=120)
            if done.returncode == 0:
                acknowledged.append((task, line))
            self.program.kill()
            self.program.wait()
            self.start()
        return acknowledged


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--minutes", type=float, default=10.0)
    parser.add_argument("--kills", type=int, default=0)
    parser.add_argument("--no-location", action="store_true",
                        help="no writer of LOCATION beside the notes writers")
    parser.add_argument("--keep", action="store_true", help="keep the temporary home")
    args = parser.parse_args()
    soak = Soak(args)
    failed = False
    try:
        soak.start()
        if args.minutes > 0:
            soak.soak(args.minutes)
        status = soak.end()
        print("SIGTERM after the soak: exit status %d" % status)
        failed |= status != 0
        notes = soak.final_notes()
        for writer in sorted(soak.acknowledged):
            lines = soak.acknowledged[writer]
            lost = [(t, l) for t, l in lines if notes[t].count(l) == 0]
            doubled = [(t, l) for t, l in lines if notes[t].count(l) > 1]
            never = [(t, l) for t, l in lost
                     if not any(l in version for version in soak.versions[t])]
            print("%s: %d acknowledged, %d lost (%d in no version seen), %d doubled"
                  % (writer, len(lines), len(lost), len(never), len(doubled)))
            for task, line in (lost + doubled)[:10]:
                print("   %s %s" % (task, line))
            failed |= bool(lost or doubled)
        written = sum(len(v) for v in soak.locations_set.values())
        # A value put back at once was never meant to stay: its going is no revert.
        withdrawn = {value for _, value in soak.put_back}
        reverted = [r for r in soak.reverted if r[1] not in withdrawn]
        print("LOCATION: %d written, %d reverted; %d times a newer file than the one read was "
              "met at the exchange and put back" % (written, len(reverted), len(soak.put_back)))
        soak.reverted = reverted
        for uid, was, back in soak.reverted[:10]:
            print("   %s: %s -> %s" % (uid, was, back))
        failed |= bool(soak.reverted)
        if args.kills > 0:
            soak.start()
            killed = soak.kills(args.kills)
            status = soak.end()
            notes = soak.final_notes()
            missing = [(t, l) for t, l in killed if notes[t].count(l) != 1]
            print("kill -9 right after an acknowledged edit: %d acknowledged, %d not once in "
                  "the file; SIGTERM at the end: exit status %d" % (len(killed), len(missing),
                                                                    status))
            for task, line in missing[:10]:
                print("   %s %s" % (task, line))
            failed |= bool(missing) or status != 0
    finally:
        if soak.program and soak.program.poll() is None:
            soak.program.kill()
            soak.program.wait()
        soak.bus.terminate()
        soak.bus.wait()
        if args.keep:
            print("kept:", soak.home)
        else:
            shutil.rmtree(soak.home, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
