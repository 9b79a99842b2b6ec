#pragma once
// Bases of every NFS-e writer and reader. The provider creates one per note,
// fills the settings below from the component and calls GerarXml / LerXml.
// Writers never raise for bad data: problems are alerts. Readers find
// elements by local name whatever their prefix.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "dfe/codes/conversions.h"
#include "dfe/config/mem_ini.h"
#include "dfe/xml/fisc_group_table.h"
#include "dfe/xml/fisc_xml_document.h"
#include "dfe/xml/fisc_xml_writer.h"
#include "nfse/core/interfaces.h"

namespace quinvo::nfse {

class TNFSeIniWriter;

enum TFormatoItemListaServico : uint8_t {
  filsComFormatacao, filsSemFormatacao, filsComFormatacaoSemZeroEsquerda, filsSemFormatacaoSemZeroEsquerda,
  filsNaoSeAplica
};

// The options of an NFS-e writer: the DF-e writer's and those the layouts
// and the INI writer read.
class TXmlWriterOptions : public dfe::TFiscXmlWriterOptions {
 public:
  bool AjustarTagNro = true;
  bool NormatizarMunicipios = false;
  dfe::TFiscTagAssinatura GerarTagAssinatura = dfe::taSempre;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;
  // Of the INI text: every optional section written; comments written.
  bool GerarTodasSecoes = false;
  bool Documentar = false;
};

class TNFSeWClass : public dfe::TFiscXmlWriter {
 public:
  // Starts from the defaults and the provider's parameters (Configuracao);
  // a derived writer's constructor then adjusts them.
  TNFSeWClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  TNFSe& NFSe;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  int CodMunEmit = 0;
  std::string CNPJPrefeitura, CNPJEmitente, Usuario, Senha, ChaveAcesso, ChaveAutoriz, FraseSecreta;
  TnfseProvedor Provedor = proNenhum;
  TVersaoNFSe VersaoNFSe = ve100;
  TFormatoDiscriminacao FormatoDiscriminacao = fdNenhum;
  // A writer whose layout is not XML leaves its text here.
  std::string ConteudoTxt;
  // The environment element of the national documents (1 always, -1 never)
  // and the RPS namespace declared on the root; a vendor's writer may turn
  // them off.
  int NrOcorrtpAmb = 1;
  bool GerarNSRps = true;
  // The field types of the issue and accrual dates, the item code's form,
  // the rate's field type and whether the rate is divided by 100 (see
  // NormatizarAliquota), and the length of the ISS exigibility code.
  dfe::TFiscTipoCampo FormatoEmissao = dfe::tcDatHor, FormatoCompetencia = dfe::tcDatHor;
  TFormatoItemListaServico FormatoItemListaServico = filsComFormatacao;
  dfe::TFiscTipoCampo FormatoAliq = dfe::tcDe4;
  bool DivAliq100 = false;
  int NrMinExigISS = 1, NrMaxExigISS = 1;
  // Read by the layouts that carry them: the NFS-e's own IBS/CBS group and
  // the least length of the series.
  bool GerarIBSCBSNFSe = false;
  int TamMinimo = 1;
  // The occurrence of the service-list item (1 always written, 0 when
  // filled, -1 never) and whether a version 2 RPS carries its Id attribute.
  int NrOcorrItemListaServico = 1;
  bool GerarIDRps = false;
  // The settings above and below at their class values, the item code's
  // form and the rate's from the provider's parameters ("Aliquota2Casas":
  // two places; "Dividir100"). A writer that adjusts them runs this first.
  // The constructor runs it.
  virtual void Configuracao();
  // Every layout writes its own document: here it raises
  // EFiscNFSeException "<class>.GerarXml, não implementado".
  bool GerarXml() override;
  // Item code of the service list in the given form (1401 -> "14.01").
  static std::string FormatarItemServico(const std::string& codigo, TFormatoItemListaServico formato);
  // The item-code form the provider's parameters ask for (later keys win;
  // dotted with its left zero by default).
  static TFormatoItemListaServico FormatoItemDosParametros(const TFiscNFSeXConfigParams& params);
  // A rate below 1 is a fraction (0.05 -> 5); divided by 100 when asked.
  static double NormatizarAliquota(double aliquota, bool dividir100);

