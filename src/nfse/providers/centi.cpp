#include "nfse/providers/centi.h"

#include <array>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/providers/own_layout.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;
using dfe::TFiscXmlNode;
using dfe::TFiscXmlNodePtr;
using namespace dfe;  // the field kinds

namespace {

std::string Digitos(const std::string& s) { return texto::SomenteNumeros(s); }

// The .NET default service namespace, or the environment's NameSpace
// setting when the municipality gives one.
std::string NameSpaceServico(IFiscNFSeX& o) {
  const auto& w = o.Provider()->ConfigWebServices();
  std::string h = o.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 1 ? w.Producao.NameSpace
                                                                           : w.Homologacao.NameSpace;
  if (h.empty()) h = "http://tempuri.org";
  while (!h.empty() && h.back() == '/') h.pop_back();
  return h;
}

}  // namespace

// ---- writer ------------------------------------------------------------------

namespace {

using dfe::grupo::TCampo;
#define QV QUINVO_LINHA
#define SRV(m) QV(c.n.Servico.m)
#define VAL(m) QV(c.n.Servico.Valores.m)
#define FED(m) QV(c.n.Servico.Valores.tribFed.m)
#define OBRA(m) QV(c.n.ConstrucaoCivil.Endereco.m)
#define IMOVEL(m) QV(c.n.IBSCBS.imovel.ender.m)

// A row with the layout's alert id and description.
constexpr TCampo L(TFiscTipoCampo t, const char* id, const char* tag, int min, int max, int oc,
                   TFiscVariant (*v)(const void*), const char* descricao = "") {
  TCampo c = Linha(t, tag, min, max, oc, v);
  c.id = id;
  c.descricao = descricao;
  return c;
}

// The service item unchanged, or its digits under "NaoFormatarItemServico".
std::string ItemCenti(const TLinhaCtx& c) {
  const std::string& item = c.n.Servico.ItemListaServico;
  if (!c.p.ConfigGeral().Params.TemParametro("NaoFormatarItemServico")) return item;
  return TNFSeW_ABRASFv1::FormatarItemServico(item, filsSemFormatacao);
}

// The NBS code cut to nine characters and padded with zeros on the left.
std::string NbsCenti(const std::string& codigo) {
  std::string nbs = codigo.substr(0, 9);
  return nbs.insert(0, 9 - nbs.size(), '0');
}

const TCampo kRps[] = {
    L(tcDatHor, "#4", "DataEmissao", 10, 19, 1, QV(c.n.DataEmissaoRps), "Data de Emissão"),
    L(tcStr, "#5", "Status", 1, 1, 1, QV(std::string(c.n.StatusRps == srNormal ? "1" : "2")), "Status do RPS"),
};
// The identification R of the note (the RPS or the one it replaces) with
// the alert ids of its number, series and kind.
template <TIdentificacaoRps TNFSe::*R>
constexpr std::array<TCampo, 3> IdentificacaoRps(const char* numero, const char* serie, const char* tipo) {
  return {L(tcStr, numero, "Numero", 1, 15, 1, QV(Digitos((c.n.*R).Numero)), "Número do RPS"),
          L(tcStr, serie, "Serie", 1, 5, 1, QV((c.n.*R).Serie), "Série do RPS"),
          L(tcStr, tipo, "Tipo", 1, 1, 1, QV(TNFSeW_ABRASFv2::TipoRPSToStr((c.n.*R).Tipo)), "Tipo do RPS")};
}
constexpr auto kIdRps = IdentificacaoRps<&TNFSe::IdentificacaoRps>("#1", "#2", "#3");
constexpr auto kSubstituido = IdentificacaoRps<&TNFSe::RpsSubstituido>("#6", "#7", "#8");
const TCampo kCompetencia[] = {
    L(tcDatHor, "#4", "Competencia", 10, 10, 0, QV(c.n.Competencia), "Data e Hora de Emissão"),
};
const TCampo kIdIntermediario[] = {
    L(tcStr, "#49", "InscricaoMunicipal", 1, 15, 0, QV(c.n.Intermediario.Identificacao.InscricaoMunicipal),
      "Inscrição Municipal"),
};
const TCampo kIntermediario[] = {
    L(tcStr, "#48", "RazaoSocial", 1, 115, 0, QV(c.n.Intermediario.RazaoSocial), "Razão social ou Nome"),
};
const TCampo kConstrucaoCivil[] = {
    L(tcStr, "#51", "CodigoObra", 1, 15, 0, QV(c.n.ConstrucaoCivil.CodigoObra), "Código da Obra"),
    L(tcStr, "#52", "Art", 1, 15, 0, QV(c.n.ConstrucaoCivil.Art), "Anotação de Responsabilidade Técnica"),
};
const TCampo kRegimes[] = {
    L(tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
      QV(c.p.RegimeEspecialTributacaoToStr(c.n.RegimeEspecialTributacao)), "Regime Especial de Tributação do ISSQN"),
    L(tcStr, "#7", "OptanteSimplesNacional", 1, 1, 0, QV(TNFSeW_ABRASFv2::SimNaoToStr(c.n.OptanteSimplesNacional)),
      "Indicador do Optante pelo Simples Nacional"),
    L(tcStr, "#8", "IncentivoFiscal", 1, 1, 0, QV(TNFSeW_ABRASFv2::SimNaoToStr(c.n.IncentivadorCultural)),
      "Indicador de Incentivador Cultural"),
};
const TCampo kServico[] = {
    L(tcStr, "#29", "ItemListaServico", 1, 8, 0, QV(ItemCenti(c)), "Código do Item da Lista Prestação de Serviços"),
    L(tcStr, "#32", "CodigoNbs", 12, 12, 1, QV(NbsCenti(c.n.Servico.CodigoNBS)), "Código IBGE do município"),
    L(tcStr, "#1", "CodigoINDOP", 6, 6, 0, SRV(INDOP)),
    L(tcStr, "#1", "CodigoClassTrib", 6, 6, 0, SRV(cClassTrib)),
    L(tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, SRV(CodigoTributacaoMunicipio),
      "Codigo de tributação pelo ISSQN do municipio"),
    L(tcStr, "#32", "Discriminacao", 1, 2000, 1, QV(c.Livre(c.n.Servico.Discriminacao)), "Discriminação do Serviço"),
    L(tcStr, "#33", "CodigoMunicipio", 1, 7, 1, QV(Digitos(c.n.Servico.CodigoMunicipio)), "Código IBGE do município"),
    L(tcInt, "#35", "CodigoPais", 4, 4, 0, QV(static_cast<long long>(c.n.Servico.CodigoPais)), "Código do País"),
    L(tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, QV(static_cast<long long>(c.n.Servico.MunicipioIncidencia)),
      "Municipio de Incidencia"),
    L(tcStr, "#38", "NumeroProcesso", 1, 30, 0, SRV(NumeroProcesso), "Número do Processo"),
};
const TCampo kValores[] = {
    L(tcDe2, "#13", "ValorServicos", 1, 15, 1, VAL(ValorServicos), "Valor do Serviço"),
    L(tcDe2, "#14", "ValorDeducoes", 1, 15, 0, VAL(ValorDeducoes), "Valor das deduções para ISSQN"),
    L(tcDe2, "#15", "ValorPis", 1, 15, 0, VAL(ValorPis), "Valor do PIS"),
    L(tcDe2, "#16", "ValorCofins", 1, 15, 0, VAL(ValorCofins), "Valor do COFINS"),
    L(tcDe2, "#18", "ValorIr", 1, 15, 0, VAL(ValorIr), "Valor do IR"),
    L(tcDe2, "#19", "ValorCsll", 1, 15, 0, VAL(ValorCsll), "Valor do CSLL"),
    L(tcDe2, "#23", "OutrasRetencoes", 1, 15, 0, VAL(OutrasRetencoes), "Valor de Outras Retenções"),
    L(tcDe2, "#21", "ValorIss", 1, 15, 0, VAL(ValorIss), "Valor do Imposto sobre Serviço"),
    L(tcDe2, "#25", "Aliquota", 1, 5, 1,
      QV(TNFSeRClass::NormatizarAliquota(c.n.Servico.Valores.Aliquota) /
         (c.p.ConfigGeral().Params.TemParametro("Dividir100") ? 100 : 1)),
      "Alíquota"),
    L(tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, VAL(DescontoIncondicionado), "Valor Desconto Incondicionado"),
};
// The federal tail of Valores, for a CST that carries it.
const TCampo kFederal[] = {
    L(tcStr, "#", "CstPisCofins", 2, 2, 0, QV(CSTToStr(c.n.Servico.Valores.tribFed.CST))),
    L(tcStr, "#1", "TpRetPisCofins", 1, 1, 0, QV(tpRetPisCofinsToStr(c.n.Servico.Valores.tribFed.tpRetPisCofins))),
    L(tcDe2, "#1", "VlBcPisCofins", 1, 15, 0, FED(vBCPisCofins)),
    L(tcDe2, "#15", "PAliqPis", 1, 15, 0, FED(pAliqPis), "Alíquota"),
    L(tcDe2, "#15", "PAliqCofins", 1, 15, 0, FED(pAliqCofins), "Alíquota"),
    L(tcDe2, "#15", "VlRetCSLL", 1, 15, 0, FED(vRetCSLL)),
    L(tcDe2, "#17", "VlINSS", 1, 15, 0, VAL(ValorInss), "Valor do INSS"),
};
const TCampo kPrestador[] = {
    L(tcStr, "#1", "RazaoSocial", 1, 115, 0, QV(c.n.Prestador.RazaoSocial)),
    L(tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, QV(c.n.Prestador.IdentificacaoPrestador.InscricaoMunicipal)),
};
const TCampo kCondicao[] = {
    L(tcStr, "#1", "Condicao", 1, 1, 1, QV(c.p.CondicaoPagToStr(c.n.CondicaoPagamento.Condicao))),
    L(tcInt, "#54", "QuantidadeParcela", 1, 3, 1, QV(static_cast<long long>(c.n.CondicaoPagamento.QtdParcela)),
      "Quantidade de Parcelas"),
};
const TCampo kParcela[] = {
    dfe::grupo::Campo<&TParcelasCollectionItem::Parcela>(tcStr, "#55", "Parcela", 1, 3, 1, "Numero da Parcela"),
    dfe::grupo::Campo<&TParcelasCollectionItem::Valor>(tcDe2, "#57", "Valor", 1, 18, 1, "Valor da Parcela"),
};
const TCampo kDadosObra[] = {
    L(tcStr, "#1", "CnoObra", 1, 125, 0, QV(c.n.ConstrucaoCivil.CodigoObra)),
    L(tcStr, "#1", "CepObra", 8, 8, 1, OBRA(CEP)),
    L(tcStr, "#1", "LogradouroObra", 1, 125, 1, OBRA(Endereco)),
    L(tcStr, "#1", "NumeroObra", 1, 10, 1, OBRA(Numero)),
    L(tcStr, "#1", "BairroObra", 1, 60, 1, OBRA(Bairro)),
    L(tcStr, "#1", "ComplementoObra", 1, 60, 0, OBRA(Complemento)),
    L(tcStr, "#1", "CodigoMunicipioObra", 1, 7, 1, OBRA(CodigoMunicipio)),
};
const TCampo kDadosImovel[] = {
    L(tcStr, "#1", "Cib", 1, 8, 0, QV(c.n.IBSCBS.imovel.cCIB)),  L(tcStr, "#1", "Cep", 1, 8, 0, IMOVEL(CEP)),
    L(tcStr, "#1", "Logradouro", 1, 255, 0, IMOVEL(xLgr)),        L(tcStr, "#1", "Numero", 1, 60, 0, IMOVEL(nro)),
    L(tcStr, "#1", "Bairro", 1, 60, 0, IMOVEL(xBairro)),
};

// The layout's document elements inside CpfCnpj: "Cnpj" and "Cpf".
void NomesDoDocumento(TFiscXmlNode* n) {
  for (TFiscXmlNode* c : n->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    if (n->LocalName() == "CpfCnpj" && (c->Name() == "CNPJ" || c->Name() == "CPF"))
      c->SetName(c->Name() == "CNPJ" ? "Cnpj" : "Cpf");
    NomesDoDocumento(c);
  }
}

}  // namespace

