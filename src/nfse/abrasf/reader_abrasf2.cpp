#include "nfse/abrasf/reader_abrasf2.h"

#include "nfse/abrasf/ini_sections.h"

#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"

namespace quinvo::nfse {

using dfe::TFiscXmlNode;
namespace texto = dfe::texto;

std::string TNFSeR_ABRASFv2::LerCpfCnpj(const TFiscXmlNode* n) {
  const TFiscXmlNode* c = Filho(n, "CpfCnpj");
  std::string d = Texto(c, "Cnpj");
  return d.empty() ? Texto(c, "Cpf") : d;
}

bool TNFSeR_ABRASFv2::LerXml() {
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  const TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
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
  if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
    const TFiscXmlNode* conf = Descendente(canc, "Confirmacao");
    NFSe.NfseCancelamento.DataHora = DataHora(conf ? conf : canc, "DataHora");
    NFSe.SituacaoNfse = snCancelado;
  }
  if (const TFiscXmlNode* sub = Filho(comp, "NfseSubstituicao"))
    NFSe.NfseSubstituidora = Texto(Descendente(sub, "SubstituicaoNfse"), "NfseSubstituidora");
  return true;
}

void TNFSeR_ABRASFv2::LerInfNfse(const TFiscXmlNode* inf) {
  NFSe.Numero = Texto(inf, "Numero");
  NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  NFSe.DataEmissao = DataHora(inf, "DataEmissao");
  NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
  NFSe.OutrasInformacoes = texto::Substituir(Texto(inf, "OutrasInformacoes"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
  NFSe.ValorCredito = Decimal(inf, "ValorCredito");
  NFSe.ChaveAcesso = Texto(inf, "ChaveAcesso");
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
  if (const TFiscXmlNode* rps = Filho(d, "Rps")) {
    const TFiscXmlNode* id = Filho(rps, "IdentificacaoRps");
    NFSe.IdentificacaoRps.Numero = Texto(id, "Numero");
    NFSe.IdentificacaoRps.Serie = Texto(id, "Serie");
    const std::string tipo = Texto(id, "Tipo");
    NFSe.IdentificacaoRps.Tipo = tipo == "2" ? trNFConjugada : tipo == "3" ? trCupom : trRPS;
    NFSe.DataEmissaoRps = DataHora(rps, "DataEmissao");
    NFSe.StatusRps = Texto(rps, "Status") == "2" ? srCancelado : srNormal;
  }
  NFSe.Competencia = DataHora(d, "Competencia");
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
    const std::string ret = Texto(s, "IssRetido");
    sv.Valores.IssRetido = ret == "1" ? stRetencao : ret == "3" ? stSubstituicao : stNormal;
    sv.ItemListaServico = Texto(s, "ItemListaServico");
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = texto::Substituir(Texto(s, "Discriminacao"), FpAOwner.ConfigGeral().QuebradeLinha, "\r\n");
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    sv.MunicipioIncidencia = static_cast<int>(NumeroDoTexto(Texto(s, "MunicipioIncidencia")));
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
    if (const TFiscXmlNode* c = Filho(t, "Contato")) {
      NFSe.Tomador.Contato.Telefone = Texto(c, "Telefone");
      NFSe.Tomador.Contato.Email = Texto(c, "Email");
    }
  }
  const std::string sn = Texto(d, "OptanteSimplesNacional");
  NFSe.OptanteSimplesNacional = sn == "1" ? snSim : snNao;
  NFSe.IncentivadorCultural = Texto(d, "IncentivoFiscal") == "1" ? snSim : snNao;
}

// ---- the INI text -------------------------------------------------------------

namespace {

std::string Chave(const dfe::TMemIniFile& ini, std::string_view s, std::string_view k, std::string_view def = {}) {
  return ini.ReadString(s, k, def);
}

}  // namespace

bool TNFSeR_ABRASFv2::LerIni() {
  const dfe::TMemIniFile ini = CarregarIni(Arquivo);
  LerINIIdentificacaoNFSe(ini);
  LerINIIdentificacaoRps(ini);
  LerINIRpsSubstituido(ini);
  LerINIReservado1(ini);
  LerININFSeCancelamento(ini);
  LerINIPrestador(ini);
  LerINITomador(ini);
  LerINIIntermediario(ini);
  LerINIReservado2(ini);
  LerINIConstrucaoCivil(ini);
  LerINIServico(ini);
  LerINIReservado3(ini);
  LerINIReservado4(ini);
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
  return true;
}

void TNFSeR_ABRASFv2::LerINIIdentificacaoNFSe(const Ini& ini) { secoes_ini::IdentificacaoNFSe(ini, NFSe, tpXML); }

void TNFSeR_ABRASFv2::LerINIIdentificacaoRps(const Ini& ini) {
  const char* s = "IdentificacaoRps";
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  bool ok = false;
  NFSe.IdentificacaoRps.Numero = Chave(ini, s, "Numero");
  NFSe.IdentificacaoRps.Serie = Chave(ini, s, "Serie");
  NFSe.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Chave(ini, s, "Tipo"));
  NFSe.DataEmissao = IniDataHora(ini, s, "DataEmissao");
  NFSe.DataEmissaoRps = IniDataHora(ini, s, "DataEmissaoRps");
  NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Chave(ini, s, "Status"));
  NFSe.Competencia = IniDataHora(ini, s, "Competencia");
  NFSe.NaturezaOperacao = StrToNaturezaOperacao(Chave(ini, s, "NaturezaOperacao"));
  NFSe.PercentualCargaTributaria = IniDecimal(ini, s, "PercentualCargaTributaria");
  NFSe.ValorCargaTributaria = IniDecimal(ini, s, "ValorCargaTributaria");
  NFSe.PercentualCargaTributariaMunicipal = IniDecimal(ini, s, "PercentualCargaTributariaMunicipal");
  NFSe.ValorCargaTributariaMunicipal = IniDecimal(ini, s, "ValorCargaTributariaMunicipal");
  NFSe.PercentualCargaTributariaEstadual = IniDecimal(ini, s, "PercentualCargaTributariaEstadual");
  NFSe.ValorCargaTributariaEstadual = IniDecimal(ini, s, "ValorCargaTributariaEstadual");
  const std::string outras = Chave(ini, s, "OutrasInformacoes");
  NFSe.OutrasInformacoes = quebra.empty() ? outras : texto::Substituir(outras, quebra, "\r\n");
  NFSe.InformacoesComplementares = Chave(ini, s, "InformacoesComplementares");
  NFSe.TipoNota = IniInteiro(ini, s, "TipoNota");
  NFSe.SiglaUF = Chave(ini, s, "SiglaUF");
  NFSe.EspecieDocumento = IniInteiro(ini, s, "EspecieDocumento");
  NFSe.SerieTalonario = IniInteiro(ini, s, "SerieTalonario");
  NFSe.FormaPagamento = IniInteiro(ini, s, "FormaPagamento");
  NFSe.NumeroParcelas = IniInteiro(ini, s, "NumeroParcelas");
  if (!Chave(ini, s, "DataPagamento").empty()) NFSe.DataPagamento = IniDataHora(ini, s, "DataPagamento");
}

