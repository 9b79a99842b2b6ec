#include "prints/boleto/fisc_boleto_fc_fortes.h"

#include <fnmatch.h>

#include <QImage>
#include <QLocale>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "boleto/core/cnab_fields.h"
#include "dfe/validators/formatters.h"
#include "platform/base/text.h"
#include "platform/os/atomic_file.h"
#include "platform/report/band_report.h"
#include "platform/report/preview.h"
#include "platform/report/sinks.h"
#include "prints/boleto/html_export.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints::boleto {

namespace {

namespace fs = std::filesystem;
using namespace quinvo::boleto;
using report::Align;
using report::BandKind;
using report::BandPainter;
using report::Font;
using report::RectMm;

const Font kRotulo{"Arial", 5.5};
const Font kCampo{"Arial", 8};
const Font kCampoNegrito{"Arial", 8, true};
const Font kLinha{"Arial", 11, true};
const Font kBanco{"Arial", 14, true};

// R3: dd/mm/yyyy; with `quandoDefinida` a date of 0 or less prints empty.
std::string Data(TFiscData d, bool quandoDefinida = false) {
  if (quandoDefinida && d <= 0) return {};
  return FormatarDataBoleto(d, "dd/mm/yyyy");
}
// R5: 1.234,50; with `quandoPositivo` 0 or less prints empty.
std::string Valor(TFiscMoeda v, bool quandoPositivo = false) {
  if (quandoPositivo && v <= 0) return {};
  return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00");
}
std::string PrefixoDocumento(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
// R10: formatted as CPF or CNPJ by its size.
std::string DocumentoPagador(const std::string& doc) {
  const std::string d = text::UpperLettersAndDigits(doc);
  if (d.size() == 11) return dfe::FiscValidador::FormatarCPF(d);
  if (d.size() == 14) return dfe::FiscValidador::FormatarCNPJ(d);
  return doc;
}

// The fields every band of one slip prints, built once per title.
struct TFiscCamposBoleto {
  std::string codigoBanco, cedente, enderecoCedente, codigoCedente, nossoNumero, carteira, codigoBarras,
      linhaDigitavel, localPagamento, pagador, enderecoPagador, documentoPagador, avalista, instrucoes, especieMod;
  // The beneficiary's address parts joined by single blanks, and the
  // carnê stub's beneficiary line.
  std::string enderecoCedenteLinha, beneficiarioCarne;
  std::shared_ptr<const QImage> logoBanco;
};

std::shared_ptr<const QImage> Imagem(const fs::path& arquivo) {
  std::error_code ec;
  if (arquivo.empty() || !fs::is_regular_file(arquivo, ec)) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!img->load(QString::fromStdString(arquivo.string()))) return nullptr;
  return img;
}

// R14, the company logo: the title's file when it exists, or (with
// `busca`) the first file of its folder whose name matches it (wildcards
// allowed).
std::shared_ptr<const QImage> LogoEmpresa(const TFiscTitulo& t, bool busca) {
  const std::string nome = text::Trim(t.ArquivoLogoEmp);
  if (nome.empty()) return nullptr;
  if (auto img = Imagem(nome)) return img;
  if (!busca) return nullptr;
  const fs::path padrao(nome);
  const fs::path pasta = padrao.has_parent_path() ? padrao.parent_path() : fs::path(".");
  const std::string mascara = padrao.filename().string();
  std::error_code ec;
  std::vector<fs::path> achados;
  for (const auto& e : fs::directory_iterator(pasta, ec))
    if (e.is_regular_file(ec) && fnmatch(mascara.c_str(), e.path().filename().c_str(), 0) == 0)
      achados.push_back(e.path());
  std::sort(achados.begin(), achados.end());
  for (const fs::path& a : achados)
    if (auto img = Imagem(a)) return img;
  return nullptr;
}

// The bank's mark at the head of a slip part: its logo, else its name.
void MarcaBanco(BandPainter& p, const RectMm& r, const TFiscCamposBoleto& f, const std::string& nome) {
  if (f.logoBanco) p.Image(r, f.logoBanco);
  else p.Text(r, kBanco, nome);
}

TFiscCamposBoleto Campos(TFiscBoleto& b, TFiscTitulo& t) {
  TFiscBanco& banco = b.Banco();
  const TFiscCedente& c = b.Cedente;
  TFiscCamposBoleto f;
  f.codigoBanco = text::PadLeft(std::to_string(banco.Numero()), 3, '0') + "-" +
                  (banco.Digito() >= 10 ? std::string("X") : std::to_string(banco.Digito()));
  f.cedente = c.Nome + " - " + PrefixoDocumento(c.TipoInscricao) + c.CNPJCPF;
  f.enderecoCedente = c.Logradouro + "," + c.NumeroRes + " " + (c.Complemento.empty() ? "" : c.Complemento + " ") +
                      c.Bairro + ", " + c.Cidade + "/" + c.UF + " " + c.CEP + " Fone: " + c.Telefone;
  f.enderecoCedenteLinha =
      c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + " " + c.Bairro + " " + c.Cidade + " " + c.UF + " " + c.CEP;
  f.beneficiarioCarne = "Beneficiário: " + c.Nome + " - " + f.enderecoCedenteLinha + " " +
                        PrefixoDocumento(c.TipoInscricao) + c.CNPJCPF;
  TFiscBancoClass& layout = banco.BancoClass();
  f.codigoCedente = layout.MontarCampoCodigoCedente(t);
  f.nossoNumero = layout.MontarCampoNossoNumero(t);
  f.carteira = layout.MontarCampoCarteira(t);
  f.codigoBarras = banco.MontarCodigoBarras(t);
  f.linhaDigitavel = banco.MontarLinhaDigitavel(f.codigoBarras, &t);
  f.localPagamento = t.LocalPagamento.empty() ? layout.GetLocalPagamento() : t.LocalPagamento;
  const TFiscSacado& s = t.Sacado;
  f.pagador = s.NomeSacado;
  f.enderecoPagador = s.Logradouro + " " + s.Numero + " " + s.Complemento + " - " + s.Bairro + ", " + s.Cidade +
                      " / " + s.UF + " - " + s.CEP;
  f.documentoPagador = DocumentoPagador(s.CNPJCPF);
  if (!s.SacadoAvalista.NomeAvalista.empty())
    f.avalista = s.SacadoAvalista.NomeAvalista + " - " + PrefixoDocumento(s.SacadoAvalista.Pessoa) + " " +
                 DocumentoPagador(s.SacadoAvalista.CNPJCPF);
  // R9: the title's lines, then the standard ones.
  std::vector<std::string> mensagens = t.Mensagem;
  b.AdicionarMensagensPadroes(t, mensagens);
  for (const std::string& l : mensagens) f.instrucoes += (f.instrucoes.empty() ? "" : "\n") + l;
  f.especieMod = text::Trim(t.EspecieMod).empty() ? "R$" : t.EspecieMod;
  return f;
}

// R4: the processing date, or today.
TFiscData Hoje(TFiscBoleto& b) {
  const DateTimeParts d = DecodeDateTime(b.Relogio());
  return DataBoleto(d.year, d.month, d.day);
}

// Height of a line of text in millimetres for a font size in points.
constexpr double kMmPorPonto = 25.4 / 72 * 1.15;

// A labelled box: caption on top, value below. The value's font gives way
// to the room the box leaves it (the thermal slip's low boxes), so the
// box's lines never cross a value.
void Caixa(BandPainter& p, const RectMm& r, const std::string& rotulo, const std::string& valor,
           Align a = Align::Left, const Font& f = kCampo) {
  p.Box(r, 0.15);
  const bool baixa = r.h < 7;
  const double topoValor = baixa ? 2.3 : 2.9;
  p.Text({r.x + 0.8, r.y + (baixa ? 0.2 : 0.3), r.w - 1.6, baixa ? 2.2 : 2.6}, kRotulo, rotulo);
  const double espaco = r.h - topoValor - 0.2;
  Font fonte = f;
  fonte.points = std::max(4.0, std::min(f.points, espaco / kMmPorPonto));
  p.Text({r.x + 0.8, r.y + topoValor, r.w - 1.6, espaco}, fonte, valor, a);
}

// The CIP field: on the standard, top-receipt, detailed-invoice and carnê
// slips of the Bradesco layouts, always on the A5 carnê, never on the
// thermal slip.
bool ComCIP(TFiscBoleto& b, TFiscBolLayOut layout) {
  if (layout == TFiscBolLayOut::lCarneA5) return true;
  if (layout == TFiscBolLayOut::lTermica80mm || layout == TFiscBolLayOut::lPrestaServicos) return false;
  const auto tipo = b.Banco().TipoCobranca();
  return tipo == quinvo::boleto::TFiscTipoCobranca::cobBradesco ||
         tipo == quinvo::boleto::TFiscTipoCobranca::cobBradescoSICOOB;
}
std::string ValorCIP(TFiscBoleto& b) { return b.Banco().BancoClass().CIP.substr(0, 3); }

// Sizes of a slip body: box rows, instructions and payer boxes (mm).
struct TFiscMedidas {
  double linha = 7, instrucoes = 35, pagador = 14;
};

// The captions of one slip body: each band of the design spells its own.
struct TFiscRotulosCorpo {
  const char* agenciaCodigo = "Agência / Código Beneficiário";
  const char* numeroDocumento = "Número do Documento";
  const char* especieDoc = "Espécie Doc.";
  const char* nossoNumero = "Nosso Número";
  const char* especieMoeda = "Espécie Moeda";
  const char* pagador = "Pagador";
  const char* cpfCnpj = "CPF / CNPJ: ";
  std::vector<const char*> valores{"( - ) Desconto", "( - ) Outras Deduções", "( + ) Mora / Multa / Juros",
                                   "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  const char* autenticacao = "Autenticação Mecânica - Ficha de Compensação";
  const char* ficha = nullptr;  // a "Ficha de Compensação" heading of its own
  bool especieReal = false;     // the currency species is the fixed "R$"
  bool aceiteDoTitulo = false;  // "S" / "N" from the title, not the bank
};

// The compensation part of the standard slip.
const TFiscRotulosCorpo kRotulosFicha{};
// The payer's receipt of the standard slip.
const TFiscRotulosCorpo kRotulosRecibo{
    .numeroDocumento = "Numero do Documento",
    .especieDoc = "Especie Doc.",
    .especieMoeda = "Especie",
    .pagador = "Pagador:",
    .valores = {"( - ) Desconto", "( + ) Mora / Multa / Juros", "( - ) Outras Deducoes / Abatimento",
                "( + ) Outros Acrescimos", "( = ) Valor Cobrado"},
    .autenticacao = "Autenticação Mecânica"};
// The compensation part of the carnê.
const TFiscRotulosCorpo kRotulosCarne{.agenciaCodigo = "Agência / Código Beneficiario",
                                      .especieMoeda = "Espécie",
                                      .cpfCnpj = "CPF / CNPJ do Sacado: ",
                                      .valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"},
                                      .autenticacao = "Autenticação Mecânica",
                                      .ficha = "Ficha de Compensação",
                                      .especieReal = true};
// The compensation part of the A5 carnê.
const TFiscRotulosCorpo kRotulosCarneA5{.valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa / Juros",
                                                    "( + ) Outros Acrescimos", "( = ) Valor Cobrado"},
                                        .aceiteDoTitulo = true};
// The compensation part of the thermal slip.
const TFiscRotulosCorpo kRotulosTermica{.agenciaCodigo = "Ag./Cód. Ben.",
                                        .nossoNumero = "Nosso Núm.",
                                        .especieMoeda = "Moeda",
                                        .valores = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções",
                                                    "( + ) Mora / Multa / Juros", "( + ) Outros Acrescimos",
                                                    "( = ) Valor Cobrado"},
                                        .autenticacao = "Autent.Mecânica - Ficha de Compensação"};

