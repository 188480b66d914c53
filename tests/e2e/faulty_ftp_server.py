"""An FTP server on 127.0.0.1 with one fault, for the transfer checks.

  faulty_ftp_server.py MODE PORT ROOT USER PASSWORD

MODE:
  half     keeps only the first half of each file stored, as a faulty server
           or a full disk would, while it still answers "226 Transfer complete"
  no-size  keeps files whole but knows no SIZE command (500), as some servers
  slow     takes uploads at 20 KB/s, so that a check sees them while partial
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

mode, port, root, user, password = sys.argv[1:6]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")


class HalfKept(FTPHandler):
    def on_file_received(self, path):
        with open(path, "r+b") as f:
            f.truncate(os.path.getsize(path) // 2)


class NoSize(FTPHandler):
    proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "SIZE"}


class SlowData(ThrottledDTPHandler):
    read_limit = 20 * 1024


class Slow(FTPHandler):
    dtp_handler = SlowData


handler = {"half": HalfKept, "no-size": NoSize, "slow": Slow}[mode]
handler.authorizer = authorizer
FTPServer(("127.0.0.1", int(port)), handler).serve_forever()
