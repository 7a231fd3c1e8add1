#!/usr/bin/python3
"""The stand-in FTP server, for the tests and for the demo run: one user with
a password, a root folder holding "data.in", on 127.0.0.1. It prints
"PORT <n>" on its first output line once it listens, and writes every command
it receives to the log file (a PASS command's argument replaced by "***").
With --refuse-delete every DELE is answered "550".

With --tls-cert and --tls-key it speaks only FTP over TLS (explicit, AUTH
TLS): a login or a transfer without TLS is refused. A missing certificate is
made first: self-signed for 127.0.0.1 and localhost, its key 0600, so a
client trusts the server by naming the certificate file as its CA file.

    ftp_standin.py --root DIR --user U --password P --log FILE
                   [--port N] [--refuse-delete] [--tls-cert FILE --tls-key FILE]
"""
import argparse
import datetime
import ipaddress
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificate(cert_path, key_path):
    from cryptography import x509
    from cryptography.hazmat.primitives import hashes, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.x509.oid import NameOID

    key = ec.generate_private_key(ec.SECP256R1())
    name = x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, "127.0.0.1")])
    now = datetime.datetime.now(datetime.timezone.utc)
    certificate = (
        x509.CertificateBuilder()
        .subject_name(name)
        .issuer_name(name)
        .public_key(key.public_key())
        .serial_number(x509.random_serial_number())
        .not_valid_before(now - datetime.timedelta(days=1))
        .not_valid_after(now + datetime.timedelta(days=3650))
        .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
        .add_extension(
            x509.SubjectAlternativeName(
                [x509.IPAddress(ipaddress.ip_address("127.0.0.1")), x509.DNSName("localhost")]
            ),
            critical=False,
        )
        .sign(key, hashes.SHA256())
    )
    for path in (cert_path, key_path):
        os.makedirs(os.path.dirname(os.path.abspath(path)), mode=0o700, exist_ok=True)
    descriptor = os.open(key_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(descriptor, "wb") as out:
        out.write(
            key.private_bytes(
                serialization.Encoding.PEM,
                serialization.PrivateFormat.PKCS8,
                serialization.NoEncryption(),
            )
        )
    with open(cert_path, "wb") as out:
        out.write(certificate.public_bytes(serialization.Encoding.PEM))


class TlsDataHandler(TLS_DTPHandler):
    """A passive data connection whose client starts the TLS handshake at
    once, before it sends the transfer command: the library would take the
    early bytes for a hang-up and close the connection."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--refuse-delete", action="store_true")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    args = parser.parse_args()
    if bool(args.tls_cert) != bool(args.tls_key):
        parser.error("--tls-cert and --tls-key go together")

    os.makedirs(os.path.join(args.root, "data.in"), exist_ok=True)
    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")
    log = open(args.log, "a", buffering=1)

    base = FTPHandler
    if args.tls_cert:
        if not (os.path.exists(args.tls_cert) and os.path.exists(args.tls_key)):
            make_certificate(args.tls_cert, args.tls_key)
        base = TLS_FTPHandler

    class Handler(base):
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
    if args.tls_cert:
        Handler.certfile = args.tls_cert
        Handler.keyfile = args.tls_key
        Handler.tls_control_required = True
        Handler.tls_data_required = True
        # A client resumes the control connection's TLS session on each data
        # connection; without a session id context the resumption fails.
        Handler.get_ssl_context().set_session_id(b"torvane-ftp-standin")
        Handler.dtp_handler = TlsDataHandler
    server = FTPServer(("127.0.0.1", args.port), Handler)
    port = server.socket.getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
