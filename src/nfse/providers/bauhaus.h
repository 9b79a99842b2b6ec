#pragma once
// Bauhaus: a JSON REST service keyed by the company's authorisation key.
// The issue ("DadosNota"), the queries by RPS and by NFS-e number (GET with
// the number in the query), the cancellation and the substitution; the
// answers carry "DadosNfse", with the NFS-e's XML packed in "XmlCompactado".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nfse/providers/json_layout.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/webservice_one_call.h"

namespace quinvo::nfse {

class TNFSeW_Bauhaus : public TNFSeWClass {
 public:
  using TNFSeWClass::TNFSeWClass;
  bool GerarXml() override;
};

// The reading of the "DadosNota" / "DadosNfse" layout into a reader's note
// (Bauhaus's and Aspec's readers, and eISS's followers through Bauhaus's),
// with what each reads its own way.
struct TBauhausReadingRules {
  // The kind found stays in the reader (the note's kind unchanged).
  bool tipoSoNoLeitor = false;
  // The RPS's date sets DataEmissaoRps only (not DataEmissao).
  bool dataSoDoRps = false;
  // The line-break mark found in any letter case.
  bool quebraSemCaixa = false;
  // The service's description is not looked up.
  bool semDescricaoServico = false;
  // eISS's reading of the layout (Setfocus and XTRTecnologia read it too):
  // the provider's CNPJ padded but never cut.
  bool leiauteEISS = false;
};
class TBauhausLayout {
 public:
  TBauhausLayout(TNFSeRClass& r, std::string quebra, TBauhausReadingRules regras)
      : r_(r), n_(r.NFSe), quebra_(std::move(quebra)), regras_(regras) {}
  // The NFS-e ("DadosNfse") or else the RPS ("DadosNota") of the text, the
  // items packed in its description; false without the object.
  bool Ler(const std::string& arquivo);
  // The NFS-e or the RPS of a plain text (the reader's tpXML set).
  bool LerJson(const std::string& t, bool nfse);
  // The layout's INI form (bauhaus_ini.cpp), Aspec's or Bauhaus's (with its
  // service items): NFS-e or RPS sections; true.
  bool LerIni(IFiscNFSeXProvider& p, bool aspec);
  // The federal retentions, the note's total and its net amount.
  static void Totais(TValores& v);

 private:
  void LerGeral(const json_layout::Json& o);
  void LerTomador(const json_layout::Json& o);
  void LerEndereco(const json_layout::Json& o, TEndereco& e, TContato& c);
  void LerServicos(const json_layout::Json& o);
  std::string ComCRLF(const std::string& s) const;
  TNFSeRClass& r_;
  TNFSe& n_;
  std::string quebra_;
  TBauhausReadingRules regras_;
};

// The layout (eISS, Setfocus and XTRTecnologia read it too, each with its
// difference below).
class TNFSeR_Bauhaus : public TNFSeRClass {
 public:
  using TNFSeRClass::TNFSeRClass;
  bool LerXml() override;
  // The layout's INI form: NFS-e or RPS sections.
  bool LerIni() override;
  // The NFS-e ("DadosNfse") and the RPS ("DadosNota") of a plain text;
  // false without the object.
  bool LerJsonNfse(const std::string& t);
  bool LerJsonRps(const std::string& t);

 protected:
  // The RPS's date sets DataEmissaoRps only (not DataEmissao).
  bool FDataSoDoRps = false;
  // The service's description is not looked up.
  bool FSemDescricaoServico = false;
  // eISS's reading of the layout (Setfocus and XTRTecnologia read it too):
  // the provider's CNPJ padded but never cut, and the core's INI form.
  bool FLeiauteEISS = false;

