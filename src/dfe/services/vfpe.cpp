#include "dfe/services/vfpe.h"

#include "dfe/services/elemento_xml.h"
#include "dfe/text/decimal_text.h"
#include "dfe/xml/fisc_gerador.h"

#include <cctype>
#include <cstdio>
#include <optional>

namespace quinvo::dfe {

namespace {

std::string Lower(std::string s) { return servicos::Minusculas(std::move(s)); }

std::string Dec2(double v) { return texto::FormatarDecimal(v, 2); }

std::string Bool(bool b) { return b ? "true" : "false"; }

// The command frame shared by the four requests. Every Nome and Valor goes
// through the legacy field writer as a mandatory field of 1 to 99 characters
// with its text treatment (accents, blank runs, line breaks, XML escaping);
// its size alerts are collected and do not stop the message.
class Comando {
 public:
  Comando(int id, const std::string& metodo, const std::string& chave) {
    g_.wGrupo("Integrador");
    g_.wGrupo("Identificador");
    Campo("Valor", std::to_string(id));
    g_.wGrupo("/Identificador");
    g_.wGrupo("Componente Nome=\"VFP-e\"");
    g_.wGrupo("Metodo Nome=\"" + metodo + "\"");
    g_.wGrupo("Construtor");
    g_.wGrupo("Parametros");
    Param("chaveAcessoValidador", chave);
    g_.wGrupo("/Parametros");
    g_.wGrupo("/Construtor");
    g_.wGrupo("Parametros");
  }
  void Param(const std::string& nome, const std::string& valor) {
    g_.wGrupo("Parametro");
    Campo("Nome", nome);
    Campo("Valor", valor);
    g_.wGrupo("/Parametro");
  }
  std::string Fim() {
    for (const char* fim : {"/Parametros", "/Metodo", "/Componente", "/Integrador"}) g_.wGrupo(fim);
    return g_.ArquivoFormatoXML();
  }

