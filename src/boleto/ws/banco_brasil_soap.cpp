#include "boleto/ws/banco_brasil_soap.h"

#include <cmath>
#include <cstdio>
#include <regex>

#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kRegistro{"bb.soap", "https://cobranca.bb.com.br:7101/", "https://cobranca.homologa.bb.com.br:7101/", ""};
constexpr TEnderecosServico kOAuth{"bb.soap.oauth", "https://oauth.bb.com.br", "https://oauth.hm.bb.com.br", ""};
constexpr const char* kSchema = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";

constexpr std::pair<const char*, int> kEspecies[] = {
    {"CH", 1},  {"DM", 2},  {"DMI", 3}, {"DS", 4},  {"DSI", 5}, {"DR", 6},  {"LC", 7},  {"NCC", 8},
    {"NCE", 9}, {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
    {"RC", 17}, {"FAT", 18}, {"ND", 19}, {"AP", 20}, {"ME", 21}, {"PC", 22}};

int EspecieToCodigo(const std::string& e) {
  for (const auto& [s, c] : kEspecies)
    if (e == s) return c;
  const std::string t = text::Trim(e);
  return !t.empty() && t.size() < 9 && text::AllDigits(t) ? std::stoi(t) : 0;
}

std::string Dec(double v, int casas) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", casas, v);
  return buf;
}
std::string Pontos(TFiscData d) { return wsjson::Data(d, "dd.mm.yyyy"); }
std::string Cortado(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : text::PadLeft(s, n, '0'); }

}  // namespace

TBoletoW_BancoBrasil::TBoletoW_BancoBrasil(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kOAuth, "/oauth/token");
  if (Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao)
    FOAuth->URL.URLProducao = u.URLProducao;
  else
    FOAuth->URL.URLHomologacao = u.URLHomologacao;
}

std::string TBoletoW_BancoBrasil::DefinirAtributosEnvelope() {
  return std::string(R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:sch=")") + kSchema + "\"";
}

void TBoletoW_BancoBrasil::DefinirServicoEAction() {
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kRegistro, "registrarBoleto");
  FPURL->URLProducao = u.URLProducao;
  FPURL->URLHomologacao = u.URLHomologacao;
  FPServico = FPURL->GetURL();
  FPSoapAction = "registrarBoleto";
}

void TBoletoW_BancoBrasil::DefinirAuthorization() {
  FOAuth->SetGrantType("client_credentials");
  FOAuth->ParamsOAuth = "grant_type=" + FOAuth->GrantType() + "&scope=" + FOAuth->Scope();
  if (!FOAuth->GerarToken() || FOAuth->Token.empty())
    throw EFiscBoletoWSException(ClassName() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao);
  FPAuthorization = "Authorization: Bearer " + FOAuth->Token;
}

void TBoletoW_BancoBrasil::DefinirURL() {
  DefinirServicoEAction();
  DefinirAuthorization();
  FPVersaoServico = Boleto().Configuracoes.WebService.VersaoDF;
}

void TBoletoW_BancoBrasil::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    if (fim != std::string::npos) dados = dados.substr(fim + 2);
  }
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + "><soapenv:Header/><soapenv:Body>" + dados +
                   "</soapenv:Body></soapenv:Envelope>";
}

void TBoletoW_BancoBrasil::Campo(const std::string& tag, const std::string& valor) {
  FGerador.wCampo(dfe::tcStr, "", "sch:" + text::Trim(tag), 0, 300, 1, valor);
}

void TBoletoW_BancoBrasil::GerarDados() {
  if (!FTitulo) return;
  FGerador.wGrupo("sch:requisicao");
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  GerarTitulo();
  FGerador.wGrupo("/sch:requisicao");
}