 private:
  // The layout over this reader's note with its switches.
  TBauhausLayout Leiaute();
};

// The services the vendor offers, each through its one call.
inline constexpr uint32_t kServicosBauhaus = servico_ws::GerarNFSe | servico_ws::ConsultarNFSePorRps |
    servico_ws::ConsultarNFSe | servico_ws::Cancelar | servico_ws::SubstituirNFSe;
class TFiscNFSeXWebserviceBauhaus : public TWebserviceDeUmaChamada<TFiscNFSeXWebserviceRest, kServicosBauhaus> {
 public:
  using TWebserviceDeUmaChamada::TWebserviceDeUmaChamada;
  // "}"}" repaired to "}}" (the vendor's stray quote), the declaration cut.
  static std::string Reparar(std::string s);

 protected:
  void SetHeaders(std::vector<std::string>& headers) override;
  std::string TratarXmlRetornado(const std::string& aXML) override;

 private:
  std::string Chamar(const std::string& m) override;
};

struct TRespostaBauhaus;

class TFiscNFSeProviderBauhaus : public TOwnLayoutProviderDe<TNFSeW_Bauhaus, TNFSeR_Bauhaus, TJsonLayoutProvider> {
 public:
  using TOwnLayoutProviderDe::TOwnLayoutProviderDe;
  std::string NomeClasse() const override { return "TFiscNFSeProviderBauhaus"; }
  void Configuracao() override;
  // The vendor's "Message" object as one error (code: characters 6 to 8
  // of its "Code").
  static void TratarErros(const json_layout::Json& j, TNFSeWebserviceResponse& r);
  // The issue answer's test-environment warning: not a success.
  static void AvisoAmbienteTeste(TNFSeEmiteResponse& r, const std::string& mensagem);

 protected:
  // What the vendors of this layout do each their own way: the messages of
  // an answer, the object the answer's data hang from, whether a query's
  // packed XML is read, the path.
  virtual void LerErros(const json_layout::Json& j, TNFSeWebserviceResponse& r) { TratarErros(j, r); }
  virtual const json_layout::Json& Raiz(const json_layout::Json& j) const { return j; }
  // Whether the answer reached the steps inside a wrapper of ours.
  virtual bool Embrulhado() const { return false; }
  virtual bool LeAnexo() const { return true; }
  virtual std::string CaminhoEmissao() const { return {}; }
  // Whether a packed XML whose first bytes name no packing is raw deflate.
  virtual bool AnexoSemCabecalho() const { return false; }
  // Whether a query's answer without "DadosNfse" is still kept, as a new note.
  virtual bool KeepsAnswerWithoutData() const { return false; }
  std::unique_ptr<TFiscNFSeXWebservice> CriarWebservice(TMetodo m) override;
  void GerarMsgDadosEmitir(TNFSeEmiteResponse& r, const TNFSeParamsResponse& p) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  void PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) override;
  // The query by NFS-e number (the other kinds are the base's).
  void PrepararConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void TratarRetornoConsultaNFSeporNumero(TNFSeConsultaNFSeResponse& r) override;
  void PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) override;
  void PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;
  void TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) override;

  // The answer's frame: X201, the parse (its failure as X999), the errors;
  // ler gets the object the data hang from.
  void Ler(TNFSeWebserviceResponse& r, const std::function<void(const json_layout::Json&)>& ler);
  void TratarNota(TNFSeWebserviceResponse& r);
  // The answer's frame over its "DadosNfse": the members of the rows, then
  // ler with that object and the answer's root; without the object only
  // semDados, when given, with the root.
  void LerDados(TNFSeWebserviceResponse& r, std::span<const TRespostaBauhaus> campos,
                const std::function<void(const json_layout::Json& d, const json_layout::Json& j)>& ler = {},
                const std::function<void(const json_layout::Json& j)>& semDados = {});
  void PedirCancelamento(TNFSeWebserviceResponse& r, const TInfCancelamento& i,
                         std::span<const TExigencia<TInfCancelamento>> exigencias, bool substituicao);
  std::string FpPath, FpMethod = "POST";
};

}  // namespace quinvo::nfse
