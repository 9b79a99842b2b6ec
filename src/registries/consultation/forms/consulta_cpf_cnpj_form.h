#pragma once
// "Consultar CPF/CNPJ": asks the state taxpayer registry about the document
// typed in the client or carrier registry form, shows the answer and copies
// its first record into the registry ("Atualizar Cadastro").
#include <functional>
#include <string>

#include "nfe/component/fisc_nfe.h"
#include "platform/db/connection.h"
#include "platform/ui/vcl.h"
#include "registries/consultation/data/taxpayer_consultation.h"

namespace quinvo::registries {

class TConsultaCPFCNPJForm : public ui::TForm {
 public:
  // The NF-e component, set up for a consultation (the fiscal module's
  // general configuration and the company's certificate choice). While it
  // is not set "Consultar" reports the component missing.
  static inline std::function<nfe::TFiscNFe*()> ComponenteNFe;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TLabel* Label1;
  ui::TMemo* Memo1;
  ui::TButton* SpeedButton1;  // "Consultar"
  ui::TButton* SpeedButton2;  // "Atualizar Cadastro"

  // The record written by "Atualizar Cadastro" (0 until then).
  int CodigoAtualizado() const { return atualizado_; }

 protected:
  // `doc` and `uf` are the registry form's boxes; `auditoria` writes the
  // audit rows under the registry form's caption.
  TConsultaCPFCNPJForm(TComponent* owner, std::string_view name, db::Connection& conn, DocumentoConsultado doc,
                       std::string uf, AuditoriaConsulta auditoria);
  virtual int Grava(const nfe::TInfCadCollectionItem& registro) = 0;
  db::Connection& conn_;
  DocumentoConsultado doc_;
  AuditoriaConsulta auditoria_;

 private:
  void Consultar();
  void Atualizar();
  std::string uf_;
  nfe::TFiscNFe* nfe_ = nullptr;
  int atualizado_ = 0;
};

class TCadClientesConsultaCPFCNPJForm1 : public TConsultaCPFCNPJForm {
 public:
  TCadClientesConsultaCPFCNPJForm1(TComponent* owner, db::Connection& conn, DocumentoConsultado doc, std::string uf,
                                   AuditoriaConsulta auditoria);

 protected:
  int Grava(const nfe::TInfCadCollectionItem& registro) override;
};
inline TCadClientesConsultaCPFCNPJForm1* CadClientesConsultaCPFCNPJForm1 = nullptr;

class TCadTransportadorasConsultaCPFCNPJForm1 : public TConsultaCPFCNPJForm {
 public:
  TCadTransportadorasConsultaCPFCNPJForm1(TComponent* owner, db::Connection& conn, DocumentoConsultado doc,
                                          std::string uf, AuditoriaConsulta auditoria);

 protected:
  int Grava(const nfe::TInfCadCollectionItem& registro) override;
};
inline TCadTransportadorasConsultaCPFCNPJForm1* CadTransportadorasConsultaCPFCNPJForm1 = nullptr;

}  // namespace quinvo::registries
