// What the posting's dialogs and lists choose: a launched line, the pick
// lists, the company's logos, the seller's clients, the freed number, the
// seller and an open launch.
#include "sales/posting/tests/posting_database_fixture.h"

#include "sales/entry/forms/vendas_vencimentos_form.h"

namespace quinvo::vendas {
namespace {

using namespace testing;

TEST_F(PostingDatabaseTest, ALaunchedLineGoesLastAndTheCalculatorsDataGoToTheProduct) {
  Executa("INSERT INTO CadProdutosFiscal (CodGrupo, CodProduto, AliquotaIVAComp) VALUES ('01', 'P1', 10)");
  LinhaLancada l;
  l.linha = Linha(9, "P1", 1, 10, "S");
  CalculadoraST k;
  k.AliquotaIVACompra = "35,5";
  k.Aquisicao = "F";
  l.produto = AtualizacaoProduto{40, k, 3.2146};
  EXPECT_EQ(GravarLinhaLancada(banco_->Conexao(), Local(), l), 3);
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_DOUBLE_EQ(Valor("SELECT PrecoCompra FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 40);
  EXPECT_DOUBLE_EQ(Valor("SELECT AliquotaIVAComp FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToDouble(), 35.5);
  EXPECT_EQ(Valor("SELECT Aquisicao FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToText(), "F");
  // A box that is no number changes neither database.
  l.produto->calculo.AliquotaIVACompra = "x";
  EXPECT_ANY_THROW(GravarLinhaLancada(banco_->Conexao(), Local(), l));
  EXPECT_EQ(LerItensTMP(Local()).size(), 3u);
  EXPECT_DOUBLE_EQ(Valor("SELECT AliquotaIVAComp FROM CadProdutosFiscal WHERE CodProduto = 'P1'").ToDouble(), 35.5);
}

TEST_F(PostingDatabaseTest, PickListsAndTheSimplesNacionalCreditRate) {
  Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('REVENDA', '5.405', 'SDE')");
  Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('INTERESTADUAL', '6.102', 'SFE')");
  EXPECT_EQ(CarregarCFOPs(banco_->Conexao(), "SDE"), (std::vector<std::string>{"5.102", "5.405"}));
  EXPECT_TRUE(CarregarCFOPs(banco_->Conexao(), TipoOperacaoCFOP("NFSe", "SP", "SP")).empty());
  EXPECT_EQ(CarregarCFOPs(banco_->Conexao(), TipoOperacaoCFOP("SAÍDA", "RJ", "SP")), (std::vector<std::string>{"6.102"}));
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('UN')");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES (NULL)");
  Executa("INSERT INTO CadUnidades (Unidade) VALUES ('KG')");
  const auto unidades = CarregarUnidades(banco_->Conexao());
  EXPECT_EQ(unidades.size(), 2u);
  EXPECT_EQ(Conta("CadUnidades"), 2);
  Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '5.102', 1.255)");
  Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (2, 2, '5.405', 3)");
  EXPECT_DOUBLE_EQ(AliquotaCredSNPorCFOP(banco_->Conexao(), 1, "5.102"), 1.26);
  EXPECT_EQ(AliquotaCredSNPorCFOP(banco_->Conexao(), 1, "5.405"), 0);  // another company's row
}

TEST_F(PostingDatabaseTest, StoredLogosFillTheFixedFilesOfTheCompanyInUse) {
  auto grava = [this](int empresa, const char* danfe, const char* orc) {
    auto c = banco_->Banco().Attach();
    sql::Executa(*c, "INSERT INTO CadEmpresasLogo (CodEmpresa, LogoDanfe, LogoOrcPed) VALUES (?, ?, ?)",
                 {empresa, db::Bytes{danfe}, orc ? db::Value(db::Bytes{orc}) : db::Value()});
  };
  grava(1, "jpg-danfe-1", nullptr);
  grava(2, "jpg-danfe-2", "jpg-orc-2");
  const auto fixo = pasta_.Path() / "Imagens" / "LogoDanfe.jpg";
  const auto fixo_orc = pasta_.Path() / "Imagens" / "LogoOrcPed.jpg";
  // Without the installation's image folder the write fails and reaches the print.
  EXPECT_THROW(GravarLogosEmpresa(banco_->Conexao(), 1, "", ""), Exception);
  EXPECT_FALSE(std::filesystem::exists(fixo.parent_path()));
  std::filesystem::create_directories(fixo.parent_path());
  auto le = [](const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  };
  // A configured file that exists wins.
  std::ofstream(pasta_.Path() / "meu_logo.jpg") << "meu";
  GravarLogosEmpresa(banco_->Conexao(), 1, (pasta_.Path() / "meu_logo.jpg").string(), "");
  EXPECT_FALSE(std::filesystem::exists(fixo));
  GravarLogosEmpresa(banco_->Conexao(), 1, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-1");
  EXPECT_FALSE(std::filesystem::exists(fixo_orc));
  // The second company of the installation gets its own logo, not the first one's.
  GravarLogosEmpresa(banco_->Conexao(), 2, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-2");
  EXPECT_EQ(le(fixo_orc), "jpg-orc-2");
  // A company without stored logos leaves the files alone.
  GravarLogosEmpresa(banco_->Conexao(), 3, "", "");
  EXPECT_EQ(le(fixo), "jpg-danfe-2");
}

TEST_F(PostingDatabaseTest, TheUsersSellerDecidesWhichClientsItMayServe) {
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (1, 'ANA', 7)");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor, IDPKPermissoes) VALUES (2, 'BETO', 8)");
  Executa("INSERT INTO CadClientes (CodCliente, Nome, Fantasia) VALUES (121, 'MERCADO SOL', 'SOLZINHO')");
  Executa("INSERT INTO CadClientes (CodCliente, Nome) VALUES (123, 'PADARIA LUA')");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (121, 2)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (122, 1)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor) VALUES (123, 2)");
  auto& c = banco_->Conexao();
  VerificacaoVendedor v = VerificarVendedorDoCliente(c, 7, {121, 122, 123});
  EXPECT_TRUE(v.aceito);
  EXPECT_EQ(v.cliente, 1u);
  v = VerificarVendedorDoCliente(c, 7, {121, 999});  // 999 has no seller: free to all
  EXPECT_TRUE(v.aceito);
  EXPECT_EQ(v.cliente, 1u);
  v = VerificarVendedorDoCliente(c, 7, {121, 123});
  EXPECT_FALSE(v.aceito);
  EXPECT_EQ(v.mensagem, "Os clientes encontrados pertencem a outro vendedor. Vendedor associado: BETO");
  v = VerificarVendedorDoCliente(c, 0, {121});
  EXPECT_TRUE(v.aceito);
  EXPECT_EQ(v.mensagem, "É necessário associar o vendedor ao seu próprio usuário e senha!");

  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, "123"), "O cliente 123 pertence ao vendedor BETO");
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, " ZINH "), "O cliente 121 pertence ao vendedor BETO");
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 8, "123"), "");  // the user's own seller
  EXPECT_EQ(LocalizarClientesDoVendedor(c, 7, "12x3"), "");
}

