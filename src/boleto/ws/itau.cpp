#include "boleto/ws/itau.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>

#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

namespace {

// One service of the bank: its production (and homologation) host and path,
// and its sandbox host and path.
struct TServicoItau {
  TEnderecosServico producao;
  const char* caminho;
  TEnderecosServico sandbox;
  const char* caminhoSandbox;
};

constexpr TEnderecosServico kSandbox{"itau.sandbox", "", "", "https://sandbox.devportal.itau.com.br"};
constexpr TServicoItau kCash{{"itau.cash", "https://api.itau.com.br", "https://api.itau.com.br", ""},
                             "/cash_management/v2", kSandbox, "/itau-ep9-gtw-cash-management-ext-v2/v2"};
constexpr TServicoItau kPix{{"itau.pix", "https://secure.api.itau", "https://secure.api.itau", ""},
                            "/recebimentos-pix/v1", kSandbox, "/itau-ep9-api-recebimentos-v1-externo/v1"};
constexpr TServicoItau kConsulta{{"itau.consulta", "https://secure.api.cloud.itau.com.br",
                                  "https://secure.api.cloud.itau.com.br", ""},
                                 "/boletoscash/v2", kSandbox, "/itau-ep9-gtw-cash-management-ext-v2/v2"};
constexpr TServicoItau kMovimentos{{"itau.movimentos", "https://boletos.cloud.itau.com.br",
                                    "https://boletos.cloud.itau.com.br", ""},
                                   "/boletos/v3/francesas", kSandbox,
                                   "/itau-ep9-gtw-boletos-boletos-v3-ext-aws/v1/francesas"};
constexpr TServicoItau kToken{{"itau.token", "https://sts.itau.com.br", "https://sts.itau.com.br", ""},
                              "/api/oauth/token", kSandbox, "/api/jwt"};

void Base(TFiscBoletoWebServiceURL& url, const TFiscWebService& ws, const TServicoItau& s) {
  TFiscBoletoWebServiceURL sandbox(ws);
  DefinirEnderecos(url, ws, s.producao, s.caminho);
  DefinirEnderecos(sandbox, ws, s.sandbox, s.caminhoSandbox);
  url.URLSandBox() = sandbox.URLSandBox();
}

// The last path segment of a change, by occurrence.
struct TCampoAlteracao {
  O ocorrencia;
  const char* campo;
};
constexpr TCampoAlteracao kCampos[] = {
    {O::toRemessaConcederAbatimento, "abatimento"},  {O::toRemessaCancelarAbatimento, "abatimento"},
    {O::toRemessaConcederDesconto, "desconto"},      {O::toRemessaCancelarDesconto, "desconto"},
    {O::toRemessaAlterarDesconto, "desconto"},       {O::toRemessaNaoConcederDesconto, "desconto"},
    {O::toRemessaAlterarVencimento, "data_vencimento"}, {O::toRemessaProtestar, "protesto"},
    {O::toRemessaSustarProtesto, "protesto"},        {O::toRemessaCancelarInstrucaoProtesto, "protesto"},
    {O::toRemessaAlterarSeuNumero, "seu_numero"},    {O::toRemessaCobrarJurosMora, "juros"},
    {O::toRemessaAlterarValorTitulo, "valor_nominal"}, {O::toRemessaAlteracaoValorNominal, "valor_nominal"},
    {O::toRemessaAlterarMulta, "multa"},             {O::toRemessaDispensarMulta, "multa"},
    {O::toRemessaAlterarPrazoLimiteRecebimento, "data_limite_pagamento"},
};

struct TEspecieItau {
  const char* sigla;
  const char* codigo;
};
constexpr TEspecieItau kEspecies[] = {
    {"DM", "01"},  {"NP", "02"},  {"NS", "03"},  {"ME", "04"},  {"RC", "05"},  {"CT", "09"},  {"DS", "08"},
    {"LC", "09"},  {"DD", "15"},  {"EC", "16"},  {"FS", "17"},  {"PS", "17"},  {"BDP", "18"}, {"BP", "18"},
    {"CBI", "88"}, {"CC", "89"},  {"CCB", "90"}, {"CD", "91"},  {"CH", "92"},  {"CM", "93"},  {"CPS", "94"},
    {"DMI", "95"}, {"DSI", "96"}, {"RA", "97"},  {"TA", "98"}};

std::string CodigoEspecie(const std::string& especie) {
  const std::string u = text::UpperAscii(especie);
  for (const TEspecieItau& e : kEspecies)
    if (u == e.sigla) return e.codigo;
  return "99";
}

// Registration discount codes by TFiscTipoDesconto ordinal.
constexpr const char* kTipoDescontoRegistro[] = {"00", "01", "02", "03", "91", "90", "90", "07"};

// A date the title does not hold goes as zeros in the field's form.
std::string Iso(TFiscData d) { return DateOrZeros(d, "yyyy-mm-dd"); }
long long Dias(TFiscData de, TFiscData ate) { return static_cast<long long>(std::trunc(ate - de)); }
// The whole days between two dates, whichever comes first.
long long DiasEntre(TFiscData a, TFiscData b) { return static_cast<long long>(std::trunc(std::fabs(b - a))); }

std::string Ajustar(const std::string& s, size_t largura) {
  std::string r = s.size() > largura ? s.substr(0, largura) : s;
  return std::string(largura - r.size(), '0') + r;
}

bool ValorFixo(TFiscTipoDesconto t) {
  return t == TFiscTipoDesconto::tdValorFixoAteDataInformada || t == TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido ||
         t == TFiscTipoDesconto::tdValorAntecipacaoDiaUtil;
}

ojson Pessoa(const std::string& nome, const std::string& documento, const std::string& logradouro,
             const std::string& numero, const std::string& bairro, const std::string& cidade, const std::string& uf,
             const std::string& cep) {
  const std::string doc = text::UpperAscii(text::LettersAndDigits(documento));
  const bool juridica = doc.size() > 11;
  ojson tipo{{"codigo_tipo_pessoa", juridica ? "J" : "F"}};
  tipo[juridica ? "numero_cadastro_nacional_pessoa_juridica" : "numero_cadastro_pessoa_fisica"] = doc;
  return ojson{{"pessoa", {{"nome_pessoa", nome}, {"tipo_pessoa", tipo}}},
               {"endereco",
                {{"nome_logradouro", logradouro + " " + numero},
                 {"nome_bairro", bairro},
                 {"nome_cidade", cidade},
                 {"sigla_UF", uf},
                 {"numero_CEP", cep}}}};
}

}  // namespace

