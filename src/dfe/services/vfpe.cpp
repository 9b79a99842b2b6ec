/*
 * Builds the XML commands of four VFP-e requests, sends them through the Integrador and reads the
 * replies into answer objects. Each TFiscIntegrador method hands its request to Requisitar, which
 * numbers it, renders it with AsXMLString, sends it and passes the reply to the answer's SetXML.
 * Rendering runs through specializations of GerarXml that share GerarComando for the frame;
 * parsing runs through specializations of LerXml that look fields up by name. One process-wide
 * setting, a validator key, decides how the payment request writes its sale total.
 */
#include "dfe/services/vfpe.h"

#include "dfe/services/elemento_xml.h"
#include "dfe/text/decimal_text.h"
#include "dfe/xml/fisc_gerador.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <optional>

namespace quinvo::dfe {

namespace {

std::string Lower(std::string s) { return servicos::Minusculas(std::move(s)); }


std::string Bool(bool b) { return b ? "true" : "false"; }

// Every Nome and Valor: a mandatory field of 1 to 99 characters.
void Campo(TGerador& g, const char* tag, const TFiscVariant& valor, bool parse = true, TFiscTipoCampo tipo = tcStr) {
  g.wCampo(tipo, "", tag, 1, 99, 1, valor, {}, parse);
}

// The command frame of a VFP-e request: the method, its constructor with the
// validator's key, then the parameters that `parametros` writes. The
// writer's options are the caller's.
template <class F>
bool GerarComando(TGerador& g, int id, const char* metodo, const std::string& chave, F parametros) {
  // Alerts and text of an earlier run are dropped first, so a writer can be used again and the
  // result counts the alerts of this command alone.
  g.ListaDeAlertas().Clear();
  g.SetArquivoFormatoXML("");
  TMetodo m(g);
  // The constructor has to stand between the opening of Metodo and the method's own Parametros.
  // With this switch off, GerarMetodo and FinalizarMetodo leave Parametros out, and the group is
  // opened and closed by hand around the callback.
  m.AdicionarParametros = false;
  m.GerarMetodo(id, "VFP-e", metodo);
  TConstrutor(g).GerarConstructor("chaveAcessoValidador", chave);
  g.wGrupo("Parametros");
  TParametro p(g);
  parametros(p);
  g.wGrupo("/Parametros");
  m.FinalizarMetodo();
  return g.ListaDeAlertas().Count() == 0;
}

// Fields of the reader's whole text, through the reader: names ignoring
// case, texts trimmed with their entities decoded, numbers in their kinds.
TLeitor& Todo(TLeitor& l) {
  // The whole text is selected again for each field, so a lookup does not depend on a group chosen
  // by an earlier one.
  l.SetGrupo(l.Arquivo());
  return l;
}
std::string Txt(TLeitor& l, const char* nome) { return Todo(l).rCampo(tcStr, nome).AsString(); }
int Int(TLeitor& l, const char* nome) { return Todo(l).rCampo(tcInt, nome).AsInteger(); }
double Dbl(TLeitor& l, const char* nome) { return Todo(l).rCampo(tcDe2, nome).AsDouble(); }

// Tells an XML reply from a bare value by a plain search for either word, in upper or lower case
// and anywhere in the text: 12345 holds neither and is taken as the value itself.
bool TemRetornoOuIntegrador(const std::string& xml) {
  std::string l = Lower(xml);
  return l.find("retorno") != std::string::npos || l.find("integrador") != std::string::npos;
}

// One exchange, from session number to parsed answer. The request is changed: its Identificador is
// overwritten with a new session number and keeps it after the call. That comes before AsXMLString
// because the command carries the number.
template <class Resp, class Req>
std::unique_ptr<Resp> Requisitar(TFiscIntegrador& i, Req& req, const std::string& metodo) {
  // The answer is the caller's only when the exchange succeeds.
  auto resp = std::make_unique<Resp>();
  req.Identificador = i.GerarNumeroSessao();
  std::string xml = req.AsXMLString();
  i.DoLog(metodo + "( " + xml + " )");
  i.ComandoIntegrador().EnviaComando(i.NumeroSessao(), metodo, xml, 0);
  resp->SetXML(i.ComandoIntegrador().Resposta);
  return resp;
}

}  // namespace

namespace {
// Held inside a function, the key is built on first use, so it can be set even while other static
// objects are being created.
std::string& ChaveTotalComVirgula() {
  static std::string k;
  return k;
}
}  // namespace

const std::string& ChaveValidadorTotalComVirgula() { return ChaveTotalComVirgula(); }
void DefinirChaveValidadorTotalComVirgula(const std::string& chave) { ChaveTotalComVirgula() = chave; }

void TEnviarPagamento::Clear() {
  Identificador = 0;
  ChaveAcessoValidador.clear();
  ChaveRequisicao.clear();
  Estabelecimento.clear();
  SerialPOS.clear();
  CNPJ.clear();
  IcmsBase = 0;
  ValorTotalVenda = 0;
}

// The amount as plain text: the digits the amount holds (up to the 15 a
// double keeps), never an exponent, a comma before the decimals and no
// trailing zeros.
static std::string TextoComVirgula(double v) {
  // Worked cases: 1234.5 becomes 1234,5; 100.0 gives 100 with no comma; 1e15 first comes out as
  // 1e+15 and is written again as 1000000000000000. An amount of 0.00001 also takes the second
  // format and becomes 0. The buffer holds the largest double in full, which needs 309 digits.
  char b[400];
  std::snprintf(b, sizeof b, "%.15g", v);
  if (std::strchr(b, 'e') || std::strchr(b, 'E')) std::snprintf(b, sizeof b, "%.0f", v);
  std::string s = b;
  for (auto& c : s)
    if (c == '.') c = ',';
  return s;
}

// An unset key matches no request, not even one whose own key is empty; without the first test the
// two empty texts would be equal and switch the comma form on.
static bool TotalComVirgula(const TEnviarPagamento& p) {
  return !ChaveValidadorTotalComVirgula().empty() && p.ChaveAcessoValidador == ChaveValidadorTotalComVirgula();
}

// The command of a request through its writer.
template <class W, class M>
static std::string XmlDoComando(const M& m) {
  // Indentation is switched off before GerarXml, since GerarComando leaves the writer's options
  // alone and builds the text with whatever is set.
  W w(&m);
  w.Opcoes().SetIdentarXML(false);
  w.GerarXml();
  return w.Gerador().ArquivoFormatoXML();
}

// Leaves Integrador, Componente and Metodo open, so what is written next lands inside them until
// FinalizarMetodo closes them. AdicionarParametros must have the same value at both calls, or the
// Parametros tags would not pair up.
void TMetodo::GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo) {
  FGerador.wGrupo("Integrador");
  FGerador.wGrupo("Identificador");
  Campo(FGerador, "Valor", Valor, true, tcInt);
  FGerador.wGrupo("/Identificador");
  FGerador.wGrupo("Componente Nome=\"" + Componente + "\"");
  FGerador.wGrupo("Metodo Nome=\"" + Metodo + "\"");
  if (AdicionarParametros) FGerador.wGrupo("Parametros");
}

