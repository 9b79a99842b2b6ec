#include "boleto/ws/caixa.h"

#include <cmath>
#include <limits>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "platform/base/datetime.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kBarramento{"caixa.api", "https://barramento.caixa.gov.br/sibar/", "", ""};
constexpr TEnderecosServico kNamespace{"caixa.ns", "http://caixa.gov.br", "http://caixa.gov.br", "http://caixa.gov.br"};

struct OperacaoCaixa {
  TOperacao op;
  const char* acao;
  const char* caminho;
  const char* prefixo;
  const char* ns;
  const char* grupo;
};
constexpr OperacaoCaixa kOperacoes[] = {
    {TOperacao::tpInclui, "INCLUI_BOLETO", "ManutencaoCobrancaBancaria/Boleto/Externo", "manutencaocobrancabancaria",
     "/sibar/manutencao_cobranca_bancaria/boleto/externo", "INCLUI_BOLETO"},
    {TOperacao::tpAltera, "ALTERA_BOLETO", "ManutencaoCobrancaBancaria/Boleto/Externo", "manutencaocobrancabancaria",
     "/sibar/manutencao_cobranca_bancaria/boleto/externo", "ALTERA_BOLETO"},
    {TOperacao::tpBaixa, "BAIXA_BOLETO", "ManutencaoCobrancaBancaria/Boleto/Externo", "manutencaocobrancabancaria",
     "/sibar/manutencao_cobranca_bancaria/boleto/externo", "BAIXA_BOLETO"},
    {TOperacao::tpConsultaDetalhe, "CONSULTA_BOLETO", "ConsultaCobrancaBancaria/Boleto", "consultacobrancabancaria",
     "/sibar/consulta_cobranca_bancaria/boleto", "CONSULTA_BOLETO"},
};
const OperacaoCaixa* Operacao(TOperacao op) {
  for (const OperacaoCaixa& o : kOperacoes)
    if (o.op == op) return &o;
  return nullptr;
}

struct Especie {
  const char* sigla;
  const char* codigo;
};
constexpr Especie kEspecies[] = {{"CH", "01"},  {"DM", "02"},  {"DMI", "03"}, {"DS", "04"},  {"DSI", "05"},
                                 {"DR", "06"},  {"LC", "07"},  {"NCC", "08"}, {"NCE", "09"}, {"NCI", "10"},
                                 {"NCR", "11"}, {"NP", "12"},  {"NPR", "13"}, {"TM", "14"},  {"TS", "15"},
                                 {"NS", "16"},  {"RC", "17"},  {"FAT", "18"}, {"ND", "19"},  {"AP", "20"},
                                 {"ME", "21"},  {"PC", "22"},  {"NF", "23"},  {"DD", "24"},  {"CPR", "25"}};

const char* TipoDescontoToStr(TFiscTipoDesconto t) {
  switch (t) {
    case TFiscTipoDesconto::tdValorFixoAteDataInformada: return "VALOR_FIXO_ATE_DATA";
    case TFiscTipoDesconto::tdPercentualAteDataInformada: return "PERCENTUAL_ATE_DATA";
    case TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido: return "VALOR_ANTECIPACAO_DIA_CORRIDO";
    case TFiscTipoDesconto::tdValorAntecipacaoDiaUtil: return "VALOR_ANTECIPACAO_DIA_UTIL";
    case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaCorrido: return "PERCENTUAL_ANTECIPACAO_DIA_CORRIDO";
    case TFiscTipoDesconto::tdPercentualSobreValorNominalDiaUtil: return "PERCENTUAL_ANTECIPACAO_DIA_UTIL";
    case TFiscTipoDesconto::tdCancelamentoDesconto: return "ISENTO";
    default: return "";
  }
}

std::string Dec(double v, int casas) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", casas, v);
  return buf;
}
std::string Dec2(TFiscMoeda m) { return Dec(wsjson::Valor(m), 2); }
std::string Dia(TFiscData d) { return d > 0 ? wsjson::Data(d, "yyyy-mm-dd") : ""; }

