#!/usr/bin/python3
"""Loopback stand-in of the IBGE localities service for the tests.

Prints the port it listens on (127.0.0.1, chosen by the system), answers
canned JSON, and stops when its standard input closes or after 120 s.
GET /_log gives the requests seen so far (path and Accept-Encoding).
"""
import gzip
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

UFS = [(12, "AC"), (27, "AL"), (16, "AP"), (13, "AM"), (29, "BA"), (23, "CE"), (53, "DF"),
       (32, "ES"), (52, "GO"), (21, "MA"), (51, "MT"), (50, "MS"), (31, "MG"), (15, "PA"),
       (25, "PB"), (41, "PR"), (26, "PE"), (22, "PI"), (33, "RJ"), (24, "RN"), (43, "RS"),
       (11, "RO"), (14, "RR"), (42, "SC"), (35, "SP"), (28, "SE"), (17, "TO")]

ESTADOS = [{"id": c, "sigla": s, "nome": "Estado " + s,
            "regiao": {"id": 1, "sigla": "R" + s[0], "nome": "Região " + s[0]}} for c, s in UFS]
ESTADOS[24]["nome"] = "São Paulo"


def municipio(code, name, uf_code, uf):
    ufj = {"id": uf_code, "sigla": uf, "nome": "Estado " + uf}
    return {"id": code, "nome": name,
            "microrregiao": {"id": 1, "nome": "m", "mesorregiao": {"id": 1, "nome": "m", "UF": ufj}},
            "regiao-imediata": {"id": 1, "nome": "r", "regiao-intermediaria": {"id": 1, "nome": "r", "UF": ufj}}}


SP = [municipio(3550308, "São Paulo", 35, "SP"), municipio(3548500, "Santos", 35, "SP")]
RJ = [municipio(3304557, "Rio de Janeiro", 33, "RJ")]

LOG = []


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, status, body, headers=()):
        self.send_response(status)
        for k, v in headers:
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/_log":
            self.send(200, json.dumps(LOG).encode(), [("Content-Type", "application/json")])
            return
        LOG.append({"path": self.path, "accept_encoding": self.headers.get("Accept-Encoding", "")})
        js = [("Content-Type", "application/json;charset=UTF-8")]
        if self.path == "/api/v1/localidades/estados/":
            body = json.dumps(ESTADOS).encode("utf-8")
            if "gzip" in self.headers.get("Accept-Encoding", ""):
                self.send(200, gzip.compress(body), js + [("Content-Encoding", "gzip")])
            else:
                self.send(200, body, js)
        elif self.path == "/api/v1/localidades/estados/35/municipios":
            self.send(200, json.dumps(SP).encode("utf-8"), js)
        elif self.path == "/api/v1/localidades/estados/33/municipios":
            # compressed body without Content-Encoding: read by its signature
            self.send(200, gzip.compress(json.dumps(RJ).encode("utf-8")), [("Content-Type", "application/octet-stream")])
        else:
            self.send(404, b"<html>not found</html>", [("Content-Type", "text/html")])


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    stop = threading.Event()

    def watch_stdin():
        sys.stdin.read()
        stop.set()

    threading.Thread(target=watch_stdin, daemon=True).start()
    stop.wait(120)
    server.shutdown()


if __name__ == "__main__":
    main()
