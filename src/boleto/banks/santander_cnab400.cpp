// Santander CNAB 400: header, per title a detail "1", a PIX record "8" when
// the beneficiary has a key and one or two message records "2", the
// trailer with the line count and the total, and the return reader.
#include <exception>
#include <string_view>

#include "boleto/banks/santander.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using cnab::Campo;
using cnab::Centavos;
using cnab::Data6;
using cnab::InteiroOuZero;
using cnab::Num;
using cnab::Vezes100;

std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyy"); }
// Dates before 2000 (a zero date included) go as zeros.
std::string DataDesde2000(TFiscData d) { return d < DataBoleto(2000, 1, 1) ? "000000" : Data(d); }
std::string Doc14(std::string_view s) { return text::FitLeft(text::UpperLettersAndDigits(text::Trim(s)), 14, '0'); }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

const TFiscCampoCNAB kHeader[] = {
    {1, 11, P::Texto, "01REMESSA01"},
    {12, 15, P::Texto, "COBRANCA"},
    {27, 20, P::Numerico, nullptr, "CodigoTransmissao"},
    {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 3, P::Numerico, "033"},
    {80, 15, P::Texto, "SANTANDER"},
    {95, 6, P::Numerico, nullptr, "Data"},
    {101, 16, P::Numerico, "0000000000000000"},
    {117, 275, P::Texto, ""},
    {392, 3, P::Numerico, "000"},
    {395, 6, P::Numerico, "000001"},
};

