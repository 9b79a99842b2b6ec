#pragma once
// The fixture of the main road of a sale: the road's base with the company
// of the sale, the client and product through their registries or their
// forms, and each page of the wizard as the user goes through it.
// The NF-e helpers come before the window toolkit, whose "emit" keyword would
// hide a field of theirs.
#include "nfe/testing/sefaz_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/data/md.h"
#include "core/sqlite/md_sqlite.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/nfe_issue/data/venda_do_assistente.h"
#include "invoicing/nfe_issue/forms/vendas_web_service_nfe_form.h"
#include "invoicing/nfe_issue/testing/venda_fixture.h"
#include "invoicing/nfe_issue/testing/empresa_row.h"
#include "platform/base/clock.h"
#include "platform/base/testing/test_output.h"
#include "platform/base/testing/test_day.h"
#include "platform/crypto/encoding.h"
#include "platform/crypto/testing/test_pki.h"
#include "platform/db/query.h"
#include "platform/net/testing/mail_servers.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "sales/entry/forms/vendas_customizacao_form.h"
#include "sales/entry/forms/vendas_lista_prod_vend_form.h"
#include "core/company/company_settings.h"
#include "core/text/text_routines.h"
#include "products/data/cad_produtos_manut_crud.h"
#include "registries/clients/forms/cad_clientes_form.h"
#include "registries/companies/forms/cad_empresas_form.h"
#include "registries/fiscal/forms/cad_nat_operacao_form.h"
#include "sales/items/forms/numero_nf_form.h"
#include "products/forms/cad_produtos_manut_form.h"
#include "registries/clients/data/client_store.h"
#include "sales/common/customization.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/posting/data/conclusion.h"
#include "sales/posting/data/vendas_comum.h"
#include "sales/items/item_entry.h"
#include "support/forms/cad_email_form.h"
#include "support/forms/enviar_email_form.h"
#include "core/forms/scroll_host.h"
#include "products/forms/cad_produtos_form.h"
#include "sales/entry/forms/menu_vendas_form.h"
#include "sales/entry/forms/vendas1_form.h"
#include "sales/entry/forms/vendas_exist_form.h"
#include "sales/entry/forms/vendas_finaliza_ped_emite_nfe_form.h"
#include "sales/entry/forms/vendas_produtos_form.h"
#include "sales/entry/forms/vendas_seleciona_cli_form.h"
#include "sales/items/forms/ibscbs_full_form.h"
#include "sales/items/forms/ibscbs_short_form.h"
#include "sales/items/forms/vendas_calcular_nfe_form.h"
#include "sales/items/forms/vendas_lanc_produtos_form.h"

#include <QWidget>
#include "support/mail_accounts.h"
#include "invoicing/e2e/testing/sale_road_fixture.h"

