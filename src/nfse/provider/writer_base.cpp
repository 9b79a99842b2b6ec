/*
 * Gives the note writers and readers their shared base: default settings, service table lookup,
 * code and rate normalisation, and small helpers that read XML nodes and ini values. Each
 * constructor runs its own class's Configuracao, which draws on the provider's general settings.
 * On the reading side CarregarDocumento loads the service table and then the XML, after which the
 * node helpers pull fields out and LerDiscriminacao splits the description text into items. On the
 * writing side ConsolidarServicos does the reverse, folding the items into one text. Both sides
 * fill their table through CarregarTabelaServicos, and a description lookup made before that, with
 * no table text given, finds nothing.
 */
#include "nfse/provider/writer_base.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

#include <cxxabi.h>

#include <nlohmann/json.hpp>

#include "dfe/base/access_key.h"
#include "dfe/text/date_time_text.h"
#include "dfe/text/decimal_text.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "dfe/xml/fisc_xml_base.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/model/code_tables.h"
#include "nfse/provider/provider_base.h"

namespace quinvo::nfse {

namespace {

// Works byte by byte, so the result has the same length as the input; LerCampoLink relies on this
// to use positions found in the lowered copy on the original text. The cast to unsigned char is
// required because tolower is undefined for negative values, which accented bytes may be.
std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name of an object's class without its namespaces ("TNFSeR_ABRASFv1").
std::string NomeDaClasse(const std::type_info& tipo) {
  int estado = 0;
  // The demangled name is allocated with malloc, hence the free below, which also accepts the null
  // left by a failure. On failure the raw type name is used.
  char* nome = abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado);
  std::string r = estado == 0 && nome ? nome : tipo.name();
  std::free(nome);
  if (const size_t p = r.rfind("::"); p != std::string::npos) r.erase(0, p + 2);
  return r;
}

}  // namespace

bool TNFSeWClass::GerarXml() {
  // typeid looks at the object's dynamic type, so the message names the concrete writer that lacks
  // the method.
  throw EFiscNFSeException(NomeDaClasse(typeid(*this)) + ".GerarXml, não implementado");
}

bool TNFSeRClass::LerXml() {
  // The reader raises dfe::EFiscDFeException here, while the writer's counterpart raises
  // EFiscNFSeException.
  throw dfe::EFiscDFeException(NomeDaClasse(typeid(*this)) + ".LerXml, não implementado");
}

TNFSeWClass::TNFSeWClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : NFSe(ANFSe), FpAOwner(AProvider) {
  // Inside a constructor a virtual call can't reach a derived class, so only these defaults are
  // set here. A derived writer with its own settings has to apply them from its own constructor.
  TNFSeWClass::Configuracao();
}

// Resets every setting it lists, so a derived class must make its changes after this has run, or
// they are overwritten.
void TNFSeWClass::Configuracao() {
  NrOcorrfinNFSe = 1, NrOcorrindFinal = 0, NrOcorrcIndOp = 1, NrOcorrtpOper = 0, NrOcorrindDest = 1, NrOcorrCST = 1,
  NrOcorrcCredPres = 0, NrOcorrCSTReg = 1, NrOcorrtpAmb = 1, NrOcorrnNFSe = 1;
  TagIBSCBS = "IBSCBS", TagCST = "CST", TagCSTReg = "CSTReg";
  GerarDest = GerarImovel = GerargReeRepRes = GerarTribRegular = GerargDif = GerarNSRps = true;
  IDNFSeVazio = IDDPSVazio = false;
  NrOcorrItemListaServico = 1;
  GerarIDRps = false;
  FormatoEmissao = FormatoCompetencia = dfe::tcDatHor;
  NrMinExigISS = NrMaxExigISS = 1;
  GerarIBSCBSNFSe = false;
  TamMinimo = 1;
  const auto& params = FpAOwner.ConfigGeral().Params;
  FormatoItemListaServico = FormatoItemDosParametros(params);
  // Rates go out with two decimals only when the provider has the "Aliquota2Casas" parameter,
  // otherwise with four.
  FormatoAliq = params.TemParametro("Aliquota2Casas") ? dfe::tcDe2 : dfe::tcDe4;
  DivAliq100 = params.TemParametro("Dividir100");
}

