#pragma once
// TNFSeW_PadraoNacional: one note of the model as the DPS of the national
// NFS-e standard (root DPS, its infDPS signed by Id). Also the DPS
// identifier and the NFS-e access key.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "dfe/xml/fisc_group_table.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse {

// The DPS groups described as field tables, written here and read back by
// the DPS reader.
namespace grupos_dps {
extern const dfe::grupo::TCampo kComExtInicio[3], kComExtFaturaNT[2], kComExtValor[1], kComExtMecanismos[3],
    kComExtDeclaracoesNT[2], kComExtDeclaracoes[2], kComExtMdic[1], kComExtCambioNT[1], kLocacao[4], kExplRod[7],
    kEnderecoExterior[3];
// The amounts of piscofins, the federal withholdings, and the tax totals as
// values or as percentages.
extern const dfe::grupo::TCampo kPisCofinsValores[5], kRetencoes[3], kVTotTrib[3], kPTotTrib[3];
// The benefit kinds in the codes of layout 1.00 (1 rate, 2 base reduction,
// 3 exemption), by TtpBM; tbNenhum has none.
extern const char* const kTpBMLeiaute100[5];
// The IBS/CBS groups of the technical-note layout.
extern const dfe::grupo::TCampo kLocacaoImovel[5], kEnderecoUnidade[5], kAjusteLocImoveis[3], kBensMoveis[3],
    kCobranca[3], kDetalheCobranca[3], kDescontoV101[3], kDescontoV102[3];
}

// The description of a national taxation code ("010101" or "01.01.01")
// from the national list among the reference tables; empty when the code or
// the table is missing.
std::string DescricaoTributacaoNacional(const std::string& codigo);

