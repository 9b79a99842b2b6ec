#include "core/schema/table_def.h"

namespace quinvo::schema {

// The issuing companies with their fiscal, document and certificate settings, the
// installation-wide settings, users and their module rights, the shortcut ranking, the audit
// records and the mail accounts.
void CompanyTables(TableList& out) {
  // The issuing companies, one row each, with identification, address, document series and
  // environments, tax rates, NFS-e, certificate, DANFE print and retry settings and the tax-reform
  // defaults; Padrao marks the default company.
  out.push_back({
      .name = "CadEmpresas",
      .columns = {
          {"CodEmpresa", "Integer"}, {"RazaoSocial", "Char(54)"}, {"NomeFantasia", "Char(40)"},
          {"CNPJ", "Char(18)"}, {"InscEstadual", "Char(18)"}, {"InscMunicipal", "Char(18)"},
          {"CNAE", "Char(18)"}, {"UF", "Char(2)"}, {"CodUF", "Integer"}, {"Municipio", "Char(24)"},
          {"CodMunicipio", "Integer"}, {"Endereco", "Char(54)"}, {"Numero", "Char(8)"},
          {"Complemento", "Char(24)"}, {"Bairro", "Char(24)"}, {"Cep", "Char(8)"},
          {"DDD", "Char(5)"}, {"Fone", "Char(12)"}, {"DDD1", "Char(5)"}, {"Fone1", "Char(12)"},
          {"CaminhoLogoDanfe", "Char(1024)"}, {"CaminhoLogoOrcPed", "Char(1024)"},
          {"Padrao", "Char(1)"}, {"SerieNFe", "Char(2)"}, {"AmbienteNFe", "Char(16)"},
          {"VersaoNFe", "Char(8)"}, {"AliquotaPIS", "Float"}, {"AliquotaCofins", "Float"},
          {"AliquotaPISEnt", "Float"}, {"AliquotaCofinsEnt", "Float"}, {"AliquotaIRPJ", "Float"},
          {"AliquotaCSLL", "Float"}, {"RegimeTributario", "Char(40)"}, {"TipoEmpresa", "Char(16)"},
          {"AliquotaCredSN", "Float"}, {"ListaServicos", "Char(8)"}, {"CodTribISSQN", "Char(16)"},
          {"TributarPISCofinsST", "Char(3)"}, {"ExibirCSTIPI", "Char(3)"},
          {"ExibirCSTPISCOFINS", "Char(3)"}, {"CSTPISCOFINS", "Char(2)"},
          {"TipoDanfe", "Char(12)"}, {"ExpandirLogoMarca", "Char(3)"},
          {"SelecionarCFOP", "Char(3)"}, {"QtdeCaracCodProduto", "Integer"},
          {"QtdeCasasDecVLUNIT", "Integer"}, {"QtdeCasasDecQTDE", "Integer"},
          {"SerieRPS", "Char(2)"}, {"NumeroRPS", "Integer"}, {"AmbienteNFSe", "Char(16)"},
          {"ISSRetidoTomador", "Char(3)"}, {"CodServico", "Char(8)"},
          {"AliquotaCodServNFSe", "Float"}, {"CalcularDeducao", "Char(3)"},
          {"AliquotaPISNFSe", "Float"}, {"AliquotaCofinsNFSe", "Float"},
          {"AliquotaIRNFSe", "Float"}, {"AliquotaCSLLNFSe", "Float"},
          {"AliquotaINSSNFSe", "Float"}, {"RegimeEspecialTributacao", "Char(60)"},
          {"CodTributacaoMun", "Char(16)"}, {"SenhaWSPref", "Varchar(200)"},
          {"UsuarioWSPref", "Char(32)"}, {"CaminhoLogoPref", "Char(1024)"}, {"NomePref", "Char(54)"},
          {"CaminhoSchemasPref", "Char(1024)"}, {"AjusteTimeZone", "Char(8)"},
          {"TributarDifalSimples", "Boolean"}, {"AliquotaPISISSQN", "Float"},
          {"AliquotaCOFINSISSQN", "Float"}, {"AliquotaISS", "Float"}, {"SegurancaSSL", "Char(16)"},
          {"SenhaCert", "Varchar(200)"}, {"NumSerieCert", "Char(40)"}, {"DataCert", "Date"},
          {"CertificadoDigital", "Integer"}, {"SepararMensal", "Char(3)"},
          {"TMFDemaisCamposDanfe", "Integer"}, {"TMFEnderecoDanfe", "Integer"},
          {"TMFInfComplementaresDanfe", "Integer"}, {"TMFRazaoSocialDanfe", "Integer"},
          {"IntervaloTentativas", "Integer"}, {"Tentativas", "Integer"}, {"TimeOut", "Integer"},
          {"AutorizaCont", "Boolean"}, {"CPFCNPJCont", "Char(16)"},
          {"TribPISCOFINSsemICMS", "Char(3)"}, {"EmitirNFReformaTrib", "Char(3)"},
          {"TipoCredSN", "Char(8)"}, {"AlterarEscalaPadrao", "Char(3)"},
          {"AlterarEscalaPadraoCCe", "Char(3)"}, {"FontePadraoDFe", "Char(54)"},
          {"CodigoNBS", "Char(24)"}, {"CodigoNCM", "Char(24)"}, {"CodigoIndOP", "Char(24)"},
          {"CSTIBSCBS", "Char(24)"}, {"cClassTribIBSCBS", "Char(24)"}, {"AliquotaIBSUF", "Float"},
          {"AliquotaIBSMun", "Float"}, {"AliquotaCBS", "Float"}, {"GerarPDFPor", "Char(32)"},
          {"ModeloReport", "Char(32)"}, {"NovaEscalaImpNFe", "Char(24)"},
          {"NovaEscalaImpCCe", "Char(24)"}, {"SALVARXML", "Char(3)"},
          // The default note of the company's purchase orders.
          {"ObservacaoPadraoPedCompra", "Char(90)"},
          {"BloquearCopiaItens", "Char(3)"}, {"UsuariosReutilizarItens", "Char(400)"},
          // "SIM": the carriers take part in the B2B integration (their box and CEP page show).
          {"UsarIntegracaoB2B", "Char(3)"},
          // "Sim": NCMs missing from the IBPT table only warn on leaving the
          // items of a sale; "Sim": quotes, orders and vouchers offer the
          // carrier JadLog and its freight quote.
          {"AvisoIBPTSemBloqueio", "Char(3)"}, {"CotacaoFreteJadLog", "Char(3)"},
          // The change stamp: the counter each storing raises, who stored and when.
          {"VersaoRegistro", "Integer"}, {"AlteradoPor", "Varchar(80)"}, {"AlteradoEm", "Timestamp"},
      },
      .trigger_column = "CodEmpresa",
  });

  // The Simples Nacional credit rate of a company per CFOP.
  out.push_back({
      .name = "CadEmpresasCredSNCFOP",
      .columns = {
          {"ID", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"CFOP", "Char(8)"},
          {"AliquotaCredSN", "Float"},
      },
      .pk = "ID",
  });

  // A company's secondary CNAE codes with their NFS-e service settings.
  out.push_back({
      .name = "CadEmpresasCNAESecundario",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CNAE", "Char(24)"}, {"ISSRetidoTomador", "Char(3)"},
          {"CalcularDeducao", "Char(3)"}, {"CodigoServico", "Char(8)"},
          {"AliquotaCodServNFSe", "Float"},
      },
  });

