/*
 * Base component of the fiscal documents: it owns the settings and the signing and transport
 * facade, finds service addresses and schema files, stores documents and sends them by mail.
 * Address lookups go through the endpoint table, loaded on first use, where a section may redirect
 * to another and a version may fall back to a lower one. Schema names are cached for one folder at
 * a time. Failures while storing pass through the log handler, which may mark them as handled;
 * then the caller gets false instead of an exception. The table, the schema list and the links are
 * plain members without a lock.
 */
#include "dfe/component/fisc_dfe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "dfe/dsig/xml_sign_libxml2.h"
#include "dfe/states/time_zone.h"
#include "dfe/text/win1252.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/crypto/cert_store.h"
#include "platform/os/paths.h"
#include "platform/os/private_folder.h"

namespace quinvo::dfe {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string s) { return text::UpperAscii(s); }
std::string Lower(std::string s) { return text::LowerAscii(s); }

bool SameText(const std::string& a, const std::string& b) { return Lower(a) == Lower(b); }

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The facade of a component signs through the libxml2 driver.
std::unique_ptr<TDFeSSL> NewFacade() {
  // Runs for each component created, before the facade that may use the signer exists.
  RegisterLibXml2Signer();
  return std::make_unique<TDFeSSL>();
}

}  // namespace

TFiscDFe::TFiscDFe(TComponent* AOwner, TConfiguracoesFactory factory)
    : TComponent(AOwner), FSSL(NewFacade()) {
  // The factory lets a derived component supply its own settings class. It receives a component
  // whose constructor is still running, so it should do no more than build the settings.
  FConfiguracoes = factory ? factory(this) : std::make_unique<TConfiguracoes>(this);
  TConfiguracoes& c = *FConfiguracoes;
  // From here on the facade receives the values the settings hold at creation, certificate first,
  // then proxy, time limits and libraries.
  FSSL->SetURLPFX(c.Certificados().URLPFX());
  FSSL->SetArquivoPFX(c.Certificados().ArquivoPFX());
  FSSL->SetDadosPFX(c.Certificados().DadosPFX());
  FSSL->NameSpaceURI = GetNameSpaceURI();
  FSSL->SetNumeroSerie(c.Certificados().NumeroSerie());
  FSSL->SetSenha(c.Certificados().Senha());
  FSSL->ProxyHost = c.WebServices().ProxyHost();
  FSSL->ProxyPort = c.WebServices().ProxyPort();
  FSSL->ProxyUser = c.WebServices().ProxyUser();
  FSSL->ProxyPass = c.WebServices().ProxyPass();
  FSSL->TimeOut = c.WebServices().TimeOut();
  FSSL->TimeOutPorThread = c.WebServices().TimeOutPorThread();
  FSSL->SSLType = c.WebServices().SSLType();
  FSSL->ArquivoCA = c.WebServices().ArquivoCA();
  FSSL->SetSSLCryptLib(c.Geral().SSLCryptLib());
  FSSL->SetSSLHttpLib(c.Geral().SSLHttpLib());
  FSSL->SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
  FIniParams.SetFileName(c.Arquivos().IniServicos());
  // Links are dropped when the linked component goes away.
  FFreeNotice = TComponent::AddFreeNotification([this](TComponent* gone) {
    // Without this the component would keep a pointer to a destroyed mailer or integrator and use
    // it on the next call.
    if (FMAIL && static_cast<TComponent*>(FMAIL) == gone) FMAIL = nullptr;
    else if (FIntegrador && FIntegrador == gone) FIntegrador = nullptr;
  });
}

TFiscDFe::~TFiscDFe() {
  // The notice captured this, so it has to be withdrawn first; otherwise the end of another
  // component would call into a destroyed object. The facade is then released before the settings.
  TComponent::RemoveFreeNotification(FFreeNotice);
  FSSL.reset();
  FConfiguracoes.reset();
}

// ---- endpoint table ----

void TFiscDFe::LerParamsIni(bool SomenteUmaVez) {
  // With true this loads once and later calls cost nothing. With false the table is rebuilt from
  // ws.Params, but those are read again only when empty, so a changed source needs Params cleared
  // first.
  if (SomenteUmaVez && FIniParamsCarregado) return;
  TWebServicesConf& ws = FConfiguracoes->WebServices();
  if (ws.Params.Count() == 0) ws.LerParams();
  FIniParams.SetText(ws.Params.Text());
  FIniParamsCarregado = true;
}

std::string TFiscDFe::VersaoFloatToStr(double Versao) {
  // Written as a negated test so that NaN, like zero and negative numbers, gives the empty text.
  if (!(Versao > 0)) return {};
  return number::FixedBinary(Versao, 2);
}

