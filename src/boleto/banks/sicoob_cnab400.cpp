// Sicoob CNAB 400: header, one detail of type "1" per title, trailer, and
// the return reader.
#include <cmath>
#include <string_view>

#include "boleto/banks/sicoob.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Data6;
using cnab::InteiroOuZero;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyy"); }
std::string Ultimos(const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }
// A rate times 10000, half to even (2.5 gives 25000).
std::string Vezes10000(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 10000))); }

const TFiscCampoCNAB kHeader[] = {
    {1, 11, P::Texto, "01REMESSA01"},
    {12, 8, P::Texto, "COBRANÇA"},
    {20, 7, P::Texto, ""},
    {27, 4, P::Numerico, nullptr, "Agencia"},
    {31, 1, P::Texto, nullptr, "AgenciaDigito"},
    {32, 9, P::Numerico, nullptr, "CodigoCedente"},
    {41, 6, P::Texto, ""},
    {47, 30, P::Texto, nullptr, "Cedente"},
    {77, 18, P::Texto, "756BANCOOBCED"},
    {95, 6, P::Numerico, nullptr, "Data"},
    {101, 7, P::Numerico, nullptr, "NumeroRemessa"},
    {108, 287, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};

const TFiscCampoCNAB kDetalhe[] = {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, nullptr, "TipoInscricao"},
    {4, 14, P::Numerico, nullptr, "CNPJCPF"},
    {18, 4, P::Numerico, nullptr, "Agencia"},
    {22, 1, P::Numerico, nullptr, "AgenciaDigito"},
    {23, 8, P::Numerico, nullptr, "Conta"},
    {31, 1, P::Texto, nullptr, "ContaDigito"},
    {32, 6, P::Numerico, "000000"},
    {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 12, P::Numerico, nullptr, "NossoNumero"},
    {75, 2, P::Numerico, nullptr, "Parcela"},
    {77, 2, P::Numerico, "00"},
    {79, 7, P::Texto, ""},
    {86, 3, P::Numerico, "000"},
    {89, 1, P::Numerico, "0"},
    {90, 5, P::Numerico, "00000"},
    {95, 1, P::Numerico, "0"},
    {96, 6, P::Numerico, "000000"},
    {102, 4, P::Texto, ""},
    {106, 1, P::Numerico, nullptr, "Emissao"},
    {107, 2, P::Numerico, nullptr, "Modalidade"},
    {109, 2, P::Numerico, nullptr, "Movimento"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"},
    {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, nullptr, "Banco"},
    {143, 4, P::Numerico, nullptr, "AgenciaCobradora"},
    {147, 1, P::Texto, nullptr, "AgenciaCobradoraDigito"},
    {148, 2, P::Texto, nullptr, "Especie"},
    {150, 1, P::Numerico, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"},
    {161, 6, P::Numerico, nullptr, "MoraJuros"},
    {167, 6, P::Numerico, nullptr, "Multa"},
    {173, 1, P::Numerico, nullptr, "Distribuicao"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"},
    {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 1, P::Numerico, "9"},
    {194, 12, P::Numerico, "0"},
    {206, 13, P::Numerico, "0"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"},
    {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 37, P::Texto, nullptr, "Endereco"},
    {312, 15, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"},
    {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"},
    {352, 40, P::Texto, nullptr, "Mensagem"},
    {392, 2, P::Numerico, nullptr, "DiasProtesto"},
    {394, 1, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};

// Species codes of the detail; any other species is written as it stands.
std::string Especie400(const std::string& especie) {
  static const std::pair<const char*, const char*> kTabela[] = {
      {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
  };
  const std::string e = text::Trim(especie);
  for (const auto& [nome, codigo] : kTabela)
    if (e == nome) return codigo;
  return especie;
}

std::string TipoSacado(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "01" : p == TFiscPessoa::pJuridica ? "02" : "99";
}

// The first `n` characters of a UTF-8 text (the file holds one byte a character).
std::string PrimeirosCaracteres(const std::string& s, size_t n) {
  size_t i = 0, vistos = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && vistos++ == n) break;
  }
  return s.substr(0, i);
}

}  // namespace

std::span<const TFiscCampoCNAB> SicoobRegistro400(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe;
    case '9': return kTrailler400;
    default: return {};
  }
}

void TFiscBancoSicoob::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string valores[] = {text::OnlyDigits(c.Agencia), c.AgenciaDigito, text::Trim(c.CodigoCedente), c.Nome,
                                 FormatDateTimePattern(b.Relogio(), "ddmmyy"), Num(numeroRemessa)};
  remessa.push_back(MontarRegistroCNAB(400, kHeader, valores));
}

void TFiscBancoSicoob::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  if (t.Carteira.empty()) throw EFiscBoleto("Carteira Inválida.\r\n");
  const TFiscCedente& c = Boleto().Cedente;
  const std::string digito = CalcularDigitoVerificador(t);

  // The layout has one 40-position message field: the lines go in it one
  // after another, a blank between them, and the field keeps what fits.
  std::string mensagem;
  for (const std::string& linha : t.Mensagem) {
    const std::string l = text::Trim(linha);
    if (l.empty()) continue;
    if (!mensagem.empty()) mensagem += ' ';
    mensagem += l;
  }
  mensagem = text::Trim(PrimeirosCaracteres(mensagem, 40));

  const TFiscSacado& s = t.Sacado;
  const std::string valores[] = {
      c.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02",
      Doc(c.CNPJCPF),
      text::OnlyDigits(c.Agencia),
      c.AgenciaDigito,
      Ultimos(text::OnlyDigits(c.Conta), 8),
      c.ContaDigito,
      text::Trim(t.SeuNumero),
      t.NossoNumero + digito,
      Num(t.Parcela < 1 ? 1 : t.Parcela),
      c.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1",
      text::Trim(c.Modalidade),
      SicoobCodigoMovimento(t.OcorrenciaOriginal.Tipo, TFiscLayoutRemessa::c400),
      text::Trim(t.NumeroDocumento),
      Data(t.Vencimento),
      Centavos(t.ValorDocumento),
      Num(Numero),
      text::OnlyDigits(c.Agencia),
      c.AgenciaDigito,
      Especie400(t.EspecieDoc),
      t.Aceite == TFiscAceiteTitulo::atSim ? "1" : "0",
      Data(t.DataDocumento),
      text::Trim(t.Instrucao1),
      text::Trim(t.Instrucao2),
      Vezes10000(t.ValorMoraJuros),
      Vezes10000(t.PercentualMulta),
      t.CarteiraEnvio == TFiscCarteiraEnvio::tceCedente ? "2" : "1",
      t.DataDesconto > 0 ? Data(t.DataDesconto) : "000000",
      Centavos(t.ValorDesconto),
      TipoSacado(s.Pessoa),
      Doc(s.CNPJCPF),
      s.NomeSacado,
      s.Logradouro + " " + s.Numero,
      s.Bairro,
      s.CEP,
      s.Cidade,
      s.UF,
      mensagem,
      Num(t.DiasDeProtesto),
      Num(static_cast<int64_t>(remessa.size()) + 1),
  };
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe, valores));
}

