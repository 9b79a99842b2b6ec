#include "cte/component/fisc_cte.h"
#include "cte/component/service_parts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"
#include "dfe/base/access_key.h"
#include "dfe/dsig/schema_cache.h"
#include "dfe/dsig/signature_template.h"
#include "dfe/services/integrador.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::cte {

using namespace dfe;

TModeloCTe ModeloDoCTe(const TCTe& c) {
  if (c.ide.tpCTe == tcCTeSimp || c.ide.tpCTe == tcSubstCTeSimpl) return moCTeSimp;
  bool ok = false;
  return StrToModeloCTe(ok, std::to_string(c.ide.modelo));
}

Conhecimento* ConhecimentoDaChave(TConhecimentos& lista, const std::string& chave) {
  const std::string k = RemoverPrefixoChave(chave);
  for (int i = 0; i < lista.Count(); ++i)
    if (lista.Items(i).NumID() == k) return &lista.Items(i);
  return nullptr;
}

void GravarProcessado(TFiscCTe& owner, Conhecimento& c) {
  const auto& a = owner.Configuracoes().Arquivos();
  if (!a.Salvar || (a.SalvarApenasCTeProcessados && !c.Processado())) return;
  bool regravado = false;
  if (!c.NomeArq.empty() && std::filesystem::exists(c.NomeArq)) {
    owner.Gravar(c.NomeArq, c.XMLOriginal);
    regravado = true;
  }
  if (!regravado || c.CalcularNomeArquivoCompleto() != c.NomeArq) c.GravarXML();
}

void AnexarProtocolo(TFiscCTe& owner, Conhecimento& c, const nfe::TProcDFe& prot, dfe::TFiscTipoAmbiente tpAmb,
                     const std::string& verAplic, const std::string& versao, const std::string& protXml) {
  if (owner.Configuracoes().Geral().ValidarDigest && !prot.digVal.empty() &&
      prot.digVal != c.CTe().signature.DigestValue)
    throw EFiscCTeException("DigestValue do documento " + c.NumID() + " não confere.");
  nfe::TProcDFe& p = c.CTe().procCTe;
  p.cStat = prot.cStat;
  p.tpAmb = tpAmb;
  p.verAplic = verAplic;
  p.chDFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.xMotivo = prot.xMotivo;
  const TEnvelopeModelo& m = ModeloDe(owner.Configuracoes().Geral().ModeloDF());
  nfe::TProcDFe proc(versao, std::string("xmlns=\"") + kNamespaceCTe + "\"", m.envelope, m.documento);
  proc.XML_DFe = SemDeclaracao(c.XMLAssinado.empty() ? c.XMLOriginal : c.XMLAssinado);
  proc.XML_prot = protXml;
  c.DefinirXMLOriginal(proc.GerarXML());
  GravarProcessado(owner, c);
}

namespace {

// Whether the modal group is checked against its own schema: the CT-e and
// the simplified CT-e (normal or substitute), and the road CT-e OS other
// than a transport of valuables.
bool ValidaModal(const TCTe& c) {
  constexpr TTipoCTe kTipos[] = {tcNormal, tcSubstituto, tcCTeSimp, tcSubstCTeSimpl};
  if (std::find(std::begin(kTipos), std::end(kTipos), c.ide.tpCTe) == std::end(kTipos)) return false;
  if (c.ide.modelo == 57) return true;
  return c.ide.modelo == 67 && c.ide.modal == mdRodoviario && c.ide.tpServ != tsTranspValores;
}

}  // namespace

// ---- DACTE base ----

TFiscCTeDACTEClass::~TFiscCTeDACTEClass() {
  if (FFiscCTe && FFiscCTe->DACTE() == this) FFiscCTe->SetDACTE(nullptr);
}

void TFiscCTeDACTEClass::SetFiscCTE(TComponent* Value) {
  if (Value == FFiscCTe) return;
  auto* c = dynamic_cast<TFiscCTe*>(Value);
  if (Value && !c) throw EFiscCTeException("DACTE deve ser do tipo TFiscCTE");
  TFiscCTe* antigo = FFiscCTe;
  FFiscCTe = c;
  if (antigo && antigo->DACTE() == this) antigo->SetDACTE(nullptr);
  if (c && c->DACTE() != this) c->SetDACTE(this);
}

void TFiscCTeDACTEClass::ImprimirDACTe(Conhecimento*) { throw EFiscCTeException("ImprimirDACTE"); }
void TFiscCTeDACTEClass::ImprimirDACTePDF(Conhecimento*) {
  throw EFiscCTeException("ImprimirDACTEPDF");
}
void TFiscCTeDACTEClass::ImprimirDACTePDF(std::string&, Conhecimento*) {
  throw EFiscCTeException("ImprimirDACTEPDF");
}
void TFiscCTeDACTEClass::ImprimirEVENTO(Conhecimento*) { throw EFiscCTeException("ImprimirEVENTO"); }
void TFiscCTeDACTEClass::ImprimirEVENTOPDF(Conhecimento*) {
  throw EFiscCTeException("ImprimirEVENTOPDF");
}
void TFiscCTeDACTEClass::ImprimirINUTILIZACAO(Conhecimento*) {
  throw EFiscCTeException("ImprimirINUTILIZACAO");
}
void TFiscCTeDACTEClass::ImprimirINUTILIZACAOPDF(Conhecimento*) {
  throw EFiscCTeException("ImprimirINUTILIZACAOPDF");
}

// ---- the list ----

Conhecimento::Conhecimento(TFiscCTe& AOwner) : FOwner(AOwner) {
  auto& cfg = AOwner.Configuracoes();
  FCTe.ide.tpCTe = tcNormal;
  FCTe.ide.verProc = "FiscCTe";
  FCTe.ide.modelo = cfg.Geral().ModeloDFCodigo();
  FCTe.infCTe.versao = VersaoCTeToDbl(cfg.Geral().VersaoDF);
  FCTe.ide.tpAmb = cfg.WebServices().Ambiente;
  FCTe.ide.tpEmis = cfg.Geral().FormaEmissao;
  if (AOwner.DACTE()) FCTe.ide.tpImp = AOwner.DACTE()->TipoDACTE;
}

std::string Conhecimento::NumID() const { return text::Trim(RemoverPrefixoChave(FCTe.infCTe.Id), " \t\r\n"); }

void Conhecimento::DefinirXMLOriginal(const std::string& xml) {
  const std::string inicio = text::LowerAscii(xml.substr(0, 50));
  const auto enc = inicio.find("encoding");
  if (enc != std::string::npos && inicio.find("utf-8", enc) != std::string::npos) {
    XMLOriginal = xml;
  } else {
    std::string corpo = SemDeclaracao(xml);
    if (!texto::Utf8Valido(corpo)) corpo = texto::Win1252ParaUtf8(corpo);
    XMLOriginal = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + corpo;
  }
  // Only a text carrying a signature is the signed one.
  XMLAssinado = text::LowerAscii(XMLOriginal).find("<signature") != std::string::npos ? XMLOriginal : "";
}

std::string Conhecimento::GerarXML() {
  const std::string idAntes = FCTe.infCTe.Id;
  TCTeXmlWriter w(FCTe);
  auto& cfg = FOwner.Configuracoes();
  w.Opcoes().FormatoAlerta = cfg.Geral().FormatoAlerta();
  w.Opcoes().RetirarAcentos = cfg.Geral().RetirarAcentos;
  w.Opcoes().RetirarEspacos = cfg.Geral().RetirarEspacos;
  w.Opcoes().IdentarXML = cfg.Geral().IdentarXML;
  w.Opcoes().QuebraLinha = cfg.WebServices().QuebradeLinha;
  w.Opcoes().NormatizarMunicipios = cfg.Arquivos().NormatizarMunicipios;
  w.Opcoes().PathArquivoMunicipios = cfg.Arquivos().PathArquivoMunicipios;
  w.Opcoes().GerargIBSCBSEgTribSN = cfg.Geral().GerargIBSCBSEgTribSN;
  w.ModeloDF = cfg.Geral().ModeloDF();
  w.VersaoDF = cfg.Geral().VersaoDF;
  w.tpAmb = cfg.WebServices().Ambiente;
  w.tpEmis = cfg.Geral().FormaEmissao;
  w.IdCSRT = cfg.RespTec().IdCSRT;
  w.CSRT = cfg.RespTec().CSRT;
  FiscUtil::DateTime::TimeZoneConfGlobal() = cfg.WebServices().TimeZoneConf;
  w.GerarXml();
  DefinirXMLOriginal(w.Xml());
  // A document whose key changed is no longer under its old file name.
  if (!NomeArq.empty() && idAntes != FCTe.infCTe.Id)
    NomeArq = CalcularNomeArquivoCompleto({}, std::filesystem::path(NomeArq).parent_path().string());
  Alertas = w.ListaDeAlertas().Text();
  return XMLOriginal;
}

