// Intertec against the loopback double: Giap's documents and headers under
// Intertec's name, and its one report of a refused authorization. The round
// trip leaves test-output/nfse-providers/intertec/ (requests/, mock-log.jsonl).
#include <gtest/gtest.h>

#include "nfse/providers/intertec.h"
#include "nfse/providers/tests/own_fixture.h"

namespace quinvo::nfse {
namespace {

using namespace testing;
using namespace own_testing;
using nlohmann::json;

// The one parameter of the suite. nome also becomes the suffix of the test names, so it has to
// stay within the letters, digits and underscores that GoogleTest accepts there.
struct TClasseIntertec {
  const char* nome = "Intertec";
  const char* provedor = "Intertec";
  const char* versao = "1.00";
};

class NFSeIntertec : public NFSeOwn<TClasseIntertec> {
 protected:
  // The routes given to the double start with this path, so a change here has to be made in the
  // scenarios below as well.
  std::string Caminho() const override { return "/intertec"; }
  void Preencher(TNFSe& n, const std::string& rps) override {
    // Only the number comes from the caller; the rest is the same for every note.
    n.IdentificacaoRps.Numero = rps;
    n.IdentificacaoRps.Serie = "A";
    n.DataEmissaoRps = n.DataEmissao = dfe::EncodeDateTime(2026, 3, 10);
    // This registration comes back as the first half of the Authorization header, "12345-"
    // followed by the access key.
    n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "12345";
    n.Tomador.RazaoSocial = "Cliente";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "99888777000161";
    n.Servico.ItemListaServico = "01.07";
    n.Servico.Discriminacao = "Suporte";
    n.Servico.Valores.ValorServicos = 100;
  }
};

INSTANTIATE_TEST_SUITE_P(Intertec, NFSeIntertec, ::testing::Values(TClasseIntertec{}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_P(NFSeIntertec, SendQueryAndCancelCarryGiapsDocumentsUnderIntertecsName) {
  // Both operations post to the same path; the part after the @ keeps their answers apart.
  mock_->Cenario({{"POST /intertec@nfe",
                   Rota("<nfeResposta><notaFiscal><numeroNota>900</numeroNota><codigoVerificacao>CV900"
                        "</codigoVerificacao><statusEmissao>200</statusEmissao><numeroRps>7</numeroRps></notaFiscal>"
                        "</nfeResposta>")},
                  {"POST /intertec@consulta",
                   Rota("<consultaResposta><notaExiste>Sim</notaExiste><numeroNota>900</numeroNota>"
                        "</consultaResposta>")}});
  const auto& e = Enviar(1);
  ASSERT_TRUE(e.Sucesso) << Erros(e);
  EXPECT_EQ(e.NumeroNota, "900");
  EXPECT_EQ(c_->NotasFiscais().Items(0).NFSe().Numero, "900");
  c_->ConsultarNFSePorRps("7", "A", "1", "CV900");
  const auto& q = c_->WebService().ConsultaNFSeporRps;
  ASSERT_TRUE(q.Sucesso) << Erros(q);
  // The answer only says notaExiste "Sim"; the provider turns that into this description.
  EXPECT_EQ(q.DescSituacao, "Nota Autorizada");
  const auto pedidos = mock_->Pedidos();
  // Fatal on purpose, since the lines below index into the list.
  ASSERT_EQ(pedidos.size(), 2u);
  EXPECT_EQ(pedidos[0]["content_type"], "application/xml");
  EXPECT_EQ(pedidos[0]["headers"]["Authorization"], std::string("12345-") + kWSChaveAutoriz);
  // rfind with position 0 can match only at the start, so a result of 0 means the body begins with
  // this text.
  EXPECT_EQ(pedidos[0]["body"].get<std::string>().rfind("<nfe><notaFiscal><dadosPrestador>", 0), 0u);
}

// A refused authorization adds its own entry, after the one of its text.
TEST_P(NFSeIntertec, ARefusedAuthorizationAddsItsOwnEntry) {
  struct TCaso {
    const char* nome;
    const char* notaFiscal;  // the children of the answer's notaFiscal
    std::vector<std::string> erros;  // code=description
  };
  // With a text, 401 gives two equal entries, one from messages and one for the refusal itself.
  // Without a text only the second is left, with an empty description. 500 shows that other codes
  // are not doubled.
  const TCaso casos[] = {
      {"401 with its text", "<statusEmissao>401</statusEmissao><messages>Chave inválida</messages>",
       {"401=Chave inválida", "401=Chave inválida"}},
      {"401 without text", "<statusEmissao>401</statusEmissao>", {"401="}},
      {"200", "<statusEmissao>200</statusEmissao><numeroNota>1</numeroNota><numeroRps>7</numeroRps>", {}},
      {"500 with its text", "<statusEmissao>500</statusEmissao><messages>Falha</messages>", {"500=Falha"}},
  };
  // Each answer is read twice, inside nfeResposta and with notaFiscal as the root, and has to give
  // the same entries.
  for (const bool raizPropria : {false, true}) {
    for (const auto& k : casos) {
      const std::string nota = std::string("<notaFiscal>") + k.notaFiscal + "</notaFiscal>";
      mock_->Cenario({{"POST /intertec", Rota(raizPropria ? nota : "<nfeResposta>" + nota + "</nfeResposta>")}});
      const auto& e = Enviar(1);
      std::vector<std::string> erros;
      // X203 entries are left out of the comparison, so the list for 200 can be empty. Whatever
      // else is reported counts, in its order and with its repeats.
      for (int i = 0; i < e.Erros().Count(); ++i)
        if (e.Erros()[i].Codigo != "X203") erros.push_back(e.Erros()[i].Codigo + "=" + e.Erros()[i].Descricao);
      EXPECT_EQ(erros, k.erros) << k.nome << (raizPropria ? " (root notaFiscal)" : "");
    }
  }
}

}  // namespace
}  // namespace quinvo::nfse