// The common frame of the receipt and the compensation part, `w` wide from
// `x0`, with the captions of its band; returns where it ends.
double Corpo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double x0, double y,
             double w, const TFiscRotulosCorpo& rot, const TFiscBoletoFCClass& fc, const TFiscMedidas& m = {}) {
  const double dir = std::min(50.0, w * 0.3), esq = w - dir;
  auto X = [x0](double x) { return x0 + x; };
  MarcaBanco(p, {X(0), y, 40, 7}, f, b.Banco().Nome());
  p.Text({X(40), y, 22, 7}, kBanco, f.codigoBanco, Align::Center);
  // The typed line in full: a narrower body takes a smaller font.
  const Font linha{"Arial", w >= 180 ? 11.0 : 8.5, true};
  p.Text({X(62), y + 1.5, w - 62, 6}, linha, f.linhaDigitavel, Align::Right);
  y += 7.5;
  const double h = m.linha;
  Caixa(p, {X(0), y, esq, h}, "Local de Pagamento", f.localPagamento);
  Caixa(p, {X(esq), y, dir, h}, "Vencimento", Data(t.Vencimento, true), Align::Right, kCampoNegrito);
  y += h;
  Caixa(p, {X(0), y, esq, h}, "Beneficiário", f.cedente + "  " + f.enderecoCedente);
  Caixa(p, {X(esq), y, dir, h}, rot.agenciaCodigo, f.codigoCedente, Align::Right);
  y += h;
  const double c5 = esq / 5;
  Caixa(p, {X(0), y, c5, h}, "Data do Documento", Data(t.DataDocumento));
  Caixa(p, {X(c5), y, c5, h}, rot.numeroDocumento, t.NumeroDocumento);
  Caixa(p, {X(2 * c5), y, c5, h}, rot.especieDoc, t.EspecieDoc);
  Caixa(p, {X(3 * c5), y, c5, h}, "Aceite",
        rot.aceiteDoTitulo ? std::string(t.Aceite == TFiscAceiteTitulo::atSim ? "S" : "N") : fc.AceiteToStr(t));
  Caixa(p, {X(4 * c5), y, c5, h}, "Data do Processamento",
        Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b)));
  Caixa(p, {X(esq), y, dir, h}, rot.nossoNumero, f.nossoNumero, Align::Right);
  y += h;
  if (ComCIP(b, fc.LayOut)) {
    Caixa(p, {X(0), y, c5 * 0.6, h}, "Uso do Banco", t.UsoBanco);
    Caixa(p, {X(c5 * 0.6), y, c5 * 0.4, h}, "CIP", ValorCIP(b));
  } else {
    Caixa(p, {X(0), y, c5, h}, "Uso do Banco", t.UsoBanco);
  }
  Caixa(p, {X(c5), y, c5, h}, "Carteira", f.carteira);
  Caixa(p, {X(2 * c5), y, c5, h}, rot.especieMoeda, rot.especieReal ? std::string("R$") : f.especieMod);
  Caixa(p, {X(3 * c5), y, c5, h}, "Quantidade", "");
  Caixa(p, {X(4 * c5), y, c5, h}, "Valor", "");
  Caixa(p, {X(esq), y, dir, h}, "( = ) Valor do Documento", Valor(t.ValorDocumento, true), Align::Right,
        kCampoNegrito);
  y += h;
  const double hi = m.instrucoes;
  p.Box({X(0), y, esq, hi}, 0.15);
  p.Text({X(0.8), y + 0.3, esq - 1.6, 2.6}, kRotulo, "Instruções (Texto de responsabilidade do beneficiário.)");
  p.Memo({X(0.8), y + 3.2, esq - 1.6, hi - 3.5}, kCampo, f.instrucoes);
  const int caixas = std::max(1, std::min(static_cast<int>(rot.valores.size()), static_cast<int>(hi / h)));
  for (int i = 0; i < caixas; ++i)
    Caixa(p, {X(esq), y + i * (hi / caixas), dir, hi / caixas}, rot.valores[static_cast<size_t>(i)], "");
  y += hi;
  const double hp = m.pagador;
  p.Box({X(0), y, w, hp}, 0.15);
  p.Text({X(0.8), y + 0.3, 20, 2.6}, kRotulo, rot.pagador);
  p.Text({X(12), y + 0.5, w - 60, 3.5}, kCampo, f.pagador);
  p.Text({X(w - 58), y + 0.5, 57, 3.5}, kCampo, rot.cpfCnpj + f.documentoPagador);
  p.Text({X(12), y + 4.2, w - 14, 3.5}, kCampo, f.enderecoPagador);
  if (hp >= 12) {
    p.Text({X(0.8), y + 8.5, 22, 2.6}, kRotulo, "Beneficiário Final:");
    p.Text({X(24), y + 8.2, w - 70, 3.5}, kCampo, f.avalista);
    p.Text({X(w - 45), y + 8.5, 44, 2.6}, kRotulo, "Código de Baixa");
  }
  y += hp;
  p.Text({X(w - 80), y + 0.5, 80, 3}, kRotulo, rot.autenticacao, Align::Right);
  if (rot.ficha) p.Text({X(0), y + 0.5, 60, 3}, kCampoNegrito, rot.ficha);
  return y + 3.5;
}

