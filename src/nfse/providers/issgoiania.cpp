// ISSGoiania 2.00: the generation's signature inside its Rps, the answers of
// the generation and of the query by RPS, the "L000" message rule and the
// addresses' municipality names from the city file.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "dfe/text/fiscal_text.h"
#include "dfe/xml/fisc_xml_base.h"
#include "dfe/xml/fisc_xml_document.h"
#include "nfse/core/configuracoes_nfse.h"
#include "nfse/provider/writer_base.h"
#include "nfse/providers/hooks.h"
#include "nfse/providers/provider_dados.h"
#include "nfse/providers/source_names.h"
#include "platform/os/paths.h"

namespace quinvo::nfse::provedores {

namespace fs = std::filesystem;

std::optional<TCidadeGoiania> LinhaCidadeGoiania(std::string_view linha) {
  const size_t a = linha.find(';');
  if (a == std::string_view::npos) return std::nullopt;
  const size_t b = linha.find(';', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  std::string_view uf = linha.substr(b + 1);
  while (!uf.empty() && (uf.back() == '\r' || uf.back() == '\n')) uf.remove_suffix(1);
  return TCidadeGoiania{std::string(linha.substr(0, a)), texto::TrimFisc(std::string(linha.substr(a + 1, b - a - 1))),
                        texto::TrimFisc(std::string(uf))};
}

namespace {

constexpr const char* kArquivoCidades = "CidadesISSGoiania.txt";
constexpr std::uintmax_t kMaxArquivoCidades = 8u << 20;

using TCidades = std::vector<TCidadeGoiania>;

// The city file of a folder, read again at every call (nothing kept);
// none without the file.
std::optional<TCidades> Cidades(const fs::path& arq) {
  std::error_code ec;
  if (!fs::is_regular_file(arq, ec)) return std::nullopt;
  TCidades c;
  if (fs::file_size(arq, ec) <= kMaxArquivoCidades && !ec) {
    std::ifstream f(arq, std::ios::binary);
    for (std::string l; std::getline(f, l);)
      if (auto cidade = LinhaCidadeGoiania(l)) c.push_back(std::move(*cidade));
  }
  return c;
}

}  // namespace

bool CidadeGoiania(const std::string& codigoMunicipio, std::string& nome, std::string& uf) {
  if (codigoMunicipio.empty()) return false;
  // The file beside the program: its first field is the code without its
  // first digit. Without the file no municipality is named.
  const auto cidades = Cidades(paths::ExeDir() / kArquivoCidades);
  if (!cidades) return false;
  const std::string chave = codigoMunicipio.substr(1);
  for (const TCidadeGoiania& c : *cidades)
    if (c.codigo == chave) return nome = c.nome, uf = c.uf, true;
  return false;
}

namespace {

// The first element of that local name below `n` (itself included), depth first.
const TFiscXmlNode* Achar(const TFiscXmlNode* n, std::string_view nome) {
  if (!n) return nullptr;
  if (n->NodeType() == dfe::ntElement && n->LocalName() == nome) return n;
  for (const TFiscXmlNode* c : n->Childrens())
    if (const TFiscXmlNode* r = Achar(c, nome)) return r;
  return nullptr;
}

void Municipio(TEndereco& e) {
  std::string nome, uf;
  if (!CidadeGoiania(e.CodigoMunicipio, nome, uf)) nome.clear(), uf.clear();
  e.xMunicipio = nome;
  if (e.UF.empty()) e.UF = uf;
}

// The country code as the XML reader takes an integer (its digits).
int CodigoPais(const TFiscXmlNode* e) { return dfe::ObterConteudoTag(Filho(e, "CodigoPais"), dfe::tcInt).AsInteger(); }

void LerEndereco(const TFiscXmlNode* e, TEndereco& en, bool pais) {
  en.Endereco = Texto(e, "Endereco");
  en.Numero = Texto(e, "Numero");
  en.Complemento = Texto(e, "Complemento");
  en.Bairro = Texto(e, "Bairro");
  en.CodigoMunicipio = Texto(e, "CodigoMunicipio");
  en.UF = Texto(e, "Uf");
  if (pais) en.CodigoPais = CodigoPais(e);
  en.CEP = Texto(e, "Cep");
  Municipio(en);
}

void LeituraISSGoiania200(TFiscNFSeProviderDados&, const std::string& xml, TNFSe& nfse) {
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(xml);
    const TFiscXmlNode* raiz = d.Root();
    const TFiscXmlNode* dec = Achar(raiz, "InfDeclaracaoPrestacaoServico");
    const TFiscXmlNode* prest = Achar(raiz, "PrestadorServico");
    if (!Filho(prest, "Endereco")) prest = Filho(dec, "Prestador");
    if (const TFiscXmlNode* e = Filho(prest, "Endereco")) LerEndereco(e, nfse.Prestador.Endereco, true);
    const TFiscXmlNode* tom = Filho(dec, "Tomador");
    if (!tom) tom = Filho(dec, "TomadorServico");
    if (!tom) tom = Achar(raiz, "TomadorServico");
    auto& en = nfse.Tomador.Endereco;
    if (const TFiscXmlNode* e = Filho(tom, "Endereco")) LerEndereco(e, en, false);
    if (const TFiscXmlNode* e = Filho(tom, "EnderecoExterior")) {
      if (const std::string linha = Texto(e, "EnderecoCompletoExterior"); !linha.empty()) en.Endereco = linha;
      en.CodigoPais = CodigoPais(e);
      if (en.CodigoPais > 0 && en.CodigoPais != 1058) en.UF = "EX";
    }
  } catch (const std::exception&) {
    // The layout's reader has reported the document already.
  }
}

// The answer's messages by the ABRASF 2 base ("L000" exactly an alert: the
// row's CodigosAlerta).
void MensagensISSGoiania200(TFiscNFSeProviderDados& p, const TFiscXmlNode* n, TNFSeWebserviceResponse& r) {
  p.LerMensagensRetornoLista(n, r, "ListaMensagemRetorno", "MensagemRetorno");
}

// The RPS number of a note: the vendor's IdentificacaoRps under
// DeclaracaoPrestacaoServico.
const TFiscXmlNode* IdentificacaoRps(const TFiscXmlNode* inf) {
  return Filho(Filho(inf, "DeclaracaoPrestacaoServico"), "IdentificacaoRps");
}

void Guardar(TFiscNFSeProviderDados& p, TNotaFiscal* nota, const TFiscXmlNode* comp) {
  TNotaFiscal& n = p.CarregarNfse(nota, comp->OuterXml());
  p.SalvarNfse(n);
}

bool RetornoISSGoiania200(TFiscNFSeProviderDados& p, TServicoNFSe s, TNFSeWebserviceResponse& r) {
  if (s != TServicoNFSe::Emitir && s != TServicoNFSe::ConsultaNFSeporRps) return false;
  if (r.ArquivoRetorno.empty()) return r.AdicionarErro("X201", "WebService retornou um XML vazio."), true;
  auto& notas = p.Owner().NotasFiscais();
  try {
    dfe::TFiscXmlDocument d;
    d.LoadFromXml(r.ArquivoRetorno);
    const TFiscXmlNode* raiz = d.Root();
    MensagensISSGoiania200(p, raiz, r);
    if (s == TServicoNFSe::Emitir) {
      r.Data = DataHora(raiz, "DataRecebimento");
      r.Protocolo = Texto(raiz, "Protocolo");
      const TmodoEnvio modo = p.Owner().WebService().Emite.ModoEnvio;
      if (modo == meLoteSincrono || modo == meUnitario) {
        const TFiscXmlNode* lista = Filho(raiz, "ListaNfse");
        if (!lista) {
          r.AdicionarErro("X202", "Lista de NFSe não encontrada! (ListaNfse)");
        } else {
          MensagensISSGoiania200(p, lista, r);
          bool alguma = false;
          for (const TFiscXmlNode* c : lista->Childrens()) {
            if (c->NodeType() != dfe::ntElement || c->LocalName() != "CompNfse") continue;
            alguma = true;
            const TFiscXmlNode* inf = Filho(Filho(c, "Nfse"), "InfNfse");
            if (!inf) break;
            r.NumeroNota = Texto(inf, "Numero");
            r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
            const TFiscXmlNode* id = IdentificacaoRps(inf);
            if (!id) break;
            Guardar(p, notas.FindByRps(Texto(id, "Numero")), c);
          }
          if (!alguma) r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        }
      }
    } else {
      const TFiscXmlNode* comp = Achar(raiz, "CompNfse");
      if (!comp) {
        r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
      } else {
        if (const TFiscXmlNode* canc = Filho(comp, "NfseCancelamento")) {
          if (const TFiscXmlNode* conf = Filho(canc, "Confirmacao"); Filho(conf, "DataHora"))
            r.Data = DataHora(conf, "DataHora");
          r.DescSituacao = "Nota Cancelada";
        }
        if (const TFiscXmlNode* inf = Filho(Filho(comp, "Nfse"), "InfNfse")) {
          r.NumeroNota = Texto(inf, "Numero");
          r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
          r.Data = DataHora(inf, "DataEmissao");
          TNotaFiscal* nota = notas.FindByNFSe(r.NumeroNota);
          if (!nota)
            if (const TFiscXmlNode* id = IdentificacaoRps(inf)) nota = notas.FindByRps(Texto(id, "Numero"));
          Guardar(p, nota, comp);
        } else if (!Filho(comp, "Nfse")) {
          r.AdicionarErro("X203", "Não foi retornado nenhuma NFSe.");
        }
      }
    }
  } catch (const std::exception& e) {
    r.AdicionarErro("X999", std::string("Erro de Conexão: ") + e.what());
  }
  r.Sucesso = r.Erros().Count() == 0;
  return true;
}

// The generation's signature moved right after InfDeclaracaoPrestacaoServico,
// inside Rps; whatever followed that element is dropped.
bool EnvioISSGoiania200(TFiscNFSeProviderDados&, TNFSeWebserviceResponse& r, TMetodo m) {
  if (m != tmGerar) return false;
  r.ArquivoEnvio = AssinaturaNoRpsGoiania(r.ArquivoEnvio);
  return false;
}

}  // namespace

std::string AssinaturaNoRpsGoiania(const std::string& x) {
  const size_t a = x.find("<Signature");
  if (a == std::string::npos) return x;
  const size_t b = x.find("</Signature>", a);
  if (b == std::string::npos) return x;
  const std::string assinatura = x.substr(a, b + 12 - a);
  std::string s = texto::Substituir(x, assinatura, "");
  const std::string fim = "</InfDeclaracaoPrestacaoServico>";
  const size_t f = s.find(fim);
  if (f == std::string::npos) return x;
  return s.substr(0, f + fim.size()) + assinatura + "</Rps></GerarNfseEnvio>";
}

const TGanchos kGanchosISSGoiania200{.retorno = &RetornoISSGoiania200,
                                     .antesValidar = &EnvioISSGoiania200,
                                     .leitura = &LeituraISSGoiania200};

}  // namespace quinvo::nfse::provedores
