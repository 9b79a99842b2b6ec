#pragma once
// The parts the band-engine slips are drawn from, shared by the files of
// TFiscBoletoFCFortes: the fields of a title, the body every slip has, the
// booklet stub, the delivery receipts, the compensation part of the receipt
// and invoice layouts and the invoice pages.
#include <memory>
#include <string>
#include <vector>

#include "boleto/core/cnab_fields.h"
#include "platform/report/band_report.h"
#include "prints/boleto/fisc_boleto_fc_class.h"

class QImage;

namespace quinvo::prints::boleto::fortes {

using namespace quinvo::boleto;
using report::Align;
using report::BandPainter;
using report::Font;
using report::RectMm;

inline const Font kRotulo{"Arial", 5.5};
// The cut mark's scissors.
inline constexpr const char* kSimboloTesoura = "\u2702";
inline const Font kTesoura{"DejaVu Sans", 7};
inline const Font kCampo{"Arial", 8};
inline const Font kCampoNegrito{"Arial", 8, true};
inline const Font kLinha{"Arial", 11, true};
inline const Font kBanco{"Arial", 14, true};

// ---- The fields and the body of every slip (fisc_boleto_fc_fortes_corpo.cpp)

// R3: dd/mm/yyyy; with `quandoDefinida` a date of 0 or less prints empty.
std::string Data(TFiscData d, bool quandoDefinida = false);
// R5: 1.234,50; with `quandoPositivo` 0 or less prints empty.
std::string Valor(TFiscMoeda v, bool quandoPositivo = false);

// The fields every band of one slip prints, built once per title.
struct TFiscCamposBoleto {
  std::string codigoBanco, cedente, enderecoCedente, codigoCedente, nossoNumero, carteira, codigoBarras,
      linhaDigitavel, localPagamento, pagador, enderecoPagador, documentoPagador, avalista, instrucoes, especieMod;
  // The beneficiary's address parts joined by single blanks, and the
  // carnê stub's beneficiary line.
  std::string enderecoCedenteLinha, beneficiarioCarne;
  std::string enderecoAvalista;      // R11's address line
  std::string enderecoPagadorCarne;  // the payer's address as the carnê prints it
  std::string orientacoes;           // the bank's guidance lines
  std::shared_ptr<const QImage> logoBanco;
};

// R14, the company logo: the title's file when it exists, or (with
// `busca`) the first file of its folder whose name matches it (wildcards
// allowed).
std::shared_ptr<const QImage> LogoEmpresa(const TFiscTitulo& t, bool busca);
// The bank's mark at the head of a slip part: its logo, else its name.
void MarcaBanco(BandPainter& p, const RectMm& r, const TFiscCamposBoleto& f);
TFiscCamposBoleto Campos(TFiscBoleto& b, TFiscTitulo& t);
// R4: the processing date, or today.
TFiscData Hoje(TFiscBoleto& b);
// A labelled box: caption on top, value below. The value's font gives way
// to the room the box leaves it (the thermal slip's low boxes), so the
// box's lines never cross a value.
void Caixa(BandPainter& p, const RectMm& r, const std::string& rotulo, const std::string& valor,
           Align a = Align::Left, const Font& f = kCampo);
// The "Beneficiário" box: R2 on its line, the beneficiary's address on a
// line of its own under it (at least kAlturaBeneficiario mm high).
inline constexpr double kAlturaBeneficiario = 8;
void CaixaBeneficiario(BandPainter& p, const RectMm& r, const std::string& cedente, const std::string& endereco,
                       const Font& fonteEndereco = kRotulo);
// The CIP field: on the standard, top-receipt, detailed-invoice and carnê
// slips of the Bradesco layouts, always on the A5 carnê, never on the
// thermal slip.
bool ComCIP(TFiscBoleto& b, TFiscBolLayOut layout);
std::string ValorCIP(TFiscBoleto& b);

// Sizes of a slip body: box rows, instructions and payer boxes (mm).
struct TFiscMedidas {
  double linha = 7, instrucoes = 35, pagador = 14;
};

// The captions of one slip body: each band of the design spells its own.
struct TFiscRotulosCorpo {
  const char* agenciaCodigo = "Agência / Código Beneficiário";
  const char* numeroDocumento = "Número do Documento";
  const char* especieDoc = "Espécie Doc.";
  const char* nossoNumero = "Nosso Número";
  const char* especieMoeda = "Espécie Moeda";
  const char* pagador = "Pagador";
  const char* cpfCnpj = "CPF / CNPJ";
  std::vector<const char*> valores{"( - ) Desconto", "( - ) Outras Deduções", "( + ) Mora / Multa / Juros",
                                   "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  const char* autenticacao = "Autenticação Mecânica - Ficha de Compensação";
  const char* ficha = nullptr;  // a "Ficha de Compensação" heading of its own
  bool especieReal = false;     // the currency species is the fixed "R$"
  bool aceiteDoTitulo = false;  // "S" / "N" from the title, not the bank
  bool linhaDigitavel = true;   // the typed line at the head
  bool cip = true;              // the CIP box where the bank has one
  bool orientacoes = false;     // the bank's guidance lines at the foot
  bool softwareHouse = false;   // the report's software-house label
  bool softwareHouseVertical = false;  // that label turned by 90 degrees, left of the part
  bool vezes = false;           // an "x" between quantity and value
  bool vencimentoSempre = false;      // the due date even when 0
  bool valorSempre = false;           // the document value even when 0
  bool enderecoCedenteLinha = false;  // the beneficiary's address parts joined by blanks
  bool enderecoPagadorCarne = false;  // the carnê's form of the payer's address
  bool avalistaEmUmTexto = false;     // the guarantor's name line and address as one text
  bool enderecoAvalista = true;       // R11's address line under the guarantor
};

// The compensation part of the standard slip.
extern const TFiscRotulosCorpo kRotulosFicha;
// The payer's receipt of the standard slip.
extern const TFiscRotulosCorpo kRotulosRecibo;
// The compensation part of the carnê.
extern const TFiscRotulosCorpo kRotulosCarne;
// The compensation part of the A5 carnê.
extern const TFiscRotulosCorpo kRotulosCarneA5;
// The compensation part of the thermal slip.
extern const TFiscRotulosCorpo kRotulosTermica;

// The common frame of the receipt and the compensation part, `w` wide from
// `x0`, with the captions of its band; returns where it ends.
double Corpo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double x0, double y,
             double w, const TFiscRotulosCorpo& rot, const TFiscBoletoFCClass& fc, const TFiscMedidas& m = {});
// The payer's stub at the left of a booklet slip, `w` wide and `h` high:
// the carnê's, the thermal slip's (shorter captions) or the A5 carnê's
// receipt.
void Canhoto(BandPainter& p, const TFiscTitulo& t, const TFiscCamposBoleto& f, double w, double h,
             TFiscBolLayOut layout);

// How a booklet layout lays out its page and slip.
struct TFiscFormatoCarne {
  double largura, altura;  // the page, mm
  double banda;            // one slip, mm
  double canhoto;          // the stub's width, mm
  double barras;           // the barcode's width, mm
  TFiscMedidas medidas;
  bool termica;
};

// ---- Receipts and invoices (fisc_boleto_fc_fortes_faturas.cpp)

// A dashed cutting line across the band.
void Corte(BandPainter& p, double y);
// The delivery receipt of lPadraoEntrega.
void ComprovanteEntrega(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f,
                        const std::shared_ptr<const QImage>& logoEmpresa);
// The second delivery receipt of lPadraoEntrega2.
void ComprovanteEntrega2(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f);

// What a compensation part of the receipt and invoice layouts prints
// beyond the bank fields every slip has.
struct TFiscFicha {
  std::string rotuloCodigoCedente = "Agência / Código Beneficiário";
  std::string rotuloInstrucoes = "Instruções - Texto de responsabilidade do beneficiario.";
  std::vector<std::string> rotulosValores = {"( - ) Desconto / Abatimento", "( - ) Outras Deduções",
                                             "( + ) Mora / Multa", "( + ) Outros Acrescimos",
                                             "( + ) Outros Acrescimos", "( = ) Valor Cobrado"};
  std::string rotuloEspecie = "Espécie";
  std::string autenticacao = "Autenticação Mecânica - Ficha de Compensação";
  bool beneficiarioFinal = true;
  bool orientacoes = false;  // the bank's guidance lines after the instructions
  double margemBarras = 1;   // the barcode's left quiet margin, mm
  Font fonteEnderecoCedente = kRotulo;
  std::string enderecoCedente, vencimento, dataProcessamento, carteira, valorDocumento;
  std::string enderecoPagador, cidadePagador, avalista, instrucoes;
  std::string qr;  // the PIX BR Code, empty for none
};

// Draws a compensation part from `y`; returns where it ends.
double FichaCompensacao(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const TFiscCamposBoleto& f, double y,
                        const TFiscFicha& d, const TFiscBoletoFCClass& fc);
// Amounts of the service invoice: R5 with the separators of the machine's
// regional settings (1,234.50 on an English one).
std::string ValorLocal(TFiscMoeda v, bool quandoPositivo = true);
// The top receipt (lReciboTopo): delivery part and compensation part.
void ReciboTopo(BandPainter& p, TFiscBoleto& b, TFiscBoletoFCClass& fc, TFiscTitulo& t, const TFiscCamposBoleto& f);
// The compensation part of the detailed and service invoices.
TFiscFicha FichaFatura(TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f);
// The invoice header of lFaturaDetal.
void FaturaCabecalho(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f,
                     const std::shared_ptr<const QImage>& logoEmpresa);
// The payer's receipt of lFaturaDetal, `y` mm down its band.
void FaturaRecibo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f, double y);
// The mailing cover printed on the back of a detailed invoice.
void Verso(BandPainter& p, TFiscBoleto& b, const TFiscTitulo& t, const std::shared_ptr<const QImage>& logoEmpresa);
// The upper page of the service invoice (lPrestaServicos).
void ServicosTopo(BandPainter& p, TFiscBoleto& b, TFiscTitulo& t, const TFiscCamposBoleto& f,
                  const std::shared_ptr<const QImage>& logoEmpresa);

}  // namespace quinvo::prints::boleto::fortes
