#pragma once

#include "foundation/LocalizedText.h"
#include "foundation/PatchRectangle.h"
#include "foundation/CorrectionNames.h"

#include <QtGlobal>

class QWidget;

// The patch-centre marker of the main window: a PatchRectangle that takes its
// look from the window's design (13 x 13 at (125, 625), hidden, white with a
// black border of one pixel) and belongs to the window's control array
// "PatchCenter". Every member carries the array index it was made with; the
// markers of the chart records are reached through their records, never
// through the index, so they all carry index 0.
class PatchCenter : public PatchRectangle
{
    Q_OBJECT

public:
    // The design member, made while the window builds its controls.
    PatchCenter(qint64 index, QWidget* window);
    // A further member of the array, added to `owner` (the window's content
    // area). There is no marker without a window: a null owner throws
    // NilObjectException.
    explicit PatchCenter(QWidget* owner);

    qint64 Index() const { return fIndex; }

    // Copies of the main window's preset keys, looked up under the marker's
    // own prefix ("CheckerWindow.PatchCenter.kLR..."). Kept for translators
    // who work from the full list of keys; the application reads the window's.
#define KT_PATCH_CENTER_KEY(Range, Letter, English)                                                        \
    static QString kLR##Range##Adjust##Letter(const QString& language = {})                               \
    {                                                                                                      \
        return GetLocalizedString("CheckerWindow.PatchCenter.kLR" #Range "Adjust" #Letter, English, language); \
    }
    KT_CORRECTIONS(KT_PATCH_CENTER_KEY)
#undef KT_PATCH_CENTER_KEY

    // The design settings.
    static constexpr qint64 kDesignLeft = 125;
    static constexpr qint64 kDesignTop = 625;
    static constexpr qint64 kDesignSize = 13;

private:
    void ApplyDesignProperties();

    qint64 fIndex = 0;
};
