// The NF-e component's header goes before any Qt header (see md_comum.h).
#include "nfe/component/fisc_nfe.h"

#include "invoicing/operations/nfe/forms/menu_carta_correcao_form.h"

#include <cstdio>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/settings/installation_settings.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/correction_letter.h"
#include "invoicing/operations/nfe/data/fiscal_rows.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/carta_correcao_nfe_form.h"
#include "invoicing/register/events/stored_files.h"
#include "platform/base/convert.h"
#include "platform/os/paths.h"
#include "platform/ui/dialogs.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kRegistro{"TMenuCartaCorrecaoForm1",
                                         [](TComponent* o) { return new TMenuCartaCorrecaoForm1(o); }};
constexpr int kTitulo = 25;
constexpr int kLarguraMenu = 200;
const char* kPortalPadrao =
    "https://www.nfe.fazenda.gov.br/portal/consulta.aspx?tipoConsulta=completa&tipoConteudo=XbSeqxE8pl8=";
}  // namespace

TMenuCartaCorrecaoForm1::TMenuCartaCorrecaoForm1(TComponent* owner)
    : TForm(owner, "MenuCartaCorrecaoForm1", "Menu Carta de Correção") {
  MenuCartaCorrecaoForm1 = this;
  SetGlobal(MenuCartaCorrecaoForm1);
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetClientSize(kLarguraMenu + 650, kTitulo + 430);
  const core::TitleBar bar =
      core::CriaBarraTituloRegistro(this, this, "Carta de Correção", kTitulo, TColor(16746292), false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  const core::MenuPanels paineis = core::CriaPaineisMenu(this, this, kLarguraMenu);
  PanelMenu = paineis.PanelMenu;
  Panel2 = paineis.Panel2;
  TSpeedButton** botoes[] = {&SpeedButton1, &SpeedButton2, &SpeedButton3};
  const char* legendas[] = {"Condições de Uso", "Gerar Carta de Correção", "Reenviar Carta de Correção"};
  for (int i = 0; i < 3; ++i) {
    TSpeedButton* b = *botoes[i] = new TSpeedButton(this, "SpeedButton" + std::to_string(i + 1), PanelMenu);
    b->SetBounds(6, 8 + 40 * i, kLarguraMenu - 12, 36);
    b->SetCaption(legendas[i]);
  }
  hospede_ = std::make_unique<HospedePaginas>(this, PanelMenu, Panel2, kTitulo);
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  PanelClose->OnClick = [this](TObject*) { Close(); };
  OnCreate = [this](TObject*) {
    core::AplicaTemaFormulario(this);
    SpeedButton1Click();
  };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  Created();
}

TMenuCartaCorrecaoForm1::~TMenuCartaCorrecaoForm1() { FechaForm(); }

void TMenuCartaCorrecaoForm1::FechaForm() { hospede_->Fecha(); }

void TMenuCartaCorrecaoForm1::SpeedButton1Click() {
  MarcaBotao({SpeedButton1, SpeedButton2, SpeedButton3}, SpeedButton1);
  hospede_->Mostra([](TComponent* o) { return new TCartaCorrecaoCondicoesUsoForm1(o); });
}

void TMenuCartaCorrecaoForm1::SpeedButton2Click() {
  MarcaBotao({SpeedButton1, SpeedButton2, SpeedButton3}, SpeedButton2);
  hospede_->Mostra([](TComponent* o) { return new TCartaCorrecaoNFeForm1(o); });
}

void TMenuCartaCorrecaoForm1::SpeedButton3Click() {
  MarcaBotao({SpeedButton1, SpeedButton2, SpeedButton3}, SpeedButton3);
  hospede_->Mostra([](TComponent* o) { return new TCartaCorrecaoReenviarForm1(o); });
}

TCartaCorrecaoCondicoesUsoForm1::TCartaCorrecaoCondicoesUsoForm1(TComponent* owner)
    : TForm(owner, "CartaCorrecaoCondicoesUsoForm1", "Condições de Uso") {
  CartaCorrecaoCondicoesUsoForm1 = this;
  SetGlobal(CartaCorrecaoCondicoesUsoForm1);
  SetBorderStyle(bsNone);
  SetClientSize(640, 420);
  core::CriaBarraTitulo(this, this, "   Condições de Uso", 25, TColor(16746292));
  Memo1 = new TMemo(this, "Memo1", this);
  Memo1->SetBounds(8, 33, 624, 380);
  Memo1->SetReadOnly(true);
  Memo1->SetText(JuntaLinhas(CondicoesUsoCCe(core::LeConfiguracao("EnderecoPortalNFe", kPortalPadrao))));
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { SetWindowState(wsNormal); };
  Created();
}

TCartaCorrecaoReenviarForm1::TCartaCorrecaoReenviarForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CartaCorrecaoReenviarForm1", "Reenviar CCe"), conn_(conn) {
  CartaCorrecaoReenviarForm1 = this;
  SetGlobal(CartaCorrecaoReenviarForm1);
  SetBorderStyle(bsNone);
  SetClientSize(420, 160);
  core::CriaBarraTitulo(this, this, "   Reenviar CCe", 25, TColor(16746292));
  auto* l = new TLabel(this, "Label1", this);
  l->SetBounds(16, 44, 200, 16);
  l->SetCaption("N° Nota Fiscal");
  Edit1 = new TEdit(this, "Edit1", this);
  Edit1->SetBounds(16, 62, 200, 24);
  Edit1->SetNumbersOnly(true);
  BitBtn1 = new TBitBtn(this, "BitBtn1", this);
  BitBtn1->SetBounds(230, 58, 100, 32);
  BitBtn1->SetCaption("OK");
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  Created();
}