  // The company's accountant (name, CPF, CRC, CNPJ, address and contact).
  out.push_back({
      .name = "CadEmpresasCont",
      .columns = {
          {"CodEmpresa", "Integer"}, {"Nome_Cont", "Char(54)"}, {"CPF_Cont", "Char(18)"},
          {"CRC_Cont", "Char(18)"}, {"CNPJ_Cont", "Char(18)"}, {"UF_Cont", "Char(2)"},
          {"Cep_Cont", "Char(8)"}, {"Endereco_Cont", "Char(54)"}, {"Numero_Cont", "Char(8)"},
          {"Complemento_Cont", "Char(24)"}, {"Bairro_Cont", "Char(24)"},
          {"Municipio_Cont", "Char(24)"}, {"CodMunicipio_Cont", "Integer"},
          {"DDD_Cont", "Char(5)"}, {"Fone_Cont", "Char(12)"}, {"Fax_Cont", "Char(12)"},
          {"Email_Cont", "Char(120)"},
      },
  });

  // The company's billing (_Cob) and delivery (_Ent) addresses.
  out.push_back({
      .name = "CadEmpresasEndExt",
      .columns = {
          {"CodEmpresa", "Integer"}, {"UF_Cob", "Char(2)"}, {"Cep_Cob", "Char(8)"},
          {"Endereco_Cob", "Char(54)"}, {"Numero_Cob", "Char(8)"}, {"Complemento_Cob", "Char(24)"},
          {"Bairro_Cob", "Char(24)"}, {"Cidade_Cob", "Char(24)"}, {"UF_Ent", "Char(2)"},
          {"Cep_Ent", "Char(8)"}, {"Endereco_Ent", "Char(54)"}, {"Numero_Ent", "Char(8)"},
          {"Complemento_Ent", "Char(24)"}, {"Bairro_Ent", "Char(24)"}, {"Cidade_Ent", "Char(24)"},
      },
  });

