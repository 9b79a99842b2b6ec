#pragma once
// Enumerations and code conversions of the ICMS/IPI bookkeeping file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sped/txt/registers.h"
#include "sped/txt/sped_base.h"

namespace quinvo::sped::fiscal {

class EFiscSPEDFiscalException : public EFiscSPEDException {
 public:
  using EFiscSPEDException::EFiscSPEDException;
};

enum class TFiscIndMov : uint8_t { imComDados, imSemDados };
// The opening register of every block (0001, B001 ... 9001): whether the
// block has data. Every one starts without, but 9001.
struct TOpenBlocos {
  TFiscIndMov IND_MOV = TFiscIndMov::imSemDados;
};
enum class TFiscIndPerfil : uint8_t { pfPerfilA, pfPerfilB, pfPerfilC, pfPerfilD, pfNenhum };
enum class TFiscIndAtiv : uint8_t { atIndustrial, atOutros };
enum class TFiscVersaoLeiauteSPEDFiscal : uint8_t {
  vlVersao100, vlVersao101, vlVersao102, vlVersao103, vlVersao104, vlVersao105, vlVersao106,
  vlVersao107, vlVersao108, vlVersao109, vlVersao110, vlVersao111, vlVersao112, vlVersao113,
  vlVersao114, vlVersao115, vlVersao116, vlVersao117, vlVersao118, vlVersao119, vlVersao120
};
enum class TFiscCodFin : uint8_t { raOriginal, raSubstituto };
enum class TFiscTipoItem : uint8_t {
  tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado, tiSubproduto,
  tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos, tiOutrosInsumos, tiOutras
};
enum class TFiscIndFrt : uint8_t {
  tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfProprioPorContaRemetente,
  tfProprioPorContaDestinatario, tfSemCobrancaFrete, tfNenhum
};
enum class TFiscIndOper : uint8_t { tpEntradaAquisicao, tpSaidaPrestacao };
enum class TFiscIndEmit : uint8_t { edEmissaoPropria, edTerceiros };
enum class TFiscIndPgto : uint8_t { tpVista, tpPrazo, tpOutros, tpSemPagamento, tpNenhum };
enum class TFiscCodSit : uint8_t {
  sdRegular, sdExtempRegular, sdCancelado, sdCanceladoExtemp, sdDoctoDenegado, sdDoctoNumInutilizada,
  sdFiscalCompl, sdExtempCompl, sdRegimeEspecNEsp, sdReducaoValores, sdExtempReducaoValores
};
enum class TFiscIndMovFisica : uint8_t { mfSim, mfNao };
enum class TFiscApuracaoIPI : uint8_t { iaMensal, iaDecendial, iaNenhum };
enum class TFiscOrigemProcesso : uint8_t { opSefaz, opJusticaFederal, opJusticaEstadual, opSecexRFB, opOutros, opNenhum };
enum class TFiscIndProp : uint8_t { piInformante, piInformanteNoTerceiro, piTerceiroNoInformante };
enum class TFiscIndEstoque : uint8_t { estPropInformantePoder, estPropInformanteTerceiros, estPropTerceirosInformante };
enum class TFiscMotInv : uint8_t {
  miFinalPeriodo, miMudancaTributacao, miBaixaCadastral, miRegimePagamento, miDeterminacaoFiscos,
  miControleMercadoriaSujeitaST
};

enum class TFiscMovimentoST : uint8_t { mstSemOperacaoST, mstComOperacaoST };
enum class TFiscMovimentoDIFAL : uint8_t { mDifalSemOperacaoICMS, mDifalComOperacaoICMS };
enum class TFiscTipoAjuste : uint8_t { ajDebito, ajCredito };
enum class TFiscOrigemDocto : uint8_t { odPorcessoJudicial, odProcessoAdminist, odPerDcomp, odDocumentoFiscal, odOutros };
enum class TFiscIndBeneficio : uint8_t {
  ibNenhum, ibNaoCompoe, ibCompoePrevAlineaA, ibCompoePrevAlineaB, ibCompoePrevAlineaC, ibCompoeNaoPrev
};

std::string CodVerToStr(TFiscVersaoLeiauteSPEDFiscal v);
std::string IndPerfilToStr(TFiscIndPerfil v);
// IND_FRT of C100 and D100: the codes changed in 2012 and in 2018.
std::string IndFrtToStr(TFiscIndFrt v, const Date& dt_ini);
// IND_PGTO of C100: the codes changed in July 2012.
std::string IndPgtoToStr(TFiscIndPgto v, const Date& dt_ini);
std::string TipoItemToStr(TFiscTipoItem v);
std::string MotInvToStr(TFiscMotInv v);
std::string IndBeneficioToStr(TFiscIndBeneficio v);

std::string CodSitToStr(TFiscCodSit v);
// A cancelled, cancelled late, denied or voided document (codes 02 to 05).
inline bool Cancelado(TFiscCodSit s) {
  return s == TFiscCodSit::sdCancelado || s == TFiscCodSit::sdCanceladoExtemp || s == TFiscCodSit::sdDoctoDenegado ||
         s == TFiscCodSit::sdDoctoNumInutilizada;
}
// Turns a zero amount of the named field into an empty one.
inline void EmptyWhenZero(std::vector<FieldValue>& values, const RowTable& rows, const char* name) {
  FieldValue& v = values[rows.Index(name)];
  if (auto* d = std::get_if<double>(&v); d && *d == 0) v = std::monostate{};
}

// "O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!"
std::string ParentMsg(const std::string& child, const std::string& parent);

// The last register of a parent list, or the parent-rule error naming the
// child and the parent.
template <class List>
typename List::value_type& LastParent(const List& l, const char* child) {
  auto* p = l.Last();
  if (!p) throw Exception(ParentMsg(child, List::value_type::kCodigo));
  return *p;
}

// The last register of a list whose level the parent rule does not test:
// an empty list fails with the list's own index error.
template <class List>
typename List::value_type& LastItem(const List& l) {
  return *l.Items(l.Count() - 1);
}

// The conversions named by the register tables (c:Name).
Conversion FindConversion(std::string_view name);

}  // namespace quinvo::sped::fiscal