std::string Parcela(int n) { return text::PadLeft(std::to_string(n < 0 ? 0 : n), 3, '0'); }

// The payer's stub at the left of a booklet slip, `w` wide and `h` high:
// the carnê's, the thermal slip's (shorter captions) or the A5 carnê's
// receipt.
void Canhoto(BandPainter& p, const TFiscTitulo& t, const TFiscCamposBoleto& f, double w, double h,
             TFiscBolLayOut layout) {
  const bool termica = layout == TFiscBolLayOut::lTermica80mm, a5 = layout == TFiscBolLayOut::lCarneA5;
  double y = 0;
  const double lh = termica ? 6 : 7;
  p.Text({0, y, w, 4}, kCampoNegrito, "Recibo do Pagador");
  y += 4.5;
  std::vector<std::pair<const char*, std::string>> linhas;
  if (a5) {
    linhas = {{"Beneficiário", f.cedente},
              {"Agência / Código Beneficiário", f.codigoCedente},
              {"Numero do Documento", t.NumeroDocumento},
              {"Vencimento", Data(t.Vencimento, true)},
              {"Nosso Número", f.nossoNumero},
              {"Valor do Documento", Valor(t.ValorDocumento, true)},
              {"( = ) Valor Pago", ""}};
  } else {
    Caixa(p, {0, y, w / 2, lh}, "Parcela", Parcela(t.Parcela) + " / " + Parcela(t.TotalParcelas));
    Caixa(p, {w / 2, y, w / 2, lh}, "Vencimento", Data(t.Vencimento));
    y += lh;
    Caixa(p, {0, y, termica ? w : w / 2, lh}, termica ? "Esp." : "Espécie", "R$");
    if (!termica) Caixa(p, {w / 2, y, w / 2, lh}, "Quantidade", "");
    y += lh;
    linhas = {
        {termica ? "Ag./Cód. Ben." : "Agência / Código Beneficiário", f.codigoCedente},
        {termica ? "(=)Valor do Doc." : "( = ) Valor do Documento", Valor(t.ValorDocumento)},
        {termica ? "(-)Desc./Abat." : "( - ) Desconto / Abatimento", ""},
        {termica ? "(+)Mora/Multa" : "( + ) Mora / Multa", ""},
        {termica ? "(=)Valor Cobrado" : "( = ) Valor Cobrado", ""},
        {termica ? "Nosso Núm." : "Nosso Número", f.nossoNumero},
        {termica ? "Núm. Doc." : "Número Documento", t.NumeroDocumento},
    };
  }
  for (const auto& [rotulo, valor] : linhas) {
    if (y + lh > h - 12) break;
    Caixa(p, {0, y, w, lh}, rotulo, valor, Align::Right);
    y += lh;
  }
  if (a5) {
    p.Memo({0, y + 0.5, w, h - y - 4.5}, kRotulo,
           "Pagador: " + f.pagador + "\n" + f.enderecoPagador + "\nCPF / CNPJ: " + f.documentoPagador);
    p.Text({0, h - 4, w, 3}, kRotulo, "Autenticação Mecânica");
    return;
  }
  // The beneficiary's line: on the thermal slip R2 and the address, on the
  // carnê "Beneficiário: " with the name, the address and the document.
  const std::string cedente = termica ? f.cedente + " " + f.enderecoCedenteLinha : f.beneficiarioCarne;
  p.Memo({0, y + 0.5, w, h - y - 4.5}, kRotulo,
         cedente + "\n" + "Pagador: " + f.pagador + "\nCPF/CNPJ: " + f.documentoPagador);
  p.Text({0, h - 4, w, 3}, kRotulo, "Autenticar no Verso");
}

// How a booklet layout lays out its page and slip.
struct TFiscFormatoCarne {
  double largura, altura;  // the page, mm
  double banda;            // one slip, mm
  double canhoto;          // the stub's width, mm
  double barras;           // the barcode's width, mm
  TFiscMedidas medidas;
  bool termica;
};

// ---- Boxes, delivery receipts and the compensation part of the receipt
// and invoice layouts -------------------------------------------------------

struct TFiscCelula {
  double w;
  std::string rotulo;
  std::string valor;
  Align a = Align::Left;
  const Font* f = &kCampo;
};

// A row of captioned boxes from `x`; returns where the row ends.
double Linha(BandPainter& p, double x, double y, double h, std::initializer_list<TFiscCelula> celulas) {
  for (const TFiscCelula& c : celulas) {
    Caixa(p, {x, y, c.w, h}, c.rotulo, c.valor, c.a, *c.f);
    x += c.w;
  }
  return y + h;
}

void Corte(BandPainter& p, double y) { p.Line(0, y, p.Width(), y, 0.2, report::Dash::Dashed); }

constexpr const char* kMotivosEntrega[] = {
    "[   ] Mudou-se",   "[   ] Recusado",          "[   ] Desconhecido",         "[   ] Ausente",
    "[   ] Não procurado", "[   ] Falecido",       "[   ] Não existe nº. indicado", "[   ] Endereço insuficiente",
    "[   ] Outros (anotar no verso)"};

// The courier's box of a delivery receipt: its caption and the nine reasons.
void MotivosNaoEntrega(BandPainter& p, const RectMm& r, const std::string& rotulo) {
  p.Box(r, 0.15);
  p.Text({r.x + 0.8, r.y + 0.3, r.w - 1.6, 2.6}, kRotulo, rotulo);
  const double lh = (r.h - 3.5) / 5;
  // The longer reasons go in the wider second column.
  const double col0 = r.w * 0.38;
  for (size_t i = 0; i < std::size(kMotivosEntrega); ++i) {
    const double x = i < 5 ? 0 : col0, largura = i < 5 ? col0 : r.w - col0;
    const double row = static_cast<double>(i < 5 ? i : i - 5);
    p.Text({r.x + 1 + x, r.y + 3.4 + row * lh, largura - 1.5, lh}, kRotulo, kMotivosEntrega[i]);
  }
}

// Bank mark, bank code and an optional typed line at the head of a part.
void CabecalhoBanco(BandPainter& p, TFiscBoleto& b, const TFiscCamposBoleto& f, double y, bool linha) {
  MarcaBanco(p, {0, y, 40, 7}, f, b.Banco().Nome());
  p.Text({40, y, 22, 7}, kBanco, f.codigoBanco, Align::Center);
  if (linha) p.Text({62, y + 1.5, p.Width() - 62, 6}, kLinha, f.linhaDigitavel, Align::Right);
}

