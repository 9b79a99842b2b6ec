// Bradesco CNAB 400 details (with the NF-e key, messages and guarantor),
// the return additions, and the CNAB 240 segments P, Q and R.
#include <cmath>

#include "boleto/banks/bradesco.h"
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
using cnab::Centavos;
using cnab::Num;
using cnab::Vezes100;

std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string ComoNumero(const std::string& s) {
  const std::string d = text::OnlyDigits(s);
  const std::string t(text::TrimLeftView(d, "0"));
  return t.empty() ? "0" : t;
}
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

Campos Detalhe(bool nfe) {
  Campos c = {
      {1, 1, P::Texto, "1"}, {2, 19, P::Numerico, "0"}, {21, 1, P::Numerico, "0"},
      {22, 3, P::Numerico, nullptr, "Carteira"}, {25, 5, P::Numerico, nullptr, "Agencia"},
      {30, 7, P::Numerico, nullptr, "Conta"}, {37, 1, P::Texto, nullptr, "ContaDigito"},
      {38, 25, P::Texto, nullptr, "SeuNumero"}, {63, 3, P::Numerico, "000"}, {66, 1, P::Numerico, nullptr, "Multa"},
      {67, 4, P::Numerico, nullptr, "PercentualMulta"}, {71, 11, P::Numerico, nullptr, "NossoNumero"},
      {82, 1, P::Texto, nullptr, "Digito"}, {83, 10, P::Numerico, nullptr, "DescontoAntDia"},
      {93, 1, P::Numerico, nullptr, "Distribuicao"}, {94, 12, P::Texto, ""}, {106, 1, P::Numerico, "2"},
      {107, 2, P::Texto, ""}, {109, 2, P::Numerico, nullptr, "Comando"},
      {111, 10, P::Texto, nullptr, "NumeroDocumento"}, {121, 6, P::Numerico, nullptr, "Vencimento"},
      {127, 13, P::Numerico, nullptr, "ValorDocumento"}, {140, 8, P::Numerico, "0"},
      {148, 2, P::Texto, nullptr, "Especie"}, {150, 1, P::Texto, "N"}, {151, 6, P::Numerico, nullptr, "DataDocumento"},
      {157, 4, P::Numerico, nullptr, "Instrucoes"}, {161, 13, P::Numerico, nullptr, "MoraDia"},
      {174, 6, P::Numerico, nullptr, "DataDesconto"}, {180, 13, P::Numerico, nullptr, "ValorDesconto"},
      {193, 13, P::Numerico, nullptr, "ValorIOF"}, {206, 13, P::Numerico, nullptr, "ValorAbatimento"},
      {219, 2, P::Numerico, nullptr, "TipoSacado"}, {221, 14, P::Numerico, nullptr, "CNPJCPF"},
      {235, 40, P::Texto, nullptr, "NomeSacado"}, {275, 40, P::Texto, nullptr, "Endereco"},
      {315, 12, P::Texto, nullptr, "MensagemSacado"}, {327, 8, P::Texto, nullptr, "CEP"},
      {335, 60, P::Texto, nullptr, "AvalistaOuMensagem"}, {395, 6, P::Numerico, nullptr, "Sequencia"},
  };
  if (nfe) c.push_back({401, 44, P::Texto, nullptr, "ChaveNFe"});
  return c;
}
const Campos kDetalhe = Detalhe(false);
const Campos kDetalheNFe = Detalhe(true);
const Campos kMensagens = {
    {1, 1, P::Texto, "2"}, {2, 80, P::Texto, nullptr, "Linha2"}, {82, 80, P::Texto, nullptr, "Linha3"},
    {162, 80, P::Texto, nullptr, "Linha4"}, {242, 80, P::Texto, nullptr, "Linha5"},
    {322, 6, P::Numerico, nullptr, "DataDesconto2"}, {328, 13, P::Numerico, nullptr, "ValorDesconto2"},
    {341, 6, P::Numerico, nullptr, "DataDesconto3"}, {347, 13, P::Numerico, nullptr, "ValorDesconto3"},
    {360, 7, P::Texto, ""}, {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Texto, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kAvalista = {
    {1, 1, P::Texto, "7"}, {2, 45, P::Texto, nullptr, "Endereco"}, {47, 8, P::Numerico, nullptr, "CEP"},
    {55, 20, P::Texto, nullptr, "Cidade"}, {75, 2, P::Texto, nullptr, "UF"}, {77, 290, P::Texto, ""},
    {367, 3, P::Numerico, nullptr, "Carteira"}, {370, 5, P::Numerico, nullptr, "Agencia"},
    {375, 7, P::Numerico, nullptr, "Conta"}, {382, 1, P::Texto, nullptr, "ContaDigito"},
    {383, 11, P::Numerico, nullptr, "NossoNumero"}, {394, 1, P::Texto, nullptr, "Digito"},
    {395, 6, P::Numerico, nullptr, "Sequencia"},
};
const Campos kSegmentoP = cnab::Segmento240(
    "P", {{18, 5, P::Numerico, nullptr, "Agencia"}, {23, 1, P::Texto, nullptr, "AgenciaDigito"},
          {24, 12, P::Numerico, nullptr, "Conta"}, {36, 1, P::Texto, nullptr, "ContaDigito"}, {37, 1, P::Texto, ""},
          {38, 3, P::Numerico, nullptr, "Carteira"}, {41, 5, P::Numerico, "00000"},
          {46, 11, P::Numerico, nullptr, "NossoNumero"}, {57, 1, P::Texto, nullptr, "Digito"},
          {58, 1, P::Numerico, nullptr, "CaracTitulo"}, {59, 2, P::Numerico, "11"},
          {61, 1, P::Numerico, nullptr, "Emissao"}, {62, 1, P::Numerico, nullptr, "Distribuicao"},
          {63, 15, P::Texto, nullptr, "NumeroDocumento"}, {78, 8, P::Numerico, nullptr, "Vencimento"},
          {86, 15, P::Numerico, nullptr, "ValorDocumento"}, {101, 5, P::Numerico, "00000"}, {106, 1, P::Numerico, "0"},
          {107, 2, P::Texto, nullptr, "Especie"}, {109, 1, P::Texto, nullptr, "Aceite"},
          {110, 8, P::Numerico, nullptr, "DataDocumento"}, {118, 1, P::Numerico, nullptr, "CodigoMora"},
          {119, 8, P::Numerico, nullptr, "DataMora"}, {127, 15, P::Numerico, nullptr, "ValorMora"},
          {142, 1, P::Numerico, nullptr, "CodigoDesconto"}, {143, 8, P::Numerico, nullptr, "DataDesconto"},
          {151, 15, P::Numerico, nullptr, "ValorDesconto"}, {166, 15, P::Numerico, nullptr, "ValorIOF"},
          {181, 15, P::Numerico, nullptr, "ValorAbatimento"}, {196, 25, P::Texto, nullptr, "SeuNumero"},
          {221, 1, P::Numerico, nullptr, "CodigoProtesto"}, {222, 2, P::Numerico, nullptr, "DiasProtesto"},
          {224, 1, P::Numerico, nullptr, "CodigoBaixa"}, {225, 3, P::Numerico, nullptr, "DiasBaixa"},
          {228, 2, P::Numerico, "09"}, {230, 10, P::Numerico, "0"}, {240, 1, P::Texto, ""}});
const Campos kSegmentoQ = cnab::Segmento240(
    "Q", {{18, 1, P::Numerico, nullptr, "TipoSacado"}, {19, 15, P::Numerico, nullptr, "CNPJCPF"},
          {34, 40, P::Texto, nullptr, "NomeSacado"}, {74, 40, P::Texto, nullptr, "Endereco"},
          {114, 15, P::Texto, nullptr, "Bairro"}, {129, 8, P::Numerico, nullptr, "CEP"},
          {137, 15, P::Texto, nullptr, "Cidade"}, {152, 2, P::Texto, nullptr, "UF"}, {154, 1, P::Numerico, "0"},
          {155, 15, P::Numerico, nullptr, "CNPJCPFAvalista"}, {170, 40, P::Texto, nullptr, "NomeAvalista"},
          {210, 3, P::Numerico, "000"}, {213, 28, P::Texto, ""}});
const Campos kSegmentoR = cnab::Segmento240(
    "R", {{18, 1, P::Numerico, nullptr, "TipoDesconto2"}, {19, 8, P::Numerico, nullptr, "DataDesconto2"},
          {27, 15, P::Numerico, nullptr, "ValorDesconto2"}, {42, 1, P::Numerico, nullptr, "TipoDesconto3"},
          {43, 8, P::Numerico, nullptr, "DataDesconto3"}, {51, 15, P::Numerico, nullptr, "ValorDesconto3"},
          {66, 1, P::Numerico, nullptr, "CodigoMulta"}, {67, 8, P::Numerico, nullptr, "DataMulta"},
          {75, 15, P::Numerico, nullptr, "Multa"}, {90, 38, P::Texto, ""}, {128, 8, P::Numerico, "0"},
          {136, 64, P::Texto, ""}, {200, 8, P::Numerico, "0"}, {208, 8, P::Numerico, "0"}, {216, 1, P::Texto, ""},
          {217, 12, P::Numerico, "0"}, {229, 2, P::Texto, ""}, {231, 1, P::Numerico, "3"}, {232, 9, P::Texto, ""}});

// Upper case without accents; characters outside printable ASCII (CR and
// LF kept) become blanks.
std::string TextoRemessa(const std::string& s) {
  std::string t = text::UpperAscii(dfe::texto::RetirarAcentos(s));
  for (char& c : t) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 32 || u > 126) && c != '\r' && c != '\n') c = ' ';
  }
  return t;
}

}  // namespace

