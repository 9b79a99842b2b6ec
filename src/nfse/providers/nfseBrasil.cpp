// NFSeBrasil: its RPS writer (the vendor's Servico and Tomador), its NFS-e
// reader (its element names and amounts written "1.234,56"), its batch, the
// bare values of its queries and its own answers (RespostaLoteRps with
// status, protocolo, erros, avisos and notas).
#include <cctype>
#include <cstdlib>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/abrasf/writer_abrasf2.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/own_layout_documents.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcStr;

// A version 1 ABRASF writer with some pieces replaced: GerarXml opens the document and appends
// what GerarInfRps returns, while the service, taker and address overrides supply the vendor's own
// element names and order.
class TNFSeW_NFSeBrasil : public TNFSeW_ABRASFv1 {
 public:
  using TNFSeW_ABRASFv1::TNFSeW_ABRASFv1;
  // The root Rps without namespace; the service items are not folded in.
  bool GerarXml() override {
    // The result is a constant true, so a caller learns nothing about the content from it.
    IniciarRps(*this, {})->AppendChild(GerarInfRps());
    return true;
  }

 protected:
  // The RPS identifier is its number as it stands.
  TFiscXmlNodePtr GerarInfRps() override {
    // The base runs first so that the assignment after it has the last word on the identifier. The
    // value is also left in NFSe.InfID.ID, where later code finds the same text as in the
    // attribute; with no attribute name configured, only the model is changed.
    auto inf = TNFSeW_ABRASFv1::GerarInfRps();
    NFSe.InfID.ID = NFSe.IdentificacaoRps.Numero;
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    if (!idAttr.empty()) inf->SetAttribute(idAttr, NFSe.InfID.ID);
    return inf;
  }
  // Element order follows the calls: values first, the municipality last and only if its method
  // returns a node. The CNAE is reduced to digits, so "6201-5/01" is written as 6201501 and fits
  // the limit of 7.
  TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    n->AppendChild(GerarValores());
    Campo(n, tcStr, "#29", "ItemListaServico", 1, 5, NrOcorrItemListaServico,
          FormatarItemServico(s.ItemListaServico, FormatoItemListaServico), "Código do Item da Lista Prestação de Serviços");
    Campo(n, tcStr, "#30", "CodigoTributacaoMunicipio", 1, 20, 0, s.CodigoTributacaoMunicipio,
          "Codigo de tributação pelo ISSQN do municipio");
    Campo(n, tcStr, "#31", "CodigoCnae", 1, 7, 1, texto::SomenteNumeros(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    Campo(n, tcStr, "#32", "Discriminacao", 1, 2000, 1, ComQuebras(s.Discriminacao), "Discriminação do Serviço");
    // The note's general remarks travel inside Servico here, and LerServico of the reader takes
    // them back from the same element into the same field.
    Campo(n, tcStr, "#33", "Observacoes", 1, 2000, 0, ComQuebras(NFSe.OutrasInformacoes), "Observações");
    if (auto m = GerarCodigoMunicipioServico()) n->AppendChild(std::move(m));
    return serv;
  }
  // E-mail and phone directly in Tomador, with no Contato group.
  TFiscXmlNodePtr GerarTomador() override {
    const auto& t = NFSe.Tomador;
    const auto& id = t.IdentificacaoTomador;
    // Null means no Tomador element at all, and it takes all five fields being empty. Of the
    // address only the street text is tested, so a city or postal code alone does not produce a
    // taker.
    if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && t.Endereco.Endereco.empty() && t.Contato.Telefone.empty() &&
        t.Contato.Email.empty())
      return nullptr;
    auto tom = CreateElement("Tomador");
    // A taker whose state is "EX" gets no identification group, even with a document filled in.
    // Elsewhere the CPF/CNPJ or the municipal registration is enough to write it.
    if (t.Endereco.UF != "EX" && (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty()))
      tom->AppendChild(GerarIdentificacaoTomador());
    Campo(tom.get(), tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão social ou Nome");
    if (auto e = GerarEnderecoTomador()) tom->AppendChild(std::move(e));
    Campo(tom.get(), tcStr, "#46", "Email", 1, 80, NrOcorrEmailTomador, t.Contato.Email, "E-mail");
    Campo(tom.get(), tcStr, "#47", "Telefone", 1, 11, NrOcorrFoneTomador, texto::SomenteNumeros(t.Contato.Telefone),
          "Telefone");
    return tom;
  }
  // IniciarEnderecoTomador decides whether there is an address and opens the element; a null from
  // it is passed on, and GerarTomador then skips the group. City, state and postal code are
  // appended after whatever it has already written.
  TFiscXmlNodePtr GerarEnderecoTomador() override {
    auto end = IniciarEnderecoTomador();
    if (!end) return nullptr;
    const auto& e = NFSe.Tomador.Endereco;
    TFiscXmlNode* n = end.get();
    Campo(n, tcStr, "#43", "CodigoMunicipio", 1, 7, 0, e.CodigoMunicipio, "Código IBGE do município");
    Campo(n, tcStr, "#44", "Uf", 1, 2, 0, e.UF, "Sigla da UF");
    Campo(n, tcStr, "#45", "Cep", 8, 8, 0, texto::SomenteNumeros(e.CEP), "CEP");
    return end;
  }
};

}  // namespace

