#pragma once
// The item entry of the items page, without the page: the full group
// (IncluirItemCompleto), the simple group (IncluirItemSimplificado) and the
// ICMS/IPI complement, each turning what was typed into a row of the work
// table VendasItensTMP (merged into the row of the same product and unit
// price, or appended), taking the product's stock, asking the per-item
// details the item needs, copying voucher items and recalculating the sale.
//
// The page hands in its boxes as plain texts; the rows are written through
// the dataset the grid shows (its current row is the entered item after a
// call), the stock and the product data come from the main database. The
// questions go through DialogosEntrada: the real dialogs by default, any
// hook may be replaced, an empty hook skips its question.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "sales/common/sale_screen.h"
#include "sales/items/item_codes.h"
#include "sales/posting/icms_base_reduction.h"
#include "sales/posting/ipi_situation.h"
#include "sales/posting/item_launch.h"

namespace quinvo::sales {

// The product chosen in the product picker (the page's ItemDoCadastro 1).
struct ProdutoEscolhido {
  std::string CodGrupo;
  std::string CodProduto;
};

// The full group "LANÇAMENTO DE ITENS" as typed.
struct ItemCompletoDigitado {
  vendas::GrupoItemCompleto campos;         // Edit3, Edit7 .. Edit15, Edit30, ComboBox1 .. ComboBox5
  std::optional<ProdutoEscolhido> produto;  // nullopt: a free item
  bool SepararMOInsumos = false;            // CheckBox6 (JX edition)
};

// The simple group as typed.
struct ItemSimplesDigitado {
  vendas::GrupoItemSimples campos;  // Edit16 .. Edit20, ComboBox6
  std::optional<ProdutoEscolhido> produto;
};

// The group "COMPLEMENTO DO ICMS E IPI" as typed.
struct ComplementoDigitado {
  std::string ValorBase;       // Edit22
  std::string CST;             // Edit23
  std::string NCM;             // ComboBox8
  std::string CEST;            // ComboBox9
  std::string CFOP;            // ComboBox10
  std::string AliquotaICMS;    // Edit24
  std::string DescricaoICMS;   // Edit25 "Complemento de ICMS"
  std::string ValorICMS;       // Edit26
  std::string AliquotaIPI;     // Edit27
  std::string DescricaoIPI;    // Edit28 "Complemento de IPI"
  std::string ValorIPI;        // Edit29
};

// Where an entry reads and writes.
struct DestinoItens {
  db::Dataset* itens = nullptr;         // open dataset over VendasItensTMP (the grid's)
  db::Connection* local = nullptr;      // the work database (VendasItensVLCupom, tax-reform rows)
  db::Connection* principal = nullptr;  // the main database (products, stock)
  // The pages of the wizard as they stand: the client page's movement and
  // launch type, the items page's document-kind boxes.
  vendas::PaginaClienteVenda cliente;
  vendas::PaginaItensVenda documento;
};
// The program's: the grid's table and the work file of MD_SQLite, the main
// connection of MD, the pages read through the LerTelaVenda slot.
DestinoItens DestinoDoPrograma();

struct ResultadoEntrada;

struct DialogosEntrada {
  // Each receives the grid's dataset positioned on the entered item and
  // writes its answer on that row.
  std::function<void(db::Dataset& itens)> cst_pis_cofins;  // company ExibirCSTPISCOFINS "SIM"
  std::function<void(db::Dataset& itens)> issqn;           // CFOP 5933 or 6933
  std::function<void(db::Dataset& itens)> modalidades;     // a free item whose code calls for them
  std::function<void(db::Dataset& itens)> importacao;      // an import sale
  // The IBS/CBS/IS dialog of the item: `resumido` the short one.
  std::function<void(db::Dataset& itens, bool resumido)> ibscbs;
  std::function<void(db::Dataset& itens)> atividade_sn;    // ExigeCodAtividadeSN
  // The questions of the new row itself (the line builder's).
  std::function<std::pair<std::string, std::string>()> modalidades_produto;  // base modalities of a product
  vendas::EscolherMotivoDesoneracao motivo_desoneracao;
  vendas::EscolherCSTIPI cst_ipi;
  std::function<double(vendas::CalculadoraST&)> calculadora_st;  // earlier-retained ST (x41/x60, 500/900)
  // "Aplicar desconto": '$' with an amount or '%' with a rate; nullopt: neither.
  std::function<std::optional<std::pair<char, std::string>>()> desconto;
  // JX edition: "Gerador de OS" for the new row; Quelvix: its certificate.
  std::function<void(db::Dataset& itens)> os_jx;
  std::function<void(db::Dataset& itens)> certificado_quelvix;
  // The page's end of a full entry once the row is written and the totals
  // recomputed (count and total shown, the group cleared), before the item's
  // IBS/CBS/IS and activity-code dialogs.
  std::function<void(const ResultadoEntrada&)> lancado;
};
// The real dialogs (the per-item commands' forms, for the new item alone).
DialogosEntrada DialogosDaEntrada();

// What the page shows after an entry.
struct ResultadoEntrada {
  bool lancado = false;   // false: refused (the message was shown) and nothing written
  int NumeroLanc = 0;     // the row entered or merged into
  std::string QtdeItens;  // Edit1
  std::string Total;      // Edit2: products + services, four decimals
  bool foco_cst = false;  // refused for its CST: the CST box takes the focus
};

inline constexpr const char* kNCMDigitosDemais = "NCM com mais dígitos que o permitido!";
inline constexpr const char* kQuantidadeMaiorQueZero = "No campo QUANTIDADE o valor tem que ser maior que zero!";
inline constexpr const char* kReducaoObrigatoria =
    "Utilize o CST 020, 120, 220, 070, 170, 270, 320, 420, 520, 670 e 770 apenas com percentual de REDUÇÃO DE BC "
    "DO ICMS";
inline constexpr const char* kPreenchaComplemento = "É necessário preencher algum complemento!";
inline constexpr const char* kFalhaIBSCBS = "Falha no módulo CST IBS/CBS!\r\r";

// The checks of "Lançar" of the full group, then IncluirItemCompleto. A
// refusal shows its message and writes nothing.
ResultadoEntrada LancarItemCompleto(const ItemCompletoDigitado& e, const DestinoItens& d, const DialogosEntrada& q);
// The checks of the simple group's "Lançar", then IncluirItemSimplificado.
ResultadoEntrada LancarItemSimplificado(const ItemSimplesDigitado& e, const DestinoItens& d,
                                        const DialogosEntrada& q);
// The complement rows (no general recalculation: the totals are the sums of
// the rows).
ResultadoEntrada LancarComplemento(const ComplementoDigitado& e, const DestinoItens& d, const DialogosEntrada& q);

// The extra components of a picked product that lack stock for `quantidade`
// (sales setting PermEstNegativo "Não", the product takes stock, movement
// "SAÍDA"): the refusal text, or nullopt when the entry may go on.
std::optional<std::string> FaltaComponente(db::Connection& principal, const ProdutoEscolhido& p, double quantidade);

// Takes `quantidade` of the product and of its extra components from stock,
// in one transaction of `principal`, each by a relative update (two stations
// entering the same product lose no decrement). Returns the product's stock
// after it.
double BaixarEstoqueProduto(db::Connection& principal, const ProdutoEscolhido& p, double quantidade);

}  // namespace quinvo::sales
