#include "nfse/abrasf/reader_abrasf2.h"

#include "nfse/abrasf/national_groups.h"

#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/ini_layout_tables.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace texto = dfe::texto;

std::string TNFSeR_ABRASFv2::LerCpfCnpj(const TFiscXmlNode* n) {
  const TFiscXmlNode* c = Filho(n, "CpfCnpj");
  std::string d = Texto(c, "Cnpj");
  return d.empty() ? Texto(c, "Cpf") : d;
}

bool TNFSeR_ABRASFv2::LerXml() {
  IniciarLeitura();
  No raiz = CarregarRaiz();
  const std::string nome = raiz->LocalName();
  if (nome == "Rps") {
    tpXML = txmlRPS;
    LerDeclaracao(Filho(raiz, "InfDeclaracaoPrestacaoServico"));
    return true;
  }
  tpXML = txmlNFSe;
  const TFiscXmlNode* comp = nome == "CompNfse" ? raiz : Descendente(raiz, "CompNfse");
  const TFiscXmlNode* nfse = nome == "Nfse" ? raiz : Filho(comp, "Nfse");
  const TFiscXmlNode* inf = Filho(nfse, "InfNfse");
  if (!inf) return false;
  LerInfNfse(inf);
  if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) LerConfirmacao(canc);
  if (const TFiscXmlNode* sub = Filho(comp, "NfseSubstituicao")) {
    NFSe.NfseSubstituidora = Texto(Descendente(sub, "SubstituicaoNfse"), "NfseSubstituidora");
    // Decided after the cancellation: a note with both is the substituted one.
    if (!NFSe.NfseSubstituidora.empty()) NFSe.SituacaoNfse = snSubstituido;
  }
  LerCampoLink();
  // The national key, when the authority gives one, is the note's code.
  if (const std::string chave = GruposNacionais ? Texto(comp, "ChaveNotaNacional") : std::string(); !chave.empty())
    NFSe.CodigoVerificacao = chave;
  return true;
}

void TNFSeR_ABRASFv2::LerConfirmacao(const TFiscXmlNode* canc) {
  // A cancellation group is a cancellation only once it carries its moment
  // (or the RPS itself says cancelled): an undated one leaves the note as it is.
  const TFiscXmlNode* conf = Descendente(canc, "Confirmacao");
  auto& c = NFSe.NfseCancelamento;
  if (conf) {
    c.InfID = Atributo(conf, "Id");
    if (const TFiscXmlNode* inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento")) {
      if (const TFiscXmlNode* id = Filho(inf, "IdentificacaoNfse")) {
        auto& i = c.Pedido.IdentificacaoNfse;
        i.Numero = Texto(id, "Numero");
        i.Cnpj = Texto(id, "Cnpj");
        if (i.Cnpj.empty() && Filho(id, "CpfCnpj")) {
          i.Cnpj = Texto(Filho(id, "CpfCnpj"), "Cpf");
          if (i.Cnpj.empty()) i.Cnpj = Texto(Filho(id, "CpfCnpj"), "Cnpj");
        }
        i.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
        i.CodigoMunicipio = Texto(id, "CodigoMunicipio");
      }
      c.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    }
    NFSe.SituacaoNfse = snNormal;
    if (const TFiscXmlNode* j = Filho(conf, "InfConfirmacaoCancelamento")) {
      c.Sucesso = dfe::SameTextFisc(Texto(j, "Sucesso"), "true");
      c.DataHora = DataHora(j, "DataHora", OrdemData);
      if (c.DataHora > TDateTime{}) NFSe.SituacaoNfse = snCancelado;
    }
  }
  c.DataHora = DataHora(conf ? conf : canc, "DataHora", OrdemData);
  if (c.DataHora > TDateTime{} || NFSe.StatusRps == srCancelado) NFSe.SituacaoNfse = snCancelado;
}

