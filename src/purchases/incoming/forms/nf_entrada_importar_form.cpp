// The fiscal models first: they name members "emit", a word Qt defines.
#include "cte/component/fisc_cte.h"
#include "nfe/component/fisc_nfe.h"

#include "purchases/incoming/forms/nf_entrada_importar_form.h"

#include <functional>
#include <optional>

#include "core/data/md.h"
#include "core/tabledata/table_modules.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/system/globals.h"
#include "core/system/machine.h"
#include "core/text/text_routines.h"
#include "fiscal_module/forms/md_comum.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/db/dbctrls.h"
#include "platform/ui/dialogs.h"
#include "purchases/incoming/cte_entry.h"
#include "invoicing/register/forms/nfsaida_importar_form.h"
#include "invoicing/register/forms/register_dialogs.h"
#include "purchases/incoming/forms/nf_entrada_dialogs.h"
#include "purchases/incoming/xml_listing.h"

namespace quinvo::purchases {

using namespace quinvo::ui;
namespace fs = std::filesystem;

namespace {

// Nothing in this file reads kRegistro; it exists for its initialization, which hands the registry
// the form's name and a factory that builds the form for a given owner.
const core::ModuleRegistration kRegistro{"TNFEntradaImportarForm1",
                                         [](TComponent* o) { return new TNFEntradaImportarForm1(o); }};

constexpr TColor kAzul = RGB(52, 135, 255);

// Adds one listing node and then, by recursion, its children in their listed order. A null parent
// makes a root, so the tree gets as deep as the listing is.
void Insere(TTreeView* t, TTreeNode* pai, const NoLista& no) {
  TTreeNode* n = pai ? t->Items().AddChild(pai, no.texto) : t->Items().Add(nullptr, no.texto);
  for (const auto& f : no.filhos) Insere(t, n, f);
}

// Clears a flag when the run ends, however it ends.
struct Ocupado {
  // Held by reference, so the flag must outlive the guard. Here the flag is the form's ocupado_
  // and the guards are locals of the form's own click handlers.
  bool& f;
  explicit Ocupado(bool& flag) : f(flag) { f = true; }
  ~Ocupado() { f = false; }
};

// The file loaded into the NF-e (CT-e) list of the fiscal data module,
// emptied first, so that the list keeps the last file's documents after the
// run; what the list cannot read the run's own reading reports.
void CarregaNaLista(bool nfe, const std::filesystem::path& arquivo) {
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  // The list is cleared before the file is read: if the reading or parsing then fails, the list is
  // left without the documents of the file before.
  if (nfe)
    m.FiscNFe1->NotasFiscais().Clear();
  else
    m.FiscCTe1->Conhecimentos().Clear();
  // A std::exception ends here without a message, so that a file the list cannot take does not
  // break the caller's loop over the folder.
  try {
    const std::string texto = LeArquivoLimitado(arquivo);
    if (nfe)
      m.FiscNFe1->NotasFiscais().LoadFromString(texto);
    else
      m.FiscCTe1->Conhecimentos().LoadFromString(texto);
  } catch (const std::exception&) {
  }
}

}  // namespace

// Arquivos is bound to the list that ListedXmlFiles() returns; the form does not own it.
// ListaArquivosXML takes no list argument, so this shared list is how the names it finds reach the
// handlers below.
TNFEntradaImportarForm1::TNFEntradaImportarForm1(TComponent* owner)
    : TForm(owner, "NFEntradaImportarForm1", "Importar XML - Fornecedores"),
      Arquivos(ListedXmlFiles()) {
  NFEntradaImportarForm1 = this;
  SetBorderStyle(bsNone);
  SetClientSize(760, 560);
  SetColor(clBlack);
  SetPadding(1);
  core::TitleBar bar = core::CriaBarraTituloRegistro(this, this, "Importar XML - Fornecedores", 25, kAzul, false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* fundo = new TPanel(this, "PanelFundo", this);
  fundo->SetAlign(alClient);
  fundo->SetBevelOuter(bvNone);
  TreeView1 = new TTreeView(this, "TreeView1", fundo);
  TreeView1->SetBounds(10, 8, 740, 420);
  auto caixa = [this, fundo](const char* nome, const char* texto, int y) {
    auto* c = new TCheckBox(this, nome, fundo);
    c->SetCaption(texto);
    c->SetBounds(10, y, 360, 20);
    return c;
  };
  CheckBox1 = caixa("CheckBox1", "Enviar para o Conta Corrente", 436);
  CheckBox2 = caixa("CheckBox2", "Gerar TXT dos Produtos", 458);
  CheckBox3 = caixa("CheckBox3", "Não gerar crédito de ICMS para CST 010", 480);
  SpeedButton1 = new TButton(this, "SpeedButton1", fundo);
  SpeedButton1->SetCaption("Localizar XML");
  SpeedButton1->SetBounds(400, 440, 170, 34);
  SpeedButton2 = new TButton(this, "SpeedButton2", fundo);
  SpeedButton2->SetCaption("Importar XML");
  SpeedButton2->SetBounds(580, 440, 170, 34);
  CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
  SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
  SpeedButton2->OnClick = [this](TObject* s) { SpeedButton2Click(s); };
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnClose = [this](TObject* s, TCloseAction&) { FormClose(s); };
  // Comes last, when every control exists and every handler is assigned, so that whatever it sets
  // off finds the form complete.
  Created();
}

// Runs FormClose again because a form can be destroyed without having been closed. After an
// ordinary close the pointer is already null, and deleting null does nothing. The global is
// cleared only if it still points here, so a newer instance keeps its own.
TNFEntradaImportarForm1::~TNFEntradaImportarForm1() {
  FormClose(this);
  if (NFEntradaImportarForm1 == this) NFEntradaImportarForm1 = nullptr;
}

// The mode is read from the menu's radio buttons at each call and stored nowhere. Without the menu
// form both modes are false, and "Localizar XML" then does nothing.
bool TNFEntradaImportarForm1::ModoNFe() const {
  return NFEntradaMenuImportarForm1 && NFEntradaMenuImportarForm1->RadioButton3->Checked();
}
bool TNFEntradaImportarForm1::ModoCTe() const {
  return NFEntradaMenuImportarForm1 && NFEntradaMenuImportarForm1->RadioButton4->Checked();
}

void TNFEntradaImportarForm1::FormCreate(TObject*) { core::AplicaTemaFormulario(this); }

void TNFEntradaImportarForm1::FormShow(TObject*) {
  namespace reg = invoicing::registro;
  // The bank choice lives from showing to closing: made here when there is none, deleted in
  // FormClose. Opcoes reads the chosen bank from it, so it must still exist when the import
  // starts.
  if (!reg::NFSaidaContaCorrenteForm1) reg::NFSaidaContaCorrenteForm1 = new reg::TNFSaidaContaCorrenteForm1(this);
  TreeView1->Items().Clear();
  Arquivos.Clear();
  for (TCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) c->SetChecked(false);
  CheckBox2->SetEnabled(ModoNFe());
  // Only the first character of field 41 counts. "1" or "2" at its start disables CheckBox3; "3"
  // or an empty field leaves it enabled.
  const std::string regime = ExtraiCampo(41, "|", TextoEmpresa);
  CheckBox3->SetEnabled(!(!regime.empty() && (regime[0] == '1' || regime[0] == '2')));
}

void TNFEntradaImportarForm1::FormClose(TObject*) {
  namespace reg = invoicing::registro;
  delete reg::NFSaidaContaCorrenteForm1;
  // Set to null so that the next FormShow builds a new choice form, and so that CheckBox1Click and
  // Opcoes, which test the pointer, do not use a deleted one.
  reg::NFSaidaContaCorrenteForm1 = nullptr;
  // The bank table the choice listed.
  if (db::Table* bancos = reg::TNFSaidaContaCorrenteForm1::Bancos()) bancos->Close();
}

void TNFEntradaImportarForm1::CheckBox1Click(TObject*) {
  // Only ticking opens the choice. Unticking leaves the chosen bank as it is, since Opcoes reads
  // the tick and the bank separately.
  if (CheckBox1->Checked() && invoicing::registro::NFSaidaContaCorrenteForm1)
    invoicing::registro::NFSaidaContaCorrenteForm1->ShowModal();
}

void TNFEntradaImportarForm1::SpeedButton1Click(TObject*) {
  // The loop below calls ProcessMessages, so a click can arrive while a listing or an import is
  // still running; ocupado_ turns it away before it changes the tree or the file list.
  if (ocupado_ || (!ModoNFe() && !ModoCTe())) return;
  Ocupado ocupado(ocupado_);
  TOpenDialog od(this, "OpenDialog1");
  od.FileName.clear();
  if (ModoNFe()) {
    od.Title = "Selecione a NFE";
    od.DefaultExt = "*.*";
    od.Filter = "Arquivos Todos os Arquivos (*.*)|*.*|NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML";
  } else {
    od.Title = "Selecione o CTe";
    od.DefaultExt = "*-cte.xml";
    od.Filter = "Arquivos CTe (*-cte.xml)|*-cte.xml|Arquivos XML (*.xml)|*.xml|Todos os Arquivos (*.*)|*.*";
  }
  // Cancelling leaves before anything changes: the folder, the file list and the tree of the last
  // search all stay.
  if (!od.Execute()) return;
  // The NF-e listing runs under the wait window, closed on every path; the
  // CT-e listing shows none.
  std::optional<core::TEsperaScope> espera;
  if (ModoNFe()) {
    espera.emplace();
    Application->ProcessMessages();
  }
  // Only the folder of the chosen file matters. Picking C:\notas\a-nfe.xml sets C:\notas, and all
  // the names then listed are joined to that folder again for reading.
  PastaArquivosXML = fs::path(od.FileName).parent_path().string();
  ListaArquivosXML(PastaArquivosXML, false);
  TreeView1->Items().Clear();
  const std::string cnpj = ExtraiCampo(4, "|", TextoEmpresa);
  const std::string fantasia = ExtraiCampo(3, "|", TextoEmpresa);
  try {
    for (int i = 0; i < Arquivos.Count(); ++i) {
      Application->ProcessMessages();
      const std::string nome = Arquivos[i];
      if (ModoNFe()) {
        // The file's root first: it stays when the file cannot be read.
        TTreeNode* raiz = TreeView1->Items().Add(nullptr, "NFe = " + nome);
        const std::string texto = LeArquivoListado(fs::path(PastaArquivosXML) / nome);
        CarregaNaLista(true, fs::path(PastaArquivosXML) / nome);
        // The file's root is already in the tree, so only the children of the listing are added
        // under it.
        for (const auto& f : ListaNFeDoTexto(nome, texto, cnpj, fantasia).filhos) Insere(TreeView1, raiz, f);
      } else {
        const std::string texto = LeArquivoListado(fs::path(PastaArquivosXML) / nome);
        CarregaNaLista(false, fs::path(PastaArquivosXML) / nome);
        // CT-e nodes go in as roots of their own, with no line for the file above them.
        for (const auto& no : ListaCTeDoTexto(texto)) Insere(TreeView1, nullptr, no);
      }
    }
  } catch (const Exception& e) {
    // The run stops on the first unreadable file; its error is shown once
    // the wait window is gone.
    espera.reset();
    ShowMessage(e.what());
  }
}

OpcoesPasta TNFEntradaImportarForm1::Opcoes() const {
  namespace reg = invoicing::registro;
  OpcoesPasta o;
  o.nfe = ModoNFe();
  o.cte = ModoCTe();
  o.conta_corrente = CheckBox1->Checked();
  // The tick alone is not enough: the product file is asked for only in NF-e mode.
  o.produtos = CheckBox2->Checked() && o.nfe;
  o.sem_credito_cst10 = CheckBox3->Checked();
  o.cnpj_empresa = ExtraiCampo(4, "|", TextoEmpresa);
  o.hoje = Date::Today();
  // The company number is part of the folder name: company 7 gives PastaXMLNFe followed by
  // "7_XML_Fornecedores".
  o.pasta_xml = paths::Resolve(PastaXMLNFe + std::to_string(CodEmpresaAtual) + "_XML_Fornecedores");
  o.arquivo_produtos = paths::Resolve("C:\\Quinvo\\TXT\\CadProdutosFornec_CSV.csv");
  // The bank of the choice, when "Lançamento por Banco" has one.
  if (const reg::TNFSaidaContaCorrenteForm1* escolha = reg::NFSaidaContaCorrenteForm1) {
    TDBLookupComboBox* lista = escolha->DBLookupComboBox1;
    // The bank table the choice dialog lists (its current row the chosen one).
    db::Dataset* bancos = lista->ListSource() ? lista->ListSource()->DataSet() : nullptr;
    // An account is passed on only when RadioButton1 is checked and a bank is selected; otherwise
    // o.conta stays empty, even with conta_corrente true.
    if (escolha->RadioButton1->Checked() && !lista->KeyValue().IsNull()) {
      ContaPagaveis c;
      c.NumBanco = static_cast<int>(lista->KeyValue().ToInt64());
      // Locate moves the bank table to the chosen row before its code and name are read. If the
      // table is closed or lacks the row, the account carries just the number.
      if (bancos && bancos->Active() && bancos->Locate("NumBanco", lista->KeyValue())) {
        c.CodBanco = text::Trim(bancos->FieldByName("CodBanco")->AsString());
        c.Banco = text::Trim(bancos->FieldByName("Banco")->AsString());
      }
      o.conta = c;
    }
  }
  return o;
}

void TNFEntradaImportarForm1::SpeedButton2Click(TObject*) {
  if (ocupado_) return;
  if (Arquivos.Count() == 0) {
    ShowMessage("É necessário selecionar o XML!");
    return;
  }
  Ocupado ocupado(ocupado_);
  // Declared outside the block so that the result outlives it: the wait window closes at the inner
  // brace, and the message comes up after that.
  ResultadoPasta r;
  {
    core::TEsperaScope espera;
    Application->ProcessMessages();
    TreeView1->Items().Clear();
    if (MD) {
      std::vector<std::string> nomes;
      for (int i = 0; i < Arquivos.Count(); ++i) nomes.push_back(Arquivos[i]);
      // Each file's line in the tree while the run goes on, the file in the
      // fiscal data module's list.
      size_t i = 0;
      // Taken once before the run, because the callback lets messages through and must keep
      // filling the same kind of list throughout.
      const bool nfe = ModoNFe();
      r = ImportarPastaXML(*MD->ZConnection1, CodEmpresaAtual, PastaArquivosXML, nomes, Opcoes(),
                           [this, &nomes, &i, nfe](const std::string& linha) {
                             Application->ProcessMessages();
                             TreeView1->Items().Add(nullptr, linha);
                             // Pairs the nth reported line with the nth name, which relies on one
                             // line per file in the order of nomes. The test on i keeps extra
                             // lines from reading past the end.
                             if (i < nomes.size()) CarregaNaLista(nfe, std::filesystem::path(PastaArquivosXML) / nomes[i++]);
                           });
    }
    TreeView1->Items().Clear();
    CheckBox1->SetChecked(false);
    CheckBox2->SetChecked(false);
  }
  ShowMessage(MensagemImportacao(r));
}

std::string TNFEntradaImportarForm1::TextoArvore() const {
  std::string out;
  // A std::function because the lambda calls itself by name. The level sets the indent: a root
  // gets none, its child two blanks, a grandchild four.
  std::function<void(const TTreeNode*, int)> um = [&](const TTreeNode* n, int nivel) {
    out += std::string(static_cast<size_t>(nivel) * 2, ' ') + n->Text() + "\r\n";
    for (int i = 0; i < n->Count(); ++i) um(n->Item(i), nivel + 1);
  };
  // Only nodes without a parent start a walk; the others are reached through their parent and
  // would otherwise be written twice.
  for (int i = 0; i < TreeView1->Items().Count(); ++i)
    if (!TreeView1->Items().Item(i)->Parent()) um(TreeView1->Items().Item(i), 0);
  return out;
}

}  // namespace quinvo::purchases
