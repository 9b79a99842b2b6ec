#include "sales/items/forms/item_commands.h"

#include <memory>

#include "core/company/company_settings.h"
#include "core/system/globals.h"
#include "core/text/text_routines.h"
#include "platform/base/text.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "sales/common/sale_slots.h"
#include "sales/common/sale_state.h"
#include "sales/common/work_item.h"
#include "sales/items/forms/tax_code_dialogs.h"
#include "sales/taxes/discount_spread.h"

namespace quinvo::sales {

using namespace quinvo::ui;
using N = DecimalNumber;

namespace {

bool SemItem(db::Dataset* itens) {
  if (itens && itens->Active() && !itens->IsEmpty()) return false;
  ShowMessage(kSemProduto);
  return true;
}

std::string Movimento() {
  const auto& ler = vendas::Slots().LerTelaVenda;
  return ler ? ler().Cliente.Movimento : std::string("SAÍDA");
}

// The dialog of one use: created, shown modally, freed (its global cleared).
template <class T>
struct Dialogo {
  explicit Dialogo(T*& global) : f(new T(nullptr)), global_(global) { global_ = f.get(); }
  ~Dialogo() { global_ = nullptr; }
  bool Confirmado() {
    f->ShowModal();
    return vendas::VendaAtual.RetornoDialogo == 1;
  }
  std::unique_ptr<T> f;
  T*& global_;
};

// Writes the current row, or every row from the first when `todos` (the
// window repaints between rows; the cursor ends on the last row).
void Grava(db::Dataset& ds, bool todos, const std::function<void(db::Dataset&)>& grava) {
  if (!todos) {
    grava(ds);
    return;
  }
  ds.First();
  while (!ds.Eof()) {
    if (Application) Application->ProcessMessages();
    grava(ds);
    ds.Next();
  }
  ds.Last();
}

void Texto(db::Dataset& ds, std::string_view coluna, std::string_view valor) {
  if (valor.empty()) {
    ds.FieldByName(coluna)->SetValue(db::Value());
  } else {
    ds.FieldByName(coluna)->SetAsString(valor);
  }
}

N Lido(std::string_view t) {
  auto v = N::TryParse(text::Trim(t));
  return v ? *v : N();
}

std::string Numero(double v) { return v == 0 ? std::string() : N::FromDouble(v).ToString(); }

// A failing command shows which one failed before the reason.
void Executa(const char* comando, const std::function<void()>& corpo) {
  try {
    corpo();
  } catch (const std::exception& e) {
    throw Exception(std::string("Falha ao executar o comando ") + comando + ".\r\r" + e.what());
  }
}

}  // namespace

std::string CampoEmpresaPorColuna(std::string_view coluna) {
  for (const CampoEmpresa& c : CamposTextoEmpresa()) {
    if (c.coluna == coluna) return text::Trim(ExtraiCampo(c.numero, "|", TextoEmpresa));
  }
  return "";
}

void EditarIncluirCSTPISeCOFINS(db::Dataset* itens) {
  if (SemItem(itens)) return;
  Executa("Editar/Incluir CST PIS e COFINS", [&] {
    db::Dataset& ds = *itens;
    Dialogo<TVendasCSTPISCOFINSForm1> d(VendasCSTPISCOFINSForm1);
    PreencheLista(d.f->ComboBox1, ListaCSTPISCOFINS());
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    const std::string campo1 = text::Split(atual.CSTPISCOFINS_NFe, '|').empty()
                                   ? std::string()
                                   : text::Split(atual.CSTPISCOFINS_NFe, '|')[0];
    SelecionaCodigo(d.f->ComboBox1, ListaCSTPISCOFINS(), campo1);
    if (!d.Confirmado()) return;
    const std::string empacotado = d.f->Empacotado().value_or("");
    const AliquotasEmitente aliquotas{CampoEmpresaPorColuna("AliquotaPIS"), CampoEmpresaPorColuna("AliquotaCofins"),
                                      CampoEmpresaPorColuna("AliquotaPISEnt"),
                                      CampoEmpresaPorColuna("AliquotaCofinsEnt")};
    const std::string movimento = Movimento();
    Grava(ds, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      const vendas::ItemVendaTMP item = vendas::LerItemTMP(linha);
      vendas::VendaAtual.CFOPItemAtual = text::OnlyDigits(item.CFOP);
      vendas::VendaAtual.CalcularPISCOFINSItem = "S";
      vendas::Chama(vendas::Slots().ClassificarItemPorCFOP);
      const bool devido = vendas::VendaAtual.CalcularPISCOFINSItem != "N";
      // Computed before the row is touched: an amount that cannot be
      // computed leaves the row as it was.
      auto valores = CalculaPISCOFINS(empacotado, item.CFOP, devido, movimento, N::FromDouble(item.ValorTotalItem),
                                      aliquotas);
      linha.Edit();
      Texto(linha, "CSTPISCOFINS_NFe", empacotado);
      if (valores) {
        linha.FieldByName("ValorPISVenda")->SetAsFloat(valores->ValorPISVenda.ToDouble());
        linha.FieldByName("ValorCOFINSVenda")->SetAsFloat(valores->ValorCOFINSVenda.ToDouble());
      }
      linha.Post();
    });
  });
}

