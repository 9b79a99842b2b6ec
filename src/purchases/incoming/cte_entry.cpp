/*
 * Turns the XML of a CT-e into the flat CTeEntrada that the entry code stores. A file goes through
 * the capped read, then the parse and the checks that it is a CT-e, and last the copying of
 * values. The folder import parses by itself and calls CTeEntradaDe directly, so the checks of
 * LeCTeEntrada do not run on that path.
 */
#include "purchases/incoming/cte_entry.h"

#include "cte/model/cte_classes.h"
#include "cte/xml/cte_reader.h"
#include "invoicing/register/import/issued_documents.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

namespace {

double D(const auto& v) { return static_cast<double>(v); }

std::string Digitos(std::string_view t) { return text::OnlyDigits(t); }

}  // namespace

std::string LeArquivoLimitado(const std::filesystem::path& arquivo) {
  try {
    return invoicing::registro::LerArquivoImportado(arquivo.string());
  } catch (const Exception&) {
    // With the error code, exists does not throw on a file system error, so the caller still gets
    // an Exception with a message.
    std::error_code ec;
    if (std::filesystem::exists(arquivo, ec))
      throw Exception("O arquivo " + arquivo.filename().string() + " excede o tamanho máximo de 8 MiB!");
    throw Exception("Não foi possível abrir o arquivo " + arquivo.filename().string() + "!");
  }
}

CTeEntrada LeCTeEntrada(std::string_view xml) {
  if (xml.size() > kMaxXmlEntrada) throw Exception("O arquivo XML excede o tamanho máximo de 8 MiB!");
  cte::TCTe doc;
  cte::TCTeXmlReader reader(&doc);
  reader.SetArquivo(std::string(xml));
  try {
    reader.LerXml();
  } catch (const std::exception& e) {
    throw Exception(std::string("Não foi possível ler o XML do CT-e: ") + e.what());
  }
  // Model 0 means the text gave none; it passes here and the next check decides.
  if (doc.ide.modelo != 0 && doc.ide.modelo != 57 && doc.ide.modelo != 67)
    throw Exception("O XML não contém um CT-e!");
  if (doc.ide.nCT <= 0 && doc.emit.CNPJ.empty()) throw Exception("O XML não contém um CT-e!");
  return CTeEntradaDe(doc, std::string(xml));
}

CTeEntrada CTeEntradaDe(const cte::TCTe& doc, std::string xml) {
  CTeEntrada c;
  c.xml = std::move(xml);
  c.nCT = doc.ide.nCT;
  c.dEmi = DatePart(doc.ide.dhEmi);
  c.tpCTe = static_cast<int>(doc.ide.tpCTe);
  c.producao = doc.ide.tpAmb == dfe::taProducao;
  c.emitente = Digitos(doc.emit.CNPJ);
  c.remetente = Digitos(doc.rem.CNPJCPF);
  c.xNome = doc.emit.xNome;
  c.xFant = doc.emit.xFant;
  c.IE = doc.emit.IE;
  c.chave = Digitos(doc.procCTe.chDFe);
  // An Id of 47 characters is the prefix "CTe" and the 44 digits of the key; with another length
  // the key stays empty.
  if (c.chave.empty() && doc.infCTe.Id.size() == 47) c.chave = Digitos(doc.infCTe.Id.substr(3));
  c.digVal = doc.procCTe.digVal;
  c.nProt = doc.procCTe.nProt;
  // Without a protocol the receipt time stays unset, not a default date.
  if (!c.nProt.empty()) c.dhRecbto = doc.procCTe.dhRecbto;
  c.vTPrest = D(doc.vPrest.vTPrest);
  for (double v : {D(doc.imp.ICMS.ICMS00.vICMS), D(doc.imp.ICMS.ICMS20.vICMS), D(doc.imp.ICMS.ICMS90.vICMS)})
    if (v > 0) {
      c.vICMS = v;
      break;
    }
  const auto& dup = doc.infCTeNorm.cobr.dup;
  for (int i = 0; i < dup.Count(); ++i) c.duplicatas.push_back({DatePart(dup[i].dVenc), D(dup[i].vDup)});
  return c;
}

CTeEntrada LeArquivoCTeEntrada(const std::filesystem::path& arquivo) {
  // Outside the try because these messages already name the file; inside, the name would appear
  // twice.
  const std::string texto = LeArquivoLimitado(arquivo);
  try {
    return LeCTeEntrada(texto);
  } catch (const Exception& e) {
    throw Exception(arquivo.filename().string() + ": " + e.what());
  }
}

std::vector<std::string> NumerosDuplicatas(const CTeEntrada& c) {
  std::vector<std::string> out;
  // Installments count from 1: CT-e 456 with two duplicates gives 456A and 456B. NumeroParcela
  // returns an empty text past the last letter, so an entry can be empty while the positions still
  // match the duplicates.
  for (size_t i = 0; i < c.duplicatas.size(); ++i)
    out.push_back(NumeroParcela(std::to_string(c.nCT), static_cast<int>(i) + 1));
  return out;
}

}  // namespace quinvo::purchases
