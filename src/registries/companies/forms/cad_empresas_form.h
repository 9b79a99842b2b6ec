#pragma once
// "Cadastro da Emitente": the issuing companies one at a time, in table
// order, with every fiscal, document, certificate and print setting, the
// embedded forms of the companion rows and the monthly re-filing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"
#include "registries/common/record_cursor.h"
#include "registries/companies/forms/company_subforms.h"
#include "registries/companies/forms/xml_archive_form.h"

namespace quinvo::registries {

class TCadEmpresasForm1 : public ui::TForm {
 public:
  // `conn` holds the company tables (the main connection by default).
  explicit TCadEmpresasForm1(TComponent* owner, db::Connection* conn = nullptr);

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* Panel14;
  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabEmitente;
  ui::TTabSheet* TabWebServiceSefaz;
  ui::TTabSheet* TabPrefeitura;
  ui::TTabSheet* TabNFSeNacional;
  ui::TTabSheet* TabFTP;
  ui::TPageControl* PageControl3;  // "Emitente"
  ui::TTabSheet* TabDadosCadastrais;
  ui::TTabSheet* TabCNAESecundario;
  ui::TTabSheet* TabEnderecosExtras;
  ui::TPageControl* PageControl2;  // "Web Service Sefaz"
  ui::TTabSheet* TabConfigAmbiente;
  ui::TTabSheet* TabReformaTributaria;
  ui::TTabSheet* TabConfigNFe;
  ui::TTabSheet* TabConfigDetalhes;
  ui::TPageControl* PageControl5;
  ui::TTabSheet* TabRegimeIBSCBSSN;
  ui::TPageControl* PageControl4;  // "Diretório FTP"
  ui::TTabSheet* TabBackupBD;
  ui::TTabSheet* TabXMLNFe;
  ui::TCheckBox* CheckBox1;  // "Emitente Padrão"
  ui::TCheckBox* CheckBox2;  // the accountant's permission
  ui::TButton* SpeedButton1;   // "Ajustar XML nas pastas"
  ui::TSpeedButton* SpeedButton9;  // the address from the CEP (a picture only)
  ui::TButton* SpeedButton10;  // the automatic PIS/COFINS CST
  ui::TButton* SpeedButtonCredSN;
  ui::TButton* SpeedButtonLogoDanfe;
  ui::TButton* SpeedButtonLogoOrcPed;
  ui::TButton* SpeedButtonLogoPref;
  ui::TButton* SpeedButtonCertificado;  // the A1 certificate from its file
  ui::TButton* BtnVoltar;
  ui::TButton* BtnAvancar;
  ui::TButton* BtnGravar;
  ui::TButton* BtnNovo;

  // The boxes by their names ("Edit1", "ComboBox27").
  ui::TEdit* Edit(int n) const;
  ui::TComboBox* Combo(int n) const;
  // The box of a CadEmpresas column (nullptr for none).
  ui::TWinControl* CaixaDaColuna(const std::string& coluna) const;

  int CodEmpresaAtual() const { return cod_atual_; }
  bool NovaEmpresa() const { return novo_; }
  int CSTAutomatica() const { return cst_auto_; }

  // The PIS/COFINS CST dialog of the sales, without its "repeat on every
  // product" box, on the CST given (0: none chosen); answers the text of its
  // list as it closed. The sales fill it when their code is in the program
  // (sales/items/forms/tax_code_dialogs.cpp); while it is empty no CST is
  // chosen.
  static inline std::function<std::string(int cst)> EscolheCSTPISCOFINS;

 private:
  void CriaCaixas();
  void Recarrega(int manter = 0);
  void Navegar();
  void Gravar();
  void Novo();
  void MudouAba(ui::TPageControl* origem);
  // Embeds the forms of the tabs open; `da_carga`: after a company load.
  void AbreSubformularios(bool da_carga);
  void SegueEmpresa();
  void FechaForm();
  void Embute(ui::TForm* form, ui::TTabSheet* aba);
  void ConsultaCEPEmpresa();
  void SaiuMunicipio();
  void EscolheLogo(ui::TEdit* destino);
  void EscolheCertificado();
  void CSTAutomaticaClick();
  void CredSNClick();
  void AjustaXML();
  void AjustaCamposModeloReport();
  void MudouRegime();
  void MudouCertificado();
  void MudouModalidade();
  void LeRegime();

  db::Connection* conn_;
  CursorRegistros linhas_;  // CodEmpresa in table order
  int cod_atual_ = 0;
  bool novo_ = false;
  int cst_auto_ = 0;
  bool carregando_ = false;
  std::map<std::string, db::Value> linha_;  // the stored row shown
  std::map<std::string, ui::TWinControl*> por_nome_;
  std::map<std::string, ui::TWinControl*> por_coluna_;
  std::vector<ui::TControl*> so_fortes_;  // enabled only with "Fortes Report"
  std::map<ui::TControl*, ui::TLabel*> rotulos_;  // the caption above each box
  // Enables or disables a box together with its caption.
  void Habilita(ui::TControl* caixa, bool sim);
  TCadEmpresasNFSeNacionalForm1* nacional_ = nullptr;
  TCadEmpresasCNAESecundarioForm1* cnae_ = nullptr;
  TCadEmpresasEndExtrasForm1* enderecos_ = nullptr;
  TCadEmpresasDirVirtualForm1* arquivo_xml_ = nullptr;
  TCadEmpresasDirVirtualBKPForm1* arquivo_bkp_ = nullptr;
};
inline TCadEmpresasForm1* CadEmpresasForm1 = nullptr;

}  // namespace quinvo::registries
