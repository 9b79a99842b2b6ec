// The NFS-e document of the national standard (root NFSe): the data of the
// issued note, its emitter and values, the IBS/CBS result and, last, the
// DPS. Written for the providers whose own systems issue the NFS-e; the
// national reader reads the same layout back.
#include <fstream>
#include <mutex>
#include <unordered_map>

#include "dfe/states/time_zone.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_group_table.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/national/dps_writer.h"
#include "platform/os/paths.h"

namespace quinvo::nfse {

using namespace dfe;
namespace g = dfe::grupo;
namespace texto = dfe::texto;

namespace {

// For municipality codes held as text; their seven digits fit an int.
int Inteiro(const std::string& s) { return static_cast<int>(NumeroDoTexto(texto::TrimFisc(s))); }

// Binds the members of TEndereco to the element names of the emitter's address.
// GerarEnderecoEmitente applies it to whichever party issues the note.
constexpr g::TCampo kEnderecoEmitente[] = {
    g::Campo<&TEndereco::Endereco>(tcStr, "#1", "xLgr", 1, 255, 1, ""),
    g::Campo<&TEndereco::Numero>(tcStr, "#1", "nro", 1, 60, 1, ""),
    g::Campo<&TEndereco::Complemento>(tcStr, "#1", "xCpl", 1, 156, 0, ""),
    g::Campo<&TEndereco::Bairro>(tcStr, "#1", "xBairro", 1, 60, 1, ""),
    g::Campo<&TEndereco::CodigoMunicipio>(tcStr, "#1", "cMun", 7, 7, 1, ""),
    g::Campo<&TEndereco::UF>(tcStr, "#1", "UF", 2, 2, 1, ""),
    g::Campo<&TEndereco::CEP>(tcStr, "#1", "CEP", 8, 8, 1, ""),
};

// The party that issues, by tpEmit.
struct Emitente {
  // These pointers borrow from the note given to EmitenteDe, so an Emitente must not outlive that
  // note.
  const TIdentificacao* id;
  const std::string* nome;
  const std::string* fantasia;  // null for the intermediary
  const TEndereco* endereco;
  const TContato* contato;
};

// Any tpEmit other than provider or taker falls to the intermediary, so a result is always given
// and fantasia is the one pointer that may be null.
Emitente EmitenteDe(const TNFSe& n) {
  switch (n.tpEmit) {
    case tePrestador:
      return {&n.Prestador.IdentificacaoPrestador, &n.Prestador.RazaoSocial, &n.Prestador.NomeFantasia,
              &n.Prestador.Endereco, &n.Prestador.Contato};
    case teTomador:
      return {&n.Tomador.IdentificacaoTomador, &n.Tomador.RazaoSocial, &n.Tomador.NomeFantasia, &n.Tomador.Endereco,
              &n.Tomador.Contato};
    default:
      return {&n.Intermediario.Identificacao, &n.Intermediario.RazaoSocial, nullptr, &n.Intermediario.Endereco,
              &n.Intermediario.Contato};
  }
}

}  // namespace

// Both the table's keys and the code asked for are reduced to digits, so "01.01.01" finds the row
// "010101". An unknown code gives an empty text. The lock is held through loading and lookup, and
// the description is returned as a copy that a later reload does not touch.
std::string DescricaoTributacaoNacional(const std::string& codigo) {
  // The national list of taxation codes ("010101<TAB>description", UTF-8),
  // read once per place it is found at; a missing table leaves every
  // description empty.
  static std::mutex trava;
  static std::string lidoDe;
  static std::unordered_map<std::string, std::string> tabela;
  const std::string caminho = paths::ReferenceTable("servicos-nacional.tsv").string();
  std::lock_guard<std::mutex> guarda(trava);
  if (caminho != lidoDe) {
    // Noted before the file is opened, so a missing file is not tried again on every call. The
    // table is reloaded when the path changes, not when the file's content does.
    lidoDe = caminho;
    tabela.clear();
    std::ifstream f(caminho, std::ios::binary);
    std::string linha;
    // A line of 4096 characters or more ends the reading there; the rows before it stay in the
    // table.
    for (int n = 0; n < 10000 && std::getline(f, linha) && linha.size() < 4096; ++n) {
      // Reading in binary leaves the CR of a CR LF ending on the line, where it would become part
      // of the description.
      if (!linha.empty() && linha.back() == '\r') linha.pop_back();
      const size_t tab = linha.find('\t');
      if (tab == std::string::npos) continue;
      const std::string chave = texto::SomenteNumeros(linha.substr(0, tab));
      // emplace keeps the first row when a code comes twice.
      if (!chave.empty()) tabela.emplace(chave, texto::TrimFisc(linha.substr(tab + 1)));
    }
  }
  const auto it = tabela.find(texto::SomenteNumeros(codigo));
  return it == tabela.end() ? std::string() : it->second;
}

// Serves both as a document of its own and as the last element of infNFSe. It stores the
// identifier it composes in NFSe.InfID.ID, so generating changes the note.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarXmlDPS() {
  // A CodMunEmit of 0 means none was given, and the place of issue is used. In the same way, a
  // blank CNPJEmitente gives way to the provider's own document.
  const int mun = CodMunEmit != 0 ? CodMunEmit : ObterCodigoLocalEmissao();
  const std::string doc = !texto::TrimFisc(CNPJEmitente).empty()
                              ? texto::TrimFisc(CNPJEmitente)
                              : texto::TrimFisc(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
  NFSe.InfID.ID =
      "DPS" + GerarIdDPS(std::to_string(mun), doc, NFSe.IdentificacaoRps.Serie, NFSe.IdentificacaoRps.Numero);
  if (IDDPSVazio) NFSe.InfID.ID.clear();
  // Kept when already set: inside an NFS-e, GerarXmlNFSe has chosen the version before, and the
  // DPS carries the same one.
  if (FpVersao.empty()) FpVersao = VersaoDPSPorNT(FpVersaoNT, VersaoNFSeToStr(VersaoNFSe));
  auto dps = CreateElement("DPS");
  dps->SetNamespace(FpAOwner.ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao());
  dps->SetAttribute("versao", FpVersao);
  dps->AppendChild(GerarInfDPS());
  return dps;
}

// The version is worked out anew here, replacing one left by an earlier generation, before
// GerarInfNFSe reaches the DPS that relies on it.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarXmlNFSe() {
  FpVersao = VersaoDPSPorNT(FpVersaoNT, VersaoNFSeToStr(VersaoNFSe));
  auto e = CreateElement("NFSe");
  e->SetNamespace(FpAOwner.ConfigMsgDados().LoteRps.xmlns, PrefixoPadrao());
  e->SetAttribute("versao", FpVersao);
  e->AppendChild(GerarInfNFSe());
  return e;
}

