// The incoming-invoice screen's views of the stored documents and the
// product linking screen.
#include "purchases/incoming/tests/nf_entrada_form_fixture.h"
#include "core/forms/overlay.h"
#include "purchases/incoming/forms/manifestacao_form.h"
#include "purchases/incoming/data/manifestation.h"
#include "nfe/component/fisc_nfe.h"
#include "platform/ui/application.h"
#include "platform/report/testing/page_reading.h"
#include "prints/danfe/fisc_nfe_danfe_rl.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::purchases {
namespace {

// The texts drawn on the pages and the pictures among them.
std::string Textos(const report::Document& d) {
  std::string s;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops)
      if (const auto* t = std::get_if<report::TextOp>(&op))
        for (const auto& l : t->lines) s += l + "\n";
  return s;
}
int Figuras(const report::Document& d) {
  int n = 0;
  for (const auto& p : d.pages)
    for (const auto& op : p.ops) n += std::holds_alternative<report::ImageOp>(op);
  return n;
}

TEST_F(NFEntradaFormTest, ViewButtonsShowTheStoredDocumentOrSayWhy) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-view");
  paths::SetRoot(raiz.Path());
  // The company's own logo is at hand: a supplier's DANFE must not carry it.
  const auto logo = paths::Resolve("C:\\Quinvo\\Imagens\\LogoEmpresa.png");
  std::filesystem::create_directories(logo.parent_path());
  {
    QImage img(120, 60, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(QString::fromStdString(logo.string())));
  }
  Empresa("CaminhoLogoDanfe = 'C:\\Quinvo\\Imagens\\LogoEmpresa.png', TipoDanfe = 'Paisagem', AlterarEscalaPadrao = 'Não'");
  setenv("QUINVO_CFG_SISTEMADFERECEBIDOS", "Rodape dos recebidos", 1);
  MesReferencia = 3;
  AnoReferencia = 2026;
  const NFeEntrada n = EntraAmostra();
  const auto c = LeCTeEntrada(testing::AmostraCTe());
  OpcoesEntradaCTe oc;
  oc.hoje = {2026, 3, 15};
  oc.pagaveis = false;
  ASSERT_EQ(GravarCTeEntradaXML(Conn(), 1, c, {9, "RAPIDO LTDA", "11.222.333/0001-81", ""}, oc).erro, "");
  Exec("UPDATE NFEntradas SET DataEntrada = '2026-03-12' WHERE NumeroNF = " + std::to_string(c.nCT));
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF, ChaveAcesso) "
       "VALUES (1, 7, 'SEM REGISTRO', 20, '2026-03-20', 5, '35260399888777000161550010000000201000000201')");
  Exec("INSERT INTO NFEntradas (CodEmpresa, CodFornecedor, Fornecedor, NumeroNF, DataEntrada, ValorNF) VALUES (1, 8, "
       "'MANUAL', 21, '2026-03-21', 5)");
  std::vector<std::string> paginas;
  TNFEntradaForm1::Navegador = [&](const std::string& url) { paginas.push_back(url); };
  Abre();
  auto vai = [&](int numero) {
    for (f->ZQuery1->First(); !f->ZQuery1->Eof(); f->ZQuery1->Next())
      if (f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64() == numero) return true;
    return false;
  };
  ASSERT_TRUE(vai(21));
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(s.LastText(), "Não é possível exibir o Documento Auxiliar deste DFe!");
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  EXPECT_EQ(s.LastText(), "Não é possível exibir o Documento Auxiliar deste DFe!");
  ASSERT_TRUE(vai(20));
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(s.LastText(), "XML não encontrado!");
  ASSERT_TRUE(t::Click(f->SpeedButton6));  // nothing found: the portal is not opened
  EXPECT_TRUE(paginas.empty());

  // The register's DANFE: the company's DANFE settings without its logo,
  // with the footer setting.
  ASSERT_TRUE(vai(4567));
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  ASSERT_EQ(previas.size(), 1u);
  EXPECT_EQ(Figuras(previas[0]), 0);
  EXPECT_NE(Textos(previas[0]).find("Rodape dos recebidos"), std::string::npos);
  EXPECT_NE(Textos(previas[0]).find("4.567"), std::string::npos);
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  ASSERT_EQ(paginas.size(), 1u);
  EXPECT_EQ(paginas[0],
            "https://www.nfe.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo=7PhJ+gAVw2g=");

  // A key known only as a CT-e: the DACTE with the settings of the screen.
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  m.FiscCTeDACTeRL1->Cancelada = true;  // left by an earlier print
  ASSERT_TRUE(vai(c.nCT));
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  ASSERT_EQ(previas.size(), 2u);
  EXPECT_EQ(Textos(previas[1]).find("CT-e CANCELADO"), std::string::npos);
  EXPECT_EQ(Figuras(previas[1]), 0);
  EXPECT_EQ(m.FiscCTeDACTeRL1->TipoDACTE, dfe::tiPaisagem);
  EXPECT_FALSE(m.FiscCTeDACTeRL1->AlterarEscalaPadrao);  // field 102 "Não"
  EXPECT_EQ(m.FiscCTeDACTeRL1->CasasDecimais().qCom(), 4);
  ASSERT_TRUE(t::Click(f->SpeedButton6));
  ASSERT_EQ(paginas.size(), 2u);
  EXPECT_NE(paginas[1].find("www.cte.fazenda.gov.br/portal/consultaRecaptcha.aspx?tipoConsulta=resumo&tipoConteudo="
                            "cktLvUUKqh0="),
            std::string::npos);

  // The consolidated list's supplier row: the banded DANFE set up by the
  // screen, landscape by field 50, still without the company's logo.
  auto st = MD_SQLite->FDConnection1->Prepare(
      "INSERT INTO NFEntradas (Tipo, CodFornecedor, NumeroNF, DataEntrada) VALUES ('F', 5, 4567, '2026-03-10')");
  st->Execute();
  f->QyConsolidada->Close();
  f->QyConsolidada->Open();
  f->QyConsolidada->First();
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  ASSERT_EQ(previas.size(), 3u);
  ASSERT_FALSE(previas[2].pages.empty());
  EXPECT_TRUE(previas[2].pages[0].Landscape());
  EXPECT_EQ(Figuras(previas[2]), 0);
  EXPECT_NE(Textos(previas[2]).find("Rodape dos recebidos"), std::string::npos);
  s.ExpectAllUsed();
  unsetenv("QUINVO_CFG_SISTEMADFERECEBIDOS");
  TNFEntradaForm1::Navegador = nullptr;
  paths::ResetRoot();
}

