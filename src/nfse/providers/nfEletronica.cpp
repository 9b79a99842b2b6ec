// NFEletronica: its RPS writer (its Valores, Servico, taker and payment
// condition), its reader of the vendor's NFS-e document (NF, Totais,
// Retencao, Prestador, Tomador, servico), the messages of its own
// operations and their answers, texts inside an ...Result element.
#include <cctype>
#include <cstdlib>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/abrasf/reader_abrasf1.h"
#include "nfse/abrasf/writer_abrasf1.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/core/notas_fiscais.h"
#include "nfse/provider/ini_campos.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"

namespace quinvo::nfse::provedores {

namespace {

using dfe::tcDat;
using dfe::tcDe2;
using dfe::tcInt;
using dfe::tcStr;

// Keeps the ABRASF 1 writer's flow and replaces the pieces where the vendor's layout differs. The
// overrides return element trees that the base joins, so each one hands over ownership of what it
// builds.
class TNFSeW_NFEletronica : public TNFSeW_ABRASFv1 {
 public:
  TNFSeW_NFEletronica(TNFSe& nfse, IFiscNFSeXProvider& p) : TNFSeW_ABRASFv1(nfse, p) {
    // Its INI form's payment condition: the due date, its instruction and code.
    IniPaymentConditionByDueDate = true;
  }

