"""The window thread of a running program seen from outside, without changing it.

A Qt program's window thread waits for its next event in one system call
(poll, ppoll, epoll_wait, ...); everything it does between the return of one
such wait and the start of the next is one block, a time the user cannot type,
scroll or see a repaint. The probe records the enters and exits of those
waits with the kernel's syscall tracepoints (perf, system-wide, timestamps on
CLOCK_MONOTONIC, the clock of Python's time.monotonic()), so it stops the
traced program never; it then cuts a thread's timeline into blocks.

A poll counts as the event loop's when its array of descriptors is not on
the caller's stack: the loop (glib's, Qt's default on Linux) polls the array
its context keeps on the heap, with one descriptor (its wake-up) or more,
while the waits inside a block (the X client library waiting for the
display's reply, a socket's read, the HTTP client's transfer) poll an array
on their caller's stack, whatever its size; the user waits through those, so
they are part of the block. The recording holds each wait's stack pointer for
that; a recording without it falls back to counting a poll as the loop's
when it has two or more descriptors (which misses the loop's waits before the
program opens its second descriptor, and counts a transfer's two-descriptor
waits as the loop's). A ppoll (Qt's own dispatcher, without glib) counts
when it has two or more.

`strace -f -ttt -T -e trace=poll,ppoll -p PID` gives the same cut
(Strace below), at a cost: a tracer attached by pid stops the thread at every
system call, not only at the traced ones.

    tools/window-thread-blocks selftest        checks the cut against known blocks
"""

from __future__ import annotations

import dataclasses
import os
import re
import signal
import subprocess
import sys
import time

WAITS = ("poll", "ppoll", "epoll_wait", "epoll_pwait", "select", "pselect6")


@dataclasses.dataclass
class Block:
    start: float  # CLOCK_MONOTONIC seconds
    end: float

    @property
    def ms(self) -> float:
        return (self.end - self.start) * 1000.0


@dataclasses.dataclass
class Timeline:
    """The waits of one thread: (enter, exit) pairs in order, and its exec."""

    pid: int
    exec_time: float | None
    waits: list[tuple[float, float]]
    # (start, end, state) of the thread's times off a processor: "R" waiting for one, else asleep.
    off_cpu: list[tuple[float, float, str]] = dataclasses.field(default_factory=list)

    def split(self, block: "Block") -> tuple[float, float]:
        """Of a block, the ms spent waiting for a processor and asleep (the rest on a processor)."""
        waiting = asleep = 0.0
        for start, end, state in self.off_cpu:
            overlap = min(end, block.end) - max(start, block.start)
            if overlap > 0:
                if state.startswith("R"):
                    waiting += overlap * 1000.0
                else:
                    asleep += overlap * 1000.0
        return waiting, asleep

    def blocks(self) -> list[Block]:
        result = []
        previous_exit = self.exec_time
        for enter, exit_ in self.waits:
            if previous_exit is not None and enter > previous_exit:
                result.append(Block(previous_exit, enter))
            previous_exit = exit_
        return result


class Recorder:
    """perf record of every wait's enter and exit and of every exec, system-wide."""

    def __init__(self, output: str, comm: str = "torvane"):
        self.output = output
        events = []
        for name in WAITS:
            events += [f"syscalls:sys_enter_{name}", f"syscalls:sys_exit_{name}"]
        events.append("sched:sched_process_exec")
        # The switches of the program's threads tell a block's time on a processor from its time waiting
        # for one (the machine's load) and asleep (a lock, the disk, a reply).
        switches = f'prev_comm == "{comm}" || next_comm == "{comm}"'
        # The user stack pointer at each event tells a wait on the caller's stack from the loop's.
        self.process = subprocess.Popen(
            ["perf", "record", "-q", "-a", "-k", "CLOCK_MONOTONIC", "--mmap-pages", "2048", "--user-regs=sp",
             "-e", ",".join(events), "-e", "sched:sched_switch", "--filter", switches, "-o", output],
            stdout=subprocess.DEVNULL, stderr=open(output + ".log", "w"))
        # perf opens its buffers before it records: give it that time.
        time.sleep(1.0)
        if self.process.poll() is not None:
            raise RuntimeError(f"perf record ended at once: see {output}.log")

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


