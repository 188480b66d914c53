"""An FTP server on 127.0.0.1 that keeps only the first half of each file
stored on it, as a faulty server or a full disk would, while it still
answers "226 Transfer complete".

  short_ftp_server.py PORT ROOT USER PASSWORD [no-size]

With "no-size" it keeps files whole but knows no SIZE command (500), as
some servers do.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

port, root, user, password = sys.argv[1:5]
no_size = sys.argv[5:6] == ["no-size"]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")


class HalfKept(FTPHandler):
    def on_file_received(self, path):
        with open(path, "r+b") as f:
            f.truncate(os.path.getsize(path) // 2)


class NoSize(FTPHandler):
    proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "SIZE"}


handler = NoSize if no_size else HalfKept
handler.authorizer = authorizer
FTPServer(("127.0.0.1", int(port)), handler).serve_forever()