 private:
  void Campo(const char* tag, const std::string& valor) { g_.wCampo(tcStr, "", tag, 1, 99, 1, valor); }
  TGerador g_;
};

std::optional<std::string> Elemento(const std::string& xml, const std::string& nome) {
  return servicos::ElementoXml(xml, nome);
}

std::string Txt(const std::string& xml, const char* nome) { return Elemento(xml, nome).value_or(""); }
int Int(const std::string& xml, const char* nome) {
  try {
    return std::stoi(Txt(xml, nome));
  } catch (...) {
    return 0;
  }
}
double Dbl(const std::string& xml, const char* nome) {
  std::string t = Txt(xml, nome);
  for (auto& c : t)
    if (c == ',') c = '.';
  try {
    return std::stod(t);
  } catch (...) {
    return 0;
  }
}

bool TemRetornoOuIntegrador(const std::string& xml) {
  std::string l = Lower(xml);
  return l.find("retorno") != std::string::npos || l.find("integrador") != std::string::npos;
}

template <class Resp, class Req>
std::unique_ptr<Resp> Requisitar(TFiscIntegrador& i, Req& req, const std::string& metodo) {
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

static std::string TotalVenda(const TEnviarPagamento& p) {
  if (!ChaveValidadorTotalComVirgula().empty() && p.ChaveAcessoValidador == ChaveValidadorTotalComVirgula()) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", p.ValorTotalVenda);
    std::string s = b;
    for (auto& c : s)
      if (c == '.') c = ',';
    return s;
  }
  return Dec2(p.ValorTotalVenda);
}

std::string TEnviarPagamento::AsXMLString() const {
  Comando c(Identificador, "EnviarPagamento", ChaveAcessoValidador);
  c.Param("ChaveRequisicao", ChaveRequisicao);
  c.Param("Estabelecimento", Estabelecimento);
  c.Param("SerialPos", SerialPOS);
  c.Param("Cnpj", CNPJ);
  c.Param("IcmsBase", Dec2(IcmsBase));
  c.Param("ValorTotalVenda", TotalVenda(*this));
  c.Param("HabilitarMultiplosPagamentos", Bool(HabilitarMultiplosPagamentos));
  c.Param("HabilitarControleAntiFraude", Bool(HabilitarControleAntiFraude));
  c.Param("CodigoMoeda", CodigoMoeda);
  c.Param("EmitirCupomNFCE", Bool(EmitirCupomNFCE));
  c.Param("OrigemPagamento", OrigemPagamento);
  return c.Fim();
}

void TEnviarPagamento::SetAsXMLString(const std::string& xml) {
  Clear();
  Identificador = Int(xml, "identificador");
  ChaveAcessoValidador = Txt(xml, "chaveAcessoValidador");
  ChaveRequisicao = Txt(xml, "chaveRequisicao");
  Estabelecimento = Txt(xml, "Estabelecimento");
  CNPJ = Txt(xml, "CNPJ");
  SerialPOS = Txt(xml, "SerialPOS");
  IcmsBase = Dbl(xml, "IcmsBase");
  ValorTotalVenda = Dbl(xml, "ValorTotalVenda");
}

std::string TStatusPagamento::AsXMLString() const {
  Comando c(Identificador, "EnviarStatusPagamento", ChaveAcessoValidador);
  c.Param("CodigoAutorizacao", CodigoAutorizacao);
  c.Param("Bin", Bin);
  c.Param("DonoCartao", DonoCartao);
  c.Param("DataExpiracao", DataExpiracao);
  c.Param("InstituicaoFinanceira", InstituicaoFinanceira);
  c.Param("Parcelas", std::to_string(Parcelas));
  c.Param("CodigoPagamento", CodigoPagamento);
  c.Param("ValorPagamento", Dec2(ValorPagamento));
  c.Param("idFila", std::to_string(IDFila));
  c.Param("Tipo", Tipo);
  c.Param("UltimosQuatroDigitos", std::to_string(UltimosQuatroDigitos));
  return c.Fim();
}

std::string TVerificarStatusValidador::AsXMLString() const {
  Comando c(Identificador, "VerificarStatusValidador", ChaveAcessoValidador);
  c.Param("idFila", std::to_string(IDFila));
  c.Param("cnpj", CNPJ);
  return c.Fim();
}

std::string TRespostaFiscal::AsXMLString() const {
  Comando c(Identificador, "RespostaFiscal", ChaveAcessoValidador);
  c.Param("idFila", std::to_string(IDFila));
  c.Param("ChaveAcesso", ChaveAcesso);
  c.Param("Nsu", Nsu);
  c.Param("NumerodeAprovacao", NumerodeAprovacao);
  c.Param("Bandeira", Bandeira);
  c.Param("Adquirente", Adquirente);
  c.Param("CNPJ", CNPJ);
  c.Param("ImpressaoFiscal", ImpressaoFiscal);
  c.Param("NumeroDocumento", NumeroDocumento);
  return c.Fim();
}

void TRespostaPagamento::Clear() {
  IntegradorResposta.Clear();
  IDPagamento = 0;
  Mensagem.clear();
  StatusPagamento.clear();
  Retorno.clear();
}

void TRespostaPagamento::SetXML(const std::string& xml) {
  FXML = xml;
  IDPagamento = Int(xml, "IDPagamento");
  Mensagem = Txt(xml, "Mensagem");
  StatusPagamento = Txt(xml, "StatusPagamento");
  Retorno = Txt(xml, "retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRespostaStatusPagamento::Clear() {
  IntegradorResposta.Clear();
  Retorno.clear();
}

void TRespostaStatusPagamento::SetXML(const std::string& xml) {
  FXML = xml;
  if (!TemRetornoOuIntegrador(xml)) {
    Retorno = xml;
    return;
  }
  Retorno = Txt(xml, "retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRespostaVerificarStatusValidador::Clear() {
  std::string x = FXML;
  *this = TRespostaVerificarStatusValidador{};
  FXML = x;
}

void TRespostaVerificarStatusValidador::SetXML(const std::string& xml) {
  FXML = xml;
  CodigoAutorizacao = Txt(xml, "CodigoAutorizacao");
  Bin = Txt(xml, "Bin");
  DonoCartao = Txt(xml, "DonoCartao");
  DataExpiracao = Txt(xml, "DataExpiracao");
  InstituicaoFinanceira = Txt(xml, "InstituicaoFinanceira");
  Parcelas = Int(xml, "Parcelas");
  UltimosQuatroDigitos = Int(xml, "UltimosQuatroDigitos");
  CodigoPagamento = Txt(xml, "CodigoPagamento");
  ValorPagamento = Dbl(xml, "ValorPagamento");
  IDFila = Int(xml, "idFila");
  Tipo = Txt(xml, "Tipo");
  Retorno = Txt(xml, "retorno");
  IntegradorResposta.LerResposta(xml);
}

void TRetornoRespostaFiscal::Clear() {
  IntegradorResposta.Clear();
  IdRespostaFiscal.clear();
}

void TRetornoRespostaFiscal::SetXML(const std::string& xml) {
  FXML = xml;
  if (!TemRetornoOuIntegrador(xml)) {
    IdRespostaFiscal = xml;
    return;
  }
  IdRespostaFiscal = Txt(xml, "retorno");
  IntegradorResposta.LerResposta(xml);
}

std::unique_ptr<TRespostaPagamento> EnviarPagamento(TFiscIntegrador& i, TEnviarPagamento& p) {
  return Requisitar<TRespostaPagamento>(i, p, "EnviarPagamento");
}
std::unique_ptr<TRespostaStatusPagamento> EnviarStatusPagamento(TFiscIntegrador& i, TStatusPagamento& s) {
  return Requisitar<TRespostaStatusPagamento>(i, s, "EnviarStatusPagamento");
}
std::unique_ptr<TRespostaVerificarStatusValidador> VerificarStatusValidador(TFiscIntegrador& i,
                                                                             TVerificarStatusValidador& v) {
  return Requisitar<TRespostaVerificarStatusValidador>(i, v, "VerificarStatusValidador");
}
std::unique_ptr<TRetornoRespostaFiscal> RespostaFiscal(TFiscIntegrador& i, TRespostaFiscal& r) {
  return Requisitar<TRetornoRespostaFiscal>(i, r, "RespostaFiscal");
}

}  // namespace quinvo::dfe
