#pragma once
// The field and key tables of the tax-reform (IBS/CBS) groups, written by
// the writer base and read back by the reader base.
#include <span>

#include "dfe/xml/fisc_group_table.h"
#include "nfse/provider/ini_campos.h"

namespace quinvo::nfse::secoes_ibscbs {

// INI sections.
std::span<const ini::TChave> IBSCBSDPS();
std::span<const ini::TChave> FinNFSe();
std::span<const ini::TChave> RefNFSe();
std::span<const ini::TChave> Destinatario();
std::span<const ini::TChave> Imovel();
std::span<const ini::TChave> GLocacao();
std::span<const ini::TChave> UnidImob();
std::span<const ini::TChave> AjusteLocImoveis();
std::span<const ini::TChave> BensMoveis();
std::span<const ini::TChave> Condominios();
std::span<const ini::TChave> Cobranca();
std::span<const ini::TChave> DetCobranca();
std::span<const ini::TChave> Desconto();
std::span<const ini::TChave> Documentos();
std::span<const ini::TChave> GIBSCBS();
std::span<const ini::TChave> GTribRegular();
std::span<const ini::TChave> GDif();
std::span<const ini::TChave> IBSCBSNFSe();
std::span<const ini::TChave> ValoresNFSe();
std::span<const ini::TChave> TotCIBS();
// The INI layout writer's own key sets of these sections.
std::span<const ini::TChave> LayoutDestinatario();
std::span<const ini::TChave> LayoutImovel();
std::span<const ini::TChave> LayoutValoresNFSe();
std::span<const ini::TChave> TribRegularNFSe();
std::span<const ini::TChave> TribCompraGov();
std::span<const ini::TChave> TotgIBS();
std::span<const ini::TChave> TotgCBS();

// XML groups.
std::span<const dfe::grupo::TCampo> EndExtImovel();
std::span<const dfe::grupo::TCampo> DFeNacional();
std::span<const dfe::grupo::TCampo> DocOutro();

}  // namespace quinvo::nfse::secoes_ibscbs
