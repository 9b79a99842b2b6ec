#include "boleto/ws/bradesco.h"

#include <cmath>
#include <cstdio>

#include "boleto/core/banco.h"
#include "boleto/ws/bank_text.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"
#include "boleto/ws/bradesco_internal.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

using namespace bradesco_internal;

namespace {

struct TEspecieBradesco {
  const char* sigla;
  int codigo;
};
constexpr TEspecieBradesco kEspecies[] = {
    {"CH", 1},   {"DM", 2},   {"DMI", 3},  {"DS", 4},  {"DSI", 5},  {"DR", 6},  {"LC", 7},   {"NCC", 8},
    {"NCE", 9},  {"NCI", 10}, {"NCR", 11}, {"NP", 12}, {"NPR", 13}, {"TM", 14}, {"TS", 15},  {"NS", 16},
    {"RC", 17},  {"FAT", 18}, {"ND", 19},  {"AP", 20}, {"ME", 21},  {"PC", 22}, {"DD", 23},  {"CCB", 24},
    {"FI", 25},  {"RD", 26},  {"DRI", 27}, {"EC", 28}, {"ECI", 29}, {"CC", 31}, {"BDP", 32}, {"OUT", 99}};

long long EspecieDocumento(const std::string& especie) {
  const std::string u = text::UpperAscii(especie);
  for (const TEspecieBradesco& e : kEspecies)
    if (u == e.sigla) return e.codigo;
  return InteiroOu(especie, 0);
}

// A date the title does not hold goes as zeros, never as 30.12.1899.
std::string FormatarData(TFiscData d) { return DateOrZeros(d, "dd.mm.yyyy"); }
std::string FormatarDataCompacta(TFiscData d) { return DateOrZeros(d, "ddmmyyyy"); }
long long DiasEntre(TFiscData de, TFiscData ate) { return static_cast<long long>(std::trunc(ate - de)); }
long long DiasOuUm(TFiscData de, TFiscData ate) {
  const long long d = DiasEntre(de, ate);
  return d == 0 ? 1 : d;
}

std::string FormatarValor(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Five decimals with grouped thousands, both separators as points.
std::string FormatarPercentual(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.5f", std::fabs(v));
  std::string s = buf;
  const size_t ponto = s.find('.');
  std::string inteira = s.substr(0, ponto);
  std::string agrupada;
  for (size_t i = 0; i < inteira.size(); ++i) {
    if (i > 0 && (inteira.size() - i) % 3 == 0) agrupada += '.';
    agrupada += inteira[i];
  }
  return (v < 0 ? "-" : "") + agrupada + s.substr(ponto);
}

// An amount of the title times 100, taken as money first (four decimals,
// rounded): 1.15 goes as 115, never as 114.99999999999999.
ojson VezesCem(double v) {
  const auto m = static_cast<TFiscMoeda>(std::llround(v * 10000.0));
  if (m % 100 == 0) return m / 100;
  return static_cast<double>(m) / 100.0;
}

long long Centavos(TFiscMoeda m) { return static_cast<long long>(std::llround(static_cast<double>(m) / 100.0)); }

// Folded: accented letters to their plain letter, any other character
// outside printable ASCII (those the code page cannot hold included) to a
// blank; cut after folding.
std::string Dobrar(const std::string& s, size_t n) {
  const std::string noCodigo = dfe::texto::Win1252ParaUtf8(dfe::texto::Utf8ParaWin1252(s, '\x7f'));
  return wstexto::Esquerda(dfe::texto::RetirarAcentos(noCodigo), n);
}
std::string Trecho(const std::string& s, size_t de, size_t n) { return s.size() > de ? s.substr(de, n) : std::string(); }

// Monday to Friday after `vencimento` up to and including `ate`.
long long DiasUteis(TFiscData vencimento, TFiscData ate) {
  if (vencimento <= 0) return 0;
  long long n = 0;
  for (long long d = static_cast<long long>(vencimento) + 1; d <= static_cast<long long>(ate); ++d) {
    const int semana = DayOfWeek(MakeDateTime(Date::FromSerial(d)));
    if (semana >= 1 && semana <= 5) ++n;
  }
  return n;
}

// What the bodies share of the beneficiary and the title.
struct Partes {
  std::string raiz, filial, controle, produto, nossoNumero, cliente;
};

}  // namespace

namespace {

// The bodies of one title.
struct Corpo {
  TFiscBoleto& b;
  TFiscTitulo* t;
  bool cert, pix, producao;

