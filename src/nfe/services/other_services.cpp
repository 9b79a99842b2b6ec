#include <cctype>
#include <cstdio>
#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/messages/dfe_messages.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_children.h"
#include "nfe/codes/conversions.h"
#include "nfe/services/request_values.h"
#include "nfe/services/web_services.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;

namespace quinvo::nfe {

using namespace dfe;

namespace {
using dfe::filhos::DH;
using dfe::filhos::Filho;
using dfe::filhos::Int;
using dfe::filhos::Txt;
}  // namespace

// ---- number voiding ----

void TNFeInutilizacao::SetJustificativa(const std::string& v) {
  const std::string t = text::Trim(v, " \t\r\n");
  std::string erro;
  if (t.empty())
    erro = "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica";
  else if (text::Utf8Length(t) < 15)  // characters, as the authority counts them
    erro = "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres";
  // A log handler that marks the error handled lets the text through.
  if (!erro.empty()) FOwner.DFe().GerarException(erro);
  FJustificativa = t;
}

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeInutilizacao;
  Layout = TLayOut::LayNfeInutilizacao;
  ArqEnv = "ped-inu";
  ArqResp = "inu";
  ClearVoidingFields(FPConfiguracoesNFe.WebServices().Ambiente, FPConfiguracoesNFe.WebServices().UFCodigo());
  XML_ProcInutNFe.clear();
}

std::string TNFeInutilizacao::GerarId(int cUF, int ano, const std::string& doc, int modelo, int serie, int ini,
                                      int fin) {
  return TinutDFe::GerarId(cUF, ano, doc, modelo, serie, ini, fin);
}

void TNFeInutilizacao::DefinirURL() {
  if (Modelo != 55 && Modelo != 65) throw EFiscNFeException("Modelo Inválido: " + std::to_string(Modelo));
  double ver = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.DFe().LerServicoDeParams(Modelo == 55 ? "NFe" : "NFCe", FPConfiguracoesNFe.WebServices().UF(),
                            FPConfiguracoesNFe.WebServices().Ambiente, LayOutToServico(Layout), ver, URL, Servico,
                            SoapAction);
  VersaoServico = Versao2(ver);
}

void TNFeInutilizacao::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  if (FPConfiguracoesNFe.Geral().VersaoDF >= TVersaoDF::ve400) {
    if (Servico.empty()) Servico = w + "NFeInutilizacao4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeInutilizacaoNF";
  } else if (ServicoAntigoBA(Modelo == 65 ? TModeloDF::moNFCe : TModeloDF::moNFe)) {
    if (Servico.empty()) Servico = w + "NfeInutilizacao";
    SoapAction = Servico + "/NfeInutilizacao";
  } else {
    Servico = w + "NfeInutilizacao2";
    SoapAction = Servico;
  }
}

void TNFeInutilizacao::DefinirDadosMsg() {
  CheckCNPJouCPF(CNPJ);
  TinutDFe w("xmlns=\"" + std::string(kNFeNameSpace) + "\"", "NFe", "nNFIni", "nNFFin");
  w.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  w.cUF = FPConfiguracoesNFe.WebServices().UFCodigo();
  w.ano = Ano;
  w.CNPJ = CNPJ;
  w.modelo = Modelo;
  w.serie = Serie;
  w.nNumIni = NumeroInicial;
  w.nNumFin = NumeroFinal;
  w.xJust = FJustificativa;
  w.Versao = VersaoServico;
  std::string x = w.GerarXML();
  ID = w.ID;
  AssinarXML(x, "inutNFe", "infInut", "Falha ao assinar Inutilização Nota Fiscal Eletrônica ");
  // The voiding prints read the last request and its answer from the component.
  w.XML = DadosMsg;
  FOwner.InutNFe().CopiarDados(w);
}

