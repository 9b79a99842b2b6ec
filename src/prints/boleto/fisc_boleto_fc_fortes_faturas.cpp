// The receipt and invoice parts of the band-engine slips: the delivery
// receipts, the compensation part of the receipt and invoice layouts, the
// top receipt, the detailed invoice with its mailing cover and the service
// invoice.
#include <QImage>
#include <algorithm>
#include <iterator>

#include "boleto/core/regional_settings.h"
#include "platform/base/text.h"
#include "prints/boleto/fisc_boleto_fc_fortes_partes.h"

namespace quinvo::prints::boleto::fortes {

namespace {

// One box of a row: its width, caption and value, with left alignment and the normal field font
// unless stated. The font is held by address and not copied, so it has to be one that lives on,
// such as the shared kCampoNegrito.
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
    // The boxes are laid edge to edge, each starting where the one before ends. Nothing checks the
    // sum, so the caller's widths have to add up to the row.
    Caixa(p, {x, y, c.w, h}, c.rotulo, c.valor, c.a, *c.f);
    x += c.w;
  }
  // Callers write y = Linha(...) to go down a row. Where the result is dropped, another box is
  // still to come at the same height or the caller moves `y` itself.
  return y + h;
}

}  // namespace

// The cut mark: a pair of scissors at the left of the dashed cutting line.
// The scissors are the Unicode sign, in a font that has it.
void Corte(BandPainter& p, double y) {
  // The sign's box is 3.2 mm high and centred on the cutting line, and the dashes begin at 4 mm,
  // right after it. Callers that cut at the foot of a band pass its height less 0.5, which keeps
  // the line inside the band.
  p.Text({0, y - 1.6, 4, 3.2}, kTesoura, kSimboloTesoura);
  p.Line(4, y, p.Width(), y, 0.2, report::Dash::Dashed);
}

namespace {

// The order fixes the place on paper: the first five reasons fill the narrow left column, the
// other four the wide right one. A longer text belongs in the second group.
constexpr const char* kMotivosEntrega[] = {
    "[   ] Mudou-se",   "[   ] Recusado",          "[   ] Desconhecido",         "[   ] Ausente",
    "[   ] Não procurado", "[   ] Falecido",       "[   ] Não existe nº. indicado", "[   ] Endereço insuficiente",
    "[   ] Outros (anotar no verso)"};

// The courier's box of a delivery receipt: its caption and the nine reasons.
void MotivosNaoEntrega(BandPainter& p, const RectMm& r, const std::string& rotulo) {
  p.Box(r, 0.15);
  p.Text({r.x + 0.8, r.y + 0.3, r.w - 1.6, 2.6}, kRotulo, rotulo);
  // The caption takes 3.5 mm and the rest is shared by five rows, the size of the fuller column. A
  // box 35 mm high gives rows of 6.3 mm.
  const double lh = (r.h - 3.5) / 5;
  // The longer reasons go in the wider second column.
  const double col0 = r.w * 0.38;
  for (size_t i = 0; i < std::size(kMotivosEntrega); ++i) {
    const double x = i < 5 ? 0 : col0, largura = i < 5 ? col0 : r.w - col0;
    // The second column starts again at the top: reason 5 goes to row 0, reason 8 to row 3.
    const double row = static_cast<double>(i < 5 ? i : i - 5);
    p.Text({r.x + 1 + x, r.y + 3.4 + row * lh, largura - 1.5, lh}, kRotulo, kMotivosEntrega[i]);
  }
}

// Bank mark, bank code and an optional typed line at the head of a part.
void CabecalhoBanco(BandPainter& p, TFiscBoleto& b, const TFiscCamposBoleto& f, double y, bool linha) {
  // The head is 7 mm high, and the callers start the next row at least 7.5 mm below its top.
  // Without the typed line the space from 62 mm on is free, and the callers put the part's title
  // there.
  MarcaBanco(p, {0, y, 40, 7}, f);
  p.Text({40, y, 22, 7}, kBanco, f.codigoBanco, Align::Center);
  if (linha) p.Text({62, y + 1.5, p.Width() - 62, 6}, kLinha, f.linhaDigitavel, Align::Right);
}

// The acknowledgement row of the delivery receipts.
void RecebemosOTitulo(BandPainter& p, double y, double esq, double h) {
  // This box has two lines of text and no caption, so it is drawn by hand. It takes 40 % of the
  // left column and the three boxes after it 20 % each. Nothing is returned, so the caller has to
  // count this row's height itself.
  p.Box({0, y, esq * 0.4, h}, 0.15);
  p.Text({0.8, y + 0.5, esq * 0.4 - 1.6, 3}, kRotulo, "Recebemos o Titulo ");
  p.Text({0.8, y + 3.5, esq * 0.4 - 1.6, 3}, kRotulo, "com as características acima");
  Linha(p, esq * 0.4, y, h, {{esq * 0.2, "Data", ""}, {esq * 0.2, "Assinatura", ""}, {esq * 0.2, "Assinatura", ""}});
}

}  // namespace