  Partes Chaves() const {
    Partes p;
    const std::string doc = Documento(b.Cedente.CNPJCPF);
    if (b.Cedente.TipoInscricao == TFiscPessoa::pJuridica) {
      p.raiz = Trecho(doc, 0, 8), p.filial = Trecho(doc, 8, 4), p.controle = Trecho(doc, 12, 2);
    } else {
      p.raiz = Trecho(doc, 0, 9), p.filial = "0", p.controle = Trecho(doc, 9, 2);
    }
    if (t) {
      const std::string c = SemZerosAEsquerda(text::Trim(t->Carteira));
      p.produto = c.empty() && !t->Carteira.empty() ? "0" : c;
      p.nossoNumero = text::OnlyDigits(t->LerNossoNumero());
      std::string cli = !t->NumeroDocumento.empty() ? t->NumeroDocumento : !t->SeuNumero.empty() ? t->SeuNumero : p.nossoNumero;
      p.cliente = text::Trim(cli);
    }
    return p;
  }
  std::string AgenciaContaFormatada(size_t APadding) const {
    if (!producao) return std::string(18, '1');
    const std::string conta = SemZerosAEsquerda(b.Cedente.Conta);
    const long long zeros =
        static_cast<long long>(APadding) - static_cast<long long>(b.Cedente.Agencia.size() + conta.size());
    return b.Cedente.Agencia + std::string(zeros > 0 ? static_cast<size_t>(zeros) : 0, '0') + conta;
  }
  ojson CpfCnpj(const Partes& p) const { return ojson{{"cpfCnpj", p.raiz}, {"filial", p.filial}, {"controle", p.controle}}; }

  void GerarJuros(ojson& j) const {
    TFiscTitulo& x = *t;
    const char* taxa = pix ? "ptxJuroVcto" : "percentualJuros";
    const char* valor = pix ? "vdiaJuroMora" : "vlJuros";
    const char* dias = pix ? "qdiaInicJuro" : "qtdeDiasJuros";
    if (x.CodigoMora.empty())
      x.SetCodigoMora(x.CodigoMoraJuros == TFiscCodigoJuros::cjValorDia     ? "1"
                      : x.CodigoMoraJuros == TFiscCodigoJuros::cjTaxaMensal ? "2"
                                                                            : "3");
    long long codigo = InteiroOu(x.CodigoMora, 0);
    if (codigo == 1 && x.ValorMoraJuros == 0) {
      x.CodigoMoraJuros = TFiscCodigoJuros::cjIsento;
      x.SetCodigoMora("3");
      codigo = 3;
    }
    const long long d = x.ValorMoraJuros > 0 ? DiasOuUm(x.Vencimento, x.DataMoraJuros) : 0;
    if (codigo == 0 || codigo == 3) {
      j[taxa] = 0, j[valor] = 0, j[dias] = 0;
    } else if (codigo == 1) {
      if (pix)
        j[valor] = VezesCem(x.ValorMoraJuros);
      else
        j[valor] = FormatarValor(x.ValorMoraJuros);
      j[dias] = d, j[taxa] = 0;
    } else if (codigo == 2) {
      j[taxa] = pix ? FormatarPercentual(x.ValorMoraJuros) : FormatarValor(x.ValorMoraJuros);
      j[dias] = d, j[valor] = 0;
    }
  }

  void GerarMulta(ojson& j) const {
    const TFiscTitulo& x = *t;
    const char* taxa = pix ? "pmultaAplicVcto" : "percentualMulta";
    const char* valor = pix ? "vmultaAtrsoPgto" : "vlMulta";
    const char* dias = pix ? "qdiaInicMulta" : "qtdeDiasMulta";
    const TFiscData data = x.DataMulta > 0 ? x.DataMulta : x.DataMoraJuros;
    if (x.PercentualMulta > 0 && x.MultaValorFixo) {
      j[taxa] = 0;
      if (pix)
        j[valor] = VezesCem(x.PercentualMulta);
      else
        j[valor] = FormatarValor(x.PercentualMulta);
      j[dias] = DiasOuUm(x.Vencimento, data);
    } else if (x.PercentualMulta > 0) {
      if (pix)
        j[taxa] = FormatarPercentual(x.PercentualMulta);
      else
        j[taxa] = x.PercentualMulta;
      j[valor] = 0;
      j[dias] = DiasOuUm(x.Vencimento, data);
    } else {
      j[taxa] = 0, j[valor] = 0, j[dias] = 0;
    }
  }

