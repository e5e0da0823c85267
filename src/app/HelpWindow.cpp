// SPDX-License-Identifier: GPL-3.0-or-later

#include "HelpWindow.h"

#include "BundledDocument.h"
#include "FrameAutosave.h"
#include "HelpTopics.h"
#include "LinkOpener.h"
#include "window/ScreenFit.h"
#include "window/ShortcutTable.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QShortcut>
#include <QSplitter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTextBrowser>

namespace jv {

namespace {

class HelpTopicDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::WrapText;
        option->font = m_font;
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {option.rect.width(), HelpTopics::rowHeight(index.data().toString(), m_font)};
    }

private:
    QFont m_font = [] {
        QFont font;
        font.setPointSize(13);
        return font;
    }();
};

} // namespace

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_topics(new QStringListModel(HelpTopics::items(), this))
    , m_outlineView(new QListView(this))
    , m_textView(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(QStringLiteral("Jorvane ") + tr("Help"));
    // Escape and Ctrl+W close the window, as they close the program's other windows.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
    m_outlineView->setModel(m_topics);
    m_outlineView->setItemDelegate(new HelpTopicDelegate(m_outlineView));
    m_outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_outlineView->setWordWrap(true);
    m_outlineView->setUniformItemSizes(false);
    m_textView->setOpenLinks(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_outlineView);
    splitter->addWidget(m_textView);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 560});
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);
    resize(780, 560);
    FrameAutosave::install(this, QStringLiteral("helpWindow"));
    // A saved frame or the default size is made to fit the screen it opens on.
    ScreenFit::keepOnScreen(this);
    // The document takes the focus: an outline focused with no current topic makes its first
    // topic current, which looks chosen while the general help shows.
    m_textView->setFocus();

    connect(m_outlineView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HelpWindow::selectionDidChange);
    connect(m_textView, &QTextBrowser::anchorClicked, this, &HelpWindow::linkActivated);

    const HelpTopics::Document general = HelpTopics::generalDocument();
    loadDocument(general.name, general.type);
}

void HelpWindow::loadDocument(const QString &name, const QString &type)
{
    if (!BundledDocument::load(*m_textView, name, type))
        return;
    m_documentName = name;
    // The keyboard document's list of keys is the program's own table, the one the menus take
    // their keys from.
    if (name == HelpTopics::keyboardDocumentName() && type == QLatin1String("html")) {
        QString html = BundledDocument::readText(name, type);
        html.replace(QLatin1String("<!-- shortcuts -->"), ShortcutTable::html());
        m_textView->setHtml(html);
    }
}

void HelpWindow::selectionDidChange()
{
    const QModelIndexList selected = m_outlineView->selectionModel()->selectedRows();
    const HelpTopics::Document document =
        HelpTopics::documentForRow(selected.isEmpty() ? -1 : selected.first().row());
    loadDocument(document.name, document.type);
}

void HelpWindow::linkActivated(const QUrl &url)
{
    // A link from one help document to another names it by its file: "MacTips.html".
    if (url.isRelative() && url.host().isEmpty()) {
        const QFileInfo target(url.path());
        if (BundledDocument::exists(target.completeBaseName(), target.suffix())) {
            loadDocument(target.completeBaseName(), target.suffix());
            if (!url.fragment().isEmpty())
                m_textView->scrollToAnchor(url.fragment());
            return;
        }
        if (url.path().isEmpty() && !url.fragment().isEmpty()) {
            m_textView->scrollToAnchor(url.fragment());
            return;
        }
        return;
    }
    LinkOpener::open(url);
}

} // namespace jv
