// The INI form of the "DadosNota"/"DadosNfse" layout: Aspec writes and
// reads it, Bauhaus reads it (with its service items). The sections as
// key tables of the INI engine.
#include "dfe/text/fiscal_text.h"
#include "nfse/model/nfse_params.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/providers/aspec.h"
#include "nfse/providers/bauhaus.h"

namespace quinvo::nfse {

namespace {

// Builds a captureless lambda that returns a reference to one field of the note. Passed as a
// template argument, it fixes the field at compile time, and because it returns a reference the
// same table row serves both writing and reading.
#define QV_F(caminho) [](TNFSe & n) -> auto& { return n.caminho; }
using ini::Chave;
using ini::TChave;

const TChave kIdentificacaoNFSe[] = {
    Chave<QV_F(Numero)>("Numero"),
    Chave<QV_F(CodigoVerificacao)>("CodigoVerificacao"),
    Chave<QV_F(Link)>("Link"),
    Chave<QV_F(ValorCredito)>("ValorCredito"),
    ini::ChaveCodigo<QV_F(SituacaoNfse), &StatusNFSeToStr, &StrToStatusNFSe>("StatusNFSe"),
};
// Kept out of the table above because only Bauhaus's NFS-e reads it from this section; Aspec
// writes and reads the same field in the RPS's section, through kRpsNFSe.
const TChave kSeriePrestacao[] = {Chave<QV_F(SeriePrestacao)>("SeriePrestacao")};
const TChave kCancelamento[] = {Chave<QV_F(MotivoCancelamento)>("MotivoCancelamento")};
const TChave kDadosPrestador[] = {
    Chave<QV_F(Prestador.RazaoSocial)>("RazaoSocial"),
    Chave<QV_F(Prestador.NomeFantasia)>("NomeFantasia"),
    Chave<QV_F(Prestador.IdentificacaoPrestador.CpfCnpj)>("CNPJ"),
    Chave<QV_F(Prestador.IdentificacaoPrestador.InscricaoMunicipal)>("InscricaoMunicipal"),
    Chave<QV_F(Prestador.Endereco.Endereco)>("Logradouro"),
    Chave<QV_F(Prestador.Endereco.Numero)>("Numero"),
    Chave<QV_F(Prestador.Endereco.Complemento)>("Complemento"),
    Chave<QV_F(Prestador.Endereco.Bairro)>("Bairro"),
    Chave<QV_F(Prestador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    Chave<QV_F(Prestador.Endereco.xMunicipio)>("xMunicipio"),
    Chave<QV_F(Prestador.Endereco.UF)>("UF"),
    Chave<QV_F(Prestador.Endereco.CEP)>("CEP"),
    Chave<QV_F(Prestador.Contato.Telefone)>("Telefone"),
    Chave<QV_F(Prestador.Contato.Email)>("Email"),
};
// Of an RPS's provider Aspec writes and reads only the CNPJ, while Bauhaus reads only the
// municipal registration, from the next table.
const TChave kPrestadorCnpj[] = {Chave<QV_F(Prestador.IdentificacaoPrestador.CpfCnpj)>("CNPJ")};
const TChave kPrestadorIm[] = {Chave<QV_F(Prestador.IdentificacaoPrestador.InscricaoMunicipal)>("InscricaoMunicipal")};
// The taker: Aspec's keys; Bauhaus reads the kind first and the CEP too.
const TChave kTipoTomador[] = {
    ini::ChaveProv<QV_F(Tomador.IdentificacaoTomador.Tipo), &IFiscNFSeXProvider::TipoPessoaToStr,
                   &IFiscNFSeXProvider::StrToTipoPessoa>("Tipo", "1"),
};
// Shared by Aspec's writing and both readings, so a key added here also appears in the INI Aspec
// writes. Keys that only Bauhaus reads belong in the tables beside it.
const TChave kTomador[] = {
    Chave<QV_F(Tomador.IdentificacaoTomador.CpfCnpj)>("CNPJCPF"),
    Chave<QV_F(Tomador.IdentificacaoTomador.InscricaoMunicipal)>("InscricaoMunicipal"),
    Chave<QV_F(Tomador.IdentificacaoTomador.InscricaoEstadual)>("InscricaoEstadual"),
    Chave<QV_F(Tomador.RazaoSocial)>("RazaoSocial"),
    Chave<QV_F(Tomador.NomeFantasia)>("NomeFantasia"),
    Chave<QV_F(Tomador.Endereco.CodigoMunicipio)>("CodigoMunicipio"),
    Chave<QV_F(Tomador.Endereco.Bairro)>("Bairro"),
    Chave<QV_F(Tomador.Endereco.Endereco)>("Logradouro"),
    Chave<QV_F(Tomador.Endereco.Numero)>("Numero"),
    Chave<QV_F(Tomador.Endereco.Complemento)>("Complemento"),
    Chave<QV_F(Tomador.Endereco.CodigoPais)>("CodigoPais", "0"),
    Chave<QV_F(Tomador.Contato.Telefone)>("Telefone"),
    Chave<QV_F(Tomador.Contato.Email)>("Email"),
};
const TChave kTomadorCep[] = {Chave<QV_F(Tomador.Endereco.CEP)>("CEP")};
const TChave kRps[] = {
    Chave<QV_F(IdentificacaoRps.Numero)>("Numero", "0"),
    Chave<QV_F(IdentificacaoRps.Serie)>("Serie", "0"),
};
// Apart from kRps because writing is unconditional, while reading first requires the key to be in
// the INI.
const TChave kRpsData[] = {ini::ChaveDataHora<QV_F(DataEmissaoRps)>("DataEmissaoRps")};
// Apart from the other keys of its section because its condition differs: Aspec writes and reads
// it for an NFS-e only, Bauhaus reads it for an RPS too.
const TChave kNatureza[] = {
    ini::ChaveCodigo<QV_F(NaturezaOperacao), &NaturezaOperacaoToStr, &StrToNaturezaOperacao>("NaturezaOperacao",
                                                                                             "0"),
};
const TChave kRpsNFSe[] = {
    Chave<QV_F(SeriePrestacao)>("SeriePrestacao"),
    ini::ChaveQuebra<QV_F(OutrasInformacoes)>("OutrasInformacoes"),
};
const TChave kCompetencia[] = {ini::ChaveDataHoje<QV_F(Competencia)>("Competencia")};
const TChave kServico[] = {
    Chave<QV_F(Servico.ItemListaServico)>("ItemListaServico"),
    Chave<QV_F(Servico.xItemListaServico)>("xItemListaServico"),
    ini::ChaveQuebra<QV_F(Servico.Discriminacao)>("Discriminacao"),
    Chave<QV_F(Servico.CodigoTributacaoMunicipio)>("CodigoTributacaoMunicipio"),
    Chave<QV_F(Servico.CodigoCnae)>("CodigoCnae"),
};
const TChave kServicoNFSe[] = {Chave<QV_F(Servico.CodigoMunicipio)>("CodigoMunicipio")};
// The fields of kServico and kServicoNFSe together, less Discriminacao: Bauhaus's reading takes
// its descriptions from the item sections instead.
const TChave kServicoBauhaus[] = {
    Chave<QV_F(Servico.CodigoMunicipio)>("CodigoMunicipio"),
    Chave<QV_F(Servico.CodigoTributacaoMunicipio)>("CodigoTributacaoMunicipio"),
    Chave<QV_F(Servico.CodigoCnae)>("CodigoCnae"),
    Chave<QV_F(Servico.ItemListaServico)>("ItemListaServico"),
    Chave<QV_F(Servico.xItemListaServico)>("xItemListaServico"),
};
const TChave kValores[] = {
    Chave<QV_F(Servico.Valores.Aliquota)>("Aliquota"),
    ini::ChaveProv<QV_F(Servico.Valores.IssRetido), &IFiscNFSeXProvider::SituacaoTributariaToStr,
                   &IFiscNFSeXProvider::StrToSituacaoTributaria>("ISSRetido", "0"),
    Chave<QV_F(Servico.Valores.ValorServicos)>("ValorServicos"),
    Chave<QV_F(Servico.Valores.ValorDeducoes)>("ValorDeducoes"),
    Chave<QV_F(Servico.Valores.DescontoCondicionado)>("DescontoCondicionado"),
    Chave<QV_F(Servico.Valores.DescontoIncondicionado)>("DescontoIncondicionado"),
    Chave<QV_F(Servico.Valores.BaseCalculo)>("BaseCalculo"),
    Chave<QV_F(Servico.Valores.ValorCofins)>("ValorCofins"),
    Chave<QV_F(Servico.Valores.ValorCsll)>("ValorCsll"),
    Chave<QV_F(Servico.Valores.ValorInss)>("ValorInss"),
    Chave<QV_F(Servico.Valores.ValorIr)>("ValorIr"),
    Chave<QV_F(Servico.Valores.ValorPis)>("ValorPis"),
};
const TChave kValoresNFSe[] = {
    Chave<QV_F(Servico.Valores.OutrasRetencoes)>("OutrasRetencoes"),
    Chave<QV_F(Servico.Valores.ValorIss)>("ValorIss"),
    Chave<QV_F(Servico.Valores.ValorTotalTributos)>("ValorTotalTributos"),
};
// A service item of Bauhaus's sections "Itens001", "Itens002", ...
#define QV_I(campo) [](TItemServicoCollectionItem & i) -> auto& { return i.campo; }
// Read only, and without a total: LerIni works that out from the quantity and the unit value.
const TChave kItem[] = {
    Chave<QV_I(Unidade)>("Unidade"),
    ini::ChaveQuebra<QV_I(Descricao)>("Descricao"),
    Chave<QV_I(Quantidade)>("Quantidade"),
    Chave<QV_I(ValorUnitario)>("ValorUnitario"),
};
#undef QV_I
#undef QV_F

// The sections in their order, each written (or read) when its condition
// holds for the note (and, reading, for the form, Aspec's or Bauhaus's, and
// for the keys the INI has); reading, a rule over the note may follow the
// section's keys.
struct TSecaoIni {
  // Several rows may name the same section; their keys then share it, each row under its own
  // condition.
  const char* secao;
  // A view over one of the static tables above; empty in the rows that exist only for their rule.
  std::span<const TChave> chaves;
  // Null means that the row always applies.
  bool (*se)(const TNFSe& n, bool aspec, const dfe::TMemIniFile& ini) = nullptr;
  // Called by the reading loop only; the writing loop ignores it.
  void (*regra)(TNFSe& n, const dfe::TMemIniFile& ini) = nullptr;
};
// The parameter names n, aspec and ini are part of the contract: the conditions and the helper
// macros below use them by name. The void casts keep a condition that ignores some of them free of
// unused-parameter warnings, and without captures the lambda converts to the plain function
// pointer of the row.
#define SE(expr) \
  [](const TNFSe& n, bool aspec, const dfe::TMemIniFile& ini) { return (void)n, (void)aspec, (void)ini, expr; }
#define REGRA(expr) [](TNFSe& n, const dfe::TMemIniFile& ini) { (void)ini, expr; }
// A date of the RPS's section.
dfe::TDateTime DataRps(const dfe::TMemIniFile& ini, const char* chave) {
  return ini::TextoParaDataHora(ini.ReadString("IdentificacaoRps", chave, ""));
}
// Whatever is not an RPS counts here, a mirror included, unlike the stricter test below.
#define NFSE (n.tpXML != txmlRPS)
// The NFS-e's own keys of the rendering: a note of the NFS-e kind only (a
// mirror has the NFS-e's sections, not these keys).
#define SO_NFSE (n.tpXML == txmlNFSe)
#define TEM_RPS(chave) ini.ValueExists("IdentificacaoRps", chave)
// For an RPS the rows that hold are the provider's CNPJ, the taker, the RPS's number, series and
// date, the service and the common values; an NFS-e replaces the provider row with the full data
// and adds the remaining keys.
const TSecaoIni kSecoesAspec[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSe, SE(NFSE)},
    {"NFSeCancelamento", kCancelamento, SE(NFSE && !n.MotivoCancelamento.empty())},
    {"DadosPrestador", kDadosPrestador, SE(NFSE)},
    {"Prestador", kPrestadorCnpj, SE(!NFSE)},
    {"Tomador", kTomador},
    {"IdentificacaoRps", kRps},
    {"IdentificacaoRps", kRpsData},
    {"IdentificacaoRps", kNatureza, SE(SO_NFSE)},
    {"IdentificacaoRps", kRpsNFSe, SE(SO_NFSE)},
    {"IdentificacaoRps", kCompetencia, SE(SO_NFSE)},
    {"Servico", kServico},
    {"Servico", kServicoNFSe, SE(SO_NFSE)},
    {"Valores", kValores},
    {"Valores", kValoresNFSe, SE(SO_NFSE)},
};
// Read in this order: Bauhaus's RPS date, or the issue's, sets both before
// the NFS-e's texts of the RPS's section; the competence only when given,
// and Bauhaus's issue date of the section is the note's.
const TSecaoIni kSecoesLidas[] = {
    {"IdentificacaoNFSe", kIdentificacaoNFSe, SE(NFSE)},
    {"IdentificacaoNFSe", kSeriePrestacao, SE(NFSE && !aspec)},
    {"NFSeCancelamento", kCancelamento, SE(NFSE)},
    {"DadosPrestador", kDadosPrestador, SE(NFSE)},
    {"Prestador", kPrestadorCnpj, SE(!NFSE && aspec)},
    {"Prestador", kPrestadorIm, SE(!NFSE && !aspec)},
    {"Tomador", kTipoTomador, SE(!aspec)},
    {"Tomador", kTomador},
    {"Tomador", kTomadorCep, SE(!aspec)},
    {"IdentificacaoRps", kRps},
    {"IdentificacaoRps", kRpsData, SE(TEM_RPS("DataEmissaoRps"))},
    {"IdentificacaoRps", {}, SE(!aspec),
     REGRA(n.DataEmissaoRps = n.DataEmissao =
               DataRps(ini, TEM_RPS("DataEmissaoRps") ? "DataEmissaoRps" : "DataEmissao"))},
    {"IdentificacaoRps", kNatureza, SE(!aspec || NFSE)},
    {"IdentificacaoRps", kRpsNFSe, SE(NFSE)},
    {"IdentificacaoRps", kCompetencia, SE(NFSE && TEM_RPS("Competencia"))},
    {"IdentificacaoRps", {}, SE(NFSE && !aspec && TEM_RPS("DataEmissao")),
     REGRA(n.DataEmissao = DataRps(ini, "DataEmissao"))},
    {"Servico", kServico, SE(aspec)},
    {"Servico", kServicoNFSe, SE(aspec && NFSE)},
    {"Servico", kServicoBauhaus, SE(!aspec)},
    {"Valores", kValores},
    {"Valores", kValoresNFSe, SE(NFSE)},
};
#undef REGRA
#undef TEM_RPS
#undef SO_NFSE
#undef NFSE
#undef SE

}  // namespace

std::string TNFSeW_Aspec::GerarIni() {
  dfe::TMemIniFile ini;
  const ini::TContexto ctx{&FpAOwner, FpAOwner.ConfigGeral().QuebradeLinha};
  const bool nfse = NFSe.tpXML != txmlRPS;
  // LerIni decides the kind by this key, so it is written for an RPS as well, which has nothing
  // else in this section. A mirror is written as "NFSE" and therefore reads back as an NFS-e.
  ini.WriteString("IdentificacaoNFSe", "TipoXML", nfse ? "NFSE" : "RPS");
  for (const TSecaoIni& s : kSecoesAspec)
    if (!s.se || s.se(NFSe, true, ini)) ini::Gravar(ini, s.secao, s.chaves, NFSe, &ctx);
  // Closes up the empty lines of the INI text, turning a doubled line break into a single one.
  return dfe::texto::Substituir(ini.Text(), "\r\n\r\n", "\r\n");
}

// Fills the reader's note from the text in r_.Arquivo by walking kSecoesLidas, then the items,
// then the totals. The aspec flag selects the rows, and also turns the item sections off.
bool TBauhausLayout::LerIni(IFiscNFSeXProvider& p, bool aspec) {
  const dfe::TMemIniFile ini = CarregarIni(r_.Arquivo);
  const ini::TContexto ctx{&p, quebra_};
  TNFSe& n = n_;
  // Only the exact text "NFSE" makes an NFS-e; a missing key or another value is read as an RPS.
  const bool nfse = ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE";
  // Must come before the loop, since the conditions of the rows test the note's tpXML.
  r_.tpXML = n.tpXML = nfse ? txmlNFSe : txmlRPS;
  for (const TSecaoIni& s : kSecoesLidas) {
    // A missing section skips the row's rule as well as its keys, so without "IdentificacaoRps"
    // the dates of the note stay as they were.
    if ((s.se && !s.se(n, aspec, ini)) || !ini.SectionExists(s.secao)) continue;
    ini::LerChaves(ini, s.secao, s.chaves, &n, &ctx);
    // With DataEmissaoRps on the 2nd and DataEmissao on the 5th, Bauhaus's first rule sets both
    // dates to the 2nd; for an NFS-e the later rule then moves DataEmissao to the 5th, while an
    // RPS keeps the 2nd in both. With DataEmissao alone, both take the 5th.
    if (s.regra) s.regra(n, ini);
  }
  // Bauhaus's RPS: its service items, up to the first without a description.
  for (int i = 1; !aspec && !nfse; ++i) {
    const std::string s = ini::SecaoNumerada("Itens", i, 3);
    // "FIM" is the default returned for a missing section or key, so numbering must have no gaps:
    // with Itens001 and Itens003 only the first is read. Testing before New keeps an empty item
    // out of the list.
    if (ini.ReadString(s, "Descricao", "FIM") == "FIM") break;
    auto& it = n.Servico.ItemServico.New();
    ini::LerChaves(ini, s, kItem, &it, &ctx);
    // Derived, not read: a quantity of 2 at 50.00 gives 100.00, before any discount.
    it.ValorTotal = it.Quantidade * it.ValorUnitario;
  }
  // Last, so that the totals are worked out over the values already read from the INI.
  Totais(n.Servico.Valores);
  return true;
}

bool TNFSeR_Bauhaus::LerIni() {
  // Readers with the eISS switch leave here for the core's INI form and use none of the tables
  // above.
  if (FLeiauteEISS) return TNFSeRClass::LerIni();
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  // False selects Bauhaus's rows: the taker's kind and CEP, its own service keys and, for an RPS,
  // the numbered items.
  return Leiaute().LerIni(FpAOwner, false);
}

}  // namespace quinvo::nfse
