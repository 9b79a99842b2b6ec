#pragma once
// Older pair of classes that build and read XML as plain text, without a
// document model. TGerador appends tags and fields to a text with the field
// rules and alerts of the writer base; TLeitor cuts groups out of a text by
// their tags and reads fields of the current group.
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/fisc_variant.h"
#include "dfe/codes/field_kinds.h"
#include "platform/base/strings.h"

namespace quinvo::dfe {

enum TFiscFormatoGravacao : uint8_t { fgXML, fgTXT };

class TGerador;

class TGeradorOpcoes {
 public:
  char DecimalChar() const { return FDecimalChar; }
  void SetDecimalChar(char v) { FDecimalChar = v; }
  bool SomenteValidar() const { return FSomenteValidar; }
  void SetSomenteValidar(bool v) { FSomenteValidar = v; }
  bool IdentarXML() const { return FIdentarXML; }
  void SetIdentarXML(bool v) { FIdentarXML = v; }
  bool RetirarEspacos() const { return FRetirarEspacos; }
  void SetRetirarEspacos(bool v) { FRetirarEspacos = v; }
  bool RetirarAcentos() const { return FRetirarAcentos; }
  void SetRetirarAcentos(bool v) { FRetirarAcentos = v; }
  int TamanhoIdentacao() const { return FTamanhoIdentacao; }
  void SetTamanhoIdentacao(int v) { FTamanhoIdentacao = v; }
  bool SuprimirDecimais() const { return FSuprimirDecimais; }
  void SetSuprimirDecimais(bool v) { FSuprimirDecimais = v; }
  // An empty required element as <tag/>.
  bool TagVaziaNoFormatoResumido() const { return FTagVaziaNoFormatoResumido; }
  void SetTagVaziaNoFormatoResumido(bool v) { FTagVaziaNoFormatoResumido = v; }
  const std::string& FormatoAlerta() const { return FFormatoAlerta; }
  void SetFormatoAlerta(std::string_view v) { FFormatoAlerta = v; }
  // Empty: line breaks in values are removed.
  const std::string& QuebraLinha() const { return FQuebraLinha; }
  void SetQuebraLinha(std::string_view v) { FQuebraLinha = v; }

 private:
  friend class TGerador;  // the nesting level is the writer's own

  char FDecimalChar = '.';
  bool FSomenteValidar = false;
  bool FIdentarXML = false;
  bool FRetirarEspacos = true;
  bool FRetirarAcentos = true;
  int FNivelIdentacao = 0;  // current nesting level
  int FTamanhoIdentacao = 3;
  bool FSuprimirDecimais = false;
  bool FTagVaziaNoFormatoResumido = true;
  std::string FFormatoAlerta = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";
  std::string FQuebraLinha;
};

class TGerador {
 public:
  // Start tag, or end tag when TAG begins with "/"; a start tag may carry
  // attributes inside TAG ("det nItem=\"1\"").
  void wGrupo(std::string_view TAG, std::string_view ID = {}, bool Identar = true);
  // Same arguments as the writer base's AddNode. ParseTextoXML treats the
  // value (accents, Windows-1252, XML escaping, blanks, line breaks, trim);
  // without it the text goes out with no escaping at all.
  void wCampo(TFiscTipoCampo Tipo, std::string_view ID, std::string_view TAG, int min, int max, int ocorrencias,
              const TFiscVariant& valor, std::string_view Descricao = {}, bool ParseTextoXML = true,
              std::string_view Atributo = {});
  void wCampoCNPJCPF(std::string_view IDCNPJ, std::string_view IDCPF, std::string_view CNPJCPF,
                     bool obrigatorio = true, bool PreencheZeros = true);
  void wCampoCNPJ(std::string_view ID, std::string_view CNPJ, int cPais = 1058, bool obrigatorio = true);
  void wCampoCPF(std::string_view ID, std::string_view CPF, int cPais = 1058, bool obrigatorio = true);
  // FormatoAlerta with %TAGNIVEL%, %TAG%, %ID%, %MSG% and %DESCRICAO%.
  void wAlerta(std::string_view ID, std::string_view TAG, std::string_view Descricao, std::string_view Alerta);
  void wTexto(std::string_view Texto) { FArquivoFormatoXML += Texto; }
  // The XML (or TXT) text and a line break, replacing the file atomically.
  bool SalvarArquivo(const std::string& CaminhoArquivo, TFiscFormatoGravacao FormatoGravacao = fgXML);

