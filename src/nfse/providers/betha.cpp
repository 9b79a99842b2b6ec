// Betha (ABRASF 1): the base's messages rebuilt under the vendor's namespace
// (SubVersao 1: plain default namespace; otherwise under "ns3"), the signed
// cancellation wrapped, and the RPS's payment condition.
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

constexpr const char* kNSBetha = "http://www.betha.com.br/e-nota-contribuinte-ws";

// The payment conditions as the vendor writes them.
constexpr std::pair<TnfseCondicaoPagamento, std::string_view> kCondicoes[] = {
    {cpAVista, "A_VISTA"},
    {cpNaApresentacao, "NA_APRESENTACAO"},
    {cpAPrazo, "A_PRAZO"},
    {cpCartaoDebito, "CARTAO_DEBITO"},
    {cpCartaoCredito, "CARTAO_CREDITO"},
};

std::string CondicaoPagToStrBetha(TnfseCondicaoPagamento c) {
  for (const auto& [v, s] : kCondicoes)
    if (v == c) return std::string(s);
  return {};
}

TnfseCondicaoPagamento StrToCondicaoPagBetha(bool& ok, std::string_view s) {
  for (const auto& [v, codigo] : kCondicoes)
    if (dfe::SameTextFisc(std::string(codigo), std::string(s))) return ok = true, v;
  ok = false;
  return cpAVista;
}

// SubVersao of the municipality's Params as a whole number, a sign included
// (0 when absent or not one), as the settings and the answer paths read it.
int SubVersaoBetha(IFiscNFSeXProvider& p) {
  const std::string v = texto::TrimFisc(p.ConfigGeral().Params.ValorParametro("SubVersao"));
  int n = 0;
  if (std::from_chars(v.data(), v.data() + v.size(), n).ptr != v.data() + v.size()) n = 0;
  return n;
}

class TNFSeW_Betha : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_Betha(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv1(n, p) {
    // The INI form's payment condition: its count and code, the parcels.
    IniPaymentConditionCountAndCode = true;
  }
  bool GerarXml() override {
    if (NFSe.OptanteSimplesNacional == snSim) NrOcorrAliquota = 1;
    return TNFSeW_ABRASFv1::GerarXml();
  }

 protected:
  TFiscXmlNodePtr GerarCondicaoPagamento() override {
    const auto& c = NFSe.CondicaoPagamento;
    auto e = CreateElement("CondicaoPagamento");
    if (c.QtdParcela <= 0 || c.Condicao != cpAPrazo) {
      Campo(e.get(), dfe::tcStr, "#53", "Condicao", 1, 15, 1, std::string("A_VISTA"), "Forma de Pagamento");
      return e;
    }
    Campo(e.get(), dfe::tcStr, "#53", "Condicao", 1, 15, 1, CondicaoPagToStrBetha(c.Condicao), "Forma de Pagamento");
    Campo(e.get(), dfe::tcInt, "#54", "QtdParcela", 1, 3, 1, c.QtdParcela, "Quantidade de Parcelas");
    for (auto& p : GerarParcelas()) e->AppendChild(std::move(p));
    return e;
  }

 private:
  std::vector<TFiscXmlNodePtr> GerarParcelas() {
    std::vector<TFiscXmlNodePtr> r;
    const auto& ps = NFSe.CondicaoPagamento.Parcelas;
    for (int i = 0; i < ps.Count(); ++i) {
      auto e = CreateElement("Parcelas");
      Campo(e.get(), dfe::tcStr, "#55", "Parcela", 1, 3, 1, ps[i].Parcela, "Numero da Parcela");
      Campo(e.get(), dfe::tcDatVcto, "#56", "DataVencimento", 10, 10, 1, ps[i].DataVencimento, "Data de vencimento");
      Campo(e.get(), dfe::tcDe2, "#57", "Valor", 1, 18, 1, ps[i].Valor, "Valor da Parcela");
      r.push_back(std::move(e));
    }
    // All written all the same; the vendor's limit is an alert.
    if (ps.Count() > 10)
      wAlerta("#54", "Parcelas", "", "Número de ocorrências maior que o máximo permitido - Máximo 10");
    return r;
  }
};

// A due date as the vendor writes it (dd/mm/yyyy), or in the ISO form.
dfe::TDateTime DataVencimento(const std::string& t) {
  int d = 0, m = 0, a = 0;
  char resto = 0;
  if (t.size() == 10 && std::sscanf(t.c_str(), "%2d/%2d/%4d%c", &d, &m, &a, &resto) == 3 && d >= 1 && d <= 31 &&
      m >= 1 && m <= 12 && a >= 1900)
    return dfe::EncodeDateTime(a, m, d);
  return LerTextoDataHora(t);
}

