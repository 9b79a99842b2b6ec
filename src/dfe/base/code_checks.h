#pragma once
// Small checks the XML writers run on fields before writing them. All return
// a Boolean and never raise.
#include <string>
#include <string_view>

namespace quinvo::dfe {

bool ValidarCodigoUF(int ACodigo);
// One of the 28 state letters, case-sensitive ("EX" included).
bool EhUFValida(std::string_view AUF);
bool ValidarAnoMesChave(std::string_view AAnoMes);
bool ValidarCodigoMunicipio(int ACodigo);
bool ValidarCodigoPais(int ACodigo);
bool ValidarCodigoListaServico(int ACodigo);
// AVersao: the layout version, as 3.10 or 4.00.
bool ValidarModeloNFReferenciada(int AModelo, double AVersao);
bool ValidarNumeroRE(std::string_view ANumero);
bool ValidarNumeroDrawback(std::string_view ANumero);
bool ValidarNumeroRECOPI(std::string_view ANumero);
bool ValidarNVE(std::string_view ANVE);
bool ValidarInscricaoSuframa(std::string_view AInscricao);
bool EhNumerico(std::string_view AValor);
bool EhCNPJValido(std::string_view ACNPJ);
bool EhCPFValido(std::string_view ACPF);
bool EhCNPJouCPFValido(std::string_view ADocumento);
bool EhIEValida(std::string_view AIE, std::string_view AUF);
bool EhGTINValido(std::string_view AGTIN);
bool EhPrefixoGTINValido(std::string_view AGTIN);

// The 7-digit municipality code with its check digit, or "Codigo Invalido".
std::string CalcularCodigoMunicipioComDV(std::string_view ACodigo);
// With the flag: "7" -> "007", "12" -> "012" (digits only).
std::string AjustarNumeroLogradouro(bool AjustarTagNro, std::string_view ANumero);

}  // namespace quinvo::dfe
