// The sales slot that makes a sale's payment link: the link of the sale the
// sales query stands on, put into the send form's box; after a failure its
// message is shown and the send form freed.
#include "core/data/md.h"
#include "core/forms/overlay.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "finance/billing/data/batch_issue.h"
#include "finance/billing/data/sale_payment_link.h"
#include "platform/db/field.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/posting/forms/document_options_forms.h"

namespace quinvo::billing {

namespace {

void GerarLinkPagamentoVenda() {
  auto* form = vendas::VendasEnviarLinkPagtoForm1;
  if (!form || !MD || !MD_Tb_Vend) return;
  db::Dataset* q = MD_Tb_Vend->ZQyVendas;
  VendaLink v;
  if (q->Active() && !q->IsEmpty()) {
    v.NumeroVenda = q->FieldByName("NumeroVenda")->AsInteger();
    v.NumeroCli = q->FieldByName("NumeroCli")->IsNull() ? 0 : q->FieldByName("NumeroCli")->AsInteger();
    v.Nome = std::string(db::TrimRight(q->FieldByName("Nome")->AsString()));
    v.Situacao = std::string(db::TrimRight(q->FieldByName("Situacao")->AsString()));
    v.TotalGeral = q->FieldByName("TotalGeral")->AsFloat();
  }
  try {
    LinkGerado l;
    {
      core::TEsperaScope espera;
      l = GerarLinkVenda(*MD->ZConnection1, CodEmpresaAtual, v);
    }
    form->Edit1->SetText(l.url);
  } catch (const AvisoCobranca& a) {
    ui::ShowMessage(a.what());
    delete form;
  } catch (const std::exception& e) {
    ui::ShowMessage(std::string("Falha ao gerar o link de pagamento:\r\r") + e.what());
    delete form;
  }
}

const bool kLigado = [] {
  vendas::Slots().GerarLinkPagamentoVenda = GerarLinkPagamentoVenda;
  return true;
}();

}  // namespace

}  // namespace quinvo::billing
