// SPDX-License-Identifier: GPL-3.0-or-later

#include "GoalsPage.h"

#include "GoalCategoriesSheet.h"

#include "editors/TextEditingSheet.h"
#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Shows the goals as a list of header and goal rows, and lets the user switch views, move through
// periods or categories and edit a goal in a sheet. The page's state is the document, the view,
// the date, the categories and the category index; buildRows turns it into sections and then into
// model rows, which the delegate measures and paints. Loading shows the local copy at once,
// retries every second until the sync files are down, then takes the sync copy and finishes. An
// edit passes from the sheet into the document, is saved, and the rows are built again.
const QString kLoadRetry = QStringLiteral("goalsLoadDataRun");
constexpr double kLineSpacing = 2.0;

// The goal text laid out as the row draws it: the title font, 2 points between lines.
int goalTextHeight(const QString &text, const QFont &font, int width)
{
    // An empty goal has no text height, so its row is just the 80 points of padding that rowHeight
    // adds.
    if (text.isEmpty() || width <= 0)
        return 0;
    const QFontMetrics metrics(font);
    // The rectangle is far taller than a goal needs, so the width alone decides where the text
    // wraps.
    const QRect box = metrics.boundingRect(QRect(0, 0, width, 20000), Qt::TextWordWrap, text);
    // The line count is derived from the height. With a line spacing of 20, a box 60 high counts
    // as 3 lines and gets 2 gaps of 2 points, 64 in all. The inner max keeps a zero line spacing
    // from dividing by zero.
    const int lines = std::max(1, box.height() / std::max(1, metrics.lineSpacing()));
    return box.height() + int((lines - 1) * kLineSpacing);
}

} // namespace

// --- the model

void GoalsModel::setRows(QList<Row> rows)
{
    // The reset makes attached views drop their indexes and selection, so row numbers kept
    // elsewhere must be looked up again afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int GoalsModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant GoalsModel::data(const QModelIndex &index, int role) const
{
    // row() checks the range and gives null for an invalid index, whose row is -1, so such an
    // index yields an empty value.
    const Row *shown = row(index.row());
    if (!shown)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return shown->text;
    case HeaderRole:
        return shown->header;
    case SectionRole:
        return shown->section;
    default:
        return {};
    }
}

Qt::ItemFlags GoalsModel::flags(const QModelIndex &index) const
{
    const Row *shown = row(index.row());
    if (!shown)
        return Qt::NoItemFlags;
    // Only goal rows can be clicked.
    return shown->header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// --- the delegate

int GoalsDelegate::rowHeight(const GoalsModel::Row &row, int width) const
{
    // The "all" header keeps a height of 1 and paint draws nothing in it; the row still exists, so
    // each section has exactly two rows.
    if (row.header)
        return row.allHeader ? 1 : 28;
    return goalTextHeight(row.text, titleFont, width - 70) + 80;
}

QSize GoalsDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GoalsModel *>(index.model());
    const GoalsModel::Row *row = model ? model->row(index.row()) : nullptr;
    // The text wraps at the view's width when the option names a widget; the option's own
    // rectangle is the fallback.
    const int width = option.widget ? option.widget->width() : option.rect.width();
    return {option.rect.width(), row ? rowHeight(*row, width) : 0};
}

void GoalsDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    const auto *model = qobject_cast<const GoalsModel *>(index.model());
    const GoalsModel::Row *row = model ? model->row(index.row()) : nullptr;
    if (!row)
        return;
    painter->save();
    const QRect rect = option.rect;
    if (row->header) {
        // Both ways out of this branch must reach the restore below, which balances the save
        // above.
        if (!row->allHeader) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            const int detail = int(
                SettingsValue::integer(JVUser::shared().object(SettingsKey::v3DetailFontSizeMac))
                    .value_or(0));
            // A missing or non-integer setting counts as 0 and gives 13 pixels; a stored 16 gives
            // 16. The setting can enlarge the section titles but not shrink them below 13.
            bold.setPixelSize(std::max(13, detail));
            painter->setFont(bold);
            painter->setPen(subText);
            painter->drawText(rect.adjusted(20, 0, -20, -4), Qt::AlignLeft | Qt::AlignBottom,
                              row->text);
            painter->setPen(line);
            painter->drawLine(rect.left() + 20, rect.bottom(), rect.right() - 20, rect.bottom());
        }
        painter->restore();
        return;
    }
    // Lines 2 points apart, as the row is measured.
    const QStringList lines = row->text.split(QLatin1Char('\n'));
    QFontMetrics metrics(titleFont);
    painter->setFont(titleFont);
    painter->setPen(text);
    // The text starts 40 below the row's top and 35 in from each side. These match the 80 and 70
    // in rowHeight, so change them together or the text no longer fits its row.
    int y = rect.top() + 40;
    for (const QString &line : lines) {
        // goalTextHeight gives 0 for an empty string, so a blank line takes one line spacing here;
        // without this, empty lines between paragraphs would collapse.
        const int height = line.isEmpty() ? metrics.lineSpacing()
                                          : goalTextHeight(line, titleFont, rect.width() - 70);
        painter->drawText(QRect(rect.left() + 35, y, rect.width() - 70, height), Qt::TextWordWrap,
                          line);
        y += height + int(kLineSpacing);
    }
    painter->restore();
}