TBoletoW_Itau_API::TBoletoW_Itau_API(TBoletoWSDispatcher& ws) : TBoletoWSREST(ws) {
  FPAccept.clear();
  Base(FOAuth->URL(), Boleto().Configuracoes.WebService, kToken);
  FOAuth->URL().SetPathURI("");
  FOAuth->SetPayload(true);
}

std::string TBoletoW_Itau_API::ObterTokenAutenticacao() {
  if (!FOAuth) return {};
  CarregarCertificados();
  FOAuth->SetGrantType("client_credentials");
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  FOAuth->ParamsOAuth = "grant_type=client_credentials&client_id=" + PercentEncode(c.ClientID) +
                        "&client_secret=" + PercentEncode(c.ClientSecret);
  FOAuth->SetContentType("application/x-www-form-urlencoded");
  // A success answer without a token gives an empty one: the request goes
  // with "Bearer " alone and the bank's refusal is read. A failure goes to
  // the dispatcher, which logs it.
  if (FOAuth->GerarToken()) return FOAuth->Token;
  throw EFiscBoletoWSException(ClassName() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
}

void TBoletoW_Itau_API::DefinirAuthorization() {
  FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Itau_API::GerarHeader() {
  DefinirContentType();
  ClearHeaderParams();
  const std::string& id = Boleto().Cedente.CedenteWS.ClientID;
  AddHeaderParam("x-itau-apikey", id);
  AddHeaderParam("x-itau-correlationID", id);
}

std::string TBoletoW_Itau_API::FormatarValor(double v) const {
  char buf[64];
  if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpAltera) {
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v * 100.0));
  return Ajustar(buf, 17);
}

std::string TBoletoW_Itau_API::FormatarPercentual(double v) const {
  char buf[64];
  if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpAltera) {
    std::snprintf(buf, sizeof buf, "%.5f", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.0f", std::nearbyint(v * 100000.0));
  return Ajustar(buf, 12);
}

std::string TBoletoW_Itau_API::IdBeneficiario(bool exigir) const {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string digito = c.DigitoVerificadorAgenciaConta.empty() ? c.ContaDigito : c.DigitoVerificadorAgenciaConta;
  if (exigir) {
    if (c.Agencia.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o agenciaBeneficiario. ");
    if (c.Conta.empty()) throw EFiscBoletoWSException(ClassName() + " Obrigatório informar o contaBeneficiario. ");
    if (digito.empty())
      throw EFiscBoletoWSException(ClassName() +
                                   " Obrigatório informar o DigitoVerificadorAgenciaContaBeneficiario. ");
  }
  return Ajustar(c.Agencia, 4) + Ajustar(c.Conta, 7) + Ajustar(digito, 1);
}

std::string TBoletoW_Itau_API::CampoAlteracao() const {
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpAltera:
      if (FTitulo)
        for (const TCampoAlteracao& c : kCampos)
          if (c.ocorrencia == FTitulo->OcorrenciaOriginal.Tipo) return c.campo;
      return {};
    case TOperacao::tpBaixa: return "baixa";
    default: return {};
  }
}

std::string TBoletoW_Itau_API::MontarParametros() const {
  const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
  std::string nn, carteira;
  if (FTitulo) {
    nn = FTitulo->LerNossoNumero();
    carteira = FTitulo->Carteira;
  }
  const std::string id = IdBeneficiario(true);
  const std::string idBoleto = id + carteira + nn;
  std::vector<std::string> itens;
  using S = TFiscIndicadorSituacaoBoleto;
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: itens.push_back(PercentEncode(idBoleto) + "/" + CampoAlteracao()); break;
    case TOperacao::tpConsulta:
      switch (f.indicadorSituacao) {
        case S::isbNenhum:
          if (f.dataRegistro.DataInicio <= 0)
            throw EFiscBoletoWSException("Para consultas isbNenhum, utilizar filtro: \r\ndataRegistro DataInicio");
          itens = {"id_beneficiario=" + id, "data_inclusao=" + Iso(f.dataRegistro.DataInicio), "view=full"};
          break;
        case S::isbAberto:
          throw EFiscBoletoWSException(
              "Desabilitado consulta titulos Abertos \r\nAPI banco não estava devolvendo corretamente a consulta.\r\n"
              "Você pode optar para utilizar a consulta antiga, use o filtro isbNenhum");
        case S::isbBaixado:
        case S::isbCancelado: {
          const bool baixado = f.indicadorSituacao == S::isbBaixado;
          if (f.dataMovimento.DataInicio <= 0)
            throw EFiscBoletoWSException(std::string("Para consultas ") + (baixado ? "isbBaixado" : "isbCancelado") +
                                         ", utilizar filtro: \r\ndataMovimento DataInicio");
          itens.push_back("/" + id + "/movimentacoes?data=" + Iso(f.dataMovimento.DataInicio));
          if (!carteira.empty()) itens.push_back("numero_carteira=" + PercentEncode(carteira));
          if (baixado && Boleto().Cedente.CedenteWS.IndicadorPix) {
            itens.push_back("tipo_cobranca=bolecode");
            itens.push_back("tipo_movimentacao=baixas");
          } else {
            itens.push_back(baixado ? "tipo_movimentacao=liquidacoes" : "tipo_movimentacao=baixas");
          }
          break;
        }
      }
      if (f.indiceContinuidade > 0) itens.push_back("page=" + std::to_string(static_cast<long long>(f.indiceContinuidade)));
      break;
    case TOperacao::tpConsultaDetalhe:
      itens.push_back("id_beneficiario=" + id);
      if (FTitulo && !carteira.empty()) itens.push_back("codigo_carteira=" + PercentEncode(carteira));
      if (!nn.empty()) itens.push_back("nosso_numero=" + PercentEncode(nn));
      itens.push_back("view=specific");
      break;
    default: break;
  }
  std::string out;
  for (const std::string& i : itens) out += (out.empty() ? "" : "&") + i;
  return out;
}

