/*
 * Turns company, client and print-detail fields into the finished texts, numbers and colours that
 * the sales prints place on the page. Typed amounts are read through one common number reader and
 * printed through one mask builder, so the functions differ only in how they treat bad input.
 * Multi-line blocks are single strings with "\r" between lines, and most optional parts are left
 * out when their field is empty. Apart from constant lookup tables no state is shared, so the
 * functions can be called in any order.
 */
#include "sales/prints/order_texts.h"

#include <cctype>
#include <stdexcept>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/component.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/report/text_grid.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/posting/invoice_mail.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

namespace {

// Company and settings texts are fields joined by "|", addressed below by their number.
std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }
bool Vazio(const std::string& s) { return text::Trim(s).empty(); }

// A "." counts only where it groups thousands ("1.234,50"); any other text
// with one is no number.
std::optional<double> LeNumero(const std::string& texto) {
  // Blank text counts as zero rather than as a bad number, so nullopt means only text that is
  // present but unreadable.
  const std::string t = text::Trim(texto);
  if (t.empty()) return 0.0;
  return convert::TryParseFloat(t);
}

struct CorNome {
  const char* nome;
  report::Rgb rgb;
};
// Values here are 0xRRGGBB, while numeric settings carry blue in the high byte; only the numeric
// ones are swapped in CorConfigurada.
constexpr CorNome kCores[] = {
    {"clBlack", 0x000000},     {"clMaroon", 0x800000}, {"clGreen", 0x008000},  {"clOlive", 0x808000},
    {"clNavy", 0x000080},      {"clPurple", 0x800080}, {"clTeal", 0x008080},   {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},    {"clRed", 0xFF0000},    {"clLime", 0x00FF00},   {"clYellow", 0xFFFF00},
    {"clBlue", 0x0000FF},      {"clFuchsia", 0xFF00FF}, {"clAqua", 0x00FFFF},  {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xA6CAF0}, {"clCream", 0xFFFBF0}, {"clMedGray", 0xA0A0A4},
    {"clLtGray", 0xC0C0C0},    {"clDkGray", 0x808080},
};

}  // namespace

// A count below 1 is raised to 1, so the mask has at least one decimal place.
std::string MascaraDecimais(int casas) {
  return "###,##0." + CompletaZerosEsquerda("0", casas < 1 ? 1 : casas);
}

std::string Fmt(double valor, int casas) { return report::FormatMask(MascaraDecimais(casas), valor); }

// Unreadable text prints as zero instead of stopping the print.
double NumeroLeniente(const std::string& texto) { return LeNumero(texto).value_or(0); }

// Throws on unreadable text, yet blank text still gives 0; a caller that must refuse blanks has to
// test for them first.
double NumeroEstrito(const std::string& texto) {
  const std::optional<double> v = LeNumero(texto);
  if (!v) throw std::runtime_error("\"" + texto + "\" não é um valor válido");
  return *v;
}

std::string EmpresaNovoEndereco(const std::string& e) {
  std::string s = "End.: " + Campo(12, e) + ", " + Campo(13, e) + "\r";
  if (!Campo(14, e).empty()) s += "Compl.: " + Campo(14, e) + "\r";
  s += Campo(15, e) + " - " + Campo(10, e) + " - " + Campo(8, e) + " - " + "CEP: " + Campo(16, e);
  if (!Campo(18, e).empty()) s += "\r" + std::string("FONE: (") + Campo(17, e) + ") " + Campo(18, e);
  if (!Campo(20, e).empty()) s += " / (" + Campo(19, e) + ") " + Campo(20, e) + "\r";
  else s += "\r";
  // Both branches above end the phone line with "\r", so the document number starts its own line
  // with or without a second phone.
  s += LinhaDocumento(Campo(4, e));
  if (!Campo(5, e).empty()) s += " - Insc. Estadual: " + Campo(5, e);
  return s;
}

// Gives seven lines whatever is filled in, captions included; com_fax only lengthens the last one.
std::vector<std::string> ClienteLinhasAtual(const ClienteImpressao& c, bool com_fax) {
  std::string fone = "Fone: (" + c.DDD1_NF + ") " + c.Fone1_NF;
  if (com_fax) fone += " - Fax: " + c.Fax_NF;
  return {"Cliente: " + c.CodCliente + " - " + c.Nome,
          LinhaDocumento(c.CPF_CNPJ),
          "End.: " + c.Endereco_NF + ", " + c.Numero_NF,
          "Compl.: " + c.Complemento_NF,
          "Bairro: " + c.Bairro_NF + " - CEP: " + c.Cep_NF,
          "Cidade: " + c.Cidade_NF + "/" + c.UF_NF,
          fone};
}

std::string ClienteNovoNome(const ClienteImpressao& c) { return c.CodCliente + " - " + c.Nome; }

