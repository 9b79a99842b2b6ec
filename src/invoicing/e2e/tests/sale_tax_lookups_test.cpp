// The taxes the NF-e issue page looks up in the company database for a sale
// staged as the items page stores it: the Simples Nacional credit the
// company grants for the item's CFOP, and the DIFAL of an interstate sale to
// a final consumer who does not pay ICMS at the destination state's internal
// rate of the ICMS table. The NF-e is built, validated and authorised by the
// loopback SEFAZ; the values are read back from its XML.
#include <regex>

#include "invoicing/e2e/tests/main_road_fixture.h"

namespace quinvo {
namespace {

using namespace sale_road;

// The number of the first element `tag` of `xml`; NaN when there is none.
double Numero(const std::string& xml, const std::string& tag) {
  std::smatch m;
  if (!std::regex_search(xml, m, std::regex("<" + tag + ">(-?[0-9.]+)</" + tag + ">"))) return std::nan("");
  return std::stod(m[1].str());
}

class ImpostosDaVenda : public CaminhoPrincipal {
 protected:
  // A final consumer in Rio de Janeiro who does not pay ICMS.
  int ConsumidorNoRio() {
    registries::DadosCliente d;
    d.Nome = "Consumidor Final Exemplo Ltda";
    d.CNPJ = "99.888.777/0001-00";
    d.IndInscEstadual = "9-NÃO CONTRIBUINTE";
    d.UF_NF = "RJ";
    d.Cep_NF = "20040-020";
    d.Endereco_NF = "Avenida Rio Branco";
    d.Numero_NF = "100";
    d.Bairro_NF = "Centro";
    d.Cidade_NF = "Rio de Janeiro";
    d.CodMunicipio_NF = "3304557";
    d.Status = "ATIVO";
    d.DiaFaturamento = "QUALQUER DIA";
    return registries::GravaCliente(Banco(), d, true, 0, [](const std::string&) {}).CodCliente;
  }
};

TEST_F(ImpostosDaVenda, AnInterstateSimplesSaleCarriesTheCreditOfItsCFOPAndTheDestinationsDifal) {
  ScopedClock relogio(EncodeDateTime(2026, 3, 10, 10, 20, 30));
  ScriptedDialogs s;
  s.OnUnexpected = [](const std::string& o_que) { ADD_FAILURE() << "diálogo inesperado: " << o_que; };

  // A Simples Nacional company that grants its credit by CFOP and taxes the
  // DIFAL; the sales settings take the destination rate from the client's
  // state for a non-contributor.
  invoicing::test::PreparaCertificado(*MD_Comum->FiscNFe1);
  invoicing::test::Empresa e;
  e.Campo(68, "2 - CFOP");  // as the registry offers it
  e.Campo(82, "True");
  e.Campo(91, "SIM");
  invoicing::test::GravaECarregaEmpresa(banco_->Conexao(), e, 1);
  EmpresaEmitirNFReformaTrib = "NÃO";
  ReformaTributariaVigente = "NÃO";
  company_testing::MantemReforma(
      [&] { vendas::testing::GravaECarregaCustomizacao(banco_->Conexao(), "AliqICMSOrigFCPDest = 'Sim'"); });
  // The credit table: the sale's CFOP, another CFOP and another company.
  banco_->Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (1, 1, '6.102', 1.255)");
  banco_->Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (2, 1, '5.102', 3)");
  banco_->Executa("INSERT INTO CadEmpresasCredSNCFOP (ID, CodEmpresa, CFOP, AliquotaCredSN) VALUES (3, 2, '6.102', 4)");
  // The ICMS table: the rate to Rio de Janeiro of the issuer's row and of Rio's own row.
  banco_->Executa("INSERT INTO TabelaICMS (UF, RJA) VALUES ('SP', 12)");
  banco_->Executa("INSERT INTO TabelaICMS (UF, RJA) VALUES ('RJ', 20)");
  banco_->Executa("INSERT INTO NatOperacao (NatOperacao, CodFiscalOP, TipoOperacao) VALUES ('VENDA FORA DO ESTADO', "
                  "'6.102', 'SFE')");
  banco_->Executa("INSERT INTO NumeroNF (CodEmpresa, NumeroNF) VALUES (1, 1233)");
  const int cliente = ConsumidorNoRio();
  RegistraProduto();
  ASSERT_FALSE(ClienteEscolhido(cliente).IsEmpty());

  // The wizard's pages: a sale for use and consumption.
  vendas::Slots().LerTelaVenda = [] {
    vendas::TelaVenda t;
    t.Cliente.Movimento = "SAÍDA";
    t.Cliente.LancamentoNotaFiscal = true;
    t.Itens.GerarNotaFiscal = true;
    t.CalculoNFe = {true, "0,00", "0,00", "0,00", "0,00", "200,00", "0,00", "0,00", "0,00", "0,00", "0,00", "200,00"};
    t.CalculoNFe.ConsumidorFinal = true;
    t.DetalhesNFe.existe = true;
    t.DetalhesNFe.FretePorConta = "9-SEM FRETE";
    t.DetalhesNFe.IndPresenca = "1-OPERAÇÃO PRESENCIAL";
    t.DetalhesNFe.FormaPagamento = "01-DINHEIRO";
    t.Vencimentos.existe = true;
    t.Vencimentos.DataEmissao = "10/03/2026";
    return t;
  };

  // The items page: two units of P1 at 100,00 leaving the state, CSOSN 101.
  local_->TbVendasItensTMP->Open();
  sales::ItemCompletoDigitado linha = ItemP1("2", "100,00", "200,00");
  linha.campos.CST = "101";
  linha.campos.CFOP = "6.102";
  linha.campos.AliquotaICMS = "0";
  ASSERT_TRUE(sales::LancarItemCompleto(linha, sales::DestinoDoPrograma(), {}).lancado) << s.LastText();
  ASSERT_EQ(vendas::LerItensTMP(Local()).size(), 1u);
  vendas::RecalcularValoresItem(nullptr);
  vendas::VendaAtual.NumeroDocumentoVenda = "1234";

  ui::TForm dono{nullptr, "Vendas1Form1", "Vendas"};
  invoicing::TVendasWebServiceNFeForm1* pagina = PaginaDeEmissao(dono);
  pagina->Show();
  Pick(pagina->ComboBox1, "1-NFE NORMAL");
  s.Input("Fundo de Combate à Pobreza").Return("2");
  Click(pagina->SpeedButton1);
  ASSERT_EQ(pagina->Edit3->Text().size(), 44u) << s.LastText();
  const std::string xml = pagina->MemoResp->Text();
  Click(pagina->SpeedButton3);
  EXPECT_EQ(pagina->StatusRetornoNFe, 100) << s.LastText();
  s.ExpectAllUsed();

  // Item net 200,00. Credit: 1,255 % rounded by ABNT to 1,26 %, 1,26 x 200,00 / 100 = 2,52.
  EXPECT_NE(xml.find("<CSOSN>101</CSOSN>"), std::string::npos);
  EXPECT_DOUBLE_EQ(Numero(xml, "pCredSN"), 1.26);
  EXPECT_DOUBLE_EQ(Numero(xml, "vCredICMSSN"), 2.52);
  // DIFAL: Rio's internal 20 % (its own row for a non-contributor) against
  // the interstate 12 % to Rio: 8 x 200,00 / 100 = 16,00 to the destination;
  // FCP 2 % x 200,00 = 4,00.
  EXPECT_DOUBLE_EQ(Numero(xml, "vBCUFDest"), 200);
  EXPECT_DOUBLE_EQ(Numero(xml, "pICMSUFDest"), 20);
  EXPECT_DOUBLE_EQ(Numero(xml, "pICMSInter"), 12);
  EXPECT_DOUBLE_EQ(Numero(xml, "pICMSInterPart"), 100);
  EXPECT_DOUBLE_EQ(Numero(xml, "pFCPUFDest"), 2);
  EXPECT_DOUBLE_EQ(Numero(xml, "vICMSUFDest"), 16);
  EXPECT_DOUBLE_EQ(Numero(xml, "vFCPUFDest"), 4);
  EXPECT_DOUBLE_EQ(Numero(xml, "vICMSUFRemet"), 0);
  delete pagina;
}

}  // namespace
}  // namespace quinvo