std::string NossoNumeroCaixa(const std::string& nn) {
  std::string n = nn.size() > 15 ? nn.substr(0, 15) : text::PadLeft(nn, 15, '0');
  return "14" + n;
}

// A whole number of the text (digits only), refused otherwise.
unsigned long long Inteiro(const std::string& s, const char* nome) {
  const std::string t = text::Trim(s);
  if (t.empty() || !text::AllDigits(t) || t.size() > 18)
    throw EFiscBoletoWSException(std::string("TBoletoW_Caixa: ") + nome + " inválido para a autenticação: \"" + t + "\"");
  return std::stoull(t);
}

}  // namespace

TBoletoW_Caixa::TBoletoW_Caixa(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) { Iniciar(); }

std::string TBoletoW_Caixa::DefinirAtributosEnvelope() {
  return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/")";
}

void TBoletoW_Caixa::DefinirServicoEAction() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  if (op == TOperacao::tpConsulta)
    throw EFiscBoletoWSException(NaoImplementado("", "tpConsulta") + "utilizar tpConsultaDetalhe.");
  const OperacaoCaixa* o = Operacao(op);
  TFiscBoletoWebServiceURL base(Boleto().Configuracoes.WebService);
  DefinirEnderecos(base, Boleto().Configuracoes.WebService, kBarramento);
  FPServico = base.URLProducao.empty() ? "" : base.URLProducao + (o ? o->caminho : kOperacoes[0].caminho);
  FPURL->URLProducao = FPServico;
  FPSoapAction = o ? o->acao : "";
}

void TBoletoW_Caixa::DefinirRootElement() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FPVersaoServico = op == TOperacao::tpConsultaDetalhe ? "5.4" : Boleto().Cedente.CedenteWS.IndicadorPix ? "3.2" : "3.0";
  Boleto().Configuracoes.WebService.VersaoDF = FPVersaoServico;
  TFiscBoletoWebServiceURL ns(Boleto().Configuracoes.WebService);
  DefinirEnderecos(ns, Boleto().Configuracoes.WebService, kNamespace);
  const std::string raiz = ns.URLProducao;
  const std::string sib = "xmlns:sib=\"" + raiz + "/sibar\"";
  if (o) {
    FPRootElement = std::string(o->prefixo) + ":SERVICO_ENTRADA xmlns:" + o->prefixo + "=\"" + raiz + o->ns + "\" " + sib;
    FPCloseRootElement = std::string(o->prefixo) + ":SERVICO_ENTRADA";
  } else {
    FPRootElement = "SERVICO_ENTRADA  " + sib;
    FPCloseRootElement = "SERVICO_ENTRADA";
  }
}

std::string TBoletoW_Caixa::TextoAutenticacao() const {
  if (!FTitulo) return {};
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const bool inclui = op == TOperacao::tpInclui || op == TOperacao::tpAltera;
  const bool baixa = op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe;
  if (!inclui && !baixa) return {};
  std::string codigo = std::to_string(Inteiro(Boleto().Cedente.CodigoCedente, "código do beneficiário"));
  if (codigo.size() < 7) codigo = text::PadLeft(codigo, 7, '0');
  const std::string& proprio = FTitulo->LerNossoNumero();
  const std::string nn = proprio.size() == 17 ? proprio : NossoNumeroCaixa(proprio);
  std::string doc = std::to_string(Inteiro(text::UpperAscii(text::LettersAndDigits(Boleto().Cedente.CNPJCPF)), "CNPJ/CPF"));
  doc = text::PadLeft(doc, 14, '0');
  if (!inclui) return codigo + nn + "00000000" + "000000000000000" + doc;
  // Centavos of the amount, whole (64 bits: no amount overflows).
  const long long centavos = static_cast<long long>(std::llround(static_cast<double>(FTitulo->ValorDocumento) / 100.0));
  return codigo + nn + wsjson::Data(FTitulo->Vencimento, "ddmmyyyy") + text::PadLeft(std::to_string(centavos), 15, '0') +
         doc;
}