// The delivery receipt of lPadraoEntrega.
void ComprovanteEntrega(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t,
                        const TFiscCamposBoleto& f, const std::shared_ptr<const QImage>& logoEmpresa) {
  // The right 64 mm belong to the courier's box and the company logo; the rows of fields fill the
  // width left of it.
  const double w = p.Width(), dir = 64, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, false);
  p.Text({64, 1.5, 70, 5}, kCampoNegrito, "Comprovante de Entrega");
  if (logoEmpresa) p.Image({esq, 0, dir, 7}, logoEmpresa);
  double y = 7.5;
  y = Linha(p, 0, y, h, {{esq * 0.62, "Beneficiário", f.cedente}, {esq * 0.38, "Agencia / Codigo Beneficiário", f.codigoCedente}});
  y = Linha(p, 0, y, h, {{esq * 0.62, "Local de Pagamento", f.localPagamento},
                         {esq * 0.38, "Vencimento", Data(t.Vencimento), Align::Right, &kCampoNegrito}});
  const double c5 = esq / 5;
  // Five equal boxes fill this row. A processing date of zero is replaced by today from the
  // component's clock, here and in the other parts that fall back on Hoje.
  y = Linha(p, 0, y, h, {{c5, "Número do Documento", t.NumeroDocumento}, {c5, "Espécie", "R$"},
                         {c5, "Nosso Número", f.nossoNumero}, {c5, "Valor do Documento", Valor(t.ValorDocumento), Align::Right},
                         {c5, "Data do Processamento", Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b))}});
  y = Linha(p, 0, y, h, {{esq * 0.7, "Pagador", f.pagador}, {esq * 0.3, "Data", ""}});
  RecebemosOTitulo(p, y, esq, h);
  // The height of 5 * h matches the four rows above plus the acknowledgement row, so the box ends
  // level with them at 42.5 mm. Adding or removing a row means changing that factor too.
  MotivosNaoEntrega(p, {esq, 7.5, dir, 5 * h}, "Motivo de nao entrega. (Para uso da empresa entregadora)");
  Corte(p, p.Height() - 0.5);
}

