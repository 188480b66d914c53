"""Watches every process's command line and environment for a password.

  proc_scan.py PASSWORD_FILE FOLDER NAME...

Reads /proc/PID/cmdline and /proc/PID/environ of every process again and
again, until the file FOLDER/stop appears (or two minutes pass). Once it has
met a process of each NAME (ostrel, ostrel-ftp, lftp, ssh, ...) it creates
FOLDER/seen-all, so that a job that waits for that file holds its programs
up exactly as long as the scan needs. Prints "seen NAME" once for each
program name met and "LEAK NAME PID cmdline|environ" for each process whose
command line or environment holds the password. The password is read from
the file, so that this program's own command line is clean.
"""
import os
import sys
import time

with open(sys.argv[1], "rb") as f:
    password = f.read().split(b"\n")[0]
folder, wanted = sys.argv[2], set(sys.argv[3:])
stop, seen_all = os.path.join(folder, "stop"), os.path.join(folder, "seen-all")
end = time.monotonic() + 120
seen, leaks = set(), set()
me = os.getpid()
while time.monotonic() < end and not os.path.exists(stop):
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
    if wanted <= seen and not os.path.exists(seen_all):
        open(seen_all, "w").close()
    time.sleep(0.02)
for name in sorted(seen):
    print("seen", name)
for name, pid, part in sorted(leaks):
    print("LEAK", name, pid, part)
