// Sicoob CNAB 400: header, one detail of type "1" per title, trailer, and
// the return reader.
#include <cmath>
#include <string_view>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/sicoob.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_engine.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_generic.h"
#include "boleto/core/cnab_layout_names.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using namespace cnab::layout_names;

// A rate times 10000, half to even (2.5 gives 25000).
std::string Vezes10000(double v) { return Num(static_cast<int64_t>(std::nearbyint(v * 10000))); }

// Species codes of the detail; any other species is written as it stands.
constexpr cnab::TFiscSiglaTexto kEspecies[] = {
    {"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"}, {"DS", "12"},
};


// What Sicoob's CNAB 400 records are written from.
struct TFiscRemessaSicoob : cnab::TFiscContextoRemessa {
  std::string Nosso;     // the nosso número and its digit
  std::string Mensagem;  // the message lines in the one field
};
const TFiscRemessaSicoob& Dados(const C& c) { return static_cast<const TFiscRemessaSicoob&>(c); }

const Registro kHeader(400, {
    {1, 11, P::TextoLivre, "01REMESSA01"}, {12, 8, P::TextoLivre, "COBRANÇA"}, {20, 7, P::TextoLivre, ""},
    {27, 4, P::BrancosEsquerda, "Agencia", fonte::Agencia},
    {31, 1, P::BrancosEsquerda, "AgenciaDigito", fonte::AgenciaDigito},
    {32, 9, P::Numerico, "CodigoCedente", [](const C& x) { return text::Trim(x.Cedente.CodigoCedente); }},
    {41, 6, P::TextoLivre, ""},
    {47, 30, P::BrancosEsquerda, "Cedente", fonte::NomeCedente},
    {77, 18, P::TextoLivre, "756BANCOOBCED"},
    {95, 6, P::Numerico, "Data", fonte::DataArquivo6},
    {101, 7, P::Numerico, "NumeroRemessa", fonte::NumeroRemessa},
    {108, 287, P::TextoLivre, ""}, {395, 6, P::Numerico, "000001"},
});

