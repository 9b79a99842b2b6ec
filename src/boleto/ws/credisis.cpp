#include "boleto/ws/credisis.h"

#include <cmath>
#include <cstdio>

#include "boleto/ws/json_fields.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/validators/check_digit.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kServico{"credisis.api", "https://credisis.com.br", "", ""};

constexpr std::pair<const char*, const char*> kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"},
                                                             {"AP", "20"},  {"ME", "21"},  {"NF", "23"}};

std::string Dec2(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
std::string Dia(TFiscData d) { return d > 0 ? wsjson::Data(d, "yyyy-mm-dd") : ""; }
std::string Ajustado(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : text::PadLeft(s, n, '0'); }
long long Carencia(TFiscData data, TFiscData vencimento) {
  return data != vencimento ? static_cast<long long>(std::trunc(data - vencimento)) : 0;
}

}  // namespace

TBoletoW_Credisis::TBoletoW_Credisis(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {}

std::string TBoletoW_Credisis::DefinirAtributosEnvelope() {
  return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:urn="urn:CredisisBoletoInterface" )"
         R"(xmlns:urn1="urn:CredisisBoletoInterface-CredisisWebService")";
}

void TBoletoW_Credisis::DefinirServicoEAction() {
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kServico, "/v2/ws?wsdl");
  FPURL->URLProducao = u.URLProducao;
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  FPSoapAction = "INCLUSAO";
}

std::string TBoletoW_Credisis::CalcularDigitoNossoNumero(const std::string& nossoNumero) {
  dfe::TFiscCalcDigito calc;
  calc.SetDocumento(nossoNumero);
  calc.CalculoPadrao();
  calc.Calcular();
  const int resto = calc.SomaDigitos() % 11;
  return resto == 0 ? "1" : resto == 1 ? "0" : std::to_string(11 - resto);
}

std::string TBoletoW_Credisis::NossoNumeroBanco() const {
  const std::string& nn = FTitulo->LerNossoNumero();
  return "097" + CalcularDigitoNossoNumero(nn) + Ajustado(Boleto().Cedente.Agencia, 4) +
         Ajustado(Boleto().Cedente.Convenio, 6) + Ajustado(nn, 6);
}

void TBoletoW_Credisis::Campo(const std::string& tag, const std::string& valor) {
  FGerador.wCampo(dfe::tcStr, "", tag, 0, 200, 1, valor);
}

void TBoletoW_Credisis::GerarDados() {
  if (!FTitulo) return;
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  GerarBoleto();
}

void TBoletoW_Credisis::GerarBoleto() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("boletos");
  FGerador.wGrupo("boleto");
  const TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  if (!a.CNPJCPF.empty()) {
    FGerador.wGrupo("avalista");
    Campo("nome", a.NomeAvalista);
    const std::string d = text::OnlyDigits(a.CNPJCPF);
    if (d.size() > 11 || d.empty())
      Campo("CNPJ", text::PadLeft(d, 14, '0'));
    else
      Campo("CPF", text::PadLeft(d, 11, '0'));
    FGerador.wGrupo("/avalista");
  }
  const TFiscSacado& s = t.Sacado;
  FGerador.wGrupo("pagador");
  Campo("nome", s.NomeSacado);
  if (s.Pessoa == TFiscPessoa::pJuridica) Campo("nomeFantasia", s.NomeSacado);
  Campo("cpfCnpj", s.CNPJCPF);
  FGerador.wGrupo("endereco");
  Campo("endereco", s.Logradouro);
  Campo("bairro", s.Bairro);
  Campo("cep", s.CEP);
  Campo("cidade", s.Cidade);
  Campo("uf", s.UF);
  Campo("numero", s.Numero);
  FGerador.wGrupo("/endereco");
  if (!s.Fone.empty()) {
    FGerador.wGrupo("contatos");
    FGerador.wGrupo("item");
    Campo("contato", s.Fone);
    Campo("tipoContato", "1");
    FGerador.wGrupo("/item");
    FGerador.wGrupo("/contatos");
  }
  FGerador.wGrupo("/pagador");
  Campo("documento", t.NumeroDocumento);
  Campo("dataEmissao", Dia(t.DataDocumento));
  Campo("dataVencimento", Dia(t.Vencimento));
  Campo("dataLimitePagamento", Dia(t.DataLimitePagto));
  Campo("valor", Dec2(wsjson::Valor(t.ValorDocumento)));
  Campo("nossonumero", NossoNumeroBanco());
  Campo("quantidadeParcelas", std::to_string(t.Parcela));
  Campo("intervaloParcela", std::to_string(t.TotalParcelas));
  for (const auto& [e, c] : kEspecies)
    if (t.EspecieDoc == e) Campo("codigoEspecie", c);
  FGerador.wGrupo("protesto");
  Campo("tipo", t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido ? "2"
                : t.CodigoNegativacao == TFiscCodigoNegativacao::cnNegativarUteis  ? "0"
                                                                                   : "1");
  Campo("dias", std::to_string(t.DiasDeProtesto));
  FGerador.wGrupo("/protesto");
  std::string instrucao;
  for (const std::string& l : t.Mensagem) instrucao += (instrucao.empty() ? "" : "\n") + l;
  FGerador.Opcoes().SetQuebraLinha("\n");
  Campo("instrucao", instrucao);
  FGerador.Opcoes().SetQuebraLinha("");
  if (t.PercentualMulta > 0 && t.DataMulta > 0) {
    const char* tipo = t.CodigoMulta == TFiscCodigoMulta::cmValorFixo     ? "1"
                       : t.CodigoMulta == TFiscCodigoMulta::cmPercentual ? "2"
                       : t.CodigoMulta == TFiscCodigoMulta::cmIsento     ? "3"
                                                                         : "0";
    FGerador.wGrupo("multa");
    Campo("valor", Dec2(t.PercentualMulta));
    FGerador.wGrupo("carencia");
    Campo("dias", std::to_string(Carencia(t.DataMulta, t.Vencimento)));
    Campo("tipo", tipo);
    FGerador.wGrupo("/carencia");
    Campo("tipo", tipo);
    FGerador.wGrupo("/multa");
  }
  if (t.ValorMoraJuros > 0 && t.DataMoraJuros > 0) {
    const char* tipo = (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia || t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal)
                           ? "1"
                       : (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ||
                          t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaDiaria)
                           ? "2"
                           : "3";
    FGerador.wGrupo("juros");
    Campo("valor", Dec2(t.ValorMoraJuros));
    FGerador.wGrupo("carencia");
    Campo("dias", std::to_string(Carencia(t.DataMoraJuros, t.Vencimento)));
    Campo("tipo", tipo);
    FGerador.wGrupo("/carencia");
    Campo("tipo", tipo);
    FGerador.wGrupo("/juros");
  }
  const char* tipoDesconto = t.CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? "3"
                             : t.CodigoDesconto == TFiscCodigoDesconto::cdValorFixo ? "2"
                                                                                    : "1";
  const struct {
    const char* grupo;
    TFiscMoeda valor;
    TFiscData data;
  } ds[] = {{"desconto1", t.ValorDesconto, t.DataDesconto},
            {"desconto2", t.ValorDesconto2, t.DataDesconto2},
            {"desconto3", t.ValorDesconto3, t.DataDesconto3}};
  for (const auto& d : ds) {
    if (d.valor <= 0) continue;
    FGerador.wGrupo(d.grupo);
    Campo("valor", Dec2(wsjson::Valor(d.valor)));
    Campo("data", Dia(d.data));
    Campo("tipo", tipoDesconto);
    FGerador.wGrupo(std::string("/") + d.grupo);
  }
  FGerador.wGrupo("/boleto");
  FGerador.wGrupo("/boletos");
}