void TMetodo::FinalizarMetodo() {
  if (AdicionarParametros) FGerador.wGrupo("/Parametros");
  for (const char* fim : {"/Metodo", "/Componente", "/Integrador"}) FGerador.wGrupo(fim);
}

void TConstrutor::GerarConstructor(const std::string& Nome, const std::string& Valor) {
  FGerador.wGrupo("Construtor");
  FGerador.wGrupo("Parametros");
  TParametro(FGerador).GerarParametro(Nome, Valor);
  FGerador.wGrupo("/Parametros");
  FGerador.wGrupo("/Construtor");
}

void TParametro::GerarParametro(const std::string& Nome, const TFiscVariant& Valor, bool ParseTextoXML,
                                TFiscTipoCampo Tipo) {
  FGerador.wGrupo("Parametro");
  Campo(FGerador, "Nome", Nome);
  Campo(FGerador, "Valor", Valor, ParseTextoXML, Tipo);
  FGerador.wGrupo("/Parametro");
}

// An explicit specialization has to be declared before the first code that would instantiate it,
// so this one must stay above AsXMLString; the same order holds for the writers and readers below.
template <>
bool TEnviarPagamentoW::GerarXml() {
  const TEnviarPagamento& m = *FMensagem;
  return GerarComando(FGerador, m.Identificador, "EnviarPagamento", m.ChaveAcessoValidador, [&](TParametro& p) {
    p.GerarParametro("ChaveRequisicao", m.ChaveRequisicao);
    p.GerarParametro("Estabelecimento", m.Estabelecimento);
    p.GerarParametro("SerialPos", m.SerialPOS);
    p.GerarParametro("Cnpj", m.CNPJ);
    p.GerarParametro("IcmsBase", m.IcmsBase, true, tcDe2);
    // For the configured validator key the total goes as text, so 10.5 is sent as 10,5; for other
    // keys it goes as a number of kind tcDe2, like IcmsBase.
    if (TotalComVirgula(m))
      p.GerarParametro("ValorTotalVenda", TextoComVirgula(m.ValorTotalVenda));
    else
      p.GerarParametro("ValorTotalVenda", m.ValorTotalVenda, true, tcDe2);
    p.GerarParametro("HabilitarMultiplosPagamentos", Bool(m.HabilitarMultiplosPagamentos));
    p.GerarParametro("HabilitarControleAntiFraude", Bool(m.HabilitarControleAntiFraude));
    p.GerarParametro("CodigoMoeda", m.CodigoMoeda);
    p.GerarParametro("EmitirCupomNFCE", Bool(m.EmitirCupomNFCE));
    p.GerarParametro("OrigemPagamento", m.OrigemPagamento);
  });
}

