#!/usr/bin/python3
"""Loopback SEFAZ double of the CT-e services (HTTPS with a client
certificate issued by the test CA).

POST /<section>/<service> answers as the tax authority would, from the
request and from scenario.json in the answers folder (re-read each time):
  {"status": "107" | "108" | "vazio", # service status (107 when absent; "vazio": an empty result)
   "recepcao": "100" | "<rejection>", # synchronous reception (100 when absent)
   "digest": "errado",                # the protocol carries another digest
   "evento": "135" | "<code>",        # every event (135 when absent)
   "evento_motivo": "<text>",         # the events' xMotivo (up to the schema's 255 characters)
   "distribuicao": [{"schema": "procCTe_v4.00.xsd", "file": "<name in the answers folder>"}] | "vazio",
   "retrecepcao": ["105", "104"],     # batch receipt: one status per poll, the last repeats
   "protocolos": ["100", "204"],      # status of each CT-e of the batch (100 when absent)
   "consulta": {"<key>": "100" | "101" | "217"},  # else what the reception gave, else 217
   "consulta_eventos": "<file of procEventoCTe elements in the answers folder>",
   "inutilizacao": "102" | "682" | "<code>",
   "cadastro": "111" | "<code>"}
Each request is logged as one JSON line (section, service, SOAPAction,
content type, the message and, for a compressed message, the message
unpacked). The server, the ready signal and the log are the loopback
plumbing's (platform/net/testing/loopback.py).
"""
import re, threading, time

import loopback
from loopback import envelope as _envelope, now, tag, unpack

args = None
lock = threading.Lock()
state = {"autorizadas": {}, "digest": {}, "lote": [], "polls": 0}
NS = "http://www.portalfiscal.inf.br/cte"
LOG_FIELDS = ("section", "service", "soapaction", "content_type", "message", "unpacked")


def envelope(result, inner):
    return _envelope(NS, result, inner)


def prot_cte(key, digest, st, n, versao="4.00"):
    motivo = "Autorizado o uso do CT-e" if st == "100" else "Rejeicao: Duplicidade de CT-e"
    p = ('<protCTe versao="%s"><infProt><tpAmb>2</tpAmb><verAplic>MOCK</verAplic><chCTe>%s</chCTe>'
         '<dhRecbto>%s</dhRecbto>' % (versao, key, now()))
    if st == "100":
        p += "<nProt>1352600000%05d</nProt>" % n
    if digest:
        p += "<digVal>%s</digVal>" % digest
    return p + "<cStat>%s</cStat><xMotivo>%s</xMotivo></infProt></protCTe>" % (st, motivo)


