#include "nfse/providers/issDSF.h"

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/fixed_record.h"
#include "dfe/text/win1252.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/fisc_nfsex_conversao.h"
#include "nfse/providers/own_layout_batch_dates.h"
#include "nfse/providers/own_layout_note_reading.h"
#include "nfse/providers/own_layout_signed_text.h"
#include "nfse/providers/own_layout_valores.h"
#include "nfse/providers/provider_dados.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "nfse/providers/issDSF_internal.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse {

using namespace issdsf_internal;

namespace {

// The reader's table (its own spelling of the sub-contract).
constexpr TCodigo<TTipoDeducao> kDeducoesLidas[] = {
    {tdMateriais, "Despesas com Materiais"},
    {tdSubEmpreitada, "Despesas com Sub-empreitada"},
    {tdValor, "Deducao de Valor"},
    {tdVeiculacao, "Servicos de Veiculacao e Divulgacao"}};

}  // namespace

namespace {

// Reading rules of the rows: a text taken (or converted, as a TOM code into
// its IBGE code) only when the element has one, or only into an empty
// member, or added to the member.
template <std::string& (*M)(TNFSe&), std::string (*Converter)(std::string_view) = nullptr>
void SeHouver(TNFSe& n, const std::string& t) {
  if (t.empty()) return;
  if constexpr (Converter != nullptr) M(n) = Converter(t);
  else M(n) = t;
}
template <std::string& (*M)(TNFSe&)>
void SeVazio(TNFSe& n, const std::string& t) {
  if (M(n).empty()) M(n) = t;
}
template <std::string& (*M)(TNFSe&)>
void Acrescentar(TNFSe& n, const std::string& t) {
  M(n) += t;
}

// What the NFS-e's tax code says besides: suspended (K), the simple
// national regime (H), the individual micro-entrepreneur (M).
void Enquadramento(TNFSe& n, const std::string& t) {
  if (t == "K") n.NaturezaOperacao = no5;
  n.OptanteSimplesNacional = t == "H" ? snSim : snNao;
  n.RegimeEspecialTributacao = t == "M" ? retMicroempresarioIndividual : retNenhum;
}

// The provider's fields, of both documents.
constexpr TCampoLido kPrestadorLido[] = {
    {"RazaoSocialPrestador", QUINVO_TEXTO(Prestador.RazaoSocial)},
    {"InscricaoMunicipalPrestador", QUINVO_TEXTO(Prestador.IdentificacaoPrestador.InscricaoMunicipal)},
    {"DDDPrestador", QUINVO_TEXTO(Prestador.Contato.Telefone)},
    {.tag = "TelefonePrestador", .regra = Acrescentar<QUINVO_TEXTO(Prestador.Contato.Telefone)>}};
// The taker's fields, of both documents (the NFS-e keeps a bairro it does
// not name).
constexpr TCampoLido kTomadorLido[] = {
    {"RazaoSocialTomador", QUINVO_TEXTO(Tomador.RazaoSocial)},
    {"InscricaoMunicipalTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.InscricaoMunicipal)},
    {"CPFCNPJTomador", QUINVO_TEXTO(Tomador.IdentificacaoTomador.CpfCnpj)},
    {"TipoLogradouroTomador", QUINVO_TEXTO(Tomador.Endereco.TipoLogradouro)},
    {"LogradouroTomador", QUINVO_TEXTO(Tomador.Endereco.Endereco)},
    {"NumeroEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Numero)},
    {"ComplementoEnderecoTomador", QUINVO_TEXTO(Tomador.Endereco.Complemento)},
    {"TipoBairroTomador", QUINVO_TEXTO(Tomador.Endereco.TipoBairro)},
    {.tag = "BairroTomador", .regra = SeHouver<QUINVO_TEXTO(Tomador.Endereco.Bairro)>},
    {.tag = "CidadeTomador",
     .regra = SeHouver<QUINVO_TEXTO(Tomador.Endereco.CodigoMunicipio), FiscNFSeXConversao::TOMToIBGE>},
    {"CEPTomador", QUINVO_TEXTO(Tomador.Endereco.CEP)},
    {"EmailTomador", QUINVO_TEXTO(Tomador.Contato.Email)},
    {"DDDTomador", QUINVO_TEXTO(Tomador.Contato.Telefone)},
    {.tag = "TelefoneTomador", .regra = Acrescentar<QUINVO_TEXTO(Tomador.Contato.Telefone)>}};
// The service, its rates and the federal retentions, of both documents.
constexpr TCampoLido kServicoLido[] = {
    {"CodigoAtividade", QUINVO_TEXTO(Servico.CodigoCnae)},
    {.tag = "MunicipioPrestacao",
     .regra = SeHouver<QUINVO_TEXTO(Servico.CodigoMunicipio), FiscNFSeXConversao::TOMToIBGE>},
    {.tag = "Operacao",
     .regra = [](TNFSe& n, const std::string& t) { n.Servico.Operacao = LidoOu(toSemDeducao, t, StrToOperacao); }},
    {.tag = "AliquotaAtividade", .decimal = QUINVO_NUMERO(Servico.Valores.Aliquota)},
    {.tag = "ValorPIS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorPis)},
    {.tag = "ValorCOFINS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorCofins)},
    {.tag = "ValorINSS", .decimal = QUINVO_NUMERO(Servico.Valores.ValorInss)},
    {.tag = "ValorIR", .decimal = QUINVO_NUMERO(Servico.Valores.ValorIr)},
    {.tag = "ValorCSLL", .decimal = QUINVO_NUMERO(Servico.Valores.ValorCsll)},
    {.tag = "AliquotaPIS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaPis)},
    {.tag = "AliquotaCOFINS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaCofins)},
    {.tag = "AliquotaINSS", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaInss)},
    {.tag = "AliquotaIR", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaIr)},
    {.tag = "AliquotaCSLL", .decimal = QUINVO_NUMERO(Servico.Valores.AliquotaCsll)},
    // The tax code by the codes the provider keeps from its base (an unknown one: exempt).
    {.tag = "Tributacao",
     .regra = [](TNFSe& n, const std::string& t) { n.Servico.Tributacao = LidoOu(ttIsentaISS, t, StrToTributacao); }}};
// The NFS-e's own fields: its numbers, dates and texts (each kept when the
// element is empty), then what its service block adds.
constexpr TCampoLido kNotaLida[] = {
    {"NumeroNota", QUINVO_TEXTO(Numero)},
    {.tag = "NumeroNFe", .regra = SeVazio<QUINVO_TEXTO(Numero)>},
    {"NumeroLote", QUINVO_TEXTO(NumeroLote)},
    {"CodigoVerificacao", QUINVO_TEXTO(CodigoVerificacao)},
    {.tag = "CodigoVerificao", .regra = SeVazio<QUINVO_TEXTO(CodigoVerificacao)>},
    {.tag = "DataEmissaoRPS",
     .regra = [](TNFSe& n, const std::string& t) { n.Competencia = n.DataEmissaoRps = DataHoraDeTexto(t); }},
    // The processing date, or the RPS's when it reads as none.
    {.tag = "DataProcessamento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.DataEmissao = DataNaoInformada(DataHoraDeTexto(t)) ? n.DataEmissaoRps : DataHoraDeTexto(t);
     }},
    // The NFS-e's situation when it has one ("C" in either case: cancelled).
    {.tag = "SituacaoRPS",
     .regra = [](TNFSe& n, const std::string& t) {
       if (!t.empty()) n.StatusRps = IguaisSemCaixa(t, "C") ? srCancelado : srNormal;
     }},
    {"NumeroRPS", QUINVO_TEXTO(IdentificacaoRps.Numero)},
    {"SerieRPS", QUINVO_TEXTO(IdentificacaoRps.Serie)},
    {.tag = "SeriePrestacao", .regra = SeHouver<QUINVO_TEXTO(SeriePrestacao)>},
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) { n.TipoRecolhimento = texto::MaiusculasAscii(t); }},
    {.tag = "DescricaoRPS", .regra = SeHouver<QUINVO_TEXTO(OutrasInformacoes)>},
    {.tag = "MotCancelamento", .regra = SeHouver<QUINVO_TEXTO(MotivoCancelamento)>},
    {.tag = "CPFCNPJIntermediario", .regra = SeHouver<QUINVO_TEXTO(Intermediario.Identificacao.CpfCnpj)>},
    {.tag = "URLNotaFiscal",
     .regra = [](TNFSe& n, const std::string& t) { n.Link = texto::Substituir(t, "&amp;", "&"); }}};
constexpr TCampoLido kServicoNotaLido[] = {
    {"CodigoAtividade", QUINVO_TEXTO(Servico.CodigoTributacaoMunicipio)},
    // The NFS-e's ISS is retained for "R" (either case).
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.Servico.Valores.IssRetido = texto::MaiusculasAscii(t) == "R" ? stRetencao : stNormal;
     }},
    {.tag = "Operacao",
     .regra = [](TNFSe& n, const std::string& t) { n.DeducaoMateriais = t == "B" ? snSim : snNao; }},
    {.tag = "Tributacao", .regra = Enquadramento}};
