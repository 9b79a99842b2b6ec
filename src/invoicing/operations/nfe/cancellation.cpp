/*
 * Decides whether an NF-e cancellation may go ahead, checks the authorised event and prepares the
 * mail about it. The refusals come back as texts ready to show, and an empty text means go on. The
 * XML side rests on ValidarXMLCancelamento: RestaurarXMLCancelamento runs it on the text given, on
 * the fallback file and again on what was written to disk. The mail is built from plain data and
 * opens no file, and no state is kept between calls.
 */
#include "invoicing/operations/nfe/cancellation.h"

#include <exception>

#include "core/text/text_routines.h"
#include "dfe/xml/fisc_xml_document.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::operations {

namespace {

struct Recusa {
  std::string_view situacao, texto;
};
// A state that is not in this table is admitted, so a new state that must block cancellation needs
// its own row.
constexpr Recusa kRecusas[] = {
    {"C", "já está cancelada"},
    {"CPD", "já está cancelada"},
    {"NFD", "é uma NFe Denegada e não poderá ser cancelada"},
    {"NFIFE", "é uma NFe com Irregularidade Fiscal do Emitente e não poderá ser cancelada"},
    {"NFIFD", "é uma NFe com Irregularidade Fiscal do Destinatário e não poderá ser cancelada"},
};

// A cancellation event is read from outside: bounded before it is parsed.
constexpr std::size_t kMaxXMLCancelamento = 1 << 20;

// Accepts null so that lookups can be chained: Filho(Filho(raiz, "evento"), "infEvento") is null
// when either level is missing.
const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome) {
  return n ? n->Childrens().FindAnyNs(nome) : nullptr;
}
// A missing child and an empty one both give "", so a comparison with an expected value fails the
// same way for both.
std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const dfe::TFiscXmlNode* f = Filho(n, nome);
  return f ? text::TrimSpace(f->Content()) : std::string();
}

}  // namespace

std::string RecusaCancelamento(std::string_view situacao, std::string_view numero) {
  const std::string s = text::TrimSpace(situacao);
  for (const Recusa& r : kRecusas)
    if (s == r.situacao) return "A nota fiscal N° " + std::string(numero) + "\r\r" + std::string(r.texto);
  return {};
}

std::string ConfereCamposCancelamento(std::string_view numero, std::string_view motivo, std::string_view chave) {
  if (std::string faltam = FaltaPreencher(
          "É necessário preencher todos os campos!",
          {{numero, "N° da Nota Fiscal"}, {motivo, "Motivo do Cancelamento"}, {chave, "Chave de Acesso"}});
      !faltam.empty())
    return faltam;
  // Counts characters, not bytes: "correção" is 8 here although it takes 10 bytes in UTF-8.
  if (text::Utf8Length(motivo) < 15) return kMotivoCurto;
  // The key names the files of the cancellation: digits only.
  for (char c : chave)
    if (c < '0' || c > '9') return "A chave de acesso deve conter apenas números!";
  return {};
}

// Today counts from midnight, so the time of day of the check has no effect. Issued on the 10th at
// 08:00: on the 11th that is 16 hours (false), on the 12th 40 hours (true). Exactly 24 is still
// within the term.
bool ForaDoPrazo24h(const DateTime& emissao, const Date& hoje) {
  const std::string dif = DiferencaHoras(emissao, MakeDateTime(hoje));
  const std::string horas = dif.substr(0, dif.find(':'));
  long h = 0;
  for (char c : horas) {
    // Anything but digits before the colon, such as a minus sign, counts as within the term.
    if (c < '0' || c > '9') return false;
    h = h * 10 + (c - '0');
    // The answer is already settled here; stopping keeps a very long run of digits from
    // overflowing h.
    if (h > 1000000) break;
  }
  return h > 24;
}

std::string PerguntaForaDoPrazo(std::string_view numero) {
  return "A NFe N° " + std::string(numero) + " foi emitida além de 24h." + "\r\r" + "Tem certeza que deseja homologar o" +
         "\r" + "cancelamento fora do prazo de 24h?";
}