std::span<const TFiscCampoCNAB> BradescoRegistro(char registro) {
  switch (registro) {
    case '1': return kDetalhe;
    case 'N': return kDetalheNFe;
    case '2': return kMensagens;
    case '7': return kAvalista;
    case 'P': return kSegmentoP;
    case 'Q': return kSegmentoQ;
    case 'R': return kSegmentoR;
    default: return {};
  }
}

double TFiscBancoBradesco::CalcularPercentualMulta(const TFiscTitulo& t) {
  if (!t.MultaValorFixo) return t.PercentualMulta;
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  return valor > 0 ? t.PercentualMulta / valor * 100 : 0;
}

double TFiscBancoBradesco::CalcularValorMoraDia(const TFiscTitulo& t) {
  const double valor = static_cast<double>(t.ValorDocumento) / kMoedaUnidade;
  double r = 0;
  switch (t.CodigoMoraJuros) {
    case TFiscCodigoJuros::cjValorDia: r = t.ValorMoraJuros; break;
    case TFiscCodigoJuros::cjTaxaMensal: r = t.ValorMoraJuros * valor / 100 / 30; break;
    case TFiscCodigoJuros::cjValorMensal: r = t.ValorMoraJuros / 30; break;
    case TFiscCodigoJuros::cjTaxaDiaria: r = t.ValorMoraJuros * valor / 100; break;
    default: break;
  }
  if (r == 0 && t.ValorMoraJuros > 0) r = t.ValorMoraJuros;
  return r;
}

