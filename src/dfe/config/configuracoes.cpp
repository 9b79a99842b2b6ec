/*
 * Keeps the settings of a fiscal document component in five groups, which TConfiguracoes creates
 * at first use and copies, writes to and reads from an INI file in one fixed order. The setters
 * for TLS libraries, proxy, timeouts and certificate also hand the value to the owner's TDFeSSL;
 * without an owner just the stored field changes. Common settings go into the sections DFe and
 * Proxy, the component's own into the section named by SessaoIni, and that second part is skipped
 * when the name is empty. Service addresses come from a file or else from a process-wide registry
 * and the built-in tables, and end up as the text of Params. TArquivosConf also works out and
 * creates the folders that documents are saved in.
 */
#include "dfe/config/configuracoes.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "dfe/codes/legacy_conversions.h"
#include "dfe/config/builtin_endpoints.h"
#include "dfe/states/date_time.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"
#include "platform/os/private_folder.h"
#include "platform/os/reference_table.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

// A secret as it goes into an INI file: sealed in the installation's secret box.
std::string GuardarSegredo(const std::string& segredo) { return crypto::SecretBox::Default().Seal(segredo); }

std::string Trim(const std::string& s) { return text::TrimSpace(s); }

std::string Upper(std::string_view s) { return texto::MaiusculasAscii(s); }


std::string Digits(std::string_view s) { return texto::SomenteNumeros(s); }

// Windows paths keep "\", native ones "/".
char Delimitador(const std::string& path) {
  if (!path.empty() && path[0] == '/') return '/';
  // Without a leading slash, a forward slash counts when the path has no backslash: a/b gives /,
  // while a\b/c, a bare name such as Docs and an empty text give \.
  if (path.find('\\') == std::string::npos && path.find('/') != std::string::npos) return '/';
  return '\\';
}

// Both separators count, whichever style the path uses. The empty test comes first because back()
// on an empty string is undefined.
bool TerminaComDelimitador(const std::string& p) { return !p.empty() && (p.back() == '\\' || p.back() == '/'); }

// Joins as text, with the separator the folder already uses. An empty folder gets no leading
// separator, so the result stays relative. An empty part still leaves a trailing one: C:\Docs and
// "" give C:\Docs\.
void Acrescentar(std::string& folder, const std::string& part) {
  if (!folder.empty() && !TerminaComDelimitador(folder)) folder += Delimitador(folder);
  folder += part;
}

// The registry of service tables, shared by the whole process: finished texts in one map,
// functions that compose a text in the other. The mutex guards both maps, and names must be put
// into upper case before they are stored or looked up.
struct Recursos {
  std::mutex m;
  std::map<std::string, std::string> textos;                    // upper-case names
  std::map<std::string, std::function<std::string()>> compostos;  // upper-case names
};
// A local static is built at the first call, and C++ makes that thread-safe, so a registration
// made during static initialisation finds the maps ready whatever the order of the units.
Recursos& RecursosServicos() {
  static Recursos r;
  return r;
}

// Tables may come in UTF-8 or in Windows-1252. Bytes that are valid UTF-8 are kept, so plain ASCII
// passes unchanged, and the rest is converted.
std::string ParaTexto(const std::string& bytes) {
  return texto::Utf8Valido(bytes) ? bytes : texto::Win1252ParaUtf8(bytes);
}

// A built-in table as read: its text with the key whose values live in a
// reference table put into the sections its rows name (after the section's
// line; a section the text lacks is added at its end). Without that table
// the text is as built.
std::string TextoDoRecurso(const TRecursoEmbutido& r) {
  std::string texto(r.texto);
  if (r.tabela.empty()) return texto;
  const std::optional<os::ReferenceRows> tabela = os::ReadReferenceTable(r.tabela);
  if (!tabela) return texto;
  // Columns are found by their header name, so their order in the table is free. A missing column
  // raises an error instead of dropping the addresses silently.
  auto coluna = [&](std::string_view nome) {
    const auto it = std::find(tabela->header.begin(), tabela->header.end(), nome);
    if (it == tabela->header.end())
      throw EFiscDFeException("Tabela " + std::string(r.tabela) + ": sem a coluna " + std::string(nome) + ".");
    return static_cast<size_t>(it - tabela->header.begin());
  };
  // All three columns are looked up before the first row, so a table without one of them fails
  // even when it has no rows.
  const size_t uf = coluna("uf"), ambiente = coluna("ambiente"), url = coluna("url");
  std::vector<std::pair<std::string, std::string>> novas;  // section, lines
  std::map<std::string, size_t> porSecao;                 // upper-case section -> index
  for (const auto& linha : tabela->rows) {
    const std::string amb = Trim(linha[ambiente]), endereco = Trim(linha[url]);
    // A row counts when its environment is 1 or 2 and both address and state are filled in; other
    // rows are passed over without an error.
    if ((amb != "1" && amb != "2") || endereco.empty() || Trim(linha[uf]).empty()) continue;
    // With the prefix ABC, the state sp and the environment 1 this gives ABC_SP_P; the environment
    // 2 gives ABC_SP_H.
    const std::string secao = std::string(r.prefixo) + "_" + Upper(Trim(linha[uf])) + (amb == "1" ? "_P" : "_H");
    // Several rows of one section gather in one entry. try_emplace stores the index of the next
    // free entry when the section is new and otherwise returns the known one. An index is kept,
    // not a pointer, because novas may move its elements as it grows.
    auto [it, nova] = porSecao.try_emplace(Upper(secao), novas.size());
    if (nova) novas.emplace_back(secao, std::string());
    novas[it->second].second += std::string(r.chave) + "=" + endereco + "\n";
  }
  return AcrescentarSecoes(texto, novas);
}

}  // namespace

// Registering the same name again replaces the text, and case does not matter. A text registered
// here wins over a function registered under the same name, because LerRecursoServicos looks at
// the texts first.
void RegistrarRecursoServicos(const std::string& nome, std::string texto) {
  auto& r = RecursosServicos();
  std::lock_guard<std::mutex> g(r.m);
  r.textos[Upper(nome)] = std::move(texto);
}