size_t Caracteres(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The acknowledgement row of the delivery receipts.
void RecebemosOTitulo(BandPainter& p, double y, double esq, double h) {
  p.Box({0, y, esq * 0.4, h}, 0.15);
  p.Text({0.8, y + 0.5, esq * 0.4 - 1.6, 3}, kRotulo, "Recebemos o Titulo ");
  p.Text({0.8, y + 3.5, esq * 0.4 - 1.6, 3}, kRotulo, "com as características acima");
  Linha(p, esq * 0.4, y, h, {{esq * 0.2, "Data", ""}, {esq * 0.2, "Assinatura", ""}, {esq * 0.2, "Assinatura", ""}});
}

// The delivery receipt of lPadraoEntrega.
void ComprovanteEntrega(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t,
                        const TFiscCamposBoleto& f, const std::shared_ptr<const QImage>& logoEmpresa) {
  const double w = p.Width(), dir = 64, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, false);
  p.Text({64, 1.5, 70, 5}, kCampoNegrito, "Comprovante de Entrega");
  if (logoEmpresa) p.Image({esq, 0, dir, 7}, logoEmpresa);
  double y = 7.5;
  y = Linha(p, 0, y, h, {{esq * 0.62, "Beneficiário", f.cedente}, {esq * 0.38, "Agencia / Codigo Beneficiário", f.codigoCedente}});
  y = Linha(p, 0, y, h, {{esq * 0.62, "Local de Pagamento", f.localPagamento},
                         {esq * 0.38, "Vencimento", Data(t.Vencimento), Align::Right, &kCampoNegrito}});
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Número do Documento", t.NumeroDocumento}, {c5, "Espécie", "R$"},
                         {c5, "Nosso Número", f.nossoNumero}, {c5, "Valor do Documento", Valor(t.ValorDocumento), Align::Right},
                         {c5, "Data do Processamento", Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b))}});
  y = Linha(p, 0, y, h, {{esq * 0.7, "Pagador", f.pagador}, {esq * 0.3, "Data", ""}});
  RecebemosOTitulo(p, y, esq, h);
  MotivosNaoEntrega(p, {esq, 7.5, dir, 5 * h}, "Motivo de nao entrega. (Para uso da empresa entregadora)");
  Corte(p, p.Height() - 0.5);
}

// The second delivery receipt of lPadraoEntrega2.
void ComprovanteEntrega2(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 64, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, true);
  p.Text({0, 7.5, 60, 4}, kCampoNegrito, "Comprovante de Entrega");
  double y = 11.5;
  p.Box({0, y, esq * 0.62, 9}, 0.15);
  p.Text({0.8, y + 0.3, 40, 2.6}, kRotulo, "Beneficiário");
  p.Memo({0.8, y + 2.9, esq * 0.62 - 1.6, 6}, kRotulo,
         f.cedente + "\n" + c.Logradouro + " " + c.NumeroRes + " - " + c.Complemento + " " + c.Bairro + ", " +
             c.Cidade + " / " + c.UF + " - " + c.CEP);
  Linha(p, esq * 0.62, y, 9, {{esq * 0.38, "Agencia / Codigo Beneficiário", f.codigoCedente}});
  y += 9;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Vencimento", Data(t.Vencimento), Align::Left, &kCampoNegrito},
                         {c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie", "R$"}, {c5, "Nosso Número", f.nossoNumero}});
  y = Linha(p, 0, y, h, {{c5, "Valor do Documento", Valor(t.ValorDocumento), Align::Right},
                         {c5, "( - ) Desconto / Abatimento", ""}, {c5, "( + ) Mora / Multa / Juros", ""},
                         {c5, "( + ) Outros Acrescimos", ""}, {c5, "( = ) Valor Cobrado", ""}});
  p.Box({0, y, esq * 0.8, 9}, 0.15);
  p.Text({0.8, y + 0.3, 30, 2.6}, kRotulo, "Pagador");
  const std::string prefixo = text::Trim(s.CNPJCPF).size() < 12 ? "CPF: " : "CNPJ: ";
  p.Memo({0.8, y + 2.9, esq * 0.8 - 1.6, 6}, kRotulo,
         s.NomeSacado + " - " + prefixo + f.documentoPagador + "\n" + f.enderecoPagador);
  Linha(p, esq * 0.8, y, 9, {{esq * 0.2, "Data do Processamento",
                               Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b))}});
  y += 9;
  RecebemosOTitulo(p, y, esq, h);
  MotivosNaoEntrega(p, {esq, 11.5, dir, y + h - 11.5}, "Motivo de nao entrega. (Para uso da empresa entregadora)");
  p.Text({esq, 7.5, dir, 4}, kRotulo, "Data", Align::Right);
  Corte(p, p.Height() - 0.5);
}

// What a compensation part of the receipt and invoice layouts prints
// beyond the bank fields every slip has.
struct TFiscFicha {
  std::string rotuloCodigoCedente = "Agência / Código Beneficiário";
  std::string rotuloInstrucoes = "Instruções - Texto de responsabilidade do beneficiario.";
  std::vector<std::string> rotulosValores = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções",
                                             "( + ) Mora / Multa", "( + ) Outros Acrescimos",
                                             "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  std::string rotuloEspecie = "Espécie";
  std::string autenticacao = "Autenticação Mecânica - Ficha de Compensação";
  bool beneficiarioFinal = true;
  bool orientacoes = false;  // the bank's guidance lines after the instructions
  Font fonteEnderecoCedente = kRotulo;
  std::string enderecoCedente, vencimento, dataProcessamento, carteira, valorDocumento;
  std::string enderecoPagador, cidadePagador, avalista, instrucoes;
  std::string qr;  // the PIX BR Code, empty for none
};

// Draws a compensation part from `y`; returns where it ends.
double FichaCompensacao(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f, double y,
                        const TFiscFicha& d, const TFiscBoletoFCClass& fc) {
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, y, true);
  y += 7.5;
  y = Linha(p, 0, y, h, {{esq, "Local de Pagamento", f.localPagamento},
                         {dir, "Vencimento", d.vencimento, Align::Right, &kCampoNegrito}});
  p.Box({0, y, esq, 8}, 0.15);
  p.Text({0.8, y + 0.3, esq - 1.6, 2.6}, kRotulo, "Beneficiário");
  p.Text({0.8, y + 2.7, esq - 1.6, 3}, kCampo, f.cedente);
  p.Text({0.8, y + 5.4, esq - 1.6, 2.6}, d.fonteEnderecoCedente, d.enderecoCedente);
  Linha(p, esq, y, 8, {{dir, d.rotuloCodigoCedente, f.codigoCedente, Align::Right}});
  y += 8;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie Doc.", t.EspecieDoc}, {c5, "Aceite", fc.AceiteToStr(t)},
                         {c5, "Data do Processamento", d.dataProcessamento},
                         {dir, "Nosso Número", f.nossoNumero, Align::Right}});
  if (ComCIP(b, fc.LayOut)) {
    Linha(p, 0, y, h, {{c5 * 0.6, "Uso do Banco", t.UsoBanco}, {c5 * 0.4, "CIP", ValorCIP(b)}});
  } else {
    Linha(p, 0, y, h, {{c5, "Uso do Banco", t.UsoBanco}});
  }
  y = Linha(p, c5, y, h, {{c5, "Carteira", d.carteira}, {c5, d.rotuloEspecie, f.especieMod},
                          {c5, "Quantidade", ""}, {c5, "Valor", ""},
                          {dir, "( = ) Valor do Documento", d.valorDocumento, Align::Right, &kCampoNegrito}});
  const double hi = 30;
  p.Box({0, y, esq, hi}, 0.15);
  p.Text({0.8, y + 0.3, esq - 1.6, 2.6}, kRotulo, d.rotuloInstrucoes);
  std::string instrucoes = d.instrucoes;
  if (d.orientacoes)
    for (const std::string& o : b.Banco().BancoClass().OrientacoesBanco) instrucoes += "\n" + o;
  p.Memo({0.8, y + 3.2, esq - 1.6, hi - 3.5}, kCampo, instrucoes);
  const double hv = hi / static_cast<double>(d.rotulosValores.size());
  for (size_t i = 0; i < d.rotulosValores.size(); ++i)
    Caixa(p, {esq, y + static_cast<double>(i) * hv, dir, hv}, d.rotulosValores[i], "");
  y += hi;
  const double hp = 14;
  p.Box({0, y, w, hp}, 0.15);
  p.Text({0.8, y + 0.3, 20, 2.6}, kRotulo, "Pagador");
  p.Text({12, y + 0.5, esq - 14, 3.5}, kCampo, f.pagador);
  p.Text({esq, y + 0.3, 20, 2.6}, kRotulo, "CPF / CNPJ");
  p.Text({esq, y + 2.8, dir - 1, 3.5}, kCampo, f.documentoPagador);
  p.Text({12, y + 4.2, esq - 14, 3.5}, kCampo, d.enderecoPagador);
  p.Text({12, y + 7.4, esq - 14, 3.5}, kCampo, d.cidadePagador);
  if (d.beneficiarioFinal) {
    p.Text({0.8, y + 10.8, 22, 2.6}, kRotulo, "Beneficiário Final:");
    p.Text({24, y + 10.4, esq - 26, 3.5}, kCampo, d.avalista);
  }
  p.Text({esq, y + 10.8, dir - 1, 2.6}, kRotulo, "Código de Baixa");
  y += hp;
  p.Text({w - 80, y + 0.5, 80, 3}, kRotulo, d.autenticacao, Align::Right);
  y += 3.5;
  // R15: 432 pixels at 120 dpi, 13 mm high, 5 mm of quiet margin.
  p.Interleaved2of5({5, y, 432 * 25.4 / 120, 13}, f.codigoBarras);
  if (!text::Trim(d.qr).empty()) p.Qr({w - 18, y - 1.5, 16, 16}, d.qr);
  return y + 13;
}

