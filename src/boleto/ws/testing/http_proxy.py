#!/usr/bin/python3
"""Loopback HTTP proxy double for the bank clients' tests.

Prints "PORT <n>" once listening. Takes CONNECT requests (the tunnel of an
HTTPS exchange) to a loopback address only and relays the bytes both ways;
anything else, or another host, is answered 403. With --user and
--password it demands Basic proxy credentials and answers 407 without the
right ones.

Each request is appended to --log as one JSON line: method, target and
"auth" ("ok", "wrong" or "none"); the credentials themselves never reach
the log."""
import argparse
import base64
import json
import socket
import threading

_lock = threading.Lock()


def _log(path, entry):
    if not path:
        return
    with _lock, open(path, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")


def _relay(a, b):
    try:
        while True:
            data = a.recv(65536)
            if not data:
                break
            b.sendall(data)
    except OSError:
        pass
    finally:
        for s in (a, b):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def _head(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk or len(data) > 65536:
            return None
        data += chunk
    return data.split(b"\r\n\r\n", 1)[0].decode("latin-1")


def _serve(conn, args):
    try:
        head = _head(conn)
        if head is None:
            return
        lines = head.split("\r\n")
        parts = lines[0].split(" ")
        method, target = (parts + ["", ""])[:2]
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        given = headers.get("proxy-authorization", "")
        auth = "none"
        if given:
            expected = "Basic " + base64.b64encode((args.user + ":" + args.password).encode()).decode()
            auth = "ok" if given == expected else "wrong"
        _log(args.log, {"method": method, "target": target, "auth": auth})
        if args.user and auth != "ok":
            conn.sendall(b"HTTP/1.1 407 Proxy Authentication Required\r\n"
                         b"Proxy-Authenticate: Basic realm=\"double\"\r\nContent-Length: 0\r\n\r\n")
            return
        host, _, port = target.rpartition(":")
        if method != "CONNECT" or host not in ("127.0.0.1", "localhost") or not port.isdigit():
            conn.sendall(b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
            return
        upstream = socket.create_connection(("127.0.0.1", int(port)), timeout=10)
        upstream.settimeout(None)
        conn.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
        other = threading.Thread(target=_relay, args=(upstream, conn), daemon=True)
        other.start()
        _relay(conn, upstream)
        other.join(10)
        upstream.close()
    except OSError:
        pass
    finally:
        conn.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--log")
    ap.add_argument("--user", default="")
    ap.add_argument("--password", default="")
    args = ap.parse_args()
    srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", 0))
    srv.listen(16)
    print("PORT %d" % srv.getsockname()[1], flush=True)
    while True:
        conn, _ = srv.accept()
        threading.Thread(target=_serve, args=(conn, args), daemon=True).start()


if __name__ == "__main__":
    main()