// Reads an amount and gives 0 for anything that is not wholly a number. The reader uses it for the
// amounts of the note, so an empty element counts as zero and raises no error.
double ValorNFSeBrasil(const std::string& t) {
  // "1.234,56" (thousands with "." and decimals with ","), or "1234.56".
  std::string s;
  // The comma decides what a point means. In "1.234,56" the point is dropped and the comma becomes
  // the decimal point, giving 1234.56; with no comma the point is kept as decimal, so "1234.56"
  // gives the same amount.
  const bool virgula = t.find(',') != std::string::npos;
  for (char c : texto::TrimFisc(t)) {
    if (c == '.' && virgula) continue;
    s += c == ',' ? '.' : c;
  }
  if (s.empty()) return 0;
  char* fim = nullptr;
  const double v = std::strtod(s.c_str(), &fim);
  // The number must use up the whole text: "12,5%" stops at the percent sign and gives 0, not
  // 12.5, and so does a text with two commas.
  return fim && *fim == '\0' ? v : 0;
}

namespace {

// Replaces the parts of the version 1 ABRASF reader where this vendor's names, date order or
// number format differ. LerInfNfse drives the reading and calls the other methods, each of which
// leaves the model untouched when its own group is missing.
class TNFSeR_NFSeBrasil : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  // The vendor's NFS-e comes as its answer's <xml> element: the CompNfse
  // inside it is the note.
  bool LerXmlNfse(No raiz) override {
    // RetornoNFSeBrasil hands over the xml element, with CompNfse as its child. When there is no
    // such child the root itself goes to the base, so a document that already starts at CompNfse
    // is read too.
    No comp = Filho(raiz, "CompNfse");
    return TNFSeR_ABRASFv1::LerXmlNfse(comp ? comp : raiz);
  }

