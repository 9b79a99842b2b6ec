#pragma once
// Field writer of the NF-e writers: formats a value by its kind, checks it
// against the layout's size and occurrence rules, records an alert in the
// field's own words when a rule is broken, and creates the element (or
// leaves it out). It never raises on field data.
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/tipo_campo.h"
#include "nfe/model/nfe_classes.h"
#include "nfe/xml/xml_node.h"

namespace quinvo::nfe {

using dfe::TFiscTipoCampo;

struct TFiscXmlWriterOptions {
  char DecimalChar = '.';
  bool SomenteValidar = false;
  bool RetirarEspacos = true;
  bool RetirarAcentos = true;
  bool IdentarXML = false;
  bool SuprimirDecimais = false;
  std::string FormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string QuebraLinha = ";";
  virtual ~TFiscXmlWriterOptions() = default;
};

class TNFeFieldWriter {
 public:
  TNFeFieldWriter() = default;
  virtual ~TNFeFieldWriter() = default;
  TNFeFieldWriter(const TNFeFieldWriter&) = delete;
  TNFeFieldWriter& operator=(const TNFeFieldWriter&) = delete;

  std::vector<std::string> ListaDeAlertas;
  std::string PrefixoPadrao;

  virtual TFiscXmlWriterOptions& Opcoes() = 0;

  XNodePtr CreateElement(std::string_view name) const;

  // ocorrencias: 1 required, 0 optional, negative never written.
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, std::string_view valor, std::string_view descricao = {},
                   bool parseTextoXml = true, std::string_view atributo = {});
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, const char* valor, std::string_view descricao = {}, bool parseTextoXml = true) {
    return AddNode(tipo, id, tag, min, max, ocorrencias, std::string_view(valor), descricao, parseTextoXml);
  }
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, const std::string& valor, std::string_view descricao = {},
                   bool parseTextoXml = true) {
    return AddNode(tipo, id, tag, min, max, ocorrencias, std::string_view(valor), descricao, parseTextoXml);
  }
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, double valor, std::string_view descricao = {});
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, int valor, std::string_view descricao = {});
  XNodePtr AddNode(TFiscTipoCampo tipo, std::string_view id, std::string_view tag, int min, int max,
                   int ocorrencias, TDateTime valor, std::string_view descricao = {});

  XNodePtr AddNodeCNPJCPF(std::string_view idCNPJ, std::string_view idCPF, std::string_view cnpjcpf,
                          bool obrigatorio = true, bool preencheZeros = true);
  XNodePtr AddNodeCNPJ(std::string_view id, std::string_view cnpj, int codigoPais, bool obrigatorio);

  void wAlerta(std::string_view id, std::string_view tag, std::string_view descricao, std::string_view alerta);

  // The Signature element of the XML-DSig namespace for a signature record.
  XNodePtr GerarSignature(const TSignature& signature) const;

 protected:
  // Common end of AddNode once the text is formatted.
  XNodePtr Finish(std::string_view id, std::string_view tag, int min, int max, int ocorrencias,
                  const std::string& texto, bool vazio, std::string_view descricao, bool parseTextoXml,
                  std::string_view atributo);
};

// Date texts of the writers.
std::string FormatDate(TDateTime d);      // yyyy-mm-dd
std::string FormatDateTime(TDateTime d);  // yyyy-mm-ddThh:nn:ss
std::string FormatTime(TDateTime d);      // hh:nn:ss
bool IsZeroDate(TDateTime d);

}  // namespace quinvo::nfe
