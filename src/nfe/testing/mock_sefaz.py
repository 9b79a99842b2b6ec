#!/usr/bin/python3
"""Loopback SEFAZ double for the NF-e service tests (HTTPS with a client
certificate issued by the test CA).

POST /<section>/<service> answers as the tax authority would, from the
request itself and from the scenario file (JSON, re-read at each request):
  {"autorizacao": "100" | "110" | "539" | "async" | "103-sync",
   "retautorizacao": ["105", "104"],       # one status per poll, last repeats;
                                           # any other code answers that rejection
   "recibo_desconhecido": "106",           # status of receipts never issued
                                           # (absent: 104 without protocols)
   "consulta": {"<key>": "100" | "101"},    # unknown keys answer 217
   "evento": {"<tpEvento>": "135" | "573"}, "lote_evento": "128",
   "inutilizacao": "102" | "563", "cadastro": "111",
   "status": "107" | "108",                # service status (107 when absent)
   "distribuicao": "<file name in the answers folder>"}
Prints "PORT <n>" once listening. Each request is logged (one JSON line,
with its section, service, content type, SOAPAction header and message)
and its message (the content of the SOAP body element) is copied, one file
each, to --copy.
"""
import argparse, json, os, re, ssl, sys, threading, time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

args = None
lock = threading.Lock()
state = {"n": 0, "recibos": {}, "polls": {}, "autorizadas": {}, "eventos": {}}
NS = "http://www.portalfiscal.inf.br/nfe"


def scenario():
    try:
        with open(os.path.join(args.answers, "scenario.json"), encoding="utf-8") as f:
            return json.load(f)
    except Exception:
        return {}


def tag(xml, name):
    m = re.search(r"<(?:\w+:)?%s(?:\s[^>]*)?>(.*?)</(?:\w+:)?%s>" % (name, name), xml, re.S)
    return m.group(1) if m else ""


def envelope(result, inner):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/soap-envelope">'
            '<soap:Body><%s xmlns="%s/wsdl/x">%s</%s></soap:Body></soap:Envelope>' % (result, NS, inner, result))


def now():
    return time.strftime("%Y-%m-%dT%H:%M:%S-03:00")


def prot(key, digest, cstat, motivo, n, nprot=None):
    if nprot is None:
        nprot = "1352600000%05d" % n if cstat in ("100", "150") else ""
    p = ('<protNFe versao="4.00"><infProt><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic><chNFe>%s</chNFe>'
         '<dhRecbto>%s</dhRecbto>' % (key, now()))
    if nprot:
        p += "<nProt>%s</nProt>" % nprot
    if digest:
        p += "<digVal>%s</digVal>" % digest
    p += "<cStat>%s</cStat><xMotivo>%s</xMotivo></infProt></protNFe>" % (cstat, motivo)
    return p


MOTIVOS = {"100": "Autorizado o uso da NF-e", "110": "Uso Denegado", "539": "Rejeicao: Duplicidade de NF-e",
           "106": "Lote nao localizado", "248": "Rejeicao: UF do Recibo diverge da UF autorizadora",
           "101": "Cancelamento de NF-e homologado", "217": "Rejeicao: NF-e nao consta na base de dados da SEFAZ"}


def notas(msg):
    out = []
    for m in re.finditer(r"<NFe[ >].*?</NFe>", msg, re.S):
        doc = m.group(0)
        key = re.search(r'Id="NFe(\d{44})"', doc)
        dig = tag(doc, "DigestValue")
        out.append((key.group(1) if key else "", dig))
    return out


