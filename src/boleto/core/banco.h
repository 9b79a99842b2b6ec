#pragma once
// The bank selector: owns exactly one layout object, created when
// TipoCobranca changes, and forwards every bank question to it.
#include <memory>
#include <string>

#include "boleto/core/banco_class.h"

namespace quinvo::boleto {

class TFiscBoleto;

// Identity of a selector value: the layout class it names and the bank.
struct TFiscIdentidadeBanco {
  TFiscTipoCobranca TipoCobranca;
  const char* Classe;
  int Numero;
  int Digito;
  int Correspondente;
};
const TFiscIdentidadeBanco& IdentidadeBanco(TFiscTipoCobranca tipo);

// A whole number read from a file's text as the platform's conversion reads
// it (blanks around it let go); anything else raises its conversion error.
int InteiroDoTextoBoleto(const std::string& texto);

// Selector value of a bank number read from a return file (the carteira
// tells the arrangements of banks 637 and 643 apart).
TFiscTipoCobranca TipoCobrancaDoNumero(int numero, const std::string& carteira);

// The layouts a build carries: the bank folder installs its factory, which
// answers null for a value it does not carry.
using TFiscFabricaBancos = std::unique_ptr<TFiscBancoClass> (*)(TFiscTipoCobranca tipo, TFiscBanco* owner);
void DefinirFabricaBancos(TFiscFabricaBancos fabrica);

class TFiscBanco {
 public:
  explicit TFiscBanco(TFiscBoleto* owner);

  TFiscBoleto* Owner() const { return fOwner; }
  TFiscTipoCobranca TipoCobranca() const { return fTipoCobranca; }
  void SetTipoCobranca(TFiscTipoCobranca value);
  TFiscBancoClass& BancoClass() const { return *fBancoClass; }
  // Test seam and bank Parts to come: a layout built elsewhere.
  void DefinirBancoClass(std::unique_ptr<TFiscBancoClass> layout) { fBancoClass = std::move(layout); }

  int Numero() const { return fBancoClass->Numero; }
  int Digito() const { return fBancoClass->Digito; }
  const std::string& Nome() const { return fBancoClass->Nome; }
  int NumeroCorrespondente() const { return fBancoClass->NumeroCorrespondente; }

  std::string MontarCodigoBarras(const TFiscTitulo& titulo) { return fBancoClass->MontarCodigoBarras(titulo); }
  std::string MontarLinhaDigitavel(const std::string& codigoBarras, const TFiscTitulo* titulo) {
    return fBancoClass->MontarLinhaDigitavel(codigoBarras, titulo);
  }
  std::string CalcularNomeArquivoRemessa() { return fBancoClass->CalcularNomeArquivoRemessa(); }
  std::string CalcularDigitoVerificador(const TFiscTitulo& titulo) {
    return fBancoClass->CalcularDigitoVerificador(titulo);
  }
  std::string TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
    return fBancoClass->TipoOcorrenciaToDescricao(tipo);
  }
  // The typed line of a 44-digit barcode, digits only (47).
  std::string ConverterCodigoBarrasITF25ParaLinhaDigitavel(const std::string& codigoBarras);

  // Place of payment: a caller's text, else the bank's own (kept once read,
  // and dropped on a bank change while it is still that bank's default).
  const std::string& LocalPagamento();
  // Stored without trailing blanks and control characters.
  void SetLocalPagamento(const std::string& valor);
  // The "CIP" text some layouts print.
  std::string CIP;

 private:
  TFiscBoleto* fOwner;
  TFiscTipoCobranca fTipoCobranca = TFiscTipoCobranca::cobNenhum;
  std::unique_ptr<TFiscBancoClass> fBancoClass;
  std::string fLocalPagamento;
};

}  // namespace quinvo::boleto
