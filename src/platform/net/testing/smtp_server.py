#!/usr/bin/python3
"""Loopback SMTP double for the tests (aiosmtpd).

Prints "PORT <n>" on stdout once listening. Options:
  --mode plain|starttls|ssl   clear, STARTTLS offered (and required when
                               --require-tls), or TLS from the first byte
  --cert/--key                 server certificate (PEM)
  --user/--password            AUTH accepted only with these (no --user: no AUTH)
  --out DIR                    each message as DIR/<n>.eml and DIR/<n>.json
                               (a DIR inside a "mail" folder also puts the
                               message beside itself, as <DIR's name>-<n>.eml)
  --drop N                     close the first N connections at once
The JSON holds the envelope, the decoded headers, the text parts and each
attachment (name, description, disposition, base64 of its bytes), and the
logins the server got ("auth").
"""
import argparse, asyncio, base64, email, email.policy, json, os, ssl, sys
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

args = None
count = 0
logins = []
dropped = 0


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global count
        count += 1
        raw = envelope.original_content or envelope.content
        os.makedirs(args.out, exist_ok=True)
        base = os.path.join(args.out, "%d" % count)
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        out = os.path.abspath(args.out)
        if os.path.basename(os.path.dirname(out)) == "mail":
            flat = "%s-%d.eml" % (out, count)
            with open(flat + ".tmp", "wb") as f:
                f.write(raw)
            os.replace(flat + ".tmp", flat)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        info = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth": logins,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "headers": {k: str(v) for k, v in msg.items()},
            "texts": [],
            "attachments": [],
        }
        for part in msg.walk():
            if part.is_multipart():
                continue
            fn = part.get_filename()
            if fn is None and part.get_content_maintype() == "text":
                info["texts"].append({"type": part.get_content_type(), "text": part.get_content()})
            else:
                info["attachments"].append({
                    "name": fn or "",
                    "description": str(part.get("Content-Description", "")),
                    "disposition": part.get_content_disposition() or "",
                    "data": base64.b64encode(part.get_payload(decode=True) or b"").decode(),
                })
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword):
        login = auth_data.login.decode()
        password = auth_data.password.decode()
        logins.append({"login": login, "password": password})
        ok = login == args.user and password == args.password
        return AuthResult(success=ok, handled=False)
    return AuthResult(success=False, handled=False)


class DroppingSMTP(SMTP):
    def connection_made(self, transport):
        global dropped
        if dropped < args.drop:
            dropped += 1
            transport.close()
            return
        super().connection_made(transport)


def main():
    global args
    p = argparse.ArgumentParser()
    p.add_argument("--mode", default="plain")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password")
    p.add_argument("--require-tls", action="store_true")
    p.add_argument("--out", required=True)
    p.add_argument("--drop", type=int, default=0)
    args = p.parse_args()
    ctx = None
    if args.cert:
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(args.cert, args.key)
    kw = dict(hostname="127.0.0.1", data_size_limit=64 << 20)
    if args.user:
        kw.update(authenticator=authenticator, auth_required=True, auth_require_tls=(args.mode != "plain"))
    if args.mode == "starttls":
        kw.update(tls_context=ctx, require_starttls=args.require_tls)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    factory = lambda: DroppingSMTP(Handler(), loop=loop, **kw)
    server = loop.run_until_complete(
        loop.create_server(factory, "127.0.0.1", 0, ssl=ctx if args.mode == "ssl" else None))
    port = server.sockets[0].getsockname()[1]
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()
    loop.run_forever()


if __name__ == "__main__":
    main()