// Amounts of the service invoice: Brazilian separators ("1.234,56") on any
// machine, as the slip's other layouts print them.
std::string ValorLocal(TFiscMoeda v, bool quandoPositivo = true) {
  if (quandoPositivo && v <= 0) return {};
  return QLocale(QLocale::Portuguese, QLocale::Brazil)
      .toString(static_cast<double>(v) / kMoedaUnidade, 'f', 2)
      .toStdString();
}

std::string Juntar(std::initializer_list<std::string> partes, const std::string& sep) {
  std::string s;
  for (const std::string& p : partes)
    if (!p.empty()) s += (s.empty() ? "" : sep) + p;
  return s;
}

// The top receipt (lReciboTopo): delivery part and compensation part.
void ReciboTopo(BandPainter& p, TFiscBoleto& b, TFiscBoletoFCClass& fc, TFiscTitulo& t, const TFiscCamposBoleto& f) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 64, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, true);
  p.Text({0, 7.5, 60, 4}, kCampoNegrito, "Recibo do pagador");
  double y = 11.5;
  y = Linha(p, 0, y, h, {{esq * 0.62, "Beneficiário", f.cedente}, {esq * 0.38, "Agencia / Codigo Beneficiário", f.codigoCedente}});
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data", ""}, {c5, "Número do Documento", t.NumeroDocumento}, {c5, "Espécie", t.EspecieDoc},
                         {c5, "Nosso Número", f.nossoNumero}, {c5, "Valor do Documento", Valor(t.ValorDocumento), Align::Right}});
  y = Linha(p, 0, y, h, {{esq * 0.25, "Vencimento", Data(t.Vencimento), Align::Left, &kCampoNegrito},
                         {esq * 0.75, "Pagador", s.NomeSacado}});
  p.Box({0, y, esq * 0.5, h}, 0.15);
  p.Text({0.8, y + 0.5, esq * 0.5 - 1.6, 3}, kRotulo, "Recebemos o Título / Ausente");
  p.Text({0.8, y + 3.5, esq * 0.5 - 1.6, 3}, kRotulo, "com as caracteristícas acima");
  y = Linha(p, esq * 0.5, y, h, {{esq * 0.5, "Assinatura", ""}});
  MotivosNaoEntrega(p, {esq, 11.5, dir, y - 11.5}, "Motivo de não entrega. (Para uso da empresa entregadora)");
  p.Text({esq, 7.5, dir, 4}, kRotulo, "Para uso do banco", Align::Right);
  Corte(p, y + 1.5);

  TFiscFicha d;
  d.rotuloInstrucoes = "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)";
  d.rotulosValores = {"( - ) Desconto / Abatimento", "( + ) Juros / Multa", "( = ) Valor Cobrado"};
  d.fonteEnderecoCedente = Font{"Arial", 7};
  d.orientacoes = true;
  d.enderecoCedente = Juntar({c.Logradouro, c.NumeroRes, c.Complemento, c.Bairro, c.Cidade, c.UF, c.CEP}, " ");
  d.vencimento = Data(t.Vencimento);
  d.dataProcessamento = Data(t.DataProcessamento);  // no fallback to today here
  d.carteira = t.Carteira;
  if (b.Banco().Numero() == 1 && !text::Trim(c.Modalidade).empty())
    d.carteira += "/" + std::to_string(cnab::InteiroOuZero(c.Modalidade));
  d.valorDocumento = Valor(t.ValorDocumento);
  d.enderecoPagador = s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro;
  d.cidadePagador = s.CEP + " " + s.Cidade + " " + s.UF;
  d.avalista = s.SacadoAvalista.NomeAvalista;
  d.instrucoes = f.instrucoes;
  d.qr = t.LerQrCode().emv;
  FichaCompensacao(p, b, t, f, y + 3, d, fc);
}

// The compensation part of the detailed and service invoices.
TFiscFicha FichaFatura(TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  TFiscFicha d;
  d.rotuloCodigoCedente = "Agência / Código Cedente";
  d.enderecoCedente = c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + " " + "CEP: " + c.CEP + ", " +
                      c.Bairro + ", " + c.Cidade + " " + c.UF;
  d.vencimento = Data(t.Vencimento, true);
  d.dataProcessamento = Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b));
  d.carteira = t.Carteira;
  d.valorDocumento = Valor(t.ValorDocumento, true);
  d.enderecoPagador = s.Logradouro + " " + s.Numero + s.Complemento;
  d.cidadePagador = "CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " " + s.UF;
  d.avalista = s.SacadoAvalista.NomeAvalista;
  d.instrucoes = f.instrucoes;
  d.qr = t.LerQrCode().emv;
  return d;
}

std::string PagadorComDocumento(const TFiscSacado& s, const TFiscCamposBoleto& f) {
  return s.NomeSacado + "  " + (s.Pessoa == TFiscPessoa::pJuridica ? "CNPJ: " : "CPF: ") + f.documentoPagador;
}

// The invoice header of lFaturaDetal.
void FaturaCabecalho(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f,
                     const std::shared_ptr<const QImage>& logoEmpresa) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 70, esq = w - dir;
  if (logoEmpresa) p.Image({0, 0, 40, 18}, logoEmpresa);
  p.Text({42, 0, esq - 44, 4}, kCampoNegrito, f.cedente);
  p.Text({42, 4.5, esq - 44, 3.5}, kCampo, c.Logradouro + " " + c.NumeroRes + c.Complemento);
  p.Text({42, 8, esq - 44, 3.5}, kCampo, "CEP: " + c.CEP + ", " + c.Bairro + ", " + c.Cidade + " - " + c.UF);
  p.Text({0, 20, 20, 3}, kRotulo, "Pagador");
  p.Text({0, 23, esq - 2, 3.5}, kCampoNegrito, s.NomeSacado);
  p.Text({0, 26.5, esq - 2, 3.5}, kCampo, s.Logradouro + " " + s.Numero + s.Complemento);
  p.Text({0, 30, esq - 2, 3.5}, kCampo, "CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " - " + s.UF);
  const double h = 8, c2 = dir / 2;
  double y = 0;
  y = Linha(p, esq, y, h, {{c2, "Data do Documento", Data(t.DataDocumento)}, {c2, "Número do Documento", t.NumeroDocumento}});
  y = Linha(p, esq, y, h, {{c2, "Competência", t.Competencia}, {c2, "Código de Baixa", f.nossoNumero}});
  Linha(p, esq, y, h, {{c2, "Valor do Documento", "R$ " + Valor(t.ValorDocumento), Align::Right, &kCampoNegrito},
                       {c2, "Vencimento", Data(t.Vencimento), Align::Right, &kCampoNegrito}});
}