TFormatoItemListaServico TNFSeWClass::FormatoItemDosParametros(const TFiscNFSeXConfigParams& params) {
  struct Formato { const char* chave; TFormatoItemListaServico formato; };
  static constexpr Formato kFormatos[] = {
      {"NaoFormatarItemServico", filsSemFormatacao},
      {"NaoFormatarItemServicoSemZeroEsquerda", filsSemFormatacaoSemZeroEsquerda},
      {"FormatarItemServicoSemZeroEsquerda", filsComFormatacaoSemZeroEsquerda},
      {"FormatarItemServicoNaoSeAplica", filsNaoSeAplica},
  };
  // The format used when none of the parameters is present.
  TFormatoItemListaServico r = filsComFormatacao;
  // There is no break, so when several parameters are present the last one in the table wins:
  // "NaoFormatarItemServico" together with "FormatarItemServicoNaoSeAplica" gives filsNaoSeAplica.
  for (const auto& f : kFormatos)
    if (params.TemParametro(f.chave)) r = f.formato;
  return r;
}

// Reduces the code to digits, rebuilds it with dots and then strips what the format doesn't want.
// "1.05" becomes "0105" and then "01.05"; the other formats turn that into "0105", "1.05" or
// "105". filsNaoSeAplica returns the code untouched, and a code without digits comes out as zeros
// ("00.00").
std::string TNFSeWClass::FormatarItemServico(const std::string& codigo, TFormatoItemListaServico formato) {
  if (formato == filsNaoSeAplica) return codigo;
  const std::string d = dfe::texto::SomenteNumeros(codigo);
  // Eighteen digits always fit a long long, so stoll can't overflow; digits beyond them are
  // dropped.
  const long long v = d.empty() ? 0 : std::stoll(d.substr(0, 18));
  char buf[32];
  std::string pontuado;
  // Five digits or more make a three-part code: "10501" is padded to "010501" and gives
  // "01.05.01". The last part takes all the remaining digits, so "12345678" gives "12.34.5678".
  if (d.size() > 4) {
    std::snprintf(buf, sizeof buf, "%06lld", v);
    const std::string s = buf;
    pontuado = s.substr(0, 2) + "." + s.substr(2, 2) + "." + s.substr(4);
  } else {
    std::snprintf(buf, sizeof buf, "%04lld", v);
    const std::string s = buf;
    pontuado = s.substr(0, 2) + "." + s.substr(2);
  }
  switch (formato) {
    case filsSemFormatacao: return dfe::texto::SomenteNumeros(pontuado);
    // Only one leading zero is removed, so "00.00" becomes "0.00".
    case filsComFormatacaoSemZeroEsquerda: return pontuado[0] == '0' ? pontuado.substr(1) : pontuado;
    case filsSemFormatacaoSemZeroEsquerda: {
      const std::string s = dfe::texto::SomenteNumeros(pontuado);
      return !s.empty() && s[0] == '0' ? s.substr(1) : s;
    }
    default: return pontuado;
  }
}

// Takes a value below 1 as a fraction and brings it to a percentage first, so 0.05 and 5 both give
// 5, or 0.05 when dividir100 is set. Exactly 1 counts as one percent.
double TNFSeWClass::NormatizarAliquota(double aliquota, bool dividir100) {
  if (aliquota < 1) aliquota *= 100;
  return dividir100 ? aliquota / 100 : aliquota;
}

TNFSeRClass::TNFSeRClass(TNFSe& ANFSe, IFiscNFSeXProvider& AProvider) : NFSe(ANFSe), FpAOwner(AProvider) {
  TNFSeRClass::Configuracao();
}

// Besides copying the line break mark, this writes ImprimirLocalPrestServ into the provider's
// general settings, so merely creating a reader changes what other users of those settings see.
void TNFSeRClass::Configuracao() {
  auto& g = FpAOwner.ConfigGeral();
  FpQuebradeLinha = g.QuebradeLinha;
  g.ImprimirLocalPrestServ = !g.Params.TemParametro("NaoImprimirLocalPrestServ");
}

// Completes a short code to seven characters by keeping the first two and padding the rest with
// zeros to five: "35123" gives "3500123". A missing or non-numeric rest counts as zero, so "35"
// gives "3500000". Codes of seven characters or more pass unchanged.
std::string TNFSeRClass::NormatizarCodMunicipio(const std::string& codigo) {
  if (codigo.size() > 6) return codigo;
  const std::string resto = codigo.size() > 2 ? codigo.substr(2, 5) : std::string();
  int n = 0;
  if (!resto.empty() && std::all_of(resto.begin(), resto.end(), [](unsigned char c) { return std::isdigit(c); }))
    n = std::stoi(resto);
  // The rest has at most four digits here, since longer codes have already returned, so the five
  // padded digits fit the buffer.
  char buf[8];
  std::snprintf(buf, sizeof buf, "%05d", n);
  return codigo.substr(0, 2) + buf;
}

