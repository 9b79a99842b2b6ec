/*
 * Shows one company at a time in a tabbed window and stores what was typed. The table in Caixas()
 * drives the work: CriaCaixas builds a control for each row, Navegar fills the controls from the
 * database, and Gravar collects their texts for GravaEmpresa. The last row read stays in linha_,
 * which supplies the change stamp and the values that the rules of single boxes put back. The flag
 * carregando_ silences those rules while code fills the boxes. Forms embedded in tabs are made for
 * the company shown and must be remade when it changes.
 */
#include "registries/companies/forms/cad_empresas_form.h"

#include <cstdio>
#include <memory>

#include "core/company/company_settings.h"
#include "core/data/row_stamp.h"
#include "core/data/md.h"
#include "core/forms/module_registry.h"
#include "core/forms/overlay.h"
#include "core/forms/theme.h"
#include "core/forms/title_bar.h"
#include "core/schema/table_def.h"
#include "dfe/services/cep.h"
#include "dfe/validators/validator.h"
#include "platform/base/convert.h"
#include "platform/base/exception.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/os/paths.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "registries/common/form_boxes.h"
#include "registries/common/registry_window.h"
#include "registries/common/sql_rows.h"
#include "registries/companies/data/company_certificate.h"
#include "registries/companies/data/company_store.h"
#include "registries/companies/data/monthly_filing.h"

