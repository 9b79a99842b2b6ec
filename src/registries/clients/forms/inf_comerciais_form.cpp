#include "registries/clients/forms/inf_comerciais_form.h"

#include <QHeaderView>
#include <QTableWidget>

#include "core/data/md.h"
#include "core/forms/theme.h"
#include "core/tabledata/table_modules.h"
#include "core/forms/title_bar.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/char_case.h"
#include "platform/ui/qt_util.h"
#include "registries/common/form_boxes.h"
#include "registries/common/pick_list.h"
#include "registries/common/registry_window.h"
#include "registries/common/sql_rows.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

db::Value DataDe(const QDate& d) {
  return d.isValid() ? db::Value(quinvo::Date{d.year(), d.month(), d.day()}) : db::Value();
}
QDate QDe(const db::Value& v) {
  if (v.IsNull()) return {};
  quinvo::Date d = v.ToDate();
  return QDate(d.year, d.month, d.day);
}
std::string Texto(const QDate& d) { return d.isValid() ? d.toString("dd/MM/yyyy").toStdString() : std::string(); }
std::string Valor(double v) { return number::FixedDecimal(v, 2, ','); }


// Cells written by the dialog itself are no user edit.
struct Mostrando {
  explicit Mostrando(bool& b) : b_(b), antes_(b) { b_ = true; }
  ~Mostrando() { b_ = antes_; }
  bool& b_;
  bool antes_;
};

const char* const kTitulos[] = {"Emissão", "Número Fat", "Vencto Fat", "Valor Fat",
                                "Pago",    "Data Pagto", "Valor Pagto", "Histórico"};

}  // namespace

const std::vector<const char*>& TCadClientesInfComerciaisForm1::ItensHistorico() {
  static const std::vector<const char*> itens = {"PAGO À VISTA", "PAGO ATRASADO", "PAGO EM CARTÓRIO",
                                                 "NÃO PAGO",     "PROTESTADO",    "AGUARDANDO"};
  return itens;
}

const std::vector<std::string>& TCadClientesInfComerciaisForm1::Colunas() {
  static const std::vector<std::string> c = {"Emissao", "NumeroFat",  "VencimentoFat", "ValorFat",
                                             "Pago",    "DataPagto", "ValorPagto",    "Historico"};
  return c;
}

TCadClientesInfComerciaisForm1::TCadClientesInfComerciaisForm1(TComponent* owner, db::Connection& conn,
                                                               int cod_cliente, std::string nome, QDate inicio,
                                                               QDate fim, Auditoria auditoria)
    : TForm(owner, "CadClientesInfComerciaisForm1", "Informações Comerciais"),
      conn_(conn),
      cod_(cod_cliente),
      nome_(std::move(nome)),
      inicio_(inicio),
      fim_(fim),
      auditoria_(std::move(auditoria)) {
  CadClientesInfComerciaisForm1 = this;
  SetGlobal(CadClientesInfComerciaisForm1);
  core::TitleBar bar = JanelaRegistro(this, 860, 440, "   Informações Comerciais", false);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  DBGrid1 = new TStringGrid(this, "DBGrid1", corpo);
  DBGrid1->SetBounds(8, 8, 842, 330);
  DBGrid1->SetColCount(8);
  DBGrid1->SetFixedCols(0);
  DBGrid1->SetOptions({goFixedHorzLine, goFixedVertLine, goHorzLine, goVertLine, goEditing, goTabs});
  for (int i = 0; i < 8; ++i) {
    DBGrid1->SetCells(i, 0, kTitulos[i]);
    DBGrid1->SetColWidths(i, i == 7 ? 150 : 96);
  }
  // The history cell offers its pick list; any other text may still be typed.
  PoeListaDeEscolha(DBGrid1->Table(), 7, {ItensHistorico().begin(), ItensHistorico().end()},
                    [this](QWidget* caixa) { DBGrid1->AdoptWidget(caixa); });
  Label1 = new TLabel(this, "Label1", corpo);
  Label1->SetBounds(8, 346, 400, 18);
  Label2 = new TLabel(this, "Label2", corpo);
  Label2->SetBounds(8, 368, 400, 18);
  CaixasFormulario c(this, "LabelInf");
  SpeedButton1 = c.Botao("SpeedButton1", corpo, "Gravar", 740, 350, 110);
  // The titles stand in a header the user can drag to resize the columns
  // (the title row of the grid stays hidden under it); the row indicator
  // column beside the rows.
  {
    QTableWidget* t = DBGrid1->Table();
    QStringList titulos;
    for (const char* titulo : kTitulos) titulos << QString::fromUtf8(titulo);
    t->setHorizontalHeaderLabels(titulos);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    t->horizontalHeader()->show();
    t->setRowHidden(0, true);
  }
  DBGrid1->Table()->verticalHeader()->show();
  DBGrid1->Table()->verticalHeader()->setFixedWidth(14);
  DBGrid1->Table()->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // Leaving a row stores the edits typed into it, as one change of the row.
  DBGrid1->OnSelectCell = [this](TObject*, int, int row, bool& pode) {
    pode = true;
    if (linha_editada_ != 0 && row != linha_editada_) GravaLinha();
    MostraIndicador();
  };
  DBGrid1->OnSetEditText = [this](TObject*, int col, int row, const std::string& v) {
    if (!mostrando_) EditaCelula(col, row, v);
  };
  // Every key typed into a cell reaches it in upper case ("à" as "À").
  DBGrid1->OnKeyPress = [](TObject*, wchar_t& key) { key = ui::UpperChar(key); };
  SpeedButton1->OnClick = [this](TObject*) { Gravar(); };
  // The scratch queries the registry's searches leave open go with the
  // dialog.
  OnClose = [](TObject*, TCloseAction&) {
    if (MD) {
      MD->ZQuery1->Close();
      MD->ZQuery1->SQL = "";
    }
    if (MD_Tb) MD_Tb->ZQyContaCorrente->Close();
  };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) { Carrega(); };
  Created();
}

