// The wizard's menu: its order and rights, the commands it opens, and the
// editions' entries.
#include "core/forms/overlay.h"
#include "sales/common/item_commands.h"
#include "sales/entry/testing/wizard_fixture.h"

namespace quinvo::sales::entry {
namespace {

using testing::VendasTest;
using ui::testing::Click;
using ui::testing::Fire;
using ui::testing::Type;
using vendas::VendaAtual;
using wizard_testing::WizardTest;

// The per-item commands are entries of the wizard's own "Ferramentas" menu,
// after its other entries and before the editions' entries, which the
// wizard appends last; they are switched off until the items page is shown;
// with no items page a command only says that the sale has no item.
TEST_F(WizardTest, ThePerItemCommandsAreInTheWizardsToolsMenu) {
  ui::TMenuItem* ferramentas = f_->MainMenu1->Items()->Items(3);
  ASSERT_EQ(ferramentas->Name(), "Ferramentas2");
  const int primeiro = ferramentas->Count() - 3 - static_cast<int>(vendas::kComandosItem.size());
  ASSERT_GT(primeiro, 0);
  EXPECT_EQ(ferramentas->Items(0)->Name(), "ImportarItensdoXML1");
  for (size_t i = 0; i < vendas::kComandosItem.size(); ++i) {
    ui::TMenuItem* m = ferramentas->Items(primeiro + static_cast<int>(i));
    EXPECT_EQ(m->Name(), vendas::kComandosItem[i].nome);
    EXPECT_EQ(m->Caption(), vendas::kComandosItem[i].legenda);
  }
  EXPECT_EQ(ferramentas->Items(ferramentas->Count() - 1)->Name(), "CapturaClickCertificadoQuelvix");
  EXPECT_FALSE(f_->ItemMenu("EditarIncluirCSTIBSCBSIS1")->Enabled());
  EXPECT_TRUE(f_->ItemMenu("EditarIncluirCdigocBenef1")->Enabled());  // stays as it is
  EXPECT_NE(f_->ItemMenu("abelasCSTIBSCBSeCrdPres1"), nullptr);
  dialogs_.ClearLog();
  f_->EditarIncluirCSTIBSCBSIS1Click(nullptr);
  EXPECT_EQ(dialogs_.Texts("message"), std::vector<std::string>{"É necessário lançar um produto!"});
}

// A wizard of an edition taken to its items page with one staged item, and
// the edition's commands opened from its menu.
class EditionWizardTest : public WizardTest {
 protected:
  void NaPaginaDeItens(const char* edicao) {
    Ajusta(std::string("ExibirModulos = '") + edicao + "'");
    vendas::Slots().CriarPaginaItens = [](TComponent* o) { return new ui::TForm(o, "PaginaItensTeste", "Itens"); };
    NovoAssistenteNaPaginaDeItens();
    ASSERT_NE(f_->Pagina("TVendasLancProdutosForm1"), nullptr);
    Item(1, "7", 1);
  }
  // The names of the visible entries of "Ferramentas", in order.
  std::vector<std::string> Ferramentas() const {
    ui::TMenuItem* ferramentas = f_->MainMenu1->Items()->Items(3);
    std::vector<std::string> out;
    for (int k = 0; k < ferramentas->Count(); ++k)
      if (ferramentas->Items(k)->Visible()) out.push_back(ferramentas->Items(k)->Name());
    return out;
  }
  // Clicks the entry: its screen opens with neither overlay present.
  void AbreSemSobreposicao(const char* item, const char* tela) {
    bool aberta = false, sobreposicao = true;
    dialogs_.Modal(tela, [&](ui::TForm& d) {
      aberta = true;
      sobreposicao = core::TransparenciaForm1 != nullptr || core::Transparencia1Form1 != nullptr;
      d.Close();
    });
    EXPECT_TRUE(Click(f_->ItemMenu(item))) << item << ": " << dialogs_.LastText();
    EXPECT_TRUE(aberta) << item;
    EXPECT_FALSE(sobreposicao) << item;
  }
  void TearDown() override {
    dialogs_.ExpectAllUsed();
    EXPECT_TRUE(dialogs_.Texts("message").empty());
    sqlite_->TbVendasItensTMP->Close();
    if (f_) f_->Close();
    delete f_;
    f_ = nullptr;
    vendas::Slots().CriarPaginaItens = nullptr;
    vendas::TextoCustomizacao.clear();
    delete MD_JX;
    WizardTest::TearDown();
  }
};

// The Quelvix certificate is the last entry of "Ferramentas" and opens its
// dialog for the staged item straight over the wizard, with no overlay.
TEST_F(EditionWizardTest, TheQuelvixCertificateIsTheLastToolAndOpensWithoutAnOverlay) {
  ASSERT_NO_FATAL_FAILURE(NaPaginaDeItens("Quelvix"));
  ui::TMenuItem* ferramentas = f_->MainMenu1->Items()->Items(3);
  EXPECT_EQ(ferramentas->Items(ferramentas->Count() - 1), f_->ItemMenu("CapturaClickCertificadoQuelvix"));
  EXPECT_EQ(Ferramentas().back(), "CapturaClickCertificadoQuelvix");
  AbreSemSobreposicao("CapturaClickCertificadoQuelvix", "VendasCertificado_QuelvixForm1");
}

// The JX edition's four commands open their screens straight over the
// wizard, with no overlay; its two item details are the last entries of
// "Ferramentas", the service order first.
TEST_F(EditionWizardTest, TheJXCommandsOpenWithoutAnOverlayAndItsDetailsCloseTheTools) {
  ASSERT_NO_FATAL_FAILURE(NaPaginaDeItens("JX"));
  const std::vector<std::string> visiveis = Ferramentas();
  ASSERT_GE(visiveis.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(visiveis.end() - 3, visiveis.end()),
            (std::vector<std::string>{vendas::kComandosItem.back().nome, "CapturaClickDetalhesOS",
                                      "CapturaClickDetalhesCalibracao"}));
  struct Caso {
    const char* item;
    const char* tela;
  } casos[] = {{"CapturaClickCadCalibracao", "CadCalibracaoForm1"},
               {"CapturaClickCadMetrologista", "CadMetrologistaForm1"},
               {"CapturaClickDetalhesOS", "VendasOSJXForm1"},
               {"CapturaClickDetalhesCalibracao", "VendasCertificadoJXForm1"}};
  for (const Caso& c : casos) AbreSemSobreposicao(c.item, c.tela);
}

TEST_F(WizardTest, MenuOrderAndTheRightsOfItsCommands) {
  ui::TMenuItem* raiz = f_->MainMenu1->Items();
  std::vector<std::string> topo;
  for (int k = 0; k < raiz->Count(); ++k) topo.push_back(raiz->Items(k)->Caption());
  EXPECT_EQ(topo, (std::vector<std::string>{"Arquivo", "Cadastros", "Diversos", "Ferramentas", "Manutenção"}));
  EXPECT_EQ(raiz->Items(4)->Items(6)->Caption(), "Customização");
  EXPECT_EQ(raiz->Items(2)->Items(1)->Name(), "ImprimirEtiquetas1");
  // No user logged in: the settings are open to all.
  EXPECT_TRUE(f_->ItemMenu("Customizao1")->Enabled());

  Exec("INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('ANA', 's-ana', 'Não')");
  Exec("INSERT INTO Permissoes (Usuario, Senha, Administrador) VALUES ('BIA', 's-bia', 'Sim')");
  Exec("INSERT INTO PermissoesMod (Senha, Modulos) VALUES ('s-ana', 'Cadastro de NCM')");
  struct Caso {
    const char* usuario;
    const char* senha;
    bool customizacao, ncm, cfop;
  } casos[] = {{"ANA", "s-ana", false, true, false}, {"BIA", "s-bia", true, false, false}};
  for (const Caso& c : casos) {
    delete f_;
    UsuarioLogado = c.usuario;
    SenhaUsuarioLogado = c.senha;
    f_ = new TVendas1Form1(nullptr);
    f_->Show();
    EXPECT_EQ(f_->ItemMenu("Customizao1")->Enabled(), c.customizacao) << c.usuario;
    EXPECT_EQ(f_->ItemMenu("CadastrodeNCM1")->Enabled(), c.ncm) << c.usuario;
    EXPECT_EQ(f_->ItemMenu("CadastrodeCFOP1")->Enabled(), c.cfop) << c.usuario;
    // Not gated by the rights.
    EXPECT_TRUE(f_->ItemMenu("CadastrodeDecretos1")->Enabled()) << c.usuario;
    // CANCELAR's new sale switches the labels on again only within the user's rights.
    dialogs_.Question("Confirma o CANCELAMENTO DA OPERAÇÃO?");
    Click(f_->SpeedButton1);
    EXPECT_EQ(f_->ItemMenu("ImprimirEtiquetas1")->Enabled(), c.customizacao) << c.usuario;
    EXPECT_TRUE(f_->ItemMenu("Ferramentas1")->Enabled()) << c.usuario;
  }
  UsuarioLogado.clear();
  SenhaUsuarioLogado.clear();
}

TEST_F(WizardTest, SettingsCommandReloadsTheSettingsTextAfterTheForm) {
  Exec("INSERT INTO Customizacao (ExibirModulos, GerarNFAposPedido) VALUES ('JX', 'Sim')");
  vendas::TextoCustomizacao.clear();
  dialogs_.Modal<TVendasCustomizacaoForm1>([&](TVendasCustomizacaoForm1& f) {
    EXPECT_TRUE(MD_Tb->ZTbCustomizacao->Active());
    f.PageControl1->SetActivePageIndex(1);
    f.PageControl1Change(nullptr);
    ui::testing::Pick(static_cast<ui::TComboBox*>(f.Controle("ComboBox19")), "Não");
    Click(f.SpeedButton1);
    Click(f.PanelClose);
  });
  Click(f_->ItemMenu("Customizao1"));
  dialogs_.ExpectAllUsed();
  EXPECT_EQ(vendas::CampoCustomizacao(1), "JX");
  EXPECT_EQ(vendas::CampoCustomizacao(30), "Não");
  EXPECT_FALSE(MD_Tb->ZTbCustomizacao->Active());
  vendas::TextoCustomizacao.clear();
}

TEST_F(WizardTest, RemoteSupportCommandShowsTheToolChoice) {
  ASSERT_NE(f_->ItemMenu("ConexoRemota1"), nullptr);
  // After the settings item, which keeps its place.
  EXPECT_EQ(f_->MainMenu1->Items()->Items(4)->Items(6)->Name(), "Customizao1");
  EXPECT_EQ(f_->MainMenu1->Items()->Items(4)->Items(8)->Name(), "ConexoRemota1");
  // Closed with no tool chosen: nothing is fetched or started.
  dialogs_.Modal<support::TMenuConexaoRemotaForm1>([](support::TMenuConexaoRemotaForm1& f) {
    EXPECT_EQ(f.Caption(), "Conexão Remota");
    f.Close();
  });
  Click(f_->ItemMenu("ConexoRemota1"));
  dialogs_.ExpectAllUsed();
}

TEST_F(WizardTest, PortalPagesByTheNFeEnvironment) {
  std::vector<std::string> abertos;
  TVendas1Form1::AbreEndereco = [&](const std::string& url) { abertos.push_back(url); };
  struct Caso {
    const char* ambiente;
    const char* caminho;  // empty: nothing opened
  } casos[] = {{"1 - PRODUÇÃO", "/portal/consultaRecaptcha.aspx?"},
               {"2 - HOMOLOGAÇÃO", "/ConsultaNFe/consulta/publica/ConsultarNFe.aspx"},
               {"", "/ConsultaNFe/consulta/publica/ConsultarNFe.aspx"},
               {"3 - OUTRO", ""}};
  for (const Caso& c : casos) {
    Empresa(std::string("AmbienteNFe = '") + c.ambiente + "'");
    abertos.clear();
    Click(f_->ItemMenu("ConsultarNFe1"));
    if (!*c.caminho) {
      EXPECT_TRUE(abertos.empty()) << c.ambiente;
      continue;
    }
    ASSERT_EQ(abertos.size(), 1u) << c.ambiente;
    EXPECT_NE(abertos[0].find(c.caminho), std::string::npos) << abertos[0];
  }
  abertos.clear();
  Click(f_->ItemMenu("DisponibilidadeSefaz1"));
  ASSERT_EQ(abertos.size(), 1u);
  EXPECT_NE(abertos[0].find("/portal/disponibilidade.aspx?versao="), std::string::npos);
  TVendas1Form1::AbreEndereco = nullptr;
}

TEST_F(WizardTest, ProductRegistryKeepsTheProductBeingEntered) {
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao) VALUES (1, 'G', 'P1', 'UM')");
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao) VALUES (2, 'G', 'P2', 'DOIS')");
  const auto anterior = core::FabricaDoModulo("TCadProdutosForm1");
  core::RegistraModulo("TCadProdutosForm1", [](TComponent* o) { return new ui::TForm(o, "CadProdutosTeste", "x"); });
  vendas::Slots().CriarPaginaItens = [](TComponent* o) {
    auto* f = new ui::TForm(o, "PaginaItensTeste", "Itens");
    new ui::TEdit(f, "Edit7", f);
    new ui::TEdit(f, "Edit16", f);
    return f;
  };
  NovoAssistenteNaPaginaDeItens();
  ui::TForm* itens = f_->Pagina("TVendasLancProdutosForm1");
  ASSERT_NE(itens, nullptr);
  // A code typed for a free item (not picked from the registry) is not kept.
  struct Caso {
    const char* codigo;
    int do_cadastro;
    bool picked;
  };
  for (const Caso& caso : {Caso{"", 1, false}, Caso{"P2", 0, false}, Caso{"P2", 1, true}}) {
    const bool picked = caso.picked;
    itens->Find<ui::TEdit>("Edit7")->SetText(caso.codigo);
    VendaAtual.ItemDoCadastro = caso.do_cadastro;
    db::Query& p = *MD->ZQyCadProdutos;
    p.Close();
    p.SQL.Clear();
    p.SQL.Add("SELECT * FROM CadProdutos WHERE CodGrupo = 'G' ORDER BY CodProduto");
    p.Open();
    p.Locate("CodProduto", db::Value("P2"));
    // The registry leaves the shared product query and the tax-situation
    // table closed; the table is open again before the client row is.
    dialogs_.Modal<ui::TForm>([&](ui::TForm& f) {
      EXPECT_EQ(f.Name(), "CadProdutosTeste");
      p.Close();
      MD_Tb_Cad->ZTbCadSitTributaria->Close();
      f.Close();
    });
    bool situacoes_ao_reabrir_cliente = false;
    const vendas::SlotsVenda guardados = vendas::Slots();
    vendas::Slots().LocalizarCliente = [&] {
      situacoes_ao_reabrir_cliente = MD_Tb_Cad->ZTbCadSitTributaria->Active();
    };
    Click(f_->ItemMenu("CadastrodeProdutos1"));
    vendas::Slots() = guardados;
    EXPECT_TRUE(situacoes_ao_reabrir_cliente);
    EXPECT_EQ(p.Active(), picked);
    if (picked) EXPECT_EQ(p.FieldByName("CodProduto")->AsString(), "P2");
  }
  dialogs_.ExpectAllUsed();
  VendaAtual.ItemDoCadastro = 0;
  vendas::Slots().CriarPaginaItens = nullptr;
  if (anterior)
    core::RegistraModulo("TCadProdutosForm1", anterior);
  else
    core::RemoveRegistroModulo("TCadProdutosForm1");
}