 protected:
  TDateTime LerDataEmissao(No n) override { return DataHora(n, "DataEmissao", TOrdemData::DiaMesAno); }
  TDateTime LerDataEmissaoRps(No n) override { return DataHora(n, "DataEmissaoRps", TOrdemData::DiaMesAno); }
  // Year and month ("202405"): the first day of that month.
  TDateTime LerCompetencia(No n) override {
    // Only digits are kept, so "2024-05" and "202405" both give 1 May 2024. The year must come
    // first: "05/2024" becomes "052024", is read as year 520 and fails the range check, which
    // gives an empty date.
    const std::string c = texto::SomenteNumeros(Texto(n, "Competencia"));
    if (c.size() < 6) return {};
    const int ano = std::atoi(c.substr(0, 4).c_str()), mes = std::atoi(c.substr(4, 2).c_str());
    if (ano < 1900 || mes < 1 || mes > 12) return {};
    return dfe::EncodeDateTime(ano, mes, 1);
  }
  void LerInfNfse(No n) override {
    No inf = Filho(n, "InfNfse");
    if (!inf) return;
    NFSe.Numero = Texto(inf, "Numero");
    NFSe.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    NFSe.DataEmissao = LerDataEmissao(inf);
    NFSe.NfseSubstituida = Texto(inf, "NfseSubstituida");
    NFSe.IdentificacaoRps.Numero = Texto(inf, "NumeroRps");
    // Series and type are constants here, not read from the document.
    NFSe.IdentificacaoRps.Serie = "1";
    NFSe.IdentificacaoRps.Tipo = trRPS;
    NFSe.DataEmissaoRps = LerDataEmissaoRps(inf);
    LerRegimes(inf);
    NFSe.Competencia = LerCompetencia(inf);
    // When the note has a Servico group, LerServico replaces this value with its Observacoes, so
    // the order of the two steps decides which text remains.
    NFSe.OutrasInformacoes = ComQuebras(Texto(inf, "OutrasInformacoes"));
    LerServico(inf);
    NFSe.ValorCredito = ValorNFSeBrasil(Texto(inf, "ValorCredito"));
    if (No p = Filho(inf, "PrestadorServico")) {
      auto& ip = NFSe.Prestador.IdentificacaoPrestador;
      No id = Filho(p, "IdentificacaoPrestador");
      // The provider's document is under CNPJ, whereas LerTomador reads the taker's from CpfCnpj.
      ip.CpfCnpj = Texto(id, "CNPJ");
      ip.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      NFSe.Prestador.RazaoSocial = Texto(p, "RazaoSocial");
      NFSe.Prestador.NomeFantasia = Texto(p, "NomeFantasia");
      LerEnderecoPrestador(p, "Endereco");
      LerContatoPrestador(p);
    }
    LerTomador(inf);
    LerIntermediarioServico(inf);
    LerOrgaoGerador(inf);
    LerConstrucaoCivil(inf);
  }
  void LerServico(No n) override {
    No s = Filho(n, "Servico");
    if (!s) return;
    auto& sv = NFSe.Servico;
    LerValores(s);
    sv.ItemListaServico = NormatizarItemListaServico(Texto(s, "ItemListaServico"));
    // The description comes from the service table by the normalised item code, so that code has
    // to be set first; the text in the document is used only when the table has none.
    sv.xItemListaServico = ObterDescricaoServico(sv.ItemListaServico);
    if (sv.xItemListaServico.empty()) sv.xItemListaServico = Texto(s, "DescricaoItemListaServico");
    sv.CodigoCnae = Texto(s, "CodigoCnae");
    sv.CodigoTributacaoMunicipio = Texto(s, "CodigoTributacaoMunicipio");
    sv.Discriminacao = ComQuebras(Texto(s, "Discriminacao"));
    NFSe.OutrasInformacoes = ComQuebras(Texto(s, "Observacoes"));
    sv.CodigoMunicipio = Texto(s, "CodigoMunicipio");
    // The element carries a municipality code, which is exchanged for the name. The field is
    // cleared beforehand, so with no digits or a zero code it ends empty and keeps nothing from an
    // earlier read. The state returned in uf is not used.
    const long long mun = NumeroDoTexto(texto::SomenteNumeros(Texto(s, "MunicipioPrestacaoServico")));
    sv.MunicipioPrestacaoServico.clear();
    if (mun > 0) {
      std::string uf;
      sv.MunicipioPrestacaoServico = ObterNomeMunicipio(mun, uf);
    }
  }
  // The element names differ from the model's in their capitals, as in ValorPIS for ValorPis, and
  // must be kept exactly. The derived amounts at the end use fields set above them, so they have
  // to stay last.
  void LerValores(No n) override {
    No v = Filho(n, "Valores");
    if (!v) return;
    auto& val = NFSe.Servico.Valores;
    auto valor = [&](const char* nome) { return ValorNFSeBrasil(Texto(v, nome)); };
    val.ValorServicos = valor("ValorServicos");
    val.ValorDeducoes = valor("ValorDeducoes");
    val.ValorPis = valor("ValorPIS");
    val.ValorCofins = valor("ValorCOFINS");
    val.ValorInss = valor("ValorINSS");
    val.ValorIr = valor("ValorIR");
    val.ValorCsll = valor("ValorCSLL");
    val.ValorIss = valor("ValorISS");
    val.OutrasRetencoes = valor("OutrasRetencoes");
    val.BaseCalculo = valor("BaseCalculo");
    val.Aliquota = valor("AliquotaServicos");
    val.ValorIssRetido = valor("ValorISSRetido");
    val.DescontoCondicionado = valor("ValorDescontoCondicionado");
    val.DescontoIncondicionado = valor("ValorDescontoIncondicionado");
    bool ok = false;
    val.IssRetido = FpAOwner.StrToSituacaoTributaria(ok, Texto(v, "ISSRetido"));
    // Four decimals, and only a value that is not zero.
    const double liquido = static_cast<double>(static_cast<long long>(valor("ValorLiquidoNFSe") * 10000 + 0.5)) / 10000;
    // Adding 0.5 before the cast rounds to the nearest fourth decimal: 12.34567 becomes 123457.2,
    // then 123457, then 12.3457. An amount such as 0.00004 rounds to 0, and the field then keeps
    // the value it had.
    if (liquido != 0) val.ValorLiquidoNfse = liquido;
    val.RetencoesFederais = val.ValorPis + val.ValorCofins + val.ValorInss + val.ValorIr + val.ValorCsll;
    // The total deducts both discounts but not the withheld taxes: 1000 with discounts of 50 and
    // 20 gives 930.
    val.ValorTotalNotaFiscal = val.ValorServicos - val.DescontoCondicionado - val.DescontoIncondicionado;
  }
  void LerTomador(No n) override {
    No t = Filho(n, "TomadorServico");
    if (!t) return;
    auto& it = NFSe.Tomador.IdentificacaoTomador;
    if (No id = Filho(t, "IdentificacaoTomador")) {
      it.CpfCnpj = Texto(id, "CpfCnpj");
      it.InscricaoMunicipal = Texto(id, "InscricaoMunicipal");
      it.InscricaoEstadual = Texto(id, "InscricaoEstadual");
    }
    NFSe.Tomador.RazaoSocial = Texto(t, "RazaoSocial");
    LerEnderecoTomador(t);
    LerContatoTomador(t);
  }
};

