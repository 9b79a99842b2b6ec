#pragma once
// Usual display masks of Brazilian document numbers. Formatting never
// validates: it rearranges characters and fills missing ones with "0".
#include <string>
#include <string_view>

namespace quinvo::dfe::FiscValidador {

std::string FormatarCPF(std::string_view ACPF);    // 999.999.999-99
std::string FormatarCNPJ(std::string_view ACNPJ);  // 99.999.999/9999-99, letters kept
std::string FormatarCAEPF(std::string_view ACAEPF);  // 999.999.999/999-99
// 11 letters and digits: CPF; 14: CNPJ; otherwise the input unchanged.
std::string FormatarCNPJouCPF(std::string_view ADocumento);
std::string FormatarPlaca(std::string_view APlaca);    // ABC-1D23
std::string FormatarCheque(std::string_view ACheque);  // 999999-9
std::string FormatarPIS(std::string_view APIS);        // 99.99999.999.9
std::string FormatarCEP(std::string_view ACEP);        // 99999-999
std::string FormatarCEPInt(int ACEP);
std::string FormatarSUFRAMA(std::string_view ASuframa);
// "ISENTO" unchanged; otherwise the letters and digits in the state's mask.
std::string FormatarIE(std::string_view AIE, std::string_view AUF);
std::string MascaraIE(std::string_view AIE, std::string_view AUF);
std::string FormatarFone(std::string_view AFone, std::string_view ADDDPadrao = {});
// Each "*" of the mask takes the next character of the text from its end
// ("0" once the text is used up); other mask characters are copied.
std::string AplicarMascaraNumerica(std::string_view ANumValue, std::string_view AMascara);

}  // namespace quinvo::dfe::FiscValidador
