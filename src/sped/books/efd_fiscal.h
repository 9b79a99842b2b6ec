#pragma once
// The ICMS/IPI bookkeeping files of a period as the program fills them: the
// inventory run (blocks 0 and H, with its inventory list) and the production
// and stock run (blocks 0, E and K, with the stock movement list of the
// reference month). Plain C++: the period's rows come in loaded, the runs
// fill the writer and write the files.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/datetime.h"
#include "sped/fiscal/sped_fiscal.h"

namespace quinvo::sped::books {

// ---- codes as stored ----

// A CFOP as digits: "5.102" and "5102" are the same code.
std::string CfopDigitos(std::string_view cfop);
// The dotted form "5.102" of a four-digit CFOP (other texts unchanged).
std::string CfopComPonto(std::string_view cfop);
// The name of a unit code in register 0190; a code the table lacks is its
// own name, never an empty one.
std::string DescricaoUnidade(const std::string& unidade);
// The situations whose documents reach block 0: issued, complementary and
// the municipal service invoices.
bool SituacaoEscriturada(const std::string& situacao);
// A number as the regional text: decimal comma, at most 15 significant
// digits, no trailing zeros ("3,3", "200", "0,5").
std::string NumeroTexto(double v);
// Fixed decimals with a decimal comma and no thousands separator.
std::string NumeroFixo(double v, int decimais);
// An amount rounded to four decimals, ties to even (the currency type).
double Moeda(double v);

// A field of a semicolon list: quoted when it holds ";", a quote or a line
// break; a leading "=", "+" or "@" gets an apostrophe so that a spreadsheet
// never reads it as a formula.
std::string CampoLista(const std::string& v);

// ---- the period's rows ----

struct ClienteSped {
  std::string Nome, Tipo, CPF_CNPJ, InscEstadual, CodMunicipio_NF, InscSuframa, Endereco_NF, Numero_NF,
      Complemento_NF, Bairro_NF;
};

struct ItemSped {
  int NumeroLanc = 0;
  std::string CodGrupo, CodProduto, Descricao, Unidade, ClasFiscal, CFOP, SitTributaria;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0, AliquotaICMS = 0, ValorICMS = 0;
  Date Emissao;
  std::optional<std::string> EXTIPI;  // the item's import row
};

struct VendaSped {
  int NumeroVenda = 0;
  std::string NumeroNFe, Situacao;
  double TotalICMS = 0;
  std::optional<ClienteSped> Cliente;
  std::vector<ItemSped> Itens;
  // DadosAdicionais and DadosAdicionais1 of the sale's row.
  std::optional<std::pair<std::string, std::string>> DadosAdicionais;
};

// The ICMS/IPI classification of sale items per CFOP and ICMS situation.
struct EfdFiscalItem {
  std::string CFOP, CST, TipoItem, MovFisica, CSTIPI, CSTPIS, CSTCofins;
};

struct ContadorSped {
  std::string Nome_Cont, CPF_Cont, CRC_Cont, CNPJ_Cont, Cep_Cont, Endereco_Cont, Numero_Cont, Complemento_Cont,
      Bairro_Cont, DDD_Cont, Fone_Cont, Fax_Cont, Email_Cont, CodMunicipio_Cont;
};

struct ProdutoSped {
  std::string CodProduto, Unidade;
  double QtdeAtual = 0, PrecoCompra = 0, ValorBrutoUnit = 0;
};
struct ProdutoFiscalSped {
  std::string CodSitTrib, Ind_Prop;
};
struct MovimentoSped {
  Date DataMov;
  double QtdeMov = 0, QtdeAtual = 0, ValorUnitItem = 0, ValorTotalItem = 0;
};
// A stock-card header with its movements of the period, oldest first.
struct FichaEstoqueSped {
  int CodMovimento = 0;
  std::vector<MovimentoSped> Movimentos;
};
struct OrdemProducaoSped {
  std::string CodOP, CodProduto, TipoProd;
  double QtdeProd = 0;
  Date DataEmissao, DataInicial, DataFinal;
  std::vector<std::pair<std::string, double>> Insumos;  // CodProduto, QtdeBaixar
};
// A stock movement of the reference month and its header's product.
struct MovimentoMesSped {
  std::string CodProduto;
  double QtdeMov = 0;
};

using ChaveProduto = std::pair<std::string, std::string>;  // CodGrupo, CodProduto

struct DadosSpedFiscal {
  std::string TextoEmpresa;                // the company settings string
  std::optional<ContadorSped> Contador;
  std::vector<VendaSped> Vendas;           // the sales query, by issue date
  long double Creditos = 0;                // ICMS of the period's purchase invoices (extended)
  std::vector<EfdFiscalItem> Efd;
  std::map<std::string, std::pair<std::string, std::string>> Naturezas;  // CFOP digits -> CodFiscalOP, NatOperacao
  std::map<ChaveProduto, std::vector<ProdutoSped>> Produtos;
  std::map<ChaveProduto, ProdutoFiscalSped> Fiscais;
  std::map<ChaveProduto, std::vector<FichaEstoqueSped>> Fichas;
  bool MarcadorOrdens = false;             // "CadProdutosOPInc.ADT" in the XML folder
  std::vector<OrdemProducaoSped> Ordens;   // orders of the period with QtdeProd > 0
  std::vector<MovimentoMesSped> MovimentosMes;
};

// The form's inputs as typed.
struct OpcoesSpedFiscal {
  std::string Inicio, Fim;                 // "dd/mm/yyyy"
  std::string ContribuinteIPI, Versao, Finalidade, Perfil, Atividade, TipoOperacao, Situacao, SubstitutoST,
      PeriodoIPI, VenctoICMS, CodPrazo, CodOcorrencia, CodRFB, MesRef, MotivoInventario;
};

// The items of "Código da Versão do Leiaute": every layout the writer knows.
std::vector<std::string> ItensVersaoLeiaute();
// The items of the other lists of the form, in their order.
extern const std::vector<std::string> kItensFinalidade, kItensPerfil, kItensAtividade, kItensTipoOperacao,
    kItensSituacao, kItensSubstitutoST, kItensPeriodoIPI, kItensPrazo, kItensOcorrencia, kItensMotivo,
    kItensContribuinteIPI;

// "É necessário preencher todos os campos!" when an input is missing.
std::optional<std::string> FaltaCampo(const OpcoesSpedFiscal& o);
// The Situacao and TipoNF values the sales query filters by ("" when the
// typed text is no item: no sale matches).
std::string SituacaoDoFiltro(const std::string& item);
std::string TipoNFDoFiltro(const std::string& item);
// A typed date "dd/mm/yyyy"; Exception naming the text when it is none.
Date DataDigitada(const std::string& texto);
// The month of "Ref. Mês/Ano": its first two characters read as a whole
// number; "'<text>' não é um valor inteiro válido" when they are not one.
int MesDaReferencia(const std::string& mesAno);

// One run's rows of the inventory list and of block K's work table.
struct LinhaBlocoK {
  Date DT_EST;
  std::string COD_PROD, COD_ITEM;
  double QTD = 0;
  std::string COD_PART;
};
// The work table of the production run: one row per day and product.
std::vector<LinhaBlocoK> MontaBlocoK(const DadosSpedFiscal& d);

struct ResultadoSpedFiscal {
  std::vector<std::filesystem::path> Arquivos;  // in the order written
  std::vector<LinhaBlocoK> BlocoK;              // the production run's work rows
  std::vector<std::pair<std::string, std::string>> Unidades;
  bool AlgumaCorrida = false;                   // H or K chosen
  bool CorridaK = false;                        // the production and stock run ran
};

using Progresso = std::function<void(int posicao, int maximo)>;
// Receives the production run's stock rows and units as soon as the run has
// built them, before its file is begun.
using TabelasDoBlocoK = std::function<void(const ResultadoSpedFiscal& r)>;

// Both runs as the company's block list asks ("H" in field 7, "K" in
// field 8), files in `pasta`. An error stops the press with its message
// (Exception); the writer is then cleared for the next press.
ResultadoSpedFiscal GeraSpedFiscal(fiscal::TFiscSPEDFiscal& sped, const DadosSpedFiscal& d, const OpcoesSpedFiscal& o,
                                   const std::string& blocos, const std::filesystem::path& pasta,
                                   const Progresso& progresso = {}, const TabelasDoBlocoK& tabelas_k = {});

// The file names of a period ("Bloco_H_01032024_31032024.txt" ...).
std::string NomeArquivoBlocoH(const OpcoesSpedFiscal& o);
std::string NomeListaInventario(const OpcoesSpedFiscal& o);
std::string NomeArquivoBlocoK(const OpcoesSpedFiscal& o);
std::string NomeListaMovEstoque(const OpcoesSpedFiscal& o);

}  // namespace quinvo::sped::books
