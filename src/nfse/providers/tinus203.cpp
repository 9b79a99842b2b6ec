// Tinus 2.03: ABRASF 2.03 messages whose answers carry NFS-e of the national
// layout: its reduced declaration and values, the national reader, the
// cancellation's national elements and its three answer readers.
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/national_groups.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/national/dps_reader.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDe2;
using dfe::tcStr;

class TNFSeW_Tinus203 : public TNFSeW_ABRASFv2 {
 public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  bool GerarXml() override {
    TNFSeW_ABRASFv2::GerarXml();
    if (NFSe.infNFSe.IBSCBS.cLocalidadeIncid > 0)
      if (auto g = GerarXMLIBSCBSNfse()) Document().Root()->AppendChild(std::move(g));
    return true;
  }

 protected:
  // The base's block reduced to the vendor's children, its own Valores,
  // regApTribSN always and the DPS's tax-reform group when it has data.
  TFiscXmlNodePtr GerarInfDeclaracaoPrestacaoServico() override {
    auto inf = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
    const std::string kManter[] = {"Rps",           "Competencia",    "Servico",
                                   "Prestador",     TagTomador,       "Intermediario",
                                   "ConstrucaoCivil", "RegimeEspecialTributacao", "OptanteSimplesNacional",
                                   "IncentivoFiscal"};
    auto& filhos = inf->Childrens();
    for (int i = filhos.Count() - 1; i >= 0; --i) {
      TFiscXmlNode* c = filhos[i];
      if (c->NodeType() != dfe::ntElement) continue;
      bool manter = false;
      for (const auto& m : kManter) manter = manter || c->LocalName() == m;
      if (!manter) filhos.Remove(c);
    }
    for (int i = 0; i < filhos.Count(); ++i)
      if (filhos[i]->NodeType() == dfe::ntElement && filhos[i]->LocalName() == "Servico") TrocarValores(filhos[i]);
    Campo(inf.get(), tcStr, "#1", "regApTribSN", 1, 1, 1, RegimeApuracaoSNToStr(NFSe.RegimeApuracaoSN),
          "Regime de apuração do Simples Nacional");
    if (TemDadosIBSCBS(NFSe))
      if (auto g = GerarXMLIBSCBS(NFSe.IBSCBS)) inf->AppendChild(std::move(g));
    return inf;
  }

 private:
  // Servico with the vendor's Valores first, its other children kept.
  void TrocarValores(TFiscXmlNode* servico) {
    std::string resto;
    auto& filhos = servico->Childrens();
    for (int i = 0; i < filhos.Count(); ++i)
      if (filhos[i]->NodeType() == dfe::ntElement && filhos[i]->LocalName() != "Valores") resto += filhos[i]->OuterXml();
    while (filhos.Count() > 0) filhos.Remove(filhos[0]);
    servico->AppendChild(GerarValoresTinus());
    if (!resto.empty()) servico->ImportXml(resto);
  }
  TFiscXmlNodePtr GerarValoresTinus() {
    const auto& v = NFSe.Servico.Valores;
    const auto& f = v.tribFed;
    auto val = CreateElement("Valores");
    TFiscXmlNode* n = val.get();
    Campo(n, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor dos Serviços");
    Campo(n, tcDe2, "#14", "ValorDeducoes", 1, 15, 0, v.ValorDeducoes, "Valor das Deduções");
    Campo(n, tcDe2, "#15", "ValorPis", 1, 15, 0, v.ValorPis, "Valor do PIS");
    Campo(n, tcDe2, "#16", "ValorCofins", 1, 15, 0, v.ValorCofins, "Valor do COFINS");
    Campo(n, tcDe2, "#17", "ValorInss", 1, 15, 0, v.ValorInss, "Valor do INSS");
    Campo(n, tcDe2, "#18", "ValorIr", 1, 15, 0, v.ValorIr, "Valor do IR");
    Campo(n, tcDe2, "#19", "ValorCsll", 1, 15, 0, v.ValorCsll, "Valor do CSLL");
    Campo(n, tcDe2, "#20", "OutrasRetencoes", 1, 15, 0, v.OutrasRetencoes, "Outras Retenções");
    Campo(n, tcDe2, "#21", "ValTotTributos", 1, 15, 0, v.ValorTotalTributos, "Valor total dos tributos");
    Campo(n, tcDe2, "#22", "ValorIss", 1, 15, 0, v.ValorIss, "Valor do ISS");
    Campo(n, FormatoAliq, "#23", "Aliquota", 1, 5, 0, TNFSeW_ABRASFv1::NormatizarAliquota(v.Aliquota, DivAliq100),
          "Aliquota");
    Campo(n, tcDe2, "#24", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado, "Desconto Incondicionado");
    Campo(n, tcDe2, "#25", "DescontoCondicionado", 1, 15, 0, v.DescontoCondicionado, "Desconto Condicionado");
    Campo(n, FormatoAliq, "#26", "AliquotaPis", 1, 15, 0, f.pAliqPis, "Alíquota do PIS");
    Campo(n, FormatoAliq, "#27", "AliquotaCofins", 1, 15, 0, f.pAliqCofins, "Alíquota do COFINS");
    Campo(n, tcDe2, "#28", "ValorBaseCalculoPisCofins", 1, 15, 0, f.vBCPisCofins, "Base de cálculo do PIS/COFINS");
    Campo(n, tcStr, "#29", "tpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins), "Tipo de retenção do PIS/COFINS");
    Campo(n, tcStr, "#30", "CSTPisCofins", 2, 2, 0, CSTToStr(f.CST), "CST do PIS/COFINS");
    return val;
  }
};

std::unique_ptr<TNFSeWClass> GeradorTinus203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_Tinus203>(nfse, p);
}
// The national reader, whose INI form leaves the base-adjustment documents out.
class TNFSeR_Tinus203 : public TNFSeR_PadraoNacional {
 public:
  using TNFSeR_PadraoNacional::TNFSeR_PadraoNacional;

