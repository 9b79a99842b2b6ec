// Tables of the customer editions: the consumption entries, vehicles and
// contracts of the Obrelta edition and the processes, bath reinforcements,
// calibrations, metrologists and service orders of the JX edition. The
// consumption entries, contracts, processes and reinforcements are created
// only for the edition the customization setting names; the JX edition's
// registries and service orders come with every database.
#include "core/schema/table_def.h"

namespace quinvo::schema {

void EditionTables(TableList& out) {
  // Obrelta: one table per kind of consumption entry. The entry number is
  // given by the trigger; IDPK is the row key of the lists.
  out.push_back({
      .name = "LancRefeicoes",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodFuncionario", "Integer"}, {"Funcionario", "Char(54)"},
          {"DataRefeicao", "Date"}, {"CodFornecedor", "Integer"}, {"Fornecedor", "Char(54)"},
          {"Refeicao", "Char(24)"}, {"Valor", "Float"},
      },
      .trigger_column = "NumLancamento",
      .generator = "gen_lancrefeicoes_id",
      .trigger = "LANCREFEICOES_BI",
      .indexes = {{"LancRefeicoes_IDX1", "NumLancamento"}, {"LancRefeicoes_IDX2", "CodFuncionario"}},
      .edition = "Obrelta",
  });
  out.push_back({
      .name = "LancCombustiveis",
      .columns = {
          {"NumLancamento", "Integer"}, {"PlacaVeiculo", "Char(8)"}, {"CodFuncionario", "Integer"},
          {"Funcionario", "Char(54)"}, {"DataCombustivel", "Date"}, {"Km", "Float"}, {"Volume", "Float"},
          {"TipoCombustivel", "Char(16)"}, {"Outros", "Char(16)"}, {"CodFornecedor", "Integer"},
          {"Fornecedor", "Char(54)"}, {"Valor", "Float"},
      },
      .trigger_column = "NumLancamento",
      .generator = "gen_lanccombustiveis_id",
      .trigger = "LANCCOMBUSTIVEIS_BI",
      .indexes = {{"LancCombustiveis_IDX1", "NumLancamento"},
                  {"LancCombustiveis_IDX2", "PlacaVeiculo"},
                  {"LancCombustiveis_IDX3", "CodFuncionario"}},
      .edition = "Obrelta",
  });
  out.push_back({
      .name = "LancTelefones",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodFuncionario", "Integer"}, {"Funcionario", "Char(54)"},
          {"DataTelefone", "Date"}, {"Valor", "Float"},
      },
      .trigger_column = "NumLancamento",
      .generator = "gen_lanctelefones_id",
      .trigger = "LANCTELEFONES_BI",
      .indexes = {{"LancTelefones_IDX1", "NumLancamento"}, {"LancTelefones_IDX2", "CodFuncionario"}},
      .edition = "Obrelta",
  });
  out.push_back({
      .name = "LancManutVeic",
      .columns = {
          {"NumLancamento", "Integer"}, {"PlacaVeiculo", "Char(8)"}, {"CodFuncionario", "Integer"},
          {"Funcionario", "Char(54)"}, {"DataManutencao", "Date"}, {"Km", "Float"},
          {"TipoManutencao", "Char(16)"}, {"CodFornecedor", "Integer"}, {"Fornecedor", "Char(54)"},
          {"Valor", "Float"},
      },
      .trigger_column = "NumLancamento",
      .generator = "gen_lancmanutveic_id",
      .trigger = "LANCMANUTVEIC_BI",
      .indexes = {{"LancManutVeic_IDX1", "NumLancamento"},
                  {"LancManutVeic_IDX2", "PlacaVeiculo"},
                  {"LancManutVeic_IDX3", "CodFuncionario"}},
      .edition = "Obrelta",
  });
  out.push_back({
      .name = "LancDespesas",
      .columns = {
          {"NumLancamento", "Integer"}, {"CodFuncionario", "Integer"}, {"Funcionario", "Char(54)"},
          {"DataDespesa", "Date"}, {"TipoDespesa", "Char(24)"}, {"Valor", "Float"},
      },
      .trigger_column = "NumLancamento",
      .generator = "gen_lancdespesas_id",
      .trigger = "LANCDESPESAS_BI",
      .indexes = {{"LancDespesas_IDX1", "NumLancamento"}, {"LancDespesas_IDX2", "CodFuncionario"}},
      .edition = "Obrelta",
  });
  // Obrelta: the firm's vehicles; the plate is their identity elsewhere, so
  // the database refuses a plate twice (an older database's plain index is
  // made unique by the creation step's checks when no plate repeats).
  out.push_back({
      .name = "CadVeiculos",
      .columns = {
          {"Veiculo", "Char(54)"}, {"Placa", "Char(8)"}, {"Fabricante", "Char(24)"}, {"Modelo", "Char(24)"},
          {"Ano", "Char(8)"},
      },
      .indexes = {{"CadVeiculos_IDX1", "Placa", true}},
      .edition = "Obrelta",
  });
  // Obrelta: service contracts and the service invoices issued under them.
  out.push_back({
      .name = "LancContratos",
      .columns = {
          {"ID", "Integer NOT NULL PRIMARY KEY"}, {"CodEmpresa", "Integer"}, {"CodCliente", "Integer"},
          {"TipoContrato", "Char(32)"}, {"Ano", "Integer"}, {"DataInicio", "Date"}, {"DataFim", "Date"},
          {"NumContrato", "Char(32)"}, {"ValorContrato", "Float"},
      },
      .pk = "ID",
      .generator = "gen_lanccontratos_id",
      .trigger = "lanccontratos_bi",
      .indexes = {{"LancContratos_IDX1", "CodEmpresa"}, {"LancContratos_IDX2", "CodCliente"},
                  {"LancContratos_IDX3", "TipoContrato"}, {"LancContratos_IDX4", "Ano"},
                  {"LancContratos_IDX5", "DataInicio"}, {"LancContratos_IDX6", "DataFim"},
                  {"LancContratos_IDX7", "NumContrato"}},
      .edition = "Obrelta",
  });
  out.push_back({
      .name = "LancDetContratos",
      .columns = {
          {"ID", "Integer NOT NULL PRIMARY KEY"}, {"CodEmpresa", "Integer"}, {"CodCliente", "Integer"},
          {"IDLancContratos", "Integer"}, {"NumContrato", "Char(32)"}, {"DtEmisNFSe", "Date"},
          {"NumNFSe", "Integer"}, {"Competencia", "Date"}, {"LocalPrestacao", "Char(54)"},
          {"DescServico", "Char(200)"}, {"Obra", "Char(54)"}, {"Periodo", "Char(24)"}, {"Medicao", "Char(54)"},
          {"ValorTotalNFse", "Float"}, {"ValorLiqNFse", "Float"}, {"ValorRetencao", "Float"},
          {"DtVenctoFat", "Date"}, {"Status", "Integer"},
      },
      .pk = "ID",
      .generator = "gen_lancdetcontratos_id",
      .trigger = "lancdetcontratos_bi",
      .indexes = {{"LancDetContratos_IDX1", "CodEmpresa"}, {"LancDetContratos_IDX2", "CodCliente"},
                  {"LancDetContratos_IDX3", "IDLancContratos"}, {"LancDetContratos_IDX4", "NumContrato"},
                  {"LancDetContratos_IDX5", "DtEmisNFSe"}, {"LancDetContratos_IDX6", "NumNFSe"}},
      .edition = "Obrelta",
  });

  // JX: plating processes and the raw material added to their baths, made
  // by the edition's data module with the two or five columns below and no
  // further key: the number comes from the trigger when none is given.
  out.push_back({
      .name = "CadProcessosJX",
      .columns = {{"ID", "Integer"}, {"Descricao", "Char(40)"}},
      .pk = "ID",
      .generator = "gen_cadprocessosjx_id",
      .trigger = "cadprocessosjx_bi",
      .trigger_table = "cadprocessosjx",
      .indexes = {{"CadProcessosJX_IDX1", "ID"}},
      .edition = "JX",
  });
  out.push_back({
      .name = "ReforcoBanhoJX",
      .columns = {
          {"ID", "Integer"}, {"IDProcesso", "Integer"}, {"IDProduto", "Integer"}, {"Quantidade", "Float"},
          {"DtEntRef", "Date"},
      },
      .pk = "ID",
      .generator = "gen_reforcobanhojx_id",
      .trigger = "reforcobanhojx_bi",
      .trigger_table = "ReforcoBanhoJX",
      .indexes = {{"ReforcoBanhoJX_IDX1", "ID"}, {"ReforcoBanhoJX_IDX2", "IDProcesso"},
                  {"ReforcoBanhoJX_IDX3", "IDProduto"}},
      .edition = "JX",
  });
  // The JX edition's calibrations, metrologists, service-order counter,
  // clients whose items split labour and materials, and the service-order
  // data of sale items: part of every database, made at the start when
  // missing. Only the columns the edition reads are known of these.
  out.push_back({
      .name = "CadCalibracao",
      .columns = {{"NumCalibracao", "Char(32)"}, {"InstrMedicao", "Char(32)"}, {"Validade", "Date"}},
  });
  out.push_back({
      .name = "CadMetrologista",
      .columns = {{"Metrologista", "Char(54)"}},
  });
  out.push_back({
      .name = "NumeroOSJX",
      .columns = {{"NumeroOS", "Integer"}},
  });
  out.push_back({
      .name = "CadClientesSepMOIns",
      .columns = {{"CodCliente", "Integer"}, {"SepararMOInsumos", "Boolean"}},
      .indexes = {{"CadClientesSepMOIns_IDX1", "CodCliente"}},
  });
  out.push_back({
      .name = "VendasItensOSJX",
      .columns = {
          {"NumeroVenda", "Integer"}, {"NumeroLanc", "Integer"}, {"CodGrupo", "Char(16)"},
          {"CodProduto", "Char(30)"}, {"Tratamento", "Char(32)"}, {"Camada", "Char(32)"},
          {"Processo", "Char(32)"}, {"TempoAproximado", "Char(32)"}, {"NumeroNFCli", "Char(32)"},
          {"NumeroPedidoCli", "Char(32)"}, {"NumeroOS", "Integer"},
      },
      .indexes = {{"VendasItensOSJX_IDX1", "NumeroVenda"}, {"VendasItensOSJX_IDX2", "NumeroLanc"}},
  });
}

namespace {

TableList TablesOf(std::string_view edition) {
  TableList all, mine;
  EditionTables(all);
  for (const TableDef& t : all)
    if (t.edition == edition) mine.push_back(t);
  return mine;
}

}  // namespace

const TableList& EditionTablesOf(std::string_view edition) {
  static const TableList obrelta = TablesOf("Obrelta");
  static const TableList jx = TablesOf("JX");
  static const TableList none;
  if (edition == "Obrelta") return obrelta;
  if (edition == "JX") return jx;
  return none;
}

}  // namespace quinvo::schema
