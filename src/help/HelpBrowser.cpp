#include "help/HelpBrowser.h"

#include "help/HelpLinkPolicy.h"
#include "platform/RegularFile.h"

#include <QEvent>
#include <QFileInfo>
#include <QPalette>
#include <QTextDocument>

#include <optional>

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

QVariant HelpBrowser::loadResource(int, const QUrl& name)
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
    // Read here rather than by the base class, whose open would wait on a
    // pipe put in the file's place. The bytes are what the base class would
    // give: the view works out an HTML page's encoding from them.
    const std::optional<QByteArray> bytes = RegularFile::Read(local.toLocalFile(), kMaxResourceSize);
    return bytes ? QVariant(*bytes) : QVariant();
}