const Registro kDetalhe(400, {
    {1, 1, P::Numerico, "1"},
    {2, 2, P::Numerico, "TipoInscricao", [](const C& x) {
       return std::string(x.Cedente.TipoInscricao == TFiscPessoa::pFisica ? "01" : "02"); }},
    {4, 14, P::BrancosEsquerda, "CNPJCPF", fonte::CNPJCPFCedente},
    {18, 4, P::Numerico, "Agencia", fonte::Agencia},
    {22, 1, P::Numerico, "AgenciaDigito", fonte::AgenciaDigito},
    {23, 8, P::Numerico, "Conta", [](const C& x) { return cnab::Ultimos(text::OnlyDigits(x.Cedente.Conta), 8); }},
    {31, 1, P::TextoLivre, "ContaDigito", fonte::ContaDigito},
    {32, 6, P::Numerico, "000000"},
    {38, 25, P::TextoLivre, "SeuNumero", [](const C& x) { return text::Trim(x.T().SeuNumero); }},
    {63, 12, P::Numerico, "NossoNumero", [](const C& x) { return Dados(x).Nosso; }},
    {75, 2, P::Numerico, "Parcela", [](const C& x) { return Num(x.T().Parcela < 1 ? 1 : x.T().Parcela); }},
    {77, 2, P::Numerico, "00"}, {79, 7, P::TextoLivre, ""}, {86, 3, P::Numerico, "000"}, {89, 1, P::Numerico, "0"},
    {90, 5, P::Numerico, "00000"}, {95, 1, P::Numerico, "0"}, {96, 6, P::Numerico, "000000"}, {102, 4, P::TextoLivre, ""},
    {106, 1, P::Numerico, "Emissao", [](const C& x) {
       return std::string(x.Cedente.ResponEmissao == TFiscResponEmissao::tbCliEmite ? "2" : "1"); }},
    {107, 2, P::Numerico, "Modalidade", [](const C& x) { return text::Trim(x.Cedente.Modalidade); }},
    {109, 2, P::Numerico, "Movimento", fonte::Movimento},
    {111, 10, P::TextoLivre, "NumeroDocumento", [](const C& x) { return text::Trim(x.T().NumeroDocumento); }},
    {121, 6, P::Numerico, "Vencimento", [](const C& x) { return D6(x.T().Vencimento); }},
    {127, 13, P::Numerico, "ValorDocumento", fonte::ValorDocumento},
    {140, 3, P::Numerico, "Banco", [](const C& x) { return Num(x.Banco); }},
    {143, 4, P::Numerico, "AgenciaCobradora", fonte::Agencia},
    {147, 1, P::BrancosEsquerda, "AgenciaCobradoraDigito", fonte::AgenciaDigito},
    {148, 2, P::TextoLivre, "Especie", [](const C& x) {
       const char* c = cnab::Procurar(kEspecies, text::Trim(x.T().EspecieDoc));
       return c ? std::string(c) : x.T().EspecieDoc; }},
    {150, 1, P::Numerico, "Aceite", [](const C& x) { return std::string(x.T().Aceite == TFiscAceiteTitulo::atSim ? "1" : "0"); }},
    {151, 6, P::Numerico, "DataDocumento", [](const C& x) { return D6(x.T().DataDocumento); }},
    {157, 2, P::Numerico, "Instrucao1", [](const C& x) { return text::Trim(x.T().Instrucao1); }},
    {159, 2, P::Numerico, "Instrucao2", [](const C& x) { return text::Trim(x.T().Instrucao2); }},
    {161, 6, P::Numerico, "MoraJuros", [](const C& x) { return Vezes10000(x.T().ValorMoraJuros); }},
    {167, 6, P::Numerico, "Multa", [](const C& x) { return Vezes10000(x.T().PercentualMulta); }},
    {173, 1, P::Numerico, "Distribuicao", [](const C& x) { return x.Layout.DefineTipoDistribuicao(x.T()); }},
    {174, 6, P::Numerico, "DataDesconto", [](const C& x) {
       return D6(x.T().DataDesconto); }},
    {180, 13, P::Numerico, "ValorDesconto", fonte::ValorDesconto},
    {193, 1, P::Numerico, "9"}, {194, 12, P::Numerico, "0"}, {206, 13, P::Numerico, "0"},
    {219, 2, P::Numerico, "TipoSacado", [](const C& x) { return x.Layout.DefineTipoSacado(x.T()); }},
    {221, 14, P::Numerico, "CNPJCPFSacado", fonte::CNPJCPFSacado},
    {235, 40, P::TextoLivre, "NomeSacado", fonte::NomeSacado},
    {275, 37, P::TextoLivre, "Endereco", [](const C& x) { return x.S().Logradouro + " " + x.S().Numero; }},
    {312, 15, P::TextoLivre, "Bairro", fonte::Bairro},
    {327, 8, P::TextoLivre, "CEP", [](const C& x) { return x.S().CEP; }},
    {335, 15, P::TextoLivre, "Cidade", fonte::Cidade},
    {350, 2, P::TextoLivre, "UF", fonte::UF},
    {352, 40, P::TextoLivre, "Mensagem", [](const C& x) { return Dados(x).Mensagem; }},
    {392, 2, P::Numerico, "DiasProtesto", [](const C& x) { return Num(x.T().DiasDeProtesto); }},
    {394, 1, P::TextoLivre, ""},
    {395, 6, P::Numerico, "Sequencia", fonte::Sequencia},
});

TFiscBancoSicoob& Sicoob(Y& x) { return static_cast<TFiscBancoSicoob&>(x.Layout); }

// The nosso número is read at the width of the layout version asked for;
// the version is the user's again once it is stored.
void NossoNumero400(Y& x) {
  TFiscBancoSicoob& b = Sicoob(x);
  const bool completo = x.Boleto.LerNossoNumeroCompleto || b.LayoutVersaoArquivo == 810;
  cnab::TFiscRestaurar versao(b.LayoutVersaoArquivo, completo ? 810 : 81);
  const std::string nosso = text::OnlyDigits(Campo(x.Linha, 67, completo ? 8 : 7));
  const size_t largura = static_cast<size_t>(b.CalcularTamMaximoNossoNumero(x.T().Carteira));
  if (nosso.size() > largura)
    throw EFiscBoleto("Tamanho Máximo do Nosso Número é: " + Num(static_cast<int64_t>(largura)));
  x.T().NossoNumero = text::PadLeft(nosso, largura, '0');
  cnab::LerRegistro(para::kValoresDetalhe400, x);
}
constexpr cnab::TFiscCampoLido kDetalheLido[] = {
    {38, 25, para::Texto<&TFiscTitulo::SeuNumero>},
    {107, 2, [](Y& x, std::string_view v) { x.T().Carteira = cnab::NormalizarCarteira(v, x.Layout.TamanhoCarteira); }},
    {109, 2, [](Y& x, std::string_view v) {
       x.T().OcorrenciaOriginal.Tipo = Sicoob(x).CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(v))); }},
    {111, 6, para::Data6<&TFiscTitulo::DataOcorrencia>},
    {117, 10, para::Texto<&TFiscTitulo::NumeroDocumento>},
    {147, 6, para::Data6<&TFiscTitulo::Vencimento>},
    {153, 13, para::Valor<&TFiscTitulo::ValorDocumento>},
    {176, 6, [](Y& x, std::string_view v) { if (InteiroOuZero(v) != 0) x.T().DataCredito = cnab::Data6(v, 1); }},
    {182, 7, para::Valor<&TFiscTitulo::ValorDespesaCobranca>},
    {189, 13, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {215, 13, para::Valor<&TFiscTitulo::ValorIOF>},
};
constexpr cnab::TFiscRegistroLido kRetorno[] = {{"1", true, kDetalheLido, NossoNumero400}};

}  // namespace

