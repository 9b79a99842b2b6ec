#include "nfe/events/evento_nfe.h"

#include <cctype>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "nfe/codes/conversao.h"

namespace quinvo::nfe {

using namespace dfe;

namespace {
constexpr const char* kNS = "http://www.portalfiscal.inf.br/nfe";

std::string SoLetrasDigitos(const std::string& s) {
  std::string r;
  for (unsigned char c : s)
    if (std::isalnum(c)) r += static_cast<char>(std::toupper(c));
  return r;
}

bool SemAcentos(TFiscTipoEvento t) {
  switch (t) {
    case teAtorInteressadoNFe: case teCancConcFinanceira: case tePagIntegLibCredPresAdq: case teImporALCZFM:
    case tePerecPerdaRouboFurtoTranspContratFornec: case teFornecNaoRealizPagAntec: case teSolicApropCredPres:
    case teDestItemConsPessoal: case tePerecPerdaRouboFurtoTranspContratAqu:
    case teAceiteDebitoApuracaoNotaCredito: case teImobilizacaoItem: case teSolicApropCredCombustivel:
    case teSolicApropCredBensServicos: case teManifPedTransfCredIBSSucessao: case teManifPedTransfCredCBSSucessao:
    case teAtualizacaoDataPrevisaoEntrega:
      return true;
    default:
      return false;
  }
}

bool Manifestacao(TFiscTipoEvento t) {
  return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento ||
         t == teManifDestOperNaoRealizada;
}
}  // namespace

TEventoNFe::TEventoNFe() : TFiscXmlWriter(nullptr) {}

std::string TEventoNFe::Stamp(TDateTime d, int cUF) const {
  return FiscUtil::DateTime::DateTimeToISOComFuso(d, FiscUtil::DateTime::FusoHorarioDaUF(CodigoUFToUF(cUF), d));
}

bool TEventoNFe::GerarXml() {
  FListaDeAlertas.Clear();
  Document().Clear();
  auto raiz = CreateElement("envEvento");
  raiz->SetNamespace(kNS);
  raiz->SetAttribute("versao", Versao);
  raiz->AppendChild(AddNode(tcInt64, "#1", "idLote", 1, 15, 1, static_cast<long long>(idLote), "Numero do Lote"));
  for (int i = 0; i < Evento.Count(); ++i) raiz->AppendChild(Gerar_Evento(Evento.Items(i)));
  if (Evento.Count() > 20)
    wAlerta("#1", "evento", "", "Número de ocorrências maior que o máximo permitido - Máximo 20");
  Document().SetRoot(std::move(raiz));
  std::string x = Document().Xml();
  size_t d = x.find("?>");
  if (x.rfind("<?xml", 0) == 0 && d != std::string::npos) x.erase(0, d + 2);
  std::string out;
  for (char c : x)
    if (c != '\r' && c != '\n') out += c;
  XmlEnvio = out;
  return true;
}

TFiscXmlNodePtr TEventoNFe::Gerar_Evento(TInfEventoCollectionItem& item) {
  TInfEvento& ev = item.InfEvento;
  std::string seq = ev.nSeqEvento < 10 ? "0" + std::to_string(ev.nSeqEvento) : std::to_string(ev.nSeqEvento);
  ev.id = "ID" + ev.TipoEvento() + RemoverPrefixoChave(ev.chNFe) + seq;
  if (ev.id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
  auto evento = CreateElement("evento");
  evento->SetNamespace(kNS);
  evento->SetAttribute("versao", Versao);
  auto inf = CreateElement("infEvento");
  inf->SetAttribute("Id", ev.id);
  inf->AppendChild(AddNode(tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao()));
  inf->AppendChild(AddNode(tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(ev.tpAmb), "Identificação do Ambiente"));
  std::string doc = SoLetrasDigitos(ev.CNPJ);
  if (doc.empty()) doc = ExtrairCNPJCPFChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  int serie = ExtrairSerieChaveAcesso(RemoverPrefixoChave(ev.chNFe));
  if (doc.size() == 14 && serie >= 910 && serie <= 969 && !Manifestacao(ev.tpEvento)) doc = doc.substr(3);
  if (doc.size() == 14) {
    inf->AppendChild(AddNode(tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)"));
    if (!EhCNPJValido(doc)) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  } else {
    inf->AppendChild(AddNode(tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF"));
    if (!EhCPFValido(doc)) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
  }
  inf->AppendChild(AddNode(tcStr, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe"));
  if (!ValidarChaveAcesso(ev.chNFe)) wAlerta("HP12", "chNFe", "", "Chave de NF-e inválida");
  inf->AppendChild(AddNode(tcStr, "HP13", "dhEvento", 1, 50, 1, Stamp(ev.dhEvento, ev.cOrgao())));
  inf->AppendChild(AddNode(tcInt, "HP14", "tpEvento", 6, 6, 1, ev.TipoEvento()));
  inf->AppendChild(AddNode(tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento));
  inf->AppendChild(AddNode(tcStr, "HP16", "verEvento", 1, 4, 1, Versao.empty() ? ev.versaoEvento : Versao));
  Gerar_DetEvento(inf.get(), ev);
  evento->AppendChild(std::move(inf));
  if (!item.signature.URI.empty()) evento->AppendChild(GerarSignature(item.signature));
  return evento;
}

void TEventoNFe::Gerar_DetEvento(TFiscXmlNode* inf, TInfEvento& ev) {
  if (!EventoSuportado(ev.tpEvento)) return;
  if (SemAcentos(ev.tpEvento)) Opcoes().RetirarAcentos = false;
  const TDetEvento& d = ev.detEvento;
  auto det = CreateElement("detEvento");
  det->SetAttribute("versao", Versao);
  const char* idDesc = "HP19";
  switch (ev.tpEvento) {
    case teCCe: case teCancelamento: case teCancSubst: case teManifDestConfirmacao: case teManifDestCiencia:
    case teManifDestDesconhecimento: case teManifDestOperNaoRealizada: case teCancGenerico:
      break;
    default:
      idDesc = "P19";
  }
  det->AppendChild(AddNode(tcStr, idDesc, "descEvento", 4, 60, 1, ev.DescEvento()));
  auto autor = [&](bool comTpAutor, const char* idVer) {
    det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
    if (comTpAutor) det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, TipoAutorToStr(d.tpAutor)));
    det->AppendChild(AddNode(tcStr, idVer, "verAplic", 1, 20, 1, d.verAplic));
  };
  switch (ev.tpEvento) {
    case teCCe:
      det->AppendChild(AddNode(tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao));
      det->AppendChild(AddNode(tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso()));
      break;
    case teCancelamento:
      det->AppendChild(AddNode(tcStr, "HP20", "nProt", 15, 17, 1, d.nProt));
      det->AppendChild(AddNode(tcStr, "HP21", "xJust", 15, 255, 1, d.xJust));
      break;
    case teCancSubst:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "HP21", "tpAutor", 1, 1, 1, "1"));
      det->AppendChild(AddNode(tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP23", "nProt", 15, 17, 1, d.nProt));
      det->AppendChild(AddNode(tcStr, "HP24", "xJust", 15, 255, 1, d.xJust));
      det->AppendChild(AddNode(tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe"));
      if (!ValidarChaveAcesso(d.chNFeRef)) wAlerta("HP31", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
      break;
    case teManifDestDesconhecimento:
      det->AppendChild(AddNode(tcStr, "HP20", "xJust", 15, 255, 0, d.xJust));
      break;
    case teManifDestOperNaoRealizada:
      det->AppendChild(AddNode(tcStr, "HP20", "xJust", 15, 255, 1, d.xJust));
      break;
    case teCancGenerico:
      det->AppendChild(AddNode(tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor));
      det->AppendChild(AddNode(tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic));
      det->AppendChild(AddNode(tcStr, "HP22", "tpEventoAut", 6, 6, 1, d.tpEventoAut));
      det->AppendChild(AddNode(tcStr, "HP23", "nProtEvento", 15, 17, 1, d.nProtEvento));
      break;
    case tePagIntegLibCredPresAdq:
      autor(true, "P22");
      det->AppendChild(AddNode(tcStr, "P23", "indQuitacao", 1, 1, 1, "1"));
      break;
    case teAtualizacaoDataPrevisaoEntrega:
      autor(true, "P22");
      det->AppendChild(AddNode(tcDat, "P23", "dPrevEntrega", 10, 10, 1, d.dPrevEntrega));
      break;
    case teAceiteDebitoApuracaoNotaCredito: case teManifPedTransfCredIBSSucessao:
    case teManifPedTransfCredCBSSucessao:
      autor(true, "P22");
      det->AppendChild(AddNode(tcStr, "P23", "indAceitacao", 1, 1, 1, IndAceitacaoToStr(d.indAceitacao)));
      break;
    case teSolicApropCredBensServicos: {
      autor(true, "P22");
      auto& lista = const_cast<TDetEvento&>(d).gCredito;
      for (int i = 0; i < lista.Count(); ++i) {
        const auto& c = lista.Items(i);
        auto g = CreateElement("gCredito");
        g->SetAttribute("nItem", std::to_string(c.nItem));
        g->AppendChild(AddNode(tcDe2, "HP25", "vCredIBS", 1, 15, 1, c.vCredIBS));
        g->AppendChild(AddNode(tcDe2, "HP26", "vCredCBS", 1, 15, 1, c.vCredCBS));
        det->AppendChild(std::move(g));
      }
      if (lista.Count() > 990)
        wAlerta("#1", "gCredito", "", "Número de ocorrências maior que o máximo permitido - Máximo 990");
      break;
    }
    default:
      break;
  }
  inf->AppendChild(std::move(det));
}

std::string TEventoNFe::ObterNomeArquivo(TFiscTipoEvento tipo) {
  std::string lote = std::to_string(idLote);
  switch (tipo) {
    case teCCe: return lote + "-cce.xml";
    case teCancelamento: case teCancSubst: return lote + "-can-eve.xml";
    case teManifDestConfirmacao: case teManifDestCiencia: case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
      return lote + "-man-des.xml";
    default:
      break;
  }
  const char* suf = nullptr;
  switch (tipo) {
    case teEPECNFe: suf = "-ped-epec.xml"; break;
    case tePedProrrog1: case tePedProrrog2: suf = "-ped-prorr.xml"; break;
    case teCanPedProrrog1: case teCanPedProrrog2: suf = "-can-prorr.xml"; break;
    case teComprEntregaNFe: suf = "-comp-entr.xml"; break;
    case teCancComprEntregaNFe: suf = "-can-entr.xml"; break;
    case teAtorInteressadoNFe: suf = "-ator-inter.xml"; break;
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
  return Evento.Items(0).InfEvento.chNFe + suf;
}

}  // namespace quinvo::nfe