bool ValidarXMLCancelamento(std::string_view xml, std::string_view chave, std::string_view protocolo) {
  const std::string t = text::TrimSpace(xml);
  if (t.empty() || t.size() > kMaxXMLCancelamento) return false;
  try {
    dfe::TFiscXmlDocument doc;
    doc.LoadFromXml(t);
    const dfe::TFiscXmlNode* raiz = doc.Root();
    if (!raiz || raiz->LocalName() != "procEventoNFe") return false;
    const dfe::TFiscXmlNode* pedido = Filho(Filho(raiz, "evento"), "infEvento");
    const dfe::TFiscXmlNode* resposta = Filho(Filho(raiz, "retEvento"), "infEvento");
    if (!pedido || !resposta) return false;
    // Request and answer must both name this key and event, so an answer paired with the request
    // of another note is refused.
    for (const dfe::TFiscXmlNode* n : {pedido, resposta})
      if (Texto(n, "chNFe") != chave || Texto(n, "tpEvento") != "110111") return false;
    const std::string prot = Texto(resposta, "nProt");
    if (prot.size() != 15) return false;
    // An empty `protocolo` skips this comparison; the length check above still applies.
    if (!protocolo.empty() && prot != text::TrimSpace(protocolo)) return false;
    const std::string cstat = Texto(resposta, "cStat");
    return cstat == "135" || cstat == "155";
  } catch (const std::exception&) {
    // Text that the parser rejects by throwing ends as a plain false.
    return false;
  }
}

bool RestaurarXMLCancelamento(std::string_view chave, std::string_view protocolo, std::string_view xml,
                              const std::string& destino, const std::string& origem) {
  try {
    // A file that cannot be read becomes "", which the validation refuses, so no separate error
    // path is needed.
    auto le = [](const std::string& nome) { return LeTextoAte(nome, kMaxXMLCancelamento).value_or(""); };
    // Success needs all three: a valid text, a completed write and a valid read back. If one
    // fails, control falls to `origem`.
    if (ValidarXMLCancelamento(xml, chave, protocolo) && GravaTexto(destino, xml) &&
        ValidarXMLCancelamento(le(destino), chave, protocolo))
      return true;
    if (origem.empty() || !Existe(origem)) return false;
    const std::string texto = le(origem);
    if (!ValidarXMLCancelamento(texto, chave, protocolo)) return false;
    // When both names resolve to the same file nothing is copied; the final read below still
    // checks it.
    if (Localiza(origem) != Localiza(destino) && !GravaTexto(destino, texto)) return false;
    return ValidarXMLCancelamento(le(destino), chave, protocolo);
  } catch (const std::exception&) {
    return false;
  }
}

EmailCancelamento MontaEmailCancelamento(const DadosEmailCancelamento& d) {
  EmailCancelamento e;
  e.assunto = "Nota Fiscal Eletrônica CANCELADA";
  auto& c = e.corpo;
  c = {"Prezado cliente " + d.cliente + ",", "", "Informamos que a nota fiscal eletrônica n° " + d.numero + " foi cancelada."};
  if (d.xml_guardado) {
    c.emplace_back();
    c.emplace_back("Segue em anexo o XML do evento de cancelamento.");
  }
  c.emplace_back();
  if (d.tem_chave) c.push_back("Chave de Acesso: " + d.chave);
  c.emplace_back();
  if (!d.ja_cancelada) {
    c.push_back("Protocolo de cancelamento: " + d.protocolo_cancelamento);
    c.emplace_back();
  }
  for (const std::string& l : {std::string("Consulta de NFe poderá ser realizada em:"), std::string(),
                               d.endereco_consulta, std::string(), std::string("Obrigado,"), std::string()})
    c.push_back(l);
  if (d.tem_chave) {
    // The names are joined without a separator, so `pasta` must already end with one.
    e.anexos.push_back(d.pasta + d.chave + "-nfe.xml");
    if (d.xml_guardado) e.anexos.push_back(d.pasta + d.chave + "-can.xml");
    e.anexos.push_back(d.pasta + "NFe" + d.numero + ".pdf");
  }
  return e;
}

}  // namespace quinvo::invoicing::operations
