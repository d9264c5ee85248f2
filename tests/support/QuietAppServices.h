#pragma once

#include "foundation/AppServices.h"

#include <QString>
#include <QStringList>

// What the foundation classes ask of the application object (AppServices),
// answered by a test stand-in that has nothing to open, convert or report:
// the error exit and the beep do nothing, no colour converts, no document
// is waiting. `Base` is AppServices or one of the interfaces built on it; a
// test overrides what it watches.
template <class Base>
class QuietAppServices : public Base
{
public:
    void HandleExceptionByCode(const std::exception&, qint64, qint64, bool) override {}
    bool DoMatchRGBtoLab(const QRgb&, LabColor&) override { return false; }
    bool DoOpenImage(const QString&) override { return false; }
    void DoBeep() override {}
    QStringList OpenDocuments() const override { return {}; }
    qint64 OpenDocumentsCount() const override { return 0; }
    QString ShortVersion() const override { return QStringLiteral("1.6.0"); }
    QString ExecutableFile() const override { return {}; }
};