std::string TFiscBancoBradesco::MontarRegistroTransacao400(TFiscTitulo& t, const std::vector<std::string>& remessa) {
  const TFiscCedente& c = Boleto().Cedente;
  std::string nosso, digito;
  DefineNossoNumeroEDigito(t, nosso, digito);
  const std::string comando = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const TFiscSacado& s = t.Sacado;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  std::string avalista;
  if (!a.CNPJCPF.empty())
    avalista = text::PadLeft(Doc(a.CNPJCPF), 15, '0') + "  " + text::PadRight(a.NomeAvalista, 43);
  else if (!t.Mensagem.empty())
    avalista = t.Mensagem.front();
  const std::string contaDigito = text::Trim(c.ContaDigito);
  const bool nfe = !t.ListaDadosNFe.empty();
  std::vector<std::string> v{Num(text::AllDigits(text::Trim(t.Carteira)) && !text::Trim(t.Carteira).empty()
                                     ? std::stoll(text::Trim(t.Carteira).substr(0, 9))
                                     : 0),
                             ComoNumero(c.Agencia), ComoNumero(c.Conta), contaDigito.empty() ? "0" : contaDigito.substr(0, 1),
                             t.SeuNumero, t.PercentualMulta > 0 ? "2" : "0", Vezes100(CalcularPercentualMulta(t)), nosso,
                             digito, Centavos(t.ValorDescontoAntDia), regras::TipoDistribuicao(t), comando,
                             t.NumeroDocumento,
                             regras::Data(t.Vencimento, "ddmmyy"), Centavos(t.ValorDocumento), DefineEspecieDoc(t),
                             regras::Data(t.DataDocumento, "ddmmyy"), regras::InstrucoesProtestoBaixa(t, comando),
                             Vezes100(CalcularValorMoraDia(t)),
                             t.DataDesconto >= DataBoleto(2000, 1, 1) ? regras::Data(t.DataDesconto, "ddmmyy") : "000000",
                             Centavos(t.ValorDesconto), Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
                             regras::TipoSacado(t), Doc(s.CNPJCPF), s.NomeSacado,
                             Juntar({s.Logradouro, s.Numero, s.Complemento, s.Bairro}), s.Mensagem,
                             text::OnlyDigits(s.CEP), avalista, Num(static_cast<int64_t>(remessa.size()) + 1)};
  if (nfe) v.push_back(t.ListaDadosNFe.front().ChaveNFe);
  return MontarRegistroCNAB(nfe ? 444 : 400, nfe ? kDetalheNFe : kDetalhe, v);
}