namespace quinvo::registries {

using namespace quinvo::ui;

namespace {

// A static object, so the form's factory is registered under this name when the program starts. It
// passes no connection, and the constructor then falls back on the shared one.
const core::ModuleRegistration kRegistro{"TCadEmpresasForm1",
                                         [](TComponent* owner) { return new TCadEmpresasForm1(owner); }};

// Names the place of a box. CriaCaixas maps a value to its parent control and keeps a separate
// layout position for it.
enum class Aba { Cabecalho, Dados, Ambiente, NFe, Detalhes, Prefeitura };
// How a box shows its column. This is not the enum of the same name in the store: the IBS and CBS
// rates are plain Taxa here, yet the store rounds them by its own table.
enum class Forma { Texto, Taxa, Inteiro, Senha };

// One box of the form over a CadEmpresas column.
struct Caixa {
  // The control's name and the key of por_nome_. It must be unique and follow the "Edit<n>" or
  // "ComboBox<n>" pattern, because Edit(n) and Combo(n) rebuild it from the number.
  const char* nome;
  Aba aba;
  const char* caption;
  // Goes as it stands into the SELECT of Navegar and is the key under which Gravar hands over the
  // text, so it must be an exact column name.
  const char* coluna;
  Forma forma = Forma::Texto;
  int largura = 140;
  int tamanho = 0;
  bool digitos = false;
  bool maiusculas = true;
  std::vector<const char*> itens = {};  // a combo's items (a combo when not empty)
  // Decides the kind of control by itself, since a combo may start with no items: ComboBox5 has an
  // empty list in the table and gets its items later.
  bool combo = false;
};

const std::vector<const char*> kSimNao = {"SIM", "NÃO"};
const std::vector<const char*> kSimNaoMisto = {"Sim", "Não"};
const std::vector<const char*> kAmbiente = {"1 - PRODUÇÃO", "2 - HOMOLOGAÇÃO"};

std::vector<const char*> RegimesEspeciais() {
  return {"0-NENHUM", "1-MICROEMPRESA MUNICIPAL", "2-ESTIMATIVA", "3-SOCIEDADE DE PROFISSIONAIS",
          "4-COOPERATIVA", "5-MICROEMPRESÁRIO INDIVIDUAL (MEI)",
          "6-MICROEMPRESÁRIO E EMPRESA DE PEQUENO PORTE (ME EPP)", "7-LUCRO REAL", "8-LUCRO PRESUMIDO",
          "9-SIMPLES NACIONAL", "10-IMUNE", "11-EMPRESÁRIO INDIVIDUAL (EIRELI)", "12-EMPRESA DE PEQUENO PORTE (EPP)",
          "13-MICRO EMPRESÁRIO (ME)", "14-OUTROS", "15-MOVIMENTO MENSAL", "16-AUTÔNOMO", "17-ISSQN",
          "18-NOTORIADO REGISTRADOR", "19-FATURAMENTO VARIÁVEL", "20-FIXO", "21-ISENÇÃO",
          "22-EXIGIBILIDADE SUSPENSÃO JUDICIAL", "23-EXIGIBILIDADE SUSPENSÃO ADM"};
}

// The service list of Complementary Law 116/2003: each group, then its
// items numbered from 01.
const std::vector<std::string>& ListaServicos() {
  // Built on the first call and kept, so later calls return the same list.
  static const std::vector<std::string> lista = [] {
    // Entry g - 1 holds the number of items in group g. Group 1 has 8, which gives "1" and then
    // "1.01" to "1.08"; group 2 gives "2" and "2.01". The loop bound of 40 must match the number
    // of entries.
    const int itens[] = {8, 1, 5, 23, 9, 5, 22, 2, 3, 10, 4, 17, 5, 13, 18, 1, 24, 1, 1, 3,
                         1, 1, 1, 1, 4, 1, 1, 1, 1, 1,  1, 1,  1, 1,  1,  1, 1,  1, 1, 1};
    std::vector<std::string> l;
    for (int g = 1; g <= 40; ++g) {
      l.push_back(std::to_string(g));
      for (int i = 1; i <= itens[g - 1]; ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "%d.%02d", g, i);
        l.push_back(b);
      }
    }
    return l;
  }();
  return lista;
}

// The issuer's state registration: empty, digits only, or the word ISENTO.
bool InscricaoEstadualAceita(const std::string& typed) {
  // Blanks around the text are ignored, but the word must be in capitals, which the box's
  // upper-case setting provides. Punctuation is refused: "123.456" fails the digits test.
  const std::string ie = text::Trim(typed);
  if (ie.empty() || ie == "ISENTO") return true;
  return text::AllDigits(ie);
}

// Makes a combo row. It sets the combo flag even for an empty item list and leaves the form as
// plain text, so what is stored is the item text itself.
Caixa C(const char* nome, Aba aba, const char* caption, const char* coluna, std::vector<const char*> itens,
        int largura = 140, bool maiusculas = true) {
  Caixa c{nome, aba, caption, coluna};
  c.itens = std::move(itens);
  c.combo = true;
  c.largura = largura;
  c.maiusculas = maiusculas;
  return c;
}
// Makes an edit row; the item list stays empty and the combo flag false.
Caixa E(const char* nome, Aba aba, const char* caption, const char* coluna, Forma forma = Forma::Texto,
        int largura = 140, int tamanho = 0, bool digitos = false, bool maiusculas = true) {
  return Caixa{nome, aba, caption, coluna, forma, largura, tamanho, digitos, maiusculas};
}

// Every box over a column, in each tab's order.
const std::vector<Caixa>& Caixas() {
  using A = Aba;
  using F = Forma;
  // The order of the rows is the order of the layout and of the columns read by Navegar. A column
  // may appear only once, since the boxes are also indexed by column. A new box also needs its
  // column in the store's kColunas, or special handling there, as CertificadoDigital has;
  // otherwise it would be shown but not written.
  static const std::vector<Caixa> c = {
      E("Edit1", A::Cabecalho, "Nome/Razão Social", "RazaoSocial", F::Texto, 600, 54),
      // Emitente / Dados Cadastrais
      E("Edit2", A::Dados, "Nome de Fantasia", "NomeFantasia", F::Texto, 420, 40),
      // Letters and digits: a CNPJ may carry letters (typed in upper case).
      E("Edit3", A::Dados, "CPF/CNPJ", "CNPJ", F::Texto, 160, 18),
      // Digits, or ISENTO for an issuer without a state registration (the
      // NF-e carries that word as the issuer's registration).
      E("Edit4", A::Dados, "Insc. Est.", "InscEstadual", F::Texto, 140, 18),
      E("Edit5", A::Dados, "Insc. Mun.", "InscMunicipal", F::Texto, 140, 18, true),
      E("Edit6", A::Dados, "CNAE Principal", "CNAE", F::Texto, 140, 18, true),
      E("Edit7", A::Dados, "UF", "UF", F::Texto, 50, 2),
      E("Edit8", A::Dados, "Cód. UF", "CodUF", F::Inteiro, 70, 2, true),
      E("Edit9", A::Dados, "Município", "Municipio", F::Texto, 220, 24),
      E("Edit10", A::Dados, "Código Município", "CodMunicipio", F::Inteiro, 130, 7, true),
      E("Edit11", A::Dados, "Endereço", "Endereco", F::Texto, 420, 54),
      E("Edit12", A::Dados, "Número", "Numero", F::Texto, 90, 8),
      E("Edit13", A::Dados, "Complemento", "Complemento", F::Texto, 200, 24),
      E("Edit14", A::Dados, "Bairro", "Bairro", F::Texto, 200, 24),
      E("Edit15", A::Dados, "CEP", "Cep", F::Texto, 110, 8, true),
      E("Edit16", A::Dados, "DDD", "DDD", F::Texto, 60, 5),
      E("Edit17", A::Dados, "Telefone", "Fone", F::Texto, 120, 10),
      E("Edit18", A::Dados, "DDD 1", "DDD1", F::Texto, 60, 5),
      E("Edit19", A::Dados, "Telefone 1", "Fone1", F::Texto, 120, 10),
      E("Edit24", A::Dados, "Caminho do Logotipo DANFE (JPEG)", "CaminhoLogoDanfe", F::Texto, 520, schema::kLarguraCaminho, false,
        false),
      E("Edit25", A::Dados, "Caminho do Logotipo ORÇAMENTOS e PEDIDOS (JPG/JPEG/PNG)", "CaminhoLogoOrcPed",
        F::Texto, 520, schema::kLarguraCaminho, false, false),
      // Web Service Sefaz / Config. Ambiente
      C("ComboBox1", A::Ambiente, "Série NFe", "SerieNFe", {"00", "1", "2", "3"}, 90),
      C("ComboBox2", A::Ambiente, "Ambiente NFe", "AmbienteNFe", kAmbiente, 160),
      C("ComboBox18", A::Ambiente, "Versão NFe", "VersaoNFe", {"3.1-V300", "4.0-V400"}, 110),
      E("Edit30", A::Ambiente, "% PIS (S)", "AliquotaPIS", F::Taxa, 80),
      E("Edit31", A::Ambiente, "% COFINS (S)", "AliquotaCofins", F::Taxa, 90),
      E("Edit32", A::Ambiente, "% PIS (E)", "AliquotaPISEnt", F::Taxa, 80),
      E("Edit33", A::Ambiente, "% COFINS (E)", "AliquotaCofinsEnt", F::Taxa, 90),
      E("Edit34", A::Ambiente, "% IRPJ", "AliquotaIRPJ", F::Taxa, 80),
      E("Edit35", A::Ambiente, "% CSLL", "AliquotaCSLL", F::Taxa, 80),
      C("ComboBox3", A::Ambiente, "Regime Tributário (CRT)", "RegimeTributario",
        {"1 - SIMPLES NACIONAL", "2 - SIMPLES NACIONAL-EXCESSO REC BRUTA", "3 - REGIME NORMAL"}, 300),
      C("ComboBox20", A::Ambiente, "Tributar Difal no Simples", "TributarDifalSimples", {"1 - SIM", "2 - NÃO"},
        170),
      C("ComboBox4", A::Ambiente, "Tipo de Empresa", "TipoEmpresa", {"1 - INDÚSTRIA", "2 - COMÉRCIO", "3 - SERVIÇO"},
        150),
      C("ComboBox27", A::Ambiente, "Tipo de Créd. SN", "TipoCredSN", {"1 - FIXO", "2 - CFOP"}, 120),
      C("ComboBox5", A::Ambiente, "Lista de Serviços", "ListaServicos", {}, 100),
      C("ComboBox6", A::Ambiente, "Cód. Trib. do ISSQN", "CodTribISSQN",
        {"N - NORMAL", "R - RETIDA", "S - SUBSTITUTA", "I - ISENTA"}, 150),
      E("Edit21", A::Ambiente, "% PIS ISSQN", "AliquotaPISISSQN", F::Taxa, 90),
      E("Edit22", A::Ambiente, "% COFINS ISSQN", "AliquotaCOFINSISSQN", F::Taxa, 110),
      E("Edit23", A::Ambiente, "% ISS", "AliquotaISS", F::Taxa, 80),
      C("ComboBox7", A::Ambiente, "Tributar PIS e Cofins na ST", "TributarPISCofinsST", kSimNao, 180),
      C("ComboBox8", A::Ambiente, "Exibir Tab. CST IPI", "ExibirCSTIPI", kSimNao, 140),
      C("ComboBox9", A::Ambiente, "Exibir Tab. CST PIS/COFINS", "ExibirCSTPISCOFINS", {"SIM", "NÃO", "AUT"}, 150),
      C("ComboBox24", A::Ambiente, "Tributar PIS/Cofins s/ ICMS", "TribPISCOFINSsemICMS", kSimNao, 180),
      C("ComboBox19", A::Ambiente, "Ajuste do Time Zone", "AjusteTimeZone", {"MANUAL", "SISTEMA"}, 140),
      C("ComboBox21", A::Ambiente, "Segurança SSL WS Sefaz", "SegurancaSSL",
        {"0-LT_ALL", "1-LT_SSLV2", "2-LT_SSLV3", "3-LT_TLSV1", "4-LT_TLSV1_1", "5-LT_TLSV1_2", "6-LT_SSHV2"}, 160),
      E("Edit62", A::Ambiente, "Intervalo Tentativas", "IntervaloTentativas", F::Inteiro, 130),
      E("Edit63", A::Ambiente, "Tentativas", "Tentativas", F::Inteiro, 90),
      E("Edit64", A::Ambiente, "TimeOut", "TimeOut", F::Inteiro, 90),
      C("ComboBox16", A::Ambiente, "Aderir à Reforma Tributária", "EmitirNFReformaTrib", kSimNao, 180),
      // Config. NFe (the combos keep their items' case)
      C("ComboBox30", A::NFe, "Modelo Report", "ModeloReport", {"Fortes Report", "Fast Report"}, 150, false),
      C("ComboBox29", A::NFe, "Gerar Danfe em PDF por", "GerarPDFPor", {"DANFeRL", "DANFeFPDF"}, 150, false),
      C("ComboBox25", A::NFe, "Alterar Escala Padrão da Impressão NFe", "AlterarEscalaPadrao", kSimNaoMisto, 260,
        false),
      C("ComboBox26", A::NFe, "Alterar Escala Padrão da Impressão CCe", "AlterarEscalaPadraoCCe", kSimNaoMisto, 260,
        false),
      C("ComboBox31", A::NFe, "Nova Escala p/ Impressão NFe", "NovaEscalaImpNFe",
        {"96 Pixels Padrão", "Escala por Monitor"}, 200, false),
      C("ComboBox32", A::NFe, "Nova Escala p/ Impressão CCe", "NovaEscalaImpCCe",
        {"96 Pixels Padrão", "Escala por Monitor"}, 200, false),
      C("ComboBox10", A::NFe, "Tipo de Danfe", "TipoDanfe", {"Retrato", "Paisagem"}, 120, false),
      C("ComboBox11", A::NFe, "Expandir Logomarca", "ExpandirLogoMarca", kSimNaoMisto, 140, false),
      C("ComboBox12", A::NFe, "Selecionar CFOP que será descrita no cabeçalho da NFe", "SelecionarCFOP",
        kSimNaoMisto, 380, false),
      E("Edit37", A::NFe, "Qtde. de caracteres no Código do Produto", "QtdeCaracCodProduto", F::Inteiro, 280, 0, true),
      E("Edit38", A::NFe, "Qtde. de casas decimais na QUANTIDADE (Máx. 4)", "QtdeCasasDecQTDE", F::Inteiro, 300, 0,
        true),
      E("Edit39", A::NFe, "Qtde. de casas decimais no VALOR UNITÁRIO (Max. 10)", "QtdeCasasDecVLUNIT", F::Inteiro,
        320, 0, true),
      E("Edit58", A::NFe, "Tamanho Fonte Demais Campos (Danfe)", "TMFDemaisCamposDanfe", F::Inteiro, 280, 0, true),
      E("Edit59", A::NFe, "Tamanho Fonte Endereco Remetente (Danfe)", "TMFEnderecoDanfe", F::Inteiro, 300, 0, true),
      E("Edit60", A::NFe, "Tamanho Fonte Informacoes Complementares (Danfe)", "TMFInfComplementaresDanfe", F::Inteiro,
        320, 0, true),
      E("Edit61", A::NFe, "Tamanho Fonte Razão Social Remetente (Danfe)", "TMFRazaoSocialDanfe", F::Inteiro, 300, 0,
        true),
      C("ComboBox28", A::NFe, "Fonte Padrão (Danfe e Carta de Correção)", "FontePadraoDFe",
        {"nfArial", "nfCourierNew", "nfTimesNewRoman"}, 280, false),
      // Config. Detalhes
      C("ComboBox23", A::Detalhes, "Separar XML em Pasta Mensal", "SepararMensal", kSimNao, 200),
      C("ComboBox22", A::Detalhes, "Certificado Digital", "CertificadoDigital",
        {"1-SELEÇÃO AUTOMÁTICA", "2-SELEÇÃO NÃO AUTOMÁTICA"}, 260),
      E("Edit56", A::Detalhes, "Nº Série Certificado", "NumSerieCert", F::Texto, 360, 40, false, false),
      E("Edit57", A::Detalhes, "Senha Certificado", "SenhaCert", F::Senha, 200, 0, false, false),
      E("Edit78", A::Detalhes, "Observação Padrão do Pedido de Compras", "ObservacaoPadraoPedCompra", F::Texto, 700,
        90, false, false),
      // Copying the items of one sale into another: "Sim" refuses the XML
      // import and the stored copy, and leaves the re-use of issued items
      // to the users listed (names separated by ";" or ",").
      C("ComboBox35", A::Detalhes, "Bloquear Cópia de Itens", "BloquearCopiaItens", kSimNaoMisto, 200, false),
      E("Edit79", A::Detalhes, "Usuários que podem Reutilizar Itens", "UsuariosReutilizarItens", F::Texto, 700, 400,
        false, false),
      // "SIM" shows the carriers' B2B box and their CEP page.
      C("ComboBox36", A::Detalhes, "Usar Integração B2B", "UsarIntegracaoB2B", kSimNao, 200),
      // NCMs missing from the IBPT table only warn when a sale leaves its
      // items; the carrier JadLog and its freight quote on the details of
      // quotes, orders and vouchers.
      C("ComboBox37", A::Detalhes, "Aviso IBPT sem Bloqueio", "AvisoIBPTSemBloqueio", kSimNaoMisto, 200, false),
      C("ComboBox38", A::Detalhes, "Cotação de Frete JadLog", "CotacaoFreteJadLog", kSimNaoMisto, 200, false),
      // Web Service Prefeitura
      E("Edit40", A::Prefeitura, "Série RPS", "SerieRPS", F::Texto, 80, 2),
      E("Edit41", A::Prefeitura, "N° RPS", "NumeroRPS", F::Inteiro, 100, 0, true),
      C("ComboBox13", A::Prefeitura, "Ambiente NFSe", "AmbienteNFSe", kAmbiente, 160),
      C("ComboBox14", A::Prefeitura, "ISS Retido pelo Tomador", "ISSRetidoTomador", {"SIM", "NÃO", "PJ"}, 160),
      E("Edit42", A::Prefeitura, "Cód. Serviço", "CodServico", F::Texto, 100, 8),
      E("Edit43", A::Prefeitura, "% Serviço", "AliquotaCodServNFSe", F::Taxa, 90),
      C("ComboBox15", A::Prefeitura, "Cálc. Deduções Federais", "CalcularDeducao", kSimNao, 160),
      E("Edit44", A::Prefeitura, "% PIS", "AliquotaPISNFSe", F::Taxa, 80),
      E("Edit45", A::Prefeitura, "% COFINS", "AliquotaCofinsNFSe", F::Taxa, 80),
      E("Edit46", A::Prefeitura, "% IR", "AliquotaIRNFSe", F::Taxa, 80),
      E("Edit47", A::Prefeitura, "% CSLL", "AliquotaCSLLNFSe", F::Taxa, 80),
      E("Edit48", A::Prefeitura, "% INSS", "AliquotaINSSNFSe", F::Taxa, 80),
      C("ComboBox17", A::Prefeitura, "Regime Especial de Tributação", "RegimeEspecialTributacao", RegimesEspeciais(),
        420),
      E("Edit50", A::Prefeitura, "Cód. Tributação Mun.", "CodTributacaoMun", F::Texto, 160, 16),
      E("Edit51", A::Prefeitura, "Senha Web Service", "SenhaWSPref", F::Senha, 200, 0, false, false),
      E("Edit52", A::Prefeitura, "Usuário Web Service", "UsuarioWSPref", F::Texto, 260, 32, false, false),
      E("Edit53", A::Prefeitura, "Caminho do Logotipo Prefeitura", "CaminhoLogoPref", F::Texto, 480, schema::kLarguraCaminho, false, false),
      E("Edit54", A::Prefeitura, "Nome Prefeitura", "NomePref", F::Texto, 420, 54, false, false),
      E("Edit55", A::Prefeitura, "Caminho Schemas NFSe", "CaminhoSchemasPref", F::Texto, 420, schema::kLarguraCaminho, false, false),
      E("Edit70", A::Prefeitura, "Cód. NBS", "CodigoNBS", F::Texto, 140, 24, false, false),
      E("Edit71", A::Prefeitura, "Cód. NCM", "CodigoNCM", F::Texto, 140, 24, false, false),
      E("Edit72", A::Prefeitura, "Cód. Ind. Operação", "CodigoIndOP", F::Texto, 140, 24, false, false),
      E("Edit73", A::Prefeitura, "CTS IBS/CBS", "CSTIBSCBS", F::Texto, 140, 24, false, false),
      E("Edit74", A::Prefeitura, "CST cClassTrib", "cClassTribIBSCBS", F::Texto, 140, 24, false, false),
      E("Edit75", A::Prefeitura, "IBS UF Alíq. (%)", "AliquotaIBSUF", F::Taxa, 120, 0, false, false),
      E("Edit76", A::Prefeitura, "IBS Mun Alíq. (%)", "AliquotaIBSMun", F::Taxa, 120, 0, false, false),
      E("Edit77", A::Prefeitura, "CBS Alíq. (%)", "AliquotaCBS", F::Taxa, 120, 0, false, false),
  };
  return c;
}

// Municipalities the exit of "Município" knows by name (with or without
// accents); the CEP lookup fills the code of any other.
struct MunicipioConhecido {
  const char* nome;
  int codigo;
};
// Names are compared exactly after trimming, which is why accented towns appear in both spellings.
const MunicipioConhecido kMunicipios[] = {
    {"SAO PAULO", 3550308}, {"SÃO PAULO", 3550308}, {"ARUJA", 3503901},
    {"ARUJÁ", 3503901},     {"MAIRINQUE", 3528403}, {"CAMPINAS", 3509502},
};

// The leading digit of an item is its code: LeRegime finds the item by comparing that character
// with the stored one.
const char* const kTiposRegime[] = {
    "1-CONTRIBUINTE DO SIMPLES NACIONAL (CRT=1 OU 2)  COM OPÇÃO PELO REGIME REGULAR DO IBS E DA CBS",
    "2-CONTRIBUINTE DO REGIME NORMAL (CRT=3) COM OPÇÃO PENDENTE PELO CRT=”1-SIMPLES NACIONAL” SEM REGIME REGULAR DO "
    "IBS E DA CBS",
    "3-CONTRIBUINTE DO REGIME NORMAL (CRT=3) COM OPÇÃO PENDENTE PELO CRT=”2-SIMPLES NACIONAL, EXCESSO SUBLIMITE DE "
    "RECEITA BRUTA” SEM REGIME REGULAR DO IBS E DA CBS",
    "4-CONTRIBUINTE DO REGIME NORMAL (CRT=3) COM OPÇÃO PENDENTE PELO SIMPLES NACIONAL (CRT=1 OU 2), COM REGIME "
    "REGULAR DO IBS E DA CBS",
};

// Uses find, not the index operator, so asking for a column that was not read gives an empty text
// and adds no entry to the row.
std::string Texto(const std::map<std::string, db::Value>& linha, const std::string& coluna) {
  auto it = linha.find(coluna);
  return it == linha.end() ? std::string() : sql::Text(it->second);
}

// Three decimals with a comma, so 0.5 shows as "0,500".
std::string Taxa3(double v) { return number::FixedDecimal(v, 3, ','); }

}  // namespace

