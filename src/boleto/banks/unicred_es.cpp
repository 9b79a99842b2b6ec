// Unicred do Brasil: identity, numbering, code tables, CNAB 400 and 240
// remittances and returns.
#include "boleto/banks/unicred_es.h"

#include <cmath>

#include "boleto/banks/layout_rules.h"
#include "boleto/banks/notary_reasons.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_reasons.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using T = TFiscTipoOcorrencia;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return regras::Data(d, "ddmmyy"); }
std::string D8(TFiscData d) { return regras::Data(d, "ddmmyyyy"); }
constexpr const char* kTraco = " \xE2\x80\x93 ";  // an en dash between blanks

struct TFiscOcorrenciaES {
  int codigo;
  T tipo;
  const char* descricao;
};
constexpr TFiscOcorrenciaES kOcorrencias[] = {
    {1, T::toRetornoLiquidadoEmCartorio, "01-Título Protestado Pago em Cartório"},
    {2, T::toRetornoRegistroConfirmado, "02-Instrução Confirmada"},
    {3, T::toRetornoInstrucaoRejeitada, "03-Instrução Rejeitada"},
    {4, T::toRetornoSustadoJudicial, "04-Título protestado sustado judicialmente"},
    {6, T::toRetornoLiquidado, "06-Liquidação Normal"},
    {7, T::toRetornoLiquidadoEmCartorioEmCondicionalComChequeDoDevedor,
     "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor"},
    {8, T::toRetornoProtestoSustadoDefinitivo, "08-Título Protestado Sustado Judicialmente em Definitivo"},
    {9, T::toRetornoLiquidadoTituloDescontado, "09-Liquidação de Título Descontado"},
    {10, T::toRetornoProtestado, "10-Protesto Solicitado"},
    {11, T::toRetornoProtestadoEmCartorio, "11-Protesto em Cartório"},
    {12, T::toRetornoSustacaoSolicitada, "12-Sustação Solicitada"},
    {13, T::toRetornoTituloDescontado, "13-Título Utilizado Como Garantia em Operação de Desconto"},
    {14, T::toRetornoTituloDescontavel, "14-Título Com Desistência de Garantia em Operação de Desconto"},
};

struct TFiscComandoES {
  T tipo;
  const char* c240;
  const char* c400;
};
constexpr TFiscComandoES kComandos[] = {
    {T::toRemessaBaixar, "02", "02"},
    {T::toRemessaConcederAbatimento, "04", "04"},
    {T::toRemessaCancelarAbatimento, "05", "05"},
    {T::toRemessaAlterarVencimento, "06", "06"},
    {T::toRemessaProtestar, "09", "09"},
    {T::toRemessaCancelarInstrucaoProtestoBaixa, "25", "01"},
    {T::toRemessaCancelarInstrucaoProtesto, "11", "01"},
    {T::toRemessaAlterarControleParticipante, "22", "01"},
    {T::toRemessaAlterarSeuNumero, "01", "22"},
    {T::toRemessaAlterarDadosPagador, "23", "23"},
    {T::toRemessaSustarProtestoBaixarTitulo, "01", "25"},
    {T::toRemessaSustarProtestoManterCarteira, "01", "11"},
    {T::toRemessaProtestoAutomatico, "01", "26"},
    {T::toRemessaAlterarStatusDesconto, "01", "40"},
};

struct TFiscCodigoTexto {
  int codigo;
  T tipo;
  const char* texto;
};
// Remittance codes read back, with the text describing them.
constexpr TFiscCodigoTexto kRemessa[] = {
    {2, T::toRemessaBaixar, "02-Pedido de Baixa"},
    {4, T::toRemessaConcederAbatimento, "04-Concessão de Abatimento"},
    {5, T::toRemessaCancelarAbatimento, "05-Cancelamento de Abatimento concedido"},
    {6, T::toRemessaAlterarVencimento, "06-Alteração de vencimento"},
    {9, T::toRemessaProtestar, "09-Pedido de protesto"},
    {11, T::toRemessaSustarProtestoManterCarteira, "11-Sustar protesto e manter em carteira"},
    {22, T::toRemessaAlterarSeuNumero, "22-Alteração do seu número"},
    {23, T::toRemessaAlterarDadosPagador, "23-Alteração de dados do pagador"},
    {25, T::toRemessaSustarProtestoBaixarTitulo, "25-Sustar protesto e baixar título"},
    {26, T::toRemessaProtestoAutomatico, "26-Protesto automático"},
    {40, T::toRemessaAlterarStatusDesconto, "40-Alteração de status desconto"},
};

