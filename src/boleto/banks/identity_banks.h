#pragma once
// The banks whose layout is their base's: each sets only its identity
// (number, digit, correspondent bank and name) over the base it is built on,
// and answers every layout operation as that base does.
#include "boleto/banks/bradesco.h"
#include "boleto/banks/cresol_scrs.h"
#include "boleto/banks/itau.h"
#include "boleto/banks/unicred_rs.h"
#include "boleto/core/banco.h"

namespace quinvo::boleto {

// Pine (643-2), a base of another bank of this list: built by the selector
// with the identity of the value chosen, or as a base with its own.
class TFiscBancoPine : public TFiscBancoClass {
 public:
  TFiscBancoPine(TFiscBanco* owner, const TFiscIdentidadeBanco& id) : TFiscBancoClass(owner) {
    Numero = id.Numero;
    Digito = id.Digito;
    NumeroCorrespondente = id.Correspondente;
    Nome = "Pine";
  }
  explicit TFiscBancoPine(TFiscBanco* owner) : TFiscBancoPine(owner, IdentidadeBanco(TFiscTipoCobranca::cobBancoPine)) {}
};

// The class, its base and its name (null: the base's name stays).
#define QUINVO_BANCOS_DE_IDENTIDADE(X)                               \
  X(TFiscBancoABCBrasil, TFiscBancoClass, "ABC Brasil")              \
  X(TFiscBancoDaycoval, TFiscBancoClass, "Banco Daycoval")           \
  X(TFiscBancoSisprime, TFiscBancoClass, "SISPRIME")                 \
  X(TFiscBancoPineBradesco, TFiscBancoPine, "Bradesco")              \
  X(TFiscBancoUnicredSC, TFiscBancoUnicredRS, "BRADESCO")            \
  X(TFiscBancoAlfa, TFiscBancoClass, "BANCO ALFA S.A.")              \
  X(TFiscBancoCresol, TFiscBancoCresolSCRS, "Cresol")                \
  X(TFiscBancoBradescoMoneyPlus, TFiscBancoClass, "MONEYPLUS")       \
  X(TFiscBancoC6, TFiscBancoClass, "C6BANK")                         \
  X(TFiscBancoRendimento, TFiscBancoClass, "RENDIMENTO")             \
  X(TFiscBancoSofisaSantander, TFiscBancoClass, "Banco Sofisa")      \
  X(TFiscBancoBS2, TFiscBancoClass, "Banco Bs2")                     \
  X(TFiscBancoBTGPactual, TFiscBancoClass, "BTG Pactual")            \
  X(TFiscBancoOriginal, TFiscBancoClass, "ORIGINAL")                 \
  X(TFiscBancoVotorantim, TFiscBancoClass, "Banco Votorantim")       \
  X(TFiscBancoPefisa, TFiscBancoClass, "PEFISA")                     \
  X(TFiscBancoFibra, TFiscBancoClass, "FIBRA")                       \
  X(TFiscBancoSofisaItau, TFiscBancoItau, "BANCO SOFISA SA")         \
  X(TFiscBancoIndustrialBrasil, TFiscBancoClass, "BCO INDUSTRIAL")   \
  X(TFiscBancoAthenaBradesco, TFiscBancoBradesco, nullptr)           \
  X(TFiscBancoQITechSCD, TFiscBancoBradesco, "QI SCD")               \
  X(TFiscBancoUY3, TFiscBancoBradesco, "UY3")                        \
  X(TFiscBancoBocomBBM, TFiscBancoBradesco, nullptr)                 \
  X(TFiscBancoCora, TFiscBancoClass, "CORA")                         \
  X(TFiscBancoSulcredi, TFiscBancoClass, "SULCREDI")                 \
  X(TFiscBancoCredisan, TFiscBancoClass, "CREDISANCED")              \
  X(TFiscBancoSofisa, TFiscBancoClass, "Banco Sofisa")               \
  X(TFiscBancoVortx, TFiscBancoClass, "VORTX")                       \
  X(TFiscBancoAsaas, TFiscBancoClass, "ASAAS")                       \
  X(TFiscBancoMultiplicaBradesco, TFiscBancoBradesco, nullptr)       \
  X(TFiscBancoPetraBradesco, TFiscBancoBradesco, nullptr)

// The identity is the selector's for the value chosen.
#define X(classe, base, nome)                                                 \
  class classe : public base {                                                \
   public:                                                                    \
    classe(TFiscBanco* owner, const TFiscIdentidadeBanco& id) : base(owner) { \
      Numero = id.Numero;                                                     \
      Digito = id.Digito;                                                     \
      NumeroCorrespondente = id.Correspondente;                               \
      if (const char* n = nome) Nome = n;                                     \
    }                                                                         \
  };
QUINVO_BANCOS_DE_IDENTIDADE(X)
#undef X

}  // namespace quinvo::boleto
