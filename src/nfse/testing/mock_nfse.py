#!/usr/bin/python3
"""Loopback double of the NFS-e web services (HTTPS with a client
certificate issued by the test CA).

Every request is answered from the scenario file <answers>/scenario.json,
re-read at each request: {"<METHOD> <path>": {"status": 200,
"ctype": "application/json", "body": "<text>"}}; a path missing from the
scenario answers 404 with an HTML page. Each request is logged as one JSON
line (method, path, content type, SOAPAction, body, client CN).
Prints "PORT <n>" once listening.
"""
import argparse, json, os, ssl, sys, threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
lock = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *a):
        pass

    def client_cn(self):
        try:
            cert = self.connection.getpeercert() or {}
        except Exception:
            return ""
        for rdn in cert.get("subject", ()):
            for k, v in rdn:
                if k == "commonName":
                    return v
        return ""

    def handle_any(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n) if n else b""
        entry = {"method": self.command, "path": self.path,
                 "content_type": self.headers.get("Content-Type", ""),
                 "soap_action": self.headers.get("SOAPAction", ""),
                 "body": body.decode("utf-8", "replace"), "client_cn": self.client_cn()}
        with lock:
            if args.log:
                with open(args.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps(entry) + "\n")
            try:
                with open(os.path.join(args.answers, "scenario.json"), encoding="utf-8") as f:
                    scenario = json.load(f)
            except Exception:
                scenario = {}
        ans = scenario.get("%s %s" % (self.command, self.path))
        if ans is None:
            ans = {"status": 404, "ctype": "text/html", "body": "<html><body>Not Found</body></html>"}
        data = ans.get("body", "").encode("utf-8")
        self.send_response(ans.get("status", 200))
        self.send_header("Content-Type", ans.get("ctype", "application/json"))
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    do_GET = do_POST = handle_any


def main():
    global args
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--ca", required=True)
    ap.add_argument("--answers", required=True)
    ap.add_argument("--log")
    args = ap.parse_args()
    srv = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    srv.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.minimum_version = ssl.TLSVersion.TLSv1_2
    ctx.load_cert_chain(args.cert, args.key)
    ctx.verify_mode = ssl.CERT_REQUIRED
    ctx.load_verify_locations(args.ca)
    srv.socket = ctx.wrap_socket(srv.socket, server_side=True)
    srv.handle_error = lambda request, address: None
    sys.stdout.write("PORT %d\n" % srv.server_address[1])
    sys.stdout.flush()
    threading.Timer(600, lambda: os._exit(0)).start()
    srv.serve_forever()


if __name__ == "__main__":
    main()