struct TFiscTexto {
  int codigo;
  const char* texto;
};
constexpr TFiscTexto kInstrucaoOrigem[] = {
    {0, "00 \xE2\x80\x93 Sem Tipo de Instrução Origem a informar"},
    {1, "01 - Remessa"},
    {2, "02 - Pedido de Baixa"},
    {4, "04 - Concessão de Abatimento"},
    {5, "05 - Cancelamento de Abatimento"},
    {6, "06 - Alteração de vencimento"},
    {8, "08 - Alteração de Seu Número"},
    {9, "09 \xE2\x80\x93 Protestar"},
    {10, "10 - Baixa por Decurso de Prazo \xE2\x80\x93 Solicitação CIP"},
    {11, "11 - Sustar Protesto e Manter em Carteira"},
    {25, "25 - Sustar Protesto e Baixar Título"},
    {26, "26 \xE2\x80\x93 Protesto automático"},
    {31, "31 - Alteração de outros dados (Alteração de dados do pagador)"},
    {40, "40 - Alteração de Carteira"},
};
constexpr TFiscTexto kCanais[] = {
    {0, "000 Sem informação relevante"}, {161, "161 Internet Banking"}, {162, "162 ATM"},
    {163, "163 Caixa"},                  {164, "164 Retaguarda"},      {165, "165 Monitor de TED"},
    {166, "166 Compe"},                  {167, "167 DDA"},             {168, "168 Banco Correspondente"},
    {190, "190 Lotérica"},               {234, "234 Agendamento"},     {268, "268 Mobile"},
    {308, "308 Cartório"},               {333, "333 Pix"},
};

// Movement complements keyed by number: the bank's wording where it has
// its own; the other FEBRABAN keys read the FEBRABAN text, 101 to 170 the
// notary office's reasons 1 to 70.
constexpr int kComplementosFebraban[] = {1,  4,  5,  6,  7,  8,  9,  10, 12, 15, 16, 17, 18, 20,
                                         24, 25, 26, 27, 28, 29, 30, 33, 34, 37, 38, 39, 40, 41,
                                         45, 46, 47, 48, 52, 57, 58, 59, 60, 63, 79, 80, 86};
constexpr TFiscTexto kComplementosProprios[] = {
    {37, "37 - Código para Protesto Inválido; (Protesto via SGR, não é CRA)"},
    {41, "41 - Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto ou Instrução de Protesto não "
         "confirmada pelo cartório"},
    {169, "169 - Código de irregularidade não informado pelo cartório"},
    {170, "170 - Dados do Cedente em branco ou inválido"},
};
struct TFiscComplementoAlfa {
  const char* chave;
  const char* texto;
};
constexpr TFiscComplementoAlfa kComplementosAlfa[] = {
    {"A5", "A5 - Título Liquidado"},
    {"C0", "C0 \xE2\x80\x93 Sistema Intermitente \xE2\x80\x93 Entre em contato com sua Cooperativa"},
    {"C10", "C10 - Protesto: Título precisa estar em Aberto"},
    {"E25", "E25 - Modelo de calculo invalido para titulo com pagamentos parciais"},
};

// ---- records ----------------------------------------------------------------

