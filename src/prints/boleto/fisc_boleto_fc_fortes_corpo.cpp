// The fields of a title, the body every band-engine slip draws and the
// booklet stub.
#include <fnmatch.h>

#include <QImage>
#include <algorithm>
#include <filesystem>

#include "dfe/validators/formatters.h"
#include "platform/base/text.h"
#include "prints/boleto/fisc_boleto_fc_fortes_partes.h"
#include "prints/report_base/number_format.h"

namespace quinvo::prints::boleto::fortes {

namespace fs = std::filesystem;

// Day, month and year are formatted apart so that the machine's own date separator can go between
// them. With "/" as separator, 5 March 2024 gives "05/03/2024". With quandoDefinida an unset date
// (zero or below) gives an empty text; without it the zero date is formatted like another.
std::string Data(TFiscData d, bool quandoDefinida) {
  if (quandoDefinida && d <= 0) return {};
  const std::string sep = SeparadorDataMaquina();
  return FormatarDataBoleto(d, "dd") + sep + FormatarDataBoleto(d, "mm") + sep + FormatarDataBoleto(d, "yyyy");
}
// The amount is a count of fractions, kMoedaUnidade of them to one currency unit, so it is divided
// before the mask is applied. With quandoPositivo zero and negative amounts leave the box empty
// instead of printing "0,00". ValorLocal relies on this text having "." for thousands and "," for
// decimals.
std::string Valor(TFiscMoeda v, bool quandoPositivo) {
  if (quandoPositivo && v <= 0) return {};
  return FormatarComMascara(static_cast<double>(v) / kMoedaUnidade, ",0.00");
}

namespace {

// A person type that is neither physical nor legal gets the neutral "DOC.: ". The trailing blank
// is part of the prefix, so callers can append the number directly.
std::string PrefixoDocumento(TFiscPessoa p) {
  return p == TFiscPessoa::pFisica ? "CPF: " : p == TFiscPessoa::pJuridica ? "CNPJ: " : "DOC.: ";
}
// R10: formatted as CPF or CNPJ by its size.
std::string DocumentoPagador(const std::string& doc) {
  // The size is measured after the punctuation is gone. "123.456.789-09" has 14 characters as
  // typed, which would pass for a CNPJ, but 11 once reduced, so it is formatted as a CPF.
  const std::string d = text::UpperLettersAndDigits(doc);
  if (d.size() == 11) return dfe::FiscValidador::FormatarCPF(d);
  if (d.size() == 14) return dfe::FiscValidador::FormatarCNPJ(d);
  // Another length is printed exactly as it was stored, punctuation included, not in the reduced
  // form.
  return doc;
}

// Null stands for "no picture" whatever the cause: an empty path, something that is not a regular
// file, or a file Qt can't decode. The error code keeps the file check from throwing, so a missing
// logo doesn't stop the printing.
std::shared_ptr<const QImage> Imagem(const fs::path& arquivo) {
  std::error_code ec;
  if (arquivo.empty() || !fs::is_regular_file(arquivo, ec)) return nullptr;
  auto img = std::make_shared<QImage>();
  if (!img->load(QString::fromStdString(arquivo.string()))) return nullptr;
  return img;
}

// The picture the title loads its logo into.
struct FiguraLogo : TFiscFiguraLogo {
  // Stays null when the title never calls LoadFromFile or when the file can't be loaded;
  // LogoEmpresa hands that null on to its caller.
  std::shared_ptr<const QImage> imagem;
  void LoadFromFile(const std::string& arquivo) override { imagem = Imagem(arquivo); }
};

}  // namespace

// There are two ways to the logo. Without busca the title itself decides which file to load,
// through the FiguraLogo it is given. With busca the title's file name is read here and may also
// be a wildcard pattern. Null means that no logo is drawn.
std::shared_ptr<const QImage> LogoEmpresa(const TFiscTitulo& t, bool busca) {
  if (!busca) {
    FiguraLogo figura;
    t.CarregaLogoEmp(figura);
    return figura.imagem;
  }
  const std::string nome = text::Trim(t.ArquivoLogoEmp);
  if (nome.empty()) return nullptr;
  // The name is tried literally before it is used as a pattern, so an existing file wins even if
  // its name holds wildcard characters.
  if (auto img = Imagem(nome)) return img;
  const fs::path padrao(nome);
  // A bare file name has no parent path, and an empty path can't be listed, so the current
  // directory takes its place.
  const fs::path pasta = padrao.has_parent_path() ? padrao.parent_path() : fs::path(".");
  const std::string mascara = padrao.filename().string();
  std::error_code ec;
  std::vector<fs::path> achados;
  // With the error code a folder that can't be opened gives an empty listing instead of an
  // exception, and the search ends in null. The pattern applies to the file name alone; the folder
  // is taken literally and its subfolders are not entered.
  for (const auto& e : fs::directory_iterator(pasta, ec))
    if (e.is_regular_file(ec) && fnmatch(mascara.c_str(), e.path().filename().c_str(), 0) == 0)
      achados.push_back(e.path());
  // A directory is listed in no defined order. Sorting makes the same logo come out on every run
  // when several files match, and the loop below passes over matches that are not readable
  // pictures.
  std::sort(achados.begin(), achados.end());
  for (const fs::path& a : achados)
    if (auto img = Imagem(a)) return img;
  return nullptr;
}

// The bank's logo; without a logo file the place stays empty.
void MarcaBanco(BandPainter& p, const RectMm& r, const TFiscCamposBoleto& f) {
  if (f.logoBanco) p.Image(r, f.logoBanco);
}

// Builds the texts of a title once, so that the body, the stub and the receipts print the same
// values. Both arguments are taken as non-const and handed to the bank's own builders. Fields that
// have no source, such as the guarantor's, stay empty, and the drawing functions test for that.
TFiscCamposBoleto Campos(TFiscBoleto& b, TFiscTitulo& t) {
  TFiscBanco& banco = b.Banco();
  const TFiscCedente& c = b.Cedente;
  TFiscCamposBoleto f;
  // The bank number is padded to three places and a check digit of 10 or more becomes "X": number
  // 1 with digit 9 gives "001-9", with digit 10 "001-X".
  f.codigoBanco = text::PadLeft(std::to_string(banco.Numero()), 3, '0') + "-" +
                  (banco.Digito() >= 10 ? std::string("X") : std::to_string(banco.Digito()));
  f.cedente = c.Nome + " - " + PrefixoDocumento(c.TipoInscricao) + c.CNPJCPF;
  // The complement brings its own trailing blank, so an address without one has no gap before the
  // district.
  f.enderecoCedente = c.Logradouro + "," + c.NumeroRes + " " + (c.Complemento.empty() ? "" : c.Complemento + " ") +
                      c.Bairro + ", " + c.Cidade + "/" + c.UF + " " + c.CEP + " Fone: " + c.Telefone;
  f.enderecoCedenteLinha =
      c.Logradouro + " " + c.NumeroRes + " " + c.Complemento + " " + c.Bairro + " " + c.Cidade + " " + c.UF + " " + c.CEP;
  f.beneficiarioCarne = "Beneficiário: " + c.Nome + " - " + f.enderecoCedenteLinha + " " +
                        PrefixoDocumento(c.TipoInscricao) + c.CNPJCPF;
  // The bank's layout class decides how these three fields look, so their format differs from bank
  // to bank. The invoice parts print t.Carteira instead of f.carteira where they want the title's
  // plain value.
  TFiscBancoClass& layout = banco.BancoClass();
  f.codigoCedente = layout.MontarCampoCodigoCedente(t);
  f.nossoNumero = layout.MontarCampoNossoNumero(t);
  f.carteira = layout.MontarCampoCarteira(t);
  f.codigoBarras = banco.MontarCodigoBarras(t);
  // The typed line is derived from the barcode text, so the barcode has to be built first.
  f.linhaDigitavel = banco.MontarLinhaDigitavel(f.codigoBarras, &t);
  f.localPagamento = t.LocalPagamento;
  const TFiscSacado& s = t.Sacado;
  f.pagador = s.NomeSacado;
  f.enderecoPagador = s.Logradouro + " " + s.Numero + " " + s.Complemento + " - " + s.Bairro + ", " + s.Cidade +
                      " / " + s.UF + " - " + s.CEP;
  f.enderecoPagadorCarne = s.Logradouro + "," + s.Numero + ", " + s.Complemento + ", " + s.Bairro + ", " + s.Cidade +
                           "- " + s.UF + "- " + s.CEP;
  f.documentoPagador = DocumentoPagador(s.CNPJCPF);
  // The line break goes before every line but the first, so there is none at either end. A bank
  // without guidance leaves the field empty, which Canhoto checks before adding it.
  for (const std::string& o : layout.OrientacoesBanco) f.orientacoes += (f.orientacoes.empty() ? "" : "\n") + o;
  const TFiscSacadoAvalista& a = s.SacadoAvalista;
  // The guarantor's name decides for both fields: without it the name line and the address stay
  // empty, even if an address is filled in.
  if (!a.NomeAvalista.empty()) {
    f.avalista = a.NomeAvalista + " - " + PrefixoDocumento(a.Pessoa) + " " + DocumentoPagador(a.CNPJCPF);
    // R11's address line, in the payer's address form (R13).
    f.enderecoAvalista = a.Logradouro + " " + a.Numero + " " + a.Complemento + " - " + a.Bairro + ", " + a.Cidade +
                         " / " + a.UF + " - " + a.CEP;
  }
  // R9: the title's lines, then the standard ones.
  std::vector<std::string> mensagens = t.Mensagem;
  // The standard lines are added to a local copy of the messages. Passing t.Mensagem itself would
  // make them pile up in the title each time it is printed.
  b.AdicionarMensagensPadroes(t, mensagens);
  for (const std::string& l : mensagens) f.instrucoes += (f.instrucoes.empty() ? "" : "\n") + l;
  // A currency text made only of blanks counts as missing and becomes "R$"; a real one is used as
  // it stands, untrimmed.
  f.especieMod = text::Trim(t.EspecieMod).empty() ? "R$" : t.EspecieMod;
  return f;
}

// Today comes from the slip component's own clock, not from a direct system call, and the time of
// day is dropped. It replaces a missing processing date.
TFiscData Hoje(TFiscBoleto& b) {
  const DateTimeParts d = DecodeDateTime(b.Relogio());
  return DataBoleto(d.year, d.month, d.day);
}

namespace {

// Height of a line of text in millimetres for a font size in points.
constexpr double kMmPorPonto = 25.4 / 72 * 1.15;

}  // namespace

void Caixa(BandPainter& p, const RectMm& r, const std::string& rotulo, const std::string& valor,
           Align a, const Font& f) {
  p.Box(r, 0.15);
  // Boxes under 7 mm move the caption and the value up, which leaves the value a little more room.
  const bool baixa = r.h < 7;
  const double topoValor = baixa ? 2.3 : 2.9;
  p.Text({r.x + 0.8, r.y + (baixa ? 0.2 : 0.3), r.w - 1.6, baixa ? 2.2 : 2.6}, kRotulo, rotulo);
  const double espaco = r.h - topoValor - 0.2;
  Font fonte = f;
  fonte.points = std::max(4.0, std::min(f.points, espaco / kMmPorPonto));
  p.Text({r.x + 0.8, r.y + topoValor, r.w - 1.6, espaco}, fonte, valor, a);
}

// The three lines stand at fixed offsets and the last one ends 8 mm down (5.4 + 2.6), so the box
// must be at least that high. The address font is the caller's choice because the layouts print it
// in different sizes.
void CaixaBeneficiario(BandPainter& p, const RectMm& r, const std::string& cedente, const std::string& endereco,
                       const Font& fonteEndereco) {
  p.Box(r, 0.15);
  p.Text({r.x + 0.8, r.y + 0.3, r.w - 1.6, 2.6}, kRotulo, "Beneficiário");
  p.Text({r.x + 0.8, r.y + 2.7, r.w - 1.6, 3}, kCampo, cedente);
  p.Text({r.x + 0.8, r.y + 5.4, r.w - 1.6, 2.6}, fonteEndereco, endereco);
}

// The layout is asked before the bank: the A5 booklet has the CIP box for every bank, the thermal
// slip and the service invoice for none. The other layouts have it for the two Bradesco collection
// types.
bool ComCIP(TFiscBoleto& b, TFiscBolLayOut layout) {
  if (layout == TFiscBolLayOut::lCarneA5) return true;
  if (layout == TFiscBolLayOut::lTermica80mm || layout == TFiscBolLayOut::lPrestaServicos) return false;
  const auto tipo = b.Banco().TipoCobranca();
  return tipo == quinvo::boleto::TFiscTipoCobranca::cobBradesco ||
         tipo == quinvo::boleto::TFiscTipoCobranca::cobBradescoSICOOB;
}
std::string ValorCIP(TFiscBoleto& b) { return b.Banco().CIP; }

// The compensation part of the standard slip.
extern const TFiscRotulosCorpo kRotulosFicha{
    .valores = {"( - ) Desconto", "( - ) Outras Deduções", "( - ) Outras Deducoes / Abatimento",
                "( + ) Mora / Multa / Juros", "( + ) Outros Acrescimos", "( + ) Outros Acrescimos",
                "( = ) Valor Cobrado"},
    .softwareHouse = true};
// The payer's receipt of the standard slip.
extern const TFiscRotulosCorpo kRotulosRecibo{
    .numeroDocumento = "Numero do Documento",
    .especieDoc = "Especie Doc.",
    .especieMoeda = "Especie",
    .pagador = "Pagador:",
    .valores = {"( - ) Desconto", "( + ) Mora / Multa / Juros", "( - ) Outras Deducoes / Abatimento",
                "( + ) Outros Acrescimos", "( = ) Valor Cobrado"},
    .autenticacao = "Autenticação Mecânica",
    .linhaDigitavel = false,
    .cip = false,
    .orientacoes = true};
// The compensation part of the carnê.
extern const TFiscRotulosCorpo kRotulosCarne{.agenciaCodigo = "Agência / Código Beneficiario",
                                      .especieMoeda = "Espécie",
                                      .cpfCnpj = "CPF / CNPJ do Sacado",
                                      .valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa", "( = ) Valor Cobrado"},
                                      .autenticacao = "Autenticação Mecânica",
                                      .ficha = "Ficha de Compensação",
                                      .especieReal = true,
                                      .softwareHouse = true,
                                      .vezes = true,
                                      .vencimentoSempre = true,
                                      .valorSempre = true,
                                      .enderecoCedenteLinha = true,
                                      .enderecoPagadorCarne = true,
                                      .avalistaEmUmTexto = true};
// The compensation part of the A5 carnê.
extern const TFiscRotulosCorpo kRotulosCarneA5{.valores = {"( - ) Desconto / Abatimento", "( + ) Mora / Multa / Juros",
                                                    "( + ) Outros Acrescimos", "( = ) Valor Cobrado"},
                                        .aceiteDoTitulo = true,
                                        .softwareHouse = true};
// The compensation part of the thermal slip.
extern const TFiscRotulosCorpo kRotulosTermica{.agenciaCodigo = "Ag./Cód. Ben.",
                                        .nossoNumero = "Nosso Núm.",
                                        .especieMoeda = "Moeda",
                                        .valores = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções",
                                                    "( - ) Outras Deducoes", "( + ) Mora / Multa / Juros",
                                                    "( + ) Outros Acrescimos", "( + ) Outros Acrescimos",
                                                    "( = ) Valor Cobrado"},
                                        .autenticacao = "Autent.Mecânica - Ficha de Compensação",
                                        .softwareHouseVertical = true,
                                        .enderecoCedenteLinha = true,
                                        .enderecoAvalista = false};