 protected:
  // The identifier is the RPS number's digits and its series; the issue
  // date goes without its time.
  TFiscXmlNodePtr GerarInfRps() override {
    // The base builds the element first and the identifier is then replaced. Number "RPS-45" with
    // series "A" gives "45A", stored in the note as well as in the attribute.
    auto inf = TNFSeW_ABRASFv1::GerarInfRps();
    NFSe.InfID.ID = texto::SomenteNumeros(NFSe.IdentificacaoRps.Numero) + NFSe.IdentificacaoRps.Serie;
    const std::string& idAttr = FpAOwner.ConfigGeral().Identificador;
    // The attribute's name comes from the configuration; with an empty name the identifier is kept
    // in the note but not written to the element.
    if (!idAttr.empty()) inf->SetAttribute(idAttr, NFSe.InfID.ID);
    // The date the base already wrote is corrected in place, which keeps the element's position
    // among its siblings. Other node kinds are passed over.
    for (TFiscXmlNode* c : inf->Childrens())
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "DataEmissao") {
        const auto d = dfe::DecodeDateTime(NFSe.DataEmissao);
        char buf[16];
        // Zero padding gives a fixed ten-character date: 5 March 2024 becomes 2024-03-05.
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
        c->SetText(buf);
      }
    return inf;
  }
  TFiscXmlNodePtr GerarServico() override {
    const auto& s = NFSe.Servico;
    auto serv = CreateElement("Servico");
    TFiscXmlNode* n = serv.get();
    // Children appear in the order they are appended, so the values come before the service's code
    // and description.
    n->AppendChild(GerarValores());
    Campo(n, tcStr, "#29", "ItemListaServico", 1, 5, 1, FormatarItemServico(s.ItemListaServico, FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
    Campo(n, tcStr, "#30", "CodigoCnae", 1, 7, 1, texto::SomenteNumeros(s.CodigoCnae),
          "Classificação Nacional de Atividades Econômicas");
    Campo(n, tcStr, "#32", "Discriminacao", 1, 4000, 1, ComQuebras(s.Discriminacao), "Discriminação do Serviço");
    Campo(n, tcStr, "#33", "CodigoMunicipio", 1, 7, 1, texto::SomenteNumeros(s.CodigoMunicipio),
          "Código IBGE do município");
    return serv;
  }
  // The withheld ISS goes as its amount (the vendor's layout names the
  // element IssRetido and sums it).
  TFiscXmlNodePtr GerarValores() override {
    // The order of the calls below is the order of the elements in the document; the "#" numbers
    // do not follow it and must not be used to sort them.
    const auto& v = NFSe.Servico.Valores;
    auto val = CreateElement("Valores");
    TFiscXmlNode* n = val.get();
    Campo(n, tcDe2, "#13", "ValorServicos", 1, 15, 1, v.ValorServicos, "Valor dos Serviços");
    Campo(n, tcDe2, "#20", "IssRetido", 1, 15, 1, v.ValorIssRetido, "Valor do ISS retido");
    Campo(n, tcDe2, "#18", "ValorIR", 1, 15, 1, v.ValorIr, "Valor do IR");
    Campo(n, tcDe2, "#15", "ValorPis", 1, 15, 1, v.ValorPis, "Valor do PIS");
    Campo(n, tcDe2, "#16", "ValorCofins", 1, 15, 1, v.ValorCofins, "Valor do COFINS");
    Campo(n, tcDe2, "#19", "ValorCsll", 1, 15, 1, v.ValorCsll, "Valor do CSLL");
    Campo(n, tcDe2, "#17", "ValorINSS", 1, 15, 1, v.ValorInss, "Valor do INSS");
    Campo(n, tcDe2, "#21", "ValorIss", 1, 15, 1, v.ValorIss, "Valor do ISS");
    Campo(n, tcDe2, "#24", "BaseCalculo", 1, 15, 1, v.BaseCalculo, "Base de Calculo");
    // The rate takes its format and its division by 100 from the writer's settings, while the
    // amounts around it use a fixed format.
    Campo(n, FormatoAliq, "#25", "Aliquota", 1, 5, 1, NormatizarAliquota(v.Aliquota, DivAliq100), "Aliquota");
    Campo(n, tcDe2, "#26", "ValorLiquidoNfse", 1, 15, 1, v.ValorLiquidoNfse, "Valor Liquido");
    return val;
  }
  TFiscXmlNodePtr GerarTomador() override {
    auto tom = TNFSeW_ABRASFv1::GerarTomador();
    // The base may give no taker. An empty one is then created, because the payment condition has
    // to be written inside it in every case.
    if (!tom) tom = CreateElement("Tomador");
    const auto& c = NFSe.CondicaoPagamento;
    auto cp = CreateElement("CondicaoPagamento");
    Campo(cp.get(), tcDat, "#56", "DataVencimento", 10, 10, 1, c.DataVencimento, "Data de Vencimento");
    Campo(cp.get(), tcStr, "#45", "InstrucaoPagamento", 1, 1000, 1, c.InstrucaoPagamento, "Instrução de Pagamento");
    Campo(cp.get(), tcInt, "#45", "CodigoVencimento", 3, 3, 1, static_cast<long long>(c.CodigoVencimento),
          "Código de Vencimento");
    // The condition goes in last, after everything the base wrote for the taker; the move passes
    // its ownership to that element.
    tom->AppendChild(std::move(cp));
    return tom;
  }
  // The vendor's layout has one document element: a CPF goes in Cnpj too.
  TFiscXmlNodePtr GerarIdentificacaoTomador() override {
    const auto& id = NFSe.Tomador.IdentificacaoTomador;
    auto i = CreateElement("IdentificacaoTomador");
    // With no document the whole CpfCnpj group is left out, while the registrations below are
    // still handled.
    if (!id.CpfCnpj.empty()) {
      const std::string doc = texto::LetrasENumerosMaiusculas(id.CpfCnpj);
      auto c = CreateElement("CpfCnpj");
      // The length range covers both kinds of document: 11 characters for a CPF and 14 for a CNPJ.
      Campo(c.get(), tcStr, "#34", "Cnpj", 11, 14, 1, doc, "CPF/CNPJ do Tomador");
      i->AppendChild(std::move(c));
    }
    // How often each registration must occur comes from the writer's settings, so a configuration
    // can change it without touching this method.
    Campo(i.get(), tcStr, "#37", "InscricaoMunicipal", 1, 15, NrOcorrInscMunTomador, id.InscricaoMunicipal,
          "Inscrição Municipal");
    Campo(i.get(), tcStr, "#38", "InscricaoEstadual", 1, 20, NrOcorrInscEstTomador, id.InscricaoEstadual,
          "Inscrição Estadual");
    return i;
  }
  TFiscXmlNodePtr GerarEnderecoTomador() override {
    // A null result means that the taker gets no address element at all, rather than an empty one.
    if (SemEnderecoTomador()) return nullptr;
    const auto& e = NFSe.Tomador.Endereco;
    auto end = CreateElement("Endereco");
    TFiscXmlNode* n = end.get();
    Campo(n, tcStr, "#39", "Logradouro", 1, 60, 1, e.Endereco, "Logradouro");
    Campo(n, tcStr, "#40", "Numero", 1, 60, 1, e.Numero, "Número do Logradouro");
    Campo(n, tcStr, "#42", "Bairro", 1, 60, 1, e.Bairro, "Bairro");
    Campo(n, tcStr, "#43", "CodigoMunicipio", 7, 7, 1, texto::SomenteNumeros(e.CodigoMunicipio),
          "Código IBGE do município");
    Campo(n, tcStr, "#44", "Uf", 2, 2, 1, e.UF, "Sigla da UF");
    Campo(n, tcStr, "#45", "Cep", 8, 8, 1, texto::SomenteNumeros(e.CEP), "CEP");
    return end;
  }
};

// Reads a decimal with either comma or point and rounds it to `casas` places, halves away from
// zero. "12,34567" becomes 12.34567, is scaled to 123456.7, rounded to 123457 and returned as
// 12.3457. Text with both separators, such as "1.234,56", turns into "1.234.56" and gives 0.
double Numero4(const TFiscXmlNode* n, std::string_view nome, int casas = 4) {
  const std::string t = texto::Substituir(Texto(n, nome), ",", ".");
  char* fim = nullptr;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &fim);
  // An empty text leaves the pointer null, and a text with anything after the number leaves it
  // before the end; both count as 0.
  if (!fim || *fim != '\0') return 0;
  double f = 1;
  for (int i = 0; i < casas; ++i) f *= 10;
  // The scaled value has to fit in a long long. With 10 places that allows amounts up to about 922
  // million, so a higher `casas` narrows the range.
  return static_cast<double>(static_cast<long long>(v * f + (v < 0 ? -0.5 : 0.5))) / f;
}

// Reads two kinds of document: the vendor's own NFS-e through the private method below, and an RPS
// through the inherited ABRASF reader.
class TNFSeR_NFEletronica : public TNFSeR_ABRASFv1 {
 public:
  using TNFSeR_ABRASFv1::TNFSeR_ABRASFv1;
  bool LerXml() override {
    IniciarLeitura();
    CarregarParamsTab();
    // The kind is decided on the raw text, before parsing, by the upper-case closing tag. A
    // document without it is read as an RPS.
    const bool nfse = Arquivo.find("</NFSE>") != std::string::npos;
    tpXML = nfse ? txmlNFSe : txmlRPS;
    No raiz = CarregarRaiz();
    NFSe.Clear();
    // The kind is copied into the note only after Clear, which would otherwise be free to wipe it.
    NFSe.tpXML = tpXML;
    const bool ok = nfse ? LerXmlNfseNFEletronica(raiz) : LerXmlRps(raiz);
    // Runs after either reading, since it works on the description the note holds by then.
    LerDiscriminacao(NFSe.Servico.Discriminacao);
    return ok;
  }

