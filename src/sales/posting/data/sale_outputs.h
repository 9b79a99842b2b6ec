#pragma once
// What the sale modules reach of the fiscal data module: its text report
// engine and label driver, and the DANFSe of a stored NFS-e through its
// NFS-e component and printer. The posting fills the sale slots
// (sales/common/sale_slots.h) when its library is loaded, so the other sale
// modules never include the fiscal data module.
namespace quinvo::vendas {
struct SlotsVenda;
}

namespace quinvo {

// Fills the slots of the sale modules that the fiscal data module owns.
void LigaSlotsDaVenda(vendas::SlotsVenda& s);

// Raised by the PDF and the print while no DANFSe layout is linked to the
// NFS-e component.
inline constexpr const char* kSemDANFSe = "Nenhum componente DANFSe associado ao componente NFS-e.";

}  // namespace quinvo