  // The company's logo pictures for the DANFE and for quotes and orders.
  out.push_back({
      .name = "CadEmpresasLogo",
      .columns = {
          {"CodEmpresa", "Integer"}, {"LogoDanfe", "Blob sub_type binary"},
          {"LogoOrcPed", "Blob sub_type binary"},
      },
      .indexes = {
          {"CadEmpresasLogo_IDX1", "CODEMPRESA"},
      },
  });

  // A company's settings for the national NFS-e standard (environment, version, DPS series and
  // number, service codes, rates, schema folder, issue mode, provider, tax-reform defaults).
  out.push_back({
      .name = "CadEmpresasNFSeNacional",
      .columns = {
          {"ID", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"AmbienteNFSe", "Char(16)"},
          {"VersaoNFSe", "Char(8)"}, {"SerieDPS", "Char(2)"}, {"NumeroDPS", "Integer"},
          {"ISSRetidoTomador", "Char(3)"}, {"CodServico", "Char(8)"},
          {"AliquotaCodServNFSe", "Float"}, {"CalcularDeducao", "Char(3)"},
          {"AliquotaPISNFSe", "Float"}, {"AliquotaCofinsNFSe", "Float"},
          {"AliquotaIRNFSe", "Float"}, {"AliquotaCSLLNFSe", "Float"},
          {"AliquotaINSSNFSe", "Float"}, {"CaminhoSchemas", "Char(1024)"},
          {"RegimeEspecialTributacao", "Char(60)"}, {"CodTributacaoMun", "Char(16)"},
          {"CodigoNBS", "Char(24)"}, {"CodigoNCM", "Char(24)"}, {"CodigoIndOP", "Char(24)"},
          {"CSTIBSCBS", "Char(24)"}, {"cClassTribIBSCBS", "Char(24)"}, {"AliquotaIBSUF", "Float"},
          {"AliquotaIBSMun", "Float"}, {"AliquotaCBS", "Float"}, {"ModoEmissao", "Char(60)"},
          {"Provedor", "Char(60)"}, {"CodServicoNacional", "Char(8)"},
          {"CodTributacaoMunNacional", "Char(16)"},
      },
      .pk = "ID",
      .indexes = {
          {"CadEmpresasNFSeNacional_IDX1", "CodEmpresa"},
      },
  });