// Tells whether the XML holds an issued note, whatever the case of its tags. The closing tag is
// searched because it carries no attributes, unlike an opening tag with an Id.
bool TNFSeRClass::DefinirTipoXml(std::string_view xml) {
  // The standard prefixes go first ("</ns2:InfNfse>" is "</InfNfse>").
  const std::string t = Minusculas(dfe::RemoverPrefixosPadrao(xml));
  return t.find("/infnfse>") != std::string::npos || t.find("/identificacaonfse>") != std::string::npos;
}

namespace {

// The description of a code from the loaded table; a table that holds no
// text (no file, no such file or an empty one, and none handed in) gives
// the reference service lists'. A table with text gives its own sections
// only: a code it lacks has no description.
std::string DescricaoServicoDaTabela(const dfe::TMemIniFile& tabela, const std::string& texto,
                                     const std::string& codigo) {
  // Sections of the table are named by the digits alone, so "01.05" is looked up as "0105".
  const std::string d = dfe::texto::SomenteNumeros(codigo);
  if (d.empty()) return {};
  if (texto.empty()) return DescricaoServicoReferencia(d);
  return tabela.ReadString(d, "Descricao", "");
}

}  // namespace

// Fills the parsed table from texto, reading the configured file only when texto is empty. The
// text read stays in texto, so a later call with the same string doesn't read the file again.
// Returns true only when this call read a file, even an empty one.
bool CarregarTabelaServicos(IFiscNFSeXProvider& provedor, std::string& texto, dfe::TMemIniFile& tabela) {
  bool doArquivo = false;
  if (texto.empty()) {
    const std::string arq = dfe::texto::TrimFisc(provedor.ConfigGeral().IniTabServicos);
    std::error_code ec;
    // The error_code overload makes a missing or unreachable path count as no file instead of
    // throwing.
    if (!arq.empty() && std::filesystem::is_regular_file(arq, ec)) {
      texto = LerArquivoTexto(arq);
      doArquivo = true;
      // A table saved in the Windows code page keeps its accents.
      if (!dfe::texto::Utf8Valido(texto)) texto = dfe::texto::Win1252ParaUtf8(texto);
    }
  }
  tabela.SetText(texto);
  return doArquivo;
}

void TNFSeRClass::CarregarParamsTab(bool soUmaVez) {
  if (soUmaVez && FIniTabCarregada) return;
  // FIniTabDeArquivo lets ObterDescricaoServico tell an empty file from no file at all. A second
  // load after a non-empty file sets it to false, which changes nothing, as it is consulted only
  // while ParamsTab is empty.
  FIniTabDeArquivo = CarregarTabelaServicos(FpAOwner, ParamsTab, FIniTab);
  FIniTabCarregada = true;
}

std::string TNFSeWClass::ObterDescricaoServico(const std::string& codigo) {
  // The provider may ask for the program's own "TabServicos.txt" instead.
  if (FpAOwner.ConfigGeral().TabServicosExt) return DescricaoServicoTabExterna(dfe::texto::SomenteNumeros(codigo));
  // The writer's callers load the table first; one never loaded and never
  // given has no description.
  if (!FIniTabCarregada && ParamsTabW.empty()) return {};
  // The table is read again from its text at every lookup.
  FIniTab.SetText(ParamsTabW);
  // The writer doesn't record where its text came from, so once loaded, an empty text gives the
  // reference descriptions even if a file was named. The reader returns nothing in that case.
  return DescricaoServicoDaTabela(FIniTab, ParamsTabW, codigo);
}

void TNFSeWClass::CarregarParamsTab(bool soUmaVez) {
  if (soUmaVez && FIniTabCarregada) return;
  CarregarTabelaServicos(FpAOwner, ParamsTabW, FIniTab);
  FIniTabCarregada = true;
}

