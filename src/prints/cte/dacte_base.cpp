// The DACTE base form: one job or one PDF for CT-e, and the drawing pieces
// the CT-e prints share.
#include <algorithm>
#include <filesystem>

#include <QImage>

#include "dfe/base/access_key.h"
#include "platform/report/text_engine.h"
#include "prints/cte/dacte_forms.h"
#include "prints/cte/dacte_texto.h"
#include "prints/report_base/dfe_report_fortes.h"

namespace quinvo::prints {

namespace dacte {

using report::Align;
using report::BandPainter;
using report::Font;
using report::TextEngine;
using report::VAlign;

const Font kLegenda{"Arial", 5, false};
// Parte and AlturaParte both take their row height from this font, so a new size here changes the
// party block's rows and its box together.
const Font kValor{"Arial", 6.5, false};
const Font kValorNegrito{"Arial", 7, true};
const Font kTitulo{"Arial", 7, true};

const char* const kDeclaracaoRecibo =
    "DECLARO QUE RECEBI OS VOLUMES DESTE CONHECIMENTO EM PERFEITO ESTADO PELO QUE DOU POR CUMPRIDO O PRESENTE "
    "CONTRATO DE TRANSPORTE";
const char* const kTextoReciboAereo =
    "O Transporte coberto por este conhecimento se rege pelo código Brasileiro de Aeronáutica (Lei 7.565 de "
    "19/12/1986), especificamente pelas regras relativas a responsabilidade Civil prevista nos artigos "
    "193, 241, 244, 262 e 264, de cujo teor o Expedidor / Remetente declara concordar e ter plena ciência. "
    "O Expedidor / Remetente aceita como corretas todas as especificações impressas, manuscritas, "
    "datilografadas ou carimbadas neste conhecimento, certificando que os artigos perigosos descritos pela "
    "regulamentação da I.C.A.O. foram devidamente informados e acondicionados para transporte Aéreo.";

void Campo(BandPainter& b, double x, double y, double w, double h, const std::string& legenda, const std::string& valor,
           const Font& f, Align a) {
  b.Box({x, y, w, h});
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.2}, kLegenda, legenda);
  // The floor of 1.0 matters for boxes under 3.6 high. Without it the value's rectangle would
  // shrink towards nothing and turn negative below 2.6.
  b.Text({x + 0.6, y + 2.4, w - 1.2, std::max(1.0, h - 2.6)}, f, valor, a);
}

std::shared_ptr<QImage> MarcaDagua(const TFiscCTeDACTeRL& p) {
  std::error_code ec;
  // The error_code overload makes an unreadable path count as "no file" instead of throwing, so a
  // bad setting gives a null watermark, just as an empty one does.
  if (p.MarcadAgua.empty() || !std::filesystem::is_regular_file(p.MarcadAgua, ec)) return nullptr;
  auto marca = std::make_shared<QImage>();
  if (!TDFeReportFortes::CarregarLogo(*marca, p.MarcadAgua)) return nullptr;
  return marca;
}

double AlturaLinhas(size_t n, const Font& f) { return static_cast<double>(n) * TextEngine::LineHeight(f); }

// Rows are placed by index alone, one rectangle per entry, and the box keeps the h it is given.
// The caller has to pass at least 2.6 plus AlturaLinhas(linhas.size(), f), or the last rows land
// below the frame.
void Lista(BandPainter& b, double x, double y, double w, double h, const std::string& legenda,
           const std::vector<std::string>& linhas, const Font& f) {
  b.Box({x, y, w, h});
  b.Text({x + 0.6, y + 0.3, w - 1.2, 2.2}, kLegenda, legenda);
  double lh = TextEngine::LineHeight(f);
  for (size_t i = 0; i < linhas.size(); ++i)
    b.Text({x + 0.6, y + 2.6 + lh * static_cast<double>(i), w - 1.2, lh}, f, linhas[i]);
}

// 2.6 for the title and name strip, five value rows and 0.8 of bottom space. The 5 must match the
// number of linha calls in Parte.
double AlturaParte() { return 2.6 + 5 * TextEngine::LineHeight(kValor) + 0.8; }

