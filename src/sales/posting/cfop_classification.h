#pragma once
// Classification of a work line by its CFOP: whether PIS and COFINS are
// computed for it and whether its operation produces no receivable.
#include <string>
#include <string_view>

namespace quinvo::vendas {

struct ClassificacaoCFOP {
  std::string CFOPItemAtual;          // digits only; kept from before for a non-invoice
  std::string CalcularPISCOFINSItem;  // "S"/"N"
  std::string CFOPSemFinanceiro;      // "S"/"N"
};

struct EntradaClassificacaoCFOP {
  bool nota_fiscal = false;         // "Gerar Nota Fiscal", "Lançamento para Nota Fiscal" or a complement
  std::string_view cfop;            // the line's CFOP as typed ("5.102")
  double pis_empresa = 0;           // company settings field 35
  double cofins_empresa = 0;        // field 36
  bool cliente_desonerado = false;  // the client's DesonerarICMS is "S"
  std::string_view cfop_anterior;   // CFOPItemAtual before the call
};

ClassificacaoCFOP ClassificarCFOP(const EntradaClassificacaoCFOP& e);

// The fixed code lists (four-digit texts).
bool CFOPSemPISCOFINS(std::string_view cfop);
bool CFOPSemReceber(std::string_view cfop);

}  // namespace quinvo::vendas
