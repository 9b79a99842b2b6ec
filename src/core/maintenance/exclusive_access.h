#pragma once
// The check before work that must run alone on the database (the schema
// upgrade, the purge of old records): no attachment of a client program may
// come from another computer.
#include <string>

namespace quinvo {

// Returns normally when the database may be used alone. Otherwise beeps,
// shows the message naming the other computer, asks the application to end
// when called during the start, and aborts silently. Errors of the query
// reach the caller.
void VerificaAcessoExclusivo();

// Whether an attachment's remote host is another computer: it differs from
// this computer's name in lower case (an exact comparison, so a host the
// server reports in capitals counts as another computer).
bool EhOutroComputador(const std::string& remote_host, const std::string& nome_computador);

// "A T E N Ç Ã O!\r\rNão será possível continuar. ... Nome do PC em uso:\r\r<host>".
std::string MensagemAcessoExclusivo(const std::string& host);

}  // namespace quinvo
