#!/usr/bin/python3
"""The tests' FTP server: one user with a password, a root folder holding
"data.in", on 127.0.0.1 and an ephemeral port. It prints "PORT <n>" on its
first output line once it listens, and writes every command it receives to
the log file (a PASS command's argument replaced by "***"). With
--refuse-delete every DELE is answered "550".

    ftp_standin.py --root DIR --user U --password P --log FILE [--refuse-delete]
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--refuse-delete", action="store_true")
    args = parser.parse_args()

    os.makedirs(os.path.join(args.root, "data.in"), exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    log = open(args.log, "a", buffering=1)

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            shown = "***" if cmd == "PASS" else arg
            log.write("%s %s\n" % (cmd, shown or ""))
            if cmd == "DELE" and args.refuse_delete:
                self.respond("550 Deletion refused.")
                return
            return super().pre_process_command(line, cmd, arg)

        def on_login_failed(self, username, password):
            log.write("LOGIN-FAILED\n")

        def on_file_received(self, file):
            log.write("RECEIVED %s\n" % os.path.basename(file))

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1
    Handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), Handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
