/*
 * Collects what a sale's printed documents need from the database into plain structs, hands these
 * to the Preenche functions, and shows the resulting pages through MontaOS or MontaPedido and
 * MostraImpressao. One path prints the service order of the sale the program is working on; the
 * other prints a stored order again from its row, followed by certificates in one edition. Both
 * rely on the global module MD for the connection and on the layout setting, field 13 of the
 * customization text. The first path reports its errors itself, while the second rethrows them to
 * its caller. The reprint is reached through a hook set during static initialization.
 */
#include <iostream>
#include <memory>

#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/quelvix/md_qw.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/text/text_routines.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/db/field.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/customization.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "sales/posting/data/sql_rows.h"
#include "sales/prints/forms/edition_forms.h"
#include "sales/prints/forms/posicao_forms.h"
#include "sales/prints/sale_prints.h"
#include "sales/prints/service_orders.h"

namespace quinvo::sales::prints {

namespace {

namespace sql = vendas::sql;

// NULL becomes empty text, and trailing blanks are cut so that padded columns join cleanly with
// other text.
std::string Valor(const db::Value& v) { return v.IsNull() ? std::string() : text::TrimRight(v.ToText()); }
// A column missing from the result reads the same as a NULL one, so callers get empty text for
// both and cannot tell them apart.
std::string Texto(const db::Dataset& q, std::string_view campo) {
  const db::Field* f = q.FindField(campo);
  return f && !f->IsNull() ? text::TrimRight(f->AsString()) : std::string();
}

// The carrier of a stored transport text that is a carrier code. The
// carriers live in the registry's table CadTransportadora.
std::optional<sql::Linha> Transportadora(db::Connection& c, const std::string& transporte) {
  // Empty texts and those TransporteFixo accepts end here without a query; a text that is no
  // integer ends two lines below. Callers then keep the stored text alone.
  if (transporte.empty() || TransporteFixo(transporte)) return std::nullopt;
  const std::optional<int64_t> cod = convert::TryParseInteger(transporte);
  if (!cod) return std::nullopt;
  // The column order is a contract: Fantasia reads positions 1 to 3 and the reprint reads position
  // 0 for the name.
  return sql::Primeira(c, "SELECT Nome, Fantasia, DDD1, Fone1 FROM CadTransportadora WHERE CodTransportadora = ?",
                       {*cod});
}

// With Fantasia "Rapida", DDD1 11 and Fone1 5555 this gives "Rapida - (11) 5555". NULL parts come
// out empty but the punctuation stays, as in "Rapida - () 5555".
std::string Fantasia(const sql::Linha& t) { return Valor(t[1]) + " - (" + Valor(t[2]) + ") " + Valor(t[3]); }

// A table of the sale as the prints read it: "SELECT *", "FROM " + the
// table, "WHERE", "NumeroVenda = :Par0".
void AbreDaVenda(db::Query& q, db::Connection& c, const std::string& tabela, int numero_venda) {
  // The table name is joined into the SQL text, since a table cannot be a bound parameter; callers
  // here pass literals. Only the sale number is bound.
  AbreConsulta(q, c, {"SELECT *", "FROM " + tabela, "WHERE", "NumeroVenda = :Par0"}, numero_venda);
}

// The conditions of the sale's VendasComp row, when it has one.
bool LeCondicoes(db::Connection& c, int numero_venda, std::string* campos[9]) {
  // Returns false without touching any target when there is no row, so the caller's strings keep
  // their earlier values.
  db::Query q;
  AbreDaVenda(q, c, "VendasComp", numero_venda);
  if (q.IsEmpty()) return false;
  static const char* const kCampos[] = {"PrazoEntrega", "FatMinimo", "FormaPagto", "Impostos", "Validade",
                                        "NumeroNF",     "NumPedidoCli", "Vendedor", "Contato"};
  // Target i receives column i, so each caller must list its nine pointers in exactly the order of
  // kCampos. The compiler does not check the array's length, as the parameter is a plain pointer.
  for (size_t i = 0; i < std::size(kCampos); ++i) *campos[i] = Texto(q, kCampos[i]);
  return true;
}

// The edition module of the order re-print: made for the print and freed
// after it, the module in use (if any) given back its place.
class ModuloCertificados {
 public:
  // The global is cleared before the new module is built. If that fails, the destructor of this
  // object will not run, so the catch has to put the old pointer back itself.
  ModuloCertificados() : anterior_(MD_QW) {
    MD_QW = nullptr;
    try {
      proprio_ = std::make_unique<TMD_QW>(nullptr);
    } catch (...) {
      MD_QW = anterior_;
      throw;
    }
  }
  ~ModuloCertificados() {
    // The module is destroyed first and the pointer restored last, so MD_QW ends on the earlier
    // module whatever the destruction does to it.
    proprio_.reset();
    MD_QW = anterior_;
  }
  ModuloCertificados(const ModuloCertificados&) = delete;
  ModuloCertificados& operator=(const ModuloCertificados&) = delete;