// --- the list

void GoalsListView::keyPressEvent(QKeyEvent *event)
{
    // The scroll bar clamps the value to its range, so no check is needed at either end. Returning
    // before the base class handles the key keeps the arrows from moving the current row.
    QScrollBar *bar = verticalScrollBar();
    if (event->key() == Qt::Key_Down) {
        bar->setValue(bar->value() + 200);
        return;
    }
    if (event->key() == Qt::Key_Up) {
        bar->setValue(bar->value() - 200);
        return;
    }
    QListView::keyPressEvent(event);
}

void GoalsListView::resizeEvent(QResizeEvent *event)
{
    QListView::resizeEvent(event);
    // The goal rows' heights follow the width.
    doItemsLayout();
}

// --- the page

GoalsPage::GoalsPage(QWidget *parent)
    : QWidget(parent)
    , m_selectedDate(Clock::currentDateTime())
{
    setObjectName(QStringLiteral("goalsPage"));
    setFocusPolicy(Qt::StrongFocus);
    // The widgets must exist before the steps below, which use the segment buttons, the header,
    // the list and the delegate.
    buildWidgets();
    const auto stored = SettingsValue::integer(
        Defaults::standard().objectForKey(settingsKeyName(SettingsKey::goalsSelectedRange)));
    // The stored number is cast to the enum, so anything outside 0 to 3, or no number at all,
    // falls back to the categories view.
    const int range = stored && *stored >= 0 && *stored <= 3 ? int(*stored) : 0;
    m_view = GoalsDocument::View(range);
    // Checking the button from code does not emit idClicked, so setView does not run and the
    // stored range is not written again.
    if (QPushButton *button = segmentButton(range))
        button->setChecked(true);
    updateButtons();
    applyAppearance(false);
    loadData();
    updateHeader();
}

GoalsPage::~GoalsPage()
{
    // The pending retry holds a plain pointer to this page, so it must not outlive it.
    PerformScheduler::shared().cancel(this, kLoadRetry);
}

void GoalsPage::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("goalsHeader"));
    m_header->setTextFormat(Qt::RichText);
    m_header->setContentsMargins(20, 8, 20, 4);
    layout->addWidget(m_header);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("goalsWarning"));
    m_warning->setWordWrap(true);
    m_warning->setContentsMargins(20, 0, 20, 6);
    m_warning->setStyleSheet(QStringLiteral("color: #e0443e"));
    // Hidden until finishLoading finds a copy that could not be read.
    m_warning->hide();
    layout->addWidget(m_warning);

    m_model = new GoalsModel(this);
    m_delegate = new GoalsDelegate(this);
    m_list = new GoalsListView(this);
    m_list->setObjectName(QStringLiteral("goalsList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { editRow(index.row()); });
    layout->addWidget(m_list, 1);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 6, 12, 10);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    // The order must follow GoalsDocument::View: a button's position becomes its id, and the id is
    // cast to the view.
    const QStringList names = {tr("Categories"), tr("Month"), tr("Year"), tr("All-time")};
    for (int index = 0; index < names.size(); ++index) {
        auto *button = new QPushButton(names.at(index), this);
        button->setObjectName(QStringLiteral("goalsSegment%1").arg(index));
        button->setCheckable(true);
        // The buttons take no focus, so after a click the list keeps it and the Up and Down keys
        // go on scrolling.
        button->setFocusPolicy(Qt::NoFocus);
        m_segments->addButton(button, index);
        bar->addWidget(button);
    }
    connect(m_segments, &QButtonGroup::idClicked, this,
            [this](int id) { setView(GoalsDocument::View(id)); });
    bar->addStretch(1);
    const auto tool = [this, bar](const char *name, const char *icon, const QString &tip) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(SymbolIcons::icon(QLatin1String(icon)));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        bar->addWidget(button);
        return button;
    };
    m_left = tool("goalsLeft", "go-previous", tr("Previous"));
    m_range = tool("goalsRange", "go-home", tr("Back to Overview"));
    m_right = tool("goalsRight", "go-next", tr("Next"));
    m_more = tool("goalsMore", "configure", tr("Categories"));
    connect(m_left, &QToolButton::clicked, this, &GoalsPage::left);
    connect(m_right, &QToolButton::clicked, this, &GoalsPage::right);
    connect(m_range, &QToolButton::clicked, this, &GoalsPage::backToPresent);
    connect(m_more, &QToolButton::clicked, this, &GoalsPage::openCategoriesSheet);
    layout->addLayout(bar);

    // Tab cycles the views, the arrows move; before the table or the focus chain takes them.
    const auto shortcut = [this](Qt::Key key, void (GoalsPage::*slot)()) {
        auto *keys = new QShortcut(QKeySequence(key), this);
        // The keys work while the focus is on the page or on a widget inside it, such as the list.
        keys->setContext(Qt::WidgetWithChildrenShortcut);
        connect(keys, &QShortcut::activated, this, slot);
    };
    shortcut(Qt::Key_Tab, &GoalsPage::nextRange);
    shortcut(Qt::Key_Left, &GoalsPage::left);
    shortcut(Qt::Key_Right, &GoalsPage::right);
}

