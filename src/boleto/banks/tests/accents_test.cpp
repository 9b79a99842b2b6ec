// Remittances of a beneficiary, payer, guarantor and messages full of
// accented letters, over every layout the bank selector holds: every record
// keeps its width in bytes of the Windows code page and every field after an
// accented one stays at its position.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "boleto/banks/banks.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/banks/tests/selector_layouts.h"
#include "boleto/core/boleto.h"
#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"
#include "platform/codec/codec.h"

namespace quinvo::boleto {
namespace {

using namespace testing::selector_layouts;
using testing::At;
using testing::Message;

// The title's message lines: shorter than a 40-character line, longer, of
// exactly 40, and with an accented 40th character.
const std::vector<std::string> kMensagens = {
    "Após o vencimento cobrar multa de 2%",
    "JOÃO DA CONCEIÇÃO: não receber após o mês de março",
    "AÇÚCAR E CAFÉ: cobrar juros de mora até a data",
    "Protestar após 5 dias úteis do vencimento",
    "Conceder desconto de 5% até o vencimento",
    "Não aceitar pagamento em cheque após a data",
    "Após o vencimento cobrar multa de 2% ao mês",
};

// A text as the program would have it without accents: the same file must
// come out, letter for letter, at the same positions.
using Texto = std::string (*)(std::string_view);
std::string ComAcentos(std::string_view s) { return std::string(s); }

// The component on the layout's bank with one title whose every text is
// full of accented letters (or, through `t`, the same texts without them).
void Preparar(TFiscBoleto& b, const Layout& l, Texto t) {
  InstalarBancos();
  b.Banco().SetTipoCobranca(l.tipo);
  b.LayoutRemessa = l.layout;
  b.Relogio = [] { return EncodeDateTime(2026, 8, 3, 9, 30, 0); };
  TFiscCedente& c = b.Cedente;
  c.Nome = t("AÇÚCAR E CAFÉ COMÉRCIO DE ALIMENTOS LTDA");
  c.FantasiaCedente = t("AÇÚCAR E CAFÉ");
  c.TipoInscricao = TFiscPessoa::pJuridica;
  c.SetCNPJCPF("11.222.333/0001-81");
  testing::ContaDeTodosOsLayouts(c);
  c.Logradouro = t("PRAÇA DA SÉ");
  c.NumeroRes = "100";
  c.Bairro = t("SÉ");
  c.Cidade = t("SÃO PAULO");
  c.UF = "SP";
  c.CEP = "01001000";
  b.DirArqRemessa = testing::OutputDir("accents").string();
  TFiscTitulo& ti = b.CriarTituloNaLista();
  ti.NumeroDocumento = "1001";
  ti.SeuNumero = "123";
  ti.Vencimento = DataBoleto(2026, 9, 10);
  ti.DataDocumento = DataBoleto(2026, 8, 3);
  ti.ValorDocumento = 1500000;
  ti.EspecieDoc = "DM";
  ti.SetCarteira(l.carteira);
  ti.SetNossoNumero("1");
  ti.PercentualMulta = 2;
  ti.DataMulta = DataBoleto(2026, 9, 11);
  for (const std::string& m : kMensagens) ti.Mensagem.push_back(t(m));
  ti.Instrucoes = {t("Após o vencimento cobrar multa de 2%"), t("Não receber após 30 dias: AÇÚCAR E CAFÉ")};
  ti.Informativo = {t(kMensagens[1]), t(kMensagens[2]), t(kMensagens[3]), t(kMensagens[4]), t(kMensagens[5])};
  ti.Detalhamento = {t(kMensagens[0]), t(kMensagens[1])};
  ti.TextoLivre = t(kMensagens[1]);
  TFiscSacado& s = ti.Sacado;
  s.Pessoa = TFiscPessoa::pFisica;
  s.NomeSacado = t("JOÃO DA CONCEIÇÃO ASSUNÇÃO GONÇALVES DE ARAÚJO");
  s.CNPJCPF = "123.456.789-09";
  s.Logradouro = t("AVENIDA DA CONCEIÇÃO SÃO JOÃO BATISTA");
  s.Numero = "10";
  s.Complemento = t("APTO 3 BLOCO Ú");
  s.Bairro = t("JARDIM SÃO JOSÉ DA CONCEIÇÃO");
  s.Cidade = t("SÃO JOÃO DA BOA VISTA AÇAÍ");
  s.UF = "SP";
  s.CEP = "13870000";
  s.Email = "joao@example.com";
  s.Mensagem = t("AÇÚCAR E CAFÉ");
  s.SacadoAvalista.Pessoa = TFiscPessoa::pJuridica;
  s.SacadoAvalista.NomeAvalista = t("AÇÚCAR E CAFÉ AVALISTA COMÉRCIO");
  s.SacadoAvalista.CNPJCPF = "11.444.777/0001-61";
  s.SacadoAvalista.Logradouro = t("RUA DA CONCEIÇÃO");
  s.SacadoAvalista.Cidade = t("SÃO JOSÉ");
  s.SacadoAvalista.UF = "SC";
  s.SacadoAvalista.CEP = "88101000";
}

// The records of a remittance as its bytes: split at CR LF.
std::vector<std::string> Registros(const std::string& bytes) {
  std::vector<std::string> out;
  for (size_t b = 0, e; (e = bytes.find("\r\n", b)) != std::string::npos; b = e + 2) out.push_back(bytes.substr(b, e - b));
  return out;
}
std::string Decodificar(const std::string& registro) { return codec::Decode(registro, codec::CodePage::Win1252); }

// A message line of a layout, as a 40-character field holds it (accents
// folded, upper case): the record it is in (the segment letter of a 240
// detail, the record type of a 400 one) and where.
struct LinhaMensagem {
  C tipo;
  L layout;
  char registro;
  int inicio;
  size_t mensagem;  // 0-based line of the title's message
};
const LinhaMensagem kLinhas[] = {
    {C::cobBanestes, L::c240, 'R', 100, 0},        {C::cobBanestes, L::c240, 'R', 140, 1},
    {C::cobBanestes, L::c240, 'S', 19, 0},         {C::cobBanestes, L::c240, 'S', 59, 1},
    {C::cobBanestes, L::c240, 'S', 99, 2},         {C::cobBanestes, L::c240, 'S', 139, 3},
    {C::cobBanestes, L::c240, 'S', 179, 4},        {C::cobSantander, L::c240, 'R', 100, 0},
    {C::cobSantander, L::c240, 'R', 140, 1},       {C::cobSantander, L::c240, 'S', 19, 2},
    {C::cobSantander, L::c240, 'S', 59, 3},        {C::cobSantander, L::c240, 'S', 179, 6},
    {C::cobCaixaEconomica, L::c240, 'R', 100, 0},  {C::cobCaixaEconomica, L::c240, 'R', 140, 1},
    {C::cobCaixaEconomica, L::c240, 'S', 19, 2},   {C::cobCaixaEconomica, L::c240, 'S', 179, 6},
    {C::cobCaixaEconomica, L::c400, '2', 143, 0},  {C::cobCaixaEconomica, L::c400, '2', 183, 1},
    {C::cobCaixaEconomica, L::c400, '2', 343, 5},
};

// Every layout writes the accented texts in records of exactly 240 or 400
// bytes before their CR LF (BRB's short header aside), and the file, once its accents are folded, is the
// one the same texts without accents give: every field after an accented
// one at its position. The files go to test-output/accents.
TEST(AccentedTexts, EveryRemittanceLayoutKeepsItsWidthsAndPositions) {
  std::set<std::string> nomes;
  for (const Layout& l : Layouts()) {
    TFiscBoleto b, semAcentos;
    Preparar(b, l, ComAcentos);
    Preparar(semAcentos, l, [](std::string_view s) { return dfe::texto::RetirarAcentos(s); });
    const std::string nome = NomeArquivo(b, l, nomes);
    SCOPED_TRACE(nome);
    b.NomeArqRemessa = nome + ".rem";
    std::string arquivo;
    ASSERT_EQ(Message([&] { arquivo = b.GerarRemessa(1); }), "");
    std::ifstream in(arquivo, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(bytes.ends_with("\r\n"));
    const std::vector<std::string> escritos = Registros(bytes);
    std::vector<std::string> esperados;
    ASSERT_EQ(Message([&] { esperados = Registros(semAcentos.MontarRemessa(1).Conteudo); }), "");
    ASSERT_EQ(escritos.size(), esperados.size());
    for (size_t i = 0; i < escritos.size(); ++i) {
      // BRB's CNAB 400 file opens with its 39-character header.
      const bool cabecalhoBRB = l.tipo == C::cobBRB && l.layout == L::c400 && i == 0;
      const size_t largura = cabecalhoBRB ? 39 : l.layout == L::c240 ? 240 : 400;
      EXPECT_EQ(escritos[i].size(), largura) << "line " << i + 1;
      EXPECT_EQ(escritos[i].find('\n'), std::string::npos) << "line " << i + 1;
      // Sicoob's, Citibank's, Caixa SICOB's, Banese's, Bic's, HSBC's, Banco
      // do Nordeste's, Ailos's (CECRED's), Uniprime's, CrediSIS's and the Bradesco
      // layouts for Sicoob, Safra and Cresol accounts' (Cresol's own
      // included) CNAB 400 records
      // are upper-cased in the letters a to z only, so a folded lower-case
      // accented letter stays lower case there; and a layout's own accented
      // literal ("COBRANÇA") folds on both sides.
      const bool soAscii = (l.tipo == C::cobBancoSicoob || l.tipo == C::cobBancoob || l.tipo == C::cobCitiBank ||
                            l.tipo == C::cobCaixaSicob || l.tipo == C::cobBanese || l.tipo == C::cobBicBanco ||
                            l.tipo == C::cobBradescoSICOOB || l.tipo == C::cobSafraBradesco ||
                            l.tipo == C::cobBancoCresolSCRS || l.tipo == C::cobBancoCresol ||
                            l.tipo == C::cobHSBC || l.tipo == C::cobBancoDoNordeste || l.tipo == C::cobBancoAilos ||
                            l.tipo == C::cobBancoCECRED || l.tipo == C::cobUniprime || l.tipo == C::cobCrediSIS) &&
                           l.layout == L::c400;
      const auto comparavel = [&](const std::string& r) {
        const std::string t = dfe::texto::RetirarAcentos(Decodificar(r));
        return soAscii ? text::UpperAscii(t) : t;
      };
      EXPECT_EQ(comparavel(escritos[i]), comparavel(esperados[i])) << "line " << i + 1;
    }
  }
}

// The message lines of the layouts that carry them in 40-character fields:
// each at its own position, cut or filled to its 40 characters.
TEST(AccentedTexts, MessageLinesKeepTheirPositions) {
  for (const LinhaMensagem& c : kLinhas) {
    SCOPED_TRACE(std::string(TipoCobrancaNome(c.tipo)) + " " + Nome(c.layout) + " " + c.registro + " " +
                 std::to_string(c.inicio));
    TFiscBoleto b;
    Preparar(b, {c.tipo, c.layout, {}, c.tipo == C::cobCaixaEconomica ? "RG" : "1"}, ComAcentos);
    std::vector<std::string> linhas;
    ASSERT_EQ(Message([&] { linhas = Registros(b.MontarRemessa(1).Conteudo); }), "");
    bool achou = false;
    for (const std::string& r : linhas) {
      const std::string l = Decodificar(r);
      const bool esse = c.layout == L::c240 ? l[7] == '3' && l[13] == c.registro : l[0] == c.registro;
      if (!esse) continue;
      achou = true;
      // Caixa, Banestes and Santander write their CNAB 240 messages as the
      // title holds them; Caixa upper-cases its CNAB 400 records whole,
      // accents kept.
      const bool comoNoTitulo = c.layout == L::c240 && (c.tipo == C::cobCaixaEconomica || c.tipo == C::cobBanestes ||
                                                        c.tipo == C::cobSantander);
      const std::string esperado =
          comoNoTitulo                   ? text::FitRight(kMensagens[c.mensagem], 40)
          : c.tipo != C::cobCaixaEconomica ? text::FitRight(text::UpperAscii(dfe::texto::RetirarAcentos(kMensagens[c.mensagem])), 40)
                                         : text::FitRight(dfe::texto::Maiusculas(kMensagens[c.mensagem]), 40);
      EXPECT_EQ(At(l, static_cast<size_t>(c.inicio), 40), esperado);
    }
    EXPECT_TRUE(achou) << "no record " << c.registro;
  }
}

// The CNAB 400 records of Banco do Brasil, Bradesco, Itaú (both detail
// families), Banestes and Banrisul are upper-cased whole: the
// beneficiary's and payer's accented names (and Itaú's guarantor) go out in
// capitals with their accents, and without them only when the remittance
// is asked to remove them.
TEST(AccentedTexts, CNAB400RecordsAreUpperCasedWithTheirAccents) {
  const std::string cedente = "AÇÚCAR E CAFÉ COMÉRCIO DE ALIMENTOS LTDA";
  const std::string nome = "JOÃO DA CONCEIÇÃO ASSUNÇÃO GONÇALVES DE ARAÚJO";
  const std::string avalista = "AÇÚCAR E CAFÉ AVALISTA COMÉRCIO";
  const struct {
    C tipo;
    const char* convenio;
    const char* carteira;
    size_t inicio, largura;   // the payer's name in the detail
    size_t inicioAvalista;    // the guarantor's name in 30 characters, 0 for none
  } casos[] = {{C::cobBancoDoBrasil, "1234", "1", 235, 37, 0},
               {C::cobBancoDoBrasil, "1234567", "1", 235, 37, 0},
               {C::cobBradesco, "", "1", 235, 40, 0},
               {C::cobItau, "", "109", 235, 30, 352},
               {C::cobItau, "", "102", 87, 30, 203},
               {C::cobBanestes, "", "1", 235, 40, 0},
               {C::cobBanrisul, "", "1", 235, 35, 0}};
  for (const auto& c : casos) {
    for (const bool remover : {false, true}) {
      SCOPED_TRACE(std::string(TipoCobrancaNome(c.tipo)) + " " + c.convenio + " " + c.carteira +
                   (remover ? " without accents" : ""));
      TFiscBoleto b;
      Preparar(b, {c.tipo, L::c400, {}, c.carteira}, ComAcentos);
      if (*c.convenio) b.Cedente.Convenio = c.convenio;
      b.RemoveAcentosArqRemessa = remover;
      std::vector<std::string> linhas;
      ASSERT_EQ(Message([&] { linhas = Registros(b.MontarRemessa(1).Conteudo); }), "");
      ASSERT_GE(linhas.size(), 3u);
      auto como = [&](const std::string& s) { return remover ? text::UpperAscii(dfe::texto::RetirarAcentos(s)) : s; };
      // Bradesco writes the generic header, whose name is folded.
      if (c.tipo != C::cobBradesco)
        EXPECT_EQ(At(Decodificar(linhas[0]), 47, 30), text::FitRight(como(cedente), 30));
      const std::string detalhe = Decodificar(linhas[1]);
      EXPECT_EQ(At(detalhe, c.inicio, c.largura), text::FitRight(como(nome), c.largura));
      if (c.inicioAvalista) EXPECT_EQ(At(detalhe, c.inicioAvalista, 30), text::FitRight(como(avalista), 30));
      for (const std::string& l : linhas) {
        const std::string r = Decodificar(l);
        // Itaú's PIX record keeps the case of its key and TxId.
        if (c.tipo == C::cobItau && r[0] == '3') continue;
        EXPECT_EQ(r, dfe::texto::Maiusculas(r)) << "upper case as a whole";
      }
    }
  }
}

// The CNAB 400 records of Citibank, Caixa SICOB, Banese, Bic, HSBC, Banco do
// Nordeste, Ailos (and CECRED), Uniprime, CrediSIS and the Bradesco layouts
// for Sicoob and Safra accounts are upper-cased in their
// ASCII letters only: the payer's name and the title's first message go out
// with their accents, a lower-case accented letter staying lower case
// ("APóS"), and without accents only when the remittance is asked to remove
// them. Citibank's message record "2" carries the messages without accents;
// Bic and Safra write no message line.
TEST(AccentedTexts, CNAB400RecordsUpperCaseTheirAsciiLettersOnly) {
  const std::string nome = "JOÃO DA CONCEIÇÃO ASSUNÇÃO GONÇALVES DE ARAÚJO";
  for (const Layout& l : Layouts()) {
    if (l.layout != L::c400 || (l.tipo != C::cobCitiBank && l.tipo != C::cobCaixaSicob && l.tipo != C::cobBanese &&
                                l.tipo != C::cobBicBanco && l.tipo != C::cobBradescoSICOOB &&
                                l.tipo != C::cobSafraBradesco && l.tipo != C::cobHSBC &&
                                l.tipo != C::cobBancoDoNordeste && l.tipo != C::cobBancoAilos &&
                                l.tipo != C::cobBancoCECRED && l.tipo != C::cobUniprime && l.tipo != C::cobCrediSIS))
      continue;
    const size_t inicioNome = l.tipo == C::cobBicBanco ? 236 : 235;
    const size_t larguraNome =
        l.tipo == C::cobBancoAilos || l.tipo == C::cobBancoCECRED || l.tipo == C::cobCrediSIS ? 37 : 40;
    const bool semMensagem = l.tipo == C::cobBicBanco || l.tipo == C::cobSafraBradesco || l.tipo == C::cobHSBC;
    for (const bool remover : {false, true}) {
      SCOPED_TRACE(std::string(TipoCobrancaNome(l.tipo)) + (remover ? " without accents" : ""));
      TFiscBoleto b;
      Preparar(b, l, ComAcentos);
      b.RemoveAcentosArqRemessa = remover;
      std::vector<std::string> linhas;
      ASSERT_EQ(Message([&] { linhas = Registros(b.MontarRemessa(1).Conteudo); }), "");
      ASSERT_GE(linhas.size(), 3u);
      const std::string detalhe = Decodificar(linhas[1]);
      EXPECT_EQ(At(detalhe, inicioNome, larguraNome),
                text::FitRight(remover ? dfe::texto::RetirarAcentos(nome) : nome, larguraNome));
      bool apos = false, mensagens = false;
      for (const std::string& linha : linhas) {
        const std::string r = Decodificar(linha);
        // (Accents are removed once the records are written.)
        if (!remover) EXPECT_EQ(r, text::UpperAscii(r)) << "ASCII letters upper-cased";
        if (l.tipo == C::cobCitiBank && r[0] == '2') {
          mensagens = true;
          EXPECT_EQ(r, dfe::texto::RetirarAcentos(r)) << "the message record without accents";
          EXPECT_NE(r.find("APOS"), std::string::npos) << r;
        } else if (r.find(remover ? "APoS" : "APóS") != std::string::npos) {
          apos = true;
        }
      }
      if (l.tipo == C::cobCitiBank)
        EXPECT_TRUE(mensagens);
      else if (!semMensagem)
        EXPECT_TRUE(apos) << "a lower-case accented letter stays as it is";
    }
  }
}

// The accented remittances' headers read back by each layout's return
// reader: the file is taken, and the beneficiary's name it gives is the one
// written.
TEST(AccentedTexts, EveryReturnReaderReadsTheHeadersBack) {
  const std::string nome = text::UpperAscii(dfe::texto::RetirarAcentos("AÇÚCAR E CAFÉ COMÉRCIO DE ALIMENTOS LTDA"));
  for (const Layout& l : Layouts()) {
    if (l.retorno == Retorno::Nenhum) continue;
    SCOPED_TRACE(std::string(TipoCobrancaNome(l.tipo)) + " " + Nome(l.layout));
    TFiscBoleto b;
    Preparar(b, l, ComAcentos);
    // The records as written, one byte a character, read back as the
    // component reads a return file.
    std::vector<std::string> remessa;
    ASSERT_EQ(Message([&] { remessa = Registros(b.MontarRemessa(1).Conteudo); }), "");
    std::string retorno;
    for (const std::string& r : testing::RetornoDosCabecalhos(remessa, l.layout, "11222333000181")) retorno += r + "\r\n";
    b.LeCedenteRetorno = true;
    b.Cedente.Nome.clear();
    EXPECT_EQ(Message([&] { b.LerRetorno(&retorno); }), "");
    // Some headers carry the name as keyed (the CNAB 240 ones of the common
    // layout), others folded and upper-cased; either way it is the
    // program's text again.
    EXPECT_TRUE(codec::IsValidUtf8(b.Cedente.Nome)) << b.Cedente.Nome;
    const std::string lido = text::UpperAscii(dfe::texto::RetirarAcentos(b.Cedente.Nome));
    if (!b.Cedente.Nome.empty()) EXPECT_TRUE(nome.starts_with(lido)) << b.Cedente.Nome;
  }
}

}  // namespace
}  // namespace quinvo::boleto
