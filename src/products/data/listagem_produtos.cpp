/*
 * Lays the product listing or the list of groups out on a text-grid report, row by row and column
 * by column. MontaListagemProdutos sets up and opens the report, then either prints the groups
 * alone or runs Listagem once per group. For each group, Cabecalho writes the headings and Grupo
 * walks the products, fetching the fiscal and complement rows of each one before Linha prints it.
 * A static table chosen by the request's layout number drives both headings and values, so the two
 * must agree on columns. The row counter is kept here by hand, and the page breaks depend on it.
 */
#include "products/data/listagem_produtos.h"

#include <QCoreApplication>
#include <vector>

#include "core/text/utf8.h"
#include "platform/base/number.h"
#include "platform/base/session_date.h"
#include "platform/base/text.h"
#include "products/data/sql_steps.h"

namespace quinvo::products {

namespace {

using report::fonte::Comp17;

// One printed item: a separator, or a value of the product ('P'), its fiscal
// row ('F') or its complement row ('C') with `casas` decimals (-1: text).
struct Item {
  int coluna;
  char origem;  // '|' separator
  // Stays null for a separator; Linha prints the bar and moves on before reading it.
  const char* campo = nullptr;
  int casas = 0;
};

// Headings (column, text) for row 3 and the items printed for each product. The code, the bar at
// column 20 and the description are missing from `valores` because Linha prints them itself.
struct Layout {
  std::vector<std::pair<int, const char*>> titulos;
  std::vector<Item> valores;
};

const char* const kCodigo = "CÓDIGO DO PRODUTO";
const char* const kDescricao = "DESCRIÇÃO DO PRODUTO";

// Indexed directly by PedidoListagem::layout, so the order is fixed by the print menu. Each bar
// after column 20 stands in both lists at the same column (86, 91 and 102 in the second layout);
// move both together. Fields are read by name from the table their letter selects.
const Layout kLayouts[8] = {
    {{{2, kCodigo}, {20, "|"}, {41, kDescricao}, {89, "|"}, {90, "UNID"}, {94, "|"}, {95, "SIT. TRIB"}, {104, "|"},
      {105, "CLAS. FISCAL"}},
     {{89, '|'}, {90, 'P', "Unidade", -1}, {94, '|'}, {95, 'F', "CodSitTrib", -1}, {104, '|'}, {105, 'F', "NCM", -1}}},
    {{{2, kCodigo}, {20, "|"}, {39, kDescricao}, {86, "|"}, {87, "UNID"}, {91, "|"}, {92, "QTDE ATUAL"}, {102, "|"},
      {103, "R$ BRUTO UNIT."}},
     {{86, '|'}, {87, 'P', "Unidade", -1}, {91, '|'}, {92, 'P', "QtdeAtual", 6}, {102, '|'},
      {103, 'P', "ValorBrutoUnit", 4}}},
    {{{2, kCodigo}, {20, "|"}, {36, kDescricao}, {80, "|"}, {81, "QTDE ATUAL"}, {91, "|"}, {92, "R$ BRUTO UNIT."},
      {106, "|"}, {107, "R$  COMPRA"}},
     {{80, '|'}, {81, 'P', "QtdeAtual", 6}, {91, '|'}, {92, 'P', "ValorBrutoUnit", 4}, {106, '|'},
      {107, 'P', "PrecoCompra", 2}}},
    {{{2, kCodigo}, {20, "|"}, {38, kDescricao}, {84, "|"}, {85, "R$  COMPRA"}, {95, "|"}, {96, "R$ ATACADO"},
      {106, "|"}, {107, "R$  VAREJO"}},
     {{84, '|'}, {85, 'P', "PrecoCompra", 2}, {95, '|'}, {96, 'P', "PrecoAtacado", 4}, {106, '|'},
      {107, 'P', "PrecoVarejo", 4}}},
    {{{2, kCodigo}, {20, "|"}, {43, kDescricao}, {93, "|"}, {94, "% DESC"}, {100, "|"}, {101, "IPI"}, {104, "|"},
      {107, "OUTROS ACRÉS"}},
     {{93, '|'}, {94, 'C', "AliquotaDescReaj", 2}, {100, '|'}, {101, 'C', "AliquotaIPIReaj", 2}, {104, '|'},
      {107, 'C', "AliquotaOAcresReaj", 2}}},
    {{{2, kCodigo}, {20, "|"}, {43, kDescricao}, {94, "|"}, {95, "QTDE ATUAL"}, {105, "|"}, {106, "LOCALIZAÇÃO"}},
     {{94, '|'}, {95, 'P', "QtdeAtual", 6}, {105, '|'}, {106, 'C', "Localizacao", -1}}},
    {{{2, kCodigo}, {20, "|"}, {48, kDescricao}, {95, "|"}, {96, "R$ ATACADO"}, {106, "|"}, {107, "R$  VAREJO"}},
     {{95, '|'}, {96, 'P', "PrecoAtacado", 4}, {106, '|'}, {107, 'P', "PrecoVarejo", 4}}},
    {{{2, kCodigo}, {20, "|"}, {54, kDescricao}, {106, "|"}, {107, "R$  VAREJO"}},
     {{106, '|'}, {107, 'P', "PrecoVarejo", 4}}},
};

// A column's value as the row holds it (the engine already drops a CHAR
// column's padding; a leading blank is part of a code).
std::string Texto(const db::Dataset& d, const char* campo) { return d.FieldByName(campo)->AsString(); }

// Cuts to `n` characters, then pads with blanks, on the left when `esquerda` is true: "060" to 8
// gives five blanks and "060". Cutting first keeps the unsigned subtraction from wrapping. Lengths
// go through utf8 because "Ç" takes two bytes and size() would pad too little.
std::string Ajusta(const std::string& s, size_t n, bool esquerda) {
  std::string t = utf8::Left(s, n);
  const size_t falta = n - utf8::Length(t);
  return esquerda ? std::string(falta, ' ') + t : t + std::string(falta, ' ');
}

class Listagem {
 public:
  // Keeps references only, so the report and the request must outlive this object.
  Listagem(report::TRDprint& rd, const PedidoListagem& p) : rd_(rd), p_(p), layout_(kLayouts[p.layout]) {}

