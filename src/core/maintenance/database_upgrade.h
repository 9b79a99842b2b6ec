#pragma once
// The full schema upgrade on the main connection, with the progress form.
namespace quinvo {

// Shows the progress form, tidies each company's XML folder, checks for
// exclusive access and runs the upgrade sequence. Errors reach the caller.
void AtualizaBancoDados();

}  // namespace quinvo
