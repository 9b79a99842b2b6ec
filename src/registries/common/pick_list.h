#pragma once
// A pick list on one column of a registry grid: the cell is edited in a
// combo box that offers the items and still takes any typed text. The
// column keeps the painting of the grid's own cell drawing.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>

#include <functional>
#include <string>
#include <vector>

namespace quinvo::registries {

class ListaDeEscolha : public QStyledItemDelegate {
 public:
  // `adota` (when given) is handed the box the cell is typed into, for the
  // grid to see its keys as it sees those of its own cell editor.
  ListaDeEscolha(QAbstractItemView* view, std::vector<std::string> itens,
                 std::function<void(QWidget*)> adota = {})
      : QStyledItemDelegate(view), itens_(std::move(itens)), pintura_(view->itemDelegate()), adota_(std::move(adota)) {}

  const std::vector<std::string>& Itens() const { return itens_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (pintura_ && pintura_ != this) pintura_->paint(painter, option, index);
    else QStyledItemDelegate::paint(painter, option, index);
  }
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    for (const std::string& item : itens_) combo->addItem(QString::fromStdString(item));
    if (adota_) {
      adota_(combo);  // the box forwards the keys it holds to its text
      adota_(combo->lineEdit());
    }
    return combo;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QComboBox*>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
  }

 private:
  std::vector<std::string> itens_;
  QPointer<QAbstractItemDelegate> pintura_;
  std::function<void(QWidget*)> adota_;
};

// Puts the pick list on column `coluna` (from 0, as shown) of the view.
inline void PoeListaDeEscolha(QAbstractItemView* view, int coluna, std::vector<std::string> itens,
                              std::function<void(QWidget*)> adota = {}) {
  view->setItemDelegateForColumn(coluna, new ListaDeEscolha(view, std::move(itens), std::move(adota)));
}

}  // namespace quinvo::registries
