/*
 * Lays out two text-grid lists, the phone catalogue and the inactive clients, and prepares the
 * inactive clients' titles, sheet cells and file name. Each list function sets page size and
 * options on the printer, opens it, prints the headings and then one grid line per row, turning
 * the page by its own line counter. LinhaInativo merges a client's contacts into the single row
 * that RelatorioInativos and PlanilhaInativos both take.
 */
#include "reports/contact_lists.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::reports {

namespace {

namespace fonte = report::fonte;
using vendas::sql::Primeiros;

void Comp(report::TRDprint& r, int l, int c, const std::string& t) { r.ImpF(l, c, t, fonte::Comp17); }

void CabecalhoCatalogo(report::TRDprint& r, int l) {
  Comp(r, l, 14, "Nome");
  Comp(r, l, 37, "Fone 1");
  Comp(r, l, 53, "Fone 2");
  Comp(r, l, 70, "Fax");
  Comp(r, l, 79, "Ramal");
  for (int c : {31, 47, 63, 78}) r.Imp(l, c, "|");
}

void CabecalhoInativos(report::TRDprint& r, const std::string& empresa, const std::string& titulo) {
  r.Imp(1, 1, empresa);
  r.Imp(2, 1, titulo);
  r.LinhaH(3, 1, 119);
  Comp(r, 4, 13, "Nome");
  Comp(r, 4, 30, "Ult Compra");
  Comp(r, 4, 41, "DDD");
  Comp(r, 4, 47, "Fone1");
  Comp(r, 4, 57, "Fone2");
  Comp(r, 4, 76, "E-mail");
  Comp(r, 4, 105, "Contato");
  for (int c : {29, 40, 44, 54, 64, 93}) r.Imp(4, c, "|");
  r.LinhaH(5, 1, 119);
}

// Cuts month and year out by position, so it relies on the day-first form: 15/03/2024 gives "03" +
// "2024", that is 032024.
std::string MesAno(const Date& d) {
  const std::string t = convert::FormatDate(d);  // dd/mm/yyyy
  return t.substr(3, 2) + t.substr(6, 4);
}

}  // namespace

std::string NumeroComDDD(const std::string& ddd, const std::string& numero) {
  if (numero.empty()) return {};
  return ddd.empty() ? numero : "(" + ddd + ") " + numero;
}

void CatalogoTelefonico(report::TRDprint& r, bool fornecedores, const std::vector<LinhaCatalogo>& linhas) {
  r.Impressora = report::TModeloImpressora::Grafico;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.TamanhoQteLinhas = 70;
  r.TamanhoQteColunas = 84;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.Titulo = "Lista Telefônica";
  r.Abrir();
  r.Imp(1, 1, fornecedores ? "Lista Telefônica de Fornecedores" : "Lista Telefônica de Clientes");
  r.LinhaH(2, 1, 84);
  CabecalhoCatalogo(r, 3);
  r.LinhaH(4, 1, 84);
  int l = 5;
  for (const LinhaCatalogo& c : linhas) {
    Comp(r, l, 1, Primeiros(c.Nome, 31));
    Comp(r, l, 32, NumeroComDDD(c.DDD, c.Fone1));
    Comp(r, l, 48, NumeroComDDD(c.DDD, c.Fone2));
    Comp(r, l, 64, NumeroComDDD(c.DDD, c.Fax));
    Comp(r, l, 79, c.Ramal);
    for (int col : {31, 47, 63, 78}) r.Imp(l, col, "|");
    // The row that fills line 70 turns the page at once: the next page
    // opens with its headings, also after the last row.
    if (++l > 70) {
      r.Novapagina();
      CabecalhoCatalogo(r, 1);
      r.LinhaH(2, 1, 84);
      l = 3;
    }
  }
}

