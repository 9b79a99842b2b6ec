/*
 * Refuses to go on while a client attachment from another computer is open on the database. It
 * lists the attachments through MD's ZQuery1, so MD must exist and whatever that query held is
 * lost.
 */
#include "core/maintenance/exclusive_access.h"

#include <cctype>
#include <iostream>

#include "core/data/md.h"
#include "core/maintenance/maintenance_ui.h"
#include "core/system/machine.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"

namespace quinvo {

std::string MensagemAcessoExclusivo(const std::string& host) {
  return "A T E N Ç Ã O!\r\rNão será possível continuar. Existe(m) outro(s) PC(s) com o Sistema QUINV "
         "aberto.\r\rNome do PC em uso:\r\r" +
         host;
}

bool EhOutroComputador(const std::string& remote_host, const std::string& nome_computador) {
  return remote_host != text::LowerAscii(nome_computador);
}

void VerificaAcessoExclusivo() {
  const InterfaceManutencao& ui = InterfaceManutencaoAtual();
  const std::string nome = NomeComputador();

  db::Query& q = *MD->ZQuery1;
  q.Close();
  q.SQL.Clear();
  q.SQL.Add("select * from mon$attachments where mon$remote_os_user is not null");
  q.Open();
  // Fewer than two rows end the check without comparing hosts. With caixa1 and balcao attached and
  // this computer named CAIXA1, the first row passes and the second stops the work.
  if (q.RecordCount() >= 2) {
    q.First();
    while (!q.Eof()) {
      if (ui.processa_mensagens) ui.processa_mensagens();
      std::string host = q.FieldByName("mon$remote_host")->AsString();
      if (EhOutroComputador(host, nome)) {
        if (ui.beep) ui.beep();
        std::string text = MensagemAcessoExclusivo(host);
        if (ui.mensagem)
          ui.mensagem(text);
        else
          std::cerr << text << '\n';
        // Abort leaves by exception and skips the cleanup at the end, so the shared query is
        // emptied here first.
        q.Close();
        q.SQL.Clear();
        if (ui.durante_inicio && ui.durante_inicio() && ui.termina) ui.termina();
        Abort();
      }
      q.Next();
    }
  }
  q.Close();
  q.SQL.Clear();
}

}  // namespace quinvo
