#!/usr/bin/python3
"""Loopback SEFAZ double for the MDF-e service tests (HTTPS with a client
certificate issued by the test CA).

POST /<section>/<service> answers as the tax authority would, from the
request itself and from the scenario file (JSON, re-read at each request):
  {"status": "107" | "108", "recepcao": "100" | "110" | "<rejection>", "digest": "errado",
   "retrecepcao": ["105", "104"],          # one status per poll, the last repeats
   "consulta": {"<key>": "100" | "132"},   # unknown keys answer 217
   "consulta_eventos": "<file of procEventoMDFe elements>",
   "evento": "135" | "136" | "<rejection>",
   "distribuicao": "<file name in the answers folder>",
   "escapado": true}                       # the result's XML sent escaped, as some authorities do
The reception's body is Base64 of GZip: it is unpacked and read. Each
request is logged and its message copied as the NF-e double does
(mock_sefaz.py): the reception's copy is the manifest as it arrived,
unpacked, named "<tag>-<seq>-<section>-MDFe.xml"; the server, the ready
signal and the log are the loopback plumbing's
(platform/net/testing/loopback.py).
"""
import html
import re

import loopback
from loopback import envelope as _envelope, now, tag

args = None
state = {"autorizadas": {}}
NS = "http://www.portalfiscal.inf.br/mdfe"
LOG_FIELDS = ("section", "service", "action", "message", "soapaction")
MOTIVOS = {"100": "Autorizado o uso do MDF-e", "110": "Uso Denegado", "217": "Rejeicao: MDF-e nao consta na base",
           "132": "Encerramento de MDF-e homologado", "135": "Evento registrado e vinculado a MDF-e",
           "136": "Evento registrado, mas nao vinculado a MDF-e", "539": "Rejeicao: Duplicidade de MDF-e"}


def envelope(result, inner):
    if state.get("escapado"):
        inner = html.escape(inner, quote=False)
    return _envelope(NS, result, inner)


def prot(key, digest, cstat, n):
    nprot = "9352600000%05d" % n
    p = ('<protMDFe versao="3.00"><infProt Id="MDFe%s"><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic><chMDFe>%s</chMDFe>'
         '<dhRecbto>%s</dhRecbto><nProt>%s</nProt>' % (nprot, key, now(), nprot))
    if digest:
        p += "<digVal>%s</digVal>" % digest
    p += "<cStat>%s</cStat><xMotivo>%s</xMotivo></infProt></protMDFe>" % (cstat, MOTIVOS.get(cstat, "Rejeicao"))
    return p