const Campos kDetalhe400 = {
    {1, 1, P::Numerico, "1"}, {2, 5, P::Numerico, nullptr, "Agencia"}, {7, 1, P::Texto, nullptr, "AgenciaDigito"},
    {8, 12, P::Numerico, nullptr, "Conta"}, {20, 1, P::Texto, nullptr, "ContaDigito"}, {21, 1, P::Numerico, "0"},
    {22, 3, P::Numerico, nullptr, "Carteira"}, {25, 13, P::Numerico, "0"}, {38, 25, P::Texto, nullptr, "SeuNumero"},
    {63, 3, P::Numerico, "136"}, {66, 2, P::Numerico, "00"}, {68, 25, P::Texto, ""}, {93, 1, P::Numerico, "0"},
    {94, 1, P::Numerico, nullptr, "CodigoMulta"}, {95, 10, P::Numerico, nullptr, "Multa"},
    {105, 1, P::Numerico, nullptr, "CodigoMora"}, {106, 1, P::Texto, "N"}, {107, 1, P::Texto, nullptr, "Caucionada"},
    {108, 1, P::Texto, ""}, {109, 2, P::Numerico, nullptr, "Movimento"}, {111, 10, P::Texto, nullptr, "SeuNumero2"},
    {121, 6, P::Numerico, nullptr, "Vencimento"}, {127, 13, P::Numerico, nullptr, "ValorDocumento"},
    {140, 3, P::Numerico, "000"}, {143, 5, P::Numerico, "00000"}, {148, 2, P::Numerico, "00"},
    {150, 1, P::Numerico, nullptr, "CodigoDesconto"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
    {157, 1, P::Numerico, "0"}, {158, 1, P::Numerico, nullptr, "CodigoProtesto"},
    {159, 2, P::Numerico, nullptr, "DiasProtesto"}, {161, 13, P::Numerico, nullptr, "ValorMora"},
    {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "DescontoAntDia"},
    {193, 11, P::Numerico, nullptr, "NossoNumero"}, {204, 2, P::Numerico, "00"},
    {206, 13, P::Numerico, nullptr, "ValorAbatimento"}, {219, 2, P::Numerico, nullptr, "TipoSacado"},
    {221, 14, P::Numerico, nullptr, "CNPJCPFSacado"}, {235, 40, P::Texto, nullptr, "NomeSacado"},
    {275, 40, P::Texto, nullptr, "Endereco"}, {315, 12, P::Texto, nullptr, "Bairro"},
    {327, 8, P::Texto, nullptr, "CEP"}, {335, 20, P::Texto, nullptr, "Cidade"}, {355, 2, P::Texto, nullptr, "UF"},
    {357, 38, P::Texto, ""}, {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, "136"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"}, {9, 9, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 14, P::Numerico, nullptr, "CNPJCPF"}, {33, 20, P::Texto, ""},
    {53, 5, P::Numerico, nullptr, "Agencia"}, {58, 1, P::Numerico, nullptr, "AgenciaDigito"},
    {59, 14, P::Numerico, nullptr, "CodigoCedente"}, {73, 30, P::Texto, nullptr, "Cedente"},
    {103, 30, P::Texto, nullptr, "NomeBanco"}, {133, 10, P::Texto, ""}, {143, 1, P::Numerico, "1"},
    {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Numerico, nullptr, "Hora"},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "Versao"},
    {167, 5, P::Numerico, nullptr, "Densidade"}, {172, 3, P::Numerico, "000"},
    {175, 17, P::Texto, "REMESSA-PRODUCAO"}, {192, 49, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, "136"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"}, {9, 1, P::Texto, "R"},
    {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""}, {14, 3, P::Numerico, nullptr, "VersaoLote"},
    {17, 1, P::Texto, ""}, {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
    {34, 20, P::Texto, ""}, {54, 5, P::Numerico, nullptr, "Agencia"}, {59, 1, P::Numerico, nullptr, "AgenciaDigito"},
    {60, 13, P::Numerico, nullptr, "Conta"}, {73, 1, P::Numerico, nullptr, "ContaDigito"},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 80, P::Texto, ""}, {184, 8, P::Numerico, nullptr, "NumeroRemessa"},
    {192, 8, P::Numerico, nullptr, "Data"}, {200, 8, P::Numerico, "00000000"}, {208, 2, P::Numerico, "00"},
    {210, 31, P::Texto, ""},
};

std::string Digito1(const std::string& s) { return s.empty() ? "0" : s.substr(0, 1); }
TFiscData Data6SeHouver(std::string_view l, size_t inicio) {
  return regras::InteiroOu(Campo(l, inicio, 6), 0) > 0 ? cnab::Data6(l, inicio) : 0;
}

}  // namespace

std::span<const TFiscCampoCNAB> UnicredESRegistro400(char registro) {
  return registro == '1' ? std::span<const TFiscCampoCNAB>(kDetalhe400) : std::span<const TFiscCampoCNAB>();
}
std::span<const TFiscCampoCNAB> UnicredESRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    default: return UnicredRSRegistro240(registro);
  }
}

