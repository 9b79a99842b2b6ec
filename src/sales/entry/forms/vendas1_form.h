#pragma once
// "Lançamento para Vendas": the sales wizard. Its pages are forms of their
// own shown in Panel1; CANCELAR OPERAÇÃO, EXCLUIR PRODUTO, VOLTAR, AVANÇAR
// and CONCLUIR move between them. The page index and the values of the
// sale in progress are vendas::VendaAtual's.
#include <functional>
#include <map>
#include <string>

#include "platform/ui/vcl.h"
#include "sales/common/sale_screen.h"
#include "sales/entry/wizard_steps.h"

namespace quinvo::core {
class TScrollHost;
}

namespace quinvo::sales::entry {

// The product being entered that "Cadastro de Produtos" holds on to (its
// group and code), so the item entry continues on it after the registry.
inline std::string CodGrupoSelecionado;
inline std::string CodProdutoSelecionado;

class TVendasSelecionaCliForm1;

class TVendas1Form1 : public ui::TForm {
 public:
  explicit TVendas1Form1(TComponent* owner);
  ~TVendas1Form1() override;

  // The arrival check of page VendaAtual.PaginaVenda, then its set-up.
  void Navegar(TObject* sender);
  // Resets the wizard to an empty sale (the page index and the buttons are
  // the caller's).
  void LimparForm(TObject* sender);
  // Frees every page form the wizard created but the client page.
  void FecharForm(TObject* sender);
  void SpeedButton1Click(TObject* sender);  // CANCELAR OPERAÇÃO
  void SpeedButton2Click(TObject* sender);  // EXCLUIR PRODUTO
  void SpeedButton3Click(TObject* sender);  // VOLTAR
  void SpeedButton4Click(TObject* sender);  // AVANÇAR
  void SpeedButton5Click(TObject* sender);  // CONCLUIR
  // "Ferramentas": the items of an NF-e XML file as free work lines.
  void ImportarItensdoXML1Click(TObject* sender);
  // "Manutenção": the items stored for a later sale, and taken back.
  void SalvarItenspararesgatar1Click(TObject* sender);
  void ResgatarItenssalvos1Click(TObject* sender);
  // "Ferramentas": the items of an NF-e or a stored order or quote.
  void ReutilizarItensdeumaNFouPedidosEmitida1Click(TObject* sender);
  // "Ferramentas": the general list of sold products, or the invoiced
  // sales of the product of the item under the cursor.
  void ListadeProdutosVendidos1Click(TObject* sender);
  void NmerodaNotaFiscal1Click(TObject* sender);
  // "Manutenção" > "Customização": the sales settings.
  void Customizao1Click(TObject* sender);
  // "Manutenção" > "Ajustar Contador Indep. p/ Ped/OS".
  void AjustarContadorIndependentePedOS1Click(TObject* sender);
  // "Diversos": the commercial information and the registry complement of
  // the sale's client (nothing before a client is chosen).
  void InfComerciasCliente1Click(TObject* sender);
  void ComplCadastralCliente1Click(TObject* sender);
  // "Manutenção" > "Consultar NFe" and "Disponibilidade Sefaz".
  void ConsultarNFe1Click(TObject* sender);
  void DisponibilidadeSefaz1Click(TObject* sender);
  // A registry of "Cadastros" by its menu item's name ("CadastrodeNCM1" ...).
  void CadastroClick(const std::string& item);
  // "Ferramentas" > "Editar/Incluir EFD" > "Fiscal".
  void Fiscal1Click(TObject* sender);
  // "Ferramentas": the per-item commands (done by the items page on the item
  // under its grid's cursor; "É necessário lançar um produto!" before it).
  void AplicarDescontonoValorUnitdoProduto1Click(TObject* sender);
  void AplicarIVAnoProduto1Click(TObject* sender);
  void EditarIncluirCSTIBSCBSIS1Click(TObject* sender);
  void EditarIncluirCSTIBSCBSISResumido1Click(TObject* sender);
  void EditarIncluirCalcICMSSTRetAntCompra1Click(TObject* sender);
  void EditarIncluirCSTIPI1Click(TObject* sender);
  void EditarIncluirCSTPISeCOFINS1Click(TObject* sender);
  void EditarIncluirDetalhesdoISSQN1Click(TObject* sender);
  void EditarIncluirDiferimentoFCPICMS1Click(TObject* sender);
  void EditarIncluirModBCICMSeICMSST1Click(TObject* sender);
  void EditarIncluirMotDesICMSReduo1Click(TObject* sender);
  void EditarIncluirMotDesICMSST1Click(TObject* sender);
  void EditarIncluirItensdeImportao1Click(TObject* sender);
  void EditarIncluirUnidadeTributvelExportao1Click(TObject* sender);
  void EditarIncluirIndEscalaRelevante1Click(TObject* sender);
  // Any per-item command (or the tax tables' entry) by its menu item's name.
  void ComandoDoItem(const std::string& nome);
  // The menu item of that name, nullptr when there is none.
  ui::TMenuItem* ItemMenu(std::string_view nome) const;
  // Opens a web address (the desktop's browser unless a test sets it).
  static inline std::function<void(const std::string& url)> AbreEndereco;

