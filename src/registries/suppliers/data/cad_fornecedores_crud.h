#pragma once
// Copies a supplier between its tables and the registry form, and stores and
// deletes its rows. Each storing and each deletion is one transaction.
#include <string>

namespace quinvo::ui {
class TProgressBar;
}

namespace quinvo::registries {

// The supplier the registry works on, and "S" while a new one is typed.
inline int CodFornecedorAtual = 0;
inline const char* NovoFornecedor = "";

namespace CadFornecedoresCrud {

// The Obrelta edition: chosen by the customization (ExibirModulos) or by the
// CNPJ of the company in use being the setting CNPJEdicaoObrelta.
bool EdicaoObrelta();

void AbrirTabelas();
void FecharTabelas();
void ExibirFornecedor();
void Avancar();
void Voltar();
// The address of the typed CEP into the street, district, UF and city boxes
// (on the first tab only); a failed lookup raises "Falha ao consultar o CEP!"
// with the reason.
void BuscarEnderecoCEP();
// Stores the supplier of the boxes (a new one in new mode). False, with
// nothing stored, when another station changed or deleted the supplier
// shown since the form loaded it: the user was told, and the supplier is
// shown again when the user chose so.
bool GravarFornecedor();
void GravarContatoExtra();
void GravarDadosBancarios();
void ExcluirFornecedor();
void ExcluirContatoExtra();
// The account selected in the bank grid.
void ExcluirDadosBancarios();
// The whole registry into "C:\Quinvo\XLS\CadFornecedores.xlsx": 32 columns,
// a supplier's contacts from its own row and its accounts after them.
void ExportarExcel();
// Reads suppliers from a workbook (`planilha`: first sheet, header row, the
// region around A1) or from a ";"-separated text file. Returns the rows read.
// `progresso`, when given, counts the rows and is back at 0 at the end.
int ImportarDados(const std::string& arquivo, bool planilha, ui::TProgressBar* progresso = nullptr);
// The checks on leaving the CPF, CNPJ, state-registration and UF boxes.
void VerificaCPF();
void VerificaCNPJ();
void VerificaInscricao();
void VerificaUF();

}  // namespace CadFornecedoresCrud
}  // namespace quinvo::registries