 protected:
  // The INI form's payment condition: the due date (today when absent),
  // the instruction and the due-date code (0 when absent); the number of
  // parcels the form writes is read too, so a note keeps its condition
  // through the form.
  void LerINICondicaoPagamento(const Ini& ini) override {
    const char* s = "CondicaoPagamento";
    // Without the section the note's present condition is left untouched; the defaults below apply
    // only to keys absent from an existing section.
    if (!ini.SectionExists(s)) return;
    auto& c = NFSe.CondicaoPagamento;
    const dfe::TDateTime venc = ini::TextoParaDataHora(ini.ReadString(s, "DataVencimento", ""));
    // A date that is not later than the zero date counts as absent and is replaced by the current
    // local moment.
    c.DataVencimento = venc > dfe::TDateTime{} ? venc : dfe::NowLocal();
    c.InstrucaoPagamento = ini.ReadString(s, "InstrucaoPagamento", "");
    c.CodigoVencimento = ini::TextoParaInteiro(ini.ReadString(s, "CodigoVencimento", "0"));
    c.QtdParcela = ini::TextoParaInteiro(ini.ReadString(s, "QtdParcela", "0"));
  }

 private:
  // Each group is optional: one that is absent leaves its fields as they were after the note was
  // cleared. The totals are computed last, from what the groups supplied.
  bool LerXmlNfseNFEletronica(No raiz) {
    if (No nf = Filho(raiz, "NF")) {
      NFSe.Numero = Texto(nf, "Numero");
      NFSe.DataEmissao = DataHora(nf, "Data_Emissao", TOrdemData::DiaMesAno);
      // The day-first reading is tried first; only when it yields no date is the same text read
      // again in the default order.
      if (NFSe.DataEmissao == TDateTime{}) NFSe.DataEmissao = DataHora(nf, "Data_Emissao");
      NFSe.IdentificacaoRps.Numero = Texto(nf, "Referencia");
      NFSe.Servico.ItemListaServico = NormatizarItemListaServico(Texto(nf, "codigo_servico"));
      // The description is looked up with the normalized code, so the assignment above has to come
      // first.
      NFSe.Servico.xItemListaServico = ObterDescricaoServico(NFSe.Servico.ItemListaServico);
    }
    auto& v = NFSe.Servico.Valores;
    if (No t = Filho(raiz, "Totais")) {
      v.ValorServicos = Numero4(t, "Valor_Total");
      v.ValorDeducoes = Numero4(t, "Deducao_Base");
      v.ValorIss = Numero4(t, "ISS_incluso");
    }
    if (No r = Filho(raiz, "Retencao")) {
      // The figures of this group are stored as rates, not as withheld amounts, and so do not
      // enter the net value computed below.
      v.Aliquota = Numero4(r, "ISS");
      v.AliquotaIr = Numero4(r, "IRRF");
      v.AliquotaPis = Numero4(r, "PIS");
      v.AliquotaCofins = Numero4(r, "COFINS");
      v.AliquotaCsll = Numero4(r, "CSLL");
      v.AliquotaInss = Numero4(r, "INSS");
    }
    auto& c = NFSe.CondicaoPagamento;
    c.InstrucaoPagamento = Texto(raiz, "InstrucaoPagamento");
    c.DataCriacao = DataHora(raiz, "dt_cria", TOrdemData::DiaMesAno);
    c.DataVencimento = DataHora(raiz, "dt_vecto", TOrdemData::DiaMesAno);
    // Only the first six digits are kept, so the conversion cannot overflow. "3x" gives 3 and a
    // text without digits gives 0.
    c.QtdParcela = std::atoi(texto::SomenteNumeros(Texto(raiz, "num_parc")).substr(0, 6).c_str());
    if (No p = Filho(raiz, "Prestador")) {
      auto& pr = NFSe.Prestador;
      pr.RazaoSocial = Texto(p, "Nome");
      pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "CNPJ");
      pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
      pr.IdentificacaoPrestador.InscricaoEstadual = Texto(p, "InscricaoEstadual");
      pr.Endereco.Endereco = Texto(p, "xLgr");
      pr.Endereco.Numero = Texto(p, "Numero");
      pr.Endereco.Complemento = Texto(p, "Complemento");
      pr.Endereco.Bairro = Texto(p, "Bairro");
      pr.Endereco.xMunicipio = Texto(p, "Municipio");
      pr.Endereco.UF = Texto(p, "UF");
      pr.Contato.Email = Texto(p, "Email");
    }
    // The taker's element names differ from the provider's, both in spelling (Inscr_Municipal
    // against InscricaoMunicipal) and in case (numero against Numero), so the two blocks cannot
    // share one reader by name.
    if (No t = Filho(raiz, "Tomador")) {
      auto& to = NFSe.Tomador;
      to.RazaoSocial = Texto(t, "Nome");
      to.IdentificacaoTomador.CpfCnpj = Texto(t, "CNPJ");
      to.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "Inscr_Municipal");
      to.IdentificacaoTomador.InscricaoEstadual = Texto(t, "Inscr_Estadual");
      to.Endereco.Endereco = Texto(t, "xLgr");
      to.Endereco.Numero = Texto(t, "numero");
      to.Endereco.Complemento = Texto(t, "complemento");
      to.Endereco.Bairro = Texto(t, "bairro");
      to.Endereco.xMunicipio = Texto(t, "municipio");
      to.Endereco.UF = Texto(t, "UF");
      to.Contato.Email = Texto(t, "email_tomador");
    }
    if (No s = Filho(raiz, "servico")) {
      // Emptying the list first keeps the items of this document from being added to earlier ones.
      NFSe.Servico.ItemServico.Clear();
      for (const TFiscXmlNode* i : s->Childrens()) {
        if (i->NodeType() != dfe::ntElement || i->LocalName() != "item") continue;
        auto& it = NFSe.Servico.ItemServico.New();
        it.Quantidade = Numero4(i, "qtde");
        it.Unidade = Texto(i, "unid");
        it.Descricao = ComQuebras(Texto(i, "descricao"));
        // The unit price keeps six places and the total ten, against the default four, so that
        // finely divided prices are not rounded away: 0.123456 would otherwise become 0.1235.
        it.ValorUnitario = Numero4(i, "valor_unit", 6);
        it.ValorTotal = Numero4(i, "valor", 10);
      }
    }
    NFSe.Assinatura = Texto(raiz, "Assinatura");
    // Has to follow the reading of Totais. With services of 1000, deductions of 100 and no
    // discounts or withheld ISS, the net value is 900.
    v.ValorLiquidoNfse =
        v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
    // Deductions and withheld ISS do not lower this total: in the same example it stays 1000.
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    return true;
  }
};