// Builds the window and its handlers without reading a company; the data comes in OnShow. A
// connection given by the caller wins over the shared one, which is taken only when MD exists.
TCadEmpresasForm1::TCadEmpresasForm1(TComponent* owner, db::Connection* conn)
    : TForm(owner, "CadEmpresasForm1", "Cadastro da Empresas"),
      conn_(conn ? conn : (MD ? static_cast<db::Connection*>(MD->ZConnection1) : nullptr)) {
  CadEmpresasForm1 = this;
  SetGlobal(CadEmpresasForm1);
  core::TitleBar bar = JanelaRegistro(this, 975, 710, "   Cadastro da Emitente", true);
  PanelBlue = bar.PanelBlue;
  PanelClose = bar.PanelClose;
  PanelMinimize = bar.PanelMinimize;
  auto* corpo = new TPanel(this, "Panel1");
  corpo->SetAlign(alClient);
  corpo->SetBevelOuter(bvNone);
  corpo->SetColor(RGB(249, 249, 249));
  Panel14 = new TPanel(this, "Panel14", corpo);
  Panel14->SetBounds(8, 4, 957, 48);
  Panel14->SetBevelOuter(bvNone);

  auto aba = [this](TPageControl* pc, const char* nome, const char* caption) {
    auto* t = new TTabSheet(this, nome, pc);
    t->SetCaption(caption);
    return t;
  };
  // The page controls are nested: the issuer, Sefaz and FTP tabs hold one of their own, and the
  // tax reform tab holds a fifth inside the Sefaz one. A parent tab must exist before its inner
  // page control.
  PageControl1 = new TPageControl(this, "PageControl1", corpo);
  // Sized for a 1366 x 768 screen: the tallest tab is the XML archive.
  PageControl1->SetBounds(8, 56, 957, 560);
  TabEmitente = aba(PageControl1, "TabSheet1", "Emitente");
  TabWebServiceSefaz = aba(PageControl1, "TabSheet2", "Web Service Sefaz");
  TabPrefeitura = aba(PageControl1, "TabSheet3", "Web Service Prefeitura");
  TabNFSeNacional = aba(PageControl1, "TabSheet4", "Web Service NFSe Padrão Nacional");
  TabFTP = aba(PageControl1, "TabSheet5", "Diretório FTP");
  PageControl3 = new TPageControl(this, "PageControl3", TabEmitente);
  PageControl3->SetAlign(alClient);
  TabDadosCadastrais = aba(PageControl3, "TabSheet6", "Dados Cadastrais");
  TabCNAESecundario = aba(PageControl3, "TabSheet7", "CNAE Secundário");
  TabEnderecosExtras = aba(PageControl3, "TabSheet8", "Endereços Extras");
  PageControl2 = new TPageControl(this, "PageControl2", TabWebServiceSefaz);
  PageControl2->SetAlign(alClient);
  TabConfigAmbiente = aba(PageControl2, "TabSheet9", "Config. Ambiente");
  TabReformaTributaria = aba(PageControl2, "TabSheet10", "Reforma Tributária");
  TabConfigNFe = aba(PageControl2, "TabSheet11", "Config. NFe");
  TabConfigDetalhes = aba(PageControl2, "TabSheet12", "Config. Detalhes");
  PageControl5 = new TPageControl(this, "PageControl5", TabReformaTributaria);
  PageControl5->SetAlign(alClient);
  TabRegimeIBSCBSSN = aba(PageControl5, "TabSheet13", "Regime IBS/CBS Simples Nacional");
  PageControl4 = new TPageControl(this, "PageControl4", TabFTP);
  PageControl4->SetAlign(alClient);
  TabBackupBD = aba(PageControl4, "TabSheet14", "Diretório Backup BD");
  TabXMLNFe = aba(PageControl4, "TabSheet15", "Diretório XML NFe");

  // Comes after the tabs, which are the parents of the boxes, and after Panel14, which holds the
  // company name.
  CriaCaixas();

  auto* bottom = new TPanel(this, "Panel2", corpo);
  bottom->SetBounds(8, 622, 957, 50);
  CaixasFormulario b(this, "LabelBotao");
  BtnVoltar = b.Botao("SpeedButton2", bottom, "Voltar", 8, 8);
  BtnAvancar = b.Botao("SpeedButton3", bottom, "Avançar", 114, 8);
  BtnGravar = b.Botao("SpeedButton4", bottom, "Gravar", 220, 8);
  BtnNovo = b.Botao("SpeedButton5", bottom, "Novo", 326, 8);
  // The CEP lookup: a button with a picture only.
  SpeedButton9 = new TSpeedButton(this, "SpeedButton9", bottom);
  SpeedButton9->SetBounds(432, 8, 40, 32);
  core::FiguraDeBotao(SpeedButton9, "Consultar CEP");

  // Navegar runs even when the list is already at its start. The current company is then read
  // again, which drops unsaved typing and ends an unfinished new company.
  BtnVoltar->OnClick = [this](TObject*) {
    linhas_.Volta("Início do Arquivo...");
    Navegar();
  };
  BtnAvancar->OnClick = [this](TObject*) {
    linhas_.Avanca("Fim do Arquivo...");
    Navegar();
  };
  BtnGravar->OnClick = [this](TObject*) { Gravar(); };
  BtnNovo->OnClick = [this](TObject*) { Novo(); };
  SpeedButton9->OnClick = [this](TObject*) { ConsultaCEPEmpresa(); };
  // PageControl2 and PageControl5 are left out because none of their tabs holds an embedded form
  // to open or close.
  for (TPageControl* pc : {PageControl1, PageControl3, PageControl4})
    pc->OnChange = [this, pc](TObject*) { MudouAba(pc); };
  OnCreate = [this](TObject*) { core::AplicaTemaFormulario(this); };
  OnShow = [this](TObject*) {
    PageControl1->SetActivePage(TabEmitente);
    PageControl3->SetActivePage(TabDadosCadastrais);
    PageControl2->SetActivePage(TabConfigAmbiente);
    PageControl4->SetActivePage(TabBackupBD);
    PageControl5->SetActivePage(TabRegimeIBSCBSSN);
    for (TControl* btn : std::initializer_list<TControl*>{BtnVoltar, BtnAvancar, BtnGravar, BtnNovo, SpeedButton9})
      btn->SetEnabled(true);
    // The order matters: the keys are read first, then the position is set, and Navegar loads the
    // company at that position.
    Recarrega();
    linhas_.Primeiro();
    Navegar();
  };
  OnClose = [this](TObject*, TCloseAction&) { FechaForm(); };
  // Runs last, when the controls and the handlers assigned above are all in place.
  Created();
}