  // Discount N (1, 2 or 3): its rate, amount and date members.
  void GerarDescontoItem(ojson& j, int n, TFiscTipoDesconto tipo, TFiscData data, TFiscMoeda valor) const {
    const std::string N = std::to_string(n);
    const std::string taxa = pix ? "pdescBonifPgto0" + N : "percentualDesconto" + N;
    const std::string quantia = pix ? "vdescBonifPgto0" + N : "vlDesconto" + N;
    const std::string limite = pix ? "dlimDescBonif" + N : "dataLimiteDesconto" + N;
    if (tipo == TFiscTipoDesconto::tdNaoConcederDesconto || valor <= 0) {
      j[taxa] = 0, j[quantia] = 0, j[limite] = "";
      return;
    }
    ojson forma;
    if (pix)
      forma = Valor(valor);
    else if (cert)
      forma = FormatarValor(Valor(valor));
    else
      forma = Centavos(valor);
    if (tipo == TFiscTipoDesconto::tdValorFixoAteDataInformada) {
      j[taxa] = 0, j[quantia] = forma;
    } else {
      j[taxa] = forma, j[quantia] = 0;
    }
    j[limite] = FormatarData(cert && data > 0 ? data : t->Vencimento);
  }

  // Only a standard slip in certificate mode sends each discount's own
  // amount; otherwise the three take the first one's.
  void GerarDesconto(ojson& j) const {
    const TFiscTitulo& x = *t;
    const bool proprio = cert && !pix;
    GerarDescontoItem(j, 1, x.TipoDesconto, x.DataDesconto, x.ValorDesconto);
    GerarDescontoItem(j, 2, x.TipoDesconto2, x.DataDesconto2, proprio ? x.ValorDesconto2 : x.ValorDesconto);
    GerarDescontoItem(j, 3, x.TipoDesconto3, x.DataDesconto3, proprio ? x.ValorDesconto3 : x.ValorDesconto);
  }

  void GerarProtestoAutomatico(ojson& j) const {
    const TFiscTitulo& x = *t;
    std::string tipo;
    long long prazo = 0;
    switch (x.CodigoNegativacao) {
      case TFiscCodigoNegativacao::cnProtestarCorrido:
      case TFiscCodigoNegativacao::cnProtestarUteis:
        if (x.DataProtesto <= 0) throw std::runtime_error("Data de protesto não foi informada");
        if (x.CodigoNegativacao == TFiscCodigoNegativacao::cnProtestarCorrido) {
          tipo = "01", prazo = DiasEntre(x.Vencimento, x.DataProtesto);
        } else {
          tipo = "02", prazo = DiasUteis(x.Vencimento, x.DataProtesto);
        }
        break;
      case TFiscCodigoNegativacao::cnNegativar:
        if (x.DataNegativacao <= 0) throw std::runtime_error("Data de negativação não foi informada");
        tipo = "03", prazo = DiasEntre(x.Vencimento, x.DataNegativacao);
        break;
      case TFiscCodigoNegativacao::cnNegativarUteis: throw std::runtime_error("Negativar não permite dias uteis");
      default: return;
    }
    j["tpProtestoAutomaticoNegativacao"] = tipo;
    j["prazoProtestoAutomaticoNegativacao"] = std::to_string(prazo);
  }

