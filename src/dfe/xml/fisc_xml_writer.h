#pragma once
// Base of every fiscal XML writer. AddNode is the one field writer: it
// formats a value by its kind, checks size and occurrence, records an alert
// in ListaDeAlertas when a rule is broken and creates the element (or leaves
// an optional empty one out). The writer never stops on field data.
//
//   class TMeuWriter : public TFiscXmlWriter {
//    public:
//     bool GerarXml() override {
//       auto raiz = CreateElement("ide");
//       raiz->AppendChild(AddNode(tcInt, "B02", "cUF", 2, 2, 1, 35, "Código da UF"));
//       Document().SetRoot(std::move(raiz));
//       return true;
//     }
//    protected:
//     std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const override {
//       return std::make_unique<TMinhasOpcoes>();
//     }
//   };
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

class TFiscXmlWriterOptions {
 public:
  virtual ~TFiscXmlWriterOptions() = default;

  char DecimalChar() const { return FDecimalChar; }
  void SetDecimalChar(char v) { FDecimalChar = v; }
  // Check and record alerts only; AddNode creates nothing.
  bool SomenteValidar() const { return FSomenteValidar; }
  void SetSomenteValidar(bool v) { FSomenteValidar = v; }
  bool RetirarEspacos() const { return FRetirarEspacos; }
  void SetRetirarEspacos(bool v) { FRetirarEspacos = v; }
  bool RetirarAcentos() const { return FRetirarAcentos; }
  void SetRetirarAcentos(bool v) { FRetirarAcentos = v; }
  // Carried for the concrete writers.
  bool IdentarXML() const { return FIdentarXML; }
  void SetIdentarXML(bool v) { FIdentarXML = v; }
  // A decimal without fraction written as an integer.
  bool SuprimirDecimais() const { return FSuprimirDecimais; }
  void SetSuprimirDecimais(bool v) { FSuprimirDecimais = v; }
  const std::string& FormatoAlerta() const { return FFormatoAlerta; }
  void SetFormatoAlerta(std::string_view v) { FFormatoAlerta = v; }
  const std::string& QuebraLinha() const { return FQuebraLinha; }
  void SetQuebraLinha(std::string_view v) { FQuebraLinha = v; }

 private:
  char FDecimalChar = '.';
  bool FSomenteValidar = false;
  bool FRetirarEspacos = true;
  bool FRetirarAcentos = true;
  bool FIdentarXML = false;
  bool FSuprimirDecimais = false;
  std::string FFormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string FQuebraLinha = ";";
};

class TFiscXmlWriter {
 public:
  TFiscXmlWriter();
  virtual ~TFiscXmlWriter();
  TFiscXmlWriter(const TFiscXmlWriter&) = delete;
  TFiscXmlWriter& operator=(const TFiscXmlWriter&) = delete;

