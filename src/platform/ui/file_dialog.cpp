/*
 * Serves Portuguese texts for Qt's own file dialog from a constant table and sets a dialog up for
 * opening, saving or picking a folder. PrepareFileDialog first makes sure the translators are
 * installed, then configures the dialog it is given. From then on Qt's text lookups reach the
 * table through a QTranslator subclass that calls FileDialogText. The only changing state kept
 * here is a flag in InstallFileDialogTranslation, which lets the installation go ahead only once
 * an application object exists.
 */
#include "platform/ui/file_dialog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>

namespace quinvo::ui {

namespace {

// One row of the table. The pointers refer to string literals, so a row owns nothing and stays
// valid for the whole run.
struct Texto {
  const char* context;
  // Must match Qt's text byte for byte, with its "&" marks, placeholders and line breaks: "&Open"
  // and "Open" are separate rows.
  const char* source;
  // UTF-8 text. Placeholders such as %1 must survive, because Qt fills them in after the lookup:
  // "%1 File" becomes "Arquivo %1", and with PDF put in, "Arquivo PDF".
  const char* pt;
};

// The texts of Qt's non-native file dialog, its file model and its icon
// provider, as Qt 6 spells them.
constexpr Texto kTextos[] = {
    {"QFileDialog", "Look in:", "Examinar:"},
    {"QFileDialog", "File &name:", "&Nome do arquivo:"},
    {"QFileDialog", "File name:", "Nome do arquivo:"},
    {"QFileDialog", "Files of type:", "Arquivos do tipo:"},
    {"QFileDialog", "&Open", "&Abrir"},
    {"QFileDialog", "Open", "Abrir"},
    {"QFileDialog", "&Save", "&Salvar"},
    {"QFileDialog", "Save", "Salvar"},
    {"QFileDialog", "Save As", "Salvar como"},
    {"QFileDialog", "&Choose", "&Selecionar"},
    {"QFileDialog", "Find Directory", "Selecionar pasta"},
    {"QFileDialog", "Directory:", "Pasta:"},
    {"QFileDialog", "Directories", "Pastas"},
    {"QFileDialog", "All Files (*)", "Todos os arquivos (*)"},
    {"QFileDialog", "Cancel", "Cancelar"},
    {"QFileDialog", "Back", "Voltar"},
    {"QFileDialog", "Go back", "Voltar"},
    {"QFileDialog", "Forward", "Avançar"},
    {"QFileDialog", "Go forward", "Avançar"},
    {"QFileDialog", "Parent Directory", "Pasta acima"},
    {"QFileDialog", "Go to the parent directory", "Ir para a pasta acima"},
    {"QFileDialog", "Create New Folder", "Criar nova pasta"},
    {"QFileDialog", "Create a New Folder", "Criar uma nova pasta"},
    {"QFileDialog", "List View", "Lista"},
    {"QFileDialog", "Change to list view mode", "Exibir como lista"},
    {"QFileDialog", "Detail View", "Detalhes"},
    {"QFileDialog", "Change to detail view mode", "Exibir com detalhes"},
    {"QFileDialog", "Sidebar", "Barra lateral"},
    {"QFileDialog", "List of places and bookmarks", "Locais e favoritos"},
    {"QFileDialog", "Files", "Arquivos"},
    {"QFileDialog", "Recent Places", "Locais recentes"},
    {"QFileDialog", "New Folder", "Nova pasta"},
    {"QFileDialog", "&New Folder", "&Nova pasta"},
    {"QFileDialog", "&Rename", "&Renomear"},
    {"QFileDialog", "&Delete", "&Excluir"},
    {"QFileDialog", "Show &hidden files", "Mostrar arquivos &ocultos"},
    {"QFileDialog", "Show ", "Mostrar "},
    {"QFileDialog", "File", "Arquivo"},
    {"QFileDialog", "File Folder", "Pasta de arquivos"},
    {"QFileDialog", "Folder", "Pasta"},
    {"QFileDialog", "Alias", "Atalho"},
    {"QFileDialog", "Shortcut", "Atalho"},
    {"QFileDialog", "Unknown", "Desconhecido"},
    {"QFileDialog", "Drive", "Unidade"},
    {"QFileDialog", "My Computer", "Meu computador"},
    {"QFileDialog", "Computer", "Computador"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Confirma a exclusão de '%1'?"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "'%1' está protegido contra gravação.\nDeseja excluí-lo mesmo assim?"},
    {"QFileDialog", "Could not delete directory.", "Não foi possível excluir a pasta."},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "%1 já existe.\nDeseja substituí-lo?"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nArquivo não encontrado.\nVerifique se o nome do arquivo está correto."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nPasta não encontrada.\nVerifique se o nome da pasta está correto."},
    {"QFileSystemModel", "Name", "Nome"},
    {"QFileSystemModel", "Size", "Tamanho"},
    {"QFileSystemModel", "Type", "Tipo"},
    {"QFileSystemModel", "Kind", "Tipo"},
    {"QFileSystemModel", "Date Modified", "Data de modificação"},
    {"QFileSystemModel", "My Computer", "Meu computador"},
    {"QFileSystemModel", "Computer", "Computador"},
    {"QFileSystemModel", "Invalid filename", "Nome de arquivo inválido"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     "<b>O nome \"%1\" não pode ser usado.</b><p>Tente outro nome, com menos caracteres ou sem pontuação."},
    {"QFileSystemModel", "%1 TB", "%1 TB"},
    {"QFileSystemModel", "%1 GB", "%1 GB"},
    {"QFileSystemModel", "%1 MB", "%1 MB"},
    {"QFileSystemModel", "%1 KB", "%1 KB"},
    {"QFileSystemModel", "%1 bytes", "%1 bytes"},
    {"QFileSystemModel", "%1 byte(s)", "%1 byte(s)"},
    {"QAbstractFileIconProvider", "Drive", "Unidade"},
    {"QAbstractFileIconProvider", "Folder", "Pasta"},
    {"QAbstractFileIconProvider", "File", "Arquivo"},
    {"QAbstractFileIconProvider", "%1 File", "Arquivo %1"},
    {"QAbstractFileIconProvider", "File Folder", "Pasta de arquivos"},
    {"QFileIconProvider", "Drive", "Unidade"},
    {"QFileIconProvider", "Folder", "Pasta"},
    {"QFileIconProvider", "File", "Arquivo"},
    {"QFileIconProvider", "%1 File", "Arquivo %1"},
    {"QPlatformTheme", "Cancel", "Cancelar"},
    {"QPlatformTheme", "OK", "OK"},
    {"QPlatformTheme", "&Yes", "&Sim"},
    {"QPlatformTheme", "&No", "&Não"},
    {"QPlatformTheme", "Open", "Abrir"},
    {"QPlatformTheme", "Save", "Salvar"},
    {"QPlatformTheme", "Close", "Fechar"},
    {"QWidgetTextControl", "&Undo", "&Desfazer"},
    {"QWidgetTextControl", "&Redo", "&Refazer"},
    {"QWidgetTextControl", "Cu&t", "Recor&tar"},
    {"QWidgetTextControl", "&Copy", "&Copiar"},
    {"QWidgetTextControl", "&Paste", "C&olar"},
    {"QWidgetTextControl", "Delete", "Excluir"},
    {"QWidgetTextControl", "Select All", "Selecionar tudo"},
    {"QLineEdit", "&Undo", "&Desfazer"},
    {"QLineEdit", "&Redo", "&Refazer"},
    {"QLineEdit", "Cu&t", "Recor&tar"},
    {"QLineEdit", "&Copy", "&Copiar"},
    {"QLineEdit", "&Paste", "C&olar"},
    {"QLineEdit", "Delete", "Excluir"},
    {"QLineEdit", "Select All", "Selecionar tudo"},
};

// A translator with no .qm file behind it: each lookup goes to the constant table, so there is
// nothing to load.
class TabelaTradutor : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // The base class reports itself empty until a file is loaded. Qt would then not announce this
  // translator with a LanguageChange event when it is installed.
  bool isEmpty() const override { return false; }
  // The disambiguation and the plural count play no part, so a text gets the same translation
  // whatever Qt passes for them.
  QString translate(const char* context, const char* source, const char* disambiguation, int n) const override {
    (void)disambiguation;
    (void)n;
    return FileDialogText(context, source);
  }
};

}  // namespace

