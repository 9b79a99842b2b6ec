#include "boleto/ws/inter.h"

#include <cmath>
#include <stdexcept>

#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;

namespace {

constexpr const char* kProducao = "https://cdpj.partners.bancointer.com.br";
constexpr const char* kSandbox = "https://cdpj-sandbox.partners.uatinter.co";

// A date the title or filter does not hold goes out as zeros, not as 1899-12-30.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }

// The texts of a list query by mode.
struct TextosLista {
  const char *aberto, *vencido, *baixado, *cancelado, *porVencimento, *porEmissao, *porBaixa, *ordemVencimento,
      *outraOrdem, *itens, *pagina;
};
constexpr TextosLista kSimples{"EMABERTO,VENCIDO", "VENCIDO",       "PAGO,CANCELADO", "CANCELADO",
                               "VENCIMENTO",       "EMISSAO",       "SITUACAO",       "DATAVENCIMENTO",
                               "DATASITUACAO",     "itensPorPagina", "paginaAtual"};
constexpr TextosLista kPix{"A_RECEBER",       "ATRASADO",        "RECEBIDO",  "CANCELADO",
                           "VENCIMENTO",      "EMISSAO",         "PAGAMENTO", "DATA_VENCIMENTO",
                           "DATA_VENCIMENTO", "paginacao.itensPorPagina", "paginacao.paginaAtual"};

constexpr const char* kExemploCodigo = "448b453b-41d1-6eb1-8564-cfc1624c";

}  // namespace

TBoletoW_Inter_API::TBoletoW_Inter_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept.clear();
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  FOAuth->URL().URLProducao() = wstexto::Host(c, "inter.api", kProducao) + "/oauth/v2/token";
  FOAuth->URL().URLHomologacao() = wstexto::Host(c, "inter.sandbox", kSandbox) + "/oauth/v2/token";
  FOAuth->SetPayload(c.Ambiente != TTipoAmbienteWS::tawsProducao);
}

bool TBoletoW_Inter_API::Pix() const { return Boleto().Cedente.CedenteWS.IndicadorPix; }

std::string TBoletoW_Inter_API::NossoNumero() const {
  return FTitulo ? text::FitLeft(FTitulo->LerNossoNumero(), 11) : std::string();
}

std::string TBoletoW_Inter_API::CodigoSolicitacao() const {
  const std::string codigo = FTitulo ? FTitulo->NossoNumeroCorrespondente : std::string();
  if (codigo.empty())
    throw std::runtime_error(std::string("Boleto PIX necessario informar codigoSolicitacao, Exemplo:\r\n") +
                             "NossoNumeroCorrespondente := \"" + kExemploCodigo + "\"");
  return PercentEncode(codigo);
}

void TBoletoW_Inter_API::MontarParamsOAuth() {
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FParamsOAuth = "client_id=" + PercentEncode(c.ClientID) + "&client_secret=" + PercentEncode(c.ClientSecret) +
                 "&scope=" + PercentEncode(c.Scope) + "&grant_type=client_credentials";
}

std::string TBoletoW_Inter_API::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_Inter_API::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao(); }

void TBoletoW_Inter_API::GerarHeader() {
  DefinirContentType();
  if (FTitulo) FPKeyUser.clear();
}

void TBoletoW_Inter_API::DefinirURL() {
  const TFiscWebService& c = Boleto().Configuracoes.WebService;
  const std::string producao = wstexto::Host(c, "inter.api", kProducao);
  const bool pix = Pix();
  FPURL->URLProducao() = producao + (pix ? "/cobranca/v3" : "/cobranca/v2");
  FPURL->URLHomologacao() = pix ? wstexto::Host(c, "inter.sandbox", kSandbox) + "/cobranca/v3" : producao + "/cobranca/v2";
  FPURL->URLSandBox().clear();
  const std::string recurso = pix ? "/cobrancas" : "/boletos";
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI(recurso); break;
    case TOperacao::tpAltera: FPURL->SetPathURI("/comandoInstrucao"); break;
    case TOperacao::tpBaixa: FPURL->SetPathURI(recurso + "/" + (pix ? CodigoSolicitacao() : NossoNumero()) + "/cancelar"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI(recurso + "?" + MontarFiltroConsulta()); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI(recurso + "/" + (pix ? CodigoSolicitacao() : NossoNumero())); break;
    default: OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  }
}

