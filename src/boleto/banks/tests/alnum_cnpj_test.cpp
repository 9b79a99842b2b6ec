// Remittances and returns of a beneficiary, payer and guarantor whose CNPJs
// carry letters (the rule in force since July 2026), over every layout the
// bank selector holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/banks/tests/selector_layouts.h"
#include "boleto/core/boleto.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {
namespace {

using namespace testing::selector_layouts;
using testing::At;
using testing::CnabLine;
using testing::Message;

const char* Documento(Doc d) { return d == Ced ? kCedente : d == Sac ? kSacado : kAvalista; }

// The component on the layout's bank: the beneficiary's CNPJ typed with its
// punctuation, one title of a firm with a guarantor firm.
void Preparar(TFiscBoleto& b, const Layout& l) {
  InstalarBancos();
  b.Banco().SetTipoCobranca(l.tipo);
  b.LayoutRemessa = l.layout;
  b.Relogio = [] { return EncodeDateTime(2026, 8, 3, 9, 30, 0); };
  TFiscCedente& c = b.Cedente;
  c.Nome = "Empresa Alfanumerica Ltda";
  c.TipoInscricao = TFiscPessoa::pJuridica;
  c.SetCNPJCPF("12.abc.345/01de-35");
  testing::ContaDeTodosOsLayouts(c);
  b.DirArqRemessa = testing::OutputDir("alnum").string();
  TFiscTitulo& t = b.CriarTituloNaLista();
  t.NumeroDocumento = "1001";
  t.SeuNumero = "123";
  t.Vencimento = DataBoleto(2026, 9, 10);
  t.DataDocumento = DataBoleto(2026, 8, 3);
  t.ValorDocumento = 1500000;
  t.EspecieDoc = "DM";
  t.SetCarteira(l.carteira);
  t.SetNossoNumero("1");
  t.Sacado.Pessoa = TFiscPessoa::pJuridica;
  t.Sacado.NomeSacado = "Cliente Alfanumerico SA";
  t.Sacado.CNPJCPF = "ab.12c.d34/0001-84";
  t.Sacado.Logradouro = "Rua A";
  t.Sacado.Numero = "10";
  t.Sacado.Bairro = "Centro";
  t.Sacado.Cidade = "Sao Paulo";
  t.Sacado.UF = "SP";
  t.Sacado.CEP = "01001000";
  t.Sacado.SacadoAvalista.Pessoa = TFiscPessoa::pJuridica;
  t.Sacado.SacadoAvalista.NomeAvalista = "Avalista Modelo";
  t.Sacado.SacadoAvalista.CNPJCPF = kAvalista;
}

// Every layout writes the three CNPJs with their letters, upper case,
// zero-filled at its positions; the file goes to test-output/alnum.
TEST(AlphanumericCnpj, EveryRemittanceLayoutKeepsTheLetters) {
  std::set<std::string> nomes;
  for (const Layout& l : Layouts()) {
    TFiscBoleto b;
    Preparar(b, l);
    const std::string nome = NomeArquivo(b, l, nomes);
    SCOPED_TRACE(nome);
    b.NomeArqRemessa = nome + ".rem";
    std::vector<std::string> linhas;
    EXPECT_EQ(Message([&] { linhas = testing::ReadCnabLines(b.GerarRemessa(1)); }), "");
    for (const Onde& o : l.docs) {
      if (o.linha > static_cast<int>(linhas.size())) {
        ADD_FAILURE() << "no line " << o.linha;
        continue;
      }
      const std::string esperado = text::PadLeft(Documento(o.doc), static_cast<size_t>(o.tamanho), '0');
      EXPECT_EQ(At(linhas[o.linha - 1], o.inicio, o.tamanho),
                o.brancos ? text::PadRight(Documento(o.doc), static_cast<size_t>(o.tamanho)) : esperado)
          << static_cast<char>(o.doc) << " line " << o.linha << " at " << o.inicio;
    }
  }
}

// No layout of the selector is left out of the table: any other one the
// banks the selector holds refuse to write.
TEST(AlphanumericCnpj, TheTableHoldsEveryLayoutTheBanksWrite) {
  std::set<std::pair<C, L>> naTabela;
  for (const Layout& l : Layouts()) naTabela.insert({l.tipo, l.layout});
  for (int i = 0; i < kTipoCobrancaCount; ++i) {
    const auto tipo = static_cast<C>(i);
    for (L layout : {L::c240, L::c400}) {
      if (naTabela.count({tipo, layout})) continue;
      TFiscBoleto b;
      Preparar(b, {tipo, layout, {}});
      if (b.Banco().Numero() == 0 || !Message([&] { b.Banco().BancoClass().ConferirImpressao(); }).empty())
        continue;  // not carried
      EXPECT_NE(Message([&] { b.MontarRemessa(1); }).find("não implementado"), std::string::npos)
          << TipoCobrancaNome(tipo) << " " << Nome(layout);
    }
  }
}

// The lines of a remittance built in memory, decoded so positions count
// characters.
std::vector<std::string> Linhas(TFiscBoleto& b) {
  std::vector<std::string> linhas;
  for (const std::string& l : text::Split(b.MontarRemessa(1).Conteudo, '\n'))
    if (!l.empty()) linhas.push_back(codec::Decode(l.substr(0, l.find('\r')), codec::CodePage::Win1252));
  return linhas;
}

// Each file read back by its bank's return reader: taking the beneficiary
// from the file gives its CNPJ with the letters; checking the file against
// the beneficiary accepts its own CNPJ and refuses another alphanumeric one.
TEST(AlphanumericCnpj, EveryReturnReaderReadsTheBeneficiaryBack) {
  for (const Layout& l : Layouts()) {
    if (l.retorno == Retorno::Nenhum) continue;
    TFiscBoleto b;
    Preparar(b, l);
    SCOPED_TRACE(std::string(TipoCobrancaNome(l.tipo)) + " " + Nome(l.layout));
    const std::vector<std::string> retorno = testing::RetornoDosCabecalhos(Linhas(b), l.layout, kCedente);
    b.LeCedenteRetorno = true;
    b.Cedente.CNPJCPF.clear();
    EXPECT_EQ(Message([&] { testing::LerRetorno(b, l.layout, retorno); }), "");
    EXPECT_EQ(text::UpperLettersAndDigits(b.Cedente.CNPJCPF), kCedente);
    if (l.retorno != Retorno::Confere) continue;
    b.LeCedenteRetorno = false;
    b.Cedente.SetCNPJCPF(kCedente);
    EXPECT_EQ(Message([&] { testing::LerRetorno(b, l.layout, retorno); }), "");
    b.Cedente.SetCNPJCPF(kSacado);
    // Some readers word any failure of the file with their own sentence.
    const std::string recusa = testing::MessageOf<quinvo::Exception>([&] { testing::LerRetorno(b, l.layout, retorno); });
    EXPECT_TRUE(recusa.find("CNPJ") != std::string::npos ||
                recusa.starts_with("Não foi possível realizar a leitura do arquivo de retorno"))
        << recusa;
  }
}

// The CNAB 240 returns that give the payer's document in segment T read it
// with its letters into the title (kind 2 and 14 characters at 135-148, or
// Santander's kind at 128 and 15 characters at 129-143).
TEST(AlphanumericCnpj, SegmentTGivesThePayerBackWithItsLetters) {
  const struct {
    C tipo;
    int tipoPos, docPos;
  } casos[] = {{C::cobBanestes, 133, 134}, {C::cobBanrisul, 133, 134}, {C::cobBancoSicoob, 133, 134},
               {C::cobSicred, 133, 134},   {C::cobCaixaEconomica, 133, 134}, {C::cobSantander, 128, 129}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(TipoCobrancaNome(c.tipo)));
    TFiscBoleto b;
    Preparar(b, {c.tipo, L::c240, {}, c.tipo == C::cobCaixaEconomica ? "RG" : "1"});
    std::vector<std::string> retorno = testing::RetornoDosCabecalhos(Linhas(b), L::c240, kCedente);
    const std::string banco = retorno[0].substr(0, 3);
    retorno.insert(retorno.begin() + 2,
                   {CnabLine(240, {{1, banco + "00013"}, {9, "00001T 06"}, {static_cast<size_t>(c.tipoPos), "2"},
                                   {static_cast<size_t>(c.docPos), std::string("0") + kSacado}}),
                    CnabLine(240, {{1, banco + "00013"}, {9, "00002U 06"}})});
    b.LeCedenteRetorno = true;
    EXPECT_EQ(Message([&] { testing::LerRetorno(b, L::c240, retorno); }), "");
    ASSERT_EQ(b.ListadeBoletos().size(), 1u);
    // As the layout reads it: 14 characters, or 15 with the zero before.
    const std::string lido = b.ListadeBoletos()[0]->Sacado.CNPJCPF;
    EXPECT_TRUE(lido == kSacado || lido == std::string("0") + kSacado) << lido;
    EXPECT_EQ(b.ListadeBoletos()[0]->Sacado.Pessoa, TFiscPessoa::pJuridica);
  }
}

}  // namespace
}  // namespace quinvo::boleto
