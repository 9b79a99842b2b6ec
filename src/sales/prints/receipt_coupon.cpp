/*
 * Turns sale data into two printouts: the receipt, laid out in bands and returned as a document,
 * and the voucher coupon, written line by line on the text engine and sent at once. EmitenteRecibo
 * and TomadorRecibo each return nine values in the order of the labels in MontaRecibo, which pairs
 * them by index alone. CupomVale keeps its own row counter and sizes the roll from the same
 * arithmetic before it prints.
 */
#include "sales/prints/receipt_coupon.h"

#include <QImage>
#include <cctype>

#include "core/text/text_routines.h"
#include "core/text/utf8.h"
#include "platform/base/convert.h"
#include "platform/report/band_report.h"
#include "sales/common/customization.h"
#include "sales/prints/status_lists.h"

namespace quinvo::sales::prints {

namespace {

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }

}  // namespace

// The settings fields are picked in label order, not in their stored order: postcode is field 16
// and town field 10. The ", " and the brackets of the phone are printed even when the fields
// around them are empty.
std::vector<std::string> EmitenteRecibo(const std::string& e) {
  return {Campo(2, e),  Campo(12, e) + ", " + Campo(13, e), Campo(14, e), Campo(15, e), Campo(16, e), Campo(10, e),
          "(" + Campo(17, e) + ")" + Campo(18, e), Campo(4, e), Campo(5, e)};
}

std::vector<std::string> TomadorRecibo(const ClienteImpressao& c) {
  return {c.Nome,      c.Endereco_NF + ", " + c.Numero_NF, c.Complemento_NF, c.Bairro_NF, c.Cep_NF, c.Cidade_NF,
          "(" + c.DDD1_NF + ")" + c.Fone1_NF, c.CPF_CNPJ, c.InscEstadual};
}

// The band painters hold references and pointers into `r`, so `r` has to live until Build has run;
// here that happens before the return.
report::Document MontaRecibo(const ReciboImpresso& r) {
  using report::Align;
  report::BandReport b;
  b.margins = {10, 10, 10, 10};
  b.info.title = "Relatório Recibo";
  const double w = b.ContentWidth();
  const report::Font f9{"Tahoma", 9}, f9b{"Tahoma", 9, true}, f16b{"Tahoma", 16, true};
  static const char* const kRotulos[] = {"Nome/Razão Social:", "Endereço:", "Complemento:", "Bairro:", "CEP:",
                                         "Município:", "Telefone:", "CPF/CNPJ:", "Inscrição Estadual:"};
  b.Add(report::BandKind::Title, "TitleBand1", 28, [&r, w, f9, f9b, f16b](report::BandPainter& p, report::BandCtx&) {
    if (r.logo && !r.logo->isNull()) p.Image({0, 0, 40, 26}, r.logo);
    p.Text({42, 4, w - 110, 9}, f16b, "RECIBO", Align::Center);
    p.Text({w - 66, 2, 66, 5}, f9b, "Número do Recibo", Align::Center);
    p.Text({w - 66, 7, 66, 5}, f9, r.numero, Align::Center);
    p.Text({w - 66, 14, 66, 5}, f9b, "Data e Hora da Emissão", Align::Center);
    p.Text({w - 66, 19, 66, 5}, f9, r.data_hora, Align::Center);
    p.Box({0, 0, w, 27});
  });
  // `titulo` and `v` are kept as plain pointers, hence the literals and the members of `r` passed
  // below. Nine rows of 5 from y = 7 end at 7 + 8 * 5 + 5 = 52, exactly the band height, so a
  // tenth label needs a taller band.
  auto bloco = [&](const char* nome, const char* titulo, const std::vector<std::string>* v) {
    b.Add(report::BandKind::Title, nome, 52, [v, titulo, w, f9, f9b](report::BandPainter& p, report::BandCtx&) {
      p.Fill({0, 0, w, 6}, 0xE0E0E0);
      p.Text({1, 0.8, w, 5}, f9b, titulo);
      for (size_t i = 0; i < 9; ++i) {
        p.Text({1, 7 + i * 5.0, 40, 5}, f9b, kRotulos[i]);
        // A list shorter than nine leaves the value blank instead of reading past its end.
        p.Text({42, 7 + i * 5.0, w - 43, 5}, f9, i < v->size() ? (*v)[i] : std::string());
      }
      p.Box({0, 0, w, 52});
    });
  };
  bloco("QRBand1", "Dados do Emitente", &r.emitente);
  bloco("QRBand2", "Dados do Tomador", &r.tomador);
  b.Add(report::BandKind::Title, "SummaryBand1", 8, [w, f9b](report::BandPainter& p, report::BandCtx&) {
    p.Fill({0, 1, w, 6}, 0xE0E0E0);
    p.Text({1, 1.8, w, 5}, f9b, "Discriminação do Recibo");
  });
  // The memo: one row per line of the description, so a long text goes on
  // over the next pages.
  const int linhas = static_cast<int>(r.descricao.size());
  b.rows = linhas;
  b.Add(report::BandKind::Detail, "QRMemo1", 4.6, [&r, w, f9](report::BandPainter& p, report::BandCtx& c) {
    p.Text({1, 0.3, w - 2, 4.6}, f9, r.descricao[static_cast<size_t>(c.row)]);
  });
  b.Add(report::BandKind::Summary, "SummaryBand2", 10, [&r, w, f9b](report::BandPainter& p, report::BandCtx&) {
    p.HLine(0, 1, w);
    p.Text({w - 90, 3, 40, 6}, f9b, "Total Geral", Align::Right);
    p.Text({w - 48, 3, 48, 6}, f9b, r.total, Align::Right);
  });
  return b.Build();
}