std::string TBoletoW_Inter_API::MontarInclusao() const {
  TFiscTitulo& t = *FTitulo;
  const bool pix = Pix();
  ojson j;
  j["seuNumero"] = t.SeuNumero;
  j["valorNominal"] = Valor(t.ValorDocumento);
  j["dataVencimento"] = Iso(t.Vencimento);
  // Without a limit date the slip is not kept open past its due date.
  j["numDiasAgenda"] = t.DataLimitePagto > 0 ? std::llabs(static_cast<long long>(std::floor(t.DataLimitePagto)) -
                                                          static_cast<long long>(std::floor(t.Vencimento)))
                                             : 0;
  if (t.DataDesconto > 0) {
    ojson d = ojson::object();
    const long long dias = static_cast<long long>(std::floor(t.Vencimento) - std::floor(t.DataDesconto));
    if (t.TipoDesconto == TFiscTipoDesconto::tdValorFixoAteDataInformada) {
      d["codigo"] = "VALORFIXODATAINFORMADA";
      d["valor"] = Valor(t.ValorDesconto);
      d["quantidadeDias"] = dias;
    } else if (t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada) {
      d["codigo"] = "PERCENTUALDATAINFORMADA";
      d["taxa"] = Valor(t.ValorDesconto);
      d["quantidadeDias"] = dias;
    }
    j["desconto"] = d;
  }
  if (t.ValorMoraJuros > 0) {
    if (t.CodigoMora.empty()) {
      // Through the title's setter: the bank's layout refuses "3".
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia) t.SetCodigoMora("1");
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal) t.SetCodigoMora("2");
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjIsento) t.SetCodigoMora("3");
    }
    const long long codigo = wstexto::Inteiro(t.CodigoMora, 3);
    ojson m = ojson::object();
    if (codigo == 1) {
      if (pix) m = {{"codigo", "VALORDIA"}, {"valor", t.ValorMoraJuros}};
      else m = {{"codigoMora", "VALORDIA"}, {"data", Iso(t.DataMoraJuros)}, {"valor", t.ValorMoraJuros}, {"taxa", 0}};
    } else if (codigo == 2) {
      if (pix) m = {{"codigo", "TAXAMENSAL"}, {"taxa", t.ValorMoraJuros}};
      else m = {{"codigoMora", "TAXAMENSAL"}, {"data", Iso(t.DataMoraJuros)}, {"taxa", t.ValorMoraJuros}, {"valor", 0}};
    } else if (codigo == 3 && !pix) {
      m = {{"codigoMora", "ISENTO"}, {"taxa", 0}, {"valor", 0}};
    }
    j["mora"] = m;
  }
  if (t.DataMulta > 0) {
    ojson m = ojson::object();
    if (t.PercentualMulta > 0 && t.MultaValorFixo) {
      if (pix) m = {{"codigo", "VALORFIXO"}, {"valor", t.PercentualMulta}};
      else m = {{"codigoMulta", "VALORFIXO"}, {"data", Iso(t.DataMulta)}, {"valor", t.PercentualMulta}, {"taxa", 0}};
    } else if (t.PercentualMulta > 0) {
      if (pix) m = {{"codigo", "PERCENTUAL"}, {"taxa", t.PercentualMulta}};
      else m = {{"codigoMulta", "PERCENTUAL"}, {"data", Iso(t.DataMulta)}, {"taxa", t.PercentualMulta}, {"valor", 0}};
    } else if (!pix) {
      m = {{"codigoMulta", "NAOTEMMULTA"}, {"valor", 0}, {"taxa", 0}};
    }
    j["multa"] = m;
  }
  const TFiscSacado& s = t.Sacado;
  const std::string doc = wstexto::Documento(s.CNPJCPF);
  ojson p;
  p["cpfCnpj"] = doc;
  p["tipoPessoa"] = doc.size() == 11 ? "FISICA" : "JURIDICA";
  p["nome"] = s.NomeSacado;
  p["endereco"] = s.Logradouro;
  p["numero"] = s.Numero;
  p["complemento"] = s.Complemento;
  p["bairro"] = s.Bairro;
  p["cep"] = text::OnlyDigits(s.CEP);
  p["cidade"] = s.Cidade;
  p["uf"] = s.UF;
  std::string fone = text::OnlyDigits(s.Fone);
  if (fone.empty()) fone = "0";
  if (fone.size() < 10) {
    p["telefone"] = fone;
  } else {
    p["ddd"] = fone.substr(0, 2);
    p["telefone"] = fone.substr(2);
  }
  p["email"] = s.Email;
  j["pagador"] = p;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  if (!a.CNPJCPF.empty()) {
    const std::string da = wstexto::Documento(a.CNPJCPF);
    j["beneficiarioFinal"] = {{"nome", a.NomeAvalista}, {"cpfCnpj", da}, {"tipoPessoa", da.size() == 11 ? "FISICA" : "JURIDICA"},
                              {"cep", a.CEP},           {"endereco", a.Logradouro}, {"bairro", a.Bairro},
                              {"cidade", a.Cidade},     {"uf", a.UF}};
  }
  return j.dump();
}