namespace quinvo::sale_road {

namespace fs = std::filesystem;
using invoicing::test::kContaLoja;
using invoicing::test::kSenhaSmtp;
using ui::testing::Click;
using ui::testing::Pick;
using ui::testing::ScriptedDialogs;

inline constexpr const char* kEmailCliente = "compras@clienteexemplo.com.br";

inline std::string Ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline fs::path Saida() { return test_output::Folder("e2e"); }

// The control can be used where it is: every widget on the way up to the
// wizard's scrolled area holds it whole, so it shows there or a scroll away.
inline bool Alcancavel(sales::entry::TVendas1Form1& w, ui::TControl* c) {
  if (!c || !ui::testing::CanInteract(c)) return false;
  QWidget* area = w.ScrollBox1->Container();
  QWidget* x = c->Handle();
  QRect r = x->geometry();
  while (x->parentWidget() && x->parentWidget() != area) {
    QWidget* pai = x->parentWidget();
    if (!QRect(0, 0, pai->width(), pai->height()).contains(r)) return false;
    r.translate(pai->pos());
    x = pai;
  }
  return x->parentWidget() == area && QRect(0, 0, area->width(), area->height()).contains(r);
}


class CaminhoPrincipal : public invoicing::test::EstradaDaVenda {
 protected:
  CaminhoPrincipal() : EstradaDaVenda("quinvo-e2e") {}
  std::string PastaDoCorreio() const override {
    return "e2e-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  // The company given as its settings text, its certificate put into the
  // store of the root folder, as the company names it.
  void EmpresaDada() {
    invoicing::test::PreparaCertificado(*MD_Comum->FiscNFe1);
    invoicing::test::Empresa e;
    e.Campo(91, "SIM");
    company_testing::MantemReforma([&] { invoicing::test::GravaECarregaEmpresa(banco_->Conexao(), e, 3); });
  }

  // A control the user reaches: the whole of it on a 1366 x 768 screen.
  static bool NaTela(ui::TControl* c) { return ui::testing::CanInteract(c) && ui::testing::WholeOnScreen(c); }
  static void Escreve(ui::TControl* c, const std::string& texto) {
    ASSERT_TRUE(NaTela(c)) << c->Name();
    ui::testing::Type(c, texto);
  }
  static void Escolhe(ui::TComboBox* c, const std::string& item) {
    ASSERT_TRUE(NaTela(c)) << c->Name();
    ASSERT_TRUE(Pick(c, item)) << c->Name();
  }
  static void Aperta(ui::TControl* c) {
    ASSERT_TRUE(NaTela(c)) << c->Name();
    ASSERT_TRUE(Click(c)) << c->Name();
  }
  // A tab chosen as the user clicks its caption.
  static void Aba(ui::TPageControl* pc, ui::TTabSheet* aba) {
    ASSERT_TRUE(NaTela(pc)) << pc->Name();
    pc->SetActivePage(aba);
    if (pc->OnChange) pc->OnChange(pc);
  }

  // The issuing company on its form (F6) of an empty database, its A1
  // certificate chosen from the file the certifier gave; then what F6 does
  // when the form closes: the default company becomes the one in use.
  void EmpresaPeloFormulario(ScriptedDialogs& s) {
    const auto& pki = crypto::testing::TestPki::Shared();
    const auto pfx = pki.Pfx(pki.company(), invoicing::test::kSenhaCertificado);
    const fs::path arquivo = pfx_.Path() / "certificado-empresa.pfx";
    std::ofstream(arquivo, std::ios::binary)
        .write(reinterpret_cast<const char*>(pfx.data()), static_cast<std::streamsize>(pfx.size()));
    auto f = std::make_unique<registries::TCadEmpresasForm1>(nullptr);
    f->Show();
    EXPECT_LE(f->Width(), 1366);
    EXPECT_LE(f->Height(), 768);
    Escreve(f->Edit(1), "Comercio de Pecas Exemplo Ltda");
    Escreve(f->Edit(2), "Pecas Exemplo");
    Escreve(f->Edit(3), "11222333000181");
    Escreve(f->Edit(4), "110042490114");
    Escreve(f->Edit(7), "SP");
    Escreve(f->Edit(9), "SAO PAULO");
    Escreve(f->Edit(11), "Rua das Flores");  // leaving "Município" gives its code
    EXPECT_EQ(f->Edit(8)->Text(), "35");
    EXPECT_EQ(f->Edit(10)->Text(), "3550308");
    Escreve(f->Edit(12), "100");
    Escreve(f->Edit(14), "Centro");
    Escreve(f->Edit(15), "01001000");
    Escreve(f->Edit(16), "11");
    Escreve(f->Edit(17), "3333-4444");
    ASSERT_TRUE(NaTela(f->CheckBox1));
    ASSERT_TRUE(ui::testing::Tick(f->CheckBox1));  // "Emitente Padrão"
    Aba(f->PageControl1, f->TabWebServiceSefaz);
    Aba(f->PageControl2, f->TabConfigAmbiente);
    Escolhe(f->Combo(1), "1");
    Escolhe(f->Combo(2), "2 - HOMOLOGAÇÃO");
    Escolhe(f->Combo(18), "4.0-V400");
    Escreve(f->Edit(30), "1,65");
    Escreve(f->Edit(31), "7,60");
    Escolhe(f->Combo(3), "3 - REGIME NORMAL");
    Aba(f->PageControl2, f->TabConfigNFe);
    Escolhe(f->Combo(10), "Retrato");
    Aba(f->PageControl2, f->TabConfigDetalhes);
    Escolhe(f->Combo(23), "SIM");
    s.OpenFile(arquivo.string());
    s.Input("Certificado Digital").Return(invoicing::test::kSenhaCertificado);
    Aperta(f->SpeedButtonCertificado);
    ASSERT_EQ(s.LastText().rfind("Certificado selecionado: ", 0), 0u) << s.LastText();
    EXPECT_EQ(f->Combo(22)->Text(), "1-SELEÇÃO AUTOMÁTICA");
    EXPECT_FALSE(f->Edit(56)->Text().empty());
    EXPECT_TRUE(NaTela(f->Edit(56)));
    EXPECT_TRUE(NaTela(f->Edit(57)));
    Aperta(f->BtnGravar);
    ASSERT_TRUE(s.Shown("Gravação realizada com sucesso!")) << s.LastText();
    ui::testing::CloseForm(f.get());
    f.reset();
    ui::testing::Drain();
    const db::Value cod = Valor("SELECT CodEmpresa FROM CadEmpresas WHERE Padrao = 'S'");
    ASSERT_FALSE(cod.IsNull());
    CarregaDadosEmpresa("Padrao", quinvo::test_clock::DiaDosTestes());
    AdotaEmpresaCarregada();
    ASSERT_EQ(CodEmpresaAtual, static_cast<int>(cod.ToInt64()));
    ASSERT_EQ(CRTEmpresa, CRTDoRegime(Valor("SELECT RegimeTributario FROM CadEmpresas WHERE Padrao = 'S'").ToText()));
    ASSERT_EQ(ExtraiCampo(4, "|", TextoEmpresa), "11222333000181");
  }

  // The first NF-e number on "Número da Nota Fiscal": the counter holds the
  // last number used.
  void ContadorPeloFormulario() {
    auto f = std::make_unique<sales::TNumeroNFForm1>(nullptr);
    f->Show();
    EXPECT_EQ(f->Label1->Caption(), "0");  // the new company's row, no number used yet
    Escreve(f->Edit1, "1233");
    Aperta(f->SpeedButton1);
    EXPECT_EQ(f->Label1->Caption(), "1233");
    ui::testing::CloseForm(f.get());
  }

  // The nature of operation of the sale on "Cadastro de CFOP".
  void NaturezaPeloFormulario() {
    auto f = std::make_unique<registries::TCadNatOperacaoForm1>(nullptr);
    f->Show();
    Escreve(f->Edit1, "5.102");
    Escreve(f->Edit2, "Venda de mercadoria");
    Aperta(f->BitBtn1);
    EXPECT_EQ(Valor("SELECT TipoOperacao FROM NatOperacao WHERE CodFiscalOP = '5.102'").ToText(), "SDE");
    ui::testing::CloseForm(f.get());
  }

  // The shop's mail account on "Cadastro de E-mail", on the loopback SMTP server.
  void ContaEmailPeloFormulario() {
    auto f = std::make_unique<support::TCadEmailForm1>(nullptr);
    f->Show();
    Escreve(f->Edit1, kContaLoja);
    Escreve(f->Edit2, kSenhaSmtp);
    Escreve(f->Edit3, kContaLoja);
    Escreve(f->Edit4, "127.0.0.1");
    Escreve(f->Edit5, std::to_string(smtp_->port()));
    Escolhe(f->ComboBox1, "TLS");
    Aperta(f->SpeedButton1);
    ui::testing::CloseForm(f.get());
  }

  // The client on "Cadastro de Clientes": "Novo", the invoice address,
  // "Gravar", then its mail contact on "Complemento Cadastral".
  int ClientePeloFormulario(ScriptedDialogs& s) {
    auto f = std::make_unique<registries::TCadClientesForm1>(nullptr);
    f->Show();
    int cod = 0;
    [&] {
      Aperta(f->SpeedButton1);
      Escreve(f->Edit1, "Cliente Exemplo Ltda");
      Escreve(f->MaskEdit3, "99888777000100");
      Escreve(f->MaskEdit1, "110.042.490.114");
      Escolhe(f->ComboBox1, "1-CONTRIBUINTE DE ICMS");
      Escolhe(f->ComboBox4, "ATIVO");
      const char* endereco[] = {"SP", "01310100", "Avenida Paulista", "1000", "", "Bela Vista", "Sao Paulo", "3550308"};
      for (size_t i = 0; i < std::size(endereco); ++i)
        if (*endereco[i]) Escreve(f->EditsNF.at(i), endereco[i]);
      Aperta(f->SpeedButton2);
      ASSERT_TRUE(s.Shown("Gravação realizada com sucesso!")) << s.LastText();
      cod = f->CodClienteAtual();
      Aba(f->PageControl1, f->TabComplemento);
      Aba(f->PageControl3, f->TabContatos);
      Escreve(f->Edit54, "Compras");
      Escreve(f->Edit59, kEmailCliente);
      Aperta(f->BitBtn1);
    }();
    ui::testing::CloseForm(f.get());
    return cod;
  }

  db::Connection& Banco() { return banco_->Conexao(); }
  db::Connection& Local() { return *local_->FDConnection1; }

  // A value read from a second attachment, as another station sees it.
  db::Value Valor(const std::string& sql) {
    auto outra = banco_->Banco().Attach();
    db::Query q;
    q.SetConnection(outra.get());
    q.SQL.SetText(sql);
    q.Open();
    return q.IsEmpty() ? db::Value() : q.Fields(0)->AsVariant();
  }

  // The client through the client registry's store, with its mail contact.
  int RegistraCliente() {
    const int cod = GravaClienteExemplo();
    registries::GravaContatoExtCliente(Banco(), cod, {"Compras", "", "", "", "", kEmailCliente},
                                       [](const std::string&) {});
    return cod;
  }

  // The company, the client and the product P1 of a sale outside the tax
  // reform; returns the client's code.
  int EmpresaClienteEProduto() {
    EmpresaDada();
    EmpresaEmitirNFReformaTrib = "NÃO";
    ReformaTributariaVigente = "NÃO";
    const int cliente = RegistraCliente();
    RegistraProduto();
    return cliente;
  }

  // The invoicing hub shown (it fits a 1366 x 768 screen) and its wizard
  // taken to the items page of an NF launch for the client found by its
  // code. A fatal failure when it does not get there.
  // `complemento`: a launch of the complement of ICMS and IPI instead.
  sales::TVendasLancProdutosForm1* PaginaItensNoHub(ScriptedDialogs& s, sales::entry::TMenuVendasForm1& hub,
                                                    int cliente, bool complemento = false) {
    sales::TVendasLancProdutosForm1* itens = nullptr;
    [&] {
      hub.Show();
      ASSERT_TRUE(ui::testing::Fire(hub.Timer1));
      sales::entry::TVendas1Form1* w = sales::entry::Vendas1Form1;
      ASSERT_NE(w, nullptr);
      EXPECT_LE(hub.Width(), 1366);
      EXPECT_LE(hub.Height(), 768);
      auto* cli = w->PaginaCliente;
      ui::testing::Type(cli->Edit1, std::to_string(cliente));
      ui::testing::Fire(cli->ThrottleTimer);
      ASSERT_TRUE(MD->ZQyCadClientes->Active());
      ASSERT_EQ(MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger(), cliente);
      ASSERT_TRUE(Click(complemento ? cli->RadioButton6 : cli->RadioButton1));
      ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
      itens = dynamic_cast<sales::TVendasLancProdutosForm1*>(w->Pagina("TVendasLancProdutosForm1"));
      ASSERT_NE(itens, nullptr) << s.LastText();
      ASSERT_TRUE(itens->Visible());
    }();
    return itens;
  }

  // One line of the items page's full group, entered as the page does.
  void LancaItem(const std::string& qtde, const std::string& unit, const std::string& total) {
    const sales::ItemCompletoDigitado e = ItemP1(qtde, unit, total);
    const sales::ResultadoEntrada r = sales::LancarItemCompleto(e, sales::DestinoDoPrograma(), {});
    ASSERT_TRUE(r.lancado);
  }

  db::testing::TempFolder pfx_{"quinvo-e2e-certificado"};  // the user's own files

  // ---- the main road by hand, step by step

  // A product through the product list and its edit form.
  void ProdutoPelaLista(ScriptedDialogs& s) {
    // The product list on a group without products: "Manut. Produtos" opens
    // the edit form with no mode chosen; the clerk picks the new product.
    banco_->Executa("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('1', 'PARAFUSOS')");
    {
      auto lista = std::make_unique<products::TCadProdutosForm1>(nullptr);
      lista->Show();
      ASSERT_EQ(lista->Edit1->Text(), "1");
      // The edit form is a window of its own over the list.
      ASSERT_TRUE(Click(lista->SpeedButton3));
      products::TCadProdutosManutForm1* f = products::CadProdutosManutForm1;
      ASSERT_NE(f, nullptr) << s.LastText();
      EXPECT_TRUE(f->Visible());
      EXPECT_FALSE(f->Modal());
      EXPECT_FALSE(f->RadioButton1->Checked());
      EXPECT_FALSE(f->RadioButton2->Checked());
      ASSERT_TRUE(Click(f->RadioButton2));
      invoicing::test::PreencheProdutoP1(*f);
      EXPECT_TRUE(Click(f->BitBtn1));
      f->Close();
      ui::testing::Drain();
      EXPECT_EQ(products::CadProdutosManutForm1, nullptr);
      lista->Close();
    }
    ASSERT_EQ(Valor("SELECT COUNT(*) FROM CadProdutos WHERE CodProduto = 'P1'").ToInt64(), 1) << s.LastText();
  }

  // The item launched on the items page, with its tax-reform groups.
  void ItemPelaPagina(ScriptedDialogs& s, sales::TVendasLancProdutosForm1* itens, sales::entry::TVendas1Form1* w) {
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{itens->Edit7, itens->Edit8, itens->ComboBox2,
                                                                itens->ComboBox4, itens->Edit13, itens->Edit14,
                                                                itens->BitBtn1, itens->DBGrid1})
      EXPECT_TRUE(Alcancavel(*w, c)) << c->Name();
    // Its widest caption shows whole without scrolling.
    EXPECT_TRUE(ui::testing::WholeOnScreen(itens->SpeedButton5));
    // The sales settings by the wizard's "Customização": the product search
    // offers every price (a mode never chosen offers none).
    s.Modal<sales::entry::TVendasCustomizacaoForm1>([](sales::entry::TVendasCustomizacaoForm1& f) {
      f.PageControl1->SetActivePageIndex(2);  // the tab that holds the search's prices, loaded as shown
      f.PageControl1Change(nullptr);
      ASSERT_TRUE(Pick(f.Find<ui::TComboBox>("ComboBox32"), "Todos os Preços"));
      // A new database shows its empty decimal counts as 0: two places each.
      for (const char* casas : {"Edit1", "Edit2", "Edit3"}) {
        auto* e = static_cast<ui::TEdit*>(f.Controle(casas));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Text(), "0");
        e->SetText("2");
      }
      ASSERT_TRUE(Click(f.SpeedButton1));
      ASSERT_TRUE(Click(f.PanelClose));
    });
    w->Customizao1Click(w);
    EXPECT_EQ(vendas::CampoCustomizacao(17), "Todos os Preços");
    // The product picker with every price: the price typed applied.
    s.Modal<sales::entry::TVendasProdutosForm1>([](sales::entry::TVendasProdutosForm1& f) {
      for (ui::TRadioButton* r : {f.RadioButton1, f.RadioButton2, f.RadioButton3, f.RadioButton4})
        EXPECT_TRUE(r->Enabled()) << r->Name();
      ASSERT_TRUE(Pick(f.DBLookupComboBox1, "1"));
      ASSERT_TRUE(Click(f.RadioButton4));  // the price typed on the items page
      ASSERT_TRUE(Click(f.BitBtn1));
    });
    ASSERT_TRUE(Click(itens->SpeedButton2));
    EXPECT_EQ(itens->Edit7->Text(), "P1");
    ui::testing::Type(itens->ComboBox4, "5.102");
    ui::testing::Type(itens->Edit13, "2");
    ui::testing::Type(itens->Edit14, "100");
    ASSERT_TRUE(ui::testing::FocusTo(itens->BitBtn1));  // leaving the price works the total out
    EXPECT_EQ(itens->Edit15->Text(), "200,00");
    // The entry asks the ICMS base modality of the item's CST.
    s.Modal("VendasModBCForm1", [](ui::TForm& f) {
      auto* modbc = f.Find<ui::TComboBox>("ComboBox1");
      ASSERT_NE(modbc, nullptr);
      ASSERT_TRUE(Pick(modbc, "3-VALOR DA OPERAÇÃO"));
      ASSERT_TRUE(Click(f.Find<ui::TBitBtn>("BitBtn1")));
    });
    // A company of the normal regime emits with the tax-reform groups: the
    // item's IBS/CBS/IS steps follow its launch.
    s.Modal<sales::TVendasCSTIBSCBSISForm1>([](sales::TVendasCSTIBSCBSISForm1& f) {
      EXPECT_TRUE(ui::testing::WholeOnScreen(f.BitBtn_OK));
      Escolhe(f.DBLookupComboBox_CTSIBSCBS, "000 - Tributação integral");
      ASSERT_TRUE(NaTela(f.DBLookupComboBox_CSTcClassTrib));
      ASSERT_TRUE(Pick(f.DBLookupComboBox_CSTcClassTrib, 0));
      while (f.SpeedButton_Avancar->Enabled()) Aperta(f.SpeedButton_Avancar);
      Aperta(f.BitBtn_OK);
    });
    ASSERT_TRUE(Click(itens->BitBtn1)) << s.LastText();
    ASSERT_EQ(vendas::LerItensTMP(Local()).size(), 1u) << s.LastText();
    EXPECT_EQ(vendas::LerItensTMP(Local())[0].modBC_NFe, "3");