TFiscBancoUnicredES::TFiscBancoUnicredES(TFiscBanco* owner) : TFiscBancoUnicredRS(owner) {
  Digito = 8;
  Nome = "UNICRED DO BRASIL";
  Numero = 136;
  TamanhoMaximoNossoNum = 10;
  TamanhoAgencia = 4;
  TamanhoConta = 10;
  TamanhoCarteira = 2;
  CodParametroMovimento = "000";
  CodigosMoraAceitos = "125";
  ModuloMultiplicadorFinal = 9;
  LayoutVersaoLote = 44;
  LayoutVersaoArquivo = 85;
}

std::string TFiscBancoUnicredES::MontarDoctoDigitoVerificador(const TFiscTitulo& titulo) { return titulo.NossoNumero; }
std::string TFiscBancoUnicredES::MontarCampoNossoNumero(const TFiscTitulo& titulo) {
  return titulo.NossoNumero + "-" + CalcularDigitoVerificador(titulo);
}

std::string TFiscBancoUnicredES::DefineCodigoProtesto(const TFiscTitulo& titulo) const {
  switch (titulo.CodigoNegativacao) {
    case TFiscCodigoNegativacao::cnProtestarCorrido: return "1";
    case TFiscCodigoNegativacao::cnProtestarUteis: return "2";
    case TFiscCodigoNegativacao::cnNaoProtestar: return "3";
    case TFiscCodigoNegativacao::cnNegativar: return "4";
    case TFiscCodigoNegativacao::cnNegativarUteis: return "5";
    case TFiscCodigoNegativacao::cnNaoNegativar: return "6";
    default: return "0";
  }
}

std::string TFiscBancoUnicredES::DefineCaucionada(const TFiscTitulo& titulo) const {
  if (Numero != 136 || LayoutVersaoArquivo != 85) return " ";
  if (titulo.EspecieDoc == "31" || titulo.EspecieDoc == "CC") return "N";
  return titulo.CaracTitulo == TFiscCaracTitulo::tcCaucionada ? "S" : "N";
}
std::string TFiscBancoUnicredES::CodigoDescontoToCod(TFiscCodigoDesconto codigo) {
  return codigo == TFiscCodigoDesconto::cdValorFixo ? "1" : "0";
}
std::string TFiscBancoUnicredES::CodigoMoraJurosToCod(TFiscCodigoJuros codigo, double valor) {
  if (valor == 0) return "5";
  switch (codigo) {
    case TFiscCodigoJuros::cjValorDia: return "1";
    case TFiscCodigoJuros::cjTaxaMensal: return "2";
    case TFiscCodigoJuros::cjValorMensal: return "3";
    case TFiscCodigoJuros::cjTaxaDiaria: return "4";
    default: return "5";
  }
}
std::string TFiscBancoUnicredES::CodigoMultaToCod(TFiscCodigoMulta codigo) {
  switch (codigo) {
    case TFiscCodigoMulta::cmValorFixo: return "1";
    case TFiscCodigoMulta::cmPercentual: return "2";
    default: return "3";
  }
}

// ---- code tables ----------------------------------------------------------