// The second delivery receipt of lPadraoEntrega2.
void ComprovanteEntrega2(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f) {
  // This receipt builds the beneficiary's address from the assignor's parts itself, with its own
  // punctuation, instead of using one of the prepared address lines.
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 64, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, true);
  p.Text({0, 7.5, 60, 4}, kCampoNegrito, "Comprovante de Entrega");
  // The title stands on a line of its own because the typed line fills the head, so the fields
  // begin at 11.5 mm and not at 7.5.
  double y = 11.5;
  p.Box({0, y, esq * 0.62, 9}, 0.15);
  p.Text({0.8, y + 0.3, 40, 2.6}, kRotulo, "Beneficiário");
  p.Memo({0.8, y + 2.9, esq * 0.62 - 1.6, 6}, kRotulo,
         f.cedente + "\n" + c.Logradouro + " " + c.NumeroRes + " - " + c.Complemento + " " + c.Bairro + ", " +
             c.Cidade + " / " + c.UF + " - " + c.CEP);
  // The result is dropped because this box stands beside the hand-drawn one; both are 9 mm high,
  // and the next line moves past the pair.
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
  const std::string prefixo = text::Utf8Length(s.CNPJCPF) < 12 ? "CPF: " : "CNPJ: ";
  p.Memo({0.8, y + 2.9, esq * 0.8 - 1.6, 6}, kRotulo,
         s.NomeSacado + " - " + prefixo + f.documentoPagador + "\n" + f.enderecoPagador);
  Linha(p, esq * 0.8, y, 9, {{esq * 0.2, "Data do Processamento",
                               Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b))}});
  y += 9;
  RecebemosOTitulo(p, y, esq, h);
  // The courier's box runs from the first row to the end of the acknowledgement row, whose top is
  // `y`. Here `y` is 43.5, so the height is 43.5 + 7 - 11.5 = 39 mm. As it is computed from `y`,
  // it follows a change in the rows above.
  MotivosNaoEntrega(p, {esq, 11.5, dir, y + h - 11.5}, "Motivo de nao entrega. (Para uso da empresa entregadora)");
  p.Text({esq, 7.5, dir, 4}, kRotulo, "Data", Align::Right);
  Corte(p, p.Height() - 0.5);
}

// Draws a compensation part from `y`; returns where it ends.
double FichaCompensacao(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f, double y,
                        const TFiscFicha& d, const TFiscBoletoFCClass& fc) {
  // The texts that differ between the receipt and the invoices come in `d`; what they share is
  // read from the title and `f`. The right column is fixed at 50 mm, so this part is meant for a
  // full-width page, unlike Corpo, which adapts its columns.
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, y, true);
  y += 7.5;
  y = Linha(p, 0, y, h, {{esq, "Local de Pagamento", f.localPagamento},
                         {dir, "Vencimento", d.vencimento, Align::Right, &kCampoNegrito}});
  CaixaBeneficiario(p, {0, y, esq, kAlturaBeneficiario}, f.cedente, d.enderecoCedente, d.fonteEnderecoCedente);
  // Drawn at the same `y` as the beneficiary's box and with the same height, so the two form one
  // row and `y` moves afterwards.
  Linha(p, esq, y, kAlturaBeneficiario, {{dir, d.rotuloCodigoCedente, f.codigoCedente, Align::Right}});
  y += kAlturaBeneficiario;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie Doc.", t.EspecieDoc}, {c5, "Aceite", fc.AceiteToStr(t)},
                         {c5, "Data do Processamento", d.dataProcessamento},
                         {dir, "Nosso Número", f.nossoNumero, Align::Right}});
  // With a CIP value the first fifth is split 60 to 40, without it the bank's box takes it whole.
  // In both cases the result is dropped, because the row is continued from c5 below.
  if (ComCIP(b, fc.LayOut)) {
    Linha(p, 0, y, h, {{c5 * 0.6, "Uso do Banco", t.UsoBanco}, {c5 * 0.4, "CIP", ValorCIP(b)}});
  } else {
    Linha(p, 0, y, h, {{c5, "Uso do Banco", t.UsoBanco}});
  }
  // Four fifths of the left column and the right column fill the rest of the row, so it ends at
  // the page width.
  y = Linha(p, c5, y, h, {{c5, "Carteira", d.carteira}, {c5, d.rotuloEspecie, f.especieMod},
                          {c5, "Quantidade", ""}, {c5, "Valor", ""},
                          {dir, "( = ) Valor do Documento", d.valorDocumento, Align::Right, &kCampoNegrito}});
  const double hi = 30;
  p.Box({0, y, esq, hi}, 0.15);
  p.Text({0.8, y + 0.3, esq - 1.6, 2.6}, kRotulo, d.rotuloInstrucoes);
  // The bank's guidance goes after the title's instructions, each line with its own break in
  // front, and is added to a copy so that `d` stays unchanged.
  std::string instrucoes = d.instrucoes;
  if (d.orientacoes)
    for (const std::string& o : b.Banco().BancoClass().OrientacoesBanco) instrucoes += "\n" + o;
  p.Memo({0.8, y + 3.2, esq - 1.6, hi - 3.5}, kCampo, instrucoes);
  // The value boxes share the height of the instructions box: the three captions that ReciboTopo
  // sets give 10 mm each.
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
  // The payer's address takes two lines here, street and city, where Corpo uses one. That is why
  // the guarantor's row begins lower, at 10.4 mm, and the band is 14 mm high.
  p.Text({12, y + 4.2, esq - 14, 3.5}, kCampo, d.enderecoPagador);
  p.Text({12, y + 7.4, esq - 14, 3.5}, kCampo, d.cidadePagador);
  if (d.beneficiarioFinal) {
    p.Text({0.8, y + 10.8, 22, 2.6}, kRotulo, "Beneficiário Final:");
    p.Text({24, y + 10.4, esq - 26, 3.5}, kCampo, d.avalista);
  }
  p.Text({esq, y + 10.8, dir - 1, 2.6}, kRotulo, "Código de Baixa");
  y += hp;
  p.Text({w - 80, y + 0.5, 80, 3}, kRotulo, d.autenticacao, Align::Right);
  p.Text({0, y + 0.5, w - 82, 3}, kRotulo, fc.SoftwareHouse);  // the report's software-house label
  y += 3.5;
  // R15: 432 pixels at 120 dpi, 13 mm high, after the band's left quiet margin.
  p.Interleaved2of5({d.margemBarras, y, 432 * 25.4 / 120, 13}, f.codigoBarras);
  // A title without PIX data has a blank text and gets no code. The square stands 2 mm from the
  // right edge and begins 1.5 mm above the barcode, so it reaches to y + 14.5 while the returned
  // end counts the barcode's 13 mm.
  if (!text::Trim(d.qr).empty()) p.Qr({w - 18, y - 1.5, 16, 16}, d.qr);
  return y + 13;
}

