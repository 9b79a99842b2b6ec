// The MDF-e component's header goes before any Qt header (see md_comum.h).
#include "mdfe/component/fisc_mdfe.h"
#include "mdfe/component/web_services.h"

#include "invoicing/operations/mdfe/forms/manifesto_carga_consultar_form.h"

#include <chrono>
#include <exception>
#include <filesystem>

#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/theme.h"
#include "core/system/globals.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/mdfe/damdfe_provisorio.h"
#include "invoicing/operations/mdfe/forms/manifesto_carga_form.h"
#include "invoicing/operations/mdfe/manifesto.h"
#include "invoicing/operations/nfe/cancellation.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "invoicing/operations/nfe/forms/operation_form_parts.h"
#include "platform/base/clock.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

using namespace quinvo::ui;
namespace sql = registries::sql;
namespace fs = std::filesystem;

namespace {
// Registered during static initialisation, so the form can be created from its name alone.
const core::ModuleRegistration kRegistro{"TManifestoCargaConsultarForm1",
                                         [](TComponent* o) { return new TManifestoCargaConsultarForm1(o); }};

std::chrono::year_month_day Ymd(const Date& d) {
  return std::chrono::year_month_day{std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
                                     std::chrono::day(static_cast<unsigned>(d.day))};
}
// chrono's month and day convert only to unsigned, hence the two casts on the way to int.
Date DeYmd(const std::chrono::year_month_day& d) {
  return Date{static_cast<int>(d.year()), static_cast<int>(static_cast<unsigned>(d.month())),
              static_cast<int>(static_cast<unsigned>(d.day()))};
}
}  // namespace

// Legend and grid both take their colours from here, so they cannot drift apart. Status "E"
// returns plain white before the theme adjustment that the other colours go through; an unknown or
// empty status gets the last colour.
TColor CorStatusMDFe(const std::string& status) {
  struct Cor {
    const char* status;
    TColor cor;
  };
  static constexpr Cor kCores[] = {{"NE", clBlue}, {"NR", clYellow}, {"C", clRed}};
  if (status == "E") return clWhite;
  for (const Cor& c : kCores)
    if (status == c.status) return core::AjustaCorTema(c.cor);
  return core::AjustaCorTema(TColor(0xF9F8EE));
}