  std::string GerarBoletoCobranca() const {
    const TFiscTitulo& x = *t;
    const Partes p = Chaves();
    ojson j;
    j["nuCPFCNPJ"] = p.raiz;
    j["filialCPFCNPJ"] = p.filial;
    j["ctrlCPFCNPJ"] = p.controle;
    j["idProduto"] = x.Carteira;
    j["nuNegociacao"] = AgenciaContaFormatada(18);
    j["nuTitulo"] = p.nossoNumero;
    j["nuCliente"] = p.cliente;
    j["dtEmissaoTitulo"] = FormatarData(x.DataDocumento);
    j["dtVencimentoTitulo"] = FormatarData(x.Vencimento);
    j["tpVencimento"] = 0;
    j["indicadorMoeda"] = 1;
    const std::string nominal = FormatarValor(Valor(x.ValorDocumento));
    j["vlNominalTitulo"] = nominal;
    j["cdEspecieTitulo"] = EspecieDocumento(x.EspecieDoc);
    j["controleParticipante"] = p.cliente;
    GerarJuros(j);
    GerarMulta(j);
    if (cert) GerarProtestoAutomatico(j);
    GerarDesconto(j);
    if (cert && x.ValorAbatimento > 0)
      j["vlAbatimento"] = FormatarValor(Valor(x.ValorAbatimento));
    else
      j["vlAbatimento"] = Centavos(x.ValorAbatimento);
    j["vlIOF"] = Centavos(x.ValorIOF);
    const TFiscSacado& s = x.Sacado;
    const std::string cep = text::OnlyDigits(s.CEP);
    j["nomePagador"] = Dobrar(s.NomeSacado, 70);
    j["logradouroPagador"] = Dobrar(s.Logradouro + " " + s.Numero, 40);
    j["nuLogradouroPagador"] = s.Numero;
    j["cepPagador"] = wstexto::Esquerda(cep, 5);
    j["complementoCepPagador"] = Trecho(cep, 5, 3);
    j["bairroPagador"] = Dobrar(s.Bairro, 40);
    j["municipioPagador"] = Dobrar(s.Cidade, 30);
    j["ufPagador"] = Dobrar(s.UF, 2);
    j["cdIndCpfcnpjPagador"] = s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
    j["nuCpfcnpjPagador"] = Documento(s.CNPJCPF);
    GerarSacadorAvalista(j);
    return AjustarValorNominal(j.dump(), nominal);
  }

  // The nominal amount goes as a bare number with two decimals: its quoted
  // form is replaced in the text.
  static std::string AjustarValorNominal(std::string texto, const std::string& nominal) {
    const std::string entre = "\"vlNominalTitulo\":\"" + nominal + "\"";
    for (size_t pos = texto.find(entre); pos != std::string::npos; pos = texto.find(entre, pos))
      texto.replace(pos, entre.size(), "\"vlNominalTitulo\":" + nominal);
    return texto;
  }

  // In certificate mode only when the guarantor has a document.
  void GerarSacadorAvalista(ojson& j) const {
    const TFiscSacadoAvalista& a = t->Sacado.SacadoAvalista;
    if (cert && text::LettersAndDigits(a.CNPJCPF).empty()) return;
    const std::string acep = a.CEP;
    j["nomeSacadorAvalista"] = Dobrar(a.NomeAvalista, 40);
    j["logradouroSacadorAvalista"] = Dobrar(a.Logradouro + " " + a.Numero, 40);
    j["cepSacadorAvalista"] = wstexto::Esquerda(acep, 5);
    j["complementoCepSacadorAvalista"] = Trecho(acep, 5, 3);
    j["bairroSacadorAvalista"] = Dobrar(a.Bairro, 40);
    j["municipioSacadorAvalista"] = Dobrar(a.Cidade, 40);
    j["ufSacadorAvalista"] = Dobrar(a.UF, 2);
    j["cdIndCpfcnpjSacadorAvalista"] = a.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
    j["nuCpfcnpjSacadorAvalista"] = wstexto::Esquerda(Documento(a.CNPJCPF), 14);
    j["endEletronicoSacadorAvalista"] = wstexto::Esquerda(a.Email, 70);
  }