// Draws the part row by row from `y`, shifted right by x0 so that a stub can stand beside it, and
// returns the first free position below. The captions and switches in `rot` make the difference
// between layouts, the heights in `m` the difference in size. It draws no barcode, so the caller
// places that from the returned position.
double Corpo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double x0, double y,
             double w, const TFiscRotulosCorpo& rot, const TFiscBoletoFCClass& fc, const TFiscMedidas& m) {
  // The right column takes 30 % of the width but no more than 50 mm. A 190 mm body splits into 140
  // and 50, a 120 mm body into 84 and 36.
  const double dir = std::min(50.0, w * 0.3), esq = w - dir;
  auto X = [x0](double x) { return x0 + x; };
  MarcaBanco(p, {X(0), y, 40, 7}, f);
  p.Text({X(40), y, 22, 7}, kBanco, f.codigoBanco, Align::Center);
  if (rot.linhaDigitavel) {
    // The typed line in full: a narrower body takes a smaller font.
    const Font linha{"Arial", w >= 180 ? 11.0 : 8.5, true};
    p.Text({X(62), y + 1.5, w - 62, 6}, linha, f.linhaDigitavel, Align::Right);
  }
  y += 7.5;
  const double h = m.linha;
  Caixa(p, {X(0), y, esq, h}, "Local de Pagamento", f.localPagamento);
  // The switch is inverted on the way: vencimentoSempre prints even an unset date, otherwise an
  // unset date leaves the box empty. valorSempre works the same way for the value further down.
  Caixa(p, {X(esq), y, dir, h}, "Vencimento", Data(t.Vencimento, !rot.vencimentoSempre), Align::Right, kCampoNegrito);
  y += h;
  // R2 on its line and the beneficiary's address on a line of its own.
  const double hb = std::max(h, kAlturaBeneficiario);
  CaixaBeneficiario(p, {X(0), y, esq, hb}, f.cedente,
                    rot.enderecoCedenteLinha ? f.enderecoCedenteLinha : f.enderecoCedente);
  Caixa(p, {X(esq), y, dir, hb}, rot.agenciaCodigo, f.codigoCedente, Align::Right);
  y += hb;
  const double c5 = esq / 5;
  Caixa(p, {X(0), y, c5, h}, "Data do Documento", Data(t.DataDocumento));
  Caixa(p, {X(c5), y, c5, h}, rot.numeroDocumento, t.NumeroDocumento);
  Caixa(p, {X(2 * c5), y, c5, h}, rot.especieDoc, t.EspecieDoc);
  // With aceiteDoTitulo the title's own flag is printed, "S" for yes and "N" for the rest.
  // Otherwise the component's AceiteToStr chooses the text.
  Caixa(p, {X(3 * c5), y, c5, h}, "Aceite",
        rot.aceiteDoTitulo ? std::string(t.Aceite == TFiscAceiteTitulo::atSim ? "S" : "N") : fc.AceiteToStr(t));
  Caixa(p, {X(4 * c5), y, c5, h}, "Data do Processamento",
        Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b)));
  Caixa(p, {X(esq), y, dir, h}, rot.nossoNumero, f.nossoNumero, Align::Right);
  y += h;
  // The CIP box is cut out of the first fifth, 60 % for the bank's use and 40 % for CIP. The next
  // box starts at c5 in both cases, so the rest of the row doesn't move.
  if (rot.cip && ComCIP(b, fc.LayOut)) {
    Caixa(p, {X(0), y, c5 * 0.6, h}, "Uso do Banco", t.UsoBanco);
    Caixa(p, {X(c5 * 0.6), y, c5 * 0.4, h}, "CIP", ValorCIP(b));
  } else {
    Caixa(p, {X(0), y, c5, h}, "Uso do Banco", t.UsoBanco);
  }
  Caixa(p, {X(c5), y, c5, h}, "Carteira", f.carteira);
  Caixa(p, {X(2 * c5), y, c5, h}, rot.especieMoeda, rot.especieReal ? std::string("R$") : f.especieMod);
  Caixa(p, {X(3 * c5), y, c5, h}, "Quantidade", "");
  Caixa(p, {X(4 * c5), y, c5, h}, "Valor", "");
  // The multiplication sign is centred on the border between quantity and value: it begins 1 mm to
  // the left of that border and is 2 mm wide.
  if (rot.vezes) p.Text({X(4 * c5) - 1, y + h / 2 - 1.2, 2, 2.6}, kRotulo, "x", Align::Center);
  Caixa(p, {X(esq), y, dir, h}, "( = ) Valor do Documento", Valor(t.ValorDocumento, !rot.valorSempre), Align::Right,
        kCampoNegrito);
  y += h;
  const double hi = m.instrucoes;
  p.Box({X(0), y, esq, hi}, 0.15);
  p.Text({X(0.8), y + 0.3, esq - 1.6, 2.6}, kRotulo, "Instruções (Texto de responsabilidade do beneficiário.)");
  p.Memo({X(0.8), y + 3.2, esq - 1.6, hi - 3.5}, kCampo, f.instrucoes);
  // Every value box of the band, the box's height shared among them (the
  // values themselves are empty).
  const double hv = hi / static_cast<double>(std::max<size_t>(1, rot.valores.size()));
  for (size_t i = 0; i < rot.valores.size(); ++i)
    Caixa(p, {X(esq), y + static_cast<double>(i) * hv, dir, hv}, rot.valores[i], "");
  y += hi;
  const double hp = m.pagador;
  p.Box({X(0), y, w, hp}, 0.15);
  p.Text({X(0.8), y + 0.3, 20, 2.6}, kRotulo, rot.pagador);
  p.Text({X(12), y + 0.5, w - 60, 3.5}, kCampo, f.pagador);
  // The document's caption, then the document.
  p.Text({X(w - 58), y + 0.3, 57, 2.6}, kRotulo, rot.cpfCnpj);
  p.Text({X(w - 58), y + 2.8, 57, 3.5}, kCampo, f.documentoPagador);
  p.Text({X(12), y + 4.2, w - 14, 3.5}, kCampo, rot.enderecoPagadorCarne ? f.enderecoPagadorCarne : f.enderecoPagador);
  // A payer band lower than 12 mm has no room for a third row, so both the guarantor and the
  // "Código de Baixa" caption are left out there.
  if (hp >= 12) {
    p.Text({X(0.8), y + 8.5, 22, 2.6}, kRotulo, "Beneficiário Final:");
    if (rot.avalistaEmUmTexto) {
      // One memo: the name line and the address, broken to the memo's width;
      // nothing without a guarantor.
      p.Memo({X(24), y + 8.2, w - 70, hp - 8.4}, kCampo, f.avalista.empty() ? "" : f.avalista + " " + f.enderecoAvalista);
    } else {
      p.Text({X(24), y + 8.2, w - 70, 3.5}, kCampo, f.avalista);
      if (rot.enderecoAvalista) p.Text({X(24), y + 11.4, w - 70, 2.6}, kRotulo, f.enderecoAvalista);
    }
    p.Text({X(w - 45), y + 8.5, 44, 2.6}, kRotulo, "Código de Baixa");
  }
  y += hp;
  p.Text({X(w - 80), y + 0.5, 80, 3}, kRotulo, rot.autenticacao, Align::Right);
  if (rot.ficha) p.Text({X(0), y + 0.5, 60, 3}, kCampoNegrito, rot.ficha);
  // The strip lies to the left of x0, so a layout with the vertical label needs at least 2.4 mm
  // there. It runs over the height of the whole band, not just this part, and takes precedence
  // over the horizontal label.
  if (rot.softwareHouseVertical) {
    // Turned by 90 degrees in the strip between the stub and this part.
    p.Rotated({X(-2.4), 1, 2.4, p.Height() - 2}, kRotulo, fc.SoftwareHouse, 90);
  } else if (rot.softwareHouse) {
    // The label moves right to clear the 60 mm of the "Ficha" caption, and the authentication text
    // holds the last 80 mm. A 130 mm body with that caption would leave -10 mm, so the width stops
    // at zero.
    const double xs = rot.ficha ? 60 : 0;
    p.Text({X(xs), y + 0.5, std::max(0.0, w - 80 - xs), 3}, kRotulo, fc.SoftwareHouse);
  }
  y += 3.5;
  if (rot.orientacoes) {
    // The bank's guidance lines, under a bar only when there is one.
    std::string orientacoes;
    for (const std::string& o : b.Banco().BancoClass().OrientacoesBanco)
      orientacoes += (orientacoes.empty() ? "" : "\n") + o;
    // The position moves down 11 mm only when the bank has guidance lines. The height of the part
    // therefore depends on the bank, and a caller has to go on from the returned value.
    if (!orientacoes.empty()) {
      p.Line(X(0), y + 0.5, X(w), y + 0.5, 0.3);
      p.Memo({X(0.8), y + 1, w - 1.6, 10}, kRotulo, orientacoes);
      y += 11;
    }
  }
  return y;
}

