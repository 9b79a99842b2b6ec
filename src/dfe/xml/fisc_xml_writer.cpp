/*
 * Turns typed field values into XML elements, recording an alert for values that break their
 * limits. The field methods pass through PrepararCampoCom, which formats the value, checks it and
 * decides whether an element is due. AddNode then returns a detached node, while EscreverCampo
 * appends straight to a parent. The CNPJ and CPF methods clean and check the number around a call
 * to AddNode, and GerarSignature builds its tree from values already computed. Nodes come from the
 * one FDocument, and alerts gather in FListaDeAlertas without stopping the writing.
 */
#include "dfe/xml/fisc_xml_writer.h"

#include <charconv>
#include <cmath>

#include "dfe/base/exception.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/validators/validator.h"
#include "dfe/xml/fisc_campo.h"
#include "platform/base/text.h"

namespace quinvo::dfe {

using texto::Substituir;

namespace {

// Characters of a UTF-8 text; plain ASCII (nearly every field) is its length.
std::size_t Caracteres(std::string_view s) {
  // Limits count characters, not bytes: "ção" takes 5 bytes in UTF-8 but is 3 characters, so the
  // first byte of 0x80 or more hands the whole text to the slower count.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return texto::ContarCaracteres(s);
  return s.size();
}

std::string Trim(std::string_view s) { return texto::TrimFisc(s); }

// Trimmed as TrimFisc does, without a copy.
std::string_view TrimView(std::string_view s) { return text::TrimView(s); }

}  // namespace

// The callers here take an empty result as a valid number and any text as a refusal; the same
// holds for the CNPJ form.
std::string ValidarCPFFisc(std::string_view documento) { return FiscValidador::ValidarCPF(documento); }
std::string ValidarCNPJFisc(std::string_view documento) { return FiscValidador::ValidarCNPJ(documento); }

TFiscXmlWriter::TFiscXmlWriter() : FDocument(std::make_unique<TFiscXmlDocument>()) {
  FDocument->SetSaveOptions(TSaveOptions{TSaveOptions::kNoDecl, TSaveOptions::kNoEmpty});
}

TFiscXmlWriter::~TFiscXmlWriter() = default;

TFiscXmlNodePtr TFiscXmlWriter::CreateElement(std::string_view name, std::string_view ns, std::string_view prefix) {
  // The default prefix becomes part of the element name, while ns and prefix are still passed on
  // as given. GerarSignature calls FDocument directly, so its elements don't receive this prefix.
  if (!FPrefixoPadrao.empty()) return FDocument->CreateElement(FPrefixoPadrao + ":" + std::string(name), ns, prefix);
  return FDocument->CreateElement(name, ns, prefix);
}

void TFiscXmlWriter::wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao,
                             std::string_view Alerta) {
  // A blank message records nothing.
  if (texto::EhBranco(Alerta)) return;
  std::string s = Opcoes().FormatoAlerta();
  s = Substituir(s, "%TAG%", TAG);
  s = Substituir(s, "%ID%", ID);
  s = Substituir(s, "%MSG%", Alerta);
  s = Substituir(s, "%DESCRICAO%", Trim(Descricao));
  FListaDeAlertas.Add(s);
}

namespace {

// A label given whole.
struct TRotuloPronto {
  // Views into the caller's texts, valid just for the duration of the call that receives the
  // label.
  std::string_view id, descricao;
  std::string_view Id() const { return id; }
  std::string_view Descricao() const { return descricao; }
};

// A table's label, its id trimmed as the other form's caller trims it.
struct TRotuloDaTabela {
  // Held by reference, so the table entry must outlive this wrapper. Id and Descricao are asked
  // for when an alert is raised, which spares the trimming for fields without one; a null pointer
  // reads as empty text.
  const TFiscXmlWriter::TRotulo& r;
  std::string_view Id() const { return TrimView(r.id ? r.id : ""); }
  std::string_view Descricao() const { return r.descricao ? r.descricao : ""; }
};

}  // namespace

