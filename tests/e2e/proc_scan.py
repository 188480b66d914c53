"""Watches every process's command line and environment for a password.

  proc_scan.py PASSWORD_FILE SECONDS

For SECONDS, reads /proc/PID/cmdline and /proc/PID/environ of every process
again and again. Prints "seen NAME" once for each program name met (ostrel,
ostrel-ftp, lftp, ssh, ...) and "LEAK NAME PID cmdline|environ" for each
process whose command line or environment holds the password. The password
is read from the file, so that this program's own command line is clean.
"""
import os
import sys
import time

with open(sys.argv[1], "rb") as f:
    password = f.read().split(b"\n")[0]
end = time.monotonic() + float(sys.argv[2])
seen, leaks = set(), set()
me = os.getpid()
while time.monotonic() < end:
    for pid in os.listdir("/proc"):
        if not pid.isdigit() or int(pid) == me:
            continue
        try:
            with open("/proc/%s/comm" % pid, "rb") as f:
                name = f.read().strip().decode(errors="replace")
            for part in ("cmdline", "environ"):
                with open("/proc/%s/%s" % (pid, part), "rb") as f:
                    if password in f.read():
                        leaks.add((name, pid, part))
            seen.add(name)
        except OSError:
            pass
    time.sleep(0.02)
for name in sorted(seen):
    print("seen", name)
for name, pid, part in sorted(leaks):
    print("LEAK", name, pid, part)