  std::string GerarBoletoHibrido() const {
    const TFiscTitulo& x = *t;
    const Partes p = Chaves();
    ojson j;
    j["registrarTitulo"] = 1;
    j["codUsuario"] = "APISERVIC";
    j["nroCpfCnpjBenef"] = p.raiz;
    j["filCpfCnpjBenef"] = p.filial;
    j["digCpfCnpjBenef"] = p.controle;
    if (x.DataLimitePagto > 0)
      j["qtdDecurPrz"] = DiasEntre(x.Vencimento, x.DataLimitePagto);
    else if (!producao)
      j["qtdDecurPrz"] = "00";
    j["tipoAcesso"] = 2;
    j["cpssoaJuridContr"] = 0, j["ctpoContrNegoc"] = 0, j["nseqContrNegoc"] = 0;
    j["cidtfdProdCobr"] = p.produto;
    j["cnegocCobr"] = AgenciaContaFormatada(18);
    j["codigoBanco"] = 237;
    j["filler"] = "";
    j["eNseqContrNegoc"] = 0;
    j["tipoRegistro"] = 1;
    j["cprodtServcOper"] = 0;
    j["ctitloCobrCdent"] = p.nossoNumero;
    j["ctitloCliCdent"] = p.cliente;
    j["demisTitloCobr"] = FormatarData(x.DataDocumento);
    j["dvctoTitloCobr"] = FormatarData(x.Vencimento);
    j["cidtfdTpoVcto"] = 0;
    j["cindcdEconmMoeda"] = "00006";
    j["vnmnalTitloCobr"] = Centavos(x.ValorDocumento);
    j["qmoedaNegocTitlo"] = 0;
    const std::string esp = std::to_string(EspecieDocumento(x.EspecieDoc));
    j["cespceTitloCobr"] = esp.size() < 2 ? std::string(2 - esp.size(), '0') + esp : esp.substr(esp.size() - 2);
    j["cindcdAceitSacdo"] = "N";
    j["ctpoProteTitlo"] = 0, j["ctpoProteDecurs"] = 0, j["ctpoPrzDecurs"] = 0, j["cctrlPartcTitlo"] = 0;
    if (cert)
      j["cformaEmisPplta"] = "02";
    else
      j["cformaEmisPplta"] = 2;
    j["cindcdPgtoParcial"] = "N";
    j["qtdePgtoParcial"] = 0;
    j["filler1"] = "";
    if (cert) {
      GerarNegativacao(j);
      GerarProtesto(j);
    }
    GerarJuros(j);
    GerarMulta(j);
    GerarDesconto(j);
    j["ctpoPrzCobr"] = "00";
    if (cert)
      j["pdescBonifPgto"] = "", j["vdescBonifPgto"] = "";
    else
      j["pdescBonifPgto"] = 0, j["vdescBonifPgto"] = 0;
    j["dlimBonifPgto"] = "";
    j["vabtmtTitloCobr"] = 0, j["viofPgtoTitlo"] = 0;
    j["filler2"] = "";
    const TFiscSacado& s = x.Sacado;
    const std::string cep = text::OnlyDigits(s.CEP);
    const std::string fone = text::OnlyDigits(s.Fone);
    j["isacdoTitloCobr"] = Dobrar(s.NomeSacado, 70);
    j["elogdrSacdoTitlo"] = Dobrar(s.Logradouro, 40);
    j["enroLogdrSacdo"] = s.Numero;
    j["ecomplLogdrSacdo"] = Dobrar(s.Complemento, 15);
    j["ccepSacdoTitlo"] = wstexto::Esquerda(cep, 5);
    j["ccomplCepSacdo"] = Trecho(cep, 5, 3);
    j["ebairoLogdrSacdo"] = Dobrar(s.Bairro, 40);
    j["imunSacdoTitlo"] = Dobrar(s.Cidade, 30);
    j["csglUfSacdo"] = Dobrar(s.UF, 2);
    j["indCpfCnpjSacdo"] = s.Pessoa == TFiscPessoa::pJuridica ? "2" : "1";
    j["nroCpfCnpjSacdo"] = Documento(s.CNPJCPF);
    j["renderEletrSacdo"] = wstexto::Esquerda(s.Email, 70);
    j["cdddFoneSacdo"] = wstexto::Esquerda(fone, 3);
    j["cfoneSacdoTitlo"] = wstexto::Esquerda(fone, 11);
    for (const char* m : {"bancoDeb", "agenciaDeb", "agenciaDebDv", "contaDeb", "bancoCentProt", "agenciaDvCentPr"}) j[m] = 0;
    GerarSacadorAvalistaHibrido(j);
    if (cert)
      j["filler3"] = 0;
    else
      j["filler3"] = "";
    j["fase"] = 1;
    j["cindcdCobrMisto"] = "S";
    for (const char* m : {"ialiasAdsaoCta", "iconcPgtoSpi", "caliasAdsaoCta", "ilinkGeracQrcd", "wqrcdPdraoMercd",
                          "validadeAposVencimento", "filler4"})
      j[m] = "";
    if (cert) j["idLoc"] = "";
    return j.dump();
  }

  void GerarNegativacao(ojson& j) const {
    const TFiscTitulo& x = *t;
    long long codigo = 0, dias = 0;
    if (x.DataNegativacao > 0) {
      if (x.TipoDiasNegativacao == TFiscTipoDiasIntrucao::diUteis)
        codigo = 3, dias = DiasUteis(x.Vencimento, x.DataNegativacao);
      else
        codigo = 4, dias = DiasEntre(x.Vencimento, x.DataNegativacao);
      if (dias < 5) throw std::runtime_error("Erro quantidade de dias para negativação. (mínimo de 5 dias).");
    }
    j["codNegativacao"] = codigo, j["diasNegativacao"] = dias;
  }

