/*
 * Runs a request and answer exchange with a separate program through two folders. Enviar draws an
 * exchange number, builds the command XML from component, method and Parametros, and hands it to
 * EnviaComando, which drops the file, polls the output folder for an answer carrying the same
 * number, and writes the command again while it lies there untouched. The answer is then read for
 * its status, reduced to its useful text and split at "|" into Respostas. TComandoIntegrador logs
 * through its owner, and both objects keep the results of the last exchange, so a new one starts
 * by clearing them.
 */
#include "dfe/services/integrador.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "dfe/services/elemento_xml.h"
#include "dfe/services/vfpe.h"
#include "dfe/states/date_time.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"
#include "platform/os/atomic_file.h"
#include "platform/os/paths.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

// The program's clock in a pattern of yyyy, yy, mm, dd, hh, nn, ss, zzz.
std::string Agora(std::string_view formato) { return texto::FormatarDataHora(NowLocal(), formato); }

std::string Lower(std::string s) { return servicos::Minusculas(std::move(s)); }

std::string Trim(const std::string& s) { return text::TrimSpace(s); }

std::string Escapar(const std::string& s) { return servicos::EscaparXml(s); }


fs::path Nativo(const std::string& p) { return quinvo::paths::Resolve(p); }

}  // namespace

// The tag as the text spells it, found ignoring case ("" when absent).
static std::string TagDoTexto(const std::string& texto, std::string_view tag) {
  const std::string minusculo = text::LowerAscii(texto);
  const std::string abre = "<" + text::LowerAscii(tag);
  for (std::size_t i = minusculo.find(abre); i != std::string::npos; i = minusculo.find(abre, i + 1)) {
    const std::size_t fim = i + abre.size();
    // Without this test "Integrador" would also match the start of "IntegradorResposta". The
    // result is cut from the original text because the reader is then asked for the tag in exactly
    // that spelling.
    if (fim < texto.size() && (texto[fim] == '>' || texto[fim] == ' ' || texto[fim] == ':'))
      return texto.substr(i + 1, tag.size());
  }
  return {};
}

// The groups are cut out by their tags and their fields read, names matched
// ignoring case, texts trimmed and their entities decoded.
void TIntegradorResposta::LerResposta(const std::string& xml) {
  FLeitor.SetArquivo(xml);
  const std::string integrador = TagDoTexto(xml, "Integrador");
  // Leaves the fields untouched when the group is absent, so a caller reusing the object clears it
  // first, as EnviaComando does.
  if (integrador.empty() || FLeitor.rExtrai(1, integrador).empty()) return;
  const std::string grupo = FLeitor.Grupo();
  const std::string identificador = TagDoTexto(grupo, "Identificador");
  if (!identificador.empty() && !FLeitor.rExtrai(2, identificador).empty())
    Identificador = FLeitor.rCampo(tcInt, "valor").AsInteger();
  const std::string resposta = TagDoTexto(grupo, "IntegradorResposta");
  if (!resposta.empty() && !FLeitor.rExtrai(2, resposta).empty()) {
    Codigo = FLeitor.rCampo(tcStr, "Codigo").AsString();
    Valor = FLeitor.rCampo(tcStr, "Valor").AsString();
  }
}

// ---- TComandoIntegrador ----