// Amounts of the service invoice: "###,###,##0.00" with the thousands and
// decimal separators of the machine's regional settings.
std::string ValorLocal(TFiscMoeda v, bool quandoPositivo) {
  // The test is made here because the call to Valor below uses that function's own default for it.
  if (quandoPositivo && v <= 0) return {};
  const std::string milhar = quinvo::boleto::SeparadorMilharLocal(), decimal = quinvo::boleto::SeparadorDecimalLocal();
  std::string saida;
  // Both separators are exchanged in one pass over the text. Two replacements in turn would clash:
  // to turn "1.234,56" into "1,234.56", the first would make both marks commas and the second
  // could no longer tell them apart.
  for (const char ch : Valor(v)) {
    if (ch == '.') saida += milhar;
    else if (ch == ',') saida += decimal;
    else saida += ch;
  }
  return saida;
}

// The top receipt (lReciboTopo): delivery part and compensation part.
void ReciboTopo(BandPainter& p, TFiscBoleto& b, TFiscBoletoFCClass& fc, TFiscTitulo& t, const TFiscCamposBoleto& f) {
  // The receipt's four rows go from 11.5 to 39.5 mm, the cut lies at 41 and the compensation part
  // starts at 42.5. The last two follow from `y`, so a new row pushes everything below it down,
  // and the band has to be high enough.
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
  // The acknowledgement takes the left half by hand because it has two lines and no caption; the
  // signature box fills the right half of the same row, and its result moves `y` past both.
  p.Box({0, y, esq * 0.5, h}, 0.15);
  p.Text({0.8, y + 0.5, esq * 0.5 - 1.6, 3}, kRotulo, "Recebemos o Título / Ausente");
  p.Text({0.8, y + 3.5, esq * 0.5 - 1.6, 3}, kRotulo, "com as caracteristícas acima");
  y = Linha(p, esq * 0.5, y, h, {{esq * 0.5, "Assinatura", ""}});
  // Here `y` already stands below the last row, so the height is the plain difference, 28 mm. In
  // ComprovanteEntrega2 the last row still has to be added.
  MotivosNaoEntrega(p, {esq, 11.5, dir, y - 11.5}, "Motivo de não entrega. (Para uso da empresa entregadora)");
  p.Text({esq, 7.5, dir, 4}, kRotulo, "Para uso do banco", Align::Right);
  Corte(p, y + 1.5);

  // Collects what is special to this layout; captions that are not set here keep the defaults of
  // TFiscFicha.
  TFiscFicha d;
  d.rotuloInstrucoes = "Instruções (Todas as informações deste bloqueto são de exclusiva responsabilidade do beneficiário.)";
  d.rotulosValores = {"( - ) Desconto / Abatimento", "( + ) Juros / Multa", "( = ) Valor Cobrado"};
  d.fonteEnderecoCedente = Font{"Arial", 7};
  // The guidance is switched on instead of being joined to the instructions here; FichaCompensacao
  // appends it after them.
  d.orientacoes = true;
  d.margemBarras = 5;
  d.enderecoCedente = f.enderecoCedenteLinha;  // the seven parts joined by single blanks
  d.vencimento = Data(t.Vencimento);
  d.dataProcessamento = Data(t.DataProcessamento);  // no fallback to today here
  d.carteira = t.Carteira;
  // For bank number 1 the modality follows the wallet after a slash. It goes through an integer,
  // which drops leading zeros: wallet "17" with modality "019" prints "17/19". A blank modality
  // adds nothing, not even the slash.
  if (b.Banco().Numero() == 1 && !text::Trim(c.Modalidade).empty())
    d.carteira += "/" + std::to_string(cnab::InteiroOuZero(c.Modalidade));
  d.valorDocumento = Valor(t.ValorDocumento);
  d.enderecoPagador = s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro;
  d.cidadePagador = s.CEP + " " + s.Cidade + " " + s.UF;
  d.avalista = s.Avalista();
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
  // An unset due date leaves its box empty, and so does a value that is not positive; the payer
  // can't be shown a zero date or amount as if it were real.
  d.vencimento = Data(t.Vencimento, true);
  // Unlike the top receipt, the invoices fall back on today's date when the title has no
  // processing date.
  d.dataProcessamento = Data(t.DataProcessamento != 0 ? t.DataProcessamento : Hoje(b));
  d.carteira = t.Carteira;
  d.valorDocumento = Valor(t.ValorDocumento, true);
  d.enderecoPagador = s.Logradouro + " " + s.Numero + s.Complemento;
  d.cidadePagador = "CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " " + s.UF;
  d.avalista = s.Avalista();
  d.instrucoes = f.instrucoes;
  d.qr = t.LerQrCode().emv;
  return d;
}

