#pragma once
// The NF-e issue page of the sales wizard ("Detalhes NFe"): the finality,
// the referenced documents, the credit and debit kinds; "Gerar XML" builds,
// signs, stores and validates the NF-e of the sale, "Visualizar Danfe"
// previews it and "Enviar p/ SEFAZ" sends it and hands key, protocol and
// status to the sale posting.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/venda_nfe.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/vcl.h"

namespace quinvo::nfe {
class TFiscNFe;
}
namespace quinvo::db {
class Connection;
}

namespace quinvo::invoicing {

// What the page runs on the fiscal data module and the work data module:
// the configuration of the module's NF-e component before a build, the
// connectivity check before a send, the local work file.
void ConfiguraNFeDoModulo();
bool InternetDoModulo();
db::Connection* TrabalhoDoModulo();

class TVendasWebServiceNFeForm1 : public ui::TForm {
 public:
  explicit TVendasWebServiceNFeForm1(TComponent* owner);

  ui::TGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4, *GroupBox5, *GroupBox6;
  ui::TLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label8;
  ui::TComboBox *ComboBox1, *ComboBox2;
  ui::TPanel* Panel_Fin_DebCred;  // "Tipos de Crédito"/"Tipos de Débito" and ComboBox2
  ui::TCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
  ui::TEdit *Edit1, *Edit2, *Edit3, *Edit4;
  ui::TBitBtn* BitBtn1;
  // The referenced documents and the keys paid in advance, one row each.
  ui::TStringGrid *DBGrid1, *DBGrid2;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButtonConsultar;
  ui::TPageControl* PageControl1;
  ui::TTabSheet *TabRespostas, *TabXMLResposta;
  ui::TMemo *MemoResp, *MemoXMLResposta;
  ui::TTimer* Timer1;

  // The wizard's buttons the page switches (any may be missing).
  struct Assistente {
    ui::TControl* Cancelar = nullptr;  // "CANCELAR OPERAÇÃO"
    ui::TControl* Voltar = nullptr;
    ui::TControl* Avancar = nullptr;
    ui::TControl* Concluir = nullptr;
    std::function<void(bool)> Menus;  // the wizard's "Cadastros" and "Diversos"
  } assistente;

  // The sale to build: the wizard's pages and work tables.
  std::function<VendaNFe()> MontarVenda = VendaDoAssistente;
  // The component (the fiscal data module's unless set) and its
  // configuration before a build.
  nfe::TFiscNFe* componente = nullptr;
  std::function<void()> Configurar = ConfiguraNFeDoModulo;
  std::function<bool()> VerificarInternet = InternetDoModulo;
  // Today for the folders and the reference rule (tests move it).
  std::function<Date()> Hoje;

  // The work file that keeps the referenced documents (table NFRef).
  std::function<db::Connection*()> BaseTrabalho = TrabalhoDoModulo;
  // The referenced documents (a copy of the work table NFRef) and the keys
  // paid in advance.
  std::vector<std::pair<int, std::string>> NFRef;
  std::vector<std::string> NFAntecPagto;
  // Handed to the posting.
  int StatusRetornoNFe = 0;
  std::string PastaXMLEmpresa, ArquivoXMLNFe;
  // Failures of the copy into the company folder (after its retries).
  std::string ErroCopia;

  void LimparArquivos();
  void ExibirXMLResposta(ui::TMemo* memo);
  void FormShowPagina();
  void ComboBox1Click();
  void ComboBox2Click();
  void Edit1Saida();
  void Lancar();
  void GerarXML();
  void VisualizarDanfe();
  void EnviarSEFAZ();
  void ConsultarProtocolo();

 private:
  void LigaAoAssistente(TComponent* dono);
  nfe::TFiscNFe& Comp();
  void Habilita(ui::TControl* c, bool v);
  void BotoesAcao(bool gerar, bool danfe, bool enviar);
  void AssistenteLiberado(bool liberado);
  void AposAutorizacao();
  // The wizard to the front and this page above what shares its panel.
  void PrimeiroPlano();
  bool CopiaXMLEmpresa();
  void AtualizaListas();
  void CentraTipos();
  db::Connection* Trabalho() const;
  void GuardaNFRef();
  void GuardaNFAntecPagto();
  bool piscando_ = false;
  bool autorizada_ = false;
  // The component holds the document the last "Gerar XML" finished (written
  // and, unless a pre-NF-e, validated); a failed or new build clears it.
  bool xml_pronto_ = false;
};

inline TVendasWebServiceNFeForm1* VendasWebServiceNFeForm1 = nullptr;

// Fills the sale slot of the wizard's NF-e page.
void RegistraPaginaNFe();

}  // namespace quinvo::invoicing
