/*
 * Records a certificate's serial number and expiry date, first in the company's database and then
 * in the central one. The local row doubles as the mark that the work is done: when it exists,
 * neither database is written. If the central step throws, the local row is deleted so that the
 * next call starts over.
 */
#include "invoicing/nfe_issue/data/validade_certificado.h"

#include "core/data/md.h"
#include "core/ktw/md_ktw.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace quinvo::invoicing {

namespace {

// Finds the customer by the digits of field 4 of TextoEmpresa and adds the certificate under its
// code. Failures are thrown, since the caller's handler is what takes the local row back.
void RegistraNoCentral(const std::string& numeroSerie, const Date& validade) {
  // Unreachable: a failure like any other, the local row goes again.
  if (!MD_KTW || !MD_KTW->ZFB_CRM_KTW->Connected()) throw std::runtime_error("central database not connected");
  db::Query cli(nullptr);
  cli.SetConnection(MD_KTW->ZFB_CRM_KTW);
  cli.SQL.SetText("SELECT CodCliente,CPFCNPJ\nFROM cadclientes\nWHERE\ncpfcnpj = :Par0");
  cli.ParamByName("Par0")->SetAsString(RemoveCaracteresEspeciais(ExtraiCampo(4, "|", TextoEmpresa)));
  cli.Open();
  // An unknown customer is a normal end, not a failure: the local row stays, so later calls do not
  // ask the central database about this serial again.
  if (cli.IsEmpty()) return;
  int codigo = cli.FieldByName("CodCliente")->AsInteger();
  db::Query cert(nullptr);
  cert.SetConnection(MD_KTW->ZFB_CRM_KTW);
  cert.SQL.SetText(
      "SELECT *\nFROM CtrlValidadeCertificado\nWHERE\ncodcliente   = :Par0 and\nnumseriecert = :Par1");
  cert.ParamByName("Par0")->SetAsInteger(codigo);
  cert.ParamByName("Par1")->SetAsString(numeroSerie);
  cert.Open();
  // The pair of customer and serial is already there, for example from another station's database,
  // so no second row is added.
  if (!cert.IsEmpty()) return;
  db::Query ins(nullptr);
  ins.SetConnection(MD_KTW->ZFB_CRM_KTW);
  ins.SQL.SetText(
      "INSERT INTO CtrlValidadeCertificado (codcliente, numseriecert, datacert, Renovado) "
      "VALUES (:codcliente, :numseriecert, :datacert, false)");
  ins.ParamByName("codcliente")->SetAsInteger(codigo);
  ins.ParamByName("numseriecert")->SetAsString(numeroSerie);
  ins.ParamByName("datacert")->SetAsDate(validade);
  ins.ExecSQL();
}

}  // namespace

void RegistrarValidadeCertificado(const std::string& numeroSerie, const Date& validade) {
  if (text::Trim(numeroSerie).empty() || !MD) return;
  try {
    db::Query q(nullptr);
    q.SetConnection(MD->ZConnection1);
    q.SQL.SetText("SELECT *\nFROM CtrlValidadeCertificado\nWHERE\nNumSerieCert = :Par0");
    q.ParamByName("Par0")->SetAsString(numeroSerie);
    q.Open();
    if (!q.IsEmpty()) return;
    q.Close();
    db::Query ins(nullptr);
    ins.SetConnection(MD->ZConnection1);
    ins.SQL.SetText(
        "INSERT INTO CtrlValidadeCertificado (NumSerieCert, DataCert, Renovado) VALUES (:serie, :data, false)");
    ins.ParamByName("serie")->SetAsString(numeroSerie);
    ins.ParamByName("data")->SetAsDate(validade);
    ins.ExecSQL();
    // Has to come after the local insert and inside the same try, because its exception triggers
    // the delete below.
    RegistraNoCentral(numeroSerie, validade);
  } catch (...) {
    // The delete has its own try, as the connection that just failed may fail again and nothing
    // may leave this function.
    try {
      db::Query del(nullptr);
      del.SetConnection(MD->ZConnection1);
      del.SQL.SetText("DELETE\nFROM CtrlValidadeCertificado\nWHERE\nNumSerieCert = :Par0");
      del.ParamByName("Par0")->SetAsString(numeroSerie);
      del.ExecSQL();
    } catch (...) {
    }
  }
}

}  // namespace quinvo::invoicing
