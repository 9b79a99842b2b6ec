// Every remittance layout of the bank selector, CNAB 240 and 400: a file
// written carries a record of every title; a layout that writes none is
// refused before any file is written, naming the bank and the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "boleto/banks/banks.h"
#include "boleto/banks/tests/bank_fixture.h"
#include "boleto/core/boleto.h"

namespace quinvo::boleto {
namespace {

using C = TFiscTipoCobranca;
using L = TFiscLayoutRemessa;
using testing::Message;
namespace fs = std::filesystem;

std::string NomeLayout(L layout) { return layout == L::c240 ? "240" : "400"; }

// The layouts that write a header and a trailer and nothing for the titles.
const std::map<std::pair<C, L>, std::string>& SemRegistroDosTitulos() {
  static const std::map<std::pair<C, L>, std::string> t = {
      {{C::cobBRB, L::c240}, "BRB (BRB)"},
      {{C::cobBancoDoNordeste, L::c240}, "Banco do Nordeste (BancoDoNordeste)"},
      {{C::cobBancoMercantil, L::c240}, "Banco Mercantil (BancoMercantil)"},
      {{C::cobBicBanco, L::c240}, "Bradesco (BicBanco)"},
      {{C::cobBradescoSICOOB, L::c240}, "Bradesco (BradescoSICOOB)"},
      {{C::cobSafraBradesco, L::c240}, "Banco Safra (SafraBradesco)"},
      {{C::cobHSBC, L::c240}, "HSBC (HSBC)"},
      {{C::cobUniprime, L::c240}, "Uniprime (Uniprime)"},
      {{C::cobBancoSisprimeAPI, L::c240}, "Não definido (BancoSisprimeAPI)"},
      {{C::cobBancoSisprimeAPI, L::c400}, "Não definido (BancoSisprimeAPI)"},
      {{C::cobBancoDoBrasilSICOOB, L::c400}, "Banco do Brasil (BancoDoBrasilSICOOB)"},
  };
  return t;
}

// The carteira a bank files these titles under.
std::string Carteira(C tipo) {
  switch (tipo) {
    case C::cobCaixaEconomica: return "RG";
    case C::cobHSBC: return "CSB";
    case C::cobBicBanco: return "09";
    default: return "1";
  }
}

// The component on the bank and layout with two titles, the remittance to
// be written as `arquivo`.
void Preparar(TFiscBoleto& b, C tipo, L layout, const fs::path& arquivo) {
  InstalarBancos();
  b.Banco().SetTipoCobranca(tipo);
  b.LayoutRemessa = layout;
  b.Relogio = [] { return EncodeDateTime(2026, 8, 3, 9, 30, 0); };
  TFiscCedente& c = b.Cedente;
  c.Nome = "Empresa Modelo Ltda";
  c.TipoInscricao = TFiscPessoa::pJuridica;
  c.SetCNPJCPF("11.222.333/0001-81");
  testing::ContaDeTodosOsLayouts(c);
  b.DirArqRemessa = arquivo.parent_path().string();
  b.NomeArqRemessa = arquivo.filename().string();
  for (int i = 1; i <= 2; ++i) {
    TFiscTitulo& t = b.CriarTituloNaLista();
    t.NumeroDocumento = "100" + std::to_string(i);
    t.SeuNumero = std::to_string(i);
    t.Vencimento = DataBoleto(2026, 9, 10);
    t.DataDocumento = DataBoleto(2026, 8, 3);
    t.ValorDocumento = 1500000;
    t.EspecieDoc = "DM";
    t.SetCarteira(Carteira(tipo));
    t.SetNossoNumero(std::to_string(i));
    testing::Preencher(t.Sacado, testing::NaRuaA("01001000", "Sao Paulo", "SP", "Centro"));
  }
}

// Records that belong to a title: a 240 file's details (record type 3), a
// 400 file's lines between its header and trailer.
size_t RegistrosDeTitulos(const std::vector<std::string>& linhas, L layout) {
  if (layout == L::c400) return linhas.size() < 2 ? 0 : linhas.size() - 2;
  size_t n = 0;
  for (const std::string& l : linhas)
    if (l.size() > 7 && l[7] == '3') ++n;
  return n;
}

TEST(RemittanceRecords, EveryLayoutOfTheSelectorBillsItsTitlesOrIsRefusedBeforeTheFileIsWritten) {
  const fs::path pasta = testing::OutputDir("remittance-records");
  size_t escritos = 0, recusados = 0;
  for (int i = 0; i < kTipoCobrancaCount; ++i) {
    const auto tipo = static_cast<C>(i);
    for (L layout : {L::c240, L::c400}) {
      const std::string caso = std::string(TipoCobrancaNome(tipo)) + " " + NomeLayout(layout);
      SCOPED_TRACE(caso);
      const fs::path arquivo = pasta / (std::string(TipoCobrancaNome(tipo)) + NomeLayout(layout) + ".rem");
      fs::remove(arquivo);
      TFiscBoleto b;
      Preparar(b, tipo, layout, arquivo);
      std::string escrito;
      const std::string recusa = Message([&] { escrito = b.GerarRemessa(1); });
      const auto vazio = SemRegistroDosTitulos().find({tipo, layout});
      if (vazio != SemRegistroDosTitulos().end()) {
        const std::string cnab = "CNAB " + NomeLayout(layout);
        EXPECT_EQ(recusa, cnab + " não implementado para esse Banco! O layout " + cnab + " de " + vazio->second +
                              " não gera o registro dos títulos; a remessa não foi gerada.");
      }
      if (!recusa.empty()) {
        ++recusados;
        EXPECT_FALSE(fs::exists(arquivo)) << recusa;
        continue;
      }
      ++escritos;
      const auto linhas = testing::ReadCnabLines(escrito);
      EXPECT_GE(RegistrosDeTitulos(linhas, layout), 2u) << "a file that bills nothing: " << escrito;
    }
  }
  // The table's layouts were reached, and most layouts write.
  EXPECT_GE(recusados, SemRegistroDosTitulos().size());
  EXPECT_GT(escritos, 50u);
}

}  // namespace
}  // namespace quinvo::boleto
