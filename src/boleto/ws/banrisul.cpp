#include "boleto/ws/banrisul.h"

#include <cmath>
#include <cstdio>

#include "boleto/core/banco.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

namespace {

// Production (and homologation) host; the development host for sandbox.
constexpr TEnderecosServico kApi{"banrisul.api", "https://api.banrisul.com.br", "https://api.banrisul.com.br",
                                 "https://api-dev.banrisul.com.br"};

struct TEspecieBanrisul {
  const char* sigla;
  int codigo;
};
constexpr TEspecieBanrisul kEspecies[] = {{"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},
                                          {"LC", 7},   {"NCC", 8},  {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12},
                                          {"NPR", 13}, {"TM", 14},  {"TS", 15},  {"NS", 16}, {"RC", 17},  {"FAT", 18},
                                          {"ND", 19},  {"AP", 20},  {"ME", 21},  {"PC", 22}};

struct TSituacaoBanrisul {
  const char* codigo;
  const char* texto;
};
constexpr TSituacaoBanrisul kSituacoes[] = {{"A", "ATIVO"},
                                            {"B", "BAIXADO POR PAGAMENTO"},
                                            {"D", "BAIXADO POR DEVOLUÇÃO"},
                                            {"L", "LIQUIDADO"},
                                            {"R", "REEMBOLSADO"},
                                            {"T", "TRANSFERIDO PARA CL"},
                                            {"P", "PROTESTADO"}};

// A date the title does not hold goes as zeros, never as 1899-12-30.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
std::string Quantia(double v, int casas = 2) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", casas, v);
  return buf;
}

std::string CodigoEspecie(const std::string& especie) {
  long long codigo = -1;
  for (const TEspecieBanrisul& e : kEspecies)
    if (especie == e.sigla) codigo = e.codigo;
  if (codigo < 0) codigo = InteiroOu(especie, 0);
  const std::string s = std::to_string(codigo);
  return s.size() < 2 ? "0" + s : s.substr(0, 2);
}

// "T" outside production, "P" in production.
const char* TipoAmbiente(const TFiscBoleto& b) {
  return b.Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao ? "P" : "T";
}

}  // namespace

TBoletoW_Banrisul::TBoletoW_Banrisul(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept = "application/json";
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kApi);
  FOAuth->URL().SetPathURI("/auth/oauth/v2/token");
  FOAuth->SetPayload(true);
}

std::string TBoletoW_Banrisul::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_Banrisul::DefinirAuthorization() {
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Banrisul::GerarHeader() {
  DefinirContentType();
  DefinirHeaders();
}

void TBoletoW_Banrisul::DefinirHeaders() {
  if (FTitulo) FPKeyUser.clear();
  ClearHeaderParams();
  AddHeaderParam("bergs-beneficiario", text::Trim(Boleto().Cedente.Convenio));
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  if (op == TOperacao::tpAltera || op == TOperacao::tpBaixa) AddHeaderParam("bergs-ambiente", TipoAmbiente(Boleto()));
}

std::string TBoletoW_Banrisul::NossoNumeroCaminho() const {
  return FTitulo ? PercentEncode(text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(*FTitulo)))
                 : std::string();
}

std::string TBoletoW_Banrisul::MontarFiltroLista() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  using S = TFiscIndicadorSituacaoBoleto;
  if (f.indicadorSituacao == S::isbNenhum)
    throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o indicadorSituacao diferente de isbNenhum. ");
  std::vector<std::string> p;
  p.push_back(std::string("situacao_titulo=") + (f.indicadorSituacao == S::isbBaixado ? "B" : "A"));
  if (f.codigoEstadoTituloCobranca > 0) p.push_back("situacao_pagamento=" + std::to_string(f.codigoEstadoTituloCobranca));
  const std::string doc = text::UpperAscii(text::LettersAndDigits(f.cnpjCpfPagador));
  if (!doc.empty()) p.push_back("pagador.cpf_cnpj=" + doc);
  const std::pair<const char*, const TFiscPeriodo*> periodos[] = {
      {"baixa", &f.dataMovimento}, {"vencimento", &f.dataVencimento}, {"registro", &f.dataRegistro}};
  for (const auto& [nome, per] : periodos) {
    if (per->DataInicio > 0) p.push_back(std::string("data_") + nome + "_inicial=" + Data(per->DataInicio, "dd.mm.yyyy"));
    if (per->DataFinal > 0) p.push_back(std::string("data_") + nome + "_final=" + Data(per->DataFinal, "dd.mm.yyyy"));
  }
  if (f.indiceContinuidade > 0)
    p.push_back("paginacao.pagina_atual=" + std::to_string(static_cast<long long>(f.indiceContinuidade)));
  std::string out;
  for (const std::string& s : p) out += (out.empty() ? "" : "&") + s;
  return out;
}

