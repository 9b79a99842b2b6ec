// NFOnline's hooks (hooks.h): its answers cleaned into one document, its
// message list and its notes.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"

namespace quinvo::nfse::provedores {

namespace {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;

std::string SemDeclaracao(std::string s) {
  const size_t a = s.find("<?");
  if (a == std::string::npos) return s;
  const size_t b = s.find("?>", a);
  return b == std::string::npos ? s : s.substr(0, a) + s.substr(b + 2);
}

std::string Mensagem(const std::string& codigo, const std::string& texto_) {
  return "<retorno><mensagem><codigo>" + texto::EscaparXml(codigo) + "</codigo><Mensagem>" + texto::EscaparXml(texto_) +
         "</Mensagem><Correcao></Correcao></mensagem></retorno>";
}

}  // namespace

std::string LimparRespostaNFOnline(const std::string& resposta) {
  if (resposta.find("%PDF-") != std::string::npos) return {};
  std::string s = texto::Utf8Valido(resposta) ? resposta : texto::Win1252ParaUtf8(resposta);
  s = SemDeclaracao(std::move(s));
  if (s.find("{\"") != std::string::npos && s.find("\":\"") != std::string::npos) {
    const nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    auto campo = [&](const char* nome) -> std::string {
      if (!j.is_object() || !j.contains(nome)) return {};
      const auto& v = j[nome];
      return v.is_string() ? v.get<std::string>() : v.is_null() ? std::string() : v.dump();
    };
    // The values are text of the document: entities decoded, then escaped.
    return Mensagem(DecodificarEntidades(campo("status")), DecodificarEntidades(campo("detalhes")));
  }
  if (s.find('<') == std::string::npos || s.find('>') == std::string::npos)
    s = Mensagem("", s);
  s = DecodificarEntidades(std::move(s));
  s = SemDeclaracao(std::move(s));
  s = dfe::RemoverEspacosEntreTags(s);
  s = dfe::RemoverQuebrasDeLinha(s);
  s = texto::Substituir(s, "&", "&amp;");
  return texto::TrimFisc(s);
}

void MensagensNFOnline(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  if (!raiz) return;
  const bool autorizada = Texto(raiz, "situacao_codigo_nfse") == "1";
  for (const TFiscXmlNode* m : raiz->Childrens()) {
    if (m->NodeType() != dfe::ntElement || m->LocalName() != "mensagem") continue;
    std::string desc = Texto(m, "Mensagem"), cod = Texto(m, "codigo");
    if (desc.empty()) {
      desc = cod;
      if (desc.size() > 5) {
        if (desc.compare(0, 9, "XSD Error") == 0) {
          cod = texto::SomenteNumeros(desc.substr(10, 5));
          desc = desc.size() > 15 ? texto::TrimFisc(desc.substr(15)) : std::string();
        } else {
          cod = texto::TrimFisc(desc.substr(0, 5));
          const bool digitos = !cod.empty() && std::all_of(cod.begin(), cod.end(), [](unsigned char c) { return std::isdigit(c); });
          if (digitos) desc = desc.size() > 7 ? texto::TrimFisc(desc.substr(7)) : std::string();
          else if (autorizada) cod = "00000";
        }
      }
    }
    if (cod == "00000" || cod == "00001") r.AdicionarAlerta(cod, desc);
    else r.AdicionarErro(cod, desc);
  }
}

namespace {

// dd/mm/yyyy and hh:nn:ss (zero when the date is missing or wrong).
dfe::TDateTime DataNFOnline(const std::string& data, const std::string& hora) {
  int d = 0, m = 0, a = 0, h = 0, n = 0, s = 0;
  if (std::sscanf(data.c_str(), "%2d/%2d/%4d", &d, &m, &a) != 3 || m < 1 || m > 12 || d < 1 || d > 31) return {};
  if (std::sscanf(hora.c_str(), "%2d:%2d:%2d", &h, &n, &s) < 2 || h > 23 || n > 59 || s > 59) h = n = s = 0;
  return dfe::EncodeDateTime(a, m, d, h, n, s);
}

// One note's fields into the response and a summary entry.
void LerNota(const TFiscXmlNode* n, TNFSeWebserviceResponse& r, const std::string& numeroRps) {
  r.NumeroNota = Texto(n, "numero_nfse");
  r.SerieNota = Texto(n, "serie_nfse");
  r.Data = DataNFOnline(Texto(n, "data_nfse"), Texto(n, "hora_nfse"));
  r.Situacao = Texto(n, "situacao_codigo_nfse");
  r.DescSituacao = Texto(n, "situacao_descricao_nfse");
  r.Link = texto::Substituir(Texto(n, "link_nfse"), "&amp;", "&");
  r.Protocolo = Texto(n, "cod_verificador_autenticidade");
  r.CodigoVerificacao = r.Protocolo;
  auto& i = r.Resumos().New();
  i.NumeroNota = r.NumeroNota;
  i.SerieNota = r.SerieNota;
  i.Data = r.Data;
  i.Link = r.Link;
  i.Protocolo = r.Protocolo;
  i.CodigoVerificacao = r.CodigoVerificacao;
  i.Situacao = r.Situacao;
  i.DescSituacao = r.DescSituacao;
  i.NumeroRps = numeroRps;
}

bool RetornoNFOnline203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir) return false;
  try {
    r.ArquivoRetorno = LimparRespostaNFOnline(r.ArquivoRetorno);
    if (r.ArquivoRetorno.empty()) {
      r.AdicionarErro("X201", "WebService retornou um XML vazio.");
      return true;
    }
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    if (!raiz) throw std::runtime_error("resposta ilegível");
    MensagensNFOnline(raiz, r);
    r.Sucesso = r.Erros().Count() == 0;
    if (r.ArquivoRetorno.find("<nfse>") == std::string::npos) {
      LerNota(raiz, r, {});
      return true;
    }
    // Every nfse element, wherever the list puts them (none inside another).
    std::vector<const TFiscXmlNode*> notas;
    std::vector<const TFiscXmlNode*> pilha{raiz};
    while (!pilha.empty()) {
      const TFiscXmlNode* n = pilha.back();
      pilha.pop_back();
      if (n->LocalName() == "nfse") {
        notas.push_back(n);
        continue;
      }
      std::vector<const TFiscXmlNode*> filhos;
      for (const TFiscXmlNode* c : n->Childrens())
        if (c->NodeType() == dfe::ntElement) filhos.push_back(c);
      pilha.insert(pilha.end(), filhos.rbegin(), filhos.rend());
    }
    if (notas.empty()) {
      if (r.Sucesso) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      return true;
    }
    for (const TFiscXmlNode* nfse : notas) {
      const TFiscXmlNode* rps = Filho(nfse, "rps");
      const std::string numeroRps = rps ? Texto(rps, "nro_recibo_provisorio") : std::string();
      LerNota(Filho(nfse, "nf"), r, numeroRps);
      auto& lista = p.Owner().NotasFiscais();
      TNotaFiscal* nota = !numeroRps.empty() ? lista.FindByRps(numeroRps) : lista.FindByNFSe(r.NumeroNota);
      p.SalvarNfse(p.CarregarNfse(nota, nfse->OuterXml()));
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosNFOnline203{.retorno = &RetornoNFOnline203};

}  // namespace quinvo::nfse::provedores