// The register's button reads the stored text by the record's number as
// well, the consolidated list's by its IdDFe alone; a text the component
// refuses reaches the error box; an empty consolidated list names no type.
TEST_F(NFEntradaFormTest, TheRegisterReadsTheXmlOfTheRecordsNumberAndARefusedTextReachesTheErrorBox) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-view-numero");
  paths::SetRoot(raiz.Path());
  MesReferencia = 3;
  AnoReferencia = 2026;
  const NFeEntrada n = EntraAmostra();
  Exec("UPDATE NFEntradasBaixadasXML SET NumeroNFe = 1");
  Abre();
  auto vai = [&] {
    for (f->ZQuery1->First(); !f->ZQuery1->Eof(); f->ZQuery1->Next())
      if (f->ZQuery1->FieldByName("NumeroNF")->AsVariant().ToInt64() == n.nNF) return true;
    return false;
  };
  ASSERT_TRUE(vai());
  ASSERT_TRUE(t::Click(f->SpeedButton4));
  EXPECT_EQ(s.LastText(), "XML não encontrado!");
  auto st = MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas");
  st->Execute();
  st = MD_SQLite->FDConnection1->Prepare(
      "INSERT INTO NFEntradas (Tipo, CodFornecedor, NumeroNF, DataEntrada) VALUES ('F', 5, ?, '2026-03-10')");
  st->Bind(0, db::Value(n.nNF));
  st->Execute();
  f->QyConsolidada->Close();
  f->QyConsolidada->Open();
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  EXPECT_EQ(previas.size(), 1u);

  Exec("UPDATE NFEntradasBaixadasXML SET NumeroNFe = " + std::to_string(n.nNF) +
       ", XML = '<!DOCTYPE x><NFe></NFe>'");
  ASSERT_TRUE(vai());
  t::Click(f->SpeedButton4);
  EXPECT_EQ(s.Texts("error").size(), 1u) << s.LastText();

  st = MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas");
  st->Execute();
  f->QyConsolidada->Close();
  f->QyConsolidada->Open();
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  EXPECT_EQ(s.LastText(), "Não é possível exibir o Documento Auxiliar deste DFe!");
  s.ExpectAllUsed();
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::purchases

