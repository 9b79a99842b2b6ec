#include "boleto/ws/caixa.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/valores.h"
#include "dfe/base/exception.h"
#include "dfe/xml/fisc_gerador.h"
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

std::string Dia(TFiscData d) { return d > 0 ? wsjson::Data(d, "yyyy-mm-dd") : ""; }

// The digest's integers: a text that is no integer fails with the
// conversion error.
long long Inteiro(const std::string& texto) {
  try {
    return InteiroEstrito(texto);
  } catch (const EFiscBoletoWSException&) {
    throw dfe::EConvertError("'" + texto + "' não é um valor inteiro válido");
  }
}

// The root of the bank's namespaces: a name written into the envelope, never
// an address the program connects to. The production setting, else the
// service's own, else the built-in.
std::string RaizNamespace(const TFiscWebService& ws) {
  for (const std::string chave : {std::string(kNamespace.servico) + ".producao", std::string(kNamespace.servico)}) {
    auto it = ws.EnderecosAPI.find(chave);
    if (it != ws.EnderecosAPI.end() && !text::Trim(it->second).empty()) return text::Trim(it->second);
  }
  return kNamespace.producao;
}

std::string NossoNumeroCaixa(const std::string& nn) {
  std::string n = nn.size() > 15 ? nn.substr(0, 15) : text::PadLeft(nn, 15, '0');
  return "14" + n;
}

}  // namespace

TBoletoW_Caixa::TBoletoW_Caixa(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {}

std::string TBoletoW_Caixa::DefinirAtributosEnvelope() {
  return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/")";
}

void TBoletoW_Caixa::DefinirServicoEAction() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  if (op == TOperacao::tpConsulta)
    throw std::runtime_error(NaoImplementado("", "tpConsulta") + "utilizar tpConsultaDetalhe.");
  const OperacaoCaixa* o = Operacao(op);
  TFiscBoletoWebServiceURL base(Boleto().Configuracoes.WebService);
  DefinirEnderecos(base, Boleto().Configuracoes.WebService, kBarramento);
  FPServico = base.URLProducao().empty() ? "" : base.URLProducao() + (o ? o->caminho : kOperacoes[0].caminho);
  FPURL->URLProducao() = FPServico;
  FPSoapAction = o ? o->acao : "";
}

void TBoletoW_Caixa::DefinirRootElement() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FPVersaoServico = op == TOperacao::tpConsultaDetalhe ? "5.4" : Boleto().Cedente.CedenteWS.IndicadorPix ? "3.2" : "3.0";
  Boleto().Configuracoes.WebService.VersaoDF = FPVersaoServico;
  const std::string raiz = RaizNamespace(Boleto().Configuracoes.WebService);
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
  std::string codigo = std::to_string(Inteiro(Boleto().Cedente.CodigoCedente));
  if (codigo.size() < 7) codigo = text::PadLeft(codigo, 7, '0');
  const std::string& proprio = FTitulo->LerNossoNumero();
  const std::string nn = proprio.size() == 17 ? proprio : NossoNumeroCaixa(proprio);
  std::string doc = std::to_string(Inteiro(text::UpperAscii(text::LettersAndDigits(Boleto().Cedente.CNPJCPF))));
  doc = text::PadLeft(doc, 14, '0');
  if (!inclui) return codigo + nn + "00000000" + "000000000000000" + doc;
  // The digits of the amount with two decimals (its centavos), read as an
  // integer: above 21474836.47 the conversion fails and nothing is sent.
  const TFiscMoeda valor = FTitulo->ValorDocumento < 0 ? -FTitulo->ValorDocumento : FTitulo->ValorDocumento;
  const std::string centavos = std::to_string((valor + 50) / 100);
  if ((valor + 50) / 100 > std::numeric_limits<int32_t>::max())
    throw dfe::EConvertError("'" + centavos + "' não é um valor inteiro válido");
  return codigo + nn + wsjson::Data(FTitulo->Vencimento, "ddmmyyyy") + text::PadLeft(centavos, 15, '0') + doc;
}

// A value outside its declared size is written as it is; the generator
// records the alert.
std::string TBoletoW_Caixa::CalcularAutenticacao() { return CalcularHash(TextoAutenticacao()); }

