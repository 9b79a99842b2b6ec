/*
 * Translates three enumerations into text: the emission type and the environment into their
 * numeric codes, the event into a folder name. Each translation rests on a pair of constant
 * arrays, one with the enumeration values and one with the texts, where equal positions belong
 * together. The public functions hold no logic of their own; they pass the value and the matching
 * pair to EnumeradoToStr. Keeping each pair in step is therefore what makes the results right.
 */
#include "dfe/codes/legacy_conversions.h"

#include <iterator>

namespace quinvo::dfe::FiscConversao {

namespace {
// Listed in the order of the codes below, so the result depends on the position here and not on
// the numeric value of the enumerator: teNormal stands first and pairs with "1", teSVCAN stands
// sixth and pairs with "6", teOffLine stands last and pairs with "9".
constexpr TFiscTipoEmissao kTiposEmissao[] = {teNormal, teContingencia, teSCAN,  teDPEC,   teFSDA,
                                              teSVCAN,  teSVCRS,        teSVCSP, teOffLine};
// No static_assert ties this pair together, so a new emission type needs an entry in both arrays.
constexpr std::string_view kCodigosEmissao[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
// taProducao pairs with "1" and taHomologacao with "2"; swapping either array alone would exchange
// the two environments in the output.
constexpr TFiscTipoAmbiente kTiposAmbiente[] = {taProducao, taHomologacao};
constexpr std::string_view kCodigosAmbiente[] = {"1", "2"};

// Names of the folders of downloaded events, paired by position with the
// events. Events that came after the names were fixed have none.
constexpr TFiscTipoEvento kEventosComPasta[] = {
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
    teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor, teMultiModal, teRegistroPassagem,
    teRegistroPassagemBRId, teEPECNFe, teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID,
    teCTeCancelado, teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado, tePrestDesacordo, teGTV,
    teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2, teMDFeAutorizadoComCTe, teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte, teCancelamentoMDFeAutComCTe, teAverbacaoExportacao,
    teAutCteComplementar, teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed, teAutorizadoSubcontratacao,
    teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona, teExcessoBagagem, teEncerramentoFisco,
    teComprEntregaNFe, teCancComprEntregaNFe, teAtorInteressadoNFe, teComprEntregaCTe, teCancComprEntregaCTe,
    teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teConcFinanceira, teCancConcFinanceira,
    teRegistroPassagemMDFe, teCancGenerico, tePagIntegLibCredPresAdq, teImporALCZFM,
    tePerecPerdaRouboFurtoTranspContratFornec, teFornecNaoRealizPagAntec, teSolicApropCredPres,
    teDestItemConsPessoal, tePerecPerdaRouboFurtoTranspContratAqu, teAceiteDebitoApuracaoNotaCredito,
    teImobilizacaoItem, teSolicApropCredCombustivel, teSolicApropCredBensServicos, teManifPedTransfCredIBSSucessao,
    teManifPedTransfCredCBSSucessao, teAtualizacaoDataPrevisaoEntrega, teVinculoPgto, teCancVinculoPgto};
// The texts can't be derived from the enumerator names by dropping the "te" prefix: teCancSubst
// pairs with "CancelamentoPorSubstituicao" and teVinculoPgto with "VinculoPagamento", while
// teCancVinculoPgto keeps "CancVinculoPgto". As they name folders, changing a text makes later
// lookups give another folder than the one already in use.
constexpr std::string_view kNomesDePasta[] = {
    "NaoMapeado", "CCe", "Cancelamento", "ManifDestConfirmacao", "ManifDestCiencia", "ManifDestDesconhecimento",
    "ManifDestOperNaoRealizada", "Encerramento", "EPEC", "InclusaoCondutor", "MultiModal", "RegistroPassagem",
    "RegistroPassagemBRId", "EPECNFe", "RegistroCTe", "RegistroPassagemNFeCancelado", "RegistroPassagemNFeRFID",
    "CTeCancelado", "MDFeCancelado", "VistoriaSuframa", "PedProrrog1", "PedProrrog2", "CanPedProrrog1",
    "CanPedProrrog2", "EventoFiscoPP1", "EventoFiscoPP2", "EventoFiscoCPP1", "EventoFiscoCPP2",
    "RegistroPassagemNFe", "ConfInternalizacao", "CTeAutorizado", "MDFeAutorizado", "PrestDesacordo", "GTV",
    "MDFeAutorizado2", "NaoEmbarque", "MDFeCancelado2", "MDFeAutorizadoComCTe", "RegPasNfeProMDFe",
    "RegPasNfeProMDFeCte", "RegPasAutMDFeComCte", "CancelamentoMDFeAutComCTe", "AverbacaoExportacao",
    "AutCteComplementar", "CancCteComplementar", "CTeSubstituicao", "CTeAnulacao", "LiberacaoEPEC",
    "LiberacaoPrazoCanc", "AutorizadoRedespacho", "AutorizadoRedespIntermed", "AutorizadoSubcontratacao",
    "AutorizadoServMultimodal", "CancelamentoPorSubstituicao", "AlteracaoPoltrona", "ExcessoBagagem",
    "EncerramentoFisco", "ComprEntregaNFe", "CancComprEntregaNFe", "AtorInteressadoNFe", "ComprEntregaCTe",
    "CancComprEntregaCTe", "CancPrestDesacordo", "InsucessoEntregaCTe", "CancInsucessoEntregaCTe", "ConcFinanceira",
    "CancConcFinanceira", "RegistroPassagemMDFe", "CancGenerico", "PagIntegLibCredPresAdq", "ImporALCZFM",
    "PerecPerdaRouboFurtoTranspContratFornec", "FornecNaoRealizPagAntec", "SolicApropCredPres",
    "DestItemConsPessoal", "PerecPerdaRouboFurtoTranspContratAqu", "AceiteDebitoApuracaoNotaCredito",
    "ImobilizacaoItem", "SolicApropCredCombustivel", "SolicApropCredBensServicos", "ManifPedTransfCredIBSSucessao",
    "ManifPedTransfCredCBSSucessao", "AtualizacaoDataPrevisaoEntrega", "VinculoPagamento", "CancVinculoPgto"};
// Stops the build when an entry is added to or dropped from one array only. It compares lengths,
// not contents, so two names in swapped positions still pass. An event added to both arrays needs
// both numbers raised too.
static_assert(std::size(kEventosComPasta) == 85 && std::size(kNomesDePasta) == 85);
}  // namespace

// The arrays are wrapped in spans, which carry their lengths along with the data, so the nine
// entries need not be counted here.
std::string TipoEmissaoToStr(TFiscTipoEmissao value) {
  return FiscConversao::EnumeradoToStr(value, std::span<const std::string_view>(kCodigosEmissao),
                                       std::span<const TFiscTipoEmissao>(kTiposEmissao));
}

// Texts go first and enumeration values second, the same argument order as in the other two
// functions.
std::string TipoAmbienteToStr(TFiscTipoAmbiente value) {
  return FiscConversao::EnumeradoToStr(value, std::span<const std::string_view>(kCodigosAmbiente),
                                       std::span<const TFiscTipoAmbiente>(kTiposAmbiente));
}

// Gives the folder name and not an event code: teCCe, second in its array, yields "CCe", the
// second name. Only events listed in kEventosComPasta have a name to find, so a newer enumerator
// is not covered until both arrays include it.
std::string TipoEventoToNome(TFiscTipoEvento value) {
  return FiscConversao::EnumeradoToStr(value, std::span<const std::string_view>(kNomesDePasta),
                                       std::span<const TFiscTipoEvento>(kEventosComPasta));
}

}  // namespace quinvo::dfe::FiscConversao
