#pragma once

#include <QString>

#include <functional>

// The simple modal message with one OK button, for the few messages that do
// not go through the application's alert dialog. Plain text: nothing in the
// message is read as markup.
void ShowPlainMessage(const QString& text);

// Routes every later ShowPlainMessage to `handler` instead of a window, so a
// flow can run headless and its message be checked. nullptr restores the box.
void SetPlainMessageHandler(std::function<void(const QString&)> handler);
