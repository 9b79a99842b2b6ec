#include "invoicing/register/accountant_package.h"

#include <cstdio>

#include "platform/base/convert.h"

namespace quinvo::invoicing::registro {

std::string DataSemBarras(const Date& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d%02d%04d", d.day, d.month, d.year);
  return b;
}

std::string ArquivoPacote(const std::string& prefixo, const Date& de, const Date& ate) {
  return prefixo + DataSemBarras(de) + "_" + DataSemBarras(ate) + ".zip";
}

std::vector<std::string> ArquivosDaNFe(const std::string& chave, const std::string& numero) {
  std::vector<std::string> a;
  if (!chave.empty())
    for (const char* s : {"-nfe.xml", "-can.xml", "-cce.xml"}) a.push_back(chave + s);
  a.push_back("NFe" + numero + ".pdf");
  a.push_back("CCe" + numero + ".pdf");
  return a;
}

std::vector<std::string> CartaContadorNFe(const std::string& razao_social, const Date& de, const Date& ate,
                                          const std::string& canceladas, const std::vector<Inutilizacao>& inutilizadas) {
  std::vector<std::string> c = {"Sr(a). Contador(a),", "",
                                "Em anexo está o arquivo em formato ZIP com todas as notas fiscais (XML e PDF) da "
                                "empresa " + razao_social + " emitidas no período de " + convert::FormatDate(de) +
                                    " até " + convert::FormatDate(ate),
                                ""};
  if (!canceladas.empty()) c.insert(c.end(), {"", "Relação da(s) NFe(s) cancelada(s): " + canceladas, ""});
  if (!inutilizadas.empty()) {
    c.push_back("Para escrituração, segue a relação dos números de nota fiscal inutilizados:");
    for (const Inutilizacao& i : inutilizadas)
      c.push_back("N° de: " + std::to_string(i.NumeroDe) + " Até: " + std::to_string(i.NumeroAte) +
                  "|Protocolo: " + i.Protocolo + "|Data: " + convert::FormatDate(i.DataInutil));
    c.push_back("");
  }
  c.insert(c.end(), {"Obrigado,", ""});
  return c;
}

std::vector<std::string> CartaContadorNFSe(const Date& de, const Date& ate) {
  return {"Sr(a). Contador(a),", "",
          "Em anexo está o arquivo em formato ZIP com todas as notas fiscais de serviço (XML e PDF) emitidas no "
          "período de " + convert::FormatDate(de) + " até " + convert::FormatDate(ate),
          "", "Obrigado,", ""};
}

std::vector<std::string> CartaContadorRecibos(const Date& de, const Date& ate) {
  return {"Sr(a). Contador(a),", "",
          "Em anexo está o arquivo em formato ZIP com tod0s os recibos (PDF) emitidos no período de " +
              convert::FormatDate(de) + " até " + convert::FormatDate(ate),
          "", "Obrigado,", ""};
}

}  // namespace quinvo::invoicing::registro