 private:
  // Borrowed, not owned: it is only remembered and put back, and may be null.
  TMD_QW* anterior_;
  std::unique_ptr<TMD_QW> proprio_;
};

// The copies ticked in the service-order menu, which is still open while
// the print runs.
struct ViasOS {
  bool simplificada = false, detalhada = false;
};
// Without an open menu both flags stay false, which makes ImprimirOrdemServico return without
// printing.
ViasOS ViasMarcadas() {
  const auto* m = sales::entry::MenuVendasOrdemServicoForm1;
  if (!m) return {};
  // The values fill ViasOS in declaration order: CheckBox1 is the simplified copy, CheckBox2 the
  // detailed one.
  return {m->CheckBox1->Checked(), m->CheckBox2->Checked()};
}

}  // namespace

// Fills one EntradaOS and uses it for both copies, so the database is read once even when both are
// ticked. The simplified copy is shown before the detailed one.
void ImprimirOrdemServico() {
  const ViasOS vias = ViasMarcadas();
  if (!vias.simplificada && !vias.detalhada) return;
  try {
    EntradaOS e;
    e.pedido = EntradaDoPrograma();
    // Name and freight come from the sale query already open in the program. If it is closed or
    // empty, the fields keep their defaults and the print goes on.
    if (MD_Tb_Vend && MD_Tb_Vend->ZQyVendas->Active() && !MD_Tb_Vend->ZQyVendas->IsEmpty()) {
      e.NomeVenda = Texto(*MD_Tb_Vend->ZQyVendas, "Nome");
      if (const db::Field* f = MD_Tb_Vend->ZQyVendas->FindField("ValorFrete"); f && !f->IsNull())
        e.ValorFreteVenda = f->AsFloat();
    }
    if (MD) {
      db::Connection& c = *MD->ZConnection1;
      const int n = e.pedido.NumeroVendaAtual;
      // Same order as kCampos in LeCondicoes.
      std::string* campos[] = {&e.PrazoEntrega, &e.FatMinimo, &e.FormaPagto, &e.Impostos, &e.Validade,
                               &e.NumeroNF,     &e.NumPedidoCli, &e.Vendedor, &e.Contato};
      e.tem_comp = LeCondicoes(c, n, campos);
      {
        db::Query q;
        AbreDaVenda(q, c, "VendasObs", n);
        // Kept apart from the text so that a row with an empty note can be told from no row at
        // all.
        e.tem_obs = !q.IsEmpty();
        if (e.tem_obs) e.Observacao = Texto(q, "Observacao");
      }
      {
        db::Query q;
        AbreDaVenda(q, c, "VendasTransp", n);
        if (!q.IsEmpty()) {
          e.Transporte = Texto(q, "Transporte");
          if (const auto t = Transportadora(c, e.Transporte)) e.transportadora = Fantasia(*t);
        }
      }
      // The order of the new layout is known by its own number.
      if (e.pedido.pedido && vendas::CampoCustomizacao(23) != "2") {
        db::Query q;
        AbreConsulta(q, c, {"SELECT NumeroVenda,NumeroPedOS", "FROM Vendas", "WHERE", "NumeroVenda = :Par0"}, n);
        // The row is checked before the field is looked up; no row, no column or a NULL all give
        // order number 0.
        const db::Field* f = q.IsEmpty() ? nullptr : q.FindField("NumeroPedOS");
        e.pedido.NumeroPedOS = f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
      }
    }
    if (vias.simplificada) {
      const OrdemServicoImpressa os = PreencheOSSimples(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
    }
    if (!vias.detalhada) return;
    const std::string leiaute = vendas::CampoCustomizacao(13);
    // An unset layout counts as the current one. A value matching neither name prints no detailed
    // copy.
    if (leiaute == "Leiaute Atual" || leiaute.empty()) {
      const OrdemServicoImpressa os = PreencheOSAtual(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
    }
    if (leiaute == "Leiaute Novo") {
      const OrdemServicoImpressa os = PreencheOSNova(e);
      MostraImpressao(MontaOS(os), os.titulo_relatorio);
    }
  } catch (const std::exception& ex) {
    // The cause goes to the error stream and the user sees a general message; a standard exception
    // does not reach the caller. A simplified copy already shown is not undone.
    std::cerr << "Erro ao gerar a Impressão: " << ex.what() << '\n';
    ui::ShowMessage("Erro ao gerar a Impressão!");
  }
}

// Works on the row where the cursor of v stands and does not move it. Standard exceptions are
// wrapped and rethrown, so the caller has to show them.
void ReimprimirPedido(const db::Dataset& v) {
  // Declared outside the try so that the catch can close it too; it is null when MD is null.
  db::Query* cli = MD ? MD->ZQyCadClientes : nullptr;
  try {
    if (!MD) throw Exception("O banco de dados não está aberto.");
    db::Connection& c = *MD->ZConnection1;
    const std::string cust = vendas::TextoCustomizacao;
    const std::string leiaute = vendas::CampoCustomizacao(13);
    // Both flags can be false, for a layout of another name. The order print is then skipped, but
    // the certificate step below still runs.
    const bool atual = leiaute == "Leiaute Atual" || leiaute.empty(), nova = leiaute == "Leiaute Novo";
    PedidoGravado g;
    // Missing columns and NULLs read as 0, here and in the helper for real numbers.
    auto inteiro = [&](const char* campo) {
      const db::Field* f = v.FindField(campo);
      return f && !f->IsNull() ? static_cast<int>(f->AsInteger()) : 0;
    };
    auto real = [&](const char* campo) {
      const db::Field* f = v.FindField(campo);
      return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    g.NumeroVenda = inteiro("NumeroVenda");
    g.NumeroPedOS = inteiro("NumeroPedOS");
    g.DataEmissao = Texto(v, "DataEmissao");
    g.NumeroNFe = Texto(v, "NumeroNFe");
    // A number 0 stored for a sale without an NF-e is no NF-e number.
    if (g.NumeroNFe == "0") g.NumeroNFe.clear();
    g.TotalDesc = real("TotalDesc");
    g.TotalIPI = real("TotalIPI");
    g.TotalICMS = real("TotalICMS");
    g.TotalGeral = real("TotalGeral");
    g.ValorFrete = real("ValorFrete");
    g.AliquotaISS = Texto(v, "AliquotaISS");
    g.TotalServ = Texto(v, "TotalServ");
    g.AliquotaINSS = Texto(v, "AliquotaINSS");
    g.TotalINSS = Texto(v, "TotalINSS");
    if (atual || nova) {
      // The client, in MD's client query.
      AbreConsulta(*cli, c, {"SELECT *", "FROM CadClientes", "WHERE", nova ? "CodCliente = :Par0" : "(CodCliente) = :Par0"},
                   inteiro("NumeroCli"));
      // Takes no arguments, so the client query must be open on this sale's NumeroCli before the
      // call.
      g.cliente = ClienteDoPrograma();
      db::Query q;
      AbreConsulta(q, c,
                   {"SELECT *", "FROM VendasItens", "WHERE", nova ? "(NumeroVenda) = :Par0" : "NumeroVenda = :Par0",
                    nova ? "Order By Emissao" : "Order By NumeroLanc"},
                   g.NumeroVenda);
      auto real_q = [&q](const char* campo) {
        const db::Field* f = q.FindField(campo);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
      };
      for (q.First(); !q.Eof(); q.Next()) {
        ItemPedido i;
        i.CodGrupo = Texto(q, "CodGrupo");
        i.CodProduto = Texto(q, "CodProduto");
        i.Descricao = Texto(q, "Descricao");
        i.Unidade = Texto(q, "Unidade");
        i.PrazoEntrega = Texto(q, "PrazoEntrega");
        i.Quantidade = real_q("Quantidade");
        i.ValorUnitItem = real_q("ValorUnitItem");
        i.ValorTotalItem = real_q("ValorTotalItem");
        i.ValorIPIVenda = real_q("ValorIPI");
        i.ValorICMSVenda = real_q("ValorICMS");
        // Discounts travel in a list parallel to the items: entry k belongs to item k, so both
        // pushes must stay in the same pass.
        g.descontos.push_back(real_q("Desconto"));
        g.itens.push_back(std::move(i));
        // The new layout sums the items in a walk that lets the window repaint.
        if (nova && ui::Application) ui::Application->ProcessMessages();
      }
      // Same order as kCampos in LeCondicoes.
      std::string* campos[] = {&g.PrazoEntrega, &g.FatMinimo, &g.FormaPagto,   &g.Impostos, &g.Validade,
                               &g.NumeroNF,     &g.NumPedidoCli, &g.Vendedor, &g.Contato};
      g.tem_comp = LeCondicoes(c, g.NumeroVenda, campos);
      {
        db::Query o;
        AbreDaVenda(o, c, "VendasObs", g.NumeroVenda);
        g.tem_obs = !o.IsEmpty();
        if (g.tem_obs) g.Observacao = Texto(o, "Observacao");
      }
      {
        db::Query t;
        AbreDaVenda(t, c, "VendasTransp", g.NumeroVenda);
        g.tem_transp = !t.IsEmpty();
        if (g.tem_transp) {
          g.Transporte = Texto(t, "Transporte");
          g.PesoBruto = Texto(t, "PesoBruto");
          g.PesoLiquido = Texto(t, "PesoLiquido");
          g.FreteConta = Texto(t, "FreteConta");
          if (const auto r = Transportadora(c, g.Transporte)) {
            g.transportadora_fantasia = Fantasia(*r);
            g.transportadora_nome = Valor((*r)[0]);
          }
        }
      }
      // The current layout loads only the file named in the settings.
      g.logo = nova ? LogoOrcPed(TextoEmpresa, CodEmpresaAtual) : CarregaImagem(ExtraiCampo(26, "|", TextoEmpresa));
      const PedidoImpresso p = PreencheReimpressao(g, TextoEmpresa, cust, nova);
      MostraImpressao(MontaPedido(p), p.titulo_relatorio);
    }
    // The Quelvix edition: the analysis certificate of each item, when the
    // order has certificate rows, through the edition's own module.
    if (vendas::CampoCustomizacao(1) == "Quelvix" && MD_Tb_Vend) {
      // Must exist before MD_QW is used below. Leaving the block, also through an exception, frees
      // the module and restores the former one.
      ModuloCertificados qw;
      db::Query& itens = *MD_Tb_Vend->ZQyVendasItens;
      auto abre_itens = [&] {
        AbreConsulta(itens, c,
                     {"SELECT *", "FROM VendasItens", "WHERE", nova ? "(NumeroVenda) = :Par0" : "NumeroVenda = :Par0",
                      nova ? "Order By Emissao" : "Order By NumeroLanc"},
                     g.NumeroVenda);
      };
      abre_itens();
      AbreDaVenda(*MD_QW->ZQuery1, c, "VendasItensCert_QW", g.NumeroVenda);
      AbreVendaCertificado(g.NumeroVenda);
      if (!MD_QW->ZQuery1->IsEmpty()) {
        // Opened here as well, because the order step that opens it is skipped when the layout is
        // neither of the two.
        AbreConsulta(*cli, c, {"SELECT *", "FROM CadClientes", "WHERE", "CodCliente = :Par0"}, inteiro("NumeroCli"));
        abre_itens();
        // The pointer is cleared after the delete so that no later use finds a freed form;
        // deleting a null pointer does nothing.
        delete core::MensagemEsperaForm1;
        core::MensagemEsperaForm1 = nullptr;
        // The print call receives no item, so the cursor of this shared query is what changes from
        // one certificate to the next.
        for (itens.First(); !itens.Eof(); itens.Next()) {
          ImprimirCertificadoAnalise(1);
          if (ui::Application) ui::Application->ProcessMessages();
        }
      }
      // Closed while the module still exists; it is freed at the end of this block.
      MD_QW->ZQuery1->Close();
      MD_QW->ZQuery2->Close();
    }
    cli->Close();
  } catch (const std::exception& ex) {
    // Closes the client query on the failure path as the normal path does. The test is needed
    // because a null MD also lands here.
    if (cli) cli->Close();
    throw Exception(std::string("Não foi possível gerar o relatório\r\r") + ex.what());
  }
}

namespace {
// The comma expression installs the hook and yields true, giving the constant a value while its
// initialization does the work. The lambda tests MD_Tb_Vend when called, since the module may not
// exist at startup.
const bool kReimpressao = (TPosicaoListaForm::ReimpressaoPedido =
                               [] {
                                 if (MD_Tb_Vend) ReimprimirPedido(*MD_Tb_Vend->ZQyVendas);
                               },
                           true);
}  // namespace

}  // namespace quinvo::sales::prints
