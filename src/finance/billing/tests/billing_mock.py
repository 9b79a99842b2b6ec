#!/usr/bin/python3
"""Loopback double of the bank slip API, the payment-link gateway and the
WhatsApp bot for the billing tests.

Prints "PORT <n>" once listening. Answers come from <answers>/scenario.json,
re-read at each request: a map from "METHOD /path" (or "METHOD /prefix*")
to {"status": n, "body": object or text}; a missing route answers 404.
Every request is appended to --log as one JSON line (method, path, headers,
body)."""
import json

import loopback

args = None


def route(req):
    info = {"method": req.method, "path": req.path, "headers": {k: v for k, v in req.headers.items()},
            "body": req.text}
    loopback.log(args, info)
    scen = loopback.scenario(args)
    key = req.method + " " + req.path
    answer = scen.get(key)
    if answer is None:
        for k, v in scen.items():
            if k.endswith("*") and key.startswith(k[:-1]):
                answer = v
                break
    if answer is None:
        return 404, json.dumps({"mensagem": "rota desconhecida: " + key}), "application/json"
    body = answer.get("body", "")
    if not isinstance(body, str):
        body = json.dumps(body)
    return int(answer.get("status", 200)), body, "application/json"


def main():
    global args
    args = loopback.options(__doc__, required=False)
    loopback.serve(args, route, methods=("GET", "POST", "PUT", "DELETE", "PATCH"))


if __name__ == "__main__":
    main()