TEST_F(PostingDatabaseTest, TheFreedNumberIsChosenInItsDialogBeforeTheOrderIsStored) {
  Executa("INSERT INTO NumeroPedOSVendas (NumeroPedOS) VALUES (56)");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (5, 'NFe 10 Cancelada')");
  Executa("INSERT INTO NumeroPedOSVendasDisp (NumeroPedOS, Motivo) VALUES (9, 'NFe 11 Cancelada')");
  using sales::entry::TVendasNumeroOSPedDispForm1;
  ui::testing::ScriptedDialogs s;
  TelaVenda tela;
  tela.Itens.GerarPedido = true;
  ContextoVenda ctx = Contexto(tela);
  AcoesConclusao a = Acoes(ctx);
  a.escolher_numero_livre = [](const std::vector<int>&) { return EscolherNumeroLivre(); };
  // "Selecionar" on the second row: the order takes 9, which is used up.
  s.Modal<TVendasNumeroOSPedDispForm1>([](TVendasNumeroOSPedDispForm1& f) {
    f.DataSource1->DataSet()->Last();
    ui::testing::Click(f.SpeedButton1);
  });
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = " + std::to_string(quinvo::NumeroVendaAtual)).ToInt64(), 9);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp"), 1);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM NumeroPedOSVendas").ToInt64(), 56);
  // "Ignorar": the counter gives the next number, the freed one stays.
  GravarItensTMP(Local(), itens_iniciais_);
  ctx = Contexto(tela);
  s.Modal<TVendasNumeroOSPedDispForm1>([](TVendasNumeroOSPedDispForm1& f) { ui::testing::Click(f.SpeedButton2); });
  ConcluirVendaCom(ctx, VendaAtual, a);
  EXPECT_EQ(Valor("SELECT NumeroPedOS FROM Vendas WHERE NumeroVenda = " + std::to_string(quinvo::NumeroVendaAtual)).ToInt64(), 57);
  EXPECT_EQ(Conta("NumeroPedOSVendasDisp", "NumeroPedOS = 5"), 1);
  s.ExpectAllUsed();
}

