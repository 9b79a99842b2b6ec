#pragma once
// Service names of the endpoint table, schema names and the small codes of
// the event and CSC messages, with the routines generated from them.
#include "dfe/codes/code_table.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

QUINVO_CODE_PAIRS(kServicoCodes, TLayOut,
                  {
                      {LayNfeRecepcao, "NfeRecepcao"},
                      {LayNfeRetRecepcao, "NfeRetRecepcao"},
                      {LayNfeCancelamento, "NfeCancelamento"},
                      {LayNfeInutilizacao, "NfeInutilizacao"},
                      {LayNfeConsulta, "NfeConsultaProtocolo"},
                      {LayNfeStatusServico, "NfeStatusServico"},
                      {LayNfeCadastro, "NfeConsultaCadastro"},
                      {LayNFeCCe, "RecepcaoEvento"},
                      {LayNFeEvento, "RecepcaoEvento"},
                      {LayNFeEventoAN, "RecepcaoEvento"},
                      {LayNFeConsNFeDest, "NfeConsultaDest"},
                      {LayNFeDownloadNFe, "NfeDownloadNF"},
                      {LayNfeAutorizacao, "NfeAutorizacao"},
                      {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
                      {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"},
                      {LayDistDFeInt, "NFeDistribuicaoDFe"},
                      {LayNFCeEPEC, "EventoEPEC"},
                      {LayNFCeListagemChaves, "NFCeListagemChaves"},
                      {LayNFCeDownloadXML, "NFCeDownloadXML"},
                  });

QUINVO_CODE_PAIRS(kSchemaEventoCodes, TSchemaNFe,
                  {
                      {schCancGenerico, "e110001"},
                      {schEnvCCe, "e110110"},
                      {schcancNFe, "e110111"},
                      {schCancSubst, "e110112"},
                      {schEnvEPEC, "e110140"},
                      {schPedProrrog1, "e111500"},
                      {schPedProrrog2, "e111501"},
                      {schCanPedProrrog1, "e111502"},
                      {schCanPedProrrog2, "e111503"},
                      {schManifDestConfirmacao, "e210200"},
                      {schManifDestCiencia, "e210210"},
                      {schManifDestDesconhecimento, "e210220"},
                      {schManifDestOperNaoRealizada, "e210240"},
                      {schCompEntrega, "e110130"},
                      {schCancCompEntrega, "e110131"},
                      {schAtorInteressadoNFe, "e110150"},
                      {schInsucessoEntregaNFe, "e110192"},
                      {schCancInsucessoEntregaNFe, "e110193"},
                      {schConcFinanceira, "e110750"},
                      {schCancConcFinanceira, "e110751"},
                      {schPagIntegLibCredPresAdq, "e112110"},
                      {schImporALCZFM, "e112120"},
                      {schPerecPerdaRouboFurtoTranspContratFornec, "e112130"},
                      {schFornecNaoRealizPagAntec, "e112140"},
                      {schSolicApropCredPres, "e211110"},
                      {schDestItemConsPessoal, "e211120"},
                      {schPerecPerdaRouboFurtoTranspContratAqu, "e211124"},
                      {schAceiteDebitoApuracaoNotaCredito, "e211128"},
                      {schImobilizacaoItem, "e211130"},
                      {schSolicApropCredCombustivel, "e211140"},
                      {schSolicApropCredBensServicos, "e211150"},
                      {schManifPedTransfCredIBSSucessao, "e212110"},
                      {schManifPedTransfCredCBSSucessao, "e212120"},
                      {schAtualizacaoDataPrevisaoEntrega, "e112150"},
                      {schevVincPgto, "e110300"},
                  });
static_assert(kSchemaEventoCodes.size() == 35);
QUINVO_CODES_TO_STR(SchemaEvento, kSchemaEventoCodes)

QUINVO_CODE_PAIRS(kTipoAutorCodes, TTipoAutor,
                  {
                      {taEmpresaEmitente, "1"},
                      {taEmpresaDestinataria, "2"},
                      {taEmpresa, "3"},
                      {taFisco, "5"},
                      {taRFB, "6"},
                      {taOutros, "9"},
                      {taEmpresaSucessora, "8"},
                  });
QUINVO_CODES_OK(TipoAutor, kTipoAutorCodes)

QUINVO_CODE_PAIRS(kAutorizacaoCodes, TAutorizacao, {{taNaoPermite, "0"}, {taPermite, "1"}, {taNaoInformar, ""}});
QUINVO_CODES_OK(Autorizacao, kAutorizacaoCodes)

QUINVO_CODE_PAIRS(kTpMotivoCodes, TtpMotivo,
                  {
                      {tmNaoEncontrado, "1"},
                      {tmRecusa, "2"},
                      {tmInexistente, "3"},
                      {tmOutro, "4"},
                  });
QUINVO_CODES_OK(tpMotivo, kTpMotivoCodes)

QUINVO_CODE_PAIRS(kIndOperacaoCodes, TIndOperacao, {{ioConsultaCSC, "1"}, {ioNovoCSC, "2"}, {ioRevogaCSC, "3"}});
QUINVO_CODES_OK(IndOperacao, kIndOperacaoCodes)

}  // namespace quinvo::nfe