// Makes the controls from the table, places them, attaches the extra buttons some columns need and
// connects the rules between boxes. Besides the table rows it makes boxes for data outside the
// general load, and those are entered into por_nome_ by hand.
void TCadEmpresasForm1::CriaCaixas() {
  CaixasFormulario caixas(this, "LabelEmp");
  std::map<Aba, std::pair<int, int>> pos;
  auto pai = [this](Aba a) -> TWinControl* {
    switch (a) {
      case Aba::Cabecalho: return Panel14;
      case Aba::Dados: return TabDadosCadastrais;
      case Aba::Ambiente: return TabConfigAmbiente;
      case Aba::NFe: return TabConfigNFe;
      case Aba::Detalhes: return TabConfigDetalhes;
      case Aba::Prefeitura: return TabPrefeitura;
    }
    return Panel14;
  };
  // Boxes flow left to right and wrap at the tab's width, leaving room for
  // the buttons beside some of them.
  auto lugar = [&](Aba a, int largura) {
    // The first box of a tab starts at 8, 6. The names are references into the map, so moving x
    // and y here carries over to the next box of the same tab.
    auto& [x, y] = pos.try_emplace(a, 8, 6).first->second;
    // On the registration data tab, boxes of 420, 160, 140 and 140 start at 8, 438, 608 and 758.
    // The next would start at 908 and end at 1048, past 930, so it goes to x 8 on the line at y
    // 52.
    if (x + largura > 930) {
      x = 8;
      y += 46;
    }
    std::pair<int, int> at{x, y};
    x += largura + 10;
    return at;
  };
  for (const Caixa& c : Caixas()) {
    TWinControl* parent = pai(c.aba);
    std::string col = c.coluna;
    // These two have a "..." button beside them. Its 40 pixels are asked for together with the
    // box, so the pair cannot be split over two lines.
    bool reticencias = col == "TipoCredSN" || col == "ExibirCSTPISCOFINS";
    auto [x, y] = lugar(c.aba, c.largura + (reticencias ? 40 : 0));
    TWinControl* box;
    if (c.combo) {
      auto* cb = caixas.Combo(c.nome, parent, c.caption, x, y, c.largura, {}, c.maiusculas);
      for (const char* i : c.itens) cb->Items().Add(i);
      box = cb;
    } else {
      // The size, the digits-only setting and the password mask apply to edits alone; the combo
      // branch ignores those fields.
      auto* e = caixas.Edit(c.nome, parent, c.caption, x, y, c.largura, c.tamanho, c.maiusculas);
      if (c.digitos) e->SetNumbersOnly(true);
      if (c.forma == Forma::Senha) e->SetPasswordChar(L'*');
      box = e;
    }
    // The same control is indexed by name, for the rules and for Edit(n) and Combo(n), and by
    // column, for Novo.
    por_nome_[c.nome] = box;
    por_coluna_[c.coluna] = box;
    // The caption was made just before its box.
    rotulos_[box] = dynamic_cast<TLabel*>(Components(ComponentCount() - 2));
    // The extra buttons are made after the caption has been looked up. That lookup takes the last
    // component but one, so a control created earlier would shift it to the wrong one.
    if (col == "TipoCredSN") {
      SpeedButtonCredSN = caixas.Botao("SpeedButton11", parent, "...", x + c.largura + 2, y + 14, 34);
      SpeedButtonCredSN->OnClick = [this](TObject*) { CredSNClick(); };
    } else if (col == "ExibirCSTPISCOFINS") {
      SpeedButton10 = caixas.Botao("SpeedButton10", parent, "...", x + c.largura + 2, y + 14, 34);
      SpeedButton10->OnClick = [this](TObject*) { CSTAutomaticaClick(); };
    } else if (col == "SepararMensal") {
      SpeedButton1 = caixas.Botao("SpeedButton1", parent, "Ajustar XML nas pastas", x + c.largura + 10, y + 10, 180);
      SpeedButton1->OnClick = [this](TObject*) { AjustaXML(); };
      // Called only to move the position past the button; the result is not used. The box at 8 is
      // 200 wide, the button runs from 218 to 398, and the next box starts at 418.
      lugar(c.aba, 190);
    } else if (col == "NumSerieCert") {
      SpeedButtonCertificado = caixas.Botao("SpeedButton12", parent, "...", x + c.largura + 2, y + 14, 34);
      SpeedButtonCertificado->SetHint("Selecionar o arquivo do certificado digital A1 (PFX)");
      SpeedButtonCertificado->OnClick = [this](TObject*) { EscolheCertificado(); };
      // Moves the position past the "..." button so that the next box does not cover it.
      lugar(c.aba, 40);
    } else if (col == "CaminhoLogoDanfe" || col == "CaminhoLogoOrcPed" || col == "CaminhoLogoPref") {
      // The three logo columns share this branch; the column picks the button's name and the
      // member that keeps it.
      auto* btn = caixas.Botao(col == "CaminhoLogoDanfe"   ? "SpeedButton6"
                               : col == "CaminhoLogoOrcPed" ? "SpeedButton7"
                                                            : "SpeedButton8",
                               parent, "...", x + c.largura + 2, y + 14, 34);
      // The cast needs no check because the three logo rows are edits in the table. The handler
      // keeps the pointer, so each button fills its own box.
      auto* destino = static_cast<TEdit*>(box);
      btn->OnClick = [this, destino](TObject*) { EscolheLogo(destino); };
      (col == "CaminhoLogoDanfe" ? SpeedButtonLogoDanfe
       : col == "CaminhoLogoOrcPed" ? SpeedButtonLogoOrcPed
                                    : SpeedButtonLogoPref) = btn;
      lugar(c.aba, 40);
    } else if (col == "Fone1") {
      // The check box has no caption above it, so it takes a place of its own in the flow and sits
      // 18 pixels lower, in line with the boxes.
      auto [cx, cy] = lugar(c.aba, 200);
      CheckBox1 = new TCheckBox(this, "CheckBox1", parent);
      CheckBox1->SetBounds(cx, cy + 18, 200, 20);
      CheckBox1->SetCaption("Emitente Padrão");
    } else if (col == "TimeOut") {
      // A width of 900 fits only at the start of a line, since 8 + 900 stays within 930. The group
      // therefore has a line to itself, and the box after it wraps again.
      auto [gx, gy] = lugar(c.aba, 900);
      auto* grupo = new TGroupBox(this, "GroupBox1", parent);
      grupo->SetBounds(gx, gy, 900, 44);
      grupo->SetCaption("Autorização para obter o XML");
      CheckBox2 = new TCheckBox(this, "CheckBox2", grupo);
      CheckBox2->SetBounds(8, 18, 330, 20);
      CheckBox2->SetCaption("Autorizo a minha contabilidade obter o XML na Sefaz");
      auto* rotulo = caixas.Rotulo(grupo, "CPF/CNPJ da contabilidade (Apenas números)", 346, 20, 270);
      auto* e = new TEdit(this, "Edit65", grupo);
      e->SetBounds(620, 16, 200, 22);
      e->SetNumbersOnly(true);
      e->SetMaxLength(16);
      // This box has no row in Caixas(), so it is entered here for Edit(65) and Habilita to find
      // it and its caption.
      por_nome_["Edit65"] = e;
      rotulos_[e] = rotulo;
      // The box follows the tick, which starts off.
      Habilita(e, false);
    }
  }
  // "Cálc. Deduções Federais" is not shown, nor its caption.
  {
    // Hidden but still alive: Navegar reads its text to decide about the deduction rates, and
    // Gravar sends the text back with the other boxes.
    auto* deducoes = static_cast<TComboBox*>(por_nome_["ComboBox15"]);
    deducoes->SetVisible(false);
    if (auto r = rotulos_.find(deducoes); r != rotulos_.end() && r->second) r->second->SetVisible(false);
  }
  // The service list is made of strings built at run time, while the table holds literals, so the
  // items are added here.
  for (const auto& s : ListaServicos()) Combo(5)->Items().Add(s);

  // The IBS/CBS regime of a Simples Nacional company.
  auto* m = caixas.Combo("ComboBox33", TabRegimeIBSCBSSN, "Modalidade", 8, 8, 140, {"D-DAS", "R-REGULAR"});
  // These controls belong to the regime record read by LeRegime, not to a CadEmpresas column. They
  // go into por_nome_ only, so the loops over the table leave them alone.
  auto* t = caixas.Combo("ComboBox34", TabRegimeIBSCBSSN, "Tipo Regime IBS/CBS", 8, 54, 920, {}, true);
  for (const char* i : kTiposRegime) t->Items().Add(i);
  por_nome_["ComboBox33"] = m;
  por_nome_["ComboBox34"] = t;
  por_nome_["Edit20"] = caixas.Edit("Edit20", TabRegimeIBSCBSSN, "Alíquotas Efetivas IBS", 8, 100, 160, 0);
  por_nome_["Edit26"] = caixas.Edit("Edit26", TabRegimeIBSCBSSN, "Alíquotas Efetivas CBS", 178, 100, 160, 0);

  // The DANFE settings only the Fortes layout uses.
  for (const char* n : {"ComboBox28", "ComboBox12", "Edit37", "Edit38", "Edit39", "Edit58", "Edit59", "Edit60",
                        "Edit61"})
    so_fortes_.push_back(por_nome_[n]);

  // Rules of single controls: they act only when the user operates them.
  auto regra = [this](const char* nome, std::function<void()> f) {
    // A name missing from the map throws here, so a wrong entry shows as soon as the form is
    // built.
    auto* c = por_nome_.at(nome);
    // Takes its own copy of the rule, because the handler outlives this function. The flag is
    // tested when the event comes, not now.
    auto handler = [this, f](TObject*) {
      if (!carregando_) f();
    };
    if (auto* cb = dynamic_cast<TComboBox*>(c)) cb->OnChange = handler;
    else if (auto* e = dynamic_cast<TEdit*>(c)) e->OnChange = handler;
  };
  regra("ComboBox3", [this] { MudouRegime(); });
  regra("ComboBox9", [this] {
    std::string t = Combo(9)->Text();
    // Leaving AUT forgets the chosen CST. An empty text keeps it, although the button is hidden in
    // both cases.
    if (t != "AUT" && !t.empty()) cst_auto_ = 0;
    SpeedButton10->SetVisible(t == "AUT");
  });
  regra("ComboBox18", [this] {
    // Only the start of the text is compared, so "3.1-V300" matches "3.1". The user may still pick
    // another SSL item afterwards.
    std::string t = Combo(18)->Text();
    if (t.rfind("3.1", 0) == 0) Combo(21)->SetText("2-LT_SSLV3");
    else if (t.rfind("4.0", 0) == 0) Combo(21)->SetText("0-LT_ALL");
  });
  regra("ComboBox22", [this] { MudouCertificado(); });
  regra("ComboBox23", [this] { SpeedButton1->SetEnabled(Combo(23)->Text() == "SIM"); });
  regra("ComboBox30", [this] { AjustaCamposModeloReport(); });
  regra("ComboBox33", [this] { MudouModalidade(); });
  CheckBox2->OnClick = [this](TObject*) {
    // The same guard as in the rules above, which this handler does not pass through.
    if (carregando_) return;
    Habilita(Edit(65), CheckBox2->Checked());
    // Ticking brings back the number from the row last read; unticking empties the box.
    Edit(65)->SetText(CheckBox2->Checked() ? Texto(linha_, "CPFCNPJCont") : std::string());
  };
  Edit(7)->OnExit = [this](TObject*) {
    // Only SP is known here; for another state the code box keeps its text until it is typed or
    // filled by the CEP lookup.
    if (Edit(7)->Text() == "SP") Edit(8)->SetText("35");
  };
  Edit(9)->OnExit = [this](TObject*) { SaiuMunicipio(); };
}

