// Remittances and returns of a beneficiary, payer and guarantor whose CNPJs
// carry letters (the rule in force since July 2026), over every layout the
// bank selector holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/boleto.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {
namespace {

using C = TFiscTipoCobranca;
using L = TFiscLayoutRemessa;
using testing::At;
using testing::CnabLine;
using testing::Message;

// Three valid alphanumeric CNPJs (check digits worked out by hand: each
// character counts as its code minus 48, weights 2 to 9 from the right).
constexpr const char* kCedente = "12ABC34501DE35";
constexpr const char* kSacado = "AB12CD34000184";
constexpr const char* kAvalista = "QUINVO00000155";

enum Doc : char { Ced = 'C', Sac = 'S', Ava = 'A' };

// A document the layout carries: its line in the file (1-based), its
// positions and whose it is.
struct Onde {
  int linha;
  int inicio;
  int tamanho;
  Doc doc;
  bool brancos = false;  // blanks on the right instead of zeros on the left
};

// What the layout's return reader does with the beneficiary's document of
// the file: reads it and checks it against the beneficiary, only reads it
// (the layout checks the beneficiary's code), or its return carries none.
enum class Retorno { Confere, Le, Nenhum };

struct Layout {
  C tipo;
  L layout;
  std::vector<Onde> docs;
  const char* carteira = "1";
  Retorno retorno = Retorno::Confere;
};

// FEBRABAN 240: file header 19-32, batch header 19-33, segment Q payer
// 19-33 and guarantor 155-169.
const std::vector<Onde> k240 = {{1, 19, 14, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}, {4, 155, 15, Ava}};
const std::vector<Onde> k240SemAvalista = {{1, 19, 14, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}};
// CNAB 400 detail: beneficiary 4-17, payer 221-234.
const std::vector<Onde> k400 = {{2, 4, 14, Ced}, {2, 221, 14, Sac}};
const std::vector<Onde> k400Sacado = {{2, 221, 14, Sac}};

const std::vector<Layout>& Layouts() {
  static const std::vector<Layout> t = {
      {C::cobBancoDoBrasil, L::c240, k240},
      {C::cobBancoDoBrasil, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilAPI, L::c240, k240},
      {C::cobBancoDoBrasilAPI, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilWS, L::c240, k240},
      {C::cobBancoDoBrasilWS, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobPenseBankAPI, L::c240, k240},
      {C::cobPenseBankAPI, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDoBrasilSICOOB, L::c240, {{3, 20, 14, Sac}}, "1", Retorno::Nenhum},
      {C::cobSantander, L::c240, {{1, 18, 15, Ced}, {2, 19, 15, Ced}, {4, 19, 15, Sac}, {4, 155, 15, Ava}}},
      {C::cobSantander, L::c400, k400},
      {C::cobCaixaEconomica, L::c240, k240, "RG"},
      {C::cobCaixaEconomica, L::c400, k400, "RG", Retorno::Nenhum},
      {C::cobCaixaSicob, L::c240, k240},
      {C::cobCaixaSicob, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBradesco, L::c240, k240},
      // The guarantor in 335-349, then two blanks and the name.
      {C::cobBradesco, L::c400, {{2, 221, 14, Sac}, {2, 335, 15, Ava}}, "1", Retorno::Le},
      {C::cobItau, L::c240, k240},
      // 4-17 carries the guarantor when there is one, and its own record
      // again in 124-137.
      {C::cobItau, L::c400, {{2, 4, 14, Ava}, {2, 221, 14, Sac}, {3, 124, 14, Ava}}},
      {C::cobBancoMercantil, L::c400, {{1, 31, 15, Ced}, {2, 83, 15, Ced}, {2, 221, 14, Sac}}, "1", Retorno::Le},
      {C::cobSicred, L::c240, k240, "1", Retorno::Le},
      // Header 32-45; the guarantor in 340-353 of the detail.
      {C::cobSicred, L::c400, {{1, 32, 14, Ced}, {2, 221, 14, Sac}, {2, 340, 14, Ava}}, "1", Retorno::Le},
      {C::cobBancoob, L::c240, k240},
      {C::cobBancoob, L::c400, k400, "1", Retorno::Le},
      {C::cobBancoSicoob, L::c240, k240},
      {C::cobBancoSicoob, L::c400, k400, "1", Retorno::Le},
      {C::cobBanrisul, L::c240, k240SemAvalista},
      {C::cobBanrisul, L::c400, k400Sacado, "1", Retorno::Nenhum},
      {C::cobBanestes, L::c240, k240},
      // The guarantor in 94-107.
      {C::cobBanestes, L::c400, {{2, 4, 14, Ced}, {2, 94, 14, Ava}, {2, 221, 14, Sac}}},
      {C::cobBanese, L::c240, k240},
      {C::cobBanese, L::c400, {{2, 4, 14, Ced}, {2, 94, 14, Ava}, {2, 221, 14, Sac}}},
      {C::cobHSBC, L::c400, k400, "CSB", Retorno::Nenhum},
      {C::cobBancoDoNordeste, L::c400, k400Sacado},
      // The payer in 13-26, blanks on the right.
      {C::cobBRB, L::c400, {{2, 13, 14, Sac, true}}, "1", Retorno::Nenhum},
      {C::cobBicBanco, L::c400, {{2, 4, 15, Ced}, {2, 221, 15, Sac}, {3, 4, 15, Ced}, {3, 150, 15, Ava}}, "09", Retorno::Nenhum},
      {C::cobBradescoSICOOB, L::c400, {{2, 221, 14, Sac}, {2, 336, 14, Ava}}, "1", Retorno::Le},
      {C::cobBancoSafra, L::c240, k240},
      {C::cobBancoSafra, L::c400, k400, "1", Retorno::Le},
      {C::cobSafraBradesco, L::c400, k400, "1", Retorno::Le},
      {C::cobBancoCresolSCRS, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobBancoCECRED, L::c240, k240SemAvalista},
      {C::cobBancoCECRED, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoAilos, L::c240, k240SemAvalista},
      {C::cobBancoAilos, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobBancoDaAmazonia, L::c240, k240SemAvalista},
      {C::cobUniprime, L::c400, k400Sacado, "1", Retorno::Nenhum},
      {C::cobUnicredRS, L::c240, k240},
      {C::cobUnicredRS, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobUnicredES, L::c240, k240},
      {C::cobUnicredES, L::c400, k400Sacado, "1", Retorno::Le},
      {C::cobCrediSIS, L::c240, k240SemAvalista},
      {C::cobCrediSIS, L::c400, k400, "1", Retorno::Nenhum},
      {C::cobCitiBank, L::c240, k240},
      {C::cobCitiBank, L::c400, k400, "1", Retorno::Le},
  };
  return t;
}

const char* Documento(Doc d) { return d == Ced ? kCedente : d == Sac ? kSacado : kAvalista; }
std::string Nome(L layout) { return layout == L::c240 ? "240" : "400"; }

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

// The written file's headers as the bank sends them back: the file header
// marked as a return (a CNAB 240 batch header of a return, "T"), and for
// CNAB 400 a detail that carries the beneficiary's document at 4-17.
std::vector<std::string> Retorno(const std::vector<std::string>& remessa, L layout) {
  std::vector<std::string> r;
  if (layout == L::c240) {
    r = {remessa[0], remessa[1]};
    r[0][142] = '2';
    r[1][8] = 'T';
    r.push_back(CnabLine(240, {{1, remessa[0].substr(0, 3)}, {4, "00015"}}));
    r.push_back(CnabLine(240, {{1, remessa[0].substr(0, 3)}, {4, "99999"}}));
  } else {
    r = {remessa[0]};
    r[0].replace(1, 8, "2RETORNO");
    r.push_back(CnabLine(400, {{1, "102"}, {4, kCedente}, {395, "000002"}}));
    r.push_back(CnabLine(400, {{1, "9"}, {395, "000003"}}));
  }
  return r;
}

// Every layout writes the three CNPJs with their letters, upper case,
// zero-filled at its positions; the file goes to test-output/alnum.
TEST(AlphanumericCnpj, EveryRemittanceLayoutKeepsTheLetters) {
  std::set<std::string> nomes;
  for (const Layout& l : Layouts()) {
    TFiscBoleto b;
    Preparar(b, l);
    std::string nome = std::to_string(b.Banco().Numero()) + "-" + Nome(l.layout);
    // Banks the selector reaches by more than one way share a number.
    if (!nomes.insert(nome).second) nome += "-" + std::string(TipoCobrancaNome(l.tipo));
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

void LerRetorno(TFiscBoleto& b, L layout, const std::vector<std::string>& retorno) {
  TFiscBancoClass& banco = b.Banco().BancoClass();
  layout == L::c240 ? banco.LerRetorno240(retorno) : banco.LerRetorno400(retorno);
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
    const std::vector<std::string> retorno = Retorno(Linhas(b), l.layout);
    b.LeCedenteRetorno = true;
    b.Cedente.CNPJCPF.clear();
    EXPECT_EQ(Message([&] { LerRetorno(b, l.layout, retorno); }), "");
    EXPECT_EQ(text::UpperLettersAndDigits(b.Cedente.CNPJCPF), kCedente);
    if (l.retorno != Retorno::Confere) continue;
    b.LeCedenteRetorno = false;
    b.Cedente.SetCNPJCPF(kCedente);
    EXPECT_EQ(Message([&] { LerRetorno(b, l.layout, retorno); }), "");
    b.Cedente.SetCNPJCPF(kSacado);
    EXPECT_NE(Message([&] { LerRetorno(b, l.layout, retorno); }).find("CNPJ"), std::string::npos);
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
    std::vector<std::string> retorno = Retorno(Linhas(b), L::c240);
    const std::string banco = retorno[0].substr(0, 3);
    retorno.insert(retorno.begin() + 2,
                   {CnabLine(240, {{1, banco + "00013"}, {9, "00001T 06"}, {static_cast<size_t>(c.tipoPos), "2"},
                                   {static_cast<size_t>(c.docPos), std::string("0") + kSacado}}),
                    CnabLine(240, {{1, banco + "00013"}, {9, "00002U 06"}})});
    b.LeCedenteRetorno = true;
    EXPECT_EQ(Message([&] { LerRetorno(b, L::c240, retorno); }), "");
    ASSERT_EQ(b.ListadeBoletos().size(), 1u);
    // As the layout reads it: 14 characters, or 15 with the zero before.
    const std::string lido = b.ListadeBoletos()[0]->Sacado.CNPJCPF;
    EXPECT_TRUE(lido == kSacado || lido == std::string("0") + kSacado) << lido;
    EXPECT_EQ(b.ListadeBoletos()[0]->Sacado.Pessoa, TFiscPessoa::pJuridica);
  }
}

}  // namespace
}  // namespace quinvo::boleto
