/*
 * Registers, changes, writes off and queries slips at Sicoob's REST API in versions 2 and 3, and
 * reads the answers. One builder serves both versions: a TVersaoSicoob record carries their paths,
 * member names, switches and change tables, and Contexto uses it to turn a title into a JSON body.
 * DefinirURL and GerarDados look up the same table row and list step, so path, method and body
 * have to stay in agreement. The movement list of version 3 runs in three requests, the later two
 * needing a value from the answer before. The readers take title data only when no rejection was
 * found.
 */
#include "boleto/ws/sicoob.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"
#include "platform/codec/compress.h"
#include "platform/crypto/encoding.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;
using M = TMetodoHTTP;

namespace {

constexpr TEnderecosServico kApi{"sicoob.api", "https://api.sicoob.com.br", "", ""};
constexpr TEnderecosServico kSandbox{"sicoob.sandbox", "", "https://sandbox.sicoob.com.br", ""};
constexpr TEnderecosServico kAuth{"sicoob.auth", "https://auth.sicoob.com.br", "https://auth.sicoob.com.br", ""};
constexpr const char* kPathToken = "/auth/realms/cooperado/protocol/openid-connect/token";

// Largest movement file read once inflated.
constexpr size_t kMaxArquivoMovimento = size_t{16} << 20;

// The member a change adds.
enum class Membro { Nenhum, Abatimento, Desconto, Vencimento, SeuNumero, Juros, Multa, Especie };

// One change: the request method, the path and the body member that go with an occurrence.
// DefinirURL uses the path, GerarDados the method and the member.
struct TAlteracaoSicoob {
  O ocorrencia;
  M metodo;
  // Version 3: appended to "/boletos/" {n}; version 2: the whole path.
  const char* caminho;
  Membro membro;
};

// A row with an empty path patches the slip itself at "/boletos/{n}"; the member alone then tells
// the bank what changes.
constexpr TAlteracaoSicoob kAlteracoesV3[] = {
    {O::toRemessaBaixar, M::htPOST, "/baixar", Membro::Nenhum},
    {O::toRemessaConcederAbatimento, M::htPATCH, "", Membro::Abatimento},
    {O::toRemessaCancelarAbatimento, M::htPATCH, "", Membro::Abatimento},
    {O::toRemessaAlterarValorAbatimento, M::htPATCH, "", Membro::Abatimento},
    {O::toRemessaConcederDesconto, M::htPATCH, "", Membro::Desconto},
    {O::toRemessaAlterarDesconto, M::htPATCH, "", Membro::Desconto},
    {O::toRemessaAlterarVencimento, M::htPATCH, "", Membro::Vencimento},
    {O::toRemessaProtestar, M::htPOST, "/protestos", Membro::Nenhum},
    {O::toRemessaSustarProtesto, M::htPATCH, "/protestos", Membro::Nenhum},
    {O::toRemessaAlterarSeuNumero, M::htPATCH, "", Membro::SeuNumero},
    {O::toRemessaCobrarJurosMora, M::htPATCH, "", Membro::Juros},
    {O::toRemessaAlterarJurosMora, M::htPATCH, "", Membro::Juros},
    {O::toRemessaAlterarMulta, M::htPATCH, "", Membro::Multa},
    {O::toRemessaExcluirNegativacaoSerasaBaixar, M::htDELETE, "/negativacoes", Membro::Nenhum},
    {O::toRemessaPedidoNegativacao, M::htPOST, "/negativacoes", Membro::Nenhum},
    {O::toRemessaExcluirNegativacaoBaixar, M::htPATCH, "/negativacoes", Membro::Nenhum},
};
// Stands for an occurrence with no row: a PATCH whose body holds just the keys. Its own occurrence
// is not compared with anything.
constexpr TAlteracaoSicoob kOutraV3{O::toRemessaRegistrar, M::htPATCH, "", Membro::Nenhum};

// Version 2 names the slip in the body instead of the path, so the paths here tell the changes
// apart. A write-off also adds the title's own number.
constexpr TAlteracaoSicoob kAlteracoesV2[] = {
    {O::toRemessaBaixar, M::htPATCH, "/boletos/baixa", Membro::SeuNumero},
    {O::toRemessaConcederDesconto, M::htPATCH, "/boletos/descontos", Membro::Desconto},
    {O::toRemessaAlterarVencimento, M::htPATCH, "/boletos/prorrogacoes/data-vencimento", Membro::Vencimento},
    {O::toRemessaProtestar, M::htPOST, "/boletos/protestos", Membro::Nenhum},
    {O::toRemessaSustarProtesto, M::htDELETE, "/boletos/protestos", Membro::Nenhum},
    {O::toRemessaAlterarSeuNumero, M::htPATCH, "/boletos/seu-numero", Membro::SeuNumero},
    {O::toRemessaCobrarJurosMora, M::htPATCH, "/boletos/encargos/juros-mora", Membro::Juros},
    {O::toRemessaAlterarJurosMora, M::htPATCH, "/boletos/encargos/juros-mora", Membro::Juros},
    {O::toRemessaAlterarMulta, M::htPATCH, "/boletos/encargos/multas", Membro::Multa},
    {O::toRemessaAlterarDesconto, M::htPATCH, "/boletos/descontos", Membro::Desconto},
    {O::toRemessaAlterarValorAbatimento, M::htPATCH, "/boletos/abatimentos", Membro::Abatimento},
    {O::toRemessaAlterarEspecieTitulo, M::htPATCH, "/boletos/especie-documento", Membro::Especie},
    {O::toRemessaExcluirNegativacaoSerasaBaixar, M::htDELETE, "/boletos/negativacoes", Membro::Nenhum},
    {O::toRemessaPedidoNegativacao, M::htPOST, "/boletos/negativacoes", Membro::Nenhum},
    {O::toRemessaExcluirNegativacaoBaixar, M::htPATCH, "/boletos/negativacoes", Membro::Nenhum},
};
constexpr TAlteracaoSicoob kOutraV2{O::toRemessaRegistrar, M::htPATCH, "", Membro::Nenhum};

}  // namespace

// What differs between the two versions. kV3 and kV2 fill it by position, so a new field must be
// added at the same place in both. The tables are held by pointer and reference and have to
// outlive the record.
struct TVersaoSicoob {
  int versao;
  const char* caminho;           // base path below the host
  const char* cliente;           // the client-number member and query key
  const char* modalidade;        // the modality member and query key
  const char* especie;           // the species member
  bool comHora;                  // dates with time and offset
  bool emLista;                  // the body inside "[" "]"
  bool emailEmLista;
  bool instrucoesEmObjeto;
  bool contrato;                 // "numeroContratoCobranca"
  unsigned ritmo;                // pause after every N titles (0: none)
  const TAlteracaoSicoob* alteracoes;
  size_t nAlteracoes;
  const TAlteracaoSicoob& outra;
};