void Conhecimento::Assinar() {
  auto& ssl = FOwner.SSL();
  if (!ssl.AntesDeAssinar) ssl.ValidarCNPJCertificado(FCTe.emit.CNPJ);
  const std::string xml = GerarXML();
  const std::string raiz = ModeloDe(ModeloDoCTe(FCTe)).documento;
  XMLAssinado = ssl.Assinar(xml, raiz, "infCte");
  TFiscXmlDocument d;
  d.LoadFromXml(XMLAssinado);
  LerAssinatura(d.Root() ? d.Root()->Childrens().FindAnyNs("Signature") : nullptr, FCTe.signature);
  // The signed document again, now carrying its signature and QR code.
  FCTe.infCTeSupl.qrCodCTe = FOwner.GetURLQRCode(FCTe);
  GerarXML();
  const auto& a = FOwner.Configuracoes().Arquivos();
  if (a.Salvar && !a.SalvarApenasCTeProcessados)
    FOwner.Gravar(NomeArq.empty() ? CalcularNomeArquivoCompleto() : NomeArq, XMLAssinado);
}

bool Conhecimento::Validar() {
  if (XMLAssinado.empty()) Assinar();
  ErroValidacao.clear();
  ErroValidacaoCompleto.clear();
  const auto falhou = [&](const char* prefixo, const std::string& erro) {
    ErroValidacao = prefixo + std::to_string(FCTe.ide.nCT) + "\r\n" + Alertas;
    ErroValidacaoCompleto = ErroValidacao + "\r\n" + erro;
    throw EFiscCTeException(FOwner.Configuracoes().Geral().ExibirErroSchema ? ErroValidacaoCompleto : ErroValidacao);
  };
  std::string erro;
  // The modal group first, against the modal's own schema.
  if (ValidaModal(FCTe) && FOwner.IdentificaSchemaModal(XMLAssinado) != schErro) {
    const std::string grupo = ExtrairGrupoModal(XMLAssinado);
    if (!ValidarXmlComSchema(grupo, FOwner.GerarNomeArqSchemaModal(XMLAssinado, FCTe.infCTe.versao), erro))
      falhou("Falha na validação do Modal do Conhecimento: ", erro);
  }
  if (!ValidarXmlComSchema(XMLAssinado, FOwner.ArquivoSchema(ModeloDe(ModeloDoCTe(FCTe)).schema), erro))
    falhou("Falha na validação dos dados do Conhecimento: ", erro);
  return true;
}

bool Conhecimento::VerificarAssinatura() {
  if (XMLAssinado.empty()) Assinar();
  const std::string raiz = ModeloDe(ModeloDoCTe(FCTe)).documento;
  const std::string documento = ExtrairGrupoXmlComNamespace(XMLAssinado, raiz, kNamespaceCTe);
  std::string erro;
  bool ok = false;
  if (documento.empty())
    erro = raiz + " não encontrada no XML";
  else
    ok = FOwner.SSL().VerificarAssinatura(documento, erro, "infCte");
  if (!ok)
    ErroValidacao = "Falha na validação da assinatura do Conhecimento: " + std::to_string(FCTe.ide.nCT) + "\r\n" + erro;
  return ok;
}

namespace {

// The key in the Id against the fields it is made of (the check digit is
// not compared).
bool ConferirChaveAcesso(const TCTe& c, const std::string& chave) {
  char b[64];
  const auto d = DecodeDateTime(c.ide.dhEmi);
  std::string cnpj = texto::LetrasENumerosMaiusculas(c.emit.CNPJ) + std::string(14, '0');
  cnpj.resize(14);
  std::snprintf(b, sizeof b, "%02d%02d%02d", c.ide.cUF, d.year % 100, d.month);
  std::string esperado = b + cnpj;
  std::snprintf(b, sizeof b, "%02d%03d%09d", c.ide.modelo, c.ide.serie, c.ide.nCT);
  esperado += b + TipoEmissaoToStr(c.ide.tpEmis);
  std::snprintf(b, sizeof b, "%08d", c.ide.cCT);
  esperado += b;
  return chave.size() == 44 && chave.compare(0, 43, esperado) == 0;
}

}  // namespace

bool Conhecimento::ValidarRegrasdeNegocios() {
  if (XMLOriginal.empty()) GerarXML();
  auto& cfg = FOwner.Configuracoes();
  // Code, rule, message: in this order.
  const struct {
    bool falha;
    const char* mensagem;
  } regras[] = {
      {!ConferirChaveAcesso(FCTe, NumID()),
       "502-Rejeição: Erro na Chave de Acesso - Campo Id não corresponde à concatenação dos campos correspondentes"},
      {!ValidarCodigoDFe(FCTe.ide.cCT, FCTe.ide.nCT, 8), "897-Rejeição: Código numérico em formato inválido "},
      {FCTe.ide.tpAmb != cfg.WebServices().Ambiente,
       "252-Rejeição: Ambiente informado diverge do Ambiente de recebimento (Tipo do ambiente do CT-e difere do "
       "ambiente do Web Service)"},
      {FCTe.ide.serie > 889, "503-Rejeição: Série utilizada fora da faixa permitida no Web Service (0-889)"},
      {std::to_string(FCTe.emit.enderEmit.cMun).substr(0, 2) != std::to_string(cfg.WebServices().UFCodigo()),
       "226-Rejeição: Código da UF do Emitente diverge da UF autorizadora"},
  };
  std::string erros;
  for (const auto& r : regras)
    if (r.falha) erros += std::string(r.mensagem) + "\r\n";
  ErroRegrasdeNegocios =
      erros.empty() ? "" : "Erro(s) nas Regras de negócios do Conhecimento: " + std::to_string(FCTe.ide.nCT) + "\r\n" + erros;
  return erros.empty();
}

bool Conhecimento::LerXML(const std::string& AXML) {
  TCTeXmlReader r(&FCTe);
  r.SetArquivo(AXML);
  const bool ok = r.LerXml();
  DefinirXMLOriginal(AXML);
  return ok;
}

std::string Conhecimento::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo) const {
  if (NomeArquivo.empty()) {
    // Only a key of 44 digits names a file ("../x" and the like name none).
    const std::string id = NumID();
    if (id.size() != 44 || id.find_first_not_of("0123456789") != std::string::npos)
      throw EFiscCTeException("ID Inválido. Impossível Salvar XML");
    NomeArquivo = CalcularNomeArquivo();
  }
  if (NomeArquivo.find_first_of("/\\") != std::string::npos) return NomeArquivo;
  if (PathArquivo.empty()) {
    auto& a = FOwner.Configuracoes().Arquivos();
    // The folder of the issue date when the settings ask for it, else of today
    // (a zero date is today to the path builder).
    PathArquivo = a.GetPathCTe(a.EmissaoPathCTe ? FCTe.ide.dhEmi : TDateTime{}, FCTe.emit.CNPJ, FCTe.emit.IE,
                               FCTe.ide.modelo);
  }
  return (std::filesystem::path(PathArquivo) / NomeArquivo).string();
}

bool Conhecimento::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (XMLOriginal.empty()) GerarXML();
  NomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return FOwner.Gravar(NomeArq, XMLOriginal);
}

Conhecimento& TConhecimentos::Add() {
  FItems.push_back(std::make_unique<Conhecimento>(FOwner));
  return *FItems.back();
}