QPushButton *GoalsPage::segmentButton(int index) const
{
    return qobject_cast<QPushButton *>(m_segments->button(index));
}

void GoalsPage::applyAppearance(bool dark)
{
    m_dark = dark;
    QPalette palette = this->palette();
    const QColor background = dark ? QColor(30, 30, 30) : QColor(Qt::white);
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    const QColor text = dark ? QColor(0xe9, 0xe9, 0xeb) : QColor(0x1d, 0x1d, 0x1f);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    setPalette(palette);
    setAutoFillBackground(true);
    m_list->setPalette(palette);
    // The font starts from the application font on every call, so the factor 1.15 does not pile up
    // when the appearance changes repeatedly.
    m_delegate->titleFont = QApplication::font();
    m_delegate->titleFont.setPointSizeF(m_delegate->titleFont.pointSizeF() * 1.15);
    m_delegate->text = text;
    m_delegate->subText = dark ? QColor(0x98, 0x98, 0x9d) : QColor(0x6e, 0x6e, 0x73);
    m_delegate->line = dark ? QColor(0x3a, 0x3a, 0x3c) : QColor(0xd1, 0xd1, 0xd6);
    updateHeader();
    // The row heights depend on the title font set above, so the list has to measure its rows
    // again.
    m_list->doItemsLayout();
}

void GoalsPage::readCategories()
{
    // If the setting is missing or is not a list of texts, the categories already held stay as
    // they are.
    if (const auto list =
            SettingsValue::textList(JVUser::shared().object(SettingsKey::goalCategories)))
        m_categories = *list;
}

// Starts loading from scratch and may finish later, in the sync callback or after retries. Until
// finishLoading runs, m_refreshRunning stays true, which blocks nextRange and renameCategory.
void GoalsPage::loadData()
{
    m_refreshRunning = true;
    m_document.clear();
    // The categories are read before the local rows are built, because buildRows needs their
    // names.
    readCategories();
    loadLocalData();
    // Drops a retry still waiting from an earlier call, so two chains of retries cannot run side
    // by side.
    PerformScheduler::shared().cancel(this, kLoadRetry);
    if (ItemStoreSyncServices::shared().downloadedAllCloudFiles())
        loadCloudData();
    else
        PerformScheduler::shared().perform(this, kLoadRetry, 1.0, [this] {
            // Each retry is a full load: the document is cleared and the local copy read again.
            // The example goals and the warning wait for finishLoading, which is not reached while
            // files are still coming down.
            m_refreshRunning = false;
            loadData();
        });
}

void GoalsPage::loadLocalData()
{
    m_document.takeCopy(GoalsDocument::localPath());
    // The local goals appear right away, without waiting for the sync copy.
    buildRows();
}

void GoalsPage::loadCloudData()
{
    const std::optional<QString> path = GoalsDocument::syncReadPath();
    // With no sync copy to read, the local content stands and loading still has to be finished.
    if (!path) {
        finishLoading();
        return;
    }
    // The callback may run after the page is gone; the guarded pointer is then null and the result
    // is dropped.
    QPointer<GoalsPage> self(this);
    ItemStoreSyncServices::shared().requestFile(*path, [self](const std::optional<QString> &found) {
        if (!self)
            return;
        // When no file was found, the content taken from the local copy stays in place.
        if (found)
            self->m_document.takeCopy(*found);
        self->finishLoading();
    });
}