class TNFSeR_Betha : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;

 protected:
  void LerCondicaoPagamento(No inf) override {
    No n = Filho(inf, "CondicaoPagamento");
    if (!n) return;
    auto& c = NFSe.CondicaoPagamento;
    bool ok = false;
    c.Condicao = StrToCondicaoPagBetha(ok, Texto(n, "Condicao"));
    // The reader's integer: the digits of the text, 0 beyond 32 bits.
    c.QtdParcela = dfe::ObterConteudoTag(Filho(n, "QtdParcela"), dfe::tcInt).AsInteger();
    for (auto* p : n->Childrens()) {
      if (p->NodeType() != dfe::ntElement || p->LocalName() != "Parcelas") continue;
      auto& it = c.Parcelas.New();
      it.Parcela = Texto(p, "Parcela");
      it.DataVencimento = DataVencimento(Texto(p, "DataVencimento"));
      it.Valor = TextoParaNumero(Texto(p, "Valor"));
    }
  }
  // The INI form: the condition with the vendor's codes, cash by default;
  // the parcels from "Parcelas01" on, up to the first missing one.
  void LerINICondicaoPagamento(const Ini& ini) override {
    const char* s = "CondicaoPagamento";
    if (!ini.SectionExists(s)) return;
    auto& c = NFSe.CondicaoPagamento;
    c.QtdParcela = ini::TextoParaInteiro(ini.ReadString(s, "QtdParcela", "0"));
    bool ok = false;
    c.Condicao = StrToCondicaoPagBetha(ok, ini.ReadString(s, "Condicao", "A_VISTA"));
  }
  void LerINIParcelas(const Ini& ini) override {
    for (int i = 1;; ++i) {
      const std::string s = std::string("Parcelas") + (i < 10 ? "0" : "") + std::to_string(i);
      const std::string parcela = ini.ReadString(s, "Parcela", "FIM");
      if (parcela == "FIM") break;
      auto& it = NFSe.CondicaoPagamento.Parcelas.New();
      it.Parcela = parcela;
      it.DataVencimento = ini::TextoParaDataHora(ini.ReadString(s, "DataVencimento", ""));
      it.Valor = ini::TextoParaNumero(ini.ReadString(s, "Valor", "0"));
    }
  }
};

std::unique_ptr<TNFSeWClass> GeradorBetha(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_Betha>(n, p);
}
std::unique_ptr<TNFSeRClass> LeitorBetha(TNFSe& n, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_Betha>(n, p);
}

// The content between the base's start tag (default namespace) and its end
// tag; empty when the start tag is not as the base writes it.
std::string Interior(const std::string& x, const std::string& elemento) {
  const std::string abre = "<" + elemento + " xmlns=\"" + kNSBetha + "\">", fecha = "</" + elemento + ">";
  const size_t a = x.find(abre);
  if (a == std::string::npos) return {};
  const size_t ini = a + abre.size(), b = x.rfind(fecha);
  return b == std::string::npos || b < ini ? std::string() : x.substr(ini, b - ini);
}

std::string Padrao(const std::string& elemento, const std::string& dentro) {
  return "<" + elemento + " xmlns=\"" + kNSBetha + "\">" + dentro + "</" + elemento + ">";
}
std::string Ns3(const std::string& elemento, const std::string& dentro) {
  return "<ns3:" + elemento + " xmlns:ns3=\"" + kNSBetha + "\">" + dentro + "</ns3:" + elemento + ">";
}

void AntesPreparoBetha(TFiscNFSeProviderDados& p, TServicoNFSe, TNFSeWebserviceResponse&) {
  p.Owner().Provider()->ConfigMsgDados().Prefixo.clear();
}

void PreparoBetha(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  const bool v1 = SubVersaoBetha(prov) == 1;
  const char* elemento = nullptr;
  switch (s) {
    case TServicoNFSe::Emitir: elemento = "EnviarLoteRpsEnvio"; break;
    case TServicoNFSe::ConsultaSituacao: elemento = "ConsultarSituacaoLoteRpsEnvio"; break;
    case TServicoNFSe::ConsultaLoteRps: elemento = "ConsultarLoteRpsEnvio"; break;
    case TServicoNFSe::ConsultaNFSeporRps: elemento = "ConsultarNfsePorRpsEnvio"; break;
    case TServicoNFSe::ConsultaNFSe: elemento = "ConsultarNfseEnvio"; break;
    case TServicoNFSe::CancelaNFSe: {
      const std::string dentro = Interior(r.ArquivoEnvio, "CancelarNfseEnvio");
      // The older form signs the bare Pedido under the "ns3" prefix in
      // force and wraps it afterwards.
      r.ArquivoEnvio = v1 ? Padrao("CancelarNfseEnvio", dentro) : dentro;
      if (!v1) prov.ConfigMsgDados().Prefixo = "ns3";
      return;
    }
    default: return;
  }
  const std::string dentro = Interior(r.ArquivoEnvio, elemento);
  if (v1) {
    const std::string nome = s == TServicoNFSe::ConsultaNFSeporRps ? "ConsultarNfseRpsEnvio" : elemento;
    r.ArquivoEnvio = Padrao(nome, dentro);
  } else {
    r.ArquivoEnvio = Ns3(elemento, dentro);
    prov.ConfigMsgDados().Prefixo = "ns3";
  }
}

bool AssinadoBetha(TFiscNFSeProviderDados& p, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmCancelarNFSe || SubVersaoBetha(*p.Owner().Provider()) != 0) return false;
  r.ArquivoEnvio = Ns3("CancelarNfseEnvio", RetirarDeclaracaoXml(r.ArquivoEnvio));
  return false;
}

}  // namespace

const TGanchos kGanchosBetha{.antesPreparo = &AntesPreparoBetha,
                             .preparo = &PreparoBetha,
                             .antesValidar = &AssinadoBetha,
                             .gerador = &GeradorBetha,
                             .leitor = &LeitorBetha,
                             .condicaoParaTexto = &CondicaoPagToStrBetha,
                             .textoParaCondicao = &StrToCondicaoPagBetha};

}  // namespace quinvo::nfse::provedores