std::string TEnviarPagamento::AsXMLString() const { return XmlDoComando<TEnviarPagamentoW>(*this); }

// Expects each value in a tag of its own name. A command made by AsXMLString carries its
// parameters as Nome and Valor pairs instead, so they are not found here.
template <>
bool TEnviarPagamentoR::LerXml() {
  TEnviarPagamento& m = *FMensagem;
  TLeitor& l = FLeitor;
  m.Clear();
  m.Identificador = Int(l, "identificador");
  m.ChaveAcessoValidador = Txt(l, "chaveAcessoValidador");
  m.ChaveRequisicao = Txt(l, "chaveRequisicao");
  m.Estabelecimento = Txt(l, "Estabelecimento");
  m.CNPJ = Txt(l, "CNPJ");
  m.SerialPOS = Txt(l, "SerialPOS");
  m.IcmsBase = Dbl(l, "IcmsBase");
  m.ValorTotalVenda = Dbl(l, "ValorTotalVenda");
  return true;
}

void TEnviarPagamento::SetAsXMLString(const std::string& xml) {
  TEnviarPagamentoR r(this);
  r.Leitor().SetArquivo(xml);
  r.LerXml();
}

void TStatusPagamento::Clear() {
  Identificador = Parcelas = IDFila = UltimosQuatroDigitos = 0;
  for (std::string* t : {&ChaveAcessoValidador, &CodigoAutorizacao, &Bin, &DonoCartao, &DataExpiracao,
                         &InstituicaoFinanceira, &CodigoPagamento, &Tipo})
    t->clear();
  ValorPagamento = 0;
}

void TVerificarStatusValidador::Clear() {
  Identificador = IDFila = 0;
  ChaveAcessoValidador.clear();
  CNPJ.clear();
}

void TRespostaFiscal::Clear() {
  Identificador = IDFila = 0;
  for (std::string* t : {&ChaveAcessoValidador, &ChaveAcesso, &Nsu, &NumerodeAprovacao, &Bandeira, &Adquirente,
                         &CNPJ, &ImpressaoFiscal, &NumeroDocumento})
    t->clear();
}

template <>
bool TStatusPagamentoW::GerarXml() {
  const TStatusPagamento& m = *FMensagem;
  return GerarComando(FGerador, m.Identificador, "EnviarStatusPagamento", m.ChaveAcessoValidador, [&](TParametro& p) {
    p.GerarParametro("CodigoAutorizacao", m.CodigoAutorizacao);
    p.GerarParametro("Bin", m.Bin);
    p.GerarParametro("DonoCartao", m.DonoCartao);
    p.GerarParametro("DataExpiracao", m.DataExpiracao);
    p.GerarParametro("InstituicaoFinanceira", m.InstituicaoFinanceira);
    p.GerarParametro("Parcelas", m.Parcelas, true, tcInt);
    p.GerarParametro("CodigoPagamento", m.CodigoPagamento);
    p.GerarParametro("ValorPagamento", m.ValorPagamento, true, tcDe2);
    p.GerarParametro("idFila", m.IDFila, true, tcInt);
    p.GerarParametro("Tipo", m.Tipo);
    p.GerarParametro("UltimosQuatroDigitos", m.UltimosQuatroDigitos, true, tcInt);
  });
}