  // The document in the general NFS-e INI layout (ini_layout.h).
  virtual std::string GerarIni();
  // The INI form's payment condition only for a note with a due date, as
  // its count and the due-date keys (the layouts whose condition is a due
  // date and its instruction).
  bool IniPaymentConditionByDueDate = false;
  // The INI form's payment condition as its count and condition code only
  // (a note with parcels), and each parcel without a condition of its own.
  bool IniPaymentConditionCountAndCode = false;
  // The options, as this writer's class.
  TXmlWriterOptions& Opcoes() { return static_cast<TXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes()); }
  const TXmlWriterOptions& Opcoes() const {
    return static_cast<const TXmlWriterOptions&>(dfe::TFiscXmlWriter::Opcoes());
  }

  // Settings of the tax-reform (IBS/CBS) groups: occurrences (1 required,
  // 0 optional, -1 never written), which groups to write, element names.
  int NrOcorrfinNFSe = 1, NrOcorrindFinal = 0, NrOcorrcIndOp = 1, NrOcorrtpOper = 0, NrOcorrindDest = 1,
      NrOcorrCST = 1, NrOcorrcCredPres = 0, NrOcorrCSTReg = 1;
  bool GerarDest = true, GerarImovel = true, GerargReeRepRes = true, GerarTribRegular = true, GerargDif = true;
  std::string TagIBSCBS = "IBSCBS", TagCST = "CST", TagCSTReg = "CSTReg";
  // The INI section being written.
  std::string LSecao;
  // The NFS-e number as "0" (-1), required (1); identifiers left empty.
  int NrOcorrnNFSe = 1;
  bool IDNFSeVazio = false, IDDPSVazio = false;
  // The services table (municipality names); not owned, may be null.
  const dfe::TMemIniFile* IniParams = nullptr;
  // The name of a municipality by IBGE code ("" when unknown).
  std::string ObterNomeMunicipio(long long codigo) const;
  // The same with the municipality's state letters ("" both when unknown).
  std::string ObterNomeMunicipio(long long codigo, std::string& uf) const;
  // The description of a service code (its digits): from "TabServicos.txt"
  // next to the program when the provider asks for the external table,
  // else from the provider's service-description table; "" when none.
  std::string ObterDescricaoServico(const std::string& codigo);
  // The service-description table as INI text; a caller may fill it, else
  // the provider's file fills it at the first load.
  std::string ParamsTabW;
  // Loads the table (again unless soUmaVez and already loaded).
  void CarregarParamsTab(bool soUmaVez = true);
  // The note's identifier: "Rps_" / "Dec_", the digits of the RPS number
  // and its series.
  void DefinirIDRps();
  void DefinirIDDeclaracao();
  // Element Cnpj of a document: its letters and digits upper-cased, 14 long.
  virtual dfe::TFiscXmlNodePtr GerarCNPJ(const std::string& doc);
  // Group CpfCnpj: Cnpj above 11 letters and digits, else Cpf (an empty
  // document gives an empty Cpf and its alert).
  virtual dfe::TFiscXmlNodePtr GerarCPFCNPJ(const std::string& doc);
  // The identifier from its first pair of digits on, with ".xml".
  std::string ObterNomeArquivo() override;
  // Rewrites the service's Discriminacao from its items by
  // FormatoDiscriminacao (no items: left as it is). Tabulated:
  // {[[Descricao=..][ItemServico=..]...]]}; JSON: an array of objects
  // (texts escaped, numbers with a point); consolidated: the provider's
  // line-break marker before each item's description.
  void ConsolidarServicos();

  // The declaration's IBS/CBS group of the layout without technical note.
  virtual dfe::TFiscXmlNodePtr GerarXMLIBSCBS(const TIBSCBSDPS& g);
  virtual dfe::TFiscXmlNodePtr GerarXMLDestinatario(const TDadosdaPessoa& d);
  // Nothing unless a CIB, a CEP or a foreign postal code is given.
  virtual dfe::TFiscXmlNodePtr GerarXMLImovel(const TDadosimovel& i);
  // Nothing unless a CEP or a foreign postal code is given.
  virtual dfe::TFiscXmlNodePtr GerarXMLEnderecoNacional(const TenderImovel& e);
  virtual dfe::TFiscXmlNodePtr GerarXMLEnderecoExterior(const TendExt& e);
  virtual dfe::TFiscXmlNodePtr GerarXMLValoresIBSCBS(const Tvalorestrib& v);
  // One element per reimbursement document of the note's own group.
  virtual std::vector<dfe::TFiscXmlNodePtr> GerarXMLDocumentos();
  virtual dfe::TFiscXmlNodePtr GerarXMLgIBSCBS(const TgIBSCBS& g);
  virtual dfe::TFiscXmlNodePtr GerarXMLgTribRegular(const TgTribRegular& g);
  virtual void GerarINIIBSCBSDPS(dfe::TMemIniFile& ini, const TIBSCBSDPS& g);
  virtual void GerarINIValoresIBSCBS(dfe::TMemIniFile& ini, const Tvalorestrib& v);