void GoalsPage::finishLoading()
{
    // This must come before the rows are built, since it may put the example goals into the
    // document.
    m_document.finishLoading(m_selectedDate);
    // Set both ways, so a later load that reads both copies hides an earlier warning.
    m_warning->setVisible(m_document.unreadableCopy().has_value());
    if (const auto &path = m_document.unreadableCopy())
        m_warning->setText(
            tr("The goals file %1 could not be read. Nothing is saved until it is repaired or "
               "removed.")
                .arg(*path));
    buildRows();
    m_refreshRunning = false;
}

void GoalsPage::buildRows()
{
    // The sections are kept beside the model because applyEditedText needs them. Both are replaced
    // together here, so a row's section number matches m_sections.
    m_sections = GoalsDocument::buildRows(m_document.data(), m_view, m_selectedDate, m_categories);
    QList<GoalsModel::Row> rows;
    for (int section = 0; section < m_sections.size(); ++section) {
        const GoalSection &goal = m_sections.at(section);
        // Section n becomes rows 2n and 2n + 1, the header before its goal: section 1 is rows 2
        // and 3.
        rows << GoalsModel::Row{true, section, GoalsDocument::sectionTitle(goal, m_view),
                                goal.header == QLatin1String("all")};
        rows << GoalsModel::Row{
            false, section, GoalsDocument::goalText(goal, m_view, m_categoryIndex, m_categories),
            false};
    }
    m_model->setRows(rows);
}

QString GoalsPage::headerText() const
{
    QString suffix;
    switch (m_view) {
    case GoalsDocument::View::Categories:
        // At -1, the overview, there is no suffix and the header is the bare title.
        if (m_categoryIndex >= 0 && m_categoryIndex < m_categories.size())
            suffix = m_categories.at(m_categoryIndex);
        break;
    case GoalsDocument::View::Month:
        suffix = JVFormatter::shared().monthDateFormatter().string(m_selectedDate);
        break;
    case GoalsDocument::View::Year:
        suffix = GoalsDocument::yearKey(m_selectedDate);
        break;
    case GoalsDocument::View::AllTime:
        break;
    }
    return suffix.isEmpty() ? tr("Goals") : tr("Goals") + QStringLiteral("  ") + suffix;
}

void GoalsPage::updateHeader()
{
    const QString text = m_dark ? QStringLiteral("#e9e9eb") : QStringLiteral("#1d1d1f");
    const QString sub = m_dark ? QStringLiteral("#98989d") : QStringLiteral("#6e6e73");
    const QString full = headerText();
    const QString title = tr("Goals");
    // Relies on headerText starting with the same translated title: "Goals  2024" is cut after 5
    // characters, and the rest is drawn smaller in the second colour.
    const QString suffix = full.mid(title.size());
    m_header->setText(
        QStringLiteral("<span style=\"font-size:30px; font-weight:bold; color:%1\">%2</span>"
                       "<span style=\"font-size:20px; font-weight:bold; color:%3\">%4</span>")
            .arg(text, title.toHtmlEscaped(), sub, suffix.toHtmlEscaped()));
}

void GoalsPage::updateButtons()
{
    // The all-time view has no period to move through. The arrow keys still reach left and right
    // there, whose switches then change nothing.
    const bool moves = m_view != GoalsDocument::View::AllTime;
    m_left->setEnabled(moves);
    m_right->setEnabled(moves);
    m_range->setEnabled(moves);
}

void GoalsPage::setView(GoalsDocument::View view)
{
    m_view = view;
    if (QPushButton *button = segmentButton(int(view)))
        button->setChecked(true);
    // Switching views returns to the overview and to the present, even when the view chosen is the
    // one already shown.
    m_categoryIndex = -1;
    m_selectedDate = Clock::currentDateTime();
    updateButtons();
    updateHeader();
    buildRows();
    // The constructor reads this value back when the next page is made.
    Defaults::standard().setInteger(settingsKeyName(SettingsKey::goalsSelectedRange), int(view));
    m_list->scrollToTop();
}

void GoalsPage::left()
{
    switch (m_view) {
    case GoalsDocument::View::Categories:
        // Steps through -1, the overview, and the categories as a ring. With three categories, 0
        // goes to -1, and -1 goes to -2 and so on to 2; with none it stays at -1.
        if (--m_categoryIndex < -1)
            m_categoryIndex = m_categories.isEmpty() ? -1 : int(m_categories.size()) - 1;
        break;
    case GoalsDocument::View::Month:
        m_selectedDate = m_selectedDate.addMonths(-1);
        break;
    case GoalsDocument::View::Year:
        m_selectedDate = m_selectedDate.addYears(-1);
        break;
    case GoalsDocument::View::AllTime:
        break;
    }
    updateHeader();
    buildRows();
    m_list->scrollToTop();
}

