#pragma once
// Code tables of the MDF-e (model 58): the enumerations only the manifest
// uses, each with its code text of the published layout. Reading an unknown
// code never raises: it gives the first value of the table with ok false.
// The enumerations shared with the other documents live in dfe/codes.
#include <cstdint>
#include <string>
#include <string_view>

#include "dfe/codes/code_table.h"
#include "dfe/codes/conversions.h"

namespace quinvo::mdfe {

using dfe::TFiscTipoEvento;
using dfe::TIndicador;

enum TVersaoMDFe : uint8_t { ve100, ve300 };

enum TLayOutMDFe : uint8_t {
  LayMDFeRecepcao,
  LayMDFeRetRecepcao,
  LayMDFeConsulta,
  LayMDFeStatusServico,
  LayMDFeEvento,
  LayMDFeConsNaoEnc,
  LayMDFeDistDFeInt,
  LayMDFeRecepcaoSinc,
  LayMDFeURLQRCode,
  LayURLConsultaMDFe
};

enum TSchemaMDFe : uint8_t {
  schErro,
  schMDFe,
  schEventoMDFe,
  schconsReciMDFe,
  schconsSitMDFe,
  schconsStatServMDFe,
  schmdfeModalAereo,
  schmdfeModalAquaviario,
  schmdfeModalFerroviario,
  schmdfeModalRodoviario,
  schevCancMDFe,
  schevEncMDFe,
  schevIncCondutorMDFe,
  schdistDFeInt,
  schconsMDFeNaoEnc,
  schevInclusaoDFeMDFe,
  schevPagtoOperMDFe,
  schevConfirmaServMDFe,
  schevAlteracaoPagtoServMDFe
};

enum TStatusFiscMDFe : uint8_t {
  stMDFeIdle,
  stMDFeStatusServico,
  stMDFeRecepcao,
  stMDFeRetRecepcao,
  stMDFeConsulta,
  stMDFeRecibo,
  stMDFeEmail,
  stMDFeEvento,
  stMDFeDistDFeInt,
  stMDFeEnvioWebService
};

enum TTpEmitenteMDFe : uint8_t { teTransportadora, teTranspCargaPropria, teTranspCTeGlobalizado };
enum TModalMDFe : uint8_t { moRodoviario, moAereo, moAquaviario, moFerroviario };
enum TTransportadorMDFe : uint8_t { ttNenhum, ttETC, ttTAC, ttCTC };
enum TRspSegMDFe : uint8_t { rsEmitente, rsTomadorServico };
enum TCarga : uint8_t {
  tcGranelSolido,
  tcGranelLiquido,
  tcFrigorificada,
  tcConteinerizada,
  tcCargaGeral,
  tcNeogranel,
  tcPerigosaGranelSolido,
  tcPerigosaGranelLiquido,
  tcPerigosaCargaFrigorificada,
  tcPerigosaConteinerizada,
  tcPerigosaCargaGeral,
  tcGranelPressurizada
};
enum TIndPag : uint8_t { ipVista, ipPrazo };
enum TComp : uint8_t { tcValePedagio, tcImpostos, tcDespesas, tcFrete, tcOutros };
enum TtpValePed : uint8_t { tvpNenhum, tvpTAG, tvpCupom, tvpCartao, tvpLeituraPlaca };
enum TcategCombVeic : uint8_t {
  tcNenhum,
  tcVeicCom2Eixos,
  tcVeicCom3Eixos,
  tcVeicCom4Eixos,
  tcVeicCom5Eixos,
  tcVeicCom6Eixos,
  tcVeicCom7Eixos,
  tcVeicCom8Eixos,
  tcVeicCom9Eixos,
  tcVeicCom10Eixos,
  tcVeicComAcima10Eixos
};
enum TtpAntecip : uint8_t { taNenhum, taNaoPermiteAntecipar, taPermiteAntecipar, taPermiteAnteciparComConfirmacao };

// The tables: codes read without regard to letter case, the first row is
// the value of an unknown code.
QUINVO_CODE_PAIRS(kTpEmitenteCodes, TTpEmitenteMDFe,
                  {{teTransportadora, "1"}, {teTranspCargaPropria, "2"}, {teTranspCTeGlobalizado, "3"}});
QUINVO_CODE_PAIRS(kModalCodes, TModalMDFe,
                  {{moRodoviario, "1"}, {moAereo, "2"}, {moAquaviario, "3"}, {moFerroviario, "4"}});
QUINVO_CODE_PAIRS(kTransportadorCodes, TTransportadorMDFe,
                  {{ttNenhum, "0"}, {ttETC, "1"}, {ttTAC, "2"}, {ttCTC, "3"}});
QUINVO_CODE_PAIRS(kRspSegCodes, TRspSegMDFe,
                  {{rsEmitente, "1", "EMITENTE"}, {rsTomadorServico, "2", "TOMADOR SERVICO"}});
QUINVO_CODE_PAIRS(kCargaCodes, TCarga,
                  {{tcGranelSolido, "01"},
                   {tcGranelLiquido, "02"},
                   {tcFrigorificada, "03"},
                   {tcConteinerizada, "04"},
                   {tcCargaGeral, "05"},
                   {tcNeogranel, "06"},
                   {tcPerigosaGranelSolido, "07"},
                   {tcPerigosaGranelLiquido, "08"},
                   {tcPerigosaCargaFrigorificada, "09"},
                   {tcPerigosaConteinerizada, "10"},
                   {tcPerigosaCargaGeral, "11"},
                   {tcGranelPressurizada, "12"}});
QUINVO_CODE_PAIRS(kIndPagCodes, TIndPag, {{ipVista, "0"}, {ipPrazo, "1"}});
QUINVO_CODE_PAIRS(kCompCodes, TComp,
                  {{tcValePedagio, "01"}, {tcImpostos, "02"}, {tcDespesas, "03"}, {tcFrete, "04"}, {tcOutros, "99"}});
QUINVO_CODE_PAIRS(kTpValePedCodes, TtpValePed,
                  {{tvpNenhum, ""}, {tvpTAG, "01"}, {tvpCupom, "02"}, {tvpCartao, "03"}, {tvpLeituraPlaca, "04"}});
// The codes skip 01, 03, 05 and 09.
QUINVO_CODE_PAIRS(kCategCombVeicCodes, TcategCombVeic,
                  {{tcNenhum, ""},
                   {tcVeicCom2Eixos, "02"},
                   {tcVeicCom3Eixos, "04"},
                   {tcVeicCom4Eixos, "06"},
                   {tcVeicCom5Eixos, "07"},
                   {tcVeicCom6Eixos, "08"},
                   {tcVeicCom7Eixos, "10"},
                   {tcVeicCom8Eixos, "11"},
                   {tcVeicCom9Eixos, "12"},
                   {tcVeicCom10Eixos, "13"},
                   {tcVeicComAcima10Eixos, "14"}});
QUINVO_CODE_PAIRS(kTpAntecipCodes, TtpAntecip,
                  {{taNenhum, ""},
                   {taNaoPermiteAntecipar, "0"},
                   {taPermiteAntecipar, "1"},
                   {taPermiteAnteciparComConfirmacao, "2"}});
// The manifest's own table of the high-performance indicator: "no" is the
// empty text here (the shared indicator table writes "0").
QUINVO_CODE_PAIRS(kIndAltoDesempCodes, TIndicador, {{dfe::tiSim, "1"}, {dfe::tiNao, ""}});

QUINVO_CODES_OK(TpEmitenteMDFe, kTpEmitenteCodes)
QUINVO_CODES_OK(ModalMDFe, kModalCodes)
QUINVO_CODES_OK(TransportadorMDFe, kTransportadorCodes)
QUINVO_CODES_OK(RspSegMDFe, kRspSegCodes)
QUINVO_CODE_TEXT(RspSegMDFeToTexto, kRspSegCodes)
QUINVO_CODES_OK(Carga, kCargaCodes)
QUINVO_CODES_OK(IndPag, kIndPagCodes)
QUINVO_CODES_OK(Comp, kCompCodes)
QUINVO_CODES_OK(tpValePed, kTpValePedCodes)
QUINVO_CODES_OK(categCombVeic, kCategCombVeicCodes)
QUINVO_CODES_OK(tpAntecip, kTpAntecipCodes)
QUINVO_CODES_OK(IndAltoDesemp, kIndAltoDesempCodes)

// Layout version: "1.00" / 1 and "3.00" / 3.
std::string VersaoMDFeToStr(TVersaoMDFe v);
// Exactly 1 or 3 (no tolerance); any other number gives ve100 with ok false.
TVersaoMDFe DblToVersaoMDFe(bool& ok, double d);
// 1, 3; 0 for a value outside the enumeration.
double VersaoMDFeToDbl(TVersaoMDFe v);
// The versaoModal of the modal group: the layout's text for any of the four
// modals, empty otherwise.
std::string VersaoModalMDFeToStr(TVersaoMDFe v, TModalMDFe modal);

// Endpoint-table service name of a layout (empty for the two URL entries)
// and back (any case; unknown: LayMDFeRecepcao with ok false).
std::string LayOutMDFeToServico(TLayOutMDFe l);
TLayOutMDFe ServicoToLayOutMDFe(bool& ok, std::string_view servico);
// Schema validating the request of a layout (schErro for the URL entries).
TSchemaMDFe LayOutMDFeToSchema(TLayOutMDFe l);
// The schema file's base name: the value's name without "sch".
std::string SchemaMDFeToStr(TSchemaMDFe s);

// MDF-e event code to the shared event type (unknown: teNaoMapeado, ok
// false). The other direction is dfe::TipoEventoToStr.
TFiscTipoEvento StrToTipoEvento(bool& ok, std::string_view codigo);
// Registers StrToTipoEvento as the converter of the family "MDFe" (also
// done when the program starts; calling again does nothing).
void RegistrarConversorEventosMDFe();

}  // namespace quinvo::mdfe
