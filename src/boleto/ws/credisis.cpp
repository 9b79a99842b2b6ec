/*
 * Builds the SOAP request that registers a slip with CrediSIS and reads the answer back into the
 * return record. DefinirServicoEAction picks the address and the action, GerarDados writes the
 * slip's XML through the shared FGerador, and DefinirEnvelopeSoap wraps that text, held in
 * FPDadosMsg, with the credentials. The group writers read FTitulo without checking it, so
 * GerarDados has to stop first when there is no title. On the way back RetornoEnvio cuts the
 * answer down to the SOAP body, and LerRetorno turns its tags into fields.
 */
#include "boleto/ws/credisis.h"

#include <cmath>
#include <cstdio>

#include "boleto/ws/json_fields.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/validators/check_digit.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TEnderecosServico kServico{"credisis.api", "https://credisis.com.br", "", ""};

constexpr std::pair<const char*, const char*> kEspecies[] = {{"DMI", "03"}, {"DSI", "05"}, {"NP", "12"}, {"RC", "17"},
                                                             {"AP", "20"},  {"ME", "21"},  {"NF", "23"}};

// A date that is not held (zero or below) becomes an empty text, which is why the date fields are
// declared with a minimum size of 0.
std::string Dia(TFiscData d) { return d > 0 ? wsjson::Data(d, "yyyy-mm-dd") : ""; }
// Fits a text to exactly n characters: a longer one keeps its first n, a shorter one gets zeros on
// the left. With n = 4, "12" gives "0012" and "123456" gives "1234".
std::string Ajustado(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : text::PadLeft(s, n, '0'); }
// The whole days between the two dates, whichever comes first.
long long Carencia(TFiscData data, TFiscData vencimento) {
  // Dates are subtracted as day counts, and the fraction is dropped after the sign. A due date on
  // the 10th with a charge from the 12th gives 2, and so does a charge dated the 8th; equal dates
  // give 0.
  return data != vencimento ? static_cast<long long>(std::trunc(std::fabs(data - vencimento))) : 0;
}

}  // namespace

TBoletoW_Credisis::TBoletoW_Credisis(TBoletoWSDispatcher& ws) : TBoletoWSSOAP(ws) {}

std::string TBoletoW_Credisis::DefinirAtributosEnvelope() {
  // The prefixes declared here are the ones DefinirEnvelopeSoap writes: soapenv for the envelope,
  // urn for the key in the header and urn1 for the call. Renaming one here without changing it
  // there leaves an undeclared prefix and XML that does not parse.
  return R"(xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/" xmlns:urn="urn:CredisisBoletoInterface" )"
         R"(xmlns:urn1="urn:CredisisBoletoInterface-CredisisWebService")";
}

void TBoletoW_Credisis::DefinirServicoEAction() {
  TFiscBoletoWebServiceURL u(Boleto().Configuracoes.WebService);
  DefinirEnderecos(u, Boleto().Configuracoes.WebService, kServico, "/v2/ws?wsdl");
  // Just the production address is copied into FPURL; the other environments of the local object
  // are not carried over.
  FPURL->URLProducao() = u.URLProducao();
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  FPSoapAction = "INCLUSAO";
}

// Modulo 11 over the weighted digit sum. A remainder of 0 gives "1", 1 gives "0", and any other
// gives 11 minus itself: 2 gives "9", 4 gives "7", 10 gives "1". Catching 0 and 1 first keeps the
// result to one digit, since 11 - 0 and 11 - 1 would take two.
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
  // Twenty characters in fixed places: 3 of prefix, 1 check digit, 4 of agency, 6 of agreement and
  // 6 of number. Agency "12", agreement "345" and number "78" give "097", the digit, "0012",
  // "000345" and "000078". The digit is computed from the number as the title holds it, before it
  // is fitted to six places.
  return "097" + CalcularDigitoNossoNumero(nn) + Ajustado(Boleto().Cedente.Agencia, 4) +
         Ajustado(Boleto().Cedente.Convenio, 6) + Ajustado(nn, 6);
}

void TBoletoW_Credisis::Campo(dfe::TFiscTipoCampo tipo, const std::string& tag, int min, int max,
                              const dfe::TFiscVariant& valor) {
  FGerador.wCampo(tipo, "", tag, min, max, 1, valor);
}

void TBoletoW_Credisis::GerarDados() {
  // Without a title nothing is written, and the writers called below can rely on FTitulo.
  if (!FTitulo) return;
  if (Boleto().Configuracoes.WebService.Operacao != TOperacao::tpInclui) OperacaoNaoImplementada(ClassName(), Boleto().Configuracoes.WebService.Operacao);
  GerarBoleto();
}

