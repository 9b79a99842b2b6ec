/*
 * Shows a year's tax assessment, one memo per month. BitBtn1Click checks and converts the typed
 * year, then Apuracao reads each month's documents and purchases, has ApuraMes compute them and
 * writes the lines of LinhasApuracao into that month's memo. Window messages are processed during
 * the run, so andamento_ and the disabled button keep a second run from starting inside the first.
 */
#include "sped/books/forms/apuracoes_form.h"

#include <memory>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "sped/books/apuracao.h"
#include "sped/books/data/books_store.h"

namespace quinvo::sped::books {

using namespace quinvo::ui;

namespace {
const core::ModuleRegistration kRegistro{"TApuracoesForm1", [](TComponent* o) { return new TApuracoesForm1(o); }};
}  // namespace

TApuracoesForm1::TApuracoesForm1(TComponent* owner)
    : TFormSped(owner, "ApuracoesForm1", "Apurações", "   Apurações", 1200, 720) {
  ApuracoesForm1 = this;
  SetGlobal(ApuracoesForm1);
  Label1 = new TLabel(this, "Label1", Panel1);
  Label1->SetBounds(16, 14, 100, 16);
  Label1->SetCaption("Ano/Vigência");
  Edit1 = new TEdit(this, "Edit1", Panel1);
  Edit1->SetBounds(120, 10, 80, 24);
  BitBtn1 = new TBitBtn(this, "BitBtn1", Panel1);
  BitBtn1->SetBounds(212, 8, 100, 28);
  BitBtn1->SetCaption("Apurar");
  PageControl1 = new TPageControl(this, "PageControl1", Panel1);
  PageControl1->SetBounds(8, 44, 1184, 668);
  TabSheet1 = new TTabSheet(this, "TabSheet1", PageControl1);
  TabSheet1->SetCaption("Primeiro Semestre");
  TabSheet2 = new TTabSheet(this, "TabSheet2", PageControl1);
  TabSheet2->SetCaption("Segundo Semestre");
  for (int i = 0; i < 12; ++i) {
    auto* m = new TMemo(this, "Memo" + std::to_string(i + 1), i < 6 ? TabSheet1 : TabSheet2);
    // The column restarts on the second page: i = 7 (Memo8, August) gives 7 % 6 = 1, so its left
    // edge is 4 + 195 = 199.
    m->SetBounds(4 + (i % 6) * 195, 4, 190, 630);
    m->SetReadOnly(true);
    m->SetAlignment(taCenter);
    Memos.push_back(m);
  }
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  Created();
}

TApuracoesForm1::~TApuracoesForm1() {
  // The global is cleared only while it points here, so a newer instance keeps its own entry.
  if (ApuracoesForm1 == this) ApuracoesForm1 = nullptr;
}

void TApuracoesForm1::FormShow() {
  for (TMemo* m : Memos) m->Lines().Clear();
  Edit1->SetText(std::to_string(Date::Today().year));
  BitBtn1->SetEnabled(true);
  PageControl1->SetActivePage(TabSheet1);
  if (Edit1->CanFocus()) Edit1->SetFocus();
}

void TApuracoesForm1::BitBtn1Click() {
  if (andamento_) return;
  if (Edit1->Text().empty()) {
    ShowMessage("É necessário selecionar um ano para a apuração!");
    return;
  }
  // A year that is no whole number (blanks alone included): the converter's
  // error, and nothing runs. Every failure reaches the program's error display.
  const int64_t ano = convert::ParseInteger(Edit1->Text());
  // Emptied only after the year has converted, so a mistyped year leaves the previous results on
  // show.
  for (TMemo* m : Memos) m->Lines().Clear();
  Apuracao(static_cast<int>(ano));
}

void TApuracoesForm1::Apuracao(int ano) {
  if (!MD) return;
  andamento_ = true;
  BitBtn1->SetEnabled(false);
  // The wait window and the button come back however the run ends.
  auto espera = std::make_unique<core::TMensagemEsperaForm1>(nullptr);
  // Declared after espera, so it is destroyed first and its reference is still valid. It removes
  // the wait window before it lets the button work again.
  struct Fim {
    TApuracoesForm1* f;
    std::unique_ptr<core::TMensagemEsperaForm1>& espera;
    ~Fim() {
      espera.reset();
      f->andamento_ = false;
      f->BitBtn1->SetEnabled(true);
    }
  } fim{this, espera};
  espera->Show();
  // Gives the wait window a chance to paint before the first database reads.
  Application->ProcessMessages();
  db::Connection& c = *MD->ZConnection1;
  // Month by month: a failure leaves the months already shown.
  for (int mes = 1; mes <= 12; ++mes) {
    const auto docs = LeDocumentosApuracao(c, CodEmpresaAtual, ano, mes);
    const auto compras = LeComprasApuracao(c, CodEmpresaAtual, ano, mes);
    const ApuracaoMes a =
        ApuraMes(mes, ano, docs, compras, TextoEmpresa, [] { Application->ProcessMessages(); });
    PageControl1->SetActivePage(mes <= 6 ? TabSheet1 : TabSheet2);
    // Memos counts from 0 and months from 1: March is Memos[2].
    TMemo* m = Memos[static_cast<size_t>(mes - 1)];
    std::string texto;
    for (const auto& l : LinhasApuracao(mes, a)) texto += l + "\n";
    // Cuts the newline after the last line. With no lines the size wraps around to the largest
    // value, and substr still gives an empty text.
    m->Lines().SetText(texto.substr(0, texto.size() - 1));
  }
  // An earlier run may have marked another memo, so the colours are reset first. The mark follows
  // today's month, whatever year was assessed: in August it is Memos[7] on the second page.
  for (TMemo* m : Memos) m->Font().SetColor(clBlack);
  const int hoje = Date::Today().month;
  PageControl1->SetActivePage(hoje <= 6 ? TabSheet1 : TabSheet2);
  Memos[static_cast<size_t>(hoje - 1)]->Font().SetColor(core::AjustaCorTema(TColor(255)));
}

}  // namespace quinvo::sped::books