def answer(req):
    service, msg, n = req.service, req.message, req.seq
    sc = loopback.scenario(args)
    if service == "status":
        st = sc.get("status", "107")
        if st == "vazio":
            return envelope("cteStatusServicoCTResult", "")
        motivo = "Servico em Operacao" if st == "107" else "Servico Paralisado Momentaneamente"
        return envelope("cteStatusServicoCTResult",
                        '<retConsStatServCTe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>%s</xMotivo><cUF>35</cUF><dhRecbto>%s</dhRecbto>'
                        '<tMed>1</tMed></retConsStatServCTe>' % (NS, st, motivo, now()))
    if service == "recepcao":
        doc = unpack(msg) or msg
        key = re.search(r'Id="CTe(\d{44})"', doc)
        key = key.group(1) if key else "0" * 44
        digest = tag(doc, "DigestValue")
        if sc.get("digest") == "errado":
            digest = "ZGlmZXJlbnRlZGlmZXJlbnRlZGlmZXI="
        st = sc.get("recepcao", "100")
        if st == "100":
            state["autorizadas"][key] = st
            state["digest"][key] = digest
            state.setdefault("nprot", {})[key] = n
        prot = prot_cte(key, digest, st, n)
        # The CT-e OS and the GTV-e have their own answers (retCTeOS, retGTVe)
        # in their own result elements.
        if "<CTeOS" in doc:
            raiz, resultado = "retCTeOS", "cteRecepcaoOSResult"
        elif "<GTVe" in doc:
            raiz, resultado = "retGTVe", "CTeRecepcaoGTVeResult"
        else:
            raiz, resultado = "retCTe", "cteRecepcaoSincResult"
        return envelope(resultado,
                        '<%s versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>MOCK</verAplic>'
                        '<cStat>104</cStat><xMotivo>Lote processado</xMotivo>%s</%s>' % (raiz, NS, prot, raiz))
    if service == "lote":
        docs = re.findall(r'Id="CTe(\d{44})"', msg)
        digs = re.findall(r"<DigestValue>([^<]*)</DigestValue>", msg)
        with lock:
            state["lote"] = list(zip(docs, digs))
            state["polls"] = 0
        return envelope("cteRecepcaoLoteResult",
                        '<retEnviCte versao="3.00" xmlns="%s"><tpAmb>2</tpAmb><cUF>35</cUF><verAplic>MOCK</verAplic>'
                        '<cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><infRec><nRec>351000000000001'
                        '</nRec><dhRecbto>%s</dhRecbto><tMed>1</tMed></infRec></retEnviCte>' % (NS, now()))
    if service == "retrecepcao":
        fila = sc.get("retrecepcao", ["104"])
        with lock:
            k = state["polls"]
            state["polls"] = k + 1
        st = fila[min(k, len(fila) - 1)]
        ret = ('<retConsReciCTe versao="3.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic><nRec>%s</nRec>'
               '<cStat>%s</cStat><xMotivo>Lote %s</xMotivo><cUF>35</cUF>' % (NS, tag(msg, "nRec"), st, st))
        if st == "104":
            sts = sc.get("protocolos", [])
            for i, (key, dig) in enumerate(state["lote"]):
                pst = sts[i] if i < len(sts) else "100"
                if pst == "100":
                    state["autorizadas"][key] = pst
                    state.setdefault("nprot", {})[key] = n + i
                ret += prot_cte(key, dig, pst, n + i, "3.00")
        return envelope("cteRetRecepcaoResult", ret + "</retConsReciCTe>")
    if service == "consulta":
        key = tag(msg, "chCTe")
        st = sc.get("consulta", {}).get(key, state["autorizadas"].get(key, "217"))
        motivos = {"100": "Autorizado o uso do CT-e", "101": "Cancelamento de CT-e homologado",
                   "217": "Rejeicao: CT-e nao consta na base de dados da SEFAZ"}
        ret = ('<retConsSitCTe versao="4.00" xmlns="%s"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic><cStat>%s</cStat>'
               '<xMotivo>%s</xMotivo><cUF>35</cUF>' % (NS, st, motivos.get(st, "Rejeicao")))
        if st in ("100", "101"):
            ret += prot_cte(key, state["digest"].get(key, ""), "100", state.get("nprot", {}).get(key, n))
        if sc.get("consulta_eventos"):
            ret += loopback.answer_file(args, sc["consulta_eventos"])
        return envelope("cteConsultaCTResult", ret + "</retConsSitCTe>")
    if service == "inutilizacao":
        st = sc.get("inutilizacao", "102")
        inf = tag(msg, "infInut")
        motivo = "Inutilizacao de numero homologado" if st == "102" else "Rejeicao: Numero ja inutilizado"
        ret = ('<retInutCTe versao="3.00" xmlns="%s"><infInut><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
               '<cStat>%s</cStat><xMotivo>%s</xMotivo><cUF>35</cUF><ano>%s</ano><CNPJ>%s</CNPJ><mod>%s</mod>'
               '<serie>%s</serie><nCTIni>%s</nCTIni><nCTFin>%s</nCTFin><dhRecbto>%s</dhRecbto>'
               '<nProt>1352600000%05d</nProt></infInut></retInutCTe>'
               % (NS, st, motivo, tag(inf, "ano"), tag(inf, "CNPJ"), tag(inf, "mod"), tag(inf, "serie"),
                  tag(inf, "nCTIni"), tag(inf, "nCTFin"), now(), n))
        return envelope("cteInutilizacaoCTResult", ret)
    if service == "cadastro":
        st = sc.get("cadastro", "111")
        inf = tag(msg, "infCons")
        ret = ('<retConsCad xmlns="http://www.portalfiscal.inf.br/nfe" versao="2.00"><infCons><verAplic>MOCK</verAplic>'
               '<cStat>%s</cStat><xMotivo>Consulta cadastro com uma ocorrencia</xMotivo><UF>%s</UF><CNPJ>%s</CNPJ>'
               '<dhCons>%s</dhCons><cUF>35</cUF>' % (st, tag(inf, "UF"), tag(inf, "CNPJ"), now()))
        if st == "111":
            ret += ('<infCad><IE>110042490114</IE><CNPJ>%s</CNPJ><UF>%s</UF><cSit>1</cSit><indCredNFe>1</indCredNFe>'
                    '<indCredCTe>4</indCredCTe><xNome>TRANSPORTADORA TESTE LTDA</xNome></infCad>'
                    % (tag(inf, "CNPJ"), tag(inf, "UF")))
        return envelope("consultaCadastro4Result", ret + "</infCons></retConsCad>")
    if service == "evento":
        st = sc.get("evento", "135")
        key = tag(msg, "chCTe")
        tp = tag(msg, "tpEvento")
        seq = tag(msg, "nSeqEvento") or "1"
        motivo = "Evento registrado e vinculado a CT-e" if st == "135" else "Rejeicao: Evento nao permitido"
        motivo = sc.get("evento_motivo", motivo)
        inner = ('<infEvento><tpAmb>2</tpAmb><verAplic>MOCK</verAplic><cOrgao>35</cOrgao><cStat>%s</cStat>'
                 '<xMotivo>%s</xMotivo><chCTe>%s</chCTe><tpEvento>%s</tpEvento><xEvento>Evento</xEvento>'
                 '<nSeqEvento>%s</nSeqEvento><dhRegEvento>%s</dhRegEvento>' % (st, motivo, key, tp, seq, now()))
        if st == "135":
            inner += "<nProt>1352600000%05d</nProt>" % n
        inner += "</infEvento>"
        return envelope("cteRecepcaoEventoResult", '<retEventoCTe versao="4.00" xmlns="%s">%s</retEventoCTe>' % (NS, inner))
    if service == "distribuicao":
        docs = sc.get("distribuicao", [])
        if docs == "vazio":
            return envelope("cteDistDFeInteresseResult", "")
        lote = ""
        for i, d in enumerate(docs, 1):
            z = loopback.pack(loopback.answer_file(args, d["file"]))
            lote += '<docZip NSU="%015d" schema="%s">%s</docZip>' % (i, d["schema"], z)
        st, motivo = ("138", "Documento(s) localizado(s)") if docs else ("137", "Nenhum documento localizado")
        return envelope("cteDistDFeInteresseResult",
                        '<retDistDFeInt xmlns="%s" versao="1.00"><tpAmb>2</tpAmb><verAplic>MOCK</verAplic>'
                        '<cStat>%s</cStat><xMotivo>%s</xMotivo><dhResp>%s</dhResp><ultNSU>%015d</ultNSU>'
                        '<maxNSU>%015d</maxNSU>%s</retDistDFeInt>'
                        % (NS, st, motivo, time.strftime("%Y-%m-%dT%H:%M:%S"), len(docs), len(docs),
                           ("<loteDistDFeInt>%s</loteDistDFeInt>" % lote) if docs else ""))
    return None


def main():
    global args
    args = loopback.options(__doc__)
    loopback.serve(args, loopback.soap(args, answer, LOG_FIELDS))


if __name__ == "__main__":
    main()
