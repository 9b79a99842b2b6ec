/*
 * Prints a sample of a pre-printed form by walking a fixed list of field names and looking each
 * one up in the company's layout rows. TestaFolha reads the page row first, sets up the print
 * engine, then moves the body table from row to row. The printing step reads position and font
 * from the row the table stands on, so the lookup must come just before it.
 */
#include "system_tools/sheet_test_print.h"

#include <QString>

#include <vector>

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/db/query.h"
#include "system_tools/label_test_print.h"

namespace quinvo::system_tools {

namespace {

using report::TFonte;
namespace fonte = report::fonte;

struct NomeFonte {
  const char* nome;
  TFonte fonte;
};
// Only the plain fonts are listed; FonteDetalhe derives the bold form of each.
const NomeFonte kFontes[] = {{"EXPANDIDO", fonte::Expandido}, {"NORMAL", fonte::Normal},
                             {"COMP12", fonte::Comp12},       {"COMP17", fonte::Comp17},
                             {"COMP20", fonte::Comp20}};

// The print order of each sheet; an entry names the field and, for the
// beneficiary, the field looked up when the first is missing.
struct Entrada {
  const char* campo;
  const char* alternativa = nullptr;
  // Put before the field's name ahead of the cut, so it uses up part of the field's width.
  const char* prefixo = "";
  const char* requer = nullptr;  // printed only when this field exists
};
const std::vector<Entrada> kDuplicata = {
    {"EMISSÃO"}, {"VALOR"}, {"NÚMERO DUPLICATA"}, {"NÚMERO DE ORDEM"}, {"VENCIMENTO"}, {"DESCONTOS"}, {"R$"},
    {"ATÉ"}, {"NOME DO SACADO"}, {"ENDEREÇO"}, {"CIDADE"}, {"PRAÇA"}, {"ESTADO"}, {"CEP"}, {"CPF/CNPJ"},
    {"INSCRIÇÃO ESTADUAL", nullptr, "", "CPF/CNPJ"}, {"TELEFONE", nullptr, "(DDD) "}, {"VALOR POR EXTENSO"}};
const std::vector<Entrada> kBoleto = {
    {"LOCAL DE PAGAMENTO"}, {"VENCIMENTO"}, {"CEDENTE", "BENEFICIÁRIO"}, {"AGÊNCIA/CÓD. CEDENTE"},
    {"DATA DOCUMENTO"}, {"NÚMERO DOCUMENTO"}, {"ESPÉCIE DOC."}, {"ACEITE"}, {"DATA PROCESSAMENTO"}, {"CIP"},
    {"CENSE"}, {"CARTEIRA"}, {"ESP. MOEDA"}, {"VALOR DOCUMENTO"}, {"COM PERMANÊNCIA POR DIA"}, {"INSTRUÇÕES"},
    {"SACADO"}};

// Cuts by QString characters, not bytes, so an accented letter is not split: "EMISSÃO" at 6 gives
// "EMISSÃ". A width of zero or less gives an empty text; QString::left alone would return the
// whole string for a negative one.
std::string Primeiros(const std::string& s, int n) {
  if (n <= 0) return {};
  return QString::fromStdString(s).left(n).toStdString();
}

// The stored count, as the sheet printers of billing use it: an empty one is
// refused with the conversion error, before the report opens.
int Contagem(const std::string& contagem, const char* nome) {
  return static_cast<int>(convert::ParseInteger(text::Trim(contagem), nome));
}

}  // namespace

// Outer blanks are ignored, but case and inner spacing must match exactly. "COMP12 + NEGRITO"
// gives Comp12 combined with Negrito. On false, f is left unassigned, so callers must test the
// result before using it.
bool FonteDetalhe(const std::string& detalhe, TFonte& f) {
  const std::string d = text::Trim(detalhe);
  for (const NomeFonte& n : kFontes) {
    if (d == n.nome) {
      f = n.fonte;
      return true;
    }
    if (d == std::string(n.nome) + " + NEGRITO") {
      f = n.fonte | fonte::Negrito;
      return true;
    }
  }
  return false;
}

void ImprimeCampoFolha(report::TRDprint& r, const db::Dataset& corpo, const std::string& texto) {
  TFonte f;
  if (FonteDetalhe(corpo.FieldByName("Detalhe")->AsString(), f))
    r.ImpF(corpo.FieldByName("Linha")->AsInteger(), corpo.FieldByName("Coluna")->AsInteger(), texto, f);
}

void TestaFolha(FolhaPreImpressa folha, int empresa, db::Table& pagina, db::Table& corpo, report::TRDprint& r,
                const PassoImpressaoFolha& passo) {
  for (db::Table* t : {&pagina, &corpo})
    if (!t->Active()) t->Open();
  // Leaves before the engine is touched, so no report is opened.
  if (!pagina.Locate("CodEmpresa", db::Value(empresa))) return;
  const int linhas = Contagem(pagina.FieldByName("Linhas")->AsString(), "Linhas");
  const int colunas = Contagem(pagina.FieldByName("Colunas")->AsString(), "Colunas");
  r.TamanhoQteLinhas = linhas;
  r.TamanhoQteColunas = colunas;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  // Any text other than exactly "Transliterate", an empty one included, selects SemAcento.
  r.Acentuacao = text::Trim(pagina.FieldByName("Acentuacao")->AsString()) == "Transliterate"
                     ? report::TAcentuacao::Transliterate
                     : report::TAcentuacao::SemAcento;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview.PaginaZebrada = true;
  r.OpcoesPreview.Remalina = false;
  r.OpcoesPreview.Preview = true;
  r.Abrir();
  // Moves the body table as a side effect; the reads of Campo and Tamanho below depend on where it
  // lands.
  auto localiza = [&](const char* campo) {
    return corpo.Locate("CodEmpresa;Campo", {db::Value(empresa), db::Value(std::string(campo))});
  };
  for (const Entrada& e : folha == FolhaPreImpressa::Duplicata ? kDuplicata : kBoleto) {
    // This test also moves the table, so it has to run before the field's own lookup. It makes
    // INSCRIÇÃO ESTADUAL depend on a CPF/CNPJ row.
    if (e.requer && !localiza(e.requer)) continue;
    bool achou = localiza(e.campo);
    if (!achou && e.alternativa) achou = localiza(e.alternativa);
    if (!achou) continue;
    // The text comes from the row found, not from the list, so a CEDENTE entry met through its
    // alternative prints BENEFICIÁRIO. With a Tamanho of 10, TELEFONE prints as "(DDD) TELE".
    const std::string texto =
        Primeiros(std::string(e.prefixo) + corpo.FieldByName("Campo")->AsString(), corpo.FieldByName("Tamanho")->AsInteger());
    if (passo)
      passo(texto);
    else
      ImprimeCampoFolha(r, corpo, texto);
  }
  r.Fechar();
}

}  // namespace quinvo::system_tools