// The first code above zero wins: the note's, the IBS/CBS result's, the service's, and last the
// provider's address. With cLocIncid 0 and cLocalidadeIncid 3550308, the result is 3550308 with
// the name stored beside it. The last two sources carry no name, so it is looked up from the code.
std::pair<int, std::string> TNFSeW_PadraoNacional::LocalIncidencia() const {
  const TinfNFSe& i = NFSe.infNFSe;
  std::pair<int, std::string> r;
  if (i.cLocIncid > 0)
    r = {i.cLocIncid, i.xLocIncid};
  else if (i.IBSCBS.cLocalidadeIncid > 0)
    r = {i.IBSCBS.cLocalidadeIncid, i.IBSCBS.xLocalidadeIncid};
  else if (NFSe.Servico.MunicipioIncidencia > 0)
    r = {NFSe.Servico.MunicipioIncidencia, {}};
  else
    r = {Inteiro(NFSe.Prestador.Endereco.CodigoMunicipio), {}};
  if (r.second.empty()) r.second = ObterNomeMunicipio(r.first);
  return r;
}

// Elements are appended in the order they take in the document, so moving a call moves its
// element. A filled nNFSe marks a note that was read, whose own values are then preferred to those
// of a new one.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarInfNFSe() {
  auto inf = CreateElement("infNFSe");
  TFiscXmlNode* n = inf.get();
  TinfNFSe& i = NFSe.infNFSe;
  {
    const int mun = CodMunEmit != 0 ? CodMunEmit : ObterCodigoLocalEmissao();
    const std::string doc = !texto::TrimFisc(CNPJEmitente).empty()
                                ? texto::TrimFisc(CNPJEmitente)
                                : texto::TrimFisc(NFSe.Prestador.IdentificacaoPrestador.CpfCnpj);
    const std::string seq = !i.nDFSe.empty() ? i.nDFSe : NFSe.IdentificacaoRps.Numero;
    // A sequence that is not a number gives the code 1.
    long long codigo = 1;
    // Eighteen digits fit a long long, so stoll cannot overflow: "000123" gives 123, while "12A",
    // a blank or a longer text leaves the 1.
    if (const std::string t = texto::TrimFisc(seq);
        !t.empty() && t.size() <= 18 && t.find_first_not_of("0123456789") == std::string::npos)
      codigo = std::stoll(t);
    const std::string chave = GerarChaveNFSe(std::to_string(mun), "1", doc, NFSe.IdentificacaoRps.Numero,
                                             NFSe.Prestador.Endereco.UF, NFSe.DataEmissaoRps, codigo);
    // A document read keeps the key it was issued with.
    const std::string id = !i.nNFSe.empty() && !i.ID.empty() ? i.ID : chave;
    // The attribute's name comes from the configuration, and without one no attribute is set. With
    // IDNFSeVazio the attribute is still there, but empty.
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    if (!idAttr.empty()) inf->SetAttribute(idAttr, IDNFSeVazio ? std::string() : "NFS" + id);
  }
  Campo(n, tcStr, "xLocEmi", 1, 150, 1, ObterNomeMunicipio(ObterCodigoLocalEmissao()));
  Campo(n, tcStr, "xLocPrestacao", 1, 150, 1, ObterNomeMunicipio(Inteiro(NFSe.Servico.CodigoMunicipio)));
  // A document read keeps what it held; a new one takes the values of an
  // NFS-e issued by the municipality's own system.
  const bool lido = !i.nNFSe.empty();
  // NrOcorrnNFSe at -1 forces "0", even for a note that was read.
  Campo(n, tcStr, "nNFSe", 1, 13, 1,
        NrOcorrnNFSe == -1 ? std::string("0") : lido ? i.nNFSe : NFSe.IdentificacaoRps.Numero);
  const auto [cInc, xInc] = LocalIncidencia();
  Campo(n, tcStr, "cLocIncid", 7, 7, 0, std::to_string(cInc));
  Campo(n, tcStr, "xLocIncid", 1, 150, 0, xInc);
  // Three sources in turn: the note's own text, the writer's service description, then the
  // national table. The later ones are asked just when the text is still empty.
  std::string xTribNac = i.xTribNac;
  if (xTribNac.empty()) xTribNac = ObterDescricaoServico(NFSe.Servico.ItemListaServico);
  if (xTribNac.empty()) xTribNac = DescricaoTributacaoNacional(NFSe.Servico.ItemListaServico);
  Campo(n, tcStr, "xTribNac", 1, 600, 1, xTribNac);
  Campo(n, tcStr, "xTribMun", 1, 600, 0, i.xTribMun);
  Campo(n, tcStr, "xNBS", 1, 600, 0, i.xNBS);
  // The application that issued the NFS-e, which a read document names
  // itself; a new one, the DPS's.
  Campo(n, tcStr, "verAplic", 1, 20, 1, lido && !i.verAplic.empty() ? i.verAplic : NFSe.verAplic);
  Campo(n, tcStr, "ambGer", 1, 1, 1, lido ? ambGerToStr(i.ambGer) : std::string("1"));
  Campo(n, tcStr, "verCalcIBSCBS", 1, 20, 0, i.verCalcIBSCBS);
  Campo(n, tcStr, "tpEmis", 1, 1, 1, lido ? tpEmisToStr(i.tpEmis) : std::string("2"));
  if (lido) Campo(n, tcStr, "procEmi", 1, 1, 0, procEmiToStr(i.procEmi));
  // A status read is kept when above zero; every other case gives 100.
  Campo(n, tcInt, "cStat", 1, 3, 1, lido && i.cStat > 0 ? static_cast<long long>(i.cStat) : 100LL);
  // A time read from a note keeps the offset it was issued with: the time is
  // held as written, so another state's offset would move the instant the
  // authority processed it. A time with no offset read takes the UF's.
  const TDateTime dh = i.dhProc > TDateTime{} ? i.dhProc : NFSe.DataEmissaoRps;
  // The offset is chosen by the same test as the time, so both come from the same source. With
  // neither time set, the value is empty.
  Campo(n, tcStr, "dhProc", 25, 25, 1,
        dh == TDateTime{} ? std::string()
                          : dfe::FiscUtil::DateTime::DateTimeToISOComFusoLidoUF(
                                dh, i.dhProc > TDateTime{} ? i.dhProcFuso : NFSe.DataEmissaoRpsFuso,
                                NFSe.Prestador.Endereco.UF));
  Campo(n, tcStr, "nDFSe", 1, 9, 1, !i.nDFSe.empty() ? i.nDFSe : NFSe.IdentificacaoRps.Numero);
  n->AppendChild(GerarEmitente());
  n->AppendChild(GerarValoresNFSe());
  // Version 1.01 has this text here; for 1.00 GerarValoresNFSe writes it inside the values, so it
  // appears once.
  if (VersaoNFSe == ve101) Campo(n, tcStr, "xOutInf", 1, 2000, 0, NFSe.OutrasInformacoes);
  const TIBSCBSDPS& ib = NFSe.IBSCBS;
  // Whatever the writer's GerarIBSCBSNFSe says.
  if (!ib.dest.xNome.empty() || !ib.imovel.cCIB.empty() || !ib.imovel.ender.CEP.empty() ||
      !ib.imovel.ender.endExt.cEndPost.empty() || ib.valores.trib.gIBSCBS.CST != cstNenhum) {
    // The place worked out above is stored in the note itself and remains there afterwards. A
    // place already present is left as it is.
    if (i.IBSCBS.cLocalidadeIncid == 0) {
      i.IBSCBS.cLocalidadeIncid = cInc;
      i.IBSCBS.xLocalidadeIncid = xInc;
    }
    n->AppendChild(GerarXMLIBSCBSNfse());
  }
  n->AppendChild(GerarXmlDPS());
  return inf;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEmitente() {
  const Emitente p = EmitenteDe(NFSe);
  auto e = CreateElement("emit");
  GerarDocumento(e.get(), *p.id);
  Campo(e.get(), tcStr, "CAEPF", 1, 14, 0, p.id->CAEPF);
  Campo(e.get(), tcStr, "IM", 1, 15, 0, p.id->InscricaoMunicipal);
  Campo(e.get(), tcStr, "xNome", 1, 300, 0, *p.nome);
  // The intermediary has no trade name to point to, hence the test for null.
  Campo(e.get(), tcStr, "xFant", 1, 150, 0, p.fantasia ? *p.fantasia : std::string());
  e->AppendChild(GerarEnderecoEmitente());
  Campo(e.get(), tcStr, "fone", 6, 20, 0, p.contato->Telefone);
  Campo(e.get(), tcStr, "email", 1, 80, 0, p.contato->Email);
  return e;
}

TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarEnderecoEmitente() {
  auto e = CreateElement("enderNac");
  g::Escrever(*this, e.get(), kEnderecoEmitente, *EmitenteDe(NFSe).endereco);
  return e;
}

// Amounts worked out by the issuer, held in infNFSe.valores, come before those of the service
// where both exist.
TFiscXmlNodePtr TNFSeW_PadraoNacional::GerarValoresNFSe() {
  const TValores& v = NFSe.Servico.Valores;
  const TValoresNfse& nac = NFSe.infNFSe.valores;
  auto e = CreateElement("valores");
  TFiscXmlNode* n = e.get();
  Campo(n, tcDe2, "vCalcDR", 1, 15, 0, v.ValorDeducoes);
  // Without a municipal benefit neither its type nor its amount is written.
  if (v.tribMun.tpBM != tbNenhum) {
    Campo(n, tcStr, "tpBM", 1, 1, 0, tpBMToStr(v.tribMun.tpBM));
    const double calc = v.tribMun.tpBM == tbIsencao         ? 0.0
                        : v.tribMun.tpBM == tbReducaoBCvalor ? v.tribMun.vRedBCBM
                                                             : v.tribMun.pRedBCBM;
    Campo(n, tcDe2, "vCalcBM", 1, 15, 0, calc);
  }
  Campo(n, tcDe2, "vBC", 1, 15, 0, v.BaseCalculo);
  Campo(n, tcDe2, "pAliqAplic", 1, 3, 0, v.Aliquota);
  Campo(n, tcDe2, "vISSQN", 1, 15, 0, v.ValorIss);
  // An issuer's total of 0 counts as not given: with 0 there and 50.00 of ISS withheld, 50.00 is
  // written. The net value below follows the same rule.
  Campo(n, tcDe2, "vTotalRet", 1, 15, 0, nac.vTotalRet > 0 ? nac.vTotalRet : v.ValorIssRetido);
  Campo(n, tcDe2, "vLiq", 1, 15, 1, nac.ValorLiquidoNfse > 0 ? nac.ValorLiquidoNfse : v.ValorLiquidoNfse);
  if (VersaoNFSe == ve100) Campo(n, tcStr, "xOutInf", 1, 2000, 0, NFSe.OutrasInformacoes);
  return e;
}

}  // namespace quinvo::nfse