TFiscTipoOcorrencia TFiscBancoUnicredES::CodOcorrenciaToTipo(int codigo) {
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.tipo;
  return T::toRetornoOutrasOcorrencias;
}
std::string TFiscBancoUnicredES::TipoOcorrenciaToCod(TFiscTipoOcorrencia tipo) {
  for (const auto& o : kOcorrencias)
    if (o.tipo == tipo) return Dois(o.codigo);
  return "02";
}
std::string TFiscBancoUnicredES::TipoOcorrenciaToDescricao(TFiscTipoOcorrencia tipo) {
  const int remessa = std::stoi(TipoOcorrenciaToCodRemessa(tipo));
  for (const auto& r : kRemessa)
    if (r.codigo == remessa) return r.texto;
  const int codigo = std::stoi(TipoOcorrenciaToCod(tipo));
  for (const auto& o : kOcorrencias)
    if (o.codigo == codigo) return o.descricao;
  return {};
}
TFiscTipoOcorrencia TFiscBancoUnicredES::CodOcorrenciaToTipoRemessa(int codigo) {
  for (const auto& r : kRemessa)
    if (r.codigo == codigo) return r.tipo;
  return T::toRemessaRegistrar;
}
std::string TFiscBancoUnicredES::TipoOcorrenciaToCodRemessa(TFiscTipoOcorrencia tipo) {
  const bool c240 = Boleto().LayoutRemessa == TFiscLayoutRemessa::c240;
  for (const auto& c : kComandos)
    if (c.tipo == tipo) return c240 ? c.c240 : c.c400;
  return "01";
}
std::string TFiscBancoUnicredES::CodMotivoRejeicaoToDescricao(TFiscTipoOcorrencia, int motivo) {
  for (const auto& i : kInstrucaoOrigem)
    if (i.codigo == motivo) return i.texto;
  return std::string("XX") + kTraco + "Evento Não Mapeado";
}

std::string TFiscBancoUnicredES::CodComplementoMovimento(const std::string& codigo) const {
  if (codigo == "00") return "00 - Sem Complemento a informar";
  if (text::AllDigits(codigo) && codigo.size() <= 9) {
    const int n = std::stoi(codigo);
    if (n < 1) return {};
    for (const auto& p : kComplementosProprios)
      if (p.codigo == n) return p.texto;
    if (n >= 101 && n <= 170)
      if (const char* t = MotivoDevolucaoCartorio(n - 100)) return std::to_string(n) + " - " + t;
    for (int f : kComplementosFebraban) {
      if (f != n) continue;
      const auto& febraban = MotivosRejeicaoCNAB240();
      const auto it = febraban.find(n);
      return it == febraban.end() ? std::string() : Dois(n) + " - " + it->second;
    }
    return {};
  }
  for (const auto& a : kComplementosAlfa)
    if (codigo == a.chave) return a.texto;
  return {};
}

std::string TFiscBancoUnicredES::CodigoLiquidacaoDescricao(int codigo) const {
  for (const auto& c : kCanais)
    if (c.codigo == codigo) return c.texto;
  return {};
}

// ---- CNAB 400 ---------------------------------------------------------------

std::string TFiscBancoUnicredES::NomeCabecalho() const { return LayoutVersaoLote == 944 ? "UNICRED" : Nome; }

void TFiscBancoUnicredES::GerarRegistroHeader400(int numeroRemessa, std::vector<std::string>& remessa) {
  const std::string nome = Nome;
  struct TFiscDevolverNome {
    std::string& campo;
    std::string valor;
    ~TFiscDevolverNome() { campo = valor; }
  } devolver{Nome, nome};
  Nome = NomeCabecalho();
  TFiscBancoClass::GerarRegistroHeader400(numeroRemessa, remessa);
}