void TNFSeR_ABRASFv2::LerInfNfse(const TFiscXmlNode* inf) {
  const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
  NFSe.infNFSe.ID = idAttr.empty() ? std::string() : Atributo(inf, idAttr);
  NFSe.Numero = Texto(inf, "Numero");
  NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  NFSe.DataEmissao = DataHora(inf, "DataEmissao", OrdemData);
  NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
  NFSe.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
  NFSe.ValorCredito = Decimal(inf, "ValorCredito");
  NFSe.Link = Texto(inf, "UrlNfse");
  if (NFSe.Link.empty()) NFSe.Link = Texto(inf, "LinkNota");
  NFSe.Link = texto::Substituir(NFSe.Link, "&amp;", "&");
  // The key under any of its names; else the note's identifier, else its code.
  for (const char* nome : {"ChaveAcesso", "ChaveADN", "ChaveAcessoNacional"})
    if (NFSe.ChaveAcesso = Texto(inf, nome); !NFSe.ChaveAcesso.empty()) break;
  if (NFSe.ChaveAcesso.empty()) NFSe.ChaveAcesso = NFSe.infNFSe.ID;
  if (NFSe.ChaveAcesso.empty()) NFSe.ChaveAcesso = NFSe.CodigoVerificacao;
  if (const TFiscXmlNode* v = Filho(inf, "ValoresNfse")) {
    NFSe.ValoresNfse.BaseCalculo = Decimal(v, "BaseCalculo");
    NFSe.ValoresNfse.Aliquota = Decimal(v, "Aliquota");
    NFSe.ValoresNfse.ValorIss = Decimal(v, "ValorIss");
    NFSe.ValoresNfse.ValorLiquidoNfse = Decimal(v, "ValorLiquidoNfse");
  }
  if (const TFiscXmlNode* p = Filho(inf, "PrestadorServico")) {
    NFSe.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
    NFSe.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
  }
  if (const TFiscXmlNode* o = Filho(inf, "OrgaoGerador")) {
    NFSe.OrgaoGerador.CodigoMunicipio = Texto(o, "CodigoMunicipio");
    NFSe.OrgaoGerador.Uf = Texto(o, "Uf");
  }
  const TFiscXmlNode* dec = Filho(inf, "DeclaracaoPrestacaoServico");
  if (!dec) dec = Filho(inf, "Rps");
  LerDeclaracao(Filho(dec, "InfDeclaracaoPrestacaoServico"));
  if (LerIBSCBSNfse)
    if (const TFiscXmlNode* ib = Filho(inf, "IBSCBS")) LerXMLIBSCBSNfse(ib, NFSe.infNFSe.IBSCBS);
  // The net value and the tax are the authority's, not recomputed.
  auto& val = NFSe.Servico.Valores;
  if (Filho(inf, "ValoresNfse")) {
    val.BaseCalculo = NFSe.ValoresNfse.BaseCalculo;
    val.ValorLiquidoNfse = NFSe.ValoresNfse.ValorLiquidoNfse;
    if (NFSe.ValoresNfse.ValorIss != 0) val.ValorIss = NFSe.ValoresNfse.ValorIss;
  }
}

