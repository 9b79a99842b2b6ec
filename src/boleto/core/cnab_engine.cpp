// The CNAB engine's shared values, code tables and readers.
#include "boleto/core/cnab_engine.h"

#include "dfe/text/fiscal_text.h"
#include "platform/base/text.h"

namespace quinvo::boleto::cnab {

std::string Dois(int n) { return text::PadLeft(std::to_string(n), 2, '0'); }
std::string Doc(std::string_view s) { return text::UpperLettersAndDigits(s); }
std::string D6(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyy") : std::string(6, '0'); }
std::string D8(TFiscData d) { return d > 0 ? FormatarDataBoleto(d, "ddmmyyyy") : std::string(8, '0'); }
std::string Ultimos(std::string_view s, size_t n) { return std::string(s.size() > n ? s.substr(s.size() - n) : s); }
std::string Primeiros(std::string_view s, size_t n) { return std::string(s.substr(0, std::min(n, s.size()))); }

bool TFiscTabelaOcorrencias::Serve(const TFiscOcorrenciaCNAB& o, TFiscLayoutRemessa layout) {
  switch (o.Layouts) {
    case TFiscLayoutsCodigo::So240: return layout == TFiscLayoutRemessa::c240;
    case TFiscLayoutsCodigo::So400: return layout == TFiscLayoutRemessa::c400;
    default: return true;
  }
}

TFiscTipoOcorrencia TFiscTabelaOcorrencias::Tipo(int codigo, TFiscLayoutRemessa layout,
                                                 TFiscTipoOcorrencia senao) const {
  for (const auto& o : fLinhas)
    if (o.Codigo == codigo && Serve(o, layout)) return o.Tipo;
  return senao;
}

std::optional<int> TFiscTabelaOcorrencias::Codigo(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const {
  for (const auto& o : fLinhas)
    if (o.Tipo == tipo && Serve(o, layout)) return o.Codigo;
  return std::nullopt;
}

const char* TFiscTabelaOcorrencias::Descricao(int codigo) const {
  for (const auto& o : fLinhas)
    if (o.Codigo == codigo) return o.Descricao;
  return nullptr;
}

const char* TFiscTabelaOcorrencias::Descricao(TFiscTipoOcorrencia tipo, TFiscLayoutRemessa layout) const {
  const auto codigo = Codigo(tipo, layout);
  return codigo ? Descricao(*codigo) : nullptr;
}

const char* Procurar(std::span<const TFiscCodigoTexto> tabela, int codigo) {
  for (const auto& m : tabela)
    if (m.Codigo == codigo) return m.Texto;
  return nullptr;
}

const char* Procurar(std::span<const TFiscSiglaTexto> tabela, std::string_view sigla) {
  for (const auto& m : tabela)
    if (sigla == m.Sigla) return m.Texto;
  return nullptr;
}

std::string Movimento(std::span<const TFiscMovimentoCNAB> tabela, TFiscTipoOcorrencia tipo, std::string_view senao) {
  for (const auto& m : tabela)
    if (m.Tipo == tipo) return m.Codigo;
  return std::string(senao);
}

TFiscRegistroEscrito::TFiscRegistroEscrito(int tamanho, const std::vector<TFiscCampoEscrito>& campos)
    : fTamanho(tamanho) {
  fCampos.reserve(campos.size());
  for (const auto& c : campos) {
    fCampos.push_back({c.Inicio, c.Tamanho, c.Picture, c.Fixo, c.Nome});
    if (!c.Fixo) fFontes.push_back(c.Valor);
  }
}

std::string TFiscRegistroEscrito::Montar(const TFiscContextoRemessa& x) const {
  std::vector<std::string> valores;
  valores.reserve(fFontes.size());
  for (const auto f : fFontes) valores.push_back(f ? f(x) : std::string());
  return MontarRegistroCNAB(fTamanho, fCampos, valores);
}

std::vector<TFiscCampoEscrito> Segmento240(const char* letra, std::initializer_list<TFiscCampoEscrito> resto) {
  using P = TFiscPictureCNAB;
  std::vector<TFiscCampoEscrito> c{{1, 3, P::Numerico, "Banco", [](const TFiscContextoRemessa& x) { return std::to_string(x.Banco); }},
                                   {4, 4, P::Numerico, "0001"},
                                   {8, 1, P::Numerico, "3"},
                                   {9, 5, P::Numerico, "Sequencia", fonte::Sequencia},
                                   {14, 1, P::Texto, letra},
                                   {15, 1, P::Texto, ""},
                                   {16, 2, P::Numerico, "Movimento", fonte::Movimento}};
  c.insert(c.end(), resto);
  return c;
}

namespace fonte {
std::string Sequencia(const C& x) { return std::to_string(x.Sequencia); }
std::string NumeroRemessa(const C& x) { return std::to_string(x.NumeroRemessa); }
std::string NomeCedente(const C& x) { return x.Cedente.Nome; }
std::string CNPJCPFCedente(const C& x) { return Doc(x.Cedente.CNPJCPF); }
std::string Convenio(const C& x) { return x.Cedente.Convenio; }
std::string Agencia(const C& x) { return text::OnlyDigits(x.Cedente.Agencia); }
std::string AgenciaDigito(const C& x) { return x.Cedente.AgenciaDigito; }
std::string Conta(const C& x) { return x.Cedente.Conta; }
std::string ContaDigito(const C& x) { return x.Cedente.ContaDigito; }
std::string DataArquivo6(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "ddmmyy"); }
std::string DataArquivo8(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "ddmmyyyy"); }
std::string HoraArquivo(const C& x) { return FormatDateTimePattern(x.Boleto.Relogio(), "hhnnss"); }
std::string SeuNumero(const C& x) { return x.T().SeuNumero; }
std::string NumeroDocumento(const C& x) { return x.T().NumeroDocumento; }
std::string Vencimento6(const C& x) { return D6(x.T().Vencimento); }
std::string Vencimento8(const C& x) { return D8(x.T().Vencimento); }
std::string DataDocumento6(const C& x) { return D6(x.T().DataDocumento); }
std::string DataDocumento8(const C& x) { return D8(x.T().DataDocumento); }
std::string ValorDocumento(const C& x) { return std::to_string(CentavosPar(x.T().ValorDocumento)); }
std::string ValorDesconto(const C& x) { return std::to_string(CentavosPar(x.T().ValorDesconto)); }
std::string ValorIOF(const C& x) { return std::to_string(CentavosPar(x.T().ValorIOF)); }
std::string ValorAbatimento(const C& x) { return std::to_string(CentavosPar(x.T().ValorAbatimento)); }
std::string Aceite(const C& x) { return x.T().Aceite == TFiscAceiteTitulo::atSim ? "A" : "N"; }
std::string Movimento(const C& x) { return x.Movimento; }
std::string CNPJCPFSacado(const C& x) { return Doc(x.S().CNPJCPF); }
std::string NomeSacado(const C& x) { return x.S().NomeSacado; }
std::string Bairro(const C& x) { return x.S().Bairro; }
std::string CEP(const C& x) { return text::OnlyDigits(x.S().CEP); }
std::string Cidade(const C& x) { return x.S().Cidade; }
std::string UF(const C& x) { return x.S().UF; }
std::string CNPJCPFAvalista(const C& x) { return Doc(x.S().SacadoAvalista.CNPJCPF); }
std::string NomeAvalista(const C& x) { return x.S().SacadoAvalista.NomeAvalista; }
}  // namespace fonte

void NaLinha(size_t numeroLinha, const std::function<void()>& f) {
  try {
    f();
  } catch (const quinvo::Exception& e) {
    throw EFiscBoleto("Linha " + std::to_string(numeroLinha) + ": " + e.what());
  }
}

void LerRegistro(std::span<const TFiscCampoLido> campos, TFiscContextoRetorno& x) {
  for (const auto& c : campos) {
    x.Inicio = static_cast<size_t>(c.Inicio);
    x.Tamanho = static_cast<size_t>(c.Tamanho);
    c.Destino(x, Campo(x.Linha, x.Inicio, x.Tamanho));
  }
}

void LerDetalhes(const std::vector<std::string>& retorno, size_t primeira, size_t fim, int inicioChave,
                 int tamanhoChave, std::span<const TFiscRegistroLido> registros, TFiscContextoRetorno& x) {
  for (size_t i = primeira; i < fim && i < retorno.size(); ++i) {
    const std::string_view linha = retorno[i];
    const std::string_view chave = Campo(linha, static_cast<size_t>(inicioChave), static_cast<size_t>(tamanhoChave));
    for (const auto& r : registros) {
      if (chave != r.Chave) continue;
      if (r.NovoTitulo)
        x.Titulo = &x.Boleto.CriarTituloNaLista();
      else if (!x.Titulo)
        break;
      x.Linha = linha;
      x.NumeroLinha = i + 1;
      LerRegistro(r.Campos, x);
      if (r.Regra) r.Regra(x);
      break;
    }
  }
}

namespace para {
void NossoNumero(TFiscContextoRetorno& x, std::string_view v) {
  NaLinha(x.NumeroLinha, [&] { x.T().SetNossoNumero(std::string(v)); });
}
void Carteira(TFiscContextoRetorno& x, std::string_view v) {
  NaLinha(x.NumeroLinha, [&] { x.T().SetCarteira(std::string(v)); });
}
void Vencimento6(TFiscContextoRetorno& x, std::string_view v) { x.T().SetVencimento(cnab::Data6(v, 1)); }
void Vencimento8(TFiscContextoRetorno& x, std::string_view v) { x.T().SetVencimento(cnab::Data8(v, 1)); }
void ValorDocumento(TFiscContextoRetorno& x, std::string_view) {
  x.T().SetValorDocumento(cnab::Valor(x.Linha, x.Inicio, x.Tamanho, x.NumeroLinha));
}
void MoraJuros(TFiscContextoRetorno& x, std::string_view) {
  x.T().ValorMoraJuros = static_cast<double>(cnab::Valor(x.Linha, x.Inicio, x.Tamanho, x.NumeroLinha)) / kMoedaUnidade;
}
}  // namespace para

// ---- FEBRABAN pieces several layouts read alike -----------------------------

namespace {
using TR = TFiscTipoOcorrencia;
constexpr TFiscOcorrenciaCNAB kLinhasComandosFebraban[] = {
    {2, TR::toRemessaBaixar},
    {3, TR::toRemessaProtestoFinsFalimentares},
    {4, TR::toRemessaConcederAbatimento},
    {5, TR::toRemessaCancelarAbatimento},
    {6, TR::toRemessaAlterarVencimento},
    {7, TR::toRemessaAlterarControleParticipante},
    {8, TR::toRemessaAlterarNumeroControle},
    {9, TR::toRemessaProtestar},
    {18, TR::toRemessaCancelarInstrucaoProtestoBaixa},
    {19, TR::toRemessaCancelarInstrucaoProtesto},
    {22, TR::toRemessaTransfCessaoCreditoIDProd10},
    {23, TR::toRemessaTransferenciaCarteira},
    {24, TR::toRemessaDevTransferenciaCarteira},
    {31, TR::toRemessaOutrasOcorrencias},
    {68, TR::toRemessaAcertarRateioCredito},
    {69, TR::toRemessaCancelarRateioCredito},
};
constexpr TFiscCampoLido kValoresSegmentoU[] = {
    {18, 15, para::MoraJuros},
    {33, 15, para::Valor<&TFiscTitulo::ValorDesconto>},
    {48, 15, para::Valor<&TFiscTitulo::ValorAbatimento>},
    {63, 15, para::Valor<&TFiscTitulo::ValorIOF>},
    {78, 15, para::Valor<&TFiscTitulo::ValorPago>},
    {93, 15, para::Valor<&TFiscTitulo::ValorRecebido>},
    {108, 15, para::Valor<&TFiscTitulo::ValorOutrasDespesas>},
    {123, 15, para::Valor<&TFiscTitulo::ValorOutrosCreditos>},
};
}  // namespace

const TFiscTabelaOcorrencias kComandosFebraban{kLinhasComandosFebraban};

std::span<const TFiscCampoLido> para::ValoresSegmentoU() { return kValoresSegmentoU; }

std::string Movimento(std::span<const TFiscMovimentoLayouts> tabela, TFiscTipoOcorrencia tipo,
                      TFiscLayoutRemessa layout, std::string_view senao) {
  for (const auto& m : tabela)
    if (m.Tipo == tipo) return layout == TFiscLayoutRemessa::c240 ? m.C240 : m.C400;
  return std::string(senao);
}

}  // namespace quinvo::boleto::cnab