std::unique_ptr<TNFSeWClass> GeradorNFSeBrasil(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_NFSeBrasil>(nfse, p);
}
std::unique_ptr<TNFSeRClass> LeitorNFSeBrasil(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_NFSeBrasil>(nfse, p);
}

// The batch: LoteRps with the municipality, a fixed version and the bare
// batch number as its identifier; the test send the RPS under "xs".
void PrepararEmitirNFSeBrasil(TFiscNFSeProviderDados& p, TNFSeEmiteResponse& r) {
  IFiscNFSeXProvider& prov = *p.Owner().Provider();
  // The refused modes, and the count of RPS checked all the same.
  if (r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meUnitario)
    r.AdicionarErro("X001", "Serviço não implementado pelo Provedor.");
  const auto& m = prov.ConfigMsgDados();
  std::string lista;
  // ListaDeRps fills lista with the RPS documents. When it returns false the method ends before
  // writing ArquivoEnvio.
  if (!ListaDeRps(p, r, prov.ConfigAssinar().Rps, m.LoteRps, lista)) return;
  const int n = p.Owner().NotasFiscais().Count();
  const std::string& tag = m.LoteRps.DocElemento;
  // Each mode other than the asynchronous batch sends the bare list under the configured root,
  // with no LoteRps. With prefix "p" and namespace "urn:x" the root is p:Env for an element Env
  // and declares xmlns:p; without a prefix it declares a plain xmlns.
  if (r.ModoEnvio != meLoteAssincrono) {
    const std::string pre = m.Prefixo.empty() ? std::string() : m.Prefixo + ":";
    const std::string ns = m.LoteRps.xmlns.empty() ? std::string()
                           : m.Prefixo.empty()     ? " xmlns=\"" + m.LoteRps.xmlns + "\""
                                                   : " xmlns:" + m.Prefixo + "=\"" + m.LoteRps.xmlns + "\"";
    r.ArquivoEnvio = "<" + pre + tag + ns + ">" + lista + "</" + pre + tag + ">";
    return;
  }
  const std::string p2 = m.PrefixoTS.empty() ? std::string() : m.PrefixoTS + ":";
  // The value is inserted as it comes, which lets ListaRps take ready XML. For the same reason,
  // free text such as the batch number and the registration has to be escaped by the caller.
  auto el = [&](const std::string& nome, const std::string& v) { return "<" + p2 + nome + ">" + v + "</" + p2 + nome + ">"; };
  const std::string& ident = prov.ConfigGeral().Identificador;
  // The attribute name comes from the configuration, and an empty name leaves the attribute out.
  const std::string id = ident.empty() ? std::string() : " " + ident + "=\"" + texto::EscaparXml(r.NumeroLote) + "\"";
  const auto& e = p.Owner().ConfiguracoesNFSe().Geral().Emitente;
  // The municipal registration as the company has it, written as text.
  const std::string im = texto::EscaparXml(e.InscMun);
  // The root and LoteRps are written without the type prefix, while the elements inside LoteRps
  // get it through el. QuantidadeRps is the count of the whole note list, and InscricaoMunicipal
  // is dropped when empty.
  r.ArquivoEnvio = "<" + tag + "><LoteRps codMunicipio=\"" +
                   std::to_string(p.Owner().ConfiguracoesNFSe().Geral().CodigoMunicipio()) + "\" versao=\"1.00\"" + id +
                   ">" + el("NumeroLote", texto::EscaparXml(r.NumeroLote)) +
                   el("Cnpj", texto::LetrasENumerosMaiusculas(e.CNPJ)) +
                   (im.empty() ? std::string() : el("InscricaoMunicipal", im)) + el("QuantidadeRps", std::to_string(n)) +
                   el("ListaRps", lista) + "</LoteRps></" + tag + ">";
}

