/*
 * Checks the texts an invoice carries as additional data: the freight mode, the commercial line
 * and the list of tax notes. The two tests of LinhasBlocoA keep changing one EntradaBlocoA instead
 * of building a new one, so each expectation also rests on the fields set earlier and the steps
 * can't be reordered freely.
 */
#include "sales/items/nfe_details.h"

#include <gtest/gtest.h>

namespace quinvo::sales {
namespace {

using N = DecimalNumber;
N D(const char* t) { return N::Parse(t); }
using Linhas = std::vector<std::string>;

TEST(NFeDetailsTest, FreightModeOfAStoredSale) {
  // The optional keeps "no text" apart from an empty text: a blank or unknown stored code must
  // give nullopt.
  const std::pair<const char*, std::optional<std::string>> casos[] = {
      {"D", "1-DEST/REMET"}, {"1", "1-DEST/REMET"}, {"9", "9-SEM FRETE"}, {"S", "9-SEM FRETE"},
      {"E", "0-REMETENTE"},  {"P", "4-PRÓPRIO CONTA DEST"}, {"", std::nullopt}, {"X", std::nullopt}};
  for (const auto& [guardado, texto] : casos) EXPECT_EQ(TextoFreteConta(guardado), texto) << guardado;
}

TEST(NFeDetailsTest, CommercialTextOfBlockB) {
  DadosComerciais d;
  d.NumPedidoCli = "4512";
  d.Vendedor = "ANA";
  EXPECT_EQ(TextoBlocoB(d, ""), "SEU PEDIDO: 4512 - VENDEDOR: ANA;");
  EXPECT_EQ(TextoBlocoB(d, "URGENTE"), "SEU PEDIDO: 4512 - VENDEDOR: ANAOBSERVAÇÕES: URGENTE - ;");
  DadosComerciais t;
  t.NumPedidoCli = "  ";  // blanks only: left out
  t.Contato = "JO\tAO";
  EXPECT_EQ(TextoBlocoB(t, ""), " - CONTATO: JO AO;");
  EXPECT_EQ(TextoBlocoB(DadosComerciais{}, ""), "");
}

TEST(NFeDetailsTest, SimplesNacionalNotes) {
  EntradaBlocoA e;
  e.CRTEmpresa = 1;
  e.TipoCredSN = "1 - FIXO";
  e.AliquotaCredSN = "2,5";
  // 1000 at 2,5% gives the R$ 25,00 expected in the note.
  e.ValorItensCSOSN101 = D("1000");
  e.CodSitTribItens = {"0101"};
  Linhas l = LinhasBlocoA(e);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1],
            "CSOSN 101 PERMITE O APROVEITAMENTO DO CREDITO DO ICMS NO VALOR DE R$ 25,00 CORRESPONDENTE A ALIQUOTA DE "
            "2,5% NOS TERMOS DO ART 23 DA LC 123/2006;");

  // The leading digit doesn't choose the note: 2102 gives the 102 line just as 0101 gave the 101
  // line.
  e.CodSitTribItens = {"2102"};
  l = LinhasBlocoA(e);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[1], "CSOSN 102 SEM PERMISSÃO DO CREDITO DO ICMS");

  e.CodSitTribItens = {"0202"};
  EXPECT_EQ(LinhasBlocoA(e).size(), 3u);  // both 202 lines with a fixed rate
  e.TipoCredSN = "2 - CFOP";
  e.LinhasCreditoCFOP = {"LINHA POR CFOP"};
  l = LinhasBlocoA(e);
  // l[0] is compared with itself, so this checks only the count and the lines after the first.
  EXPECT_EQ(l, (Linhas{l[0], "LINHA POR CFOP", "CSOSN 202 SEM PERMISSÃO DO CREDITO DO ICMS"}));

  // A SUFRAMA client with relieved ICMS: no CSOSN lines, the SUFRAMA lines.
  e.InscSuframa = "123456789";
  e.DesonerarICMS = "S";
  e.AliquotaPIS = "1,65";
  e.AliquotaCofins = "7,60";
  // 1000 at 1,65% is 16,50 and at 7,60% is 76,00. The item code is still 0202, yet no CSOSN line
  // may appear.
  e.TotalProdutosVenda = D("1000");
  l = LinhasBlocoA(e);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[1], "INSCRIÇÃO NA SUFRAMA: 123456789;");
  EXPECT_EQ(l[2],
            "ALIQUOTA ZERO REF. A PIS (R$ 16,50);ALIQUOTA ZERO REF. A COFINS (R$ 76,00);ALIQUOTA ZERO CFE. § 2º DO "
            "ART. 2º DA LEI SUFRAMA 10966/04 E PORTARIA SUFRAMA N°16112005;");
}

TEST(NFeDetailsTest, NormalRegimeAndSubstitutionNotes) {
  EntradaBlocoA e;
  e.CRTEmpresa = 3;
  e.TipoEmpresa = "2 - COMÉRCIO";
  e.CodSitTribItens = {"060", "010"};
  EXPECT_EQ(LinhasBlocoA(e),
            (Linhas{"CST 060 ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO;"}));
  // The same two item codes give no note once the company type is industry.
  e.TipoEmpresa = "1 - INDÚSTRIA";
  EXPECT_TRUE(LinhasBlocoA(e).empty());

  LinhaSTTabela r;
  r.linha.NCM = "84716052";
  r.linha.AliquotaICMSVenda = 12;
  r.linha.AliquotaICMSOrigem = 18;
  r.linha.ReducaoICMS = 0;
  r.linha.IVA = "40";
  // The item codes add nothing at this point, so the result is the substitution block alone:
  // heading, one line per row and an empty closing line.
  e.linhas_st = {r};
  EXPECT_EQ(LinhasBlocoA(e), (Linhas{"INFORMAÇÕES DO SUBSTITUTO TRIBUTÁRIO",
                                     "NCM=84716052 - ICMS VENDA=12% - REDUÇÃO ICMS=0 - IVA=40,00%", ""}));
  e.EstimativaSimplificada = true;
  e.TextoAliquotaICMS = "17";
  EXPECT_EQ(LinhasBlocoA(e)[1],
            "NCM=84716052 - ICMS VENDA=12% - ICMS ORIGEM=18% - REDUÇÃO ICMS=0,00 - ICMS DA UNID. FEDERADA=17%");
  // The heading must go too, even with the simplified estimate still on.
  e.linhas_st[0].linha.IVA = "";  // a row without IVA: no block
  EXPECT_TRUE(LinhasBlocoA(e).empty());
}

}  // namespace
}  // namespace quinvo::sales