void TBoletoW_Caixa::Campo(const std::string& tag, const std::string& valor, bool sempre) {
  FGerador.wCampo(dfe::tcStr, "", tag, 0, 100, sempre ? 1 : 0, valor);
}

void TBoletoW_Caixa::GerarHeader() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FGerador.wGrupo("sib:HEADER");
  Campo("VERSAO", Boleto().Configuracoes.WebService.VersaoDF);
  if (FTitulo) Campo("AUTENTICACAO", CalcularHash(TextoAutenticacao()));
  const std::string usuario = Boleto().Cedente.CedenteWS.ClientID;
  Campo("USUARIO_SERVICO", usuario.empty() ? Boleto().Configuracoes.WebService.UsuarioServicoCaixa : usuario);
  Campo("OPERACAO", o ? o->acao : conversao::OperacaoToStr(op));
  Campo("SISTEMA_ORIGEM", "SIGCB");
  Campo("UNIDADE", Boleto().Cedente.Agencia);
  Campo("DATA_HORA", FormatDateTimePattern(Boleto().Relogio(), "yyyymmddhhnnss"));
  FGerador.wGrupo("/sib:HEADER");
}

void TBoletoW_Caixa::GerarDados() {
  if (!FTitulo) return;
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FGerador.wGrupo("DADOS");
  if (o) {
    FGerador.wGrupo(o->grupo);
    Campo("CODIGO_BENEFICIARIO", Boleto().Cedente.CodigoCedente);
    if (op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe)
      Campo("NOSSO_NUMERO", NossoNumeroCaixa(FTitulo->LerNossoNumero()));
    else
      GerarTitulo();
    FGerador.wGrupo(std::string("/") + o->grupo);
  }
  FGerador.wGrupo("/DADOS");
}

void TBoletoW_Caixa::GerarPagador(bool documento) {
  const TFiscSacado& s = FTitulo->Sacado;
  FGerador.wGrupo("PAGADOR");
  if (documento) {
    const std::string d = text::OnlyDigits(s.CNPJCPF);
    if (d.size() > 11 || d.empty())
      Campo("CNPJ", text::PadLeft(d, 14, '0'));
    else
      Campo("CPF", text::PadLeft(d, 11, '0'));
  }
  Campo(s.Pessoa != TFiscPessoa::pFisica ? "RAZAO_SOCIAL" : "NOME", s.NomeSacado);
  FGerador.wGrupo("ENDERECO");
  Campo("LOGRADOURO", s.Logradouro);
  Campo("BAIRRO", s.Bairro);
  Campo("CIDADE", s.Cidade);
  Campo("UF", s.UF);
  Campo("CEP", s.CEP);
  FGerador.wGrupo("/ENDERECO");
  FGerador.wGrupo("/PAGADOR");
}

void TBoletoW_Caixa::GerarDescontos() {
  const TFiscTitulo& t = *FTitulo;
  const struct {
    TFiscTipoDesconto tipo;
    TFiscData data;
    TFiscMoeda valor;
  } ds[] = {{t.TipoDesconto, t.DataDesconto, t.ValorDesconto},
            {t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2},
            {t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3}};
  auto conta = [](const auto& d) { return d.valor > 0 || d.tipo == TFiscTipoDesconto::tdCancelamentoDesconto; };
  bool algum = false;
  for (const auto& d : ds) algum = algum || conta(d);
  if (!algum) return;
  FGerador.wGrupo("DESCONTOS");
  for (const auto& d : ds) {
    if (!conta(d) || d.tipo == TFiscTipoDesconto::tdNaoConcederDesconto) continue;
    FGerador.wGrupo("DESCONTO");
    if (d.tipo == TFiscTipoDesconto::tdCancelamentoDesconto) {
      Campo("VALOR", "0.00");
      Campo("TIPO", "ISENTO");
    } else {
      Campo("DATA", Dia(d.data));
      Campo("TIPO", TipoDescontoToStr(d.tipo));
      if (d.tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada)
        Campo("VALOR", Dec2(d.valor));
      else
        Campo("PERCENTUAL", Dec(wsjson::Valor(d.valor), 4));
    }
    FGerador.wGrupo("/DESCONTO");
  }
  FGerador.wGrupo("/DESCONTOS");
}

