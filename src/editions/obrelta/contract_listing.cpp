/*
 * Prints the contracts shown in the listing form, each with its invoice lines, on a paged text
 * grid. ImprimeListagemContratos opens the job, walks all contracts or takes the current one, and
 * ends with the totals; ImprimeContrato writes one contract from the current rows of the form's
 * two datasets. Both share the line counter L: Linha starts a new page when L is past the last
 * line, and the writing code moves L on itself. The listing form and the print menu form must
 * exist before the listing is called.
 */
#include "editions/obrelta/contract_listing.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "prints/report_base/number_format.h"
#include "editions/obrelta/forms/listagem_contratos_form.h"
#include "platform/ui/application.h"

namespace quinvo::editions::obrelta {

namespace {

constexpr int kLinhas = 50, kColunas = 117;

// The first n characters (letters, not bytes) of a UTF-8 text.
std::string Primeiros(const std::string& s, size_t n) {
  // Each lead byte tells how many bytes its letter takes, so "Nº" counts as 2 letters and 3 bytes.
  // The min covers a text that ends inside a letter.
  size_t i = 0, letras = 0;
  while (i < s.size() && letras < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++letras;
  }
  return s.substr(0, std::min(i, s.size()));
}

// The report's line L: on a new page under the header when this one is full.
int L = 5;

void Cabecalho(report::TRDprint& rd) {
  rd.Imp(1, 1, "Listagem de Contratos");
  rd.LinhaH(2, 1, kColunas);
  // The bars stand at the same columns as those in ImprimeContrato's valores, so a column has to
  // be moved in both lists.
  const std::pair<int, const char*> titulos[] = {{1, "Prestador"},    {18, "|"},  {23, "Tomador"},     {34, "|"},
                                                 {40, "CPF/CNPJ"},     {51, "|"},  {53, "TP Contrato"}, {63, "|"},
                                                 {65, "Ano"},          {69, "|"},  {70, "Data Início"}, {81, "|"},
                                                 {82, "Data Fim"},     {90, "|"},  {91, "Nº Contrato"}, {109, "|"},
                                                 {110, "R$ Contrato"}};
  for (auto [col, t] : titulos) rd.Imp(3, col, t);
  rd.LinhaH(4, 1, kColunas);
  // The first free line under the header. Setting it here also makes a second listing start
  // afresh, whatever L was left at by the one before.
  L = 5;
}

// Gives the line to write on but does not advance L; the caller adds what it used. L often grows
// by 2 and may jump from 50 to 52, so the test is for being past the end, not for one exact line.
int Linha(report::TRDprint& rd) {
  if (L > kLinhas) {
    rd.Novapagina();
    Cabecalho(rd);
  }
  return L;
}

// A stored text as stored: only its column's padding is dropped.
std::string Texto(db::Dataset& d, const char* campo) {
  const db::Field* f = d.FieldByName(campo);
  return f->IsNull() ? std::string() : text::TrimRight(f->AsString());
}
std::string Data(db::Dataset& d, const char* campo) {
  // A null date prints as an empty cell.
  const db::Field* f = d.FieldByName(campo);
  return f->IsNull() ? std::string() : prints::DataCurtaMaquina(MakeDateTime(f->AsDate()));
}
double Valor(db::Dataset& d, const char* campo) {
  // A null amount counts as zero and so is printed as a zero amount, not left blank.
  const db::Field* f = d.FieldByName(campo);
  return f->IsNull() ? 0 : f->AsFloat();
}

}  // namespace

// Works on the rows the datasets stand on: the caller places both cursors first, and the detail
// dataset is left at its end.
void ImprimeContrato() {
  report::TRDprint& rd = *ListagemContratosForm1->RDprint2;
  db::Dataset& c = *ListagemContratosForm1->ZQyLancContratos;
  db::Dataset& d = *ListagemContratosForm1->ZQyLancDetContratos;
  // Asked once and kept in l, so that all cells of the row land on the same line. l is this row's
  // line, L the shared counter.
  const int l = Linha(rd);
  const std::pair<int, std::string> valores[] = {{1, Primeiros(Texto(c, "RAZAOSOCIAL"), 18)},
                                                 {18, "|"},
                                                 {19, Primeiros(Texto(c, "NOME"), 16)},
                                                 {34, "|"},
                                                 {35, Texto(c, "CPF_CNPJ")},
                                                 {51, "|"},
                                                 {52, Texto(c, "TIPOCONTRATO")},
                                                 {63, "|"},
                                                 {65, Texto(c, "ANO")},
                                                 {69, "|"},
                                                 {70, Data(c, "DATAINICIO")},
                                                 {81, "|"},
                                                 {82, Data(c, "DATAFIM")},
                                                 {90, "|"},
                                                 {91, Texto(c, "NUMCONTRATO")},
                                                 {109, "|"},
                                                 {110, prints::FormatarComMascaraMaquina(Valor(c, "VALORCONTRATO"), "###,##0.00")}};
  for (const auto& [col, t] : valores) rd.Imp(l, col, t);
  // One line for the contract and one left empty before the detail titles.
  L += 2;
  const int t = Linha(rd);
  const std::pair<int, const char*> titulos[] = {{1, "Dt. Emis. NFSe"}, {16, "|"},  {18, "Nº NFSe"},       {26, "|"},
                                                 {27, "Competencia"},    {38, "|"},  {41, "R$ Total NFSe"}, {53, "|"},
                                                 {55, "R$ Liq. NFSe"},   {66, "|"},  {67, "R$ Retenção"},   {78, "|"},
                                                 {79, "Dt. Vencto Fat"}};
  for (auto [col, s] : titulos) rd.Imp(t, col, s);
  L += 1;
  // The lines from the detail list's current row to its end.
  for (; d.Active() && !d.Eof(); d.Next()) {
    if (ui::Application) ui::Application->ProcessMessages();
    const int dl = Linha(rd);
    rd.Imp(dl, 1, Data(d, "DTEMISNFSE"));
    rd.Imp(dl, 17, Texto(d, "NUMNFSE"));
    rd.Imp(dl, 27, Data(d, "COMPETENCIA"));
    rd.ImpD(dl, 53, prints::FormatarComMascaraMaquina(Valor(d, "VALORTOTALNFSE"), "###,##0.00"));
    rd.ImpD(dl, 66, prints::FormatarComMascaraMaquina(Valor(d, "VALORLIQNFSE"), "###,##0.00"));
    rd.ImpD(dl, 78, prints::FormatarComMascaraMaquina(Valor(d, "VALORRETENCAO"), "###,##0.00"));
    // The same columns as the bars in the detail titles above.
    for (int col : {16, 26, 38, 53, 66, 78}) rd.Imp(dl, col, "|");
    rd.Imp(dl, 79, Data(d, "DTVENCTOFAT"));
    L += 2;
    for (auto [prefixo, campo] : {std::pair{"Local Prestação: ", "LOCALPRESTACAO"}, {"Descrição do Serviço: ", "DESCSERVICO"},
                                  {"Obra: ", "OBRA"}, {"Periodo: ", "PERIODO"}, {"Medição: ", "MEDICAO"}}) {
      const std::string valor = Texto(d, campo);
      // A text with nothing but blanks takes no line. The trim serves this test only; leading
      // blanks of a filled text are printed.
      if (text::Trim(valor).empty()) continue;
      // Linha is asked for each text, so a detail that reaches the bottom of the page goes on
      // under a new header.
      rd.Imp(Linha(rd), 1, prefixo + valor);
      L += 1;
    }
    rd.LinhaH(Linha(rd), 1, kColunas);
    L += 1;
  }
}

std::vector<std::string> TextosTotais(const TotaisListagem& t) {
  return {"Total Líquido NFSe: " + prints::FormatarComMascaraMaquina(t.liquido, "###,##0.00"),
          "Valor Total NFSe: " + prints::FormatarComMascaraMaquina(t.total, "###,##0.00"),
          "Total Retenções: " + prints::FormatarComMascaraMaquina(t.retencao, "###,##0.00")};
}

void ImprimeListagemContratos() {
  TListagemContratosForm1& f = *ListagemContratosForm1;
  report::TRDprint& rd = *f.RDprint2;
  rd.TamanhoQteLinhas = kLinhas;
  rd.TamanhoQteColunas = kColunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  rd.Abrir();
  // The header has to come before any contract, as it also sets L for the first page.
  Cabecalho(rd);
  db::Dataset& c = *f.ZQyLancContratos;
  db::Dataset& d = *f.ZQyLancDetContratos;
  if (ListagemContratosMenuImpForm1->RadioButton1->Checked()) {
    // All contracts: those without lines are left out, one empty line each.
    for (c.First(); c.Active() && !c.Eof(); c.Next()) {
      if (ui::Application) ui::Application->ProcessMessages();
      // Runs after each move to another contract and before d is tested, so that the test and the
      // printing use the details loaded for this contract.
      f.CarregaDetalhes();
      if (d.Active() && !d.IsEmpty()) ImprimeContrato();
      L += 1;
    }
  }
  if (ListagemContratosMenuImpForm1->RadioButton2->Checked()) {
    // Goes back to the top because the user's cursor may stand on a later line. Unlike the branch
    // above, a contract without lines is still printed, with its detail titles.
    if (d.Active()) d.First();
    ImprimeContrato();
  }
  // The totals are the captions as they stand on the form. They are not added up from what was
  // printed, so they read the same for one contract as for all.
  for (ui::TLabel* t : {f.Label3, f.Label4, f.Label5}) {
    rd.ImpD(Linha(rd), 116, t->Caption());
    L += 1;
  }
  rd.Fechar();
}

}  // namespace quinvo::editions::obrelta
