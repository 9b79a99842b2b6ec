// The NFS-e cancellation screen with a provider that answers as told: the
// checks before asking, a confirmed cancellation that removes the sale's
// receivables (1234A to 1234C, not 1234L) and marks it "CNFSE", and a
// refusal that changes nothing.
// The NFS-e helpers come before the window toolkit (see md_comum.h).
#include "invoicing/operations/nfse/tests/screen_fixture.h"

#include "platform/base/convert.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "core/system/globals.h"
#include "core/tabledata/testing/test_database.h"
#include "fiscal_module/forms/md_comum.h"
#include "invoicing/operations/nfse/forms/cancelar_nf_serv_form.h"
#include "invoicing/operations/nfse/nfse_nacional.h"
#include "invoicing/operations/nfse/tests/dps_samples.h"
#include "prints/templates/fisc_nfsex_danfse_fr.h"
#include "platform/net/testing/mock_server.h"
#include "platform/os/paths.h"
#include "platform/report/testing/pdf_tools.h"
#include "platform/ui/testing/helpers.h"
#include "platform/ui/testing/scripted_dialogs.h"
#include "registries/common/sql_rows.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::invoicing::operations {
namespace {

namespace fs = std::filesystem;
using nfse::testing::TProvedorFalso;
using ui::testing::ScriptedDialogs;

using test::Saida;

class CancelamentoNFSe : public test::TelaNFSe {
 protected:
  void SetUp() override {
    Abrir(Saida("fiscal-ops/root"), {"Vendas", "VendasNFSe", "CadClientes", "CadEmpresasNFSeNacional", "ContaCorrente",
                                     "ContaCorrenteDoc", "CtrlPedidos", "ComissaoVend", "CtrlFaturamento"});
    std::vector<std::string> f(116);
    f[7] = "SP";
    f[10] = "3550308";
    f[55] = "1";
    f[57] = "2 - HOMOLOGAÇÃO";
    f[74] = "PREFEITURA DE TESTE";
    f[86] = "1";
    for (size_t i = 0; i < f.size(); ++i) TextoEmpresa += (i ? "|" : "") + f[i];
    LigarProvedorFalso();
    // NFS-e 1234 of a sale with three installments and an entry of another document.
    auto r = registries::sql::First(Conn(),
                                    "INSERT INTO Vendas (CodEmpresa, NumeroNFSe, NumeroCli, TotalGeral, Situacao, "
                                    "DataEmissao) VALUES (1, 1234, 10, 1000, 'NFSE', ?) RETURNING NumeroVenda",
                                    {Date{2026, 3, 10}});
    venda_ = registries::sql::Int((*r)[0]);
    Exec("INSERT INTO VendasNFSe (NumeroVenda, NumeroRPS, LoteRPS, CodVerificacaoRPS, CodigoServ) "
         "VALUES (?, 5, '77', 'ABCD1234', '01.01')",
         {venda_});
    Exec("INSERT INTO CadClientes (CodCliente, Nome, CodMunicipio_NF, CPF_CNPJ) VALUES (10, 'TOMADOR', 3550308, "
         "'99.888.777/0001-66')");
    int lanc = 1;
    for (const char* doc : {"1234A", "1234B", "1234C", "1234L"}) {
      Exec("INSERT INTO ContaCorrente (NumLancamento, CodEmpresa, NumDocumento) VALUES (?, 1, ?)", {lanc, doc});
      Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, NumDocumento) VALUES (?, 1, ?)", {lanc, doc});
      ++lanc;
    }
    Exec("INSERT INTO CtrlPedidos (NumeroVenda, CodEmpresa) VALUES (?, 1)", {venda_});
    Exec("INSERT INTO ComissaoVend (NumeroVenda, CodVendedor) VALUES (?, 1)", {venda_});
    Exec("INSERT INTO CtrlFaturamento (NumeroVenda, NumeroCli, CodEmpresa, ValorFat) VALUES (?, 10, 1, 1000)", {venda_});
    fs::create_directories(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe");
    std::ofstream(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe" / "1234-nfse.xml") << "<Nfse><Numero>1234</Numero></Nfse>";
  }
  db::Connection& Conn() { return banco_->Conexao(); }
  void Exec(const std::string& sql, std::initializer_list<db::Value> v = {}) { registries::sql::Run(Conn(), sql, v); }
  std::string Texto(const std::string& sql) {
    auto r = registries::sql::First(Conn(), sql);
    return r && !(*r)[0].IsNull() ? registries::sql::Text((*r)[0]) : std::string();
  }
  std::unique_ptr<TCancelarNFServForm1> Tela() {
    auto f = std::make_unique<TCancelarNFServForm1>(nullptr, &Conn());
    f->Show();
    f->Edit1->SetText("1234");
    f->Edit1Exit();
    return f;
  }
  // "Cancelar" with code and reason filled, the template printer linked to
  // the component previewing a cancelled note.
  std::unique_ptr<TCancelarNFServForm1> Cancelar(ScriptedDialogs& s) {
    fs::create_directories(raiz_ / "NFSe");
    std::ofstream(raiz_ / "NFSe" / "DANFSE.fr3") << "";
    s.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
    auto f = Tela();
    f->ComboBox1->SetText("1-ERRO DE EMISSÃO");
    f->Edit3->SetText("SERVICO NAO PRESTADO");
    f->BitBtn1Click();
    return f;
  }
  int venda_ = 0;
};

TEST_F(CancelamentoNFSe, ASaoPauloCompanyNeedsNumberAndReasonOnly) {
  ScriptedDialogs s;
  auto f = Tela();
  EXPECT_EQ(f->PanelBlue->Caption(), " Cancelar Nota Fiscal da Prefeitura");
  EXPECT_FALSE(f->BitBtn1->Enabled());
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText(), "É necessário preencher o número da nota fiscal e o motivo do cancelamento!");
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  EXPECT_TRUE(f->BitBtn1->Enabled()) << "the code may stay empty";
  f->Edit1->SetText("999");
  f->Edit1Exit();
  EXPECT_EQ(s.LastText(), "Não existe nenhuma nota fiscal de serviço com este número!");
  EXPECT_EQ(f->Edit1->Text(), "");
  // The box takes any text; a number that is none stops with the
  // converter's error.
  f->Edit1->SetText("12A");
  EXPECT_EQ(f->Edit1->Text(), "12A");
  std::string erro;
  try {
    f->Edit1Exit();
  } catch (const std::exception& e) {
    erro = e.what();
  }
  std::string esperado;
  try {
    convert::ParseInteger("12A");
  } catch (const std::exception& e) {
    esperado = e.what();
  }
  EXPECT_FALSE(erro.empty());
  EXPECT_EQ(erro, esperado);
  const fs::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(f.get(), (telas / "CancelarNFServForm1.png").string()));
}

