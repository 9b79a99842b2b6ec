"""Plumbing of the loopback test doubles (the mock_*.py servers).

A double keeps only its answers and routes; this module gives it the rest:
  - options():  the command line every double takes (--cert, --key, --ca,
                --answers, --log, plus the double's own);
  - serve():    a threaded HTTP(S) server on 127.0.0.1, port chosen by the
                system, "PORT <n>" on stdout once listening (the ready signal
                ScriptServer waits for), TLS 1.2+ with the client certificate
                demanded when --ca is given (the handshake runs in the
                request's thread, so a refused or silent client holds no other
                request), and a bounded lifetime;
  - Request:    what a request brought (method, path, section and service,
                headers, body, the SOAP body's message, the client's CN, its
                sequence number);
  - soap():     the route of the SEFAZ doubles: log, answer(request) -> the
                SOAP text (or None for 404), a broken scenario answers 404;
  - log(), copy(), scenario(), answer_file(): the request log (one JSON
                line each), message copies, the scenario file re-read at each
                request, canned files of the answers folder;
  - tag(), envelope(), now(), unpack(), pack(): reading and writing the
                fiscal SOAP messages (Base64 of GZip for compressed ones).

ScriptServer puts this folder on PYTHONPATH; by hand:
  PYTHONPATH=src/platform/net/testing /usr/bin/python3 src/nfe/testing/mock_sefaz.py ...
"""
import argparse, base64, gzip, json, os, re, ssl, sys, threading, time, urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# A double outlives no test run, even when the test dies without stopping it.
LIFETIME_S = 600
# A client that connects and sends nothing is dropped after this long.
IDLE_S = 10
SOAP_TYPE = "application/soap+xml; charset=utf-8"
SOAP_ENV = "http://www.w3.org/2003/05/soap-envelope"

_lock = threading.Lock()
_seq = [0]


def options(doc=None, required=True, extra=()):
    """The parsed command line: --cert/--key/--ca/--answers (required unless
    `required` is false), --log, and each name of `extra` (optional)."""
    ap = argparse.ArgumentParser(description=doc)
    for name in ("cert", "key", "ca", "answers"):
        ap.add_argument("--" + name, required=required)
    ap.add_argument("--log")
    for name in extra:
        ap.add_argument("--" + name)
    return ap.parse_args()


def soap_message(text):
    """The content of the SOAP body's element (the fiscal message), or ""."""
    m = re.search(r"<(?:\w+:)?Body>\s*<(\w+)[^>]*>(.*)</\1>\s*</(?:\w+:)?Body>", text, re.S)
    return m.group(2) if m else ""


class Request:
    """One request, read whole."""

    def __init__(self, handler):
        n = int(handler.headers.get("Content-Length") or 0)
        self.body = handler.rfile.read(n) if n else b""
        self.text = self.body.decode("utf-8", "replace")
        self.method = handler.command
        self.target = handler.path  # as sent, query included
        url = urllib.parse.urlsplit(handler.path)
        self.path, self.query = url.path, url.query
        self.params = urllib.parse.parse_qs(url.query)
        self.headers = handler.headers
        parts = [p for p in self.path.split("/") if p]
        self.section, self.service = (parts + ["", ""])[:2]
        self.client_cn = _client_cn(handler.connection)
        with _lock:
            _seq[0] += 1
            self.seq = _seq[0]
        self._message = None

    def header(self, name):
        return self.headers.get(name, "")

    @property
    def message(self):
        if self._message is None:
            self._message = soap_message(self.text)
        return self._message


def _client_cn(conn):
    try:
        cert = conn.getpeercert() or {}
    except Exception:
        return ""
    for rdn in cert.get("subject", ()):
        for k, v in rdn:
            if k == "commonName":
                return v
    return ""


def log(args, entry):
    """Appends `entry` to --log as one JSON line."""
    if args.log:
        with _lock, open(args.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")


def copy(args, name, text):
    """Writes `text` to --copy/<name> (nothing without --copy)."""
    folder = getattr(args, "copy", None)
    if folder and text:
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, os.path.basename(name)), "w", encoding="utf-8") as f:
            f.write(text)


def scenario(args):
    """<answers>/scenario.json, re-read at each request; {} when absent or broken."""
    try:
        with open(os.path.join(args.answers, "scenario.json"), encoding="utf-8") as f:
            return json.load(f)
    except Exception:
        return {}


def answer_file(args, name):
    """The text of a canned file of the answers folder (its own name only)."""
    with open(os.path.join(args.answers, os.path.basename(name)), encoding="utf-8") as f:
        return f.read()