void GoalsPage::right()
{
    switch (m_view) {
    case GoalsDocument::View::Categories:
        // The ring the other way: with three categories, 2 goes to 3 and so back to -1. With none,
        // 0 is already past the end and becomes -1.
        if (++m_categoryIndex >= m_categories.size())
            m_categoryIndex = -1;
        break;
    case GoalsDocument::View::Month:
        m_selectedDate = m_selectedDate.addMonths(1);
        break;
    case GoalsDocument::View::Year:
        m_selectedDate = m_selectedDate.addYears(1);
        break;
    case GoalsDocument::View::AllTime:
        break;
    }
    updateHeader();
    buildRows();
    m_list->scrollToTop();
}

void GoalsPage::backToPresent()
{
    m_categoryIndex = -1;
    m_selectedDate = Clock::currentDateTime();
    updateHeader();
    buildRows();
    m_list->scrollToTop();
}

void GoalsPage::nextRange()
{
    if (m_refreshRunning)
        return;
    // After the all-time view, 3, comes (3 + 1) % 4 = 0, the categories view.
    setView(GoalsDocument::View((int(m_view) + 1) % 4));
}

void GoalsPage::editRow(int row)
{
    const GoalsModel::Row *shown = m_model->row(row);
    m_list->clearSelection();
    // One sheet at a time: the guarded pointer becomes null when a closed sheet deletes itself,
    // and rows can be edited again.
    if (!shown || shown->header || m_editSheet)
        return;
    m_editingRow = row;
    auto *sheet = new TextEditingSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Example goals are not the user's own text, so the sheet opens without them.
    if (!m_document.isExample())
        sheet->setPreText(shown->text);
    m_editSheet = sheet;
    connect(sheet, &TextEditingSheet::editTextDidFinish, this,
            [this](const QString &text, bool changed) {
                if (changed)
                    applyEditedText(text);
            });
    sheet->open();
}

void GoalsPage::applyEditedText(const QString &text)
{
    // The rows may have been rebuilt while the sheet was open, so the remembered number is looked
    // up and checked again.
    const GoalsModel::Row *shown = m_model->row(m_editingRow);
    if (!shown || shown->header || shown->section >= m_sections.size())
        return;
    // Refused before the document changes, so the list never shows an edit that save would not
    // write.
    if (m_document.unreadableCopy())
        return;
    // The place refers to the section inside m_sections, so the rows may be rebuilt only after
    // this call.
    m_document.applyEditedText(text, {.section = m_sections.at(shown->section),
                                      .view = m_view,
                                      .categoryIndex = m_categoryIndex,
                                      .categories = m_categories,
                                      .selectedDate = m_selectedDate});
    // With -1 no row is found, so a second call without a new click does nothing.
    m_editingRow = -1;
    m_document.save();
    buildRows();
}

bool GoalsPage::renameCategory(const QString &oldName, const QString &newName)
{
    // False tells the caller that the goals were not moved. During a load the document may still
    // be replaced by the sync copy, which would lose the rename.
    if (m_refreshRunning || m_document.unreadableCopy())
        return false;
    // Nothing filed yet: the name changes, no goals move.
    if (m_document.isExample() || m_document.data().isEmpty())
        return true;
    m_document.setData(GoalsDocument::renamedCategory(m_document.data(), oldName, newName));
    return m_document.save();
}

void GoalsPage::reloadCategories()
{
    const QStringList before = m_categories;
    readCategories();
    // After a removal the index may point past the end: at index 2 with two categories left it
    // returns to the overview.
    if (before != m_categories && m_categoryIndex >= m_categories.size())
        m_categoryIndex = -1;
    updateHeader();
    buildRows();
}

void GoalsPage::openCategoriesSheet()
{
    if (m_categoriesSheet)
        return;
    auto *sheet = new GoalCategoriesSheet(
        [this](const QString &oldName, const QString &newName) {
            // The sheet learns from the result whether the goals followed the new name.
            return renameCategory(oldName, newName);
        },
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_categoriesSheet = sheet;
    connect(sheet, &GoalCategoriesSheet::closedWithChanges, this, [this] {
        // Reloading comes first, so receivers of the signal find the new names in categories().
        reloadCategories();
        emit categoriesChanged();
    });
    sheet->open();
}

} // namespace jv
