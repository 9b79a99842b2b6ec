#pragma once
// Copies a product between its tables and the edit form's boxes: loading the
// current product of the list, loading for correction, moving through the
// list, and storing the whole product family in one transaction.
#include <optional>
#include <string>

#include "platform/base/component.h"

namespace quinvo::ui {
class TControl;
}

namespace quinvo::products {

// The code of the current product, shared by the list, the edit form and
// its dialogs.
inline std::string CodProdutoAtual;

// What the product list (TCadProdutosForm1) sets for the edit form and the
// lookup each time it fills: the open group (the list's
// Edit1) and the list's order ("", "CÓDIGO DO PRODUTO",
// "DESCRIÇÃO DO PRODUTO").
struct ListaDeProdutos {
  std::string grupo;
  std::string ordem;
};
inline ListaDeProdutos ListaProdutosAtiva;

// Reopens MD.ZQyCadProdutos on the open group in the list's order.
void AbreListaProdutos();

namespace CadProdutosManutCrud {

// Fills the unit and tax-situation lists, chooses the mode, masks the costs
// and loads the current product.
void PrepararForm();
// The current row of MD.ZQyCadProdutos with all its companion data.
void CarregarProduto();
// The product whose code is CodProdutoAtual, for correction.
void CarregarProdutoCorrecao();
// The purchase values of "Valores p/ Vendas c/ ST" again from the stored
// fiscal row (a tax situation chosen in correction mode).
void RecarregarValoresST();
// Leaving the code box in new mode: a code already used in any group asks
// whether to go on (Cancel puts the focus back on the box).
void VerificaCodigoNovo();
// Leaving the unit box: a unit not in CadUnidades offers the unit registry;
// afterwards the unit list is filled again.
void VerificaUnidade();
// Leaving the tax-situation box: a code not in CadSitTributaria is added.
void AcrescentaSituacaoTributaria();
void AvancarRegistro();
void VoltarRegistro();
// Writes the product family from the form in one transaction (rolled back
// and the error raised again on any failure), then the audit row, then
// repositions the list on the stored product.
// False, with nothing stored, when another station changed or deleted the
// product shown since the list was read: the user was told, and the product
// is shown again when the user chose so.
bool GravarProduto();
// The supplier box's "OK": links the current product to the chosen supplier.
void GravarFornecedorProduto(int cod_fornecedor, const std::string& cod_produto_fornec);
void FecharTabelas();

}  // namespace CadProdutosManutCrud

// Whether the logged-in user may see costs (nobody logged in, or the user's
// Permissoes row says Administrador "Sim").
bool UsuarioVeCustos();
// Now as the audit texts carry it: the session's short date and long time.
std::string Agora();
// Empties the tax-situation table (key F3 of the edit form), in one
// transaction.
void LimparSituacoesTributarias();
// Stores OcultarPrecos ("Sim" or "Não") in the settings row.
void GravarOcultarPrecos(const std::string& valor);

// The quantity, rate and price texts of the boxes, with the machine's
// decimal separator (a price "0.0000").
std::string TextoQuantidade(double valor, int casas);
std::string TextoTaxa(double valor);
std::string TextoPreco(double valor);
// A plain number (its shortest text) with the machine's decimal separator.
std::string TextoNumero(double valor);
// The zero of a box with `casas` decimals, with the machine's decimal
// separator ("0,00" on a Brazilian machine, "0.00" where it is a point).
std::string TextoZero(int casas);

// The numbers the user types into the product boxes, read with the machine's
// decimal and thousands separators. Empty gives nothing; any other text that
// is no number is the conversion error naming the text as typed and the box.
std::optional<double> NumeroDigitado(const ui::TControl* caixa);
double NumeroDigitadoOuZero(const ui::TControl* caixa);
// Empty is refused too.
double NumeroObrigatorio(const ui::TControl* caixa);
// The key handler of the amount boxes: a typed "," or "." becomes the
// machine's decimal separator.
void SeparadorDecimalDaMaquina(TObject*, wchar_t& key);

}  // namespace quinvo::products