// The payer's receipt of lFaturaDetal, `y` mm down its band.
void FaturaRecibo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double y) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, y, false);
  p.Text({64, y + 1.5, 60, 5}, kCampoNegrito, "Recibo do Pagador");
  y += 7.5;
  y = Linha(p, 0, y, h, {{esq, "Local de Pagamento", f.localPagamento},
                         {dir, "Vencimento", Data(t.Vencimento, true), Align::Right, &kCampoNegrito}});
  const std::string endereco = c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  " + "CEP: " + c.CEP +
                               ",  " + c.Bairro + ", " + c.Cidade + " " + c.UF;
  p.Box({0, y, esq, 8}, 0.15);
  p.Text({0.8, y + 0.3, esq - 1.6, 2.6}, kRotulo, "Beneficiário");
  p.Text({0.8, y + 2.7, esq - 1.6, 3}, kCampo, f.cedente);
  p.Text({0.8, y + 5.2, esq - 1.6, 2.8}, Font{"Arial", Caracteres(endereco) < 74 ? 9.0 : 8.0}, endereco);
  Linha(p, esq, y, 8, {{dir, "Agencia / Codigo Beneficiário", f.codigoCedente, Align::Right}});
  y += 8;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie Doc.", t.EspecieDoc}, {c5, "Carteira", t.Carteira},
                         {c5, "Nosso Número", f.nossoNumero},
                         {dir, "Valor do Documento", Valor(t.ValorDocumento, true), Align::Right, &kCampoNegrito}});
  y = Linha(p, 0, y, h, {{c5 * 5 / 3, "( - ) Desconto / Abatimento", ""}, {c5 * 5 / 3, "( + ) Mora / Multa / Juros", ""},
                         {c5 * 5 / 3, "( = ) Valor Cobrado", ""}});
  p.Box({0, y, w, 9}, 0.15);
  p.Text({0.8, y + 0.3, 20, 2.6}, kRotulo, "Pagador");
  p.Text({12, y + 0.5, w - 14, 3.5}, kCampo, PagadorComDocumento(s, f));
  p.Text({12, y + 4.5, w - 14, 3.5}, kCampo,
         s.Logradouro + " " + s.Numero + s.Complemento + "  CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " " + s.UF);
  y += 9;
  p.Text({w - 80, y + 0.5, 80, 3}, kRotulo, "Autenticação Mecânica", Align::Right);
  Corte(p, p.Height() - 0.5);
}

// The mailing cover printed on the back of a detailed invoice.
void Verso(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const std::shared_ptr<const QImage>& logoEmpresa) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width();
  for (double y : {0.0, 150.0}) {
    if (logoEmpresa) p.Image({0, y, 40, 18}, logoEmpresa);
    p.Text({42, y + 4, w - 44, 6}, kBanco, c.FantasiaCedente);
  }
  p.Text({10, 30, 100, 4}, kCampoNegrito, s.NomeSacado);
  p.Text({10, 35, 150, 4}, kCampo, s.Logradouro + "  " + s.Numero + "  " + s.Complemento);
  p.Text({10, 40, 150, 4}, kCampo, s.Bairro);
  p.Text({10, 45, 150, 4}, kCampo, s.Cidade + " " + s.UF);
  p.Text({10, 50, 150, 4}, kCampo, s.CEP);

  p.Box({0, 70, w, 60}, 0.2);
  p.Text({2, 71, 60, 4}, kCampoNegrito, "Para uso dos Correios");
  const char* caixas[] = {"Mudou-se", "Endereço insuficiente", "Desconhecido", "Não existe o nº indicado",
                          "Recusado", "Não procurado", "Ausente", "Falecido", "Inf. escrita pelo porteiro / síndico"};
  for (size_t i = 0; i < std::size(caixas); ++i) {
    const double x = i % 2 == 0 ? 4 : w / 2;
    const double y = 77 + static_cast<double>(i / 2) * 6;
    p.Box({x, y, 3.5, 3.5}, 0.15);
    p.Text({x + 5, y, w / 2 - 10, 4}, kCampo, caixas[i]);
  }
  p.Text({4, 110, 80, 4}, kCampo, "Reintegrado ao Serviço Postal em:");
  p.Text({86, 110, 30, 4}, kCampo, "/     /");
  p.Text({4, 120, 80, 4}, kCampo, "Responsável / Visto");

  p.Text({10, 175, 60, 4}, kRotulo, "Remetente");
  p.Text({10, 180, 150, 4}, kCampoNegrito, c.FantasiaCedente + "  " + c.Telefone);
  p.Text({10, 185, 150, 4}, kCampo, c.Logradouro + " " + c.NumeroRes + " " + c.Complemento);
  p.Text({10, 190, 150, 4}, kCampo, c.Bairro);
  p.Text({10, 195, 150, 4}, kCampo, c.Cidade + " " + c.UF);
  p.Text({10, 200, 150, 4}, kCampo, c.CEP);
}

// The upper page of the service invoice (lPrestaServicos).
void ServicosTopo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f,
                  const std::shared_ptr<const QImage>& logoEmpresa) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, false);
  p.Text({64, 1.5, 60, 5}, kCampoNegrito, "Recibo do Pagador");
  if (logoEmpresa) {
    p.Image({esq, 0, dir, 18}, logoEmpresa);
  } else {
    p.Box({esq, 0, dir, 18}, 0.15);
    p.Text({esq, 7, dir, 4}, kRotulo, "Logo da Empresa", Align::Center);
  }
  double y = 19;
  y = Linha(p, 0, y, h, {{esq, "Local de Pagamento", f.localPagamento},
                         {dir, "Vencimento", Data(t.Vencimento, true), Align::Right, &kCampoNegrito}});
  p.Box({0, y, esq, 8}, 0.15);
  p.Text({0.8, y + 0.3, esq - 1.6, 2.6}, kRotulo, "Beneficiário");
  p.Text({0.8, y + 2.7, esq - 1.6, 3}, kCampo, f.cedente);
  p.Text({0.8, y + 5.2, esq - 1.6, 2.8}, kRotulo,
         c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  " + "CEP: " + c.CEP + ",  " + c.Bairro + ", " +
             c.Cidade + " " + c.UF);
  Linha(p, esq, y, 8, {{dir, "Agencia / Codigo Beneficiário", f.codigoCedente, Align::Right}});
  y += 8;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie Doc.", t.EspecieDoc}, {c5, "Carteira", t.Carteira},
                         {c5, "Data do Processamento", Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b))},
                         {dir, "Nosso Número", f.nossoNumero, Align::Right}});
  y = Linha(p, 0, y, h, {{esq / 4, "Valor do Documento", ValorLocal(t.ValorDocumento), Align::Right},
                         {esq / 4, "( - ) Desconto / Abatimento", ValorLocal(t.ValorDesconto), Align::Right},
                         {esq / 4, "( + ) Mora / Multa / Juros", ""}, {esq / 4, "( = ) Valor Cobrado", ""},
                         {dir / 2, "Data do Documento", Data(t.DataDocumento)},
                         {dir / 2, "Número do Documento", t.NumeroDocumento}});
  p.Box({0, y, w, 9}, 0.15);
  p.Text({0.8, y + 0.3, 20, 2.6}, kRotulo, "Pagador");
  p.Text({12, y + 0.5, w - 14, 3.5}, kCampo, PagadorComDocumento(s, f));
  p.Text({12, y + 4.5, w - 14, 3.5}, kCampo,
         s.Logradouro + " " + s.Numero + s.Complemento + "  CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " " + s.UF);
  y += 10;
  p.Text({0, y, 60, 3}, kRotulo, "Linha Digitável");
  p.Text({0, y + 3, w, 5}, kLinha, f.linhaDigitavel);
  y += 9;
  p.Text({0, y, 60, 3}, kRotulo, "Detalhamento do Boleto:");
  std::string detalhe;
  for (const std::string& l : t.Detalhamento) detalhe += (detalhe.empty() ? "" : "\n") + l;
  p.Memo({0, y + 3.5, w, p.Height() - y - 6}, kCampo, detalhe);
  Corte(p, p.Height() - 0.5);
}

