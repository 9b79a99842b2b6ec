#include "app/module_check.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "core/data/md.h"
#include "core/forms/module_catalog.h"
#include "core/shortcuts/shortcuts.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "sales/common/sale_slots.h"
#include "sales/entry/forms/menu_vendas_form.h"
#include "shell/main/menu_handlers.h"
#include "shell/main/menu_principal_form.h"
#include "shell/main/menu_tree.h"
#include "shell/main/module_registry.h"
#include "system_tools/obrelta.h"

namespace quinvo::app {

namespace fs = std::filesystem;

namespace {

constexpr const char* kListar = "QUINVO_LISTAR_MODULOS";
constexpr const char* kAbrir = "QUINVO_ABRIR_MODULOS";
constexpr const char* kAbrirApos = "QUINVO_ABRIR_MODULOS_APOS";

std::string Variavel(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? v : "";
}

// One record a line: tabs and line breaks inside a field become blanks.
std::string Campo(std::string_view s) {
  std::string out;
  for (char c : s) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
  return out;
}

class Registro {
 public:
  explicit Registro(const fs::path& arquivo) : out_(arquivo, std::ios::binary | std::ios::app) {}
  bool Ok() const { return static_cast<bool>(out_); }
  void Linha(std::initializer_list<std::string_view> campos) {
    bool primeiro = true;
    for (std::string_view c : campos) {
      if (!primeiro) out_ << '\t';
      primeiro = false;
      out_ << Campo(c);
    }
    // Each record reaches the file at once: a run that dies leaves what it
    // did before.
    out_ << '\n' << std::flush;
  }

 private:
  std::ofstream out_;
};

struct Folha {
  const shell::ItemMenu* item;
  std::string caminho;
};

void Folhas(const std::vector<shell::ItemMenu>& itens, const std::string& acima, std::vector<Folha>& out) {
  for (const shell::ItemMenu& i : itens) {
    std::string caminho = acima.empty() ? std::string(i.legenda) : acima + " > " + std::string(i.legenda);
    if (!i.filhos.empty()) Folhas(i.filhos, caminho, out);
    else if (i.tipo != shell::TipoItem::Separador) out.push_back({&i, caminho});
  }
}

std::vector<Folha> FolhasComCaminho() {
  std::vector<Folha> out;
  Folhas(shell::ArvoreMenuPrincipal(), {}, out);
  return out;
}

const char* Forma(const shell::ItemMenu& item) { return shell::ItemRodaRotina(item) ? "rotina" : "form"; }

// The forms the Obrelta menu window hosts: the user reaches them through the
// edition's entry, which makes the edition's data module and contract
// tables first.
constexpr std::string_view kPelaEntradaObrelta[] = {"TLancamentoContratosForm1", "TLancamentoDetContratosForm1",
                                                     "TListagemContratosForm1"};

bool PelaEntradaObrelta(std::string_view classe) {
  for (std::string_view c : kPelaEntradaObrelta)
    if (c == classe) return true;
  return false;
}

// Answers everything the opened screens ask, so that no run waits for a
// user: messages OK, questions No or Cancel, input and file boxes
// cancelled; a modal form is shown (its OnShow runs), then closed as by
// Cancel. Error boxes and plain messages are kept for the record.
class RespondeTudo : public ui::DialogService {
 public:
  RespondeTudo() : anterior_(ui::SetDialogService(this)) {}
  ~RespondeTudo() override { ui::SetDialogService(anterior_); }
  RespondeTudo(const RespondeTudo&) = delete;
  RespondeTudo& operator=(const RespondeTudo&) = delete;

  std::vector<std::string> erros, avisos;

  int MessageBox(const std::string& text, const std::string& caption, int flags) override {
    std::cerr << "[" << caption << "] " << Campo(text) << std::endl;
    ((flags & 0xF0) == ui::MB_ICONSTOP ? erros : avisos).push_back(text);
    switch (flags & 0xF) {
      case ui::MB_OK:
        return ui::IDOK;
      case ui::MB_YESNO:
      case ui::MB_YESNOCANCEL:
        return ui::IDNO;
      default:
        return ui::IDCANCEL;
    }
  }
  bool InputQuery(const std::string& caption, const std::string& prompt, std::string&, bool) override {
    std::cerr << "[" << caption << "] " << Campo(prompt) << " (cancelado)" << std::endl;
    return false;
  }
  bool OpenFile(ui::TOpenDialog&) override { return false; }
  bool Print(ui::TPrintDialog&) override { return false; }
  ui::TModalResult RunModal(ui::TForm& form) override {
    std::cerr << "[" << form.Caption() << "] (janela modal aberta e fechada)" << std::endl;
    // A form that opens another on showing: three levels are enough to see
    // them work; deeper ones are refused without showing.
    if (profundidade_ >= 3) return ui::mrCancel;
    struct Nivel {
      int& n;
      explicit Nivel(int& p) : n(++p) {}
      ~Nivel() { --n; }
    } nivel(profundidade_);
    form.ModalBegin();  // OnShow; its exception reaches ShowModal's caller
    ui::Application->ProcessMessages();
    form.SetModalResult(ui::mrCancel);
    bool fechou = false;
    ui::Dispatch([&] { fechou = form.CloseModal(); });
    if (!fechou) std::cerr << "[" << form.Caption() << "] (recusou fechar; escondida)" << std::endl;
    form.ModalEnd();
    return ui::mrCancel;
  }
  void Notice(const std::string& kind, const std::string& text) override {
    std::cerr << "[" << kind << "] " << Campo(text) << std::endl;
  }