namespace {

const TVersaoSicoob kV3{3,     "/cobranca-bancaria/v3", "numeroCliente", "codigoModalidade", "codigoEspecieDocumento",
                        false, false, false, false, true, 2, kAlteracoesV3, std::size(kAlteracoesV3), kOutraV3};
const TVersaoSicoob kV2{2,     "/cobranca-bancaria/v2", "numeroContrato", "modalidade", "especieDocumento",
                        true,  true, true, true, false, 0, kAlteracoesV2, std::size(kAlteracoesV2), kOutraV2};

const TAlteracaoSicoob& Alteracao(const TVersaoSicoob& v, O oc) {
  for (size_t i = 0; i < v.nAlteracoes; ++i)
    if (v.alteracoes[i].ocorrencia == oc) return v.alteracoes[i];
  return v.outra;
}

// A date the title or filter does not hold goes out as zeros in the
// version's form, never as 1899-12-30.
std::string Data(const TVersaoSicoob& v, TFiscData d) {
  if (!v.comHora) return DateOrZeros(d, "yyyy-mm-dd");
  // A value below day 1 counts as no date, so 0.5, a time without a day, gives zeros as well. The
  // zeros come from formatting day 1 and replacing its digits, which keeps the separators in
  // place.
  return std::floor(d) >= 1 ? DataHoraComFuso(d) : ZeroDigits(DataHoraComFuso(1));
}

// Characters 1-4 the year, 6-7 the month, 9-10 the day; 0 when no date.
TFiscData LerDataSicoob(const std::string& s) {
  // "2024-03-15T00:00:00-03:00" is read as 2024, 03 and 15; what follows the tenth character is
  // ignored and the separators are not compared. The digit checks come first because std::stoi
  // throws on text that is no number.
  if (s.size() < 10) return 0;
  const std::string a = s.substr(0, 4), m = s.substr(5, 2), d = s.substr(8, 2);
  if (!text::AllDigits(a) || !text::AllDigits(m) || !text::AllDigits(d)) return 0;
  const Date dia{std::stoi(a), std::stoi(m), std::stoi(d)};
  return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
}

// Letters are kept and raised to capitals, not dropped: "12.345.678/0001-90" becomes
// "12345678000190", and a number holding letters keeps them.
std::string Documento(const std::string& s) { return text::UpperAscii(text::LettersAndDigits(s)); }

}  // namespace

// ---- builder

TBoletoW_Sicoob_Base::TBoletoW_Sicoob_Base(TBoletoWSDispatcher& ws, const TVersaoSicoob& versao)
    : TBoletoWSREST(ws), fV(versao) {
  FPAccept = "application/json";
  DefinirEnderecos(FOAuth->URL(), Boleto().Configuracoes.WebService, kAuth);
  FOAuth->URL().URLSandBox().clear();
  FOAuth->URL().SetPathURI(kPathToken);
  FOAuth->SetPayload(true);
}

TBoletoW_Sicoob_V3::TBoletoW_Sicoob_V3(TBoletoWSDispatcher& ws) : TBoletoW_Sicoob_Base(ws, kV3) {}
TBoletoW_Sicoob::TBoletoW_Sicoob(TBoletoWSDispatcher& ws) : TBoletoW_Sicoob_Base(ws, kV2) {}

bool TBoletoW_Sicoob_Base::Enviar() {
  // Only version 3 sets a pace: 2 titles, then an interval of 1000. Both values have to be in
  // place before the base class starts sending.
  if (fV.ritmo != 0) {
    FQuantidadeMaximoEnvioIntervalo = fV.ritmo;
    FIntervaloEnvio = 1000;
  }
  CarregarCertificados();
  return TBoletoWSREST::Enviar();
}

void TBoletoW_Sicoob_Base::MontarParamsOAuth() {
  CarregarCertificados();
  const TFiscCedenteWS& c = Boleto().Cedente.CedenteWS;
  // Client id and scope are percent-encoded because an "&" or a space in either would break the
  // form text apart. No secret is part of it, hence the requirement is switched off.
  FParamsOAuth = "client_id=" + PercentEncode(c.ClientID) + "&scope=" + PercentEncode(c.Scope) +
                 "&grant_type=client_credentials";
  FOAuth->SetExigirClientSecret(false);
}

std::string TBoletoW_Sicoob_Base::ObterTokenAutenticacao() {
  FOAuth->SetPayload(true);
  return TBoletoWSREST::ObterTokenAutenticacao();
}

void TBoletoW_Sicoob_Base::DefinirAuthorization() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  // Any environment other than production uses the token stored in the settings and makes no token
  // request.
  if (ws.Ambiente != TTipoAmbienteWS::tawsProducao)
    FPAuthorization = "Authorization: Bearer " + AbrirSegredo(ws.TokenTesteSicoob, "Token de teste do Sicoob");
  else
    FPAuthorization = "Authorization: Bearer " + ObterTokenAutenticacao();
}

void TBoletoW_Sicoob_Base::GerarHeader() {
  ClearHeaderParams();
  DefinirContentType();
  FPKeyUser.clear();
  const std::string& id = Boleto().Cedente.CedenteWS.ClientID;
  if (!id.empty()) AddHeaderParam("client_id", id);
}

namespace {

// What the builder of one title reads of the title and the beneficiary.
struct Contexto {
  // References only: a Contexto is made for one expression or block and must not outlive the
  // title. Its methods are const, yet Juros() writes to the title through t.
  TFiscBoleto& b;
  TFiscTitulo& t;
  const TVersaoSicoob& v;

