// The MDF-e component's header goes before any Qt header (see md_comum.h).
#include "mdfe/component/fisc_mdfe.h"

#include "invoicing/operations/mdfe/manifesto.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/text/text_routines.h"
#include "invoicing/operations/nfe/fiscal_files.h"
#include "platform/base/convert.h"
#include "platform/base/refused_value.h"
#include "platform/base/exception.h"
#include "platform/base/text.h"
#include "registries/common/sql_rows.h"

namespace quinvo::invoicing::operations {

namespace sql = registries::sql;

namespace {

int Inteiro(const std::string& texto) {
  return static_cast<int>(convert::TryParseInteger(texto).value_or(0));
}
// Being an integer, the result loses leading zeros: a CEP of "01310-100" becomes 1310100.
int InteiroSemSeparadores(const std::string& texto) { return Inteiro(RemoveCaracteresEspeciais(texto)); }

// The digit before "-" of a combo text ("3-FECHADA"); -1 without one.
int Digito(const std::string& texto) {
  // Looks at the first character only and does not check for the hyphen, so "12-X" gives 1. The
  // cast matters because isdigit is undefined for the negative values an accented byte can have as
  // char.
  if (texto.empty() || !std::isdigit(static_cast<unsigned char>(texto[0]))) return -1;
  return texto[0] - '0';
}

// Indexed by the combo's digit minus one, so the order is part of the meaning: "3-..." picks
// trCavaloMecanico. The body types below follow the same scheme, where "3-FECHADA" picks
// tcFechada.
constexpr dfe::TTipoRodado kRodados[] = {dfe::trTruck, dfe::trToco, dfe::trCavaloMecanico,
                                         dfe::trVAN,   dfe::trUtilitario, dfe::trOutros};
constexpr dfe::TTipoCarroceria kCarrocerias[] = {dfe::tcNaoAplicavel,   dfe::tcAberta, dfe::tcFechada,
                                                 dfe::tcGraneleira,     dfe::tcPortaContainer, dfe::tcSider};
// Indexed by the digit itself, from 0, unlike the two tables above: "1-..." picks uKG.
constexpr dfe::TUnidMed kUnidades[] = {dfe::uM3, dfe::uKG, dfe::uTON, dfe::uUNIDADE, dfe::uLITROS};

// A text without a digit from 1 to 6 keeps padrao. Callers pass the field's present value, so an
// unusable choice leaves that field as it was.
dfe::TTipoCarroceria Carroceria(const std::string& texto, dfe::TTipoCarroceria padrao) {
  const int d = Digito(texto);
  return d >= 1 && d <= 6 ? kCarrocerias[d - 1] : padrao;
}

// A decimal as typed in the local format ("1.234,56").
double Decimal(const std::string& texto) {
  // Every dot counts as a thousands separator and is dropped: "1.234,56" is parsed as "1234,56",
  // and "12.5" as 125. A failure reports the text as it was typed, not the reduced copy.
  std::string t;
  for (char ch : texto)
    if (ch != '.') t += ch;
  const auto v = convert::TryParseFloat(t);
  if (!v) convert::FailInvalid(texto, convert::Expected::Number);
  return *v;
}

}  // namespace

// Splits at commas and examines at most 23 pieces. Empty pieces are left out of the result but
// still use up the count. For "SP,MG" the pieces end at 2 and 5; the start then becomes 6, beyond
// the length of 5, and the loop ends.
std::vector<std::string> UFsDoPercurso(const std::string& texto) {
  std::vector<std::string> out;
  std::size_t inicio = 0;
  for (int peca = 1; peca <= 23 && inicio <= texto.size(); ++peca) {
    const std::size_t fim = std::min(texto.find(',', inicio), texto.size());
    const std::string uf = RemoveCaracteresEspeciais(texto.substr(inicio, fim - inicio));
    if (!uf.empty()) out.push_back(uf);
    inicio = fim + 1;
  }
  return out;
}

// Copies the entered data and the numbered fields returned by campo into the component's
// structure. Lists are extended with New() and never cleared, so m must arrive empty or old
// entries stay. A bad date, time or decimal throws midway and leaves m partly filled, so it must
// not be used after an exception.
void PreencheManifesto(mdfe::TMDFe& m, const DadosManifesto& d, const std::function<std::string(int)>& campo) {
  auto& ide = m.Ide;
  if (!campo(9).empty()) ide.cUF = Inteiro(campo(9));
  const std::string ambiente = campo(33);
  // Production needs a text that starts with "1"; anything else, an empty field included, selects
  // the test environment.
  ide.tpAmb = !ambiente.empty() && ambiente[0] == '1' ? dfe::taProducao : dfe::taHomologacao;
  ide.tpEmit = mdfe::teTranspCargaPropria;
  ide.modelo = "58";
  ide.serie = 1;
  ide.nMDF = d.numero;
  ide.cMDF = 1;
  ide.modal = mdfe::moRodoviario;
  ide.dhEmi = d.agora;
  ide.tpEmis = dfe::teNormal;
  ide.procEmi = dfe::peAplicativoContribuinte;
  ide.verProc = "8";
  ide.UFIni = campo(8);
  ide.UFFim = d.uf_fim;
  auto& carrega = ide.infMunCarrega.New();
  carrega.cMunCarrega = InteiroSemSeparadores(campo(11));
  carrega.xMunCarrega = campo(10);
  // The route states are added only for exactly "NÃO". Any other text, even an empty one, leaves
  // the list out.
  if (d.faz_fronteira == "NÃO")
    for (const std::string& uf : UFsDoPercurso(d.percurso)) ide.infPercurso.New().UFPer = uf;
  const Date data = convert::ParseDate(d.data_viagem);
  const Time hora = convert::ParseTime(d.hora_viagem);
  ide.dhIniViagem = MakeDateTime(data, hora);

  m.emit.CNPJCPF = RemoveCaracteresEspeciais(campo(4));
  m.emit.IE = RemoveCaracteresEspeciais(campo(5));
  m.emit.xNome = campo(2);
  m.emit.xFant = campo(3);
  auto& end = m.emit.enderEmit;
  end.xLgr = campo(12);
  end.nro = campo(13);
  end.xCpl = campo(14);
  end.xBairro = campo(15);
  end.cMun = InteiroSemSeparadores(campo(11));
  end.xMun = campo(10);
  end.UF = campo(8);
  end.CEP = InteiroSemSeparadores(campo(16));
  end.fone = RemoveCaracteresEspeciais(campo(17) + campo(18));

  auto& rodo = m.rodo;
  rodo.infANTT.RNTRC = d.rntrc;
  // A blank CIOT skips the whole group, including the CPF and CNPJ. When both of those are given
  // the CNPJ wins, because it is assigned second to the same field.
  if (!text::Trim(d.ciot).empty()) {
    auto& ciot = rodo.infANTT.infCIOT.New();
    ciot.CIOT = d.ciot;
    if (!d.cpf_ciot.empty()) ciot.CNPJCPF = d.cpf_ciot;
    if (!d.cnpj_ciot.empty()) ciot.CNPJCPF = d.cnpj_ciot;
  }
  if (d.veiculo) {
    auto& v = rodo.veicTracao;
    v.cInt = d.veiculo->codigo.substr(0, 1);
    v.placa = d.veiculo->placa;
    v.RENAVAM = d.veiculo->renavam;
    v.tara = Inteiro(d.veiculo->tara);
    v.capKG = Inteiro(d.veiculo->capKG);
    v.capM3 = Inteiro(d.veiculo->capM3);
    v.UF = d.veiculo->uf;
  }
  // Set outside the vehicle block, so wheel and body type are applied even when no vehicle was
  // chosen. A digit outside 1 to 6 leaves the existing value.
  if (const int r = Digito(d.tipo_rodado); r >= 1 && r <= 6) rodo.veicTracao.tpRod = kRodados[r - 1];
  rodo.veicTracao.tpCar = Carroceria(d.tipo_carroceria, rodo.veicTracao.tpCar);
  if (d.condutor) {
    auto& c = rodo.veicTracao.condutor.New();
    c.xNome = d.condutor->nome;
    c.CPF = d.condutor->cpf;
  }
  if (d.reboque) {
    auto& r = rodo.veicReboque.New();
    r.cInt = d.reboque->codigo.substr(0, 1);
    r.placa = d.reboque->placa;
    r.RENAVAM = d.reboque->renavam;
    r.tara = Inteiro(d.reboque->tara);
    r.capKG = Inteiro(d.reboque->capKG);
    r.capM3 = Inteiro(d.reboque->capM3);
    r.UF = d.reboque->uf;
    r.tpCar = Carroceria(d.tipo_carroceria_reboque, r.tpCar);
  }

  // One unloading municipality per code, in the order each first occurs.
  std::vector<int> ordem;
  // With lines for codes 10, 20, 10 the list becomes 10, 20. The second pass then puts the first
  // and third NF-e under 10 and the second under 20.
  for (const LinhaCarga& l : d.carga)
    if (std::find(ordem.begin(), ordem.end(), l.cMunDescarga) == ordem.end()) ordem.push_back(l.cMunDescarga);
  for (int cMun : ordem) {
    auto& mun = m.infDoc.infMunDescarga.New();
    mun.cMunDescarga = cMun;
    for (const LinhaCarga& l : d.carga) {
      if (l.cMunDescarga != cMun) continue;
      // The first non-empty name among a code's lines is used; differing spellings in later lines
      // are ignored.
      if (mun.xMunDescarga.empty()) mun.xMunDescarga = l.xMunDescarga;
      mun.infNFe.New().chNFe = l.chNFe;
    }
  }
  if (!d.lacre.empty()) m.lacres.New().nLacre = d.lacre;
  m.infAdic.infCpl = d.inf_cpl;
  m.infAdic.infAdFisco = d.inf_ad_fisco;
  m.tot.vCarga = Decimal(d.valor_carga);
  // Counts the cargo lines, which equals the number of keys added above, since each line falls
  // under exactly one municipality.
  m.tot.qNFe = static_cast<int>(d.carga.size());
  const int u = Digito(d.unidade);
  // Zero is a valid index here, so only -1 and digits above 4 fall back to kilograms.
  m.tot.cUnid = u >= 0 && u <= 4 ? kUnidades[u] : dfe::uKG;
  m.tot.qCarga = Decimal(d.qtde_carga);
}

// Characters 25 to 33 of an access key hold the nine-digit NF-e number, and the length test of 34
// guarantees they exist. "000000123" is written as 123; a shorter key is written as 0, so the list
// keeps one entry per key. NFeJaManifestada reads this format back.
std::string ListaNFe(const std::vector<std::string>& chaves) {
  std::string out;
  for (const std::string& k : chaves) {
    const std::string numero = k.size() >= 34 ? k.substr(25, 9) : std::string();
    if (!out.empty()) out += "|";
    out += std::to_string(Inteiro(numero));
  }
  return out;
}

bool TemNumeroMDFe(db::Connection& c, int empresa) {
  return sql::First(c, "SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = ?", {empresa}).has_value();
}

// Only previews the number: a stored 41 gives 42, and a company without a row gives 1. Nothing is
// reserved, and GravaAutorizacao works the number out again when it saves.
int ProximoNumeroMDFe(db::Connection& c, int empresa) {
  auto r = sql::First(c, "SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = ?", {empresa});
  return r ? sql::Int((*r)[0]) + 1 : 1;
}

// Compares whole entries between the bars rather than searching the text, so 12 is not found in
// "112|120". An empty list yields one empty entry, which matches no number.
bool NFeJaManifestada(db::Connection& c, int numero) {
  const std::string n = std::to_string(numero);
  for (const auto& row : sql::All(c, "SELECT NumeroNFe FROM ManifestoCarga")) {
    const std::string lista = sql::Text(row[0]);
    std::size_t inicio = 0;
    while (inicio <= lista.size()) {
      const std::size_t fim = std::min(lista.find('|', inicio), lista.size());
      if (text::Trim(lista.substr(inicio, fim - inicio)) == n) return true;
      inicio = fim + 1;
    }
  }
  return false;
}

namespace {
// The ManifestoCarga row and its XML; the row's number.
int InsereManifesto(db::Connection& c, int empresa, int numero, const std::string& lista, const std::string& chave,
                    const std::string& protocolo, const db::Value& emissao, const std::string& xml) {
  // Returns the new row's key, which the XML row needs as its link. A key of 0 means no row was
  // made, so it throws before the XML is written. Callers must open a transaction first and commit
  // afterwards, so that neither row is kept without the other.
  const int num = sql::Insert(c, "ManifestoCarga",
                              {{"CodEmpresa", empresa},
                               {"NumeroMDFe", numero},
                               {"NumeroNFe", lista},
                               {"ChaveAcesso", chave},
                               {"Protocolo", protocolo},
                               {"DataEmissao", emissao},
                               {"Status", "NE"}},
                              "NumManifesto");
  if (num == 0) throw Exception("O manifesto de carga não foi gravado.");
  sql::Insert(c, "ManifestoCargaXML", {{"NumManifesto", num}, {"XML", xml}});
  return num;
}
}  // namespace

// Advances the company's counter and stores the manifest in one transaction. A stored 41 becomes
// 42 on both the counter and the new row; without a counter row one is inserted with 1. An
// exception before Commit keeps both from being committed, so no number is used up without its
// manifest.
int GravaAutorizacao(db::Connection& c, int empresa, const std::string& lista_nfe, const std::string& chave,
                     const std::string& protocolo, const std::string& xml, const Date& hoje) {
  sql::Transaction tx(c);
  auto r = sql::First(c, "SELECT NumeroMDFe FROM NumeroMDFe WHERE CodEmpresa = ?", {empresa});
  const int numero = (r ? sql::Int((*r)[0]) : 0) + 1;
  if (r)
    sql::Run(c, "UPDATE NumeroMDFe SET NumeroMDFe = ? WHERE CodEmpresa = ?", {numero, empresa});
  else
    sql::Run(c, "INSERT INTO NumeroMDFe (CodEmpresa, NumeroMDFe) VALUES (?, ?)", {empresa, numero});
  InsereManifesto(c, empresa, numero, lista_nfe, chave, protocolo, MakeDateTime(hoje), xml);
  tx.Commit();
  return numero;
}

// Checks the size first, so the lower-case copy is made only for texts within the limit. Document
// type and entity declarations are refused in any letter case, as entities can expand far beyond
// the file's size or refer to outside content. The copy serves the search alone; the text itself
// stays unchanged.
void ConfereTextoMDFe(const std::string& texto) {
  if (texto.size() > kMaxArquivoMDFe) throw Exception("O arquivo do MDFe é grande demais.");
  std::string baixo(texto.size(), ' ');
  std::transform(texto.begin(), texto.end(), baixo.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  if (baixo.find("<!doctype") != std::string::npos || baixo.find("<!entity") != std::string::npos)
    throw Exception("O arquivo do MDFe é inválido.");
}

std::string LeArquivoMDFe(const std::string& arquivo) {
  const auto texto = LeTextoAte(arquivo, kMaxArquivoMDFe);
  // An empty result covers both a missing file and one over the limit, so the existence test picks
  // the message.
  if (!texto) {
    if (!Existe(arquivo)) throw Exception("Arquivo não encontrado: " + arquivo);
    throw Exception("O arquivo do MDFe é grande demais.");
  }
  ConfereTextoMDFe(*texto);
  return *texto;
}

// Repeats the text check because it can be called with text that did not come through
// LeArquivoMDFe. The component's list is cleared first so that index 0 is the manifest just
// loaded; whatever it held before is lost. Only that first manifest is read, and a number of zero
// or less gives an empty result.
std::optional<ManifestoImportado> LeManifestoImportado(mdfe::TFiscMDFe& comp, const std::string& texto) {
  ConfereTextoMDFe(texto);
  comp.Manifestos().Clear();
  // A file that holds no manifest is an error the user sees, not a quiet end.
  if (!comp.Manifestos().LoadFromString(texto)) throw Exception("O arquivo selecionado não contém um MDFe.");
  const mdfe::TMDFe& m = comp.Manifestos()[0].MDFe();
  if (m.Ide.nMDF <= 0) return std::nullopt;
  ManifestoImportado out;
  out.numero = m.Ide.nMDF;
  std::vector<std::string> chaves;
  // Gathers the keys of all unloading municipalities into one list in document order; the grouping
  // by municipality is not kept.
  for (const auto& mun : m.infDoc.infMunDescarga)
    for (const auto& nfe : mun.infNFe) chaves.push_back(nfe.chNFe);
  out.lista_nfe = ListaNFe(chaves);
  out.chave = m.procMDFe.chDFe;
  out.protocolo = m.procMDFe.nProt;
  out.emissao = m.Ide.dhEmi;
  out.xml = comp.Manifestos()[0].XMLOriginal();
  return out;
}

// Reading and the duplicate check come before the transaction, so a bad or repeated file writes
// nothing. A duplicate means the same company and the same MDF-e number. The company's counter in
// NumeroMDFe is not changed by an import.
ResultadoImportacao ImportaMDFe(db::Connection& c, int empresa, mdfe::TFiscMDFe& comp, const std::string& arquivo) {
  const auto m = LeManifestoImportado(comp, LeArquivoMDFe(arquivo));
  if (!m) return ResultadoImportacao::SemNumero;
  if (sql::First(c, "SELECT NumManifesto FROM ManifestoCarga WHERE CodEmpresa = ? AND NumeroMDFe = ?",
                 {empresa, m->numero}))
    return ResultadoImportacao::JaImportado;
  sql::Transaction tx(c);
  InsereManifesto(c, empresa, m->numero, m->lista_nfe, m->chave, m->protocolo, m->emissao, m->xml);
  tx.Commit();
  return ResultadoImportacao::Importado;
}

void PreencheEncerramento(mdfe::TInfEvento& ev, const mdfe::TMDFe& m, DateTime agora, const Date& hoje) {
  const std::string id = m.infMDFe.Id;
  // The Id is the four-letter prefix "MDFe" followed by the 44-digit key, 48 characters in all. A
  // shorter Id gives an empty key instead of a truncated one.
  ev.chMDFe = id.size() >= 48 ? id.substr(4, 44) : std::string();
  ev.dhEvento = agora;
  ev.nSeqEvento = 1;
  ev.tpEvento = dfe::teEncerramento;
  ev.detEvento.nProt = m.procMDFe.nProt;
  ev.detEvento.dtEnc = MakeDateTime(hoje);
  // The closing place is the first unloading municipality. The first two digits of its code are
  // the state's: 3550308 gives 35. Without any municipality both values are 0.
  const int cMun = m.infDoc.infMunDescarga.Count() > 0 ? m.infDoc.infMunDescarga[0].cMunDescarga : 0;
  ev.detEvento.cMun = cMun;
  ev.detEvento.cUF = Inteiro(std::to_string(cMun).substr(0, 2));
}

// Starts from the closing event to take over the key, protocol, dates and sequence number, then
// replaces the type and the place. The order matters: called the other way round,
// PreencheEncerramento would put its own values back. State and municipality come from fields 9
// and 11, the ones PreencheManifesto uses for the issuer, not from the unloading list.
void PreencheNaoRealizada(mdfe::TInfEvento& ev, const mdfe::TMDFe& m, DateTime agora, const Date& hoje,
                          const std::string& justificativa, const std::function<std::string(int)>& campo) {
  PreencheEncerramento(ev, m, agora, hoje);
  ev.tpEvento = dfe::teManifDestOperNaoRealizada;
  ev.detEvento.xJust = text::Trim(justificativa);
  ev.detEvento.cUF = Inteiro(campo(9));
  ev.detEvento.cMun = InteiroSemSeparadores(campo(11));
}

}  // namespace quinvo::invoicing::operations
