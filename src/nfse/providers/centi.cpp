#include "nfse/providers/centi.h"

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

TNFSeW_Centi202::TNFSeW_Centi202(TNFSe& n, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv2(n, p) {
  IdDeclaracao = false;
  PrefixoIdRps = "Rps_";
  FormatoEmissao = FormatoCompetencia = tcDatHor;
  FormatoAliq = tcDe2;
  FormatoItemListaServico =
      p.ConfigGeral().Params.TemParametro("NaoFormatarItemServico") ? filsSemFormatacao : filsNaoSeAplica;
  NrOcorrUFTomador = 0;
}

namespace {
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

bool TNFSeW_Centi202::GerarXml() {
  TFiscXmlNode* raiz = IniciarRps(*this, FpAOwner.ConfigMsgDados().XmlRps.xmlns);
  raiz->AppendChild(GerarInfDeclaracaoPrestacaoServico());
  NomesDoDocumento(raiz);
  return true;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarInfDeclaracaoPrestacaoServico() {
  auto inf = CreateElement("InfDeclaracaoPrestacaoServico");
  TFiscXmlNode* n = inf.get();
  const auto& ir = NFSe.IdentificacaoRps;
  NFSe.InfID.ID.clear();
  if (!ir.Numero.empty()) {
    auto rps = CreateElement("Rps");
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    if (!idAttr.empty()) rps->SetAttribute(idAttr, PrefixoIdRps + Digitos(ir.Numero) + ir.Serie);
    auto id = CreateElement("IdentificacaoRps");
    Campo(id.get(), tcStr, "#1", "Numero", 1, 15, 1, Digitos(ir.Numero), "Número do RPS");
    Campo(id.get(), tcStr, "#2", "Serie", 1, 5, 1, ir.Serie, "Série do RPS");
    Campo(id.get(), tcStr, "#3", "Tipo", 1, 1, 1, TipoRPSToStr(ir.Tipo), "Tipo do RPS");
    rps->AppendChild(std::move(id));
    if (NFSe.DataEmissaoRps == TDateTime{}) NFSe.DataEmissaoRps = NFSe.DataEmissao;
    Campo(rps.get(), FormatoEmissao, "#4", "DataEmissao", 10, 19, 1, NFSe.DataEmissaoRps, "Data de Emissão");
    Campo(rps.get(), tcStr, "#5", "Status", 1, 1, 1, std::string(NFSe.StatusRps == srNormal ? "1" : "2"),
          "Status do RPS");
    const auto& s = NFSe.RpsSubstituido;
    if (!s.Numero.empty()) {
      auto sub = CreateElement("RpsSubstituido");
      Campo(sub.get(), tcStr, "#6", "Numero", 1, 15, 1, Digitos(s.Numero), "Número do RPS");
      Campo(sub.get(), tcStr, "#7", "Serie", 1, 5, 1, s.Serie, "Série do RPS");
      Campo(sub.get(), tcStr, "#8", "Tipo", 1, 1, 1, TipoRPSToStr(s.Tipo), "Tipo do RPS");
      rps->AppendChild(std::move(sub));
    }
    n->AppendChild(std::move(rps));
  }
  Campo(n, FormatoCompetencia, "#4", "Competencia", 10, 10, 0, NFSe.Competencia, "Data e Hora de Emissão");
  n->AppendChild(GerarServico());
  n->AppendChild(GerarPrestadorCenti());
  if (auto t = GerarTomador()) n->AppendChild(std::move(t));
  const auto& im = NFSe.Intermediario;
  if (!im.Identificacao.CpfCnpj.empty() || !im.RazaoSocial.empty()) {
    auto i = CreateElement("Intermediario");
    auto id = CreateElement("IdentificacaoIntermediario");
    if (!im.Identificacao.CpfCnpj.empty()) id->AppendChild(GerarCpfCnpj(im.Identificacao.CpfCnpj));
    Campo(id.get(), tcStr, "#49", "InscricaoMunicipal", 1, 15, 0, im.Identificacao.InscricaoMunicipal,
          "Inscrição Municipal");
    i->AppendChild(std::move(id));
    Campo(i.get(), tcStr, "#48", "RazaoSocial", 1, 115, 0, im.RazaoSocial, "Razão social ou Nome");
    n->AppendChild(std::move(i));
  }
  const auto& cc = NFSe.ConstrucaoCivil;
  if (!cc.CodigoObra.empty() || !cc.Art.empty()) {
    auto c = CreateElement("ConstrucaoCivil");
    Campo(c.get(), tcStr, "#51", "CodigoObra", 1, 15, 0, cc.CodigoObra, "Código da Obra");
    Campo(c.get(), tcStr, "#52", "Art", 1, 15, 0, cc.Art, "Anotação de Responsabilidade Técnica");
    n->AppendChild(std::move(c));
  }
  Campo(n, tcStr, "#6", "RegimeEspecialTributacao", 1, 2, 0,
        FpAOwner.RegimeEspecialTributacaoToStr(NFSe.RegimeEspecialTributacao), "Regime Especial de Tributação do ISSQN");
  Campo(n, tcStr, "#7", "OptanteSimplesNacional", 1, 1, 0, SimNaoToStr(NFSe.OptanteSimplesNacional),
        "Indicador do Optante pelo Simples Nacional");
  Campo(n, tcStr, "#8", "IncentivoFiscal", 1, 1, 0, SimNaoToStr(NFSe.IncentivadorCultural),
        "Indicador de Incentivador Cultural");
  if (NFSe.CondicaoPagamento.Parcelas.Count() > 0) n->AppendChild(GerarCondicaoPagamento());
  if (!cc.CodigoObra.empty()) n->AppendChild(GerarDadosObra());
  if (!NFSe.IBSCBS.imovel.cCIB.empty()) n->AppendChild(GerarDadosImovel());
  return inf;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarServico() {
  const auto& s = NFSe.Servico;
  auto e = CreateElement("Servico");
  TFiscXmlNode* n = e.get();
  n->AppendChild(GerarValores());
  Campo(n, tcStr, "#29", "ItemListaServico", 1, 8, 0,
        FormatoItemListaServico == filsNaoSeAplica
            ? s.ItemListaServico
            : TNFSeW_ABRASFv1::FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
        "Código do Item da Lista Prestação de Serviços");
  std::string nbs = s.CodigoNBS.substr(0, 9);
  nbs.insert(0, 9 - nbs.size(), '0');
  Campo(n, tcStr, "#32", "CodigoNbs", 12, 12, 1, nbs, "Código IBGE do município");
  Campo(n, tcStr, "#1", "CodigoINDOP", 6, 6, 0, s.INDOP);
  Campo(n, tcStr, "#1", "CodigoClassTrib", 6, 6, 0, s.cClassTrib);
  Campo(n, tcStr, "#31", "CodigoTributacaoMunicipio", 1, 20, 1, s.CodigoTributacaoMunicipio,
        "Codigo de tributação pelo ISSQN do municipio");
  const std::string quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, 1,
        Opcoes().QuebraLinha.empty() ? s.Discriminacao : texto::Substituir(s.Discriminacao, Opcoes().QuebraLinha, quebra),
        "Discriminação do Serviço");
  Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, Digitos(s.CodigoMunicipio), "Código IBGE do município");
  Campo(n, tcInt, "#35", "CodigoPais", 4, 4, 0, static_cast<long long>(s.CodigoPais), "Código do País");
  Campo(n, tcInt, "#37", "MunicipioIncidencia", 7, 7, 0, static_cast<long long>(s.MunicipioIncidencia),
        "Municipio de Incidencia");
  Campo(n, tcStr, "#38", "NumeroProcesso", 1, 30, 0, s.NumeroProcesso, "Número do Processo");
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarValores() {
  const auto& v = NFSe.Servico.Valores;
  auto e = CreateElement("Valores");
  TFiscXmlNode* n = e.get();
  struct TValor {
    const char* tag;
    const char* id;
    double valor;
    int oc;
    const char* descricao;
  };
  const TValor kAntes[] = {
      {"ValorServicos", "#13", v.ValorServicos, 1, "Valor do Serviço"},
      {"ValorDeducoes", "#14", v.ValorDeducoes, 0, "Valor das deduções para ISSQN"},
      {"ValorPis", "#15", v.ValorPis, 0, "Valor do PIS"},
      {"ValorCofins", "#16", v.ValorCofins, 0, "Valor do COFINS"},
      {"ValorIr", "#18", v.ValorIr, 0, "Valor do IR"},
      {"ValorCsll", "#19", v.ValorCsll, 0, "Valor do CSLL"},
      {"OutrasRetencoes", "#23", v.OutrasRetencoes, 0, "Valor de Outras Retenções"},
      {"ValorIss", "#21", v.ValorIss, 0, "Valor do Imposto sobre Serviço"},
  };
  for (const auto& x : kAntes) Campo(n, tcDe2, x.id, x.tag, 1, 15, x.oc, x.valor, x.descricao);
  double aliq = TNFSeRClass::NormatizarAliquota(v.Aliquota);
  if (FpAOwner.ConfigGeral().Params.TemParametro("Dividir100")) aliq /= 100;
  Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, 1, aliq, "Alíquota");
  Campo(n, tcDe2, "#27", "DescontoIncondicionado", 1, 15, 0, v.DescontoIncondicionado, "Valor Desconto Incondicionado");
  const auto& f = v.tribFed;
  if (f.CST == cstVazio || f.CST == cst00 || f.CST == cst08 || f.CST == cst09) return e;
  Campo(n, tcStr, "#", "CstPisCofins", 2, 2, 0, CSTToStr(f.CST));
  Campo(n, tcStr, "#1", "TpRetPisCofins", 1, 1, 0, tpRetPisCofinsToStr(f.tpRetPisCofins));
  const TValor kDepois[] = {
      {"VlBcPisCofins", "#1", f.vBCPisCofins, 0, ""},
      {"PAliqPis", "#15", f.pAliqPis, 0, "Alíquota"},
      {"PAliqCofins", "#15", f.pAliqCofins, 0, "Alíquota"},
      {"VlRetCSLL", "#15", f.vRetCSLL, 0, ""},
      {"VlINSS", "#17", v.ValorInss, 0, "Valor do INSS"},
  };
  for (const auto& x : kDepois) Campo(n, tcDe2, x.id, x.tag, 1, 15, x.oc, x.valor, x.descricao);
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarPrestadorCenti() {
  const auto& p = NFSe.Prestador;
  auto e = CreateElement("Prestador");
  e->AppendChild(GerarCpfCnpj(p.IdentificacaoPrestador.CpfCnpj));
  if (!NFSe.ConstrucaoCivil.Endereco.CEP.empty()) e->AppendChild(GerarDadosObra());
  Campo(e.get(), tcStr, "#1", "RazaoSocial", 1, 115, 0, p.RazaoSocial);
  Campo(e.get(), tcStr, "#1", "InscricaoMunicipal", 1, 15, 0, p.IdentificacaoPrestador.InscricaoMunicipal);
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarCondicaoPagamento() {
  const auto& c = NFSe.CondicaoPagamento;
  auto e = CreateElement("CondicaoPagamento");
  Campo(e.get(), tcStr, "#1", "Condicao", 1, 1, 1, FpAOwner.CondicaoPagToStr(c.Condicao));
  Campo(e.get(), tcInt, "#54", "QuantidadeParcela", 1, 3, 1, static_cast<long long>(c.QtdParcela),
        "Quantidade de Parcelas");
  for (int i = 0; i < c.Parcelas.Count(); ++i) {
    const auto& p = c.Parcelas.Items(i);
    auto x = CreateElement("Parcela");
    Campo(x.get(), tcStr, "#55", "Parcela", 1, 3, 1, p.Parcela, "Numero da Parcela");
    Campo(x.get(), tcDe2, "#57", "Valor", 1, 18, 1, p.Valor, "Valor da Parcela");
    e->AppendChild(std::move(x));
  }
  AlertarOcorrencias(c.Parcelas.Count(), 10, "#54", "Parcela");
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarDadosObra() {
  const auto& c = NFSe.ConstrucaoCivil;
  const auto& en = c.Endereco;
  auto e = CreateElement("DadosObra");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "CnoObra", 1, 125, 0, c.CodigoObra);
  Campo(n, tcStr, "#1", "CepObra", 8, 8, 1, en.CEP);
  Campo(n, tcStr, "#1", "LogradouroObra", 1, 125, 1, en.Endereco);
  Campo(n, tcStr, "#1", "NumeroObra", 1, 10, 1, en.Numero);
  Campo(n, tcStr, "#1", "BairroObra", 1, 60, 1, en.Bairro);
  Campo(n, tcStr, "#1", "ComplementoObra", 1, 60, 0, en.Complemento);
  Campo(n, tcStr, "#1", "CodigoMunicipioObra", 1, 7, 1, en.CodigoMunicipio);
  return e;
}

TFiscXmlNodePtr TNFSeW_Centi202::GerarDadosImovel() {
  const auto& im = NFSe.IBSCBS.imovel;
  auto e = CreateElement("DadosImovel");
  TFiscXmlNode* n = e.get();
  Campo(n, tcStr, "#1", "Cib", 1, 8, 0, im.cCIB);
  Campo(n, tcStr, "#1", "Cep", 1, 8, 0, im.ender.CEP);
  Campo(n, tcStr, "#1", "Logradouro", 1, 255, 0, im.ender.xLgr);
  Campo(n, tcStr, "#1", "Numero", 1, 60, 0, im.ender.nro);
  Campo(n, tcStr, "#1", "Bairro", 1, 60, 0, im.ender.xBairro);
  return e;
}

// ---- reader ------------------------------------------------------------------

bool TNFSeR_Centi202::LerXml() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  tpXML = DefinirTipoXml(Arquivo) ? txmlNFSe : txmlRPS;
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  NFSe.Clear();
  NFSe.tpXML = tpXML;
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  LerDiscriminacao(NFSe.Servico.Discriminacao);
  return true;
}

bool TNFSeR_Centi202::LerXmlNfse(const TFiscXmlNode* raiz) {
  const TFiscXmlNode* n = Filho(raiz, "Nfse");
  LerInfNfse(n ? n : raiz);
  LerCampoLink();
  return true;
}

bool TNFSeR_Centi202::LerXmlRps(const TFiscXmlNode* raiz) {
  LerInfDeclaracaoPrestacaoServico(raiz);
  return true;
}

void TNFSeR_Centi202::LerInfNfse(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "InfNfse");
  if (!n) return;
  TNFSe& nf = NFSe;
  bool ok = false;
  nf.InfID.ID = Atributo(n, FpAOwner.ConfigGeral().Identificador.empty() ? "Id" : FpAOwner.ConfigGeral().Identificador);
  nf.infNFSe.ID = nf.InfID.ID;
  nf.Numero = Texto(n, "Numero");
  nf.CodigoVerificacao = Texto(n, "CodigoVerificacao");
  nf.DataEmissao = DataHora(n, "DataEmissao");
  nf.NfseSubstituida = Texto(n, "NfseSubstituida");
  nf.IdentificacaoRps.Numero = Texto(n, "IdentificacaoRps");
  nf.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(n, "OptanteSimplesNacional"));
  nf.OutrasInformacoes = ComCRLF(Texto(n, "OutrasInformacoes"), FpQuebradeLinha);
  nf.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(n, "Status"));
  nf.InformacoesComplementares = Texto(n, "Observacao");
  nf.Servico.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(n, "IssRetido"));
  LerValoresNfse(n);
  LerInfDeclaracaoPrestacaoServico(Filho(n, "DeclaracaoPrestacaoServico"));
  LerConstrucaoCivil(n);
  LerDadosNotaNacional(n);
}