def answer(req):
    service, msg, seq = req.service, req.message.strip(), req.seq
    sc = loopback.scenario(args)
    state["escapado"] = bool(sc.get("escapado"))
    if service == "status":
        cstat = sc.get("status", "107")
        ret = ('<retConsStatServMDFe xmlns="%s" versao="3.00"><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic>'
               '<cStat>%s</cStat><xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto>'
               '<tMed>3</tMed></retConsStatServMDFe>' % (NS, cstat, now()))
        return envelope("mdfeStatusServicoMDFResult", ret)
    if service == "retrecepcao":
        fila = sc.get("retrecepcao", ["104"])
        n = state.setdefault("polls", 0)
        state["polls"] = n + 1
        cstat = fila[min(n, len(fila) - 1)]
        ret = ('<retConsReciMDFe xmlns="%s" versao="3.00"><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic>'
               '<nRec>%s</nRec><cStat>%s</cStat><xMotivo>Lote %s</xMotivo><cUF>35</cUF>'
               % (NS, tag(msg, "nRec") or "351000000000001", cstat, cstat))
        if cstat == "104":
            ret += "".join(prot(k, state.get("digest", {}).get(k, ""), v, seq) for k, v in state["autorizadas"].items())
        return envelope("mdfeRetRecepcaoResult", ret + "</retConsReciMDFe>")
    if service == "distribuicao" and sc.get("distribuicao"):
        return envelope("mdfeDistDFeInteresseResult", loopback.answer_file(args, sc["distribuicao"]))
    if service == "naoenc":
        ret = ('<retConsMDFeNaoEnc xmlns="%s" versao="3.00"><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic>'
               % NS)
        chaves = [k for k, v in state["autorizadas"].items() if v == "100"]
        if chaves:
            ret += "<cStat>111</cStat><xMotivo>Consulta nao encerrados localizou MDF-e</xMotivo><cUF>35</cUF>"
            ret += "".join("<infMDFe><chMDFe>%s</chMDFe><nProt>935260000000001</nProt></infMDFe>" % k for k in chaves)
        else:
            ret += "<cStat>112</cStat><xMotivo>Consulta nao encerrados nao localizou MDF-e</xMotivo><cUF>35</cUF>"
        return envelope("mdfeConsNaoEncResult", ret + "</retConsMDFeNaoEnc>")
    if service == "recepcao":
        doc = loopback.unpack(msg)
        if not doc:
            raise ValueError("the reception is not Base64 of GZip")
        key = re.search(r'Id="MDFe(\d{44})"', doc)
        key = key.group(1) if key else ""
        digest = tag(doc, "DigestValue")
        if sc.get("digest") == "errado":
            digest = "AAAAAAAAAAAAAAAAAAAAAAAAAAA="
        cstat = sc.get("recepcao", "100")
        ret = '<retMDFe xmlns="%s" versao="3.00"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>MOCK_1.0</verAplic>' % NS
        if cstat in ("100", "110"):
            state["autorizadas"][key] = cstat
            state.setdefault("digest", {})[key] = digest
            ret += "<cStat>100</cStat><xMotivo>Lote processado</xMotivo>%s</retMDFe>" % prot(key, digest, cstat, seq)
        else:
            ret += "<cStat>%s</cStat><xMotivo>%s</xMotivo></retMDFe>" % (cstat, MOTIVOS.get(cstat, "Rejeicao"))
        return envelope("mdfeRecepcaoResult", ret)
    if service == "consulta":
        key = tag(msg, "chMDFe")
        cstat = sc.get("consulta", {}).get(key, state["autorizadas"].get(key, "217"))
        ret = ('<retConsSitMDFe xmlns="%s" versao="3.00"><tpAmb>2</tpAmb><verAplic>MOCK_1.0</verAplic><cStat>%s</cStat>'
               '<xMotivo>%s</xMotivo><cUF>35</cUF>' % (NS, cstat, MOTIVOS.get(cstat, "Rejeicao")))
        if cstat in ("100", "132"):
            ret += prot(key, "", "100", 1)
        if sc.get("consulta_eventos"):
            ret += loopback.answer_file(args, sc["consulta_eventos"])
        return envelope("mdfeConsultaMDFResult", ret + "</retConsSitMDFe>")
    if service == "evento":
        cstat = sc.get("evento", "135")
        inf = tag(msg, "infEvento")
        ret = ('<retEventoMDFe xmlns="%s" versao="3.00"><infEvento Id="ID9352600000%05d"><tpAmb>2</tpAmb>'
               '<verAplic>MOCK_1.0</verAplic><cOrgao>%s</cOrgao><cStat>%s</cStat><xMotivo>%s</xMotivo>'
               % (NS, seq, tag(inf, "cOrgao"), cstat, MOTIVOS.get(cstat, "Rejeicao")))
        if cstat in ("135", "136"):
            ret += ("<chMDFe>%s</chMDFe><tpEvento>%s</tpEvento><xEvento>Evento</xEvento><nSeqEvento>%s</nSeqEvento>"
                    "<dhRegEvento>%s</dhRegEvento><nProt>9352600001%05d</nProt>"
                    % (tag(inf, "chMDFe"), tag(inf, "tpEvento"), tag(inf, "nSeqEvento"), now(), seq))
        return envelope("mdfeRecepcaoEventoResult", ret + "</infEvento></retEventoMDFe>")
    return None


def main():
    global args
    args = loopback.options(__doc__, extra=("copy", "tag"))
    loopback.serve(args, loopback.soap(args, answer, LOG_FIELDS, copy_tag="mdfe"))


if __name__ == "__main__":
    main()
