/*
 * Builds whole issued documents as XML text by joining fixed pieces with the values a test
 * chooses. A test fills an AmostraNFe, changes only the fields it is about and passes it to
 * NFeAutorizada, which derives the access key through Chave and repeats it wherever the document
 * refers to itself; CTeAutorizado does the same from plain arguments. The values go in as they
 * are, without XML escaping, and the amounts are fixed, so they do not follow the items or
 * instalments added. The functions are inline so that several tests and the benchmark can include
 * them.
 */
#pragma once
// Small issued documents of the import tests: an authorised NF-e of the firm
// (12345678000190) with the parts each check changes, and a CT-e.
#include <string>

namespace quinvo::invoicing::registro::testing {

// Fourteen digits, as the access key needs; Chave and the default issuers of both documents use
// it.
inline constexpr const char* kCNPJFirma = "12345678000190";

// The defaults give NF-e 123, authorised, issued by the firm, with one item and three instalments.
// A text with "&" or "<" must come already escaped, since it is placed directly between the tags.
struct AmostraNFe {
  // Digits only and at most nine, the width that Chave pads to.
  std::string numero = "123";
  // Changes only the emit element: the access key keeps the firm's CNPJ, so another issuer here no
  // longer agrees with the key.
  std::string emitente = kCNPJFirma;
  std::string destinatario = "98765432000110";
  std::string nome = "Acme Comércio Ltda";
  std::string fin = "1";
  // Goes with motivo into the protocol, not into the invoice itself, so a test can change the
  // outcome and leave the document alone.
  std::string cstat = "100";
  std::string motivo = "Autorizado o uso da NF-e";
  // With 0 the cobr element keeps its fat and has no dup.
  int parcelas = 3;
  std::string item_extra;  // a second det, already formed
  // The whole transporta element; an empty text leaves the freight mode and the volume without a
  // carrier.
  std::string transportadora = "<transporta><CNPJ>11222333000144</CNPJ><xNome>Rapido Transportes</xNome>"
                               "<IE>123</IE><xEnder>Rua A 1</xEnder><xMun>Sao Paulo</xMun><UF>SP</UF></transporta>";
};

// Joins the 44 digits of an NF-e key: state 35 and month 2403 (6), CNPJ (14), model 55 and series
// 001 (5), number (9), emission type (1), code 00000123 (8) and final digit (1). Only the number
// varies. The final digit is always 4, not computed, and the sample's cDV repeats it, as its cNF
// repeats the code.
inline std::string Chave(const std::string& numero) {
  // "123" becomes "000000123". With more than nine characters the unsigned subtraction would wrap
  // to a huge count and the string constructor would throw.
  std::string n = std::string(9 - numero.size(), '0') + numero;
  return "352403" + std::string(kCNPJFirma) + "55001" + n + "1" + "00000123" + "4";
}

// Returns an nfeProc, the invoice together with its protocol. The key appears in the Id, in the
// signature's Reference and in chNFe, all from one variable, so that they cannot differ.
inline std::string NFeAutorizada(const AmostraNFe& a = {}) {
  const std::string chave = Chave(a.numero);
  std::string dups;
  for (int i = 1; i <= a.parcelas; ++i) {
    // Instalment numbers have three digits up to 99: 7 gives "007" and 12 gives "012".
    const std::string n = i < 10 ? "00" + std::to_string(i) : "0" + std::to_string(i);
    // The due day is the instalment's number, held at 28 from there on: with 30 instalments, the
    // last three all fall on 2024-04-28.
    const int dia = i > 28 ? 28 : i;
    // Each instalment is 100.00 whatever the invoice is worth, so the default three add up to
    // 300.00 and not to the 1234.50 of vLiq.
    dups += "<dup><nDup>" + n + "</nDup><dVenc>2024-04-" + (dia < 10 ? "0" : "") + std::to_string(dia) +
            "</dVenc><vDup>100.00</vDup></dup>";
  }
  // The figures of the first item agree with the totals: 2 units at 617.25 make 1234.50, and 18%
  // of that is 222.21. The totals stay so when item_extra adds items, which go right after the
  // first det and should therefore be numbered from 2.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
         "versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" +
         chave +
         "\"><ide><cUF>35</cUF><cNF>00000123</cNF><natOp>Venda de mercadoria</natOp><mod>55</mod><serie>1</serie>"
         "<nNF>" + a.numero + "</nNF><dhEmi>2024-03-05T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>1</idDest>"
         "<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>4</cDV><tpAmb>1</tpAmb><finNFe>" + a.fin +
         "</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi><verProc>Quinvo 1.0</verProc></ide>"
         "<emit><CNPJ>" + a.emitente +
         "</CNPJ><xNome>Firma Exemplo Ltda</xNome><enderEmit><xLgr>Rua Um</xLgr><nro>10</nro><xBairro>Centro</xBairro>"
         "<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais>"
         "<xPais>Brasil</xPais></enderEmit><IE>111222333444</IE><CRT>3</CRT></emit>"
         "<dest><CNPJ>" + a.destinatario + "</CNPJ><xNome>" + a.nome +
         "</xNome><enderDest><xLgr>AV 7 DE SETEMBRO 45</xLgr><nro>S/N</nro><xBairro>Vila Nova</xBairro>"
         "<cMun>3550308</cMun><xMun>São Paulo</xMun><UF>SP</UF><CEP>01310100</CEP><cPais>1058</cPais>"
         "<xPais>Brasil</xPais><fone>11987654321</fone></enderDest><indIEDest>1</indIEDest><IE>123</IE></dest>"
         "<det nItem=\"1\"><prod><cProd>p-1</cProd><cEAN>SEM GTIN</cEAN><xProd>Caneta azul</xProd><NCM>96081000</NCM>"
         "<CFOP>5102</CFOP><uCom>un</uCom><qCom>2.0000</qCom><vUnCom>617.25</vUnCom><vProd>1234.50</vProd>"
         "<cEANTrib>SEM GTIN</cEANTrib><uTrib>un</uTrib><qTrib>2.0000</qTrib><vUnTrib>617.25</vUnTrib>"
         "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC>"
         "<vBC>1234.50</vBC><pICMS>18.00</pICMS><vICMS>222.21</vICMS></ICMS00></ICMS><PIS><PISNT><CST>06</CST>"
         "</PISNT></PIS><COFINS><COFINSNT><CST>06</CST></COFINSNT></COFINS></imposto></det>" + a.item_extra +
         "<total><ICMSTot><vBC>1234.50</vBC><vICMS>222.21</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>0.00</vFCP>"
         "<vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>1234.50</vProd>"
         "<vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI>"
         "<vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS><vOutro>0.00</vOutro>"
         "<vNF>1234.50</vNF></ICMSTot></total><transp><modFrete>0</modFrete>" + a.transportadora +
         "<vol><qVol>1</qVol><esp>CAIXA</esp><pesoL>1.500</pesoL><pesoB>2.000</pesoB></vol></transp>"
         "<cobr><fat><nFat>" + a.numero + "</nFat><vOrig>1234.50</vOrig><vDesc>0.00</vDesc><vLiq>1234.50</vLiq></fat>" +
         dups +
         "</cobr><pag><detPag><tPag>15</tPag><vPag>1234.50</vPag></detPag></pag><infAdic><infCpl>Pedido 77</infCpl>"
         "</infAdic></infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
         "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
         "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe" + chave +
         "\"><Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
         "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
         "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue>"
         "</Reference></SignedInfo><SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>AAAA"
         "</X509Certificate></X509Data></KeyInfo></Signature></NFe><protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP_NFE</verAplic>"
         "<chNFe>" + chave + "</chNFe><dhRecbto>2024-03-05T10:00:05-03:00</dhRecbto><nProt>135240000000001</nProt>"
         "<digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal><cStat>" + a.cstat + "</cStat><xMotivo>" + a.motivo +
         "</xMotivo></infProt></protNFe></nfeProc>";
}

// Unlike the NF-e sample, the issuer given here goes into both the key and the emit element, so it
// must have 14 digits for the key to keep its 44. The environment amb is likewise written twice,
// in the document and in its protocol.
inline std::string CTeAutorizado(const std::string& numero = "45", const std::string& amb = "1",
                                 const std::string& emitente = kCNPJFirma) {
  // The same padding and nine-digit limit as in Chave: "45" becomes "000000045".
  const std::string n = std::string(9 - numero.size(), '0') + numero;
  // The layout of the NF-e key with model 57. The code 00000045 and the final 7 are fixed and
  // match cCT and cDV, whatever the number.
  const std::string chave = "352403" + emitente + "57001" + n + "1" + "00000045" + "7";
  // The amounts agree with one another: the components 300.00, 30.00 and 20.00 make the 350.00 of
  // the service; less the 10% reduction the ICMS base is 315.00, and 12% of it is 37.80.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" "
         "versao=\"4.00\"><CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" Id=\"CTe" + chave +
         "\"><ide><cUF>35</cUF><cCT>00000045</cCT><CFOP>5353</CFOP><natOp>Prestacao de servico de transporte</natOp>"
         "<mod>57</mod><serie>1</serie><nCT>" + numero +
         "</nCT><dhEmi>2024-03-07T14:30:00-03:00</dhEmi><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>7</cDV><tpAmb>" + amb +
         "</tpAmb><tpCTe>0</tpCTe><procEmi>0</procEmi><verProc>Quinvo 1.0</verProc><cMunEnv>3550308</cMunEnv>"
         "<xMunEnv>Sao Paulo</xMunEnv><UFEnv>SP</UFEnv><modal>01</modal><tpServ>0</tpServ><cMunIni>3550308</cMunIni>"
         "<xMunIni>Sao Paulo</xMunIni><UFIni>SP</UFIni><cMunFim>3304557</cMunFim><xMunFim>Rio de Janeiro</xMunFim>"
         "<UFFim>RJ</UFFim><retira>1</retira><indIEToma>1</indIEToma><toma3><toma>0</toma></toma3></ide>"
         "<emit><CNPJ>" + emitente +
         "</CNPJ><IE>111222333444</IE><xNome>Firma Exemplo Ltda</xNome><enderEmit><xLgr>Rua Um</xLgr><nro>10</nro>"
         "<xBairro>Centro</xBairro><cMun>3550308</cMun><xMun>Sao Paulo</xMun><CEP>01001000</CEP><UF>SP</UF>"
         "</enderEmit><CRT>3</CRT></emit><dest><CNPJ>98765432000110</CNPJ><IE>123</IE><xNome>Acme Comercio</xNome>"
         "<fone>2133334444</fone><enderDest><xLgr>Rua B</xLgr><nro>20</nro><xBairro>Centro</xBairro>"
         "<cMun>3304557</cMun><xMun>Rio de Janeiro</xMun><CEP>20010000</CEP><UF>RJ</UF></enderDest></dest>"
         "<vPrest><vTPrest>350.00</vTPrest><vRec>350.00</vRec><Comp><xNome>FRETE PESO</xNome><vComp>300.00</vComp>"
         "</Comp><Comp><xNome>PEDAGIO</xNome><vComp>30.00</vComp></Comp><Comp><xNome>SEGURO</xNome><vComp>20.00"
         "</vComp></Comp></vPrest><imp><ICMS><ICMS20><CST>20</CST><pRedBC>10.00</pRedBC><vBC>315.00</vBC>"
         "<pICMS>12.00</pICMS><vICMS>37.80</vICMS></ICMS20></ICMS></imp><infCTeNorm><infCarga><vCarga>5000.00"
         "</vCarga><proPred>Papel</proPred><infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>120.0000</qCarga>"
         "</infQ></infCarga><infModal versaoModal=\"4.00\"><rodo><RNTRC>12345678</RNTRC></rodo></infModal>"
         "</infCTeNorm></infCte></CTe><protCTe versao=\"4.00\"><infProt><tpAmb>" + amb +
         "</tpAmb><verAplic>SP</verAplic><chCTe>" + chave +
         "</chCTe><dhRecbto>2024-03-07T14:30:09-03:00</dhRecbto><nProt>135240000000045</nProt><digVal>AAAA</digVal>"
         "<cStat>100</cStat><xMotivo>Autorizado o uso do CT-e</xMotivo></infProt></protCTe></cteProc>";
}

}  // namespace quinvo::invoicing::registro::testing