// The RPS's own fields.
constexpr TCampoLido kRpsLido[] = {
    {"SerieRPS", QUINVO_TEXTO(IdentificacaoRps.Serie)},
    {"NumeroRPS", QUINVO_TEXTO(IdentificacaoRps.Numero)},
    {.tag = "DataEmissaoRPS", .regra = [](TNFSe& n, const std::string& t) { n.DataEmissaoRps = DataHoraDeTexto(t); }},
    {.tag = "SituacaoRPS",
     .regra = [](TNFSe& n, const std::string& t) { n.StatusRps = t == "N" ? srNormal : srCancelado; }},
    {"SerieRPSSubstituido", QUINVO_TEXTO(RpsSubstituido.Serie)},
    {"NumeroRPSSubstituido", QUINVO_TEXTO(RpsSubstituido.Numero)},
    {"NumeroNFSeSubstituida", QUINVO_TEXTO(NfseSubstituida)},
    {"SeriePrestacao", QUINVO_TEXTO(SeriePrestacao)},
    {"DocTomadorEstrangeiro", QUINVO_TEXTO(Tomador.IdentificacaoTomador.DocEstrangeiro)},
    {"BairroTomador", QUINVO_TEXTO(Tomador.Endereco.Bairro)},
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) { n.TipoRecolhimento = texto::MaiusculasAscii(t); }},
    // The RPS's ISS is retained unless "A" (either case).
    {.tag = "TipoRecolhimento",
     .regra = [](TNFSe& n, const std::string& t) {
       n.Servico.Valores.IssRetido = texto::MaiusculasAscii(t) == "A" ? stNormal : stRetencao;
     }},
    {"InscricaoMunicipalObra", QUINVO_TEXTO(ConstrucaoCivil.Endereco.CodigoMunicipio)},
    {.tag = "DescricaoRPS", .texto = QUINVO_TEXTO(OutrasInformacoes), .quebra = true},
    {"MotCancelamento", QUINVO_TEXTO(MotivoCancelamento)},
    {"CPFCNPJIntermediario", QUINVO_TEXTO(Intermediario.Identificacao.CpfCnpj)}};