// This factory and the next give the caller a new object that keeps working on the given note, so
// the note must outlive it.
std::unique_ptr<TNFSeWClass> GeradorNFEletronica(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeW_NFEletronica>(nfse, p);
}
std::unique_ptr<TNFSeRClass> LeitorNFEletronica(TNFSe& nfse, IFiscNFSeXProvider& p) {
  return std::make_unique<TNFSeR_NFEletronica>(nfse, p);
}

// Only the value is escaped; the name must already be a valid element name. The "ws" prefix is not
// declared here, so the envelope around the message has to declare it.
std::string El(const char* nome, const std::string& v) {
  return std::string("<ws:") + nome + ">" + texto::EscaparXml(v) + "</ws:" + nome + ">";
}

// The messages of the vendor's operations (the batch is the base's).
bool PrepararNFEletronica(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // The result says whether the service was handled, not whether it went well. A missing field
  // records an error, leaves ArquivoEnvio unset and still returns true; false leaves the service
  // to the caller's own path.
  auto& w = p.Owner().WebService();
  switch (s) {
    case TServicoNFSe::ConsultaNFSeporRps:
      if (w.ConsultaNFSeporRps.NumeroRps.empty())
        return r.AdicionarErro("X102", "Número do RPS/DPS não informado."), true;
      r.ArquivoEnvio = El("referencia", w.ConsultaNFSeporRps.NumeroRps);
      return true;
    case TServicoNFSe::ConsultaNFSe:
      // The method is set before the message is built, so the query goes to the operation for a
      // single NFS-e.
      w.ConsultaNFSe.Metodo = tmConsultarNFSe;
      // Only the initial number of the query is used, reduced to its digits.
      r.ArquivoEnvio = El("numNota", texto::SomenteNumeros(w.ConsultaNFSe.InfConsultaNFSe().NumeroIniNFSe));
      return true;
    case TServicoNFSe::ConsultaLinkNFSe: {
      const auto& i = w.ConsultaLinkNFSe.InfConsultaLinkNFSe();
      if (i.NumeroNFSe.empty()) return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
      // This number is an integer, so 0 stands for not informed, where the text fields are tested
      // for being empty.
      if (i.NumeroRps == 0) return r.AdicionarErro("X102", "Número do RPS/DPS não informado."), true;
      // Two sibling elements are sent with no common parent, so the text is a fragment for the
      // envelope and not a document of its own.
      r.ArquivoEnvio = El("referencia", std::to_string(i.NumeroRps)) + El("num_NF", i.NumeroNFSe);
      return true;
    }
    case TServicoNFSe::CancelaNFSe: {
      const auto& i = w.CancelaNFSe.InfCancelamento();
      if (i.NumeroNFSe.empty()) return r.AdicionarErro("X108", "Número da NFSe não informado."), true;
      if (i.CodCancelamento.empty()) return r.AdicionarErro("X109", "Código de Cancelamento não informado."), true;
      // The reason is demanded only when the provider's configuration asks for it; otherwise an
      // empty one is sent as an empty element.
      if (p.Owner().Provider()->ConfigGeral().CancPreencherMotivo && i.MotCancelamento.empty())
        return r.AdicionarErro("X110", "Motivo do Cancelamento não informado."), true;
      r.ArquivoEnvio = El("nNF", i.NumeroNFSe) + El("motivo", i.MotCancelamento);
      return true;
    }
    default: return false;
  }
}

