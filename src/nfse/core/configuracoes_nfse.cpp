/*
 * Keeps the settings of the NFS-e component: it masks credentials in text, picks a provider for a
 * municipality, works out the output folders, and saves and loads the values in one ini section.
 * Setting a municipality code is the central step. It looks the code up in the services table,
 * settles provider, version and own-API switch in local variables, and stores them before the
 * component sets its provider. Copying and loading the general settings go through that same step,
 * so the order of their assignments matters. The provider is reached through the configuration's
 * owner.
 */
#include "nfse/core/configuracoes_nfse.h"

#include <cctype>
#include <filesystem>
#include <type_traits>
#include <vector>

#include "dfe/component/fisc_dfe.h"
#include "dfe/text/fiscal_text.h"
#include "nfse/core/interfaces.h"
#include "platform/crypto/secret_box.h"
#include "platform/os/paths.h"

namespace quinvo::nfse {

// Works on its own copy of the text and replaces each of the four secrets by a fixed run of
// asterisks, in every form listed below, so the length of a secret does not show.
std::string TEmitenteConfNFSe::SemCredenciais(std::string s) const {
  namespace texto = dfe::texto;
  for (const std::string* c : {&WSSenha, &WSChaveAcesso, &WSChaveAutoriz, &WSFraseSecr}) {
    // An unset credential has no text to look for.
    if (c->empty()) continue;
    const std::string escapado = texto::EscaparXml(*c);
    // As the writers put text: the quotes kept.
    const std::string semAspas =
        texto::Substituir(texto::Substituir(texto::Substituir(*c, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
    // Escaped twice: a message escaped as the text of another's parameter,
    // its entities' "&" escaped again (the longer forms go first).
    const std::string duasVezes = texto::Substituir(escapado, "&", "&amp;");
    // For a secret a&b, semAspas is a&amp;b and this form is a&amp;amp;b.
    const std::string duasVezesSemAspas = texto::Substituir(semAspas, "&", "&amp;");
    // The plain value goes last. For a secret made of a lone &, replacing it first would break up
    // the escaped forms and leave their remains in the text. A secret without special characters
    // has the same text in all five forms.
    for (const std::string& forma : {duasVezes, duasVezesSemAspas, escapado, semAspas, *c})
      s = texto::Substituir(s, forma, "********");
  }
  // Some vendors take the access key in lower case.
  if (!WSChaveAcesso.empty()) {
    std::string minusculas = WSChaveAcesso;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes above 127 have where char is signed.
    for (char& ch : minusculas) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const std::string& forma : {texto::EscaparXml(minusculas), minusculas})
      s = texto::Substituir(s, forma, "********");
  }
  return s;
}


namespace fs = std::filesystem;
namespace texto = dfe::texto;

namespace {

// Shared by the readers, the writers and the base constructor. With another name, the values in
// existing settings files would no longer be found.
constexpr const char* kSecao = "NFSe";

// An empty secret is written as empty text, not as a sealed value.
std::string Selar(const std::string& segredo) {
  return segredo.empty() ? std::string() : crypto::SecretBox::Default().Seal(segredo);
}

// A sealed value opens; a plain value (an older settings file) is taken as it is.
std::string Abrir(const std::string& guardado) {
  if (!crypto::SecretBox::IsSealed(guardado)) return guardado;
  auto aberto = crypto::SecretBox::Default().Open(guardado);
  // A sealed value that does not open yields an empty string, so the sealed text itself is never
  // used as a credential.
  return aberto ? *aberto : std::string();
}

// The issuer's registry data by key, in the settings file's order.
template <class D>
auto CamposDados(D& d) {
  using S = std::conditional_t<std::is_const_v<D>, const std::string, std::string>;
  // The pairs point into d, so they must not outlive it. A const D gives pointers to const
  // strings, which lets the const GravarIni share this list with LerIni; a field added here is
  // both saved and loaded.
  return std::vector<std::pair<const char*, S*>>{{"NomeFantasia", &d.NomeFantasia}, {"InscricaoEstadual", &d.InscricaoEstadual},
          {"Endereco", &d.Endereco},         {"Numero", &d.Numero},
          {"CEP", &d.CEP},                   {"Bairro", &d.Bairro},
          {"Complemento", &d.Complemento},   {"Municipio", &d.Municipio},
          {"UF", &d.UF},                     {"CodigoMunicipio", &d.CodigoMunicipio},
          {"Telefone", &d.Telefone},         {"Email", &d.Email}};
}

}  // namespace

// ---- TGeralConfNFSe --------------------------------------------------------

IFiscNFSeX* TGeralConfNFSe::Componente() const {
  // Null when the owner is not an IFiscNFSeX; callers test for it.
  return dynamic_cast<IFiscNFSeX*>(fpConfiguracoes->Owner());
}

// Stores the code and runs the lookup that chooses the provider. Zero clears the code alone:
// provider, names and version stay as they are.
void TGeralConfNFSe::SetCodigoMunicipio(int v) {
  if (v == 0) {
    FCodigoMunicipio = 0;
    return;
  }
  // A code that selects nothing leaves the settings as they were.
  const int anterior = FCodigoMunicipio;
  // LerParamsMunicipio takes the code from the member, so it goes in before the call and is put
  // back if the lookup throws.
  FCodigoMunicipio = v;
  try {
    LerParamsMunicipio();
  } catch (...) {
    FCodigoMunicipio = anterior;
    throw;
  }
}

// Without a provider the version is kept as given. With one, a version it does not support becomes
// ve100, and the provider is told the version actually kept.
void TGeralConfNFSe::SetVersao(TVersaoNFSe v) {
  IFiscNFSeX* c = Componente();
  IFiscNFSeXProvider* p = c ? c->Provider() : nullptr;
  if (!p) {
    FVersao = v;
    return;
  }
  FVersao = p->SuportaVersao(v) ? v : ve100;
  p->AlteraVersao(FVersao);
}

// Looks up the section named by the municipality code, then the section named by its provider.
// Without a component it returns at once and the code stands without a lookup.
void TGeralConfNFSe::LerParamsMunicipio() {
  IFiscNFSeX* c = Componente();
  if (!c) return;
  if (!fpConfiguracoes->Owner()->Projetando()) c->LerCidades();
  // Copied after LerCidades has run, so the lookup sees the table text as it stands then.
  FIniParams.SetText(fpConfiguracoes->WebServices().Params.Text());
  const std::string cod = std::to_string(FCodigoMunicipio);

  // Worked out apart and kept only when the municipality has a provider.
  const std::string municipio = FIniParams.ReadString(cod, "Nome", "");
  const std::string uf = FIniParams.ReadString(cod, "UF", "");
  // The trimmed name serves twice: it is turned into the family and it names the provider's
  // section.
  std::string nomeProvedor = texto::TrimFisc(FIniParams.ReadString(cod, "Provedor", ""));
  TnfseProvedor provedor = StrToProvedor(nomeProvedor);
  // Starts from the version in force, which is what "***" in the table keeps.
  TVersaoNFSe versao = FVersao;

  bool ok = false;
  if (!nomeProvedor.empty() && FIniParams.SectionExists(nomeProvedor)) {
    const std::string pv = FIniParams.ReadString(nomeProvedor, "Versao", "1.00");
    const std::string mv = FIniParams.ReadString(cod, "Versao", "");
    // With 1.01 in the provider's section, a municipality without a version gets 1.01, one with
    // 2.02 gets 2.02, and one with "***" keeps the version already set.
    if (!pv.empty() && !mv.empty()) {
      if (mv != "***") versao = StrToVersaoNFSe(ok, mv);
    } else {
      versao = StrToVersaoNFSe(ok, pv);
    }
  } else if (FIniParams.ReadString(cod, "Versao", "") != "***") {
    // Without a provider section the municipality's own version counts, or 1.00 when it gives
    // none.
    versao = StrToVersaoNFSe(ok, FIniParams.ReadString(cod, "Versao", "1.00"));
  }

  std::string p = FIniParams.ReadString(cod, "Params", "");
  // A "*" anywhere in the municipality's parameters keeps the provider's out. The two texts are
  // joined without a separator because they are only searched for "APIPropria:".
  if (p.find('*') == std::string::npos && !nomeProvedor.empty())
    p += FIniParams.ReadString(nomeProvedor, "Params", "");
  bool api = p.find("APIPropria:") != std::string::npos;
  // The own API exists only for 1.00 and 1.01. A municipality at 2.02 has it off even if its
  // provider's section turns it on.
  if (versao != ve100 && versao != ve101) api = false;

  // A national layout replaces the table's choice before the checks below, so even a code missing
  // from the table gets a provider. The API switch keeps the value worked out above from the
  // table.
  if (LayoutNFSe == lnfsPadraoNacionalv1 || LayoutNFSe == lnfsPadraoNacionalv101) {
    nomeProvedor = "PadraoNacional";
    provedor = proPadraoNacional;
    versao = LayoutNFSe == lnfsPadraoNacionalv101 ? ve101 : ve100;
  }

  // This check must precede the next one. A listed municipality without a provider also has
  // proNenhum and would otherwise be reported as not found. 3304557 stops here, while 9999999,
  // with no name, goes on to the second message.
  if (!municipio.empty() && nomeProvedor.empty() && LayoutNFSe == lnfsProvedor)
    throw EFiscNFSeException("CodIBGE/Município: [" + cod + "/" + municipio +
                             "] não está associado a nenhum Provedor.");
  if (provedor == proNenhum) throw EFiscNFSeException("Código do Município [" + cod + "] não Encontrado.");

  // Nothing was stored before this point, so a rejected code leaves these fields untouched. They
  // are filled before SetProvider so that the component finds the new choice in place.
  xMunicipio = municipio;
  xUF = uf;
  xProvedor = nomeProvedor;
  Provedor = provedor;
  FVersao = versao;
  FAPIPropria = api;
  c->SetProvider();
  // Layout follows the provider's own configuration and keeps its value when there is no provider.
  if (IFiscNFSeXProvider* prov = c->Provider()) Layout = prov->ConfigGeral().Layout;
}

// Copies the base settings from any source, and the rest only when the source is of this class
// too.
void TGeralConfNFSe::Assign(const dfe::TGeralConf& Source) {
  dfe::TGeralConf::Assign(Source);
  const auto* s = dynamic_cast<const TGeralConfNFSe*>(&Source);
  if (!s) return;
  FVersao = s->FVersao;
  xProvedor = s->xProvedor;
  xMunicipio = s->xMunicipio;
  xUF = s->xUF;
  CNPJPrefeitura = s->CNPJPrefeitura;
  ConsultaLoteAposEnvio = s->ConsultaLoteAposEnvio;
  ConsultaAposCancelar = s->ConsultaAposCancelar;
  MontarPathSchema = s->MontarPathSchema;
  Layout = s->Layout;
  LayoutNFSe = s->LayoutNFSe;
  Assinaturas = s->Assinaturas;
  FormatoDiscriminacao = s->FormatoDiscriminacao;
  FAPIPropria = s->FAPIPropria;
  GerarTodasSecoes = s->GerarTodasSecoes;
  Documentar = s->Documentar;
  Emitente = s->Emitente;
  // Last, because the lookup depends on fields copied above: LayoutNFSe can override the table,
  // and FVersao is what "***" keeps. With a nonzero code the lookup then settles version and API
  // switch anew; with zero the copied values stand.
  SetCodigoMunicipio(s->FCodigoMunicipio);
}

void TGeralConfNFSe::GravarIni(dfe::TMemIniFile& ini) const {
  dfe::TGeralConf::GravarIni(ini);
  ini.WriteInteger(kSecao, "CodigoMunicipio", FCodigoMunicipio);
  ini.WriteString(kSecao, "CNPJPrefeitura", CNPJPrefeitura);
  ini.WriteBool(kSecao, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  ini.WriteBool(kSecao, "ConsultaAposCancelar", ConsultaAposCancelar);
  ini.WriteBool(kSecao, "MontarPathSchema", MontarPathSchema);
  // Enumerations are saved as their numbers, so reordering the enumerators would change the
  // meaning of existing files.
  ini.WriteInteger(kSecao, "LayoutNFSe", LayoutNFSe);
  ini.WriteInteger(kSecao, "Assinaturas", Assinaturas);
  ini.WriteInteger(kSecao, "FormatoDiscriminacao", FormatoDiscriminacao);
  ini.WriteBool(kSecao, "APIPropria", FAPIPropria);
  ini.WriteBool(kSecao, "GerarTodasSecoes", GerarTodasSecoes);
  ini.WriteBool(kSecao, "Documentar", Documentar);
  const auto& e = Emitente;
  ini.WriteString(kSecao, "Emitente.CNPJ", e.CNPJ);
  ini.WriteString(kSecao, "Emitente.InscMun", e.InscMun);
  ini.WriteString(kSecao, "Emitente.CodigoImobiliario", e.CodigoImobiliario);
  ini.WriteString(kSecao, "Emitente.RazSocial", e.RazSocial);
  ini.WriteString(kSecao, "Emitente.WSUser", e.WSUser);
  // The four secrets are written sealed; the user name and the other issuer fields stay readable.
  ini.WriteString(kSecao, "Emitente.WSSenha", Selar(e.WSSenha));
  ini.WriteString(kSecao, "Emitente.WSFraseSecr", Selar(e.WSFraseSecr));
  ini.WriteString(kSecao, "Emitente.WSChaveAcesso", Selar(e.WSChaveAcesso));
  ini.WriteString(kSecao, "Emitente.WSChaveAutoriz", Selar(e.WSChaveAutoriz));
  // Each key gets a prefix, such as Emitente.Dados.UF.
  for (const auto& [k, v] : CamposDados(e.DadosEmitente))
    ini.WriteString(kSecao, std::string("Emitente.Dados.") + k, *v);
}

// Each value read here has the current one as its default, so a file with only some keys changes
// only those.
void TGeralConfNFSe::LerIni(const dfe::TMemIniFile& ini) {
  dfe::TGeralConf::LerIni(ini);
  // The municipality first: the provider is chosen with the values in force
  // before the file was read.
  SetCodigoMunicipio(ini.ReadInteger(kSecao, "CodigoMunicipio", FCodigoMunicipio));
  CNPJPrefeitura = ini.ReadString(kSecao, "CNPJPrefeitura", CNPJPrefeitura);
  ConsultaLoteAposEnvio = ini.ReadBool(kSecao, "ConsultaLoteAposEnvio", ConsultaLoteAposEnvio);
  ConsultaAposCancelar = ini.ReadBool(kSecao, "ConsultaAposCancelar", ConsultaAposCancelar);
  MontarPathSchema = ini.ReadBool(kSecao, "MontarPathSchema", MontarPathSchema);
  const int layout = ini.ReadInteger(kSecao, "LayoutNFSe", LayoutNFSe);
  // A number outside the enumeration is ignored and the current value stays. The next two
  // enumerations are treated the same way.
  if (layout >= lnfsProvedor && layout <= lnfsPadraoNacionalv101) LayoutNFSe = static_cast<TLayoutNFSe>(layout);
  const int ass = ini.ReadInteger(kSecao, "Assinaturas", Assinaturas);
  if (ass >= taConfigProvedor && ass <= taNaoAssinar) Assinaturas = static_cast<TAssinaturas>(ass);
  const int fd = ini.ReadInteger(kSecao, "FormatoDiscriminacao", FormatoDiscriminacao);
  if (fd >= fdNenhum && fd <= fdJson) FormatoDiscriminacao = static_cast<TFormatoDiscriminacao>(fd);
  // Read after the municipality lookup, so a value in the file overrides the switch the table
  // gave.
  FAPIPropria = ini.ReadBool(kSecao, "APIPropria", FAPIPropria);
  GerarTodasSecoes = ini.ReadBool(kSecao, "GerarTodasSecoes", GerarTodasSecoes);
  Documentar = ini.ReadBool(kSecao, "Documentar", Documentar);
  auto& e = Emitente;
  e.CNPJ = ini.ReadString(kSecao, "Emitente.CNPJ", e.CNPJ);
  e.InscMun = ini.ReadString(kSecao, "Emitente.InscMun", e.InscMun);
  e.CodigoImobiliario = ini.ReadString(kSecao, "Emitente.CodigoImobiliario", e.CodigoImobiliario);
  e.RazSocial = ini.ReadString(kSecao, "Emitente.RazSocial", e.RazSocial);
  e.WSUser = ini.ReadString(kSecao, "Emitente.WSUser", e.WSUser);
  const std::pair<const char*, std::string*> segredos[] = {{"Emitente.WSSenha", &e.WSSenha},
                                                           {"Emitente.WSFraseSecr", &e.WSFraseSecr},
                                                           {"Emitente.WSChaveAcesso", &e.WSChaveAcesso},
                                                           {"Emitente.WSChaveAutoriz", &e.WSChaveAutoriz}};
  // A missing key keeps the secret in memory. A key that is present replaces it, even when opening
  // it yields nothing.
  for (const auto& [k, v] : segredos)
    if (ini.ValueExists(kSecao, k)) *v = Abrir(ini.ReadString(kSecao, k, ""));
  for (const auto& [k, v] : CamposDados(e.DadosEmitente))
    *v = ini.ReadString(kSecao, std::string("Emitente.Dados.") + k, *v);
}

// ---- TArquivosConfNFSe -----------------------------------------------------

void TArquivosConfNFSe::SetTabServicosExt(bool v) {
  // The flag is kept here and also handed to the current provider, if there is one, so that the
  // two agree.
  FTabServicosExt = v;
  if (auto* c = dynamic_cast<IFiscNFSeX*>(fpConfiguracoes->Owner()))
    if (IFiscNFSeXProvider* p = c->Provider()) p->ConfigGeral().TabServicosExt = v;
}

// Fills in the default path beside the executable on first use and keeps it. At design time, or
// without an owner, the empty path is returned and not fixed, so a later call can still set it.
std::string TArquivosConfNFSe::IniTabServicos() {
  if (FIniTabServicos.empty() && fpConfiguracoes->Owner() && !fpConfiguracoes->Owner()->Projetando())
    FIniTabServicos = (paths::ExeDir() / "TabServicos.ini").string();
  return FIniTabServicos;
}

// Uses the folder set for this kind of file if there is one, otherwise a subfolder named by
// literal under the general folder. With PathRPS empty, GetPathRPS ends in Recibos below what
// GetPathGer returns.
std::string TArquivosConfNFSe::SubPasta(const std::string& proprio, const std::string& literal,
                                        const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  if (!proprio.empty()) return GetPath(proprio, literal, CNPJ, IE, Data, "NFSe");
  std::string dir = GetPath(PathGer, "NFSe", CNPJ, IE, Data, "NFSe");
  // Adds a separator only where one is missing. An empty general path gets none, as that would
  // turn the result into a folder at the root.
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  dir += literal;
  std::error_code ec;
  // The error_code form does not throw when the folder cannot be made; the path is returned either
  // way.
  fs::create_directories(dir, ec);
  return dir;
}

std::string TArquivosConfNFSe::GetPathGer(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  return GetPath(PathGer, "NFSe", CNPJ, IE, Data, "NFSe");
}
std::string TArquivosConfNFSe::GetPathRPS(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  return SubPasta(PathRPS, "Recibos", CNPJ, IE, Data);
}
std::string TArquivosConfNFSe::GetPathNFSe(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  return SubPasta(PathNFSe, "Notas", CNPJ, IE, Data);
}
std::string TArquivosConfNFSe::GetPathCan(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  return SubPasta(PathCan, "Can", CNPJ, IE, Data);
}
std::string TArquivosConfNFSe::GetPathEvento(const std::string& CNPJ, const std::string& IE, dfe::TDateTime Data) {
  // Events have no folder setting of their own here and go by PathNFSe. When that is empty they
  // fall back to Eventos under the general folder.
  return SubPasta(PathNFSe, "Eventos", CNPJ, IE, Data);
}

void TArquivosConfNFSe::Assign(dfe::TArquivosConf& Source) {
  dfe::TArquivosConf::Assign(Source);
  auto* s = dynamic_cast<TArquivosConfNFSe*>(&Source);
  if (!s) return;
  EmissaoPathNFSe = s->EmissaoPathNFSe;
  PathGer = s->PathGer;
  PathRPS = s->PathRPS;
  PathNFSe = s->PathNFSe;
  PathCan = s->PathCan;
  NomeLongoNFSe = s->NomeLongoNFSe;
  FIniTabServicos = s->FIniTabServicos;
  // Goes through the setter so that the provider in use gets the flag as well.
  SetTabServicosExt(s->FTabServicosExt);
}

void TArquivosConfNFSe::GravarIni(dfe::TMemIniFile& ini) {
  dfe::TArquivosConf::GravarIni(ini);
  ini.WriteBool(kSecao, "EmissaoPathNFSe", EmissaoPathNFSe);
  ini.WriteString(kSecao, "PathGer", PathGer);
  // The key is spelled PathRps, unlike the field; LerIni uses the same spelling.
  ini.WriteString(kSecao, "PathRps", PathRPS);
  ini.WriteString(kSecao, "PathNFSe", PathNFSe);
  ini.WriteString(kSecao, "PathCan", PathCan);
  ini.WriteBool(kSecao, "NomeLongoNFSe", NomeLongoNFSe);
  ini.WriteBool(kSecao, "TabServicosExt", FTabServicosExt);
}

void TArquivosConfNFSe::LerIni(const dfe::TMemIniFile& ini) {
  dfe::TArquivosConf::LerIni(ini);
  EmissaoPathNFSe = ini.ReadBool(kSecao, "EmissaoPathNFSe", EmissaoPathNFSe);
  PathGer = ini.ReadString(kSecao, "PathGer", PathGer);
  PathRPS = ini.ReadString(kSecao, "PathRps", PathRPS);
  PathNFSe = ini.ReadString(kSecao, "PathNFSe", PathNFSe);
  PathCan = ini.ReadString(kSecao, "PathCan", PathCan);
  NomeLongoNFSe = ini.ReadBool(kSecao, "NomeLongoNFSe", NomeLongoNFSe);
  // The setter passes the value read on to the provider, which a plain assignment would not do.
  SetTabServicosExt(ini.ReadBool(kSecao, "TabServicosExt", FTabServicosExt));
}

// ---- TConfiguracoesNFSe ----------------------------------------------------

TConfiguracoesNFSe::TConfiguracoesNFSe(dfe::TDFeConfigOwner* AOwner) : dfe::TConfiguracoes(AOwner, kSecao) {
  WebServices().ResourceName = "FiscNFSeXServicos";
}

// A source of another class is left to the base copy; one of this class is copied group by group.
void TConfiguracoesNFSe::Assign(dfe::TConfiguracoes& Source) {
  auto* s = dynamic_cast<TConfiguracoesNFSe*>(&Source);
  if (!s) {
    dfe::TConfiguracoes::Assign(Source);
    return;
  }
  // Goes before Geral, whose copy ends in a municipality lookup: the installation's services file,
  // which replaces the table, is named in Arquivos.
  Arquivos().Assign(s->Arquivos());
  Geral().Assign(s->Geral());
  WebServices().Assign(s->WebServices());
  Certificados().Assign(s->Certificados());
}

}  // namespace quinvo::nfse
