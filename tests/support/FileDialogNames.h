#pragma once

// What a person sees listed in Qt's own open-file dialog: the names in the
// folder it shows that its filter lets them pick. Header-only: it needs Qt
// Widgets, which only the modules that run dialogs link.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStringList>

// The names the dialog lists as choosable in its folder, read from the
// dialog's own file model once it has looked at the folder; sorted.
inline QStringList NamesOffered(QFileDialog* dialog)
{
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!model)
        return {};
    const QModelIndex folder = model->index(dialog->directory().absolutePath());
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired() && model->rowCount(folder) == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (model->canFetchMore(folder))
            model->fetchMore(folder);
    }
    // Settle: the model adds the folder's names in batches.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QStringList names;
    for (int row = 0; row < model->rowCount(folder); ++row) {
        const QModelIndex item = model->index(row, 0, folder);
        if (model->flags(item) & Qt::ItemIsEnabled)
            names << model->fileName(item);
    }
    names.sort();
    return names;
}