TEST_F(WizardTest, BankRegistryLeavesTheBankTableOpenAlsoWhenItFails) {
  const auto anterior = core::FabricaDoModulo("TCadBancosForm1");
  bool falha = false;
  // The registry closes the shared bank table when it closes.
  core::RegistraModulo("TCadBancosForm1", [&falha](TComponent* o) -> ui::TForm* {
    MD_Tb_Cad->ZTbCadBancos->Close();
    if (falha) throw Exception("tabela travada");
    return new ui::TForm(o, "CadBancosTeste", "Cadastro de Bancos");
  });
  delete f_;
  f_ = new TVendas1Form1(nullptr);
  VendaAtual.PaginaVenda = 0;
  f_->Show();
  MD_Tb_Cad->ZTbCadBancos->Open();
  dialogs_.Modal<ui::TForm>([](ui::TForm& f) {
    EXPECT_EQ(f.Name(), "CadBancosTeste");
    f.Close();
  });
  Click(f_->ItemMenu("CadastrodeBancos1"));
  EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
  falha = true;
  try {
    f_->CadastroClick("CadastrodeBancos1");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Falha no módulo Cadastro de Bancos!\r\rtabela travada");
  }
  EXPECT_TRUE(MD_Tb_Cad->ZTbCadBancos->Active());
  dialogs_.ExpectAllUsed();
  if (anterior)
    core::RegistraModulo("TCadBancosForm1", anterior);
  else
    core::RemoveRegistroModulo("TCadBancosForm1");
}