TNFSeW_Centi202::TNFSeW_Centi202(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) {
  IdDeclaracao = false;
  PrefixoIdRps = "Rps_";
  FormatoEmissao = FormatoCompetencia = tcDatHor;
  FormatoAliq = tcDe2;
  FormatoItemListaServico =
      p.ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? filsSemFormatacao : filsNaoSeAplica;
  NrOcorrUFTomador = 0;
}

bool TNFSeW_Centi202::GerarXml() {
  TFiscXmlNode* raiz = IniciarRps(*this, FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  raiz->AppendChild(GerarInfDeclaracaoPrestacaoServico());
  NomesDoDocumento(raiz);
  return true;
}

void TNFSeW_Centi202::Linhas(TFiscXmlNode* pai, std::span<const TCampo> linhas) {
  const TLinhaCtx c{NFSe, FpAOwner, Opcoes().QuebraLinha, FpAOwner.ConfigGeral().QuebradeLinha};
  dfe::grupo::Escrever(*this, pai, linhas, c);
}

TFiscXmlNode* TNFSeW_Centi202::Grupo(TFiscXmlNode* pai, const char* tag, std::span<const TCampo> linhas) {
  TFiscXmlNode* n = pai->AppendChild(CreateElement(tag));
  Linhas(n, linhas);
  return n;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarInfDeclaracaoPrestacaoServico() {
  auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
  TFiscXmlNode* n = inf.get();
  NFSe.InfID.ID.clear();
  if (!NFSe.IdentificacaoRps.Numero.empty()) {
    TFiscXmlNode* rps = Grupo(n, "Rps");
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    if (!idAttr.empty()) rps->SetAttribute(idAttr, PrefixoIdRps + Digitos(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie);
    Grupo(rps, "IdentificacaoRps", kIdRps);
    if (NFSe.DataEmissaoRps == TDateTime{}) NFSe.DataEmissaoRps = NFSe.DataEmissao;
    Linhas(rps, kRps);
    if (!NFSe.RpsSubstituido.Numero.empty()) Grupo(rps, "RpsSubstituido", kSubstituido);
  }
  Linhas(n, kCompetencia);
  n->AppendChild(GerarServico());
  n->AppendChild(GerarPrestadorCenti());
  if (auto t = GerarTomador()) n->AppendChild(std::move(t));
  const auto& im = NFSe.Intermediario;
  if (!im.Identificacao.CpfCnpj.empty() || !im.RazaoSocial.empty()) {
    TFiscXmlNode* i = Grupo(n, "Intermediario");
    TFiscXmlNode* id = Grupo(i, "IdentificacaoIntermediario");
    if (!im.Identificacao.CpfCnpj.empty()) id->AppendChild(GerarCpfCnpj(im.Identificacao.CpfCnpj));
    Linhas(id, kIdIntermediario);
    Linhas(i, kIntermediario);
  }
  const auto& cc = NFSe.ConstrucaoCivil;
  if (!cc.CodigoObra.empty() || !cc.Art.empty()) Grupo(n, "ConstrucaoCivil", kConstrucaoCivil);
  Linhas(n, kRegimes);
  if (NFSe.CondicaoPagamento.Parcelas.Count() > 0) GerarCondicaoPagamento(n);
  if (!cc.CodigoObra.empty()) Grupo(n, "DadosObra", kDadosObra);
  if (!NFSe.IBSCBS.imovel.cCIB.empty()) Grupo(n, "DadosImovel", kDadosImovel);
  return inf;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarServico() {
  auto e = CreateElement("Servico");
  TFiscXmlNode* v = Grupo(e.get(), "Valores", kValores);
  const TCST cst = NFSe.Servico.Valores.tribFed.CST;
  if (cst != cstVazio && cst != cst00 && cst != cst08 && cst != cst09) Linhas(v, kFederal);
  Linhas(e.get(), kServico);
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarPrestadorCenti() {
  auto e = CreateElement("Prestador");
  e->AppendChild(GerarCpfCnpj(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj));
  if (!NFSe.ConstrucaoCivil.Endereco.CEP.empty()) Grupo(e.get(), "DadosObra", kDadosObra);
  Linhas(e.get(), kPrestador);
  return e;
}

void TNFSeW_Centi202::GerarCondicaoPagamento(TFiscXmlNode* pai) {
  const auto& parcelas = NFSe.CondicaoPagamento.Parcelas;
  TFiscXmlNode* e = Grupo(pai, "CondicaoPagamento", kCondicao);
  for (int i = 0; i < parcelas.Count(); ++i)
    dfe::grupo::Escrever(*this, e->AppendChild(CreateElement("Parcela")), kParcela, parcelas.Items(i));
  AlertarOcorrencias(parcelas.Count(), 10, "#54", "Parcela");
}

// ---- reader ------------------------------------------------------------------

namespace {

// The reading of a note: the reader, its note, the provider's code
// converters, the line-break mark.
struct TLeitura {
  TNFSeR_Centi202& r;
  TNFSe& nf;
  IFiscNFSeXProvider& p;
  const std::string& quebra;
  bool ok = false;
};
// A value of the vendor's documents read from the element's child tag
// into the note.
struct TLido {
  const char* tag;
  void (*ler)(TLeitura& c, const TFiscXmlNode* n, const char* tag);
};
// The rows of the element n; nothing without it.
void Ler(TLeitura& c, const TFiscXmlNode* n, std::span<const TLido> tabela) {
  for (const auto& k : tabela)
    if (n) k.ler(c, n, k.tag);
}
// The document of a CpfCnpj group: its Cpf, else its Cnpj.
std::string CpfOuCnpj(const TFiscXmlNode* c) {
  const std::string cpf = Texto(c, "Cpf");
  return cpf.empty() ? Texto(c, "Cnpj") : cpf;
}
std::string SemAmp(const std::string& s) { return texto::Substituir(s, "&amp;", "&"); }
void LerContato(const TFiscXmlNode* c, TContato& d) {
  if (c) d.Telefone = Texto(c, "Telefone"), d.Email = Texto(c, "Email");
}
#define LIDO(tag, expr) \
  TLido{tag, [](TLeitura& c, const TFiscXmlNode* n, const char* t) { (void)c, (void)n, (void)t; expr; }}
#define TXT(tag, m) LIDO(tag, c.nf.m = Texto(n, t))
#define NUM(tag, m) LIDO(tag, c.nf.m = Decimal(n, t))
#define DATA(tag, m) LIDO(tag, c.nf.m = DataHora(n, t))
#define INT(tag, m) LIDO(tag, c.nf.m = InteiroLido(n, t))
#define LIVRE(tag, m) LIDO(tag, c.nf.m = ComCRLF(Texto(n, t), c.quebra))
#define COD(tag, m, De) LIDO(tag, c.nf.m = c.p.De(c.ok, Texto(n, t)))
// A value the note's own totals already gave is kept.
#define SEZERO(tag, m) LIDO(tag, if (c.nf.m == 0) c.nf.m = Decimal(n, t))
#define V(m) Servico.Valores.m
#define F(m) Servico.Valores.tribFed.m

const TLido kValoresNfse[] = {
    NUM("BaseCalculo", ValoresNfse.BaseCalculo),
    NUM("Aliquota", ValoresNfse.Aliquota),
    NUM("ValorIss", ValoresNfse.ValorIss),
    NUM("ValorLiquidoNfse", ValoresNfse.ValorLiquidoNfse),
    NUM("AliquotaIr", V(AliquotaIr)),
    NUM("AliquotaInss", V(AliquotaInss)),
    NUM("AliquotaPis", V(AliquotaPis)),
    NUM("AliquotaCofins", V(AliquotaCofins)),
    NUM("AliquotaCsll", V(AliquotaCsll)),
    NUM("ValorIr", V(ValorIr)),
    NUM("ValorInss", V(ValorInss)),
    NUM("ValorPis", V(ValorPis)),
    NUM("ValorCofins", V(ValorCofins)),
    NUM("ValorCsll", V(ValorCsll)),
    NUM("ValorServicos", V(ValorServicos)),
    NUM("DescontoIncondicionado", V(DescontoIncondicionado)),
    NUM("DescontoCondicionado", V(DescontoCondicionado)),
    LIDO("CstPisCofins", c.nf.F(CST) = StrToCST(c.ok, Texto(n, t).empty() ? Texto(n, "CST") : Texto(n, t))),
    LIDO("tpRetPisCofins", c.nf.F(tpRetPisCofins) = StrTotpRetPisCofins(c.ok, Texto(n, t))),
    NUM("VlBcPisCofins", F(vBCPisCofins)),
    NUM("PAliqPis", F(pAliqPis)),
    NUM("PAliqCofins", F(pAliqCofins)),
    NUM("ValorCofins", F(vCofins)),
    NUM("ValorPis", F(vPis)),
    LIDO("vRetCSLL", c.nf.F(vRetCSLL) = Decimal(n, t) > 0 ? Decimal(n, t) : Decimal(n, "VlRetCSLL")),
};
const TLido kDadosNotaNacional[] = {
    NUM("AliqotaIBS", infNFSe.IBSCBS.valores.uf.pIBSUF),
    NUM("AliquotaCBS", infNFSe.IBSCBS.valores.fed.pCBS),
    NUM("ValorIBS", infNFSe.IBSCBS.totCIBS.gIBS.gIBSUFTot.vIBSUF),
    NUM("ValorCBS", infNFSe.IBSCBS.totCIBS.gCBS.vCBS),
    TXT("ChaveAcessoNacional", ChaveAcesso),
};
const TLido kConstrucaoLida[] = {TXT("CodigoObra", ConstrucaoCivil.CodigoObra), TXT("Art", ConstrucaoCivil.Art)};
// An RPS identification: number, series and kind.
void LerIdRps(TLeitura& c, const TFiscXmlNode* n, TIdentificacaoRps& d) {
  if (n) d.Numero = Texto(n, "Numero"), d.Serie = Texto(n, "Serie"), d.Tipo = c.p.StrToTipoRPS(c.ok, Texto(n, "Tipo"));
}
const TLido kRpsLido[] = {
    LIDO("IdentificacaoRps", LerIdRps(c, Filho(n, t), c.nf.IdentificacaoRps)),
    DATA("DataEmissao", DataEmissaoRps),
    COD("Status", StatusRps, StrToStatusRPS),
    LIDO("", if (c.nf.StatusRps == srCancelado) c.nf.SituacaoNfse = snCancelado),
    LIDO("RpsSubstituido", LerIdRps(c, Filho(n, t), c.nf.RpsSubstituido)),
};
const TLido kServicoLido[] = {
    LIDO("ResponsavelRetencao", c.nf.Servico.ResponsavelRetencao = Texto(n, t).empty()
                                                                     ? rtNenhum
                                                                     : c.p.StrToResponsavelRetencao(c.ok, Texto(n, t))),
    TXT("CodigoNbs", Servico.CodigoNBS),
    TXT("CodigoINDOP", Servico.INDOP),
    TXT("CodigoClassTrib", Servico.cClassTrib),
    TXT("CodigoCnae", Servico.CodigoCnae),
    TXT("CodigoTributacaoMunicipio", Servico.CodigoTributacaoMunicipio),
    LIVRE("Discriminacao", Servico.Discriminacao),
    TXT("CodigoMunicipio", Servico.CodigoMunicipio),
    INT("CodigoPais", Servico.CodigoPais),
    COD("ExigibilidadeISS", Servico.ExigibilidadeISS, StrToExigibilidadeISS),
    INT("MunicipioIncidencia", Servico.MunicipioIncidencia),
    TXT("NumeroProcesso", Servico.NumeroProcesso),
};
// Each tax's rate and value (kept when already read) and its withheld flag.
#define IMPOSTO(x) SEZERO("Aliquota" #x, V(Aliquota##x)), COD("Retido" #x, V(Retido##x), StrToSimNao), \
    SEZERO("Valor" #x, V(Valor##x))
const TLido kValoresLidos[] = {
    NUM("ValorServicos", V(ValorServicos)),
    LIDO("", if (c.nf.V(ValorServicos) == 0) c.nf.V(ValorServicos) = c.nf.V(ValorLiquidoNfse)),
    NUM("ValorDeducoes", V(ValorDeducoes)),
    IMPOSTO(Pis),
    IMPOSTO(Cofins),
    IMPOSTO(Inss),
    IMPOSTO(Ir),
    IMPOSTO(Csll),
    SEZERO("ValorIss", V(ValorIss)),
    LIDO("", auto& v = c.nf.Servico.Valores; v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll),
    NUM("OutrasRetencoes", V(OutrasRetencoes)),
    SEZERO("BaseCalculo", ValoresNfse.BaseCalculo),
    LIDO("", c.nf.V(BaseCalculo) = c.nf.ValoresNfse.BaseCalculo),
    SEZERO("ValorIss", ValoresNfse.ValorIss),
    LIDO("", c.nf.V(ValorIss) = c.nf.ValoresNfse.ValorIss),
    SEZERO("Aliquota", V(Aliquota)),
    SEZERO("ValorLiquidoNfse", ValoresNfse.ValorLiquidoNfse),
    LIDO("", c.nf.V(ValorLiquidoNfse) = c.nf.ValoresNfse.ValorLiquidoNfse),
    NUM("DescontoCondicionado", V(DescontoCondicionado)),
    NUM("DescontoIncondicionado", V(DescontoIncondicionado)),
    LIDO("", auto& v = c.nf.Servico.Valores; v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado),
};
const std::pair<const char*, std::string TEndereco::*> kEndereco[] = {
    {"Endereco", &TEndereco::Endereco}, {"Numero", &TEndereco::Numero},
    {"Complemento", &TEndereco::Complemento}, {"Bairro", &TEndereco::Bairro},
    {"CodigoMunicipio", &TEndereco::CodigoMunicipio}, {"Uf", &TEndereco::UF},
};

const TLido kIdTomador[] = {
    LIDO("CpfCnpj", c.nf.Tomador.IdentificacaoTomador.CpfCnpj = CpfOuCnpj(Filho(n, t))),
    TXT("InscricaoMunicipal", Tomador.IdentificacaoTomador.InscricaoMunicipal),
    TXT("InscricaoEstadual", Tomador.IdentificacaoTomador.InscricaoEstadual),
    LIDO("RazaoSocial", if (c.nf.Tomador.RazaoSocial.empty()) c.nf.Tomador.RazaoSocial = SemAmp(Texto(n, t))),
    LIDO("Endereco", c.r.LerEndereco(Filho(n, t), c.nf.Tomador.Endereco, false)),
    LIDO("Contato", LerContato(Filho(n, t), c.nf.Tomador.Contato)),
};
// An address or contact right under the taker wins over one inside its
// identification.
const TLido kTomador[] = {
    LIDO("RazaoSocial", c.nf.Tomador.RazaoSocial = SemAmp(Texto(n, t))),
    LIDO("IdentificacaoTomador", if (const TFiscXmlNode* i = Filho(n, t)) Ler(c, i, kIdTomador)),
    LIDO("Endereco", c.r.LerEndereco(Filho(n, t), c.nf.Tomador.Endereco, false)),
    LIDO("Contato", LerContato(Filho(n, t), c.nf.Tomador.Contato)),
};
const TLido kIntermediarioLido[] = {
    TXT("RazaoSocial", Intermediario.RazaoSocial),
    LIDO("CpfCnpj", c.nf.Intermediario.Identificacao.CpfCnpj = CpfOuCnpj(Filho(n, t))),
    TXT("InscricaoMunicipal", Intermediario.Identificacao.InscricaoMunicipal),
};
const TLido kDeclaracao[] = {
    LIDO("Rps", Ler(c, Filho(n, t) ? Filho(n, t) : n, kRpsLido)),
    DATA("Competencia", Competencia),
    LIDO("Servico", c.r.LerServico(Filho(n, t))),
    LIDO("Prestador", c.r.LerPrestador(Filho(n, t))),
    LIDO("TomadorServico", Ler(c, Filho(n, t) ? Filho(n, t) : Filho(n, "Tomador"), kTomador)),
    LIDO("Intermediario", Ler(c, Filho(n, t), kIntermediarioLido)),
    LIDO("ConstrucaoCivil", Ler(c, Filho(n, t), kConstrucaoLida)),
    COD("RegimeEspecialTributacao", RegimeEspecialTributacao, StrToRegimeEspecialTributacao),
    COD("IncentivoFiscal", IncentivadorCultural, StrToSimNao),
    LIDO("InformacoesComplementares", if (c.nf.InformacoesComplementares.empty()) c.nf.InformacoesComplementares =
             ComCRLF(texto::Substituir(Texto(n, t), "&lt;br&gt;", c.quebra), c.quebra)),
};
const TLido kInfNfse[] = {
    LIDO("Id", c.nf.infNFSe.ID = c.nf.InfID.ID = Atributo(n, c.p.ConfigGeral().Identificador.empty() ? t : c.p.ConfigGeral().Identificador)),
    TXT("Numero", Numero),
    TXT("CodigoVerificacao", CodigoVerificacao),
    DATA("DataEmissao", DataEmissao),
    TXT("NfseSubstituida", NfseSubstituida),
    TXT("IdentificacaoRps", IdentificacaoRps.Numero),
    COD("OptanteSimplesNacional", OptanteSimplesNacional, StrToSimNao),
    LIVRE("OutrasInformacoes", OutrasInformacoes),
    COD("Status", StatusRps, StrToStatusRPS),
    TXT("Observacao", InformacoesComplementares),
    COD("IssRetido", V(IssRetido), StrToSituacaoTributaria),
    LIDO("ValoresNfse", c.r.LerValoresNfse(Filho(n, t))),
    LIDO("DeclaracaoPrestacaoServico", Ler(c, Filho(Filho(n, t), "InfDeclaracaoPrestacaoServico"), kDeclaracao)),
    LIDO("ConstrucaoCivil", Ler(c, Filho(n, t), kConstrucaoLida)),
    LIDO("DadosNotaNacional", Ler(c, Filho(n, t), kDadosNotaNacional)),
};

}  // namespace

bool TNFSeR_Centi202::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.Clear();
  NFSe.tpXML = tpXML;
  TLeitura c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  if (tpXML == txmlRPS) {
    Ler(c, Filho(raiz, "InfDeclaracaoPrestacaoServico"), kDeclaracao);
  } else {
    Ler(c, Filho(Filho(raiz, "Nfse") ? Filho(raiz, "Nfse") : raiz, "InfNfse"), kInfNfse);
    LerCampoLink();
  }
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

void TNFSeR_Centi202::LerValoresNfse(const TFiscXmlNode* n) {
  if (!n) return;
  TLeitura c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  Ler(c, n, kValoresNfse);
  auto& vn = NFSe.ValoresNfse;
  auto& v = NFSe.Servico.Valores;
  const auto t = v.tribFed.tpRetPisCofins;
  v.BaseCalculo = vn.BaseCalculo, v.Aliquota = vn.Aliquota, v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  if (vn.ValorLiquidoNfse > 0 && v.ValorServicos <= 0) v.ValorServicos = vn.ValorLiquidoNfse;
  const double base = v.ValorInss + v.ValorIr;
  if (t == trpcRetido || t == trpcNaoRetido || t == trVazio)
    v.RetencoesFederais = base + v.ValorPis + v.ValorCofins + v.ValorCsll;
  else
    v.RetencoesFederais = t == trpiscofinscsllNaoRetido ? base : base + v.tribFed.vRetCSLL;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::LerServico(const TFiscXmlNode* n) {
  if (!n) return;
  TLeitura c{*this, NFSe, FpAOwner, FpQuebradeLinha};
  Ler(c, Filho(n, "Valores"), kValoresLidos);
  NFSe.Servico.ItemListaServico = NormatizarItemListaServico(Texto(n, "ItemListaServico"));
  NFSe.Servico.xItemListaServico = ObterDescricaoServico(NFSe.Servico.ItemListaServico.substr(0, 5));
  Ler(c, n, kServicoLido);
  auto& v = NFSe.Servico.Valores;
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_Centi202::LerEndereco(const TFiscXmlNode* e, TEndereco& d, bool comPais) {
  if (!e) return;
  for (const auto& [tag, m] : kEndereco) d.*m = Texto(e, tag);
  if (comPais) d.CodigoPais = InteiroLido(e, "CodigoPais");
  d.CEP = Texto(e, "Cep");
  std::string uf;
  const std::string& m = d.CodigoMunicipio;
  d.xMunicipio = ObterNomeMunicipio(texto::SomenteDigitos(m) && !m.empty() && m.size() < 10 ? std::stoll(m) : 0, uf);
  if (d.UF.empty()) d.UF = uf;
}

void TNFSeR_Centi202::LerPrestador(const TFiscXmlNode* n) {
  if (!n) return;
  auto& p = NFSe.Prestador;
  const TFiscXmlNode* id = Filho(n, "IdentificacaoPrestador");
  const TFiscXmlNode* base = id ? id : n;
  p.IdentificacaoPrestador.CpfCnpj = Texto(base, "Cnpj");
  if (p.IdentificacaoPrestador.CpfCnpj.empty()) p.IdentificacaoPrestador.CpfCnpj = CpfOuCnpj(Filho(base, "CpfCnpj"));
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
  if (!id && p.RazaoSocial.empty()) p.RazaoSocial = SemAmp(Texto(n, "RazaoSocial"));
  LerEndereco(Filho(n, "Endereco"), p.Endereco, true);
  LerContato(Filho(n, "Contato"), p.Contato);
}

// ---- web service ---------------------------------------------------------------

std::string TFiscNFSeXWebserviceCenti202::Operacao() const {
  return FOwner.ConfiguracoesNFSe().WebServices().AmbienteCodigo() == 2 ? "Homologacao" : "";
}

std::string TFiscNFSeXWebserviceCenti202::Acao(const char* servico) const {
  return NameSpaceServico(FOwner) + "/IServiceNfse/" + servico + Operacao();
}

std::string TFiscNFSeXWebserviceCenti202::Chamar(const char* servico, const char* resposta, const std::string& m) {
  MsgOrig = m;
  ExigirTls(FURL, FOwner);
  return Executar(Acao(servico), m, {resposta}, {});
}

// ---- provider ------------------------------------------------------------------

std::string TFiscNFSeProviderCenti202::NameSpaceCenti() const {
  // The vendor's host: the municipality's XMLNameSpace setting when it
  // gives one, else the vendor's published address.
  const auto& w = FConfigWebServices;
  std::string h = FConfigGeral.Ambiente == dfe::taProducao ? w.Producao.XMLNameSpace : w.Homologacao.XMLNameSpace;
  if (h.empty()) return "http://www.centi.com.br/files/nfse.xsd";
  return h;
}

void TFiscNFSeProviderCenti202::Configuracao() {
  TFiscNFSeProviderABRASFv2::Configuracao();
  auto& g = FConfigGeral;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.CancPreencherCodVerificacao = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = s.ConsultarRps = s.CancelarNfse = true;
  if (FConfigAssinar.Assinaturas == taConfigProvedor)
    FConfigAssinar.Rps = FConfigAssinar.LoteRps = FConfigAssinar.RpsGerarNFSe = FConfigAssinar.CancelarNFSe =
        FConfigAssinar.RpsSubstituirNFSe = true;
  FConfigWebServices.VersaoDados = FConfigWebServices.VersaoAtrib = "2.02";
  SetXmlNameSpace(NameSpaceCenti());
  FConfigSchemas.Validar = false;
  // The posted body is JSON; the answer is the vendor's XML.
  g.FormatoArqEnvioSoap = tfaJson;
}

namespace {
// The withheld-ISS codes: as read, as written, described.
struct TSituacaoCenti {
  TnfseSituacaoTributaria valor;
  const char *lido, *escrito, *descricao;
};
const TSituacaoCenti kSituacoes[] = {
    {stNormal, "0", "2", "0 - Não"},
    {stRetencao, "1", "1", "1 - Sim"},
    {stSubstituicao, "2", "", "2 - Substituição"},
    {stNenhum, "", "", ""},
};
const TSituacaoCenti& Situacao(TnfseSituacaoTributaria v) {
  for (const auto& k : kSituacoes)
    if (k.valor == v) return k;
  return kSituacoes[3];
}
}  // namespace

TnfseSimNao TFiscNFSeProviderCenti202::StrToSimNao(bool& ok, std::string_view s) {
  const std::string t = texto::MaiusculasAscii(s);
  ok = t == "S" || t == "N" || t.empty();
  return t == "N" || t.empty() ? snNao : snSim;
}

TnfseSituacaoTributaria TFiscNFSeProviderCenti202::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  for (const auto& k : kSituacoes)
    if (s == k.lido) return ok = true, k.valor;
  ok = false;
  return stNormal;
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  return Situacao(v).escrito;
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  return Situacao(v).descricao;
}

std::unique_ptr<TNFSeWClass> TFiscNFSeProviderCenti202::CriarGeradorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeW_Centi202>(nfse, *this);
}
std::unique_ptr<TNFSeRClass> TFiscNFSeProviderCenti202::CriarLeitorXml(TNFSe& nfse) {
  return std::make_unique<TNFSeR_Centi202>(nfse, *this);
}
std::unique_ptr<TFiscNFSeXWebservice> TFiscNFSeProviderCenti202::CriarWebservice(TMetodo m) {
  const std::string url = GetWebServiceURL(m);
  ExigirUrl(url, FConfigGeral.Ambiente);
  return std::make_unique<TFiscNFSeXWebserviceCenti202>(FAOwner, m, url, "POST", "application/json");
}

void TFiscNFSeProviderCenti202::Preparar(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s == TServicoNFSe::CancelaNFSe) {
    if (auto* c = dynamic_cast<TNFSeCancelaNFSeResponse*>(&r)) return GerarMsgDadosCancelaNFSe(*c);
  }
  if (s != TServicoNFSe::Emitir) return TFiscNFSeProviderABRASFv2::Preparar(s, r);
  // The vendor checks the RPS signature in the exclusive canonical form;
  // the mode in use comes back also when the preparation fails.
  auto& ssl = FAOwner.DFe().SSL();
  struct TRestaurar {
    dfe::TSSLC14NMode& modo;
    dfe::TSSLC14NMode antes;
    ~TRestaurar() { modo = antes; }
  } restaurar{ssl.SSLC14NMode, ssl.SSLC14NMode};
  ssl.SSLC14NMode = dfe::cmC14N_EXCLUSIVE;
  TFiscNFSeProviderABRASFv2::Preparar(s, r);
}

void TFiscNFSeProviderCenti202::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const auto& i = r.InfCancelamento();
  if (i.NumeroNFSe.empty()) return (void)r.AdicionarErro("X108", "Número da NFSe não informado.");
  if (i.CodCancelamento.empty()) return (void)r.AdicionarErro("X109", "Código de Cancelamento não informado.");
  if (texto::TrimFisc(i.CodVerificacao).empty())
    return (void)r.AdicionarErro("X117", "Código de Verificação/Validação não informado.");
  const auto& cfg = FAOwner.ConfiguracoesNFSe().Geral();
  const auto esc = [](const std::string& s) { return texto::EscaparXml(s); };
  const auto el = [&](const char* t, const std::string& v) { return "<" + std::string(t) + ">" + esc(v) + "</" + t + ">"; };
  const std::string motivo = texto::TrimFisc(i.MotCancelamento);
  r.ArquivoEnvio = "<CancelarNfseEnvio xmlns=\"" + FConfigMsgDados.CancelarNFSe.xmlns +
                   "\"><Pedido><InfPedidoCancelamento><IdentificacaoNfse>" + el("Numero", i.NumeroNFSe) + "<CpfCnpj>" +
                   GetCpfCnpj(cfg.Emitente.CNPJ, {}) + "</CpfCnpj>" + GetInscMunic(esc(cfg.Emitente.InscMun), {}) +
                   el("CodigoMunicipio", std::to_string(cfg.CodigoMunicipio())) +
                   el("CodigoVerificacao", texto::TrimFisc(i.CodVerificacao)) +
                   (motivo.empty() ? "" : el("DescricaoCancelamento", motivo)) + el("Id", i.ChaveNFSe) +
                   "</IdentificacaoNfse>" + el("CodigoCancelamento", i.CodCancelamento) +
                   "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

namespace {
// The CompNfse entries of the answer's ListaNfse (X202 without the list,
// X203 without an entry).
std::vector<const TFiscXmlNode*> ListaCompNfse(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r,
                                               TFiscNFSeProviderABRASFv2& p) {
  std::vector<const TFiscXmlNode*> v;
  const TFiscXmlNode* l = Filho(raiz, "ListaNfse");
  if (!l) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), v;
  p.LerMensagensRetorno(l, r);
  for (const TFiscXmlNode* c : l->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == "CompNfse") v.push_back(c);
  if (v.empty()) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  return v;
}
const TFiscXmlNode* InfNfse(const TFiscXmlNode* comp) { return Filho(Filho(comp, "Nfse"), "InfNfse"); }
}  // namespace

void TFiscNFSeProviderCenti202::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  TNFSeWebserviceResponse* alvo = s == TServicoNFSe::Emitir ? &w.Emite : nullptr;
  if (s == TServicoNFSe::ConsultaNFSeporRps) alvo = &w.ConsultaNFSeporRps;
  if (s == TServicoNFSe::CancelaNFSe) alvo = &w.CancelaNFSe;
  if (!alvo) return TFiscNFSeProviderABRASFv2::TratarRetorno(s, r);
  LerRespostaXml(*alvo, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, *alvo);
    if (s == TServicoNFSe::Emitir) {
      w.Emite.Data = DataHora(raiz, "DataRecebimento");
      w.Emite.Protocolo = Texto(raiz, "Protocolo");
      if (w.Emite.ModoEnvio != meLoteSincrono && w.Emite.ModoEnvio != meUnitario) return;
    }
    const auto lista = ListaCompNfse(raiz, *alvo, *this);
    if (s == TServicoNFSe::Emitir) return TratarRetornoEmitir(w.Emite, lista);
    if (lista.empty()) return;
    if (s == TServicoNFSe::ConsultaNFSeporRps) return TratarRetornoConsultaNFSeporRps(w.ConsultaNFSeporRps, lista.front());
    const TFiscXmlNode* inf = InfNfse(lista.front());
    const std::string st = Texto(inf, "Status");
    if (inf && st != "2" && st != "3") w.CancelaNFSe.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
  });
}

void TFiscNFSeProviderCenti202::TratarRetornoEmitir(TNFSeEmiteResponse& r, const std::vector<const TFiscXmlNode*>& lista) {
  for (const TFiscXmlNode* comp : lista) {
    const TFiscXmlNode* inf = InfNfse(comp);
    if (!inf) break;
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.idNota = Atributo(inf, "Id");
    SalvarXmlNfse(CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps")), comp->OuterXml()));
  }
}

void TFiscNFSeProviderCenti202::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                               const TFiscXmlNode* comp) {
  const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento");
  if (const TFiscXmlNode* k = Filho(canc, "Confirmacao") ? Filho(canc, "Confirmacao") : Filho(canc, "ConfirmacaoCancelamento")) {
    r.DataCanc = DataHora(k, "DataHora");
    r.DescSituacao = texto::EhDataZero(r.DataCanc) ? "" : "Nota Cancelada";
  }
  const TFiscXmlNode* inf = InfNfse(comp);
  if (!inf) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  r.NumeroNota = Texto(inf, "Numero");
  r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  r.Data = DataHora(inf, "DataEmissao");
  TNotaFiscal* nota = FAOwner.NotasFiscais().FindByNFSe(r.NumeroNota);
  if (!nota) nota = FAOwner.NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps"));
  SalvarXmlNfse(CarregarXmlNfse(nota, comp->OuterXml()));
}

}  // namespace quinvo::nfse
