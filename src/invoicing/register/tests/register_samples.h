/*
 * Builds, as one string, the XML of a cancellation event together with the answer to it, for tests
 * that need a document without signing one. The arguments reach the access key and three fields of
 * the answer, and the rest is fixed text.
 */
#pragma once
// Small documents of the register's tests: an authorised cancellation event
// of an NF-e, with the parts each check changes.
#include <string>

namespace quinvo::invoicing::registro::testing {

// 44 digits; the 14 from offset 6, 12345678000190, equal the CNPJ written in the event below.
inline constexpr const char* kChave = "35240312345678000190550010000001201000001209";

inline std::string EventoCancelamento(const std::string& chave, const std::string& cstat = "135",
                                      const std::string& protocolo = "135240000000001",
                                      const std::string& tipo_resposta = "110111") {
  // `cstat`, `protocolo` and `tipo_resposta` change only the `retEvento` half. The request keeps
  // type 110111, so another `tipo_resposta` gives an answer that disagrees with its request.
  return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
         "<infEvento Id=\"ID110111" + chave + "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>12345678000190</CNPJ>"
         "<chNFe>" + chave + "</chNFe><dhEvento>2024-03-06T10:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
         "<nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
         "</descEvento><nProt>135240000000000</nProt><xJust>Erro de digitacao no pedido</xJust></detEvento>"
         "</infEvento></evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic>"
         "<cOrgao>35</cOrgao><cStat>" + cstat + "</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave +
         "</chNFe><tpEvento>" + tipo_resposta + "</tpEvento><nSeqEvento>1</nSeqEvento>"
         "<dhRegEvento>2024-03-06T10:00:05-03:00</dhRegEvento><nProt>" + protocolo + "</nProt></infEvento>"
         "</retEvento></procEventoNFe>";
}

}  // namespace quinvo::invoicing::registro::testing