void TNFSeR_ABRASFv2::LerINIRpsSubstituido(const Ini& ini) { secoes_ini::RpsSubstituido(ini, NFSe, FpAOwner); }

void TNFSeR_ABRASFv2::LerININFSeCancelamento(const Ini& ini) { secoes_ini::NFSeCancelamento(ini, NFSe); }

void TNFSeR_ABRASFv2::LerINIPrestador(const Ini& ini) {
  const char* s = "Prestador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  NFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Chave(ini, s, "CNPJ");
  NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  NFSe.Prestador.RazaoSocial = Chave(ini, s, "RazaoSocial");
  NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Chave(ini, s, "Regime"));
  NFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Chave(ini, s, "OptanteSN"));
  NFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Chave(ini, s, "IncentivadorCultural"));
}

void TNFSeR_ABRASFv2::LerINITomador(const Ini& ini) {
  const char* s = "Tomador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Chave(ini, s, "CNPJCPF");
  t.IdentificacaoTomador.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = Chave(ini, s, "InscricaoEstadual");
  t.IdentificacaoTomador.Nif = Chave(ini, s, "NIF");
  t.RazaoSocial = Chave(ini, s, "RazaoSocial");
  auto& e = t.Endereco;
  e.TipoLogradouro = Chave(ini, s, "TipoLogradouro");
  secoes_ini::Endereco(ini, s, e);
  t.Contato.DDD = Chave(ini, s, "DDD");
  t.Contato.TipoTelefone = Chave(ini, s, "TipoTelefone");
  t.Contato.Telefone = Chave(ini, s, "Telefone");
  t.Contato.Email = Chave(ini, s, "Email");
  t.AtualizaTomador = FpAOwner.StrToSimNao(ok, Chave(ini, s, "AtualizaTomador", "1"));
  t.TomadorExterior = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorExterior", "2"));
  t.TomadorSubstitutoTributario = FpAOwner.StrToSimNao(ok, Chave(ini, s, "TomadorSubstitutoTributario", "2"));
}

void TNFSeR_ABRASFv2::LerINIIntermediario(const Ini& ini) {
  const char* s = "Intermediario";
  if (!ini.SectionExists(s)) return;
  auto& i = NFSe.Intermediario;
  i.Identificacao.CpfCnpj = Chave(ini, s, "CNPJCPF");
  i.Identificacao.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  i.RazaoSocial = Chave(ini, s, "RazaoSocial");
  i.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
}

