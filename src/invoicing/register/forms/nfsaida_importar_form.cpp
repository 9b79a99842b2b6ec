// The document headers go before any Qt header (Qt defines emit).
#include "invoicing/register/import/document_outline.h"
#include "invoicing/register/import/issued_documents.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"

#include <stdexcept>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "invoicing/register/forms/nfsaida_form.h"
#include "invoicing/register/forms/register_dialogs.h"
#include "platform/base/exception.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"

namespace quinvo::invoicing::registro {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

void AdicionaNo(TTreeView* tree, TTreeNode* pai, const NoArvore& n) {
  TTreeNode* no = pai ? tree->Items().AddChild(pai, n.texto) : tree->Items().Add(nullptr, n.texto);
  for (const NoArvore& f : n.filhos) AdicionaNo(tree, no, f);
}

}  // namespace

TNFSaidaImportarForm1::TNFSaidaImportarForm1(TComponent* owner)
    : TForm(owner, "NFSaidaImportarForm1", "Importar XML") {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(620, 520);
  SetColor(clBlack);
  SetPadding(1);
  const core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Importar XML", 25, RGB(52, 135, 255), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelClose->OnClick = [this](TObject*) { Close(); };
  auto* corpo = new TPanel(this, "Panel1", this);
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  TreeView1 = new TTreeView(this, "TreeView1", corpo);
  TreeView1->SetBounds(8, 8, 602, 330);
  TreeView1->SetIndent(24);
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(8, 344, 602, 18);
  GroupBox1 = new TGroupBox(this, "GroupBox1", corpo);
  GroupBox1->SetBounds(8, 366, 298, 70);
  GroupBox1->SetCaption("Tipo de XML");
  RadioButton1 = new TRadioButton(this, "RadioButton1", GroupBox1);
  RadioButton1->SetBounds(10, 20, 270, 20);
  RadioButton1->SetCaption("Importar XML de NFe");
  RadioButton2 = new TRadioButton(this, "RadioButton2", GroupBox1);
  RadioButton2->SetBounds(10, 42, 270, 20);
  RadioButton2->SetCaption("Importar XML de CTe");
  GroupBox2 = new TGroupBox(this, "GroupBox2", corpo);
  GroupBox2->SetBounds(312, 366, 298, 70);
  CheckBox1 = new TCheckBox(this, "CheckBox1", GroupBox2);
  CheckBox1->SetBounds(10, 20, 270, 20);
  CheckBox1->SetCaption("Enviar para o Conta Corrente");
  CheckBox2 = new TCheckBox(this, "CheckBox2", GroupBox2);
  CheckBox2->SetBounds(10, 42, 270, 20);
  CheckBox2->SetCaption("Gerar TXT dos Produtos");
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", corpo);
  SpeedButton1->SetBounds(8, 446, 150, 30);
  SpeedButton1->SetCaption("Localizar XML");
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", corpo);
  SpeedButton2->SetBounds(460, 446, 150, 30);
  SpeedButton2->SetCaption("Importar XML");
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  OpenDialog1 = new TOpenDialog(this, "OpenDialog1");
  CheckBox1->OnClick = [this](TObject*) { CheckBox1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    if (!ContaCorrente) ContaCorrente = new TNFSaidaContaCorrenteForm1(this);
    NFSaidaContaCorrenteForm1 = ContaCorrente;
    Limpa();
  };
  OnClose = [this](TObject*, TCloseAction&) { FechaContaCorrente(); };
}

TNFSaidaImportarForm1::~TNFSaidaImportarForm1() { FechaContaCorrente(); }

void TNFSaidaImportarForm1::FechaContaCorrente() {
  if (NFSaidaContaCorrenteForm1 == ContaCorrente) NFSaidaContaCorrenteForm1 = nullptr;
  delete ContaCorrente;
  ContaCorrente = nullptr;
  if (db::Table* bancos = TNFSaidaContaCorrenteForm1::Bancos()) bancos->Close();
}

void TNFSaidaImportarForm1::CheckBox1Click() {
  if (CheckBox1->Checked() && ContaCorrente) ContaCorrente->ShowModal();
}

void TNFSaidaImportarForm1::Limpa() {
  TreeView1->Items().Clear();
  arvore_.clear();
  ListedXmlFiles().Clear();
  Label1->SetCaption("");
  for (TCheckBox* c : {CheckBox1, CheckBox2}) c->SetChecked(false);
  for (TRadioButton* r : {RadioButton1, RadioButton2}) r->SetChecked(false);
}

void TNFSaidaImportarForm1::MostraArvore() {
  TreeView1->Items().Clear();
  for (const NoArvore& n : arvore_) AdicionaNo(TreeView1, nullptr, n);
}