std::string TFiscBancoBradesco::MontaInstrucoesCNAB400(TFiscTitulo& t, int registros) {
  for (std::string& l : t.Mensagem) l = TextoRemessa(l);
  if (t.Mensagem.size() < 2) return {};
  const TFiscCedente& c = Boleto().Cedente;
  std::string nosso, digito;
  DefineNossoNumeroEDigito(t, nosso, digito);
  auto linha = [&](size_t i) { return i < t.Mensagem.size() ? t.Mensagem[i] : std::string(); };
  const std::vector<std::string> v{
      linha(1), linha(2), linha(3), linha(4),
      t.DataDesconto2 > 0 ? regras::Data(t.DataDesconto2, "ddmmyy") : "000000", Centavos(t.ValorDesconto2),
      t.DataDesconto3 > 0 ? regras::Data(t.DataDesconto3, "ddmmyy") : "000000", Centavos(t.ValorDesconto3),
      Num(text::AllDigits(text::Trim(t.Carteira)) && !text::Trim(t.Carteira).empty()
              ? std::stoll(text::Trim(t.Carteira).substr(0, 9))
              : 0),
      ComoNumero(c.Agencia), ComoNumero(c.Conta), c.ContaDigito, nosso, digito, Num(registros + 1)};
  return MontarRegistroCNAB(400, kMensagens, v);
}

void TFiscBancoBradesco::GerarRegistroTransacao400(TFiscTitulo& t, std::vector<std::string>& remessa) {
  remessa.push_back(text::UpperAscii(MontarRegistroTransacao400(t, remessa)));
  const std::string mensagens = MontaInstrucoesCNAB400(t, static_cast<int>(remessa.size()));
  if (!mensagens.empty()) remessa.push_back(text::UpperAscii(mensagens));
  const TFiscSacadoAvalista& a = t.Sacado.SacadoAvalista;
  if (a.NomeAvalista.empty()) return;
  const TFiscCedente& c = Boleto().Cedente;
  std::string nosso, digito;
  DefineNossoNumeroEDigito(t, nosso, digito);
  const std::string cep = text::OnlyDigits(a.CEP);
  const std::vector<std::string> v{Juntar({a.Logradouro, a.Numero, a.Bairro}),
                                   cep.size() >= 8 ? cep.substr(0, 8) : cep + std::string(8 - cep.size(), '0'),
                                   a.Cidade, a.UF, t.Carteira, text::OnlyDigits(c.Agencia), c.Conta, c.ContaDigito,
                                   nosso, digito, Num(static_cast<int64_t>(remessa.size()) + 1)};
  remessa.push_back(text::UpperAscii(MontarRegistroCNAB(400, kAvalista, v)));
}

void TFiscBancoBradesco::LerRetorno400(const std::vector<std::string>& retorno) {
  // The full number (with its digit) is read at the wider width; the
  // layout's own width comes back afterwards, also when the reading fails.
  cnab::TFiscRestaurar largura(TamanhoMaximoNossoNum, Boleto().LerNossoNumeroCompleto ? 12 : TamanhoMaximoNossoNum);
  TFiscBancoClass::LerRetorno400(retorno);
}

void TFiscBancoBradesco::LerRetorno400Transacao4(TFiscTitulo* titulo, const std::string& linha) {
  TFiscBancoClass::LerRetorno400Transacao4(titulo, linha);
  if (!titulo) return;
  const std::string url = text::Trim(cnab::Campo(linha, 29, 77));
  const std::string txId = text::Trim(cnab::Campo(linha, 106, 35));
  if (url.empty() || txId.empty()) return;
  // The code is built when the beneficiary has what a BR Code needs; the
  // location and id are kept either way, the return is read on.
  const TFiscCedente& c = Boleto().Cedente;
  if (text::Trim(c.Nome).empty() || text::Trim(c.Cidade).empty()) {
    titulo->QrCode.url = url;
    titulo->QrCode.txId = txId;
    return;
  }
  titulo->QrCode.PIXQRCodeDinamico(url, txId, *titulo);
}