  // Text that is no number falls back: the client to 0, the modality to 1.
  long long Cliente() const { return InteiroOu(b.Cedente.CodigoCedente, 0); }
  long long Modalidade() const { return InteiroOu(b.Cedente.Modalidade, 1); }
  std::string CampoNossoNumero() const { return text::OnlyDigits(b.Banco().BancoClass().MontarCampoNossoNumero(t)); }
  long long NossoNumeroCampo() const { return InteiroOu(CampoNossoNumero(), 0); }
  // {n}: the nosso número's digits and check digit without leading zeros.
  std::string NossoNumeroCaminho() const {
    // Number "0000123" with check digit "4" gives "00001234", then "1234".
    return SemZerosAEsquerda(text::OnlyDigits(t.LerNossoNumero()) + b.Banco().BancoClass().CalcularDigitoVerificador(t));
  }
  std::string SeuNumeroRegistro() const {
    // The document number is preferred and the title's own number comes second. The changes and
    // the write-off of version 2 turn that order round.
    if (!t.NumeroDocumento.empty()) return t.NumeroDocumento;
    if (!t.SeuNumero.empty()) return t.SeuNumero;
    return CampoNossoNumero();
  }
  std::string IdentificacaoEmpresa() const { return !t.SeuNumero.empty() ? t.SeuNumero : CampoNossoNumero(); }
  // The version 2 change's own order: SeuNumero first, trimmed.
  std::string SeuNumeroAlteracao() const {
    const std::string s = text::Trim(t.SeuNumero), d = text::Trim(t.NumeroDocumento);
    // After trimming, a SeuNumero of blanks counts as empty and the next choice is taken;
    // SeuNumeroBaixa() would send those blanks.
    return !s.empty() ? s : !d.empty() ? d : CampoNossoNumero();
  }
  // The version 2 write-off: the same order, the values as they are.
  std::string SeuNumeroBaixa() const {
    return !t.SeuNumero.empty() ? t.SeuNumero : !t.NumeroDocumento.empty() ? t.NumeroDocumento : CampoNossoNumero();
  }

  // The client and modality keys that open a body. nossoNumero is asked for by version 2 changes
  // and write-offs, whose paths do not carry it; version 3 has it in the path, and a registration
  // adds it by itself under a condition.
  void Chaves(ojson& j, bool nossoNumero) const {
    j[v.cliente] = Cliente();
    j[v.modalidade] = Modalidade();
    if (nossoNumero) j["nossoNumero"] = NossoNumeroCampo();
  }

  void Desconto(ojson& j) const {
    // The enum's numeric value goes out as the bank's code, so its numbering is part of the
    // protocol. Type 0 ends here: second and third discounts are left out even when they hold
    // dates. Above 6 the type and the first discount are omitted, but the later ones are still
    // written.
    const int tipo = static_cast<int>(t.TipoDesconto);
    if (tipo == 0) {
      j["tipoDesconto"] = 0;
      return;
    }
    if (tipo >= 1 && tipo <= 6) {
      j["tipoDesconto"] = tipo;
      j["dataPrimeiroDesconto"] = Data(v, t.DataDesconto);
      j["valorPrimeiroDesconto"] = Valor(t.ValorDesconto);
    }
    DescontosSeguintes(j);
  }
  void DescontosSeguintes(ojson& j) const {
    if (t.DataDesconto2 > 0) {
      j["dataSegundoDesconto"] = Data(v, t.DataDesconto2);
      j["valorSegundoDesconto"] = Valor(t.ValorDesconto2);
    }
    if (t.DataDesconto3 > 0) {
      j["dataTerceiroDesconto"] = Data(v, t.DataDesconto3);
      j["valorTerceiroDesconto"] = Valor(t.ValorDesconto3);
    }
  }
  // A change's discount object (version 3).
  ojson AlterarDesconto() const {
    ojson o = ojson::object();
    const int tipo = static_cast<int>(t.TipoDesconto);
    // Here the first date decides, not the type: without one the type goes out as 0 even if the
    // title names another. With a date, types other than 1 and 2 add nothing for the first
    // discount.
    if (t.DataDesconto > 0) {
      if (tipo == 1 || tipo == 2) {
        o["tipoDesconto"] = tipo;
        o["dataPrimeiroDesconto"] = Data(v, t.DataDesconto);
        o["valorPrimeiroDesconto"] = Valor(t.ValorDesconto);
      }
    } else {
      o["tipoDesconto"] = 0;
    }
    DescontosSeguintes(o);
    return o;
  }

  void Juros(ojson& j) const {
    // An empty code is derived from CodigoMoraJuros and stored in the title, where later reads
    // find it: a daily amount gives "1", a monthly rate "2", anything else "3".
    if (t.CodigoMora.empty())
      t.SetCodigoMora(t.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                      : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                            : "3");
    const long long codigo = InteiroOu(t.CodigoMora, 0);
    // Text that is no number was read as 0, so it ends up here as exempt, with type 3 and a zero
    // amount. Codes outside 0 to 3 write no interest members at all.
    if (codigo == 0 || codigo == 3) {
      j["tipoJurosMora"] = 3;
      j["valorJurosMora"] = 0;
    } else if (codigo == 1 || codigo == 2) {
      j["tipoJurosMora"] = codigo;
      j["dataJurosMora"] = Data(v, t.DataMoraJuros);
      j["valorJurosMora"] = t.ValorMoraJuros;
    }
  }

  void Multa(ojson& j) const {
    // PercentualMulta holds the amount or the rate, and MultaValorFixo says which: 2 with the flag
    // off gives type 2 and value 2, with it on type 1 and value 2. Zero or less means no fine,
    // whatever the flag.
    const int tipo = t.PercentualMulta > 0 ? (t.MultaValorFixo ? 1 : 2) : 0;
    if (tipo == 0) {
      j["tipoMulta"] = 0;
      j["valorMulta"] = 0;
      return;
    }
    j["tipoMulta"] = tipo;
    j["dataMulta"] = Data(v, t.DataMulta > 0 ? t.DataMulta : t.DataMoraJuros);
    j["valorMulta"] = t.PercentualMulta;
  }

  ojson Pagador() const {
    const TFiscSacado& s = t.Sacado;
    ojson p;
    p["numeroCpfCnpj"] = Documento(s.CNPJCPF);
    p["nome"] = s.NomeSacado;
    p["endereco"] = s.Logradouro + " " + s.Numero;
    p["bairro"] = s.Bairro;
    p["cidade"] = s.Cidade;
    p["cep"] = text::OnlyDigits(s.CEP);
    p["uf"] = s.UF;
    if (!s.Email.empty()) {
      if (v.emailEmLista)
        p["email"] = ojson::array({s.Email});
      else
        p["email"] = s.Email;
    }
    return p;
  }