void TBoletoW_BancoBrasil::GerarTitulo() {
  const TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  Campo("numeroConvenio", c.Convenio);
  Campo("numeroCarteira", t.Carteira);
  Campo("numeroVariacaoCarteira", c.Modalidade);
  Campo("codigoModalidadeTitulo", c.CaracTitulo == TFiscCaracTitulo::tcVinculada ? "4" : "1");
  Campo("dataEmissaoTitulo", Pontos(t.DataDocumento));
  Campo("dataVencimentoTitulo", Pontos(t.Vencimento));
  Campo("valorOriginalTitulo", Dec(wsjson::Valor(t.ValorDocumento), 2));
  const std::string desconto = t.ValorDesconto <= 0 ? "0"
                               : (t.TipoDesconto == TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido ||
                                  t.TipoDesconto == TFiscTipoDesconto::tdValorAntecipacaoDiaUtil)
                                   ? "3"
                                   : "2";
  Campo("codigoTipoDesconto", desconto);
  if (desconto != "0") Campo("dataDescontoTitulo", Pontos(t.DataDesconto));
  if (desconto == "2") Campo("percentualDescontoTitulo", Dec(wsjson::Valor(t.ValorDesconto), 4));
  if (desconto == "3") Campo("valorDescontoTitulo", Dec(wsjson::Valor(t.ValorDesconto), 2));
  Campo("valorAbatimentoTitulo", Dec(wsjson::Valor(t.ValorAbatimento), 2));
  if (t.DiasDeProtesto > 0) Campo("quantidadeDiaProtesto", std::to_string(t.DiasDeProtesto));
  int juros = 0;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: juros = 1; break;
    case TFiscCodigoJuros::cjTaxaMensal: juros = 2; break;
    case TFiscCodigoJuros::cjIsento: juros = 3; break;
    default: break;
  }
  Campo("codigoTipoJuroMora", std::to_string(juros));
  Campo(juros == 2 ? "percentualJuroMoraTitulo" : "valorJuroMoraTitulo", Dec(t.ValorMoraJuros, 2));
  const int multa = t.PercentualMulta > 0 && t.DataMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
  Campo("codigoTipoMulta", std::to_string(multa));
  if (multa != 0) Campo("dataMultaTitulo", Pontos(t.DataMulta));
  if (multa == 1) Campo("valorMultaTitulo", Dec(t.PercentualMulta, 2));
  if (multa == 2) Campo("percentualMultaTitulo", Dec(t.PercentualMulta, 2));
  Campo("codigoAceiteTitulo", t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N");
  Campo("codigoTipoTitulo", std::to_string(EspecieToCodigo(t.EspecieDoc)));
  Campo("textoDescricaoTipoTitulo", t.EspecieDoc);
  Campo("indicadorPermissaoRecebimentoParcial", t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? "N" : "S");
  Campo("textoNumeroTituloBeneficiario", t.SeuNumero);
  Campo("textoCampoUtilizacaoBeneficiario", c.CodigoCedente);
  Campo("codigoTipoContaCaucao", "0");
  Campo("textoNumeroTituloCliente", "000" + Cortado(c.Convenio, 7) + Cortado(FTitulo->LerNossoNumero(), 10));
  if (!t.Mensagem.empty()) {
    std::string m;
    for (const std::string& l : t.Mensagem) m += (m.empty() ? "" : "\n") + l;
    FGerador.Opcoes().SetQuebraLinha("\n");
    Campo("textoMensagemBloquetoOcorrencia", m);
    FGerador.Opcoes().SetQuebraLinha("");
  }
  const TFiscSacado& s = t.Sacado;
  Campo("codigoTipoInscricaoPagador", s.Pessoa != TFiscPessoa::pFisica ? "2" : "1");
  Campo("numeroInscricaoPagador", text::UpperAscii(text::LettersAndDigits(s.CNPJCPF)));
  Campo("nomePagador", s.NomeSacado);
  Campo("textoEnderecoPagador", s.Logradouro);
  Campo("numeroCepPagador", s.CEP);
  Campo("nomeMunicipioPagador", s.Cidade);
  Campo("nomeBairroPagador", s.Bairro);
  Campo("siglaUfPagador", s.UF);
  if (!text::IsBlank(s.Fone)) Campo("textoNumeroTelefonePagador", s.Fone);
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  if (!text::IsBlank(a.CNPJCPF)) {
    Campo("codigoTipoInscricaoAvalista", a.Pessoa != TFiscPessoa::pFisica ? "2" : "1");
    Campo("numeroInscricaoAvalista", text::UpperAscii(text::LettersAndDigits(a.CNPJCPF)));
    Campo("nomeAvalistaTitulo", a.NomeAvalista);
  }
  const std::string chave = c.CedenteWS.KeyUser;
  Campo("codigoChaveUsuario", chave.empty() ? Boleto().Configuracoes.WebService.ChaveUsuarioBB : chave);
  Campo("codigoTipoCanalSolicitacao", "5");
}

bool TRetornoEnvio_BancoBrasil::RetornoEnvio(int indice) {
  FRetWS = text::Trim(ExtrairXML(FRetWS, "SOAP-ENV:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_BancoBrasil::LerRetorno(TFiscBoletoRetornoWS& r) {
  try {
    static const std::regex ns0(R"re( xmlns:ns0=("[^"]*"|'[^']*'))re");
    const std::string xml = std::regex_replace(text::ReplaceAll(FXml, "ns0:", ""), ns0, "");
    const std::string resp = ExtrairXML(xml, "resposta");
    if (resp.empty()) return true;
    auto campo = [&](const char* tag) { return text::Trim(ExtrairXML(resp, tag)); };
    r.HTTPResultCode = FHTTPResultCode;
    r.JSONEnvio = FEnvWS;
    r.Header.Operacao = FFiscBoleto->Configuracoes.WebService.Operacao;
    r.CodRetorno = campo("codigoRetornoPrograma");
    r.OriRetorno = campo("nomeProgramaErro");
    r.MsgRetorno = campo("textoMensagemErro");
    r.DadosRet.Excecao = campo("numeroPosicaoErroPrograma");
    r.DadosRet.ControleNegocial.OriRetorno = campo("codigoCliente");
    r.DadosRet.ControleNegocial.CodRetorno = campo("numeroContratoCobranca");
    r.DadosRet.IDBoleto.CodBarras = campo("codigoBarraNumerico");
    r.DadosRet.IDBoleto.LinhaDig = campo("linhaDigitavel");
    r.DadosRet.IDBoleto.NossoNum = campo("textoNumeroTITULOCobrancaBb");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void RegistrarBancoBrasilSOAP() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoDoBrasilWS, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_BancoBrasil>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_BancoBrasil>(b); }, ""});
}

}  // namespace quinvo::boleto