bool TFiscXmlWriter::PrepararCampo(TFiscTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                                   int ocorrencias, const TFiscVariant& valor, std::string_view Descricao,
                                   bool ParseTextoXML, std::string& saida, bool& vazioSaida) {
  return PrepararCampoCom(Tipo, TRotuloPronto{ID, Descricao}, TAG, min, max, ocorrencias, valor, ParseTextoXML, saida,
                          vazioSaida);
}

// Returns true when an element must be written. On false, saida and vazioSaida keep the caller's
// values, though alerts may have been recorded; on true with an empty value, vazioSaida is set and
// saida stays untouched.
template <class Rotulo>
bool TFiscXmlWriter::PrepararCampoCom(TFiscTipoCampo Tipo, const Rotulo& rotulo, std::string_view TAG, int min,
                                      int max, int ocorrencias, const TFiscVariant& valor, bool ParseTextoXML,
                                      std::string& saida, bool& vazioSaida) {
  const TFiscXmlWriterOptions& o = Opcoes();

  campo::TCampoFormatado f = campo::Formatar(Tipo, valor, min, max, ocorrencias, o.DecimalChar(), o.SuprimirDecimais());
  // An alias into f, moved from at the end, so later code must not read f.texto. Alerts quote
  // valor.AsString() instead, the value as the caller gave it.
  std::string& texto = f.texto;
  const bool vazio = f.vazio;
  if (f.naoNumerico) wAlerta(rotulo.Id(), TAG, rotulo.Descricao(), "Conteúdo inválido");
  // More decimals in the value than the field holds: the formatting counted
  // those of the shortest fixed form; they count as the general number format
  // writes the value (fifteen significant digits), so that the last-bit noise
  // of a computed amount (3 x 1.1) is no alert.
  if (f.numero && f.casasOrigem > f.casas && texto::CasasDoValor(f.valorDecimal) > f.casas) {
    // With 2 decimals allowed, 3 x 1.1 is held as 3.3000000000000003: the first count exceeds 2,
    // but the second sees 3.3 and raises nothing. A value of 1.234 exceeds both and is reported.
    std::string msg = "Numero máximo de casas decimais permitidas " + std::to_string(f.casas);
    if (!vazio) msg += " [" + valor.AsString() + "]";
    wAlerta(rotulo.Id(), TAG, rotulo.Descricao(), msg);
  }

  std::string msg;
  // Measured before ProcessarTextoXml, so the limits apply to the formatted text and not to the
  // text finally written.
  std::size_t tam = Caracteres(texto);
  // With min 14, a text of 2 to 13 characters is reported as short, while one of a single
  // character is not. Negative limits count as 0, which keeps the cast to an unsigned size from
  // wrapping.
  if (ocorrencias == 1 && vazio && min > 0)
    msg = "Nenhum valor informado";
  else if (tam < static_cast<std::size_t>(min > 0 ? min : 0) && tam > 1)
    msg = "Tamanho menor que o mínimo permitido";
  // Tested apart from the chain above, so it replaces an earlier message and a field gets at most
  // one length alert. With max 0, any non-empty text is too long.
  if (tam > static_cast<std::size_t>(max > 0 ? max : 0)) msg = "Tamanho maior que o máximo permitido";
  if (!msg.empty()) {
    if (msg != "Nenhum valor informado" && !vazio) msg += " [" + valor.AsString() + "]";
    wAlerta(rotulo.Id(), TAG, rotulo.Descricao(), msg);
  }

  // Placed after the checks so that a validation-only run still collects its alerts, yet produces
  // no element.
  if (o.SomenteValidar()) return false;
  // An empty value is kept as an empty element just when ocorrencias is 1; with 0 it is left out.
  if (vazio && ocorrencias != 1) return false;
  vazioSaida = vazio;
  if (!vazio) {
    if (ParseTextoXML && TratarTexto(Tipo, valor))
      saida = ProcessarTextoXml(o.RetirarEspacos(), texto, o.RetirarAcentos(), o.QuebraLinha());
    else
      saida = std::move(texto);
  }
  return true;
}