// A rough test that wants both signs somewhere in the text. It only separates markup from plain
// messages and does not prove that the text can be parsed.
bool PareceXml(const std::string& t) { return t.find('<') != std::string::npos && t.find('>') != std::string::npos; }

// The answer parsed, and the text of its result element.
struct TResultado {
  // The document is kept next to the text because the root handed out by Raiz belongs to it and is
  // valid only while this object lives.
  dfe::TFiscXmlDocument doc;
  std::string texto;
  const TFiscXmlNode* Raiz() const { return doc.Root(); }
};

// The result element may be the root itself or lie anywhere below it, so answers with and without
// an outer wrapper are both found. Malformed XML raises, which the caller turns into an error.
void LerResultado(TResultado& r, const std::string& resposta, const char* resultado) {
  r.doc.LoadFromXml(resposta);
  const TFiscXmlNode* raiz = r.doc.Root();
  const TFiscXmlNode* e = raiz && raiz->LocalName() == resultado ? raiz : Descendente(raiz, resultado);
  // A missing element and an empty one both give an empty text; the cases that read it do not tell
  // them apart.
  r.texto = e ? texto::TrimFisc(e->Content()) : std::string();
}

// The vendor's messages: a text that is one of its refusals is the one
// message (no code, no correction) of the list the answer is read as;
// otherwise the list of the answer's root is read. An empty text is still
// the answer's error: nothing in it says the call was served.
void LerMensagensNFEletronica(TFiscNFSeProviderDados& p, const TResultado& res, bool comoMensagem,
                              TNFSeWebserviceResponse& r) {
  if (comoMensagem) r.AdicionarErro({}, res.texto);
  else p.LerMensagensRetornoABRASF(res.Raiz(), r);
}