TEST_F(PostingDatabaseTest, TheSellerDialogListsTheClientsSellersAndAnswersTheOneChosen) {
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (5, 'ANA')");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (6, 'RUI')");
  Executa("INSERT INTO CadVendedores (CodVendedor, Vendedor) VALUES (7, 'ZECA')");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 5, 'ANA', 2.5)");
  Executa("INSERT INTO CadClientesVendedores (CodCliente, CodVendedor, Vendedor, Comissao) VALUES (10, 6, 'RUI', 10)");
  using sales::entry::TVendasSelecionarVendedor1Form1;
  ui::testing::ScriptedDialogs s;
  const auto lista = VendedoresDoCliente(banco_->Conexao(), 10);
  // A client without links: the whole registry, opened by the conclusion.
  std::unique_ptr<TMD_Tb_Cad> cadastros(MD_Tb_Cad ? nullptr : new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  MD_Tb_Cad->ZTbCadVendedores->Close();
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) {
    EXPECT_EQ(f.DataSource1->DataSet(), MD_Tb_Cad->ZTbCadVendedores);
    EXPECT_TRUE(f.DataSource1->DataSet()->Active());
    EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 3);
    ui::testing::Click(f.BitBtn1);
  });
  EXPECT_EQ(EscolherVendedor(lista, 11), std::nullopt);
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) {
    EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 2);  // the client's two, not the registry's three
    f.DBLookupComboBox1->SetKeyValue(db::Value(6));
    ui::testing::Click(f.BitBtn1);
  });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::optional<size_t>(1));
  // "OK" with no seller chosen answers nothing.
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) { ui::testing::Click(f.BitBtn1); });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::nullopt);
  // With the order details page up, the seller the user picks also goes to
  // its hidden seller box; a dialog left without a choice leaves it alone.
  std::unique_ptr<sales::entry::TVendasDetalhesOSPedValeForm1> detalhes(
      new sales::entry::TVendasDetalhesOSPedValeForm1(nullptr));
  detalhes->Edit8->SetText("");
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) {
    f.DBLookupComboBox1->UserSelect(1);
    ui::testing::Click(f.BitBtn1);
  });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::optional<size_t>(1));
  EXPECT_EQ(detalhes->Edit8->Text(), "RUI");
  s.Modal<TVendasSelecionarVendedor1Form1>([](TVendasSelecionarVendedor1Form1& f) { ui::testing::Click(f.BitBtn1); });
  EXPECT_EQ(EscolherVendedor(lista, 10), std::nullopt);
  EXPECT_EQ(detalhes->Edit8->Text(), "RUI");
  s.ExpectAllUsed();
}

