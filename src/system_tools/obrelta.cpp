#include "system_tools/obrelta.h"

#include <QDate>

#include "core/forms/periodo_form.h"
#include "platform/db/query.h"
#include "system_tools/main_timers.h"

namespace quinvo::system_tools {

TMD_Obrelta::TMD_Obrelta(TComponent* owner, db::Connection* conexao)
    : db::TDataModule(owner, "MD_Obrelta"), ZQuery1(new db::Query(this, "ZQuery1")) {
  ZQuery1->SetConnection(conexao);
  if (!MD_Obrelta) MD_Obrelta = this;
}

TMD_Obrelta::~TMD_Obrelta() {
  if (MD_Obrelta == this) MD_Obrelta = nullptr;
}

void AbreControlesObrelta(db::Connection& conn, db::Query& principal, const Date& hoje,
                          const std::function<void()>& mostra_menu) {
  struct Frees {
    ~Frees() {
      core::LiberaPeriodoForm1();
      delete MD_Obrelta;
    }
  } frees;
  try {
    core::CriaPeriodoForm1()->PreencheMes(QDate(hoje.year, hoje.month, hoje.day));
    new TMD_Obrelta(nullptr, &conn);
    CriaTabelasContratosObrelta(conn, *MD_Obrelta->ZQuery1, principal);
  } catch (const std::exception&) {
    return;
  }
  if (mostra_menu) mostra_menu();
}

}  // namespace quinvo::system_tools