  // Over the zeros written before: the members keep their first position.
  void GerarProtesto(ojson& j) const {
    const TFiscTitulo& x = *t;
    long long codigo = 0, dias = 0;
    if (x.DataProtesto > 0) {
      dias = DiasEntre(x.Vencimento, x.DataProtesto);
      codigo = x.TipoDiasProtesto == TFiscTipoDiasIntrucao::diUteis ? 2 : 1;
      if (dias >= 1 && dias <= 4) throw std::runtime_error("Erro quantidade de dias para protesto. (mínimo de 5 dias).");
    }
    j["ctpoProteTitlo"] = codigo, j["ctpoPrzProte"] = dias, j["ctpoProteDecurs"] = codigo;
  }

  // Certificate mode: an empty value goes as "0".
  std::string ValorPadraoSeVazio(const std::string& v) const { return cert && text::Trim(v).empty() ? "0" : v; }

  void GerarSacadorAvalistaHibrido(ojson& j) const {
    const TFiscSacadoAvalista& a = t->Sacado.SacadoAvalista;
    const std::string afone = text::OnlyDigits(a.Fone);
    j["isacdrAvalsTitlo"] = Dobrar(a.NomeAvalista, 40);
    j["nroCpfCnpjSacdr"] = ValorPadraoSeVazio(wstexto::Esquerda(Documento(a.CNPJCPF), 14));
    j["ccepSacdrTitlo"] = ValorPadraoSeVazio(wstexto::Esquerda(a.CEP, 5));
    j["ccomplCepSacdr"] = ValorPadraoSeVazio(Trecho(a.CEP, 5, 3));
    j["elogdrSacdrAvals"] = Dobrar(a.Logradouro, 10);
    j["enroLogdrSacdr"] = ValorPadraoSeVazio(a.Numero);
    j["ecomplLogdrSacdr"] = Dobrar(a.Complemento, 15);
    j["ebairoLogdrSacdr"] = Dobrar(a.Bairro, 40);
    j["imunSacdrAvals"] = Dobrar(a.Cidade, 40);
    j["csglUfSacdr"] = Dobrar(a.UF, 2);
    j["indCpfCnpjSacdr"] = a.Pessoa == TFiscPessoa::pFisica ? "1" : a.Pessoa == TFiscPessoa::pJuridica ? "2" : "0";
    j["renderEletrSacdr"] = wstexto::Esquerda(a.Email, 70);
    j["cdddFoneSacdr"] = ValorPadraoSeVazio(wstexto::Esquerda(afone, 3));
    j["cfoneSacdrTitlo"] = ValorPadraoSeVazio(wstexto::Esquerda(afone, 11));
  }

  std::string GerarBaixa() const {
    const Partes p = Chaves();
    ojson j;
    j["cpfCnpj"] = CpfCnpj(p);
    j["produto"] = p.produto;
    j["negociacao"] = AgenciaContaFormatada(11);
    j["nossoNumero"] = p.nossoNumero;
    j["sequencia"] = "0";
    j["codigoBaixa"] = "57";
    return j.dump();
  }

  std::string GerarConsultaDetalhe() const {
    const Partes p = Chaves();
    ojson j;
    if (cert && pix) {
      j["contaProduto"] = AgenciaContaFormatada(11);
      j["controleCpfCnpjUsuario"] = p.controle;
      j["cpfCnpjUsuario"] = p.raiz;
      j["filialCnpjUsuario"] = b.Cedente.TipoInscricao == TFiscPessoa::pJuridica ? p.filial : "0";
      j["idProduto"] = p.produto;
      j["nomePersonalizado"] = "";
      j["nossoNumero"] = p.nossoNumero;
      j["seqTitulo"] = "0";
      j["status"] = 0;
    } else {
      j["cpfCnpj"] = CpfCnpj(p);
      j["produto"] = p.produto;
      j["negociacao"] = AgenciaContaFormatada(11);
      j["nossoNumero"] = p.nossoNumero;
      j["sequencia"] = "0";
      j["status"] = 0;
    }
    return j.dump();
  }

