#include "boleto/ws/bradesco.h"

#include <cmath>

#include "boleto/core/banco.h"
#include "boleto/core/conversao.h"
#include "boleto/ws/json_fields.h"
#include "boleto/ws/oauth.h"
#include "boleto/ws/valores.h"
#include "platform/base/text.h"
#include "platform/crypto/crypto.h"

namespace quinvo::boleto {

using ojson = nlohmann::ordered_json;
using namespace wsjson;
using O = TFiscTipoOcorrencia;

namespace {

struct TCodigoBradesco {
  int codigo;
  const char* texto;
};
constexpr TCodigoBradesco kSituacoes[] = {
    {1, "A VENCER / VENCIDO"},
    {2, "COM PAGAMENTO VINCULADO"},
    {3, "COM PAGTO VINCULADO E INSTRUCAO AGENDADA"},
    {4, "COM INSTRUCAO DE PROTESTO"},
    {5, "COM INSTR. DE PROTESTO E PAGTO VINCULADO"},
    {6, "EM PODER DO CARTORIO"},
    {7, "COM INSTR. E PEDIDO SUSTACAO - SEM BAIXA"},
    {8, "COM INSTR. E PEDIDO SUSTACAO - COM BAIXA"},
    {9, "EM CARTORIO E PEDIDO SUSTACAO - S/ BAIXA"},
    {10, "EM CARTORIO E PEDIDO SUSTACAO - C/ BAIXA"},
    {11, "COM BAIXA SOLICITADA"},
    {12, "COM EXECUCAO SOLICITADA"},
    {13, "PAGO NO DIA"},
    {14, "EM CARTORIO COM PAGAMENTO VINCULADO"},
    {15, "INSTR. PED. SUST. - S/ BAIXA - PGTO VINC"},
    {16, "INSTR. PED. SUST. - C/ BAIXA - PGTO VINC"},
    {17, "CARTORIO PED. SUST.-S/ BAIXA - PGTO VINC"},
    {18, "CARTORIO PED. SUST.-C/ BAIXA - PGTO VINC"},
    {19, "SUSTADO SEM REMESSA AO CARTORIO"},
    {20, "SUSTADO RETIRADO DE CARTORIO"},
    {21, "SUSTADO JUDICIALMENTE"},
    {22, "PENDENTE NO DISTRIBUIDOR"},
    {23, "TITULO COM IRREGULARIDADE"},
    {24, "AGUARDANDO APONTAMENTO DE IRREGULARIDADE"},
    {25, "AGUARDANDO SOLICIT. DE SUSTACAO C/ BAIXA"},
    {26, "AGUARDANDO SOLICIT. DE SUSTACAO S/BAIXA"},
    {27, "SOLIC. SUSTACAO C/ENVIO CARTOR. C/BAIXA"},
    {28, "SOLIC. SUSTACAO C/ENVIO CARTOR. S/BAIXA"},
    {29, "EM CARTORIO COM EDITAL"},
    {30, "COM PAGAMENTO RETIDO"},
    {31, "COM INSTR NEGATIVACAO"},
    {32, "EM PROC NEGATIVACAO"},
    {33, "NEGATIVADO"},
    {34, "EXCL NEG S/BAIXA"},
    {35, "EXCL NEG C/BAIXA"},
    {51, "POR ACERTO (QUANDO PAGAMENTO ocorrer VIA QR CODE)"},
    {52, "BAIXA POR REGISTRO DUPLICADO"},
    {53, "POR DECURSO DE PRAZO"},
    {54, "POR MEDIDA JUDICIAL"},
    {55, "POR REMESSA (CEB)"},
    {56, "COBRADO - POR RASTREAMENTO"},
    {57, "CONFORME SEU PEDIDO"},
    {58, "PROTESTADO"},
    {59, "DEVOLVIDO"},
    {60, "ENTREGUE FRANCO DE PAGAMENTO"},
    {61, "PAGO"},
    {62, "PAGO EM CARTORIO"},
    {63, "SUSTADO RETIRADO DE CARTORIO"},
    {64, "SUSTADO SEM REMESSA A CARTORIO"},
    {65, "TRANSFERIDO PARA DESCONTO"},
    {66, "CREDITO EXDD"},
    {67, "CREDITO EXDD - PAGO EM CARTORIO"},
    {68, "COBRADO - POR BAIXA MANUAL"},
    {69, "COBRADO-POR BAIXA MANUAL-PAGO EM CARTORIO"},
    {70, "TRANSFERENCIA RECEBIVEIS"},
    {71, "DEVOLUCAO TRANSF RECEBIVEIS"},
    {72, "TRANSF. FUNDOS RECEB./COBRANCA"},
    {73, "DEV. FUNDOS RECEB./COBRANCA"},
    {98, "POR REGISTRO DUPLICADO"},
    {99, "COM REATIVACAO SOLICITADA"},
};
constexpr TCodigoBradesco kFormasCredito[] = {{1, "DISP VARIOS CHEQUES E DINHEIRO"},
                                              {2, "DISP CHEQUE BRADESCO E DINHEIRO"},
                                              {3, "DISP MEIO ELETRONICO"},
                                              {4, "DISP VARIOS CHEQUES BRADESCO/ORGANIZACAO"},
                                              {5, "DISP CHEQUE OUTRO BANCO"},
                                              {6, "DISP OUTRO BANCO"},
                                              {7, "INDISP MEIO ELETRONICO"},
                                              {8, "INDISP VRS CHEQUES BRADESCO/ORGANIZACAO"},
                                              {9, "INDISP CHEQUE OUTRO BANCO"},
                                              {10, "INDISP OUTRO BANCO"}};

template <size_t N>
std::string Procurar(const TCodigoBradesco (&tabela)[N], long long codigo, const char* outro) {
  for (const TCodigoBradesco& c : tabela)
    if (c.codigo == codigo) return c.texto;
  return outro;
}
std::string DescricaoSituacao(long long c) { return Procurar(kSituacoes, c, "CÓDIGO DESCONHECIDO"); }
std::string DescricaoBaixa(long long c) {
  if ((c >= 51 && c <= 64) || (c >= 66 && c <= 68)) return Procurar(kSituacoes, c, "CÓDIGO DESCONHECIDO");
  if (c == 69) return "COBRADO - POR BAIXA MANUAL - PAGO EM CARTORIO";
  return "CÓDIGO DESCONHECIDO";
}
std::string DescricaoFormaCredito(long long c) { return Procurar(kFormasCredito, c, "CÓDIGO INVÁLIDO"); }

TFiscMoeda CentavosToValor(long long c) { return static_cast<TFiscMoeda>(c) * 100; }

struct Leitor {
  bool cert;
  TFiscData Data(const json& j, std::string_view nome) const {
    const std::string s = Texto(j, nome);
    int d = 0, m = 0, a = 0;
    if (cert) {
      // Day-month-year digits that may have lost their leading zero: the
      // day is what comes before the last six.
      std::string dig = text::OnlyDigits(s);
      if (dig.size() < 8) dig = std::string(8 - dig.size(), '0') + dig;
      const std::string dia(text::TrimLeftView(std::string_view(dig).substr(0, dig.size() - 6), "0"));
      if (dia.size() > 2) return 0;
      d = dia.empty() ? 0 : std::stoi(dia);
      m = std::stoi(dig.substr(dig.size() - 6, 2)), a = std::stoi(dig.substr(dig.size() - 4));
    } else {
      if (s.size() < 10 || !text::AllDigits(s.substr(0, 4)) || !text::AllDigits(s.substr(5, 2)) ||
          !text::AllDigits(s.substr(8, 2)))
        return 0;
      a = std::stoi(s.substr(0, 4)), m = std::stoi(s.substr(5, 2)), d = std::stoi(s.substr(8, 2));
    }
    const Date dia{a, m, d};
    return dia.Valid() ? static_cast<TFiscData>(dia.Serial()) : 0;
  }
};

std::string Barras(const json& j, std::string_view nome) {
  const std::string padrao = Texto(j, nome);
  return padrao.empty() ? std::string() : conversao::DecodificarBarrasITF25(padrao);
}

void MultaJurosDescontos(TFiscBoletoTituloRet& t, const json& j, const Leitor& l) {
  t.ValorAbatimento = CentavosToValor(Inteiro(j, "valAbat"));
  t.DataMulta = l.Data(j, "dataMulta");
  if (Inteiro(j, "codValMul") == 2) {
    t.PercentualMulta = static_cast<double>(Inteiro(j, "valMulta")) / 100.0;
    t.MultaValorFixo = false;
  } else {
    t.ValorMulta = CentavosToValor(Inteiro(j, "valMulta"));
    t.MultaValorFixo = true;
  }
  t.DataMoraJuros = l.Data(j, "dataPerm");
  t.ValorMoraJuros = CentavosToValor(Inteiro(j, "valPerm"));
  t.DataDesconto = l.Data(j, "dataDesc1");
  t.ValorDesconto = CentavosToValor(Inteiro(j, "valDesc1"));
  t.DataDesconto2 = l.Data(j, "dataDesc2");
  t.ValorDesconto2 = CentavosToValor(Inteiro(j, "valDesc2"));
  t.DataDesconto3 = l.Data(j, "dataDesc3");
  t.ValorDesconto3 = CentavosToValor(Inteiro(j, "valDesc3"));
}

// A decimal text with "," or "." as the point; 0 when it does not read.
TFiscMoeda DecimalTexto(const std::string& s) {
  std::string t = text::ReplaceAll(text::Trim(s), ",", ".");
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  if (t.empty() || !fim || *fim != '\0' || !std::isfinite(v) || std::fabs(v) > 9e14) return 0;
  return static_cast<TFiscMoeda>(std::llround(v * 10000.0));
}

}  // namespace

bool TRetornoEnvio_Bradesco::LerRetorno(TFiscBoletoRetornoWS& w) {
  AnotarEnvio(w);
  if (FFiscTitulo) w.DadosRet.TituloRet.NossoNumero = FFiscTitulo->LerNossoNumero();
  if (FRetWS.empty()) return true;
  if (!text::Trim(FRetWS).starts_with("{")) {
    Rejeicao(w, std::to_string(FHTTPResultCode), FRetWS);
    return false;
  }
  const bool cert = FFiscBoleto->Configuracoes.WebService.UseCertificateHTTP;
  const bool pix = FFiscBoleto->Cedente.CedenteWS.IndicadorPix;
  const Leitor l{cert};
  try {
    const json j = json::parse(FRetWS);
    w.JSON = CompactJsonKeepingOrder(FRetWS);
    switch (FHTTPResultCode) {
      case 207:
      case 400:
      case 406:
      case 500:
        if (!Lista(j, "details").empty())
          for (const json& d : Lista(j, "details")) Rejeicao(w, Texto(d, "name"), Texto(d, "value"));
        else
          Rejeicao(w, Texto(j, "code"), Texto(j, "message"));
        break;
      case 404: Rejeicao(w, Texto(j, "codMensagem"), Texto(j, "mensagem")); break;
      default: break;
    }
    if (w.ListaRejeicao().Count() > 0) return true;
    TFiscBoletoTituloRet& t = w.DadosRet.TituloRet;
    const TOperacao op = FFiscBoleto->Configuracoes.WebService.Operacao;
    if (op == TOperacao::tpInclui) {
      if (cert && !pix) {
        t.NossoNumero = Texto(j, "nuTituloGerado");
        t.CodBarras = Barras(j, "cdBarras");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDigitavel"));
        t.EstadoTituloCobranca = DescricaoSituacao(Inteiro(j, "codStatus10"));
        t.CodigoEstadoTituloCobranca = Texto(j, "codStatus10");
        t.SeuNumero = Texto(j, "seuNumeroTitulo");
        t.DataRegistro = t.DataProcessamento = l.Data(j, "dtRegistro");
        t.DataDocumento = l.Data(j, "dtEmissao");
        t.ValorDocumento = Moeda(j, "vlTitulo") / 100;
        t.Vencimento = l.Data(j, "dtVencimento");
      } else {
        t.NossoNumero = Texto(j, "ctitloCobrCdent");
        t.CodBarras = Barras(j, "codBarras10");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDig10"));
        t.EstadoTituloCobranca = t.CodigoEstadoTituloCobranca = Texto(j, "codStatus10");
        t.SeuNumero = Texto(j, "snumero10");
        t.DataRegistro = l.Data(j, "dataReg10");
        t.DataProcessamento = l.Data(j, "dataImpressao10");
        t.DataDocumento = l.Data(j, "dataEmis10");
        t.ValorDocumento = cert ? Moeda(j, "valMoeda10") / 100 : Moeda(j, "valMoeda10");
        t.Vencimento = l.Data(j, "dataVencto10");
        t.TxId = Texto(j, "iconcPgtoSpi");
        t.EMV = Texto(j, "wqrcdPdraoMercd");
      }
    } else if (op == TOperacao::tpConsultaDetalhe) {
      if (cert && pix) {
        const long long status = Inteiro(j, "codStatus");
        t.EstadoTituloCobranca = DescricaoSituacao(status);
        t.CodigoEstadoTituloCobranca = Texto(j, "codStatus");
        t.Sacado.NomeSacado = Texto(j, "nomeSacado");
        t.Sacado.Logradouro = Texto(j, "endSacado");
        t.Sacado.Bairro = Texto(j, "baiSacado");
        t.Sacado.CNPJCPF = Texto(j, "cnpjSacado");
        t.Sacado.Cidade = Texto(j, "cidSacado");
        t.Sacado.UF = Texto(j, "ufSacado");
        t.Sacado.CEP = Texto(j, "cepSacado") + Texto(j, "cepcSacado");
        t.SeuNumero = Texto(j, "snumero");
        t.DataRegistro = l.Data(j, "dataReg");
        t.DataProcessamento = t.DataDocumento = l.Data(j, "dataEmis");
        t.Vencimento = l.Data(j, "dataVencto");
        t.DataMovimento = t.DataBaixa = t.DataCredito = l.Data(j, "dtPagto");
        t.ValorDocumento = CentavosToValor(Inteiro(j, "valorMoedaBol"));
        if (status == 61)
          t.ValorPago = DecimalTexto(Texto(j, "vlrPagto"));
        else if (Inteiro(j, "dtPagto") > 0 || (status == 51 && Inteiro(j, "dtBaixa") > 0))
          t.ValorPago = CentavosToValor(Inteiro(j, "valMoeda"));
        else
          t.ValorPago = 0;
        MultaJurosDescontos(t, j, l);
        t.CodBarras = Barras(j, "codBarras");
        t.LinhaDig = text::OnlyDigits(Texto(j, "linhaDig"));
        t.EMV = Texto(j, "semvQrcode");
        if (status > 50) {
          t.EstadoTituloCobranca = DescricaoBaixa(status);
          t.CodigoEstadoTituloCobranca = Texto(j, "codStatus");
          t.DataMovimento = t.DataBaixa = l.Data(j, "dtBaixa");
        }
      } else {
        const json& tt = Objeto(j, "titulo");
        const json& s = Objeto(tt, "sacado");
        t.EstadoTituloCobranca = DescricaoSituacao(Inteiro(tt, "codStatus"));
        t.CodigoEstadoTituloCobranca = Texto(tt, "codStatus");
        t.Sacado.NomeSacado = Texto(s, "nome");
        t.Sacado.Logradouro = Texto(s, "endereco");
        t.Sacado.Bairro = Texto(s, "bairro");
        t.Sacado.CNPJCPF = Texto(s, "cnpj");
        t.Sacado.Cidade = Texto(s, "cidade");
        t.Sacado.UF = Texto(s, "uf");
        t.Sacado.CEP = Texto(s, "cep") + Texto(s, "cepc");
        t.SeuNumero = Texto(tt, "snumero");
        t.DataRegistro = l.Data(tt, "dataReg");
        t.DataProcessamento = t.DataDocumento = l.Data(tt, "dataEmis");
        t.Vencimento = l.Data(tt, "dataVencto");
        t.DataMovimento = t.DataBaixa = l.Data(tt, "dtPagto");
        t.CodBarras = Barras(j, "codBarras");
        t.LinhaDig = text::OnlyDigits(Texto(tt, "linhaDig"));
        t.ValorDocumento = CentavosToValor(Inteiro(tt, "valMoeda"));
        t.ValorPago = Moeda(tt, "vlrPagto");
        MultaJurosDescontos(t, tt, l);
        const json& baixa = Objeto(tt, "baixa");
        if (baixa.is_object() && Inteiro(baixa, "codigo") > 50) {
          t.EstadoTituloCobranca = DescricaoBaixa(Inteiro(baixa, "codigo"));
          t.CodigoEstadoTituloCobranca = Texto(baixa, "codigo");
          t.DataMovimento = t.DataBaixa = l.Data(baixa, "data");
        }
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TRetornoEnvio_Bradesco::LerListaRetorno() {
  TFiscBoletoRetornoWS* w = &NovoRetornoDaLista();
  if (FRetWS.empty()) return true;
  const Leitor l{FFiscBoleto->Configuracoes.WebService.UseCertificateHTTP};
  // An unreadable list gives false; after a success status it also says so,
  // or it would read as an empty list.
  json j;
  if (!ParseAnswer(*w, FRetWS, FHTTPResultCode, j, true)) return false;
  try {
    if ((FHTTPResultCode == 400 || FHTTPResultCode == 404) && !Texto(j, "codigo").empty())
      Rejeicao(*w, Texto(j, "codigo"), Texto(j, "mensagem")).Versao = Texto(j, "parametro");
    if (w->ListaRejeicao().Count() > 0 || FFiscBoleto->Configuracoes.WebService.Operacao != TOperacao::tpConsulta ||
        !FFiscBoleto->Cedente.CedenteWS.IndicadorPix)
      return true;
    const bool maisPaginas = Texto(j, "indMaisPagina") == "S";
    bool primeiroItem = true;
    for (const json& e : Lista(j, "titulos")) {
      TFiscBoletoRetornoWS* r = &RetornoDoItem(*w, primeiroItem);
      TFiscBoletoTituloRet& t = r->DadosRet.TituloRet;
      r->indicadorContinuidade = maisPaginas;
      r->DadosRet.IDBoleto.NossoNum = t.NossoNumero = Texto(e, "nossoNumero");
      t.SeuNumero = Texto(e, "seuNumero");
      t.Vencimento = l.Data(e, "dataVencimento");
      t.DataRegistro = t.DataMovimento = l.Data(e, "dataMovimento");
      t.DataCredito = l.Data(e, "dataPagamento");
      t.ValorDocumento = Moeda(e, "valorTitulo") / 100;
      t.ValorPago = Moeda(e, "valorPagamento") / 100;
      t.Sacado.NomeSacado = Texto(e, "nomePagador");
      if (Numero(e, "valorPagamento") > 0) t.DataBaixa = l.Data(e, "dataPagamento");
      if (e.is_object() && e.contains("codigoFormaCredito")) {
        const long long forma = Inteiro(e, "codigoFormaCredito");
        t.CodigoEstadoTituloCobranca = std::to_string(forma);
        t.EstadoTituloCobranca = DescricaoFormaCredito(forma) + " - " + Texto(e, "descricaoOrigemPagamento");
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace quinvo::boleto