Conhecimento& TConhecimentos::Insert(int Index) {
  if (Index < 0 || Index > Count())
    throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  auto it = FItems.insert(FItems.begin() + Index, std::make_unique<Conhecimento>(FOwner));
  return **it;
}

void TConhecimentos::SetItem(int Index, const Conhecimento& Value) { Items(Index).Assign(Value); }

namespace {
TFiscCTeDACTEClass& DACTEDe(TFiscCTe& owner) {
  if (!owner.DACTE()) throw EFiscCTeException("Componente DACTE não associado.");
  return *owner.DACTE();
}
// The PDF of one CT-e (or of the whole list, for none) in a stream emptied first.
void PdfNoStream(TFiscCTe& owner, std::string& stream, Conhecimento* cte) {
  auto& dacte = DACTEDe(owner);
  stream.clear();
  dacte.ImprimirDACTePDF(stream, cte);
}
}  // namespace

void TConhecimentos::Imprimir() { DACTEDe(FOwner).ImprimirDACTe(nullptr); }
void TConhecimentos::ImprimirPDF() { DACTEDe(FOwner).ImprimirDACTePDF(nullptr); }
void TConhecimentos::ImprimirPDF(std::string& AStream) { PdfNoStream(FOwner, AStream, nullptr); }

void Conhecimento::Imprimir() { DACTEDe(FOwner).ImprimirDACTe(this); }
void Conhecimento::ImprimirPDF() { DACTEDe(FOwner).ImprimirDACTePDF(this); }
void Conhecimento::ImprimirPDF(std::string& AStream) { PdfNoStream(FOwner, AStream, this); }

void Conhecimento::Assign(const Conhecimento& Source) {
  if (&Source == this) return;
  FCTe = Source.FCTe;
  XMLOriginal = Source.XMLOriginal;
  XMLAssinado = Source.XMLAssinado;
  NomeArq = Source.NomeArq;
  NomeArqPDF = Source.NomeArqPDF;
  Alertas = Source.Alertas;
  ErroValidacao = Source.ErroValidacao;
  ErroValidacaoCompleto = Source.ErroValidacaoCompleto;
  ErroRegrasdeNegocios = Source.ErroRegrasdeNegocios;
}

Conhecimento& TConhecimentos::Items(int i) {
  if (i < 0 || i >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
  return *FItems[static_cast<size_t>(i)];
}

void TConhecimentos::GerarCTe() {
  for (auto& c : FItems) c->GerarXML();
}

void TConhecimentos::Assinar() {
  for (auto& c : FItems) c->Assinar();
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& Erros) {
  bool ok = true;
  for (auto& c : FItems)
    if (!c->ValidarRegrasdeNegocios()) {
      ok = false;
      Erros += c->ErroRegrasdeNegocios + "\r\n";
    }
  return ok;
}

bool TConhecimentos::VerificarAssinatura(std::string& Erros) {
  Erros.clear();
  if (FItems.empty()) {
    Erros = "Nenhum CTe carregado";
    return false;
  }
  bool ok = true;
  for (auto& c : FItems)
    if (!c->VerificarAssinatura()) {
      ok = false;
      Erros += c->ErroValidacao + "\r\n";
    }
  return ok;
}

void TConhecimentos::Validar() {
  for (auto& c : FItems) c->Validar();
}

// ---- services ----

TCTeWebService::TCTeWebService(TFiscCTe& AOwner)
    : TDFeWebService(AOwner), FOwner(AOwner), FPConfiguracoesCTe(AOwner.Configuracoes()) {
  HeaderElement = "cteCabecMsg";
  BodyElement = "cteDadosMsg";
}

bool TCTeWebService::V4() const { return FPConfiguracoesCTe.Geral().VersaoDF == ve400; }

void TCTeWebService::Preparar(TStatusFiscCTe status, TLayOutCTe layout, const char* envio, const char* resposta) {
  TCTeWebService::Clear();
  Status = status;
  Layout = layout;
  ArqEnv = envio;
  ArqResp = resposta;
}

void TCTeWebService::AlvoDaLista(TConhecimentos& lista, TModeloCTe& modelo, std::string& uf, double& versao) {
  modelo = FPConfiguracoesCTe.Geral().ModeloDF();
  uf = FPConfiguracoesCTe.WebServices().UF();
  versao = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  if (lista.Count() > 0) {
    const TCTe& c = lista.Items(0).CTe();
    modelo = ModeloDoCTe(c);
    uf = CodigoUFToUF(c.ide.cUF);
    versao = c.infCTe.versao;
    if (c.ide.tpAmb != FPConfiguracoesCTe.WebServices().Ambiente)
      throw EFiscCTeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  const auto forma = FPConfiguracoesCTe.Geral().FormaEmissao;
  if (forma == teSVCRS) uf = "SVC-RS";
  if (forma == teSVCSP) uf = "SVC-SP";
}

void TCTeWebService::Clear() {
  TDFeWebService::Clear();
  Status = stCTeIdle;
  FOwner.SSL().UseCertificateHTTP = true;
}

namespace {
struct TRecusa {};
}  // namespace

void TCTeWebService::Recusar(const std::string& msg) {
  FOwner.GerarException(msg);
  throw TRecusa{};
}

bool TCTeWebService::Executar() {
  try {
    return TDFeWebService::Executar();
  } catch (const TRecusa&) {
    return false;
  }
}

void TCTeWebService::InicializarServico() {
  TDFeWebService::InicializarServico();
  FOwner.SetStatus(Status);
}

void TCTeWebService::DefinirURL() {
  double v = 0;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, v, URL);
  VersaoServico = Versao2(v);
}

void TCTeWebService::FinalizarServico() {
  TDFeWebService::FinalizarServico();
  FOwner.SetStatus(stCTeIdle);
}

std::string TCTeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico.empty()) VersaoServico = FOwner.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TCTeStatusServico::Clear() {
  Preparar(stCTeStatusServico, LayCTeStatusServico, "ped-sta", "sta");
  ClearStatusFields(FPConfiguracoesCTe.WebServices().Ambiente, FPConfiguracoesCTe.WebServices().UFCodigo());
}

void TCTeStatusServico::DefinirURL() {
  TCTeWebService::DefinirURL();
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TCTeStatusServico::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + (V4() ? "CTeStatusServicoV4" : "CteStatusServico");
  SoapAction = Servico + "/cteStatusServicoCT";
}

void TCTeStatusServico::DefinirDadosMsg() { WriteStatusRequest(V4(), V4() ? "CTe" : "Cte", kNamespaceCTe); }

bool TCTeStatusServico::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteStatusServicoCTResult"});
  VerificarSemResposta();
  for (std::string::size_type p; (p = RetWS.find("retConsStatServCte")) != std::string::npos;)
    RetWS.replace(p, 18, "retConsStatServCTe");
  ReadStatusAnswer("CTe");
  return cStat == 107 || cStat == 113;
}

TCTeRecepcao::TCTeRecepcao(TFiscCTe& AOwner, TConhecimentos& AConhecimentos)
    : TCTeWebService(AOwner), FConhecimentos(AConhecimentos) {}

void TCTeRecepcao::Clear() {
  Preparar(stCTeRecepcao, LayCTeRecepcao, "env-lot", "rec");
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Recibo.clear();
  Protocolo.clear();
  cStat = TMed = 0;
  dhRecbto = {};
  TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  cUF = FPConfiguracoesCTe.WebServices().UFCodigo();
  CTeRetornoSincrono = TRetConsSitCTe(VersaoServico);
}

void TCTeRecepcao::InicializarServico() {
  // Layout 4.00 has only the synchronous reception.
  if (V4()) Sincrono = true;
  TCTeWebService::InicializarServico();
}