_PERF_LINE = re.compile(r"^\s*(\S.*?)\s+(\d+)\s+(\d+\.\d+):\s+(\S+):\s*(.*)$")
_NFDS = re.compile(r"nfds: 0x([0-9a-f]+)")
_UFDS = re.compile(r"ufds: 0x([0-9a-f]+)")
_STACK_POINTER = re.compile(r"\bSP:0x([0-9a-f]+)")
# How far above the stack pointer at the system call a caller's array can lie (the default stack limit).
STACK_REACH = 8 << 20


def loop_wait(event: str, fields: str) -> bool:
    """Whether a wait's enter (its tracepoint fields, with the user stack pointer where recorded) is the
    event loop's."""
    if not event.endswith(("_poll", "_ppoll")):
        return True
    nfds = _NFDS.search(fields)
    if nfds is None:
        return True
    if event.endswith("_poll"):
        array, stack_pointer = _UFDS.search(fields), _STACK_POINTER.search(fields)
        if array and stack_pointer:
            return not 0 <= int(array.group(1), 16) - int(stack_pointer.group(1), 16) < STACK_REACH
    return int(nfds.group(1), 16) >= 2
_SWITCH = re.compile(r"prev_pid=(\d+) .*prev_state=(\S+) ==> .*next_pid=(\d+)")


def read_perf(data: str, pids: set[int] | None = None) -> dict[int, Timeline]:
    """The timelines of the threads whose id is in pids (every thread when None)."""
    fields = "comm,tid,time,event,trace"
    # A recording made without the stack pointers has no uregs to print.
    script = subprocess.run(["perf", "script", "-i", data, "-F", fields + ",uregs", "--ns"], capture_output=True,
                            text=True)
    if script.returncode != 0:
        script = subprocess.run(["perf", "script", "-i", data, "-F", fields, "--ns"], capture_output=True,
                                text=True, check=True)
    return parse_perf_script(script.stdout, pids)


def parse_perf_script(script: str, pids: set[int] | None = None) -> dict[int, Timeline]:
    """The timelines in `perf script -F comm,tid,time,event,trace` text."""
    timelines: dict[int, Timeline] = {}
    entered: dict[int, float] = {}
    switched_out: dict[int, tuple[float, str]] = {}
    for line in script.splitlines():
        match = _PERF_LINE.match(line)
        if not match:
            continue
        tid, stamp, event, fields = int(match.group(2)), float(match.group(3)), match.group(4), match.group(5)
        if event == "sched:sched_switch":
            switch = _SWITCH.search(fields)
            if switch:
                out, state, into = int(switch.group(1)), switch.group(2), int(switch.group(3))
                if pids is None or out in pids:
                    switched_out[out] = (stamp, state)
                if into in switched_out:
                    since, state = switched_out.pop(into)
                    timelines.setdefault(into, Timeline(into, None, [])).off_cpu.append((since, stamp, state))
            continue
        if pids is not None and tid not in pids:
            continue
        timeline = timelines.setdefault(tid, Timeline(tid, None, []))
        if event == "sched:sched_process_exec":
            timeline.exec_time = stamp
            timeline.waits.clear()
            entered.pop(tid, None)
        elif event.startswith("syscalls:sys_enter_"):
            if not loop_wait(event, fields):
                continue
            entered[tid] = stamp
        elif event.startswith("syscalls:sys_exit_") and tid in entered:
            timeline.waits.append((entered.pop(tid), stamp))
    return timelines


def exec_times(data: str, name: str) -> list[tuple[int, float]]:
    """(pid, time) of every exec of a program of that name in the recording."""
    script = subprocess.run(["perf", "script", "-i", data, "-F", "comm,tid,time,event", "--ns"],
                            capture_output=True, text=True, check=True).stdout
    found = []
    for line in script.splitlines():
        match = _PERF_LINE.match(line + " ")
        if match and match.group(4) == "sched:sched_process_exec" and match.group(1) == name:
            found.append((int(match.group(2)), float(match.group(3))))
    return found


_STRACE_LINE = re.compile(r"^(?:\[pid\s+(\d+)\]\s+|(\d+)\s+)?(\d+\.\d+)\s+(\w+)\((.*)\)\s+=\s+.*<(\d+\.\d+)>$")