std::string TBoletoW_Inter_API::MontarAlteracao() const {
  const TFiscTitulo& t = *FTitulo;
  ojson j = ojson::object();
  if (Pix()) {
    if (t.OcorrenciaOriginal.Tipo == TFiscTipoOcorrencia::toRemessaAlterarVencimento && t.Vencimento > 0)
      j["dataVencimento"] = Iso(t.Vencimento);
    if (t.OcorrenciaOriginal.Tipo == TFiscTipoOcorrencia::toRemessaAlteracaoValorNominal && t.ValorDocumento > 0)
      j["valorNominal"] = wstexto::DecimalSimples(Valor(t.ValorDocumento));
  }
  return j.dump();
}

std::string TBoletoW_Inter_API::MontarFiltroConsulta() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  const TextosLista& x = Pix() ? kPix : kSimples;
  std::vector<std::string> itens = {std::string(x.itens) + "=1000"};
  if (f.indiceContinuidade > 0) itens.push_back(std::string(x.pagina) + "=" + std::to_string(f.indiceContinuidade));
  auto grupo = [&](const char* por, const char* situacao, const TFiscPeriodo& p, const char* ordem) {
    itens.push_back(std::string("filtrarDataPor=") + por);
    itens.push_back(std::string("situacao=") + situacao);
    itens.push_back("dataInicial=" + Iso(p.DataInicio));
    itens.push_back("dataFinal=" + Iso(p.DataFinal));
    itens.push_back(std::string("ordenarPor=") + ordem);
  };
  switch (f.indicadorSituacao) {
    case TFiscIndicadorSituacaoBoleto::isbAberto:
      if (f.dataVencimento.DataInicio > 0)
        grupo(x.porVencimento, f.boletoVencido == TFiscIndicadorBoletoVencido::ibvSim ? x.vencido : x.aberto,
              f.dataVencimento, x.ordemVencimento);
      if (f.dataRegistro.DataInicio > 0) grupo(x.porEmissao, x.aberto, f.dataRegistro, x.outraOrdem);
      break;
    case TFiscIndicadorSituacaoBoleto::isbBaixado: grupo(x.porBaixa, x.baixado, f.dataMovimento, x.outraOrdem); break;
    case TFiscIndicadorSituacaoBoleto::isbCancelado: grupo(x.porEmissao, x.cancelado, f.dataMovimento, x.outraOrdem); break;
    default: break;
  }
  std::string q;
  for (const std::string& i : itens) q += (q.empty() ? "" : "&") + i;
  return q;
}

void TBoletoW_Inter_API::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return MontarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return MontarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPOST,
       [this] {
         return ojson{{"motivoCancelamento", Pix() && FTitulo ? "Solicitado Pela Empresa" : "PAGODIRETOAOCLIENTE"}}
             .dump();
       },
       true},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

