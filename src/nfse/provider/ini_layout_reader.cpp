// The reader base's reading of the general NFS-e INI layout. Most sections
// are their key tables; what is code here is the reading order, the numbered
// sections (each stops at its first gap and at the largest index its width
// holds) and the keys read with fallbacks of their own.
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "dfe/base/access_key.h"
#include "dfe/states/uf_codes.h"
#include "dfe/text/fiscal_text.h"
#include "dfe/text/win1252.h"
#include "nfse/model/nfse_params.h"
#include "nfse/provider/ini_layout.h"
#include "nfse/provider/ini_layout_tables.h"

namespace quinvo::nfse {

namespace t = layout_ini;
using dfe::TMemIniFile;

namespace {

// A due date: the current date for a key that is missing or holds no date;
// the day zero written for an unset date reads back as no date.
dfe::TDateTime DataOuHoje(const std::string& texto) {
  return ini::LerDataRegional(texto, false).value_or(DateOf(dfe::NowLocal()));
}

// One step of a section read in its own order: a key of the section's table
// or a reading of its own. "*" reads every key of the table no step names,
// in table order.
struct TPasso {
  const char* chave = nullptr;
  std::function<void()> ler;
  TPasso(const char* c) : chave(c) {}  // NOLINT(google-explicit-constructor)
  template <class F>
    requires std::is_invocable_v<F>
  TPasso(F f) : ler(std::move(f)) {}  // NOLINT(google-explicit-constructor)
};

const char* NomeLido(const ini::TChave& c) { return c.leitura ? c.leitura : c.chave; }

// The keys of a table read in the order of the steps, so a value that stops
// the reading leaves the keys before it read and the rest as they were.
void LerNaOrdem(const TMemIniFile& arquivo, const char* secao, t::Tabela tabela, void* grupo,
                const ini::TContexto& ctx, std::initializer_list<TPasso> passos) {
  auto nomeado = [&](std::string_view nome) {
    for (const TPasso& p : passos)
      if (p.chave && nome == p.chave) return true;
    return false;
  };
  for (const ini::TChave& c : tabela)
    if (*NomeLido(c) && !nomeado(NomeLido(c)) && !nomeado("*"))
      throw std::logic_error(std::string("INI key read in no step: ") + secao + "/" + NomeLido(c));
  for (const TPasso& p : passos) {
    if (p.ler) {
      p.ler();
      continue;
    }
    const std::string_view nome = p.chave;
    bool achou = false;
    for (const ini::TChave& c : tabela) {
      const std::string_view lido = NomeLido(c);
      if (lido.empty() || (nome == "*" ? nomeado(lido) : lido != nome)) continue;
      ini::LerChaves(arquivo, secao, std::span(&c, 1), grupo, &ctx);
      achou = true;
    }
    if (!achou && nome != "*") throw std::logic_error(std::string("INI key not in the table: ") + secao + "/" + p.chave);
  }
}

}  // namespace

bool TNFSeRClass::LerIni() {
  FpVersaoNT = VersaoNTDoAmbiente(FpAOwner, FpAOwner.ConfigGeral().Ambiente);
  FpQuebradeLinha = FpAOwner.ConfigGeral().QuebradeLinha;
  const TMemIniFile ini = CarregarIni(Arquivo);
  const std::string tipo = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (tipo.empty() || tipo == "RPS")
    LerINIRps(ini);
  else
    LerININFSe(ini);
  return true;
}

bool TNFSeRClass::LerINIRps(const TMemIniFile& ini) {
  const ini::TContexto ctx{&FpAOwner, FpQuebradeLinha};
  TNFSe& n = NFSe;
  auto secao = [&](const char* nome, t::Tabela tabela, void* grupo) {
    if (!ini.SectionExists(nome)) return false;
    ini::LerChaves(ini, nome, tabela, grupo, &ctx);
    return true;
  };
  auto texto = [&](std::string_view s, std::string_view k, std::string_view padrao = {}) {
    return ini.ReadString(s, k, padrao);
  };

  if (secao("IdentificacaoNFSe", t::IdentificacaoNFSe(), &n))
    n.cNFSe = dfe::GerarCodigoDFe(ini::TextoParaInteiro(n.Numero), 8);

  if (ini.SectionExists("IdentificacaoRps")) {
    const char* s = "IdentificacaoRps";
    auto tipoTributacao = [&] {
      bool ok = false;
      if (ini.ValueExists(s, "TipoTributacaoRPS"))
        n.TipoTributacaoRPS = FpAOwner.StrToTipoTributacaoRPS(ok, texto(s, "TipoTributacaoRPS"));
    };
    // Dates only when given.
    auto datas = [&] {
      const std::pair<const char*, dfe::TDateTime*> lista[] = {
          {"DataEmissao", &n.DataEmissao},     {"Competencia", &n.Competencia},
          {"DataEmissaoRps", &n.DataEmissaoRps}, {"Vencimento", &n.Vencimento},
          {"DataPagamento", &n.DataPagamento}, {"dhRecebimento", &n.dhRecebimento},
          {"DataFatoGerador", &n.DataFatoGerador},
      };
      for (const auto& [chave, membro] : lista)
        if (const std::string v = texto(s, chave); !v.empty()) *membro = ini::TextoLivreParaData(v);
      if (texto(s, "DataEmissaoRps").empty()) n.DataEmissaoRps = n.DataEmissao;
    };
    auto finalidade = [&] {
      if (FpVersaoNT != ntPNNenhuma) ini::LerChaves(ini, s, t::FinNFSe(), &n, &ctx);
    };
    LerNaOrdem(ini, s, t::IdentificacaoRps(), &n, ctx,
               {"SituacaoTrib", tipoTributacao, "Situacao", "Producao", "Status", "OutrasInformacoes",
                "SeriePrestacao", "IdentificacaoRemessa", "Numero", "Serie", "Tipo", datas, "NaturezaOperacao",
                "PercentualCargaTributaria", "ValorCargaTributaria", "PercentualCargaTributariaMunicipal",
                "ValorCargaTributariaMunicipal", "PercentualCargaTributariaEstadual", "ValorCargaTributariaEstadual",
                "RegRec", "FrmRec", "InformacoesComplementares", "EqptoRecibo", "TipoRecolhimento", "TipoNota",
                "SiglaUF", "EspecieDocumento", "SerieTalonario", "FormaPagamento", "NumeroParcelas", "id_sis_legado",
                "DeducaoMateriais", "verAplic", "chNFSeRej", finalidade});
  }

  secao("RpsSubstituido", t::RpsSubstituido(), &n.RpsSubstituido);
  secao("NFSeCancelamento", t::NFSeCancelamento(), &n);

  if (ini.SectionExists("Prestador")) {
    const char* s = "Prestador";
    auto regimeApuracao = [&] {
      if (const std::string v = texto(s, "RegimeApuracaoSN"); !v.empty()) {
        bool ok = false;
        n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, v);
      }
    };
    auto codigoUF = [&] { n.Prestador.cUF = dfe::UFToCodigoUF(texto(s, "UF", "SP")); };
    // The provider's dates take "/", "-" or "." between their parts.
    auto dataOptante = [&] { n.DataOptanteSimplesNacional = ini::TextoLivreParaData(texto(s, "DataOptanteSimplesNacional")); };
    auto inicioAtividade = [&] { n.Prestador.DataInicioAtividade = ini::TextoLivreParaData(texto(s, "DataInicioAtividade")); };
    // The address keys ("*") before the country's code and the contact.
    LerNaOrdem(ini, s, t::Prestador(), &n, ctx,
               {"Regime", "OptanteSN", "opSimpNac", "OptanteMEISimei", dataOptante,
                "IncentivadorCultural", regimeApuracao, "CNPJ", "InscricaoMunicipal", "InscricaoEstadual", "NIF",
                "cNaoNIF", "CAEPF", "TipoPessoa", codigoUF, "crc", "crc_estado", "RazaoSocial", "NomeFantasia", "*",
                "CodigoPais", "DDD", "Telefone", "Email", "xSite", "Anexo", "ValorReceitaBruta",
                inicioAtividade});
    // The district goes through the 8-bit code page and is decoded as
    // UTF-8: a name saved as UTF-8 and taken as 8-bit text comes back
    // whole; one whose bytes are no UTF-8 stays as read.
    std::string& bairro = n.Prestador.Endereco.Bairro;
    if (const std::string b8 = dfe::texto::Utf8ParaWin1252(bairro, '\0');
        !b8.empty() && b8.find('\0') == std::string::npos && dfe::texto::Utf8Valido(b8))
      bairro = b8;
  }
  secao("Tomador", t::Tomador(), &n.Tomador);
  secao("Intermediario", t::Intermediario(), &n.Intermediario);
  secao("Transportadora", t::Transportadora(), &n.Transportadora);
  if (secao("ConstrucaoCivil", t::ConstrucaoCivil(), &n.ConstrucaoCivil))
    ini::LerChaves(ini, "ConstrucaoCivil", t::EnderecoObra(), &n.ConstrucaoCivil.Endereco, &ctx);

