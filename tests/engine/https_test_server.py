"""HTTPS server for the HTTP client tests, on 127.0.0.1 only.

Usage: https_test_server.py CERT KEY. Prints the HTTPS port and a plain-HTTP port serving the same paths (the
client must refuse to use it), then serves until its standard input closes or a fixed lifetime runs out.
  /ok?TEXT        200 with "hello TEXT"
  /missing        404
  /bytes?N        200 with N bytes
  /redirect?URL   302 to URL
  /short          200 announcing 1000 bytes, then 10 bytes and the connection closes
  /stall          answers nothing for a minute
"""
import http.server
import ssl
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 300
STALL_SECONDS = 60


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that refuse the certificate abort the handshake; that is expected here.
        pass


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def setup(self):
        # The handshake runs here, in the connection's own thread, so a slow client never blocks accept.
        self.request.settimeout(30)
        if isinstance(self.request, ssl.SSLSocket):
            self.request.do_handshake()
        super().setup()

    def log_message(self, *args):
        pass

    def reply(self, status, body, headers=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path == "/ok":
            self.reply(200, b"hello " + query.encode())
        elif path == "/bytes":
            self.reply(200, b"b" * int(query))
        elif path == "/redirect":
            self.reply(302, b"", [("Location", urllib.parse.unquote(query))])
        elif path == "/short":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"b" * 10)
            self.close_connection = True
        elif path == "/stall":
            time.sleep(STALL_SECONDS)
        else:
            self.reply(404, b"not here")


def main():
    cert, key = sys.argv[1], sys.argv[2]
    server = Server(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    plain = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    print(server.server_address[1], plain.server_address[1], flush=True)

    def stop_when_stdin_closes():
        sys.stdin.read()
        plain.shutdown()
        server.shutdown()

    threading.Thread(target=stop_when_stdin_closes, daemon=True).start()
    lifetime = threading.Timer(LIFETIME_SECONDS, server.shutdown)
    lifetime.daemon = True
    lifetime.start()
    server.serve_forever()
    sys.exit(0)


if __name__ == "__main__":
    main()
