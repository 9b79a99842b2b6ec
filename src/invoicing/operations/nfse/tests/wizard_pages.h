#pragma once
// A stand-in of the sale wizard for the NFS-e pages: the pages they read by
// name (the service page and the installments page, with the boxes the
// NFS-e pages look for), and the client of the sale as the client page
// leaves it, the current row of the main data module's client query.
#include <string>

#include "core/data/md.h"
#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::invoicing::operations::test {

struct AssistenteNFSe {
  ui::TForm assistente{nullptr, "Vendas1Form1", "Vendas"};
  ui::TForm* servicos = new ui::TForm(&assistente, "VendasLancServicosForm1", "Serviços");
  ui::TComboBox* atividade = new ui::TComboBox(servicos, "ComboBox1", servicos);
  ui::TComboBox* competencia_mes = new ui::TComboBox(servicos, "ComboBox2", servicos);
  ui::TEdit* competencia_ano = new ui::TEdit(servicos, "Edit4", servicos);
  ui::TEdit* aliquota = new ui::TEdit(servicos, "Edit1", servicos);
  ui::TEdit* valor = new ui::TEdit(servicos, "Edit2", servicos);
  ui::TEdit* iss = new ui::TEdit(servicos, "Edit3", servicos);
  ui::TMemo* descricao = new ui::TMemo(servicos, "Memo1", servicos);
  ui::TForm* vencimentos = new ui::TForm(&assistente, "VendasVencimentosForm1", "Vencimentos");
  ui::TMaskEdit* emissao = new ui::TMaskEdit(vencimentos, "MaskEdit1", vencimentos);

  AssistenteNFSe() {
    static const char* kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                   "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    for (const char* m : kMeses) competencia_mes->Items().Add(m);
  }
  ~AssistenteNFSe() {
    if (MD && MD->ZQyCadClientes) MD->ZQyCadClientes->Close();
  }
  // The activity of the service page (one line of its list, chosen).
  void Atividade(const std::string& linha) {
    atividade->Items().Add(linha);
    atividade->SetItemIndex(atividade->Items().Count() - 1);
  }
  // The client page's choice: the client query on `cod_cliente`.
  static void Cliente(int cod_cliente) {
    MD->ZQyCadClientes->Close();
    MD->ZQyCadClientes->SQL.SetText("SELECT * FROM CadClientes WHERE CodCliente = " + std::to_string(cod_cliente));
    MD->ZQyCadClientes->Open();
  }
};

}  // namespace quinvo::invoicing::operations::test