void TFiscBancoUnicredES::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  const TFiscSacado& s = t.Sacado;
  if (t.MultaValorFixo) t.CodigoMulta = TFiscCodigoMulta::cmValorFixo;
  const std::string codigoMulta = t.PercentualMulta > 0 ? CodigoMultaToCod(t.CodigoMulta) : "3";
  const std::string multa = t.PercentualMulta > 0 ? ValorMulta240(t, codigoMulta, true) : "0";
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto >= 1;
  const std::vector<std::string> v{
      regras::SemZerosAEsquerda(c.Agencia), c.AgenciaDigito,
      text::FitLeft(regras::SemZerosAEsquerda(c.Conta), 7, '0'), c.ContaDigito, regras::SemZerosAEsquerda(t.Carteira),
      t.SeuNumero, codigoMulta, multa, CodigoMoraJurosToCod(t.CodigoMoraJuros, t.ValorMoraJuros), DefineCaucionada(t),
      movimento, t.SeuNumero, D6(t.Vencimento), Centavos(t.ValorDocumento), CodigoDescontoToCod(t.CodigoDesconto),
      D6(t.DataDocumento), protesto ? DefineCodigoProtesto(t) : "3", protesto ? Num(t.DiasDeProtesto) : "00",
      Vezes100(t.ValorMoraJuros), t.DataDesconto >= DataBoleto(2000, 1, 1) ? D6(t.DataDesconto) : "000000",
      Centavos(t.ValorDescontoAntDia), DefineNossoNumeroEDigito(t), movimento == "04" ? Centavos(t.ValorAbatimento) : "0",
      regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado, s.Logradouro + " " + s.Numero, s.Bairro, s.CEP, s.Cidade,
      s.UF, Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(MontarRegistroCNAB(400, kDetalhe400, v));
}

void TFiscBancoUnicredES::LerRetorno400(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 77, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  TFiscCedente& c = b.Cedente;
  const std::string codigo = text::Trim(Campo(header, 108, 14));
  if (!b.LeCedenteRetorno && codigo != text::PadLeft(c.CodigoCedente, 14, '0'))
    throw EFiscBoleto("Código da Empresa do arquivo inválido");
  const std::string primeira = retorno.size() > 2 ? retorno[1] : std::string();
  const std::string agencia = text::Trim(Campo(primeira, 18, 4));
  const std::string conta = text::Trim(Campo(primeira, 23, 8));
  if (!primeira.empty()) ValidarDadosRetorno(agencia, conta, {}, false);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 101, 7), 0));
  if (const TFiscData d = Data6SeHouver(header, 95)) b.DataArquivo = d;
  if (!primeira.empty()) {
    const bool fisica = Campo(primeira, 2, 2) == "01";
    c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
    if (b.LeCedenteRetorno) {
      c.Nome = text::Trim(Campo(header, 47, 30));
      try {
        c.SetCNPJCPF(std::string(fisica ? Campo(primeira, 7, 11) : Campo(primeira, 4, 14)));
      } catch (const quinvo::Exception&) {
        // a number the validator refuses is left out
      }
      c.SetAgencia(agencia);
      c.AgenciaDigito = std::string(Campo(primeira, 22, 1));
      c.SetConta(conta);
      c.ContaDigito = std::string(Campo(primeira, 31, 1));
    }
  }
  b.ListadeBoletos().clear();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 17);
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    if (!l.starts_with("1")) continue;
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.SeuNumero = std::string(Campo(l, 280, 26));
    t.NumeroDocumento = std::string(Campo(l, 117, 10));
    const std::string origem(Campo(l, 327, 2));
    const int64_t o = regras::InteiroOu(origem, -1);
    if (o < 0 || o == 0 || o == 1 || o == 6 || o == 7 || o == 9 || o == 13 || o == 14)
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 109, 2), 0)));
    else
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipoRemessa(static_cast<int>(o));
    for (size_t p = 319; p <= 325; p += 2) {
      std::string complemento(Campo(l, p, 2));
      if (text::Trim(complemento).empty()) complemento = "00";
      t.MotivoRejeicaoComando.push_back(complemento);
      if (complemento != "00") t.DescricaoMotivoRejeicaoComando.push_back(CodComplementoMovimento(complemento));
    }
    t.DataOcorrencia = Data6SeHouver(l, 111);
    t.Vencimento = Data6SeHouver(l, 147);
    t.ValorDocumento = cnab::Valor(l, 153, 13, n);
    t.ValorAbatimento = cnab::Valor(l, 228, 13, n);
    t.ValorDesconto = cnab::Valor(l, 241, 13, n);
    t.ValorMoraJuros = static_cast<double>(cnab::Valor(l, 267, 13, n)) / kMoedaUnidade;
    t.ValorRecebido = cnab::Valor(l, 306, 13, n);
    t.ValorPago = cnab::Valor(l, 254, 13, n);
    regras::NaLinha(n, [&] { t.SetNossoNumero(std::string(Campo(l, 46, b.LerNossoNumeroCompleto ? 17 : 16))); });
    t.ValorDespesaCobranca = cnab::Valor(l, 182, 7, n);
    t.Liquidacao.Banco = static_cast<int>(regras::InteiroOu(Campo(l, 166, 3), -1));
    t.Liquidacao.Agencia = std::string(Campo(l, 169, 4));
    t.Liquidacao.Origem.clear();
    t.DataCredito = Data6SeHouver(l, 176);
  }
}

