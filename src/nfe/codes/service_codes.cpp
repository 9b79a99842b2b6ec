// Service and schema routines that are more than a table lookup.
#include "nfe/codes/conversions.h"

namespace quinvo::nfe {
namespace {

using S = TSchemaNFe;
// Value names in declaration order; the schema name is the name without "sch".
constexpr auto kSchemaNome = dfe::MakeEnumTexts<TSchemaNFe>({"schErro",
                                                             "schNfe",
                                                             "schcancNFe",
                                                             "schInutNFe",
                                                             "schEnvCCe",
                                                             "schEnvEventoCancNFe",
                                                             "schEnvConfRecebto",
                                                             "schEnvEPEC",
                                                             "schconsReciNFe",
                                                             "schconsSitNFe",
                                                             "schconsStatServ",
                                                             "schconsCad",
                                                             "schenvEvento",
                                                             "schconsNFeDest",
                                                             "schdownloadNFe",
                                                             "schretEnviNFe",
                                                             "schadmCscNFCe",
                                                             "schdistDFeInt",
                                                             "scheventoEPEC",
                                                             "schCancSubst",
                                                             "schPedProrrog1",
                                                             "schPedProrrog2",
                                                             "schCanPedProrrog1",
                                                             "schCanPedProrrog2",
                                                             "schManifDestConfirmacao",
                                                             "schManifDestCiencia",
                                                             "schManifDestDesconhecimento",
                                                             "schManifDestOperNaoRealizada",
                                                             "schCompEntrega",
                                                             "schCancCompEntrega",
                                                             "schAtorInteressadoNFe",
                                                             "schInsucessoEntregaNFe",
                                                             "schCancInsucessoEntregaNFe",
                                                             "schConcFinanceira",
                                                             "schCancConcFinanceira",
                                                             "schCancGenerico",
                                                             "schPagIntegLibCredPresAdq",
                                                             "schImporALCZFM",
                                                             "schPerecPerdaRouboFurtoTranspContratFornec",
                                                             "schFornecNaoRealizPagAntec",
                                                             "schSolicApropCredPres",
                                                             "schDestItemConsPessoal",
                                                             "schPerecPerdaRouboFurtoTranspContratAqu",
                                                             "schAceiteDebitoApuracaoNotaCredito",
                                                             "schImobilizacaoItem",
                                                             "schSolicApropCredCombustivel",
                                                             "schSolicApropCredBensServicos",
                                                             "schManifPedTransfCredIBSSucessao",
                                                             "schManifPedTransfCredCBSSucessao",
                                                             "schAtualizacaoDataPrevisaoEntrega",
                                                             "schevVincPgto",
                                                             "schnfceListagemChaves",
                                                             "schnfceDownloadXML"});
static_assert(kSchemaNome.size() == 53);

}  // namespace

std::string LayOutToServico(TLayOut v) { return kServicoCodes.ToStr(v); }
TLayOut ServicoToLayOut(bool& ok, std::string_view s) { return kServicoCodes.StrTo(ok, s); }

TSchemaNFe LayOutToSchema(TLayOut v) {
  static const S kMap[] = {S::schNfe,
                           S::schconsReciNFe,
                           S::schcancNFe,
                           S::schInutNFe,
                           S::schconsSitNFe,
                           S::schconsStatServ,
                           S::schconsCad,
                           S::schenvEvento,
                           S::schenvEvento,
                           S::schenvEvento,
                           S::schconsNFeDest,
                           S::schdownloadNFe,
                           S::schNfe,
                           S::schretEnviNFe,
                           S::schadmCscNFCe,
                           S::schdistDFeInt,
                           S::scheventoEPEC,
                           S::schErro,
                           S::schErro,
                           S::schErro,
                           S::schnfceListagemChaves,
                           S::schnfceDownloadXML};
  static_assert(sizeof(kMap) / sizeof(kMap[0]) == 22);
  return kMap[static_cast<size_t>(v)];
}

std::string SchemaNFeToStr(TSchemaNFe v) { return kSchemaNome.ToText(v).substr(3); }

}  // namespace quinvo::nfe
