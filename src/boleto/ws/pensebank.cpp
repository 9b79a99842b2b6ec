/*
 * Turns a title into the JSON requests of the Pense Bank slip API and reads the answers back into
 * the title or, with no title loaded, into a list of returns. The configured operation steers
 * everything: DefinirURL picks the path from it, GerarDados the HTTP method and body, and
 * LerRetorno the fields to read, so a change to one operation usually touches all three. Path and
 * body of a change request come from one shared table. RegistrarPenseBank registers builder and
 * reader as a pair under one charge type.
 */
#include "boleto/ws/pensebank.h"

#include "boleto/core/banco.h"
#include "boleto/ws/banco_brasil_api.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "dfe/base/exception.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr const char* kProducao = "https://api.pensebank.com.br";
constexpr const char* kSandbox = "https://sandbox.pensebank.com.br";

struct Especie {
  const char* sigla;
  int codigo;
};
// The sigla is compared exactly, so "DM" gives 2 while "dm" is not found here.
constexpr Especie kEspecies[] = {{"CH", 1},   {"DM", 2},  {"DMI", 3}, {"DS", 4},  {"DSI", 5},  {"DR", 6},
                                 {"LC", 7},   {"NCC", 8}, {"NCE", 9}, {"NCI", 10}, {"NCR", 11}, {"NP", 12},
                                 {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16}, {"RC", 17},  {"FAT", 18},
                                 {"ND", 19},  {"AP", 20}, {"ME", 21}, {"PC", 22}};

long long CodigoEspecie(const std::string& e) {
  for (const Especie& x : kEspecies)
    if (e == x.sigla) return x.codigo;
  // An especie outside the table may already be the bank's number as text; 0 is the fallback.
  return wstexto::Inteiro(e, 0);
}

// The change path and negative-listing kind of an occurrence.
struct Alteracao {
  TFiscTipoOcorrencia tipo;
  const char* caminho;
  int negativacao;  // 0: none; with days when 1 or 2
};
// One row serves two callers: CaminhoAlteracao takes the path and GerarAlteracao the kind. Four
// occurrences share "/BoletoNegativacao" and differ only by the kind in the body, so for them the
// number is what tells the bank what to do.
constexpr Alteracao kAlteracoes[] = {
    {TFiscTipoOcorrencia::toRemessaAlterarVencimento, "/BoletoProrrogacao", 0},
    {TFiscTipoOcorrencia::toRemessaProtestar, "/BoletoProtesto", 0},
    {TFiscTipoOcorrencia::toRemessaNegativacaoSerasa, "/BoletoNegativacao", 2},
    {TFiscTipoOcorrencia::toRemessaExcluirNegativacaoSerasaBaixar, "/BoletoNegativacao", 4},
    {TFiscTipoOcorrencia::toRemessaPedidoNegativacao, "/BoletoNegativacao", 1},
    {TFiscTipoOcorrencia::toRemessaExcluirNegativacaoBaixar, "/BoletoNegativacao", 3},
};

// The pointer leads into the constant table, so it stays valid and nobody frees it. It is null for
// an occurrence without a row, which both callers check.
const Alteracao* AlteracaoDe(TFiscTipoOcorrencia t) {
  for (const Alteracao& a : kAlteracoes)
    if (a.tipo == t) return &a;
  return nullptr;
}

// A date the title does not hold goes as "00/00/0000".
std::string Dia(TFiscData d) { return DateOrZeros(d, "dd/mm/yyyy"); }
std::string DiaPonto(TFiscData d) { return Data(d, "dd.mm.yyyy"); }
// Eleven characters, the length of a CPF, give 1; every other length gives 2, an empty document
// included.
int TipoInscricao(const std::string& doc) { return wstexto::Documento(doc).size() == 11 ? 1 : 2; }

}  // namespace

TBoletoW_PenseBank_API::TBoletoW_PenseBank_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) { FPAccept = "application/json"; }

// The client id itself is the credential, so no token is requested here and none can expire.
std::string TBoletoW_PenseBank_API::ObterTokenAutenticacao() { return FOAuth->ClientID(); }