void TCadClientesInfComerciaisForm1::Carrega() {
  parcelas_.clear();
  linha_editada_ = 0;
  alteradas_.clear();
  for (const auto& r :
       sql::All(conn_,
                "SELECT NumeroVenda, NumeroFat, VencimentoFat, ValorFat, Emissao, DataPagto, ValorPagto, Pago, "
                "Historico FROM CtrlFaturamento WHERE NumeroCli = ? AND Emissao >= ? AND VencimentoFat <= ? "
                "ORDER BY VencimentoFat",
                {cod_, DataDe(inicio_), DataDe(fim_)})) {
    Parcela p;
    p.NumeroVenda = sql::Int(r[0]);
    p.NumeroFat = sql::Text(r[1]);
    p.Vencimento = QDe(r[2]);
    p.ValorFat = r[3].IsNull() ? 0.0 : r[3].ToDouble();
    p.Emissao = QDe(r[4]);
    p.DataPagto = QDe(r[5]);
    if (!r[6].IsNull()) p.ValorPagto = r[6].ToDouble();
    p.Pago = sql::Text(r[7]);
    p.Historico = sql::Text(r[8]);
    parcelas_.push_back(std::move(p));
  }
  Mostra();
}

void TCadClientesInfComerciaisForm1::Mostra() {
  {
    Mostrando m(mostrando_);
    DBGrid1->SetRowCount(std::max<int>(2, static_cast<int>(parcelas_.size()) + 1));
    for (int col = 0; col < 8; ++col) DBGrid1->SetCells(col, 1, "");
  }
  double recebido = 0, receber = 0;
  for (std::size_t i = 0; i < parcelas_.size(); ++i) {
    const Parcela& p = parcelas_[i];
    MostraLinha(static_cast<int>(i) + 1);
    // Paid: the amount paid, or the instalment's value when none was typed.
    if (p.Pago == "S") recebido += p.ValorPagto ? *p.ValorPagto : p.ValorFat;
    else if (p.Pago == "N" || p.Pago.empty()) receber += p.ValorFat;
  }
  // The totals are those of the list as it was opened.
  Label1->SetCaption("Total Recebido: R$ " + Valor(recebido));
  Label2->SetCaption("Total à Receber: R$ " + Valor(receber));
  MostraIndicador();
}

void TCadClientesInfComerciaisForm1::MostraLinha(int r) {
  Mostrando m(mostrando_);
  const Parcela& p = parcelas_[static_cast<std::size_t>(r - 1)];
  DBGrid1->SetCells(0, r, Texto(p.Emissao));
  DBGrid1->SetCells(1, r, p.NumeroFat);
  DBGrid1->SetCells(2, r, Texto(p.Vencimento));
  DBGrid1->SetCells(3, r, Valor(p.ValorFat));
  DBGrid1->SetCells(4, r, p.Pago);
  DBGrid1->SetCells(5, r, Texto(p.DataPagto));
  DBGrid1->SetCells(6, r, p.ValorPagto ? Valor(*p.ValorPagto) : std::string());
  DBGrid1->SetCells(7, r, p.Historico);
  // Every cell on the theme's light background; a paid row (Pago neither
  // "N" nor empty) in pastel green, an open one in pastel red.
  const bool pago = !(p.Pago == "N" || p.Pago.empty());
  const QColor fundo = ToQColor(core::AjustaCorTema(static_cast<TColor>(16382190)));
  const QColor texto = ToQColor(core::AjustaCorTemaPastel(pago ? static_cast<TColor>(0x8000) : static_cast<TColor>(255)));
  for (int col = 0; col < 8; ++col)
    if (QTableWidgetItem* item = DBGrid1->Table()->item(r, col)) {
      item->setBackground(fundo);
      item->setForeground(texto);
    }
  MostraIndicador();
}