// The function is stored, not called: it runs at each LerRecursoServicos that reaches it, so its
// result may change between reads and its exceptions surface there.
void RegistrarRecursoServicos(const std::string& nome, std::function<std::string()> compor) {
  auto& r = RecursosServicos();
  std::lock_guard<std::mutex> g(r.m);
  r.compostos[Upper(nome)] = std::move(compor);
}

// Puts the given lines straight after the header of their section, ahead of the keys already
// there, and adds sections the text lacks at the end. For example "[A]\nx=1\n" with the pairs a,
// "u=9\n" and B, "u=8\n" gives "[A]\nu=9\nx=1\n[B]\nu=8\n". Each block of lines must bring its own
// final line break.
std::string AcrescentarSecoes(std::string_view texto, const std::vector<std::pair<std::string, std::string>>& secoes) {
  std::map<std::string, size_t> porSecao;  // upper-case section -> index
  // Section names should differ by more than case, as those from TextoDoRecurso do: try_emplace
  // keeps the first of two equal names.
  for (size_t i = 0; i < secoes.size(); ++i) porSecao.try_emplace(Upper(secoes[i].first), i);
  std::string saida;
  saida.reserve(texto.size() + secoes.size() * 64);
  std::vector<bool> postas(secoes.size(), false);
  for (size_t p = 0; p < texto.size();) {
    // A last line without a line break makes find return npos, which min cuts back to the end of
    // the text. The step to fim + 1 then ends the loop.
    const size_t fim = std::min(texto.find('\n', p), texto.size());
    const std::string_view linha(texto.data() + p, fim - p);
    // The line break is added to the last line too, so that a section appended afterwards starts
    // on a line of its own.
    saida.append(linha).push_back('\n');
    // A header has to fill its line from [ to ], so the text should use bare \n line ends. The
    // size test leaves out an empty [].
    if (linha.size() > 2 && linha.front() == '[' && linha.back() == ']')
      if (auto it = porSecao.find(Upper(linha.substr(1, linha.size() - 2))); it != porSecao.end()) {
        saida += secoes[it->second].second;
        postas[it->second] = true;
      }
    p = fim + 1;
  }
  for (size_t i = 0; i < secoes.size(); ++i)
    if (!postas[i]) saida += "[" + secoes[i].first + "]\n" + secoes[i].second;
  return saida;
}

// The order of search is registered text, registered function, built-in table; the first match
// ends it. A name found nowhere gives nullopt, which LerParamsDeRecurso turns into an error.
std::optional<std::string> LerRecursoServicos(const std::string& nome) {
  std::function<std::string()> compor;
  {
    auto& r = RecursosServicos();
    std::lock_guard<std::mutex> g(r.m);
    auto it = r.textos.find(Upper(nome));
    // The copy for the caller is made while the lock is still held, so a registration in another
    // thread cannot change the text halfway.
    if (it != r.textos.end()) return it->second;
    // The function is copied here and called after the block has released the lock. A composing
    // function may itself read or register a resource, and std::mutex cannot be locked twice by
    // the same thread.
    if (auto c = r.compostos.find(Upper(nome)); c != r.compostos.end()) compor = c->second;
  }
  if (compor) return compor();
  for (const TRecursoEmbutido& e : RecursosEmbutidos())
    if (Upper(e.nome) == Upper(nome)) return TextoDoRecurso(e);
  return std::nullopt;
}

// ---- TGeralConf ----

TGeralConf::TGeralConf(TConfiguracoes* c) : fpConfiguracoes(c) {}

// Gives nullptr when the configuration has no owner, so callers have to test the result before
// they forward a value.
TDFeSSL* TGeralConf::Facade() const { return fpConfiguracoes->Owner() ? &fpConfiguracoes->Owner()->SSL() : nullptr; }

// Chooses a preset for the three parts. The flag keeps the three setters from deriving FSSLLib
// again from a half-changed combination, and the destructor of restore turns it back on even when
// a setter throws.
void TGeralConf::SetSSLLib(TSSLLib v) {
  FCalcSSLLib = false;
  struct Restore {
    bool& flag;
    ~Restore() { flag = true; }
  } restore{FCalcSSLLib};
  switch (v) {
    case libNone: SetSSLCryptLib(cryNone); SetSSLHttpLib(httpNone); SetSSLXmlSignLib(xsNone); break;
    case libOpenSSL: SetSSLCryptLib(cryOpenSSL); SetSSLHttpLib(httpOpenSSL); SetSSLXmlSignLib(xsLibXml2); break;
    case libCapicom: SetSSLCryptLib(cryCapicom); SetSSLHttpLib(httpWinINet); SetSSLXmlSignLib(xsMsXmlCapicom); break;
    case libCapicomDelphiSoap: SetSSLCryptLib(cryCapicom); SetSSLHttpLib(httpIndy); SetSSLXmlSignLib(xsMsXmlCapicom); break;
    case libWinCrypt: SetSSLCryptLib(cryWinCrypt); SetSSLHttpLib(httpWinHttp); SetSSLXmlSignLib(xsLibXml2); break;
    // A custom choice leaves the three parts as they are; just the name of the combination
    // changes.
    case libCustom: break;
  }
  FSSLLib = v;
}

// The facade goes first: if it throws, the field and FSSLLib keep their old values. The same order
// holds in the two setters below.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib v) {
  if (TDFeSSL* s = Facade()) s->SetSSLCryptLib(v);
  FSSLCryptLib = v;
  if (FCalcSSLLib) RecalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib v) {
  if (TDFeSSL* s = Facade()) s->SetSSLHttpLib(v);
  FSSLHttpLib = v;
  if (FCalcSSLLib) RecalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib v) {
  if (TDFeSSL* s = Facade()) s->SetSSLXmlSignLib(v);
  FSSLXmlSignLib = v;
  if (FCalcSSLLib) RecalcularSSLLib();
}

