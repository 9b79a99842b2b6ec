#pragma once
// The shared state of one NF-e build, split over the files of the build.
#include <stdexcept>
#include <string>
#include <string_view>

#include "invoicing/nfe_issue/gerar_nfe.h"
#include "nfe/codes/document_codes.h"
#include "nfe/codes/payment_codes.h"
#include "nfe/codes/tax_codes.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::invoicing::build {

using namespace quinvo::text;    // NOLINT
using namespace quinvo::number;  // NOLINT

// A refused build: the message shown and the control focused.
struct Recusa {
  std::string mensagem, foco;
};

// A form text read as a number (pt-BR), 0 when it is not one.
double Num(std::string_view texto);
// A text read as a whole number, `padrao` when it is not one.
long long Int(std::string_view texto, long long padrao = 0);
// "2-POR CONTA E ORDEM" gives "2".
std::string Codigo(std::string_view texto);
// ABNT rounding to n decimals.
double Abnt(double v, int casas);
// The text rounding of the old program: half away from zero at 2 decimals.
double ArredTexto(double v);
// "0.00" with the decimal comma.
std::string F(double v);

struct Construcao {
  Construcao(VendaNFe& venda, nfe::TFiscNFe& c, bool reforma) : v(venda), comp(c), rt(reforma) {}
  VendaNFe& v;
  nfe::TFiscNFe& comp;
  bool rt;
  nfe::TNFe* nfe = nullptr;
  ResultadoNFe r;

  // Answers asked before the items.
  double AliquotaFCPUFDestino = 0;
  std::string AdicionalAliquotaPrev, AliquotaInterestadualDigitada;
  // Per item.
  std::string CodSitTribItem;
  int NumeroItemNFe = 1;

  std::string Emp(int n) const;
  std::string Cust(int n) const;
  Date Hoje() const;
  bool Homologacao() const;
  bool Devolucao() const { return v.Finalidade == "4-DEV. MERCADORIA"; }
  bool ConsumidorFinalCalc() const;  // RadioButton1 or RadioButton7
  bool ClienteDesonerado() const { return !v.Cliente.DesonerarICMS.empty() && v.Cliente.DesonerarICMS != "N"; }
  // Decimals of the sales settings (2 when empty or not a number).
  int CasasQtde() const;
  int CasasVlUnit() const;
  int CasasVlTot() const;

  // The steps, in their order.
  void Inicio();
  void Identificacao();
  void Partes();
  void PreparaItens();
  void Itens();
  void Totais();
  void Fechamento();

  // Item steps.
  void Produto(ItemVendaNFe& it, nfe::TDetCollectionItem& det, int indice);
  void ICMSNormal(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void ICMSSimples(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void Difal(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void IPIValor(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void OutrosTributos(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void Aproximado(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void ValoresItem(nfe::TDetCollectionItem& det);
  void ReformaItem(ItemVendaNFe& it, nfe::TDetCollectionItem& det);
  void AtividadeSimples(const ItemVendaNFe& it, nfe::TProd& p);
  void RetencaoPublica();
};

}  // namespace quinvo::invoicing::build