void TBoletoW_Itau_API::DefinirURL() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  Base(*FPURL, ws, kCash);
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui:
      if (Boleto().Cedente.CedenteWS.IndicadorPix) {
        Base(*FPURL, ws, kPix);
        FPURL->SetPathURI("/boletos-pix");
      } else {
        FPURL->SetPathURI("/boletos");
      }
      break;
    case TOperacao::tpAltera:
    case TOperacao::tpBaixa: FPURL->SetPathURI("/boletos/" + MontarParametros()); break;
    case TOperacao::tpConsulta:
    case TOperacao::tpConsultaDetalhe:
      if (Boleto().Configuracoes.WebService.Operacao == TOperacao::tpConsulta &&
          ws.Filtro.indicadorSituacao != TFiscIndicadorSituacaoBoleto::isbNenhum) {
        Base(*FPURL, ws, kMovimentos);
        FPURL->SetPathURI(MontarParametros());
      } else {
        Base(*FPURL, ws, kConsulta);
        FPURL->SetPathURI("/boletos?" + MontarParametros());
      }
      break;
    default: break;
  }
}

void TBoletoW_Itau_API::GerarDados() {
  FPDadosMsg.clear();
  // The address is checked while the request is built, before any token.
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) DefinirURL();
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return Inclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return Alteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPATCH, [] { return std::string("{}"); }, true},
      {TOperacao::tpConsulta, TMetodoHTTP::htGET},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htGET},
  });
}

std::string TBoletoW_Itau_API::Inclusao() {
  TFiscTitulo& t = *FTitulo;
  TFiscBoleto& b = Boleto();
  const bool pix = b.Cedente.CedenteWS.IndicadorPix;
  const bool producao = FOAuth->Ambiente() == TTipoAmbienteWS::tawsProducao;
  const std::string nn = t.LerNossoNumero();
  ojson d;
  d["descricao_instrumento_cobranca"] = pix ? "boleto_pix" : "boleto";
  d["tipo_boleto"] = "a vista";
  d["codigo_carteira"] = InteiroOu(t.Carteira, 0);
  d["valor_abatimento"] = FormatarValor(Valor(t.ValorAbatimento));
  d["valor_total_titulo"] = FormatarValor(Valor(t.ValorDocumento));
  d["codigo_especie"] = CodigoEspecie(t.EspecieDoc);
  d["data_emissao"] = Iso(t.DataDocumento);
  if (!pix) {
    const bool parcial =
        !(t.QtdePagamentoParcial <= 0 && t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente);
    if (parcial && t.QtdePagamentoParcial == 0)
      throw EFiscBoletoWSException(ClassName() + "\r\n" + "Quando TipoPagamento aceitar pagamento parcial," + "\r\n" +
                                   "informar QtdePagamentoParcial maior que zero !");
    d["indicador_pagamento_parcial"] = parcial;
    if (parcial) d["quantidade_maximo_parcial"] = t.QtdePagamentoParcial;
    d["desconto_expresso"] = "False";
  }
  const TFiscSacado& s = t.Sacado;
  d["pagador"] = Pessoa(s.NomeSacado, s.CNPJCPF, s.Logradouro, s.Numero, s.Bairro, s.Cidade, s.UF, s.CEP);
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  if (!a.NomeAvalista.empty() && a.CNPJCPF.size() >= 11)
    d["sacador_avalista"] = Pessoa(a.NomeAvalista, a.CNPJCPF, a.Logradouro, a.Numero, a.Bairro, a.Cidade, a.UF, a.CEP);
  ojson individual{{"numero_nosso_numero", nn},
                   {"data_vencimento", Iso(t.Vencimento)},
                   {"valor_titulo", FormatarValor(Valor(t.ValorDocumento))},
                   {"texto_uso_beneficiario", "0"},
                   {"texto_seu_numero", t.SeuNumero.empty() ? nn : t.SeuNumero}};
  if (t.DataLimitePagto > 0) individual["data_limite_pagamento"] = Iso(t.DataLimitePagto);
  d["dados_individuais_boleto"] = ojson::array({individual});
  // fine
  const std::string multa = t.PercentualMulta > 0 && t.DataMulta > 0 ? (t.MultaValorFixo ? "01" : "02") : "03";
  ojson m{{"codigo_tipo_multa", multa}};
  if (t.DataMulta > 0) {
    if (multa == "01") m["valor_multa"] = FormatarValor(t.PercentualMulta);
    if (multa == "02") m["percentual_multa"] = FormatarPercentual(t.PercentualMulta);
    if (pix)
      m["data_multa"] = Iso(t.DataMulta);
    else
      m["quantidade_dias_multa"] = Dias(t.Vencimento, t.DataMulta);
  }
  d["multa"] = m;
  // interest
  if (t.ValorMoraJuros > 0) {
    if (t.CodigoMora.empty()) {
      if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal)
        throw EFiscBoletoWSException("Não é permitido cjValorMensal na propriedade ValorMoraJuros para este Banco");
      t.SetCodigoMora(t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "93"
                      : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "90"
                      : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaDiaria ? "91"
                                                                            : "05");
    }
    const std::string codigo = t.CodigoMora;
    ojson j{{"codigo_tipo_juros", codigo}};
    if (pix)
      j["data_juros"] = Iso(t.DataMoraJuros);
    else
      j["quantidade_dias_juros"] = Dias(t.Vencimento, t.DataMoraJuros);
    if (codigo == "93") j["valor_juros"] = FormatarValor(t.ValorMoraJuros);
    if (codigo == "90" || codigo == "91" || codigo == "92") j["percentual_juros"] = FormatarPercentual(t.ValorMoraJuros);
    d["juros"] = j;
  }
  // discount
  if (t.DataDesconto > 0) {
    auto item = [&](TFiscTipoDesconto tipo, TFiscMoeda valor, TFiscData data) {
      ojson o{{"data_desconto", Iso(data)}};
      if (ValorFixo(tipo))
        o["valor_desconto"] = FormatarValor(Valor(valor));
      else
        o["percentual_desconto"] = FormatarPercentual(Valor(valor));
      return o;
    };
    ojson lista = ojson::array({item(t.TipoDesconto, t.ValorDesconto, t.DataDesconto)});
    if (t.ValorDesconto2 > 0)
      lista.push_back(t.DataDesconto2 > 0 ? item(t.TipoDesconto2, t.ValorDesconto2, t.DataDesconto2) : ojson::object());
    d["desconto"] = ojson{{"codigo_tipo_desconto", kTipoDescontoRegistro[static_cast<int>(t.TipoDesconto) & 7]},
                          {"descontos", lista}};
  }
  // divergent payment
  {
    const int ordinal = static_cast<int>(t.TipoPagamento);
    ojson r{{"codigo_tipo_autorizacao", "0" + std::to_string(ordinal + 1)}};
    if (t.TipoPagamento != TTipo_Pagamento::tpAceita_Valores_entre_Minimo_Maximo &&
        t.TipoPagamento != TTipo_Pagamento::tpSomente_Valor_Minimo)
      r["codigo_tipo_recebimento"] = t.ValorMinPagamento > 0 && t.ValorMaxPagamento > 0 ? "V" : "P";
    if (t.ValorMinPagamento > 0)
      r["valor_minimo"] = FormatarValor(Valor(t.ValorMinPagamento));
    else if (t.PercentualMinPagamento > 0)
      r["percentual_minimo"] = FormatarPercentual(Valor(t.PercentualMinPagamento));
    if (t.ValorMinPagamento > 0)
      r["valor_maximo"] = FormatarValor(Valor(t.ValorMaxPagamento));
    else if (t.PercentualMaxPagamento > 0)
      r["percentual_maximo"] = FormatarPercentual(Valor(t.PercentualMaxPagamento));
    d["recebimento_divergente"] = r;
  }
  // instructions
  if (!t.Instrucao1.empty()) {
    ojson lista = ojson::array();
    for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3}) {
      const std::string ins = text::Trim(*i);
      if (ins.empty()) continue;
      const std::string codigo = ins.substr(0, 2);
      ojson o{{"codigo_instrucao_cobranca", codigo}};
      const long long n = InteiroOu(codigo, -1);
      TFiscData data = 0;
      TFiscTipoDiasIntrucao tipo = TFiscTipoDiasIntrucao::diCorridos;
      switch (n) {
        case 1: data = t.DataProtesto, tipo = t.TipoDiasProtesto; break;
        case 2: data = t.DataNegativacao, tipo = t.TipoDiasNegativacao; break;
        case 7: data = t.DataLimitePagto, tipo = t.TipoDiasProtesto; break;
        case 8: data = t.DataBaixa; break;
        default: lista.push_back(o); continue;
      }
      long long dias = ins.size() >= 4 ? InteiroOu(ins.substr(2, 2), 0) : 0;
      if (dias == 0) dias = Dias(t.Vencimento, data);
      if (dias != 0) {
        o["quantidade_dias_apos_vencimento"] = dias;
        if (n != 8) o["dia_util"] = tipo == TFiscTipoDiasIntrucao::diUteis;
      }
      lista.push_back(o);
    }
    d["instrucao_cobranca"] = lista;
  }
  if (t.DiasDeProtesto > 0 && InteiroOu(text::Trim(t.Instrucao1).substr(0, 2), 0) != 1) {
    ojson p;
    if (!pix) p["codigo_tipo_protesto"] = 1;
    p["protesto"] = "True";
    p["quantidade_dias_protesto"] = t.DiasDeProtesto;
    d["protesto"] = p;
  }
  if (t.DiasDeNegativacao > 0)
    d["negativacao"] = ojson{{"negativacao", "True"}, {"quantidade_dias_negativacao", t.DiasDeNegativacao}};

  const ojson beneficiario{{"id_beneficiario", IdBeneficiario(false)}};
  ojson raiz;
  if (pix) {
    raiz["etapa_processo_boleto"] = producao ? "efetivacao" : "simulacao";
    raiz["beneficiario"] = beneficiario;
    raiz["dado_boleto"] = d;
    raiz["dados_qrcode"] = ojson{{"chave", text::Trim(b.Cedente.PIX.Chave)}};
  } else {
    ojson dados;
    dados["etapa_processo_boleto"] = producao ? "efetivacao" : "validacao";
    dados["codigo_canal_operacao"] = "API";
    dados["beneficiario"] = beneficiario;
    dados["dado_boleto"] = d;
    raiz["data"] = dados;
  }
  return raiz.dump();
}