void TBoletoW_PenseBank_API::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

std::string TBoletoW_PenseBank_API::NumeroTituloCliente() const {
  return FTitulo ? Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo) : std::string();
}

// Without a title or a table row the path is empty, in step with GerarAlteracao, which then sends
// the empty object.
std::string TBoletoW_PenseBank_API::CaminhoAlteracao() const {
  const Alteracao* a = FTitulo ? AlteracaoDe(FTitulo->OcorrenciaOriginal.Tipo) : nullptr;
  return a ? a->caminho : "";
}

void TBoletoW_PenseBank_API::DefinirURL() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  // Only the address of the account's environment; the sandbox has none.
  FPURL->URLProducao().clear();
  FPURL->URLHomologacao().clear();
  FPURL->URLSandBox().clear();
  if (ws.Ambiente == TTipoAmbienteWS::tawsProducao) FPURL->URLProducao() = wstexto::Host(ws, "pensebank.api", kProducao);
  if (ws.Ambiente == TTipoAmbienteWS::tawsHomologacao) FPURL->URLHomologacao() = wstexto::Host(ws, "pensebank.sandbox", kSandbox);
  // These cases must match those of GerarDados: an operation added here also needs its body there.
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/Boleto"); break;
    case TOperacao::tpAltera: FPURL->SetPathURI(CaminhoAlteracao()); break;
    case TOperacao::tpBaixa: FPURL->SetPathURI("/BoletoBaixa"); break;
    case TOperacao::tpCancelar: FPURL->SetPathURI("/BoletoCancelamento"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI("/BoletoConsulta"); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/BoletoConsultaLista"); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

// The block is left out when there is no discount date. A type that is neither of the two tested
// below sends only its number and the date.
void TBoletoW_PenseBank_API::GerarDesconto(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.DataDesconto <= 0) return;
  ojson d;
  // The enumerator's position is what goes to the bank, so reordering TFiscTipoDesconto would
  // change the request.
  d["tipo"] = static_cast<int>(t.TipoDesconto);
  d["dataExpiracao"] = DiaPonto(t.DataDesconto);
  if (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada) d["valor"] = Valor(t.ValorDesconto);
  if (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada) d["porcentagem"] = Valor(t.ValorDesconto);
  j["desconto"] = d;
}

// CodigoMora chooses which key carries ValorMoraJuros, with 3 as the fallback. A value of 1.5 with
// code "2" gives tipo 2 and porcentagem 1.5; with type 3 only the type goes out.
void TBoletoW_PenseBank_API::GerarJuros(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.ValorMoraJuros <= 0) return;
  const long long tipo = wstexto::Inteiro(t.CodigoMora, 3);
  ojson m;
  m["tipo"] = tipo;
  if (tipo == 1) m["valor"] = t.ValorMoraJuros;
  if (tipo == 2) m["porcentagem"] = t.ValorMoraJuros;
  j["jurosMora"] = m;
}

// DataMulta decides whether the block exists, PercentualMulta which type it has. The same field
// holds an amount or a rate, depending on MultaValorFixo: 2 with the flag off gives tipo 2 and
// porcentagem 2, with it on tipo 1 and valor 2. Zero gives tipo 3 with neither date nor value.
void TBoletoW_PenseBank_API::GerarMulta(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.DataMulta <= 0) return;
  const int tipo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 3;
  ojson m;
  m["tipo"] = tipo;
  if (tipo != 3) m["data"] = DiaPonto(t.DataMulta);
  if (tipo == 1) m["valor"] = t.PercentualMulta;
  if (tipo == 2) m["porcentagem"] = t.PercentualMulta;
  j["multa"] = m;
}