void TNFSeR_Centi202::LerValoresNfse(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "ValoresNfse");
  if (!n) return;
  auto& vn = NFSe.ValoresNfse;
  auto& v = NFSe.Servico.Valores;
  vn.BaseCalculo = Decimal(n, "BaseCalculo");
  vn.Aliquota = Decimal(n, "Aliquota");
  vn.ValorIss = Decimal(n, "ValorIss");
  vn.ValorLiquidoNfse = Decimal(n, "ValorLiquidoNfse");
  v.AliquotaIr = Decimal(n, "AliquotaIr"), v.AliquotaInss = Decimal(n, "AliquotaInss");
  v.AliquotaPis = Decimal(n, "AliquotaPis"), v.AliquotaCofins = Decimal(n, "AliquotaCofins");
  v.AliquotaCsll = Decimal(n, "AliquotaCsll");
  v.ValorIr = Decimal(n, "ValorIr"), v.ValorInss = Decimal(n, "ValorInss"), v.ValorPis = Decimal(n, "ValorPis");
  v.ValorCofins = Decimal(n, "ValorCofins"), v.ValorCsll = Decimal(n, "ValorCsll");
  v.ValorServicos = Decimal(n, "ValorServicos");
  v.DescontoIncondicionado = Decimal(n, "DescontoIncondicionado");
  v.DescontoCondicionado = Decimal(n, "DescontoCondicionado");
  auto& f = v.tribFed;
  bool ok = false;
  const std::string cst = Texto(n, "CstPisCofins");
  f.CST = StrToCST(ok, cst.empty() ? Texto(n, "CST") : cst);
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, Texto(n, "tpRetPisCofins"));
  f.vBCPisCofins = Decimal(n, "VlBcPisCofins");
  f.pAliqPis = Decimal(n, "PAliqPis");
  f.pAliqCofins = Decimal(n, "PAliqCofins");
  f.vCofins = Decimal(n, "ValorCofins");
  f.vPis = Decimal(n, "ValorPis");
  f.vRetCSLL = Decimal(n, "vRetCSLL") > 0 ? Decimal(n, "vRetCSLL") : Decimal(n, "VlRetCSLL");
  v.BaseCalculo = vn.BaseCalculo, v.Aliquota = vn.Aliquota, v.ValorIss = vn.ValorIss;
  v.ValorLiquidoNfse = vn.ValorLiquidoNfse;
  if (vn.ValorLiquidoNfse > 0 && v.ValorServicos <= 0) v.ValorServicos = vn.ValorLiquidoNfse;
  switch (f.tpRetPisCofins) {
    case trpiscofinscsllNaoRetido: v.RetencoesFederais = v.ValorInss + v.ValorIr; break;
    case trpcRetido:
    case trpcNaoRetido:
    case trVazio:
      v.RetencoesFederais = v.ValorInss + v.ValorIr + v.ValorPis + v.ValorCofins + v.ValorCsll;
      break;
    default: v.RetencoesFederais = v.ValorInss + v.ValorIr + f.vRetCSLL; break;
  }
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::LerInfDeclaracaoPrestacaoServico(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "InfDeclaracaoPrestacaoServico");
  if (!n) return;
  TNFSe& nf = NFSe;
  bool ok = false;
  LerRps(n);
  nf.Competencia = DataHora(n, "Competencia");
  LerServico(n);
  LerPrestador(n);
  LerTomador(n);
  LerIntermediario(n);
  LerConstrucaoCivil(n);
  nf.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Texto(n, "RegimeEspecialTributacao"));
  nf.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(n, "IncentivoFiscal"));
  if (nf.InformacoesComplementares.empty())
    nf.InformacoesComplementares =
        ComCRLF(texto::Substituir(Texto(n, "InformacoesComplementares"), "&lt;br&gt;", FpQuebradeLinha), FpQuebradeLinha);
}

