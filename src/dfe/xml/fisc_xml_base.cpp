/*
 * Turns the text of XML nodes and attributes into typed values, builds and reads the signature
 * element, and cleans whole XML texts by plain text replacement. Typed reading runs through one
 * path: ObterConteudoTag takes a node's trimmed text and its FloatIsIntString flag,
 * ConverterConteudo picks the conversion by value kind, and the helpers of the unnamed namespace
 * read decimals and cut date and time parts by position. The readers accept a missing node or
 * attribute, so lookups can be chained without a check at each call. The routines over whole texts
 * do not parse, so they also touch matches inside contents.
 */
#include "dfe/xml/fisc_xml_base.h"

#include "dfe/base/exception.h"
#include "dfe/codes/code_table.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"

namespace quinvo::dfe {

using texto::Substituir;

// ---------------------------------------------------------------- TSignature

void TSignature::Clear() { *this = TSignature(); }


std::string TSignature::GerarXML() const {
  std::string s;
  // IdSignature lands right behind the closing quote of xmlns, so it has to bring its own leading
  // blank: with Id="S1" and a blank before it the tag stays well formed, without the blank the two
  // attributes touch.
  s += "<Signature xmlns=\"" + std::string(kXmlDSigNamespace) + "\"" + IdSignature + ">";
  s += "<SignedInfo>";
  s += "<CanonicalizationMethod Algorithm=\"" + std::string(kAlgC14N) + "\" />";
  s += "<SignatureMethod Algorithm=\"" + std::string(kAlgRsaSha1) + "\" />";
  s += "<Reference URI=\"" + URI + "\">";
  s += "<Transforms>";
  s += "<Transform Algorithm=\"" + std::string(kAlgEnveloped) + "\" />";
  s += "<Transform Algorithm=\"" + std::string(kAlgC14N) + "\" />";
  s += "</Transforms>";
  s += "<DigestMethod Algorithm=\"" + std::string(kAlgSha1) + "\"/>";
  s += "<DigestValue>" + DigestValue + "</DigestValue>";
  s += "</Reference>";
  s += "</SignedInfo>";
  s += "<SignatureValue" + IdSignatureValue + ">" + SignatureValue + "</SignatureValue>";
  s += "<KeyInfo><X509Data><X509Certificate>" + X509Certificate + "</X509Certificate></X509Data></KeyInfo>";
  s += "</Signature>";
  return s;
}

// A nullptr node leaves the record as it was, whereas a node with missing parts empties the
// matching fields. IdSignature and IdSignatureValue are not read, so a reused record keeps its old
// ones.
void LerSignature(const TFiscXmlNode* node, TSignature& sig) {
  if (!node) return;
  const TFiscXmlNode* signedInfo = node->Childrens().FindAnyNs("SignedInfo");
  const TFiscXmlNode* reference = signedInfo ? signedInfo->Childrens().FindAnyNs("Reference") : nullptr;
  const TFiscXmlNode* keyInfo = node->Childrens().FindAnyNs("KeyInfo");
  const TFiscXmlNode* x509Data = keyInfo ? keyInfo->Childrens().FindAnyNs("X509Data") : nullptr;

  // Cleared apart because the assignment below is conditional; without this a record read twice
  // would keep the earlier URI when Reference is missing.
  sig.URI.clear();
  if (reference) sig.URI = ObterConteudoAtributo(reference->Attributes().Items("URI"));
  sig.DigestValue = reference ? ObterConteudoTexto(reference->Childrens().FindAnyNs("DigestValue")) : "";
  sig.SignatureValue = ObterConteudoTexto(node->Childrens().FindAnyNs("SignatureValue"));
  sig.X509Certificate = x509Data ? ObterConteudoTexto(x509Data->Childrens().FindAnyNs("X509Certificate")) : "";
}

// ---------------------------------------------------------------- typed reading

namespace {

// Two readings of the same digits: with floatIsIntString the text has no separator and its last n
// characters are the decimals, otherwise the separator is in the text.
TFiscVariant LerDecimal(const std::string& t, TFiscTipoCampo tipo, bool floatIsIntString) {
  int n = CasasDecimais(tipo);
  if (floatIsIntString) {
    // The padding guarantees at least n characters, which the unsigned subtraction in the next
    // step relies on. With n = 2, "1234" becomes "12.34".
    std::string s = texto::PreencherEsquerda(t, static_cast<std::size_t>(n));
    s.insert(s.size() - static_cast<std::size_t>(n), ".");
    double v = 0;
    if (!texto::LerNumero(s, v)) throw EConvertError("'" + t + "' não é um valor de ponto flutuante válido");
    return v;
  }
  // Here empty and unreadable texts both give 0.0, so a caller cannot tell them from a real zero;
  // the branch above raises instead.
  if (t.empty()) return 0.0;
  double v = 0;
  if (!texto::LerNumeroFlexivel(t, v)) return 0.0;
  return v;
}

// Reads up to n characters from position inicio as a number: with 4 and 2, "20250131" gives "01"
// and so 1. A start beyond the end yields an empty slice, since substr would throw there. The
// original text serves the error message only.
int ParteNumero(std::string_view t, std::size_t inicio, std::size_t n, std::string_view original) {
  std::string p = texto::TrimFisc(inicio < t.size() ? t.substr(inicio, n) : std::string_view());
  long long v = 0;
  if (!texto::SomenteDigitos(p) || !texto::LerInteiro(p, v))
    throw EConvertError("'" + std::string(original) + "' não é um valor válido");
  return static_cast<int>(v);
}

// Seconds are optional, so this slices as ParteNumero does but gives 0 where that one raises:
// "14:30" has nothing at position 6 and reads as 14:30:00.
int SegundosOuZero(std::string_view t, std::size_t inicio) {
  std::string p = texto::TrimFisc(inicio < t.size() ? t.substr(inicio, 2) : std::string_view());
  long long v = 0;
  if (!texto::SomenteDigitos(p) || !texto::LerInteiro(p, v)) return 0;
  return static_cast<int>(v);
}

// A time of day: the zero date with the time.
TDateTime Hora(int h, int m, int s) {
  // Only the upper bounds are tested; 23:59:59 is the last time accepted, and a second of 60
  // raises.
  if (h > 23 || m > 59 || s > 59)
    throw EConvertError("Hora inválida: " + std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s));
  return texto::DataZero() + std::chrono::hours{h} + std::chrono::minutes{m} + std::chrono::seconds{s};
}

}  // namespace

