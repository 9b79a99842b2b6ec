#pragma once
// Validation of Brazilian document numbers: one component that normalises a
// document, runs the rule of its kind and reports one Portuguese message,
// and one-line routines (namespace FiscValidador) that return the message,
// empty when the document is valid.
#include <functional>
#include <string>
#include <string_view>

#include "dfe/validators/check_digit.h"
#include "platform/base/component.h"

namespace quinvo::dfe {

enum class TFiscValTipoDocto {
  docCPF,
  docCNPJ,
  docUF,
  docInscEst,
  docNumCheque,
  docPIS,
  docCEP,
  docCartaoCredito,
  docSuframa,
  docGTIN,
  docRenavam,
  docEmail,
  docCNH,
  docPrefixoGTIN,
  docCAEPF,
  docPlacaMercosul,
  docCNS,
};

using TFiscValidadorMsg = std::function<void(const std::string& Mensagem)>;

class TFiscValidador : public quinvo::TComponent {
 public:
  explicit TFiscValidador(quinvo::TComponent* AOwner = nullptr);

  // True when the normalised document satisfies the rule of TipoDocto.
  bool Validar();
  // The normalised document in the usual mask of its kind.
  std::string Formatar();

  TFiscValTipoDocto TipoDocto() const { return fsTipoDocto; }
  void SetTipoDocto(TFiscValTipoDocto value) { fsTipoDocto = value; }
  const std::string& Documento() const { return fsDocumento; }
  // A different text is stored, normalised, and MsgErro becomes
  // "Função Validar não foi chamada" until Validar runs.
  void SetDocumento(std::string_view value);
  const std::string& Complemento() const { return fsComplemento; }
  void SetComplemento(std::string_view value) { fsComplemento = std::string(value); }
  bool ExibeDigitoCorreto() const { return fsExibeDigitoCorreto; }
  void SetExibeDigitoCorreto(bool value) { fsExibeDigitoCorreto = value; }
  const std::string& IgnorarChar() const { return fsIgnorarChar; }
  void SetIgnorarChar(std::string_view value) { fsIgnorarChar = std::string(value); }
  bool AjustarTamanho() const { return fsAjustarTamanho; }
  void SetAjustarTamanho(bool value) { fsAjustarTamanho = value; }
  bool PermiteVazio() const { return fsPermiteVazio; }
  void SetPermiteVazio(bool value) { fsPermiteVazio = value; }
  bool RaiseExcept() const { return fsRaiseExcept; }
  void SetRaiseExcept(bool value) { fsRaiseExcept = value; }
  const TFiscValidadorMsg& OnMsgErro() const { return fsOnMsgErro; }
  void SetOnMsgErro(TFiscValidadorMsg value) { fsOnMsgErro = std::move(value); }

  const std::string& DoctoValidado() const { return fsDocto; }
  const std::string& MsgErro() const { return fsMsgErro; }
  TFiscCalcDigito& Modulo() { return fsModulo; }
  const std::string& DigitoCalculado() const { return fsDigitoCalculado; }

 private:
  std::string Normalizar() const;
  void ValidarCPF();
  void ValidarCNPJ();
  void ValidarUF(const std::string& uf);
  void ValidarInscEst();
  void ValidarCheque();
  void ValidarPIS();
  void ValidarCEP();
  void ValidarCartaoCredito();
  void ValidarSuframa();
  void ValidarGTIN();
  void ValidarRenavam();
  void ValidarEmail();
  void ValidarCNH();
  void ValidarPrefixoGTIN();
  void ValidarCAEPF();
  void ValidarPlaca();
  void ValidarCNS();
  void Preencher(size_t size);
  // Sets MsgErro to message, followed by separator + DigitoCalculado when
  // ExibeDigitoCorreto.
  void ErroDigito(const std::string& message, const std::string& separator);

  std::string fsIgnorarChar = "./-";
  std::string fsDocumento;
  std::string fsComplemento;
  std::string fsDocto;
  std::string fsMsgErro;
  bool fsRaiseExcept = false;
  TFiscValidadorMsg fsOnMsgErro;
  TFiscValTipoDocto fsTipoDocto = TFiscValTipoDocto::docCPF;
  bool fsPermiteVazio = false;
  bool fsAjustarTamanho = false;
  TFiscCalcDigito fsModulo;
  bool fsExibeDigitoCorreto = false;
  std::string fsDigitoCalculado;

  friend struct IERuleEngine;
};

namespace FiscValidador {

// Runs a temporary validator (no exception, empty not allowed); empty text
// when valid, else the message.
std::string ValidarDocumento(TFiscValTipoDocto ATipo, std::string_view ADocumento,
                             std::string_view AComplemento = {});
std::string ValidarCPF(std::string_view ADocumento);
std::string ValidarCNPJ(std::string_view ADocumento);
std::string ValidarIE(std::string_view AIE, std::string_view AUF);
std::string ValidarSuframa(std::string_view ASuframa);
std::string ValidarGTIN(std::string_view AGTIN);
std::string ValidarPrefixoGTIN(std::string_view AGTIN);
// More than 11 letters and digits: CNPJ, otherwise CPF.
std::string ValidarCNPJouCPF(std::string_view ADocumento);
// The letters and digits when ValidarCNPJouCPF accepts the document, else "".
std::string NormalizarCNPJouCPF(std::string_view ADocumento);
// One address or a list separated by ";", "," or "|".
std::string ValidarEmail(std::string_view AEmail);
// Modulo-11 digit of ADocto with the given multipliers, as text.
std::string Modulo11(std::string_view ADocto, int AMultIni = 2, int AMultFim = 9);

}  // namespace FiscValidador

}  // namespace quinvo::dfe