void TFiscBancoSicoob::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  if (retorno.empty() || !retorno[0].starts_with("02RETORNO"))
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  const std::string& header = retorno[0];
  const std::string detalhe = retorno.size() > 1 ? retorno[1] : std::string();
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  b.DataArquivo = Data6(header, 95);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 101, 7)));
  b.DataCreditoLanc = Data6(detalhe, 111);

  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno && retorno.size() > 2) {
    c.CodigoCedente = text::Trim(Campo(header, 32, 8));
    c.Nome = text::Trim(Campo(header, 47, 30));
    c.CNPJCPF = text::Trim(Campo(detalhe, 4, 14));
    c.Agencia = text::Trim(Campo(detalhe, 18, 4));
    c.AgenciaDigito = text::Trim(Campo(detalhe, 22, 1));
    c.Conta = text::Trim(Campo(detalhe, 23, 8));
    c.ContaDigito = text::Trim(Campo(detalhe, 31, 1));
    c.TipoInscricao = InteiroOuZero(Campo(detalhe, 2, 2)) == 11 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }

  b.ListadeBoletos().clear();
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (!l.starts_with("1")) continue;
    const size_t n = i + 1;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.Carteira = cnab::NormalizarCarteira(Campo(l, 107, 2), TamanhoCarteira);
    {
      // The nosso número is read at the width of the layout version asked
      // for; the version is the user's again once it is stored.
      const bool completo = b.LerNossoNumeroCompleto || LayoutVersaoArquivo == 810;
      cnab::TFiscRestaurar versao(LayoutVersaoArquivo, completo ? 810 : 81);
      const std::string nosso = text::OnlyDigits(Campo(l, 67, completo ? 8 : 7));
      const size_t largura = static_cast<size_t>(CalcularTamMaximoNossoNumero(t.Carteira));
      if (nosso.size() > largura)
        throw EFiscBoleto("Tamanho Máximo do Nosso Número é: " + Num(static_cast<int64_t>(largura)));
      t.NossoNumero = text::PadLeft(nosso, largura, '0');
    }
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 109, 2))));
    t.DataOcorrencia = Data6(l, 111);
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.Vencimento = Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    if (InteiroOuZero(Campo(l, 176, 6)) != 0) t.DataCredito = Data6(l, 176);
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.ValorOutrasDespesas = cnab::Valor(l, 189, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
  }
}

}  // namespace quinvo::boleto
