#!/usr/bin/env python3
"""Kills torvane-books every 1 to 3 seconds while desks save invoices into it.

Each desk is a torvane-write-loop-client with a home of its own (its own
journal of message sets, as a desk on its own machine), saving invoices
through the desk's save path and saving again what failed, as a user would.
The package runs on an ephemeral loopback port (chosen at its first start and
kept through the restarts), so no other run of the program is disturbed.
Once every desk went through its saves the package stays up: the desks save
the unfinished ones again and settle what only the user can settle as a
careful user would; then the company file is read.

Every save must end on the books exactly once, or be an undecided write the
user can still settle; none may be reported done while another document (or
none) stands for it, none may be on the books twice, none may be refused for
good. The figures are printed and, with --json, written to a file; the exit
code is 1 when any save broke that.

    python3 tools/write_kill_loop.py [--build build] [--clients 4] [--saves 40]
        [--same-customer] [--hang-every N] [--seed N] [--keep] [--json FILE]
"""
import argparse
import json
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The sample company's Hollis, Grant and its Labor item (not taxable).
SAMPLE_CUSTOMER = "80000001-1260000001"
LABOR = "80000E11-1251000011"
# Seconds a desk waits for the package's answer.
CLIENT_TIMEOUT = 5


class Books:
    """torvane-books on one port, started again after each kill."""

    def __init__(self, program, company, home, log):
        self.program, self.company, self.home, self.log = program, company, home, log
        self.port = 0
        self.process = None
        self.kills = 0
        self.hangs = 0

    def env(self):
        env = dict(os.environ)
        env["TORVANE_HOME"] = self.home
        return env

    def create(self):
        subprocess.run([self.program, "--company", self.company, "--create-company"], env=self.env(),
                       check=True, stdout=subprocess.DEVNULL)

    def start(self):
        for attempt in range(50):
            log = open(self.log, "ab")
            self.process = subprocess.Popen(
                [self.program, "--company", self.company, "--port", str(self.port)], env=self.env(),
                stdout=subprocess.PIPE, stderr=log, start_new_session=True)
            line = self.process.stdout.readline().decode("utf-8", "replace")
            if "listening on 127.0.0.1:" in line:
                self.port = int(line.rsplit(":", 1)[1])
                # The rest of its output is not read: it goes to the log.
                threading.Thread(target=self._drain, args=(self.process,), daemon=True).start()
                return
            self.process.wait()
            time.sleep(0.2)
        raise RuntimeError("torvane-books did not start; see " + self.log)

    @staticmethod
    def _drain(process):
        for _ in process.stdout:
            pass

    def kill(self):
        os.kill(self.process.pid, signal.SIGKILL)
        self.process.wait()
        self.kills += 1

    def hang(self, seconds):
        """Stops the package longer than a desk waits, then lets it go on:
        what it was sent meanwhile runs after the desk gave up on it."""
        os.kill(self.process.pid, signal.SIGSTOP)
        time.sleep(seconds)
        os.kill(self.process.pid, signal.SIGCONT)
        self.hangs += 1

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)


class Desk:
    """One client process and what it printed."""

    def __init__(self, args, env):
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.ready = threading.Event()
        self.through = threading.Event()
        self.result = None
        self.errors = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_errors, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            line = line.rstrip("\n")
            if line == "ready":
                self.ready.set()
            elif line == "kill phase done":
                self.through.set()
            elif line.startswith("result "):
                self.result = json.loads(line[len("result "):])
        self.ready.set()
        self.through.set()

    def _read_errors(self):
        for line in self.process.stderr:
            self.errors.append(line.rstrip("\n"))


def read_invoices(company):
    """memo -> [(TxnID, RefNumber)] of the invoices the desks saved."""
    found = {}
    with sqlite3.connect(company) as db:
        for txn, ref, memo in db.execute(
                "SELECT txn_id, ref_number, memo FROM txns WHERE txn_type = 'Invoice' AND memo LIKE 'desk %'"):
            found.setdefault(memo, []).append((txn, ref))
    return found


