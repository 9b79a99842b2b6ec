#include "nfse/providers/provider_dados.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>
#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/model/code_tables.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/provider_abrasf1.h"
#include "nfse/abrasf/provider_abrasf2.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout.h"
#include "nfse/providers/provider_dados_internal.h"

namespace quinvo::nfse::provedores {

using namespace dados_internal;

namespace {

namespace texto = dfe::texto;

constexpr const char* kDeclaracaoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

bool EhXml(const std::string& s) {
  const size_t a = s.find('<');
  return a != std::string::npos && s.find('>', a) != std::string::npos;
}

}  // namespace

std::string Limpar(std::string_view cadeia, const std::string& resposta,
                   const std::function<std::string(const std::string&)>& body) {
  std::string s = resposta;
  for (std::string_view passo : Partes(cadeia, ',')) {
    if (passo == "E" || passo == "ED" || passo == "EDP") {
      s = body(s);
      s = TrocarEntidadesHtml(std::move(s), true);
      if (passo != "E") s = RetirarDeclaracaoXml(s, false);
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
          texto::EscaparXml(TrocarEntidadesHtml(m, true)) +
          "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
      return dfe::RemoverQuebrasDeLinha(s);
    } else if (passo == "TextMessage" || passo == "TextAsMessage") {
      // A text that is no XML (after its declaration) is the one message
      // of a list under the root "a", and the chain ends.
      const std::string sem = RetirarDeclaracaoXml(s, false);
      if (!sem.empty() && EhXml(sem)) continue;
      if (sem.empty()) continue;
      return "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" +
             texto::EscaparXml(TrocarEntidadesHtml(sem, true)) +
             "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
    } else if (passo == "CenterH1") {
      // An error page (a centred block, "<center") becomes a message list
      // of its first h1's content, as it stands. The word "center" in the
      // text of a vendor's answer (a "data center" in a description) leaves
      // the answer alone.
      if (s.find("<center") == std::string::npos) continue;
      s = "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>" + ExtrairTagXml(s, "h1", false, true) +
          "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
    } else if (passo == "NFOnline") {
      // NFOnline's own cleaning (its JSON and bare texts as messages), the
      // body extracted inside it; the chain ends.
      return LimparRespostaNFOnline(s, body);
    } else if (passo == "Body") {
      s = body(s);
    } else if (passo == "Entities") {
      s = TrocarEntidadesHtml(std::move(s), true);
    } else if (passo == "Declaration") {
      s = RetirarDeclaracaoXml(s, false);
    } else if (passo == "Declarations") {
      s = RetirarDeclaracaoXml(s, true);
    } else if (passo == "Utf8Declaration") {
      s = ConverterXmlParaUtf8(s);
    } else if (passo == "InsertDeclaration") {
      s = InserirDeclaracaoXml(s, kDeclaracaoUtf8);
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
    } else if (passo == "Accents") {
      // Accented letters to plain ones; anything outside printable ASCII, LF, CR and BS a blank.
      s = texto::RetirarAcentos(s);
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

namespace {

// A municipality's parameter that names a host: a host name's characters
// only; with `uri` the start of an address or a namespace: a URI's
// unreserved characters, ":" and "/" too.
std::string ParametroSeguro(const TContextoRow& c, const std::string& chave, bool uri) {
  std::string v = c.params ? c.params->ValorParametro(chave) : std::string();
  std::erase_if(v, [uri](char ch) {
    const bool host = std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '.';
    return !(host || (uri && (ch == '_' || ch == '~' || ch == ':' || ch == '/')));
  });
  return v;
}

}  // namespace

std::string LerAliasCidade(const TContextoRow& c) {
  return c.producao ? ParametroSeguro(c, "AliasCidade", false) : "teste";
}

std::string MontarURL(const TContextoRow& c) { return c.NameSpace; }

std::string Preencher(std::string_view modelo, const TContextoRow& c, const std::string& op,
                      const std::string& acao) {
  std::string s(modelo);
  s = Substituir(std::move(s), "{AliasCidade}", LerAliasCidade(c));
  // {Param:<key>} names a host: nothing else than a host name's characters;
  // {ParamUri:<key>} the start of an address or a namespace: a URI's
  // unreserved characters, ":" and "/".
  for (const bool uri : {false, true}) {
    const std::string marca = uri ? "{ParamUri:" : "{Param:";
    for (size_t a; (a = s.find(marca)) != std::string::npos;) {
      const size_t fim = s.find('}', a);
      if (fim == std::string::npos) break;
      const std::string v = ParametroSeguro(c, s.substr(a + marca.size(), fim - a - marca.size()), uri);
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
  s = Substituir(std::move(s), "{NameSpace}", MontarURL(c));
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
  s = Substituir(std::move(s), "{abrasfxsd}", kNameSpaceABRASFv2);
  s = Substituir(std::move(s), "{abrasf}", kNameSpaceWSABRASFv2);
  return s;
}


namespace dados_internal {

std::vector<std::string> CaminhoResposta(const std::vector<std::string>& r, const TContextoRow& c) {
  std::vector<std::string> v;
  for (const std::string& e : r) {
    // "<name>?<key>=<n>": the step only when the municipality's parameter,
    // read as a whole number (0 when absent or not one), is n.
    if (const size_t q = e.find('?'); q != std::string::npos) {
      const size_t igual = e.find('=', q);
      if (igual == std::string::npos) throw std::logic_error("passo condicional sem \"=\": " + e);
      const std::string valor =
          texto::TrimFisc(c.params ? c.params->ValorParametro(e.substr(q + 1, igual - q - 1)) : std::string());
      long long n = 0;
      if (std::from_chars(valor.data(), valor.data() + valor.size(), n).ptr != valor.data() + valor.size()) n = 0;
      if (std::to_string(n) == e.substr(igual + 1)) v.push_back(e.substr(0, q));
      continue;
    }
    if (e.find("{Param:") == std::string::npos) {
      v.push_back(e);
    } else if (std::string p = Preencher(e, c); !p.empty()) {
      v.push_back(std::move(p));
    }
  }
  return v;
}

}  // namespace dados_internal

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
    std::string corpo = Substituir(sufixo, "{interno}", LerConteudoElemento(dados, raiz));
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

}  // namespace quinvo::nfse::provedores
