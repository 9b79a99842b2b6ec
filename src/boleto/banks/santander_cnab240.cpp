// Santander CNAB 240: file and batch headers, segments P, Q, R, Y-03 and S
// per title, the trailers, and the return reader (segments T, U and Y-03).
#include <cmath>

#include "boleto/banks/santander.h"
#include "boleto/core/banco.h"
#include "boleto/core/boleto.h"
#include "boleto/core/cnab_fields.h"
#include "boleto/core/cnab_writing.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

using P = TFiscPictureCNAB;
using Campos = std::vector<TFiscCampoCNAB>;
using cnab::Campo;
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;
using cnab::Data8;
using cnab::InteiroOuZero;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(text::Trim(s)); }
std::string Data(TFiscData d) { return FormatarDataBoleto(d, "ddmmyyyy"); }

const Campos kHeaderArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0000"}, {8, 1, P::Numerico, "0"},
    {9, 8, P::Texto, ""}, {17, 1, P::Numerico, nullptr, "TipoInscricao"}, {18, 15, P::Numerico, nullptr, "CNPJCPF"},
    {33, 15, P::Numerico, nullptr, "CodigoTransmissao"}, {48, 25, P::Texto, ""},
    {73, 30, P::Texto, nullptr, "Cedente"}, {103, 30, P::Texto, nullptr, "NomeBanco"}, {133, 10, P::Texto, ""},
    {143, 1, P::Numerico, "1"}, {144, 8, P::Numerico, nullptr, "Data"}, {152, 6, P::Texto, ""},
    {158, 6, P::Numerico, nullptr, "NumeroRemessa"}, {164, 3, P::Numerico, nullptr, "VersaoArquivo"},
    {167, 74, P::Texto, ""},
};
const Campos kHeaderLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "1"},
    {9, 1, P::Texto, "R"}, {10, 2, P::Numerico, "01"}, {12, 2, P::Texto, ""},
    {14, 3, P::Numerico, nullptr, "VersaoLote"}, {17, 1, P::Texto, ""},
    {18, 1, P::Numerico, nullptr, "TipoInscricao"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"}, {34, 20, P::Texto, ""},
    {54, 15, P::Numerico, nullptr, "CodigoTransmissao"}, {69, 5, P::Texto, ""},
    {74, 30, P::Texto, nullptr, "Cedente"}, {104, 40, P::Texto, ""}, {144, 40, P::Texto, ""},
    {184, 8, P::Numerico, nullptr, "NumeroRemessa"}, {192, 8, P::Numerico, nullptr, "Data"}, {200, 41, P::Texto, ""},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 4, P::Numerico, nullptr, "Agencia"}, {22, 1, P::Numerico, nullptr, "AgenciaDigito"},
          {23, 9, P::Numerico, nullptr, "Conta"}, {32, 1, P::Texto, nullptr, "ContaDigito"},
          {33, 9, P::Numerico, nullptr, "ContaCobranca"}, {42, 1, P::Texto, nullptr, "ContaCobrancaDigito"},
          {43, 2, P::Texto, ""}, {45, 13, P::Numerico, nullptr, "NossoNumero"},
          {58, 1, P::Numerico, nullptr, "CaracTitulo"}, {59, 1, P::Numerico, nullptr, "FormaCadastramento"},
          {60, 1, P::Numerico, nullptr, "TipoDocumento"}, {61, 1, P::Texto, ""}, {62, 1, P::Texto, ""},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 4, P::Numerico, "0000"}, {105, 1, P::Numerico, "0"},
          {106, 1, P::Texto, ""}, {107, 2, P::Numerico, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 4, P::Texto, nullptr, "InstrucoesProtesto"}, {225, 1, P::Numerico, "0"},
          {226, 2, P::Numerico, nullptr, "DiasBaixa"}, {228, 2, P::Numerico, "00"}, {230, 11, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 5, P::Numerico, nullptr, "CEP"},
          {134, 3, P::Numerico, nullptr, "SufixoCEP"}, {137, 15, P::Texto, nullptr, "Cidade"},
          {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, nullptr, "TipoAvalista"},
          {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"}, {170, 40, P::Texto, nullptr, "NomeAvalista"},
          {210, 3, P::Numerico, "000"}, {213, 3, P::Numerico, "000"}, {216, 3, P::Numerico, "000"},
          {219, 3, P::Numerico, "000"}, {222, 19, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "TipoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, nullptr, "TipoDesconto3"},
          {43, 8, P::Numerico, nullptr, "DataDesconto3"}, {51, 15, P::Numerico, nullptr, "ValorDesconto3"},
          {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Numerico, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 10, P::Texto, ""}, {100, 80, P::Texto, nullptr, "Mensagem"},
          {180, 61, P::Texto, ""}});
