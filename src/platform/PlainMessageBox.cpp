/*
 * Shows a message in a modal box, or passes it to a handler when one is set, and then no window
 * opens.
 */
#include "platform/PlainMessageBox.h"

#include <QMessageBox>

#include <utility>

namespace {

std::function<void(const QString&)>& PlainMessageHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

void ShowPlainMessage(const QString& text)
{
    if (const auto& handler = PlainMessageHandler()) {
        handler(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QString(), text, QMessageBox::Ok);
    // QMessageBox starts with Qt::AutoText, which would render text that looks like HTML.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SetPlainMessageHandler(std::function<void(const QString&)> handler)
{
    PlainMessageHandler() = std::move(handler);
}