// ---- CNAB 240 ---------------------------------------------------------------

std::string TFiscBancoUnicredES::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  TFiscCedente& c = b.Cedente;
  if (c.ContaDigito.size() > 1 && text::IsBlank(c.DigitoVerificadorAgenciaConta))
    c.DigitoVerificadorAgenciaConta = c.ContaDigito.substr(c.ContaDigito.size() - 1);
  const std::string inscricao = c.TipoInscricao == TFiscPessoa::pFisica ? "1" : "2";
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  const std::vector<std::string> arquivo{inscricao,
                                         Doc(c.CNPJCPF),
                                         text::OnlyDigits(c.Agencia),
                                         Digito1(c.AgenciaDigito),
                                         text::Trim(c.CodigoCedente),
                                         c.Nome,
                                         NomeCabecalho(),
                                         data,
                                         FormatDateTimePattern(b.Relogio(), "hhnnss"),
                                         Num(numeroRemessa),
                                         Num(LayoutVersaoArquivo),
                                         DensidadeGravacao};
  const std::vector<std::string> lote{Num(LayoutVersaoLote % 100 == 44 ? 44 : LayoutVersaoLote),
                                      inscricao,
                                      Doc(c.CNPJCPF),
                                      c.Agencia,
                                      Digito1(c.AgenciaDigito),
                                      c.Conta,
                                      Digito1(c.ContaDigito),
                                      c.Nome,
                                      Num(numeroRemessa),
                                      data};
  return MontarRegistroCNAB(240, kHeaderArquivo, arquivo) + "\r\n" + MontarRegistroCNAB(240, kHeaderLote, lote);
}

std::string TFiscBancoUnicredES::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string protesto = DefineCodigoProtesto(t);
  std::string dias = "00";
  if (protesto == "1" || protesto == "2") {
    if (t.DiasDeProtesto < 1) throw EFiscBoleto("Informar a propriedade DiasDeProtesto !");
    dias = Num(t.DiasDeProtesto);
  } else if (protesto == "4" || protesto == "5") {
    if (t.DiasDeNegativacao < 1) throw EFiscBoleto("Informar a propriedade DiasDeNegativacao !");
    dias = Num(t.DiasDeNegativacao);
  }
  const int base = 3 * PosicaoNaLista(t);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  std::vector<std::string> registros;
  auto segmento = [&](char letra, int numero, std::vector<std::string> resto) {
    std::vector<std::string> v{"136", Num(base + numero), movimento};
    v.insert(v.end(), resto.begin(), resto.end());
    registros.push_back(MontarRegistroCNAB(240, UnicredRSRegistro240(letra), v));
  };
  // A company in Santa Catarina sends the first ten characters of the
  // document number, right-aligned; the title keeps its own number.
  std::string documento = t.NumeroDocumento;
  if (c.UF == "SC") documento = text::PadLeft(documento.substr(0, std::min<size_t>(10, documento.size())), 15, ' ');
  const std::string codigoMora = DefineCodigoMoraJuros(t);
  segmento('P', 1,
           {c.Agencia, c.AgenciaDigito, c.Conta, c.ContaDigito, text::PadRight(DefineNossoNumeroEDigito(t), 11, '0'),
            regras::SemZerosAEsquerda(t.Carteira), documento, D8(t.Vencimento), Centavos(t.ValorDocumento),
            DefineCaucionada(t), t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", D8(t.DataDocumento), codigoMora,
            t.ValorMoraJuros > 0 && codigoMora != "5" ? Vezes100(t.ValorMoraJuros) : "0", DefineCodigoDesconto(t),
            t.ValorDesconto > 0 && t.DataDesconto > 0 ? D8(t.DataDesconto) : "00000000",
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorAbatimento), t.SeuNumero, protesto,
            dias});
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  segmento('Q', 2,
           {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
            s.Logradouro + " " + s.Numero + " " + s.Complemento, s.Bairro, text::OnlyDigits(s.CEP), s.Cidade, s.UF,
            a.Pessoa == TFiscPessoa::pJuridica ? "2" : a.CNPJCPF.empty() ? "0" : "1", Doc(a.CNPJCPF), a.NomeAvalista});
  if (t.PercentualMulta > 0) {
    const std::string codigo = DefineCodigoMulta(t);
    segmento('R', 3, {codigo, ValorMulta240(t, codigo, true)});
  }
  return regras::Linhas(registros);
}

