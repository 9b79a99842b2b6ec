#include "sales/posting/data/number_menu.h"

#include <algorithm>
#include <cmath>

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/entry/forms/vendas_vencimentos_form.h"
#include "sales/posting/item_recalculation.h"
#include "core/text/number_text.h"
#include "platform/base/convert.h"
#include "platform/base/number.h"
#include "platform/db/field.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/edit_values.h"

namespace quinvo::vendas {

AbasNumeroNF AbasDoMenuNumeroNF(const PaginaClienteVenda& c, bool gerar_nota_fiscal) {
  if (c.LancamentoNotaFiscal || c.ComplementoICMSIPI || gerar_nota_fiscal) {
    if (c.MovimentoNFSe()) return {false, true, false};
    return {true, false, false};
  }
  if (c.LancamentoRecibo) return {false, false, true};
  return {true, false, false};
}

std::optional<int> ProximoNumeroDocumento(db::Connection& c, int cod_empresa, const std::string& movimento) {
  const char* coluna = movimento == "ENTRADA" || movimento == "SAÍDA" ? "NumeroNF"
                       : movimento == "NFSe"                         ? "NumeroNFSe"
                       : movimento == "NFSe Nacional"                ? "NumeroNFSeNacional"
                                                                     : nullptr;
  if (!coluna) return std::nullopt;
  const auto l = sql::Primeira(c, std::string("SELECT ") + coluna + " FROM NumeroNF WHERE CodEmpresa = ?", {cod_empresa});
  return (l && !(*l)[0].IsNull() ? static_cast<int>((*l)[0].ToInt64()) : 0) + 1;
}

std::string CabecalhoAssistente(int numero_venda_em_aberto, int cod_cliente, const std::string& nome, int numero) {
  std::string t = "Código do cliente: " + std::to_string(cod_cliente) + " | Cliente: " + nome + " | N° NF: " +
                  std::to_string(numero);
  if (numero_venda_em_aberto >= 1) t = "N° Venda " + std::to_string(numero_venda_em_aberto) + " | " + t;
  return t;
}

GradeParcelas ParcelasDoTotalNF(std::string_view total_nf, int n, EntradaGradeParcelas e) {
  if (n < 1) return {};
  // A total that is no number stops here with the converter's error.
  const double total = number::RoundHalfAway(text::NumeroDeTexto(total_nf), 2);
  const double faturar = number::RoundHalfAway(total - NumeroTexto(e.entrada), 2);
  const double parcela = number::RoundHalfAway(faturar / n, 2);
  e.qtde_parcelas = std::to_string(n);
  e.valor_faturar = faturar;
  e.valor_parcela = parcela;
  e.entrada = "0";
  e.descontos.clear();  // the NF total is already net of its discounts
  e.diferenca = std::abs(number::RoundHalfAway(parcela * n, 2) - faturar);
  return MontarGradeParcelas(e);
}

namespace {

using sales::entry::TVendasVencimentosForm1;

// A count of days of the installments page: 0 when the box is empty; a text
// that is not a whole number is refused with the box named.
int DiasOuZero(const ui::TControl* caixa) {
  return text::Trim(caixa->GetText()).empty() ? 0 : static_cast<int>(ui::RequiredInteger(caixa));
}

// The first due date the grid shows; without one, the issue date (today
// when it is not filled) plus the days of "1° Vencimento".
Date PrimeiroVencimento(const TVendasVencimentosForm1& v) {
  if (v.StringGrid1A->RowCount() > 1)
    if (auto d = convert::TryParseDate(v.StringGrid1A->Cells(3, 1))) return *d;
  const Date emissao = convert::TryParseDate(v.MaskEdit1->Text()).value_or(Date::Today());
  return SomaDias(emissao, DiasOuZero(v.ComboBox1));
}

// Steps after the counters changed, on the installments page when it exists.
void RefazerParcelas(const TelaVenda& tela) {
  TVendasVencimentosForm1* v = sales::entry::VendasVencimentosForm1;
  if (!v) return;
  if (!v->Edit1->Text().empty()) {
    v->BitBtn1Click(nullptr);
    return;
  }
  // No installments yet: the page loads again what a stored launch holds.
  if (VendaAtual.QtdeParcelas < 1) {
    Chama(Slots().CarregaVencimentos);
    return;
  }
  // The boxes first: a text that is not a number stops here, the grid as it was.
  ui::NumberOrZero(v->Edit2);
  DiasOuZero(v->ComboBox2);
  EntradaGradeParcelas e;
  e.vencimento = PrimeiroVencimento(*v);
  e.intervalo_dias = v->ComboBox2->Text();
  e.intervalo_carregado = VendaAtual.IntervaloDiasCarregado;
  e.entrada = v->Edit2->Text();
  e.numero_documento = VendaAtual.NumeroDocumentoVenda;
  e.vencto_faturas = CampoCustomizacao(4);
  e.movimento_nfse = tela.Cliente.MovimentoNFSe();
  if (MD && MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty())
    if (db::Field* f = MD->ZQyCadClientes->FindField("DiaFaturamento")) e.dia_faturamento = text::Trim(f->AsString());
  OrigemChamada = "VV";
  const int n = VendaAtual.QtdeParcelas;
  const GradeParcelas g = ParcelasDoTotalNF(tela.CalculoNFe.TotalNota, n, e);
  ui::TStringGrid& grade = *v->StringGrid1A;
  grade.SetRowCount(std::max(2, n + 1));
  for (int r = 1; r < grade.RowCount(); ++r)
    for (int c = 0; c < grade.ColCount(); ++c) grade.SetCells(c, r, "");
  for (int r = 1; r <= static_cast<int>(g.parcelas.size()); ++r) {
    const ParcelaGrade& p = g.parcelas[static_cast<size_t>(r - 1)];
    grade.SetCells(1, r, std::to_string(r));
    grade.SetCells(2, r, p.Numero);
    grade.SetCells(3, r, p.Vencimento);
    grade.SetCells(4, r, p.Valor);
    grade.SetCells(5, r, p.DiaSemana);
  }
  VendaAtual.QtdeParcelas = g.qtde_parcelas;
  VendaAtual.LinhaParcela = g.linha_parcela;
  VendaAtual.VencimentoParcela = g.vencimento;
  VendaAtual.ValorParcela = g.parcelas.empty() ? 0 : NumeroTexto(g.parcelas.front().Valor);
  VendaAtual.DiferencaParcelas = g.diferenca;
}

bool UsuarioPodeNumerar() {
  if (UsuarioLogado.empty() || !MD) return true;
  const auto modulos = sql::Consulta(*MD->ZConnection1, "SELECT Modulos FROM PermissoesMod WHERE Senha = ?",
                                     {SenhaUsuarioLogado});
  for (const sql::Linha& l : modulos)
    if (!l[0].IsNull() && text::Trim(l[0].ToText()) == "Número de Nota Fiscal") return true;
  return false;
}

}  // namespace

void AbrirNumeroNotaFiscal(TObject* sender) {
  if (!UsuarioPodeNumerar()) {
    ui::ShowMessage("Usuário não autorizado!");
    Abort();
  }
  if (!MD) return;
  SlotsVenda& s = Slots();
  const TelaVenda tela = s.LerTelaVenda ? s.LerTelaVenda() : TelaVenda{};
  const AbasNumeroNF abas = AbasDoMenuNumeroNF(tela.Cliente, tela.Itens.GerarNotaFiscal);
  if (s.MostrarContadoresNF) s.MostrarContadoresNF(abas.sefaz, abas.prefeitura, abas.recibo);
  // The counters as they are now, and the client again.
  if (MD_Tb) {
    db::Table& contadores = *MD_Tb->ZTbNumeroNF;
    if (!contadores.Active()) contadores.Open();
    contadores.Refresh();
    contadores.Locate("CodEmpresa", db::Value(CodEmpresaAtual));
  }
  LocalizarCliente();
  const std::optional<int> proximo = ProximoNumeroDocumento(*MD->ZConnection1, CodEmpresaAtual, tela.Cliente.Movimento);
  // Past the installments page, the next page is set up again with the new number.
  // With no movement chosen the document number stays as it is; the page is
  // set up again all the same.
  if (VendaAtual.PaginaVenda >= 3) {
    VendaAtual.PaginaVenda = 2;
    if (proximo) {
      VendaAtual.NumeroDocumentoVenda = std::to_string(*proximo);
      // The counters were set by hand: the next build takes its number anew.
      VendaAtual.NumeroNFeReservado = 0;
      VendaAtual.NFeEnviada = false;
    }
    Chama(s.AvancarAssistente, sender);
  }
  if (!tela.Cliente.TextoBusca.empty()) {
    // With no movement chosen the header keeps its text; the counter check runs all the same.
    if (proximo) {
      int cod = 0;
      std::string nome;
      if (MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty()) {
        cod = MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger();
        nome = MD->ZQyCadClientes->FieldByName("Nome")->AsString();
      }
      Chama(s.DefinirCabecalhoAssistente, CabecalhoAssistente(VendaAtual.NumeroVendaEmAberto, cod, nome, *proximo));
    }
    OrigemChamada = "V1";
    Chama(s.ConferirContadorNF);
  }
  RefazerParcelas(tela);
}

void LocalizarCliente() {
  const int cliente = sales::entry::CodClienteSelecionado;
  if (cliente <= 0 || !MD) return;
  db::Query& q = *MD->ZQyCadClientes;
  q.Close();
  q.SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = :Par0");
  q.ParamByName("Par0")->SetAsInteger(cliente);
  q.Open();
}

}  // namespace quinvo::vendas