// Finds an edit by the number in its name. The result is null when there is no such box or it is
// not an edit. The callers here use it unchecked, so the numbers they pass must exist.
TEdit* TCadEmpresasForm1::Edit(int n) const {
  auto it = por_nome_.find("Edit" + std::to_string(n));
  return it == por_nome_.end() ? nullptr : dynamic_cast<TEdit*>(it->second);
}

// The same lookup for combos.
TComboBox* TCadEmpresasForm1::Combo(int n) const {
  auto it = por_nome_.find("ComboBox" + std::to_string(n));
  return it == por_nome_.end() ? nullptr : dynamic_cast<TComboBox*>(it->second);
}

TWinControl* TCadEmpresasForm1::CaixaDaColuna(const std::string& coluna) const {
  auto it = por_coluna_.find(coluna);
  return it == por_coluna_.end() ? nullptr : it->second;
}

// Reads only the keys, in code order; the company itself is read by Navegar when it is shown.
void TCadEmpresasForm1::Recarrega(int manter) {
  std::vector<int> chaves;
  for (const auto& row : sql::All(*conn_, "SELECT CodEmpresa FROM CadEmpresas ORDER BY CodEmpresa"))
    chaves.push_back(sql::Int(row[0]));
  linhas_.Carrega(std::move(chaves), manter);
}

