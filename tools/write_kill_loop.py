#!/usr/bin/env python3
"""Kills torvane-books every 1 to 3 seconds while desks save invoices into it.

Each desk is a torvane-write-loop-client with a home of its own (its own
journal of message sets, as a desk on its own machine), saving invoices
through the desk's save path and saving again what failed, as a user would.
The package runs on an ephemeral loopback port (chosen at its first start and
kept through the restarts), so no other run of the program is disturbed. The
kills go on for --seconds; every --hang-every'th interruption stops the
package past the desks' time-out instead (SIGSTOP, then SIGCONT), so what it
was sent meanwhile runs after the desk gave up on it. Then the package stays
up: the desks save the unfinished ones again and settle what only the user
can settle, as a careful user would; then the company file is read.

The desk's user is careful and truthful: asked whether a write is in the
books, or whether a save is another sale than one in the books, it answers by
the stand-in's test oracle (torvane-books --test-hooks records which message
set made each document; the program itself never asks it). Each save's add
travels under an id that names the desk and the save, so the oracle also
tells, after the run, which save every document on the books belongs to.

Modes:
  --identical       every desk saves byte-identical invoices (one customer,
                    one line, one memo), so the look-ups meet each other's;
  --drop-add N      (implies --identical) desk 1 reaches the package through
                    a loopback proxy that holds every Nth add and drops it
                    unsent once another desk's same add went through;
  --repeat          desk processes are killed too (one every 2 to 5 seconds)
                    and a new process on the same home repeats the save its
                    predecessor was making, in a new editor.

Every save must end on the books exactly once, or be an undecided write the
user can still settle: none reported done while its document is absent or
another save's, none on the books twice, none refused for good, no document
the desks made that no save owns. The figures are printed and, with --json,
written to a file; the exit code is 1 when any save broke that.

    python3 tools/write_kill_loop.py [--build build] [--clients 4] [--seconds 120]
        [--identical] [--drop-add N] [--repeat] [--same-customer] [--hang-every N]
        [--seed N] [--keep] [--json FILE]
"""
import argparse
import http.client
import json
import os
import random
import signal
import socket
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
                [self.program, "--company", self.company, "--port", str(self.port), "--test-hooks"],
                env=self.env(), stdout=subprocess.PIPE, stderr=log, start_new_session=True)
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


class AddCounter:
    """The adds the desks got through the package: the holding proxy's cue."""

    def __init__(self):
        self.count = 0


