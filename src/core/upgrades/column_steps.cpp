#include <algorithm>
#include <cstdio>
#include <mutex>

#include "core/upgrades/catalog.h"
#include "core/upgrades/step_tools.h"
#include "core/upgrades/steps_internal.h"
#include "core/upgrades/upgrade_steps.h"
#include "platform/base/component.h"

namespace quinvo::upgrades {

namespace {

using Ctx = schema::ContextoAtualizacao;

void CadClientesEnt(Ctx& c) { Passo(c, "CadClientesEnt").Acrescenta({"InscEstadual", "Nome"}); }
void CadEmail(Ctx& c) {
  Passo p(c, "CadEmail");
  p.Acrescenta({"SenhaAWS"});
  // The passwords are stored sealed, longer than the old 40 characters.
  for (const char* senha : {"Senha", "SenhaYahoo"})
    if (p.Tem(senha) && p.Tamanho(senha) < 120) p.Retipa(senha, "Char(120)");
}
void CadDecretos(Ctx& c) { Passo(c, "CadDecretos").Acrescenta({"ExibirTodasNF"}); }
void CadFornecedores(Ctx& c) {
  Passo p(c, "CadFornecedores");
  p.Acrescenta({"EntradaCento"});
  p.AcrescentaCarimbo();
}
void CadFuncionariosEventos(Ctx& c) { Passo(c, "CadFuncionariosEventos").Acrescenta({"FaltaInjustificada"}); }

void CadProdutos(Ctx& c) {
  Passo p(c, "CadProdutos");
  p.AcrescentaEmNulos("TipoProd", 1);
  p.Acrescenta({"CodEspecial", "ExigeConversao"});
  p.AcrescentaCarimbo();
}

void CadProdutosFornec(Ctx& c) {
  Passo p(c, "CadProdutosFornec");
  p.Remove("QtdeAtual");
  p.Remove("PrecoUnit");
}

void CadTransportadora(Ctx& c) {
  Passo p(c, "CadTransportadora");
  p.Acrescenta({"IntegrarB2B"});
  p.AcrescentaCarimbo();
}

void CadVendedores(Ctx& c) {
  Passo p(c, "CadVendedores");
  p.Acrescenta({"IDPKPermissoes"});
  p.AcrescentaComValor("ConsultaCliRestrita", "S", {}, /*processa=*/true);
}

void ConfigBoletos(Ctx& c) {
  Passo p(c, "ConfigBoletos");
  p.Acrescenta({"SacadoAvalista", "CaracTitulo", "DiasLimitePagto", "CodigoMoraJuros", "PercentualMulta",
                "LayoutVersaoArquivo"});
  Reabre(c);
  if (p.Tamanho("InstrucoesMultaAtraso") == 54) {
    p.Retipa("InstrucoesMultaAtraso", "Char(240)");
    Reabre(c);
  }
}

void ConfigEtiquetas(Ctx& c) {
  Passo p(c, "ConfigEtiquetas");
  p.Acrescenta({"CodProduto", "CodProdutoL", "CodProdutoC", "CodProdutoF"});
  p.AcrescentaComValor("CodProdutoF1", 0, {}, /*processa=*/true);
  p.AcrescentaComValor("CodProdutoSF1", 12);
  p.AcrescentaComValor("CodProdutoMP", 1);
  p.AcrescentaComValor("CodProdutoCT", false);
  p.AcrescentaComValor("ExibeSelecPortaImp", false);
}

void ContaCorrente(Ctx& c) {
  Passo p(c, "ContaCorrente");
  p.Acrescenta({"CodTransportadora", "CodReduzido", "DescCodReduzido"});
  if (!IndiceExiste(Conexao(c), "CONTACORRENTE_IDX5"))
    Executa(c, "Create Index CONTACORRENTE_IDX5 on CONTACORRENTE (DATAVENCTO)");
  // The write-off of a bank return looks the entry and the receivable up by
  // their document numbers.
  if (!IndiceExiste(Conexao(c), "CONTACORRENTE_IDX6"))
    Executa(c, "Create Index CONTACORRENTE_IDX6 on CONTACORRENTE (NUMDOCUMENTO)");
  if (!IndiceExiste(Conexao(c), "CTRLFATURAMENTO_IDX4"))
    Executa(c, "Create Index CTRLFATURAMENTO_IDX4 on CTRLFATURAMENTO (NUMEROFAT)");
  // The month rows' key is Saldo_IDX5 of the creation step; the one an
  // earlier version made as the ledger window opened goes.
  if (IndiceExiste(Conexao(c), "SALDO_UK")) Executa(c, "Drop Index SALDO_UK");
}

void CadCodPlanoContas(Ctx& c) { Passo(c, "CadCodPlanoContas").Acrescenta({"CodReduzido", "DescCodReduzido"}); }

void CtrlValidadeCertificado(Ctx& c) {
  Passo p(c, "CtrlValidadeCertificado");
  if (p.Acrescenta("Renovado")) p.GravaNulos("Renovado", false);
}

void NFEntradas(Ctx& c) { Passo(c, "NFEntradas").Acrescenta({"TipoNF"}); }

void PedCompra(Ctx& c) {
  Passo p(c, "PedCompra");
  p.Acrescenta({"TotalDesc"});
  if (p.Tamanho("NumNFFornecedor") != 54) p.Retipa("NumNFFornecedor", "Char(54)");
}

void PedCompraProd(Ctx& c) {
  Passo p(c, "PedCompraProd");
  p.Acrescenta({"NumeroOP", "TipoProd", "Desconto", "QtdeOP", "NumeroOPTodas", "IDProduto"});
  if (p.Tamanho("Descricao") != 500) p.Retipa("Descricao", "Char(500)");
  Reabre(c);
  if (p.Tamanho("NumeroOPTodas") != 500) p.Retipa("NumeroOPTodas", "Char(500)");
}

void PermissoesMod(Ctx& c) {
  Passo p(c, "PermissoesMod");
  if (p.Tamanho("Modulos") != 120) {
    p.Retipa("Modulos", "Char(120)");
    Reabre(c);
  }
}

void TabelaCSTIBSCBS(Ctx& c) {
  Passo(c, "TabelaCSTIBSCBS").Acrescenta({"ind_gCredPresIBSZFM", "ind_gAjusteCompet", "ind_RedutorBC"});
}

void TabelaClassTrib(Ctx& c) {
  Passo(c, "TabelaClassTrib")
      .Acrescenta({"indEstornoCred", "indNFeABI", "indNFe", "indNFCe", "indCTe", "indCTeOS", "indBPe", "indBPeTA",
                   "indBPeTM", "indNF3e", "indNFSe", "indNFSeVia", "indNFCom", "indNFAg", "indNFGas", "indDERE",
                   "ANEXO"});
}

void TabelaIBPT(Ctx& c) {
  Passo p(c, "TabelaIBPT");
  if (p.Tamanho("Codigo") != 12) {
    p.Retipa("Codigo", "Char(12)");
    Reabre(c);
  }
}

void VersaoTabelaCSTIBSCBS(Ctx& c) {
  Passo(c, "VersaoTabelaCSTIBSCBS").Acrescenta({"NomeTabela", "DataCriacao", "TabVigente"});
}

void VendasItens(Ctx& c) {
  Passo p(c, "VendasItens");
  p.Acrescenta({"CodBarras", "NumeroOP"});
  // Each value column is tested by itself, so a run stopped between the two
  // retypes finishes the second one next time.
  db::Connection& conn = Conexao(c);
  if (TipoColuna(conn, "VendasItens", "VALORUNITITEM") == "FLOAT")
    p.Retipa("VALORUNITITEM", "DOUBLE PRECISION");
  if (TipoColuna(conn, "VendasItens", "VALORTOTALITEM") == "FLOAT")
    p.Retipa("VALORTOTALITEM", "DOUBLE PRECISION");
}

void VendasItensIBSCBS(Ctx& c) { Passo(c, "VendasItensIBSCBS").Acrescenta({"IndEstornoCred"}); }
void VendasItensCredPresIBSZFM(Ctx& c) { Passo(c, "VendasItensCredPresIBSZFM").Acrescenta({"competApur"}); }
void VendasNFSe(Ctx& c) { Passo(c, "VendasNFSe").Acrescenta({"XML"}); }
void VendasURLPagto(Ctx& c) { Passo(c, "VendasURLPagto").Acrescenta({"IDURL"}); }

struct Posicao {
  int numero;
  const char* tabela;
  void (*executa)(Ctx&);
};

// The acting positions; every other position of the 67 only takes its turn.
constexpr Posicao kPosicoes[] = {
    {1, "CadEmpresas", AtualizaCadEmpresas},
    {4, "CadClientes", AtualizaCadClientes},
    {5, "CadClientesEnt", CadClientesEnt},
    {7, "CadEmail", CadEmail},
    {8, "CadDecretos", CadDecretos},
    {11, "CadFornecedores", CadFornecedores},
    {14, "CadFuncionariosEventos", CadFuncionariosEventos},
    {17, "CadProdutos", CadProdutos},
    {20, "CadProdutosFornec", CadProdutosFornec},
    {23, "CadTransportadora", CadTransportadora},
    {24, "CadVendedores", CadVendedores},
    {26, "ConfigBoletos", ConfigBoletos},
    {28, "ConfigEtiquetas", ConfigEtiquetas},
    {32, "ContaCorrente", ContaCorrente},
    {36, "CadCodPlanoContas", CadCodPlanoContas},
    {37, "Customizacao", AtualizaCustomizacao},
    {39, "CtrlValidadeCertificado", CtrlValidadeCertificado},
    {41, "ManifestacaoProd", AtualizaManifestacaoProd},
    {43, "MovEstoqueItens", AtualizaMovEstoqueItens},
    {44, "NFEntradas", NFEntradas},
    {49, "PedCompra", PedCompra},
    {50, "PedCompraProd", PedCompraProd},
    {52, "PermissoesMod", PermissoesMod},
    {54, "TabelaCSTIBSCBS", TabelaCSTIBSCBS},
    {55, "TabelaClassTrib", TabelaClassTrib},
    {56, "TabelaIBPT", TabelaIBPT},
    {57, "VersaoTabelaCSTIBSCBS", VersaoTabelaCSTIBSCBS},
    {60, "VendasFatura", AtualizaVendasFatura},
    {61, "VendasItens", VendasItens},
    {63, "VendasItensIBSCBS", VendasItensIBSCBS},
    {64, "VendasItensCredPresIBSZFM", VendasItensCredPresIBSZFM},
    {66, "VendasNFSe", VendasNFSe},
    {67, "VendasURLPagto", VendasURLPagto},
};

const Posicao* Acting(int n) {
  for (const Posicao& p : kPosicoes)
    if (p.numero == n) return &p;
  return nullptr;
}

}  // namespace

const std::vector<std::string>& NomesEtapasColunas() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int n = 1; n <= kPosicoesAtualizacao; ++n) {
      if (const Posicao* p = Acting(n)) {
        v.push_back(std::string("Atualiza") + p->tabela);
      } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "Posicao%02d", n);
        v.emplace_back(buf);
      }
    }
    return v;
  }();
  return names;
}

void RegistraEtapasAtualizacao() {
  static std::mutex m;
  std::lock_guard lock(m);
  schema::DefineEtapaAtualizacao(schema::kEtapaTabelasObsoletas, RemoveTabelasObsoletas);
  schema::DefineEtapaAtualizacao(schema::kEtapaColunasObsoletas, RemoveColunasObsoletas);
  const auto& names = NomesEtapasColunas();
  for (int n = 1; n <= kPosicoesAtualizacao; ++n) {
    const Posicao* p = Acting(n);
    std::function<void(Ctx&)> run;
    if (p) {
      run = p->executa;
    } else {
      run = [](Ctx&) {};
    }
    schema::AcrescentaEtapaAtualizacao(names[static_cast<size_t>(n - 1)], std::move(run));
  }
}

}  // namespace quinvo::upgrades
