/*
 * Looks up the Portuguese wording for a numeric return reason in a constant table that is private
 * to this source. A caller hands in the bare number, the function walks the table from the top,
 * and the text of the first row with that number comes back. There is no state and no setup, so
 * calls may come in any order and from several threads at once. An unknown number is an ordinary
 * result, told by a null pointer and not by an exception.
 */
#include "boleto/banks/notary_reasons.h"

namespace quinvo::boleto {

namespace {

// One row of the table: the number searched for and the text handed out. Both are compile-time
// constants, so nothing is allocated or freed for them.
struct TFiscMotivoCartorio {
  int codigo;
  const char* texto;
};
// Each number stands in its own row beside its text, so a gap needs no filler: 68 is followed
// directly by 70. Keep the numbers unique, since a second row with the same number would never be
// reached.
constexpr TFiscMotivoCartorio kMotivos[] = {
    {1, "Data da apresentação inferior à data de vencimento"},
    {2, "Falta de comprovante da prestação de serviço"},
    {3, "Nome do sacado incompleto/incorreto"},
    {4, "Nome do cedente incompleto/incorreto"},
    {5, "Nome do sacador incompleto/incorreto"},
    {6, "Endereço do sacado insuficiente"},
    {7, "CNPJ/CPF do sacado inválido/incorreto"},
    {8, "CNPJ/CPF incompatível com o nome do sacado/junta comercial"},
    {9, "CNPJ/CPF do sacado incompatível com o tipo de documento"},
    {10, "CNPJ/CPF do sacador incompatível com a espécie"},
    {11, "Título aceito sem a assinatura do sacado"},
    {12, "Título aceito rasurado ou rasgado"},
    {13, "Título aceito - falta título"},
    {14, "CEP incorreto"},
    {15, "Praça de pagamento incompatível com o endereço"},
    {16, "Falta número do título"},
    {17, "Título sem endosso do cedente ou irregular"},
    {18, "Falta data de emissão do título"},
    {19, "Título aceito: valor por extenso diferente do valor numérico"},
    {20, "Data de emissão posterior ao vencimento"},
    {21, "Espécie inválida para protesto"},
    {22, "CEP do sacado incompatível com a praça de protesto"},
    {23, "Falta espécie do título"},
    {24, "Saldo maior que o valor do título"},
    {25, "Tipo de endosso inválido"},
    {26, "Devolvido por ordem judicial"},
    {27, "Dados do título não conferem com disquete"},
    {28, "Sacado e sacador avalista são a mesma pessoa"},
    {29, "Corrigir a espécie do título"},
    {30, "Aguardar um dia útil após o vencimento para protestar"},
    {31, "Data do vencimento rasurada"},
    {32, "Vencimento - extenso não confere com número"},
    {33, "Falta data de vencimento no título"},
    {34, "DM/DMI sem comprovante autenticado ou declaração"},
    {35, "Comprovante ilegível para conferência e microfilmagem"},
    {36, "Nome solicitado não confere com emitente ou sacado"},
    {37, "Confirmar se são dois emitentes; se sim, indicar os dados dos dois"},
    {38, "Endereço do sacado igual ao do sacador ou do portador"},
    {39, "Endereço do apresentante incompleto ou não informado"},
    {40, "Rua/número inexistente no endereço"},
    {41, "Informar a qualidade do endosso (M ou T)"},
    {42, "Falta endosso do favorecido para o apresentante"},
    {43, "Data da emissão rasurada"},
    {44, "Protesto de cheque proibido - motivo 20/25/28/30 ou 35"},
    {45, "Falta assinatura do emitente no cheque"},
    {46, "Endereço do emitente no cheque igual ao do banco sacado"},
    {47, "Falta o motivo da devolução no cheque ou motivo ilegível"},
    {48, "Falta assinatura do sacador no título"},
    {49, "Nome do apresentante não informado/incompleto/incorreto"},
    {50, "Erro de preenchimento do título"},
    {51, "Título com direito de regresso vencido"},
    {52, "Título apresentado em duplicidade"},
    {53, "Título já protestado"},
    {54, "Letra de câmbio vencida - falta aceite do sacado"},
    {55, "Título - falta tradução por tradutor público"},
    {56, "Falta declaração de saldo assinada no título"},
    {57, "Contrato de câmbio - falta conta gráfica"},
    {58, "Ausência do documento físico"},
    {59, "Sacado falecido"},
    {60, "Sacado apresentou quitação do título"},
    {61, "Título de outra jurisdição territorial"},
    {62, "Título com emissão anterior à concordata do sacado"},
    {63, "Sacado consta na lista de falência"},
    {64, "Apresentante não aceita publicação de edital"},
    {65, "Dados do sacador em branco ou inválido"},
    {66, "Título sem autorização para protesto por edital"},
    {67, "Valor divergente entre título e comprovante"},
    {68, "Condomínio não pode ser protestado para fins falimentares"},
    {70, "Dados do cedente em branco ou inválido"},
};

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and must not be
// freed. Code 14 stops at its row and gives "CEP incorreto"; code 69 passes the whole table and
// gives null.
const char* MotivoDevolucaoCartorio(int codigo) {
  for (const TFiscMotivoCartorio& m : kMotivos)
    if (m.codigo == codigo) return m.texto;
  // Test for this null before building a std::string from the result, which may not be constructed
  // from a null pointer.
  return nullptr;
}

}  // namespace quinvo::boleto