ClienteInativo LinhaInativo(int numero, const std::string& nome, std::optional<Date> ultima, const std::string& ddd,
                            const std::string& fone1, const std::string& fone2,
                            const std::vector<ContatoExtra>& contatos) {
  ClienteInativo c{numero, nome, ultima, ddd, fone1, fone2, {}, {}};
  for (const ContatoExtra& x : contatos) {
    // The first contact is told by its address, not its text, so a later one with the same name is
    // still joined. Only the first sets the e-mail, even when that is empty.
    if (&x == &contatos.front()) {
      c.Contato = x.Contato;
      c.Email = x.Email;
    } else {
      c.Contato = c.Contato.empty() ? x.Contato : c.Contato + "/" + x.Contato;
    }
    // Cutting inside the loop keeps the text bounded after each contact: 38 characters plus "/"
    // and "Ana" make 42 and are cut to 40, ending in "/A".
    c.Contato = Primeiros(c.Contato, 40);
  }
  return c;
}

std::string CabecalhoEmpresaInativos(const std::string& legenda_empresa) {
  return "Empresa: " + text::ReplaceAll(legenda_empresa, "Empresa padrão ", "");
}

std::string TituloInativos(TipoInativos tipo, const Date& de, const Date& ate) {
  if (tipo == TipoInativos::Nenhum) return {};
  return std::string("Relatório de Clientes Inativos (") + (tipo == TipoInativos::Pedidos ? "PEDIDOS" : "NF") +
         ") - Período de: " + convert::FormatDate(de) + " à " + convert::FormatDate(ate);
}

void RelatorioInativos(report::TRDprint& r, const std::string& empresa, const std::string& titulo,
                       const std::vector<ClienteInativo>& linhas) {
  r.TamanhoQteLinhas = 50;
  r.TamanhoQteColunas = 119;
  r.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  r.UsaGerenciadorImpr = true;
  r.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  r.Titulo = "Clientes Inativos";
  r.Abrir();
  CabecalhoInativos(r, empresa, titulo);
  int l = 6;
  for (const ClienteInativo& c : linhas) {
    if (l > 50) {
      r.Novapagina();
      CabecalhoInativos(r, empresa, titulo);
      l = 6;
    }
    Comp(r, l, 1, Primeiros(c.Nome, 33));
    Comp(r, l, 30, c.DataEmissao ? convert::FormatDate(*c.DataEmissao) : "");
    Comp(r, l, 41, c.DDD);
    Comp(r, l, 45, c.Fone1);
    Comp(r, l, 55, c.Fone2);
    Comp(r, l, 65, Primeiros(c.Email, 33));
    Comp(r, l, 94, Primeiros(c.Contato, 33));
    for (int col : {29, 40, 44, 54, 64, 93}) r.Imp(l, col, "|");
    ++l;
  }
}

std::vector<CelulaPlanilha> PlanilhaInativos(const std::string& empresa, const std::string& titulo,
                                             const std::vector<ClienteInativo>& linhas) {
  std::vector<CelulaPlanilha> out{{1, 1, empresa, {}}, {2, 1, titulo, {}}};
  int col = 1;
  for (const char* t : {"Nome", "Ult Compra", "DDD", "Fone1", "Fone2", "E-mail", "Contato"})
    out.push_back({3, col++, t, {}});
  int l = 4;
  for (const ClienteInativo& c : linhas) {
    const std::string celulas[] = {c.Nome,  c.DataEmissao ? convert::FormatDate(*c.DataEmissao) : "",
                                   c.DDD,   c.Fone1,
                                   c.Fone2, c.Email,
                                   c.Contato};
    col = 1;
    for (const std::string& s : celulas) {
      // Blank values make no cell, but the column still advances: without a DDD, Fone1 stays in
      // column 4 under its heading.
      if (!s.empty()) out.push_back({l, col, s, {}});
      ++col;
    }
    ++l;
  }
  return out;
}

std::string ArquivoInativos(TipoInativos tipo, const Date& de, const Date& ate) {
  const char* tipo_txt = tipo == TipoInativos::Pedidos ? "PD_" : tipo == TipoInativos::NF ? "NF_" : "";
  // Only month and year enter the name, so periods that differ just in their days, such as 01/03
  // to 15/05 and 10/03 to 31/05 of one year, share it.
  return std::string("C:\\Quinvo\\XLS\\ClientesInativos_") + tipo_txt + MesAno(de) + "_" + MesAno(ate) + ".xlsx";
}

}  // namespace quinvo::reports
