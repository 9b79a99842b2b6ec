#pragma once
// TFiscNFeDANFeRTC: what the tax-reform DANFE layouts read from a note, as
// flat records: regime, totals of the note, of ICMS/IPI, of IBS/CBS/IS and
// of ISSQN, one record per item with its bases, rates and values, and the
// rules that decide whether a block prints. It also owns the two number
// formats of these layouts.
#include <array>
#include <string>

#include "nfe/model/nfe_classes.h"

namespace quinvo::prints {

struct TFiscNFeDANFeRTCTributo {
  std::string Rotulo;
  double Valor = 0;
};
using TFiscNFeDANFeRTCBases = std::array<TFiscNFeDANFeRTCTributo, 4>;
// Read as three rows of two columns: 0 and 1, 2 and 3, 4 and 5.
using TFiscNFeDANFeRTCPares = std::array<TFiscNFeDANFeRTCTributo, 6>;

struct TFiscNFeDANFeRTCItem {
  std::string CST, CFOP, NCM, cClassTrib;
  TFiscNFeDANFeRTCBases Bases;
  TFiscNFeDANFeRTCPares Aliquotas, Valores;
};
struct TFiscNFeDANFeRTCEmitente {
  std::string CRT, TipoRegimeApuracao;
};
struct TFiscNFeDANFeRTCTotalNota {
  double vProd = 0, vFrete = 0, vSeg = 0, vDesc = 0, vOutro = 0, vNF = 0;
};
struct TFiscNFeDANFeRTCTotalICMSIPI {
  double vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vIPI = 0, vFCP = 0, vFCPST = 0, vICMSUFDest = 0, vFCPUFDest = 0,
         qBCMono = 0, vICMSMono = 0, qBCMonoReten = 0, vICMSMonoReten = 0;
  bool ExibeFCPDifal = false, ExibeMonofasico = false;
};
struct TFiscNFeDANFeRTCTotalIBSCBSIS {
  double vCBS = 0, vIBSUF = 0, vIBSMun = 0, vIS = 0, vIBSMono = 0, vCBSMono = 0, vIBSMonoReten = 0,
         vCBSMonoReten = 0;
  bool ExibeMonofasico = false;
};
struct TFiscNFeDANFeRTCISSQN {
  std::string IM;
  double vServ = 0, vBC = 0, vISS = 0;
  bool Exibe = false;
};

class TFiscNFeDANFeRTC {
 public:
  // A missing note raises "NFe não informada".
  explicit TFiscNFeDANFeRTC(const nfe::TNFe* ANFe);

  // The effective rate when the reduction group carries one, else the rate.
  static double AliquotaRTC(double AAliquota, const nfe::TgRed* ARed);
  static std::string FormatarValor(double AValor);        // 1.234,50
  static std::string FormatarAliquota(double AAliquota);  // 12,00% / 0,1234%
  // "3 - REGIME NORMAL", "1 - SIMPLES NACIONAL" ...
  static std::string DescricaoCRT(nfe::TCRT crt);

  TFiscNFeDANFeRTCEmitente Emitente() const;
  TFiscNFeDANFeRTCTotalNota TotalNota() const;
  TFiscNFeDANFeRTCTotalICMSIPI TotalICMSIPI() const;
  TFiscNFeDANFeRTCTotalIBSCBSIS TotalIBSCBSIS() const;
  TFiscNFeDANFeRTCISSQN ISSQN() const;
  bool ExibeFatura() const;
  bool ExibeTransporte() const;
  std::string QRCode() const;
  bool ExibeQRCode() const { return !QRCode().empty(); }
  int QuantidadeItens() const;
  TFiscNFeDANFeRTCItem Item(int AIndex) const;
  // "[NCM <ncm>] [cClassTrib <code>]", either part left out when empty.
  std::string ClassificacaoItem(int AIndex) const;

 private:
  std::string CSTItem(const nfe::TDetCollectionItem& det) const;
  const nfe::TNFe& FNFe;
};

}  // namespace quinvo::prints
