#pragma once
// The stock inventory of a product group: the printed report on the
// text-mode engine (RDprint1, 70 x 99) and the spreadsheet export
// "InvetarioEstoque_Grupo<code>.xlsx".
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/text_grid.h"

namespace quinvo::db {
class Connection;
}

namespace quinvo::system_tools {

struct ProdutoInventario {
  std::string cod_produto, descricao, unidade;
  std::optional<double> qtde_atual, preco_compra;
};

// A product's figures: the quantity rounded to 4 decimals (ABNT); with both
// a purchase price and a quantity the total is price x quantity and the unit
// value total / quantity when the total is above 0; otherwise both are 0.
struct ValoresInventario {
  double qtde = 0, unitario = 0, total = 0;
};
ValoresInventario CalculaInventario(const ProdutoInventario& p);

// The printed report leaves out a product with no purchase price whose
// quantity, read as a whole number, is 0 (the spreadsheet keeps it).
bool EntraNoRelatorioInventario(const ProdutoInventario& p);

// What heads both outputs: the company text (after "Empresa: "), the date
// and time, the group code and the year.
struct CabecalhoInventario {
  std::string empresa, data_hora, grupo, ano;
};

// The printed report, opened on `r` and left for the caller's Fechar.
void ImprimeInventario(report::TRDprint& r, const CabecalhoInventario& c,
                       const std::vector<ProdutoInventario>& produtos);

// The file name of the export; the group code becomes one plain part of it
// (separators, control characters and leading dots are replaced by "_").
std::string NomeArquivoInventario(const std::string& grupo);
// The workbook written to `pasta` / NomeArquivoInventario(grupo); returns
// the file written.
std::filesystem::path ExportaInventario(const std::filesystem::path& pasta, const CabecalhoInventario& c,
                                        const std::vector<ProdutoInventario>& produtos);

// The group's products ordered by group and code; the code is searched in
// upper case.
std::vector<ProdutoInventario> ProdutosDoGrupo(db::Connection& conn, const std::string& grupo);

// The "Inventário" item of the main menu: the group lookup (the form
// registered as "TLocalizarGruposForm1"), the group's products, the choice
// "Menu Inventário", then the report on `r` or the workbook in
// C:\Quinvo\XLS, headed with the year `ano` (AnoAtual). Nothing is produced
// when no choice was made; the wait window goes on every path.
void RelatorioInventario(db::Connection& conn, const std::string& texto_empresa, const std::string& ano,
                         report::TRDprint& r);

inline constexpr const char* kSemProdutosInventario = "Não existe nenhum produto cadastrado!";
inline constexpr const char* kInventarioExportado = "Arquivo criado com sucesso em C:\\Quinvo\\XLS!";

}  // namespace quinvo::system_tools