namespace {

// Only a legal person gets "CNPJ: "; the other person types, the undefined one included, get "CPF:
// ". The number itself was already formatted by its length in Campos.
std::string PagadorComDocumento(const TFiscSacado& s, const TFiscCamposBoleto& f) {
  return s.NomeSacado + "  " + (s.Pessoa == TFiscPessoa::pJuridica ? "CNPJ: " : "CPF: ") + f.documentoPagador;
}

}  // namespace

// The invoice header of lFaturaDetal.
void FaturaCabecalho(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f,
                     const std::shared_ptr<const QImage>& logoEmpresa) {
  // The two halves are independent: names and addresses at fixed heights on the left, a grid of
  // three 8 mm rows in the right 70 mm. The left side reaches lower, to 33.5 mm, so it sets the
  // least height of the band.
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 70, esq = w - dir;
  if (logoEmpresa) p.Image({0, 0, 40, 18}, logoEmpresa);
  // The text begins at 42 mm with or without a logo, so the header looks the same when the picture
  // is missing.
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
  // The amount carries its currency in the text because this grid has no box for it. Nothing
  // follows below, so the returned position is not needed.
  Linha(p, esq, y, h, {{c2, "Valor do Documento", "R$ " + Valor(t.ValorDocumento), Align::Right, &kCampoNegrito},
                       {c2, "Vencimento", Data(t.Vencimento), Align::Right, &kCampoNegrito}});
}

