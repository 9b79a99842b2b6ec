#pragma once
// The program's file dialogs: Qt's own (not the desktop's) dialog, in
// Portuguese whatever the desktop's language, so every user sees the same
// dialog with the same words.
#include <QFileDialog>
#include <QString>

namespace quinvo::ui {

enum class FileDialogMode { Open, Save, Folder };

// Sets the dialog up for the mode: Qt's own dialog, the Portuguese labels
// and buttons, and the Portuguese texts of Qt's file views (installed once).
void PrepareFileDialog(QFileDialog& dialog, FileDialogMode mode);

// Installs, once, the Portuguese texts of Qt's file dialog and file views:
// Qt's own pt_BR translation when the system has it, and ours below it for
// every text the dialog shows.
void InstallFileDialogTranslation();

// The Portuguese text of one of Qt's file-dialog texts (context and source
// text as Qt passes them), or an empty text when we hold none.
QString FileDialogText(const char* context, const char* source);

}  // namespace quinvo::ui
