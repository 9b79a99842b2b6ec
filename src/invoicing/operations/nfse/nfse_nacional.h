#pragma once
// The DPS of a service sale for the national NFS-e system: the sale's data in
// four plain records, the component set for the national standard (or for a
// municipal provider adapted to it), one note filled from the records and its
// DPS XML produced by the component. No state: every routine takes the
// component and the records.
#include <string>

#include "dfe/states/date_time.h"

namespace quinvo::nfse {
class TFiscNFSeX;
class TNFSe;
}  // namespace quinvo::nfse

namespace quinvo::invoicing::operations {

enum TNFSeNacionalAmbiente { nfaHomologacao, nfaProducao };
enum TNFSeNacionalLayout { nflPadraoNacionalv1, nflPadraoNacionalv101 };

inline constexpr const char* kModoPadraoNacional = "PadraoNacional";
inline constexpr const char* kModoProvedorAdaptado = "ProvedorAdaptPadraoNacional";

struct TNFSeNacionalDadosEmpresa {
  int CodigoEmpresa = 0;
  std::string CNPJ, InscricaoMunicipal, RazaoSocial, UF, CodigoMunicipio, Cidade, CEP, Endereco, Numero,
      Complemento, Bairro, TipoLogradouro, TipoBairro, Telefone, Email, SerieDPS, NumeroDPS, NumeroLoteDPS,
      VersaoAplicativo;
  int RegimeTributario = 0;
  int RegimeEspecialTributacao = 0;
  double PercentualTributoSN = 0;
  TNFSeNacionalAmbiente Ambiente = nfaHomologacao;
  TNFSeNacionalLayout LayoutNFSe = nflPadraoNacionalv1;
  std::string PathSchemas, PathXML, PathTemporario, ModoEmissao, ProvedorMunicipal;
  bool SelecionarCertificado = false;
  std::string CertificadoSenha, CertificadoNumeroSerie;
};

struct TNFSeNacionalDadosTomador {
  std::string CpfCnpj, InscricaoMunicipal, InscricaoEstadual, CAEPF, RazaoSocial, Endereco, Numero, Complemento,
      Bairro, TipoLogradouro, TipoBairro, Cidade, CodigoMunicipio, UF, CEP, Telefone, Email;
  bool AtualizaTomador = false;
  bool TomadorExterior = false;
};

struct TNFSeNacionalDadosServico {
  dfe::TDateTime DataEmissao{};
  dfe::TDateTime Competencia{};
  bool UsarCompetencia = true;
  std::string Discriminacao, ItemListaServico, CodigoTributacaoMunicipio, CodigoNBS, CodigoNCM;
  double ValorServico = 0, ValorDeducoes = 0;
  double AliquotaISS = 0;
  double ValorISS = 0;
  bool ReterISS = false;
  std::string CodigoMunicipioPrestacao;
  int MunicipioIncidencia = 0;
  int CodigoPais = 1058;
  int ExigibilidadeISS = 1;
  double ValorPis = 0, ValorCofins = 0, ValorINSS = 0, ValorIR = 0, ValorCSLL = 0, OutrasRetencoes = 0;
  bool InformarRetencoesFederais = false;
  bool InformarTributacaoFederal = false;
  int CSTPisCofins = 0;
  double AliquotaPis = 0, AliquotaCofins = 0;
};

struct TNFSeNacionalDadosIBSCBS {
  bool GerarGrupo = false;
  std::string CodigoIndicadorOperacao;
  int CST = 0;
  std::string ClassTrib;
  double PercentualDiferimentoUF = 0, PercentualDiferimentoMunicipio = 0, PercentualDiferimentoCBS = 0;
  std::string DestinatarioCpfCnpj;
  int DestinatarioCodigoMunicipio = 0;
};

struct TNFSeNacionalResultado {
  std::string NumeroDPS, SerieDPS, NumeroLoteDPS, ArquivoXMLDPS;
};

// Fills the component's only note from the records and has it produce the
// DPS; raises with the check's message on bad input.
void GerarDPSNacional(nfse::TFiscNFSeX* comp, const TNFSeNacionalDadosEmpresa& empresa,
                      const TNFSeNacionalDadosTomador& tomador, const TNFSeNacionalDadosServico& servico,
                      const TNFSeNacionalDadosIBSCBS& ibscbs, TNFSeNacionalResultado& resultado);

// The pieces of the builder.
std::string LoteDPSNacional(const TNFSeNacionalDadosEmpresa& empresa);
// The folder above "PadraoNacional" (and its version folder) of a schema path.
std::string PastaRaizSchemasNacional(const std::string& caminho);
int CodigoUFNacional(const std::string& uf);
void ConfigurarFiscNFSeXNacional(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa);
void ConfigurarCertificadoNacional(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa);
// The parts of the component's first note, from the records.
void PreencherIdentificacaoDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa,
                               const TNFSeNacionalDadosServico& servico);
void PreencherPrestadorDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa);
void PreencherTomadorDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosTomador& tomador);
void PreencherRegimeTributacaoDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa);
void PreencherServicoDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa,
                         const TNFSeNacionalDadosServico& servico);
void PreencherTributosFederaisDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosServico& servico);
void PreencherTributacaoMunicipalDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosServico& servico);
void PreencherTotalTributosDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosEmpresa& empresa);
void PreencherIBSCBSDPS(nfse::TFiscNFSeX& comp, const TNFSeNacionalDadosIBSCBS& ibscbs);
// Newest "*-env-lot.xml" / newest national DPS under the two folders (and
// their sub-folders); empty when none.
std::string UltimoArquivoEnvioLote(const std::string& pasta1, const std::string& pasta2);
std::string UltimoArquivoDPS(const std::string& pasta1, const std::string& pasta2);

// Whether the competence date (and the company's CRT) takes the forced
// national layout 1.01, and whether the IBS/CBS group goes into the DPS.
bool LayoutNacionalForcado(int crt, dfe::TDateTime competencia);
bool GerarGrupoIBSCBS(int crt, dfe::TDateTime competencia, bool emitir_reforma, bool inicio_reforma);

}  // namespace quinvo::invoicing::operations