void TBoletoW_Credisis::GerarAvalista() {
  const TFiscSacadoAvalista& a = FTitulo->Sacado.SacadoAvalista;
  FGerador.wGrupo("avalista");
  Campo(dfe::tcStr, "nome", 1, 40, a.NomeAvalista);
  const std::string d = text::OnlyDigits(a.CNPJCPF);
  // The length of the digits decides the kind of document. Up to 11 digits go as CPF, so a number
  // that lost its leading zero is restored: "1234567890" becomes "01234567890". Longer ones go as
  // CNPJ, padded to 14, and so does a text without a single digit.
  if (d.size() > 11 || d.empty())
    Campo(dfe::tcStr, "CNPJ", 14, 14, text::PadLeft(d, 14, '0'));
  else
    Campo(dfe::tcStr, "CPF", 11, 11, text::PadLeft(d, 11, '0'));
  FGerador.wGrupo("/avalista");
}

void TBoletoW_Credisis::GerarPagador() {
  const TFiscSacado& s = FTitulo->Sacado;
  FGerador.wGrupo("pagador");
  Campo(dfe::tcStr, "nome", 1, 60, s.NomeSacado);
  // The trade name goes out for companies alone and repeats the payer's name.
  if (s.Pessoa == TFiscPessoa::pJuridica) Campo(dfe::tcStr, "nomeFantasia", 1, 60, s.NomeSacado);
  Campo(dfe::tcStr, "cpfCnpj", 1, 14, s.CNPJCPF);
  FGerador.wGrupo("endereco");
  Campo(dfe::tcStr, "endereco", 1, 40, s.Logradouro);
  Campo(dfe::tcStr, "bairro", 1, 15, s.Bairro);
  Campo(dfe::tcStr, "cep", 8, 8, s.CEP);
  Campo(dfe::tcStr, "cidade", 1, 15, s.Cidade);
  Campo(dfe::tcStr, "uf", 2, 2, s.UF);
  Campo(dfe::tcStr, "numero", 2, 10, s.Numero);
  FGerador.wGrupo("/endereco");
  // The contacts group is left out as a whole when there is no phone; otherwise it holds one item,
  // with contact type 1.
  if (!s.Fone.empty()) {
    FGerador.wGrupo("contatos");
    FGerador.wGrupo("item");
    Campo(dfe::tcStr, "contato", 2, 10, s.Fone);
    Campo(dfe::tcInt, "tipoContato", 1, 1, 1);
    FGerador.wGrupo("/item");
    FGerador.wGrupo("/contatos");
  }
  FGerador.wGrupo("/pagador");
}

void TBoletoW_Credisis::GerarProtesto() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("protesto");
  // Calendar-day protest is "2" and negative listing in working days is "0"; every other code, an
  // unset one included, falls to "1". The group is written for each slip, even when the number of
  // days is 0.
  Campo(dfe::tcStr, "tipo", 1, 1,
        t.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido ? "2"
        : t.CodigoNegativacao == TFiscCodigoNegativacao::cnNegativarUteis  ? "0"
                                                                           : "1");
  Campo(dfe::tcInt, "dias", 1, 2, t.DiasDeProtesto);
  FGerador.wGrupo("/protesto");
}

// The fine or interest group: the amount, the grace days and the type
// twice, inside the grace group and after it.
void TBoletoW_Credisis::GerarEncargo(const char* grupo, double valor, TFiscData data, int tipo) {
  FGerador.wGrupo(grupo);
  Campo(dfe::tcDe2, "valor", 1, 15, valor);
  FGerador.wGrupo("carencia");
  Campo(dfe::tcInt, "dias", 1, 9, Carencia(data, FTitulo->Vencimento));
  Campo(dfe::tcInt, "tipo", 1, 1, tipo);
  FGerador.wGrupo("/carencia");
  Campo(dfe::tcInt, "tipo", 1, 1, tipo);
  FGerador.wGrupo(std::string("/") + grupo);
}

void TBoletoW_Credisis::GerarMulta() {
  const TFiscTitulo& t = *FTitulo;
  // The fine needs both a positive rate and a date. Without the date the grace days could not be
  // counted, so the whole group is left out.
  if (!(t.PercentualMulta > 0 && t.DataMulta > 0)) return;
  const int tipo = t.CodigoMulta == TFiscCodigoMulta::cmValorFixo     ? 1
                   : t.CodigoMulta == TFiscCodigoMulta::cmPercentual ? 2
                   : t.CodigoMulta == TFiscCodigoMulta::cmIsento     ? 3
                                                                     : 0;
  // PercentualMulta is the value sent whatever the type, so with cmValorFixo the service reads
  // that same field as an amount.
  GerarEncargo("multa", static_cast<double>(t.PercentualMulta), t.DataMulta, tipo);
}