void EditarIncluirCSTIPI(db::Dataset* itens) {
  if (SemItem(itens)) return;
  Executa("Editar/Incluir CST IPI", [&] {
    db::Dataset& ds = *itens;
    Dialogo<TVendasCSTIPIForm1> d(VendasCSTIPIForm1);
    d.f->CheckBox1->SetVisible(true);
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    const ListaCodigos& lista = ListaCSTIPI(Movimento());
    PreencheLista(d.f->ComboBox1, lista);
    SelecionaCodigo(d.f->ComboBox1, lista, atual.CSTIPI_NFe);
    d.f->ComboBox2->SetText(atual.cEnqIPI_NFe);
    if (!d.Confirmado()) return;
    const std::string cst = CorteColuna(d.f->ComboBox1->Text(), 2);
    const std::string enq = CorteColuna(d.f->ComboBox2->Text(), 3);
    Grava(ds, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      Texto(linha, "CSTIPI_NFe", cst);
      Texto(linha, "cEnqIPI_NFe", enq);
      linha.Post();
    });
  });
}

void EditarIncluirModBCICMSeICMSST(db::Dataset* itens) {
  if (SemItem(itens)) return;
  Executa("Editar/Incluir Mod. BC ICMS e ICMS ST", [&] {
    db::Dataset& ds = *itens;
    OrigemChamada = "VLP1";
    Dialogo<TVendasModBCForm1> d(VendasModBCForm1);
    const vendas::ItemVendaTMP atual = vendas::LerItemTMP(ds);
    d.f->AbreListas(ListasAbertasModBC(atual.CodSitTrib));
    const int modbc = NumeroInteiro(atual.modBC_NFe).value_or(3);
    const int modbcst = NumeroInteiro(atual.modBCST_NFe).value_or(4);
    if (modbc >= 0 && modbc <= 3) d.f->ComboBox1->SetText(ListaModBC()[modbc]);
    if (modbcst >= 0 && modbcst <= 5) d.f->ComboBox2->SetText(ListaModBCST()[modbcst]);
    if (!d.Confirmado()) return;
    ds.Edit();
    Texto(ds, "modBC_NFe", CorteColuna(d.f->ComboBox1->Text(), 1));
    Texto(ds, "modBCST_NFe", CorteColuna(d.f->ComboBox2->Text(), 1));
    ds.Post();
  });
}

void EditarIncluirMotDesICMSReducao(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  if (!AceitaDesoneracaoICMS(atual.CodSitTrib)) {
    ShowMessage(kSemCSTDesoneracao);
    return;
  }
  Executa("Editar/Incluir Mot. Des. ICMS", [&] {
    Dialogo<TVendasMotDesICMSForm1> d(VendasMotDesICMSForm1);
    PreencheLista(d.f->ComboBox1, ListaMotDesICMS());
    if (!atual.MotDesICMS_NFe.empty()) SelecionaCodigo(d.f->ComboBox1, ListaMotDesICMS(), atual.MotDesICMS_NFe);
    if (!d.Confirmado()) return;
    const std::string motivo = CorteColuna(d.f->ComboBox1->Text(), 2);
    Grava(*itens, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      Texto(linha, "MotDesICMS_NFe", motivo);
      linha.Post();
    });
  });
}

