/*
 * Keeps one fiscal module in the global MD_Comum and judges the internet by the central database.
 * verificarinternet asks the mute hook first, then AlcancaCentral, and warns only if both let it
 * through.
 */
#include "invoicing/comum/md_comum.h"

#include <optional>

#include "core/ktw/md_ktw.h"
#include "platform/ui/dialogs.h"

namespace quinvo {

namespace {

constexpr const char* kSemInternet = "Sem conexão com a Internet!";
// A new message only when more than this passed since the last one.
constexpr std::chrono::milliseconds kIntervaloAviso{9999};

std::chrono::steady_clock::time_point Agora() {
  return TMD_Comum::Relogio ? TMD_Comum::Relogio() : std::chrono::steady_clock::now();
}

}  // namespace

TMD_Comum::TMD_Comum(TComponent* owner) : db::TDataModule(owner, "MD_Comum") {
  if (!MD_Comum) MD_Comum = this;
}

TMD_Comum::~TMD_Comum() {
  // A further instance being destroyed must not clear the registered one.
  if (MD_Comum == this) MD_Comum = nullptr;
}

TMD_Comum* CriaMD_Comum(TComponent* owner) {
  if (!MD_Comum) new TMD_Comum(owner);
  return MD_Comum;
}

bool TMD_Comum::AlcancaCentral() {
  if (!MD_KTW) return false;
  try {
    // A closed connection, a failed ping or an exception is not final yet: the query below
    // decides.
    if (MD_KTW->ZFB_CRM_KTW->Connected() && MD_KTW->ZFB_CRM_KTW->Ping()) return true;
  } catch (...) {
  }
  db::Query& q = *MD_KTW->ZQuery1;
  bool ok = false;
  try {
    q.Close();
    q.SQL.SetText("select current_timestamp from rdb$database");
    q.Open();
    ok = !q.IsEmpty();
  } catch (...) {
    ok = false;
  }
  try {
    q.Close();
  } catch (...) {
  }
  return ok;
}

bool TMD_Comum::verificarinternet() {
  if (AvisosConexaoSilenciados && AvisosConexaoSilenciados()) return false;
  if (AlcancaCentral()) return true;
  auto agora = Agora();
  // The first failure always warns. After a warning at 0 ms, a failure at 9999 ms stays silent and
  // one at 10000 ms warns again.
  if (!ultimo_aviso_ || agora - *ultimo_aviso_ > kIntervaloAviso) {
    ultimo_aviso_ = agora;
    ui::ShowMessage(kSemInternet);
  }
  return false;
}

}  // namespace quinvo
