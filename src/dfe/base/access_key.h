#pragma once
// The 44-character access key of the fiscal documents: state code (2),
// YYMM (4), issuer CNPJ/CPF (14, letters of an alphanumeric CNPJ kept),
// model (2), series (3), number (9), emission type (1), random code (8) and a
// modulo-11 check digit where each character weighs its code minus 48.
// Every operation that takes a key removes a prefix such as "NFe" first.
#include <string>
#include <string_view>

#include "dfe/states/date_time.h"

namespace quinvo::dfe {

// Builds the key. ACodigo -1 or 0: a code is drawn (GerarCodigoDFe of the
// number, 8 digits); any other negative code is written as 0. ADigitoExtra
// -1: the code takes 8 digits; otherwise the extra digit comes first and the
// code takes 7. The emission date goes through the state's date-time hook.
std::string GerarChaveAcesso(int AUF, std::string_view ACNPJCPF, int ASerie, TDateTime ADataEmissao,
                             int ANumero, int ATipoEmissao, int ACodigo, int AModelo = 55,
                             int ADigitoExtra = -1);

// A random code that ValidarCodigoDFe accepts.
int GerarCodigoDFe(int ANumero, int ATamanho = 8);
// True when the code differs from the number and from the forbidden values
// of its length (7 or 8).
bool ValidarCodigoDFe(int ACodigo, int ANumero, int ATamanho = 8);

// Digit over the 43 characters (prefix allowed); true only when the text
// without prefix has exactly 43 characters. The digit is computed anyway.
bool CalcularDigitoChaveAcesso(std::string_view AChave, int& Digito);
bool ValidarChaveAcesso(std::string_view AChave);

// Whether a key (without prefix) may name a file: not empty, and only digits
// and the upper-case letters an alphanumeric CNPJ brings into it, so it
// never names a path.
bool ChaveNomeiaArquivo(std::string_view AChave);

// The text from its first pair of consecutive digits on; empty when none.
std::string RemoverPrefixoChave(std::string_view AChave);

int ExtrairUFChaveAcesso(std::string_view AChave);
std::string ExtrairModeloChaveAcesso(std::string_view AChave);
int ExtrairSerieChaveAcesso(std::string_view AChave);
int ExtrairTipoEmissaoChaveAcesso(std::string_view AChave);
// Throws EConvertError when the model positions are not digits.
int ExtrairCodigoChaveAcesso(std::string_view AChave);
int ExtrairDigitoChaveAcesso(std::string_view AChave);
std::string ExtrairCNPJCPFChaveAcesso(std::string_view AChave);

// Groups of four characters separated by one blank.
std::string FormatarChaveAcesso(std::string_view AChave);
// 000.001.234
std::string FormatarNumeroDocumentoFiscal(std::string_view ANumero);
// 0000.00000001234
std::string FormatarNumeroDocumentoFiscalNFSe(std::string_view ANumero);

}  // namespace quinvo::dfe
