// Itaú CNAB 400 (header, details "1" with fine "2", PIX "3" and e-mail
// "5", or "61" with messages "62"; return reader) and CNAB 240 segments.
#include <cmath>

#include "boleto/banks/itau.h"
#include "boleto/banks/layout_rules.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using cnab::Campo;
using cnab::Centavos;
using cnab::InteiroOuZero;
using cnab::Num;
using cnab::Vezes100;
using T = TFiscTipoOcorrencia;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string Juntar(std::initializer_list<std::string> partes) {
  std::string s;
  for (const std::string& p : partes) {
    const std::string t = text::Trim(p);
    if (t.empty()) continue;
    if (!s.empty()) s += " ";
    s += t;
  }
  return s;
}
std::string Primeiros(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

const Campos kHeader = {
    {1, 11, P::Texto, "01REMESSA01"}, {12, 15, P::Texto, "COBRANCA"}, {27, 4, P::Numerico, nullptr, "Agencia"},
    {31, 2, P::Numerico, "00"}, {33, 5, P::Numerico, nullptr, "Conta"}, {38, 1, P::Numerico, nullptr, "ContaDigito"},
    {39, 8, P::Texto, ""}, {47, 30, P::Texto, nullptr, "Cedente"}, {77, 3, P::Numerico, "341"},
    {80, 15, P::Texto, nullptr, "NomeBanco"}, {95, 6, P::Numerico, nullptr, "Data"}, {101, 294, P::Texto, ""},
    {395, 6, P::Numerico, "000001"},
};
const Campos kDetalhe = {
    {1, 1, P::Texto, "1"}, {2, 2, P::Numerico, nullptr, "CodigoInscricao"},
    {4, 14, P::Numerico, nullptr, "NumeroInscricao"}, {18, 4, P::Numerico, nullptr, "Agencia"},
    {22, 2, P::Numerico, "00"}, {24, 5, P::Numerico, nullptr, "Conta"}, {29, 1, P::Texto, nullptr, "ContaDigito"},
    {30, 4, P::Texto, ""}, {34, 4, P::Numerico, "0000"}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 8, P::Numerico, nullptr, "NossoNumero"}, {71, 13, P::Numerico, "0"}, {84, 3, P::Texto, nullptr, "Carteira"},
    {87, 21, P::Texto, ""}, {108, 1, P::Texto, "I"}, {109, 2, P::Numerico, nullptr, "Comando"},
    {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
    {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 3, P::Numerico, "341"}, {143, 5, P::Numerico, "0"},
    {148, 2, P::Numerico, nullptr, "Especie"}, {150, 1, P::Texto, nullptr, "Aceite"},
    {151, 6, P::Numerico, nullptr, "DataDocumento"}, {157, 2, P::Numerico, nullptr, "Instrucao1"},
    {159, 2, P::Numerico, nullptr, "Instrucao2"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
    {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
    {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPF"},
    {235, 30, P::Texto, nullptr, "NomeSacado"}, {265, 10, P::Texto, ""}, {275, 40, P::Texto, nullptr, "Endereco"},
    {315, 12, P::Texto, nullptr, "Bairro"}, {327, 8, P::Numerico, nullptr, "CEP"}, {335, 15, P::Texto, nullptr, "Cidade"},
    {350, 2, P::Texto, nullptr, "UF"}, {352, 40, P::Texto, nullptr, "Mensagem"}, {392, 2, P::Numerico, nullptr, "Dias"},
    {394, 1, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMulta = {
    {1, 1, P::Texto, "2"}, {2, 1, P::Numerico, nullptr, "CodigoMulta"}, {3, 8, P::Numerico, nullptr, "DataMulta"},
    {11, 13, P::Numerico, nullptr, "Multa"}, {24, 371, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kPix = {
    {1, 1, P::Texto, "3"}, {2, 77, P::Texto, nullptr, "Chave"}, {79, 64, P::Texto, nullptr, "TxId"},
    {143, 252, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kEmail = {
    {1, 1, P::Texto, "5"}, {2, 120, P::Texto, nullptr, "Email"}, {122, 2, P::Numerico, nullptr, "TipoAvalista"},
    {124, 14, P::Numerico, nullptr, "CNPJCPFAvalista"}, {138, 40, P::Texto, nullptr, "Endereco"},
    {178, 12, P::Texto, nullptr, "Bairro"}, {190, 8, P::Numerico, nullptr, "CEP"}, {198, 15, P::Texto, nullptr, "Cidade"},
    {213, 2, P::Texto, nullptr, "UF"}, {215, 139, P::Texto, ""}, {354, 6, P::Texto, nullptr, "DataDesconto2"},
    {360, 13, P::Texto, nullptr, "ValorDesconto2"}, {373, 6, P::Texto, nullptr, "DataDesconto3"},
    {379, 13, P::Texto, nullptr, "ValorDesconto3"}, {392, 3, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kDetalhe61 = {
    {1, 2, P::Texto, "61"}, {3, 4, P::Numerico, nullptr, "Agencia"}, {7, 2, P::Numerico, "00"},
    {9, 5, P::Numerico, nullptr, "Conta"}, {14, 1, P::Texto, nullptr, "ContaDigito"}, {15, 3, P::Texto, nullptr, "Carteira"},
    {18, 8, P::Numerico, nullptr, "NossoNumero"}, {26, 1, P::Texto, nullptr, "Digito"}, {27, 1, P::Numerico, "0"},
    {28, 4, P::Texto, "R$"}, {32, 13, P::Numerico, nullptr, "ValorDocumento"}, {45, 10, P::Texto, nullptr, "SeuNumero"},
    {55, 6, P::Numerico, nullptr, "Vencimento"}, {61, 2, P::Numerico, nullptr, "Especie"},
    {63, 1, P::Texto, nullptr, "Aceite"}, {64, 6, P::Numerico, nullptr, "DataDocumento"},
    {70, 2, P::Numerico, nullptr, "TipoSacado"}, {72, 15, P::Numerico, nullptr, "CNPJCPF"},
    {87, 30, P::Texto, nullptr, "NomeSacado"}, {117, 9, P::Texto, ""}, {126, 40, P::Texto, nullptr, "Endereco"},
    {166, 12, P::Texto, nullptr, "Bairro"}, {178, 8, P::Numerico, nullptr, "CEP"}, {186, 15, P::Texto, nullptr, "Cidade"},
    {201, 2, P::Texto, nullptr, "UF"}, {203, 30, P::Texto, nullptr, "NomeAvalista"}, {233, 4, P::Texto, ""},
    {237, 55, P::Texto, nullptr, "LocalPagamento"}, {292, 55, P::Texto, ""}, {347, 2, P::Numerico, "01"},
    {349, 15, P::Numerico, nullptr, "CNPJCPFAvalista"}, {364, 31, P::Texto, ""},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kMensagens62 = {
    {1, 2, P::Texto, "62"}, {3, 69, P::Texto, nullptr, "Linha1"}, {72, 69, P::Texto, nullptr, "Linha2"},
    {141, 69, P::Texto, nullptr, "Linha3"}, {210, 69, P::Texto, nullptr, "Linha4"},
    {279, 69, P::Texto, nullptr, "Linha5"}, {348, 47, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 1, P::Numerico, "0"}, {19, 4, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, ""},
          {24, 7, P::Numerico, "0"}, {31, 5, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, ""},
          {37, 1, P::Texto, nullptr, "ContaDigito"}, {38, 3, P::Texto, nullptr, "Carteira"},
          {41, 8, P::Numerico, nullptr, "NossoNumero"}, {49, 1, P::Numerico, nullptr, "Digito"}, {50, 8, P::Texto, ""},
          {58, 5, P::Numerico, "0"}, {63, 10, P::Texto, nullptr, "NumeroDocumento"}, {73, 5, P::Texto, ""},
          {78, 8, P::Numerico, nullptr, "Vencimento"}, {86, 15, P::Numerico, nullptr, "ValorDocumento"},
          {101, 6, P::Numerico, "0"}, {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, "0"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, "0"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 2, P::Numerico, nullptr, "DiasBaixa"},
          {227, 13, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 30, P::Texto, nullptr, "NomeSacado"}, {64, 10, P::Texto, ""}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"},
          {154, 1, P::Numerico, nullptr, "TipoAvalista"}, {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"},
          {170, 30, P::Texto, nullptr, "NomeAvalista"}, {200, 10, P::Texto, ""}, {210, 3, P::Numerico, "000"},
          {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, "0"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, "0"},
          {43, 8, P::Numerico, nullptr, "DataDesconto3"}, {51, 15, P::Numerico, nullptr, "ValorDesconto3"},
          {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Numerico, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 110, P::Texto, ""}, {200, 16, P::Numerico, "0"},
          {216, 1, P::Texto, ""}, {217, 12, P::Numerico, "0"}, {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "0"},
          {232, 9, P::Texto, ""}});

constexpr const char* kCarteiras61[] = {"102", "103", "107", "172", "173", "196"};

}  // namespace

std::span<const TFiscCampoCNAB> ItauRegistro(char registro) {
  switch (registro) {
    case '0': return kHeader;
    case '1': return kDetalhe;
    case '2': return kMulta;
    case '3': return kPix;
    case '5': return kEmail;
    case 'S': return kDetalhe61;
    case 'M': return kMensagens62;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    default: return {};
  }
}

void TFiscBancoItau::GerarRegistroHeader400(int /*numeroRemessa*/, std::vector<std::string>& remessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::vector<std::string> v{text::OnlyDigits(c.Agencia), c.Conta,
                                   c.ContaDigito.empty() ? "0" : c.ContaDigito.substr(0, 1), c.Nome, Nome,
                                   FormatDateTimePattern(b.Relogio(), "ddmmyy")};
  remessa.push_back(MontarRegistroCNAB(400, kHeader, v));
}

std::string TFiscBancoItau::MontaInstrucoesCNAB400(const TFiscTitulo& t, int registros) {
  if (t.Mensagem.empty()) return {};
  auto linha = [&](size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); };
  const std::vector<std::string> v{linha(0), linha(1), linha(2), linha(3), linha(4), Num(registros + 1)};
  return MontarRegistroCNAB(400, kMensagens62, v);
}

void TFiscBancoItau::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  const std::string comando = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::string especie = DefineEspecieDoc(t);
  const std::string dataMora = regras::DataMoraJuros(t, "ddmmyy");
  const std::string inscricao = DefineCodigoInscricao(t);
  const std::string numeroInscricao = inscricao == "3" || inscricao == "4" ? Doc(a.CNPJCPF) : c.CNPJCPF;
  DefineInstrucoesProtestoBaixa(t);
  DefineDataProtestoNegativacao(t);
  // Folded first, so that the cuts below count characters.
  std::string mensagem;
  for (const std::string& l : t.Mensagem) mensagem += text::Trim(dfe::texto::RetirarAcentos(l)) + " ";
  mensagem = text::Trim(mensagem);
  const std::string avalista = dfe::texto::RetirarAcentos(a.NomeAvalista);
  const std::string i1 = text::Trim(t.Instrucao1);
  const std::string i2 = text::Trim(t.Instrucao2);
  std::string area;
  if (i1 == "94" || i2 == "94")
    area = text::PadRight(Primeiros(mensagem, 30), 40);
  else if (i1 == "93" || i2 == "93")
    area = text::PadRight(Primeiros(mensagem, 30), 30) + "    " + dataMora;
  else
    area = text::PadRight(Primeiros(avalista, 30), 30) + "    " + dataMora;
  const std::string carteira = text::Trim(t.Carteira);
  const bool familia61 =
      std::find_if(std::begin(kCarteiras61), std::end(kCarteiras61), [&](const char* k) { return carteira == k; }) !=
      std::end(kCarteiras61);
  auto sequencia = [&] { return Num(static_cast<int64_t>(remessa.size()) + 1); };

  if (familia61) {
    const std::string campo = MontarCampoNossoNumero(t);
    const std::vector<std::string> v{
        text::OnlyDigits(c.Agencia), text::OnlyDigits(c.Conta), c.ContaDigito, text::PadLeft(t.Carteira, 3, ' '),
        t.NossoNumero, campo.substr(campo.size() - 1), Centavos(t.ValorDocumento), t.SeuNumero,
        regras::Data(t.Vencimento, "ddmmyy"), especie, regras::AceiteRemessa(t), regras::Data(t.DataDocumento, "ddmmyy"),
        DefineTipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado, Juntar({s.Logradouro, s.Numero, s.Complemento}), s.Bairro,
        text::OnlyDigits(s.CEP), s.Cidade, s.UF, a.NomeAvalista, t.LocalPagamento, Doc(a.CNPJCPF), sequencia()};
    remessa.push_back(text::UpperAscii(MontarRegistroCNAB(400, kDetalhe61, v)));
    const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
    if (!mensagens.empty()) remessa.push_back(text::UpperAscii(mensagens));
    return;
  }

  const std::vector<std::string> v{inscricao,
                                   Doc(numeroInscricao),
                                   text::OnlyDigits(c.Agencia),
                                   text::OnlyDigits(c.Conta),
                                   c.ContaDigito,
                                   t.SeuNumero,
                                   t.NossoNumero,
                                   text::PadLeft(carteira, 3, ' '),
                                   comando,
                                   t.NumeroDocumento,
                                   regras::Data(t.Vencimento, "ddmmyy"),
                                   Centavos(t.ValorDocumento),
                                   especie,
                                   regras::AceiteRemessa(t),
                                   regras::Data(t.DataDocumento, "ddmmyy"),
                                   i1,
                                   i2,
                                   Vezes100(t.ValorMoraJuros),
                                   regras::DataDesconto(t, "ddmmyy"),
                                   t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0",
                                   Centavos(t.ValorIOF),
                                   Centavos(t.ValorAbatimento),
                                   DefineTipoSacado(t),
                                   Doc(s.CNPJCPF),
                                   s.NomeSacado,
                                   Juntar({s.Logradouro, s.Numero, s.Complemento}),
                                   s.Bairro,
                                   text::OnlyDigits(s.CEP),
                                   s.Cidade,
                                   s.UF,
                                   area,
                                   DiasProtesto(t),
                                   sequencia()};
  remessa.push_back(text::UpperAscii(MontarRegistroCNAB(400, kDetalhe, v)));
  if (t.PercentualMulta > 0) {
    const std::vector<std::string> m{t.MultaValorFixo ? "1" : "2", regras::Data(t.DataMulta, "ddmmyyyy"),
                                     Vezes100(t.PercentualMulta), sequencia()};
    remessa.push_back(MontarRegistroCNAB(400, kMulta, m));
  }
  if (!c.PIX.Chave.empty()) {
    const std::vector<std::string> p{t.QrCode.txId.empty() ? c.PIX.Chave : "", t.QrCode.txId, sequencia()};
    remessa.push_back(text::UpperAscii(MontarRegistroCNAB(400, kPix, p)));
  }
  if (!s.Email.empty() || !a.CNPJCPF.empty()) {
    const std::vector<std::string> e{
        s.Email, regras::TipoSacadoAvalista(t), Doc(a.CNPJCPF), Juntar({a.Logradouro, a.Numero, a.Complemento}),
        a.Bairro, text::OnlyDigits(a.CEP), a.Cidade, a.UF,
        t.ValorDesconto2 > 0 ? regras::Data(t.DataDesconto2, "ddmmyy") : "",
        t.ValorDesconto2 > 0 ? text::PadLeft(Centavos(t.ValorDesconto2), 13, '0') : "",
        t.ValorDesconto3 > 0 ? regras::Data(t.DataDesconto3, "ddmmyy") : "",
        t.ValorDesconto3 > 0 ? text::PadLeft(Centavos(t.ValorDesconto3), 13, '0') : "", sequencia()};
    remessa.push_back(text::UpperAscii(MontarRegistroCNAB(400, kEmail, e)));
  }
}

void TFiscBancoItau::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  // The width the reading takes comes back afterwards, also on failure.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, TamanhoMaximoNossoNum);
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 77, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || !retorno.back().starts_with("9"))
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");
  const std::string nome = text::Trim(Campo(header, 47, 30));
  const std::string agencia = text::Trim(Campo(header, 27, 4));
  const std::string conta = text::Trim(Campo(header, 33, 5));
  const std::string digito(Campo(header, 38, 1));
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 109, 5)));
  b.DataArquivo = cnab::Data6(header, 95);
  b.DataCreditoLanc = cnab::Data6(header, 114);
  const std::string detalhe = retorno.size() > 2 ? retorno[1] : std::string();
  const bool fisica = Campo(detalhe, 2, 2) == "01";
  const std::string cnpj = text::Trim(fisica ? Campo(detalhe, 7, 11) : Campo(detalhe, 4, 14));
  ValidarDadosRetorno(agencia, conta, cnpj, false);
  TFiscCedente& c = b.Cedente;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  c.Nome = nome;
  c.CNPJCPF = cnpj;
  c.Agencia = agencia;
  c.AgenciaDigito = "0";
  c.Conta = conta;
  c.ContaDigito = digito;

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (l.starts_with("3") && titulo) {
      titulo->QrCode.emv = text::Trim(Campo(l, 2, 390));
      continue;
    }
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    titulo = &t;
    t.SeuNumero = std::string(Campo(l, 38, 25));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    t.Carteira = cnab::NormalizarCarteira(Campo(l, 83, 3), TamanhoCarteira);
    t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(InteiroOuZero(Campo(l, 109, 2))));
    t.Sacado.NomeSacado = std::string(Campo(l, 325, 30));
    const T tipo = t.OcorrenciaOriginal.Tipo;
    auto motivo = [&](std::string_view campo) {
      const std::string m = text::Trim(campo);
      const int64_t numero = InteiroOuZero(m);
      if (numero == 0) return;
      t.MotivoRejeicaoComando.push_back(m);
      t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(tipo, static_cast<int>(numero)));
    };
    if (tipo == T::toRetornoAlegacaoDoSacado || tipo == T::toRetornoInstrucaoCancelada ||
        tipo == T::toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente) {
      motivo(Campo(l, 302, 4));
    } else {
      for (size_t p = 378; p <= 384; p += 2) motivo(Campo(l, p, 2));
    }
    t.DataOcorrencia = cnab::Data6(l, 111);
    t.EspecieDoc = CodigoEspecieToEspecieDoc(static_cast<int>(InteiroOuZero(Campo(l, 174, 2))));
    t.Vencimento = cnab::Data6(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorIOF = cnab::Valor(l, 215, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorOutrosCreditos = cnab::Valor(l, 280, 13, n);
    t.ValorRecebido = cnab::Valor(l, 254, 13, n);
    const std::string nosso = text::OnlyDigits(DefineNossoNumeroRetorno(l));
    t.NossoNumero = text::PadLeft(nosso, static_cast<size_t>(TamanhoMaximoNossoNum), '0');
    t.ValorDespesaCobranca = cnab::Valor(l, 176, 13, n);
    t.CodigoLiquidacao = std::string(Campo(l, 393, 2));
    t.CodigoLiquidacaoDescricao = CodigoLiquidacao_Descricao(t.CodigoLiquidacao);
    const std::string bancoLiq = text::Trim(Campo(l, 166, 3));
    t.Liquidacao.Banco = !bancoLiq.empty() && text::AllDigits(bancoLiq) ? std::stoi(bancoLiq) : -1;
    t.Liquidacao.Agencia = std::string(Campo(l, 169, 4));
    t.Liquidacao.Origem.clear();
    if (InteiroOuZero(Campo(l, 296, 6)) != 0) t.DataCredito = cnab::Data6(l, 296);
    if (InteiroOuZero(Campo(l, 111, 6)) != 0) t.DataBaixa = cnab::Data6(l, 111);
  }
}

void TFiscBancoItau::LerRetorno240(const std::vector<std::string>& retorno) {
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, TamanhoMaximoNossoNum);
  TFiscBancoClass::LerRetorno240(retorno);
}

std::string TFiscBancoItau::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  ++QtdRegsCobranca;
  TipoOcorrenciaRemessa = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  DefineDataProtestoNegativacao(t);
  VlrRegsCobranca += static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  std::string texto;
  auto segmento = [&](const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{Num(Numero), Num(++QtdRegsLote), TipoOcorrenciaRemessa};
    v.insert(v.end(), resto);
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  segmento(kSegmentoP,
           {text::OnlyDigits(c.Agencia), text::OnlyDigits(c.Conta), c.ContaDigito,
            text::PadLeft(text::Trim(t.Carteira), 3, ' '), t.NossoNumero, CalcularDigitoVerificador(t),
            t.NumeroDocumento, regras::Data(t.Vencimento, "ddmmyyyy"), Centavos(t.ValorDocumento), DefineEspecieDoc(t),
            regras::AceiteRemessa(t), regras::Data(t.DataDocumento, "ddmmyyyy"), regras::DataMoraJuros(t, "ddmmyyyy"),
            t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0", regras::DataDesconto(t, "ddmmyyyy"),
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
            t.SeuNumero, regras::CodigoProtesto(t), DiasProtesto(t), baixa ? "1" : "0",
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "00"});
  // The CEP goes out as its digits (a hyphen cut into the field would send
  // another CEP).
  segmento(kSegmentoQ, {DefineTipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado,
                        Juntar({s.Logradouro, s.Numero, s.Complemento}), s.Bairro, text::OnlyDigits(s.CEP), s.Cidade,
                        s.UF, regras::TipoSacadoAvalista(t), a.CNPJCPF, a.NomeAvalista});
  const std::string& cmd = TipoOcorrenciaRemessa;
  if ((cmd == "01" || cmd == "49" || cmd == "31") &&
      (t.ValorDesconto2 > 0 || t.ValorDesconto3 > 0 || t.PercentualMulta > 0)) {
    const bool multa = t.PercentualMulta > 0;
    segmento(kSegmentoR, {t.ValorDesconto2 > 0 ? regras::Data(t.DataDesconto2, "ddmmyyyy") : "0",
                          Centavos(t.ValorDesconto2),
                          t.ValorDesconto3 > 0 ? regras::Data(t.DataDesconto3, "ddmmyyyy") : "0",
                          Centavos(t.ValorDesconto3), !multa ? "0" : t.MultaValorFixo ? "1" : "2",
                          // A fine without a date goes out as no date, never as day zero.
                          multa ? regras::Data(t.DataMulta, "ddmmyyyy") : "0",
                          multa ? Vezes100(t.PercentualMulta) : "0"});
  }
  return texto;
}

std::string TFiscBancoItau::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  // The base trailer reports the counters and sets them back to zero.
  return TFiscBancoClass::GerarRegistroTrailler240(remessa);
}

}  // namespace quinvo::boleto