def answer(section, service, msg):
    sc = scenario()
    with lock:
        state["n"] += 1
        n = state["n"]
    if service == "status":
        st = sc.get("status", "107")
        motivo = "Servico em Operacao" if st == "107" else "Servico Paralisado Momentaneamente"
        return envelope("nfeResultMsg", '<retConsStatServ versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>%s</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto>'
                        '<tMed>3</tMed></retConsStatServ>' % (NS, st, motivo, now()))
    if service == "autorizacao":
        mode = sc.get("autorizacao", "100")
        docs = notas(msg)
        sinc = tag(msg, "indSinc") == "1"
        if mode == "async" or not sinc or mode == "103-sync":
            rec = "3510000%08d" % n
            with lock:
                state["recibos"][rec] = docs
            return envelope("nfeResultMsg", '<retEnviNFe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                            '<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35</cUF>'
                            '<dhRecbto>%s</dhRecbto><infRec><nRec>%s</nRec><tMed>1</tMed></infRec></retEnviNFe>'
                            % (NS, now(), rec))
        key, dig = docs[0] if docs else ("", "")
        nprot = "1352600000%05d" % n
        if mode in ("100", "150"):
            with lock:
                state["autorizadas"][key] = (dig, nprot)
        return envelope("nfeResultMsg", '<retEnviNFe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto>%s'
                        '</retEnviNFe>' % (NS, now(), prot(key, dig, mode, MOTIVOS.get(mode, "Rejeicao"), n,
                                                           nprot if mode in ("100", "150") else "")))
    if service == "retautorizacao":
        rec = tag(msg, "nRec")
        seq = sc.get("retautorizacao", ["104"])
        with lock:
            i = state["polls"].get(rec, 0)
            state["polls"][rec] = i + 1
            conhecido = rec in state["recibos"]
            docs = state["recibos"].get(rec, [])
        st = seq[min(i, len(seq) - 1)]
        if not conhecido and sc.get("recibo_desconhecido"):
            st = sc["recibo_desconhecido"]
        if st != "104":
            motivo = "Lote em processamento" if st == "105" else MOTIVOS.get(st, "Rejeicao")
            return envelope("nfeResultMsg", '<retConsReciNFe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                            '<nRec>%s</nRec><cStat>%s</cStat><xMotivo>%s</xMotivo><cUF>35</cUF>'
                            '</retConsReciNFe>' % (NS, rec, st, motivo))
        prots = ""
        codes = sc.get("protocolos", [])
        for j, (key, dig) in enumerate(docs):
            c = codes[j] if j < len(codes) else "100"
            nprot = "1352600000%05d" % (n * 10 + j) if c == "100" else ""
            if c == "100":
                with lock:
                    state["autorizadas"][key] = (dig, nprot)
            prots += prot(key, dig, c, MOTIVOS.get(c, "Rejeicao"), n * 10 + j, nprot)
        return envelope("nfeResultMsg", '<retConsReciNFe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<nRec>%s</nRec><cStat>104</cStat><xMotivo>Lote processado</xMotivo><cUF>35</cUF>%s'
                        '</retConsReciNFe>' % (NS, rec, prots))
    if service == "consulta":
        key = tag(msg, "chNFe")
        with lock:
            aut = state["autorizadas"].get(key)
        dig, nprot = aut if aut else ("", None)
        with lock:
            eventos = list(state["eventos"].get(key, []))
        padrao = "217" if aut is None else ("101" if any(t == "110111" for t, _ in eventos) else "100")
        st = sc.get("consulta", {}).get(key, padrao)
        body = ('<retConsSitNFe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic><cStat>%s</cStat>'
                '<xMotivo>%s</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto><chNFe>%s</chNFe>'
                % (NS, st, MOTIVOS.get(st, "Rejeicao"), now(), key))
        if st in ("100", "101"):
            body += prot(key, dig or "", "100", MOTIVOS["100"], n, nprot)
            body += "".join(p for _, p in eventos)
        return envelope("nfeResultMsg", body + "</retConsSitNFe>")
    if service == "evento":
        lote_st = sc.get("lote_evento", "128")
        rets = ""
        if lote_st == "128":
            for ev in re.finditer(r"<evento[ >].*?</evento>", msg, re.S):
                e = ev.group(0)
                tp = tag(e, "tpEvento")
                st = sc.get("evento", {}).get(tp, "135")
                ret = ('<retEvento versao="1.00"><infEvento><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                       '<cOrgao>%s</cOrgao><cStat>%s</cStat><xMotivo>%s</xMotivo><chNFe>%s</chNFe>'
                       '<tpEvento>%s</tpEvento><xEvento>Evento</xEvento><nSeqEvento>%s</nSeqEvento>'
                       '<dhRegEvento>%s</dhRegEvento>%s</infEvento></retEvento>'
                       % (tag(e, "cOrgao"), st, "Evento registrado e vinculado a NF-e" if st == "135" else "Rejeicao",
                          tag(e, "chNFe"), tp, tag(e, "nSeqEvento"), now(),
                          ("<nProt>1352600000%05d</nProt>" % n) if st == "135" else ""))
                rets += ret
                if st == "135":
                    # Registered events come back in later protocol queries of the key.
                    proc = '<procEventoNFe versao="1.00" xmlns="%s">%s%s</procEventoNFe>' % (
                        NS, re.sub(r"^<evento[^>]*>", '<evento versao="1.00">', e), ret)
                    with lock:
                        state["eventos"].setdefault(tag(e, "chNFe"), []).append((tp, proc))
        return envelope("nfeResultMsg", '<retEnvEvento versao="1.00" xmlns="%s"><idLote>%s</idLote><tpAmb>2</tpAmb>'
                        '<verAplic>MOCK</verAplic><cOrgao>91</cOrgao><cStat>%s</cStat><xMotivo>%s</xMotivo>%s'
                        '</retEnvEvento>' % (NS, tag(msg, "idLote"), lote_st,
                                              "Lote de evento processado" if lote_st == "128" else "Rejeicao", rets))
    if service == "inutilizacao":
        st = sc.get("inutilizacao", "102")
        return envelope("nfeResultMsg", '<retInutNFe versao="4.00" xmlns="%s"><infInut><tpAmb>2</tpAmb>'
                        '<verAplic>MOCK</verAplic><cStat>%s</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo>'
                        '<cUF>35</cUF><dhRecbto>%s</dhRecbto><nProt>1352600000%05d</nProt></infInut></retInutNFe>'
                        % (NS, st, now(), n))
    if service == "cadastro":
        st = sc.get("cadastro", "111")
        return envelope("nfeResultMsg", '<retConsCad versao="2.00" xmlns="%s"><infCons><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>'
                        '<CNPJ>%s</CNPJ><dhCons>%s</dhCons><cUF>35</cUF><infCad><IE>110042490114</IE>'
                        '<CNPJ>%s</CNPJ><UF>SP</UF><cSit>1</cSit><xNome>EMPRESA TESTE</xNome><ender><xLgr>RUA A</xLgr>'
                        '<cMun>3550308</cMun><xMun>SAO PAULO</xMun></ender></infCad></infCons></retConsCad>'
                        % (NS, st, tag(msg, "CNPJ"), now(), tag(msg, "CNPJ")))
    if service == "distribuicao":
        name = os.path.basename(sc.get("distribuicao", "dist.xml"))
        with open(os.path.join(args.answers, name), encoding="utf-8") as f:
            return envelope("nfeDistDFeInteresseResult", f.read())
    return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *a):
        pass

    def do_POST(self):
        n = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(n).decode("utf-8", "replace") if n else ""
        parts = [p for p in self.path.split("/") if p]
        section, service = (parts + ["", ""])[:2]
        m = re.search(r"<(?:\w+:)?Body>\s*<(\w+)[^>]*>(.*)</\1>\s*</(?:\w+:)?Body>", body, re.S)
        msg = m.group(2) if m else ""
        with lock:
            state.setdefault("seq", 0)
            state["seq"] += 1
            seq = state["seq"]
        if args.copy and msg:
            os.makedirs(args.copy, exist_ok=True)
            inner = re.match(r"\s*<(\w+)", msg)
            name = "%s-%04d-%s-%s.xml" % (args.tag or "sefaz", seq, section, inner.group(1) if inner else service)
            with open(os.path.join(args.copy, name), "w", encoding="utf-8") as f:
                f.write(msg)
        if args.log:
            with lock, open(args.log, "a", encoding="utf-8") as f:
                f.write(json.dumps({"section": section, "service": service, "action": self.headers.get("Content-Type", ""),
                                    "message": msg, "soapaction": self.headers.get("SOAPAction", "")}) + "\n")
        try:
            out = answer(section, service, msg)
        except Exception as e:  # a broken scenario answers 500
            out = None
            sys.stderr.write("mock error: %r\n" % e)
        data = (out or "<html>not found</html>").encode("utf-8")
        self.send_response(200 if out else 404)
        self.send_header("Content-Type", "application/soap+xml; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def main():
    global args
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--ca", required=True)
    ap.add_argument("--answers", required=True)
    ap.add_argument("--log")
    ap.add_argument("--copy")
    ap.add_argument("--tag")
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
