#include "editions/obrelta/contract_listing.h"

#include "platform/base/convert.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"

namespace quinvo::editions::obrelta {

namespace {

constexpr int kLinhas = 50, kColunas = 117;

// The first n characters (letters, not bytes) of a UTF-8 text.
std::string Primeiros(const std::string& s, size_t n) {
  size_t i = 0, letras = 0;
  while (i < s.size() && letras < n) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++letras;
  }
  return s.substr(0, std::min(i, s.size()));
}

class Listagem {
 public:
  explicit Listagem(report::TRDprint& rd) : rd_(rd) {}

  void Cabecalho() {
    rd_.Imp(1, 1, "Listagem de Contratos");
    rd_.LinhaH(2, 1, kColunas);
    const std::pair<int, const char*> titulos[] = {{1, "Prestador"},    {18, "|"},  {23, "Tomador"},     {34, "|"},
                                                   {40, "CPF/CNPJ"},     {51, "|"},  {53, "TP Contrato"}, {63, "|"},
                                                   {65, "Ano"},          {69, "|"},  {70, "Data Início"}, {81, "|"},
                                                   {82, "Data Fim"},     {90, "|"},  {91, "Nº Contrato"}, {109, "|"},
                                                   {110, "R$ Contrato"}};
    for (auto [col, t] : titulos) rd_.Imp(3, col, t);
    rd_.LinhaH(4, 1, kColunas);
    linha_ = 5;
  }

  // The line to write on, on a new page when this one is full.
  int Linha() {
    if (linha_ > kLinhas) {
      rd_.Novapagina();
      Cabecalho();
    }
    return linha_;
  }
  void Avanca(int n = 1) { linha_ += n; }

  // One contract with its lines, from the report line on.
  void ImprimeContrato(const ContratoListado& c) {
    const int l = Linha();
    const std::pair<int, std::string> valores[] = {
        {1, Primeiros(c.razao_social, 18)},
        {18, "|"},
        {19, Primeiros(c.cliente, 16)},
        {34, "|"},
        {35, c.cpf_cnpj},
        {51, "|"},
        {52, c.contrato.tipo},
        {63, "|"},
        {65, std::to_string(c.contrato.ano)},
        {69, "|"},
        {70, convert::FormatDate(c.contrato.inicio)},
        {81, "|"},
        {82, convert::FormatDate(c.contrato.fim)},
        {90, "|"},
        {91, c.contrato.numero},
        {109, "|"},
        {110, report::FormatMask("###,##0.00", c.contrato.valor)}};
    for (const auto& [col, t] : valores) rd_.Imp(l, col, t);
    Avanca(2);
    const int t = Linha();
    const std::pair<int, const char*> titulos[] = {{1, "Dt. Emis. NFSe"}, {16, "|"},  {18, "Nº NFSe"},       {26, "|"},
                                                   {27, "Competencia"},    {38, "|"},  {41, "R$ Total NFSe"}, {53, "|"},
                                                   {55, "R$ Liq. NFSe"},   {66, "|"},  {67, "R$ Retenção"},   {78, "|"},
                                                   {79, "Dt. Vencto Fat"}};
    for (auto [col, s] : titulos) rd_.Imp(t, col, s);
    Avanca();
    for (const Detalhe& d : c.detalhes) {
      if (ui::Application) ui::Application->ProcessMessages();
      const int dl = Linha();
      rd_.Imp(dl, 1, convert::FormatDate(d.emissao));
      rd_.Imp(dl, 17, std::to_string(d.num_nfse));
      rd_.Imp(dl, 27, convert::FormatDate(d.competencia));
      rd_.ImpVal(dl, 53, "###,##0.00", d.valor_total);
      rd_.ImpVal(dl, 66, "###,##0.00", d.valor_liquido);
      rd_.ImpVal(dl, 78, "###,##0.00", d.valor_retencao);
      for (int col : {16, 26, 38, 53, 66, 78}) rd_.Imp(dl, col, "|");
      rd_.Imp(dl, 79, convert::FormatDate(d.vencimento));
      Avanca(2);
      for (auto [prefixo, valor] : {std::pair{"Local Prestação: ", &d.local}, {"Descrição do Serviço: ", &d.servico},
                                    {"Obra: ", &d.obra}, {"Periodo: ", &d.periodo}, {"Medição: ", &d.medicao}}) {
        if (text::Trim(*valor).empty()) continue;
        rd_.Imp(Linha(), 1, prefixo + text::Trim(*valor));
        Avanca();
      }
      rd_.LinhaH(Linha(), 1, kColunas);
      Avanca();
    }
  }

 private:
  report::TRDprint& rd_;
  int linha_ = 5;
};

}  // namespace