TEST_F(PostingDatabaseTest, TheOpenLaunchChosenComesBackIntoTheWorkLines) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (300, 1, 10, 1, 'PD')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PDC')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (302, 3, 10, 1, 'OS')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Descricao, Quantidade, ValorUnitItem, "
          "ValorTotalItem, SitTributaria) VALUES (301, 1, '01', 'P3', 'PORCA M8', 4, 0.5, 2, '000')");
  LimparItensTMP(Local());
  ClienteDeUmPedido();
  using sales::entry::TVendasExistForm1;
  ui::testing::ScriptedDialogs s;
  std::unique_ptr<TMD_Tb_Cad> cadastros(MD_Tb_Cad ? nullptr : new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  // The two orders are offered, under the overlay and with the voucher
  // billing open for the dialog; "Selecione" on the second.
  s.Modal<TVendasExistForm1>([this, &s](TVendasExistForm1& f) {
    EXPECT_TRUE(MD_Tb_Cad->ZTbCadClientesVale->Active());
    EXPECT_NE(core::Transparencia1Form1, nullptr);
    EXPECT_EQ(f.DataSource1->DataSet()->RecordCount(), 2);
    // The order "PD" deleted: the list read again by the client and the
    // statuses keeps the "PDC" one and shows an order another station
    // stored meanwhile.
    Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (303, 0, 10, 1, 'PD')");
    f.DataSource1->DataSet()->First();
    f.DBGrid1->SelectedRows().SetCurrentRowSelected(true);
    s.Question("Esta ação excluirá permanentemente o registro selecionado.");
    s.Input("Motivo da Exclusão").Return("DESISTIU");
    ui::testing::Click(f.SpeedButton3);
    EXPECT_EQ(Valor("SELECT Situacao FROM Vendas WHERE NumeroVenda = 300").ToText().substr(0, 3), "EXC");
    ASSERT_EQ(f.DataSource1->DataSet()->RecordCount(), 2);
    EXPECT_EQ(f.DataSource1->DataSet()->FieldByName("NumeroVenda")->AsInteger(), 303);
    f.DataSource1->DataSet()->Last();
    ui::testing::Click(f.SpeedButton1);
  });
  CarregarLancamentoEmAberto(nullptr);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadClientesVale->Active());
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 301);
  EXPECT_EQ(VendaAtual.LancamentoCarregado, 1);
  const auto linhas = LerItensTMP(Local());
  ASSERT_EQ(linhas.size(), 1u);
  EXPECT_EQ(linhas[0].CodProduto, "P3");
  EXPECT_EQ(linhas[0].NumVendaItem, "301|1|N|PDC");
  // The situation of the launches found stays the first one's.
  EXPECT_EQ(VendaAtual.SituacaoLancamentoAberto, "PD");
  // "Novo": the sale starts empty, under the reform without tax-reform rows
  // left over from an earlier sale.
  LimparItensTMP(Local());
  VendaAtual = {};
  sql::Executa(Local(), "INSERT INTO VendasItensIBSCBS (NumeroLanc, CodGrupo, CodProduto) VALUES (1, '01', 'P9')");
  EmpresaEmitirNFReformaTrib = "SIM";
  s.Modal<TVendasExistForm1>([](TVendasExistForm1& f) { ui::testing::Click(f.SpeedButton2); });
  CarregarLancamentoEmAberto(nullptr);
  EmpresaEmitirNFReformaTrib.clear();
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 0);
  EXPECT_TRUE(LerItensTMP(Local()).empty());
  EXPECT_EQ(VendaAtual.SituacaoLancamentoAberto, "");
  EXPECT_FALSE(sql::Primeira(Local(), "SELECT 1 FROM VendasItensIBSCBS"));
  Slots().LerTelaVenda = nullptr;
  s.ExpectAllUsed();
}