TComandoIntegrador::TComandoIntegrador(TFiscIntegrador* AOwner) : FOwner(AOwner) {
  Esperar = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

// Trims a folder and makes it end in a delimiter, since file names are appended to it directly.
// The first character picks the kind: "/tmp/in" becomes "/tmp/in/", "C:\in" becomes "C:\in\".
// Empty stays empty.
static std::string ComBarra(const std::string& v) {
  std::string t = Trim(v);
  if (!t.empty() && t.back() != '\\' && t.back() != '/') t += (t[0] == '/' ? '/' : '\\');
  return t;
}

void TComandoIntegrador::SetPastaInput(const std::string& v) {
  if (v != FPastaInput) FPastaInput = ComBarra(v);
}
void TComandoIntegrador::SetPastaOutput(const std::string& v) {
  if (v != FPastaOutput) FPastaOutput = ComBarra(v);
}

void TComandoIntegrador::Clear() {
  Erro.clear();
  Resposta.clear();
  ErroTimeout = false;
  IntegradorResposta.Clear();
}

void TComandoIntegrador::Falha(const std::string& msg) {
  FOwner->DoLog("EComandoIntegradorException: " + msg);
  throw EComandoIntegradorException(msg);
}

// A command's own limit wins over Timeout when it is at least 1, and the floor applies to both:
// with Timeout 30, an argument of 0 gives 30, 10 gives 25 and 60 gives 60.
int TComandoIntegrador::TimeoutEfetivo(int TimeOutComando) const {
  int t = TimeOutComando < 1 ? Timeout : TimeOutComando;
  return t <= 25 ? 25 : t;
}

void TComandoIntegrador::GravarBackup(const std::string& nome, const std::string& texto) {
  // An empty folder turns backups off.
  if (PastaBackup.empty()) return;
  // The day is joined to the folder as it is set, with no delimiter between:
  // a folder "C:\bkp" gives "C:\bkp20260504" (a trailing delimiter is the user's).
  fs::path dir = Nativo(PastaBackup + Agora("yyyymmdd"));
  fs::path arq = dir / fs::path(nome).filename().replace_extension(".xml");
  crypto::WriteFileAtomic(arq, texto::Utf8ParaWin1252(texto), false);
}

// The command is written under ".tmp" and only then renamed to ".xml", so the
// Integrador never picks up a half-written command.
std::string TComandoIntegrador::CriarArquivoComando(const std::string& nome, const std::string& comando) {
  fs::path tmp = Nativo(nome + ".tmp");
  fs::path xml = tmp;
  xml.replace_extension(".xml");
  FOwner->DoLog("Criando arquivo: " + tmp.string());
  os::WriteFileAtomic(tmp, texto::Utf8ParaWin1252(comando));
  std::error_code ec;
  if (!fs::exists(tmp, ec)) Falha("Erro ao criar o arquivo: " + tmp.string());
  // The name of the file as it lies in the folder (the given name may be a
  // Windows path, whose "\" are no separators here).
  GravarBackup(tmp.filename().string(), comando);
  FOwner->DoLog("Renomeando arquivo: " + tmp.string() + " para: " + xml.string());
  // The rename stays within one folder, so the finished command appears under its final name in
  // one step. The returned path is what EnviaComando later uses to see whether the command was
  // taken.
  fs::rename(tmp, xml, ec);
  if (ec) Falha("Erro ao renomear o arquivo: " + tmp.string() + " para: " + xml.string());
  return xml.string();
}

std::optional<std::string> LerArquivoRespostaIntegrador(TLeitor& leitor, const std::string& arquivo,
                                                        int numeroSessao) {
  if (arquivo.size() > kMaxRespostaIntegrador)
    throw EIntegradorException("Arquivo de resposta do Integrador maior que " +
                               std::to_string(kMaxRespostaIntegrador) + " bytes");
  // Text that is not valid UTF-8 is taken as Windows-1252, so the caller receives UTF-8 either
  // way.
  std::string t = texto::Utf8Valido(arquivo) ? arquivo : texto::Win1252ParaUtf8(arquivo);
  leitor.SetArquivo(t);
  if (leitor.rExtrai(1, "Identificador").empty()) return std::nullopt;
  // Several exchanges can share the output folder; an answer with another number is reported as
  // not ours, and its file stays for whoever waits for it.
  if (leitor.rCampo(tcInt, "Valor").AsInteger() != numeroSessao) return std::nullopt;
  return Trim(t);
}

// Makes one pass over the output folder and returns the text of the first matching answer in path
// order, or "" when there is none yet; EnviaComando does the repeating.
std::string TComandoIntegrador::AguardarArquivoResposta(int n) {
  FOwner->DoLog(Agora("dd/mm/yyyy hh:nn:ss") + " - AguardaArqResposta, sessao: " + std::to_string(n));
  std::vector<fs::path> files;
  std::error_code ec;
  fs::path dir = Nativo(FPastaOutput);
  if (fs::is_directory(dir, ec))
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && Lower(e.path().extension().string()) == ".xml") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  // The list is taken before this pause, so a file just being written gets a moment to be
  // completed. Files that appear later are seen on the next pass.
  Esperar(50);
  for (const auto& f : files) {
    // Another program's file of any size may sit in the folder: one above
    // the bound is left there unread.
    // (a size that cannot be read is left to the reading and its retries).
    const auto tamanho = fs::file_size(f, ec);
    if (!ec && tamanho > kMaxRespostaIntegrador) {
      FOwner->DoLog("Arquivo de resposta ignorado, maior que " + std::to_string(kMaxRespostaIntegrador) +
                    " bytes: " + f.string());
      continue;
    }
    // A file that cannot be read is tried five more times, 500 ms apart;
    // then its text counts as empty.
    std::optional<std::string> texto;
    for (int tentativa = 0; tentativa < 6 && !texto; ++tentativa) {
      if (tentativa > 0) Esperar(500);
      texto = crypto::ReadFileBytes(f);
    }
    if (!texto) continue;
    // Checked again on the bytes read, because the size may have been unreadable or the file may
    // have grown since. LerArquivoRespostaIntegrador would otherwise throw and end the whole wait.
    if (texto->size() > kMaxRespostaIntegrador) {
      FOwner->DoLog("Arquivo de resposta ignorado, maior que " + std::to_string(kMaxRespostaIntegrador) +
                    " bytes: " + f.string());
      continue;
    }
    std::optional<std::string> resposta = LerArquivoRespostaIntegrador(FLeitor, *texto, n);
    if (!resposta) continue;
    // The answer is consumed once taken, so a later exchange that draws the same number does not
    // find it.
    fs::remove(f, ec);
    return *resposta;
  }
  return {};
}

