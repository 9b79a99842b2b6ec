/*
 * Copies an NFS-e INI text into the TNFSe model, one section per function. Most functions have a
 * fixed section name and leave the note untouched when that section is absent; Endereco and Item
 * take the section name from their caller and do not test for it, so finding the sections is the
 * caller's job. IdentificacaoNFSe also decides between RPS and NFS-e and hands the result back
 * through its tipo argument.
 */
#include "nfse/abrasf/ini_sections.h"

#include "dfe/text/fiscal_text.h"
#include "nfse/provider/writer_base.h"

namespace quinvo::nfse::secoes_ini {

namespace texto = dfe::texto;

// The trimmed copy serves the blank test alone: text with content enters the replacement with its
// outer spaces, and text of nothing but blanks comes back as it was given.
std::string DobrarQuebras(const std::string& s, const std::string& quebra) {
  return texto::TrimFisc(s).empty() ? s : texto::TrocarQuebraDeLinha(s, quebra);
}

void IdentificacaoNFSe(const Ini& ini, TNFSe& n, TtpXML& tipo) {
  const char* s = "IdentificacaoNFSe";
  // Without the section tipo keeps what the caller put there, so it needs a value before the call.
  if (!ini.SectionExists(s)) return;
  // The comparison is case-sensitive: "nfse" or a missing key counts as an RPS, and the keys below
  // are then not read.
  if (ini.ReadString(s, "TipoXML", "") != "NFSe") {
    tipo = txmlRPS;
    return;
  }
  tipo = txmlNFSe;
  bool ok = false;
  n.Numero = ini.ReadString(s, "Numero", "");
  n.SituacaoNfse = StrToStatusNFSe(ok, ini.ReadString(s, "StatusNFSe", ""));
  n.CodigoVerificacao = ini.ReadString(s, "CodigoVerificacao", "");
  // ID and Link fall back on the value already in the note; the other text keys here become empty
  // when absent.
  n.infNFSe.ID = ini.ReadString(s, "ID", n.infNFSe.ID);
  n.NfseSubstituida = ini.ReadString(s, "NfseSubstituida", "");
  n.NfseSubstituidora = ini.ReadString(s, "NfseSubstituidora", "");
  n.ValorCredito = IniDecimal(ini, s, "ValorCredito");
  n.Link = ini.ReadString(s, "Link", n.Link);
}

void RpsSubstituido(const Ini& ini, TNFSe& n, IFiscNFSeXProvider& p) {
  const char* s = "RpsSubstituido";
  if (!ini.SectionExists(s)) return;
  bool ok = false;
  n.RpsSubstituido.Numero = ini.ReadString(s, "Numero", "");
  n.RpsSubstituido.Serie = ini.ReadString(s, "Serie", "");
  // The type code is translated by the provider passed in, not by a common table as the status of
  // the NFS-e is.
  n.RpsSubstituido.Tipo = p.StrToTipoRPS(ok, ini.ReadString(s, "Tipo", ""));
}

void NFSeCancelamento(const Ini& ini, TNFSe& n) {
  const char* s = "NFSeCancelamento";
  if (!ini.SectionExists(s)) return;
  auto& c = n.NfseCancelamento;
  auto& id = c.Pedido.IdentificacaoNfse;
  // Some keys differ from the fields they fill: NumeroNFSe goes to Numero and CodCancel to
  // CodigoCancelamento. A misspelt key raises no error, it just reads as empty.
  id.Numero = ini.ReadString(s, "NumeroNFSe", "");
  id.Cnpj = ini.ReadString(s, "CNPJ", "");
  id.InscricaoMunicipal = ini.ReadString(s, "InscricaoMunicipal", "");
  id.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  c.Pedido.CodigoCancelamento = ini.ReadString(s, "CodCancel", "");
  c.DataHora = IniDataHora(ini, s, "DataHora");
}

void ConstrucaoCivil(const Ini& ini, TNFSe& n) {
  const char* s = "ConstrucaoCivil";
  if (!ini.SectionExists(s)) return;
  n.ConstrucaoCivil.CodigoObra = ini.ReadString(s, "CodigoObra", "");
  n.ConstrucaoCivil.Art = ini.ReadString(s, "Art", "");
}

void OrgaoGerador(const Ini& ini, TNFSe& n) {
  const char* s = "OrgaoGerador";
  if (!ini.SectionExists(s)) return;
  n.OrgaoGerador.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  n.OrgaoGerador.Uf = ini.ReadString(s, "UF", "");
}

void Endereco(const Ini& ini, std::string_view s, TEndereco& e) {
  // The street is under the key "Logradouro", although the field is called Endereco.
  e.Endereco = ini.ReadString(s, "Logradouro", "");
  e.Numero = ini.ReadString(s, "Numero", "");
  e.Complemento = ini.ReadString(s, "Complemento", "");
  e.Bairro = ini.ReadString(s, "Bairro", "");
  e.CodigoMunicipio = ini.ReadString(s, "CodigoMunicipio", "");
  e.xMunicipio = ini.ReadString(s, "xMunicipio", "");
  e.UF = ini.ReadString(s, "UF", "");
  e.CEP = ini.ReadString(s, "CEP", "");
  e.CodigoPais = IniInteiro(ini, s, "CodigoPais");
}

void Item(const Ini& ini, std::string_view secao, TItemServicoCollectionItem& it, const std::string& quebra) {
  // The description is the one text of the item that has its line breaks folded; the list codes
  // are copied as read.
  it.Descricao = DobrarQuebras(ini.ReadString(secao, "Descricao", ""), quebra);
  it.ItemListaServico = ini.ReadString(secao, "ItemListaServico", "");
  it.xItemListaServico = ini.ReadString(secao, "xItemListaServico", "");
  it.Quantidade = IniDecimal(ini, secao, "Quantidade");
  it.ValorUnitario = IniDecimal(ini, secao, "ValorUnitario");
  it.ValorISS = IniDecimal(ini, secao, "ValorIss");
  it.Aliquota = IniDecimal(ini, secao, "Aliquota");
  it.BaseCalculo = IniDecimal(ini, secao, "BaseCalculo");
  it.ValorTotal = IniDecimal(ini, secao, "ValorTotal");
}

}  // namespace quinvo::nfse::secoes_ini