// An error while the list of open launches is up is not reported: the
// overlay goes and the launch chosen before it is loaded.
TEST_F(PostingDatabaseTest, AnErrorUnderTheOpenLaunchListStillLoadsTheChoice) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade, SitTributaria) "
          "VALUES (301, 1, '01', 'P3', 4, '000')");
  LimparItensTMP(Local());
  ClienteDeUmPedido();
  std::unique_ptr<TMD_Tb_Cad> cadastros(MD_Tb_Cad ? nullptr : new TMD_Tb_Cad(nullptr, MD->ZConnection1));
  ui::testing::ScriptedDialogs s;
  s.Modal<sales::entry::TVendasExistForm1>([](sales::entry::TVendasExistForm1& f) {
    ui::testing::Click(f.SpeedButton1);
    throw Exception("conexão perdida");
  });
  EXPECT_NO_THROW(CarregarLancamentoEmAberto(nullptr));
  Slots().LerTelaVenda = nullptr;
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
  EXPECT_FALSE(MD_Tb_Cad->ZTbCadClientesVale->Active());
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 301);
  EXPECT_EQ(LerItensTMP(Local()).size(), 1u);
  EXPECT_TRUE(s.Texts("error").empty());
  s.ExpectAllUsed();
}

// A voucher is continued without the list: the launch chosen in an earlier
// list stays as it was, and the installments page loads the voucher's own
// invoices.
TEST_F(PostingDatabaseTest, AContinuedVoucherLoadsItsOwnInstallments) {
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PD')");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (305, 4, 10, 1, 'VL')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade, SitTributaria) "
          "VALUES (305, 1, '01', 'P3', 4, '000')");
  Executa("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) "
          "VALUES (1, 301, '1A', '2024-03-10', 99)");
  for (const char* f : {"2, 305, '4A', '2024-04-10', 10", "3, 305, '4B', '2024-05-10', 12.5"})
    Executa(std::string("INSERT INTO VendasFatura (IDNUMEROVENDA, NumeroVenda, NumeroFat, VencimentoFat, ValorFat) "
                        "VALUES (") + f + ")");
  Executa("INSERT INTO VendasFaturaFormaPagto (NumeroVenda, FormaPagto) VALUES (301, 'CHEQUE')");
  Executa("INSERT INTO VendasFaturaFormaPagto (NumeroVenda, FormaPagto) VALUES (305, 'BOLETO')");
  LimparItensTMP(Local());
  ClienteAtual10();
  TelaVenda tela;
  tela.Cliente.LancamentoVale = true;
  Slots().LerTelaVenda = [&tela] { return tela; };
  // Order 301 chosen in the list earlier in this sale, its lines removed since.
  VendaAtual.NumeroVendaSelecionada = 301;
  ui::testing::ScriptedDialogs s;
  CarregarLancamentoEmAberto(nullptr);
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 305);
  EXPECT_EQ(VendaAtual.LancamentoCarregado, 1);
  EXPECT_EQ(VendaAtual.NumeroVendaSelecionada, 301);
  ASSERT_EQ(LerItensTMP(Local()).size(), 1u);

  sales::entry::TVendasVencimentosForm1 pagina(nullptr);
  pagina.CarregaVencimentos();
  Slots().LerTelaVenda = nullptr;
  // One grid row per invoice of the voucher, and its billing type.
  EXPECT_EQ(pagina.StringGrid1A->RowCount(), 3);
  EXPECT_TRUE(pagina.RadioButton2->Checked());  // BOLETO
  EXPECT_FALSE(pagina.RadioButton6->Checked());
  EXPECT_EQ(VendaAtual.NumeroVendaSelecionada, 301);
  s.ExpectAllUsed();
}