double TFiscDFe::VersaoStrToFloat(const std::string& Versao) {
  std::string s = Versao;
  // Both "3,10" and "3.10" are read as 3.1.
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty()) return 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // The whole text has to be a finite number: "4.00a", "inf" and "nan" give 0, which callers treat
  // as no version.
  if (!end || *end != '\0' || !std::isfinite(v)) return 0;
  return v;
}

// Looks up one service in one section. Versao comes in as the highest version accepted and goes
// out as the one found. Asked for 4.00 with keys for 2.00, 3.10 and 5.00, it gives the address of
// 3.10 and sets Versao to 3.1. When no versioned key fits, the key without a version is read and
// Versao becomes 0. A missing section leaves Versao as it was and URL empty.
void TFiscDFe::LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                                       std::string& URL) {
  URL.clear();
  LerParamsIni(true);
  if (!FIniParams.SectionExists(NomeSessao)) return;
  std::string chave = Upper(NomeServico + "_") + number::FixedBinary(Versao, 2);
  double found = FIniParams.ReadString(NomeSessao, chave, "").empty() ? 0 : Versao;
  if (found == 0) {
    const std::string prefix = Upper(NomeServico + "_");
    for (const std::string& key : FIniParams.ReadSection(NomeSessao)) {
      std::string k = Upper(key);
      if (k.rfind(prefix, 0) != 0) continue;
      double v = VersaoStrToFloat(k.substr(prefix.size()));
      // The small margin lets a version equal to the limit pass even if the two doubles differ in
      // their last bits.
      if (v > found && v <= Versao + 1e-9) {
        found = v;
        chave = key;
      }
    }
  }
  Versao = found;
  URL = found > 0 ? FIniParams.ReadString(NomeSessao, chave, "") : FIniParams.ReadString(NomeSessao, NomeServico, "");
}

// Finds the address, service name and SOAP action for a model, state and environment, following
// "Usar" from section to section until an address turns up. Versao is the upper limit on entry and
// the version to use on return. It raises when a section is missing, when the redirects run in a
// circle, or when a section has neither address nor redirect.
void TFiscDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                                  const std::string& NomeServico, double& Versao, std::string& URL,
                                  std::string& Servico, std::string& SoapAction) {
  if (ModeloDFe.empty()) throw EFiscDFeException("ModeloDFe não pode ser vazio");
  if (UF.empty()) throw EFiscDFeException("UF não pode ser vazia");
  LerParamsIni(true);
  const std::string& recurso = FConfiguracoes->WebServices().ResourceName;
  std::string sessao = ModeloDFe + "_" + UF + "_" + (TipoAmbiente == taProducao ? "P" : "H");
  // The limit stays in Versao while v takes what each lookup finds, so every redirected section
  // can start again from the original limit.
  double v = Versao;
  auto ler = [&](const std::string& s) {
    LerServicoChaveDeParams(s, NomeServico, v, URL);
    // The WSDL and SoapAction keys name other sections, searched for the same service. Each search
    // starts from the version found for the address and gets its own copy, because the lookup
    // writes its version back.
    double vw = v;
    std::string wsdl = FIniParams.ReadString(s, "WSDL", "");
    Servico.clear();
    if (!wsdl.empty()) LerServicoChaveDeParams(wsdl, NomeServico, vw, Servico);
    double vs = v;
    std::string soap = FIniParams.ReadString(s, "SoapAction", "");
    SoapAction.clear();
    if (!soap.empty()) LerServicoChaveDeParams(soap, NomeServico, vs, SoapAction);
  };
  ler(sessao);
  std::string visitadas;
  while (URL.empty()) {
    // If A uses B and B uses A, visitadas holds ";A;B" when A comes up again, and the exception
    // ends a loop that would otherwise never stop.
    if (visitadas.find(sessao) != std::string::npos)
      throw EFiscDFeException("Redirecionamento circular detectado: Sessão " + Quoted(sessao) + " no arquivo " +
                              Quoted(recurso));
    visitadas += ";" + sessao;
    if (!FIniParams.SectionExists(sessao))
      throw EFiscDFeException("Sessão " + Quoted(sessao) + ", não encontrada no arquivo " + Quoted(recurso));
    std::string usar = FIniParams.ReadString(sessao, "Usar", "");
    if (usar.empty())
      throw EFiscDFeException("URL para o serviço " + Quoted(NomeServico) + " não encontrada na sessão " +
                              Quoted(sessao) + " no arquivo " + Quoted(recurso));
    sessao = usar;
    // The failed lookup may have set v to 0; without this reset the next section could only match
    // a key without a version.
    v = Versao;
    ler(sessao);
  }
  std::string schema = NomeServicoToNomeSchema(NomeServico);
  if (!schema.empty()) {
    // The schema search starts from the version asked for, not from the one of the address, and
    // its result takes precedence. With no fitting schema the version of the address stays; if
    // that is 0 too, Versao is left unchanged.
    double vs = Versao;
    ObterArquivoSchema(schema, vs);
    if (vs > 0) v = vs;
  }
  if (v > 0) Versao = v;
}

void TFiscDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                                  const std::string& NomeServico, double& Versao, std::string& URL) {
  std::string servico, soap;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, soap);
}

double TFiscDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TFiscTipoAmbiente TipoAmbiente,
                                   const std::string& NomeServico, double VersaoBase) {
  // Works on a copy, so VersaoBase only serves as the limit. The exceptions of the full lookup
  // reach the caller.
  double v = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, v, url);
  return v;
}

std::string TFiscDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                     TFiscTipoAmbiente TipoAmbiente, const std::string& NomeServico,
                                     double VersaoBase) {
  double v = VersaoBase;
  std::string url;
  LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, v, url);
  return url;
}

// ---- schema files ----

std::string TFiscDFe::VersaoSchemaDoNomeArquivo(const std::string& NomeArquivo) {
  // With "_v" as separator, "procNFe_v4.00.xsd" gives "4.00": the separator is found at 7, the
  // version starts at 9 and ".xsd" at 13. A name without the separator gives the empty text.
  size_t p = NomeArquivo.find(SeparadorVersaoSchema);
  if (SeparadorVersaoSchema.empty() || p == std::string::npos) return {};
  p += SeparadorVersaoSchema.size();
  size_t e = NomeArquivo.find(".xsd", p);
  return NomeArquivo.substr(p, e == std::string::npos ? std::string::npos : e - p);
}

// Gives the path of the schema file for NomeSchema, preferring the exact version and otherwise the
// highest one below it. With files for 2.00 and 3.10, asking for 4.00 returns the 3.10 file and
// sets Versao to 3.1. If nothing fits, the result is empty and Versao becomes 0. With Versao 0
// only the file name without a version is tried. A folder without schemas raises.
std::string TFiscDFe::ObterArquivoSchema(const std::string& NomeSchema, double& Versao) {
  if (NomeSchema.empty()) return {};
  std::string pasta = FConfiguracoes->Arquivos().PathSchemas();
  // The list belongs to one folder. Files added to the same folder after the first call are not
  // seen, because the list is read again only when the path changes or the list is empty.
  if (pasta != FPathSchemas) {
    FListaDeSchemas.Clear();
    FPathSchemas = pasta;
  }
  if (FListaDeSchemas.Count() == 0) {
    std::vector<std::string> nomes;
    std::error_code ec;
    fs::path dir = paths::Resolve(pasta);
    if (fs::is_directory(dir, ec))
      for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && Lower(e.path().extension().string()) == ".xsd")
          nomes.push_back(e.path().filename().string());
    if (nomes.empty()) throw EFiscDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
    // A directory is listed in no set order. Sorting makes the choice repeatable when two names
    // carry the same version, since the search below keeps the first.
    std::sort(nomes.begin(), nomes.end());
    for (auto& n : nomes) FListaDeSchemas.Add(n);
  }
  std::string desejado =
      Versao != 0 ? NomeSchema + SeparadorVersaoSchema + VersaoFloatToStr(Versao) + ".xsd" : NomeSchema + ".xsd";
  std::string result;
  double found = 0;
  for (const auto& n : FListaDeSchemas)
    if (SameText(n, desejado)) {
      result = n;
      found = Versao;
      break;
    }
  if (result.empty() && Versao > 0) {
    const std::string prefix = NomeSchema + SeparadorVersaoSchema;
    for (const auto& n : FListaDeSchemas) {
      if (n.rfind(prefix, 0) != 0) continue;
      double v = VersaoStrToFloat(VersaoSchemaDoNomeArquivo(n));
      if (v > 0 && v > found && v <= Versao + 1e-9) {
        found = v;
        result = n;
      }
    }
  }
  Versao = found;
  return result.empty() ? result : pasta + result;
}

// ---- files ----

