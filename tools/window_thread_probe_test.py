"""Tests of the window-thread probe's cut of a timeline into blocks (tools/window_thread_probe.py)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import window_thread_probe as probe  # noqa: E402

# perf script -F comm,tid,time,event,trace: the program's exec, its event-loop
# polls (three descriptors), a one-descriptor poll inside a block, a worker's
# poll, another process's.
SCRIPT = """\
         torvane   100  10.000000000: sched:sched_process_exec: filename=/bin/torvane pid=100 old_pid=100
         torvane   100  10.500000000:  syscalls:sys_enter_poll: ufds: 0x7ffd, nfds: 0x00000003, timeout_msecs: 0x00000014
         torvane   100  10.600000000:   syscalls:sys_exit_poll: 0x1
         torvane   100  10.610000000:  syscalls:sys_enter_poll: ufds: 0x7ffd, nfds: 0x00000001, timeout_msecs: 0xffffffff
         torvane   100  10.640000000:   syscalls:sys_exit_poll: 0x1
         torvane   101  10.620000000:  syscalls:sys_enter_poll: ufds: 0x7ffd, nfds: 0x00000002, timeout_msecs: 0xffffffff
         torvane   101  10.700000000:   syscalls:sys_exit_poll: 0x1
         torvane   100  10.655000000:  syscalls:sys_enter_ppoll: ufds: 0x7ffd, nfds: 0x00000002, tsp: 0x0
         torvane   100  10.900000000:   syscalls:sys_exit_ppoll: 0x1
           Xvfb    200  10.700000000:  syscalls:sys_enter_epoll_wait: epfd: 0x3, events: 0x7ffd, maxevents: 0x100
         torvane   100  10.912000000:  syscalls:sys_enter_poll: ufds: 0x7ffd, nfds: 0x00000003, timeout_msecs: 0x00000014
         torvane   100  11.000000000:   syscalls:sys_exit_poll: 0x0
"""


class CutTest(unittest.TestCase):
    def setUp(self):
        self.timeline = probe.parse_perf_script(SCRIPT, {100})[100]

    def test_blocks_run_from_a_wait_to_the_next_and_a_one_descriptor_poll_stays_inside(self):
        self.assertEqual(self.timeline.exec_time, 10.0)
        blocks = [(round(b.start, 3), round(b.ms, 1)) for b in self.timeline.blocks()]
        # The start until the first wait, the 55 ms with the display's reply inside, 12 ms.
        self.assertEqual(blocks, [(10.0, 500.0), (10.6, 55.0), (10.9, 12.0)])

    def test_other_threads_are_left_out_unless_asked_for(self):
        self.assertEqual(set(probe.parse_perf_script(SCRIPT, {100})), {100})
        self.assertEqual(set(probe.parse_perf_script(SCRIPT)), {100, 101, 200})

    def test_a_stretch_counts_a_block_under_way_from_its_start(self):
        stretch = probe.stretch(self.timeline, 10.62, 11.0)
        self.assertEqual([round(b.ms, 1) for b in stretch.blocks], [35.0, 12.0])
        self.assertAlmostEqual(stretch.longest, 35.0, places=3)
        self.assertAlmostEqual(stretch.together, 47.0, places=3)
        self.assertEqual([round(b.ms, 1) for b in stretch.over(20.0)], [35.0])

    def test_the_first_response_ends_at_the_first_quiet_gap(self):
        blocks = [probe.Block(0.000, 0.030), probe.Block(0.050, 0.060), probe.Block(0.100, 0.1005),
                  probe.Block(0.400, 0.450)]
        burst = probe.Stretch(blocks, 0.0).burst(gap_seconds=0.15)
        self.assertAlmostEqual(burst.together, 40.0, places=3)
        self.assertAlmostEqual(burst.last_end(), 0.060, places=6)

    def test_a_block_tells_its_wait_for_a_processor_from_its_sleep(self):
        switches = (
            "         torvane   100  10.610000000: sched:sched_switch: prev_comm=torvane prev_pid=100 prev_prio=120 "
            "prev_state=R+ ==> next_comm=cc1plus next_pid=300 next_prio=120\n"
            "         cc1plus   300  10.620000000: sched:sched_switch: prev_comm=cc1plus prev_pid=300 prev_prio=120 "
            "prev_state=R ==> next_comm=torvane next_pid=100 next_prio=120\n"
            "         torvane   100  10.630000000: sched:sched_switch: prev_comm=torvane prev_pid=100 prev_prio=120 "
            "prev_state=S ==> next_comm=swapper/1 next_pid=0 next_prio=120\n"
            "         swapper     0  10.645000000: sched:sched_switch: prev_comm=swapper/1 prev_pid=0 prev_prio=120 "
            "prev_state=R ==> next_comm=torvane next_pid=100 next_prio=120\n")
        timeline = probe.parse_perf_script(SCRIPT + switches, {100})[100]
        block = timeline.blocks()[1]
        waiting, asleep = timeline.split(block)
        self.assertAlmostEqual(waiting, 10.0, places=3)
        self.assertAlmostEqual(asleep, 15.0, places=3)
        self.assertIn("[10 waiting for a processor, 15 asleep]", probe.stretch(timeline, 10.6, 11.0).list_over(50))


# The same with the user stack pointer (SP) of each wait: the loop's polls an
# array on the heap, of one descriptor before the program opens its second;
# the X library's reply and an HTTP transfer's two-descriptor wait poll arrays
# on their caller's stack.
STACK_SCRIPT = """\
         torvane   100  10.000000000: sched:sched_process_exec: filename=/bin/torvane pid=100 old_pid=100
         torvane   100  10.500000000:  syscalls:sys_enter_poll: ufds: 0x5640d7481930, nfds: 0x00000001, timeout_msecs: 0x00000000 ABI:2    SP:0x7ffec3526000
         torvane   100  10.510000000:   syscalls:sys_exit_poll: 0x0 ABI:2    SP:0x7ffec3526000
         torvane   100  10.530000000:  syscalls:sys_enter_poll: ufds: 0x7ffec35264b8, nfds: 0x00000001, timeout_msecs: 0xffffffff ABI:2    SP:0x7ffec3526400
         torvane   100  10.540000000:   syscalls:sys_exit_poll: 0x1 ABI:2    SP:0x7ffec3526400
         torvane   100  10.560000000:  syscalls:sys_enter_poll: ufds: 0x7ffec3526030, nfds: 0x00000002, timeout_msecs: 0x000000c7 ABI:2    SP:0x7ffec3525f00
         torvane   100  10.600000000:   syscalls:sys_exit_poll: 0x1 ABI:2    SP:0x7ffec3525f00
         torvane   100  10.620000000:  syscalls:sys_enter_poll: ufds: 0x5640d742aa90, nfds: 0x00000002, timeout_msecs: 0xffffffff ABI:2    SP:0x7ffec3526000
         torvane   100  10.700000000:   syscalls:sys_exit_poll: 0x1 ABI:2    SP:0x7ffec3526000
         torvane   100  10.712000000:  syscalls:sys_enter_poll: ufds: 0x5640d742aa90, nfds: 0x00000002, timeout_msecs: 0x00000014 ABI:2    SP:0x7ffec3526000
         torvane   100  10.800000000:   syscalls:sys_exit_poll: 0x0 ABI:2    SP:0x7ffec3526000