  if (secao("Servico", t::Servico(), &n))
    FpAOwner.ConfigGeral().ImprimirLocalPrestServ = !dfe::texto::TrimFisc(n.Servico.MunicipioPrestacaoServico).empty();

  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("Deducoes", i, 3);
    const std::string v = texto(s, "ValorDeduzir", "FIM");
    if (v.empty() || v == "FIM") break;
    ini::LerChaves(ini, s, t::Deducao(), &n.Servico.Deducao.New(), &ctx);
  }
  // A numbered family read while its stop key has a value.
  auto familia = [&](const char* base, int largura, const char* parada, t::Tabela tabela, auto& lista) {
    for (int i = 1;; ++i) {
      const std::string s = ini::SecaoNumerada(base, i, largura);
      if (parada ? texto(s, parada).empty() : !ini.SectionExists(s)) break;
      ini::LerChaves(ini, s, tabela, &lista.New(), &ctx);
    }
  };
  familia("Impostos", 3, "Valor", t::Imposto(), n.Servico.Imposto);
  familia("Despesas", 3, "vDesp", t::Despesa(), n.Despesa);
  familia("Genericos", 1, nullptr, t::Generico(), n.Genericos);
  familia("Quartos", 3, "CodigoInternoQuarto", t::Quarto(), n.Quartos);

  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("Itens", i, 3);
    if (!ini.ValueExists(s, "Descricao")) break;
    auto& it = n.Servico.ItemServico.New();
    ini::LerChaves(ini, s, t::Item(), &it, &ctx);
    it.idCnae = texto(s, "idCnae");
    it.CodigoCnae = it.idCnae = texto(s, "CodigoCnae", it.idCnae);
    it.ValorRecebido = ini::TextoParaNumero(texto(s, "ValorRecebido", texto(s, "ValorTotalRecebido")));
    it.ValorTotal = ini::TextoParaNumero(texto(s, "ValorTotal", texto(s, "ValorServicos")));
    it.CodMunPrestacao = texto(s, "CodigoMunicipio", texto(s, "CodMunPrestacao"));
    it.CodigoMunicipio = ini::TextoParaInteiro(it.CodMunPrestacao);
    it.OutrasRetencoes = ini::TextoParaNumero(texto(s, "OutrasRetencoes", texto(s, "ValorOutrasRetencoes")));
    if (const std::string d = ini::SecaoNumerada("Deducoes", i, 3); ini.SectionExists(d))
      ini::LerChaves(ini, d, t::DadosDeducao(), &it.DadosDeducao, &ctx);
  }

  if (secao("Valores", t::Valores(), &n.Servico.Valores)) {
    TValores& v = n.Servico.Valores;
    if (v.ValorTotalNotaFiscal == 0)
      v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
  secao("ValoresNFSe", t::ValoresNFSe(), &n);
  if (secao("CondicaoPagamento", t::CondicaoPagamento(), &n.CondicaoPagamento)) {
    ini::LerChaves(ini, "CondicaoPagamento", t::Vencimento(), &n.CondicaoPagamento, &ctx);
    n.CondicaoPagamento.DataVencimento = DataOuHoje(texto("CondicaoPagamento", "DataVencimento"));
  }
  secao("OrgaoGerador", t::OrgaoGerador(), &n.OrgaoGerador);
  for (int i = 1;; ++i) {
    const std::string s = ini::SecaoNumerada("Parcelas", i, 2);
    if (!ini.ValueExists(s, "Parcela")) break;
    auto& p = n.CondicaoPagamento.Parcelas.New();
    ini::LerChaves(ini, s, t::Parcela(), &p, &ctx);
    p.DataVencimento = DataOuHoje(texto(s, "DataVencimento"));
  }
  secao("ComercioExterior", t::ComercioExterior(), &n.Servico.comExt);
  secao("Evento", t::Evento(), &n.Servico.Evento);
  if (secao("tribFederal", t::TribFederal(), &n.Servico.Valores.tribFed)) {
    TValores& v = n.Servico.Valores;
    bool ok = false;
    v.CSTPis = StrToCSTPis(ok, texto("tribFederal", "CST"));
    v.BaseCalculo = v.tribFed.vBCPisCofins;
    v.AliquotaPis = v.tribFed.pAliqPis;
    v.AliquotaCofins = v.tribFed.pAliqCofins;
    v.tpRetPisCofins = v.tribFed.tpRetPisCofins;
  }
  secao("totTrib", t::TotTrib(), &n.Servico.Valores.totTrib);

  LerINIIBSCBSDPS(ini, n.IBSCBS);
  LerINIIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
  return true;
}

}  // namespace quinvo::nfse
