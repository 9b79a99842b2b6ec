#include "products/data/sql_steps.h"

#include <cctype>

#include "core/data/md.h"
#include "platform/ui/application.h"

namespace quinvo::products::sql {

namespace {

void Define(db::Query& q, std::initializer_list<db::Value> valores) {
  int i = 0;
  for (const db::Value& v : valores) q.ParamByName("Par" + std::to_string(i++))->SetValue(v);
}

}  // namespace

std::unique_ptr<db::Query> Prepara(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores) {
  auto q = std::make_unique<db::Query>(nullptr);
  q->SetConnection(&c);
  q->SQL = sql;
  Define(*q, valores);
  return q;
}

std::unique_ptr<db::Query> Abre(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores) {
  auto q = Prepara(c, sql, valores);
  q->Open();
  return q;
}

void Executa(db::Connection& c, const std::string& sql, std::initializer_list<db::Value> valores) {
  Prepara(c, sql, valores)->ExecSQL();
}

std::unique_ptr<db::Query> Abre(const std::string& sql, std::initializer_list<db::Value> valores) {
  return Abre(*MD->ZConnection1, sql, valores);
}

void Executa(const std::string& sql, std::initializer_list<db::Value> valores) {
  Executa(*MD->ZConnection1, sql, valores);
}

bool TemTabela(const std::string& tabela) {
  std::string nome;
  for (char c : tabela) nome += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return !Abre("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :Par0", {nome})->IsEmpty();
}

void Reabre(db::Query& q, const std::string& sql, std::initializer_list<db::Value> valores) {
  q.Close();
  q.SQL = sql;
  Define(q, valores);
  q.Open();
}

}  // namespace quinvo::products::sql

namespace quinvo::products {

ui::TEdit* CaixaComRotulo(TComponent* dono, ui::TWinControl* pai, const std::string& nome, const std::string& rotulo,
                          int x, int y, int w) {
  auto* l = new ui::TLabel(dono, "L" + nome, pai);
  l->SetBounds(x, y, w, 16);
  l->SetCaption(rotulo);
  auto* e = new ui::TEdit(dono, nome, pai);
  e->SetBounds(x, y + 16, w, 24);
  e->SetCharCase(ui::ecUpperCase);
  return e;
}

void CentraAcimaDoMeio(ui::TForm* f) {
  f->SetPosition(ui::poDesigned);
  ui::TRect area = ui::Screen->WorkAreaRect();
  if (area.Width() <= 0 || area.Height() <= 0) area = {0, 0, ui::Screen->Width(), ui::Screen->Height()};
  f->SetLeft(area.Left + (area.Width() - f->Width()) / 2);
  f->SetTop(area.Top + (area.Height() - f->Height()) / 2 - 14);
}

}  // namespace quinvo::products