std::vector<ContratoListado> LeContratosListados(db::Connection& conn, int ano, int id) {
  auto st = conn.Prepare(
      "SELECT LC.ID, LC.CodEmpresa, LC.CodCliente, LC.TipoContrato, LC.Ano, LC.DataInicio, LC.DataFim, "
      "LC.NumContrato, LC.ValorContrato, CE.RazaoSocial, CC.Nome, CC.CPF_CNPJ FROM LancContratos LC "
      "JOIN CadEmpresas CE ON CE.CodEmpresa = LC.CodEmpresa JOIN CadClientes CC ON CC.CodCliente = LC.CodCliente "
      "WHERE " + std::string(id ? "LC.ID = ?" : "LC.Ano = ?") + " ORDER BY LC.ID");
  st->Bind(0, id ? id : ano);
  st->Execute();
  std::vector<ContratoListado> out;
  std::vector<db::Value> r;
  auto texto = [&](int i) { return text::Trim(r[i].ToText()); };
  while (st->Fetch(r)) {
    ContratoListado c;
    c.contrato = {static_cast<int>(r[0].ToInt64()), static_cast<int>(r[1].ToInt64()), static_cast<int>(r[2].ToInt64()),
                  texto(3), static_cast<int>(r[4].ToInt64()), r[5].ToDate(), r[6].ToDate(), texto(7), r[8].ToDouble()};
    c.razao_social = texto(9);
    c.cliente = texto(10);
    c.cpf_cnpj = texto(11);
    out.push_back(std::move(c));
  }
  for (ContratoListado& c : out) {
    // Pending window messages run before each contract's lines are read.
    if (ui::Application) ui::Application->ProcessMessages();
    auto d = conn.Prepare(
        "SELECT ID, DtEmisNFSe, NumNFSe, Competencia, LocalPrestacao, DescServico, Obra, Periodo, Medicao, "
        "ValorTotalNFse, ValorLiqNFse, ValorRetencao, DtVenctoFat, Status FROM LancDetContratos WHERE CodEmpresa = ? "
        "AND CodCliente = ? AND IDLancContratos = ? AND NumContrato = ? ORDER BY DtEmisNFSe, ID");
    const db::Value p[] = {c.contrato.cod_empresa, c.contrato.cod_cliente, c.contrato.id, c.contrato.numero};
    for (int i = 0; i < 4; ++i) d->Bind(i, p[i]);
    d->Execute();
    while (d->Fetch(r)) {
      Detalhe x;
      x.id = static_cast<int>(r[0].ToInt64());
      x.emissao = r[1].ToDate();
      x.num_nfse = r[2].ToInt64();
      x.competencia = r[3].ToDate();
      x.local = texto(4);
      x.servico = texto(5);
      x.obra = texto(6);
      x.periodo = texto(7);
      x.medicao = texto(8);
      x.valor_total = r[9].ToDouble();
      x.valor_liquido = r[10].ToDouble();
      x.valor_retencao = r[11].ToDouble();
      x.vencimento = r[12].ToDate();
      x.pago = !r[13].IsNull() && r[13].ToInt64() != 0;
      c.detalhes.push_back(std::move(x));
    }
  }
  return out;
}

TotaisListagem Totaliza(const std::vector<ContratoListado>& contratos) {
  long double liq = 0, tot = 0, ret = 0;
  for (const ContratoListado& c : contratos)
    for (const Detalhe& d : c.detalhes) {
      liq += d.valor_liquido;
      tot += d.valor_total;
      ret += d.valor_retencao;
    }
  return {static_cast<double>(liq), static_cast<double>(tot), static_cast<double>(ret)};
}

std::vector<std::string> TextosTotais(const TotaisListagem& t) {
  return {"Total Líquido NFSe: " + report::FormatMask("###,##0.00", t.liquido),
          "Valor Total NFSe: " + report::FormatMask("###,##0.00", t.total),
          "Total Retenções: " + report::FormatMask("###,##0.00", t.retencao)};
}

void ImprimeListagemContratos(report::TRDprint& rd, const std::vector<ContratoListado>& contratos,
                              const std::vector<std::string>& totais, bool somente_selecionado) {
  rd.TamanhoQteLinhas = kLinhas;
  rd.TamanhoQteColunas = kColunas;
  rd.FonteTamanhoPadrao = report::TTamanhoFonte::S12cpp;
  rd.UsaGerenciadorImpr = true;
  rd.OpcoesPreview = {.Preview = true, .PaginaZebrada = false, .Remalina = false};
  rd.Abrir();
  Listagem l(rd);
  l.Cabecalho();
  // All contracts: those without lines are left out, one empty line each.
  for (const ContratoListado& c : contratos) {
    if (!somente_selecionado && ui::Application) ui::Application->ProcessMessages();
    if (!c.detalhes.empty() || somente_selecionado) l.ImprimeContrato(c);
    if (!somente_selecionado) l.Avanca();
  }
  for (const std::string& t : totais) {
    rd.ImpD(l.Linha(), 116, t);
    l.Avanca();
  }
  rd.Fechar();
}

}  // namespace quinvo::editions::obrelta
