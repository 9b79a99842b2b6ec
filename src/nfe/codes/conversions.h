#pragma once
// Code conversions of the NF-e enumerations: value to XML code, code to value
// (paired tables report failure through ok; indexed tables raise
// EFiscException) and the texts the DANFE prints. Each enumeration is one
// table in the topic headers below, and its routines are generated from it;
// this header declares the routines that are more than a lookup. No state;
// any thread.
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversions.h"
#include "nfe/codes/document_codes.h"
#include "nfe/codes/item_codes.h"
#include "nfe/codes/nfe_types.h"
#include "nfe/codes/payment_codes.h"
#include "nfe/codes/service_codes.h"
#include "nfe/codes/tax_codes.h"

namespace quinvo::nfe {

using dfe::EFiscException;

// Printed text of a value from a text array in value order; empty outside it.
template <class E, std::size_t N>
std::string TextAt(const char* const (&texts)[N], E value) {
  auto i = static_cast<std::size_t>(value);
  return i < N ? std::string(texts[i]) : std::string();
}

// Document level
std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao);
std::string ModeloDFToPrefixo(TModeloDF v);
TVersaoDF DblToVersaoDF(bool& ok, double versao);
double VersaoDFToDbl(TVersaoDF v);
double VersaoQrCodeToDbl(TVersaoQrCode v);

// Payment: a free text given for "other" replaces its name.
std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view xPag);

// Vehicle texts of the DANFE
std::string RestricaoVeiculoToDescricao(int tpRest);
std::string CorDENATRANToDescricao(std::string_view cCorDENATRAN);
std::string VINToDescricao(std::string_view vin);
std::string EspecieVeiculoToDescricao(int espVeic);
std::string TipoVeiculoToDescricao(int tpVeic);
std::string CombustivelVeiculoToDescricao(std::string_view tpComb);

// Services and schemas
std::string LayOutToServico(TLayOut v);
TLayOut ServicoToLayOut(bool& ok, std::string_view s);
TSchemaNFe LayOutToSchema(TLayOut v);
std::string SchemaNFeToStr(TSchemaNFe v);

// Six-digit NF-e event code to the shared event type; teNaoMapeado with ok
// false for any other text. Registered under the family "NFe" at start.
dfe::TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view s);
// Registers the NF-e converters (idempotent: the registry keeps the first).
void RegistrarConversoresEventoNFe();

}  // namespace quinvo::nfe
