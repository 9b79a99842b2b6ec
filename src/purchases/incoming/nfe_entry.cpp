/*
 * Turns the XML of a supplier's NF-e into the flat record that the incoming register works with. A
 * file goes through LeArquivoNFeEntrada to LeNFeEntrada, which parses the text and passes the
 * first document found to NFeEntradaDe for copying. Callers that already hold a parsed document
 * can start at NFeEntradaDe, which makes no checks of its own. The remaining functions derive
 * register values from the finished record or its texts.
 */
#include "purchases/incoming/nfe_entry.h"

#include <set>

#include "nfe/model/nfe_classes.h"
#include "invoicing/register/import/issued_documents.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "purchases/incoming/cte_entry.h"
#include "purchases/incoming/incoming_rules.h"

namespace quinvo::purchases {

namespace {

double D(const auto& v) { return static_cast<double>(v); }

std::string Digitos(std::string_view t) { return text::OnlyDigits(t); }

}  // namespace

NFeEntrada LeNFeEntrada(std::string_view xml) {
  // Checked before parsing, so an oversized text costs no parser work. Exactly the maximum is
  // still accepted.
  if (xml.size() > kMaxXmlEntrada) throw Exception("O arquivo XML excede o tamanho máximo de 8 MiB!");
  // Read as every reader of an NF-e text reads it (the folder import too):
  // the same checks, the same refusals.
  std::vector<invoicing::registro::NFeLida> docs;
  try {
    docs = invoicing::registro::LerNFesDoTexto(std::string(xml));
  } catch (const std::exception& e) {
    // Other error types become Exception here, which is the type LeArquivoNFeEntrada catches to
    // add the file name.
    throw Exception(std::string("Não foi possível ler o XML da NF-e: ") + e.what());
  }
  if (docs.empty()) throw Exception("O XML não contém uma NF-e!");
  NFeEntrada n = NFeEntradaDe(docs.front().nfe, std::string(xml));
  // A document without a positive number is refused with the same message as a text without any
  // NF-e.
  if (n.nNF <= 0) throw Exception("O XML não contém uma NF-e!");
  return n;
}

NFeEntrada NFeEntradaDe(const nfe::TNFe& doc, std::string xml) {
  NFeEntrada n;
  n.xml = std::move(xml);
  n.nNF = doc.Ide.nNF;
  n.dEmi = DatePart(doc.Ide.dEmi);
  n.tpNF = static_cast<int>(doc.Ide.tpNF);
  n.emitente = Digitos(doc.Emit.CNPJCPF);
  n.xNome = doc.Emit.xNome;
  n.IE = doc.Emit.IE;
  n.chave_protocolo = Digitos(doc.procNFe.chDFe);
  n.chave = n.chave_protocolo;
  // Without a protocol the key comes from the ID, "NFe" plus 44 digits, hence the 47. With any
  // other length the key stays empty.
  if (n.chave.empty() && doc.infNFe.ID.size() == 47) n.chave = doc.infNFe.ID.substr(3);
  n.digVal = doc.procNFe.digVal;
  n.nProt = doc.procNFe.nProt;
  // Without a protocol number the receipt time keeps its default.
  if (!n.nProt.empty()) n.dhRecbto = doc.procNFe.dhRecbto;
  const auto& t = doc.Total.ICMSTot;
  n.vNF = D(t.vNF);
  n.vICMS = D(t.vICMS);
  n.vST = D(t.vST);
  n.vIPI = D(t.vIPI);
  // The order matters: NumerosDuplicatas gives out its letters by position in this list.
  for (int i = 0; i < doc.Cobr.Dup.Count(); ++i)
    n.duplicatas.push_back({DatePart(doc.Cobr.Dup[i].dVenc), D(doc.Cobr.Dup[i].vDup)});
  std::set<int> vistos;
  for (int i = 0; i < doc.Det.Count(); ++i) {
    const auto& d = doc.Det[i];
    // An item without a number takes its position, so the third becomes 3. When a number repeats,
    // the first item is kept.
    const int numero = d.Prod.nItem > 0 ? d.Prod.nItem : i + 1;
    if (!vistos.insert(numero).second) continue;  // one row per nItem
    ItemEntrada it;
    it.nItem = numero;
    it.cProd = d.Prod.cProd;
    it.xProd = d.Prod.xProd;
    it.uCom = d.Prod.uCom;
    it.qCom = D(d.Prod.qCom);
    it.vUnCom = D(d.Prod.vUnCom);
    it.vProd = D(d.Prod.vProd);
    it.pIPI = D(d.Imposto.IPI.pIPI);
    it.vIPI = D(d.Imposto.IPI.vIPI);
    it.vCredICMSSN = D(d.Imposto.ICMS.vCredICMSSN);
    it.vICMSUFDest = D(d.Imposto.ICMSUFDest.vICMSUFDest);
    it.vFCPUFDest = D(d.Imposto.ICMSUFDest.vFCPUFDest);
    n.itens.push_back(std::move(it));
  }
  return n;
}

NFeEntrada LeArquivoNFeEntrada(const std::filesystem::path& arquivo) {
  // Read outside the try, so errors from reading pass on as thrown; only those of the XML get the
  // file name in front.
  const std::string texto = LeArquivoLimitado(arquivo);
  try {
    return LeNFeEntrada(texto);
  } catch (const Exception& e) {
    throw Exception(arquivo.filename().string() + ": " + e.what());
  }
}

std::vector<std::string> NumerosDuplicatas(const NFeEntrada& n) {
  std::vector<std::string> out;
  // The list is as long as the duplicatas: two of number 123 give "123A" and "123B", and past the
  // 23rd the entries are empty.
  for (size_t i = 0; i < n.duplicatas.size(); ++i) out.push_back(NumeroParcela(std::to_string(n.nNF), static_cast<int>(i) + 1));
  return out;
}

double ICMSEntrada(const NFeEntrada& n, bool sem_credito_st) {
  // The flag leaves out only the ST; the items' Simples credit is added either way. With ICMS 180,
  // ST 50 and credits of 10 the result is 240, or 190 with the flag set.
  double v = sem_credito_st ? n.vICMS : n.vICMS + n.vST;
  for (const auto& i : n.itens) v += i.vCredICMSSN;
  return v;
}

std::string DescricaoItemRegistro(std::string_view xProd) {
  std::string s(xProd);
  for (char& c : s)
    if (c == '"') c = ' ';
  return s;
}

}  // namespace quinvo::purchases