namespace quinvo::purchases {
namespace {

// F4 on the manifestation section prints the month's NF-e list under the
// company as the main window's label names it.
TEST_F(NFEntradaFormTest, F4OnTheManifestationPrintsTheListUnderTheCompanyLabel) {
  ScriptedDialogs s;
  Empresa("RazaoSocial = 'QUINVO INDUSTRIA LTDA', NomeFantasia = 'QUINVO'");
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, chNFe, xNome, dhEmi, MDCiencia, MDConfirma, "
       "MDDesconhece, MDOpNaoRealizada) VALUES (1, 1, 321, '35250311222333000181550010000003211000003210', "
       "'FORNECEDOR ALFA', '2025-03-10 00:00:00', false, false, false, false)");
  MesReferencia = 3;
  AnoReferencia = 2025;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton11));
  std::string texto;
  s.Modal<report::TPreviewForm>([&texto](report::TPreviewForm& p) {
    texto = report::testing::DocumentTexts(p.Doc());
    p.Close();
  });
  t::Key(f, VK_F4);
  EXPECT_NE(texto.find("Empresa: QUINVO INDUSTRIA LTDA | QUINVO"), std::string::npos) << texto;
  EXPECT_NE(texto.find("FORNECEDOR ALFA"), std::string::npos) << texto;
  // Its own close releases the screen: with the page area still hidden the
  // keys find no screen and do nothing (an unscripted dialog would fail the
  // test); back on the register's section its keys work again.
  ASSERT_NE(ManifestacaoDFeForm1, nullptr);
  t::CloseForm(ManifestacaoDFeForm1);
  t::Drain();
  EXPECT_EQ(ManifestacaoDFeForm1, nullptr);
  t::Key(f, VK_F4);
  t::Key(f, VK_F9);
  ASSERT_TRUE(t::Click(f->SpeedButton8));
  bool menu = false;
  s.Modal<TMenuRelatNFEntradasForm1>([&menu](TMenuRelatNFEntradasForm1& m) {
    menu = true;
    m.Close();
  });
  t::Key(f, VK_F4);
  EXPECT_TRUE(menu);
  s.ExpectAllUsed();
}

// F8 on the manifestation's NF-e list: the month typed in the dialog, the
// list of that month with its counts, legends and captions.
TEST_F(NFEntradaFormTest, F8OnTheManifestationReloadsTheListOfTheTypedMonth) {
  ScriptedDialogs s;
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, chNFe, xNome, dhEmi, MDCiencia, MDConfirma, "
       "MDDesconhece, MDOpNaoRealizada) VALUES (1, 1, 321, '35250111222333000181550010000003211000003210', "
       "'FORNECEDOR ALFA', '2025-01-10 00:00:00', true, true, false, false)");
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, chNFe, xNome, dhEmi, MDCiencia, MDConfirma, "
       "MDDesconhece, MDOpNaoRealizada) VALUES (1, 2, 322, '35250111222333000181550010000003221000003220', "
       "'FORNECEDOR BETA', '2025-01-20 00:00:00', true, false, false, false)");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton11));
  auto* m = f->Find<TManifestacaoDFeForm1>("ManifestacaoDFeForm1");
  ASSERT_NE(m, nullptr);
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "1");
    t::Type(d.Edit2, "2025");
    d.Close();  // closed without OK: the boxes are read all the same
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_EQ(m->QyNFe->RecordCount(), 2);
  EXPECT_EQ(m->LabelCiencia->Caption(), "Ciência da Op.: 2");
  EXPECT_EQ(m->LabelConfirma->Caption(), "Confirmação da Op.: 1");
  EXPECT_EQ(m->LabelMesNFe->Caption(), "REFERENTE AO MÊS 1/2025");
  EXPECT_EQ(m->LabelQtdeNFe->Caption(), "Quantidade de Notas Consultadas: 2");
  // One box left empty: the working month stays.
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "3");
    d.Close();
  });
  t::Key(f, VK_F8);
  EXPECT_EQ(MesReferencia, 1);
  s.ExpectAllUsed();
}