void TNFSeR_Centi202::LerRps(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "Rps");
  if (!n) n = pai;
  TNFSe& nf = NFSe;
  bool ok = false;
  auto ident = [&](const TFiscXmlNode* i, TIdentificacaoRps& d) {
    if (!i) return;
    d.Numero = Texto(i, "Numero");
    d.Serie = Texto(i, "Serie");
    d.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(i, "Tipo"));
  };
  ident(Filho(n, "IdentificacaoRps"), nf.IdentificacaoRps);
  nf.DataEmissaoRps = DataHora(n, "DataEmissao");
  nf.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(n, "Status"));
  if (nf.StatusRps == srCancelado) nf.SituacaoNfse = snCancelado;
  ident(Filho(n, "RpsSubstituido"), nf.RpsSubstituido);
}

void TNFSeR_Centi202::LerServico(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "Servico");
  if (!n) return;
  auto& s = NFSe.Servico;
  bool ok = false;
  LerValores(n);
  const std::string resp = Texto(n, "ResponsavelRetencao");
  s.ResponsavelRetencao = resp.empty() ? rtNenhum : FpAOwner.StrToResponsavelRetencao(ok, resp);
  s.ItemListaServico = NormatizarItemListaServico(Texto(n, "ItemListaServico"));
  s.xItemListaServico = ObterDescricaoServico(s.ItemListaServico.substr(0, 5));
  s.CodigoNBS = Texto(n, "CodigoNbs");
  s.INDOP = Texto(n, "CodigoINDOP");
  s.cClassTrib = Texto(n, "CodigoClassTrib");
  s.CodigoCnae = Texto(n, "CodigoCnae");
  s.CodigoTributacaoMunicipio = Texto(n, "CodigoTributacaoMunicipio");
  s.Discriminacao = ComCRLF(Texto(n, "Discriminacao"), FpQuebradeLinha);
  s.CodigoMunicipio = Texto(n, "CodigoMunicipio");
  s.CodigoPais = InteiroLido(n, "CodigoPais");
  s.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Texto(n, "ExigibilidadeISS"));
  s.MunicipioIncidencia = InteiroLido(n, "MunicipioIncidencia");
  s.NumeroProcesso = Texto(n, "NumeroProcesso");
  auto& v = s.Valores;
  v.ValorIssRetido = v.IssRetido == stRetencao ? v.ValorIss : 0;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                       v.DescontoIncondicionado - v.DescontoCondicionado;
}

