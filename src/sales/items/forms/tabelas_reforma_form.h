#pragma once
// "Tabelas CST, IBS, CBS e Créd. Pres.": the three reference tables of the
// tax reform (IBS/CBS CSTs, cClassTrib classifications and cCredPres
// presumed credits), the stored versions of the last two with the one in
// force, a forced download of each, and the deletion of a version.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/db/dbctrls.h"
#include "sales/items/forms/item_dialog.h"

namespace quinvo::sales {

class TVendasTabelasCSTIBSCBSCredPresForm1 : public TDialogoVenda {
 public:
  explicit TVendasTabelasCSTIBSCBSCredPresForm1(TComponent* owner);
  ~TVendasTabelasCSTIBSCBSCredPresForm1() override;

  // The refreshes a forced download runs (default: the start-up refreshes
  // of the maker's file store).
  static inline std::function<void()> AtualizaCST, AtualizaClassTrib, AtualizaCredPres;
  // The portal documents the link labels open (settings).
  static inline std::string EnderecoTabelaClassTrib = "https://www.nfe.fazenda.gov.br/portal/exibirArquivo.aspx?conteudo=";
  static inline std::string EnderecoTabelaCredPres = "https://www.nfe.fazenda.gov.br/portal/exibirArquivo.aspx?conteudo=";
  // Opens an address in the browser (default: the desktop's).
  static inline std::function<void(const std::string&)> AbreEndereco;

  // One versioned table's tab.
  struct AbaVersoes {
    ui::TTabSheet* aba = nullptr;
    ui::TComboBox* versao = nullptr;  // DBLookupComboBox_ClasTrib / _CredPres
    ui::TSpeedButton *excluir = nullptr, *baixar = nullptr, *gravar = nullptr;
    ui::TCheckBox* vigente = nullptr;
    ui::TLabel* link = nullptr;
    ui::TDBGrid* grade = nullptr;
    ui::TDataSource* fonte = nullptr;
    std::vector<int> ids;  // the version of each entry of `versao`
    // Table names.
    const char* tabela_versao;
    const char* tabela;
    const char* coluna_versao;
    bool so_nfe;  // only the rows valid for the NF-e (indNFe "1")
  };

  ui::TPageControl* PageControl1;
  ui::TTabSheet* TabSheet1;
  ui::TDBGrid* DBGrid_CST;
  ui::TDataSource* DataSource_CST;
  ui::TSpeedButton* SpeedButton_Baixar_CST;
  ui::TLabel* Label_CST_Link;
  AbaVersoes ClasTrib, CredPres;

  // The texts of a version list: "versão | dd/mm/yyyy | Vigente: S" (N when not in force).
  static std::string VersaoExibicao(const std::string& versao, const DateTime& criacao, const std::string& vigente);

  void MudaAba();
  void EscolheVersao(AbaVersoes& a);
  void GravaVigente(AbaVersoes& a);
  void ExcluiVersao(AbaVersoes& a);
  void Baixa(AbaVersoes* a);  // nullptr: the CST table

 private:
  void CriaAba(AbaVersoes& a, std::string_view sufixo, const char* titulo, const char* rotulo,
               const std::vector<std::pair<const char*, const char*>>& colunas, const char* link,
               const std::string* endereco);
  void CarregaCST();
  void CarregaVersoes(AbaVersoes& a);
  // Chooses the version of `id` in the list and shows its rows.
  void EscolheVersaoPorId(AbaVersoes& a, int id);
  db::Query* Linhas(AbaVersoes& a);
  db::Connection& Banco();
};
inline TVendasTabelasCSTIBSCBSCredPresForm1* VendasTabelasCSTIBSCBSCredPresForm1 = nullptr;

// The wizard's "Tabelas CST, IBS, CBS e Créd. Pres.": refused while the sale
// has items, else the dialog over the overlay.
void AbrirTabelasCSTIBSCBSCredPres(db::Dataset* itens, ui::TForm* sobre = nullptr);

inline constexpr const char* kTabelasComItens = "Não é possível acessar essa tabela com produtos lançados na grade!";
inline constexpr const char* kSelecioneVersao = "É necessário selecionar uma versão!";

}  // namespace quinvo::sales
