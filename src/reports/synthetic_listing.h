#pragma once
// "Listagem Sintética de Produtos": the period's invoices with their items,
// the sales section for everybody and, for administrators, the remittances,
// the returns and the totals per registered product.
#include <string>
#include <vector>

#include "platform/report/text_grid.h"

namespace quinvo::reports {

// A CFOP as four digits ("5.102" -> "5102"); the empty CFOP is a sale.
bool CfopDeVenda(const std::string& cfop);
bool CfopDeRemessa(const std::string& cfop);
bool CfopDeRetorno(const std::string& cfop);

struct ItemSintetico {
  std::string Descricao;
  double Quantidade = 0, ValorTotalItem = 0;
};
struct NotaSintetica {
  std::string Nome, NumeroNFe, CFOP, CPF_CNPJ;
  std::vector<ItemSintetico> itens;
};
struct ProdutoSintetico {
  std::string CodProduto, Descricao;
  double Quantidade = 0, Valor = 0;
};

struct CabecalhoSintetica {
  std::string empresa, de, ate;  // the dates as typed
  bool administrador = true;
  std::string cliente_oculto;    // ClienteOcultoListagem (CPF_CNPJ as stored)
};

// The whole report, on 70 x 84; `produtos` are the products whose sale
// quantity in the period is above zero, in the registry's order.
void ListagemSintetica(report::TRDprint& r, const CabecalhoSintetica& c, const std::vector<NotaSintetica>& notas,
                       const std::vector<ProdutoSintetico>& produtos);

}  // namespace quinvo::reports