void TNFSeR_Centi202::LerValores(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "Valores");
  if (!n) return;
  auto& v = NFSe.Servico.Valores;
  auto& vn = NFSe.ValoresNfse;
  bool ok = false;
  v.ValorServicos = Decimal(n, "ValorServicos");
  if (v.ValorServicos == 0) v.ValorServicos = v.ValorLiquidoNfse;
  v.ValorDeducoes = Decimal(n, "ValorDeducoes");
  struct TImposto {
    const char *aliquota, *retido, *valor;
    double TValores::*a;
    TnfseSimNao TValores::*r;
    double TValores::*x;
  };
  static constexpr TImposto kImpostos[] = {
      {"AliquotaPis", "RetidoPis", "ValorPis", &TValores::AliquotaPis, &TValores::RetidoPis, &TValores::ValorPis},
      {"AliquotaCofins", "RetidoCofins", "ValorCofins", &TValores::AliquotaCofins, &TValores::RetidoCofins,
       &TValores::ValorCofins},
      {"AliquotaInss", "RetidoInss", "ValorInss", &TValores::AliquotaInss, &TValores::RetidoInss, &TValores::ValorInss},
      {"AliquotaIr", "RetidoIr", "ValorIr", &TValores::AliquotaIr, &TValores::RetidoIr, &TValores::ValorIr},
      {"AliquotaCsll", "RetidoCsll", "ValorCsll", &TValores::AliquotaCsll, &TValores::RetidoCsll,
       &TValores::ValorCsll},
  };
  for (const auto& k : kImpostos) {
    if (v.*k.a == 0) v.*k.a = Decimal(n, k.aliquota);
    v.*k.r = FpAOwner.StrToSimNao(ok, Texto(n, k.retido));
    if (v.*k.x == 0) v.*k.x = Decimal(n, k.valor);
  }
  if (v.ValorIss == 0) v.ValorIss = Decimal(n, "ValorIss");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.OutrasRetencoes = Decimal(n, "OutrasRetencoes");
  if (vn.BaseCalculo == 0) v.BaseCalculo = vn.BaseCalculo = Decimal(n, "BaseCalculo");
  if (vn.ValorIss == 0) v.ValorIss = vn.ValorIss = Decimal(n, "ValorIss");
  if (v.Aliquota == 0) v.Aliquota = Decimal(n, "Aliquota");
  if (vn.ValorLiquidoNfse == 0) v.ValorLiquidoNfse = vn.ValorLiquidoNfse = Decimal(n, "ValorLiquidoNfse");
  v.DescontoCondicionado = Decimal(n, "DescontoCondicionado");
  v.DescontoIncondicionado = Decimal(n, "DescontoIncondicionado");
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_Centi202::LerEndereco(const TFiscXmlNode* e, TEndereco& d, bool comPais) {
  if (!e) return;
  d.Endereco = Texto(e, "Endereco");
  d.Numero = Texto(e, "Numero");
  d.Complemento = Texto(e, "Complemento");
  d.Bairro = Texto(e, "Bairro");
  d.CodigoMunicipio = Texto(e, "CodigoMunicipio");
  d.UF = Texto(e, "Uf");
  if (comPais) d.CodigoPais = InteiroLido(e, "CodigoPais");
  d.CEP = Texto(e, "Cep");
  std::string uf;
  d.xMunicipio = ObterNomeMunicipio(texto::SomenteDigitos(d.CodigoMunicipio) && !d.CodigoMunicipio.empty() &&
                                            d.CodigoMunicipio.size() < 10
                                        ? std::stoll(d.CodigoMunicipio)
                                        : 0,
                                    uf);
  if (d.UF.empty()) d.UF = uf;
}