void TBoletoW_Caixa::Campo(const std::string& tag, const std::string& valor, int min, int max, bool sempre) {
  FGerador.wCampo(dfe::tcStr, "", tag, min, max, sempre ? 1 : 0, valor);
}

// An amount or rate through the generator's decimal kinds (the point, its
// places rounded half away from zero); an optional one is left out at zero.
void TBoletoW_Caixa::Quantia(dfe::TFiscTipoCampo tipo, const std::string& tag, double valor, bool sempre) {
  FGerador.wCampo(tipo, "", tag, 1, 15, sempre ? 1 : 0, valor);
}

void TBoletoW_Caixa::GerarHeader() {
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FGerador.wGrupo("sib:HEADER");
  Campo("VERSAO", Boleto().Configuracoes.WebService.VersaoDF, 1, 10);
  if (FTitulo) Campo("AUTENTICACAO", CalcularAutenticacao(), 1, 64);
  const std::string usuario = Boleto().Cedente.CedenteWS.ClientID;
  Campo("USUARIO_SERVICO", usuario.empty() ? Boleto().Configuracoes.WebService.UsuarioServicoCaixa : usuario, 1, 8);
  Campo("OPERACAO", o ? o->acao : conversao::OperacaoToStr(op), 1, 50);
  Campo("SISTEMA_ORIGEM", "SIGCB", 1, 5);
  Campo("UNIDADE", Boleto().Cedente.Agencia, 1, 4);
  Campo("DATA_HORA", FormatDateTimePattern(Boleto().Relogio(), "yyyymmddhhnnss"), 14, 14);
  FGerador.wGrupo("/sib:HEADER");
}

void TBoletoW_Caixa::GerarDados() {
  if (!FTitulo) return;
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const OperacaoCaixa* o = Operacao(op);
  FGerador.wGrupo("DADOS");
  if (o) {
    FGerador.wGrupo(o->grupo);
    Campo("CODIGO_BENEFICIARIO", Boleto().Cedente.CodigoCedente, 7, 7);
    if (op == TOperacao::tpBaixa || op == TOperacao::tpConsultaDetalhe)
      Campo("NOSSO_NUMERO", NossoNumeroCaixa(FTitulo->LerNossoNumero()), 17, 17);
    else
      GerarTitulo();
    FGerador.wGrupo(std::string("/") + o->grupo);
  }
  FGerador.wGrupo("/DADOS");
}

// CNPJ (more than 11 digits, or none) or CPF, zero-filled.
void TBoletoW_Caixa::CampoDocumento(const std::string& cnpjcpf) {
  const std::string d = text::OnlyDigits(cnpjcpf);
  if (d.size() > 11 || d.empty())
    Campo("CNPJ", text::PadLeft(d, 14, '0'), 0, kSemTamanho);
  else
    Campo("CPF", text::PadLeft(d, 11, '0'), 0, kSemTamanho);
}

void TBoletoW_Caixa::GerarPagador(bool documento) {
  const TFiscSacado& s = FTitulo->Sacado;
  FGerador.wGrupo("PAGADOR");
  if (documento) CampoDocumento(s.CNPJCPF);
  Campo(s.Pessoa != TFiscPessoa::pFisica ? "RAZAO_SOCIAL" : "NOME", s.NomeSacado, 1, 40);
  FGerador.wGrupo("ENDERECO");
  Campo("LOGRADOURO", s.Logradouro, 1, 40);
  Campo("BAIRRO", s.Bairro, 1, 15);
  Campo("CIDADE", s.Cidade, 1, 15);
  Campo("UF", s.UF, 2, 2);
  Campo("CEP", s.CEP, 8, 8);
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
      Quantia(dfe::tcDe2, "VALOR", 0.0);
      Campo("TIPO", "ISENTO", 1, 6);
    } else {
      Campo("DATA", Dia(d.data), 0, kSemTamanho);
      Campo("TIPO", TipoDescontoToStr(d.tipo), 1, 6);
      if (d.tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada)
        Quantia(dfe::tcDe2, "VALOR", wsjson::Valor(d.valor));
      else
        Quantia(dfe::tcDe4, "PERCENTUAL", wsjson::Valor(d.valor));
    }
    FGerador.wGrupo("/DESCONTO");
  }
  FGerador.wGrupo("/DESCONTOS");
}