// "12345678000190" through "99.999.999/9999-99" gives "12.345.678/0001-90". A short value stops
// early: "123" gives "12.3". Characters beyond the mask's places are dropped, and an empty value
// gives an empty text.
std::string AplicaMascara(const std::string& valor, const std::string& mascara) {
  // The registry keeps the numbers punctuated: only their letters and digits
  // go into the mask's places (a CNPJ may hold letters).
  std::string d;
  for (char ch : valor)
    if (std::isalnum(static_cast<unsigned char>(ch))) d += ch;
  std::string out;
  size_t i = 0;
  for (char m : mascara) {
    // Tested before a literal is copied, so "12" stays "12" and does not end in a stray ".".
    if (i >= d.size()) break;
    if (m == '9') out += d[i++];
    else out += m;
  }
  return out;
}

// `l` is the next free row. One item with a short description uses rows 16 and 17, the total falls
// on 20 and the copy label on 23; a "VC" copy then returns 43 and a "VI" copy 54.
int CupomVale(report::TRDprint& rd, const CupomEntrada& e, const std::string& origem,
              const std::function<void()>& a_cada_item) {
  const std::string regua(45, '_');
  // The coupon is a roll: the page holds every line the copy needs.
  int linhas = 16 + 40;
  // One row per started block of 45 characters plus the amounts row: 100 characters give 100 / 45
  // + 2 = 4. It must match the rows the item loop uses.
  for (const ItemCupom& i : e.itens) linhas += static_cast<int>(utf8::Length(i.Descricao) / 45) + 2;
  rd.TamanhoQteLinhas = linhas;
  rd.TamanhoQteColunas = 55;
  rd.Impressora = report::TModeloImpressora::Grafico;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S20cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {};
  rd.Acentuacao = report::TAcentuacao::SemAcento;
  rd.Abrir();
  rd.SetPrinterbyName(e.impressora);
  const std::string cust = e.TextoCustomizacao;
  rd.ImpC(1, 24, Campo(2, e.TextoEmpresa));
  rd.ImpC(2, 24,
          "CNPJ: " + AplicaMascara(Campo(4, e.TextoEmpresa), "99.999.999/9999-99") + " - IE: " +
              AplicaMascara(Campo(5, e.TextoEmpresa), "999.999.999.999"));
  rd.ImpC(4, 24, Campo(29, cust));
  rd.ImpD(6, 45, "Número Vale: " + std::to_string(Campo(23, cust) == "2" ? e.NumeroVenda : e.NumeroPedOS));
  rd.ImpD(7, 45, "Emissão Vale: " + e.DataEmissao);
  rd.Imp(8, 1, regua);
  rd.Imp(10, 1, "Cód. Cliente: " + e.CodCliente);
  rd.Imp(11, 1, "Cliente: " + AbreviaNome(e.Nome));
  rd.Imp(12, 1, LinhaDocumento(e.CPF_CNPJ));
  rd.Imp(13, 1, "Fone: (" + e.DDD1_NF + ") " + e.Fone1_NF);
  rd.Imp(14, 1, regua);
  int l = 16;
  double soma = 0;
  for (const ItemCupom& i : e.itens) {
    if (a_cada_item) a_cada_item();
    // Decoded to whole characters first, since cutting the UTF-8 bytes at 45 could split an
    // accented letter.
    const std::u32string d = utf8::Decode(i.Descricao);
    const size_t pedacos = d.size() / 45 + 1;
    for (size_t k = 0; k < pedacos; ++k)
      rd.Imp(l++, 1, utf8::Encode(k * 45 < d.size() ? std::u32string_view(d).substr(k * 45, 45) : U""));
    const auto m = [](double v) { return report::FormatMask("###,##0.00", v); };
    std::string linha = convert::FormatFloat(i.Quantidade) + "x" + m(i.ValorUnitItem);
    if (i.AliquotaDescVenda > 0) linha += "-" + m(i.AliquotaDescVenda);
    linha += "=" + m(i.ValorTotalItem);
    rd.ImpD(l, 43, linha);
    ++l;
    soma += i.ValorTotalItem;
  }
  rd.Imp(l, 1, regua);
  l += 2;
  double total = soma;
  // The ST total comes as typed text; one that is no number adds 0 and does not stop the coupon.
  if (!e.TotalST.empty()) total += NumeroLeniente(e.TotalST);
  rd.ImpD(l, 45, "TOTAL GERAL: " + Fmt(total, vendas::CasasDecimais(Campo(26, cust))));
  rd.Imp(l + 1, 1, regua);
  l += 3;
  // Another `origem` prints no label, but the paper feed and the closing dot still follow.
  if (origem == "VC") {
    rd.Imp(l, 1, "VIA CLIENTE");
  } else if (origem == "VI") {
    rd.Imp(l, 1, "VIA INTERNA");
    l += 10;
    rd.Imp(l, 1, std::string(30, '_'));
    ++l;
    rd.Imp(l, 1, "ASSINATURA CLIENTE");
  }
  l += 10;
  rd.Imp(l, 1, ".");
  rd.Fechar();
  return l + 10;
}

}  // namespace quinvo::sales::prints