// Replaces Discriminacao with one text built from the items, in the layout FormatoDiscriminacao
// selects. With no items the existing text is left alone. LerDiscriminacao reads the tabular and
// JSON layouts back.
void TNFSeWClass::ConsolidarServicos() {
  const auto& itens = NFSe.Servico.ItemServico;
  if (itens.Empty()) return;
  std::string texto;
  if (FormatoDiscriminacao == fdTabulado) {
    const char sep = Opcoes().DecimalChar();
    auto num = [sep](double v) {
      // The number is written with a point first and the point is then exchanged for the decimal
      // mark of the writer's options.
      std::string s = dfe::texto::NumeroCurto(v);
      std::replace(s.begin(), s.end(), '.', sep);
      return s;
    };
    texto = "{";
    for (int k = 0; k < itens.Count(); ++k) {
      const auto& it = itens[k];
      texto += "[[Descricao=" + it.Descricao + "][ItemServico=" + it.ItemListaServico + "][Quantidade=" +
               num(it.Quantidade) + "][ValorUnitario=" + num(it.ValorUnitario) + "][ValorServico=" +
               num(it.ValorTotal) + "][ValorBaseCalculo=" + num(it.BaseCalculo) + "][Aliquota=" + num(it.Aliquota) +
               "][DescontoIncondicionado=" + num(it.DescontoIncondicionado) + "]]";
    }
    texto += "}";
  } else if (FormatoDiscriminacao == fdJson) {
    // Texts escaped and numbers with a decimal point, so the array is JSON a
    // reader can parse back whatever the descriptions hold.
    auto str = [](const std::string& s) {
      // With the replace handler, bytes that aren't valid UTF-8 become the replacement character;
      // the default handler would throw. Accents are kept as they are, not written as escapes.
      return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    // JSON has no notation for infinity or NaN, so such values go out as 0.
    auto num = [](double v) { return std::isfinite(v) ? dfe::texto::NumeroCurto(v) : std::string("0"); };
    texto = "[";
    for (int k = 0; k < itens.Count(); ++k) {
      const auto& it = itens[k];
      if (k > 0) texto += ",";
      texto += "{\"Descricao\":" + str(it.Descricao) + ",\"ItemServico\":" + str(it.ItemListaServico) +
               ",\"Quantidade\":" + num(it.Quantidade) + ",\"ValorUnitario\":" + num(it.ValorUnitario) +
               ",\"ValorServico\":" + num(it.ValorTotal) + ",\"ValorBaseCalculo\":" + num(it.BaseCalculo) +
               ",\"Aliquota\":" + num(it.Aliquota) + "}";
    }
    texto += "]";
  } else {
    const std::string& marca = FpAOwner.ConfigGeral().QuebradeLinha;
    // The mark goes before each description, the first included: with ";" as the mark, items A and
    // B give ";A;B".
    for (int k = 0; k < itens.Count(); ++k) texto += marca + itens[k].Descricao;
  }
  NFSe.Servico.Discriminacao = std::move(texto);
}

// Without a loaded municipality table, or when the table lacks the code, the name is empty and no
// error is raised.
std::string TNFSeWClass::ObterNomeMunicipio(long long codigo) const {
  return IniParams ? IniParams->ReadString(std::to_string(codigo), "Nome", "") : std::string();
}

std::string TNFSeWClass::ObterNomeMunicipio(long long codigo, std::string& uf) const {
  uf = IniParams ? IniParams->ReadString(std::to_string(codigo), "UF", "") : std::string();
  return ObterNomeMunicipio(codigo);
}

void TNFSeWClass::DefinirIDRps() {
  // Number "12" with series "A" gives "Rps_12A". DefinirIDDeclaracao writes the same field, so
  // whichever runs last decides the ID.
  NFSe.InfID.ID = "Rps_" + dfe::texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
}

void TNFSeWClass::DefinirIDDeclaracao() {
  NFSe.InfID.ID = "Dec_" + dfe::texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
}

dfe::TFiscXmlNodePtr TNFSeWClass::GerarCNPJ(const std::string& doc) {
  // Letters are kept along with digits, since a CNPJ may be alphanumeric.
  return AddNode(dfe::tcStr, "#34", "Cnpj", 14, 14, 1, dfe::texto::LetrasENumerosMaiusculas(doc), "CNPJ(MF)");
}

// The length alone decides the tag: more than 11 characters after punctuation is removed make a
// Cnpj, anything shorter, an empty document included, a Cpf.
dfe::TFiscXmlNodePtr TNFSeWClass::GerarCPFCNPJ(const std::string& doc) {
  const std::string d = dfe::texto::SomenteLetrasENumeros(doc);
  auto g = CreateElement("CpfCnpj");
  auto campo = d.size() > 11 ? AddNode(dfe::tcStr, "#34", "Cnpj", 14, 14, 1, d, "CNPJ(MF)")
                             : AddNode(dfe::tcStr, "#34", "Cpf", 11, 11, 1, d, "CPF");
  // AddNode may yield no node, in which case the CpfCnpj group is returned without a child.
  if (campo) g->AppendChild(std::move(campo));
  return g;
}

std::unique_ptr<dfe::TFiscXmlWriterOptions> TNFSeWClass::CreateOptions() const {
  return std::make_unique<TXmlWriterOptions>();
}

// The name is derived from InfID.ID, so the ID has to be defined before the name is asked for.
std::string TNFSeWClass::ObterNomeArquivo() { return dfe::RemoverPrefixoChave(NFSe.InfID.ID) + ".xml"; }

// An empty result means that the source consulted has no description for the code;
// NormatizarItemListaServico uses this to test whether a code exists.
std::string TNFSeRClass::ObterDescricaoServico(const std::string& codigo) {
  // The provider may ask for the program's own "TabServicos.txt" instead.
  if (FpAOwner.ConfigGeral().TabServicosExt) return DescricaoServicoTabExterna(dfe::texto::SomenteNumeros(codigo));
  // The readers load the table first (their LerXml); one never loaded and
  // never given has no description.
  if (!FIniTabCarregada && ParamsTab.empty()) return {};
  // The named file, even an empty one, stands in place of the built-in table.
  if (FIniTabDeArquivo && ParamsTab.empty()) return {};
  // The table is read again from its text at every lookup.
  FIniTab.SetText(ParamsTab);
  return DescricaoServicoDaTabela(FIniTab, ParamsTab, codigo);
}

// Brings a short code to "NN.NN", or to "NN.NN.NN" when the service table knows that longer form,
// so the result depends on the table loaded. "1.05" tries "00.01.05" and, if that has no
// description, gives "01.05". Codes over five characters are returned unchanged, which also keeps
// stoll within range.
std::string TNFSeRClass::NormatizarItemListaServico(const std::string& codigo) {
  if (codigo.size() > 5) return codigo;
  const std::string d = dfe::texto::SomenteNumeros(codigo);
  long long n = d.empty() ? 0 : std::stoll(d);
  // One or two digits are taken as a group without its subitem, and the first subitem is assumed:
  // "7" becomes 701 and then "07.01".
  if (n < 100) n = n * 100 + 1;
  char curto[32], longo[32];
  std::snprintf(curto, sizeof curto, "%04lld", n);
  std::snprintf(longo, sizeof longo, "%06lld", n);
  const std::string c = curto, l = longo;
  const std::string formaLonga = l.substr(0, 2) + "." + l.substr(2, 2) + "." + l.substr(4, 2);
  if (!ObterDescricaoServico(formaLonga).empty()) return formaLonga;
  return c.substr(0, 2) + "." + c.substr(2, 2);
}

std::string TNFSeRClass::ObterNomeMunicipio(long long codigo, std::string& uf) const {
  // Cleared first, so the caller never keeps a state from an earlier lookup when there is no
  // table.
  uf.clear();
  if (!IniParams) return {};
  const std::string secao = std::to_string(codigo);
  uf = IniParams->ReadString(secao, "UF", "");
  return IniParams->ReadString(secao, "Nome", "");
}

namespace {

// "1.234,5" / "1234.5": the last mark is the decimal one.
double NumeroItem(std::string v) {
  // Makes both marks the same before conversion, because ConsolidarServicos writes tabular numbers
  // with whichever decimal mark the options give.
  std::replace(v.begin(), v.end(), '.', ',');
  return TextoParaNumero(v);
}

}  // namespace

// Rebuilds the note's items from a description text in the JSON or tabular layout. Returns false
// for plain text, leaving the items as they were, and true once a structured block is recognised,
// even if no item comes out of it. DetalharServico in the provider's settings follows the same
// outcome.
bool TNFSeRClass::LerDiscriminacao(const std::string& texto) {
  auto& g = FpAOwner.ConfigGeral();
  g.DetalharServico = false;
  // The first bracketed block, nesting of its own opener counted.
  std::string bloco = texto;
  const size_t ini = texto.find_first_of("[{");
  if (ini != std::string::npos) {
    // Only the bracket kind that opens the block is counted, so the other kind inside doesn't
    // affect the level. If the block never closes, the whole text is used.
    const char abre = texto[ini], fecha = abre == '[' ? ']' : '}';
    int nivel = 0;
    for (size_t i = ini; i < texto.size(); ++i) {
      if (texto[i] == abre) ++nivel;
      else if (texto[i] == fecha && --nivel == 0) {
        bloco = texto.substr(ini, i - ini + 1);
        break;
      }
    }
  }
  // Both layouts contain all four brackets, "[{...}]" and "{[[...]]}", so a text lacking one of
  // them is plain.
  for (char c : std::string_view("[]{}"))
    if (bloco.find(c) == std::string::npos) return false;
  g.DetalharServico = true;
  auto& itens = NFSe.Servico.ItemServico;
  itens.Clear();
  struct Valores { std::string descricao, item; double qtd = 0, unit = 0, valor = 0, base = 0, aliq = 0, iss = 0; };
  std::vector<Valores> lidos;
  // A quote followed by a colon ends a JSON key, which marks the JSON layout; the tabular one
  // writes its keys with "=".
  if (bloco.find("\":") != std::string::npos) {
    // The block is parsed as the value of a wrapper object's key "a". A parse error is not caught
    // here and reaches the caller, after the item list has been cleared.
    const auto j = nlohmann::json::parse("{\"a\":" + bloco + "}");
    const auto& a = j.at("a");
    if (!a.is_array()) return true;
    auto texto = [](const nlohmann::json& o, const char* k) {
      return o.contains(k) && o[k].is_string() ? o[k].get<std::string>() : std::string();
    };
    auto num = [](const nlohmann::json& o, const char* k) {
      if (!o.contains(k)) return 0.0;
      const auto& v = o[k];
      // Numbers are rounded to four decimals, so 1.23456 becomes 1.2346; numbers given as strings
      // go through TextoParaNumero instead.
      if (v.is_number()) return std::round(v.get<double>() * 10000) / 10000;
      return v.is_string() ? TextoParaNumero(v.get<std::string>()) : 0.0;
    };
    for (const auto& o : a) {
      if (!o.is_object()) continue;
      lidos.push_back({texto(o, "Descricao"), texto(o, "ItemServico"), num(o, "Quantidade"), num(o, "ValorUnitario"),
                       num(o, "ValorServico"), num(o, "ValorBaseCalculo"), num(o, "Aliquota"), num(o, "ValorISS")});
    }
  } else {
    std::string b = bloco;
    // Collapses a doubled opening into one, repeating until none is left. The 26 is the length of
    // the searched text and must change with it.
    for (size_t p; (p = b.find("{[[Descricao={[[Descricao=")) != std::string::npos;)
      b.replace(p, 26, "{[[Descricao=");
    // Cuts whatever follows the end of the tabular block when another bracket group comes after
    // it, keeping the closing "]]}".
    if (const size_t p = b.find("]]}]["); p != std::string::npos) b.resize(p + 3);
    // Keys are looked up inside their own item ("...]]" closes it), so an
    // item without a key never takes the next item's value.
    size_t pos = 0, limite = b.size();
    // Returns the text between "key=" and the next "]", searching from pos up to limite. A key
    // found moves pos forward, so keys must be asked for in the order they are written; a missing
    // key leaves pos where it was, and the following ones can still be found.
    auto valor = [&](const char* chave) -> std::string {
      const std::string k = std::string(chave) + "=";
      const size_t a = b.find(k, pos);
      if (a == std::string::npos || a >= limite) return {};
      const size_t ini = a + k.size();
      const size_t fim = b.find(']', ini);
      if (fim == std::string::npos) return {};
      pos = fim;
      return b.substr(ini, fim - ini);
    };
    for (;;) {
      Valores v;
      // The next item's extent isn't known until its description is found, so that first search
      // may run to the end of the block.
      limite = b.size();
      v.descricao = valor("Descricao");
      const size_t fimItem = b.find("]]", pos);
      limite = fimItem == std::string::npos ? b.size() : fimItem + 1;
      // A missing or empty description ends the list.
      if (v.descricao.empty()) break;
      v.item = valor("ItemServico");
      v.qtd = NumeroItem(valor("Quantidade"));
      v.unit = NumeroItem(valor("ValorUnitario"));
      v.valor = NumeroItem(valor("ValorServico"));
      v.base = NumeroItem(valor("ValorBaseCalculo"));
      v.aliq = NumeroItem(valor("Aliquota"));
      v.iss = NumeroItem(valor("ValorISS"));
      lidos.push_back(std::move(v));
      // Jumps to the end of the item, so keys that were not read can't be mistaken for the next
      // item's.
      pos = std::max(pos, limite);
    }
  }
  for (const auto& v : lidos) {
    auto& it = itens.New();
    it.Descricao = v.descricao;
    // An item without its own code takes the note's service code. The description below is looked
    // up with the normalised code, so this has to come first.
    it.ItemListaServico = NormatizarItemListaServico(v.item.empty() ? NFSe.Servico.ItemListaServico : v.item);
    it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
    it.Quantidade = v.qtd;
    it.ValorUnitario = v.unit;
    it.Aliquota = v.aliq;
    // Zero counts as not given, here and in the two fallbacks below. Quantity 2 at 50 gives a
    // total of 100; the base then follows the total, and a rate of 5 gives ISS of 100 * 5 / 100 =
    // 5.
    it.ValorTotal = v.valor != 0 ? v.valor : v.qtd * v.unit;
    it.BaseCalculo = v.base != 0 ? v.base : it.ValorTotal;
    it.ValorBCINSS = it.BaseCalculo;
    it.ValorISS = v.iss != 0 ? v.iss : it.BaseCalculo * it.Aliquota / 100;
  }
  return true;
}

// Keeps a link already read; otherwise takes the first address in OutrasInformacoes, and failing
// that builds one from the provider's link settings.
void TNFSeRClass::LerCampoLink() {
  if (!NFSe.Link.empty()) return;
  const std::string& o = NFSe.OutrasInformacoes;
  const std::string baixa = Minusculas(o);
  size_t p = baixa.find("http://");
  if (p == std::string::npos) p = baixa.find("https://");
  std::string link;
  if (p != std::string::npos) {
    // Only a space ends the address; without one it runs to the end of the text.
    const size_t fim = o.find(' ', p);
    link = o.substr(p, fim == std::string::npos ? std::string::npos : fim - p);
  } else {
    TLinkNFSeParam lp;
    lp.Ambiente = Ambiente == dfe::taProducao ? 0 : 1;
    lp.ProLinkURL = FpAOwner.ConfigWebServices().Producao.LinkURL;
    lp.HomLinkURL = FpAOwner.ConfigWebServices().Homologacao.LinkURL;
    lp.xMunicipio = FpAOwner.ConfigGeral().xMunicipio;
    // The rest comes from the note (the identifier is the NFS-e's own).
    link = NFSe.LinkNFSe(lp);
  }
  NFSe.Link = dfe::texto::TrimFisc(link);
}

dfe::TFiscXmlNode* TNFSeRClass::Carregar() {
  FDocument.LoadFromXml(Arquivo);
  return FDocument.Root();
}

// The common start of a read. The table is loaded before the note's fields are read because
// ObterDescricaoServico gives nothing without it. The returned root belongs to FDocument, so it
// must not be used after another load or once the reader is gone.
const dfe::TFiscXmlNode* TNFSeRClass::CarregarDocumento() {
  // Read again here, since the setting may have changed after the constructor copied it.
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EFiscNFSeException("Arquivo xml não carregado.");
  CarregarParamsTab();
  const dfe::TFiscXmlNode* raiz = Carregar();
  if (!raiz) throw EFiscNFSeException("Arquivo xml vazio.");
  return raiz;
}

// Finds the first direct child element by local name, ignoring the prefix. A null node gives null,
// so calls can be nested without checking each level.
const dfe::TFiscXmlNode* Filho(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  for (auto* c : n->Childrens())
    if (c->NodeType() == dfe::ntElement && c->LocalName() == nome) return c;
  return nullptr;
}

// Searches depth first in document order, so a match nested in an earlier child is returned before
// a later direct child. The starting node itself isn't tested.
const dfe::TFiscXmlNode* Descendente(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  for (auto* c : n->Childrens()) {
    if (c->NodeType() != dfe::ntElement) continue;
    if (c->LocalName() == nome) return c;
    if (const auto* d = Descendente(c, nome)) return d;
  }
  return nullptr;
}

std::string Atributo(const dfe::TFiscXmlNode* n, std::string_view nome) {
  if (!n) return {};
  auto* a = n->Attributes().Items(nome);
  return a ? a->Content() : std::string();
}

// An absent element and an empty one both give an empty string; a caller that must tell them apart
// needs Filho.
std::string Texto(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const auto* c = Filho(n, nome);
  return c ? dfe::texto::TrimFisc(c->Content()) : std::string();
}

double Decimal(const dfe::TFiscXmlNode* n, std::string_view nome) {
  const std::string t = Texto(n, nome);
  if (t.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(t.c_str(), &fim);
  // strtod stops at the first character it can't use, so anything left over is refused: under the
  // usual C locale "12,5" stops at the comma and raises. Absent or empty elements have already
  // returned 0.
  if (!fim || *fim != '\0') throw EFiscNFSeException("Valor inválido para " + std::string(nome) + ": " + t);
  return v;
}

dfe::TDateTime DataHora(const dfe::TFiscXmlNode* n, std::string_view nome, TOrdemData ordem) {
  const std::string t = Texto(n, nome);
  // The fields are taken at fixed positions, so a text shorter than a full ten-character date
  // gives the empty date.
  if (t.size() < 10) return {};
  auto num = [&](size_t p, size_t len) { return std::atoi(t.substr(p, len).c_str()); };
  if (ordem != TOrdemData::AnoMesDia) {
    const int a = num(0, 2), b = num(3, 2), ano = num(6, 4);
    // With "05/08" in front, DiaMesAno gives day 5 of month 8, and the other order gives month 5,
    // day 8.
    const int dia = ordem == TOrdemData::DiaMesAno ? a : b, mes = ordem == TOrdemData::DiaMesAno ? b : a;
    // Impossible dates give the empty date instead of an error.
    if (mes < 1 || mes > 12 || dia < 1 || ano < 1 || dia > quinvo::DaysInMonth(ano, mes)) return {};
    if (t.size() >= 19 && (t[10] == ' ' || t[10] == 'T')) {
      const int h = num(11, 2), mi = num(14, 2), se = num(17, 2);
      if (h > 23 || mi > 59 || se > 59) return {};
      return dfe::EncodeDateTime(ano, mes, dia, h, mi, se);
    }
    return dfe::EncodeDateTime(ano, mes, dia);
  }
  // With the year first, a time is read only after a "T"; with another separator just the date is
  // kept.
  if (t.size() >= 19 && t[10] == 'T')
    return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), num(17, 2));
  return dfe::EncodeDateTime(num(0, 4), num(5, 2), num(8, 2));
}

