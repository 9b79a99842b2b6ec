#pragma once
// The PIS/COFINS bookkeeping files of a period as the program fills them:
// one file per run ("0", "A", "C", "ECF", "M", "1"), each with block 0 and
// at most the run's own block with data. Plain C++: the stage's sales come
// in loaded; a run fills the writer and writes its file.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/datetime.h"
#include "sped/books/efd_fiscal.h"
#include "sped/contribuicoes/sped_pis_cofins.h"

namespace quinvo::sped::books {

struct ItemContrib {
  int NumeroLanc = 0;
  std::string CodGrupo, CodProduto, Descricao, Unidade, ClasFiscal, CFOP, SitTributaria;
  double Quantidade = 0, ValorUnitItem = 0, ValorTotalItem = 0, Desconto = 0, AliquotaICMS = 0, ValorICMS = 0,
         AliquotaIPI = 0, ValorIPI = 0, AliquotaPIS = 0;
  Date Emissao;
  std::optional<std::string> EXTIPI;
};

struct VendaContrib {
  int NumeroVenda = 0;
  std::string NumeroNFe, NumeroNFSe, Situacao, CodFiscalOP, ChaveAcesso;
  Date DataEmissao;
  double TotalGeral = 0, TotalDesc = 0, TotalProd = 0, ValorFrete = 0, ValorSeguro = 0, ValorODA = 0,
         BaseCalcICMS = 0, TotalICMS = 0, BaseCalcICMSSB = 0, TotalICMSSB = 0, TotalIPI = 0, TotalPIS = 0,
         TotalCofins = 0, TotalPISST = 0, TotalCofinsST = 0, TotalISS = 0;
  std::optional<ClienteSped> Cliente;
  int Faturas = 0;                        // VendasFatura rows
  std::optional<std::string> FreteConta;  // the VendasTransp row
  std::vector<ItemContrib> Itens;         // by NumeroLanc, the excluded CFOPs left out
};

// The EFD-Contribuições classification of sale items per CFOP and CST.
struct EfdContribItem {
  std::string CFOP, CST, TipoItem, NatBCCred_BLA, NatBCCred_BLF, MovFisica, CSTIPI, CSTPIS_BLA, CSTPIS_BLC,
      CSTPIS_BLF, CSTCofins_BLA, CSTCofins_BLC, CSTCofins_BLF, CodContrSocial;
};

// The company's EFD-Contribuições settings (CadEmpresasSped).
struct ConfigSpedContrib {
  std::string ArqSpedPISCOFINS, BlocoSpedPISCOFINS, IndSitEspecial_BL0_PICO, IndNatPJ_BL0_PICO, IndAtiv_BL0_PICO,
      CodIndIncTribPer_BL0_PICO, CodIndCritEscrAp_BL0_PICO, IndTipoOper_BLA_PICO, ModeloDocFiscal,
      IndTipoOper_BLF_PICO, IndCredito_BLM_PICO, IndOpUtilCredDispPer_BLM_PICO, ModEquipECF, NumSerieECF,
      NumCaixaECF;
};

struct DadosContrib {
  std::string TextoEmpresa;
  ConfigSpedContrib Config;
  std::optional<ContadorSped> Contador;
  std::vector<EfdContribItem> Efd;
  // Stores a visited item's four-digit CFOP in its dotted form (5102 becomes
  // 5.102), at once for each visit: sale number, item number, new text.
  std::function<void(int, int, const std::string&)> GravaCfop;
  // Shows an item without its EFD row at once, one box per item; without it
  // the message joins the run's notices.
  std::function<void(const std::string&)> MostraAviso;
  // Lets the window handle its pending messages; a run calls it once per
  // sale and once per item, so the screen repaints during a long period.
  std::function<void()> ProcessaMensagens;
  // Empties the fiscal printer's work rows (`RegistroC405` of the local work
  // database); the goods run of a "C_ECF" company calls it after its last
  // sale, before its file is saved.
  std::function<void()> LimpaRegistroC405;
};

// The form's inputs as typed.
struct OpcoesContrib {
  std::string Inicio, Fim, Versao, TipoEscrit, NumRecibo, SituacaoA, DirecaoC, SituacaoC, ApuracaoC, Direcao1,
      Situacao1;
  bool Sem1900 = false;
};

extern const std::vector<std::string> kItensVersaoContrib, kItensTipoEscrit, kItensApuracaoC;

// The codes of a stored text in one form: digits without the leading zeros
// a code may or may not carry, two digits at least ("1", "01", "001" -> "01").
std::string CodigoNormalizado(const std::string& codigo);
// The description of a unit in register 0190 of the file of block 0 or, with
// run_c, of block C (empty when the table lacks the unit).
std::string DescricaoUnidadeContrib(const std::string& unidade, bool run_c);
// Rate × base ÷ 100 rounded to cents, halves away from zero.
double ValorContribuicao(double aliquota, double base);

// The sales selection's situation value of a block ("" when the box holds
// no item: no sale matches).
std::string SituacaoContrib(const std::string& item, bool bloco_a);
// The word of a situation in the file names ("NFRegular" ...).
std::string PalavraSituacao(const std::string& item);

// The checks of the click; the message, or nothing when it may go on.
std::optional<std::string> ChecaContrib(const OpcoesContrib& o, const std::optional<ConfigSpedContrib>& cfg);

// The file of a run ("EFD_PISCOFINS_BlocoC_Saida_NFRegular_01032024_31032024.txt").
std::string NomeArquivoContrib(const std::string& run, const OpcoesContrib& o);

struct ResultadoContrib {
  std::filesystem::path Arquivo;
  std::vector<std::string> Avisos;  // items without their EFD row, when no box shows them
};

// One run over its stage's selection. An error stops it (Exception) and
// leaves no file of its own.
ResultadoContrib GeraArquivoContrib(contribuicoes::TFiscSPEDPisCofins& sped, const std::string& run,
                                    const DadosContrib& d, const std::vector<VendaContrib>& selecao,
                                    const OpcoesContrib& o, const std::filesystem::path& pasta);

}  // namespace quinvo::sped::books
