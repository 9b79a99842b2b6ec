#pragma once
// The edition prints: the electroplating edition's process sheet and
// conformity certificate (text mode), and the analysis certificate of the
// Quelvix edition (banded report).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "sales/prints/order_texts.h"

class QImage;

namespace quinvo::sales::prints {

// A work line of the electroplating edition.
struct ItemJX {
  std::string CodProduto, Descricao, Quantidade, Unidade, DataEmissao, CFOP;
  std::string LotePedido_JX, NumeroCalibracao_JX, NumeroNFCli_JX, Tratamento_JX, Camada_JX, CamadaEncontrada_JX,
      SaltSprayEspecBR_JX, SaltSprayEspecVM_JX, SaltSprayEncBR_JX, SaltSprayEncVM_JX;
};
// The first process row of the sale (VendasItensOSJX).
struct ProcessoJX {
  std::string NumeroOS, NumeroNFCli, NumeroPedidoCli, Tratamento, Camada, Processo, TempoAproximado;
};
// One process sheet (one job) for an item.
void FichaOSJX(report::TRDprint& rd, const std::string& cliente, const ItemJX& item, const ProcessoJX& p);

struct CalibracaoJX {
  std::string InstrMedicao, Validade;
};
struct CertificadoJX {
  std::string TextoEmpresa;
  std::string servicos, email, chefe;  // the edition's three settings
  std::string NumeroNFe, Nome;
  std::string hoje_longo;              // today in the long date format
  std::vector<ItemJX> itens;
  std::map<std::string, CalibracaoJX> calibracoes;  // by NumCalibracao
  std::string MetrologistaCertificado;  // the signature block's metrologist
  std::string observacoes;  // typed when the print starts
  bool um_por_produto = false;
  // Each part (header, item block, footer) catches its own errors: the
  // message goes here and the certificate goes on (without it, they rise).
  std::function<void(const std::string& mensagem)> falha;
};
// The header, one item block at the line counter (the origin tag becomes
// "V1"; both counters advance) and the footer at line `linha`.
void ImprimirCabecalhoCertConformidadeJX(report::TRDprint& rd, const CertificadoJX& c);
void ImprimirItemCertConformidadeJX(report::TRDprint& rd, const CertificadoJX& c, const ItemJX& i, int& linha,
                                    int& contador);
void ImprimirRodapeCertConformidadeJX(report::TRDprint& rd, const CertificadoJX& c, int linha);
// Only CFOP 5.902 and 6.902 take part.
bool ItemCertificadoJX(const ItemJX& i);
// Prints the certificate on the engine (opened here, closed by the caller);
// `pdf` receives each file name the certificate writes ("C:\Quinvo\PDF\
// CertConform" ...), only with an NF-e number.
void CertConformidadeJX(report::TRDprint& rd, const CertificadoJX& c,
                        const std::function<void(const std::string& arquivo)>& pdf);

// ---- the analysis certificate ----------------------------------------------

struct LinhaCertificado {
  std::string NumLote, ItemTestado, MetodoTestado, Unidade, Especificacao, Resultado, DtFabricacao, Validade;
};
struct CertificadoAnalise {
  std::string empresa_nome, empresa_endereco;
  std::shared_ptr<const QImage> logo;
  bool logo_expandido = false;
  std::string rotulo_documento, numero, data;
  std::vector<std::string> cliente;
  std::string CodProduto, Descricao, Quantidade;
  std::vector<LinhaCertificado> linhas;
};
// "Número Nota Fiscal" ... by the sale's Situacao; empty for other ones.
std::string RotuloDocumentoCertificado(const std::string& situacao);
// NumeroNFe when at least 1, else NumeroPedOS when at least 1, else the sale key.
int NumeroDocumentoCertificado(int numero_nfe, int numero_pedos, int numero_venda);
// A stored manufacturing date as printed: empty for null, "30/12/1899" and "".
std::string DataFabricacao(const std::string& texto);
CertificadoAnalise PreencheCertificado(const std::string& texto_empresa, const std::string& situacao, int numero_nfe,
                                       int numero_pedos, int numero_venda, const std::string& data,
                                       const ClienteImpressao& c);
report::Document MontaCertificado(const CertificadoAnalise& c);

}  // namespace quinvo::sales::prints