    // The item's IBS/CBS from the page's tools, from the published codes.
    s.Modal<sales::TVendasCSTIBSCBSISResumidoForm1>([](sales::TVendasCSTIBSCBSISResumidoForm1& f) {
      ASSERT_TRUE(Pick(f.DBLookupComboBox_CTSIBSCBS, "000 - Tributação integral"));
      ASSERT_TRUE(Pick(f.DBLookupComboBox_CSTcClassTrib, 0));
      ASSERT_TRUE(Click(f.SpeedButton_CalcIBSMun));
      ASSERT_TRUE(Click(f.BitBtn_OK));
    });
    ui::TMenuItem* ibscbs = itens->Find<ui::TMenuItem>("EditarIncluirCSTIBSCBSISResumido1");
    ASSERT_NE(ibscbs, nullptr);
    ASSERT_TRUE(Click(ibscbs));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM CadProdutos").ToInt64(), 1);
  }

  // The calculation page up to the installments; the ICMS totals the NF-e must carry.
  void CalculoPelaPagina(ScriptedDialogs& s, sales::entry::TVendas1Form1* w, std::string& totais_icms) {
    // AVANÇAR: the item's NCM is in the IBPT table, no warning.
    ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
    bool aviso_ibpt = false;
    for (const auto& e : s.Log())
      aviso_ibpt |= e.text.find("não consta(m) na tabela do IBPT") != std::string::npos;
    EXPECT_FALSE(aviso_ibpt) << s.LastText();
    auto* calculo = dynamic_cast<sales::TVendasCalcularNFeForm1*>(w->Pagina("TVendasCalcularNFeForm1"));
    ASSERT_NE(calculo, nullptr) << s.LastText();
    EXPECT_TRUE(calculo->Visible());

    // "Cálcular" for a resale; AVANÇAR to the installments (a cash sale).
    ASSERT_TRUE(Alcancavel(*w, calculo->RadioButton4));
    ASSERT_TRUE(Click(calculo->RadioButton4));
    ASSERT_TRUE(Alcancavel(*w, calculo->SpeedButton3))
        << ui::testing::CanInteract(calculo->SpeedButton3) << " " << w->ScrollBox1->ContentWidth() << "x"
        << w->ScrollBox1->ContentHeight() << " page " << calculo->Width() << "x" << calculo->Height() << " panel2 "
        << calculo->Panel2->Top() << "," << calculo->Panel2->Height();
    ASSERT_TRUE(Click(calculo->SpeedButton3)) << s.LastText();
    // The build reads the page's choices by their boxes: ST for use and
    // consumption with the ICMS suspended, then back to resale.
    calculo->RadioButton5->SetChecked(true);
    calculo->RadioButton7->SetChecked(true);
    calculo->CheckBox5->SetChecked(true);
    {
      const invoicing::VendaNFe lida = invoicing::VendaDoAssistente();
      EXPECT_EQ(lida.TipoCalculo, invoicing::VendaNFe::Calculo::SubstituicaoTributaria);
      EXPECT_TRUE(lida.STConsumo);
      EXPECT_TRUE(lida.SuspensaoICMS);
    }
    calculo->CheckBox5->SetChecked(false);
    calculo->RadioButton7->SetChecked(false);
    calculo->RadioButton5->SetChecked(false);
    calculo->RadioButton4->SetChecked(true);
    {
      const invoicing::VendaNFe lida = invoicing::VendaDoAssistente();
      EXPECT_EQ(lida.TipoCalculo, invoicing::VendaNFe::Calculo::Industrializacao);
      EXPECT_FALSE(lida.STConsumo);
      EXPECT_FALSE(lida.SuspensaoICMS);
    }
    // Options changed ask for the calculation again.
    ASSERT_TRUE(Click(calculo->SpeedButton3)) << s.LastText();
    // The NF-e's ICMS totals are the calculation's boxes, written with a point.
    auto ponto = [](std::string t) {
      std::erase(t, '.');
      std::replace(t.begin(), t.end(), ',', '.');
      return t;
    };
    totais_icms = "<ICMSTot><vBC>" + ponto(calculo->Edit7->Text()) + "</vBC><vICMS>" +
                                    ponto(calculo->Edit8->Text()) + "</vICMS>";
    ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
    ASSERT_NE(w->Pagina("TVendasVencimentosForm1"), nullptr) << s.LastText();
    ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  }

