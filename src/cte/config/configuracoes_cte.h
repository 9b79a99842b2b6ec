#pragma once
// Settings of the CT-e component: the DF-e settings with the CT-e model,
// layout version and tax-reform writing rule, and the CT-e, event and
// number-voiding folders. Their INI keys go to the section "CTe",
// enumerations as ordinals.
#include <memory>
#include <string>

#include "cte/codes/cte_conversions.h"
#include "dfe/config/configuracoes.h"
#include "dfe/config/mem_ini.h"

namespace quinvo::cte {

class TGeralConfCTe : public dfe::TGeralConf {
 public:
  using dfe::TGeralConf::TGeralConf;
  TModeloCTe ModeloDF() const { return FModeloDF; }
  // Also sets ModeloDFCodigo (57, 64 or 67).
  void SetModeloDF(TModeloCTe v);
  int ModeloDFCodigo() const { return FModeloDFCodigo; }
  TVersaoCTe VersaoDF = ve400;
  dfe::TGerargIBSCBSEgTribSN GerargIBSCBSEgTribSN = dfe::fggSomentegIBSCBS;

  void Assign(const dfe::TGeralConf& Source) override;
  void GravarIni(dfe::TMemIniFile& AIni) const override;
  void LerIni(const dfe::TMemIniFile& AIni) override;

 private:
  TModeloCTe FModeloDF = moCTe;
  int FModeloDFCodigo = 57;
};

class TArquivosConfCTe : public dfe::TArquivosConf {
 public:
  using dfe::TArquivosConf::TArquivosConf;
  bool EmissaoPathCTe = false;
  bool SalvarEvento = false;
  bool SalvarApenasCTeProcessados = false;
  bool NormatizarMunicipios = false;
  std::string PathCTe, PathInu, PathEvento, PathArquivoMunicipios;

  void Assign(dfe::TArquivosConf& Source) override;
  void GravarIni(dfe::TMemIniFile& AIni) override;
  void LerIni(const dfe::TMemIniFile& AIni) override;
  // Folder of CT-e files; Modelo 0 is the component's model.
  std::string GetPathCTe(dfe::TDateTime Data = {}, const std::string& CNPJ = {}, const std::string& IE = {},
                         int Modelo = 0);
  std::string GetPathInu(dfe::TDateTime Data = {}, const std::string& CNPJ = {}, const std::string& IE = {});
  // The "Evento" folder, with the event type's name added when the settings
  // ask for literals; created when missing.
  std::string GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ = {},
                            const std::string& IE = {}, dfe::TDateTime Data = {});
};

class TConfiguracoesCTe : public dfe::TConfiguracoes {
 public:
  explicit TConfiguracoesCTe(dfe::TDFeConfigOwner* AOwner = nullptr);
  TGeralConfCTe& Geral() { return static_cast<TGeralConfCTe&>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfCTe& Arquivos() { return static_cast<TArquivosConfCTe&>(dfe::TConfiguracoes::Arquivos()); }

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeral() override { return std::make_unique<TGeralConfCTe>(this); }
  std::unique_ptr<dfe::TArquivosConf> CriarArquivos() override { return std::make_unique<TArquivosConfCTe>(this); }
};

}  // namespace quinvo::cte
