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
Every request is appended to --log as one JSON line. Without --cert it is
plain HTTP; without --ca no client certificate is asked for. The server and
the log are the loopback plumbing's (loopback.py).
"""
import gzip, json, os, time, urllib.parse

import loopback

args = None
NOT_FOUND = (404, "<html><body>not found</body></html>", "text/html")


def canned(name, ctype, code=200, extra=None):
    path = os.path.join(args.answers or ".", os.path.basename(name))
    if not name or not os.path.isfile(path):
        return NOT_FOUND
    with open(path, "rb") as f:
        return code, f.read(), ctype, extra


def route(req):
    info = {
        "method": req.method,
        "path": req.path,
        "query": req.query,
        "headers": {k: v for k, v in req.headers.items()},
        "body": req.text,
        "client_cn": req.client_cn,
    }
    loopback.log(args, info)
    p, q = req.path, req.params
    if p == "/echo":
        return 200, json.dumps(info), "application/json"
    if p.startswith("/status/"):
        code = int(p.split("/")[2])
        return code, "status %d" % code, "text/plain"
    if p.startswith("/delay/"):
        time.sleep(int(p.split("/")[2]) / 1000.0)
        return 200, "late", "text/plain"
    if p == "/gzip":
        return 200, gzip.compress(b"compressed answer"), "text/plain", {"Content-Encoding": "gzip"}
    if p == "/redirect":
        return 302, "", "text/plain", {"Location": q.get("to", ["/echo"])[0]}
    if p.startswith("/file/"):
        extra = {"Content-Encoding": q["enc"][0]} if "enc" in q else None
        return canned(p[len("/file/"):], q.get("ct", [loopback.SOAP_TYPE])[0], int(q.get("code", ["200"])[0]), extra)
    if p.startswith("/path/"):
        # The rest of the path, "/" turned into "_", names the answer file.
        name = urllib.parse.unquote(p[len("/path/"):]).strip("/").replace("/", "_")
        return canned(name, q.get("ct", ["application/json; charset=utf-8"])[0])
    if p == "/empty":
        return 200, b"", "text/plain"
    return NOT_FOUND


def main():
    global args
    args = loopback.options(__doc__, required=False)
    loopback.serve(args, route, methods=("GET", "POST", "PUT", "DELETE", "PATCH", "HEAD"))


if __name__ == "__main__":
    main()