  // The IBS/CBS group of the NFS-e (the note's infNFSe).
  dfe::TFiscXmlNodePtr GerarXMLIBSCBSNfse();
  // Nothing for an empty list; never prefixed.
  dfe::TFiscXmlNodePtr GerarXMLgRefNFSe(const TFiscObjectList<TgRefNFSeCollectionItem>& l);
  // Nothing without a municipality or a country.
  dfe::TFiscXmlNodePtr GerarXMLEnd(const Tender& e);
  dfe::TFiscXmlNodePtr GerarXMLdFeNacional(const TdFeNacional& d);
  dfe::TFiscXmlNodePtr GerarXMLdocFiscalOutro(const TdocFiscalOutro& d);
  dfe::TFiscXmlNodePtr GerarXMLdocOutro(const TdocOutro& d);
  dfe::TFiscXmlNodePtr GerarXMLfornec(const Tfornec& f);
  dfe::TFiscXmlNodePtr GerarXMLtrib(const Ttrib& t);
  dfe::TFiscXmlNodePtr GerarXMLgDif(const TgDif& g);
  // Nothing for an empty list.
  dfe::TFiscXmlNodePtr GerarXMLgPgtoVinc(const TgPgtoVinc& g);
  void GerarINIIBSCBSNFSe(dfe::TMemIniFile& ini, const TIBSCBSNfse& g);

 protected:
  // The text of the given INI layout writer, set up as GerarIni sets up the
  // layout's own (a provider's writer with sections of its own).
  std::string GerarIniCom(TNFSeIniWriter& w);
  // The base options, which each provider's writer adjusts.
  std::unique_ptr<dfe::TFiscXmlWriterOptions> CreateOptions() const override;
  // The field as an element of pai (field id "#1").
  void Campo(dfe::TFiscXmlNode* pai, dfe::TFiscTipoCampo tipo, const char* tag, int min, int max, int ocorrencias,
             const dfe::TFiscVariant& valor, const char* descricao = "");
  // CNPJ or CPF, else NIF, else cNaoNIF.
  void GerarDocumentoIBSCBS(dfe::TFiscXmlNode* pai, const std::string& cnpjCpf, const std::string& nif,
                            TNaoNIF naoNif);
  // The element tag holding the fields of a group table.
  template <class G>
  dfe::TFiscXmlNodePtr GrupoTabela(const char* tag, std::span<const dfe::grupo::TCampo> campos, const G& grupo) {
    auto e = CreateElement(tag);
    dfe::grupo::EscreverCampos(*this, e.get(), campos, &grupo, 0);
    return e;
  }
  // gTribRegular and gDif of gIBSCBS, each when it has data and is asked.
  void GerarRegularEDiferimento(dfe::TFiscXmlNode* e, const TgIBSCBS& gi);
  // The alert of a list longer than its maximum (written all the same).
  void AlertarOcorrencias(int quantidade, int maximo, const char* id, const char* tag, const char* descricao = "");

  IFiscNFSeXProvider& FpAOwner;
  TVersaoNTPadraoNacional FpVersaoNT = ntPNNenhuma;
  dfe::TMemIniFile FIniTab;
  bool FIniTabCarregada = false;
};

