/*
 * Fills the note NFSe from an INI document and holds helpers for the XML side: start of reading,
 * root loading, line breaks and the contact group. LerIni drives the INI path, calling one reader
 * per section, and these write straight into the shared NFSe. Most section readers return at once
 * when their section is absent, leaving earlier values in place. When the section is there, a key
 * read through Chave replaces its field even if missing, with an empty text. FpQuebradeLinha is
 * shared by the text helpers, so it has to be loaded from the configuration before they run.
 */
#include "nfse/abrasf/reader_abrasf.h"

#include <cstdio>

#include "dfe/text/fiscal_text.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/xml_texto.h"

namespace quinvo::nfse {

namespace texto = dfe::texto;

// ---- XML --------------------------------------------------------------------

void TNFSeR_ABRASF::IniciarLeitura() {
  // Set before the empty check and any parsing, since ComQuebras and DobrarQuebras depend on it.
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
}

// Throws when no root comes back, so callers can use the result without a null test. An empty
// Arquivo has its own message in IniciarLeitura.
TNFSeR_ABRASF::No TNFSeR_ABRASF::CarregarRaiz() {
  No raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  return raiz;
}

// Turns the configured break marker into CR LF: with ";" as the marker, "a;b" becomes "a", CR LF,
// "b". An empty marker means there is nothing to search for, so the text is returned unchanged.
std::string TNFSeR_ABRASF::ComQuebras(const std::string& s) const {
  return FpQuebradeLinha.empty() ? s : texto::Substituir(s, FpQuebradeLinha, "\r\n");
}

// Without a Contato child, c keeps what it had.
void TNFSeR_ABRASF::LerContato(No n, TContato& c) {
  if (No k = Filho(n, "Contato")) {
    c.Telefone = Texto(k, "Telefone");
    c.Email = Texto(k, "Email");
  }
}

// ---- INI --------------------------------------------------------------------

namespace {

// The empty default makes a missing key and an empty one look the same to the callers.
std::string Chave(const dfe::TMemIniFile& ini, std::string_view s, std::string_view k) {
  return ini.ReadString(s, k, "");
}

}  // namespace

// Text that trims to nothing is returned as it came, blanks included; the rest goes through
// TrocarQuebrasDeLinha with the configured marker.
std::string TNFSeR_ABRASF::DobrarQuebras(const std::string& s) const {
  return texto::TrimFisc(s).empty() ? s : TrocarQuebrasDeLinha(s, FpQuebradeLinha);
}

// The result is true whenever the end is reached; failures leave as exceptions. An exception
// midway, such as the one for an unlisted NaturezaOperacao, skips the remaining sections and
// leaves the note partly filled.
bool TNFSeR_ABRASF::LerIni() {
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  const Ini ini = CarregarIni(Arquivo);
  LerINIIdentificacaoNFSe(ini);
  LerINIIdentificacaoRps(ini);
  LerINIRpsSubstituido(ini);
  LerINIReservado1(ini);
  LerININFSeCancelamento(ini);
  LerINIPrestador(ini);
  LerINITomador(ini);
  LerINIIntermediario(ini);
  LerINIReservado2(ini);
  LerINIConstrucaoCivil(ini);
  LerINIServico(ini);
  LerINIReservado3(ini);
  LerINIReservado4(ini);
  LerINIDemaisSecoes(ini);
  // Two separate IBSCBS groups are filled: the one of the declaration directly under NFSe, then
  // the one under infNFSe.
  LerINIIBSCBSDPS(ini, NFSe.IBSCBS);
  LerINIIBSCBSNFSe(ini, NFSe.infNFSe.IBSCBS);
  return true;
}

void TNFSeR_ABRASF::LerINIIdentificacaoNFSe(const Ini& ini) {
  const char* s = "IdentificacaoNFSe";
  if (!ini.SectionExists(s)) return;
  // The comparison is exact. Any other TipoXML, or none, marks the document as an RPS and the rest
  // of the section is ignored; with no section at all, tpXML is left untouched.
  if (Chave(ini, s, "TipoXML") != "NFSe") {
    tpXML = txmlRPS;
    return;
  }
  tpXML = txmlNFSe;
  bool ok = false;
  NFSe.Numero = Chave(ini, s, "Numero");
  NFSe.SituacaoNfse = StrToStatusNFSe(ok, Chave(ini, s, "StatusNFSe"));
  NFSe.CodigoVerificacao = Chave(ini, s, "CodigoVerificacao");
  // The current ID is the default here, as Link is below, so a missing key keeps the value instead
  // of clearing it.
  NFSe.infNFSe.ID = ini.ReadString(s, "ID", NFSe.infNFSe.ID);
  NFSe.NfseSubstituida = Chave(ini, s, "NfseSubstituida");
  NFSe.NfseSubstituidora = Chave(ini, s, "NfseSubstituidora");
  NFSe.ValorCredito = IniDecimal(ini, s, "ValorCredito");
  NFSe.Link = ini.ReadString(s, "Link", NFSe.Link);
}

// The two issue dates come from their own keys, with neither standing in for the other.
void TNFSeR_ABRASF::LerINIIdentificacaoRpsInicio(const Ini& ini) {
  const char* s = "IdentificacaoRps";
  bool ok = false;
  NFSe.IdentificacaoRps.Numero = Chave(ini, s, "Numero");
  NFSe.IdentificacaoRps.Serie = Chave(ini, s, "Serie");
  NFSe.IdentificacaoRps.Tipo = FpAOwner.StrToTipoRPS(ok, Chave(ini, s, "Tipo"));
  NFSe.DataEmissao = IniDataHora(ini, s, "DataEmissao");
  NFSe.DataEmissaoRps = IniDataHora(ini, s, "DataEmissaoRps");
}

// Has no test for the section, so an absent IdentificacaoRps still overwrites these fields from
// empty texts. NaturezaOperacao can raise, so the order matters: number, series, dates and status
// are already stored by then, the two texts below are not.
void TNFSeR_ABRASF::LerINIIdentificacaoRps(const Ini& ini) {
  const char* s = "IdentificacaoRps";
  bool ok = false;
  LerINIIdentificacaoRpsInicio(ini);
  NFSe.StatusRps = FpAOwner.StrToStatusRPS(ok, Chave(ini, s, "Status"));
  NFSe.Competencia = IniDataHora(ini, s, "Competencia");
  // Raises on a code outside its list: what follows is left as it was.
  NFSe.NaturezaOperacao = StrToNaturezaOperacao(Chave(ini, s, "NaturezaOperacao"));
  NFSe.OutrasInformacoes = ComQuebras(Chave(ini, s, "OutrasInformacoes"));
  NFSe.InformacoesComplementares = Chave(ini, s, "InformacoesComplementares");
}

void TNFSeR_ABRASF::LerINIRpsSubstituido(const Ini& ini) {
  const char* s = "RpsSubstituido";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  NFSe.RpsSubstituido.Numero = Chave(ini, s, "Numero");
  NFSe.RpsSubstituido.Serie = Chave(ini, s, "Serie");
  NFSe.RpsSubstituido.Tipo = FpAOwner.StrToTipoRPS(ok, Chave(ini, s, "Tipo"));
}

// DataHora belongs to the cancellation itself; the other keys go into its Pedido.
void TNFSeR_ABRASF::LerININFSeCancelamento(const Ini& ini) {
  const char* s = "NFSeCancelamento";
  if (!ini.SectionExists(s)) return;
  auto& c = NFSe.NfseCancelamento;
  auto& id = c.Pedido.IdentificacaoNfse;
  id.Numero = Chave(ini, s, "NumeroNFSe");
  id.Cnpj = Chave(ini, s, "CNPJ");
  id.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  id.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  c.Pedido.CodigoCancelamento = Chave(ini, s, "CodCancel");
  c.DataHora = IniDataHora(ini, s, "DataHora");
}

// The tax regime, Simples Nacional and cultural incentive keys sit in this section but are stored
// on the note, not in its Prestador.
void TNFSeR_ABRASF::LerINIPrestador(const Ini& ini) {
  const char* s = "Prestador";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  NFSe.Prestador.IdentificacaoPrestador.CpfCnpj = Chave(ini, s, "CNPJ");
  NFSe.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  NFSe.RegimeEspecialTributacao = FpAOwner.StrToRegimeEspecialTributacao(ok, Chave(ini, s, "Regime"));
  NFSe.OptanteSimplesNacional = FpAOwner.StrToSimNao(ok, Chave(ini, s, "OptanteSN"));
  NFSe.IncentivadorCultural = FpAOwner.StrToSimNao(ok, Chave(ini, s, "IncentivadorCultural"));
}

// One flat section feeds three groups: identification, address and contact. CodigoPais is read as
// an integer, while CodigoMunicipio and CEP stay text.
void TNFSeR_ABRASF::LerINITomador(const Ini& ini) {
  const char* s = "Tomador";
  if (!ini.SectionExists(s)) return;
  auto& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Chave(ini, s, "CNPJCPF");
  t.IdentificacaoTomador.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  t.IdentificacaoTomador.InscricaoEstadual = Chave(ini, s, "InscricaoEstadual");
  t.RazaoSocial = Chave(ini, s, "RazaoSocial");
  auto& e = t.Endereco;
  e.Endereco = Chave(ini, s, "Logradouro");
  e.Numero = Chave(ini, s, "Numero");
  e.Complemento = Chave(ini, s, "Complemento");
  e.Bairro = Chave(ini, s, "Bairro");
  e.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  e.xMunicipio = Chave(ini, s, "xMunicipio");
  e.UF = Chave(ini, s, "UF");
  e.CEP = Chave(ini, s, "CEP");
  e.CodigoPais = IniInteiro(ini, s, "CodigoPais");
  t.Contato.Telefone = Chave(ini, s, "Telefone");
  t.Contato.Email = Chave(ini, s, "Email");
}

void TNFSeR_ABRASF::LerINIIntermediario(const Ini& ini) {
  const char* s = "Intermediario";
  if (!ini.SectionExists(s)) return;
  auto& i = NFSe.Intermediario;
  i.Identificacao.CpfCnpj = Chave(ini, s, "CNPJCPF");
  i.Identificacao.InscricaoMunicipal = Chave(ini, s, "InscricaoMunicipal");
  i.RazaoSocial = Chave(ini, s, "RazaoSocial");
}

void TNFSeR_ABRASF::LerINIConstrucaoCivil(const Ini& ini) {
  const char* s = "ConstrucaoCivil";
  if (!ini.SectionExists(s)) return;
  NFSe.ConstrucaoCivil.CodigoObra = Chave(ini, s, "CodigoObra");
  NFSe.ConstrucaoCivil.Art = Chave(ini, s, "Art");
}

// Sections are numbered from 001 and reading stops at the first gap: with Itens001, Itens002 and
// Itens004, two items are read. Items are added to the list without clearing it first.
void TNFSeR_ABRASF::LerINIItens(const Ini& ini) {
  // Fits the longest name: 5 letters, up to 10 digits of an int and the terminator make 16.
  char secao[16];
  for (int i = 1;; ++i) {
    std::snprintf(secao, sizeof secao, "Itens%03d", i);
    if (!ini.SectionExists(secao)) break;
    auto& it = NFSe.Servico.ItemServico.New();
    it.Descricao = DobrarQuebras(Chave(ini, secao, "Descricao"));
    it.ItemListaServico = Chave(ini, secao, "ItemListaServico");
    it.xItemListaServico = Chave(ini, secao, "xItemListaServico");
    it.Quantidade = IniDecimal(ini, secao, "Quantidade");
    it.ValorUnitario = IniDecimal(ini, secao, "ValorUnitario");
    it.ValorISS = IniDecimal(ini, secao, "ValorIss");
    it.Aliquota = IniDecimal(ini, secao, "Aliquota");
    it.BaseCalculo = IniDecimal(ini, secao, "BaseCalculo");
    it.ValorTotal = IniDecimal(ini, secao, "ValorTotal");
    // Runs once the item's common fields are set, and takes a zero-based index: 0 for Itens001.
    LerINIDepoisDoItem(ini, it, i - 1);
  }
}

// ChavesValores pairs each INI key with a pointer to a member of Valores, so a further decimal is
// added in that table. IssRetido is read apart because it is a code to convert, not a number.
void TNFSeR_ABRASF::LerINIValores(const Ini& ini) {
  const char* s = "Valores";
  if (!ini.SectionExists(s)) return;
  auto& v = NFSe.Servico.Valores;
  // As stored: neither the rate is normalised nor a net value derived here.
  for (const TChaveValor& c : ChavesValores()) v.*c.campo = IniDecimal(ini, s, c.chave);
  bool ok = false;
  v.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Chave(ini, s, "ISSRetido"));
}

void TNFSeR_ABRASF::LerINIOrgaoGerador(const Ini& ini) {
  const char* s = "OrgaoGerador";
  if (!ini.SectionExists(s)) return;
  NFSe.OrgaoGerador.CodigoMunicipio = Chave(ini, s, "CodigoMunicipio");
  NFSe.OrgaoGerador.Uf = Chave(ini, s, "UF");
}

}  // namespace quinvo::nfse