// The RPS: every field assigned, present or not.
constexpr std::span<const TCampoLido> kRpsLidas[] = {kPrestadorLido, kTomadorLido, kServicoLido, kRpsLido};

// A deduction read back (its basis by the codes the provider keeps from its
// base) and an item.
constexpr TLeituraDe<TDeducaoCollectionItem> kDeducaoLida[] = {
    {"DeducaoPor",
     QUINVO_LEITURA(TDeducaoCollectionItem, x.DeducaoPor = LidoOu(dpNenhum, Texto(g, t), StrToDeducaoPor))},
    {"TipoDeducao",
     QUINVO_LEITURA(TDeducaoCollectionItem, x.TipoDeducao = DeducaoDoTexto(kDeducoesLidas, Texto(g, t)))},
    {"CPFCNPJReferencia", &TDeducaoCollectionItem::CpfCnpjReferencia},
    {"NumeroNFReferencia", &TDeducaoCollectionItem::NumeroNFReferencia},
    {"ValorTotalReferencia", &TDeducaoCollectionItem::ValorTotalReferencia},
    {"PercentualDeduzir", &TDeducaoCollectionItem::PercentualDeduzir},
    {"ValorDeduzir", &TDeducaoCollectionItem::ValorDeduzir}};
constexpr TLeituraDe<TItemServicoCollectionItem> kItemLido[] = {
    {"DiscriminacaoServico", &TItemServicoCollectionItem::Descricao},
    {"Quantidade", &TItemServicoCollectionItem::Quantidade},
    {"ValorUnitario", &TItemServicoCollectionItem::ValorUnitario},
    {"ValorTotal", &TItemServicoCollectionItem::ValorTotal},
    {"Tributavel", QUINVO_LEITURA(TItemServicoCollectionItem,
                                  x.Tributavel = IguaisSemCaixa(Texto(g, t), "S") ? snSim : snNao)}};