std::span<const TFiscCampoCNAB> SicoobRegistro400(char registro) {
  return RecordForLetter(registro, {{'0', kHeader}, {'1', kDetalhe}, {'9', kTrailler400}});
}

void TFiscBancoSicoob::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  TFiscRemessaSicoob x{{*this, Boleto(), Boleto().Cedente}};
  x.NumeroRemessa = numeroRemessa;
  remessa.push_back(text::UpperAscii(kHeader.Montar(x)));
}

void TFiscBancoSicoob::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  if (t.Carteira.empty()) throw EFiscBoleto("Carteira Inválida.\r\n");
  TFiscRemessaSicoob x{{*this, Boleto(), Boleto().Cedente, &t, Numero}};
  x.Sequencia = static_cast<int64_t>(remessa.size()) + 1;
  x.Movimento = SicoobCodigoMovimento(t.OcorrenciaOriginal.Tipo, TFiscLayoutRemessa::c400);
  x.Nosso = t.NossoNumero + CalcularDigitoVerificador(t);
  // The layout has one 40-position message field: the trimmed lines go in
  // it one right after another, and the field keeps what fits.
  for (const std::string& linha : t.Mensagem) x.Mensagem += text::Trim(linha);
  x.Mensagem = text::Trim(cnab::Primeiros(x.Mensagem, 40));
  // Only the letters a to z change case: accented letters go as they are
  // (the remittance's own option removes accents from the whole file).
  remessa.push_back(text::UpperAscii(kDetalhe.Montar(x)));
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

  b.DataArquivo = cnab::Data6(header, 95);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 101, 7)));
  b.DataCreditoLanc = cnab::Data6(detalhe, 111);

  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.CodigoCedente = text::Trim(Campo(header, 32, 8));
    c.Nome = text::Trim(Campo(header, 47, 30));
  }
  // The company's kind, document, agency and account come from the first
  // detail; a file without one leaves them as they are (the trailer's
  // blanks would wipe them).
  if (b.LeCedenteRetorno && retorno.size() > 2) {
    // The kind first: the document's setter checks a CPF or a CNPJ by it,
    // and refuses one that is not valid before any title is read. The bank
    // writes 01 for a CPF; 11 is taken as one too.
    // A refused document puts the former kind back.
    const int64_t tipo = InteiroOuZero(Campo(detalhe, 2, 2));
    const TFiscPessoa anterior = c.TipoInscricao;
    c.TipoInscricao = tipo == 1 || tipo == 11 ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    try {
      c.SetCNPJCPF(text::Trim(Campo(detalhe, 4, 14)));
    } catch (...) {
      c.TipoInscricao = anterior;
      throw;
    }
    c.SetAgencia(text::Trim(Campo(detalhe, 18, 4)));
    c.AgenciaDigito = text::Trim(Campo(detalhe, 22, 1));
    c.SetConta(text::Trim(Campo(detalhe, 23, 8)));
    c.ContaDigito = text::Trim(Campo(detalhe, 31, 1));
  }

  b.LimparTitulos();
  cnab::TFiscContextoRetorno x{*this, b};
  // An amount that is not a number reads as 0.
  x.ValorIlegivelZero = true;
  cnab::LerDetalhes(retorno, 1, retorno.size() - 1, 1, 1, kRetorno, x);
}

}  // namespace quinvo::boleto