void TNFSeR_Centi202::LerPrestador(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "Prestador");
  if (!n) return;
  auto& p = NFSe.Prestador;
  const TFiscXmlNode* id = Filho(n, "IdentificacaoPrestador");
  const TFiscXmlNode* base = id ? id : n;
  p.IdentificacaoPrestador.CpfCnpj = Texto(base, "Cnpj");
  if (p.IdentificacaoPrestador.CpfCnpj.empty()) {
    const TFiscXmlNode* c = Filho(base, "CpfCnpj");
    p.IdentificacaoPrestador.CpfCnpj = Texto(c, "Cpf");
    if (p.IdentificacaoPrestador.CpfCnpj.empty()) p.IdentificacaoPrestador.CpfCnpj = Texto(c, "Cnpj");
  }
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(base, "InscricaoMunicipal");
  if (!id && p.RazaoSocial.empty()) p.RazaoSocial = texto::Substituir(Texto(n, "RazaoSocial"), "&amp;", "&");
  LerEndereco(Filho(n, "Endereco"), p.Endereco, true);
  if (const TFiscXmlNode* c = Filho(n, "Contato")) {
    p.Contato.Telefone = Texto(c, "Telefone");
    p.Contato.Email = Texto(c, "Email");
  }
}

void TNFSeR_Centi202::LerTomador(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "TomadorServico");
  if (!n) n = Filho(pai, "Tomador");
  if (!n) return;
  auto& t = NFSe.Tomador;
  t.RazaoSocial = texto::Substituir(Texto(n, "RazaoSocial"), "&amp;", "&");
  auto contato = [&](const TFiscXmlNode* x) {
    if (const TFiscXmlNode* c = Filho(x, "Contato")) {
      t.Contato.Telefone = Texto(c, "Telefone");
      t.Contato.Email = Texto(c, "Email");
    }
  };
  if (const TFiscXmlNode* id = Filho(n, "IdentificacaoTomador")) {
    const TFiscXmlNode* c = Filho(id, "CpfCnpj");
    t.IdentificacaoTomador.CpfCnpj = Texto(c, "Cpf");
    if (t.IdentificacaoTomador.CpfCnpj.empty()) t.IdentificacaoTomador.CpfCnpj = Texto(c, "Cnpj");
    t.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = Texto(id, "InscricaoEstadual");
    if (t.RazaoSocial.empty()) t.RazaoSocial = texto::Substituir(Texto(id, "RazaoSocial"), "&amp;", "&");
    LerEndereco(Filho(id, "Endereco"), t.Endereco, false);
    contato(id);
  }
  // An address or contact right under the taker wins over one inside its
  // identification.
  LerEndereco(Filho(n, "Endereco"), t.Endereco, false);
  contato(n);
}