// F6 on the manifestation's NF-e list: each export under its own wait
// window, both freed before the message.
TEST_F(NFEntradaFormTest, F6OnTheManifestationExportsUnderTheWaitWindow) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-manifest-export");
  paths::SetRoot(raiz.Path());
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, chNFe, CNPJCPF, xNome, dhEmi) VALUES (1, 1, 321, "
       "'35250311222333000181550010000003211000003210', '11222333000181', 'FORNECEDOR ALFA', '2025-03-10 00:00:00')");
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton11));
  t::Key(f, VK_F6);
  EXPECT_EQ(s.Texts("wait").size(), 2u);
  EXPECT_EQ(core::MensagemEsperaForm1, nullptr);
  EXPECT_TRUE(s.Shown("Arquivo ManifestacaoDFe_3_2025.csv criado com sucesso na pasta C:\\Quinvo\\TXT\n\nArquivo "
                      "ManifestacaoDFe_3_2025.xlsx criado com sucesso na pasta C:\\Quinvo\\XLS"))
      << s.LastText();
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\TXT\\ManifestacaoDFe_3_2025.csv")));
  s.ExpectAllUsed();
  paths::ResetRoot();
}

// F9 on the manifestation section opens the product screen over the second
// translucent overlay, of the form's size, freed when the screen closes; the
// main overlay is not touched.
TEST_F(NFEntradaFormTest, F9OpensTheProductScreenOverAnOverlay) {
  ScriptedDialogs s;
  Abre();
  ASSERT_TRUE(t::Click(f->SpeedButton11));
  bool com_sobreposicao = false, principal_durante = true;
  int opacidade = 0, largura = 0, altura = 0;
  s.Modal<TManifestacaoProdForm1>([&](TManifestacaoProdForm1& p) {
    com_sobreposicao = core::Transparencia1Form1 != nullptr;
    principal_durante = core::TransparenciaForm1 != nullptr;
    if (com_sobreposicao) {
      opacidade = core::Transparencia1Form1->AlphaBlendValue();
      largura = core::Transparencia1Form1->Width();
      altura = core::Transparencia1Form1->Height();
    }
    p.Close();
  });
  t::Key(f, VK_F9);
  EXPECT_TRUE(com_sobreposicao);
  EXPECT_FALSE(principal_durante);
  EXPECT_EQ(opacidade, 90);
  EXPECT_EQ(largura, f->Width());
  EXPECT_EQ(altura, f->Height());
  EXPECT_EQ(core::Transparencia1Form1, nullptr);
  s.ExpectAllUsed();
}

