/*
 * Sends a slip registration to Banco do Brasil over SOAP and reads the bank's answer. On the way
 * out, the sender sets the service address and an OAuth bearer token, writes the title as prefixed
 * XML fields and wraps them in an envelope; the address and message data pass between these steps
 * in shared member fields. On the way back, the return class cuts the reply down to its SOAP body
 * and copies the answer's fields into the result record. Registration is the one operation this
 * service handles. The function at the end ties both classes to their charging type.
 */
#include "boleto/ws/banco_brasil_soap.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <regex>

#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kRegistro{"bb.soap", "https://cobranca.bb.com.br:7101/", "https://cobranca.homologa.bb.com.br:7101/", ""};
constexpr TEnderecosServico kOAuth{"bb.soap.oauth", "https://oauth.bb.com.br", "https://oauth.hm.bb.com.br", ""};
// Bound to the "sch" prefix in the envelope attributes; the element names written by PrefixarTag
// and GerarDados depend on that binding.
constexpr const char* kSchema = "http://www.tibco.com/schemas/bws_registro_cbr/Recursos/XSD/Schema.xsd";

constexpr std::pair<const char*, int> kEspecies[] = {
    {"CH", 1},  {"DM", 2},  {"DMI", 3}, {"DS", 4},  {"DSI", 5}, {"DR", 6},  {"LC", 7},  {"NCC", 8},
    {"NCE", 9}, {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15}, {"NS", 16},
    {"RC", 17}, {"FAT", 18}, {"ND", 19}, {"AP", 20}, {"ME", 21}, {"PC", 22}};

// The table match is exact and case-sensitive. Text outside it must be an integer from end to end:
// "07" gives 7, while "7A", an empty string or a value beyond 32 bits gives 0.
int EspecieToCodigo(const std::string& e) {
  for (const auto& [s, c] : kEspecies)
    if (e == s) return c;
  // Any other text as a 32-bit integer when it is one, as written.
  const char* inicio = e.data() + (e.starts_with('+') && e.size() > 1 && e[1] != '-' ? 1 : 0);
  // std::from_chars takes no leading plus sign, so one is skipped above. In "+-7" it is kept,
  // which makes the parse fail and yields 0 instead of -7.
  const char* fim = e.data() + e.size();
  int32_t v = 0;
  const auto r = std::from_chars(inicio, fim, v);
  return r.ec == std::errc() && r.ptr == fim && inicio != fim ? v : 0;
}

// A date the title does not hold goes as "00.00.0000".
std::string Pontos(TFiscData d) { return wsjson::DateOrZeros(d, "dd.mm.yyyy"); }
// Forces a fixed width of n: longer text keeps its first n characters, shorter text gets zeros on
// the left. With n = 7, "123" becomes "0000123" and "12345678" becomes "1234567".
std::string Cortado(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : text::PadLeft(s, n, '0'); }

}  // namespace

// The token addresses are worked out in a temporary URL object, and only the one for the
// configured environment is copied to FOAuth; the other keeps whatever it had.
TBoletoW_BancoBrasil::TBoletoW_BancoBrasil(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kOAuth, "/oauth/token");
  if (Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao)
    FOAuth->URL().URLProducao() = u.URLProducao();
  else
    FOAuth->URL().URLHomologacao() = u.URLHomologacao();
}

std::string TBoletoW_BancoBrasil::DefinirAtributosEnvelope() {
  return std::string(R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:sch=")") + kSchema + "\"";
}

// Checks the operation before touching any address. GetURL has to come after both assignments,
// since it reads from the FPURL they fill.
void TBoletoW_BancoBrasil::DefinirServicoEAction() {
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kRegistro, "registrarBoleto");
  FPURL->URLProducao() = u.URLProducao();
  FPURL->URLHomologacao() = u.URLHomologacao();
  FPServico = FPURL->GetURL();
  FPSoapAction = "registrarBoleto";
}