std::string TBoletoW_Itau_API::Alteracao() {
  const TFiscTitulo& t = *FTitulo;
  ojson j = ojson::object();
  using D = TFiscTipoDesconto;
  switch (t.OcorrenciaOriginal.Tipo) {
    case O::toRemessaConcederAbatimento:
      if (t.ValorAbatimento > 0) j["valor_abatimento"] = FormatarValor(Valor(t.ValorAbatimento));
      break;
    case O::toRemessaCancelarAbatimento: j["valor_abatimento"] = "0.00"; break;
    case O::toRemessaCancelarDesconto:
    case O::toRemessaNaoConcederDesconto: j["desconto"] = ojson{{"codigo_tipo_desconto", "00"}}; break;
    case O::toRemessaConcederDesconto:
    case O::toRemessaAlterarDesconto: {
      if (t.ValorDesconto <= 0) throw EFiscBoletoWSException("Valor do desconto é obrigatório\r\n");
      struct Codigo {
        D tipo;
        const char* codigo;
      };
      static constexpr Codigo kCodigos[] = {{D::tdNaoConcederDesconto, "00"},
                                            {D::tdValorFixoAteDataInformada, "01"},
                                            {D::tdPercentualAteDataInformada, "02"},
                                            {D::tdValorAntecipacaoDiaCorrido, "91"},
                                            {D::tdPercentualSobreValorNominalDiaCorrido, "90"}};
      const char* codigo = nullptr;
      for (const Codigo& c : kCodigos)
        if (c.tipo == t.TipoDesconto) codigo = c.codigo;
      if (!codigo) throw EFiscBoletoWSException("TipoDesconto não é válido para este banco\r\n");
      ojson o{{"codigo_tipo_desconto", codigo}};
      if (t.TipoDesconto != D::tdNaoConcederDesconto) {
        auto valor = [&](ojson& item, D tipo, TFiscMoeda v) {
          if (tipo == D::tdValorFixoAteDataInformada || tipo == D::tdValorAntecipacaoDiaCorrido)
            item["valor_desconto"] = FormatarValor(Valor(v));
          else if (tipo == D::tdPercentualAteDataInformada || tipo == D::tdPercentualSobreValorNominalDiaCorrido)
            item["percentual_desconto"] = FormatarPercentual(Valor(v));
        };
        ojson lista = ojson::array();
        if (t.DataDesconto > 0) {
          ojson item = ojson::object();
          if (t.TipoDesconto == D::tdValorFixoAteDataInformada || t.TipoDesconto == D::tdPercentualAteDataInformada)
            item["quantidade_dias_desconto"] = DiasEntre(t.Vencimento, t.DataDesconto);
          valor(item, t.TipoDesconto, t.ValorDesconto);
          lista.push_back(item);
        }
        const struct {
          TFiscData data;
          TFiscMoeda valor;
          D tipo;
        } seguintes[] = {{t.DataDesconto2, t.ValorDesconto2, t.TipoDesconto2}, {t.DataDesconto3, t.ValorDesconto3, t.TipoDesconto3}};
        for (const auto& s : seguintes) {
          if (s.data <= 0) continue;
          ojson item{{"quantidade_dias_desconto", DiasEntre(t.Vencimento, s.data)}};
          if (s.valor > 0) valor(item, s.tipo, s.valor);
          lista.push_back(item);
        }
        o["descontos"] = lista;
      }
      j["desconto"] = o;
      break;
    }
    case O::toRemessaAlterarVencimento: j["data_vencimento"] = Iso(t.Vencimento); break;
    case O::toRemessaProtestar:
      if (t.DiasDeProtesto < 1) throw EFiscBoletoWSException("DiasDeProtesto obrigatório !");
      j["protesto"] = ojson{{"codigo_tipo_protesto", 1}, {"quantidade_dias_protesto", t.DiasDeProtesto}};
      break;
    case O::toRemessaSustarProtesto: j["protesto"] = ojson{{"codigo_tipo_protesto", 4}}; break;
    case O::toRemessaCancelarInstrucaoProtesto: j["protesto"] = ojson{{"codigo_tipo_protesto", 9}}; break;
    case O::toRemessaAlterarSeuNumero:
      if (t.SeuNumero.empty())
        throw EFiscBoletoWSException(
            "Seu número é a identificação do boleto que poderá \r\n ter letras e números e OBRIGATÓRIAMENTE 10 "
            "posições\r\n");
      j["texto_seu_numero"] = Ajustar(t.SeuNumero, 10);
      break;
    case O::toRemessaCobrarJurosMora: {
      if (t.ValorMoraJuros <= 0) break;
      std::string codigo = t.CodigoMora;
      if (codigo.empty()) {
        if (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia)
          codigo = "93";
        else if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal)
          codigo = "90";
        else
          throw EFiscBoletoWSException("CodigoMoraJuros permitido somente \r\n cjValorDia ou cjTaxaMensal !\r\n");
      }
      ojson o{{"codigo_tipo_juros", codigo}, {"quantidade_dias_juros", Dias(t.Vencimento, t.DataMoraJuros)}};
      if (codigo == "93") o["valor_juros"] = FormatarValor(t.ValorMoraJuros);
      if (codigo == "90") o["percentual_juros"] = FormatarPercentual(t.ValorMoraJuros);
      j["juros"] = o;
      break;
    }
    case O::toRemessaAlterarMulta: {
      if (t.PercentualMulta <= 0 || t.DataMulta <= 0)
        throw EFiscBoletoWSException("A propriedade do titulo DataMulta ou PercentualMulta não foi informada ! \r\n");
      const std::string codigo = t.MultaValorFixo ? "01" : "02";
      ojson o{{"codigo_tipo_multa", codigo}};
      if (t.MultaValorFixo)
        o["valor_multa"] = FormatarValor(t.PercentualMulta);
      else
        o["percentual_multa"] = FormatarPercentual(t.PercentualMulta);
      o["quantidade_dias_multa"] = Dias(t.Vencimento, t.DataMulta);
      j["multa"] = o;
      break;
    }
    case O::toRemessaDispensarMulta: j["multa"] = ojson{{"codigo_tipo_multa", "03"}}; break;
    case O::toRemessaAlterarPrazoLimiteRecebimento:
      if (t.DataLimitePagto > 0) j["data_limite_pagamento"] = Iso(t.DataLimitePagto);
      break;
    case O::toRemessaAlteracaoValorNominal:
      if (t.ValorDocumento > 0) j["valor_titulo"] = FormatarValor(Valor(t.ValorDocumento));
      break;
    default: break;
  }
  return j.dump();
}