  // PrefixoPadrao + ":" + name when the prefix is set.
  virtual TFiscXmlNodePtr CreateElement(std::string_view name, std::string_view ns = {},
                                        std::string_view prefix = {});
  // ocorrencias: 1 required, 0 optional, negative never written. Gives the
  // element, not in the tree, or nullptr.
  virtual TFiscXmlNodePtr AddNode(TFiscTipoCampo Tipo, std::string_view ID, std::string_view TAG,
                                  int min, int max, int ocorrencias, const TFiscVariant& valor,
                                  std::string_view Descricao = {}, bool ParseTextoXML = true,
                                  std::string_view Atributo = {});
  // The field as AddNode writes it (same checks and alerts, never an
  // attribute), appended straight to pai without an element of its own
  // handed out; false when nothing was written.
  bool EscreverCampo(TFiscXmlNode* pai, TFiscTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min,
                     int max, int ocorrencias, const TFiscVariant& valor, std::string_view Descricao = {});
  // A field's id and description as a field table holds them: measured only
  // when an alert names them, which most fields never do.
  struct TRotulo {
    const char* id;
    const char* descricao;
  };
  // EscreverCampo for a field of a table.
  bool EscreverCampo(TFiscXmlNode* pai, TFiscTipoCampo Tipo, const TRotulo& rotulo, std::string_view TAG, int min,
                     int max, int ocorrencias, const TFiscVariant& valor);
  // CPF or CNPJ element by the length of the number.
  TFiscXmlNodePtr AddNodeCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF, std::string_view CNPJCPF,
                                 bool Obrigatorio = true, bool PreencheZeros = true);
  // CNPJ of a Brazilian party (CodigoPais 1058), else an empty CNPJ element.
  TFiscXmlNodePtr AddNodeCNPJ(std::string_view ID, std::string_view CNPJ, int CodigoPais = 1058,
                              bool Obrigatorio = true);
  // Appends FormatoAlerta filled with %TAG%, %ID%, %MSG% and %DESCRICAO%
  // (%TAGNIVEL% stays); a blank alert records nothing.
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao, std::string_view Alerta);
  // The Signature element as nodes (never prefixed).
  TFiscXmlNodePtr GerarSignature(const TSignature& signature);

  virtual std::string ObterNomeArquivo() { return {}; }
  virtual bool GerarXml() = 0;

 protected:
  // Each concrete writer gives its own options class, with its defaults.
  virtual std::unique_ptr<TFiscXmlWriterOptions> CreateOptions() const = 0;

 public:

  TStrings& ListaDeAlertas() { return FListaDeAlertas; }
  const TStrings& ListaDeAlertas() const { return FListaDeAlertas; }
  void SetListaDeAlertas(const TStrings& lista) { FListaDeAlertas = lista; }
  TFiscXmlDocument& Document() { return *FDocument; }
  const TFiscXmlDocument& Document() const { return *FDocument; }
  // The writer's options, made by CreateOptions on first use: a base
  // constructor cannot reach the concrete writer's override, so no
  // intermediate writer's constructor may touch them.
  TFiscXmlWriterOptions& Opcoes() {
    if (!FOpcoes) FOpcoes = CreateOptions();
    return *FOpcoes;
  }
  const TFiscXmlWriterOptions& Opcoes() const {
    if (!FOpcoes) FOpcoes = CreateOptions();
    return *FOpcoes;
  }
  const std::string& PrefixoPadrao() const { return FPrefixoPadrao; }
  void SetPrefixoPadrao(std::string_view p) { FPrefixoPadrao = p; }

 private:
  // AddNode's checks and alerts; false when nothing is to be written, else
  // the text to write (treated when asked) and whether it is empty.
  bool PrepararCampo(TFiscTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max,
                     int ocorrencias, const TFiscVariant& valor, std::string_view Descricao, bool ParseTextoXML,
                     std::string& texto, bool& vazio);
  // The same over a label that gives the id and the description when asked.
  template <class Rotulo>
  bool PrepararCampoCom(TFiscTipoCampo Tipo, const Rotulo& rotulo, std::string_view TAG, int min, int max,
                        int ocorrencias, const TFiscVariant& valor, bool ParseTextoXML, std::string& texto,
                        bool& vazio);
  template <class Rotulo>
  bool EscreverCampoCom(TFiscXmlNode* pai, TFiscTipoCampo Tipo, const Rotulo& rotulo, std::string_view TAG, int min,
                        int max, int ocorrencias, const TFiscVariant& valor);

 public:

 protected:
  // Whether a field's text goes through the text treatment (spaces, accents,
  // line breaks) when the caller asks for it; a writer whose values of a
  // kind never change under it says so here.
  virtual bool TratarTexto(TFiscTipoCampo Tipo, const TFiscVariant& valor) const {
    (void)Tipo;
    (void)valor;
    return true;
  }

  TStrings FListaDeAlertas;
  mutable std::unique_ptr<TFiscXmlWriterOptions> FOpcoes;
  std::unique_ptr<TFiscXmlDocument> FDocument;
  std::string FPrefixoPadrao;
};

// Check of a CPF / CNPJ (numeric or alphanumeric) by the program's validator
// (FiscValidador): empty when valid, else the complaint.
std::string ValidarCPFFisc(std::string_view documento);
std::string ValidarCNPJFisc(std::string_view documento);

}  // namespace quinvo::dfe
