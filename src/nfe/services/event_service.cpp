#include <filesystem>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "nfe/codes/conversions.h"
#include "nfe/services/web_services.h"

namespace fs = std::filesystem;

namespace quinvo::nfe {

using namespace dfe;

namespace {
// The n-th (from 0) "<tag ...>...</tag>" element of a text, tags included.
std::string Elemento(const std::string& x, const std::string& tag, size_t n, size_t from = 0) {
  size_t p = from;
  for (size_t i = 0;; ++i) {
    p = x.find("<" + tag, p);
    while (p != std::string::npos && x[p + 1 + tag.size()] != ' ' && x[p + 1 + tag.size()] != '>')
      p = x.find("<" + tag, p + 1);
    if (p == std::string::npos) return {};
    size_t e = x.find("</" + tag + ">", p);
    if (e == std::string::npos) return {};
    if (i == n) return x.substr(p, e + tag.size() + 3 - p);
    p = e;
  }
}
std::string Conteudo(const std::string& elemento) {
  size_t gt = elemento.find('>'), lt = elemento.rfind("</");
  if (gt == std::string::npos || lt == std::string::npos || lt < gt) return {};
  return elemento.substr(gt + 1, lt - gt - 1);
}
}  // namespace

TNFeEnvEvento::TNFeEnvEvento(IFiscNFe& AOwner, TEventoNFe& AEvento)
    : TNFeWebService(AOwner), FEvento(AEvento), FEventoRetorno(std::make_unique<TRetEventoNFe>()) {}

void TNFeEnvEvento::Clear() {
  TNFeWebService::Clear();
  Status = TStatusFiscNFe::stNFeEvento;
  Layout = TLayOut::LayNFeEvento;
  ArqEnv = "ped-eve";
  ArqResp = "eve";
  cStat = 0;
  xMotivo.clear();
  FCNPJ.clear();
  TpAmb = FPConfiguracoesNFe.WebServices().Ambiente;
  FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL() {
  Layout = TLayOut::LayNFeEvento;
  double ver = VersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF);
  const TInfEvento& ev = FEvento.Evento.Items(0).InfEvento;
  FCNPJ = ev.CNPJ;
  TpAmb = ev.tpAmb;
  FIE = ev.detEvento.IE;
  TModeloDF modelo = ModeloDFDaChave(ev.chNFe);
  std::string uf;
  TLayOut lay;
  auto& g = FPConfiguracoesNFe.Geral();
  if (ev.tpEvento == teEPECNFe && FPConfiguracoesNFe.WebServices().UFCodigo() == 35 &&
      g.ModeloDF() == TModeloDF::moNFCe) {
    AutorizadorDoEvento(teCCe, RemoverPrefixoChave(ev.chNFe), g.FormaEmissao, g.ModeloDF(), uf, lay);
    lay = TLayOut::LayNFCeEPEC;
  } else {
    AutorizadorDoEvento(ev.tpEvento, RemoverPrefixoChave(ev.chNFe), g.FormaEmissao, g.ModeloDF(), uf, lay);
  }
  Layout = lay;
  URL.clear();
  Servico.clear();
  SoapAction.clear();
  FOwner.DFe().LerServicoDeParams(ModeloDFToPrefixo(modelo), uf, TpAmb, LayOutToServico(Layout), ver, URL, Servico,
                            SoapAction);
  VersaoServico = Versao2(ver);
}

void TNFeEnvEvento::DefinirServicoEAction() {
  std::string w = GetUrlWsdl();
  if (FPConfiguracoesNFe.Geral().VersaoDF < TVersaoDF::ve400) {
    Servico = w + "RecepcaoEvento";
    SoapAction = Servico;
  } else {
    if (Servico.empty()) Servico = w + "NFeRecepcaoEvento4";
    if (SoapAction.empty()) SoapAction = Servico + "/nfeRecepcaoEvento";
  }
}

void TNFeEnvEvento::DefinirDadosMsg() {
  TEventoNFe copia;
  copia.idLote = idLote;
  TSchemaNFe schema = TSchemaNFe::schErro;
  for (int i = 0; i < FEvento.Evento.Count(); ++i) {
    const TInfEvento& s = FEvento.Evento.Items(i).InfEvento;
    TInfEvento& d = copia.Evento.New().InfEvento;
    d.tpAmb = TpAmb;
    d.CNPJ = s.CNPJ;
    d.SetcOrgao(s.cOrgao());
    d.chNFe = s.chNFe;
    d.dhEvento = s.dhEvento;
    d.tpEvento = s.tpEvento;
    d.nSeqEvento = s.nSeqEvento;
    d.versaoEvento = s.versaoEvento;
    d.detEvento = s.detEvento;
    d.detEvento.SetxCondUso(s.detEvento.xCondUso());  // through its setter: an unset text gets the default
    schema = SchemaDoEvento(s.tpEvento);
  }
  copia.Versao = VersaoServico;
  ConfigurarOpcoesXmlWriter(copia.Opcoes());
  copia.GerarXml();
  const std::string& x = copia.XmlEnvio;
  size_t p = x.find("<evento ");
  std::string cabecalho = x.substr(0, p);
  std::string assinados;
  for (size_t i = 0;; ++i) {
    std::string bloco = Elemento(x, "evento", i);
    if (bloco.empty()) break;
    try {
      assinados += SemDeclaracaoXml(FOwner.DFe().SSL().Assinar(bloco, "evento", "infEvento"));
    } catch (const std::exception& e) {
      GerarException(std::string("Falha ao assinar o Envio de Evento \r\n") + e.what());
    }
  }
  DadosMsg = cabecalho + assinados + "</envEvento>";
  std::string erro;
  double ver = FOwner.DFe().VersaoStrToFloat(VersaoServico);
  bool valido = FOwner.DFe().SSL().Validar(DadosMsg, FOwner.GerarNomeArqSchema(Layout, ver), erro);
  if (valido && schema != TSchemaNFe::schErro) {
    for (size_t i = 0;; ++i) {
      std::string evento = Elemento(x, "evento", i);
      if (evento.empty()) break;
      // An event written without a detail is checked with an empty one.
      std::string det = Elemento(evento, "detEvento", 0);
      std::string xdet = "<detEvento versao=\"" + VersaoServico + "\" xmlns=\"" + kNFeNameSpace + "\">" +
                         Conteudo(det) + "</detEvento>";
      std::string e2;
      if (!FOwner.DFe().SSL().Validar(xdet, FOwner.GerarNomeArqSchemaEvento(schema, ver), e2))
        GerarException("Falha na validação dos dados do Evento: " + e2);
    }
    for (int i = 0; i < FEvento.Evento.Count() && i < copia.Evento.Count(); ++i)
      FEvento.Evento.Items(i).InfEvento.id = copia.Evento.Items(i).InfEvento.id;
    return;
  }
  if (schema == TSchemaNFe::schErro && erro.empty()) erro = "Schema do Evento não foi definido";
  GerarException("Falha na validação da Mensagem do Evento: " + erro);
}

bool TNFeEnvEvento::TratarResposta() {
  FEvento.idLote = idLote;
  RetWS = ExtrairResposta({"nfeRecepcaoEventoResult", "nfeRecepcaoEventoNFResult", "nfeResultMsg"});
  VerificarSemResposta();
  FEventoRetorno->XmlRetorno = RetWS;
  FEventoRetorno->LerXml();
  cStat = FEventoRetorno->cStat;
  xMotivo = FEventoRetorno->xMotivo;
  Msg = xMotivo;
  TpAmb = FEventoRetorno->tpAmb;
  if (cStat != 128) return false;
  auto& arq = FPConfiguracoesNFe.Arquivos();
  for (int i = 0; i < FEvento.Evento.Count(); ++i) {
    auto& item = FEvento.Evento.Items(i);
    for (int j = 0; j < FEventoRetorno->retEvento.Count(); ++j) {
      TRetInfEvento& r = FEventoRetorno->retEvento.Items(j).RetInfEvento;
      if (r.chNFe != item.InfEvento.chNFe) continue;
      item.RetInfEvento.tpAmb = r.tpAmb;
      item.RetInfEvento.nProt = r.nProt;
      item.RetInfEvento.dhRegEvento = r.dhRegEvento;
      item.RetInfEvento.cStat = r.cStat;
      item.RetInfEvento.xMotivo = r.xMotivo;
      if (r.cStat == 135 || r.cStat == 136 || r.cStat == 155) {
        std::string versao = FOwner.LerVersaoDeParams(TLayOut::LayNFeEvento);
        std::string evento = Elemento(DadosMsg, "evento", static_cast<size_t>(i));
        std::string inf = Elemento(evento, "infEvento", 0);
        std::string sig = Conteudo(Elemento(evento, "Signature", 0));
        // The result's own infEvento, taken from the answer in the order of the results.
        std::string infRet = Elemento(RetWS, "infEvento", static_cast<size_t>(j));
        std::string texto = "<procEventoNFe versao=\"" + versao + "\" xmlns=\"" + kNFeNameSpace +
                            "\"><evento versao=\"" + versao + "\">" + inf +
                            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" + sig +
                            "</Signature></evento><retEvento versao=\"" + versao + "\">" + infRet +
                            "</retEvento></procEventoNFe>";
        if (arq.SalvarEvento) {
          std::string nome = RemoverPrefixoChave(item.InfEvento.id) + "-procEventoNFe.xml";
          if (!NomeArquivoSeguro(nome)) throw EFiscNFeException("Nome de arquivo de evento inválido: " + nome);
          std::string pasta = arq.GetPathEvento(FEvento.Evento.Items(0).InfEvento.tpEvento, FCNPJ, FIE);
          std::string cheio = (fs::path(pasta) / nome).string();
          GravarArquivoAtomico(cheio, texto);
          r.NomeArquivo = cheio;
          item.RetInfEvento.NomeArquivo = cheio;
        }
        if (texto.rfind("<?xml", 0) != 0) texto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + texto;
        r.XML = texto;
        item.RetInfEvento.XML = texto;
      }
      break;
    }
  }
  return true;
}

std::string TNFeEnvEvento::GerarMsgLog() {
  std::string s = "Versão Layout: " + FEventoRetorno->versao + " \r\nAmbiente: " + TipoAmbienteToStr(TpAmb) +
                  " \r\nVersão Aplicativo: " + FEventoRetorno->verAplic + " \r\nStatus Código: " +
                  std::to_string(cStat) + " \r\nStatus Descrição: " + xMotivo + " \r\n";
  if (FEventoRetorno->retEvento.Count() > 0)
    s += "Recebimento: " + FormatarDataHora(FEventoRetorno->retEvento.Items(0).RetInfEvento.dhRegEvento) + " \r\n";
  return s;
}

}  // namespace quinvo::nfe