TEST_F(WizardTest, RegistriesReloadTheItemsPageListsTheyFeed) {
  struct Caso {
    const char* item;
    const char* classe;
    bool recarrega;              // the items page's list reloaded
    vendas::ListaItens lista;    // the one of its registry
    const char* origem;          // OrigemChamada afterwards
    const char* ordem;           // L: the list reloaded, C: the client row reopened
  } casos[] = {{"CadastrodeCFOP1", "TCadNatOperacaoForm1", true, vendas::ListaItens::kCFOPs, "X", "CL"},
               {"CadastrodeNCM1", "TCadNCMForm1", true, vendas::ListaItens::kNCMs, "VLP", "LC"},
               {"CadastrodeUnidades1", "TCadUnidadesForm1", true, vendas::ListaItens::kUnidades, "VLP", "LC"},
               {"CadastrodeEmail1", "TCadEmailForm1", false, vendas::ListaItens::kTodas, "X", "C"}};
  const vendas::SlotsVenda guardados = vendas::Slots();
  std::vector<std::pair<std::string, core::FabricaModulo>> anteriores;
  for (const Caso& c : casos) {
    anteriores.emplace_back(c.classe, core::FabricaDoModulo(c.classe));
    core::RegistraModulo(c.classe, [](TComponent* o) { return new ui::TForm(o, "CadastroTeste", "x"); });
  }
  int recargas = 0;
  vendas::ListaItens recarregada = vendas::ListaItens::kTodas;
  std::string ordem;
  vendas::Slots().RecarregarListasItens = [&](vendas::ListaItens l) {
    ++recargas;
    recarregada = l;
    ordem += 'L';
  };
  int clientes = 0;  // the sale's client reopened by its code after each registry
  vendas::Slots().LocalizarCliente = [&] {
    ++clientes;
    ordem += 'C';
  };
  vendas::Slots().CriarPaginaItens = [](TComponent* o) { return new ui::TForm(o, "PaginaItensTeste", "Itens"); };
  delete f_;
  f_ = new TVendas1Form1(nullptr);
  VendaAtual.PaginaVenda = 0;
  f_->Show();
  auto roda = [&](const Caso& c) {
    OrigemChamada = "X";
    recargas = 0;
    recarregada = vendas::ListaItens::kTodas;
    clientes = 0;
    ordem.clear();
    dialogs_.Modal<ui::TForm>([](ui::TForm& f) { f.Close(); });
    Click(f_->ItemMenu(c.item));
  };
  // No items page yet: nothing to reload.
  for (const Caso& c : casos) {
    roda(c);
    EXPECT_EQ(recargas, 0) << c.item;
    EXPECT_EQ(OrigemChamada, "X") << c.item;
  }
  EscolheCliente(NF);
  Click(f_->SpeedButton4);
  ASSERT_NE(f_->Pagina("TVendasLancProdutosForm1"), nullptr);
  for (const Caso& c : casos) {
    roda(c);
    EXPECT_EQ(recargas, c.recarrega ? 1 : 0) << c.item;
    if (c.recarrega) EXPECT_EQ(recarregada, c.lista) << c.item;
    EXPECT_EQ(clientes, 1) << c.item;
    EXPECT_EQ(OrigemChamada, c.origem) << c.item;
    EXPECT_EQ(ordem, c.ordem) << c.item;
  }
  dialogs_.ExpectAllUsed();
  delete f_;
  f_ = nullptr;
  vendas::Slots() = guardados;
  for (auto& [classe, fabrica] : anteriores)
    if (fabrica)
      core::RegistraModulo(classe, fabrica);
    else
      core::RemoveRegistroModulo(classe);
  OrigemChamada.clear();
  f_ = new TVendas1Form1(nullptr);
}


