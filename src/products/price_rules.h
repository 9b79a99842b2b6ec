#pragma once
// The computations of the product edit form: purchase price from the gross
// value, sale price from the markup (and back), the ICMS retained earlier on
// goods bought under tax substitution, and which ICMS base modalities a tax
// situation offers.
#include <string>
#include <string_view>

namespace quinvo::products {

// Gross B less D %, plus IPI I %, plus other additions O %, each step on the
// result of the one before.
double PrecoCompraDoBruto(double bruto, double desconto, double ipi, double outros);

// How the IVA rate enters the sale price (settings UsarIVAAtacado /
// UsarIVAVarejo): "Não", "Sim" / "Sim - Markup", "Sim - Preço Compra".
enum class UsoIVA { kNao, kSobreMarkup, kSobrePrecoCompra, kOutro };
UsoIVA UsoIVADaConfiguracao(std::string_view valor);
// The sale price of purchase price C with markup M % and IVA rate A %.
double PrecoVendaDoMarkup(UsoIVA uso, double compra, double markup, double iva);

// The ICMS retained earlier (R$ ICMS Red. Ant.) of purchase price P with the
// purchase IPI, IVA and ICMS rates; inside the state the own ICMS is
// deducted, outside it the rate applies to base + P + IPI with nothing
// deducted (kept as it was for fiscal review).
double ICMSRetidoDentro(double preco, double ipi, double iva, double icms);
double ICMSRetidoFora(double preco, double ipi, double iva, double icms);

// What the modality boxes offer for a tax situation.
struct ModalidadesBC {
  bool lista_bc = false;   // "Modalidade BC ICMS" enabled with its 4 items
  bool lista_st = false;   // "Modalidade BC ICMS ST" enabled with its 6 items
  bool grupo_st = false;   // "Valores p/ Vendas c/ ST" enabled
  bool muda = true;        // false: a CRT that changes nothing
};
// `crt` is the first character of the company's tax regime ("1", "2", "3").
ModalidadesBC ModalidadesDaSituacao(std::string_view crt, std::string_view situacao);

// The tax situations whose stored modalities a load shows: origin 0-7 with
// the CSTs 00 20 51 10 70 90 30, the CSOSN 201 202 203 900 and those with an
// origin digit in front.
bool SituacaoComModalidade(std::string_view situacao);
// "060", "500", "900": goods already taxed by substitution.
bool SituacaoSubstituida(std::string_view situacao);

// The items of the two modality boxes.
extern const char* const kItensModBC[4];
extern const char* const kItensModBCST[6];

}  // namespace quinvo::products
