// The NFS-e component's header goes before any Qt header (see md_comum.h).
#include "nfse/component/fisc_nfsex.h"

#include "invoicing/operations/nfse/rps_municipal.h"

#include <algorithm>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::nfse;

namespace {

// The converter's own error for a text that is no number.
double Decimal(const std::string& t) { return convert::ParseFloat(t); }

int Digito(const std::string& s, int padrao) { return !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : padrao; }

std::string Col(const std::map<std::string, std::string>& m, const char* k) {
  const auto it = m.find(k);
  return it == m.end() ? std::string() : it->second;
}

TCST CSTPisCofins(int codigo, TCST atual) {
  if (codigo < 0 || codigo > 99) return atual;
  bool ok = false;
  const TCST v = StrToCST(ok, (codigo < 10 ? "0" : "") + std::to_string(codigo));
  return ok ? v : atual;
}

}  // namespace

void PreencherRPSMunicipal(TNFSe& n, const EntradaRPSMunicipal& e) {
  const std::string municipio = e.Campo(11);
  const bool sp = municipio == kMunicipioSaoPaulo, ginfes = municipio == kMunicipioGinfes;
  const int crt = Digito(e.Campo(41), 0);
  const double valor = Decimal(e.Valor), aliquota = Decimal(e.Aliquota), iss = Decimal(e.ISS);
  (void)convert::ParseInteger(municipio);

  n.Prestador.IdentificacaoPrestador.CpfCnpj = e.Campo(4);
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = e.Campo(6);
  n.Numero = e.NumeroDocumento;
  n.IdentificacaoRps.Numero = std::to_string(convert::TryParseInteger(e.Campo(57)).value_or(0) + 1);
  n.IdentificacaoRps.Serie = e.Campo(56);
  n.IdentificacaoRps.Tipo = trRPS;
  n.DataEmissao = e.DataEmissao;
  if (ginfes) {
    const int d = Digito(e.Tributacao, 0);
    if (d >= 1 && d <= 6) n.NaturezaOperacao = static_cast<TnfseNaturezaOperacao>(d);
  } else if (sp && e.PosicaoTributacao >= 1 && e.PosicaoTributacao <= 11) {
    n.NaturezaOperacao = static_cast<TnfseNaturezaOperacao>(e.PosicaoTributacao);
  }
  if (!e.CompetenciaMes.empty() && !e.CompetenciaAno.empty()) {
    const auto mes = convert::ParseInteger(e.CompetenciaMes.substr(0, e.CompetenciaMes.find('-')));
    const auto ano = convert::ParseInteger(e.CompetenciaAno);
    n.Competencia = MakeDateTime(
        convert::ParseDate(std::to_string(e.DiaHoje) + "/" + std::to_string(mes) + "/" + std::to_string(ano)));
  }
  const std::string regime = e.Campo(69);
  const int especial = Digito(regime, -1);
  n.RegimeEspecialTributacao = especial < 0 ? retNenhum : static_cast<TnfseRegimeEspecialTributacao>(especial);
  n.OptanteSimplesNacional = crt == 1 || crt == 2 ? snSim : snNao;
  n.IncentivadorCultural = snNao;
  n.Producao = Digito(e.Campo(58), 0) == 1 ? snSim : snNao;
  n.StatusRps = srNormal;

  auto& s = n.Servico;
  auto& v = s.Valores;
  s.CodigoMunicipio = municipio;
  v.ValorServicos = valor;
  v.ValorPis = v.ValorCofins = v.ValorInss = v.ValorIr = v.ValorCsll = v.OutrasRetencoes = 0;
  const bool sem_iss = especial == 1 || especial == 5 || (especial == 6 && Col(e.Cliente, "CodMunicipio_NF") != kMunicipioGinfes);
  v.BaseCalculo = valor;
  v.ValorIss = sem_iss ? 0 : iss;
  v.ValorIssRetido = sem_iss ? 0 : iss;
  v.Aliquota = aliquota;
  v.ValorLiquidoNfse = valor;
  v.DescontoCondicionado = v.DescontoIncondicionado = 0;
  s.ItemListaServico = e.Atividade.rfind("CNAE SECUNDÁRIO", 0) == 0 ? e.CodigoServicoSecundario : e.Campo(60);
  if (e.Reforma) {
    s.CodigoNBS = RemoveCaracteresEspeciais(e.Campo(104));
    s.CodigoNCM = RemoveCaracteresEspeciais(e.Campo(105));
    s.CodigoTributacaoMunicipio = e.Campo(70);
  }
  s.Discriminacao = e.Descricao;
  s.CodigoPais = 1058;
  if (e.IncidenciaTomador) s.CodigoMunicipio = Col(e.Cliente, "CodMunicipio_NF");
  s.MunicipioIncidencia = static_cast<int>(convert::TryParseInteger(s.CodigoMunicipio).value_or(0));
  if (sp) {
    const bool retido = e.Campo(59) == "SIM";
    s.ExigibilidadeISS = retido ? exiExigivel : exiNaoIncidencia;
    v.IssRetido = retido ? stRetencao : stNormal;
    s.ResponsavelRetencao = retido ? rtTomador : rtNenhum;
  }
  if (ginfes) {
    static const TnfseExigibilidadeISS kExig[] = {exiExigivel, exiExigivel, exiIsencao, exiImunidade,
                                                  exiSuspensaDecisaoJudicial, exiSuspensaProcessoAdministrativo};
    const int d = Digito(e.Tributacao, 0);
    if (d >= 1 && d <= 6) s.ExigibilidadeISS = kExig[d - 1];
    if (d == 1 && e.ReterISS) {
      v.IssRetido = stRetencao;
      s.ResponsavelRetencao = rtTomador;
      v.ValorLiquidoNfse = valor - v.ValorIss;
    } else if (d >= 1 && d <= 6) {
      v.IssRetido = stNormal;
      s.ResponsavelRetencao = rtNenhum;
      v.ValorIss = 0;
      v.ValorIssRetido = 0;
    }
  }
  const double pis = convert::TryParseFloat(e.Campo(35)).value_or(0);
  const double cofins = convert::TryParseFloat(e.Campo(36)).value_or(0);
  if (crt == 3) {
    if (pis > 0 || cofins > 0) {
      v.tribFed.CST = CSTPisCofins(static_cast<int>(convert::TryParseInteger(e.Campo(49)).value_or(8)), v.tribFed.CST);
      v.BaseCalculoPisCofins = valor;
      v.AliquotaPis = pis;
      v.AliquotaCofins = cofins;
      v.ValorPis = valor * pis / 100;
      v.ValorCofins = valor * cofins / 100;
    }
  } else {
    v.tribFed.CST = cstVazio;
    v.BaseCalculoPisCofins = v.AliquotaPis = v.AliquotaCofins = v.ValorPis = v.ValorCofins = 0;
  }
  auto& item = s.ItemServico.New();
  item.Descricao = e.Descricao;
  item.Quantidade = 1;
  item.ValorUnitario = valor;
  item.ValorTotal = valor;
  v.ValorFinalCobrado = valor;
  v.ValorServicos = valor - v.ValorPis - v.ValorCofins;

  n.Prestador.Endereco.CodigoMunicipio = municipio;
  n.Prestador.RazaoSocial = e.Campo(2);
  auto& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Col(e.Cliente, "CPF_CNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Col(e.Cliente, "InscMunicipal");
  t.RazaoSocial = Col(e.Cliente, "Nome");
  t.Endereco.Endereco = Col(e.Cliente, "Endereco_NF");
  t.Endereco.Numero = Col(e.Cliente, "Numero_NF");
  t.Endereco.Complemento = Col(e.Cliente, "Complemento_NF");
  t.Endereco.Bairro = Col(e.Cliente, "Bairro_NF");
  t.Endereco.xMunicipio = Col(e.Cliente, "Cidade_NF");
  t.Endereco.CodigoMunicipio = Col(e.Cliente, "CodMunicipio_NF");
  t.Endereco.UF = Col(e.Cliente, "UF_NF");
  t.Endereco.CEP = Col(e.Cliente, "CEP_NF");
  t.Endereco.CodigoPais = 1058;
  t.Contato.Telefone = Col(e.Cliente, "DDD1_NF") + Col(e.Cliente, "Fone1_NF");

  if (e.Reforma) {
    auto& g = n.IBSCBS;
    g.finNFSe = fnfsRegular;
    g.cIndOp = RemoveCaracteresEspeciais(e.Campo(106));
    g.tpOper = togNenhum;
    g.tpEnteGov = dfe::tcgNenhum;
    g.indDest = idTomadorAdquirenteDestinatarioIguais;
    auto& gi = g.valores.trib.gIBSCBS;
    const int cst = static_cast<int>(convert::TryParseInteger(e.Campo(107)).value_or(-1));
    static const int kAceitos[] = {10, 11, 200, 220, 221, 222, 400, 410, 510, 550, 620, 800, 810, 820, 830};
    if (cst == 0) {
      gi.CST = dfe::cst000;
    } else if (std::find(std::begin(kAceitos), std::end(kAceitos), cst) != std::end(kAceitos)) {
      char t3[4];
      std::snprintf(t3, sizeof t3, "%03d", cst);
      dfe::TryStrToCSTIBSCBS(t3, gi.CST);
    }
    gi.cClassTrib = e.Campo(108);
    gi.cCredPres = dfe::cpNenhum;
    gi.gTribRegular.CSTReg = dfe::cstNenhum;
    gi.gTribRegular.cClassTribReg.clear();
    gi.gDif.pDifUF = Decimal(e.Campo(109));
    gi.gDif.pDifMun = Decimal(e.Campo(110));
    gi.gDif.pDifCBS = Decimal(e.Campo(111));
  }
}

}  // namespace quinvo::invoicing::operations