 private:
  ui::DialogService* anterior_;
  int profundidade_ = 0;
};

}  // namespace

bool VerificacaoModulosPedida() { return !Variavel(kListar).empty() || !Variavel(kAbrir).empty(); }

bool ListaModulos(const fs::path& arquivo) {
  std::error_code ec;
  fs::remove(arquivo, ec);
  Registro r(arquivo);
  if (!r.Ok()) return false;
  for (const std::string& classe : core::ModulosRegistrados()) r.Linha({"modulo", classe});
  const std::vector<Folha> folhas = FolhasComCaminho();
  for (const Folha& f : folhas) r.Linha({"menu", f.item->nome, f.caminho, f.item->classe, Forma(*f.item)});
  for (const AtalhoModulo& a : TabelaAtalhos()) {
    const Folha* alvo = nullptr;
    for (const Folha& f : folhas)
      if (std::string(f.item->nome) + "Click" == a.handler) alvo = &f;
    if (alvo) r.Linha({"atalho", a.nome, a.handler, alvo->item->nome, alvo->item->classe, Forma(*alvo->item)});
    else r.Linha({"atalho", a.nome, a.handler, "", "", ""});
  }
  for (const sales::entry::BotaoHub& b : sales::entry::BotoesHub())
    r.Linha({"hub", std::to_string(b.numero), b.legenda, b.classe});
  r.Linha({"hub", "14", "Conexão Remota", sales::entry::kClasseConexaoRemota});
  // The wizard's pages that other libraries hand in: there when those
  // libraries are linked.
  const vendas::SlotsVenda& slots = vendas::Slots();
  r.Linha({"pagina", "TVendasLancProdutosForm1", slots.CriarPaginaItens ? "sim" : "nao"});
  r.Linha({"pagina", "TVendasWebServiceNFeForm1", slots.CriarPaginaNFe ? "sim" : "nao"});
  r.Linha({"fim"});
  return true;
}

bool AbreModulos(const fs::path& arquivo, const std::string& apos) {
  Registro r(arquivo);
  if (!r.Ok()) return false;
  for (const std::string& classe : core::ModulosRegistrados()) {
    if (!apos.empty() && classe <= apos) continue;
    r.Linha({"abrindo", classe});
    RespondeTudo respostas;
    ui::Dispatch([&] {
      // The main menu's own path: overlay, the form of the class shown
      // modally and freed, overlay released.
      if (shell::TMenuPrincipalForm1* menu = shell::MenuPrincipalForm1) {
        auto mostra = [&] { menu->MostraModulo(classe, classe); };
        if (PelaEntradaObrelta(classe) && MD)
          menu->AbreComPadrao({}, [&] {
            system_tools::AbreControlesObrelta(*MD->ZConnection1, *MD->ZQuery1, Date::Today(), mostra);
          });
        else
          menu->AbreComPadrao({}, mostra);
      } else {
        std::unique_ptr<ui::TForm> f(shell::CriaModulo(classe, classe, ui::Application));
        f->ShowModal();
      }
    });
    ui::Application->ProcessMessages();
    for (const std::string& a : respostas.avisos) r.Linha({"aviso", classe, a});
    if (respostas.erros.empty()) r.Linha({"ok", classe});
    for (const std::string& e : respostas.erros) r.Linha({"erro", classe, e});
  }
  r.Linha({"fim"});
  return true;
}

int ExecutaVerificacaoModulos() {
  bool ok = true;
  if (const std::string lista = Variavel(kListar); !lista.empty()) ok = ListaModulos(lista) && ok;
  if (const std::string abrir = Variavel(kAbrir); !abrir.empty()) ok = AbreModulos(abrir, Variavel(kAbrirApos)) && ok;
  return ok ? 0 : 1;
}

}  // namespace quinvo::app