bool TNFeInutilizacao::TratarResposta() {
  RetWS = ExtrairResposta({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"});
  VerificarSemResposta();
  TRetInutDFe& ret = FOwner.InutNFe().RetInutDFe;
  ret = TRetInutDFe("NFe", "nNFIni", "nNFFin");
  ret.XmlRetorno = RetWS;
  // An answer that cannot be read leaves the fields empty: the call fails on
  // its status, with the (empty) reason as its message.
  ret.LerXml();
  // The authority's answer does not repeat the justification: the voiding
  // prints show the one this request sent.
  if (ret.xJust.empty()) ret.xJust = FJustificativa;
  CopyVoidingAnswer(ret);
  if (cStat == 102 || cStat == 563) {
    XML_ProcInutNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"" + VersaoServico +
                      "\" xmlns=\"" + kNFeNameSpace + "\">" + SemDeclaracaoXml(DadosMsg) + SemDeclaracaoXml(RetWS) +
                      "</ProcInutNFe>";
    auto& a = FPConfiguracoesNFe.Arquivos();
    std::string pasta = a.GetPathInu(a.SepararPorCNPJ ? CNPJ : "", "", Modelo);
    NomeArquivo = (fs::path(pasta) / (RemoverPrefixoChave(ID) + "-procInutNFe.xml")).string();
    if (a.Salvar) GravarArquivoAtomico(NomeArquivo, XML_ProcInutNFe);
  }
  return cStat == 102;
}

std::string TNFeInutilizacao::GerarMsgLog() {
  return "Versão Layout: " + versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) + " \r\nVersão Aplicativo: " +
         verAplic + " \r\nStatus Código: " + std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo +
         " \r\nUF: " + CodigoUFToUF(cUF) + " \r\nRecebimento: " + FormatarDataHora(dhRecbto) + " \r\n";
}

std::string TNFeInutilizacao::GerarPrefixoArquivo() { return RemoverPrefixoChave(ID); }

// ---- taxpayer registry ----

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeCadastro;
  Layout = TLayOut::LayNfeCadastro;
  ArqEnv = "ped-cad";
  ArqResp = "cad";
  ClearRegistryFields();
}

bool TNFeConsultaCadastro::OldRegistryLayout() const { return FPConfiguracoesNFe.Geral().VersaoDF < TVersaoDF::ve400; }

double TNFeConsultaCadastro::RegistryLayoutVersion() const { return VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF); }

// ---- distribution ----

void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stDistDFeInt;
  Layout = TLayOut::LayDistDFeInt;
  ArqEnv = "con-dist-dfe";
  ArqResp = "dist-dfe";
  BodyElement = "nfeDistDFeInteresse";
  HeaderElement.clear();
  auto& a = FPConfiguracoesNFe.Arquivos();
  FRet = std::make_unique<TRetDistDFeInt>(&a, "NFe");
  ListaArqs.clear();
}

void TDistribuicaoDFe::DefinirURL() {
  double ver = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  VersaoServico.clear();
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  std::string k = RemoverPrefixoChave(chNFe);
  std::string prefixo = FOwner.DFe().GetNomeModeloDFe();
  if (k.size() >= 22 && (k.substr(20, 2) == "55" || k.substr(20, 2) == "65"))
    prefixo = k.substr(20, 2) == "55" ? "NFe" : "NFCe";
  FOwner.DFe().LerServicoDeParams(prefixo, "AN", FPConfiguracoesNFe.WebServices().Ambiente, LayOutToServico(Layout), ver,
                            URL, Servico, SoapAction);
  VersaoServico = Versao2(ver);
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  Servico = GetUrlWsdl() + "NFeDistribuicaoDFe";
  SoapAction = Servico + "/nfeDistDFeInteresse";
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  auto trim = [](const std::string& v) { return text::Trim(v); };
  dfe::TDistDFeInt d(VersaoServico, true, "chNFe", "consChNFe", "xmlns=\"" + std::string(kNFeNameSpace) + "\"",
                     "nfeDadosMsg");
  d.tpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  d.cUFAutor = cUFAutor;
  d.CNPJCPF = CNPJCPF;
  d.ultNSU = trim(ultNSU);
  d.NSU = trim(NSU);
  // The key goes into the message as text: its markup characters escaped.
  d.Chave = dfe::texto::EscaparXml(trim(chNFe));
  DadosMsg = d.GerarXML();
}