void TCadClientesInfComerciaisForm1::EditaCelula(int col, int row, const std::string& texto) {
  if (row < 1 || row > static_cast<int>(parcelas_.size()) || col < 4 || col > 7) return;
  // Typing into another row stores the row being edited first.
  if (linha_editada_ != 0 && linha_editada_ != row) {
    try {
      GravaLinha();
    } catch (...) {
      MostraLinha(row);
      throw;
    }
  }
  Parcela& p = parcelas_[static_cast<std::size_t>(row - 1)];
  const Parcela antes = p;
  std::string t = text::Trim(texto);
  try {
    switch (col) {
      case 4: p.Pago = t; break;
      case 5:
        if (t.empty()) {
          p.DataPagto = QDate();
        } else {
          const quinvo::Date d = convert::ParseDate(t);
          p.DataPagto = QDate(d.year, d.month, d.day);
        }
        break;
      case 6:
        if (t.empty()) p.ValorPagto.reset();
        else p.ValorPagto = convert::ParseFloat(t, "Valor Pagto");
        break;
      case 7: p.Historico = t; break;
    }
  } catch (...) {
    p = antes;
    MostraLinha(row);
    throw;
  }
  if (linha_editada_ == 0) guardada_ = antes;
  linha_editada_ = row;
  alteradas_.insert(col);
  MostraLinha(row);
  // The text reached the cell after the user had already moved to another
  // row: the row is left, so it is stored now.
  const int atual = DBGrid1->Row();
  if (atual >= 1 && atual != row) GravaLinha();
}

void TCadClientesInfComerciaisForm1::GravaLinha() {
  if (linha_editada_ == 0) return;
  const int row = linha_editada_;
  Parcela& p = parcelas_[static_cast<std::size_t>(row - 1)];
  std::set<int> colunas;
  colunas.swap(alteradas_);
  linha_editada_ = 0;
  // One change of the row, its edited columns together. A value a column
  // cannot hold is refused by the database, whose message the error box
  // shows; the row shows again as stored.
  try {
    std::string sets;
    std::vector<db::Value> valores;
    for (int col : colunas) {
      if (!sets.empty()) sets += ", ";
      sets += Colunas()[static_cast<std::size_t>(col)] + " = ?";
      switch (col) {
        case 4: valores.push_back(sql::OrNull(p.Pago)); break;
        case 5: valores.push_back(DataDe(p.DataPagto)); break;
        case 6: valores.push_back(p.ValorPagto ? db::Value(*p.ValorPagto) : db::Value()); break;
        case 7: valores.push_back(sql::OrNull(p.Historico)); break;
      }
    }
    if (sets.empty()) return;
    sql::Transaction tr(conn_);
    auto st = conn_.Prepare("UPDATE CtrlFaturamento SET " + sets +
                            " WHERE NumeroCli = ? AND NumeroVenda = ? AND NumeroFat = ?");
    int i = 0;
    for (const db::Value& v : valores) st->Bind(i++, v);
    st->Bind(i++, cod_);
    st->Bind(i++, p.NumeroVenda);
    st->Bind(i++, p.NumeroFat);
    st->Execute();
    tr.Commit();
  } catch (...) {
    p = guardada_;
    MostraLinha(row);
    throw;
  }
  MostraLinha(row);
}

void TCadClientesInfComerciaisForm1::MostraIndicador() {
  // The row indicator: an arrow on the current row, an I-beam while that
  // row holds edits not yet stored.
  QTableWidget* t = DBGrid1->Table();
  const int atual = t->currentRow();
  for (int r = 0; r < t->rowCount(); ++r) {
    QString marca;
    if (r >= 1 && r == atual) marca = r == linha_editada_ ? QStringLiteral("I") : QString::fromUtf8("\u25B6");
    if (QTableWidgetItem* h = t->verticalHeaderItem(r)) h->setText(marca);
    else t->setVerticalHeaderItem(r, new QTableWidgetItem(marca));
  }
}

void TCadClientesInfComerciaisForm1::Gravar() {
  // Going to the first row stores a pending edit of the list first.
  GravaLinha();
  for (const Parcela& p : parcelas_) {
    if (!p.DataPagto.isValid() || !p.ValorPagto) continue;
    sql::Transaction tr(conn_);
    auto conta = sql::First(conn_, "SELECT FIRST 1 NumLancamento FROM ContaCorrente WHERE NumDocumento = ?",
                            {p.NumeroFat});
    if (conta)
      sql::Run(conn_,
               "UPDATE ContaCorrente SET DataVencto = ?, Credito = ?, Pago = ? WHERE NumDocumento = ? AND "
               "NumLancamento IS NOT DISTINCT FROM ? ROWS 1",
               {DataDe(p.DataPagto), *p.ValorPagto, sql::OrNull(p.Pago), p.NumeroFat, (*conta)[0]});
    if (auditoria_) auditoria_("ALTEROU - INFORMAÇÕES COMERCIAIS " + nome_ + " - FAT Nº " + p.NumeroFat);
    tr.Commit();
  }
  Close();
}

}  // namespace quinvo::registries