void TNFSeR_ABRASFv2::LerINIConstrucaoCivil(const Ini& ini) { secoes_ini::ConstrucaoCivil(ini, NFSe); }

void TNFSeR_ABRASFv2::LerINIServico(const Ini& ini) {
  const char* s = "Servico";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  auto& sv = NFSe.Servico;
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  sv.ResponsavelRetencao = FpAOwner.StrToResponsavelRetencao(ok, Chave(ini, s, "ResponsavelRetencao"));
  sv.ItemListaServico = Chave(ini, s, "ItemListaServico");
  sv.xItemListaServico = Chave(ini, s, "xItemListaServico");
  sv.CodigoCnae = Chave(ini, s, "CodigoCnae");
  sv.CodigoTributacaoMunicipio = Chave(ini, s, "CodigoTributacaoMunicipio");
  sv.CodigoServicoNacional = Chave(ini, s, "CodigoServicoNacional");
  sv.CodigoTributacaoNacional = Chave(ini, s, "CodigoTributacaoNacional");
  sv.Discriminacao = secoes_ini::DobrarQuebras(Chave(ini, s, "Discriminacao"), quebra);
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

void TNFSeR_ABRASFv2::LerINIItens(const Ini& ini) {
  const std::string& quebra = FpAOwner.ConfigGeral().QuebradeLinha;
  char secao[16];
  for (int i = 1; i <= 999; ++i) {
    std::snprintf(secao, sizeof secao, "Itens%03d", i);
    if (!ini.SectionExists(secao)) break;
    auto& it = NFSe.Servico.ItemServico.New();
    secoes_ini::Item(ini, secao, it, quebra);
    LerINIDadosDeducao(ini, it, i - 1);
    LerINIItemReservado(ini, i - 1);
  }
}

void TNFSeR_ABRASFv2::LerINIValores(const Ini& ini) {
  const char* s = "Valores";
  if (!ini.SectionExists(s)) return;
  auto& v = NFSe.Servico.Valores;
  bool ok = false;
  auto retido = [&](const char* k) { return FpAOwner.StrToSimNao(ok, Chave(ini, s, k)); };
  v.BaseCalculo = IniDecimal(ini, s, "BaseCalculo");
  v.IrrfIndenizacao = IniDecimal(ini, s, "IrrfIndenizacao");
  v.ValorServicos = IniDecimal(ini, s, "ValorServicos");
  v.ValorDeducoes = IniDecimal(ini, s, "ValorDeducoes");
  v.AliquotaPis = IniDecimal(ini, s, "AliquotaPis");
  v.RetidoPis = retido("RetidoPis");
  v.ValorPis = IniDecimal(ini, s, "ValorPis");
  v.AliquotaCofins = IniDecimal(ini, s, "AliquotaCofins");
  v.RetidoCofins = retido("RetidoCofins");
  v.ValorCofins = IniDecimal(ini, s, "ValorCofins");
  v.AliquotaInss = IniDecimal(ini, s, "AliquotaInss");
  v.RetidoInss = retido("RetidoInss");
  v.ValorInss = IniDecimal(ini, s, "ValorInss");
  v.AliquotaIr = IniDecimal(ini, s, "AliquotaIr");
  v.RetidoIr = retido("RetidoIr");
  v.ValorIr = IniDecimal(ini, s, "ValorIr");
  v.AliquotaCsll = IniDecimal(ini, s, "AliquotaCsll");
  v.RetidoCsll = retido("RetidoCsll");
  v.ValorCsll = IniDecimal(ini, s, "ValorCsll");
  v.AliquotaCpp = IniDecimal(ini, s, "AliquotaCpp");
  v.RetidoCpp = retido("RetidoCpp");
  v.ValorCpp = IniDecimal(ini, s, "ValorCpp");
  v.OutrasRetencoes = IniDecimal(ini, s, "OutrasRetencoes");
  v.ValorTotalTributos = IniDecimal(ini, s, "ValorTotalTributos");
  v.ValorIss = IniDecimal(ini, s, "ValorIss");
  v.ValorTaxaTurismo = IniDecimal(ini, s, "ValorTaxaTurismo");
  v.QtdeDiaria = IniDecimal(ini, s, "QtdeDiaria");
  // As stored: this path does not normalise the rate.
  v.Aliquota = IniDecimal(ini, s, "Aliquota");
  v.DescontoIncondicionado = IniDecimal(ini, s, "DescontoIncondicionado");
  v.DescontoCondicionado = IniDecimal(ini, s, "DescontoCondicionado");
  v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Chave(ini, s, "ISSRetido"));
}

void TNFSeR_ABRASFv2::LerINIOrgaoGerador(const Ini& ini) { secoes_ini::OrgaoGerador(ini, NFSe); }

void TNFSeR_ABRASFv2::LerINItribFederal(const Ini& ini) {
  const char* s = "tribFederal";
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
