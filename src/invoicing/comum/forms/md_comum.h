#pragma once
// The fiscal data module: the home of the fiscal components (NF-e, CT-e,
// MDF-e, NFS-e, bank slips, mail, labels and prints) that the whole program
// shares. For now it holds the connectivity check only; its components join
// it as their subsystems are built.
#include <chrono>
#include <functional>

#include "invoicing/comum/connectivity.h"
#include "platform/db/datamodule.h"

namespace quinvo {

class TMD_Comum : public db::TDataModule {
 public:
  explicit TMD_Comum(TComponent* owner = nullptr);
  ~TMD_Comum() override;

  // Whether the internet is reachable, judged by the central customer
  // database: its connection answers a ping, or a query on it returns a row.
  // Any error counts as unreachable. When unreachable (and warnings are not
  // muted) it shows "Sem conexão com a Internet!", at most once in 10 s.
  bool verificarinternet();

  // While the idle manager mutes connectivity warnings the check answers
  // false at once; the manager sets this.
  static inline std::function<bool()> AvisosConexaoSilenciados;
  // The clock of the 10-second message rule (tests move it).
  static inline std::function<std::chrono::steady_clock::time_point()> Relogio;

 private:
  invoicing::ConnectivityNotices avisos_;
};

inline TMD_Comum* MD_Comum = nullptr;

// Creates MD_Comum, owned by `owner`, when it does not exist yet.
TMD_Comum* CriaMD_Comum(TComponent* owner);

}  // namespace quinvo