void TNFSeR_Centi202::LerIntermediario(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "Intermediario");
  if (!n) return;
  auto& i = NFSe.Intermediario;
  i.RazaoSocial = Texto(n, "RazaoSocial");
  const TFiscXmlNode* c = Filho(n, "CpfCnpj");
  i.Identificacao.CpfCnpj = Texto(c, "Cpf");
  if (i.Identificacao.CpfCnpj.empty()) i.Identificacao.CpfCnpj = Texto(c, "Cnpj");
  i.Identificacao.InscricaoMunicipal = Texto(n, "InscricaoMunicipal");
}

void TNFSeR_Centi202::LerConstrucaoCivil(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "ConstrucaoCivil");
  if (!n) return;
  NFSe.ConstrucaoCivil.CodigoObra = Texto(n, "CodigoObra");
  NFSe.ConstrucaoCivil.Art = Texto(n, "Art");
}

void TNFSeR_Centi202::LerDadosNotaNacional(const TFiscXmlNode* pai) {
  const TFiscXmlNode* n = Filho(pai, "DadosNotaNacional");
  if (!n) return;
  auto& ib = NFSe.infNFSe.IBSCBS;
  ib.valores.uf.pIBSUF = Decimal(n, "AliqotaIBS");
  ib.valores.fed.pCBS = Decimal(n, "AliquotaCBS");
  ib.totCIBS.gIBS.gIBSUFTot.vIBSUF = Decimal(n, "ValorIBS");
  ib.totCIBS.gCBS.vCBS = Decimal(n, "ValorCBS");
  NFSe.ChaveAcesso = Texto(n, "ChaveAcessoNacional");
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
struct TCodigoSituacao {
  TnfseSituacaoTributaria valor;
  const char* codigo;
};
}  // namespace

