#include "sales/posting/data/number_menu.h"

#include "core/data/md.h"
#include "core/system/globals.h"
#include "core/tabledata/table_modules.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/posting/data/sql_rows.h"

namespace quinvo::vendas {

AbasNumeroNF AbasDoMenuNumeroNF(const PaginaClienteVenda& c, bool gerar_nota_fiscal) {
  if (c.LancamentoNotaFiscal || c.ComplementoICMSIPI || gerar_nota_fiscal) {
    if (c.MovimentoNFSe()) return {false, true, false};
    return {true, false, false};
  }
  if (c.LancamentoRecibo) return {false, false, true};
  return {true, false, false};
}

std::optional<int> ProximoNumeroDocumento(db::Connection& c, int cod_empresa, const std::string& movimento) {
  const char* coluna = movimento == "ENTRADA" || movimento == "SAÍDA" ? "NumeroNF"
                       : movimento == "NFSe"                         ? "NumeroNFSe"
                       : movimento == "NFSe Nacional"                ? "NumeroNFSeNacional"
                                                                     : nullptr;
  if (!coluna) return std::nullopt;
  const auto l = sql::Primeira(c, std::string("SELECT ") + coluna + " FROM NumeroNF WHERE CodEmpresa = ?", {cod_empresa});
  return (l && !(*l)[0].IsNull() ? static_cast<int>((*l)[0].ToInt64()) : 0) + 1;
}

std::string CabecalhoAssistente(int numero_venda_em_aberto, int cod_cliente, const std::string& nome, int numero) {
  std::string t = "Código do cliente: " + std::to_string(cod_cliente) + " | Cliente: " + nome + " | N° NF: " +
                  std::to_string(numero);
  if (numero_venda_em_aberto >= 1) t = "N° Venda " + std::to_string(numero_venda_em_aberto) + " | " + t;
  return t;
}

namespace {

bool UsuarioPodeNumerar() {
  if (UsuarioLogado.empty() || !MD) return true;
  const auto modulos = sql::Consulta(*MD->ZConnection1, "SELECT Modulos FROM PermissoesMod WHERE Senha = ?",
                                     {SenhaUsuarioLogado});
  for (const sql::Linha& l : modulos)
    if (!l[0].IsNull() && text::Trim(l[0].ToText()) == "Número de Nota Fiscal") return true;
  return false;
}

}  // namespace

void AbrirNumeroNotaFiscal(TObject* sender) {
  if (!UsuarioPodeNumerar()) {
    ui::ShowMessage("Usuário não autorizado!");
    Abort();
  }
  if (!MD) return;
  SlotsVenda& s = Slots();
  const TelaVenda tela = s.LerTelaVenda ? s.LerTelaVenda() : TelaVenda{};
  const AbasNumeroNF abas = AbasDoMenuNumeroNF(tela.Cliente, tela.Itens.GerarNotaFiscal);
  if (s.MostrarContadoresNF) s.MostrarContadoresNF(abas.sefaz, abas.prefeitura, abas.recibo);
  // The counters as they are now.
  if (MD_Tb && MD_Tb->ZTbNumeroNF->Active()) MD_Tb->ZTbNumeroNF->Refresh();
  const std::optional<int> proximo = ProximoNumeroDocumento(*MD->ZConnection1, CodEmpresaAtual, tela.Cliente.Movimento);
  // Past the installments page, the next page is set up again with the new number.
  if (VendaAtual.PaginaVenda >= 3 && proximo) {
    VendaAtual.PaginaVenda = 2;
    VendaAtual.NumeroDocumentoVenda = std::to_string(*proximo);
    Chama(s.AvancarAssistente, sender);
  }
  if (!tela.Cliente.TextoBusca.empty() && proximo) {
    int cod = 0;
    std::string nome;
    if (MD->ZQyCadClientes->Active() && !MD->ZQyCadClientes->IsEmpty()) {
      cod = MD->ZQyCadClientes->FieldByName("CodCliente")->AsInteger();
      nome = MD->ZQyCadClientes->FieldByName("Nome")->AsString();
    }
    Chama(s.DefinirCabecalhoAssistente, CabecalhoAssistente(VendaAtual.NumeroVendaEmAberto, cod, nome, *proximo));
    OrigemChamada = "V1";
    Chama(s.ConferirContadorNF);
  }
}

}  // namespace quinvo::vendas