// The two client look-ups of "Diversos" open only once the sale's client is
// chosen; the contacts are those of that client.
TEST_F(WizardTest, TheClientLookUpsWaitForTheClientOfTheSale) {
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato) VALUES (123, 'ANA')");
  Exec("INSERT INTO CadClientesContatosExt (CodCliente, Contato) VALUES (124, 'RUI')");
  MD->ZQyCadClientes->Close();
  Click(f_->ItemMenu("InfComerciasCliente1"));
  Click(f_->ItemMenu("ComplCadastralCliente1"));  // no dialog scripted: none may open
  EscolheCliente(NF);
  ASSERT_TRUE(MD->ZQyCadClientes->Active());
  std::vector<std::string> contatos;
  dialogs_.Modal("VendasComplCadastralClienteForm1", [&](ui::TForm& f) {
    db::Query& q = *MD->ZQyCadClientesExt;
    for (q.First(); !q.Eof(); q.Next()) contatos.push_back(text::TrimRight(q.FieldByName("Contato")->AsString()));
    f.Close();
  });
  Click(f_->ItemMenu("ComplCadastralCliente1"));
  EXPECT_EQ(contatos, (std::vector<std::string>{"ANA"}));
  dialogs_.ExpectAllUsed();
}

// "Lista de Produtos Vendidos": the menu of the two lists, the invoiced
// history of the product under the cursor, and the client read again
// whatever the choice. The menu and the general list belong to the reports
// module; here they are stand-ins with the controls that module publishes
// (the menu's RadioButton1 "Listagem Geral" and RadioButton2 "Lista Produto
// Selecionado").
TEST_F(WizardTest, SoldProductsListsFromTheToolsMenu) {
  core::RegistraModulo("TMenuListaProdutosVendidosForm1", [](TComponent* o) {
    auto* f = new ui::TForm(o, "MenuListaTeste", "Menu Lista");
    new ui::TRadioButton(f, "RadioButton1", f);
    new ui::TRadioButton(f, "RadioButton2", f);
    return f;
  });
  core::RegistraModulo("TListaProdVendidosForm1",
                       [](TComponent* o) { return new ui::TForm(o, "ListaGeralTeste", "Lista de Produtos Vendidos"); });
  delete f_;
  f_ = new TVendas1Form1(nullptr);
  f_->Show();
  ui::TMenuItem* m = f_->ItemMenu("ListadeProdutosVendidos1");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->Visible());
  // The item tools wait for the item page.
  EXPECT_FALSE(m->Enabled());
  EscolheCliente(Orcamento);
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_TRUE(m->Enabled());
  int clientes = 0;
  vendas::Slots().LocalizarCliente = [&] { ++clientes; };
  auto escolhe = [&](const char* radio) {
    dialogs_.Modal("MenuListaTeste", [radio](ui::TForm& menu) {
      if (radio) menu.Find<ui::TRadioButton>(radio)->SetChecked(true);
      menu.Close();
    });
  };
  // No item staged: the history is refused.
  escolhe("RadioButton2");
  Click(m);
  EXPECT_EQ(dialogs_.LastText(), "É necessário lançar um produto!");
  EXPECT_EQ(clientes, 1);
  // Closed without a choice: no list, the client still read again.
  escolhe(nullptr);
  Click(m);
  EXPECT_EQ(clientes, 2);
  // The general list.
  escolhe("RadioButton1");
  bool geral = false;
  dialogs_.Modal("ListaGeralTeste", [&](ui::TForm& f) {
    geral = true;
    f.Close();
  });
  Click(m);
  EXPECT_TRUE(geral);

  // Only the sales whose situation is exactly "NF" are listed, latest last.
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Situacao) VALUES (50, 1, 'NF')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Situacao) VALUES (51, 1, 'NFPD')");
  Exec("INSERT INTO Vendas (NumeroVenda, CodEmpresa, Situacao) VALUES (52, 1, 'NF')");
  for (const char* v : {"(50, 'G', '7', '2024-01-10')", "(51, 'G', '7', '2024-01-11')",
                        "(52, 'G', '7', '2024-01-12')", "(52, 'G', '8', '2024-01-12')"})
    Exec(std::string("INSERT INTO VendasItens (NumeroVenda, CodGrupo, CodProduto, Emissao) VALUES ") + v);
  Item(1, "7", 1);
  escolhe("RadioButton2");
  std::vector<int> vendas_listadas;
  int atual = 0;
  dialogs_.Modal("ListaProdSelecionadoForm1", [&](ui::TForm& f) {
    db::Query& q = *MD->ZQuery3;
    atual = static_cast<int>(q.FieldByName("NumeroVenda")->AsInteger());
    for (q.First(); !q.Eof(); q.Next())
      vendas_listadas.push_back(static_cast<int>(q.FieldByName("NumeroVenda")->AsInteger()));
    f.Close();
  });
  Click(m);
  EXPECT_EQ(vendas_listadas, (std::vector<int>{50, 52}));
  EXPECT_EQ(atual, 52);
  EXPECT_EQ(clientes, 4);
  dialogs_.ExpectAllUsed();
  // Off again past the item page, on again back on it.
  Click(f_->SpeedButton4);
  ASSERT_EQ(VendaAtual.PaginaVenda, 2);
  EXPECT_FALSE(m->Enabled());
  EXPECT_FALSE(f_->ItemMenu("ImportarItensdoXML1")->Enabled());
  EXPECT_TRUE(f_->ItemMenu("TabeladeSituaoTributria1")->Enabled());
  Click(f_->SpeedButton3);
  ASSERT_EQ(VendaAtual.PaginaVenda, 1);
  EXPECT_TRUE(m->Enabled());
  vendas::Slots().LocalizarCliente = nullptr;
  core::RemoveRegistroModulo("TMenuListaProdutosVendidosForm1");
  core::RemoveRegistroModulo("TListaProdVendidosForm1");
}

}  // namespace
}  // namespace quinvo::sales::entry
