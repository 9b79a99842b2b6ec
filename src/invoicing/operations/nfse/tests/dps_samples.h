#pragma once
// Small national DPS and NFS-e texts: the DPS of company 11222333000181 of
// São Paulo, series 10000, and the NFS-e that authorises it.
#include <string>

namespace quinvo::invoicing::operations::testing {

inline const std::string kNs = "http://www.sped.fazenda.gov.br/nfse";

// "DPS" + municipality, inscription type 2, the CNPJ, series and number.
inline std::string IdDPS(long long numero, const std::string& doc = "211222333000181") {
  std::string n = std::to_string(numero);
  return "DPS3550308" + doc + "10000" + std::string(15 - n.size(), '0') + n;
}

struct OpcoesDPS {
  long long numero = 57;
  std::string dhEmi = "2026-03-10T10:00:00-03:00";
  std::string tpAmb = "2";
  std::string versao = "1.00";
  std::string doc = "211222333000181";
  std::string tomador = "Cliente Ltda";
  std::string atributos_inf;  // extra text inside <infDPS ...>
};

inline std::string Dps(const OpcoesDPS& o = {}) {
  return "<DPS xmlns=\"" + kNs + "\" versao=\"" + o.versao + "\"><infDPS Id=\"" + IdDPS(o.numero, o.doc) + "\"" +
         o.atributos_inf + "><tpAmb>" + o.tpAmb + "</tpAmb><dhEmi>" + o.dhEmi +
         "</dhEmi><verAplic>QUINVO</verAplic><serie>10000</serie><nDPS>" + std::to_string(o.numero) +
         "</nDPS><dCompet>2026-03-01</dCompet><tpEmit>1</tpEmit><cLocEmi>3550308</cLocEmi>"
         "<prest><CNPJ>11222333000181</CNPJ></prest><toma><CNPJ>99888777000161</CNPJ><xNome>" +
         o.tomador +
         "</xNome></toma><serv><cServ><cTribNac>010101</cTribNac><xDescServ>Desenvolvimento</xDescServ></cServ>"
         "</serv><valores><vServPrest><vServ>1000.00</vServ></vServPrest></valores></infDPS></DPS>";
}

struct OpcoesNFSe {
  std::string numero = "123";
  std::string cStat = "100";
  std::string doc = "11222333000181";
};

// The 50-character key: municipality, environment, inscription type, the
// document, the NFS-e number in 13 digits, year-month, code and digit.
inline std::string ChaveNFSe(const OpcoesNFSe& o = {}) {
  const std::string n = o.numero.size() < 13 ? std::string(13 - o.numero.size(), '0') + o.numero : o.numero;
  return "355030822" + o.doc + n + "2603" + "000000123" + "5";
}

// The NFS-e as the national system returns it, in the published layout, of
// the DPS's version; signed by the caller when it keeps it (the signature
// goes after infNFSe).
inline std::string NFSe(const std::string& dps, const OpcoesNFSe& o = {}) {
  const std::string interna = dps.substr(dps.find("<DPS"));
  const size_t v = interna.find("versao=\"");
  const std::string versao = v == std::string::npos ? "1.00" : interna.substr(v + 8, 4);
  return "<NFSe xmlns=\"" + kNs + "\" versao=\"" + versao + "\"><infNFSe Id=\"NFS" + ChaveNFSe(o) +
         "\"><xLocEmi>São Paulo</xLocEmi><xLocPrestacao>São Paulo</xLocPrestacao><nNFSe>" + o.numero +
         "</nNFSe><xTribNac>Análise e desenvolvimento de sistemas.</xTribNac><verAplic>SefinNac_1.0</verAplic>"
         "<ambGer>2</ambGer><tpEmis>1</tpEmis><cStat>" + o.cStat +
         "</cStat><dhProc>2026-03-10T10:00:05-03:00</dhProc><nDFSe>" + o.numero + "</nDFSe><emit><CNPJ>" + o.doc +
         "</CNPJ><xNome>EMPRESA DE TESTE LTDA</xNome><enderNac><xLgr>Rua Um</xLgr><nro>1</nro><xBairro>Centro"
         "</xBairro><cMun>3550308</cMun><UF>SP</UF><CEP>01001000</CEP></enderNac></emit><valores><vLiq>1000.00"
         "</vLiq></valores>" + interna + "</infNFSe></NFSe>";
}

}  // namespace quinvo::invoicing::operations::testing