// Requests a token on each call. The grant type is set first because the parameter string reads it
// back, and a failed request raises EFiscBoletoWSException with the communication error.
std::string TBoletoW_BancoBrasil::ObterToken() {
  FOAuth->SetGrantType("client_credentials");
  FOAuth->ParamsOAuth = "grant_type=" + FOAuth->GrantType() + "&scope=" + FOAuth->Scope();
  if (!FOAuth->GerarToken())
    throw EFiscBoletoWSException(ClassName() + "Erro ao gerar token de Autenticação: " + FOAuth->ErroComunicacao());
  return FOAuth->Token;
}

void TBoletoW_BancoBrasil::DefinirAuthorization() { FPAuthorization = "Authorization: Bearer " + ObterToken(); }

// The service step runs first, so the operation is checked before a token is requested.
void TBoletoW_BancoBrasil::DefinirURL() {
  DefinirServicoEAction();
  DefinirAuthorization();
  FPVersaoServico = Boleto().Configuracoes.WebService.VersaoDF;
}

// An XML declaration is legal only at the very start of a document, so one leading the message is
// cut off before the data is nested in the body. FPDadosMsg itself stays unchanged, as the cut is
// made on a copy.
void TBoletoW_BancoBrasil::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    if (fim != std::string::npos) dados = dados.substr(fim + 2);
  }
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + "><soapenv:Header/><soapenv:Body>" + dados +
                   "</soapenv:Body></soapenv:Envelope>";
}

void TBoletoW_BancoBrasil::PrefixarTag(dfe::TFiscTipoCampo tipo, const std::string& tag, int min, int max,
                                       const dfe::TFiscVariant& valor) {
  FGerador.wCampo(tipo, "", "sch:" + text::Trim(tag), min, max, 1, valor);
}

// Without a title nothing is written, not even the empty group.
void TBoletoW_BancoBrasil::GerarDados() {
  if (!FTitulo) return;
  FGerador.wGrupo("sch:requisicao");
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  GerarTitulo();
  FGerador.wGrupo("/sch:requisicao");
}

