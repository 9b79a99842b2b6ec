#pragma once
// The decree registry: the legal texts the firm prints in the additional
// information of its NF-e, one on screen at a time.
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

class TCadDecretosForm1 : public ui::TForm {
 public:
  // `conn` holds CadDecretos (the main connection by default).
  explicit TCadDecretosForm1(TComponent* owner, db::Connection* conn = nullptr);
  ~TCadDecretosForm1() override;

  ui::TPanel* PanelBlue;
  ui::TPanel* PanelClose;
  ui::TPanel* Panel1;
  ui::TLabel* Label1;
  ui::TMemo* Memo1;
  ui::TCheckBox* CheckBox1;
  ui::TButton* BitBtnNovo;
  ui::TButton* BitBtnGravar;
  ui::TButton* BitBtnExcluir;
  ui::TButton* BitBtnAnterior;
  ui::TButton* BitBtnProximo;
  ui::TButton* BitBtnUtilizar;

  // "S" after "Novo Decr." until the next store, deletion or move.
  const std::string& NovoRegistro() const { return novo_; }

  // The additional information of the NF-e details page of the sales entry
  // while that page exists, else nullptr: "Utilizar" adds the decree to it.
  // The sales entry fills it when its code is in the program
  // (sales/items/forms/vendas_detalhes_nfe_form.cpp).
  static inline std::function<ui::TMemo*()> InformacoesNFeAbertas;

 private:
  void Recarrega();
  void MostraAtual();
  void Proximo();
  void Anterior();
  void Gravar();
  void Excluir();
  void Utilizar();

  db::Connection* conn_;
  std::vector<int> linhas_;  // IDPK in table order
  int atual_ = -1;
  bool fim_ = false, inicio_ = false;
  std::string novo_;
};
inline TCadDecretosForm1* CadDecretosForm1 = nullptr;

}  // namespace quinvo::registries
