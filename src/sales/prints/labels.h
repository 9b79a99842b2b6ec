#pragma once
// Product labels: one label drawn from the company's ConfigEtiquetas row in
// text mode (the text engine) or in label-printer mode (the label driver),
// and the texts of the labels of a sale and of labels typed freely.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/label_printer.h"
#include "platform/report/text_grid.h"

namespace quinvo::sales::prints {

// The company's ConfigEtiquetas row, column -> stored text.
using LinhaEtiqueta = std::map<std::string, std::string>;

// The elements of a label in the order they are sent.
const std::vector<std::string>& ElementosEtiqueta();

// The texts of one label by element; an element without a text is never sent.
struct TextosEtiqueta {
  std::map<std::string, std::string> textos;
  std::string codbarras;  // label-printer mode; empty: no bar code source
  bool tem_codbarras = false;
};

// 0 text mode, 1 label-printer mode (an empty value reads 0); other values
// print nothing.
int ModoEtiqueta(const LinhaEtiqueta& l);
bool SelecionaPorta(const LinhaEtiqueta& l);  // ExibeSelecPortaImp
// The centred horizontal position: Trunc(10 x (QtdeColunas + n)) / 2;
// throws when that is half a unit.
int HorizontalCentrado(const std::string& qtde_colunas, int caracteres);

// Once per run, before the first text-mode label.
void PreparaEtiquetasTexto(report::TRDprint& rd, const LinhaEtiqueta& l, const std::string& porta);
// One label, one job (Abrir ... Fechar).
void EtiquetaTexto(report::TRDprint& rd, const LinhaEtiqueta& l, const TextosEtiqueta& t);
// One label, one job; the driver is left inactive.
void EtiquetaImpressora(report::TFiscETQ& etq, const LinhaEtiqueta& l, const std::string& porta,
                        const TextosEtiqueta& t);

// "Qtde Etiquetas": the cell as an integer, 1 when it is not one.
int CopiasEtiqueta(const std::string& celula);

struct VendaEtiqueta {
  std::string Nome, NumeroNFe, DataEmissao;
};
struct ItemEtiqueta {
  std::string CodGrupo, CodProduto, Descricao, Quantidade;
  double ValorUnitItem = 0, ValorTotalItem = 0;
};
// The label texts of a sale's item and its grid row ("Kg/Etiquetas" and
// "Nº Lote" cells); `codbarras` the bar code text (label-printer mode).
TextosEtiqueta TextosEtiquetaVenda(const std::string& texto_empresa, const LinhaEtiqueta& l, const VendaEtiqueta& v,
                                   const ItemEtiqueta& i, const std::string& kg, const std::string& lote,
                                   const std::string& codbarras);
// A free row: product code, description, quantity, unit value, total, lot.
struct LinhaLivre {
  std::string CodProduto, Descricao, Quantidade, ValorUnit, ValorTotal, Lote;
};
TextosEtiqueta TextosEtiquetaLivre(const std::string& texto_empresa, const LinhaEtiqueta& l, const std::string& cliente,
                                   const LinhaLivre& r, const std::string& hoje);
// The bar code text of an item: the digits of the product's CodBarras when
// it has one, else the digits of its code.
std::string TextoCodBarras(const std::string& cod_produto, const std::string& cod_barras_cadastro);

}  // namespace quinvo::sales::prints
