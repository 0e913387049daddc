#!/usr/bin/env python3
"""Rows of a long REACH run reach a pipe while the run goes on.

Runs korvel on peg solitaire (32 iterations, the first few fast, the later
ones minutes long) with its standard output into a pipe, reads until a few
table rows have arrived, and checks that korvel is still running then.
Unflushed, those rows would sit in korvel's buffer, far from full, until
the run ended. korvel is then stopped.

    rows_reach_a_pipe.py KORVEL GEN_PY
"""

import os
import re
import selectors
import subprocess
import sys
import tempfile
import time

ROW = re.compile(rb"^ +\d+ +\d+ +\d+$", re.M)
ROWS = 8   # rows 0 to 7 take about a second here, the whole run far longer


def main():
    korvel, gen = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="korvel-pipe-") as tmp:
        problem = os.path.join(tmp, "solitaire.txt")
        subprocess.run([sys.executable, gen, "solitaire", "33", "-o", problem], check=True)
        # A node table that needs no collection: no garbage-collection lines
        # fill the buffer meanwhile.
        run = subprocess.Popen([korvel, "-n", "4000000", "-c", "1000000", problem],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            seen = b""
            selector = selectors.DefaultSelector()
            selector.register(run.stdout, selectors.EVENT_READ)
            deadline = time.monotonic() + 120
            while len(ROW.findall(seen)) < ROWS and time.monotonic() < deadline:
                if selector.select(timeout=1):
                    chunk = os.read(run.stdout.fileno(), 65536)
                    if not chunk:
                        break
                    seen += chunk
            rows = len(ROW.findall(seen))
            still_running = run.poll() is None
        finally:
            run.kill()
            run.wait()
    if rows < ROWS or not still_running:
        print("FAILED: %d rows read, korvel %s" % (rows, "running" if still_running else "ended"))
        return 1
    print("ok: %d rows read while korvel was running" % rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
