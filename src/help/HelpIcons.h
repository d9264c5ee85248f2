#pragma once

#include <QIcon>

// The help window's pictures for its contents list, drawn here rather than
// shipped: a closed blue book for a chapter, an open one for an unfolded
// chapter and a white sheet for a page.
namespace HelpIcons {

QIcon BookBlue();
QIcon BookBlueOpen();
QIcon DocWhite();

} // namespace HelpIcons
