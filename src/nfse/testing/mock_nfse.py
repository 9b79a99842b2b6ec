#!/usr/bin/python3
"""Loopback double of the NFS-e web services (HTTPS with a client
certificate issued by the test CA).

Every request is answered from the scenario file <answers>/scenario.json,
re-read at each request: {"<METHOD> <path>": {"status": 200,
"ctype": "application/json", "body": "<text>"}}; a path missing from the
scenario answers 404 with an HTML page. Each request is logged as one JSON
line (method, path, content type, SOAPAction, body, client CN). The server,
the ready signal and the log are the loopback plumbing's
(platform/net/testing/loopback.py).
"""
import loopback

args = None
NOT_FOUND = {"status": 404, "ctype": "text/html", "body": "<html><body>Not Found</body></html>"}


def route(req):
    loopback.log(args, {"method": req.method, "path": req.target, "content_type": req.header("Content-Type"),
                        "soap_action": req.header("SOAPAction"), "body": req.text, "client_cn": req.client_cn})
    ans = loopback.scenario(args).get("%s %s" % (req.method, req.target))
    if ans is None:
        ans = NOT_FOUND
    return ans.get("status", 200), ans.get("body", ""), ans.get("ctype", "application/json")


def main():
    global args
    args = loopback.options(__doc__)
    loopback.serve(args, route, methods=("GET", "POST"))


if __name__ == "__main__":
    main()