def judge(desks, invoices):
    """The figures of the run, and the saves that broke the rule."""
    figures = {"saves": 0, "reported done while the package was killed": 0, "reported done once it stayed up": 0,
               "reported done after the user settled": 0, "not done after the kills": 0,
               "undecided for the user": 0, "undecided left": 0, "reported but absent": 0, "duplicated": 0,
               "refused for good": 0, "on the books once": 0, "tries": 0}
    broken = []
    for desk in desks:
        result = desk.result
        figures["not done after the kills"] += result["heldAfterKills"]
        figures["undecided for the user"] += len(result["undecided"])
        figures["undecided left"] += len(result["undecidedLeft"])
        left = {u["memo"] for u in result["undecidedLeft"]}
        for save in result["saves"]:
            figures["saves"] += 1
            figures["tries"] += save["tries"]
            memo = save["memo"]
            on_books = invoices.get(memo, [])
            if len(on_books) == 1:
                figures["on the books once"] += 1
            if len(on_books) > 1:
                figures["duplicated"] += 1
                broken.append(("duplicated", memo, on_books))
            if save["done"]:
                figures[{"kills": "reported done while the package was killed",
                         "calm": "reported done once it stayed up",
                         "settled": "reported done after the user settled"}[save["phase"]]] += 1
                if save["txn"] not in [txn for txn, _ in on_books] or save["savedMemo"] != memo:
                    figures["reported but absent"] += 1
                    broken.append(("reported but absent", memo, save))
            elif memo not in left:
                figures["refused for good"] += 1
                broken.append(("refused for good", memo, save))
    return figures, broken


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--clients", type=int, default=4)
    parser.add_argument("--saves", type=int, default=40, help="invoices each desk saves")
    parser.add_argument("--tries", type=int, default=6, help="saves of one invoice while the package is killed")
    parser.add_argument("--min-interval", type=float, default=1.0)
    parser.add_argument("--max-interval", type=float, default=3.0)
    parser.add_argument("--same-customer", action="store_true",
                        help="every desk's invoices to one customer at one amount")
    parser.add_argument("--hang-every", type=int, default=0,
                        help="every Nth interruption stops the package past the desks' time-out instead of "
                             "killing it (0: never)")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the run's folder")
    parser.add_argument("--json", help="write the figures to this file")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="torvane-kill-loop-")
    bin_folder = os.path.join(args.build, "bin")
    client = os.path.join(bin_folder, "torvane-write-loop-client")
    books = Books(os.path.join(bin_folder, "torvane-books"), os.path.join(folder, "books", "Shop.qbw"),
                  os.path.join(folder, "books"), os.path.join(folder, "books.log"))
    os.makedirs(books.home)
    load_before = os.getloadavg()
    started = time.monotonic()
    books.create()
    books.start()
    desks = []
    try:
        customers = []
        for k in range(args.clients):
            if args.same_customer:
                customers.append(SAMPLE_CUSTOMER)
                continue
            added = subprocess.run([client, "--port", str(books.port), "--add-customer", "Kill Loop %d" % (k + 1)],
                                   env=dict(os.environ, TORVANE_HOME=os.path.join(folder, "setup")),
                                   capture_output=True, text=True, check=True)
            customers.append(added.stdout.strip())
        calm = os.path.join(folder, "calm")
        for k in range(args.clients):
            amount = 1000 if args.same_customer else 1000 + 125 * k
            desks.append(Desk([client, "--port", str(books.port), "--customer", customers[k], "--item", LABOR,
                               "--tag", "desk %d" % (k + 1), "--saves", str(args.saves), "--tries",
                               str(args.tries), "--amount", str(amount), "--calm", calm, "--timeout",
                               str(CLIENT_TIMEOUT)],
                              dict(os.environ, TORVANE_HOME=os.path.join(folder, "desk%d" % (k + 1)))))
        for desk in desks:
            desk.ready.wait()
        interruptions = 0
        while not all(desk.through.is_set() for desk in desks):
            time.sleep(rng.uniform(args.min_interval, args.max_interval))
            if all(desk.through.is_set() for desk in desks):
                break
            interruptions += 1
            if args.hang_every and interruptions % args.hang_every == 0:
                books.hang(CLIENT_TIMEOUT + 1.5)
            else:
                books.kill()
                books.start()
        killed_for = time.monotonic() - started
        open(calm, "w").close()
        for desk in desks:
            desk.process.wait(timeout=600)
    finally:
        for desk in desks:
            if desk.process.poll() is None:
                desk.process.kill()
        books.stop()
    invoices = read_invoices(books.company)
    missing = [desk for desk in desks if desk.result is None]
    if missing:
        for desk in missing:
            print("a desk printed no result:", "\n".join(desk.errors[-20:]), file=sys.stderr)
        return 2
    figures, broken = judge(desks, invoices)
    figures.update({"desks": args.clients, "same customer and amount": args.same_customer, "kills": books.kills,
                    "hangs": books.hangs,
                    "seconds of kills": round(killed_for, 1), "seconds in all": round(time.monotonic() - started, 1),
                    "load average before": [round(x, 2) for x in load_before],
                    "load average after": [round(x, 2) for x in os.getloadavg()]})
    for name, value in figures.items():
        print("%-45s %s" % (name, value))
    for what, memo, detail in broken[:20]:
        print("BROKEN %s: %s %s" % (what, memo, detail))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"figures": figures, "broken": [list(b[:2]) for b in broken]}, out, indent=2)
    if args.keep:
        print("run folder:", folder)
    else:
        subprocess.run(["rm", "-rf", folder])
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