TFiscVariant ObterConteudoTag(const TFiscXmlNode* node, TFiscTipoCampo tipo) {
  std::string t = node ? texto::TrimFisc(node->Content()) : std::string();
  bool floatIsInt = node ? node->FloatIsIntString() : false;
  try {
    return ConverterConteudo(t, tipo, floatIsInt);
  } catch (const EFiscConteudoInvalido&) {
    // The conversion knows only the text, so the node's name is added here. An EConvertError from
    // a bad date or number is not caught and reaches the caller without that name.
    throw EFiscException("Node <" + (node ? node->Name() : std::string()) + "> com conteúdo inválido. " + t);
  }
}

TFiscVariant ConverterConteudo(std::string_view conteudo, TFiscTipoCampo tipo, bool floatIsInt) {
  std::string t = texto::TrimFisc(conteudo);
  switch (tipo) {
    case tcStr:
    case tcEsp:
    case tcStrOrig:
    case tcNumStr:
      return t;
    case tcInt: {
      long long v = 0;
      std::string d = texto::SomenteNumeros(t);
      // The range test comes before the cast, so 2147483648 gives 0 instead of a wrapped negative
      // number. Separators are dropped beforehand: "1.234" gives 1234.
      if (d.empty() || !texto::LerInteiro(d, v) || v > INT32_MAX) return 0;
      return static_cast<int>(v);
    }
    case tcInt64: {
      long long v = 0;
      std::string d = texto::SomenteNumeros(t);
      // The cast makes both returns of this case build the variant from a long long; a bare 0
      // would pass an int.
      if (d.empty() || !texto::LerInteiro(d, v)) return static_cast<long long>(0);
      return v;
    }
    case tcDe1:
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe5:
    case tcDe6:
    case tcDe7:
    case tcDe8:
    case tcDe10:
      return LerDecimal(t, tipo, floatIsInt);
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
      // Empty is settled before parsing, in this and the other date and time kinds, because a text
      // that does not read as a date raises.
      if (t.empty()) return texto::DataZero();
      return texto::TextoParaDataHora(t, texto::odAnoMesDia, true);
    case tcDatHorCFe:
      if (t.empty()) return texto::DataZero();
      // Fourteen digits are cut by position: "20250131143000" is 2025-01-31 14:30:00. Other shapes
      // go to the general date reader below.
      if (t.size() == 14 && texto::SomenteDigitos(t))
        return texto::CriarDataHora(ParteNumero(t, 0, 4, t), ParteNumero(t, 4, 2, t), ParteNumero(t, 6, 2, t),
                                    ParteNumero(t, 8, 2, t), ParteNumero(t, 10, 2, t), ParteNumero(t, 12, 2, t));
      return texto::TextoParaDataHora(t, texto::odAnoMesDia, true);
    case tcDatVcto:
      if (t.empty()) return texto::DataZero();
      return texto::TextoParaDataHora(t, texto::odDiaMesAno, true);
    case tcDatUSA:
      if (t.empty()) return texto::DataZero();
      return texto::TextoParaDataHora(t, texto::odMesDiaAno, true);
    case tcDatBol:
      if (t.empty()) return texto::DataZero();
      // Day, month and year stand in that order without separators: "31012025" gives 2025-01-31.
      return texto::CriarDataHora(ParteNumero(t, 4, 4, t), ParteNumero(t, 2, 2, t), ParteNumero(t, 0, 2, t));
    case tcHor:
      if (t.empty()) return texto::DataZero();
      // Positions 0, 3 and 6 skip one separator each without looking at what it is; tcHorCFe below
      // uses 0, 2 and 4 because its parts touch, as in "143015".
      return Hora(ParteNumero(t, 0, 2, t), ParteNumero(t, 3, 2, t), SegundosOuZero(t, 6));
    case tcHorCFe:
      if (t.empty()) return texto::DataZero();
      return Hora(ParteNumero(t, 0, 2, t), ParteNumero(t, 2, 2, t), SegundosOuZero(t, 4));
    case tcBool:
    case tcBoolStr:
      if (t.empty()) return false;
      return SameTextFisc(t, "true");
  }
  // Reached only by a kind that no case lists. A new kind needs its own case, or its contents end
  // here.
  throw EFiscConteudoInvalido(t);
}

