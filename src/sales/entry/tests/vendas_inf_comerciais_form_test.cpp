/*
 * Drives three sales-entry forms against a test database: rows go in by SQL, the form is shown,
 * and the checks read its controls or the shared queries of MD behind it. Those queries outlive
 * the form, so each test closes its form at the end, and the contacts test also closes the client
 * query it opened itself.
 */
#include "sales/entry/forms/vendas_inf_comerciais_form.h"

#include <gtest/gtest.h>

#include "core/data/md.h"
#include "platform/ui/db/testing/db_helpers.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/entry/testing/entry_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Type;

TEST_F(VendasTest, CommercialInformationOfTheClientUnderTheCursor) {
  ui::testing::ScriptedDialogs dialogs;
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (12, 'MARIA LTDA', 'M')");
  Exec("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (120, 'JOSE', 'SUPERMAR')");
  Exec("INSERT INTO CadClientesInfCom (CodCliente, DataPrimCompra, ValorUltCompra) VALUES (12, '2023-05-02', 1234.5)");
  TVendasInfComerciaisForm1 f(nullptr);
  f.Show();
  EXPECT_EQ(f.Label3->Caption(), "R$ 0,00");
  // Digits match the whole client code: 120 also begins with 12, yet one row is expected.
  Type(f.Edit1, "12");
  ASSERT_EQ(MD->ZQuery4->RecordCount(), 1);
  EXPECT_EQ(f.Label3->Caption(), "R$ 1.234,50");
  EXPECT_EQ(f.MaskEdit1->Text(), "02/05/2023");
  EXPECT_EQ(f.Label2->Caption(), "00/00/0000");
  Tela(&f, "VendasInfComerciaisForm1");
  EXPECT_EQ(ui::testing::Titles(f.DBGrid1), (std::vector<std::string>{"Cód. Cliente", "CPF_CNPJ", "Nome / Razão Social",
                                                                      "UF", "Município", "Bairro"}));
  // Letters: names beginning with them, else trade names holding them.
  f.Edit1->SetText("");
  // MAR also ends the trade name SUPERMAR of client 120, so getting 12 shows that a match on the
  // name wins.
  Type(f.Edit1, "MAR");
  EXPECT_EQ(MD->ZQuery4->FieldByName("CodCliente")->AsInteger(), 12);
  f.Edit1->SetText("");
  // No name begins with PERM, so the search falls back to the trade name, where SUPERMAR holds it.
  Type(f.Edit1, "PERM");
  EXPECT_EQ(MD->ZQuery4->FieldByName("CodCliente")->AsInteger(), 120);
  // Client 120 has no CadClientesInfCom row, so the amount shown for client 12 must not linger.
  EXPECT_EQ(f.Label3->Caption(), "R$ 0,00");
  f.Close();
  EXPECT_FALSE(MD->ZQuery4->Active());
}

TEST_F(VendasTest, SoldProductHistoryListsInvoicesOnly) {
  Exec("INSERT INTO Vendas (NumeroVenda, Situacao) VALUES (1, 'NF')");
  Exec("INSERT INTO Vendas (NumeroVenda, Situacao) VALUES (2, 'NFPD')");
  Exec("INSERT INTO Vendas (NumeroVenda, Situacao) VALUES (3, 'NF')");
  for (int n : {1, 2, 3})
    Exec("INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Emissao) VALUES (" + std::to_string(n) +
         ", 'G', 'P', '2024-01-0" + std::to_string(n) + "')");
  TListaProdSelecionadoForm1 f(nullptr, "G", "P");
  f.Show();
  // The status must match in full: NFPD begins with NF, but sale 2 is left out.
  EXPECT_EQ(MD->ZQuery3->RecordCount(), 2);
  EXPECT_EQ(MD->ZQuery3->FieldByName("NumeroVenda")->AsInteger(), 3);  // the latest sale
  Tela(&f, "ListaProdSelecionadoForm1");
  f.Close();
}

TEST_F(VendasTest, ContactsOfTheSaleClient) {
  Exec("INSERT INTO CadClientes (CodCliente, Nome) VALUES (5, 'A')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato) VALUES (5, 'ANA')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato) VALUES (6, 'BETO')");
  // The form is given no client code, so this query must stand on client 5 before Show.
  db::Query& cli = *MD->ZQyCadClientes;
  cli.SQL.Clear();
  cli.SQL.Add("SELECT * FROM CadClientes WHERE CodCliente = 5");
  cli.Open();
  TVendasComplCadastralClienteForm1 f(nullptr);
  f.Show();
  ASSERT_EQ(MD->ZQyCadClientesExt->RecordCount(), 1);
  EXPECT_EQ(MD->ZQyCadClientesExt->FieldByName("Contato")->AsString(), "ANA");
  Tela(&f, "VendasComplCadastralClienteForm1");
  f.Close();
  cli.Close();
}

}  // namespace
}  // namespace quinvo::sales::entry
