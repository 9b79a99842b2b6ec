#pragma once
// The start-up check of the files the program keeps beside it in the install
// folder: bank-slip pictures, the client libraries (Windows only), the
// maker's separate programs, the remote-support tools and the MDF-e schemas.
namespace quinvo::support {

// Each row whose condition holds is fetched with BaixaArquivo; a failure shows
// the row's message and the check goes on. Nothing is fetched when every file
// is present (with its listed size). Programs take their file names from the
// per-platform settings ProgramaBackupQuinvo, ProgramaFTPQuinvo,
// ProgramaRustDesk and ProgramaSupremo. `bibliotecas_windows` adds the rows of
// the Windows client libraries and DLL_MinGW.zip; it defaults to the platform
// built for. The fiscal module MD_Comum is freed before and created again
// after (owned by the application).
void BaixaArquivosSuporte();
void BaixaArquivosSuporte(bool bibliotecas_windows);

}  // namespace quinvo::support