class DeskProxy:
    """A loopback proxy between one desk and the package. With every N, each
    Nth add it is sent (of a message set it has not held before) is held
    until another desk's add went through the package after it, then dropped
    unsent: the desk gets no answer, and the package never saw the set.
    Every add it gets answered counts in added."""

    def __init__(self, books, every, added):
        self.books, self.every, self.added = books, every, added
        self.adds = 0
        self.held_ids = set()
        self.dropped = 0
        self.dropped_while_others_added = 0
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(64)
        self.port = self.listener.getsockname()[1]
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            threading.Thread(target=self._handle, args=(client,), daemon=True).start()

    @staticmethod
    def _read_request(client):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = client.recv(65536)
            if not chunk:
                return None
            data += chunk
        head, body = data.split(b"\r\n\r\n", 1)
        lines = head.decode("latin-1").split("\r\n")
        method, path, _ = lines[0].split(" ", 2)
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(body) < length:
            chunk = client.recv(65536)
            if not chunk:
                return None
            body += chunk
        return method, path, headers, body

    def _held(self, body):
        """Whether this request is an add to hold and drop."""
        if not self.every:
            return False
        text = body.decode("utf-8", "replace")
        if "<InvoiceAddRq>" not in text or 'newMessageSetID="' not in text:
            return False
        set_id = text.split('newMessageSetID="', 1)[1].split('"', 1)[0]
        if set_id in self.held_ids:
            return False
        self.adds += 1
        if self.adds % self.every:
            return False
        self.held_ids.add(set_id)
        return True

    def _handle(self, client):
        try:
            while True:
                request = self._read_request(client)
                if request is None:
                    return
                method, path, headers, body = request
                if self._held(body):
                    # Held, never sent, until the desk gives up waiting
                    # (closing the connection at once would have its HTTP
                    # client send it again on a new one); meanwhile the other
                    # desks' same adds go through.
                    before = self.added.count
                    client.settimeout(CLIENT_TIMEOUT + 5)
                    try:
                        while client.recv(65536):
                            pass
                    except OSError:
                        pass
                    self.dropped += 1
                    self.dropped_while_others_added += 1 if self.added.count > before else 0
                    return
                try:
                    upstream = http.client.HTTPConnection("127.0.0.1", self.books.port, timeout=CLIENT_TIMEOUT + 30)
                    forwarded = {k: v for k, v in headers.items() if k in ("authorization", "content-type")}
                    upstream.request(method, path, body=body, headers=forwarded)
                    answer = upstream.getresponse()
                    payload = answer.read()
                    upstream.close()
                except (OSError, http.client.HTTPException):
                    return  # the package went away: no answer, as from it
                if b"<InvoiceAddRs" in payload and b'statusCode="0"' in payload:
                    self.added.count += 1
                reply = ("HTTP/1.1 %d %s\r\nContent-Length: %d\r\nContent-Type: %s\r\n\r\n"
                         % (answer.status, answer.reason, len(payload),
                            answer.getheader("Content-Type", "text/plain"))).encode("latin-1")
                client.sendall(reply + payload)
        except OSError:
            pass
        finally:
            client.close()


class Desk:
    """One desk: its client process (started again in --repeat) and what the
    last one printed."""

    def __init__(self, number, args, env):
        self.number, self.args, self.env = number, args, env
        self.processes = 0
        self.killed = 0
        self.result = None
        self.errors = []
        self.start()

    def start(self):
        self.processes += 1
        self.ready = threading.Event()
        self.through = threading.Event()
        self.process = subprocess.Popen(self.args + ["--process", str(self.processes)], env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, args=(self.process, self.ready, self.through), daemon=True).start()
        threading.Thread(target=self._read_errors, args=(self.process,), daemon=True).start()

    def kill_and_restart(self):
        if self.through.is_set() or self.process.poll() is not None:
            return False
        self.process.kill()
        self.process.wait()
        self.killed += 1
        self.start()
        self.ready.wait()
        return True

    def _read(self, process, ready, through):
        for line in process.stdout:
            line = line.rstrip("\n")
            if line == "ready":
                ready.set()
            elif line == "kill phase done":
                through.set()
            elif line.startswith("result "):
                self.result = json.loads(line[len("result "):])
        # This process's own events: a process started after it has others.
        ready.set()
        through.set()

    def _read_errors(self, process):
        for line in process.stderr:
            self.errors.append(line.rstrip("\n"))


def save_of_set(set_id):
    """(desk, save) of one of the loop's message set ids ("k1.7.2.3")."""
    if not set_id.startswith("k"):
        return None
    parts = set_id[1:].split(".")
    if len(parts) != 4 or not all(p.isdigit() for p in parts):
        return None
    return int(parts[0]), int(parts[1])


def read_books(company, existing):
    """The invoices the run made: txn -> (the set that made it, by the
    oracle, or "" when it recorded none)."""
    made = {}
    with sqlite3.connect(company) as db:
        makers = dict(db.execute("SELECT object_id, set_id FROM test_made_by"))
        for (txn,) in db.execute("SELECT txn_id FROM txns WHERE txn_type = 'Invoice'"):
            if txn not in existing:
                made[txn] = makers.get(txn, "")
    return made


def existing_invoices(company):
    with sqlite3.connect(company) as db:
        return {txn for (txn,) in db.execute("SELECT txn_id FROM txns WHERE txn_type = 'Invoice'")}


