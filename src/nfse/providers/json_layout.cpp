#include "nfse/providers/json_layout.h"

#include <charconv>
#include <cmath>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "platform/base/text.h"

namespace quinvo::nfse::json_layout {

namespace texto = dfe::texto;

namespace {
bool Vazio(const TValorMembro& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return s->empty();
  if (const auto* i = std::get_if<long long>(&v)) return *i == 0;
  return std::get<double>(v) == 0;
}
const Json* Membro(const Json& o, std::string_view nome) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(nome);
  return it == o.end() ? nullptr : &*it;
}
}  // namespace

void Adicionar(Json& o, std::span<const TMembro> membros, const void* ctx) {
  for (const TMembro& m : membros) {
    if (m.quando && !m.quando(ctx)) continue;
    const TValorMembro v = m.valor(ctx);
    if (!m.sempre && Vazio(v)) continue;
    switch (m.tipo) {
      case jmTexto:
        if (const auto* s = std::get_if<std::string>(&v)) o[m.nome] = *s;
        else if (const auto* i = std::get_if<long long>(&v)) o[m.nome] = std::to_string(*i);
        else o[m.nome] = texto::TrimFisc(std::to_string(std::get<double>(v)));
        break;
      case jmInteiro:
        if (const auto* i = std::get_if<long long>(&v)) o[m.nome] = *i;
        else if (const auto* d = std::get_if<double>(&v)) o[m.nome] = std::llround(*d);
        else o[m.nome] = InteiroDe(std::get<std::string>(v), 0);
        break;
      case jmNumero:
        // The one number form: the decimal as the JSON library writes it.
        if (const auto* d = std::get_if<double>(&v)) o[m.nome] = *d;
        else if (const auto* i = std::get_if<long long>(&v)) o[m.nome] = static_cast<double>(*i);
        else o[m.nome] = 0.0;
        break;
    }
  }
}

std::string Compacto(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string SemDeclaracaoJson(const std::string& t) {
  const size_t a = t.find("<?");
  if (a == std::string::npos) return t;
  const size_t b = t.find("?>", a);
  if (b == std::string::npos) return t;
  return t.substr(0, a) + t.substr(b + 2);
}

bool EhJson(std::string_view t) {
  const std::string s = texto::TrimFisc(t);
  return s.size() >= 2 && ((s.front() == '{' && s.back() == '}') || (s.front() == '[' && s.back() == ']'));
}

Json Ler(const std::string& t) {
  if (t.size() > kMaxJson) throw EFiscNFSeException("Documento JSON maior que o permitido.");
  Json j = Json::parse(SemDeclaracaoJson(t), nullptr, false);
  if (j.is_discarded()) throw EFiscNFSeException("Documento JSON inválido.");
  return j;
}

long long InteiroDe(std::string_view t, long long padrao) {
  const std::string s = texto::TrimFisc(t);
  long long v = 0;
  const char* fim = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), fim, v);
  return s.empty() || ec != std::errc() || p != fim ? padrao : v;
}

std::string TextoSimples(const std::string& s) {
  std::string t = texto::RetirarAcentos(s);
  for (char& ch : t) {
    const auto u = static_cast<unsigned char>(ch);
    if ((u < 32 || u > 126) && u != 8 && u != 10 && u != 13) ch = ' ';
  }
  return t;
}

std::string ExtrairElemento(const std::string& xml, std::string_view nome) {
  for (size_t p = 0; (p = xml.find(nome, p)) != std::string::npos; p += nome.size()) {
    const size_t fim = p + nome.size();
    if (fim >= xml.size() || (xml[fim] != '>' && xml[fim] != ' ' && xml[fim] != '/')) continue;
    // "<" or "<prefix:" just before the name.
    size_t lt = p;
    while (lt > 0 && xml[lt - 1] != '<' && xml[lt - 1] != '>' && xml[lt - 1] != ' ') --lt;
    if (lt == 0 || xml[lt - 1] != '<') continue;
    const std::string prefixo = xml.substr(lt, p - lt);
    if (!prefixo.empty() && (prefixo.back() != ':' || prefixo.front() == '/')) continue;
    const std::string fecha = "</" + prefixo + std::string(nome) + ">";
    const size_t f = xml.find(fecha, fim);
    if (f == std::string::npos) return {};
    return xml.substr(lt - 1, f + fecha.size() - (lt - 1));
  }
  return {};
}

std::string PrimeirosCaracteres(const std::string& s, size_t n) { return std::string(text::FirstChars(s, n)); }