TEST_F(CancelamentoNFSe, AConfirmedCancellationRemovesTheReceivablesOfItsSale) {
  nfse::TInfCancelamento pedido;
  TProvedorFalso::aoCancelar = [&pedido](nfse::IFiscNFSeX& o) {
    pedido = o.WebService().CancelaNFSe.InfCancelamento();
    o.WebService().CancelaNFSe.Sucesso = true;
  };
  ScriptedDialogs s;
  auto f = Cancelar(s);
  s.ExpectAllUsed();
  ASSERT_FALSE(TProvedorFalso::chamadas.empty());
  EXPECT_EQ(TProvedorFalso::chamadas[0], "CancelaNFSe");
  EXPECT_EQ(pedido.NumeroNFSe, "1234");
  EXPECT_EQ(pedido.CodCancelamento, "1-ERRO DE EMISSÃO");
  EXPECT_EQ(pedido.NumeroRps, 5);
  EXPECT_EQ(pedido.CodVerificacao, "ABCD1234");
  EXPECT_EQ(pedido.CodMunicipio, 3550308);
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas"), "CNFSE");
  EXPECT_EQ(Texto("SELECT LIST(TRIM(NumDocumento)) FROM ContaCorrente"), "1234L");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrenteDoc"), "1");
  for (const char* t : {"CtrlPedidos", "ComissaoVend", "CtrlFaturamento"})
    EXPECT_EQ(Texto(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
  // One print of the note marked cancelled, no empty one.
  const fs::path pdf = raiz_ / "XMLNFe" / "1_XML_PDF_NFSe" / "1234-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << s.LastText();
  for (const auto& e : s.Log())
    if (e.kind == "message") EXPECT_EQ(e.text, "Nota Fiscal cancelada com sucesso!");
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("NFS-e CANCELADA"), std::string::npos) << texto;
  EXPECT_NE(texto.find("1234"), std::string::npos) << texto;
  fs::copy_file(pdf, Saida("fiscal-ops/nfse") / "1234-nfse-cancelada.pdf", fs::copy_options::overwrite_existing);
  EXPECT_NE(texto.find("PREFEITURA DE TESTE"), std::string::npos) << texto;
  EXPECT_EQ(MD_Comum->FiscNFSeX1->NotasFiscais().Count(), 1);
  EXPECT_EQ(f->Edit1->Text(), "");
  // The form is ready for the next note: "Cancelar" enabled again.
  EXPECT_TRUE(f->BitBtn1->Enabled());
}

// Field 51 "Sim" expands the logo over the city-hall area of the cancelled
// note's PDF (the city-hall text gives way), as on the print.
TEST_F(CancelamentoNFSe, TheCancelledNotesPdfFollowsTheExpandedLogoSetting) {
  TextoEmpresa.clear();
  std::vector<std::string> f(116);
  f[7] = "SP", f[10] = "3550308", f[55] = "1", f[57] = "2 - HOMOLOGAÇÃO", f[86] = "1";
  f[50] = "Sim", f[74] = "PREFEITURA DE TESTE";
  for (size_t i = 0; i < f.size(); ++i) TextoEmpresa += (i ? "|" : "") + f[i];
  TProvedorFalso::aoCancelar = [](nfse::IFiscNFSeX& o) { o.WebService().CancelaNFSe.Sucesso = true; };
  ScriptedDialogs s;
  auto tela = Cancelar(s);
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  const fs::path pdf = raiz_ / "XMLNFe" / "1_XML_PDF_NFSe" / "1234-nfse.pdf";
  ASSERT_TRUE(fs::exists(pdf)) << s.LastText();
  const std::string texto = report::testing::PdfText(pdf.string());
  EXPECT_NE(texto.find("NFS-e CANCELADA"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("PREFEITURA DE TESTE"), std::string::npos) << texto;
}

// The entries removed are the number as typed followed by the letter: a
// number typed with leading zeros removes its own entries, not those of the
// same number written without them.
TEST_F(CancelamentoNFSe, TheEntriesRemovedAreTheTypedNumberWithItsLetters) {
  Exec("INSERT INTO ContaCorrente (NumLancamento, CodEmpresa, NumDocumento) VALUES (10, 1, '01234A')");
  Exec("INSERT INTO ContaCorrenteDoc (NumLancamento, CodEmpresa, NumDocumento) VALUES (10, 1, '01234A')");
  fs::copy_file(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe" / "1234-nfse.xml",
                raiz_ / "XMLNFe" / "1_XML_PDF_NFSe" / "01234-nfse.xml");
  TProvedorFalso::aoCancelar = [](nfse::IFiscNFSeX& o) { o.WebService().CancelaNFSe.Sucesso = true; };
  ScriptedDialogs s;
  fs::create_directories(raiz_ / "NFSe");
  std::ofstream(raiz_ / "NFSe" / "DANFSE.fr3") << "";
  s.Modal("frmPreview", [](ui::TForm& p) { p.Close(); });
  auto f = std::make_unique<TCancelarNFServForm1>(nullptr, &Conn());
  f->Show();
  f->Edit1->SetText("01234");
  f->Edit1Exit();
  f->ComboBox1->SetText("1-ERRO DE EMISSÃO");
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  f->BitBtn1Click();
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrente WHERE NumDocumento = '01234A'"), "0");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrenteDoc WHERE NumLancamento = 10"), "0");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrente"), "4");
}

