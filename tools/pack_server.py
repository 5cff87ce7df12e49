#!/usr/bin/env python3
"""A local HTTPS server for asset packs, on 127.0.0.1 only, with a CA of its own.

    python3 tools/pack_server.py [--root DIR] [--certs DIR] [--port N] [--lifetime SECONDS]

Serves the files of --root (default: demo packs for machines 3 to 8, version 1, made in the certs folder).
It makes a test CA and a certificate for 127.0.0.1 in --certs (default: a new temporary folder), then prints

    base https://127.0.0.1:PORT/
    ca /path/to/ca.pem
    root /path/to/root/
    ready

and serves until its standard input ends (Ctrl-D), Ctrl-C or the lifetime (if given) runs out. The game trusts
it when the CA file is its transfer CA bundle and it uses the base URL as its asset base URL.

Commands on standard input, one per line, each answered by a line "ok" (or "error: ..."):
    status PATH CODE    PATH answers with CODE and the file's bytes (or a short error text when none)
    stall PATH BYTES    PATH announces the whole file, sends BYTES of it and then nothing more
    cut PATH BYTES      PATH announces the whole file, sends BYTES of it and closes the connection
    reset               drops every rule above
    requests            prints "GET PATH STATUS" for every request since the last "requests", then "ok"
"""
import argparse
import http.server
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import urllib.parse
import zipfile

DEMO_MACHINES = range(3, 9)


class Rules:
    def __init__(self):
        self.lock = threading.Lock()
        self.rules = {}
        self.requests = []
        self.stopping = threading.Event()

    def set(self, path, rule):
        with self.lock:
            self.rules[path] = rule

    def get(self, path):
        with self.lock:
            return self.rules.get(path)

    def reset(self):
        with self.lock:
            self.rules.clear()

    def record(self, line):
        with self.lock:
            self.requests.append(line)

    def take_requests(self):
        with self.lock:
            taken, self.requests = self.requests, []
            return taken


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that drop a stalled transfer or refuse the certificate end the connection; that is expected.
        pass


def make_handler(root, rules):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def setup(self):
            self.request.settimeout(60)
            self.request.do_handshake()
            super().setup()

        def log_message(self, *args):
            pass

        def file_bytes(self, path):
            relative = urllib.parse.unquote(path).lstrip("/")
            full = os.path.realpath(os.path.join(root, relative))
            if relative and full.startswith(root) and os.path.isfile(full):
                with open(full, "rb") as handle:
                    return handle.read()
            return None

        def do_GET(self):
            path = self.path.partition("?")[0]
            body = self.file_bytes(path)
            rule = self.get_rule(path)
            status = 200 if body is not None else 404
            if rule and rule[0] == "status":
                status = rule[1]
            if body is None:
                body = b"no such file\n"
            rules.record("GET %s %d" % (path, status))
            self.send_response(status)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if rule and rule[0] in ("stall", "cut"):
                self.wfile.write(body[: rule[1]])
                self.wfile.flush()
                if rule[0] == "stall":
                    rules.stopping.wait()
                self.close_connection = True
                return
            self.wfile.write(body)

        def get_rule(self, path):
            return rules.get(path)

    return Handler


def run(command):
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder):
    ca, ca_key = os.path.join(folder, "ca.pem"), os.path.join(folder, "ca.key")
    cert, key = os.path.join(folder, "server.pem"), os.path.join(folder, "server.key")
    csr, ext = os.path.join(folder, "server.csr"), os.path.join(folder, "ext.cnf")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run(["openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca, "-days", "2", "-subj", "/CN=PackServerCA",
         "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
    run(["openssl", "req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=127.0.0.1"])
    with open(ext, "w") as handle:
        handle.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    run(["openssl", "x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial", "-days", "2",
         "-extfile", ext, "-out", cert])
    return ca, cert, key


def make_demo_root(folder):
    root = os.path.join(folder, "packs")
    os.makedirs(root, exist_ok=True)
    for machine in DEMO_MACHINES:
        with open(os.path.join(root, "ver-qv-%d-srv" % machine), "w") as handle:
            handle.write("1\n")
        with zipfile.ZipFile(os.path.join(root, "ass-qv-%d.zip" % machine), "w") as pack:
            pack.writestr("ass-qv-%d/" % machine, b"")
            pack.writestr("ass-qv-%d/pack.txt" % machine, "asset pack of machine %d, version 1\n" % machine)
    return root


def answer_commands(rules, stop):
    for line in sys.stdin:
        words = line.split()
        try:
            if not words:
                continue
            if words[0] == "status" and len(words) == 3:
                rules.set(words[1], ("status", int(words[2])))
            elif words[0] in ("stall", "cut") and len(words) == 3:
                rules.set(words[1], (words[0], int(words[2])))
            elif words[0] == "reset" and len(words) == 1:
                rules.reset()
            elif words[0] == "requests" and len(words) == 1:
                for request in rules.take_requests():
                    print(request)
            else:
                raise ValueError("unknown command: " + line.strip())
            print("ok", flush=True)
        except ValueError as error:
            print("error: %s" % error, flush=True)
    stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", help="folder whose files are served (default: demo packs)")
    parser.add_argument("--certs", help="folder for the CA and the server certificate (default: a new temp folder)")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1 (default: any free one)")
    parser.add_argument("--lifetime", type=float, default=0, help="seconds until the server stops by itself")
    options = parser.parse_args()

    certs = options.certs or tempfile.mkdtemp(prefix="pack-server-")
    os.makedirs(certs, exist_ok=True)
    ca, cert, key = make_certificates(certs)
    root = os.path.realpath(options.root or make_demo_root(certs))

    rules = Rules()
    server = Server(("127.0.0.1", options.port), make_handler(root + os.sep, rules))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)

    def stop():
        rules.stopping.set()
        server.shutdown()

    print("base https://127.0.0.1:%d/" % server.server_address[1])
    print("ca %s" % ca)
    print("root %s%s" % (root, os.sep))
    print("ready", flush=True)
    threading.Thread(target=answer_commands, args=(rules, stop), daemon=True).start()
    if options.lifetime > 0:
        lifetime = threading.Timer(options.lifetime, stop)
        lifetime.daemon = True
        lifetime.start()
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        rules.stopping.set()


if __name__ == "__main__":
    main()