const Campos kSegmentoY = cnab::Segmento240(
    "Y", {{18, 2, P::Numerico, "03"}, {20, 61, P::Texto, ""}, {81, 1, P::Numerico, nullptr, "TipoChave"},
          {82, 77, P::TextoLiteral, nullptr, "Chave"}, {159, 35, P::TextoLiteral, nullptr, "TxId"}, {194, 47, P::Texto, ""}});
const Campos kSegmentoS = cnab::Segmento240(
    "S", {{18, 1, P::Numerico, "2"}, {19, 200, P::Texto, nullptr, "Mensagem"}, {219, 22, P::Texto, ""}});
const Campos kTraillerLote = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "0001"}, {8, 1, P::Numerico, "5"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, nullptr, "Registros"}, {24, 217, P::Texto, ""},
};
const Campos kTraillerArquivo = {
    {1, 3, P::Numerico, nullptr, "Banco"}, {4, 4, P::Numerico, "9999"}, {8, 1, P::Numerico, "9"},
    {9, 9, P::Texto, ""}, {18, 6, P::Numerico, "000001"}, {24, 6, P::Numerico, nullptr, "Registros"},
    {30, 211, P::Texto, ""},
};

std::string Registro(const Campos& campos, std::initializer_list<std::string> valores) {
  const std::vector<std::string> v(valores);
  return MontarRegistroCNAB(240, campos, v);
}

std::string TipoSacadoAvalista(TFiscPessoa p) {
  switch (p) {
    case TFiscPessoa::pFisica: return "1";
    case TFiscPessoa::pJuridica: return "2";
    case TFiscPessoa::pOutras: return "9";
    default: return "0";
  }
}

std::string Pad(const std::string& s, size_t n) { return text::PadRight(s, n); }

std::string MensagemSegmentoR(const TFiscTitulo& t) {
  if (t.Mensagem.empty()) return std::string(80, ' ');
  return Pad(t.Mensagem[0], 40) + (t.Mensagem.size() > 1 ? Pad(t.Mensagem[1], 40) : std::string(40, ' '));
}

std::string MensagemSegmentoS(const TFiscTitulo& t) {
  std::string s;
  for (size_t i = 2; i < t.Mensagem.size() && i < 7; ++i) s += Pad(t.Mensagem[i], 40);
  return s;
}

int64_t Dias(TFiscData a, TFiscData b) {
  return std::llabs(static_cast<int64_t>(std::trunc(a)) - static_cast<int64_t>(std::trunc(b)));
}

}  // namespace

std::span<const TFiscCampoCNAB> SantanderRegistro240(char registro) {
  switch (registro) {
    case 'A': return kHeaderArquivo;
    case 'L': return kHeaderLote;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    case 'Y': return kSegmentoY;
    case 'S': return kSegmentoS;
    case '5': return kTraillerLote;
    case '9': return kTraillerArquivo;
    default: return {};
  }
}