void TNFSeR_ABRASFv2::LerDeclaracao(const TFiscXmlNode* d) {
  if (!d) return;
  if (LerIBSCBSDeclaracao)
    if (const TFiscXmlNode* ib = Filho(d, "IBSCBS")) LerXMLIBSCBS(ib, NFSe.IBSCBS);
  if (const TFiscXmlNode* rps = Filho(d, "Rps")) {
    const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
    NFSe.IdentificacaoRps.Numero = Texto(id, "Numero");
    NFSe.IdentificacaoRps.Serie = Texto(id, "Serie");
    bool ok = false;
    NFSe.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Texto(id, "Tipo"));
    NFSe.DataEmissaoRps = DataHora(rps, "DataEmissao", OrdemData);
    NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Texto(rps, "Status"));
    if (NFSe.StatusRps == srCancelado) NFSe.SituacaoNfse = snCancelado;
  }
  NFSe.Competencia = DataHora(d, "Competencia", OrdemData);
  if (const TFiscXmlNode* s = Filho(d, "Servico")) {
    auto& sv = NFSe.Servico;
    if (const TFiscXmlNode* v = Filho(s, "Valores")) {
      auto& val = sv.Valores;
      val.ValorServicos = Decimal(v, "ValorServicos");
      val.ValorDeducoes = Decimal(v, "ValorDeducoes");
      val.ValorPis = Decimal(v, "ValorPis");
      val.ValorCofins = Decimal(v, "ValorCofins");
      val.ValorInss = Decimal(v, "ValorInss");
      val.ValorIr = Decimal(v, "ValorIr");
      val.ValorCsll = Decimal(v, "ValorCsll");
      val.OutrasRetencoes = Decimal(v, "OutrasRetencoes");
      val.ValorIss = Decimal(v, "ValorIss");
      val.Aliquota = Decimal(v, "Aliquota");
      val.DescontoIncondicionado = Decimal(v, "DescontoIncondicionado");
      val.DescontoCondicionado = Decimal(v, "DescontoCondicionado");
    }
    bool ok = false;
    sv.Valores.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(s, "IssRetido"));
    // The national groups after the layout's own values (they refine them).
    if (const TFiscXmlNode* v = Filho(s, "Valores"); v && GruposNacionais) {
      LerTribNacional(v, sv.Valores, true);
      LerTribMunicipal(Filho(Filho(v, "trib"), "tribMun"), NFSe);
      if (const TFiscXmlNode* g = Filho(v, "IBSCBS")) LerXMLIBSCBS(g, NFSe.IBSCBS);
      LerComExt(s, sv.comExt);
    }
    sv.ItemListaServico = Texto(s, "ItemListaServico");
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    sv.MunicipioIncidencia = static_cast<int>(NumeroDoTexto(Texto(s, "MunicipioIncidencia")));
    if (CodigosNacionais) {
      sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "CTribNac"));
      sv.xItemListaServico = ObterDescricaoServico(texto::SomenteNumeros(sv.ItemListaServico));
      sv.CodigoNBS = Texto(s, "cNBS");
    }
    if (TribNacional) {
      sv.CodigoTributacaoNacional = Texto(s, "cTribNac");
      sv.CodigoNBS = Texto(s, "cNBS");
      bool ok = false;
      auto& tm = sv.Valores.tribMun;
      if (const auto t = StrTotribISSQN(ok, Texto(s, "tribISSQN")); ok) tm.tribISSQN = t;
      if (const auto t = StrTotpImunidade(ok, Texto(s, "tpImunidade")); ok) tm.tpImunidade = t;
    }
    if (const std::string pais = Texto(s, "CodigoPais"); !pais.empty()) {
      const int c = static_cast<int>(NumeroDoTexto(pais));
      sv.CodigoPais = CodigoPaisISO ? ISONumericoToCodigoPais(c) : c;
    }
  }
  if (const TFiscXmlNode* p = Filho(d, "Prestador")) {
    NFSe.Prestador.IdentificacaoPrestador.CpfCnpj = LerCpfCnpj(p);
    NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
  }
  const TFiscXmlNode* t = Filho(d, "Tomador");
  if (!t) t = Filho(d, "TomadorServico");
  if (t) {
    const TFiscXmlNode* id = Filho(t, "IdentificacaoTomador");
    NFSe.Tomador.IdentificacaoTomador.CpfCnpj = LerCpfCnpj(id);
    NFSe.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
    NFSe.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    if (const TFiscXmlNode* e = Filho(t, "Endereco")) {
      auto& en = NFSe.Tomador.Endereco;
      en.Endereco = Texto(e, "Endereco");
      en.Numero = Texto(e, "Numero");
      en.Complemento = Texto(e, "Complemento");
      en.Bairro = Texto(e, "Bairro");
      en.CodigoMunicipio = Texto(e, "CodigoMunicipio");
      en.UF = Texto(e, "Uf");
      en.CEP = Texto(e, "Cep");
    }
    if (const TFiscXmlNode* e = GruposNacionais ? Filho(t, "EnderecoExterior") : nullptr) {
      auto& en = NFSe.Tomador.Endereco;
      const std::string pais = Texto(e, "CodigoPais");
      en.CodigoPais = pais.empty() ? 0 : ISONumericoToCodigoPais(static_cast<int>(NumeroDoTexto(pais)));
      en.Endereco = Texto(e, "EnderecoCompletoExterior");
      en.CEP = Texto(e, "cEndPost");
      en.xMunicipio = Texto(e, "xCidade");
      en.UF = Texto(e, "xEstProvReg");
    }
    LerContato(t, NFSe.Tomador.Contato);
  }
  bool ok = false;
  NFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Texto(d, "OptanteSimplesNacional"));
  NFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Texto(d, "IncentivoFiscal"));
}

