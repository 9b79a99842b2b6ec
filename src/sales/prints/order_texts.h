#pragma once
// The texts of the printed quote, order and voucher: number masks, the
// company and client blocks, the conditions, the retentions and freight
// payer, the additional product information of the item bands, colours,
// the bank details and final remarks, and the PDF names. Plain C++.
#include <optional>
#include <string>
#include <vector>

#include "platform/report/document.h"

namespace quinvo::sales::prints {

// "###,##0." + N zeros, one zero when N is 0.
std::string MascaraDecimais(int casas);
std::string Fmt(double valor, int casas);
// A typed amount read with the Brazilian format (a "." only between thousands
// groups); empty or invalid: 0.
double NumeroLeniente(const std::string& texto);
// The same, strict: throws std::runtime_error for a text that is no number
// (an empty text is 0).
double NumeroEstrito(const std::string& texto);

// The client of the print (CadClientes columns).
struct ClienteImpressao {
  std::string CodCliente, Nome, CPF_CNPJ, InscEstadual, Endereco_NF, Numero_NF, Complemento_NF, Bairro_NF, Cidade_NF,
      UF_NF, Cep_NF, DDD1_NF, Fone1_NF, DDD2_NF, Fone2_NF, Fax_NF;
};

// Company blocks ("\r" breaks lines). The current layouts' blocks are those
// of the status-list header.
std::string EmpresaNovoEndereco(const std::string& texto_empresa);
// The seven client lines of the current layouts.
std::vector<std::string> ClienteLinhasAtual(const ClienteImpressao& c, bool com_fax);
std::string ClienteNovoNome(const ClienteImpressao& c);
// The quote and order prints leave an empty line where the second phone is
// missing; the service order and the re-print do not.
std::string ClienteNovoEndereco(const ClienteImpressao& c, bool linha_sem_fone2 = true);

// The details dialog as the prints read it (controls of the sales entry's
// "Detalhes OS/Pedidos/Vales").
struct DetalhesImpressao {
  bool existe = false;
  std::string PrazoEntrega, FatMinimo, FormaPagto, Impostos, ValorFrete, Validade, NumeroNF, Transportadora,
      FretePorConta, DespesasAcessorias, Contato, AliquotaISS, TotalISS, AliquotaINSS, TotalINSS, PesoBruto,
      PesoLiquido, Observacoes, NumPedidoCli, BaseICMSST, ValorICMSST, TotalST, Vendedor;
};

// The retention text (ISS/INSS); empty when no rate is filled. `estrito`:
// amounts that are no number fail (an empty one too with `vazio_falha`,
// else it is 0). `prefixo`: "" or "Retenções\r".
std::string Retencoes(const DetalhesImpressao& d, int casas_total, bool estrito, const std::string& prefixo = {},
                      bool vazio_falha = false);
// Stored freight payer code ("D", "1" ...) as printed; empty for others.
std::string FretePorContaTexto(const std::string& codigo);
// Rule T1 of the transport cell: the fixed words unchanged, an empty text
// nothing; `carrier` is the carrier looked up by name (Fantasia - (DDD) Fone).
bool TransporteFixo(const std::string& t);

// The two columns of "Condições de Fornecimento" of the new layouts.
std::string CondicoesNovoEsquerda(const DetalhesImpressao& d);
std::string CondicoesNovoDireita(const DetalhesImpressao& d, int casas_total);

// The additional information lines of the new portrait item band (55
// characters a line, n + 2 lines) and its height in lines (n + 1).
struct LinhasInfAd {
  std::vector<std::string> linhas;
  int altura_linhas = 0;
};
LinhasInfAd InfAdProdRetratoNovo(const std::string& inf);
// The new landscape band: parts at ";", trimmed, wrapped at 80 at blanks.
std::vector<std::string> InfAdProdPaisagemNovo(const std::string& inf);

// A colour setting: a colour name ("clYellow") or a number (blue-green-red);
// nullopt for anything else.
std::optional<report::Rgb> CorConfigurada(const std::string& valor);

// ";" to line breaks ("\r").
std::string QuebraPontoVirgula(const std::string& s);

// One block of the final remarks.
struct BlocoConsideracao {
  std::string titulo, texto;  // empty when the text setting is empty
};
// Settings 40 to 47 of the sales settings string; all empty: none.
std::vector<BlocoConsideracao> Consideracoes(const std::string& texto_customizacao);

// The PDF of a kind: "C:\Quinvo\PDF\ORC_VD\Orçamento_" / PD_VD "Pedido_" /
// VL_VD "Vale_" + client key + "_" + number + ".pdf".
enum class TipoDocumento { Orcamento, Pedido, Vale };
std::string ArquivoPDFDocumento(TipoDocumento tipo, const std::string& cliente, const std::string& numero);
// "C:\Quinvo\PDF\Certificado\Certificado_" + key + "_" + item + "_" + doc + ".pdf".
std::string ArquivoPDFCertificado(const std::string& cliente, int item, int documento);

}  // namespace quinvo::sales::prints