// The result is null for a negative ocorrencias (before any check, so without alerts), for an
// omitted empty field and in a validation-only run. Callers must test it before use.
TFiscXmlNodePtr TFiscXmlWriter::AddNode(TFiscTipoCampo Tipo, std::string_view IDv, std::string_view TAGv, int min,
                                        int max, int ocorrencias, const TFiscVariant& valor,
                                        std::string_view Descricao, bool ParseTextoXML,
                                        std::string_view Atributov) {
  if (ocorrencias < 0) return nullptr;
  const std::string_view ID = TrimView(IDv), TAG = TrimView(TAGv), Atributo = TrimView(Atributov);
  std::string texto;
  bool vazio = true;
  if (!PrepararCampo(Tipo, ID, TAG, min, max, ocorrencias, valor, Descricao, ParseTextoXML, texto, vazio))
    return nullptr;
  TFiscXmlNodePtr node = CreateElement(TAG);
  // An empty mandatory element is given as it is, without the attribute.
  if (vazio) return node;
  node->SetContent(texto);
  if (!Atributo.empty()) {
    // Atributo is one name=value pair: Id = "A1" gives the name Id and the value A1, losing the
    // outer double quotes. Without an equals sign the whole text is the name and the value is
    // empty; an empty name adds no attribute.
    auto p = Atributo.find('=');
    std::string nome = Trim(Atributo.substr(0, p));
    std::string v = p == std::string::npos ? std::string() : Trim(Atributo.substr(p + 1));
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (!nome.empty()) node->SetAttribute(nome, v);
  }
  return node;
}

template <class Rotulo>
bool TFiscXmlWriter::EscreverCampoCom(TFiscXmlNode* pai, TFiscTipoCampo Tipo, const Rotulo& rotulo,
                                      std::string_view TAGv, int min, int max, int ocorrencias,
                                      const TFiscVariant& valor) {
  if (ocorrencias < 0) return false;
  const std::string_view TAG = TrimView(TAGv);
  std::string texto;
  bool vazio = true;
  if (!PrepararCampoCom(Tipo, rotulo, TAG, min, max, ocorrencias, valor, true, texto, vazio)) return false;
  // Tested after the preparation, so a null parent still gets the field checked and its alerts
  // recorded.
  if (!pai) return false;
  if (FPrefixoPadrao.empty())
    pai->AppendTextElement(TAG, texto, !vazio);
  else
    pai->AppendTextElement(FPrefixoPadrao + ":" + std::string(TAG), texto, !vazio);
  return true;
}

bool TFiscXmlWriter::EscreverCampo(TFiscXmlNode* pai, TFiscTipoCampo Tipo, std::string_view IDv,
                                   std::string_view TAGv, int min, int max, int ocorrencias,
                                   const TFiscVariant& valor, std::string_view Descricao) {
  return EscreverCampoCom(pai, Tipo, TRotuloPronto{TrimView(IDv), Descricao}, TAGv, min, max, ocorrencias, valor);
}

bool TFiscXmlWriter::EscreverCampo(TFiscXmlNode* pai, TFiscTipoCampo Tipo, const TRotulo& rotulo,
                                   std::string_view TAGv, int min, int max, int ocorrencias,
                                   const TFiscVariant& valor) {
  return EscreverCampoCom(pai, Tipo, TRotuloDaTabela{rotulo}, TAGv, min, max, ocorrencias, valor);
}

