/*
 * Turns typed values into XML nodes and collects alerts about values that break the field rules.
 * The AddNode overloads make a text and an "empty" flag from each kind of value and pass both to
 * Finish, which checks the length, records alerts and decides whether a node is made. A null
 * result means there is nothing to add. Alerts do not stop the writing; they gather in
 * ListaDeAlertas. In ocorrencias a negative number drops the field, 0 makes it optional and 1
 * makes it required.
 */
#include "nfe/xml/field_writer.h"

#include <charconv>
#include <cmath>

#include "dfe/base/code_checks.h"
#include "dfe/text/data_hora.h"
#include "dfe/text/numero.h"
#include "dfe/text/texto_fiscal.h"

namespace quinvo::nfe {
namespace {

// Length in characters (UTF-8 code points).
int CharCount(std::string_view s) {
  // Continuation bytes have the form 10xxxxxx and are not counted, so "aço" is 4 bytes but 3
  // characters. Field limits are meant in characters.
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  for (auto p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// Letters stay because a CNPJ may contain them; punctuation goes, so "11.222.333/0001-81" becomes
// "11222333000181". The plain ASCII ranges do not depend on the locale.
std::string LettersAndDigits(std::string_view s) {
  std::string r;
  for (char c : s)
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
  return r;
}

}  // namespace

bool IsZeroDate(TDateTime d) { return dfe::texto::EhDataZero(d); }
std::string FormatDate(TDateTime d) { return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-dd"); }
std::string FormatDateTime(TDateTime d) {
  return IsZeroDate(d) ? "" : dfe::texto::FormatarDataHora(d, "yyyy-mm-ddThh:nn:ss");
}
// Unlike the two date formats this has no zero test: a zero value gives "00:00:00", which the
// tcHor case of AddNode looks for.
std::string FormatTime(TDateTime d) { return dfe::texto::FormatarDataHora(d, "hh:nn:ss"); }

XNodePtr TNFeFieldWriter::CreateElement(std::string_view name) const {
  return std::make_unique<XNode>(PrefixoPadrao.empty() ? std::string(name) : PrefixoPadrao + ":" + std::string(name));
}

void TNFeFieldWriter::wAlerta(std::string_view id, std::string_view tag, std::string_view descricao,
                              std::string_view alerta) {
  // Finish calls this for every field, and a blank message is its way of saying that nothing was
  // wrong.
  if (dfe::texto::EhBranco(alerta)) return;
  std::string s = Opcoes().FormatoAlerta;
  s = ReplaceAll(s, "%TAG%", tag);
  s = ReplaceAll(s, "%ID%", id);
  s = ReplaceAll(s, "%MSG%", alerta);
  s = ReplaceAll(s, "%DESCRICAO%", dfe::texto::TrimFisc(descricao));
  ListaDeAlertas.push_back(s);
}

// Works in a fixed order: check, record the alert, then decide on the node. Even a field that ends
// up without a node has been checked.
XNodePtr TNFeFieldWriter::Finish(std::string_view id, std::string_view tag, int min, int max, int ocorrencias,
                                 const std::string& texto, bool vazio, std::string_view descricao,
                                 bool parseTextoXml, std::string_view atributo) {
  std::string id_t = dfe::texto::TrimFisc(id), tag_t = dfe::texto::TrimFisc(tag);
  std::string msg;
  int len = CharCount(texto);
  // The first case is a required field without a value. A text of zero or one character is not
  // reported as too short.
  if (ocorrencias == 1 && vazio && min > 0)
    msg = "Nenhum valor informado";
  else if (len < min && len > 1)
    msg = "Tamanho menor que o mínimo permitido";
  // Being too long replaces an earlier message, so a field yields at most one alert here.
  if (len > max) msg = "Tamanho maior que o máximo permitido";
  if (!msg.empty() && msg != "Nenhum valor informado" && !vazio) msg += " [" + texto + "]";
  wAlerta(id_t, tag_t, descricao, msg);
  // Placed after the alert, so that a validation-only run still reports everything while building
  // no nodes.
  if (Opcoes().SomenteValidar) return nullptr;
  // An empty optional field disappears; an empty required one is still written, as an element
  // without content.
  if (vazio && ocorrencias != 1) return nullptr;
  auto node = CreateElement(tag_t);
  if (!vazio) {
    if (parseTextoXml) {
      dfe::texto::TOpcoesTextoFiscal o;
      o.RetirarAcentos = Opcoes().RetirarAcentos;
      o.RetirarEspacos = Opcoes().RetirarEspacos;
      o.QuebraLinha = Opcoes().QuebraLinha;
      // The text is treated after the length check, so the limits apply to the value as it was
      // before accents or spaces are changed.
      node->SetContent(dfe::texto::TratarTextoFiscal(texto, o));
    } else {
      node->SetContent(texto);
    }
  }
  std::string attr = dfe::texto::TrimFisc(atributo);
  if (!attr.empty()) {
    // The attribute comes as one text: Id="x1" gives the name Id and the value x1. Without an
    // equals sign the whole text is the name and the value is empty.
    auto eq = attr.find('=');
    std::string name = dfe::texto::TrimFisc(attr.substr(0, eq));
    std::string value = eq == std::string::npos ? "" : dfe::texto::TrimFisc(attr.substr(eq + 1));
    // The size test keeps a value that is a single quote mark from counting as both its opening
    // and closing quote.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    node->SetAttribute(name, value);
  }
  return node;
}

XNodePtr TNFeFieldWriter::AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                                  int ocorrencias, std::string_view valor, std::string_view descricao,
                                  bool parseTextoXml, std::string_view atributo) {
  if (ocorrencias < 0) return nullptr;
  std::string texto;
  bool vazio = false;
  switch (tipo) {
    case dfe::tcStrOrig:
      texto = std::string(valor);
      vazio = texto.empty();
      break;
    case dfe::tcNumStr:
      texto = dfe::texto::TrimFisc(valor);
      vazio = texto.empty();
      // Padding comes after the empty test, since an empty text filled up to min would pass as a
      // value. The max keeps a negative min from turning into a huge size.
      if (!vazio) texto = dfe::texto::PreencherEsquerda(texto, static_cast<size_t>(std::max(min, 0)));
      break;
    case dfe::tcEsp:
      texto = dfe::texto::TrimFisc(valor);
      vazio = texto.empty();
      // The alert does not reject the value: the text goes on to Finish unchanged.
      if (!dfe::texto::SomenteDigitos(texto)) wAlerta(id, tag, descricao, "Conteúdo inválido");
      break;
    case dfe::tcInt:
    case dfe::tcInt64: {
      long long v = 0;
      // A text that is not a number counts as 0 without an alert, so an optional field is then
      // left out. The number travels on as a double, which holds integers exactly up to 2^53.
      if (!dfe::texto::LerInteiro(dfe::texto::TrimFisc(valor), v)) v = 0;
      return AddNode(tipo, id, tag, min, max, ocorrencias, static_cast<double>(v), descricao);
    }
    case dfe::tcDe2: case dfe::tcDe3: case dfe::tcDe4: case dfe::tcDe5: case dfe::tcDe6:
    case dfe::tcDe7: case dfe::tcDe8: case dfe::tcDe10: {
      double v = 0;
      if (!dfe::texto::LerNumero(dfe::texto::TrimFisc(valor), v)) v = 0;
      return AddNode(tipo, id, tag, min, max, ocorrencias, v, descricao);
    }
    default:
      texto = dfe::texto::TrimFisc(valor);
      vazio = texto.empty();
  }
  return Finish(id, tag, min, max, ocorrencias, texto, vazio, descricao, parseTextoXml, atributo);
}

XNodePtr TNFeFieldWriter::AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                                  int ocorrencias, double valor, std::string_view descricao) {
  if (ocorrencias < 0) return nullptr;
  std::string texto;
  bool vazio = false;
  int casas = dfe::CasasDecimais(tipo);
  if (tipo == dfe::tcInt || tipo == dfe::tcInt64) {
    long long v = std::llround(valor);
    texto = std::to_string(v);
    // Zero counts as empty only in an optional field; a required one writes it.
    vazio = (v == 0 && ocorrencias == 0);
    texto = dfe::texto::PreencherEsquerda(texto, static_cast<size_t>(std::max(min, 0)));
  } else if (casas > 0) {
    // The limits count digits, and the decimal separator takes one more place: a max of 15 allows
    // 16 characters here.
    if (!Opcoes().SuprimirDecimais) {
      ++min;
      ++max;
    }
    texto = dfe::texto::FormatarDecimal(valor, casas, Opcoes().DecimalChar);
    vazio = (valor == 0 && ocorrencias == 0);
    // With decimals suppressed, a whole value such as 12.00 is written as 12.
    if (Opcoes().SuprimirDecimais && valor == std::floor(valor)) texto = std::to_string(std::llround(valor));
    texto = dfe::texto::PreencherEsquerda(texto, static_cast<size_t>(std::max(min, 0)));
  } else {
    texto = dfe::texto::NumeroCurto(valor);
    vazio = texto.empty();
  }
  return Finish(id, tag, min, max, ocorrencias, texto, vazio, descricao, false, {});
}

XNodePtr TNFeFieldWriter::AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                                  int ocorrencias, int valor, std::string_view descricao) {
  return AddNode(tipo, id, tag, min, max, ocorrencias, static_cast<double>(valor), descricao);
}

XNodePtr TNFeFieldWriter::AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                                  int ocorrencias, TDateTime valor, std::string_view descricao) {
  if (ocorrencias < 0) return nullptr;
  std::string texto;
  bool vazio = IsZeroDate(valor);
  switch (tipo) {
    case dfe::tcDatHor: texto = vazio ? "" : FormatDateTime(valor); break;
    case dfe::tcHor: {
      texto = FormatTime(valor);
      // Emptiness is judged by the formatted time and not by the date, so midnight counts as no
      // value whatever its day.
      vazio = texto == "00:00:00";
      break;
    }
    default: texto = vazio ? "" : FormatDate(valor);
  }
  return Finish(id, tag, min, max, ocorrencias, vazio ? std::string() : texto, vazio, descricao, false, {});
}

