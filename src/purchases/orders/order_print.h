#pragma once
// The printed purchase quotation or order (A4 portrait, banded): title with
// the company, supplier, lines with their additional texts, totals, notes,
// addresses, authorisation and the generated-by line.
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "purchases/orders/data/order_store.h"
#include "purchases/orders/data/supplier_lists.h"

namespace quinvo::purchases {

struct FornecedorImpressao {
  std::string Nome, Tipo, CNPJ, CPF, Endereco, Numero, Complemento, Bairro, Cidade, DDD1, Fone1, DDD2, Fone2;
};

struct ImpressaoPedido {
  CabecalhoPedido cabecalho;  // the stored header (its Tipo: 'C' prints a quotation)
  std::vector<LinhaPedido> linhas;
  FornecedorImpressao fornecedor;
  // Decimals of quantity, unit value and total of the lines.
  int casas_qtde = 4, casas_unit = 4, casas_total = 4;
  std::string produtos;  // the "R$ Produtos" text of the entry form
  // The company: name block and address block as printed.
  std::string empresa_nome, empresa_endereco;
  std::string logo;  // image file, empty: none
  bool logo_expandido = false;  // the reprint's wider logo box ("Expandir logo marca")
  std::string endereco_cobranca, endereco_entrega;
  std::string gerado_por;  // "Pedido de compra gerado por: ..."
  Date emissao;
  // The reprint of the list: four-decimal totals, every note printed.
  bool reimpressao = false;
};

report::Document RelatorioPedidoCompra(const ImpressaoPedido& p);

// The mail that sends the PDF to the supplier.
struct MensagemPedido {
  std::string assunto;
  std::vector<std::string> corpo;
};
MensagemPedido EmailPedido(char tipo, int numero, const std::string& fornecedor);

// The text list of the products a receipt could not enter into stock
// (70 lines of 83 columns, the column titles again on each new page).
struct ItemForaDoEstoque {
  std::string CodGrupo, CodProduto, Descricao;
  double quantidade = 0;
};
void ListaForaDoEstoque(report::TRDprint& rd, const std::string& empresa, const std::string& fornecedor,
                        const std::string& nf, const std::string& numero, const std::vector<ItemForaDoEstoque>& itens);

// "Lista de Produtos por Fornecedor (Resgatados)": 70 lines of 117 columns,
// the heading on lines 1 to 6, one block per supplier from line 7.
void ImprimirProdutosResgatadosFornecedor(report::TRDprint& rd, const std::string& empresa,
                                          const std::string& inicio, const std::string& fim,
                                          const std::string& codigo,
                                          const std::vector<FornecedorResgatados>& blocos, int casas_qtde,
                                          int casas_unit, int casas_total);

// "Relatório do Pedido de Compra Pendente": A4 landscape, the order's lines
// with both product codes, the required and the pending quantities.
report::Document RelatorioPendencias(const std::string& numero, const std::string& fornecedor,
                                     const std::vector<LinhaPendente>& linhas, DateTime agora);

// The pending-order report as its callers use it: they set the two labels
// and the lines, preview it and free it. Before each line prints, the
// supplier's product code is found from the line's group and product.
class TRelatPedCompPendForm1 {
 public:
  explicit TRelatPedCompPendForm1(db::Connection& c) : c_(c) {}
  std::string QRLabel2, QRLabel3;  // the order number; the supplier and the issue date
  std::vector<LinhaPendente> Linhas;  // the line band's rows
  void QRSubDetail2BeforePrint(LinhaPendente& l) const;
  // The maximised preview zoomed to the page width.
  void Preview(DateTime agora);

 private:
  db::Connection& c_;
};

// The company blocks of the title from the company settings string.
std::string BlocoNomeEmpresa(const std::string& texto_empresa);
std::string BlocoEnderecoEmpresa(const std::string& texto_empresa);

}  // namespace quinvo::purchases