TEST_F(NFEntradaFormTest, ProductLinkingScreenLinksAndEntersStock) {
  ScriptedDialogs s;
  MesReferencia = 3;
  AnoReferencia = 2026;
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi) VALUES (1, 4, 900, "
       "'99888777000161', 'ACME', '2026-03-05 00:00:00')");
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('01', 'FIXACAO')");
  Exec("INSERT INTO CadProdutos (IdProduto, CodGrupo, CodProduto, Descricao, QtdeAtual) VALUES (77, '01', '000123', "
       "'PARAFUSO', 10)");
  Exec("INSERT INTO ManifestacaoProd (CodEmpresa, idDFe, CodProdutoFornec, Descricao, Quantidade, VlUnitProd, "
       "EntrouEst, CodGrupo, CodProduto) VALUES (1, 4, 'AB-12', 'PARAFUSO', 3, 10, 'N', '', '')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  ASSERT_EQ(p.ZQyManifestacaoProd->RecordCount(), 1);
  // Without a product: refused.
  ASSERT_TRUE(t::Click(p.SpeedButton1));
  EXPECT_EQ(s.LastText(), "É necessário selecionar o grupo e o produto!");
  // A group set by the program reloads nothing: only the user's choice in
  // the focused lookup does.
  ASSERT_TRUE(t::FocusTo(p.CheckBox1));
  p.DBLookupComboBox1->SetKeyValue(db::Value("01"));
  p.DBLookupComboBox1->OnClick(nullptr);
  EXPECT_FALSE(p.ZQuery2->Active());
  ASSERT_TRUE(t::FocusTo(p.DBLookupComboBox1));
  p.DBLookupComboBox1->UserSelect(0);
  ASSERT_TRUE(p.ZQuery2->Active());
  ASSERT_TRUE(t::FocusTo(p.DBLookupComboBox2));
  p.DBLookupComboBox2->UserSelect(0);
  EXPECT_EQ(p.Label4->Caption(), "PARAFUSO");
  ASSERT_TRUE(t::Click(p.SpeedButton1));
  EXPECT_EQ(Value("SELECT CodGrupo, CodProduto FROM ManifestacaoProd"), "01|000123");
  const auto dir = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(t::Grab(&p, (dir / "ManifestacaoProdForm1.png").string()));
  ASSERT_TRUE(t::Click(p.SpeedButton3));
  ASSERT_TRUE(t::Click(p.SpeedButton3));  // twice: once in stock
  EXPECT_EQ(Value("SELECT QtdeAtual FROM CadProdutos"), "13");
  EXPECT_EQ(Value("SELECT EntrouEst FROM ManifestacaoProd"), "S");
  ASSERT_TRUE(t::Click(p.SpeedButton4));
  EXPECT_EQ(s.LastText(), kJaNoEstoque);
  t::CloseForm(&p);
}

// Without a received NF-e of the month "Assoc. Prod." still reports its end
// and "Gravar" still clears its options.
TEST_F(NFEntradaFormTest, ProductLinkingScreenWithoutADocumentEndsAsUsual) {
  ScriptedDialogs s;
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  ASSERT_TRUE(t::Click(p.SpeedButton7));
  EXPECT_EQ(s.LastText(), "Associação realizada com sucesso!");
  p.RadioButton1->SetChecked(true);
  p.CheckBox3->SetChecked(true);
  ASSERT_TRUE(t::Click(p.SpeedButton3));
  EXPECT_FALSE(p.RadioButton1->Checked());
  EXPECT_FALSE(p.CheckBox3->Checked());
  t::CloseForm(&p);
}

// The lookups come from the group and supplier registries: a failure opening
// either reaches the error box, and the screen does not go on with an empty
// lookup.
TEST(ProductLinkingScreenLookups, AFailureOpeningThemReachesTheErrorBox) {
  struct Caso {
    const char* falta;
    std::function<tabledata::BancoTeste*()> banco;
  };
  const Caso casos[] = {
      {"CADGRUPOS",
       [] { return new tabledata::BancoTeste(
             {"CadFornecedores", "NFEntradasBaixadas", "ManifestacaoProd", "Customizacao", "CadEmpresas"}); }},
      {"CADFORNECEDORES",
       [] { return new tabledata::BancoTeste(
             {"CadGrupos", "NFEntradasBaixadas", "ManifestacaoProd", "Customizacao", "CadEmpresas"}); }},
  };
  for (const Caso& k : casos) {
    std::unique_ptr<tabledata::BancoTeste> banco(k.banco());
    ScriptedDialogs s;
    TManifestacaoProdForm1 p(nullptr);
    EXPECT_FALSE(ui::Dispatch([&] { p.Show(); })) << k.falta;
    const auto erros = s.Texts("error");
    ASSERT_EQ(erros.size(), 1u) << k.falta << ": " << s.LastText();
    EXPECT_NE(erros[0].find(k.falta), std::string::npos) << erros[0];
    EXPECT_TRUE(s.Texts("message").empty()) << k.falta;
    t::CloseForm(&p);
  }
}