// In the Quelvix edition the launch taken up brings its certificates in
// place of those the work copy held, with the empty date as none.
TEST_F(PostingDatabaseTest, AnOpenLaunchOfTheQuelvixEditionBringsItsCertificates) {
  TMD_QW qw(nullptr, &banco_->Conexao(), &Local());
  Customiza("ExibirModulos = 'Quelvix'");
  Executa("INSERT INTO Vendas (NumeroVenda, NumeroPedOS, NumeroCli, CodEmpresa, Situacao) VALUES (301, 2, 10, 1, 'PD')");
  Executa("INSERT INTO VendasItens (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, Quantidade, SitTributaria) "
          "VALUES (301, 1, '01', 'P3', 4, '000')");
  Executa("INSERT INTO VendasItensCert_QW (NumeroVenda, NumeroLanc, CodGrupo, CodProduto, NumLote, DtFabricacao) "
          "VALUES (301, 1, '01', 'P3', 'L-301', '1899-12-30')");
  LimparItensTMP(Local());
  sql::Executa(Local(), "INSERT INTO VendasItensCert_QW (NumeroLanc, CodGrupo, CodProduto, NumLote) "
                        "VALUES (1, '01', 'P9', 'DE-OUTRA-VENDA')");
  ClienteDeUmPedido();
  ui::testing::ScriptedDialogs s;
  s.Modal<sales::entry::TVendasExistForm1>(
      [](sales::entry::TVendasExistForm1& f) { ui::testing::Click(f.SpeedButton1); });
  CarregarLancamentoEmAberto(nullptr);
  Slots().LerTelaVenda = nullptr;
  EXPECT_EQ(VendaAtual.NumeroVendaEmAberto, 301);
  const auto certificados =
      sql::Consulta(Local(), "SELECT NumeroLanc, CodProduto, NumLote, DtFabricacao FROM VendasItensCert_QW");
  ASSERT_EQ(certificados.size(), 1u);
  EXPECT_EQ(certificados[0][1].ToText().substr(0, 2), "P3");
  EXPECT_EQ(certificados[0][2].ToText().substr(0, 5), "L-301");
  EXPECT_TRUE(certificados[0][3].IsNull());
  s.ExpectAllUsed();
}

// The classification of the current work row under the screen's boxes, the
// company's PIS/COFINS rates and the current client.
TEST_F(PostingDatabaseTest, TheCurrentRowIsClassifiedByItsCFOPOnlyWhenTheSaleIsAnInvoice) {
  ClienteAtual10();
  db::Dataset& itens = *local_->TbVendasItensTMP;
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '5.910'");
  itens.Open();
  TelaVenda tela;
  tela.Cliente.ComplementoICMSIPI = true;  // alone, it makes the sale an invoice
  Slots().LerTelaVenda = [&tela] { return tela; };
  ClassificarItemPorCFOP();
  EXPECT_EQ(VendaAtual.CFOPItemAtual, "5910");
  EXPECT_EQ(VendaAtual.CalcularPISCOFINSItem, "N");
  EXPECT_EQ(VendaAtual.CFOPSemFinanceiro, "S");

  // A quote: PIS/COFINS and a receivable whatever the row, and with no row
  // at all; the CFOP kept from before.
  tela.Cliente.ComplementoICMSIPI = false;
  tela.Cliente.LancamentoOrcamento = true;
  itens.Close();
  ClassificarItemPorCFOP();
  EXPECT_EQ(VendaAtual.CFOPItemAtual, "5910");
  EXPECT_EQ(VendaAtual.CalcularPISCOFINSItem, "S");
  EXPECT_EQ(VendaAtual.CFOPSemFinanceiro, "N");

  // An invoice to a client with ICMS relief: no PIS/COFINS.
  sql::Executa(Local(), "UPDATE VendasItensTMP SET CFOP = '6.102'");
  itens.Open();
  tela.Cliente.LancamentoOrcamento = false;
  tela.Cliente.LancamentoNotaFiscal = true;
  ClassificarItemPorCFOP();
  EXPECT_EQ(VendaAtual.CalcularPISCOFINSItem, "S") << "company rates 0.65 and 3";
  Executa("UPDATE CadClientes SET DesonerarICMS = 'S' WHERE CodCliente = 10");
  MD->ZQyCadClientes->Close();
  MD->ZQyCadClientes->Open();
  ClassificarItemPorCFOP();
  EXPECT_EQ(VendaAtual.CFOPItemAtual, "6102");
  EXPECT_EQ(VendaAtual.CalcularPISCOFINSItem, "N");
  EXPECT_EQ(VendaAtual.CFOPSemFinanceiro, "N");
  itens.Close();
  Slots().LerTelaVenda = nullptr;
}