void TBoletoW_Credisis::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    if (fim != std::string::npos) dados = dados.substr(fim + 2);
  }
  const TFiscCedente& c = Boleto().Cedente;
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + ">" + "  <soapenv:Header>" + "    <urn:Chave>" +
                   "      <token>" + dfe::texto::EscaparXml(c.CedenteWS.ClientSecret) + "</token>" + "      <convenio>" +
                   dfe::texto::EscaparXml(c.Convenio) + "</convenio>" + "    </urn:Chave>" + "  </soapenv:Header>" + "<soapenv:Body>" +
                   "  <urn1:gerarBoletos>" + "     <layout>default</layout>" + dados + "  </urn1:gerarBoletos>" +
                   "</soapenv:Body></soapenv:Envelope>";
  FPMimeType.clear();
}

bool TRetornoEnvio_Credisis::RetornoEnvio(int indice) {
  FRetWS = text::Trim(ExtrairXML(FRetWS, "SOAP-ENV:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Credisis::LerRetorno(TFiscBoletoRetornoWS& r) {
  AnotarEnvioEOperacao(r);
  try {
    const std::string xml = text::ReplaceAll(FXml, "ns1:", "");
    auto campo = [](const std::string& g, const char* tag) { return text::Trim(ExtrairXML(g, tag)); };
    const std::string g = ExtrairXML(xml, "gerarBoletosResponse");
    if (!g.empty()) {
      r.DadosRet.ControleNegocial.OriRetorno = campo(g, "idWeb");
      r.DadosRet.ControleNegocial.NSU = campo(g, "numeroSequencial");
      r.DadosRet.IDBoleto.NossoNum = campo(g, "nossonumero");
      r.DadosRet.IDBoleto.LinhaDig = campo(g, "linhaDigitavel");
      r.DadosRet.IDBoleto.CodBarras = campo(g, "codigoBarras");
      r.DadosRet.TituloRet.CodBarras = r.DadosRet.IDBoleto.CodBarras;
      r.DadosRet.TituloRet.LinhaDig = r.DadosRet.IDBoleto.LinhaDig;
      r.DadosRet.TituloRet.NossoNumero = r.DadosRet.IDBoleto.NossoNum;
      const std::string limite = campo(g, "dataLimitePagamento");
      r.DadosRet.TituloRet.DataLimitePagto = limite.empty() ? 0 : wsjson::LerData(limite);
      if (!limite.empty() && r.DadosRet.TituloRet.DataLimitePagto == 0) return false;
      r.CodRetorno = campo(g, "code");
      r.DadosRet.Excecao = campo(g, "message");
      return true;
    }
    const std::string item = ExtrairXML(ExtrairXML(xml, "buscarBoletosResponse"), "item");
    if (!item.empty()) {
      r.DadosRet.ControleNegocial.OriRetorno = campo(item, "idWeb");
      r.DadosRet.TituloRet.Sacado.CNPJCPF = campo(item, "cpfCnpj");
      r.DadosRet.IDBoleto.NossoNum = campo(item, "nossonumero");
      r.DadosRet.TituloRet.NumeroDocumento = campo(item, "documento");
      const std::string p = text::OnlyDigits(campo(item, "parcela"));
      r.DadosRet.TituloRet.Parcela = p.empty() || p.size() > 9 ? 0 : std::stoi(p);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarCredisis() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobCrediSIS, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Credisis>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Credisis>(b); }, ""});
}

}  // namespace quinvo::boleto