// The reverse of SetSSLLib: finds the preset that matches the three parts, so its rows must agree
// with that switch. Starting from libOpenSSL, a change to httpWinHttp matches no row and gives
// libCustom; a change to cryWinCrypt after it completes the row of libWinCrypt.
void TGeralConf::RecalcularSSLLib() {
  struct Row {
    TSSLLib lib;
    TSSLCryptLib c;
    TSSLHttpLib h;
    TSSLXmlSignLib x;
  } rows[] = {{libOpenSSL, cryOpenSSL, httpOpenSSL, xsLibXml2},
              {libNone, cryNone, httpNone, xsNone},
              {libCapicom, cryCapicom, httpWinINet, xsMsXmlCapicom},
              {libCapicomDelphiSoap, cryCapicom, httpIndy, xsMsXmlCapicom},
              {libWinCrypt, cryWinCrypt, httpWinHttp, xsLibXml2}};
  for (const auto& r : rows)
    if (r.c == FSSLCryptLib && r.h == FSSLHttpLib && r.x == FSSLXmlSignLib) {
      FSSLLib = r.lib;
      return;
    }
  FSSLLib = libCustom;
}

namespace {

// A code text of the legacy conversions as a number (0 for none).
int CodigoNumerico(const std::string& codigo) {
  return static_cast<int>(convert::TryParseInteger(codigo).value_or(0));
}

}  // namespace

// This code comes from the conversion text and is not the enumeration's ordinal, which is what
// GravarIni stores under FormaEmissao.
int TGeralConf::FormaEmissaoCodigo() const {
  return CodigoNumerico(FiscConversao::TipoEmissaoToStr(FormaEmissao));
}

