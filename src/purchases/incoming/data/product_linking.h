#pragma once
// The items of a received NF-e linked to the firm's own products and put
// into stock: the link by hand, its removal, the links through the supplier
// codes, and "Gravar", which raises the stock, updates the prices by the
// chosen rule, records the stock movement and remembers the supplier code.
// One transaction per item.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/datetime.h"
#include "platform/db/connection.h"
#include "purchases/incoming/nfe_entry.h"

namespace quinvo::purchases {

inline constexpr const char* kJaNoEstoque =
    "Essa operação não será permitida porque o produto já foi enviado para o estoque!";

// The link of the product row `idpk` to an own product; a refusal or empty.
std::string VinculaProduto(db::Connection& c, int idpk, const std::string& grupo, const std::string& produto);
std::string DesfazVinculo(db::Connection& c, int idpk);
// The links of every row of the document through CadProdutosFornec (a link
// to a product that no longer exists is deleted with its siblings); the rows
// linked.
int AssociaProdutos(db::Connection& c, int empresa, int idDFe);

// "Importar Produtos do XML": the items of `n` appended as product rows of
// the received document `idDFe` (the supplier code and description in
// capitals, linked through CadProdutosFornec when the supplier is known by
// its CNPJ). The file is not compared with the document: the rows are
// appended whatever its key. A document whose record is gone is refused.
struct ResultadoProdutosXML {
  std::string erro;
  int linhas = 0;
};
ResultadoProdutosXML ImportaProdutosDoXML(db::Connection& c, int empresa, int idDFe, const NFeEntrada& n);

// The filter by supplier and month: the label of the chosen supplier
// ("CPF: " or "CNPJ: " with the registered number; empty without one) and
// the digits its received documents carry.
std::string RotuloFornecedor(db::Connection& c, int codFornecedor);
std::string DocumentoDoFornecedor(db::Connection& c, int codFornecedor);

// A sale price of the price table: `uso` the setting's value ("Não", "Sim",
// "Sim - Markup", "Sim - Preço Compra"), C the purchase price, M the markup,
// V the IVA rate; rounded to 4 places by ABNT NBR 5891. nullopt: unchanged.
std::optional<double> PrecoDaTabela(std::string_view uso, double c, double m, double v);

struct OpcoesEstoque {
  int modo = 0;               // 1 supplier value, 2 simple mean, 0 quantity only
  bool difal_fcp = false;     // "Somar Difal + FCP no Valor do Produto"
  bool ipi_outros = false;    // "Somar IPI + Outros Acresc. no Valor do Produto"
  bool manter_bruto = false;  // "NÃO alterar VL. Bruto Unit pelo VL. Unit do fornecedor"
  std::string iva_atacado, iva_varejo;  // UsarIVAAtacado, UsarIVAVarejo
  Date hoje;
};

// "Gravar": every linked row of the document not in stock yet; the rows
// entered. `a_cada_linha` runs before each row is visited.
int GravarEstoque(db::Connection& c, int empresa, int idDFe, const OpcoesEstoque& o,
                  const std::function<void()>& a_cada_linha = {});

}  // namespace quinvo::purchases