// Prefers the field "retorno", then "Resposta", then the whole text, so a non-empty answer never
// yields an empty result. It also fills Erro as a side effect when the answer has such a group.
std::string TComandoIntegrador::ExtrairResposta(const std::string& r) {
  FLeitor.SetArquivo(r);
  FLeitor.SetGrupo(r);
  std::string result = FLeitor.rCampo(tcStr, "retorno").AsString();
  if (result.empty()) result = FLeitor.rCampo(tcStr, "Resposta").AsString();
  if (!FLeitor.rExtrai(1, "Erro").empty()) Erro = FLeitor.rCampo(tcStr, "Erro").AsString();
  if (result.empty()) result = r;
  return result;
}

std::string TComandoIntegrador::EnviaComando(int numeroSessao, const std::string& Nome, const std::string& Comando,
                                             int TimeOutComando) {
  Clear();
  // The number closes the name: Nome "Metodo-20260504101530" in session 77 gives
  // "metodo-20260504101530-77", to which the extensions are added.
  const std::string base = FPastaInput + Lower(Nome) + "-" + std::to_string(numeroSessao);
  std::string arquivo = CriarArquivoComando(base, Comando);
  auto inicio = std::chrono::steady_clock::now();
  auto limite = inicio + std::chrono::seconds(TimeoutEfetivo(TimeOutComando));
  auto reenvio = inicio + std::chrono::seconds(5);
  std::string resposta = AguardarArquivoResposta(numeroSessao);
  std::error_code ec;
  // The limit is tested only between passes, so retries on an unreadable file can stretch the wait
  // beyond it.
  while (resposta.empty() && std::chrono::steady_clock::now() < limite) {
    Esperar(100);
    resposta = AguardarArquivoResposta(numeroSessao);
    if (std::chrono::steady_clock::now() > reenvio) {
      reenvio += std::chrono::seconds(5);
      // About every 5 seconds a command still lying in the input folder is replaced by a copy with
      // the time added to its name. Once the file has been taken it is not sent again, and only
      // the wait goes on.
      if (fs::exists(arquivo, ec)) {
        FOwner->DoLog("Apagando arquivo não processado: " + arquivo);
        fs::remove(arquivo, ec);
        arquivo = CriarArquivoComando(base + "-" + Agora("hhnnss"), Comando);
      }
    }
  }
  // Runs before the timeout is raised, so a command nobody picked up is not carried out after the
  // caller has been told it failed.
  if (fs::exists(arquivo, ec)) {
    FOwner->DoLog("Apagando arquivo: " + arquivo);
    fs::remove(arquivo, ec);
  }
  if (resposta.empty()) {
    // Set before Falha, which throws and would skip anything after it.
    ErroTimeout = true;
    Falha("Sem Resposta do Integrador");
  }
  GravarBackup(Nome + "-resposta-" + std::to_string(numeroSessao) + ".xml", resposta);
  FOwner->DoLog("RespostaIntegrador: " + resposta);
  Resposta = resposta;
  IntegradorResposta.LerResposta(resposta);
  // With status "EE" the caller gets the full XML; for other codes, or none, the text is extracted
  // from it.
  return IntegradorResposta.Codigo != "EE" ? ExtrairResposta(resposta) : resposta;
}

// ---- TFiscIntegrador ----

TFiscIntegrador::TFiscIntegrador(TComponent* AOwner) : TComponent(AOwner), FComando(this) { Clear(); }

void TFiscIntegrador::Clear() {
  FNumeroSessao = 0;
  NomeMetodo.clear();
  NomeComponente.clear();
  Parametros.Clear();
}