  std::string Inclusao() const {
    const TFiscCedente& c = b.Cedente;
    ojson j;
    Chaves(j, false);
    // Account and check digit are joined before conversion: "12345" and "6" give 123456. The
    // strict reader stops the registration here when the joined text is no whole number.
    j["numeroContaCorrente"] = InteiroEstrito(c.Conta + c.ContaDigito);
    j[v.especie] = t.EspecieDoc;
    j["dataEmissao"] = Data(v, t.DataDocumento);
    // A nosso número that is no whole number (an empty one included) stops
    // the registration with the number reader's error.
    if (InteiroEstrito(t.LerNossoNumero()) > 0) j["nossoNumero"] = NossoNumeroCampo();
    j["seuNumero"] = SeuNumeroRegistro();
    j["identificacaoBoletoEmpresa"] = IdentificacaoEmpresa();
    const int emissao = c.ResponEmissao == TFiscResponEmissao::tbBancoEmite ? 1 : 2;
    j["identificacaoEmissaoBoleto"] = emissao;
    j["identificacaoDistribuicaoBoleto"] = emissao;
    j["valor"] = Valor(t.ValorDocumento);
    j["dataVencimento"] = Data(v, t.Vencimento);
    if (t.DataLimitePagto != 0) j["dataLimitePagamento"] = Data(v, t.DataLimitePagto);
    j["numeroParcela"] = t.Parcela > 0 ? t.Parcela : 1;
    j["aceite"] = t.Aceite == TFiscAceiteTitulo::atSim;
    if (t.DataProtesto > 0) {
      j["codigoProtesto"] = t.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? 2 : 1;
      // Whole days from due date to protest date: serials 45000 and 45005 give 5. The business-day
      // setting changes the code above, not this count.
      j["numeroDiasProtesto"] = static_cast<long long>(std::trunc(t.DataProtesto - t.Vencimento));
    }
    if (t.DiasDeNegativacao > 0) {
      j["codigoNegativacao"] = 2;
      j["numeroDiasNegativacao"] = t.DiasDeNegativacao;
    }
    Desconto(j);
    // A negative rebate is dropped in version 3 but sent in version 2; zero is left out of both.
    if (v.versao == 3 ? t.ValorAbatimento > 0 : t.ValorAbatimento != 0)
      j["valorAbatimento"] = Valor(t.ValorAbatimento);
    Juros(j);
    Multa(j);
    j["pagador"] = Pagador();
    const TFiscSacadoAvalista& av = t.Sacado.SacadoAvalista;
    if (!av.CNPJCPF.empty()) j["beneficiarioFinal"] = ojson{{"nome", av.NomeAvalista}, {"numeroCpfCnpj", Documento(av.CNPJCPF)}};
    // The first instruction opens the list: when it is empty the other four are not sent. Empty
    // ones after it are skipped, so texts 1 and 3 become a list of two.
    if (!t.Instrucao1.empty()) {
      ojson msgs = ojson::array();
      for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3, &t.Instrucao4, &t.Instrucao5})
        if (!i->empty()) msgs.push_back(*i);
      if (v.instrucoesEmObjeto)
        j["mensagensInstrucao"] = ojson{{"tipoInstrucao", 1}, {"mensagens", msgs}};
      else
        j["mensagensInstrucao"] = msgs;
    }
    j["gerarPdf"] = false;
    j["codigoCadastrarPIX"] = b.Cedente.CedenteWS.IndicadorPix ? 1 : 0;
    if (v.contrato) {
      const long long contrato = InteiroOu(c.CodigoTransmissao, 0);
      if (contrato > 0) j["numeroContratoCobranca"] = contrato;
    }
    return j.dump();
  }

  std::string Alteracao(const TAlteracaoSicoob& a) const {
    ojson j;
    Chaves(j, v.versao == 2);
    // Version 3 puts each change in an object of its own, version 2 writes the members straight
    // beside the keys. A value the title lacks may leave a body of keys alone.
    switch (a.membro) {
      case Membro::Nenhum: break;
      case Membro::Abatimento:
        // Version 3 sends a zero rebate too, so a cancelled one can go out as 0 through the same
        // member; version 2 leaves zero out.
        if (v.versao == 3)
          j["abatimento"] = ojson{{"valorAbatimento", Valor(t.ValorAbatimento)}};
        else if (t.ValorAbatimento != 0)
          j["valorAbatimento"] = Valor(t.ValorAbatimento);
        break;
      case Membro::Desconto:
        if (v.versao == 3)
          j["desconto"] = AlterarDesconto();
        else
          Desconto(j);
        break;
      case Membro::Vencimento:
        if (t.Vencimento == 0) break;
        if (v.versao == 3)
          j["prorrogacaoVencimento"] = ojson{{"dataVencimento", Data(v, t.Vencimento)}};
        else
          j["dataVencimento"] = Data(v, t.Vencimento);
        break;
      case Membro::SeuNumero:
        if (v.versao == 3)
          j["seuNumero"] = ojson{{"seuNumero", SeuNumeroRegistro()}, {"identificacaoBoletoEmpresa", IdentificacaoEmpresa()}};
        else
          j["seuNumero"] = SeuNumeroAlteracao();
        break;
      case Membro::Juros:
        if (v.versao == 3) {
          ojson o = ojson::object();
          Juros(o);
          j["jurosMora"] = o;
        } else {
          Juros(j);
        }
        break;
      case Membro::Multa:
        if (v.versao == 3) {
          ojson o = ojson::object();
          Multa(o);
          j["multa"] = o;
        } else {
          Multa(j);
        }
        break;
      case Membro::Especie:
        if (!t.EspecieDoc.empty()) j["especieDocumento"] = t.EspecieDoc;
        break;
    }
    return j.dump();
  }
};

// The filter pair of the movement list: 1, 2 or 3; 0 when it fits no step.
int PassoLista(const TFiscBoletoWSFiltroConsulta& f) {
  // Step 1 has neither value, step 2 the protocol alone, step 3 both: 0 and "" give 1, 500 and ""
  // give 2, 500 and "7" give 3, while 0 and "7" give 0. The identifier is cut to 32 bits exactly
  // as in DefinirURL, so the step chosen and the number sent agree.
  const long long id = static_cast<int32_t>(InteiroOu(f.Identificador, 0));
  if (f.NumeroProtocolo == 0 && id == 0) return 1;
  if (f.NumeroProtocolo > 0 && id == 0) return 2;
  if (f.NumeroProtocolo > 0 && id > 0) return 3;
  return 0;
}

}  // namespace