TEST_F(NFEntradaFormTest, ProductLinkingScreenTheWheelMovesTheFocusedLookupOnly) {
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('01', 'FIXACAO')");
  Exec("INSERT INTO CadGrupos (CodGrupo, Grupo) VALUES ('02', 'TINTAS')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  TDBLookupComboBox* grupos = p.DBLookupComboBox1;
  ASSERT_EQ(grupos->Items().Count(), 2);
  grupos->UserSelect(0);
  // Without the focus nothing moves, over the lookup or over the form.
  ASSERT_TRUE(t::FocusTo(p.CheckBox1));
  t::Wheel(grupos, -1);
  t::Wheel(&p, -1);
  EXPECT_EQ(grupos->ItemIndex(), 0);
  // Focused: down over the lookup, past the last row it stays; up over the form comes back.
  ASSERT_TRUE(t::FocusTo(grupos));
  t::Wheel(grupos, -2);
  EXPECT_EQ(grupos->ItemIndex(), 1);
  EXPECT_EQ(grupos->KeyValue().ToText(), "02");
  t::Wheel(&p, 1);
  EXPECT_EQ(grupos->ItemIndex(), 0);
  t::CloseForm(&p);
}

TEST_F(NFEntradaFormTest, ProductLinkingScreenFiltersBySupplierAndImportsTheItemsOfTheXml) {
  ScriptedDialogs s;
  MesReferencia = 3;
  AnoReferencia = 2026;
  const std::string xml = testing::AmostraNFe();
  const NFeEntrada n = LeNFeEntrada(xml);
  const auto arquivo = Output("incoming") / "produtos_xml" / (n.chave + "-nfe.xml");
  std::filesystem::create_directories(arquivo.parent_path());
  {
    std::ofstream out(arquivo, std::ios::binary);
    out << xml;
  }
  Exec("INSERT INTO CadFornecedores (CodFornecedor, Nome, Tipo, CNPJ) VALUES (5, 'ACME', 'J', '99.888.777/0001-61')");
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi, chNFe) VALUES (1, 4, 900, "
       "'99888777000161', 'ACME', '2026-03-05 00:00:00', '" + n.chave + "')");
  Exec("INSERT INTO NFEntradasBaixadas (CodEmpresa, idDFe, NumeroNFe, CNPJCPF, xNome, dhEmi) VALUES (1, 5, 901, "
       "'11222333000181', 'OUTRO', '2026-02-05 00:00:00')");
  TManifestacaoProdForm1 p(nullptr);
  p.Show();
  ASSERT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 1);
  // The supplier's label, then its documents of the month typed in the dialog.
  ASSERT_TRUE(t::FocusTo(p.DBLookupComboBox3));
  p.DBLookupComboBox3->UserSelect(0);
  EXPECT_EQ(p.Label6->Caption(), "CNPJ: 99.888.777/0001-61");
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "2");
    t::Type(d.Edit2, "2026");
    d.OK();
  });
  ASSERT_TRUE(t::Click(p.SpeedButton5));
  EXPECT_EQ(MesReferencia, 2);
  EXPECT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 0);  // February holds another supplier's document
  s.Modal<TAlterarDataForm1>([](TAlterarDataForm1& d) {
    t::Type(d.Edit1, "3");
    t::Type(d.Edit2, "2026");
    d.OK();
  });
  ASSERT_TRUE(t::Click(p.SpeedButton5));
  ASSERT_EQ(p.ZQyNFEntradasBaixadas->RecordCount(), 1);
  // Its items from the file.
  s.OpenFile(arquivo.string());
  ASSERT_TRUE(t::Click(p.SpeedButton2));
  EXPECT_EQ(p.ZQyManifestacaoProd->RecordCount(), static_cast<int>(n.itens.size()));
  EXPECT_EQ(Count("ManifestacaoProd", "idDFe = 4 and EntrouEst = 'N'"), static_cast<int>(n.itens.size()));
  // Read through the fiscal data module's list, left empty afterwards.
  EXPECT_EQ(CriaMD_Comum(nullptr)->FiscNFe1->NotasFiscais().Count(), 0);
  // Another station deletes the document, which the screen still lists: its
  // products are refused, since they would belong to no record.
  // (The chosen file lies outside the company's folder, so it stays.)
  ASSERT_TRUE(ExcluirDocumentoBaixado(Conn(), 1, n.chave, paths::Resolve(PastaXMLNFe + "1_XML_Fornecedores").string(),
                                      false));
  s.OpenFile(arquivo.string());
  ASSERT_TRUE(t::Click(p.SpeedButton2));
  EXPECT_TRUE(s.Shown("A NF-e selecionada foi excluída! Os produtos não foram importados.")) << s.LastText();
  EXPECT_EQ(Count("ManifestacaoProd", "idDFe = 4"), 0);
  s.ExpectAllUsed();
  t::CloseForm(&p);
}