TEST_F(CancelamentoNFSe, ARefusalChangesNothingAndShowsTheAnswer) {
  fs::create_directories(raiz_ / "Imagens");
  std::ofstream(raiz_ / "Imagens" / "LogoDanfe.jpg") << "jpg";
  ScriptedDialogs s;
  auto f = Tela();
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  f->BitBtn1Click();
  EXPECT_FALSE(s.Shown("Nota Fiscal cancelada com sucesso!"));
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas"), "NFSE");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM ContaCorrente"), "4");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CtrlFaturamento"), "1");
  EXPECT_EQ(f->PageControl1->ActivePage(), f->PageControl1->Pages(0));
  EXPECT_NE(f->MemoResp->Text().find(": False"), std::string::npos) << f->MemoResp->Text();
  EXPECT_NE(f->MemoResp->Text().find("Retorno do Pedido de Cancelamento:"), std::string::npos) << f->MemoResp->Text();
  EXPECT_TRUE(f->BitBtn1->Enabled());
  // The component's DANFSe printer took the logo and the city hall's name
  // before the request, and keeps them after the refusal.
  auto* danfse = MD_Comum->FiscNFSeXDANFSeFR1;
  ASSERT_EQ(MD_Comum->FiscNFSeX1->DANFSE(), static_cast<nfse::IFiscNFSeXDANFSe*>(danfse));
  EXPECT_EQ(danfse->Prefeitura, "PREFEITURA DE TESTE");
  EXPECT_EQ(danfse->Logo, paths::Resolve("C:\\Quinvo\\Imagens\\LogoDanfe.jpg").string());
}

