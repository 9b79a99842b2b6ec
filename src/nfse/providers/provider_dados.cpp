#include "nfse/providers/provider_dados.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <type_traits>
#include <stdexcept>
#include <utility>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "platform/crypto/encoding.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/reader_abrasf2.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/packing.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/operation_tables.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;

constexpr TWebserviceDados kWebservices[] = {
#define QUINVO_NFSE_WEBSERVICES
#include "nfse/providers/providers_list.inc"
#undef QUINVO_NFSE_WEBSERVICES
};

constexpr TProvedorDados kProvedores[] = {
#define QUINVO_NFSE_PROVEDORES
#include "nfse/providers/providers_list.inc"
#undef QUINVO_NFSE_PROVEDORES
};

// The headers of a row: split at the "|" outside braces ({amb:a|b} stays whole).
std::vector<std::string> CabecalhosDaLinha(std::string_view s) {
  std::vector<std::string> r;
  std::string atual;
  int nivel = 0;
  for (char c : s) {
    if (c == '{') ++nivel;
    if (c == '}' && nivel > 0) --nivel;
    if (c == '|' && nivel == 0) {
      if (!atual.empty()) r.push_back(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  if (!atual.empty()) r.push_back(atual);
  return r;
}

std::vector<std::string_view> Partes(std::string_view s, char sep) {
  std::vector<std::string_view> r;
  size_t ini = 0;
  while (ini <= s.size()) {
    size_t fim = s.find(sep, ini);
    if (fim == std::string_view::npos) fim = s.size();
    std::string_view p = s.substr(ini, fim - ini);
    while (!p.empty() && (p.front() == ' ' || p.front() == '\n')) p.remove_prefix(1);
    while (!p.empty() && (p.back() == ' ' || p.back() == '\n')) p.remove_suffix(1);
    if (!p.empty()) r.push_back(p);
    ini = fim + 1;
  }
  return r;
}

// Every occurrence replaced in one pass (answers run to megabytes).
std::string Substituir(std::string s, std::string_view de, std::string_view para) {
  if (de.empty()) return s;
  size_t p = s.find(de);
  if (p == std::string::npos) return s;
  std::string r;
  r.reserve(s.size());
  size_t ini = 0;
  for (; p != std::string::npos; p = s.find(de, ini)) {
    r.append(s, ini, p - ini);
    r.append(para);
    ini = p + de.size();
  }
  r.append(s, ini, std::string::npos);
  return r;
}

std::string SemPrimeiraDeclaracao(const std::string& s, bool todas) {
  const size_t a = s.find("<?");
  if (a == std::string::npos) return s;
  const size_t b = s.find("?>", a);
  if (b == std::string::npos) return s;
  if (!todas) return s.substr(0, a) + s.substr(b + 2);
  return Substituir(s, s.substr(a, b + 2 - a), "");
}

constexpr const char* kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool EhXml(const std::string& s) {
  const size_t a = s.find('<');
  return a != std::string::npos && s.find('>', a) != std::string::npos;
}

}  // namespace

std::string DecodificarEntidades(std::string s) {
  // "&amp;" first over the whole text (so "&amp;lt;" ends as "<"), then the
  // rest in one pass.
  s = Substituir(std::move(s), "&amp;", "&");
  static constexpr std::pair<std::string_view, std::string_view> kEntidades[] = {
      {"&lt;", "<"},        {"&gt;", ">"},        {"&quot;", "\""},    {"&#39;", "'"},       {"&#45;", "-"},
      {"&aacute;", "á"},    {"&Aacute;", "Á"},    {"&acirc;", "â"},     {"&Acirc;", "Â"},     {"&atilde;", "ã"},
      {"&Atilde;", "Ã"},    {"&agrave;", "à"},    {"&Agrave;", "À"},    {"&eacute;", "é"},    {"&Eacute;", "É"},
      {"&ecirc;", "ê"},     {"&Ecirc;", "Ê"},     {"&iacute;", "í"},    {"&Iacute;", "Í"},    {"&oacute;", "ó"},
      {"&Oacute;", "Ó"},    {"&otilde;", "õ"},    {"&Otilde;", "Õ"},    {"&ocirc;", "ô"},     {"&Ocirc;", "Ô"},
      {"&uacute;", "ú"},    {"&Uacute;", "Ú"},    {"&uuml;", "ü"},      {"&Uuml;", "Ü"},      {"&ccedil;", "ç"},
      {"&Ccedil;", "Ç"},    {"&apos;", "'"},
  };
  if (s.find('&') == std::string::npos) return s;
  // One entity after another over the whole text, as the step is defined,
  // each replacement in one pass.
  for (const auto& [de, para] : kEntidades) s = Substituir(std::move(s), de, para);
  return s;
}

std::string Limpar(std::string_view cadeia, const std::string& resposta,
                   const std::function<std::string(const std::string&)>& body) {
  std::string s = resposta;
  for (std::string_view passo : Partes(cadeia, ',')) {
    if (passo == "E" || passo == "ED" || passo == "EDP") {
      s = body(s);
      s = DecodificarEntidades(std::move(s));
      if (passo != "E") s = SemPrimeiraDeclaracao(s, false);
      if (passo == "EDP") s = dfe::RemoverPrefixosPadrao(s);
    } else if (passo == "HtmlErrorDiv") {
      if (s.find("<!DOCTYPE html>") == std::string::npos) continue;
      const size_t d = s.find("<div class=\"error\">");
      const size_t ini = d == std::string::npos ? 18 : d + 19;
      const size_t fim = ini < s.size() ? s.find("</div>", ini) : std::string::npos;
      const std::string m = ini >= s.size() ? std::string() : s.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
      // The page's text decoded, then written as text of the message (a
      // decoded "&" or "<" would break the document).
      s = "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
          texto::EscaparXml(DecodificarEntidades(m)) +
          "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
      return dfe::RemoverQuebrasDeLinha(s);
    } else if (passo == "TextMessage" || passo == "TextAsMessage") {
      // A text that is no XML (after its declaration) is the one message
      // of a list under the root "a", and the chain ends.
      const std::string sem = SemPrimeiraDeclaracao(s, false);
      if (!sem.empty() && EhXml(sem)) continue;
      if (sem.empty()) continue;
      return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
             texto::EscaparXml(DecodificarEntidades(sem)) +
             "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
    } else if (passo == "HtmlH1") {
      // An HTML page (its root html, or a text no XML reader takes that
      // holds an html or h1 tag) becomes a message list of its h1 text,
      // and the chain ends.
      std::string baixo = s;
      for (char& ch : baixo) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      bool html = false;
      try {
        dfe::TFiscXmlDocument d;
        d.LoadFromXml(s);
        std::string raiz = d.Root() ? d.Root()->LocalName() : std::string();
        for (char& ch : raiz) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        html = raiz == "html";
      } catch (const std::exception&) {
        html = baixo.find("<html") != std::string::npos || baixo.find("<h1") != std::string::npos;
      }
      if (!html) continue;
      auto conteudo = [&](const char* abre, const char* fecha) {
        const size_t a = baixo.find(abre);
        const size_t ini = a == std::string::npos ? a : baixo.find('>', a);
        const size_t fim = ini == std::string::npos ? ini : baixo.find(fecha, ini);
        return fim == std::string::npos ? std::string() : texto::TrimFisc(s.substr(ini + 1, fim - ini - 1));
      };
      std::string h1 = conteudo("<h1", "</h1>");
      // A page without a heading is a refusal all the same.
      if (h1.empty()) h1 = conteudo("<title", "</title>");
      if (h1.empty()) h1 = "Página HTML sem mensagem";
      s = "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
          texto::EscaparXml(DecodificarEntidades(Substituir(h1, "&amp;", "&"))) +
          "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
      return s;
    } else if (passo == "Body") {
      s = body(s);
    } else if (passo == "Entities") {
      s = DecodificarEntidades(std::move(s));
    } else if (passo == "Declaration") {
      s = SemPrimeiraDeclaracao(s, false);
    } else if (passo == "Declarations") {
      s = SemPrimeiraDeclaracao(s, true);
    } else if (passo == "Utf8Declaration") {
      s = SemPrimeiraDeclaracao(s, false);
      if (EhXml(s)) s = kDeclaracaoUtf8 + s;
    } else if (passo == "InsertDeclaration") {
      if (s.find("<?") == std::string::npos) s = kDeclaracaoUtf8 + s;
    } else if (passo == "Trim") {
      s = texto::TrimFisc(s);
    } else if (passo == "Spaces") {
      s = dfe::RemoverEspacosEntreTags(s);
    } else if (passo == "Breaks") {
      s = dfe::RemoverQuebrasDeLinha(s);
    } else if (passo == "Prefixes") {
      s = dfe::RemoverPrefixosPadrao(s);
    } else if (passo == "Controls") {
      // NUL, vertical tab and form feed, which no XML text may hold.
      s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\0' || c == '\v' || c == '\f'; }), s.end());
    } else if (passo == "Uncdata") {
      s = dfe::RetirarCDATA(s);
    } else if (passo.substr(0, 10) == "ReplaceIf:") {
      // Only when the text holds the marker: "ReplaceIf:<marker>?<from>=><to>".
      const std::string_view r = passo.substr(10);
      const size_t q = r.find('?'), seta = r.find("=>");
      if (q == std::string_view::npos || seta == std::string_view::npos || seta < q)
        throw std::invalid_argument("passo de limpeza malformado: " + std::string(passo));
      if (s.find(r.substr(0, q)) != std::string::npos)
        s = Substituir(std::move(s), r.substr(q + 1, seta - q - 1), r.substr(seta + 2));
    } else if (passo.substr(0, 8) == "Replace:") {
      const std::string_view r = passo.substr(8);
      const size_t seta = r.find("=>");
      if (seta == std::string_view::npos) throw std::invalid_argument("passo de limpeza sem \"=>\"");
      s = Substituir(std::move(s), r.substr(0, seta), r.substr(seta + 2));
    } else {
      throw std::invalid_argument("passo de limpeza desconhecido: " + std::string(passo));
    }
  }
  return s;
}

std::vector<TOperacao> LerOperacoes(std::string_view t) {
  std::vector<TOperacao> r;
  for (std::string_view linha : Partes(t, '\n')) {
    std::vector<std::string> c;
    size_t ini = 0;
    // A "|" inside braces ({amb:<p>|<h>}) does not end a column.
    auto separador = [&](size_t de) {
      int chaves = 0;
      for (size_t i = de; i < linha.size(); ++i) {
        if (linha[i] == '{') ++chaves;
        else if (linha[i] == '}' && chaves > 0) --chaves;
        else if (linha[i] == '|' && chaves == 0) return i;
      }
      return std::string_view::npos;
    };
    for (int i = 0; i < 11; ++i) {
      size_t fim = ini <= linha.size() ? separador(ini) : std::string_view::npos;
      if (fim == std::string_view::npos) fim = linha.size();
      c.emplace_back(ini <= linha.size() ? linha.substr(ini, fim - ini) : std::string_view{});
      ini = fim + 1;
    }
    TOperacao op{c[0], c[1], c[2].empty() ? c[1] : c[2], {}, c[4], c[5], c[6], c[7], c[8], c[9], c[10]};
    for (std::string_view p : Partes(c[3], '/')) op.respostas.emplace_back(p);
    // "/" alone: the answer's root whole, parsed (its SOAP fault raised).
    if (c[3] == "/") op.respostas.emplace_back();
    r.push_back(std::move(op));
  }
  return r;
}

std::string ConteudoInterno(const std::string& xml, std::string_view nome) {
  if (nome.empty()) return {};
  auto minusculo = [](std::string t) {
    for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return t;
  };
  const std::string x = minusculo(xml), n = minusculo(std::string(nome));
  // A start tag "<n" or "<p:n" followed by a blank, ">" or "/".
  auto nomeEm = [&](size_t p, bool fecho) -> size_t {
    size_t i = p + 1 + (fecho ? 1 : 0);
    size_t f = x.find_first_of(" />\t\r\n", i);
    if (f == std::string::npos) return std::string::npos;
    std::string t = x.substr(i, f - i);
    if (const size_t dp = t.find(':'); dp != std::string::npos) t = t.substr(dp + 1);
    return t == n ? f : std::string::npos;
  };
  size_t ini = std::string::npos;
  for (size_t p = x.find('<'); p != std::string::npos; p = x.find('<', p + 1)) {
    if (p + 1 < x.size() && x[p + 1] != '/' && nomeEm(p, false) != std::string::npos) {
      const size_t fim = x.find('>', p);
      if (fim == std::string::npos) return {};
      if (x[fim - 1] == '/') return {};
      ini = fim + 1;
      break;
    }
  }
  if (ini == std::string::npos) return {};
  // The matching end tag: nested elements of the same name counted.
  int nivel = 1;
  for (size_t p = x.find('<', ini); p != std::string::npos; p = x.find('<', p + 1)) {
    const bool fecho = p + 1 < x.size() && x[p + 1] == '/';
    if (nomeEm(p, fecho) == std::string::npos) continue;
    if (!fecho) {
      const size_t fim = x.find('>', p);
      if (fim != std::string::npos && x[fim - 1] != '/') ++nivel;
      continue;
    }
    if (--nivel == 0) return xml.substr(ini, p - ini);
  }
  return {};
}

std::string CodificarUrl(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  for (unsigned char ch : s) {
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      r += static_cast<char>(ch);
    } else {
      r += '%';
      r += kHex[ch >> 4];
      r += kHex[ch & 15];
    }
  }
  return r;
}

std::string Preencher(std::string_view modelo, const TContextoRow& c, const std::string& op,
                      const std::string& acao) {
  std::string s(modelo);
  // {Param:<key>} names a host: nothing else than a host name's characters;
  // {ParamUri:<key>} the start of an address or a namespace: a URI's
  // unreserved characters, ":" and "/".
  for (const bool uri : {false, true}) {
    const std::string marca = uri ? "{ParamUri:" : "{Param:";
    for (size_t a; (a = s.find(marca)) != std::string::npos;) {
      const size_t fim = s.find('}', a);
      if (fim == std::string::npos) break;
      std::string v = c.params ? c.params->ValorParametro(s.substr(a + marca.size(), fim - a - marca.size()))
                               : std::string();
      std::erase_if(v, [uri](char ch) {
        const bool host = std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.';
        return !(host || (uri && (ch == '_' || ch == '~' || ch == ':' || ch == '/')));
      });
      s = s.substr(0, a) + v + s.substr(fim + 1);
    }
  }
  for (size_t a; (a = s.find("{amb:")) != std::string::npos;) {
    const size_t bar = s.find('|', a), fim = s.find('}', a);
    if (bar == std::string::npos || fim == std::string::npos || bar > fim) break;
    s = s.substr(0, a) + (c.producao ? s.substr(a + 5, bar - a - 5) : s.substr(bar + 1, fim - bar - 1)) +
        s.substr(fim + 1);
  }
  s = Substituir(std::move(s), "{op}", op);
  if (s.find("{OP}") != std::string::npos) {
    std::string maiusculo = op;
    for (char& ch : maiusculo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    s = Substituir(std::move(s), "{OP}", maiusculo);
  }
  s = Substituir(std::move(s), "{acao}", acao);
  // An operation's element or action may choose by environment too.
  for (size_t a; (a = s.find("{amb:")) != std::string::npos;) {
    const size_t bar = s.find('|', a), fim = s.find('}', a);
    if (bar == std::string::npos || fim == std::string::npos || bar > fim) break;
    s = s.substr(0, a) + (c.producao ? s.substr(a + 5, bar - a - 5) : s.substr(bar + 1, fim - bar - 1)) +
        s.substr(fim + 1);
  }
  s = Substituir(std::move(s), "{NameSpace}", c.NameSpace);
  s = Substituir(std::move(s), "{ProdXMLNameSpace}", c.ProdXMLNameSpace);
  s = Substituir(std::move(s), "{XMLNameSpace}", c.XMLNameSpace);
  // {SoapActionOu:<root>}: the environment's SoapAction ending in "/", or <root> when it is empty.
  for (size_t a; (a = s.find("{SoapActionOu:")) != std::string::npos;) {
    const size_t fim = s.find('}', a);
    if (fim == std::string::npos) break;
    std::string raiz = texto::TrimFisc(c.SoapAction);
    if (raiz.empty()) raiz = s.substr(a + 14, fim - a - 14);
    else if (raiz.back() != '/') raiz += '/';
    s = s.substr(0, a) + raiz + s.substr(fim + 1);
  }
  // {SoapActionOuNameSpace}: the environment's SoapAction, or its NameSpace when that is empty.
  if (s.find("{SoapActionOuNameSpace}") != std::string::npos) {
    const std::string raiz = texto::TrimFisc(c.SoapAction);
    s = Substituir(std::move(s), "{SoapActionOuNameSpace}", raiz.empty() ? c.NameSpace : raiz);
  }
  s = Substituir(std::move(s), "{SoapAction}", c.SoapAction);
  s = Substituir(std::move(s), "{abrasf}", kNameSpaceWSABRASFv2);
  return s;
}

// An answer path's element may name a key of the Params ({Param:<key>});
// one the Params leave empty drops out of the path.
static std::vector<std::string> CaminhoResposta(const std::vector<std::string>& r, const TContextoRow& c) {
  std::vector<std::string> v;
  for (const std::string& e : r) {
    if (e.find("{Param:") == std::string::npos) {
      v.push_back(e);
    } else if (std::string p = Preencher(e, c); !p.empty()) {
      v.push_back(std::move(p));
    }
  }
  return v;
}

std::string MontarCorpo(const TWebserviceDados& w, const TOperacao& op, const TContextoRow& c,
                        const std::string& cabecalho, const std::string& dados, const std::string& sufixo) {
  auto embutir = [&](const std::string& x) {
    switch (w.embutir) {
      case TEmbutir::Escapado: return dfe::EscaparTagsXml(x);
      case TEmbutir::CDATA: return "<![CDATA[" + x + "]]>";
      case TEmbutir::Cru: break;
    }
    return x;
  };
  if (w.forma == TForma::DOC) return dados;
  const std::string abre = Preencher(w.abertura, c, op.elemento, op.acao);
  // The last start tag closes the body; whole elements may stand before it.
  const size_t ultima = abre.rfind('<');
  const size_t fimNome = abre.find_first_of(" />", ultima + 1);
  const std::string fecha = "</" + abre.substr(ultima + 1, fimNome - ultima - 1) + ">";
  if (w.forma == TForma::WRAP) {
    if (sufixo.find("{dados}") == std::string::npos && sufixo.find("{interno}") == std::string::npos)
      return abre + (w.filhos == "{cabecalho}" ? cabecalho : std::string()) + dados + sufixo + fecha;
    // The suffix is the whole content: the message embedded, or its root's content.
    std::string raiz;
    if (const size_t a = dados.find('<'); a != std::string::npos) {
      size_t i = a + 1;
      while (i < dados.size() && (dados[i] == '?' || dados[i] == '!')) {
        const size_t f = dados.find('>', i);
        const size_t b = f == std::string::npos ? std::string::npos : dados.find('<', f);
        if (b == std::string::npos) break;
        i = b + 1;
      }
      const size_t f = dados.find_first_of(" />\t\r\n", i);
      raiz = dados.substr(i, f == std::string::npos ? std::string::npos : f - i);
      if (const size_t dp = raiz.find(':'); dp != std::string::npos) raiz = raiz.substr(dp + 1);
    }
    std::string corpo = Substituir(sufixo, "{interno}", ConteudoInterno(dados, raiz));
    return abre + Substituir(std::move(corpo), "{dados}", embutir(dados)) + fecha;
  }
  if (w.forma == TForma::INNER) {
    // The root's content: after its start tag (the declaration passed
    // over), up to its closing tag, whatever the root's prefix.
    std::string d = dados;
    if (d.rfind("<?", 0) == 0 && d.find("?>") != std::string::npos) d.erase(0, d.find("?>") + 2);
    const size_t ini = d.find('>'), fim = d.rfind("</");
    const std::string conteudo =
        ini != std::string::npos && fim != std::string::npos && fim > ini ? d.substr(ini + 1, fim - ini - 1) : d;
    return abre + conteudo + sufixo + fecha;
  }
  const std::string filhosTexto = Preencher(w.filhos, c, op.elemento, op.acao);
  std::string_view filhos = filhosTexto;
  std::string envolve;
  if (const size_t barra = filhos.find('/'); barra != std::string_view::npos) {
    envolve = std::string(filhos.substr(0, barra));
    filhos = filhos.substr(barra + 1);
  }
  const auto nomes = Partes(filhos, ',');
  std::string dentro;
  auto filho = [&](std::string_view nome, const std::string& x) {
    const std::string n(nome);
    dentro += "<" + n + ">" + embutir(x) + "</" + n + ">";
  };
  if (w.forma == TForma::X1) {
    // The data's child (a line of a CD row taking X1 has the header's first).
    filho(nomes.empty() ? "xml" : nomes.back(), dados);
  } else {
    filho(nomes.size() > 0 ? nomes[0] : "nfseCabecMsg", cabecalho);
    filho(nomes.size() > 1 ? nomes[1] : "nfseDadosMsg", dados);
  }
  if (!envolve.empty()) dentro = "<" + envolve + ">" + dentro + "</" + envolve + ">";
  return abre + dentro + sufixo + fecha;
}

// ---- the generic web service ----------------------------------------------

namespace {

template <class Transporte>
class TFiscNFSeXWebserviceDados : public Transporte {
 public:
  TFiscNFSeXWebserviceDados(IFiscNFSeX& owner, TMetodo m, std::string url, std::string method, std::string mime,
                            const TWebserviceDados& w, TContextoRow c)
      : Transporte(owner, m, std::move(url), std::move(method), std::move(mime)), FW(w), FC(std::move(c)),
        FOps(LerOperacoes(w.operacoes)) {
    if constexpr (std::is_base_of_v<TFiscNFSeXWebserviceMulti1, Transporte>) {
      const std::string_view f = w.formulario;
      if (!f.empty()) {
        const size_t barra = f.find('|');
        this->FCampoArquivo = std::string(f.substr(0, barra));
        if (barra != std::string_view::npos) this->FTipoArquivo = std::string(f.substr(barra + 1));
      }
    }
  }

  void LevantarExcecaoHttp(int status) override {
    if (!FW.lerFalhasHttp) Transporte::LevantarExcecaoHttp(status);
  }

#define QUINVO_OPERACAO(Nome)                                                       \
  std::string Nome(const std::string& h, const std::string& d) override {           \
    if (const TOperacao* op = Achar(#Nome)) return Operar(*op, h, d);               \
    return Transporte::Nome(h, d);                                                  \
  }
  QUINVO_OPERACAO(Recepcionar)
  QUINVO_OPERACAO(RecepcionarSincrono)
  QUINVO_OPERACAO(GerarNFSe)
  QUINVO_OPERACAO(ConsultarLote)
  QUINVO_OPERACAO(ConsultarSituacao)
  QUINVO_OPERACAO(ConsultarNFSePorRps)
  QUINVO_OPERACAO(ConsultarNFSe)
  QUINVO_OPERACAO(ConsultarNFSePorFaixa)
  QUINVO_OPERACAO(ConsultarNFSeServicoPrestado)
  QUINVO_OPERACAO(ConsultarNFSeServicoTomado)
  QUINVO_OPERACAO(Cancelar)
  QUINVO_OPERACAO(SubstituirNFSe)
  QUINVO_OPERACAO(ConsultarLinkNFSe)
  QUINVO_OPERACAO(GerarToken)
  QUINVO_OPERACAO(TesteEnvio)
  QUINVO_OPERACAO(ConsultarSeqRps)
#undef QUINVO_OPERACAO

  // The DANFSE of a row that offers it: a GET of the prepared path (the
  // message) on the service's address, asked as JSON and with no body.
  std::string ObterDANFSE(const std::string& h, const std::string& d) override {
    if (!Achar("ObterDANFSE")) return Transporte::ObterDANFSE(h, d);
    this->MsgOrig = d;
    this->FURL += d;
    this->FMethod = "GET";
    this->FMimeType = "application/json";
    return this->Executar({}, {}, {}, {});
  }

 protected:
  // A row's JSON message (HM2's batch as the member "xml") copied with its documents beside.
  std::vector<std::string> DocumentosEmbrulhados(const std::string& m) const override { return DocumentosDoJson(m); }
  std::vector<std::string> FormasCredenciais() const override {
    std::vector<std::string> f = Transporte::FormasCredenciais();
    if (FW.cabecalhos.find("{WSBasic}") != std::string_view::npos)
      f.push_back(AutorizacaoBasic(this->FOwner.ConfiguracoesNFSe().Geral().Emitente));
    return f;
  }
  std::string TratarXmlRetornado(const std::string& x) override {
    // A printed form comes back as it was sent.
    if (this->FMetodo == tmObterDANFSE)
      if (std::string b = this->ExtrairBody(x); b.rfind("%PDF-", 0) == 0) return b;
    return Limpar(FW.limpeza.empty() ? std::string_view("Body") : FW.limpeza, x,
                  [this](const std::string& s) { return this->ExtrairBody(s); });
  }

 private:
  const TOperacao* Achar(std::string_view servico) const {
    for (const auto& o : FOps)
      if (o.servico == servico) return &o;
    return nullptr;
  }
  std::string Operar(const TOperacao& op, const std::string& h, const std::string& d) {
    this->MsgOrig = d;
    const auto& e = this->FOwner.ConfiguracoesNFSe().Geral().Emitente;
    if (!op.caminho.empty()) {
      std::string c = op.caminho;
      c = Substituir(std::move(c), "{WSUser}", CodificarUrl(e.WSUser));
      c = Substituir(std::move(c), "{CNPJ}", CodificarUrl(texto::SomenteNumeros(e.CNPJ)));
      c = Substituir(std::move(c), "{WSChaveAutoriz}", CodificarUrl(texto::TrimFisc(e.WSChaveAutoriz)));
      this->FURL += c;
    }
    if (!op.metodo.empty()) this->FMethod = op.metodo;
    if (!op.mime.empty()) this->FMimeType = op.mime;
    if (!FW.cabecalhos.empty() || !FW.sufixo.empty() || FW.cabecalhoSoap.find("{WS") != std::string_view::npos ||
        FW.cabecalhoSoapDe || op.caminho.find("{WS") != std::string::npos ||
        FW.transporte == TTransporte::Multi1 || op.sufixo.find("{WS") != std::string::npos) {
      // Credentials only over TLS, unless the municipality allows plain HTTP.
      std::string inicio = this->FURL.substr(0, 7);
      for (char& ch : inicio) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      IFiscNFSeXProvider* p = this->FOwner.Provider();
      if (inicio == "http://" && !(p && p->ConfigGeral().Params.TemParametro("PermitirHttp")))
        throw dfe::EFiscDFeException("Credenciais do emitente não são enviadas sem TLS (http://): " +
                                     this->FURL.substr(0, this->FURL.find('?')));
      for (std::string hd : CabecalhosDaLinha(FW.cabecalhos)) {
        if (!hd.empty() && hd[0] == '?') {
          if (!(p && p->ConfigGeral().UseAuthorizationHeader)) continue;
          hd.erase(0, 1);
        }
        std::string v = Preencher(hd, FC);
        if (v.find("{WSBasic}") != std::string::npos) v = Substituir(std::move(v), "{WSBasic}", AutorizacaoBasic(e));
        v = Substituir(std::move(v), "{WSChaveAcesso}", e.WSChaveAcesso);
        v = Substituir(std::move(v), "{WSChaveAutoriz}", e.WSChaveAutoriz);
        v = Substituir(std::move(v), "{WSSenha}", e.WSSenha);
        // The token of the last token request; the token request itself sends the access key.
        v = Substituir(std::move(v), "{Token}", this->FMetodo == tmGerarToken ? e.WSChaveAcesso
                                                                            : this->FOwner.WebService().GerarToken.Token);
        // A token or an environment's choice that came out empty leaves its
        // header out; a credential's header goes even empty.
        const size_t dp = v.find(':');
        const bool opcional = hd.find("{Token}") != std::string::npos || hd.find("{amb:") != std::string::npos;
        if (opcional && dp != std::string::npos && texto::TrimFisc(v.substr(dp + 1)).empty()) continue;
        this->CabecalhosExtras.push_back(v);
      }
    }
    std::vector<std::string> ns;
    // {amb:a|b} resolved before the split; {BaseURL} the call's up to the host's "/".
    const std::string declaracoes =
        Substituir(Preencher(op.namespaces.empty() ? FW.namespaces : std::string_view(op.namespaces), FC), "{BaseURL}",
                   this->BaseURL());
    for (std::string_view n : Partes(declaracoes, op.namespaces.empty() ? '|' : ',')) ns.emplace_back(n);
    std::string sufixo = op.sufixo.empty() ? std::string(FW.sufixo) : op.sufixo;
    if (!sufixo.empty()) {
      // {Param:<name>}: the municipality's parameter, then the environment's choices.
      for (size_t a; (a = sufixo.find("{Param:")) != std::string::npos;) {
        const size_t fim = sufixo.find('}', a);
        if (fim == std::string::npos) break;
        IFiscNFSeXProvider* p = this->FOwner.Provider();
        const std::string v = p ? p->ConfigGeral().Params.ValorParametro(sufixo.substr(a + 7, fim - a - 7)) : "";
        sufixo.replace(a, fim + 1 - a, texto::EscaparXml(v));
      }
      sufixo = Preencher(sufixo, FC);
      // The credentials are text of the message: escaped.
      const auto& e = this->FOwner.ConfiguracoesNFSe().Geral().Emitente;
      sufixo = Substituir(std::move(sufixo), "{WSUser}", texto::EscaparXml(e.WSUser));
      sufixo = Substituir(std::move(sufixo), "{WSSenha}", texto::EscaparXml(e.WSSenha));
      sufixo = Substituir(std::move(sufixo), "{WSChaveAcesso}", texto::EscaparXml(e.WSChaveAcesso));
      // The company block of the RPC services: municipality, CNPJ, the key in lower case.
      std::string chave = e.WSChaveAcesso;
      for (char& ch : chave) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      sufixo = Substituir(std::move(sufixo), "{WSChaveAcessoMinusculas}", texto::EscaparXml(chave));
      sufixo = Substituir(std::move(sufixo), "{WSChaveAutoriz}", texto::EscaparXml(e.WSChaveAutoriz));
      sufixo = Substituir(std::move(sufixo), "{CNPJ}", texto::LetrasENumerosMaiusculas(e.CNPJ));
      sufixo = Substituir(std::move(sufixo), "{CodigoMunicipio}",
                          std::to_string(this->FOwner.ConfiguracoesNFSe().Geral().CodigoMunicipio()));
    }
    TWebserviceDados w = FW;
    if (!op.filhos.empty()) w.filhos = op.filhos;
    static constexpr std::pair<std::string_view, TForma> kFormas[] = {
        {"CD", TForma::CD}, {"WRAP", TForma::WRAP}, {"X1", TForma::X1}, {"DOC", TForma::DOC}, {"INNER", TForma::INNER}};
    // "<shape>:<embedding>" ("CD:CDATA") also embeds this operation its own way.
    const std::string_view forma = std::string_view(op.forma).substr(0, op.forma.find(':'));
    for (const auto& [n, f] : kFormas)
      if (forma == n) w.forma = f;
    static constexpr std::pair<std::string_view, TEmbutir> kEmbutir[] = {
        {"Escapado", TEmbutir::Escapado}, {"CDATA", TEmbutir::CDATA}, {"Cru", TEmbutir::Cru}};
    if (const size_t dp = op.forma.find(':'); dp != std::string::npos)
      for (const auto& [n, e] : kEmbutir)
        if (std::string_view(op.forma).substr(dp + 1) == n) w.embutir = e;
    std::string cabecalhoSoap(FW.cabecalhoSoap);
    if (!cabecalhoSoap.empty()) {
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{WSUser}", texto::EscaparXml(e.WSUser));
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{WSSenha}", texto::EscaparXml(e.WSSenha));
      // The provider's header of the call (its DadosCabecalho) as it stands.
      cabecalhoSoap = Substituir(std::move(cabecalhoSoap), "{cabecalho}", h);
    }
    if (FW.cabecalhoSoapDe) cabecalhoSoap = FW.cabecalhoSoapDe(this->FOwner);
    std::string dados = d;
    for (std::string_view t : Partes(FW.trocasMensagem, '|')) {
      const size_t seta = t.find("=>");
      if (seta == std::string_view::npos) throw std::logic_error("troca sem \"=>\": " + std::string(t));
      dados = Substituir(std::move(dados), t.substr(0, seta), t.substr(seta + 2));
    }
    if (FW.elementoDe) {
      TOperacao o = op;
      o.elemento = FW.elementoDe(this->FOwner, op.servico, op.elemento);
      if (op.acao == op.elemento) o.acao = o.elemento;
      return this->Executar(Preencher(FW.soapAction, FC, o.elemento, o.acao),
                            MontarCorpo(w, o, FC, h, dados, sufixo), CaminhoResposta(o.respostas, FC), ns,
                            cabecalhoSoap);
    }
    return this->Executar(Preencher(FW.soapAction, FC, op.elemento, op.acao),
                          MontarCorpo(w, op, FC, h, dados, sufixo), CaminhoResposta(op.respostas, FC), ns,
                          cabecalhoSoap);
  }
  const TWebserviceDados& FW;
  TContextoRow FC;
  std::vector<TOperacao> FOps;
};

}  // namespace

// ---- the generic provider -------------------------------------------------

const TProvedorDados* ProvedorDados(std::string_view classe) {
  for (const auto& p : kProvedores)
    if (p.classe == classe) return &p;
  return nullptr;
}

const TWebserviceDados* WebserviceDados(std::string_view classe) {
  for (const auto& w : kWebservices)
    if (w.classe == classe) return &w;
  return nullptr;
}

std::vector<const TProvedorDados*> TodosProvedores() {
  std::vector<const TProvedorDados*> r;
  for (const auto& p : kProvedores) r.push_back(&p);
  return r;
}

std::vector<const TWebserviceDados*> TodosWebservices() {
  std::vector<const TWebserviceDados*> r;
  for (const auto& w : kWebservices) r.push_back(&w);
  return r;
}

namespace {

using TProvedorDados_ = ::quinvo::nfse::provedores::TProvedorDados;

// The rows from the ABRASF base down to this one.
std::vector<const TProvedorDados*> CadeiaDe(const TProvedorDados& d) {
  std::vector<const TProvedorDados*> c{&d};
  while (c.size() < 8 && c.back()->base != "ABRASFv2" && c.back()->base != "ABRASFv1") {
    const TProvedorDados* b = ProvedorDados(c.back()->base);
    if (!b) throw std::logic_error("base desconhecida: " + std::string(c.back()->base));
    c.push_back(b);
  }
  std::reverse(c.begin(), c.end());
  return c;
}

template <class W>
void AplicarOpcoes(W& w, const std::vector<const TProvedorDados*>& cadeia, const TFiscNFSeXConfigParams& params,
                   std::string_view classe) {
  for (const TProvedorDados* p : cadeia)
    for (std::string_view d : Partes(p->gerador, ';')) {
      const size_t eq = d.find('=');
      std::string_view k = d.substr(0, eq);
      const std::string_view v = eq == std::string_view::npos ? std::string_view{} : d.substr(eq + 1);
      if (const size_t q = k.find('?'); q != std::string_view::npos) {
        std::string_view cond = k.substr(q + 1);
        k = k.substr(0, q);
        const bool negada = !cond.empty() && cond.front() == '!';
        if (negada) cond.remove_prefix(1);
        const size_t dp = cond.find(':');
        const bool tem = dp == std::string_view::npos ? params.TemParametro(cond)
                                                      : params.ParamTemValor(cond.substr(0, dp), cond.substr(dp + 1));
        if (tem == negada) continue;
      }
      // Switches of every writer: the elements' prefix, whole numbers without decimals.
      if (k == "PrefixoPadrao") {
        w.SetPrefixoPadrao(v);
        continue;
      }
      if (k == "SuprimirDecimais") {
        w.Opcoes().SuprimirDecimais = v == "1";
        continue;
      }
      if (!w.DefinirOpcao(k, v))
        throw std::logic_error(std::string(classe) + ": opção desconhecida " + std::string(d));
    }
}

// A message element of the settings by its name.
TDocElement* ElementoMsg(TConfigMsgDados& m, std::string_view nome) {
  const std::pair<std::string_view, TDocElement*> kElementos[] = {
      {"XmlRps", &m.XmlRps},
      {"LoteRps", &m.LoteRps},
      {"LoteRpsSincrono", &m.LoteRpsSincrono},
      {"ConsultarSituacao", &m.ConsultarSituacao},
      {"ConsultarLote", &m.ConsultarLote},
      {"ConsultarNFSeRps", &m.ConsultarNFSeRps},
      {"ConsultarNFSe", &m.ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &m.ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &m.ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &m.ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &m.CancelarNFSe},
      {"GerarNFSe", &m.GerarNFSe},
      {"SubstituirNFSe", &m.SubstituirNFSe},
      {"ConsultarLinkNFSe", &m.ConsultarLinkNFSe},
  };
  for (const auto& [n, e] : kElementos)
    if (n == nome) return e;
  return nullptr;
}

// A service's schema file in the settings by its name.
std::string* SchemaDe(TConfigSchemas& s, std::string_view nome) {
  const std::pair<std::string_view, std::string*> kSchemas[] = {
      {"Recepcionar", &s.Recepcionar},
      {"ConsultarSituacao", &s.ConsultarSituacao},
      {"ConsultarLote", &s.ConsultarLote},
      {"ConsultarNFSeRps", &s.ConsultarNFSeRps},
      {"ConsultarNFSe", &s.ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &s.ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &s.ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &s.ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &s.CancelarNFSe},
      {"GerarNFSe", &s.GerarNFSe},
      {"RecepcionarSincrono", &s.RecepcionarSincrono},
      {"SubstituirNFSe", &s.SubstituirNFSe},
      {"ConsultarLinkNFSe", &s.ConsultarLinkNFSe},
      {"ConsultarSeqRps", &s.ConsultarSeqRps},
      {"Teste", &s.Teste},
  };
  for (const auto& [n, x] : kSchemas)
    if (n == nome) return x;
  return nullptr;
}

// The ABRASF 2 base with the codes a row counts as alerts ("CodigosAlerta").
class TFiscNFSeProviderABRASFv2Dados : public TFiscNFSeProviderABRASFv2 {
 public:
  using TFiscNFSeProviderABRASFv2::TFiscNFSeProviderABRASFv2;
  bool MensagemEhAlerta(const std::string& codigo, const std::string& msg, const std::string& correcao) override {
    if (EhCodigoAlerta(codigo)) return true;
    return TFiscNFSeProviderABRASFv2::MensagemEhAlerta(codigo, msg, correcao);
  }
  bool MensagemEhErro(const std::string& codigo, const std::string& msg, const std::string& correcao) override {
    if (EhCodigoAlerta(codigo)) return false;
    return TFiscNFSeProviderABRASFv2::MensagemEhErro(codigo, msg, correcao);
  }

 protected:
  std::vector<std::string> FCodigosAlerta;

 private:
  bool EhCodigoAlerta(const std::string& codigo) const {
    return std::find(FCodigosAlerta.begin(), FCodigosAlerta.end(), codigo) != FCodigosAlerta.end();
  }
};

// The writer of a row: its base's document, then the rows' writer hooks.
template <class Gerador>
class TGeradorDados final : public Gerador {
 public:
  TGeradorDados(TNFSe& nfse, IFiscNFSeXProvider& prov, TFiscNFSeProviderDados& dados,
                std::vector<const TProvedorDados*> cadeia)
      : Gerador(nfse, prov), FDados(dados), FCadeia(std::move(cadeia)) {}
  bool GerarXml() override {
    for (const TProvedorDados* p : FCadeia)
      if (p->ganchos && p->ganchos->antesGerar) p->ganchos->antesGerar(FDados, *this);
    const bool ok = Gerador::GerarXml();
    for (const TProvedorDados* p : FCadeia)
      if (p->ganchos && p->ganchos->aposGerar) p->ganchos->aposGerar(FDados, *this);
    return ok;
  }

 private:
  TFiscNFSeProviderDados& FDados;
  std::vector<const TProvedorDados*> FCadeia;
};

template <class Base, class Gerador>
class TProvedorPorDados final : public Base, public TFiscNFSeProviderDados {
 public:
  TProvedorPorDados(IFiscNFSeX& owner, const TProvedorDados_& d) : Base(owner), FDados(d), FCadeia(CadeiaDe(d)) {
    for (const TProvedorDados_* p : FCadeia)
      if (!p->webservice.empty()) FWebservice = WebserviceDados(p->webservice);
    if (!FWebservice) throw std::logic_error("provedor sem serviço: " + std::string(d.classe));
  }
  std::string NomeClasse() const override { return std::string(FDados.classe); }
  IFiscNFSeX& Owner() override { return this->FAOwner; }
  TMetodo Metodo(TServicoNFSe s) override { return this->MetodoDe(s); }
  void LerMensagensRetornoABRASF(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r) override {
    Base::LerMensagensRetorno(n, r);
  }
  void LerMensagensRetornoLista(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                                const std::string& mensagem) override {
    Base::LerMensagensRetorno(n, r, lista, mensagem);
  }
  TNotaFiscal& CarregarNfse(TNotaFiscal* nota, const std::string& xml) override {
    return this->CarregarXmlNfse(nota, xml);
  }
  void SalvarNfse(TNotaFiscal& nota) override { this->SalvarXmlNfse(nota); }
  std::string PrepararRpsDe(TNotaFiscal& nota, bool assinar, const TDocElement& e,
                            TNFSeWebserviceResponse& r) override {
    return this->PrepararRps(nota, assinar, this->Espacos(e), r);
  }
  void LerRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override { TratarRetorno(s, r); }
  TnfseSimNao StrToSimNao(bool& ok, std::string_view s) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->textoParaSimNao) return (*it)->ganchos->textoParaSimNao(ok, s);
    return Base::StrToSimNao(ok, s);
  }
  std::string RegimeEspecialTributacaoToStr(TnfseRegimeEspecialTributacao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->regimeParaTexto) return (*it)->ganchos->regimeParaTexto(v);
    return Base::RegimeEspecialTributacaoToStr(v);
  }
  TnfseRegimeEspecialTributacao StrToRegimeEspecialTributacao(bool& ok, std::string_view s) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->textoParaRegime) return (*it)->ganchos->textoParaRegime(ok, s);
    return Base::StrToRegimeEspecialTributacao(ok, s);
  }
  std::string RegimeEspecialTributacaoDescricao(TnfseRegimeEspecialTributacao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->regimeDescricao)
        if (std::string d = (*it)->ganchos->regimeDescricao(v); !d.empty()) return d;
    return Base::RegimeEspecialTributacaoDescricao(v);
  }

  std::string ResponsavelRetencaoToStr(TnfseResponsavelRetencao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->responsavelParaTexto) return (*it)->ganchos->responsavelParaTexto(v);
    return Base::ResponsavelRetencaoToStr(v);
  }
  TnfseResponsavelRetencao StrToResponsavelRetencao(bool& ok, std::string_view s) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->textoParaResponsavel) return (*it)->ganchos->textoParaResponsavel(ok, s);
    return Base::StrToResponsavelRetencao(ok, s);
  }
  std::string CondicaoPagToStr(TnfseCondicaoPagamento v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->condicaoParaTexto) return (*it)->ganchos->condicaoParaTexto(v);
    return Base::CondicaoPagToStr(v);
  }
  TnfseCondicaoPagamento StrToCondicaoPag(bool& ok, std::string_view s) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->textoParaCondicao) return (*it)->ganchos->textoParaCondicao(ok, s);
    return Base::StrToCondicaoPag(ok, s);
  }
  std::string ResponsavelRetencaoDescricao(TnfseResponsavelRetencao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->responsavelDescricao) return (*it)->ganchos->responsavelDescricao(v);
    return Base::ResponsavelRetencaoDescricao(v);
  }


  void Configuracao() override {
    Base::Configuracao();
    for (const TProvedorDados_* p : FCadeia) Aplicar(p->configuracao);
  }
  std::string GetSchemaPath() override;
  // The batch's Id attribute: the identifier, the row's prefix ("Lote_" by
  // default) and the number.
  std::string GetIdLote(const std::string& lote) const override {
    if (!FPrefixoIdLote) return Base::GetIdLote(lote);
    const std::string& id = this->FConfigGeral.Identificador;
    return id.empty() ? std::string() : " " + id + "=\"" + *FPrefixoIdLote + lote + "\"";
  }
  void LerMensagensRetorno(const dfe::TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& lista,
                           const std::string& mensagem) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->mensagens) return (*it)->ganchos->mensagens(*this, n, r);
    Base::LerMensagensRetorno(n, r, lista, mensagem);
  }
  std::string NaturezaOperacaoDescricao(TnfseNaturezaOperacao v) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->naturezaDescricao)
        if (std::string d = (*it)->ganchos->naturezaDescricao(v); !d.empty()) return d;
    return Base::NaturezaOperacaoDescricao(v);
  }
  bool LerXML(const std::string& original, TNFSe& nfse, TtpXML& tipo, std::string& tratado) override {
    std::string xml = original;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->normalizar) xml = p->ganchos->normalizar(xml);
    const bool ok = Base::LerXML(xml, nfse, tipo, tratado);
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->leitura) p->ganchos->leitura(*this, tratado.empty() ? xml : tratado, nfse);
    return ok;
  }

 protected:
  std::unique_ptr<TNFSeWClass> CriarGeradorXml(TNFSe& nfse) override {
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend(); ++it)
      if ((*it)->ganchos && (*it)->ganchos->gerador) {
        auto w = (*it)->ganchos->gerador(nfse, *this);
        if (auto* g = dynamic_cast<Gerador*>(w.get())) AplicarOpcoes(*g, FCadeia, this->FConfigGeral.Params, FDados.classe);
        return w;
      }
    auto w = std::make_unique<TGeradorDados<Gerador>>(nfse, *this, *this, FCadeia);
    AplicarOpcoes(*w, FCadeia, this->FConfigGeral.Params, FDados.classe);
    return w;
  }
  // The reader learns the writer switches it shares (CodigoPaisISO).
  std::unique_ptr<TNFSeRClass> CriarLeitorXml(TNFSe& nfse) override {
    std::unique_ptr<TNFSeRClass> r;
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !r; ++it)
      if ((*it)->ganchos && (*it)->ganchos->leitor) r = (*it)->ganchos->leitor(nfse, *this);
    if (!r) r = Base::CriarLeitorXml(nfse);
    if (auto* v1 = dynamic_cast<TNFSeR_ABRASFv1*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';')) {
          if (d == "GruposNacionais=1") v1->GruposNacionais = true;
          else if (d == "LayoutFortaleza=1") v1->LayoutFortaleza = true;
        }
    if (auto* v2 = dynamic_cast<TNFSeR_ABRASFv2*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';')) {
          if (d.substr(0, 14) == "CodigoPaisISO=") v2->CodigoPaisISO = d.substr(14) == "1";
          else if (d.substr(0, 13) == "TribNacional=") v2->TribNacional = d.substr(13) == "1";
          else if (d == "GruposNacionais=1") v2->GruposNacionais = true;
          else if (d == "IBSCBSQuandoHouver=1") v2->LerIBSCBSNfse = v2->LerIBSCBSDeclaracao = true;
          else if (d == "IBSCBSDeclaracao=1") v2->LerIBSCBSNfse = v2->LerIBSCBSDeclaracao = true;
        }
    if (auto* v1 = dynamic_cast<TNFSeR_ABRASFv1*>(r.get()))
      for (const TProvedorDados_* p : FCadeia)
        for (std::string_view d : Partes(p->gerador, ';'))
          if (d == "PisCofinsValores=1") v1->LerCodigosEPisCofins = true;
    return r;
  }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void ValidarSchema(TNFSeWebserviceResponse& r, TMetodo m) override {
    bool semSchema = false;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->antesValidar) semSchema = p->ganchos->antesValidar(*this, r, m) || semSchema;
    if (r.Erros().Count() > 0) return;
    if (!semSchema) Base::ValidarSchema(r, m);
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->envio) p->ganchos->envio(*this, r, m);
  }
  void Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->antesPreparo) p->ganchos->antesPreparo(*this, s, r);
    if (r.Erros().Count() > 0) return;
    bool feito = false;
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !feito; ++it)
      if ((*it)->ganchos && (*it)->ganchos->preparar) feito = (*it)->ganchos->preparar(*this, s, r);
    if (!feito) Base::Preparar(s, r);
    if (r.Erros().Count() > 0) return;
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->preparo) p->ganchos->preparo(*this, s, r);
  }
  void TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) override {
    bool feito = false;
    for (auto it = FCadeia.rbegin(); it != FCadeia.rend() && !feito; ++it)
      if ((*it)->ganchos && (*it)->ganchos->retorno && (*it)->ganchos->retorno(*this, s, r)) feito = true;
    if (!feito) Base::TratarRetorno(s, r);
    for (const TProvedorDados_* p : FCadeia)
      if (p->ganchos && p->ganchos->aposRetorno) p->ganchos->aposRetorno(*this, s, r);
  }

 private:
  TContextoRow Contexto() const {
    const TWebserviceInfo& w = this->FConfigGeral.Ambiente == dfe::taHomologacao ? this->FConfigWebServices.Homologacao
                                                                                 : this->FConfigWebServices.Producao;
    return {w.NameSpace, w.XMLNameSpace, w.SoapAction, this->FConfigGeral.Ambiente == dfe::taProducao,
            this->FConfigWebServices.Producao.XMLNameSpace, &this->FConfigGeral.Params};
  }
  void Aplicar(std::string_view deltas);
  const TProvedorDados_& FDados;
  std::vector<const TProvedorDados_*> FCadeia;
  const TWebserviceDados* FWebservice = nullptr;
  bool FPastaSchemaMunicipio = false;
  bool FPastaSchemaIBGE = false;  // the municipality's folder, no environment below it
  bool FPastaSchemaAmbiente = false;  // the environment's folder, no municipality above it
  std::optional<std::string> FPrefixoIdLote;
};