// The CEP goes as a JSON number, so "01310-100" is sent as 1310100. The limit of 18 digits keeps
// std::stoll within a 64-bit integer, whose largest value has 19. The check throws before j is
// touched, which ends the whole inclusion without a body.
void TBoletoW_PenseBank_API::GerarPagador(ojson& j) const {
  const TFiscSacado& s = FTitulo->Sacado;
  const std::string cep = text::OnlyDigits(s.CEP);
  // The whole number of the CEP's digits: none is the conversion's error.
  if (cep.empty() || cep.size() > 18) throw dfe::EConvertError("'" + cep + "' não é um valor inteiro válido");
  j["pagador"] = {{"tipoInscricao", TipoInscricao(s.CNPJCPF)},
                  {"numeroInscricao", wstexto::Documento(s.CNPJCPF)},
                  {"nome", s.NomeSacado},
                  {"endereco", s.Logradouro + " " + s.Numero},
                  {"cep", std::stoll(cep)},
                  {"cidade", s.Cidade},
                  {"bairro", s.Bairro},
                  {"uf", s.UF},
                  {"telefone", s.Fone},
                  {"email", s.Email}};
}

// The block is left out when the guarantor has no document. Unlike the payer's, the document
// number goes as an integer, not as text.
void TBoletoW_PenseBank_API::GerarBeneficiarioFinal(ojson& j) const {
  const TFiscSacadoAvalista& a = FTitulo->Sacado.SacadoAvalista;
  if (a.CNPJCPF.empty()) return;
  j["beneficiarioFinal"] = {{"tipoInscricao", TipoInscricao(a.CNPJCPF)},
                            {"numeroInscricao", wstexto::Inteiro(wstexto::Documento(a.CNPJCPF), 0)},
                            {"nome", a.NomeAvalista}};
}

// An ordered_json keeps its keys in the order of insertion, so the order of the statements here is
// the order of the body. The helpers called near the end add their own blocks or leave j as it is.
std::string TBoletoW_PenseBank_API::GerarInclusao() const {
  const TFiscTitulo& t = *FTitulo;
  const TFiscCedenteWS& ws = Boleto().Cedente.CedenteWS;
  ojson j;
  j["idexterno"] = t.SeuNumero;
  j["dataEmissao"] = Dia(t.DataDocumento);
  j["dataVencimento"] = Dia(t.Vencimento);
  j["valorOriginal"] = Valor(t.ValorDocumento);
  j["valorAbatimento"] = Valor(t.ValorAbatimento);
  // Dates are day counts, so the difference is in days: a due date of 45000 and a protest date of
  // 45005 give 5. The cast drops a time of day.
  if (t.DataProtesto > 0) j["quantidadeDiasProtesto"] = static_cast<long long>(t.DataProtesto - t.Vencimento);
  if (t.DiasDeNegativacao > 0) {
    j["quantidadeDiasNegativacao"] = t.DiasDeNegativacao;
    j["orgaoNegativador"] = wstexto::Inteiro(t.OrgaoNegativador, 0);
  }
  // A payment limit is what makes the overdue title acceptable: the flag and the number of days
  // after the due date are set together, and without a limit they go as "N" and 0.
  if (t.DataLimitePagto > 0) {
    j["indicadorAceiteTituloVencido"] = "S";
    j["numeroDiasLimiteRecebimento"] = static_cast<long long>(t.DataLimitePagto - t.Vencimento);
  } else {
    j["indicadorAceiteTituloVencido"] = "N";
    j["numeroDiasLimiteRecebimento"] = 0;
  }
  j["codigoAceite"] = t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N";
  j["codigoTipoTitulo"] = CodigoEspecie(t.EspecieDoc);
  j["descricaoTipoTitulo"] = t.EspecieDoc;
  // For every other payment type the key is absent, not "N".
  if (t.TipoPagamento == TTipo_Pagamento::tpAceita_Qualquer_Valor) j["indicadorPermissaoRecebimentoParcial"] = "S";
  j["campoUtilizacaoBeneficiario"] = CampoBeneficiario(t.NumeroDocumento);
  // SeuNumero wins and NumeroDocumento stands in when it is empty. Trimming comes before the cut,
  // so outer spaces do not use up the 15 places.
  j["numeroTituloBeneficiario"] =
      wstexto::Esquerda(text::Trim(text::UpperAscii(t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero)), 15);
  // The lines are joined by CR LF, and these separators count towards the limit of 105 applied
  // below.
  std::string msg;
  for (const std::string& l : t.Mensagem) msg += (msg.empty() ? "" : "\r\n") + l;
  j["mensagemBloquetoOcorrencia"] = text::UpperAscii(wstexto::Esquerda(text::Trim(msg), 105));
  GerarDesconto(j);
  GerarJuros(j);
  GerarMulta(j);
  GerarPagador(j);
  GerarBeneficiarioFinal(j);
  j["cnpjSh"] = ws.KeyUser;
  j["pix"] = ws.IndicadorPix;
  j["emailGeracao"] = ws.IndicadorEmail;
  j["sms"] = ws.IndicadorSMS;
  j["fatura"] = false;
  return j.dump();
}