// The queries and the cancellation send the bare value; the NFS-e query is
// always the query by number.
bool PrepararNFSeBrasil(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The specific fields are reached through w, because r is only the type common to all services.
  // A true result means the request has been handled here; false is returned for a service not
  // listed.
  auto& w = p.Owner().WebService();
  switch (s) {
    case TServicoNFSe::Emitir: PrepararEmitirNFSeBrasil(p, w.Emite); return true;
    case TServicoNFSe::ConsultaLoteRps: r.ArquivoEnvio = r.Protocolo; return true;
    case TServicoNFSe::ConsultaNFSeporRps: r.ArquivoEnvio = w.ConsultaNFSeporRps.NumeroRps; return true;
    case TServicoNFSe::ConsultaNFSe:
      // The method is set along with the request, whichever one was chosen before; of the query's
      // data only the initial number is sent.
      w.ConsultaNFSe.Metodo = tmConsultarNFSe;
      r.ArquivoEnvio = w.ConsultaNFSe.InfConsultaNFSe().NumeroIniNFSe;
      return true;
    case TServicoNFSe::CancelaNFSe: r.ArquivoEnvio = w.CancelaNFSe.InfCancelamento().NumeroNFSe; return true;
    default: return false;
  }
}

// The first erro of every erros list is an error (code and correction
// empty), the first aviso of every avisos list an alert.
void MensagensNFSeBrasil(const TFiscXmlNode* raiz, TNFSeWebserviceResponse& r) {
  // A null root is accepted, so callers can pass the result of a parse directly. Only lists
  // directly under the given node are seen, which is why a query passes RespostaLoteRps and not
  // the outer element.
  if (!raiz) return;
  for (const TFiscXmlNode* l : raiz->Childrens()) {
    if (l->NodeType() != dfe::ntElement) continue;
    const bool erros = l->LocalName() == "erros", avisos = l->LocalName() == "avisos";
    if (!erros && !avisos) continue;
    for (const TFiscXmlNode* m : l->Childrens()) {
      if (m->NodeType() != dfe::ntElement || m->LocalName() != (erros ? "erro" : "aviso")) continue;
      const std::string t = texto::TrimFisc(m->Content());
      if (!t.empty()) {
        if (erros) r.AdicionarErro({}, t);
        else r.AdicionarAlerta({}, t);
      }
      // The search ends at the first matching child even if it was blank, so a list yields one
      // message at most; two erros lists can yield two.
      break;
    }
  }
}

}  // namespace

