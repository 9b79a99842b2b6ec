/*
 * Extends the generic DF-e settings with those of the NF-e, in three classes that each derive from
 * their DF-e counterpart. TConfiguracoesNFe builds the derived general and file settings in its
 * factory overrides and hides the base accessors with ones that return the derived types. Values
 * that need normalising or a companion field sit behind setters; the rest are plain public fields
 * with defaults.
 */
#pragma once
// Settings of the NF-e component: the DF-e settings plus model, layout,
// NFC-e token, QR-code version, writer options and document folders.
#include <string>

#include "dfe/config/configuracoes.h"
#include "nfe/codes/nfe_types.h"

namespace quinvo::nfe {

using dfe::TDateTime;

class TGeralConfNFe : public dfe::TGeralConf {
 public:
  using dfe::TGeralConf::TGeralConf;
  TModeloDF ModeloDF() const { return FModeloDF; }
  void SetModeloDF(TModeloDF v);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }
  TVersaoDF VersaoDF = TVersaoDF::ve400;
  bool AtualizarXMLCancelado = false;
  const std::string& IdCSC() const { return FIdCSC; }
  void SetIdCSC(const std::string& v);
  const std::string& CSC() const { return FCSC; }
  void SetCSC(const std::string& v);
  TVersaoQrCode VersaoQRCode = TVersaoQrCode::veqr200;
  bool CamposFatObrigatorios = true;
  TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
  TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
  dfe::TGerargIBSCBSEgTribSN GerargIBSCBSEgTribSN = dfe::fggSomentegIBSCBS;
  void Assign(const dfe::TGeralConf& Source) override;

 private:
  TModeloDF FModeloDF = TModeloDF::moNFe;
  // Numeric form of FModeloDF, written only by SetModeloDF; the two defaults here must be kept
  // matching by hand.
  int FModeloDFCodigo = 55;
  // Both stay empty until set; SetIdCSC then stores at least six digits and SetCSC a text trimmed
  // at both ends.
  std::string FIdCSC, FCSC;
};

class TArquivosConfNFe : public dfe::TArquivosConf {
 public:
  TArquivosConfNFe(dfe::TConfiguracoes* c) : dfe::TArquivosConf(c) {}
  bool EmissaoPathNFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasNFeProcessadas = false;
  bool NormatizarMunicipios = false;
  std::string PathNFe, PathInu, PathEvento, PathArquivoMunicipios;
  // The source is not const here, unlike in TGeralConfNFe, because the signature has to match the
  // base method it overrides.
  void Assign(dfe::TArquivosConf& Source) override;
  std::string GetPathNFe(TDateTime Data = {}, const std::string& CNPJ = {}, const std::string& IE = {},
                         int Modelo = 0);
  std::string GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ = {},
                            const std::string& IE = {}, TDateTime Data = {});
  std::string GetPathInu(const std::string& CNPJ = {}, const std::string& IE = {}, int AModelo = 0);
};

class TConfiguracoesNFe : public dfe::TConfiguracoes {
 public:
  explicit TConfiguracoesNFe(dfe::TDFeConfigOwner* AOwner);
  // The static_cast is unchecked: it holds only while the object kept by the base is the one
  // CriarGeral makes. The same goes for Arquivos and CriarArquivos.
  TGeralConfNFe& Geral() { return static_cast<TGeralConfNFe&>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfNFe& Arquivos() { return static_cast<TArquivosConfNFe&>(dfe::TConfiguracoes::Arquivos()); }

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeral() override { return std::make_unique<TGeralConfNFe>(this); }
  std::unique_ptr<dfe::TArquivosConf> CriarArquivos() override { return std::make_unique<TArquivosConfNFe>(this); }
};

}  // namespace quinvo::nfe