db::Connection& TCartaCorrecaoReenviarForm1::Conn() { return conn_ ? *conn_ : *MD->ZConnection1; }

void TCartaCorrecaoReenviarForm1::BitBtn1Click() {
  const int numero = static_cast<int>(convert::ParseInteger(Edit1->Text()));
  const auto venda = VendaPorNFe(Conn(), CodEmpresaAtual, numero);
  if (!venda) {
    ShowMessage("Não existe nenhuma NFe com este número!");
    return;
  }
  const auto chave = ChaveDaVenda(Conn(), venda->numero_venda);
  const std::string texto = Edit1->Text();
  const EmailCCe e = MontaEmailCCe(venda->nome, texto, chave ? chave->chave : std::string(), chave.has_value(),
                                   EnderecoConsultaNFe(), false);
  const int seq = UltimaSeqCCe(Conn(), venda->numero_venda);
  const std::string pasta = PastaXMLNFeDoc(CodEmpresaAtual, CampoEmpresa(91), venda->emissao, true);
  std::vector<std::string> anexos;
  if (seq > 0 && chave) {
    auto& comp = *MD_Comum->FiscNFe1;
    registro::RestaurarArquivosXMLNFe(Conn(), venda->numero_venda, chave->chave, paths::Resolve(pasta));
    comp.NotasFiscais().Clear();
    comp.Configuracoes().Arquivos().Salvar = true;
    comp.Configuracoes().Arquivos().SetPathSalvar(Localiza(pasta).string());
    comp.Configuracoes().Arquivos().PathEvento = Localiza(pasta).string();
    MD_Comum->FiscNFeDANFeRL1->SetPathPDF(pasta);
    comp.NotasFiscais().LoadFromFile(Localiza(pasta + chave->chave + "-nfe.xml").string());
    const std::string pdf = pasta + "CCe" + std::to_string(venda->numero_nfe) + ".pdf";
    const std::string xml_cce = pasta + chave->chave + "-cce.XML";
    if (!Existe(pdf)) {
      comp.EventoNFe().Evento.Clear();
      if (!Existe(xml_cce)) {
        ShowMessage("Arquivo XML da CCe não encontrado!");
        return;
      }
      comp.EventoNFe().LerXML(Localiza(xml_cce).string());
      MD_Comum->TipoReport(CampoEmpresa(113));
      MD_Comum->ConfiguraDanfe("");
      comp.ImprimirEventoPDF();
      const std::string digitos = DigitosEventoCCe(chave->chave, seq);
      if (!MoveSobre(pasta + digitos + "-procEventoNFe.pdf", pdf)) MoveSobre(pasta + digitos + "evento.pdf", pdf);
    }
    anexos = {xml_cce};
    if (Existe(pdf)) anexos.push_back(pdf);
  }
  MostraEmailCliente(venda->numero_venda, "CC", e.assunto, e.corpo, anexos, nullptr);
}

}  // namespace quinvo::invoicing::operations