namespace {

// A negative number counts as zero, and the result has at least three digits: instalment 1 of 12
// is printed by the stub as "001 / 012".
std::string Parcela(int n) { return text::PadLeft(std::to_string(n < 0 ? 0 : n), 3, '0'); }

}  // namespace

// Draws one of three stubs, thermal, A5 or the plain booklet, in a column `w` wide and `h` high.
// The captioned rows run down from the top while the footer is placed from the bottom, and the
// memo takes the space between them.
void Canhoto(BandPainter& p, const TFiscTitulo& t, const TFiscCamposBoleto& f, double w, double h,
             TFiscBolLayOut layout) {
  const bool termica = layout == TFiscBolLayOut::lTermica80mm, a5 = layout == TFiscBolLayOut::lCarneA5;
  double y = 0;
  const double lh = termica ? 5.5 : 7;
  // The bank's logo heads the stub; the A5 receipt adds the bank code and
  // the typed line.
  const double logo = termica ? 5 : 6;
  MarcaBanco(p, {0, y, a5 ? w * 0.55 : w, logo}, f);
  if (a5) p.Text({w * 0.55, y, w * 0.45, 6}, kCampoNegrito, f.codigoBanco, Align::Right);
  y += logo + 0.5;
  if (a5) {
    p.Text({0, y, w, 3}, Font{"Arial", 4.5}, f.linhaDigitavel);
    y += 3.5;
  }
  p.Text({0, y, w, 4}, kCampoNegrito, "Recibo do Pagador");
  y += 4.5;
  std::vector<std::pair<const char*, std::string>> linhas;
  if (a5) {
    // The beneficiary (R2) and its address (R12), each broken to the stub's
    // width.
    const double topo = y;
    // Memo returns the height it used, so the address follows directly under a name that wraps.
    // The frame is drawn after both texts because its height is known only then.
    double yb = y + 2.9;
    yb += p.Memo({0.8, yb, w - 1.6, 3.5}, kCampo, f.cedente);
    yb += p.Memo({0.8, yb, w - 1.6, 2.6}, kRotulo, f.enderecoCedente);
    y = yb + 0.4;
    p.Box({0, topo, w, y - topo}, 0.15);
    p.Text({0.8, topo + 0.3, w - 1.6, 2.6}, kRotulo, "Beneficiário");
    linhas = {{"Agência / Código Beneficiário", f.codigoCedente},
              {"Numero do Documento", t.NumeroDocumento},
              {"Vencimento", Data(t.Vencimento, true)},
              {"Nosso Número", f.nossoNumero},
              {"Valor do Documento", Valor(t.ValorDocumento, true)},
              {"( = ) Valor Pago", ""}};
  } else {
    Caixa(p, {0, y, w / 2, lh}, "Parcela", Parcela(t.Parcela) + " / " + Parcela(t.TotalParcelas));
    // The thermal stub copies its compensation part: the due date when set,
    // the value when positive; the carnê's prints them always.
    Caixa(p, {w / 2, y, w / 2, lh}, "Vencimento", Data(t.Vencimento, termica));
    y += lh;
    Caixa(p, {0, y, termica ? w : w / 2, lh}, termica ? "Esp." : "Espécie", "R$");
    if (!termica) Caixa(p, {w / 2, y, w / 2, lh}, "Quantidade", "");
    y += lh;
    linhas = {
        {termica ? "Ag./Cód. Ben." : "Agência / Código Beneficiário", f.codigoCedente},
        {termica ? "(=)Valor do Doc." : "( = ) Valor do Documento", Valor(t.ValorDocumento, termica)},
        {termica ? "(-)Desc./Abat." : "( - ) Desconto / Abatimento", ""},
        {termica ? "(+)Mora/Multa" : "( + ) Mora / Multa", ""},
        {termica ? "(=)Valor Cobrado" : "( = ) Valor Cobrado", ""},
        {termica ? "Nosso Núm." : "Nosso Número", f.nossoNumero},
        {termica ? "Núm. Doc." : "Número Documento", t.NumeroDocumento},
    };
  }
  for (const auto& [rotulo, valor] : linhas) {
    // The last 12 mm are kept for the memo and the footer. With h = 100 and 7 mm rows, a row may
    // start at 81 at the latest. The first row that doesn't fit ends the loop, so the order of the
    // list decides what a short stub loses: its last entries go first.
    if (y + lh > h - 12) break;
    Caixa(p, {0, y, w, lh}, rotulo, valor, Align::Right);
    y += lh;
  }
  if (a5) {
    // The memo ends at h - 4, exactly where the footer line begins: it starts at y + 0.5 and is h
    // - y - 4.5 high. The memo of the other stubs further down follows the same sum.
    p.Memo({0, y + 0.5, w, h - y - 4.5}, kRotulo,
           "Pagador: " + f.pagador + "\n" + f.enderecoPagador + "\nCPF / CNPJ\n" + f.documentoPagador);
    p.Text({0, h - 4, w, 3}, kRotulo, "Autenticação Mecânica");
    return;
  }
  // The beneficiary's line: on the thermal slip R2 and the address, on the
  // carnê "Beneficiário: " with the name, the address and the document. The
  // thermal stub copies the payer's name and document as its compensation
  // part prints them; the carnê's stub gives them captions.
  const std::string cedente = termica ? f.cedente + " " + f.enderecoCedenteLinha : f.beneficiarioCarne;
  const std::string pagador = termica ? f.pagador + "\n" + f.documentoPagador
                                      : "Pagador: " + f.pagador + "\nCPF/CNPJ: " + f.documentoPagador;
  // The bank's guidance comes last in the memo and brings its line break with it, so a bank
  // without guidance adds no empty line.
  p.Memo({0, y + 0.5, w, h - y - 4.5}, kRotulo,
         cedente + "\n" + pagador + (f.orientacoes.empty() ? "" : "\n" + f.orientacoes));
  p.Text({0, h - 4, w, 3}, kRotulo, "Autenticar no Verso");
}

}  // namespace quinvo::prints::boleto::fortes