std::string Texto(const Json& o, std::string_view nome) {
  const Json* m = Membro(o, nome);
  if (!m || m->is_null()) return {};
  if (m->is_string()) return m->get<std::string>();
  if (m->is_number_integer()) return std::to_string(m->get<long long>());
  if (m->is_number() || m->is_boolean()) return m->dump();
  return {};
}

long long Inteiro(const Json& o, std::string_view nome, long long padrao) {
  const Json* m = Membro(o, nome);
  if (!m) return padrao;
  if (m->is_number_integer()) return m->get<long long>();
  if (m->is_number_float()) return std::llround(m->get<double>());
  if (m->is_string()) return InteiroDe(m->get<std::string>(), padrao);
  return padrao;
}

double Numero(const Json& o, std::string_view nome) {
  const Json* m = Membro(o, nome);
  if (!m) return 0;
  if (m->is_number()) return m->get<double>();
  if (!m->is_string()) return 0;
  std::string s = texto::TrimFisc(m->get<std::string>());
  for (char& c : s)
    if (c == ',') c = '.';
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size() ? v : 0;
}

const Json* Objeto(const Json& o, std::string_view nome) {
  const Json* m = Membro(o, nome);
  return m && m->is_object() ? m : nullptr;
}
const Json* Lista(const Json& o, std::string_view nome) {
  const Json* m = Membro(o, nome);
  return m && m->is_array() ? m : nullptr;
}
bool Tem(const Json& o, std::string_view nome) { return Membro(o, nome) != nullptr; }

void LerCamposLidos(const Json& o, std::span<const TCampoLido> campos, TNFSe& nota) {
  for (const TCampoLido& c : campos) {
    if (c.decimal) c.decimal(nota) = Numero(o, c.tag);
    else if (c.regra) c.regra(nota, Texto(o, c.tag));
    else c.texto(nota) = Texto(o, c.tag);
  }
}

TDateTime DataIso(const std::string& t) {
  try {
    return LerTextoDataHora(t);
  } catch (const std::exception&) {
    return {};
  }
}

// ---- the document's tree as data ----------------------------------------------

Json ObjetoJson(std::span<const TMembro> membros, const void* ctx) {
  Json o = Json::object();
  Adicionar(o, membros, ctx);
  return o;
}

Json ObjetoJson(const TObjetoJson& o, const void* ctx) {
  Json j = ObjetoJson(o.membros, ctx);
  AdicionarObjetos(j, o.objetos, ctx);
  return j;
}

void AdicionarObjetos(Json& o, std::span<const TObjetoJson> objetos, const void* ctx) {
  for (const TObjetoJson& x : objetos) o[x.nome] = ObjetoJson(x, ctx);
}

}  // namespace quinvo::nfse::json_layout

namespace quinvo::nfse {

void TJsonLayoutProvider::PrepararEmitir(TNFSeEmiteResponse& r) {
  auto& notas = FAOwner.NotasFiscais();
  const int n = notas.Count();
  if (!ConferirLoteRps(r, n, true, false)) return;
  std::string lista;
  for (int i = 0; i < n; ++i) {
    TNotaFiscal& nota = notas.Items(i);
    nota.GerarXML();
    // Its line breaks as the vendor wants them (none by the base's rule).
    nota.XmlRps = ConverterQuebraDeLinha(nota.XmlRps, "");
    if (FAOwner.ConfiguracoesNFSe().Arquivos().Salvar) {
      const std::string real = nota.XmlRps;
      for (const std::string& s : SegredosDoDocumento())
        if (!s.empty()) nota.XmlRps = dfe::texto::Substituir(nota.XmlRps, s, "********");
      nota.GravarXML({}, {}, txmlRPS);
      nota.XmlRps = real;
    }
    lista += EnvolverRps(nota.XmlRps);
  }
  TNFSeParamsResponse p;
  p.Xml = lista;
  GerarMsgDadosEmitir(r, p);
}

void TJsonLayoutProvider::LerRespostaJson(TNFSeWebserviceResponse& r,
                                          const std::function<void(const json_layout::Json&)>& ler) {
  if (r.ArquivoRetorno.empty()) {
    r.AdicionarErro("X201", "WebService retornou um XML vazio.");
    return;
  }
  if (!json_layout::EhJson(r.ArquivoRetorno)) {
    r.AdicionarErro("X212", "Não foi retornado nenhum JSON.", r.ArquivoRetorno);
    return;
  }
  try {
    ler(json_layout::Ler(r.ArquivoRetorno));
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace quinvo::nfse