// ---- the INI text -------------------------------------------------------------

namespace {

std::string Chave(const dfe::TMemIniFile& ini, std::string_view s, std::string_view k, std::string_view def = {}) {
  return ini.ReadString(s, k, def);
}

}  // namespace

void TNFSeR_ABRASFv2::LerINIDemaisSecoes(const Ini& ini) {
  LerINIQuartos(ini);
  LerINIReservado5(ini);
  LerINIReservado6(ini);
  LerINIReservado7(ini);
  LerINIItens(ini);
  LerINIReservado8(ini);
  LerINIComercioExterior(ini);
  LerINIReservado9(ini);
  LerINIEvento(ini);
  LerINIReservado10(ini);
  LerINIReservado11(ini);
  LerINIValores(ini);
  LerINIReservado12(ini);
  LerINIReservado13(ini);
  LerINIOrgaoGerador(ini);
  LerINIReservado14(ini);
  LerINItribFederal(ini);
  LerINItribMun(ini);
}

void TNFSeR_ABRASFv2::LerINIIdentificacaoRps(const Ini& ini) {
  TNFSeR_ABRASF::LerINIIdentificacaoRps(ini);
  const char* s = "IdentificacaoRps";
  NFSe.PercentualCargaTributaria = IniDecimal(ini, s, "PercentualCargaTributaria");
  NFSe.ValorCargaTributaria = IniDecimal(ini, s, "ValorCargaTributaria");
  NFSe.PercentualCargaTributariaMunicipal = IniDecimal(ini, s, "PercentualCargaTributariaMunicipal");
  NFSe.ValorCargaTributariaMunicipal = IniDecimal(ini, s, "ValorCargaTributariaMunicipal");
  NFSe.PercentualCargaTributariaEstadual = IniDecimal(ini, s, "PercentualCargaTributariaEstadual");
  NFSe.ValorCargaTributariaEstadual = IniDecimal(ini, s, "ValorCargaTributariaEstadual");
  NFSe.TipoNota = IniInteiro(ini, s, "TipoNota");
  NFSe.SiglaUF = Chave(ini, s, "SiglaUF");
  NFSe.EspecieDocumento = IniInteiro(ini, s, "EspecieDocumento");
  NFSe.SerieTalonario = IniInteiro(ini, s, "SerieTalonario");
  NFSe.FormaPagamento = IniInteiro(ini, s, "FormaPagamento");
  NFSe.NumeroParcelas = IniInteiro(ini, s, "NumeroParcelas");
  if (!Chave(ini, s, "DataPagamento").empty()) NFSe.DataPagamento = IniDataHora(ini, s, "DataPagamento");
}

void TNFSeR_ABRASFv2::LerINIPrestador(const Ini& ini) {
  TNFSeR_ABRASF::LerINIPrestador(ini);
  if (ini.SectionExists("Prestador")) NFSe.Prestador.RazaoSocial = Chave(ini, "Prestador", "RazaoSocial");
}