// "Usar Frete do Produto" ticked: the recalculation writes the items'
// freight into "Valor do Frete" and the invoice total takes it; unticked,
// the box keeps what was typed.
TEST_F(PostingDatabaseTest, TheItemsFreightGoesIntoTheFreightBoxWhenTheProductsFreightIsUsed) {
  sql::Executa(Local(), "UPDATE VendasItensTMP SET ValorFreteItem = 3.25");
  TelaVenda tela;
  tela.Cliente.LancamentoNotaFiscal = true;
  tela.CalculoNFe.existe = true;
  tela.CalculoNFe.ValorFrete = "99";
  tela.CalculoNFe.UsarFreteProduto = true;
  std::vector<std::string> escritos;
  Slots().LerTelaVenda = [&tela] { return tela; };
  Slots().EscreverValorFrete = [&escritos](const std::string& v) { escritos.push_back(v); };
  RecalcularValoresItem(nullptr);
  EXPECT_EQ(escritos, std::vector<std::string>{"6,50"});
  const double com_frete = VendaAtual.Totais.TotalNotaVenda;
  tela.CalculoNFe.UsarFreteProduto = false;
  RecalcularValoresItem(nullptr);
  EXPECT_EQ(escritos.size(), 1u) << "the typed freight is left as it is";
  EXPECT_NEAR(VendaAtual.Totais.TotalNotaVenda - com_frete, 99 - 6.5, 1e-9);
  Slots().EscreverValorFrete = nullptr;
  Slots().LerTelaVenda = nullptr;
}

// "Artigo 51" and "Artigo 52": either "Uso e Consumo ou CONSUMIDOR FINAL" of
// the calculation page (group "CÁLCULOS" or tab "ST Destinada para") puts the
// IPI into the reduced base; neither leaves it out.
TEST_F(PostingDatabaseTest, EitherFinalConsumerOptionPutsTheIpiIntoTheReducedBase) {
  // One line: total 100, ICMS 18 %, base reduced by 50, IPI 10 %.
  sql::Executa(Local(), "DELETE FROM VendasItensTMP");
  GravarItensTMP(Local(), {Linha(1, "P1", 1, 100, "")});
  sql::Executa(Local(), "UPDATE VendasItensTMP SET AliquotaICMSRedVenda = 50, AliquotaIPIVenda = 10");
  struct Caso {
    const char* lei;
    bool calculos, st_destinada;
    double ipi_na_base, icms;
  } casos[] = {
      {"Artigo 51", false, false, 0, 9},
      {"Artigo 51", true, false, 5, 9.9},
      {"Artigo 51", false, true, 5, 9.9},
      {"Artigo 52", false, false, 0, 9},
      {"Artigo 52", false, true, 5, 9.9},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.lei) + (c.calculos ? " CALCULOS" : "") + (c.st_destinada ? " ST" : ""));
    Customiza(std::string("CalcReducaoICMS = '") + c.lei + "'");
    TelaVenda tela;
    tela.Cliente.LancamentoNotaFiscal = true;
    tela.CalculoNFe.existe = true;
    tela.CalculoNFe.ConsumidorFinal = c.calculos;
    tela.CalculoNFe.STConsumo = c.st_destinada;
    Slots().LerTelaVenda = [tela] { return tela; };
    RecalcularValoresItem(nullptr);
    EXPECT_NEAR(VendaAtual.Totais.TotalIPINaBaseReduzidaVenda, c.ipi_na_base, 1e-9);
    EXPECT_NEAR(LerItensTMP(Local()).at(0).ValorICMSVenda, c.icms, 1e-9);
  }
  Slots().LerTelaVenda = nullptr;
}

}  // namespace
}  // namespace quinvo::vendas
