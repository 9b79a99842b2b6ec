/*
 * Turns sale documents into the position lists of quotes, orders and vouchers: one summary row per
 * client, printed product lists, and spreadsheet or CSV exports. A value rule is worked out once
 * from the login and the settings, then passed along, so amounts show as real, as zero or not at
 * all. The printed lists share one line counter, which repeats the headings on each new page, so
 * every printing step must take the line number the previous one returned. The spreadsheet
 * builders thread a row number in the same way. Texts, paths and labels that differ per list come
 * from one table looked up by list type.
 */
#include "sales/prints/status_lists.h"

#include <cctype>

#include <algorithm>

#include "core/text/text_routines.h"
#include "dfe/validators/formatters.h"
#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::sales::prints {

namespace {

using report::TRDprint;
namespace fonte = report::fonte;

std::string Campo(int n, const std::string& t) { return ExtraiCampo(n, "|", t); }

// Each row is filled by position, so its values must follow the member order of MembroPosicao. The
// first row also serves as the fallback of Membro.
const MembroPosicao kMembros[] = {
    {TipoPosicao::Orcamentos, "TPosicaoOrcamentosForm1", "Posição dos Orçamentos", "   Posição de Orçamentos",
     {"OS"}, "PosicaoOrcamentos", {"NOME", "DATA EMISSÃO"}, "Total de orçamento(s) em aberto: R$ ",
     "   F3 = Lista Geral de Produtos x Estoque   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |",
     "Relatório de Posição dos Orçamentos", "Listagem detalhada dos produtos em Orçamento",
     "C:\\Quinvo\\XLS\\PosicaoOrcamentos_"},
    {TipoPosicao::Pedidos, "TPosicaoPedidosForm1", "Posição dos Pedidos", "   Posição de Pedidos", {"PD", "NFPD"},
     "PosicaoPedidos", {"N° PEDIDO", "NOME", "DATA EMISSÃO"}, "Total de pedidos(s) em aberto: R$ ",
     "   F3 = Lista de Produtos   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |",
     "Relatório de Posição dos Pedidos", "Listagem detalhada dos produtos em Pedidos",
     "C:\\Quinvo\\XLS\\PosicaoPedidos_"},
    {TipoPosicao::Vales, "TPosicaoValesForm1", "Posição dos Vales", "   Posição dos Vales", {"VL"}, "PosicaoVales",
     {"NOME", "DATA EMISSÃO"}, "Total de vale(s) em aberto: R$ ",
     "   F3 = Listagem Detalhada   |   F6 = Exportar p/ Excel   |   F7 = Limpar Formulário   |",
     "Relatório de Posição dos Vales", "Listagem detalhada dos produtos no Vale", "C:\\Quinvo\\XLS\\PosicaoVales_"},
};

// Shortens the year so that the date fits a narrow column: "25/03/2024" keeps "25/03/" and adds
// "24". Text that is not 10 characters long is returned unchanged.
std::string DataCurta(const Date& d) {
  const std::string t = convert::FormatDate(d);  // dd/mm/yyyy
  return t.size() == 10 ? t.substr(0, 6) + t.substr(8, 2) : t;
}

// The headings line of a list, its rule and the counter that follows.
struct Cabecalhos {
  std::function<void(TRDprint&, int linha)> escreve;
};

// A heading of a list, condensed, and the column bar after it (none at 0).
struct Titulo {
  int coluna;
  const char* texto;
  int barra = 0;
};

// The vector is moved into the closure, so the result may outlive the call. Only the pointer in
// texto is kept, so it must point to lasting storage, as the string literals used here do.
Cabecalhos Titulos(std::vector<Titulo> titulos) {
  return {[titulos = std::move(titulos)](TRDprint& r, int l) {
    for (const Titulo& t : titulos) {
      r.ImpF(l, t.coluna, t.texto, fonte::Comp17);
      if (t.barra) r.Imp(l, t.barra, "|");
    }
  }};
}

// The headings between two rules from line `regra`; the line after them.
int AbreTabela(TRDprint& rd, const Cabecalhos& c, int regra, int colunas) {
  rd.LinhaH(regra, 1, colunas);
  c.escreve(rd, regra + 1);
  rd.LinhaH(regra + 2, 1, colunas);
  return regra + 3;
}

// A new page with the headings on line 1 and a rule on line 2; the line after them.
int NovaPagina(TRDprint& rd, const Cabecalhos& c, int colunas) {
  rd.Novapagina();
  c.escreve(rd, 1);
  rd.LinhaH(2, 1, colunas);
  return 3;
}

// Advances the counter; on line 71 a new page.
void Avanca(TRDprint& rd, int& linha, const Cabecalhos& c, int colunas) {
  ++linha;
  if (linha >= 71) linha = NovaPagina(rd, c, colunas);
}

// std::string::substr throws when the start lies past the end; this returns an empty string
// instead, so a short or empty date is harmless to the callers.
std::string Substr(const std::string& s, size_t from, size_t n) {
  return from < s.size() ? s.substr(from, n) : std::string();
}

// The name as one path component: no folder separators, no control
// characters, no ".".
std::string ComponenteNome(const std::string& nome) {
  // "A/B Ltda." becomes "AB Ltda". The cast to unsigned char matters: where char is signed, the
  // bytes of accented letters are negative and would be dropped as control characters.
  std::string out;
  for (char c : nome)
    if (c != '.' && c != '/' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

// Quotes the field and doubles inner quotes, so a;"b" becomes "a;""b""" and a semicolon or line
// break in the text does not split the record.
std::string Csv(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The sheet and the CSV both loop over exactly nine columns, so a heading added or removed here
// needs the same change in those loops and in the CSV field array.
const char* const kCabecalhosPlanejamento[] = {"DATA",           "CLIENTE",        "N° NF",
                                              "N° OS",          "TRATAMENTO",     "PRAZO DE ENTREGA",
                                              "DATA DA ENTREGA", "RESPONSÁVEL",   "OBSERVAÇÕES"};

}  // namespace

// The reference points into the static table, so it stays valid for the whole run. An unlisted
// type gets the first row, the quotes one.
const MembroPosicao& Membro(TipoPosicao t) {
  for (const MembroPosicao& m : kMembros)
    if (m.tipo == t) return m;
  return kMembros[0];
}

// A logged-in administrator sees values whatever exibir says. Without a login, or with
// administrador "Não", exibir decides between values and zeros. Every other combination gives
// Nada, for instance a logged-in user with a blank administrador. The comparisons are exact, so
// "sim" does not match.
VisaoValores RegraValores(bool logado, const std::string& administrador, const std::string& exibir) {
  if (logado && administrador == "Sim") return VisaoValores::Valores;
  if (!logado || administrador == "Não") {
    if (exibir == "Sim") return VisaoValores::Valores;
    if (exibir == "Não") return VisaoValores::Zeros;
  }
  return VisaoValores::Nada;
}

// Zeros still yields a formatted number, while Nada yields an empty string, which PlanilhaItens
// relies on to leave the cell unset.
std::string ValorPelaRegra(VisaoValores v, double valor) {
  switch (v) {
    case VisaoValores::Valores:
      return report::FormatMask("###,##0.000", valor);
    case VisaoValores::Zeros:
      return report::FormatMask("###,##0.000", 0);
    case VisaoValores::Nada:
      break;
  }
  return {};
}

// Adds one document to the row of its client, creating the row on first sight. The two dates are
// taken by position and not compared: the first item of the first document and the last item of
// the latest one added. They only span the period if documents and items arrive in emission order.
void AcrescentaDocumento(ResumoPosicao& r, TipoPosicao tipo, const DocumentoPosicao& d, int cod_empresa,
                         VisaoValores visao, const std::function<std::optional<double>(int numero_cli)>& valor_fatura) {
  // Orders are totalled from the document total before the check for items, so an order without
  // items still counts here although it gets no row.
  if (tipo == TipoPosicao::Pedidos) {
    if (d.Situacao == "PD") r.aberto += d.TotalGeral;
    else if (d.Situacao == "NFPD") r.finalizado += d.TotalGeral;
  }
  // The calls to front() and back() below need at least one item.
  if (d.itens.empty()) return;
  auto it = std::find_if(r.linhas.begin(), r.linhas.end(),
                         [&](const LinhaPosicao& l) { return l.NumeroCli == d.NumeroCli; });
  if (it == r.linhas.end()) {
    LinhaPosicao l;
    l.NumeroCli = d.NumeroCli;
    l.CodEmpresa = cod_empresa;
    l.Nome = d.Nome;
    l.DataLanc1 = d.itens.front().Emissao;
    r.linhas.push_back(l);
    // push_back may reallocate the vector and invalidate the old iterator, so it is taken again.
    it = r.linhas.end() - 1;
  }
  double soma = 0;
  for (const ItemPosicao& i : d.itens) soma += i.ValorTotalItem;
  // The row's edit is posted whole: the billing is read first.
  const std::optional<double> vf =
      visao == VisaoValores::Valores && valor_fatura ? valor_fatura(d.NumeroCli) : std::nullopt;
  it->DataLanc2 = d.itens.back().Emissao;
  // Valor accumulates over the client's documents, while ValorFat is replaced, because the
  // callback is asked by client and not by document. Items of 10 and 5, then a document with 20,
  // give a Valor of 35. A callback without a result keeps the earlier ValorFat, and Nada touches
  // neither field.
  if (visao == VisaoValores::Valores) {
    it->Valor = it->Valor.value_or(0) + soma;
    if (vf) it->ValorFat = *vf;
  } else if (visao == VisaoValores::Zeros) {
    it->Valor = 0;
    it->ValorFat = 0;
  }
}

// Orders already have their total from AcrescentaDocumento, and summing the rows would overwrite
// it. For the other lists the sum restarts from zero, so it can be repeated after more documents
// are added.
void TotalizaResumo(ResumoPosicao& r, TipoPosicao tipo) {
  if (tipo == TipoPosicao::Pedidos) return;
  r.aberto = 0;
  for (const LinhaPosicao& l : r.linhas) r.aberto += l.Valor.value_or(0);
}

// Rows come out in the order in which each client first appears in docs, so the sorting has to be
// done beforehand.
ResumoPosicao MontaResumo(TipoPosicao tipo, const std::vector<DocumentoPosicao>& docs, int cod_empresa,
                          VisaoValores visao,
                          const std::function<std::optional<double>(int numero_cli)>& valor_fatura) {
  ResumoPosicao r;
  for (const DocumentoPosicao& d : docs) AcrescentaDocumento(r, tipo, d, cod_empresa, visao, valor_fatura);
  TotalizaResumo(r, tipo);
  return r;
}

std::string RotuloTotal(const std::string& prefixo, double total) {
  return prefixo + report::FormatMask("###,##0.000", total);
}

// OrdemGrade picks its sort column by the same test on contador; the two must stay in step, or the
// grid would be sorted by a number other than the one shown.
int NumeroPedido(const DocumentoPosicao& d, const std::string& contador) {
  return contador == "2" ? d.NumeroVenda : d.NumeroPedOS;
}

// Returns a column name, or an empty string for a choice the list does not know, such as "N°
// PEDIDO" outside the orders. With no choice made, orders sort by number unless a client is given,
// and the other lists sort by name.
std::string OrdemGrade(TipoPosicao tipo, const std::string& escolha, bool com_cliente, const std::string& contador) {
  const std::string numero = contador == "2" ? "NumeroVenda" : "NumeroPedOS";
  if (escolha == "DATA EMISSÃO") return "DataEmissao";
  if (tipo == TipoPosicao::Pedidos) {
    if (escolha == "N° PEDIDO") return numero;
    if (escolha.empty()) return com_cliente ? "Nome" : numero;
    if (escolha == "NOME") return "Nome";
    return {};
  }
  if (escolha.empty() || escolha == "NOME") return "Nome";
  return {};
}

std::string ArquivoPDFPosicaoPedidos(const std::string& de, const std::string& ate) {
  return "C:\\Quinvo\\PDF\\PosicaoPedidos_" + RemoveCaracteresEspeciais(de) + "_" + RemoveCaracteresEspeciais(ate) +
         ".pdf";
}

std::string ArquivoExcelPosicao(TipoPosicao tipo, const std::string& nome) {
  return Membro(tipo).prefixo_excel + ComponenteNome(nome) + ".xlsx";
}

// Reads month and year by position from dd/mm/yyyy: "05/03/2024" gives "032024". The result
// carries no file extension, unlike the other two path functions.
std::string ArquivoPlanejamento(const std::string& de, const std::string& ate) {
  auto mes_ano = [](const std::string& d) { return ComponenteNome(Substr(d, 3, 2) + Substr(d, 6, 4)); };
  return "C:\\Quinvo\\XLS\\Planejamento_PD_" + mes_ano(de) + "_" + mes_ano(ate);
}

// Counts only letters and digits, so "123.456.789-09" has 11 and is formatted as a CPF, punctuated
// or not. Any other length than 11 or 14 is printed as typed, under the CNPJ label.
std::string LinhaDocumento(const std::string& cpf_cnpj) {
  const std::string d = text::Trim(cpf_cnpj);
  std::size_t n = 0;
  for (unsigned char c : d) n += std::isalnum(c) ? 1 : 0;
  if (n == 11) return "CPF: " + dfe::FiscValidador::FormatarCPF(d);
  if (n == 14) return "CNPJ: " + dfe::FiscValidador::FormatarCNPJ(d);
  return "CNPJ: " + d;
}

std::string CabecalhoEmpresaNome(const std::string& e) {
  return Campo(2, e) + "\r" + "CNPJ: " + Campo(4, e) + " - Insc. Estadual: " + Campo(5, e);
}

// The service order omits the "End.: " prefix and decides on the second phone by field 19, where
// the other prints test field 20. Empty optional parts take their line break or slash with them.
std::string CabecalhoEmpresaEndereco(const std::string& e, bool ordem_servico) {
  std::string s = (ordem_servico ? "" : "End.: ") + Campo(12, e) + ", " + Campo(13, e) + "\r";
  if (!Campo(14, e).empty()) s += Campo(14, e) + "\r";
  s += Campo(15, e) + " - " + Campo(10, e) + " - " + Campo(8, e) + " - " + "CEP: " + Campo(16, e);
  // The explicit std::string is needed because two string literals cannot be joined with +.
  if (!Campo(18, e).empty()) s += "\r" + std::string("FONE: (") + Campo(17, e) + ") " + Campo(18, e);
  if (!Campo(ordem_servico ? 19 : 20, e).empty()) s += " / (" + Campo(19, e) + ") " + Campo(20, e);
  return s;
}

// The 70 lines set here match the page break in Avanca; change both together. The settings are
// made before Abrir, and the lists print only after this returns.
void PreparaListaProdutos(TRDprint& rd, int colunas) {
  rd.TamanhoQteLinhas = 70;
  rd.TamanhoQteColunas = colunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.OpcoesPreview.Preview = true;
  rd.OpcoesPreview.PaginaZebrada = false;
  rd.Abrir();
}

// Removes every occurrence, not just the first. Each pass shortens the string, so the loop ends.
std::string EmpresaDaLista(const std::string& nome_janela) {
  std::string s = nome_janela;
  const std::string tira = "Empresa padrão ";
  for (size_t p; (p = s.find(tira)) != std::string::npos;) s.erase(p, tira.size());
  return s;
}

std::string NumeroGeral(double v) { return convert::FormatFloat(v); }

void ListaProdutosPedido(TRDprint& rd, const std::string& empresa, const DocumentoPosicao& pedido,
                         const std::string& contador, bool com_cliente, VisaoValores visao) {
  PreparaListaProdutos(rd, 84);
  const Cabecalhos cab = Titulos(
      {{9, "Cód. Produto", 29}, {41, "Produto", 58}, {59, "Dt. Emis", 67}, {68, "Qtde", 72}, {73, "Valor Total"}});
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(2, 1, "Lista de Produtos");
  rd.Imp(3, 1, "Itens Ref. ao Pedido N° " + std::to_string(NumeroPedido(pedido, contador)));
  if (com_cliente) rd.Imp(4, 1, "Cliente: " + pedido.Nome);
  int linha = AbreTabela(rd, cab, com_cliente ? 5 : 4, 84);
  for (const ItemPosicao& i : pedido.itens) {
    rd.ImpF(linha, 1, i.CodProduto, fonte::Comp17);
    rd.Imp(linha, 29, "|");
    rd.ImpF(linha, 30, vendas::sql::Primeiros(i.Descricao, 28), fonte::Comp17);
    rd.Imp(linha, 58, "|");
    rd.ImpF(linha, 59, DataCurta(i.Emissao), fonte::Comp17);
    rd.Imp(linha, 67, "|");
    rd.ImpD(linha, 71, i.QuantidadeTexto, fonte::Comp17);
    rd.Imp(linha, 72, "|");
    rd.ImpF(linha, 73, ValorPelaRegra(visao, i.ValorTotalItem), fonte::Comp17);
    Avanca(rd, linha, cab, 84);
  }
}

void ListaProdutosVales(TRDprint& rd, const std::string& empresa, const std::string& cliente,
                        const std::vector<DocumentoPosicao>& vales, VisaoValores visao) {
  PreparaListaProdutos(rd, 84);
  const Cabecalhos cab = Titulos({{26, "Produto", 56}, {57, "Emissão", 66}, {70, "Qtde", 75}, {76, "Valor Total"}});
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(3, 1, "Listagem detalhada dos produtos no Vale");
  rd.Imp(5, 1, "Cliente: " + cliente);
  int linha = AbreTabela(rd, cab, 6, 84);
  // The items of all vouchers run on in a single table, with nothing marking where one voucher
  // ends.
  for (const DocumentoPosicao& d : vales)
    for (const ItemPosicao& i : d.itens) {
      rd.ImpF(linha, 1, i.Descricao, fonte::Comp17);
      rd.Imp(linha, 56, "|");
      rd.ImpF(linha, 57, convert::FormatDate(i.Emissao), fonte::Comp17);
      rd.Imp(linha, 66, "|");
      rd.ImpD(linha, 75, report::FormatMask("0.000000", i.Quantidade), fonte::Comp17);
      rd.Imp(linha, 75, "|");
      rd.ImpF(linha, 76, ValorPelaRegra(visao, i.ValorTotalItem), fonte::Comp17);
      Avanca(rd, linha, cab, 84);
    }
}

// A null cliente means the general list and drops the client line. Each quote after the first
// opens its own page, with its own quantity total, and the legend follows the last one.
void ListaProdutosOrcamentos(TRDprint& rd, const std::string& empresa, const std::string* cliente,
                             const std::vector<DocumentoPosicao>& orcamentos,
                             const std::function<EstoqueItem(const ItemPosicao&)>& estoque) {
  constexpr int kColunas = 83;
  PreparaListaProdutos(rd, kColunas);
  const Cabecalhos cab = Titulos({{9, "Cód. Produto", 29},
                                  {41, "Produto", 56},
                                  {57, "Qtde Orç.", 66},
                                  {67, "Qtde  Est.", 77},
                                  {79, " Saldo"}});
  rd.Imp(1, 1, "Empresa: " + empresa);
  rd.Imp(3, 1, "Lista Geral de Produtos x Estoque");
  if (cliente) rd.Imp(4, 1, "Cliente: " + *cliente);
  int linha = AbreTabela(rd, cab, cliente ? 5 : 4, 84);
  bool primeiro = true;
  for (const DocumentoPosicao& o : orcamentos) {
    // The first quote uses the headings AbreTabela has just printed; turning the page for it too
    // would leave an empty table in front.
    if (!primeiro) linha = NovaPagina(rd, cab, 84);
    primeiro = false;
    rd.Imp(linha, 1, "Orçamento N°: " + std::to_string(o.NumeroVenda) + " - " + o.Nome);
    linha += 2;
    double total = 0;
    for (const ItemPosicao& i : o.itens) {
      rd.ImpF(linha, 1, i.CodProduto, fonte::Comp17);
      rd.Imp(linha, 29, "|");
      rd.ImpF(linha, 30, vendas::sql::Primeiros(i.Descricao, 26), fonte::Comp17);
      rd.Imp(linha, 56, "|");
      rd.ImpD(linha, 65, report::FormatMask("0.000000", i.Quantidade), fonte::Comp17);
      rd.Imp(linha, 66, "|");
      const EstoqueItem e = estoque ? estoque(i) : EstoqueItem{};
      std::string celula, saldo;
      // The order of the tests decides the text: an item without composicao is never checked for
      // baixar. Only the last case fills the balance, so a stock of "10" against a quantity of 4
      // gives 6. Stock text that is not a number is printed as it is but counts as 0. Without a
      // quantity both cells stay blank.
      if (!e.composicao) {
        celula = "NÃO CONSTA";
      } else if (!e.baixar) {
        celula = "SEM BAIXA";
      } else if (e.qtde_atual) {
        celula = *e.qtde_atual;
        const std::optional<double> atual = convert::TryParseFloat(*e.qtde_atual);
        saldo = NumeroGeral(atual.value_or(0) - i.Quantidade);
      }
      rd.ImpD(linha, 77, celula, fonte::Comp17);
      rd.Imp(linha, 77, "|");
      rd.ImpD(linha, 84, saldo, fonte::Comp17);
      total += i.Quantidade;
      Avanca(rd, linha, cab, 84);
    }
    rd.LinhaH(linha, 1, 84);
    Avanca(rd, linha, cab, 84);
    rd.ImpD(linha, 66, NumeroGeral(total), fonte::Comp17);
  }
  Avanca(rd, linha, cab, 84);
  rd.LinhaH(linha, 1, 84);
  Avanca(rd, linha, cab, 84);
  rd.Imp(linha, 1, "* SEM BAIXA = Não será dado baixa no estoque");
  Avanca(rd, linha, cab, 84);
  rd.Imp(linha, 1, "* NÃO CONSTA = Não está cadastrado no cadastro de produtos");
}

// The search runs to the end instead of stopping at the first match, so the last entry for a cell
// wins. A missing cell and a blank one both give an empty string.
std::string Planilha::At(int linha, int coluna) const {
  std::string v;
  for (const Celula& c : celulas)
    if (c.linha == linha && c.coluna == coluna) v = c.texto;
  return v;
}

namespace {

// The headings of the items' columns on `linha`; the line after them.
int CabecalhoItens(Planilha& p, int linha) {
  const char* cab[] = {"Produto", "Emissão", "Quantidade", "Valor Total"};
  for (int c = 0; c < 4; ++c) p.Set(linha, c + 1, cab[c]);
  return linha + 1;
}

// A document's items from `linha`, the value as the user may see it; the line after them.
int PlanilhaItens(Planilha& p, int linha, const DocumentoPosicao& d, VisaoValores visao) {
  for (const ItemPosicao& i : d.itens) {
    p.Set(linha, 1, i.Descricao);
    p.Set(linha, 2, convert::FormatDate(i.Emissao));
    p.Set(linha, 3, i.QuantidadeTexto);
    if (const std::string v = ValorPelaRegra(visao, i.ValorTotalItem); !v.empty()) p.Set(linha, 4, v);
    ++linha;
  }
  return linha;
}

}  // namespace

// Title, client and headings fill rows 1 to 3; the items of all documents then follow from row 4
// without a break.
Planilha PlanilhaProdutosCliente(TipoPosicao tipo, const std::string& cliente,
                                 const std::vector<DocumentoPosicao>& docs, VisaoValores visao) {
  Planilha p;
  p.Set(1, 1, Membro(tipo).titulo_excel);
  p.Set(2, 1, "Cliente: " + cliente);
  int linha = CabecalhoItens(p, 3);
  for (const DocumentoPosicao& d : docs) linha = PlanilhaItens(p, linha, d, visao);
  return p;
}

// With selecionado the client line is written once on row 2, but the loop still exports everything
// in pedidos, so the caller must narrow that list. Without it each order gets its own client line
// and headings: a first order with 3 items uses rows 2 to 6 and the next starts on 7.
Planilha PlanilhaProdutosPedidos(const std::vector<DocumentoPosicao>& pedidos, const std::string& contador,
                                 const DocumentoPosicao* selecionado, VisaoValores visao) {
  Planilha p;
  p.Set(1, 1, Membro(TipoPosicao::Pedidos).titulo_excel);
  int linha = 2;
  if (selecionado) {
    p.Set(2, 1, "Cliente: " + selecionado->Nome + "|" + std::to_string(NumeroPedido(*selecionado, contador)));
    linha = 3;
  }
  for (const DocumentoPosicao& d : pedidos) {
    if (!selecionado) p.Set(linha++, 1, "Cliente: " + d.Nome + "|" + std::to_string(NumeroPedido(d, contador)));
    linha = PlanilhaItens(p, CabecalhoItens(p, linha), d, visao);
  }
  return p;
}

// Columns 3 and 6 to 9 get a heading but no data.
Planilha PlanilhaPlanejamento(const std::string& de, const std::string& ate,
                              const std::vector<PedidoPlanejamento>& pedidos) {
  Planilha p;
  p.Set(1, 1, "Planejamento e Controle de Produção do período de: " + de + " até " + ate);
  for (int c = 0; c < 9; ++c) p.Set(2, c + 1, kCabecalhosPlanejamento[c]);
  int linha = 3;
  for (const PedidoPlanejamento& o : pedidos) {
    for (const LinhaOSJX& os : o.os) {
      p.Set(linha, 1, convert::FormatDate(o.pedido.DataEmissao));
      p.Set(linha, 2, o.pedido.Nome);
      p.Set(linha, 4, os.NumeroOS);
      p.Set(linha, 5, text::Trim(os.Processo).empty() ? os.Tratamento : os.Tratamento + " - " + os.Processo);
      ++linha;
    }
    // Leaves an empty row after each order, and also advances for an order without any service
    // orders.
    ++linha;
  }
  return p;
}

std::string CSVPlanejamento(const std::string& de, const std::string& ate,
                            const std::vector<PedidoPlanejamento>& pedidos) {
  // The UTF-8 byte order mark lets spreadsheet programs read the accented text correctly; it must
  // stay the very first thing in the output.
  std::string out = "\xEF\xBB\xBF";
  out += Csv("Planejamento e Controle de Produção do período de: " + de + " até " + ate) + "\r\n";
  for (int c = 0; c < 9; ++c) out += (c ? ";" : "") + Csv(kCabecalhosPlanejamento[c]);
  out += "\r\n";
  for (const PedidoPlanejamento& o : pedidos)
    for (const LinhaOSJX& os : o.os) {
      const std::string trat = text::Trim(os.Processo).empty() ? os.Tratamento : os.Tratamento + os.Processo;
      // Unfilled columns are still written as empty quoted fields, which keeps each record at nine
      // fields and in line with the headings.
      const std::string campos[] = {convert::FormatDate(o.pedido.DataEmissao), o.pedido.Nome, "", os.NumeroOS, trat,
                                    "", "", "", ""};
      for (int c = 0; c < 9; ++c) out += (c ? ";" : "") + Csv(campos[c]);
      out += "\r\n";
    }
  return out;
}

}  // namespace quinvo::sales::prints
