/*
 * Supplies what the rest of the component needs to know about an event type: its texts, its
 * schema, and which authorizer and layout serve it. The texts and schemas sit in one static table,
 * kEventos, which Info searches for the description, title, support and schema queries.
 * AutorizadorDoEvento does not use that table; it decides from the access key, the emission form,
 * the document model and its own lists of types. A new event type therefore needs a row in the
 * table and, unless the national environment serves it, a case in that function. Two field rules
 * of the event model are here as well: the default conditions of use and the issuing body taken
 * from the key.
 */
#include "nfe/events/event_model.h"

#include <cctype>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"

namespace quinvo::nfe {

// The adjacent literals join into one text, so the space that ends each piece but the last is part
// of it; dropping one would run two words together.
const char* const kCondicaoUsoCCe =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// An empty v selects the standard text, so this setter cannot leave the field blank. LerEvento
// relies on that when it passes an empty value before reading the detail.
void TDetEvento::SetxCondUso(const std::string& v) { FxCondUso = v.empty() ? kCondicaoUsoCCe : v; }

// A code set explicitly wins. With 0 stored, the code is derived from the key on every call and
// not saved, so a later change of chNFe changes the result.
int TInfEvento::cOrgao() const {
  if (FcOrgao != 0) return FcOrgao;
  // Guards the arithmetic below: a key shorter than two characters, or one that does not start
  // with two digits, gives 0. The casts are needed because std::isdigit is undefined for negative
  // char values.
  if (chNFe.size() < 2 || !std::isdigit(static_cast<unsigned char>(chNFe[0])) ||
      !std::isdigit(static_cast<unsigned char>(chNFe[1])))
    return 0;
  // A key starting with "35" gives 3 * 10 + 5 = 35.
  return (chNFe[0] - '0') * 10 + (chNFe[1] - '0');
}

namespace {

// One row for each event type. A schema of schErro marks a type that has texts but cannot be sent
// from here, which is what EventoSuportado tests.
struct TEventoInfo {
  TFiscTipoEvento tipo;
  const char* desc;
  const char* titulo;  // nullptr: same as desc
  TSchemaNFe schema;
};

using dfe::TFiscTipoEvento;
// Info returns the first row whose type matches, so a second row for the same type would never be
// reached; otherwise the order has no effect. Types with equal texts still need their own rows:
// teEPECNFe and teEPEC both read "EPEC", but only the first has a schema.
const TEventoInfo kEventos[] = {
    {dfe::teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA", TSchemaNFe::schEnvCCe},
    {dfe::teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e", TSchemaNFe::schcancNFe},
    {dfe::teCancSubst, "Cancelamento por substituicao", nullptr, TSchemaNFe::schCancSubst},
    {dfe::teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO",
     TSchemaNFe::schManifDestConfirmacao},
    {dfe::teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO", TSchemaNFe::schManifDestCiencia},
    {dfe::teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO",
     TSchemaNFe::schManifDestDesconhecimento},
    {dfe::teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA",
     TSchemaNFe::schManifDestOperNaoRealizada},
    {dfe::teComprEntregaNFe, "Comprovante de Entrega da NF-e", nullptr, TSchemaNFe::schCompEntrega},
    {dfe::teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", nullptr,
     TSchemaNFe::schCancCompEntrega},
    {dfe::teInsucessoEntregaNFe, "Insucesso na Entrega da NF-e", nullptr, TSchemaNFe::schInsucessoEntregaNFe},
    {dfe::teCancInsucessoEntregaNFe, "Cancelamento Insucesso na Entrega da NF-e", nullptr,
     TSchemaNFe::schCancInsucessoEntregaNFe},
    {dfe::teAtorInteressadoNFe, "Ator interessado na NF-e", nullptr, TSchemaNFe::schAtorInteressadoNFe},
    {dfe::teCancGenerico, "Cancelamento de Evento", "Evento de Cancelamento", TSchemaNFe::schCancGenerico},
    {dfe::tePagIntegLibCredPresAdq,
     "Informação de efetivo pagamento integral para liberar crédito presumido do adquirente", nullptr,
     TSchemaNFe::schPagIntegLibCredPresAdq},
    {dfe::teImporALCZFM, "Importação em ALC/ZFM não convertida em isenção", nullptr, TSchemaNFe::schImporALCZFM},
    {dfe::tePerecPerdaRouboFurtoTranspContratFornec,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo fornecedor", nullptr,
     TSchemaNFe::schPerecPerdaRouboFurtoTranspContratFornec},
    {dfe::teFornecNaoRealizPagAntec, "Fornecimento não realizado com pagamento antecipado", nullptr,
     TSchemaNFe::schFornecNaoRealizPagAntec},
    {dfe::teSolicApropCredPres, "Solicitação de Apropriação de crédito presumido", nullptr,
     TSchemaNFe::schSolicApropCredPres},
    {dfe::teDestItemConsPessoal, "Destinação de item para consumo pessoal", nullptr,
     TSchemaNFe::schDestItemConsPessoal},
    {dfe::tePerecPerdaRouboFurtoTranspContratAqu,
     "Perecimento, perda, roubo ou furto durante o transporte contratado pelo adquirente", nullptr,
     TSchemaNFe::schPerecPerdaRouboFurtoTranspContratAqu},
    {dfe::teImobilizacaoItem, "Imobilização de Item", nullptr, TSchemaNFe::schImobilizacaoItem},
    {dfe::teSolicApropCredCombustivel, "Solicitação de Apropriação de Crédito de Combustível", nullptr,
     TSchemaNFe::schSolicApropCredCombustivel},
    {dfe::teAtualizacaoDataPrevisaoEntrega, "Atualização da Data de Previsão de Entrega", "Não Definido",
     TSchemaNFe::schAtualizacaoDataPrevisaoEntrega},
    {dfe::teAceiteDebitoApuracaoNotaCredito, "Aceite de débito na apuração por emissão de nota de crédito", nullptr,
     TSchemaNFe::schAceiteDebitoApuracaoNotaCredito},
    {dfe::teSolicApropCredBensServicos,
     "Solicitação de Apropriação de Crédito para bens e serviços que dependem de atividade do adquirente", nullptr,
     TSchemaNFe::schSolicApropCredBensServicos},
    {dfe::teManifPedTransfCredIBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de IBS em Operação de Sucessão", nullptr,
     TSchemaNFe::schManifPedTransfCredIBSSucessao},
    {dfe::teManifPedTransfCredCBSSucessao,
     "Manifestação sobre Pedido de Transferência de Crédito de CBS em Operação de Sucessão", nullptr,
     TSchemaNFe::schManifPedTransfCredCBSSucessao},
    {dfe::teEPECNFe, "EPEC", nullptr, TSchemaNFe::schEnvEPEC},
    {dfe::tePedProrrog1, "Pedido de Prorrogacao", nullptr, TSchemaNFe::schPedProrrog1},
    {dfe::tePedProrrog2, "Pedido de Prorrogacao", nullptr, TSchemaNFe::schPedProrrog2},
    {dfe::teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", nullptr, TSchemaNFe::schCanPedProrrog1},
    {dfe::teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", nullptr, TSchemaNFe::schCanPedProrrog2},
    {dfe::teConcFinanceira, "ECONF", nullptr, TSchemaNFe::schConcFinanceira},
    {dfe::teCancConcFinanceira, "Cancelamento Conciliação Financeira", nullptr, TSchemaNFe::schCancConcFinanceira},
    {dfe::teVinculoPgto, "Vinculacao Pagamento", nullptr, TSchemaNFe::schevVincPgto},
    // Texts only: no detail is written for these.
    {dfe::teCancVinculoPgto, "Cancelamento Vinculacao Pagamento", nullptr, TSchemaNFe::schErro},
    {dfe::teEncerramento, "Encerramento", "ENCERRAMENTO", TSchemaNFe::schErro},
    {dfe::teEPEC, "EPEC", nullptr, TSchemaNFe::schErro},
    {dfe::teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR", TSchemaNFe::schErro},
    {dfe::teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL", TSchemaNFe::schErro},
    {dfe::teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM", TSchemaNFe::schErro},
    {dfe::teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId", TSchemaNFe::schErro},
    {dfe::teRegistroCTe, "CT-e Autorizado para NF-e", nullptr, TSchemaNFe::schErro},
    {dfe::teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr, TSchemaNFe::schErro},
    {dfe::teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr, TSchemaNFe::schErro},
    {dfe::teCTeCancelado, "CT-e Cancelado", nullptr, TSchemaNFe::schErro},
    {dfe::teMDFeCancelado, "MDF-e Cancelado", nullptr, TSchemaNFe::schErro},
    {dfe::teMDFeCancelado2, "MDF-e Cancelado", nullptr, TSchemaNFe::schErro},
    {dfe::teVistoriaSuframa, "Vistoria SUFRAMA", nullptr, TSchemaNFe::schErro},
    {dfe::teEventoFiscoPP1, "Evento Fisco", nullptr, TSchemaNFe::schErro},
    {dfe::teEventoFiscoPP2, "Evento Fisco", nullptr, TSchemaNFe::schErro},
    {dfe::teEventoFiscoCPP1, "Evento Fisco", nullptr, TSchemaNFe::schErro},
    {dfe::teEventoFiscoCPP2, "Evento Fisco", nullptr, TSchemaNFe::schErro},
    {dfe::teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e", TSchemaNFe::schErro},
    {dfe::teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr,
     TSchemaNFe::schErro},
    {dfe::teCTeAutorizado, "CT-e Autorizado", nullptr, TSchemaNFe::schErro},
    {dfe::teMDFeAutorizado, "MDF-e Autorizado", nullptr, TSchemaNFe::schErro},
    {dfe::teMDFeAutorizado2, "MDF-e Autorizado", nullptr, TSchemaNFe::schErro},
    {dfe::teComprEntrega, "Comprovante de Entrega do CT-e", nullptr, TSchemaNFe::schErro},
};

// Gives null for a type without a row, so callers test the result before using it. The pointer
// refers to the static table and needs no release.
const TEventoInfo* Info(TFiscTipoEvento t) {
  for (const auto& e : kEventos)
    if (e.tipo == t) return &e;
  return nullptr;
}

}  // namespace

// Falls back to an empty string for a type without a row, where DescricaoTipoEvento gives "Não
// Definido".
std::string TInfEvento::DescEvento() const {
  const TEventoInfo* i = Info(tpEvento);
  return i ? i->desc : "";
}

// A type that TipoEventoToStr refuses by throwing gives an empty string, so callers need not catch
// anything.
std::string TInfEvento::TipoEvento() const {
  try {
    return dfe::TipoEventoToStr(tpEvento);
  } catch (...) {
    return {};
  }
}

// Prefers the title and falls back to the description: teCCe gives "CARTA DE CORREÇÃO ELETRÔNICA",
// while teCancSubst, whose title is null, gives "Cancelamento por substituicao". The row of
// teAtualizacaoDataPrevisaoEntrega has "Não Definido" as its title, so that result alone does not
// prove that a type has no row.
std::string TInfEvento::DescricaoTipoEvento(TFiscTipoEvento t) {
  const TEventoInfo* i = Info(t);
  if (!i) return "Não Definido";
  return i->titulo ? i->titulo : i->desc;
}

// Having a row is not enough: teEncerramento has texts but schErro, so it gives false, as does a
// type without a row.
bool EventoSuportado(TFiscTipoEvento t) {
  const TEventoInfo* i = Info(t);
  return i && i->schema != TSchemaNFe::schErro;
}

// A type without a row and a row holding texts only both give schErro, so the two cannot be told
// apart by this result.
TSchemaNFe SchemaDoEvento(TFiscTipoEvento t) {
  const TEventoInfo* i = Info(t);
  return i ? i->schema : TSchemaNFe::schErro;
}

// Overwrites both uf and layout, whatever they held. The choice narrows in steps: the emission
// form or the key's state first, then the national environment for types outside the first list,
// then the exceptions to that. With normal emission and a key starting with 35, teCCe gives SP and
// LayNFeEvento, while teManifDestCiencia gives AN and LayNFeEventoAN. Whether the type is
// supported is not checked; EventoSuportado answers that.
void AutorizadorDoEvento(TFiscTipoEvento t, const std::string& chave, dfe::TFiscTipoEmissao forma, TModeloDF modelo,
                         std::string& uf, TLayOut& layout) {
  layout = TLayOut::LayNFeEvento;
  // Kept apart from uf because the financial conciliation events may need the key's state after uf
  // has been replaced.
  std::string ufChave = dfe::CodigoUFToUF(dfe::ExtrairUFChaveAcesso(chave));
  // The contingency authorizers last only for the types that return from the first switch; for the
  // others uf is replaced further down, whatever the emission form.
  if (forma == dfe::teSVCAN)
    uf = "SVC-AN";
  else if (forma == dfe::teSVCRS)
    uf = "SVC-RS";
  else
    uf = ufChave;
  // These types stay with the state's authorizer, or its contingency, and the ordinary event
  // layout. They must return here, before the national values are assigned.
  switch (t) {
    case dfe::teCCe: case dfe::teCancelamento: case dfe::tePedProrrog1: case dfe::tePedProrrog2:
    case dfe::teCanPedProrrog1: case dfe::teCanPedProrrog2: case dfe::teCancSubst:
      return;
    default:
      break;
  }
  // The default for the remaining types, including one that no case names; the switch below
  // changes it for those served elsewhere.
  layout = TLayOut::LayNFeEventoAN;
  uf = "AN";
  switch (t) {
    case dfe::teInsucessoEntregaNFe: case dfe::teCancInsucessoEntregaNFe:
      layout = TLayOut::LayNFeEvento;
      uf = "SVRS";
      break;
    case dfe::teConcFinanceira: case dfe::teCancConcFinanceira:
      layout = TLayOut::LayNFeEvento;
      // The only place where the model counts: moNFe goes to SVRS, another model to the state of
      // the key, even when forma asked for a contingency authorizer.
      uf = modelo == TModeloDF::moNFe ? "SVRS" : ufChave;
      break;
    case dfe::teCancGenerico: case dfe::tePagIntegLibCredPresAdq: case dfe::teImporALCZFM:
    case dfe::tePerecPerdaRouboFurtoTranspContratFornec: case dfe::teFornecNaoRealizPagAntec:
    case dfe::teSolicApropCredPres: case dfe::teDestItemConsPessoal:
    case dfe::tePerecPerdaRouboFurtoTranspContratAqu: case dfe::teAceiteDebitoApuracaoNotaCredito:
    case dfe::teImobilizacaoItem: case dfe::teSolicApropCredCombustivel: case dfe::teSolicApropCredBensServicos:
    case dfe::teManifPedTransfCredIBSSucessao: case dfe::teManifPedTransfCredCBSSucessao:
    case dfe::teAtualizacaoDataPrevisaoEntrega:
      // Both values must be set again: changing uf alone would leave the national layout paired
      // with SVRS.
      layout = TLayOut::LayNFeEvento;
      uf = "SVRS";
      break;
    default:
      break;
  }
}

}  // namespace quinvo::nfe