// A band standing on the page bottom: the height that puts its `altura`
// mm at the foot of the page, leaving `abaixo` mm for the bottom bands
// after it; on a page too full, a whole page (the band then goes to the
// foot of the next one).
std::function<double(report::BandCtx&)> NoRodape(double altura, double abaixo, double pagina) {
  return [=](report::BandCtx& ctx) {
    if (ctx.available + 1e-6 >= altura + abaixo) return ctx.available - abaixo;
    return pagina;
  };
}

// Margins of each layout's design (top, bottom, left, right, millimetres):
// a side the component leaves at 0 takes the design's, so no layout prints
// its borders and right-hand values to the edge of the sheet, where
// printers clip.
struct TFiscMargensLeiaute {
  TFiscBolLayOut layout;
  report::Margins margens;
};
constexpr TFiscMargensLeiaute kMargensLeiaute[] = {
    {TFiscBolLayOut::lPadrao, {5, 5, 4, 3}},         {TFiscBolLayOut::lFatura, {5, 5, 4, 3}},
    {TFiscBolLayOut::lPadraoEntrega, {5, 5, 4, 3}},  {TFiscBolLayOut::lPadraoEntrega2, {5, 5, 4, 3}},
    {TFiscBolLayOut::lPadraoPIX, {5, 5, 4, 3}},      {TFiscBolLayOut::lCarne, {2, 0, 5, 5}},
    {TFiscBolLayOut::lCarneA5, {5, 5, 4, 3}},        {TFiscBolLayOut::lTermica80mm, {2, 0, 2, 2}},
    {TFiscBolLayOut::lReciboTopo, {5, 5, 4, 3}},     {TFiscBolLayOut::lFaturaDetal, {5, 5, 4, 3}},
    {TFiscBolLayOut::lPrestaServicos, {5, 5, 4, 3}},
};

// The sides left and right always; top and bottom on the booklet slips (one
// band a slip, fitted to the sheet below), while the A4 layouts keep the
// vertical room their slips per page are drawn for.
report::Margins MargensDoLeiaute(TFiscBolLayOut layout, report::Margins dadas, bool carne) {
  report::Margins m = dadas;
  for (const auto& l : kMargensLeiaute) {
    if (l.layout != layout) continue;
    if (carne && m.top <= 0) m.top = l.margens.top;
    if (carne && m.bottom <= 0) m.bottom = l.margens.bottom;
    if (m.left <= 0) m.left = l.margens.left;
    if (m.right <= 0) m.right = l.margens.right;
  }
  return m;
}

}  // namespace

