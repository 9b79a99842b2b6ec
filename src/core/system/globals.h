#pragma once
// The program-wide texts and numbers of the current company, user and
// session that forms and data modules read and set.
#include <cstdint>
#include <string>

namespace quinvo {

// The chosen company's row joined by "|" (read with ExtraiCampo).
inline std::string TextoEmpresa;
// The main form's customization string (six columns joined by "|").
inline std::string TextoCustomizacaoMenu;
inline int CodEmpresaAtual = 0;
inline int CRTEmpresa = 1;
// Name of the logged-in user; empty when nobody is logged in.
inline std::string UsuarioLogado;
// The stored password value of the logged-in user (key of the rights).
inline std::string SenhaUsuarioLogado;
inline int IDPKUsuarioLogado = 0;
inline int IdDistribuidoraUsuario = 0;
// The logged user's client consultation: 1 restricted, 0 free.
inline int ConsultaRestritaUsuario = 0;
// Name of the module opened last.
inline std::string ModuloAtual;
// Origin tag set before a shared form is opened (the incoming-invoice
// screen keeps the partner kind of its entry in it).
inline std::string Origem;
// The working month and year of the registers (today's at start-up and when
// the main menu opens the incoming invoices).
inline int MesReferencia = 0;
inline int AnoReferencia = 0;
// The current year: the start-up and the main menu set it to today's; the
// editions list by it (the contract listing's year).
inline std::uint16_t AnoAtual = 0;
// Set to 1 by the OK button of a lookup dialog; callers that need a
// confirmation set it to 0 before showing the dialog.
inline int LocalizacaoConfirmada = 0;
// Set to 1 by the OK of a small dialog (the sale's item, discount and list
// dialogs, the product registry's dialogs, ...); its opener sets it to 0
// before showing the dialog and acts only when it is 1 afterwards.
inline int RetornoDialogo = 0;
// The small modal dialogs of the sales wizard's item commands (the EFD
// details of an item, ...): cleared by the dialog when it is shown, set to 1
// by its OK; the opener acts only when it is 1 after the dialog closed.
inline int DialogoConfirmado = 0;
// The municipality name the client registry hands to the municipality-code
// dialog.
inline std::string MunicipioConsulta;
// The column chosen in a print menu's "Ordenado por" list; shared by every
// print menu, so it keeps its last value between menus.
inline std::string CampoOrdem;
// The transport mode of the sale being mailed ("RETIRA", "O PRÓPRIO",
// "NOSSO CARRO", ... or a carrier), read by the send-mail form.
inline std::string TransporteVenda;
// The printer the user chose for the voucher coupon.
inline std::string NomeImpressoraCupom;
// The tag a caller sets before opening a shared dialog ("CP", "CPLG", ...).
inline std::string OrigemChamada;
// "C:\Quinvo\XMLNFe\".
inline std::string PastaXMLNFe = "C:\\Quinvo\\XMLNFe\\";

}  // namespace quinvo