void TNFSaidaImportarForm1::SpeedButton1Click() {
  const bool nfe = RadioButton1->Checked();
  if (!nfe && !RadioButton2->Checked()) {
    ShowMessage("É necessário selecionar o tipo de XML que será importado!");
    return;
  }
  OpenDialog1->FileName.clear();
  if (nfe) {
    OpenDialog1->Title = "Selecione a NFE";
    OpenDialog1->DefaultExt = "*.XML";
    OpenDialog1->Filter = "Arquivos Todos os Arquivos (*.*)|*.*|NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML";
  } else {
    OpenDialog1->Title = "Selecione o CTe";
    OpenDialog1->DefaultExt = "*-cte.xml";
    OpenDialog1->Filter = "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  }
  if (!OpenDialog1->Execute()) return;
  core::TEsperaScope espera;
  Application->ProcessMessages();
  pasta_ = paths::Resolve(OpenDialog1->FileName).parent_path();
  PastaXMLAtual = paths::ToWindows(pasta_);
  // Each search lists the chosen folder afresh (names of one folder only).
  ListedXmlFiles().Clear();
  ListaArquivosXML(pasta_, false);
  arvore_.clear();
  TreeView1->Items().Clear();
  const std::string cnpj = ExtraiCampo(4, "|", TextoEmpresa);
  for (int i = 0; i < ListedXmlFiles().Count(); ++i) {
    Application->ProcessMessages();
    const std::string nome = ListedXmlFiles()[i];
    if (nfe) {
      // The file's node comes first: it stays when the file does not read.
      arvore_.push_back(NoArvore{"NFe = " + nome, {}});
      MostraArvore();
      NoArvore raiz{"NFe = " + nome, {}};
      for (const NFeLida& l : LerNFesDoTexto(LerArquivoImportado((pasta_ / nome).string())))
        if (l.nfe.Emit.CNPJCPF == cnpj) MontarArvoreNFe(raiz, l.nfe);
      arvore_.back() = std::move(raiz);
    } else {
      for (const CTeLido& l : LerCTesDoTexto(LerArquivoImportado((pasta_ / nome).string())))
        arvore_.push_back(MontarArvoreCTe(l.cte));
    }
    MostraArvore();
  }
  MostraArvore();
}

OpcoesImportacaoXML TNFSaidaImportarForm1::Opcoes() const {
  OpcoesImportacaoXML o;
  o.cod_empresa = CodEmpresaAtual;
  o.cnpj_empresa = ExtraiCampo(4, "|", TextoEmpresa);
  o.pasta = PastaEmpresaNFe{PastaXMLNFe, CodEmpresaAtual, ExtraiCampo(91, "|", TextoEmpresa)};
  o.conta_corrente = CheckBox1->Checked();
  // By bank: the current row of the bank table the choice left; otherwise
  // the free entry.
  o.conta = TipoContaCorrente::Livre;
  db::Table* bancos = TNFSaidaContaCorrenteForm1::Bancos();
  if (ContaCorrente && ContaCorrente->RadioButton1->Checked() && bancos && bancos->Active() && !bancos->IsEmpty()) {
    o.conta = TipoContaCorrente::Banco;
    o.num_banco = bancos->FieldByName("NumBanco")->AsInteger();
    o.cod_banco = text::Trim(bancos->FieldByName("CodBanco")->AsString());
    o.banco = text::Trim(bancos->FieldByName("Banco")->AsString());
  }
  if (CheckBox2->Checked()) o.arquivo_produtos = paths::Resolve(ArquivoProdutos);
  o.hoje = Date::Today();
  // A document whose printed copy cannot be made is a failed file: its rows
  // are rolled back and the import stops naming it.
  o.gera_pdf = [](const fs::path& xml, const std::string& situacao, const fs::path& pdf) {
    if (!TNFSaidaForm1::GeraDANFEPDF(xml, situacao, pdf))
      throw std::runtime_error("Não foi possível gerar o PDF do DANFE " + pdf.string());
    return true;
  };
  // Each file gets its node in the tree ("NFe = " or "CTe = " and its name)
  // and names itself under it.
  o.progresso = [this, rotulo = RadioButton2->Checked() ? "CTe = " : "NFe = "](const std::string& nome) {
    Application->ProcessMessages();
    TreeView1->Items().Add(nullptr, rotulo + nome);
    Label1->SetCaption(nome);
  };
  return o;
}

void TNFSaidaImportarForm1::SpeedButton2Click() {
  if (ListedXmlFiles().Count() == 0) {
    ShowMessage("É necessário selecionar o XML!");
    return;
  }
  if (!MD || !MD->ZConnection1) return;
  std::vector<std::string> nomes;
  for (int i = 0; i < ListedXmlFiles().Count(); ++i) nomes.push_back(ListedXmlFiles()[i]);
  const OpcoesImportacaoXML o = Opcoes();
  {
    core::TEsperaScope espera;
    Application->ProcessMessages();
    TreeView1->Items().Clear();
    resultado_ = RadioButton2->Checked() ? ImportarXMLCTeVenda(*MD->ZConnection1, pasta_, nomes, o)
                                         : ImportarXMLNFeVenda(*MD->ZConnection1, pasta_, nomes, o);
  }
  // The folder in use moves to the company folder of the last document.
  if (!resultado_->pasta_atual.empty()) PastaXMLAtual = paths::ToWindows(resultado_->pasta_atual) + "\\";
  // The files before the faulty one stay imported; the dialog stays open
  // with the tree of the run, and the error box shows the fault's message.
  if (!resultado_->Ok()) throw Exception(resultado_->erro);
  TreeView1->Items().Clear();
  Label1->SetCaption("");
  CheckBox1->SetChecked(false);
  CheckBox2->SetChecked(false);
  ShowMessage("Importação realizada com sucesso!");
  Close();
}

}  // namespace quinvo::invoicing::registro
