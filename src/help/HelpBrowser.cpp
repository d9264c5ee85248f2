#include "help/HelpBrowser.h"

#include "help/HelpLinkPolicy.h"

#include <QEvent>
#include <QFileInfo>
#include <QPalette>
#include <QTextDocument>

namespace {

// QTextDocument reads a picture or style sheet from disk itself when the view
// declines it; this document asks the view and nothing else, so the view's
// rule is the only one.
class GatedDocument : public QTextDocument
{
public:
    explicit GatedDocument(HelpBrowser* browser) : QTextDocument(browser), fBrowser(browser) {}

protected:
    QVariant loadResource(int type, const QUrl& name) override { return fBrowser->loadResource(type, name); }

private:
    HelpBrowser* fBrowser;
};

} // namespace

HelpBrowser::HelpBrowser(QString helpFolder, QWidget* parent)
    : QTextBrowser(parent), fHelpFolder(std::move(helpFolder))
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setDocument(new GatedDocument(this));
    ApplyPaletteColours();
}

void HelpBrowser::changeEvent(QEvent* event)
{
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        ApplyPaletteColours();
        if (!source().isEmpty())
            reload();
    }
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type)
{
    const HelpLinkPolicy::Decision decision = HelpLinkPolicy::Resolve(fHelpFolder, source(), name);
    if (decision.kind != HelpLinkPolicy::Kind::Page) {
        emit PageRefused(name);
        return;
    }
    const QString path = decision.url.toLocalFile();
    const QFileInfo file(path);
    if (!file.isFile() || !HelpLinkPolicy::IsPageFile(path) || file.size() > kMaxResourceSize) {
        emit PageRefused(name);
        return;
    }
    QTextBrowser::doSetSource(decision.url, type == QTextDocument::UnknownResource ? QTextDocument::HtmlResource : type);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Pictures of a page that is being shown resolve against that page, which
    // may not be source() yet.
    const QUrl documentUrl(document()->metaInformation(QTextDocument::DocumentUrl));
    const QUrl base = documentUrl.isValid() && !documentUrl.isEmpty() ? documentUrl : source();
    const HelpLinkPolicy::Decision decision = HelpLinkPolicy::Resolve(fHelpFolder, base, name);
    if (decision.kind != HelpLinkPolicy::Kind::Page)
        return {};
    QUrl local = decision.url;
    local.setFragment(QString());
    const QFileInfo file(local.toLocalFile());
    if (!file.isFile() || file.size() > kMaxResourceSize)
        return {};
    // The base class reads the file and works out an HTML page's encoding.
    return QTextBrowser::loadResource(type, local);
}