def read_strace(path: str, pid: int, wall_minus_monotonic: float = 0.0) -> Timeline:
    """The main thread's timeline from `strace -ttt -T -e trace=poll,ppoll -p PID -o path` (with -f, the
    main thread's lines), its wall-clock stamps moved to CLOCK_MONOTONIC by the offset given."""
    with open(path, encoding="utf-8", errors="replace") as text:
        return parse_strace(text.read(), pid, wall_minus_monotonic)


def parse_strace(text: str, pid: int, wall_minus_monotonic: float = 0.0) -> Timeline:
    timeline = Timeline(pid, None, [])
    for line in text.splitlines():
        match = _STRACE_LINE.match(line.strip())
        if not match:
            continue
        tid = int(match.group(1) or match.group(2) or pid)
        if tid != pid or match.group(4) not in WAITS:
            continue
        args = match.group(5)
        if match.group(4) in ("poll", "ppoll") and args.count("fd=") < 2:
            continue
        start, took = float(match.group(3)) - wall_minus_monotonic, float(match.group(6))
        timeline.waits.append((start, start + took))
    return timeline


@dataclasses.dataclass
class Stretch:
    """The blocks from one mark to the next."""

    blocks: list[Block]
    since: float
    timeline: Timeline | None = None

    @property
    def longest(self) -> float:
        return max((b.ms for b in self.blocks), default=0.0)

    @property
    def together(self) -> float:
        return sum(b.ms for b in self.blocks)

    def over(self, threshold_ms: float) -> list[Block]:
        return [b for b in self.blocks if b.ms >= threshold_ms]

    def last_end(self, floor_ms: float = 1.0) -> float:
        """When the last block of at least floor_ms ended (the action's result shown)."""
        ends = [b.end for b in self.blocks if b.ms >= floor_ms]
        return max(ends) if ends else self.since

    def burst(self, gap_seconds: float = 0.15, floor_ms: float = 1.0) -> "Stretch":
        """The first response: the blocks from the start until the first gap of gap_seconds without a block
        of floor_ms or more (the screen then shows the result, or a worker goes on alone)."""
        blocks, last = [], self.since
        for block in self.blocks:
            if block.ms >= floor_ms:
                if block.start - last >= gap_seconds:
                    break
                last = block.end
            blocks.append(block)
        return Stretch([b for b in blocks if b.end <= last or b.ms >= floor_ms], self.since, self.timeline)

    def list_over(self, threshold_ms: float) -> str:
        """The blocks of threshold_ms or more with their start from the stretch's, and (where the thread's
        switches were recorded) how much of each it waited for a processor or slept."""
        listed = []
        for b in self.over(threshold_ms):
            text = f"{b.ms:.1f} ms at +{(b.start - self.since) * 1000:.0f} ms"
            if self.timeline is not None and self.timeline.off_cpu:
                waiting, asleep = self.timeline.split(b)
                text += f" [{waiting:.0f} waiting for a processor, {asleep:.0f} asleep]"
            listed.append(text)
        return ", ".join(listed) or "none"

    def describe(self, threshold_ms: float) -> str:
        over = self.list_over(threshold_ms)
        burst = self.burst()
        return (f"first response: longest {burst.longest:.1f} ms, together {burst.together:.1f} ms, ends "
                f"+{(burst.last_end() - self.since) * 1000:.0f} ms; until settled: longest {self.longest:.1f} ms, "
                f"together {self.together:.1f} ms ({len(self.blocks)} blocks); over {threshold_ms:g} ms: "
                f"{over}")


def stretch(timeline: Timeline, since: float, until: float) -> Stretch:
    """The blocks that start from since to until (a block under way at since counts from since)."""
    blocks = []
    for block in timeline.blocks():
        if block.end <= since or block.start >= until:
            continue
        blocks.append(Block(max(block.start, since), block.end))
    return Stretch(blocks, since, timeline)


