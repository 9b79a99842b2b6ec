#pragma once
// Older NF-e conversions kept for the XML imports and the report data
// providers; each gives the result of its current twin in conversao.h.
#include <string>
#include <string_view>

#include "dfe/codes/conversao.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe::FiscConversaoNFe {

std::string IndicadorPagamentoToStr(TIndicadorPagamento v);
std::string IndicadorPagamentoCodigo(TIndicadorPagamento v);
std::string DeterminacaoBaseIcmsToStr(TDeterminacaoBaseIcms v);
std::string DeterminacaoBaseIcmsSTToStr(TDeterminacaoBaseIcmsST v);
std::string CstIpiToStr(TCstIpi v);
std::string IndicadorProcessoToStr(TIndicadorProcesso v);
std::string CRTToStr(TCRT v);
std::string IndicadorTotalToStr(TIndicadorTotal v);
std::string FinalidadeNFeToStr(TFinalidadeNFe v);
std::string TipoOperacaoToStr(TTipoOperacao v);
std::string CondicaoVeiculoToStr(TCondicaoVeiculo v);
std::string TipoArmaToStr(TTipoArma v);
std::string ModalidadeFreteToStr(TModalidadeFrete v);
std::string AutorizacaoToStr(TAutorizacao v);
std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view descricao);
// A value outside the 28 brands leaves `result` as it was.
void BandeiraCartaoToDescricao(TBandeiraCartao v, std::string& result);
std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao);
TVersaoDF DblToVersaoDF(bool& ok, double versao);
dfe::TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view s);

}  // namespace quinvo::nfe::FiscConversaoNFe