// ---- answers

namespace {

constexpr const char* kListaVazia = "Lista de retorno vazia!";

struct TSituacaoItau {
  const char* texto;
  const char* codigo;
};
constexpr TSituacaoItau kSituacoes[] = {
    {"EM ABERTO", "01"}, {"E", "01"},  {"AGUARDANDO PAGAMENTO", "02"}, {"PAGO", "06"}, {"PAGA", "06"},
    {"L", "06"},         {"LC", "06"}, {"BAIXA POR TER SIDO LIQUIDADO", "10"}, {"BL", "10"},
    {"PAGAMENTO DEVOLVIDO", "08"}, {"EA", "99"}, {"TM", "29"}, {"BC", "32"}, {"TS", "34"},
    {"BAIXADO", "09"},   {"B", "09"},  {"BA", "09"}, {"BAIXADA", "09"}};

std::string CodigoSituacao(const std::string& texto) {
  const std::string u = text::UpperAscii(texto);
  for (const TSituacaoItau& s : kSituacoes)
    if (u == s.texto) return s.codigo;
  return "99";
}

constexpr TSituacaoItau kDescricoesMovimento[] = {{"L", "Liquidado"},
                                         {"LC", "Liquidado em Cartório"},
                                         {"B", "Baixado"},
                                         {"E", "Entrada. Titulo Registrado"},
                                         {"EA", "Entrada por acerto.Alterado p desconto garantia"},
                                         {"BA", "Baixa Para Acerto"},
                                         {"BC", "Baixa por ter sido protestado"},
                                         {"BL", "Liquidado Bolecode"},
                                         {"TM", "Tarifa Manutenção Titulo Vencido"},
                                         {"TS", "Tarifa Sustação Protesto"}};

std::string DescricaoMovimento(const std::string& status) {
  for (const TSituacaoItau& s : kDescricoesMovimento)
    if (status == s.texto) return s.codigo;
  return {};
}

// The movement statuses each filter takes.
const std::vector<std::string>& StatusDoFiltro(TFiscIndicadorSituacaoBoleto f, bool pix) {
  static const std::vector<std::string> baixado{"L", "BA", "BC", "BL", "TS", "TM", "LC", "B", "LZ"};
  static const std::vector<std::string> canceladoPix{"L", "BL", "TM", "TS", "LC"};
  static const std::vector<std::string> cancelado{"BA", "B", "BAIXADO"};
  if (f == TFiscIndicadorSituacaoBoleto::isbBaixado) return baixado;
  return pix ? canceladoPix : cancelado;
}

const json& Caminho(const json& j, std::initializer_list<const char*> nomes) {
  const json* p = &j;
  for (const char* n : nomes) p = &Objeto(*p, n);
  return *p;
}

// A decimal text ("." decimals) or number as money; 0 when unreadable.
TFiscMoeda Decimal(const json& j, std::string_view nome) { return Moeda(j, nome); }

TFiscData LerDataTraco(const std::string& s) {
  if (s.empty() || s.starts_with("0000")) return 0;
  return LerData(s);
}

// An ISO date-time by position; an unreadable date part fails the reading.
TFiscData LerDataHoraISO(const std::string& s) {
  if (s.empty()) return 0;
  auto num = [&](size_t pos, size_t n, bool obrigatorio) -> int {
    if (s.size() < pos + n || !text::AllDigits(s.substr(pos, n))) {
      if (obrigatorio) throw std::runtime_error("data inválida: " + s);
      return 0;
    }
    return std::stoi(s.substr(pos, n));
  };
  const Date dia{num(0, 4, true), num(5, 2, true), num(8, 2, true)};
  if (!dia.Valid()) throw std::runtime_error("data inválida: " + s);
  const int h = num(11, 2, false), m = num(14, 2, false), seg = num(17, 2, false), ms = num(20, 3, false);
  return static_cast<double>(dia.Serial()) + (((h * 60.0 + m) * 60.0 + seg) * 1000.0 + ms) / 86400000.0;
}

void Pagador(TFiscBoletoTituloRet& t, const json& pagador) {
  const json& pessoa = Objeto(pagador, "pessoa");
  t.Sacado.NomeSacado = Texto(pessoa, "nome_pessoa");
  if (t.Sacado.NomeSacado.empty()) t.Sacado.NomeSacado = Texto(pessoa, "nome_razao_social_pagador");
  const json& tipo = Objeto(pessoa, "tipo_pessoa");
  t.Sacado.CNPJCPF = Texto(tipo, "codigo_tipo_pessoa") == "F" ? Texto(tipo, "numero_cadastro_pessoa_fisica")
                                                              : Texto(tipo, "numero_cadastro_nacional_pessoa_juridica");
  const json& e = Objeto(pagador, "endereco");
  t.Sacado.Logradouro = Texto(e, "nome_logradouro");
  t.Sacado.Bairro = Texto(e, "nome_bairro");
  t.Sacado.Cidade = Texto(e, "nome_cidade");
  t.Sacado.UF = Texto(e, "sigla_UF");
  t.Sacado.CEP = Texto(e, "numero_CEP");
}

void Individual(TFiscBoletoRetornoWS& w, const json& i) {
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  t.EstadoTituloCobranca = Texto(i, "situacao_geral_boleto");
  t.CodigoEstadoTituloCobranca = CodigoSituacao(t.EstadoTituloCobranca);
  t.NossoNumero = Texto(i, "numero_nosso_numero");
  t.Vencimento = LerData(Texto(i, "data_vencimento"));
  t.SeuNumero = Texto(i, "texto_seu_numero");
  t.CodBarras = Texto(i, "codigo_barras");
  t.LinhaDig = Texto(i, "numero_linha_digitavel");
  t.ValorDocumento = Moeda(i, "valor_titulo");
  w.DadosRet.IDBoleto.CodBarras = t.CodBarras;
  w.DadosRet.IDBoleto.LinhaDig = t.LinhaDig;
  w.DadosRet.IDBoleto.NossoNum = t.NossoNumero;
}

void Baixa(TFiscBoletoTituloRet& t, const json& baixa, bool iso) {
  t.DataBaixa = iso ? LerDataHoraISO(Texto(baixa, "data_inclusao_alteracao_baixa"))
                    : LerData(Texto(baixa, "data_inclusao_alteracao_baixa"));
  const std::string motivo = Texto(baixa, "motivo_baixa");
  t.Mensagem = {motivo};
  if (text::UpperAscii(motivo) == "BAIXA POR TER SIDO LIQUIDADO") {
    t.EstadoTituloCobranca = text::UpperAscii(motivo);
    t.CodigoEstadoTituloCobranca = CodigoSituacao(t.EstadoTituloCobranca);
  }
}

void LerEcoRegistro(TFiscBoletoRetornoWS& w, const json& j, const TFiscTitulo* titulo) {
  const json& grupo = j.contains("data") ? Caminho(j, {"data", "dado_boleto"}) : Objeto(j, "dado_boleto");
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  t.Carteira = Texto(grupo, "codigo_carteira");
  t.ValorDocumento = Decimal(grupo, "valor_total_titulo") / 100;
  t.EspecieDoc = Texto(grupo, "codigo_especie");
  t.DataDocumento = LerData(Texto(grupo, "data_emissao"));
  t.CodigoCanalTituloCobranca = Texto(grupo, "descricao_instrumento_cobranca");
  if (Objeto(grupo, "pagador").is_object()) Pagador(t, Objeto(grupo, "pagador"));
  const json& av = Objeto(grupo, "sacador_avalista");
  if (av.is_object()) {
    t.SacadoAvalista.CNPJCPF = Texto(av, "numero_cadastro_pessoa_fisica");
    t.SacadoAvalista.NomeAvalista = Texto(av, "nome_pessoa");
    if (t.SacadoAvalista.NomeAvalista.empty()) t.SacadoAvalista.NomeAvalista = Texto(av, "nome_fantasia");
  }
  for (const json& i : Lista(grupo, "dados_individuais_boleto")) {
    id.IDBoleto = Texto(i, "id_boleto_individual");
    id.CodBarras = t.CodBarras = Texto(i, "codigo_barras");
    id.LinhaDig = t.LinhaDig = Texto(i, "numero_linha_digitavel");
    id.NossoNum = Texto(i, "numero_nosso_numero");
    if (id.NossoNum.empty() && titulo) id.NossoNum = titulo->NossoNumero;
    t.Vencimento = LerData(Texto(i, "data_vencimento"));
    t.NossoNumero = id.NossoNum;
    t.SeuNumero = Texto(i, "texto_seu_numero");
    t.DataProcessamento = LerData(Texto(i, "data_processamento"));
    t.UsoBanco = Texto(i, "uso_banco");
    t.ValorDesconto = Decimal(i, "valor_desconto");
    t.ValorDespesaCobranca = Decimal(i, "valor_outra_deducao");
    t.ValorMoraJuros = Decimal(i, "valor_juro_multa");
    t.ValorOutrosCreditos = Decimal(i, "valor_outro_acrescimo");
    t.ValorPago = Decimal(i, "valor_total_cobrado");
    t.ValorDocumento = Decimal(i, "valor_titulo");
    t.Informativo.push_back(Texto(i, "texto_informacao_cliente_beneficiario"));
    t.Mensagem.push_back(Texto(i, "local_pagamento"));
  }
  const json& qr = Caminho(j, {"data", "dados_qrcode"});
  if (qr.is_object()) {
    t.EMV = Texto(qr, "emv");
    t.TxId = Texto(qr, "txid");
    t.UrlPix = t.URL = Texto(qr, "location");
  }
}

void LerDetalhe(TFiscBoletoRetornoWS& w, const json& j) {
  const json& lista = j.contains("data") ? Lista(j, "data") : Lista(j, "dado_boleto");
  if (lista.empty()) {
    Rejeicao(w, "00", kListaVazia);
    return;
  }
  const json& e = lista.back();
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  w.DadosRet.IDBoleto.IDBoleto = Texto(e, "id_boleto");
  const json& d = Objeto(e, "dado_boleto");
  t.DataRegistro = t.DataDocumento = LerDataTraco(Texto(d, "data_emissao"));
  t.ValorAbatimento = Moeda(d, "valor_abatimento");
  t.CodigoCanalTituloCobranca = Texto(d, "descricao_instrumento_cobranca");
  if (Objeto(d, "qrcode_pix").is_object()) t.EMV = Texto(Objeto(d, "qrcode_pix"), "emv");
  for (const json& i : Lista(d, "dados_individuais_boleto")) Individual(w, i);
  for (const json& p : Lista(d, "pagamentos_cobranca")) {
    t.DataProcessamento = t.DataCredito = LerDataHoraISO(Texto(p, "data_inclusao_pagamento"));
    t.ValorPago = Decimal(p, "valor_pago_total_cobranca");
    t.ValorMulta = Decimal(p, "valor_pago_multa_cobranca");
    t.ValorMoraJuros = Decimal(p, "valor_pago_juro_cobranca");
    t.ValorDesconto = Decimal(p, "valor_pago_desconto_cobranca");
    t.ValorAbatimento = Decimal(p, "valor_pago_abatimento_cobranca");
    if (t.ValorPago > t.ValorDocumento) t.ValorOutrasDespesas = t.ValorPago - t.ValorDocumento;
  }
  for (const json& h : Lista(d, "historico")) {
    if (text::UpperAscii(Texto(h, "operacao")) != "TITULO LIQUIDADO") continue;
    if (t.DataCredito > 0) {
      t.DataMovimento = t.DataCredito;
      t.DataCredito = LerDataTraco(Texto(h, "data"));
    }
  }
  if (Objeto(d, "baixa").is_object()) Baixa(t, Objeto(d, "baixa"), true);
}

}  // namespace

