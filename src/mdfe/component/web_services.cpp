#include "mdfe/component/web_services.h"

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/fiscal_text.h"
#include "mdfe/component/fisc_mdfe.h"
#include "nfe/model/proc_dfe.h"
#include "nfe/services/web_services.h"
#include "nfse/national/packing.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace quinvo::mdfe {

using namespace quinvo::dfe;
namespace tx = quinvo::dfe::texto;

namespace {

std::string Versao2(double v) { return number::FixedBinary(v, 2); }

std::string SemDeclaracao(const std::string& x) { return nfe::SemDeclaracaoXml(x); }

TManifesto* ManifestoDaChave(TManifestos& lista, const std::string& chave) {
  const std::string k = RemoverPrefixoChave(chave);
  for (int i = 0; i < lista.Count(); ++i)
    if (lista[i].NumID() == k) return &lista[i];
  return nullptr;
}

// Puts an authorisation protocol into its manifest: the protocol fields, the
// mdfeProc text and, as the settings ask, its file.
void AnexarProtocolo(TFiscMDFe& owner, TManifesto& m, const nfe::TProcDFe& prot, dfe::TFiscTipoAmbiente tpAmb,
                     const std::string& verAplic, const std::string& versao, const std::string& protXml) {
  auto& c = owner.Configuracoes();
  if (c.Geral().ValidarDigest && !prot.digVal.empty() && prot.digVal != m.MDFe().signature.DigestValue)
    throw EFiscMDFeException("DigestValue do documento " + m.NumID() + " não confere.");
  auto& p = m.MDFe().procMDFe;
  p.cStat = prot.cStat;
  p.nProt = prot.nProt;
  p.digVal = prot.digVal;
  p.xMotivo = prot.xMotivo;
  p.chDFe = prot.chDFe;
  p.dhRecbto = prot.dhRecbto;
  p.tpAmb = tpAmb;
  p.verAplic = verAplic;
  nfe::TProcDFe proc(versao, std::string("xmlns=\"") + kNamespaceMDFe + "\"", "mdfeProc", "MDFe");
  proc.XML_DFe = SemDeclaracao(m.XMLAssinado());
  proc.XML_prot = protXml;
  m.SetXMLOriginal(proc.GerarXML());
  auto& a = c.Arquivos();
  if (a.Salvar && (!a.SalvarApenasMDFeProcessados || m.Processado())) {
    bool regravado = false;
    if (!m.NomeArq.empty() && std::filesystem::exists(m.NomeArq)) {
      owner.Gravar(m.NomeArq, m.XMLOriginal());
      regravado = true;
    }
    if (!regravado || m.CalcularNomeArquivoCompleto() != m.NomeArq) m.GravarXML();
  }
}

}  // namespace

// ---- base ----

TMDFeWebService::TMDFeWebService(TFiscMDFe& AOwner) : TDFeWebService(AOwner), FOwner(AOwner) {
  HeaderElement = "mdfeCabecMsg";
  BodyElement = "mdfeDadosMsg";
}

void TMDFeWebService::Clear() {
  TDFeWebService::Clear();
  Status = stMDFeIdle;
  FOwner.SSL().UseCertificateHTTP = true;
}

void TMDFeWebService::InicializarServico() {
  TDFeWebService::InicializarServico();
  FOwner.SetStatus(Status);
}

