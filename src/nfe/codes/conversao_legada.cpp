// Older NF-e conversions: plain tables in value order, looked up through the
// framework's paired lookup (the last equal value wins).
#include "nfe/codes/conversao_legada.h"

#include <array>
#include <span>

#include "dfe/codes/code_table.h"
#include "nfe/codes/conversao.h"

namespace quinvo::nfe::FiscConversaoNFe {
namespace {

// Code of value v in a table whose i-th code belongs to the i-th value.
template <class E, std::size_t N>
std::string Lookup(E v, const std::string_view (&codes)[N]) {
  std::array<E, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = static_cast<E>(i);
  return dfe::EnumeradoToStr<E>(v, std::span<const std::string_view>(codes, N), std::span<const E>(values));
}

const std::string_view kIndPag[] = {"0", "1", "2", ""};
const std::string_view kModBC[] = {"0", "1", "2", "3", ""};
const std::string_view kModBCST[] = {"0", "1", "2", "3", "4", "5", "6"};
const std::string_view kCstIpi[] = {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"};
const std::string_view kIndProc[] = {"0", "1", "2", "3", "4", "9"};
const std::string_view kCRT[] = {"1", "2", "3", "4"};
const std::string_view kIndTot[] = {"1", "0"};
const std::string_view kFinNFe[] = {"1", "2", "3", "4", "5", "6"};
const std::string_view kTpOp[] = {"1", "2", "3", "0"};
const std::string_view kCondVeic[] = {"1", "2", "3"};
const std::string_view kTpArma[] = {"0", "1"};
const std::string_view kModFrete[] = {"0", "1", "2", "3", "4", "9"};
const std::string_view kAutorizacao[] = {"0", "1", ""};

}  // namespace

std::string IndicadorPagamentoToStr(TIndicadorPagamento v) { return Lookup(v, kIndPag); }
std::string IndicadorPagamentoCodigo(TIndicadorPagamento v) {
  auto i = static_cast<std::size_t>(v);
  return i < std::size(kIndPag) ? std::string(kIndPag[i]) : std::string();
}
std::string DeterminacaoBaseIcmsToStr(TDeterminacaoBaseIcms v) { return Lookup(v, kModBC); }
std::string DeterminacaoBaseIcmsSTToStr(TDeterminacaoBaseIcmsST v) { return Lookup(v, kModBCST); }
std::string CstIpiToStr(TCstIpi v) { return Lookup(v, kCstIpi); }
std::string IndicadorProcessoToStr(TIndicadorProcesso v) { return Lookup(v, kIndProc); }
std::string CRTToStr(TCRT v) { return Lookup(v, kCRT); }
std::string IndicadorTotalToStr(TIndicadorTotal v) { return Lookup(v, kIndTot); }
std::string FinalidadeNFeToStr(TFinalidadeNFe v) { return Lookup(v, kFinNFe); }
std::string TipoOperacaoToStr(TTipoOperacao v) { return Lookup(v, kTpOp); }
std::string CondicaoVeiculoToStr(TCondicaoVeiculo v) { return Lookup(v, kCondVeic); }
std::string TipoArmaToStr(TTipoArma v) { return Lookup(v, kTpArma); }
std::string ModalidadeFreteToStr(TModalidadeFrete v) { return Lookup(v, kModFrete); }
std::string AutorizacaoToStr(TAutorizacao v) { return Lookup(v, kAutorizacao); }

std::string TipoPagamentoToDescricao(TTipoPagamento v, std::string_view descricao) {
  return nfe::TipoPagamentoToDescricao(v, descricao);
}
void BandeiraCartaoToDescricao(TBandeiraCartao v, std::string& result) {
  if (static_cast<int>(v) <= static_cast<int>(TBandeiraCartao::bcOutros)) result = nfe::BandeiraCartaoToDescricao(v);
}
std::string ModalidadeFreteToDescricao(TModalidadeFrete v, TVersaoDF versao) {
  return nfe::ModalidadeFreteToDescricao(v, versao);
}
TVersaoDF DblToVersaoDF(bool& ok, double versao) { return nfe::DblToVersaoDF(ok, versao); }

}  // namespace quinvo::nfe::FiscConversaoNFe
