#pragma once
// Older NF-e conversions kept for the XML imports and the report data
// providers; each gives the result of its current twin in conversions.h
// (most are that twin itself).
#include <string>
#include <string_view>

#include "dfe/codes/conversions.h"
#include "nfe/codes/conversions.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe::FiscConversaoNFe {

using nfe::AutorizacaoToStr;
using nfe::CondicaoVeiculoToStr;
using nfe::CRTToStr;
using nfe::CstIpiToStr;
using nfe::DblToVersaoDF;
using nfe::DeterminacaoBaseIcmsSTToStr;
using nfe::DeterminacaoBaseIcmsToStr;
using nfe::FinalidadeNFeToStr;
using nfe::IndicadorPagamentoToStr;
using nfe::IndicadorProcessoToStr;
using nfe::IndicadorTotalToStr;
using nfe::ModalidadeFreteToDescricao;
using nfe::ModalidadeFreteToStr;
using nfe::StrToTipoEvento;
using nfe::TipoArmaToStr;
using nfe::TipoOperacaoToStr;
using nfe::TipoPagamentoToDescricao;

inline std::string IndicadorPagamentoCodigo(TIndicadorPagamento v) { return IndicadorPagamentoToStr(v); }
// A value outside the 28 brands leaves `result` as it was.
void BandeiraCartaoToDescricao(TBandeiraCartao v, std::string& result);

}  // namespace quinvo::nfe::FiscConversaoNFe