void TFiscBancoUnicredES::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  if (regras::InteiroOu(Campo(header, 1, 3), -1) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do " + Nome);
  b.LayoutRemessa = TFiscLayoutRemessa::c240;
  b.DataArquivo = cnab::Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(regras::InteiroOu(Campo(header, 158, 6), 0));
  const std::string documento(Campo(header, 18, 1) == "1" ? Campo(header, 22, 11) : Campo(header, 19, 14));
  ValidarDadosRetorno({}, {}, Doc(documento), false);
  TFiscCedente& c = b.Cedente;
  if (b.LeCedenteRetorno) {
    c.Nome = text::Trim(Campo(header, 73, 30));
    regras::NaLinha(1, [&] { c.SetCNPJCPF(documento); });
    c.Convenio = text::Trim(Campo(header, 33, 20));
    c.SetAgencia(text::Trim(Campo(header, 53, 5)));
    c.AgenciaDigito = text::Trim(Campo(header, 58, 1));
    if (!c.CodigoCedente.empty()) {
      c.CodigoCedente = text::Trim(Campo(header, 59, 14));
    } else {
      c.SetConta(text::Trim(Campo(header, 59, 12)));
      c.ContaDigito = text::Trim(Campo(header, 71, 1));
    }
    c.TipoInscricao = Campo(header, 18, 1) == "1" ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;
  }
  b.ListadeBoletos().clear();
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, 19);
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    if (Campo(l, 8, 1) != "3") continue;
    const size_t n = i + 1;
    if (Campo(l, 14, 1) == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      t.SeuNumero = text::Trim(Campo(l, 59, 15));
      t.NumeroDocumento = t.SeuNumero;
      regras::NaLinha(n, [&] {
        t.SetCarteira(std::string(Campo(l, 39, 2)));
        t.SetNossoNumero(std::string(Campo(l, 39, 19)));
      });
      t.Vencimento = cnab::Data8(l, 74);
      t.ValorDocumento = cnab::Valor(l, 82, 15, n);
      t.ValorDespesaCobranca = cnab::Valor(l, 199, 15, n);
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(static_cast<int>(regras::InteiroOu(Campo(l, 16, 2), 0)));
      const std::string complemento = text::Trim(Campo(l, 214, 8));
      t.MotivoRejeicaoComando.push_back(complemento);
      t.DescricaoMotivoRejeicaoComando.push_back(CodComplementoMovimento(complemento));
    } else if (titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 78, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      if (const TFiscData d = cnab::Data8(l, 138)) titulo->DataOcorrencia = d;
      if (const TFiscData d = cnab::Data8(l, 146)) titulo->DataCredito = d;
      titulo->CodigoLiquidacao = std::string(Campo(l, 108, 3));
      titulo->CodigoLiquidacaoDescricao =
          CodigoLiquidacaoDescricao(static_cast<int>(regras::InteiroOu(titulo->CodigoLiquidacao, -1)));
      titulo->ValorOutrasDespesas = 0;
    }
  }
}

}  // namespace quinvo::boleto