// Without a due date j stays the empty object. NumeroDocumento is sent as idboleto, so for
// changes, write-offs and cancellations the title must carry the bank's id in that field.
void TBoletoW_PenseBank_API::AlterarVencimento(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.Vencimento <= 0) return;
  j["idboleto"] = t.NumeroDocumento;
  j["dataVencimento"] = Dia(t.Vencimento);
  j["numeroTituloCliente"] = NumeroTituloCliente();
}

// The days come straight from DiasDeProtesto here, whereas the inclusion works them out from
// DataProtesto.
void TBoletoW_PenseBank_API::AlterarProtesto(ojson& j) const {
  const TFiscTitulo& t = *FTitulo;
  if (t.DiasDeProtesto <= 0) return;
  j["idboleto"] = t.NumeroDocumento;
  j["numeroTituloCliente"] = NumeroTituloCliente();
  j["quantidadeDiasProtesto"] = t.DiasDeProtesto;
}

void TBoletoW_PenseBank_API::AlterarNegativacao(ojson& j, int tipoNegativacao) const {
  const TFiscTitulo& t = *FTitulo;
  j["idboleto"] = t.NumeroDocumento;
  j["numeroTituloCliente"] = NumeroTituloCliente();
  // Kinds 1 and 2 ask for a listing and need the days; 3 and 4 take one back and go without them.
  if (tipoNegativacao == 1 || tipoNegativacao == 2) j["quantidadeDiasNegativacao"] = t.DiasDeNegativacao;
  j["tipoNegativacao"] = tipoNegativacao;
}

std::string TBoletoW_PenseBank_API::GerarAlteracao() const {
  const TFiscTitulo& t = *FTitulo;
  // Starting from an explicit object matters: a default ojson is null and would be sent as "null"
  // instead of "{}".
  ojson j = ojson::object();
  // An occurrence the bank has no command for goes out as the empty object.
  if (const Alteracao* a = AlteracaoDe(t.OcorrenciaOriginal.Tipo)) {
    // The last branch takes every remaining row as negative listing, so a new table row of another
    // nature needs a branch of its own.
    if (t.OcorrenciaOriginal.Tipo == TFiscTipoOcorrencia::toRemessaAlterarVencimento)
      AlterarVencimento(j);
    else if (t.OcorrenciaOriginal.Tipo == TFiscTipoOcorrencia::toRemessaProtestar)
      AlterarProtesto(j);
    else
      AlterarNegativacao(j, a->negativacao);
  }
  return j.dump();
}

std::string TBoletoW_PenseBank_API::GerarBaixa() const {
  return ojson{{"idboleto", FTitulo->NumeroDocumento}, {"numeroTituloCliente", NumeroTituloCliente()}}.dump();
}

// The body equals that of the write-off; only the path set in DefinirURL tells the two apart.
std::string TBoletoW_PenseBank_API::GerarCancelamento() const { return GerarBaixa(); }