// A list of the RPS read back when it has entries: the collection anew,
// each entry by its rows, its amount added to the total; whether it had
// entries.
template <class T, size_t N>
bool LerListaDSF(const TFiscXmlNode* n, const char* tag, const char* item, TFiscObjectList<T>& lista,
                 const TLeituraDe<T> (&linhas)[N], double& total, double T::*parcela) {
  const auto itens = FilhosNomeados(Filho(n, tag), item);
  if (itens.empty()) return false;
  lista.Clear();
  total = 0;
  for (const TFiscXmlNode* i : itens) {
    T& x = lista.New();
    LerLeituras(i, linhas, x);
    total += x.*parcela;
  }
  return true;
}

}  // namespace

void TNFSeR_ISSDSF::LerMunicipioTomador() {
  NomearMunicipio(*this, NFSe.Tomador.Endereco, CodigoIbge(NFSe.Tomador.Endereco.CodigoMunicipio));
}

void TNFSeR_ISSDSF::LerDeducoes(const TFiscXmlNode* n) {
  auto& s = NFSe.Servico;
  LerListaDSF(n, "Deducoes", "Deducao", s.Deducao, kDeducaoLida, s.Valores.ValorDeducoes,
              &TDeducaoCollectionItem::ValorDeduzir);
}

void TNFSeR_ISSDSF::LerItens(const TFiscXmlNode* n) {
  auto& s = NFSe.Servico;
  // The items read back take their descriptions' line breaks again.
  if (LerListaDSF(n, "Itens", "Item", s.ItemServico, kItemLido, s.Valores.ValorServicos,
                  &TItemServicoCollectionItem::ValorTotal))
    for (auto& i : s.ItemServico) i->Descricao = ComCRLF(i->Descricao, FpQuebradeLinha);
}

void TNFSeR_ISSDSF::LerXmlNfse(const TFiscXmlNode* n) {
  auto& s = NFSe.Servico;
  auto& v = s.Valores;
  LerCamposLidos(n, kNotaLida, NFSe, FpQuebradeLinha);
  if (NFSe.InfID.ID.empty()) NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero);
  NFSe.OutrasInformacoes = ComCRLF(NFSe.OutrasInformacoes, FpQuebradeLinha);
  if (!Texto(n, "RazaoSocialPrestador").empty()) LerCamposLidos(n, kPrestadorLido, NFSe, FpQuebradeLinha);
  if (!Texto(n, "RazaoSocialTomador").empty()) {
    LerCamposLidos(n, kTomadorLido, NFSe, FpQuebradeLinha);
    if (!Texto(n, "CidadeTomador").empty()) LerMunicipioTomador();
  }
  if (!Texto(n, "CodigoAtividade").empty()) {
    LerCamposLidos(n, kServicoLido, NFSe, FpQuebradeLinha);
    LerCamposLidos(n, kServicoNotaLido, NFSe, FpQuebradeLinha);
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
  LerDeducoes(n);
  LerItens(n);
  if (s.Operacao == toSemDeducao || s.Operacao == toComDeducaoMateriais)
    NFSe.NaturezaOperacao = s.CodigoMunicipio == NFSe.Prestador.Endereco.CodigoMunicipio ? no1 : no2;
  else if (s.Operacao == toImuneIsenta && s.Tributacao == ttIsentaISS) NFSe.NaturezaOperacao = no3;
  else if (s.Operacao == toImuneIsenta && s.Tributacao == ttImune) NFSe.NaturezaOperacao = no4;
  if ((v.ValorIssRetido == 0 || v.ValorIss == 0) && v.Aliquota > 0) {
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.Aliquota / 100 * v.ValorServicos;
    v.ValorIss = v.Aliquota / 100 * v.ValorServicos;
  }
  v.ValorLiquidoNfse = ValorLiquidoDescontado(v);
  v.BaseCalculo = v.ValorServicos - (v.ValorDeducoes + v.DescontoIncondicionado);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_ISSDSF::LerXmlRps(const TFiscXmlNode* n) {
  for (std::span<const TCampoLido> t : kRpsLidas) LerCamposLidos(n, t, NFSe, FpQuebradeLinha);
  LerMunicipioTomador();
  LerDeducoes(n);
  LerItens(n);
}

bool TNFSeR_ISSDSF::LerXml() {
  const TFiscXmlNode* raiz = CarregarDocumento();
  NFSe.IdentificacaoRps.Tipo = trRPS;
  // An NFS-e by either of its numbers, else an RPS.
  if (LidoComoNfse(*this, "NumeroNota") || LidoComoNfse(*this, "NumeroNFe")) LerXmlNfse(raiz);
  else LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

// ---- provider -----------------------------------------------------------------

}  // namespace quinvo::nfse