void TBoletoW_Sicoob_Base::DefinirURL() {
  const TFiscWebService& ws = Boleto().Configuracoes.WebService;
  // Production on the API host, homologation on the sandbox host, nothing
  // for the sandbox environment.
  TFiscBoletoWebServiceURL homologacao(ws);
  // The sandbox host has a longer base path, so it is worked out in a separate object and only its
  // homologation address is taken over. That copy follows the call for the API host, which could
  // otherwise write over it.
  DefinirEnderecos(homologacao, ws, kSandbox, std::string("/sicoob/sandbox") + fV.caminho);
  DefinirEnderecos(*FPURL, ws, kApi, fV.caminho);
  FPURL->URLHomologacao() = homologacao.URLHomologacao();
  FPURL->URLSandBox().clear();
  // The client number in query texts: its digits as they are.
  const std::string c = text::OnlyDigits(Boleto().Cedente.CodigoCedente);
  std::string path;
  switch (Boleto().Configuracoes.WebService.Operacao) {
    case TOperacao::tpInclui: path = "/boletos"; break;
    case TOperacao::tpAltera:
      if (FTitulo) {
        const Contexto k{Boleto(), *FTitulo, fV};
        const TAlteracaoSicoob& a = Alteracao(fV, FTitulo->OcorrenciaOriginal.Tipo);
        // With {n} "1234", version 3 gives "/boletos/1234/protestos" for a protest and
        // "/boletos/1234" for a change of due date; the version 2 path does not depend on the
        // slip's number.
        path = fV.versao == 3 ? "/boletos/" + k.NossoNumeroCaminho() + a.caminho : a.caminho;
      }
      break;
    case TOperacao::tpBaixa:
      if (FTitulo)
        path = fV.versao == 3 ? "/boletos/" + Contexto{Boleto(), *FTitulo, fV}.NossoNumeroCaminho() + "/baixar"
                              : "/boletos/baixa";
      break;
    case TOperacao::tpConsultaDetalhe:
      // A query uses the client number as text: "00123" stays as it is, while a body turns it into
      // 123.
      if (FTitulo)
        path = std::string("/boletos?") + fV.cliente + "=" + c + "&" + fV.modalidade +
               "=1&nossoNumero=" + Contexto{Boleto(), *FTitulo, fV}.NossoNumeroCaminho();
      break;
    case TOperacao::tpConsulta: {
      if (fV.versao != 3) break;
      const TFiscBoletoWSFiltroConsulta& f = ws.Filtro;
      const std::string protocolo = std::to_string(f.NumeroProtocolo);
      switch (PassoLista(f)) {
        case 1: path = "/boletos/movimentacoes"; break;
        case 2: path = "/boletos/movimentacoes?numeroCliente=" + c + "&codigoSolicitacao=" + protocolo; break;
        case 3:
          path = "/boletos/movimentacoes/download?numeroCliente=" + c + "&codigoSolicitacao=" + protocolo +
                 "&idArquivo=" + std::to_string(static_cast<int32_t>(InteiroOu(f.Identificador, 0)));
          break;
        default: throw EFiscBoletoWSException("Para sicoob seguir a ordem para o processo de consulta em lista");
      }
      break;
    }
    default: break;
  }
  FPURL->SetPathURI(path);
}

void TBoletoW_Sicoob_Base::GerarDados() {
  // DefinirURL runs first, so a list filter that fits no step throws before the method or the body
  // is touched.
  DefinirURL();
  FPDadosMsg.clear();
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  std::string corpo;
  switch (op) {
    case TOperacao::tpInclui:
      FMetodoHTTP = M::htPOST;
      if (FTitulo) corpo = Contexto{Boleto(), *FTitulo, fV}.Inclusao();
      break;
    case TOperacao::tpAltera:
      FMetodoHTTP = M::htPATCH;
      if (FTitulo) {
        const TAlteracaoSicoob& a = Alteracao(fV, FTitulo->OcorrenciaOriginal.Tipo);
        FMetodoHTTP = a.metodo;
        corpo = Contexto{Boleto(), *FTitulo, fV}.Alteracao(a);
      }
      break;
    case TOperacao::tpBaixa:
      // Version 3 names the slip in the path, so client and modality suffice here; version 2 puts
      // the slip's number and the title's own number in the body.
      if (fV.versao == 3) {
        FMetodoHTTP = M::htPOST;
        if (FTitulo) {
          ojson j;
          Contexto{Boleto(), *FTitulo, fV}.Chaves(j, false);
          corpo = j.dump();
        }
      } else {
        FMetodoHTTP = M::htPATCH;
        if (FTitulo) {
          const Contexto k{Boleto(), *FTitulo, fV};
          ojson j;
          k.Chaves(j, true);
          j["seuNumero"] = k.SeuNumeroBaixa();
          corpo = j.dump();
        }
      }
      break;
    case TOperacao::tpConsultaDetalhe: FMetodoHTTP = M::htGET; break;
    case TOperacao::tpConsulta: {
      if (fV.versao != 3) OperacaoNaoImplementada(ClassName(), op);
      const TFiscBoletoWSFiltroConsulta& f = Boleto().Configuracoes.WebService.Filtro;
      // Steps 2 and 3 carry their values in the query text and have no body. Step 1 posts the
      // period and the kind of movement.
      if (PassoLista(f) != 1) {
        FMetodoHTTP = M::htGET;
        break;
      }
      FMetodoHTTP = M::htPOST;
      ojson j;
      j["numeroCliente"] = InteiroOu(Boleto().Cedente.CodigoCedente, 0);
      using S = TFiscIndicadorSituacaoBoleto;
      using V = TFiscIndicadorBoletoVencido;
      // An open slip splits by the overdue filter: 3 not overdue, 4 overdue, 1 when the filter
      // does not say. A situation outside the three cases leaves the member out.
      switch (f.indicadorSituacao) {
        case S::isbAberto:
          j["tipoMovimento"] = f.boletoVencido == V::ibvNao ? 3 : f.boletoVencido == V::ibvSim ? 4 : 1;
          break;
        case S::isbBaixado: j["tipoMovimento"] = 5; break;
        case S::isbCancelado: j["tipoMovimento"] = 6; break;
        default: break;
      }
      j["dataInicial"] = Data(fV, f.dataMovimento.DataInicio);
      j["dataFinal"] = Data(fV, f.dataMovimento.DataFinal);
      corpo = j.dump();
      break;
    }
    default: OperacaoNaoImplementada(ClassName(), op);
  }
  // Version 2 sends a list, so {"a":1} goes out as [{"a":1}]. An empty body stays empty instead of
  // becoming "[]", which keeps GET requests without content.
  FPDadosMsg = !corpo.empty() && fV.emLista ? "[" + corpo + "]" : corpo;
}

// ---- answers

