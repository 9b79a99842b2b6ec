// The main menu: its items built from the tree and their click handlers.
#include "shell/main/menu_handlers.h"

#include <QDesktopServices>
#include <QUrl>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/forms/overlay.h"
#include "core/forms/periodo_form.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "shell/main/inicializa_sistema.h"
#include "shell/main/menu_principal_form.h"
#include "shell/main/menu_tree.h"
#include "shell/main/module_registry.h"
#include "shell/main/shell_globals.h"
#include "shell/splash/splash_form.h"
#include "fiscal_module/forms/md_comum.h"
#include "reports/forms/listagem_sintetica.h"
#include "sales/common/customization.h"
#include "reports/forms/movimentacao_estoque.h"
#include "support/forms/backup_form.h"
#include "support/forms/forced_update_form.h"
#include "support/forms/remote_support_form.h"
#include "system_tools/inventory.h"
#include "system_tools/menu_reports.h"
#include "system_tools/stock_lists.h"

namespace quinvo::shell {

using namespace quinvo::ui;

std::pair<std::string, std::string> PeriodoDoMes(const Date& d) {
  Date primeiro{d.year, d.month, 1};
  Date ultimo{d.year, d.month, DiasNoMes(d.year, d.month)};
  return {convert::FormatDate(primeiro), convert::FormatDate(ultimo)};
}

std::string PaginaConsultaNFe(const std::string& ambiente) {
  if (!ambiente.empty() && ambiente[0] == '1') return kConsultaNFeProducao;
  if (ambiente.empty() || ambiente == "2 - HOMOLOGAÇÃO") return kConsultaNFeHomologacao;
  return {};
}

void AbreNoNavegadorPadrao(const std::string& url) {
  QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray::fromStdString(url), QUrl::TolerantMode));
}

void TMenuPrincipalForm1::CriaMenu() {
  struct Builder {
    TMenuPrincipalForm1* f;
    void Add(const ItemMenu& item, TMenuItem* parent) {
      auto* mi = new TMenuItem(f, item.nome, parent, std::string(item.legenda));
      // "Sair" carries the menu shortcut Alt+F4, which the form's key
      // handling never lets act.
      if (item.nome == "Sair1") mi->SetShortCutText("Alt+F4");
      if (!item.filhos.empty()) {
        for (const ItemMenu& c : item.filhos) Add(c, mi);
        return;
      }
      if (item.tipo == TipoItem::Separador) return;
      std::string handler = std::string(item.nome) + "Click";
      TNotifyEvent ev = f->HandlerDoItem(item);
      f->handlers_[handler] = ev;
      mi->OnClick = [f = f, handler](TObject* s) { f->ExecutaHandler(handler, s); };
    }
  } b{this};
  for (const ItemMenu& top : ArvoreMenuPrincipal()) b.Add(top, MainMenu1->Items());
}

namespace {

// The items that print a report on their own routine instead of a form.
struct RelatorioMenu {
  std::string_view nome;
  void (*imprime)(TMenuPrincipalForm1& f);
};
const RelatorioMenu kRelatoriosMenu[] = {
    {"ApenasNFCanceladas1",
     [](TMenuPrincipalForm1& f) {
       system_tools::RelatorioNFCanceladas(*MD->ZConnection1, CodEmpresaAtual, f.Label2->Caption(),
                                           *CriaMD_Comum(Application)->RDprint2);
     }},
    {"ApenasNInutilizadas1",
     [](TMenuPrincipalForm1& f) {
       system_tools::RelatorioNumerosInutilizados(*MD->ZConnection1, f.Label2->Caption(),
                                                  *CriaMD_Comum(Application)->RDprint2);
     }},
    {"ProdutosPendente1",
     [](TMenuPrincipalForm1& f) { system_tools::RelatorioProdutosPendentes(*MD->ZConnection1, f.Label2->Caption()); }},
    {"Inventrio1",
     [](TMenuPrincipalForm1& f) {
       DefineDataAtual(Hoje());
       system_tools::RelatorioInventario(*MD->ZConnection1, f.Label2->Caption(), std::to_string(AnoAtual),
                                         *CriaMD_Comum(Application)->RDprint1);
     }},
    {"ProdutosemQuantidadeMnima1",
     [](TMenuPrincipalForm1& f) {
       if (!MD_SQLite) new TMD_SQLite(Application);
       system_tools::RelatorioProdutosQtdeMinima(*MD->ZConnection1, *MD_SQLite->FDConnection1, f.Label2->Caption());
     }},
    {"ListagemSintticadeProdutos1",
     [](TMenuPrincipalForm1&) {
       CriaMD_Comum(Application);
       reports::ImprimeListagemSinteticaProdutos();
     }},
    {"Movimentao1",
     [](TMenuPrincipalForm1& f) {
       CriaMD_Comum(Application);
       reports::ImprimeMovimentacaoEstoque(f.Label2->Caption());
     }},
};

const RelatorioMenu* RelatorioDoItem(std::string_view nome) {
  for (const RelatorioMenu& r : kRelatoriosMenu)
    if (r.nome == nome) return &r;
  return nullptr;
}

}  // namespace