def tag(xml, name):
    """The content of the first <name> element, any prefix, or ""."""
    m = re.search(r"<(?:\w+:)?%s(?:\s[^>]*)?>(.*?)</(?:\w+:)?%s>" % (name, name), xml, re.S)
    return m.group(1) if m else ""


def envelope(ns, result, inner):
    """A SOAP 1.2 answer: <result xmlns="<ns>/wsdl/x"> around `inner`."""
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="%s">'
            '<soap:Body><%s xmlns="%s/wsdl/x">%s</%s></soap:Body></soap:Envelope>' % (SOAP_ENV, result, ns, inner, result))


def now():
    return time.strftime("%Y-%m-%dT%H:%M:%S-03:00")


def unpack(msg):
    """A Base64-of-GZip message unpacked, or "" when it is not one."""
    try:
        return gzip.decompress(base64.b64decode(msg.strip())).decode("utf-8")
    except Exception:
        return ""


def pack(xml):
    return base64.b64encode(gzip.compress(xml.encode("utf-8"))).decode()


# The fields a SEFAZ double may log of a request, by name.
SOAP_FIELDS = {
    "section": lambda r: r.section,
    "service": lambda r: r.service,
    "action": lambda r: r.header("Content-Type"),  # SOAP 1.2 carries the action in the content type
    "content_type": lambda r: r.header("Content-Type"),
    "soapaction": lambda r: r.header("SOAPAction"),
    "message": lambda r: r.message,
    "unpacked": lambda r: unpack(r.message),
}


def soap(args, answer, fields, copy_tag="sefaz"):
    """The route of a SEFAZ double. Each request is logged with `fields`
    (names of SOAP_FIELDS, in that order), its message copied to --copy as
    "<tag>-<seq>-<section>-<root element or service>.xml" (--tag, else
    copy_tag), and answered answer(request) as SOAP; None or an error (said
    on stderr) is a 404. A packed message (Base64 of GZip) is copied
    unpacked: the copy is the XML the client sent, named by its own root."""
    def route(req):
        msg = unpack(req.message) or req.message
        root = re.match(r"\s*(?:<\?xml[^>]*\?>\s*)?<(\w+)", msg)
        copy(args, "%s-%04d-%s-%s.xml" % (getattr(args, "tag", None) or copy_tag, req.seq, req.section,
                                          root.group(1) if root else req.service), msg)
        log(args, {f: SOAP_FIELDS[f](req) for f in fields})
        try:
            out = answer(req)
        except Exception as e:
            out = None
            sys.stderr.write("mock error: %r\n" % e)
        if out is None:
            return 404, "<html>not found</html>", SOAP_TYPE
        return 200, out, SOAP_TYPE
    return route


def serve(args, route, methods=("POST",)):
    """Serves until stopped (or LIFETIME_S). route(request) gives
    (status, body, content type[, extra headers]); the body is str or bytes."""
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # The head and the body leave in two writes: without this the second
        # waits for the client's delayed acknowledgement (some 40 ms a call
        # on a kept-alive connection).
        disable_nagle_algorithm = True

        def log_message(self, fmt, *a):
            pass

        def setup(self):
            if isinstance(self.request, ssl.SSLSocket):
                self.request.do_handshake()  # a refused client ends here
            super().setup()

        def handle_any(self):
            req = Request(self)
            out = route(req)
            code, body, ctype = out[:3]
            extra = out[3] if len(out) > 3 and out[3] else {}
            if isinstance(body, str):
                body = body.encode("utf-8")
            self.send_response(code)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(body)))
            for k, v in extra.items():
                self.send_header(k, v)
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(body)

    for m in methods:
        setattr(Handler, "do_" + m, Handler.handle_any)

    srv = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    srv.daemon_threads = True
    if args.cert:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(args.cert, args.key)
        if args.ca:
            # A double whose routes decide on the client certificate asks
            # for one without demanding it (--cert-optional).
            ctx.verify_mode = ssl.CERT_OPTIONAL if getattr(args, "cert_optional", None) else ssl.CERT_REQUIRED
            ctx.load_verify_locations(args.ca)
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True, do_handshake_on_connect=False)
    accept = srv.get_request

    def get_request():
        conn, addr = accept()
        conn.settimeout(IDLE_S)
        return conn, addr
    srv.get_request = get_request
    srv.handle_error = lambda request, address: None
    sys.stdout.write("PORT %d\n" % srv.server_address[1])
    sys.stdout.flush()
    threading.Timer(LIFETIME_S, lambda: os._exit(0)).start()
    srv.serve_forever()