// A format needs at least one of the placeholders to be used. An empty text or one without
// placeholders gives the default, and since GravarIni and Assign read through this method, they
// pass on the default too.
std::string TGeralConf::FormatoAlerta() const {
  for (const char* p : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
    if (FFormatoAlerta.find(p) != std::string::npos) return FFormatoAlerta;
  return "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
}

// The preset comes first because it overwrites all three parts. The single setters then bring the
// exact combination, which matters for libCustom, where SetSSLLib changes no part.
void TGeralConf::Assign(const TGeralConf& d) {
  SetSSLLib(d.SSLLib());
  SetSSLCryptLib(d.SSLCryptLib());
  SetSSLHttpLib(d.SSLHttpLib());
  SetSSLXmlSignLib(d.SSLXmlSignLib());
  FormaEmissao = d.FormaEmissao;
  Salvar = d.Salvar;
  ExibirErroSchema = d.ExibirErroSchema;
  SetFormatoAlerta(d.FormatoAlerta());
  RetirarAcentos = d.RetirarAcentos;
  RetirarEspacos = d.RetirarEspacos;
  ValidarDigest = d.ValidarDigest;
}

void TGeralConf::GravarIni(TMemIniFile& ini) const {
  // The three parts are stored but not the preset's name; LerIni gets that back through
  // RecalcularSSLLib.
  ini.WriteInteger("DFe", "SSLCryptLib", FSSLCryptLib);
  ini.WriteInteger("DFe", "SSLHttpLib", FSSLHttpLib);
  ini.WriteInteger("DFe", "SSLXmlSignLib", FSSLXmlSignLib);
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "FormaEmissao", FormaEmissao);
  ini.WriteBool(s, "SalvarGer", Salvar);
  ini.WriteBool(s, "ExibirErroSchema", ExibirErroSchema);
  ini.WriteString(s, "FormatoAlerta", FormatoAlerta());
  ini.WriteBool(s, "RetirarAcentos", RetirarAcentos);
  ini.WriteBool(s, "RetirarEspacos", RetirarEspacos);
  ini.WriteBool(s, "IdentarXML", IdentarXML);
  ini.WriteBool(s, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const TMemIniFile& ini) {
  // Despite its name this does not pull a value to the nearest limit: a number below 0 or above
  // max becomes -1, and the current setting then stays. The limits are enumerators, so a new one
  // placed after them must be taken up here.
  auto clamp = [](int v, int max) { return v < 0 || v > max ? -1 : v; };
  int c = clamp(ini.ReadInteger("DFe", "SSLCryptLib", FSSLCryptLib), cryCNGCrypt);
  int h = clamp(ini.ReadInteger("DFe", "SSLHttpLib", FSSLHttpLib), httpIndy);
  int x = clamp(ini.ReadInteger("DFe", "SSLXmlSignLib", FSSLXmlSignLib), xsLibXml2);
  // Goes through the setters, not the fields, so that the facade receives the choice and FSSLLib
  // is worked out again.
  if (c >= 0) SetSSLCryptLib(static_cast<TSSLCryptLib>(c));
  if (h >= 0) SetSSLHttpLib(static_cast<TSSLHttpLib>(h));
  if (x >= 0) SetSSLXmlSignLib(static_cast<TSSLXmlSignLib>(x));
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  int fe = ini.ReadInteger(s, "FormaEmissao", FormaEmissao);
  // An ordinal outside the range is ignored and the current emission type stays.
  if (fe >= 0 && fe <= teOffLine) FormaEmissao = static_cast<TFiscTipoEmissao>(fe);
  Salvar = ini.ReadBool(s, "SalvarGer", Salvar);
  ExibirErroSchema = ini.ReadBool(s, "ExibirErroSchema", ExibirErroSchema);
  SetFormatoAlerta(ini.ReadString(s, "FormatoAlerta", FormatoAlerta()));
  RetirarAcentos = ini.ReadBool(s, "RetirarAcentos", RetirarAcentos);
  RetirarEspacos = ini.ReadBool(s, "RetirarEspacos", RetirarEspacos);
  IdentarXML = ini.ReadBool(s, "IdentarXML", IdentarXML);
  ValidarDigest = ini.ReadBool(s, "ValidarDigest", ValidarDigest);
}

// ---- TWebServicesConf ----

TWebServicesConf::TWebServicesConf(TConfiguracoes* c) : fpConfiguracoes(c) {}

TDFeSSL* TWebServicesConf::Facade() const {
  return fpConfiguracoes->Owner() ? &fpConfiguracoes->Owner()->SSL() : nullptr;
}

int TWebServicesConf::AmbienteCodigo() const { return CodigoNumerico(FiscConversao::TipoAmbienteToStr(Ambiente)); }

// The state is accepted when its code leads back to the very same text, so "sp" or an unknown
// state is ignored without an error. FUF and FUFCodigo change together or not at all; a caller
// that must know the outcome reads UF back.
void TWebServicesConf::SetUF(const std::string& v) {
  int code = UFToCodigoUF(v);
  if (code <= 0 || CodigoUFToUF(code) != v) return;  // exact, upper case
  FUF = v;
  FUFCodigo = code;
}

// Each generated setter stores the value and forwards it just when it differs from the field.
// Setting an equal value again therefore does not restore a facade that was changed by another
// route.
#define QUINVO_FORWARD_SETTER(Setter, Field, Type, FacadeField)  \
  void TWebServicesConf::Setter(Type v) {                          \
    if (v == Field) return;                                        \
    Field = v;                                                     \
    if (TDFeSSL* s = Facade()) s->FacadeField = v;                 \
  }
QUINVO_FORWARD_SETTER(SetProxyHost, FProxyHost, const std::string&, ProxyHost)
QUINVO_FORWARD_SETTER(SetProxyPort, FProxyPort, const std::string&, ProxyPort)
QUINVO_FORWARD_SETTER(SetProxyUser, FProxyUser, const std::string&, ProxyUser)
QUINVO_FORWARD_SETTER(SetProxyPass, FProxyPass, const std::string&, ProxyPass)
QUINVO_FORWARD_SETTER(SetTimeOut, FTimeOut, int, TimeOut)
QUINVO_FORWARD_SETTER(SetTimeOutPorThread, FTimeOutPorThread, bool, TimeOutPorThread)
QUINVO_FORWARD_SETTER(SetSSLType, FSSLType, TSSLType, SSLType)
QUINVO_FORWARD_SETTER(SetArquivoCA, FArquivoCA, const std::string&, ArquivoCA)
#undef QUINVO_FORWARD_SETTER

std::string TWebServicesConf::LerParamsDeArquivo() {
  // No name, no such file, an unreadable file and an empty file all give an empty text, which
  // LerParams takes as the sign to use the resource.
  std::string arq = Trim(fpConfiguracoes->Arquivos().IniServicos());
  if (arq.empty()) return {};
  fs::path p = paths::Resolve(arq);
  // The overload with an error code reports a path that cannot be examined as no regular file
  // instead of throwing.
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return {};
  auto data = crypto::ReadFileBytes(p);
  return data ? *data : std::string();
}

std::string TWebServicesConf::LerParamsDeRecurso() {
  auto t = LerRecursoServicos(ResourceName);
  if (!t) throw EFiscDFeException("Recurso \"" + ResourceName + "\" não encontrado");
  return *t;
}

// The file replaces the resource as a whole; the two are not merged. An installation's file
// therefore has to hold every section it needs.
void TWebServicesConf::LerParams() {
  std::string t = LerParamsDeArquivo();
  if (t.empty()) t = LerParamsDeRecurso();
  Params.SetText(ParaTexto(t));
}

// Values that the facade also holds go through their setters, so the target's own connection
// follows the copy; the others are plain assignments.
void TWebServicesConf::Assign(const TWebServicesConf& d) {
  ResourceName = d.ResourceName;
  Visualizar = d.Visualizar;
  SetUF(d.UF());
  Ambiente = d.Ambiente;
  SetProxyHost(d.ProxyHost());
  SetProxyPort(d.ProxyPort());
  SetProxyUser(d.ProxyUser());
  SetProxyPass(d.ProxyPass());
  AguardarConsultaRet = d.AguardarConsultaRet;
  SetTentativas(d.Tentativas());
  SetIntervaloTentativas(d.IntervaloTentativas());
  AjustaAguardaConsultaRet = d.AjustaAguardaConsultaRet;
  Salvar = d.Salvar;
  QuebradeLinha = d.QuebradeLinha;
  SetSSLType(d.SSLType());
  SetTimeOut(d.TimeOut());
  SetTimeOutPorThread(d.TimeOutPorThread());
  SetArquivoCA(d.ArquivoCA());
  // The table already loaded is copied as text, so neither the file nor the resource is read again
  // here.
  Params.SetText(d.Params.Text());
  TimeZoneConf = d.TimeZoneConf;
}

void TWebServicesConf::GravarIni(TMemIniFile& ini) const {
  ini.WriteString("DFe", "UF", FUF);
  ini.WriteInteger("DFe", "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
  ini.WriteString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr());
  ini.WriteString("Proxy", "Servidor", FProxyHost);
  ini.WriteString("Proxy", "Porta", FProxyPort);
  ini.WriteString("Proxy", "Usuario", FProxyUser);
  // Never in the clear: sealed in the secret box, with or without an INI key.
  ini.WriteString("Proxy", "Senha", FProxyPass.empty() ? "" : GuardarSegredo(FProxyPass));
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  ini.WriteInteger(s, "Ambiente", Ambiente);
  ini.WriteBool(s, "SalvarWS", Salvar);
  ini.WriteInteger(s, "Timeout", FTimeOut);
  ini.WriteBool(s, "TimeoutPorThread", FTimeOutPorThread);
  ini.WriteBool(s, "Visualizar", Visualizar);
  ini.WriteBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  ini.WriteInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet));
  ini.WriteInteger(s, "IntervaloTentativas", static_cast<int>(FIntervaloTentativas));
  ini.WriteInteger(s, "Tentativas", FTentativas);
  ini.WriteInteger(s, "SSLType", FSSLType);
  ini.WriteString(s, "QuebradeLinha", QuebradeLinha);
}