report::Document TFiscBoletoFCFortes::MontarDocumento() {
  TFiscBoleto& b = *FiscBoleto;
  b.Banco().BancoClass().ConferirImpressao();
  std::vector<TFiscTitulo*> titulos;
  if (IndiceImprimirIndividual >= 0) {
    titulos.push_back(b.ListadeBoletos().at(static_cast<size_t>(IndiceImprimirIndividual)).get());
  } else {
    for (auto& t : b.ListadeBoletos()) titulos.push_back(t.get());
  }
  // Fields of every title, built before any band (a bank refusal stops the
  // print before a page exists).
  std::vector<TFiscCamposBoleto> campos;
  const std::shared_ptr<const QImage> logoBanco = CarregaLogo();
  for (TFiscTitulo* t : titulos) {
    t->LerQrCode();  // the web service's PIX data when the title has none
    campos.push_back(Campos(b, *t));
    campos.back().logoBanco = logoBanco;
  }

  report::BandReport r;
  const bool carne = LayOut == TFiscBolLayOut::lCarne || LayOut == TFiscBolLayOut::lCarneA5 ||
                     LayOut == TFiscBolLayOut::lTermica80mm;
  r.margins = MargensDoLeiaute(LayOut, {MargemSuperior, MargemInferior, MargemEsquerda, MargemDireita}, carne);
  r.info.title = TituloRelatorio();
  r.info.creator = SoftwareHouse;
  r.rows = static_cast<int>(titulos.size());

  // The booklet layouts: one band a title, stub at the left.
  static const std::pair<TFiscBolLayOut, TFiscFormatoCarne> kCarnes[] = {
      {TFiscBolLayOut::lCarne, {report::kA4Width, report::kA4Height, 453 * 25.4 / 120, 50, 432 * 25.4 / 120,
                                {6, 24, 12}, false}},
      {TFiscBolLayOut::lCarneA5, {210, 148, 146.3, 50, 432 * 25.4 / 120, {7, 35, 14}, false}},
      {TFiscBolLayOut::lTermica80mm, {270, 80, 76, 45, 641 * 25.4 / 120, {5, 20, 9}, true}},
  };
  for (const auto& [layout, formato] : kCarnes) {
    if (LayOut != layout) continue;
    r.pageWidth = formato.largura;
    r.pageHeight = formato.altura;
    // A slip is one band that does not grow: the top and bottom margins
    // give way (half each) rather than push it over the sheet's edge.
    const double sobra = r.pageHeight - formato.banda;
    if (r.margins.top + r.margins.bottom > sobra) r.margins.top = r.margins.bottom = std::max(0.0, sobra / 2);
    const TFiscFormatoCarne fm = formato;
    r.Add(BandKind::Detail, "RLBand3", fm.banda, [&, titulos, campos, fm](BandPainter& p, report::BandCtx& ctx) {
      TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
      Canhoto(p, t, f, fm.canhoto - 2, fm.banda - 2, LayOut);
      const double x0 = fm.canhoto, w = p.Width() - x0;
      const TFiscRotulosCorpo& rotulos = LayOut == TFiscBolLayOut::lCarne     ? kRotulosCarne
                                         : LayOut == TFiscBolLayOut::lCarneA5 ? kRotulosCarneA5
                                                                              : kRotulosTermica;
      const double fim = Corpo(p, b, t, f, x0, 0, w, rotulos, *this, fm.medidas);
      const double altura = std::min(13.0, fm.banda - fim - 1.5);
      p.Interleaved2of5({x0 + 1, fim, std::min(fm.barras, w - 2), altura}, f.codigoBarras);
      if (!fm.termica && !text::Trim(t.QrCode.emv).empty())
        p.Qr({p.Width() - 22, fim - 8, 20, 20}, t.QrCode.emv);
      if (!fm.termica) p.Line(0, fm.banda - 0.5, p.Width(), fm.banda - 0.5, 0.2, report::Dash::Dashed);
    });
    return r.Build();
  }
  const double pagina = r.pageHeight - r.margins.top - r.margins.bottom;
  auto titulo = [titulos](const report::BandCtx& ctx) -> TFiscTitulo& { return *titulos[static_cast<size_t>(ctx.row)]; };
  auto campo = [campos](const report::BandCtx& ctx) -> const TFiscCamposBoleto& {
    return campos[static_cast<size_t>(ctx.row)];
  };

  if (LayOut == TFiscBolLayOut::lReciboTopo) {
    r.Add(BandKind::Detail, "RLBand5", 143.9, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ReciboTopo(p, b, *this, titulo(ctx), campo(ctx));
    });
    r.Add(BandKind::Detail, "RLBand9", 4.2, [](BandPainter&, report::BandCtx&) {});
    return r.Build();
  }
  if (LayOut == TFiscBolLayOut::lFaturaDetal) {
    constexpr double kRecibo = 54.8, kFicha = 113.5;
    r.Add(BandKind::Detail, "RLBandReciboPagDetal", 34.1, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FaturaCabecalho(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), false));
    });
    r.Add(BandKind::Detail, "RLBandDetalhamento", 119.2, [titulo](BandPainter& p, report::BandCtx& ctx) {
      p.Text({0, 1, 60, 3}, kRotulo, "Detalhamento do Boleto:");
      std::string detalhe;
      for (const std::string& l : titulo(ctx).Detalhamento) detalhe += (detalhe.empty() ? "" : "\n") + l;
      p.Memo({0, 4.5, p.Width(), p.Height() - 6}, kCampo, detalhe);
      Corte(p, p.Height() - 0.5);
    }).height = [](report::BandCtx& ctx) {
      // The detail takes what the receipt and compensation part leave.
      const double resto = ctx.available - kRecibo - kFicha;
      return resto >= 30 ? resto : 119.2;
    };
    r.Add(BandKind::Detail, "RLBand6", kRecibo, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FaturaRecibo(p, b, titulo(ctx), campo(ctx), p.Height() - kRecibo);
    }).height = NoRodape(kRecibo, kFicha, pagina);
    r.Add(BandKind::Detail, "RLBand8", kFicha, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      FichaCompensacao(p, b, titulo(ctx), campo(ctx), p.Height() - kFicha + 1, FichaFatura(b, titulo(ctx), campo(ctx)),
                       *this);
    }).height = NoRodape(kFicha, 0, pagina);
    r.Add(BandKind::Detail, "rlVerso", 277.5, [&, titulo](BandPainter& p, report::BandCtx& ctx) {
      Verso(p, b, titulo(ctx), LogoEmpresa(titulo(ctx), false));
    }).beforePrint = [titulo](report::BandCtx& ctx) { return titulo(ctx).Verso; };
    return r.Build();
  }
  if (LayOut == TFiscBolLayOut::lPrestaServicos) {
    constexpr double kFicha = 112.4;
    r.Add(BandKind::Detail, "RLBandServicosTopo", 209.1, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ServicosTopo(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), true));
    }).height = [pagina](report::BandCtx& ctx) {
      // Down to the compensation part, which stands on the page bottom.
      const double resto = ctx.available - kFicha;
      return resto >= 150 ? resto : pagina - kFicha;
    };
    r.Add(BandKind::Detail, "RLBandTituloServicos", kFicha, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      TFiscTitulo& t = titulo(ctx);
      TFiscFicha d = FichaFatura(b, t, campo(ctx));
      d.autenticacao = "Autenticação - Ficha de Compensação";
      d.beneficiarioFinal = false;
      d.valorDocumento = ValorLocal(t.ValorDocumento);
      for (const std::string* i : {&t.Instrucao1, &t.Instrucao2, &t.Instrucao3})
        if (!i->empty()) d.instrucoes += "\n" + *i;
      FichaCompensacao(p, b, t, campo(ctx), p.Height() - kFicha + 1, d, *this);
    }).height = NoRodape(kFicha, 0, pagina);
    return r.Build();
  }

  // The standard slip; its delivery receipts for the two delivery layouts.
  const bool pix = LayOut == TFiscBolLayOut::lPadraoPIX;
  if (LayOut == TFiscBolLayOut::lPadraoEntrega2) {
    r.Add(BandKind::Detail, "rlbndComprovanteEntrega2", 58.8, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ComprovanteEntrega2(p, b, titulo(ctx), campo(ctx));
    });
  }
  if (pix) {
    r.Add(BandKind::Detail, "RLBandPix", 53.6, [&, titulos](BandPainter& p, report::BandCtx& ctx) {
      const TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
      const TFiscCedente& c = b.Cedente;
      p.Box({0, 1, p.Width(), 50}, 0.2);
      p.Text({3, 3, 120, 5}, kCampoNegrito, "Pague esta cobrança com PIX");
      p.Text({3, 9, 120, 4}, kCampo, text::UpperAscii(c.Nome));
      p.Text({3, 13, 120, 4}, kCampo, c.CNPJCPF);
      p.Text({3, 17, 120, 4}, kCampo,
             c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + "  CEP: " + c.CEP + ",  " + c.Bairro + ", " +
                 c.Cidade + " " + c.UF);
      p.Text({3, 22, 60, 3}, kRotulo, "Valor do Documento");
      p.Text({3, 25, 60, 5}, kLinha, "R$ " + Valor(t.ValorDocumento));
      if (!text::Trim(t.QrCode.emv).empty()) {
        p.Memo({3, 31, 140, 18}, kRotulo, t.QrCode.emv);
        p.Qr({p.Width() - 50, 3, 46, 46}, t.QrCode.emv);
      }
    });
  }
  if (LayOut == TFiscBolLayOut::lPadraoEntrega) {
    r.Add(BandKind::Detail, "RLBand4", 53.8, [&, titulo, campo](BandPainter& p, report::BandCtx& ctx) {
      ComprovanteEntrega(p, b, titulo(ctx), campo(ctx), LogoEmpresa(titulo(ctx), true));
    });
  }
  r.Add(BandKind::Detail, "RLBand1", 121.7, [&, titulos, campos](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    p.Text({0, 0, 60, 4}, kCampoNegrito, "Recibo do Pagador");
    Corpo(p, b, t, campos[static_cast<size_t>(ctx.row)], 0, 4, p.Width(), kRotulosRecibo, *this);
    p.Line(0, 120, p.Width(), 120, 0.2, report::Dash::Dashed);
  });
  r.Add(BandKind::Detail, "RLBand2", 118.7, [&, titulos, campos, pix](BandPainter& p, report::BandCtx& ctx) {
    TFiscTitulo& t = *titulos[static_cast<size_t>(ctx.row)];
    const TFiscCamposBoleto& f = campos[static_cast<size_t>(ctx.row)];
    Corpo(p, b, t, f, 0, 2, p.Width(), kRotulosFicha, *this);
    // R15: 432 pixels at 120 dpi (91.4 mm) and 13 mm high, 5 mm of quiet
    // margin on the left.
    p.Interleaved2of5({5, 100, 432 * 25.4 / 120, 13}, f.codigoBarras);
    if (!pix && !text::Trim(t.QrCode.emv).empty()) p.Qr({p.Width() - 30, 94, 28, 28}, t.QrCode.emv);
  });
  return r.Build();
}

void TFiscBoletoFCFortes::Imprimir(std::ostream* AStream) {
  TFiscBoletoFCClass::Imprimir(AStream);
  if (Filtro != TFiscBoletoFCFiltro::fiPDF) throw Exception("Impressão por Stream apenas para o Filtro PDF.");
  const std::string pdf = report::PdfBytes(MontarDocumento());
  AStream->write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  if (!*AStream) throw EFiscBoleto("Não foi possível gravar o PDF do boleto no Stream");
}

void TFiscBoletoFCFortes::Imprimir() {
  TFiscBoletoFCClass::Imprimir();
  const report::Document doc = MontarDocumento();
  switch (Filtro) {
    case TFiscBoletoFCFiltro::fiPDF:
      report::WritePdfFile(doc, NomeArquivo());
      break;
    case TFiscBoletoFCFiltro::fiJPG: {
      // name001.jpeg, name002.jpeg ...; the name keeps no extension.
      SetNomeArquivo(fs::path(NomeArquivo()).replace_extension().string());
      const std::string base = NomeArquivo();
      for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QImage img = report::RenderPage(doc.pages[i], 150);
        const std::string nome = base + text::PadLeft(std::to_string(i + 1), 3, '0') + ".jpeg";
        if (!img.save(QString::fromStdString(nome), "JPEG", 100))
          throw EFiscBoleto("Não foi possível gravar a imagem do boleto:\r\n" + nome);
      }
      break;
    }
    case TFiscBoletoFCFiltro::fiHTML:
      if (!os::WriteFileAtomic(NomeArquivo(), DocumentoHtml(doc)))
        throw EFiscBoleto("Não foi possível gravar o arquivo HTML do boleto:\r\n" + NomeArquivo());
      break;
    default: {
      report::PrintOptions opcoes;
      opcoes.printer = PrinterName;
      opcoes.copies = NumCopias();
      opcoes.showDialog = MostrarSetup;
      opcoes.jobName = "boleto " + FiscBoleto->Banco().Nome();
      if (MostrarPreview) {
        report::PreviewOptions preview;
        if (!TituloPreview.empty()) preview.caption = TituloPreview;
        preview.print = opcoes;
        preview.pdfFile = NomeArquivo();
        report::ShowPreview(doc, preview);
      } else {
        report::PrintDocument(doc, opcoes);
      }
    }
  }
}

}  // namespace quinvo::prints::boleto
