#!/usr/bin/python3
"""Loopback double of the NFS-e web services (HTTPS; the client certificate
is asked for and each route decides whether it is required).

Every request is answered from the scenario file <answers>/scenario.json,
re-read at each request. Keys, tried in this order:
  "<METHOD> <path>#<SOAPAction>"   the SOAPAction header, or the action of
                                   a SOAP 1.2 content type, quotes removed
  "<METHOD> <path>@<element>"      the local name of the first element of
                                   the SOAP body (of the document without one)
  "<METHOD> <path>"
Each value: {"status": 200, "ctype": "application/json", "body": "<text>",
"client_cert": true, "encoding": "utf-8"}; "encoding" names the charset the
body goes out in (a vendor answering in Windows-1252: "cp1252"). A route with "client_cert" true (the default) answers
403 to a client without a certificate of the test CA; a key missing from
the scenario answers 404 with an HTML page. Each request is logged as one
JSON line: method, path, every header (an object), content type,
SOAPAction, the route taken, body, client CN.
"""
import re

import loopback

args = None
NOT_FOUND = {"status": 404, "ctype": "text/html", "body": "<html><body>Not Found</body></html>"}
NO_CERT = {"status": 403, "ctype": "text/html", "body": "<html><body>Client certificate required</body></html>"}


def soap_action(req):
    a = req.header("SOAPAction")
    if not a:
        m = re.search(r'action="([^"]*)"', req.header("Content-Type") or "")
        a = m.group(1) if m else ""
    return a.strip('"')


def first_element(text):
    body = re.search(r"<(?:[\w.-]+:)?Body[^>]*>(.*)", text, re.S)
    scope = body.group(1) if body else text
    m = re.search(r"<(?:[\w.-]+:)?([\w.-]+)[\s/>]", re.sub(r"<\?.*?\?>", "", scope, flags=re.S))
    return m.group(1) if m else ""


def route(req):
    scen = loopback.scenario(args)
    base = "%s %s" % (req.method, req.target)
    action, element = soap_action(req), first_element(req.text)
    key, ans = base, None
    for k in ("%s#%s" % (base, action), "%s@%s" % (base, element), base):
        if k in scen:
            key, ans = k, scen[k]
            break
    if ans is not None and ans.get("client_cert", True) and not req.client_cn:
        ans = NO_CERT
    loopback.log(args, {"method": req.method, "path": req.target, "headers": {k: v for k, v in req.headers.items()},
                        "content_type": req.header("Content-Type"), "soap_action": req.header("SOAPAction"),
                        "action": action, "element": element, "route": key if ans is not None else "",
                        "body": req.text, "client_cn": req.client_cn})
    if ans is None:
        ans = NOT_FOUND
    return (ans.get("status", 200), ans.get("body", "").encode(ans.get("encoding", "utf-8")),
            ans.get("ctype", "application/json"))


def main():
    global args
    args = loopback.options(__doc__, extra=("cert-optional",))
    loopback.serve(args, route, methods=("GET", "POST", "PUT", "DELETE"))


if __name__ == "__main__":
    main()