class TNFSeRClass {
 public:
  // Runs Configuracao; a derived reader's constructor then adjusts it.
  TNFSeRClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider);
  virtual ~TNFSeRClass() = default;
  // Takes the provider's line-break mark and tells the provider whether the
  // place of service is printed ("NaoImprimirLocalPrestServ" in its Params).
  virtual void Configuracao();
  TNFSe& NFSe;
  std::string Arquivo;
  dfe::TFiscTipoAmbiente Ambiente = dfe::taHomologacao;
  TnfseProvedor Provedor = proNenhum;
  TtpXML tpXML = txmlRPS;
  // The services table (municipality names); not owned, may be null.
  const dfe::TMemIniFile* IniParams = nullptr;
  // The service-description table as INI text ([digits] Descricao=...);
  // a caller may fill it before reading, else the provider's file is used.
  std::string ParamsTab;
  // Every layout reads its own document: here it raises
  // EFiscDFeException "<class>.LerXml, não implementado".
  virtual bool LerXml();
  // The general NFS-e INI text (or the file it names) into the note; true.
  virtual bool LerIni();

  // The tax-reform (IBS/CBS) groups, from the group element a layout finds
  // (a null element reads nothing) or from the NFS-e INI text.
  virtual void LerXMLIBSCBS(const dfe::TFiscXmlNode* n, TIBSCBSDPS& g);
  virtual void LerXMLRefNFSe(const dfe::TFiscXmlNode* n);
  virtual void LerXMLDestinatario(const dfe::TFiscXmlNode* n, TDadosdaPessoa& d);
  virtual void LerXMLEndereco(const dfe::TFiscXmlNode* n, Tender& e);
  virtual void LerXMLImovel(const dfe::TFiscXmlNode* n, TDadosimovel& i);
  virtual void LerXMLEnderecoImovel(const dfe::TFiscXmlNode* n, TenderImovel& e);
  virtual void LerXMLValoresIBSCBS(const dfe::TFiscXmlNode* n, Tvalorestrib& v);
  virtual void LerXMLgReeRepRes(const dfe::TFiscXmlNode* n, TgReeRepRes& g);
  virtual void LerXMLdFeNacional(const dfe::TFiscXmlNode* n, TdFeNacional& d);
  virtual void LerXMLdocFiscalOutro(const dfe::TFiscXmlNode* n, TdocFiscalOutro& d);
  virtual void LerXMLdocOutro(const dfe::TFiscXmlNode* n, TdocOutro& d);
  virtual void LerXMLfornec(const dfe::TFiscXmlNode* n, Tfornec& f);
  virtual void LerXMLtrib(const dfe::TFiscXmlNode* n, Ttrib& t);
  virtual void LerXMLgIBSCBS(const dfe::TFiscXmlNode* n, TgIBSCBS& g);
  virtual void LerXMLgTribRegular(const dfe::TFiscXmlNode* n, TgTribRegular& g);
  virtual void LerXMLgDif(const dfe::TFiscXmlNode* n, TgDif& g);
  void LerXMLIBSCBSNfse(const dfe::TFiscXmlNode* n, TIBSCBSNfse& g);
  // Raises when a payment's "nPag" is missing or not a number.
  void LerXMLgPgtoVinc(const dfe::TFiscXmlNode* n, TgPgtoVinc& g);
  // Numbered sections stop at the first gap (at most what their width holds).
  virtual void LerINIIBSCBSDPS(const dfe::TMemIniFile& ini, TIBSCBSDPS& g);
  virtual void LerINIValoresIBSCBS(const dfe::TMemIniFile& ini, Tvalorestrib& v);
  void LerINIIBSCBSNFSe(const dfe::TMemIniFile& ini, TIBSCBSNfse& g);
  // The general INI layout of a note being prepared; true.
  virtual bool LerINIRps(const dfe::TMemIniFile& ini);
  // Of an issued note: the base reads nothing and gives false.
  virtual bool LerININFSe(const dfe::TMemIniFile&) { return false; }

  // True when the text is an NFS-e ("/infnfse>" or "/identificacaonfse>"
  // in any letter case, whatever its prefix).
  static bool DefinirTipoXml(std::string_view xml);
  // 1 and 101 -> "01.01", 1401 -> "14.01", a five-digit code -> its national
  // six-digit form when the table knows it; longer codes unchanged.
  std::string NormatizarItemListaServico(const std::string& codigo);
  // The text as a reader wants it before reading it; unchanged here.
  virtual std::string NormatizarXml(const std::string& xml) { return xml; }
  // A rate below 1 is a fraction: 0.05 -> 5.
  static double NormatizarAliquota(double aliquota) { return aliquota < 1 ? aliquota * 100 : aliquota; }
  // Up to six characters: the first two, then characters 3 to 7 as a number
  // zero-padded to five digits; longer codes unchanged.
  static std::string NormatizarCodMunicipio(const std::string& codigo);
  // The description of a service code (its digits) in the table; "" when none.
  std::string ObterDescricaoServico(const std::string& codigo);
  // The name of a municipality by IBGE code, its state in uf ("" when unknown).
  std::string ObterNomeMunicipio(long long codigo, std::string& uf) const;
  // Rebuilds the service items packed in a description ({[[Descricao=...]]}
  // or a JSON array of objects); true when it found them.
  bool LerDiscriminacao(const std::string& discriminacao);
  // A note without Link takes the first web address of OutrasInformacoes.
  void LerCampoLink();

 protected:
  // Parses Arquivo (a DOCTYPE is refused by the document itself).
  dfe::TFiscXmlNode* Carregar();
  // The start of a reading: the line-break mark of the settings, the service
  // table, Arquivo parsed. Raises when there is no text or no root element.
  const dfe::TFiscXmlNode* CarregarDocumento();
  // Reads the service-description table once (ParamsTab, else the file the
  // provider names).
  void CarregarParamsTab(bool soUmaVez = true);
  std::string FpQuebradeLinha;
  TVersaoNTPadraoNacional FpVersaoNT = ntPNNenhuma;
  // The IBS/CBS group being read (LerXMLRefNFSe appends to it).
  TIBSCBSDPS* FpIBSCBS = nullptr;
  dfe::TMemIniFile FIniTab;
  bool FIniTabCarregada = false;
  // The table came from the file the provider names (an empty file is an
  // empty table, not the built-in one).
  bool FIniTabDeArquivo = false;
  IFiscNFSeXProvider& FpAOwner;
  dfe::TFiscXmlDocument FDocument;
};

