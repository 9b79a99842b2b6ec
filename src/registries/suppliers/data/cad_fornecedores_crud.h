#pragma once
// Copies a supplier between its tables and the registry form, and stores and
// deletes its rows. Each storing and each deletion is one transaction.
namespace quinvo::registries {

// The supplier the registry works on, and "S" while a new one is typed.
inline int CodFornecedorAtual = 0;
inline const char* NovoFornecedor = "";

namespace CadFornecedoresCrud {

void AbrirTabelas();
void FecharTabelas();
void ExibirFornecedor();
void Avancar();
void Voltar();
void GravarFornecedor();
void GravarContatoExtra();
void GravarDadosBancarios();
void ExcluirFornecedor();
void ExcluirContatoExtra();
// The account selected in the bank grid.
void ExcluirDadosBancarios();
// The whole registry into "C:\Quinvo\XLS\CadFornecedores.xlsx": 32 columns,
// a supplier's contacts from its own row and its accounts after them.
void ExportarExcel();
// The checks on leaving the CPF, CNPJ, state-registration and UF boxes.
void VerificaCPF();
void VerificaCNPJ();
void VerificaInscricao();
void VerificaUF();

}  // namespace CadFornecedoresCrud
}  // namespace quinvo::registries
