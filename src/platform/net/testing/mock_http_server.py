#!/usr/bin/python3
"""Loopback HTTP(S) double for the tests.

Prints "PORT <n>" on stdout once listening. Routes:
  /echo            JSON of the request (method, path, headers, body, client CN)
  /status/<code>   answers <code> with body "status <code>"
  /delay/<ms>      sleeps, then 200 "late"
  /gzip            gzip-encoded body "compressed answer"
  /redirect        302 to the query string's "to"
  /file/<name>     the file <answers>/<name> (Content-Type from ?ct=, default soap;
                   ?enc= sent as Content-Encoding, the file served as it is)
  /path/<a>/<b>    the file <answers>/<a>_<b> (default JSON)
  /empty           200 with no body
Every request is appended to --log as one JSON line.
"""
import argparse, gzip, json, os, ssl, sys, threading, time, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
log_lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *a):
        pass

    def client_cn(self):
        try:
            cert = self.connection.getpeercert()
        except Exception:
            return ""
        if not cert:
            return ""
        for rdn in cert.get("subject", ()):
            for k, v in rdn:
                if k == "commonName":
                    return v
        return ""

    def send(self, code, body, ctype="text/plain", extra=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        url = urllib.parse.urlsplit(self.path)
        q = urllib.parse.parse_qs(url.query)
        info = {
            "method": self.command,
            "path": url.path,
            "query": url.query,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("utf-8", "replace"),
            "client_cn": self.client_cn(),
        }
        if args.log:
            with log_lock, open(args.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(info) + "\n")
        p = url.path
        if p == "/echo":
            self.send(200, json.dumps(info), "application/json")
        elif p.startswith("/status/"):
            code = int(p.split("/")[2])
            self.send(code, "status %d" % code)
        elif p.startswith("/delay/"):
            time.sleep(int(p.split("/")[2]) / 1000.0)
            self.send(200, "late")
        elif p == "/gzip":
            self.send(200, gzip.compress(b"compressed answer"), "text/plain",
                      {"Content-Encoding": "gzip"})
        elif p == "/redirect":
            self.send(302, "", "text/plain", {"Location": q.get("to", ["/echo"])[0]})
        elif p.startswith("/file/"):
            name = os.path.basename(p[len("/file/"):])
            path = os.path.join(args.answers or ".", name)
            if not os.path.isfile(path):
                self.send(404, "<html><body>not found</body></html>", "text/html")
                return
            with open(path, "rb") as f:
                data = f.read()
            code = int(q.get("code", ["200"])[0])
            extra = {"Content-Encoding": q["enc"][0]} if "enc" in q else None
            self.send(code, data, q.get("ct", ["application/soap+xml; charset=utf-8"])[0], extra)
        elif p.startswith("/path/"):
            # The rest of the path, "/" turned into "_", names the answer file.
            name = urllib.parse.unquote(p[len("/path/"):]).strip("/").replace("/", "_")
            path = os.path.join(args.answers or ".", os.path.basename(name))
            if not name or not os.path.isfile(path):
                self.send(404, "<html><body>not found</body></html>", "text/html")
                return
            with open(path, "rb") as f:
                data = f.read()
            self.send(200, data, q.get("ct", ["application/json; charset=utf-8"])[0])
        elif p == "/empty":
            self.send(200, b"")
        else:
            self.send(404, "<html><body>not found</body></html>", "text/html")

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = handle_any


def main():
    global args
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert")
    ap.add_argument("--key")
    ap.add_argument("--ca", help="require a client certificate issued by this CA")
    ap.add_argument("--log")
    ap.add_argument("--answers")
    args = ap.parse_args()
    srv = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    srv.daemon_threads = True
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(args.cert, args.key)
        if args.ca:
            ctx.verify_mode = ssl.CERT_REQUIRED
            ctx.load_verify_locations(args.ca)
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True, do_handshake_on_connect=False)
        orig = srv.get_request

        def get_request():
            conn, addr = orig()
            conn.settimeout(10)
            return conn, addr
        srv.get_request = get_request

        orig_finish = Handler.setup

        def setup(self):
            self.request.do_handshake()  # a refused client ends here
            orig_finish(self)
        Handler.setup = setup
    srv.handle_error = lambda request, address: None
    sys.stdout.write("PORT %d\n" % srv.server_address[1])
    sys.stdout.flush()
    # Bounded lifetime even when the test dies without stopping us.
    threading.Timer(600, lambda: os._exit(0)).start()
    srv.serve_forever()


if __name__ == "__main__":
    main()