// Gives the query handler a document it can always search for RespostaLoteRps. A structured answer
// is returned untouched.
std::string NormalizarRespostaNFSeBrasil(const std::string& resposta) {
  if (resposta.find("RespostaLoteRps") != std::string::npos) return resposta;
  // The vendor's plain text inside return becomes the one error of a list.
  std::string baixo = resposta;
  // The lowercase copy serves only to find the tags whatever their case. Lowering byte by byte
  // keeps the length, so the positions found in it are valid in resposta, from which the text is
  // cut with its own capitals.
  for (char& c : baixo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string conteudo;
  const size_t a = baixo.find("<return");
  const size_t ini = a == std::string::npos ? a : baixo.find('>', a);
  const size_t fim = ini == std::string::npos ? ini : baixo.find("</return>", ini);
  if (fim != std::string::npos) conteudo = resposta.substr(ini + 1, fim - ini - 1);
  else if (resposta.find('<') == std::string::npos) conteudo = resposta;
  // Entities are decoded before escaping, so text that arrived escaped is not escaped twice. An
  // answer with tags but no return element leaves conteudo empty; the blank erro is then ignored
  // by MensagensNFSeBrasil, and the handler reports X202 for the absent notas.
  return "<a><RespostaLoteRps><erros><erro>" + texto::EscaparXml(TrocarEntidadesHtml(texto::TrimFisc(conteudo), true)) +
         "</erro></erros></RespostaLoteRps></a>";
}

namespace {

// Handles the sending and two queries and returns false for other services. Once a service is
// accepted it returns true on each path, and failures are told through the errors in r.
bool RetornoNFSeBrasil(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaLoteRps && s != TServicoNFSe::ConsultaNFSeporRps)
    return false;
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  try {
    if (s == TServicoNFSe::Emitir) {
      dfe::TFiscXmlDocument d;
      d.LoadFromXml(r.ArquivoRetorno);
      const TFiscXmlNode* raiz = d.Root();
      MensagensNFSeBrasil(raiz, r);
      r.Sucesso = r.Erros().Count() == 0;
      r.Situacao = Texto(raiz, "status");
      r.Protocolo = Texto(raiz, "protocolo");
      // A protocol without a single digit is treated as no protocol, so that it is not kept and
      // later sent as the value of a batch query.
      if (texto::SomenteNumeros(r.Protocolo).empty()) r.Protocolo.clear();
      return true;
    }
    const bool porRps = s == TServicoNFSe::ConsultaNFSeporRps;
    // The starting value for both queries. It stands if parsing fails or RespostaLoteRps is not
    // found, gives way to the answer's status, and becomes "4" once a note has been loaded.
    r.Situacao = "3";
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(NormalizarRespostaNFSeBrasil(r.ArquivoRetorno));
    const TFiscXmlNode* raiz = d.Root();
    // RespostaLoteRps may be the root or its child, as in the wrapper built by
    // NormalizarRespostaNFSeBrasil.
    const TFiscXmlNode* resp = raiz && raiz->LocalName() == "RespostaLoteRps" ? raiz : Filho(raiz, "RespostaLoteRps");
    if (!resp) {
      if (porRps) r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
      else r.AdicionarErro("X201", "WebService retornou um XML vazio.");
      return true;
    }
    MensagensNFSeBrasil(resp, r);
    r.Sucesso = r.Erros().Count() == 0;
    r.Situacao = Texto(resp, "status");
    if (porRps) r.Protocolo = Texto(resp, "protocolo");
    const TFiscXmlNode* notasNo = Filho(resp, "notas");
    if (!notasNo) return r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)"), true;
    bool alguma = false;
    for (const TFiscXmlNode* nota : notasNo->Childrens()) {
      if (nota->NodeType() != dfe::ntElement || nota->LocalName() != "nota") continue;
      // Set before the xml check, so a nota without xml reports X203 once and not again after the
      // loop. That case also ends the loop, and the notes after it are not loaded.
      alguma = true;
      const TFiscXmlNode* xml = Filho(nota, "xml");
      if (!xml) {
        r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        break;
      }
      const TFiscXmlNode* inf = Filho(Filho(Filho(xml, "CompNfse"), "Nfse"), "InfNfse");
      const std::string numero = Texto(inf, "Numero");
      // Only the query by RPS copies the note into the response fields; if several notes came, the
      // last one would remain. The verification code is stored in the query's own object as well.
      if (porRps) {
        r.idNota = Atributo(inf, "Id");
        r.NumeroNota = numero;
        r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
        p.Owner().WebService().ConsultaNFSeporRps.CodigoVerificacao = r.CodigoVerificacao;
        r.Data = DataHora(inf, "DataEmissao", TOrdemData::DiaMesAno);
      }
      // The note with that NFS-e number takes the document, else the note of
      // its RPS (the batch's notes have no number yet), else a new one.
      p.SalvarNfse(p.CarregarNfse(NotaDaNfseOuDoRps(p.Owner(), numero, Texto(inf, "NumeroRps")), xml->OuterXml()));
      r.Situacao = "4";
    }
    if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
  } catch (const std::exception& e) {
    // A parsing failure or an exception while loading a note ends here as one X999 entry; notes
    // saved earlier in the loop stay saved.
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

// Sets all four steps for this vendor: building the request, reading the answer, writing the RPS
// and reading the NFS-e.
const TGanchos kGanchosNFSeBrasil{.retorno = &RetornoNFSeBrasil,
                                  .preparar = &PrepararNFSeBrasil,
                                  .gerador = &GeradorNFSeBrasil,
                                  .leitor = &LeitorNFSeBrasil};

}  // namespace quinvo::nfse::provedores