// Most keys fall back on the current value when they are absent, so reading an incomplete file
// changes just what it names. The proxy password is the exception.
void TWebServicesConf::LerIni(const TMemIniFile& ini, bool ValidarAmbiente) {
  SetUF(ini.ReadString("DFe", "UF", FUF));
  int modo = ini.ReadInteger("DFe", "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
  if (modo >= 0 && modo <= 2) TimeZoneConf.SetModoDeteccao(static_cast<TTimeZoneModoDeteccao>(modo));
  std::string tz = ini.ReadString("DFe", "TimeZone.Str", TimeZoneConf.TimeZoneStr());
  TimeZoneConf.SetTimeZoneStr(tz);
  SetProxyHost(ini.ReadString("Proxy", "Servidor", FProxyHost));
  SetProxyPort(ini.ReadString("Proxy", "Porta", FProxyPort));
  SetProxyUser(ini.ReadString("Proxy", "Usuario", FProxyUser));
  // The default is empty, not the current password: a file without this key clears it.
  std::string guardada = ini.ReadString("Proxy", "Senha", "");
  if (guardada.empty()) {
    SetProxyPass("");
  } else if (crypto::SecretBox::IsSealed(guardada)) {
    // A sealed password that the secret box cannot open leaves the current one in place.
    if (auto senha = crypto::SecretBox::Default().Open(guardada)) SetProxyPass(*senha);
  } else {  // older files: Base64 of the scrambled password
    // ChaveCryptINI must be set before reading such a file. When it is blank the proxy host serves
    // as the key, which is why the host has to be read before the password.
    std::string chave = Trim(fpConfiguracoes->ChaveCryptINI);
    auto bytes = crypto::Base64Decode(guardada);
    if (bytes) SetProxyPass(EmbaralharTexto(*bytes, chave.empty() ? FProxyHost : chave));
  }
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  int amb = ini.ReadInteger(s, "Ambiente", Ambiente);
  // The file holds the ordinal, 0 or 1, not the code that AmbienteCodigo gives. Another number
  // raises an error if the caller asked for validation and otherwise leaves the environment as it
  // was. When it raises, the state, time zone and proxy read above have already been applied.
  if (amb < 0 || amb > 1) {
    if (ValidarAmbiente)
      throw EFiscConversaoEnumeradoException(std::to_string(amb) + " não é valor válido para TFiscTipoAmbiente");
  } else {
    Ambiente = static_cast<TFiscTipoAmbiente>(amb);
  }
  Salvar = ini.ReadBool(s, "SalvarWS", Salvar);
  SetTimeOut(ini.ReadInteger(s, "Timeout", FTimeOut));
  SetTimeOutPorThread(ini.ReadBool(s, "TimeoutPorThread", FTimeOutPorThread));
  Visualizar = ini.ReadBool(s, "Visualizar", Visualizar);
  AjustaAguardaConsultaRet = ini.ReadBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
  // The field is unsigned: without the lower bound a stored -1 would turn into a huge waiting
  // time, 4294967295 with 32 bits.
  AguardarConsultaRet = static_cast<unsigned>(std::max(0, ini.ReadInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet))));
  SetIntervaloTentativas(ini.ReadInteger(s, "IntervaloTentativas", static_cast<int>(FIntervaloTentativas)));
  SetTentativas(ini.ReadInteger(s, "Tentativas", FTentativas));
  int t = ini.ReadInteger(s, "SSLType", FSSLType);
  if (t >= 0 && t <= LT_SSHv2) SetSSLType(static_cast<TSSLType>(t));
  QuebradeLinha = ini.ReadString(s, "QuebradeLinha", QuebradeLinha);
}

// ---- TCertificadosConf ----

TCertificadosConf::TCertificadosConf(TConfiguracoes* c) : fpConfiguracoes(c) {}

TDFeSSL* TCertificadosConf::Facade() const {
  return fpConfiguracoes->Owner() ? &fpConfiguracoes->Owner()->SSL() : nullptr;
}

void TCertificadosConf::SetURLPFX(const std::string& v) {
  if (v == FURLPFX) return;
  FURLPFX = v;
  if (TDFeSSL* s = Facade()) s->SetURLPFX(v);
}

void TCertificadosConf::SetArquivoPFX(const std::string& v) {
  if (v == FArquivoPFX) return;
  FArquivoPFX = v;
  if (TDFeSSL* s = Facade()) s->SetArquivoPFX(v);
}

void TCertificadosConf::SetDadosPFX(const std::string& v) {
  if (v == FDadosPFX) return;
  FDadosPFX = v;
  if (TDFeSSL* s = Facade()) s->SetDadosPFX(v);
}

// The serial number is stored and forwarded in upper case without spaces: "1a 2b" becomes "1A2B".
// The first test compares the text as given, so the spaced form goes to the facade again each time
// it is set.
void TCertificadosConf::SetNumeroSerie(const std::string& v) {
  if (v == FNumeroSerie) return;
  const std::string n = text::UpperAscii(text::RemoveChars(v, text::kSpaceChars));
  FNumeroSerie = n;
  if (TDFeSSL* s = Facade()) s->SetNumeroSerie(n);
}

std::string TCertificadosConf::Senha() const { return FSenha.Texto(); }