void TBoletoW_Caixa::GerarPagamento() {
  TFiscTitulo& t = *FTitulo;
  if (t.QtdePagamentoParcial == 0) t.QtdePagamentoParcial = 1;
  FGerador.wGrupo("PAGAMENTO");
  if (t.QtdePagamentoParcial != 0) Campo("QUANTIDADE_PERMITIDA", std::to_string(t.QtdePagamentoParcial), 1, 2);
  Campo("TIPO", conversao::TipoPagamentoToStr(t.TipoPagamento), 1, 20);
  if (t.ValorMinPagamento > 0 || t.ValorMaxPagamento > 0) {
    Quantia(dfe::tcDe2, "VALOR_MINIMO", wsjson::Valor(t.ValorMinPagamento));
    Quantia(dfe::tcDe2, "VALOR_MAXIMO", wsjson::Valor(t.ValorMaxPagamento));
  } else {
    Quantia(dfe::tcDe4, "PERCENTUAL_MINIMO", wsjson::Valor(t.PercentualMinPagamento));
    Quantia(dfe::tcDe4, "PERCENTUAL_MAXIMO", wsjson::Valor(t.PercentualMaxPagamento));
  }
  FGerador.wGrupo("/PAGAMENTO");
}

void TBoletoW_Caixa::GerarJuros() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("JUROS_MORA");
  Campo("TIPO", conversao::CodigoJurosToStr(t.CodigoMoraJuros), 1, 20);
  if (t.CodigoMoraJuros != TFiscCodigoJuros::cjIsento) Campo("DATA", Dia(t.DataMoraJuros), 0, kSemTamanho);
  if (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal)
    Quantia(dfe::tcDe4, "PERCENTUAL", t.ValorMoraJuros);
  else
    Quantia(dfe::tcDe2, "VALOR", t.ValorMoraJuros);
  FGerador.wGrupo("/JUROS_MORA");
}

void TBoletoW_Caixa::GerarPosVencimento() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("POS_VENCIMENTO");
  if (t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido ||
      t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarUteis) {
    Campo("ACAO", "PROTESTAR", 1, 20);
    Campo("NUMERO_DIAS", text::PadLeft(std::to_string(t.DiasDeProtesto), 3, '0'), 0, kSemTamanho);
  } else {
    const long long dias = t.DataBaixa > t.Vencimento
                               ? static_cast<long long>(std::floor(t.DataBaixa) - std::floor(t.Vencimento))
                               : 0;
    Campo("ACAO", "DEVOLVER", 1, 20);
    Campo("NUMERO_DIAS", text::PadLeft(std::to_string(dias), 3, '0'), 0, kSemTamanho);
  }
  FGerador.wGrupo("/POS_VENCIMENTO");
}

void TBoletoW_Caixa::GerarSacadorAvalista() {
  const TFiscSacadoAvalista& av = FTitulo->Sacado.SacadoAvalista;
  FGerador.wGrupo("SACADOR_AVALISTA");
  CampoDocumento(av.CNPJCPF);
  Campo(av.Pessoa != TFiscPessoa::pFisica ? "RAZAO_SOCIAL" : "NOME", av.NomeAvalista, 1, 40);
  FGerador.wGrupo("/SACADOR_AVALISTA");
}

void TBoletoW_Caixa::GerarMulta() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("MULTA");
  Campo("DATA", Dia(t.DataMulta), 0, kSemTamanho);
  if (t.MultaValorFixo)
    Quantia(dfe::tcDe2, "VALOR", t.PercentualMulta);
  else
    Quantia(dfe::tcDe4, "PERCENTUAL", t.PercentualMulta);
  FGerador.wGrupo("/MULTA");
}

void TBoletoW_Caixa::GerarFichaCompensacao() {
  FGerador.wGrupo("FICHA_COMPENSACAO");
  FGerador.wGrupo("MENSAGENS");
  for (const std::string& m : FTitulo->Mensagem) Campo("MENSAGEM", m, 1, 40, false);
  FGerador.wGrupo("/MENSAGENS");
  FGerador.wGrupo("/FICHA_COMPENSACAO");
}

void TBoletoW_Caixa::GerarReciboPagador() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("RECIBO_PAGADOR");
  FGerador.wGrupo("MENSAGENS");
  for (const std::string* m : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3})
    if (!m->empty()) Campo("MENSAGEM", *m, 1, 40);
  FGerador.wGrupo("/MENSAGENS");
  FGerador.wGrupo("/RECIBO_PAGADOR");
}