void TCTeRecepcao::DefinirURL() {
  std::string uf;
  double v = 0;
  AlvoDaLista(FConhecimentos, FModelo, uf, v);
  switch (FModelo) {
    case moCTeOS: Layout = LayCTeRecepcaoOS; break;
    case moCTeSimp: Layout = LayCTeRecepcaoSimp; break;
    case moGTVe: Layout = LayCTeRecepcaoGTVe; break;
    case moCTe: Layout = Sincrono ? LayCTeRecepcaoSinc : LayCTeRecepcao; break;
  }
  HeaderElement = V4() || FModelo == moCTeSimp || FModelo == moGTVe || (FModelo == moCTe && Sincrono) ? ""
                                                                                                      : "cteCabecMsg";
  TpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, uf, FModelo, v, URL);
  VersaoServico = Versao2(v);
}

void TCTeRecepcao::DefinirServicoEAction() {
  struct TServico {
    TModeloCTe modelo;
    bool sincrono;
    const char* v4;
    const char* antes;
    const char* acaoV4;
    const char* acaoAntes;
  };
  static constexpr TServico kServicos[] = {
      {moCTeOS, true, "CTeRecepcaoOSV4", "CteRecepcaoOS", "/cteRecepcaoOS", "/cteOSRecepcao"},
      {moCTeSimp, true, "CTeRecepcaoSimpV4", "CTeRecepcaoSimpV4", "/cteRecepcaoSimp", "/cteRecepcaoSimp"},
      {moGTVe, true, "CTeRecepcaoGTVeV4", "CTeRecepcaoGTVe", "/cteRecepcaoGTVe", "/cteRecepcaoGTVe"},
      {moCTe, true, "CTeRecepcaoSincV4", "CteRecepcaoSinc", "/cteRecepcao", "/cteRecepcaoSinc"},
      {moCTe, false, "CteRecepcao", "CteRecepcao", "/cteRecepcaoLote", "/cteRecepcaoLote"},
  };
  for (const auto& s : kServicos)
    if (s.modelo == FModelo && (FModelo != moCTe || s.sincrono == Sincrono)) {
      Servico = GetUrlWsdl() + (V4() ? s.v4 : s.antes);
      SoapAction = Servico + (V4() ? s.acaoV4 : s.acaoAntes);
      return;
    }
}

void TCTeRecepcao::DefinirDadosMsg() {
  const int n = FConhecimentos.Count();
  if (FModelo == moCTe && !Sincrono) {
    std::string m = std::string("<enviCTe xmlns=\"") + kNamespaceCTe + "\" versao=\"" + VersaoServico + "\"><idLote>" +
                    Lote + "</idLote>";
    for (int i = 0; i < n; ++i) {
      Conhecimento& c = FConhecimentos.Items(i);
      if (c.XMLAssinado.empty()) c.Assinar();
      m += SemDeclaracao(c.XMLAssinado);
    }
    DadosMsg = m + "</enviCTe>";
  } else {
    static constexpr struct {
      TModeloCTe modelo;
      const char* nome;
    } kNomes[] = {{moCTeOS, "CT-e OS"}, {moCTeSimp, "CT-e Simplificado"}, {moGTVe, "GTV-e"}, {moCTe, "CT-e"}};
    for (const auto& k : kNomes)
      if (k.modelo == FModelo && n > 1)
        Recusar(std::string("ERRO: Conjunto de ") + k.nome + " transmitidos (máximo de 1 " + k.nome +
                ") excedido. Quantidade atual: " + std::to_string(n));
    if (n == 0) Recusar("ERRO: Nenhum CT-e adicionado ao Lote");
    Conhecimento& c = FConhecimentos.Items(0);
    if (c.XMLAssinado.empty()) c.Assinar();
    DadosMsg = SemDeclaracao(c.XMLAssinado);
    const bool comprimir = V4() || FModelo == moGTVe || FModelo == moCTe;
    if (comprimir) {
      MsgUnZip = DadosMsg;
      DadosMsg = crypto::Base64Encode(codec::GzipCompress(DadosMsg));
    }
  }
  if (DadosMsg.size() > 512000)
    Recusar("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(DadosMsg.size() / 1024) +
            " Kbytes");
  Recibo.clear();
}

bool TCTeRecepcao::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteRecepcaoLoteResult", "cteRecepcaoOSResult", "cteOSRecepcaoResult",
                                               "cteRecepcaoOSCTResult", "cteRecepcaoSincResult",
                                               "CTeRecepcaoGTVeResult", "cteRecepcaoSimpResult", "cteRecepcaoResult"});
  VerificarSemResposta();
  if (FModelo == moCTe && !Sincrono) {
    TretEnvDFe r;
    r.XmlRetorno = RetWS;
    r.LerXml();
    versao = r.versao;
    TpAmb = r.tpAmb;
    verAplic = r.verAplic;
    cStat = r.cStat;
    xMotivo = r.xMotivo;
    dhRecbto = r.infRec.dhRecbto;
    TMed = r.infRec.tMed;
    cUF = r.cUF;
    Msg = xMotivo;
    Recibo = text::Trim(r.infRec.nRec, " ");
    return cStat == 103;
  }
  // The answer is read as a situation answer: its root takes that name
  // (found in any letter case; the CT-e OS answer has had three names).
  std::string lido = RetWS;
  const std::string minusculo = text::LowerAscii(lido);
  std::string raiz = ModeloDe(FModelo).raizResposta;
  if (FModelo == moCTeOS)
    for (const char* nome : {"retCTeOS", "retEnviOS", "retConsReciCTe"})
      if (minusculo.find(text::LowerAscii(nome)) != std::string::npos) {
        raiz = nome;
        break;
      }
  const std::string raizMin = text::LowerAscii(raiz);
  for (std::string::size_type p = 0; (p = text::LowerAscii(lido).find(raizMin, p)) != std::string::npos;) {
    const char antes = p > 0 ? lido[p - 1] : ' ';
    const char depois = p + raiz.size() < lido.size() ? lido[p + raiz.size()] : ' ';
    if ((antes == '<' || antes == '/' || antes == ':') && (depois == ' ' || depois == '>')) {
      lido.replace(p, raiz.size(), "retConsSitCTe");
      p += 13;
    } else {
      p += raiz.size();
    }
  }
  CTeRetornoSincrono = TRetConsSitCTe(VersaoServico);
  CTeRetornoSincrono.XmlRetorno = lido;
  CTeRetornoSincrono.LerXml();
  const TRetConsSitCTe& r = CTeRetornoSincrono;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  if (FModelo == moCTe) dhRecbto = r.protCTe.dhRecbto;
  cStat = r.protCTe.cStat > 0 ? r.protCTe.cStat : r.cStat;
  xMotivo = !r.protCTe.xMotivo.empty() ? r.protCTe.xMotivo : r.xMotivo;
  Msg = xMotivo;
  if (cStat != 100 && cStat != 150) return false;
  Protocolo = r.protCTe.nProt;
  if (Conhecimento* c = ConhecimentoDaChave(FConhecimentos, r.protCTe.chDFe))
    AnexarProtocolo(FOwner, *c, r.protCTe, r.tpAmb, r.verAplic, VersaoServico, r.XMLprotCTe);
  return true;
}

std::string TCTeRecepcao::GerarPrefixoArquivo() {
  if (FModelo == moCTe && !Sincrono) return Lote;
  if (!Recibo.empty()) {
    ArqResp = "pro-rec";
    return Recibo;
  }
  ArqResp = "pro-lot";
  return Lote;
}

void TCTeConsultaCadastro::DefinirParamsIntegrador() {
  auto* i = dynamic_cast<TFiscIntegrador*>(FOwner.Integrador());
  if (!i) return;
  i->Clear();
  i->Parametros.SetValue("versaoDados", VersaoServico);
  i->NomeMetodo = "CadConsultaCadastro2Soap12";
}

