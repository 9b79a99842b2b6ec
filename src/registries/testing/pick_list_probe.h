#pragma once
// Tests of the registry grids: the editor a column opens for one cell, and
// the items its pick list offers.
#include <QAbstractItemView>
#include <QComboBox>

#include <memory>
#include <string>
#include <vector>

namespace quinvo::registries::testing {

// The combo box the column's editor is (null when the column has none).
inline std::unique_ptr<QWidget> EditorDaCelula(QAbstractItemView* view, int linha, int coluna) {
  QAbstractItemDelegate* d = view->itemDelegateForColumn(coluna);
  if (!d) return nullptr;
  return std::unique_ptr<QWidget>(d->createEditor(view->viewport(), {}, view->model()->index(linha, coluna)));
}

inline std::vector<std::string> ItensDaLista(QAbstractItemView* view, int coluna) {
  std::vector<std::string> itens;
  std::unique_ptr<QWidget> editor = EditorDaCelula(view, 0, coluna);
  if (auto* combo = qobject_cast<QComboBox*>(editor.get()))
    for (int i = 0; i < combo->count(); ++i) itens.push_back(combo->itemText(i).toStdString());
  return itens;
}

// Chooses `texto` in the cell's editor and hands it to the grid, as the user
// picking an item does.
inline void EscolheNaCelula(QAbstractItemView* view, int linha, int coluna, const std::string& texto) {
  std::unique_ptr<QWidget> editor = EditorDaCelula(view, linha, coluna);
  auto* combo = qobject_cast<QComboBox*>(editor.get());
  if (!combo) return;
  combo->setCurrentText(QString::fromStdString(texto));
  view->itemDelegateForColumn(coluna)->setModelData(combo, view->model(), view->model()->index(linha, coluna));
}

}  // namespace quinvo::registries::testing
