#include "cte/events/event_cte.h"

#include <cstdio>
#include <cstdlib>

#include "cte/xml/cte_reader.h"
#include "cte/xml/cte_writer.h"

#include <span>

#include "dfe/base/access_key.h"
#include "dfe/base/code_checks.h"
#include "dfe/states/time_zone.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_children.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/text.h"

namespace quinvo::cte {

using namespace dfe;
namespace g = dfe::grupo;
using dfe::FiscUtil::DateTime::DateTimeToISOSemFuso;
using dfe::FiscUtil::DateTime::FusoHorarioDaUF;

namespace {

using XNode = TFiscXmlNode;

constexpr char kCondUso[] =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a prestacao "
    "de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor "
    "do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor da prestacao;II - a "
    "correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatario;III - a "
    "data de emissao ou de saida.";

// The descEvento written and the printed description of each type.
struct TDescricao {
  TFiscTipoEvento tipo;
  const char* descEvento;
  const char* impresso;  // nullptr: the same text
};
constexpr TDescricao kDescricoes[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", nullptr},
    {teEPECNFe, "EPEC", nullptr},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teAutCteComplementar, "Autorizado CTe Complementar", nullptr},
    {teCancCteComplementar, "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", nullptr},
    {teCancPrestDesacordo, "Cancelamento Prestacao do Servico em Desacordo", nullptr},
    {teInsucessoEntregaCTe, "Insucesso na Entrega do CT-e", nullptr},
    {teCancInsucessoEntregaCTe, "Cancelamento do Insucesso de Entrega do CT-e", nullptr},
    {teSolicApropCredPres, "Apropriacao Credito Presumido", nullptr},
    {teVinculoPgto, "Vinculacao do Pagamento", nullptr},
    {teCancVinculoPgto, "Cancelamento da vinculacao do pagamento", nullptr},
    {teSolicEstornoApropCredPres, "Estorno da Apropriacao do Credito Presumido", nullptr},
};
const TDescricao* DescricaoDe(TFiscTipoEvento t) {
  for (const auto& d : kDescricoes)
    if (d.tipo == t) return &d;
  return nullptr;
}

using dfe::tcStr;
using g::Campo;
using g::TCampo;

// ---- the detail groups, described once ----
constexpr TCampo kCanc[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
};
// The taker, modal and route of the contingency declaration are written by
// hand after these.
constexpr TCampo kEPEC[] = {
    Campo<&TDetEvento::xJust>(tcStr, "EP04", "xJust", 15, 255, 1, ""),
    Campo<&TDetEvento::vICMS>(dfe::tcDe2, "EP05", "vICMS", 1, 15, 1, "Valor do ICMS"),
    Campo<&TDetEvento::vICMSST>(dfe::tcDe2, "EP05", "vICMSST", 1, 15, 1, "Valor do ICMS"),
    Campo<&TDetEvento::vTPrest>(dfe::tcDe2, "EP06", "vTPrest", 1, 15, 1, "Valor total da prestação do serviço"),
    Campo<&TDetEvento::vCarga>(dfe::tcDe2, "EP07", "vCarga", 1, 15, 1, "Valor total da mercadoria"),
};
constexpr TCampo kRegMultimodal[] = {
    Campo<&TDetEvento::xRegistro>(tcStr, "EP03", "xRegistro", 15, 1000, 1, ""),
    Campo<&TDetEvento::nDoc>(tcStr, "EP04", "nDoc", 1, 43, 0, ""),
};
// indDesacordoOper, fixed "1", is written before xObs by hand.
constexpr TCampo kPrestDesacordo[] = {
    Campo<&TDetEvento::xOBS>(tcStr, "EP04", "xObs", 15, 255, 1, ""),
};
constexpr TCampo kCancPrestDesacordo[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProtEvPrestDes", 1, 15, 1, ""),
};
constexpr TCampo kCancCE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "IP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtCE>(tcStr, "IP04", "nProtCE", 15, 15, 1, ""),
};
constexpr TCampo kCancIE[] = {
    Campo<&TDetEvento::nProt>(tcStr, "IP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtIE>(tcStr, "IP04", "nProtIE", 15, 15, 1, ""),
};
constexpr TCampo kProtocolo[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
};
constexpr TCampo kCancVincPgto[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP03", "nProt", 15, 15, 1, ""),
    Campo<&TDetEvento::nProtVincPgto>(tcStr, "EP04", "nProtVincPgto", 15, 15, 1, ""),
};
constexpr TCampo kEstornoCredPres[] = {
    Campo<&TDetEvento::nProt>(tcStr, "EP02", "nProt", 1, 15, 1, ""),
    Campo<&TDetEvento::nProtApropCredPres>(tcStr, "EP03", "nProtApropCredPres", 1, 15, 1, ""),
    Campo<&TDetEvento::idEvento>(tcStr, "EP04", "idEvento", 1, 53, 1, ""),
    Campo<&TDetEvento::vCredPresIBS>(dfe::tcDe2, "EP05", "vCredPresIBS", 1, 15, 1, ""),
    Campo<&TDetEvento::vCredPresCBS>(dfe::tcDe2, "EP06", "vCredPresCBS", 1, 15, 1, ""),
};
constexpr TCampo kCorrecao[] = {
    Campo<&TInfCorrecaoCollectionItem::grupoAlterado>(tcStr, "EP04", "grupoAlterado", 1, 20, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::campoAlterado>(tcStr, "EP05", "campoAlterado", 1, 20, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::valorAlterado>(tcStr, "EP06", "valorAlterado", 1, 500, 1, ""),
    Campo<&TInfCorrecaoCollectionItem::nroItemAlterado>(dfe::tcInt, "EP07", "nroItemAlterado", 2, 2, 0, ""),
};
constexpr TCampo kPgto[] = {
    Campo<&Tpgto::tpMeioPgto>(tcStr, "#44", "tpMeioPgto", 2, 2, 1, "Meio de pagamento utilizado"),
    Campo<&Tpgto::CNPJReceb>(tcStr, "#44", "CNPJReceb", 14, 14, 1, "CNPJ do recebedor do pagamento"),
    Campo<&Tpgto::CNPJBasePSP>(tcStr, "#44", "CNPJBasePSP", 8, 8, 1, "CNPJ base da instituição financeira"),
};

// Each event type with its group: the element, the ID and size of its
// descEvento, its plain fields; the correction letter and the payment link
// add their lists and sub-groups by hand.
struct TGrupoEvento {
  TFiscTipoEvento tipo;
  const char* grupo;
  const char* idDesc;
  int maxDesc;
  std::span<const TCampo> campos;
};
const TGrupoEvento kGrupos[] = {
    {teCCe, "evCCeCTe", "HP19", 60, {}},
    {teCancelamento, "evCancCTe", "EP02", 60, kCanc},
    {teEPEC, "evEPECCTe", "EP02", 60, kEPEC},
    {teMultiModal, "evRegMultimodal", "HP19", 60, kRegMultimodal},
    {tePrestDesacordo, "evPrestDesacordo", "EP02", 60, kPrestDesacordo},
    {teCancPrestDesacordo, "evCancPrestDesacordo", "EP02", 60, kCancPrestDesacordo},
    {teCancComprEntrega, "evCancCECTe", "IP02", 60, kCancCE},
    {teCancInsucessoEntregaCTe, "evCancIECTe", "IP02", 60, kCancIE},
    {teVinculoPgto, "evVincPgto", "EP02", 60, kProtocolo},
    {teCancVinculoPgto, "evCancVincPgto", "EP02", 60, kCancVincPgto},
    {teSolicEstornoApropCredPres, "evEstornoApropCredPres", "EP01", 44, kEstornoCredPres},
};
const TGrupoEvento* GrupoDe(TFiscTipoEvento t) {
  for (const auto& gr : kGrupos)
    if (gr.tipo == t) return &gr;
  return nullptr;
}

}  // namespace

void TDetEvento::SetxCondUso(const std::string&) { FxCondUso = kCondUso; }

int TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  if (chCTe.size() >= 2 && std::isdigit(static_cast<unsigned char>(chCTe[0])) &&
      std::isdigit(static_cast<unsigned char>(chCTe[1])))
    return std::stoi(chCTe.substr(0, 2));
  return 0;
}

std::string TInfEvento::DescEvento() const {
  const TDescricao* d = DescricaoDe(tpEvento);
  return d ? d->descEvento : "";
}

std::string TInfEvento::TipoEvento() const {
  try {
    return TipoEventoToStr(tpEvento);
  } catch (const std::exception&) {
    return {};
  }
}

std::string TInfEvento::DescricaoTipoEvento(TFiscTipoEvento tipo) {
  const TDescricao* d = DescricaoDe(tipo);
  if (!d) return "Não Definido";
  return d->impresso ? d->impresso : d->descEvento;
}

// ---- the request ----

bool TEventoCTe::GerarXml() {
  bool ok = false;
  VersaoDF = StrToVersaoCTe(ok, Versao);
  ListaDeAlertas().Clear();
  Document().Clear();
  auto raiz = Document().CreateElement("eventoCTe", kNamespaceCTe);
  raiz->SetAttribute("versao", Versao);
  if (Evento.Count() > 0) {
    TInfEventoCollectionItem& item = Evento.GetItem(0);
    TInfEvento& e = item.InfEvento;
    char seq[8];
    std::snprintf(seq, sizeof seq, VersaoDF == ve400 ? "%.3d" : "%.2d", e.nSeqEvento);
    e.Id = "ID" + e.TipoEvento() + RemoverPrefixoChave(e.chCTe) + seq;
    if (e.Id.size() < 54) wAlerta("HP07", "ID", "", "ID de Evento inválido");
    auto inf = Document().CreateElement("infEvento");
    inf->SetAttribute("Id", e.Id);
    XNode* n = inf.get();
    EscreverCampo(n, tcInt, "HP08", "cOrgao", 1, 2, 1, e.cOrgao());
    EscreverCampo(n, tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteToStr(e.tpAmb), "Identificação do Ambiente");
    std::string doc = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(e.CNPJ));
    if (doc.empty()) doc = ExtrairCNPJCPFChaveAcesso(e.chCTe);
    if (doc.size() == 14) {
      EscreverCampo(n, tcStr, "HP10", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
      if (!ValidarCNPJFisc(doc).empty()) wAlerta("HP10", "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
    } else {
      EscreverCampo(n, tcStr, "HP11", "CPF", 11, 11, 1, doc, "CPF");
      if (!ValidarCPFFisc(doc).empty()) wAlerta("HP11", "CPF", "CPF", "Conteúdo inválido");
    }
    EscreverCampo(n, tcStr, "HP12", "chCTe", 44, 44, 1, e.chCTe, "Chave do DFe");
    if (!ValidarChaveAcesso(e.chCTe)) wAlerta("HP12", "chCTe", "", "Chave de CT-e inválida");
    int orgao = e.cOrgao();
    const std::string uf = orgao == 90 || orgao == 91 ? "DF" : CodigoUFToUF(orgao);
    EscreverCampo(n, tcStr, "HP13", "dhEvento", 1, 50, 1,
                  DateTimeToISOSemFuso(e.dhEvento) + FusoHorarioDaUF(uf, e.dhEvento));
    EscreverCampo(n, tcInt, "HP14", "tpEvento", 6, 6, 1, e.TipoEvento());
    EscreverCampo(n, tcInt, "HP15", "nSeqEvento", 1, 2, 1, e.nSeqEvento);
    auto det = Document().CreateElement("detEvento");
    det->SetAttribute("versaoEvento", Versao);
    if (const TGrupoEvento* gr = GrupoDe(e.tpEvento)) {
      const TDetEvento& d = e.detEvento;
      auto grupo = Document().CreateElement(gr->grupo);
      XNode* x = grupo.get();
      EscreverCampo(x, tcStr, gr->idDesc, "descEvento", 4, gr->maxDesc, 1, e.DescEvento());
      if (e.tpEvento == tePrestDesacordo) EscreverCampo(x, tcStr, "EP03", "indDesacordoOper", 1, 1, 1, "1");
      g::EscreverCampos(*this, x, gr->campos, &d, 0);
      if (e.tpEvento == teCCe) {
        for (const auto& c : d.infCorrecao) {
          auto ic = Document().CreateElement("infCorrecao");
          g::Escrever(*this, ic.get(), kCorrecao, c);
          x->AppendChild(std::move(ic));
        }
        if (d.infCorrecao.Count() > 990)
          wAlerta("#1", "infCorrecao", "", "Número de ocorrências maior que o máximo permitido - Máximo 990");
        EscreverCampo(x, tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
      }
      if (e.tpEvento == teEPEC) {
        auto tm = Document().CreateElement(VersaoDF == ve200 ? "toma04" : "toma4");
        XNode* t = tm.get();
        EscreverCampo(t, tcStr, "EP09", "toma", 1, 1, 1, TomadorToStr(d.toma), "Tomador do Serviço");
        EscreverCampo(t, tcStr, "EP10", "UF", 2, 2, 1, d.UF, "Sigla da UF");
        if (!EhUFValida(d.UF)) wAlerta("EP10", "UF", "Sigla da UF", "Conteúdo inválido");
        t->AppendChild(AddNodeCNPJCPF("EP11", "EP12", d.CNPJCPF, true, true));
        if (!d.IE.empty()) {
          const bool isento = text::Trim(d.IE, " ") == "ISENTO";
          EscreverCampo(t, tcStr, "EP13", "IE", 0, 14, 0, isento ? std::string("ISENTO") : text::OnlyDigits(d.IE),
                        "Inscrição Estadual");
          if (!EhIEValida(d.IE, d.UF)) wAlerta("EP13", "IE", "Inscrição Estadual", "Conteúdo inválido");
        }
        x->AppendChild(std::move(tm));
        EscreverCampo(x, tcStr, "EP14", "modal", 2, 2, 1, ModalToStr(d.modal), "Tipo de Modal");
        EscreverCampo(x, tcStr, "EP15", "UFIni", 2, 2, 1, d.UFIni, "Sigla da UF");
        if (!EhUFValida(d.UFIni)) wAlerta("EP15", "UFIni", "Sigla da UF", "Conteúdo inválido");
        EscreverCampo(x, tcStr, "EP16", "UFFim", 2, 2, 1, d.UFFim, "Sigla da UF");
        if (!EhUFValida(d.UFFim)) wAlerta("EP16", "UFFim", "Sigla da UF", "Conteúdo inválido");
        if (VersaoDF != ve200) {
          EscreverCampo(x, tcStr, "EP17", "tpCTe", 1, 1, 1, "0", "Tipo do Conhecimento");
          EscreverCampo(x, tcStr, "EP18", "dhEmi", 25, 25, 1,
                        DateTimeToISOSemFuso(d.dhEmi) + FusoHorarioDaUF(d.UF, d.dhEmi), "Data de emissão");
        }
      }
      if (e.tpEvento == teVinculoPgto) {
        auto p = Document().CreateElement("pgto");
        // The payment's number and transaction are attributes here and in
        // the answer reader alike.
        p->SetAttribute("nPag", std::to_string(d.pgto.nPag));
        p->SetAttribute("idTransacao", d.pgto.idTransacao);
        Tpgto limpo = d.pgto;
        limpo.CNPJReceb = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(d.pgto.CNPJReceb));
        limpo.CNPJBasePSP = texto::MaiusculasAscii(texto::SomenteLetrasENumeros(d.pgto.CNPJBasePSP));
        g::Escrever(*this, p.get(), kPgto, limpo);
        x->AppendChild(std::move(p));
      }
      det->AppendChild(std::move(grupo));
    }
    inf->AppendChild(std::move(det));
    raiz->AppendChild(std::move(inf));
    if (!item.signature.URI.empty()) raiz->AppendChild(GerarSignature(item.signature));
  }
  Document().SetRoot(std::move(raiz));
  std::string xml = Document().Xml();
  std::string semQuebras;
  semQuebras.reserve(xml.size());
  for (char ch : xml)
    if (ch != '\r' && ch != '\n') semQuebras += ch;
  XmlEnvio = std::move(semQuebras);
  return true;
}

std::string TEventoCTe::ObterNomeArquivo(TFiscTipoEvento tpEvento) const {
  const std::string lote = std::to_string(idLote);
  const std::string chave = Evento.Count() > 0 ? Evento.GetItem(0).InfEvento.chCTe : std::string();
  switch (tpEvento) {
    case teCCe: return lote + "-cce.xml";
    case teCancelamento:
    case teCancSubst: return lote + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return lote + "-man-des.xml";
    case teEPEC: return chave + "-ped-epec.xml";
    case tePedProrrog1:
    case tePedProrrog2: return chave + "-ped-prorr.xml";
    case teCanPedProrrog1:
    case teCanPedProrrog2: return chave + "-can-prorr.xml";
    // The CT-e's own delivery proof and its cancellation are named like
    // those of the other families.
    case teComprEntrega:
    case teComprEntregaCTe: return chave + "-comp-entr.xml";
    case teCancComprEntrega:
    case teCancComprEntregaCTe: return chave + "-can-entr.xml";
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
  }
}

// ---- the answers ----

namespace {

using filhos::DH;
using filhos::Filho;
using filhos::Int;
using filhos::Txt;

std::string Atributo(const XNode* n, std::string_view nome) {
  const TFiscXmlAttribute* a = n ? n->Attributes().Items(nome) : nullptr;
  return a ? ObterConteudoAtributo(a) : std::string();
}
std::string CNPJCPF(const XNode* n) {
  std::string s = Txt(n, "CNPJ");
  return s.empty() ? Txt(n, "CPF") : s;
}

// "1" or "2"; anything else raises, which ends the reading.
TFiscTipoAmbiente Ambiente(const XNode* n) { return StrToTipoAmbiente(Txt(n, "tpAmb")); }

void LerEvento(const XNode* n, TInfEvento& e) {
  if (!n) return;
  e.Id = Atributo(n, "Id");
  e.tpAmb = Ambiente(n);
  e.SetcOrgao(Int(n, "cOrgao"));
  e.CNPJ = CNPJCPF(n);
  e.chCTe = Txt(n, "chCTe");
  e.dhEvento = DH(n, "dhEvento");
  bool ok = false;
  e.tpEvento = StrToTpEventoCTe(ok, Txt(n, "tpEvento"));
  e.nSeqEvento = Int(n, "nSeqEvento");
  const XNode* det = Filho(n, "detEvento");
  if (!det) return;
  e.versaoEvento = Atributo(det, "versaoEvento");
  const TGrupoEvento* gr = GrupoDe(e.tpEvento);
  const XNode* x = gr ? Filho(det, gr->grupo) : nullptr;
  if (!x) return;
  TDetEvento& d = e.detEvento;
  d.descEvento = Txt(x, "descEvento");
  g::LerCampos(x, gr->campos, &d);
  if (e.tpEvento == teCCe) {
    for (const XNode* c : x->Childrens().FindAll("infCorrecao")) g::Ler(c, kCorrecao, d.infCorrecao.New());
    d.SetxCondUso(Txt(x, "xCondUso"));
  }
  if (e.tpEvento == teEPEC) {
    const XNode* tm = Filho(x, "toma4");
    if (!tm) tm = Filho(x, "toma04");
    bool ok = false;
    d.toma = StrToTomador(ok, Txt(tm, "toma"));
    d.UF = Txt(tm, "UF");
    d.CNPJCPF = CNPJCPF(tm);
    d.IE = Txt(tm, "IE");
    if (Filho(x, "modal")) d.modal = StrToModal(Txt(x, "modal"));
    d.UFIni = Txt(x, "UFIni");
    d.UFFim = Txt(x, "UFFim");
    d.dhEmi = DH(x, "dhEmi");
  }
  if (const XNode* p = Filho(x, "pgto")) {
    d.pgto.nPag = std::atoi(Atributo(p, "nPag").c_str());
    d.pgto.idTransacao = Atributo(p, "idTransacao");
    g::Ler(p, kPgto, d.pgto);
  }
}

void LerResultado(const XNode* r, TRetEventoCTe& ret) {
  TRetInfEvento& it = ret.retEvento.New().RetInfEvento;
  it.XML = r->OuterXml();
  it.Id = Atributo(r, "Id");
  it.tpAmb = Ambiente(r);
  it.verAplic = Txt(r, "verAplic");
  it.cOrgao = Int(r, "cOrgao");
  it.cStat = Int(r, "cStat");
  it.xMotivo = Txt(r, "xMotivo");
  it.chCTe = Txt(r, "chCTe");
  bool ok = false;
  it.tpEvento = StrToTpEventoCTe(ok, Txt(r, "tpEvento"));
  it.xEvento = Txt(r, "xEvento");
  it.nSeqEvento = Int(r, "nSeqEvento");
  it.CNPJDest = Txt(r, "CNPJDest");
  it.dhRegEvento = DH(r, "dhRegEvento");
  it.nProt = Txt(r, "nProt");
  ret.tpAmb = it.tpAmb;
  ret.cStat = it.cStat;
  ret.xMotivo = it.xMotivo;
}

}  // namespace

bool TRetEventoCTe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const XNode* r) {
    const std::string nome = r->LocalName();
    if (nome == "procEventoCTe") {
      versao = Atributo(r, "versao");
      const XNode* e = Filho(r, "eventoCTe");
      if (!e) e = Filho(r, "evento");
      if (!e) return false;
      LerAssinatura(Filho(e, "Signature"), signature);
      LerEvento(Filho(e, "infEvento"), InfEvento);
      if (const XNode* ret = Filho(r, "retEventoCTe"))
        for (const XNode* inf : ret->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf, *this);
    } else if (nome == "retEventoCTe") {
      for (const XNode* inf : r->Childrens().FindAllAnyNs("infEvento")) LerResultado(inf, *this);
    } else if (nome == "eventoCTe" || nome == "evento") {
      LerEvento(Filho(r, "infEvento"), InfEvento);
      LerAssinatura(Filho(r, "Signature"), signature);
    }
    return true;
  });
}