void TBoletoW_Caixa::GerarPagamento() {
  TFiscTitulo& t = *FTitulo;
  if (t.QtdePagamentoParcial == 0) t.QtdePagamentoParcial = 1;
  FGerador.wGrupo("PAGAMENTO");
  if (t.QtdePagamentoParcial != 0) Campo("QUANTIDADE_PERMITIDA", std::to_string(t.QtdePagamentoParcial));
  Campo("TIPO", conversao::TipoPagamentoToStr(t.TipoPagamento));
  if (t.ValorMinPagamento > 0 || t.ValorMaxPagamento > 0) {
    Campo("VALOR_MINIMO", Dec2(t.ValorMinPagamento));
    Campo("VALOR_MAXIMO", Dec2(t.ValorMaxPagamento));
  } else {
    Campo("PERCENTUAL_MINIMO", Dec(wsjson::Valor(t.PercentualMinPagamento), 4));
    Campo("PERCENTUAL_MAXIMO", Dec(wsjson::Valor(t.PercentualMaxPagamento), 4));
  }
  FGerador.wGrupo("/PAGAMENTO");
}

void TBoletoW_Caixa::GerarTitulo() {
  TFiscTitulo& t = *FTitulo;
  const bool inclui = Boleto().Configuracoes.WebService.Operacao == TOperacao::tpInclui;
  FGerador.wGrupo("TITULO");
  Campo("NOSSO_NUMERO", NossoNumeroCaixa(t.LerNossoNumero()));
  if (Boleto().Cedente.CedenteWS.IndicadorPix) Campo("TIPO", "HIBRIDO");
  Campo("NUMERO_DOCUMENTO", t.NumeroDocumento);
  Campo("DATA_VENCIMENTO", Dia(t.Vencimento));
  Campo("VALOR", Dec2(t.ValorDocumento));
  std::string especie = "99";
  for (const Especie& e : kEspecies)
    if (text::UpperAscii(t.EspecieDoc) == e.sigla) especie = e.codigo;
  Campo("TIPO_ESPECIE", especie);
  Campo("FLAG_ACEITE", conversao::AceiteTituloToStr(t.Aceite));
  if (inclui) Campo("DATA_EMISSAO", Dia(t.DataDocumento));
  FGerador.wGrupo("JUROS_MORA");
  Campo("TIPO", conversao::CodigoJurosToStr(t.CodigoMoraJuros));
  if (t.CodigoMoraJuros != TFiscCodigoJuros::cjIsento) Campo("DATA", Dia(t.DataMoraJuros));
  if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal)
    Campo("PERCENTUAL", Dec(t.ValorMoraJuros, 4));
  else
    Campo("VALOR", Dec(t.ValorMoraJuros, 2));
  FGerador.wGrupo("/JUROS_MORA");
  Campo("VALOR_ABATIMENTO", Dec2(t.ValorAbatimento));
  FGerador.wGrupo("POS_VENCIMENTO");
  if (t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido ||
      t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarUteis) {
    Campo("ACAO", "PROTESTAR");
    Campo("NUMERO_DIAS", text::PadLeft(std::to_string(t.DiasDeProtesto), 3, '0'));
  } else {
    const long long dias = t.DataBaixa > t.Vencimento
                               ? static_cast<long long>(std::floor(t.DataBaixa) - std::floor(t.Vencimento))
                               : 0;
    Campo("ACAO", "DEVOLVER");
    Campo("NUMERO_DIAS", text::PadLeft(std::to_string(dias), 3, '0'));
  }
  FGerador.wGrupo("/POS_VENCIMENTO");
  if (inclui) Campo("CODIGO_MOEDA", "9");
  GerarPagador(inclui);
  const TFiscSacadoAvalista& av = t.Sacado.SacadoAvalista;
  if (!av.CNPJCPF.empty()) {
    FGerador.wGrupo("SACADOR_AVALISTA");
    const std::string d = text::OnlyDigits(av.CNPJCPF);
    if (d.size() > 11 || d.empty())
      Campo("CNPJ", text::PadLeft(d, 14, '0'));
    else
      Campo("CPF", text::PadLeft(d, 11, '0'));
    Campo(av.Pessoa != TFiscPessoa::pFisica ? "RAZAO_SOCIAL" : "NOME", av.NomeAvalista);
    FGerador.wGrupo("/SACADOR_AVALISTA");
  }
  if (t.PercentualMulta > 0 && t.DataMulta > 0) {
    FGerador.wGrupo("MULTA");
    Campo("DATA", Dia(t.DataMulta));
    if (t.MultaValorFixo)
      Campo("VALOR", Dec(t.PercentualMulta, 2));
    else
      Campo("PERCENTUAL", Dec(t.PercentualMulta, 4));
    FGerador.wGrupo("/MULTA");
  }
  GerarDescontos();
  if (t.ValorIOF != 0) Campo("VALOR_IOF", Dec2(t.ValorIOF));
  if (!t.SeuNumero.empty()) Campo("IDENTIFICACAO_EMPRESA", t.SeuNumero);
  if (!t.Mensagem.empty()) {
    FGerador.wGrupo("FICHA_COMPENSACAO");
    FGerador.wGrupo("MENSAGENS");
    for (const std::string& m : t.Mensagem) Campo("MENSAGEM", m, false);
    FGerador.wGrupo("/MENSAGENS");
    FGerador.wGrupo("/FICHA_COMPENSACAO");
  }
  if (!t.Instrucao1.empty()) {
    FGerador.wGrupo("RECIBO_PAGADOR");
    FGerador.wGrupo("MENSAGENS");
    for (const std::string* m : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3})
      if (!m->empty()) Campo("MENSAGEM", *m);
    FGerador.wGrupo("/MENSAGENS");
    FGerador.wGrupo("/RECIBO_PAGADOR");
  }
  GerarPagamento();
  FGerador.wGrupo("/TITULO");
}

