#pragma once
// Laying out the registry forms: a caption above each box, the box below it.
#include <QPointer>
#include <QWidget>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/maskedit.h"
#include "platform/ui/vcl.h"

namespace quinvo::registries {

// The focus a box's exit check sends elsewhere (back to the box, or on to
// the next one): queued, since while OnExit runs the focus is still leaving
// that box and would land on the control the user chose.
inline void FocaDepois(ui::TWinControl* c) {
  QPointer<QWidget> w = c->Handle();
  ui::TThread::Queue([c, w] {
    if (w && c->CanFocus()) c->SetFocus();
  });
}

class CaixasFormulario {
 public:
  explicit CaixasFormulario(TComponent* owner, std::string prefixo) : owner_(owner), prefixo_(std::move(prefixo)) {}

  ui::TLabel* Rotulo(ui::TWinControl* pai, const std::string& texto, int left, int top, int width = 160) {
    auto* l = new ui::TLabel(owner_, prefixo_ + std::to_string(n_++), pai);
    l->SetBounds(left, top, width, 16);
    l->SetCaption(texto);
    return l;
  }
  // A box in capitals unless told otherwise; `tamanho` 0 for no limit.
  ui::TEdit* Edit(const std::string& nome, ui::TWinControl* pai, const std::string& texto, int left, int top,
                  int width, int tamanho, bool maiusculas = true) {
    Rotulo(pai, texto, left, top, width);
    auto* e = new ui::TEdit(owner_, nome, pai);
    e->SetBounds(left, top + 16, width, 22);
    if (tamanho > 0) e->SetMaxLength(tamanho);
    if (maiusculas) e->SetCharCase(ui::ecUpperCase);
    Legenda(e, texto);
    return e;
  }
  // The box `i` of an address block, named Edit<numero>: the first eight side
  // by side, `largura` wide each, the others three a row 150 wide, from `topo`.
  ui::TEdit* EditEndereco(std::size_t i, int numero, ui::TWinControl* pai, const std::string& texto, int tamanho,
                          bool digitos, int largura, int topo = 8) {
    const int linha = static_cast<int>(i < 8 ? 0 : 1 + (i - 8) / 3);
    const int coluna = static_cast<int>(i < 8 ? i : (i - 8) % 3);
    const int width = i < 8 ? largura : 150;
    auto* e = Edit("Edit" + std::to_string(numero), pai, texto, 8 + coluna * (width + 6), topo + linha * 44, width,
                   tamanho);
    if (digitos) e->SetNumbersOnly(true);
    return e;
  }
  ui::TMaskEdit* Mask(const std::string& nome, ui::TWinControl* pai, const std::string& texto, int left, int top,
                      int width, const char* mascara) {
    Rotulo(pai, texto, left, top, width);
    auto* m = new ui::TMaskEdit(owner_, nome, pai);
    m->SetBounds(left, top + 16, width, 22);
    if (mascara) m->SetEditMask(mascara);
    Legenda(m, texto);
    return m;
  }
  // A combo with its items; typed text is accepted as well.
  ui::TComboBox* Combo(const std::string& nome, ui::TWinControl* pai, const std::string& texto, int left, int top,
                       int width, std::initializer_list<const char*> itens, bool maiusculas = false) {
    Rotulo(pai, texto, left, top, width);
    auto* c = new ui::TComboBox(owner_, nome, pai);
    c->SetBounds(left, top + 16, width, 22);
    for (const char* i : itens) c->Items().Add(i);
    if (maiusculas) c->SetCharCase(ui::ecUpperCase);
    Legenda(c, texto);
    return c;
  }
  ui::TButton* Botao(const std::string& nome, ui::TWinControl* pai, const std::string& texto, int left, int top,
                     int width = 100) {
    auto* b = new ui::TButton(owner_, nome, pai);
    b->SetBounds(left, top, width, 32);
    b->SetCaption(texto);
    return b;
  }

  // The caption above each box laid out here (and of those the form lays
  // out itself), for the messages that name a box.
  void Legenda(ui::TControl* c, std::string texto) { legendas_.emplace_back(c, std::move(texto)); }
  const std::vector<std::pair<ui::TControl*, std::string>>& Legendas() const { return legendas_; }

 private:
  TComponent* owner_;
  std::string prefixo_;
  int n_ = 1;
  std::vector<std::pair<ui::TControl*, std::string>> legendas_;
};

}  // namespace quinvo::registries