// Chooses between the application's own id and the bank's numbering. SeuNumero "A1" with nosso
// número "000" gives only idexterno "A1"; with "123" it gives idboleto "A1" and
// numeroTituloCliente. The digits test is needed because Inteiro falls back to 0, so a text such
// as "12X" could otherwise pass for zero.
std::string TBoletoW_PenseBank_API::GerarConsulta() {
  TFiscTitulo& t = *FTitulo;
  const std::string id = t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero;
  const std::string& nn = t.LerNossoNumero();
  ojson j;
  // No nosso número of its own: empty, "0" or only zeros (the bank has not
  // numbered it yet).
  if (!id.empty() && (nn.empty() || (text::AllDigits(nn) && wstexto::Inteiro(nn, 0) == 0))) {
    j["idexterno"] = id;
  } else {
    j["idboleto"] = id;
    j["numeroTituloCliente"] = NumeroTituloCliente();
  }
  return j.dump();
}

void TBoletoW_PenseBank_API::GerarDados() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  // Both queries are GET requests, yet tpConsulta still gets a JSON body below. The method is set
  // before the title is checked, so a run without a title has it too.
  FMetodoHTTP = op == TOperacao::tpConsulta || op == TOperacao::tpConsultaDetalhe ? TMetodoHTTP::htGET : TMetodoHTTP::htPOST;
  // The list query runs without a title; clearing the message keeps the body of an earlier title
  // from being sent again.
  if (!FTitulo) {
    FPDadosMsg.clear();
    return;
  }
  switch (op) {
    case TOperacao::tpInclui: FPDadosMsg = GerarInclusao(); break;
    case TOperacao::tpAltera: FPDadosMsg = GerarAlteracao(); break;
    case TOperacao::tpBaixa: FPDadosMsg = GerarBaixa(); break;
    case TOperacao::tpCancelar: FPDadosMsg = GerarCancelamento(); break;
    case TOperacao::tpConsulta: FPDadosMsg = GerarConsulta(); break;
    case TOperacao::tpConsultaDetalhe: FPDadosMsg.clear(); break;
    default: OperacaoNaoImplementada(ClassName(), op);
  }
}

// ---- answers

namespace {

constexpr const char* kNaoEncontrado = "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.";
constexpr const char* kIndisponivel =
    "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição no momento. Tente mais tarde.";

// The answer may come with "ERRO:" in front of the JSON, which would stop it from parsing. "ERRO:
// {...}" becomes "{...}"; only one such prefix is removed.
std::string SemErro(const std::string& resposta) {
  const std::string t = text::Trim(resposta);
  return t.starts_with("ERRO:") ? text::Trim(t.substr(5)) : t;
}

// Keeps the end of the long number: "00031285570000000042" becomes "0000000042". Ten characters or
// fewer stay as they are.
std::string Ultimos10(const std::string& s) { return s.size() > 10 ? s.substr(s.size() - 10) : s; }

// The refusals of an answer of status 400 or more.
void Rejeicoes(TFiscBoletoRetornoWS& r, const json& j, int status, bool comStatusCode) {
  // The sources are tried in order: a "message" text stands alone with the HTTP status as its
  // code, then come "erros", then "errors" if no refusal was recorded.
  const std::string mensagem = Texto(j, "message");
  if (!mensagem.empty()) {
    Rejeicao(r, std::to_string(status), mensagem);
    return;
  }
  // Remembers whether the last item read had neither code nor text. In that case, or with no
  // refusal at all, statusCode and error are added below, so that the user gets something to read,
  // but only if the caller asked for it.
  bool ultimaVazia = false;
  for (const json& e : Lista(j, "erros")) {
    Rejeicao(r, Texto(e, "codigo"), Texto(e, "mensagem"));
    ultimaVazia = Texto(e, "codigo").empty() && Texto(e, "mensagem").empty();
  }
  if (r.ListaRejeicao().Count() == 0)
    for (const json& e : Lista(j, "errors")) {
      Rejeicao(r, Texto(e, "code"), Texto(e, "message"));
      ultimaVazia = Texto(e, "code").empty() && Texto(e, "message").empty();
    }
  if (comStatusCode && (r.ListaRejeicao().Count() == 0 || ultimaVazia))
    Rejeicao(r, Texto(j, "statusCode"), Texto(j, "error"));
}

// A zero from LerData means no date. The exception is caught by the readers below, which then
// return false; the quoted text is cut to 40 characters.
TFiscData DataObrigatoria(const std::string& s) {
  const TFiscData d = LerData(s);
  if (d == 0) throw std::runtime_error("Data de vencimento ilegível: " + s.substr(0, 40));
  return d;
}

// Copies from IDBoleto, so it must run after the barcode, digitable line and number have been set
// there.
void Identificadores(TFiscBoletoRetornoWS& r) {
  r.DadosRet.TituloRet.CodBarras = r.DadosRet.IDBoleto.CodBarras;
  r.DadosRet.TituloRet.LinhaDig = r.DadosRet.IDBoleto.LinhaDig;
  r.DadosRet.TituloRet.NossoNumero = r.DadosRet.IDBoleto.NossoNum;
}

}  // namespace