  void gtNivel(std::string_view ID);
  // TXT rendition: nothing fills LayoutArquivoTXT, so it stays empty.
  void gtCampo(std::string_view, std::string_view) {}
  void gtAjustarRegistros(std::string_view) {}

  const std::string& ArquivoFormatoXML() const { return FArquivoFormatoXML; }
  void SetArquivoFormatoXML(std::string_view s) { FArquivoFormatoXML = s; }
  const std::string& ArquivoFormatoTXT() const { return FArquivoFormatoTXT; }
  const std::string& IDNivel() const { return FIDNivel; }
  const std::string& TagNivel() const { return FTagNivel; }
  TStrings& ListaDeAlertas() { return FListaDeAlertas; }
  TStrings& LayoutArquivoTXT() { return FLayoutArquivoTXT; }
  TGeradorOpcoes& Opcoes() { return FOpcoes; }
  const std::string& Prefixo() const { return FPrefixo; }
  void SetPrefixo(std::string_view p) { FPrefixo = p; }

 private:
  void Linha(const std::string& tag);
  std::string FArquivoFormatoXML;
  std::string FArquivoFormatoTXT;
  TStrings FLayoutArquivoTXT;
  TStrings FListaDeAlertas;
  std::string FTagNivel;
  std::string FIDNivel;
  TGeradorOpcoes FOpcoes;
  std::string FPrefixo;
};

class TLeitor {
 public:
  TLeitor();
  // Text file as lines ended by CR LF; EFiscException when it cannot be read.
  bool CarregarArquivo(const std::string& CaminhoArquivo);
  bool CarregarArquivo(std::istream& stream);

  // The item-th group (from 1) of the level above, from <TagInicio> to its
  // </TagFim> (TagFim blank: TagInicio); it becomes the level's text and Grupo.
  std::string rExtrai(int nivel, std::string_view TagInicio, std::string_view TagFim = {}, int item = 1);
  // Field TAG of Grupo (case-insensitive), converted by the kind. Raises
  // EFiscException for tcBool, tcStrOrig, tcNumStr, tcDatUSA and tcBoolStr;
  // dates and times whose parts do not convert raise EConvertError.
  TFiscVariant rCampo(TFiscTipoCampo Tipo, std::string_view TAG, std::string_view TAGparada = {});
  std::string rCampoCNPJCPF(std::string_view TAGparada = {});
  // Value of an attribute in Grupo, in double quotes or apostrophes.
  std::string rAtributo(std::string_view Atributo, std::string_view Tag = {});
  // 1-based position of the last occurrence; 0 when none.
  static int PosLast(std::string_view SubStr, std::string_view S);
  void GroupStore();
  void GroupRestore(bool ARemoveLast = true);

  const std::string& Arquivo() const { return FArquivo; }
  void SetArquivo(std::string_view s) { FArquivo = s; }
  const std::string& Grupo() const { return FGrupo; }
  void SetGrupo(std::string_view s) { FGrupo = s; }
  bool FloatIsIntString() const { return FFloatIsIntString; }
  void SetFloatIsIntString(bool v) { FFloatIsIntString = v; }

 private:
  std::string FArquivo;
  std::string FGrupo;
  std::vector<std::string> FNivel;
  std::vector<std::string> FGroup;
  bool FFloatIsIntString = false;
};

}  // namespace quinvo::dfe
