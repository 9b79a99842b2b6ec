// The report of an NFS-e call: header, the block of the method with its
// errors, alerts and summaries, the follow-up queries of a send, the
// cancellation split between two memos, and the footer of each NFS-e.
#include <gtest/gtest.h>

#include <algorithm>

#include "fiscal_module/forms/md_comum.h"
#include "fiscal_module/nfse_report.h"
#include "nfse/component/fisc_nfsex.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing {
namespace {

using namespace nfse;

// The report prints these four strings in this order, right under its "Versão OpenSSL" line.
const BibliotecaSSL kSSL{"OpenSSL 3.0.0", "805306368", "/lib/libssl.so.3", "/lib/libcrypto.so.3"};
// The time is passed in rather than read from a clock, so the "Data/Hora" line can be compared
// exactly.
const DateTime kAgora = EncodeDateTime(2026, 3, 10, 14, 5, 9);

// Each test gets a fresh component, so replies and notes set in one never reach another. SetUp
// stores the provider only as text for the header; a test that needs the object behind Provider()
// calls SetProvedor itself.
struct Relatorio : ::testing::Test {
  TFiscNFSeX comp;
  void SetUp() override {
    auto& g = comp.Configuracoes().Geral();
    g.xMunicipio = "SAO PAULO";
    g.xUF = "SP";
    g.xProvedor = "ISSNet";
  }
  // The lines from the first that equals `de`, `n` of them.
  static std::vector<std::string> Trecho(const std::vector<std::string>& l, const std::string& de, size_t n) {
    auto i = std::find(l.begin(), l.end(), de);
    // A missing line comes back as one marker element, so the comparison fails with the name of
    // the absent line instead of an empty list.
    if (i == l.end()) return {"<" + de + " ausente>"};
    // The count is cut to what is left: with 3 lines remaining and n = 9 it returns 3, and the
    // comparison fails on size instead of reading past the end.
    return std::vector<std::string>(i, i + static_cast<long>(std::min<size_t>(n, static_cast<size_t>(l.end() - i))));
  }
};

TEST_F(Relatorio, ASendWithTwoErrors) {
  auto& e = comp.WebService().Emite;
  e.NumeroLote = "12";
  e.Sucesso = false;
  e.AdicionarErro("E10", "RPS já informado", "Informe outro número");
  // No correction is given here, to pin down how an error without one is printed.
  e.AdicionarErro("E160", "CNPJ inválido");
  const RelatorioNFSe r = MontarRelatorioNFSe(comp, tmRecepcionar, kAgora, kSSL);
  const std::vector<std::string> cabecalho = {
      "------------------------------", "Versão OpenSSL", "OpenSSL 3.0.0", "805306368", "/lib/libssl.so.3",
      "/lib/libcrypto.so.3", "------------------------------", "Requisição", "Ambiente : 2 - Homologação",
      "Cidade   : SAO PAULO/SP", "Provedor : ISSNet Versão: 1.00", "Data/Hora: 10/03/2026 14:05:09", " "};
  // The slice below takes a fixed 13 lines, so a shorter report has to stop the test here.
  ASSERT_GE(r.linhas.size(), cabecalho.size());
  EXPECT_EQ(std::vector<std::string>(r.linhas.begin(), r.linhas.begin() + 13), cabecalho);
  EXPECT_EQ(r.linhas[13], "Método Executado: " + ModoEnvioToStr(e.ModoEnvio));
  EXPECT_EQ(Trecho(r.linhas, "Parâmetros de Envio", 2),
            (std::vector<std::string>{"Parâmetros de Envio", "Numero do Lote: 12"}));
  EXPECT_NE(std::find(r.linhas.begin(), r.linhas.end(), "Sucesso       : False"), r.linhas.end());
  // Nine lines are the title plus four for each of the two errors: code, message, correction and a
  // rule. The second error keeps its "Correção: " line although the text is empty.
  EXPECT_EQ(Trecho(r.linhas, "Erro(s):", 9),
            (std::vector<std::string>{"Erro(s):", "Código  : E10", "Mensagem: RPS já informado",
                                      "Correção: Informe outro número", "---------", "Código  : E160",
                                      "Mensagem: CNPJ inválido", "Correção: ", "---------"}));
  // A list without entries must not leave its title behind.
  EXPECT_EQ(std::find(r.linhas.begin(), r.linhas.end(), "Alerta(s):"), r.linhas.end());
  // With errors there are no follow-up queries, and no NFS-e no footer.
  EXPECT_EQ(r.linhas.back(), "---------");
  // The code comes from the NFS-e the component holds; with none it stays unset.
  EXPECT_FALSE(r.codigo_verificacao);
}

TEST_F(Relatorio, ASentBatchIsFollowedByItsQueries) {
  comp.SetProvedor(proPadraoNacional, ve100);
  // The provider object is dereferenced right below, so a null one must end the test here.
  ASSERT_NE(comp.Provider(), nullptr);
  // These two switches of the provider decide which queries the report adds after a successful
  // send.
  comp.Provider()->ConfigGeral().ConsultaSitLote = true;
  comp.Provider()->ConfigGeral().ConsultaLote = true;
  auto& ws = comp.WebService();
  ws.Emite.NumeroLote = "12";
  ws.Emite.Protocolo = "PROT-99";
  ws.Emite.Sucesso = true;
  ws.ConsultaSituacao.Situacao = "4";
  ws.ConsultaLoteRps.Situacao = "4";
  // The summary belongs to the reply of the batch query, not to the send, so finding it in the
  // report shows that the block of that query was written in full.
  auto& resumo = ws.ConsultaLoteRps.Resumos().New();
  resumo.NumeroNota = "57";
  resumo.CodigoVerificacao = "AB12";
  const RelatorioNFSe r = MontarRelatorioNFSe(comp, tmRecepcionar, kAgora, kSSL);
  std::vector<std::string> metodos;
  // rfind with position 0 matches only at the start of the line, so this collects the method
  // titles in the order they were written.
  for (const std::string& l : r.linhas)
    if (l.rfind("Método Executado: ", 0) == 0) metodos.push_back(l);
  // Comparing the whole list checks the order as well: send, situation, batch.
  EXPECT_EQ(metodos, (std::vector<std::string>{"Método Executado: " + ModoEnvioToStr(ws.Emite.ModoEnvio),
                                               "Método Executado: " + MetodoToStr(tmConsultarSituacao),
                                               "Método Executado: " + MetodoToStr(tmConsultarLote)}));
  // The series was never set, yet its line is still printed with an empty value.
  EXPECT_EQ(Trecho(r.linhas, "Resumo(s):", 4),
            (std::vector<std::string>{"Resumo(s):", "Numero da Nota    : 57", "Série da Nota     : ",
                                      "Código Verificação: AB12"}));
  // A provider without the situation query goes straight to the batch.
  comp.Provider()->ConfigGeral().ConsultaSitLote = false;
  // The replies set above are still in the component, so only the switch differs between the two
  // reports.
  const RelatorioNFSe s = MontarRelatorioNFSe(comp, tmRecepcionar, kAgora, kSSL);
  // Two titles remain, the send and the batch query.
  EXPECT_EQ(std::count_if(s.linhas.begin(), s.linhas.end(),
                          [](const std::string& l) { return l.rfind("Método Executado: ", 0) == 0; }),
            2);
}

TEST_F(Relatorio, ACancellationWritesTwoMemosAndTellsTheOutcome) {
  comp.Configuracoes().Geral().ConsultaAposCancelar = false;
  auto& c = comp.WebService().CancelaNFSe;
  c.InfCancelamento().NumeroNFSe = "57";
  c.InfCancelamento().SerieNFSe = "1";
  c.Sucesso = true;
  c.RetCancelamento().MsgCanc = "Cancelamento homologado";
  c.AdicionarAlerta("A1", "Nota já enviada ao tomador");
  const RelatorioNFSe r = MontarRelatorioNFSe(comp, tmCancelarNFSe, kAgora, kSSL);
  // 1 stands for a successful cancellation; the end of the test gets 0 for a failed one.
  EXPECT_EQ(r.resultado_dialogo, 1);
  // The details of the request go to the separate cancellation list, not to r.linhas.
  EXPECT_EQ(Trecho(r.cancelamento, "Parâmetros de Envio", 3),
            (std::vector<std::string>{"Parâmetros de Envio", "Numero da NFSe: 57", "Série da NFSe : 1"}));
  EXPECT_NE(std::find(r.cancelamento.begin(), r.cancelamento.end(), "Mensagem : Cancelamento homologado"),
            r.cancelamento.end());
  // The calling memo gets the header and the alerts, not the details.
  EXPECT_EQ(r.linhas[7], "Requisição");
  EXPECT_EQ(Trecho(r.linhas, "Alerta(s):", 3),
            (std::vector<std::string>{"Alerta(s):", "Código  : A1", "Mensagem: Nota já enviada ao tomador"}));
  EXPECT_EQ(std::find(r.linhas.begin(), r.linhas.end(), "Numero da NFSe: 57"), r.linhas.end());
  // Only the flag changes. The homologation message is still set, so the outcome must follow
  // Sucesso and not the text of the reply.
  c.Sucesso = false;
  EXPECT_EQ(MontarRelatorioNFSe(comp, tmCancelarNFSe, kAgora, kSSL).resultado_dialogo, 0);
}

TEST_F(Relatorio, AMethodWithoutBlockGivesHeaderAndFooterIntoTheScreen) {
  comp.Configuracoes().Arquivos().PathNFSe = "C:\\Quinvo\\NFSe";
  // The first note has no names, no cancelled status and no file name: its footer keeps the empty
  // name lines but leaves out the cancellation and file lines.
  auto& n1 = comp.NotasFiscais().New();
  n1.NFSe().Numero = "56";
  n1.NFSe().CodigoVerificacao = "X1";
  auto& n2 = comp.NotasFiscais().New();
  n2.NFSe().Numero = "57";
  n2.NFSe().CodigoVerificacao = "Y2";
  n2.NFSe().Prestador.RazaoSocial = "Pecas Exemplo";
  n2.NFSe().Tomador.RazaoSocial = "Cliente Exemplo";
  n2.NFSe().SituacaoNfse = snCancelado;
  // The footer joins this name to PathNFSe with a backslash, giving C:\Quinvo\NFSe\57-nfse.xml.
  n2.NomeArq = "57-nfse.xml";
  const RelatorioNFSe r = MontarRelatorioNFSe(comp, tmAbrirSessao, kAgora, kSSL);
  // Index 13 is the first line after the header. This method writes no block, so the footers start
  // there, each opened by a blank line.
  EXPECT_EQ(std::vector<std::string>(r.linhas.begin() + 13, r.linhas.end()),
            (std::vector<std::string>{" ", "NFS-e Numero....: 56", "Cod. Verificacao: X1", "Prestador.......: ",
                                      "Tomador.........: ", " ", "NFS-e Numero....: 57", "Cod. Verificacao: Y2",
                                      "Prestador.......: Pecas Exemplo", "Tomador.........: Cliente Exemplo",
                                      "A Nota encontra-se Cancelada.", "Nome do arquivo.: C:\\Quinvo\\NFSe\\57-nfse.xml",
                                      "==> Xml da nota salvo na pasta e com o nome informado acima."}));
  // With several notes the code of the last one is kept: Y2, not X1.
  EXPECT_EQ(r.codigo_verificacao, "Y2");

  // Through the fiscal data module: the memo and the code edit of the screen.
  TMD_Comum m(nullptr);
  m.FiscNFSeX1->NotasFiscais().New().NFSe().CodigoVerificacao = "Z9";
  ui::TForm tela(nullptr, "VendasWebServiceNFSeForm1", "NFS-e");
  auto* memo = new ui::TMemo(&tela, "Memo1", &tela);
  auto* edit = new ui::TEdit(&tela, "Edit3", &tela);
  memo->SetText("antigo");
  // The hook is static and captures local pointers by reference, so it must be cleared before this
  // test returns.
  TMD_Comum::TelaNFSe = [&] { return std::pair<ui::TMemo*, ui::TEdit*>{memo, edit}; };
  m.ChecarRespostaNFSeX(tmObterDANFSE);
  TMD_Comum::TelaNFSe = nullptr;
  EXPECT_EQ(memo->Lines()[0], "------------------------------");
  EXPECT_EQ(memo->Lines()[7], "Requisição");
  // The edit receives the verification code of the note held by the module's own component.
  EXPECT_EQ(edit->Text(), "Z9");
}

}  // namespace
}  // namespace quinvo::invoicing
