/*
 * Builds a marker by handing its parent to PatchRectangle and then applying one shared set of
 * design properties, so both constructors give the same look and differ only in index and in how
 * they treat a null parent.
 */
#include "mainwindow/PatchCenter.h"

#include "foundation/Exceptions.h"

#include <QWidget>

namespace {
QWidget* RequireOwner(QWidget* owner)
{
    // Called from the initialiser list, so the exception leaves before the base widget is
    // constructed.
    if (!owner)
        throw NilObjectException("a patch-centre marker needs a window to belong to");
    return owner;
}
} // namespace

PatchCenter::PatchCenter(qint64 index, QWidget* window) : PatchRectangle(window), fIndex(index)
{
    ApplyDesignProperties();
    fIndex = index;
}

PatchCenter::PatchCenter(QWidget* owner) : PatchRectangle(RequireOwner(owner))
{
    ApplyDesignProperties();
    fIndex = 0;
}

void PatchCenter::ApplyDesignProperties()
{
    setObjectName(QStringLiteral("PatchCenter"));
    SetLeft(kDesignLeft);
    SetTop(kDesignTop);
    SetWidth(kDesignSize);
    SetHeight(kDesignSize);
    SetVisible(false);
    setEnabled(true);
    SetFillColor(qRgb(255, 255, 255));
    SetTopLeftColor(qRgb(0, 0, 0));
    SetBottomRightColor(qRgb(0, 0, 0));
    SetBorderWidth(1);
}