// Loads the current company of the list into the boxes and brings the dependent controls into line
// with it. The rules are silent during the load, so their effects on enabling, clearing and
// visibility are applied here directly.
void TCadEmpresasForm1::Navegar() {
  novo_ = false;
  // A current key of 0 means an empty list; the boxes then stay as they are.
  if (linhas_.Atual() == 0) return;
  cod_atual_ = linhas_.Atual();
  std::vector<std::string> colunas;
  for (const Caixa& c : Caixas()) colunas.push_back(c.coluna);
  // Columns without a row in the table: the default tick, the automatic CST, the accountant's
  // number and the change stamp that Gravar hands back.
  for (const char* c : {"Padrao", "CSTPISCOFINS", "CPFCNPJCont", "VersaoRegistro"}) colunas.push_back(c);
  std::string lista;
  // The names are joined in the order of colunas, because the values of the result are matched to
  // them by position below.
  for (const auto& c : colunas) lista += (lista.empty() ? "" : ", ") + c;
  auto r = sql::First(*conn_, "SELECT " + lista + " FROM CadEmpresas WHERE CodEmpresa = ?", {cod_atual_});
  // Without a row for the key, both the boxes and linha_ keep what they held.
  if (!r) return;
  linha_.clear();
  for (std::size_t i = 0; i < colunas.size(); ++i) linha_[colunas[i]] = (*r)[i];

  carregando_ = true;
  // Clears the flag on each way out of the function, also when a conversion throws. A flag left on
  // would keep the rules silent from then on.
  struct Fim {
    bool& b;
    ~Fim() { b = false; }
  } fim{carregando_};
  for (const Caixa& c : Caixas()) {
    const db::Value& v = linha_[c.coluna];
    std::string texto;
    switch (c.forma) {
      case Forma::Texto: texto = sql::Text(v); break;
      // A rate without a value shows as zero, while an integer without one shows as an empty box.
      case Forma::Taxa: texto = Taxa2(v.IsNull() ? 0.0 : v.ToDouble()); break;
      case Forma::Inteiro: texto = v.IsNull() ? std::string() : std::to_string(v.ToInt64()); break;
      case Forma::Senha: texto = AbreSenhaEmpresa(sql::Text(v)); break;
    }
    std::string col = c.coluna;
    // False and NULL both show as "2 - NÃO", so the next store writes an explicit false.
    if (col == "TributarDifalSimples") texto = !v.IsNull() && v.ToBool() ? "1 - SIM" : "2 - NÃO";
    if (col == "CertificadoDigital") {
      // The column keeps 1 or 2, and the combo needs the full item text. Another number shows as
      // blank, which the store then leaves unwritten.
      int modo = v.IsNull() ? 0 : static_cast<int>(v.ToInt64());
      texto = modo == 1 ? "1-SELEÇÃO AUTOMÁTICA" : modo == 2 ? "2-SELEÇÃO NÃO AUTOMÁTICA" : "";
    }
    if (auto* cb = dynamic_cast<TComboBox*>(por_nome_[c.nome])) cb->SetText(texto);
    else static_cast<TEdit*>(por_nome_[c.nome])->SetText(texto);
  }
  // Only an exact "S" ticks the box; Gravar writes "S" or "N" back.
  CheckBox1->SetChecked(Texto(linha_, "Padrao") == "S");
  // The serial and password show only with automatic selection.
  bool automatico = Combo(22)->Text().rfind("1", 0) == 0;
  // Empties the boxes only. The row in linha_ keeps its values, and MudouCertificado uses them if
  // the user goes back to automatic selection.
  if (!automatico) {
    Edit(56)->SetText("");
    Edit(57)->SetText("");
  }
  Habilita(Edit(56), automatico);
  Habilita(Edit(57), automatico);
  // The document is fixed once a company is stored; Novo opens the box again.
  Edit(3)->SetEnabled(false);
  // Empty or unreadable text gives 0, which stands for no automatic CST.
  cst_auto_ = static_cast<int>(convert::TryParseInteger(Texto(linha_, "CSTPISCOFINS")).value_or(0));
  bool deducoes = Combo(15)->Text() == "SIM";
  // Boxes 44 to 48 are the service rates for PIS, COFINS, IR, CSLL and INSS. They are usable only
  // when the hidden deductions combo says "SIM".
  for (int n = 44; n <= 48; ++n) {
    if (!deducoes) Edit(n)->SetText("");
    Edit(n)->SetEnabled(deducoes);
  }
  SpeedButton10->SetVisible(Combo(9)->Text() == "AUT");
  // The item's first character is the regime code: "3 - REGIME NORMAL" gives "3". An empty combo
  // gives an empty text, which counts as not Simples.
  std::string crt = Combo(3)->Text().substr(0, 1);
  if (crt != "1" && crt != "2") {
    Combo(20)->SetText("2 - NÃO");
    Combo(20)->SetEnabled(false);
  } else {
    Combo(20)->SetEnabled(true);
  }
  // A regime change on the company shown before disabled the credit type.
  Combo(27)->SetEnabled(crt == "1" || crt == "2");
  // The accountant's CPF/CNPJ shown under the tick is this company's.
  if (CheckBox2->Checked()) Edit(65)->SetText(Texto(linha_, "CPFCNPJCont"));
  Combo(23)->SetEnabled(true);
  SpeedButton1->SetEnabled(Combo(23)->Text() == "SIM");
  // Comes after cod_atual_ and novo_ are set, because the embedded forms are made from them.
  SegueEmpresa();
  LeRegime();
  // Called directly, since the rule of the report combo does nothing during the load.
  AjustaCamposModeloReport();
}

// Shows the IBS/CBS regime record of the current company. The modality is stored as one letter and
// the type as a digit, and both are turned back into the combos' item texts.
void TCadEmpresasForm1::LeRegime() {
  auto g = LeRegimeIBSCBSSN(*conn_, cod_atual_);
  auto* m = Combo(33);
  auto* t = Combo(34);
  // Without a record the combos are blank and the rates show zero; the enabled state of the rate
  // boxes is left as it was.
  if (!g) {
    m->SetText("");
    t->SetText("");
    Edit(20)->SetText(Taxa2(0));
    Edit(26)->SetText(Taxa2(0));
    return;
  }
  m->SetText(g->Modalidade == "D" ? "D-DAS" : g->Modalidade == "R" ? "R-REGULAR" : "");
  // Cleared first, so that a type matching none of the items does not leave the text of the
  // company shown before.
  t->SetText("");
  for (const char* i : kTiposRegime)
    if (!g->TipoRegime.empty() && i[0] == g->TipoRegime[0]) t->SetText(i);
  // The rates can be edited only under D-DAS, where they show three decimals. Without a modality
  // they use the format of the other rates, and under R-REGULAR they are blank.
  bool das = m->Text() == "D-DAS";
  Edit(20)->SetText(das ? Taxa3(g->AliqEfetivaIBS) : m->Text().empty() ? Taxa2(g->AliqEfetivaIBS) : "");
  Edit(26)->SetText(das ? Taxa3(g->AliqEfetivaCBS) : m->Text().empty() ? Taxa2(g->AliqEfetivaCBS) : "");
  Edit(20)->SetEnabled(das);
  Edit(26)->SetEnabled(das);
}

// Reacts to a change of tax regime by the user. Codes 1 and 2 open the Difal and credit type
// combos; another code closes both, sets Difal to "2 - NÃO" and empties the credit type. Navegar,
// by contrast, leaves the credit type's text alone and only disables it.
void TCadEmpresasForm1::MudouRegime() {
  std::string crt = Combo(3)->Text().substr(0, 1);
  bool simples = crt == "1" || crt == "2";
  if (!simples) {
    Combo(20)->SetText("2 - NÃO");
    Combo(27)->SetText("");
  }
  Combo(20)->SetEnabled(simples);
  Combo(27)->SetEnabled(simples);
}

// Reacts to the certificate mode. Going back to automatic selection restores serial and password
// from the row last read, not what was typed before the change. That is why Gravar refreshes those
// columns of linha_. A blank or other text changes nothing.
void TCadEmpresasForm1::MudouCertificado() {
  std::string modo = Combo(22)->Text();
  if (modo.rfind("1", 0) == 0) {
    Edit(56)->SetText(Texto(linha_, "NumSerieCert"));
    Edit(57)->SetText(AbreSenhaEmpresa(Texto(linha_, "SenhaCert")));
    Habilita(Edit(56), true);
    Habilita(Edit(57), true);
  } else if (modo.rfind("2", 0) == 0) {
    Edit(56)->SetText("");
    Edit(57)->SetText("");
    Habilita(Edit(56), false);
    Habilita(Edit(57), false);
  }
}

// Reacts to the IBS/CBS modality. Choosing D-DAS reads the record again, so the boxes show the
// stored rates, or "0,000" when there is no record. R-REGULAR empties and closes them.
void TCadEmpresasForm1::MudouModalidade() {
  std::string m = Combo(33)->Text();
  if (m == "D-DAS") {
    auto g = LeRegimeIBSCBSSN(*conn_, cod_atual_);
    Edit(20)->SetText(Taxa3(g ? g->AliqEfetivaIBS : 0.0));
    Edit(26)->SetText(Taxa3(g ? g->AliqEfetivaCBS : 0.0));
    Edit(20)->SetEnabled(true);
    Edit(26)->SetEnabled(true);
  } else if (m == "R-REGULAR") {
    Edit(20)->SetText("");
    Edit(26)->SetText("");
    Edit(20)->SetEnabled(false);
    Edit(26)->SetEnabled(false);
  }
}

// Opens the boxes in so_fortes_ for "Fortes Report" and closes them for another text, a blank one
// included. Their texts stay and are still stored.
void TCadEmpresasForm1::AjustaCamposModeloReport() {
  bool fortes = Combo(30)->Text() == "Fortes Report";
  for (TControl* c : so_fortes_) Habilita(c, fortes);
}