TManifestoCargaConsultarForm1::TManifestoCargaConsultarForm1(TComponent* owner)
    : TForm(owner, "ManifestoCargaConsultarForm1", "Consultar Situação do Manifesto de Carga") {
  // The global pointer is set first, before any control is built.
  ManifestoCargaConsultarForm1 = this;
  SetGlobal(ManifestoCargaConsultarForm1);
  SetBorderStyle(bsNone);
  SetClientSize(900, 560);
  auto* titulo = new TLabel(this, "LabelTitulo", this);
  titulo->SetBounds(8, 4, 400, 20);
  titulo->SetCaption(" Consultar MDFe Emitidos");
  auto* periodo = new TGroupBox(this, "GroupBox1", this);
  periodo->SetBounds(8, 28, 480, 60);
  periodo->SetCaption("BASEADO NA DATA DE EMISSÃO DO MDFe");
  auto* de = new TLabel(this, "Label1", periodo);
  de->SetBounds(8, 26, 70, 16);
  de->SetCaption("Período de");
  DateTimePicker1 = new TDateTimePicker(this, "DateTimePicker1", periodo);
  DateTimePicker1->SetBounds(80, 22, 110, 24);
  auto* ate = new TLabel(this, "Label2", periodo);
  ate->SetBounds(198, 26, 30, 16);
  ate->SetCaption("até");
  DateTimePicker2 = new TDateTimePicker(this, "DateTimePicker2", periodo);
  DateTimePicker2->SetBounds(230, 22, 110, 24);
  BitBtn1 = new TButton(this, "BitBtn1", periodo);
  BitBtn1->SetBounds(350, 20, 110, 28);
  BitBtn1->SetCaption("Localizar");
  auto* legenda = new TGroupBox(this, "GroupBox2", this);
  legenda->SetBounds(500, 28, 390, 60);
  legenda->SetCaption("LEGENDA");
  int x = 10;
  // The status serves twice, as the end of the panel's name (PanelLegendaNE) and as the key of its
  // colour.
  for (const auto& [texto, status] :
       {std::pair{"CANCELADO", "C"}, std::pair{"NÃO ENCERRADO", "NE"}, std::pair{"NÃO REALIZADA", "NR"}}) {
    auto* p = new TPanel(this, std::string("PanelLegenda") + status, legenda);
    p->SetBounds(x, 22, 120, 24);
    p->SetCaption(texto);
    p->SetColor(CorStatusMDFe(status));
    // Panel width 120 plus a gap of 6: the three start at 10, 136 and 262, and the last ends at
    // 382, inside the box's 390.
    x += 126;
  }
  QyManifesto = new db::Query(this, "QyManifesto");
  fonte_ = new db::DataSource(this, "DataSource1");
  fonte_->SetDataSet(QyManifesto);
  DBGrid1 = new TDBGrid(this, "DBGrid1", this);
  DBGrid1->SetBounds(8, 96, 884, 270);
  DBGrid1->SetOptions({dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect,
                       dgAlwaysShowSelection});
  struct Coluna {
    const char* campo;
    const char* titulo;
    int largura;
  };
  // Status is not a column of the grid; the drawing code below reads it from the data set, so the
  // query must go on selecting it.
  for (const Coluna& k : {Coluna{"NumeroMDFe", "Número MDFe", 85}, Coluna{"NumeroNFe", "Número NFe", 150},
                          Coluna{"ChaveAcesso", "Chave Acesso MDFe", 300}, Coluna{"DataEmissao", "Data de Emissão", 110},
                          Coluna{"DataEncerramento", "Data Encerramento", 110},
                          Coluna{"DataCancelamento", "Data Cancelamento", 110}}) {
    auto* c = DBGrid1->Columns().Add();
    c->FieldName = k.campo;
    c->Title.Caption = k.titulo;
    c->Width = k.largura;
  }
  DBGrid1->SetDataSource(fonte_);
  DBGrid1->OnDrawColumnCell = [this](TObject*, const TRect& r, int col, TColumn* c, TGridDrawState st) {
    auto* cv = DBGrid1->Canvas();
    // Every cell takes the colour of its row's status, trimmed because padding would make the
    // comparison miss.
    cv->Brush.Color = CorStatusMDFe(text::Trim(DBGrid1->DrawingText("Status")));
    cv->Font.SetColor(clBlack);
    // The selected row is marked by its font, so the brush keeps the status colour.
    if (st.count(gdSelected)) {
      cv->Font.SetSize(8);
      cv->Font.SetStyle({fsBold});
    }
    DBGrid1->DefaultDrawColumnCell(r, col, c, st);
  };

  auto* encerramento = new TGroupBox(this, "GroupBox3", this);
  encerramento->SetBounds(8, 376, 440, 120);
  encerramento->SetCaption("ENCERRAMENTO");
  RadioButton1 = new TRadioButton(this, "RadioButton1", encerramento);
  RadioButton1->SetBounds(12, 26, 200, 20);
  RadioButton1->SetCaption("Transporte Finalizado");
  RadioButton2 = new TRadioButton(this, "RadioButton2", encerramento);
  RadioButton2->SetBounds(220, 26, 210, 20);
  RadioButton2->SetCaption("Transporte Não Realizado");
  Edit1 = CaixaRotulada(this, encerramento, "Edit1", "Motivo da Não Realização", 260, 52, 170);
  // The label is looked up by the name "LabelEdit1", not returned by the call above, which is why
  // each use tests it for null.
  LabelEdit1 = Find<TLabel>("LabelEdit1");
  Edit1->SetEnabled(false);
  if (LabelEdit1) LabelEdit1->SetEnabled(false);
  SpeedButton1 = new TSpeedButton(this, "SpeedButton1", encerramento);
  SpeedButton1->SetBounds(12, 70, 200, 32);
  SpeedButton1->SetCaption("Encerrar Manifesto");
  SpeedButton2 = new TSpeedButton(this, "SpeedButton2", encerramento);
  SpeedButton2->SetBounds(220, 70, 32, 32);
  SpeedButton2->SetHint("Limpa todos os campos");
  auto* cancelamento = new TGroupBox(this, "GroupBox4", this);
  cancelamento->SetBounds(456, 376, 436, 120);
  cancelamento->SetCaption("CANCELAMENTO");
  Edit2 = CaixaRotulada(this, cancelamento, "Edit2", "Motivo do Cancelamento", 12, 22, 410);
  SpeedButton3 = new TSpeedButton(this, "SpeedButton3", cancelamento);
  SpeedButton3->SetBounds(12, 70, 200, 32);
  SpeedButton3->SetCaption("Cancelar Manifesto");
  SpeedButton4 = new TSpeedButton(this, "SpeedButton4", cancelamento);
  SpeedButton4->SetBounds(220, 70, 32, 32);
  SpeedButton4->SetHint("Limpa todos os campos");
  SpeedButton5 = new TSpeedButton(this, "SpeedButton5", this);
  SpeedButton5->SetBounds(8, 508, 220, 34);
  SpeedButton5->SetCaption("Visualizar Manifesto");
  // Neither action is open at the start: a radio button or a long enough reason has to enable it.
  SpeedButton1->SetEnabled(false);
  SpeedButton3->SetEnabled(false);

  // Handlers are attached once all the controls exist, since they touch several of them at a time.
  BitBtn1->OnClick = [this](TObject*) { BitBtn1Click(); };
  RadioButton1->OnClick = [this](TObject*) { RadioButton1Click(); };
  RadioButton2->OnClick = [this](TObject*) { RadioButton2Click(); };
  Edit1->OnChange = [this](TObject*) { Edit1Change(); };
  Edit2->OnChange = [this](TObject*) { Edit2Change(); };
  SpeedButton1->OnClick = [this](TObject*) { SpeedButton1Click(); };
  SpeedButton2->OnClick = [this](TObject*) { SpeedButton2Click(); };
  SpeedButton3->OnClick = [this](TObject*) { SpeedButton3Click(); };
  SpeedButton4->OnClick = [this](TObject*) { SpeedButton4Click(); };
  SpeedButton5->OnClick = [this](TObject*) { SpeedButton5Click(); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { FormShow(); };
  // With the query closed, Status() answers with an empty text and every action refuses until the
  // next search.
  OnClose = [this](TObject*, TCloseAction&) { QyManifesto->Close(); };
  // Comes last, after all controls and the OnCreate handler are in place.
  Created();
}

// A connection set in conn takes the place of the main one for all of this form's statements.
db::Connection& TManifestoCargaConsultarForm1::Conn() { return conn ? *conn : *MD->ZConnection1; }

// The period starts as the whole current month, leap years included: in February 2024 it runs from
// the 1st to the 29th.
void TManifestoCargaConsultarForm1::FormShow() {
  const Date hoje = Date::Today();
  DateTimePicker1->SetDate(Ymd(Date{hoje.year, hoje.month, 1}));
  DateTimePicker2->SetDate(Ymd(Date{hoje.year, hoje.month, DaysInMonth(hoje.year, hoje.month)}));
  // With the error code the call does not throw, so a folder that cannot be created does not keep
  // the screen from opening.
  std::error_code ec;
  fs::create_directories(paths::Resolve(PastaMDFe(CodEmpresaAtual)), ec);
}

// Also run by Registra to refresh the grid. The query is closed before its connection and text
// change. The cast drops the time of day, so a manifest issued at 18:00 on the last day is still
// found; a period whose start lies after its end finds nothing.
void TManifestoCargaConsultarForm1::BitBtn1Click() {
  QyManifesto->Close();
  QyManifesto->SetConnection(&Conn());
  QyManifesto->SQL.Clear();
  QyManifesto->SQL.Add(
      "SELECT * FROM ManifestoCarga WHERE CodEmpresa = :e AND CAST(DataEmissao AS DATE) BETWEEN :d1 AND :d2 "
      "ORDER BY NumeroMDFe, NumeroNFe, DataEmissao");
  QyManifesto->ParamByName("e")->SetAsInteger(CodEmpresaAtual);
  QyManifesto->ParamByName("d1")->SetAsDate(DeYmd(DateTimePicker1->Date()));
  QyManifesto->ParamByName("d2")->SetAsDate(DeYmd(DateTimePicker2->Date()));
  QyManifesto->Open();
}

void TManifestoCargaConsultarForm1::MotivoNaoRealizacao(bool ativo) {
  Edit1->SetEnabled(ativo);
  if (LabelEdit1) LabelEdit1->SetEnabled(ativo);
}

void TManifestoCargaConsultarForm1::RadioButton1Click() {
  // Clearing comes before the buttons are set: a change handler run by it would turn SpeedButton1
  // off for the empty text, undoing the line that enables it.
  Edit1->Clear();
  Edit2->Clear();
  MotivoNaoRealizacao(false);
  SpeedButton1->SetEnabled(true);
  SpeedButton3->SetEnabled(false);
}

void TManifestoCargaConsultarForm1::RadioButton2Click() {
  Edit1->Clear();
  Edit2->Clear();
  // Unlike a finished transport, this choice needs a reason, so the closing button stays off until
  // Edit1Change finds one long enough.
  MotivoNaoRealizacao(true);
  SpeedButton1->SetEnabled(false);
  SpeedButton3->SetEnabled(false);
}

// Counted in characters, not bytes, so "não" is 3 although it takes 4 bytes. With 14 characters
// the button is off, with 15 on.
void TManifestoCargaConsultarForm1::Edit1Change() { SpeedButton1->SetEnabled(text::Utf8Length(Edit1->Text()) >= 15); }

// Closing and cancelling exclude each other. Once the cancellation reason reaches 15 characters
// the closing choice is undone; a shorter one only disables the cancel button and leaves the
// closing side alone.
void TManifestoCargaConsultarForm1::Edit2Change() {
  if (text::Utf8Length(Edit2->Text()) < 15) {
    SpeedButton3->SetEnabled(false);
    return;
  }
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  SpeedButton1->SetEnabled(false);
  SpeedButton3->SetEnabled(true);
}

// Resets the closing side only; the cancellation reason and its button are left to
// SpeedButton4Click.
void TManifestoCargaConsultarForm1::SpeedButton2Click() {
  Edit1->Clear();
  MotivoNaoRealizacao(false);
  RadioButton1->SetChecked(false);
  RadioButton2->SetChecked(false);
  SpeedButton1->SetEnabled(false);
}

void TManifestoCargaConsultarForm1::SpeedButton4Click() {
  Edit2->Clear();
  SpeedButton3->SetEnabled(false);
}

std::string TManifestoCargaConsultarForm1::Status() const {
  // No open query or no row gives an empty status, so the callers' test for "NE" also covers the
  // case of nothing selected.
  if (!QyManifesto->Active() || QyManifesto->IsEmpty()) return {};
  return text::Trim(sql::Text(QyManifesto->FieldValue("Status")));
}

// Reads the current row without checking that there is one; CarregaXMLManifesto does that before
// the call. An empty result means that the key is unusable.
std::string TManifestoCargaConsultarForm1::ArquivoManifesto() const {
  const std::string chave = sql::Text(QyManifesto->FieldValue("ChaveAcesso"));
  // The key names a file: only 44 digits may (an imported row is outside input).
  if (chave.size() != 44 || chave.find_first_not_of("0123456789") != std::string::npos) return {};
  return PastaMDFe(CodEmpresaAtual) + "\\" + chave + "-mdfe.xml";
}

// Loads the selected row's manifest into the component, from its file or else from the copy in the
// database. That copy is first written to the file, so both ways end in the same read. True
// promises at least one manifest, which lets callers use index 0.
bool TManifestoCargaConsultarForm1::CarregaXMLManifesto() {
  auto& comp = *MD_Comum->FiscMDFe1;
  // Emptied before the first check, so a failure cannot leave the manifest of an earlier row to be
  // acted upon.
  comp.Manifestos().Clear();
  if (!QyManifesto->Active() || QyManifesto->IsEmpty()) return false;
  const std::string arquivo = ArquivoManifesto();
  if (arquivo.empty()) return false;
  if (!Existe(arquivo)) {
    auto r = sql::First(Conn(), "SELECT XML FROM ManifestoCargaXML WHERE NumManifesto = ?",
                        {QyManifesto->FieldValue("NumManifesto")});
    const std::string xml = r ? sql::Text((*r)[0]) : std::string();
    if (xml.empty()) return false;
    // Checked before writing: a text refused by an exception here never becomes a file that the
    // next call would find and take as it is.
    ConfereTextoMDFe(xml);
    if (!GravaTexto(arquivo, xml)) return false;
  }
  comp.Manifestos().LoadFromString(LeArquivoMDFe(Localiza(arquivo).string()));
  // Each manifest is told the file it came from, as loading from a string carries no name.
  for (int i = 0; i < comp.Manifestos().Count(); ++i) comp.Manifestos()[i].NomeArq = Localiza(arquivo).string();
  return comp.Manifestos().Count() > 0;
}

// The column name is joined into the statement, so it must be a constant of the program and never
// input; the values go as parameters. Date and status change in a single UPDATE, so one is not
// stored without the other.
void TManifestoCargaConsultarForm1::Registra(const char* coluna, const char* status) {
  // Taken before the refresh below, which closes the query and with it the current row.
  const db::Value num = QyManifesto->FieldValue("NumManifesto");
  sql::Run(Conn(), std::string("UPDATE ManifestoCarga SET ") + coluna + " = ?, Status = ? WHERE NumManifesto = ?",
           {Date::Today(), status, num});
  BitBtn1Click();
}

// Shared end of a failed closing or cancellation. It is called inside the caller's catch block, so
// the exception raised here leaves the button's handler.
void TManifestoCargaConsultarForm1::FalhaEvento(const std::exception& e, const char* coluna, const char* status,
                                                const char* sucesso) {
  const int cstat = MD_Comum->FiscMDFe1->WebServices().EnvEvento.cStat;
  // For these two answers the row is updated and the success text shown, just as after an accepted
  // event; the code below still runs afterwards.
  if (cstat == 609 || cstat == 631) {
    Registra(coluna, status);
    ShowMessage(sucesso);
  }
  // The component's own error, never a silent failure.
  const std::string motivo = MD_Comum->FiscMDFe1->WebServices().EnvEvento.xMotivo;
  std::string texto = e.what();
  // The exception's own text goes first and the answer's reason fills in for an empty one; if both
  // are empty, nothing is raised.
  if (texto.empty()) texto = motivo;
  if (!texto.empty()) throw Exception(texto);
}

void TManifestoCargaConsultarForm1::SpeedButton1Click() {
  // Only an open manifest can be closed; "E", "NR", "C" and an empty status all stop here, before
  // anything is loaded or sent.
  if (Status() != "NE") {
    ShowMessage("Esse manifesto não poderá ser finalizado!");
    return;
  }
  const bool nao_realizada = RadioButton2->Checked();
  if (nao_realizada && Edit1->Text().empty()) {
    ShowMessage("É necessário preencher a justificativa!");
    return;
  }
  if (!CarregaXMLManifesto()) {
    ShowMessage("XML do MDFe não encontrado!");
    return;
  }
  ConfiguraMDFe(false);
  auto& comp = *MD_Comum->FiscMDFe1;
  // Events of an earlier run are dropped, so that the batch holds just the one added next.
  comp.EventoMDFe().Evento.Clear();
  auto& ev = comp.EventoMDFe().Evento.New().InfEvento;
  if (nao_realizada)
    PreencheNaoRealizada(ev, comp.Manifestos()[0].MDFe(), NowLocal(), Date::Today(), Edit1->Text(), CampoEmpresa);
  else
    PreencheEncerramento(ev, comp.Manifestos()[0].MDFe(), NowLocal(), Date::Today());
  const char* status = nao_realizada ? "NR" : "E";
  bool ok = false;
  try {
    ok = comp.EnviarEvento(1);
    const int cstat = comp.WebServices().EnvEvento.cStat;
    // A completed call is not enough: the answer must be 135 or 136. Any other code is turned into
    // the exception below, so a refusal and a failed transmission take the same way through
    // FalhaEvento.
    if (ok && cstat != 135 && cstat != 136) ok = false;
    if (!ok) throw Exception(comp.WebServices().EnvEvento.xMotivo);
  } catch (const std::exception& e) {
    FalhaEvento(e, "DataEncerramento", status, "Encerramento realizado com sucesso!");
    return;
  }
  // Outside the try block, so that a database error is not handled as a failed event.
  Registra("DataEncerramento", status);
  ShowMessage("Encerramento realizado com sucesso!");
}

void TManifestoCargaConsultarForm1::SpeedButton3Click() {
  if (Status() != "NE") {
    ShowMessage("Esse manifesto não poderá ser cancelado!");
    return;
  }
  if (Edit2->Text().empty()) {
    ShowMessage("É necessário preencher a justificativa!");
    return;
  }
  if (!CarregaXMLManifesto()) {
    ShowMessage("XML do MDFe não encontrado!");
    return;
  }
  ConfiguraMDFe(false);
  auto& comp = *MD_Comum->FiscMDFe1;
  try {
    // The value returned is not used; the status code read next decides whether the cancellation
    // counts.
    comp.Cancelamento(text::Trim(Edit2->Text()), 1);
    const int cstat = comp.WebServices().EnvEvento.cStat;
    if (cstat != 135 && cstat != 136) throw Exception(comp.WebServices().EnvEvento.xMotivo);
  } catch (const std::exception& e) {
    FalhaEvento(e, "DataCancelamento", "C", "Cancelamento realizado com sucesso!");
    return;
  }
  // Reached only after an accepted event, so the row never shows "C" on the strength of a mere
  // attempt.
  Registra("DataCancelamento", "C");
  ShowMessage("Cancelamento realizado com sucesso!");
}

void TManifestoCargaConsultarForm1::SpeedButton5Click() {
  // The print settings of the company (its scale switch reaches the DAMDFE).
  MD_Comum->ConfiguraDanfe("");
  const std::string status = Status();
  // Without a manifest the preview ends with no message, unlike closing and cancelling.
  if (!CarregaXMLManifesto()) return;
  auto& comp = *MD_Comum->FiscMDFe1;
  // Both marks are always passed, because an unset member would keep the mark of the manifest
  // shown before. "NE" and "NR" set neither, and the PDF folder, not named here, stays as it was.
  DefineDAMDFe(comp, {.cancelada = status == "C", .encerrado = status == "E", .sistema = SistemaDAMDFe()});
  comp.Manifestos().Imprimir();
}

}  // namespace quinvo::invoicing::operations