bool ItemRodaRotina(const ItemMenu& item) {
  if (RelatorioDoItem(item.nome)) return true;
  const std::string_view nome = item.nome;
  if (nome == "CarregarTabelaIBPT1") return static_cast<bool>(Etapas().AtualizaTabelaIBPT);
  return nome == "Sair1" || nome == "ConsultarNFe1" || nome == "Contbil1" || nome == "FCont1";
}

TNotifyEvent TMenuPrincipalForm1::HandlerDoItem(const ItemMenu& item) {
  const std::string classe(item.classe), titulo(item.titulo), modulo(item.modulo);
  // The invoice and stock reports print on the shared text engine.
  if (const RelatorioMenu* r = RelatorioDoItem(item.nome))
    return [this, modulo, r](TObject*) { AbreComPadrao(modulo, [&] { r->imprime(*this); }); };
  switch (item.tipo) {
    case TipoItem::Padrao:
      return [this, classe, titulo, modulo](TObject*) {
        AbreComPadrao(modulo, [&] { MostraModulo(classe, titulo); });
      };
    case TipoItem::SemTransparencia:
      return [this, classe, titulo, modulo](TObject*) {
        AbreComPadrao(modulo, [&] { MostraModulo(classe, titulo); }, false);
      };
    default:
      break;
  }
  const std::string_view nome = item.nome;
  if (nome == "Sair1") return [this](TObject*) { Close(); };
  if (nome == "ContaCorrente1") return [this](TObject*) { ContaCorrente1Click(); };
  if (nome == "LanamentodeCompras1" || nome == "odasNFEmitidas1")
    return [this, classe, titulo, modulo, entradas = nome == "LanamentodeCompras1"](TObject*) {
      AbreComPadrao(modulo, [&] {
        if (ExtraiCampo(42, "|", TextoEmpresa).empty() && ModuloRegistrado("TTipoEmpresaForm1"))
          MostraModulo("TTipoEmpresaForm1", "Tipo de Empresa");
        if (entradas) DefineDataAtual(Hoje());
        MostraModulo(classe, titulo);
      });
    };
  if (nome == "LanamentodeVendas1")
    return [this, modulo](TObject*) {
      AbreComPadrao(modulo, [&] {
        // The sales settings as stored now, before the hub or the wizard reads them.
        vendas::AbrirECarregarCustomizacao();
        if (vendas::CampoCustomizacao(8) != "Não") {
          MostraModulo("TMenuVendasForm1", "Menu Acesso Rápido Faturamentos");
        } else {
          PaginaVenda = 0;
          MostraModulo("TVendas1Form1", "Vendas");
        }
      });
    };
  if (nome == "NmerodaNotaFiscal1")
    return [this, classe, titulo, modulo](TObject*) {
      AbreComPadrao(modulo, [&] {
        std::unique_ptr<TForm> form(CriaModulo(classe, titulo, Application));
        auto* paginas = form->Find<TPageControl>("PageControl1");
        auto* primeira = form->Find<TTabSheet>("TabSheet1");
        if (paginas && primeira) paginas->SetActivePage(primeira);
        form->ShowModal();
      });
    };
  if (nome == "Inutilizar1")
    return [this, classe, titulo, modulo](TObject*) {
      if (Hoje() >= kFimInutilizacao) {
        ShowMessage(kMensagemInutilizacao);
        return;
      }
      AbreComPadrao(modulo, [&] { MostraModulo(classe, titulo); });
    };
  if (nome == "Contbil1" || nome == "FCont1")
    return [this](TObject*) { AbreComPadrao({}, [] { ShowMessage(kMensagemEmDesenvolvimento); }); };
  if (nome == "ForarAtualizao1")
    return [this, classe, titulo](TObject*) {
      core::MostraTransparencia(Left(), Top(), Height(), Width());
      try {
        MostraModulo(classe, titulo);
      } catch (...) {
        core::LiberaTransparencia();
        throw;
      }
      // The updater started replaces this program: it ends at once, without
      // a word.
      if (support::JanelaAtualizadorFTP != 0) {
        EncerraAplicacao();
        Abort();
      }
      core::LiberaTransparencia();
    };
  if (nome == "Backup1")
    return [this, classe, titulo](TObject*) {
      // Not modal: the backup goes on in the background while the user works,
      // and the form frees itself when it closes.
      AbreComPadrao({}, [&] {
        TForm* backup = support::BackupForm1 ? support::BackupForm1 : CriaModulo(classe, titulo, Application);
        backup->SetVisible(true);
        backup->Show();
      });
    };
  if (nome == "SobreoSistema1")
    return [this, classe, titulo](TObject*) { AbreComPadrao({}, [&] { MostraModulo(classe, titulo); }); };
  if (nome == "ConexoRemota1") return [this](TObject*) { AbreComPadrao({}, [] { support::AbrirConexaoRemota(); }); };
  if (nome == "Custumizao1")
    return [this, classe, titulo](TObject*) {
      AbreComPadrao({}, [&] {
        MostraModulo(classe, titulo);
        LiberaTelaAbertura();
      });
    };
  if (nome == "CarregarTabelaIBPT1") return [this](TObject*) { CarregarTabelaIBPT1Click(); };
  if (nome == "ConsultarNFe1")
    return [this](TObject*) {
      AbreComPadrao({}, [] {
        std::string url = PaginaConsultaNFe(ExtraiCampo(33, "|", TextoEmpresa));
        if (!url.empty()) AbreNavegador(url);
      });
    };
  return [this, classe, titulo, modulo](TObject*) { AbreComPadrao(modulo, [&] { MostraModulo(classe, titulo); }); };
}

