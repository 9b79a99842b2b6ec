// The NFC-e receipt settings: defaults, the one-line / two-line switch and
// the text of a payment line.
#include <gtest/gtest.h>

#include "nfe/testing/nfe_fixture.h"
#include "prints/danfe/danfe_fpdf.h"
#include "prints/danfe/fisc_nfe_danfce_class.h"

namespace quinvo::prints {
namespace {

using nfe::TBandeiraCartao;
using nfe::TTipoPagamento;

// A freshly constructed object is checked with no setter called, so changing an initial value in
// the class fails here. Both line modes start off, which makes "neither" a valid state besides
// one-line and two-line.
TEST(DANFCEClass, DefaultsOfTheReceipt) {
  TFiscNFeDANFCEClass c;
  EXPECT_EQ(c.LarguraBobina, 302);
  EXPECT_EQ(c.EspacoFinal, 38);
  EXPECT_TRUE(c.ImprimeDescAcrescItem);
  EXPECT_TRUE(c.ImprimeItens);
  EXPECT_FALSE(c.ImprimeQRCodeLateral);
  EXPECT_FALSE(c.ImprimeLogoLateral);
  EXPECT_TRUE(Contem(c.DescricaoPagamentos, icaTipo));
  EXPECT_TRUE(Contem(c.DescricaoPagamentos, icaBandeira));
  EXPECT_FALSE(Contem(c.DescricaoPagamentos, icaAutorizacao));
  EXPECT_FALSE(c.ImprimeEmUmaLinha());
  EXPECT_FALSE(c.ImprimeEmDuasLinhas());
  EXPECT_FALSE(c.FormularioContinuo);
  // One continuous-paper setting: the one the report base holds.
  static_cast<TFiscDFeReport&>(c).FormularioContinuo = true;
  // Reads through the derived type what was written through the base: a second field of the same
  // name in the derived class would hide the base's one and still be false here.
  EXPECT_TRUE(c.FormularioContinuo);
  EXPECT_TRUE(c.FormatarNumeroDocumento);
  EXPECT_EQ(c.vTroco.Raw(), 0);
  EXPECT_FALSE(c.ViaConsumidor);
  EXPECT_EQ(c.ClassName(), "TFiscNFeDANFCEClass");
}

// The last mode switched on wins, and both orders are tried because each setter has to clear the
// other's flag.
TEST(DANFCEClass, OneLineAndTwoLinesExcludeEachOther) {
  TFiscNFeDANFCEClass c;
  c.SetImprimeEmUmaLinha(true);
  c.SetImprimeEmDuasLinhas(true);
  EXPECT_TRUE(c.ImprimeEmDuasLinhas());
  EXPECT_FALSE(c.ImprimeEmUmaLinha());
  c.SetImprimeEmUmaLinha(true);
  EXPECT_TRUE(c.ImprimeEmUmaLinha());
  EXPECT_FALSE(c.ImprimeEmDuasLinhas());
  // Switching one off leaves the other as it is.
  c.SetImprimeEmUmaLinha(false);
  EXPECT_FALSE(c.ImprimeEmUmaLinha());
  // Two-line mode was already cleared above, so this shows that switching one-line off does not
  // turn it back on.
  EXPECT_FALSE(c.ImprimeEmDuasLinhas());
}

// Type and brand each add a trailing space, even when the brand text is empty: "Dinheiro" plus a
// space, then an empty brand plus a space, gives "Dinheiro  ". The authorisation adds "- Aut: A1"
// with no space after it, and nothing when cAut is empty.
TEST(DANFCEClass, PaymentLineSaysWhatTheSettingsAsk) {
  struct Caso {
    const char* nome;
    TDescricaoPagamentos conjunto;
    TTipoPagamento tPag;
    // Filled only in the fpOutro row, where it takes the place of the type's description.
    const char* xPag;
    TBandeiraCartao tBand;
    const char* cAut;
    const char* esperado;
  } casos[] = {
      {"padrão", Conjunto<TDescricaoPagamentos>(icaTipo, icaBandeira), TTipoPagamento::fpCartaoCredito, "",
       TBandeiraCartao::bcVisa, "A1", "Cartão de Crédito Visa "},
      {"os três", Conjunto<TDescricaoPagamentos>(icaTipo, icaBandeira, icaAutorizacao),
       TTipoPagamento::fpCartaoCredito, "", TBandeiraCartao::bcMasterCard, "A1",
       "Cartão de Crédito MasterCard - Aut: A1"},
      {"sem bandeira", Conjunto<TDescricaoPagamentos>(icaTipo, icaBandeira), TTipoPagamento::fpDinheiro, "",
       TBandeiraCartao::bcNaoInformada, "", "Dinheiro  "},
      {"autorização vazia", Conjunto<TDescricaoPagamentos>(icaAutorizacao), TTipoPagamento::fpDinheiro, "",
       TBandeiraCartao::bcVisa, "", ""},
      {"outro com descrição", Conjunto<TDescricaoPagamentos>(icaTipo), TTipoPagamento::fpOutro, "Vale da casa",
       TBandeiraCartao::bcNaoInformada, "", "Vale da casa "},
      {"nada", TDescricaoPagamentos{0}, TTipoPagamento::fpDinheiro, "", TBandeiraCartao::bcVisa, "9", ""},
  };
  for (const Caso& c : casos) {
    // New settings for each row, so no row depends on the one before.
    TFiscNFeDANFCEClass s;
    s.DescricaoPagamentos = c.conjunto;
    nfe::TpagCollectionItem p;
    p.tPag = c.tPag;
    p.xPag = c.xPag;
    p.tBand = c.tBand;
    p.cAut = c.cAut;
    // The row's name is printed on failure, since EXPECT_EQ lets the loop go on.
    EXPECT_EQ(s.ManterDescricaoPagamentos(p), c.esperado) << c.nome;
  }
}

TEST(DANFCEClass, DirectPdfUtilitiesTakeTheReceiptSettingsAsOwner) {
  nfe::TNFe n;
  nfe::test::FillNFe(n);
  // A non-empty text in the note proves that the empty block below comes from the kind of owner.
  n.InfAdic.infCpl = "TEXTO DO CONTRIBUINTE";
  TFiscNFeDANFCEClass nfce;
  TNFeUtilsFPDF u(&n, &nfce);
  EXPECT_EQ(&u.Owner(), &nfce);
  EXPECT_EQ(u.DANFCEClassOwner(), &nfce);
  EXPECT_EQ(u.GetTextoAdicional(), "");  // the receipt settings build no additional block
  EXPECT_EQ(u.NFe(), &n);

  TFiscNFeDANFEClass nfeSettings;
  TNFeUtilsFPDF v(&n, &nfeSettings);
  // The same accessor gives null for an owner that is not the receipt settings, so callers must
  // test it before use.
  EXPECT_EQ(v.DANFCEClassOwner(), nullptr);
  EXPECT_NE(v.GetTextoAdicional().find("TEXTO DO CONTRIBUINTE"), std::string::npos);
}

}  // namespace
}  // namespace quinvo::prints
