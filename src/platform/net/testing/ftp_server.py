#!/usr/bin/python3
"""Loopback FTP double for the tests (pyftpdlib).

Prints "PORT <n>" on stdout once listening. Options:
  --root DIR              the user's home folder
  --user/--password       the one account
  --cert/--key            explicit FTPS (AUTH TLS), TLS required on control
                          and data; without them the server is plain FTP
  --log FILE              each command as one line (PASS shown as "PASS ***"
                          plus, on its own line, "CLEARPASS" when it came in
                          before TLS)
"""
import argparse, logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler


class DTP(TLS_DTPHandler):
    # A client may start TLS on the data connection before it sends the
    # transfer command; the stock handler takes that early reading for a
    # hang-up and closes the connection.
    def readable(self):
        if self._ssl_accepting or self._ssl_want_read:
            return True
        if not self.receive and not self._initialized:
            return False
        return self.receive
from pyftpdlib.servers import FTPServer


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--log")
    a = p.parse_args()
    auth = DummyAuthorizer()
    auth.add_user(a.user, a.password, a.root, perm="elradfmwMT")
    if a.cert:
        class H(TLS_FTPHandler):
            pass
        H.dtp_handler = DTP
        H.certfile = a.cert
        H.keyfile = a.key
        H.tls_control_required = True
        H.tls_data_required = True
    else:
        class H(FTPHandler):
            pass
    H.authorizer = auth
    H.passive_ports = None
    logf = open(a.log, "a", buffering=1) if a.log else None
    orig = H.pre_process_command

    def pre(self, line, cmd, arg):
        if logf:
            logf.write(("PASS ***" if cmd == "PASS" else line) + "\n")
            if cmd == "PASS" and not getattr(self, "_ssl_established", False):
                logf.write("CLEARPASS\n")
        return orig(self, line, cmd, arg)
    H.pre_process_command = pre
    logging.basicConfig(level=logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), H)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