namespace {

// The detail group of each event type that has one; its schema and its
// element share the name.
TSchemaCTe SchemaDoDetalhe(TFiscTipoEvento tipo) {
  static constexpr struct {
    TFiscTipoEvento tipo;
    TSchemaCTe schema;
  } kDetalhes[] = {{teCCe, schevCCeCTe},
                   {teCancelamento, schevCancCTe},
                   {teEPEC, schevEPECCTe},
                   {teMultiModal, schevRegMultimodal},
                   {tePrestDesacordo, schevPrestDesacordo},
                   {teGTV, schevGTV},
                   {teComprEntrega, schevCECTe},
                   {teCancComprEntrega, schevCancCECTe},
                   {teCancPrestDesacordo, schevCancPrestDesacordo},
                   {teInsucessoEntregaCTe, schevIECTe},
                   {teCancInsucessoEntregaCTe, schevCancIECTe},
                   {teSolicApropCredPres, schevApropriaCredPres},
                   {teVinculoPgto, schevVincPgto},
                   {teCancVinculoPgto, schevCancVincPgto},
                   {teSolicEstornoApropCredPres, schevEstornoApropCredPres}};
  for (const auto& k : kDetalhes)
    if (k.tipo == tipo) return k.schema;
  return schErro;
}

// The event's detail group written as a document of its own, in the CT-e
// namespace: what its published schema validates.
std::string DocumentoDoDetalhe(const std::string& dadosMsg, const std::string& grupo) {
  const std::string conteudo = ExtrairElementoSoap(ExtrairElementoSoap(dadosMsg, {"detEvento"}), {grupo});
  return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + grupo + " xmlns=\"" + kNamespaceCTe + "\">" +
         conteudo + "</" + grupo + ">";
}

}  // namespace

TCTeEnvEvento::TCTeEnvEvento(TFiscCTe& AOwner, TEventoCTe& AEvento) : TCTeWebService(AOwner), FEvento(AEvento) {}

void TCTeEnvEvento::Clear() {
  Preparar(stCTeEvento, LayCTeEvento, "ped-eve", "eve");
  cStat = 0;
  xMotivo.clear();
}

bool TCTeEnvEvento::Executar() {
  for (FAtual = 0; FAtual < FEvento.Evento.Count(); ++FAtual)
    if (!TCTeWebService::Executar()) return false;
  return true;
}

void TCTeEnvEvento::DefinirURL() {
  const TInfEvento& e = FEvento.Evento.GetItem(FAtual).InfEvento;
  // The events the state of the key registers; the presumed-credit ones go
  // to the SVRS section whatever the state; every other event (the EPEC,
  // the recipient's manifestations) to the national environment.
  static constexpr TFiscTipoEvento kDoEstado[] = {
      teCCe, teCancelamento, teMultiModal, tePrestDesacordo, teGTV, teComprEntrega, teCancComprEntrega,
      teCancPrestDesacordo, teInsucessoEntregaCTe, teCancInsucessoEntregaCTe, teVinculoPgto, teCancVinculoPgto};
  const bool credito = e.tpEvento == teSolicApropCredPres || e.tpEvento == teSolicEstornoApropCredPres;
  const bool doEstado =
      credito || std::find(std::begin(kDoEstado), std::end(kDoEstado), e.tpEvento) != std::end(kDoEstado);
  Layout = doEstado ? LayCTeEvento : LayCTeEventoAN;
  const std::string chave = RemoverPrefixoChave(e.chCTe);
  bool ok = false;
  const TModeloCTe modelo = StrToModeloCTe(ok, chave.size() >= 22 ? chave.substr(20, 2) : "57");
  std::string uf = CodigoUFToUF(ExtrairUFChaveAcesso(chave));
  const auto forma = FPConfiguracoesCTe.Geral().FormaEmissao;
  if (forma == teSVCRS) uf = "SVC-RS";
  if (forma == teSVCSP) uf = "SVC-SP";
  if (credito) uf = "SVRS";
  if (!doEstado) uf = "AN";
  double v = VersaoCTeToDbl(FPConfiguracoesCTe.Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, uf, ok ? modelo : moCTe, v, URL);
  VersaoServico = Versao2(v);
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TCTeEnvEvento::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + (V4() ? "CTeRecepcaoEventoV4" : "CteRecepcaoEvento");
  SoapAction = Servico + "/cteRecepcaoEvento";
}

void TCTeEnvEvento::DefinirDadosMsg() {
  TEventoCTe um;
  um.Versao = VersaoServico;
  um.idLote = idLote;
  auto& item = um.Evento.New();
  item.InfEvento = FEvento.Evento.GetItem(FAtual).InfEvento;
  um.GerarXml();
  FEvento.Evento.GetItem(FAtual).InfEvento.Id = item.InfEvento.Id;
  DadosMsg = FOwner.SSL().Assinar(um.XmlEnvio, "eventoCTe", "infEvento");
  const TSchemaCTe detalhe = SchemaDoDetalhe(item.InfEvento.tpEvento);
  Msg.clear();
  std::string erro;
  bool ok = ValidarXmlComSchema(DadosMsg, FOwner.ArquivoSchema(schEventoCTe), erro);
  // The detail group alone, against its own schema. Events without a group
  // of their own (the recipient's manifestations) carry no detail to check.
  if (ok && detalhe != schErro) {
    double versao = 0;
    std::from_chars(VersaoServico.data(), VersaoServico.data() + VersaoServico.size(), versao);
    ok = ValidarXmlComSchema(DocumentoDoDetalhe(DadosMsg, SchemaCTeToStr(detalhe)),
                             FOwner.GerarNomeArqSchemaEvento(detalhe, versao), erro);
  }
  if (!ok) {
    Msg = erro;
    throw EFiscCTeException("Falha na validação dos dados do Evento: " + erro);
  }
  FEvento.Evento.GetItem(FAtual).XML = DadosMsg;
}

bool TCTeEnvEvento::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteRecepcaoEventoResult"});
  VerificarSemResposta();
  EventoRetorno = TRetEventoCTe{};
  EventoRetorno.XmlRetorno = RetWS;
  EventoRetorno.LerXml();
  cStat = EventoRetorno.cStat;
  xMotivo = EventoRetorno.xMotivo;
  Msg = xMotivo;
  const auto registrado = [](int st) { return st == 134 || st == 135 || st == 136; };
  // A refused lot touches no event.
  if (!registrado(cStat)) return false;
  auto& item = FEvento.Evento.GetItem(FAtual);
  for (auto& r : EventoRetorno.retEvento) {
    if (RemoverPrefixoChave(r.RetInfEvento.chCTe) != RemoverPrefixoChave(item.InfEvento.chCTe)) continue;
    TRetInfEvento& ri = item.RetInfEvento;
    ri.tpAmb = r.RetInfEvento.tpAmb;
    ri.nProt = r.RetInfEvento.nProt;
    ri.dhRegEvento = r.RetInfEvento.dhRegEvento;
    ri.cStat = r.RetInfEvento.cStat;
    ri.xMotivo = r.RetInfEvento.xMotivo;
    ri.chCTe = r.RetInfEvento.chCTe;
    if (registrado(ri.cStat)) {
      const std::string proc = DocumentoProcessado();
      auto& a = FPConfiguracoesCTe.Arquivos();
      // Named by the digits of the event Id (code, key, sequence) only.
      const std::string id = RemoverPrefixoChave(item.InfEvento.Id);
      if (a.SalvarEvento && !proc.empty() && (id.size() == 52 || id.size() == 53) &&
          id.find_first_not_of("0123456789") == std::string::npos) {
        const TInfEvento& primeiro = FEvento.Evento.GetItem(0).InfEvento;
        const std::string pasta = a.GetPathEvento(
            primeiro.tpEvento, item.InfEvento.CNPJ, item.InfEvento.detEvento.IE, item.InfEvento.dhEvento);
        const std::string nome = id + "-procEventoCTe.xml";
        if (FOwner.Gravar(nome, proc, pasta)) ri.NomeArquivo = r.RetInfEvento.NomeArquivo =
            (std::filesystem::path(pasta) / nome).string();
      }
      std::string xml = texto::DecodificarEntidades(proc);
      if (xml.rfind("<?xml", 0) != 0) xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + xml;
      ri.XML = r.RetInfEvento.XML = xml;
    }
    break;
  }
  return true;
}