void TMDFeWebService::DefinirURL() {
  double v = 0;
  VersaoServico.clear();
  URL.clear();
  FOwner.LerServicoDeParams(Layout, v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeWebService::FinalizarServico() {
  TDFeWebService::FinalizarServico();
  FOwner.SetStatus(stMDFeIdle);
}

std::string TMDFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico.empty()) VersaoServico = FOwner.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TMDFeWebService::DefinirNomes(const std::string& servico, const std::string& acao) {
  Servico = FOwner.GetNameSpaceURI() + "/wsdl/" + servico;
  SoapAction = Servico + acao;
}

std::string TMDFeWebService::Resposta(const std::vector<std::string>& nomes) const {
  return nfe::ExtrairElementoSoap(RetornoWS, nomes);
}

// ---- reception ----

TMDFeRecepcao::TMDFeRecepcao(TFiscMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos) {}

void TMDFeRecepcao::Clear() {
  TMDFeWebService::Clear();
  Status = stMDFeRecepcao;
  Layout = LayMDFeRecepcaoSinc;
  ArqEnv = "env-lot";
  ArqResp = "pro-lot";
  Recibo.clear();
  versao.clear();
  verAplic.clear();
  xMotivo.clear();
  Protocolo.clear();
  cStat = cUF = 0;
  dhRecbto = {};
  FRetorno = std::make_unique<TRetConsSitMDFe>();
}

void TMDFeRecepcao::InicializarServico() {
  Sincrono = true;
  VersaoDF = FManifestos.Count() > 0
                 ? (FManifestos[0].MDFe().infMDFe.versao == 3 ? ve300 : ve100)
                 : FOwner.Configuracoes().Geral().VersaoDF;
  TMDFeWebService::InicializarServico();
}

void TMDFeRecepcao::DefinirURL() {
  auto& ws = FOwner.Configuracoes().WebServices();
  cUF = FManifestos.Count() > 0 ? FManifestos[0].MDFe().Ide.cUF : ws.UFCodigo();
  if (FManifestos.Count() > 0 && FManifestos[0].MDFe().Ide.tpAmb != ws.Ambiente)
    throw EFiscMDFeException(
        "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  TpAmb = ws.Ambiente;
  double v = VersaoMDFeToDbl(VersaoDF);
  URL.clear();
  FOwner.LerServicoDeParams(FOwner.GetNomeModeloDFe(), CodigoUFToUF(cUF), TpAmb, LayOutMDFeToServico(Layout), v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeRecepcao::DefinirServicoEAction() { DefinirNomes("MDFeRecepcaoSinc", "/mdfeRecepcao"); }

void TMDFeRecepcao::DefinirDadosMsg() {
  if (FManifestos.Count() > 1) {
    GerarException("ERRO: Conjunto de MDF-e transmitidos (máximo de 1 MDF-e) excedido. Quantidade atual: " +
                   std::to_string(FManifestos.Count()));
    // Handled by the log: the manifests are still not sent.
    throw EFiscMDFeException("Conjunto de MDF-e transmitidos excedido");
  }
  MsgUnZip.clear();
  if (FManifestos.Count() == 1) {
    const std::string& x = FManifestos[0].XMLAssinado();
    const size_t b = x.find("<MDFe");
    const size_t e = x.find("</MDFe>", b == std::string::npos ? 0 : b);
    if (b != std::string::npos && e != std::string::npos) MsgUnZip = x.substr(b, e + 7 - b);
  }
  DadosMsg = nfse::CompactarGZipBase64(MsgUnZip);
  if (DadosMsg.size() > 2048u * 1024u) {
    const std::string msg = "Tamanho do XML de Dados superior a 2048 Kbytes. Tamanho atual: " +
                            std::to_string(DadosMsg.size() / 1024) + " Kbytes";
    GerarException(msg);
    throw EFiscMDFeException(msg);
  }
  Recibo.clear();
}

bool TMDFeRecepcao::TratarResposta() {
  RetWS = Resposta({"mdfeRecepcaoLoteResult", "mdfeRecepcaoResult"});
  std::string texto = RetWS;
  if (text::LowerAscii(texto).find("retmdfe") != std::string::npos) {
    std::string baixo = text::LowerAscii(texto);
    for (size_t p = baixo.find("retmdfe"); p != std::string::npos; p = baixo.find("retmdfe", p + 14)) {
      texto.replace(p, 7, "retConsSitMDFe");
      baixo.replace(p, 7, "retconssitmdfe");
    }
  }
  FRetorno->XmlRetorno = texto;
  FRetorno->LerXml();
  const auto& r = *FRetorno;
  const auto& prot = r.protMDFe;
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cUF = r.cUF;
  dhRecbto = prot.dhRecbto;
  cStat = prot.cStat > 0 ? prot.cStat : r.cStat;
  xMotivo = !prot.xMotivo.empty() ? prot.xMotivo : r.xMotivo;
  Msg = xMotivo;
  if (!(r.cStat == 100 && TFiscMDFe::cStatProcessado(prot.cStat))) return false;
  Protocolo = prot.nProt;
  if (TManifesto* m = ManifestoDaChave(FManifestos, prot.chDFe))
    AnexarProtocolo(FOwner, *m, prot, r.tpAmb, r.verAplic, VersaoServico, r.XMLprotMDFe);
  return true;
}

std::string TMDFeRecepcao::GerarMsgLog() {
  const auto& r = *FRetorno;
  return "Versão Layout: " + r.versao + " \r\nAmbiente: " + TipoAmbienteToStr(r.tpAmb) +
         " \r\nVersão Aplicativo: " + r.verAplic + " \r\nStatus Código: " + std::to_string(r.cStat) +
         " \r\nStatus Descrição: " + r.xMotivo + " \r\nUF: " + CodigoUFToUF(r.cUF) + " \r\ndhRecbto: " +
         nfe::FormatarDataHora(r.protMDFe.dhRecbto) + " \r\nchMDFe: " + r.chMDFe + " \r\n";
}

// ---- situation query ----

TMDFeConsulta::TMDFeConsulta(TFiscMDFe& AOwner, TManifestos& AManifestos)
    : TMDFeWebService(AOwner), FManifestos(AManifestos) {}

void TMDFeConsulta::Clear() {
  TMDFeWebService::Clear();
  Status = stMDFeConsulta;
  Layout = LayMDFeConsulta;
  ArqEnv = "ped-sit";
  ArqResp = "sit";
  Protocolo.clear();
  versao.clear();
  verAplic.clear();
  XMotivo.clear();
  cStat = cUF = 0;
  DhRecbto = {};
}

void TMDFeConsulta::DefinirURL() {
  const std::string chave = RemoverPrefixoChave(MDFeChave);
  if (!ValidarChaveAcesso(chave)) throw EFiscMDFeException("Chave Inválida: " + MDFeChave);
  auto& ws = FOwner.Configuracoes().WebServices();
  TpAmb = ws.Ambiente;
  double v = VersaoMDFeToDbl(FOwner.Configuracoes().Geral().VersaoDF);
  URL.clear();
  FOwner.LerServicoDeParams(FOwner.GetNomeModeloDFe(), CodigoUFToUF(ExtrairUFChaveAcesso(chave)), TpAmb,
                            LayOutMDFeToServico(Layout), v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeConsulta::DefinirServicoEAction() { DefinirNomes("MDFeConsulta", "/mdfeConsultaMDF"); }

std::string TMDFeConsulta::GerarUFSoap() {
  return "<cUF>" + std::to_string(ExtrairUFChaveAcesso(RemoverPrefixoChave(MDFeChave))) + "</cUF>";
}

std::string TMDFeConsulta::GerarPrefixoArquivo() { return RemoverPrefixoChave(MDFeChave); }

void TMDFeConsulta::DefinirDadosMsg() {
  TConsSitMDFe c;
  c.tpAmb = TpAmb;
  c.chMDFe = RemoverPrefixoChave(MDFeChave);
  c.Versao = VersaoServico;
  DadosMsg = c.GerarXML();
}

bool TMDFeConsulta::TratarResposta() {
  RetWS = Resposta({"mdfeConsultaMDFResult"});
  TRetConsSitMDFe r(VersaoServico);
  r.XmlRetorno = RetWS;
  r.LerXml();
  versao = r.versao;
  TpAmb = r.tpAmb;
  verAplic = r.verAplic;
  cStat = r.cStat;
  XMotivo = r.xMotivo;
  cUF = r.cUF;
  Msg = XMotivo;
  Protocolo = r.protMDFe.nProt;
  DhRecbto = r.protMDFe.dhRecbto;
  if (TManifesto* m = ManifestoDaChave(FManifestos, MDFeChave); m && !r.protMDFe.nProt.empty()) {
    auto& p = m->MDFe().procMDFe;
    p.tpAmb = r.protMDFe.tpAmb;
    p.verAplic = r.protMDFe.verAplic;
    p.chDFe = r.protMDFe.chDFe;
    p.dhRecbto = r.protMDFe.dhRecbto;
    p.nProt = r.protMDFe.nProt;
    p.digVal = r.protMDFe.digVal;
    p.cStat = r.protMDFe.cStat;
    p.xMotivo = r.protMDFe.xMotivo;
  }
  return cStat == 100 || cStat == 101 || cStat == 132;
}

// ---- events ----

TMDFeEnvEvento::TMDFeEnvEvento(TFiscMDFe& AOwner, TEventoMDFe& AEvento) : TMDFeWebService(AOwner), FEvento(AEvento) {}

void TMDFeEnvEvento::Clear() {
  TMDFeWebService::Clear();
  Status = stMDFeEvento;
  Layout = LayMDFeEvento;
  ArqEnv = "ped-eve";
  ArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  EventoRetorno = TRetEventoMDFe{};
}

void TMDFeEnvEvento::DefinirURL() {
  auto& ws = FOwner.Configuracoes().WebServices();
  std::string uf = ws.UF();
  if (FEvento.Evento.Count() > 0) {
    const int orgao = FEvento.Evento[0].InfEvento.cOrgao();
    if (orgao > 0) uf = CodigoUFToUF(orgao);
  }
  double v = VersaoMDFeToDbl(FOwner.Configuracoes().Geral().VersaoDF);
  URL.clear();
  FOwner.LerServicoDeParams(FOwner.GetNomeModeloDFe(), uf, ws.Ambiente, LayOutMDFeToServico(Layout), v, URL);
  VersaoServico = Versao2(v);
}

void TMDFeEnvEvento::DefinirServicoEAction() { DefinirNomes("MDFeRecepcaoEvento", "/mdfeRecepcaoEvento"); }

void TMDFeEnvEvento::DefinirDadosMsg() {
  TEventoMDFe w;
  w.idLote = idLote;
  w.Versao = VersaoServico;
  ConfigurarOpcoesXmlWriter(w.Opcoes());
  w.SetEvento(FEvento.Evento);
  w.GerarXml();
  FEvento.Evento[0].InfEvento.Id = w.Evento[0].InfEvento.Id;
  const std::string assinado = FOwner.SSL().Assinar(w.XmlEnvio, "eventoMDFe", "infEvento");
  std::string erro;
  const double versao = tx::EhBranco(VersaoServico) ? 3 : std::stod(VersaoServico);
  if (!FOwner.SSL().Validar(assinado, FOwner.GerarNomeArqSchema(Layout, versao), erro))
    throw EFiscMDFeException("Falha na validação dos dados do Evento: " + erro);
  DadosMsg = SemDeclaracao(assinado);
  FEvento.XmlEnvio = DadosMsg;
}

bool TMDFeEnvEvento::TratarResposta() {
  RetWS = Resposta({"mdfeRecepcaoEventoResult"});
  EventoRetorno.XmlRetorno = RetWS;
  EventoRetorno.LerXml();
  cStat = EventoRetorno.cStat;
  xMotivo = EventoRetorno.xMotivo;
  Msg = xMotivo;
  const bool ok = cStat == 135 || cStat == 136;
  if (EventoRetorno.retEvento.Count() > 0 && FEvento.Evento.Count() > 0) {
    auto& item = FEvento.Evento[0];
    item.RetInfEvento = EventoRetorno.retEvento[0].RetInfEvento;
    if (ok) {
      // The processed event: the signed request and the answer together.
      std::string proc = std::string("<procEventoMDFe xmlns=\"") + kNamespaceMDFe + "\" versao=\"" + VersaoServico +
                         "\">" + FEvento.XmlEnvio + SemDeclaracao(RetWS) + "</procEventoMDFe>";
      item.RetInfEvento.XML = proc;
      auto& a = FOwner.Configuracoes().Arquivos();
      if (a.SalvarEvento) {
        const auto& ev = item.InfEvento;
        const std::string pasta =
            a.GetPathEvento(ev.tpEvento, ev.CNPJCPF, {}, ev.dhEvento);
        const std::string nome = RemoverPrefixoChave(ev.Id) + "-procEventoMDFe.xml";
        item.RetInfEvento.NomeArquivo = (std::filesystem::path(pasta) / nome).string();
        FOwner.Gravar(nome, proc, pasta);
      }
    }
  }
  return ok;
}

// ---- the set ----

TWebServices::TWebServices(TFiscMDFe& AOwner)
    : Enviar(AOwner, AOwner.Manifestos()),
      Consulta(AOwner, AOwner.Manifestos()),
      EnvEvento(AOwner, AOwner.EventoMDFe()) {}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono) {
  Enviar.Lote = tx::TrimFisc(ALote);
  Enviar.Sincrono = ASincrono;
  return Enviar.Executar();
}

}  // namespace quinvo::mdfe