bool TRetornoEnvio_Itau_API::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  AnotarEnvioEOperacao(w);
  if (FFiscTitulo) w.DadosRet.IDBoleto.NossoNum = FFiscTitulo->NossoNumero;
  if (text::Trim(FRetWS).empty()) return true;
  try {
    const json j = json::parse(FRetWS);
    if (!j.is_object()) return false;
    w.JSON = j.dump();
    if (FHTTPResultCode > 299) {
      const json& erro = Objeto(j, "error");
      if (erro.is_object()) Rejeicao(w, Texto(erro, "codigo"), Texto(erro, "mensagem"));
      if (!Texto(j, "codigo").empty() || !Texto(j, "mensagem").empty() || !Texto(j, "codigo_erro").empty() ||
          !Texto(j, "mensagem_erro").empty()) {
        w.CodRetorno = Texto(j, "codigo");
        if (Inteiro(j, "codigo") < 1) {
          if (Inteiro(j, "codigo_erro") > 0) Rejeicao(w, Texto(j, "codigo_erro"), Texto(j, "mensagem_erro"));
        } else {
          w.MsgRetorno = Texto(j, "mensagem");
          Rejeicao(w, Texto(j, "codigo"), Texto(j, "mensagem"));
          for (const json& c : Lista(j, "campos")) {
            TFiscBoletoRejeicao& r = Rejeicao(w, Texto(c, "codigo"), Texto(c, "mensagem"));
            r.Versao = Texto(c, "versao");
            r.Ocorrencia = Texto(c, "ocorrencia");
            r.Valor = Texto(c, "valor");
          }
        }
      }
    }
    if (w.ListaRejeicao().Count() == 0) {
      if (op == TOperacao::tpInclui) LerEcoRegistro(w, j, FFiscTitulo);
      if (op == TOperacao::tpConsultaDetalhe) LerDetalhe(w, j);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Itau_API::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (text::Trim(FRetWS).empty()) {
    struct Status {
      int status;
      const char* mensagem;
    };
    static constexpr Status kStatus[] = {{401, "Usuário não autenticado."},
                                         {403, "Acesso não autorizado."},
                                         {404, "O servidor não conseguiu encontrar o recurso solicitado."},
                                         {405, "Método não permitido."},
                                         {422, "Erro na execução da solicitação."},
                                         {428, "Pré-requisito necessário."},
                                         {500, "Erro inesperado."},
                                         {501, "Não implementado."},
                                         {503, "SERVIÇO INDISPONÍVEL. O servidor está impossibilitado de lidar com a "
                                               "requisição no momento. Tente mais tarde."}};
    for (const Status& s : kStatus) {
      if (s.status != FHTTPResultCode) continue;
      TFiscBoletoRejeicao& r = Rejeicao(*w, std::to_string(s.status), s.mensagem);
      if (s.status == 503) {
        r.Versao = "ERRO INTERNO ITAU";
        r.Ocorrencia = "ERRO INTERNO nos servidores do Banco do Itaú.";
      }
    }
    return true;
  }
  auto proximo = [&, primeiroItem = true]() mutable {
    if (primeiroItem) {
      primeiroItem = false;
      return w;
    }
    auto outro = std::make_unique<TFiscBoletoRetornoWS>();
    TFiscBoletoRetornoWS* p = outro.get();
    FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(outro));
    return p;
  };
  try {
    const json j = json::parse(FRetWS);
    if (!j.is_object()) return false;
    const TFiscBoletoWSFiltroConsulta& f = FFiscBoleto->Configuracoes.WebService.Filtro;
    if (f.indicadorSituacao == TFiscIndicadorSituacaoBoleto::isbNenhum) {
      if (FHTTPResultCode > 299 && (!Texto(j, "codigo").empty() || !Texto(j, "mensagem").empty())) {
        FCodRetorno = static_cast<int>(Inteiro(j, "codigo"));
        Rejeicao(*w, std::to_string(FCodRetorno), Texto(j, "mensagem"));
      }
      if (w->ListaRejeicao().Count() == 0) {
        const json& page = Objeto(j, "page");
        w->indicadorContinuidade = Inteiro(page, "total_pages") - Inteiro(page, "page") > 0;
        w->proximoIndice = w->indicadorContinuidade ? static_cast<int>(Inteiro(page, "page")) + 1 : 0;
        const json& dados = Lista(j, "data");
        if (dados.empty()) Rejeicao(*w, "00", kListaVazia);
        for (const json& e : dados) {
          TFiscBoletoRetornoWS& r = *proximo();
          TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
          r.DadosRet.IDBoleto.IDBoleto = Texto(e, "id_boleto");
          const json& d = Objeto(e, "dado_boleto");
          t.DataRegistro = LerDataTraco(Texto(d, "data_emissao"));
          for (const json& i : Lista(d, "dados_individuais_boleto")) {
            Individual(r, i);
            t.DataProcessamento = LerData(Texto(i, "data_processamento"));
            t.UsoBanco = Texto(i, "uso_banco");
            t.ValorDesconto = Moeda(i, "valor_desconto");
            t.ValorDespesaCobranca = Moeda(i, "valor_outra_deducao");
            t.ValorMoraJuros = Moeda(i, "valor_juro_multa");
            t.ValorOutrosCreditos = Moeda(i, "valor_outro_acrescimo");
            t.Informativo.push_back(Texto(i, "texto_informacao_cliente_beneficiario"));
            t.Mensagem.push_back(Texto(i, "local_pagamento"));
          }
          if (Caminho(d, {"pagador", "pessoa"}).is_object()) Pagador(t, Objeto(d, "pagador"));
          for (const json& p : Lista(d, "pagamentos_cobranca")) {
            t.DataMovimento = t.DataProcessamento = LerData(Texto(p, "data_inclusao_pagamento"));
            t.ValorPago = Moeda(p, "valor_pago_total_cobranca");
          }
          if (Objeto(d, "qrcode_pix").is_object()) t.EMV = Texto(Objeto(d, "qrcode_pix"), "emv");
          if (Objeto(d, "baixa").is_object()) Baixa(t, Objeto(d, "baixa"), false);
        }
      }
    } else {
      if (FHTTPResultCode > 299) {
        for (const json& m : Lista(j, "messages")) {
          Rejeicao(*w, Texto(m, "codigo"), Texto(m, "mensagem"));
          for (const json& c : Lista(m, "campos")) Rejeicao(*w, Texto(c, "codigo"), Texto(c, "mensagem"));
        }
        if (!Texto(j, "codigo").empty()) {
          Rejeicao(*w, Texto(j, "codigo"), Texto(j, "mensagem"));
          w->MsgRetorno = Texto(j, "mensagem");
          for (const json& c : Lista(j, "campos"))
            Rejeicao(*w, Texto(j, "codigo"),
                     "Campo: " + Texto(c, "campo") + ", Mensagem " + Texto(c, "mensagem") + ", Valor " + Texto(c, "valor"));
        }
      }
      if (w->ListaRejeicao().Count() == 0) {
        const json& pg = Objeto(j, "pagination");
        w->indicadorContinuidade = Inteiro(pg, "total_pages") - 1 - Inteiro(pg, "page") > 0;
        w->proximoIndice = w->indicadorContinuidade ? static_cast<int>(Inteiro(pg, "page")) + 1 : 0;
        const auto& aceitos = StatusDoFiltro(f.indicadorSituacao, FFiscBoleto->Cedente.CedenteWS.IndicadorPix);
        bool algum = false;
        for (const json& e : Lista(j, "data")) {
          const std::string status = text::UpperAscii(Texto(e, "codigo_status"));
          if (std::find(aceitos.begin(), aceitos.end(), status) == aceitos.end()) continue;
          algum = true;
          TFiscBoletoRetornoWS& r = *proximo();
          TFiscBoletoTituloRet& t = r.DadosRet.TituloRet;
          TFiscBoletoIDBoleto& id = r.DadosRet.IDBoleto;
          id.IDBoleto = id.NossoNum = t.NossoNumero = Texto(e, "nosso_numero");
          t.EstadoTituloCobranca = DescricaoMovimento(status);
          t.Sacado.NomeSacado = Texto(e, "pagador");
          t.CodigoEstadoTituloCobranca = CodigoSituacao(status);
          t.SeuNumero = Texto(e, "seu_numero");
          t.Vencimento = LerData(Texto(e, "data_vencimento"));
          t.CodBarras.clear(), t.LinhaDig.clear(), id.CodBarras.clear(), id.LinhaDig.clear();
          t.ValorDocumento = Moeda(e, "valor_titulo");
          t.DataProcessamento = t.DataMovimento = t.DataCredito = LerData(Texto(e, "data_movimentacao"));
          t.DataDocumento = t.DataRegistro = LerData(Texto(e, "data_inclusao_titulo_cobranca"));
          t.UsoBanco = Texto(e, "uso_banco");
          for (const json& o : Lista(e, "operacoes_cobranca")) {
            const std::string desc = text::UpperAscii(Texto(o, "descricao"));
            const TFiscMoeda v = std::llabs(Moeda(o, "valor"));
            if (desc == "TARIFA DE COBRANÇA" || desc == "TARIFA DE COBRANçA") t.ValorTarifa = static_cast<long double>(v) / 10000;
            if (desc == "JUROS") t.ValorMoraJuros = v;
            if (desc == "MULTA") t.ValorMulta = v;
            if (desc == "DESCONTOS") t.ValorDesconto = v;
          }
          t.ValorRecebido = Moeda(e, "valor_liquido_lancado");
          t.ValorPago = t.ValorRecebido + static_cast<TFiscMoeda>(std::llround(t.ValorTarifa * 10000));
        }
        if (!algum) Rejeicao(*w, "00", kListaVazia);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarItau() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobItau, {"V2", "2"},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Itau_API>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Itau_API>(b); }, ""});
}

}  // namespace quinvo::boleto