void EditarIncluirMotDesICMSST(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  if (!AceitaDesoneracaoST(atual.CodSitTrib)) {
    ShowMessage(kSomenteCodigosST);
    return;
  }
  Executa("Editar/Incluir Mot. Des. ICMS ST", [&] {
    Dialogo<TVendasMotDesonICMSSTForm1> d(VendasMotDesonICMSSTForm1);
    d.f->Edit1->SetText(Numero(atual.vICMSSTDeson));
    const int motivo = NumeroInteiro(atual.motDesICMSST).value_or(9);
    SelecionaCodigo(d.f->ComboBox1, ListaMotDesICMSST(), std::to_string(motivo));
    if (!d.Confirmado()) return;
    const double valor = Lido(d.f->Edit1->Text()).ToDouble();
    const std::string codigo = CorteColuna(d.f->ComboBox1->Text(), 2);
    Grava(*itens, d.f->CheckBox1->Checked(), [&](db::Dataset& linha) {
      linha.Edit();
      linha.FieldByName("vICMSSTDeson")->SetAsFloat(valor);
      Texto(linha, "motDesICMSST", codigo);
      linha.Post();
    });
  });
}

void EditarIncluirDiferimentoFCPICMS(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  if (!AceitaDesoneracaoST(atual.CodSitTrib)) {
    ShowMessage(kSomenteCodigosST);
    return;
  }
  Executa("Editar/Incluir Diferimento FCP ICMS", [&] {
    Dialogo<TVendasDiferimentoFCPICMSForm1> d(VendasDiferimentoFCPICMSForm1);
    d.f->Edit1->SetText(Numero(atual.pFCPDif));
    d.f->Edit2->SetText(Numero(atual.vFCPDif));
    d.f->Edit3->SetText(Numero(atual.vFCPEfet));
    if (!d.Confirmado()) return;
    itens->Edit();
    itens->FieldByName("pFCPDif")->SetAsFloat(Lido(d.f->Edit1->Text()).ToDouble());
    itens->FieldByName("vFCPDif")->SetAsFloat(Lido(d.f->Edit2->Text()).ToDouble());
    itens->FieldByName("vFCPEfet")->SetAsFloat(Lido(d.f->Edit3->Text()).ToDouble());
    itens->Post();
  });
}

void AplicarIVAnoProduto(db::Dataset* itens) {
  if (SemItem(itens)) return;
  Executa("Aplicar IVA no Produto", [&] {
    Dialogo<TVendasAplicarIVAForm1> d(VendasAplicarIVAForm1);
    if (!d.Confirmado()) return;
    const std::string iva = text::Trim(d.f->Edit1->Text());
    if (iva.empty()) return;
    itens->Edit();
    itens->FieldByName("AliquotaIVAVenda")->SetAsFloat(N::Parse(iva, "Alíquota de IVA").ToDouble());
    itens->Post();
  });
}

void EditarIncluirDetalhesdoISSQN(db::Dataset* itens) {
  if (SemItem(itens)) return;
  const vendas::ItemVendaTMP atual = vendas::LerItemTMP(*itens);
  if (!CFOPServicoISSQN(atual.CFOP)) {
    ShowMessage(kCFOPNaoServico);
    return;
  }
  Executa("Editar/Incluir Detalhes do ISSQN", [&] {
    Dialogo<TVendasISSQNForm1> d(VendasISSQNForm1);
    d.f->ComboBox1->SetText(atual.CodListaServISSQN);
    SelecionaCodigo(d.f->ComboBox2, ListaCodServicoISS(), atual.CodServicoISS);
    if (atual.IndExigISS > 0) SelecionaCodigo(d.f->ComboBox3, ListaIndExigISS(), std::to_string(atual.IndExigISS));
    if (!d.Confirmado()) return;
    const ValoresISSQN v =
        CalculaISSQN(N::FromDouble(atual.ValorTotalItem), CampoEmpresaPorColuna("AliquotaISS"),
                     CampoEmpresaPorColuna("AliquotaPISISSQN"), CampoEmpresaPorColuna("AliquotaCOFINSISSQN"));
    const auto exig = NumeroInteiro(CorteColuna(d.f->ComboBox3->Text(), 1));
    itens->Edit();
    itens->FieldByName("ValorPISISSQN")->SetAsFloat(v.ValorPISISSQN.ToDouble());
    itens->FieldByName("ValorCOFINSISSQN")->SetAsFloat(v.ValorCOFINSISSQN.ToDouble());
    itens->FieldByName("ValorISSQN")->SetAsFloat(v.ValorISSQN.ToDouble());
    Texto(*itens, "CodListaServISSQN", CorteColuna(d.f->ComboBox1->Text(), 8));
    Texto(*itens, "CodServicoISS", CorteColuna(d.f->ComboBox2->Text(), 24));
    if (exig) {
      itens->FieldByName("IndExigISS")->SetAsInteger(*exig);
    } else {
      itens->FieldByName("IndExigISS")->SetValue(db::Value());
    }
    itens->Post();
  });
}

}  // namespace quinvo::sales