  void Cabecalho(const std::string& codigo, const std::string& nome) {
    rd_.Imp(1, 1, "GRUPO: " + codigo + " - " + nome);
    // The std::string makes this a comparison of text; two const char* would compare addresses.
    for (auto [col, texto] : layout_.titulos)
      if (std::string(texto) == "|")
        rd_.Imp(3, col, texto);
      else
        rd_.ImpF(3, col, texto, Comp17);
    rd_.LinhaH(4, 1, 117);
  }

  // `sql` must take the group code as :Par0 and return the CadProdutos columns the layout names. A
  // group without products still gets its heading.
  void Grupo(const std::string& codigo, const std::string& nome, const std::string& sql, bool pagina_ao_fim) {
    Cabecalho(codigo, nome);
    int linha = 5;
    auto prod = sql::Abre(sql, {codigo});
    for (prod->First(); !prod->Eof(); prod->Next()) {
      // Lets Qt handle pending events during a long listing, so other handlers of the program can
      // run between two products.
      QCoreApplication::processEvents();
      const std::string g = Texto(*prod, "CodGrupo"), c = Texto(*prod, "CodProduto");
      auto fisc = sql::Abre("SELECT * FROM CadProdutosFiscal WHERE CodGrupo = :Par0 and CodProduto = :Par1", {g, c});
      auto comp = sql::Abre("SELECT * FROM CadProdutosComp WHERE CodGrupo = :Par0 and CodProduto = :Par1", {g, c});
      const std::string descricao = Texto(*prod, "Descricao");
      if (utf8::Length(descricao) > 74) {
        Linha(linha, *prod, *fisc, *comp, true);
        rd_.ImpF(linha + 1, 21, p_.layout == 0 ? utf8::Left(descricao, 71) : descricao, Comp17);
        linha += 2;
      } else {
        Linha(linha, *prod, *fisc, *comp, false);
        linha += 1;
      }
      // Row 83 is the last of the page: once it is filled the counter reaches 84, and the new page
      // repeats the group's heading.
      if (linha >= 84) {
        rd_.Novapagina();
        Cabecalho(codigo, nome);
        linha = 6;
      }
    }
    if (pagina_ao_fim) rd_.Novapagina();
  }