TFiscXmlNodePtr TFiscXmlWriter::AddNodeCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF,
                                               std::string_view CNPJCPF, bool Obrigatorio, bool PreencheZeros) {
  std::string numero = texto::SomenteLetrasENumeros(Trim(CNPJCPF));
  // The length picks the element: 1 to 11 characters give a CPF, while 0 or more than 11 give a
  // CNPJ. l is updated after filling, because the final length test relies on it.
  std::size_t l = numero.size();
  TFiscXmlNodePtr node;
  if (l >= 1 && l <= 11) {
    if (PreencheZeros && l != 11) {
      numero = texto::PreencherEsquerda(numero, 11);
      l = 11;
    }
    // The minimum is 0, so a short number draws no length alert from AddNode; the validator and
    // the final length test judge it.
    node = AddNode(tcStr, IDCPF, "CPF", 0, 11, Obrigatorio ? 1 : 0, numero);
    if (!ValidarCPFFisc(numero).empty()) wAlerta(IDCPF, "CPF", "CPF", "Conteúdo inválido");
  } else {
    if (PreencheZeros && (Obrigatorio || l > 0) && l != 14) {
      numero = l > 14 ? numero.substr(0, 14) : texto::PreencherEsquerda(numero, 14);
      l = 14;
    }
    node = AddNode(tcStr, IDCNPJ, "CNPJ", 0, 14, Obrigatorio ? 1 : 0, numero);
    if (l > 0 && !ValidarCNPJFisc(numero).empty()) wAlerta(IDCNPJ, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  // Without PreencheZeros, a 9-character number arrives here with l at 9 and is reported under
  // both ids; filled to 11, it passes this test.
  if (l != 0 && l != 11 && l != 14)
    wAlerta(std::string(IDCNPJ) + "-" + std::string(IDCPF), "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
  return node;
}

TFiscXmlNodePtr TFiscXmlWriter::AddNodeCNPJ(std::string_view ID, std::string_view CNPJ, int CodigoPais,
                                            bool Obrigatorio) {
  // For any other CodigoPais the given number is ignored and an empty element is requested, with
  // zero limits so that its absence raises no alert.
  if (CodigoPais != 1058) return AddNode(tcStr, ID, "CNPJ", 0, 0, 1, std::string());
  // Letters are kept as part of the number and put in upper case before both the writing and the
  // check.
  std::string numero = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(Trim(CNPJ)));
  TFiscXmlNodePtr node = AddNode(tcStr, ID, "CNPJ", 14, 14, Obrigatorio ? 1 : 0, numero, "CNPJ(MF)");
  if (!ValidarCNPJFisc(numero).empty()) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  return node;
}

// Copies the digest, signature and certificate from sig without computing or checking them.
TFiscXmlNodePtr TFiscXmlWriter::GerarSignature(const TSignature& sig) {
  TFiscXmlDocument& doc = *FDocument;
  TFiscXmlNodePtr signature = doc.CreateElement("Signature", kXmlDSigNamespace);
  auto comAlgoritmo = [&](std::string_view nome, std::string_view alg) {
    TFiscXmlNodePtr n = doc.CreateElement(nome);
    n->SetAttribute("Algorithm", alg);
    return n;
  };
  // AppendChild hands back a plain pointer to the node now inside the tree, used to go on filling
  // it.
  TFiscXmlNode* signedInfo = signature->AppendChild(doc.CreateElement("SignedInfo"));
  signedInfo->AppendChild(comAlgoritmo("CanonicalizationMethod", kAlgC14N));
  signedInfo->AppendChild(comAlgoritmo("SignatureMethod", kAlgRsaSha1));
  TFiscXmlNode* reference = signedInfo->AppendChild(doc.CreateElement("Reference"));
  reference->SetAttribute("URI", sig.URI);
  TFiscXmlNode* transforms = reference->AppendChild(doc.CreateElement("Transforms"));
  // Transforms apply in document order: the signature is first taken out of the signed content,
  // then the result is canonicalized. Swapping them would change what the digest is declared to
  // cover.
  transforms->AppendChild(comAlgoritmo("Transform", kAlgEnveloped));
  transforms->AppendChild(comAlgoritmo("Transform", kAlgC14N));
  reference->AppendChild(comAlgoritmo("DigestMethod", kAlgSha1));
  reference->AddChild("DigestValue")->SetContent(sig.DigestValue);
  signature->AddChild("SignatureValue")->SetContent(sig.SignatureValue);
  TFiscXmlNode* keyInfo = signature->AddChild("KeyInfo");
  keyInfo->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(sig.X509Certificate);
  return signature;
}

}  // namespace quinvo::dfe
