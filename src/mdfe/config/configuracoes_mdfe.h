#pragma once
// Settings of the MDF-e component: the DF-e settings plus the layout
// version and the folders and storage switches of manifests and events.
#include <string>

#include "dfe/config/configuracoes.h"
#include "mdfe/codes/conversions.h"

namespace quinvo::mdfe {

class TGeralConfMDFe : public dfe::TGeralConf {
 public:
  using dfe::TGeralConf::TGeralConf;
  TVersaoMDFe VersaoDF = ve300;
  void Assign(const dfe::TGeralConf& Source) override;
};

class TArquivosConfMDFe : public dfe::TArquivosConf {
 public:
  explicit TArquivosConfMDFe(dfe::TConfiguracoes* c) : dfe::TArquivosConf(c) {}
  bool EmissaoPathMDFe = false;
  bool SalvarEvento = false;
  bool SalvarApenasMDFeProcessados = false;
  bool NormatizarMunicipios = false;
  std::string PathMDFe, PathEvento, PathArquivoMunicipios;
  void Assign(dfe::TArquivosConf& Source) override;
  // Folder of a manifest file (created when missing).
  std::string GetPathMDFe(const std::string& CNPJ = {}, const std::string& IE = {}, dfe::TDateTime Data = {});
  // Folder of an event file; with AdicionarLiteral each event type has its own.
  std::string GetPathEvento(dfe::TFiscTipoEvento tipoEvento, const std::string& CNPJ = {},
                            const std::string& IE = {}, dfe::TDateTime Data = {});
};

class TConfiguracoesMDFe : public dfe::TConfiguracoes {
 public:
  explicit TConfiguracoesMDFe(dfe::TDFeConfigOwner* AOwner);
  TGeralConfMDFe& Geral() { return static_cast<TGeralConfMDFe&>(dfe::TConfiguracoes::Geral()); }
  TArquivosConfMDFe& Arquivos() { return static_cast<TArquivosConfMDFe&>(dfe::TConfiguracoes::Arquivos()); }

 protected:
  std::unique_ptr<dfe::TGeralConf> CriarGeral() override { return std::make_unique<TGeralConfMDFe>(this); }
  std::unique_ptr<dfe::TArquivosConf> CriarArquivos() override { return std::make_unique<TArquivosConfMDFe>(this); }
};

}  // namespace quinvo::mdfe