 private:
  void Linha(int linha, const db::Dataset& prod, const db::Dataset& fisc, const db::Dataset& comp, bool longa) {
    // Fixed widths apply only to the first layout, and there only to products whose description
    // passes 74 characters.
    const bool fiscal = p_.layout == 0 && longa;
    std::string codigo = Texto(prod, "CodProduto"), descricao = Texto(prod, "Descricao");
    if (fiscal) {
      codigo = Ajusta(codigo, 19, false);
      descricao = Ajusta(descricao, 71, false);
    }
    rd_.ImpF(linha, 1, codigo, Comp17);
    rd_.Imp(linha, 20, "|");
    rd_.ImpF(linha, 21, descricao, Comp17);
    for (const Item& it : layout_.valores) {
      if (it.origem == '|') {
        rd_.Imp(linha, it.coluna, "|");
        continue;
      }
      const db::Dataset& d = it.origem == 'P' ? prod : it.origem == 'F' ? fisc : comp;
      // Without a fiscal or complement row the column stays blank, while the bars are still
      // printed.
      if (d.IsEmpty()) continue;
      std::string v;
      if (it.casas < 0) {
        v = Texto(d, it.campo);
        // Text is set left and codes right: an NCM of 8 digits gets 5 blanks before it to fill 13.
        if (fiscal) {
          const std::string campo = it.campo;
          if (campo == "Unidade") v = Ajusta(v, 4, false);
          if (campo == "CodSitTrib") v = Ajusta(v, 8, true);
          if (campo == "NCM") v = Ajusta(v, 13, true);
        }
      } else {
        // NULL prints as zero with the column's decimals, unlike a missing row, which prints
        // nothing.
        const double n = d.FieldByName(it.campo)->IsNull() ? 0 : d.FieldByName(it.campo)->AsFloat();
        v = number::FixedDecimal(n, it.casas, ',');
      }
      rd_.ImpF(linha, it.coluna, v, Comp17);
    }
  }

  report::TRDprint& rd_;
  const PedidoListagem& p_;
  const Layout& layout_;
};

// The first page carries the report title and lists groups from row 5, giving 79 rows up to row
// 83. Later pages repeat just the column titles, at row 1, and start at row 3, giving 81.
void ListaGrupos(report::TRDprint& rd) {
  auto titulos = [&rd](int l) {
    rd.Imp(l, 16, "Código do Grupo");
    rd.Imp(l, 46, "|");
    rd.Imp(l, 72, "Grupo");
  };
  rd.Imp(1, 1, "Relatório dos Grupos");
  titulos(3);
  rd.LinhaH(4, 1, 117);
  int linha = 5;
  auto g = sql::Abre("SELECT * FROM CadGrupos ORDER BY CodGrupo");
  for (g->First(); !g->Eof(); g->Next()) {
    rd.Imp(linha, 1, Texto(*g, "CodGrupo"));
    rd.Imp(linha, 46, "|");
    rd.Imp(linha, 47, Texto(*g, "Grupo"));
    if (++linha >= 84) {
      rd.Novapagina();
      titulos(1);
      rd.LinhaH(2, 1, 117);
      linha = 3;
    }
  }
}

}  // namespace

void MontaListagemProdutos(report::TRDprint& rd, const PedidoListagem& p) {
  // Tied to the `linha >= 84` tests in Grupo and ListaGrupos, as 117 is to the width of the ruled
  // lines; change them together.
  rd.TamanhoQteLinhas = 83;
  rd.TamanhoQteColunas = 117;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.Acentuacao = report::TAcentuacao::SemAcento;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.OpcoesPreview.Remalina = false;
  rd.Abrir();
  // The list of groups uses neither layout nor order, so it leaves before a layout is picked.
  if (p.escopo == EscopoListagem::TodosGrupos) {
    ListaGrupos(rd);
    return;
  }
  Listagem l(rd, p);
  if (p.escopo == EscopoListagem::GrupoSelecionado) {
    // The group shown is listed by product code; `p.ordem` is not read here.
    l.Grupo(p.grupo, p.nome_grupo, "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 Order By CodProduto", false);
    return;
  }
  // Text other than the description caption falls back to code order. The column name is joined to
  // the SQL because a parameter can't name a column, so just these two fixed names reach it.
  const std::string ordem = p.ordem == "DESCRIÇÃO DO PRODUTO" ? "Descricao" : "CodProduto";
  auto g = sql::Abre("SELECT * FROM CadGrupos ORDER BY CodGrupo");
  for (g->First(); !g->Eof(); g->Next())
    l.Grupo(Texto(*g, "CodGrupo"), Texto(*g, "Grupo"),
            "SELECT * FROM CadProdutos WHERE (CodGrupo) = :Par0 Order By " + ordem, true);
}

std::string ArquivoTxtListagem(DateTime agora) {
  // Today in the session's short date without its "/", the time in its long
  // time format without its ":".
  std::string data = convert::FormatSessionShortDate(DatePart(agora)),
              hora = convert::FormatSessionLongTime(TimePart(agora));
  std::erase(data, '/');
  std::erase(hora, ':');
  return "C:\\Quinvo\\TXT\\RelatProdutos" + data + hora + ".TXT";
}

}  // namespace quinvo::products