namespace {

constexpr const char* kSemConteudo = "A requisição foi processada com êxito e não está retornando conteúdo.";

void EstadoPelaSituacao(TFiscBoletoTituloRet& t, const std::string& situacao) {
  struct Estado {
    const char* situacao;
    const char* codigo;
  };
  static constexpr Estado kEstados[] = {{"EM ABERTO", "1"}, {"BAIXADO", "7"}, {"CANCELADO", "7"}, {"LIQUIDADO", "6"}};
  t.EstadoTituloCobranca = situacao;
  // Capitals serve the comparison alone; the text itself is stored as answered. Written-off and
  // cancelled share code 7, and a situation not in the table leaves the code as it was.
  const std::string u = text::UpperAscii(situacao);
  for (const Estado& e : kEstados)
    if (u == e.situacao) t.CodigoEstadoTituloCobranca = e.codigo;
}

// Version 3 rounds the fine's rate to four decimals; version 2 takes it as read.
void MultaEJuros(TFiscBoletoTituloRet& t, const json& r, bool v2) {
  switch (Inteiro(r, "tipoMulta")) {
    case 1:
    case 2:
      t.CodigoMulta = Inteiro(r, "tipoMulta") == 1 ? TFiscCodigoMulta::cmValorFixo : TFiscCodigoMulta::cmPercentual;
      t.PercentualMulta = v2 ? Numero(r, "valorMulta") : std::round(Numero(r, "valorMulta") * 10000.0) / 10000.0;
      t.MultaValorFixo = Inteiro(r, "tipoMulta") == 1;
      t.DataMulta = LerDataSicoob(Texto(r, "dataMulta"));
      break;
    case 3:
      t.CodigoMulta = TFiscCodigoMulta::cmIsento;
      t.PercentualMulta = 0;
      break;
    default: break;
  }
  // Runs whatever the fine type was. The money type counts ten-thousandths, so a fine of 2.5 is
  // stored as 25000; for a percentage fine that number is the rate.
  t.ValorMulta = static_cast<TFiscMoeda>(std::llround(t.PercentualMulta * 10000.0));
  switch (Inteiro(r, "tipoJurosMora")) {
    case 1:
    case 2:
      t.CodigoMoraJuros = Inteiro(r, "tipoJurosMora") == 1 ? TFiscCodigoJuros::cjValorDia : TFiscCodigoJuros::cjTaxaMensal;
      t.ValorMoraJuros = Moeda(r, "valorJurosMora");
      t.DataMoraJuros = LerDataSicoob(Texto(r, "dataJurosMora"));
      break;
    case 3:
      t.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
      t.ValorMoraJuros = Moeda(r, "valorJurosMora");
      break;
    default: break;
  }
}

void Pagador(TFiscBoletoTituloRet& t, const json& r) {
  const json& p = Objeto(r, "pagador");
  if (!p.is_object()) return;
  TNomesPagador nomes = kNomesPagador;
  nomes.logradouro = "endereco";
  nomes.documento = "numeroCpfCnpj";
  LerPagador(t.Sacado, p, nomes);
}

// The detailed query's "resultado" (both versions; `v2` reads the history
// only for "Liquidado" exactly and the account number).
void LerDetalhe(TFiscBoletoRetornoWS& w, const json& r, TFiscTitulo* titulo, bool v2) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  if (v2) w.Header.SetContaCorrente(Texto(r, "numeroContaCorrente"));
  id.CodBarras = Texto(r, "codigoBarras");
  id.LinhaDig = Texto(r, "linhaDigitavel");
  id.NossoNum = Texto(r, "nossoNumero");
  w.indicadorContinuidade = false;
  // Taken before the fallback below: when version 3 answers no number, the identification gets the
  // title's, and this field stays empty.
  t.NossoNumero = id.NossoNum;
  t.Vencimento = LerDataSicoob(Texto(r, "dataVencimento"));
  t.ValorDocumento = Moeda(r, "valor");
  t.EspecieDoc = Texto(r, v2 ? "especieDocumento" : "codigoEspecieDocumento");
  t.Contrato = Texto(r, v2 ? "numeroContrato" : "numeroCliente");
  if (id.NossoNum.empty() && titulo && !v2) id.NossoNum = titulo->NossoNumero;
  MultaEJuros(t, r, v2);
  if (!v2) {
    t.ValorAbatimento = Moeda(r, "valorAbatimento");
    t.ValorDesconto = Moeda(r, "valorPrimeiroDesconto");
    t.DataDesconto = LerDataSicoob(Texto(r, "dataPrimeiroDesconto"));
    t.ValorDesconto2 = Moeda(r, "valorSegundoDesconto");
    t.DataDesconto2 = LerDataSicoob(Texto(r, "dataSegundoDesconto"));
    t.ValorDesconto3 = Moeda(r, "valorTerceiroDesconto");
    t.DataDesconto3 = LerDataSicoob(Texto(r, "dataTerceiroDesconto"));
  }
  t.NumeroDocumento = Texto(r, "seuNumero");
  t.SeuNumero = text::Trim(Texto(r, "identificacaoBoletoEmpresa"));
  t.DataRegistro = LerDataSicoob(Texto(r, "dataEmissao"));
  t.Vencimento = LerDataSicoob(Texto(r, "dataVencimento"));
  const std::string situacao = Texto(r, "situacaoBoleto");
  EstadoPelaSituacao(t, situacao);
  t.UrlPix = t.EMV = Texto(r, "qrCode");
  t.CodBarras = id.CodBarras;
  t.LinhaDig = id.LinhaDig;
  Pagador(t, r);
  const std::string u = text::UpperAscii(situacao);
  const bool historico = v2 ? situacao == "Liquidado" : (u == "LIQUIDADO" || u == "BAIXADO");
  if (!historico) return;
  // Amounts come out of the text of the history line through ValorAposRS. Type 6 gives payment
  // date and amount, type 4 the collection expense in version 3. A later line of the same type
  // replaces an earlier one.
  for (const json& h : Lista(r, "listaHistorico")) {
    const long long tipo = Inteiro(h, "tipoHistorico");
    const std::string desc = Texto(h, "descricaoHistorico");
    if (tipo == 4 && !v2) {
      t.ValorDespesaCobranca = ValorAposRS(desc);
    } else if (tipo == 6) {
      t.DataBaixa = LerDataSicoob(Texto(h, "dataHistorico"));
      t.ValorPago = ValorAposRS(desc);
    }
  }
}