// With linha_sem_fone2, a missing second phone leaves an empty line in its place, so the document
// line keeps the same height either way.
std::string ClienteNovoEndereco(const ClienteImpressao& c, bool linha_sem_fone2) {
  std::string s = "End.: " + c.Endereco_NF + ", " + c.Numero_NF;
  if (!c.Complemento_NF.empty()) s += "\rCompl.: " + c.Complemento_NF;
  s += "\r" + c.Bairro_NF + " - " + c.Cidade_NF + " - " + c.UF_NF + " - " + "CEP: " + c.Cep_NF;
  if (!c.Fone1_NF.empty()) s += "\rFONE: (" + c.DDD1_NF + ") " + c.Fone1_NF;
  if (!c.Fone2_NF.empty()) s += "\r / (" + c.DDD2_NF + ") " + c.Fone2_NF;
  else if (linha_sem_fone2) s += "\r";
  s += "\r" + LinhaDocumento(c.CPF_CNPJ);
  if (!c.InscEstadual.empty()) s += " - Insc. Estadual: " + c.InscEstadual;
  return s;
}

// The rates decide which taxes appear, not the totals; with both rates blank the result is empty.
// prefixo is written once, before the first tax. vazio_falha matters only together with estrito,
// where it makes a blank total throw instead of counting as 0.
std::string Retencoes(const DetalhesImpressao& d, int casas, bool estrito, const std::string& prefixo,
                      bool vazio_falha) {
  const bool iss = !Vazio(d.AliquotaISS), inss = !Vazio(d.AliquotaINSS);
  auto valor = [&](const std::string& t) {
    if (!estrito) return NumeroLeniente(t);
    if (vazio_falha && Vazio(t)) throw std::runtime_error("\"" + t + "\" não é um valor válido");
    return NumeroEstrito(t);
  };
  if (iss && !inss) return prefixo + "ISS " + d.AliquotaISS + "% R$ " + Fmt(valor(d.TotalISS), casas);
  if (inss && !iss) return prefixo + "INSS " + d.AliquotaINSS + "% R$ " + Fmt(valor(d.TotalINSS), casas);
  // Side by side, the INSS rate is reformatted to casas decimals and read leniently, whereas alone
  // it is printed as typed.
  if (iss && inss)
    return prefixo + "ISS " + d.AliquotaISS + "% R$ " + Fmt(valor(d.TotalISS), casas) + " | " + "INSS " +
           Fmt(NumeroLeniente(d.AliquotaINSS), casas) + "% R$ " + Fmt(valor(d.TotalINSS), casas);
  return {};
}

// Accepts the letter or the digit of each code, so "E" and "0" give the same text. Letters must be
// upper case; an unknown code gives an empty text.
std::string FretePorContaTexto(const std::string& codigo) {
  static const std::pair<const char*, const char*> kCodigos[] = {
      {"E", "0-REMETENTE"}, {"0", "0-REMETENTE"}, {"D", "1-DEST/REMET"}, {"1", "1-DEST/REMET"},
      {"T", "2-TERCEIROS"}, {"2", "2-TERCEIROS"}, {"R", "3-PRÓPRIO CONTA REMET"}, {"3", "3-PRÓPRIO CONTA REMET"},
      {"P", "4-PRÓPRIO CONTA DEST"}, {"4", "4-PRÓPRIO CONTA DEST"}, {"S", "9-SEM FRETE"}, {"9", "9-SEM FRETE"},
  };
  const std::string c = text::Trim(codigo);
  for (const auto& [k, v] : kCodigos)
    if (c == k) return v;
  return {};
}

// The comparison is exact: other casing or surrounding blanks do not match.
bool TransporteFixo(const std::string& t) { return t == "RETIRA" || t == "O PRÓPRIO" || t == "NOSSO CARRO"; }

std::string CondicoesNovoEsquerda(const DetalhesImpressao& d) {
  std::string s;
  auto linha = [&](const char* rotulo, const std::string& v, bool sem_zero = false) {
    // Only the literal text "0,00" is suppressed as zero; "0" or "0,0" would still print.
    if (Vazio(v) || (sem_zero && text::Trim(v) == "0,00")) return;
    s += std::string(rotulo) + v + "\r";
  };
  linha("Prazo de Entrega TOTAL: ", d.PrazoEntrega);
  linha("Forma de Pagto: ", d.FormaPagto);
  linha("Faturamento Mínimo: ", d.FatMinimo, true);
  linha("Impostos: ", d.Impostos);
  linha("Validade: ", d.Validade);
  linha("Contato (Cliente): ", d.Contato);
  if (!Vazio(d.Observacoes)) s += "Observações: " + d.Observacoes;
  return s;
}

std::string CondicoesNovoDireita(const DetalhesImpressao& d, int casas) {
  std::string s;
  auto linha = [&](const char* rotulo, const std::string& v, bool sem_zero = false) {
    if (Vazio(v) || (sem_zero && text::Trim(v) == "0,00")) return;
    s += std::string(rotulo) + v + "\r";
  };
  linha("Transportadora: ", d.Transportadora);
  // Read leniently, so an unreadable total shows as zero here and does not throw.
  if (const std::string r = Retencoes(d, casas, false); !r.empty()) s += r + "\r";
  linha("Peso Bruto (Kg): ", d.PesoBruto);
  linha("Peso Líquido (Kg): ", d.PesoLiquido);
  linha("Frete por Conta: ", d.FretePorConta);
  linha("Despesas Acessórias: ", d.DespesasAcessorias, true);
  return s;
}