TnfseSimNao TFiscNFSeProviderCenti202::StrToSimNao(bool& ok, std::string_view s) {
  const std::string t = texto::MaiusculasAscii(s);
  ok = t == "S" || t == "N" || t.empty();
  return t == "N" || t.empty() ? snNao : snSim;
}

TnfseSituacaoTributaria TFiscNFSeProviderCenti202::StrToSituacaoTributaria(bool& ok, std::string_view s) {
  static constexpr TCodigoSituacao kCodigos[] = {{stNormal, "0"}, {stRetencao, "1"}, {stSubstituicao, "2"}, {stNenhum, ""}};
  for (const auto& c : kCodigos)
    if (s == c.codigo) return ok = true, c.valor;
  ok = false;
  return stNormal;
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaToStr(TnfseSituacaoTributaria v) {
  return v == stRetencao ? "1" : v == stNormal ? "2" : "";
}

std::string TFiscNFSeProviderCenti202::SituacaoTributariaDescricao(TnfseSituacaoTributaria v) {
  switch (v) {
    case stRetencao: return "1 - Sim";
    case stNormal: return "0 - Não";
    case stSubstituicao: return "2 - Substituição";
    default: return "";
  }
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
  const std::string ns = " xmlns=\"" + FConfigMsgDados.CancelarNFSe.xmlns + "\"";
  const std::string motivo = texto::TrimFisc(i.MotCancelamento);
  r.ArquivoEnvio = "<CancelarNfseEnvio" + ns + "><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>" +
                   esc(i.NumeroNFSe) + "</Numero><CpfCnpj>" + GetCpfCnpj(cfg.Emitente.CNPJ, {}) + "</CpfCnpj>" +
                   GetInscMunic(esc(cfg.Emitente.InscMun), {}) + "<CodigoMunicipio>" +
                   std::to_string(cfg.CodigoMunicipio()) + "</CodigoMunicipio><CodigoVerificacao>" +
                   esc(texto::TrimFisc(i.CodVerificacao)) + "</CodigoVerificacao>" +
                   (motivo.empty() ? std::string() : "<DescricaoCancelamento>" + esc(motivo) + "</DescricaoCancelamento>") +
                   "<Id>" + esc(i.ChaveNFSe) + "</Id></IdentificacaoNfse><CodigoCancelamento>" +
                   esc(i.CodCancelamento) + "</CodigoCancelamento></InfPedidoCancelamento></Pedido></CancelarNfseEnvio>";
}

void TFiscNFSeProviderCenti202::TratarRetorno(TServicoNFSe s, TNFSeWebserviceResponse& r) {
  auto& w = FAOwner.WebService();
  switch (s) {
    case TServicoNFSe::Emitir: return TratarRetornoEmitir(w.Emite);
    case TServicoNFSe::ConsultaNFSeporRps: return TratarRetornoConsultaNFSeporRps(w.ConsultaNFSeporRps);
    case TServicoNFSe::CancelaNFSe: return TratarRetornoCancelaNFSe(w.CancelaNFSe);
    default: return TFiscNFSeProviderABRASFv2::TratarRetorno(s, r);
  }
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
}  // namespace

void TFiscNFSeProviderCenti202::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    r.Data = DataHora(raiz, "DataRecebimento");
    r.Protocolo = Texto(raiz, "Protocolo");
    if (r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meUnitario) return;
    for (const TFiscXmlNode* comp : ListaCompNfse(raiz, r, *this)) {
      const TFiscXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
      if (!inf) break;
      r.NumeroNota = Texto(inf, "Numero");
      r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
      r.idNota = Atributo(inf, "Id");
      TNotaFiscal& n = CarregarXmlNfse(FAOwner.NotasFiscais().FindByRps(Texto(inf, "IdentificacaoRps")),
                                       comp->OuterXml());
      SalvarXmlNfse(n);
    }
  });
}