// An empty title list means a list query. Otherwise at() throws for an index outside the list, a
// negative one included, since the cast makes it huge. LerQrCode runs whether or not the answer
// could be read.
bool TRetornoEnvio_PenseBank_API::RetornoEnvio(int indice) {
  auto& lista = FFiscBoleto->ListadeBoletos();
  if (lista.empty()) return LerListaRetorno();
  FFiscTitulo = lista.at(static_cast<size_t>(indice)).get();
  const bool r = LerRetorno(FFiscTitulo->RetornoWeb());
  FFiscTitulo->LerQrCode();
  return r;
}

bool TRetornoEnvio_PenseBank_API::LerRetorno(TFiscBoletoRetornoWS& ARetornoWS) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(ARetornoWS);
  // An empty answer counts as read: the result is true and no slip data is filled in.
  if (FRetWS.empty()) return true;
  const std::string texto = SemErro(FRetWS);
  // Parsing stands outside the try, so an exception from it reaches the caller instead of becoming
  // false.
  const json j = ObjetoOuErro(texto);
  try {
    ARetornoWS.MsgRetorno = texto;
    ARetornoWS.JSON = j.dump();
    if (FHTTPResultCode >= 400) Rejeicoes(ARetornoWS, j, FHTTPResultCode, true);
    // True means the answer was understood, not that the bank accepted it; the caller must look at
    // ListaRejeicao.
    if (ARetornoWS.ListaRejeicao().Count() > 0) return true;
    // On success "message" is an object with the slip's data, while Rejeicoes reads the same key
    // as a text.
    const json& m = Objeto(j, "message");
    TFiscBoletoIDBoleto& id = ARetornoWS.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = ARetornoWS.DadosRet.TituloRet;
    if (op == TOperacao::tpInclui) {
      id.CodBarras = Texto(m, "codigoBarraNumerico");
      id.LinhaDig = Texto(m, "linhaDigitavel");
      id.NossoNum = Ultimos10(Texto(m, "numeroTituloCliente"));
      id.IDBoleto = Texto(m, "idboleto");
      id.URL = Texto(m, "url_boleto");
      id.URLPDF = Texto(m, "url_pdf");
      t.TxId = Texto(m, "pixHash");
      t.EMV = Texto(m, "pixQrCode");
      Identificadores(ARetornoWS);
      t.SeuNumero = Texto(m, "idexterno");
    } else if (op == TOperacao::tpConsulta || op == TOperacao::tpConsultaDetalhe) {
      // The query answer spells some keys differently from the inclusion: codigoLinhaDigitavel for
      // linhaDigitavel, pix_hash for pixHash, idExterno for idexterno. JSON keys are
      // case-sensitive, so the two branches cannot share them.
      id.IDBoleto = Texto(m, "idboleto");
      id.CodBarras = Texto(m, "codigoBarraNumerico");
      id.LinhaDig = Texto(m, "codigoLinhaDigitavel");
      id.NossoNum = Ultimos10(Texto(m, "numeroTituloCliente"));
      t.NumeroDocumento = Texto(m, "numeroTituloBeneficiario");
      t.EstadoTituloCobranca = Texto(m, "situacaoEstadoTituloCobranca");
      t.ValorPago = Moeda(m, "valorPagoSacado");
      t.ValorMoraJuros = Moeda(m, "valorJuroMoraRecebido");
      t.CodigoMulta = TFiscCodigoMulta::cmPercentual;
      t.DataMulta = LerData(Texto(m, "dataMultaTitulo"));
      t.ValorMulta = Moeda(m, "valorMultaRecebido");
      t.PercentualMulta = Numero(m, "percentualMultaTitulo");
      t.ValorDesconto = Moeda(m, "valorDescontoUtilizado");
      t.DataBaixa = LerData(Texto(m, "dataRecebimentoTitulo"));
      id.URL = Texto(m, "url_boleto");
      t.TxId = Texto(m, "pix_hash");
      t.SeuNumero = Texto(m, "idExterno");
      ARetornoWS.indicadorContinuidade = false;
      Identificadores(ARetornoWS);
      // An unreadable due date throws here, after the fields above have been filled, so a false
      // result can leave a partly filled return.
      t.Vencimento = DataObrigatoria(Texto(m, "dataVencimentoTituloCobranca"));
      t.ValorDocumento = Moeda(m, "valorOriginalTituloCobranca");
      t.ValorAtual = Numero(m, "valorOriginalTituloCobranca");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_PenseBank_API::LerListaRetorno() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  // Without a body only 404 and 503 become refusals; any other status gives an empty return and
  // true.
  if (FRetWS.empty()) {
    if (FHTTPResultCode == 404) Rejeicao(*r, "404", kNaoEncontrado);
    if (FHTTPResultCode == 503) {
      TFiscBoletoRejeicao& e = Rejeicao(*r, "503", kIndisponivel);
      e.Versao = "ERRO INTERNO BB";
      e.Ocorrencia = "ERRO INTERNO nos servidores do Banco.";
    }
    return true;
  }
  r->JSON = FRetWS;
  const json j = ObjetoOuErro(SemErro(FRetWS));
  try {
    // A 404 that has a body is not treated as a refusal: reading goes on to "boletos", and without
    // items the list simply stays empty.
    if (FHTTPResultCode >= 400 && FHTTPResultCode != 404) Rejeicoes(*r, j, FHTTPResultCode, false);
    if (r->ListaRejeicao().Count() > 0) return true;
    bool primeiro = true;
    for (const json& e : Lista(j, "boletos")) {
      TFiscBoletoRetornoWS* w = &RetornoDoItemComCodigo(*r, primeiro);
      TFiscBoletoIDBoleto& id = w->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = w->DadosRet.TituloRet;
      id.IDBoleto = Texto(e, "idboleto");
      // Barcode and nosso número are not read from a list item, so they are emptied before
      // Identificadores copies them.
      id.CodBarras.clear();
      id.LinhaDig = Texto(e, "codigoLinhaDigitavel");
      id.NossoNum.clear();
      w->indicadorContinuidade = false;
      Identificadores(*w);
      // One item without a readable due date ends the whole list with false; the items before it
      // stay.
      t.Vencimento = DataObrigatoria(Texto(e, "dataVencimentoTituloCobranca"));
      t.ValorDocumento = Moeda(e, "valorOriginalTituloCobranca");
      t.ValorAtual = Numero(e, "valorOriginalTituloCobranca");
      const std::string situacao = Texto(e, "situacaoEstadoTituloCobranca");
      // The paid amount is taken only in these two situations, compared letter by letter; for
      // others ValorPago is not touched here.
      if (situacao == "LIQUIDADO" || situacao == "BAIXADO POR SOLICITACAO") t.ValorPago = Moeda(e, "valor");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Must run before slips of this charge type can be sent. Each factory call makes a new object
// owned by its caller.
void RegistrarPenseBank() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobPenseBankAPI, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_PenseBank_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_PenseBank_API>(b); }, ""});
}

}  // namespace quinvo::boleto