TEST_F(NFEntradaFormTest, ViewOfAnOwnEntryNFeFromTheOutgoingFiles) {
  ScriptedDialogs s;
  db::testing::TempFolder raiz("quinvo-incoming-own");
  paths::SetRoot(raiz.Path());
  // Monthly folders; the NF-e and the correction letter at their own scales.
  Empresa("SepararMensal = 'SIM', AlterarEscalaPadrao = 'Sim', AlterarEscalaPadraoCCe = 'Não', "
          "NovaEscalaImpNFe = 'Escala por Monitor', NovaEscalaImpCCe = '96 Pixels Padrão'");
  ui::Screen->SetPixelsPerInchOverride(120);
  const std::string xml = testing::AmostraNFe();
  const std::string chave = LeNFeEntrada(xml).chave;
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (70, '" + chave +
       "', '135250000000001')");
  Exec("INSERT INTO VendasChaveProtNFe (NumeroVenda, ChaveAcesso, Protocolo) VALUES (71, '" + chave + "', '')");
  auto insere = [&](const std::string& tabela, int venda, const std::string& texto) {
    auto st = Conn().Prepare("INSERT INTO " + tabela + " (NumeroVenda, XML) VALUES (?, ?)");
    st->Bind(0, db::Value(venda));
    st->Bind(1, db::Value(texto));
    st->Execute();
  };
  insere("VendasXMLNFe", 70, xml);
  // Its correction letter, sequence 2, as the authority returned it.
  const std::string cce =
      "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><evento versao=\"1.00\">"
      "<infEvento Id=\"ID110110" + chave + "02\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>11222333000181</CNPJ>"
      "<chNFe>" + chave + "</chNFe><dhEvento>2025-03-21T10:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
      "<nSeqEvento>2</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\"><descEvento>Carta de "
      "Correcao</descEvento><xCorrecao>Peso bruto correto: 12 kg</xCorrecao><xCondUso>A Carta de Correcao e "
      "disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N</xCondUso></detEvento></infEvento></evento>"
      "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao>"
      "<cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" + chave + "</chNFe><tpEvento>110110"
      "</tpEvento><nSeqEvento>2</nSeqEvento><dhRegEvento>2025-03-21T10:00:05-03:00</dhRegEvento><nProt>"
      "135250000000009</nProt></infEvento></retEvento></procEventoNFe>";
  insere("VendasXMLNFeCCe", 70, cce);
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (70, 1)");
  Exec("INSERT INTO VendasCCe (NumeroVenda, SeqEvento) VALUES (70, 2)");
  Abre();
  auto linha = [&](const char* tipo, int venda) {
    auto st = MD_SQLite->FDConnection1->Prepare("DELETE FROM NFEntradas");
    st->Execute();
    st = MD_SQLite->FDConnection1->Prepare(
        "INSERT INTO NFEntradas (Tipo, CodFornecedor, NumeroNF, NumeroVenda, DataEntrada, TipoNF) VALUES (?, 0, 4567, "
        "?, '2026-03-20', 1)");
    st->Bind(0, db::Value(tipo));
    st->Bind(1, db::Value(venda));
    st->Execute();
    f->QyConsolidada->Close();
    f->QyConsolidada->Open();
    f->QyConsolidada->First();
  };
  struct Caso {
    const char* tipo;
    int venda;
    const char* mensagem;  // empty: shown
  };
  // Without an authorised key the register keeps its month, and a wait
  // window left open goes before the message.
  MesReferencia = 1;
  for (const Caso& k : {Caso{"X", 70, "Não é possível exibir o Documento Auxiliar deste DFe!"},
                        Caso{"P", 71, "XML não encontrado!"},  // not authorised
                        Caso{"P", 99, "XML não encontrado!"}}) {
    linha(k.tipo, k.venda);
    if (std::string(k.tipo) == "P") new core::TMensagemEsperaForm1(nullptr);
    ASSERT_TRUE(t::Click(f->SpeedButton12));
    EXPECT_EQ(s.LastText(), k.mensagem) << k.tipo << k.venda;
    if (std::string(k.tipo) == "P") EXPECT_EQ(core::MensagemEsperaForm1, nullptr) << k.venda;
  }
  EXPECT_EQ(MesReferencia, 1);
  EXPECT_TRUE(previas.empty());
  MesReferencia = 1;
  linha("P", 70);
  Previa(s);  // the DANFE
  Previa(s);  // the correction letter
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  // The NF-e restored under the entry's month (its issue month), then its
  // latest letter; the register moves to that month.
  EXPECT_TRUE(std::filesystem::exists(paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3\\" + chave + "-nfe.xml")));
  ASSERT_EQ(previas.size(), 2u);
  EXPECT_NE(Textos(previas[1]).find("Peso bruto correto: 12 kg"), std::string::npos) << Textos(previas[1]);
  // Both PDFs under the names of the register.
  const auto mes = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\3");
  EXPECT_TRUE(std::filesystem::exists(mes / "NFe4567.pdf"));
  EXPECT_TRUE(std::filesystem::exists(mes / "CCe4567.pdf"));
  // The letter went through the banded DANFE with the letters' scale.
  TMD_Comum& m = *CriaMD_Comum(nullptr);
  EXPECT_EQ(m.FiscNFe1->DANFE(), static_cast<nfe::IFiscNFeDANFe*>(m.FiscNFeDANFeRL1));
  EXPECT_FALSE(m.FiscNFeDANFeRL1->AlterarEscalaPadrao);  // field 103 "Não"
  EXPECT_EQ(m.FiscNFeDANFeRL1->NovaEscala, 96);          // field 116 "96 Pixels Padrão"
  ui::Screen->SetPixelsPerInchOverride(0);
  s.ExpectAllUsed();
  EXPECT_EQ(MesReferencia, 3);
  EXPECT_EQ(AnoReferencia, 2026);
  // Entered in April, the document's folder is April's; the writer files
  // the PDF under the issue month, where it keeps the key's name.
  auto st = MD_SQLite->FDConnection1->Prepare("UPDATE NFEntradas SET DataEntrada = '2026-04-02'");
  st->Execute();
  f->QyConsolidada->Close();
  f->QyConsolidada->Open();
  f->QyConsolidada->First();
  Previa(s);
  Previa(s);
  ASSERT_TRUE(t::Click(f->SpeedButton12));
  const auto abril = paths::Resolve("C:\\Quinvo\\XMLNFe\\1_XML_PDF_NFe\\2026\\4");
  EXPECT_TRUE(std::filesystem::exists(abril / (chave + "-nfe.xml")));
  EXPECT_NE(PastaXMLDocumento.find("1_XML_PDF_NFe\\2026\\4"), std::string::npos) << PastaXMLDocumento;
  EXPECT_FALSE(std::filesystem::exists(abril / "NFe4567.pdf"));
  EXPECT_TRUE(std::filesystem::exists(mes / (chave + "-nfe.pdf")));
  // The letter's PDF, written there too, is not fetched into April's folder.
  EXPECT_FALSE(std::filesystem::exists(abril / "CCe4567.pdf"));
  s.ExpectAllUsed();
  EXPECT_EQ(MesReferencia, 4);
  paths::ResetRoot();
}

}  // namespace
}  // namespace quinvo::purchases