// The service files the NF-e documents and their events only; the names of
// the other families' schemas are the reader's business.
std::string TDistribuicaoDFe::NomeDoDocumento(const TdocZipCollectionItem& it) {
  switch (it.schema) {
    case schresNFe: return it.resDFe.chDFe + "-resNFe.xml";
    case schresEvento: {
      char seq[16];
      std::snprintf(seq, sizeof seq, "%.2d", it.resEvento.nSeqEvento);
      return dfe::texto::SomenteLetrasENumeros(TipoEventoToStr(it.resEvento.tpEvento) +
                                                  RemoverPrefixoChave(it.resEvento.chDFe) + seq) +
             "-resEventoNFe.xml";
    }
    case schprocNFe: return it.resDFe.chDFe + "-nfe.xml";
    case schprocEventoNFe: return RemoverPrefixoChave(it.procEvento.Id) + "-procEventoNFe.xml";
    default: return {};
  }
}

// The service's folders: with EmissaoPathNFe the document's date (issue,
// else event), without it the current date; no folder for the other
// families' schemas.
std::string TDistribuicaoDFe::GerarPathDistribuicao(const TdocZipCollectionItem& it) const {
  auto& a = FPConfiguracoesNFe.Arquivos();
  TDateTime data{};
  if (a.EmissaoPathNFe) {
    data = it.resDFe.dhEmi;
    if (dfe::texto::EhDataZero(data)) data = it.resEvento.dhEvento;
    if (dfe::texto::EhDataZero(data)) data = it.procEvento.dhEvento;
    if (dfe::texto::EhDataZero(data)) data = TDateTime{};
  }
  switch (it.schema) {
    case schresEvento:
      return a.GetPathDownloadEvento(it.resEvento.tpEvento, it.resDFe.xNome, it.resEvento.CNPJCPF, it.resDFe.IE, data);
    case schprocEventoNFe:
      return a.GetPathDownloadEvento(it.procEvento.tpEvento, it.resDFe.xNome, it.procEvento.CNPJ, it.resDFe.IE, data);
    case schresNFe: case schprocNFe:
      return a.GetPathDownload(it.resDFe.xNome, it.resDFe.CNPJCPF, it.resDFe.IE, data);
    default:
      return {};
  }
}

bool TDistribuicaoDFe::TratarResposta() {
  RetWS = ExtrairResposta({"nfeDistDFeInteresseResult", "nfeResultMsg"});
  VerificarSemResposta();
  FRet->XmlRetorno = RetWS;
  FRet->MaxUnpackedBytes = MaxUnpackedBytes;
  FRet->LerXml();
  auto& a = FPConfiguracoesNFe.Arquivos();
  // A key or Id in the answer that holds a folder part ("../", "/") would
  // write outside the download folder, an empty one over another document:
  // the whole answer is refused before the first document is written.
  if (a.Salvar) {
    try {
      FRet->CheckFileNames();
    } catch (const EFiscDistribuicaoException& e) {
      throw EFiscNFeException(e.what());
    }
  }
  for (auto& it : FRet->docZip) {
    NomeArq.clear();
    if (it.XML.empty()) continue;
    NomeArq = NomeDoDocumento(it);
    if (!a.Salvar || NomeArq.empty()) continue;
    const std::string pasta = GerarPathDistribuicao(it);
    it.NomeArq = pasta.empty() ? NomeArq : (fs::path(pasta) / NomeArq).string();
    ListaArqs.push_back(it.NomeArq);
    bool evento = it.schema == schresEvento || it.schema == schprocEventoNFe;
    if (evento && !a.SalvarEvento) continue;
    GravarArquivoAtomico(it.NomeArq, it.XML);
  }
  Msg = FRet->xMotivo;
  return FRet->cStat == 137 || FRet->cStat == 138;
}

std::string TDistribuicaoDFe::GerarMsgLog() {
  return "Versão Layout: " + FRet->versao + " \r\nAmbiente: " + TipoAmbienteToStr(FRet->tpAmb) +
         " \r\nVersão Aplicativo: " + FRet->verAplic + " \r\nStatus Código: " + std::to_string(FRet->cStat) +
         " \r\nStatus Descrição: " + FRet->xMotivo + " \r\nResposta: " + FormatarDataHora(FRet->dhResp) +
         " \r\nÚltimo NSU: " + FRet->ultNSU + " \r\nMáximo NSU: " + FRet->maxNSU + " \r\n";
}

std::string TDistribuicaoDFe::GerarMsgErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}

}  // namespace quinvo::nfe
