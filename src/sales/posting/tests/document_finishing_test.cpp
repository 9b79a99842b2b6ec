// Finishing a stored document: which windows and prints come, in which
// order, the voucher coupon, the payment link once per sale and the e-mail
// of each document type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/system/globals.h"
#include "platform/os/paths.h"
#include "platform/ui/testing/helpers.h"
#include "sales/posting/document_finishing.h"
#include "sales/posting/forms/document_options_forms.h"
#include "platform/base/testing/test_output.h"

namespace quinvo::vendas {
namespace {

std::string Cust(std::initializer_list<std::pair<int, const char*>> campos) {
  std::vector<std::string> f(54);
  for (const auto& [n, v] : campos) f[n - 1] = v;
  std::string s;
  for (size_t i = 0; i < f.size(); ++i) s += (i ? "|" : "") + f[i];
  return s;
}

// Every action taken, in order, as text.
struct Registro {
  std::vector<std::string> passos;
  OpcoesImpressaoDocumento escolha;
  bool cupom = true, link = false, confirma = true;
  AcoesFinalizacao Acoes() {
    AcoesFinalizacao a;
    // The menu window stays open while the service order prints.
    a.menu_ordem_servico = [this]() -> std::shared_ptr<void> {
      passos.push_back("menu OS");
      return std::shared_ptr<void>(nullptr, [this](void*) { passos.push_back("menu OS fechado"); });
    };
    a.imprimir = [this](const std::string& r, int o) {
      passos.push_back(r + (o ? " " + std::to_string(o) : "") + (r == "ImprimirCupomVale" ? " " + OrigemChamada : ""));
    };
    a.confirmar = [this](const std::string& p) { passos.push_back("? " + p); return confirma; };
    a.escolher_impressora = [this] { passos.push_back("impressora"); return true; };
    a.cupom_com_linhas = [this] { return cupom; };
    a.menu_impressao = [this] { passos.push_back("menu impressão"); return escolha; };
    a.link_existente = [this](int) { return link; };
    a.gerar_link_pagamento = [this] { passos.push_back("link"); };
    a.mensagem = [this](const std::string& m) { passos.push_back("! " + m); };
    a.criar_pasta_pdf = [this] { passos.push_back("pasta PDF"); };
    a.email = [this](const EmailVenda& e) { passos.push_back("e-mail " + e.assunto + " " + e.Anexos()); };
    return a;
  }
};

TEST(FinalizarDocumento, WhatRunsForEachDocument) {
  using P = std::vector<std::string>;
  DocumentoFinalizado d;
  d.NumeroVenda = 77;
  d.NumeroPedOS = 15;
  d.cliente = "A.B. COMERCIO";
  {  // An NF-e without an order: the service order unless setting 6 says
     // "2-Não"; a setting never chosen, or no settings saved at all, asks.
    for (const char* os : {"0", "1", ""}) {
      d.TextoCustomizacao = Cust({{6, os}});
      Registro r;
      FinalizarDocumentoVenda(d, r.Acoes());
      EXPECT_EQ(r.passos, (P{"menu OS", "ImprimirOrdemServico", "menu OS fechado"})) << os;
    }
    d.TextoCustomizacao.clear();
    Registro t;
    FinalizarDocumentoVenda(d, t.Acoes());
    EXPECT_EQ(t.passos, (P{"menu OS", "ImprimirOrdemServico", "menu OS fechado"}));
    d.TextoCustomizacao = Cust({{6, "2"}});
    Registro s;
    FinalizarDocumentoVenda(d, s.Acoes());
    EXPECT_TRUE(s.passos.empty());
  }
  {  // A quote shown, written as PDF and mailed, new portrait layout.
    d.orcamento = true;
    d.TextoCustomizacao = Cust({{6, "2"}, {7, "RETRATO"}, {13, "Leiaute Novo"}});
    Registro r;
    r.escolha.visualizar_pdf_email = true;
    r.escolha.simplificada = true;
    FinalizarDocumentoVenda(d, r.Acoes());
    EXPECT_EQ(r.passos, (P{"menu impressão", "ImprimirPedidoSimplificadoNovo", "pasta PDF", "ImprimirPedidoRetratoNovo",
                           "e-mail Orçamento C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_ABCOMERC_15.pdf"}));
    EXPECT_EQ(Origem, "Vendas");
  }
  {  // An invoice from an order: prints, no e-mail; landscape with no layout prints nothing.
    d.orcamento = false;
    d.venda_de_pedido = true;
    d.TextoCustomizacao = Cust({{6, "2"}, {7, "PAISAGEM"}});
    Registro r;
    r.escolha.visualizar_pdf_email = true;
    FinalizarDocumentoVenda(d, r.Acoes());
    EXPECT_EQ(r.passos, (P{"menu impressão", "pasta PDF"}));
  }
  {  // The payment link: made once, refused when the sale has one.
    d.venda_de_pedido = false;
    d.pedido = true;
    d.TextoCustomizacao = Cust({{6, "2"}, {53, "1"}});
    Registro r;
    r.escolha.link_pagamento = true;
    FinalizarDocumentoVenda(d, r.Acoes());
    EXPECT_EQ(r.passos, (P{"menu impressão", "link"}));
    r.passos.clear();
    r.link = true;
    FinalizarDocumentoVenda(d, r.Acoes());
    EXPECT_EQ(r.passos, (P{"menu impressão", "! Já existe um link de pagamento ativo para este cliente!"}));
  }
  {  // A voucher as a coupon: two copies, tagged, and no print options; Cancel prints nothing.
    d.pedido = false;
    d.vale = true;
    d.TextoCustomizacao = Cust({{6, "2"}, {34, "Sim"}});
    Registro r;
    FinalizarDocumentoVenda(d, r.Acoes());
    EXPECT_EQ(r.passos, (P{"? Confirma a impressão do CUPOM?", "impressora", "ImprimirCupomVale VC",
                           "ImprimirCupomVale VI"}));
    Registro s;
    s.confirma = false;
    FinalizarDocumentoVenda(d, s.Acoes());
    EXPECT_EQ(s.passos, (P{"? Confirma a impressão do CUPOM?"}));
  }
  OrigemChamada.clear();
  Origem.clear();
}

TEST(FinalizarDocumento, TheMailOfEachDocumentType) {
  struct Caso {
    bool orcamento, pedido, vale;
    const char* contador;
    const char* assunto;
    const char* linha;
    const char* anexo;
  } casos[] = {
      {true, false, false, "", "Orçamento", "Em anexo está o arquivo referente ao Orçamento N° 15",
       "C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_JOSÉDASILV_15.pdf"},
      {false, true, false, "2", "Pedido de Venda", "Em anexo está o arquivo referente ao Pedido de Venda N° 77",
       "C:\\Quinvo\\PDF\\PD_VD\\Pedido_JOSÉDASILV_77.pdf"},
      {false, true, false, "1", "Pedido de Venda", "Em anexo está o arquivo referente ao Pedido N° 15",
       "C:\\Quinvo\\PDF\\PD_VD\\Pedido_JOSÉDASILV_15.pdf"},
      {false, false, true, "", "Vale de Produto", "Em anexo está o arquivo referente ao Vale N° 15",
       "C:\\Quinvo\\PDF\\VL_VD\\Vale_JOSÉDASILV_15.pdf"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.assunto);
    DocumentoFinalizado d;
    d.orcamento = c.orcamento;
    d.pedido = c.pedido;
    d.vale = c.vale;
    d.NumeroVenda = 77;
    d.NumeroPedOS = 15;
    d.cliente = "JOSÉ DA SILVA LTDA";
    d.TextoCustomizacao = Cust({{23, c.contador}});
    const EmailVenda e = EmailDocumento(d);
    EXPECT_EQ(e.assunto, c.assunto);
    EXPECT_EQ(e.corpo, (std::vector<std::string>{"Prezado cliente JOSÉ DA SILVA LTDA,", "", c.linha, ""}));
    EXPECT_EQ(e.Anexos(), c.anexo);
  }
}

// The mail window shows the attachments where they lie on this machine:
// the "C:\Quinvo\" tree maps to the root folder of the settings.
TEST(FinalizarDocumento, TheMailShowsTheAttachmentsInTheRootFolder) {
  const std::filesystem::path raiz = quinvo::test_output::Folder("mail-root");
  paths::SetRoot(raiz);
  DocumentoFinalizado d;
  d.orcamento = true;
  d.NumeroPedOS = 15;
  d.cliente = "LOJA";
  d.quelvix = true;
  d.itens = {1};
  const EmailVenda e = EmailDocumento(d);
  EXPECT_EQ(e.AnexosNoDisco(), (raiz / "PDF" / "ORC_VD" / "Orçamento_LOJA_15.pdf").string() + ";" +
                                   (raiz / "PDF" / "Certificado" / "Certificado_LOJA_1_15.pdf").string());
  EXPECT_EQ(e.AnexosNoDisco().find("C:\\"), std::string::npos);
  paths::ResetRoot();
}

TEST(FinalizarDocumento, QuelvixCertificatesComeAfterTheNumberAndGoWithTheMail) {
  using P = std::vector<std::string>;
  DocumentoFinalizado d;
  d.orcamento = true;
  d.NumeroVenda = 77;
  d.NumeroPedOS = 15;
  d.cliente = "A.B. COMERCIO";
  d.quelvix = true;
  d.itens = {1, 2};
  d.TextoCustomizacao = Cust({{6, "2"}, {7, "RETRATO"}});
  // The edition's certificate step, as the edition's data module offers it.
  auto com_certificados = [](Registro& x) {
    AcoesFinalizacao a = x.Acoes();
    a.certificados = [&x] { x.passos.push_back("certificados"); };
    return a;
  };
  Registro r;
  r.escolha.visualizar_pdf_email = true;
  FinalizarDocumentoVenda(d, com_certificados(r));
  EXPECT_EQ(r.passos, (P{"certificados", "menu impressão", "pasta PDF", "ImprimirPedidoRetrato",
                         "e-mail Orçamento C:\\Quinvo\\PDF\\ORC_VD\\Orçamento_ABCOMERC_15.pdf;"
                         "C:\\Quinvo\\PDF\\Certificado\\Certificado_ABCOMERC_1_15.pdf;"
                         "C:\\Quinvo\\PDF\\Certificado\\Certificado_ABCOMERC_2_15.pdf"}));
  // With the counter off there is no numbering step, so no certificates, and
  // the mail names the sale number.
  d.TextoCustomizacao = Cust({{6, "2"}, {23, "2"}});
  Registro s;
  FinalizarDocumentoVenda(d, com_certificados(s));
  EXPECT_EQ(s.passos, (P{"menu impressão"}));
  EXPECT_EQ(EmailDocumento(d).anexos.back(), "C:\\Quinvo\\PDF\\Certificado\\Certificado_ABCOMERC_2_77.pdf");
  // Outside the edition no certificate is attached.
  d.quelvix = false;
  EXPECT_EQ(EmailDocumento(d).anexos.size(), 1u);
  Origem.clear();
}

TEST(FinalizarDocumento, ThePrintOptionsWindow) {
  TMenuVendasORVLPDForm1 f(nullptr, true);
  f.Show();
  EXPECT_FALSE(f.RadioButton2->Checked() || f.RadioButton3->Checked() || f.CheckBox1->Checked() ||
               f.CheckBox2->Checked());
  EXPECT_TRUE(f.CheckBox2->Visible());
  EXPECT_EQ(f.Timer1->Interval(), 500);
  EXPECT_TRUE(f.Timer1->Enabled());
  EXPECT_EQ(f.SpeedButton1->Caption(), "OK");
  EXPECT_EQ(f.PanelBlue->Caption(), "   Orçamentos | Vales | Pedidos");
  // Each tick turns the offer bold, then regular again, and keeps the timer on.
  f.Timer1->OnTimer(f.Timer1);
  EXPECT_EQ(f.CheckBox2->Font().Style(), ui::TFontStyles{ui::fsBold});
  f.Timer1->OnTimer(f.Timer1);
  EXPECT_TRUE(f.CheckBox2->Font().Style().empty());
  EXPECT_TRUE(f.Timer1->Enabled());
  // The choices of an earlier document never carry over to the next showing.
  f.CheckBox1->SetChecked(true);
  f.RadioButton3->SetChecked(true);
  f.SpeedButton1->Click();
  EXPECT_FALSE(f.Visible());
  f.Show();
  EXPECT_FALSE(f.CheckBox1->Checked() || f.RadioButton2->Checked() || f.RadioButton3->Checked());
  const std::filesystem::path telas = quinvo::test_output::Folder("screens");
  EXPECT_TRUE(ui::testing::Grab(&f, (telas / "MenuVendasORVLPDForm1.png").string()));
  TMenuVendasORVLPDForm1 sem_link(nullptr, false);
  EXPECT_FALSE(sem_link.CheckBox2->Visible());
  EXPECT_FALSE(sem_link.Timer1->Enabled());
  TVendasEnviarLinkPagtoForm1 link(nullptr);
  link.Show();
  EXPECT_TRUE(ui::testing::Grab(&link, (telas / "VendasEnviarLinkPagtoForm1.png").string()));
}

}  // namespace
}  // namespace quinvo::vendas