void TMenuPrincipalForm1::ContaCorrente1Click() {
  core::MostraTransparencia(Left(), Top(), Height(), Width());
  Timer1->SetEnabled(false);
  struct Fim {
    TMenuPrincipalForm1* f;
    ~Fim() {
      f->Timer1->SetEnabled(true);
      core::LiberaTransparencia();
    }
  } fim{this};
  if (Screen->Width() < 1024 && Screen->Height() < 768) {
    ShowMessage(kMensagemResolucaoContaCorrente);
    return;
  }
  Date hoje = Hoje();
  std::string texto = convert::FormatDate(hoje);
  MesAtual = static_cast<std::uint16_t>(std::stoi(texto.substr(3, 2)));
  AnoAtual = static_cast<std::uint16_t>(std::stoi(texto.substr(6, 4)));
  const ModulosCriados antes = ContagemModulos();
  std::unique_ptr<TForm> razao(CriaModulo("TContaCorrenteForm1", "Conta Corrente", Application));
  if (auto* l = razao->Find<TLabel>("Label11")) l->SetCaption(texto);
  // The period dialog, preset with the month, stays for the ledger's own use.
  core::TPeriodoForm1* periodo = core::CriaPeriodoForm1();
  auto [de, ate] = PeriodoDoMes(hoje);
  periodo->MaskEdit1->SetText(de);
  periodo->MaskEdit2->SetText(ate);
  razao->ShowModal();
  razao.reset();
  if (ContagemModulos().SoAvisoDesde(antes)) return;
  ModuloAtual = "Conta Corrente";
  AtualizaAtalhos();
}

void TMenuPrincipalForm1::CarregarTabelaIBPT1Click() {
  if (!Etapas().AtualizaTabelaIBPT) {
    AbreComPadrao({}, [] {
      std::unique_ptr<TForm> f(CriaModulo("AtualizaTabelaIBPT", "Baixar Tabela IBPT", Application));
      f->ShowModal();
    });
    return;
  }
  AbreComPadrao({}, [this] {
    std::string versao;
    {
      Hide();
      // Shown again however the step ends, without a new start-up: the
      // user stays logged in.
      struct Mostra {
        TMenuPrincipalForm1* f;
        ~Mostra() {
          f->reexibindo_ = true;
          f->Show();
          f->reexibindo_ = false;
        }
      } mostra{this};
      try {
        MD->ZConnection1->ExecuteDirect("DELETE from VersaoTabelaIBPT");
        Etapas().AtualizaTabelaIBPT(this);
      } catch (...) {
        // The loader closes its own file; the form comes back without a message.
      }
      try {
        db::Query q;
        q.SetConnection(MD->ZConnection1);
        q.SQL.Add("select first 1 Versao from VersaoTabelaIBPT");
        q.Open();
        if (!q.IsEmpty()) versao = text::Trim(q.Fields(0)->AsString());
        q.Close();
      } catch (...) {
      }
    }
    // The refresh asks and answers nothing itself: a passing notice tells
    // the user how it went.
    if (!versao.empty())
      core::TToastMsg::Sucesso("Tabela IBPT carregada: versão " + versao + ".");
    else
      core::TToastMsg::AvisoAvancarVoltar(
          "A Tabela IBPT não pôde ser baixada agora. O sistema tenta de novo na próxima inicialização.");
  });
}

}  // namespace quinvo::shell
