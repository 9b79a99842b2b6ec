#include "core/schema/create_tables.h"

namespace quinvo::schema {

// Columns that older databases lack or still carry. The types of added
// columns come from the table's entry in the data model.
const std::vector<ColumnCheck>& ExistingTableChecks() {
  static const std::vector<ColumnCheck> checks = {
      // Every column that holds a folder or file name takes the paths of a
      // Linux installation (a root below the user's home): older databases
      // had them as short as 54 characters.
      {"BOLETOSAPIWS",
       {"DataVencimento", "DataPagamento", "ValorPago", "DataCredito", "ValorCredito", "DataConsulta"},
       {},
       false,
       {},
       {"PIXQRCODEFILE", "PDFFILENAME"}},
      {"CadEmpresas",
       {"ObservacaoPadraoPedCompra", "BloquearCopiaItens", "UsuariosReutilizarItens", "UsarIntegracaoB2B",
        "AvisoIBPTSemBloqueio", "CotacaoFreteJadLog"},
       {},
       false,
       {},
       {"CaminhoLogoDanfe", "CaminhoLogoOrcPed", "CaminhoLogoPref", "CaminhoSchemasPref"}},
      {"CadEmpresasNFSeNacional",
       {"CaminhoSchemas", "ModoEmissao", "Provedor", "CodServicoNacional", "CodTributacaoMunNacional"},
       {},
       false,
       {},
       {"CaminhoSchemas"}},
      {"CadEmpresasRegimeIBSCBSSN", {"AliqEfetivaIBS", "AliqEfetivaCBS", "AtivarEmisNT2026005"}},
      // The column that holds an employee's mother's name was as short as a nationality.
      {"CadFuncionarios", {}, {}, false, {}, {"NacionalidadePai"}},
      // The secrets the program keeps sealed take the sealed form of a secret
      // as long as the clear column held (older databases had them as narrow
      // as the clear text).
      {"CadMPCredenciais", {"NomePCWorker", "WorkerAtivo"}, {}, false, {}, {"ClientSecret"}},
      {"CadEmail", {}, {}, false, {}, {"SenhaAWS"}},
      {"ConfigPagarme", {}, {}, false, {}, {"APIKeyHomolog", "APIKeyProd"}},
      {"CadProdutosPesoPeca", {"VolumeEmb"}, {}, false, "PedidoWeb"},
      {"PedidoWeb", {"numpedcoleta", "coletacanc", "pdquinvgerado", "numerovenda"}, {}, false, "PedidoWeb"},
      // The two obsolete columns of the older slip layout are not named by
      // the data model, so only the new column is handled here.
      {"ConfigBoletos", {"UsarAPIWS"}, {}, true, {}, {"CaminhoRemessa", "RemessaAposImpressao"}},
      {"ConfigBoletosAPIWS", {}, {"IDPK"}, false, {}, {"CertPathpfx", "CertPathcrt", "CertPathkey", "CertPassword",
                                                        "ProxyPass", "WebhookSecret"}},
      {"ConfigEtiquetasCodBarras", {}, {}, false, {}, {"Imagem"}},
      // The sealed host password is longer than the clear one it replaced.
      {"Customizacao", {}, {}, false, {}, {"SenhaHost"}},
      // The user and access passwords are kept as a salted hash, longer than
      // the clear passwords older databases held.
      {"Permissoes", {}, {}, false, {}, {"Senha"}},
      {"PermissoesMod", {}, {}, false, {}, {"Senha"}},
      {"SenhaAcesso", {}, {}, false, {}, {"Senha"}},
      {"ConfigBoletosAPICred", {"TokenTemporario"}, {"IDPK"}, true, {}, {"ClientSecret"}},
      {"ConfigBoletosWSCred", {}, {"IDPK"}, false, {}, {"WSSenha"}},
      // The NF-e numbers of a manifest, joined by "|", outgrew Char(54).
      {"ManifestoCarga", {}, {}, false, {}, {"NumeroNFe"}},
      // The contract details of the Obrelta edition: the gross, net and
      // withheld values replaced the labour, material and INSS columns.
      {"LancDetContratos", {"ValorTotalNFse", "ValorLiqNFse", "ValorRetencao"},
       {"ValorMO", "ValorMTEQ", "ValorRetINSS"}, false, "Obrelta"},
      {"NumeroNF", {"NumeroNFSeNacional"}},
      {"PedidosML",
       {"Etapa", "RazaoSocia", "IndIEDest", "IE", "CNPJCPF", "Endereco", "Numero", "Complemento", "Bairro",
        "CodMunicipio", "Municipio", "UF", "CEP", "Fone", "Email"}},
      {"TabelaClassTrib",
       {"indEstornoCred", "indNFeABI", "indNFe", "indNFCe", "indCTe", "indCTeOS", "indBPe", "indBPeTA",
        "indBPeTM", "indNF3e", "indNFSe", "indNFSeVia", "indNFCom", "indNFAg", "indNFGas", "indDERE", "ANEXO",
        "RegulamentoCBS", "RegulamentoIBS", "indgpBioDiferenca", "tpRBSN", "indDIR", "indDUIMP", "tpDoacao"},
       {"IND_GPBIODIFERENCA", "IDPK"}},
      {"TabelaCSTIBSCBS", {"ind_gCredPresIBSZFM", "ind_gAjusteCompet", "ind_RedutorBC"}, {"IDPK"}},
      {"TabelaCredPres", {"pAliqCredPresCBS", "pAliqCredPresIBS", "pRedTransicaoIBS"}, {"IDPK"}},
      {"VendasNFSe", {"NumeroDPSNacional", "ProtocoloNacional", "CodVerificacaoNacional", "ChaveAcessoNacional"}},
      {"VersaoTabelaClassTrib", {}, {"IDPK"}},
      {"VersaoTabelaCSTIBSCBS", {"NomeTabela", "DataCriacao", "TabVigente"}, {"IDPK"}},
      {"VersaoTabelaCredPres", {}, {"IDPK"}},
      {"VendasItensIBSCBS", {"cAtivSN", "pIBSSN", "vIBSSN", "pCBSSN", "vCBSSN"}, {"IDPK"}, true},
      {"VendasItensCredPresOper", {}, {"IDPK"}},
      {"VendasItensCredPresIBS", {}, {"IDPK"}},
      {"VendasItensCredPresCBS", {}, {"IDPK"}},
      {"VendasItensCompraGov", {}, {"IDPK"}},
      {"VendasItensTransfCred", {}, {"IDPK"}},
      {"VendasItensCredPresIBSZFM", {}, {"IDPK"}},
  };
  return checks;
}

}  // namespace quinvo::schema