  std::string GerarConsultaLista() const {
    const TFiscBoletoWSFiltroConsulta& f = b.Configuracoes.WebService.Filtro;
    const Partes p = Chaves();
    ojson j;
    j["cpfCnpj"] = CpfCnpj(p);
    j["produto"] = p.produto;
    j["negociacao"] = AgenciaContaFormatada(11);
    if (f.dataMovimento.DataInicio > 0) {
      j["dataMovimentoDe"] = FormatarDataCompacta(f.dataMovimento.DataInicio);
      j["dataMovimentoAte"] = FormatarDataCompacta(f.dataMovimento.DataFinal);
      j["dataPagamentoDe"] = 0, j["dataPagamentoAte"] = 0;
    } else {
      j["dataMovimentoDe"] = 0, j["dataMovimentoAte"] = 0;
      j["dataPagamentoDe"] = FormatarDataCompacta(f.dataRegistro.DataInicio);
      j["dataPagamentoAte"] = FormatarDataCompacta(f.dataRegistro.DataFinal);
    }
    j["origemPagamento"] = 0, j["valorTituloDe"] = 0, j["valorTituloAte"] = 0;
    j["paginaAnterior"] = f.indiceContinuidade;
    j["nossoNumero"] = p.nossoNumero;
    j["sequencia"] = "0";
    j["status"] = 0;
    return j.dump();
  }
};

}  // namespace

namespace {

// One discount slot of a hybrid change ("Primeiro", "Segundo", "Terceiro"):
// its four members, or four zeros when it has nothing to send.
void GerarDescontoAlteracao(ojson& d, const std::string& n, TFiscTipoDesconto tipo, TFiscData data, TFiscMoeda valor,
                            TFiscData vencimento, int acao) {
  const int codigo = static_cast<int>(tipo);
  if (codigo >= 1 && codigo <= 6 && valor > 0 && (data > 0 || n == "Primeiro")) {
    d["data" + n + "Desc"] = FormatarDataCompacta(data > 0 ? data : vencimento);
    d["valor" + n + "Desc"] = Centavos(valor);
    d["cod" + n + "Desc"] = codigo;
    d["acao" + n + "Desc"] = acao;
  } else {
    d["data" + n + "Desc"] = 0, d["valor" + n + "Desc"] = 0, d["cod" + n + "Desc"] = 0, d["acao" + n + "Desc"] = 0;
  }
}

void GerarDescontosAlteracao(ojson& d, const TFiscTitulo& t, TFiscTipoOcorrencia oc) {
  const int acao = oc == O::toRemessaAlterarDesconto ? 3 : 1;
  GerarDescontoAlteracao(d, "Primeiro", t.TipoDesconto, t.DataDesconto, t.ValorDesconto, t.Vencimento, acao);
  GerarDescontoAlteracao(d, "Segundo", t.TipoDesconto2, t.DataDesconto2, t.ValorDesconto2, t.Vencimento, acao);
  GerarDescontoAlteracao(d, "Terceiro", t.TipoDesconto3, t.DataDesconto3, t.ValorDesconto3, t.Vencimento, acao);
}

// The JWT-mode change of the due date: the new date, when the title has one.
void AlterarVencimento(ojson& j, const TFiscTitulo& t) {
  if (t.Vencimento > 0) j["dataVencimento"] = FormatarData(t.Vencimento);
}

}  // namespace

std::string TBoletoW_Bradesco::GerarInclusao() {
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  return c.pix ? c.GerarBoletoHibrido() : c.GerarBoletoCobranca();
}

std::string TBoletoW_Bradesco::GerarAlteracao() {
  TFiscTitulo& t = *FTitulo;
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  const O oc = t.OcorrenciaOriginal.Tipo;
  const Partes p = c.Chaves();
  if (c.cert) {
    FMetodoHTTP = TMetodoHTTP::htPOST;
    AddHeaderParam("txid", t.QrCode.txId);
    const std::string doc = Documento(Boleto().Cedente.CNPJCPF);
    ojson j;
    j["codUsuario"] = "OPENAPI";
    j["chave"] = ojson{{"cnpjCpf", Trecho(doc, 0, 8)}, {"filial", Trecho(doc, 8, 4)}, {"controle", Trecho(doc, 12, 2)},
                       {"idprod", p.produto},     {"ctaprod", c.AgenciaContaFormatada(11)}, {"nossoNumero", p.nossoNumero}};
    ojson d;
    d["cepSuf"] = 0, d["dataEmissao"] = 0, d["codVencimento"] = 0;
    d["codInstrucaoProtesto"] = oc == O::toRemessaProtestar ? 1 : oc == O::toRemessaCancelarInstrucaoProtesto ? 9 : 0;
    d["diasProtesto"] = oc == O::toRemessaProtestar ? t.DiasDeProtesto : 0;
    if (c.pix && (oc == O::toRemessaConcederDesconto || oc == O::toRemessaAlterarDesconto))
      GerarDescontosAlteracao(d, t, oc);
    else
      for (const char* n : {"Primeiro", "Segundo", "Terceiro"})
        for (const char* m : {"data", "valor", "cod", "acao"}) d[std::string(m) + n + "Desc"] = 0;
    d["codDecurso"] = 0, d["diasDecurso"] = 0;
    if (oc == O::toRemessaConcederAbatimento && t.ValorAbatimento > 0) {
      d["codAbatimento"] = 1, d["valorAbatimentoTitulo"] = Centavos(t.ValorAbatimento);
    } else if (oc == O::toRemessaCancelarAbatimento) {
      d["codAbatimento"] = 2, d["valorAbatimentoTitulo"] = 0;
    } else {
      d["codAbatimento"] = 0, d["valorAbatimentoTitulo"] = 0;
    }
    d["idAvisoSacado"] = "N";
    for (const char* m : {"valorJuros", "diasAposVencidoJuros", "codJuros", "diasAposVencimentoMulta", "valorMulta", "codMulta"})
      d[m] = 0;
    d["codPagamentoParcial"] = "N";
    d["codNegativacao"] = 0, d["diasNegativacao"] = 0;
    d["cgcCpfAvalista"] = "";
    d["dataVencimento"] = FormatarDataCompacta(t.Vencimento);
    j["dadosTitulo"] = d;
    return j.dump();
  }
  ojson j;
  j["numeroContrato"] = Boleto().Cedente.CodigoCedente;
  j["modalidade"] = Boleto().Cedente.Modalidade;
  j["nossoNumero"] = text::OnlyDigits(Boleto().Banco().BancoClass().MontarCampoNossoNumero(t));
  switch (oc) {
    case O::toRemessaBaixar:
      j["seuNumero"] = !t.SeuNumero.empty() ? t.SeuNumero : !t.NumeroDocumento.empty() ? t.NumeroDocumento : p.nossoNumero;
      break;
    case O::toRemessaAlterarVencimento: AlterarVencimento(j, t); break;
    case O::toRemessaProtestar: FMetodoHTTP = TMetodoHTTP::htPOST; break;
    default: break;
  }
  return "[" + j.dump() + "]";
}

// The certificates first (loaded, or removed in JWT mode), then the headers
// and the body: in JWT mode the first headers ask for the token, before the
// body's refusals.
std::string TBoletoW_Bradesco::GerarRemessa() {
  CarregarCertificados();
  return TBoletoWSREST::GerarRemessa();
}

void TBoletoW_Bradesco::GerarDados() {
  DefinirURL();
  FPDadosMsg.clear();
  const TOperacao op = Boleto().Configuracoes.WebService.Operacao;
  const Corpo c{Boleto(), FTitulo, ModoCertificado(), Boleto().Cedente.CedenteWS.IndicadorPix,
                Boleto().Configuracoes.WebService.Ambiente == TTipoAmbienteWS::tawsProducao};
  DefinirPedido({
      {TOperacao::tpInclui, TMetodoHTTP::htPOST, [this] { return GerarInclusao(); }},
      {TOperacao::tpAltera, TMetodoHTTP::htPATCH, [this] { return GerarAlteracao(); }},
      {TOperacao::tpBaixa, TMetodoHTTP::htPOST, [&c] { return c.GerarBaixa(); }},
      {TOperacao::tpConsulta, TMetodoHTTP::htPOST, [&c] { return c.GerarConsultaLista(); }},
      {TOperacao::tpConsultaDetalhe, TMetodoHTTP::htPOST, [&c] { return c.GerarConsultaDetalhe(); }},
  });
  // The signature covers the body actually sent; a certificate-mode change
  // keeps the "txid" header its body added.
  if (!(op == TOperacao::tpAltera && ModoCertificado())) GerarHeader();
}

// ---- answers

}  // namespace quinvo::boleto
