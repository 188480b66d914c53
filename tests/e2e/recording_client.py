"""Runs an FTP client and notes what the adapter hands it, read by read.

  recording_client.py LOG CLIENT [ARG...]

Each read of standard input goes to LOG after a line "--- read", then on to
the client: commands that share a read were written together, before the
client answered any of them. The client's output goes straight to the
adapter; this process lets go of it, so that the adapter sees the end of it
when the client ends.
"""
import os
import subprocess
import sys
import threading

log = open(sys.argv[1], "ab", buffering=0)
client = subprocess.Popen(sys.argv[2:], stdin=subprocess.PIPE)
quiet = os.open(os.devnull, os.O_WRONLY)
os.dup2(quiet, 1)
os.dup2(quiet, 2)


def pass_input():
    while True:
        chunk = os.read(0, 65536)
        if not chunk:
            break
        log.write(b"--- read\n" + chunk)
        try:
            client.stdin.write(chunk)
            client.stdin.flush()
        except BrokenPipeError:
            break
    try:
        client.stdin.close()
    except BrokenPipeError:
        pass


threading.Thread(target=pass_input, daemon=True).start()
code = client.wait()
os._exit(code if code >= 0 else 128 - code)