// Columns are shares of w. At w = 100 the name starts at 30, the left values run from 14 to 60,
// the second caption starts at 60 and its value runs from 78 to 99.4. The fixed caption widths
// mean w has to exceed 46.5, or the last value's width is no longer positive.
void Parte(BandPainter& b, double x, double y, double w, const std::string& titulo, const TBlocoParte& p,
           const std::string& legendaPais) {
  const double lh = TextEngine::LineHeight(kValor);
  b.Box({x, y, w, AlturaParte()});
  b.Text({x + 0.6, y + 0.3, w * 0.3, 2.2}, kLegenda, titulo);
  b.Text({x + w * 0.3, y + 0.2, w * 0.7 - 0.6, lh}, kValorNegrito, p.nome);
  double yy = y + 2.6;
  auto linha = [&](const std::string& l1, const std::string& v1, const std::string& l2, const std::string& v2) {
    b.Text({x + 0.6, yy + 0.4, 14, lh}, kLegenda, l1);
    b.Text({x + 14, yy, w * 0.6 - 14, lh}, kValor, v1);
    // An empty second caption also drops v2 and leaves its part of the row unused. The row still
    // advances, so a block with empty texts keeps the full height.
    if (!l2.empty()) {
      b.Text({x + w * 0.6, yy + 0.4, 18, lh}, kLegenda, l2);
      b.Text({x + w * 0.6 + 18, yy, w * 0.4 - 18.6, lh}, kValor, v2);
    }
    yy += lh;
  };
  linha("ENDEREÇO", p.endereco1, "", "");
  linha("", p.endereco2, "", "");
  linha("MUNICÍPIO", p.municipio, "CEP", p.cep);
  linha("CNPJ/CPF", p.cnpjcpf, "INSCRIÇÃO ESTADUAL", p.ie);
  linha(legendaPais, p.pais, "FONE", p.fone);
}

// Font and width must be those the memo is later drawn with, since a different width wraps into
// another number of lines. An empty text takes no height at all.
double AlturaMemo(const std::string& texto, const Font& f, double w) {
  if (texto.empty()) return 0;
  return static_cast<double>(TextEngine::Wrap(texto, f, w).size()) * TextEngine::LineHeight(f);
}

}  // namespace dacte

report::Document TfrmDACTeRL::Gerar(bool margensDaImpressora) {
  // Preparar fills the texts that Montar draws, so it has to run first.
  Preparar();
  report::BandReport r;
  if (margensDaImpressora) TDFeReportFortes::AjustarMargem(r, fpDACTe);
  TDFeReportFortes::AjustarEscala(r, fpDACTe);
  r.info.title = "CT-e: " + dacte::N9(fpCTe.ide.nCT);
  Montar(r);
  report::Document doc = r.Build();
  doc.info = r.info;
  return doc;
}

void TfrmDACTeRL::Imprimir(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const std::vector<const cte::TCTe*>& ACTes) {
  // front() and back() are used below and are undefined on an empty list.
  if (ACTes.empty()) return;
  report::Document doc;
  std::unique_ptr<TfrmDACTeRL> ultima;
  for (const cte::TCTe* c : ACTes) {
    // The printer's margins go to the first report of the job; the CT-e
    // chained after it keep the layout's own.
    const bool primeira = c == ACTes.front();
    ultima = AForm(ADACTe, *c);
    report::Document parte = ultima->Gerar(primeira);
    // Taken before the part is moved away. The job's information is therefore that of the first
    // CT-e, while the suggested file name further down comes from the key of the last one.
    if (doc.pages.empty()) doc.info = parte.info;
    doc.Append(std::move(parte));  // each CT-e keeps its own page numbers
  }
  // The preview's export carries the report's own information: the CT-e's
  // PDF title and keywords are those of SalvarPDF only.
  const report::DocInfo info = doc.info;
  TDFeReportFortes::Exibir(doc, ADACTe, "DACT-e ",
                           ADACTe.NomeArquivo(ParteNomeArquivo(dfe::RemoverPrefixoChave(ACTes.back()->infCTe.Id)) + "-cte.pdf"), info);
}

void TfrmDACTeRL::SalvarPDF(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const cte::TCTe& ACTe,
                            const std::string& AFile) {
  const std::string arquivo = TDFeReportFortes::AjustarFiltroPDF(AFile);
  auto form = AForm(ADACTe, ACTe);
  report::Document doc = form->Gerar();
  // Has to follow Gerar, which returns a document titled "CT-e: " plus the number; this call
  // replaces that title and adds keywords and author before the file is written.
  form->DefinirInfoPDF(doc.info);
  TDFeReportFortes::GravarPDF(doc, arquivo);
}

void TfrmDACTeRL::SalvarPDFStream(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const cte::TCTe& ACTe,
                                  std::string& AStream) {
  // Into a stream the page keeps the layout's margins.
  auto form = AForm(ADACTe, ACTe);
  report::Document doc = form->Gerar(false);
  form->DefinirInfoPDF(doc.info);
  // Replaces whatever the string held. If building the pages throws, the caller's content is still
  // untouched.
  AStream = report::PdfBytes(doc);
}

}  // namespace quinvo::prints