template <class Base, class Gerador>
void TProvedorPorDados<Base, Gerador>::Aplicar(std::string_view deltas) {
  auto bool_ = [](std::string_view v) { return v == "1" || v == "true"; };
  const TAjustaveis alvo{this->FConfigGeral, this->FConfigAssinar, this->FConfigMsgDados, this->FConfigWebServices,
                         this->FConfigSchemas, [this](const std::string& x) { this->SetNomeXSD(x); }};
  const std::pair<std::string_view, bool*> kPastas[] = {{"PastaSchemaMunicipio", &FPastaSchemaMunicipio},
                                                        {"PastaSchemaIBGE", &FPastaSchemaIBGE},
                                                        {"PastaSchemaAmbiente", &FPastaSchemaAmbiente}};
  for (std::string_view d : Partes(deltas, ';')) {
    const size_t eq = d.find('=');
    std::string_view k = d.substr(0, eq);
    const std::string_view v = eq == std::string_view::npos ? std::string_view{} : d.substr(eq + 1);
    if (const size_t q = k.find('?'); q != std::string_view::npos) {
      std::string_view cond = k.substr(q + 1);
      k = k.substr(0, q);
      const bool negada = !cond.empty() && cond.front() == '!';
      if (negada) cond.remove_prefix(1);
      const auto& params = this->FConfigGeral.Params;
      const size_t dp = cond.find(':');
      const bool tem = dp == std::string_view::npos ? params.TemParametro(cond)
                                                    : params.ParamTemValor(cond.substr(0, dp), cond.substr(dp + 1));
      if (tem == negada) continue;
      // A web-service row chosen by a parameter's value takes that value exactly.
      if (k == "Webservice" && dp != std::string_view::npos && !negada &&
          texto::TrimFisc(params.ValorParametro(cond.substr(0, dp))) != cond.substr(dp + 1))
        continue;
    }
    if (AplicarAjusteComum(alvo, k, v)) continue;
    bool feito = false;
    for (const auto& [nome, campo] : kPastas)
      if (nome == k) *campo = bool_(v), feito = true;
    if (feito) continue;
    if (k == "XmlNameSpace") {
      this->SetXmlNameSpace(Preencher(v, Contexto())), feito = true;
    } else if (k == "Cabecalho") {
      this->FConfigMsgDados.DadosCabecalho = this->GerarCabecalho(Preencher(v, Contexto())), feito = true;
    } else if (k == "PrefixoIdLote") {
      FPrefixoIdLote = std::string(v), feito = true;
    } else if (k.substr(0, 6) == "xmlns.") {
      // The namespace of one message ("xmlns.LoteRps=...").
      if (TDocElement* e = ElementoMsg(this->FConfigMsgDados, k.substr(6))) e->xmlns = Preencher(v, Contexto()), feito = true;
    } else if (k == "Webservice") {
      // Another web-service row (a body form chosen by the Params).
      if (const TWebserviceDados* w = WebserviceDados(v)) FWebservice = w, feito = true;
    } else if (k == "OrdemData") {
      // The order of the dates in the vendor's answers (ABRASF 2 family).
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) {
        static constexpr std::pair<std::string_view, TOrdemData> kOrdens[] = {
            {"DiaMesAno", TOrdemData::DiaMesAno}, {"MesDiaAno", TOrdemData::MesDiaAno}, {"AnoMesDia", TOrdemData::AnoMesDia}};
        for (const auto& [n, o] : kOrdens)
          if (n == v) this->FOrdemData = o, feito = true;
      }
    } else if (k == "CodigosAlerta") {
      // Codes the vendor sends as notices (ABRASF 2 family).
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2Dados, Base>) {
        this->FCodigosAlerta.clear();
        for (std::string_view c : Partes(v, ',')) this->FCodigosAlerta.emplace_back(c);
        feito = true;
      }
    } else if (k == "LerCodigosNacionais") {
      if constexpr (std::is_base_of_v<TFiscNFSeProviderABRASFv2, Base>) this->FLerCodigosNacionais = bool_(v), feito = true;
    } else if (k == "LinkProducao") {
      // The vendor's link template as a path (and query) on the host of the
      // production web service, unless the settings give a link of their
      // own; no service URL, no link.
      feito = true;
      auto& e = this->FConfigWebServices.Producao;
      if (!e.LinkURL.empty()) continue;
      std::string url;
      for (const std::string* u : {&e.Recepcionar, &e.RecepcionarSincrono, &e.GerarNFSe, &e.CancelarNFSe})
        if (url.empty()) url = texto::TrimFisc(*u);
      const size_t esquema = url.find("://");
      if (esquema == std::string::npos || esquema == 0) continue;
      const size_t barra = url.find_first_of("/?#", esquema + 3);
      const std::string origem = url.substr(0, barra);
      if (origem.size() > esquema + 3) e.LinkURL = origem + std::string(v);
    }
    if (!feito) throw std::logic_error(std::string(FDados.classe) + ": ajuste desconhecido " + std::string(d));
  }
}