void TCertificadosConf::SetSenha(const std::string& v) {
  // Definir decides whether the password goes any further: when it answers false, the facade is
  // not called.
  if (!FSenha.Definir(v)) return;
  if (TDFeSSL* s = Facade()) s->SetSenha(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& d) {
  SetDadosPFX(d.DadosPFX());
  SetSenha(d.Senha());
  SetNumeroSerie(d.NumeroSerie());
  SetArquivoPFX(d.ArquivoPFX());
  SetURLPFX(d.URLPFX());
  VerificarValidade = d.VerificarValidade;
}

void TCertificadosConf::GravarIni(TMemIniFile& ini) const {
  ini.WriteString("DFe", "URLPFX", FURLPFX);
  ini.WriteString("DFe", "ArquivoPFX", FArquivoPFX);
  // The PFX holds the private key: sealed in the secret box, like the password.
  ini.WriteString("DFe", "DadosPFX", FDadosPFX.empty() ? "" : GuardarSegredo(FDadosPFX));
  // Sealed whether or not an INI key is set: an empty key no longer loses it.
  const std::string senha = Senha();
  ini.WriteString("DFe", "Senha", senha.empty() ? "" : GuardarSegredo(senha));
  ini.WriteString("DFe", "NumeroSerie", FNumeroSerie);
  ini.WriteBool("DFe", "VerificarValidade", VerificarValidade);
}

void TCertificadosConf::LerIni(const TMemIniFile& ini) {
  SetURLPFX(ini.ReadString("DFe", "URLPFX", FURLPFX));
  SetArquivoPFX(ini.ReadString("DFe", "ArquivoPFX", FArquivoPFX));
  // Without this key the current PFX data stay, unlike the password below, which an absent key
  // clears.
  if (ini.ValueExists("DFe", "DadosPFX")) {
    std::string dados = ini.ReadString("DFe", "DadosPFX");
    // The sealed form is tested first because the other branch would try to decode the text as
    // Base64. Data that can be neither opened nor decoded leave the current PFX in place.
    if (crypto::SecretBox::IsSealed(dados)) {
      if (auto d = crypto::SecretBox::Default().Open(dados)) SetDadosPFX(*d);
    } else if (auto d = crypto::Base64Decode(dados)) {  // older files: the PFX in Base64
      SetDadosPFX(*d);
    }
  }
  std::string guardada = ini.ReadString("DFe", "Senha", "");
  if (guardada.empty()) {
    SetSenha("");
  } else if (crypto::SecretBox::IsSealed(guardada)) {
    if (auto senha = crypto::SecretBox::Default().Open(guardada)) SetSenha(*senha);
  } else {  // older files: Base64 of the scrambled password
    if (auto bytes = crypto::Base64Decode(guardada)) {
      std::string chave = Trim(fpConfiguracoes->ChaveCryptINI);
      SetSenha(chave.empty() ? *bytes : EmbaralharTexto(*bytes, chave));
    }
  }
  SetNumeroSerie(ini.ReadString("DFe", "NumeroSerie", FNumeroSerie));
  VerificarValidade = ini.ReadBool("DFe", "VerificarValidade", VerificarValidade);
}

// ---- TOrdenacaoPath ----

std::string TTagOrdenacaoPathDisplayName(TTagOrdenacaoPath v) {
  switch (v) {
    case opNenhum: return "(nenhum)";
    case opCNPJ: return "CNPJ";
    case opModelo: return "Modelo";
    case opData: return "Data";
    case opLiteral: return "Literal";
    case opIE: return "IE";
  }
  // Reached just by a value outside the enumeration.
  return {};
}

TOrdenacaoPathItem& TOrdenacaoPath::Add() {
  FItems.emplace_back();
  return FItems.back();
}

// ---- TArquivosConf ----

namespace {
// The document folders hold the parties' data: created for this user only.
// A folder that cannot be made raises the platform's error to the caller.
void CriaPastaPrivada(const std::string& dir) { paths::EnsurePrivate(paths::Resolve(dir)); }
}  // namespace

TArquivosConf::TArquivosConf(TConfiguracoes* c) : fpConfiguracoes(c) {}

// Completes a stored folder in place: stored refers to the member, so the first read fixes the
// default below the program's folder and later reads return it. C:\Docs becomes C:\Docs\. Without
// an owner, or while the owner reports Projetando, an empty folder stays empty.
std::string TArquivosConf::DefaultPath(std::string& stored, const std::string& sub) {
  TDFeConfigOwner* o = fpConfiguracoes->Owner();
  if (stored.empty() && o && !o->Projetando()) stored = (paths::ExeDir() / sub).string();
  stored = Trim(stored);
  if (!stored.empty() && !TerminaComDelimitador(stored)) stored += Delimitador(stored);
  return stored;
}

std::string TArquivosConf::PathSalvar() { return DefaultPath(FPathSalvar, "Docs"); }
std::string TArquivosConf::PathSchemas() { return DefaultPath(FPathSchemas, "Schemas"); }

// The default is the program's folder plus ResourceName and .ini, and it is kept once made.
// ResourceName must therefore be set before the first read; a later change does not alter the
// path.
std::string TArquivosConf::IniServicos() {
  TDFeConfigOwner* o = fpConfiguracoes->Owner();
  if (FIniServicos.empty() && o && !o->Projetando())
    FIniServicos = (paths::ExeDir() / (fpConfiguracoes->WebServices().ResourceName + ".ini")).string();
  return FIniServicos;
}

// Together with SetSepararPorDia this keeps one rule: day folders exist just inside month folders.
// Turning the month off turns the day off, and turning the day on turns the month on. GetPath
// relies on it.
void TArquivosConf::SetSepararPorMes(bool v) {
  FSepararPorMes = v;
  if (!v) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v) {
  FSepararPorDia = v;
  if (v) FSepararPorMes = true;
}

// The source is not const because its path getters may fill in their defaults. The target thus
// receives completed paths, not empty ones that it would derive itself.
void TArquivosConf::Assign(TArquivosConf& d) {
  SetPathSalvar(d.PathSalvar());
  SetPathSchemas(d.PathSchemas());
  SetIniServicos(d.IniServicos());
  Salvar = d.Salvar;
  AdicionarLiteral = d.AdicionarLiteral;
  SepararPorCNPJ = d.SepararPorCNPJ;
  SepararPorIE = d.SepararPorIE;
  SepararPorModelo = d.SepararPorModelo;
  SetSepararPorMes(d.SepararPorMes());
  SetSepararPorDia(d.SepararPorDia());
  SetSepararPorAno(d.SepararPorAno());
  DownloadDFe.Assign(d.DownloadDFe);
  // The old order has to go first, since Add appends.
  OrdenacaoPath.Clear();
  for (size_t i = 0; i < d.OrdenacaoPath.Count(); ++i) OrdenacaoPath.Add().Assign(d.OrdenacaoPath.Items(i));
}

// Not const for the same reason as Assign: the getters complete the paths, so the file receives
// the default folders written out.
void TArquivosConf::GravarIni(TMemIniFile& ini) {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  ini.WriteString(s, "PathSalvar", PathSalvar());
  ini.WriteString(s, "PathSchemas", PathSchemas());
  ini.WriteString(s, "IniServicos", IniServicos());
  ini.WriteBool(s, "SalvarArq", Salvar);
  ini.WriteBool(s, "AdicionarLiteral", AdicionarLiteral);
  ini.WriteBool(s, "SepararPorCNPJ", SepararPorCNPJ);
  ini.WriteBool(s, "SepararPorIE", SepararPorIE);
  ini.WriteBool(s, "SepararPorModelo", SepararPorModelo);
  ini.WriteBool(s, "SepararPorAno", FSepararPorAno);
  ini.WriteBool(s, "SepararPorMes", FSepararPorMes);
  ini.WriteBool(s, "SepararPorDia", FSepararPorDia);
  ini.WriteString(s, "Download.PathDownload", DownloadDFe.PathDownload);
  ini.WriteBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TMemIniFile& ini) {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  // The raw fields serve as defaults here, not the getters, so an absent key does not fix a
  // default folder.
  SetPathSalvar(ini.ReadString(s, "PathSalvar", FPathSalvar));
  SetPathSchemas(ini.ReadString(s, "PathSchemas", FPathSchemas));
  SetIniServicos(ini.ReadString(s, "IniServicos", FIniServicos));
  Salvar = ini.ReadBool(s, "SalvarArq", Salvar);
  AdicionarLiteral = ini.ReadBool(s, "AdicionarLiteral", AdicionarLiteral);
  SepararPorCNPJ = ini.ReadBool(s, "SepararPorCNPJ", SepararPorCNPJ);
  SepararPorIE = ini.ReadBool(s, "SepararPorIE", SepararPorIE);
  SepararPorModelo = ini.ReadBool(s, "SepararPorModelo", SepararPorModelo);
  SetSepararPorAno(ini.ReadBool(s, "SepararPorAno", FSepararPorAno));
  // The month has to come before the day. With SepararPorMes=0 and SepararPorDia=1 the month
  // clears both, then the day sets both; in the reverse order both would end up off.
  SetSepararPorMes(ini.ReadBool(s, "SepararPorMes", FSepararPorMes));
  SetSepararPorDia(ini.ReadBool(s, "SepararPorDia", FSepararPorDia));
  DownloadDFe.PathDownload = ini.ReadString(s, "Download.PathDownload", DownloadDFe.PathDownload);
  DownloadDFe.SepararPorNome = ini.ReadBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

// Adds one folder level for each item of OrdenacaoPath, in that order, creates the result and
// returns it. With C:\Docs, the model NFe, year, month and day on, 5 March 2024 and the literal
// Env, the default order gives C:\Docs\NFe\2024\03\05\Env.
std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   const std::string& IE, TDateTime Data, const std::string& ModeloDescr) {
  std::string dir = APath.empty() ? PathSalvar() : APath;
  // An empty order is derived from the switches once and then kept, so later calls use the same
  // levels. After a change of the switches, OrdenacaoPath has to be cleared for new levels to
  // appear or old ones to go.
  if (OrdenacaoPath.Count() == 0) {
    if (SepararPorCNPJ) OrdenacaoPath.Add().Item = opCNPJ;
    if (SepararPorIE) OrdenacaoPath.Add().Item = opIE;
    if (SepararPorModelo) OrdenacaoPath.Add().Item = opModelo;
    if (FSepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.Add().Item = opData;
    if (AdicionarLiteral) OrdenacaoPath.Add().Item = opLiteral;
  }
  TDFeConfigOwner* owner = fpConfiguracoes->Owner();
  for (size_t i = 0; i < OrdenacaoPath.Count(); ++i) {
    switch (OrdenacaoPath.Items(i).Item) {
      case opCNPJ: {
        std::string part = texto::LetrasENumerosMaiusculas(CNPJ);
        // The CNPJ of the certificate stands in when nothing of the given one is left after
        // cleaning. If that is empty too, the level is left out.
        if (part.empty() && owner) part = texto::LetrasENumerosMaiusculas(owner->SSL().CertCNPJ());
        if (!part.empty()) Acrescentar(dir, part);
        break;
      }
      case opModelo: {
        // The caller's description wins, then the owner's model name. The download methods pass an
        // empty description and so get the owner's name.
        std::string part = (!ModeloDescr.empty() || !owner) ? ModeloDescr : owner->GetNomeModeloDFe();
        Acrescentar(dir, part);
        break;
      }
      case opData: {
        // A zero date means no date was given, so the current local time decides the folder.
        TDateTime d = texto::EhDataZero(Data) ? NowLocal() : Data;
        TDateTimeParts p = DecodeDateTime(d);
        char y[8], m[4], dd[4];
        std::snprintf(y, sizeof y, "%04d", p.year);
        std::snprintf(m, sizeof m, "%02d", p.month);
        std::snprintf(dd, sizeof dd, "%02d", p.day);
        if (FSepararPorAno) Acrescentar(dir, y);
        if (FSepararPorMes) {
          // The month alone has to carry the year, or the same month of different years would
          // share a folder: March 2024 gives 202403, and 2024\03 when the year has its own level.
          Acrescentar(dir, FSepararPorAno ? std::string(m) : std::string(y) + m);
          if (FSepararPorDia) Acrescentar(dir, dd);
        }
        break;
      }
      case opLiteral:
        if (!ALiteral.empty()) {
          std::string semfim = dir;
          while (TerminaComDelimitador(semfim)) semfim.pop_back();
          if (!(semfim.size() >= ALiteral.size() &&
                semfim.compare(semfim.size() - ALiteral.size(), ALiteral.size(), ALiteral) == 0))
            Acrescentar(dir, ALiteral);
        }
        break;
      case opIE: {
        // An IE without digits, such as ISENTO, adds no level.
        std::string part = Digits(IE);
        if (!part.empty()) Acrescentar(dir, part);
        break;
      }
      case opNenhum:
        break;
    }
  }
  // With no base folder and no parts there is nothing to create, and the caller gets an empty
  // path.
  if (!dir.empty()) {
    CriaPastaPrivada(dir);
  }
  return dir;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                                           TDateTime Data) {
  // The fallback is stored in the setting, so after the first call the download folder no longer
  // follows a change of PathSalvar.
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  std::string base = DownloadDFe.PathDownload;
  if (DownloadDFe.SepararPorNome && !texto::LetrasENumerosMaiusculas(xNome).empty()) {
    std::string nome;
    // Works byte by byte, and the cast is needed because isalnum is undefined for negative values.
    // In the C locale the bytes of accented letters, spaces and punctuation drop out: "Açaí Ltda
    // 1" in UTF-8 gives AaLtda1.
    for (char c : xNome)
      if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
    Acrescentar(base, nome);
  }
  // The literal Down takes effect when OrdenacaoPath contains opLiteral; the empty description
  // leaves the model to the owner.
  return GetPath(base, "Down", CNPJ, IE, Data, "");
}

std::string TArquivosConf::GetPathDownloadEvento(TFiscTipoEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE, TDateTime Data) {
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  std::string base = DownloadDFe.PathDownload;
  if (DownloadDFe.SepararPorNome && !texto::LetrasENumerosMaiusculas(xNome).empty()) {
    std::string nome;
    for (char c : xNome)
      if (std::isalnum(static_cast<unsigned char>(c))) nome += c;
    Acrescentar(base, nome);
  }
  // Follows the same steps as GetPathDownload, but with the literal Evento, so that events stand
  // apart from the downloaded documents.
  std::string dir = GetPath(base, "Evento", CNPJ, IE, Data, "");
  // An event type without a short name leaves only the trailing delimiter.
  if (AdicionarLiteral) Acrescentar(dir, FiscConversao::TipoEventoToNome(tipoEvento));
  // GetPath has created the folders up to its own result; the level of the event type added after
  // it still has to be made.
  CriaPastaPrivada(dir);
  return dir;
}

// ---- TRespTecConf ----

void TRespTecConf::GravarIni(TMemIniFile& ini) const {
  const std::string& s = fpConfiguracoes->SessaoIni();
  // Just the identifier is written. LerIni takes CSRT as well when the file contains it, and
  // otherwise keeps the current one.
  if (!s.empty()) ini.WriteInteger(s, "IdCSRT", IdCSRT);
}

void TRespTecConf::LerIni(const TMemIniFile& ini) {
  const std::string& s = fpConfiguracoes->SessaoIni();
  if (s.empty()) return;
  IdCSRT = ini.ReadInteger(s, "IdCSRT", IdCSRT);
  if (ini.ValueExists(s, "CSRT")) CSRT = ini.ReadString(s, "CSRT", CSRT);
}

// ---- TConfiguracoes ----

TConfiguracoes::TConfiguracoes(TDFeConfigOwner* AOwner) : FOwner(AOwner) {}
TConfiguracoes::TConfiguracoes(TDFeConfigOwner* AOwner, const std::string& aSessaoIni)
    : FOwner(AOwner), FSessaoIni(aSessaoIni) {}

// The groups hold a pointer back to this object. Releasing them here fixes their order
// independently of how the members are declared, while the other members still exist.
TConfiguracoes::~TConfiguracoes() {
  FGeral.reset();
  FWebServices.reset();
  FCertificados.reset();
  FArquivos.reset();
  FRespTec.reset();
}

// The group is made at the first call and the same object is returned until the destructor. The
// test and the creation are not locked, so the first use belongs to one thread. The four getters
// below work alike.
TGeralConf& TConfiguracoes::Geral() {
  if (!FGeral) FGeral = CriarGeral();
  return *FGeral;
}
TWebServicesConf& TConfiguracoes::WebServices() {
  if (!FWebServices) FWebServices = CriarWebServices();
  return *FWebServices;
}
TCertificadosConf& TConfiguracoes::Certificados() {
  if (!FCertificados) FCertificados = CriarCertificados();
  return *FCertificados;
}
TArquivosConf& TConfiguracoes::Arquivos() {
  if (!FArquivos) FArquivos = CriarArquivos();
  return *FArquivos;
}
TRespTecConf& TConfiguracoes::RespTec() {
  if (!FRespTec) FRespTec = CriarRespTec();
  return *FRespTec;
}

// The source is not const because its getters may have to create a group. The owner, the section
// name and ChaveCryptINI are not copied, so the target keeps its own.
void TConfiguracoes::Assign(TConfiguracoes& d) {
  Geral().Assign(d.Geral());
  WebServices().Assign(d.WebServices());
  Certificados().Assign(d.Certificados());
  Arquivos().Assign(d.Arquivos());
  RespTec().Assign(d.RespTec());
}

void TConfiguracoes::GravarIni(TMemIniFile& ini) {
  Geral().GravarIni(ini);
  WebServices().GravarIni(ini);
  Certificados().GravarIni(ini);
  Arquivos().GravarIni(ini);
  RespTec().GravarIni(ini);
}

// Geral goes first, so the facade has its libraries chosen before the proxy, the certificate and
// the password reach it. If WebServices rejects the environment, the groups after it are not read,
// while Geral keeps what it has taken over.
void TConfiguracoes::LerIni(const TMemIniFile& ini, bool ValidarAmbiente) {
  Geral().LerIni(ini);
  WebServices().LerIni(ini, ValidarAmbiente);
  Certificados().LerIni(ini);
  Arquivos().LerIni(ini);
  RespTec().LerIni(ini);
}

// Loads the service table from a file the caller names. Unlike TWebServicesConf::LerParams it has
// no fallback: a missing file raises an error.
void TConfiguracoes::LerParams(const std::string& NomeArqParams) {
  fs::path p = paths::Resolve(NomeArqParams);
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) throw EFiscDFeException("Arquivo de Parâmetro não encontrado: " + NomeArqParams);
  auto data = crypto::ReadFileBytes(p);
  // A file that exists but cannot be read empties Params, as an empty file does.
  WebServices().Params.SetText(ParaTexto(data ? *data : std::string()));
}

}  // namespace quinvo::dfe