TEST_F(CancelamentoNFSe, TheSSLTypeFollowsTheCompanyFormList) {
  struct Caso {
    const char* campo86;
    dfe::TSSLType tipo;
  };
  for (const Caso& c : {Caso{"6-LT_SSHV2", dfe::LT_SSHv2}, Caso{"5-LT_TLSV1_2", dfe::LT_TLSv1_2},
                        Caso{"9", dfe::LT_SSLv3}, Caso{"", dfe::LT_SSLv3}}) {
    std::vector<std::string> f;
    std::string campo;
    for (char ch : TextoEmpresa + "|") {
      if (ch == '|') {
        f.push_back(campo);
        campo.clear();
      } else {
        campo += ch;
      }
    }
    f[85] = c.campo86;
    TextoEmpresa.clear();
    for (size_t i = 0; i < f.size(); ++i) TextoEmpresa += (i ? "|" : "") + f[i];
    MD_Comum->FiscNFSeX1->SSL().SSLType = dfe::LT_all;
    ScriptedDialogs s;
    auto tela = Tela();
    tela->Edit3->SetText("SERVICO NAO PRESTADO");
    tela->BitBtn1Click();
    EXPECT_EQ(MD_Comum->FiscNFSeX1->SSL().SSLType, c.tipo) << c.campo86;
  }
}

TEST_F(CancelamentoNFSe, ANationalNoteIsCancelledThroughTheNationalProvider) {
  // The company's city has a provider of its own (Ginfes in the test
  // services); a national note still goes to the national system.
  Exec("UPDATE VendasNFSe SET NumeroRPS = 0, NumeroDPSNacional = 8");
  Exec("INSERT INTO CadEmpresasNFSeNacional (CodEmpresa, ModoEmissao, VersaoNFSe, AmbienteNFSe) "
       "VALUES (1, '1-EMISSOR PÚBLICO NACIONAL', '1.01', '2 - HOMOLOGAÇÃO')");
  fs::create_directories(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL");
  std::ofstream(raiz_ / "XMLNFe" / "1_XML_PDF_NFSe_NACIONAL" / "1234-nfse.xml") << "<NFSe/>";
  falsos_.insert(nfse::proPadraoNacional);
  std::vector<nfse::TnfseProvedor> no_cancelamento;
  TProvedorFalso::aoCancelar = [&no_cancelamento](nfse::IFiscNFSeX& o) {
    no_cancelamento.push_back(o.ConfiguracoesNFSe().Geral().Provedor);
  };
  ScriptedDialogs s;
  auto f = Tela();
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  f->BitBtn1Click();
  ASSERT_EQ(no_cancelamento.size(), 1u) << s.LastText();
  EXPECT_EQ(no_cancelamento[0], nfse::proPadraoNacional);
  EXPECT_EQ(MD_Comum->FiscNFSeX1->Configuracoes().Geral().LayoutNFSe, nfse::lnfsPadraoNacionalv101);
  EXPECT_EQ(MD_Comum->FiscNFSeX1->Configuracoes().WebServices().Ambiente, dfe::taHomologacao);
}

TEST_F(CancelamentoNFSe, ADatabaseFailureAfterTheCancellationIsReportedAsTheFailure) {
  TProvedorFalso::aoCancelar = [](nfse::IFiscNFSeX& o) { o.WebService().CancelaNFSe.Sucesso = true; };
  // The sale's commissions cannot be removed: the database work stops there.
  Exec("DROP TABLE ComissaoVend");
  ScriptedDialogs s;
  auto f = Tela();
  f->ComboBox1->SetText("1-ERRO DE EMISSÃO");
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText().rfind("Falha ao cancelar a NFSe\r\r", 0), 0u) << s.LastText();
  EXPECT_EQ(Texto("SELECT Situacao FROM Vendas"), "NFSE");
  EXPECT_EQ(Texto("SELECT COUNT(*) FROM CtrlPedidos"), "1");
  EXPECT_TRUE(f->BitBtn1->Enabled());
}

TEST_F(CancelamentoNFSe, ANationalNoteWithoutNationalSettingsIsReported) {
  Exec("UPDATE VendasNFSe SET NumeroRPS = 0, NumeroDPSNacional = 8");
  ScriptedDialogs s;
  auto f = Tela();
  f->Edit3->SetText("SERVICO NAO PRESTADO");
  f->BitBtn1Click();
  EXPECT_EQ(s.LastText(), "Falha ao cancelar a NFSe\r\rConfiguração nacional da empresa não encontrada.");
  EXPECT_TRUE(TProvedorFalso::chamadas.empty());
}