  // A company's IBS/CBS regime under the Simples Nacional (modality, regime type, effective rates,
  // switches of the new issue rules).
  out.push_back({
      .name = "CadEmpresasRegimeIBSCBSSN",
      .columns = {
          {"IDPK", "Integer primary key"}, {"CodEmpresa", "Integer"}, {"Modalidade", "Char(1)"},
          {"TipoRegime", "Char(1)"}, {"AliqEfetivaIBS", "Float"}, {"AliqEfetivaCBS", "Float"},
          {"AtivarEmissaoNFe", "Boolean"}, {"AtivarEmisNT2026005", "Boolean"},
      },
      .pk = "IDPK",
      .generator = "gen_cadempregimeibscbssn_id",
      .trigger = "cadempregimeibscbssn_bi",
      .indexes = {
          {"CadEmpresasRegimeIBSCBSSN_IDX1", "CodEmpresa"},
      },
  });

  // A company's SPED settings: which files and blocks to write and the indicators of their opening
  // registers, and the fiscal printer data.
  out.push_back({
      .name = "CadEmpresasSped",
      .columns = {
          {"CodEmpresa", "Integer"}, {"ArqSpedContabil", "Char(1)"},
          {"BlocoSpedContabil", "Char(32)"}, {"ArqSpedFCont", "Char(1)"},
          {"BlocoSpedFCont", "Char(32)"}, {"ArqSpedFiscal", "Char(1)"},
          {"ContrIPI_BL0", "Char(8)"}, {"BlocoSpedFiscal", "Char(32)"},
          {"ArqSpedPISCOFINS", "Char(1)"}, {"BlocoSpedPISCOFINS", "Char(32)"},
          {"IndSitEspecial_BL0_PICO", "Char(1)"}, {"IndNatPJ_BL0_PICO", "Char(1)"},
          {"IndAtiv_BL0_PICO", "Char(1)"}, {"CodIndIncTribPer_BL0_PICO", "Char(1)"},
          {"CodIndCritEscrAp_BL0_PICO", "Char(1)"}, {"IndTipoOper_BLA_PICO", "Char(1)"},
          {"ModeloDocFiscal", "Char(1)"}, {"IndTipoOper_BLF_PICO", "Char(1)"},
          {"IndCredito_BLM_PICO", "Char(1)"}, {"IndOpUtilCredDispPer_BLM_PICO", "Char(1)"},
          {"ModEquipECF", "Char(32)"}, {"NumSerieECF", "Char(32)"}, {"NumCaixaECF", "Char(8)"},
      },
  });