void TFiscIntegrador::SetNomeMetodo(const std::string& ANomeMetodo, bool Homologacao) {
  NomeMetodo = Homologacao ? "H" + ANomeMetodo : ANomeMetodo;
}

int TFiscIntegrador::GerarNumeroSessao() {
  // Draws from 0 to 999998. The callback sees the drawn number and may replace it, but a result of
  // 0 or less is ignored and the draw stands.
  int n = std::uniform_int_distribution<int>(0, 999998)(FRandom);
  if (OnGetNumeroSessao) {
    int r = n;
    OnGetNumeroSessao(r);
    if (r > 0) n = r;
  }
  FNumeroSessao = n;
  return n;
}

// A value is escaped here, or kept as it is when it holds a CDATA section,
// and goes through the writer untouched: an NF-e in "dados" keeps its
// accents and line breaks.
std::string TFiscIntegrador::GerarXMLComando() {
  FGerador.SetArquivoFormatoXML("");
  FGerador.ListaDeAlertas().Clear();
  FMetodo.GerarMetodo(FNumeroSessao, Escapar(NomeComponente), Escapar(NomeMetodo));
  for (const auto& linha : Parametros) {
    // Splits at the first "=" only, so "dados=a=b" gives the name "dados" and the value "a=b". A
    // line without "=" is a name with an empty value.
    size_t eq = linha.find('=');
    std::string nome = eq == std::string::npos ? linha : linha.substr(0, eq);
    std::string valor = eq == std::string::npos ? std::string() : linha.substr(eq + 1);
    FParametro.GerarParametro(nome, valor.find("<![CDATA[") != std::string::npos ? valor : Escapar(valor), false);
  }
  FMetodo.FinalizarMetodo();
  return FGerador.ArquivoFormatoXML();
}

std::string TFiscIntegrador::Enviar(bool AdicionarNumeroSessao) {
  Respostas.Clear();
  FComando.Clear();
  int n = GerarNumeroSessao();
  // Must come before GerarXMLComando, which writes the parameters in list order. The inserted
  // entry stays in Parametros until Clear.
  if (AdicionarNumeroSessao) Parametros.Insert(0, "numeroSessao=" + std::to_string(n));
  std::string xml = GerarXMLComando();
  if (NomeMetodo.empty()) {
    DoLog("EIntegradorException: NomeMetodo não definido");
    throw EIntegradorException("NomeMetodo não definido");
  }
  std::string comando = NomeMetodo + "-" + Agora("yyyymmddhhnnss");
  DoLog("Sessão: " + std::to_string(n) + ", Dados: " + xml);
  std::string r = FComando.EnviaComando(n, comando, xml, 0);
  DoLog("Sessão: " + std::to_string(n) + ", Resposta: " + r);
  if (r.empty()) {
    std::string m = FComando.Erro.empty() ? "Sem resposta do Integrador" : FComando.Erro;
    DoLog("EIntegradorException: " + m);
    throw EIntegradorException(m);
  }
  if (r.rfind("\\\"", 0) == 0) r.erase(0, 2);
  size_t start = 0;
  // Empty fields are kept so that positions hold: "a||b" gives three entries, and a text without a
  // bar gives one.
  while (true) {
    size_t bar = r.find('|', start);
    Respostas.Add(r.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return r;
}

std::string TFiscIntegrador::ConsultarNumeroSessaoIntegrador(int ANumeroSessao) {
  DoLog("ConsultarNumeroSessaoIntegrador( " + std::to_string(ANumeroSessao) + " )");
  // Clear drops the previous request's parameters. The number asked about travels as a parameter,
  // while Enviar draws a fresh one to identify this exchange.
  Clear();
  NomeComponente = "ConsultaNumeroSessao";
  NomeMetodo = "numeroSessao";
  Parametros.SetValue("numeroSessao", std::to_string(ANumeroSessao));
  return Enviar(false);
}

// The callback goes first and can suppress the file by setting its flag. Failures while writing
// the file are swallowed so that logging cannot break an exchange, but an exception from the
// callback reaches the caller.
void TFiscIntegrador::DoLog(const std::string& AString) {
  bool tratado = false;
  if (OnGravarLog) OnGravarLog(AString, tratado);
  if (tratado || ArqLOG.empty()) return;
  try {
    std::ofstream f(Nativo(ArqLOG), std::ios::binary | std::ios::app);
    if (f) f << texto::Utf8ParaWin1252(Agora("dd/mm/yy hh:nn:ss:zzz") + " - " + AString) << "\r\n";
  } catch (...) {
  }
}

}  // namespace quinvo::dfe
