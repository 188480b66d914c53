"""An FTP server on 127.0.0.1 for the encrypted-transfer checks.

  tls_ftp_server.py MODE PORT ROOT USER PASSWORD_FILE CERT KEY COMMAND_LOG

MODE is "explicit" (AUTH TLS required before the login, data protected),
"implicit" (TLS from the first byte) or "plain". Every command the server
gets is written to COMMAND_LOG with whether the control connection was
encrypted when it came, so that a check can tell that no PASS came in clear.
The password is the first line of PASSWORD_FILE, which keeps it out of this
server's own command line, where a check looks for it.
TLS 1.2 only: OpenSSL-based servers with TLS 1.3 session tickets truncate
uploads now and then, which is the server's fault, not the client's.
"""
import os
import sys

from OpenSSL import SSL
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

mode, port, root, user, password_file, cert, key, command_log = sys.argv[1:9]
with open(password_file) as f:
    password = f.read().split("\n")[0]
authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elradfmwMT")
log = open(command_log, "a", buffering=1)


def record(handler, cmd):
    secure = getattr(handler, "_ssl_established", False)
    log.write("%s %s\n" % (cmd, "encrypted" if secure else "CLEAR"))


class Plain(FTPHandler):
    def pre_process_command(self, line, cmd, arg):
        record(self, cmd)
        super().pre_process_command(line, cmd, arg)


class Explicit(TLS_FTPHandler):
    tls_control_required = True
    tls_data_required = True

    def pre_process_command(self, line, cmd, arg):
        record(self, cmd)
        super().pre_process_command(line, cmd, arg)


class Implicit(Explicit):
    # The handshake comes first; the greeting only once it is done.
    def handle(self):
        self.secure_connection(self.ssl_context)

    def handle_ssl_established(self):
        FTPHandler.handle(self)


if mode == "plain":
    handler = Plain
else:
    # TLS_ALLOW_13=1 lets TLS 1.3 in, to show that the client keeps away from it.
    allow13 = os.environ.get("TLS_ALLOW_13") == "1"
    context = SSL.Context(SSL.TLS_METHOD if allow13 else SSL.TLSv1_2_METHOD)
    context.use_certificate_chain_file(cert)
    context.use_privatekey_file(key)
    no13 = 0 if allow13 else getattr(SSL, "OP_NO_TLSv1_3", 0)
    context.set_options(SSL.OP_NO_TLSv1 | SSL.OP_NO_TLSv1_1 | no13)
    handler = Implicit if mode == "implicit" else Explicit
    handler.certfile = cert
    handler.keyfile = key
    handler.ssl_context = context
handler.authorizer = authorizer
FTPServer(("127.0.0.1", int(port)), handler).serve_forever()