void TBoletoW_Credisis::GerarJuros() {
  const TFiscTitulo& t = *FTitulo;
  if (!(t.ValorMoraJuros > 0 && t.DataMoraJuros > 0)) return;
  // Daily and monthly forms share a code: both amounts give 1 and both rates give 2. Anything else
  // gives 3, but only when an interest value and date are held, as the check above has already
  // returned otherwise.
  const int tipo = (t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia || t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal)
                       ? 1
                   : (t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal || t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaDiaria)
                       ? 2
                       : 3;
  GerarEncargo("juros", static_cast<double>(t.ValorMoraJuros), t.DataMoraJuros, tipo);
}

void TBoletoW_Credisis::GerarDescontos() {
  const TFiscTitulo& t = *FTitulo;
  // One type serves all three discounts, because it comes from the title's single CodigoDesconto.
  // Codes other than "no discount" and "fixed value" go as 1.
  const int tipo = t.CodigoDesconto == TFiscCodigoDesconto::cdSemDesconto ? 3
                   : t.CodigoDesconto == TFiscCodigoDesconto::cdValorFixo ? 2
                                                                          : 1;
  const struct {
    const char* grupo;
    TFiscMoeda valor;
    TFiscData data;
  } ds[] = {{"desconto1", t.ValorDesconto, t.DataDesconto},
            {"desconto2", t.ValorDesconto2, t.DataDesconto2},
            {"desconto3", t.ValorDesconto3, t.DataDesconto3}};
  for (const auto& d : ds) {
    // Each discount stands by itself: when the first is zero and the second is not, desconto2 is
    // written without a desconto1.
    if (d.valor <= 0) continue;
    FGerador.wGrupo(d.grupo);
    Campo(dfe::tcDe2, "valor", 1, 15, wsjson::Valor(d.valor));
    Campo(dfe::tcStr, "data", 0, 10, Dia(d.data));
    Campo(dfe::tcInt, "tipo", 1, 1, tipo);
    FGerador.wGrupo(std::string("/") + d.grupo);
  }
}

void TBoletoW_Credisis::GerarBoleto() {
  const TFiscTitulo& t = *FTitulo;
  FGerador.wGrupo("boletos");
  FGerador.wGrupo("boleto");
  // The guarantor group depends on the document alone; a guarantor with a name but no document is
  // not sent.
  if (!t.Sacado.SacadoAvalista.CNPJCPF.empty()) GerarAvalista();
  GerarPagador();
  Campo(dfe::tcStr, "documento", 11, 11, t.NumeroDocumento);
  Campo(dfe::tcStr, "dataEmissao", 0, 10, Dia(t.DataDocumento));
  Campo(dfe::tcStr, "dataVencimento", 0, 10, Dia(t.Vencimento));
  Campo(dfe::tcStr, "dataLimitePagamento", 0, 10, Dia(t.DataLimitePagto));
  Campo(dfe::tcDe2, "valor", 1, 15, wsjson::Valor(t.ValorDocumento));
  Campo(dfe::tcStr, "nossonumero", 1, 30, NossoNumeroBanco());
  Campo(dfe::tcInt, "quantidadeParcelas", 1, 1, t.Parcela);
  Campo(dfe::tcInt, "intervaloParcela", 1, 1, t.TotalParcelas);
  // The kind is looked up in kEspecies, so "NP" goes as "12". The keys there are distinct, so at
  // most one element is written, and a kind not in the table writes none.
  for (const auto& [e, c] : kEspecies)
    if (t.EspecieDoc == e) Campo(dfe::tcStr, "codigoEspecie", 1, 15, c);
  GerarProtesto();
  std::string instrucao;
  // Lines are joined with a break between them and none at the end: "a" and "b" give "a\nb". Empty
  // lines at the start add nothing, because the separator depends on the text gathered so far.
  for (const std::string& l : t.Mensagem) instrucao += (instrucao.empty() ? "" : "\n") + l;
  // The generator's line-break setting is changed for the instruction field alone and put back to
  // empty right after it. The setting belongs to the shared generator, so it would otherwise stay
  // on for the groups that follow.
  FGerador.Opcoes().SetQuebraLinha("\n");
  Campo(dfe::tcStr, "instrucao", 1, 100, instrucao);
  FGerador.Opcoes().SetQuebraLinha("");
  GerarMulta();
  GerarJuros();
  GerarDescontos();
  FGerador.wGrupo("/boleto");
  FGerador.wGrupo("/boletos");
}

