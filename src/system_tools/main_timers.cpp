/*
 * Decides from values passed in what the main form shows: the support text for a given moment,
 * whether a scheduled backup is due, and how the edition button looks. No function reads the
 * clock, so each answer depends on the time the caller hands over. The backup test joins two
 * independent checks, one on machine and hour, one on day and last backup, both reading
 * "|"-separated fields of the same string. The rest changes the database: missing tables are
 * created first and contract columns adjusted after, through queries the caller lends, while the
 * number of statements is added up.
 */
#include "system_tools/main_timers.h"

#include <QString>
#include <algorithm>

#include "core/data/md.h"
#include "core/schema/create_tables.h"
#include "core/settings/installation_settings.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"

namespace quinvo::system_tools {

namespace {

// Goes through QString so that accented letters are raised too, which a byte-by-byte conversion of
// UTF-8 would miss.
std::string Maiusculas(const std::string& s) { return QString::fromStdString(s).toUpper().toStdString(); }

int Minutes(const Time& t) { return t.hour * 60 + t.minute; }

}  // namespace

// The first matching case wins, and the weekend is tested before the hour: Saturday at 12:00 gets
// the weekend text, not the lunch one.
AvisoSuporte TextoSuporte(DateTime agora) {
  const Date d = DatePart(agora);
  const Time t = TimePart(agora);
  const std::string dia = NomeDiaSemana(d);
  if (dia == "SÁBADO" || dia == "DOMINGO") return {"Suporte Técnico não atende aos finais de semana.", true};
  // 11:25:00 to 13:05:00 inclusive.
  const int64_t ms = t.Msecs();
  // Compared in milliseconds so that seconds count: 13:05:00 is still lunch, 13:05:01 is not.
  if (ms >= Time{11, 25}.Msecs() && ms <= Time{13, 5}.Msecs())
    return {"Suporte Técnico em horário de almoço. Retorno às 13h.\r\rBom almoço para você!", true};
  // Whole minutes are enough here: 17:25:00 gives 1045, equal to 17 * 60 + 25, and closes the day,
  // while 17:24:59 gives 1044 and still shows the hours.
  if (Minutes(t) >= 17 * 60 + 25) {
    if (dia == "SEXTA")
      return {"Suporte Técnico encerrado por hoje.\r\rBom final de tarde, bom final de semana e até segunda!", true};
    return {"Suporte Técnico encerrado por hoje.\r\rBom final de tarde e até amanhã!", true};
  }
  return {"Horário de atendimento do suporte técnico: De segunda à sexta-feira das 8h às 11h30min e das 13h às "
          "17h30min.",
          false};
}

bool HoraDoBackupProgramado(const std::string& customizacao, const std::string& computador, DateTime agora) {
  const std::string hora = ExtraiCampo(4, "|", customizacao);
  // Only the computer name is raised to capitals, so the stored one must already be in capitals to
  // match. These tests come before the parsing, so a malformed hour throws only on the machine it
  // is meant for.
  if (ExtraiCampo(5, "|", customizacao) != "MANUAL" || ExtraiCampo(2, "|", customizacao) != Maiusculas(computador) ||
      text::Trim(hora).empty())
    return false;
  const Time marcada = convert::ParseTime(text::Trim(hora), "HoraBackup");
  // "At or after" rather than "equal", so a late tick still counts: with 18:00 stored, 18:03 is
  // due, and stays due until midnight. BackupDoDiaPendente is what ends the asking once the day's
  // backup is recorded.
  return TimePart(agora).Msecs() >= marcada.Msecs();
}

bool BackupDoDiaPendente(const std::string& customizacao, DateTime agora, std::optional<Date> ultimo) {
  const Date hoje = DatePart(agora);
  // An empty `ultimo` means no backup date is known, and the frequency alone decides.
  if (ultimo && *ultimo == hoje) return false;
  const std::string frequencia = ExtraiCampo(3, "|", customizacao);
  return frequencia == "TODO DIA" || frequencia == NomeDiaSemana(hoje);
}

bool PedeBackupProgramado(const std::string& customizacao, const std::string& computador, DateTime agora,
                          std::optional<Date> ultimo) {
  return HoraDoBackupProgramado(customizacao, computador, agora) && BackupDoDiaPendente(customizacao, agora, ultimo);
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
    // An empty key never matches; otherwise a company without a CNPJ would equal a list entry made
    // only of punctuation.
    return !digitos.empty() && std::any_of(l.begin(), l.end(), [&](const std::string& c) {
      return text::UpperLettersAndDigits(c) == digitos;
    });
  };
  const bool jx = in(CNPJsBotaoJX()), dremvat = in(CNPJsBotaoDremvat());
  BotaoEdicao b;
  b.ativo = edicao == "Obrelta" || edicao == "JX" || edicao == "Dremvat" || jx || dremvat;
  if (!b.ativo) return b;
  // Later lines override earlier ones: edition "Obrelta" with a CNPJ in both lists ends as
  // "Certificado de Qualidade".
  if (edicao == "Obrelta") b.legenda = "Controles Obrelta";
  if (edicao == "JX" || jx) b.legenda = "Ordem de Produção";
  if (dremvat) b.legenda = "Certificado de Qualidade";
  return b;
}