template <>
bool TVerificarStatusValidadorW::GerarXml() {
  const TVerificarStatusValidador& m = *FMensagem;
  return GerarComando(FGerador, m.Identificador, "VerificarStatusValidador", m.ChaveAcessoValidador,
                      [&](TParametro& p) {
                        p.GerarParametro("idFila", m.IDFila, true, tcInt);
                        // Parameter names go out exactly as spelled at each call, and this field
                        // has three spellings: cnpj here, Cnpj in EnviarPagamento and CNPJ in
                        // RespostaFiscal. Keep them apart when sharing code.
                        p.GerarParametro("cnpj", m.CNPJ);
                      });
}

template <>
bool TRespostaFiscalW::GerarXml() {
  const TRespostaFiscal& m = *FMensagem;
  return GerarComando(FGerador, m.Identificador, "RespostaFiscal", m.ChaveAcessoValidador, [&](TParametro& p) {
    p.GerarParametro("idFila", m.IDFila, true, tcInt);
    p.GerarParametro("ChaveAcesso", m.ChaveAcesso);
    p.GerarParametro("Nsu", m.Nsu);
    p.GerarParametro("NumerodeAprovacao", m.NumerodeAprovacao);
    p.GerarParametro("Bandeira", m.Bandeira);
    p.GerarParametro("Adquirente", m.Adquirente);
    p.GerarParametro("CNPJ", m.CNPJ);
    p.GerarParametro("ImpressaoFiscal", m.ImpressaoFiscal);
    p.GerarParametro("NumeroDocumento", m.NumeroDocumento);
  });
}

std::string TStatusPagamento::AsXMLString() const { return XmlDoComando<TStatusPagamentoW>(*this); }
std::string TVerificarStatusValidador::AsXMLString() const {
  return XmlDoComando<TVerificarStatusValidadorW>(*this);
}
std::string TRespostaFiscal::AsXMLString() const { return XmlDoComando<TRespostaFiscalW>(*this); }

// FXML is not touched, so XML() still gives the raw reply after the parsed fields are emptied.
void TRespostaPagamento::Clear() {
  IntegradorResposta.Clear();
  IDPagamento = 0;
  Mensagem.clear();
  StatusPagamento.clear();
  Retorno.clear();
}

template <>
bool TRespostaPagamentoR::LerXml() {
  TRespostaPagamento& m = *FMensagem;
  const std::string& xml = FLeitor.Arquivo();
  TLeitor& l = FLeitor;
  m.IDPagamento = Int(l, "IDPagamento");
  m.Mensagem = Txt(l, "Mensagem");
  m.StatusPagamento = Txt(l, "StatusPagamento");
  m.Retorno = Txt(l, "retorno");
  m.IntegradorResposta.LerResposta(xml);
  return true;
}

void TRespostaPagamento::SetXML(const std::string& xml) {
  // The raw text is kept before parsing, so XML() can show it even if LerXml throws.
  FXML = xml;
  TRespostaPagamentoR r(this);
  r.Leitor().SetArquivo(xml);
  r.LerXml();
}

void TRespostaStatusPagamento::Clear() {
  IntegradorResposta.Clear();
  Retorno.clear();
}

// A reply that TemRetornoOuIntegrador does not take for XML is stored whole in Retorno, and
// IntegradorResposta stays as it was, which on the fresh object from Requisitar is its initial
// state.
template <>
bool TRespostaStatusPagamentoR::LerXml() {
  TRespostaStatusPagamento& m = *FMensagem;
  const std::string& xml = FLeitor.Arquivo();
  TLeitor& l = FLeitor;
  if (!TemRetornoOuIntegrador(xml)) {
    m.Retorno = xml;
    return true;
  }
  m.Retorno = Txt(l, "retorno");
  m.IntegradorResposta.LerResposta(xml);
  return true;
}