void TBoletoW_Credisis::DefinirEnvelopeSoap() {
  std::string dados = FPDadosMsg;
  // An XML declaration may stand only at the very start of a document. The payload is placed
  // inside the envelope, so its declaration is cut off up to and including "?>".
  if (dados.starts_with("<?xml")) {
    const size_t fim = dados.find("?>");
    if (fim != std::string::npos) dados = dados.substr(fim + 2);
  }
  const TFiscCedente& c = Boleto().Cedente;
  // The token and the agreement are escaped, since a "&" or "<" in them would break the markup.
  // The payload is inserted as it is, because it is already XML and escaping would turn its tags
  // into text.
  FPEnvelopeSoap = "<soapenv:Envelope " + FPSoapEnvelopeAtributtes + ">" + "  <soapenv:Header>" + "    <urn:Chave>" +
                   "      <token>" + dfe::texto::EscaparXml(c.CedenteWS.ClientSecret) + "</token>" + "      <convenio>" +
                   dfe::texto::EscaparXml(c.Convenio) + "</convenio>" + "    </urn:Chave>" + "  </soapenv:Header>" + "<soapenv:Body>" +
                   "  <urn1:gerarBoletos>" + "     <layout>default</layout>" + dados + "  </urn1:gerarBoletos>" +
                   "</soapenv:Body></soapenv:Envelope>";
  FPMimeType.clear();
}

bool TRetornoEnvio_Credisis::RetornoEnvio(int indice) {
  // The body has to be cut out before the base class runs, so that it works on the content and not
  // on the envelope around it.
  FRetWS = text::Trim(ExtrairXML(FRetWS, "SOAP-ENV:Body"));
  return TRetornoEnvioSOAP::RetornoEnvio(indice);
}

bool TRetornoEnvio_Credisis::LerRetorno(TFiscBoletoRetornoWS& r) {
  AnotarEnvioEOperacao(r);
  try {
    // The namespace prefix is removed from the whole text so that the tags below can be looked up
    // by their plain names.
    const std::string xml = text::ReplaceAll(FXml, "ns1:", "");
    auto campo = [](const std::string& g, const char* tag) { return text::Trim(ExtrairXML(g, tag)); };
    const std::string g = ExtrairXML(xml, "gerarBoletosResponse");
    // The second test catches a response element that gave no content or is written in another
    // letter case. It still counts as a registration answer, with whatever fields could be
    // extracted.
    if (!g.empty() || text::LowerAscii(xml).find("<gerarboletosresponse") != std::string::npos) {
      r.DadosRet.ControleNegocial.OriRetorno = campo(g, "idWeb");
      r.DadosRet.ControleNegocial.NSU = campo(g, "numeroSequencial");
      r.DadosRet.IDBoleto.NossoNum = campo(g, "nossonumero");
      r.DadosRet.IDBoleto.LinhaDig = campo(g, "linhaDigitavel");
      r.DadosRet.IDBoleto.CodBarras = campo(g, "codigoBarras");
      // The same three values are kept in both IDBoleto and TituloRet, so the two copies have to
      // be changed together.
      r.DadosRet.TituloRet.CodBarras = r.DadosRet.IDBoleto.CodBarras;
      r.DadosRet.TituloRet.LinhaDig = r.DadosRet.IDBoleto.LinhaDig;
      r.DadosRet.TituloRet.NossoNumero = r.DadosRet.IDBoleto.NossoNum;
      const std::string limite = campo(g, "dataLimitePagamento");
      // Year, month and day at their places in "yyyy-mm-dd"; a text that
      // does not read so ends the reading.
      r.DadosRet.TituloRet.DataLimitePagto = limite.empty() ? 0 : wsjson::LerDataAnoMesDia(limite);
      // A limit date that is present but unreadable fails the reading here. The identifiers above
      // are already stored by then, while the return code and message are not.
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
      // The digits of the text as an integer, 0 when they are none or do
      // not fit one.
      r.DadosRet.TituloRet.Parcela = dfe::ConverterConteudo(campo(item, "parcela"), dfe::tcInt).AsInteger();
    }
    // An answer with neither response element also ends here as read, with no slip data filled in.
    return true;
  } catch (const std::exception&) {
    // Errors raised while reading do not leave this method; the caller sees them only as false.
    return false;
  }
}

void RegistrarCredisis() {
  RegistrarParBoletoWS({TFiscTipoCobranca::cobCrediSIS, {},
                        [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Credisis>(d); },
                        [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Credisis>(b); }, ""});
}

}  // namespace quinvo::boleto