 protected:
  bool LerIniDocAjusteBC() const override { return false; }
};

std::unique_ptr<TNFSeRClass> LeitorTinus203(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_Tinus203>(nfse, p);
}

// The cancellation carries the national key, reason code and reason right
// after CodigoCancelamento (empty elements when not given).
void PreparoTinus203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::CancelaNFSe || r.Erros().Count() > 0) return;
  const auto& i = p.Owner().WebService().CancelaNFSe.InfCancelamento();
  const auto& m = p.Owner().Provider()->ConfigMsgDados();
  const std::string p2 = m.PrefixoTS.empty() ? std::string() : m.PrefixoTS + ":";
  const std::string fim = "</" + p2 + "CodigoCancelamento>";
  const size_t a = r.ArquivoEnvio.find(fim);
  if (a == std::string::npos) return;
  auto el = [&](const char* nome, const std::string& v) {
    return "<" + p2 + nome + ">" + texto::EscaparXml(v) + "</" + p2 + nome + ">";
  };
  r.ArquivoEnvio.insert(a + fim.size(), el("ADNChave", i.ChaveNFSe) + el("ADNCodMotivo", i.CodCancelamento) +
                                            el("ADNMotivo", i.MotCancelamento));
}

struct TNotaNacional {
  std::string numero, chave, rps, serie;
  dfe::TDateTime data{};
  int status = 0;
  bool lida = false;
  bool dpsSemInf = false;  // a DPS without its infDPS
};

// nNFSe, the Id, dhProc and cStat of infNFSe; nDPS and serie of its DPS.
TNotaNacional LerNacional(const TFiscXmlNode* inf, bool semPrefixo, bool soData) {
  TNotaNacional n;
  if (!inf) return n;
  n.lida = true;
  n.numero = Texto(inf, "nNFSe");
  n.chave = semPrefixo ? RemoverPrefixoChave(Atributo(inf, "Id")) : Atributo(inf, "Id");
  n.data = DataHora(inf, "dhProc");
  if (soData) n.data = dfe::EncodeDateTime(dfe::DecodeDateTime(n.data).year, dfe::DecodeDateTime(n.data).month,
                                           dfe::DecodeDateTime(n.data).day);
  n.status = static_cast<int>(NumeroDoTexto(Texto(inf, "cStat")));
  const TFiscXmlNode* dps = Filho(inf, "DPS");
  if (const TFiscXmlNode* i = Filho(dps, "infDPS")) {
    n.rps = Texto(i, "nDPS");
    n.serie = Texto(i, "serie");
  } else {
    n.dpsSemInf = dps != nullptr;
  }
  return n;
}