// procEventoCTe of the signed request and the answer: the request's
// infEvento and signature, the answer's infEvento.
std::string TCTeEnvEvento::DocumentoProcessado() const {
  const auto elemento = [](const std::string& x, const std::string& nome) -> std::string {
    const size_t b = x.find("<" + nome);
    const size_t e = b == std::string::npos ? b : x.find("</" + nome + ">", b);
    return e == std::string::npos ? std::string() : x.substr(b, e + nome.size() + 3 - b);
  };
  const std::string infEnvio = elemento(DadosMsg, "infEvento"), infResposta = elemento(RetWS, "infEvento");
  const std::string assinatura = elemento(DadosMsg, "Signature");
  const size_t abre = assinatura.find('>');
  if (infEnvio.empty() || infResposta.empty() || abre == std::string::npos) return {};
  const std::string conteudoAssinatura = assinatura.substr(abre + 1, assinatura.size() - abre - 1 - 12);
  const std::string v = FOwner.LerVersaoDeParams(LayCTeEvento);
  return "<procEventoCTe versao=\"" + v + "\" xmlns=\"" + kNamespaceCTe + "\"><eventoCTe versao=\"" + v + "\">" +
         infEnvio + "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + conteudoAssinatura +
         "</Signature></eventoCTe><retEventoCTe versao=\"" + v + "\">" + infResposta + "</retEventoCTe></procEventoCTe>";
}

std::string TCTeEnvEvento::GerarMsgLog() {
  char b[512];
  std::snprintf(b, sizeof b,
                "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\n"
                "Status Descrição: %s \r\n",
                EventoRetorno.versao.c_str(), TipoAmbienteToStr(EventoRetorno.tpAmb).c_str(),
                EventoRetorno.verAplic.c_str(), std::to_string(EventoRetorno.cStat).c_str(),
                EventoRetorno.xMotivo.c_str());
  std::string r = b;
  if (!EventoRetorno.retEvento.Empty())
    r += "Recebimento: " +
         dfe::texto::FormatarDataHoraOuVazio(EventoRetorno.retEvento.GetItem(0).RetInfEvento.dhRegEvento,
                                             "dd/mm/yyyy hh:nn:ss") +
         " \r\n";
  return r;
}

std::string TCTeEnvEvento::GerarPrefixoArquivo() { return std::to_string(idLote) + "-" + std::to_string(FAtual + 1); }

TDistribuicaoDFe::TDistribuicaoDFe(TFiscCTe& AOwner) : TCTeWebService(AOwner) {}

void TDistribuicaoDFe::Clear() {
  Preparar(stCTeDistDFeInt, LayCTeDistDFeInt, "con-dist-dfe", "dist-dfe");
  BodyElement = "cteDistDFeInteresse";
  HeaderElement.clear();
  retDistDFeInt = std::make_unique<nfe::TRetDistDFeInt>(&FPConfiguracoesCTe.Arquivos(), "CTe");
  ListaArqs.clear();
  NomeArq.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  double v = 1.0;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, "AN", FPConfiguracoesCTe.Geral().ModeloDF(), v, URL);
  VersaoServico = Versao2(v);
  HeaderElement = V4() ? "" : "cteCabecMsg";
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + "CTeDistribuicaoDFe";
  SoapAction = Servico + "/cteDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt d(VersaoServico, true, "chCTe", "consChCTe", std::string("xmlns=\"") + kNamespaceCTe + "\"");
  d.tpAmb = FPConfiguracoesCTe.WebServices().Ambiente;
  d.cUFAutor = cUFAutor;
  d.CNPJCPF = CNPJCPF;
  d.ultNSU = ultNSU;
  d.NSU = NSU;
  d.Chave = chCTe;
  DadosMsg = "<cteDadosMsg>" + d.GerarXML() + "</cteDadosMsg>";
}