def judge(desks, made):
    """The figures of the run, and the saves that broke the rule."""
    figures = {"saves": 0, "reported done while the package was killed": 0, "reported done after a process kill": 0,
               "reported done once it stayed up": 0, "reported done after the user settled": 0,
               "not done after the kills": 0, "undecided for the user": 0, "undecided left": 0,
               "settle questions answered": 0, "same sale: the earlier one kept": 0,
               "same sale: saved as another": 0,
               "reported done but absent or another's": 0, "duplicated without the user's word": 0,
               "refused for good": 0, "documents no save owns": 0, "on the books once": 0,
               "on the books, not reported": 0, "tries": 0}
    broken = []
    owned = {}
    for txn, maker in made.items():
        save = save_of_set(maker)
        if save is None:
            figures["documents no save owns"] += 1
            broken.append(("a document no save owns", txn, "made by set %r" % maker))
        else:
            owned.setdefault(save, []).append(txn)
    for desk in desks:
        result = desk.result
        figures["not done after the kills"] += result["heldAfterKills"]
        figures["undecided for the user"] += len(result["undecided"])
        figures["undecided left"] += len(result["undecidedLeft"])
        figures["settle questions answered"] += result["settleAnswers"]
        figures["same sale: the earlier one kept"] += result["keptEarlier"]
        figures["same sale: saved as another"] += result["savedAnother"]
        left = {save_of_set(u["id"]) for u in result["undecidedLeft"]}
        for save in result["saves"]:
            key = (result["desk"], save["save"])
            figures["saves"] += 1
            figures["tries"] += save["tries"]
            on_books = owned.get(key, [])
            if len(on_books) == 1:
                figures["on the books once"] += 1
            if len(on_books) > 1:
                figures["duplicated without the user's word"] += 1
                broken.append(("duplicated", key, on_books))
            if save["done"]:
                figures[{"kills": "reported done while the package was killed",
                         "repeated": "reported done after a process kill",
                         "calm": "reported done once it stayed up",
                         "settled": "reported done after the user settled"}[save["phase"]]] += 1
                if save["txn"] not in on_books:
                    figures["reported done but absent or another's"] += 1
                    broken.append(("reported done but absent or another's", key, save))
            elif on_books:
                figures["on the books, not reported"] += 1
            elif key not in left:
                figures["refused for good"] += 1
                broken.append(("refused for good", key, save))
    return figures, broken


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--clients", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=120, help="how long the package is killed and hung")
    parser.add_argument("--saves", type=int, default=100000, help="invoices each desk saves at most")
    parser.add_argument("--tries", type=int, default=6, help="saves of one invoice while the package is killed")
    parser.add_argument("--min-interval", type=float, default=1.0)
    parser.add_argument("--max-interval", type=float, default=3.0)
    parser.add_argument("--identical", action="store_true",
                        help="every desk saves byte-identical invoices: one customer, one line, one memo")
    parser.add_argument("--drop-add", type=int, default=0, metavar="N",
                        help="desk 1's every Nth add is held by a proxy and dropped unsent once another desk's "
                             "same add went through (implies --identical)")
    parser.add_argument("--repeat", action="store_true",
                        help="desk processes are killed too, and a new one repeats the save in progress")
    parser.add_argument("--same-customer", action="store_true",
                        help="every desk's invoices to one customer at one amount")
    parser.add_argument("--hang-every", type=int, default=5,
                        help="every Nth interruption stops the package past the desks' time-out instead of "
                             "killing it (0: never)")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the run's folder")
    parser.add_argument("--json", help="write the figures to this file")
    args = parser.parse_args()
    if args.drop_add:
        args.identical = True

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
    existing = existing_invoices(books.company)
    books.start()
    desks = []
    proxies = []
    try:
        customers = []
        for k in range(args.clients):
            if args.same_customer or args.identical:
                customers.append(SAMPLE_CUSTOMER)
                continue
            added = subprocess.run([client, "--port", str(books.port), "--add-customer", "Kill Loop %d" % (k + 1)],
                                   env=dict(os.environ, TORVANE_HOME=os.path.join(folder, "setup")),
                                   capture_output=True, text=True, check=True)
            customers.append(added.stdout.strip())
        stop = os.path.join(folder, "stop")
        calm = os.path.join(folder, "calm")
        added = AddCounter()
        for k in range(args.clients):
            port = books.port
            if args.drop_add:
                proxy = DeskProxy(books, args.drop_add if k == 0 else 0, added)
                proxies.append(proxy)
                port = proxy.port
            amount = 1000 if (args.same_customer or args.identical) else 1000 + 125 * k
            home = os.path.join(folder, "desk%d" % (k + 1))
            os.makedirs(home)
            command = [client, "--port", str(port), "--oracle-port", str(books.port), "--customer", customers[k],
                       "--item", LABOR, "--desk", str(k + 1), "--saves", str(args.saves), "--tries",
                       str(args.tries), "--amount", str(amount), "--stop", stop, "--calm", calm, "--timeout",
                       str(CLIENT_TIMEOUT), "--state", os.path.join(home, "progress")]
            if args.identical:
                command.append("--identical")
            desks.append(Desk(k + 1, command, dict(os.environ, TORVANE_HOME=home)))
        for desk in desks:
            desk.ready.wait()
        kills_started = time.monotonic()
        if args.repeat:
            def kill_desks():
                while time.monotonic() - kills_started < args.seconds:
                    time.sleep(rng.uniform(2.0, 5.0))
                    if time.monotonic() - kills_started < args.seconds:
                        rng.choice(desks).kill_and_restart()
            repeater = threading.Thread(target=kill_desks, daemon=True)
            repeater.start()
        interruptions = 0
        while time.monotonic() - kills_started < args.seconds and not all(d.through.is_set() for d in desks):
            time.sleep(rng.uniform(args.min_interval, args.max_interval))
            interruptions += 1
            if args.hang_every and interruptions % args.hang_every == 0:
                books.hang(CLIENT_TIMEOUT + 1.5)
            else:
                books.kill()
                books.start()
        open(stop, "w").close()
        if args.repeat:
            repeater.join()
        for desk in desks:
            desk.through.wait(timeout=600)
        killed_for = time.monotonic() - kills_started
        open(calm, "w").close()
        for desk in desks:
            desk.process.wait(timeout=900)
    finally:
        for desk in desks:
            if desk.process.poll() is None:
                desk.process.kill()
        books.stop()
    made = read_books(books.company, existing)
    missing = [desk for desk in desks if desk.result is None]
    if missing:
        for desk in missing:
            print("desk %d printed no result:" % desk.number, "\n".join(desk.errors[-20:]), file=sys.stderr)
        return 2
    figures, broken = judge(desks, made)
    figures.update({"desks": args.clients, "byte-identical invoices": args.identical,
                    "same customer and amount": args.same_customer or args.identical,
                    "kills": books.kills, "hangs": books.hangs,
                    "desk processes killed and repeated": sum(d.killed for d in desks),
                    "adds dropped by the proxy": sum(p.dropped for p in proxies),
                    "of those while another desk's same add went through":
                        sum(p.dropped_while_others_added for p in proxies),
                    "documents made": len(made),
                    "seconds of kills": round(killed_for, 1), "seconds in all": round(time.monotonic() - started, 1),
                    "load average before": [round(x, 2) for x in load_before],
                    "load average after": [round(x, 2) for x in os.getloadavg()]})
    for name, value in figures.items():
        print("%-45s %s" % (name, value))
    for what, key, detail in broken[:20]:
        print("BROKEN %s: %s %s" % (what, key, detail))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"figures": figures, "broken": [[b[0], str(b[1])] for b in broken]}, out, indent=2)
    if args.keep:
        print("run folder:", folder)
    else:
        subprocess.run(["rm", "-rf", folder])
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