// Enables a control together with its caption. A control without a known caption is accepted,
// since the map entry may be absent or null.
void TCadEmpresasForm1::Habilita(TControl* caixa, bool sim) {
  caixa->SetEnabled(sim);
  if (auto it = rotulos_.find(caixa); it != rotulos_.end() && it->second) it->second->SetEnabled(sim);
}

// Stores what the window shows. The checks run first; then the company is stored, then the regime
// when its tab is open, and finally the list and linha_ are brought up to date. On a refusal the
// method returns with novo_ and cod_atual_ unchanged, so the user can correct and try again.
void TCadEmpresasForm1::Gravar() {
  if (PageControl1->ActivePage() == TabNFSeNacional) {
    // Only the national settings; a company not stored yet has none.
    if (!nacional_ || novo_ || !nacional_->Grava()) return;
    core::TToastMsg::GravacaoSucesso();
    return;
  }
  // The store refuses the same case; checking here spares the collection of the boxes.
  if (text::Trim(Edit(1)->Text()).empty() || text::Trim(Edit(3)->Text()).empty()) {
    ShowMessage("É necessário preencher a RAZÃO SOCIAL e CNPJ!");
    return;
  }
  // The document of a new company (the only time the box is typed) must
  // pass its check digits, numeric or alphanumeric.
  if (novo_ && !dfe::FiscValidador::ValidarCNPJouCPF(Edit(3)->Text()).empty()) {
    ShowMessage("CPF/CNPJ inválido!");
    if (Edit(3)->CanFocus()) Edit(3)->SetFocus();
    return;
  }
  if (!InscricaoEstadualAceita(Edit(4)->Text())) {
    ShowMessage("A Insc. Est. deve conter apenas números ou a palavra ISENTO!");
    if (Edit(4)->CanFocus()) Edit(4)->SetFocus();
    return;
  }
  CamposEmpresa campos;
  // Takes the texts of all rows of the table, including hidden and disabled boxes, so what a rule
  // emptied or set is stored too.
  for (const Caixa& c : Caixas()) campos[c.coluna] = por_nome_[c.nome]->GetText();
  campos["Padrao"] = CheckBox1->Checked() ? "S" : "N";
  // A CST of 0 is sent as "0", which the store writes as an empty text.
  campos["CSTPISCOFINS"] = std::to_string(cst_auto_);
  int cod = 0;
  try {
    // Stays without a value for a new company, which has no earlier state to compare.
    std::optional<int64_t> carregada;
    if (!novo_) {
      const db::Value& v = linha_["VersaoRegistro"];
      // A row that has no stamp yet passes 0, so an existing company still hands over a stamp.
      carregada = v.IsNull() ? 0 : v.ToInt64();
    }
    EmpresaGravada gravada = GravaEmpresa(*conn_, novo_ ? 0 : cod_atual_, campos, carregada);
    cod = gravada.CodEmpresa;
    // Keeps the stamp of this store. Without it, a second store of the same company would look
    // like a change made by another station.
    linha_["VersaoRegistro"] = gravada.Versao;
  } catch (const EmpresaRecusada& e) {
    ShowMessage(e.Message());
    return;
  } catch (const core::RegistroAlterado& e) {
    // Nothing was stored; the boxes keep what was typed unless the user
    // loads the company again.
    if (core::RecarregarAposRecusa(e)) {
      // Reads the list again before Navegar, because the refused company may have been deleted
      // elsewhere.
      Recarrega(cod_atual_);
      Navegar();
    }
    return;
  }
  // Remembered here because novo_ is cleared below, before the embedded forms are remade.
  const bool era_nova = novo_;
  cod_atual_ = cod;
  // The regime is stored only while its tab is open, and after the company, because it needs the
  // final code. LeRegime then shows it as stored.
  if (PageControl1->ActivePage() == TabWebServiceSefaz && PageControl2->ActivePage() == TabReformaTributaria) {
    GravaRegimeIBSCBSSN(*conn_, cod, Combo(33)->Text(), Combo(34)->Text(), Edit(20)->Text(), Edit(26)->Text());
    LeRegime();
  }
  // The keys are read again so that a new company joins the list, and the position is moved to it.
  Recarrega(cod);
  linhas_.Localiza(cod);
  // The row as stored is what the certificate rule fills from.
  auto r = sql::First(*conn_, "SELECT NumSerieCert, SenhaCert, CPFCNPJCont FROM CadEmpresas WHERE CodEmpresa = ?",
                      {cod});
  if (r) {
    linha_["NumSerieCert"] = (*r)[0];
    linha_["SenhaCert"] = (*r)[1];
    linha_["CPFCNPJCont"] = (*r)[2];
  }
  Edit(3)->SetEnabled(false);
  // Cleared before the embedded forms are remade; otherwise AbreSubformularios would still give
  // them code 0.
  novo_ = false;
  // The secondary CNAE codes typed next act on the company just created.
  if (era_nova) SegueEmpresa();
  core::TToastMsg::GravacaoSucesso();
}

// Prepares the boxes for a new company without writing anything; the row is made by Gravar.
// cod_atual_ keeps the company shown before, so novo_ is what tells the two cases apart.
void TCadEmpresasForm1::Novo() {
  novo_ = true;
  // Keeps the rules from reacting while the boxes are emptied.
  carregando_ = true;
  for (const std::string& coluna : ColunasLimpasNovaEmpresa()) {
    auto it = por_coluna_.find(coluna);
    // Padrao has no box of its own and is passed over here; its check box is cleared below.
    if (it == por_coluna_.end()) continue;
    if (auto* cb = dynamic_cast<TComboBox*>(it->second)) cb->SetText("");
    else static_cast<TEdit*>(it->second)->SetText("");
  }
  carregando_ = false;
  CheckBox1->SetChecked(false);
  Edit(3)->SetEnabled(true);
  if (PageControl1->ActivePage() != TabEmitente) {
    PageControl1->SetActivePage(TabEmitente);
    // Both branches remake the embedded forms, now with code 0. After a tab change the whole
    // MudouAba is needed, because it also closes the forms of the tab left behind.
    MudouAba(PageControl1);
  } else {
    SegueEmpresa();  // the company's rows are read-only until its first store
  }
  Edit(1)->SetFocus();
}

// Destroys the embedded forms. Deleting a null pointer does nothing, and the pointers are set to
// null afterwards so that a second call, or SegueEmpresa, does not delete them again.
void TCadEmpresasForm1::FechaForm() {
  delete nacional_;
  delete cnae_;
  delete enderecos_;
  delete arquivo_xml_;
  arquivo_xml_ = nullptr;
  delete arquivo_bkp_;
  arquivo_bkp_ = nullptr;
  nacional_ = nullptr;
  cnae_ = nullptr;
  enderecos_ = nullptr;
}

// Puts a form inside a tab, centred across it and 5 pixels from the top: a form 900 wide in a tab
// 950 wide starts at 25. The parent is set before the size and Show, so the position counts within
// the tab.
void TCadEmpresasForm1::Embute(TForm* form, TTabSheet* aba) {
  form->SetParent(aba);
  form->SetBounds(aba->Width() / 2 - form->Width() / 2, 5, form->Width(), form->Height());
  form->Show();
}

// Runs after a tab change: closes the embedded forms and opens those of the tab now active. Here
// the extra addresses are closed as well, unlike in SegueEmpresa.
void TCadEmpresasForm1::MudouAba(TPageControl* origem) {
  FechaForm();
  if (origem == PageControl1) {
    for (TControl* btn : std::initializer_list<TControl*>{BtnVoltar, BtnAvancar, BtnGravar, BtnNovo, SpeedButton9})
      btn->SetEnabled(true);
    // Changing a main tab puts the Sefaz tab back on its first page, so the reform page has to be
    // chosen again before Gravar stores the regime.
    PageControl2->SetActivePage(TabConfigAmbiente);
  }
  AbreSubformularios(false);
}

// The embedded forms keyed by the company are made again on the company now
// shown (a new one not stored yet: none, read-only); the extra addresses are
// one record for every company and keep what was typed.
void TCadEmpresasForm1::SegueEmpresa() {
  delete nacional_;
  nacional_ = nullptr;
  delete cnae_;
  cnae_ = nullptr;
  delete arquivo_xml_;
  arquivo_xml_ = nullptr;
  delete arquivo_bkp_;
  arquivo_bkp_ = nullptr;
  AbreSubformularios(true);
}