std::string TFiscBancoSantander::GerarRegistroHeader240(int numeroRemessa) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string banco = Num(Numero);
  const std::string data = FormatDateTimePattern(b.Relogio(), "ddmmyyyy");
  return Registro(kHeaderArquivo, {banco, DefineTipoInscricao(), Doc(c.CNPJCPF), c.CodigoTransmissao, c.Nome, Nome,
                                   data, Num(numeroRemessa), Num(LayoutVersaoArquivo)}) +
         "\r\n" +
         Registro(kHeaderLote, {banco, Num(LayoutVersaoLote), DefineTipoInscricao(), Doc(c.CNPJCPF),
                                c.CodigoTransmissao, c.Nome, Num(numeroRemessa), data});
}

std::string TFiscBancoSantander::GerarRegistroTransacao240(TFiscTitulo& t) {
  TFiscBoleto& b = Boleto();
  const TFiscCedente& c = b.Cedente;
  const std::string banco = Num(Numero);
  const std::string movimento = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const bool registro = movimento == "01";
  const bool multa = t.PercentualMulta != 0;
  const bool pix = c.PIX.TipoChavePIX != TFiscPIXTipoChave::tchNenhuma;
  QtdRegsLote = !registro ? 1 : (multa ? 4 : 3) + (pix ? 1 : 0);

  // The title's place in the list numbers its segments.
  int64_t indice = 0;
  for (const auto& item : b.ListadeBoletos()) {
    if (item.get() == &t) break;
    ++indice;
  }
  int64_t sequencia = indice * QtdRegsLote;

  const std::string agencia = text::FitLeft(text::OnlyDigits(c.Agencia) + c.AgenciaDigito, 5, '0');
  const std::string contaDigitos = text::PadLeft(text::OnlyDigits(c.Conta), 11, '0');
  const std::string conta = contaDigitos.substr(contaDigitos.size() - 9) + text::OnlyDigits(c.ContaDigito);
  const std::string conta9 = conta.substr(0, 9);
  const std::string conta10 = conta.size() > 9 ? conta.substr(9, 1) : "";

  // Interest: a value that rounds to nothing at the layout's decimals is none.
  std::string codigoMora = t.CodigoMora;
  if (codigoMora.empty())
    codigoMora = t.ValorMoraJuros <= 0 ? "3"
                 : t.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ||
                         t.CodigoMoraJuros == TFiscCodigoJuros::cjValorMensal
                     ? "2"
                     : "1";
  const double escala = std::pow(10.0, CasasDecimaisMoraJuros);
  std::string dataMora = "00000000";
  if (std::trunc(t.ValorMoraJuros * escala) / escala > 0) {
    if (t.DataMoraJuros > 0) dataMora = Data(t.DataMoraJuros);
  } else {
    codigoMora = "3";
  }
  const std::string valorMora = Num(static_cast<int64_t>(std::nearbyint(t.ValorMoraJuros * escala)));

  const std::string especie = DefineEspecieDoc(t);
  const std::string nosso = MontarCampoNossoNumero(t);
  const std::string nossoDigito = text::OnlyDigits(nosso);
  const std::string instrucoes = DefineInstrucoesProtesto(t);
  const bool desconto = t.ValorDesconto > 0;

  std::string texto;
  auto segmento = [&](const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{banco, Num(++sequencia), movimento};
    v.insert(v.end(), resto);
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };

  segmento(kSegmentoP,
           {agencia.substr(0, 4), agencia.substr(4, 1), conta9, conta10, conta9, conta10,
            std::string(text::TrimLeftView(nossoDigito, "0")), DefineCaracTitulo(t),
            c.TipoCarteira == TFiscTipoCarteira::tctRegistrada ? "1" : "2", c.TipoDocumento == 2 ? "2" : "1",
            t.NumeroDocumento, especie == "31" ? "00000000" : Data(t.Vencimento), Centavos(t.ValorDocumento),
            especie, t.Aceite == TFiscAceiteTitulo::atSim ? "A" : "N", Data(t.DataDocumento), codigoMora, dataMora,
            valorMora,
            !desconto ? "0" : t.TipoDesconto == TFiscTipoDesconto::tdPercentualAteDataInformada ? "2" : "1",
            desconto && t.DataDesconto > 0 ? Data(t.DataDesconto) : "00000000", Centavos(t.ValorDesconto),
            Centavos(t.ValorIOF), Centavos(t.ValorAbatimento), t.SeuNumero, instrucoes,
            t.DataBaixa > 0 ? Num(Dias(t.DataBaixa, t.Vencimento)) : "00"});
  if (!registro) return texto;

  const TFiscSacado& s = t.Sacado;
  const std::string cep = text::OnlyDigits(s.CEP);
  segmento(kSegmentoQ,
           {DefineTipoSacado(t).substr(1, 1), Doc(s.CNPJCPF), text::Trim(s.NomeSacado),
            s.Logradouro + " " + s.Numero + " " + s.Complemento, text::Trim(s.Bairro), cep.substr(0, 5),
            cep.size() > 5 ? cep.substr(5, 3) : "", text::Trim(s.Cidade), s.UF,
            TipoSacadoAvalista(s.SacadoAvalista.Pessoa), s.SacadoAvalista.CNPJCPF, s.SacadoAvalista.NomeAvalista});

  if (multa) {
    auto dataDesc = [](TFiscData d, TFiscTipoDesconto k) {
      return d > 0 && k != TFiscTipoDesconto::tdNaoConcederDesconto ? Data(d) : "";
    };
    auto valorDesc = [](TFiscMoeda v, TFiscTipoDesconto k) {
      return v > 0 && k != TFiscTipoDesconto::tdNaoConcederDesconto ? Centavos(v) : "";
    };
    segmento(kSegmentoR, {Num(static_cast<int>(t.TipoDesconto2)), dataDesc(t.DataDesconto2, t.TipoDesconto2),
                          valorDesc(t.ValorDesconto2, t.TipoDesconto2), Num(static_cast<int>(t.TipoDesconto3)),
                          dataDesc(t.DataDesconto3, t.TipoDesconto3), valorDesc(t.ValorDesconto3, t.TipoDesconto3),
                          t.MultaValorFixo ? "1" : "2", t.DataMulta > 0 ? Data(t.DataMulta) : "00000000",
                          Vezes100(t.PercentualMulta), MensagemSegmentoR(t)});
  }
  if (pix) segmento(kSegmentoY, {SantanderTipoChavePIX(c.PIX.TipoChavePIX), c.PIX.Chave, t.QrCode.txId});
  segmento(kSegmentoS, {MensagemSegmentoS(t)});
  return texto;
}