int CriaTabelasObreltaQueFaltam(db::Connection& conn, db::Query& query, const std::vector<std::string_view>& nomes) {
  const std::vector<std::string> existentes = conn.GetTableNames();
  auto existe = [&](std::string_view nome) {
    return std::any_of(existentes.begin(), existentes.end(), [&](const std::string& e) { return SameText(e, nome); });
  };
  schema::TableList faltam;
  for (std::string_view nome : nomes)
    for (const schema::TableDef& t : schema::EditionTablesOf("Obrelta"))
      if (SameText(t.name, nome) && !existe(t.name)) faltam.push_back(t);
  // With nothing missing, `query` is left untouched, neither run nor closed.
  if (faltam.empty()) return 0;
  schema::OpcoesCriacao op;
  // `op` keeps a pointer to the local list, which must outlive the CriaTabelas call.
  op.tabelas = &faltam;
  op.edicao = "Obrelta";
  op.query = &query;
  const int statements = schema::CriaTabelas(conn, op).statements;
  query.Close();
  // Dropped so that the next look-up of tables or columns sees what was just created;
  // CriaTabelasContratosObrelta reads the columns right after.
  conn.ClearMetadataCache();
  return statements;
}

int CriaTabelasObreltaQueFaltam(db::Connection& conn, const std::vector<std::string_view>& nomes) {
  if (MD && MD->ZConnection1 == &conn) return CriaTabelasObreltaQueFaltam(conn, *MD->ZQuery1, nomes);
  db::Query propria;
  propria.SetConnection(&conn);
  return CriaTabelasObreltaQueFaltam(conn, propria, nomes);
}

int CriaTabelasContratosObrelta(db::Connection& conn, db::Query& edicao, db::Query& principal) {
  // The contract tables the database lacks, whole: their indexes,
  // generators and triggers, through the edition module's query.
  int statements = CriaTabelasObreltaQueFaltam(conn, edicao, {"LancContratos", "LancDetContratos"});
  // The contract details' columns of the current layout, on the main data
  // module's query: the value columns added where missing, the ones they
  // replaced dropped.
  for (const schema::ColumnCheck& c : schema::ExistingTableChecks()) {
    if (!SameText(c.table, "LancDetContratos")) continue;
    const std::vector<std::string> colunas = conn.GetColumnNames(c.table);
    auto tem = [&](std::string_view nome) {
      return std::any_of(colunas.begin(), colunas.end(), [&](const std::string& e) { return SameText(e, nome); });
    };
    auto executa = [&](const std::string& sql) {
      principal.Close();
      principal.SQL.SetText(sql);
      principal.ExecSQL();
      principal.Close();
      ++statements;
    };
    // Each change is made only if the column list shows it is needed, so a repeated run does just
    // what is still left.
    for (std::string_view coluna : c.add)
      if (!tem(coluna)) executa("alter table LancDetContratos add " + std::string(coluna) + " Float");
    for (std::string_view coluna : c.drop)
      if (tem(coluna)) executa("alter table LancDetContratos drop " + std::string(coluna));
    conn.ClearMetadataCache();
  }
  return statements;
}

}  // namespace quinvo::system_tools
