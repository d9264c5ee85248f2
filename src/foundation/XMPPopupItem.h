#pragma once

#include <QFileInfo>

// The record behind one row of a preset file popup: the preset file the row
// shows. The popup shows only the file's name; the window takes the file from
// the record of the chosen row.
class XMPPopupItem
{
public:
    // Set by the window that fills the list; empty until then.
    QFileInfo fFolderItem;
};