std::string TFiscBancoSantander::GerarRegistroTrailler240(const std::vector<std::string>& remessa) {
  cnab::TFiscZerarContadores<TFiscBancoClass> zerar{*this};
  const int64_t titulos = static_cast<int64_t>(remessa.size()) - 1;
  const std::string banco = Num(Numero);
  return Registro(kTraillerLote, {banco, Num(titulos * QtdRegsLote + 2)}) + "\r\n" +
         Registro(kTraillerArquivo, {banco, Num(titulos * QtdRegsLote + 4)});
}

void TFiscBancoSantander::DefineOcorrenciaRetorno240(const std::string& codigo, TFiscTitulo& t,
                                                     const std::string& linha) {
  using O = TFiscTipoOcorrencia;
  // Codes whose kind the reader sets itself; the others go through the table.
  static const std::pair<const char*, O> kProprios[] = {
      {"03", O::toRetornoRegistroRecusado},
      {"26", O::toRetornoInstrucaoRejeitada},
      {"30", O::toRetornoAlteracaoDadosRejeitados},
      {"17", O::toRetornoLiquidadoAposBaixaOuNaoRegistro},
      {"04", O::toRetornoTransferenciaCarteiraEntrada},
      {"05", O::toRetornoTransferenciaCarteiraBaixa},
      {"19", O::toRetornoRecebimentoInstrucaoProtestar},
      {"20", O::toRetornoRecebimentoInstrucaoSustarProtesto},
      {"23", O::toRetornoEntradaEmCartorio},
      {"24", O::toRetornoRetiradoDeCartorio},
      {"25", O::toRetornoBaixaPorProtesto},
      {"27", O::toRetornoAlteracaoUsoCedente},
      {"28", O::toRetornoDebitoTarifas},
      {"29", O::toRetornoOcorrenciasDoSacado},
      {"32", O::toRetornoIOFInvalido},
      {"51", O::toRetornoTituloDDAReconhecidoPagador},
      {"52", O::toRetornoTituloDDANaoReconhecidoPagador},
      {"53", O::toRetornoTituloDDARecusadoCIP},
  };
  static const char* const kPelaTabela[] = {"06", "09", "02", "11", "12", "13", "14"};
  bool lido = false;
  for (const auto& [c, tipo] : kProprios) {
    if (codigo == c) {
      t.OcorrenciaOriginal.Tipo = tipo;
      lido = true;
    }
  }
  for (const char* c : kPelaTabela) {
    if (codigo == c) {
      t.OcorrenciaOriginal.Tipo = CodOcorrenciaToTipo(std::stoi(codigo));
      lido = true;
    }
  }
  static const char* const kComMotivos[] = {"03", "26", "30", "17", "06", "09"};
  if (!lido || std::find_if(std::begin(kComMotivos), std::end(kComMotivos),
                            [&](const char* c) { return codigo == c; }) == std::end(kComMotivos))
    return;
  for (size_t p = 209; p <= 217; p += 2) {
    const std::string motivo(Campo(linha, p, 2));
    const int n = static_cast<int>(InteiroOuZero(motivo));
    if (n <= 0) continue;
    t.MotivoRejeicaoComando.push_back(motivo);
    t.DescricaoMotivoRejeicaoComando.push_back(CodMotivoRejeicaoToDescricao(t.OcorrenciaOriginal.Tipo, n));
  }
}