  // The NF-e details page.
  void DetalhesPelaPagina(ScriptedDialogs& s, sales::entry::TVendas1Form1* w) {
    // The NF-e details page: freight, presence and payment chosen.
    ui::TForm* detalhes = w->Pagina("TVendasDetalhesNFeForm1");
    ASSERT_NE(detalhes, nullptr) << s.LastText();
    ASSERT_TRUE(detalhes->Visible());
    EXPECT_TRUE(ui::testing::WholeOnScreen(detalhes->Find<ui::TEdit>("Edit13")));  // "Ident. Comp. Est. - Inf. Doc. Legal"
    for (const auto& [caixa, escolha] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ComboBox3", "9-SEM FRETE"}, {"ComboBox4", "1-OPERAÇÃO PRESENCIAL"}, {"ComboBox5", "01-DINHEIRO"}}) {
      auto* c = detalhes->Find<ui::TComboBox>(caixa);
      ASSERT_TRUE(Alcancavel(*w, c)) << caixa;
      ASSERT_TRUE(Pick(c, escolha)) << caixa;
    }
    ASSERT_TRUE(Click(w->SpeedButton4)) << s.LastText();
  }

  // The NF-e issue page: built and authorised; its key and protocol.
  void EmissaoPelaPagina(ScriptedDialogs& s, sales::entry::TVendas1Form1* w, std::string& chave, std::string& protocolo) {
    // The NF-e issue page: the real page, wired to the wizard's buttons.
    auto* emissao = dynamic_cast<invoicing::TVendasWebServiceNFeForm1*>(w->Pagina("TVendasWebServiceNFeForm1"));
    ASSERT_NE(emissao, nullptr) << s.LastText() << " página " << vendas::VendaAtual.PaginaVenda << " "
                                << (w->Pagina("TVendasWebServiceNFeForm1") ? w->Pagina("TVendasWebServiceNFeForm1")->Name()
                                                                           : std::string("nenhuma"));
    ASSERT_TRUE(emissao->Visible());
    EXPECT_EQ(emissao->assistente.Concluir, w->SpeedButton5);
    EXPECT_FALSE(w->SpeedButton4->Enabled());
    EXPECT_FALSE(w->SpeedButton5->Enabled());
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{emissao->ComboBox1, emissao->Edit3, emissao->Edit4,
                                                                emissao->MemoResp})
      EXPECT_TRUE(Alcancavel(*w, c)) << c->Name();
    ASSERT_TRUE(Pick(emissao->ComboBox1, "1-NFE NORMAL"));
    ASSERT_TRUE(Alcancavel(*w, emissao->SpeedButton1));
    ASSERT_TRUE(Click(emissao->SpeedButton1)) << s.LastText();
    ASSERT_EQ(emissao->Edit3->Text().size(), 44u) << s.LastText();
    ASSERT_TRUE(Alcancavel(*w, emissao->SpeedButton3));
    ASSERT_TRUE(Click(emissao->SpeedButton3)) << s.LastText();
    ASSERT_EQ(emissao->StatusRetornoNFe, 100) << s.LastText();
    ASSERT_TRUE(w->SpeedButton5->Enabled()) << s.LastText();
    EXPECT_FALSE(w->SpeedButton1->Enabled());
    EXPECT_FALSE(w->SpeedButton3->Enabled());
    chave = emissao->Edit3->Text();
    protocolo = emissao->Edit4->Text();
  }

  // CONCLUIR with its prints and mail.
  void ConclusaoPeloAssistente(ScriptedDialogs& s, sales::entry::TVendas1Form1* w) {
    // CONCLUIR: the DANFE preview closed, the mail sent.
    // First the service-order menu (the setting was never chosen, so it is
    // offered): "OK" with no copy chosen prints nothing.
    s.Modal<sales::entry::TMenuVendasOrdemServicoForm1>([](sales::entry::TMenuVendasOrdemServicoForm1& m) { Click(m.BitBtn1); });
    s.Modal("frmPreview", [](ui::TForm& f) { f.Close(); });
    s.Modal<support::TEnviarEmailForm1>([](support::TEnviarEmailForm1& f) {
      EXPECT_EQ(f.ComboBox2->Text(), kEmailCliente);
      Click(f.BitBtn1);
    });
    ASSERT_TRUE(Click(w->SpeedButton5)) << s.LastText();
    ui::testing::Drain();
    s.ExpectAllUsed();
  }

  // The stored sale, its XML, DANFE and mail; copies for outside checks.
  void ConfereVendaGravada(ScriptedDialogs& s, const std::string& chave, const std::string& protocolo, const std::string& totais_icms) {
    // The stored sale, the authorised XML and the DANFE, as the headless road checks them.
    const int venda = NumeroVendaAtual;
    ASSERT_GT(venda, 0) << [&s] {
      std::string t;
      for (const auto& e : s.Log()) t += e.kind + ": " + e.title + ": " + e.text + "\n";
      return t;
    }();
    const std::string onde = " WHERE NumeroVenda = " + std::to_string(venda);
    EXPECT_EQ(Valor("SELECT Situacao FROM Vendas" + onde).ToText(), "NF");
    EXPECT_EQ(Valor("SELECT NumeroNFe FROM Vendas" + onde).ToInt64(), 1234);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VendasChaveProtNFe WHERE ChaveAcesso = '" + chave + "'").ToInt64(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM VendasItens" + onde).ToInt64(), 1);
    EXPECT_DOUBLE_EQ(Valor("SELECT QtdeAtual FROM CadProdutos WHERE CodProduto = 'P1'").ToDouble(), 8);
    EXPECT_TRUE(vendas::LerItensTMP(Local()).empty());
    const fs::path pasta =
        paths::Resolve("C:\\Quinvo\\XMLNFe\\" + std::to_string(CodEmpresaAtual) + "_XML_PDF_NFe\\2026\\3");
    const std::string xml = Ler(pasta / (chave + "-nfe.xml"));
    EXPECT_NE(xml.find("<nfeProc"), std::string::npos);
    EXPECT_NE(xml.find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
    EXPECT_NE(xml.find("<cProd>P1</cProd>"), std::string::npos);
    EXPECT_NE(xml.find("<CFOP>5102</CFOP>"), std::string::npos);
    EXPECT_NE(xml.find(totais_icms), std::string::npos) << totais_icms;
    const std::string pdf = Ler(pasta / "NFe1234.pdf");
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    const auto msgs = smtp_->Messages();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0]["attachments"].size(), 2u);
    const fs::path saida = Saida().parent_path() / "e2e_road";
    fs::remove_all(saida);
    fs::create_directories(saida);
    std::ofstream(saida / (chave + "-nfe.xml"), std::ios::binary) << xml;
    std::ofstream(saida / (chave + "-nfe.pdf"), std::ios::binary) << pdf;
  }
};

}  // namespace quinvo::sale_road