dfe::TDateTime DataLidaComo(const dfe::TFiscXmlNode* n, std::string_view nome, dfe::TFiscTipoCampo tipo) {
  const dfe::TDateTime d = dfe::ObterConteudoTag(Filho(n, nome), tipo).AsDateTime();
  // Turns what the conversion treats as a zero date into the default value, so callers have one
  // empty date to compare with.
  return dfe::texto::EhDataZero(d) ? dfe::TDateTime{} : d;
}

dfe::TFiscTipoCampo TipoDaOrdem(TOrdemData ordem) {
  switch (ordem) {
    case TOrdemData::DiaMesAno: return dfe::tcDatVcto;
    case TOrdemData::MesDiaAno: return dfe::tcDatUSA;
    default: return dfe::tcDatHor;
  }
}

int DigitosInteiro(const dfe::TFiscXmlNode* n, std::string_view nome) {
  return dfe::ObterConteudoTag(Filho(n, nome), dfe::tcInt).AsInteger();
}

// Reads a decimal or "0x" integer: "0x1F" gives 31. Text that isn't wholly a number, such as
// "12a", or that exceeds 32 bits gives 0, not padrao.
int IniInteiro(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave,
               std::string_view padrao) {
  const std::string t = dfe::texto::TrimFisc(ini.ReadString(secao, chave, padrao));
  if (t.empty()) return 0;
  const bool hexa = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  char* fim = nullptr;
  // strtol sets errno on overflow but doesn't clear it on success, so an old value would otherwise
  // be taken for a failure.
  errno = 0;
  const long v = std::strtol(t.c_str() + (hexa ? 2 : 0), &fim, hexa ? 16 : 10);
  // long may be wider than 32 bits, so the range is checked besides ERANGE.
  if (!fim || *fim != '\0' || errno == ERANGE || v > INT32_MAX || v < INT32_MIN) return 0;
  return static_cast<int>(v);
}