// Scans the table from the top and returns the first row where both context and source match.
// "Cancel" is found under QFileDialog and QPlatformTheme, but not under QLineEdit.
QString FileDialogText(const char* context, const char* source) {
  // strcmp must not be given a null pointer.
  if (!context || !source) return {};
  for (const Texto& t : kTextos)
    if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0) return QString::fromUtf8(t.pt);
  // A null string, not merely an empty one, tells Qt that this translator has no answer, so it
  // goes on to the next and finally shows the source text.
  return {};
}

void InstallFileDialogTranslation() {
  static bool instalado = false;
  // A call made before the application exists leaves the flag unset, so a later call can still
  // install the texts.
  if (instalado || !QCoreApplication::instance()) return;
  // Set before installing, because installTranslator sends its LanguageChange event at once, and a
  // handler that came back here must not install a second pair.
  instalado = true;
  // The last translator installed is asked first: Qt's own translation,
  // when there is one, before our table.
  auto* tabela = new TabelaTradutor(QCoreApplication::instance());
  QCoreApplication::installTranslator(tabela);
  auto* qt = new QTranslator(QCoreApplication::instance());
  // The locale is named outright, so the desktop's language does not matter. If no matching qtbase
  // file loads, the translator is deleted and the table answers alone.
  if (qt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), "qtbase", "_",
               QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(qt);
  else
    delete qt;
}