  // The kind of sale the client page makes.
  TipoVenda Tipo() const;
  // The page form of that class, when the wizard created it.
  ui::TForm* Pagina(const std::string& classe) const;
  // What the pages hold now (the client page's part).
  vendas::TelaVenda LerTela() const;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* PanelMinimize;
  ui::TPanel* Panel1;  // host of the pages
  core::TScrollHost* ScrollBox1;  // inside Panel1: scrolls a page larger than the screen
  ui::TPanel* Panel2;  // the five buttons
  ui::TPanel* Panel3;  // title strip of the sale
  ui::TPanel* PanelBotton;
  ui::TPanel* PanelToolBar;  // the main menu
  ui::TMainMenu* MainMenu1;
  ui::TSpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5;
  TVendasSelecionaCliForm1* PaginaCliente = nullptr;
  ui::TOpenDialog* OpenDialog1;

 private:
  // Arrival checks (refusal: message, index back, silent abort).
  void VoltaParaCliente();
  void ChecaPaginaCliente();
  void ChecaPaginaItens();
  void ChecaPaginaVencimentos();
  void ChecaPaginaDetalhesNFe();
  // The item tools of the "Ferramentas" menus are off away from the item
  // page (`habilita` false) and on again when it shows.
  void DesabilitaFerramentasItens(bool habilita = false);
  void Recusa(const std::string& mensagem, const std::string& titulo = "Aviso");
  // Page set-up: shows the page of the index for the kind of sale.
  void MostraPagina(int pagina);
  // The set-up of each page, run by MostraPagina once the page is shown.
  void MostraPaginaCliente();
  void MostraPaginaItens();
  void MostraPaginaCalculo();
  void MostraPaginaVencimentos();
  void MostraPaginaDetalhes();
  void MostraPaginaEmissao();
  struct Montagem {
    ui::TForm* nova = nullptr;
    TipoVenda tipo{};
    std::string classe;
    bool existia = false;
    bool volta_pedido = false;
  };
  Montagem montagem_;  // the page MostraPagina is showing
  // "Finalizar Pedido e Emitir a NFe": the order on its last page goes on
  // as an NF-e, on its calculation page.
  void PedidoParaNFe();
  // The check boxes "Gerar ..." of the items page: only `marcada` checked.
  void MarcaGerarItens(const char* marcada);
  ui::TForm* CriaPagina(const std::string& classe);
  void TituloVenda(const std::string& numero_rotulo);
  bool TemItens() const;
  // Every staged item gives its stock back (the whole give-back with
  // `completa`, else the product alone) and goes, with its voucher copy row
  // when `apaga_vale`.
  void DevolveEDescartaItens(bool completa, bool apaga_vale = true);
  void AfastaXMLNFeGerado();
  void CriaMenu();
  // Menu rights: "Customização" for administrators (creation), the
  // registries by the user's module rights (show).
  void DireitosDoMenu();
  void DireitosDosCadastros();
  // Parents a page into the host; its controls' reach sets the scrolled size.
  void AcomodaPagina(ui::TForm* f);
  void AjustaRolagem(ui::TForm* f);
  std::map<std::string, ui::TForm*> paginas_;
  std::map<ui::TForm*, std::pair<int, int>> extensoes_;
  ui::TForm* atual_ = nullptr;
};
inline TVendas1Form1* Vendas1Form1 = nullptr;

// "Lança Recibos": the text and the total of a receipt.
class TVendasLancRecibosForm1 : public ui::TForm {
 public:
  explicit TVendasLancRecibosForm1(TComponent* owner);
  ui::TLabel *Label1, *Label2;
  ui::TMemo* Memo1;
  ui::TEdit* Edit1;
};
inline TVendasLancRecibosForm1* VendasLancRecibosForm1 = nullptr;

// The company's NF-e version (company settings field VersaoNFe).
std::string VersaoNFeEmpresa();

}  // namespace quinvo::sales::entry