  // The installation-wide settings, one row: grid colours, product-code entry, stock and price
  // rules, the backup destination and schedule, document titles and layouts, decimal places,
  // monitoring switches and the texts of the final considerations of orders.
  out.push_back({
      .name = "Customizacao",
      .columns = {
          {"CorFundoGridCC", "Char(32)"}, {"AlterarCor", "Char(32)"},
          {"CampoCodProdVenda", "Char(32)"}, {"CampoCodGrupoTabPreco", "Char(32)"},
          {"DigitarCodProdVenda", "Char(3)"}, {"AutoPreencheCodProduto", "Char(3)"},
          {"PossuiValeResgata", "Char(3)"}, {"ResgateCarregaS", "Char(3)"},
          {"UsarIVAAtacado", "Char(24)"}, {"UsarIVAVarejo", "Char(24)"},
          {"ImprimirOSGravar", "Char(3)"}, {"PermEstNegativo", "Char(3)"},
          {"UsarDecimalIPI", "Char(3)"}, {"SalvarHost", "Char(40)"}, {"UsuarioHost", "Char(40)"},
          {"SenhaHost", "Char(200)"}, {"Host", "Char(120)"}, {"DiretorioHost", "Char(120)"},
          {"MaquinaRespBackup", "Char(120)"}, {"FrequenciaBackup", "Char(40)"},
          {"HoraBackup", "Time"}, {"MetodoBackup", "Char(12)"}, {"VendasImpCol_1", "Char(32)"},
          {"ExibirModulos", "Char(32)"}, {"CTRLEstoquePAQTDE", "Char(32)"},
          {"ExibirTotReceitas", "Char(3)"}, {"ExibirListaCertificados", "Char(3)"},
          {"FormatoImp", "Char(32)"}, {"GuardarXML", "Char(3)"}, {"ExibirPrecos", "Char(40)"},
          {"VenctoBoletos", "Char(40)"}, {"VenctoFaturas", "Char(40)"},
          {"ExibirPrecosTabPreco", "Char(40)"}, {"OcultarPrecos", "Char(3)"},
          {"ExibirVendedor", "Char(3)"}, {"CalcReducaoICMS", "Char(54)"},
          {"CalcularMarkup", "Char(3)"}, {"ExibirTotTodasNFs", "Char(3)"},
          {"AjustarNumNFAuto", "Char(3)"}, {"AliqICMSOrigFCPDest", "Char(3)"},
          {"ExibirFoneTranspDA", "Char(3)"}, {"ContadorIndepPedOS", "Char(3)"},
          {"RepeteItemReutilItem", "Char(3)"}, {"QtdeCasasDecQTDE_PDOS", "Integer"},
          {"QtdeCasasDecVLUNIT_PDOS", "Integer"}, {"QtdeCasasDecVLTOT_PDOS", "Integer"},
          {"TituloOrcamento", "Char(24)"}, {"TituloPedido", "Char(24)"},
          {"TituloVale", "Char(24)"}, {"GerarNFAposPedido", "Char(3)"},
          {"ColorizacaoPedido", "Char(16)"}, {"AlterarDTEmissao", "Char(3)"},
          {"PreencherDTSaida", "Char(3)"}, {"ExigirValidacaoExcluirGrupo", "Char(3)"},
          {"ImpValesFormCupom", "Char(3)"}, {"IndPresencaComp", "Integer"},
          {"IndIntermediador", "Integer"}, {"IndFormaPagto", "Integer"},
          {"UtilCodProdFornecImpPed", "Char(3)"}, {"ExibeBloqueiaCodBarras", "Char(3)"},
          {"FormatoLeiautePDOSVL", "Char(16)"}, {"DadosBancariosPedDetImp", "Blob sub_type text"},
          {"RotuloConsidFinais1", "Char(24)"}, {"DetImpConsidFinais1", "Blob sub_type text"},
          {"RotuloConsidFinais2", "Char(24)"}, {"DetImpConsidFinais2", "Blob sub_type text"},
          {"RotuloConsidFinais3", "Char(24)"}, {"DetImpConsidFinais3", "Blob sub_type text"},
          {"RotuloConsidFinais4", "Char(24)"}, {"DetImpConsidFinais4", "Blob sub_type text"},
          {"DetImpCorDetItens", "Char(16)"}, {"DetImpCorLetrasItens", "Char(16)"},
          {"QtdeCasasDecQTDE_PDComp", "Integer"}, {"QtdeCasasDecVLUNIT_PDComp", "Integer"},
          {"QtdeCasasDecVLTOT_PDComp", "Integer"}, {"ExibirInfAdProdPDOSVL", "Char(3)"},
          {"FazerCalcMetros", "Char(3)"}, {"IntegrarModulosAcessRapido", "Char(3)"},
          {"CadProdCasasDecQTDE", "Integer"}, {"MonitorarConexao", "Char(3)"},
          {"IntervaloMonitorar", "Integer"}, {"MonitorarInatividade", "Char(3)"},
          {"CtrlClientesVendedor", "Char(3)"}, {"AtivarHubPagamento", "Integer"},
          {"IniLancSimples", "Char(3)"}, {"utilSPbaixarEst", "Boolean"},
          {"ExibirPlanoContasPor", "Integer"}, {"EmitirNFeAuto", "Char(1)"},
          {"ExibirCSTIBSCBSISRes", "Char(3)"},
      },
  });

  // One row of installation state: the update flag Atualizar, the package number Pacote and the
  // date of the last automatic backup DataBackupAuto.
  out.push_back({
      .name = "Atualizacao",
      .columns = {
          {"Atualizar", "Char(1)"}, {"Pacote", "Integer"}, {"DataBackupAuto", "Date"},
      },
  });