void PrepareFileDialog(QFileDialog& d, FileDialogMode mode) {
  InstallFileDialogTranslation();
  // Qt wants this option set before the dialog's other properties, so it precedes the modes and
  // labels.
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  // Translators only replace texts; the locale governs how dates and numbers are written.
  d.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // There is no default case: a new mode needs its own branch, or the dialog keeps the accept
  // mode, file mode and accept label it came with.
  switch (mode) {
    case FileDialogMode::Open:
      d.setAcceptMode(QFileDialog::AcceptOpen);
      d.setFileMode(QFileDialog::ExistingFile);
      d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Abrir"));
      break;
    case FileDialogMode::Save:
      d.setAcceptMode(QFileDialog::AcceptSave);
      // Lets the user type the name of a file that does not exist yet, which ExistingFile would
      // refuse.
      d.setFileMode(QFileDialog::AnyFile);
      d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Salvar"));
      break;
    case FileDialogMode::Folder:
      d.setAcceptMode(QFileDialog::AcceptOpen);
      d.setFileMode(QFileDialog::Directory);
      // Qt heeds this option only in Directory mode, hence its place beside setFileMode.
      d.setOption(QFileDialog::ShowDirsOnly, true);
      d.setLabelText(QFileDialog::Accept, QString::fromUtf8("Selecionar"));
      break;
  }
  // Qt's own translation outranks the table and may word things differently; labels set explicitly
  // keep these words either way.
  d.setLabelText(QFileDialog::LookIn, QString::fromUtf8("Examinar:"));
  d.setLabelText(QFileDialog::FileName, QString::fromUtf8(mode == FileDialogMode::Folder ? "Pasta:" : "Nome do arquivo:"));
  d.setLabelText(QFileDialog::FileType, QString::fromUtf8("Arquivos do tipo:"));
  d.setLabelText(QFileDialog::Reject, QString::fromUtf8("Cancelar"));
}

}  // namespace quinvo::ui