void TNFSeR_ABRASFv2::LerINITomador(const Ini& ini) {
  TNFSeR_ABRASF::LerINITomador(ini);
  const char* s = "Tomador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& t = NFSe.Tomador;
  t.IdentificacaoTomador.Nif = Chave(ini, s, "NIF");
  t.Endereco.TipoLogradouro = Chave(ini, s, "TipoLogradouro");
  t.Contato.DDD = Chave(ini, s, "DDD");
  t.Contato.TipoTelefone = Chave(ini, s, "TipoTelefone");
  t.AtualizaTomador = FpAOwner.StrToSimNao(ok, Chave(ini, s, "AtualizaTomador", "1"));
  t.TomadorExterior = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorExterior", "2"));
  t.TomadorSubstitutoTributario = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorSubstitutoTributario", "2"));
}

void TNFSeR_ABRASFv2::LerINIIntermediario(const Ini& ini) {
  TNFSeR_ABRASF::LerINIIntermediario(ini);
  if (ini.SectionExists("Intermediario"))
    NFSe.Intermediario.CodigoMunicipio = Chave(ini, "Intermediario", "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerINIServico(const Ini& ini) {
  const char* s = "Servico";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& sv = NFSe.Servico;
  sv.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, Chave(ini, s, "ResponsavelRetencao"));
  sv.ItemListaServico = Chave(ini, s, "ItemListaServico");
  sv.xItemListaServico = Chave(ini, s, "xItemListaServico");
  sv.CodigoCnae = Chave(ini, s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Chave(ini, s, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Chave(ini, s, "CodigoServicoNacional");
  sv.CodigoTributacaoNacional = Chave(ini, s, "CodigoTributacaoNacional");
  sv.Discriminacao = DobrarQuebras(Chave(ini, s, "Discriminacao"));
  sv.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  sv.CodigoNBS = Chave(ini, s, "CodigoNBS");
  sv.CodigoPais = IniInteiro(ini, s, "CodigoPais");
  sv.ExigibilidadeISS = FpAOwner.StrToExigibilidadeISS(ok, Chave(ini, s, "ExigibilidadeISS", "1"));
  sv.MunicipioIncidencia = IniInteiro(ini, s, "MunicipioIncidencia");
  sv.xMunicipioIncidencia = Chave(ini, s, "xMunicipioIncidencia");
  sv.NumeroProcesso = Chave(ini, s, "NumeroProcesso");
  sv.InfAdicional = Chave(ini, s, "InfAdicional");
  sv.MunicipioPrestacaoServico = Chave(ini, s, "MunicipioPrestacaoServico");
  sv.CodigoMunicipioLocalPrestacao = static_cast<int>(NumeroDoTexto(sv.CodigoMunicipio));
  sv.ValorTotalRecebido = IniDecimal(ini, s, "ValorTotalRecebido");
  sv.cClassTrib = Chave(ini, s, "CClassTribReg", Chave(ini, s, "cClassTrib"));
  sv.INDOP = Chave(ini, s, "CIndOp");
}

void TNFSeR_ABRASFv2::LerINIDepoisDoItem(const Ini& ini, TItemServicoCollectionItem& item, int indice) {
  LerINIDadosDeducao(ini, item, indice);
  LerINIItemReservado(ini, indice);
}

std::span<const TNFSeR_ABRASF::TChaveValor> TNFSeR_ABRASFv2::ChavesValores() const {
  using V = TValores;
  static constexpr TChaveValor kChaves[] = {
      {"BaseCalculo", &V::BaseCalculo},
      {"IrrfIndenizacao", &V::IrrfIndenizacao},
      {"ValorServicos", &V::ValorServicos},
      {"ValorDeducoes", &V::ValorDeducoes},
      {"AliquotaPis", &V::AliquotaPis},
      {"ValorPis", &V::ValorPis},
      {"AliquotaCofins", &V::AliquotaCofins},
      {"ValorCofins", &V::ValorCofins},
      {"AliquotaInss", &V::AliquotaInss},
      {"ValorInss", &V::ValorInss},
      {"AliquotaIr", &V::AliquotaIr},
      {"ValorIr", &V::ValorIr},
      {"AliquotaCsll", &V::AliquotaCsll},
      {"ValorCsll", &V::ValorCsll},
      {"AliquotaCpp", &V::AliquotaCpp},
      {"ValorCpp", &V::ValorCpp},
      {"OutrasRetencoes", &V::OutrasRetencoes},
      {"ValorTotalTributos", &V::ValorTotalTributos},
      {"ValorIss", &V::ValorIss},
      {"ValorTaxaTurismo", &V::ValorTaxaTurismo},
      {"QtdeDiaria", &V::QtdeDiaria},
      {"Aliquota", &V::Aliquota},
      {"DescontoIncondicionado", &V::DescontoIncondicionado},
      {"DescontoCondicionado", &V::DescontoCondicionado},
  };
  return kChaves;
}

void TNFSeR_ABRASFv2::LerINIValores(const Ini& ini) {
  TNFSeR_ABRASF::LerINIValores(ini);
  const char* s = "Valores";
  if (!ini.SectionExists(s)) return;
  auto& v = NFSe.Servico.Valores;
  struct TRetido {
    const char* chave;
    TnfseSimNao TValores::*campo;
  };
  static constexpr TRetido kRetidos[] = {
      {"RetidoPis", &TValores::RetidoPis},   {"RetidoCofins", &TValores::RetidoCofins},
      {"RetidoInss", &TValores::RetidoInss}, {"RetidoIr", &TValores::RetidoIr},
      {"RetidoCsll", &TValores::RetidoCsll}, {"RetidoCpp", &TValores::RetidoCpp},
  };
  bool ok = false;
  for (const TRetido& r : kRetidos) v.*r.campo = FpAOwner.StrToSimNao(ok, Chave(ini, s, r.chave));
}

void TNFSeR_ABRASFv2::LerINIComercioExterior(const Ini& ini) {
  if (!GruposNacionais || !ini.SectionExists("ComercioExterior")) return;
  const ini::TContexto ctx{&FpAOwner, FpAOwner.ConfigGeral().QuebradeLinha};
  ini::LerChaves(ini, "ComercioExterior", layout_ini::ComercioExterior(), &NFSe.Servico.comExt, &ctx);
}

void TNFSeR_ABRASFv2::LerINItribFederal(const Ini& ini) {
  const char* s = "tribFederal";
  if (GruposNacionais) {
    // The layout's federal taxes and totals, each section when present.
    const ini::TContexto ctx{&FpAOwner, FpAOwner.ConfigGeral().QuebradeLinha};
    if (ini.SectionExists(s)) ini::LerChaves(ini, s, layout_ini::TribFederal(), &NFSe.Servico.Valores.tribFed, &ctx);
    if (ini.SectionExists("totTrib"))
      ini::LerChaves(ini, "totTrib", layout_ini::TotTrib(), &NFSe.Servico.Valores.totTrib, &ctx);
  }
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& f = NFSe.Servico.Valores.tribFed;
  f.CST = StrToCST(ok, Chave(ini, s, "CST"));
  f.tpRetPisCofins = StrTotpRetPisCofins(ok, Chave(ini, s, "tpRetPisCofins"));
  NFSe.Servico.Valores.tpRetPisCofins = f.tpRetPisCofins;
}

void TNFSeR_ABRASFv2::LerINItribMun(const Ini& ini) {
  const char* s = "tribMun";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  NFSe.Servico.Valores.tribMun.tpImunidade = StrTotpImunidade(ok, Chave(ini, s, "tpImunidade"));
}

}  // namespace quinvo::nfse