void LerRegistro(TFiscBoletoRetornoWS& w, const json& r, TFiscTitulo* titulo, bool v2) {
  TFiscBoletoIDBoleto& id = w.DadosRet.IDBoleto;
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  id.CodBarras = t.CodBarras = Texto(r, "codigoBarras");
  id.LinhaDig = t.LinhaDig = Texto(r, "linhaDigitavel");
  id.NossoNum = t.NossoNumero = Texto(r, "nossoNumero");
  if (id.NossoNum.empty() && titulo && !v2) id.NossoNum = titulo->NossoNumero;
  id.URLPDF = Texto(r, "pdfBoleto");
  t.Contrato = Texto(r, v2 ? "numeroContrato" : "numeroCliente");
  t.EMV = t.UrlPix = Texto(r, "qrCode");
  t.Vencimento = LerDataSicoob(Texto(r, "dataVencimento"));
  t.EspecieDoc = Texto(r, v2 ? "especieDocumento" : "codigoEspecieDocumento");
  t.DataDocumento = LerDataSicoob(Texto(r, "dataEmissao"));
  t.ValorDocumento = Moeda(r, "valor");
  t.ValorDesconto = Moeda(r, "valorPrimeiroDesconto");
  t.NumeroDocumento = Texto(r, "seuNumero");
  t.SeuNumero = text::Trim(Texto(r, "identificacaoBoletoEmpresa"));
}

// The steps common to both versions before the body is read: status,
// request, operation; a 204 to a detailed query is a rejection.
bool Inicio(TFiscBoletoRetornoWS& w, const TRetornoEnvioClass& r, TOperacao op) {
  w.HTTPResultCode = r.FHTTPResultCode;
  w.JSONEnvio = r.FEnvWS;
  w.Header.Operacao = op;
  // A detail answer of 204 has no body to explain it, so a rejection with code 400 is made here,
  // with 204 as its occurrence. The false returned stays the reader's result.
  if (r.FHTTPResultCode == 204 && op == TOperacao::tpConsultaDetalhe) {
    TFiscBoletoRejeicao& rej = Rejeicao(w, "400", kSemConteudo);
    rej.Ocorrencia = "204";
    return false;
  }
  return true;
}

}  // namespace

bool TRetornoEnvio_Sicoob_V3::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  // Set before anything is read, so an empty or rejected answer still names its title; a
  // registration or detail that is read replaces it.
  if (FFiscTitulo) w.DadosRet.IDBoleto.NossoNum = FFiscTitulo->NossoNumero;
  bool resultado = Inicio(w, *this, op);
  if (FRetWS.empty()) return resultado;
  try {
    const json j = json::parse(FRetWS);
    // Valid JSON may also be a bare number, text or null, which has none of the members read
    // below.
    if (!j.is_object() && !j.is_array()) throw std::runtime_error("não é um objeto");
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    for (const json& m : Lista(j, "mensagens")) Rejeicao(w, Texto(m, "codigo"), Texto(m, "mensagem"));
    // One rejection is enough to leave the title data unread. It does not by itself make the
    // result false: the caller has to look at the rejection list.
    if (w.ListaRejeicao().Count() == 0) {
      const json& r = Objeto(j, "resultado");
      if (op == TOperacao::tpInclui) LerRegistro(w, r, FFiscTitulo, false);
      if (op == TOperacao::tpConsultaDetalhe) LerDetalhe(w, r, FFiscTitulo, false);
    }
  } catch (const std::exception&) {
    // An answer that could not be read is kept whole as the rejection's text, with no code.
    // Rejections added before the error remain.
    Rejeicao(w, "", FRetWS);
    return false;
  }
  return resultado;
}

namespace {

void LerMovimento(TFiscBoletoRetornoWS& w, const json& m) {
  TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
  w.Header.Operacao = TOperacao::tpConsulta;
  w.Header.SetContaCorrente(Texto(m, "numeroContaCorrente"));
  w.DadosRet.IDBoleto.CodBarras = t.CodBarras = Texto(m, "codigoBarras");
  w.indicadorContinuidade = false;
  t.Vencimento = LerDataSicoob(Texto(m, "dataVencimentoTitulo"));
  t.DataRegistro = LerDataSicoob(Texto(m, "dataInicioMovimento"));
  t.ValorDocumento = Moeda(m, "valorTitulo");
  t.ValorPago = Moeda(m, "valorLiquido");
  t.ValorMoraJuros = Moeda(m, "valorMora");
  t.ValorOutrasDespesas = Moeda(m, "valorTarifaMovimento");
  t.ValorDesconto = Moeda(m, "valorDesconto");
  t.ValorAbatimento = Moeda(m, "valorAbatimento");
  t.SeuNumero = Texto(m, "seuNumero");
  w.DadosRet.IDBoleto.NossoNum = t.NossoNumero = Texto(m, "numeroTitulo");
  t.DataMovimento = t.DataBaixa = LerDataSicoob(Texto(m, "dataLiquidacao"));
  t.DataCredito = LerDataSicoob(Texto(m, "dataPrevisaoCredito"));
  t.EMV = Texto(m, "qrCode");
  struct Sigla {
    const char* sigla;
    const char* estado;
    bool codigo;  // the state code is the movement's "tipoOpFinanceira"
  };
  static constexpr Sigla kSiglas[] = {{"LIQUI", "LIQUIDADO", true}, {"ENTR", "EM ABERTO", false},
                                      {"PROR", "PRORROGADO", false}, {"AVENC", "A VENCER", false},
                                      {"VENC", "VENCIDO", false},    {"BAIX", "BAIXADO", true}};
  const std::string sigla = Texto(m, "siglaMovimento");
  // Matched exactly, capitals included. "LIQUI" stores "LIQUIDADO" with the movement's
  // "tipoOpFinanceira" as code, "PROR" stores "PRORROGADO" and no code; an unknown abbreviation
  // sets neither.
  for (const Sigla& s : kSiglas) {
    if (sigla != s.sigla) continue;
    t.EstadoTituloCobranca = s.estado;
    if (s.codigo) t.CodigoEstadoTituloCobranca = Texto(m, "tipoOpFinanceira");
  }
}

// The Base64 movement file: ZIP (first entry), zlib or gzip, UTF-8 or ANSI.
json LerArquivoMovimento(const std::string& base64) {
  // The steps undo the packing from outside in, and each needs the one before. An exception thrown
  // here reaches LerListaRetorno, which returns false; as the whole list is parsed first, no
  // movement has been stored by then.
  auto bytes = crypto::Base64Decode(text::Trim(base64));
  if (!bytes) throw std::runtime_error("arquivo não é Base64");
  std::string texto = codec::InflateAuto(*bytes, kMaxArquivoMovimento);
  // JSON text has to be UTF-8 or the parser rejects it, so other text is converted first: in
  // Windows-1252 "ã" is the single byte E3, which alone is not valid UTF-8.
  if (!codec::IsValidUtf8(texto)) texto = codec::Decode(texto, codec::CodePage::Win1252);
  json movimentos = json::parse(texto);
  if (!movimentos.is_array()) throw std::runtime_error("arquivo sem lista de movimentos");
  return movimentos;
}

}  // namespace