void TBoletoW_Caixa::GerarTitulo() {
  TFiscTitulo& t = *FTitulo;
  const bool inclui = Boleto().Configuracoes.WebService.Operacao == TOperacao::tpInclui;
  FGerador.wGrupo("TITULO");
  Campo("NOSSO_NUMERO", NossoNumeroCaixa(t.LerNossoNumero()), 17, 17);
  if (Boleto().Cedente.CedenteWS.IndicadorPix) Campo("TIPO", "HIBRIDO", 7, 7);
  Campo("NUMERO_DOCUMENTO", t.NumeroDocumento, 11, 11);
  Campo("DATA_VENCIMENTO", Dia(t.Vencimento), 0, kSemTamanho);
  Quantia(dfe::tcDe2, "VALOR", wsjson::Valor(t.ValorDocumento));
  std::string especie = "99";
  for (const Especie& e : kEspecies)
    if (text::UpperAscii(t.EspecieDoc) == e.sigla) especie = e.codigo;
  Campo("TIPO_ESPECIE", especie, 2, 2);
  Campo("FLAG_ACEITE", conversao::AceiteTituloToStr(t.Aceite), 1, 1);
  if (inclui) Campo("DATA_EMISSAO", Dia(t.DataDocumento), 0, kSemTamanho);
  GerarJuros();
  Quantia(dfe::tcDe2, "VALOR_ABATIMENTO", wsjson::Valor(t.ValorAbatimento));
  GerarPosVencimento();
  if (inclui) Campo("CODIGO_MOEDA", "9", 2, 2);
  GerarPagador(inclui);
  if (!t.Sacado.SacadoAvalista.CNPJCPF.empty()) GerarSacadorAvalista();
  if (t.PercentualMulta > 0 && t.DataMulta > 0) GerarMulta();
  GerarDescontos();
  Quantia(dfe::tcDe2, "VALOR_IOF", wsjson::Valor(t.ValorIOF), false);
  Campo("IDENTIFICACAO_EMPRESA", t.SeuNumero, 1, 25, false);
  if (!t.Mensagem.empty()) GerarFichaCompensacao();
  if (!t.Instrucao1.empty()) GerarReciboPagador();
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
// A group by its name as written (nothing when absent).
std::string Grupo(const std::string& xml, std::string_view tag, int item = 1) {
  return ExtrairGrupo(xml, tag, item).value_or(std::string());
}
// A field of the group converted by the platform's field reader: integers
// give 0 when they do not read, decimals take "." and "," and give 0 when
// they do not read, dates and times read by position and raise when a part
// does not convert.
dfe::TFiscVariant Lido(const std::string& g, dfe::TFiscTipoCampo tipo, std::string_view tag) {
  dfe::TLeitor leitor;
  leitor.SetGrupo(g);
  return leitor.rCampo(tipo, tag);
}
int Numero(const std::string& g, std::string_view tag) { return Lido(g, dfe::tcInt, tag).AsInteger(); }
double Decimal(const std::string& g, std::string_view tag) { return Lido(g, dfe::tcDe2, tag).AsDouble(); }
TFiscMoeda Moeda(const std::string& g, std::string_view tag) {
  return static_cast<TFiscMoeda>(std::llround(Decimal(g, tag) * 10000.0));
}
TFiscData Serial(DateTime d) {
  return static_cast<TFiscData>(DatePart(d).Serial()) + TimePart(d).Msecs() / 86400000.0;
}
// A calendar date ("yyyy-mm-dd").
TFiscData Data(const std::string& g, std::string_view tag) { return Serial(Lido(g, dfe::tcDat, tag).AsDateTime()); }
// A date and time: "yyyy-mm-ddThh:mm:ss", or "dd/mm/yyyy" with a blank or
// "T" and the time.
TFiscData DataHora(const std::string& g, std::string_view tag) {
  return Serial(Lido(g, dfe::tcDatHor, tag).AsDateTime());
}
// "yyyymmddhhnnss".
TFiscData DataHoraCompacta(const std::string& g, std::string_view tag) {
  return Serial(Lido(g, dfe::tcDatHorCFe, tag).AsDateTime());
}
// A component conversion of a text; its fallback for an unknown one.
template <class F>
auto Convertido(F f, const std::string& s) {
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
    if (const std::optional<std::string> cabecalho = ExtrairGrupo(xml, "HEADER")) {
      const std::string& h = *cabecalho;
      r.Header.Versao = Texto(h, "VERSAO");
      r.Header.Autenticacao = Texto(h, "AUTENTICACAO");
      r.Header.Usuario_Servico = Texto(h, "USUARIO_SERVICO");
      r.Header.Usuario = Texto(h, "USUARIO");
      r.Header.Operacao = Convertido(conversao::StrToOperacao, Texto(h, "OPERACAO"));
      r.Header.Indice = Numero(h, "INDICE");
      r.Header.Sistema_Origem = Texto(h, "SISTEMA_ORIGEM");
      r.Header.SetAgencia(std::to_string(Numero(h, "UNIDADE")));
      r.Header.Id_Origem = Texto(h, "IDENTIFICADOR_ORIGEM");
      r.Header.Data_Hora = DataHoraCompacta(h, "DATA_HORA");
      r.Header.Id_Processo = Texto(h, "ID_PROCESSO");
    }
    const std::optional<std::string> dados = ExtrairGrupo(xml, "DADOS");
    if (!dados) return true;
    const std::string& d = *dados;
    TFiscBoletoDadosRet& dr = r.DadosRet;
    dr.Excecao = Texto(d, "EXCECAO");
    const std::string cn = Grupo(d, "CONTROLE_NEGOCIAL");
    dr.ControleNegocial.OriRetorno = Texto(cn, "ORIGEM_RETORNO");
    dr.ControleNegocial.CodRetorno = Texto(cn, "COD_RETORNO");
    dr.ControleNegocial.NSU = Texto(cn, "NSU");
    dr.ControleNegocial.Retorno = Texto(Grupo(cn, "MENSAGENS"), "RETORNO");
    const std::string cp = Grupo(d, "COMPROVANTE");
    dr.Comprovante.Data = Data(cp, "DATA");
    dr.Comprovante.Hora = Texto(cp, "HORA");
    std::optional<std::string> boleto = ExtrairGrupo(d, "INCLUI_BOLETO");
    if (!boleto) boleto = ExtrairGrupo(d, "BAIXA_BOLETO");
    if (!boleto) boleto = ExtrairGrupo(d, "ALTERA_BOLETO");
    if (boleto) {
      const std::string& b = *boleto;
      dr.IDBoleto.CodBarras = Texto(b, "CODIGO_BARRAS");
      dr.IDBoleto.LinhaDig = Texto(b, "LINHA_DIGITAVEL");
      dr.IDBoleto.NossoNum = Texto(b, "NOSSO_NUMERO");
      dr.IDBoleto.URL = Texto(b, "URL");
      if (pix) dr.TituloRet.EMV = Texto(b, "QRCODE");
    }
    const std::optional<std::string> titulo = ExtrairGrupo(Grupo(d, "CONSULTA_BOLETO"), "TITULO");
    if (!titulo) return true;
    const std::string& t = *titulo;
    TFiscBoletoTituloRet& tr = dr.TituloRet;
    const std::string situacao = Texto(t, "SITUACAO");
    dr.ControleNegocial.Retorno = situacao;
    tr.EstadoTituloCobranca = situacao;
    tr.CodigoEstadoTituloCobranca = CodigoEstadoTitulo(situacao);
    tr.NumeroDocumento = Texto(t, "NUMERO_DOCUMENTO");
    tr.Vencimento = Data(t, "DATA_VENCIMENTO");
    tr.ValorDocumento = Moeda(t, "VALOR");
    tr.EspecieDoc = Texto(t, "TIPO_ESPECIE");
    tr.Aceite = Convertido(conversao::StrToAceiteTitulo, Texto(t, "FLAG_ACEITE"));
    tr.DataDocumento = tr.DataRegistro = Data(t, "DATA_EMISSAO");
    tr.ValorAbatimento = Moeda(t, "VALOR_ABATIMENTO");
    tr.EspecieMod = std::to_string(Numero(t, "CODIGO_MOEDA"));
    tr.ValorIOF = Moeda(t, "VALOR_IOF");
    tr.SeuNumero = Texto(t, "IDENTIFICACAO_EMPRESA");
    tr.CodBarras = Texto(t, "CODIGO_BARRAS");
    tr.LinhaDig = Texto(t, "LINHA_DIGITAVEL");
    tr.URL = Texto(t, "URL");
    tr.ValorPago = Moeda(t, "VALOR_PAGO");
    tr.DataCredito = tr.DataBaixa = DataHora(t, "DATA_HORA_PAGAMENTO");
    if (pix) tr.EMV = Texto(t, "QRCODE");
    const std::string j = Grupo(t, "JUROS_MORA");
    tr.CodigoMoraJuros = Convertido(conversao::StrToCodigoJuros, Texto(j, "TIPO"));
    tr.DataMoraJuros = Data(j, "DATA");
    tr.ValorMoraJuros = Moeda(j, tr.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia ? "VALOR" : "PERCENTUAL");
    const std::string pv = Grupo(t, "POS_VENCIMENTO");
    tr.CodigoNegativacao = Convertido(conversao::StrToCodigoNegativacao, Texto(pv, "ACAO"));
    tr.DiasDeProtesto = Numero(pv, "NUMERO_DIAS");
    const std::string pg = Grupo(t, "PAGADOR");
    tr.Sacado.CNPJCPF = Documento(pg);
    tr.Sacado.NomeSacado = Nome(pg);
    const std::string en = Grupo(pg, "ENDERECO");
    tr.Sacado.Logradouro = Texto(en, "LOGRADOURO");
    tr.Sacado.Bairro = Texto(en, "BAIRRO");
    tr.Sacado.Cidade = Texto(en, "CIDADE");
    tr.Sacado.UF = Texto(en, "UF");
    tr.Sacado.CEP = Texto(en, "CEP");
    const std::string av = Grupo(t, "SACADOR_AVALISTA");
    tr.SacadoAvalista.CNPJCPF = Documento(av);
    tr.SacadoAvalista.NomeAvalista = Nome(av);
    const std::string mu = Grupo(t, "MULTA");
    tr.DataMulta = Data(mu, "DATA");
    tr.PercentualMulta = Decimal(mu, "VALOR");
    tr.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
    if (tr.PercentualMulta == 0) {
      tr.PercentualMulta = Decimal(mu, "PERCENTUAL");
      tr.CodigoMulta = TFiscCodigoMulta::cmPercentual;
    }
    const std::string ds = Grupo(t, "DESCONTOS");
    for (int i = 1; i <= 2; ++i) {
      const std::string de = Grupo(ds, "DESCONTO", i);
      TFiscData& data = i == 1 ? tr.DataDesconto : tr.DataDesconto2;
      TFiscMoeda& valor = i == 1 ? tr.ValorDesconto : tr.ValorDesconto2;
      data = Data(de, "DATA");
      valor = Moeda(de, "VALOR");
      if (valor != 0) {
        tr.CodigoDesconto = TFiscCodigoDesconto::cdValorFixo;
      } else {
        valor = Moeda(de, "PERCENTUAL");
        // A discount the answer does not hold leaves the kind of the one it does.
        if (!de.empty()) tr.CodigoDesconto = TFiscCodigoDesconto::cdPercentual;
      }
    }
    const std::string fc = Grupo(Grupo(t, "FICHA_COMPENSACAO"), "MENSAGENS");
    for (int i = 1;; ++i) {
      const std::optional<std::string> m = ExtrairGrupo(fc, "MENSAGEM", i);
      if (!m) break;
      tr.Mensagem.push_back(text::Trim(*m));
    }
    const std::string rp = Grupo(Grupo(t, "RECIBO_PAGADOR"), "MENSAGENS");
    tr.Instrucao1 = text::Trim(Grupo(rp, "MENSAGEM", 1));
    tr.Instrucao2 = text::Trim(Grupo(rp, "MENSAGEM", 2));
    tr.Instrucao3 = text::Trim(Grupo(rp, "MENSAGEM", 3));
    const std::string pa = Grupo(t, "PAGAMENTO");
    tr.QtdePagamentoParcial = Numero(pa, "QUANTIDADE_PERMITIDA");
    tr.TipoPagamento = Convertido(conversao::StrToTipoPagamento, Texto(pa, "TIPO"));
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
