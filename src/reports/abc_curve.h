#pragma once
// The ABC curve: clients, products or services of the period ranked by
// their share of the period's sales, with the accumulated share and the
// class; its text export and its banded report.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "platform/report/document.h"

namespace quinvo::reports {

enum class TipoCurva { Clientes, Produtos, Servicos };

struct ItemABC {
  std::string CodGrupo, CodProduto, Descricao;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0;
};
// A sale of the period (company, dates, Status >= 1 and TipoNF "S"), in
// TotalGeral order, its items in ValorTotalItem order.
struct VendaABC {
  std::string NumeroCli;  // the client code as text; empty for no client
  std::string Nome, Situacao;
  int Status = 0;
  double TotalGeral = 0;
  std::vector<ItemABC> itens;
};

struct LinhaABC {
  std::string Codigo, Referencia;
  std::optional<double> QtdeConsumida, CustoUnitario;
  double CustoTotal = 0;
  std::optional<double> Percentual, PercAcumulado;
  std::string Classificacao;
};

// The class of an accumulated share: "A" up to 71, "B" from 71.01 to 91,
// "C" from 91.01 to 99.999, "D" from 100; a share in the gaps between the
// bands gets none ("").
std::string ClasseABC(double acumulado);

struct CurvaABC {
  std::vector<LinhaABC> acumulada;  // CurvaABC: one row per entity, as met
  std::vector<LinhaABC> resultado;  // CurvaABC_1: ranked, then "TOTAL"
};
// Told of each row of the accumulation as it is added (`nova`) or changed,
// so the screen can show the rows while they accumulate.
using AoAcumularABC = std::function<void(const LinhaABC& linha, bool nova)>;
CurvaABC MontaCurvaABC(TipoCurva tipo, const std::vector<VendaABC>& vendas, const AoAcumularABC& ao_acumular = {});

const char* PalavraCurva(TipoCurva tipo);  // "Clientes", "Produtos", "Servicos"
// "C:\Quinvo\TXT\CurvaABC_01012024_31122024_Produtos.csv".
std::string ArquivoCurvaABC(const Date& de, const Date& ate, TipoCurva tipo);
// The "|"-separated lines, heading first, each line ended by "\n".
std::string TextoCurvaABC(const std::vector<LinhaABC>& linhas);
// "Resultado da curva A B C | Clientes" (| Produtos, | Serviços).
std::string TituloCurvaABC(TipoCurva tipo);
// The colour of a printed row's texts by its class: blue, green, maroon, red,
// black for the total row; a row without a class keeps `cor` as it stands.
void QRDBText1Print(const LinhaABC& l, report::Rgb& cor);
report::Document RelatorioCurvaABC(const std::string& titulo, const std::vector<LinhaABC>& linhas);

}  // namespace quinvo::reports