"""


class StackTest(unittest.TestCase):
    def test_a_poll_is_the_loops_when_its_array_is_off_the_callers_stack_whatever_its_size(self):
        timeline = probe.parse_perf_script(STACK_SCRIPT, {100})[100]
        blocks = [(round(b.start, 3), round(b.ms, 1)) for b in timeline.blocks()]
        # The start, then from the one-descriptor loop wait to the next loop wait with the display's reply
        # and the transfer inside, then 12 ms.
        self.assertEqual(blocks, [(10.0, 500.0), (10.51, 110.0), (10.7, 12.0)])

    def test_which_waits_are_the_loops(self):
        cases = [
            # (event, fields, the loop's)
            ("syscalls:sys_enter_poll", "ufds: 0x5640d7481930, nfds: 0x00000001, timeout_msecs: 0x0 SP:0x7ffe0000",
             True),
            ("syscalls:sys_enter_poll", "ufds: 0x7ffe0040, nfds: 0x00000003, timeout_msecs: 0x0 SP:0x7ffe0000", False),
            # A recording without stack pointers: by the number of descriptors.
            ("syscalls:sys_enter_poll", "ufds: 0x7ffe0040, nfds: 0x00000002, timeout_msecs: 0x0", True),
            ("syscalls:sys_enter_poll", "ufds: 0x5640d7481930, nfds: 0x00000001, timeout_msecs: 0x0", False),
            # Qt's own dispatcher polls its array on the stack: by the number of descriptors.
            ("syscalls:sys_enter_ppoll", "ufds: 0x7ffe0040, nfds: 0x00000002, tsp: 0x0 SP:0x7ffe0000", True),
            ("syscalls:sys_enter_ppoll", "ufds: 0x7ffe0040, nfds: 0x00000001, tsp: 0x0 SP:0x7ffe0000", False),
            ("syscalls:sys_enter_epoll_wait", "epfd: 0x3, events: 0x7ffe0040, maxevents: 0x100 SP:0x7ffe0000", True),
        ]
        for event, fields, expected in cases:
            with self.subTest(event=event, fields=fields):
                self.assertEqual(probe.loop_wait(event, fields), expected)


class StraceTest(unittest.TestCase):
    def test_the_same_cut_from_strace_lines(self):
        text = (
            "1000.500000 poll([{fd=3, events=POLLIN}, {fd=7, events=POLLIN}], 2, 20) = 1 ([{fd=3, revents=POLLIN}])"
            " <0.100000>\n"
            "1000.610000 poll([{fd=3, events=POLLIN}], 1, -1) = 1 ([{fd=3, revents=POLLIN}]) <0.030000>\n"
            "1000.655000 ppoll([{fd=3, events=POLLIN}, {fd=7, events=POLLIN}], 2, NULL, NULL, 8) = 1 "
            "([{fd=7, revents=POLLIN}]) <0.245000>\n"
            "1000.912000 poll([{fd=3, events=POLLIN}, {fd=7, events=POLLIN}], 2, 20) = 0 (Timeout) <0.088000>\n")
        timeline = probe.parse_strace(text, 100, wall_minus_monotonic=990.0)
        self.assertEqual([(round(b.start, 3), round(b.ms, 1)) for b in timeline.blocks()], [(10.6, 55.0), (10.9, 12.0)])


if __name__ == "__main__":
    unittest.main()