// The text's whole value as an integer (0 when it is no number).
long long InteiroDoTexto(const std::string& t) {
  // Skips one leading sign. An empty text or a lone sign ends at once with 0.
  size_t i = t.empty() || (t[0] != '-' && t[0] != '+') ? 0 : 1;
  if (i == t.size()) return 0;
  long long v = 0;
  for (; i < t.size(); ++i) {
    // A single character that is no digit voids the whole number: "12a" gives 0, not 12.
    if (!std::isdigit(static_cast<unsigned char>(t[i]))) return 0;
    v = v * 10 + (t[i] - '0');
    // The limit is tested at every digit, so a long run of digits stops early and cannot overflow
    // the accumulator.
    if (v > 2147483647LL) return 0;
  }
  return t[0] == '-' ? -v : v;
}

bool RetornoNFEletronica(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  // Services outside these five are declined before the answer is touched, which also means the
  // default case below is reached only by ConsultaNFSe.
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSeporRps && s != TServicoNFSe::ConsultaLinkNFSe &&
      s != TServicoNFSe::CancelaNFSe && s != TServicoNFSe::ConsultaNFSe)
    return false;
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  try {
    TResultado res;
    switch (s) {
      case TServicoNFSe::Emitir: {
        LerResultado(res, r.ArquivoRetorno, "UploadArquivoResult");
        // The result is either the new note's number or a message. "1234" gives 1234 and no error;
        // a text such as "Erro" gives 0 and becomes the error itself.
        const long long n = InteiroDoTexto(res.texto);
        LerMensagensNFEletronica(p, res, !PareceXml(res.texto) && n <= 0, r);
        // Set on a refusal too, where the number is "0"; the errors, not this field, tell whether
        // a note was issued.
        r.NumeroNota = std::to_string(n);
        break;
      }
      case TServicoNFSe::ConsultaNFSeporRps: {
        LerResultado(res, r.ArquivoRetorno, "Consulta_Ref_DetalheResult");
        const bool emitida = res.texto.find("EMITIDA") != std::string::npos;
        LerMensagensNFEletronica(p, res, !PareceXml(res.texto) && !emitida, r);
        if (emitida) {
          // Joins every digit of the text: "EMITIDA 123" gives 123. The full text is kept as the
          // situation.
          r.NumeroNota = texto::SomenteNumeros(res.texto);
          r.Situacao = res.texto;
        }
        break;
      }
      case TServicoNFSe::ConsultaLinkNFSe: {
        // The link carries a query string: its "&b=" escaped before parsing.
        LerResultado(res, texto::Substituir(r.ArquivoRetorno, "&b=", "&amp;b="), "Consulta_LinkResult");
        // The text passes as a link when it contains the vendor's host or at least one digit;
        // otherwise it is taken as a refusal.
        const bool link = res.texto.find("nfeletronica.com.br") != std::string::npos ||
                          !texto::SomenteNumeros(res.texto).empty();
        LerMensagensNFEletronica(p, res, !PareceXml(res.texto) && !link, r);
        // The text is stored even when it was just recorded as an error, so the link is meaningful
        // only together with the errors.
        r.Link = res.texto;
        break;
      }
      case TServicoNFSe::CancelaNFSe: {
        LerResultado(res, r.ArquivoRetorno, "Cancela_NFeResult");
        // No plain text is recognised as a success here, unlike in the cases above; only text that
        // looks like XML leads to the message list of the root.
        LerMensagensNFEletronica(p, res, !PareceXml(res.texto), r);
        break;
      }
      default: {
        dfe::TFiscXmlDocument d;
        d.LoadFromXml(r.ArquivoRetorno);
        const TFiscXmlNode* raiz = d.Root();
        // Messages are read before the notes, so those of an answer without the result element are
        // still collected.
        p.LerMensagensRetornoABRASF(raiz, r);
        if (const TFiscXmlNode* res = Filho(raiz, "ConsultaXmlNotaResult")) {
          const TFiscXmlNode* xml = Filho(res, "XML");
          bool alguma = false;
          auto& notas = p.Owner().NotasFiscais();
          // Without an XML child the loop skips every node, so such a result ends in the error for
          // no returned note.
          for (const TFiscXmlNode* n : xml ? xml->Childrens() : res->Childrens()) {
            if (!xml || n->NodeType() != dfe::ntElement || n->LocalName() != "NFSE") continue;
            alguma = true;
            // The number is read ahead of the full reading to find the note already loaded under
            // it. An empty number passes null instead of searching with an empty text.
            const std::string numero = Texto(Filho(n, "NF"), "Numero");
            // Each NFSE element is handed over with its own markup and saved right after loading,
            // so notes already saved remain if a later one raises.
            p.SalvarNfse(p.CarregarNfse(numero.empty() ? nullptr : notas.FindByNFSe(numero), n->OuterXml()));
          }
          if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        }
        break;
      }
    }
    // Decided after all messages are in: alerts do not matter, a single error does. An exception
    // skips this line and leaves the flag as it was.
    r.Sucesso = r.Erros().Count() == 0;
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  return true;
}

}  // namespace

// The one name this code offers outside its unnamed namespace: the rest is reached through these
// four pointers. Members not named here keep their default values.
const TGanchos kGanchosNFEletronica{.retorno = &RetornoNFEletronica,
                                    .preparar = &PrepararNFEletronica,
                                    .gerador = &GeradorNFEletronica,
                                    .leitor = &LeitorNFEletronica};

}  // namespace quinvo::nfse::provedores
