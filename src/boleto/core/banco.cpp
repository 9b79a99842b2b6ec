#include "boleto/core/banco.h"

#include <stdexcept>

#include "boleto/core/boleto.h"
#include "platform/base/text.h"

namespace quinvo::boleto {

namespace {

constexpr TFiscIdentidadeBanco kIdentidades[kTipoCobrancaCount] = {
#define X(member, cls, numero, digito, correspondente) \
  {TFiscTipoCobranca::member, #cls, numero, digito, correspondente},
#include "boleto/core/billing_types.inc"
#undef X
};

// Bank number of a return file to the selector value (banks 637 and 643
// depend on the carteira and are handled apart).
struct TFiscNumeroBanco {
  int numero;
  TFiscTipoCobranca tipo;
};
using enum TFiscTipoCobranca;
constexpr TFiscNumeroBanco kNumerosBanco[] = {
    {1, cobBancoDoBrasil},    {3, cobBancoDaAmazonia},   {4, cobBancoDoNordeste},      {8, cobSantander},
    {33, cobSantander},       {353, cobSantander},       {21, cobBanestes},            {25, cobBancoAlfa},
    {41, cobBanrisul},        {47, cobBanese},           {70, cobBRB},                 {77, cobBancoInter},
    {84, cobUniprimeNortePR}, {85, cobBancoCECRED},      {89, cobBancoCredisan},       {91, cobUnicredRS},
    {97, cobCrediSIS},        {99, cobUniprime},         {104, cobCaixaEconomica},     {107, cobBancoBocomBBM},
    {133, cobBancoCresol},    {136, cobUnicredES},       {174, cobBancoPefisa},        {208, cobBTGPactual},
    {212, cobBancoOriginal},  {218, cobBS2},             {224, cobBancoFibra},         {237, cobBradesco},
    {246, cobBancoABCBrasil}, {274, cobMoneyPlus},       {310, cobBancoVortx},         {322, cobBancoSulcredi},
    {329, cobBancoQITechSCD}, {336, cobBancoC6},         {341, cobItau},               {389, cobBancoMercantil},
    {399, cobHSBC},           {403, cobBancoCora},       {422, cobBancoSafra},         {457, cobBancoUY3},
    {461, cobBancoAsaas},     {604, cobBancoIndustrialBrasil}, {633, cobBancoRendimento}, {655, cobBancoVotorantim},
    {707, cobDaycoval},       {745, cobCitiBank},        {748, cobSicred},             {756, cobBancoob},
};

TFiscFabricaBancos gFabrica = nullptr;

}  // namespace

void DefinirFabricaBancos(TFiscFabricaBancos fabrica) { gFabrica = fabrica; }

const TFiscIdentidadeBanco& IdentidadeBanco(TFiscTipoCobranca tipo) {
  return kIdentidades[static_cast<size_t>(tipo)];
}

int InteiroDoTextoBoleto(const std::string& texto) {
  const std::string c = text::Trim(texto);
  if (c.empty() || !text::AllDigits(c) || c.size() > 9) throw EFiscBoleto("'" + texto + "' não é um valor inteiro válido");
  return std::stoi(c);
}

TFiscTipoCobranca TipoCobrancaDoNumero(int numero, const std::string& carteira) {
  if (numero == 637) {
    const int c = InteiroDoTextoBoleto(carteira);
    return c == 109 ? cobBancoSofisaItau : c == 121 ? cobBancoSofisa : cobBancoSofisaSantander;
  }
  if (numero == 643) return InteiroDoTextoBoleto(carteira) == 9 ? cobBancoPineBradesco : cobBancoPine;
  for (const TFiscNumeroBanco& n : kNumerosBanco)
    if (n.numero == numero) return n.tipo;
  throw EFiscBoleto("Erro ao configurar o tipo de cobrança.\r\nNúmero do Banco inválido: " + std::to_string(numero));
}

TFiscBanco::TFiscBanco(TFiscBoleto* owner) : fOwner(owner) {
  if (!owner) throw EFiscBoleto("Aowner deve ser do tipo TFiscBoleto");
  fBancoClass = std::make_unique<TFiscBancoClass>(this);
}

void TFiscBanco::SetTipoCobranca(TFiscTipoCobranca value) {
  if (value == fTipoCobranca) return;
  // The old bank's default must not stick to the new bank; a caller's text
  // stays.
  if (fLocalPagamento == fBancoClass->GetLocalPagamento()) fLocalPagamento.clear();
  const TFiscIdentidadeBanco& id = IdentidadeBanco(value);
  // A bank whose layout is not carried keeps its identity and refuses the
  // operations it cannot do; the two values without a bank get the base.
  std::unique_ptr<TFiscBancoClass> carregado = gFabrica ? gFabrica(value, this) : nullptr;
  if (carregado)
    fBancoClass = std::move(carregado);
  else if (id.Numero == 0)
    fBancoClass = std::make_unique<TFiscBancoClass>(this);
  else
    fBancoClass = std::make_unique<TFiscBancoNaoSuportado>(this, id.Numero, id.Digito, id.Correspondente);
  fTipoCobranca = value;
  if (fOwner->OnQuandoAlterarBanco) fOwner->OnQuandoAlterarBanco(*this);
}

const std::string& TFiscBanco::LocalPagamento() {
  if (fLocalPagamento.empty()) fLocalPagamento = fBancoClass->GetLocalPagamento();
  return fLocalPagamento;
}

void TFiscBanco::SetLocalPagamento(const std::string& valor) {
  size_t fim = valor.size();
  while (fim > 0 && static_cast<unsigned char>(valor[fim - 1]) <= ' ') --fim;
  fLocalPagamento = valor.substr(0, fim);
}

std::string TFiscBanco::ConverterCodigoBarrasITF25ParaLinhaDigitavel(const std::string& codigoBarras) {
  return text::OnlyDigits(fBancoClass->MontarLinhaDigitavel(codigoBarras, nullptr));
}

}  // namespace quinvo::boleto