void TFiscNFSeProviderCenti202::TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    const auto lista = ListaCompNfse(raiz, r, *this);
    if (lista.empty()) return;
    const TFiscXmlNode* comp = lista.front();
    if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
      const TFiscXmlNode* k = Filho(canc, "Confirmacao");
      if (!k) k = Filho(canc, "ConfirmacaoCancelamento");
      if (k) {
        r.DataCanc = DataHora(k, "DataHora");
        r.DescSituacao.clear();
        if (!texto::EhDataZero(r.DataCanc)) r.DescSituacao = "Nota Cancelada";
      }
    }
    const TFiscXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse");
    if (!inf) return (void)r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = DataHora(inf, "DataEmissao");
    auto& notas = FAOwner.NotasFiscais();
    TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
    if (!nota) nota = notas.FindByRps(Texto(inf, "IdentificacaoRps"));
    SalvarXmlNfse(CarregarXmlNfse(nota, comp->OuterXml()));
  });
}

void TFiscNFSeProviderCenti202::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRespostaXml(r, [&](const TFiscXmlNode* raiz) {
    if (!raiz) return;
    LerMensagensRetorno(raiz, r);
    const auto lista = ListaCompNfse(raiz, r, *this);
    if (lista.empty()) return;
    const TFiscXmlNode* inf = Filho(Filho(lista.front(), "Nfse"), "InfNfse");
    if (!inf) return;
    const std::string st = Texto(inf, "Status");
    if (st != "2" && st != "3") r.AdicionarErro("X204", "Confirmação do Cancelamento não encontrada.");
  });
}

}  // namespace quinvo::nfse