// Makes the embedded forms that belong to the active tabs. The caller must have deleted the old
// ones, since most of the pointers are overwritten without a check. da_carga tells the national
// form whether a company load or a tab change opened it.
void TCadEmpresasForm1::AbreSubformularios(bool da_carga) {
  int cod = novo_ ? 0 : cod_atual_;
  if (PageControl1->ActivePage() == TabNFSeNacional) {
    nacional_ = new TCadEmpresasNFSeNacionalForm1(this, *conn_, cod);
    // Filled before it is shown, so it appears with its data.
    nacional_->Preenche(da_carga);
    Embute(nacional_, TabNFSeNacional);
    return;
  }
  if (PageControl1->ActivePage() == TabFTP && PageControl4->ActivePage() == TabXMLNFe) {
    arquivo_xml_ = new TCadEmpresasDirVirtualForm1(this, *conn_, cod_atual_);
    Embute(arquivo_xml_, TabXMLNFe);
  }
  if (PageControl1->ActivePage() == TabFTP && PageControl4->ActivePage() == TabBackupBD) {
    arquivo_bkp_ = new TCadEmpresasDirVirtualBKPForm1(this, *conn_, cod_atual_);
    Embute(arquivo_bkp_, TabBackupBD);
  }
  if (PageControl1->ActivePage() == TabEmitente) {
    if (PageControl3->ActivePage() == TabCNAESecundario) {
      cnae_ = new TCadEmpresasCNAESecundarioForm1(this, *conn_, cod);
      Embute(cnae_, TabCNAESecundario);
    } else if (PageControl3->ActivePage() == TabEnderecosExtras && !enderecos_) {
      // Made only when none is open: SegueEmpresa keeps this form alive, and a second one would
      // replace the text being typed.
      enderecos_ = new TCadEmpresasEndExtrasForm1(this, *conn_);
      Embute(enderecos_, TabEnderecosExtras);
    }
  }
}

// Fills the address boxes from the CEP. The answers go into local variables first, so a failed
// lookup leaves the boxes as they were.
void TCadEmpresasForm1::ConsultaCEPEmpresa() {
  std::string cep = Edit(15)->Text();
  if (cep.empty()) {
    ShowMessage("Para fazer a busca do endereço, é necessário digitar o CEP!");
    return;
  }
  // The address boxes are on this page; from another one the button does nothing.
  if (PageControl3->ActivePage() != TabDadosCadastrais) return;
  std::string rua, bairro, cidade, uf, ibge;
  try {
    // Declared inside the try block, so the wait window is gone before a failure is passed on.
    core::TEsperaScope espera;
    dfe::PreencherEnderecoPorCEP(cep, &rua, &bairro, &cidade, &uf, &ibge);
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao consultar o CEP!\r\r") + e.what());
  }
  Edit(11)->SetText(rua);
  Edit(14)->SetText(bairro);
  Edit(10)->SetText(ibge);
  Edit(7)->SetText(uf);
  Edit(9)->SetText(cidade);
  // The first two digits of the IBGE municipality code are the state's code: "3550308" gives "35".
  Edit(8)->SetText(ibge.substr(0, 2));
}

// Looks up the municipality code by the typed name when the user leaves the box.
void TCadEmpresasForm1::SaiuMunicipio() {
  // Emptied first, so that a town missing from the list does not keep the code of the one before
  // it.
  Edit(10)->SetText("");
  std::string nome = text::Trim(Edit(9)->Text());
  for (const auto& m : kMunicipios)
    if (nome == m.nome) Edit(10)->SetText(std::to_string(m.codigo));
}

// Lets the user pick an image file and puts its path into the given box. Only the path is kept
// here; the store reads the file when the company is saved.
void TCadEmpresasForm1::EscolheLogo(TEdit* destino) {
  TOpenDialog dialogo(this);
  dialogo.Title = "Selecione o Logotipo";
  dialogo.DefaultExt = "*.jpg";
  dialogo.Filter = "Arquivos JPEG (*.jpg)|*.jpg|Todos os Arquivos (*.*)|*.*";
  dialogo.InitialDir = paths::Resolve("C:\\Quinvo\\Imagens").string();
  if (!dialogo.Execute()) return;
  // A name longer than the setting holds is refused whole, never cut.
  std::string caption = "Caminho do Logotipo";
  // Finds the box's own caption for the message, so the user sees which path is too long; the
  // general text above serves if no row matches.
  for (const Caixa& c : Caixas())
    if (destino->Name() == c.nome) caption = c.caption;
  if (std::string erro = schema::CaminhoLongoDemais(dialogo.FileName, caption); !erro.empty()) {
    ShowMessage(erro);
    return;
  }
  destino->SetText(dialogo.FileName);
}

// The A1 certificate chosen by its file: opened with its password, put into
// the certificate store and named by its serial, with automatic selection.
// The company keeps it once stored ("Gravar").
void TCadEmpresasForm1::EscolheCertificado() {
  TOpenDialog dialogo(this);
  dialogo.Title = "Selecione o Certificado Digital A1";
  dialogo.DefaultExt = "*.pfx";
  dialogo.Filter = "Certificado Digital A1 (*.pfx;*.p12)|*.pfx;*.p12|Todos os Arquivos (*.*)|*.*";
  if (!dialogo.Execute()) return;
  // The prompt starts with the password already in the box, and cancelling it leaves the boxes
  // unchanged.
  std::string senha = Edit(57)->Text();
  if (!InputQueryPassword("Certificado Digital", "Senha do certificado:", senha)) return;
  CertificadoInstalado c;
  try {
    core::TEsperaScope espera;
    c = InstalaCertificadoPFX(dialogo.FileName, senha);
  } catch (const CertificadoRecusado& e) {
    // Only a refused certificate is told here; other exceptions leave the method.
    ShowMessage(e.Message());
    return;
  }
  if (Combo(22)->Text().rfind("1", 0) != 0) Combo(22)->SetText("1-SELEÇÃO AUTOMÁTICA");
  // Must come before the two lines below. It opens the boxes but also fills them with the stored
  // serial and password, which the chosen certificate then replaces. It is called even when the
  // mode was already automatic.
  MudouCertificado();
  Edit(56)->SetText(c.NumeroSerie);
  Edit(57)->SetText(senha);
  ShowMessage("Certificado selecionado: " + c.Titular + "\rVálido até " + convert::FormatDate(c.Validade) +
              ".\r\rGrave o cadastro para guardar a escolha.");
}

// Lets the user choose the CST used when the PIS/COFINS combo is on AUT. The choice lives in
// cst_auto_ until Gravar stores it.
void TCadEmpresasForm1::CSTAutomaticaClick() {
  // Starts from the stored CST, not from a choice made since the last load.
  int stored = static_cast<int>(convert::TryParseInteger(Texto(linha_, "CSTPISCOFINS")).value_or(0));
  // Only codes in these ranges are passed to the dialog: 49 goes as it is, while 57 falls between
  // two ranges and opens the dialog with 0.
  bool conhecida = (stored >= 1 && stored <= 9) || (stored >= 49 && stored <= 56) || (stored >= 60 && stored <= 67) ||
                   (stored >= 70 && stored <= 75) || stored == 98 || stored == 99;
  // The PIS/COFINS CST dialog of the sales on the stored CST.
  const std::string cst = EscolheCSTPISCOFINS ? EscolheCSTPISCOFINS(conhecida ? stored : 0) : std::string();
  if (!cst.empty()) {
    // Takes the part before the dash: a text starting with "01-" gives 1. Without a dash the whole
    // text is read, and unreadable text gives 0.
    cst_auto_ = static_cast<int>(convert::TryParseInteger(text::Trim(cst.substr(0, cst.find('-')))).value_or(0));
    return;
  }
  // Reached when the dialog is closed without a choice, or when no dialog is connected. AUT cannot
  // stand without a CST, so the combo goes back to "NÃO" and the button is hidden.
  ShowMessage(
      "Para CST do PIS e COFINS automático, é necessário selecionar uma CST.\r\rA opção AUT será desativa!");
  Combo(9)->SetText("NÃO");
  cst_auto_ = 0;
  SpeedButton10->SetVisible(false);
}

// Opens the credit rates dialog for the company, with code 0 for one not stored yet. It passes the
// credit type now in the combo, even when that has not been stored.
void TCadEmpresasForm1::CredSNClick() {
  int cod = novo_ ? 0 : cod_atual_;
  std::string tipo = Combo(27)->Text();
  core::ComTransparencia(this, [&] {
    TCadEmpresasPerCredSNForm1 dialogo(this, *conn_, cod, tipo);
    dialogo.ShowModal();
  });
}

// Runs the copy into monthly folders and then returns to the first company, which also drops
// unsaved typing.
void TCadEmpresasForm1::AjustaXML() {
  // Asks the database, not the combo, so a "SIM" that has not been stored does not count. Leaving
  // here also avoids the wait window and the jump to the first company.
  auto r = sql::First(*conn_, "SELECT SepararMensal FROM CadEmpresas WHERE CodEmpresa = ?", {cod_atual_});
  if (!r || sql::Text((*r)[0]) != "SIM") return;
  // The screen keeps answering while the files are copied. Either way the
  // first company is loaded before the wait window goes; a failure is told
  // over that company.
  bool falhou = false;
  {
    // The inner block sets how long the wait window lives: it closes after the company is loaded
    // and before the message below.
    core::TEsperaScope espera;
    try {
      AjustaXMLPastas(*conn_, cod_atual_, paths::Resolve("C:\\Quinvo\\XMLNFe"), [] {
        if (Application) Application->ProcessMessages();
      });
    } catch (const std::exception&) {
      // Only noted here, because the message has to wait until the wait window is gone.
      falhou = true;
    }
    linhas_.Primeiro();
    Navegar();
  }
  if (falhou) ShowMessage("Não foi possível executar a operação!");
}

}  // namespace quinvo::registries
