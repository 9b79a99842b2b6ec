#!/usr/bin/python3
"""Loopback double of the banks' slip APIs and token endpoints.

Prints "PORT <n>" once listening. Answers come from <answers>/scenario.json,
re-read at each request: a map from "METHOD /path" (the query left out) to
one answer or a list of answers given in turn (the last one repeats):
  {"status": n, "body": object or text, "type": content type,
   "gzip": true to send the body gzip-compressed, "headers": {...},
   "charset": the body's encoding ("cp1252"; UTF-8 when absent)}
A missing route answers 404 {"mensagem": "rota desconhecida"}.

Every request is appended to --log as one JSON line: seq, method, path,
query, headers, body, client_cn. Credentials are checked, then masked:
the scenario's "secrets" list names texts that must not reach the log;
each one found in a request is replaced by "***" and the line says
"masked": [the header and body names it was found in]."""
import base64
import gzip
import json
import threading
import urllib.parse

import loopback

args = None
_turn = {}
_lock = threading.Lock()


def _mask(text, secrets, where, name, found):
    # Basic credentials: the secret inside the Base64 masks the whole value.
    if text.startswith("Basic "):
        try:
            clear = base64.b64decode(text[6:]).decode("latin-1")
        except Exception:
            clear = ""
        if any(s and s in clear for s in secrets):
            found.append(name)
            return "Basic ***"
    low = urllib.parse.unquote_plus(text)
    if low != text and any(s and s in low for s in secrets):
        text = low
    for s in secrets:
        if s and s in text:
            text = text.replace(s, "***")
            found.append(name)
    return text


def route(req):
    scen = loopback.scenario(args)
    secrets = scen.get("secrets", [])
    found = []
    headers = {k: _mask(v, secrets, "header", k, found) for k, v in req.headers.items()}
    info = {"seq": req.seq, "method": req.method, "path": _mask(req.path, secrets, "path", "path", found),
            "query": _mask(req.query, secrets, "query", "query", found), "headers": headers,
            "body": _mask(req.text, secrets, "body", "body", found), "client_cn": req.client_cn, "masked": found}
    loopback.log(args, info)
    key = req.method + " " + req.path  # routes name paths without secrets
    answer = scen.get("routes", {}).get(key)
    if answer is None:
        return 404, json.dumps({"mensagem": "rota desconhecida: " + key}), "application/json"
    if isinstance(answer, list):
        with _lock:
            n = _turn.get(key, 0)
            _turn[key] = n + 1
        answer = answer[min(n, len(answer) - 1)]
    body = answer.get("body", "")
    if not isinstance(body, str):
        body = json.dumps(body)
    body = body.encode(answer.get("charset", "utf-8"))
    extra = dict(answer.get("headers", {}))
    if answer.get("gzip"):
        body = gzip.compress(body)
        extra["Content-Encoding"] = "gzip"
    return int(answer.get("status", 200)), body, answer.get("type", "application/json"), extra


def main():
    global args
    args = loopback.options(__doc__, required=False)
    loopback.serve(args, route, methods=("GET", "POST", "PUT", "DELETE", "PATCH"))


if __name__ == "__main__":
    main()