void TBoletoW_Caixa::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    dados = fim == std::string::npos ? dados : dados.substr(fim + 2);
  }
  FPEnvelopeSoap = "<" + FPSoapVersion + ":Envelope " + FPSoapEnvelopeAtributtes + "><" + FPSoapVersion + ":Body>" +
                   dados + "</" + FPSoapVersion + ":Body></" + FPSoapVersion + ":Envelope>";
}

// ---- answers

namespace {

std::string Extrair(const std::string& xml, std::string_view tag, int item = 1) { return ExtrairXML(xml, tag, item); }
std::string Texto(const std::string& g, std::string_view tag) { return text::Trim(Extrair(g, tag)); }
long long Numero(const std::string& g, std::string_view tag) {
  const std::string d = text::OnlyDigits(Texto(g, tag));
  return d.empty() || d.size() > 18 ? 0 : std::stoll(d);
}
double Decimal(const std::string& g, std::string_view tag) {
  const std::string t = Texto(g, tag);
  if (t.empty()) return 0;
  size_t fim = 0;
  const double v = std::stod(t, &fim);  // an unreadable number ends the reading
  if (fim != t.size() || !std::isfinite(v) || std::fabs(v) > 9e14) throw std::invalid_argument("número: " + t);
  return v;
}
TFiscMoeda Moeda(const std::string& g, std::string_view tag) {
  return static_cast<TFiscMoeda>(std::llround(Decimal(g, tag) * 10000.0));
}
TFiscData Data(const std::string& g, std::string_view tag) {
  const std::string t = Texto(g, tag);
  if (t.empty()) return 0;
  const TFiscData d = wsjson::LerData(t);
  if (d == 0) throw std::invalid_argument("data: " + t);
  return d;
}
TFiscData DataHoraCompacta(const std::string& t) {
  if (t.size() != 14 || !text::AllDigits(t)) return 0;
  const Date d{std::stoi(t.substr(0, 4)), std::stoi(t.substr(4, 2)), std::stoi(t.substr(6, 2))};
  if (!d.Valid()) return 0;
  const int s = std::stoi(t.substr(8, 2)) * 3600 + std::stoi(t.substr(10, 2)) * 60 + std::stoi(t.substr(12, 2));
  return static_cast<TFiscData>(d.Serial()) + s / 86400.0;
}
// A component conversion of a text; its fallback for an unknown one.
template <class F>
auto Lido(F f, const std::string& s) {
  bool ok = false;
  return f(ok, s);
}
std::string Documento(const std::string& g) {
  const std::string cnpj = Texto(g, "CNPJ");
  return cnpj.empty() ? Texto(g, "CPF") : cnpj;
}
std::string Nome(const std::string& g) {
  const std::string n = Texto(g, "NOME");
  return n.empty() ? Texto(g, "RAZAO_SOCIAL") : n;
}

}  // namespace

