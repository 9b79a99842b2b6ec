#include "system_tools/main_timers.h"

#include <QString>
#include <algorithm>

#include "core/schema/create_tables.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"

namespace quinvo::system_tools {

namespace {

std::string Maiusculas(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

int Minutes(const Time& t) { return t.hour * 60 + t.minute; }

}  // namespace

AvisoSuporte TextoSuporte(DateTime agora) {
  const Date d = DatePart(agora);
  const Time t = TimePart(agora);
  const std::string dia = NomeDiaSemana(d);
  if (dia == "SÁBADO" || dia == "DOMINGO") return {"Suporte Técnico não atende aos finais de semana.", true};
  // 11:25:00 to 13:05:00 inclusive.
  const int64_t ms = t.Msecs();
  if (ms >= Time{11, 25}.Msecs() && ms <= Time{13, 5}.Msecs())
    return {"Suporte Técnico em horário de almoço. Retorno às 13h.\r\rBom almoço para você!", true};
  if (Minutes(t) >= 17 * 60 + 25) {
    if (dia == "SEXTA")
      return {"Suporte Técnico encerrado por hoje.\r\rBom final de tarde, bom final de semana e até segunda!", true};
    return {"Suporte Técnico encerrado por hoje.\r\rBom final de tarde e até amanhã!", true};
  }
  return {"Horário de atendimento do suporte técnico: De segunda à sexta-feira das 8h às 11h30min e das 13h às "
          "17h30min.",
          false};
}

bool PedeBackupProgramado(const std::string& customizacao, const std::string& computador, DateTime agora,
                          std::optional<Date> ultimo) {
  const std::string hora = ExtraiCampo(4, "|", customizacao);
  if (ExtraiCampo(5, "|", customizacao) != "MANUAL" || ExtraiCampo(2, "|", customizacao) != Maiusculas(computador) ||
      text::Trim(hora).empty())
    return false;
  const Time marcada = convert::ParseTime(text::Trim(hora), "HoraBackup");
  if (TimePart(agora).Msecs() < marcada.Msecs()) return false;
  const Date hoje = DatePart(agora);
  if (ultimo && *ultimo == hoje) return false;
  const std::string frequencia = ExtraiCampo(3, "|", customizacao);
  return frequencia == "TODO DIA" || frequencia == NomeDiaSemana(hoje);
}

std::string PerguntaBackupProgramado(const std::string& hora) {
  return "A T E N Ç Ã O!\r\rBACKUP PROGRAMADO PARA SER REALIZADO ÀS " + hora + "\r\r\r" +
         "Clique em OK para continuar." + "\r\r\r" +
         "Na janela que será aberta, clique no botão FAZER BACKUP e aguarde a finalização";
}

std::vector<std::string> CNPJsBotaoJX() { return core::LeListaConfiguracao("CNPJsBotaoJX"); }
std::vector<std::string> CNPJsBotaoDremvat() { return core::LeListaConfiguracao("CNPJsBotaoDremvat"); }

BotaoEdicao ConfiguraBotaoEdicao(const std::string& edicao, const std::string& cnpj) {
  // Compared by letters and digits: a CNPJ may carry letters.
  const std::string digitos = text::UpperLettersAndDigits(cnpj);
  auto in = [&](const std::vector<std::string>& l) {
    return !digitos.empty() && std::any_of(l.begin(), l.end(), [&](const std::string& c) {
      return text::UpperLettersAndDigits(c) == digitos;
    });
  };
  const bool jx = in(CNPJsBotaoJX()), dremvat = in(CNPJsBotaoDremvat());
  BotaoEdicao b;
  b.ativo = edicao == "Obrelta" || edicao == "JX" || edicao == "Dremvat" || jx || dremvat;
  if (!b.ativo) return b;
  if (edicao == "Obrelta") b.legenda = "Controles Obrelta";
  if (edicao == "JX" || jx) b.legenda = "Ordem de Produção";
  if (dremvat) b.legenda = "Certificado de Qualidade";
  return b;
}

int PreparaTabelasObrelta(db::Connection& conn) {
  schema::OpcoesCriacao op;
  op.tabelas = &schema::EditionTablesOf("Obrelta");
  op.edicao = "Obrelta";
  const int run = schema::CriaTabelas(conn, op).statements;
  conn.ClearMetadataCache();
  return run;
}

}  // namespace quinvo::system_tools