std::string TFiscBancoBradesco::GerarRegistroTransacao240(TFiscTitulo& t) {
  const TFiscCedente& c = Boleto().Cedente;
  const std::string comando = TipoOcorrenciaToCodRemessa(t.OcorrenciaOriginal.Tipo);
  const std::string emissao = regras::ResponEmissao(c);
  const bool protesto = t.DataProtesto > 0 && t.DiasDeProtesto >= 1;
  const bool baixa = t.DataBaixa > 0 && t.DataBaixa > t.Vencimento;
  const TFiscSacado& s = t.Sacado;
  std::string texto;
  auto segmento = [&](const Campos& campos, std::initializer_list<std::string> resto) {
    std::vector<std::string> v{Num(Numero), Num(++QtdRegsLote), comando};
    v.insert(v.end(), resto);
    if (!texto.empty()) texto += "\r\n";
    texto += MontarRegistroCNAB(240, campos, v);
  };
  segmento(kSegmentoP,
           {text::OnlyDigits(c.Agencia), DefineDigitoAgencia(), c.Conta, DefineDigitoConta(), t.Carteira,
            t.NossoNumero, CalcularDigitoVerificador(t), regras::CaracTitulo(c), emissao, emissao, t.NumeroDocumento,
            regras::Data(t.Vencimento, "ddmmyyyy"), Centavos(t.ValorDocumento), DefineEspecieDoc(t),
            regras::AceiteRemessa(t), regras::Data(t.DataDocumento, "ddmmyyyy"), regras::CodigoMoraJuros(t),
            regras::DataMoraJuros(t, "ddmmyyyy"), t.ValorMoraJuros > 0 ? Vezes100(t.ValorMoraJuros) : "0",
            regras::CodigoDesconto(t), regras::DataDesconto(t, "ddmmyyyy"),
            t.ValorDesconto > 0 ? Centavos(t.ValorDesconto) : "0", Centavos(t.ValorIOF), Centavos(t.ValorAbatimento),
            t.SeuNumero.empty() ? t.NumeroDocumento : t.SeuNumero, protesto ? regras::TipoDiasProtesto(t) : "3",
            protesto ? Num(t.DiasDeProtesto) : "00", baixa ? "1" : "2",
            baixa ? Num(regras::Dias(t.Vencimento, t.DataBaixa)) : "000"});
  segmento(kSegmentoQ, {s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1", Doc(s.CNPJCPF), s.NomeSacado,
                        Juntar({s.Logradouro, s.Numero, s.Complemento, s.Bairro}), s.Bairro, text::OnlyDigits(s.CEP),
                        s.Cidade, s.UF, Doc(s.SacadoAvalista.CNPJCPF), s.SacadoAvalista.NomeAvalista});
  const bool d2 = t.TipoDesconto2 != TFiscTipoDesconto::tdNaoConcederDesconto;
  const bool d3 = t.TipoDesconto3 != TFiscTipoDesconto::tdNaoConcederDesconto;
  if (d2 || d3 || t.PercentualMulta > 0) {
    segmento(kSegmentoR, {regras::TipoDescontoToString(t.TipoDesconto2),
                          d2 && t.DataDesconto2 > 0 ? regras::Data(t.DataDesconto2, "ddmmyyyy") : "0",
                          d2 && t.ValorDesconto2 > 0 ? Centavos(t.ValorDesconto2) : "0",
                          regras::TipoDescontoToString(t.TipoDesconto3),
                          d3 && t.DataDesconto3 > 0 ? regras::Data(t.DataDesconto3, "ddmmyyyy") : "0",
                          d3 && t.ValorDesconto3 > 0 ? Centavos(t.ValorDesconto3) : "0", regras::CodigoMulta(t),
                          regras::DataMulta(t, "ddmmyyyy"), t.PercentualMulta > 0 ? Vezes100(t.PercentualMulta) : "0"});
  }
  return texto;
}

}  // namespace quinvo::boleto