std::string ObterConteudoTexto(const TFiscXmlNode* node) { return ObterConteudoTag(node, tcStr).AsString(); }

std::string ObterConteudoAtributo(const TFiscXmlAttribute* attribute) {
  return attribute ? texto::TrimFisc(attribute->Content()) : std::string();
}

std::string ObterCNPJCPF(const TFiscXmlNode* node) {
  if (!node) return {};
  std::string r = ObterConteudoTexto(node->Childrens().Find("CNPJ"));
  if (r.empty()) r = ObterConteudoTexto(node->Childrens().Find("CPF"));
  return r;
}

// ---------------------------------------------------------------- text

std::string ProcessarTextoXml(bool RetirarEspacos, std::string_view Texto, bool RetirarAcentos,
                              std::string_view QuebraLinha) {
  // Most field texts are plain printable ASCII with nothing to treat: no
  // accent, no control, no line break, no blank run, no blank at either end.
  bool simples = Texto.empty() || (Texto.front() != ' ' && Texto.back() != ' ');
  // The loop stops at the first character that needs treatment. A double blank counts only when
  // RetirarEspacos is set, so "A  B" is otherwise returned unchanged.
  for (std::size_t i = 0; simples && i < Texto.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(Texto[i]);
    simples = c >= 32 && c <= 126 && !(RetirarEspacos && c == ' ' && i > 0 && Texto[i - 1] == ' ');
  }
  // This shortcut must give what TratarTextoFiscal would give; a new treatment of printable ASCII
  // there needs a matching condition in the test above.
  if (simples) return std::string(Texto);
  texto::TOpcoesTextoFiscal o;
  o.RetirarAcentos = RetirarAcentos;
  o.RetirarEspacos = RetirarEspacos;
  o.QuebraLinha = std::string(QuebraLinha);
  return texto::TratarTextoFiscal(Texto, o);
}

std::string RemoverEspacosEntreTags(std::string_view xml) {
  std::string s = texto::TrocarQuebraDeLinha(xml, "");
  while (true) {
    // Blanks next to a tag go even when they belong to a content: "<x> a </x>" becomes "<x>a</x>".
    // Passes repeat until nothing changes, which handles longer runs, and each changing pass
    // shortens the text, so the loop ends.
    std::string n = Substituir(Substituir(s, " <", "<"), "> ", ">");
    if (n == s) return n;
    s = std::move(n);
  }
}

std::string EscaparTagsXml(std::string_view xml) { return Substituir(Substituir(xml, "<", "&lt;"), ">", "&gt;"); }

// The ampersand entity is left alone, so "&amp;lt;" stays as it is.
std::string DesescaparTagsXml(std::string_view xml) {
  return Substituir(Substituir(Substituir(xml, "&lt;", "<"), "&gt;", ">"), "&quot;", "\"");
}

std::string IncluirCDATA(std::string_view t) { return "<![CDATA[" + std::string(t) + "]]>"; }

std::string RetirarCDATA(std::string_view t) { return Substituir(Substituir(t, "<![CDATA[", ""), "]]>", ""); }

std::string RemoverPrefixos(std::string_view xml, const std::vector<std::string>& prefixos) {
  std::string s(xml);
  if (s.empty()) return s;
  // Only element names lose the prefix; attributes and xmlns declarations keep theirs. The colon
  // matters: "m" without it would turn "<mod>" into "<od>".
  for (const auto& p : prefixos) {
    s = Substituir(s, "<" + p, "<");
    s = Substituir(s, "</" + p, "</");
  }
  return s;
}

std::string RemoverPrefixosPadrao(std::string_view xml) {
  static const std::vector<std::string> kPadrao = {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:",
                                                    "ii:",  "p1:",  "nfse:", "m:", "s01:"};
  return RemoverPrefixos(xml, kPadrao);
}

std::string RemoverQuebrasDeLinha(std::string_view xml) {
  // The line feeds go first, alone: a carriage return left behind still
  // parts what it stands between until the last step.
  std::string s = Substituir(xml, "\n", "");
  // A tag split by a line feed is whole by now and becomes ";". One split by a carriage return
  // does not match, and ends as a literal "<br>" once the last step joins it.
  for (std::string_view br : {"<br >", "<br>", "</br>"}) s = Substituir(s, br, ";");
  // These sequences are deleted, not decoded.
  for (std::string_view e : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;"}) s = Substituir(s, e, "");
  for (std::string_view c : {"\t", "\n", "\r"}) s = Substituir(s, c, "");
  return s;
}

}  // namespace quinvo::dfe
