#pragma once
// The DACTE layout forms: the base (one CT-e in, its pages out; one job or
// one PDF for a list) and the portrait A4 and A5 layouts. The texts a layout
// prints are worked out first (TDadosDACTe) and then drawn, so the rules
// are testable without reading pages.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cte/model/cte_classes.h"
#include "platform/report/band_report.h"
#include "prints/cte/fisc_cte_dacte_rl.h"

namespace quinvo::prints {

// One row of the originating-documents list: two documents, left and right.
struct TLinhaDocumentoCTe {
  std::string TIPO_1, CNPJCPF_1, DOCUMENTO_1, TIPO_2, CNPJCPF_2, DOCUMENTO_2;
};

// A party block of the parties band.
struct TBlocoParte {
  std::string nome, endereco1, endereco2, municipio, cep, cnpjcpf, ie, pais, fone;
};

// What the layouts print, worked out from the CT-e and the printer.
struct TDadosDACTe {
  std::string titulo = "DACTE";
  std::string subtitulo = "Documento Auxiliar do Conhecimento de Transporte Eletrônico";
  std::string modal, modelo, serie, numero, emissao, chave, chaveFormatada, tipoCTe, tipoServico;
  std::string qrCode;  // empty: no QR image, wider key barcode
  std::string legendaTomador = "TOMADOR DO SERVIÇO", tomador;
  std::string legendaPagamento = "FORMA DE PAGAMENTO", pagamento;
  std::string legendaProtocolo = "N. PROTOCOLO", protocolo;
  bool portal = false;            // the two portal lines
  std::string chaveContingencia;  // the contingency barcode (empty: none)
  std::string inscSuframa;
  std::vector<std::string> emitente;  // issuer name and address lines
  std::string reciboCTe = "CT-E", resumoCanhoto;
  // Parties band.
  std::string cfop, origem, destino;
  TBlocoParte remetente, destinatario, expedidor, recebedor, tomadorBloco;
  // CT-e OS / simplified route.
  std::string inicio, percurso, termino;
  // Cargo.
  std::string produto, outrasCaracteristicas, valorCarga;
  std::vector<std::string> cubagem, pesoBruto, pesoBase, pesoAferido, volumes;
  std::vector<std::string> seguradora, responsavel, apolice, averbacao;
  // Value components: three columns of names and values.
  std::vector<std::string> compNome[3], compValor[3];
  std::string valorTotal, valorReceber;
  std::string situacaoTributaria, baseCalculo, aliquota, valorICMS, reducao, icmsST;
  bool colunaST = true;
  std::string vPIS, vCOFINS, vIR, vINSS, vCSLL;
  // Complemented keys, dangerous goods, service, new vehicles.
  std::vector<std::string> complementoEsq, complementoDir;
  std::vector<std::vector<std::string>> perigosos, veiculosNovos;
  std::string servico;
  // Documents headings and the annulled / substituted keys.
  std::string cabecalhoEmitente = "CNPJ/CPF EMITENTE", cabecalhoNumero = "SÉRIE/NRO. DOCUMENTO";
  std::string anuladoTitEsq, anuladoEsq, anuladoTitDir, anuladoDir;
  std::string fluxoOrigem, fluxoDestino;
  std::vector<std::string> fluxoPassagem;
  std::string observacoes, carimbo;
  std::vector<std::vector<std::string>> seguroViagem;
  std::string usoEmissor, reservadoFisco, horaImpressao, sistema;
  // Transport modes.
  std::string rodoTitulo, rntrc, ciot, lotacao, dataEntrega;
  bool colunaCIOT = true, rodoOS = false;
  std::vector<std::string> rodoOSValores;  // term, registration, plate, RENAVAM, document
  std::vector<std::vector<std::string>> veiculos, valesPedagio;
  std::string motorista, cpfMotorista, lacres;
  std::vector<std::pair<std::string, std::string>> aereo, aquaviario;
};

class TfrmDACTeRL {
 public:
  TfrmDACTeRL(TFiscCTeDACTeRL& ADACTe, const cte::TCTe& ACTe) : fpDACTe(ADACTe), fpCTe(ACTe) {}
  virtual ~TfrmDACTeRL() = default;
  virtual const char* NomeClasse() const = 0;

  // The pages of the CT-e (page numbers restart for each CT-e); without the
  // printer's margins the page keeps the layout's own 7 mm.
  report::Document Gerar(bool margensDaImpressora = true);
  void DefinirInfoPDF(report::DocInfo& info) const;
  std::string MontarResumoCanhoto() const;
  const TDadosDACTe& Dados() const { return FDados; }
  const std::vector<TLinhaDocumentoCTe>& cdsDocumentos() const { return FDocumentos; }
  // The texts of the layout (run by Gerar).
  virtual void Preparar() = 0;

  using FormClass = std::function<std::unique_ptr<TfrmDACTeRL>(TFiscCTeDACTeRL&, const cte::TCTe&)>;
  // The CT-e of the list in one preview or print job.
  static void Imprimir(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const std::vector<const cte::TCTe*>& ACTes);
  static void SalvarPDF(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const cte::TCTe& ACTe,
                        const std::string& AFile);
  static void SalvarPDFStream(const FormClass& AForm, TFiscCTeDACTeRL& ADACTe, const cte::TCTe& ACTe,
                              std::string& AStream);

 protected:
  virtual void Montar(report::BandReport& r) = 0;
  TFiscCTeDACTeRL& fpDACTe;
  const cte::TCTe& fpCTe;
  TDadosDACTe FDados;
  std::vector<TLinhaDocumentoCTe> FDocumentos;
};

class TfrmDACTeRLRetrato : public TfrmDACTeRL {
 public:
  using TfrmDACTeRL::TfrmDACTeRL;
  const char* NomeClasse() const override { return "TfrmDACTeRLRetrato"; }
  void Preparar() override;
  static FormClass Classe();
  // The protocol shown instead of the CT-e's own (shared by every form).
  static void ProtocoloCTe(const std::string& AProtocolo);
  // The bands that print for this CT-e on its first page, in order.
  std::vector<std::string> BandasPrimeiraPagina() const;

 protected:
  void Montar(report::BandReport& r) override;
};

class TfrmDACTeRLRetratoA5 : public TfrmDACTeRL {
 public:
  using TfrmDACTeRL::TfrmDACTeRL;
  const char* NomeClasse() const override { return "TfrmDACTeRLRetratoA5"; }
  void Preparar() override;
  static FormClass Classe();
  static void ProtocoloCTe(const std::string& AProtocolo);

 protected:
  void Montar(report::BandReport& r) override;
};

// Rules the layouts share, open for tests.
// The originating documents, two a row, in the portrait's order (the A5
// order and contents when `a5`).
std::vector<TLinhaDocumentoCTe> CarregarDocumentosCTe(const cte::TCTe& c, bool a5);
// The list line of one side of a documents row ("" when the side is empty).
std::string LinhaDocumentoCTe(const std::string& tipo, const std::string& cnpjcpf, const std::string& documento);
// The status stamp of the portrait observations ("" for none).
std::string CarimboDACTe(const cte::TCTe& c, bool Cancelada);
// The texts with "<br>" tags and the line-break marker as line breaks.
std::string TrocarQuebras(const std::string& texto, const std::string& marcador);

}  // namespace quinvo::prints
