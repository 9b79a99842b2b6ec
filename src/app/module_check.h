#pragma once
// Start-up checks of the screens the program holds, for installers and the
// process tests. Each runs after the main window was shown (the start-up
// routine done) and the program ends afterwards:
//
//   QUINVO_LISTAR_MODULOS=<file>  writes what the program can open: the
//     registered form classes, every main-menu leaf with the class it opens,
//     the shortcut buttons' names with the menu item and class behind them,
//     the invoicing hub's buttons with their classes, and whether the sales
//     wizard has the pages other libraries hand in.
//   QUINVO_ABRIR_MODULOS=<file>   opens every registered class once through
//     the main menu's opening path, answers every dialog and modal form on
//     the way (nothing waits for a user), closes it and writes the outcome
//     of each class. QUINVO_ABRIR_MODULOS_APOS=<class> starts after that
//     class (to go on after a run that died).
//
// Both files are UTF-8 text, one tab-separated record a line:
//   modulo  <class>
//   menu    <item name>  <menu path>  <class>  form|rotina
//   atalho  <shortcut name>  <handler>  <item name>  <class>  form|rotina
//   hub     <button number>  <caption>  <class>
//   pagina  <class>  sim|nao          (a page of the sales wizard handed in
//                                     by another library, there or not)
//   abrindo <class>                   (written before a class is opened)
//   ok      <class>
//   erro    <class>  <text of the error box>
//   aviso   <class>  <text of a plain message box>
//   fim
#include <filesystem>
#include <string>

namespace quinvo::app {

// Whether one of the two switches is set.
bool VerificacaoModulosPedida();
// Runs the check the switches ask for; the process exit code.
int ExecutaVerificacaoModulos();

// The two checks themselves.
bool ListaModulos(const std::filesystem::path& arquivo);
bool AbreModulos(const std::filesystem::path& arquivo, const std::string& apos);

}  // namespace quinvo::app