// A national DPS issued earlier in the session leaves the national layout on
// the shared component: a municipal note is still cancelled at the city's
// provider.
TEST_F(CancelamentoNFSe, AMunicipalNoteAfterANationalDpsGoesToTheCitysProvider) {
  TNFSeNacionalDadosEmpresa e;
  e.ModoEmissao = kModoPadraoNacional;
  e.LayoutNFSe = nflPadraoNacionalv101;
  e.CodigoMunicipio = "3550308";
  ConfigurarFiscNFSeXNacional(*MD_Comum->FiscNFSeX1, e);
  ASSERT_EQ(MD_Comum->FiscNFSeX1->Configuracoes().Geral().Provedor, nfse::proPadraoNacional);
  TProvedorFalso::aoCancelar = [](nfse::IFiscNFSeX& o) { o.WebService().CancelaNFSe.Sucesso = true; };
  ScriptedDialogs s;
  auto f = Cancelar(s);
  ASSERT_FALSE(TProvedorFalso::chamadas.empty()) << s.LastText();
  EXPECT_EQ(TProvedorFalso::chamadas[0], "CancelaNFSe");
  EXPECT_EQ(MD_Comum->FiscNFSeX1->Configuracoes().Geral().LayoutNFSe, nfse::lnfsProvedor);
  EXPECT_TRUE(s.Shown("Nota Fiscal cancelada com sucesso!")) << s.LastText();
}

std::string LerArquivo(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Before asking, the loaded note writes itself into the NFS-e folder under
// the component's own name for it (the number for the municipal note, the
// access key for the national one, the name the send files it under): the
// stored signed note comes out as it was, and the file it was read from is
// left as it was.
TEST_F(CancelamentoNFSe, TheStoredNoteIsWrittenBackUnchangedBeforeTheRequest) {
  const std::string assinatura =
      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
      "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></SignedInfo><SignatureValue>QUJDRA==</"
      "SignatureValue></Signature>";
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  std::string nacional = testing::NFSe(testing::Dps(), {"1234"});
  nacional.insert(nacional.rfind("</NFSe>"), assinatura);
  const std::string municipal = "<Nfse><Numero>1234</Numero>" + assinatura + "</Nfse>";
  struct Caso {
    const char* nome;
    bool nacional;
    std::string pasta, texto, gravado;  // the folder, the stored note, the name the component gives it
  };
  const Caso casos[] = {
      {"municipal", false, "1_XML_PDF_NFSe", decl + municipal, "1234-nfse.xml"},
      {"national", true, "1_XML_PDF_NFSe_NACIONAL", decl + nacional,
       testing::ChaveNFSe({"1234"}) + "-nfse.xml"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.nacional) {
      Exec("UPDATE VendasNFSe SET NumeroRPS = 0, NumeroDPSNacional = 8");
      Exec("INSERT INTO CadEmpresasNFSeNacional (CodEmpresa, ModoEmissao, VersaoNFSe, AmbienteNFSe) "
           "VALUES (1, '1-EMISSOR PÚBLICO NACIONAL', '1.00', '2 - HOMOLOGAÇÃO')");
    }
    const fs::path pasta = raiz_ / "XMLNFe" / c.pasta;
    fs::create_directories(pasta);
    std::ofstream(pasta / "1234-nfse.xml", std::ios::binary | std::ios::trunc) << c.texto;
    std::error_code ec;
    if (c.gravado != "1234-nfse.xml") fs::remove(pasta / c.gravado, ec);
    ScriptedDialogs s;
    auto f = Tela();
    f->ComboBox1->SetText("1-ERRO DE EMISSÃO");
    f->Edit3->SetText("SERVICO NAO PRESTADO");
    f->BitBtn1Click();
    ASSERT_EQ(MD_Comum->FiscNFSeX1->NotasFiscais().Count(), 1) << s.LastText();
    EXPECT_EQ(MD_Comum->FiscNFSeX1->NotasFiscais().Items(0).NomeArq, c.gravado);
    EXPECT_EQ(LerArquivo(pasta / "1234-nfse.xml"), c.texto);
    EXPECT_EQ(LerArquivo(pasta / c.gravado), c.texto);
  }
}

}  // namespace
}  // namespace quinvo::invoicing::operations