std::vector<const TFiscXmlNode*> Comps(const TFiscXmlNode* lista) {
  std::vector<const TFiscXmlNode*> v;
  if (!lista) return v;
  for (const TFiscXmlNode* c : lista->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") v.push_back(c);
  return v;
}

bool RetornoTinus203(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaLoteRps && s != TServicoNFSe::ConsultaNFSeporRps)
    return false;
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  auto& notas = p.Owner().NotasFiscais();
  try {
    if (s == TServicoNFSe::ConsultaLoteRps) r.Situacao = "3";
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    p.LerMensagensRetornoABRASF(raiz, r);
    if (s == TServicoNFSe::ConsultaNFSeporRps) {
      const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
      if (!lista) lista = Filho(raiz, "CompNfse");
      if (!lista) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), true;
      const TFiscXmlNode* comp = lista->LocalName() == "CompNfse" ? lista : Filho(lista, "CompNfse");
      if (!comp) comp = lista;
      p.LerCancelamentoESubstituicao(comp, r);
      const TFiscXmlNode* nfse = Filho(comp, "Nfse");
      if (!nfse) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), true;
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      // An answer without the note's data and without a message is no success.
      if (!inf) {
        if (r.Erros().Count() == 0) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        return true;
      }
      const TNotaNacional n = LerNacional(inf, true, false);
      r.NumeroNota = n.numero;
      r.CodigoVerificacao = n.chave;
      p.Owner().WebService().ConsultaNFSeporRps.CodigoVerificacao = n.chave;
      r.Data = n.data;
      r.Status = n.status;
      TNotaFiscal* nota = n.numero.empty() ? nullptr : notas.FindByNFSe(n.numero);
      if (!nota) {
        const TFiscXmlNode* d1 = Filho(inf, "DPS");
        if (!d1) d1 = Filho(inf, "DeclaracaoPrestacaoServico");
        if (!d1) d1 = Filho(inf, "Rps");
        const TFiscXmlNode* d2 = Filho(d1, "infDPS");
        if (!d2) d2 = Filho(d1, "InfDeclaracaoPrestacaoServico");
        if (!d2) return true;
        std::string rps = Texto(d2, "nDPS");
        if (rps.empty()) {
          const TFiscXmlNode* rp = Filho(d2, "Rps");
          r.Status = static_cast<int>(NumeroDoTexto(Texto(rp, "Status")));
          rps = Texto(Filho(rp, "IdentificacaoRps"), "Numero");
        }
        if (!rps.empty()) nota = notas.FindByRps(rps);
      }
      p.SalvarNfse(p.CarregarNfse(nota, nfse->OuterXml()));
      r.Sucesso = r.Erros().Count() == 0;
      return true;
    }
    if (s == TServicoNFSe::Emitir) {
      r.Data = DataHora(raiz, "DataRecebimento");
      r.Protocolo = Texto(raiz, "Protocolo");
      const TmodoEnvio modo = p.Owner().WebService().Emite.ModoEnvio;
      if (modo != meLoteSincrono && modo != meUnitario) {
        // Neither a refusal nor a receipt: no batch to query, no success.
        if (r.Protocolo.empty() && r.Erros().Count() == 0)
          r.AdicionarErro("X201", "WebService não retornou o Protocolo do Lote.");
        r.Sucesso = r.Erros().Count() == 0;
        return true;
      }
    } else {
      r.Situacao = Texto(raiz, "Situacao");
      if (r.Situacao.empty()) r.Situacao = Texto(raiz, "SituacaoLoteRps");
    }
    const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
    if (!lista) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), true;
    p.LerMensagensRetornoABRASF(lista, r);
    const auto comps = Comps(lista);
    if (comps.empty()) return r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe."), true;
    const bool emissao = s == TServicoNFSe::Emitir;
    for (const TFiscXmlNode* comp : comps) {
      if (!emissao) p.LerCancelamentoESubstituicao(comp, r);
      const TFiscXmlNode* nfse = Filho(comp, "Nfse");
      // An emitted entry without its note ends the walk quietly.
      if (emissao && !nfse) break;
      const TFiscXmlNode* inf = Filho(nfse, "infNFSe");
      if (!inf) {
        // An entry without its note's data ends the list: reported, not skipped.
        r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        break;
      }
      const TNotaNacional n = LerNacional(inf, emissao, !emissao);
      r.NumeroNota = n.numero;
      r.CodigoVerificacao = n.chave;
      r.Data = n.data;
      if (emissao) {
        r.Status = n.status;
        p.Owner().WebService().Emite.CodigoVerificacao = n.chave;
        // An emitted note whose DPS lacks its data ends the walk (the
        // answer keeps that note's number, key, date and status).
        if (n.dpsSemInf) break;
      } else {
        r.NumeroRps = n.rps;
        r.SerieRps = n.serie;
        p.Owner().WebService().ConsultaLoteRps.CodigoVerificacao = n.chave;
        r.Resumos().Clear();
      }
      TNotaFiscal* nota = emissao ? (!n.rps.empty() ? notas.FindByRps(n.rps) : notas.FindByNFSe(n.numero))
                                  : (!n.numero.empty() ? notas.FindByNFSe(n.numero) : nullptr);
      if (!emissao && !nota && !n.rps.empty()) nota = notas.FindByRps(n.rps);
      auto& item = r.Resumos().New();
      item.NumeroNota = n.numero;
      item.CodigoVerificacao = n.chave;
      item.NumeroRps = n.rps;
      item.SerieRps = n.serie;
      if (emissao) {
        item.ChaveDFe = n.chave;
        item.XmlRetorno = comp->InnerXml();
      } else {
        item.Data = n.data;
      }
      TNotaFiscal& carregada = p.CarregarNfse(nota, comp->OuterXml());
      p.SalvarNfse(carregada);
      if (emissao) item.NomeArq = carregada.NomeArq;
    }
    r.Sucesso = r.Erros().Count() == 0;
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

const TGanchos kGanchosTinus203{.preparo = &PreparoTinus203,
                                .retorno = &RetornoTinus203,
                                .gerador = &GeradorTinus203,
                                .leitor = &LeitorTinus203};

}  // namespace quinvo::nfse::provedores
