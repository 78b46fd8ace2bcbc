#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// How a file dialog is shown: exec() unless a test answers it; true when a file was chosen.
using FileDialogRunner = std::function<bool(QFileDialog&)>;

bool runFileDialog(QFileDialog& dialog, const FileDialogRunner& run);

// Prepares a save dialog (title, filters, folder, proposed name) before it shows.
using SaveDialogSetUp = std::function<void(QFileDialog&)>;

// Shows a save dialog over `parent` until a name is accepted and returns it; empty when the user
// cancels. Each showing is a new dialog prepared by `setUp`. Refused with a message and asked again:
// a name whose file-name part is, ignoring case, the open table's file (`busyFile`; empty when no
// table is open) - "Table is busy."; no name, or a folder - "Enter the file name."; an existing file
// the user does not want overwritten.
QString chooseSaveFile(QWidget* parent, const SaveDialogSetUp& setUp, const QString& busyFile,
                       const FileDialogRunner& run = {});