std::string TDistribuicaoDFe::NomeDocumento(const nfe::TdocZipCollectionItem& it) {
  switch (it.schema) {
    case schprocCTe:
    case schprocCTeOS:
    case schprocGTVe:
    case schprocCTeSimp: {
      const std::string chave = text::Trim(it.resDFe.chDFe, " ");
      const bool digitos = chave.find_first_not_of("0123456789") == std::string::npos;
      return digitos && chave.size() == 44 ? chave + "-cte.xml" : std::string();
    }
    case schprocEventoCTe: {
      // ID + event code (6) + key (44) + sequence (2 or 3).
      const std::string id = it.procEvento.Id;
      if (id.rfind("ID", 0) != 0) return {};
      const std::string d = id.substr(2);
      const bool digitos = d.find_first_not_of("0123456789") == std::string::npos;
      return digitos && (d.size() == 52 || d.size() == 53) ? d + "-procEventoCTe.xml" : std::string();
    }
    default: return {};
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  RetWS = nfe::ExtrairElementoSoap(RetornoWS, {"cteDistDFeInteresseResult"});
  VerificarSemResposta();
  retDistDFeInt->XmlRetorno = RetWS;
  retDistDFeInt->LerXml();
  for (auto& it : retDistDFeInt->docZip) {
    NomeArq.clear();
    if (it.XML.empty()) continue;
    const std::string nome = NomeDocumento(it);
    it.Arquivo = nome;
    it.NomeArq.clear();
    if (nome.empty()) continue;
    ListaArqs.push_back(nome);
    if (FPConfiguracoesCTe.Arquivos().Salvar) {
      it.Pasta = retDistDFeInt->GerarPathDistribuicao(it);
      it.NomeArq = (std::filesystem::path(it.Pasta) / nome).string();
      NomeArq = it.NomeArq;
      FOwner.Gravar(nome, it.XML, it.Pasta);
    }
  }
  Msg = retDistDFeInt->xMotivo;
  return retDistDFeInt->cStat == 137 || retDistDFeInt->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgLog() {
  const auto& r = *retDistDFeInt;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo +
         " \r\nResposta: " + dfe::texto::FormatarDataHoraOuVazio(r.dhResp, "dd/mm/yyyy hh:nn:ss") +
         " \r\nÚltimo NSU: " + r.ultNSU + " \r\nMáximo NSU: " + r.maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

std::string TDistribuicaoDFe::GerarPrefixoArquivo() {
  const std::string d = text::OnlyDigits(CNPJCPF);
  if (!NSU.empty()) return d + "-" + text::OnlyDigits(NSU);
  return d + "-" + text::OnlyDigits(ultNSU);
}

// ---- the component ----

TFiscCTe::TFiscCTe(TComponent* AOwner)
    : dfe::TFiscDFe(AOwner,
                    [](dfe::TFiscDFe* o) -> std::unique_ptr<dfe::TConfiguracoes> {
                      return std::make_unique<TConfiguracoesCTe>(o);
                    }),
      FConhecimentos(*this) {
  RegistrarConversoresEventoCTe();
  CopiarNameSpaceParaSSL();
  FWebServices = std::make_unique<TWebServices>(*this);
}

TFiscCTe::~TFiscCTe() {
  if (FDACTE && FDACTE->FiscCTE() == this) {
    TFiscCTeDACTEClass* d = FDACTE;
    FDACTE = nullptr;
    d->SetFiscCTE(nullptr);
  }
}

void TFiscCTe::SetStatus(TStatusFiscCTe s) {
  if (s == FStatus) return;
  FStatus = s;
  if (OnStatusChange) OnStatusChange();
}

void TFiscCTe::SetDACTE(TFiscCTeDACTEClass* v) {
  if (v == FDACTE) return;
  TFiscCTeDACTEClass* antigo = FDACTE;
  FDACTE = v;
  if (antigo && antigo->FiscCTE() == this) antigo->SetFiscCTE(nullptr);
  if (v && v->FiscCTE() != this) v->SetFiscCTE(this);
}

std::string TFiscCTe::GetNameSpaceURI() { return kNamespaceCTe; }

std::string TFiscCTe::GetURLQRCode(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, dfe::TFiscTipoEmissao TipoEmissao,
                                   const std::string& AChaveCTe, double Versao) {
  std::string url = LerURLDeParams("CTe", dfe::CodigoUFToUF(CUF), TipoAmbiente, "URL-QRCode", Versao);
  if (url.find('?') == std::string::npos) url += '?';
  const std::string chave = text::OnlyDigits(AChaveCTe);
  url += "chCTe=" + chave + "&tpAmb=" + dfe::TipoAmbienteToStr(TipoAmbiente);
  if (TipoEmissao == dfe::teContingencia || TipoEmissao == dfe::teDPEC || TipoEmissao == dfe::teFSDA) {
    SSL().CarregarCertificadoSeNecessario();
    url += "&sign=" + SSL().CalcHash(chave, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url;
}

std::string TFiscCTe::GetURLQRCode(const TCTe& FCTe) {
  return GetURLQRCode(FCTe.ide.cUF, FCTe.ide.tpAmb, FCTe.ide.tpEmis, FCTe.infCTe.Id, FCTe.infCTe.versao);
}

std::string TFiscCTe::NomeServicoToNomeSchema(const std::string& NomeServico) {
  bool ok = false;
  const TLayOutCTe l = ServicoToLayOut(ok, NomeServico);
  return ok ? SchemaCTeToStr(LayOutToSchema(l)) : std::string();
}

namespace {

// Contingency authorities of the emission forms that name one.
constexpr struct {
  dfe::TFiscTipoEmissao forma;
  const char* secao;
} kSecoesContingencia[] = {{dfe::teSVCAN, "SVC-AN"}, {dfe::teSVCRS, "SVC-RS"}, {dfe::teSVCSP, "SVC-SP"}};

// The contingency authority of the issuer's state under the DPEC form; the
// first range holding the state code wins.
constexpr struct {
  int de, ate;
  const char* secao;
} kSecoesDPEC[] = {{26, 26, "SVC-RS"}, {35, 35, "SVC-RS"}, {50, 51, "SVC-RS"}, {11, 17, "SVC-SP"},
                   {21, 29, "SVC-SP"}, {31, 33, "SVC-SP"}, {41, 43, "SVC-SP"}, {52, 53, "SVC-SP"}};

}  // namespace

std::string TFiscCTe::UFDoServico() {
  const auto forma = Configuracoes().Geral().FormaEmissao;
  for (const auto& k : kSecoesContingencia)
    if (k.forma == forma) return k.secao;
  if (forma != dfe::teDPEC) return Configuracoes().WebServices().UF();
  const int codigo = Configuracoes().WebServices().UFCodigo();
  for (const auto& k : kSecoesDPEC)
    if (codigo >= k.de && codigo <= k.ate) return k.secao;
  return {};
}

void TFiscCTe::LerServicoDeParams(TLayOutCTe LayOutServico, double& Versao, std::string& URL) {
  Versao = VersaoCTeToDbl(Configuracoes().Geral().VersaoDF);
  URL.clear();
  dfe::TFiscDFe::LerServicoDeParams(GetNomeModeloDFe(), UFDoServico(), Configuracoes().WebServices().Ambiente,
                                    LayOutToServico(LayOutServico), Versao, URL);
}

std::string TFiscCTe::LerVersaoDeParams(TLayOutCTe LayOutServico) {
  const double v = dfe::TFiscDFe::LerVersaoDeParams(GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
                                                    Configuracoes().WebServices().Ambiente,
                                                    LayOutToServico(LayOutServico),
                                                    VersaoCTeToDbl(Configuracoes().Geral().VersaoDF));
  return Versao2(v);
}

std::string TFiscCTe::GetURLConsulta(int CUF, dfe::TFiscTipoAmbiente TipoAmbiente, double) {
  return LerURLDeParams("CTe", dfe::CodigoUFToUF(CUF), TipoAmbiente, "URL-ConsultaCTe", 0);
}

void TFiscCTe::LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                                  std::string& URL) {
  LerServicoDeParams(Layout, UF, Modelo, Versao, URL, Configuracoes().WebServices().Ambiente);
}

void TFiscCTe::LerServicoDeParams(TLayOutCTe Layout, const std::string& UF, TModeloCTe Modelo, double& Versao,
                                  std::string& URL, dfe::TFiscTipoAmbiente Ambiente) {
  URL.clear();
  dfe::TFiscDFe::LerServicoDeParams(ModeloCTeToPrefixo(Modelo), UF, Ambiente, LayOutToServico(Layout), Versao, URL);
}

std::string TFiscCTe::ArquivoSchema(TSchemaCTe schema) {
  // The published files of these kinds begin in lower case.
  static constexpr struct {
    TSchemaCTe schema;
    const char* arquivo;
  } kArquivos[] = {{schCTe, "cte"}, {schCTeOS, "cteOS"}, {schCTeSimp, "cteSimp"}, {schEventoCTe, "eventoCTe"}};
  std::string nome = SchemaCTeToStr(schema);
  for (const auto& k : kArquivos)
    if (k.schema == schema) nome = k.arquivo;
  const std::string versao = Versao2(VersaoCTeToDbl(Configuracoes().Geral().VersaoDF));
  return (std::filesystem::path(Configuracoes().Arquivos().PathSchemas()) / (nome + "_v" + versao + ".xsd")).string();
}

bool TFiscCTe::Enviar(const std::string& ALote, bool Imprimir, bool ASincrono) {
  auto& env = WebServices().Enviar;
  env.Clear();
  WebServices().Retorno.Clear();
  const int n = Conhecimentos().Count();
  if (n == 0) {
    GerarException("ERRO: Nenhum CT-e adicionado ao Lote");
    return false;
  }
  if (ASincrono && n > 1) {
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
    return false;
  }
  if (n > 50) {
    GerarException("ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: " +
                   std::to_string(n));
    return false;
  }
  Conhecimentos().Assinar();
  Conhecimentos().Validar();
  const std::string lote = text::Trim(ALote, " ");
  const bool ok = Configuracoes().Geral().ModeloDF() == moCTeOS ? WebServices().EnviaOS(lote)
                                                                 : WebServices().Envia(lote, ASincrono);
  // A batch may confirm some CT-e though the call as a whole failed.
  if (Imprimir && FDACTE)
    for (int i = 0; i < n; ++i)
      if (Conhecimentos().Items(i).Confirmado()) FDACTE->ImprimirDACTe(&Conhecimentos().Items(i));
  return ok;
}

bool TFiscCTe::Consultar(const std::string& AChave, bool AExtrairEventos) {
  auto& c = WebServices().Consulta;
  if (Conhecimentos().Count() == 0 && AChave.empty()) {
    GerarException("ERRO: Nenhum CT-e ou Chave Informada!");
    return false;
  }
  if (!AChave.empty()) {
    Conhecimentos().Clear();
    c.SetCTeChave(AChave);
    c.ExtrairEventos = AExtrairEventos;
    c.Executar();
    return true;
  }
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    c.SetCTeChave(Conhecimentos().Items(i).NumID());
    c.ExtrairEventos = AExtrairEventos;
    c.Executar();
  }
  return true;
}

bool TFiscCTe::Cancelamento(const std::string& AJustificativa, int64_t ALote) {
  if (Conhecimentos().Count() == 0) {
    GerarException("ERRO: Nenhum CT-e Informado!");
    return false;
  }
  auto& cons = WebServices().Consulta;
  for (int i = 0; i < Conhecimentos().Count(); ++i) {
    Conhecimento& c = Conhecimentos().Items(i);
    cons.SetCTeChave(c.NumID());
    if (!cons.Executar()) throw quinvo::Exception(cons.Msg);
    EventoCTe().Evento.Clear();
    TInfEvento& ev = EventoCTe().Evento.New().InfEvento;
    ev.CNPJ = c.CTe().emit.CNPJ;
    const std::string chave = cons.CTeChave();
    ev.SetcOrgao(chave.size() >= 2 && std::isdigit(static_cast<unsigned char>(chave[0])) &&
                         std::isdigit(static_cast<unsigned char>(chave[1]))
                     ? std::stoi(chave.substr(0, 2))
                     : 0);
    ev.dhEvento = DataHoraAtualDoFusoDFe(*this);
    ev.tpEvento = dfe::teCancelamento;
    ev.chCTe = chave;
    ev.detEvento.nProt = cons.Protocolo;
    ev.detEvento.xJust = AJustificativa;
    try {
      EnviarEvento(ALote);
    } catch (const std::exception&) {
      throw quinvo::Exception(WebServices().EnvEvento.EventoRetorno.xMotivo);
    }
  }
  return true;
}

void TFiscCTe::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                           const TStrings* sCC, const TStrings* Anexos, std::istream* StreamCTe,
                           const std::string& NomeArq, const TStrings* sReplyTo, const TStrings* sBCC) {
  SetStatus(stCTeEmail);
  struct Ocioso {
    TFiscCTe& c;
    ~Ocioso() { c.SetStatus(stCTeIdle); }
  } ocioso{*this};
  dfe::TFiscDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamCTe, NomeArq, sReplyTo, sBCC);
}

void Conhecimento::EnviarEmail(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                               bool EnviaPDF, const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo,
                               bool ManterPDFSalvo, const TStrings* sBCC) {
  if (!FOwner.MAIL()) throw EFiscCTeException("Componente DIZiRare não associado");
  TStrings anexos;
  if (Anexos)
    for (const auto& a : *Anexos) anexos.Add(a);
  if (XMLOriginal.empty()) GerarXML();
  std::istringstream xml(XMLOriginal);
  std::string pdf;
  struct Limpeza {
    const std::string& arquivo;
    bool manter;
    ~Limpeza() {
      std::error_code ec;
      if (!manter && !arquivo.empty()) std::filesystem::remove(arquivo, ec);
    }
  } limpeza{pdf, ManterPDFSalvo};
  if (EnviaPDF && FOwner.DACTE()) {
    FOwner.DACTE()->ImprimirDACTePDF(this);
    pdf = FOwner.DACTE()->ArquivoPDF;
    if (!pdf.empty()) anexos.Add(pdf);
  }
  FOwner.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-cte.xml", sReplyTo, sBCC);
}

bool TFiscCTe::EnviarEvento(int64_t idLote) {
  const int n = EventoCTe().Evento.Count();
  if (n == 0) {
    GerarException("ERRO: Nenhum Evento adicionado ao Lote");
    return false;
  }
  if (n > 20) {
    GerarException("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: " +
                   std::to_string(n));
    return false;
  }
  auto& ev = WebServices().EnvEvento;
  ev.idLote = idLote;
  for (int i = 0; i < n; ++i) {
    TInfEvento& e = EventoCTe().Evento.GetItem(i).InfEvento;
    if (e.nSeqEvento == 0) e.nSeqEvento = 1;
    e.tpAmb = Configuracoes().WebServices().Ambiente;
    if (Conhecimentos().Count() == 0) continue;
    const std::string chave = RemoverPrefixoChave(e.chCTe);
    Conhecimento* c = chave.empty() ? &Conhecimentos().Items(0) : ConhecimentoDaChave(Conhecimentos(), chave);
    if (!c) {
      GerarException("Não existe CTe com a chave [" + chave + "] carregado");
      return false;
    }
    if (text::TrimSpace(e.CNPJ).empty()) e.CNPJ = c->CTe().emit.CNPJ;
    if (chave.empty()) e.chCTe = c->NumID();
    if (e.tpEvento == dfe::teCancelamento && text::TrimSpace(e.detEvento.nProt).empty()) {
      e.detEvento.nProt = c->CTe().procCTe.nProt;
      if (e.detEvento.nProt.empty()) {
        auto& cons = WebServices().Consulta;
        cons.SetCTeChave(e.chCTe);
        if (!cons.Executar()) {
          GerarException(cons.Msg);
          return false;
        }
        e.detEvento.nProt = cons.Protocolo;
      }
    }
  }
  const bool ok = ev.Executar();
  if (!ok) GerarException(ev.Msg);
  return ok;
}

namespace {
bool ConsultarDistribuicao(TFiscCTe& cte, int uf, const std::string& doc, const std::string& ult,
                           const std::string& nsu) {
  auto& d = cte.WebServices().DistribuicaoDFe;
  d.cUFAutor = uf;
  d.CNPJCPF = doc;
  d.ultNSU = ult;
  d.NSU = nsu;
  d.chCTe.clear();
  const bool ok = d.Executar();
  if (!ok) cte.GerarException(d.Msg);
  return ok;
}
}  // namespace

bool TFiscCTe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, AultNSU, "");
}

