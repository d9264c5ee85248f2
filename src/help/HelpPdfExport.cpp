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

std::deque<QString>& nextTargets()
{
    static std::deque<QString> targets;
    return targets;
}

QString withPdfSuffix(const QString& path)
{
    if (path.isEmpty() || path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".pdf");
}

} // namespace

QString HelpPdfExport::ChooseTarget(QWidget* parent, const QString& suggestedName)
{
    if (!nextTargets().empty()) {
        QString answer = nextTargets().front();
        nextTargets().pop_front();
        return withPdfSuffix(answer);
    }
    QFileDialog dialog(parent, QStringLiteral("Save Help Page as PDF"),
                       QDir::home().filePath(suggestedName), QStringLiteral("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (ModalAnswers::Exec(&dialog) != QDialog::Accepted)
        return {};
    return withPdfSuffix(dialog.selectedFiles().value(0));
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
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
            document.print(&writer);
            return true;
        },
        error);
}

void HelpPdfExport::SetNextTarget(const QString& posixPath)
{
    nextTargets().push_back(posixPath);
}

int HelpPdfExport::PendingTargets()
{
    return int(nextTargets().size());
}

void HelpPdfExport::Clear()
{
    nextTargets().clear();
}
