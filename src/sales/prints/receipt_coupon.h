#pragma once
// The receipt ("RECIBO") of a receipt sale and the voucher coupon of a
// narrow receipt printer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/document.h"
#include "platform/report/text_grid.h"
#include "sales/prints/order_texts.h"

class QImage;

namespace quinvo::sales::prints {

struct ReciboImpresso {
  std::string numero, data_hora;
  // Issuer and client pairs in the layout's order (name, address, complement,
  // district, postcode, town, phone, CNPJ, state registration).
  std::vector<std::string> emitente, tomador;
  std::shared_ptr<const QImage> logo;
  std::vector<std::string> descricao;  // memo lines
  std::string total;
};
// The issuer block from the company settings string.
std::vector<std::string> EmitenteRecibo(const std::string& texto_empresa);
std::vector<std::string> TomadorRecibo(const ClienteImpressao& c);
report::Document MontaRecibo(const ReciboImpresso& r);

// ---- the voucher coupon ----------------------------------------------------

struct ItemCupom {
  std::string Descricao;
  double Quantidade = 0, ValorUnitItem = 0, AliquotaDescVenda = 0, ValorTotalItem = 0;
};
struct CupomEntrada {
  std::string TextoEmpresa, TextoCustomizacao;
  int NumeroVenda = 0, NumeroPedOS = 0;
  std::string DataEmissao;
  std::string CodCliente, Nome, CPF_CNPJ, DDD1_NF, Fone1_NF;
  std::vector<ItemCupom> itens;
  std::string TotalST;  // the details dialog's ST total ("Valor Total")
  std::string impressora;
};
// The letters and digits of `valor` through a mask of "9"s and literals
// ("99.999.999/9999-99"), up to its last one.
std::string AplicaMascara(const std::string& valor, const std::string& mascara);
// One copy ("VC" customer, "VI" internal) on the text engine, sent with
// Fechar; returns the line where the optional picture goes. `a_cada_item`
// runs before each item (the caller lets pending window messages through).
int CupomVale(report::TRDprint& rd, const CupomEntrada& e, const std::string& origem,
              const std::function<void()>& a_cada_item = {});

}  // namespace quinvo::sales::prints