class TNFSeW_PadraoNacional : public TNFSeWClass {
 public:
  // The base's settings with the NFS-e's own IBS/CBS group written.
  TNFSeW_PadraoNacional(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  void Configuracao() override;

  // The provider's name written whoever issues (the layout writes it, with
  // the address, only when the issuer is not the provider).
  bool NomePrestadorSempre = false;
  // The municipal taxation in the order of layout 1.00 (benefit,
  // suspension, immunity, rate, withholding) whatever the version.
  bool OrdemTribMunLeiaute100 = false;
  // Occurrence of the municipal rate (pAliq): 0 leaves a zero rate out.
  int NrOcorrpAliq = 0;
  // GerarIBSCBSNFSe (the base's): the NFS-e document's own IBS/CBS group
  // (infNFSe/IBSCBS) when the note has tax-reform data.

  // Raises EFiscNFSeException on an unsupported technical-note level and
  // on the NT 009 rules, before anything is written.
  bool GerarXml() override;
  // The note in the INI form of the national standard (the DPS form for an
  // RPS, else the NFS-e form). Raises nothing.
  std::string GerarIni() override;

  // The 42-character DPS identifier (municipality, inscription type,
  // document, series, number).
  static std::string GerarIdDPS(const std::string& codMun, const std::string& cnpjCpf, const std::string& serie,
                                const std::string& numero);
  // The 50-digit NFS-e access key with its modulo-11 digit.
  static std::string GerarChaveNFSe(const std::string& codMun, const std::string& ambGer, const std::string& cnpjCpf,
                                    const std::string& numero, const std::string& uf, dfe::TDateTime dhEmi,
                                    int64_t codigo);
  int ObterCodigoLocalEmissao() const;

  // The NFS-e document of the national standard (root NFSe, its infNFSe
  // with the DPS last), for the providers whose systems issue it; the
  // caller makes it the root or wraps it. Never raises.
  dfe::TFiscXmlNodePtr GerarXmlNFSe();
  // The DPS element alone (the document root untouched); a derived writer
  // may replace it, also inside the NFS-e document.
  virtual dfe::TFiscXmlNodePtr GerarXmlDPS();
  // The technical-note level of the environment in use; raises on one the
  // layout does not know.
  void DefinirVersaoNT();
  const std::string& Versao() const { return FpVersao; }
  TVersaoNTPadraoNacional VersaoNT() const { return FpVersaoNT; }

 protected:
  virtual dfe::TFiscXmlNodePtr GerarInfDPS();
  dfe::TFiscXmlNodePtr GerarInfNFSe();
  dfe::TFiscXmlNodePtr GerarEmitente();
  dfe::TFiscXmlNodePtr GerarEnderecoEmitente();
  dfe::TFiscXmlNodePtr GerarValoresNFSe();
  // The incidence municipality of the NFS-e (code and name).
  std::pair<int, std::string> LocalIncidencia() const;
  // The replaced note's group (its key, reason code and reason) into n,
  // when the note replaces one.
  void GerarSubstituicao(dfe::TFiscXmlNode* n);
  virtual dfe::TFiscXmlNodePtr GerarPrestador();
  // end of prest (nothing without a street), its endNac (nothing without a
  // CEP) or endExt.
  dfe::TFiscXmlNodePtr GerarEnderecoPrestador();
  dfe::TFiscXmlNodePtr GerarEnderecoNacionalPrestador();
  dfe::TFiscXmlNodePtr GerarEnderecoExteriorPrestador();
  dfe::TFiscXmlNodePtr GerarRegimeTributacao();
  // toma / interm: nothing without a name; their end, nothing without a
  // municipality and a country.
  dfe::TFiscXmlNodePtr GerarTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoTomador();
  virtual dfe::TFiscXmlNodePtr GerarEnderecoNacionalTomador();
  dfe::TFiscXmlNodePtr GerarEnderecoExteriorTomador();
  dfe::TFiscXmlNodePtr GerarIntermediario();
  dfe::TFiscXmlNodePtr GerarEnderecoIntermediario();
  dfe::TFiscXmlNodePtr GerarEnderecoNacionalIntermediario();
  dfe::TFiscXmlNodePtr GerarEnderecoExteriorIntermediario();
  // A party's group and address from given sources, for the layouts of
  // vendors that write the parties of their own notes.
  dfe::TFiscXmlNodePtr GerarPessoa(const char* tag, const TIdentificacao& id, const std::string& nome,
                                   const TEndereco& end, const TContato& contato);
  dfe::TFiscXmlNodePtr GerarEndereco(const TEndereco& e, bool prestador);
  // A party's group with the address already built; "end" with its
  // national or foreign part already built; those parts.
  dfe::TFiscXmlNodePtr GerarParte(const char* tag, const TIdentificacao& id, const std::string& nome,
                                  dfe::TFiscXmlNodePtr end, const TContato& contato);
  dfe::TFiscXmlNodePtr GerarEnderecoParte(const TEndereco& e, dfe::TFiscXmlNodePtr local);
  dfe::TFiscXmlNodePtr GerarEnderecoNacionalParte(const TEndereco& e);
  dfe::TFiscXmlNodePtr GerarEnderecoExteriorParte(const TEndereco& e);
  void GerarDocumento(dfe::TFiscXmlNode* pai, const TIdentificacao& id);
  virtual dfe::TFiscXmlNodePtr GerarServico();
  dfe::TFiscXmlNodePtr GerarLocalPrestacao();
  virtual dfe::TFiscXmlNodePtr GerarCodigoServico();
  // Nothing when the currency code is 0 (no foreign trade).
  dfe::TFiscXmlNodePtr GerarComercioExterior();
  // Layout 1.00 only; nothing without an extension.
  dfe::TFiscXmlNodePtr GerarLocacaoSublocacao();
  // A work code, a CIB or a work address CEP brings the work in.
  bool PossuiObra() const;
  virtual dfe::TFiscXmlNodePtr GerarObra();
  dfe::TFiscXmlNodePtr GerarEnderecoObra();
  virtual dfe::TFiscXmlNodePtr GerarEnderecoExteriorObra();
  // Nothing without the event's name.
  virtual dfe::TFiscXmlNodePtr GerarAtividadeEvento();
  virtual dfe::TFiscXmlNodePtr GerarEnderecoEvento();
  virtual dfe::TFiscXmlNodePtr GerarEnderecoExteriorEvento();
  // Nothing when none of its sources is set.
  dfe::TFiscXmlNodePtr GerarInformacoesComplementares();
  dfe::TFiscXmlNodePtr GerarItensPedido();
  dfe::TFiscXmlNodePtr GerarEnderecoExterior(const TEndereco& e);
  void GerarLogradouro(dfe::TFiscXmlNode* n, const TEndereco& e);
  std::string ComQuebrasDoProvedor(const std::string& s) const;
  dfe::TFiscXmlNodePtr GerarValores();
  // vServPrest; vDescCondIncond (nothing when neither discount is above 0).
  dfe::TFiscXmlNodePtr GerarValoresServico();
  dfe::TFiscXmlNodePtr GerarDescontos();
  // Without a technical-note level: the rate, else the value, else the documents.
  dfe::TFiscXmlNodePtr GerarDeducaoReducao();
  // With a technical-note level.
  dfe::TFiscXmlNodePtr GerarAjusteBaseCalculo();
  dfe::TFiscXmlNodePtr GerarDocumentosDeducao();
  // The entries of each list, in list order, before they go into documentos.
  std::vector<dfe::TFiscXmlNodePtr> GerarListaDocDeducao();
  dfe::TFiscXmlNodePtr GerarNFSeMunicipal(int indice);
  dfe::TFiscXmlNodePtr GerarNFNFS(int indice);
  // Nothing when the supplier has no name.
  virtual dfe::TFiscXmlNodePtr GerarFornecedorDeducao(int indice);
  dfe::TFiscXmlNodePtr GerarDocumentosAjusteBC();
  std::vector<dfe::TFiscXmlNodePtr> GerarListaDocAjusteBC();
  dfe::TFiscXmlNodePtr GerarFornecedorAjusteBC(const TInfoPessoa& f);
  dfe::TFiscXmlNodePtr GerarFornecedor(const TInfoPessoa& f, int ocorrenciasNome);
  // Nothing without a municipality code or a country.
  dfe::TFiscXmlNodePtr GerarEnderecoFornecedor(const TEndereco& e);
  dfe::TFiscXmlNodePtr GerarEnderecoNacionalFornecedor(const TEndereco& e);
  dfe::TFiscXmlNodePtr GerarEnderecoExteriorFornecedor(const TEndereco& e);
  void AlertarOcorrencias(int quantidade, int maximo, const char* tag);
  // The IBS/CBS group of the technical-note layout; the base layout
  // without a technical-note level.
  dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g) override;
  dfe::TFiscXmlNodePtr GerarXMLValoresIBSCBS(const Tvalorestrib& v) override;
  dfe::TFiscXmlNodePtr GerarXMLgIBSCBS(const TgIBSCBS& g) override;
  // Whether infDPS carries the IBS/CBS group; whether the INI form does.
  bool PossuiIBSCBS() const;
  bool PossuiIBSCBSIni() const;
  dfe::TFiscXmlNodePtr GerarImovel(const TDadosimovel& i);
  dfe::TFiscXmlNodePtr GerarLocacao(const TgLocacao& l);
  dfe::TFiscXmlNodePtr GerarUnidadeImobiliaria(const TgUnidImobCollectionItem& u);
  dfe::TFiscXmlNodePtr GerarEnderecoUnidadeImobiliaria(const TenderImovel& e);
  dfe::TFiscXmlNodePtr GerarAjusteBCLocImoveis(const TgAjusteBCLocImoveisCollectionItem& a);
  dfe::TFiscXmlNodePtr GerarBensMoveis(const TbensMoveisCollectionItem& b);
  dfe::TFiscXmlNodePtr GerarCondominios(const Tcondominios& c);
  dfe::TFiscXmlNodePtr GerarCobranca(const TgCobrancaCollectionItem& c);
  dfe::TFiscXmlNodePtr GerarDetalheCobranca(const TgDetCobrancaCollectionItem& d);
  dfe::TFiscXmlNodePtr GerarDesconto(const TgDescontoCollectionItem& d);
  using TNFSeWClass::AlertarOcorrencias;
  // trib: the municipal tax, the federal taxes (none for a MEI issuer) and
  // the approximate total.
  dfe::TFiscXmlNodePtr GerarTributacao();
  virtual dfe::TFiscXmlNodePtr GerarTributacaoMunicipal();
  // Nothing without a process number / a benefit number.
  dfe::TFiscXmlNodePtr GerarExigibilidadeSuspensa();
  dfe::TFiscXmlNodePtr GerarBeneficioMunicipal();
  // Nothing without withholdings and without a PIS/COFINS code.
  dfe::TFiscXmlNodePtr GerarTributacaoFederal();
  dfe::TFiscXmlNodePtr GerarPisCofins();
  dfe::TFiscXmlNodePtr GerarTotalTributos();
  dfe::TFiscXmlNodePtr GerarValorTotalTributos();
  dfe::TFiscXmlNodePtr GerarPercentualTotalTributos();

  std::string FpVersao;
};

}  // namespace quinvo::nfse
