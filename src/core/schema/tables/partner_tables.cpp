#include "core/schema/table_def.h"

namespace quinvo::schema {

// Clients with their addresses, contacts, bank data and withholdings, suppliers,
// carriers, salespeople with their commissions, and the cargo-manifest drivers,
// trailers and vehicles.
void PartnerTables(TableList& out) {
  // The clients: name, trade name, documents and registrations, invoice address (_NF columns),
  // phones, ICMS rate, usual carrier, billing day and tax switches.
  out.push_back({
      .name = "CadClientes",
      .columns = {
          {"CodCliente", "Integer"}, {"Nome", "Varchar(54)"}, {"Fantasia", "Varchar(40)"},
          {"InscSuframa", "Varchar(12)"}, {"CPF_CNPJ", "Varchar(18)"}, {"Tipo", "Char(1)"},
          {"InscEstadual", "Varchar(16)"}, {"IndInscEstadual", "Varchar(32)"},
          {"InscMunicipal", "Varchar(12)"}, {"UF_NF", "Char(2)"}, {"Cep_NF", "Char(8)"},
          {"Endereco_NF", "Varchar(50)"}, {"Numero_NF", "Varchar(8)"},
          {"Complemento_NF", "Varchar(24)"}, {"Bairro_NF", "Varchar(24)"},
          {"Cidade_NF", "Varchar(24)"}, {"CodMunicipio_NF", "Integer"}, {"DDD1_NF", "Char(5)"},
          {"Fone1_NF", "Char(10)"}, {"Ramal1_NF", "Char(5)"}, {"DDD2_NF", "Char(5)"},
          {"Fone2_NF", "Char(10)"}, {"Ramal2_NF", "Char(5)"}, {"DDDFax_NF", "Char(5)"},
          {"Fax_NF", "Char(10)"}, {"RamalFax_NF", "Char(5)"}, {"AliquotaICMS", "Float"},
          {"CodTransportadora", "Integer"}, {"DiaFaturamento", "Varchar(24)"},
          {"ObrigatorioCalcularST", "Char(1)"}, {"CadastroDDA", "Char(1)"},
          {"DesonerarICMS", "Char(1)"}, {"RefereFornec", "Boolean"}, {"RetOrgaoPublico", "Boolean"},
          // The change stamp: the counter each storing raises, who stored and when.
          {"VersaoRegistro", "Integer"}, {"AlteradoPor", "Varchar(80)"}, {"AlteradoEm", "Timestamp"},
      },
      .trigger_column = "CodCliente",
      .indexes = {
          {"CADCLIENTES_IDX1", "CODCLIENTE"}, {"CADCLIENTES_IDX2", "NOME"},
          {"CADCLIENTES_IDX3", "FANTASIA"}, {"CADCLIENTES_IDX4", "CPF_CNPJ"},
      },
  });

  // A client's bank accounts.
  out.push_back({
      .name = "CadClientesCB",
      .columns = {
          {"CodCliente", "Integer"}, {"Banco", "Char(54)"}, {"NumBanco", "Char(16)"},
          {"Agencia", "Char(16)"}, {"ContaCorrente", "Char(16)"},
      },
  });

  // A client's billing address and phones.
  out.push_back({
      .name = "CadClientesCob",
      .columns = {
          {"CodCliente", "Integer"}, {"UF", "Char(2)"}, {"Cep", "Char(8)"},
          {"Endereco", "Char(54)"}, {"Numero", "Char(8)"}, {"Complemento", "Char(24)"},
          {"Bairro", "Char(24)"}, {"Cidade", "Char(24)"}, {"DDD1", "Char(5)"},
          {"Fone1", "Char(10)"}, {"Ramal1", "Char(5)"}, {"DDD2", "Char(5)"}, {"Fone2", "Char(10)"},
          {"Ramal2", "Char(5)"}, {"DDDFax", "Char(5)"}, {"Fax", "Char(10)"},
          {"RamalFax", "Char(5)"},
      },
      .indexes = {
          {"CadClientesCob_IDX1", "CODCLIENTE"},
      },
  });

  // A client's further contacts, with the flag EnviarBL for sending bank slips to that contact.
  out.push_back({
      .name = "CadClientesContatosExt",
      .columns = {
          {"CodCliente", "Integer"}, {"Contato", "Char(54)"}, {"Setor", "Char(54)"},
          {"DDD", "Char(8)"}, {"Fone", "Char(16)"}, {"Ramal", "Char(8)"}, {"Email", "Char(120)"},
          {"EnviarBL", "Char(1)"},
      },
      .indexes = {
          {"CadClientesContatosExt_IDX1", "CODCLIENTE"}, {"CadClientesContatosExt_IDX2", "CONTATO"},
      },
  });

  // The date on which a client was registered.
  out.push_back({
      .name = "CadClientesDtCad",
      .columns = {
          {"CodCliente", "Integer"}, {"DtCadastro", "Date"},
      },
      .indexes = {
          {"CadClientesDtCad_IDX1", "CODCLIENTE"},
      },
  });

  // A client's delivery address with the receiver's document and registration.
  out.push_back({
      .name = "CadClientesEnt",
      .columns = {
          {"CodCliente", "Integer"}, {"CPF_CNPJ", "Char(18)"}, {"InscEstadual", "Char(16)"},
          {"Nome", "Char(54)"}, {"UF", "Char(2)"}, {"Cep", "Char(8)"}, {"Endereco", "Char(54)"},
          {"Numero", "Char(8)"}, {"Complemento", "Char(24)"}, {"Bairro", "Char(24)"},
          {"Cidade", "Char(24)"}, {"CodMunicipio", "Integer"}, {"DDD1", "Char(5)"},
          {"Fone1", "Char(10)"}, {"Ramal1", "Char(5)"}, {"DDD2", "Char(5)"}, {"Fone2", "Char(10)"},
          {"Ramal2", "Char(5)"}, {"DDDFax", "Char(5)"}, {"Fax", "Char(10)"},
          {"RamalFax", "Char(5)"},
      },
      .indexes = {
          {"CadClientesEnt_IDX1", "CODCLIENTE"},
      },
  });

  // Free-text history of a client.
  out.push_back({
      .name = "CadClientesHistorico",
      .columns = {
          {"CodCliente", "Integer"}, {"Historico", "Blob sub_type 1 segment size 80"},
      },
      .indexes = {
          {"CadClientesHistorico_IDX1", "CODCLIENTE"},
      },
  });

  // A client's commercial information: first and last purchase, largest purchase and largest
  // accumulated amount.
  out.push_back({
      .name = "CadClientesInfCom",
      .columns = {
          {"CodCliente", "Integer"}, {"DataPrimCompra", "Date"}, {"DataUltCompra", "Date"},
          {"ValorUltCompra", "Float"}, {"ValorMaiorCompra", "Float"}, {"DataMaiorCompra", "Date"},
          {"ValorMaiorAcum", "Float"},
      },
      .indexes = {
          {"CadClientesInfCom_IDX1", "CODCLIENTE"},
      },
  });

  // A reminder shown for a client.
  out.push_back({
      .name = "CadClientesLemb",
      .columns = {
          {"CodCliente", "Integer"}, {"DetLembrete", "Char(40)"},
      },
      .indexes = {
          {"CadClientesLemb_IDX1", "CODCLIENTE"},
      },
  });

  out.push_back({
      .name = "CadClientesPC",
      .columns = {
          {"CodCliente", "Integer"}, {"Codigo", "Char(8)"},
      },
  });

  // The federal withholdings (IRRF, CSRF, PIS, COFINS, CSLL) of a client that is a public body,
  // with the switches of which amounts enter the base.
  out.push_back({
      .name = "CadClientesRetPubl",
      .columns = {
          {"ID", "Integer primary key"}, {"CodCliente", "Integer"}, {"RetIRRF", "Boolean"},
          {"AliqIRRF", "Numeric(9,4)"}, {"BaseIRRF", "Smallint"}, {"ObsIRRF", "Varchar(500)"},
          {"RetCSRF", "Boolean"}, {"BaseCSRF", "Smallint"}, {"ObsCSRF", "Varchar(500)"},
          {"AliqPISRET", "Numeric(9,4)"}, {"AliqCOFINSRET", "Numeric(9,4)"},
          {"AliqCSLLRET", "Numeric(9,4)"}, {"ToggleFRETE", "Boolean"}, {"ToggleSEGURO", "Boolean"},
          {"ToggleII", "Boolean"}, {"ToggleIPI", "Boolean"}, {"ToggleOUTROS", "Boolean"},
          {"ToggleDESC", "Boolean"},
      },
      .pk = "ID",
      .indexes = {
          {"CadClientesRetPubl_IDX1", "CodCliente"},
      },
  });

  // A client's status text.
  out.push_back({
      .name = "CadClientesStatus",
      .columns = {
          {"CodCliente", "Integer"}, {"Status", "Char(24)"},
      },
      .indexes = {
          {"CadClientesStatus_IDX1", "CODCLIENTE"},
      },
  });

  // A client's voucher-invoicing settings; FaturarVale tells how often the client's vouchers are
  // invoiced (for example "QUALQUER DIA" or "A CADA 7 DIAS").
  out.push_back({
      .name = "CadClientesVale",
      .columns = {
          {"CodCliente", "Integer"}, {"NumVale", "Integer"}, {"ValorFatura", "Float"},
          {"FaturarVale", "Char(24)"},
      },
      .indexes = {
          {"CadClientesVale_IDX1", "CODCLIENTE"},
      },
  });

  // The documents (CPF or CNPJ, letters and digits only) of the clients
  // registered from the client form: the station that registers one holds
  // its row until it has stored the client, so two stations typing the same
  // new document store one client.
  out.push_back({
      .name = "ClientDocumentLocks",
      .columns = {
          {"Document", "Varchar(14)"},
      },
      .indexes = {
          {"ClientDocumentLocks_IDX1", "DOCUMENT", true},
      },
  });

  // The salespeople that serve a client, with the commission rate.
  out.push_back({
      .name = "CadClientesVendedores",
      .columns = {
          {"CodCliente", "Integer"}, {"CodVendedor", "Integer"}, {"Vendedor", "Char(54)"},
          {"Comissao", "Float"},
      },
      .indexes = {
          {"CadClientesVendedores_IDX1", "CODCLIENTE"},
          {"CadClientesVendedores_IDX2", "CODVENDEDOR"},
      },
  });

  // The suppliers.
  out.push_back({
      .name = "CadFornecedores",
      .columns = {
          {"CodFornecedor", "Integer"}, {"Nome", "Char(54)"}, {"Fantasia", "Char(54)"},
          {"CPF", "Char(20)"}, {"CNPJ", "Char(20)"}, {"Tipo", "Char(1)"},
          {"InscEstadual", "Char(20)"}, {"Estado", "Char(2)"}, {"Cep", "Char(8)"},
          {"Endereco", "Char(54)"}, {"Numero", "Char(8)"}, {"Complemento", "Char(20)"},
          {"Bairro", "Char(24)"}, {"Cidade", "Char(24)"}, {"DDD1", "Char(5)"},
          {"Fone1", "Char(10)"}, {"Ramal1", "Char(5)"}, {"DDD2", "Char(5)"}, {"Fone2", "Char(10)"},
          {"Ramal2", "Char(5)"}, {"DDDFax", "Char(5)"}, {"Fax", "Char(10)"},
          {"RamalFax", "Char(5)"}, {"Observacoes", "Blob sub_type 1 segment size 80"},
          {"TipoFornec", "Char(16)"}, {"EntradaCento", "Boolean"},
          // The change stamp: the counter each storing raises, who stored and when.
          {"VersaoRegistro", "Integer"}, {"AlteradoPor", "Varchar(80)"}, {"AlteradoEm", "Timestamp"},
      },
      .trigger_column = "CodFornecedor",
      .indexes = {
          {"CadFornecedores_IDX1", "CodFornecedor"}, {"CadFornecedores_IDX2", "Nome"},
          {"CadFornecedores_IDX3", "Fantasia"},
      },
  });

  // A supplier's bank accounts.
  out.push_back({
      .name = "CadFornecedoresCB",
      .columns = {
          {"CodFornecedor", "Integer"}, {"Banco", "Char(54)"}, {"NumBanco", "Char(16)"},
          {"Agencia", "Char(16)"}, {"ContaCorrente", "Char(16)"},
      },
  });

  // A supplier's further contacts.
  out.push_back({
      .name = "CadFornecedoresContatosExt",
      .columns = {
          {"CodFornecedor", "Integer"}, {"Contato", "Char(54)"}, {"Setor", "Char(54)"},
          {"DDD", "Char(8)"}, {"Fone", "Char(16)"}, {"Ramal", "Char(8)"}, {"Email", "Char(54)"},
      },
      .indexes = {
          {"CadFornecedoresContatosExt_IDX1", "CodFornecedor"},
          {"CadFornecedoresContatosExt_IDX2", "Contato"},
      },
  });

  out.push_back({
      .name = "CadFornecedoresPC",
      .columns = {
          {"CodFornecedor", "Integer"}, {"Codigo", "Char(8)"},
      },
  });

  // The carriers.
  out.push_back({
      .name = "CadTransportadora",
      .columns = {
          {"CodTransportadora", "Integer"}, {"Nome", "Char(40)"}, {"Fantasia", "Char(40)"},
          {"CPF", "Char(20)"}, {"CNPJ", "Char(20)"}, {"Tipo", "Char(1)"},
          {"InscEstadual", "Char(20)"}, {"Estado", "Char(2)"}, {"Cep", "Char(8)"},
          {"Endereco", "Char(50)"}, {"Numero", "Char(8)"}, {"Complemento", "Char(20)"},
          {"Bairro", "Char(24)"}, {"Cidade", "Char(24)"}, {"CodMunicipio", "Char(24)"},
          {"DDD1", "Char(5)"}, {"Fone1", "Char(10)"}, {"Ramal1", "Char(5)"}, {"DDD2", "Char(5)"},
          {"Fone2", "Char(10)"}, {"Ramal2", "Char(5)"}, {"DDDFax", "Char(5)"}, {"Fax", "Char(10)"},
          {"RamalFax", "Char(5)"}, {"ContribuinteICMS", "Char(1)"},
          {"Observacoes", "Blob sub_type 1 segment size 80"}, {"IntegrarB2B", "Boolean"},
          // The change stamp: the counter each storing raises, who stored and when.
          {"VersaoRegistro", "Integer"}, {"AlteradoPor", "Varchar(80)"}, {"AlteradoEm", "Timestamp"},
      },
      .trigger_column = "CodTransportadora",
      .indexes = {
          {"CadTransportadora_IDX1", "CodTransportadora"}, {"CadTransportadora_IDX2", "Nome"},
          {"CadTransportadora_IDX3", "Fantasia"},
      },
  });

  // A carrier's further contacts.
  out.push_back({
      .name = "CadTransportadorasContatosExt",
      .columns = {
          {"CodTransportadora", "Integer"}, {"Contato", "Char(54)"}, {"Setor", "Char(54)"},
          {"DDD", "Char(8)"}, {"Fone", "Char(16)"}, {"Ramal", "Char(8)"}, {"Email", "Char(120)"},
      },
  });

  // The salespeople, each optionally bound to a user (IDPKPermissoes holds that user's IDPK in
  // Permissoes) and with the switch that restricts the client search to the salesperson's own
  // clients.
  out.push_back({
      .name = "CadVendedores",
      .columns = {
          {"CodVendedor", "Integer"}, {"Vendedor", "Char(54)"}, {"IDPKPermissoes", "Integer"},
          {"ConsultaCliRestrita", "Char(1)"},
      },
      .trigger_column = "CodVendedor",
      .indexes = {
          {"CadVendedores_IDX1", "CodVendedor"},
      },
  });

  // The commission of a salesperson on a sale, with its payment.
  out.push_back({
      .name = "ComissaoVend",
      .columns = {
          {"CodEmpresa", "Integer"}, {"CodVendedor", "Integer"}, {"NumeroVenda", "Integer"},
          {"NumeroCli", "Integer"}, {"Nome", "Char(54)"}, {"DataVenda", "Date"},
          {"ValorVenda", "Float"}, {"ValorComissao", "Float"}, {"Pago", "Char(1)"},
          {"DataPagto", "Date"}, {"Tipo", "Char(8)"},
      },
      .indexes = {
          {"ComissaoVend_IDX1", "CodEmpresa"}, {"ComissaoVend_IDX2", "CodVendedor"},
          {"ComissaoVend_IDX3", "NumeroVenda"},
      },
  });

  // The drivers of the cargo manifest.
  out.push_back({
      .name = "CadCondutorMDFe",
      .columns = {
          {"Nome", "Char(54)"}, {"CPF", "Char(11)"},
      },
  });

  // The trailers of the cargo manifest.
  out.push_back({
      .name = "CadReboquesMDFe",
      .columns = {
          {"CodReboque", "Integer"}, {"Placa", "Char(16)"}, {"UF", "Char(2)"},
          {"Renavam", "Char(24)"}, {"TaraKG", "Char(8)"}, {"CapacidadeKG", "Char(8)"},
          {"CapacidadeM3", "Char(8)"},
      },
      .trigger_column = "CodReboque",
  });

  // The traction vehicles of the cargo manifest.
  out.push_back({
      .name = "CadVeiculosMDFe",
      .columns = {
          {"CodVeiculo", "Integer"}, {"Placa", "Char(16)"}, {"UF", "Char(2)"},
          {"Renavam", "Char(24)"}, {"TaraKG", "Char(8)"}, {"CapacidadeKG", "Char(8)"},
          {"CapacidadeM3", "Char(8)"},
      },
      .trigger_column = "CodVeiculo",
  });
}

}  // namespace quinvo::schema