std::string TRetornoEnvio_Caixa::CodigoEstadoTitulo(const std::string& situacao) {
  const std::string s = text::UpperAscii(situacao);
  auto tem = [&](const char* t) { return s.find(t) != std::string::npos; };
  if (tem("EM ABERTO")) return "01";
  if (tem("BAIXA POR DEVOLUCAO") || tem("BAIXA POR ESTORNO")) return "07";
  if (tem("BAIXA POR PROTESTO")) return "13";
  if (tem("ENVIADO AO CARTORIO")) return "02";
  if (tem("LIQUIDADO NO CARTORIO")) return "10";
  if (tem("LIQUIDADO") || tem("TITULO JA PAGO NO DIA")) return "06";
  return {};
}

bool TRetornoEnvio_Caixa::RetornoEnvio(int indice) {
  FRetWS = text::Trim(Extrair(FRetWS, "soapenv:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Caixa::LerRetorno(TFiscBoletoRetornoWS& r) {
  const std::string xml = text::ReplaceAll(FXml, "sibar_base:", "");
  AnotarEnvioEOperacao(r);
  const bool pix = FFiscBoleto->Cedente.CedenteWS.IndicadorPix;
  try {
    r.CodRetorno = Texto(xml, "COD_RETORNO");
    r.OriRetorno = Texto(xml, "ORIGEM_RETORNO");
    r.MsgRetorno = Texto(xml, "MSG_RETORNO");
    const std::string h = Extrair(xml, "HEADER");
    if (!h.empty()) {
      r.Header.Versao = Texto(h, "VERSAO");
      r.Header.Autenticacao = Texto(h, "AUTENTICACAO");
      r.Header.Usuario_Servico = Texto(h, "USUARIO_SERVICO");
      r.Header.Usuario = Texto(h, "USUARIO");
      r.Header.Operacao = Lido(conversao::StrToOperacao, Texto(h, "OPERACAO"));
      r.Header.Indice = static_cast<int>(Numero(h, "INDICE"));
      r.Header.Sistema_Origem = Texto(h, "SISTEMA_ORIGEM");
      r.Header.SetAgencia(std::to_string(Numero(h, "UNIDADE")));
      r.Header.Id_Origem = Texto(h, "IDENTIFICADOR_ORIGEM");
      r.Header.Data_Hora = DataHoraCompacta(Texto(h, "DATA_HORA"));
      r.Header.Id_Processo = Texto(h, "ID_PROCESSO");
    }
    const std::string d = Extrair(xml, "DADOS");
    if (d.empty()) return true;
    TFiscBoletoDadosRet& dr = r.DadosRet;
    dr.Excecao = Texto(d, "EXCECAO");
    const std::string cn = Extrair(d, "CONTROLE_NEGOCIAL");
    dr.ControleNegocial.OriRetorno = Texto(cn, "ORIGEM_RETORNO");
    dr.ControleNegocial.CodRetorno = Texto(cn, "COD_RETORNO");
    dr.ControleNegocial.NSU = Texto(cn, "NSU");
    dr.ControleNegocial.Retorno = Texto(Extrair(cn, "MENSAGENS"), "RETORNO");
    const std::string cp = Extrair(d, "COMPROVANTE");
    dr.Comprovante.Data = Data(cp, "DATA");
    dr.Comprovante.Hora = Texto(cp, "HORA");
    std::string b = Extrair(d, "INCLUI_BOLETO");
    if (b.empty()) b = Extrair(d, "BAIXA_BOLETO");
    if (b.empty()) b = Extrair(d, "ALTERA_BOLETO");
    if (!b.empty()) {
      dr.IDBoleto.CodBarras = Texto(b, "CODIGO_BARRAS");
      dr.IDBoleto.LinhaDig = Texto(b, "LINHA_DIGITAVEL");
      dr.IDBoleto.NossoNum = Texto(b, "NOSSO_NUMERO");
      dr.IDBoleto.URL = Texto(b, "URL");
      if (pix) dr.TituloRet.EMV = Texto(b, "QRCODE");
    }
    const std::string t = Extrair(Extrair(d, "CONSULTA_BOLETO"), "TITULO");
    if (t.empty()) return true;
    TFiscBoletoTituloRet& tr = dr.TituloRet;
    const std::string situacao = Texto(t, "SITUACAO");
    dr.ControleNegocial.Retorno = situacao;
    tr.EstadoTituloCobranca = situacao;
    tr.CodigoEstadoTituloCobranca = CodigoEstadoTitulo(situacao);
    tr.NumeroDocumento = Texto(t, "NUMERO_DOCUMENTO");
    tr.Vencimento = Data(t, "DATA_VENCIMENTO");
    tr.ValorDocumento = Moeda(t, "VALOR");
    tr.EspecieDoc = Texto(t, "TIPO_ESPECIE");
    tr.Aceite = Lido(conversao::StrToAceiteTitulo, Texto(t, "FLAG_ACEITE"));
    tr.DataDocumento = tr.DataRegistro = Data(t, "DATA_EMISSAO");
    tr.ValorAbatimento = Moeda(t, "VALOR_ABATIMENTO");
    tr.EspecieMod = std::to_string(Numero(t, "CODIGO_MOEDA"));
    tr.ValorIOF = Moeda(t, "VALOR_IOF");
    tr.SeuNumero = Texto(t, "IDENTIFICACAO_EMPRESA");
    tr.CodBarras = Texto(t, "CODIGO_BARRAS");
    tr.LinhaDig = Texto(t, "LINHA_DIGITAVEL");
    tr.URL = Texto(t, "URL");
    tr.ValorPago = Moeda(t, "VALOR_PAGO");
    tr.DataCredito = tr.DataBaixa = Data(t, "DATA_HORA_PAGAMENTO");
    if (pix) tr.EMV = Texto(t, "QRCODE");
    const std::string j = Extrair(t, "JUROS_MORA");
    tr.CodigoMoraJuros = Lido(conversao::StrToCodigoJuros, Texto(j, "TIPO"));
    tr.DataMoraJuros = Data(j, "DATA");
    tr.ValorMoraJuros = Moeda(j, tr.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia ? "VALOR" : "PERCENTUAL");
    const std::string pv = Extrair(t, "POS_VENCIMENTO");
    tr.CodigoNegativacao = Lido(conversao::StrToCodigoNegativacao, Texto(pv, "ACAO"));
    tr.DiasDeProtesto = static_cast<int>(Numero(pv, "NUMERO_DIAS"));
    const std::string pg = Extrair(t, "PAGADOR");
    tr.Sacado.CNPJCPF = Documento(pg);
    tr.Sacado.NomeSacado = Nome(pg);
    const std::string en = Extrair(pg, "ENDERECO");
    tr.Sacado.Logradouro = Texto(en, "LOGRADOURO");
    tr.Sacado.Bairro = Texto(en, "BAIRRO");
    tr.Sacado.Cidade = Texto(en, "CIDADE");
    tr.Sacado.UF = Texto(en, "UF");
    tr.Sacado.CEP = Texto(en, "CEP");
    const std::string av = Extrair(t, "SACADOR_AVALISTA");
    tr.SacadoAvalista.CNPJCPF = Documento(av);
    tr.SacadoAvalista.NomeAvalista = Nome(av);
    const std::string mu = Extrair(t, "MULTA");
    tr.DataMulta = Data(mu, "DATA");
    tr.PercentualMulta = Decimal(mu, "VALOR");
    tr.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
    if (tr.PercentualMulta == 0) {
      tr.PercentualMulta = Decimal(mu, "PERCENTUAL");
      tr.CodigoMulta = TFiscCodigoMulta::cmPercentual;
    }
    const std::string ds = Extrair(t, "DESCONTOS");
    for (int i = 1; i <= 2; ++i) {
      const std::string de = Extrair(ds, "DESCONTO", i);
      TFiscData& data = i == 1 ? tr.DataDesconto : tr.DataDesconto2;
      TFiscMoeda& valor = i == 1 ? tr.ValorDesconto : tr.ValorDesconto2;
      data = Data(de, "DATA");
      valor = Moeda(de, "VALOR");
      if (valor != 0) {
        tr.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
      } else {
        valor = Moeda(de, "PERCENTUAL");
        tr.CodigoDesconto = TFiscCodigoDesconto::cdPercentual;
      }
    }
    const std::string fc = Extrair(Extrair(t, "FICHA_COMPENSACAO"), "MENSAGENS");
    for (int i = 1; i < 100; ++i) {
      const std::string m = Extrair(fc, "MENSAGEM", i);
      if (m.empty() && fc.find("MENSAGEM") == std::string::npos) break;
      if (m.empty()) break;
      tr.Mensagem.push_back(text::Trim(m));
    }
    const std::string rp = Extrair(Extrair(t, "RECIBO_PAGADOR"), "MENSAGENS");
    tr.Instrucao1 = text::Trim(Extrair(rp, "MENSAGEM", 1));
    tr.Instrucao2 = text::Trim(Extrair(rp, "MENSAGEM", 2));
    tr.Instrucao3 = text::Trim(Extrair(rp, "MENSAGEM", 3));
    const std::string pa = Extrair(t, "PAGAMENTO");
    tr.QtdePagamentoParcial = static_cast<int>(Numero(pa, "QUANTIDADE_PERMITIDA"));
    tr.TipoPagamento = Lido(conversao::StrToTipoPagamento, Texto(pa, "TIPO"));
    tr.ValorMinPagamento = Moeda(pa, "VALOR_MINIMO");
    tr.ValorMaxPagamento = Moeda(pa, "VALOR_MAXIMO");
    tr.PercentualMinPagamento = Moeda(pa, "PERCENTUAL_MINIMO");
    tr.PercentualMaxPagamento = Moeda(pa, "PERCENTUAL_MAXIMO");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarCaixa() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobCaixaEconomica, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Caixa>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Caixa>(b); }, ""});
}

}  // namespace quinvo::boleto