bool TBoletoW_Inter_API::Enviar() {
  bool resultado = TBoletoWSREST::Enviar();
  TFiscBoleto& b = Boleto();
  if (!Pix() || b.Configuracoes.WebService.Operacao != TOperacao::tpInclui || !FTitulo) return resultado;
  struct Volta {
    TFiscBoleto& b;
    ~Volta() { b.Configuracoes.WebService.Operacao = TOperacao::tpInclui; }
  } volta{b};
  // The charge is read back by its request code: the registration answer
  // brings only the code.
  // An answer that is not a JSON object stops the run with the parser's error.
  const json j = ObjetoOuErro(FRetornoWS);
  const std::string codigo = Texto(j, "codigoSolicitacao");
  if (codigo.empty()) return resultado;
  FTitulo->NossoNumeroCorrespondente = codigo;
  b.Configuracoes.WebService.Operacao = TOperacao::tpConsultaDetalhe;
  GerarDados();
  resultado = TBoletoWSREST::Enviar();
  return resultado;
}

// ---- answers

namespace {

// The answer's "mora", "multa" and discount objects; a missing one reads
// as an empty code (the plain-mode callers read them only when present).
void Mora(TFiscBoletoTituloRet& t, const json& m, bool comData) {
  const std::string c = Texto(m, "codigo");
  if (c == "TAXAMENSAL") {
    t.CodigoMoraJuros = TFiscCodigoJuros::cjTaxaMensal;
    t.ValorMoraJuros = Moeda(m, "taxa");
  } else if (c == "VALORDIA") {
    t.CodigoMoraJuros = TFiscCodigoJuros::cjValorDia;
    t.ValorMoraJuros = Moeda(m, "valor");
  } else {
    t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
    t.ValorMoraJuros = 0;
    return;
  }
  if (comData) t.DataMoraJuros = LerDataAnoMesDia(Texto(m, "data"));
}

void Multa(TFiscBoletoTituloRet& t, const json& m, bool comData, bool pix) {
  const std::string c = Texto(m, "codigo");
  if (c == "PERCENTUAL") {
    t.PercentualMulta = Numero(m, pix ? "valor" : "taxa");
    t.MultaValorFixo = false;
  } else if (c == "VALORFIXO") {
    t.PercentualMulta = Numero(m, "valor");
    t.MultaValorFixo = true;
    t.ValorMulta = Moeda(m, "valor");
  } else {
    t.PercentualMulta = 0;
    t.ValorMulta = 0;
    t.MultaValorFixo = false;
    return;
  }
  if (comData) t.DataMulta = LerDataAnoMesDia(Texto(m, "data"));
}

void Desconto(TFiscBoletoTituloRet& t, const json& d, bool pix) {
  const std::string c = Texto(d, "codigo");
  if (c == "VALORFIXODATAINFORMADA") {
    t.ValorDesconto = Moeda(d, pix ? "taxa" : "valor");
    t.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
  } else if (c == "PERCENTUALDATAINFORMADA") {
    t.ValorDesconto = Moeda(d, "taxa");
    t.CodigoDesconto = TFiscCodigoDesconto::cdPercentual;
  } else {
    t.ValorDesconto = 0;
    t.CodigoDesconto = TFiscCodigoDesconto::cdSemDesconto;
    return;
  }
  if (!pix) t.DataDesconto = LerDataAnoMesDia(Texto(d, "data"));
}

void Pagador(TFiscBoletoTituloRet& t, const json& p, const char* endereco) {
  if (!p.is_object()) return;
  TNomesPagador nomes = kNomesPagador;
  nomes.logradouro = endereco;
  LerPagador(t.Sacado, p, nomes);
}

void Identificadores(TFiscBoletoRetornoWS& r, const json& j) {
  TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
  id.CodBarras = Texto(j, "codigoBarras");
  id.LinhaDig = Texto(j, "linhaDigitavel");
  id.NossoNum = Texto(j, "nossoNumero");
  r.DadosRet.TituloRet.CodBarras = id.CodBarras;
  r.DadosRet.TituloRet.LinhaDig = id.LinhaDig;
  r.DadosRet.TituloRet.NossoNumero = id.NossoNum;
}

void Violacoes(TFiscBoletoRetornoWS& r, const json& j) {
  for (const json& v : Lista(j, "violacoes"))
    Rejeicao(r, Texto(v, "codigo"),
             Texto(v, "razao") + " de " + Texto(v, "propriedade") + " Valor :" + Texto(v, "valor"))
        .Versao = Texto(v, "parametro");
}

bool CodigoRejeicao(TFiscBoletoRetornoWS& r, const json& j) {
  if (Texto(j, "codigo").empty()) return false;
  Rejeicao(r, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
  return true;
}

bool Baixado(const std::string& situacao, std::initializer_list<const char*> estados, bool maiusculas) {
  const std::string s = maiusculas ? text::UpperAscii(situacao) : situacao;
  for (const char* e : estados)
    if (s == e) return true;
  return false;
}

// A plain-mode slip of a list or a detail answer.
void LerBoletoSimples(TFiscBoletoRetornoWS& r, const json& e, bool lista) {
  TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
  Identificadores(r, e);
  t.Vencimento = LerDataAnoMesDia(Texto(e, "dataVencimento"));
  t.ValorDocumento = Moeda(e, "valorNominal");
  t.ValorAtual = Numero(e, "valorNominal");
  const char* recebido = !lista && e.is_object() && !e.contains("valorTotalRecebimento") ? "valorTotalRecebido" : "valorTotalRecebimento";
  t.ValorPago = Moeda(e, recebido);
  if (!lista) t.ValorRecebido = t.ValorPago;
  t.SeuNumero = Texto(e, "seuNumero");
  t.DataRegistro = LerDataAnoMesDia(Texto(e, "dataEmissao"));
  t.EstadoTituloCobranca = Texto(e, "situacao");
  t.DataMovimento = t.DataCredito = LerDataAnoMesDia(Texto(e, "dataHoraSituacao"));
  if (Objeto(e, "mora").is_object()) Mora(t, Objeto(e, "mora"), true);
  if (Objeto(e, "multa").is_object()) Multa(t, Objeto(e, "multa"), true, false);
  if (Objeto(e, "desconto1").is_object()) Desconto(t, Objeto(e, "desconto1"), false);
  Pagador(t, Objeto(e, "pagador"), "logradouro");
  if (lista) {
    if (Baixado(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO"}, true)) {
      if (t.EstadoTituloCobranca == "PAGO") t.ValorRecebido = t.ValorPago = Moeda(e, "valorTotalRecebimento");
      t.DataBaixa = LerDataAnoMesDia(Texto(e, "dataHoraSituacao"));
    }
  } else if (Baixado(t.EstadoTituloCobranca, {"RECEBIDO", "PAGO", "CANCELADO"}, true)) {
    t.DataBaixa = LerDataAnoMesDia(Texto(e, "dataHoraSituacao"));
  }
}

}  // namespace

bool TRetornoEnvio_Inter_API::RetornoEnvio(int indice) {
  auto& lista = FFiscBoleto->ListadeBoletos();
  if (lista.empty() || FFiscBoleto->Configuracoes.WebService.Operacao == TOperacao::tpConsulta) return LerListaRetorno();
  FFiscTitulo = lista.at(static_cast<size_t>(indice)).get();
  const bool r = LerRetorno(FFiscTitulo->RetornoWeb(), indice);
  FFiscTitulo->LerQrCode();
  return r;
}

bool TRetornoEnvio_Inter_API::LerRetorno(TFiscBoletoRetornoWS& r, int indice) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  const bool pix = FFiscBoleto->Cedente.CedenteWS.IndicadorPix;
  AnotarEnvioEOperacao(r);
  if (FRetWS.empty()) return true;
  // An answer that is not a JSON object leaves the reader with the parser's
  // error.
  const json j = ObjetoOuErro(FRetWS);
  try {
    r.JSON = CompactJsonKeepingOrder(FRetWS);
    if (FHTTPResultCode >= 400) {
      CodigoRejeicao(r, j);
      if (j.contains("violacoes") && j["violacoes"].is_array())
        Violacoes(r, j);
      else if (!Texto(j, "title").empty() || !Texto(j, "detail").empty())
        Rejeicao(r, Texto(j, "title"), Texto(j, "detail") + " Data e Hora: " + Texto(j, "timestamp"));
    }
    if (r.ListaRejeicao().Count() > 0) return true;
    if (pix) return LerRetornoPix(r, indice);
    if (op == TOperacao::tpInclui) {
      Identificadores(r, j);
      r.DadosRet.TituloRet.SeuNumero = Texto(j, "seuNumero");
    } else if (op == TOperacao::tpConsultaDetalhe) {
      r.indicadorContinuidade = false;
      LerBoletoSimples(r, j, false);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Inter_API::LerRetornoPix(TFiscBoletoRetornoWS& r, int indice) {
  AnotarEnvioEOperacao(r);
  if (FRetWS.empty()) return true;
  const json j = ObjetoOuErro(FRetWS);
  try {
    r.JSON = CompactJsonKeepingOrder(FRetWS);
    if (FHTTPResultCode == 400 || FHTTPResultCode == 415) Violacoes(r, j);
    if (FHTTPResultCode == 404) CodigoRejeicao(r, j);
    if (r.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
    const TOperacao op = r.Header.Operacao;
    const std::string codigo = Texto(j, "codigoSolicitacao");
    auto& lista = FFiscBoleto->ListadeBoletos();
    if (op == TOperacao::tpInclui && !codigo.empty()) {
      if (indice >= 0 && static_cast<size_t>(indice) < lista.size())
        lista[static_cast<size_t>(indice)]->NossoNumeroCorrespondente = codigo;
      id.IDBoleto = codigo;
      return true;
    }
    if (op != TOperacao::tpConsultaDetalhe && op != TOperacao::tpInclui) return true;
    const json& boleto = Objeto(j, "boleto");
    id.CodBarras = Texto(boleto, "codigoBarras");
    id.LinhaDig = Texto(boleto, "linhaDigitavel");
    id.NossoNum = Texto(boleto, "nossoNumero");
    r.indicadorContinuidade = false;
    if (!id.IDBoleto.empty()) t.NossoNumeroCorrespondente = id.IDBoleto;
    t.TxId = Texto(Objeto(j, "pix"), "txid");
    t.EMV = Texto(Objeto(j, "pix"), "pixCopiaECola");
    t.NossoNumero = id.NossoNum;
    const json& c = Objeto(j, "cobranca");
    t.NossoNumeroCorrespondente = Texto(c, "codigoSolicitacao");
    t.SeuNumero = Texto(c, "seuNumero");
    t.Vencimento = LerDataAnoMesDia(Texto(c, "dataVencimento"));
    t.DataDocumento = LerDataAnoMesDia(Texto(c, "dataEmissao"));
    t.ValorDocumento = Moeda(c, "valorNominal");
    t.ValorAtual = Numero(c, "valorNominal");
    t.ValorPago = t.ValorRecebido = Moeda(c, "valorTotalRecebido");
    Mora(t, Objeto(j, "mora"), false);
    Multa(t, Objeto(j, "multa"), false, true);
    if (j.contains("descontos") && !j["descontos"].is_null()) Desconto(t, Objeto(j, "descontos"), true);
    t.CodBarras = id.CodBarras;
    t.LinhaDig = id.LinhaDig;
    t.DataRegistro = LerDataAnoMesDia(Texto(c, "dataEmissao"));
    t.DataMovimento = t.DataCredito = LerDataAnoMesDia(Texto(c, "dataSituacao"));
    const json& p = Objeto(c, "pagador");
    if (p.is_object()) Pagador(t, p, "endereco");
    t.EstadoTituloCobranca = Texto(c, "situacao");
    if (Baixado(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO", "MARCADO_RECEBIDO", "RECEBIDO"}, false))
      t.DataBaixa = LerDataAnoMesDia(Texto(c, "dataSituacao"));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Inter_API::LerListaRetorno() {
  if (FFiscBoleto->Cedente.CedenteWS.IndicadorPix) return LerListaRetornoPix();
  if (FRetWS.empty()) return true;
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  json j;
  if (!ParseAnswer(*r, FRetWS, FHTTPResultCode, j)) return false;
  try {
    if (FHTTPResultCode == 400 || FHTTPResultCode == 404) CodigoRejeicao(*r, j);
    r->JSON = CompactJsonKeepingOrder(FRetWS);
    if (r->ListaRejeicao().Count() > 0) return true;
    const bool ultima = j.is_object() && j.contains("last") && j["last"].is_boolean() && j["last"].get<bool>();
    r->indicadorContinuidade = !ultima;
    r->proximoIndice = ultima ? 0 : FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade + 1;
    bool primeiro = true;
    for (const json& e : Lista(j, "content")) {
      TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiro);
      LerBoletoSimples(*w, e, true);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Inter_API::LerListaRetornoPix() {
  TFiscBoletoRetornoWS* r = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  // Here every failure, the parse included, leaves the reader.
  const json j = ObjetoOuErro(FRetWS);
  if (FHTTPResultCode == 400 || FHTTPResultCode == 404) CodigoRejeicao(*r, j);
  r->JSON = CompactJsonKeepingOrder(FRetWS);
  if (r->ListaRejeicao().Count() > 0) return true;
  const bool ultima = j.is_object() && j.contains("ultimaPagina") && j["ultimaPagina"].is_boolean() &&
                      j["ultimaPagina"].get<bool>();
  r->indicadorContinuidade = !ultima;
  r->proximoIndice = ultima ? 0 : FFiscBoleto->Configuracoes.WebService.Filtro.indiceContinuidade + 1;
  bool primeiro = true;
  for (const json& e : Lista(j, "cobrancas")) {
    TFiscBoletoRetornoWS* w = &RetornoDoItem(*r, primeiro);
    TFiscBoletoTituloRet& t = w->DadosRet.TituloRet;
    const json& c = Objeto(e, "cobranca");
    t.NossoNumeroCorrespondente = Texto(c, "codigoSolicitacao");
    t.ValorDocumento = Moeda(c, "valorNominal");
    t.ValorAtual = Numero(c, "valorNominal");
    t.ValorPago = Moeda(c, "valorTotalRecebido");
    t.Vencimento = LerDataAnoMesDia(Texto(c, "dataVencimento"));
    t.SeuNumero = Texto(c, "seuNumero");
    t.DataRegistro = LerDataAnoMesDia(Texto(c, "dataEmissao"));
    t.EstadoTituloCobranca = Texto(c, "situacao");
    t.DataMovimento = t.DataCredito = LerDataAnoMesDia(Texto(c, "dataSituacao"));
    if (Baixado(t.EstadoTituloCobranca, {"CANCELADO", "EXPIRADO", "PAGO", "RECEBIDO"}, false)) {
      if (t.EstadoTituloCobranca == "PAGO" || t.EstadoTituloCobranca == "RECEBIDO") {
        t.CodigoEstadoTituloCobranca = Texto(c, "origemRecebimento");
        t.ValorPago = t.ValorRecebido = Moeda(c, "valorTotalRecebido");
      }
      t.DataBaixa = LerDataAnoMesDia(Texto(c, "dataSituacao"));
    }
    const json& p = Objeto(c, "pagador");
    if (p.is_object()) {
      t.Sacado.NomeSacado = Texto(p, "nome");
      t.Sacado.CNPJCPF = Texto(p, "cpfCnpj");
    }
    Identificadores(*w, Objeto(e, "boleto"));
    t.EMV = Texto(Objeto(e, "pix"), "pixCopiaECola");
    t.TxId = Texto(Objeto(e, "pix"), "txid");
  }
  return true;
}

void RegistrarInter() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoInter, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Inter_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Inter_API>(b); }, ""});
}

}  // namespace quinvo::boleto