void TBoletoW_BancoBrasil::GerarTitulo() {
  using dfe::tcStr, dfe::tcDe2, dfe::tcDe4, dfe::tcInt;
  const TFiscTitulo& t = *FTitulo;
  const TFiscCedente& c = Boleto().Cedente;
  PrefixarTag(tcStr, "numeroConvenio", 1, 9, c.Convenio);
  PrefixarTag(tcStr, "numeroCarteira", 1, 4, t.Carteira);
  PrefixarTag(tcStr, "numeroVariacaoCarteira", 1, 4, c.Modalidade);
  PrefixarTag(tcStr, "codigoModalidadeTitulo", 1, 1, c.CaracTitulo == TFiscCaracTitulo::tcVinculada ? "4" : "1");
  PrefixarTag(tcStr, "dataEmissaoTitulo", 10, 10, Pontos(t.DataDocumento));
  PrefixarTag(tcStr, "dataVencimentoTitulo", 10, 10, Pontos(t.Vencimento));
  PrefixarTag(tcDe2, "valorOriginalTitulo", 1, 15, wsjson::Valor(t.ValorDocumento));
  // The code decides which fields follow: "0" sends neither date nor value, "2" sends
  // ValorDesconto as a percentage with four decimals, "3" sends it as an amount with two.
  const std::string desconto = t.ValorDesconto <= 0 ? "0"
                               : (t.TipoDesconto == TFiscTipoDesconto::tdValorAntecipacaoDiaCorrido ||
                                  t.TipoDesconto == TFiscTipoDesconto::tdValorAntecipacaoDiaUtil)
                                   ? "3"
                                   : "2";
  PrefixarTag(tcStr, "codigoTipoDesconto", 1, 1, desconto);
  if (desconto != "0") PrefixarTag(tcStr, "dataDescontoTitulo", 10, 10, Pontos(t.DataDesconto));
  if (desconto == "2") PrefixarTag(tcDe4, "percentualDescontoTitulo", 1, 15, wsjson::Valor(t.ValorDesconto));
  if (desconto == "3") PrefixarTag(tcDe2, "valorDescontoTitulo", 1, 15, wsjson::Valor(t.ValorDesconto));
  PrefixarTag(tcDe2, "valorAbatimentoTitulo", 1, 15, wsjson::Valor(t.ValorAbatimento));
  if (t.DiasDeProtesto > 0) PrefixarTag(tcInt, "quantidadeDiaProtesto", 1, 3, t.DiasDeProtesto);
  int juros = 0;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: juros = 1; break;
    case TFiscCodigoJuros::cjTaxaMensal: juros = 2; break;
    case TFiscCodigoJuros::cjIsento: juros = 3; break;
    default: break;
  }
  PrefixarTag(tcInt, "codigoTipoJuroMora", 1, 1, juros);
  // Only code 2 switches to the percentage field; codes 0, 1 and 3 all send valorJuroMoraTitulo.
  if (juros == 2)
    PrefixarTag(tcDe2, "percentualJuroMoraTitulo", 1, 5, static_cast<double>(t.ValorMoraJuros));
  else
    PrefixarTag(tcDe2, "valorJuroMoraTitulo", 1, 19, static_cast<double>(t.ValorMoraJuros));
  // A fine needs both a positive value and a date. PercentualMulta holds an amount or a percentage
  // depending on MultaValorFixo: 2 with a date and no fixed value gives code 2 and
  // percentualMultaTitulo, while 2 without a date gives code 0 and no further fine fields.
  const int multa = t.PercentualMulta > 0 && t.DataMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
  PrefixarTag(tcInt, "codigoTipoMulta", 1, 1, multa);
  if (multa != 0) PrefixarTag(tcStr, "dataMultaTitulo", 10, 10, Pontos(t.DataMulta));
  if (multa == 1) PrefixarTag(tcDe2, "valorMultaTitulo", 1, 19, static_cast<double>(t.PercentualMulta));
  if (multa == 2) PrefixarTag(tcDe2, "percentualMultaTitulo", 1, 7, static_cast<double>(t.PercentualMulta));
  PrefixarTag(tcStr, "codigoAceiteTitulo", 1, 1, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N");
  PrefixarTag(tcStr, "codigoTipoTitulo", 1, 4, std::to_string(EspecieToCodigo(t.EspecieDoc)));
  PrefixarTag(tcStr, "textoDescricaoTipoTitulo", 0, 30, t.EspecieDoc);
  PrefixarTag(tcStr, "indicadorPermissaoRecebimentoParcial", 1, 1,
              t.TipoPagamento == TTipo_Pagamento::tpNao_Aceita_Valor_Divergente ? "N" : "S");
  PrefixarTag(tcStr, "textoNumeroTituloBeneficiario", 1, 15, t.SeuNumero);
  PrefixarTag(tcStr, "textoCampoUtilizacaoBeneficiario", 1, 25, c.CodigoCedente);
  PrefixarTag(tcStr, "codigoTipoContaCaucao", 1, 1, "0");
  // Fills exactly 20 characters, 3 + 7 + 10: agreement "1234567" and number "89" give
  // "00012345670000000089".
  PrefixarTag(tcStr, "textoNumeroTituloCliente", 1, 20, "000" + Cortado(c.Convenio, 7) + Cortado(FTitulo->LerNossoNumero(), 10));
  if (!t.Mensagem.empty()) {
    std::string m;
    // The break goes in only once m has text, so empty lines at the start vanish while later ones
    // survive: "A", "", "B" keeps two breaks.
    for (const std::string& l : t.Mensagem) m += (m.empty() ? "" : "\n") + l;
    // The lines keep their breaks: removed, the last word of one line would
    // run into the first word of the next on the payer's slip.
    FGerador.Opcoes().SetQuebraLinha("\n");
    PrefixarTag(tcStr, "textoMensagemBloquetoOcorrencia", 0, 220, m);
    // The setting belongs to the generator, not to one field, so it is emptied before the payer
    // fields are written.
    FGerador.Opcoes().SetQuebraLinha("");
  }
  const TFiscSacado& s = t.Sacado;
  PrefixarTag(tcStr, "codigoTipoInscricaoPagador", 1, 1, s.Pessoa != TFiscPessoa::pFisica ? "2" : "1");
  // Punctuation goes but letters stay, in upper case: "12.345.678/0001-95" is sent as
  // "12345678000195".
  PrefixarTag(tcStr, "numeroInscricaoPagador", 0, 15, text::UpperAscii(text::LettersAndDigits(s.CNPJCPF)));
  PrefixarTag(tcStr, "nomePagador", 0, 60, s.NomeSacado);
  PrefixarTag(tcStr, "textoEnderecoPagador", 0, 60, s.Logradouro);
  PrefixarTag(tcStr, "numeroCepPagador", 0, 8, s.CEP);
  PrefixarTag(tcStr, "nomeMunicipioPagador", 0, 20, s.Cidade);
  PrefixarTag(tcStr, "nomeBairroPagador", 0, 20, s.Bairro);
  PrefixarTag(tcStr, "siglaUfPagador", 0, 2, s.UF);
  if (!text::IsBlank(s.Fone)) PrefixarTag(tcStr, "textoNumeroTelefonePagador", 0, 12, s.Fone);
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  // The guarantor's three fields depend on the document number; a name alone sends none of them.
  if (!text::IsBlank(a.CNPJCPF)) {
    PrefixarTag(tcStr, "codigoTipoInscricaoAvalista", 1, 1, a.Pessoa != TFiscPessoa::pFisica ? "2" : "1");
    PrefixarTag(tcStr, "numeroInscricaoAvalista", 0, 15, text::UpperAscii(text::LettersAndDigits(a.CNPJCPF)));
    PrefixarTag(tcStr, "nomeAvalistaTitulo", 0, 60, a.NomeAvalista);
  }
  // The beneficiary's own key wins; the one in the web service settings is the fallback.
  const std::string chave = c.CedenteWS.KeyUser;
  PrefixarTag(tcStr, "codigoChaveUsuario", 1, 8, chave.empty() ? Boleto().Configuracoes.WebService.ChaveUsuarioBB : chave);
  PrefixarTag(tcStr, "codigoTipoCanalSolicitacao", 1, 1, "5");
}

