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
                                           # an event is answered in its own environment
                                           # (tpAmb): the authority refuses one of the other
   "inutilizacao": "102" | "563", "cadastro": "111",
   "inutilizacao_por_numero": {"<first number>": "563"},  # overrides "inutilizacao"
   "status": "107" | "108",                # service status (107 when absent)
   "distribuicao": "<file name in the answers folder>"}
Each request is logged (one JSON line: section, service, content type,
message, SOAPAction header) and its message (the content of the SOAP body
element, unpacked when it is Base64 of GZip) is copied, one file each, to
--copy. A packed batch (nfeAutorizacaoLoteZIP) is answered as a plain one.
The server, the ready signal and the log are the loopback plumbing's
(platform/net/testing/loopback.py).
"""
import re, threading

import loopback
from loopback import envelope as _envelope, now, tag

args = None
lock = threading.Lock()
state = {"recibos": {}, "polls": {}, "autorizadas": {}, "eventos": {}}
NS = "http://www.portalfiscal.inf.br/nfe"
LOG_FIELDS = ("section", "service", "action", "message", "soapaction")


def envelope(result, inner):
    return _envelope(NS, result, inner)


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


def answer(req):
    service, msg, n = req.service, req.message, req.seq
    sc = loopback.scenario(args)
    if service == "status":
        st = sc.get("status", "107")
        motivo = "Servico em Operacao" if st == "107" else "Servico Paralisado Momentaneamente"
        return envelope("nfeResultMsg", '<retConsStatServ versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>%s</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto>'
                        '<tMed>3</tMed></retConsStatServ>' % (NS, st, motivo, now()))
    if service == "autorizacao":
        # The packed batch (nfeAutorizacaoLoteZIP) is read as the plain one.
        msg = loopback.unpack(msg) or msg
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
                ret = ('<retEvento versao="1.00"><infEvento><tpAmb>%s</tpAmb><verAplic>MOCK</verAplic>'
                       '<cOrgao>%s</cOrgao><cStat>%s</cStat><xMotivo>%s</xMotivo><chNFe>%s</chNFe>'
                       '<tpEvento>%s</tpEvento><xEvento>Evento</xEvento><nSeqEvento>%s</nSeqEvento>'
                       '<dhRegEvento>%s</dhRegEvento>%s</infEvento></retEvento>'
                       % (tag(e, "tpAmb") or "2", tag(e, "cOrgao"), st,
                          "Evento registrado e vinculado a NF-e" if st == "135" else "Rejeicao", tag(e, "chNFe"), tp,
                          tag(e, "nSeqEvento"), now(),
                          ("<nProt>1352600000%05d</nProt>" % n) if st in ("135", "155") else ""))
                rets += ret
                if st in ("135", "155"):
                    # Registered events come back in later protocol queries of the key.
                    proc = '<procEventoNFe versao="1.00" xmlns="%s">%s%s</procEventoNFe>' % (
                        NS, re.sub(r"^<evento[^>]*>", '<evento versao="1.00">', e), ret)
                    with lock:
                        state["eventos"].setdefault(tag(e, "chNFe"), []).append((tp, proc))
        return envelope("nfeResultMsg", '<retEnvEvento versao="1.00" xmlns="%s"><idLote>%s</idLote><tpAmb>%s</tpAmb>'
                        '<verAplic>MOCK</verAplic><cOrgao>91</cOrgao><cStat>%s</cStat><xMotivo>%s</xMotivo>%s'
                        '</retEnvEvento>' % (NS, tag(msg, "idLote"), tag(msg, "tpAmb") or "2", lote_st,
                                              "Lote de evento processado" if lote_st == "128" else "Rejeicao", rets))
    if service == "inutilizacao":
        st = sc.get("inutilizacao_por_numero", {}).get(str(int(tag(msg, "nNFIni") or 0)),
                                                      sc.get("inutilizacao", "102"))
        # A homologated voiding repeats the year, issuer, model, series and
        # range of the request, as the authority's answer does.
        faixa = ""
        if st == "102":
            for t in ("ano", "CNPJ", "mod", "serie", "nNFIni", "nNFFin"):
                v = tag(msg, t)
                if v:
                    faixa += "<%s>%s</%s>" % (t, v, t)
        return envelope("nfeResultMsg", '<retInutNFe versao="4.00" xmlns="%s"><infInut><tpAmb>2</tpAmb>'
                        '<verAplic>MOCK</verAplic><cStat>%s</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo>'
                        '<cUF>35</cUF>%s<dhRecbto>%s</dhRecbto><nProt>1352600000%05d</nProt></infInut></retInutNFe>'
                        % (NS, st, faixa, now(), n))
    if service == "cadastro":
        st = sc.get("cadastro", "111")
        return envelope("nfeResultMsg", '<retConsCad versao="2.00" xmlns="%s"><infCons><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>SP</UF>'
                        '<CNPJ>%s</CNPJ><dhCons>%s</dhCons><cUF>35</cUF><infCad><IE>110042490114</IE>'
                        '<CNPJ>%s</CNPJ><UF>SP</UF><cSit>1</cSit><xNome>EMPRESA TESTE</xNome><ender><xLgr>RUA A</xLgr>'
                        '<cMun>3550308</cMun><xMun>SAO PAULO</xMun></ender></infCad></infCons></retConsCad>'
                        % (NS, st, tag(msg, "CNPJ"), now(), tag(msg, "CNPJ")))
    if service == "distribuicao":
        return envelope("nfeDistDFeInteresseResult", loopback.answer_file(args, sc.get("distribuicao", "dist.xml")))
    return None


def main():
    global args
    args = loopback.options(__doc__, extra=("copy", "tag"))
    loopback.serve(args, loopback.soap(args, answer, LOG_FIELDS))


if __name__ == "__main__":
    main()
