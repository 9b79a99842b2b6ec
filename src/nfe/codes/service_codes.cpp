// Service names of the endpoint table, schema names and the small codes of
// the event and CSC messages.
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {
namespace {

using L = TLayOut;
constexpr auto kServico = dfe::MakeCodePairs<L>({{L::LayNfeRecepcao, "NfeRecepcao"},
                                 {L::LayNfeRetRecepcao, "NfeRetRecepcao"},
                                 {L::LayNfeCancelamento, "NfeCancelamento"},
                                 {L::LayNfeInutilizacao, "NfeInutilizacao"},
                                 {L::LayNfeConsulta, "NfeConsultaProtocolo"},
                                 {L::LayNfeStatusServico, "NfeStatusServico"},
                                 {L::LayNfeCadastro, "NfeConsultaCadastro"},
                                 {L::LayNFeCCe, "RecepcaoEvento"},
                                 {L::LayNFeEvento, "RecepcaoEvento"},
                                 {L::LayNFeEventoAN, "RecepcaoEvento"},
                                 {L::LayNFeConsNFeDest, "NfeConsultaDest"},
                                 {L::LayNFeDownloadNFe, "NfeDownloadNF"},
                                 {L::LayNfeAutorizacao, "NfeAutorizacao"},
                                 {L::LayNfeRetAutorizacao, "NfeRetAutorizacao"},
                                 {L::LayAdministrarCSCNFCe, "AdministrarCSCNFCe"},
                                 {L::LayDistDFeInt, "NFeDistribuicaoDFe"},
                                 {L::LayNFCeEPEC, "EventoEPEC"},
                                 {L::LayNFCeListagemChaves, "NFCeListagemChaves"},
                                 {L::LayNFCeDownloadXML, "NFCeDownloadXML"}});

using S = TSchemaNFe;
// Value names in declaration order; the schema name is the name without "sch".
const char* const kSchemaNome[] = {
    "schErro", "schNfe", "schcancNFe", "schInutNFe", "schEnvCCe", "schEnvEventoCancNFe", "schEnvConfRecebto",
    "schEnvEPEC", "schconsReciNFe", "schconsSitNFe", "schconsStatServ", "schconsCad", "schenvEvento",
    "schconsNFeDest", "schdownloadNFe", "schretEnviNFe", "schadmCscNFCe", "schdistDFeInt", "scheventoEPEC",
    "schCancSubst", "schPedProrrog1", "schPedProrrog2", "schCanPedProrrog1", "schCanPedProrrog2",
    "schManifDestConfirmacao", "schManifDestCiencia", "schManifDestDesconhecimento",
    "schManifDestOperNaoRealizada", "schCompEntrega", "schCancCompEntrega", "schAtorInteressadoNFe",
    "schInsucessoEntregaNFe", "schCancInsucessoEntregaNFe", "schConcFinanceira", "schCancConcFinanceira",
    "schCancGenerico", "schPagIntegLibCredPresAdq", "schImporALCZFM", "schPerecPerdaRouboFurtoTranspContratFornec",
    "schFornecNaoRealizPagAntec", "schSolicApropCredPres", "schDestItemConsPessoal",
    "schPerecPerdaRouboFurtoTranspContratAqu", "schAceiteDebitoApuracaoNotaCredito", "schImobilizacaoItem",
    "schSolicApropCredCombustivel", "schSolicApropCredBensServicos", "schManifPedTransfCredIBSSucessao",
    "schManifPedTransfCredCBSSucessao", "schAtualizacaoDataPrevisaoEntrega", "schevVincPgto",
    "schnfceListagemChaves", "schnfceDownloadXML"};
static_assert(sizeof(kSchemaNome) / sizeof(kSchemaNome[0]) == 53);

constexpr auto kSchemaEvento = dfe::MakeCodePairs<S>({{S::schCancGenerico, "e110001"},
                                      {S::schEnvCCe, "e110110"},
                                      {S::schcancNFe, "e110111"},
                                      {S::schCancSubst, "e110112"},
                                      {S::schEnvEPEC, "e110140"},
                                      {S::schPedProrrog1, "e111500"},
                                      {S::schPedProrrog2, "e111501"},
                                      {S::schCanPedProrrog1, "e111502"},
                                      {S::schCanPedProrrog2, "e111503"},
                                      {S::schManifDestConfirmacao, "e210200"},
                                      {S::schManifDestCiencia, "e210210"},
                                      {S::schManifDestDesconhecimento, "e210220"},
                                      {S::schManifDestOperNaoRealizada, "e210240"},
                                      {S::schCompEntrega, "e110130"},
                                      {S::schCancCompEntrega, "e110131"},
                                      {S::schAtorInteressadoNFe, "e110150"},
                                      {S::schInsucessoEntregaNFe, "e110192"},
                                      {S::schCancInsucessoEntregaNFe, "e110193"},
                                      {S::schConcFinanceira, "e110750"},
                                      {S::schCancConcFinanceira, "e110751"},
                                      {S::schPagIntegLibCredPresAdq, "e112110"},
                                      {S::schImporALCZFM, "e112120"},
                                      {S::schPerecPerdaRouboFurtoTranspContratFornec, "e112130"},
                                      {S::schFornecNaoRealizPagAntec, "e112140"},
                                      {S::schSolicApropCredPres, "e211110"},
                                      {S::schDestItemConsPessoal, "e211120"},
                                      {S::schPerecPerdaRouboFurtoTranspContratAqu, "e211124"},
                                      {S::schAceiteDebitoApuracaoNotaCredito, "e211128"},
                                      {S::schImobilizacaoItem, "e211130"},
                                      {S::schSolicApropCredCombustivel, "e211140"},
                                      {S::schSolicApropCredBensServicos, "e211150"},
                                      {S::schManifPedTransfCredIBSSucessao, "e212110"},
                                      {S::schManifPedTransfCredCBSSucessao, "e212120"},
                                      {S::schAtualizacaoDataPrevisaoEntrega, "e112150"},
                                      {S::schevVincPgto, "e110300"}});
static_assert(kSchemaEvento.size() == 35);

using TA = TTipoAutor;
constexpr auto kTipoAutor = dfe::MakeCodePairs<TA>({{TA::taEmpresaEmitente, "1"}, {TA::taEmpresaDestinataria, "2"},
                                    {TA::taEmpresa, "3"},         {TA::taFisco, "5"},
                                    {TA::taRFB, "6"},             {TA::taOutros, "9"},
                                    {TA::taEmpresaSucessora, "8"}});
constexpr auto kAutorizacao = dfe::MakeCodePairs<TAutorizacao>({{TAutorizacao::taNaoPermite, "0"},
                                                {TAutorizacao::taPermite, "1"},
                                                {TAutorizacao::taNaoInformar, ""}});
constexpr auto kTpMotivo = dfe::MakeCodePairs<TtpMotivo>({{TtpMotivo::tmNaoEncontrado, "1"},
                                          {TtpMotivo::tmRecusa, "2"},
                                          {TtpMotivo::tmInexistente, "3"},
                                          {TtpMotivo::tmOutro, "4"}});
constexpr auto kIndOperacao = dfe::MakeCodePairs<TIndOperacao>({{TIndOperacao::ioConsultaCSC, "1"},
                                                {TIndOperacao::ioNovoCSC, "2"},
                                                {TIndOperacao::ioRevogaCSC, "3"}});

}  // namespace

std::string LayOutToServico(TLayOut v) { return kServico.ToStr(v); }
TLayOut ServicoToLayOut(bool& ok, std::string_view s) { return kServico.StrTo(ok, s); }

TSchemaNFe LayOutToSchema(TLayOut v) {
  static const S kMap[] = {S::schNfe,          S::schconsReciNFe, S::schcancNFe,        S::schInutNFe,
                           S::schconsSitNFe,   S::schconsStatServ, S::schconsCad,       S::schenvEvento,
                           S::schenvEvento,    S::schenvEvento,   S::schconsNFeDest,    S::schdownloadNFe,
                           S::schNfe,          S::schretEnviNFe,  S::schadmCscNFCe,     S::schdistDFeInt,
                           S::scheventoEPEC,   S::schErro,        S::schErro,           S::schErro,
                           S::schnfceListagemChaves, S::schnfceDownloadXML};
  static_assert(sizeof(kMap) / sizeof(kMap[0]) == 22);
  return kMap[static_cast<size_t>(v)];
}

std::string SchemaNFeToStr(TSchemaNFe v) { return TextAt(kSchemaNome, v).substr(3); }
std::string SchemaEventoToStr(TSchemaNFe v) { return kSchemaEvento.ToStr(v); }

std::string TipoAutorToStr(TTipoAutor v) { return kTipoAutor.ToStr(v); }
TTipoAutor StrToTipoAutor(bool& ok, std::string_view s) { return kTipoAutor.StrTo(ok, s); }
std::string AutorizacaoToStr(TAutorizacao v) { return kAutorizacao.ToStr(v); }
TAutorizacao StrToAutorizacao(bool& ok, std::string_view s) { return kAutorizacao.StrTo(ok, s); }
std::string tpMotivoToStr(TtpMotivo v) { return kTpMotivo.ToStr(v); }
TtpMotivo StrTotpMotivo(bool& ok, std::string_view s) { return kTpMotivo.StrTo(ok, s); }
std::string IndOperacaoToStr(TIndOperacao v) { return kIndOperacao.ToStr(v); }
TIndOperacao StrToIndOperacao(bool& ok, std::string_view s) { return kIndOperacao.StrTo(ok, s); }

}  // namespace quinvo::nfe