const TFiscCampoCNAB kDetalhe[] = {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, nullptr, "TipoInscricao"},
    {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 20, P::Texto, nullptr, "CodigoTransmissao"},
    {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 7, P::Numerico, nullptr, "NossoNumero"},
    {70, 1, P::Numerico, nullptr, "DigitoNossoNumero"},
    {71, 6, P::Numerico, nullptr, "DataAbatimento"},
    {77, 1, P::Texto, ""},
    {78, 1, P::Numerico, nullptr, "CodigoMulta"},
    {79, 4, P::Numerico, nullptr, "PercentualMulta"},
    {83, 2, P::Numerico, "00"},
    {85, 13, P::Numerico, "0000000000000"},
    {98, 4, P::Texto, ""},
    {102, 6, P::Numerico, nullptr, "DataMulta"},
    {108, 1, P::Numerico, nullptr, "Carteira"},
    {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "033"},
    {143, 5, P::Numerico, nullptr, "AgenciaCobradora"},
    {148, 2, P::Numerico, nullptr, "Especie"},
    {150, 1, P::Texto, "N"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"},
    {161, 13, P::Numerico, nullptr, "MoraJuros"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"},
    {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"},
    {352, 30, P::Texto, ""},
    {382, 2, P::Texto, " I"},
    {384, 1, P::Texto, nullptr, "Conta"},
    {385, 1, P::Texto, nullptr, "ContaDigito"},
    {386, 6, P::Texto, ""},
    {392, 2, P::Numerico, nullptr, "DiasProtesto"},
    {394, 1, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const TFiscCampoCNAB kPix[] = {
    {1, 1, P::Numerico, "8"},
    {2, 2, P::Numerico, nullptr, "TipoPagamento"},
    {4, 2, P::Numerico, nullptr, "QtdeParcelas"},
    {6, 1, P::Numerico, "2"},
    {7, 13, P::Numerico, nullptr, "ValorMaximo"},
    {20, 5, P::Numerico, "00000"},
    {25, 13, P::Numerico, nullptr, "ValorMinimo"},
    {38, 5, P::Numerico, "00000"},
    {43, 1, P::Numerico, nullptr, "TipoChave"},
    {44, 77, P::TextoLiteral, nullptr, "Chave"},
    {121, 35, P::TextoLiteral, nullptr, "TxId"},
    {156, 239, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const TFiscCampoCNAB kMensagem[] = {
    {1, 1, P::Numerico, "2"},
    {2, 16, P::Texto, ""},
    {18, 20, P::Numerico, nullptr, "CodigoTransmissao"},
    {38, 10, P::Texto, ""},
    {48, 2, P::Numerico, "01"},
    {50, 50, P::Texto, nullptr, "Mensagem1"},
    {100, 2, P::Numerico, "02"},
    {102, 50, P::Texto, nullptr, "Mensagem2"},
    {152, 2, P::Numerico, "02"},
    {154, 50, P::Texto, nullptr, "Mensagem3"},
    {204, 179, P::Texto, ""},
    {383, 1, P::Texto, "I"},
    {384, 1, P::Numerico, nullptr, "Conta"},
    {385, 1, P::Numerico, nullptr, "ContaDigito"},
    {386, 9, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

const TFiscCampoCNAB kTrailer[] = {
    {1, 1, P::Numerico, "9"},
    {2, 6, P::Numerico, nullptr, "QuantidadeLinhas"},
    {8, 13, P::Numerico, nullptr, "ValorTotal"},
    {21, 374, P::Numerico, "0"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

// The record "8" payment kind (the minimum-only kind has no code of its
// own in the layout: it goes as a range whose bounds are the amount).
std::string TipoPagamento(TTipo_Pagamento tipo) {
  switch (tipo) {
    case TTipo_Pagamento::tpAceita_Qualquer_Valor: return "01";
    case TTipo_Pagamento::tpNao_Aceita_Valor_Divergente: return "03";
    default: return "02";
  }
}

std::string Sequencia(const std::vector<std::string>& remessa) { return Num(static_cast<int64_t>(remessa.size()) + 1); }

void Acrescentar(std::vector<std::string>& remessa, std::span<const TFiscCampoCNAB> campos,
                 std::span<const std::string> valores) {
  remessa.push_back(MontarRegistroCNAB(400, campos, valores));
}

}  // namespace

std::span<const TFiscCampoCNAB> SantanderRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe;
    case '8': return kPix;
    case '2': return kMensagem;
    case '9': return kTrailer;
    default: return {};
  }
}

std::string TFiscBancoSantander::DefineCodigoCarteira(const TFiscTitulo& t) {
  const std::string carteira = text::Trim(t.Carteira);
  const bool simples = carteira == "101" || carteira == "005";
  if (simples && Boleto().Cedente.ResponEmissao == TFiscResponEmissao::tbBancoEmite) return "1";
  static const std::pair<const char*, const char*> kCodigos[] = {
      {"101", "5"}, {"005", "5"}, {"201", "6"}, {"006", "6"}, {"102", "4"}, {"004", "4"}};
  for (const auto& [de, para] : kCodigos)
    if (carteira == de) return para;
  return carteira.empty() ? "0" : carteira.substr(0, 1);
}

void TFiscBancoSantander::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  FvTotalTitulos = 0;
  TFiscBoleto& b = Boleto();
  const std::string valores[] = {b.Cedente.CodigoTransmissao, b.Cedente.Nome,
                                 FormatDateTimePattern(b.Relogio(), "ddmmyy")};
  Acrescentar(remessa, kHeader, valores);
}

void TFiscBancoSantander::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const int64_t carteira = InteiroOuZero(DefineCodigoCarteira(t));
  FvTotalTitulos += t.ValorDocumento;
  const std::string digito = CalcularDigitoVerificador(t);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::string especie = DefineEspecieDoc(t);
  const std::string diasProtesto = DefineInstrucoesProtesto(t);  // may store "06" in an instruction
  const std::string tipoSacado = DefineTipoSacado(t);
  const std::string transmissao = text::Trim(c.CodigoTransmissao);
  const std::string conta = text::Trim(c.Conta);
  const std::string ultimoConta = conta.empty() ? "" : conta.substr(conta.size() - 1);
  const TFiscSacado& s = t.Sacado;

  const std::string detalhe[] = {
      c.TipoInscricao == TFiscPessoa::pJuridica ? "02" : "01",
      Doc14(c.CNPJCPF),
      transmissao.size() >= 20 ? transmissao.substr(0, 20) : text::PadRight(transmissao, 20, '0'),
      t.SeuNumero,
      text::FitLeft(Ultimos(t.NossoNumero, 7), 7, '0'),
      digito,
      DataDesde2000(t.DataAbatimento),
      t.PercentualMulta > 0 ? "4" : "0",
      Vezes100(t.PercentualMulta),
      t.DataMulta > 0 ? Data(t.DataMulta) : "000000",
      Num(carteira),
      movimento,
      t.NumeroDocumento,
      Data(t.Vencimento),
      Centavos(t.ValorDocumento),
      carteira == 5 ? text::OnlyDigits(c.Agencia) + c.AgenciaDigito : "00000",
      especie,
      Data(t.DataDocumento),
      text::Trim(t.Instrucao1),
      text::Trim(t.Instrucao2),
      Vezes100(t.ValorMoraJuros),
      DataDesde2000(t.DataDesconto),
      Centavos(t.ValorDesconto),
      Centavos(t.ValorIOF),
      Centavos(t.ValorAbatimento),
      tipoSacado,
      Doc14(s.CNPJCPF),
      s.NomeSacado,
      s.Logradouro + " " + s.Numero,
      s.Bairro,
      text::OnlyDigits(s.CEP),
      s.Cidade,
      s.UF,
      ultimoConta,
      c.ContaDigito,
      diasProtesto,
      Sequencia(remessa),
  };
  Acrescentar(remessa, kDetalhe, detalhe);

  if (c.PIX.TipoChavePIX != TFiscPIXTipoChave::tchNenhuma) {
    const std::string pix[] = {TipoPagamento(t.TipoPagamento),  Num(t.QtdeParcelas),   Centavos(t.ValorDocumento),
                               Centavos(t.ValorDocumento),      SantanderTipoChavePIX(c.PIX.TipoChavePIX), c.PIX.Chave,
                               t.QrCode.txId,                   Sequencia(remessa)};
    Acrescentar(remessa, kPix, pix);
  }

  auto mensagem = [&t](size_t i) {
    return i < t.Mensagem.size() ? dfe::texto::RetirarAcentos(t.Mensagem[i]) : std::string();
  };
  auto registroMensagens = [&](size_t primeira) {
    const std::string valores[] = {transmissao,     mensagem(primeira), mensagem(primeira + 1), mensagem(primeira + 2),
                                   ultimoConta,     c.ContaDigito,      Sequencia(remessa)};
    Acrescentar(remessa, kMensagem, valores);
  };
  registroMensagens(0);
  if (!mensagem(3).empty() || !mensagem(4).empty() || !mensagem(5).empty()) registroMensagens(3);
}

void TFiscBancoSantander::GerarRegistroTrailler400(std::vector<std::string>& remessa) {
  // The last line's number: its last six characters (a line may hold
  // characters of more than one byte before them).
  const std::string& anterior = remessa.empty() ? std::string() : remessa.back();
  const int64_t ultima = InteiroOuZero(anterior.size() < 6 ? anterior : anterior.substr(anterior.size() - 6));
  const std::string valores[] = {Num(ultima + 1), Centavos(FvTotalTitulos), Sequencia(remessa)};
  Acrescentar(remessa, kTrailer, valores);
}

void TFiscBancoSantander::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  const int64_t numeroBanco = !banco.empty() && text::AllDigits(banco) ? InteiroOuZero(banco) : -1;
  if (numeroBanco != 33 && numeroBanco != 353)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  // The company's agency, account and document come from the first detail;
  // a return without one leaves them as they are (blanks would wipe them).
  std::string detalhe;
  for (size_t i = 1; i + 1 < retorno.size() && detalhe.empty(); ++i)
    if (retorno[i].starts_with("1")) detalhe = retorno[i];
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const TFiscData data = Data6(header, 95);
  const std::string codigo(Campo(header, 109, 9));
  const std::string agencia = text::Trim(Campo(detalhe, 18, 4));
  const std::string conta =
      text::PadLeft(text::OnlyDigits(text::Trim(Campo(detalhe, 22, 8)) + std::string(Campo(detalhe, 384, 1))), 11, '0');
  const std::string contaDigito(Campo(detalhe, 385, 1));
  const bool fisica = InteiroOuZero(Campo(detalhe, 2, 2)) == 1;
  const std::string documento = text::Trim(fisica ? Campo(detalhe, 7, 11) : Campo(detalhe, 4, 14));

  // The account is compared without the zeros the file fills it with.
  if (!detalhe.empty()) ValidarDadosRetorno(agencia, std::string(text::TrimLeftView(conta, "0")), documento, false);
  TFiscCedente& c = b.Cedente;
  if (!detalhe.empty()) {
    // The kind tells the setter which document it checks; an invalid one
    // raises and leaves the company as it was.
    const TFiscPessoa anterior = c.TipoInscricao;
    c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    try {
      c.SetCNPJCPF(documento);
    } catch (const std::exception& e) {
      // The validator's own message, as the slip layer's error.
      c.TipoInscricao = anterior;
      throw EFiscBoleto(e.what());
    }
  }
  if (!detalhe.empty()) {
    c.Agencia = agencia;
    c.AgenciaDigito = "0";
    c.Conta = conta;
    c.ContaDigito = contaDigito;
  }
  c.Nome = nome;
  c.CodigoCedente = codigo;
  b.DataArquivo = data;
  b.DataCreditoLanc = data;
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 392, 3)));

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (l.starts_with("2")) {
      const std::string url = text::Trim(Campo(l, 3, 77));
      const std::string txId = text::Trim(Campo(l, 80, 35));
      if (!titulo || url.empty() || txId.empty()) continue;
      // The code is built when the beneficiary has what a BR Code needs;
      // the location and id are kept either way.
      if (text::Trim(c.Nome).empty() || text::Trim(c.Cidade).empty()) {
        titulo->QrCode.url = url;
        titulo->QrCode.txId = txId;
      } else {
        titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
      }
      continue;
    }
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NossoNumero =
        text::PadLeft(text::OnlyDigits(Campo(l, 63, b.LerNossoNumeroCompleto ? 8 : 7)), 12, '0');
    t.Carteira = cnab::NormalizarCarteira(Campo(l, 108, 1), TamanhoCarteira);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 109, 2))));
    t.DataOcorrencia = Data6(l, 111);
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    if (InteiroOuZero(Campo(l, 135, 2)) > 0) {
      for (size_t p = 137; p <= 143; p += 3) {
        const std::string motivo(Campo(l, p, 3));
        if (motivo == "   " || motivo.empty()) continue;
        t.MotivoRejeicaoComando.push_back(motivo);
        t.DescricaoMotivoRejeicaoComando.push_back(
            CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, static_cast<int>(InteiroOuZero(motivo))));
      }
    }
    t.Vencimento = Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.EspecieDoc = CodEspecieDocToTipo(std::string(Campo(l, 174, 2)));
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorMoraJuros =
        static_cast<double>(cnab::Valor(l, 202, 13, n) + cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.Aceite = Campo(l, 294, 1) == "N" ? TFiscAceiteTitulo::atNao : TFiscAceiteTitulo::atSim;
    if (InteiroOuZero(Campo(l, 296, 6)) != 0) t.DataCredito = Data6(l, 296);
    t.Sacado.NomeSacado = std::string(Campo(l, 302, 36));
  }
}

}  // namespace quinvo::boleto