def profile_summary(data: str, since: float, until: float, tid: int | None = None, frequency: int = 0,
                    with_calls: bool = True, limit: int = 12) -> list[str]:
    """Where the samples of a `perf record -k CLOCK_MONOTONIC` recording between since and until went: with
    calls (a --call-graph dwarf recording of the thread), the program's own frames (and Qt's paint and layout
    handlers) by their share with callees; else the thread's (tid) functions by their own share. With the
    sampling frequency given, first how much of the time the thread was on a processor."""
    lines = []
    if with_calls:
        report = subprocess.run(["perf", "report", "-i", data, "--time", f"{since:.6f},{until:.6f}", "--stdio",
                                 "--percent-limit", "2", "--children", "-g", "none"],
                                capture_output=True, text=True).stdout
        samples = re.search(r"# Samples: (\d+)(K?)", report)
        count = int(samples.group(1)) * (1000 if samples.group(2) else 1) if samples else 0
        for line in report.splitlines():
            fields = line.split()
            if not fields or not fields[0].endswith("%") or "(inlined)" in line or "[" not in line:
                continue
            symbol = line[line.find("[") + 4:].strip()
            if symbol.startswith("torvane::") or "paintEvent" in symbol or "Layout" in symbol:
                lines.append(f"{fields[0]:>7} {symbol[:150]}")
    else:
        script = subprocess.run(["perf", "script", "-i", data, "-F", "tid,time,ip,sym,dso", "--ns"],
                                capture_output=True, text=True).stdout
        functions: dict[str, int] = {}
        count = 0
        for line in script.splitlines():
            fields = line.split(None, 3)
            if len(fields) < 4 or (tid is not None and fields[0] != str(tid)):
                continue
            if not since <= float(fields[1].rstrip(":")) <= until:
                continue
            count += 1
            functions[fields[3].strip()] = functions.get(fields[3].strip(), 0) + 1
        for function, hits in sorted(functions.items(), key=lambda item: -item[1]):
            if hits * 50 >= count:
                lines.append(f"{hits * 100.0 / count:6.2f}% {function[:150]}")
    if frequency:
        lines.insert(0, f"{count} samples: about {count / frequency * 1000:.0f} ms on a processor")
    return lines[:limit + 1]


# ---- selftest ------------------------------------------------------------------------

_SELFTEST_CHILD = r"""
import os, select, socket, sys, time
blocks = [float(x) for x in sys.argv[1:]]
r, w = os.pipe(); r2, w2 = os.pipe()
# The loop's waits: arrays on the heap, of two descriptors and (as a loop before it opens its second) of one.
loops = [select.poll(), select.poll()]
loops[0].register(r, select.POLLIN); loops[0].register(r2, select.POLLIN)
loops[1].register(r, select.POLLIN)
# A wait inside a block: a socket's read with a time-out polls one descriptor on the caller's stack.
inside, _ = socket.socketpair()
inside.settimeout(0.002)
loops[0].poll(300)
# A short untimed block first, so the timed ones find the interpreter's paths warm.
try:
    inside.recv(1)
except socket.timeout:
    pass
loops[0].poll(20)
seen = []
for number, ms in enumerate(blocks):
    start = time.monotonic()
    try:
        inside.recv(1)
    except socket.timeout:
        pass
    while time.monotonic() < start + ms / 1000.0:
        pass
    seen.append((time.monotonic() - start) * 1000.0)
    loops[number % 2].poll(50)
print(" ".join("%.3f" % ms for ms in seen))
"""


def selftest() -> int:
    """Known blocks in a child process, recorded and cut: the probe must see each as the child timed it
    itself, within 0.3 ms (the child's own clock reads lie just inside the waits' returns and enters)."""
    known = [12.0, 30.0, 55.0, 80.0, 120.0]
    data = f"/tmp/window-thread-probe-selftest-{os.getpid()}.data"
    recorder = Recorder(data)
    try:
        child = subprocess.run([sys.executable, "-c", _SELFTEST_CHILD] + [str(ms) for ms in known],
                               capture_output=True, text=True, check=True)
    finally:
        recorder.stop()
    timed = [float(ms) for ms in child.stdout.split()]
    pid = [p for p, _ in exec_times(data, "python3")]
    timelines = read_perf(data, set(pid))
    os.remove(data)
    os.remove(data + ".log")
    seen: list[float] = []
    for timeline in timelines.values():
        # The start before the first wait is no known block.
        timeline.exec_time = None
        candidate = [b.ms for b in timeline.blocks() if b.ms >= 5.0]
        if len(candidate) == len(known):
            seen = candidate
    print("the child's own timing (ms): " + ", ".join(f"{ms:.2f}" for ms in timed))
    print("the probe saw (ms):          " + ", ".join(f"{ms:.2f}" for ms in seen))
    good = len(seen) == len(timed) and all(0 <= s - t < 0.3 for s, t in zip(seen, timed))
    print("selftest " + ("passed" if good else "FAILED"))
    return 0 if good else 1


if __name__ == "__main__":
    sys.exit(selftest())