void TRespostaStatusPagamento::SetXML(const std::string& xml) {
  FXML = xml;
  TRespostaStatusPagamentoR r(this);
  r.Leitor().SetArquivo(xml);
  r.LerXml();
}

void TRespostaVerificarStatusValidador::Clear() {
  // The reset replaces the whole object and would wipe the raw reply as well; FXML is saved around
  // it so that Clear leaves XML() alone, as in the other answers.
  std::string x = FXML;
  *this = TRespostaVerificarStatusValidador{};
  FXML = x;
}

template <>
bool TRespostaVerificarStatusValidadorR::LerXml() {
  TRespostaVerificarStatusValidador& m = *FMensagem;
  const std::string& xml = FLeitor.Arquivo();
  TLeitor& l = FLeitor;
  m.CodigoAutorizacao = Txt(l, "CodigoAutorizacao");
  m.Bin = Txt(l, "Bin");
  m.DonoCartao = Txt(l, "DonoCartao");
  m.DataExpiracao = Txt(l, "DataExpiracao");
  m.InstituicaoFinanceira = Txt(l, "InstituicaoFinanceira");
  m.Parcelas = Int(l, "Parcelas");
  m.UltimosQuatroDigitos = Int(l, "UltimosQuatroDigitos");
  m.CodigoPagamento = Txt(l, "CodigoPagamento");
  m.ValorPagamento = Dbl(l, "ValorPagamento");
  m.IDFila = Int(l, "idFila");
  m.Tipo = Txt(l, "Tipo");
  m.Retorno = Txt(l, "retorno");
  m.IntegradorResposta.LerResposta(xml);
  return true;
}

void TRespostaVerificarStatusValidador::SetXML(const std::string& xml) {
  FXML = xml;
  TRespostaVerificarStatusValidadorR r(this);
  r.Leitor().SetArquivo(xml);
  r.LerXml();
}

void TRetornoRespostaFiscal::Clear() {
  IntegradorResposta.Clear();
  IdRespostaFiscal.clear();
}

template <>
bool TRetornoRespostaFiscalR::LerXml() {
  TRetornoRespostaFiscal& m = *FMensagem;
  const std::string& xml = FLeitor.Arquivo();
  TLeitor& l = FLeitor;
  // A bare 4567 becomes IdRespostaFiscal as it is, without trimming; in an XML reply the number is
  // taken from the retorno tag.
  if (!TemRetornoOuIntegrador(xml)) {
    m.IdRespostaFiscal = xml;
    return true;
  }
  m.IdRespostaFiscal = Txt(l, "retorno");
  m.IntegradorResposta.LerResposta(xml);
  return true;
}

void TRetornoRespostaFiscal::SetXML(const std::string& xml) {
  FXML = xml;
  TRetornoRespostaFiscalR r(this);
  r.Leitor().SetArquivo(xml);
  r.LerXml();
}

// The name given here goes to the log and to EnviaComando, while GerarXml writes its own copy into
// the Metodo tag, so the two literals must be changed together. The caller owns the answer
// returned.
std::unique_ptr<TRespostaPagamento> TFiscIntegrador::EnviarPagamento(TEnviarPagamento& Pagamento) {
  return Requisitar<TRespostaPagamento>(*this, Pagamento, "EnviarPagamento");
}
std::unique_ptr<TRespostaStatusPagamento> TFiscIntegrador::EnviarStatusPagamento(TStatusPagamento& StatusPagamento) {
  return Requisitar<TRespostaStatusPagamento>(*this, StatusPagamento, "EnviarStatusPagamento");
}
std::unique_ptr<TRespostaVerificarStatusValidador> TFiscIntegrador::VerificarStatusValidador(
    TVerificarStatusValidador& AVerificarStatusValidador) {
  return Requisitar<TRespostaVerificarStatusValidador>(*this, AVerificarStatusValidador, "VerificarStatusValidador");
}
std::unique_ptr<TRetornoRespostaFiscal> TFiscIntegrador::RespostaFiscal(TRespostaFiscal& ARespostaFiscal) {
  return Requisitar<TRetornoRespostaFiscal>(*this, ARespostaFiscal, "RespostaFiscal");
}

}  // namespace quinvo::dfe