// The body is cut out first, so the base class works on the reply without its envelope.
bool TRetornoEnvio_BancoBrasil::RetornoEnvio(int indice) {
  FRetWS = text::Trim(ExtrairXML(FRetWS, "SOAP-ENV:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_BancoBrasil::LerRetorno(TFiscBoletoRetornoWS& r) {
  try {
    // Removing "ns0:" leaves the declaration xmlns:ns0= in place, since an equals sign follows the
    // prefix there; this pattern then removes it, in either quote style, so tags can be looked up
    // by bare name.
    static const std::regex ns0(R"re( xmlns:ns0=("[^"]*"|'[^']*'))re");
    const std::string xml = std::regex_replace(text::ReplaceAll(FXml, "ns0:", ""), ns0, "");
    const std::optional<std::string> resposta = ExtrairGrupo(xml, "resposta");
    // A reply without this group still counts as read: the result is true and r stays untouched.
    if (!resposta) return true;
    const std::string& resp = *resposta;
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
    // XML names are case-sensitive, so the capitals inside this tag must stay as they are.
    r.DadosRet.IDBoleto.NossoNum = campo("textoNumeroTITULOCobrancaBb");
    return true;
  } catch (const std::exception&) {
    // Fields assigned before the exception keep their new values in r.
    return false;
  }
}

// Registers factories, not objects: each sender or return reader is built when its lambda is
// called, around the dispatcher or slip passed in.
void RegistrarBancoBrasilSOAP() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobBancoDoBrasilWS, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_BancoBrasil>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_BancoBrasil>(b); }, ""});
}

}  // namespace quinvo::boleto