XNodePtr TNFeFieldWriter::AddNodeCNPJCPF(std::string_view idCNPJ, std::string_view idCPF, std::string_view cnpjcpf,
                                         bool obrigatorio, bool preencheZeros) {
  std::string n = LettersAndDigits(dfe::texto::TrimFisc(cnpjcpf));
  size_t len = n.size();
  XNodePtr node;
  // The length picks the element: 1 to 11 characters make a CPF, anything else, including nothing,
  // a CNPJ. Nine digits are thus a CPF and twelve a CNPJ.
  if (len >= 1 && len <= 11) {
    if (preencheZeros && len != 11) n = dfe::texto::PreencherEsquerda(n, 11);
    node = AddNode(dfe::tcStr, idCPF, "CPF", 0, 11, obrigatorio ? 1 : 0, n);
    if (!dfe::EhCPFValido(n)) wAlerta(idCPF, "CPF", "CPF", "Conteúdo inválido");
  } else {
    // Only an empty, optional value without zero filling stays empty, and its node is then
    // omitted. Longer values are cut to 14 characters.
    if ((preencheZeros || obrigatorio || len > 0) && len != 14)
      n = len > 14 ? n.substr(0, 14) : dfe::texto::PreencherEsquerda(n, 14);
    node = AddNode(dfe::tcStr, idCNPJ, "CNPJ", 0, 14, obrigatorio ? 1 : 0, n);
    if (len > 0 && !dfe::EhCNPJValido(n)) wAlerta(idCNPJ, "CNPJ", "CNPJ", "Conteúdo inválido");
  }
  // This tests the length before padding or cutting, so a nine-digit value is reported even if it
  // forms a valid CPF once padded.
  if (len != 0 && len != 11 && len != 14)
    wAlerta(std::string(idCNPJ) + "-" + std::string(idCPF), "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
  return node;
}

XNodePtr TNFeFieldWriter::AddNodeCNPJ(std::string_view id, std::string_view cnpj, int codigoPais, bool obrigatorio) {
  // For any other country code an empty CNPJ element is written. With min 0 Finish raises no
  // alert, and with one occurrence it keeps the node.
  if (codigoPais != 1058) return AddNode(dfe::tcStr, id, "CNPJ", 0, 0, 1, "");
  std::string n = dfe::texto::MaiusculasAscii(LettersAndDigits(dfe::texto::TrimFisc(cnpj)));
  auto node = AddNode(dfe::tcStr, id, "CNPJ", 14, 14, obrigatorio ? 1 : 0, n, "CNPJ(MF)");
  if (!dfe::EhCNPJValido(n)) wAlerta(id, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  return node;
}

// Only lays out a signature that already exists: digest, signature value and certificate are
// copied from s, and nothing is computed. The algorithm names are fixed, so those values must have
// been made with RSA-SHA1 and this canonicalisation.
XNodePtr TNFeFieldWriter::GerarSignature(const TSignature& s) const {
  auto sig = std::make_unique<XNode>("Signature");
  sig->SetAttribute("xmlns", "http://www.w3.org/2000/09/xmldsig#");
  // The child pointers belong to the tree under sig and are valid only as long as it lives. XML
  // signature syntax prescribes the order in which the children are added.
  auto* si = sig->AddChild("SignedInfo");
  si->AddChild("CanonicalizationMethod")
      ->SetAttribute("Algorithm", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  si->AddChild("SignatureMethod")->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
  auto* ref = si->AddChild("Reference");
  ref->SetAttribute("URI", s.URI);
  auto* tr = ref->AddChild("Transforms");
  // Transforms apply in the order listed: the signature is first taken out of the document it sits
  // in, and the remainder is then canonicalised for the digest.
  tr->AddChild("Transform")->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
  tr->AddChild("Transform")->SetAttribute("Algorithm", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  ref->AddChild("DigestMethod")->SetAttribute("Algorithm", "http://www.w3.org/2000/09/xmldsig#sha1");
  ref->AddChild("DigestValue")->SetContent(s.DigestValue);
  sig->AddChild("SignatureValue")->SetContent(s.SignatureValue);
  sig->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(s.X509Certificate);
  return sig;
}

}  // namespace quinvo::nfe
