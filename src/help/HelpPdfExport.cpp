/*
 * Finds a target file for a help page and writes the page to it as PDF. ChooseTarget takes the
 * oldest answer from a process-wide queue and runs the save dialog only when that queue is empty;
 * both ways end in the same suffix rule. Write draws the document on the device that SafeSave
 * passes to its callback.
 */
#include "help/HelpPdfExport.h"

#include "dialogs/ModalAnswers.h"
#include "platform/SafeSave.h"

#include <QDir>
#include <QFileDialog>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <deque>

namespace {

std::deque<QString>& NextTargets()
{
    static std::deque<QString> targets;
    return targets;
}

QString WithPdfSuffix(const QString& path)
{
    // An empty path stays empty, so a cancel does not become a file called ".pdf". "Page.PDF" is
    // kept as it is; "Page" becomes "Page.pdf".
    if (path.isEmpty() || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

} // namespace

QString HelpPdfExport::ChooseTarget(QWidget* parent, const QString& suggestedName)
{
    if (!NextTargets().empty()) {
        QString answer = NextTargets().front();
        NextTargets().pop_front();
        return WithPdfSuffix(answer);
    }
    QFileDialog dialog(parent, QStringLiteral("Save Help Page as PDF"),
                       QDir::home().filePath(suggestedName), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (ModalAnswers::Exec(&dialog) != QDialog::Accepted)
        return {};
    return WithPdfSuffix(dialog.selectedFiles().value(0));
}

bool HelpPdfExport::Write(const QTextDocument& document, const QString& title, const QString& path,
                          QString* error)
{
    return SafeSave::WriteFileWith(
        path,
        [&](QIODevice& device, QString*) {
            QPdfWriter writer(&device);
            writer.setTitle(title);
            writer.setCreator(title);
            // 15 mm off each edge of the 210 by 297 mm sheet leaves 180 by 267 mm to draw on.
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
            document.print(&writer);
            return true;
        },
        error);
}

void HelpPdfExport::SetNextTarget(const QString& posixPath)
{
    NextTargets().push_back(posixPath);
}

int HelpPdfExport::PendingTargets()
{
    return int(NextTargets().size());
}

void HelpPdfExport::Clear()
{
    NextTargets().clear();
}
