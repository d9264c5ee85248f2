#pragma once

#include "foundation/CorrectionNames.h"
#include "mainwindow/CheckerWindow.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// One correction of the window, as its getter gives it to a preset.
inline qint64 CorrectionOf(const CheckerWindow& w, void (CheckerWindow::*getter)(QString&, qint64&) const)
{
    QString key;
    qint64 value = 0;
    (w.*getter)(key, value);
    return value;
}

// The window's 24 corrections, in the order of the correction list.
inline std::vector<qint64> EveryCorrection(const CheckerWindow& w)
{
    return {
#define KT_TEST_CORRECTION(Range, Letter, English) CorrectionOf(w, &CheckerWindow::Get##Range##Adjust##Letter),
        KT_CORRECTIONS(KT_TEST_CORRECTION)
#undef KT_TEST_CORRECTION
    };
}
