#pragma once

#include <QString>

class QTextDocument;
class QWidget;

// The help window's print button. Printing itself needs Qt's print support,
// which the application does not link; the page goes to a PDF file instead,
// which the user can print with any viewer.
//
// The file chooser is the platform's save dialog run through ModalAnswers;
// tests queue answers with SetNextTarget (an empty answer stands for Cancel)
// and no dialog appears while one is queued.
class HelpPdfExport
{
public:
    // The chosen PDF file as a POSIX path, or "" when the user cancelled. A
    // name without ".pdf" gets it.
    static QString ChooseTarget(QWidget* parent, const QString& suggestedName);

    // Writes the document, paginated for A4, through a QSaveFile: a failed
    // write leaves an existing file as it was. False with `error` set on
    // failure.
    static bool Write(const QTextDocument& document, const QString& title, const QString& path,
                      QString* error);

    // --- Test seam ------------------------------------------------------------
    static void SetNextTarget(const QString& posixPath);
    static int PendingTargets();
    static void Clear();
};
