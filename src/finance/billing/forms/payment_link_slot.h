#pragma once
// The sales slot GerarLinkPagamentoVenda filled by billing: the link of the
// sale the sales query stands on, into the send form, with its sending
// wired. The program installs it when it starts (this file's own
// registration); tests may call it again.
namespace quinvo::billing {

void InstalaLinkPagamento();

}  // namespace quinvo::billing