TDateTime IniDataHora(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  // An unreadable date counts as absent, so one bad key doesn't stop the reading of the rest.
  try {
    return TextoParaDataHora(ini.ReadString(secao, chave, ""));
  } catch (const std::exception&) {
    return {};
  }
}

double IniDecimal(const dfe::TMemIniFile& ini, std::string_view secao, std::string_view chave) {
  return TextoParaNumero(ini.ReadString(secao, chave, ""));
}

// Strict reader of year-first texts: an empty text or "0" gives the empty date, while any other
// text that doesn't fit raises. The year needs four digits; the other parts may have one or two.
dfe::TDateTime LerTextoDataHora(std::string_view texto) {
  const std::string t = dfe::texto::TrimFisc(std::string(texto));
  if (t.empty() || t == "0") return {};
  auto falha = [&]() -> dfe::TDateTime { throw EFiscNFSeException("Data inválida: " + t); };
  size_t p = 0;
  // Consumes digits from the shared position p, at most maximo, and fails below minimo. Digits
  // beyond the maximum stay in the text, so a five-digit year fails at the separator that follows.
  auto numero = [&](size_t minimo, size_t maximo) -> int {
    size_t n = 0;
    int v = 0;
    while (p < t.size() && n < maximo && std::isdigit(static_cast<unsigned char>(t[p]))) {
      v = v * 10 + (t[p++] - '0');
      ++n;
    }
    if (n < minimo) falha();
    return v;
  };
  auto separador = [&](std::string_view aceitos) {
    if (p >= t.size() || aceitos.find(t[p]) == std::string_view::npos) falha();
    ++p;
  };
  const int ano = numero(4, 4);
  separador("-/");
  const int mes = numero(1, 2);
  separador("-/");
  const int dia = numero(1, 2);
  int h = 0, mi = 0, se = 0;
  if (p < t.size() && (t[p] == 'T' || t[p] == ' ')) {
    ++p;
    h = numero(1, 2);
    separador(":");
    mi = numero(1, 2);
    if (p < t.size() && t[p] == ':') {
      ++p;
      se = numero(1, 2);
    }
    // Fractions of a second and a zone offset are ignored.
  } else if (p < t.size()) {
    falha();
  }
  // Checked before encoding, so day 30 of month 2 raises the same error as malformed text.
  if (mes < 1 || mes > 12 || dia < 1 || dia > quinvo::DaysInMonth(ano, mes) || h > 23 || mi > 59 || se > 59) falha();
  return dfe::EncodeDateTime(ano, mes, dia, h, mi, se);
}


}  // namespace quinvo::nfse