// Semicolons are removed, not turned into breaks, and the text is cut every 55 characters
// regardless of words. Decoding first keeps accented letters whole. For 130 characters without
// semicolons, n is 2: four lines of 55, 55, 20 and 0 characters, with a height of 3.
LinhasInfAd InfAdProdRetratoNovo(const std::string& inf) {
  LinhasInfAd r;
  std::u32string t;
  for (char32_t c : utf8::Decode(inf))
    if (c != U';') t += c;
  const size_t n = utf8::Decode(inf).size() / 60;
  for (size_t i = 0; i < n + 2; ++i) r.linhas.push_back(utf8::Encode(i * 55 < t.size() ? t.substr(i * 55, 55) : U""));
  r.altura_linhas = static_cast<int>(n + 1);
  return r;
}

// Each part between semicolons starts a new line and is wrapped at 80 characters, counted as
// characters and not bytes.
std::vector<std::string> InfAdProdPaisagemNovo(const std::string& inf) {
  std::vector<std::string> out;
  for (const std::string& parte : text::Split(inf, ';')) {
    const std::string p = text::Trim(parte);
    std::string linha;
    // Breaks only at blanks; the blanks inside a line stay as typed.
    for (const std::string& palavra : text::Split(p, ' ')) {
      const size_t tam = utf8::Decode(linha).size(), pal = utf8::Decode(palavra).size();
      // The 1 is the joining blank: 70 characters plus a 9-letter word fill 80 and stay, a
      // 10-letter word moves down. A single word over 80 is kept whole on its own line.
      if (!linha.empty() && tam + 1 + pal > 80) {
        out.push_back(linha);
        linha.clear();
      }
      linha += (linha.empty() ? "" : " ") + palavra;
    }
    out.push_back(linha);
  }
  return out;
}

// Accepts a colour name in any casing, "$" plus hexadecimal, or a decimal number. Blank and
// invalid settings both give nullopt, so a caller that must tell them apart has to check the text
// itself.
std::optional<report::Rgb> CorConfigurada(const std::string& valor) {
  const std::string v = text::Trim(valor);
  for (const CorNome& c : kCores)
    if (SameText(v, c.nome)) return c.rgb;
  if (v.empty()) return std::nullopt;
  std::optional<int64_t> n;
  if (v[0] == '$') {
    try {
      size_t fim = 0;
      const long long x = std::stoll(v.substr(1), &fim, 16);
      // stoll stops at the first non-hex character, so the whole text must have been consumed; its
      // exceptions leave n empty.
      if (fim == v.size() - 1) n = x;
    } catch (...) {
    }
  } else {
    n = convert::TryParseInteger(v);
  }
  if (!n || *n < 0 || *n > 0xFFFFFF) return std::nullopt;
  const uint32_t bgr = static_cast<uint32_t>(*n);
  // Swaps the red and blue bytes: "$0000FF" becomes 0xFF0000, the same red as clRed.
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

std::string QuebraPontoVirgula(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c == ';') c = '\r';
  return out;
}

// Reads four title and text pairs, fields 40/41 to 46/47. A title without text is dropped, but its
// empty block stays so that later blocks keep their position. The result has four blocks, or none
// when all texts are empty.
std::vector<BlocoConsideracao> Consideracoes(const std::string& t) {
  std::vector<BlocoConsideracao> out;
  bool algum = false;
  for (int k = 0; k < 4; ++k) {
    BlocoConsideracao b;
    const std::string texto = Campo(41 + 2 * k, t);
    if (!texto.empty()) {
      b.titulo = Campo(40 + 2 * k, t);
      b.texto = QuebraPontoVirgula(texto);
      algum = true;
    }
    out.push_back(b);
  }
  if (!algum) out.clear();
  return out;
}

// Any type other than quote or order takes the voucher folder and prefix.
std::string ArquivoPDFDocumento(TipoDocumento tipo, const std::string& cliente, const std::string& numero) {
  const char* prefixo = tipo == TipoDocumento::Orcamento ? "C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_"
                        : tipo == TipoDocumento::Pedido  ? "C:\\Quinvo\\PDF\\PD_VD\\Pedido_"
                                                         : "C:\\Quinvo\\PDF\\VL_VD\\Vale_";
  return prefixo + vendas::EtiquetaCliente(cliente) + "_" + numero + ".pdf";
}

std::string ArquivoPDFCertificado(const std::string& cliente, int item, int documento) {
  return vendas::PDFCertificadoAnalise(cliente, item, documento);
}

}  // namespace quinvo::sales::prints