void TFiscBancoSantander::LerRetorno240(const std::vector<std::string>& retorno) {
  TFiscBoleto& b = Boleto();
  const std::string header = retorno.empty() ? std::string() : retorno[0];
  const std::string banco = text::Trim(Campo(header, 1, 3));
  if (banco.empty() || !text::AllDigits(banco) || std::stoi(banco) != Numero)
    throw EFiscBoleto(b.NomeArqRetorno + "não é um arquivo de retorno do banco\r\n" + Nome);
  // A file cut before its trailer would lose titles without a word.
  if (retorno.size() < 2 || Campo(retorno.back(), 8, 1) != "9")
    throw EFiscBoleto(b.NomeArqRetorno + ": arquivo de retorno incompleto, sem o registro trailer do arquivo");

  const bool fisica = Campo(header, 17, 1) == "1";
  const std::string cnpj = text::Trim(fisica ? Campo(header, 22, 11) : Campo(header, 19, 14));
  const std::string agencia = text::Trim(Campo(header, 33, 4));
  const std::string agenciaDigito(Campo(header, 37, 1));
  const std::string conta = text::PadLeft(text::OnlyDigits(Campo(header, 38, 9)), 11, '0');
  const std::string contaDigito(Campo(header, 47, 1));
  b.DataArquivo = Data8(header, 144);
  b.NumeroArquivo = static_cast<int>(InteiroOuZero(Campo(header, 158, 6)));
  // The account is compared without the zeros the file fills it with.
  ValidarDadosRetorno(agencia, std::string(text::TrimLeftView(conta, "0")), cnpj, false);

  TFiscCedente& c = b.Cedente;
  c.Nome = text::Trim(Campo(header, 73, 30));
  c.CodigoCedente = text::Trim(Campo(header, 53, 9));
  c.CNPJCPF = cnpj;
  c.Agencia = agencia;
  c.AgenciaDigito = agenciaDigito;
  c.Conta = conta;
  c.ContaDigito = contaDigito;
  c.TipoInscricao = fisica ? TFiscPessoa::pFisica : TFiscPessoa::pJuridica;

  b.ListadeBoletos().clear();
  TFiscTitulo* titulo = nullptr;
  for (size_t i = 1; i + 1 < retorno.size(); ++i) {
    const std::string& l = retorno[i];
    const size_t n = i + 1;
    // The nosso-número width goes back to 12 after every line, also when
    // reading it fails.
    struct Doze {
      int& w;
      ~Doze() { w = 12; }
    } doze{TamanhoMaximoNossoNum};
    const std::string_view segmento = Campo(l, 14, 1);
    if (segmento == "T") {
      TFiscTitulo& t = b.CriarTituloNaLista();
      titulo = &t;
      const std::string nosso = text::Trim(DefineNossoNumeroRetorno(l));
      if (nosso.size() > static_cast<size_t>(TamanhoMaximoNossoNum))
        throw EFiscBoleto("Tamanho Máximo do Nosso Número é: " + Num(TamanhoMaximoNossoNum));
      t.NossoNumero = text::PadLeft(text::OnlyDigits(nosso), static_cast<size_t>(TamanhoMaximoNossoNum), '0');
      t.Carteira = cnab::NormalizarCarteira(Campo(l, 54, 1), TamanhoCarteira);
      t.NumeroDocumento = std::string(Campo(l, 55, 15));
      t.Vencimento = Data8(l, 70);
      t.ValorDocumento = cnab::Valor(l, 78, 15, n);
      t.SeuNumero = std::string(Campo(l, 101, 25));
      if (Campo(l, 128, 1) == "1") {
        t.Sacado.Pessoa = TFiscPessoa::pFisica;
        t.Sacado.CNPJCPF = text::Trim(Campo(l, 133, 11));
      } else {
        t.Sacado.Pessoa = TFiscPessoa::pJuridica;
        t.Sacado.CNPJCPF = text::Trim(Campo(l, 129, 15));
      }
      t.Sacado.NomeSacado = text::Trim(Campo(l, 144, 40));
      t.ValorDespesaCobranca = cnab::Valor(l, 194, 15, n);
      DefineOcorrenciaRetorno240(std::string(Campo(l, 16, 2)), t, l);
    } else if (segmento == "U" && titulo) {
      titulo->ValorMoraJuros = static_cast<double>(cnab::Valor(l, 18, 15, n)) / kMoedaUnidade;
      titulo->ValorDesconto = cnab::Valor(l, 33, 15, n);
      titulo->ValorAbatimento = cnab::Valor(l, 48, 15, n);
      titulo->ValorIOF = cnab::Valor(l, 63, 15, n);
      titulo->ValorPago = cnab::Valor(l, 78, 15, n);
      titulo->ValorRecebido = cnab::Valor(l, 93, 15, n);
      titulo->ValorOutrasDespesas = cnab::Valor(l, 108, 15, n);
      titulo->ValorOutrosCreditos = cnab::Valor(l, 123, 15, n);
      titulo->DataOcorrencia = Data8(l, 138);
      titulo->DataCredito = Data8(l, 146);
    } else if (segmento == "Y" && titulo && Campo(l, 18, 2) == "03") {
      const std::string url = text::Trim(Campo(l, 82, 77));
      const std::string txId = text::Trim(Campo(l, 159, 35));
      if (url.empty() || txId.empty()) continue;
      // The code is built when the beneficiary has what a BR Code needs;
      // the location and id are kept either way.
      if (text::Trim(c.Nome).empty() || text::Trim(c.Cidade).empty()) {
        titulo->QrCode.url = url;
        titulo->QrCode.txId = txId;
      } else {
        titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
      }
    }
  }
}

}  // namespace quinvo::boleto