// The payer's receipt of lFaturaDetal, `y` mm down its band.
void FaturaRecibo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double y) {
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  // The typed line is left out of the head, and the part's title is printed in its place.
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
  // The font follows the length of the address: up to 73 characters it is printed in 9 points,
  // from 74 on in 8, so that it stays on one line. Characters are counted and not bytes, or
  // accented letters would count twice.
  p.Text({0.8, y + 5.2, esq - 1.6, 2.8}, Font{"Arial", text::Utf8Length(endereco) < 74 ? 9.0 : 8.0}, endereco);
  Linha(p, esq, y, 8, {{dir, "Agencia / Codigo Beneficiário", f.codigoCedente, Align::Right}});
  y += 8;
  const double c5 = esq / 5;
  y = Linha(p, 0, y, h, {{c5, "Data do Documento", Data(t.DataDocumento)}, {c5, "Número do Documento", t.NumeroDocumento},
                         {c5, "Espécie Doc.", t.EspecieDoc}, {c5, "Carteira", t.Carteira},
                         {c5, "Nosso Número", f.nossoNumero},
                         {dir, "Valor do Documento", Valor(t.ValorDocumento, true), Align::Right, &kCampoNegrito}});
  // Three boxes share the left column, each c5 * 5 / 3 or a third of it; with a 190 mm page that
  // is about 46.7 mm. The right column stays empty in this row.
  y = Linha(p, 0, y, h, {{c5 * 5 / 3, "( - ) Desconto / Abatimento", ""}, {c5 * 5 / 3, "( + ) Mora / Multa / Juros", ""},
                         {c5 * 5 / 3, "( = ) Valor Cobrado", ""}});
  p.Box({0, y, w, 9}, 0.15);
  p.Text({0.8, y + 0.3, 20, 2.6}, kRotulo, "Pagador");
  p.Text({12, y + 0.5, w - 14, 3.5}, kCampo, PagadorComDocumento(s, f));
  p.Text({12, y + 4.5, w - 14, 3.5}, kCampo,
         s.Logradouro + " " + s.Numero + s.Complemento + "  CEP: " + s.CEP + ", " + s.Bairro + ", " + s.Cidade + " " + s.UF);
  y += 9;
  p.Text({w - 80, y + 0.5, 80, 3}, kRotulo, "Autenticação Mecânica", Align::Right);
  // The cut is placed from the foot of the band and not from `y`, so an offset passed in for the
  // receipt doesn't move it.
  Corte(p, p.Height() - 0.5);
}