bool TFiscCTe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, "", ANSU);
}

bool TFiscCTe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  if (!AchNFe.empty()) {
    GerarException("Aguardando a SEFAZ implementar consulta pela chave, já existente para a NF-e.");
    return false;
  }
  return ConsultarDistribuicao(*this, AcUFAutor, ACNPJCPF, AultNSU, ANSU);
}

bool TFiscCTe::DistribuicaoDFePorChaveCTe(int, const std::string&, const std::string&) {
  GerarException("Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
  return false;
}

bool TFiscCTe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                          ANumFinal);
  return true;
}

void TFiscCTe::Imprimir() { DACTEAssociado().ImprimirDACTe(nullptr); }

TFiscCTeDACTEClass& TFiscCTe::DACTEAssociado() {
  if (!FDACTE) throw EFiscCTeException("Componente DACTE não associado.");
  return *FDACTE;
}

void TFiscCTe::ImprimirEvento() { DACTEAssociado().ImprimirEVENTO(nullptr); }
void TFiscCTe::ImprimirEventoPDF() { DACTEAssociado().ImprimirEVENTOPDF(nullptr); }
void TFiscCTe::ImprimirInutilizacao() { DACTEAssociado().ImprimirINUTILIZACAO(nullptr); }
void TFiscCTe::ImprimirInutilizacaoPDF() { DACTEAssociado().ImprimirINUTILIZACAOPDF(nullptr); }

std::string TFiscCTe::ProcEventoCTe(const TInfEventoCollectionItem& item) {
  // A registered event already holds its processed document.
  if (item.RetInfEvento.XML.find("<procEventoCTe") != std::string::npos)
    return SemDeclaracao(item.RetInfEvento.XML);
  std::string evento = item.XML;
  if (evento.rfind("<?xml", 0) == 0) {
    const size_t fim = evento.find("?>");
    evento.erase(0, fim == std::string::npos ? evento.size() : fim + 2);
  }
  if (evento.find("<eventoCTe") == std::string::npos || evento.find("Signature") == std::string::npos) return {};
  std::string versao = EventoCTe().Versao;
  if (versao.empty()) versao = VersaoCTeToStr(Configuracoes().Geral().VersaoDF);
  std::string xml = "<procEventoCTe versao=\"" + versao + "\" xmlns=\"" + kNamespaceCTe + "\">" + evento;
  if (!item.RetInfEvento.XML.empty())
    xml += "<retEventoCTe versao=\"" + versao + "\">" + item.RetInfEvento.XML + "</retEventoCTe>";
  return xml + "</procEventoCTe>";
}

bool TFiscCTe::GravarStream(std::string& AStream) {
  if (EventoCTe().XmlEnvio.empty()) {
    // A lot no service has sent carries the settings' layout version.
    if (EventoCTe().Versao.empty()) EventoCTe().Versao = VersaoCTeToStr(Configuracoes().Geral().VersaoDF);
    EventoCTe().GerarXml();
  }
  AStream = EventoCTe().XmlEnvio;
  return true;
}

void TFiscCTe::EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto, const TStrings* sMensagem,
                                 const TStrings* sCC, const TStrings* Anexos, const TStrings* sReplyTo) {
  TStrings anexos;
  if (Anexos)
    for (const auto& a : *Anexos) anexos.Add(a);
  // A sent event goes as filed: the signed event with its answer; one not
  // sent yet, as the lot's request.
  std::string xml = EventoCTe().Evento.Count() > 0 ? ProcEventoCTe(EventoCTe().Evento.GetItem(0)) : std::string();
  if (xml.empty()) GravarStream(xml);
  TFiscCTeDACTEClass& dacte = DACTEAssociado();
  dacte.ImprimirEVENTOPDF(nullptr);
  if (!dacte.ArquivoPDF.empty()) anexos.Add(dacte.ArquivoPDF);
  const std::string id =
      EventoCTe().Evento.Count() > 0 ? RemoverPrefixoChave(EventoCTe().Evento.GetItem(0).InfEvento.Id) : std::string();
  std::istringstream stream(xml);
  EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, id + "-procEventoCTe.xml", sReplyTo, nullptr);
}

}  // namespace quinvo::cte