void TBoletoW_Banrisul::DefinirURL() {
  DefinirEnderecos(*FPURL, Boleto().Configuracoes.WebService, kApi, "/cobranca/v1");
  const std::string nn = NossoNumeroCaminho();
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: FPURL->SetPathURI("/boletos"); break;
    case TOperacao::tpAltera: {
      const O oc = FTitulo ? FTitulo->OcorrenciaOriginal.Tipo : O::toRemessaRegistrar;
      if (oc == O::toRemessaAlterarVencimento)
        FPURL->SetPathURI("/boletos/" + nn + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=06");
      else if (oc == O::toRemessaAlterarValorAbatimento)
        FPURL->SetPathURI("/boletos/" + nn + "?tipo_id=NOSSO_NUMERO&tipo_alteracao=04");
      break;
    }
    case TOperacao::tpBaixa: FPURL->SetPathURI("/boletos/" + nn + "/baixar"); break;
    case TOperacao::tpConsulta: FPURL->SetPathURI("/boletos?" + MontarFiltroLista()); break;
    case TOperacao::tpConsultaDetalhe: FPURL->SetPathURI("/boletos/" + nn); break;
    default: break;
  }
}

namespace {

ojson GerarPagador(const TFiscTitulo& t) {
  const TFiscSacado& s = t.Sacado;
  const std::string doc = text::UpperAscii(text::LettersAndDigits(s.CNPJCPF));
  return ojson{{"tipo_pessoa", doc.size() == 11 ? "F" : "J"},
               {"cpf_cnpj", doc},
               {"nome", wstexto::Esquerda(text::Trim(s.NomeSacado), 40)},
               {"endereco", wstexto::Esquerda(text::Trim(s.Logradouro + "," + s.Numero), 35)},
               {"cep", text::OnlyDigits(s.CEP)},
               {"cidade", wstexto::Esquerda(text::Trim(s.Cidade), 15)},
               {"uf", s.UF},
               {"aceite", t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N"}};
}

// Stores the derived interest code in the title when it had none.
ojson GerarJuros(TFiscTitulo& t) {
  if (t.ValorMoraJuros <= 0) return ojson{{"codigo", 3}};
  if (t.CodigoMora.empty())
    t.SetCodigoMora(t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                    : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                          : "3");
  const long long codigo = InteiroOu(t.CodigoMora, 3);
  ojson j{{"codigo", codigo}, {"data", Iso(t.DataMoraJuros)}};
  if (codigo == 1) j["valor"] = Quantia(t.ValorMoraJuros);
  if (codigo == 2) j["taxa"] = Quantia(t.ValorMoraJuros);
  return j;
}

ojson GerarMulta(const TFiscTitulo& t) {
  const int codigo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
  ojson m{{"codigo", codigo}};
  if (codigo != 0) m["data"] = Iso(t.DataMulta);
  if (codigo == 1) m["valor"] = Quantia(t.PercentualMulta);
  if (codigo == 2) m["taxa"] = Quantia(t.PercentualMulta, 1);
  return m;
}

// Only the first discount is sent.
ojson GerarDesconto(const TFiscTitulo& t) {
  using D = TFiscTipoDesconto;
  ojson d{{"codigo", static_cast<int>(t.TipoDesconto)}, {"data", Iso(t.DataDesconto)}};
  if (t.TipoDesconto == D::tdValorFixoAteDataInformada || t.TipoDesconto == D::tdValorAntecipacaoDiaCorrido)
    d["valor"] = Quantia(Valor(t.ValorDesconto));
  if (t.TipoDesconto == D::tdPercentualAteDataInformada || t.TipoDesconto == D::tdPercentualSobreValorNominalDiaCorrido)
    d["taxa"] = Quantia(Valor(t.ValorDesconto));
  return d;
}

ojson GerarProtesto(const TFiscTitulo& t) {
  return t.DataProtesto > 0 ? ojson{{"prazo", t.DiasDeProtesto}, {"codigo", 1}} : ojson{{"codigo", 3}};
}

ojson GerarInstrucoes(TFiscTitulo& t) {
  ojson ins;
  ins["juros"] = GerarJuros(t);
  if (t.DataMulta > 0) ins["multa"] = GerarMulta(t);
  if (t.DataDesconto > 0) ins["desconto"] = GerarDesconto(t);
  ins["protesto"] = GerarProtesto(t);
  return ins;
}

ojson GerarPagamentoParcial(const TFiscTitulo& t) {
  ojson pp{{"autoriza", 1}, {"codigo", 3}};
  if (t.TipoPagamento != TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo) return pp;
  pp["autoriza"] = 2;
  pp["codigo"] = 2;
  pp["tipo"] = t.ValorMinPagamento > 0 && t.ValorMaxPagamento > 0 ? 2 : 1;
  pp["quantidade"] = t.QtdePagamentoParcial;
  if (t.ValorMinPagamento > 0)
    pp["valor_min"] = Quantia(Valor(t.ValorMinPagamento));
  else if (t.PercentualMinPagamento > 0)
    pp["percentual_min"] = Quantia(Valor(t.PercentualMinPagamento));
  // The maximum follows the minimum's choice between amounts and rates.
  if (t.ValorMinPagamento > 0)
    pp["valor_max"] = Quantia(Valor(t.ValorMaxPagamento));
  else if (t.PercentualMaxPagamento > 0)
    pp["percentual_max"] = Quantia(Valor(t.PercentualMaxPagamento));
  return pp;
}

ojson GerarHibrido() { return ojson{{"autoriza", "S"}}; }

ojson GerarNotasFiscais(const TFiscTitulo& t) {
  ojson notas = ojson::array();
  for (const TFiscDadosNFe& n : t.ListaDadosNFe) notas.push_back(ojson{{"danfe", n.ChaveNFe}});
  return notas;
}

ojson GerarTitulo(TFiscBoleto& b, TFiscTitulo& t) {
  ojson ti;
  const std::string nn = text::Trim(t.LerNossoNumero());
  if (InteiroEstrito(nn) > 0) ti["nosso_numero"] = text::OnlyDigits(b.Banco().BancoClass().MontarCampoNossoNumero(t));
  ti["seu_numero"] = t.NumeroDocumento;
  ti["data_emissao"] = Iso(t.DataDocumento);
  ti["data_vencimento"] = Iso(t.Vencimento);
  ti["valor_nominal"] = Quantia(Valor(t.ValorDocumento));
  ti["especie"] = CodigoEspecie(t.EspecieDoc);
  ti["id_titulo_empresa"] = wstexto::Esquerda(text::Trim(text::UpperAscii(t.SeuNumero)), 25);
  ti["pagador"] = GerarPagador(t);
  ti["instrucoes"] = GerarInstrucoes(t);
  ti["pag_parcial"] = GerarPagamentoParcial(t);
  if (b.Cedente.CedenteWS.IndicadorPix) ti["hibrido"] = GerarHibrido();
  if (!t.ListaDadosNFe.empty()) ti["notas_fiscais"] = GerarNotasFiscais(t);
  return ti;
}

}  // namespace

std::string TBoletoW_Banrisul::GerarInclusao() {
  ojson j;
  j["ambiente"] = TipoAmbiente(Boleto());
  j["titulo"] = GerarTitulo(Boleto(), *FTitulo);
  return j.dump();
}

std::string TBoletoW_Banrisul::GerarAlteracao() const {
  const TFiscTitulo& t = *FTitulo;
  const auto AlterarVencimento = [&] { return ojson{{"titulo", {{"data_vencimento", Iso(t.Vencimento)}}}}.dump(); };
  const auto AlterarAbatimento = [&] {
    return ojson{{"titulo", {{"instrucoes", {{"abatimento", {{"valor", Quantia(Valor(t.ValorAbatimento))}}}}}}}}.dump();
  };
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaAlterarVencimento: return AlterarVencimento();
    case O::toRemessaAlterarValorAbatimento: return AlterarAbatimento();
    default:
      throw EFiscBoletoWSException(ClassName() + "Operação  RequisicaoAltera/Operação/tpAltera para ocorrência " +
                                   std::to_string(static_cast<int>(t.OcorrenciaOriginal.Tipo)) +
                                   " nao Implementado para este Banco");
  }
}

void TBoletoW_Banrisul::GerarDados() {
  FPDadosMsg.clear();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPOST},
      // The list query's filter is checked when its URL is set, after the
      // token.
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

// ---- answers

namespace {

std::string TrataNossoNumero(const std::string& ANossoNumero) {
  if (ANossoNumero.empty()) return {};
  return ANossoNumero.size() >= 10 ? ANossoNumero.substr(0, 10) : std::string(10 - ANossoNumero.size(), '0') + ANossoNumero;
}

void Situacao(TFiscBoletoTituloRet& t, const std::string& codigo) {
  t.CodigoEstadoTituloCobranca = codigo;
  for (const TSituacaoBanrisul& s : kSituacoes)
    if (codigo == s.codigo) t.EstadoTituloCobranca = s.texto;
}

bool RejeicaoVazia(TFiscBoletoRetornoWS& w, int status) {
  if (status == 404) {
    Rejeicao(w, "404", "NÃO ENCONTRADO. O servidor não conseguiu encontrar o recurso solicitado.");
  } else if (status == 503) {
    TFiscBoletoRejeicao& r = Rejeicao(w, "503",
                                      "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a requisição "
                                      "no momento. Tente mais tarde.");
    r.Versao = "ERRO INTERNO BB";
    r.Ocorrencia = "ERRO INTERNO nos servidores do Banco Banrisul.";
  }
  return true;
}

void Ocorrencias(TFiscBoletoRetornoWS& w, const json& lista) {
  for (const json& o : lista) {
    TFiscBoletoRejeicao& r = w.CriarRejeicaoLista();
    r.Codigo = Texto(o, "codigo");
    r.Mensagem = Texto(o, "mensagem");
    r.Ocorrencia = Texto(o, "complemento");
  }
}

}  // namespace

bool TRetornoEnvio_Banrisul::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FRetWS.empty()) return RejeicaoVazia(w, FHTTPResultCode);
  // An answer that is not a JSON object leaves the reader with the parser's
  // error.
  const json j = ObjetoOuErro(FRetWS);
  try {
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    if (FHTTPResultCode >= 400) Ocorrencias(w, Lista(j, "ocorrencias"));
    if (w.ListaRejeicao().Count() > 0) return true;
    const json& ti = Objeto(j, "titulo");
    TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    if (op == TOperacao::tpInclui || op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe) {
      id.CodBarras = t.CodBarras = Texto(ti, "codigo_barras");
      id.LinhaDig = t.LinhaDig = Texto(ti, "linha_digitavel");
      id.NossoNum = t.NossoNumero = TrataNossoNumero(Texto(ti, "nosso_numero"));
      t.Contrato = Texto(Objeto(ti, "beneficiario"), "codigo");
    }
    if (op == TOperacao::tpInclui || op == TOperacao::tpConsultaDetalhe) {
      t.NossoNumeroCorrespondente = TrataNossoNumero(Texto(ti, "nosso_numero"));
      const json& h = Objeto(ti, "hibrido");
      if (h.is_object()) {
        t.UrlPix = Texto(h, "location");
        t.TxId = Texto(h, "txid");
        t.EMV = Texto(h, "copia_cola");
      }
    }
    if (op == TOperacao::tpConsultaDetalhe) {
      t.Carteira = Texto(ti, "carteira");
      t.NumeroDocumento = Texto(ti, "seu_numero");
      t.DataRegistro = LerDataAnoMesDia(Texto(ti, "data_emissao"));
      t.Vencimento = LerDataAnoMesDia(Texto(ti, "data_vencimento"));
      t.ValorDocumento = Moeda(ti, "valor_nominal");
      const std::string sit = Texto(ti, "situacao_banrisul");
      Situacao(t, sit);
      if (sit == "L") {
        t.DataMovimento = t.DataDocumento = LerDataAnoMesDia(Texto(ti, "data_emissao"));
        const json& o = Objeto(ti, "operacoes");
        t.DataCredito = LerDataAnoMesDia(Texto(o, "data_credito"));
        t.DataBaixa = LerDataAnoMesDia(Texto(o, "data_pagamento"));
        t.ValorAtual = Numero(o, "valor_pagamento");
        t.ValorPago = Moeda(o, "valor_cobrado");
        t.ValorRecebido = Moeda(o, "valor_creditado_debitado");
        t.ValorMoraJuros = Moeda(o, "valor_juros_recebido");
        t.ValorDesconto = Moeda(o, "valor_desconto_utilizado");
        if (t.ValorDocumento > t.ValorRecebido && t.ValorDesconto <= 0) t.ValorDesconto = t.ValorDocumento - t.ValorRecebido;
      }
      const json& p = Objeto(ti, "pagador");
      t.Sacado.CNPJCPF = Texto(p, "cpf_cnpj");
      t.Sacado.NomeSacado = Texto(p, "nome");
      t.Sacado.Logradouro = Texto(p, "endereco");
      t.Sacado.CEP = Texto(p, "cep");
      t.Sacado.Cidade = Texto(p, "cidade");
      t.Sacado.UF = Texto(p, "uf");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Banrisul::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FFiscTitulo) w->DadosRet.IDBoleto.NossoNum = FFiscTitulo->NossoNumero;
  if (FRetWS.empty()) return RejeicaoVazia(*w, FHTTPResultCode);
  // An answer that is not a JSON object leaves the reader with the parser's
  // error.
  const json j = ObjetoOuErro(FRetWS);
  try {
    w->JSON = CompactJsonKeepingOrder(FRetWS);
    Ocorrencias(*w, Lista(j, "ocorrencias"));
    Ocorrencias(*w, Lista(j, "erros"));
    if (!Texto(j, "error").empty()) Rejeicao(*w, Texto(j, "statusCode"), Texto(j, "message")).Versao = Texto(j, "error");
    if (w->ListaRejeicao().Count() > 0) return true;
    const json& pg = Objeto(j, "paginacao");
    w->indicadorContinuidade = Texto(pg, "pagina_atual") != Texto(pg, "quantidade_de_paginas");
    w->proximoIndice = w->indicadorContinuidade ? static_cast<int>(Inteiro(pg, "pagina_atual")) + 1 : 0;
    const TFiscData hoje = std::floor(AgoraBoleto(*FFiscBoleto));
    bool primeiroItem = true;
    for (const json& e : Lista(j, "boletos")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoIDBoleto& id = r->DadosRet.IDBoleto;
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      id.CodBarras = t.CodBarras = Texto(e, "codigo_barras");
      id.LinhaDig = t.LinhaDig = Texto(e, "linha_digitavel");
      id.NossoNum = Texto(e, "nosso_numero");
      if (id.NossoNum.empty() && FFiscTitulo) id.NossoNum = FFiscTitulo->NossoNumero;
      t.NossoNumero = id.NossoNum;
      t.NossoNumeroCorrespondente = TrataNossoNumero(id.NossoNum);
      t.SeuNumero = Texto(e, "seu_numero");
      t.Vencimento = LerDataAnoMesDia(Texto(e, "data_vencimento"));
      t.ValorDocumento = Moeda(e, "valor_nominal");
      t.Carteira = Texto(e, "carteira");
      t.DataRegistro = LerDataAnoMesDia(Texto(e, "data_registro"));
      const std::string sit = Texto(e, "situacao_banrisul");
      Situacao(t, sit);
      const json& o = Objeto(e, "operacoes");
      if (sit == "B" || sit == "L" || sit == "D") {
        t.DataMovimento = t.DataBaixa = LerDataAnoMesDia(Texto(o, sit == "L" ? "data_pagamento" : "data_baixa"));
        t.DataCredito = LerDataAnoMesDia(Texto(o, "data_credito"));
        t.ValorPago = Moeda(o, "valor_pagamento");
        if (t.ValorPago <= 0) t.ValorPago = t.ValorDocumento;
        if (sit != "D") {
          if (t.ValorDocumento > t.ValorPago && t.ValorDesconto <= 0) t.ValorDesconto = t.ValorDocumento - t.ValorPago;
          if (t.ValorPago > t.ValorDocumento && t.ValorMoraJuros <= 0) t.ValorMoraJuros = t.ValorPago - t.ValorDocumento;
        }
      } else if (sit == "R" || sit == "T" || sit == "P") {
        t.DataMovimento = hoje;
      }
      const json& p = Objeto(e, "pagador");
      t.Sacado.CNPJCPF = Texto(p, "cpf_cnpj");
      t.Sacado.NomeSacado = Texto(p, "nome");
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarBanrisul() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBanrisul, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Banrisul>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Banrisul>(b); }, ""});
}

}  // namespace quinvo::boleto