// The mailing cover printed on the back of a detailed invoice.
void Verso(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const std::shared_ptr<const QImage>& logoEmpresa) {
  // Everything here stands at fixed positions in millimetres and nothing returns a height. The
  // last line ends at 204 mm, so the band must be at least that high.
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width();
  // The page has two panels, one from 0 and one from 150 mm: the first carries the addressee, the
  // second the sender. Both get the same head, and its text keeps its place without a logo.
  for (double y : {0.0, 150.0}) {
    if (logoEmpresa) p.Image({0, y, 40, 18}, logoEmpresa);
    p.Text({42, y + 4, w - 44, 6}, kBanco, c.FantasiaCedente);
  }
  // The payer is the addressee. Street, district, city and postal code have a line each, 5 mm
  // apart, so an empty part leaves a blank line and doesn't pull the others up.
  p.Text({10, 30, 100, 4}, kCampoNegrito, s.NomeSacado);
  p.Text({10, 35, 150, 4}, kCampo, s.Logradouro + "  " + s.Numero + "  " + s.Complemento);
  p.Text({10, 40, 150, 4}, kCampo, s.Bairro);
  p.Text({10, 45, 150, 4}, kCampo, s.Cidade + " " + s.UF);
  p.Text({10, 50, 150, 4}, kCampo, s.CEP);

  p.Box({0, 70, w, 60}, 0.2);
  p.Text({2, 71, 60, 4}, kCampoNegrito, "Para uso dos Correios");
  const char* caixas[] = {"Mudou-se", "Endereço insuficiente", "Desconhecido", "Não existe o nº indicado",
                          "Recusado", "Não procurado", "Ausente", "Falecido", "Inf. escrita pelo porteiro / síndico"};
  // The boxes are filled row by row, even entries on the left and odd ones on the right. The
  // ninth, i = 8, stands alone on the left at 77 + 4 * 6 = 101 mm. One more row would start at 107
  // and run into the text at 110.
  for (size_t i = 0; i < std::size(caixas); ++i) {
    const double x = i % 2 == 0 ? 4 : w / 2;
    const double y = 77 + static_cast<double>(i / 2) * 6;
    p.Box({x, y, 3.5, 3.5}, 0.15);
    p.Text({x + 5, y, w / 2 - 10, 4}, kCampo, caixas[i]);
  }
  p.Text({4, 110, 80, 4}, kCampo, "Reintegrado ao Serviço Postal em:");
  p.Text({86, 110, 30, 4}, kCampo, "/     /");
  p.Text({4, 120, 80, 4}, kCampo, "Responsável / Visto");

  // The sender's block repeats the assignor's data in the second panel, under the trade name and
  // telephone.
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
  // The upper page uses the full width with a right column of 50 mm, the same split as the
  // compensation part, so the columns of the two line up.
  const TFiscCedente& c = b.Cedente;
  const TFiscSacado& s = t.Sacado;
  const double w = p.Width(), dir = 50, esq = w - dir, h = 7;
  CabecalhoBanco(p, b, f, 0, false);
  p.Text({64, 1.5, 60, 5}, kCampoNegrito, "Recibo do Pagador");
  // The place of the company logo keeps its caption; the logo, when there
  // is one, is drawn over it.
  p.Box({esq, 0, dir, 18}, 0.15);
  p.Text({esq, 7, dir, 4}, kRotulo, "Logo da Empresa", Align::Center);
  if (logoEmpresa) p.Image({esq, 0, dir, 18}, logoEmpresa);
  // The rows start below the 18 mm logo box and not right under the bank's head, which is lower.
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
  // Amounts in this row follow the machine's regional separators, and the discount is printed from
  // the title where the other layouts leave that box blank. Four quarters of the left column and
  // two halves of the right one fill the width.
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
  // The typed line has its own place here, under the payer, which is why the head above was drawn
  // without it.
  p.Text({0, y, 60, 3}, kRotulo, "Linha Digitável");
  p.Text({0, y + 3, w, 5}, kLinha, f.linhaDigitavel);
  y += 9;
  p.Text({0, y, 60, 3}, kRotulo, "Detalhamento do Boleto:");
  std::string detalhe;
  // The detail lines are joined with breaks between them; a title without details gives an empty
  // memo under its caption.
  for (const std::string& l : t.Detalhamento) detalhe += (detalhe.empty() ? "" : "\n") + l;
  // The memo takes the rest of the band and stops 2.5 mm above its foot, just clear of the
  // scissors, whose box starts 2.1 mm above it. The rows before it end at 67 mm, so the band must
  // be higher than 73 mm for the memo to have any height.
  p.Memo({0, y + 3.5, w, p.Height() - y - 6}, kCampo, detalhe);
  Corte(p, p.Height() - 0.5);
}

}  // namespace quinvo::prints::boleto::fortes