  // The users: name, password and administrator flag. Password columns hold the salted hash
  // with its salt, hence their width.
  out.push_back({
      .name = "Permissoes",
      .columns = {
          {"Usuario", "Char(24)"}, {"Senha", "Varchar(160)"}, {"Administrador", "Char(3)"},
      },
  });

  // The modules a user may open, keyed by the user's password.
  out.push_back({
      .name = "PermissoesMod",
      .columns = {
          {"Senha", "Varchar(160)"}, {"Modulos", "Char(120)"},
      },
  });

  // The installation's optional modules, one row: `ccor` the payment choices of the
  // manifestation's confirmation, `enfe` its switch against the CST 010 ICMS credit.
  out.push_back({
      .name = "CadModulos",
      .columns = {
          {"ccor", "Boolean"}, {"enfe", "Boolean"},
      },
  });

  // The access password that the main form asks before it opens the user permissions.
  out.push_back({
      .name = "SenhaAcesso",
      .columns = {
          {"Senha", "Varchar(160)"},
      },
  });

  // How often each user opened each module and when last; the source of the shortcut buttons.
  out.push_back({
      .name = "CadAtalhos",
      .columns = {
          {"Modulos", "Char(120)"}, {"Cliques", "Integer"}, {"Usuario", "Char(24)"},
          {"Data", "Date"},
      },
  });

  // The audit record of operations: date, time, module, operation, user and computer.
  out.push_back({
      .name = "TabOpSistema",
      .columns = {
          {"Data", "Date"}, {"Hora", "Time"}, {"Modulo", "Char(54)"}, {"Operacao", "Char(120)"},
          {"Usuario", "Char(54)"}, {"NomePC", "Char(54)"},
      },
      .indexes = {
          {"TabOpSistema_IDX1", "Data"},
      },
  });

  // The audit record of stock changes of a product: quantities before, moved and after.
  out.push_back({
      .name = "TabOpSistemaProd",
      .columns = {
          {"Data", "Date"}, {"Hora", "Time"}, {"CodGrupo", "Char(16)"}, {"CodProduto", "Char(30)"},
          {"QtdeAnt", "Float"}, {"QtdeMov", "Float"}, {"QtdeAtual", "Float"},
          {"Modulo", "Char(54)"}, {"Operacao", "Char(120)"}, {"Usuario", "Char(54)"},
          {"NomePC", "Char(54)"},
      },
      .indexes = {
          {"TabOpSistemaProd_IDX1", "Data"}, {"TabOpSistemaProd_IDX2", "Hora"},
      },
  });

  // The sending mail accounts: user, password, address, SMTP server and port, authentication and
  // signature. The three passwords are kept sealed (wide enough for the sealed text).
  out.push_back({
      .name = "CadEmail",
      .columns = {
          {"Usuario", "Char(40)"}, {"Senha", "Char(120)"}, {"Email", "Char(40)"},
          {"SMTP", "Char(40)"}, {"PortaSMTP", "Char(8)"}, {"Autenticacao", "Char(8)"},
          {"Assinatura", "Blob sub_type 1 segment size 80"}, {"SenhaYahoo", "Char(120)"},
          // The relay password as long as the column held it in clear, sealed.
          {"SenhaAWS", "Char(205)"},
      },
  });

  // The e-mail addresses kept for the address chooser of the send-mail form, offered after the
  // client's contacts.
  out.push_back({
      .name = "CadEmailDig",
      .columns = {
          {"Email", "Char(120)"},
      },
  });

  // The digital certificates seen by the program, by serial number, with expiry date and whether
  // they were renewed.
  out.push_back({
      .name = "CtrlValidadeCertificado",
      .columns = {
          {"NUMSERIECERT", "Char(40)"}, {"DATACERT", "Date"}, {"RENOVADO", "Boolean"},
          {"IDPK", "Integer not null primary key"},
      },
      .pk = "IDPK",
  });
}

}  // namespace quinvo::schema