namespace {

// Whether a text is XML: empty, or its first character past a byte-order
// mark and blanks opens a tag.
bool LooksLikeXml(std::string_view t) {
  // The byte-order mark is removed only from this local view; the text to be stored keeps it.
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  const size_t p = t.find_first_not_of(" \t\r\n");
  return p == std::string_view::npos || t[p] == '<';
}

// The XML text as stored: UTF-8 with its declaration, the "<-><->" marks gone.
std::string XmlAsStored(const std::string& ConteudoXML, bool ConteudoEhUTF8) {
  std::string conteudo = ConteudoXML;
  // Each search starts again at the front, so a mark that forms when another is cut out is removed
  // as well.
  for (size_t p; (p = conteudo.find("<-><->")) != std::string::npos;) conteudo.erase(p, 6);
  // Only the first 50 bytes are searched: the full UTF-8 declaration takes 38, and a later mention
  // of an encoding inside the document must not count as one.
  std::string head = Lower(conteudo.substr(0, 50));
  size_t enc = head.find("encoding");
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  if (enc != std::string::npos && head.find("utf-8") != std::string::npos && head.find("utf-8") > enc) {
    // already UTF-8
  } else if (ConteudoEhUTF8) {
    // A declaration of another encoding (the text is UTF-8 already) gives way to the UTF-8 one.
    if (conteudo.rfind("<?xml", 0) == 0)
      if (const size_t e = conteudo.find("?>"); e != std::string::npos) conteudo.erase(0, e + 2);
    conteudo = decl + conteudo;
  } else {
    size_t b = conteudo.find("<?");
    if (b != std::string::npos) {
      size_t e = conteudo.find("?>", b);
      if (e != std::string::npos) conteudo.erase(b, e + 2 - b);
    }
    // Converting text that is valid UTF-8 already would encode it twice and turn "é" into "Ã©", so
    // only text that fails the check is taken as Windows-1252.
    if (!texto::Utf8Valido(conteudo)) conteudo = texto::Win1252ParaUtf8(conteudo);
    conteudo = decl + conteudo;
  }
  return conteudo;
}

}  // namespace

bool TFiscDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                      bool ConteudoEhUTF8) {
  // A JSON text, a form's parts or a PDF is written as it came: an XML
  // declaration would make it none of them.
  if (!LooksLikeXml(ConteudoXML)) return WriteAsIs(NomeArquivo, ConteudoXML, aPath);
  // The conversion is passed as a function so that it runs inside WriteFile's try block and its
  // errors are logged like those of the disk.
  return WriteFile(NomeArquivo, aPath, [&] { return XmlAsStored(ConteudoXML, ConteudoEhUTF8); });
}

bool TFiscDFe::WriteAsIs(const std::string& NomeArquivo, const std::string& Conteudo, const std::string& aPath) {
  return WriteFile(NomeArquivo, aPath, [&] { return Conteudo; });
}

// Stores the content and returns true; false means that an error occurred and the log handler
// marked it as handled. A folder inside NomeArquivo wins over aPath, which wins over the settings'
// PathSalvar.
bool TFiscDFe::WriteFile(const std::string& NomeArquivo, const std::string& aPath,
                         const std::function<std::string()>& conteudo) {
  try {
    size_t sep = NomeArquivo.find_last_of("\\/");
    std::string nome = sep == std::string::npos ? NomeArquivo : NomeArquivo.substr(sep + 1);
    if (nome.empty()) throw EFiscDFeException("Nome de arquivo não informado");
    std::string pasta = sep == std::string::npos ? std::string() : NomeArquivo.substr(0, sep);
    if (pasta.empty()) pasta = aPath;
    if (pasta.empty()) pasta = FConfiguracoes->Arquivos().PathSalvar();
    // Fiscal documents carry the parties' data: readable by this user only.
    fs::path dir = paths::Resolve(pasta);
    // The folder is prepared before the file is written, so the content never lands in a folder
    // that has not been through this step.
    paths::EnsurePrivate(dir);
    crypto::WriteFileAtomic(dir / nome, conteudo(), true);
    return true;
  } catch (const EFiscDFeException& e) {
    // This type already carries a complete message, so it is logged and rethrown as it is; other
    // exceptions get "Erro ao salvar." in front.
    bool tratado = false;
    FazerLog(std::string("ERRO: ") + e.what(), tratado);
    if (!tratado) throw;
  } catch (const std::exception& e) {
    GerarException("Erro ao salvar.", &e);
  }
  return false;
}

// ---- mail ----

void TFiscDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                           const TStrings* sCC, const TStrings* Anexos, std::istream* StreamNFe,
                           const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  if (!FMAIL) throw EFiscDFeException("Componente DIZiRare não associado");
  // Must come first: the mailer is linked from outside and may still hold recipients or texts of
  // an earlier message.
  FMAIL->Clear();
  FMAIL->AddAddress(sPara);
  FMAIL->SetSubject(sAssunto);
  if (sMensagem) {
    std::string html = sMensagem->Text();
    std::string plain;
    size_t i = 0;
    // Each run from "<" to the next ">" is a tag; a lone ">" is text.
    while (i < html.size()) {
      const size_t lt = html.find('<', i);
      const size_t gt = lt == std::string::npos ? std::string::npos : html.find('>', lt);
      if (gt == std::string::npos) {
        plain.append(html, i, std::string::npos);
        break;
      }
      // Takes the last "<" before the ">", so a lone "<" in the text survives: "1 < 2 <b>x</b>"
      // becomes "1 < 2 x". When no complete tag is left, the rest is copied above and the loop
      // ends.
      const size_t last_lt = html.rfind('<', gt);
      plain.append(html, i, last_lt - i);
      i = gt + 1;
    }
    FMAIL->SetBody(html);
    FMAIL->SetAltBody(plain);
  }
  FMAIL->ClearAttachments();
  // The document goes in first, ahead of the files in Anexos. Null pointers simply leave their
  // part out.
  if (StreamNFe) FMAIL->AddAttachment(*StreamNFe, NomeArq);
  if (Anexos)
    for (const auto& a : *Anexos) FMAIL->AddAttachmentFile(a);
  if (sCC)
    for (const auto& a : *sCC) FMAIL->AddCC(a);
  if (sBCC)
    for (const auto& a : *sBCC) FMAIL->AddBCC(a);
  if (sReplyTo)
    for (const auto& a : *sReplyTo) FMAIL->AddReplyTo(a);
  FMAIL->Send();
}

// ---- log and errors ----

void TFiscDFe::FazerLog(const std::string& Msg, bool& Tratado) {
  // Reset before the handler runs, so an error counts as handled only if the handler says so;
  // without a handler it never does.
  Tratado = false;
  if (!Msg.empty() && OnGerarLog) OnGerarLog(Msg, Tratado);
}

void TFiscDFe::GerarException(const std::string& Msg, const std::exception* E) {
  std::string texto = Msg;
  if (E) texto = Msg.empty() ? std::string(E->what()) : Msg + "\r\n" + E->what();
  bool tratado = false;
  FazerLog("ERRO: " + texto, tratado);
  // When the handler marked the error as handled this returns normally, so code after a call has
  // to cope with the failure itself.
  if (!tratado) throw EFiscDFeException(texto);
}

namespace {

// Minutes east of UTC of an offset text "-03:00" (0 for a text that is none).
int MinutosDoFuso(const std::string& fuso) {
  auto digito = [&](std::size_t i) { return fuso[i] >= '0' && fuso[i] <= '9'; };
  // The length is tested first, because the digit checks read up to index 5.
  if (fuso.size() != 6 || (fuso[0] != '-' && fuso[0] != '+') || fuso[3] != ':' || !digito(1) || !digito(2) ||
      !digito(4) || !digito(5))
    return 0;
  // "-03:00" gives 3 * 60 + 0 = 180 and, by its sign, -180; "+05:30" gives 330.
  const int minutos = ((fuso[1] - '0') * 10 + (fuso[2] - '0')) * 60 + (fuso[4] - '0') * 10 + (fuso[5] - '0');
  return fuso[0] == '-' ? -minutos : minutos;
}

}  // namespace

TDateTime DataHoraAtualDoFusoDFe(TFiscDFe& ADFe) {
  const TDateTime agora = NowLocal();
  TWebServicesConf& ws = ADFe.Configuracoes().WebServices();
  if (ws.TimeZoneConf.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema) return agora;
  // Replaces the shared time zone settings with those of this component before the state's offset
  // is asked for, and they stay replaced after the call.
  FiscUtil::DateTime::TimeZoneConfGlobal() = ws.TimeZoneConf;
  // The state's offset at this moment; the local time taken to UTC by the
  // machine's own offset, then shifted by the state's.
  const std::string fusoUF = FiscUtil::DateTime::FusoHorarioDaUF(ws.UF(), agora);
  // At 12:00 on a machine at -03:00, subtracting -180 minutes gives 15:00 UTC; a state at -04:00
  // then gets 11:00.
  const TDateTime utc = agora - std::chrono::minutes{MinutosDoFuso(FiscUtil::DateTime::FusoHorarioDoSistema())};
  return utc + std::chrono::minutes{MinutosDoFuso(fusoUF)};
}

}  // namespace quinvo::dfe