// The service-description table (INI text: [digits] Descricao=...): the
// given text, else the file the provider names (missing: empty). True when
// the text was read from that file.
bool CarregarTabelaServicos(IFiscNFSeXProvider& provedor, std::string& texto, dfe::TMemIniFile& tabela);

// Child element by local name (letter case counts), or null.
const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome);
// The first element by local name anywhere below n, or null.
const dfe::TFiscXmlNode* Descendente(const dfe::TFiscXmlNode* n, std::string_view nome);
// An attribute's text (empty when the node or the attribute is absent).
std::string Atributo(const dfe::TFiscXmlNode* n, std::string_view nome);
// Trimmed text of a child (empty when absent).
std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome);
double Decimal(const dfe::TFiscXmlNode* n, std::string_view nome);
// The order of a date's parts in a vendor's answers.
enum class TOrdemData : uint8_t { AnoMesDia, DiaMesAno, MesDiaAno };
// "yyyy-mm-dd" or "yyyy-mm-ddThh:nn:ss[...]" of a child; zero when absent.
// Other orders: "dd/mm/yyyy" or "mm/dd/yyyy", a time after a blank or "T";
// a date that does not exist gives zero.
dfe::TDateTime DataHora(const dfe::TFiscXmlNode* n, std::string_view nome,
                        TOrdemData ordem = TOrdemData::AnoMesDia);
// A date of a child read by the XML content conversion of that field kind
// (tcDat/tcDatHor year first, also "20250307", "2025-03" as its first day;
// tcDatVcto day first; tcDatUSA month first): an absent or empty child, or
// a year "0000", is zero; a text that does not read raises the conversion's
// error.
dfe::TDateTime DataLidaComo(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo);
// The field kind of a vendor's date order (year first: tcDatHor).
dfe::TFiscTipoCampo TipoDaOrdem(TOrdemData ordem);
// An integer child as the XML content conversion reads one: the number its
// digits make ("01.058" is 1058), 0 when it has none.
int DigitosInteiro(const dfe::TFiscXmlNode* n, std::string_view nome);
// Values of the NFS-e INI text: a whole number ("0x" hexadecimal accepted,
// anything else 0); a date or date-time in the regional form (unreadable: 0);
// a decimal with "." or "," (unreadable: 0).
int IniInteiro(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave,
               std::string_view padrao = {});
TDateTime IniDataHora(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave);
double IniDecimal(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave);

// A date or date-time text: year, month and day joined by "-" or "/", an
// optional time after "T" or a blank (zone and fractions ignored); "" or
// "0" gives zero; other text raises EFiscNFSeException.
dfe::TDateTime LerTextoDataHora(std::string_view texto);

}  // namespace quinvo::nfse