bool TRetornoEnvio_Sicoob_V3::LerListaRetorno() {
  // The first record exists before anything is checked, so even an empty answer leaves one entry
  // in the list.
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  w->Header.Operacao = op;
  if (FFiscTitulo) w->DadosRet.IDBoleto.NossoNum = FFiscTitulo->NossoNumero;
  if (FRetWS.empty()) return true;
  // An answer that is no JSON leaves the reader with the parser's error.
  const json j = json::parse(FRetWS);
  // The first item fills the record made above and later ones get new records, so 3 items make 3
  // entries, not 4.
  auto novo = [&](bool primeiroItem) {
    if (primeiroItem) return w;
    auto outro = std::make_unique<TFiscBoletoRetornoWS>();
    // Taken before the move: the list becomes the owner, and the pointer stays good as long as the
    // list keeps the record.
    TFiscBoletoRetornoWS* p = outro.get();
    FFiscBoleto->ListaConsultaRetornoWeb.Add(std::move(outro));
    return p;
  };
  try {
    if (FHTTPResultCode >= 400) {
      if (!Texto(j, "mensagems").empty()) Rejeicao(*w, Texto(j, "codigo"), Texto(j, "mensagem"));
      for (const json& m : Lista(j, "mensagens")) Rejeicao(*w, Texto(m, "codigo"), Texto(m, "mensagem"));
    } else if (FHTTPResultCode >= 200 && FHTTPResultCode <= 299) {
      const json& r = Objeto(j, "resultado");
      w->MsgRetorno = Texto(r, "mensagem");
      if (r.is_object() && r.contains("quantidadeArquivo"))
        w->MsgRetorno += "-Quantidade de arquivos :" + std::to_string(Inteiro(r, "quantidadeArquivo"));
    }
    if (w->ListaRejeicao().Count() > 0 || op != TOperacao::tpConsulta) return true;
    const json& r = Objeto(j, "resultado");
    switch (PassoLista(FFiscBoleto->Configuracoes.WebService.Filtro)) {
      // Steps 1 and 2 hand their results over in the same field: the request code goes into the
      // next filter as NumeroProtocolo, and a file id from step 2 as Identificador for step 3.
      case 1: w->DadosRet.TituloRet.NossoNumeroCorrespondente = Texto(r, "codigoSolicitacao"); break;
      case 2: {
        bool primeiroItem = true;
        for (const json& idArquivo : Lista(r, "idArquivos")) {
          TFiscBoletoRetornoWS* p = novo(primeiroItem);
          primeiroItem = false;
          // File ids may come as text or whole numbers; 12 and "12" both end up as "12", and other
          // kinds as empty text.
          p->DadosRet.TituloRet.NossoNumeroCorrespondente =
              idArquivo.is_string() ? idArquivo.get<std::string>() : idArquivo.is_number_integer()
                                                                         ? std::to_string(idArquivo.get<long long>())
                                                                         : std::string();
        }
        break;
      }
      case 3: {
        const std::string arquivo = Texto(r, "arquivo");
        if (arquivo.empty()) break;
        bool primeiroItem = true;
        for (const json& m : LerArquivoMovimento(arquivo)) {
          LerMovimento(*novo(primeiroItem), m);
          primeiroItem = false;
        }
        break;
      }
      default: break;
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Sicoob::LerRetorno(TFiscBoletoRetornoWS& w) {
  const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
  bool resultado = Inicio(w, *this, op);
  if (FRetWS.empty()) return resultado;
  try {
    const json j = json::parse(FRetWS);
    if (!j.is_object() && !j.is_array()) throw std::runtime_error("não é um objeto");
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    const json& lista = Lista(j, "resultado");
    // Each item has a status of its own, and codes above 299 become rejections: 422 does, 200 does
    // not.
    for (const json& item : lista) {
      const json& status = Objeto(item, "status");
      if (Inteiro(status, "codigo") > 299) Rejeicao(w, Texto(status, "codigo"), Texto(status, "mensagem"));
    }
    if (j.is_object() && j.contains("httpCode")) {
      const std::string msg = Texto(j, "httpMessage") + ". " + Texto(j, "moreInformation");
      Rejeicao(w, Texto(j, "httpCode"), msg);
      w.MsgRetorno = msg;
    }
    // The bank's messages, only when "resultado" is an object holding a
    // "mensagens" array: one rejection per item of that array.
    if (const json& r = Objeto(j, "resultado"); r.is_object() && r.contains("mensagens") && r["mensagens"].is_array())
      for (const json& m : r["mensagens"]) Rejeicao(w, Texto(m, "codigo"), Texto(m, "mensagem"));
    if (w.ListaRejeicao().Count() == 0) {
      // Just the first item is read as the registered slip. The emptiness test also guards
      // lista[0], which may not be read on an empty list.
      if (op == TOperacao::tpInclui && !lista.empty()) LerRegistro(w, Objeto(lista[0], "boleto"), FFiscTitulo, true);
      if (op == TOperacao::tpConsultaDetalhe) LerDetalhe(w, Objeto(j, "resultado"), FFiscTitulo, true);
    }
  } catch (const std::exception&) {
    // Unlike version 3, an unreadable answer adds no rejection of its own, just the false result.
    return false;
  }
  return resultado;
}

void RegistrarSicoob() {
  for (TFiscTipoCobranca banco : {TFiscTipoCobranca::cobBancoob, TFiscTipoCobranca::cobBancoSicoob}) {
    // The row for version 3 goes in first: the second names no versions and takes the rest, and
    // would otherwise be met before it. The loop gives both bank types the same pair.
    RegistrarParBoletoWS({banco, {"V3", "3"},
                          [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Sicoob_V3>(d); },
                          [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Sicoob_V3>(b); }, ""});
    RegistrarParBoletoWS({banco, {},
                          [](TBoletoWSDispatcher& d) { return std::make_unique<TBoletoW_Sicoob>(d); },
                          [](TFiscBoleto& b) { return std::make_unique<TRetornoEnvio_Sicoob>(b); }, ""});
  }
}

}  // namespace quinvo::boleto
