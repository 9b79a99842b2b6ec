#pragma once
// The fiscal details of one sale item that the per-item dialogs edit: their
// coded lists ("50-SAÍDA TRIBUTADA": code, dash, caption), which ICMS codes
// each command accepts, the packed PIS/COFINS text and the amounts the
// PIS/COFINS and ISSQN commands compute. Plain values in, results out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/decimal_number.h"

namespace quinvo::sales {

inline constexpr const char* kPreenchaTodosCampos = "É necessário preencher todos os campos!";


using ListaCodigos = std::vector<std::string>;

// The lists, in the order the dialogs show them.
const ListaCodigos& ListaCSTPISCOFINS();
const ListaCodigos& ListaCSTIPIEntrada();
const ListaCodigos& ListaCSTIPISaida();
const ListaCodigos& ListaEnquadramentoIPI();  // "001" … "999"
const ListaCodigos& ListaModBC();
const ListaCodigos& ListaModBCST();
const ListaCodigos& ListaMotDesICMS();
const ListaCodigos& ListaMotDesICMSST();
const ListaCodigos& ListaServicosISSQN();  // "1", "1.01", …, "40.01"
const ListaCodigos& ListaCodServicoISS();
const ListaCodigos& ListaIndExigISS();

// The countries of the NF-e details page: each row of the BACEN country
// table as its code in five digits, a blank and its name ("01058 BRASIL"),
// in the table's order; empty without the table.
ListaCodigos ListaPaisesBacen();

// The CST list of the IPI for the sale's movement ("ENTRADA", "SAÍDA";
// any other movement has none).
const ListaCodigos& ListaCSTIPI(std::string_view movimento);

// What an item column keeps of a chosen or typed entry: its first `largura`
// characters (characters, not bytes: "Ç" counts one).
std::string CorteColuna(std::string_view texto, size_t largura);

// The code of an entry: the text before the first "-", trimmed.
std::string CodigoDaEntrada(std::string_view entrada);

// The entry whose code, read as a whole number, equals `numero`; -1 when
// no entry has it. `texto` is a stored code read as a whole number first
// ("01" is 1); an empty or unreadable text gives nullopt.
int IndiceDoCodigo(const ListaCodigos& lista, int numero);
std::optional<int> NumeroInteiro(std::string_view texto);

// Which of the two lists of the base-modality dialog an ICMS code opens.
struct ListasModBC {
  bool modbc = true;
  bool modbcst = true;
};
ListasModBC ListasAbertasModBC(std::string_view cod_sit_trib);

// The ICMS codes that may carry a relief reason (CST 20, 30, 40, 41, 50,
// 70, 90 after an origin digit 0 to 8).
bool AceitaDesoneracaoICMS(std::string_view cod_sit_trib);
// The codes that may carry the relieved ST amount and the FCP deferral (CST
// 10, 51, 70, 90 after an origin digit, CSOSN 900 bare or after one).
bool AceitaDesoneracaoST(std::string_view cod_sit_trib);

inline constexpr const char* kSemCSTDesoneracao = "É necessário ter um CST relativo a desoneração de ICMS!";
inline constexpr const char* kSomenteCodigosST =
    "Preenchimento obrigatório apenas para os códigos fiscais (CST ou CSOSN) 10, 51, 70, 90 e 900";
inline constexpr const char* kCFOPNaoServico = "A CFOP deste produto não é referente a M.O. ou SERV.!";

// The packed PIS/COFINS column: "01|PIS=0|COFINS=0", or for code 02 the
// rates as typed, "02|PIS=1,65|COFINS=7,6". The column holds 24 characters:
// a text that would not fit is refused (nullopt) instead of being cut,
// which would change the COFINS rate stored.
inline constexpr size_t kLarguraCSTPISCOFINS = 24;
std::optional<std::string> EmpacotaCSTPISCOFINS(std::string_view entrada, std::string_view pis,
                                                std::string_view cofins);
inline constexpr const char* kCSTPISCOFINSLongo =
    "As alíquotas de PIS e COFINS informadas não cabem no código (máximo de 24 caracteres)!";
inline constexpr const char* kAliquotasPISCOFINSVazias = "É necessário preencher as alíquotas de PIS e COFINS!";

struct AliquotasEmitente {
  std::string AliquotaPIS, AliquotaCofins;        // exits
  std::string AliquotaPISEnt, AliquotaCofinsEnt;  // entries
};

struct ValoresPISCOFINS {
  DecimalNumber ValorPISVenda;
  DecimalNumber ValorCOFINSVenda;
};

// The PIS and COFINS amounts of an item after its packed code is written:
// nullopt keeps the amounts the item had. `devido` is whether PIS and COFINS
// are due on the item's CFOP. A rate that must be used and is not a number
// raises ConversionError, so nothing is written for that item.
std::optional<ValoresPISCOFINS> CalculaPISCOFINS(std::string_view empacotado, std::string_view cfop, bool devido,
                                                 std::string_view movimento, const DecimalNumber& valor_total_item,
                                                 const AliquotasEmitente& aliquotas);

struct ValoresISSQN {
  DecimalNumber ValorISSQN, ValorPISISSQN, ValorCOFINSISSQN;
};
// The ISSQN command accepts CFOP 5933 only (with or without its dot).
bool CFOPServicoISSQN(std::string_view cfop);
// The item entry asks the ISSQN details for an internal or an interstate
// service (5933 or 6933).
bool CFOPEntradaISSQN(std::string_view cfop);
// The issuer's rates are read leniently (0 when empty or unreadable).
ValoresISSQN CalculaISSQN(const DecimalNumber& valor_total_item, std::string_view aliquota_iss,
                          std::string_view aliquota_pis, std::string_view aliquota_cofins);

}  // namespace quinvo::sales
