/*
 * Turns the texts collected from settings, database rows and wizard pages into the typed records
 * of the national DPS. The work has two halves that share one input: the company with its run
 * settings, then the taker, service and tax group. The second half reads the emission mode and
 * municipality from the company record, so that record must be filled first. Missing columns and
 * unreadable numbers become empty or 0 instead of raising; the emission date is the exception.
 */
#include "invoicing/operations/nfse/dps_gathering.h"

#include <cmath>

#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"

namespace quinvo::invoicing::operations {

namespace {

std::string Col(const std::map<std::string, std::string>& m, const std::string& k) {
  const auto it = m.find(k);
  return it == m.end() ? std::string() : it->second;
}

long long Inteiro(const std::string& s) {
  const auto v = convert::TryParseInteger(s);
  return v ? *v : 0;
}

double Real(const std::string& s) {
  const auto v = convert::TryParseFloat(s);
  return v ? *v : 0;
}

// Reads the option number at the front of a list text, so "2-PROVEDOR" gives 2. Only one digit is
// read, and a text that starts with anything else gives the default.
int PrimeiroDigito(const std::string& s, int padrao) {
  return !s.empty() && s[0] >= '0' && s[0] <= '9' ? s[0] - '0' : padrao;
}

std::string Limpo(const std::string& s) { return quinvo::RemoveCaracteresEspeciais(s); }

// The competence: the first day of the chosen month (the current year when
// the year box holds no number).
dfe::TDateTime Competencia(const EntradaDPSNacional& in) {
  const auto ano = convert::TryParseInteger(in.CompetenciaAno);
  // The month is a list position counted from 0, so position 0 is January and needs the + 1.
  return dfe::EncodeDateTime(ano ? static_cast<int>(*ano) : in.AnoAtual, in.CompetenciaMes + 1, 1);
}

}  // namespace

std::string PastaDocumentosNFSeNacional(const std::string& pasta_xml_nfe, int cod_empresa, bool separar_mensal,
                                        int ano, int mes) {
  // No separator is added after the base folder, so it must bring its own. Base "D:\XML\", company
  // 7, year 2030 and month 3 give "D:\XML\7_XML_PDF_NFSe_NACIONAL\2030\3\", with the month
  // unpadded.
  std::string p = pasta_xml_nfe + std::to_string(cod_empresa) + "_XML_PDF_NFSe_NACIONAL";
  if (separar_mensal) p += "\\" + std::to_string(ano) + "\\" + std::to_string(mes);
  return p + "\\";
}

TNFSeNacionalDadosEmpresa ColherEmpresaDPSNacional(const EntradaDPSNacional& in) {
  DadosDPSNacional d;
  const auto& nac = in.EmpresaNacional;
  const int crt = PrimeiroDigito(in.Campo(41), 0);
  const dfe::TDateTime competencia = Competencia(in);
  const bool forcado = LayoutNacionalForcado(crt, competencia);

  auto& e = d.Empresa;
  e.CodigoEmpresa = in.CodigoEmpresa;
  e.CNPJ = in.Campo(4);
  e.InscricaoMunicipal = in.Campo(6);
  e.RazaoSocial = in.Campo(2);
  e.UF = in.Campo(8);
  e.CodigoMunicipio = in.Campo(11);
  e.Cidade = in.Campo(10);
  e.CEP = in.Campo(16);
  e.Endereco = in.Campo(12);
  e.Numero = in.Campo(13);
  e.Complemento = in.Campo(14);
  e.Bairro = in.Campo(15);
  e.Telefone = in.Campo(17) + Limpo(in.Campo(18));
  e.SerieDPS = "10000";
  // One above the stored number, so "41" gives "42" and a missing or unreadable value gives "1".
  // Nothing is written back here: repeated calls give the same number until the row changes.
  e.NumeroDPS = std::to_string(Inteiro(Col(nac, "NumeroDPS")) + 1);
  e.NumeroLoteDPS = "1";
  e.RegimeTributario = crt;
  const int especial = PrimeiroDigito(Col(nac, "RegimeEspecialTributacao"), 0);
  // Values 0 to 6 and 9 are kept; 7 and 8 fall back to 0.
  e.RegimeEspecialTributacao = (especial <= 6 || especial == 9) ? especial : 0;
  e.PercentualTributoSN = Real(Col(nac, "AliquotaCodServNFSe"));
  // Production needs an explicit leading 1; a missing or different setting selects homologation.
  e.Ambiente = PrimeiroDigito(Col(nac, "AmbienteNFSe"), 0) == 1 ? nfaProducao : nfaHomologacao;
  e.PathSchemas = Col(nac, "CaminhoSchemas");
  e.PathXML = in.PastaXML;
  e.PathTemporario = "C:\\Quinvo\\TMP";
  const std::string modo = Col(nac, "ModoEmissao");
  // The forced layout depends on the tax regime and competence and overrides whatever mode and
  // version the company configured.
  if (forcado) {
    e.ModoEmissao = kModoPadraoNacional;
    // The mode texts below are compared in full, accents included; if neither matches, mode and
    // layout keep their initial values.
    e.LayoutNFSe = nflPadraoNacionalv101;
  } else if (modo == "1-EMISSOR PÚBLICO NACIONAL") {
    e.ModoEmissao = kModoPadraoNacional;
    e.LayoutNFSe = Col(nac, "VersaoNFSe") == "1.01" ? nflPadraoNacionalv101 : nflPadraoNacionalv1;
  } else if (modo == "2-PROVEDOR MUNICIPAL ADAPTADO AO PADRÃO NACIONAL") {
    e.ModoEmissao = kModoProvedorAdaptado;
    e.ProvedorMunicipal = Col(nac, "Provedor");
  }
  const std::string certificado = in.Campo(87);
  // An empty field 87 or "2" asks for the certificate to be selected; password and serial number
  // are then left unset.
  e.SelecionarCertificado = certificado.empty() || certificado == "2";
  if (!e.SelecionarCertificado) {
    e.CertificadoSenha = in.SenhaCertificado;
    e.CertificadoNumeroSerie = in.Campo(89);
  }

  return e;
}

void ColherRestoDPSNacional(const EntradaDPSNacional& in, DadosDPSNacional& d) {
  const auto& nac = in.EmpresaNacional;
  const int crt = PrimeiroDigito(in.Campo(41), 0);
  const dfe::TDateTime competencia = Competencia(in);
  const bool grupo = GerarGrupoIBSCBS(crt, competencia, in.EmitirReforma == "SIM", in.InicioReforma == "SIM");
  const auto& e = d.Empresa;
  const auto& c = in.Cliente;
  auto& t = d.Tomador;
  t.CpfCnpj = Col(c, "CPF_CNPJ");
  t.InscricaoMunicipal = Col(c, "InscMunicipal");
  if (in.ClienteTemInscEstadual) t.InscricaoEstadual = Col(c, "InscEstadual");
  t.RazaoSocial = Col(c, "Nome");
  t.Endereco = Col(c, "Endereco_NF");
  t.Numero = Col(c, "Numero_NF");
  t.Complemento = Col(c, "Complemento_NF");
  t.Bairro = Col(c, "Bairro_NF");
  t.Cidade = Col(c, "Cidade_NF");
  t.CodigoMunicipio = Col(c, "CodMunicipio_NF");
  t.UF = Col(c, "UF_NF");
  t.CEP = Col(c, "CEP_NF");
  t.Telefone = Col(c, "DDD1_NF") + Col(c, "Fone1_NF");
  if (in.ClienteTemEmail) t.Email = Col(c, "Email");

  auto& s = d.Servico;
  s.DataEmissao = MakeDateTime(convert::ParseDate(in.DataEmissao));
  s.Competencia = competencia;
  s.UsarCompetencia = true;
  s.Discriminacao = in.Descricao;
  const bool nacional = e.ModoEmissao == kModoPadraoNacional;
  // The national mode and the adapted municipal provider keep their service and tax codes in
  // separate columns, so both lookups must follow the same mode.
  s.ItemListaServico = Col(nac, nacional ? "CodServicoNacional" : "CodServico");
  s.CodigoTributacaoMunicipio = Col(nac, nacional ? "CodTributacaoMunNacional" : "CodTributacaoMun");
  if (grupo) {
    s.CodigoNBS = Limpo(Col(nac, "CodigoNBS"));
    s.CodigoNCM = Limpo(Col(nac, "CodigoNCM"));
  }
  // Rounds to four decimals: 150.123456 becomes 150.1235.
  s.ValorServico = std::round(Real(in.ValorTotal) * 10000) / 10000;
  s.AliquotaISS = Real(in.Aliquota);
  s.ExigibilidadeISS = PrimeiroDigito(in.TributacaoISS, 1);
  // A leading 0, 7, 8 or 9 also falls back to 1, the value used when there is no digit.
  if (s.ExigibilidadeISS < 1 || s.ExigibilidadeISS > 6) s.ExigibilidadeISS = 1;
  // ISS value and retention apply only to option 1; under the others the value is 0 and nothing is
  // withheld, whatever the boxes say.
  s.ValorISS = s.ExigibilidadeISS == 1 ? Real(in.ValorISS) : 0;
  s.ReterISS = s.ExigibilidadeISS == 1 && Col(nac, "ISSRetidoTomador") == "SIM";
  // Option 2 takes the client's municipality, anything else the company's.
  s.CodigoMunicipioPrestacao = PrimeiroDigito(in.LocalIncidencia, 1) == 2 ? t.CodigoMunicipio : e.CodigoMunicipio;
  s.MunicipioIncidencia = static_cast<int>(Inteiro(s.CodigoMunicipioPrestacao));
  s.CodigoPais = 1058;

  auto& g = d.IBSCBS;
  g.GerarGrupo = grupo;
  // Without the group the remaining fields keep their defaults, as do the NBS and NCM codes above.
  if (grupo) {
    g.CodigoIndicadorOperacao = Limpo(Col(nac, "CodigoIndOP"));
    g.CST = static_cast<int>(Inteiro(Col(nac, "CSTIBSCBS")));
    g.ClassTrib = Col(nac, "cClassTribIBSCBS");
    g.PercentualDiferimentoUF = Real(Col(nac, "AliquotaIBSUF"));
    g.PercentualDiferimentoMunicipio = Real(Col(nac, "AliquotaIBSMun"));
    g.PercentualDiferimentoCBS = Real(Col(nac, "AliquotaCBS"));
    // The taker is also the recipient, so this relies on the taker having been filled above.
    g.DestinatarioCpfCnpj = t.CpfCnpj;
    g.DestinatarioCodigoMunicipio = static_cast<int>(Inteiro(t.CodigoMunicipio));
  }
}

DadosDPSNacional ColherDadosDPSNacional(const EntradaDPSNacional& in) {
  DadosDPSNacional d;
  // The company must be stored in d before the second half runs, which reads d.Empresa.
  d.Empresa = ColherEmpresaDPSNacional(in);
  ColherRestoDPSNacional(in, d);
  return d;
}

}  // namespace quinvo::invoicing::operations