bool TRetConsSitCTe::LerXml() {
  return filhos::LerResposta(XmlRetorno, [&](const XNode* r) {
    versao = Atributo(r, "versao");
    tpAmb = Ambiente(r);
    verAplic = Txt(r, "verAplic");
    cStat = Int(r, "cStat");
    xMotivo = Txt(r, "xMotivo");
    cUF = Int(r, "cUF");
    dhRecbto = DH(r, "dhRecbto");
    chCTe = Txt(r, "chCTe");
    nRec = Txt(r, "nRec");
    XMLprotCTe.clear();
    if (const XNode* prot = Filho(r, "protCTe")) {
      XMLprotCTe = prot->OuterXml();
      if (const XNode* inf = Filho(prot, "infProt")) {
        protCTe.chDFe = Txt(inf, "chCTe");
        protCTe.tpAmb = Ambiente(inf);
        protCTe.verAplic = Txt(inf, "verAplic");
        protCTe.dhRecbto = DH(inf, "dhRecbto");
        protCTe.nProt = Txt(inf, "nProt");
        protCTe.digVal = Txt(inf, "digVal");
        protCTe.cStat = Int(inf, "cStat");
        protCTe.xMotivo = Txt(inf, "xMotivo");
      }
    }
    if (const XNode* canc = Filho(r, "retCancCTe")) {
      retCancCTe.versao = Atributo(canc, "versao");
      const XNode* inf = Filho(canc, "infCanc");
      if (!inf) inf = canc;
      retCancCTe.tpAmb = Ambiente(inf);
      retCancCTe.verAplic = Txt(inf, "verAplic");
      retCancCTe.cStat = Int(inf, "cStat");
      retCancCTe.xMotivo = Txt(inf, "xMotivo");
      retCancCTe.cUF = Int(inf, "cUF");
      retCancCTe.chCTe = Txt(inf, "chCTe");
      retCancCTe.dhRecbto = DH(inf, "dhRecbto");
      retCancCTe.nProt = Txt(inf, "nProt");
    }
    procEventoCTe.Clear();
    for (const XNode* p : r->Childrens().FindAllAnyNs("procEventoCTe")) {
      TRetEventoCTe& ev = procEventoCTe.New().RetEventoCTe;
      ev.XML = p->OuterXml();
      ev.XmlRetorno = ev.XML;
      ev.LerXml();
    }
    return true;
  });
}

}  // namespace quinvo::cte