template <class Base, class Gerador>
std::string TProvedorPorDados<Base, Gerador>::GetSchemaPath() {
  std::string p = Base::GetSchemaPath();
  auto barra = [](std::string s) {
    s = texto::TrimFisc(s);
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return s;
  };
  if (FPastaSchemaAmbiente)
    return barra(barra(p) + (this->FConfigGeral.Ambiente == dfe::taProducao ? "Producao" : "Homologacao"));
  if (!FPastaSchemaMunicipio && !FPastaSchemaIBGE) return p;
  p = barra(p + this->FConfigGeral.CodIBGE);
  if (!FPastaSchemaMunicipio) return p;
  return barra(p + (this->FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologacao" : "Producao"));
}

template <class Base, class Gerador>
std::unique_ptr<TFiscNFSeXWebservice> TProvedorPorDados<Base, Gerador>::CriarWebservice(TMetodo m) {
  const std::string url = this->GetWebServiceURL(m);
  if (url.empty())
    throw dfe::EFiscDFeException(std::string("Não informado a URL de ") +
                                 (this->FConfigGeral.Ambiente == dfe::taHomologacao ? "Homologação" : "Produção") +
                                 ", favor entrar em contato com a Prefeitura ou Provedor.");
  const TWebserviceDados& w = *FWebservice;
  switch (w.transporte) {
    case TTransporte::Soap11:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap11>>(this->FAOwner, m, url, "POST",
                                                                                    "text/xml", w, Contexto());
    case TTransporte::Soap12:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap12>>(
          this->FAOwner, m, url, "POST", "application/soap+xml", w, Contexto());
    case TTransporte::Misto1:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceMisto1>>(this->FAOwner, m, url, "POST",
                                                                                    "text/xml", w, Contexto());
    case TTransporte::Multi1:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceMulti1>>(
          this->FAOwner, m, url, "POST", "application/x-www-form-urlencoded", w, Contexto());
    case TTransporte::Rest:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceRest>>(
          this->FAOwner, m, url, "POST", "application/json", w, Contexto());
  }
  return nullptr;
}

}  // namespace

namespace {
bool Verdadeiro(std::string_view v) { return v == "1" || v == "true"; }
}  // namespace

bool AplicarAjusteComum(const TAjustaveis& a, std::string_view k, std::string_view v) {
  auto& g = a.geral;
  auto& au = g.Autenticacao;
  auto& sd = g.ServicosDisponibilizados;
  struct TChave {
    std::string_view nome;
    bool* campo;
  };
  const TChave kBools[] = {
      {"UseCertificateHTTP", &g.UseCertificateHTTP},
      {"UseAuthorizationHeader", &g.UseAuthorizationHeader},
      {"RequerCertificado", &au.RequerCertificado},
      {"RequerLogin", &au.RequerLogin},
      {"RequerChaveAcesso", &au.RequerChaveAcesso},
      {"RequerChaveAutorizacao", &au.RequerChaveAutorizacao},
      {"RequerFraseSecreta", &au.RequerFraseSecreta},
      {"EnviarLoteAssincrono", &sd.EnviarLoteAssincrono},
      {"EnviarLoteSincrono", &sd.EnviarLoteSincrono},
      {"EnviarUnitario", &sd.EnviarUnitario},
      {"GerarNSLoteRps", &a.msgDados.GerarNSLoteRps},
      {"GerarPrestadorLoteRps", &a.msgDados.GerarPrestadorLoteRps},
      {"UsarNumLoteConsLote", &a.msgDados.UsarNumLoteConsLote},
      {"ConsultaNFSe", &g.ConsultaNFSe},
      {"ConsultaLote", &g.ConsultaLote},
      {"CancPreencherMotivo", &g.CancPreencherMotivo},
      {"ConsultarFaixaNfse", &sd.ConsultarFaixaNfse},
      {"ConsultarLote", &sd.ConsultarLote},
      {"ConsultarRps", &sd.ConsultarRps},
      {"ConsultarNfse", &sd.ConsultarNfse},
      {"ConsultarSeqRps", &sd.ConsultarSeqRps},
      {"ConsultarServicoPrestado", &sd.ConsultarServicoPrestado},
      {"ConsultarServicoTomado", &sd.ConsultarServicoTomado},
      {"SubstituirNfse", &sd.SubstituirNfse},
      {"ConsultarLote", &sd.ConsultarLote},
      {"CancelarNfse", &sd.CancelarNfse},
      {"GerarToken", &sd.GerarToken},
      {"PermiteTagOutrasInformacoes", &g.Particularidades.PermiteTagOutrasInformacoes},
      {"PermiteMaisDeUmServico", &g.Particularidades.PermiteMaisDeUmServico},
      {"AtendeReformaTributaria", &g.Particularidades.AtendeReformaTributaria},
      {"DetalharServico", &g.DetalharServico},
      {"CancPreencherMotivo", &g.CancPreencherMotivo},
      {"CancPreencherCodVerificacao", &g.CancPreencherCodVerificacao},
      {"CancPreencherSerieNfse", &g.CancPreencherSerieNfse},
      {"CancelarNfse", &sd.CancelarNfse},
      {"ConsultarLoteNfse", &sd.ConsultarLote},
      {"ConsultarLinkNfse", &sd.ConsultarLinkNfse},
      {"ImprimirOptanteSN", &g.ImprimirOptanteSN},
      {"ConsultaLote", &g.ConsultaLote},
      {"ConsultaSitLote", &g.ConsultaSitLote},
      {"TestarEnvio", &sd.TestarEnvio},
      {"ServicoConsultarSituacao", &sd.ConsultarSituacao},
      {"ObterDANFSE", &sd.ObterDANFSE},
  };
  struct TAssinar {
    std::string_view nome;
    bool TConfigAssinar::*campo;
  };
  static constexpr TAssinar kAssinar[] = {
      {"Rps", &TConfigAssinar::Rps},
      {"LoteRps", &TConfigAssinar::LoteRps},
      {"ConsultarSituacao", &TConfigAssinar::ConsultarSituacao},
      {"ConsultarLote", &TConfigAssinar::ConsultarLote},
      {"ConsultarNFSeRps", &TConfigAssinar::ConsultarNFSeRps},
      {"ConsultarNFSe", &TConfigAssinar::ConsultarNFSe},
      {"ConsultarNFSePorFaixa", &TConfigAssinar::ConsultarNFSePorFaixa},
      {"ConsultarNFSeServicoPrestado", &TConfigAssinar::ConsultarNFSeServicoPrestado},
      {"ConsultarNFSeServicoTomado", &TConfigAssinar::ConsultarNFSeServicoTomado},
      {"CancelarNFSe", &TConfigAssinar::CancelarNFSe},
      {"RpsGerarNFSe", &TConfigAssinar::RpsGerarNFSe},
      {"LoteGerarNFSe", &TConfigAssinar::LoteGerarNFSe},
      {"RpsSubstituirNFSe", &TConfigAssinar::RpsSubstituirNFSe},
      {"SubstituirNFSe", &TConfigAssinar::SubstituirNFSe},
      {"ConsultarLinkNFSe", &TConfigAssinar::ConsultarLinkNFSe},
  };
  bool feito = false;
  for (const auto& b : kBools)
    if (b.nome == k) *b.campo = Verdadeiro(v), feito = true;
  if (feito) return true;
  if (k == "ModoEnvio") {
    static constexpr std::pair<std::string_view, TmodoEnvio> kModos[] = {
        {"meLoteAssincrono", meLoteAssincrono}, {"meLoteSincrono", meLoteSincrono}, {"meUnitario", meUnitario}};
    for (const auto& [n, m] : kModos)
      if (n == v) g.ModoEnvio = m, feito = true;
  } else if (k == "VersaoDados") {
    a.webServices.VersaoDados = std::string(v), feito = true;
  } else if (k == "VersaoAtrib") {
    a.webServices.VersaoAtrib = std::string(v), feito = true;
  } else if (k == "XSD") {
    a.nomeXSD(std::string(v)), feito = true;
  } else if (k == "Validar") {
    a.schemas.Validar = Verdadeiro(v), feito = true;
  } else if (k == "QuebradeLinha") {
    // "%3B" and "{pv}" stand for the ";" that separates the deltas.
    a.geral.QuebradeLinha =
        Substituir(Substituir(Substituir(std::string(v), "%3B", ";"), "{pv}", ";"), "{CRLF}", "\r\n"), feito = true;
  } else if (k == "NumMaxRpsGerar") {
    a.geral.NumMaxRpsGerar = std::stoi(std::string(v)), feito = true;
  } else if (k == "NumMaxRpsEnviar") {
    a.geral.NumMaxRpsEnviar = std::stoi(std::string(v)), feito = true;
  } else if (k.substr(0, 10) == "FormatoArq") {
    // The extensions of the saved copies ("FormatoArqRetorno=tfaJson").
    static constexpr std::pair<std::string_view, TFormatoArq> kFormatos[] = {
        {"tfaXml", tfaXml}, {"tfaJson", tfaJson}, {"tfaTxt", tfaTxt}};
    const std::pair<std::string_view, TFormatoArq*> kCampos[] = {
        {"FormatoArqEnvio", &g.FormatoArqEnvio},
        {"FormatoArqRetorno", &g.FormatoArqRetorno},
        {"FormatoArqEnvioSoap", &g.FormatoArqEnvioSoap},
        {"FormatoArqRetornoSoap", &g.FormatoArqRetornoSoap},
        {"FormatoArqRecibo", &g.FormatoArqRecibo}};
    for (const auto& [n, campo] : kCampos)
      if (n == k)
        for (const auto& [nf, f] : kFormatos)
          if (nf == v) *campo = f, feito = true;
  } else if (k == "AtribVerLote") {
    a.webServices.AtribVerLote = std::string(v), feito = true;
  } else if (k == "Identificador") {
    a.geral.Identificador = std::string(v), feito = true;
  } else if (k == "IncluirURI") {
    a.assinar.IncluirURI = Verdadeiro(v), feito = true;
  } else if (k == "IdSignatureValue") {
    // The Signature element's Id: this text and the signed element's identifier after its first "_".
    a.assinar.IdSignatureValue = std::string(v), feito = true;
  } else if (k == "ConsultaPorFaixaPreencherNumNfseFinal") {
    a.geral.ConsultaPorFaixaPreencherNumNfseFinal = Verdadeiro(v), feito = true;
  } else if (k == "FormatoArqRetorno") {
    // The answers' copies as JSON (both the message and the SOAP copy).
    const TFormatoArq f = v == "tfaJson" ? tfaJson : tfaXml;
    g.FormatoArqRetorno = g.FormatoArqRetornoSoap = f, feito = true;
  } else if (k == "DadosCabecalho") {
    a.msgDados.DadosCabecalho = std::string(v), feito = true;
  } else if (k.substr(0, 12) == "InfElemento.") {
    if (TDocElement* e = ElementoMsg(a.msgDados, k.substr(12))) e->InfElemento = std::string(v), feito = true;
  } else if (k.substr(0, 12) == "DocElemento.") {
    if (TDocElement* e = ElementoMsg(a.msgDados, k.substr(12))) e->DocElemento = std::string(v), feito = true;
  } else if (k == "Prefixo") {
    a.msgDados.Prefixo = std::string(v), feito = true;
  } else if (k == "PrefixoTS") {
    a.msgDados.PrefixoTS = std::string(v), feito = true;
  } else if (k.substr(0, 4) == "XSD.") {
    // The schema file of one service ("XSD.Recepcionar=...").
    if (std::string* x = SchemaDe(a.schemas, k.substr(4))) *x = std::string(v), feito = true;
  } else if (k == "LoteRpsSincrono.DocElemento") {
    a.msgDados.LoteRpsSincrono.DocElemento = std::string(v), feito = true;
  } else if (k == "NaoAssinar" || k == "Assinar") {
    // The provider's choice only when the component leaves it to the provider;
    // NaoAssinar: a follower's messages its base signs and it does not.
    feito = true;
    if (a.assinar.Assinaturas != taConfigProvedor) return true;
    const bool assinar = k == "Assinar";
    for (std::string_view n : Partes(v, ',')) {
      bool achou = false;
      for (const auto& s : kAssinar)
        if (s.nome == n) a.assinar.*s.campo = assinar, achou = true;
      if (!achou) throw std::logic_error("assinatura desconhecida: " + std::string(n));
    }
  }
  return feito;
}


IFiscNFSeXProviderPtr CriarProvedor(std::string_view classe, IFiscNFSeX& owner) {
  // The classes with a layout of their own.
  if (auto p = CriarProvedorProprio(classe, owner)) return p;
  // The own APIs carrying the national DPS.
  if (auto p = CriarProvedorApiPropria(classe, owner)) return p;
  const TProvedorDados* d = ProvedorDados(classe);
  if (!d) return nullptr;
  std::shared_ptr<TFiscNFSeXProvider> p;
  if (CadeiaDe(*d).front()->base == "ABRASFv1")
    p = std::make_shared<TProvedorPorDados<TFiscNFSeProviderABRASFv1, TNFSeW_ABRASFv1>>(owner, *d);
  else
    p = std::make_shared<TProvedorPorDados<TFiscNFSeProviderABRASFv2Dados, TNFSeW_ABRASFv2>>(owner, *d);
  p->Configuracao();
  return p;
}

// A row's web service for a provider of a class of its own.
std::unique_ptr<TFiscNFSeXWebservice> CriarWebserviceDaLinha(const TWebserviceDados& w, IFiscNFSeX& o,
                                                            IFiscNFSeXProvider& p, TMetodo m,
                                                            const std::string& url) {
  const TConfigGeral& g = p.ConfigGeral();
  const TConfigWebServices& ws = p.ConfigWebServices();
  const TWebserviceInfo& i = g.Ambiente == dfe::taHomologacao ? ws.Homologacao : ws.Producao;
  TContextoRow c{i.NameSpace, i.XMLNameSpace, i.SoapAction, g.Ambiente == dfe::taProducao, ws.Producao.XMLNameSpace,
                 &g.Params};
  switch (w.transporte) {
    case TTransporte::Soap11:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap11>>(o, m, url, "POST", "text/xml", w,
                                                                                    std::move(c));
    case TTransporte::Soap12:
      return std::make_unique<TFiscNFSeXWebserviceDados<TFiscNFSeXWebserviceSoap12>>(o, m, url, "POST",
                                                                                    "application/soap+xml", w,
                                                                                    std::move(c));
    default: throw std::logic_error("transporte sem classe própria: " + std::string(w.classe));
  }
}

}  // namespace quinvo::nfse::provedores
